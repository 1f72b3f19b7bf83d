/*
 * Checks the headless canvas backend the tests run on. It covers the backend's synthetic font
 * metrics, text wrapping and TextRect layout, how text, shapes, lines, regions and bitmaps land on
 * a THeadlessSurface, how the viewport origin and clip region move and limit drawing, and what
 * TDrawLog records. Expected output is written as rows of characters built by Picture, so each
 * case states its pixels directly. A TDrawLog records calls while it exists; a nested log takes
 * over until it is destroyed.
 */
#include "VclFixture.h"

#include "platform/Text.h"
#include "host/vcl/DrawLog.h"
#include "host/vcl/Graphics.h"
#include "host/vcl/HeadlessCanvas.h"

#include <string>
#include <vector>

using namespace kavo::host::vcl;
using kavo::platform::ToUtf8;
using kavo::host::vcl::testing::VclTest;

namespace {

using CanvasTest = VclTest;
using Rows = std::vector<std::string>;

// The surface as rows of characters: '.' for the background, the character
// the legend gives for each other colour, '?' for any colour not listed.
Rows Picture(const THeadlessSurface& s, std::initializer_list<std::pair<TColor, char>> legend,
    TColor background = clWhite)
{
    // One string per pixel row, top to bottom, one character per pixel left to right.
    Rows rows;
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        for (int x = 0; x < s.Width(); ++x) {
            const TColor c = s.Pixel(x, y);
            // The background is masked to its low 24 bits before comparing, while legend colours
            // are compared as given; a later legend entry with the same colour wins.
            char ch = c == (background & 0xFFFFFF) ? '.' : '?';
            for (const auto& [color, mark] : legend)
                if (c == color)
                    ch = mark;
            row += ch;
        }
        rows.push_back(row);
    }
    return rows;
}

// Sets the font by pixel height rather than by point size.
void SetFont(TFont& font, const char16_t* name, int32_t ppi, int32_t height, TFontStyles style = {})
{
    font.SetName(name);
    // Pixels per inch is set before the height, because changing it later rescales the height, as
    // the draw log test shows with -12 becoming -18.
    font.SetPixelsPerInch(ppi);
    font.SetHeight(height);
    font.SetStyle(style);
}

} // namespace

