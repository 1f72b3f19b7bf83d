// The code view's model and input: colours, tab expansion, content changes,
// selection, clipboard, scrolling by bars, wheel and keys, and hit testing.

#include "CodeViewFixture.h"

#include "platform/Text.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

namespace kavo::complib::codeview_test {
namespace {

using kavo::platform::IntToStr;
using kavo::platform::ToUtf8;

// ------------------------------------------------------------------ colours

using ColorGetter = TColor (TKavoCodeColors::*)() const;
using ColorSetter = void (TKavoCodeColors::*)(TColor);

// Binds a colour's display name, getter, setter and expected default, so one loop can check every
// colour property the same way through member pointers.
struct ColorSlot {
    const char* Name;
    ColorGetter Get;
    ColorSetter Set;
    TColor Default;
};

// The index of each entry is used later to give it a distinct value (RGB(i,0,0) or RGB(10+i,0,0)),
// so a getter wired to the wrong field would show up as a mismatch.
const ColorSlot kColorSlots[] = {
    {"PlainText", &TKavoCodeColors::PlainText, &TKavoCodeColors::SetPlainText, clWindowText},
    {"Keyword", &TKavoCodeColors::Keyword, &TKavoCodeColors::SetKeyword, clNavy},
    {"StringLiteral", &TKavoCodeColors::StringLiteral, &TKavoCodeColors::SetStringLiteral, clMaroon},
    {"Comment", &TKavoCodeColors::Comment, &TKavoCodeColors::SetComment, clGreen},
    {"Number", &TKavoCodeColors::Number, &TKavoCodeColors::SetNumber, clBlue},
    {"Directive", &TKavoCodeColors::Directive, &TKavoCodeColors::SetDirective, clTeal},
    {"Symbol", &TKavoCodeColors::Symbol, &TKavoCodeColors::SetSymbol, clGray},
    {"LineNumber", &TKavoCodeColors::LineNumber, &TKavoCodeColors::SetLineNumber, clGray},
    {"Gutter", &TKavoCodeColors::Gutter, &TKavoCodeColors::SetGutter, clBtnFace},
    {"Selection", &TKavoCodeColors::Selection, &TKavoCodeColors::SetSelection, clHighlight},
    {"SelectionText", &TKavoCodeColors::SelectionText, &TKavoCodeColors::SetSelectionText, clHighlightText},
};

// Each slot is tested on a fresh object, so changes made for one slot cannot leak into the next
// one's default check.
TEST(CodeColorsTest, DefaultsAndSettersFireOnlyOnChange)
{
    for (const ColorSlot& slot : kColorSlots) {
        SCOPED_TRACE(slot.Name);
        TKavoCodeColors colors;
        EXPECT_EQ((colors.*slot.Get)(), slot.Default);
        std::vector<TObject*> senders;
        // Records every sender, so the test can check both that the event fired exactly once and
        // that it fired with the colours object itself.
        colors.OnChange = [&](TObject* sender) { senders.push_back(sender); };
        (colors.*slot.Set)(slot.Default);
        // Setting a slot to the value it already holds must not raise OnChange; only a real change
        // counts.
        EXPECT_TRUE(senders.empty());
        (colors.*slot.Set)(RGB(1, 2, 3));
        EXPECT_EQ((colors.*slot.Get)(), RGB(1, 2, 3));
        ASSERT_EQ(senders.size(), 1u);
        EXPECT_EQ(senders[0], &colors);
        // Every other slot keeps its value.
        for (const ColorSlot& other : kColorSlots) {
            // Slots are told apart by address rather than name, because two slots (Symbol and
            // LineNumber) share the default clGray.
            if (&other != &slot) {
                EXPECT_EQ((colors.*other.Get)(), other.Default) << other.Name;
            }
        }
    }
}

// Assign raises OnChange once per call, even when nothing differs: the first call copies defaults
// onto defaults and still counts one change.
TEST(CodeColorsTest, AssignCopiesAllAndFiresOnceEvenWhenEqual)
{
    TKavoCodeColors source;
    TKavoCodeColors target;
    int changes = 0;
    target.OnChange = [&](TObject*) { ++changes; };
    target.Assign(&source);
    EXPECT_EQ(changes, 1);

    for (size_t i = 0; i < std::size(kColorSlots); ++i)
        (source.*kColorSlots[i].Set)(RGB(uint8_t(i), 0, 0));
    target.Assign(&source);
    EXPECT_EQ(changes, 2);
    for (const ColorSlot& slot : kColorSlots)
        EXPECT_EQ((target.*slot.Get)(), (source.*slot.Get)()) << slot.Name;
}

// A failed Assign must throw before touching any field, so both the handler count and the
// previously set keyword colour stay as they were.
TEST(CodeColorsTest, AssignFromAnythingElseRaisesAndChangesNothing)
{
    TKavoCodeColors colors;
    // The keyword is set before OnChange is hooked, so this setter's own event is not counted in
    // changes.
    colors.SetKeyword(clRed);
    int changes = 0;
    colors.OnChange = [&](TObject*) { ++changes; };
    TFont font;
    EXPECT_THROW(colors.Assign(&font), EConvertError);
    EXPECT_THROW(colors.Assign(nullptr), EConvertError);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(colors.Keyword(), clRed);
}

// ColorOf maps each token kind to its slot; kinds outside the listed enumerators (7 and 255 here)
// fall back to PlainText rather than failing.
TEST(CodeColorsTest, ColorOfEachTokenKind)
{
    TKavoCodeColors colors;
    // Distinct values (10, 11, 12 and so on) ensure each expected getter returns something unique,
    // so a wrong mapping cannot pass by coincidence.
    for (size_t i = 0; i < std::size(kColorSlots); ++i)
        (colors.*kColorSlots[i].Set)(RGB(uint8_t(10 + i), 0, 0));
    const struct {
        TMdTokenKind Kind;
        ColorGetter Expected;
    } cases[] = {
        {TMdTokenKind::tkDefault, &TKavoCodeColors::PlainText},
        {TMdTokenKind::tkKeyword, &TKavoCodeColors::Keyword},
        {TMdTokenKind::tkString, &TKavoCodeColors::StringLiteral},
        {TMdTokenKind::tkComment, &TKavoCodeColors::Comment},
        {TMdTokenKind::tkNumber, &TKavoCodeColors::Number},
        {TMdTokenKind::tkDirective, &TKavoCodeColors::Directive},
        {TMdTokenKind::tkSymbol, &TKavoCodeColors::Symbol},
        {TMdTokenKind(7), &TKavoCodeColors::PlainText},
        {TMdTokenKind(255), &TKavoCodeColors::PlainText},
    };
    for (const auto& c : cases)
        EXPECT_EQ(colors.ColorOf(c.Kind), (colors.*c.Expected)()) << int(c.Kind);
}

// cvlNone maps to an empty name, while every other language maps to a lower-case identifier passed
// to the highlighter.
TEST(CodeLanguageTest, NamesHandedToTheHighlighter)
{
    const struct {
        TKavoCodeLanguage Language;
        const char16_t* Name;
    } cases[] = {
        {cvlNone, u""}, {cvlDelphi, u"delphi"}, {cvlC, u"c"}, {cvlJavaScript, u"javascript"},
        {cvlPython, u"python"}, {cvlSQL, u"sql"}, {cvlJSON, u"json"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodeLanguageName(c.Language), c.Name) << int(c.Language);
}

// ------------------------------------------------------------ construction

TEST_F(CodeViewTest, ConstructionDefaults)
{
    // Pins the constructor's defaults: a 320 by 200 monospaced view with no line numbers, tab size
    // 4, indent 4, no content and no selection.
    EXPECT_EQ(View->ClassName(), u"TKavoCodeView");
    EXPECT_EQ(View->Width(), 320);
    EXPECT_EQ(View->Height(), 200);
    EXPECT_EQ(View->Color(), clWindow);
    EXPECT_FALSE(View->ParentColor());
    EXPECT_TRUE(View->TabStop());
    EXPECT_EQ(View->Cursor(), crIBeam);
    EXPECT_TRUE(View->DoubleBuffered());
    EXPECT_FALSE(View->ParentFont());
    EXPECT_EQ(View->Font()->Name(), u"Consolas");
    EXPECT_EQ(View->Font()->Size(), 9);
    EXPECT_TRUE(View->ControlStyle().Contains(csCaptureMouse));
    EXPECT_TRUE(View->ControlStyle().Contains(csOpaque));
    // Double clicks are not enabled in the control style, so a second click arrives as an ordinary
    // mouse down.
    EXPECT_FALSE(View->ControlStyle().Contains(csDoubleClicks));
    EXPECT_EQ(View->Language(), cvlDelphi);
    EXPECT_EQ(View->TabSize(), 4);
    EXPECT_EQ(View->TextIndent(), 4);
    EXPECT_FALSE(View->ShowLineNumbers());
    EXPECT_EQ(View->BorderStyle(), bsSingle);
    EXPECT_EQ(View->TopLine(), 0);
    EXPECT_EQ(View->LeftOffset(), 0);
    EXPECT_EQ(View->LineCount(), 0);
    EXPECT_FALSE(View->HasSelection());
    EXPECT_EQ(View->Text(), u"");
}

// Window styles come from the border style and the scroll bars, and the client area shrinks by the
// border.
TEST_F(CodeViewTest, WindowStylesAndMessages)
{
    const uint32_t style = View->WindowParams().Style;
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_TRUE(style & WS_HSCROLL);
    EXPECT_TRUE(style & WS_BORDER);
    EXPECT_EQ(View->ClientWidth(), kClientWidth);
    EXPECT_EQ(View->ClientHeight(), kClientHeight);
    // The view asks only for arrow keys from the dialog manager, so arrows reach KeyDown while Tab
    // still moves the focus.
    EXPECT_EQ(View->Perform(WM_GETDLGCODE), DLGC_WANTARROWS);
    // Returning 1 tells the system the background is already erased, since the opaque view paints
    // every pixel itself.
    EXPECT_EQ(View->Perform(WM_ERASEBKGND), 1);

    View->SetBorderStyle(bsNone);
    EXPECT_FALSE(View->WindowParams().Style & WS_BORDER);
    EXPECT_TRUE(View->WindowParams().Style & WS_VSCROLL);
    // Dropping the single border frees one pixel on each side, so the client width grows by
    // exactly 2.
    EXPECT_EQ(View->ClientWidth(), kClientWidth + 2);
}

// ------------------------------------------------------------ tab expansion

TEST_F(CodeViewTest, TabExpansion)
{
    // A tab advances to the next multiple of TabSize. For example, "ab\t\tc" at size 4 puts "ab"
    // in columns 0 and 1, the first tab fills 2 and 3, the second fills 4 to 7, and "c" lands at
    // column 8.
    const struct {
        int32_t TabSize;
        const char16_t* Line;
        const char16_t* Display;
    } cases[] = {
        {4, u"a\tb", u"a   b"},
        {4, u"abcd\tx", u"abcd    x"},  // a tab at a stop expands fully
        {4, u"\t\tx", u"        x"},
        {4, u"ab\t\tc", u"ab      c"},
        {4, u"no tabs", u"no tabs"},
        {1, u"a\tb\t", u"a b "},
        {8, u"x\ty", u"x       y"},
        {3, u"\xD83D\xDE00\tz", u"\xD83D\xDE00 z"},  // columns count code units
        {0, u"a\tb", u"a b"},  // clamped to one column
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.Line) + " / " + std::to_string(c.TabSize));
        View->SetTabSize(c.TabSize);
        // Two copies of the line check that expansion applies to every line and that SelectedText
        // joins lines with CRLF and no trailing break.
        SetLines({c.Line, c.Line});
        View->SelectAll();
        EXPECT_EQ(View->SelectedText(), std::u16string(c.Display) + u"\r\n" + c.Display);
        EXPECT_EQ(View->Lines()->Get(0), c.Line);  // the lines themselves keep their tabs
    }
}

// Out-of-range sizes are clamped, not rejected; the int32 extremes show that no arithmetic wraps
// while clamping.
TEST_F(CodeViewTest, TabSizeIsKeptWithinOneToSixtyFour)
{
    const struct {
        int32_t Given;
        int32_t Stored;
    } cases[] = {
        {-3, 1}, {0, 1}, {1, 1}, {8, 8}, {64, 64}, {65, 64}, {std::numeric_limits<int32_t>::max(), 64},
        {std::numeric_limits<int32_t>::min(), 1},
    };
    for (const auto& c : cases) {
        View->SetTabSize(c.Given);
        EXPECT_EQ(View->TabSize(), c.Stored) << c.Given;
    }
    // A huge tab size expands a tab to at most 64 blanks.
    View->SetTabSize(1 << 30);
    SetLines({u"\t"});
    View->SelectAll();
    EXPECT_EQ(View->SelectedText(), std::u16string(64, u' '));
}

// A negative indent is stored as 0, while positive values are kept as given.
TEST_F(CodeViewTest, TextIndentIsNeverNegative)
{
    View->SetTextIndent(-7);
    EXPECT_EQ(View->TextIndent(), 0);
    View->SetTextIndent(12);
    EXPECT_EQ(View->TextIndent(), 12);
}

// ----------------------------------------------------- content and selection

TEST_F(CodeViewTest, TextAndLinesRoundTrip)
{
    // Both LF and CRLF split lines on input, and Text() ends every line with CRLF, including the
    // last one.
    View->SetText(u"one\r\ntwo\nthree");
    EXPECT_EQ(View->LineCount(), 3);
    EXPECT_EQ(View->Text(), u"one\r\ntwo\r\nthree\r\n");

    TStringList other{u"x", u"y"};
    View->SetLines(&other);
    EXPECT_EQ(View->Lines()->ToVector(), other.ToVector());
    EXPECT_NE(static_cast<TStrings*>(View->Lines()), static_cast<TStrings*>(&other));  // a copy

    // Clear empties the line list entirely; the count drops to 0 rather than leaving one empty
    // line.
    View->Clear();
    EXPECT_EQ(View->LineCount(), 0);
}

// The selection survives only when the content stays the same: setting identical text or lines
// keeps it, and any real edit clears it. Display-only changes such as tab size, language, gutter,
// scrolling and colours never clear it.
TEST_F(CodeViewTest, WhatKeepsAndWhatClearsTheSelection)
{
    const struct {
        const char* Change;
        std::function<void(TKavoCodeView*)> Apply;
        bool Kept;
    } cases[] = {
        {"other text", [](TKavoCodeView* v) { v->SetText(u"other"); }, false},
        {"same text", [](TKavoCodeView* v) { v->SetText(u"a\tb\r\nsecond"); }, true},
        {"line added", [](TKavoCodeView* v) { v->Lines()->Add(u"x"); }, false},
        {"line edited", [](TKavoCodeView* v) { v->Lines()->Put(1, u"changed"); }, false},
        {"other lines", [](TKavoCodeView* v) { TStringList l{u"z"}; v->SetLines(&l); }, false},
        {"same lines", [](TKavoCodeView* v) { TStringList l{u"a\tb", u"second"}; v->SetLines(&l); }, true},
        {"cleared", [](TKavoCodeView* v) { v->Clear(); }, false},
        {"tab size", [](TKavoCodeView* v) { v->SetTabSize(2); }, true},
        {"language", [](TKavoCodeView* v) { v->SetLanguage(cvlPython); }, true},
        {"line numbers", [](TKavoCodeView* v) { v->SetShowLineNumbers(true); }, true},
        {"scrolled", [](TKavoCodeView* v) { v->ScrollToBottom(); }, true},
        {"colours", [](TKavoCodeView* v) { v->Colors()->SetKeyword(clRed); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Change);
        // State is restored before each case, because the previous case may have changed the tab
        // size, the language or the lines.
        View->SetTabSize(4);
        View->SetLanguage(cvlDelphi);
        SetLines({u"a\tb", u"second"});
        View->SelectAll();
        ASSERT_TRUE(View->HasSelection());
        c.Apply(View);
        EXPECT_EQ(View->HasSelection(), c.Kept);
    }
}

// The selection is stored as display columns, so a new tab size rereads the same columns from the
// re-expanded lines instead of remapping them.
TEST_F(CodeViewTest, TabSizeChangeRereadsTheSelectedText)
{
    SetLines({u"a\tb", u"\tc"});
    View->SelectAll();
    EXPECT_EQ(View->SelectedText(), u"a   b\r\n    c");
    View->SetTabSize(2);
    // At tab size 2 the last line shows "  c", only 3 columns wide, so the stored end column 5
    // clamps to the end of the line.
    EXPECT_EQ(View->SelectedText(), u"a b\r\n  c");  // the caret column 5 lies past the end
    View->SetTabSize(8);
    // At size 8, "\tc" shows 8 blanks before "c", so columns 0 to 5 of that line are only five
    // blanks.
    EXPECT_EQ(View->SelectedText(), u"a       b\r\n     ");
}

// Repaints are counted: clearing an empty selection must not invalidate. SelectAll and the
// following ClearSelection each invalidate once, giving 2.
TEST_F(CodeViewTest, ClearSelectionRepaintsOnlyWhenThereIsOne)
{
    SetLines({u"abc"});
    // The count is reset after SetLines, so only the selection calls are measured.
    View->ResetInvalidateCount();
    View->ClearSelection();
    EXPECT_EQ(View->InvalidateCount(), 0);
    View->SelectAll();
    View->ClearSelection();
    EXPECT_FALSE(View->HasSelection());
    EXPECT_EQ(View->SelectedText(), u"");
    EXPECT_EQ(View->InvalidateCount(), 2);
}

// --------------------------------------------------------------- clipboard

TEST_F(CodeViewTest, CtrlCWithoutSelectionLeavesTheClipboard)
{
    // Neither the key path nor the direct CopyToClipboard call may overwrite the clipboard when
    // nothing is selected.
    SetLines({u"abc"});
    Clipboard().SetAsText(u"keep");
    EXPECT_TRUE(TUserDriver::PressKey(View, u'C', {ssCtrl}));
    View->CopyToClipboard();
    EXPECT_EQ(Clipboard().AsText(), u"keep");
}

TEST_F(CodeViewTest, CtrlAThenCtrlCCopiesAllDisplayLines)
{
    SetLines({u"begin", u"\tx := 1;", u"", u"end."});
    TUserDriver::PressKey(View, u'A', {ssCtrl});
    TUserDriver::PressKey(View, u'C', {ssCtrl});
    // The copy uses display text: the tab becomes four blanks, the empty line is kept, and the
    // text has no trailing CRLF.
    EXPECT_EQ(Clipboard().AsText(), u"begin\r\n    x := 1;\r\n\r\nend.");
}

// KeyDown signals a consumed key by setting it to 0; only Ctrl+A and Ctrl+C are consumed, with or
// without Shift added.
TEST_F(CodeViewTest, OnlyCtrlAAndCtrlCAreConsumed)
{
    SetLines({u"abc"});
    const struct {
        uint16_t Key;
        TShiftState Shift;
        bool Consumed;
    } cases[] = {
        {u'A', {ssCtrl}, true}, {u'C', {ssCtrl}, true}, {u'A', {ssCtrl, ssShift}, true},
        {u'A', {}, false}, {u'C', {ssShift}, false}, {u'X', {ssCtrl}, false},
        {VK_DOWN, {}, false}, {VK_HOME, {ssCtrl}, false},
    };
    for (const auto& c : cases) {
        uint16_t key = c.Key;
        View->KeyDown(key, c.Shift);
        EXPECT_EQ(key == 0, c.Consumed) << c.Key;
    }
}

// Each test writes into its own directory named after the test, so runs of different tests never
// share files.
TEST_F(CodeViewTest, LoadFromFileAndAFileThatCannotBeRead)
{
    const std::filesystem::path dir =
        std::filesystem::path(KAVO_BINARY_DIR) / "codeview_test" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "sample.pas";
    {
        std::ofstream out(file, std::ios::binary);
        // The file starts with the UTF-8 byte order mark and uses CRLF endings; only the two text
        // lines must survive loading.
        out << "\xEF\xBB\xBF" << "unit A;\r\n\xC3\xA4\tb\r\n";
    }
    View->LoadFromFile(kavo::platform::FromUtf8(file.string()));
    EXPECT_EQ(View->LineCount(), 2);
    // The non-ASCII bytes must load as a single UTF-16 code unit, and the tab is stored
    // unexpanded.
    EXPECT_EQ(View->Lines()->Get(1), u"\u00E4\tb");

    const std::u16string missing = kavo::platform::FromUtf8((dir / "missing.pas").string());
    // A failed open throws EFOpenError and leaves the previously loaded lines in place.
    EXPECT_THROW(View->LoadFromFile(missing), EFOpenError);
    EXPECT_EQ(View->LineCount(), 2);
    std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- scrolling

TEST_F(CodeViewTest, ScrollToLineInATenLineView)
{
    // With 10 visible lines out of 25, the top line can go no further than 15.
    SetVisibleLines(10);
    SetNumberedLines(25);
    View->ScrollToBottom();
    EXPECT_EQ(View->TopLine(), 15);

    const struct {
        int32_t Top;
        int32_t Line;
        int32_t NewTop;
    } cases[] = {
        {0, 20, 11}, {11, 12, 11}, {11, 3, 3}, {3, 12, 3}, {3, 13, 4}, {0, 24, 15}, {0, 99, 15}, {5, -4, 0},
    };
    for (const auto& c : cases) {
        View->SetTopLine(c.Top);
        View->ScrollToLine(c.Line);
        EXPECT_EQ(View->TopLine(), c.NewTop) << c.Top << " -> " << c.Line;
    }
}

TEST_F(CodeViewTest, TopLineAndLeftOffsetClampAndFireOnScroll)
{
    SetVisibleLines(10);
    SetNumberedLines(25);
    View->Lines()->Add(std::u16string(100, u'x'));  // 26 lines, 700 pixels wide
    int scrolls = 0;
    View->OnScroll = [&](TObject* sender) {
        EXPECT_EQ(sender, View);
        ++scrolls;
    };
    // The widest line is 100 characters at 7 pixels, so 700 pixels; the left offset can go up to
    // the content width minus the text area.
    const int32_t maxLeft = 700 - (kClientWidth - kIndent);
    // OnScroll fires only when the stored value really changes. Clamping a request onto the
    // current value, as with int64 max onto 16, fires nothing.
    const struct {
        bool Vertical;
        int64_t Value;
        int32_t Stored;
        bool Fired;
    } cases[] = {
        {true, 7, 7, true}, {true, 7, 7, false}, {true, -5, 0, true}, {true, 100, 16, true},
        {true, std::numeric_limits<int64_t>::max(), 16, false}, {false, 50, 50, true},
        {false, -1, 0, true}, {false, 100000, maxLeft, true}, {false, maxLeft + 1, maxLeft, false},
    };
    // With 26 lines and 10 visible, the vertical maximum is 16; the int64 values check that
    // out-of-range requests clamp instead of truncating.
    for (const auto& c : cases) {
        const int before = scrolls;
        if (c.Vertical)
            View->SetTopLine(c.Value);
        else
            View->SetLeftOffset(c.Value);
        EXPECT_EQ(c.Vertical ? View->TopLine() : View->LeftOffset(), c.Stored) << c.Value;
        EXPECT_EQ(scrolls - before, c.Fired ? 1 : 0) << c.Value;
    }
    View->ScrollToTop();
    EXPECT_EQ(View->TopLine(), 0);
    EXPECT_EQ(View->LeftOffset(), 0);
}

TEST_F(CodeViewTest, ScrollBarsFollowContentAndPosition)
{
    SetVisibleLines(10);
    SetNumberedLines(25);
    View->Lines()->Add(std::u16string(100, u'x'));
    View->SetTopLine(4);
    View->SetLeftOffset(30);
    // The vertical range is 0 to LineCount - 1 (25 for 26 lines) with a page of 10 visible lines;
    // the horizontal range is measured in pixels up to the widest line.
    TScrollInfo v = Bar(SB_VERT);
    EXPECT_EQ(v.nMin, 0);
    EXPECT_EQ(v.nMax, 25);
    EXPECT_EQ(v.nPage, 10u);
    EXPECT_EQ(v.nPos, 4);
    TScrollInfo h = Bar(SB_HORZ);
    EXPECT_EQ(h.nMin, 0);
    EXPECT_EQ(h.nMax, 700);
    EXPECT_EQ(h.nPage, uint32_t(kClientWidth - kIndent));
    EXPECT_EQ(h.nPos, 30);

    // Line numbers and the indent narrow the text area.
    View->SetShowLineNumbers(true);
    // The line-number gutter takes 35 pixels, and the indent also comes out of the horizontal
    // page.
    EXPECT_EQ(Bar(SB_HORZ).nPage, uint32_t(kClientWidth - 35 - kIndent));
    View->SetTextIndent(20);
    // The new indent of 20 replaces kIndent in the page width.
    EXPECT_EQ(Bar(SB_HORZ).nPage, uint32_t(kClientWidth - 35 - 20));

    // An empty view resets both ranges and the position to 0.
    View->Clear();
    v = Bar(SB_VERT);
    EXPECT_EQ(v.nMax, 0);
    EXPECT_EQ(v.nPos, 0);
    EXPECT_EQ(Bar(SB_HORZ).nMax, 0);
}

// Every request starts from top 5 and left 100. A vertical line step is 1 and a page is 10 lines;
// a horizontal line step is one 7-pixel character and a page is the 297-pixel text width. So a
// horizontal page left gives 100 - 297, clamped to 0, and a page right gives 397.
TEST_F(CodeViewTest, ScrollBarRequests)
{
    SetVisibleLines(10);
    SetNumberedLines(25);  // top line at most 15
    View->Lines()->Put(0, std::u16string(100, u'x'));  // left offset at most 700 - 297 = 403
    const struct {
        int Bar;
        int Code;
        int32_t Pos;
        int32_t Expected;
    } cases[] = {
        {SB_VERT, SB_LINEUP, 0, 4}, {SB_VERT, SB_LINEDOWN, 0, 6}, {SB_VERT, SB_PAGEUP, 0, 0},
        {SB_VERT, SB_PAGEDOWN, 0, 15}, {SB_VERT, SB_THUMBTRACK, 9, 9}, {SB_VERT, SB_THUMBPOSITION, 12, 12},
        {SB_VERT, SB_THUMBTRACK, 40, 15}, {SB_VERT, SB_TOP, 0, 0}, {SB_VERT, SB_BOTTOM, 0, 15},
        {SB_VERT, SB_ENDSCROLL, 0, 5}, {SB_VERT, 99, 0, 5},
        {SB_HORZ, SB_LINELEFT, 0, 93}, {SB_HORZ, SB_LINERIGHT, 0, 107}, {SB_HORZ, SB_PAGELEFT, 0, 0},
        {SB_HORZ, SB_PAGERIGHT, 0, 397}, {SB_HORZ, SB_THUMBTRACK, 250, 250}, {SB_HORZ, SB_THUMBPOSITION, 3, 3},
        {SB_HORZ, SB_LEFT, 0, 0}, {SB_HORZ, SB_RIGHT, 0, 403}, {SB_HORZ, SB_ENDSCROLL, 0, 100},
    };
    for (const auto& c : cases) {
        View->SetTopLine(5);
        View->SetLeftOffset(100);
        // The message handler returns 0 for every code, including ones it ignores.
        EXPECT_EQ(TUserDriver::Scroll(View, c.Bar, c.Code, c.Pos), 0);
        EXPECT_EQ(c.Bar == SB_VERT ? View->TopLine() : View->LeftOffset(), c.Expected)
            << (c.Bar == SB_VERT ? "vertical " : "horizontal ") << c.Code;
        // A request on one bar must never move the other axis.
        EXPECT_EQ(c.Bar == SB_VERT ? View->LeftOffset() : View->TopLine(), c.Bar == SB_VERT ? 100 : 5);
    }
}

// Clamping caused by new content or a new size updates the position and the bars silently, without
// raising OnScroll.
TEST_F(CodeViewTest, ContentChangesAndResizesClampWithoutOnScroll)
{
    SetVisibleLines(10);
    SetNumberedLines(25);
    View->Lines()->Put(0, std::u16string(100, u'x'));
    View->ScrollToBottom();
    View->SetLeftOffset(400);
    int scrolls = 0;
    View->OnScroll = [&](TObject*) { ++scrolls; };

    SetNumberedLines(12);  // 7 columns at most: no horizontal scrolling left
    // With 12 lines and 10 visible, the top can be at most 2, so the old top of 15 falls back to
    // 2.
    EXPECT_EQ(View->TopLine(), 2);
    EXPECT_EQ(View->LeftOffset(), 0);
    EXPECT_EQ(Bar(SB_VERT).nPos, 2);

    SetNumberedLines(30);
    View->ScrollToBottom();
    EXPECT_EQ(View->TopLine(), 20);
    // The counter is reset because ScrollToBottom above did fire OnScroll.
    scrolls = 0;
    SetVisibleLines(20);
    // Twenty visible rows of 30 lines allow a top of at most 10.
    EXPECT_EQ(View->TopLine(), 10);
    EXPECT_EQ(Bar(SB_VERT).nPage, 20u);
    EXPECT_EQ(scrolls, 0);
}

// Changing the font recomputes the line height and the character width, and with them both scroll
// bars.
TEST_F(CodeViewTest, FontChangeRemeasures)
{
    SetVisibleLines(10);
    SetNumberedLines(25);
    View->Font()->SetHeight(-20);  // lines 25 pixels high: 6 of 150 pixels visible
    EXPECT_EQ(Bar(SB_VERT).nPage, 6u);
    View->ScrollToBottom();
    // 25 lines minus 6 visible gives a bottom top line of 19.
    EXPECT_EQ(View->TopLine(), 19);
    // 12 pixels per character now.
    View->Lines()->Put(0, std::u16string(40, u'x'));
    EXPECT_EQ(Bar(SB_HORZ).nMax, 480);
}

TEST_F(CodeViewTest, ProportionalFontMeasuresEveryLine)
{
    View->Font()->SetName(u"Segoe UI");  // em 12: "m" 10, "i" 3, others 7
    SetLines({u"iiii", u"mm", u"abc"});
    // The widest line is "abc" at 21 pixels, ahead of "mm" at 20 and "iiii" at 12, so every line
    // is measured rather than guessing from the character count.
    EXPECT_EQ(Bar(SB_HORZ).nMax, 21);
}

TEST_F(CodeViewTest, WidthsBeyondThirtyTwoBitsSaturate)
{
    // em 10^9: every character is 6 * 10^8 pixels wide, so four of them
    // exceed 32 bits.
    View->Font()->SetHeight(-1000000000);
    SetLines({u"abcd", u"x"});
    const int32_t max = std::numeric_limits<int32_t>::max();
    // The line width is capped at int32 max instead of wrapping, so the bar maximum saturates.
    EXPECT_EQ(Bar(SB_HORZ).nMax, max);
    TUserDriver::PressKey(View, VK_END);
    // End scrolls to the capped width minus the text area, and further right moves or page-right
    // requests cannot pass that value.
    EXPECT_EQ(View->LeftOffset(), max - (kClientWidth - kIndent));
    TUserDriver::PressKey(View, VK_RIGHT);
    EXPECT_EQ(View->LeftOffset(), max - (kClientWidth - kIndent));
    TUserDriver::Scroll(View, SB_HORZ, SB_PAGERIGHT);
    EXPECT_EQ(View->LeftOffset(), max - (kClientWidth - kIndent));
    // Hit testing far to the right: "c" spans 1.2 to 1.8 * 10^9 pixels.
    View->SetLeftOffset(1500000000);
    // At left offset 1.5e9, x 0 hits content x 1.5e9 - 4, just before the middle of "c", which
    // gives column 2. x 5 hits 1.5e9 + 1, past that middle, which gives column 3, so only "c" is
    // selected.
    Drag(0, 5, 5, 5);
    EXPECT_EQ(View->SelectedText(), u"c");
}

// A saturated indent puts every click left of the text, so each click maps to column 0 and the
// horizontal page becomes 0 rather than negative.
TEST_F(CodeViewTest, HugeTextIndentLeavesClicksLeftOfTheText)
{
    SetLines({u"alpha", u"bravo"});
    View->SetShowLineNumbers(true);
    View->SetTextIndent(std::numeric_limits<int32_t>::max());
    Drag(50, YOf(0), 50, YOf(1));
    EXPECT_EQ(View->SelectedText(), u"alpha\r\n");
    EXPECT_EQ(Bar(SB_HORZ).nPage, 0u);
}

// -------------------------------------------------------------------- wheel

TEST_F(CodeViewTest, WheelScrollsTheSystemLineCountPerMessage)
{
    // One wheel message scrolls WheelLines lines in the direction of the delta's sign, whatever
    // its size. A delta of 1 or 240 still moves 3 lines, and a delta of 0 moves nothing.
    SetVisibleLines(10);
    SetNumberedLines(25);
    const struct {
        int32_t WheelLines;
        int32_t Delta;
        int32_t NewTop;
    } cases[] = {
        {3, 120, 7}, {3, 240, 7}, {3, 1, 7}, {3, -120, 13}, {3, -360, 13}, {3, 0, 10},
        {0, 120, 7}, {-2, -120, 13}, {5, -120, 15}, {1, 120, 9},
        {std::numeric_limits<int32_t>::max(), 120, 0},
    };
    for (const auto& c : cases) {
        View->SetTopLine(10);
        Mouse().SetWheelScrollLines(c.WheelLines);
        // The wheel message reports 1 for every case.
        EXPECT_EQ(TUserDriver::Wheel(View, c.Delta), 1);
        EXPECT_EQ(View->TopLine(), c.NewTop) << c.WheelLines << " lines, delta " << c.Delta;
    }
}

// When the OnMouseWheel handler sets handled, the view does not scroll, though the message still
// returns 1.
TEST_F(CodeViewTest, WheelHandledByTheUserIsLeftAlone)
{
    SetVisibleLines(10);
    SetNumberedLines(25);
    View->SetTopLine(10);
    View->OnMouseWheel = [](TObject*, TShiftState, int32_t, TPoint, bool& handled) { handled = true; };
    EXPECT_EQ(TUserDriver::Wheel(View, 120), 1);
    EXPECT_EQ(View->TopLine(), 10);
}

// --------------------------------------------------------------------- keys

TEST_F(CodeViewTest, ScrollingKeys)
{
    // Up and Down move one line and Left and Right move 7 pixels, with Ctrl or without. PageUp and
    // PageDown move 10 lines. Home without Ctrl resets only the left offset, while Ctrl+Home
    // resets both. End without Ctrl goes to the right edge (403), while Ctrl+End goes to the
    // bottom (15) and keeps the left offset.
    SetVisibleLines(10);
    SetNumberedLines(25);  // top line at most 15
    View->Lines()->Put(0, std::u16string(100, u'x'));  // left offset at most 403
    const struct {
        uint16_t Key;
        TShiftState Shift;
        int32_t Top;
        int32_t Left;
    } cases[] = {
        {VK_UP, {}, 4, 100}, {VK_DOWN, {}, 6, 100}, {VK_UP, {ssCtrl}, 4, 100}, {VK_DOWN, {ssCtrl}, 6, 100},
        {VK_LEFT, {}, 5, 93}, {VK_RIGHT, {}, 5, 107}, {VK_RIGHT, {ssCtrl}, 5, 107},
        {VK_PRIOR, {}, 0, 100}, {VK_NEXT, {}, 15, 100}, {VK_NEXT, {ssCtrl}, 15, 100},
        {VK_HOME, {}, 5, 0}, {VK_HOME, {ssCtrl}, 0, 0}, {VK_END, {}, 5, 403}, {VK_END, {ssCtrl}, 15, 100},
        {u'A', {}, 5, 100}, {VK_SPACE, {}, 5, 100}, {VK_DELETE, {}, 5, 100},
    };
    for (const auto& c : cases) {
        View->SetTopLine(5);
        View->SetLeftOffset(100);
        EXPECT_TRUE(TUserDriver::PressKey(View, c.Key, c.Shift));
        EXPECT_EQ(View->TopLine(), c.Top) << c.Key << " ctrl " << c.Shift.Contains(ssCtrl);
        EXPECT_EQ(View->LeftOffset(), c.Left) << c.Key << " ctrl " << c.Shift.Contains(ssCtrl);
    }
    EXPECT_FALSE(View->HasSelection());  // keys never move a selection
}

// ------------------------------------------------- hit testing and dragging

TEST_F(CodeViewTest, DragSelection)
{
    // DragColumns takes columns and lines. The selection is normalised so that dragging upwards
    // gives the same text, the end column is exclusive, columns past a line's end clamp to its
    // length, and a press and release on the same spot select nothing.
    SetLines({u"alpha", u"bravo", u"charlie", u"delta", u"echo", u"foxtrot"});
    const struct {
        int32_t X1, Line1, X2, Line2;
        const char16_t* Expected;
    } cases[] = {
        {1, 2, 3, 5, u"harlie\r\ndelta\r\necho\r\nfox"},
        {3, 5, 1, 2, u"harlie\r\ndelta\r\necho\r\nfox"},  // upwards: the same text
        {1, 0, 4, 0, u"lph"},
        {4, 0, 1, 0, u"lph"},
        {0, 0, 5, 0, u"alpha"},
        {0, 0, 50, 0, u"alpha"},     // past the end of the line
        {5, 0, 0, 1, u"\r\n"},
        {2, 1, 2, 1, u""},           // a click is no selection
        {-10, 3, 2, 3, u"de"},       // left of the text: column 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.Expected));
        DragColumns(c.X1, c.Line1, c.X2, c.Line2);
        EXPECT_EQ(View->SelectedText(), c.Expected);
        EXPECT_EQ(View->HasSelection(), *c.Expected != u'\0');
    }
}

TEST_F(CodeViewTest, ACharacterIsEnteredAtItsMiddle)
{
    SetLines({u"alpha"});
    // Column 1 begins at x = 4 + 7 = 11; its middle at 14.
    const struct {
        int32_t X;
        const char16_t* Expected;
    } cases[] = {{6, u""}, {7, u"a"}, {13, u"a"}, {14, u"al"}, {20, u"al"}, {21, u"alp"}, {38, u"alpha"}};
    for (const auto& c : cases) {
        Drag(kIndent, YOf(0), c.X, YOf(0));
        EXPECT_EQ(View->SelectedText(), c.Expected) << c.X;
    }
}

TEST_F(CodeViewTest, RowsBelowTheLastLineAndAboveTheFirstAreClamped)
{
    SetLines({u"one", u"two", u"three"});
    // A y below the last line clamps to the last line, "three", so the drag ends at its column 2.
    Drag(XOf(1), YOf(1), XOf(2), 1000);
    EXPECT_EQ(View->SelectedText(), u"wo\r\nth");
    Drag(XOf(1), YOf(1), XOf(2), -1000);  // scrolls up (already at the top), then line 0
    EXPECT_EQ(View->SelectedText(), u"e\r\nt");
}

TEST_F(CodeViewTest, DraggingOutsideScrollsOneLinePerMove)
{
    SetVisibleLines(10);
    SetNumberedLines(25);
    View->SetTopLine(5);
    int scrolls = 0;
    View->OnScroll = [&](TObject*) { ++scrolls; };
    TUserDriver::MouseDown(View, mbLeft, XOf(0), YOf(5));  // "line 6"
    // Each move outside the client area scrolls by one line only, however far out the pointer is.
    // The row just above the new top, line index 3, becomes the selection end.
    TUserDriver::MouseMove(View, XOf(0), -5);
    EXPECT_EQ(View->TopLine(), 4);
    EXPECT_EQ(View->SelectedText(), u"line 4\r\nline 5\r\n");  // one row above the new top
    TUserDriver::MouseMove(View, XOf(0), -100);
    EXPECT_EQ(View->TopLine(), 3);
    TUserDriver::MouseMove(View, XOf(0), 20);  // inside: no scrolling
    EXPECT_EQ(View->TopLine(), 3);
    TUserDriver::MouseMove(View, XOf(7), View->ClientHeight() + 1);
    EXPECT_EQ(View->TopLine(), 4);
    // y equal to ClientHeight still counts as inside, so only ClientHeight + 1 scrolls down.
    TUserDriver::MouseMove(View, XOf(7), View->ClientHeight());  // the edge itself is inside
    EXPECT_EQ(View->TopLine(), 4);
    // Three moves scrolled (up, up, down), and each fired OnScroll once.
    EXPECT_EQ(scrolls, 3);
    TUserDriver::MouseUp(View, mbLeft, XOf(7), View->ClientHeight());
    EXPECT_EQ(View->SelectedText(), u"line 6\r\nline 7\r\nline 8\r\nline 9\r\nline 10\r\nline 11\r\nline 12\r\n"
                                    u"line 13\r\nline 14\r\nline 15");

    // After the release moving selects nothing more and never scrolls.
    TUserDriver::MouseMove(View, XOf(0), -5);
    EXPECT_EQ(View->TopLine(), 4);
    EXPECT_EQ(View->SelectedText().substr(0, 6), u"line 6");
}

// A right-button drag neither selects nor takes the focus; a left-button press does both.
TEST_F(CodeViewTest, OnlyTheLeftButtonSelectsAndItTakesTheFocus)
{
    SetLines({u"alpha"});
    TUserDriver::MouseDown(View, mbRight, XOf(0), YOf(0));
    TUserDriver::MouseMove(View, XOf(3), YOf(0));
    TUserDriver::MouseUp(View, mbRight, XOf(3), YOf(0));
    EXPECT_FALSE(View->HasSelection());
    EXPECT_FALSE(View->Focused());

    DragColumns(0, 0, 3, 0);
    EXPECT_TRUE(View->Focused());
    EXPECT_EQ(View->SelectedText(), u"alp");
}

TEST_F(CodeViewTest, SelectionAfterScrollingAndWithLineNumbers)
{
    SetVisibleLines(10);
    SetNumberedLines(25);
    // The gutter is 35 pixels wide and the left offset of 70 hides ten 7-pixel columns. So x = 35
    // + kIndent hits column 10, "k", and three characters further gives "klm".
    View->SetShowLineNumbers(true);  // gutter 35 pixels
    View->SetTopLine(10);
    View->Lines()->Put(11, u"abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz");
    View->SetLeftOffset(70);  // ten columns scrolled away
    Drag(35 + kIndent, YOf(11), 35 + kIndent + 3 * kCharWidth, YOf(11));
    EXPECT_EQ(View->SelectedText(), u"klm");
}

// -------------------------------------------------------- surrogate pairs

TEST_F(CodeViewTest, HitTestingNeverSplitsASurrogatePair)
{
    // A surrogate pair is hit-tested as one 14-pixel character: x must reach 7 pixels into it to
    // include it, and "z" starts 21 pixels after the indent.
    SetLines({u"a\xD83D\xDE00z"});  // the pair is one character 14 pixels wide
    const struct {
        int32_t X;
        const char16_t* Expected;
    } cases[] = {{kIndent + 7 + 6, u"a"}, {kIndent + 7 + 7, u"a\xD83D\xDE00"}, {kIndent + 21 + 4, u"a\xD83D\xDE00z"}};
    for (const auto& c : cases) {
        Drag(kIndent, YOf(0), c.X, YOf(0));
        EXPECT_EQ(View->SelectedText(), c.Expected) << c.X;
    }
}

// The selection keeps its old display columns, so after the tab change an end or a start that
// falls inside the pair moves back to the pair's first column. Neither half of the pair is ever
// returned alone, in SelectedText or in the copy.
TEST_F(CodeViewTest, ColumnsLeftInsideAPairByATabChangeNeverSplitIt)
{
    // With tab size 4 the line shows "a", three blanks and the pair; with 2,
    // "a", one blank and the pair, so old columns 3 and 5 fall inside it.
    const struct {
        int From, To;
        const char16_t* At4;
        const char16_t* At2;
    } cases[] = {
        {0, 3, u"a  ", u"a "},
        {3, 6, u" \xD83D\xDE00", u"\xD83D\xDE00"},
        {3, 5, u" \xD83D\xDE00", u"\xD83D\xDE00"},
        {0, 6, u"a   \xD83D\xDE00", u"a \xD83D\xDE00"},
    };
    for (const auto& c : cases) {
        View->SetTabSize(4);
        SetLines({u"a\t\xD83D\xDE00"});
        DragColumns(c.From, 0, c.To, 0);
        EXPECT_EQ(View->SelectedText(), c.At4) << c.From << ".." << c.To;
        View->SetTabSize(2);
        EXPECT_EQ(View->SelectedText(), c.At2) << c.From << ".." << c.To;
        // The clipboard is cleared first, so a value left from an earlier case cannot satisfy the
        // check.
        Clipboard().Clear();
        TUserDriver::PressKey(View, u'C', {ssCtrl});
        EXPECT_EQ(Clipboard().AsText(), c.At2);
    }
}

// -------------------------------------------------------------- empty view

TEST_F(CodeViewTest, AnEmptyViewSelectsAndScrollsNothing)
{
    // Line numbers are shown so that the gutter width is also exercised on an empty view.
    View->SetShowLineNumbers(true);
    View->SelectAll();
    EXPECT_FALSE(View->HasSelection());
    EXPECT_EQ(View->SelectedText(), u"");
    Clipboard().SetAsText(u"keep");
    TUserDriver::PressKey(View, u'A', {ssCtrl});
    TUserDriver::PressKey(View, u'C', {ssCtrl});
    EXPECT_EQ(Clipboard().AsText(), u"keep");
    // With no lines, drags, keys, the wheel and scroll requests change neither the selection nor
    // the positions, and both bar maximums stay 0.
    Drag(10, 10, 200, 150);
    EXPECT_FALSE(View->HasSelection());
    for (uint16_t key : {VK_DOWN, VK_NEXT, VK_END, VK_RIGHT})
        TUserDriver::PressKey(View, key, {ssCtrl});
    TUserDriver::Wheel(View, -120);
    View->ScrollToBottom();
    View->ScrollToLine(5);
    EXPECT_EQ(View->TopLine(), 0);
    EXPECT_EQ(View->LeftOffset(), 0);
    EXPECT_EQ(Bar(SB_VERT).nMax, 0);
    EXPECT_EQ(Bar(SB_HORZ).nMax, 0);
}

} // namespace
} // namespace kavo::complib::codeview_test
