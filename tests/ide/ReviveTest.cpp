// The takeover of the IDE's format actions in an IDE without a code-formatter
// service, in the simulated IDE.

#include "ide/Revive.h"

#include "OTAFormatterTestSupport.h"

#include "host/vcl/ExtCtrls.h"

using namespace kavo::ide;
using namespace kavo::ide::testing;
using kavo::host::idesim::TArrival;
using kavo::host::idesim::TFormatterServicesGuid;
using kavo::host::idesim::TSimBuffer;
namespace vcl = kavo::host::vcl;

namespace {

// Fixture for the reviver on top of TPluginScenario. Set-up records the live VCL component count;
// TearDown removes the reviver, runs the base tear-down and then compares the count again.
class Revive : public TPluginScenario {
protected:
    void SetUp() override
    {
        TPluginScenario::SetUp();
        FLiveComponents = vcl::TComponent::LiveCount();
    }
    void TearDown() override
    {
        // The reviver is removed before the base tear-down, while the IDE whose actions and menu
        // it changed still exists.
        RemoveRevival();
        TPluginScenario::TearDown();
        // The timer, the menu item and the watch are gone with the IDE.
        EXPECT_EQ(vcl::TComponent::LiveCount(), FLiveComponents);
    }

    // The IDE then offers no code-formatter service, the only case in which the reviver takes over
    // the format actions.
    TSimConfig NoFormatter()
    {
        TSimConfig config;
        config.CodeFormatterServices = TFormatterServicesGuid::None;
        return config;
    }
    // Searches the top-level main-menu items by exact name; callers assume the Edit menu exists,
    // as the result is used without a check.
    vcl::TMenuItem* EditMenu()
    {
        vcl::TMenuItem* root = Ide().MainMenu()->Items();
        for (int i = 0; i < root->Count(); ++i)
            if (root->Items(i)->Name() == u"EditMenu")
                return root->Items(i);
        return nullptr;
    }
    // Names are compared with SameText, so "dcfFORMATSourceEditItem" is found when searching for
    // "DcfFormatSourceEditItem"; the result is -1 when the item is absent.
    int EditIndexOf(const std::u16string& name)
    {
        vcl::TMenuItem* edit = EditMenu();
        for (int i = 0; i < edit->Count(); ++i)
            if (kavo::platform::SameText(edit->Items(i)->Name(), name))
                return i;
        return -1;
    }
    vcl::TCustomAction* Action(const char16_t* name) { return Ide().FindAction(name); }

