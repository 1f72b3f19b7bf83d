#pragma once
// Shared pieces of the markdown renderer tests: a style, a parser and a
// canvas on the headless backend, with short text forms of the layout's data
// so tests can be tables of expected strings.
//
// Headless metrics used in the expected values. Default base font "Segoe UI"
// 10 pt: at 96 DPI em 13, line 16, narrow 3, blank 4, wide 11, other 7; at
// 144 DPI em 20, line 25, narrow 5, blank 6, wide 16, other 11; bold adds 1.
// The "grid" base font "Consolas": every code unit 8 wide at 96 DPI.

#include "components/MarkdownParser.h"
#include "components/MarkdownRenderer.h"
#include "platform/Text.h"
#include "host/vcl/DrawLog.h"
#include "host/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kavo::complib::testing {

using namespace kavo::host::vcl;
using kavo::platform::ToUtf8;
using kavo::platform::U;

inline std::string RectText(const TRect& r)
{
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + ","
        + std::to_string(r.Bottom);
}

inline const char* BlockKindName(TMdNodeType t)
{
    switch (t) {
    case ntHeading: return "h";
    case ntParagraph: return "p";
    case ntCodeBlock: return "code";
    case ntHTMLBlock: return "html";
    case ntTable: return "table";
    case ntHorizontalRule: return "hr";
    case ntFootnoteDefinition: return "fndef";
    default: return "?";
    }
}

// "p 8,8,192,24; h ..." for the block rectangles of a layout.
inline std::string BlocksText(const TMdRenderedLayout& layout)
{
    std::string out;
    for (const TMdBlockRect& b : layout.BlockRects()) {
        if (!out.empty())
            out += "; ";
        out += std::string(BlockKindName(b.Node->NodeType)) + " " + RectText(b.Rect);
    }
    return out;
}

// "a@8,8,15,24 b@15,8,22,24" for the character map (code units above
// U+007E are written as \uXXXX).
inline std::string CharsText(const TMdRenderedLayout& layout)
{
    std::string out;
    for (const TMdCharInfo& c : layout.CharMap()) {
        if (!out.empty())
            out += ' ';
        const char16_t ch = c.CharIndex >= 1 && size_t(c.CharIndex) <= layout.PlainText().size()
            ? layout.PlainText()[size_t(c.CharIndex - 1)]
            : u'?';
        if (ch >= 0x20 && ch < 0x7F) {
            out += char(ch);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(ch));
            out += buf;
        }
        out += "@" + RectText(c.Rect);
    }
    return out;
}

inline std::string LinksText(const TMdRenderedLayout& layout)
{
    std::string out;
    for (const TMdLinkRect& l : layout.LinkRects()) {
        if (!out.empty())
            out += "; ";
        out += RectText(l.Rect);
    }
    return out;
}

// A picture of a given size that draws nothing of interest.
inline std::unique_ptr<TBitmap> Picture(int32_t w, int32_t h) { return std::make_unique<TBitmap>(w, h); }

class TRenderBench {
public:
    TMdRenderStyle Style;
    TMdParser Parser;
    TCanvas Canvas;
    TMdRenderer Renderer{&Style};
    std::unique_ptr<TMdNode> Doc;
    std::unique_ptr<TMdRenderedLayout> Layout;
    int32_t Width = 0;

    // Fonts at the DPI (the base font's pixels per inch) and, for the grid,
    // a monospaced base font.
    void Configure(int32_t dpi, bool grid = false)
    {
        Style.BaseFont()->SetPixelsPerInch(dpi);
        if (grid)
            Style.BaseFont()->SetName(u"Consolas");
    }

    TMdRenderedLayout& Lay(const std::u16string& markdown, int32_t width, int32_t dpi)
    {
        Doc = Parser.Parse(markdown);
        return LayDoc(width, dpi);
    }
    TMdRenderedLayout& LayDoc(int32_t width, int32_t dpi)
    {
        Width = width;
        Layout = Renderer.Layout(Canvas, Doc.get(), width, dpi);
        return *Layout;
    }
    // Paints on the canvas with the whole document in view unless told otherwise.
    void Paint(int32_t scrollY = 0, TRect clip = {-100000, -100000, 100000, 100000})
    {
        Renderer.Paint(Canvas, *Layout, Doc.get(), scrollY, clip, Width);
    }
    // Fonts at the DPI, laid out and painted, so the character map is filled.
    TMdRenderedLayout& LayPainted(const std::u16string& markdown, int32_t width, int32_t dpi)
    {
        Configure(dpi);
        Lay(markdown, width, dpi);
        Paint();
        return *Layout;
    }
    // Lays out and paints, recording the paint's calls.
    std::vector<TDrawCall> PaintLogged(int32_t scrollY = 0, TRect clip = {-100000, -100000, 100000, 100000})
    {
        TDrawLog log;
        Paint(scrollY, clip);
        return log.Calls();
    }
};

inline std::vector<TDrawCall> Only(const std::vector<TDrawCall>& calls, TDrawOp op)
{
    std::vector<TDrawCall> out;
    for (const TDrawCall& c : calls)
        if (c.Op == op)
            out.push_back(c);
    return out;
}

// The text outputs of a paint as "text@x,y".
inline std::string TextOutsText(const std::vector<TDrawCall>& calls)
{
    std::string out;
    for (const TDrawCall& c : Only(calls, TDrawOp::TextOut)) {
        if (!out.empty())
            out += ' ';
        out += ToUtf8(c.Text) + "@" + std::to_string(c.Rect.Left) + "," + std::to_string(c.Rect.Top);
    }
    return out;
}

} // namespace kavo::complib::testing
