/*
 * Tests the markdown hint component through its public behaviour. Bars are encoded as U+E000 so
 * the platform's hint split leaves markdown whole, and the info hint style clamps and notifies.
 * The window is sized from the laid-out text at the screen's DPI, and layouts are cached on text,
 * width, DPI and fonts. Colours come from the theme, the balloon is shaped, and painting puts the
 * viewport origin and clip back. Hints are attached over a control tree, and one shared instance
 * has a managed lifetime. Painting is observed through a TDrawLog created before the paint, which
 * collects its calls.
 */
#include "components/MdHint.h"

#include "platform/Text.h"
#include "host/vcl/CanvasBackend.h"
#include "host/vcl/DrawLog.h"
#include "host/vcl/ExtCtrls.h"
#include "host/vcl/Forms.h"
#include "host/vcl/HeadlessCanvas.h"
#include "host/vcl/StdCtrls.h"
#include "host/vcl/UserDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kavo::complib;
using namespace kavo::host::vcl;
using kavo::platform::ToUtf8;

namespace {

using TWindowPtr = std::unique_ptr<TCustomHintWindow, TFreeDeleter>;
template <typename T>
using TOwned = std::unique_ptr<T, TFreeDeleter>;

class MdHint : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Undoes the global state the tests change: the shared hint made by MdHintInstance or
        // AttachMdHints, a class set with SetMdHintClass, and what ResetControlsState covers. The
        // hint is freed before the class is cleared, so the next test's first MdHintInstance makes
        // a plain TKavoMdHint.
        FreeMdHint();
        SetMdHintClass(nullptr);
        ResetControlsState();
    }

    // The title and description play the parts that splitting a "title|description" hint would
    // give.
    static TWindowPtr Window(const std::u16string& title, const std::u16string& description = u"")
    {
        TWindowPtr window(new TCustomHintWindow(nullptr));
        window->Title = title;
        window->Description = description;
        return window;
    }
};

// A host whose theme answers its own colours.
class TThemedHint : public TKavoMdHint {
public:
    explicit TThemedHint(TComponent* AOwner) : TKavoMdHint(AOwner) {}
    String ClassName() const override { return u"TThemedHint"; }
    // Calls the base first, so with Dark false the colours are exactly the base's. With Dark true
    // only back and text are replaced.
    void GetThemeColors(TColor& Back, TColor& Text) override
    {
        TKavoMdHint::GetThemeColors(Back, Text);
        if (Dark) {
            Back = 0x202020;
            Text = 0xE0E0E0;
        }
    }
    // True by default. Tests flip it between sizing and painting to stand in for a theme switch.
    bool Dark = true;
};

// Measures like the headless backend until told to fail.
class TFailingBackend : public TCanvasBackend {
public:
    // Set only after the hint has been sized, so the layout is measured normally and only later
    // measuring throws.
    bool Fail = false;
    String Name() const override { return u"failing"; }
    int32_t TextWidth(const TFontData& font, std::u16string_view text) override
    {
        Check();
        return HeadlessBackend().TextWidth(font, text);
    }
    int32_t TextHeight(const TFontData& font) override
    {
        Check();
        return HeadlessBackend().TextHeight(font);
    }
    // Never checks Fail, so creating surfaces keeps working while measuring fails.
    std::unique_ptr<TSurface> CreateSurface(int32_t width, int32_t height, TColor background) override
    {
        return HeadlessBackend().CreateSurface(width, height, background);
    }

private:
    void Check() const
    {
        if (Fail)
            throw std::runtime_error("measuring failed");
    }
};

std::vector<String> DrawnTexts(const TDrawLog& log)
{
    std::vector<String> texts;
    // One string per TextOut call, in paint order, so a table cell or a paragraph each shows up as
    // its own entry.
    for (const TDrawCall& c : log.Calls(TDrawOp::TextOut))
        texts.push_back(c.Text);
    return texts;
}

} // namespace

