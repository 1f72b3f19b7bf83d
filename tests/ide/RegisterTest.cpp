// Start-up and shut-down of the plug-in linked into the test, run through the
// simulated IDE's package loader, and the registration of the option pages.

#include "FileTexts.h"

#include "components/MdHint.h"
#include "config/Provider.h"
#include "engine/EngineLoc.h"
#include "ide/BaseFrame.h"
#include "ide/IdeMdHint.h"
#include "ide/Loc.h"
#include "ide/OTAFormatter.h"
#include "ide/Options.h"
#include "ide/PackageEntry.h"
#include "ide/PluginModule.h"
#include "ide/Register.h"
#include "ide/Revive.h"
#include "ide/SettingsStore.h"
#include "ide/UILanguage.h"
#include "platform/Text.h"
#include "host/idesim/PackageLoader.h"
#include "host/idesim/SimIde.h"
#include "host/vcl/Dialogs.h"
#include "host/vcl/Forms.h"
#include "host/win/Registry.h"
#include "host/win/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace kavo;
using namespace kavo::ide;
using namespace kavo::platform;
using namespace kavo::host;
using namespace kavo::host::ota;
using host::idesim::TArrival;
using host::idesim::TFormatterServicesGuid;
using host::idesim::TPackageLoader;
using host::idesim::TSimConfig;
using host::idesim::TSimIde;

namespace {

// The option pages in their order: the text keys of their leaf captions.
const char16_t* const CPages[] = {
    u"page.general",    u"page.indentation", u"page.casing",    u"page.spacing",  u"page.linebreaks",
    u"page.reflow",     u"page.blanklines",  u"page.alignment", u"page.profiles",
};

// Builds the captions the option pages should show, one per entry of CPages and in its order: the
// optional prefix, the fixed text "Duziza Rezevovaz." and the leaf caption read from the test's
// text files in German or English. With a prefix such as "options page registered: " the same list
// serves as the expected log lines of registration and unregistration.
std::vector<String> ExpectedCaptions(bool AGerman, const String& APrefix = {})
{
    std::vector<String> captions;
    for (const char16_t* key : CPages)
        captions.push_back(APrefix + u"Duziza Rezevovaz." +
                           kavo::ide::testing::FileText(AGerman ? CLanguageGerman : CLanguageEnglish, key));
    return captions;
}

// Fixture that runs the plug-in through the simulated IDE. Each test begins and ends with the
// process-wide state reset, and TearDown checks that the live count of interfaced objects is back
// where it was after set-up, so every object made during the test has been released.
class Plugin : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreshProcess();
        // Taken after FreshProcess, so that objects freed by the reset are not counted against the
        // test.
        FLive = TInterfacedObject::LiveCount();
    }
    void TearDown() override
    {
        // The loader was made with a reference to the IDE, so it is dropped first; both go before
        // the live count is compared so that whatever they still hold is released by then.
        FLoader.reset();
        FIde.reset();
        EXPECT_EQ(TInterfacedObject::LiveCount(), FLive);
        // Reset again so that the next test starts from globals as a fresh load would find them,
        // whatever this test left.
        FreshProcess();
    }

    // What a fresh load of the package finds: every unit's state as at load,
    // and an IDE process without anything of the plug-in.
    static void FreshProcess()
    {
        // The shared hint instance is freed before the hint class the plug-in installs is cleared,
        // so no IDE hint survives into the next test.
        complib::FreeMdHint();
        complib::SetMdHintClass(nullptr);
        ResetRegisterState();
        ResetUILanguage();
        // English is the language a start with the default configuration ends up with, which
        // StartsUpAndShutsDownInOrder checks after loading.
        SetLanguage(CLanguageEnglish);
        formatter::ClearEngineStrings();
        formatter::TEditorConfigProvider::ClearGlobalSettings();
        TFormatterIDESettingsStore::ResetState();
        ResetOptionsState();
        TFmtBaseFrame::ResetClassState();
        UnregisterPluginModule();
        vcl::ResetVcl();
        win::ResetRegistry();
        win::ResetResources();
    }

    // Every test that loads the package calls this first. A later call replaces both objects;
    // TearDown keeps the order loader first, then IDE.
    TSimIde& Start(TSimConfig config = {})
    {
        FIde = std::make_unique<TSimIde>(std::move(config));
        FLoader = std::make_unique<TPackageLoader>(*FIde);
        return *FIde;
    }
    // Runs the package's initialize entry point now and keeps the finalize entry point for Unload,
    // with the package linked into the test binary instead of loaded from a file.
    void Load() { ASSERT_TRUE(FLoader->LoadLinked(KavoPackageInitialize, KavoPackageFinalize)); }
    void Unload() { FLoader->Unload(); }

    // The log lines that start with one of the prefixes, in order.
    std::vector<String> LogOf(std::initializer_list<const char16_t*> prefixes) const
    {
        std::vector<String> lines;
        for (const String& line : FIde->Log())
            if (std::any_of(prefixes.begin(), prefixes.end(), [&](const char16_t* p) { return line.starts_with(p); }))
                lines.push_back(line);
        return lines;
    }
    // In the order the IDE holds the pages, which is compared against CPages order.
    std::vector<String> PageCaptions() const
    {
        std::vector<String> captions;
        for (const auto& page : FIde->OptionPages())
            captions.push_back(page->GetCaption());
        return captions;
    }

    std::unique_ptr<TSimIde> FIde;
    std::unique_ptr<TPackageLoader> FLoader;
    int64_t FLive = 0;
};

