#pragma once
// How the window system draws its standard controls, kept plain: flat boxes
// with one-pixel frames, check marks, radio dots, drop-down and scroll
// arrows, bevels and the captions of all of them. Sizes are given at 96 DPI
// and drawn at the screen's (Screen().PixelsPerInch()), as the system draws
// its controls at the system DPI.

#include "host/vcl/Controls.h"
#include "host/vcl/StdCtrls.h"

namespace kavo::host::vcl {

// A size at 96 DPI on the screen.
int32_t ScaleToScreen(int32_t Pixels);

// The colours the standard controls are drawn in.
namespace look {
constexpr TColor Frame = clBtnShadow;      // outlines of boxes, circles and group frames
constexpr TColor Field = clWindow;         // inside of boxes
constexpr TColor Face = clBtnFace;         // buttons, scroll-bar tracks
constexpr TColor Mark = clWindowText;      // check marks, radio dots, arrows
constexpr TColor Disabled = clGrayText;    // text and marks of disabled controls
constexpr TColor Thumb = TColor(0xCDCDCD);  // scroll-bar thumbs
} // namespace look

// A one-pixel outline just inside the rectangle.
void DrawFrame(TCanvas& Canvas, const TRect& Rect, TColor Color);
// A one-pixel bevel just inside the rectangle: TopLeft along the top and left
// edges, BottomRight along the bottom and right ones.
void DrawBevel(TCanvas& Canvas, const TRect& Rect, TColor TopLeft, TColor BottomRight);

enum class TArrowDirection { Up, Down, Left, Right };
// A filled triangle pointing that way, centred in the rectangle.
void DrawArrow(TCanvas& Canvas, const TRect& Rect, TArrowDirection Direction, TColor Color);

// The square of a check box in Rect: a field with an outline and, when
// checked, a check mark; grayed shows a filled square.
void DrawCheckGlyph(TCanvas& Canvas, const TRect& Rect, TCheckBoxState State, bool Enabled);
// The circle of a radio button in Rect, with a dot when checked.
void DrawRadioGlyph(TCanvas& Canvas, const TRect& Rect, bool Checked, bool Enabled);
// A scroll bar in Rect: arrow buttons at both ends and, when there is
// something to scroll, the thumb in the track.
void DrawScrollBar(TCanvas& Canvas, const TRect& Rect, bool Vertical, const TScrollInfo& Info);

// A caption in Rect, in the canvas's font: its accelerator prefixes
// processed (StripHotkey) unless Literal (the items of lists and the text of
// edits are), broken into lines at line breaks and, with WordWrap, at the
// rectangle's width, placed by Alignment and Layout, grey when not Enabled.
// Nothing is cut off at the rectangle. Returns the rectangle the text covers.
struct TCaptionStyle {
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    bool WordWrap = false;
    bool Enabled = true;
    bool Literal = false;
};
TRect DrawCaption(TCanvas& Canvas, const TRect& Rect, const String& Caption, const TCaptionStyle& Style);

} // namespace kavo::host::vcl