TEST_F(CanvasTest, HeadlessMetricsForMonospaceAndProportionalFonts)
{
    // Traces: Consolas 9 pt at 96 gives em 9 * 96 / 72 = 12 and cells of (36 + 2) / 5 = 7, so
    // "abc" is 21. Cascadia 10 pt rounds em 13.33 to 13 and cells to 8. The expected line heights
    // follow em * 5 / 4 rounded down: 12 gives 15, 18 gives 22, 20 gives 25. Bold adds one pixel
    // to every character, so proportional "a b" is 8 + 5 + 8 = 21; italic and underline leave
    // widths alone.
    struct Case {
        const char16_t* name;
        int32_t ppi;
        int32_t size;  // points
        TFontStyles style;
        const char16_t* text;
        int32_t width, lineHeight;
    } cases[] = {
        // em = MulDiv(Size, PPI, 72); monospace: every code unit (3 em + 2) / 5.
        {u"Consolas", 96, 9, {}, u"abc", 3 * 7, 15},           // em 12
        {u"Consolas", 144, 9, {}, u"abc", 3 * 11, 22},         // em 18
        {u"Cascadia Code", 96, 10, {}, u"Wi .", 4 * 8, 16},    // em 13: every character alike
        {u"courier new", 96, 9, {fsBold}, u"ab", 2 * 8, 15},   // case ignored; bold + 1
        {u"Lucida Console", 144, 10, {}, u"x", 12, 25},        // em 20
        {u"DejaVu Sans Mono", 96, 9, {}, u"mi", 14, 15},       // "Mono" in the name
        {u"JetBrains mono", 144, 9, {}, u"mi", 22, 22},
        // Proportional at em 12: narrow 3, blank 4, wide 10, others 7.
        {u"Segoe UI", 96, 9, {}, u"il", 6, 15},
        {u"Segoe UI", 96, 9, {}, u" ", 4, 15},
        {u"Segoe UI", 96, 9, {}, u"mW@%", 40, 15},
        {u"Segoe UI", 96, 9, {}, u"aZ9?", 28, 15},
        {u"Segoe UI", 96, 9, {}, u"I!|.,:;'`j", 30, 15},
        {u"Segoe UI", 96, 9, {fsBold}, u"a b", 7 + 4 + 7 + 3, 15},
        {u"Segoe UI", 96, 9, {fsItalic, fsUnderline}, u"a b", 18, 15},
        // At 144 pixels per inch, em 18: narrow 4, blank 6, wide 15, others 10.
        {u"Segoe UI", 144, 9, {}, u"il mW ab", 8 + 6 + 30 + 6 + 20, 22},
        {u"Tahoma", 144, 12, {}, u"a", 13, 30},  // em 24
        // A surrogate pair is two code units; an empty text has no width but a line.
        {u"Segoe UI", 96, 9, {}, u"\U0001F600", 14, 15},
        {u"Consolas", 96, 9, {}, u"\U0001F600", 14, 15},
        {u"Segoe UI", 96, 9, {}, u"", 0, 15},
    };
    TCanvas canvas;
    for (const Case& c : cases) {
        canvas.Font()->SetName(c.name);
        canvas.Font()->SetPixelsPerInch(c.ppi);
        canvas.Font()->SetSize(c.size);
        canvas.Font()->SetStyle(c.style);
        // Names the case in failure messages, since the table has no case names of its own.
        const std::string label = ToUtf8(c.name) + " " + std::to_string(c.size) + "pt @" +
                                  std::to_string(c.ppi) + " \"" + ToUtf8(c.text) + "\"";
        EXPECT_EQ(canvas.TextWidth(c.text), c.width) << label;
        EXPECT_EQ(canvas.TextHeight(c.text), c.lineHeight) << label;
        // TextExtent agrees with separate TextWidth and TextHeight calls.
        EXPECT_EQ(canvas.TextExtent(c.text), (TSize{c.width, c.lineHeight})) << label;
    }

    // A font given by its height measures by |Height|, whatever its sign.
    SetFont(*canvas.Font(), u"Consolas", 96, 16);
    EXPECT_EQ(canvas.TextWidth(u"a"), 10);
    SetFont(*canvas.Font(), u"Consolas", 96, -16);
    EXPECT_EQ(canvas.TextWidth(u"a"), 10);
    EXPECT_EQ(canvas.TextHeight(u"a"), 20);
}

TEST_F(CanvasTest, WordWrapBreaksAtBlanksThenBetweenCharacters)
{
    // Consolas at height -10: every code unit 6 pixels, lines 12 high.
    struct Case {
        const char16_t* text;
        int32_t width;
        bool wordBreak;
        std::vector<String> lines;
    } cases[] = {
        {u"", 100, true, {u""}},  // empty text: one line
        {u"alpha beta", 60, true, {u"alpha beta"}},
        {u"alpha beta", 59, true, {u"alpha", u"beta"}},
        {u"alpha beta gamma", 66, true, {u"alpha beta", u"gamma"}},
        {u"alpha    beta", 40, true, {u"alpha", u"beta"}},   // blanks at a break are dropped
        {u"a  b", 100, true, {u"a  b"}},                     // blanks inside a line are kept
        {u"  ab cd", 30, true, {u"  ab", u"cd"}},            // indentation belongs to the first word
        {u"ab   ", 100, true, {u"ab   "}},                   // final blanks are kept when they fit
        {u"ab   ", 20, true, {u"ab"}},                       // ... and dropped when they do not
        {u"abcdefghij", 25, true, {u"abcd", u"efgh", u"ij"}},  // a long word breaks between characters
        {u"ab abcdefghij", 25, true, {u"ab", u"abcd", u"efgh", u"ij"}},
        {u"abcdefg hi", 25, true, {u"abcd", u"efg", u"hi"}},
        {u"abcdefg hi", 30, true, {u"abcde", u"fg hi"}},     // the rest of a broken word takes more words
        {u"abc", 3, true, {u"a", u"b", u"c"}},               // at least one character per line
        {u"ab cd", 0, true, {u"a", u"b", u"c", u"d"}},
        {u"a\U0001F600b", 13, true, {u"a", u"\U0001F600", u"b"}},  // a pair is one character ...
        {u"\U0001F600\U0001F600", 7, true, {u"\U0001F600", u"\U0001F600"}},  // ... never split
        {u"a\r\nb\nc\rd", 100, true, {u"a", u"b", u"c", u"d"}},
        {u"a\r\n", 100, true, {u"a"}},                       // a final break adds no line
        {u"\r\n\r\n", 100, true, {u"", u""}},
        {u"one two\r\nthree four", 50, true, {u"one two", u"three", u"four"}},
        {u"alpha beta", 10, false, {u"alpha beta"}},         // without word breaks only hard breaks count
        {u"a b\nc", 1, false, {u"a b", u"c"}},
    };
    // Height -10 gives em 10: cells of (30 + 2) / 5 = 6 and lines of 12.
    TFontData font;
    font.Name = u"Consolas";
    font.Height = -10;
    // Trace: "abcdefg hi" at 25 fits at most "abcd" (24); "efg" takes 18 and " hi" would bring the
    // line to 36, so "hi" gets its own line. At 30, "abcde" fills 30 exactly and "fg hi" is 30 as
    // well.
    for (const Case& c : cases) {
        // WrapText is static and takes the measuring function, so wrapping is checked against the
        // backend without a canvas.
        const std::vector<TTextLine> lines = TCanvas::WrapText(c.text, c.width, c.wordBreak,
            [&](std::u16string_view s) { return HeadlessBackend().TextWidth(font, s); });
        std::vector<String> texts;
        for (const TTextLine& line : lines) {
            texts.push_back(line.Text);
            // Each line's Width is its code units times 6, a surrogate pair counting 12, so the
            // widths come from the same measuring function.
            EXPECT_EQ(line.Width, int32_t(line.Text.size()) * 6) << ToUtf8(c.text);
        }
        EXPECT_EQ(texts, c.lines) << ToUtf8(c.text) << " in " << c.width;
    }
}

