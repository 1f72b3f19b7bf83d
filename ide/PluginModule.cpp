/*
 * Keeps the plug-in's module handle and its resources. RegisterPluginModule registers the image
 * that holds this code with the host's resource layer, then adds a version block, the 24 x 24 logo
 * bitmap and every German RCDATA text. UnregisterPluginModule removes the module again. GModule is
 * the only shared state, and both calls check it first, so calling either one twice does nothing.
 */
#include "ide/PluginModule.h"

#include <vector>

namespace kavo::ide {

using namespace host::win;

namespace {

HINSTANCE GModule = nullptr;

// The 24 x 24 logo: a white "K" on a blue square with a lighter frame.
std::vector<uint8_t> LogoPixels()
{
    constexpr int size = 24;
    std::vector<uint8_t> bgr;
    bgr.reserve(size * size * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool frame = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            // d is the row's distance from the middle: 12 - y above it and y - 11 below it. For
            // example, y = 4 gives d = 8, so the arm covers x 15 to 17, and y = 12 gives d = 1, so
            // the arm covers x 8 to 10 and meets the stem.
            const int d = y < size / 2 ? (size / 2 - y) : (y - size / 2 + 1);
            const bool stem = x >= 6 && x <= 8 && y >= 4 && y <= 19;
            const bool arm = y >= 4 && y <= 19 && x >= 8 + d - 1 && x <= 8 + d + 1;
            const uint8_t b = frame ? 0xE0 : (stem || arm) ? 0xFF : 0x90;
            const uint8_t g = frame ? 0xB0 : (stem || arm) ? 0xFF : 0x40;
            const uint8_t r = frame ? 0x60 : (stem || arm) ? 0xFF : 0x10;
            bgr.insert(bgr.end(), {b, g, r});
        }
    return bgr;
}

} // namespace

HINSTANCE HInstance() { return GModule; }

void RegisterPluginModule()
{
    if (GModule)
        return;
    GModule = RegisterModule(ModuleFileNameFromAddress(reinterpret_cast<const void*>(&RegisterPluginModule)));
    SetVersionInfo(GModule, 1, 3, 27, 146);
    AddBitmapResource(GModule, u"FORMATTERLOGO", 24, 24, LogoPixels());
    for (const TResText& t : GermanTexts())
        AddRcDataText(GModule, t.Name, t.Text);
}

void UnregisterPluginModule()
{
    if (!GModule)
        return;
    UnregisterModule(GModule);
    // Cleared so that a later RegisterPluginModule registers the module afresh.
    GModule = nullptr;
}

} // namespace kavo::ide
