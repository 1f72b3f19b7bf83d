/*
 * Loads a package and later unloads it. Load and LoadLinked both refuse while a package is loaded,
 * then share Start, which records the finalisation entry and runs initialisation. An exception
 * from initialisation is logged and swallowed. Unload clears FFinalize before it runs
 * finalisation, drains the application queue for a bounded number of rounds, has the IDE release
 * what the package registered, and closes the library handle only at the very end.
 */
#include "host/idesim/PackageLoader.h"

#include "platform/Files.h"
#include "host/idesim/SimIde.h"
#include "platform/Text.h"
#include "host/vcl/Forms.h"

#include <dlfcn.h>

namespace kavo::host::idesim {

namespace {

// Rounds of the queue run at unload before the rest is dropped: a package
// that queues itself again forever must not hang the host.
constexpr int kDrainRounds = 1000;

} // namespace

bool TPackageLoader::Busy()
{
    // Clears any earlier error when no package is loaded, so Error always describes the latest
    // call.
    FError = Loaded() ? u"a package is loaded already" : u"";
    return Loaded();
}

bool TPackageLoader::Load(const std::string& path)
{
    if (Busy())
        return false;
    // RTLD_NOW resolves every symbol at load time, so a library with unresolved references fails
    // here instead of on a later call. RTLD_LOCAL keeps its symbols out of the global namespace.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        FError = platform::FromNativePath(why ? why : "cannot load");
        return false;
    }
    auto initialize = reinterpret_cast<TPackageProc>(::dlsym(handle, "KavoPackageInitialize"));
    auto finalize = reinterpret_cast<TPackageProc>(::dlsym(handle, "KavoPackageFinalize"));
    // Both entry points are required. The handle is closed before returning, so a library without
    // them does not stay mapped.
    if (!initialize || !finalize) {
        ::dlclose(handle);
        FError = u"the library lacks KavoPackageInitialize or KavoPackageFinalize";
        return false;
    }
    // FHandle is set only for a dlopen'ed library. LoadLinked leaves it null, so Unload skips
    // dlclose for linked plug-ins.
    FHandle = handle;
    FIde.AddLog(u"package loaded: " + platform::FromNativePath(path));
    return Start(initialize, finalize);
}

bool TPackageLoader::LoadLinked(TPackageProc initialize, TPackageProc finalize)
{
    if (Busy())
        return false;
    FIde.AddLog(u"package loaded: linked in");
    return Start(initialize, finalize);
}

bool TPackageLoader::Start(TPackageProc initialize, TPackageProc finalize)
{
    FFinalize = finalize;
    try {
        initialize();
    } catch (...) {
        vcl::Application().HandleException(nullptr);
        FIde.AddLog(u"package initialisation raised " + vcl::Application().Errors().back().Message);
    }
    // Returns true even when initialisation raised. FFinalize is already set, so the package
    // counts as loaded and Unload will still run its finalisation.
    return true;
}

void TPackageLoader::Unload()
{
    if (!Loaded())
        return;
    TPackageProc finalize = FFinalize;
    // Cleared before the call, so Loaded is false from here on. A second Unload, such as the
    // destructor's, then returns at once even if finalisation raised.
    FFinalize = nullptr;
    try {
        finalize();
    } catch (...) {
        vcl::Application().HandleException(nullptr);
        FIde.AddLog(u"package finalisation raised " + vcl::Application().Errors().back().Message);
    }
    int rounds = 0;
    // With rounds starting at 0, the post-increment lets exactly kDrainRounds rounds run. Each
    // round may queue further calls.
    while (vcl::Application().QueuedCount() > 0 && rounds++ < kDrainRounds)
        vcl::Application().ProcessQueue();
    if (const size_t left = vcl::Application().QueuedCount()) {
        FIde.AddLog(u"unload: " + platform::IntToStr(int64_t(left)) + u" queued call(s) dropped");
        // The application is reset only when calls are still queued after the drain.
        vcl::Application().Reset();
    }
    FIde.ReleasePackageObjects();
    FIde.AddLog(u"package unloaded");
    if (FHandle) {
        ::dlclose(FHandle);
        FHandle = nullptr;
    }
}

bool TPackageLoader::IsMapped(const std::string& path)
{
    // RTLD_NOLOAD maps nothing new. It returns a handle only for a library that is already mapped,
    // and that handle adds a reference, which the dlclose below drops again.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    ::dlclose(handle);
    return true;
}

} // namespace kavo::host::idesim