TEST_F(CanvasTest, TextRectMeasuresAndDrawsWrappedLines)
{
    THeadlessSurface surface(80, 40);
    TCanvas canvas(&surface);
    SetFont(*canvas.Font(), u"Consolas", 96, -10);

    struct Case {
        const char16_t* text;
        TRect rect;
        // Prefix traces: "&&&x&" shows "&x" (the pair gives "&", the next hides before x, the last
        // is dropped), 2 cells or 12; "&a b" shows "a b", 18 wide, which in 15 wraps to "a" and
        // "b".
        TTextFormat format;
        TRect measured;
        int32_t height;
    } cases[] = {
        {u"", {5, 5, 100, 5}, {tfCalcRect, tfWordBreak, tfNoPrefix}, {5, 5, 5, 17}, 12},
        {u"alpha beta", {0, 0, 59, 0}, {tfCalcRect, tfWordBreak}, {0, 0, 30, 24}, 24},
        {u"alpha beta", {0, 0, 59, 0}, {tfCalcRect}, {0, 0, 60, 12}, 12},
        {u"abcdefghij", {10, 20, 35, 20}, {tfCalcRect, tfWordBreak}, {10, 20, 34, 56}, 36},
        // Accelerator prefixes: "&&" is one "&", any other "&" is not shown.
        {u"a&b", {0, 0, 100, 0}, {tfCalcRect}, {0, 0, 12, 12}, 12},
        {u"a&&b", {0, 0, 100, 0}, {tfCalcRect}, {0, 0, 18, 12}, 12},
        {u"a&b", {0, 0, 100, 0}, {tfCalcRect, tfNoPrefix}, {0, 0, 18, 12}, 12},
        {u"&&&x&", {0, 0, 100, 0}, {tfCalcRect}, {0, 0, 12, 12}, 12},
        {u"&a b", {0, 0, 15, 0}, {tfCalcRect, tfWordBreak}, {0, 0, 6, 24}, 24},
    };
    // With tfCalcRect, TextRect only measures: Right becomes Left plus the widest line, Bottom
    // becomes Top plus the total height, and that height is returned. "abcdefghij" in 25 wraps to
    // abcd/efgh/ij, so Right is 10 + 24 = 34 and Bottom 20 + 36 = 56; empty text keeps Right at
    // Left but still has one line.
    for (const Case& c : cases) {
        TRect r = c.rect;
        EXPECT_EQ(canvas.TextRect(r, c.text, c.format), c.height) << ToUtf8(c.text);
        EXPECT_EQ(r, c.measured) << ToUtf8(c.text);
    }
    EXPECT_EQ(Picture(surface, {}), Rows(40, std::string(80, '.'))) << "measuring draws nothing";

    // Drawing: one line below the other from the top-left corner, in the font colour.
    canvas.Font()->SetColor(clBlue);
    canvas.Brush()->SetStyle(bsClear);
    TRect r{1, 1, 13, 1};
    // Without tfCalcRect it draws: "ab c" in 12 pixels wraps to "ab" and "c" and still returns the
    // 24-pixel height.
    EXPECT_EQ(canvas.TextRect(r, u"ab c", {tfWordBreak}), 24);
    EXPECT_EQ(r, (TRect{1, 1, 13, 1})) << "drawing leaves the rectangle";
    Rows expected(40, std::string(80, '.'));
    // Each glyph is a block one pixel narrower than its 6-pixel cell, filling the bottom 10 rows
    // of its 12-row line: the first line spans rows 1 to 12 and its blocks rows 3 to 12, the
    // second line's blocks rows 15 to 24.
    for (int y = 3; y < 13; ++y)
        expected[size_t(y)].replace(1, 11, "BBBBB.BBBBB");
    for (int y = 15; y < 25; ++y)
        expected[size_t(y)].replace(1, 5, "BBBBB");
    EXPECT_EQ(Picture(surface, {{clBlue, 'B'}}), expected);
}

