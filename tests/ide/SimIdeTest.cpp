// The store, the language and the dialogs against the simulated IDE rather
// than a stand-in: its registry branch, its language and its theming.
#include "ide/Dialogs.h"
#include "ide/Loc.h"
#include "ide/SettingsStore.h"
#include "ide/UILanguage.h"

#include "host/idesim/SimIde.h"
#include "host/win/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kavo::ide;
using namespace kavo::platform;
using namespace kavo::host;
using kavo::formatter::TFormatterSettings;

namespace {

class WithTheSimulatedIde : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from the simulated defaults: no VCL state, an empty registry, no
        // decided UI language and a fresh settings store.
        vcl::ResetVcl();
        win::ResetRegistry();
        ResetUILanguage();
        TFormatterIDESettingsStore::ResetState();
    }
    void TearDown() override
    {
        vcl::ResetVcl();
        win::ResetRegistry();
        ResetUILanguage();
        // The test switches the texts to German, so English is set again for the tests that run
        // after it.
        SetLanguage(CLanguageEnglish);
        TFormatterIDESettingsStore::ResetState();
    }
    // Counts the log lines for message forms the simulated IDE themed; the count covers the whole
    // test, so it only grows.
    static long Themed(const idesim::TSimIde& ide)
    {
        return std::count_if(ide.Log().begin(), ide.Log().end(),
                             [](const std::u16string& line) { return line.starts_with(u"theme applied: TMessageForm"); });
    }
};

TEST_F(WithTheSimulatedIde, StoreLanguageAndDialogs)
{
    idesim::TSimConfig config;
    config.UILanguage = u"de-DE";
    // The store writes below this branch, which is why the check after saving looks for the
    // Kavo\DelphiFormatter key under it.
    config.BaseRegistryKey = u"Software\\Sim\\IDE\\2.0";
    idesim::TSimIde ide(config);

    ApplyIdeUILanguage();
    EXPECT_EQ(GetLanguage(), CLanguageGerman);

    TFormatterIDESettingsStore::Save(TFormatterSettings::Default());
    EXPECT_TRUE(TFormatterIDESettingsStore::HasPersisted());
    EXPECT_NE(win::CurrentUserHive().FindKey(u"Software\\Sim\\IDE\\2.0\\Kavo\\DelphiFormatter"), nullptr);

    ThemedInfo(u"theming off");
    EXPECT_EQ(Themed(ide), 0);
    ide.Config().ThemingEnabled = true;
    ThemedInfo(u"theming on");
    EXPECT_EQ(Themed(ide), 1);
    ide.Config().ThemingServices = false;
    ThemedInfo(u"no theming services");
    // Still 1: with theming services off, the third dialog adds no themed form.
    EXPECT_EQ(Themed(ide), 1);
}

} // namespace
