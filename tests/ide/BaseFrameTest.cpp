/*
 * Tests the options-frame base through TTestFrame pages opened in the simulated IDE's options
 * dialog. They cover the base form's fixed components and texts, the delayed preview that
 * re-formats the sample after input, the live keep-line-breaks value shared between pages,
 * clean-up when a frame goes, and how the preview views take their colours and font from the
 * registry, the theme and system defaults. Most tests open a page with Open, drive controls
 * through the dialog or TUserDriver, and advance simulated time with Tick so the preview timer can
 * fire. They end with Dialog().Cancel() so the fixture's teardown finds every frame and component
 * freed.
 */
#include "BaseFrameTestSupport.h"

#include "host/vcl/UserDriver.h"

using namespace kavo;
using namespace kavo::ide;
using namespace kavo::ide::testing;
using kavo::host::win::TRegistry;

namespace {

// Adds to OptionsFixture the steps these tests repeat: opening a frame page, reading the preview,
// advancing the clock and writing editor colours under the IDE's registry key.
class BaseFrame : public OptionsFixture {
protected:
    template <class F = TTestFrame>
    F* Open(host::idesim::TSimConfig config = {})
    {
        // The config only takes effect if no IDE exists yet, because Ide builds its instance on
        // the first call and ignores the argument after that.
        Ide(std::move(config));
        AddPage<TTestPage<F>>();
        F* frame = OpenPage<F>();
        // A failure here is reported, but the null pointer is still returned, so callers that
        // dereference it need their own ASSERT.
        EXPECT_TRUE(frame);
        return frame;
    }
    // Reads the lines of the formatted view. Index 2 is the "if Ready" line of the default sample,
    // which is why most tests check that entry.
    static std::vector<String> After(TFmtBaseFrame* frame) { return frame->mAfter->Lines()->ToVector(); }
    // Moves the simulated clock forward, so a running preview timer fires once its delay has
    // passed.
    void Tick(int64_t ms) { Ide().Tick(ms); }
    // Replaces the edit's text as the user does: select all, delete, type.
    static void Retype(TEdit* edit, const String& text)
    {
        TUserDriver::Focus(edit);
        // Selecting all before the delete replaces the whole text, and it raises the same change
        // events as real typing.
        edit->SelectAll();
        TUserDriver::PressKey(edit, VK_DELETE);
        TUserDriver::TypeText(edit, text);
    }

    // ---- the IDE's editor colours in the registry
    String BaseKey() { return Ide().Config().BaseRegistryKey; }
    void WriteValue(const String& subKey, const String& name, const String& text)
    {
        TRegistry reg;
        // ASSERT_TRUE inside a void helper returns only from the helper, and the calling test
        // carries on. Passing true to OpenKey creates the key if it is missing.
        ASSERT_TRUE(reg.OpenKey(BaseKey() + subKey, true));
        reg.WriteString(name, text);
    }
    void WriteValue(const String& subKey, const String& name, int32_t value)
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(BaseKey() + subKey, true));
        reg.WriteInteger(name, value);
    }
    // V chooses the string or the integer overload of WriteValue. Each element is its own subkey
    // under Editor\Highlight.
    template <class V>
    void WriteElement(const String& element, const String& name, V value)
    {
        WriteValue(u"\\Editor\\Highlight\\" + element, name, value);
    }
};

// ------------------------------------------------------------ construction