TEST_F(CanvasTest, TextIsOpaqueExactlyWhenTheBrushIsSolid)
{
    struct Case {
        TBrushStyle style;
        Rows picture;
    } cases[] = {
        // "a b" in Consolas -5 (cells 3 wide, lines 6 high): the blank's cell
        // shows the background of the text only when the brush is solid.
        {bsSolid, {"..........", ".yyyyyyyyy", ".TTyyyyTTy", ".TTyyyyTTy", ".TTyyyyTTy", ".TTyyyyTTy", ".TTyyyyTTy",
                      ".........."}},
        {bsClear, {"..........", "..........", ".TT....TT.", ".TT....TT.", ".TT....TT.", ".TT....TT.", ".TT....TT.",
                      ".........."}},
    };
    // Consolas -5 gives cells of (15 + 2) / 5 = 3 and lines of 6, so "a b" at (1, 1) covers the
    // cell rectangle (1, 1)-(10, 7), and each glyph is a 2-wide block on rows 2 to 6.
    for (const Case& c : cases) {
        THeadlessSurface surface(10, 8);
        TCanvas canvas(&surface);
        SetFont(*canvas.Font(), u"Consolas", 96, -5);
        canvas.Font()->SetColor(clTeal);
        canvas.Brush()->SetColor(clYellow);
        canvas.Brush()->SetStyle(c.style);
        // The log starts after setup, so the one call it records is the TextOut below.
        TDrawLog log;
        canvas.TextOut(1, 1, u"a b");
        EXPECT_EQ(Picture(surface, {{clTeal, 'T'}, {clYellow, 'y'}}), c.picture) << int(c.style);
        ASSERT_EQ(log.Calls().size(), 1u);
        // Opaque in the log matches whether the brush filled the whole cell.
        EXPECT_EQ(log.Calls()[0].Opaque(), c.style == bsSolid);
        EXPECT_EQ(log.Calls()[0].Rect, (TRect{1, 1, 10, 7})) << "the text's cell";
    }
}

