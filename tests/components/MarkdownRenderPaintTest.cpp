#include "MarkdownRenderTestSupport.h"

#include "host/vcl/HeadlessCanvas.h"

using namespace kavo::complib;
using namespace kavo::complib::testing;

namespace {

constexpr const char16_t* CGrin = u"\U0001F600";  // a surrogate pair

struct TCharCase {
    const char16_t* Markdown;
    int32_t Width;
    bool Grid;
    const char* Chars;
    const char16_t* PlainText;
};

void ExpectChars(const std::vector<TCharCase>& cases)
{
    for (const TCharCase& c : cases) {
        TRenderBench bench;
        bench.Configure(96, c.Grid);
        bench.Lay(c.Markdown, c.Width, 96);
        bench.Paint();
        EXPECT_EQ(CharsText(*bench.Layout), c.Chars) << ToUtf8(c.Markdown);
        EXPECT_EQ(bench.Layout->PlainText(), c.PlainText) << ToUtf8(c.Markdown);
    }
}

// Text that is drawn (not measured).
bool Draws(const TDrawCall& c)
{
    return c.Op == TDrawOp::TextOut || (c.Op == TDrawOp::TextRect && !c.Format.Contains(tfCalcRect));
}

std::vector<TDrawCall> TextCalls(const std::vector<TDrawCall>& calls)
{
    std::vector<TDrawCall> out;
    for (const TDrawCall& c : calls)
        if (Draws(c))
            out.push_back(c);
    return out;
}

const TDrawCall* FindText(const std::vector<TDrawCall>& calls, const std::u16string& text)
{
    for (const TDrawCall& c : calls)
        if (Draws(c) && c.Text == text)
            return &c;
    return nullptr;
}

// Lines drawn as "x1,y1,x2,y2 pen colour/width".
std::vector<std::string> Lines(const std::vector<TDrawCall>& calls)
{
    std::vector<std::string> out;
    for (const TDrawCall& c : Only(calls, TDrawOp::LineTo)) {
        char pen[32];
        std::snprintf(pen, sizeof pen, " %06X/%d", unsigned(c.PenColor), c.PenWidth);
        out.push_back(RectText(c.Rect) + pen);
    }
    return out;
}

} // namespace

TEST(MarkdownRenderPaint, PlainTextAndCharacterMap)
{
    ExpectChars({
        // H1 bold: T 15, i 7, t 15, l 7, e 15, from y 12 (line 33).
        {u"# Title\n\nBody", 200, false,
            "T@8,12,23,45 i@23,12,30,45 t@30,12,45,45 l@45,12,52,45 e@52,12,67,45 B@8,53,15,69 o@15,53,22,69 "
            "d@22,53,29,69 y@29,53,36,69",
            u"Title\r\nBody\r\n"},
        // Two blanks keep two blank widths.
        {u"a  b", 200, false, "a@8,8,15,24  @15,8,19,24  @19,8,23,24 b@23,8,30,24", u"a  b\r\n"},
        // A long word fills the rest of the line, then goes on per character.
        {u"x abcdef", 44, true,
            "x@8,8,16,24  @16,8,24,24 a@24,8,32,24 b@8,24,16,40 c@16,24,24,40 d@24,24,32,40 e@8,40,16,56 "
            "f@16,40,24,56",
            u"x abcdef\r\n"},
        // Code span characters start after its 3 pixel padding.
        {u"x `ab`", 200, true, "x@8,8,16,24  @16,8,24,24 a@27,8,35,24 b@35,8,43,24", u"x ab\r\n"},
        {u"`abcd`", 38, true, "a@11,8,19,24 b@19,8,27,24 c@11,24,19,40 d@19,24,27,40", u"abcd\r\n"},
        // Table cells: TAB between cells, CR LF after rows, no map entries for them.
        {u"|a|b|\n|-|-|\n|1|2|", 216, false, "a@14,14,22,30 b@114,14,122,30 1@14,42,21,58 2@114,42,121,58",
            u"a\tb\r\n1\t2\r\n"},
        // Code, rules, footnotes, markers, checkboxes and footnote marks add no characters.
        {u"```\ncode\n```\n\n- [x] a[^1]\n\n---\n\n[^1]: note", 200, false, "a@50,48,57,64",
            u"\r\na\r\n\r\n\r\n"},
        // Both halves of a surrogate pair share the pair's cell.
        {u"a \U0001F600b", 200, false,
            "a@8,8,15,24  @15,8,19,24 \\uD83D@19,8,33,24 \\uDE00@19,8,33,24 b@33,8,40,24", u"a \U0001F600b\r\n"},
        {u"", 200, false, "", u""},
    });
}

