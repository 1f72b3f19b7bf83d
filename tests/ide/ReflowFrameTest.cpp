// The Reflow page: the "When too long" lists with the right-margin row, and
// the right margin's validation.
#include "LineBreaksFrameTestSupport.h"

using namespace kavo;
using namespace kavo::ide;
using namespace kavo::ide::testing;
using namespace kavo::formatter;

namespace {

using ReflowPage = LineBreakPagesFixture;

// The row is shown while either list is on "When too long". In step 2 only the inheritances list
// changed, so it hides. In step 5 the array list left that item, but the inheritances list still
// has it, so the row stays. In step 6 neither list has it any more.
TEST_F(ReflowPage, WhenTooLongShowsTheRightMarginRow)
{
    struct TStep {
        const char16_t* Control;
        const char16_t* Item;
        bool RowShown;
    };
    const TStep steps[] = {
        {u"cmbInheritances", u"When too long", true},
        {u"cmbInheritances", u"Join", false},
        {u"cmbArrayInit", u"When too long", true},
        {u"cmbInheritances", u"When too long", true},
        {u"cmbArrayInit", u"Break", true},
        {u"cmbInheritances", u"As entered", false},
    };
    TFormatterSettings base;
    base.KeepUserLinebreaks = false;
    // Set before Reflow() opens the page, so the frame loads these base settings.
    TEditorConfigProvider::SetGlobalSettings(base);
    TFmtReflowFrame* f = Reflow();
    ASSERT_FALSE(f->pnlRightMargin->Visible());
    // The group's height with the row hidden is the reference every later step compares against.
    const int32_t shortHeight = f->gbColumns->Height();
    for (const TStep& step : steps) {
        SCOPED_TRACE(platform::ToUtf8(String(step.Control) + u" " + step.Item));
        Set(step.Control, step.Item);
        EXPECT_EQ(f->pnlRightMargin->Visible(), step.RowShown);
        // The group ends right below its last visible row.
        if (step.RowShown)
            EXPECT_GT(f->gbColumns->Height(), shortHeight);
        else
            EXPECT_EQ(f->gbColumns->Height(), shortHeight);
    }
    Dialog().Cancel();
}

TEST_F(ReflowPage, WhenTooLongLoadsAndIsWrittenBackUnchanged)
{
    TFormatterSettings base;
    base.NewLineInClassInheritances = lxIfLong;
    base.FormatArrayInitialization = lxIfLong;
    base.RightMargin = 90;
    TEditorConfigProvider::SetGlobalSettings(base);
    TFmtReflowFrame* f = Reflow();
    EXPECT_EQ(f->cmbInheritances->Text(), u"When too long");
    EXPECT_EQ(f->cmbArrayInit->Text(), u"When too long");
    EXPECT_TRUE(f->pnlRightMargin->Visible());
    EXPECT_EQ(f->edtRightMargin->Text(), u"90");
    // OK must write back exactly what was loaded, including both lxIfLong values and the margin of
    // 90.
    ASSERT_TRUE(Dialog().Ok());
    EXPECT_EQ(BaseSettings(), base);
    EXPECT_EQ(TFormatterIDESettingsStore::Load(), base);
}

TEST_F(ReflowPage, ListItemsStandForTheirValues)
{
    struct TCase {
        int Item;
        TLfCaseEx Value;
    };
    // Items 0 to 3 map to lxAsIs, lxNo, lxYes and lxIfLong in order, and no selection (-1) reads
    // as lxAsIs. Both fields start at lxNo, so reading lxAsIs proves the field was overwritten.
    const TCase cases[] = {{0, lxAsIs}, {1, lxNo}, {2, lxYes}, {3, lxIfLong}, {-1, lxAsIs}};
    TFmtReflowFrame* f = Reflow();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item);
        f->cmbArrayInit->SetItemIndex(c.Item);
        f->cmbInheritances->SetItemIndex(c.Item);
        TFormatterSettings read;
        read.FormatArrayInitialization = lxNo;
        read.NewLineInClassInheritances = lxNo;
        f->ReadIntoSettings(read);
        EXPECT_EQ(read.FormatArrayInitialization, c.Value);
        EXPECT_EQ(read.NewLineInClassInheritances, c.Value);
    }
    // A value outside the list shows "As entered".
    TFormatterSettings odd;
    // 9 matches no item, and loading it selects index 0.
    odd.NewLineInClassInheritances = TLfCaseEx(9);
    f->LoadFromSettings(odd);
    EXPECT_EQ(f->cmbInheritances->ItemIndex(), 0);
    Dialog().Cancel();
}

TEST_F(ReflowPage, RightMarginIsValidatedEvenWhileItsRowIsHidden)
{
    struct TCase {
        const char16_t* Text;
        String Message;
    };
    // An empty text gets the no-number message; 0 and 100001 fall outside 1 to 100000 and get the
    // range message. The accepted " 120 " shows that surrounding spaces are allowed.
    const String noNumber = FileText(CLanguageEnglish, u"val.reflow.rightmargin");
    const String range = FileText(CLanguageEnglish, u"val.reflow.rightmargin.range", {1, 100000});
    const TCase cases[] = {
        {u"", noNumber}, {u"0", range}, {u"1", u""}, {u" 120 ", u""}, {u"100000", u""}, {u"100001", range},
    };
    TFmtReflowFrame* f = Reflow();
    ASSERT_FALSE(f->pnlRightMargin->Visible());
    for (const TCase& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.Text));
        f->edtRightMargin->SetText(c.Text);
        EXPECT_EQ(Validate(f), c.Message);
    }
    Dialog().Cancel();
}

TEST_F(ReflowPage, RefusedRightMarginKeepsTheDialogOpenWithItsMessage)
{
    TFmtReflowFrame* f = Reflow();
    f->edtRightMargin->SetText(u"");
    // The preview and the other pages' reads keep the field as it was.
    TFormatterSettings read;
    read.RightMargin = 77;
    // With no number in the field, reading leaves RightMargin at the 77 it came in with.
    f->ReadIntoSettings(read);
    EXPECT_EQ(read.RightMargin, 77);

    // OK is refused. The only record is the validation message, and nothing reaches the store.
    EXPECT_FALSE(Dialog().Ok());
    const auto& records = DialogResponder().Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Text, FileText(CLanguageEnglish, u"val.reflow.rightmargin"));
    EXPECT_FALSE(TFormatterIDESettingsStore::HasPersisted());

    // ValidateContents builds its message in the language set at call time, not in the language
    // the page was opened with.
    SetLanguage(CLanguageGerman);
    String message;
    EXPECT_FALSE(f->ValidateContents(message));
    EXPECT_EQ(message, FileText(CLanguageGerman, u"val.reflow.rightmargin"));
    f->edtRightMargin->SetText(u"100001");
    EXPECT_FALSE(f->ValidateContents(message));
    EXPECT_EQ(message, FileText(CLanguageGerman, u"val.reflow.rightmargin.range", {1, 100000}));
    // English is restored before the dialog closes.
    SetLanguage(CLanguageEnglish);
    Dialog().Cancel();
}

} // namespace
