/*
 * A scrollable code viewer control. The source lines in FLines are copied, with tabs expanded,
 * into FDisplay; FDisplay is tokenized into coloured runs per line in FRuns; and Paint draws those
 * runs beside a line-number gutter, with the mouse selection shown. Any change to the lines, tab
 * size or language rebuilds the display and then the runs, in that order, because runs are cut
 * from the display text. Pixel metrics are cached behind FMetricsValid and are measured only once
 * a window handle exists; scroll positions are clamped against them after each content or size
 * change. Selection columns are offsets into the display text, so copied text comes out
 * tab-expanded.
 */
#include "components/CodeView.h"

#include "platform/Text.h"
#include "host/vcl/Clipbrd.h"
#include "host/vcl/Graphics.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace kavo::complib {

using namespace kavo::host::vcl;
using kavo::platform::IntToStr;
using kavo::platform::SplitLines;

namespace {

// Upper bound for SetTabSize, which limits how many spaces ExpandTabs can insert for one tab.
constexpr int32_t MaxTabSize = 64;

// Clamps into the int32_t range, so that positions computed in 64 bits fit the int32_t fields
// without wrapping; for example, 3000000000 becomes 2147483647.
int32_t Saturate(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Code units of the character at s[i]: 2 for a surrogate pair, else 1.
size_t CharLength(const String& s, size_t i)
{
    // A lone or reversed surrogate counts as one unit, so walking a line by CharLength always
    // advances.
    return (i + 1 < s.size() && IsHighSurrogate(s[i]) && IsLowSurrogate(s[i + 1])) ? 2 : 1;
}

// A column of the line: within 0..length, and moved to the start of a
// surrogate pair it would otherwise split.
int32_t ValidColumn(const String& s, int64_t column)
{
    // Example: on a line holding "a" followed by a surrogate pair, column 2 falls between the high
    // and low surrogate and becomes 1; column 9 is first clamped to the length 3.
    const size_t c = size_t(std::clamp<int64_t>(column, 0, int64_t(s.size())));
    if (c > 0 && c < s.size() && IsHighSurrogate(s[c - 1]) && IsLowSurrogate(s[c]))
        return Saturate(int64_t(c) - 1);
    return Saturate(int64_t(c));
}

// Rounds toward negative infinity rather than zero: FloorDiv(-1, 16) is -1, where -1/16 is 0. This
// lets a mouse position just above the client area map to the line above FTopLine. b must not be
// 0.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0))
        --q;
    return q;
}

// Digit count of a non-negative n: 0 through 9 give 1, and 1000 gives 4. A negative n gives 1.
int DecimalDigits(int64_t n)
{
    int digits = 1;
    for (; n >= 10; n /= 10)
        ++digits;
    return digits;
}

// Orders positions by line, then by column; equal points are not before each other.
bool Before(TPoint a, TPoint b) { return a.Y < b.Y || (a.Y == b.Y && a.X < b.X); }

} // namespace

// Gives the language name passed to TMdHighlighter::Tokenize; cvlNone, and any value outside the
// switch, give an empty string.
std::u16string CodeLanguageName(TKavoCodeLanguage language)
{
    switch (language) {
    case cvlDelphi: return u"delphi";
    case cvlC: return u"c";
    case cvlJavaScript: return u"javascript";
    case cvlPython: return u"python";
    case cvlSQL: return u"sql";
    case cvlJSON: return u"json";
    case cvlNone: break;
    }
    return {};
}

// ---------------------------------------------------------- TKavoCodeColors

TKavoCodeColors::TKavoCodeColors()
    : FValues{clWindowText, clNavy, clMaroon, clGreen, clBlue, clTeal, clGray, clGray, clBtnFace, clHighlight,
          clHighlightText}
{
}

// The index is not range-checked here. OnChange fires only when the stored colour actually
// changes, so setting the same colour causes no repaint.
void TKavoCodeColors::SetColor(int index, TColor value)
{
    if (FValues[size_t(index)] == value)
        return;
    FValues[size_t(index)] = value;
    Changed();
}