TEST_F(BaseFrame, BaseFormComponentsInOrder)
{
    TTestFrame* f = Open();
    // These are the first ten components in creation order. ASSERT_GE allows the controls the test
    // frame adds after them.
    const std::vector<String> expected{u"sbContent", u"pnlContact", u"pnlPreview", u"mBefore", u"mAfter",
                                       u"Label1",    u"lLink",      u"lVersion",   u"gbBefore", u"gbAfter"};
    ASSERT_GE(f->ComponentCount(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(f->Components(int(i))->Name(), expected[i]);

    EXPECT_EQ(f->sbContent->Align(), alLeft);
    EXPECT_EQ(f->sbContent->Width(), 489);
    EXPECT_EQ(f->pnlContact->Align(), alTop);
    EXPECT_EQ(f->pnlContact->Height(), 23);
    EXPECT_EQ(f->pnlPreview->Align(), alClient);
    EXPECT_EQ(f->mBefore->Parent(), f->gbBefore);
    EXPECT_EQ(f->mAfter->Parent(), f->gbAfter);
    EXPECT_EQ(f->mBefore->Margins()->Top(), 5);
    EXPECT_EQ(f->mBefore->Margins()->Left(), 0);
    EXPECT_EQ(f->Label1->Caption(), u"Kavo Zedivi ZuruRivaviriv");
    EXPECT_EQ(f->gbBefore->Caption(), u"Before");
    EXPECT_EQ(f->gbAfter->Caption(), u"After");
    EXPECT_EQ(f->lLink->Caption(), TFmtBaseFrame::ProductPageUrl());
    EXPECT_EQ(f->lLink->Cursor(), crHandPoint);
    EXPECT_TRUE(f->lLink->Font()->Style().Contains(fsUnderline));
    EXPECT_EQ(f->lVersion->Caption(), u"v1.3.27.146");
    // The preview panel splits its height between the two views.
    EXPECT_GT(f->pnlPreview->ClientHeight(), 0);
    // Integer halving: a client height of 301 would give each group box 150.
    EXPECT_EQ(f->gbBefore->Height(), f->pnlPreview->ClientHeight() / 2);
    // Cancelling closes the dialog and frees the frame, which teardown's live-component check
    // depends on.
    Dialog().Cancel();
}

TEST_F(BaseFrame, GermanIdeGetsGermanCaptionsAndPage)
{
    // The language is set before Open, so the frame is built with German texts.
    SetLanguage(CLanguageGerman);
    TTestFrame* f = Open();
    EXPECT_EQ(f->gbBefore->Caption(), u"Vorher");
    EXPECT_EQ(f->gbAfter->Caption(), u"Nachher");
    // ProductPageUrl reads the current language on each call, so switching back to English must
    // give a different address.
    const String german = TFmtBaseFrame::ProductPageUrl();
    EXPECT_EQ(f->lLink->Caption(), german);
    SetLanguage(CLanguageEnglish);
    EXPECT_NE(TFmtBaseFrame::ProductPageUrl(), german);
    Dialog().Cancel();
}

// The frame class here comes from the plain FrameClassOf, not TFmtBaseFrame::FrameClass. The test
// checks that the base still builds its views, first preview and timer when the frame is created.
TEST_F(BaseFrame, FrameMadeThroughAPlainClassReferenceIsBuiltWhenCreated)
{
    class TPlainPage : public TTestPage<TTestFrame> {
    public:
        TCustomFrameClass GetFrameClass() override { return host::ota::FrameClassOf<TTestFrame>(); }
    };
    Ide();
    AddPage<TPlainPage>();
    auto* f = OpenPage<TTestFrame>();
    ASSERT_TRUE(f && f->mAfter);
    // The default settings indent the body by two spaces.
    EXPECT_EQ(After(f)[2], u"  if Ready");
    ASSERT_TRUE(f->PreviewTimer());
    Dialog().Cancel();
}

TEST_F(BaseFrame, VersionCaptionIsEmptyWithoutAVersion)
{
    // Without a registered plug-in module there is no version to show. Teardown unregisters again,
    // which this test relies on being harmless.
    UnregisterPluginModule();
    TTestFrame* f = Open();
    EXPECT_EQ(f->lVersion->Caption(), u"");
    Dialog().Cancel();
}

TEST_F(BaseFrame, ControlsShowTheirHintsAsMarkdownUntilTheFrameGoes)
{
    TTestFrame* f = Open();
    // The frame and every control share one markdown hint instance. Hovering shows it, and
    // cancelling the dialog must hide it.
    EXPECT_EQ(f->CustomHint(), complib::MdHintInstance());
    EXPECT_EQ(TUserDriver::Hover(f->chkTrim), complib::MdHintInstance());
    EXPECT_TRUE(complib::MdHintInstance()->ShowingHint());
    Dialog().Cancel();
    EXPECT_FALSE(complib::MdHintInstance()->ShowingHint());
}

TEST_F(BaseFrame, LinkOpensTheProductPage)
{
    TTestFrame* f = Open();
    ASSERT_TRUE(Dialog().Click(u"lLink"));
    // Clicking the link records exactly one shell call, which opens the product page with no
    // parameters or directory.
    ASSERT_EQ(host::win::ShellRecords().size(), 1u);
    const auto& record = host::win::ShellRecords()[0];
    EXPECT_EQ(record.Operation, u"open");
    EXPECT_EQ(record.File, TFmtBaseFrame::ProductPageUrl());
    EXPECT_EQ(record.Parameters, u"");
    EXPECT_EQ(record.Directory, u"");
    EXPECT_EQ(record.ShowCmd, host::win::SW_SHOWNORMAL);
    (void)f;
    Dialog().Cancel();
}

// ------------------------------------------------------------------ preview

TEST_F(BaseFrame, FirstPreviewIsDrawnWhenThePageOpens)
{
    TTestFrame* f = Open();
    // Building the frame reads the settings exactly once, to draw the first preview.
    EXPECT_EQ(TTestFrame::Reads, 1);
    EXPECT_EQ(After(f), (std::vector<String>{u"procedure Demo;", u"begin", u"  if Ready", u"  then", u"    Start;",
                                             u"end;"}));
    // The load that came before the wiring scheduled nothing.
    EXPECT_FALSE(f->PreviewTimer()->Running());
    Dialog().Cancel();
}

// Each change restarts a 250 ms delay. Keys land at 0, 100 and 200 ms, so at 449 ms (249 after the
// last key) nothing has run, and one read follows at 450. The text "004" parses to 4, giving four
// spaces.
TEST_F(BaseFrame, TypingWithinTheDelayFormatsOnceAfterTheLastKey)
{
    TTestFrame* f = Open();
    const int reads = TTestFrame::Reads;
    Retype(f->edtIndent, u"0");
    Tick(100);
    TUserDriver::TypeText(f->edtIndent, u"0");
    Tick(100);
    TUserDriver::TypeText(f->edtIndent, u"4");
    Tick(249);
    EXPECT_EQ(TTestFrame::Reads, reads);
    Tick(1);
    EXPECT_EQ(TTestFrame::Reads, reads + 1);
    EXPECT_EQ(After(f)[2], u"    if Ready");
    // The timer fires only once, so a further second adds no read.
    Tick(1000);
    EXPECT_EQ(TTestFrame::Reads, reads + 1);
    Dialog().Cancel();
}

TEST_F(BaseFrame, EveryKindOfInputControlSchedulesThePreview)
{
    TTestFrame* f = Open();
    struct Case {
        const char16_t* Control;
        const char16_t* Value;
    };
    const Case cases[] = {{u"chkTrim", u"false"}, {u"edtTab", u"4"}, {u"cmbThen", u"Join"}, {u"rgStyle", u"1"}};
    // The read count is taken again for each case, so every control must cause exactly one read
    // 250 ms after its change.
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.Control));
        const int reads = TTestFrame::Reads;
        ASSERT_TRUE(Dialog().SetValue(c.Control, c.Value));
        EXPECT_TRUE(f->PreviewTimer()->Running());
        Tick(250);
        EXPECT_EQ(TTestFrame::Reads, reads + 1);
    }
    // Buttons and labels are not wired.
    ASSERT_TRUE(Dialog().Click(u"btnAction"));
    EXPECT_FALSE(f->PreviewTimer()->Running());
    Dialog().Cancel();
}

