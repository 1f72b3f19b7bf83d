/*
 * Checks the services that the simulated IDE offers through the global service object. Each
 * service can be switched off in TSimConfig, the code formatter services answer only under the
 * configured GUID, and environment options can arrive late. The module, theming, about box, splash
 * and main window services all reach the IDE's own state. Several settings are read live from
 * Config(), so changing them after Make affects later queries.
 */
#include "SimTestSupport.h"

#include "platform/Text.h"
#include "host/vcl/Graphics.h"

using namespace kavo::platform;
using namespace kavo::host;
using namespace kavo::host::idesim;
using namespace kavo::host::idesim::testing;

namespace {

// Asks the global service object for T under iid, which defaults to T's own IID; the probe
// reference is released on return.
template <class T>
bool Has(const TGUID& iid = T::IID)
{
    IPtr<T> service;
    return Supports(BorlandIDEServices(), iid, service);
}

using Services = SimFixture;

TEST_F(Services, EachServiceCanBePresentOrMissing)
{
    // Each case names a service, the TSimConfig flag that turns it on and a probe that reports
    // whether it is present now.
    struct Case {
        const char* Name;
        bool TSimConfig::*Flag;
        bool (*Present)();
    } cases[] = {
        {"IDE services", &TSimConfig::IdeServices, [] { return Has<IOTAServices>(); }},
        {"theming", &TSimConfig::ThemingServices, [] { return Has<IOTAIDEThemingServices>(); }},
        {"about box", &TSimConfig::AboutBoxServices, [] { return Has<IOTAAboutBoxServices>(); }},
        {"modules", &TSimConfig::ModuleServices, [] { return Has<IOTAModuleServices>(); }},
        {"main window", &TSimConfig::MainWindowServices, [] { return Has<INTAServices>(); }},
        {"splash screen", &TSimConfig::SplashScreenServices, [] { return SplashScreenServices() != nullptr; }},
    };
    // For each case a default IDE has the service, and one with only that flag cleared lacks it.
    for (const Case& c : cases) {
        TSimConfig config;
        Make(config);
        EXPECT_TRUE(c.Present()) << c.Name;
        config.*c.Flag = false;
        Make(config);
        EXPECT_FALSE(c.Present()) << c.Name;
        // The other services stay.
        EXPECT_EQ(Has<IOTAServices>(), c.Flag != &TSimConfig::IdeServices) << c.Name;
    }
    // Destroying the IDE clears both global accessors.
    FIde.reset();
    EXPECT_EQ(BorlandIDEServices(), nullptr);
    EXPECT_EQ(SplashScreenServices(), nullptr);
}

TEST_F(Services, CodeFormatterServicesAnswerUnderTheConfiguredGuidOnly)
{
    struct Case {
        TFormatterServicesGuid Guid;
        bool Primary;
        bool Secondary;
    } cases[] = {{TFormatterServicesGuid::Primary, true, false},
                 {TFormatterServicesGuid::Secondary, false, true},
                 {TFormatterServicesGuid::None, false, false}};
    // A GUID choice makes the service answer under exactly one of the two IIDs, or under neither
    // for None.
    for (const Case& c : cases) {
        TSimConfig config;
        config.CodeFormatterServices = c.Guid;
        Make(config);
        EXPECT_EQ(Has<IOTACodeFormatterServices>(IID_IOTACodeFormatterServices), c.Primary);
        EXPECT_EQ(Has<IOTACodeFormatterServices>(IID_IOTACodeFormatterServicesSecondary), c.Secondary);
    }

    // Either GUID drives the same four operations.
    TSimConfig config;
    config.CodeFormatterServices = TFormatterServicesGuid::Secondary;
    TSimIde& ide = Make(config);
    IPtr<IOTACodeFormatterServices> services;
    ASSERT_TRUE(Supports(BorlandIDEServices(), IID_IOTACodeFormatterServicesSecondary, services));
    // The IDE holds the formatter after AddFormatter.
    IPtr<IOTACodeFormatter> formatter = new TFakeFormatter;
    services->AddFormatter(formatter);
    ASSERT_EQ(ide.Formatters().size(), 1u);
    ide.Open(u"Unit1.pas", "unit a;").Buffer->SetMarkers({3, 5});
    // Marker offsets are read from and written to the current buffer.
    EXPECT_EQ(services->GetMarkerOffsets(formatter), (TOTAMarkerOffsets{3, 5}));
    services->SetMarkerOffsets(formatter, {4, 6});
    EXPECT_EQ(ide.CurrentBuffer()->Markers(), (TOTAMarkerOffsets{4, 6}));
    // A formatter that is not registered has no markers and writes none.
    IPtr<IOTACodeFormatter> stranger = new TFakeFormatter;
    EXPECT_TRUE(services->GetMarkerOffsets(stranger).empty());
    services->SetMarkerOffsets(stranger, {1});
    EXPECT_EQ(ide.CurrentBuffer()->Markers(), (TOTAMarkerOffsets{4, 6}));
    services->RemoveFormatter(stranger);
    EXPECT_TRUE(Logged(u"code formatter remove: not registered"));
    services->RemoveFormatter(formatter);
    EXPECT_TRUE(ide.Formatters().empty());
    // Only the registered formatter's write is logged; the stranger's write was dropped.
    EXPECT_TRUE(Logged(u"markers written: [4, 6]"));

    // Switched to no GUID at run time: the service is gone for new queries.
    ide.Config().CodeFormatterServices = TFormatterServicesGuid::None;
    EXPECT_FALSE(Has<IOTACodeFormatterServices>(IID_IOTACodeFormatterServicesSecondary));
}

TEST_F(Services, EnvironmentOptionsArriveNowAfterSomeQueueRoundsOrNever)
{
    TSimConfig config;
    config.EnvironmentOptions = TArrival::Late;
    config.EnvironmentOptionsRound = 3;
    TSimIde& ide = Make(config);
    std::vector<bool> seen;
    // Rounds start at 1, so seen[r-1] is the probe that ran in round r; the service appears at
    // round 3 as configured.
    for (int round = 1; round <= 4; ++round) {
        // A call queued now runs in the next round and asks then.
        vcl::Application().Queue([&] { seen.push_back(Has<INTAEnvironmentOptionsServices>()); });
        ide.RunQueueRound();
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true}));

    config.EnvironmentOptions = TArrival::Never;
    TSimIde& never = Make(config);
    // Under Never, five rounds bring nothing.
    for (int round = 0; round < 5; ++round)
        never.RunQueueRound();
    EXPECT_FALSE(Has<INTAEnvironmentOptionsServices>());

    // The default configuration offers the service at once.
    Make();
    EXPECT_TRUE(Has<INTAEnvironmentOptionsServices>());
}

