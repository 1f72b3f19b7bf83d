/*
 * Tests of the formatter's IDE options pages, run against two dummy pages: one bound to the indent
 * size and one to the right margin. Each test opens the simulated options dialog, visits pages,
 * types into their "edtValue" edit and closes with OK or Cancel. It then checks the base settings
 * held by the editorconfig provider, the settings store, the dummy frames' event log and the list
 * of live frames. Together the tests pin down the order the code keeps: nothing is written before
 * OK, only visited pages contribute, a reset waits for OK, and frames freed early leave no pending
 * reset behind.
 */
#include "BaseFrameTestSupport.h"

using namespace kavo;
using namespace kavo::ide;
using namespace kavo::ide::testing;

namespace {

using formatter::sfIndentSize;
using formatter::sfRightMargin;
using TIndentPage = TDummyPage<sfIndentSize>;
using TMarginPage = TDummyPage<sfRightMargin>;
using TIndentFrame = TDummyFrame<sfIndentSize>;
using TMarginFrame = TDummyFrame<sfRightMargin>;

class Options : public OptionsFixture {
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        Ide();
        // The pages are added after the fixture's own SetUp, and in this order, because the tests
        // index them by position: 0 is the indent page and 1 is the margin page.
        AddPage<TIndentPage>(u"Indent");
        AddPage<TMarginPage>(u"Margin");
    }
    // Opens the dialog and visits both pages.
    std::pair<TIndentFrame*, TMarginFrame*> OpenBoth()
    {
        // A failed cast leaves a null in the returned pair; the EXPECT reports it without stopping
        // the test.
        EXPECT_TRUE(Dialog().Open());
        auto* indent = dynamic_cast<TIndentFrame*>(Dialog().Visit(0));
        auto* margin = dynamic_cast<TMarginFrame*>(Dialog().Visit(1));
        EXPECT_TRUE(indent && margin);
        return {indent, margin};
    }
    // Reads back from the settings store, which is separate from the provider's base settings that
    // BaseSettings returns.
    static TFormatterSettings Stored() { return TFormatterIDESettingsStore::Load(); }
    // Every other field keeps its TFormatterSettings default, so a comparison with WithValues only
    // holds when those fields are defaults too.
    static TFormatterSettings WithValues(int32_t indent, int32_t margin)
    {
        TFormatterSettings s;
        s.IndentSize = indent;
        s.RightMargin = margin;
        return s;
    }
    // Dummy frames log events as "<field>: <action>", for example "IndentSize: apply IDE
    // settings"; only exact matches count.
    static bool HasEvent(const String& event)
    {
        const auto& e = DummyEvents();
        return std::find(e.begin(), e.end(), event) != e.end();
    }
};

TEST_F(Options, AreaAndCaption)
{
    const auto& pages = Ide().OptionPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->GetArea(), u"Kavo");
    // The caption joins a fixed prefix and the page's leaf caption with a dot.
    EXPECT_EQ(pages[0]->GetCaption(), u"Duziza Rezevovaz.Indent");
    EXPECT_EQ(pages[0]->GetHelpContext(), 0);
    EXPECT_TRUE(pages[0]->IncludeInIDEInsight());
}

TEST_F(Options, GermanCaptionFollowsTheLeafCaption)
{
    class TAlignPage : public TDummyPage<sfIndentSize> {
    public:
        // With an empty name, the caption comes only from the overridden leaf caption.
        TAlignPage() : TDummyPage(u"") {}
        String PageLeafCaption() override { return Tr(u"page.alignment", u"Alignment"); }
    };
    auto* page = AddPage<TAlignPage>();
    EXPECT_EQ(page->GetCaption(), u"Duziza Rezevovaz.Alignment");
    // The leaf caption goes through Tr on each call, so switching the language changes the caption
    // without adding the page again.
    SetLanguage(CLanguageGerman);
    EXPECT_EQ(page->GetCaption(), u"Duziza Rezevovaz.Ausrichten");
}

