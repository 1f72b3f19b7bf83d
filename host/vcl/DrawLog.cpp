/*
 * Renders recorded draw calls as text, filters them for tests, and keeps the process-wide chain of
 * active logs. Each TDrawLog puts itself in front of the current active log when built and hands
 * the active slot back to its predecessor when destroyed, but only if it is still the active one.
 * Queries walk the recorded calls in order and copy out the matches, so their results are
 * snapshots that later Add or Clear calls do not change. ToText builds each line from DrawOpName
 * followed by a fixed order of optional and fixed fields.
 */
#include "host/vcl/DrawLog.h"

#include "platform/Text.h"

namespace kavo::host::vcl {

namespace {

// The log that canvases record into now, and the head of the chain that runs through each log's
// FPrevious.
TDrawLog* gActive = nullptr;

// Writes "$" and then eight uppercase hex digits, most significant nibble first, as shift steps
// 28, 24 … 0; 255 gives "$000000FF".
String Hex(TColor c)
{
    static const char16_t digits[] = u"0123456789ABCDEF";
    String s = u"$";
    for (int shift = 28; shift >= 0; shift -= 4)
        s += digits[(uint32_t(c) >> shift) & 0xF];
    return s;
}

String RectText(const TRect& r)
{
    return u"(" + platform::IntToStr(r.Left) + u"," + platform::IntToStr(r.Top) + u"," + platform::IntToStr(r.Right) + u"," + platform::IntToStr(r.Bottom) +
           u")";
}

String PointText(TPoint p) { return u"(" + platform::IntToStr(p.X) + u"," + platform::IntToStr(p.Y) + u")"; }

// A null region prints as "none"; any other region prints as its bounding rectangle and its area.
String RegionText(const TRegion* r)
{
    if (!r)
        return u"none";
    return u"bounds " + RectText(r->Bounds()) + u" area " + platform::IntToStr(r->Area());
}

} // namespace

String DrawOpName(TDrawOp op)
{
    switch (op) {
    case TDrawOp::TextWidth: return u"TextWidth";
    case TDrawOp::TextHeight: return u"TextHeight";
    case TDrawOp::TextExtent: return u"TextExtent";
    case TDrawOp::TextOut: return u"TextOut";
    case TDrawOp::TextRect: return u"TextRect";
    case TDrawOp::FillRect: return u"FillRect";
    case TDrawOp::Rectangle: return u"Rectangle";
    case TDrawOp::RoundRect: return u"RoundRect";
    case TDrawOp::MoveTo: return u"MoveTo";
    case TDrawOp::LineTo: return u"LineTo";
    case TDrawOp::StretchDraw: return u"StretchDraw";
    case TDrawOp::InvertRect: return u"InvertRect";
    case TDrawOp::FillRgn: return u"FillRgn";
    case TDrawOp::FrameRgn: return u"FrameRgn";
    case TDrawOp::SelectClipRgn: return u"SelectClipRgn";
    case TDrawOp::SetViewportOrg: return u"SetViewportOrg";
    }
    // Reached only by a value that matches none of the enumerators above.
    return u"?";
}

// Optional fields appear only when they carry something: a non-zero size, the text (always for
// TextOut and TextRect, so an empty string shows as ""), the result for the measuring ops and
// TextRect, and colour and region for the region ops. Font, pen and brush are written every time.
String TDrawCall::ToText() const
{
    String s = DrawOpName(Op);
    if (!Source.empty())
        s += u" [" + Source + u"]";
    s += u" " + RectText(Rect);
    if (Size != TSize{})
        s += u" size " + platform::IntToStr(Size.cx) + u"x" + platform::IntToStr(Size.cy);
    if (!Text.empty() || Op == TDrawOp::TextOut || Op == TDrawOp::TextRect)
        s += u" \"" + Text + u"\"";
    if (Op == TDrawOp::TextWidth || Op == TDrawOp::TextHeight || Op == TDrawOp::TextRect)
        s += u" = " + platform::IntToStr(Result);
    if (Op == TDrawOp::FillRgn || Op == TDrawOp::FrameRgn)
        s += u" color " + Hex(Color);
    if (Op == TDrawOp::FillRgn || Op == TDrawOp::FrameRgn || Op == TDrawOp::SelectClipRgn)
        s += u" region " + RegionText(Region.get());
    s += u" font " + Font.Name + u"/" + platform::IntToStr(Font.Height) + u"@" + platform::IntToStr(Font.PixelsPerInch) + u" " +
         Hex(Font.Color);
    // The style is written as its raw bit mask, not as style names.
    if (!Font.Style.Empty())
        s += u" style " + platform::IntToStr(int64_t(Font.Style.Bits()));
    s += u" pen " + Hex(PenColor) + u"/" + platform::IntToStr(PenWidth);
    // Any brush style other than bsSolid is written as "/clear".
    s += u" brush " + Hex(BrushColor) + (BrushStyle == bsSolid ? u"/solid" : u"/clear");
    if (Origin != TPoint{})
        s += u" origin " + PointText(Origin);
    if (Offset != TPoint{})
        s += u" offset " + PointText(Offset);
    if (Clip)
        s += u" clip " + RegionText(Clip.get());
    return s;
}

// Saves the log that was active and takes its place, so every call from now on lands here until
// this log is destroyed.
TDrawLog::TDrawLog() : FPrevious(gActive) { gActive = this; }

TDrawLog::~TDrawLog()
{
    // Only the log that is still active hands back to its predecessor; destroying any other log
    // leaves the active pointer as it is.
    if (gActive == this)
        gActive = FPrevious;
}

TDrawLog* TDrawLog::Active() { return gActive; }

std::vector<TDrawCall> TDrawLog::Calls(TDrawOp op) const
{
    std::vector<TDrawCall> out;
    for (const TDrawCall& c : FCalls)
        if (c.Op == op)
            out.push_back(c);
    return out;
}

std::vector<TDrawCall> TDrawLog::CallsFrom(const String& source) const
{
    std::vector<TDrawCall> out;
    for (const TDrawCall& c : FCalls)
        if (c.Source == source)
            out.push_back(c);
    return out;
}

int TDrawLog::Count(TDrawOp op) const
{
    int n = 0;
    for (const TDrawCall& c : FCalls)
        n += c.Op == op ? 1 : 0;
    return n;
}

std::vector<String> TDrawLog::Texts() const
{
    std::vector<String> out;
    // A TextRect with tfCalcRect only measures and draws nothing, so it is left out.
    for (const TDrawCall& c : FCalls)
        if (c.Op == TDrawOp::TextOut || (c.Op == TDrawOp::TextRect && !c.Format.Contains(tfCalcRect)))
            out.push_back(c.Text);
    return out;
}

String TDrawLog::ToText() const
{
    String s;
    for (const TDrawCall& c : FCalls)
        s += c.ToText() + u"\n";
    return s;
}

} // namespace kavo::host::vcl