TEST_F(BaseFrame, PagesOwnClickHandlerRunsFirstAndStillRunsAfterWiring)
{
    TTestFrame* f = Open();
    const int clicks = TTestFrame::OwnClicks;
    ASSERT_FALSE(f->PreviewTimer()->Running());
    // Setting the opposite of the current state makes this a real change, so the click handlers
    // fire.
    ASSERT_TRUE(Dialog().SetValue(u"chkTrim", f->chkTrim->Checked() ? u"false" : u"true"));
    EXPECT_EQ(TTestFrame::OwnClicks, clicks + 1);
    // The handler ran before the preview was scheduled.
    EXPECT_FALSE(TTestFrame::TimerRanInOwnClick);
    EXPECT_TRUE(f->PreviewTimer()->Running());
    Dialog().Cancel();
}

// With the preview disabled there is no timer and no change handler on the inputs. The settings
// are never read, and the after view keeps its placeholder text.
TEST_F(BaseFrame, PreviewDisabledPageCreatesNoTimerAndWiresNothing)
{
    TNoPreviewFrame* f = Open<TNoPreviewFrame>();
    EXPECT_EQ(f->PreviewTimer(), nullptr);
    EXPECT_FALSE(f->edtIndent->OnChange);
    EXPECT_FALSE(f->cmbThen->OnChange);
    EXPECT_EQ(TTestFrame::Reads, 0);
    EXPECT_EQ(After(f), std::vector<String>{u"coming soon..."});

    const int clicks = TTestFrame::OwnClicks;
    ASSERT_TRUE(Dialog().SetValue(u"chkTrim", f->chkTrim->Checked() ? u"false" : u"true"));
    EXPECT_EQ(TTestFrame::OwnClicks, clicks + 1);
    // Neither a reload nor a click may read settings or replace the placeholder on this page.
    ReloadAllFramesFromGlobal();
    Tick(1000);
    EXPECT_EQ(TTestFrame::Reads, 0);
    EXPECT_EQ(After(f), std::vector<String>{u"coming soon..."});
    Dialog().Cancel();
}

