#pragma once
// The Cairo/Pango canvas backend. Text is laid out and drawn by Pango (one
// line per call, line breaks drawn as characters); everything else arrives
// as spans of pixels worked out by TCanvas, filled without anti-aliasing, so
// shapes and regions come out exactly as on the headless raster.
//
// Font families are substituted for what a Linux host has: "Segoe UI" is
// drawn as "sans-serif"; "Consolas", "Cascadia Code", "Courier New",
// "Lucida Console" and every name containing "Mono" (the headless backend's
// monospace families) as "monospace"; any other name is asked for as it is
// and left to fontconfig. The font's pixel em (|Height|) is Pango's absolute
// size.
//
// To render controls to a PNG file:
//   SetCanvasBackend(&CairoBackend());   // before the controls lay out
//   TCairoSurface surface(form->Width(), form->Height());
//   TCanvas canvas(&surface);
//   form->PaintTo(canvas, 0, 0);
//   surface.SaveToPNG(u"form.png");
//   SetCanvasBackend(nullptr);

#include "platform/Encoding.h"
#include "host/vcl/CanvasBackend.h"

#include <memory>

namespace kavo::host::vcl {

class TCairoBackend : public TCanvasBackend {
public:
    TCairoBackend();
    ~TCairoBackend() override;
    String Name() const override { return u"cairo"; }
    int32_t TextWidth(const TFontData& font, std::u16string_view text) override;
    int32_t TextHeight(const TFontData& font) override;
    std::unique_ptr<TSurface> CreateSurface(int32_t width, int32_t height, TColor background = clWhite) override;

    // The family Pango is asked for.
    static String FamilyFor(const String& fontName);

private:
    struct TState;
    std::unique_ptr<TState> F;
};

// The process's Cairo backend (created on first use).
TCairoBackend& CairoBackend();

// An RGB image in memory.
class TCairoSurface : public TSurface {
public:
    // Sizes are clamped to 0 .. 32767 (the image limit of Cairo).
    TCairoSurface(int32_t width, int32_t height, TColor background = clWhite);
    ~TCairoSurface() override;

    TCanvasBackend& Backend() const override { return CairoBackend(); }
    int32_t Width() const override;
    int32_t Height() const override;
    void FillRect(const TRect& r, TColor rgb, const TRegion* clip) override;
    void InvertRect(const TRect& r, const TRegion* clip) override;
    void DrawText(int32_t x, int32_t y, const TFontData& font, std::u16string_view text, TColor rgb,
        const TRegion* clip) override;
    void DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRegion* clip) override;
    TColor Pixel(int32_t x, int32_t y) const override;

    // The image as a PNG file's bytes; EWriteError when Cairo cannot encode it.
    platform::Bytes EncodePNG() const;
    // Writes the PNG file, replacing an existing one atomically; raises the
    // file errors of platform/Files.h.
    void SaveToPNG(const String& fileName) const;

private:
    struct TState;
    std::unique_ptr<TState> F;
};

} // namespace kavo::host::vcl