TEST_F(CanvasTest, ShapesLinesAndFills)
{
    struct Case {
        const char* name;
        std::function<void(TCanvas&)> draw;
        Rows picture;
    } cases[] = {
        {"rectangle: brush inside, pen outline inside the bounds",
            [](TCanvas& c) { c.Rectangle(1, 1, 7, 5); },
            {"........", ".pppppp.", ".pbbbbp.", ".pbbbbp.", ".pppppp.", "........"}},
        {"rectangle with a clear brush and a wide pen",
            [](TCanvas& c) {
                c.Brush()->SetStyle(bsClear);
                c.Pen()->SetWidth(2);
                // A pen 2 wide grows inward and stays within the 8x6 bounds.
                c.Rectangle(TRect{0, 0, 8, 6});
            },
            {"pppppppp", "pppppppp", "pp....pp", "pp....pp", "pppppppp", "pppppppp"}},
        {"rounded rectangle covers its bounds", [](TCanvas& c) { c.RoundRect(0, 0, 8, 6, 6, 6); },
            {".pppppp.", "pbbbbbbp", "pbbbbbbp", "pbbbbbbp", "pbbbbbbp", ".pppppp."}},
        {"fill rectangle", [](TCanvas& c) { c.FillRect({2, 1, 5, 3}); },
            {"........", "..bbb...", "..bbb...", "........", "........", "........"}},
        {"fill with a clear brush fills nothing",
            [](TCanvas& c) {
                c.Brush()->SetStyle(bsClear);
                c.FillRect({0, 0, 8, 6});
            },
            {"........", "........", "........", "........", "........", "........"}},
        {"lines stop before their end point",
            [](TCanvas& c) {
                c.MoveTo(1, 1);
                c.LineTo(6, 1);
                c.LineTo(6, 5);
                c.MoveTo(0, 5);
                // (1,1)-(6,1) sets x 1 to 5; (6,1)-(6,5) sets rows 1 to 4 at x 6; (0,5)-(3,2) sets
                // (0,5), (1,4) and (2,3); no end point is drawn.
                c.LineTo(3, 2);
            },
            {"........", ".pppppp.", "......p.", "..p...p.", ".p....p.", "p......."}},
        {"a wide pen draws a square around each pixel",
            [](TCanvas& c) {
                c.Pen()->SetWidth(3);
                c.MoveTo(2, 2);
                c.LineTo(6, 2);
                c.MoveTo(6, 4);
                // Width 3 paints the 3x3 square centred on each line pixel: x 2 to 5 on row 2 fill
                // x 1 to 6, rows 1 to 3; (6,4) and (5,4) fill x 4 to 7, rows 3 to 5.
                c.LineTo(4, 4);
            },
            {"........", ".pppppp.", ".pppppp.", ".ppppppp", "....pppp", "....pppp"}},
        {"regions: filled and framed with their own colours",
            [](TCanvas& c) {
                const TRegion r = TRegion::Rect(0, 0, 4, 4).Union(TRegion::Rect(4, 2, 8, 6));
                c.FillRgn(r, clYellow);
                // The one-pixel frame follows the inside edge of the union, so pixels where the
                // two rectangles meet stay yellow.
                c.FrameRgn(r, clRed, 1, 1);
            },
            {"rrrr....", "ryyr....", "ryyyrrrr", "rrrryyyr", "....ryyr", "....rrrr"}},
    };
    // Each case draws on a fresh white 8x6 surface with a navy pen and a silver brush; right and
    // bottom are exclusive, so Rectangle(1, 1, 7, 5) outlines columns 1 to 6 and rows 1 to 4.
    for (const Case& c : cases) {
        THeadlessSurface surface(8, 6);
        TCanvas canvas(&surface);
        canvas.Pen()->SetColor(clNavy);
        canvas.Brush()->SetColor(clSilver);
        c.draw(canvas);
        EXPECT_EQ(Picture(surface, {{clNavy, 'p'}, {clSilver, 'b'}, {clYellow, 'y'}, {clRed, 'r'}}), c.picture)
            << c.name;
    }
}

TEST_F(CanvasTest, StretchDrawScalesABitmapToTheNearestPixel)
{
    TBitmap bitmap(2, 2);
    bitmap.SetPixel(0, 0, clRed);
    bitmap.SetPixel(1, 0, clLime);
    bitmap.SetPixel(0, 1, clBlue);
    bitmap.SetPixel(1, 1, clWindow);  // resolved when stored
    EXPECT_EQ(bitmap.Pixel(1, 1), 0xFFFFFF);
    // A read outside the bitmap gives clNone.
    EXPECT_EQ(bitmap.Pixel(2, 0), clNone);

    THeadlessSurface surface(6, 5, clBlack);
    TCanvas canvas(&surface);
    // The 2x2 bitmap stretched to the 4x4 rectangle at (1, 1) makes each source pixel a 2x2 block.
    canvas.StretchDraw({1, 1, 5, 5}, &bitmap);
    // A null bitmap and an empty one both draw nothing.
    canvas.StretchDraw({0, 0, 6, 5}, nullptr);
    canvas.StretchDraw({0, 0, 6, 5}, std::make_unique<TBitmap>().get());
    EXPECT_EQ(Picture(surface, {{clRed, 'r'}, {clLime, 'g'}, {clBlue, 'b'}, {clWhite, 'w'}}, clBlack),
        (Rows{"......", ".rrgg.", ".rrgg.", ".bbww.", ".bbww."}));

    bitmap.SetSize(3, 1);  // kept where it still fits, new pixels black
    EXPECT_EQ(bitmap.Pixel(0, 0), clRed);
    EXPECT_EQ(bitmap.Pixel(2, 0), clBlack);
    // Row 1 no longer exists in the 3x1 bitmap.
    EXPECT_EQ(bitmap.Pixel(0, 1), clNone);
}

