/*
 * Tests the Cairo-backed canvas. It draws a hint-like scene to a surface, saves it as a PNG, and
 * checks the size read back from the file header along with chosen pixels. It also draws shapes on
 * the Cairo surface and on the headless raster and requires every pixel to match. Other tests
 * check font-family substitution and Pango text measurement, and that double inversion restores
 * the image. SetCanvasBackend sets a process-wide backend that unbound canvases and control
 * painting then use, so each test that sets it puts it back to nullptr.
 */
#include "host/canvas_cairo/CairoCanvas.h"

#include "platform/Files.h"
#include "platform/Text.h"
#include "host/vcl/Controls.h"
#include "host/vcl/HeadlessCanvas.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kavo::host::vcl;
using kavo::platform::Bytes;
using kavo::platform::FileExists;
using kavo::platform::ReadAllBytes;

namespace {

// Width and height from a PNG file's header (IHDR, big-endian).
TSize PngSize(const Bytes& png)
{
    // The eight-byte PNG signature. After it come a 4-byte chunk length, the 4-byte IHDR type,
    // then width and height, so the width is at offset 16 and the height at 20.
    static const uint8_t signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // A file that is too short or has no PNG signature yields {-1, -1}.
    if (png.size() < 24 || !std::equal(std::begin(signature), std::end(signature), png.begin()))
        return {-1, -1};
    // Joins four bytes with the most significant first. For example, bytes 00 00 00 F0 give 240.
    auto be32 = [&](size_t at) {
        return int32_t(uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 |
                       uint32_t(png[at + 3]));
    };
    return {be32(16), be32(20)};
}

// A hint-like scene: a rounded body with an arrow, framed, clipped text, a
// code span, a selection, a rule and a picture. Returns where the rule lies.
int32_t DrawScene(TCanvas& c)
{
    c.Brush()->SetColor(clLime);
    c.FillRect({0, 0, 240, 140});
    // The body is a rounded rectangle, and a triangle below it points down to y 136 as the arrow.
    const TRegion shape = TRegion::RoundRect(4, 4, 237, 127, 12, 12)
                              .Union(TRegion::Polygon({{120, 136}, {110, 126}, {130, 126}}));
    c.FillRgn(shape, clInfoBk);
    // A one-pixel grey frame, checked later at (4, 60) on the left edge.
    c.FrameRgn(shape, TColor(0x808080), 1, 1);

    // Clips everything after this to the shape. It also moves the drawing origin to (12, 10) until
    // the origin is reset near the end.
    c.SelectClipRgn(&shape);
    c.SetViewportOrg({12, 10});
    c.Font()->SetName(u"Segoe UI");
    c.Font()->SetSize(10);
    c.Font()->SetStyle({fsBold});
    c.Font()->SetColor(clWindowText);
    c.Brush()->SetStyle(bsClear);
    c.TextOut(0, 0, u"Indent size");
    c.Font()->SetStyle({});
    // Measures the line height from "Xg" so that both a capital and a descender count.
    const int32_t lh = c.TextHeight(u"Xg");
    // The rectangle has zero height. y is placed 4 pixels past the value TextRect returns, counted
    // from r.Top.
    TRect r{0, lh + 4, 150, lh + 4};
    const int32_t y = r.Top + c.TextRect(r, u"The number of spaces per indentation level, wrapped at 150 pixels.",
                                      {tfWordBreak, tfNoPrefix}) + 4;
    c.Font()->SetName(u"Cascadia Code");
    const int32_t w = c.TextWidth(u"indent_size") + 6;
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(TColor(0xF0F0F0));
    c.Pen()->SetColor(TColor(0xF0F0F0));
    // The pen matches the brush, so the code span's rounded background shows no outline. The extra
    // 6 pixels of width give 3 pixels on each side of text drawn at x 3.
    c.RoundRect(0, y - 1, w, y + c.TextHeight(u"Xg") + 1, 3, 3);
    c.Brush()->SetStyle(bsClear);
    c.Font()->SetColor(clMaroon);
    c.TextOut(3, y, u"indent_size");
    c.Pen()->SetColor(TColor(0xC0C0C0));
    // The rule lies 4 pixels below the code line, still in the shifted coordinates.
    c.MoveTo(0, y + lh + 4);
    c.LineTo(210, y + lh + 4);
    // Inverts the area of the bold heading.
    c.InvertRect({0, 0, 60, 16});

    TBitmap picture(3, 2);
    for (int32_t x = 0; x < 3; ++x) {
        // The top row is navy, red, navy and the bottom row is teal, stretched to 30 by 20 pixels.
        picture.SetPixel(x, 0, x == 1 ? clRed : clNavy);
        picture.SetPixel(x, 1, clTeal);
    }
    c.StretchDraw({170, 20, 200, 40}, &picture);
    // Resets the origin and clip so that later drawing on this canvas is unaffected.
    c.SetViewportOrg({0, 0});
    c.SelectClipRgn(nullptr);
    // Adds the origin's y offset of 10 to turn the rule's row into surface coordinates.
    return 10 + y + lh + 4;
}

} // namespace

