#include "MarkdownRenderTestSupport.h"

#include "host/vcl/CanvasBackend.h"
#include "host/vcl/HeadlessCanvas.h"

#include <set>

using namespace kavo::complib;
using namespace kavo::complib::testing;

namespace {

struct TLayoutCase {
    const char* Markdown;
    int32_t Width;
    int32_t Dpi;
    const char* Blocks;
    int32_t TotalHeight;
};

void ExpectLayouts(const std::vector<TLayoutCase>& cases, bool grid = false)
{
    for (const TLayoutCase& c : cases) {
        TRenderBench bench;
        bench.Configure(c.Dpi, grid);
        const TMdRenderedLayout& layout = bench.Lay(U(c.Markdown), c.Width, c.Dpi);
        EXPECT_EQ(BlocksText(layout), c.Blocks) << c.Markdown << " at " << c.Dpi;
        EXPECT_EQ(layout.TotalHeight(), c.TotalHeight) << c.Markdown << " at " << c.Dpi;
        EXPECT_TRUE(layout.CharMap().empty() && layout.PlainText().empty() && layout.LinkRects().empty());
    }
}

// A code or HTML block node with a text the parser would not produce.
std::unique_ptr<TMdNode> BlockDoc(TMdNodeType kind, const std::u16string& text)
{
    auto doc = std::make_unique<TMdNode>(ntDocument, nullptr);
    doc->AddChild(kind)->Text = text;
    return doc;
}

} // namespace

// Margins 8 (12 at 144 DPI) left, right and on top; line width = width - 16
// (- 24); spacing 8 (12) after each block.
TEST(MarkdownRenderLayout, BlockKinds)
{
    ExpectLayouts({
        {"", 200, 96, "", 8},
        {"", 200, 144, "", 12},
        {"alpha", 200, 96, "p 8,8,192,24", 32},
        {"alpha", 200, 144, "p 12,12,188,37", 49},
        // At 102 DPI a margin is 9 on both sides, though 16 scales to 17.
        {"alpha", 200, 102, "p 9,9,191,26", 35},
        // "alpha " 35 + "beta" 28 > 50; at 144 DPI 55 + 44 > 80.
        {"alpha beta", 66, 96, "p 8,8,58,40", 48},
        {"alpha beta", 104, 144, "p 12,12,92,62", 74},
        // Half a spacing above a heading, a whole one below; H1 line 33 (50).
        {"# T", 200, 96, "h 8,12,192,45", 53},
        {"# T", 200, 144, "h 12,18,188,68", 80},
        {"## T", 200, 96, "h 8,12,192,38", 46},
        {"###### T", 200, 96, "h 8,12,192,27", 35},
        // A rule: a spacing, 2 pixels, a spacing.
        {"---", 200, 96, "hr 8,16,192,18", 26},
        {"---", 200, 144, "hr 12,24,188,26", 38},
        // Code and HTML: lines of the mono font plus 8 (12) padding above and below.
        {"```\na\nb\n```", 200, 96, "code 8,8,192,56", 64},
        {"```\na\nb\n```", 200, 144, "code 12,12,188,86", 98},
        {"<div>\n</div>", 200, 96, "html 8,8,192,56", 64},
        {"<div>\n</div>", 200, 144, "html 12,12,188,86", 98},
        // Code is as tall as the body text at every DPI: at 120 the body's
        // em 16 (13 scaled) and line 20, not the em 17 of 10 points.
        {"```\na\nb\n```", 200, 120, "code 10,10,190,70", 80},
        {"<div>\n</div>", 200, 120, "html 10,10,190,70", 80},
        // Quotes and lists indent their blocks and add no room of their own.
        {"> a", 200, 96, "p 28,8,192,24", 32},
        {"> a", 200, 144, "p 42,12,188,37", 49},
        {"- a\n- b", 200, 96, "p 32,8,192,24; p 32,32,192,48", 56},
        {"- a\n- b", 200, 144, "p 48,12,188,37; p 48,49,188,74", 86},
        {"1. a\n   > b", 200, 96, "p 32,8,192,24; p 52,32,192,48", 56},
        // Tables: rows of line + 2 x 6 (9) padding, one spacing below.
        {"|a|b|\n|-|-|\n|1|2|", 216, 96, "table 8,8,208,64", 72},
        {"|a|b|\n|-|-|\n|1|2|", 224, 144, "table 12,12,212,98", 110},
        // Footnote text at 8 pt (em 11, line 13; em 16, line 20), half a
        // spacing below; "[1] " + "note" wraps in 40 pixels.
        {"[^1]: note", 200, 96, "fndef 8,8,192,21", 25},
        {"[^1]: note", 200, 144, "fndef 12,12,188,32", 38},
        {"[^1]: note", 56, 96, "fndef 8,8,48,34", 38},
        // Without a resolver an image is its alternative text.
        {"![alt](u)", 200, 96, "p 8,8,192,24", 32},
        {"# T\n\npara\n\n---", 200, 96, "h 8,12,192,45; p 8,53,192,69; hr 8,85,192,87", 95},
    });
}