TEST(MarkdownRenderPaint, SelectedText)
{
    TRenderBench bench;
    bench.Lay(u"# Title\n\nBody", 200, 96);
    EXPECT_EQ(bench.Layout->GetSelectedText(0, 3), u"") << "empty before the first paint";
    bench.Paint();
    const struct {
        int32_t Start, End;
        const char16_t* Text;
    } cases[] = {
        {4, 5, u"e\r\nB"},
        {5, 4, u"e\r\nB"},
        {-3, 1, u"Ti"},
        {0, 100, u"Title\r\nBody"},
        {8, 8, u"y"},
        {100, 200, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bench.Layout->GetSelectedText(c.Start, c.End), c.Text) << c.Start << ".." << c.End;

    // A selection never cuts a surrogate pair.
    TRenderBench pair;
    pair.Lay(u"a \U0001F600b", 200, 96);
    pair.Paint();
    const struct {
        int32_t Start, End;
        std::u16string Text;
    } pairCases[] = {
        {2, 2, CGrin},
        {3, 3, CGrin},
        {3, 4, std::u16string(CGrin) + u"b"},
        {0, 2, std::u16string(u"a ") + CGrin},
    };
    for (const auto& c : pairCases)
        EXPECT_EQ(pair.Layout->GetSelectedText(c.Start, c.End), c.Text) << c.Start << ".." << c.End;
}

TEST(MarkdownRenderPaint, FindCharAtPos)
{
    TRenderBench bench;
    EXPECT_EQ(TMdRenderedLayout().FindCharAtPos(0, 0), -1);
    // a at 8..15 x 8..24, b at 8..15 x 32..48; c d at 8..15, 15..22 x 56..72.
    bench.Lay(u"a\n\nb\n\ncd", 200, 96);
    bench.Paint();
    const struct {
        int32_t X, Y, Index;
    } cases[] = {
        {8, 8, 0},
        {15, 10, 0},    // the right edge counts as inside
        {100, 10, 0},   // right of the row's only cell
        {-50, 40, 1},
        {100, 28, 0},   // between rows: centres 16 and 40 are equally near, the earlier wins
        {100, 29, 1},
        {15, 60, 2},    // on the boundary of c and d: the earlier
        {16, 60, 3},
        {30, 60, 3},
        {0, 1000, 2},   // c and d share the nearest row centre
        {-50, -50, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bench.Layout->FindCharAtPos(c.X, c.Y), c.Index) << c.X << "," << c.Y;

    TRenderBench pair;
    pair.Lay(u"a \U0001F600b", 200, 96);
    pair.Paint();
    EXPECT_EQ(pair.Layout->FindCharAtPos(25, 10), 2) << "a pair is found by its first half";
}

TEST(MarkdownRenderPaint, SelectionInversion)
{
    TRenderBench bench;
    bench.Lay(u"alpha beta", 66, 96);  // "alpha" on the first line, "beta" on the second
    bench.Paint();
    const struct {
        int32_t Start, End, ScrollY;
        const char* Inverted;
    } cases[] = {
        // The blank at the break takes no room.
        {0, 7, 0, "8,8,39,24; 8,24,22,40"},
        {7, 0, 3, "8,5,39,21; 8,21,22,37"},
        {2, 3, 0, "18,8,32,24"},
        {6, 100, 0, "8,24,36,40"},
        {-1, 3, 0, ""},
        {100, 200, 0, ""},
    };
    for (const auto& c : cases) {
        TDrawLog log;
        bench.Layout->PaintSelection(bench.Canvas, c.Start, c.End, c.ScrollY);
        std::string inverted;
        for (const TDrawCall& call : log.Calls(TDrawOp::InvertRect))
            inverted += (inverted.empty() ? "" : "; ") + RectText(call.Rect);
        EXPECT_EQ(inverted, c.Inverted) << c.Start << ".." << c.End;
    }

    // On pixels: once changes them, twice gives them back.
    THeadlessSurface surface(100, 60, clWhite);
    TCanvas canvas(&surface);
    bench.Renderer.Paint(canvas, *bench.Layout, bench.Doc.get(), 0, {0, 0, 100, 60}, 66);
    const std::vector<TColor> before = surface.Pixels();
    bench.Layout->PaintSelection(canvas, 0, 7, 0);
    EXPECT_NE(surface.Pixels(), before);
    bench.Layout->PaintSelection(canvas, 0, 7, 0);
    EXPECT_EQ(surface.Pixels(), before);

    TRenderBench pair;
    pair.Lay(u"a \U0001F600b", 200, 96);
    pair.Paint();
    TDrawLog log;
    pair.Layout->PaintSelection(pair.Canvas, 3, 3, 0);
    ASSERT_EQ(log.Count(TDrawOp::InvertRect), 1);
    EXPECT_EQ(RectText(log.Calls(TDrawOp::InvertRect)[0].Rect), "19,8,33,24");
}

TEST(MarkdownRenderPaint, ListMarkers)
{
    const struct {
        const char* Markdown;
        int32_t ScrollY;
        const char* Texts;
    } cases[] = {
        // Right-aligned 4 pixels before the item: 8 + 24 - width 10 - 4.
        {"3. a\n4. b\n5. c", 0, "a@32,8 3.@18,8 b@32,32 4.@18,32 c@32,56 5.@18,56"},
        // With the first item out of view the second still counts 4.
        {"3. a\n4. b\n5. c", 33, "b@32,-1 4.@18,-1 c@32,23 5.@18,23"},
        {"- a\n- b", 0, "a@32,8 \xE2\x80\xA2@12,8 b@32,32 \xE2\x80\xA2@12,32"},
        // A heading as the item's first block: the marker stays at the item's top.
        {"- # T", 0, "T@32,12 \xE2\x80\xA2@12,8"},
    };
    for (const auto& c : cases) {
        TRenderBench bench;
        bench.Lay(U(c.Markdown), 200, 96);
        const std::vector<TDrawCall> calls = bench.PaintLogged(c.ScrollY, {0, 0, 200, 100});
        EXPECT_EQ(TextOutsText(calls), c.Texts) << c.Markdown;
        for (const TDrawCall& call : Only(calls, TDrawOp::TextOut)) {
            if (call.Text.back() == u'.' || call.Text == u"\u2022") {
                EXPECT_EQ(call.Font, bench.Style.BaseFont()->Data()) << c.Markdown;
            }
        }
    }

    // The counter does not overflow at the end of 32 bits.
    TRenderBench bench;
    bench.Doc = std::make_unique<TMdNode>(ntDocument, nullptr);
    TMdNode* list = bench.Doc->AddChild(ntOrderedList);
    list->ListStart = 2147483647;
    for (int i = 0; i < 2; ++i)
        list->AddChild(ntListItem)->AddChild(ntParagraph)->AddTextChild(u"x");
    bench.LayDoc(200, 96);
    std::vector<std::u16string> markers;
    for (const TDrawCall& c : Only(bench.PaintLogged(), TDrawOp::TextOut))
        if (c.Text != u"x")
            markers.push_back(c.Text);
    EXPECT_EQ(markers, (std::vector<std::u16string>{u"2147483647.", u"2147483648."}));
}

TEST(MarkdownRenderPaint, CodePalette)
{
    const struct {
        const char16_t* Token;
        TColor Light, Dark;
        TFontStyles Style;
    } cases[] = {
        {u"begin", 0x800000, 0xFF9966, {fsBold}},
        {u"'a'", 0x000080, 0x6699FF, {}},
        {u"{ c }", 0x008000, 0x66CC66, {fsItalic}},
        {u"42", 0xCC6600, 0x99DDFF, {}},
        {u"{$R+}", 0x808000, 0x99CCCC, {}},
        {u";", 0x123456, 0x123456, {}},  // symbols and the rest in the code text colour
        {u"x", 0x123456, 0x123456, {}},
    };
    // Only the code background decides: a dark one in an otherwise light style.
    for (const bool dark : {false, true}) {
        TRenderBench bench;
        bench.Style.SetCodeTextColor(0x123456);
        if (dark)
            bench.Style.SetCodeBgColor(0x333333);
        bench.Lay(u"```pascal\nbegin 'a' { c } 42 {$R+} x;\n```", 400, 96);
        const std::vector<TDrawCall> calls = bench.PaintLogged();
        for (const auto& c : cases) {
            const TDrawCall* call = FindText(calls, c.Token);
            ASSERT_NE(call, nullptr) << ToUtf8(c.Token);
            EXPECT_EQ(call->Font.Color, dark ? c.Dark : c.Light) << ToUtf8(c.Token) << " dark " << dark;
            EXPECT_EQ(call->Font.Style, c.Style) << ToUtf8(c.Token);
            EXPECT_EQ(call->Font.Name, u"Cascadia Code");
        }
        // Tokens follow each other: "begin" in bold is 5 x 9 wide, then a blank of 8.
        EXPECT_EQ(FindText(calls, u"begin")->Rect.Left, 16);
        EXPECT_EQ(FindText(calls, u"begin")->Rect.Top, 16);
        EXPECT_EQ(FindText(calls, u"'a'")->Rect.Left, 16 + 45 + 8);
        const std::vector<TDrawCall> backs = Only(calls, TDrawOp::RoundRect);
        ASSERT_EQ(backs.size(), 1u);
        EXPECT_EQ(RectText(backs[0].Rect), "8,8,392,40");
        EXPECT_EQ(backs[0].Size, (TSize{4, 4}));
        EXPECT_EQ(backs[0].BrushColor, bench.Style.CodeBgColor());
        EXPECT_EQ(backs[0].PenColor, bench.Style.CodeBgColor());
        EXPECT_EQ(backs[0].BrushStyle, bsSolid);
    }

    // Without a language, and in HTML blocks, lines are drawn whole.
    const struct {
        const char16_t* Markdown;
        const char16_t* Line;
        TColor Color;
    } plain[] = {
        {u"```\nbegin x;\n```", u"begin x;", 0x000080},
        {u"<div>\n</div>", u"</div>", 0x808080},
    };
    for (const auto& c : plain) {
        TRenderBench bench;
        bench.Lay(c.Markdown, 400, 96);
        const std::vector<TDrawCall> calls = bench.PaintLogged();
        const TDrawCall* call = FindText(calls, c.Line);
        ASSERT_NE(call, nullptr) << ToUtf8(c.Markdown);
        EXPECT_EQ(call->Font.Color, c.Color);
        EXPECT_TRUE(call->Font.Style.Empty());
    }
}

TEST(MarkdownRenderPaint, RulesBarsAndBorders)
{
    const char* grey = " C0C0C0/1";
    const struct {
        const char* Markdown;
        int32_t Width;
        std::vector<std::string> Lines;
    } cases[] = {
        // A rule 2 pixels under headings of levels 1 and 2 only.
        {"# T", 200, {"8,47,192,47" + std::string(grey)}},
        {"## T", 200, {"8,40,192,40" + std::string(grey)}},
        {"### T", 200, {}},
        {"---", 200, {"8,16,192,16" + std::string(grey)}},
        // The quote bar, 3 wide, stops a spacing above the quote's end.
        {"> a", 200, {"12,8,12,24 808080/3"}},
        {"> a\n>\n> b", 200, {"12,8,12,48 808080/3"}},
        // Table: per row its bottom line and the column edges, then the top line.
        {"|a|\n|-|\n|1|", 116, {"8,36,108,36 C0C0C0/1", "8,8,8,36 C0C0C0/1", "108,8,108,36 C0C0C0/1",
                                  "8,64,108,64 C0C0C0/1", "8,36,8,64 C0C0C0/1", "108,36,108,64 C0C0C0/1",
                                  "8,8,108,8 C0C0C0/1"}},
    };
    for (const auto& c : cases) {
        TRenderBench bench;
        bench.Lay(U(c.Markdown), c.Width, 96);
        EXPECT_EQ(Lines(bench.PaintLogged()), c.Lines) << c.Markdown;
    }

    TRenderBench bench;
    bench.Lay(u"|a|b|\n|-|-|\n|1|2|", 216, 96);
    const std::vector<TDrawCall> fills = Only(bench.PaintLogged(), TDrawOp::FillRect);
    ASSERT_EQ(fills.size(), 1u) << "only the header row is filled";
    EXPECT_EQ(RectText(fills[0].Rect), "8,8,208,36");
    EXPECT_EQ(fills[0].BrushColor, 0xF5F5F5);
    EXPECT_EQ(fills[0].BrushStyle, bsSolid);
}

TEST(MarkdownRenderPaint, TableCellAlignment)
{
    const struct {
        const char* Markdown;
        const char* Texts;
    } cases[] = {
        // One column of 100: bold "a" is 8 wide, "b" 7.
        {"|a|\n|-|\n|b|", "a@14,14 b@14,42"},
        {"|a|\n|:-:|\n|b|", "a@54,14 b@54,42"},
        {"|a|\n|-:|\n|b|", "a@94,14 b@95,42"},
        // A cell wider than its column keeps the left edge.
        {"|a|\n|-:|\n|bbbbbbb bbbbbbb|", "a@94,14 bbbbbbb@14,42 bbbbbbb@14,58"},
    };
    for (const auto& c : cases) {
        TRenderBench bench;
        bench.Lay(U(c.Markdown), 116, 96);
        EXPECT_EQ(TextOutsText(bench.PaintLogged()), c.Texts) << c.Markdown;
    }
}

TEST(MarkdownRenderPaint, InlineDecorations)
{
    // Checkbox: a 14 pixel box one pixel below the line's top, the tick in
    // the link colour 2 wide, the text 4 pixels after the box.
    TRenderBench box;
    box.Lay(u"- [x] done", 200, 96);
    std::vector<TDrawCall> calls = box.PaintLogged();
    const std::vector<TDrawCall> rects = Only(calls, TDrawOp::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(RectText(rects[0].Rect), "32,9,46,23");
    EXPECT_EQ(rects[0].BrushColor, 0xF0F0F0);
    EXPECT_EQ(rects[0].BrushStyle, bsSolid);
    EXPECT_EQ(rects[0].PenColor, clWindowText);
    EXPECT_EQ(Lines(calls), (std::vector<std::string>{"35,16,38,20 FF0000/2", "38,20,43,12 FF0000/2"}));
    EXPECT_EQ(TextOutsText(calls), "done@50,8 \xE2\x80\xA2@12,8");
    box.Lay(u"- [ ] done", 200, 96);
    EXPECT_TRUE(Lines(box.PaintLogged()).empty());

    // Footnote mark: 7 pt in the link colour, raised 4 pixels.
    TRenderBench mark;
    mark.Lay(u"a[^1]", 200, 96);
    calls = mark.PaintLogged();
    const TDrawCall* m = FindText(calls, u"[1]");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(RectText(m->Rect), "15,4,30,15");
    EXPECT_EQ(m->Font.Height, -9);
    EXPECT_EQ(m->Font.Color, 0xFF0000);

    // Footnote definition: word-wrapped, 8 pt grey.
    TRenderBench note;
    note.Lay(u"[^1]: note", 200, 96);
    calls = note.PaintLogged();
    const TDrawCall* n = FindText(calls, u"[1] note");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Op, TDrawOp::TextRect);
    EXPECT_EQ(RectText(n->Rect), "8,8,192,21");
    EXPECT_TRUE(n->Format.Contains(tfWordBreak));
    EXPECT_EQ(n->Font.Height, -11);
    EXPECT_EQ(n->Font.Color, 0x808080);

    // Code span background: one pixel above and below the line, corners 3.
    TRenderBench span;
    span.Configure(96, true);
    span.Lay(u"x `ab`", 200, 96);
    calls = span.PaintLogged();
    const std::vector<TDrawCall> backs = Only(calls, TDrawOp::RoundRect);
    ASSERT_EQ(backs.size(), 1u);
    EXPECT_EQ(RectText(backs[0].Rect), "24,7,46,25");
    EXPECT_EQ(backs[0].Size, (TSize{3, 3}));
    EXPECT_EQ(backs[0].BrushColor, 0xF0F0F0);
    EXPECT_EQ(TextOutsText(calls), "x@8,8 ab@27,8");
    EXPECT_EQ(FindText(calls, u"ab")->Font.Name, u"Cascadia Code");
    EXPECT_EQ(FindText(calls, u"ab")->Font.Color, 0x000080);

    // An image without a picture: its alternative text in grey italics.
    TRenderBench image;
    image.Lay(u"![alt](u)", 200, 96);
    calls = image.PaintLogged();
    EXPECT_EQ(TextOutsText(calls), "[image:@8,8 alt]@57,8");
    for (const TDrawCall& c : TextCalls(calls)) {
        EXPECT_EQ(c.Font.Color, 0x808080);
        EXPECT_EQ(c.Font.Style, TFontStyles{fsItalic});
    }

    // Links: link colour, underlined.
    TRenderBench link;
    link.Lay(u"[a](u)", 200, 96);
    calls = link.PaintLogged();
    ASSERT_NE(FindText(calls, u"a"), nullptr);
    EXPECT_EQ(FindText(calls, u"a")->Font.Color, 0xFF0000);
    EXPECT_EQ(FindText(calls, u"a")->Font.Style, TFontStyles{fsUnderline});
}

TEST(MarkdownRenderPaint, SurrogatePairsAreNeverSplit)
{
    const std::u16string grin(CGrin);
    const struct {
        std::u16string Markdown;
        int32_t Width;
    } cases[] = {
        // Over-long words and code spans go per character: a pair is one.
        {grin + grin + grin, 36},
        {u"`" + grin + grin + u"`", 38},
        {u"x " + grin + grin, 36},
    };
    for (const auto& c : cases) {
        TRenderBench bench;
        bench.Configure(96, true);
        bench.Lay(c.Markdown, c.Width, 96);
        const std::vector<TDrawCall> calls = bench.PaintLogged();
        int pairs = 0;
        for (const TDrawCall& t : TextCalls(calls)) {
            for (size_t i = 0; i < t.Text.size(); ++i) {
                const char16_t u = t.Text[i];
                if (u >= 0xD800 && u <= 0xDBFF) {
                    ASSERT_LT(i + 1, t.Text.size()) << ToUtf8(c.Markdown);
                    EXPECT_TRUE(t.Text[i + 1] >= 0xDC00 && t.Text[i + 1] <= 0xDFFF);
                    ++pairs;
                }
                EXPECT_FALSE(u >= 0xDC00 && u <= 0xDFFF && (i == 0 || t.Text[i - 1] < 0xD800 || t.Text[i - 1] > 0xDBFF))
                    << ToUtf8(c.Markdown);
            }
        }
        EXPECT_GE(pairs, 2) << ToUtf8(c.Markdown);
        EXPECT_GT(TextCalls(calls).size(), 1u) << "the text was broken somewhere: " << ToUtf8(c.Markdown);
    }
}

TEST(MarkdownRenderPaint, ClipAndHitTest)
{
    TRenderBench bench;
    bench.Lay(u"a\n\n[b](u)\n\nc", 200, 96);  // paragraphs at 8, 32 and 56
    const std::vector<TDrawCall> full = bench.PaintLogged();
    const std::string chars = CharsText(*bench.Layout);
    const std::vector<TDrawCall> clipped = bench.PaintLogged(0, {0, 30, 200, 40});
    EXPECT_EQ(TextOutsText(clipped), "b@8,32");
    EXPECT_EQ(CharsText(*bench.Layout), chars);
    EXPECT_EQ(LinksText(*bench.Layout), "8,32,15,48");

    const struct {
        int32_t X, Y;
        bool IsLink;
    } cases[] = {{8, 32, true}, {14, 47, true}, {15, 32, false}, {8, 48, false}, {7, 40, false}, {8, 10, false}};
    for (const auto& c : cases) {
        const TMdHitTestResult hit = bench.Renderer.HitTest(*bench.Layout, c.X, c.Y);
        EXPECT_EQ(hit.IsLink, c.IsLink) << c.X << "," << c.Y;
        EXPECT_EQ(hit.URL, c.IsLink ? u"u" : u"");
        EXPECT_EQ(hit.Node != nullptr, c.IsLink);
    }

    // A link in a block outside the clip gets no rectangle and no hit.
    bench.PaintLogged(0, {0, 0, 200, 10});
    EXPECT_TRUE(bench.Layout->LinkRects().empty());
    EXPECT_FALSE(bench.Renderer.HitTest(*bench.Layout, 8, 32).IsLink);
    EXPECT_EQ(CharsText(*bench.Layout), chars);
}

TEST(MarkdownRenderPaint, TextIsAlwaysTransparent)
{
    // After a heading the brush is left solid; a footnote, a code block, a
    // table or a list must not draw their text on it.
    for (const char16_t* markdown :
        {u"# H\n\n[^1]: x", u"# H\n\n```\nx\n```", u"# H\n\n|a|\n|-|\n|b|", u"# H\n\n1. x", u"# H\n\n`x` [^1]"}) {
        TRenderBench bench;
        bench.Lay(markdown, 200, 96);
        bench.Canvas.Brush()->SetStyle(bsSolid);
        const std::vector<TDrawCall> texts = TextCalls(bench.PaintLogged());
        EXPECT_FALSE(texts.empty());
        for (const TDrawCall& c : texts)
            EXPECT_FALSE(c.Opaque()) << ToUtf8(markdown) << ": " << ToUtf8(c.ToText());
    }
}

TEST(MarkdownRenderPaint, At144Dpi)
{
    // em 20: a and b 11 wide, blank 6, line 25; margins 12, spacing 12.
    TRenderBench bench;
    bench.Configure(144);
    bench.Lay(u"ab\n\nx [ab](u)", 200, 144);
    bench.Paint();
    EXPECT_EQ(CharsText(*bench.Layout),
        "a@12,12,23,37 b@23,12,34,37 x@12,49,23,74  @23,49,29,74 a@29,49,40,74 b@40,49,51,74");
    EXPECT_EQ(bench.Layout->PlainText(), u"ab\r\nx ab\r\n");
    EXPECT_EQ(LinksText(*bench.Layout), "29,49,51,74");

    // Grid: every code unit 12 wide; a code span pads by 5.
    TRenderBench grid;
    grid.Configure(144, true);
    grid.Lay(u"a `b`", 200, 144);
    grid.Paint();
    EXPECT_EQ(CharsText(*grid.Layout), "a@12,12,24,37  @24,12,36,37 b@41,12,53,37");
}

TEST(MarkdownRenderPaint, TheStyleIsReadLive)
{
    TRenderBench bench;
    bench.Lay(u"[a](u) `c`", 200, 96);
    bench.Style.SetLinkColor(0x00AA00);
    bench.Style.SetCodeTextColor(0x0000AA);
    const std::vector<TDrawCall> calls = bench.PaintLogged();
    const std::vector<TDrawCall> texts = Only(calls, TDrawOp::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Font.Color, 0x00AA00);
    EXPECT_EQ(texts[1].Font.Color, 0x0000AA);
    // Painting leaves the canvas in the base font with a solid brush.
    EXPECT_EQ(bench.Canvas.Font()->Data(), bench.Style.BaseFont()->Data());
    EXPECT_EQ(bench.Canvas.Brush()->Style(), bsSolid);
}

TEST(MarkdownRenderPaint, ClearEmptiesTheLayout)
{
    TRenderBench bench;
    bench.Lay(u"# a\n\n[b](u)", 200, 96);
    bench.Paint();
    ASSERT_FALSE(bench.Layout->CharMap().empty());
    bench.Layout->Clear();
    EXPECT_EQ(bench.Layout->TotalHeight(), 0);
    EXPECT_TRUE(bench.Layout->BlockRects().empty());
    EXPECT_TRUE(bench.Layout->CharMap().empty());
    EXPECT_TRUE(bench.Layout->LinkRects().empty());
    EXPECT_TRUE(bench.Layout->ImageEntries().empty());
    EXPECT_TRUE(bench.Layout->PlainText().empty());
    EXPECT_EQ(bench.Layout->FindCharAtPos(0, 0), -1);
    EXPECT_EQ(bench.Layout->GetSelectedText(0, 1), u"");
}
