/*
 * Tests of the Indentation options page, opened as a TFmtIndentFrame through the fixture's Open.
 * The tests change its checkboxes and edits, either by name through the dialog or on the frame
 * directly, then check which rows and groups are visible, where the groups below them sit, and
 * what ValidateContents reports and in which language. Values are read back through
 * CurrentDialogSettings and ReadIntoSettings to show that hidden rows still count. Tests that open
 * the page more than once cancel the dialog, reset FIde and withdraw the published live
 * reflow-keep value between cases, so no state carries into the next case.
 */
#include "FrameBindingTestSupport.h"

namespace kavo::ide::testing {
namespace {

using namespace formatter;

using IndentPage = PagesFixture;

// All four combinations run on one open frame, so each case starts from the checkbox states the
// previous case left behind.
TEST_F(IndentPage, BlockContentsAndCaseLabelsGateTheirRows)
{
    struct Case {
        bool blocks, labels;
    };
    // The last case turns both boxes off, and the checks after the loop depend on that: the
    // case-else row is hidden and IndentBlockContents reads false.
    const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    TFmtIndentFrame* frame = Open<TIndentOptionsPage, TFmtIndentFrame>();
    for (const Case& c : cases) {
        // Clicked as the user does: the page's own handlers gate the rows.
        ASSERT_TRUE(Dialog().SetValue(u"chkIndentBlockContents", c.blocks ? u"true" : u"false"));
        ASSERT_TRUE(Dialog().SetValue(u"chkIndentCaseLabels", c.labels ? u"true" : u"false"));
        EXPECT_EQ(frame->gbCase->Visible(), c.blocks);
        EXPECT_EQ(frame->gbDeclarations->Visible(), c.blocks);
        EXPECT_EQ(frame->chkIndentInitializationContents->Visible(), c.blocks);
        EXPECT_EQ(frame->chkIndentCaseElse->Visible(), c.labels);
        EXPECT_EQ(frame->chkIndentCaseElseContents->Visible(), c.labels);
        EXPECT_TRUE(frame->gbStatements->Visible());
        EXPECT_TRUE(frame->gbContinuations->Visible());
        // The groups below close up, and each group ends below its last shown row.
        const TControl* above = c.blocks ? static_cast<TControl*>(frame->gbCase) : frame->gbGeneral;
        EXPECT_EQ(frame->gbStatements->Top(), above->Top() + above->Height() + 4);
        TControl* lastCase = c.labels ? static_cast<TControl*>(frame->chkIndentCaseElseContents)
                                      : frame->chkExtraIndentAfterElseInCase;
        // The Case group's height is the bottom of its last visible row plus that row's bottom
        // margin plus the group box's bottom inset. When case labels are off, that row is the
        // extra-indent-after-else box.
        EXPECT_EQ(frame->gbCase->Height(),
                  lastCase->Top() + lastCase->Height() + lastCase->Margins()->Bottom() + TGroupBox::InsetBottom);
    }
    // Hidden rows keep their values and are still read.
    frame->chkIndentCaseElse->SetChecked(false);
    // The box was changed directly on the frame while hidden, yet the value the dialog reads still
    // follows it.
    ASSERT_FALSE(frame->chkIndentCaseElse->Visible());
    EXPECT_FALSE(CurrentDialogSettings().IndentCaseElse);
    // This is false only because the final loop case switched block contents off.
    EXPECT_FALSE(CurrentDialogSettings().IndentBlockContents);
}

// The row follows the live value from the Line breaks page when one is published, and otherwise
// the stored KeepUserLinebreaks. The last two cases show the live value winning over the stored
// one in both directions.
TEST_F(IndentPage, BracketsRowFollowsTheKeepSwitch)
{
    struct Case {
        bool stored;             // KeepUserLinebreaks of the base settings
        std::optional<bool> live; // the Line breaks page's box, when that page is open
        bool shown;
    };
    const Case cases[] = {
        {true, std::nullopt, true},
        {false, std::nullopt, false},
        {true, false, false},
        {false, true, true},
    };
    for (const Case& c : cases) {
        TFormatterSettings stored;
        stored.KeepUserLinebreaks = c.stored;
        TEditorConfigProvider::SetGlobalSettings(stored);
        if (c.live)
            TFmtBaseFrame::PublishLiveReflowKeep(*c.live);
        TFmtIndentFrame* frame = Open<TIndentOptionsPage, TFmtIndentFrame>();
        EXPECT_EQ(frame->chkIndentBrackets->Visible(), c.shown) << c.stored;
        // Cancelling, dropping the IDE and withdrawing the live value make the next case open a
        // fresh frame from its own stored value.
        Dialog().Cancel();
        FIde.reset();
        TFmtBaseFrame::WithdrawLiveReflowKeep();
    }

    // Switched on the Line breaks page while this page is open: shown at once,
    // without touching the values on this page.
    TFormatterSettings stored;
    stored.KeepUserLinebreaks = false;
    stored.IndentBrackets = true;
    TEditorConfigProvider::SetGlobalSettings(stored);
    TFmtIndentFrame* frame = Open<TIndentOptionsPage, TFmtIndentFrame>();
    // A non-default edit value shows whether the live notification reloads the page. It must
    // survive the notification unchanged.
    frame->edtContinuationIndent->SetText(u"7");
    ASSERT_FALSE(frame->chkIndentBrackets->Visible());
    TFmtBaseFrame::PublishLiveReflowKeep(true);
    // Publishing the value is followed by the change notification, and the open page re-gates its
    // row on that notification.
    NotifyReflowMasterChanged(true);
    EXPECT_TRUE(frame->chkIndentBrackets->Visible());
    // The box shows the stored IndentBrackets value, which it already held while hidden.
    EXPECT_TRUE(frame->chkIndentBrackets->Checked());
    EXPECT_EQ(frame->edtContinuationIndent->Text(), u"7");
    NotifyReflowMasterChanged(false);
    EXPECT_FALSE(frame->chkIndentBrackets->Visible());
    // Hiding the row again leaves the value in the settings the dialog reads.
    EXPECT_TRUE(CurrentDialogSettings().IndentBrackets);
    TFmtBaseFrame::WithdrawLiveReflowKeep();
}

// The continuation indent is checked first, in the range 1 to 64, and only then the cap column, in
// the range 1 to 100000. An empty field gives the plain message; an out-of-range value gives the
// range message filled with the bounds.
TEST_F(IndentPage, ValidationOrderAndMessages)
{
    struct Case {
        const char16_t* continuation;
        const char16_t* cap;
        String error;
    };
    const String continuation = FileText(CLanguageEnglish, u"val.indent.continuation");
    const String continuationRange = FileText(CLanguageEnglish, u"val.indent.continuation.range", {1, 64});
    const String cap = FileText(CLanguageEnglish, u"val.indent.capcolumn");
    const String capRange = FileText(CLanguageEnglish, u"val.indent.capcolumn.range", {1, 100000});
    // The first three cases sit inside or on the bounds and must give an empty error. The rest
    // each break one field.
    const Case cases[] = {
        {u"2", u"40", u""},
        {u"64", u"100000", u""},
        {u"1", u"1", u""},
        {u"0", u"0", continuationRange},  // the cap is not looked at
        {u"", u"40", continuation},
        {u"65", u"40", continuationRange},
        {u"2", u"0", capRange},
        {u"2", u"", cap},
        {u"2", u"100001", capRange},
    };
    auto* frame = Open<TIndentOptionsPage, TFmtIndentFrame>();
    for (const Case& c : cases) {
        frame->edtContinuationIndent->SetText(c.continuation);
        frame->edtDoNotIndentAfterPos->SetText(c.cap);
        // The error is prefilled with "stale", so a passing validation must actively set it to
        // empty.
        String error = u"stale";
        EXPECT_EQ(frame->ValidateContents(error), c.error.empty());
        EXPECT_EQ(error, c.error) << platform::ToUtf8(c.continuation) << " / " << platform::ToUtf8(c.cap);
    }
    // The frame was opened in English; after the switch the same frame returns the German texts.
    SetLanguage(CLanguageGerman);
    frame->edtContinuationIndent->SetText(u"2");
    frame->edtDoNotIndentAfterPos->SetText(u"0");
    String error;
    EXPECT_FALSE(frame->ValidateContents(error));
    EXPECT_EQ(error, FileText(CLanguageGerman, u"val.indent.capcolumn.range", {1, 100000}));
    frame->edtDoNotIndentAfterPos->SetText(u"");
    EXPECT_FALSE(frame->ValidateContents(error));
    EXPECT_EQ(error, FileText(CLanguageGerman, u"val.indent.capcolumn"));
    // Both fields are now invalid, and the continuation message wins because it is checked first.
    frame->edtContinuationIndent->SetText(u"65");
    EXPECT_FALSE(frame->ValidateContents(error));
    EXPECT_EQ(error, FileText(CLanguageGerman, u"val.indent.continuation.range", {1, 64}));
}

TEST_F(IndentPage, ResetShowsTheDefaults)
{
    // NonDefaultSettings is stored and also seeds the read target, so a bound field that
    // ReadIntoSettings fails to write keeps a non-default value and fails the comparison.
    TEditorConfigProvider::SetGlobalSettings(NonDefaultSettings());
    auto* frame = Open<TIndentOptionsPage, TFmtIndentFrame>();
    frame->ResetToDefaults();
    TFormatterSettings read = NonDefaultSettings();
    frame->ReadIntoSettings(read);
    // Only the fields bound to this page are compared with their defaults.
    for (TSettingsFieldId field : frame->Bindings().Fields())
        EXPECT_EQ(GetFieldOrdinal(read, field), SettingsFields()[size_t(field)].Default)
            << platform::ToUtf8(SettingsFields()[size_t(field)].Name);
    // With the defaults every group is shown again (block contents and case labels are on).
    EXPECT_TRUE(frame->gbCase->Visible());
    EXPECT_TRUE(frame->chkIndentCaseElse->Visible());
}

} // namespace
} // namespace kavo::ide::testing