TEST_F(Plugin, StartsUpAndShutsDownInOrder)
{
    Start();
    Load();
    // These prefixes pick only the start-up steps out of the log, so other lines the simulated IDE
    // writes do not disturb the comparison.
    const std::initializer_list<const char16_t*> steps = {u"wizard registered", u"splash screen", u"about box",
                                                          u"code formatter", u"options page"};
    std::vector<String> startUp = {
        u"wizard registered: Dorrel.ZediviZuruRivaviriv (Zedivi Zuru Rivaviriv)",
        u"splash screen: \"Duziza Rezevovaz\" bitmap 24x24x24 version \"1.3.27.146\" extra \"\" flag false",
        u"about box: added #0 \"Duziza Rezevovaz\" \"Formatter for Delphi source code.\" bitmap 24x24x24 "
        u"version \"1.3.27.146\" extra \"\" flags false false",
        u"code formatter added",
    };
    // The nine page lines come after the four fixed steps, so the option pages are registered
    // last.
    for (const String& line : ExpectedCaptions(false, u"options page registered: "))
        startUp.push_back(line);
    EXPECT_EQ(LogOf(steps), startUp);
    // With the default configuration the IDE offers its code-formatter service, so the native
    // formatter is used and no reviver is created; English needs no engine text table, so none is
    // loaded.
    EXPECT_TRUE(NativeFormatterFlag());
    EXPECT_EQ(Revival(), nullptr);
    EXPECT_EQ(complib::MdHintInstance()->ClassName(), u"TKavoIdeMdHint");
    EXPECT_EQ(GetLanguage(), CLanguageEnglish);
    EXPECT_EQ(formatter::GEngineStrings, nullptr);

    // Only lines logged after this point belong to the shut-down.
    const size_t before = FIde->Log().size();
    Unload();
    const std::vector<String> after(FIde->Log().begin() + std::ptrdiff_t(before), FIde->Log().end());
    // Shut-down mirrors start-up: the pages go first, then the formatter, the about-box entry and
    // the wizard, and the package unload is logged last.
    std::vector<String> shutDown = ExpectedCaptions(false, u"options page unregistered: ");
    for (const char16_t* line : {u"code formatter removed", u"about box: removed #0", u"package wizards released: 1",
                                 u"package unloaded"})
        shutDown.push_back(line);
    EXPECT_EQ(after, shutDown);
    EXPECT_TRUE(RegisteredOptionsPages().empty());
    EXPECT_FALSE(NativeFormatterActive());
    // The bitmaps made for the splash screen and the about box must all be freed again.
    EXPECT_EQ(win::LiveBitmapCount(), 0u);
    EXPECT_TRUE(vcl::Application().Errors().empty());
}

TEST_F(Plugin, WithoutTheCodeFormatterServiceTakesOverTheFormatAction)
{
    TSimConfig config;
    // Without this service the plug-in installs the reviver instead of adding a code formatter, so
    // nothing with "code formatter" may appear in the log.
    config.CodeFormatterServices = TFormatterServicesGuid::None;
    Start(config);
    Load();
    EXPECT_FALSE(NativeFormatterFlag());
    EXPECT_FALSE(NativeFormatterActive());
    ASSERT_NE(Revival(), nullptr);
    EXPECT_TRUE(Revival()->Installed());
    EXPECT_TRUE(LogOf({u"code formatter"}).empty());

    Unload();
    EXPECT_EQ(Revival(), nullptr);
    // The IDE's action is its own again: disabled, as the IDE keeps it without a formatter.
    EXPECT_FALSE(FIde->ExecuteFormatAction());
    EXPECT_EQ(FIde->Log().back(), u"format action: not executed (disabled)");
    EXPECT_TRUE(LogOf({u"code formatter"}).empty());
}