TEST(MarkdownRenderLayout, GridMetrics)
{
    ExpectLayouts(
        {
            // "abc " 32 + "defg" 32 > 40.
            {"abc defg", 56, 96, "p 8,8,48,40", 48},
            {"abc defg", 80, 96, "p 8,8,72,24", 32},
            // A word longer than the line breaks between characters: 6 x 8 in 20.
            {"abcdef", 36, 96, "p 8,8,28,56", 64},
            // One character wider than the line is still placed, one per line.
            {"ab", 20, 96, "p 8,8,12,40", 48},
            // A hard break starts a new line.
            {"a\\\nb", 200, 96, "p 8,8,192,40", 48},
            // Code spans: text + 2 x 3 padding; "x " 16 + "`abc`" 30 > 40 wraps.
            {"x `abc`", 56, 96, "p 8,8,48,40", 48},
            // A span wider than a line is cut into segments: 3 + 8 per
            // character + 3 in 22 holds two characters per line.
            {"`abcdef`", 38, 96, "p 8,8,30,56", 64},
        },
        true);
}

TEST(MarkdownRenderLayout, CodeAndHtmlLinesSplitAtCrLfOnly)
{
    const struct {
        TMdNodeType Kind;
        const char16_t* Text;
        int32_t Height;
    } cases[] = {
        {ntCodeBlock, u"a\r\nb\r\n", 3 * 16 + 16},
        {ntCodeBlock, u"a\nb\n", 16 + 16},
        {ntCodeBlock, u"a\rb", 16 + 16},
        {ntCodeBlock, u"", 16},
        {ntCodeBlock, u"\r\n", 2 * 16 + 16},
        {ntHTMLBlock, u"a\r\nb\r\n", 3 * 16 + 16},
        {ntHTMLBlock, u"", 16},
    };
    for (const auto& c : cases) {
        TRenderBench bench;
        bench.Doc = BlockDoc(c.Kind, c.Text);
        const TMdRenderedLayout& layout = bench.LayDoc(200, 96);
        ASSERT_EQ(layout.BlockRects().size(), 1u);
        EXPECT_EQ(layout.BlockRects()[0].Rect.Height(), c.Height) << ToUtf8(c.Text);
        EXPECT_EQ(layout.TotalHeight(), 8 + c.Height + 8);
    }
}

// The width a layout needs for its widest code line: margin, indent, the
// box's padding on both sides and the line as drawn (headless, 96 DPI: mono 8
// per character, bold keywords 9; at 144 DPI 12 and margins 12).
TEST(MarkdownRenderLayout, CodeWidthHoldsTheWidestLineAsDrawn)
{
    const struct {
        std::string Markdown;
        int32_t Dpi;
        int32_t CodeWidth;
    } cases[] = {
        {"no code", 96, 0},
        {"```\nabc\nabcdef\n```", 96, 8 + 8 + 48 + 8 + 8},
        {"```\nabcdef\n```", 144, 12 + 12 + 72 + 12 + 12},
        {"<div>\n</div>", 96, 8 + 8 + 48 + 8 + 8},
        // Highlighted keywords are bold, and wider.
        {"```pascal\nbegin end\n```", 96, 8 + 8 + 5 * 9 + 8 + 3 * 9 + 8 + 8},
        {"```\nbegin end\n```", 96, 8 + 8 + 9 * 8 + 8 + 8},
        // Indented by a list item; the widest of two blocks counts.
        {"- ```\n  abcdef\n  ```", 96, 8 + 24 + 8 + 48 + 8 + 8},
        {"```\nab\n```\n\n```\nabcd\n```", 96, 8 + 8 + 32 + 8 + 8},
        // Code lines do not depend on the width, nor does what they need.
        {"```\n" + std::string(100, 'x') + "\n```", 96, 8 + 8 + 800 + 8 + 8},
    };
    for (const auto& c : cases) {
        for (const int32_t width : {60, 400}) {
            TRenderBench bench;
            bench.Configure(c.Dpi);
            EXPECT_EQ(bench.Lay(U(c.Markdown), width, c.Dpi).CodeWidth(), c.CodeWidth)
                << c.Markdown << " in " << width;
        }
    }
}