TEST_F(MdHint, EncodeHint)
{
    const struct {
        const char16_t* Markdown;
        const char16_t* Encoded;
    } cases[] = {
        {u"a|b|c", u"a\uE000b\uE000c"},
        {u"", u""},
        {u"no bars", u"no bars"},
        {u"||", u"\uE000\uE000"},
        {u"a\uE000b", u"a\uE000b"},  // already encoded
    };
    // Each case checks three things. Encoding replaces every '|' with U+E000, and encoding twice
    // gives the same result, as an already encoded U+E000 stays as it is. The platform's SplitHint
    // then finds no bar, so the whole text stays in the title and the description is empty.
    for (const auto& c : cases) {
        EXPECT_EQ(TKavoMarkdownBalloonHint::EncodeHint(c.Markdown), c.Encoded) << ToUtf8(c.Markdown);
        EXPECT_EQ(TKavoMarkdownBalloonHint::EncodeHint(TKavoMarkdownBalloonHint::EncodeHint(c.Markdown)), c.Encoded);
        String title, description;
        TCustomHint::SplitHint(TKavoMarkdownBalloonHint::EncodeHint(c.Markdown), title, description);
        EXPECT_TRUE(description.empty()) << "an encoded text is never split";
    }
}

TEST_F(MdHint, StyleDefaultsAndBounds)
{
    TOwned<TKavoInfoHintStyle> style(new TKavoInfoHintStyle(nullptr));
    EXPECT_EQ(style->MaxWidth(), 420);
    EXPECT_EQ(style->Padding(), 8);
    EXPECT_EQ(style->BackColor(), clInfoBk);
    EXPECT_EQ(style->BorderColor(), clWindowFrame);
    EXPECT_EQ(style->ShowDelay(), 350);
    EXPECT_EQ(style->MarkdownStyle()->BaseFont()->Name(), u"Segoe UI");

    int changes = 0;
    TObject* sender = nullptr;
    style->OnChange = [&](TObject* o) { ++changes, sender = o; };
    // Setters clamp and fire OnChange only when the stored value changes. MaxWidth 10 is raised to
    // 40 (one change), then 39 also stores 40 (no change). Padding -5 becomes 0, and setting
    // padding 0 again fires nothing. A border equal to the default fires nothing. A ShowDelay
    // change is stored but does not fire OnChange.
    const struct {
        const char* Name;
        void (*Set)(TKavoInfoHintStyle&, int32_t);
        int32_t (*Get)(const TKavoInfoHintStyle&);
        int32_t Value, Stored;
        int Changes;
    } cases[] = {
        {"MaxWidth", [](TKavoInfoHintStyle& s, int32_t v) { s.SetMaxWidth(v); },
            [](const TKavoInfoHintStyle& s) { return s.MaxWidth(); }, 10, 40, 1},
        {"MaxWidth", [](TKavoInfoHintStyle& s, int32_t v) { s.SetMaxWidth(v); },
            [](const TKavoInfoHintStyle& s) { return s.MaxWidth(); }, 39, 40, 0},
        {"MaxWidth", [](TKavoInfoHintStyle& s, int32_t v) { s.SetMaxWidth(v); },
            [](const TKavoInfoHintStyle& s) { return s.MaxWidth(); }, 500, 500, 1},
        {"Padding", [](TKavoInfoHintStyle& s, int32_t v) { s.SetPadding(v); },
            [](const TKavoInfoHintStyle& s) { return s.Padding(); }, -5, 0, 1},
        {"Padding", [](TKavoInfoHintStyle& s, int32_t v) { s.SetPadding(v); },
            [](const TKavoInfoHintStyle& s) { return s.Padding(); }, 0, 0, 0},
        {"BackColor", [](TKavoInfoHintStyle& s, int32_t v) { s.SetBackColor(v); },
            [](const TKavoInfoHintStyle& s) { return s.BackColor(); }, 0x123456, 0x123456, 1},
        {"BorderColor", [](TKavoInfoHintStyle& s, int32_t v) { s.SetBorderColor(v); },
            [](const TKavoInfoHintStyle& s) { return s.BorderColor(); }, clWindowFrame, clWindowFrame, 0},
        {"ShowDelay", [](TKavoInfoHintStyle& s, int32_t v) { s.SetShowDelay(v); },
            [](const TKavoInfoHintStyle& s) { return s.ShowDelay(); }, 100, 100, 0},
    };
    for (const auto& c : cases) {
        changes = 0;
        c.Set(*style, c.Value);
        EXPECT_EQ(c.Get(*style), c.Stored) << c.Name << " " << c.Value;
        EXPECT_EQ(changes, c.Changes) << c.Name << " " << c.Value;
    }
    // Changes of the markdown style reach the hint style's OnChange.
    changes = 0;
    // Changes inside the nested markdown style, a colour and a heading size, are forwarded as two
    // OnChange calls with the hint style itself as sender.
    style->MarkdownStyle()->SetLinkColor(0x010203);
    style->MarkdownStyle()->H2()->SetFontSize(30);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(sender, style.get());
    TMdRenderStyle other;
    other.SetListIndent(3);
    // SetMarkdownStyle takes the other style's values but keeps its own object, so the pointer
    // still differs from &other.
    style->SetMarkdownStyle(&other);
    EXPECT_EQ(style->MarkdownStyle()->ListIndent(), 3);
    EXPECT_NE(style->MarkdownStyle(), &other);
}

