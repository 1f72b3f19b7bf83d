#pragma once
// Colours, fonts, pens, brushes, graphics and the canvas. Colours are 32-bit
// values $00BBGGRR, or references to a system colour ($FF000000 + index) that
// are resolved only when drawn (ColorToRGB). The system colour table is
// process-wide and can be changed and reset for tests.
//
// The canvas draws through a backend (CanvasBackend.h): the headless one with
// integer metrics and a raster (HeadlessCanvas.h), or the Cairo one that
// writes PNG files (host/canvas_cairo). Every canvas call can be recorded
// (DrawLog.h).

#include "host/vcl/Classes.h"
#include "host/vcl/Regions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace kavo::host::vcl {

using TColor = int32_t;

// Standard colours ($00BBGGRR).
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colour references: $FF000000 + the system colour index.
constexpr TColor SysColorRef(int index) { return TColor(0xFF000000u | uint32_t(index)); }
constexpr TColor clScrollBar = SysColorRef(0);
constexpr TColor clBackground = SysColorRef(1);
constexpr TColor clActiveCaption = SysColorRef(2);
constexpr TColor clInactiveCaption = SysColorRef(3);
constexpr TColor clMenu = SysColorRef(4);
constexpr TColor clWindow = SysColorRef(5);
constexpr TColor clWindowFrame = SysColorRef(6);
constexpr TColor clMenuText = SysColorRef(7);
constexpr TColor clWindowText = SysColorRef(8);
constexpr TColor clCaptionText = SysColorRef(9);
constexpr TColor clActiveBorder = SysColorRef(10);
constexpr TColor clInactiveBorder = SysColorRef(11);
constexpr TColor clAppWorkSpace = SysColorRef(12);
constexpr TColor clHighlight = SysColorRef(13);
constexpr TColor clHighlightText = SysColorRef(14);
constexpr TColor clBtnFace = SysColorRef(15);
constexpr TColor clBtnShadow = SysColorRef(16);
constexpr TColor clGrayText = SysColorRef(17);
constexpr TColor clBtnText = SysColorRef(18);
constexpr TColor clInactiveCaptionText = SysColorRef(19);
constexpr TColor clBtnHighlight = SysColorRef(20);
constexpr TColor cl3DDkShadow = SysColorRef(21);
constexpr TColor cl3DLight = SysColorRef(22);
constexpr TColor clInfoText = SysColorRef(23);
constexpr TColor clInfoBk = SysColorRef(24);
constexpr TColor clHotLight = SysColorRef(26);
constexpr TColor clGradientActiveCaption = SysColorRef(27);
constexpr TColor clGradientInactiveCaption = SysColorRef(28);
constexpr TColor clMenuHighlight = SysColorRef(29);
constexpr TColor clMenuBar = SysColorRef(30);

constexpr int SystemColorCount = 31;

constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) { return TColor(r | (g << 8) | (b << 16)); }
constexpr uint8_t GetRValue(TColor c) { return uint8_t(c & 0xFF); }
constexpr uint8_t GetGValue(TColor c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t GetBValue(TColor c) { return uint8_t((c >> 16) & 0xFF); }

// The current RGB value of system colour index (0 .. SystemColorCount - 1;
// 0 for any other index).
TColor GetSysColor(int index);
// Replaces one entry of the process-wide system colour table (a theme).
void SetSysColor(int index, TColor rgb);
// Restores the default table (the light Windows scheme).
void ResetSysColors();

// A system colour reference becomes its current RGB value; any other value is
// returned unchanged.
TColor ColorToRGB(TColor color);

// The colour of an identifier such as "clNavy" or "clWindowText" (ASCII case
// ignored), or nothing.
std::optional<TColor> IdentToColor(const String& ident);
// The identifier of a colour value, or nothing (clLtGray and clDkGray are
// aliases: their values answer "clSilver" and "clGray").
std::optional<String> ColorToIdent(TColor color);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

// A font as a plain value: what a canvas backend measures and draws with and
// what the draw log records. Height in pixels (negative: character height,
// the usual form; positive: cell height) and Size in points are two views of
// one value, converted with PixelsPerInch.
struct TFontData {
    String Name;
    int32_t Height = -12;
    int32_t PixelsPerInch = 96;
    TColor Color = clWindowText;
    TFontStyles Style;

    // Size = -MulDiv(Height, 72, PixelsPerInch).
    int32_t Size() const;
    // The pixel em the backends size the font by: |Height|.
    int32_t PixelEm() const { return Height < 0 ? -Height : Height; }
    bool operator==(const TFontData&) const = default;
};

// A font description with change notification. Every change fires OnChange
// once.
class TFont : public TPersistent {
public:
    TFont();
    String ClassName() const override { return u"TFont"; }

    const String& Name() const { return FData.Name; }
    void SetName(const String& value);
    int32_t Height() const { return FData.Height; }
    void SetHeight(int32_t value);
    int32_t Size() const { return FData.Size(); }
    void SetSize(int32_t points);
    int32_t PixelsPerInch() const { return FData.PixelsPerInch; }
    // Changing the pixels per inch keeps the Size: the Height is scaled by
    // new / old pixels per inch (MulDiv rounding).
    void SetPixelsPerInch(int32_t value);
    TColor Color() const { return FData.Color; }
    void SetColor(TColor value);
    TFontStyles Style() const { return FData.Style; }
    void SetStyle(TFontStyles value);

    const TFontData& Data() const { return FData; }

    void Assign(TPersistent* Source) override;
    bool SameAs(const TFont& other) const { return FData == other.FData; }

    TNotifyEvent OnChange;

    // The font of new controls: "Segoe UI", 9 points at 96 pixels per inch.
    static constexpr const char16_t* DefaultName = u"Segoe UI";
    static constexpr int32_t DefaultHeight = -12;

protected:
    virtual void Changed();

private:
    TFontData FData;
};

// The pen lines and outlines are drawn with. A width below 1 draws 1 pixel wide.
class TPen : public TPersistent {
public:
    String ClassName() const override { return u"TPen"; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t value) { FWidth = value; }
    void Assign(TPersistent* Source) override;

private:
    TColor FColor = clBlack;
    int32_t FWidth = 1;
};

enum TBrushStyle { bsSolid, bsClear };

// The brush areas are filled with. A clear brush fills nothing, and text is
// drawn without a background while the brush is clear.
class TBrush : public TPersistent {
public:
    String ClassName() const override { return u"TBrush"; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle value) { FStyle = value; }
    void Assign(TPersistent* Source) override;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

class TCanvas;

// A picture that a canvas can draw stretched into a rectangle.
class TGraphic : public TPersistent {
public:
    String ClassName() const override { return u"TGraphic"; }
    virtual bool Empty() const = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;

protected:
    friend class TCanvas;
    // Draws the graphic stretched into Rect (logical coordinates of ACanvas).
    virtual void Draw(TCanvas& ACanvas, const TRect& Rect) const = 0;
};

// A 24-bit picture held in memory; new pixels are black.
class TBitmap : public TGraphic {
public:
    TBitmap() = default;
    TBitmap(int32_t width, int32_t height) { SetSize(width, height); }
    String ClassName() const override { return u"TBitmap"; }

    bool Empty() const override { return FWidth == 0 || FHeight == 0; }
    int32_t Width() const override { return FWidth; }
    int32_t Height() const override { return FHeight; }
    // Negative sizes become 0; the pixels that stay inside keep their colour.
    void SetSize(int32_t width, int32_t height);
    // The RGB colour of a pixel; clNone outside the picture.
    TColor Pixel(int32_t x, int32_t y) const;
    // Stores the colour resolved to RGB; ignored outside the picture.
    void SetPixel(int32_t x, int32_t y, TColor color);

    void Assign(TPersistent* Source) override;

protected:
    void Draw(TCanvas& ACanvas, const TRect& Rect) const override;

private:
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    std::vector<TColor> FPixels;
};

// Options of TCanvas::TextRect. Without tfNoPrefix the text's "&" are
// accelerator prefixes, as in the captions of labels, buttons and boxes (see
// StripHotkey); with it the text is taken literally.
enum TTextFormats { tfCalcRect, tfNoPrefix, tfWordBreak };
using TTextFormat = TSet<TTextFormats>;

// A caption as the window system shows it: "&&" is one literal "&", and any
// other "&" only marks the accelerator key that follows it and is not drawn
// (the key is not underlined either, as while keyboard cues are hidden).
String StripHotkey(std::u16string_view Text);

// One line of wrapped text and its width in pixels.
struct TTextLine {
    String Text;
    int32_t Width = 0;
    bool operator==(const TTextLine&) const = default;
};

class TSurface;
class TCanvasBackend;

// A drawing surface with font, pen and brush. Coordinates go through three
// spaces: logical (what the drawing calls take), device (logical + the
// viewport origin; the clip region is given in device coordinates) and
// surface (device + the offset at which the canvas is bound to its surface,
// where the pixels are). A canvas without a surface measures text with the
// process's current backend and draws nothing, but its calls still reach the
// draw log.
//
// Shapes are drawn without anti-aliasing, as spans of pixels; right and
// bottom coordinates lie just outside what is drawn.
class TCanvas : public TPersistent {
public:
    TCanvas();
    // A canvas on the whole surface (not owned; it must outlive the canvas).
    explicit TCanvas(TSurface* surface);
    ~TCanvas() override;
    String ClassName() const override { return u"TCanvas"; }

    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* value) { FFont->Assign(value); }
    TPen* Pen() const { return FPen.get(); }
    void SetPen(TPen* value) { FPen->Assign(value); }
    TBrush* Brush() const { return FBrush.get(); }
    void SetBrush(TBrush* value) { FBrush->Assign(value); }
    TPoint PenPos() const { return FPenPos; }

    // Measuring in the current font: the advance width of the text on one
    // line, and the height of a line (the same for every text).
    int32_t TextWidth(const String& Text);
    int32_t TextHeight(const String& Text);
    TSize TextExtent(const String& Text);

    // Draws the text with its top-left corner at (X, Y) in the font's colour.
    // While the brush is solid the text's cell (its width by the line
    // height) is first filled with the brush colour; while it is clear only
    // the characters are drawn.
    void TextOut(int32_t X, int32_t Y, const String& Text);
    // Text in a rectangle: accelerator prefixes are processed unless
    // tfNoPrefix is given (StripHotkey); lines break at CR LF, CR and LF, and
    // with tfWordBreak also where a line would grow wider than the rectangle
    // (see WrapText). With tfCalcRect nothing is drawn and Rect becomes as wide
    // as the widest line and as high as all lines; otherwise each line is
    // drawn as TextOut draws, one line height below the other, from the
    // rectangle's top-left corner (nothing is clipped to it). Returns the
    // height of the text.
    int32_t TextRect(TRect& Rect, const String& Text, TTextFormat Format);

    // Fills the rectangle with the brush (nothing while it is clear).
    void FillRect(const TRect& Rect);
    // The rectangle filled with the brush and outlined with the pen (the
    // outline lies inside the rectangle, the pen's width wide).
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    // The same with corners rounded by ellipses X3 wide and Y3 high.
    void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3);
    // A line from the pen position up to, not including, (X, Y), which
    // becomes the pen position. A pen w pixels wide draws a w x w square
    // around every pixel of the line.
    void MoveTo(int32_t X, int32_t Y);
    void LineTo(int32_t X, int32_t Y);
    // The graphic stretched (nearest pixel) into the rectangle; nothing for
    // an empty or missing graphic.
    void StretchDraw(const TRect& Rect, const TGraphic* Graphic);
    // Inverts the colour of every pixel of the rectangle; twice restores it.
    void InvertRect(const TRect& Rect);

    // Regions in logical coordinates: filled with a colour, or framed with a
    // border Width pixels wide at the sides and Height pixels high at the top
    // and bottom, inside the region.
    void FillRgn(const TRegion& Region, TColor Color);
    void FrameRgn(const TRegion& Region, TColor Color, int32_t Width, int32_t Height);
    // Limits all later drawing to the region, given in device coordinates
    // (the viewport origin does not move it); nullptr removes the limit. The
    // canvas keeps its own copy.
    void SelectClipRgn(const TRegion* Region);
    const TRegion* ClipRgn() const { return FClip.get(); }
    // Moves the viewport origin: logical (0, 0) is drawn at device Origin.
    // Returns the previous origin.
    TPoint SetViewportOrg(TPoint Origin);
    TPoint ViewportOrg() const { return FOrigin; }

    // The RGB colour of the pixel at logical (X, Y); clNone without a
    // surface or outside it.
    TColor Pixels(int32_t X, int32_t Y) const;

    // The surface drawn on (nullptr: none) and the backend that measures.
    TSurface* Surface() const { return FSurface; }
    TCanvasBackend& Backend() const;

    // Binding for painting controls into a shared surface: device (0, 0)
    // lies at Offset on the surface and nothing is drawn outside Limit
    // (surface coordinates; nullptr: no limit but the surface). Binding
    // resets the viewport origin and removes the clip region, as a fresh
    // device context would.
    void Bind(TSurface* Surface, TPoint Offset, std::shared_ptr<const TRegion> Limit);
    TPoint DeviceOffset() const { return FOffset; }
    std::shared_ptr<const TRegion> Limit() const { return FLimit; }
    // A logical point on the surface.
    TPoint ToSurface(TPoint Logical) const;
    // Where drawing may go on the surface now: the limit and the clip region
    // together (nullptr: anywhere on the surface).
    std::shared_ptr<const TRegion> SurfaceClip() const;

    // The one word-wrapping algorithm, shared by TextRect, every backend and
    // MeasureText. The text is split at CR LF, CR and LF (a final line break
    // adds no line; an empty text is one empty line). Without WordBreak
    // those are the lines. With WordBreak each line is filled greedily word
    // by word: words are separated by blanks (U+0020; the blanks before a
    // line's first word belong to it), and a word that does not fit after
    // the words already on the line starts the next line; the blanks at such
    // a break are dropped, blanks at the end of the text line are kept when
    // they fit. A word wider than MaxWidth on a line of its own is broken
    // between characters, as many as fit on each line but at least one; a
    // surrogate pair is one character and never split. Width measures a
    // piece of text on one line.
    static std::vector<TTextLine> WrapText(std::u16string_view Text, int32_t MaxWidth, bool WordBreak,
        const std::function<int32_t(std::u16string_view)>& Width);

protected:
    // The name the draw log gives this canvas's calls (a control's canvas
    // answers the control's name).
    virtual String LogSource() const { return {}; }

private:
    friend class TBitmap;
    friend struct TCanvasLogger;
    void DrawBitmap(const TRect& Rect, const TBitmap& Bitmap);
    void FillSurfaceRegion(const TRegion& surfaceRegion, TColor color);
    void DrawTextLine(int32_t X, int32_t Y, std::u16string_view Text, int32_t Width, int32_t LineHeight);
    void InvalidateClip() { FSurfaceClip.reset(); FSurfaceClipValid = false; }

    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    TPoint FPenPos;
    TSurface* FSurface = nullptr;
    TPoint FOffset;
    std::shared_ptr<const TRegion> FLimit;
    TPoint FOrigin;
    std::shared_ptr<const TRegion> FClip;
    mutable std::shared_ptr<const TRegion> FSurfaceClip;
    mutable bool FSurfaceClipValid = false;
};

// The size of a text in a font, measured by the process's current canvas
// backend with TCanvas::WrapText: the widest line by the number of lines
// times the line height. maxWidth > 0 asks for word wrapping at that width.
// Controls size themselves with it (label auto size, hint windows).
TSize MeasureText(const TFont& font, const String& text, int32_t maxWidth = 0);

} // namespace kavo::host::vcl