TEST(MarkdownRenderLayout, TableColumnsFillTheWidthInProportion)
{
    const struct {
        const char* Markdown;
        int32_t Width;
        int32_t Dpi;
        int32_t RowTop;  // the row whose column edges are read
        std::vector<int32_t> Edges;
    } cases[] = {
        // Natural widths 60 ("aaaamiii" 48 + 12) and 40 (the minimum) in 500.
        {"|h|b|\n|-|-|\n|aaaamiii|c|", 516, 96, 36, {8, 308, 508}},
        // Narrow columns are stretched the same way; at 144 DPI the minimum
        // is 60 and the padding 9.
        {"|a|b|c|\n|-|-|-|\n|1|2|3|", 324, 144, 12, {12, 112, 212, 312}},
        // Cells beyond the first row's count are ignored.
        {"|a|\n|-|\n|b|cccccccccccccccc|", 116, 96, 36, {8, 108}},
    };
    for (const auto& c : cases) {
        TRenderBench bench;
        bench.Configure(c.Dpi);
        bench.Lay(U(c.Markdown), c.Width, c.Dpi);
        std::vector<int32_t> edges;
        for (const TDrawCall& call : Only(bench.PaintLogged(), TDrawOp::LineTo)) {
            if (call.Rect.Left == call.Rect.Right && call.Rect.Top == c.RowTop)
                edges.push_back(call.Rect.Left);
        }
        EXPECT_EQ(edges, c.Edges) << c.Markdown;
    }
}

// A column is never squeezed below its widest word while the widest words of
// all columns fit side by side; the rest is shared in proportion. Columns
// (headless widths with padding): "Unchanged" 75 wide and unbreakable; five
// "xxxxx" 203 wide, widest word 47; twenty "zz" 368 wide, widest word 26 (the
// blank after a word is no part of it).
TEST(MarkdownRenderLayout, TableColumnsKeepTheirWidestWordWhileAllFit)
{
    const char* const table = "|a|b|c|\n|-|-|-|\n|Unchanged|xxxxx xxxxx xxxxx xxxxx xxxxx|"
                              "zz zz zz zz zz zz zz zz zz zz zz zz zz zz zz zz zz zz zz zz|";
    const struct {
        int32_t Width;
        std::vector<int32_t> Edges;
        bool UnchangedWhole;
    } cases[] = {
        // In 220 the first column would get 26: it keeps 75, the rest is shared.
        {236, {8, 83, 135, 228}, true},
        // In 206, holding the first squeezes the second below 47: both are held.
        {222, {8, 83, 130, 214}, true},
        // In 146 even the widest words (148) do not fit: shares in proportion.
        {162, {8, 25, 71, 154}, false},
        // A wide table has room for all: in proportion as ever.
        {1308, {8, 158, 564, 1300}, true},
    };
    for (const auto& c : cases) {
        TRenderBench bench;
        bench.Configure(96);
        bench.Lay(U(table), c.Width, 96);
        std::vector<int32_t> edges;
        for (const TDrawCall& call : Only(bench.PaintLogged(), TDrawOp::LineTo))
            if (call.Rect.Left == call.Rect.Right && call.Rect.Top == 36)
                edges.push_back(call.Rect.Left);
        EXPECT_EQ(edges, c.Edges) << c.Width;
        // The word's characters all stand on one line when it is whole.
        const TMdRenderedLayout& layout = *bench.Layout;
        const size_t at = layout.PlainText().find(u"Unchanged");
        ASSERT_NE(at, std::u16string::npos);
        std::set<int32_t> tops;
        for (const TMdCharInfo& ch : layout.CharMap())
            if (size_t(ch.CharIndex) > at && size_t(ch.CharIndex) <= at + 9)
                tops.insert(ch.Rect.Top);
        EXPECT_EQ(tops.size() == 1, c.UnchangedWhole) << c.Width;
    }
}