TEST_F(Plugin, WizardFormatsTheActiveFile)
{
    Start();
    Load();
    // The statement has neither indentation nor spaces around the assignment, so a formatting run
    // visibly changes the buffer.
    FIde->Open(u"Unit1.pas", "unit A;\nimplementation\nprocedure P;\nbegin\nx:=1;\nend;\nend.\n");
    // Answers Yes to the dialog the wizard shows before it formats; with another answer the buffer
    // would stay unchanged.
    vcl::DialogResponder().Answer(vcl::TDialogAnswer::Button(vcl::mrYes));
    EXPECT_TRUE(FIde->ExecuteWizard(u"Dorrel.ZediviZuruRivaviriv"));
    // The expected result: the statement indented by two spaces and spaced around the assignment.
    EXPECT_EQ(FIde->CurrentBuffer()->Text(), "unit A;\nimplementation\nprocedure P;\nbegin\n  x := 1;\nend;\nend.\n");
    ASSERT_EQ(FIde->Wizards().size(), 1u);
    EXPECT_EQ(FIde->Wizards()[0]->GetState(), TWizardState{wsEnabled});
}

TEST_F(Plugin, StoredSettingsBecomeTheBaseSettings)
{
    struct Case {
        const char* Name;
        bool Stored;
        bool BreakRegistry;
        int32_t IndentSize;  // of the base settings; 0: none set
    } cases[] = {
        {"first start", false, false, 0},
        {"stored settings", true, false, 5},
        {"unreadable registry", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        if (c.Stored) {
            formatter::TFormatterSettings stored;
            stored.IndentSize = 5;
            TFormatterIDESettingsStore::Save(stored);
        }
        // The stored record can then not be read at load, so the base settings stay unset and no
        // error may reach the application.
        if (c.BreakRegistry)
            win::CurrentUserHive().InjectReadFailure(0);
        Load();
        formatter::TFormatterSettings base;
        // True only when stored settings were read at load; otherwise the base settings keep their
        // defaults.
        EXPECT_EQ(formatter::TEditorConfigProvider::TryGetGlobalSettings(base), c.IndentSize != 0);
        EXPECT_EQ(base.IndentSize, c.IndentSize ? c.IndentSize : formatter::TFormatterSettings::Default().IndentSize);
        EXPECT_TRUE(vcl::Application().Errors().empty());
        // Each case needs a process of its own: the failure is cleared before unloading, and then
        // the loader, the IDE and the globals are dropped as TearDown would drop them.
        win::CurrentUserHive().ClearFailures();
        Unload();
        FLoader.reset();
        FIde.reset();
        FreshProcess();
    }
}

TEST_F(Plugin, GermanIdeLoadsTheGermanEngineTexts)
{
    TSimConfig config;
    config.UILanguage = u"de-DE";
    Start(config);
    Load();
    ASSERT_NE(formatter::GEngineStrings, nullptr);
    // One entry per engine key, all of them having a German text in the module.
    EXPECT_EQ(formatter::GEngineStrings->size(), formatter::CEngineLocKeys.size());
    EXPECT_EQ(formatter::EngineText(u"engine.ec.expect.posint", u"(expected a positive integer)"),
              u"(erwartet: eine positive Ganzzahl)");
    // No prefix: the captions themselves, in German.
    EXPECT_EQ(PageCaptions(), ExpectedCaptions(true));
    Unload();
    EXPECT_EQ(formatter::GEngineStrings, nullptr);
}

TEST_F(Plugin, EngineTextsHoldWhatTheModuleHas)
{
    // A module whose German text for one engine key is empty: the table simply has one less.
    RegisterPluginModule();
    // Gives the module registered just before an empty German text for one engine key.
    win::AddRcDataText(HInstance(), u"DE.ENGINE.EC.EXPECT.BOOL", u"");
    SetLanguage(CLanguageGerman);
    // Called directly, without an IDE: the table depends only on the language set and on the texts
    // the plug-in module holds.
    LoadEngineStrings();
    ASSERT_NE(formatter::GEngineStrings, nullptr);
    // The empty text is left out, so the table has one entry fewer than there are keys.
    EXPECT_EQ(formatter::GEngineStrings->size(), formatter::CEngineLocKeys.size() - 1);
    EXPECT_FALSE(formatter::GEngineStrings->contains(u"engine.ec.expect.bool"));

    // A German module without any engine text still gets its (empty) table.
    formatter::ClearEngineStrings();
    UnregisterPluginModule();
    // With no module registered there are no texts to read, yet German still gets a table, only an
    // empty one.
    LoadEngineStrings();
    ASSERT_NE(formatter::GEngineStrings, nullptr);
    EXPECT_TRUE(formatter::GEngineStrings->empty());

    // In English there is no table at all.
    formatter::ClearEngineStrings();
    SetLanguage(CLanguageEnglish);
    RegisterPluginModule();
    LoadEngineStrings();
    // English builds no table, even with the module registered.
    EXPECT_EQ(formatter::GEngineStrings, nullptr);
}

TEST_F(Plugin, UnloadAndReloadLeaveNothingBehind)
{
    Start();
    // The hive before the first load; after each unload it must be exactly this again.
    const String registry = win::CurrentUserHive().Dump();
    // The second round shows that a load after an unload works and again leaves nothing behind.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        Load();
        EXPECT_EQ(PageCaptions(), ExpectedCaptions(false));
        // Use the dialog, so that frames and the shared hint exist.
        ASSERT_TRUE(FIde->Options().Open());
        // Visiting a page creates its frame, so unloading has to release every frame.
        for (int page = 0; page < FIde->Options().PageCount(); ++page)
            ASSERT_NE(FIde->Options().Visit(page), nullptr);
        FIde->Options().Cancel();
        Unload();
        EXPECT_TRUE(FIde->OptionPages().empty());
        EXPECT_TRUE(FIde->Formatters().empty());
        EXPECT_TRUE(FIde->Wizards().empty());
        EXPECT_EQ(vcl::Application().QueuedCount(), 0u);
        EXPECT_EQ(win::LiveBitmapCount(), 0u);
        EXPECT_EQ(win::CurrentUserHive().Dump(), registry);
        EXPECT_FALSE(LogOf({u"left registered"}).size());
        // The package's data as the next load maps it.
        ResetRegisterState();
    }
}

