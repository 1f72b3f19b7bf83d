#pragma once
// A read-only, syntax-highlighted source viewer: a list of lines in one font,
// coloured by the code syntax highlighter, with an optional line-number
// gutter, both scroll bars, keyboard and wheel scrolling, mouse selection
// (with auto-scroll while dragging), Ctrl+A and Ctrl+C. It cannot be edited.
//
// The lines the user sets (Lines) are shown with their tabs expanded (the
// display lines); selection points, LineCount and the selected text all
// speak of display lines. A selection point is (column, line), 0-based: the
// column lies before the (column + 1)-th code unit of the display line. A
// column never lies inside a surrogate pair, so a selection or a copy never
// splits one.
//
// Widths are summed in 64 bits and saturated where they are stored, so a very
// wide text or a huge text indent cannot overflow the pixel arithmetic.

#include "components/SyntaxHighlight.h"
#include "host/vcl/Controls.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kavo::complib {

namespace vcl = kavo::host::vcl;

enum TKavoCodeLanguage { cvlNone, cvlDelphi, cvlC, cvlJavaScript, cvlPython, cvlSQL, cvlJSON };

// The name handed to the highlighter: empty for cvlNone, "delphi", "c",
// "javascript", "python", "sql", "json".
std::u16string CodeLanguageName(TKavoCodeLanguage language);

// The eleven colours of a code view, indexed 0 to 10 (see the accessors).
// Colours are $00BBGGRR values or system-colour references, resolved when
// drawn.
class TKavoCodeColors : public vcl::TPersistent {
public:
    static constexpr int ColorCount = 11;

    TKavoCodeColors();
    vcl::String ClassName() const override { return u"TKavoCodeColors"; }

    // Tokens of kind tkDefault and of any kind not listed below.
    vcl::TColor PlainText() const { return GetColor(0); }
    void SetPlainText(vcl::TColor v) { SetColor(0, v); }
    vcl::TColor Keyword() const { return GetColor(1); }
    void SetKeyword(vcl::TColor v) { SetColor(1, v); }
    vcl::TColor StringLiteral() const { return GetColor(2); }
    void SetStringLiteral(vcl::TColor v) { SetColor(2, v); }
    vcl::TColor Comment() const { return GetColor(3); }
    void SetComment(vcl::TColor v) { SetColor(3, v); }
    vcl::TColor Number() const { return GetColor(4); }
    void SetNumber(vcl::TColor v) { SetColor(4, v); }
    vcl::TColor Directive() const { return GetColor(5); }
    void SetDirective(vcl::TColor v) { SetColor(5, v); }
    vcl::TColor Symbol() const { return GetColor(6); }
    void SetSymbol(vcl::TColor v) { SetColor(6, v); }
    // Text of the line numbers, background of the gutter.
    vcl::TColor LineNumber() const { return GetColor(7); }
    void SetLineNumber(vcl::TColor v) { SetColor(7, v); }
    vcl::TColor Gutter() const { return GetColor(8); }
    void SetGutter(vcl::TColor v) { SetColor(8, v); }
    // Background and text of selected characters.
    vcl::TColor Selection() const { return GetColor(9); }
    void SetSelection(vcl::TColor v) { SetColor(9, v); }
    vcl::TColor SelectionText() const { return GetColor(10); }
    void SetSelectionText(vcl::TColor v) { SetColor(10, v); }

    // The colour for a token kind; tkDefault and unknown kinds give PlainText.
    vcl::TColor ColorOf(TMdTokenKind kind) const;

    // From another colour set: all eleven values, then OnChange once (also
    // when nothing changed). Any other source raises EConvertError.
    void Assign(vcl::TPersistent* Source) override;

    // Fired (sender: this object) when a setter changes a value and after Assign.
    vcl::TNotifyEvent OnChange;

private:
    vcl::TColor GetColor(int index) const { return FValues[size_t(index)]; }
    void SetColor(int index, vcl::TColor value);
    void Changed();

    std::array<vcl::TColor, ColorCount> FValues;
};

class TKavoCodeView : public vcl::TCustomControl {
public:
    explicit TKavoCodeView(vcl::TComponent* AOwner);
    ~TKavoCodeView() override;
    vcl::String ClassName() const override { return u"TKavoCodeView"; }

    // Text (inherited Text()/SetText()) is the lines joined, each ended by
    // CR LF; setting it replaces the lines. The lines themselves may also be
    // edited directly: every change re-expands, re-highlights, clears the
    // selection and repaints.
    vcl::TStringList* Lines() const { return FLines.get(); }
    // Takes a copy of the strings (nothing happens when they are the same).
    void SetLines(vcl::TStrings* value);
    // Nothing happens when the text is the one Text() gives.
    void SetText(const vcl::String& value) override;