TEST(MarkdownRenderLayout, ImagesWithAGraphic)
{
    const struct {
        const char* Markdown;
        int32_t Width;
        int32_t Dpi;
        int32_t PictureWidth, PictureHeight;
        const char* Blocks;
        const char* Drawn;
    } cases[] = {
        // Scaled to the line width, on its own line, 4 (6) pixels below it.
        {"![i](u)", 416, 96, 800, 400, "p 8,8,408,228", "8,8,408,208"},
        {"![i](u)", 424, 144, 800, 400, "p 12,12,412,243", "12,12,412,212"},
        {"a ![i](u)", 416, 96, 800, 400, "p 8,8,408,244", "8,24,408,224"},
        {"![i](u)", 416, 96, 100, 50, "p 8,8,408,78", "8,8,108,58"},
        // The pen goes on below the picture.
        {"![i](u)b", 416, 96, 100, 50, "p 8,8,408,78", "8,8,108,58"},
        // An empty picture shows the alternative text.
        {"![i](u)", 416, 96, 0, 0, "p 8,8,408,24", ""},
    };
    for (const auto& c : cases) {
        TRenderBench bench;
        bench.Configure(c.Dpi);
        std::unique_ptr<TBitmap> picture = Picture(c.PictureWidth, c.PictureHeight);
        std::vector<std::u16string> asked;
        bench.Renderer.OnResolveImage = [&](const std::u16string& src) -> TGraphic* {
            asked.push_back(src);
            return picture.get();
        };
        EXPECT_EQ(BlocksText(bench.Lay(U(c.Markdown), c.Width, c.Dpi)), c.Blocks) << c.Markdown;
        EXPECT_FALSE(asked.empty());
        EXPECT_EQ(asked[0], u"u");
        const std::vector<TDrawCall> stretched = Only(bench.PaintLogged(), TDrawOp::StretchDraw);
        EXPECT_EQ(stretched.empty() ? std::string() : RectText(stretched[0].Rect), c.Drawn) << c.Markdown;
    }
}

TEST(MarkdownRenderLayout, LinkRectangles)
{
    const struct {
        const char* Markdown;
        int32_t Width;
        int32_t ScrollY;
        const char* Links;
    } cases[] = {
        {"x [ab](u)", 200, 0, "19,8,33,24"},
        {"x [ab](u)", 200, 5, "19,3,33,19"},
        // "alpha " 35, "beta " 32, "gamma" 43 in 45: three lines.
        {"[alpha beta gamma](u)", 61, 0, "8,8,53,24; 8,24,53,40; 8,40,51,56"},
        // The link starts where its first word lands, after the wrap.
        {"aaaaa [bbbb](u)", 61, 0, "8,24,36,40"},
        {"aaaaa [bbb cc](u)", 61, 0, "8,24,47,40"},
        // Two links, in order.
        {"[a](u) [b](v)", 200, 0, "8,8,15,24; 19,8,26,24"},
    };
    for (const auto& c : cases) {
        TRenderBench bench;
        bench.Lay(U(c.Markdown), c.Width, 96);
        bench.Paint(c.ScrollY);
        EXPECT_EQ(LinksText(*bench.Layout), c.Links) << c.Markdown;
        for (const TMdLinkRect& l : bench.Layout->LinkRects()) {
            ASSERT_NE(l.Node, nullptr);
            EXPECT_EQ(l.Node->NodeType, ntLink);
            EXPECT_EQ(l.URL, l.Node->URL);
        }
    }
}

TEST(MarkdownRenderLayout, MeasuredWidthIsTheLastLine)
{
    // A centred cell is placed by its natural width: that of its last line.
    // "ab" + break + "c": 7 wide, so it starts at 8 + (100 - 7) / 2.
    TRenderBench bench;
    bench.Lay(u"|h|\n|:-:|\n|ab<br>c|", 116, 96);
    // Built by hand so the cell holds a hard break.
    TMdNode* cell = bench.Doc->Child(0)->Child(1)->Child(0);
    cell->ClearChildren();
    cell->AddTextChild(u"ab");
    cell->AddChild(ntLineBreak);
    cell->AddTextChild(u"c");
    bench.LayDoc(116, 96);
    const std::string texts = TextOutsText(bench.PaintLogged());
    EXPECT_NE(texts.find("c@54,"), std::string::npos) << texts;
}