void TKavoCodeColors::Changed()
{
    if (OnChange)
        OnChange(this);
}

// Any kind without its own slot, tkDefault included, draws in the plain text colour.
TColor TKavoCodeColors::ColorOf(TMdTokenKind kind) const
{
    switch (kind) {
    case TMdTokenKind::tkKeyword: return Keyword();
    case TMdTokenKind::tkString: return StringLiteral();
    case TMdTokenKind::tkComment: return Comment();
    case TMdTokenKind::tkNumber: return Number();
    case TMdTokenKind::tkDirective: return Directive();
    case TMdTokenKind::tkSymbol: return Symbol();
    default: return PlainText();
    }
}

// Copies every slot in one step and notifies once; any other source type goes to the TPersistent
// base.
void TKavoCodeColors::Assign(TPersistent* Source)
{
    if (auto* source = dynamic_cast<TKavoCodeColors*>(Source)) {
        FValues = source->FValues;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// ------------------------------------------------------------ TKavoCodeView

TKavoCodeView::TKavoCodeView(TComponent* AOwner)
    : TCustomControl(AOwner), FLines(std::make_unique<TStringList>()), FDisplay(std::make_unique<TStringList>()),
      FColors(std::make_unique<TKavoCodeColors>())
{
    // csCaptureMouse keeps mouse moves arriving while a drag selection leaves the control;
    // csOpaque and double buffering suit a Paint that fills the whole client area.
    TControlStyle style = ControlStyle();
    style.Include(csCaptureMouse).Include(csOpaque).Exclude(csDoubleClicks);
    SetControlStyle(style);
    SetBounds(Left(), Top(), 320, 200);
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    SetCursor(crIBeam);
    SetDoubleBuffered(true);
    // From here on, every change to Lines rebuilds display and runs through LinesChanged; both
    // handlers capture this, which is why the destructor detaches them.
    FLines->OnChange = [this](TObject*) { LinesChanged(); };
    FColors->OnChange = [this](TObject*) { ColorsChanged(); };
    SetParentFont(false);
    Font()->SetName(u"Consolas");
    Font()->SetSize(9);
}

TKavoCodeView::~TKavoCodeView()
{
    // Detached first, so that no change notice raised while the owned objects are torn down
    // reaches a view that is being destroyed.
    FLines->OnChange = nullptr;
    FColors->OnChange = nullptr;
}

void TKavoCodeView::SetText(const String& value)
{
    // Skips the assignment when the split lines equal the current ones, which avoids a rebuild and
    // the selection clear that LinesChanged would cause.
    if (SplitLines(value) == FLines->ToVector())
        return;
    FLines->SetText(value);
}

void TKavoCodeView::SetLines(TStrings* value)
{
    // Assigning the list to itself, or to an equal list, does nothing for the same reason; a null
    // value is passed on to Assign.
    if (value == FLines.get() || (value && value->ToVector() == FLines->ToVector()))
        return;
    FLines->Assign(value);
}

void TKavoCodeView::SetLanguage(TKavoCodeLanguage value)
{
    if (value == FLanguage)
        return;
    FLanguage = value;
    // Only the runs depend on the language, so the display text and the metrics stay as they are.
    RebuildRuns();
    Invalidate();
}

void TKavoCodeView::SetBorderStyle(TBorderStyle value)
{
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    // The border is part of the window style set in CreateParams, so the window must be recreated
    // to apply it.
    RecreateWnd();
}

void TKavoCodeView::SetShowLineNumbers(bool value)
{
    if (value == FShowLineNumbers)
        return;
    FShowLineNumbers = value;
    MetricsChanged();
}

void TKavoCodeView::SetTabSize(int32_t value)
{
    // At least one column: a tab always expands, so columns stay countable.
    value = std::clamp(value, 1, MaxTabSize);
    if (value == FTabSize)
        return;
    FTabSize = value;
    // Display before runs, because runs are cut from the expanded text; ContentChanged then
    // remeasures the widths and clamps the scroll positions.
    RebuildDisplay();
    RebuildRuns();
    ContentChanged();
}

void TKavoCodeView::SetTextIndent(int32_t value)
{
    value = std::max(value, 0);
    if (value == FTextIndent)
        return;
    FTextIndent = value;
    MetricsChanged();
}

// The top line is counted in lines; ScrollTo clamps it to 0..MaxTopLine.
void TKavoCodeView::SetTopLine(int64_t value) { ScrollTo(FTopLine, value, MaxTopLine()); }

// The left offset is counted in pixels, clamped to 0..MaxLeftOffset.
void TKavoCodeView::SetLeftOffset(int64_t value) { ScrollTo(FLeftOffset, value, MaxLeftOffset()); }

// Only an actual change updates the scroll bars, repaints and fires OnScroll. Example: with 100
// lines and 20 visible, SetTopLine(500) stores 80.
void TKavoCodeView::ScrollTo(int32_t& position, int64_t value, int32_t maximum)
{
    const int32_t clamped = Saturate(std::clamp<int64_t>(value, 0, maximum));
    if (clamped == position)
        return;
    position = clamped;
    UpdateScrollBars();
    Invalidate();
    if (OnScroll)
        OnScroll(this);
}

// ---------------------------------------------------------------- selection

bool TKavoCodeView::HasSelection() const
{
    // A Y of -1 marks no selection; an anchor equal to the caret is an empty selection, as right
    // after a click.
    return FSelAnchor.Y >= 0 && FSelCaret.Y >= 0 && FSelAnchor != FSelCaret;
}

std::pair<TPoint, TPoint> TKavoCodeView::OrderedSelection() const
{
    TPoint a = FSelAnchor;
    TPoint b = FSelCaret;
    // Sorted first, so that a selection dragged upwards still runs from its earlier point to its
    // later one.
    if (Before(b, a))
        std::swap(a, b);
    // Moving a column into its line keeps the order: the mapping never
    // decreases along a line.
    a.X = ValidColumn(DisplayLine(a.Y), a.X);
    b.X = ValidColumn(DisplayLine(b.Y), b.X);
    return {a, b};
}

String TKavoCodeView::SelectedText() const
{
    if (!HasSelection())
        return {};
    const auto [a, b] = OrderedSelection();
    if (a.Y == b.Y)
        return DisplayLine(a.Y).substr(size_t(a.X), size_t(b.X - a.X));
    String result = DisplayLine(a.Y).substr(size_t(a.X));
    for (int64_t line = int64_t(a.Y) + 1; line < b.Y; ++line) {
        result += u"\r\n";
        result += DisplayLine(line);
    }
    result += u"\r\n";
    result += DisplayLine(b.Y).substr(0, size_t(b.X));
    return result;
}

void TKavoCodeView::SelectAll()
{
    const int32_t count = LineCount();
    if (count == 0)
        return;
    FSelAnchor = Point(0, 0);
    // The caret goes after the last character of the last display line, so the selection covers
    // every line.
    FSelCaret = Point(Saturate(int64_t(DisplayLine(count - 1).size())), count - 1);
    Invalidate();
}

void TKavoCodeView::ClearSelection()
{
    // Already cleared, so the repaint is skipped.
    if (FSelAnchor.Y < 0 && FSelCaret.Y < 0)
        return;
    FSelAnchor = Point(-1, -1);
    FSelCaret = Point(-1, -1);
    Invalidate();
}

void TKavoCodeView::CopyToClipboard()
{
    if (HasSelection())
        Clipboard().SetAsText(SelectedText());
}

// ---------------------------------------------------------------- scrolling

void TKavoCodeView::ScrollToTop()
{
    SetTopLine(0);
    SetLeftOffset(0);
}

void TKavoCodeView::ScrollToBottom() { SetTopLine(MaxTopLine()); }

void TKavoCodeView::ScrollToLine(int32_t ALine)
{
    const int64_t visible = VisibleLineCount();
    if (ALine < FTopLine)
        SetTopLine(ALine);
    else if (ALine > int64_t(FTopLine) + visible - 1)
        SetTopLine(int64_t(ALine) - visible + 1);
}

// ------------------------------------------------------------------ content

void TKavoCodeView::LinesChanged()
{
    // Runs come from the display lines, so the display is rebuilt first; the selection is cleared
    // because its columns may not fit the new text.
    RebuildDisplay();
    RebuildRuns();
    ClearSelection();
    ContentChanged();
}

String TKavoCodeView::ExpandTabs(const String& line) const
{
    if (line.find(u'\t') == String::npos)
        return line;
    const size_t tab = size_t(FTabSize);
    String result;
    result.reserve(line.size() + tab);
    for (char16_t c : line) {
        // Tab stops are counted from the start of the expanded line: with tab size 4, "ab\tc"
        // becomes "ab" plus 2 spaces plus "c". SetTabSize keeps FTabSize at 1 or more, so the
        // modulo has a non-zero divisor.
        if (c == u'\t')
            result.append(tab - result.size() % tab, u' ');
        else
            result += c;
    }
    return result;
}

void TKavoCodeView::RebuildDisplay()
{
    std::vector<String> display;
    display.reserve(size_t(FLines->Count()));
    for (int i = 0; i < FLines->Count(); ++i)
        display.push_back(ExpandTabs(FLines->Get(i)));
    // The old content is cleared and the new lines are added between one BeginUpdate and EndUpdate
    // pair.
    FDisplay->BeginUpdate();
    FDisplay->Clear();
    FDisplay->AddStrings(display);
    FDisplay->EndUpdate();
}

void TKavoCodeView::AddRun(size_t line, TMdTokenKind kind, String text)
{
    // Empty pieces are dropped, and a line index past FRuns is ignored, so no run holds empty
    // text.
    if (text.empty() || line >= FRuns.size())
        return;
    FRuns[line].push_back(TMdToken::Create(kind, std::move(text)));
}

void TKavoCodeView::RebuildRuns()
{
    const size_t count = size_t(FDisplay->Count());
    // One empty run list per display line, so FRuns matches FDisplay in count; Paint relies on
    // this when it indexes FRuns by line.
    FRuns.assign(count, {});
    if (count == 0)
        return;
    // Without a language, each line becomes one plain run and the tokenizer is not called.
    if (FLanguage == cvlNone) {
        for (size_t i = 0; i < count; ++i)
            AddRun(i, TMdTokenKind::tkDefault, FDisplay->Get(int(i)));
        return;
    }

    // One text for one tokenize call: the lines joined by LF, with the start
    // of every line remembered. The tokens are cut at those starts, so a line
    // holding a line break of its own (added to Lines directly) still gets
    // exactly its own characters.
    String text;
    // lineEnd[i] is the offset in text just past line i, where the joining LF sits.
    std::vector<size_t> lineEnd(count);
    for (size_t i = 0; i < count; ++i) {
        text += FDisplay->Get(int(i));
        lineEnd[i] = text.size();
        text += u'\n';
    }
    const std::vector<TMdToken> tokens = TMdHighlighter::Tokenize(text, CodeLanguageName(FLanguage));

    size_t line = 0;
    auto place = [&](size_t from, size_t to, TMdTokenKind kind) {
        while (from < to) {
            while (line < count && from > lineEnd[line])
                ++line;
            if (line >= count)
                return;
            if (from == lineEnd[line]) {  // the line feed after the line
                ++from;
                continue;
            }
            const size_t stop = std::min(to, lineEnd[line]);
            AddRun(line, kind, text.substr(from, stop - from));
            from = stop;
        }
    };
    size_t pos = 0;
    for (const TMdToken& token : tokens) {
        // Offsets come from summing the token lengths; a total past the text is cut at its end,
        // and any later tokens then add nothing.
        const size_t end = std::min(pos + token.Text.size(), text.size());
        place(pos, end, token.Kind);
        pos = end;
    }
    // Should the tokens fall short of the text, the rest still shows, plain.
    place(pos, text.size(), TMdTokenKind::tkDefault);
}

// Metrics are invalidated first, because the clamps and the scroll bars read the line count and
// text width that are measured afresh.
void TKavoCodeView::ContentChanged()
{
    InvalidateMetrics();
    ClampScrollPositions();
    UpdateScrollBars();
    Invalidate();
}

void TKavoCodeView::ClampScrollPositions()
{
    // Pulls the positions back after the content or the client area shrank; nothing here raises
    // them.
    FTopLine = std::min(FTopLine, MaxTopLine());
    FLeftOffset = std::min(FLeftOffset, MaxLeftOffset());
}

String TKavoCodeView::DisplayLine(int64_t index) const
{
    // Out-of-range lines read as empty. Paint calls OrderedSelection even without a selection, and
    // then the Y is -1.
    if (index < 0 || index >= FDisplay->Count())
        return {};
    return FDisplay->Get(int(index));
}

// ------------------------------------------------------------------ metrics

void TKavoCodeView::UpdateMetrics()
{
    // Cached until InvalidateMetrics; without a window handle nothing is measured and the previous
    // values stay.
    if (FMetricsValid || !HandleAllocated())
        return;
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    FLineHeight = canvas->TextHeight(u"Wg");
    // A zero measured height falls back to the font height plus 2; the abs covers a negative font
    // Height.
    if (FLineHeight < 1)
        FLineHeight = Saturate(std::abs(int64_t(Font()->Height())) + 2);
    FCharWidth = canvas->TextWidth(u"0");
    if (FCharWidth < 1)
        FCharWidth = 8;

    const int32_t count = LineCount();
    if (FShowLineNumbers && count > 0) {
        // The gutter fits the widest number with this many digits, at least three: 1234 lines
        // measure "9999", plus one character width on each side.
        const String nines(size_t(std::max(3, DecimalDigits(count))), u'9');
        FGutterWidth = Saturate(int64_t(canvas->TextWidth(nines)) + 2 * int64_t(FCharWidth));
    } else {
        FGutterWidth = 0;
    }

    int64_t widest = 0;
    // Equal widths for W and i are taken to mean a fixed-pitch font, where the longest line times
    // the character width gives the text width without measuring each line; otherwise every line
    // is measured.
    if (canvas->TextWidth(u"W") == canvas->TextWidth(u"i")) {
        size_t longest = 0;
        for (int i = 0; i < count; ++i)
            longest = std::max(longest, FDisplay->Get(i).size());
        // Saturated before multiplying, so the product fits in 64 bits.
        widest = int64_t(std::min<size_t>(longest, size_t(std::numeric_limits<int32_t>::max()))) * FCharWidth;
    } else {
        for (int i = 0; i < count; ++i)
            widest = std::max<int64_t>(widest, canvas->TextWidth(FDisplay->Get(i)));
    }
    FTextWidth = Saturate(widest);
    FMetricsValid = true;
}

int32_t TKavoCodeView::VisibleLineCount()
{
    UpdateMetrics();
    if (FLineHeight < 1)
        return 1;
    // Never below 1, so paging and ScrollToLine always move. Example: a client height of 205 with
    // a line height of 16 gives 12.
    return std::max(1, ClientHeight() / FLineHeight);
}

int32_t TKavoCodeView::TextAreaWidth()
{
    UpdateMetrics();
    // Client width minus the text start, never below 0.
    return Saturate(std::max<int64_t>(0, int64_t(ClientWidth()) - TextLeft()));
}

// Lets the last line reach the bottom of the view: 100 lines with 20 visible give 80.
int32_t TKavoCodeView::MaxTopLine() { return std::max(0, LineCount() - VisibleLineCount()); }

int32_t TKavoCodeView::MaxLeftOffset()
{
    UpdateMetrics();
    // Pixels of text that do not fit: text 1200 pixels wide in a 900-pixel area can scroll by 300.
    return Saturate(std::max<int64_t>(0, int64_t(FTextWidth) - TextAreaWidth()));
}

// -------------------------------------------------------------- scroll bars

void TKavoCodeView::UpdateScrollBars()
{
    if (!HandleAllocated())
        return;
    UpdateMetrics();
    TScrollInfo info;
    // The vertical bar counts lines, with a page of the visible lines; the horizontal bar counts
    // pixels, with a page of the text area width.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(0, LineCount() - 1);
    info.nPage = uint32_t(VisibleLineCount());
    info.nPos = FTopLine;
    SetScrollInfo(SB_VERT, info, true);
    info.nMax = std::max(0, FTextWidth);
    info.nPage = uint32_t(TextAreaWidth());
    info.nPos = FLeftOffset;
    SetScrollInfo(SB_HORZ, info, true);
}

void TKavoCodeView::Scroll(bool vertical, int code)
{
    UpdateMetrics();
    const int64_t position = vertical ? FTopLine : FLeftOffset;
    // Horizontal steps are one character width in pixels; the target goes through SetTopLine or
    // SetLeftOffset, which clamp it.
    const int64_t step = vertical ? 1 : FCharWidth;
    const int64_t page = vertical ? VisibleLineCount() : TextAreaWidth();
    int64_t target = 0;
    switch (code) {
    case SB_LINEUP: target = position - step; break;
    case SB_LINEDOWN: target = position + step; break;
    case SB_PAGEUP: target = position - page; break;
    case SB_PAGEDOWN: target = position + page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        TScrollInfo info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(vertical ? SB_VERT : SB_HORZ, info);
        // Both the drag and the release read the current track position, so the view follows the
        // thumb while it moves.
        target = info.nTrackPos;
        break;
    }
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = vertical ? MaxTopLine() : MaxLeftOffset(); break;
    // Any other code leaves the position unchanged.
    default: return;
    }
    if (vertical)
        SetTopLine(target);
    else
        SetLeftOffset(target);
}

void TKavoCodeView::WMVScroll(TWMScroll& Message)
{
    Scroll(true, Message.ScrollCode);
    Message.Result = 0;
}

void TKavoCodeView::WMHScroll(TWMScroll& Message)
{
    Scroll(false, Message.ScrollCode);
    Message.Result = 0;
}

void TKavoCodeView::CMMouseWheel(TCMMouseWheel& Message)
{
    TCustomControl::CMMouseWheel(Message);
    // The inherited handler runs first; a non-zero result means the event was handled there, and
    // the view leaves it.
    if (Message.Result != 0)
        return;
    int64_t lines = Mouse().WheelScrollLines();
    if (lines < 1)
        lines = 3;
    // Only the sign of the delta counts, so one message moves one step of the system's lines per
    // notch, or of 3 when that setting is below 1.
    const int64_t sign = (Message.WheelDelta > 0) - (Message.WheelDelta < 0);
    SetTopLine(int64_t(FTopLine) - sign * lines);
    Message.Result = 1;
}

// ------------------------------------------------------------ window, input

void TKavoCodeView::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_VSCROLL | WS_HSCROLL;
    // A single border adds WS_BORDER here, which is why SetBorderStyle recreates the window.
    if (FBorderStyle == bsSingle)
        Params.Style |= WS_BORDER;
}