TEST_F(MdHint, WindowSize)
{
    // "a" lays out 32 high at 96 DPI (8 + 16 + 8) and 49 at 144 (12 + 25 + 12).
    // The hint takes the DPI of the screen it shows on, whatever DPI its
    // style's font was made at.
    const struct {
        TBalloonHintStyle Style;
        int32_t FontPpi, ScreenPpi, MaxWidth, Padding;
        int32_t Width, Height;
    } cases[] = {
        {bhsStandard, 96, 96, 420, 8, 436, 48},
        {bhsStandard, 96, 144, 420, 8, 654, 73},
        {bhsStandard, 144, 96, 420, 8, 436, 48},
        {bhsStandard, 144, 144, 420, 8, 654, 73},
        {bhsBalloon, 96, 96, 420, 8, 436, 58},
        {bhsBalloon, 96, 144, 420, 8, 654, 88},
        {bhsBalloon, 144, 96, 420, 8, 436, 58},
        {bhsStandard, 96, 96, 420, 0, 420, 32},
        {bhsStandard, 96, 96, 10, 8, 56, 48},    // at least 40
    };
    // Width is the max width scaled to the screen's DPI plus the scaled padding on both sides: 420
    // + 2*8 = 436 at 96, 630 + 2*12 = 654 at 144. Height is the layout's 32 (49) plus the same
    // padding: 48 (73). A balloon adds 10 (15) for the arrow. Padding 0 gives exactly 420 by 32,
    // and MaxWidth 10 is clamped to 40, so 40 + 16 = 56. Rows differing only in FontPpi must
    // agree.
    for (const auto& c : cases) {
        Screen().SetPixelsPerInch(c.ScreenPpi);
        TOwned<TKavoMarkdownBalloonHint> hint(new TKavoMarkdownBalloonHint(nullptr));
        TOwned<TKavoInfoHintStyle> style(new TKavoInfoHintStyle(nullptr));
        style->MarkdownStyle()->BaseFont()->SetPixelsPerInch(c.FontPpi);
        style->SetMaxWidth(c.MaxWidth);
        style->SetPadding(c.Padding);
        hint->SetHintStyle(style.get());
        hint->SetStyle(c.Style);
        TWindowPtr window = Window(u"a");
        hint->SetHintSize(window.get());
        EXPECT_EQ(window->Width(), c.Width) << c.FontPpi << " " << c.ScreenPpi << " " << c.MaxWidth;
        EXPECT_EQ(window->Height(), c.Height) << c.FontPpi << " " << c.ScreenPpi << " " << c.MaxWidth;
    }
}

