#include "host/canvas_cairo/CairoCanvas.h"

#include "components/MarkdownParser.h"
#include "components/MarkdownRenderer.h"
#include "platform/Text.h"
#include "host/vcl/Controls.h"

#include <gtest/gtest.h>

#include <string>

using namespace kavo::host::vcl;

namespace {

// The longest run of pixels of exactly this colour on one row, and the row.
std::pair<int32_t, int32_t> LongestRun(const TCairoSurface& surface, TColor rgb)
{
    int32_t best = 0, bestRow = -1;
    for (int32_t y = 0; y < surface.Height(); ++y) {
        int32_t run = 0;
        for (int32_t x = 0; x < surface.Width(); ++x) {
            run = surface.Pixel(x, y) == rgb ? run + 1 : 0;
            if (run > best) {
                best = run;
                bestRow = y;
            }
        }
    }
    return {best, bestRow};
}

} // namespace

// A line through or under a word runs unbroken across it at every size; the
// letters alone never make such a run.
TEST(CairoText, StrikeOutAndUnderlineAreVisibleAtEveryDpi)
{
    const struct {
        TFontStyle style;
        double lowest, highest;  // where the line may lie, as a share of the line height
    } lines[] = {{fsStrikeOut, 0.25, 0.75}, {fsUnderline, 0.55, 1.0}};
    for (const auto& line : lines) {
        for (int32_t dpi : {96, 120, 144, 192}) {
            for (int32_t points : {8, 9, 10}) {
                TFontData font;
                font.Name = u"Segoe UI";
                font.PixelsPerInch = dpi;
                font.Height = -MulDiv(points, dpi, 72);
                font.Color = clBlack;
                const String text = u"strike";
                const int32_t width = CairoBackend().TextWidth(font, text);
                const int32_t height = CairoBackend().TextHeight(font);
                TCairoSurface surface(width + 8, height + 8);
                surface.DrawText(4, 4, font, text, clBlack, nullptr);
                const auto [plain, plainRow] = LongestRun(surface, clBlack);
                EXPECT_LT(plain, width / 2) << "letters alone";

                font.Style = {line.style};
                TCairoSurface marked(width + 8, height + 8);
                marked.DrawText(4, 4, font, text, clBlack, nullptr);
                const auto [run, row] = LongestRun(marked, clBlack);
                const std::string what = (line.style == fsStrikeOut ? "strike-out at " : "underline at ") +
                                         std::to_string(dpi) + " DPI, " + std::to_string(points) + " pt";
                EXPECT_GE(run, width - 1) << what;
                EXPECT_GE(row - 4, int32_t(line.lowest * height)) << what;
                EXPECT_LE(row - 4, int32_t(line.highest * height)) << what;
            }
        }
    }
}

// Pango measures in 32 bits of 1/1024 pixel: a run past about 2.1 million
// pixels must still measure its full width.
TEST(CairoText, RunsWiderThanPangosUnitsMeasureInFull)
{
    TFontData font;
    font.Name = u"Segoe UI";
    font.Height = -13;
    const String thousand(1000, u'x');
    const int64_t perThousand = CairoBackend().TextWidth(font, thousand);
    const int64_t width = CairoBackend().TextWidth(font, String(400000, u'x'));
    EXPECT_GT(width, (int64_t(1) << 31) / 1024);
    EXPECT_NEAR(double(width), 400.0 * double(perThousand), 400.0 * 2);

    // Characters measured one by one (cached) agree with a fresh layout.
    for (const char16_t* c : {u"x", u"W", u"i", u"\U0001F600"})
        EXPECT_EQ(CairoBackend().TextWidth(font, c), CairoBackend().TextWidth(font, c));
    TFontData bold = font;
    bold.Style = {fsBold};
    EXPECT_GT(CairoBackend().TextWidth(bold, String(10, u'W')), CairoBackend().TextWidth(font, String(10, u'W')));
    EXPECT_GE(CairoBackend().TextWidth(bold, u"W"), CairoBackend().TextWidth(font, u"W"))
        << "another font is measured anew";
}

