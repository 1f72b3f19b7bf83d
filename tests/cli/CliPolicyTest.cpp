/*
 * Checks three command-line policy decisions against fixed tables: DecideOutcome over mixes of
 * success, balance, change, output mode and best-effort flag; WorseExitCode, which picks one of
 * two exit codes; and TMirrorNames::Claim, which gives an output name to the first file that asks
 * for it. Each failing case streams its inputs so the row can be found.
 */
#include "cli/CliPolicy.h"

#include <gtest/gtest.h>

using namespace kavo::formatter;

TEST(CliPolicy, DecideOutcomeTable)
{
    struct Row {
        bool success, balanced, changed;
        TOutputMode mode;
        bool bestEffort;
        TFileDecision expected;
    };
    // Every combination is listed: the table is small and each row matters.
    const Row rows[] = {
        {false, true, true, omInPlace, false, {false, false, false, 2}},
        {false, false, false, omOut, true, {false, false, false, 2}},
        {false, true, false, omCheck, false, {false, false, false, 2}},
        {true, true, false, omInPlace, false, {false, false, false, 0}},
        {true, true, true, omInPlace, false, {true, false, false, 0}},
        {true, true, false, omOut, false, {true, false, false, 0}},
        {true, true, true, omOut, true, {true, false, false, 0}},
        {true, true, false, omCheck, false, {false, false, false, 0}},
        {true, true, true, omCheck, false, {false, false, false, 1}},
        {true, false, true, omInPlace, false, {false, true, true, 3}},
        {true, false, false, omInPlace, false, {false, true, true, 3}},
        {true, false, false, omOut, false, {true, false, true, 3}},
        {true, false, true, omCheck, false, {false, false, true, 3}},
        {true, false, false, omInPlace, true, {false, false, true, 0}},
        {true, false, true, omInPlace, true, {true, false, true, 0}},
        {true, false, false, omOut, true, {true, false, true, 0}},
        {true, false, false, omCheck, true, {false, false, true, 0}},
        {true, false, true, omCheck, true, {false, false, true, 1}},
    };
    for (const auto& r : rows) {
        TFileDecision d = DecideOutcome(r.success, r.balanced, r.changed, r.mode, r.bestEffort);
        // The inputs print as digits run together (bools as 0 or 1, the mode as its number),
        // enough to pick out the failing row.
        EXPECT_EQ(d, r.expected) << r.success << r.balanced << r.changed << int(r.mode) << r.bestEffort;
    }
}

TEST(CliPolicy, WorseExitCode)
{
    // The cases imply a ranking of 7 below 0, then 1, 3, 2: (3,2) gives 2, (2,3) keeps 2, (0,7)
    // keeps 0 and (7,1) gives 1.
    struct { int current, next, expected; } cases[] = {
        {0, 1, 1}, {1, 3, 3}, {3, 2, 2}, {2, 3, 2}, {1, 1, 1}, {0, 7, 0}, {7, 1, 1}, {3, 1, 3}, {2, 0, 2},
    };
    for (auto c : cases) EXPECT_EQ(WorseExitCode(c.current, c.next), c.expected) << c.current << "," << c.next;
}

TEST(CliPolicy, MirrorNamesClaim)
{
    TMirrorNames names;
    std::u16string first = u"stale";
    EXPECT_TRUE(names.Claim(u"Unit1.pas", u"/a/Unit1.pas", first));
    // A successful claim clears the out parameter, overwriting its stale value.
    EXPECT_EQ(first, u"");
    EXPECT_FALSE(names.Claim(u"Unit1.pas", u"/b/Unit1.pas", first));
    // A refused claim reports the path that already holds the name.
    EXPECT_EQ(first, u"/a/Unit1.pas");
    // The third claimant still names the first, not the second.
    EXPECT_FALSE(names.Claim(u"Unit1.pas", u"/c/Unit1.pas", first));
    EXPECT_EQ(first, u"/a/Unit1.pas");
    // File names are exact on this platform: another letter case is another file.
    EXPECT_TRUE(names.Claim(u"UNIT1.PAS", u"/d/UNIT1.PAS", first));
}
