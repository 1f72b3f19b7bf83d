// What the code view paints: background, gutter and line numbers, coloured
// runs cut into lines, selected pieces, clipping at the gutter, and when it
// asks to be repainted.

#include "CodeViewFixture.h"

#include "host/vcl/HeadlessCanvas.h"

#include <functional>

namespace kavo::complib::codeview_test {
namespace {

using kavo::platform::ToUtf8;

// Concatenates the texts drawn on a row, so a whole line can be compared however the painter split
// it into runs.
std::u16string Joined(const std::vector<std::u16string>& texts)
{
    std::u16string r;
    for (const auto& t : texts)
        r += t;
    return r;
}

// One drawn piece: text, left edge, text colour and background.
struct Piece {
    std::u16string Text;
    int32_t X;
    TColor Color;
    TColor Background;
    bool operator==(const Piece&) const = default;
};

// Lets gtest print a Piece in failure messages, with colours in hex; std::dec restores the stream
// afterwards.
std::ostream& operator<<(std::ostream& os, const Piece& p)
{
    return os << '"' << ToUtf8(p.Text) << "\"@" << p.X << " color " << std::hex << p.Color << " on " << p.Background
              << std::dec;
}

// Keeps only the TextOut calls whose rectangle starts at y. With the top line at 0, display line n
// starts at n × 15.
std::vector<Piece> PiecesAt(const std::vector<TDrawCall>& calls, int32_t y)
{
    std::vector<Piece> result;
    for (const TDrawCall& c : calls)
        if (c.Op == TDrawOp::TextOut && c.Rect.Top == y)
            result.push_back({c.Text, c.Rect.Left, c.Font.Color, c.BrushColor});
    return result;
}

// One FillRect covers the whole 301 x 181 client area in the view's colour. Text is then drawn
// over it, with no erase of its own; changing the colour changes that single fill.
TEST_F(CodeViewTest, BackgroundIsFilledOnceAndNeverErased)
{
    SetLines({u"x"});
    const auto calls = Paint();
    const auto fills = Only(calls, TDrawOp::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].Rect, Rect(0, 0, kClientWidth, kClientHeight));
    EXPECT_EQ(fills[0].BrushColor, clWindow);
    EXPECT_EQ(fills[0].BrushStyle, bsSolid);

