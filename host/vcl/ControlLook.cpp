/*
 * Draws the standard control pieces on a TCanvas out of filled rectangles, pen lines, rounded
 * rectangles and text. Frames and bevels are four one-pixel strips, and arrows are stacked strips
 * that grow from the tip. Check and radio glyphs, scroll bars and captions are built from those
 * pieces. The shared fill helper leaves the brush solid and coloured, so callers see the brush
 * changed. DrawCaption measures text through the canvas backend, puts the font colour back and
 * leaves the brush solid when it is done.
 */
#include "host/vcl/ControlLook.h"

#include "host/vcl/CanvasBackend.h"
#include "host/vcl/SysUtils.h"

#include <algorithm>

namespace kavo::host::vcl {

// Converts a 96-DPI size to the screen's DPI through MulDiv, so at 192 DPI a 13-pixel box becomes
// 26 pixels.
int32_t ScaleToScreen(int32_t Pixels) { return MulDiv(Pixels, Screen().PixelsPerInch(), 96); }

namespace {

// Sets a solid brush of Color and leaves it set, so any later fill or text on the canvas uses this
// brush unless it is set again.
void Fill(TCanvas& Canvas, const TRect& Rect, TColor Color)
{
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Brush()->SetColor(Color);
    Canvas.FillRect(Rect);
}

} // namespace

void DrawFrame(TCanvas& Canvas, const TRect& Rect, TColor Color)
{
    DrawBevel(Canvas, Rect, Color, Color);
}

// An empty or inverted rectangle draws nothing. r and b are the last column and row inside Rect,
// so every strip stays inside it: for Rect {0,0,10,5} the top strip is {0,0,10,1} and the right
// strip is {9,0,10,5}. The bottom-right strips are filled last, so the top-right and bottom-left
// corner pixels take the BottomRight colour.
void DrawBevel(TCanvas& Canvas, const TRect& Rect, TColor TopLeft, TColor BottomRight)
{
    if (Rect.Width() <= 0 || Rect.Height() <= 0)
        return;
    const int32_t l = Rect.Left, t = Rect.Top, r = Rect.Right - 1, b = Rect.Bottom - 1;
    Fill(Canvas, {l, t, r + 1, t + 1}, TopLeft);
    Fill(Canvas, {l, t, l + 1, b + 1}, TopLeft);
    Fill(Canvas, {l, b, r + 1, b + 1}, BottomRight);
    Fill(Canvas, {r, t, r + 1, b + 1}, BottomRight);
}

// For a 16x16 Rect, n = max(2, 16/4) = 4 and the centre is (7,7). An Up arrow fills rows 5 to 8
// with widths 1, 3, 5 and 7, so the tip is at the top. Rectangles smaller than 8 pixels still get
// the minimum of two rows.
void DrawArrow(TCanvas& Canvas, const TRect& Rect, TArrowDirection Direction, TColor Color)
{
    const bool vertical = Direction == TArrowDirection::Up || Direction == TArrowDirection::Down;
    // n rows (or columns) from the tip, the widest 2n - 1 pixels.
    const int32_t n = std::max(2, std::min(Rect.Width(), Rect.Height()) / 4);
    // The centre pixel rounds toward the top-left on even sizes: a width of 16 gives cx = Left +
    // 7.
    const int32_t cx = Rect.Left + (Rect.Width() - 1) / 2, cy = Rect.Top + (Rect.Height() - 1) / 2;
    for (int32_t i = 0; i < n; ++i) {
        // Up and Left grow from the tip at i = 0. Down and Right start at the widest row and end
        // at the tip, which turns the arrow the other way.
        const int32_t half = Direction == TArrowDirection::Down || Direction == TArrowDirection::Right ? n - 1 - i : i;
        if (vertical) {
            const int32_t y = cy - n / 2 + i;
            Fill(Canvas, {cx - half, y, cx + half + 1, y + 1}, Color);
        } else {
            const int32_t x = cx - n / 2 + i;
            Fill(Canvas, {x, cy - half, x + 1, cy + half + 1}, Color);
        }
    }
}

// The box is always filled and outlined; an unchecked state stops there. s comes from the width
// alone and scales both axes of the grayed square and of the tick. For s = 13 the grayed inset is
// max(2, 3) = 3, so the square runs from 3 to 10 on each axis.
void DrawCheckGlyph(TCanvas& Canvas, const TRect& Rect, TCheckBoxState State, bool Enabled)
{
    Fill(Canvas, Rect, Enabled ? look::Field : look::Face);
    DrawFrame(Canvas, Rect, look::Frame);
    const int32_t s = Rect.Width();
    const TColor ink = Enabled ? look::Mark : look::Disabled;
    if (State == cbGrayed) {
        const int32_t inset = std::max(2, s / 4);
        Fill(Canvas, {Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset}, ink);
        return;
    }
    if (State != cbChecked)
        return;
    // A tick through three points of a 13-pixel box, scaled to the box.
    auto at = [&](int32_t x, int32_t y) { return TPoint{Rect.Left + x * s / 13, Rect.Top + y * s / 13}; };
    const TPoint a = at(3, 6), b = at(5, 8), c = at(10, 3);
    Canvas.Pen()->SetColor(ink);
    Canvas.Pen()->SetWidth(std::max(1, s / 6));
    Canvas.MoveTo(a.X, a.Y);
    Canvas.LineTo(b.X, b.Y);
    Canvas.LineTo(c.X, c.Y);
    Canvas.LineTo(c.X + 1, c.Y - 1);
    // Only the width goes back to 1; the pen keeps the ink colour.
    Canvas.Pen()->SetWidth(1);
}

// A RoundRect whose corner size is the full width draws a circle. Its right and bottom edges are
// one pixel in, matching the pixel-inclusive frame. For s = 13 the dot inset is max(2, 52/13) = 4,
// which gives a dot 5 pixels across. The brush and pen are left in the ink colour.
void DrawRadioGlyph(TCanvas& Canvas, const TRect& Rect, bool Checked, bool Enabled)
{
    const int32_t s = Rect.Width();
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Brush()->SetColor(Enabled ? look::Field : look::Face);
    Canvas.Pen()->SetColor(look::Frame);
    Canvas.Pen()->SetWidth(1);
    Canvas.RoundRect(Rect.Left, Rect.Top, Rect.Right - 1, Rect.Bottom - 1, s, s);
    if (!Checked)
        return;
    const int32_t inset = std::max(2, s * 4 / 13);
    const TColor ink = Enabled ? look::Mark : look::Disabled;
    const int32_t d = s - 2 * inset;
    Canvas.Brush()->SetColor(ink);
    Canvas.Pen()->SetColor(ink);
    Canvas.RoundRect(Rect.Left + inset, Rect.Top + inset, Rect.Right - 1 - inset, Rect.Bottom - 1 - inset, d, d);
}

// The arrow buttons are squares of the bar's thickness, at most half the length each. The range is
// computed in 64 bits so that nMin and nMax at the int32 limits cannot overflow. The thumb is
// drawn only when a nonzero page is smaller than the range and the track has room.
void DrawScrollBar(TCanvas& Canvas, const TRect& Rect, bool Vertical, const TScrollInfo& Info)
{
    Fill(Canvas, Rect, look::Face);
    const int32_t length = Vertical ? Rect.Height() : Rect.Width();
    const int32_t thickness = Vertical ? Rect.Width() : Rect.Height();
    const int32_t button = std::min(thickness, length / 2);
    const int64_t range = int64_t(Info.nMax) - Info.nMin + 1;
    const bool scrollable = Info.nPage > 0 && range > int64_t(Info.nPage);
    const TColor arrow = scrollable ? look::Disabled : look::Frame;
    auto span = [&](int32_t from, int32_t to) {  // a piece along the bar
        return Vertical ? TRect{Rect.Left, Rect.Top + from, Rect.Right, Rect.Top + to}
                        : TRect{Rect.Left + from, Rect.Top, Rect.Left + to, Rect.Bottom};
    };
    DrawArrow(Canvas, span(0, button), Vertical ? TArrowDirection::Up : TArrowDirection::Left, arrow);
    DrawArrow(Canvas, span(length - button, length), Vertical ? TArrowDirection::Down : TArrowDirection::Right,
        arrow);
    const int32_t track = length - 2 * button;
    if (!scrollable || track <= 0)
        return;
    // Example: a vertical bar 100 long and 17 thick with nMin 0, nMax 99, nPage 10 and nPos 45.
    // Then button = 17, track = 66 and the raw thumb is 66*10/100 = 6, which is raised to 17. free
    // = 90 and offset = 45*49/90 = 24, so the thumb spans 41 to 58.
    const int64_t minimum = std::min<int64_t>(track, button);  // a thumb stays big enough to grab
    const int64_t thumb = std::clamp<int64_t>(int64_t(track) * Info.nPage / range, minimum, track);
    const int64_t free = range - Info.nPage;
    const int64_t offset = free > 0 ? (int64_t(Info.nPos) - Info.nMin) * (track - thumb) / free : 0;
    const int32_t from = button + int32_t(std::clamp<int64_t>(offset, 0, track - thumb));
    TRect r = span(from, from + int32_t(thumb));
    // The thumb is narrowed by 2 pixels on each side across the bar, so the track shows around it.
    if (Vertical) {
        r.Left += 2;
        r.Right -= 2;
    } else {
        r.Top += 2;
        r.Bottom -= 2;
    }
    Fill(Canvas, r, look::Thumb);
}

// Each wrapped line is placed on its own by Alignment, while Layout shifts the whole block.
// Example: in a rectangle 40 high, two 15-pixel lines with tlCenter start at y = (40 - 30) / 2 =
// 5. Empty lines are not drawn but still take a line's height.
TRect DrawCaption(TCanvas& Canvas, const TRect& Rect, const String& Caption, const TCaptionStyle& Style)
{
    TCanvasBackend& backend = Canvas.Backend();
    const TFontData font = Canvas.Font()->Data();
    const String text = Style.Literal ? Caption : StripHotkey(Caption);
    const std::vector<TTextLine> lines = TCanvas::WrapText(text, Rect.Width(), Style.WordWrap,
        [&](std::u16string_view s) { return backend.TextWidth(font, s); });
    const int32_t lineHeight = backend.TextHeight(font);
    const int32_t height = int32_t(lines.size()) * lineHeight;
    int32_t y = Rect.Top;
    if (Style.Layout == tlCenter)
        y = Rect.Top + (Rect.Height() - height) / 2;
    else if (Style.Layout == tlBottom)
        y = Rect.Bottom - height;

    // Saves the caption colour so it can be put back after disabled text is drawn in grey.
    const TColor color = Canvas.Font()->Color();
    if (!Style.Enabled)
        Canvas.Font()->SetColor(look::Disabled);
    // A clear brush draws the text without a background box. The brush is set back to solid
    // afterwards, whatever its style was before.
    Canvas.Brush()->SetStyle(bsClear);
    // The horizontal extent starts inverted (INT32_MAX to INT32_MIN), so the first line sets it;
    // its vertical extent is the whole block.
    TRect covered{INT32_MAX, y, INT32_MIN, y + height};
    for (const TTextLine& line : lines) {
        int32_t x = Rect.Left;
        if (Style.Alignment == taRightJustify)
            x = Rect.Right - line.Width;
        else if (Style.Alignment == taCenter)
            x = Rect.Left + (Rect.Width() - line.Width) / 2;
        if (!line.Text.empty())
            Canvas.TextOut(x, y, line.Text);
        covered.Left = std::min(covered.Left, x);
        covered.Right = std::max(covered.Right, x + line.Width);
        y += lineHeight;
    }
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Font()->SetColor(color);
    return covered;  // WrapText gives at least one line
}

} // namespace kavo::host::vcl