TEST_F(BaseFrame, SampleWithALexicalErrorShowsTheFixedLineFirst)
{
    // The unterminated quote makes the sample unparsable. The preview then shows a note line
    // followed by the sample as it was given.
    TTestFrame::GSample = u"begin\r\nS := 'abc;\r\nend;";
    TTestFrame* f = Open();
    EXPECT_EQ(After(f),
              (std::vector<String>{u"{ preview: sample could not be parsed }", u"begin", u"S := 'abc;", u"end;"}));
    Dialog().Cancel();
}

TEST_F(BaseFrame, PreviewFormatsWhenFormattingIsSwitchedOff)
{
    TFormatterSettings base;
    // Even with formatting switched off in the stored settings, the preview still indents the
    // body.
    base.FormatEnabled = false;
    TEditorConfigProvider::SetGlobalSettings(base);
    TTestFrame* f = Open();
    EXPECT_EQ(After(f)[2], u"  if Ready");
    Dialog().Cancel();
}

TEST_F(BaseFrame, TabWidthSetsTheViewsTabSizeUnlessZero)
{
    TTestFrame* f = Open();
    EXPECT_EQ(f->mBefore->TabSize(), 2);
    struct Case {
        const char16_t* Typed;
        int32_t TabSize;
    };
    // Cases run in order on one frame, each starting from the last. "0" after "8" keeps 8. "99"
    // after "3" gives 2, the stored tab width, not the previously typed 3.
    const Case cases[] = {
        {u"8", 8},
        {u"0", 8},   // 0 leaves the tab size
        {u"3", 3},
        {u"99", 2},  // above the maximum: the stored value is used
        {u"64", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.Typed));
        Retype(f->edtTab, c.Typed);
        Tick(250);
        EXPECT_EQ(f->mBefore->TabSize(), c.TabSize);
        EXPECT_EQ(f->mAfter->TabSize(), c.TabSize);
    }
    Dialog().Cancel();
}

TEST_F(BaseFrame, ValuesAboveTheMaximaNeverReachTheEngine)
{
    TFormatterSettings base;
    // The stored indent is 3. Typing 65, which is above the maximum, falls back to it, giving
    // three spaces, while 10 is accepted as it is.
    base.IndentSize = 3;
    TEditorConfigProvider::SetGlobalSettings(base);
    TTestFrame* f = Open();
    Retype(f->edtIndent, u"65");
    Tick(250);
    EXPECT_EQ(After(f)[2], u"   if Ready");
    Retype(f->edtIndent, u"10");
    Tick(250);
    // This builds ten spaces, the accepted indent, before the keyword.
    EXPECT_EQ(After(f)[2], String(10, u' ') + u"if Ready");
    Dialog().Cancel();
}

// --------------------------------------------- live keep-user-line-breaks

class BaseFrameReflow : public BaseFrame {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, because it clears the global settings; installing them before
        // it would wipe them out.
        BaseFrame::SetUp();
        // Stored: keep the user's line breaks, but join "then" to its "if".
        TFormatterSettings base;
        base.KeepUserLinebreaks = true;
        // With line breaks kept, "then" stays on its own line. Once the live keep value is false,
        // lfNo joins it to "if Ready".
        base.NewLineBeforeThen = formatter::lfNo;
        TEditorConfigProvider::SetGlobalSettings(base);
    }
};

TEST_F(BaseFrameReflow, StoredValueWhileNoLiveValueIsPublished)
{
    TTestFrame* f = Open();
    EXPECT_EQ(After(f)[2], u"  if Ready");
    EXPECT_EQ(After(f)[3], u"  then");
    Dialog().Cancel();
}

TEST_F(BaseFrameReflow, PageOpenedAfterTheSwitchChangedUsesTheLiveValue)
{
    // Publishing before Open makes the new frame read the live value when it draws its first
    // preview.
    TFmtBaseFrame::PublishLiveReflowKeep(false);
    TTestFrame* f = Open();
    EXPECT_EQ(After(f)[2], u"  if Ready then");
    Dialog().Cancel();
}

TEST_F(BaseFrameReflow, SwitchChangedOnAnotherPageReformatsAfterTheDelay)
{
    TTestFrame* f = Open();
    TFmtBaseFrame::PublishLiveReflowKeep(false);
    // Open frames get ReflowMasterChanged(false) once, straight away, but the preview only changes
    // when the 250 ms delay ends.
    NotifyReflowMasterChanged(false);
    EXPECT_EQ(TTestFrame::MasterCalls, std::vector<bool>{false});
    Tick(249);
    EXPECT_EQ(After(f)[2], u"  if Ready");
    Tick(1);
    EXPECT_EQ(After(f)[2], u"  if Ready then");
    // Withdrawing the live value stops it reaching later tests, on top of the class reset in
    // teardown.
    TFmtBaseFrame::WithdrawLiveReflowKeep();
    Dialog().Cancel();
}

