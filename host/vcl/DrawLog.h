#pragma once
// A record of canvas calls for tests. While a TDrawLog exists it is the
// process's active log: every public call of every canvas (measuring
// included) appends one TDrawCall with the canvas's state at that moment.
// Calls a canvas makes internally (the measuring inside TextRect) are not
// recorded. Logs nest: a new log takes over and hands back to the previous
// one when destroyed (destroy them in reverse order of creation).

#include "host/vcl/Graphics.h"

#include <memory>
#include <vector>

namespace kavo::host::vcl {

enum class TDrawOp {
    TextWidth, TextHeight, TextExtent, TextOut, TextRect, FillRect, Rectangle, RoundRect, MoveTo, LineTo,
    StretchDraw, InvertRect, FillRgn, FrameRgn, SelectClipRgn, SetViewportOrg
};

// "TextOut", "FillRgn", ...
String DrawOpName(TDrawOp op);

struct TDrawCall {
    TDrawOp Op = TDrawOp::TextOut;
    const TCanvas* Canvas = nullptr;
    // The control that owns the canvas (its name, or its class name when it
    // has none); empty for other canvases.
    String Source;
    // The coordinates as passed (logical): the rectangle of FillRect,
    // Rectangle, RoundRect, StretchDraw, InvertRect and TextRect (before a
    // tfCalcRect changes it); the text's cell for TextOut (X, Y, X + width,
    // Y + line height); from and to for LineTo (the pen position, then the
    // point); the point for MoveTo; the new origin for SetViewportOrg (in
    // Left, Top).
    TRect Rect;
    // RoundRect's corner ellipse, FrameRgn's border width and height,
    // StretchDraw's graphic size.
    TSize Size;
    String Text;  // TextOut, TextRect, measuring; the graphic's class for StretchDraw
    TTextFormat Format;
    int32_t Result = 0;  // measured width or height; the height TextRect returned
    TColor Color = 0;    // FillRgn and FrameRgn
    // FillRgn and FrameRgn: the region (logical); SelectClipRgn: the new
    // clip (nullptr: removed).
    std::shared_ptr<const TRegion> Region;

    // The canvas's state when called.
    TFontData Font;
    TColor PenColor = 0;
    int32_t PenWidth = 0;
    TColor BrushColor = 0;
    TBrushStyle BrushStyle = bsSolid;
    TPoint Origin;                       // viewport origin
    TPoint Offset;                       // where device (0, 0) lies on the surface
    std::shared_ptr<const TRegion> Clip; // clip region in device coordinates (nullptr: none)

    // Text drawn with a background: TextOut or TextRect while the brush is solid.
    bool Opaque() const { return BrushStyle == bsSolid; }
    // One line: op, source, coordinates, text and state.
    String ToText() const;
};

class TDrawLog {
public:
    TDrawLog();
    ~TDrawLog();
    TDrawLog(const TDrawLog&) = delete;
    TDrawLog& operator=(const TDrawLog&) = delete;

    // The log that canvases record into now, or nullptr.
    static TDrawLog* Active();

    void Add(TDrawCall call) { FCalls.push_back(std::move(call)); }
    void Clear() { FCalls.clear(); }

    const std::vector<TDrawCall>& Calls() const { return FCalls; }
    std::vector<TDrawCall> Calls(TDrawOp op) const;
    // The calls of one control's canvas (by TDrawCall::Source).
    std::vector<TDrawCall> CallsFrom(const String& source) const;
    int Count(TDrawOp op) const;
    // The texts drawn by TextOut and TextRect (not tfCalcRect), in order.
    std::vector<String> Texts() const;
    // Every call's ToText, one per line (for failure messages).
    String ToText() const;

private:
    std::vector<TDrawCall> FCalls;
    TDrawLog* FPrevious = nullptr;
};

} // namespace kavo::host::vcl
