/*
 * Implements the graphics layer: the system colour table and the conversion between colours and
 * their identifiers, the font, pen, brush and bitmap value objects, word wrapping and text
 * measuring, and TCanvas. Each canvas call first has TCanvasLogger::Record snapshot the canvas
 * state into the active draw log, if there is one. Only then, and only when a surface is bound,
 * does it paint. Painting maps logical points to surface points through ToSurface (viewport origin
 * plus bind offset) and clips with SurfaceClip, a cached region that Bind and SelectClipRgn
 * invalidate. Bind resets the origin and the clip, so it comes before either is set for a paint
 * pass.
 */
#include "host/vcl/Graphics.h"

#include "platform/Text.h"
#include "host/vcl/CanvasBackend.h"
#include "host/vcl/Controls.h"
#include "host/vcl/DrawLog.h"

#include <algorithm>
#include <array>

namespace kavo::host::vcl {

namespace {

// The light Windows scheme, $00BBGGRR.
constexpr std::array<TColor, SystemColorCount> kDefaultSysColors = {
    RGB(200, 200, 200),  //  0 scroll bar
    RGB(0, 0, 0),        //  1 background
    RGB(153, 180, 209),  //  2 active caption
    RGB(191, 205, 219),  //  3 inactive caption
    RGB(240, 240, 240),  //  4 menu
    RGB(255, 255, 255),  //  5 window
    RGB(100, 100, 100),  //  6 window frame
    RGB(0, 0, 0),        //  7 menu text
    RGB(0, 0, 0),        //  8 window text
    RGB(0, 0, 0),        //  9 caption text
    RGB(180, 180, 180),  // 10 active border
    RGB(244, 247, 252),  // 11 inactive border
    RGB(171, 171, 171),  // 12 application workspace
    RGB(0, 120, 215),    // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(240, 240, 240),  // 15 button face
    RGB(160, 160, 160),  // 16 button shadow
    RGB(109, 109, 109),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(0, 0, 0),        // 19 inactive caption text
    RGB(255, 255, 255),  // 20 button highlight
    RGB(105, 105, 105),  // 21 3-D dark shadow
    RGB(227, 227, 227),  // 22 3-D light
    RGB(0, 0, 0),        // 23 info text
    RGB(255, 255, 225),  // 24 info background
    RGB(0, 0, 0),        // 25 (unused)
    RGB(0, 102, 204),    // 26 hot light
    RGB(185, 209, 234),  // 27 gradient active caption
    RGB(215, 228, 242),  // 28 gradient inactive caption
    RGB(51, 153, 255),   // 29 menu highlight
    RGB(240, 240, 240),  // 30 menu bar
};

// The live, process-wide table: SetSysColor writes into it, GetSysColor and ColorToRGB read it,
// and ResetSysColors copies the defaults back.
std::array<TColor, SystemColorCount> gSysColors = kDefaultSysColors;

// Name points to a string literal, which lets the table below stay constexpr.
struct ColorIdent {
    TColor Value;
    const char16_t* Name;
};

// Lookup order for ColorToIdent: the first entry with a value wins.
constexpr ColorIdent kColorIdents[] = {
    {clBlack, u"clBlack"}, {clMaroon, u"clMaroon"}, {clGreen, u"clGreen"}, {clOlive, u"clOlive"},
    {clNavy, u"clNavy"}, {clPurple, u"clPurple"}, {clTeal, u"clTeal"}, {clGray, u"clGray"},
    {clSilver, u"clSilver"}, {clRed, u"clRed"}, {clLime, u"clLime"}, {clYellow, u"clYellow"},
    {clBlue, u"clBlue"}, {clFuchsia, u"clFuchsia"}, {clAqua, u"clAqua"}, {clWhite, u"clWhite"},
    {clMoneyGreen, u"clMoneyGreen"}, {clSkyBlue, u"clSkyBlue"}, {clCream, u"clCream"},
    {clMedGray, u"clMedGray"}, {clLtGray, u"clLtGray"}, {clDkGray, u"clDkGray"},
    {clActiveBorder, u"clActiveBorder"}, {clActiveCaption, u"clActiveCaption"},
    {clAppWorkSpace, u"clAppWorkSpace"}, {clBackground, u"clBackground"}, {clBtnFace, u"clBtnFace"},
    {clBtnHighlight, u"clBtnHighlight"}, {clBtnShadow, u"clBtnShadow"}, {clBtnText, u"clBtnText"},
    {clCaptionText, u"clCaptionText"}, {clDefault, u"clDefault"},
    {clGradientActiveCaption, u"clGradientActiveCaption"},
    {clGradientInactiveCaption, u"clGradientInactiveCaption"}, {clGrayText, u"clGrayText"},
    {clHighlight, u"clHighlight"}, {clHighlightText, u"clHighlightText"}, {clHotLight, u"clHotLight"},
    {clInactiveBorder, u"clInactiveBorder"}, {clInactiveCaption, u"clInactiveCaption"},
    {clInactiveCaptionText, u"clInactiveCaptionText"}, {clInfoBk, u"clInfoBk"}, {clInfoText, u"clInfoText"},
    {clMenu, u"clMenu"}, {clMenuBar, u"clMenuBar"}, {clMenuHighlight, u"clMenuHighlight"},
    {clMenuText, u"clMenuText"}, {clNone, u"clNone"}, {clScrollBar, u"clScrollBar"},
    {cl3DDkShadow, u"cl3DDkShadow"}, {cl3DLight, u"cl3DLight"}, {clWindow, u"clWindow"},
    {clWindowFrame, u"clWindowFrame"}, {clWindowText, u"clWindowText"},
};

} // namespace

// An index outside 0 .. SystemColorCount-1 yields 0 rather than failing.
TColor GetSysColor(int index)
{
    if (index < 0 || index >= SystemColorCount)
        return 0;
    return gSysColors[size_t(index)];
}

void SetSysColor(int index, TColor rgb)
{
    // Out-of-range indexes are ignored. The mask keeps only the low 24 bits, so a stored entry is
    // never negative and never read back as a system-colour reference; passing 0xFF0000FF stores
    // 0x0000FF.
    if (index >= 0 && index < SystemColorCount)
        gSysColors[size_t(index)] = rgb & 0xFFFFFF;
}

void ResetSysColors() { gSysColors = kDefaultSysColors; }

// A negative colour is a system-colour reference whose low byte is the table index: one with low
// byte 5 resolves to gSysColors[5], the window colour. Non-negative values are returned unchanged.
TColor ColorToRGB(TColor color)
{
    if (color < 0)
        return GetSysColor(color & 0xFF);
    return color;
}

// Linear scan with a case-insensitive match, so "CLRED" finds clRed; an unknown name gives
// nullopt.
std::optional<TColor> IdentToColor(const String& ident)
{
    for (const ColorIdent& c : kColorIdents)
        if (platform::SameText(ident, c.Name))
            return c.Value;
    return std::nullopt;
}

// Exact value match; a colour with no entry in kColorIdents gives nullopt.
std::optional<String> ColorToIdent(TColor color)
{
    for (const ColorIdent& c : kColorIdents)
        if (c.Value == color)
            return String(c.Name);
    return std::nullopt;
}

// ------------------------------------------------------------------- TFont

int32_t TFontData::Size() const { return -MulDiv(Height, 72, PixelsPerInch); }

// Only the name is set here; the other font data keeps the defaults of TFontData.
TFont::TFont() { FData.Name = DefaultName; }

// Like every setter below, it compares first, so OnChange fires only on a real change.
void TFont::SetName(const String& value)
{
    if (value == FData.Name)
        return;
    FData.Name = value;
    Changed();
}

void TFont::SetHeight(int32_t value)
{
    if (value == FData.Height)
        return;
    FData.Height = value;
    Changed();
}

// Points become a negative pixel height at the font's own pixels per inch: 9 points at 96 gives
// -MulDiv(9, 96, 72) = -12, and Size() negates that back.
void TFont::SetSize(int32_t points) { SetHeight(-MulDiv(points, FData.PixelsPerInch, 72)); }

// Rescales Height so the point size is kept. Height -12 at 96 with value 144 becomes MulDiv(-12,
// 144, 96) = -18. A value of zero or less is ignored, which also keeps the divisor in Size()
// positive.
void TFont::SetPixelsPerInch(int32_t value)
{
    if (value <= 0 || value == FData.PixelsPerInch)
        return;
    FData.Height = MulDiv(FData.Height, value, FData.PixelsPerInch);
    FData.PixelsPerInch = value;
    Changed();
}

void TFont::SetColor(TColor value)
{
    if (value == FData.Color)
        return;
    FData.Color = value;
    Changed();
}

void TFont::SetStyle(TFontStyles value)
{
    if (value == FData.Style)
        return;
    FData.Style = value;
    Changed();
}

// Copies all font data in one step, so OnChange fires once rather than per field. It returns early
// when SameAs already holds. Any other source goes to TPersistent::Assign.
void TFont::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TFont*>(Source)) {
        if (SameAs(*source))
            return;
        FData = source->FData;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// OnChange may be empty; then a change is silent.
void TFont::Changed()
{
    if (OnChange)
        OnChange(this);
}

// ------------------------------------------------------------ pen and brush

void TPen::Assign(TPersistent* Source)
{
    // Copies colour and width directly; unlike TFont, no change notification is raised.
    if (auto* source = dynamic_cast<TPen*>(Source)) {
        FColor = source->FColor;
        FWidth = source->FWidth;
        return;
    }
    TPersistent::Assign(Source);
}

void TBrush::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TBrush*>(Source)) {
        FColor = source->FColor;
        FStyle = source->FStyle;
        return;
    }
    TPersistent::Assign(Source);
}