// ------------------------------------------------------------ page registration

TEST_F(Plugin, PagesRegisterOnceTheOptionsServiceTurnsUp)
{
    TSimConfig config;
    // The options service is first found in the third queue round.
    config.EnvironmentOptions = TArrival::Late;
    config.EnvironmentOptionsRound = 3;
    Start(config);
    Load();
    EXPECT_TRUE(FIde->OptionPages().empty());
    // Load finds no service and queues a retry: 1. Rounds one and two fail again and queue one
    // more each: 3. Round three succeeds and queues nothing, so the count stays 3 and the queue is
    // empty.
    EXPECT_EQ(OptionsPageRetries(), 1);
    FIde->RunQueueRound();
    FIde->RunQueueRound();
    EXPECT_TRUE(FIde->OptionPages().empty());
    EXPECT_EQ(OptionsPageRetries(), 3);
    FIde->RunQueueRound();
    EXPECT_EQ(PageCaptions(), ExpectedCaptions(false));
    EXPECT_EQ(OptionsPageRetries(), 3);
    EXPECT_EQ(vcl::Application().QueuedCount(), 0u);

    // Registered already: another call adds nothing.
    RegisterOptionsPages();
    // Still one page per entry of CPages: the second call registered none.
    EXPECT_EQ(FIde->OptionPages().size(), std::size(CPages));
    EXPECT_EQ(RegisteredOptionsPages().size(), std::size(CPages));
}

TEST_F(Plugin, ANeverOfferedServiceGetsExactlyAHundredRetries)
{
    TSimConfig config;
    config.EnvironmentOptions = TArrival::Never;
    Start(config);
    Load();
    size_t run = 0;
    // Each round runs at most the one queued retry, so the sum counts the retries that actually
    // ran; 150 rounds go past the limit.
    for (int round = 0; round < 150; ++round)
        run += FIde->RunQueueRound();
    // Load queues retry 1, each of rounds 1 to 99 runs one retry and queues the next, and round
    // 100 runs retry 100 without queuing another: 100 run, 100 queued.
    EXPECT_EQ(run, 100u);
    EXPECT_EQ(OptionsPageRetries(), 100);
    EXPECT_EQ(vcl::Application().QueuedCount(), 0u);

    // No retry is left to find a service that turns up now: the plug-in runs without pages.
    FIde->Config().EnvironmentOptions = TArrival::Present;
    // The queue is empty, so this round runs nothing and no page registers.
    FIde->RunQueueRound();
    EXPECT_TRUE(FIde->OptionPages().empty());
}