// Code lines never wrap: a line longer than the scaled width holds widens the
// hint to hold it, box and padding included, up to twice that width. The
// line needs 8 + 8 + its width + 8 + 8 (12 each at 144 DPI); mono 8 (12) per
// character.
TEST_F(MdHint, ACodeLineLongerThanTheWidthWidensTheHint)
{
    // At 96 DPI the text width is 420. 48 characters need 32 + 384 = 416 and fit, while 49 need 32
    // + 392 = 424 and widen the hint to 424 + 16. 101 characters need exactly 840, the cap of
    // twice the width, and 102 would need 848 so they stay at 840 + 16. At 144 DPI: 48 + 48*12 =
    // 624 fits in 630, and 49 need 636.
    const struct {
        int32_t Dpi;
        size_t Chars;
        int32_t Width;
    } cases[] = {
        {96, 48, 420 + 16},
        {96, 49, 32 + 49 * 8 + 16},
        {96, 101, 32 + 101 * 8 + 16},
        {96, 102, 840 + 16},
        {96, 400, 840 + 16},
        {144, 48, 630 + 24},
        {144, 49, 48 + 49 * 12 + 24},
    };
    for (const auto& c : cases) {
        Screen().SetPixelsPerInch(c.Dpi);
        TOwned<TKavoMarkdownBalloonHint> hint(new TKavoMarkdownBalloonHint(nullptr));
        TWindowPtr window = Window(u"Words that wrap in the width the hint has.\r\n\r\n```\r\n"
            + std::u16string(c.Chars, u'x') + u"\r\n```");
        hint->SetHintSize(window.get());
        EXPECT_EQ(window->Width(), c.Width) << c.Chars << " at " << c.Dpi;
        // Laid out at that width, text and all.
        EXPECT_EQ(hint->RenderWidth(), c.Width - 2 * MulDiv(8, c.Dpi, 96));
        ASSERT_NE(hint->RenderedLayout(), nullptr);
        EXPECT_EQ(hint->RenderedLayout()->BlockRects().back().Rect.Right, hint->RenderWidth() - MulDiv(8, c.Dpi, 96));
    }
}

TEST_F(MdHint, TitleAndDescriptionBecomeParagraphs)
{
    const struct {
        const char16_t* Title;
        const char16_t* Description;
        std::vector<String> Texts;
        int32_t Height;
    } cases[] = {
        {u"T", u"", {u"T"}, 48},
        {u"T", u"D", {u"T", u"D"}, 72},
        {u"a\uE000b", u"", {u"a|b"}, 48},
        {u"", u"D", {u"D"}, 48},  // an empty title adds no block
    };
    // Title and description each become a paragraph: one paragraph gives 48 high, and a second
    // adds 24 for 72. The U+E000 in a title is drawn back as '|'. An empty title gives no block,
    // so a lone description is 48 high like a lone title.
    for (const auto& c : cases) {
        TOwned<TKavoMarkdownBalloonHint> hint(new TKavoMarkdownBalloonHint(nullptr));
        hint->SetStyle(bhsStandard);
        TWindowPtr window = Window(c.Title, c.Description);
        hint->SetHintSize(window.get());
        TDrawLog log;
        hint->PaintHint(window.get());
        EXPECT_EQ(DrawnTexts(log), c.Texts) << ToUtf8(c.Title) << "|" << ToUtf8(c.Description);
        EXPECT_EQ(window->Height(), c.Height) << ToUtf8(c.Title) << "|" << ToUtf8(c.Description);
    }
}

TEST_F(MdHint, ParsedAndLaidOutOncePerTextWidthDpiAndFonts)
{
    TOwned<TKavoMarkdownBalloonHint> hint(new TKavoMarkdownBalloonHint(nullptr));
    TOwned<TKavoInfoHintStyle> style(new TKavoInfoHintStyle(nullptr));
    hint->SetHintStyle(style.get());
    TWindowPtr window = Window(u"**x**", u"y");
    // Sizes and paints once, then reports how many layouts the hint has made so far.
    auto show = [&] {
        hint->SetHintSize(window.get());
        hint->PaintHint(window.get());
        return hint->LayoutCount();
    };
    const struct {
        const char* Change;
        std::function<void()> Apply;
        int32_t Count;
    } steps[] = {
        {"first show", [] {}, 1},
        {"same again", [] {}, 1},
        {"a colour set", [&] { style->MarkdownStyle()->ApplyThemeDefaults(true); }, 1},
        {"back and border", [&] { style->SetBackColor(0x202020); }, 1},
        {"another text", [&] { window->Description = std::u16string(1, u'z'); }, 2},
        {"the maximum width", [&] { style->SetMaxWidth(300); }, 3},
        {"the screen's DPI", [&] { Screen().SetPixelsPerInch(120); }, 4},
        {"the font's DPI alone", [&] { style->MarkdownStyle()->BaseFont()->SetPixelsPerInch(96); }, 4},
        {"a font size", [&] { style->MarkdownStyle()->H1()->SetFontSize(30); }, 5},
        {"the base font", [&] { style->MarkdownStyle()->BaseFont()->SetName(u"Consolas"); }, 6},
        {"a spacing", [&] { style->MarkdownStyle()->SetParagraphSpacing(4); }, 7},
        {"the padding", [&] { style->SetPadding(2); }, 7},
        {"the hint style", [&] { hint->SetHintStyle(nullptr); }, 8},
    };
    // Steps are cumulative, each judged against the count after the previous one. Colours, back
    // and border do not lay out again. Text, max width, screen DPI, a font size, the base font, a
    // spacing and the hint style do. The font's own DPI does not, since the screen's DPI is used.
    // Padding does not either: the window grows by the padding, so the render width, max width
    // scaled, stays the same.
    for (const auto& s : steps) {
        s.Apply();
        EXPECT_EQ(show(), s.Count) << s.Change;
    }

    // Showing through the platform hint machinery uses the same cache.
    TOwned<TPanel> panel(new TPanel(nullptr));
    panel->SetHint(u"**x**|w");
    // The panel's description "w" differs from the last text shown, so the first show lays out
    // once. The second finds the same text cached, so the total goes from 8 to 9.
    hint->ShowHint(panel.get());
    hint->ShowHint(panel.get());
    EXPECT_EQ(hint->LayoutCount(), 9);
}