    View->SetColor(clYellow);
    EXPECT_EQ(Only(Paint(), TDrawOp::FillRect)[0].BrushColor, clYellow);
}

TEST_F(CodeViewTest, GutterWidthFollowsTheDigitsOfTheLineCount)
{
    View->SetShowLineNumbers(true);
    const struct {
        int Lines;
        // For example, 999 lines need 3 digits, so the gutter is 3 × 7 + 14 = 35; 1000 lines give
        // 4 × 7 + 14 = 42, and 10000 lines give 49. Below 1000 lines the width stays 35.
        int32_t Gutter;  // max(3, digits) nines plus two character widths
    } cases[] = {{1, 35}, {9, 35}, {999, 35}, {1000, 42}, {10000, 49}};
    for (const auto& c : cases) {
        SetNumberedLines(c.Lines);
        const auto calls = Paint();
        const auto fills = Only(calls, TDrawOp::FillRect);
        ASSERT_EQ(fills.size(), 2u) << c.Lines;
        EXPECT_EQ(fills[1].Rect, Rect(0, 0, c.Gutter, kClientHeight)) << c.Lines;
        EXPECT_EQ(fills[1].BrushColor, clBtnFace);
        // "1" ends one character before the gutter's edge; the text begins
        // the indent after it.
        EXPECT_EQ(PiecesAt(calls, 0).front(), (Piece{u"1", c.Gutter - 2 * kCharWidth, clGray, clBtnFace}));
        EXPECT_EQ(PiecesAt(calls, 0).at(1).X, c.Gutter + kIndent) << c.Lines;
    }
    // The widest number is right-aligned as well.
    View->ScrollToBottom();
    const auto calls = Paint();
    const auto last = PiecesAt(calls, 11 * kLineHeight);
    // Twelve whole lines fit in 181 pixels, so after scrolling to the bottom the last line is on
    // row 11, at y 165. Its five digits start at 49 − 7 − 35 = 7.
    EXPECT_EQ(last.front(), (Piece{u"10000", 49 - kCharWidth - 5 * kCharWidth, clGray, clBtnFace}));

    View->SetShowLineNumbers(false);
    const auto plain = Paint();
    EXPECT_EQ(Only(plain, TDrawOp::FillRect).size(), 1u);
    // Turning the numbers off removes the gutter fill and moves the text back to the bare indent
    // of 4.
    EXPECT_EQ(PiecesAt(plain, 0).front().X, kIndent);
}

TEST_F(CodeViewTest, LineNumbersOfTheVisibleLinesOnly)
{
    SetVisibleLines(10);
    SetNumberedLines(25);
    View->SetShowLineNumbers(true);
    View->SetTopLine(5);
    View->Colors()->SetLineNumber(clRed);
    View->Colors()->SetGutter(clAqua);
    const auto calls = Paint();
    std::vector<std::u16string> numbers;
    for (const TDrawCall& c : Only(calls, TDrawOp::TextOut)) {
        // Twenty-five lines keep the minimum 35-pixel gutter, so any text starting left of 35 is a
        // line number.
        if (c.Rect.Left < 35) {
            numbers.push_back(c.Text);
            EXPECT_EQ(c.Font.Color, clRed);
            EXPECT_EQ(c.BrushColor, clAqua);
            EXPECT_EQ(c.Clip, nullptr);  // drawn before the text area is clipped
        }
    }
    // Lines 6 to 15 and the partly visible 16th.
    EXPECT_EQ(numbers, (std::vector<std::u16string>{u"6", u"7", u"8", u"9", u"10", u"11", u"12", u"13", u"14",
                           u"15", u"16"}));
    EXPECT_EQ(Joined(TextsAt(calls, 10 * kLineHeight)), u"16" u"line 16");
    // Nothing else is drawn: 11 numbers and 11 lines of three runs each
    // ("line", " ", the number).
    EXPECT_EQ(Only(calls, TDrawOp::TextOut).size(), 11u + 11 * 3);
    // The second fill is the gutter, drawn after the window background.
    EXPECT_EQ(Only(calls, TDrawOp::FillRect)[1].BrushColor, clAqua);
}

// With no lines there is no line count to size a gutter from, so even with numbers turned on only
// the background is filled.
TEST_F(CodeViewTest, AnEmptyViewPaintsOnlyItsBackground)
{
    View->SetShowLineNumbers(true);
    const auto calls = Paint();
    EXPECT_EQ(Only(calls, TDrawOp::FillRect).size(), 1u);  // no gutter
    EXPECT_TRUE(Only(calls, TDrawOp::TextOut).empty());
}

// With no language, each line is one run in the plain-text colour, and an empty line draws nothing
// at all.
TEST_F(CodeViewTest, WithoutALanguageEveryLineIsOnePlainRun)
{
    View->Colors()->SetPlainText(RGB(1, 2, 3));
    View->SetLanguage(cvlNone);
    SetLines({u"begin x := 'a'; { c } end;", u"", u"  42 // note"});
    const auto calls = Paint();
    EXPECT_EQ(PiecesAt(calls, 0), (std::vector<Piece>{{u"begin x := 'a'; { c } end;", kIndent, RGB(1, 2, 3), clWindow}}));
    EXPECT_TRUE(PiecesAt(calls, kLineHeight).empty());
    EXPECT_EQ(PiecesAt(calls, 2 * kLineHeight), (std::vector<Piece>{{u"  42 // note", kIndent, RGB(1, 2, 3), clWindow}}));

    // The same lines in Delphi are coloured by kind.
    View->SetLanguage(cvlDelphi);
    const auto coloured = Paint();
    // Each X is 4 + 7 × column. For example, "x" at column 6 gives 46, "'a'" at column 11 gives
    // 81, and "{ c }" at column 16 gives 116. The ":=" operator comes as two grey pieces, and
    // every blank is its own plain run.
    const std::vector<Piece> expected = {
        {u"begin", 4, clNavy, clWindow}, {u" ", 39, RGB(1, 2, 3), clWindow}, {u"x", 46, RGB(1, 2, 3), clWindow},
        {u" ", 53, RGB(1, 2, 3), clWindow}, {u":", 60, clGray, clWindow}, {u"=", 67, clGray, clWindow},
        {u" ", 74, RGB(1, 2, 3), clWindow}, {u"'a'", 81, clMaroon, clWindow}, {u";", 102, clGray, clWindow},
        {u" ", 109, RGB(1, 2, 3), clWindow}, {u"{ c }", 116, clGreen, clWindow}, {u" ", 151, RGB(1, 2, 3), clWindow},
        {u"end", 158, clNavy, clWindow}, {u";", 179, clGray, clWindow},
    };
    EXPECT_EQ(PiecesAt(coloured, 0), expected);
    // The leading blanks form one plain run at 4, and "42" starts at column 2, so at 4 + 14 = 18.
    EXPECT_EQ(PiecesAt(coloured, 2 * kLineHeight),
        (std::vector<Piece>{{u"  ", 4, RGB(1, 2, 3), clWindow}, {u"42", 18, clBlue, clWindow},
            {u" ", 32, RGB(1, 2, 3), clWindow}, {u"// note", 39, clGreen, clWindow}}));
}

TEST_F(CodeViewTest, TokensSpanningLinesAreCutAtTheLineStarts)
{
    SetLines({u"{ one", u"two } x", u"s := 'a", u"b';"});
    const auto calls = Paint();
    EXPECT_EQ(PiecesAt(calls, 0), (std::vector<Piece>{{u"{ one", 4, clGreen, clWindow}}));
    EXPECT_EQ(PiecesAt(calls, kLineHeight),
        (std::vector<Piece>{{u"two }", 4, clGreen, clWindow}, {u" ", 39, clWindowText, clWindow},
            {u"x", 46, clWindowText, clWindow}}));
    EXPECT_EQ(PiecesAt(calls, 3 * kLineHeight),
        (std::vector<Piece>{{u"b'", 4, clMaroon, clWindow}, {u";", 18, clGray, clWindow}}));
}

TEST_F(CodeViewTest, ALineHoldingALineBreakKeepsItsOwnRuns)
{
    // Lines added directly may hold line breaks; they stay inside their line
    // and the lines after them keep their colours.
    View->Lines()->Add(u"a\nb");
    View->Lines()->Add(u"begin");
    View->Lines()->Add(u"{ x\r\ny }");
    View->Lines()->Add(u"end");
    const auto calls = Paint();
    EXPECT_EQ(Joined(TextsAt(calls, 0)), u"a\nb");
    EXPECT_EQ(PiecesAt(calls, kLineHeight), (std::vector<Piece>{{u"begin", 4, clNavy, clWindow}}));
    EXPECT_EQ(PiecesAt(calls, 2 * kLineHeight), (std::vector<Piece>{{u"{ x\r\ny }", 4, clGreen, clWindow}}));
    EXPECT_EQ(PiecesAt(calls, 3 * kLineHeight), (std::vector<Piece>{{u"end", 4, clNavy, clWindow}}));
}

// For every language, the texts drawn on each row, joined, must equal that display line. So no
// character is dropped or drawn twice, including tabs, strings and comments spread over several
// lines, and the surrogate pair.
TEST_F(CodeViewTest, EveryLanguageDrawsEachLineExactlyOnce)
{
    const std::vector<std::u16string> lines = {
        u"x := 'multi", u"line' + 1; // c", u"{ open", u"comment } \"str", u"ing\" /* c", u"*/ # dir",
        u"\"\"\"py", u"doc\"\"\" -1.5e3 [true]", u"\ttab\t'", u"", u"`tpl", u"end` \xD83D\xDE00 ok",
    };
    SetLines(lines);
    for (TKavoCodeLanguage language : {cvlNone, cvlDelphi, cvlC, cvlJavaScript, cvlPython, cvlSQL, cvlJSON}) {
        View->SetLanguage(language);
        const auto calls = Paint();
        for (size_t i = 0; i < lines.size(); ++i) {
            // The paint calls were captured before this, so selecting here does not affect what is
            // compared.
            View->SelectAll();  // read the display line back
            std::u16string display = View->SelectedText();
            for (size_t skip = 0; skip < i; ++skip)
                display = display.substr(display.find(u"\r\n") + 2);
            display = display.substr(0, display.find(u"\r\n"));
            EXPECT_EQ(Joined(TextsAt(calls, int32_t(i) * kLineHeight)), display)
                << "language " << int(language) << ", line " << i;
        }
        // Clears the selection so the next language is painted without one.
        View->ClearSelection();
    }
}

// Dragging from column 2 to column 7 selects "gin e". The selection cuts the keyword "begin" into
// "be", in keyword colour, and "gin", in the selection colours; "gin" starts at 4 + 2 × 7 = 18.
TEST_F(CodeViewTest, SelectedCharactersArePaintedInTheSelectionColours)
{
    SetLines({u"begin end"});
    DragColumns(2, 0, 7, 0);
    const auto calls = Paint();
    const std::vector<Piece> expected = {
        {u"be", 4, clNavy, clWindow}, {u"gin", 18, clHighlightText, clHighlight},
        {u" ", 39, clHighlightText, clHighlight}, {u"e", 46, clHighlightText, clHighlight},
        {u"nd", 53, clNavy, clWindow},
    };
    EXPECT_EQ(PiecesAt(calls, 0), expected);
}

TEST_F(CodeViewTest, ASelectionAcrossLinesPaintsOnlyItsCharacters)
{
    SetLines({u"ab", u"cd", u"", u"ef"});
    View->Colors()->SetSelection(clRed);
    View->Colors()->SetSelectionText(clWhite);
    DragColumns(1, 0, 1, 3);
    const auto calls = Paint();
    // "b" starts at 4 + 7 = 11.
    EXPECT_EQ(PiecesAt(calls, 0),
        (std::vector<Piece>{{u"a", 4, clWindowText, clWindow}, {u"b", 11, clWhite, clRed}}));
    EXPECT_EQ(PiecesAt(calls, kLineHeight), (std::vector<Piece>{{u"cd", 4, clWhite, clRed}}));
    EXPECT_TRUE(PiecesAt(calls, 2 * kLineHeight).empty());
    EXPECT_EQ(PiecesAt(calls, 3 * kLineHeight),
        (std::vector<Piece>{{u"e", 4, clWhite, clRed}, {u"f", 11, clWindowText, clWindow}}));
    // Neither the rest of a line nor its line break is highlighted.
    EXPECT_EQ(Only(calls, TDrawOp::FillRect).size(), 1u);
}

// With tab size 4, the tab fills columns 1 to 3 and the drag to column 3 selects "a" and the tab.
// With tab size 2, the tab is one column, the pair starts at column 2, and the selection end at
// column 3 falls inside it.
TEST_F(CodeViewTest, ASelectedSurrogatePairIsPaintedWhole)
{
    View->SetTabSize(4);
    SetLines({u"a\t\xD83D\xDE00"});
    DragColumns(0, 0, 3, 0);
    View->SetTabSize(2);  // the caret column now lies inside the pair
    const auto calls = Paint();
    // The tab is drawn as a single blank at 11. The pair, at 4 + 2 × 7 = 18, stays unselected and
    // whole rather than being split between two colours.
    EXPECT_EQ(PiecesAt(calls, 0), (std::vector<Piece>{{u"a", 4, clHighlightText, clHighlight},
                                      {u" ", 11, clHighlightText, clHighlight},
                                      {u"\xD83D\xDE00", 18, clWindowText, clWindow}}));
    // No piece may start with a low surrogate or end with a high one, so no pair is cut across
    // pieces.
    for (const TDrawCall& c : Only(calls, TDrawOp::TextOut)) {
        EXPECT_FALSE(c.Text.front() >= 0xDC00 && c.Text.front() <= 0xDFFF) << ToUtf8(c.Text);
        EXPECT_FALSE(c.Text.back() >= 0xD800 && c.Text.back() <= 0xDBFF) << ToUtf8(c.Text);
    }
}

// Twenty-four two-letter words joined by blanks make 71 characters, 497 pixels at 7 pixels each.
TEST_F(CodeViewTest, ScrolledTextIsClippedAtTheGutterAndStopsAtTheRightEdge)
{
    // 24 two-letter words: 71 characters, 497 pixels.
    std::u16string words;
    for (char16_t c = u'a'; c <= u'x'; ++c)
        words += (words.empty() ? u"" : u" ") + std::u16string(2, c);
    SetLines({words, u"x"});
    View->SetShowLineNumbers(true);  // gutter 35, text from 39
    View->SetLeftOffset(28);         // the text begins at 11
    const auto calls = Paint();
    const auto row = PiecesAt(calls, 0);
    // "1" is the line number; "aa" (11..25) and the blank after it (25..32)
    // lie under the gutter and are left out; "bb" (32..46) shows in part.
    ASSERT_GE(row.size(), 3u);
    EXPECT_EQ(row[0].Text, u"1");
    EXPECT_EQ(row[1], (Piece{u"bb", 32, clWindowText, clWindow}));
    // The last piece drawn is the blank after "nn" (298..305); "oo" would
    // begin at 305, right of the client area, and nothing further is drawn.
    EXPECT_EQ(row.back(), (Piece{u" ", 11 + 13 * 21 + 14, clWindowText, clWindow}));
    // The row holds one number, the thirteen words "bb" to "nn" and the thirteen blanks after
    // them. Each word and blank pair is 21 pixels, so the blank after "nn" starts at 11 + 13 × 21
    // + 14 = 298.
    EXPECT_EQ(row.size(), 1u + 13 + 13);

    // Text pieces are clipped to the area right of the 35-pixel gutter. "bb", starting at 32,
    // therefore shows only from 35 on.
    const TRegion textArea = TRegion::Rect(35, 0, kClientWidth, kClientHeight);
    for (const TDrawCall& c : Only(calls, TDrawOp::TextOut))
        if (c.Rect.Left >= 32) {
            ASSERT_NE(c.Clip, nullptr) << ToUtf8(c.Text);
            EXPECT_EQ(*c.Clip, textArea);
        }
    EXPECT_EQ(View->Canvas()->ClipRgn(), nullptr);  // removed after painting
}

TEST_F(CodeViewTest, PixelsUnderTheGutterKeepTheGutterColour)
{
    SetLines({u"aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss", u"x"});
    View->SetShowLineNumbers(true);
    View->SetLeftOffset(28);
    ASSERT_EQ(View->LeftOffset(), 28);
    // The surface is larger than the view's 320 x 200, so the whole control, border included, fits
    // on it.
    THeadlessSurface surface(330, 210);
    TCanvas canvas(&surface);
    View->PaintTo(canvas, 0, 0);
    // Client (x, y) lies at (x + 1, y + 1) past the border. "bb" covers
    // client x 32..46, its characters from 3 pixels below the line's top.
    EXPECT_EQ(surface.Pixel(1 + 33, 1 + 8), ColorToRGB(clBtnFace));
    EXPECT_EQ(surface.Pixel(1 + 36, 1 + 8), ColorToRGB(clWindowText));
    EXPECT_EQ(surface.Pixel(1 + 200, 1 + 100), ColorToRGB(clWindow));
}

// ------------------------------------------------------------ repaint counts

TEST_F(CodeViewTest, WhatAsksForARepaint)
{
    SetNumberedLines(30);
    const struct {
        const char* Change;
        std::function<void(TKavoCodeView*)> Apply;
        int Requests;
    } cases[] = {
        {"keyword colour", [](TKavoCodeView* v) { v->Colors()->SetKeyword(clRed); }, 1},
        {"same keyword colour", [](TKavoCodeView* v) { v->Colors()->SetKeyword(clNavy); }, 0},
        {"whole colour set", [](TKavoCodeView* v) { TKavoCodeColors c; c.SetComment(clRed); v->SetColors(&c); }, 1},
        {"identical colour set", [](TKavoCodeView* v) { TKavoCodeColors c; v->SetColors(&c); }, 1},
        {"language", [](TKavoCodeView* v) { v->SetLanguage(cvlSQL); }, 1},
        {"same language", [](TKavoCodeView* v) { v->SetLanguage(cvlDelphi); }, 0},
        {"line numbers", [](TKavoCodeView* v) { v->SetShowLineNumbers(true); }, 1},
        {"same line numbers", [](TKavoCodeView* v) { v->SetShowLineNumbers(false); }, 0},
        {"text indent", [](TKavoCodeView* v) { v->SetTextIndent(8); }, 1},
        {"same text indent", [](TKavoCodeView* v) { v->SetTextIndent(4); }, 0},
        {"tab size", [](TKavoCodeView* v) { v->SetTabSize(8); }, 1},
        {"same tab size", [](TKavoCodeView* v) { v->SetTabSize(4); }, 0},
        {"top line", [](TKavoCodeView* v) { v->SetTopLine(3); }, 1},
        {"same top line", [](TKavoCodeView* v) { v->SetTopLine(0); }, 0},
        {"scroll to a visible line", [](TKavoCodeView* v) { v->ScrollToLine(5); }, 0},
        {"wheel at the top", [](TKavoCodeView* v) { TUserDriver::Wheel(v, 120); }, 0},
        {"same text", [](TKavoCodeView* v) { v->SetText(v->Text()); }, 0},
        {"select all", [](TKavoCodeView* v) { v->SelectAll(); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Change);
        View->SetLanguage(cvlDelphi);
        View->Colors()->SetKeyword(clNavy);
        View->SetShowLineNumbers(false);
        View->SetTextIndent(4);
        View->SetTabSize(4);
        View->SetTopLine(0);
        View->Update();
        View->ResetInvalidateCount();
        const int painted = View->PaintCount();
        c.Apply(View);
        EXPECT_EQ(View->InvalidateCount(), c.Requests);
        View->Update();
        // However many requests a change makes, the following Update must paint exactly once, and
        // not at all when there were none.
        EXPECT_EQ(View->PaintCount() - painted, c.Requests > 0 ? 1 : 0);
    }

    // A tab size above the largest one is no change from the largest.
    View->SetTabSize(64);
    View->ResetInvalidateCount();
    View->SetTabSize(100);
    EXPECT_EQ(View->InvalidateCount(), 0);
}

// A font change and a colour change made together lead to one paint. That paint uses both the new
// background and the new font height.
TEST_F(CodeViewTest, FontAndColourChangesRepaint)
{
    SetLines({u"x"});
    View->Update();
    const int painted = View->PaintCount();
    View->Font()->SetHeight(-20);
    View->SetColor(clCream);
    View->Update();
    EXPECT_EQ(View->PaintCount(), painted + 1);
    const auto calls = Paint();
    EXPECT_EQ(Only(calls, TDrawOp::FillRect)[0].BrushColor, clCream);
    EXPECT_EQ(PiecesAt(calls, 0).at(0).Text, u"x");
    EXPECT_EQ(Only(calls, TDrawOp::TextOut)[0].Font.Height, -20);
}

} // namespace
} // namespace kavo::complib::codeview_test
