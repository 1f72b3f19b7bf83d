#pragma once
// Reads a module's file version the way the plug-in's branding does: the
// size and data of the version information of the file, then its root value.

#include "platform/Text.h"
#include "host/win/Resources.h"

#include <vector>

namespace kavo::host::win::testing {

// "a.b.c.d", or empty when the file has no version information.
inline String VersionText(const String& fileName)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(fileName, &handle);
    if (size == 0)
        return {};
    std::vector<uint8_t> data(size);
    void* value = nullptr;
    UINT len = 0;
    if (!GetFileVersionInfo(fileName, handle, size, data.data()) || !VerQueryValue(data.data(), u"\\", &value, &len) ||
        len < sizeof(VS_FIXEDFILEINFO))
        return {};
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
    return platform::IntToStr(info->dwFileVersionMS >> 16) + u"." + platform::IntToStr(info->dwFileVersionMS & 0xFFFF) + u"." +
           platform::IntToStr(info->dwFileVersionLS >> 16) + u"." + platform::IntToStr(info->dwFileVersionLS & 0xFFFF);
}

// The same for a registered module, through its file name.
inline String VersionText(HMODULE module)
{
    char16_t file[261];
    return GetModuleFileName(module, file, 261) ? VersionText(String(file)) : String();
}

} // namespace kavo::host::win::testing