TEST(CairoCanvas, RendersASceneToAPngOfTheRequestedSize)
{
    const std::u16string file = kavo::platform::FromUtf8(KAVO_BINARY_DIR "/canvas_cairo_scene.png");
    // Removes any earlier file so that FileExists proves this run wrote it.
    std::remove(kavo::platform::ToUtf8(file).c_str());
    TCairoSurface surface(240, 140);
    TCanvas canvas(&surface);
    EXPECT_EQ(canvas.Backend().Name(), u"cairo");
    const int32_t rule = DrawScene(canvas);
    surface.SaveToPNG(file);
    ASSERT_TRUE(FileExists(file));
    EXPECT_EQ(PngSize(ReadAllBytes(file)), (TSize{240, 140}));

    // The corner lies outside the rounded shape and keeps the lime fill.
    EXPECT_EQ(surface.Pixel(0, 0), clLime) << "outside the shape";
    EXPECT_EQ(surface.Pixel(4, 60), 0x808080) << "the frame";
    EXPECT_EQ(surface.Pixel(200, 120), ColorToRGB(clInfoBk));
    // The rule runs from x 12 to 222 on the surface, so x 100 is on it.
    EXPECT_EQ(surface.Pixel(100, rule), 0xC0C0C0);
    // Asking for a pixel outside the surface gives clNone.
    EXPECT_EQ(surface.Pixel(-1, 0), clNone);
}