TEST_F(Plugin, ShutDownTakesBackQueuedRetries)
{
    TSimConfig config;
    config.EnvironmentOptions = TArrival::Never;
    Start(config);
    Load();
    // The retry queued by Load ran, failed and queued one more.
    FIde->RunQueueRound();
    ASSERT_EQ(vcl::Application().QueuedCount(), 1u);

    // Shut-down takes the pending retry back out of the application queue.
    RegisterShutDown();
    EXPECT_EQ(vcl::Application().QueuedCount(), 0u);

    // Shut down for good: even with the service there, nothing registers.
    FIde->Config().EnvironmentOptions = TArrival::Present;
    // A direct call after shut-down is refused as well and queues nothing.
    RegisterOptionsPages();
    EXPECT_TRUE(FIde->OptionPages().empty());
    EXPECT_EQ(vcl::Application().QueuedCount(), 0u);
}

TEST_F(Plugin, UnregisteringSwallowsAPageThatFails)
{
    // An options service that refuses to unregister the first page.
    class TFailingServices : public TInterfacedObject, public IBorlandIDEServices, public INTAEnvironmentOptionsServices {
    public:
        // Answers for the two interfaces it implements and leaves every other one to the base
        // class.
        HRESULT QueryInterface(const TGUID& IID, void** Obj) override
        {
            return QueryInterfaceOf<IBorlandIDEServices, INTAEnvironmentOptionsServices>(this, IID, Obj)
                       ? S_OK
                       : TInterfacedObject::QueryInterface(IID, Obj);
        }
        void RegisterAddInOptions(const IPtr<INTAAddInOptions>& AOptions) override { Pages.push_back(AOptions); }
        void UnregisterAddInOptions(const IPtr<INTAAddInOptions>& AOptions) override
        {
            ++Calls;
            // Only the first call throws; every later one removes its page.
            if (Calls == 1)
                throw Exception(u"cannot unregister");
            Pages.erase(std::remove(Pages.begin(), Pages.end(), AOptions), Pages.end());
        }
        std::vector<IPtr<INTAAddInOptions>> Pages;
        int Calls = 0;
    };
    IPtr<TFailingServices> services(new TFailingServices);
    // Installs the fake as the IDE services without a simulated IDE; ResetToolsApi at the end
    // removes it again.
    SetBorlandIDEServices(services.get());
    RegisterOptionsPages();
    const size_t registered = services->Pages.size();
    ASSERT_GE(registered, 1u);
    // Every registered page still gets its unregister call after the first one throws, the
    // exception does not escape, and the plug-in forgets all of its pages.
    EXPECT_NO_THROW(UnregisterOptionsPages());
    EXPECT_EQ(services->Calls, int(registered));
    EXPECT_TRUE(RegisteredOptionsPages().empty());
    // Dropping the held pages here releases them before TearDown compares the live count.
    services->Pages.clear();
    ResetToolsApi();
}

// ------------------------------------------------------------------ the hint

TEST_F(Plugin, IdeHintTakesTheThemeColoursWhileThemingIsOn)
{
    struct Case {
        const char* Name;
        bool Services;
        bool Enabled;
        vcl::TColor Back;
        vcl::TColor Text;
    } cases[] = {
        {"no theming services", false, true, vcl::clInfoBk, vcl::clInfoText},
        {"theming off", true, false, vcl::clInfoBk, vcl::clInfoText},
        {"theming on", true, true, 0x202020, 0xE0E0E0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSimConfig config;
        config.ThemingServices = c.Services;
        config.ThemingEnabled = c.Enabled;
        // Maps the two standard info colours to dark ones; the hint may use them only when theming
        // services exist and theming is on.
        config.StyleColors = {{vcl::clInfoBk, 0x202020}, {vcl::clInfoText, 0xE0E0E0}};
        // No package is loaded; only the theming configuration of this simulated IDE decides the
        // colours.
        TSimIde ide(config);
        // The hint is a VCL object and is released through vcl::TFreeDeleter when each case ends.
        std::unique_ptr<TKavoIdeMdHint, vcl::TFreeDeleter> hint(new TKavoIdeMdHint(nullptr));
        vcl::TColor back = 0, text = 0;
        hint->GetThemeColors(back, text);
        EXPECT_EQ(back, c.Back);
        EXPECT_EQ(text, c.Text);
    }
}

TEST_F(Plugin, SharedHintIsAnIdeHintFromStartUpOn)
{
    // The installer alone, without a package load, already makes the shared instance an IDE hint.
    InstallIdeMdHint();
    complib::TKavoMdHint* hint = complib::MdHintInstance();
    ASSERT_NE(dynamic_cast<TKavoIdeMdHint*>(hint), nullptr);
    complib::FreeMdHint();
}

} // namespace
