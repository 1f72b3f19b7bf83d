/*
 * Checks TFormatterSettingsCodec, which turns TFormatterSettings into a dictionary of field name
 * to integer and back. Encode writes a SchemaVersion entry plus one entry per settings field.
 * Decode takes an entry only when its name matches a field exactly and its value lies in that
 * field's accepted range, and otherwise keeps the default, so one bad entry leaves the rest
 * intact. The tables read fields back through FindSettingsField and GetFieldOrdinal, so a field is
 * named by its string as stored.
 */
#include "config/ConfigStore.h"

#include "SampleSettings.h"

#include <gtest/gtest.h>

#include <string>

using namespace kavo::formatter;

namespace {

// FindSettingsField gives a negative index for an unknown name. EXPECT_GE flags a mistyped name in
// a table without stopping the test.
int Field(const char16_t* name)
{
    const int i = FindSettingsField(name);
    EXPECT_GE(i, 0) << "unknown field";
    return i;
}

TEST(SettingsCodec, EncodeWritesSchemaVersionAndEveryFieldByName)
{
    TFormatterSettings s;
    s.IndentStyle = idtTab;
    s.IndentSize = 7;
    s.TrimTrailingWhitespace = false;
    s.KeywordCase = capUnifyFirst;
    s.DoNotIndentAfterPos = -3;
    // The stored values are chosen to be easy to spot below: a tab style, 7, false, a non-first
    // enumerator and a negative number.
    const TSettingsDictionary d = TFormatterSettingsCodec::Encode(s);

    // The extra entry is SchemaVersion, which has no field of its own.
    EXPECT_EQ(d.size(), static_cast<size_t>(CSettingsFieldCount) + 1);
    EXPECT_EQ(d.at(u"SchemaVersion"), 27);
    EXPECT_EQ(d.at(u"IndentStyle"), 1);
    EXPECT_EQ(d.at(u"IndentSize"), 7);
    EXPECT_EQ(d.at(u"TrimTrailingWhitespace"), 0);
    EXPECT_EQ(d.at(u"InsertFinalNewline"), 1);
    // Enumerations are stored as ordinals; capUnifyFirst is written as 4.
    EXPECT_EQ(d.at(u"KeywordCase"), 4);
    // Encode writes even a value Decode rejects: the decode table maps -1 for this field back to
    // 40.
    EXPECT_EQ(d.at(u"DoNotIndentAfterPos"), -3);
    for (const auto& f : SettingsFields()) EXPECT_EQ(d.count(std::u16string(f.Name)), 1u);
}

TEST(SettingsCodec, RoundTripKeepsEveryInRangeField)
{
    // Only in-range samples can round-trip, since Decode replaces out-of-range values with
    // defaults.
    for (const TFormatterSettings& s : samples::InRangeSamples())
        EXPECT_EQ(TFormatterSettingsCodec::Decode(TFormatterSettingsCodec::Encode(s)), s);
}

TEST(SettingsCodec, NoEmptyOrVersionOnlyTableGivesDefaults)
{
    const TFormatterSettings def = TFormatterSettings::Default();
    // A null table and an empty one both decode to all defaults.
    EXPECT_EQ(TFormatterSettingsCodec::Decode(nullptr), def);
    EXPECT_EQ(TFormatterSettingsCodec::Decode(TSettingsDictionary{}), def);
    // SchemaVersion alone, whether 27 or another number, changes no field.
    EXPECT_EQ(TFormatterSettingsCodec::Decode(TSettingsDictionary{{u"SchemaVersion", 27}}), def);
    EXPECT_EQ(TFormatterSettingsCodec::Decode(TSettingsDictionary{{u"SchemaVersion", 3}}), def);
}

// One decode row: a single stored entry, and the field whose ordinal is then checked. For name
// rows the key differs from Field on purpose.
struct TDecodeCase {
    const char16_t* Key;
    int32_t Stored;
    const char16_t* Field;  // the field to look at
    int32_t Expected;       // its ordinal after Decode
};

// IndentSize falls back to this value, so rows compare with it rather than with a fixed number.
const int32_t CDefIndent = TFormatterSettings::Default().IndentSize;

// Each range is probed at its ends. IndentSize accepts 1 to 64, so 0 and 65 fall back, and
// RightMargin accepts up to 100000. Zero is accepted for MaxConsecutiveBlankLines and
// AlignMaxUnalignedLines. An enumeration value past its last enumerator, or below zero, falls back
// to the field's default.
const TDecodeCase CDecodeCases[] = {
    // integers: lower bounds and the maxima
    {u"IndentSize", 0, u"IndentSize", CDefIndent},
    {u"IndentSize", 1, u"IndentSize", 1},
    {u"IndentSize", 64, u"IndentSize", 64},
    {u"IndentSize", 65, u"IndentSize", CDefIndent},
    {u"TabWidth", -1, u"TabWidth", 2},
    {u"RightMargin", 0, u"RightMargin", 120},
    {u"RightMargin", 100000, u"RightMargin", 100000},
    {u"RightMargin", 100001, u"RightMargin", 120},
    {u"AlignMaxColumn", 0, u"AlignMaxColumn", 60},
    {u"MaxConsecutiveBlankLines", 0, u"MaxConsecutiveBlankLines", 0},
    {u"MaxConsecutiveBlankLines", 101, u"MaxConsecutiveBlankLines", 1},
    {u"ContinuationIndent", 0, u"ContinuationIndent", 2},
    {u"DoNotIndentAfterPos", 0, u"DoNotIndentAfterPos", 40},
    {u"DoNotIndentAfterPos", -1, u"DoNotIndentAfterPos", 40},
    {u"DoNotIndentAfterPos", 100000, u"DoNotIndentAfterPos", 100000},
    {u"AlignMaxUnalignedLines", 0, u"AlignMaxUnalignedLines", 0},
    {u"AlignMaxUnalignedLines", -1, u"AlignMaxUnalignedLines", 0},
    // enumerations
    {u"KeywordCase", 4, u"KeywordCase", capUnifyFirst},
    {u"KeywordCase", 5, u"KeywordCase", capLower},
    {u"LineEnding", 3, u"LineEnding", leCR},
    {u"LineEnding", 4, u"LineEnding", leSystemDefault},
    {u"LineEnding", -1, u"LineEnding", leSystemDefault},
    {u"IndentStyle", 1, u"IndentStyle", idtTab},
    {u"IndentStyle", 2, u"IndentStyle", idtSpace},
    {u"NewLineInClassInheritances", 3, u"NewLineInClassInheritances", lxIfLong},
    {u"NewLineBeforeBegin", 3, u"NewLineBeforeBegin", lfAsIs},
    // Booleans: any non-zero value is True
    {u"BracketSpaces", 2, u"BracketSpaces", 1},
    {u"BracketSpaces", -1, u"BracketSpaces", 1},
    {u"TrimTrailingWhitespace", 0, u"TrimTrailingWhitespace", 0},
    // names compare exactly; unknown names are ignored
    {u"indentsize", 8, u"IndentSize", CDefIndent},
    {u"IndentSize ", 8, u"IndentSize", CDefIndent},
    {u"Confirmation", 0, u"IndentSize", CDefIndent},
};

TEST(SettingsCodec, DecodeTakesAcceptedValuesAndFallsBackOtherwise)
{
    for (const TDecodeCase& c : CDecodeCases) {
        const TFormatterSettings s = TFormatterSettingsCodec::Decode(TSettingsDictionary{{c.Key, c.Stored}});
        // The pointer difference turns the row into its index, so a failing row can be found in
        // the table.
        EXPECT_EQ(GetFieldOrdinal(s, Field(c.Field)), c.Expected)
            << "key index " << (&c - CDecodeCases);
    }
}

TEST(SettingsCodec, BlankLineCountsTakeZero)
{
    for (const auto& f : SettingsFields()) {
        // Only integer fields whose minimum is 0 are tried. For them 0 is a real value that must
        // be kept rather than treated as unset.
        if (f.Kind != fkInteger || f.Min != 0) continue;
        const TFormatterSettings s =
            TFormatterSettingsCodec::Decode(TSettingsDictionary{{std::u16string(f.Name), 0}});
        EXPECT_EQ(GetFieldOrdinal(s, FindSettingsField(f.Name)), 0);
    }
}

TEST(SettingsCodec, OneBadEntryDoesNotSpoilTheOthers)
{
    // The test relies on RandomSettings returning equal settings for equal seeds, since expected
    // is built from a second call with seed 7.
    TSettingsDictionary d = TFormatterSettingsCodec::Encode(samples::RandomSettings(7));
    const TFormatterSettings expected = [] {
        TFormatterSettings s = samples::RandomSettings(7);
        s.TabWidth = TFormatterSettings::Default().TabWidth;
        return s;
    }();
    // TabWidth 0 is out of range, so only that field falls back to its default. The unknown key is
    // skipped and leaves every other field as encoded.
    d[u"TabWidth"] = 0;
    d[u"Unknown"] = 5;
    EXPECT_EQ(TFormatterSettingsCodec::Decode(d), expected);
}

} // namespace