void TKavoCodeView::CreateWnd()
{
    TCustomControl::CreateWnd();
    // Metrics are not measured and scroll bars are not set before a handle exists, so both are
    // done here once one does.
    InvalidateMetrics();
    UpdateScrollBars();
}

void TKavoCodeView::Loaded()
{
    TCustomControl::Loaded();
    // Rebuilds display, runs and scrolling once the component has finished loading.
    RebuildDisplay();
    RebuildRuns();
    ContentChanged();
}

void TKavoCodeView::Resize()
{
    TCustomControl::Resize();
    // The content metrics stay valid; only the maxima, which depend on the client size, need
    // clamping again.
    ClampScrollPositions();
    UpdateScrollBars();
}

void TKavoCodeView::CMFontChanged(TMessage& Message)
{
    TCustomControl::CMFontChanged(Message);
    MetricsChanged();
}

void TKavoCodeView::MetricsChanged()
{
    InvalidateMetrics();
    UpdateScrollBars();
    Invalidate();
}

void TKavoCodeView::CMColorChanged(TMessage& Message)
{
    TCustomControl::CMColorChanged(Message);
    Invalidate();
}

// Asks for the arrow keys, so they reach KeyDown instead of moving focus.
void TKavoCodeView::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = DLGC_WANTARROWS; }