TEST_F(Services, IdeServicesGiveRegistryKeyAndLanguage)
{
    TSimConfig config;
    config.BaseRegistryKey = u"Software\\Vendor\\IDE\\23.0";
    config.UILanguage = u"de-DE";
    Make(config);
    IPtr<IOTAServices> services;
    ASSERT_TRUE(Supports(BorlandIDEServices(), services));
    EXPECT_EQ(services->GetBaseRegistryKey(), u"Software\\Vendor\\IDE\\23.0");
    EXPECT_EQ(services->GetUILanguage(), u"de-DE");

    // A service kept beyond the IDE's life answers with nothing.
    FIde.reset();
    EXPECT_EQ(services->GetBaseRegistryKey(), u"");
}

TEST_F(Services, ThemingCanBeSwitchedAndMapsColours)
{
    TSimConfig config;
    config.StyleColors[vcl::clInfoBk] = vcl::RGB(40, 40, 40);
    TSimIde& ide = Make(config);
    IPtr<IOTAIDEThemingServices> theming;
    ASSERT_TRUE(Supports(BorlandIDEServices(), theming));
    // Theming starts disabled, and the flag is read from Config on each call.
    EXPECT_FALSE(theming->GetIDEThemingEnabled());
    ide.Config().ThemingEnabled = true;
    EXPECT_TRUE(theming->GetIDEThemingEnabled());

    TCustomStyleServices* style = theming->GetStyleServices();
    ASSERT_NE(style, nullptr);
    // Colours in the StyleColors map come back as given, other system colours go through
    // ColorToRGB, and a plain colour such as clNavy comes back unchanged.
    EXPECT_EQ(style->GetSystemColor(vcl::clInfoBk), vcl::RGB(40, 40, 40));
    EXPECT_EQ(style->GetSystemColor(vcl::clWindow), vcl::ColorToRGB(vcl::clWindow));  // not in the map
    EXPECT_EQ(style->GetSystemColor(vcl::clNavy), vcl::clNavy);

    // Made without an owner, so the test frees it itself.
    auto* frame = new vcl::TFrame(nullptr);
    frame->SetName(u"Page1");
    theming->ApplyTheme(frame);
    EXPECT_TRUE(Logged(u"theme applied: TFrame Page1"));
    frame->Free();
}