TEST_F(MdHint, AFreedStyleIsNeverUsed)
{
    TOwned<TKavoMarkdownBalloonHint> hint(new TKavoMarkdownBalloonHint(nullptr));
    auto* style = new TKavoInfoHintStyle(nullptr);
    style->SetMaxWidth(100);
    hint->SetHintStyle(style);
    TWindowPtr window = Window(u"a");
    hint->SetHintSize(window.get());
    // 100 plus 8 padding on each side.
    EXPECT_EQ(window->Width(), 116);
    style->Free();
    // The hint learns that the style was freed and drops its pointer rather than keeping a
    // dangling one.
    EXPECT_EQ(hint->HintStyle(), nullptr);
    // Painting right away lays out again with the hint's own style.
    TDrawLog log;
    hint->PaintHint(window.get());
    EXPECT_EQ(hint->LayoutCount(), 2);
    EXPECT_EQ(DrawnTexts(log), (std::vector<String>{u"a"}));
    hint->SetHintSize(window.get());
    // Back to the hint's own style, so the default 420 + 16.
    EXPECT_EQ(window->Width(), 436);
}

TEST_F(MdHint, ThemeColoursAndBorders)
{
    const struct {
        bool Dark;
        TColor Back, Border, Text, CodeBg;
    } cases[] = {
        {false, clInfoBk, 0x808080, clInfoText, 0xF0F0F0},
        {true, 0x202020, 0x666666, 0xE0E0E0, 0x333333},
    };
    // In the light case the border becomes 0x808080 instead of the style default clWindowFrame.
    // The dark case takes back and text from TThemedHint together with a different border and code
    // background. The paint fills the shape once in the back colour, frames it once, one pixel
    // wide, in the border colour, and draws the text in the text colour.
    for (const auto& c : cases) {
        TOwned<TThemedHint> hint(new TThemedHint(nullptr));
        hint->Dark = c.Dark;
        TWindowPtr window = Window(u"a");
        hint->SetHintSize(window.get());
        TKavoInfoHintStyle* style = hint->HintStyle();
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->BackColor(), c.Back);
        EXPECT_EQ(style->BorderColor(), c.Border);
        EXPECT_EQ(style->MarkdownStyle()->BaseFont()->Color(), c.Text);
        EXPECT_EQ(style->MarkdownStyle()->CodeBgColor(), c.CodeBg);

        TDrawLog log;
        hint->PaintHint(window.get());
        ASSERT_EQ(log.Count(TDrawOp::FillRgn), 1);
        ASSERT_EQ(log.Count(TDrawOp::FrameRgn), 1);
        EXPECT_EQ(log.Calls(TDrawOp::FillRgn)[0].Color, c.Back);
        EXPECT_EQ(log.Calls(TDrawOp::FrameRgn)[0].Color, c.Border);
        EXPECT_EQ(log.Calls(TDrawOp::FrameRgn)[0].Size, (TSize{1, 1}));
        ASSERT_EQ(log.Count(TDrawOp::TextOut), 1);
        EXPECT_EQ(log.Calls(TDrawOp::TextOut)[0].Font.Color, c.Text);
    }

    // A theme switch shows at the next sizing without a new layout.
    TOwned<TThemedHint> hint(new TThemedHint(nullptr));
    hint->Dark = false;
    TWindowPtr window = Window(u"a");
    hint->SetHintSize(window.get());
    // Dark is flipped after sizing. The paint alone picks up the dark back colour and still makes
    // no second layout, matching the cache ignoring colours.
    hint->Dark = true;
    hint->PaintHint(window.get());
    EXPECT_EQ(hint->HintStyle()->BackColor(), 0x202020);
    EXPECT_EQ(hint->LayoutCount(), 1);

    // The hint's own style is themed even when another one is in use.
    TOwned<TKavoInfoHintStyle> outside(new TKavoInfoHintStyle(nullptr));
    // With an outside style in use, theming still updates the hint's own style (back to clInfoBk
    // for light). The outside style's border keeps its clWindowFrame default instead of the themed
    // 0x808080.
    TKavoInfoHintStyle* own = hint->HintStyle();
    hint->SetHintStyle(outside.get());
    hint->Dark = false;
    hint->SetHintSize(window.get());
    EXPECT_EQ(own->BackColor(), clInfoBk);
    EXPECT_EQ(outside->BorderColor(), clWindowFrame);

    // The shared hint's platform settings.
    TKavoMdHint* shared = MdHintInstance();
    // The shared hint uses the standard rectangle, HideAfter -1 and a 1000 delay.
    EXPECT_EQ(shared->Style(), bhsStandard);
    EXPECT_EQ(shared->HideAfter(), -1);
    EXPECT_EQ(shared->Delay(), 1000);
}