TEST_F(CanvasTest, ClipRegionIsInDeviceCoordinatesAndTheOriginMovesTheRest)
{
    THeadlessSurface surface(10, 8);
    TCanvas canvas(&surface);
    canvas.Brush()->SetColor(clRed);
    TDrawLog log;

    // SetViewportOrg returns the origin it replaces.
    EXPECT_EQ(canvas.SetViewportOrg({2, 1}), (TPoint{0, 0}));
    const TRegion clip = TRegion::Rect(0, 0, 5, 4);
    canvas.SelectClipRgn(&clip);
    // Logical (0, 0, 10, 10) lands on device (2, 1, 12, 11); the clip, given
    // in device coordinates, is not moved by the origin.
    canvas.FillRect({0, 0, 10, 10});
    // Device (2, 1, 12, 11) meets the clip (0, 0, 5, 4) at x 2 to 4, rows 1 to 3.
    EXPECT_EQ(Picture(surface, {{clRed, 'r'}}),
        (Rows{"..........", "..rrr.....", "..rrr.....", "..rrr.....", "..........", "..........", "..........",
            ".........."}));
    EXPECT_EQ(canvas.Pixels(0, 0), clRed) << "logical (0, 0) is device (2, 1)";

    canvas.SelectClipRgn(nullptr);
    EXPECT_EQ(canvas.ClipRgn(), nullptr);
    EXPECT_EQ(canvas.SetViewportOrg({0, 0}), (TPoint{2, 1}));
    canvas.Brush()->SetColor(clBlue);
    // With the origin back at (0, 0) and no clip, the surface alone cuts the fill to x 8 to 9,
    // rows 6 to 7.
    canvas.FillRect({8, 6, 20, 20});
    canvas.Font()->SetColor(clGreen);
    const TRegion left = TRegion::Rect(0, 0, 5, 8);
    canvas.SelectClipRgn(&left);
    canvas.Brush()->SetStyle(bsClear);
    SetFont(*canvas.Font(), u"Consolas", 96, -4);  // cells 2 wide, 1 pixel blocks, lines 5 high
    // Consolas -4 gives cells of 2, lines of 5 and 1-pixel blocks on rows 6 to 9, of which only 6
    // and 7 lie on the surface; blocks at x 0, 2, 4, 6 and 8 are clipped to 0, 2 and 4.
    canvas.TextOut(0, 5, u"abcde");
    EXPECT_EQ(Picture(surface, {{clRed, 'r'}, {clBlue, 'b'}, {clGreen, 'g'}}),
        (Rows{"..........", "..rrr.....", "..rrr.....", "..rrr.....", "..........", "..........",
            "g.g.g...bb", "g.g.g...bb"}))
        << "the clip limits text as well";

    // The log records origin and clip with every call.
    const std::vector<TDrawCall> fills = log.Calls(TDrawOp::FillRect);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].Origin, (TPoint{2, 1}));
    ASSERT_NE(fills[0].Clip, nullptr);
    EXPECT_EQ(*fills[0].Clip, clip);
    EXPECT_EQ(fills[1].Origin, (TPoint{0, 0}));
    EXPECT_EQ(fills[1].Clip, nullptr);
    const std::vector<TDrawCall> clips = log.Calls(TDrawOp::SelectClipRgn);
    // The clip, then nullptr, then left were selected.
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[1].Region, nullptr) << "clipping removed";
    // The new origin is carried in the call's Rect, with its x in Left.
    EXPECT_EQ(log.Calls(TDrawOp::SetViewportOrg)[0].Rect.Left, 2);
}

