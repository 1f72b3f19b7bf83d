#pragma once
// The plug-in's two exported entry points (see PackageEntry.cpp). In-process
// tests link the plug-in statically and call them directly; the host finds
// them in libKavoFormatter.so with dlsym.

extern "C" {
void KavoPackageInitialize();
void KavoPackageFinalize();
}

using TKavoPackageProc = void (*)();
