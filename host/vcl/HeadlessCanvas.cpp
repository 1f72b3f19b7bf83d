/*
 * Implements the headless backend's integer metrics and its raster surface. Widths come from the
 * pixel em, one code unit at a time: CharWidth serves drawing and TextWidth sums a whole string
 * with the same rules, so drawn blocks line up with measured widths. The surface holds one RGB
 * value per pixel, row by row. FillRect, InvertRect and DrawBitmap write the spans that
 * ForEachSurfaceSpan passes, indexing pixels without further bounds checks; DrawText draws through
 * FillRect, and RegionOf reads the raster back as a region.
 */
#include "host/vcl/HeadlessCanvas.h"

#include "platform/Text.h"

#include <algorithm>

namespace kavo::host::vcl {

// ------------------------------------------------------------------ metrics

namespace {

constexpr std::u16string_view kNarrow = u"ijlI!|.,:;'`";
constexpr std::u16string_view kWide = u"mwMW@%";
constexpr std::u16string_view kMonospace[] = {u"Consolas", u"Cascadia Code", u"Courier New", u"Lucida Console"};

int32_t ProportionalWidth(int32_t em, char16_t c)
{
    // Worked numbers at em 12: blank 4, narrow 3, wide 12 - 2 = 10, any other code unit 7.
    if (c == u' ')
        return em / 3;
    if (kNarrow.find(c) != std::u16string_view::npos)
        return em / 4;
    if (kWide.find(c) != std::u16string_view::npos)
        return em - em / 5;
    return em / 2 + 1;
}

} // namespace

bool THeadlessBackend::IsMonospace(std::u16string_view fontName)
{
    for (std::u16string_view name : kMonospace)
        if (platform::SameText(fontName, name))
            return true;
    // Besides the listed families, any name whose ASCII lower case contains "mono" counts as
    // monospace.
    return platform::AsciiLowerCase(fontName).find(u"mono") != std::u16string::npos;
}

int32_t THeadlessBackend::CharWidth(const TFontData& font, char16_t c)
{
    const int32_t em = font.PixelEm();
    const int32_t bold = font.Style.Contains(fsBold) ? 1 : 0;
    // Monospace width does not depend on c: at em 12 it is (36 + 2) / 5 = 7, or 8 when bold.
    return (IsMonospace(font.Name) ? (3 * em + 2) / 5 : ProportionalWidth(em, c)) + bold;
}

int32_t THeadlessBackend::TextWidth(const TFontData& font, std::u16string_view text)
{
    const int32_t em = font.PixelEm();
    // The sum is kept in 64 bits so that a very long text cannot overflow; it is clamped to
    // INT32_MAX on return.
    const int64_t bold = font.Style.Contains(fsBold) ? 1 : 0;
    int64_t width = 0;
    if (IsMonospace(font.Name)) {
        width = int64_t(text.size()) * ((3 * int64_t(em) + 2) / 5 + bold);
    } else {
        for (char16_t c : text)
            width += ProportionalWidth(em, c) + bold;
    }
    return int32_t(std::min<int64_t>(width, INT32_MAX));
}

int32_t THeadlessBackend::TextHeight(const TFontData& font)
{
    const int32_t em = font.PixelEm();
    // A line is em plus a quarter: em 12 gives a 15-pixel line.
    return em + em / 4;
}

std::unique_ptr<TSurface> THeadlessBackend::CreateSurface(int32_t width, int32_t height, TColor background)
{
    return std::make_unique<THeadlessSurface>(width, height, background);
}

THeadlessBackend& HeadlessBackend()
{
    // A single static instance, which every headless surface's Backend answers.
    static THeadlessBackend backend;
    return backend;
}

// ------------------------------------------------------------------ raster

THeadlessSurface::THeadlessSurface(int32_t width, int32_t height, TColor background)
    : FWidth(std::max(0, width)), FHeight(std::max(0, height)),
      FPixels(size_t(FWidth) * size_t(FHeight), background & 0xFFFFFF)
{
}

void THeadlessSurface::FillRect(const TRect& r, TColor rgb, const TRegion* clip)
{
    // Only the low 24 bits are stored, so stored pixels compare equal to plain RGB colours.
    rgb &= 0xFFFFFF;
    ForEachSurfaceSpan(r, FWidth, FHeight, clip, [&](const TRect& s) {
        for (int32_t y = s.Top; y < s.Bottom; ++y)
            std::fill_n(FPixels.begin() + ptrdiff_t(size_t(y) * size_t(FWidth) + size_t(s.Left)), s.Right - s.Left, rgb);
    });
}

void THeadlessSurface::InvertRect(const TRect& r, const TRegion* clip)
{
    ForEachSurfaceSpan(r, FWidth, FHeight, clip, [&](const TRect& s) {
        for (int32_t y = s.Top; y < s.Bottom; ++y)
            for (int32_t x = s.Left; x < s.Right; ++x)
                FPixels[size_t(y) * size_t(FWidth) + size_t(x)] ^= 0xFFFFFF;
    });
}

void THeadlessSurface::DrawText(int32_t x, int32_t y, const TFontData& font, std::u16string_view text, TColor rgb,
    const TRegion* clip)
{
    const int32_t em = font.PixelEm();
    // The block spans from em / 4 below the line's top to the line's bottom: em 12 at y 0 fills
    // rows 3 to 14.
    const int32_t top = y + em / 4, bottom = y + em + em / 4;
    int32_t cx = x;
    for (char16_t c : text) {
        const int32_t w = THeadlessBackend::CharWidth(font, c);
        // Blanks and control characters (up to U+0020) only advance. The block stops one pixel
        // short of the next cell, but is at least one pixel wide.
        if (c > u' ' && w > 0)
            FillRect({cx, top, cx + std::max(1, w - 1), bottom}, rgb, clip);
        cx += w;
    }
}

void THeadlessSurface::DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRegion* clip)
{
    const int32_t dw = dest.Width(), dh = dest.Height();
    if (dw <= 0 || dh <= 0 || bitmap.Empty())
        return;
    ForEachSurfaceSpan(dest, FWidth, FHeight, clip, [&](const TRect& s) {
        for (int32_t y = s.Top; y < s.Bottom; ++y)
            for (int32_t x = s.Left; x < s.Right; ++x) {
                // Nearest-pixel mapping: with a destination 20 wide and a bitmap 10 wide, offset 7
                // reads bitmap column 7 * 10 / 20 = 3. The product is taken in 64 bits.
                const int32_t bx = int32_t(int64_t(x - dest.Left) * bitmap.Width() / dw);
                const int32_t by = int32_t(int64_t(y - dest.Top) * bitmap.Height() / dh);
                FPixels[size_t(y) * size_t(FWidth) + size_t(x)] = bitmap.Pixel(bx, by);
            }
    });
}

TColor THeadlessSurface::Pixel(int32_t x, int32_t y) const
{
    // Points outside the raster answer clNone.
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return clNone;
    return FPixels[size_t(y) * size_t(FWidth) + size_t(x)];
}

TRegion THeadlessSurface::RegionOf(TColor rgb) const
{
    TRegion region;
    rgb &= 0xFFFFFF;
    for (int32_t y = 0; y < FHeight; ++y) {
        const TColor* row = FPixels.data() + size_t(y) * size_t(FWidth);
        TRegion line;
        // Each run of matching pixels in a row becomes a one-pixel-high rectangle. The runs of a
        // row are united first, then the row is added to the region.
        for (int32_t x = 0; x < FWidth;) {
            if (row[x] != rgb) {
                ++x;
                continue;
            }
            const int32_t start = x;
            while (x < FWidth && row[x] == rgb)
                ++x;
            line = line.Union(TRegion::Rect(start, y, x, y + 1));
        }
        if (!line.Empty())
            region = region.Union(line);
    }
    return region;
}

} // namespace kavo::host::vcl