TEST_F(Services, SplashAndAboutBoxRecordTheirEntries)
{
    TSimIde& ide = Make();
    win::HMODULE module = win::RegisterModule(u"/opt/test.so");
    // Twelve bytes, three per pixel for the 2 by 2 image that the entries later describe as
    // "2x2x24".
    win::AddBitmapResource(module, u"LOGO", 2, 2, std::vector<uint8_t>(12, 0x80));
    HBITMAP bitmap = win::LoadBitmap(module, u"LOGO");

    SplashScreenServices()->AddPluginBitmap(u"Caption", bitmap, false, u"1.2.3.4", u"");
    IPtr<IOTAAboutBoxServices> about;
    ASSERT_TRUE(Supports(BorlandIDEServices(), about));
    EXPECT_EQ(about->AddPluginInfo(u"Title", u"Text", bitmap, false, u"1.2.3.4", u"", false), 0);
    EXPECT_EQ(about->AddPluginInfo(u"Other", u"", 0, false, u"", u"", false), 1);
    // The bitmap is deleted after both calls, yet the entries keep the description taken when they
    // were added.
    win::DeleteObject(bitmap);
    about->RemovePluginInfo(0);
    // The second removal of index 0 finds nothing: removal marks the entry Removed without
    // shifting indexes, so entry 1 keeps its number.
    about->RemovePluginInfo(0);

    ASSERT_EQ(ide.SplashEntries().size(), 1u);
    EXPECT_EQ(ide.SplashEntries()[0].Caption, u"Caption");
    EXPECT_EQ(ide.SplashEntries()[0].Bitmap, u"2x2x24");
    ASSERT_EQ(ide.AboutEntries().size(), 2u);
    EXPECT_TRUE(ide.AboutEntries()[0].Removed);
    EXPECT_EQ(ide.AboutEntries()[1].Bitmap, u"none");
    EXPECT_TRUE(Logged(u"splash screen: \"Caption\" bitmap 2x2x24 version \"1.2.3.4\" extra \"\" flag false"));
    EXPECT_TRUE(Logged(u"about box: removed #0"));
    EXPECT_TRUE(Logged(u"about box: remove #0: no such entry"));

    // Unloading a package that left its entry behind: the IDE says so.
    ide.ReleasePackageObjects();
    // Entry 1 was never removed, so the IDE reports it.
    EXPECT_TRUE(Logged(u"left registered at unload: about box entry #1"));
}

TEST_F(Services, ModulesAndEditorsReachTheBuffer)
{
    TSimIde& ide = Make();
    IPtr<IOTAModuleServices> modules;
    ASSERT_TRUE(Supports(BorlandIDEServices(), modules));
    EXPECT_FALSE(modules->CurrentModule());

    // Opened without a source editor, the module has one file editor, the form designer for
    // Form1.dfm, and index 1 returns nothing.
    ide.Open(u"Form1.pas", "", false);
    IPtr<IOTAModule> module = modules->CurrentModule();
    ASSERT_TRUE(module);
    ASSERT_EQ(module->GetModuleFileCount(), 1);
    IPtr<IOTASourceEditor> source;
    EXPECT_FALSE(Supports(module->GetModuleFileEditor(0), source));  // a form designer
    EXPECT_EQ(module->GetModuleFileEditor(0)->GetFileName(), u"Form1.dfm");
    EXPECT_FALSE(module->GetModuleFileEditor(1));

    ide.Open(u"Unit1.pas", "unit Unit1;\r\n");
    module = modules->CurrentModule();
    EXPECT_EQ(module->GetFileName(), u"Unit1.pas");
    ASSERT_TRUE(Supports(module->GetModuleFileEditor(0), source));
    EXPECT_EQ(source->GetFileName(), u"Unit1.pas");
    IPtr<IOTAEditor> editor;
    // The source editor also answers as a plain IOTAEditor.
    EXPECT_TRUE(Supports(source, editor));

    ide.CloseCurrent();
    // Once the only open module is closed, there is no current module.
    EXPECT_FALSE(modules->CurrentModule());
}

TEST_F(Services, MainWindowGivesTheMenuUnlessItIsMissing)
{
    TSimConfig config;
    TSimIde& ide = Make(config);
    IPtr<INTAServices> window;
    ASSERT_TRUE(Supports(BorlandIDEServices(), window));
    vcl::TMainMenu* menu = window->GetMainMenu();
    ASSERT_EQ(menu, ide.MainMenu());
    std::vector<String> top;
    for (int i = 0; i < menu->Items()->Count(); ++i)
        top.push_back(menu->Items()->Items(i)->Name());
    // Tools is index 2, as the commands test also reads it.
    EXPECT_EQ(top, (std::vector<String>{u"FileMenu", u"EditMenu", u"ToolsMenu"}));
    // MainMenu is read live, so turning it off makes GetMainMenu return null at once.
    ide.Config().MainMenu = false;
    EXPECT_EQ(window->GetMainMenu(), nullptr);
}

} // namespace