TEST_F(CanvasTest, ShapesAndRegionsFollowTheViewportOrigin)
{
    THeadlessSurface surface(8, 5);
    TCanvas canvas(&surface);
    // With origin (3, 2), the line lands on row 2 at x 3 to 5 (end excluded), the region moves to
    // (0, 0, 2, 2), and the inverted rectangle moves to (0, 3, 3, 4), where white turns black.
    canvas.SetViewportOrg({3, 2});
    canvas.Pen()->SetColor(clNavy);
    canvas.MoveTo(0, 0);
    canvas.LineTo(3, 0);
    canvas.FillRgn(TRegion::Rect(-3, -2, -1, 0), clRed);
    canvas.InvertRect({-3, 1, 0, 2});
    EXPECT_EQ(Picture(surface, {{clNavy, 'p'}, {clRed, 'r'}, {clBlack, 'k'}}),
        (Rows{"rr......", "rr......", "...ppp..", "kkk.....", "........"}));
}

TEST_F(CanvasTest, InvertingTwiceRestoresTheSurface)
{
    THeadlessSurface surface(12, 8);
    TCanvas canvas(&surface);
    canvas.Brush()->SetColor(TColor(0x123456));
    canvas.RoundRect(1, 1, 11, 7, 4, 4);
    SetFont(*canvas.Font(), u"Segoe UI", 96, -6);
    canvas.TextOut(2, 2, u"Hi");
    // Row-major snapshot, indexed y * width + x as used below.
    const std::vector<TColor> before = surface.Pixels();

    // Overlapping runs, as a selection over two lines.
    const TRect runs[] = {{3, 1, 12, 4}, {0, 4, 6, 8}, {4, 3, 8, 5}};
    for (const TRect& r : runs)
        canvas.InvertRect(r);
    EXPECT_NE(surface.Pixels(), before);
    EXPECT_EQ(surface.Pixel(0, 7), 0x000000) << "white becomes black";
    EXPECT_EQ(surface.Pixel(5, 2), 0x123456 ^ 0xFFFFFF) << "the rounded rectangle's inside, inverted once";
    EXPECT_EQ(surface.Pixel(4, 4), before[4 * 12 + 4]) << "inverted twice by the overlapping runs";
    for (const TRect& r : runs)
        canvas.InvertRect(r);
    EXPECT_EQ(surface.Pixels(), before);
}

