#pragma once
// The headless canvas backend: deterministic integer text metrics and a plain
// raster. Tests draw with it.
//
// Metrics. The pixel em of a font is |Height| (for a font given in points,
// MulDiv(Size, PixelsPerInch, 72)); a line is em + em / 4 high. Widths add up
// per UTF-16 code unit (a surrogate pair counts twice):
// - monospace families ("Consolas", "Cascadia Code", "Courier New",
//   "Lucida Console", and every name containing "Mono"; ASCII case ignored):
//   every code unit (3 * em + 2) / 5;
// - every other family: narrow characters (i j l I ! | . , : ; ' `) em / 4,
//   the blank (U+0020) em / 3, wide characters (m w M W @ %) em - em / 5,
//   every other code unit em / 2 + 1.
// A bold font adds 1 to every code unit.
//
// Raster. Pixels start in the background colour. Text draws one solid block
// per character that is not a blank or a control character: from the left of
// its cell to one pixel before its right edge (at least one pixel), from
// em / 4 below the line's top to its bottom, in the text colour; so tests can
// probe where text went without knowing glyph shapes.

#include "host/vcl/CanvasBackend.h"

#include <vector>

namespace kavo::host::vcl {

class THeadlessBackend : public TCanvasBackend {
public:
    String Name() const override { return u"headless"; }
    int32_t TextWidth(const TFontData& font, std::u16string_view text) override;
    int32_t TextHeight(const TFontData& font) override;
    std::unique_ptr<TSurface> CreateSurface(int32_t width, int32_t height, TColor background = clWhite) override;

    static bool IsMonospace(std::u16string_view fontName);
    // The width of one code unit in the font.
    static int32_t CharWidth(const TFontData& font, char16_t c);
};

THeadlessBackend& HeadlessBackend();

class THeadlessSurface : public TSurface {
public:
    THeadlessSurface(int32_t width, int32_t height, TColor background = clWhite);

    TCanvasBackend& Backend() const override { return HeadlessBackend(); }
    int32_t Width() const override { return FWidth; }
    int32_t Height() const override { return FHeight; }
    void FillRect(const TRect& r, TColor rgb, const TRegion* clip) override;
    void InvertRect(const TRect& r, const TRegion* clip) override;
    void DrawText(int32_t x, int32_t y, const TFontData& font, std::u16string_view text, TColor rgb,
        const TRegion* clip) override;
    void DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRegion* clip) override;
    TColor Pixel(int32_t x, int32_t y) const override;

    // The pixels, row by row.
    const std::vector<TColor>& Pixels() const { return FPixels; }
    // The pixels of one colour as a region (shape probes).
    TRegion RegionOf(TColor rgb) const;

private:
    int32_t FWidth;
    int32_t FHeight;
    std::vector<TColor> FPixels;
};

} // namespace kavo::host::vcl