TEST_F(Options, NewFrameShowsTheBaseSettingsOrTheDefaults)
{
    auto [indent, margin] = OpenBoth();
    // With no base settings, the frames show 2 and 120, the same values as the defaults used later
    // in the reset test.
    EXPECT_EQ(indent->Edit->Text(), u"2");
    EXPECT_EQ(margin->Edit->Text(), u"120");
    Dialog().Cancel();

    TEditorConfigProvider::SetGlobalSettings(WithValues(5, 77));
    std::tie(indent, margin) = OpenBoth();
    EXPECT_EQ(indent->Edit->Text(), u"5");
    EXPECT_EQ(margin->Edit->Text(), u"77");
    // Both frames stay live because both were visited and the dialog is still open.
    EXPECT_EQ(LiveFrames().size(), 2u);
}

TEST_F(Options, OkStoresTheValuesOfEveryVisitedPage)
{
    TEditorConfigProvider::SetGlobalSettings(WithValues(3, 90));
    OpenBoth();
    // Each SetValue acts on the page visited just before it, so the test visits again before
    // typing.
    Dialog().Visit(0);
    ASSERT_TRUE(Dialog().SetValue(u"edtValue", u"4"));
    Dialog().Visit(1);
    ASSERT_TRUE(Dialog().SetValue(u"edtValue", u"100"));
    ASSERT_TRUE(Dialog().Ok());

    EXPECT_EQ(BaseSettings(), WithValues(4, 100));
    EXPECT_TRUE(TFormatterIDESettingsStore::HasPersisted());
    EXPECT_EQ(Stored(), WithValues(4, 100));
    EXPECT_TRUE(HasEvent(u"IndentSize: apply IDE settings"));
    EXPECT_TRUE(HasEvent(u"RightMargin: apply IDE settings"));
    // Closing with OK empties the live frames and clears the reset flag.
    EXPECT_TRUE(LiveFrames().empty());
    EXPECT_FALSE(ResetPending());
}

TEST_F(Options, PageNeverVisitedChangesNothing)
{
    TEditorConfigProvider::SetGlobalSettings(WithValues(3, 90));
    EXPECT_TRUE(Dialog().Open());
    Dialog().Visit(1);
    ASSERT_TRUE(Dialog().SetValue(u"edtValue", u"100"));
    ASSERT_TRUE(Dialog().Ok());
    // The unvisited indent page keeps its base value of 3, while the margin takes 100.
    EXPECT_EQ(BaseSettings(), WithValues(3, 100));
    EXPECT_EQ(Stored(), WithValues(3, 100));
}

TEST_F(Options, CancelWritesNothingAndTheNextDialogShowsTheStoredValues)
{
    TFormatterIDESettingsStore::Save(WithValues(6, 80));
    TEditorConfigProvider::SetGlobalSettings(WithValues(6, 80));
    OpenBoth();
    ASSERT_TRUE(Dialog().SetValue(u"edtValue", u"99"));
    Dialog().Cancel();

    EXPECT_EQ(BaseSettings(), WithValues(6, 80));
    EXPECT_EQ(Stored(), WithValues(6, 80));
    // Cancel sends no "apply" event, and the typed 99 is gone when the dialog is next opened.
    EXPECT_FALSE(HasEvent(u"IndentSize: apply IDE settings"));
    EXPECT_FALSE(HasEvent(u"RightMargin: apply IDE settings"));

    auto [indent, margin] = OpenBoth();
    EXPECT_EQ(indent->Edit->Text(), u"6");
    EXPECT_EQ(margin->Edit->Text(), u"80");
}

