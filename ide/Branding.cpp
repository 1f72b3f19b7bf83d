/*
 * Reads the plug-in module's file version and registers the title, description, logo bitmap and
 * that version with the IDE's splash screen and about box. The splash entry's bitmap is deleted
 * right after AddPluginBitmap returns. The about-box bitmap stays in GAboutBitmap with the entry's
 * index in GAboutIndex until UnregisterBranding removes the entry.
 */
#include "ide/Branding.h"

#include "ide/PluginModule.h"
#include "host/ota/ToolsAPI.h"
#include "host/win/Resources.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace kavo::ide {

using namespace host::ota;
using namespace host::win;

namespace {

constexpr const char16_t* CTitle = u"Duziza Rezevovaz";
constexpr const char16_t* CDescription = u"Formatter for Delphi source code.";
constexpr const char16_t* CLogo = u"FORMATTERLOGO";

// -1 means no about-box entry; RegisterBranding adds one only while the index is negative.
int32_t GAboutIndex = -1;
HBITMAP GAboutBitmap = 0;

// Deletes a bitmap handle when it goes out of scope, unless released.
struct TBitmapHolder {
    HBITMAP Handle;
    ~TBitmapHolder()
    {
        if (Handle)
            DeleteObject(Handle);
    }
    // Hands the handle out and zeroes Handle, so the destructor deletes nothing.
    HBITMAP Release() { return std::exchange(Handle, HBITMAP(0)); }
};

} // namespace

std::u16string GetBplVersion()
{
    char16_t moduleName[261] = {};
    // A zero length means the module name could not be read, and the version is then empty.
    const DWORD nameLen = GetModuleFileName(HInstance(), moduleName, 261);
    if (nameLen == 0)
        return {};
    const std::u16string fileName(moduleName, nameLen);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSize(fileName, &handle);
    if (size == 0)
        return {};
    std::vector<uint8_t> block(size);
    if (!GetFileVersionInfo(fileName, handle, size, block.data()))
        return {};
    void* fixed = nullptr;
    UINT fixedLen = 0;
    if (!VerQueryValue(block.data(), u"\\", &fixed, &fixedLen) || !fixed || fixedLen < sizeof(VS_FIXEDFILEINFO))
        return {};
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned(info->dwFileVersionMS >> 16),
                  unsigned(info->dwFileVersionMS & 0xFFFF), unsigned(info->dwFileVersionLS >> 16),
                  unsigned(info->dwFileVersionLS & 0xFFFF));
    // The text holds only ASCII digits and dots, so each char widens to one char16_t.
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

void RegisterBranding()
{
    const std::u16string version = GetBplVersion();

    if (IOTASplashScreenServices* splash = SplashScreenServices()) {
        // The splash screen copies the bitmap; the handle goes right after the call.
        TBitmapHolder logo{LoadBitmap(HInstance(), CLogo)};
        if (logo.Handle)
            splash->AddPluginBitmap(CTitle, logo.Handle, false, version, u"");
    }

    IPtr<IOTAAboutBoxServices> about;
    if (GAboutIndex < 0 && Supports(BorlandIDEServices(), about)) {
        // The about box keeps the bitmap for as long as the entry exists.
        TBitmapHolder logo{LoadBitmap(HInstance(), CLogo)};
        GAboutIndex = about->AddPluginInfo(CTitle, CDescription, logo.Handle, false, version, u"", false);
        // Deletes any bitmap left from an earlier registration before the new one is kept.
        if (GAboutBitmap)
            DeleteObject(GAboutBitmap);
        GAboutBitmap = logo.Release();
    }
}

void UnregisterBranding()
{
    IPtr<IOTAAboutBoxServices> about;
    if (GAboutIndex >= 0 && Supports(BorlandIDEServices(), about))
        about->RemovePluginInfo(GAboutIndex);
    // Reset even when the about-box service is gone, so a later RegisterBranding adds a fresh
    // entry.
    GAboutIndex = -1;
    if (GAboutBitmap) {
        DeleteObject(GAboutBitmap);
        GAboutBitmap = 0;
    }
}

int32_t AboutBoxEntryIndex() { return GAboutIndex; }

uintptr_t AboutBoxBitmap() { return GAboutBitmap; }

} // namespace kavo::ide