TEST_F(BaseFrameReflow, ReloadRefreshesThePreviewEvenWhenOnlyAComboChanged)
{
    TFmtBaseFrame::PublishLiveReflowKeep(false);
    TTestFrame* f = Open();
    ASSERT_EQ(After(f)[2], u"  if Ready then");
    // Only the combo box changes, and a combo box reports no programmatic change.
    TFormatterSettings base;
    base.KeepUserLinebreaks = true;
    base.NewLineBeforeThen = formatter::lfAsIs;
    TEditorConfigProvider::SetGlobalSettings(base);
    ReloadAllFramesFromGlobal();
    Tick(250);
    EXPECT_EQ(After(f)[2], u"  if Ready");
    EXPECT_EQ(After(f)[3], u"  then");
    Dialog().Cancel();
}

TEST_F(BaseFrameReflow, ResetRefreshesThePreview)
{
    TFmtBaseFrame::PublishLiveReflowKeep(false);
    TTestFrame* f = Open();
    ASSERT_EQ(After(f)[2], u"  if Ready then");
    // Resetting to defaults restores the stored keep-line-breaks behaviour in the preview after
    // the delay.
    RequestResetToDefaults();
    Tick(250);
    EXPECT_EQ(After(f)[2], u"  if Ready");
    Dialog().Cancel();
}

// ------------------------------------------------------------- destruction

TEST_F(BaseFrame, ClosingWithAPendingPreviewLeavesNothingBehind)
{
    TTestFrame* f = Open();
    // The first registered option page is the one whose frame must be cleared when the dialog
    // closes.
    auto* page = dynamic_cast<TFormatterOptionsPage*>(Ide().OptionPages()[0].get());
    Retype(f->edtIndent, u"4");
    ASSERT_TRUE(f->PreviewTimer()->Running());
    const int reads = TTestFrame::Reads;
    // Closing with the timer still running must free the frame, clear the page's reference and
    // stop the timer, so no read comes later.
    Dialog().Cancel();
    EXPECT_TRUE(LiveFrames().empty());
    EXPECT_EQ(page->Frame(), nullptr);
    Tick(1000);
    EXPECT_EQ(TTestFrame::Reads, reads);
}

TEST_F(BaseFrame, FrameDestroyedWhileTheDialogIsOpen)
{
    Ide();
    AddPage<TTestPage<TTestFrame>>();
    ASSERT_TRUE(Dialog().Open());
    // Creating the shared hint before the count means it is not counted against this frame, since
    // it outlives every frame.
    complib::MdHintInstance();  // shared by all frames; lives on
    const int64_t before = TComponent::LiveCount();
    auto* f = OpenPage<TTestFrame>();
    auto* page = dynamic_cast<TFormatterOptionsPage*>(Ide().OptionPages()[0].get());
    Retype(f->edtIndent, u"4");
    const int reads = TTestFrame::Reads;
    // Freeing the frame directly, with the dialog still open, must remove its controls and timer
    // and clear the frame lists and the page's reference.
    f->Free();
    // The frame, its controls and its timer are gone; so is every reference.
    EXPECT_EQ(TComponent::LiveCount(), before);
    EXPECT_TRUE(LiveFrames().empty());
    EXPECT_EQ(page->Frame(), nullptr);
    Tick(1000);
    EXPECT_EQ(TTestFrame::Reads, reads);
    Dialog().Cancel();
}

// ---------------------------------------------------------- the editor's look