TEST_F(Options, ResetThenOkDeletesTheStoredSettings)
{
    TFormatterIDESettingsStore::Save(WithValues(6, 80));
    TFormatterIDESettingsStore::SetConfirmation(false);
    TFormatterIDESettingsStore::SetFormatOnSave(true);
    TEditorConfigProvider::SetGlobalSettings(WithValues(6, 80));
    auto [indent, margin] = OpenBoth();

    RequestResetToDefaults();
    EXPECT_TRUE(ResetPending());
    // A reset shows the defaults at once, but the store and the base settings stay unchanged until
    // OK.
    EXPECT_EQ(indent->Edit->Text(), u"2");
    EXPECT_EQ(margin->Edit->Text(), u"120");
    // Nothing is written before OK.
    EXPECT_TRUE(TFormatterIDESettingsStore::HasPersisted());
    EXPECT_EQ(BaseSettings(), WithValues(6, 80));

    ASSERT_TRUE(Dialog().Ok());
    TFormatterSettings base;
    // After OK, the global settings are cleared; the test expects base to equal the defaults.
    EXPECT_FALSE(TEditorConfigProvider::TryGetGlobalSettings(base));
    EXPECT_EQ(base, TFormatterSettings::Default());
    EXPECT_FALSE(TFormatterIDESettingsStore::HasPersisted());
    EXPECT_FALSE(host::win::CurrentUserHive().FindKey(TFormatterIDESettingsStore::SettingsKeyPath()));
    // The reset also returns confirmation to true and format-on-save to false, even though both
    // were set to the opposite before.
    EXPECT_TRUE(TFormatterIDESettingsStore::GetConfirmation());
    EXPECT_FALSE(TFormatterIDESettingsStore::GetFormatOnSave());
    // A reset reads no values and stores no IDE switches.
    EXPECT_FALSE(HasEvent(u"IndentSize: read"));
    EXPECT_FALSE(HasEvent(u"IndentSize: apply IDE settings"));
    EXPECT_FALSE(ResetPending());
}

TEST_F(Options, ResetThenCancelKeepsTheStoredSettingsForTheNextDialog)
{
    TFormatterIDESettingsStore::Save(WithValues(6, 80));
    TEditorConfigProvider::SetGlobalSettings(WithValues(6, 80));
    OpenBoth();
    RequestResetToDefaults();
    Dialog().Cancel();

    // Cancel drops the pending reset, so the stored 6 and 80 come back.
    EXPECT_FALSE(ResetPending());
    EXPECT_EQ(Stored(), WithValues(6, 80));
    EXPECT_EQ(BaseSettings(), WithValues(6, 80));
    auto [indent, margin] = OpenBoth();
    EXPECT_EQ(indent->Edit->Text(), u"6");
    EXPECT_EQ(margin->Edit->Text(), u"80");
}

TEST_F(Options, PageOpenedAfterAResetShowsTheDefaults)
{
    TEditorConfigProvider::SetGlobalSettings(WithValues(6, 80));
    EXPECT_TRUE(Dialog().Open());
    Dialog().Visit(0);
    RequestResetToDefaults();
    auto* margin = dynamic_cast<TMarginFrame*>(Dialog().Visit(1));
    ASSERT_TRUE(margin);
    EXPECT_EQ(margin->Edit->Text(), u"120");
    // A page first visited after a reset is filled by "reset", not by "load".
    EXPECT_TRUE(HasEvent(u"RightMargin: reset"));
    EXPECT_FALSE(HasEvent(u"RightMargin: load"));
    Dialog().Cancel();
}

TEST_F(Options, RefusedValidationShowsTheFramesMessageAndKeepsTheDialogOpen)
{
    OpenBoth();
    Dialog().Visit(1);
    ASSERT_TRUE(Dialog().SetValue(u"edtValue", u""));
    // An empty value is refused: Ok returns false, one error box shows the frame's own message,
    // and both frames stay live.
    EXPECT_FALSE(Dialog().Ok());
    EXPECT_TRUE(Dialog().IsOpen());
    const auto& records = DialogResponder().Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Text, u"The value is missing.");
    EXPECT_EQ(records[0].DlgType, mtError);
    // Nothing was stored.
    EXPECT_FALSE(TFormatterIDESettingsStore::HasPersisted());
    EXPECT_EQ(LiveFrames().size(), 2u);
    Dialog().Cancel();
}

TEST_F(Options, DialogSettingsReadEveryLiveFrameOverTheBaseSettings)
{
    TFormatterSettings base = WithValues(3, 90);
    base.TabWidth = 7;
    TEditorConfigProvider::SetGlobalSettings(base);
    OpenBoth();
    Dialog().Visit(0);
    Dialog().SetValue(u"edtValue", u"4");
    Dialog().Visit(1);
    Dialog().SetValue(u"edtValue", u"100");

    TFormatterSettings expected = WithValues(4, 100);
    expected.TabWidth = 7;  // no frame shows it
    // Each live frame's value is laid over the base settings; TabWidth 7 passes through untouched.
    EXPECT_EQ(CurrentDialogSettings(), expected);
    // Unsaved: the base settings are untouched.
    EXPECT_EQ(BaseSettings(), base);
    Dialog().Cancel();
}

