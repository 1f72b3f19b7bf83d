/*
 * Checks the engine's message table: a fixed, ordered list of 18 keys; EngineText, which returns
 * the caller's default whenever GEngineStrings is null or lacks the key; SetEngineStrings, which
 * installs a new table in place of any earlier one; and ClearEngineStrings, which sets it back to
 * null. The table is one global for the whole process, so every test begins from and returns to
 * the absent state through the fixture's TearDown.
 */
#include "engine/EngineLoc.h"

#include <gtest/gtest.h>

using namespace kavo::formatter;

namespace {

// Leaves the process-wide table absent for the next test.
class EngineLocTest : public ::testing::Test {
protected:
    // TearDown runs after every test, failed ones included, so a table set by one test does not
    // answer lookups in the next one.
    void TearDown() override { ClearEngineStrings(); }
};

TEST_F(EngineLocTest, KeysInTheirFixedOrder)
{
    // The keys are checked by index, so inserting or reordering one key shifts every later index
    // and fails here.
    ASSERT_EQ(18u, CEngineLocKeys.size());
    EXPECT_EQ(u"engine.ec.expect.posint", CEngineLocKeys[0]);
    EXPECT_EQ(u"engine.ec.expect.spacetab", CEngineLocKeys[1]);
    EXPECT_EQ(u"engine.ec.expect.bool", CEngineLocKeys[2]);
    EXPECT_EQ(u"engine.ec.expect.case", CEngineLocKeys[3]);
    EXPECT_EQ(u"engine.ec.expect.nonnegint", CEngineLocKeys[4]);
    EXPECT_EQ(u"engine.ec.expect.eol", CEngineLocKeys[5]);
    EXPECT_EQ(u"engine.ec.expect.beginstyle", CEngineLocKeys[6]);
    EXPECT_EQ(u"engine.ec.expect.singlethen", CEngineLocKeys[7]);
    EXPECT_EQ(u"engine.ec.expect.int", CEngineLocKeys[8]);
    EXPECT_EQ(u"engine.ec.expect.indentcomments", CEngineLocKeys[9]);
    EXPECT_EQ(u"engine.ec.expect.unindent", CEngineLocKeys[10]);
    EXPECT_EQ(u"engine.ec.expect.identcase", CEngineLocKeys[11]);
    EXPECT_EQ(u"engine.ec.expect.usespace", CEngineLocKeys[12]);
    EXPECT_EQ(u"engine.ec.expect.spaceconflict", CEngineLocKeys[13]);
    EXPECT_EQ(u"engine.ec.expect.innerouter", CEngineLocKeys[14]);
    EXPECT_EQ(u"engine.ec.expect.lfcase", CEngineLocKeys[15]);
    EXPECT_EQ(u"engine.ec.expect.lfcaseex", CEngineLocKeys[16]);
    EXPECT_EQ(u"engine.ec.expect.range", CEngineLocKeys[17]);
}

TEST_F(EngineLocTest, WithoutATableEveryKeyGivesItsDefault)
{
    // Null here depends on TearDown having cleared the table after any test that ran before this
    // one.
    EXPECT_EQ(nullptr, GEngineStrings);
    for (auto key : CEngineLocKeys)
        EXPECT_EQ(u"(english)", EngineText(key, u"(english)"));
    // Without a table, an unknown key and the empty key fall back to the default just as the
    // listed keys do.
    EXPECT_EQ(u"fallback", EngineText(u"not.a.key", u"fallback"));
    EXPECT_EQ(u"", EngineText(u"", u""));
}

TEST_F(EngineLocTest, TableOverridesOnlyTheKeysItHolds)
{
    SetEngineStrings({{u"engine.ec.expect.bool", u"(erwartet true oder false)"}});
    ASSERT_NE(nullptr, GEngineStrings);
    struct Case { const char16_t* Key; const char16_t* Expected; };
    const Case cases[] = {
        {u"engine.ec.expect.bool", u"(erwartet true oder false)"},
        {u"engine.ec.expect.posint", u"(default)"},
        // Lookup is exact: another letter case or surrounding blanks miss.
        {u"Engine.EC.Expect.Bool", u"(default)"},
        {u"ENGINE.EC.EXPECT.BOOL", u"(default)"},
        {u"engine.ec.expect.bool ", u"(default)"},
    };
    for (const auto& c : cases) {
        const std::u16string_view key = c.Key;
        EXPECT_EQ(std::u16string(c.Expected), EngineText(key, u"(default)"))
            << std::string(key.begin(), key.end());
    }
}

TEST_F(EngineLocTest, AnEmptyTranslationIsStillATranslation)
{
    // The key is present with an empty value, and that empty value wins over the default: whether
    // a key is present decides, not whether its text is empty.
    SetEngineStrings({{u"engine.ec.expect.int", u""}});
    EXPECT_EQ(u"", EngineText(u"engine.ec.expect.int", u"(expected an integer)"));
}

TEST_F(EngineLocTest, ReplacingAndClearingTheTable)
{
    SetEngineStrings({{u"engine.ec.expect.eol", u"one"}});
    SetEngineStrings({{u"engine.ec.expect.lfcase", u"two"}});
    // The second call replaced the whole table instead of merging into it, so the first call's key
    // falls back to the default.
    EXPECT_EQ(u"(d)", EngineText(u"engine.ec.expect.eol", u"(d)"));
    EXPECT_EQ(u"two", EngineText(u"engine.ec.expect.lfcase", u"(d)"));
    ClearEngineStrings();
    EXPECT_EQ(nullptr, GEngineStrings);
    EXPECT_EQ(u"(d)", EngineText(u"engine.ec.expect.lfcase", u"(d)"));
}

} // namespace
