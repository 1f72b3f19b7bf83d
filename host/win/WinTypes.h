#pragma once
// The few Windows types and constants that the plug-in's platform calls use.
// Handles are opaque values; 0 means "none" as on Windows.

#include <cstdint>
#include <string>

namespace kavo::host::win {

using String = std::u16string;
using DWORD = uint32_t;
using UINT = uint32_t;
using BOOL = int32_t;
using HWND = uintptr_t;

// A loaded module (the plug-in, or the host). Not owned by the holder.
struct TModule;
using HMODULE = TModule*;
using HINSTANCE = HMODULE;

// A GDI bitmap; freed with DeleteObject.
using HBITMAP = uintptr_t;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;

} // namespace kavo::host::win