// The blank at a line break belongs to neither line, whatever run of text it
// ends or begins: at every width no line starts with a blank, the blank takes
// no room at the end of the line before, and it stays in the plain text so
// that copied words stay apart.
TEST(MarkdownRenderLayout, TheBlankAtABreakBelongsToNeitherLine)
{
    const struct {
        const char* Markdown;
        const char16_t* Run;  // the run of text that the blank ends or begins
        bool After;           // the blank follows the run, else it precedes it
    } cases[] = {
        {"Blanks xxxxx around the operators between two operands: `+` and `-` after an operand.", u"+", true},
        {"For a comment on the same line: *before* is the gap between the code and it.", u"before", true},
        {"Word operators such as `and` and `div` keep their blanks.", u"div", false},
        {"Words in front of a link: [the link text](u) and words after it.", u"the link text", true},
        {"Two spans side by side: `alpha` `beta` and the words after them.", u"beta", false},
        {"Two spans side by side: `alpha` `beta` and the words after them.", u"alpha", true},
    };
    for (const auto& c : cases) {
        for (const int32_t dpi : {96, 144}) {
            int32_t breaks = 0;
            for (int32_t width = 40; width <= 700; ++width) {
                TRenderBench bench;
                const TMdRenderedLayout& layout = bench.LayPainted(U(c.Markdown), width, dpi);
                const std::u16string& text = layout.PlainText();
                const std::vector<TMdCharInfo>& chars = layout.CharMap();
                ASSERT_EQ(chars.size() + 2, text.size()) << c.Markdown;
                for (size_t i = 0; i < chars.size(); ++i)
                    if ((i == 0 || chars[i].Rect.Top != chars[i - 1].Rect.Top) && text[i] == u' ')
                        ADD_FAILURE() << c.Markdown << " at " << width << ", " << dpi
                                      << " DPI: a line starts with a blank";
                const size_t at = text.find(c.Run);
                ASSERT_NE(at, std::u16string::npos);
                const size_t blank = c.After ? at + std::char_traits<char16_t>::length(c.Run) : at - 1;
                ASSERT_EQ(text[blank], u' ');
                const TRect& before = chars[blank - 1].Rect;
                const TRect& self = chars[blank].Rect;
                const TRect& after = chars[blank + 1].Rect;
                if (after.Top == before.Top) {
                    EXPECT_GE(self.Left, before.Right) << c.Markdown << " at " << width;
                    EXPECT_GT(self.Right, self.Left) << c.Markdown << " at " << width;
                    continue;
                }
                ++breaks;
                EXPECT_EQ(self.Top, before.Top) << c.Markdown << " at " << width;
                EXPECT_EQ(self.Left, self.Right) << c.Markdown << " at " << width;
            }
            EXPECT_GT(breaks, 0) << c.Markdown << " at " << dpi << " DPI never breaks at the blank";
        }
    }

    // A word stays on its line when it fits there without the blank after it
    // (grid font: "ab", a blank and "abc" fill the 48 pixels exactly).
    TRenderBench grid;
    grid.Configure(96, true);
    grid.Lay(u"ab abc d", 64, 96);
    grid.Paint();
    EXPECT_EQ(CharsText(*grid.Layout),
        "a@8,8,16,24 b@16,8,24,24  @24,8,32,24 a@32,8,40,24 b@40,8,48,24 c@48,8,56,24  @56,8,56,24 d@8,24,16,40");

    // Inside a link a blank is drawn, so the underline runs on between the
    // words; at a break it is not drawn at all.
    for (const auto& [width, texts] : {std::pair{200, "a@8,8  @15,8 b@19,8"}, std::pair{30, "a@8,8 b@8,24"}}) {
        TRenderBench link;
        link.Lay(u"[a b](u)", width, 96);
        const std::vector<TDrawCall> calls = link.PaintLogged();
        EXPECT_EQ(TextOutsText(calls), texts) << width;
        for (const TDrawCall& call : Only(calls, TDrawOp::TextOut))
            EXPECT_EQ(call.Font.Style, TFontStyles{fsUnderline}) << width;
    }
}

