// Properties that hold for every markdown text: the inputs of the parser's own
// tests (read from their sources, so new parser cases are covered too), laid
// out and painted.

#include "MarkdownRenderTestSupport.h"

#include <fstream>
#include <sstream>

using namespace kavo::complib;
using namespace kavo::complib::testing;

namespace {

// The first string literal of every table row `{"...", ...}` of a test source.
std::vector<std::u16string> RowInputs(const std::string& path)
{
    // Reads the source line by line; a missing file yields no lines and so an empty result. Only
    // lines whose first non-blank characters are {" are rows.
    std::vector<std::u16string> inputs;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find_first_not_of(" \t");
        if (open == std::string::npos || line.compare(open, 2, "{\"") != 0)
            continue;
        std::string text;
        bool closed = false;
        for (size_t i = open + 2; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\' || i + 1 == line.size()) {
                text += c;
                continue;
            }
            const char e = line[++i];
            text += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        }
        // A literal with no closing quote on its own line is dropped rather than taken in part.
        if (closed)
            inputs.push_back(kavo::platform::FromUtf8(text));
    }
    return inputs;
}

std::vector<std::u16string> Corpus()
{
    std::vector<std::u16string> corpus;
    for (const char* file : {"MarkdownBlocksTest.cpp", "MarkdownInlinesTest.cpp", "MarkdownHardeningTest.cpp"}) {
        const std::vector<std::u16string> rows = RowInputs(std::string(KAVO_SOURCE_DIR) + "/tests/components/" + file);
        corpus.insert(corpus.end(), rows.begin(), rows.end());
    }
    // Returns empty when no source was found, so the test skips instead of running on the extra
    // inputs alone.
    if (corpus.empty())
        return corpus;
    // Kinds the parser's tables hold few of.
    for (const char16_t* extra : {u"# T\n\n[^1]: a b c d e f g h i j k l m n o p\n\n---\n\n> q\n> - [x] r[^1]",
             u"|a|b|\n|:-:|-:|\n|`c`|[d](u)|\n|e\\\nf|![g](i)|", u"```pascal\nbegin\n  x := 'a'; // c\nend;\n```",
             u"1. a\n2. b\n\n   ```\n   c\n   ```\n3. ![i](u) [l](u) \U0001F600"})
        corpus.push_back(extra);
    return corpus;
}

// What a call draws and with what, leaving out state it does not use
// (measuring calls, the pen of text, the brush colour of clear text).
std::string Essential(const TDrawCall& c)
{
    // Measuring calls, and TextRect with tfCalcRect (a measurement too), give an empty string,
    // which Essentials drops.
    switch (c.Op) {
    case TDrawOp::TextWidth:
    case TDrawOp::TextHeight:
    case TDrawOp::TextExtent: return {};
    case TDrawOp::TextRect:
        if (c.Format.Contains(tfCalcRect))
            return {};
        break;
    default: break;
    }
    std::string s = ToUtf8(DrawOpName(c.Op)) + " " + RectText(c.Rect) + " " + ToUtf8(c.Text) + " "
        + std::to_string(c.Size.cx) + "x" + std::to_string(c.Size.cy);
    // The font counts only for calls that draw text.
    const bool text = c.Op == TDrawOp::TextOut || c.Op == TDrawOp::TextRect;
    const bool fills = c.Op == TDrawOp::FillRect || c.Op == TDrawOp::Rectangle || c.Op == TDrawOp::RoundRect;
    if (text) {
        s += " font " + ToUtf8(c.Font.Name) + "/" + std::to_string(c.Font.Height) + "/"
            + std::to_string(c.Font.Color) + "/" + std::to_string(c.Font.Style.Bits());
    }
    // A brush counts for fills, and for text only when solid. Clear-text brush colour is left out,
    // so it cannot make two paints differ.
    if (fills || (text && c.BrushStyle == bsSolid))
        s += " brush " + std::to_string(c.BrushColor) + (c.BrushStyle == bsSolid ? "/solid" : "/clear");
    if (c.Op == TDrawOp::LineTo || c.Op == TDrawOp::Rectangle || c.Op == TDrawOp::RoundRect)
        s += " pen " + std::to_string(c.PenColor) + "/" + std::to_string(c.PenWidth);
    return s;
}

std::vector<std::string> Essentials(const std::vector<TDrawCall>& calls)
{
    std::vector<std::string> out;
    for (const TDrawCall& c : calls)
        if (std::string e = Essential(c); !e.empty())
            out.push_back(e);
    return out;
}

// Keeps every call with all its state, measurements included, for comparisons that must match
// exactly.
std::vector<std::u16string> Full(const std::vector<TDrawCall>& calls)
{
    std::vector<std::u16string> out;
    for (const TDrawCall& c : calls)
        out.push_back(c.ToText());
    return out;
}

