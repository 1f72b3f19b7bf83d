/*
 * Loads the plug-in's package entry points into the simulated IDE twice in a row. Each load must
 * register exactly one wizard and bring the module's resources, and each unload must remove them
 * and bring the live-object count back to its baseline.
 */
#include "SimTestSupport.h"

#include "ide/PackageEntry.h"
#include "ide/PluginModule.h"
#include "platform/Text.h"
#include "host/idesim/PackageLoader.h"
#include "../win/VersionText.h"

using namespace kavo::platform;
using namespace kavo::host;
using namespace kavo::host::idesim;
using namespace kavo::host::idesim::testing;

namespace {

using PluginStub = SimFixture;

TEST_F(PluginStub, LoadsRegistersItsWizardAndLeavesNothingBehind)
{
    TSimIde& ide = Make();
    TPackageLoader loader(ide);
    const int64_t baseline = TInterfacedObject::LiveCount();
    // Two rounds show that the package can be loaded again after an unload.
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(loader.LoadLinked(KavoPackageInitialize, KavoPackageFinalize));
        // A second load while one is active is refused.
        EXPECT_FALSE(loader.LoadLinked(KavoPackageInitialize, KavoPackageFinalize));
        ASSERT_EQ(ide.Wizards().size(), 1u);
        IPtr<IOTAWizard> wizard = ide.Wizards()[0];
        EXPECT_EQ(wizard->GetIDString(), u"Dorrel.ZediviZuruRivaviriv");
        EXPECT_EQ(wizard->GetName(), u"Zedivi Zuru Rivaviriv");
        EXPECT_EQ(wizard->GetState(), TWizardState{wsEnabled});
        EXPECT_FALSE(ide.ExecuteWizard());
        // The local reference is dropped before unloading, so the baseline count can be reached.
        wizard.reset();

        // The module comes with its resources.
        win::HMODULE module = kavo::ide::HInstance();
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(win::testing::VersionText(module), u"1.3.27.146");
        EXPECT_NE(win::FindResource(module, u"de.page.general", win::RT_RCDATA), nullptr);
        const win::HBITMAP logo = win::LoadBitmap(module, u"FormatterLogo");
        win::TBitmapInfo info;
        ASSERT_TRUE(win::GetBitmapInfo(logo, info));
        EXPECT_EQ(info.Width, 24);
        EXPECT_EQ(info.Height, 24);
        EXPECT_EQ(info.BitsPerPixel, 24);
        win::DeleteObject(logo);

        loader.Unload();
        EXPECT_FALSE(loader.Loaded());
        EXPECT_TRUE(ide.Wizards().empty());
        EXPECT_EQ(kavo::ide::HInstance(), nullptr);
        // After the unload the old module handle finds no resources.
        EXPECT_EQ(win::FindResource(module, u"DE.PAGE.GENERAL", win::RT_RCDATA), nullptr);
        EXPECT_EQ(TInterfacedObject::LiveCount(), baseline);
    }
    EXPECT_TRUE(Logged(u"package wizards released: 1"));
}

} // namespace