// Paint covers every pixel, so the background is never erased first.
void TKavoCodeView::WMEraseBkgnd(TWMEraseBkgnd& Message) { Message.Result = 1; }

void TKavoCodeView::KeyDown(uint16_t& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // Measured first, so that FCharWidth holds a measured value for the horizontal steps; Ctrl+A
    // and Ctrl+C set Key to 0 so that nothing further handles them.
    UpdateMetrics();
    const bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
    case VK_UP: SetTopLine(int64_t(FTopLine) - 1); break;
    case VK_DOWN: SetTopLine(int64_t(FTopLine) + 1); break;
    case VK_LEFT: SetLeftOffset(int64_t(FLeftOffset) - FCharWidth); break;
    case VK_RIGHT: SetLeftOffset(int64_t(FLeftOffset) + FCharWidth); break;
    case VK_PRIOR: SetTopLine(int64_t(FTopLine) - VisibleLineCount()); break;
    case VK_NEXT: SetTopLine(int64_t(FTopLine) + VisibleLineCount()); break;
    case VK_HOME:
        if (ctrl)
            ScrollToTop();
        else
            SetLeftOffset(0);
        break;
    case VK_END:
        if (ctrl)
            ScrollToBottom();
        else
            SetLeftOffset(MaxLeftOffset());
        break;
    case u'A':
        if (ctrl) {
            SelectAll();
            Key = 0;
        }
        break;
    case u'C':
        if (ctrl) {
            CopyToClipboard();
            Key = 0;
        }
        break;
    default: break;
    }
}

