#pragma once
// Colours and fonts. Colours are 32-bit values $00BBGGRR, or references to a
// system colour ($FF000000 + index) that are resolved only when drawn
// (ColorToRGB). The system colour table is process-wide and can be changed
// and reset for tests.
//
// TFont here carries what controls need for parent inheritance and what the
// canvas reads: name, height/size, pixels per inch, colour, style.

#include "platform/vcl/Classes.h"

#include <cstdint>
#include <optional>

namespace kavo::platform::vcl {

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

// A font description. Height in pixels (negative: character height, the usual
// form) and Size in points are two views of one value, converted with
// PixelsPerInch: Size = -MulDiv(Height, 72, PixelsPerInch). Every change fires
// OnChange once.
class TFont : public TPersistent {
public:
    TFont();
    String ClassName() const override { return u"TFont"; }

    const String& Name() const { return FName; }
    void SetName(const String& value);
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t value);
    int32_t Size() const;
    void SetSize(int32_t points);
    int32_t PixelsPerInch() const { return FPixelsPerInch; }
    // Changing the pixels per inch keeps the Size: the Height is scaled by
    // new / old pixels per inch (MulDiv rounding).
    void SetPixelsPerInch(int32_t value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles value);

    void Assign(TPersistent* Source) override;
    bool SameAs(const TFont& other) const;

    TNotifyEvent OnChange;

    // The font of new controls: "Segoe UI", 9 points at 96 pixels per inch.
    static constexpr const char16_t* DefaultName = u"Segoe UI";
    static constexpr int32_t DefaultHeight = -12;

protected:
    virtual void Changed();

private:
    String FName;
    int32_t FHeight = DefaultHeight;
    int32_t FPixelsPerInch = 96;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
};

// The size of a text in a font: the one measuring seam of the controls (label
// auto size). Lines are separated by CR LF, CR or LF; maxWidth > 0 asks for
// word wrapping at that width. This stand-in counts em/2 + 1 pixels per code
// unit and em + em/4 per line and does not wrap; the canvas replaces it with
// its own metrics and word-wrap algorithm.
TSize MeasureText(const TFont& font, const String& text, int32_t maxWidth = 0);

} // namespace kavo::platform::vcl