// ------------------------------------------------------------------ TBitmap

void TBitmap::SetSize(int32_t width, int32_t height)
{
    // Negative sizes become 0. New pixels start black and the overlapping top-left block is copied
    // row by row with the old stride. Example: 4x3 resized to 2x5 keeps columns 0..1 of rows 0..2,
    // and rows 3..4 are black.
    width = std::max(0, width);
    height = std::max(0, height);
    std::vector<TColor> pixels(size_t(width) * size_t(height), clBlack);
    for (int32_t y = 0; y < std::min(height, FHeight); ++y)
        for (int32_t x = 0; x < std::min(width, FWidth); ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = FPixels[size_t(y) * size_t(FWidth) + size_t(x)];
    FWidth = width;
    FHeight = height;
    FPixels = std::move(pixels);
}

// Coordinates outside the bitmap read as clNone.
TColor TBitmap::Pixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return clNone;
    return FPixels[size_t(y) * size_t(FWidth) + size_t(x)];
}

void TBitmap::SetPixel(int32_t x, int32_t y, TColor color)
{
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return;
    // Resolves system colours and masks to 24 bits before storing, so pixels hold plain RGB.
    FPixels[size_t(y) * size_t(FWidth) + size_t(x)] = ColorToRGB(color) & 0xFFFFFF;
}

