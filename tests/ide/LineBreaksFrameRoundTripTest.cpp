// Each of the Line breaks, Reflow, Blank lines and Alignment pages shows
// exactly its own fields and writes exactly those back when the dialog is
// confirmed.
#include "LineBreaksFrameTestSupport.h"

using namespace kavo;
using namespace kavo::ide;
using namespace kavo::ide::testing;
using namespace kavo::formatter;

namespace {

struct TFieldValue {
    TSettingsFieldId Field;
    // Each table value must differ from the field's default, or the round trip could not tell a
    // written value from an untouched one.
    int32_t Value;  // not the default
};

struct TPageFields {
    int Page;
    std::vector<TFieldValue> Fields;
};

const std::vector<TPageFields>& PageFields()
{
    // The table lists, per page, the fields the page must show and write back, each with its
    // non-default value. The enum values come from the formatter's lf and lx constants.
    static const std::vector<TPageFields> pages = {
        {pgLineBreaks,
         {
             {sfKeepUserLinebreaks, 0},
             {sfElseOnSameLineAsEnd, 0},
             {sfJoinWrappedAssignment, 1},
             {sfNewLineBeforeBegin, lfYes},
             {sfNewLineBetweenElseAndIf, lfNo},
             {sfNewLineBeforeThen, lfYes},
             {sfNewLineAfterUses, lfNo},
             {sfNewLineAfterBegin, lfNo},
             {sfNewLineBeforeSimpleInstruction, lfYes},
             {sfNewLineAfterSemicolon, lfNo},
             {sfNewLineForEachUseElement, lfYes},
         }},
        {pgReflow,
         {
             {sfNewLineAfterLabel, lfYes},
             {sfNewLineForEachVarAndConstElement, lfNo},
             {sfNewLineForEachLabelElement, lfYes},
             {sfNewLineInPropertyDeclaration, lfNo},
             {sfNewLineParamTypesInFunction, lfYes},
             {sfNewLineParamValuesInFunction, lfNo},
             {sfNewLineFunctionType, lfYes},
             {sfNewLineInClassInheritances, lxIfLong},
             {sfFormatArrayInitialization, lxNo},
             {sfRightMargin, 80},
         }},
        {pgBlankLines,
         {
             {sfMaxConsecutiveBlankLines, 3},
             {sfBlankLinesInterfaceSection, 2},
             {sfBlankLinesImplementationSection, 3},
             {sfBlankLinesBeforeSubsection, 4},
             {sfBlankLinesBeforeType, 5},
             {sfBlankLinesAroundSection, 6},
             {sfBlankLinesAroundDirectives, 7},
             {sfBlankLinesBeforeVisibility, 8},
             {sfBlankLinesAroundInitialization, 9},
             {sfBlankLinesBeforeFinalEnd, 100},
             {sfApplyBlankLineSeparators, 1},
             {sfBlankLinesKeepAttached, 1},
         }},
        {pgAlign,
         {
             {sfPreserveManualColumns, 1},
             {sfAlignAssignments, 1},
             {sfAlignEndOfLineComments, 1},
             {sfAlignConst, 1},
             {sfAlignInitializations, 1},
             {sfAlignTypeDefs, 1},
             {sfAlignTypeNames, 1},
             {sfAlignParameterTypes, 1},
             {sfAlignProperties, 1},
             {sfAlignTypeColon, 1},
             {sfAlignMaxColumn, 100000},
             {sfAlignMaxUnalignedLines, 2},
         }},
    };
    return pages;
}

bool OnPage(const TPageFields& page, int field)
{
    // This is a linear scan over the page's list; it runs once for each settings field.
    for (const TFieldValue& f : page.Fields)
        if (f.Field == field)
            return true;
    return false;
}

// A value of every field that is neither its default nor the page's value.
int32_t Sentinel(int field)
{
    const TSettingsField& f = SettingsFields()[size_t(field)];
    // A bool field flips. An enum field moves to the next ordinal and wraps around, so with a
    // default of 2 and an EnumCount of 3 it gives 0. Any other kind gets its default plus one.
    switch (f.Kind) {
    case fkBool:
        return f.Default ? 0 : 1;
    case fkEnum:
        return (f.Default + 1) % f.EnumCount;
    default:
        return f.Default + 1;
    }
}

// Lists each field whose ordinal differs as "name = actual, expected value", one per line. It
// returns an empty string when the settings match.
std::string Describe(const TFormatterSettings& actual, const TFormatterSettings& expected)
{
    std::string out;
    for (int i = 0; i < CSettingsFieldCount; ++i)
        if (GetFieldOrdinal(actual, i) != GetFieldOrdinal(expected, i))
            out += platform::ToUtf8(SettingsFields()[size_t(i)].Name) + " = " +
                   std::to_string(GetFieldOrdinal(actual, i)) + ", expected " +
                   std::to_string(GetFieldOrdinal(expected, i)) + "\n";
    return out;
}

using LineBreakPagesRoundTrip = LineBreakPagesFixture;

TEST_F(LineBreakPagesRoundTrip, EachPageWritesBackExactlyItsOwnFields)
{
    for (const TPageFields& page : PageFields()) {
        SCOPED_TRACE(page.Page);
        // Shown: every field of the page away from its default.
        TFormatterSettings shown;
        for (const TFieldValue& f : page.Fields)
            ASSERT_TRUE(SetFieldOrdinal(shown, f.Field, f.Value)) << f.Field;
        TEditorConfigProvider::SetGlobalSettings(shown);
        ASSERT_TRUE(Show<TFmtBaseFrame>(page.Page));

        // Meanwhile every other field changes under the open dialog, and the
        // page's own fields go back to their defaults there.
        TFormatterSettings sentinel;
        for (int i = 0; i < CSettingsFieldCount; ++i) {
            if (!OnPage(page, i)) {
                ASSERT_TRUE(SetFieldOrdinal(sentinel, i, Sentinel(i))) << i;
            }
        }
        TEditorConfigProvider::SetGlobalSettings(sentinel);

        ASSERT_TRUE(Dialog().Ok());
        // The expected record is the sentinel with the page's values laid over it. It matches only
        // if the page writes all of its own fields and none of the others.
        TFormatterSettings expected = sentinel;
        for (const TFieldValue& f : page.Fields)
            SetFieldOrdinal(expected, f.Field, f.Value);
        EXPECT_EQ(BaseSettings(), expected) << Describe(BaseSettings(), expected);
        // The persisted store must hold the same record as the in-memory base settings.
        EXPECT_EQ(TFormatterIDESettingsStore::Load(), expected)
            << Describe(TFormatterIDESettingsStore::Load(), expected);
    }
}

} // namespace