TEST_F(BaseFrame, GutterAndLineNumbersDerivedFromTheEditorColours)
{
    struct Case {
        const char16_t* Background;
        const char16_t* Foreground;
        TColor Gutter;
        TColor LineNumber;
    };
    // TColor hex is $00BBGGRR, so $00204080 is red 128, green 64, blue 32. The expected gutter
    // moves each channel 12 % toward 255, truncated: 128+15=143, 64+22=86, 32+26=58. The line
    // numbers move 55 % from the background toward the text (160,192,224): 128+17=145, 64+70=134,
    // 32+105=137.
    const Case cases[] = {
        // 12 % lighter than a dark background; 55 % of the way to the text.
        {u"clBlack", u"clWhite", RGB(30, 30, 30), RGB(140, 140, 140)},
        // 12 % darker than a light one.
        {u"$00FFFFFF", u"0", RGB(225, 225, 225), RGB(115, 115, 115)},
        {u"$00204080", u"$00E0C0A0", RGB(143, 86, 58), RGB(145, 134, 137)},
    };
    Ide();
    AddPage<TTestPage<TTestFrame>>();
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.Background));
        // Colours are read when a frame is built, so they are written before each OpenPage. Cancel
        // closes the dialog, so the next OpenPage builds a new frame.
        WriteElement(u"Plain text", u"Background Color New", c.Background);
        WriteElement(u"Plain text", u"Foreground Color New", c.Foreground);
        auto* f = OpenPage<TTestFrame>();
        ASSERT_TRUE(f);
        for (auto* view : {f->mBefore, f->mAfter}) {
            EXPECT_EQ(view->Colors()->Gutter(), c.Gutter);
            EXPECT_EQ(view->Colors()->LineNumber(), c.LineNumber);
        }
        Dialog().Cancel();
    }
}

TEST_F(BaseFrame, LineNumberColoursOfTheIdeAreKept)
{
    Ide();
    WriteElement(u"Plain text", u"Background Color New", u"clBlack");
    WriteElement(u"Plain text", u"Foreground Color New", u"clWhite");
    // Explicit Line Number colours from the IDE replace the derived gutter and line-number
    // colours.
    WriteElement(u"Line Number", u"Background Color New", u"clNavy");
    WriteElement(u"Line Number", u"Foreground Color New", u"clYellow");
    TTestFrame* f = Open();
    EXPECT_EQ(f->mAfter->Colors()->Gutter(), clNavy);
    EXPECT_EQ(f->mAfter->Colors()->LineNumber(), clYellow);
    Dialog().Cancel();
}

TEST_F(BaseFrame, ColourValuesParsedOrFallingBack)
{
    struct Case {
        const char16_t* Text;
        TColor Expected;
    };
    // Colour names match without regard to case. "$" marks hex and plain digits are decimal. Empty
    // or unparsable text, including bad hex digits, falls back to the plain-text foreground.
    const Case cases[] = {
        {u"clNavy", clNavy},
        {u"clwindowtext", clWindowText},
        {u"$00FF8000", 0x00FF8000},
        {u"12345", 12345},
        {u"not a colour", clGreen},  // the plain-text foreground
        {u"", clGreen},
        {u"$FF00GG", clGreen},
    };
    Ide();
    WriteElement(u"Plain text", u"Foreground Color New", u"clGreen");
    AddPage<TTestPage<TTestFrame>>();
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.Text));
        WriteElement(u"Reserved word", u"Foreground Color New", c.Text);
        auto* f = OpenPage<TTestFrame>();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->mBefore->Colors()->Keyword(), c.Expected);
        Dialog().Cancel();
    }
}

TEST_F(BaseFrame, DefaultForegroundFlagMakesTheElementUsePlainText)
{
    struct Case {
        const char16_t* Name;
        std::optional<String> Text;
        std::optional<int32_t> Number;
        bool UsesDefault;
    };
    // Text values count as set only when they read as true, in any case, so the string "1" does
    // not. Any non-zero integer counts as set. A missing value means the element's own colour is
    // used.
    const Case cases[] = {
        {u"True", u"True", {}, true},
        {u"TRUE", u"TRUE", {}, true},
        {u"true", u"true", {}, true},
        {u"False", u"False", {}, false},
        {u"string 1", u"1", {}, false},
        {u"integer 1", {}, 1, true},
        {u"integer 7", {}, 7, true},
        {u"integer 0", {}, 0, false},
        {u"missing", {}, {}, false},
    };
    Ide();
    WriteElement(u"Plain text", u"Foreground Color New", u"clGreen");
    WriteElement(u"Comment", u"Foreground Color New", u"clNavy");
    AddPage<TTestPage<TTestFrame>>();
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.Name));
        {
            TRegistry reg;
            // The Comment key already exists from the write above, so OpenKey does not need to
            // create it. Deleting first stops the previous case's value from carrying over.
            ASSERT_TRUE(reg.OpenKey(BaseKey() + u"\\Editor\\Highlight\\Comment", false));
            reg.DeleteValue(u"Default Foreground");
            if (c.Text)
                reg.WriteString(u"Default Foreground", *c.Text);
            if (c.Number)
                reg.WriteInteger(u"Default Foreground", *c.Number);
        }
        auto* f = OpenPage<TTestFrame>();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->mBefore->Colors()->Comment(), c.UsesDefault ? clGreen : clNavy);
        Dialog().Cancel();
    }
}