TEST_F(CanvasTest, DrawLogRecordsEveryCallWithTheStateOfTheCanvas)
{
    TCanvas canvas;  // no surface: nothing to draw on, but everything is recorded
    // Constructed before any drawing, so it records every call below.
    TDrawLog log;
    SetFont(*canvas.Font(), u"Segoe UI", 96, -12);
    canvas.Brush()->SetColor(clYellow);
    canvas.TextOut(1, 2, u"plain");
    canvas.Font()->SetStyle({fsBold});
    canvas.Font()->SetColor(clRed);
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(3, 4, u"bold");
    canvas.Font()->SetName(u"Consolas");
    canvas.Font()->SetPixelsPerInch(144);
    canvas.Pen()->SetColor(clGreen);
    canvas.Pen()->SetWidth(3);
    TRect r{0, 0, 80, 0};
    canvas.TextRect(r, u"wrapped text here", {tfCalcRect, tfWordBreak, tfNoPrefix});
    canvas.Rectangle(5, 6, 7, 8);
    canvas.RoundRect(0, 0, 10, 10, 3, 4);
    // Without a surface, every pixel read gives clNone.
    EXPECT_EQ(canvas.Pixels(0, 0), clNone);

    const std::vector<TDrawCall>& calls = log.Calls();
    // TextOut, TextOut, TextRect, Rectangle and RoundRect; the property setters between them add
    // no calls.
    ASSERT_EQ(calls.size(), 5u) << ToUtf8(log.ToText());
    EXPECT_EQ(calls[0].Op, TDrawOp::TextOut);
    EXPECT_EQ(calls[0].Text, u"plain");
    EXPECT_EQ(calls[0].Font.Style, TFontStyles{});
    // The font colour never set here is clWindowText.
    EXPECT_EQ(calls[0].Font.Color, clWindowText);
    EXPECT_EQ(calls[0].BrushColor, clYellow);
    EXPECT_TRUE(calls[0].Opaque());
    EXPECT_EQ(calls[0].Canvas, &canvas);
    EXPECT_EQ(calls[0].Source, u"");

    EXPECT_EQ(calls[1].Font.Style, TFontStyles{fsBold});
    EXPECT_EQ(calls[1].Font.Color, clRed);
    EXPECT_FALSE(calls[1].Opaque());
    // Segoe at em 12 in bold: b 8 + o 8 + l 4 + d 8 = 28 wide, 15 high.
    EXPECT_EQ(calls[1].Rect, (TRect{3, 4, 3 + 4 * 7, 4 + 15})) << "bold text is wider";

    EXPECT_EQ(calls[2].Op, TDrawOp::TextRect);
    EXPECT_EQ(calls[2].Font.Name, u"Consolas");
    EXPECT_EQ(calls[2].Font.PixelsPerInch, 144);
    // Changing pixels per inch from 96 to 144 kept the point size, so height -12 became -18.
    EXPECT_EQ(calls[2].Font.Height, -18);
    EXPECT_EQ(calls[2].Format, (TTextFormat{tfCalcRect, tfWordBreak, tfNoPrefix}));
    EXPECT_EQ(calls[2].Rect, (TRect{0, 0, 80, 0})) << "the rectangle as passed";
    // Consolas at em 18 has 11-pixel cells and 22-pixel lines; 80 pixels hold 7 cells, so
    // "wrapped" (77) fits but "text here" (99) does not.
    EXPECT_EQ(calls[2].Result, 3 * 22) << "three lines of 11-pixel cells in 80 pixels";
    EXPECT_EQ(r.Bottom, 66);

    EXPECT_EQ(calls[3].Op, TDrawOp::Rectangle);
    EXPECT_EQ(calls[3].PenColor, clGreen);
    EXPECT_EQ(calls[3].PenWidth, 3);
    // RoundRect's corner sizes 3 and 4.
    EXPECT_EQ(calls[4].Size, (TSize{3, 4}));
    EXPECT_EQ(log.Texts(), (std::vector<String>{u"plain", u"bold"})) << "measuring draws no text";
    EXPECT_EQ(log.Count(TDrawOp::TextOut), 2);

    const std::string line = ToUtf8(calls[0].ToText());
    // Only substrings are checked, so the rest of the line's layout may change without failing.
    EXPECT_NE(line.find("TextOut (1,2,"), std::string::npos) << line;
    EXPECT_NE(line.find("\"plain\""), std::string::npos) << line;
    EXPECT_NE(line.find("brush $0000FFFF/solid"), std::string::npos) << line;

    // Logs nest: the inner one takes the calls while it exists.
    {
        // Constructing inner makes it the active log; destroying it hands recording back to log.
        TDrawLog inner;
        canvas.TextWidth(u"x");
        EXPECT_EQ(inner.Count(TDrawOp::TextWidth), 1);
        EXPECT_EQ(TDrawLog::Active(), &inner);
    }
    EXPECT_EQ(TDrawLog::Active(), &log);
    EXPECT_EQ(log.Count(TDrawOp::TextWidth), 0);
    canvas.TextHeight(u"x");
    // Consolas at 144 pixels per inch gives 22-pixel lines.
    EXPECT_EQ(log.Calls().back().Result, 22);
}

TEST_F(CanvasTest, MeasureTextWrapsWithTheCurrentBackend)
{
    TFont font;
    font.SetName(u"Consolas");
    font.SetHeight(-10);  // cells 6 wide, lines 12 high
    EXPECT_EQ(MeasureText(font, u"alpha beta"), (TSize{60, 12}));
    // A limit of 40 holds 6 cells; "alpha beta" (60) wraps to "alpha" and "beta", 30 wide and two
    // lines (24) high.
    EXPECT_EQ(MeasureText(font, u"alpha beta", 40), (TSize{30, 24}));
    EXPECT_EQ(MeasureText(font, u""), (TSize{0, 12}));
    // The final break adds no line: "a" and "bcd", 18 wide.
    EXPECT_EQ(MeasureText(font, u"a\r\nbcd\r\n"), (TSize{18, 24}));
    // Every width expected above depends on this backend.
    EXPECT_EQ(CanvasBackend().Name(), u"headless");
}