TEST_F(MdHint, BalloonShapeAndArrow)
{
    const struct {
        TBalloonHintStyle Style;
        bool PopAbove;
        int32_t Width;
        int32_t TipX;       // the tip's x, or -1 without an arrow
        bool TipAtBottom;
    } cases[] = {
        {bhsBalloon, false, 100, 40, false},
        {bhsBalloon, true, 100, 40, true},
        {bhsBalloon, false, 20, 10, false},   // raised to the arrow's size
        {bhsStandard, false, 100, -1, false},
    };
    // The width is set after sizing so each case controls it. PopAbove chooses whether the arrow
    // sits at the bottom or the top. The first FillRect paints the whole window green, so anything
    // the shape region leaves uncovered stays green.
    for (const auto& c : cases) {
        TOwned<TKavoMarkdownBalloonHint> hint(new TKavoMarkdownBalloonHint(nullptr));
        hint->SetStyle(c.Style);
        TWindowPtr window = Window(u"a");
        hint->SetHintSize(window.get());
        window->SetWidth(c.Width);
        window->PopAbove = c.PopAbove;
        const int32_t h = window->Height();
        TDrawLog log;
        hint->PaintHint(window.get());

        // Everything outside the shape is pure green.
        const std::vector<TDrawCall> fills = log.Calls(TDrawOp::FillRect);
        ASSERT_FALSE(fills.empty());
        EXPECT_EQ(fills[0].Rect, (TRect{0, 0, c.Width, h}));
        EXPECT_EQ(fills[0].BrushColor, 0x00FF00);

        const std::vector<TDrawCall> shapes = log.Calls(TDrawOp::FillRgn);
        ASSERT_EQ(shapes.size(), 1u);
        const TRegion& shape = *shapes[0].Region;
        const TRect bounds = shape.Bounds();
        EXPECT_EQ(bounds.Left, 0);
        EXPECT_EQ(bounds.Right, c.Width);
        if (c.TipX < 0) {
            EXPECT_EQ(bounds, (TRect{0, 0, c.Width, h}));
            continue;
        }
        // The row nearest the tip holds one short span around its x.
        const TRegion::TBand& tipBand = c.TipAtBottom ? shape.Bands().back() : shape.Bands().front();
        ASSERT_EQ(tipBand.Spans.size(), 1u);
        EXPECT_LE(tipBand.Spans[0].Left, c.TipX);
        EXPECT_GE(tipBand.Spans[0].Right, c.TipX);
        EXPECT_LE(tipBand.Spans[0].Right - tipBand.Spans[0].Left, 3);
        // The body leaves the arrow's height free on the tip's side.
        const int32_t bodyRow = c.TipAtBottom ? h - 11 : 10;
        EXPECT_TRUE(shape.Contains(c.Width / 2, bodyRow));
        EXPECT_FALSE(shape.Contains(c.Width - 1, c.TipAtBottom ? h - 5 : 5));
    }
}