TEST_F(BaseFrame, EditorLookFromThemeRegistryAndFont)
{
    host::idesim::TSimConfig config;
    config.ThemingEnabled = true;
    config.StyleColors = {{clWindow, RGB(20, 20, 24)},
                          {clWindowText, RGB(230, 230, 230)},
                          {clHighlight, RGB(0, 90, 160)},
                          {clHighlightText, RGB(255, 255, 250)}};
    // Creating the IDE first, with the theme config, makes the registry writes land under its key.
    // The config passed to Open is then ignored.
    Ide(config);
    WriteElement(u"Plain text", u"Background Color New", u"$00101010");
    // With Default Background off, the written $00101010 becomes the view colour RGB(16,16,16).
    WriteElement(u"Plain text", u"Default Background", u"False");
    WriteElement(u"String", u"Foreground Color New", u"clMaroon");
    WriteElement(u"Number", u"Foreground Color New", u"clBlue");
    WriteElement(u"Preprocessor", u"Foreground Color New", u"clTeal");
    WriteElement(u"Symbol", u"Foreground Color New", u"clGray");
    WriteElement(u"Identifier", u"Foreground Color New", u"clSilver");
    WriteValue(u"\\Editor\\Options", u"Editor Font", u"Fira Mono");
    TTestFrame* f = Open(config);
    const auto& log = Ide().Log();
    EXPECT_NE(std::find(log.begin(), log.end(), u"theme applied: TTestFrame "), log.end());

    // The options area keeps the theme's window colour, not the editor's.
    EXPECT_FALSE(f->sbContent->ParentBackground());
    EXPECT_FALSE(f->sbContent->StyleElements().Contains(seClient));
    EXPECT_EQ(f->sbContent->Color(), RGB(20, 20, 24));
    for (auto* view : {f->mBefore, f->mAfter}) {
        EXPECT_EQ(view->StyleElements(), TStyleElements{seBorder});
        EXPECT_EQ(view->Color(), RGB(16, 16, 16));
        EXPECT_EQ(view->Font()->Name(), u"Fira Mono");
        EXPECT_EQ(view->Font()->Height(), f->Font()->Height());
        EXPECT_EQ(view->Font()->Color(), RGB(230, 230, 230));
        EXPECT_EQ(view->Language(), complib::cvlDelphi);
        EXPECT_TRUE(view->ShowLineNumbers());
        const complib::TKavoCodeColors* colors = view->Colors();
        // Plain text takes the Identifier colour. Keywords and comments have no entries, so they
        // fall back to the theme's text colour.
        EXPECT_EQ(colors->PlainText(), clSilver);
        EXPECT_EQ(colors->Keyword(), RGB(230, 230, 230));
        EXPECT_EQ(colors->StringLiteral(), clMaroon);
        EXPECT_EQ(colors->Comment(), RGB(230, 230, 230));
        EXPECT_EQ(colors->Number(), clBlue);
        EXPECT_EQ(colors->Directive(), clTeal);
        EXPECT_EQ(colors->Symbol(), clGray);
        EXPECT_EQ(colors->Selection(), RGB(0, 90, 160));
        EXPECT_EQ(colors->SelectionText(), RGB(255, 255, 250));
    }
    EXPECT_TRUE(f->lLink->Font()->Style().Contains(fsUnderline));
    EXPECT_EQ(f->lLink->Font()->Color(), f->pnlContact->Font()->Color());
    Dialog().Cancel();
}

TEST_F(BaseFrame, NoIdeServicesOrAnUnreadableRegistryFallBackToSystemColours)
{
    // The same system-colour expectations apply both without IDE services and when the registry
    // cannot be read.
    const auto check = [](TTestFrame* f) {
        for (auto* view : {f->mBefore, f->mAfter}) {
            EXPECT_EQ(view->Color(), clWindow);
            EXPECT_EQ(view->Font()->Name(), u"Consolas");
            EXPECT_EQ(view->Colors()->Keyword(), clWindowText);
            EXPECT_EQ(view->Colors()->Gutter(), RGB(225, 225, 225));
            EXPECT_EQ(view->Colors()->Selection(), clHighlight);
        }
    };
    {
        host::idesim::TSimConfig config;
        config.IdeServices = false;
        TTestFrame* f = Open(config);
        check(f);
        Dialog().Cancel();
    }
    // The first IDE is dropped, so Ide() builds a new one with the default config and services.
    FIde.reset();
    Ide();
    WriteElement(u"Plain text", u"Background Color New", u"clBlack");
    WriteValue(u"\\Editor\\Options", u"Editor Font", u"Fira Mono");
    // The injected failure is active only while the frame is built. The black background and font
    // written above therefore never reach the views.
    host::win::CurrentUserHive().InjectReadFailure();
    TTestFrame* f = Open();
    host::win::CurrentUserHive().ClearFailures();
    check(f);
    Dialog().Cancel();
}

