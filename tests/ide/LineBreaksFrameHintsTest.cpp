// The markdown hints of the Line breaks, Reflow, Blank lines and Alignment
// pages, in English and German.
#include "FrameHintCheck.h"
#include "LineBreaksFrameTestSupport.h"

#include <algorithm>

using namespace kavo;
using namespace kavo::ide;
using namespace kavo::ide::testing;

namespace {

// Short aliases for the two hint endings used in the tables. Entries that give only a control name
// take the ending from THintSpec's default member value.
constexpr THintEnd CDefault = THintEnd::Default;
constexpr THintEnd CRule = THintEnd::DefaultThenMasterNote;

struct TPageHints {
    int Page;
    std::vector<THintSpec> Hints;
};

// The table is built once as a function-local static. For each page it lists every control that is
// expected to carry a hint.
const std::vector<TPageHints>& PageHints()
{
    static const std::vector<TPageHints> pages = {
        {pgLineBreaks,
         {
             {u"chkKeepUserLinebreaks", CDefault}, {u"chkElseOnSameLineAsEnd", CRule},
             {u"cmbBeginStyle", CRule}, {u"cmbElseIf", CRule}, {u"cmbThen", CRule}, {u"cmbAfterUses", CRule},
             {u"cmbUseElement", CRule}, {u"cmbAfterBegin", CRule}, {u"cmbSimpleInstr", CRule},
             {u"cmbSemicolon", CRule}, {u"chkJoinWrappedAssignment", CRule},
         }},
        {pgReflow,
         {
             {u"cmbVarConst", CRule}, {u"cmbLabel", CRule}, {u"cmbAfterLabel", CRule},
             {u"cmbParamTypes", CRule}, {u"cmbParamValues", CRule}, {u"cmbFunctionType", CRule},
             {u"cmbInheritances", CRule}, {u"cmbArrayInit", CRule}, {u"cmbProperty", CRule},
             {u"edtRightMargin", CRule},
         }},
        {pgBlankLines,
         {
             {u"edtMaxConsecutive"}, {u"chkApplySeparators"}, {u"edtInterface"}, {u"edtImpl"},
             {u"edtSubsection"}, {u"edtBeforeType"}, {u"edtAroundSection"}, {u"edtAroundDirectives"},
             {u"edtBeforeVisibility"}, {u"edtAroundInitFinal"}, {u"edtBeforeFinalEnd"}, {u"chkKeepAttached"},
         }},
        {pgAlign,
         {
             {u"chkPreserveManualColumns"}, {u"chkAssignments"}, {u"chkComments"}, {u"chkConst"}, {u"chkInit"},
             {u"chkTypeDefs"}, {u"chkTypeNames"}, {u"chkParamTypes"}, {u"chkProperties"}, {u"chkTypeColon"},
             {u"edtMaxColumn"}, {u"edtMaxUnaligned"},
         }},
    };
    return pages;
}

class LineBreakPagesHints : public LineBreakPagesFixture {
protected:
    // The pages open with the built-in defaults, so every control shows its default.
    void CheckAll(bool german)
    {
        for (const TPageHints& page : PageHints()) {
            // Show brings up the page by its index. A null result stops the test before any
            // control is looked up.
            TFmtBaseFrame* frame = Show<TFmtBaseFrame>(page.Page);
            ASSERT_TRUE(frame);
            std::vector<String> expected;
            for (const THintSpec& spec : page.Hints) {
                auto* control = Control(frame, spec.Control);
                ASSERT_TRUE(control);
                // The words for the value the control currently shows are passed in the chosen
                // language. This works only because the pages open with the defaults.
                CheckHint(control->Hint(), spec, ShownValueWords(control, german), german);
                expected.push_back(spec.Control);
            }
            // No other control carries a hint.
            std::vector<String> hinted;
            for (TControl* control : HintedControls(frame))
                hinted.push_back(control->Name());
            // Both lists are sorted, so the comparison ignores order while still catching a hinted
            // control that is missing from the table or one that is extra.
            std::sort(expected.begin(), expected.end());
            std::sort(hinted.begin(), hinted.end());
            EXPECT_EQ(hinted, expected);
        }
        // Cancelling leaves the stored settings as they were for the next test.
        Dialog().Cancel();
    }
};

TEST_F(LineBreakPagesHints, English) { CheckAll(false); }

TEST_F(LineBreakPagesHints, German)
{
    // The language is switched before any page is shown, so the pages are built with the German
    // texts.
    SetLanguage(CLanguageGerman);
    CheckAll(true);
}

} // namespace
