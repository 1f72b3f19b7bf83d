// The Alignment page: the coupling box, the limit rows and the validation of
// the two limits.
#include "LineBreaksFrameTestSupport.h"

using namespace kavo;
using namespace kavo::ide;
using namespace kavo::ide::testing;
using namespace kavo::formatter;

namespace {

using AlignPage = LineBreakPagesFixture;

// With AlignTypeColon on, the initialisation, type name and parameter type boxes are hidden, and
// the cases group shrinks. Hidden boxes keep their checked state and are still read into the
// settings.
TEST_F(AlignPage, CouplingHidesItsThreeCasesAndKeepsTheirStates)
{
    TFormatterSettings base;
    base.AlignInitializations = true;
    // The global settings are set before Align() builds the page, so chkInit starts checked.
    TEditorConfigProvider::SetGlobalSettings(base);
    TFmtAlignFrame* f = Align();
    ASSERT_TRUE(f->chkInit->Visible());
    // The height is saved so it can be compared after the three boxes are hidden and shown again.
    const int32_t casesHeight = f->gbCases->Height();

    Set(u"chkTypeColon", u"on");
    for (TCheckBox* box : {f->chkInit, f->chkTypeNames, f->chkParamTypes})
        EXPECT_FALSE(box->Visible()) << platform::ToUtf8(box->Name());
    for (TCheckBox* box : {f->chkAssignments, f->chkComments, f->chkConst, f->chkTypeDefs, f->chkProperties})
        EXPECT_TRUE(box->Visible()) << platform::ToUtf8(box->Name());
    EXPECT_LT(f->gbCases->Height(), casesHeight);
    EXPECT_TRUE(f->pnlMaxColumn->Visible());
    EXPECT_TRUE(f->pnlMaxUnaligned->Visible());
    EXPECT_TRUE(f->chkInit->Checked());

    Set(u"chkTypeColon", u"off");
    EXPECT_TRUE(f->chkInit->Visible());
    EXPECT_TRUE(f->chkInit->Checked());
    // Showing the boxes again does not change their states: chkInit stays on and chkTypeNames
    // stays off.
    EXPECT_FALSE(f->chkTypeNames->Checked());
    EXPECT_EQ(f->gbCases->Height(), casesHeight);

    // Hidden boxes are still read.
    Set(u"chkTypeColon", u"on");
    TFormatterSettings read;
    // ReadIntoSettings reads the hidden chkInit as well.
    f->ReadIntoSettings(read);
    EXPECT_TRUE(read.AlignInitializations);
    EXPECT_TRUE(read.AlignTypeColon);
    Dialog().Cancel();
}

TEST_F(AlignPage, LimitRowsAreShownWhileAnyCaseIsOn)
{
    const char16_t* boxes[] = {u"chkAssignments", u"chkComments",   u"chkConst",      u"chkInit",
                               u"chkTypeDefs",    u"chkTypeNames",  u"chkParamTypes", u"chkProperties",
                               u"chkTypeColon"};
    TFmtAlignFrame* f = Align();
    const int32_t generalHeight = f->gbGeneral->Height();
    EXPECT_FALSE(f->pnlMaxColumn->Visible());
    EXPECT_FALSE(f->pnlMaxUnaligned->Visible());
    // All other boxes are off, so each box alone must show both limit rows and grow the general
    // group. Turning it off must restore the rows and height from the start.
    for (const char16_t* box : boxes) {
        SCOPED_TRACE(platform::ToUtf8(box));
        Set(box, u"on");
        EXPECT_TRUE(f->pnlMaxColumn->Visible());
        EXPECT_TRUE(f->pnlMaxUnaligned->Visible());
        EXPECT_GT(f->gbGeneral->Height(), generalHeight);
        Set(box, u"off");
        EXPECT_FALSE(f->pnlMaxColumn->Visible());
        EXPECT_FALSE(f->pnlMaxUnaligned->Visible());
        EXPECT_EQ(f->gbGeneral->Height(), generalHeight);
    }
    Dialog().Cancel();
}

TEST_F(AlignPage, MaximumColumnIsCheckedBeforeTheBridgedLines)
{
    struct TCase {
        const char16_t* MaxColumn;
        const char16_t* MaxUnaligned;
        String Message;
    };
    // The expected messages come from the language file, and the range texts are filled with their
    // bounds, 1 to 100000 and 0 to 100000.
    const String column = FileText(CLanguageEnglish, u"val.align.maxcolumn");
    const String columnRange = FileText(CLanguageEnglish, u"val.align.maxcolumn.range", {1, 100000});
    const String bridged = FileText(CLanguageEnglish, u"val.align.maxunaligned");
    const String bridgedRange = FileText(CLanguageEnglish, u"val.align.maxunaligned.range", {0, 100000});
    // "0" with an empty second field gives the column range message, so the column is checked
    // first and its error is shown. "1" with "100000" sits on both bounds and passes.
    const TCase cases[] = {
        {u"60", u"0", u""},
        {u"1", u"100000", u""},
        {u"0", u"", columnRange},
        {u"", u"", column},
        {u"100001", u"x", columnRange},
        {u"5", u"", bridged},
        {u"5", u"-1", bridgedRange},
        {u"5", u"100001", bridgedRange},
    };
    // No case is ticked, so both rows are hidden; they are checked all the same.
    TFmtAlignFrame* f = Align();
    ASSERT_FALSE(f->pnlMaxColumn->Visible());
    for (const TCase& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(String(c.MaxColumn) + u" / " + c.MaxUnaligned));
        f->edtMaxColumn->SetText(c.MaxColumn);
        f->edtMaxUnaligned->SetText(c.MaxUnaligned);
        // Validate returns empty text when both limits are valid.
        EXPECT_EQ(Validate(f), c.Message);
    }
    // The same checks are repeated against the German texts, and the language is set back to
    // English afterwards for later tests.
    SetLanguage(CLanguageGerman);
    f->edtMaxColumn->SetText(u"");
    EXPECT_EQ(Validate(f), FileText(CLanguageGerman, u"val.align.maxcolumn"));
    f->edtMaxColumn->SetText(u"0");
    EXPECT_EQ(Validate(f), FileText(CLanguageGerman, u"val.align.maxcolumn.range", {1, 100000}));
    f->edtMaxColumn->SetText(u"3");
    f->edtMaxUnaligned->SetText(u"");
    EXPECT_EQ(Validate(f), FileText(CLanguageGerman, u"val.align.maxunaligned"));
    f->edtMaxUnaligned->SetText(u"100001");
    EXPECT_EQ(Validate(f), FileText(CLanguageGerman, u"val.align.maxunaligned.range", {0, 100000}));
    SetLanguage(CLanguageEnglish);
    Dialog().Cancel();
}

} // namespace
