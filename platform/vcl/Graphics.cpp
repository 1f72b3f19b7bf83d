/*
 * Keeps the process-wide system colour table as a mutable copy of a constant default, resolves
 * system colour references against it, and maps colours to and from identifiers through one
 * ordered table. TFont's setters call Changed only when a value differs, and Changed calls
 * OnChange when one is set. MeasureText derives an extent from the font height alone.
 */
#include "platform/vcl/Graphics.h"

#include "platform/Text.h"

#include <algorithm>
#include <array>

namespace kavo::platform::vcl {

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

std::array<TColor, SystemColorCount> gSysColors = kDefaultSysColors;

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

TColor GetSysColor(int index)
{
    // An index outside the table answers 0, which is clBlack.
    if (index < 0 || index >= SystemColorCount)
        return 0;
    return gSysColors[size_t(index)];
}

void SetSysColor(int index, TColor rgb)
{
    if (index >= 0 && index < SystemColorCount)
        gSysColors[size_t(index)] = rgb & 0xFFFFFF;
}

void ResetSysColors() { gSysColors = kDefaultSysColors; }

TColor ColorToRGB(TColor color)
{
    // Any value with the top bit set is taken as a reference, and only its low byte is used:
    // clBtnFace (0xFF00000F) gives entry 15, RGB(240, 240, 240). clNone and clDefault are positive
    // and come back unchanged.
    if (color < 0)
        return GetSysColor(color & 0xFF);
    return color;
}

std::optional<TColor> IdentToColor(const String& ident)
{
    for (const ColorIdent& c : kColorIdents)
        if (SameText(ident, c.Name))
            return c.Value;
    return std::nullopt;
}

std::optional<String> ColorToIdent(TColor color)
{
    // clSilver and clGray are in the table and clLtGray and clDkGray are not, so their shared
    // values come back under the first two names.
    for (const ColorIdent& c : kColorIdents)
        if (c.Value == color)
            return String(c.Name);
    return std::nullopt;
}

// ------------------------------------------------------------------- TFont

TFont::TFont() : FName(DefaultName) {}

void TFont::SetName(const String& value)
{
    // The setters return early on an equal value, so OnChange fires only on a real change.
    if (value == FName)
        return;
    FName = value;
    Changed();
}

void TFont::SetHeight(int32_t value)
{
    if (value == FHeight)
        return;
    FHeight = value;
    Changed();
}

// MulDiv converts between pixels and points: the default height -12 at 96 pixels per inch gives
// -MulDiv(-12, 72, 96) = 9 points, and SetSize(9) gives back -12.
int32_t TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(int32_t points) { SetHeight(-MulDiv(points, FPixelsPerInch, 72)); }

void TFont::SetPixelsPerInch(int32_t value)
{
    // A value of zero or below is ignored. Otherwise the height is scaled with the old pixels per
    // inch before that field changes, and Changed fires once for both: -12 at 96 becomes -18 at
    // 144, which is still 9 points.
    if (value <= 0 || value == FPixelsPerInch)
        return;
    FHeight = MulDiv(FHeight, value, FPixelsPerInch);
    FPixelsPerInch = value;
    Changed();
}

void TFont::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Changed();
}

void TFont::SetStyle(TFontStyles value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    Changed();
}

bool TFont::SameAs(const TFont& other) const
{
    return FName == other.FName && FHeight == other.FHeight && FPixelsPerInch == other.FPixelsPerInch &&
           FColor == other.FColor && FStyle == other.FStyle;
}

void TFont::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TFont*>(Source)) {
        // Fields are copied directly, not through the setters, so Changed fires once. An equal
        // source fires nothing, OnChange stays this font's own, and a source that is not a TFont
        // goes to TPersistent::Assign.
        if (SameAs(*source))
            return;
        FName = source->FName;
        FHeight = source->FHeight;
        FPixelsPerInch = source->FPixelsPerInch;
        FColor = source->FColor;
        FStyle = source->FStyle;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TFont::Changed()
{
    if (OnChange)
        OnChange(this);
}

TSize MeasureText(const TFont& font, const String& text, int32_t)
{
    // maxWidth is not used. With Height -12, em is 12, a line is 15 pixels high and each unit
    // takes 7 pixels, so lines of 3 and 5 units measure 35 by 30. An empty text still counts as
    // one line, 0 by 15.
    const int32_t em = font.Height() < 0 ? -font.Height() : font.Height();
    const int32_t lineHeight = em + em / 4;
    const std::vector<String> lines = SplitLines(text);
    int32_t width = 0;
    for (const String& line : lines)
        width = std::max<int32_t>(width, int32_t(line.size()) * (em / 2 + 1));
    const int32_t count = std::max<int32_t>(1, int32_t(lines.size()));
    return {width, count * lineHeight};
}

} // namespace kavo::platform::vcl