// ---------------------------------------------------------- class-level helpers

TEST(BaseFrameHelpers, LineBreakComboMapping)
{
    using formatter::lfAsIs;
    using formatter::lfNo;
    using formatter::lfYes;
    EXPECT_EQ(TFmtBaseFrame::LfToIndex(lfAsIs), 0);
    EXPECT_EQ(TFmtBaseFrame::LfToIndex(lfNo), 1);
    EXPECT_EQ(TFmtBaseFrame::LfToIndex(lfYes), 2);
    // An index outside 0..2, including -1 for no selection, maps to lfAsIs.
    const std::pair<int, formatter::TLfCase> indexes[] = {{0, lfAsIs}, {1, lfNo},  {2, lfYes},
                                                          {-1, lfAsIs}, {3, lfAsIs}, {1000, lfAsIs}};
    for (auto [index, value] : indexes)
        EXPECT_EQ(TFmtBaseFrame::IndexToLf(index), value) << index;
}

TEST(BaseFrameHelpers, EffectiveReflowKeepFollowsThePublishedValue)
{
    // TEST has no fixture, so the class state is reset here before the published value is used.
    TFmtBaseFrame::ResetClassState();
    TFormatterSettings stored;
    stored.KeepUserLinebreaks = true;
    // A published value overrides the stored flag in both directions. After it is withdrawn, the
    // stored flag decides again.
    EXPECT_TRUE(TFmtBaseFrame::EffectiveReflowKeep(stored));
    TFmtBaseFrame::PublishLiveReflowKeep(false);
    EXPECT_FALSE(TFmtBaseFrame::EffectiveReflowKeep(stored));
    stored.KeepUserLinebreaks = false;
    TFmtBaseFrame::PublishLiveReflowKeep(true);
    EXPECT_TRUE(TFmtBaseFrame::EffectiveReflowKeep(stored));
    TFmtBaseFrame::WithdrawLiveReflowKeep();
    EXPECT_FALSE(TFmtBaseFrame::EffectiveReflowKeep(stored));
}

TEST(BaseFrameHelpers, FitToAlignedChildrenEndsBelowTheLastVisibleRow)
{
    // Without the fixture, the component library state is reset by hand. TFreeDeleter frees the
    // box along with the panels it owns.
    ResetVcl();
    std::unique_ptr<TGroupBox, TFreeDeleter> box(new TGroupBox(nullptr));
    box->SetBounds(0, 0, 300, 400);
    auto row = [&](int32_t height) {
        auto* panel = new TPanel(box.get());
        panel->SetParent(box.get());
        panel->SetAlign(alTop);
        panel->SetHeight(height);
        return panel;
    };
    TPanel* first = row(20);
    TPanel* second = row(30);
    second->SetAlignWithMargins(true);
    second->Margins()->SetMargins(3, 3, 3, 5);
    TPanel* third = row(40);
    // The panel's bottom edge is at 390, but it is not top-aligned, so fitting ignores it.
    auto* free = new TPanel(box.get());  // not top-aligned: ignored
    free->SetParent(box.get());
    free->SetBounds(0, 300, 10, 90);

    // Insets: 17 above (caption), 2 below.
    TFmtBaseFrame::FitToAlignedChildren(box.get());
    // Caption inset 17, first row 20, the second row's top margin 3, height 30 and bottom margin
    // 5, the third row 40, bottom inset 2: 117 in all.
    EXPECT_EQ(box->Height(), 17 + 20 + 3 + 30 + 5 + 40 + 2);
    // Hidden rows add nothing, and showing a row again restores its height in the sum.
    third->Hide();
    TFmtBaseFrame::FitToAlignedChildren(box.get());
    EXPECT_EQ(box->Height(), 17 + 20 + 3 + 30 + 5 + 2);
    third->Show();
    TFmtBaseFrame::FitToAlignedChildren(box.get());
    EXPECT_EQ(box->Height(), 17 + 20 + 3 + 30 + 5 + 40 + 2);
    first->Hide();
    second->Hide();
    third->Hide();
    TFmtBaseFrame::FitToAlignedChildren(box.get());
    EXPECT_EQ(box->Height(), 17 + 2);
    // A null box must return without effect.
    TFmtBaseFrame::FitToAlignedChildren(nullptr);
}

} // namespace