// Every map entry points into the plain text in order, and what it leaves
// out are the separators between blocks, cells and rows.
void ExpectCharMapMatchesText(const TMdRenderedLayout& layout, const std::string& input)
{
    // CharIndex is 1-based: an entry with index c maps text[c - 1]. Strictly rising indexes mean
    // no character is mapped twice or out of order. For example, text "a\nb" with indexes 1 and 3
    // passes, because the unmapped index 2 is '\n'.
    const std::u16string& text = layout.PlainText();
    std::vector<bool> mapped(text.size(), false);
    int32_t previous = 0;
    for (const TMdCharInfo& c : layout.CharMap()) {
        ASSERT_GT(c.CharIndex, previous) << input;
        ASSERT_LE(size_t(c.CharIndex), text.size()) << input;
        mapped[size_t(c.CharIndex - 1)] = true;
        previous = c.CharIndex;
        EXPECT_LE(c.Rect.Left, c.Rect.Right) << input;
        EXPECT_LT(c.Rect.Top, c.Rect.Bottom) << input;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        // Any unmapped character must be a separator: CR, LF or tab.
        if (!mapped[i]) {
            ASSERT_TRUE(text[i] == u'\r' || text[i] == u'\n' || text[i] == u'\t') << input << " at " << i;
        }
    }
}

} // namespace

TEST(MarkdownRenderInvariants, OverTheParserTestInputs)
{
    const std::vector<std::u16string> corpus = Corpus();
    if (corpus.empty())
        GTEST_SKIP() << "the markdown parser's test sources are not under " << KAVO_SOURCE_DIR;
    // Guards against the row reader silently matching too few rows, for instance after the tables
    // change their layout.
    ASSERT_GT(corpus.size(), 100u);

    // One 30 x 20 picture is handed out for every image source.
    std::unique_ptr<TBitmap> picture = Picture(30, 20);
    size_t clipChangedDrawing = 0;
    for (const std::u16string& markdown : corpus) {
        const std::string input = ToUtf8(markdown);
        // Each input is laid out twice: once with images as alternative text, once with them
        // resolved to the picture.
        for (const bool withPictures : {false, true}) {
            TRenderBench bench;
            if (withPictures)
                bench.Renderer.OnResolveImage = [&](const std::u16string&) -> TGraphic* { return picture.get(); };
            bench.Lay(markdown, 300, 96);
            const int32_t height = bench.Layout->TotalHeight();

            // The first paint is compared with later ones only on Essentials, while the second and
            // third must match in full, measurements included.
            const std::vector<TDrawCall> first = bench.PaintLogged();
            const std::u16string plain = bench.Layout->PlainText();
            const std::string chars = CharsText(*bench.Layout);
            const std::string links = LinksText(*bench.Layout);
            const std::vector<TDrawCall> second = bench.PaintLogged();
            const std::vector<TDrawCall> third = bench.PaintLogged();

            // Painting again gives the same data, not doubled, and the same drawing.
            EXPECT_EQ(bench.Layout->PlainText(), plain) << input;
            EXPECT_EQ(CharsText(*bench.Layout), chars) << input;
            EXPECT_EQ(LinksText(*bench.Layout), links) << input;
            EXPECT_EQ(Full(second), Full(third)) << input;
            EXPECT_EQ(Essentials(first), Essentials(second)) << input;
            EXPECT_EQ(bench.Layout->TotalHeight(), height) << input;
            ExpectCharMapMatchesText(*bench.Layout, input);

            // Text is never drawn on a background.
            for (const TDrawCall& c : first) {
                if (c.Op == TDrawOp::TextOut || (c.Op == TDrawOp::TextRect && !c.Format.Contains(tfCalcRect))) {
                    EXPECT_FALSE(c.Opaque()) << input << ": " << ToUtf8(c.ToText());
                }
            }

            // A clip changes what is drawn, never the text or its map.
            const std::vector<TDrawCall> clipped = bench.PaintLogged(0, {0, 0, 300, 20});
            EXPECT_EQ(bench.Layout->PlainText(), plain) << input;
            EXPECT_EQ(CharsText(*bench.Layout), chars) << input;
            EXPECT_LE(Essentials(clipped).size(), Essentials(second).size()) << input;
            // Counts inputs where the clip really removed something, so the check above is not
            // passed trivially.
            if (Essentials(clipped) != Essentials(second))
                ++clipChangedDrawing;
            // Scrolls one pixel past the total height. Nothing may be drawn, and no link rectangle
            // may survive from earlier paints, while the char map stays unchanged.
            const std::vector<TDrawCall> scrolled = bench.PaintLogged(height + 1, {0, 0, 300, 20});
            EXPECT_EQ(CharsText(*bench.Layout), chars) << input;
            EXPECT_TRUE(bench.Layout->LinkRects().empty()) << input;
            EXPECT_TRUE(Essentials(scrolled).empty()) << input << ": nothing is drawn past the end";
        }
    }
    // Over all inputs and both picture modes, more than ten clipped paints must differ from the
    // full paint.
    EXPECT_GT(clipChangedDrawing, 10u);
}