    TKavoCodeLanguage Language() const { return FLanguage; }
    void SetLanguage(TKavoCodeLanguage value);
    TKavoCodeColors* Colors() const { return FColors.get(); }
    void SetColors(TKavoCodeColors* value) { FColors->Assign(value); }
    vcl::TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(vcl::TBorderStyle value);
    bool ShowLineNumbers() const { return FShowLineNumbers; }
    void SetShowLineNumbers(bool value);
    // Tab stop distance in characters, 0 to 64; 0 leaves tabs as tab
    // characters. A negative value stores 0, a value above 64 stores 64.
    // Keeps the selection.
    int32_t TabSize() const { return FTabSize; }
    void SetTabSize(int32_t value);
    // Pixels between the gutter and the first character; a negative value stores 0.
    int32_t TextIndent() const { return FTextIndent; }
    void SetTextIndent(int32_t value);

    // Number of display lines (one per entry of Lines).
    int32_t LineCount() const { return FDisplay->Count(); }
    // First visible display line and horizontal scroll position in pixels.
    // The setters clamp to the scrollable range; a change updates the scroll
    // bars, repaints and fires OnScroll.
    int32_t TopLine() const { return FTopLine; }
    void SetTopLine(int64_t value);
    int32_t LeftOffset() const { return FLeftOffset; }
    void SetLeftOffset(int64_t value);

    bool HasSelection() const;
    // The selected display text, lines joined by CR LF; empty without a selection.
    vcl::String SelectedText() const;
    void SelectAll();
    void ClearSelection();
    // Puts the selected text on the clipboard; without a selection the
    // clipboard is left alone.
    void CopyToClipboard();
    void Clear() { FLines->Clear(); }
    // Reads the file as UTF-8 into Lines; a file that cannot be read raises
    // the file error and leaves the content as it was.
    void LoadFromFile(const vcl::String& AFileName) { FLines->LoadFromFile(AFileName); }
    void ScrollToTop();
    void ScrollToBottom();
    // Scrolls as little as needed to make the display line fully visible.
    void ScrollToLine(int32_t ALine);

    // Fired by every change of TopLine or LeftOffset made through their
    // setters (scroll bars, wheel, keys, scroll operations), never by the
    // clamping after a content change or a resize.
    vcl::TNotifyEvent OnScroll;

protected:
    vcl::String GetText() const override { return FLines->Text(); }

    void Loaded() override;
    void CreateParams(vcl::TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;
    void Resize() override;
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(vcl::TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int32_t X, int32_t Y) override;

    void WMVScroll(vcl::TWMScroll& Message) override;
    void WMHScroll(vcl::TWMScroll& Message) override;
    void WMGetDlgCode(vcl::TWMGetDlgCode& Message) override;
    void WMEraseBkgnd(vcl::TWMEraseBkgnd& Message) override;
    void CMMouseWheel(vcl::TCMMouseWheel& Message) override;
    void CMFontChanged(vcl::TMessage& Message) override;
    void CMColorChanged(vcl::TMessage& Message) override;

private:
    void LinesChanged();
    void ColorsChanged() { Invalidate(); }
    vcl::String ExpandTabs(const vcl::String& line) const;
    void RebuildDisplay();
    void AddRun(size_t line, TMdTokenKind kind, vcl::String text);
    void RebuildRuns();
    void InvalidateMetrics() { FMetricsValid = false; }
    // Metrics invalidated, scroll bars updated, repainted.
    void MetricsChanged();
    void UpdateMetrics();
    int32_t VisibleLineCount();
    int64_t TextLeft() const { return int64_t(FGutterWidth) + FTextIndent; }
    int32_t TextAreaWidth();
    int32_t MaxTopLine();
    int32_t MaxLeftOffset();
    vcl::String DisplayLine(int64_t index) const;
    void ContentChanged();
    void ClampScrollPositions();
    void UpdateScrollBars();
    int32_t ColumnAtX(int32_t line, int32_t x);
    vcl::TPoint PosFromPoint(int32_t x, int32_t y);
    // The selection points in document order, each moved to a valid column
    // of its line (within the line, never inside a surrogate pair).
    std::pair<vcl::TPoint, vcl::TPoint> OrderedSelection() const;
    void Scroll(bool vertical, int code);
    // Stores the value clamped to 0..maximum in position; a change updates
    // the scroll bars, repaints and fires OnScroll.
    void ScrollTo(int32_t& position, int64_t value, int32_t maximum);

    std::unique_ptr<vcl::TStringList> FLines;
    std::unique_ptr<vcl::TStringList> FDisplay;
    std::vector<std::vector<TMdToken>> FRuns;
    TKavoCodeLanguage FLanguage = cvlDelphi;
    std::unique_ptr<TKavoCodeColors> FColors;
    vcl::TBorderStyle FBorderStyle = vcl::bsSingle;
    bool FShowLineNumbers = false;
    int32_t FTabSize = 4;
    int32_t FTextIndent = 4;
    int32_t FTopLine = 0;
    int32_t FLeftOffset = 0;
    int32_t FLineHeight = 0;
    int32_t FCharWidth = 0;
    int32_t FGutterWidth = 0;
    int32_t FTextWidth = 0;
    bool FMetricsValid = false;
    vcl::TPoint FSelAnchor{-1, -1};
    vcl::TPoint FSelCaret{-1, -1};
    bool FSelecting = false;
};

} // namespace kavo::complib