TEST_F(MdHint, PaintsTheTextInsideTheBody)
{
    TOwned<TKavoMarkdownBalloonHint> hint(new TKavoMarkdownBalloonHint(nullptr));
    hint->SetStyle(bhsBalloon);
    TWindowPtr window = Window(u"a");
    hint->SetHintSize(window.get());
    TDrawLog log;
    hint->PaintHint(window.get());
    const std::vector<TDrawCall> texts = log.Calls(TDrawOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    // Origin at the body's corner plus the padding; clipped to the shape.
    EXPECT_EQ(texts[0].Origin, (TPoint{8, 18}));
    ASSERT_NE(texts[0].Clip, nullptr);
    EXPECT_EQ(*texts[0].Clip, *log.Calls(TDrawOp::FillRgn)[0].Region);
    EXPECT_EQ(texts[0].Rect, (TRect{8, 8, 15, 24}));
    // Both go back afterwards.
    EXPECT_EQ(window->Canvas()->ViewportOrg(), (TPoint{0, 0}));
    EXPECT_EQ(window->Canvas()->ClipRgn(), nullptr);

    // On pixels: green outside the rounded corners, the border, the body.
    TOwned<TKavoMarkdownBalloonHint> plain(new TKavoMarkdownBalloonHint(nullptr));
    plain->SetStyle(bhsStandard);
    TOwned<TPanel> host(new TPanel(nullptr));
    host->SetHint(u"a");
    // Shown through the platform's ShowHint on a hinted panel, then copied pixel by pixel to a
    // white headless surface. The corner pixels stay green because the standard shape rounds its
    // corners. The top middle pixel is the border, and row 3 is the body.
    plain->ShowHint(host.get());
    TCustomHintWindow* shown = plain->HintWindow();
    ASSERT_NE(shown, nullptr);
    THeadlessSurface surface(shown->Width(), shown->Height(), clWhite);
    TCanvas canvas(&surface);
    shown->PaintTo(canvas, 0, 0);
    EXPECT_EQ(surface.Pixel(0, 0), 0x00FF00);
    EXPECT_EQ(surface.Pixel(shown->Width() / 2, 0), ColorToRGB(clWindowFrame));
    EXPECT_EQ(surface.Pixel(shown->Width() / 2, 3), ColorToRGB(clInfoBk));
    EXPECT_EQ(surface.Pixel(shown->Width() - 1, shown->Height() - 1), 0x00FF00);
}

TEST_F(MdHint, OriginAndClipComeBackWhenPaintingFails)
{
    TOwned<TKavoMarkdownBalloonHint> hint(new TKavoMarkdownBalloonHint(nullptr));
    TWindowPtr window = Window(u"a");
    hint->SetHintSize(window.get());
    TFailingBackend backend;
    // Installed only after sizing, so the layout exists and the failure comes from measuring
    // during the paint.
    SetCanvasBackend(&backend);
    backend.Fail = true;
    TCanvas& canvas = *window->Canvas();
    const TRegion before = TRegion::Rect(1, 2, 3, 4);
    // A clip set beforehand must come back as it was, not be reset to none.
    canvas.SelectClipRgn(&before);
    EXPECT_THROW(hint->PaintHint(window.get()), std::runtime_error);
    EXPECT_EQ(canvas.ViewportOrg(), (TPoint{0, 0}));
    ASSERT_NE(canvas.ClipRgn(), nullptr);
    EXPECT_EQ(*canvas.ClipRgn(), before);
    SetCanvasBackend(nullptr);
}

TEST_F(MdHint, AttachMdHints)
{
    TOwned<TFrame> frame(new TFrame(nullptr));
    frame->SetHint(u"Frame|hint");
    auto* group = new TRadioGroup(frame.get());
    group->SetParent(frame.get());
    group->Items()->SetText(u"One\r\nTwo\r\nThree");
    group->SetHint(u"Title|The description");
    group->Buttons(2)->SetHint(u"Own|hint");
    auto* panel = new TPanel(frame.get());
    panel->SetParent(frame.get());
    auto* label = new TLabel(frame.get());
    label->SetParent(panel);
    label->SetHint(u"|a|b|\n|-|-|");
    auto* silent = new TCheckBox(frame.get());
    silent->SetParent(panel);

    // A null root is accepted. A second attach must change nothing, which holds because encoding
    // an encoded hint leaves it as it is.
    AttachMdHints(nullptr);
    AttachMdHints(frame.get());
    AttachMdHints(frame.get());  // a second time changes nothing

    // The frame gets the shared hint as its own, but its hint text is expected to stay unencoded.
    EXPECT_EQ(frame->OwnCustomHint(), MdHintInstance());
    EXPECT_EQ(label->CustomHint(), MdHintInstance());
    EXPECT_EQ(frame->Hint(), u"Frame|hint");
    const std::u16string encodedGroup = u"Title\uE000The description";
    EXPECT_EQ(group->Hint(), encodedGroup);
    EXPECT_TRUE(group->ShowHint());
    // Buttons 0 and 1 have no hint of their own and are expected to get the group's encoded hint,
    // ShowHint and the shared hint. Button 2 keeps its own hint, encoded.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(group->Buttons(i)->Hint(), encodedGroup) << i;
        EXPECT_TRUE(group->Buttons(i)->ShowHint()) << i;
        EXPECT_EQ(group->Buttons(i)->CustomHint(), MdHintInstance()) << i;
    }
    EXPECT_EQ(group->Buttons(2)->Hint(), u"Own\uE000hint");
    // Every bar of the pipe table is encoded, so the platform's split keeps the table whole. The
    // check box without a hint gets none and keeps ShowHint off.
    EXPECT_EQ(label->Hint(), u"\uE000a\uE000b\uE000\n\uE000-\uE000-\uE000");
    EXPECT_TRUE(label->ShowHint());
    EXPECT_EQ(silent->Hint(), u"");
    EXPECT_FALSE(silent->ShowHint());

    // The pipe table comes through the library's split whole and is drawn as a table.
    TDrawLog log;
    // Hovering shows the shared hint. The two header cells are drawn as separate texts. The three
    // FillRects are the window background, the area outside the shape and the table's header row.
    EXPECT_NE(TUserDriver::Hover(label), nullptr);
    std::vector<String> texts = DrawnTexts(log);
    EXPECT_EQ(texts, (std::vector<String>{u"a", u"b"}));
    EXPECT_EQ(log.Count(TDrawOp::FillRect), 3) << "the window's background, outside the shape, the header row";
    HideMdHint();
    EXPECT_FALSE(MdHintInstance()->ShowingHint());
}

