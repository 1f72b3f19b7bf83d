/*
 * Tests how the plug-in adds its title, logo and version to the IDE splash screen and about box
 * through a simulated IDE, and how it takes them back out. Before each test the fixture resets the
 * simulated VCL, registry and resources and registers the plug-in module. After each test it
 * unregisters the branding, destroys the IDE and removes the module, in that order. GetBplVersion
 * reads the module's four-part file version. RegisterBranding and UnregisterBranding add and
 * remove the entries and keep the about box's index and bitmap, and live bitmap counts show what
 * has been freed.
 */
#include "ide/Branding.h"
#include "ide/PluginModule.h"
#include "host/idesim/SimIde.h"
#include "host/vcl/Forms.h"
#include "host/win/Registry.h"
#include "host/win/Resources.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kavo;
using namespace kavo::ide;
using namespace kavo::platform;
using namespace kavo::host;
using idesim::TSimConfig;
using idesim::TSimIde;

namespace {

class BrandingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vcl::ResetVcl();
        win::ResetRegistry();
        win::ResetResources();
        RegisterPluginModule();
    }
    void TearDown() override
    {
        // Branding is unregistered first so that it runs while the simulated IDE held in FIde
        // still exists.
        UnregisterBranding();
        FIde.reset();
        UnregisterPluginModule();
        win::ResetResources();
    }
    // Each call replaces any earlier IDE. The default config has both the splash and about
    // services, which some tests switch off.
    TSimIde& Make(TSimConfig config = {})
    {
        FIde = std::make_unique<TSimIde>(std::move(config));
        return *FIde;
    }

    std::unique_ptr<TSimIde> FIde;
};

TEST_F(BrandingTest, VersionIsTheModulesFileVersionInFourParts)
{
    struct Case {
        uint16_t Major, Minor, Release, Build;
        const char16_t* Expected;
    };
    const Case cases[] = {
        {1, 3, 27, 146, u"1.3.27.146"},
        // The upper and lower halves of each 32-bit part stay apart.
        {65535, 0, 1, 65534, u"65535.0.1.65534"},
        {0, 65535, 65535, 0, u"0.65535.65535.0"},
    };
    for (const Case& c : cases) {
        win::SetVersionInfo(HInstance(), c.Major, c.Minor, c.Release, c.Build);
        EXPECT_EQ(GetBplVersion(), c.Expected);
    }
}

TEST_F(BrandingTest, VersionIsEmptyWithoutTheModule)
{
    // With the module gone there is no file version to read, so the result is an empty string
    // rather than a failure.
    UnregisterPluginModule();
    EXPECT_EQ(GetBplVersion(), u"");
}

TEST_F(BrandingTest, SplashAndAboutEntriesCarryTitleLogoAndVersion)
{
    TSimIde& ide = Make();
    // The caption, bitmap and version checked below are what the registered module supplies.
    RegisterBranding();

    ASSERT_EQ(ide.SplashEntries().size(), 1u);
    const idesim::TSplashEntry& splash = ide.SplashEntries()[0];
    EXPECT_EQ(splash.Caption, u"Duziza Rezevovaz");
    EXPECT_EQ(splash.Bitmap, u"24x24x24");
    EXPECT_FALSE(splash.Flag);
    EXPECT_EQ(splash.Version, u"1.3.27.146");
    EXPECT_EQ(splash.Extra, u"");

    ASSERT_EQ(ide.AboutEntries().size(), 1u);
    const idesim::TAboutEntry& about = ide.AboutEntries()[0];
    EXPECT_EQ(about.Title, u"Duziza Rezevovaz");
    EXPECT_EQ(about.Description, u"Formatter for Delphi source code.");
    EXPECT_EQ(about.Bitmap, u"24x24x24");
    EXPECT_FALSE(about.Flag);
    EXPECT_EQ(about.Version, u"1.3.27.146");
    EXPECT_EQ(about.Extra, u"");
    EXPECT_FALSE(about.Flag2);
    // The index the IDE returned for the entry is kept, so unregistering can remove that same
    // entry later.
    EXPECT_EQ(AboutBoxEntryIndex(), about.Index);

    // The splash bitmap went right after the call; the about box keeps its own.
    EXPECT_EQ(win::LiveBitmapCount(), 1u);
    EXPECT_EQ(AboutBoxBitmap(), about.Image);
}

TEST_F(BrandingTest, AboutEntryIsRemovedExactlyOnce)
{
    TSimIde& ide = Make();
    RegisterBranding();
    // A second registration while the entry exists adds nothing.
    RegisterBranding();
    ASSERT_EQ(ide.AboutEntries().size(), 1u);
    EXPECT_EQ(win::LiveBitmapCount(), 1u);

    UnregisterBranding();
    // Removal marks the IDE's entry, resets the kept index to -1 and the bitmap to 0, and frees
    // the one live bitmap.
    EXPECT_TRUE(ide.AboutEntries()[0].Removed);
    EXPECT_EQ(AboutBoxEntryIndex(), -1);
    EXPECT_EQ(AboutBoxBitmap(), 0u);
    EXPECT_EQ(win::LiveBitmapCount(), 0u);

    const size_t logged = ide.Log().size();
    // With the index already -1, the second call does not reach the IDE at all, so its log does
    // not grow.
    UnregisterBranding();
    EXPECT_EQ(ide.Log().size(), logged);
}

TEST_F(BrandingTest, MissingServicesSkipTheirEntriesSilently)
{
    TSimConfig config;
    config.SplashScreenServices = false;
    config.AboutBoxServices = false;
    TSimIde& ide = Make(config);
    RegisterBranding();
    EXPECT_TRUE(ide.SplashEntries().empty());
    EXPECT_TRUE(ide.AboutEntries().empty());
    // With no about entry, no index is kept and no bitmap stays alive, since nothing would hold
    // it.
    EXPECT_EQ(AboutBoxEntryIndex(), -1);
    EXPECT_EQ(win::LiveBitmapCount(), 0u);
    UnregisterBranding();
    EXPECT_EQ(win::LiveBitmapCount(), 0u);
}

TEST_F(BrandingTest, WithoutLogoAndVersionTheAboutEntryStillComes)
{
    UnregisterPluginModule();
    TSimIde& ide = Make();
    RegisterBranding();
    // Without the module there is no logo and no version, so the splash entry is skipped while the
    // about entry still comes with "none" as its bitmap.
    EXPECT_TRUE(ide.SplashEntries().empty());
    ASSERT_EQ(ide.AboutEntries().size(), 1u);
    EXPECT_EQ(ide.AboutEntries()[0].Bitmap, u"none");
    EXPECT_EQ(ide.AboutEntries()[0].Version, u"");
    UnregisterBranding();
    EXPECT_TRUE(ide.AboutEntries()[0].Removed);
}

TEST_F(BrandingTest, AboutServicesGoneAtShutDownStillReleaseTheBitmap)
{
    TSimIde& ide = Make();
    RegisterBranding();
    // The services vanish after registration, so the entry cannot be removed, yet the kept index
    // is cleared and the bitmap is freed.
    ide.Config().AboutBoxServices = false;
    UnregisterBranding();
    EXPECT_FALSE(ide.AboutEntries()[0].Removed);
    EXPECT_EQ(AboutBoxEntryIndex(), -1);
    EXPECT_EQ(win::LiveBitmapCount(), 0u);
}

} // namespace
