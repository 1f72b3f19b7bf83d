#pragma once
// The seam between TCanvas and what really measures and draws. A backend
// measures text in a font and makes surfaces; a surface holds pixels and
// draws the few primitives every canvas operation is made of, in surface
// pixels, limited to a clip region. Shapes, regions, lines and word wrapping
// are worked out once, in TCanvas, so every backend draws the same pixels for
// them; only the glyphs differ.
//
// The process has one current backend (headless unless a program sets
// another): canvases without a surface, and MeasureText, measure with it. A
// program that renders controls with another backend sets it before the
// controls lay themselves out, so that measuring and drawing agree.

#include "host/vcl/Graphics.h"

#include <functional>
#include <memory>
#include <string_view>

namespace kavo::host::vcl {

class TSurface {
public:
    virtual ~TSurface() = default;
    TSurface() = default;
    TSurface(const TSurface&) = delete;
    TSurface& operator=(const TSurface&) = delete;

    // The backend whose metrics match what this surface draws.
    virtual TCanvasBackend& Backend() const = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;

    // Each primitive draws only inside the surface and, when clip is given,
    // inside clip. Colours are RGB ($00BBGGRR, resolved by the caller).
    virtual void FillRect(const TRect& r, TColor rgb, const TRegion* clip) = 0;
    virtual void InvertRect(const TRect& r, const TRegion* clip) = 0;
    // One line of text with the top of its line box at y; no background.
    virtual void DrawText(int32_t x, int32_t y, const TFontData& font, std::u16string_view text, TColor rgb,
        const TRegion* clip) = 0;
    // The bitmap stretched into dest, nearest pixel.
    virtual void DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRegion* clip) = 0;
    // The RGB colour of a pixel; clNone outside the surface.
    virtual TColor Pixel(int32_t x, int32_t y) const = 0;
};

class TCanvasBackend {
public:
    virtual ~TCanvasBackend() = default;
    virtual String Name() const = 0;
    // The advance width of the text on one line (line breaks are measured as
    // characters).
    virtual int32_t TextWidth(const TFontData& font, std::u16string_view text) = 0;
    // The height of one line of text in the font.
    virtual int32_t TextHeight(const TFontData& font) = 0;
    // A new surface filled with the background colour.
    virtual std::unique_ptr<TSurface> CreateSurface(int32_t width, int32_t height, TColor background = clWhite) = 0;
};

// For surfaces: calls fn with each span of r that lies inside a surface of
// the given size and, when clip is given, inside clip.
void ForEachSurfaceSpan(const TRect& r, int32_t width, int32_t height, const TRegion* clip,
    const std::function<void(const TRect&)>& fn);

// The process's current backend; SetCanvasBackend(nullptr) goes back to the
// headless one. The backend is not owned and must outlive its use.
TCanvasBackend& CanvasBackend();
void SetCanvasBackend(TCanvasBackend* backend);

} // namespace kavo::host::vcl