// Width, height and the pixel vector are copied together, keeping FPixels.size() equal to FWidth *
// FHeight.
void TBitmap::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TBitmap*>(Source)) {
        FWidth = source->FWidth;
        FHeight = source->FHeight;
        FPixels = source->FPixels;
        return;
    }
    TPersistent::Assign(Source);
}

// Painting is left to the canvas, which maps Rect to the surface and clips.
void TBitmap::Draw(TCanvas& ACanvas, const TRect& Rect) const { ACanvas.DrawBitmap(Rect, *this); }

// ------------------------------------------------------------- word wrapping

namespace {

using TWidthFn = std::function<int32_t(std::u16string_view)>;

// UTF-16 surrogate ranges: high 0xD800..0xDBFF, low 0xDC00..0xDFFF.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The code units of the character at i: a surrogate pair is one character.
size_t CharLength(std::u16string_view s, size_t i)
{
    return (i + 1 < s.size() && IsHighSurrogate(s[i]) && IsLowSurrogate(s[i + 1])) ? 2 : 1;
}

// The length of the longest run of whole characters at the start of word
// that fits in maxWidth; at least the first character.
size_t FittingPrefix(std::u16string_view word, int32_t maxWidth, const TWidthFn& width)
{
    // word must not be empty: then ends has at least one entry and hi below starts valid.
    std::vector<size_t> ends;  // prefix lengths that end on a character boundary
    for (size_t i = 0; i < word.size(); i += CharLength(word, i))
        ends.push_back(i + CharLength(word, i));
    // Binary search for the last prefix whose width fits, assuming width grows with length. mid
    // rounds up, so lo = mid always makes progress. For ends {1,2,3,4} where two characters fit,
    // mid 2 is too wide (hi = 1), mid 1 fits (lo = 1), and the result is 2. If not even the first
    // character fits, lo stays 0, so each call still advances by one character.
    size_t lo = 0, hi = ends.size() - 1;  // ends[lo] is always taken
    while (lo < hi) {
        const size_t mid = lo + (hi - lo + 1) / 2;
        if (width(word.substr(0, ends[mid])) <= maxWidth)
            lo = mid;
        else
            hi = mid - 1;
    }
    return ends[lo];
}

// Greedy wrapping of one line without breaks. Leading blanks stay with the first word, blanks at a
// break are dropped so the next line starts with its word, trailing blanks are kept only while
// they fit, and a word wider than maxWidth is cut at character boundaries.
void WrapLine(std::u16string_view line, int32_t maxWidth, const TWidthFn& width, std::vector<TTextLine>& out)
{
    // Empty text gets width 0 without calling the measuring function.
    auto emit = [&](String text) {
        const int32_t w = text.empty() ? 0 : width(text);
        out.push_back({std::move(text), w});
    };
    // Remembered so that a line that yields nothing still produces one line at the end.
    const size_t emittedBefore = out.size();
    String current;
    bool hasWord = false;
    size_t i = 0;
    while (i < line.size()) {
        const size_t blanksStart = i;
        while (i < line.size() && line[i] == u' ')
            ++i;
        const size_t wordStart = i;
        while (i < line.size() && line[i] != u' ')
            ++i;
        std::u16string_view blanks = line.substr(blanksStart, wordStart - blanksStart);
        std::u16string_view word = line.substr(wordStart, i - wordStart);
        // True only on the first pass. A line of only blanks therefore becomes a single blank
        // "word" here, so the empty-word branch below is reached only for blanks after a word. For
        // "  ab cd" the first word is "  ab".
        if (blanksStart == 0) {  // the blanks before the first word belong to it
            word = line.substr(0, i);
            blanks = {};
        }
        // Blanks after the last word never start a line of their own; they are appended only if
        // they still fit, and dropped otherwise.
        if (word.empty()) {  // blanks at the end of the line
            if (hasWord && width(current + String(blanks)) <= maxWidth)
                current += blanks;
            break;
        }
        // If the blanks and the word still fit, the line grows. Otherwise the line is closed and
        // the blanks in between are dropped.
        if (hasWord) {
            String candidate = current + String(blanks) + String(word);
            if (width(candidate) <= maxWidth) {
                current = std::move(candidate);
                continue;
            }
            emit(std::move(current));
            current.clear();
            hasWord = false;
        }
        // Cuts an over-wide word into fitting pieces; the last piece becomes the current line.
        // With maxWidth 20 and characters 6 wide, "abcdefgh" emits "abc" and "def", then keeps
        // "gh". The break stops the loop when the prefix search reports the whole word, so it
        // never emits an empty remainder.
        while (width(word) > maxWidth) {
            const size_t fit = FittingPrefix(word, maxWidth, width);
            if (fit >= word.size())
                break;
            emit(String(word.substr(0, fit)));
            word = word.substr(fit);
        }
        current = String(word);
        hasWord = true;
    }
    // Flushes the open line, or emits one empty line when nothing was emitted for this input line.
    if (hasWord || out.size() == emittedBefore)
        emit(std::move(current));
}

// Width is the widest line. Height is count times line height, computed in 64 bits and clamped to
// INT32_MAX: 3 lines of 16 give 48.
TSize BlockSize(const std::vector<TTextLine>& lines, int32_t lineHeight)
{
    int32_t width = 0;
    for (const TTextLine& line : lines)
        width = std::max(width, line.Width);
    const int64_t height = int64_t(lines.size()) * lineHeight;
    return {width, int32_t(std::min<int64_t>(height, INT32_MAX))};
}

} // namespace