// Walks the characters from the left, adding up their widths; an x before a character's middle
// gives the column before that character. Example: with 8-pixel characters starting at pixel 40, x
// 45 gives column 1 and x 43 gives column 0; an x past the end gives the line length.
int32_t TKavoCodeView::ColumnAtX(int32_t line, int32_t x)
{
    const String text = DisplayLine(line);
    if (text.empty())
        return 0;
    UpdateMetrics();
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    int64_t start = TextLeft() - FLeftOffset;
    for (size_t i = 0; i < text.size();) {
        // A surrogate pair is measured as one character, so the result never falls inside a pair.
        const size_t n = CharLength(text, i);
        const int64_t width = canvas->TextWidth(text.substr(i, n));
        if (x < start + width / 2)
            return Saturate(int64_t(i));
        start += width;
        i += n;
    }
    return Saturate(int64_t(text.size()));
}

TPoint TKavoCodeView::PosFromPoint(int32_t x, int32_t y)
{
    UpdateMetrics();
    int64_t line = FTopLine;
    // FloorDiv places a y above the client area in the line above the top; the result is then
    // clamped to the existing lines.
    if (FLineHeight > 0)
        line += FloorDiv(y, FLineHeight);
    line = std::clamp<int64_t>(line, 0, std::max(0, LineCount() - 1));
    return Point(ColumnAtX(int32_t(line), x), int32_t(line));
}

