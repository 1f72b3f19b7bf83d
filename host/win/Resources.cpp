/*
 * Emulates module resources, version information and bitmap handles in memory. A module is
 * registered with a file name and its handle is the address of its TModule; functions taking a
 * module handle check it with Live and return empty results for unregistered ones. Resources are
 * byte blocks keyed by type and case-insensitive name. Bitmaps and version blocks are built in the
 * binary layouts that LoadBitmap and VerQueryValue parse back. All state, including the bitmap
 * handle table, lives in one process-wide State that ResetResources empties.
 */
#include "host/win/Resources.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include <dlfcn.h>
#include <unistd.h>

namespace kavo::host::win {

// FindResource hands out a pointer to this as HRSRC, and LoadResource returns the same pointer as
// HGLOBAL.
struct TResource {
    int Type = 0;
    String Name;
    platform::Bytes Data;
};

// The address of this object is the HMODULE; an empty VersionBlock means the module has no version
// information.
struct TModule {
    String FileName;
    std::vector<std::unique_ptr<TResource>> Resources;
    platform::Bytes VersionBlock;
};

namespace {

struct State {
    std::vector<std::unique_ptr<TModule>> Modules;
    std::map<HBITMAP, TBitmapInfo> Bitmaps;
    // Next bitmap handle to give out; LoadBitmap advances it by 4 per load.
    HBITMAP NextBitmap = 0x1000;
};

State& S()
{
    // Function-local static shared by every function here, built on first use.
    static State state;
    return state;
}

TModule* Live(HMODULE module)
{
    for (auto& m : S().Modules)
        if (m.get() == module)
            return m.get();
    return nullptr;
}

void PutU16(platform::Bytes& out, uint16_t v)
{
    // Little-endian, low byte first, as are PutU32 and GetU32.
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutU32(platform::Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The version block as Windows lays it out: length, value length, type, the
// key "VS_VERSION_INFO" (UTF-16, terminated), padding to 32 bits, then the
// fixed file information.
constexpr char16_t kVersionKey[] = u"VS_VERSION_INFO";
constexpr size_t kVersionValueOffset = 40;  // 6 + 32 bytes of key, 2 of padding

// Bitmap resources are a 40-byte information header followed by the rows,
// each padded to 32 bits; a negative height marks rows top to bottom.
constexpr size_t kBitmapHeader = 40;

// Three bytes per pixel rounded up to a multiple of four: width 5 gives 15, rounded to 16; width 4
// gives exactly 12.
size_t RowBytes(int32_t width) { return (size_t(width) * 3 + 3) & ~size_t(3); }

} // namespace

HMODULE RegisterModule(const String& fileName)
{
    // Each call makes a new module, even for a file name already registered; unique_ptr ownership
    // keeps the handle address stable.
    auto module = std::make_unique<TModule>();
    module->FileName = fileName;
    S().Modules.push_back(std::move(module));
    return S().Modules.back().get();
}

void UnregisterModule(HMODULE module)
{
    auto& modules = S().Modules;
    // Frees the module and its resources, so resource handles and locked data pointers from it
    // dangle; an unknown handle changes nothing.
    modules.erase(std::remove_if(modules.begin(), modules.end(), [&](const auto& m) { return m.get() == module; }),
                  modules.end());
}

String ModuleFileNameFromAddress(const void* address)
{
    Dl_info info{};
    // The dladdr name is used only when it contains a slash, that is, when it is a path.
    if (::dladdr(address, &info) && info.dli_fname && std::strchr(info.dli_fname, '/'))
        return platform::ExpandFileName(platform::FromNativePath(info.dli_fname));
    // The main program is reported by the name it was started with.
    char buffer[4096];
    // readlink does not terminate the buffer, so its length comes from the return value; failure
    // yields an empty string.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    return n > 0 ? platform::FromNativePath(std::string_view(buffer, size_t(n))) : String();
}

void AddResource(HMODULE module, int type, const String& name, platform::Bytes data)
{
    TModule* m = Live(module);
    if (!m)
        return;
    // The same type and name, compared without case, replaces the data in place, keeping the
    // TResource and its handle.
    for (auto& r : m->Resources)
        if (r->Type == type && platform::SameText(r->Name, name)) {
            r->Data = std::move(data);
            return;
        }
    m->Resources.push_back(std::make_unique<TResource>(TResource{type, name, std::move(data)}));
}

void AddRcDataText(HMODULE module, const String& name, const String& text)
{
    AddResource(module, RT_RCDATA, name, platform::EncodeUtf16(text, platform::ByteOrder::LittleEndian));
}

void AddBitmapResource(HMODULE module, const String& name, int32_t width, int32_t height,
                       std::vector<uint8_t> bgrPixels)
{
    // Silently ignored when either dimension is not positive or the pixel count does not match: a
    // 2x2 image needs exactly 12 bytes.
    if (width <= 0 || height <= 0 || bgrPixels.size() != size_t(width) * size_t(height) * 3)
        return;
    const size_t row = RowBytes(width);
    platform::Bytes data;
    PutU32(data, kBitmapHeader);
    PutU32(data, uint32_t(width));
    // A negative height marks top-down rows, so rows are stored in the given order.
    PutU32(data, uint32_t(-height));
    PutU16(data, 1);   // planes
    PutU16(data, 24);  // bits per pixel
    PutU32(data, 0);   // uncompressed
    // Image size counts padded rows: width 5 and height 2 give 16 * 2 = 32.
    PutU32(data, uint32_t(row * size_t(height)));
    while (data.size() < kBitmapHeader)
        data.push_back(0);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* src = bgrPixels.data() + size_t(y) * size_t(width) * 3;
        data.insert(data.end(), src, src + size_t(width) * 3);
        // Growing to the end of row y pads that row with zeros: width 5 gets 15 pixel bytes plus
        // one zero.
        data.resize(kBitmapHeader + row * size_t(y + 1), 0);
    }
    AddResource(module, RT_BITMAP, name, std::move(data));
}

void SetVersionInfo(HMODULE module, uint16_t major, uint16_t minor, uint16_t release, uint16_t build)
{
    TModule* m = Live(module);
    if (!m)
        return;
    VS_FIXEDFILEINFO fixed;
    fixed.dwFileVersionMS = fixed.dwProductVersionMS = DWORD(major) << 16 | minor;
    fixed.dwFileVersionLS = fixed.dwProductVersionLS = DWORD(release) << 16 | build;
    platform::Bytes block;
    PutU16(block, 0);  // length, set below
    PutU16(block, uint16_t(sizeof fixed));
    PutU16(block, 0);
    // The key is written with its terminator: 16 units, 32 bytes, ending at offset 38, so two zero
    // bytes follow as padding.
    for (char16_t c : std::u16string_view(kVersionKey, std::size(kVersionKey)))
        PutU16(block, c);
    while (block.size() < kVersionValueOffset)
        block.push_back(0);
    const auto* raw = reinterpret_cast<const uint8_t*>(&fixed);
    block.insert(block.end(), raw, raw + sizeof fixed);
    // The total length is patched in last because it covers the whole block.
    block[0] = uint8_t(block.size());
    block[1] = uint8_t(block.size() >> 8);
    m->VersionBlock = std::move(block);
}

HRSRC FindResource(HMODULE module, const String& name, int type)
{
    TModule* m = Live(module);
    if (!m)
        return nullptr;
    for (auto& r : m->Resources)
        if (r->Type == type && platform::SameText(r->Name, name))
            return r.get();
    return nullptr;
}

// Returns 0 for an unregistered module or a null resource.
DWORD SizeofResource(HMODULE module, HRSRC resource)
{
    return (Live(module) && resource) ? DWORD(resource->Data.size()) : 0;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    // No separate loading step: the handle is the resource itself.
    return (Live(module) && resource) ? resource : nullptr;
}

const void* LockResource(HGLOBAL data)
{
    return data ? static_cast<const TResource*>(data)->Data.data() : nullptr;
}

DWORD GetModuleFileName(HMODULE module, char16_t* buffer, DWORD size)
{
    TModule* m = Live(module);
    if (!m || !buffer || size == 0)
        return 0;
    // Copies at most size - 1 units and always terminates. A name that does not fit returns size,
    // otherwise the copied length: a 10-unit name with size 8 copies 7 units and returns 8.
    const DWORD n = DWORD(std::min<size_t>(m->FileName.size(), size - 1));
    std::copy_n(m->FileName.data(), n, buffer);
    buffer[n] = 0;
    return m->FileName.size() >= size ? size : n;
}

namespace {

const TModule* VersionModule(const String& fileName)
{
    // Exact, case-sensitive file name comparison, and only modules with version information count;
    // the first registered match wins.
    for (auto& m : S().Modules)
        if (m->FileName == fileName && !m->VersionBlock.empty())
            return m.get();
    return nullptr;
}

} // namespace

DWORD GetFileVersionInfoSize(const String& fileName, DWORD* handle)
{
    if (handle)
        *handle = 0;
    const TModule* m = VersionModule(fileName);
    return m ? DWORD(m->VersionBlock.size()) : 0;
}

bool GetFileVersionInfo(const String& fileName, DWORD /*handle*/, DWORD len, void* data)
{
    const TModule* m = VersionModule(fileName);
    // The buffer length must hold the whole block; the handle argument is ignored.
    if (!m || !data || len < m->VersionBlock.size())
        return false;
    std::memcpy(data, m->VersionBlock.data(), m->VersionBlock.size());
    return true;
}

bool VerQueryValue(const void* block, const String& subBlock, void** buffer, UINT* len)
{
    // Only the root sub-block "\" is supported. The key, the value length, the total length and
    // the signature at offset 40 are checked before a pointer into the caller's block is returned.
    if (!block || subBlock != u"\\")
        return false;
    const auto* p = static_cast<const uint8_t*>(block);
    const size_t total = size_t(p[0]) | size_t(p[1]) << 8;
    const size_t valueLen = size_t(p[2]) | size_t(p[3]) << 8;
    // The comparison includes the terminating zero unit.
    for (size_t i = 0; i < std::size(kVersionKey); ++i)
        if ((char16_t(p[6 + 2 * i]) | char16_t(p[7 + 2 * i]) << 8) != kVersionKey[i])
            return false;
    if (valueLen != sizeof(VS_FIXEDFILEINFO) || total < kVersionValueOffset + valueLen ||
        GetU32(p + kVersionValueOffset) != VS_FFI_SIGNATURE)
        return false;
    if (buffer)
        *buffer = const_cast<uint8_t*>(p + kVersionValueOffset);
    if (len)
        *len = UINT(valueLen);
    return true;
}

HBITMAP LoadBitmap(HINSTANCE module, const String& name)
{
    HRSRC res = FindResource(module, name, RT_BITMAP);
    if (!res || res->Data.size() < kBitmapHeader)
        return 0;
    const uint8_t* p = res->Data.data();
    // Header fields are read at fixed offsets: width at 4, height at 8, bits per pixel at 14. Only
    // 24-bit data long enough for every padded row is accepted.
    const int32_t width = int32_t(GetU32(p + 4));
    const int32_t rawHeight = int32_t(GetU32(p + 8));
    const int32_t height = rawHeight < 0 ? -rawHeight : rawHeight;
    const int bpp = p[14] | p[15] << 8;
    if (bpp != 24 || width <= 0 || height <= 0 || res->Data.size() < kBitmapHeader + RowBytes(width) * size_t(height))
        return 0;
    TBitmapInfo info{width, height, 24, {}};
    for (int32_t y = 0; y < height; ++y) {
        // Bottom-up rows are turned so that Pixels always runs top to bottom.
        const int32_t srcRow = rawHeight < 0 ? y : height - 1 - y;
        const uint8_t* src = p + kBitmapHeader + RowBytes(width) * size_t(srcRow);
        info.Pixels.insert(info.Pixels.end(), src, src + size_t(width) * 3);
    }
    // Each load gets a new handle and its own copy of the pixels: two loads of one resource give
    // two handles, such as 0x1000 and 0x1004, and each needs its own DeleteObject.
    const HBITMAP handle = S().NextBitmap;
    S().NextBitmap += 4;
    S().Bitmaps.emplace(handle, std::move(info));
    return handle;
}

bool DeleteObject(HBITMAP bitmap)
{
    // False for an unknown or already deleted handle.
    return S().Bitmaps.erase(bitmap) > 0;
}

bool GetBitmapInfo(HBITMAP bitmap, TBitmapInfo& info)
{
    auto it = S().Bitmaps.find(bitmap);
    if (it == S().Bitmaps.end())
        return false;
    // Copies the pixels, so later deletion of the bitmap does not affect the copy.
    info = it->second;
    return true;
}

size_t LiveBitmapCount() { return S().Bitmaps.size(); }

void ResetResources()
{
    // NextBitmap is not reset, so handles given out after a reset differ from earlier ones.
    S().Modules.clear();
    S().Bitmaps.clear();
}

} // namespace kavo::host::win
