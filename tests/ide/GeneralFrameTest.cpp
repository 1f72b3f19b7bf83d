/*
 * Tests for the general options frame, driven through the fixture's `Open`, `Dialog` and `Ide`
 * helpers. The IDE-store switches (confirmation, format on save) are shown from the store but
 * written back only by a successful OK. `ResetState` makes the store re-read the registry, so each
 * test can tell a real write from a cached value. Validation runs through `ValidateContents` and
 * through a refused OK, which shows its message through the dialog responder.
 */
#include "FrameBindingTestSupport.h"

namespace kavo::ide::testing {
namespace {

using namespace formatter;

using GeneralPage = PagesFixture;

TEST_F(GeneralPage, FormatOnEnterAndOnSaveShowOnlyWithTheNativeFormatter)
{
    // Takeover runs first with no IDE. Each pass tears down the dialog, the IDE and the formatter,
    // so the native pass starts fresh.
    for (bool native : {false, true}) {
        SCOPED_TRACE(native ? "native" : "takeover");
        if (native) {
            Ide();
            ASSERT_TRUE(InstallOTAFormatter());
        }
        TFmtGeneralFrame* frame = Open<TGeneralOptionsPage, TFmtGeneralFrame>();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->chkFormatOnType->Visible(), native);
        EXPECT_EQ(frame->chkFormatOnSave->Visible(), native);
        EXPECT_TRUE(frame->chkFormatEnabled->Visible());
        EXPECT_TRUE(frame->chkConfirmation->Visible());
        // The group ends right below its last shown row.
        TControl* last = native ? static_cast<TControl*>(frame->chkFormatOnSave) : frame->lblSwitchInfo;
        EXPECT_EQ(frame->gbBehaviour->Height(),
                  last->Top() + last->Height() + last->Margins()->Bottom() + TGroupBox::InsetBottom);
        // Without these resets the next pass would inherit this pass's IDE and formatter.
        Dialog().Cancel();
        FIde.reset();
        RemoveOTAFormatter();
    }
}

TEST_F(GeneralPage, IdeStoreSwitchesAreShownAndStoredOnlyAtOk)
{
    Ide();  // the store lives in the IDE's registry branch
    TFormatterIDESettingsStore::SetConfirmation(false);
    TFormatterIDESettingsStore::SetFormatOnSave(true);
    TFmtGeneralFrame* frame = Open<TGeneralOptionsPage, TFmtGeneralFrame>();
    EXPECT_FALSE(frame->chkConfirmation->Checked());
    // The hidden checkbox still mirrors the store, so an OK cannot write a stale false over a
    // stored true.
    EXPECT_TRUE(frame->chkFormatOnSave->Checked());  // hidden here, still shown the stored value

    ASSERT_TRUE(Dialog().SetValue(u"chkConfirmation", u"true"));
    frame->chkFormatOnSave->SetChecked(false);
    // Edits in the dialog stay out of the store until OK succeeds.
    EXPECT_FALSE(TFormatterIDESettingsStore::GetConfirmation());
    ASSERT_TRUE(Dialog().Ok());
    // Without this the getters could answer from cached state and miss a failed registry write.
    TFormatterIDESettingsStore::ResetState();  // read them back from the registry
    EXPECT_TRUE(TFormatterIDESettingsStore::GetConfirmation());
    EXPECT_FALSE(TFormatterIDESettingsStore::GetFormatOnSave());
}

TEST_F(GeneralPage, ResetShowsTheDefaultsWithoutWritingTheStore)
{
    TFormatterSettings stored = NonDefaultSettings();
    TEditorConfigProvider::SetGlobalSettings(stored);
    Ide();  // the store lives in the IDE's registry branch
    TFormatterIDESettingsStore::SetConfirmation(false);
    TFormatterIDESettingsStore::SetFormatOnSave(true);
    TFmtGeneralFrame* frame = Open<TGeneralOptionsPage, TFmtGeneralFrame>();

    // The defaults shown here are confirmation on, format on save off, indent 2, "System (keep)"
    // line ending and the first indent style.
    frame->ResetToDefaults();
    EXPECT_TRUE(frame->chkConfirmation->Checked());
    EXPECT_FALSE(frame->chkFormatOnSave->Checked());
    EXPECT_EQ(frame->edtIndentSize->Text(), u"2");
    EXPECT_EQ(frame->cmbLineEnding->Text(), u"System (keep)");
    EXPECT_EQ(frame->rgIndentStyle->ItemIndex(), 0);
    // The reset changes the controls only; the store and `BaseSettings` keep the values set before
    // opening.
    EXPECT_FALSE(TFormatterIDESettingsStore::GetConfirmation());
    EXPECT_TRUE(TFormatterIDESettingsStore::GetFormatOnSave());
    EXPECT_EQ(BaseSettings(), stored);

    // Cancel after a reset must also leave the stored switches as they were.
    Dialog().Cancel();
    TFormatterIDESettingsStore::ResetState();
    EXPECT_FALSE(TFormatterIDESettingsStore::GetConfirmation());
    EXPECT_TRUE(TFormatterIDESettingsStore::GetFormatOnSave());
}

TEST_F(GeneralPage, LineEndingShowsItsItemAndNoSelectionKeepsTheField)
{
    TFormatterSettings stored;
    stored.LineEnding = leLF;
    TEditorConfigProvider::SetGlobalSettings(stored);
    TFmtGeneralFrame* frame = Open<TGeneralOptionsPage, TFmtGeneralFrame>();
    EXPECT_EQ(frame->cmbLineEnding->Text(), u"LF (Unix)");
    // With no selection, `ReadIntoSettings` leaves the field alone, so the preset `leCR` survives.
    frame->cmbLineEnding->SetItemIndex(-1);
    TFormatterSettings read;
    read.LineEnding = leCR;
    frame->ReadIntoSettings(read);
    EXPECT_EQ(read.LineEnding, leCR);
    ASSERT_TRUE(Dialog().SetValue(u"cmbLineEnding", u"CRLF (Windows)"));
    EXPECT_EQ(CurrentDialogSettings().LineEnding, leCRLF);
}

TEST_F(GeneralPage, IndentStyleFromTheRadioGroup)
{
    TFormatterSettings stored;
    stored.IndentStyle = idtTab;
    TEditorConfigProvider::SetGlobalSettings(stored);
    TFmtGeneralFrame* frame = Open<TGeneralOptionsPage, TFmtGeneralFrame>();
    EXPECT_EQ(frame->rgIndentStyle->ItemIndex(), 1);
    // Unlike the line ending, no radio selection is not "keep": index -1 overwrites the preset tab
    // with `idtSpace`.
    const std::pair<int, TIndentStyle> cases[] = {{0, idtSpace}, {1, idtTab}, {-1, idtSpace}};
    for (auto [index, style] : cases) {
        frame->rgIndentStyle->SetItemIndex(index);
        TFormatterSettings read;
        read.IndentStyle = idtTab;
        frame->ReadIntoSettings(read);
        EXPECT_EQ(read.IndentStyle, style) << index;
    }
}

TEST_F(GeneralPage, PreviewTakesTheValuesAsTyped)
{
    TFmtGeneralFrame* frame = Open<TGeneralOptionsPage, TFmtGeneralFrame>();
    // Formatting switched off here still previews formatted output.
    ASSERT_TRUE(Dialog().SetValue(u"chkFormatEnabled", u"false"));
    ASSERT_TRUE(Dialog().SetValue(u"edtIndentSize", u"4"));
    // Each change is followed by 300 ticks of simulated IDE time before the preview is checked.
    Ide().Tick(300);
    // A 4-space indent before `if` proves the typed indent size reached the preview, even with
    // formatting disabled.
    EXPECT_NE(frame->mAfter->Text().find(u"\r\n    if Active then\r\n"), String::npos);
    // A tab width is passed on to the code views; a 0 (not valid at OK) leaves them.
    ASSERT_TRUE(Dialog().SetValue(u"edtTabWidth", u"8"));
    Ide().Tick(300);
    EXPECT_EQ(frame->mBefore->TabSize(), 8);
    EXPECT_EQ(frame->mAfter->TabSize(), 8);
    // A tab width of 0 is not pushed to the views; they keep 8, while the dialog settings still
    // hold the 0.
    ASSERT_TRUE(Dialog().SetValue(u"edtTabWidth", u"0"));
    Ide().Tick(300);
    EXPECT_EQ(frame->mBefore->TabSize(), 8);
    EXPECT_EQ(CurrentDialogSettings().TabWidth, 0);
}

TEST_F(GeneralPage, ValidationOrderAndMessages)
{
    struct Case {
        const char16_t* indent;
        const char16_t* tab;
        String error;
    };
    const String indent = FileText(CLanguageEnglish, u"val.general.indentsize");
    const String indentRange = FileText(CLanguageEnglish, u"val.general.indentsize.range", {1, 64});
    const String tab = FileText(CLanguageEnglish, u"val.indent.tabwidth");
    const String tabRange = FileText(CLanguageEnglish, u"val.indent.tabwidth.range", {1, 64});
    // Indent size is checked first: in the row with 0 and 0, the indent range message wins. An
    // empty field gets the plain message, not the range one. A value past 32 bits must fail the
    // range check rather than wrap around.
    const Case cases[] = {
        {u"2", u"2", u""},
        {u"64", u"64", u""},
        {u"", u"2", indent},
        {u"0", u"0", indentRange},
        {u"65", u"2", indentRange},
        {u"4294967296", u"2", indentRange},
        {u"3", u"99999999999999999999", tabRange},
        {u"3", u"", tab},
        {u"3", u"0", tabRange},
        {u"3", u"100", tabRange},
    };
    Open<TGeneralOptionsPage, TFmtGeneralFrame>();
    for (const Case& c : cases) {
        Control<TEdit>(u"edtIndentSize")->SetText(c.indent);
        Control<TEdit>(u"edtTabWidth")->SetText(c.tab);
        // The "stale" preset shows that a valid frame clears the error string instead of leaving
        // it untouched.
        String error = u"stale";
        auto* frame = dynamic_cast<TFmtGeneralFrame*>(Dialog().Frame(0));
        EXPECT_EQ(frame->ValidateContents(error), c.error.empty());
        EXPECT_EQ(error, c.error) << platform::ToUtf8(c.indent) << " / " << platform::ToUtf8(c.tab);
    }
}

TEST_F(GeneralPage, RefusedOkShowsTheGermanMessageAndStoresNothing)
{
    SetLanguage(CLanguageGerman);
    Open<TGeneralOptionsPage, TFmtGeneralFrame>();
    Control<TEdit>(u"edtIndentSize")->SetText(u"3");
    Control<TEdit>(u"edtTabWidth")->SetText(u"");
    // The refused OK reports through the dialog responder, so the last record holds the message in
    // the current language.
    EXPECT_FALSE(Dialog().Ok());
    ASSERT_FALSE(host::vcl::DialogResponder().Records().empty());
    EXPECT_EQ(host::vcl::DialogResponder().Records().back().Text, FileText(CLanguageGerman, u"val.indent.tabwidth"));
    // The second refusal proves an indent range error is reported even after a tab error on the
    // first try.
    Control<TEdit>(u"edtIndentSize")->SetText(u"65");
    Control<TEdit>(u"edtTabWidth")->SetText(u"2");
    EXPECT_FALSE(Dialog().Ok());
    EXPECT_EQ(host::vcl::DialogResponder().Records().back().Text,
              FileText(CLanguageGerman, u"val.general.indentsize.range", {1, 64}));
    // Neither refused OK may reach the store.
    EXPECT_FALSE(TFormatterIDESettingsStore::HasPersisted());
    Dialog().Cancel();
}

} // namespace
} // namespace kavo::ide::testing