void TKavoCodeView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    if (CanFocus() && !Focused())
        SetFocus();
    // A click sets both ends, giving an empty selection until the mouse moves.
    FSelAnchor = PosFromPoint(X, Y);
    FSelCaret = FSelAnchor;
    FSelecting = true;
    Invalidate();
}

void TKavoCodeView::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FSelecting)
        return;
    // Dragging above or below the client area scrolls one line per mouse move, so a selection can
    // grow past the view.
    if (Y < 0)
        SetTopLine(int64_t(FTopLine) - 1);
    else if (Y > ClientHeight())
        SetTopLine(int64_t(FTopLine) + 1);
    FSelCaret = PosFromPoint(X, Y);
    Invalidate();
}

void TKavoCodeView::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft)
        FSelecting = false;
}

// ----------------------------------------------------------------- painting

void TKavoCodeView::Paint()
{
    UpdateMetrics();
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    const TRect client = ClientRect();
    // Filling the whole client area is what lets WMEraseBkgnd skip erasing.
    canvas->FillRect(client);

    const bool gutter = FShowLineNumbers && FGutterWidth > 0;
    if (gutter) {
        canvas->Brush()->SetColor(FColors->Gutter());
        canvas->FillRect(Rect(0, 0, FGutterWidth, client.Bottom));
    }

    const bool selected = HasSelection();
    const auto [selFrom, selTo] = OrderedSelection();
    // Runs to FTopLine plus the visible count, one line past the last full line, so a partly shown
    // bottom line is drawn too, and never past the last line.
    const int64_t lastLine = std::min<int64_t>(int64_t(LineCount()) - 1, int64_t(FTopLine) + VisibleLineCount());

    if (gutter) {
        canvas->Brush()->SetColor(FColors->Gutter());
        canvas->Font()->SetColor(FColors->LineNumber());
        for (int64_t i = FTopLine; i <= lastLine; ++i) {
            const String number = IntToStr(i + 1);
            // Numbers are right-aligned one character width before the gutter edge.
            const int64_t x = int64_t(FGutterWidth) - FCharWidth - canvas->TextWidth(number);
            canvas->TextOut(Saturate(x), Saturate((i - FTopLine) * FLineHeight), number);
        }
    }

    // The clip keeps text scrolled left from painting over the gutter; TClipRestore removes it on
    // every exit, an exception included.
    const TRegion clip = TRegion::Rect(FGutterWidth, 0, client.Right, client.Bottom);
    canvas->SelectClipRgn(&clip);
    struct TClipRestore {
        TCanvas* Canvas;
        ~TClipRestore() { Canvas->SelectClipRgn(nullptr); }
    } restore{canvas};

    const int64_t right = client.Right;
    for (int64_t i = FTopLine; i <= lastLine; ++i) {
        const int32_t y = Saturate((i - FTopLine) * FLineHeight);
        int64_t selStart = 0;
        int64_t selEnd = 0;
        if (selected && i >= selFrom.Y && i <= selTo.Y) {
            selStart = i == selFrom.Y ? selFrom.X : 0;
            selEnd = i == selTo.Y ? selTo.X : int64_t(DisplayLine(i).size());
        }
        int64_t x = TextLeft() - FLeftOffset;
        int64_t column = 0;
        for (const TMdToken& run : FRuns[size_t(i)]) {
            if (x >= right)
                break;  // everything further lies right of the view
            const int64_t n = int64_t(run.Text.size());
            // sA..sB is the selected part of this run in run-local columns, clamped into the run.
            // Example: selection columns 3..10 on a 4-unit run starting at column 5 give 0..4, the
            // whole run.
            const int64_t sA = std::clamp<int64_t>(selStart - column, 0, n);
            const int64_t sB = std::max(sA, std::clamp<int64_t>(selEnd - column, 0, n));
            // A piece is drawn only if some of it lies between the gutter and the right edge, but
            // x advances by its width either way, so later pieces keep their positions.
            auto piece = [&](int64_t from, int64_t to, bool isSelected) {
                if (from >= to)
                    return;
                const String text = run.Text.substr(size_t(from), size_t(to - from));
                const int64_t width = canvas->TextWidth(text);
                if (x + width > FGutterWidth && x < right) {
                    canvas->Brush()->SetColor(isSelected ? FColors->Selection() : Color());
                    canvas->Font()->SetColor(isSelected ? FColors->SelectionText() : FColors->ColorOf(run.Kind));
                    canvas->TextOut(int32_t(x), y, text);
                }
                x += width;
            };
            piece(0, sA, false);
            piece(sA, sB, true);
            piece(sB, n, false);
            column += n;
        }
    }
}

} // namespace kavo::complib