TEST_F(MdHint, SharedInstanceLifetime)
{
    // With no shared hint yet, hiding and freeing do nothing. The first MdHintInstance creates the
    // hint with no owner, and later calls return the same one.
    HideMdHint();  // nothing to hide
    FreeMdHint();  // nothing to free
    TKavoMdHint* first = MdHintInstance();
    EXPECT_EQ(MdHintInstance(), first);
    EXPECT_EQ(first->Owner(), nullptr);
    EXPECT_EQ(first->ClassName(), u"TKavoMdHint");

    TOwned<TPanel> panel(new TPanel(nullptr));
    AttachMdHints(panel.get());
    EXPECT_EQ(panel->CustomHint(), first);

    // A class set now applies to the next shared hint only.
    SetMdHintClass(MdHintClassOf<TThemedHint>());
    EXPECT_EQ(MdHintInstance(), first);
    const int64_t live = TComponent::LiveCount();
    FreeMdHint();
    EXPECT_LT(TComponent::LiveCount(), live);
    EXPECT_EQ(panel->CustomHint(), nullptr) << "controls forget a freed hint";
    TKavoMdHint* second = MdHintInstance();
    EXPECT_EQ(second->ClassName(), u"TThemedHint");
    EXPECT_EQ(MdHintInstance(), second);
    HideMdHint();
    FreeMdHint();
    // Cleared after freeing, so the next instance is a plain TKavoMdHint again, which TearDown
    // frees.
    SetMdHintClass(nullptr);
    EXPECT_EQ(MdHintInstance()->ClassName(), u"TKavoMdHint");
}
