#pragma once
// Loads and unloads the plug-in as the IDE loads a package: the shared
// library with dlopen (its two entry points found with dlsym), or, for
// in-process tests, the entry points of a plug-in linked into the program.
//
// Unloading runs the package's finalisation, then the main-thread queue
// until it is empty (calls the package queued still run while its code is
// there), then lets the IDE release what the package left with it, and only
// then unmaps the library.

#include "host/ota/ToolsAPI.h"

#include <string>

namespace kavo::host::idesim {

class TSimIde;

using TPackageProc = void (*)();

class TPackageLoader {
public:
    explicit TPackageLoader(TSimIde& ide) : FIde(ide) {}
    ~TPackageLoader() { Unload(); }
    TPackageLoader(const TPackageLoader&) = delete;
    TPackageLoader& operator=(const TPackageLoader&) = delete;

    // Loads the shared library and runs its initialisation. False (with
    // Error set) when it cannot be loaded or lacks an entry point, or when a
    // package is loaded already.
    bool Load(const std::string& path);
    // The same for a plug-in linked into this program.
    bool LoadLinked(TPackageProc initialize, TPackageProc finalize);
    void Unload();
    bool Loaded() const { return FFinalize != nullptr; }
    const ota::String& Error() const { return FError; }

    // Whether the dynamic loader still has the library mapped.
    static bool IsMapped(const std::string& path);

private:
    // True (with Error set) while a package is loaded.
    bool Busy();
    bool Start(TPackageProc initialize, TPackageProc finalize);

    TSimIde& FIde;
    void* FHandle = nullptr;
    TPackageProc FFinalize = nullptr;
    ota::String FError;
};

} // namespace kavo::host::idesim