// An empty text still yields one empty line, so it measures as one line high. Without WordBreak
// each source line is taken whole and MaxWidth is ignored.
std::vector<TTextLine> TCanvas::WrapText(std::u16string_view Text, int32_t MaxWidth, bool WordBreak,
    const std::function<int32_t(std::u16string_view)>& Width)
{
    std::vector<String> lines = platform::SplitLines(Text);
    if (lines.empty())
        lines.emplace_back();
    std::vector<TTextLine> out;
    for (const String& line : lines) {
        if (WordBreak)
            WrapLine(line, MaxWidth, Width, out);
        else
            out.push_back({line, line.empty() ? 0 : Width(line)});
    }
    return out;
}

// A maxWidth of zero or less turns wrapping off. Metrics come from the global backend, not from
// any surface.
TSize MeasureText(const TFont& font, const String& text, int32_t maxWidth)
{
    TCanvasBackend& backend = CanvasBackend();
    const TFontData& data = font.Data();
    const std::vector<TTextLine> lines = TCanvas::WrapText(text, maxWidth, maxWidth > 0,
        [&](std::u16string_view s) { return backend.TextWidth(data, s); });
    return BlockSize(lines, backend.TextHeight(data));
}

// ------------------------------------------------------------------ TCanvas

// Fills in the draw-log records of a canvas.
struct TCanvasLogger {
    // Builds nothing when no draw log is active. The record snapshots the font, pen, brush,
    // origin, offset and clip as they are at the call, and fill then adds the fields of the
    // operation. Callers record before checking FSurface, so unbound canvases are logged too.
    template <typename Fill>
    static void Record(const TCanvas& canvas, TDrawOp op, Fill fill)
    {
        TDrawLog* log = TDrawLog::Active();
        if (!log)
            return;
        TDrawCall call;
        call.Op = op;
        call.Canvas = &canvas;
        call.Source = canvas.LogSource();
        call.Font = canvas.FFont->Data();
        call.PenColor = canvas.FPen->Color();
        call.PenWidth = canvas.FPen->Width();
        call.BrushColor = canvas.FBrush->Color();
        call.BrushStyle = canvas.FBrush->Style();
        call.Origin = canvas.FOrigin;
        call.Offset = canvas.FOffset;
        call.Clip = canvas.FClip;
        fill(call);
        log->Add(std::move(call));
    }
};