// The hint text "a xxx...x b" with a word of 400,000 letters: the word wraps
// character by character over many lines and "b" follows it.
TEST(CairoText, AVeryLongWordIsLaidOutCharacterByCharacter)
{
    using namespace kavo::complib;
    SetCanvasBackend(&CairoBackend());
    TMdRenderStyle style;
    TMdParser parser;
    TMdRenderer renderer(&style);
    TCanvas canvas;
    const auto doc = parser.Parse(u"a " + String(400000, u'x') + u" b");
    const int32_t width = 420;
    const auto layout = renderer.Layout(canvas, doc.get(), width, 96);
    renderer.Paint(canvas, *layout, doc.get(), 0, {0, 0, width, INT32_MAX}, width);
    SetCanvasBackend(nullptr);

    const auto& chars = layout->CharMap();
    const String& text = layout->PlainText();
    ASSERT_EQ(text.substr(0, 2), u"a ");
    ASSERT_EQ(text.substr(text.find_last_not_of(u"\r\n") - 1, 2), u" b");
    ASSERT_EQ(chars.size(), 400004u);
    const TRect b = chars.back().Rect;
    const TRect x = chars[chars.size() - 3].Rect;  // the last x (a space between)
    const TRect firstX = chars[2].Rect;
    EXPECT_GT(x.Top, firstX.Top + 1000) << "the word runs over many lines";
    EXPECT_GT(x.Width(), 0);
    EXPECT_TRUE(b.Top > x.Top || b.Left >= x.Right) << "b is drawn after the word, not on it";
    EXPECT_GT(layout->TotalHeight(), b.Bottom - 1);
    for (size_t i = 3; i + 3 < chars.size(); i += 997) {
        const TRect& prev = chars[i - 1].Rect;
        const TRect& cur = chars[i].Rect;
        EXPECT_TRUE(cur.Top > prev.Top || cur.Left == prev.Right) << "character " << i;
        EXPECT_LE(cur.Right, width);
    }
}

// Widths are kept by font and text: each one measured after all the others
// on the same backend is the width a backend that measured nothing else
// gives. Fonts differ by family, size, bold and italic; a name that holds a
// NUL (Pango reads the family up to it) does not run into the text after it.
TEST(CairoText, AKeptWidthIsThatOfItsOwnFontAndText)
{
    auto fontOf = [](const String& name, int32_t height, TFontStyles style) {
        TFontData font;
        font.Name = name;
        font.Height = height;
        font.Style = style;
        return font;
    };
    const String cut = String(u"DejaVu Sans") + u'\0' + u"WWW";
    const struct {
        TFontData Font;
        String Text;
    } cases[] = {
        {fontOf(u"Segoe UI", -13, {}), u"Wi"},
        {fontOf(u"Segoe UI", -20, {}), u"Wi"},
        {fontOf(u"Segoe UI", -13, {fsBold}), u"Wi"},
        {fontOf(u"Segoe UI", -13, {fsItalic}), u"Wi"},
        {fontOf(u"Consolas", -13, {}), u"Wi"},
        {fontOf(cut, -13, {}), u"i"},
        {fontOf(u"DejaVu Sans", -13, {}), String(u"WWW") + u'\0' + u"i"},
    };
    TCairoBackend shared;
    for (const auto& c : cases)
        shared.TextWidth(c.Font, c.Text);
    for (const auto& c : cases) {
        TCairoBackend fresh;
        EXPECT_EQ(shared.TextWidth(c.Font, c.Text), fresh.TextWidth(c.Font, c.Text))
            << kavo::platform::ToUtf8(c.Font.Name) << " " << c.Font.Height << ": " << kavo::platform::ToUtf8(c.Text);
    }
}