TEST_F(Options, ReloadShowsTheNewBaseSettingsOnEveryFrame)
{
    auto [indent, margin] = OpenBoth();
    TEditorConfigProvider::SetGlobalSettings(WithValues(8, 60));
    // The new base settings are pushed into frames that are already open, without reopening the
    // dialog.
    ReloadAllFramesFromGlobal();
    EXPECT_EQ(indent->Edit->Text(), u"8");
    EXPECT_EQ(margin->Edit->Text(), u"60");
    Dialog().Cancel();
}

TEST_F(Options, MasterSwitchReachesEveryLiveFrameInOrder)
{
    OpenBoth();
    DummyEvents().clear();
    NotifyReflowMasterChanged(false);
    NotifyReflowMasterChanged(true);
    // Frames are notified in the order they were visited, and each call reaches every frame before
    // the next call starts.
    EXPECT_EQ(DummyEvents(), (std::vector<String>{u"IndentSize: master off", u"RightMargin: master off", u"IndentSize: master on",
                                                  u"RightMargin: master on"}));
    Dialog().Cancel();
}

TEST_F(Options, DestroyedFrameLeavesThePageAndTheLiveFrames)
{
    auto [indent, margin] = OpenBoth();
    const auto& pages = Ide().OptionPages();
    auto* page = dynamic_cast<TFormatterOptionsPage*>(pages[0].get());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Frame(), indent);

    {
        // The block ends the IPtr's life before the frame is freed.
        IPtr<IFormatterOptionsFrame> intf;
        ASSERT_TRUE(SupportsOptionsFrame(indent, intf));
        UnregisterLiveFrame(intf);
    }
    indent->Free();
    // Freeing the frame unhooks it from its page and removes it from the live frames.
    EXPECT_EQ(page->Frame(), nullptr);
    EXPECT_EQ(LiveFrames().size(), 1u);
    // A page without its frame validates and closes without touching anything.
    EXPECT_TRUE(page->ValidateContents());
    Dialog().Cancel();
    (void)margin;
}

TEST_F(Options, FramesGoneWithoutClosingLeaveNoResetForTheNextDialog)
{
    TFormatterIDESettingsStore::Save(WithValues(6, 80));
    TEditorConfigProvider::SetGlobalSettings(WithValues(6, 80));
    auto [indent, margin] = OpenBoth();
    RequestResetToDefaults();
    // The frames go before any page hears that the dialog closed.
    indent->Free();
    margin->Free();
    EXPECT_TRUE(LiveFrames().empty());
    EXPECT_FALSE(ResetPending());
    for (const auto& p : Ide().OptionPages())
        EXPECT_EQ(dynamic_cast<TFormatterOptionsPage*>(p.get())->Frame(), nullptr);
    Dialog().Cancel();

    std::tie(indent, margin) = OpenBoth();
    EXPECT_EQ(indent->Edit->Text(), u"6");
    ASSERT_TRUE(Dialog().Ok());
    // The next dialog's OK stores 6 and 80 again instead of deleting them.
    EXPECT_TRUE(TFormatterIDESettingsStore::HasPersisted());
    EXPECT_EQ(Stored(), WithValues(6, 80));
}

TEST_F(Options, LiveFrameRoutinesWithoutADialogDoNothing)
{
    // With no dialog open, these calls log nothing, and CurrentDialogSettings returns just the
    // base settings.
    UnregisterLiveFrame(nullptr);
    ReloadAllFramesFromGlobal();
    NotifyReflowMasterChanged(true);
    TEditorConfigProvider::SetGlobalSettings(WithValues(9, 33));
    EXPECT_EQ(CurrentDialogSettings(), WithValues(9, 33));
    EXPECT_TRUE(DummyEvents().empty());
}

} // namespace