// Only a blank parts two pieces: text glued to a code span, an emphasis or a
// link stays on its line with it, at every width that holds the whole run
// (from 170 pixels at 96 DPI, scaled: the longest run here and the margins).
// A run wider than a line still breaks between its pieces.
TEST(MarkdownRenderLayout, TextGluedToAPieceStaysOnItsLine)
{
    const struct {
        const char* Markdown;
        const char16_t* Run;  // as in the plain text
    } cases[] = {
        {"Blank lines before routines (`procedure`, `function`) of the interface.", u"(procedure,"},
        {"Blank lines before routines (`procedure`, `function`) of the interface.", u"function)"},
        {"Haelt `const`-Deklarationen und `var`-Abschnitte beisammen.", u"const-Deklarationen"},
        {"Wirkt nur, solange *Zeilenumbrueche beibehalten*. Sonst nicht.", u"beibehalten."},
        {"Some words before a **bold**, then more words after it.", u"bold,"},
        {"Some words before a [link](u). Then more words after it.", u"link."},
        {"Nested runs glue too: **see (`x`)**; and the words after them.", u"(x);"},
    };
    for (const auto& c : cases) {
        for (const int32_t dpi : {96, 144}) {
            int32_t moved = 0;
            for (int32_t width = MulDiv(170, dpi, 96); width <= MulDiv(470, dpi, 96); ++width) {
                TRenderBench bench;
                const TMdRenderedLayout& layout = bench.LayPainted(U(c.Markdown), width, dpi);
                const std::u16string& text = layout.PlainText();
                const std::vector<TMdCharInfo>& chars = layout.CharMap();
                const size_t at = text.find(c.Run);
                ASSERT_NE(at, std::u16string::npos) << c.Markdown;
                const size_t end = at + std::char_traits<char16_t>::length(c.Run);
                std::set<int32_t> lines;
                for (size_t i = at; i < end; ++i)
                    lines.insert(chars[i].Rect.Top);
                EXPECT_EQ(lines.size(), 1u) << c.Markdown << ": " << ToUtf8(c.Run) << " split at " << width << ", "
                                            << dpi << " DPI";
                if (*lines.begin() != chars[0].Rect.Top && chars[at - 1].Rect.Top != *lines.begin())
                    ++moved;
            }
            EXPECT_GT(moved, 0) << c.Markdown << " at " << dpi << " DPI: the run never starts a line";
        }
    }

    // A run wider than any line is not moved on whole, which would leave the
    // line it starts on short and still break it: "(" stays after "ab", the
    // span is cut into lines of six and four characters, ")" follows (grid
    // font: "ab " 24, "(" 8, the span 3 + 80 + 3, ")" 8, in 60 pixels).
    TRenderBench grid;
    grid.Configure(96, true);
    grid.Lay(u"ab (`xxxxxxxxxx`)", 76, 96);
    grid.Paint();
    EXPECT_EQ(grid.Layout->TotalHeight(), 8 + 3 * 16 + 8);
    EXPECT_EQ(grid.Layout->CharMap()[3].Rect.Top, 8) << CharsText(*grid.Layout);
}

namespace {

// Measures like the headless backend and counts what it is asked to measure.
class TCountingBackend : public TCanvasBackend {
public:
    int64_t Widths = 0;
    String Name() const override { return u"counting"; }
    int32_t TextWidth(const TFontData& font, std::u16string_view text) override
    {
        ++Widths;
        return HeadlessBackend().TextWidth(font, text);
    }
    int32_t TextHeight(const TFontData& font) override { return HeadlessBackend().TextHeight(font); }
    std::unique_ptr<TSurface> CreateSurface(int32_t width, int32_t height, TColor background) override
    {
        return HeadlessBackend().CreateSurface(width, height, background);
    }
};

} // namespace

// Every piece of a run without a blank asks how wide the rest of the run is;
// measuring that rest anew for each piece made a long run cost the square of
// its length. Twice the pieces, laid out and painted, take at most about
// twice the measuring, in a paragraph, nested in emphasis and in a table cell.
TEST(MarkdownRenderLayout, ALongGluedRunIsMeasuredInTimeLinearInItsLength)
{
    const struct {
        const char* Name;
        std::u16string (*Markdown)(int);
    } cases[] = {
        {"paragraph", [](int n) {
             std::u16string s = u"Words before ";
             for (int i = 0; i < n; ++i)
                 s += u"`x`,*y*";
             return s + u" and after.";
         }},
        {"emphasis", [](int n) {
             std::u16string s = u"**";
             for (int i = 0; i < n; ++i)
                 s += u"`x`-[y](u)";
             return s + u"**.";
         }},
        {"table cell", [](int n) {
             std::u16string s = u"| a | b |\n|---|---|\n| c | ";
             for (int i = 0; i < n; ++i)
                 s += u"`x`,*y*";
             return s + u" |";
         }},
    };
    for (const auto& c : cases) {
        int64_t widths[2] = {};
        for (const int n : {200, 400}) {
            TCountingBackend counting;
            SetCanvasBackend(&counting);
            TRenderBench bench;
            bench.LayPainted(c.Markdown(n), 420, 96);
            SetCanvasBackend(nullptr);
            widths[n / 400] = counting.Widths;
        }
        EXPECT_LT(widths[1], 5 * widths[0] / 2) << c.Name << ": " << widths[0] << " measurements for 200 pieces, "
                                                << widths[1] << " for 400";
    }
}