// The canvas owns its font, pen and brush; the font takes the screen's pixels per inch at
// construction.
TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>())
{
    FFont->SetPixelsPerInch(Screen().PixelsPerInch());
}

// Delegates to the default constructor and then binds the surface, with zero offset and no limit.
TCanvas::TCanvas(TSurface* surface) : TCanvas() { FSurface = surface; }

TCanvas::~TCanvas() = default;

// A bound surface measures with its own backend; otherwise the global one is used, so text metrics
// work without a surface.
TCanvasBackend& TCanvas::Backend() const { return FSurface ? FSurface->Backend() : CanvasBackend(); }

int32_t TCanvas::TextWidth(const String& Text)
{
    const int32_t width = Backend().TextWidth(FFont->Data(), Text);
    TCanvasLogger::Record(*this, TDrawOp::TextWidth, [&](TDrawCall& c) {
        c.Text = Text;
        c.Result = width;
    });
    return width;
}

// The height depends only on the font; Text is only logged.
int32_t TCanvas::TextHeight(const String& Text)
{
    const int32_t height = Backend().TextHeight(FFont->Data());
    TCanvasLogger::Record(*this, TDrawOp::TextHeight, [&](TDrawCall& c) {
        c.Text = Text;
        c.Result = height;
    });
    return height;
}

TSize TCanvas::TextExtent(const String& Text)
{
    const TSize size{Backend().TextWidth(FFont->Data(), Text), Backend().TextHeight(FFont->Data())};
    TCanvasLogger::Record(*this, TDrawOp::TextExtent, [&](TDrawCall& c) {
        c.Text = Text;
        c.Size = size;
    });
    return size;
}

// Not logged itself; its callers log. A solid brush first fills the Width x LineHeight box behind
// the text. Colours are resolved with ColorToRGB. Empty text paints only that background.
void TCanvas::DrawTextLine(int32_t X, int32_t Y, std::u16string_view Text, int32_t Width, int32_t LineHeight)
{
    if (!FSurface)
        return;
    const TPoint p = ToSurface({X, Y});
    const std::shared_ptr<const TRegion> clip = SurfaceClip();
    if (FBrush->Style() == bsSolid)
        FSurface->FillRect({p.X, p.Y, p.X + Width, p.Y + LineHeight}, ColorToRGB(FBrush->Color()), clip.get());
    if (!Text.empty())
        FSurface->DrawText(p.X, p.Y, FFont->Data(), Text, ColorToRGB(FFont->Color()), clip.get());
}

// Draws one line as given, with no wrapping or hotkey stripping; the logged rect is the text's
// extent at X, Y.
void TCanvas::TextOut(int32_t X, int32_t Y, const String& Text)
{
    const int32_t width = Backend().TextWidth(FFont->Data(), Text);
    const int32_t height = Backend().TextHeight(FFont->Data());
    TCanvasLogger::Record(*this, TDrawOp::TextOut, [&](TDrawCall& c) {
        c.Rect = {X, Y, X + width, Y + height};
        c.Text = Text;
    });
    DrawTextLine(X, Y, Text, width, height);
}

