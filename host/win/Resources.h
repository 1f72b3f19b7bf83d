#pragma once
// Modules and their resources. A module (the plug-in, a test) registers
// itself with its file name and fills its own resource table: RCDATA texts,
// bitmaps and a version block. Code then reads them through the Windows
// calls it would use on the real platform: FindResource / SizeofResource /
// LoadResource / LockResource, LoadBitmap / DeleteObject, GetModuleFileName,
// GetFileVersionInfoSize / GetFileVersionInfo / VerQueryValue.
//
// Resource names are compared without ASCII case. A module's resources live
// until the module is unregistered; bitmap handles live until DeleteObject.

#include "platform/Encoding.h"
#include "host/win/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kavo::host::win {

// Resource types.
constexpr int RT_BITMAP = 2;
constexpr int RT_RCDATA = 10;
constexpr int RT_VERSION = 16;

struct TResource;
using HRSRC = const TResource*;
using HGLOBAL = const void*;

// ---- modules ------------------------------------------------------------

// Registers a module with an empty resource table.
HMODULE RegisterModule(const String& fileName);
// Forgets the module and its resources. Bitmaps loaded from it stay valid.
void UnregisterModule(HMODULE module);
// The file of the loaded image (shared library or executable) that holds
// the given address, as the dynamic loader reports it; empty when unknown.
String ModuleFileNameFromAddress(const void* address);

// ---- filling a module's table ---------------------------------------------

// Adds (or replaces) a resource; the name is kept as written.
void AddResource(HMODULE module, int type, const String& name, platform::Bytes data);
// An RCDATA resource holding the text as UTF-16 little-endian without a terminator.
void AddRcDataText(HMODULE module, const String& name, const String& text);
// A bitmap resource: width x height pixels, 24 bits each, rows top to bottom,
// each pixel blue, green, red (3 * width * height bytes).
void AddBitmapResource(HMODULE module, const String& name, int32_t width, int32_t height,
                       std::vector<uint8_t> bgrPixels);
// The module's version block with its file and product version a.b.c.d.
void SetVersionInfo(HMODULE module, uint16_t major, uint16_t minor, uint16_t release, uint16_t build);

// ---- reading, as on Windows ---------------------------------------------

// nullptr when the module is unknown or has no such resource.
HRSRC FindResource(HMODULE module, const String& name, int type);
DWORD SizeofResource(HMODULE module, HRSRC resource);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
const void* LockResource(HGLOBAL data);

// Copies the module's file name into buffer (size units, always terminated);
// returns the number of units copied without the terminator. When the buffer
// is too small the name is cut and size is returned. 0 for an unknown module.
DWORD GetModuleFileName(HMODULE module, char16_t* buffer, DWORD size);

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;

struct VS_FIXEDFILEINFO {
    DWORD dwSignature = VS_FFI_SIGNATURE;
    DWORD dwStrucVersion = 0x00010000;
    DWORD dwFileVersionMS = 0;
    DWORD dwFileVersionLS = 0;
    DWORD dwProductVersionMS = 0;
    DWORD dwProductVersionLS = 0;
    DWORD dwFileFlagsMask = 0x3F;
    DWORD dwFileFlags = 0;
    DWORD dwFileOS = 0x40004;
    DWORD dwFileType = 2;
    DWORD dwFileSubtype = 0;
    DWORD dwFileDateMS = 0;
    DWORD dwFileDateLS = 0;
};

// The version information of the module registered under that file name
// (the first one with a version block): its size in bytes, 0 when there is none.
DWORD GetFileVersionInfoSize(const String& fileName, DWORD* handle);
// Copies the version information into data (at most len bytes); false when
// there is none or len is too small.
bool GetFileVersionInfo(const String& fileName, DWORD handle, DWORD len, void* data);
// subBlock "\" gives the fixed file information inside the block.
bool VerQueryValue(const void* block, const String& subBlock, void** buffer, UINT* len);

// ---- bitmaps --------------------------------------------------------------

// A new bitmap handle from the module's bitmap resource; 0 when missing.
HBITMAP LoadBitmap(HINSTANCE module, const String& name);
// Frees a bitmap handle; false for 0 or a handle that is not alive.
bool DeleteObject(HBITMAP bitmap);

struct TBitmapInfo {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitsPerPixel = 0;
    std::vector<uint8_t> Pixels;  // as given to AddBitmapResource
};
// The bitmap behind a live handle; false for a dead handle.
bool GetBitmapInfo(HBITMAP bitmap, TBitmapInfo& info);
// Number of bitmap handles not yet deleted.
size_t LiveBitmapCount();

// Forgets every module and every bitmap handle.
void ResetResources();

} // namespace kavo::host::win