    int64_t FLiveComponents = 0;
};

// A name matches "actFormatSource", with or without a trailing "2", in any letter case; "3" as
// suffix, a shorter name, an empty name and a leading space all fail.
TEST(ReviveNames, FormatActionNames)
{
    struct Case {
        const char16_t* Name;
        bool Format;
    } cases[] = {
        {u"actFormatSource", true},   {u"ACTFORMATSOURCE2", true}, {u"actformatsource", true},
        {u"actFormatSource3", false}, {u"actFormat", false},       {u"", false},
        {u" actFormatSource", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFormatActionName(c.Name), c.Format) << kavo::platform::ToUtf8(c.Name);
}

TEST_F(Revive, TakesOverTheFormatActionsAtOnce)
{
    Start(NoFormatter());
    // The IDE keeps the action disabled as long as it has no formatter.
    ASSERT_FALSE(Action(u"actFormatSource")->Enabled());
    InstallRevival();
    TReviver* reviver = Revival();
    ASSERT_TRUE(reviver);
    EXPECT_TRUE(reviver->Installed());
    // Both actions existed at install, so the takeover happened at once and no timer was started.
    EXPECT_EQ(reviver->Timer(), nullptr);
    // One saved entry per action taken over, here both actions.
    EXPECT_EQ(reviver->Saved().size(), 2u);
    EXPECT_EQ(reviver->FormatAction(), Action(u"actFormatSource"));
    EXPECT_TRUE(Action(u"actFormatSource")->Enabled());
    EXPECT_TRUE(Action(u"actFormatSource2")->Enabled());

    // The IDE's own update logic would disable them again; ours keeps them on.
    Action(u"actFormatSource")->Update();
    EXPECT_TRUE(Action(u"actFormatSource")->Enabled());

    // Without confirmation no dialog is shown before formatting.
    TFormatterIDESettingsStore::SetConfirmation(false);
    TSimBuffer& buffer = *Ide().Open(PathOf("A.pas"), CUnformatted).Buffer;
    EXPECT_TRUE(Ide().ExecuteFormatAction());
    EXPECT_EQ(buffer.Text(), CFormatted);
    EXPECT_FALSE(LoggedStart(u"IDE action ran"));

    // The second action and the Edit-menu item run the same command.
    EXPECT_TRUE(Ide().Undo());
    Action(u"actFormatSource2")->Execute();
    EXPECT_EQ(buffer.Text(), CFormatted);
    EXPECT_TRUE(Ide().Undo());
    reviver->EditItem()->Click();
    EXPECT_EQ(buffer.Text(), CFormatted);
}

// The IDE creates its format actions only after the plug-in is loaded.
TEST_F(Revive, TakesOverOnALaterTimerTick)
{
    TSimConfig config = NoFormatter();
    config.FormatActions = TArrival::Late;
    // The actions appear 1200 ms after start.
    config.FormatActionsAfterMs = 1200;
    Start(config);
    InstallRevival();
    TReviver* reviver = Revival();
    EXPECT_FALSE(reviver->Installed());
    ASSERT_TRUE(reviver->Timer());
    EXPECT_TRUE(reviver->Timer()->Running());
    // The reviver looks for the actions every 500 ms.
    EXPECT_EQ(reviver->Timer()->Interval(), 500u);

    // Ticks at 500 and 1000 ms come before the actions exist.
    Ide().Tick(1000);
    EXPECT_FALSE(reviver->Installed());
    EXPECT_TRUE(reviver->Timer()->Running());
    // At 1499 ms the actions have been there since 1200 ms, but the next tick falls at 1500 ms.
    Ide().Tick(499);
    EXPECT_FALSE(reviver->Installed()) << "the actions are there, the next tick is not";
    // The tick at 1500 ms finds the actions, takes them over and stops the timer.
    Ide().Tick(1);
    EXPECT_TRUE(reviver->Installed());
    EXPECT_FALSE(reviver->Timer()->Running());
    EXPECT_EQ(reviver->Saved().size(), 2u);
    EXPECT_GE(EditIndexOf(u"DcfFormatSourceEditItem"), 0);

    // With the timer stopped, more time brings no second takeover.
    Ide().Tick(5000);
    EXPECT_EQ(reviver->Saved().size(), 2u);
}

TEST_F(Revive, WaitsForTheMainWindowAndItsMenu)
{
    struct Case {
        const char* Name;
        void (*Hide)(TSimConfig&);
        void (*Show)(TSimConfig&);
    } cases[] = {
        {"main-window services", [](TSimConfig& c) { c.MainWindowServices = false; },
         [](TSimConfig& c) { c.MainWindowServices = true; }},
        {"main menu", [](TSimConfig& c) { c.MainMenu = false; }, [](TSimConfig& c) { c.MainMenu = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSimConfig config = NoFormatter();
        c.Hide(config);
        Start(config);
        InstallRevival();
        // Four ticks pass while the main window services or the main menu are missing, and nothing
        // is installed.
        Ide().Tick(2000);
        EXPECT_FALSE(Revival()->Installed());
        c.Show(Ide().Config());
        // Tells the simulated IDE about the changed configuration, so the next tick sees the
        // window or menu.
        Ide().ConfigChanged();
        Ide().Tick(500);
        EXPECT_TRUE(Revival()->Installed());
        RemoveRevival();
    }
}

// Without the actions the timer goes on trying; removing the reviver stops it.
TEST_F(Revive, NeverFoundKeepsTryingUntilRemoved)
{
    TSimConfig config = NoFormatter();
    config.FormatActions = TArrival::Never;
    Start(config);
    InstallRevival();
    // 120 ticks of 500 ms without the actions; the timer keeps running.
    Ide().Tick(60000);
    ASSERT_FALSE(Revival()->Installed());
    EXPECT_TRUE(Revival()->Timer()->Running());
    RemoveRevival();
    EXPECT_EQ(Revival(), nullptr);
    // No takeover, so no menu item was ever added.
    EXPECT_EQ(EditIndexOf(u"DcfFormatSourceEditItem"), -1);
}

TEST_F(Revive, EditMenuItemPlacement)
{
    struct Case {
        const char* Name;
        bool FormatDocumentItem;
    } cases[] = {{"after Format Document", true}, {"last without it", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSimConfig config = NoFormatter();
        // With the Format Document item present, the new item goes directly after it; without it,
        // the item is appended at the end.
        config.FormatDocumentMenuItem = c.FormatDocumentItem;
        Start(config);
        const int before = EditMenu()->Count();
        InstallRevival();
        const int index = EditIndexOf(u"DcfFormatSourceEditItem");
        ASSERT_GE(index, 0);
        EXPECT_EQ(EditMenu()->Count(), before + 1);
        if (c.FormatDocumentItem)
            EXPECT_EQ(index, EditIndexOf(u"FormatDocumentMenuItem") + 1);
        else
            EXPECT_EQ(index, EditMenu()->Count() - 1);
        vcl::TMenuItem* item = EditMenu()->Items(index);
        EXPECT_EQ(item, Revival()->EditItem());
        EXPECT_EQ(item->Owner(), EditMenu());
        // The item is bound to actFormatSource, so a click runs the taken-over command.
        EXPECT_EQ(item->Action(), Action(u"actFormatSource"));
        RemoveRevival();
        // Removal takes the item out again and restores the former item count.
        EXPECT_EQ(EditIndexOf(u"DcfFormatSourceEditItem"), -1);
        EXPECT_EQ(EditMenu()->Count(), before);
    }
}

TEST_F(Revive, ExistingEditMenuItemIsNotDoubled)
{
    Start(NoFormatter());
    // Another party's item, named differently only in letter case.
    auto* existing = new vcl::TMenuItem(EditMenu());
    existing->SetName(u"dcfFORMATSourceEditItem");
    EditMenu()->Add(existing);
    const int before = EditMenu()->Count();
    InstallRevival();
    EXPECT_TRUE(Revival()->Installed());
    // An existing item is found ignoring case, so the reviver adds none and owns none.
    EXPECT_EQ(Revival()->EditItem(), nullptr);
    EXPECT_EQ(EditMenu()->Count(), before);
    RemoveRevival();
    // The foreign item stays in its last place after removal.
    EXPECT_EQ(EditIndexOf(u"DcfFormatSourceEditItem"), before - 1) << "not ours to remove";
}

// With only the second action the takeover happens but no menu item is added.
TEST_F(Revive, OnlyTheSecondActionExists)
{
    TSimConfig config = NoFormatter();
    config.FormatActionNames = {u"actFormatSource2"};
    Start(config);
    InstallRevival();
    EXPECT_TRUE(Revival()->Installed());
    EXPECT_EQ(Revival()->Saved().size(), 1u);
    // The menu item is bound to actFormatSource; without that action there is neither a format
    // action nor a menu item, though the second action is still taken over.
    EXPECT_EQ(Revival()->FormatAction(), nullptr);
    EXPECT_EQ(Revival()->EditItem(), nullptr);
    EXPECT_EQ(EditIndexOf(u"DcfFormatSourceEditItem"), -1);
}

// At unload the actions have their former handlers and enabled states back.
TEST_F(Revive, RemoveRestoresHandlersAndEnabledStates)
{
    Start(NoFormatter());
    // The state each action had before the takeover, with counters for its own handlers.
    struct Original {
        const char16_t* Name;
        bool Enabled;
        int Executed = 0;
        int Updated = 0;
    } originals[] = {{u"actFormatSource", false}, {u"actFormatSource2", true}};
    for (Original& o : originals) {
        vcl::TCustomAction* a = Action(o.Name);
        a->SetEnabled(o.Enabled);
        a->OnExecute = [&o](vcl::TObject*) { ++o.Executed; };
        a->OnUpdate = [&o](vcl::TObject*) { ++o.Updated; };
    }
    InstallRevival();
    for (Original& o : originals) {
        vcl::TCustomAction* a = Action(o.Name);
        EXPECT_TRUE(a->Enabled());
        // While taken over, calling the update handler does not reach the original one, so both
        // counters stay at zero.
        a->OnUpdate(a);
    }
    EXPECT_EQ(originals[0].Updated + originals[1].Updated, 0);

    RemoveRevival();
    for (Original& o : originals) {
        SCOPED_TRACE(kavo::platform::ToUtf8(o.Name));
        vcl::TCustomAction* a = Action(o.Name);
        EXPECT_EQ(a->Enabled(), o.Enabled);
        // After removal the original handlers are back: each runs exactly once.
        a->OnExecute(a);
        a->OnUpdate(a);
        EXPECT_EQ(o.Executed, 1);
        EXPECT_EQ(o.Updated, 1);
    }
    EXPECT_EQ(EditIndexOf(u"DcfFormatSourceEditItem"), -1);
}

// What the IDE frees first is forgotten, never touched again.
TEST_F(Revive, ForgetsWhatTheIdeFrees)
{
    Start(NoFormatter());
    InstallRevival();
    TReviver* reviver = Revival();
    // Freeing an action removes its saved entry.
    Action(u"actFormatSource2")->Free();
    EXPECT_EQ(reviver->Saved().size(), 1u);
    // Freeing the Edit menu frees the item in it too, and the reviver forgets it.
    EditMenu()->Free();
    EXPECT_EQ(reviver->EditItem(), nullptr);
    // With actFormatSource freed, both the last saved entry and the format action are gone.
    Action(u"actFormatSource")->Free();
    EXPECT_TRUE(reviver->Saved().empty());
    EXPECT_EQ(reviver->FormatAction(), nullptr);
    // Removal then has nothing left to restore.
    RemoveRevival();
}

TEST_F(Revive, IdeGoneBeforeUnload)
{
    Start(NoFormatter());
    InstallRevival();
    // Destroying the IDE frees its actions and menu first; the reviver forgets them, so removal
    // afterwards touches nothing that is gone.
    FIde.reset();
    EXPECT_TRUE(Revival()->Saved().empty());
    EXPECT_EQ(Revival()->EditItem(), nullptr);
    RemoveRevival();
}

// An error inside the command is shown, not passed to the IDE's menu code.
TEST_F(Revive, ErrorsOfTheCommandAreShown)
{
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        Start(NoFormatter());
        InstallRevival();
        TFormatterIDESettingsStore::SetConfirmation(false);
        Ide().Open(PathOf("A.pas"), CUnformatted);
        // An editor configuration the command cannot read, so formatting fails with an error.
        WriteBrokenEditorConfig();
        SetLanguage(german ? CLanguageGerman : CLanguageEnglish);
        // Only the records of this run are counted.
        ClearRecords();
        Ide().ExecuteFormatAction();
        // The IDE sees no error: the command catches it and shows a message instead.
        EXPECT_EQ(IdeErrors(), 0u);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(MessageTypes()[0], vcl::mtError);
        // The message text is taken in the language set just before the run, not the one active at
        // install.
        const std::u16string prefix = FileText(german ? CLanguageGerman : CLanguageEnglish, u"dlg.format.failed");
        EXPECT_TRUE(Messages()[0].starts_with(prefix)) << kavo::platform::ToUtf8(Messages()[0]);
        EXPECT_NE(Messages()[0].find(u"[]x"), std::u16string::npos) << "the reason is shown";
        // A failed command leaves the buffer untouched.
        EXPECT_EQ(Ide().CurrentBuffer()->Text(), CUnformatted);
        RemoveRevival();
    }
}

TEST_F(Revive, CommandMessagesThroughTheAction)
{
    Start(NoFormatter());
    InstallRevival();
    // No file is open, so the command reports that there is no active module, through the action
    // as through the wizard.
    Ide().ExecuteFormatAction();
    EXPECT_EQ(Messages(), std::vector<std::u16string>{FileText(CLanguageEnglish, u"dlg.format.noActiveModule")});
}

TEST_F(Revive, InstallTwiceKeepsOneTakeover)
{
    Start(NoFormatter());
    const int before = EditMenu()->Count();
    InstallRevival();
    TReviver* reviver = Revival();
    // A second install keeps the existing reviver: no new saved entries and no second menu item.
    InstallRevival();
    EXPECT_EQ(Revival(), reviver);
    EXPECT_EQ(reviver->Saved().size(), 2u);
    EXPECT_EQ(EditMenu()->Count(), before + 1);
    RemoveRevival();
    // Removal brings back the disabled state the IDE had before the first install.
    EXPECT_FALSE(Action(u"actFormatSource")->Enabled());
}

} // namespace