// A single '&' is dropped and "&&" becomes '&': "&Save && Exit" becomes "Save & Exit". A lone
// trailing '&' is dropped.
String StripHotkey(std::u16string_view Text)
{
    String out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != u'&') {
            out += Text[i];
        } else if (i + 1 < Text.size() && Text[i + 1] == u'&') {
            out += u'&';
            ++i;
        }
    }
    return out;
}

int32_t TCanvas::TextRect(TRect& Rect, const String& Text, TTextFormat Format)
{
    TCanvasBackend& backend = Backend();
    const TFontData& font = FFont->Data();
    const String shown = Format.Contains(tfNoPrefix) ? Text : StripHotkey(Text);
    const std::vector<TTextLine> lines = WrapText(shown, Rect.Width(), Format.Contains(tfWordBreak),
        [&](std::u16string_view s) { return backend.TextWidth(font, s); });
    const int32_t lineHeight = backend.TextHeight(font);
    const TSize size = BlockSize(lines, lineHeight);
    TCanvasLogger::Record(*this, TDrawOp::TextRect, [&](TDrawCall& c) {
        c.Rect = Rect;
        c.Text = Text;
        c.Format = Format;
        c.Result = size.cy;
    });
    if (Format.Contains(tfCalcRect)) {
        Rect.Right = Rect.Left + size.cx;
        Rect.Bottom = Rect.Top + size.cy;
        return size.cy;
    }
    int32_t y = Rect.Top;
    for (const TTextLine& line : lines) {
        DrawTextLine(Rect.Left, y, line.Text, line.Width, lineHeight);
        y += lineHeight;
    }
    return size.cy;
}

// surfaceRegion is already in surface coordinates and is filled span by span under the clip.
// FSurface must be bound; the callers check this.
void TCanvas::FillSurfaceRegion(const TRegion& surfaceRegion, TColor color)
{
    const std::shared_ptr<const TRegion> clip = SurfaceClip();
    const TColor rgb = ColorToRGB(color);
    for (const TRect& span : surfaceRegion.Spans())
        FSurface->FillRect(span, rgb, clip.get());
}

// Logged even with a clear brush. The rect keeps its size, and only its top left is translated.
void TCanvas::FillRect(const TRect& Rect)
{
    TCanvasLogger::Record(*this, TDrawOp::FillRect, [&](TDrawCall& c) { c.Rect = Rect; });
    if (!FSurface || FBrush->Style() == bsClear)
        return;
    const TPoint p = ToSurface({Rect.Left, Rect.Top});
    FSurface->FillRect({p.X, p.Y, p.X + Rect.Width(), p.Y + Rect.Height()}, ColorToRGB(FBrush->Color()),
        SurfaceClip().get());
}

namespace {

// A shape filled with the brush and outlined with the pen.
void PaintShape(TCanvas& canvas, const TRegion& surfaceShape, const std::function<void(const TRegion&, TColor)>& fill)
{
    // The brush fills only when solid. The pen outline, at least 1 pixel wide, is always drawn,
    // and drawn after the fill so it lies on top.
    if (canvas.Brush()->Style() == bsSolid)
        fill(surfaceShape, canvas.Brush()->Color());
    const int32_t w = std::max(1, canvas.Pen()->Width());
    fill(surfaceShape.Frame(w, w), canvas.Pen()->Color());
}

} // namespace

// ToSurface({0, 0}) is the whole translation, origin plus offset, applied to the shape built in
// logical coordinates. The corners are used as given.
void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    TCanvasLogger::Record(*this, TDrawOp::Rectangle, [&](TDrawCall& c) { c.Rect = {X1, Y1, X2, Y2}; });
    if (!FSurface)
        return;
    const TPoint d = ToSurface({0, 0});
    PaintShape(*this, TRegion::Rect(X1, Y1, X2, Y2).Offset(d.X, d.Y),
        [this](const TRegion& r, TColor color) { FillSurfaceRegion(r, color); });
}