TEST(CairoCanvas, ShapesAndRegionsArePixelForPixelThoseOfTheHeadlessRaster)
{
    // One drawing routine for both surfaces. It covers a wide pen, a clip that cuts a polygon
    // spanning x 32 to 58 at x 50, an origin offset that stays in force, a two-pixel frame,
    // inversion and a stretched bitmap.
    auto draw = [](TCanvas& c) {
        c.Pen()->SetColor(clNavy);
        c.Brush()->SetColor(clSilver);
        c.RoundRect(2, 2, 40, 25, 8, 8);
        c.Pen()->SetWidth(3);
        c.MoveTo(5, 30);
        c.LineTo(37, 41);
        c.Pen()->SetWidth(1);
        c.Rectangle(42, 2, 60, 20);
        const TRegion clip = TRegion::Rect(0, 0, 50, 50);
        c.SelectClipRgn(&clip);
        c.FillRgn(TRegion::Polygon({{45, 25}, {58, 45}, {32, 45}}), clRed);
        c.SelectClipRgn(nullptr);
        c.SetViewportOrg({1, 1});
        c.FrameRgn(TRegion::RoundRect(0, 44, 30, 58, 6, 6), clGreen, 2, 1);
        c.InvertRect({10, 10, 50, 20});
        TBitmap b(2, 2);
        b.SetPixel(0, 0, clRed);
        b.SetPixel(1, 1, clBlue);
        c.StretchDraw({44, 44, 58, 58}, &b);
    };
    THeadlessSurface headless(64, 64);
    TCairoSurface cairo(64, 64);
    TCanvas onHeadless(&headless), onCairo(&cairo);
    draw(onHeadless);
    draw(onCairo);
    int differ = 0;
    // All 4096 pixels are compared. Only the first five differences are reported, but all of them
    // are counted.
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            if (headless.Pixel(x, y) != cairo.Pixel(x, y) && ++differ <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": headless " << std::hex << headless.Pixel(x, y)
                              << ", cairo " << cairo.Pixel(x, y);
    EXPECT_EQ(differ, 0);
}

TEST(CairoCanvas, MeasuresWithPangoAndSubstitutesFamilies)
{
    struct Case {
        const char16_t* name;
        const char16_t* family;
    } cases[] = {
        {u"Segoe UI", u"sans-serif"}, {u"segoe ui", u"sans-serif"}, {u"", u"sans-serif"},
        {u"Consolas", u"monospace"}, {u"Cascadia Code", u"monospace"}, {u"DejaVu Sans Mono", u"monospace"},
        {u"Courier New", u"monospace"}, {u"DejaVu Serif", u"DejaVu Serif"},
    };
    // Segoe UI in any case, and an empty name, map to sans-serif. The listed code fonts map to
    // monospace, and DejaVu Serif is passed through unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(TCairoBackend::FamilyFor(c.name), c.family);

    TCairoBackend& backend = CairoBackend();
    TFontData font;
    font.Name = u"Consolas";
    font.Height = -15;
    const int32_t one = backend.TextWidth(font, u"a");
    EXPECT_GT(one, 0);
    // Narrow and wide letters measuring within a pixel of each other shows that a monospace face
    // was used.
    EXPECT_NEAR(backend.TextWidth(font, u"iiiiiiiiii"), backend.TextWidth(font, u"WWWWWWWWWW"), 1)
        << "monospace";
    EXPECT_EQ(backend.TextWidth(font, u""), 0);
    // With a Height of -15, the line height is expected to be at least 15. With -30, it is
    // expected to be more than 30.
    EXPECT_GE(backend.TextHeight(font), 15);
    font.Name = u"Segoe UI";
    EXPECT_LT(backend.TextWidth(font, u"iiiiiiiiii"), backend.TextWidth(font, u"WWWWWWWWWW")) << "proportional";
    font.Height = -30;
    EXPECT_GT(backend.TextHeight(font), 30);

    // While it is the process's backend, controls measure with it.
    TFont f;
    f.SetName(u"Segoe UI");
    // The process-wide backend is set only around the measuring and reset right after, so other
    // tests see none set.
    SetCanvasBackend(&backend);
    const TSize wrapped = MeasureText(f, u"alpha beta gamma delta", 60);
    // A canvas built without a surface reports the process backend.
    const TCanvas unbound;
    EXPECT_EQ(unbound.Backend().Name(), u"cairo");
    SetCanvasBackend(nullptr);
    // The wrapped height is a whole number of lines, and there are at least two at 60 pixels wide.
    EXPECT_EQ(wrapped.cy % backend.TextHeight(f.Data()), 0);
    EXPECT_GE(wrapped.cy / backend.TextHeight(f.Data()), 2);
    EXPECT_LE(wrapped.cx, 60);
}

TEST(CairoCanvas, InvertingTwiceRestoresTheImage)
{
    TCairoSurface surface(20, 10, clTeal);
    TCanvas canvas(&surface);
    canvas.TextOut(1, 1, u"Ab");
    // The exact encoded bytes are kept so the second inversion can be checked byte for byte.
    const Bytes before = surface.EncodePNG();
    // The 6-pixel rounding leaves the corner (0, 0) outside the clip, while (19, 5) on the right
    // edge lies inside it.
    const TRegion clip = TRegion::RoundRect(0, 0, 21, 11, 6, 6);
    canvas.SelectClipRgn(&clip);
    canvas.InvertRect({0, 0, 20, 10});
    // Inversion XORs the RGB value with white.
    EXPECT_EQ(surface.Pixel(19, 5), ColorToRGB(clTeal) ^ 0xFFFFFF);
    EXPECT_EQ(surface.Pixel(0, 0), ColorToRGB(clTeal)) << "outside the clip";
    canvas.InvertRect({0, 0, 20, 10});
    EXPECT_EQ(surface.EncodePNG(), before);
}

TEST(CairoCanvas, ControlsRenderIntoTheSameImage)
{
    // Controls paint through the process backend, so it is set before PaintTo and cleared after.
    SetCanvasBackend(&CairoBackend());
    auto* form = new TCustomControl(nullptr);
    form->SetBounds(0, 0, 30, 20);
    form->SetColor(clBtnFace);
    auto* child = new TCustomControl(form);
    child->SetParent(form);
    child->SetBounds(5, 5, 10, 10);
    child->SetColor(clNavy);
    TCairoSurface surface(30, 20);
    TCanvas canvas(&surface);
    form->PaintTo(canvas, 0, 0);
    SetCanvasBackend(nullptr);
    EXPECT_EQ(surface.Pixel(0, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(surface.Pixel(5, 5), ColorToRGB(clNavy));
    // Bounds of 5 and 10 cover pixels 5 to 14, so pixel 14 is navy and pixel 15 shows the form
    // again.
    EXPECT_EQ(surface.Pixel(14, 14), ColorToRGB(clNavy));
    EXPECT_EQ(surface.Pixel(15, 15), ColorToRGB(clBtnFace));
    form->Free();
}
