// The two entry points of the plug-in's shared library. The host calls
// KavoPackageInitialize after loading the library and KavoPackageFinalize
// before unloading it; they stand for the initialisation and finalisation
// of the package's units. The IDE's services are reached through the shared
// run-time library (BorlandIDEServices), so the entry points take nothing.

#include "ide/PackageEntry.h"
#include "ide/PluginModule.h"
#include "ide/Register.h"

#define KAVO_EXPORT extern "C" __attribute__((visibility("default")))

KAVO_EXPORT void KavoPackageInitialize()
{
    kavo::ide::RegisterPluginModule();
    kavo::ide::RegisterStartUp();
}

KAVO_EXPORT void KavoPackageFinalize()
{
    kavo::ide::RegisterShutDown();
    kavo::ide::UnregisterPluginModule();
}