void TCanvas::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3)
{
    TCanvasLogger::Record(*this, TDrawOp::RoundRect, [&](TDrawCall& c) {
        c.Rect = {X1, Y1, X2, Y2};
        c.Size = {X3, Y3};
    });
    if (!FSurface)
        return;
    // Corners are normalised, then the right and bottom edges are passed one further, so X2 and Y2
    // are included in the shape.
    if (X1 > X2)
        std::swap(X1, X2);
    if (Y1 > Y2)
        std::swap(Y1, Y2);
    const TPoint d = ToSurface({0, 0});
    PaintShape(*this, TRegion::RoundRect(X1, Y1, X2 + 1, Y2 + 1, X3, Y3).Offset(d.X, d.Y),
        [this](const TRegion& r, TColor color) { FillSurfaceRegion(r, color); });
}

// Only moves the pen; the next LineTo starts here.
void TCanvas::MoveTo(int32_t X, int32_t Y)
{
    TCanvasLogger::Record(*this, TDrawOp::MoveTo, [&](TDrawCall& c) { c.Rect = {X, Y, X, Y}; });
    FPenPos = {X, Y};
}

// The pen moves even without a surface. The end point itself is not drawn. Each pixel becomes a w
// x w square, shifted by before: w = 3 gives before = 1, so a square covers -1..+1 around its
// pixel.
void TCanvas::LineTo(int32_t X, int32_t Y)
{
    const TPoint from = FPenPos;
    TCanvasLogger::Record(*this, TDrawOp::LineTo, [&](TDrawCall& c) { c.Rect = {from.X, from.Y, X, Y}; });
    FPenPos = {X, Y};
    if (!FSurface)
        return;
    const TPoint a = ToSurface(from), b = ToSurface({X, Y});
    const int32_t w = std::max(1, FPen->Width());
    const int32_t before = (w - 1) / 2;
    const TColor rgb = ColorToRGB(FPen->Color());
    const std::shared_ptr<const TRegion> clip = SurfaceClip();
    // Every pixel of the line but the last, as a w x w square.
    if (a.Y == b.Y || a.X == b.X) {
        // A zero-length line draws nothing.
        if (a.X == b.X && a.Y == b.Y)
            return;
        const int32_t x1 = a.X == b.X ? a.X : (a.X < b.X ? a.X : b.X + 1);
        const int32_t x2 = a.X == b.X ? a.X + 1 : (a.X < b.X ? b.X : a.X + 1);
        const int32_t y1 = a.Y == b.Y ? a.Y : (a.Y < b.Y ? a.Y : b.Y + 1);
        const int32_t y2 = a.Y == b.Y ? a.Y + 1 : (a.Y < b.Y ? b.Y : a.Y + 1);
        FSurface->FillRect({x1 - before, y1 - before, x2 - before + w - 1, y2 - before + w - 1}, rgb, clip.get());
        return;
    }
    // Bresenham stepping toward b. dx and err are 64-bit so distant endpoints cannot overflow. The
    // loop stops on reaching b, leaving it undrawn.
    const int64_t dx = std::abs(int64_t(b.X) - a.X), dy = -std::abs(int64_t(b.Y) - a.Y);
    const int32_t sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    int64_t err = dx + dy;
    int32_t x = a.X, y = a.Y;
    while (x != b.X || y != b.Y) {
        FSurface->FillRect({x - before, y - before, x - before + w, y - before + w}, rgb, clip.get());
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// Logs the graphic's class name and size when there is one. A null or empty graphic draws nothing;
// otherwise the graphic paints itself, and a bitmap does so through DrawBitmap.
void TCanvas::StretchDraw(const TRect& Rect, const TGraphic* Graphic)
{
    TCanvasLogger::Record(*this, TDrawOp::StretchDraw, [&](TDrawCall& c) {
        c.Rect = Rect;
        if (Graphic) {
            c.Text = Graphic->ClassName();
            c.Size = {Graphic->Width(), Graphic->Height()};
        }
    });
    if (Graphic && !Graphic->Empty())
        Graphic->Draw(*this, Rect);
}

// Not logged separately; StretchDraw has already recorded the call.
void TCanvas::DrawBitmap(const TRect& Rect, const TBitmap& Bitmap)
{
    if (!FSurface)
        return;
    const TPoint p = ToSurface({Rect.Left, Rect.Top});
    FSurface->DrawBitmap({p.X, p.Y, p.X + Rect.Width(), p.Y + Rect.Height()}, Bitmap, SurfaceClip().get());
}

// Inverts the translated rect under the clip; the rect keeps its size.
void TCanvas::InvertRect(const TRect& Rect)
{
    TCanvasLogger::Record(*this, TDrawOp::InvertRect, [&](TDrawCall& c) { c.Rect = Rect; });
    if (!FSurface)
        return;
    const TPoint p = ToSurface({Rect.Left, Rect.Top});
    FSurface->InvertRect({p.X, p.Y, p.X + Rect.Width(), p.Y + Rect.Height()}, SurfaceClip().get());
}

// The log keeps its own copy of Region. Color is resolved later, in FillSurfaceRegion.
void TCanvas::FillRgn(const TRegion& Region, TColor Color)
{
    TCanvasLogger::Record(*this, TDrawOp::FillRgn, [&](TDrawCall& c) {
        c.Region = std::make_shared<const TRegion>(Region);
        c.Color = Color;
    });
    if (!FSurface)
        return;
    const TPoint d = ToSurface({0, 0});
    FillSurfaceRegion(Region.Offset(d.X, d.Y), Color);
}

// Fills the border that Region.Frame(Width, Height) yields, translated like the other shapes.
void TCanvas::FrameRgn(const TRegion& Region, TColor Color, int32_t Width, int32_t Height)
{
    TCanvasLogger::Record(*this, TDrawOp::FrameRgn, [&](TDrawCall& c) {
        c.Region = std::make_shared<const TRegion>(Region);
        c.Color = Color;
        c.Size = {Width, Height};
    });
    if (!FSurface)
        return;
    const TPoint d = ToSurface({0, 0});
    FillSurfaceRegion(Region.Frame(Width, Height).Offset(d.X, d.Y), Color);
}

// Copies the region, and null removes the clip. The clip is later moved by the bind offset but not
// by the viewport origin. InvalidateClip makes SurfaceClip rebuild it.
void TCanvas::SelectClipRgn(const TRegion* Region)
{
    FClip = Region ? std::make_shared<const TRegion>(*Region) : nullptr;
    InvalidateClip();
    TCanvasLogger::Record(*this, TDrawOp::SelectClipRgn, [&](TDrawCall& c) { c.Region = FClip; });
}

// Returns the previous origin so the caller can restore it. The clip does not move with the
// origin.
TPoint TCanvas::SetViewportOrg(TPoint Origin)
{
    const TPoint previous = FOrigin;
    FOrigin = Origin;
    TCanvasLogger::Record(*this, TDrawOp::SetViewportOrg,
        [&](TDrawCall& c) { c.Rect = {Origin.X, Origin.Y, Origin.X, Origin.Y}; });
    return previous;
}

// Reads back from the surface after translation; without a surface the result is clNone.
TColor TCanvas::Pixels(int32_t X, int32_t Y) const
{
    if (!FSurface)
        return clNone;
    const TPoint p = ToSurface({X, Y});
    return FSurface->Pixel(p.X, p.Y);
}

// Attaches the canvas to a surface at Offset with an optional limit region. The origin and clip
// are reset, so a canvas reused for another paint starts fresh.
void TCanvas::Bind(TSurface* Surface, TPoint Offset, std::shared_ptr<const TRegion> Limit)
{
    FSurface = Surface;
    FOffset = Offset;
    FLimit = std::move(Limit);
    FOrigin = {};
    FClip = nullptr;
    InvalidateClip();
}

// Logical point plus origin plus offset, summed in 64 bits and clamped to the int32 range: (5,5)
// with origin (10,0) and offset (100,200) gives (115,205).
TPoint TCanvas::ToSurface(TPoint Logical) const
{
    auto add = [](int32_t a, int32_t b, int32_t c) {
        return int32_t(std::clamp<int64_t>(int64_t(a) + b + c, INT32_MIN, INT32_MAX));
    };
    return {add(Logical.X, FOrigin.X, FOffset.X), add(Logical.Y, FOrigin.Y, FOffset.Y)};
}

// Cached until InvalidateClip. The selected clip is moved by the offset and intersected with the
// limit. Without a selected clip the limit alone applies, and null means unclipped.
std::shared_ptr<const TRegion> TCanvas::SurfaceClip() const
{
    if (!FSurfaceClipValid) {
        if (FClip) {
            TRegion clip = FClip->Offset(FOffset.X, FOffset.Y);
            if (FLimit)
                clip = clip.Intersect(*FLimit);
            FSurfaceClip = std::make_shared<const TRegion>(std::move(clip));
        } else {
            FSurfaceClip = FLimit;
        }
        FSurfaceClipValid = true;
    }
    return FSurfaceClip;
}

} // namespace kavo::host::vcl
