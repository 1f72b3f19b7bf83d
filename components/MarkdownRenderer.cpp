/*
 * Draws a parsed Markdown tree on a canvas and keeps what is needed to select text and follow
 * links afterwards. TMdRenderStyle holds the fonts, colours and spacings, with one TMdHeadingFont
 * per heading level, and passes every change on through OnChange. TMdRenderer::Layout runs first:
 * it stores the DPI that every Scale call uses and returns a TMdRenderedLayout with block
 * rectangles, total height and code width. Paint then walks the same tree with the same vertical
 * arithmetic, drawing only blocks inside the clip while refilling the layout's character map,
 * plain text and link rectangles. Paragraph, heading and cell text all flow through one inline
 * walk, TWalk, which both measures and paints.
 */
#include "components/MarkdownRenderer.h"

#include "components/SyntaxHighlight.h"
#include "platform/Text.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace kavo::complib {

using namespace kavo::host::vcl;

namespace {

// Grey used for inline HTML, for the text shown in place of a missing picture and for footnote
// definitions.
constexpr TColor CGreyText = 0x808080;

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647, so blocks far down a very
// tall document stay below the view instead of jumping to negative positions.
int32_t Clamp32(int64_t aValue)
{
    return int32_t(std::clamp<int64_t>(aValue, std::numeric_limits<int32_t>::min(),
        std::numeric_limits<int32_t>::max()));
}

// Each edge is clamped on its own before it reaches the canvas, whose rectangles hold 32-bit
// values.
TRect Rect64(int64_t aLeft, int64_t aTop, int64_t aRight, int64_t aBottom)
{
    return {Clamp32(aLeft), Clamp32(aTop), Clamp32(aRight), Clamp32(aBottom)};
}

// a * b / c rounded to the nearest integer, halves away from zero, without
// the 32-bit limits of MulDiv (operands stay far below 2^31 each).
int64_t MulDiv64(int64_t a, int64_t b, int64_t c)
{
    // A zero divisor gives 0.
    if (c == 0)
        return 0;
    const int64_t p = a * b;
    // The sign is worked out once and the rounding is done on magnitudes, so halves round away
    // from zero on both sides.
    const bool negative = (p < 0) != (c < 0);
    const int64_t ap = p < 0 ? -p : p;
    const int64_t ac = c < 0 ? -c : c;
    // Adding half the divisor before truncating rounds to the nearest value: 7 * 1 / 2 gives (7 +
    // 1) / 2 = 4, and -7 * 1 / 2 gives -4.
    const int64_t q = (ap + ac / 2) / ac;
    return negative ? -q : q;
}

// Lead (high) and trail (low) code unit ranges of a UTF-16 surrogate pair; the walk uses them to
// keep a pair together in one cell or piece.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Length of the character at aIndex: 2 for a surrogate pair, else 1.
size_t CharLen(std::u16string_view aText, size_t aIndex)
{
    // A lead unit at the very end, or one followed by anything but a trail unit, counts as a
    // single character, so a broken pair still advances the scan.
    return aIndex + 1 < aText.size() && IsHighSurrogate(aText[aIndex]) && IsLowSurrogate(aText[aIndex + 1]) ? 2 : 1;
}

// The four values of a canvas font that the inline walk changes.
struct TFontState {
    std::u16string Name;
    int32_t Height;
    TColor Color;
    TFontStyles Style;

    // Copies the four values out of the font, so the state stays valid after the font changes.
    explicit TFontState(const TFont& aFont)
        : Name(aFont.Name()), Height(aFont.Height()), Color(aFont.Color()), Style(aFont.Style())
    {
    }
    // Writes all four back, undoing any name, height, colour or style change made since the
    // capture.
    void Restore(TFont& aFont) const
    {
        aFont.SetName(Name);
        aFont.SetHeight(Height);
        aFont.SetColor(Color);
        aFont.SetStyle(Style);
    }
};

// Text is always drawn without a background, whatever the brush was left at.
void DrawTextAt(TCanvas& aCanvas, int64_t aX, int64_t aY, std::u16string_view aText)
{
    // Empty text draws nothing and leaves the brush as it was.
    if (aText.empty())
        return;
    // A clear brush makes TextOut transparent, so code span, code block and header backgrounds
    // painted earlier stay visible behind the letters.
    aCanvas.Brush()->SetStyle(bsClear);
    aCanvas.TextOut(Clamp32(aX), Clamp32(aY), std::u16string(aText));
}

void DrawLine(TCanvas& aCanvas, int64_t aX1, int64_t aY1, int64_t aX2, int64_t aY2)
{
    aCanvas.MoveTo(Clamp32(aX1), Clamp32(aY1));
    aCanvas.LineTo(Clamp32(aX2), Clamp32(aY2));
}

// Measures in the canvas's current font, so every width in the walk depends on the font being set
// before the call.
int64_t Width(TCanvas& aCanvas, std::u16string_view aText) { return aCanvas.TextWidth(std::u16string(aText)); }

// Splits a code or HTML block at CR LF only.
std::vector<std::u16string_view> CodeLines(std::u16string_view aText)
{
    std::vector<std::u16string_view> lines;
    // Empty text gives no lines, so an empty code block is only as tall as its padding.
    if (aText.empty())
        return lines;
    size_t start = 0;
    while (true) {
        // Only the two-unit CR LF separates lines; a lone CR or LF stays inside its line.
        // "a\r\nb\r\n" gives "a", "b" and an empty third line, so a trailing break adds one blank
        // line to the block.
        const size_t at = aText.find(u"\r\n", start);
        if (at == std::u16string_view::npos) {
            lines.push_back(aText.substr(start));
            return lines;
        }
        lines.push_back(aText.substr(start, at - start));
        start = at + 2;
    }
}

// Block kinds after which PaintChildren appends CR LF to the plain text. Lists, items, quotes and
// tables add none of their own, because the blocks inside them, or for a table each row, already
// end in one.
bool AddsLineBreak(TMdNodeType aKind)
{
    return aKind == ntHeading || aKind == ntParagraph || aKind == ntCodeBlock || aKind == ntHorizontalRule
        || aKind == ntHTMLBlock || aKind == ntFootnoteDefinition;
}

// Colour and style of a highlighted code token on a light or dark background.
void ApplyTokenFont(TFont& aFont, TMdTokenKind aKind, bool aDark, TColor aCodeText)
{
    // Plain tokens keep the style's code text colour with no style; only the cases below change
    // them.
    TColor color = aCodeText;
    TFontStyles style;
    switch (aKind) {
    // Keywords are the only bold tokens and comments the only italic ones; each colour is chosen
    // by whether the code background counts as dark.
    case TMdTokenKind::tkKeyword:
        color = aDark ? TColor(0xFF9966) : TColor(0x800000);
        style = {fsBold};
        break;
    case TMdTokenKind::tkString: color = aDark ? TColor(0x6699FF) : TColor(0x000080); break;
    case TMdTokenKind::tkComment:
        color = aDark ? TColor(0x66CC66) : TColor(0x008000);
        style = {fsItalic};
        break;
    case TMdTokenKind::tkNumber: color = aDark ? TColor(0x99DDFF) : TColor(0xCC6600); break;
    case TMdTokenKind::tkDirective: color = aDark ? TColor(0x99CCCC) : TColor(0x808000); break;
    case TMdTokenKind::tkSymbol:
    case TMdTokenKind::tkDefault: break;
    }
    aFont.SetColor(color);
    aFont.SetStyle(style);
}

} // namespace

// Perceived brightness, weighting red, green and blue by 299, 587 and 114 per thousand, after
// system colours are resolved to RGB. For 0x333333 every channel is 51, the sum is 51, below 128,
// so dark; 0xF0F0F0 gives 240, light.
bool IsDarkColor(TColor aColor)
{
    const TColor rgb = ColorToRGB(aColor);
    return (299 * GetRValue(rgb) + 587 * GetGValue(rgb) + 114 * GetBValue(rgb)) / 1000 < 128;
}

// ------------------------------------------------------------ TMdHeadingFont

TMdHeadingFont::TMdHeadingFont(
    int32_t aDefaultSize, TFontStyles aDefaultStyle, TColor aDefaultColor, const std::u16string& aDefaultName)
    : FFontName(aDefaultName), FFontSize(aDefaultSize), FFontStyle(aDefaultStyle), FFontColor(aDefaultColor)
{
}

// Copies from another heading font field by field and raises OnChange once; any other source goes
// to the base class's Assign.
void TMdHeadingFont::Assign(TPersistent* aSource)
{
    auto* source = dynamic_cast<TMdHeadingFont*>(aSource);
    if (!source) {
        TPersistent::Assign(aSource);
        return;
    }
    FFontName = source->FFontName;
    FFontSize = source->FFontSize;
    FFontStyle = source->FFontStyle;
    FFontColor = source->FFontColor;
    Changed();
}

// An empty font name means the caller's fallback, which is how headings created without a name
// follow the body font. The size is set as a point size.
void TMdHeadingFont::ApplyTo(TCanvas& aCanvas, const std::u16string& aFallbackName) const
{
    TFont& font = *aCanvas.Font();
    font.SetName(FFontName.empty() ? aFallbackName : FFontName);
    font.SetSize(FFontSize);
    font.SetStyle(FFontStyle);
    font.SetColor(FFontColor);
}

// Each setter raises OnChange only when the value really changes, so setting the same value again
// reports nothing.
void TMdHeadingFont::SetFontName(const std::u16string& aValue)
{
    if (aValue == FFontName)
        return;
    FFontName = aValue;
    Changed();
}

void TMdHeadingFont::SetFontSize(int32_t aValue)
{
    if (aValue == FFontSize)
        return;
    FFontSize = aValue;
    Changed();
}

void TMdHeadingFont::SetFontStyle(TFontStyles aValue)
{
    if (aValue == FFontStyle)
        return;
    FFontStyle = aValue;
    Changed();
}

void TMdHeadingFont::SetFontColor(TColor aValue)
{
    if (aValue == FFontColor)
        return;
    FFontColor = aValue;
    Changed();
}

void TMdHeadingFont::Changed()
{
    // With no handler attached a change goes unreported.
    if (OnChange)
        OnChange(this);
}

// ------------------------------------------------------------ TMdRenderStyle

namespace {

// One full colour set for a theme; Headings runs from level 1 to 6. The sets below are initialised
// by position, so they must follow the order of the fields.
struct TThemeColors {
    TColor BaseFont, CodeBg, CodeText, BlockquoteBorder, BlockquoteText, HR, TableBorder, TableHeaderBg, Checkbox,
        Link;
    TColor Headings[6];
};

// Light set: the system window text colour for body, checkbox and the first five headings, so they
// follow the system colours; the sixth heading is grey.
constexpr TThemeColors CLightColors{clWindowText, 0xF0F0F0, 0x000080, 0x808080, 0x808080, 0xC0C0C0, 0xC0C0C0,
    0xF5F5F5, clWindowText, 0xFF0000,
    {clWindowText, clWindowText, clWindowText, clWindowText, clWindowText, 0x808080}};
// Dark set: fixed light greys for text on dark grey backgrounds, with headings fading from white
// at level 1 to grey at level 6.
constexpr TThemeColors CDarkColors{0xE0E0E0, 0x333333, 0x99CCFF, 0x666666, 0xAAAAAA, 0x555555, 0x555555, 0x444444,
    0xCCCCCC, 0xFF9933, {0xFFFFFF, 0xF0F0F0, 0xE0E0E0, 0xD0D0D0, 0xC0C0C0, 0x999999}};

} // namespace

// Starts from the light colour set, a 10-point body font, and paragraph spacing 8, list indent 24
// and quote indent 20, all counted at 96 DPI.
TMdRenderStyle::TMdRenderStyle()
    : FBaseFont(std::make_unique<TFont>()), FMonoFontName(u"Cascadia Code"), FLinkColor(CLightColors.Link),
      FCodeBgColor(CLightColors.CodeBg), FCodeTextColor(CLightColors.CodeText),
      FBlockquoteBorderColor(CLightColors.BlockquoteBorder), FBlockquoteTextColor(CLightColors.BlockquoteText),
      FHRColor(CLightColors.HR), FTableBorderColor(CLightColors.TableBorder),
      FTableHeaderBgColor(CLightColors.TableHeaderBg), FCheckboxColor(CLightColors.Checkbox), FParagraphSpacing(8),
      FListIndent(24), FBlockquoteIndent(20)
{
    FBaseFont->SetName(u"Segoe UI");
    FBaseFont->SetSize(10);
    FBaseFont->SetColor(clWindowText);
    FBaseFont->SetStyle({});
    // Point sizes of heading levels 1 to 6. Level 6 is the only italic one; at 9 points it is
    // smaller than the body text, and its style sets it apart.
    static constexpr int32_t sizes[6] = {20, 16, 13, 11, 10, 9};
    for (int i = 0; i < 6; ++i) {
        const TFontStyles style = i == 5 ? TFontStyles{fsBold, fsItalic} : TFontStyles{fsBold};
        FH[i] = std::make_unique<TMdHeadingFont>(sizes[i], style, CLightColors.Headings[i], u"");
    }
    // Any change to the body font or a heading font is reported as a change of the whole style.
    // The handlers capture this, and the destructor releases the fonts before anything else.
    FBaseFont->OnChange = [this](TObject* sender) { FontChanged(sender); };
    for (auto& heading : FH)
        heading->OnChange = [this](TObject* sender) { FontChanged(sender); };
}

TMdRenderStyle::~TMdRenderStyle()
{
    for (auto& heading : FH)
        heading.reset();
    FBaseFont.reset();
}

// Copies every setting from another style. Each heading Assign raises its own change, forwarded
// through FontChanged, so a listener hears at least six changes before the final one below.
void TMdRenderStyle::Assign(TPersistent* aSource)
{
    auto* source = dynamic_cast<TMdRenderStyle*>(aSource);
    if (!source) {
        TPersistent::Assign(aSource);
        return;
    }
    FBaseFont->Assign(source->FBaseFont.get());
    FMonoFontName = source->FMonoFontName;
    for (int i = 0; i < 6; ++i)
        FH[i]->Assign(source->FH[i].get());
    FLinkColor = source->FLinkColor;
    FCodeBgColor = source->FCodeBgColor;
    FCodeTextColor = source->FCodeTextColor;
    FBlockquoteBorderColor = source->FBlockquoteBorderColor;
    FBlockquoteTextColor = source->FBlockquoteTextColor;
    FHRColor = source->FHRColor;
    FTableBorderColor = source->FTableBorderColor;
    FTableHeaderBgColor = source->FTableHeaderBgColor;
    FCheckboxColor = source->FCheckboxColor;
    FParagraphSpacing = source->FParagraphSpacing;
    FListIndent = source->FListIndent;
    FBlockquoteIndent = source->FBlockquoteIndent;
    Changed();
}

// Resets only colours to the chosen theme; fonts, sizes, spacings and the code font name stay.
// Heading colours go through SetFontColor, which reports a change only when the colour differs,
// while the final Changed is always raised.
void TMdRenderStyle::ApplyThemeDefaults(bool aIsDark)
{
    const TThemeColors& set = aIsDark ? CDarkColors : CLightColors;
    FBaseFont->SetColor(set.BaseFont);
    FCodeBgColor = set.CodeBg;
    FCodeTextColor = set.CodeText;
    FBlockquoteBorderColor = set.BlockquoteBorder;
    FBlockquoteTextColor = set.BlockquoteText;
    FHRColor = set.HR;
    FTableBorderColor = set.TableBorder;
    FTableHeaderBgColor = set.TableHeaderBg;
    FCheckboxColor = set.Checkbox;
    FLinkColor = set.Link;
    for (int i = 0; i < 6; ++i)
        FH[i]->SetFontColor(set.Headings[i]);
    Changed();
}

// Turns system colour constants into plain RGB.
TColor TMdRenderStyle::ResolveColor(TColor aColor) const { return ColorToRGB(aColor); }

TMdHeadingFont* TMdRenderStyle::GetHeading(int32_t aLevel) const
{
    // Levels 2 to 6 get their own font. Level 1 and any level out of range, such as 0 or 7, fall
    // back to the level-1 font, so no level indexes past the array.
    return aLevel >= 2 && aLevel <= 6 ? FH[aLevel - 1].get() : FH[0].get();
}

void TMdRenderStyle::SetMonoFontName(const std::u16string& aValue) { SetValue(FMonoFontName, aValue); }

void TMdRenderStyle::FontChanged(TObject*) { Changed(); }

void TMdRenderStyle::Changed()
{
    if (OnChange)
        OnChange(this);
}

// --------------------------------------------------------- TMdRenderedLayout

void TMdRenderedLayout::Clear()
{
    FTotalHeight = 0;
    FCodeWidth = 0;
    FLinkRects.clear();
    FBlockRects.clear();
    FCharMap.clear();
    FPlainText.clear();
    FImageEntries.clear();
}

// Takes document coordinates, because the character cells are stored without scroll.
int32_t TMdRenderedLayout::FindCharAtPos(int32_t aX, int32_t aY) const
{
    // No cells means no character, so the result is -1.
    if (FCharMap.empty())
        return -1;
    int32_t best = -1;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < FCharMap.size(); ++i) {
        const TRect& r = FCharMap[i].Rect;
        if (aY < r.Top || aY >= r.Bottom)
            continue;
        int64_t distance = 0;
        if (aX < r.Left)
            distance = int64_t(r.Left) - aX;
        else if (aX > r.Right)
            distance = int64_t(aX) - r.Right;
        if (distance == 0)
            return int32_t(i);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int32_t(i);
        }
    }
    if (best >= 0)
        return best;
    // No line spans aY, as above the first line, below the last, or in a gap between blocks. The
    // cell whose vertical centre is nearest then wins, the first of equals. bestDistance is still
    // at its maximum here because the first pass found nothing.
    for (size_t i = 0; i < FCharMap.size(); ++i) {
        const TRect& r = FCharMap[i].Rect;
        const int64_t centre = (int64_t(r.Top) + r.Bottom) / 2;
        const int64_t distance = centre > aY ? centre - aY : aY - centre;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int32_t(i);
        }
    }
    return best;
}

std::u16string TMdRenderedLayout::GetSelectedText(int32_t aSelStart, int32_t aSelEnd) const
{
    if (FPlainText.empty() || FCharMap.empty())
        return {};
    // The arguments are cell indices as FindCharAtPos returns them, in either order, clamped to
    // the map. The CR LF and tab separators between blocks and cells have no cells but lie inside
    // the range, so a selection over several blocks copies them too.
    int64_t a = std::min(aSelStart, aSelEnd);
    int64_t b = std::max(aSelStart, aSelEnd);
    a = std::max<int64_t>(a, 0);
    b = std::min<int64_t>(b, int64_t(FCharMap.size()) - 1);
    if (a > b)
        return {};
    // CharIndex is the 1-based plain text length just after a cell's unit was added. Cells with
    // CharIndex 4 and 6 therefore select the three units at plain text positions 3, 4 and 5.
    int64_t i = FCharMap[size_t(a)].CharIndex;
    int64_t j = FCharMap[size_t(b)].CharIndex;
    const int64_t length = int64_t(FPlainText.size());
    if (i < 1 || j > length || i > j)
        return {};
    // Both halves of a surrogate pair or neither.
    if (i >= 2 && IsLowSurrogate(FPlainText[size_t(i - 1)]) && IsHighSurrogate(FPlainText[size_t(i - 2)]))
        --i;
    // A selection that ends on a lead unit is stretched to its trail unit, just as the start is
    // stretched back above.
    if (j < length && IsHighSurrogate(FPlainText[size_t(j - 1)]) && IsLowSurrogate(FPlainText[size_t(j)]))
        ++j;
    return FPlainText.substr(size_t(i - 1), size_t(j - i + 1));
}

void TMdRenderedLayout::PaintSelection(TCanvas& aCanvas, int32_t aSelStart, int32_t aSelEnd, int32_t aScrollY) const
{
    // Inverting means painting the same selection twice removes it again. A negative start paints
    // nothing, while an end past the map is clamped.
    int64_t a = std::min(aSelStart, aSelEnd);
    int64_t b = std::max(aSelStart, aSelEnd);
    if (a < 0 || FCharMap.empty())
        return;
    b = std::min<int64_t>(b, int64_t(FCharMap.size()) - 1);
    if (a > b)
        return;
    auto invert = [&](const TRect& run) {
        aCanvas.InvertRect(Rect64(run.Left, int64_t(run.Top) - aScrollY, run.Right, int64_t(run.Bottom) - aScrollY));
    };
    // Consecutive cells with the same top merge into one rectangle, from the first cell's left to
    // the rightmost right edge. A change of top closes it and starts the next, so a selection over
    // three lines inverts three rectangles, each shifted by the scroll.
    TRect run = FCharMap[size_t(a)].Rect;
    for (int64_t k = a + 1; k <= b; ++k) {
        const TRect& r = FCharMap[size_t(k)].Rect;
        if (r.Top == run.Top) {
            run.Right = std::max(run.Right, r.Right);
            continue;
        }
        invert(run);
        run = r;
    }
    invert(run);
}

// ---------------------------------------------------------------- TMdRenderer

// One inline walk: the pen (X from the block's left edge X0, Y the document
// top of the current line), where it may go, and what it does besides moving.
struct TMdRenderer::TWalk {
    // A link waiting for its first piece, so that its first rectangle starts
    // where that piece lands (after a wrap, on the next line).
    struct TLanding {
        // Where the link's first piece was placed; until then, the pen position when the link
        // began.
        int64_t X = 0;
        int64_t Y = 0;
        // Set by the first Land inside the link.
        bool Landed = false;
        // The enclosing link that is still open, so that one piece lands every waiting link at
        // once.
        TLanding* Outer = nullptr;
    };

    // The canvas's current font is the walk's font; pieces measure and draw with whatever it
    // holds.
    TCanvas* Canvas = nullptr;
    TMdRenderedLayout* Layout = nullptr;  // records characters when set
    int64_t X = 0;
    int64_t Y = 0;
    int64_t X0 = 0;
    // Width of a line measured from X0. A piece at the start of a line is placed even when it is
    // wider than this.
    int64_t MaxWidth = 0;
    // Subtracted only for drawing and link rectangles; cells keep document coordinates.
    int64_t ScrollY = 0;
    // Draws when set; otherwise the walk only moves the pen and, when Layout is set, records
    // cells.
    bool Paint = false;
    // The innermost link waiting for its first piece, or null.
    TLanding* Landing = nullptr;
    // The widest piece that a line break never splits (a word, a code span,
    // a run of them glued together) met so far.
    int64_t WidestPiece = 0;
    // Blanks met since the last piece. They stand between that piece and the
    // next only when both share a line; at a break they belong to neither, so
    // no line starts with a blank and no word is pushed on by the blank after it.
    struct TBlank {
        int64_t Width;
        int32_t LineHeight;
        std::optional<TFontState> Font;  // for a blank that shows, as underline or strike-out
    };
    std::vector<TBlank> Blanks;
    // The lists of inlines being walked, the innermost last: where each goes
    // on and in which font, so that a piece can measure what is glued to it.
    struct TFrame {
        const TMdNode* Parent;
        size_t Next;      // the first child not walked yet
        TFontState Font;  // the font its children begin in
        // The width of the run from each child on, up to the first blank,
        // once measured: every piece of a long run asks for the rest of it.
        std::vector<std::optional<int64_t>> RunFrom = {};
    };
    std::vector<TFrame> Frames;
    // A look-ahead measures only, and only up to the first blank.
    bool ToBlank = false;
    // Set by a look-ahead at its first blank, hard break or picture; every WalkInlines loop of
    // that walk then stops as well.
    bool Stopped = false;

    // Starts a new line when a piece w wide, with the run glued to it after
    // it (aGlued), does not fit after what the line holds. Only blanks part
    // pieces; a run too wide for any line breaks between its pieces instead.
    void Wrap(int64_t aWidth, int32_t aLineHeight, int64_t aGlued = 0)
    {
        // Glue counts toward the widest piece too, because no blank can split a glued run.
        WidestPiece = std::max(WidestPiece, aWidth + aGlued);
        // A run too wide for any line may break between its pieces, so then only the piece itself
        // must fit.
        if (aWidth + aGlued > MaxWidth)
            aGlued = 0;
        int64_t blanks = 0;
        for (const TBlank& b : Blanks)
            blanks += b.Width;
        // At the start of a line nothing moves, so a piece wider than the line stays there instead
        // of wrapping forever. With MaxWidth 100, X 70, one 4-wide blank, a 20-wide word and 10
        // glued, 70 + 4 + 20 + 10 = 104 goes to a new line.
        if (X > 0 && X + blanks + aWidth + aGlued > MaxWidth)
            NewLine(aLineHeight);
    }
    void NewLine(int32_t aLineHeight)
    {
        // The blanks are recorded before X returns to 0, so their zero-width cells sit at the end
        // of the old line.
        DropBlanks();
        X = 0;
        Y += aLineHeight;
    }
    // A piece follows on this line: the blanks before it take their room, or
    // none at the start of a line.
    void SettleBlanks()
    {
        // At the start of a line blanks take no room.
        if (X <= 0) {
            DropBlanks();
            return;
        }
        TFont& font = *Canvas->Font();
        for (const TBlank& b : Blanks) {
            // A showing blank is drawn as a space in the font it was met in, and then the current
            // font is put back, so an underline or strike-out runs across the gap.
            if (Paint && b.Font) {
                const TFontState now(font);
                b.Font->Restore(font);
                DrawTextAt(*Canvas, X0 + X, ViewY(), u" ");
                now.Restore(font);
            }
            if (Layout)
                AddChar(u" ", X0 + X, b.Width, b.LineHeight);
            X += b.Width;
        }
        Blanks.clear();
    }
    // The blanks take no room but stay in the plain text, so copied words stay apart.
    void DropBlanks()
    {
        if (Layout)
            for (const TBlank& b : Blanks)
                AddChar(u" ", X0 + X, 0, b.LineHeight);
        Blanks.clear();
    }
    // A piece is placed at the pen, after the blanks before it on its line.
    void Land()
    {
        SettleBlanks();
        // Lands the innermost waiting link and every enclosing one still waiting. An outer link
        // that has already landed ends the chain, because its own outer links landed no later.
        for (TLanding* l = Landing; l && !l->Landed; l = l->Outer) {
            l->Landed = true;
            l->X = X;
            l->Y = Y;
        }
    }
    int64_t ViewY() const { return Y - ScrollY; }
    // Appends one character (one or two code units) to the plain text with its cell.
    void AddChar(std::u16string_view aChar, int64_t aLeft, int64_t aWidth, int32_t aLineHeight)
    {
        // Each UTF-16 unit gets its own entry with the whole character's rectangle, so both halves
        // of a pair share one cell. CharIndex is the plain text length after the push, a 1-based
        // position.
        for (char16_t c : aChar) {
            Layout->FPlainText.push_back(c);
            Layout->FCharMap.push_back(
                {Rect64(aLeft, Y, aLeft + aWidth, Y + aLineHeight), Clamp32(int64_t(Layout->FPlainText.size()))});
        }
    }
};

struct TMdRenderer::TPaintPass {
    TCanvas* Canvas = nullptr;
    TMdRenderedLayout* Layout = nullptr;
    int64_t ScrollY = 0;
    TRect Clip;

    bool IsBlockVisible(int64_t aTop, int64_t aBottom) const
    {
        // Converts the block's document span to view coordinates and tests for overlap with the
        // clip, edges included, so a block touching the clip edge is still drawn.
        return aBottom - ScrollY >= Clip.Top && aTop - ScrollY <= Clip.Bottom;
    }
};

// Every measure and paint reads the style, so it must stay alive as long as the renderer.
TMdRenderer::TMdRenderer(TMdRenderStyle* aStyle) : FStyle(aStyle) {}

// Converts a value counted at 96 DPI to the DPI of the last Layout: 8 at 144 DPI becomes 12.
int32_t TMdRenderer::Scale(int32_t aValue) const { return MulDiv(aValue, FDPI, 96); }

// Left and right alike: twice the scaled margin, not the scaled double, which
// rounds differently at many DPIs.
int32_t TMdRenderer::Margin() const { return Scale(8); }

// Copies the whole body font, undoing any name, size, colour or style a previous block left on the
// canvas.
void TMdRenderer::ApplyBaseFont(TCanvas& aCanvas) const { aCanvas.Font()->Assign(FStyle->BaseFont()); }

// The code font takes the body font's pixel height, not its point size: a
// point size turned back into pixels rounds again and, at many DPIs, makes
// code a pixel taller than the text around it.
void TMdRenderer::ApplyMonoFont(TCanvas& aCanvas) const
{
    // Starting from the body font carries its pixel height over; only the name, colour and style
    // change.
    ApplyBaseFont(aCanvas);
    TFont& font = *aCanvas.Font();
    font.SetName(FStyle->MonoFontName());
    font.SetColor(FStyle->CodeTextColor());
    font.SetStyle({});
}

void TMdRenderer::ApplyHeadingFont(TCanvas& aCanvas, int32_t aLevel) const
{
    FStyle->GetHeading(aLevel)->ApplyTo(aCanvas, FStyle->BaseFont()->Name());
}

void TMdRenderer::ApplyFootnoteFont(TCanvas& aCanvas) const
{
    ApplyBaseFont(aCanvas);
    // 85 percent of the body point size, rounded: 12 points become 10.
    aCanvas.Font()->SetSize(int32_t(Round(FStyle->BaseFont()->Size() * 0.85)));
}

std::u16string TMdRenderer::NodePlainText(const TMdNode& aNode)
{
    // Text, code, image and HTML nodes give their own Text. Every other node gives its children's
    // text joined, and a node with no children gives nothing.
    switch (aNode.NodeType) {
    case ntText:
    case ntInlineCode:
    case ntImage:
    case ntInlineHTML: return aNode.Text;
    default: break;
    }
    std::u16string text;
    for (const auto& child : aNode.Children())
        text += NodePlainText(*child);
    return text;
}

std::u16string TMdRenderer::FootnoteText(const TMdNode& aNode) const
{
    // Footnote definitions are drawn as plain text: "[id] " followed by the content without
    // formatting.
    return u"[" + aNode.FootnoteId + u"] " + NodePlainText(aNode);
}

// Measures a string with both an ascender and a descender, so the height covers a full line.
int32_t TMdRenderer::LineHeight(TCanvas& aCanvas) { return aCanvas.TextHeight(u"Xg"); }

int64_t TMdRenderer::MeasureWrappedText(TCanvas& aCanvas, const std::u16string& aText, int64_t aWidth) const
{
    // Empty text still takes one line.
    if (aText.empty())
        return LineHeight(aCanvas);
    TRect r{0, 0, Clamp32(aWidth), 0};
    // Only calculates, with the same word-break and no-prefix flags the paint uses, so the
    // measured height matches what TextRect draws later.
    aCanvas.TextRect(r, aText, {tfCalcRect, tfWordBreak, tfNoPrefix});
    return int64_t(r.Bottom) - r.Top;
}

int64_t TMdRenderer::CodeLineCount(const std::u16string& aText) { return int64_t(CodeLines(aText).size()); }

template <class TPieceFn>
int64_t TMdRenderer::WalkCodeLine(TCanvas& aCanvas, const TMdNode& aNode, std::u16string_view aLine,
    TPieceFn&& aPiece) const
{
    // HTML blocks and code blocks without a language are one piece in the current font. Otherwise
    // each token gets its colour and style, and the canvas font is left as the last token set it,
    // so callers restore the font afterwards. aPiece gets each piece's x from the line start; the
    // return value is the line's width.
    if (aNode.NodeType != ntCodeBlock || aNode.Language.empty()) {
        aPiece(0, aLine);
        return Width(aCanvas, aLine);
    }
    // Each line on its own: no state carries over a line end.
    const bool dark = IsDarkColor(FStyle->CodeBgColor());
    int64_t x = 0;
    for (const TMdToken& token : TMdHighlighter::Tokenize(aLine, aNode.Language)) {
        ApplyTokenFont(*aCanvas.Font(), token.Kind, dark, FStyle->CodeTextColor());
        aPiece(x, token.Text);
        x += Width(aCanvas, token.Text);
    }
    return x;
}

// --------------------------------------------------------------------- layout

std::unique_ptr<TMdRenderedLayout> TMdRenderer::Layout(
    TCanvas& aCanvas, const TMdNode* aDocument, int32_t aWidth, int32_t aDPI)
{
    // The DPI is stored for every later Scale, Paint included, so Paint draws at the DPI of the
    // last Layout.
    FDPI = aDPI;
    auto layout = std::make_unique<TMdRenderedLayout>();
    ApplyBaseFont(aCanvas);
    // The first block starts one paragraph spacing down; a null document leaves just that as the
    // total height.
    int64_t y = Scale(FStyle->ParagraphSpacing());
    const int64_t x = Margin();
    // Content width between the two margins; it is negative when aWidth is less than twice the
    // margin.
    const int64_t w = int64_t(aWidth) - 2 * x;
    if (aDocument)
        LayoutChildren(aCanvas, *layout, *aDocument, x, w, y);
    // The total height includes the spacing after the last block.
    layout->FTotalHeight = Clamp32(y);
    return layout;
}

void TMdRenderer::LayoutChildren(
    TCanvas& aCanvas, TMdRenderedLayout& aLayout, const TMdNode& aNode, int64_t aX, int64_t aW, int64_t& aY)
{
    for (const auto& child : aNode.Children())
        LayoutBlock(aCanvas, aLayout, *child, aX, aW, aY);
}

void TMdRenderer::LayoutBlock(
    TCanvas& aCanvas, TMdRenderedLayout& aLayout, const TMdNode& aNode, int64_t aX, int64_t aW, int64_t& aY)
{
    const int64_t sp = Scale(FStyle->ParagraphSpacing());
    // Each block rectangle spans the whole column, whatever the text inside covers.
    auto record = [&](int64_t a, int64_t b) { aLayout.FBlockRects.push_back({Rect64(aX, a, aX + aW, b), &aNode}); };
    switch (aNode.NodeType) {
    case ntHeading: {
        ApplyHeadingFont(aCanvas, aNode.HeadingLevel);
        // Half a spacing goes above a heading and a full one below. PaintBlock repeats this
        // arithmetic, so the recorded rectangles match the painted blocks.
        aY += sp / 2;
        const int64_t h = MeasureInlineHeight(aCanvas, aNode, aW);
        record(aY, aY + h);
        aY += h + sp;
        ApplyBaseFont(aCanvas);
        break;
    }
    case ntParagraph: {
        ApplyBaseFont(aCanvas);
        const int64_t h = MeasureInlineHeight(aCanvas, aNode, aW);
        record(aY, aY + h);
        aY += h + sp;
        break;
    }
    case ntCodeBlock:
    case ntHTMLBlock: {
        ApplyMonoFont(aCanvas);
        const int64_t pad = Scale(8);
        const std::vector<std::u16string_view> lines = CodeLines(aNode.Text);
        // Line count times line height, plus padding top and bottom: three lines of 16 with
        // padding 8 give 64.
        const int64_t h = int64_t(lines.size()) * LineHeight(aCanvas) + 2 * pad;
        record(aY, aY + h);
        aY += h + sp;
        // The widest line is measured with highlighting, so bold keywords count. It sets
        // FCodeWidth: at x 8 with padding 8, a 500-wide line and margin 8 give 532.
        int64_t widest = 0;
        for (std::u16string_view line : lines)
            widest = std::max(widest, WalkCodeLine(aCanvas, aNode, line, [](int64_t, std::u16string_view) {}));
        // Every box ends at the right margin, whatever indents it on the left.
        aLayout.FCodeWidth = Clamp32(std::max<int64_t>(aLayout.FCodeWidth, aX + 2 * pad + widest + Margin()));
        // Highlighting leaves token fonts on the canvas, so the body font is applied again.
        ApplyBaseFont(aCanvas);
        break;
    }
    case ntBlockquote: {
        const int64_t ind = Scale(FStyle->BlockquoteIndent());
        // A quote records no rectangle of its own; its children are indented.
        LayoutChildren(aCanvas, aLayout, aNode, aX + ind, aW - ind, aY);
        break;
    }
    case ntOrderedList:
    case ntUnorderedList: {
        const int64_t ind = Scale(FStyle->ListIndent());
        // Items record nothing either. Their children are laid out directly, indented by the list
        // indent, which leaves room for the markers drawn during painting.
        for (const auto& item : aNode.Children())
            LayoutChildren(aCanvas, aLayout, *item, aX + ind, aW - ind, aY);
        break;
    }
    // Reached only for an item outside any list, which is not indented.
    case ntListItem: LayoutChildren(aCanvas, aLayout, aNode, aX, aW, aY); break;
    case ntTable: LayoutTable(aCanvas, aLayout, aNode, aX, aW, aY); break;
    case ntHorizontalRule:
        // A rule takes 2 pixels, with a spacing above and below.
        aY += sp;
        record(aY, aY + 2);
        aY += sp + 2;
        break;
    case ntFootnoteDefinition: {
        ApplyFootnoteFont(aCanvas);
        const int64_t h = MeasureWrappedText(aCanvas, FootnoteText(aNode), aW);
        record(aY, aY + h);
        // Only half a spacing follows a footnote, so a run of them stays close together.
        aY += h + sp / 2;
        ApplyBaseFont(aCanvas);
        break;
    }
    // Any other block kind takes no room.
    default: break;
    }
}

void TMdRenderer::LayoutTable(
    TCanvas& aCanvas, TMdRenderedLayout& aLayout, const TMdNode& aTable, int64_t aX, int64_t aW, int64_t& aY)
{
    // A table with no rows, or with an empty first row, takes no room, not even spacing.
    if (aTable.ChildCount() == 0 || aTable.Child(0)->ChildCount() == 0)
        return;
    ApplyBaseFont(aCanvas);
    const int64_t pad = Scale(6);
    // PaintTable computes the widths with the same call, so both passes agree.
    const std::vector<int64_t> widths = ComputeColumnWidths(aCanvas, aTable, aW, pad);
    const int64_t top = aY;
    for (const auto& row : aTable.Children())
        aY += MeasureTableRow(aCanvas, *row, widths, pad);
    aLayout.FBlockRects.push_back({Rect64(aX, top, aX + aW, aY), &aTable});
    aY += Scale(FStyle->ParagraphSpacing());
    ApplyBaseFont(aCanvas);
}

std::vector<int64_t> TMdRenderer::ComputeColumnWidths(
    TCanvas& aCanvas, const TMdNode& aTable, int64_t aAvailable, int64_t aPad)
{
    // The first row sets the column count. Extra cells in later rows are ignored, and missing
    // cells leave their column empty.
    const size_t n = size_t(aTable.Child(0)->ChildCount());
    // Scale(40) is the floor of each natural width.
    std::vector<int64_t> widths(n, Scale(40));
    // The narrowest each column may become without breaking a word inside it.
    std::vector<int64_t> least(n, 0);
    TFont& font = *aCanvas.Font();
    const TFontStyles saved = font.Style();
    for (const auto& row : aTable.Children()) {
        // Header rows are measured in bold, as they are painted.
        font.SetStyle(row->IsHeader ? TFontStyles{fsBold} : TFontStyles{});
        const size_t cells = std::min(n, size_t(row->ChildCount()));
        for (size_t j = 0; j < cells; ++j) {
            int64_t widest = 0;
            // The natural width is the cell's content on one line plus padding; least is its
            // widest unbreakable piece plus padding.
            widths[j] = std::max(widths[j], MeasureInlineWidth(aCanvas, *row->Child(int32_t(j)), &widest) + 2 * aPad);
            least[j] = std::max(least[j], widest + 2 * aPad);
        }
    }
    font.SetStyle(saved);
    int64_t total = 0;
    int64_t leastTotal = 0;
    for (size_t j = 0; j < n; ++j) {
        total += widths[j];
        leastTotal += least[j];
    }
    // Protects the divisions below from a zero total.
    if (total <= 0)
        return widths;
    if (leastTotal > aAvailable) {
        // Even the widest words do not fit side by side: every column gets its
        // share in proportion, and words break where they must.
        for (int64_t& w : widths)
            w = MulDiv64(w, aAvailable, total);
        return widths;
    }
    // Columns that their share would squeeze below their widest word keep that
    // word's width; the others share what is left in proportion. Holding one
    // column can squeeze another, so this repeats until none is squeezed; a
    // column always stays free, because the widest words fit.
    const std::vector<int64_t> natural = widths;
    std::vector<bool> held(n, false);
    // Columns are stretched or squeezed so their widths add up to about aAvailable, which means a
    // narrow table is widened too. Take 300 available, natural widths 300 and 100, least widths 40
    // and 120. The first pass gives 225 and 75; 75 is below 120, so column 2 is held at 120. The
    // second pass gives column 1 the remaining 180. Each pass holds at least one more column or
    // ends the loop, so there are at most n + 1 passes.
    for (bool again = true; again;) {
        again = false;
        int64_t rest = aAvailable;
        int64_t freeTotal = 0;
        for (size_t j = 0; j < n; ++j) {
            if (held[j])
                rest -= least[j];
            else
                freeTotal += natural[j];
        }
        for (size_t j = 0; j < n; ++j) {
            if (held[j])
                continue;
            widths[j] = MulDiv64(natural[j], rest, freeTotal);
            if (widths[j] < least[j]) {
                held[j] = true;
                widths[j] = least[j];
                again = true;
            }
        }
    }
    return widths;
}

int64_t TMdRenderer::MeasureTableRow(
    TCanvas& aCanvas, const TMdNode& aRow, const std::vector<int64_t>& aWidths, int64_t aPad)
{
    TFont& font = *aCanvas.Font();
    const TFontStyles saved = font.Style();
    // Header rows are measured in bold, and the style is restored afterward so the next row starts
    // clean.
    font.SetStyle(aRow.IsHeader ? TFontStyles{fsBold} : TFontStyles{});
    // A row is at least one line high, even with no cells.
    int64_t h = LineHeight(aCanvas);
    const size_t cells = std::min(aWidths.size(), size_t(aRow.ChildCount()));
    for (size_t j = 0; j < cells; ++j) {
        // A cell's text width is its column less padding, with a floor of 8 scaled pixels so a
        // squeezed column still lays text out in a positive width.
        const int64_t cw = std::max<int64_t>(aWidths[j] - 2 * aPad, Scale(8));
        h = std::max(h, MeasureInlineHeight(aCanvas, *aRow.Child(int32_t(j)), cw));
    }
    font.SetStyle(saved);
    // Padding top and bottom.
    return h + 2 * aPad;
}

int64_t TMdRenderer::MeasureInlineHeight(TCanvas& aCanvas, const TMdNode& aNode, int64_t aWidth)
{
    // A walk with neither Layout nor Paint only moves the pen.
    TWalk walk;
    walk.Canvas = &aCanvas;
    walk.MaxWidth = aWidth;
    WalkAll(walk, aNode);
    // Y is the top of the last line, so one line height is added: two wraps give three lines.
    return walk.Y + LineHeight(aCanvas);
}

int64_t TMdRenderer::MeasureInlineWidth(TCanvas& aCanvas, const TMdNode& aNode, int64_t* aWidestPiece)
{
    TWalk walk;
    walk.Canvas = &aCanvas;
    // An unbounded line puts everything on one line, so X is the single-line width; after a hard
    // break or picture it counts only from there.
    walk.MaxWidth = std::numeric_limits<int32_t>::max();
    WalkAll(walk, aNode);
    if (aWidestPiece)
        *aWidestPiece = walk.WidestPiece;
    return walk.X;
}

// ---------------------------------------------------------------- inline flow

void TMdRenderer::WalkAll(TWalk& aWalk, const TMdNode& aNode)
{
    WalkInlines(aWalk, aNode);
    // Blanks at the end belong to no line.
    aWalk.DropBlanks();
}

void TMdRenderer::WalkInlines(TWalk& aWalk, const TMdNode& aNode)
{
    // Each list of inlines gets a frame holding the font it began in; look-aheads use it to
    // measure later siblings in the right font.
    aWalk.Frames.push_back({&aNode, 0, TFontState(*aWalk.Canvas->Font())});
    const auto& children = aNode.Children();
    for (size_t i = 0; i < children.size() && !aWalk.Stopped; ++i) {
        // Next is set before the child is walked, so a look-ahead from inside child i starts at
        // sibling i + 1.
        aWalk.Frames.back().Next = i + 1;
        WalkInline(aWalk, *children[i]);
    }
    aWalk.Frames.pop_back();
}

int64_t TMdRenderer::GluedWidth(TWalk& aWalk)
{
    // A look-ahead sums its pieces itself.
    if (aWalk.ToBlank || aWalk.Frames.empty())
        return 0;
    // Measuring the run changes the canvas font frame by frame, so the current font is saved and
    // put back.
    TFont& font = *aWalk.Canvas->Font();
    const TFontState now(font);
    // The run glued to the current piece starts at the innermost frame's next sibling.
    const int64_t width = RunWidth(aWalk, aWalk.Frames.size() - 1, aWalk.Frames.back().Next);
    now.Restore(font);
    return width;
}

int64_t TMdRenderer::RunWidth(TWalk& aWalk, size_t aFrame, size_t aIndex)
{
    // Measures from sibling aIndex of frame aFrame up to the first blank, crossing the frame's end
    // into the enclosing frame. Results are cached per child for as long as the frame lasts.
    TWalk::TFrame& frame = aWalk.Frames[aFrame];
    const auto& children = frame.Parent->Children();
    frame.RunFrom.resize(children.size());
    // The children not measured yet, each up to its first blank, until one
    // holds a blank; then what follows the last of them.
    std::vector<int64_t> leads;
    int64_t rest = 0;
    for (size_t i = aIndex;; ++i) {
        if (i == children.size()) {
            // At the end of the siblings the run continues after the enclosing inline, from that
            // frame's next child. At the outermost frame the text ends and adds nothing.
            if (aFrame > 0)
                rest = RunWidth(aWalk, aFrame - 1, aWalk.Frames[aFrame - 1].Next);
            break;
        }
        // A child measured before gives the rest at once.
        if (frame.RunFrom[i]) {
            rest = *frame.RunFrom[i];
            break;
        }
        TWalk ahead;
        ahead.Canvas = aWalk.Canvas;
        ahead.MaxWidth = std::numeric_limits<int32_t>::max();
        ahead.ToBlank = true;
        // Each sibling is measured in the font its list began in, not in whatever font the current
        // piece left.
        frame.Font.Restore(*aWalk.Canvas->Font());
        WalkInline(ahead, *children[i]);
        leads.push_back(ahead.X);
        // A blank, hard break or picture inside this child ends the run.
        if (ahead.Stopped)
            break;
    }
    // Sums from the back and caches each partial sum. Leads 10 and 12 with rest 0 store 12 for the
    // second child and 22 for the first, and 22 is returned.
    for (size_t k = leads.size(); k-- > 0;) {
        rest += leads[k];
        frame.RunFrom[aIndex + k] = rest;
    }
    return rest;
}

void TMdRenderer::WalkInline(TWalk& aWalk, const TMdNode& aNode)
{
    TFont& font = *aWalk.Canvas->Font();
    // Every handled kind may change the font; it is restored at the end so siblings start in the
    // parent's font.
    const TFontState saved(font);
    // Line height in the font at entry, before this node's kind changes the font.
    const int32_t lh = LineHeight(*aWalk.Canvas);
    auto withStyle = [&](TFontStyles aAdded) {
        // Styles add to those already in force, so italic inside bold gives both.
        font.SetStyle(font.Style() + aAdded);
        WalkInlines(aWalk, aNode);
    };
    switch (aNode.NodeType) {
    case ntText: EmitText(aWalk, aNode.Text); break;
    case ntBold: withStyle({fsBold}); break;
    case ntItalic: withStyle({fsItalic}); break;
    case ntBoldItalic: withStyle({fsBold, fsItalic}); break;
    case ntStrikethrough: withStyle({fsStrikeOut}); break;
    case ntInlineCode: WalkCodeSpan(aWalk, aNode, lh); break;
    case ntLink: WalkLink(aWalk, aNode, lh); break;
    case ntImage: WalkImage(aWalk, aNode, lh); break;
    case ntLineBreak:
        // In a look-ahead a hard break ends the run, just as a blank does.
        if (aWalk.ToBlank)
            aWalk.Stopped = true;
        else
            aWalk.NewLine(lh);
        break;
    case ntCheckbox: WalkCheckbox(aWalk, aNode); break;
    case ntFootnoteRef: WalkFootnoteRef(aWalk, aNode); break;
    case ntInlineHTML:
        font.SetColor(CGreyText);
        EmitText(aWalk, aNode.Text);
        break;
    // Unknown kinds take no room and draw nothing; the font was not touched, so there is nothing
    // to restore.
    default: return;
    }
    saved.Restore(font);
}

void TMdRenderer::EmitText(TWalk& aWalk, const std::u16string& aText)
{
    TCanvas& canvas = *aWalk.Canvas;
    const int32_t lh = LineHeight(canvas);
    const std::u16string_view text(aText);
    int64_t blank = -1;
    // Only a painted blank under underline or strike-out shows, and so needs
    // its font; the style stays the same across the text.
    const TFontStyles style = canvas.Font()->Style();
    const bool blanksShow = aWalk.Paint && (style.Contains(fsUnderline) || style.Contains(fsStrikeOut));
    // Only U+0020 splits words; tabs and other whitespace stay inside them. A run of spaces gives
    // one blank per space, because empty words are skipped.
    size_t start = 0;
    while (start < text.size()) {
        // A word up to the next space; the space waits as a blank.
        const size_t space = std::min(text.find(u' ', start), text.size());
        const std::u16string_view word = text.substr(start, space - start);
        start = space + 1;
        if (!word.empty())
            EmitWord(aWalk, word, lh, space == text.size());
        if (space < text.size()) {
            // A look-ahead ends at the first space, having measured only the word before it.
            if (aWalk.ToBlank) {
                aWalk.Stopped = true;
                return;
            }
            // The width of a space is measured once per text, when first needed.
            if (blank < 0)
                blank = Width(canvas, u" ");
            std::optional<TFontState> shows;
            if (blanksShow)
                shows.emplace(*canvas.Font());
            aWalk.Blanks.push_back({blank, lh, std::move(shows)});
        }
    }
}

void TMdRenderer::EmitWord(TWalk& aWalk, std::u16string_view aWord, int32_t aLineHeight, bool aLast)
{
    TCanvas& canvas = *aWalk.Canvas;
    const int64_t w = Width(canvas, aWord);
    // A word wider than a whole line is emitted character by character without glue, so it breaks
    // wherever the line ends.
    if (w > aWalk.MaxWidth) {
        for (size_t i = 0; i < aWord.size();) {
            const size_t n = CharLen(aWord, i);
            EmitPiece(aWalk, aWord.substr(i, n), aLineHeight);
            i += n;
        }
        return;
    }
    // Wrap, then Land, then draw at the landed position. The order matters because Land adds the
    // blanks that come before the word on its line.
    aWalk.Wrap(w, aLineHeight, aLast ? GluedWidth(aWalk) : 0);
    aWalk.Land();
    if (aWalk.Paint)
        DrawTextAt(canvas, aWalk.X0 + aWalk.X, aWalk.ViewY(), aWord);
    // Cells are recorded whenever Layout is set, drawn or not, so the plain text also holds text
    // that is off screen.
    RecordChars(aWalk, aWalk.X0 + aWalk.X, aWord, aLineHeight);
    aWalk.X += w;
}

void TMdRenderer::EmitPiece(TWalk& aWalk, std::u16string_view aPiece, int32_t aLineHeight)
{
    const int64_t w = Width(*aWalk.Canvas, aPiece);
    // A single character of a split word wraps on its own.
    aWalk.Wrap(w, aLineHeight);
    aWalk.Land();
    if (aWalk.Paint)
        DrawTextAt(*aWalk.Canvas, aWalk.X0 + aWalk.X, aWalk.ViewY(), aPiece);
    if (aWalk.Layout)
        aWalk.AddChar(aPiece, aWalk.X0 + aWalk.X, w, aLineHeight);
    aWalk.X += w;
}

void TMdRenderer::RecordChars(TWalk& aWalk, int64_t aLeft, std::u16string_view aText, int32_t aLineHeight)
{
    if (!aWalk.Layout)
        return;
    for (size_t i = 0; i < aText.size();) {
        const size_t n = CharLen(aText, i);
        // Each character is measured alone, so every cell has its own width and a click finds the
        // right character.
        const int64_t cw = Width(*aWalk.Canvas, aText.substr(i, n));
        aWalk.AddChar(aText.substr(i, n), aLeft, cw, aLineHeight);
        aLeft += cw;
        i += n;
    }
}

void TMdRenderer::WalkCodeSpan(TWalk& aWalk, const TMdNode& aNode, int32_t aLineHeight)
{
    TCanvas& canvas = *aWalk.Canvas;
    TFont& font = *canvas.Font();
    // Only the name and colour change; size and style come from the surrounding text, so a code
    // span inside bold stays bold.
    font.SetName(FStyle->MonoFontName());
    font.SetColor(FStyle->CodeTextColor());
    // p pads the text inside the background on both sides.
    const int64_t p = Scale(3);
    const std::u16string_view text(aNode.Text);
    const int64_t w = Width(canvas, text) + 2 * p;
    // The span's background reaches one pixel above and below the line.
    auto paintSpan = [&](int64_t aLeft, int64_t aRight, std::u16string_view aPart) {
        if (!aWalk.Paint)
            return;
        const int64_t top = aWalk.ViewY();
        // The pen takes the background colour, so the rounded box has no visible border, and the
        // brush is cleared again before the text is drawn.
        canvas.Brush()->SetColor(FStyle->CodeBgColor());
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Pen()->SetColor(FStyle->CodeBgColor());
        const TRect r = Rect64(aLeft, top - 1, aRight, top + aLineHeight + 1);
        canvas.RoundRect(r.Left, r.Top, r.Right, r.Bottom, 3, 3);
        canvas.Brush()->SetStyle(bsClear);
        DrawTextAt(canvas, aLeft + p, top, aPart);
    };
    // The whole span plus whatever is glued after it must fit.
    aWalk.Wrap(w, aLineHeight, GluedWidth(aWalk));
    aWalk.Land();
    if (w > aWalk.MaxWidth && aWalk.X < 1) {
        // Wider than a line: cut into segments, one per line.
        int64_t sw = p;
        size_t segment = 0;
        for (size_t i = 0; i < text.size();) {
            const size_t n = CharLen(text, i);
            const int64_t cw = Width(canvas, text.substr(i, n));
            // A segment is cut when the next character would overflow the padding, but it always
            // keeps at least one character. With MaxWidth 100, padding 3 and 20 characters 10
            // wide, the first segment ends after 9 characters (3 + 90 + 10 + 3 = 106 > 100), the
            // second likewise, and the last 2 leave the pen at 3 + 20 + 3 = 26.
            if (sw + cw + p > aWalk.MaxWidth && i > segment) {
                const std::u16string_view part = text.substr(segment, i - segment);
                paintSpan(aWalk.X0, aWalk.X0 + sw + p, part);
                RecordChars(aWalk, aWalk.X0 + p, part, aLineHeight);
                // Each segment gets its own box on its own line; both the cells and the painting
                // use the new Y.
                aWalk.X = 0;
                aWalk.Y += aLineHeight;
                sw = p;
                segment = i;
            }
            sw += cw;
            i += n;
        }
        const std::u16string_view part = text.substr(segment);
        paintSpan(aWalk.X0, aWalk.X0 + sw + p, part);
        RecordChars(aWalk, aWalk.X0 + p, part, aLineHeight);
        aWalk.X = sw + p;
        return;
    }
    // A span that fits is one box, with its cells starting after the left padding.
    paintSpan(aWalk.X0 + aWalk.X, aWalk.X0 + aWalk.X + w, text);
    RecordChars(aWalk, aWalk.X0 + aWalk.X + p, text, aLineHeight);
    aWalk.X += w;
}

void TMdRenderer::WalkLink(TWalk& aWalk, const TMdNode& aNode, int32_t aLineHeight)
{
    TFont& font = *aWalk.Canvas->Font();
    // Colour and underline apply to everything inside the link, nested styles included.
    font.SetColor(FStyle->LinkColor());
    font.SetStyle(font.Style() + TFontStyles{fsUnderline});
    // Until a piece lands, the landing holds the pen as it was, so an empty link covers no width.
    TWalk::TLanding landing{aWalk.X, aWalk.Y, false, aWalk.Landing};
    aWalk.Landing = &landing;
    WalkInlines(aWalk, aNode);
    // The enclosing link becomes the waiting one again.
    aWalk.Landing = landing.Outer;
    // Link rectangles are recorded only in a painting walk of a visible block, so only links that
    // have been drawn can be hit.
    if (!aWalk.Paint || !aWalk.Layout)
        return;
    const int64_t sx = landing.X;
    const int64_t sy = landing.Y;
    const int64_t x0 = aWalk.X0;
    const int64_t scroll = aWalk.ScrollY;
    // Rectangles are in view coordinates at this paint's scroll. Each is as tall as one line of
    // the text around the link.
    auto add = [&](int64_t aLeft, int64_t aTop, int64_t aRight) {
        aWalk.Layout->FLinkRects.push_back(
            {Rect64(aLeft, aTop - scroll, aRight, aTop - scroll + aLineHeight), aNode.URL, &aNode});
    };
    if (aWalk.Y == sy) {
        add(x0 + sx, sy, x0 + aWalk.X);
        return;
    }
    add(x0 + sx, sy, x0 + aWalk.MaxWidth);
    // With a zero line height this loop would never advance.
    if (aLineHeight > 0)
        for (int64_t yy = sy + aLineHeight; yy < aWalk.Y; yy += aLineHeight)
            add(x0, yy, x0 + aWalk.MaxWidth);
    add(x0, aWalk.Y, x0 + aWalk.X);
}

void TMdRenderer::WalkImage(TWalk& aWalk, const TMdNode& aNode, int32_t aLineHeight)
{
    // The host resolves the URL through OnResolveImage. With no handler, or a null or empty
    // picture, the node's Text is shown in grey italics and flows like ordinary text.
    TGraphic* graphic = OnResolveImage ? OnResolveImage(aNode.URL) : nullptr;
    if (!graphic || graphic->Empty()) {
        TFont& font = *aWalk.Canvas->Font();
        font.SetStyle(font.Style() + TFontStyles{fsItalic});
        font.SetColor(CGreyText);
        EmitText(aWalk, u"[image: " + aNode.Text + u"]");
        return;
    }
    // A picture stands on lines of its own: nothing is glued to it.
    if (aWalk.ToBlank) {
        aWalk.Stopped = true;
        return;
    }
    // A picture starts a line of its own.
    if (aWalk.X > 0)
        aWalk.NewLine(aLineHeight);
    aWalk.Land();
    int64_t w = graphic->Width();
    int64_t h = graphic->Height();
    // A picture wider than the line is scaled down with its aspect kept: 800 by 600 in a 400-wide
    // line becomes 400 by 300.
    if (w > aWalk.MaxWidth) {
        // A line narrower than nothing shows nothing rather than a negative picture.
        h = aWalk.MaxWidth > 0 ? MulDiv64(h, aWalk.MaxWidth, w) : 0;
        w = std::max<int64_t>(aWalk.MaxWidth, 0);
    }
    if (aWalk.Paint) {
        const int64_t top = aWalk.ViewY();
        aWalk.Canvas->StretchDraw(Rect64(aWalk.X0, top, aWalk.X0 + w, top + h), graphic);
    }
    // Text after the picture starts below it, after a 4-pixel scaled gap; the picture records no
    // cells.
    aWalk.Y += h + Scale(4);
    aWalk.X = 0;
}

void TMdRenderer::WalkCheckbox(TWalk& aWalk, const TMdNode& aNode)
{
    // A square of 14 scaled pixels. The checkbox never wraps and records no cells or plain text.
    const int64_t size = Scale(14);
    aWalk.Land();
    if (aWalk.Paint) {
        TCanvas& canvas = *aWalk.Canvas;
        const int64_t left = aWalk.X0 + aWalk.X;
        // One pixel below the line top.
        const int64_t top = aWalk.ViewY() + 1;
        const int64_t right = left + size;
        const int64_t bottom = top + size;
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(FStyle->CodeBgColor());
        canvas.Pen()->SetColor(FStyle->CheckboxColor());
        canvas.Rectangle(Rect64(left, top, right, bottom));
        if (aNode.Checked) {
            canvas.Pen()->SetColor(FStyle->LinkColor());
            canvas.Pen()->SetWidth(Scale(2));
            // Two strokes: first down to the bottom middle, then LineTo continues from there up to
            // the top right, forming a tick.
            DrawLine(canvas, left + Scale(3), top + size / 2, left + size / 2 - 1, bottom - Scale(3));
            canvas.LineTo(Clamp32(right - Scale(3)), Clamp32(top + Scale(3)));
            // The pen width goes back to 1 for the lines drawn after.
            canvas.Pen()->SetWidth(1);
        }
        canvas.Brush()->SetStyle(bsClear);
    }
    // The pen moves past the box plus a 4-pixel scaled gap.
    aWalk.X += size + Scale(4);
}

void TMdRenderer::WalkFootnoteRef(TWalk& aWalk, const TMdNode& aNode)
{
    TCanvas& canvas = *aWalk.Canvas;
    // 70 percent of the body point size, in the link colour; WalkInline restores the font
    // afterward.
    canvas.Font()->SetSize(int32_t(Round(FStyle->BaseFont()->Size() * 0.7)));
    canvas.Font()->SetColor(FStyle->LinkColor());
    const std::u16string mark = u"[" + aNode.FootnoteId + u"]";
    // The mark neither wraps nor records cells or plain text.
    aWalk.Land();
    if (aWalk.Paint)
        DrawTextAt(canvas, aWalk.X0 + aWalk.X, aWalk.ViewY() - Scale(4), mark);
    aWalk.X += Width(canvas, mark);
}

// ------------------------------------------------------------------- painting

void TMdRenderer::Paint(TCanvas& aCanvas, TMdRenderedLayout& aLayout, const TMdNode* aDocument, int32_t aScrollY,
    const TRect& aClipRect, int32_t aWidth)
{
    // Character map, plain text and link rectangles are rebuilt on every paint, while the block
    // rectangles, total height and code width from Layout stay. Scale uses the DPI of the last
    // Layout.
    aLayout.FCharMap.clear();
    aLayout.FPlainText.clear();
    aLayout.FLinkRects.clear();
    ApplyBaseFont(aCanvas);
    aCanvas.Brush()->SetStyle(bsClear);
    TPaintPass pass;
    pass.Canvas = &aCanvas;
    pass.Layout = &aLayout;
    pass.ScrollY = aScrollY;
    pass.Clip = aClipRect;
    // Same starting point and column width as Layout, so blocks land where their rectangles were
    // recorded.
    int64_t y = Scale(FStyle->ParagraphSpacing());
    const int64_t x = Margin();
    const int64_t w = int64_t(aWidth) - 2 * x;
    if (aDocument)
        PaintChildren(pass, *aDocument, x, w, y);
    aCanvas.Brush()->SetStyle(bsSolid);
}

void TMdRenderer::PaintChildren(TPaintPass& aPass, const TMdNode& aNode, int64_t aX, int64_t aW, int64_t& aY)
{
    for (const auto& child : aNode.Children()) {
        PaintBlock(aPass, *child, aX, aW, aY);
        // CR LF follows each line-ending block kind, after that block's own text.
        if (AddsLineBreak(child->NodeType))
            aPass.Layout->FPlainText += u"\r\n";
    }
}

void TMdRenderer::PaintInlines(
    TPaintPass& aPass, const TMdNode& aNode, int64_t aLeft, int64_t aTop, int64_t aMaxWidth, bool aVisible)
{
    TWalk walk;
    walk.Canvas = aPass.Canvas;
    walk.Layout = aPass.Layout;
    walk.Y = aTop;
    walk.X0 = aLeft;
    walk.MaxWidth = aMaxWidth;
    walk.ScrollY = aPass.ScrollY;
    // Invisible blocks are still walked to fill the cells and plain text; only drawing and link
    // rectangles depend on visibility.
    walk.Paint = aVisible;
    aPass.Canvas->Brush()->SetStyle(bsClear);
    WalkAll(walk, aNode);
}

void TMdRenderer::PaintBlock(TPaintPass& aPass, const TMdNode& aNode, int64_t aX, int64_t aW, int64_t& aY)
{
    TCanvas& canvas = *aPass.Canvas;
    const int64_t sp = Scale(FStyle->ParagraphSpacing());
    const int64_t scroll = aPass.ScrollY;
    switch (aNode.NodeType) {
    case ntParagraph: {
        ApplyBaseFont(canvas);
        // The height is measured first to decide visibility, then the painting walk starts again
        // from the body font.
        const int64_t h = MeasureInlineHeight(canvas, aNode, aW);
        const bool visible = aPass.IsBlockVisible(aY, aY + h);
        ApplyBaseFont(canvas);
        PaintInlines(aPass, aNode, aX, aY, aW, visible);
        canvas.Brush()->SetStyle(bsSolid);
        aY += h + sp;
        break;
    }
    case ntHeading: {
        ApplyHeadingFont(canvas, aNode.HeadingLevel);
        aY += sp / 2;
        const int64_t h = MeasureInlineHeight(canvas, aNode, aW);
        const bool visible = aPass.IsBlockVisible(aY, aY + h);
        PaintInlines(aPass, aNode, aX, aY, aW, visible);
        canvas.Brush()->SetStyle(bsSolid);
        // Levels below 3, which includes any level under 1, get a rule 2 pixels below the text,
        // across the whole column.
        if (visible && aNode.HeadingLevel < 3) {
            canvas.Pen()->SetColor(FStyle->HRColor());
            canvas.Pen()->SetWidth(1);
            const int64_t ruleY = aY - scroll + h + 2;
            DrawLine(canvas, aX, ruleY, aX + aW, ruleY);
        }
        aY += h + sp;
        ApplyBaseFont(canvas);
        break;
    }
    case ntCodeBlock:
    case ntHTMLBlock: {
        const bool code = aNode.NodeType == ntCodeBlock;
        ApplyMonoFont(canvas);
        // HTML blocks use the quote text colour and are always drawn as single pieces, never
        // highlighted.
        if (!code)
            canvas.Font()->SetColor(FStyle->BlockquoteTextColor());
        const int64_t pad = Scale(8);
        const int32_t lh = LineHeight(canvas);
        const int64_t h = CodeLineCount(aNode.Text) * lh + 2 * pad;
        // Code and HTML text is only drawn, never recorded as cells, so a selection copies just
        // the CR LF that PaintChildren adds after the block.
        if (aPass.IsBlockVisible(aY, aY + h)) {
            canvas.Brush()->SetStyle(bsSolid);
            canvas.Brush()->SetColor(FStyle->CodeBgColor());
            canvas.Pen()->SetColor(FStyle->CodeBgColor());
            const TRect r = Rect64(aX, aY - scroll, aX + aW, aY - scroll + h);
            canvas.RoundRect(r.Left, r.Top, r.Right, r.Bottom, 4, 4);
            canvas.Brush()->SetStyle(bsClear);
            // The text starts one padding inside the box, in view coordinates.
            PaintCodeLines(aPass, aNode, aX + pad, aY - scroll + pad, lh);
        }
        aY += h + sp;
        ApplyBaseFont(canvas);
        break;
    }
    case ntBlockquote: {
        const int64_t ind = Scale(FStyle->BlockquoteIndent());
        const int64_t top = aY;
        PaintChildren(aPass, aNode, aX + ind, aW - ind, aY);
        // The bar leaves out the spacing after the last quoted block; an
        // empty quote has no bar.
        if (aPass.IsBlockVisible(top, aY) && aY - sp > top) {
            canvas.Pen()->SetColor(FStyle->BlockquoteBorderColor());
            canvas.Pen()->SetWidth(Scale(3));
            // The bar sits 4 scaled pixels into the indent and is 3 scaled pixels wide.
            DrawLine(canvas, aX + Scale(4), top - scroll, aX + Scale(4), aY - sp - scroll);
            canvas.Pen()->SetWidth(1);
        }
        break;
    }
    case ntOrderedList:
    case ntUnorderedList: {
        const int64_t ind = Scale(FStyle->ListIndent());
        // Numbers count up from ListStart, one per item whether drawn or not: a list starting at 3
        // shows 3., 4., 5.
        int64_t number = aNode.ListStart;
        for (const auto& item : aNode.Children()) {
            const int64_t top = aY;
            PaintChildren(aPass, *item, aX + ind, aW - ind, aY);
            // Markers are drawn after the item, once its height is known, at the item's top in the
            // body font.
            if (aPass.IsBlockVisible(top, aY)) {
                ApplyBaseFont(canvas);
                canvas.Brush()->SetStyle(bsClear);
                if (aNode.NodeType == ntUnorderedList) {
                    DrawTextAt(canvas, aX + Scale(4), top - scroll, u"\u2022");
                } else {
                    const std::u16string marker = platform::IntToStr(number) + u".";
                    // Numbers end 4 scaled pixels before the item text, so they line up on the
                    // right.
                    DrawTextAt(canvas, aX + ind - Width(canvas, marker) - Scale(4), top - scroll, marker);
                }
            }
            ++number;
        }
        break;
    }
    case ntListItem: PaintChildren(aPass, aNode, aX, aW, aY); break;
    case ntTable: PaintTable(aPass, aNode, aX, aW, aY); break;
    case ntHorizontalRule:
        aY += sp;
        // Painted 1 pixel wide at the top of the 2 pixels Layout recorded.
        if (aPass.IsBlockVisible(aY, aY + 2)) {
            canvas.Pen()->SetColor(FStyle->HRColor());
            canvas.Pen()->SetWidth(1);
            DrawLine(canvas, aX, aY - scroll, aX + aW, aY - scroll);
        }
        aY += sp + 2;
        break;
    case ntFootnoteDefinition: {
        ApplyFootnoteFont(canvas);
        canvas.Font()->SetColor(CGreyText);
        const std::u16string text = FootnoteText(aNode);
        const int64_t h = MeasureWrappedText(canvas, text, aW);
        if (aPass.IsBlockVisible(aY, aY + h)) {
            canvas.Brush()->SetStyle(bsClear);
            TRect r = Rect64(aX, aY - scroll, aX + aW, aY - scroll + h);
            // Drawn with the flags MeasureWrappedText uses, so it fits the measured height;
            // footnote text records no cells.
            canvas.TextRect(r, text, {tfWordBreak, tfNoPrefix});
        }
        aY += h + sp / 2;
        ApplyBaseFont(canvas);
        break;
    }
    default: break;
    }
}

void TMdRenderer::PaintCodeLines(
    TPaintPass& aPass, const TMdNode& aNode, int64_t aLeft, int64_t aTop, int32_t aLineHeight)
{
    TCanvas& canvas = *aPass.Canvas;
    int64_t top = aTop;
    // aTop is already in view coordinates; each line, empty ones included, moves down one line
    // height.
    for (std::u16string_view line : CodeLines(aNode.Text)) {
        WalkCodeLine(canvas, aNode, line,
            [&](int64_t aX, std::u16string_view aText) { DrawTextAt(canvas, aLeft + aX, top, aText); });
        top += aLineHeight;
    }
}

void TMdRenderer::PaintTable(TPaintPass& aPass, const TMdNode& aTable, int64_t aX, int64_t aW, int64_t& aY)
{
    if (aTable.ChildCount() == 0 || aTable.Child(0)->ChildCount() == 0)
        return;
    TCanvas& canvas = *aPass.Canvas;
    TFont& font = *canvas.Font();
    const int64_t scroll = aPass.ScrollY;
    ApplyBaseFont(canvas);
    const int64_t pad = Scale(6);
    const std::vector<int64_t> widths = ComputeColumnWidths(canvas, aTable, aW, pad);
    const size_t n = widths.size();
    // edges[j] is the left edge of column j, and edges[n] is the right end of the table.
    std::vector<int64_t> edges(n + 1, aX);
    for (size_t j = 0; j < n; ++j)
        edges[j + 1] = edges[j] + widths[j];
    ApplyBaseFont(canvas);
    const int64_t tableTop = aY;
    for (const auto& rowPtr : aTable.Children()) {
        const TMdNode& row = *rowPtr;
        const int64_t rh = MeasureTableRow(canvas, row, widths, pad);
        const int64_t rowTop = aY - scroll;
        const bool visible = aPass.IsBlockVisible(aY, aY + rh);
        // Header rows get a filled background across all columns.
        if (visible && row.IsHeader) {
            canvas.Brush()->SetStyle(bsSolid);
            canvas.Brush()->SetColor(FStyle->TableHeaderBgColor());
            canvas.FillRect(Rect64(aX, rowTop, edges[n], rowTop + rh));
        }
        canvas.Brush()->SetStyle(bsClear);
        const size_t cells = std::min(n, size_t(row.ChildCount()));
        for (size_t j = 0; j < cells; ++j) {
            const TMdNode& cell = *row.Child(int32_t(j));
            // Header cells are bold for both the alignment measure and the painting walk.
            font.SetStyle(row.IsHeader ? TFontStyles{fsBold} : TFontStyles{});
            const int64_t cw = std::max<int64_t>(widths[j] - 2 * pad, Scale(8));
            int64_t left = edges[j] + pad;
            // Centred and right-aligned cells shift by their one-line width when it fits. In a
            // column from 50 to 150 with padding 6, content 40 wide starts at 80 when centred or
            // 104 when right-aligned. Content wider than the cell stays left and wraps.
            if (cell.Align != mdaLeft) {
                const int64_t nw = MeasureInlineWidth(canvas, cell);
                if (nw < cw)
                    left = cell.Align == mdaCenter ? edges[j] + (widths[j] - nw) / 2 : edges[j + 1] - pad - nw;
            }
            PaintInlines(aPass, cell, left, aY + pad, cw, visible);
            // Tabs between cells and CR LF after each row keep copied cells and rows apart in the
            // plain text.
            if (j + 1 < cells)
                aPass.Layout->FPlainText += u'\t';
        }
        font.SetStyle({});
        aPass.Layout->FPlainText += u"\r\n";
        if (visible) {
            canvas.Pen()->SetColor(FStyle->TableBorderColor());
            canvas.Pen()->SetWidth(1);
            // Each row draws its bottom border and every vertical edge; the top border is drawn
            // once after all rows.
            DrawLine(canvas, aX, rowTop + rh, edges[n], rowTop + rh);
            for (int64_t edge : edges)
                DrawLine(canvas, edge, rowTop, edge, rowTop + rh);
        }
        aY += rh;
    }
    // The top line spans the full column width, as the table rectangle recorded in Layout does.
    if (aPass.IsBlockVisible(tableTop, aY)) {
        canvas.Pen()->SetColor(FStyle->TableBorderColor());
        DrawLine(canvas, aX, tableTop - scroll, aX + aW, tableTop - scroll);
    }
    aY += Scale(FStyle->ParagraphSpacing());
    ApplyBaseFont(canvas);
}

TMdHitTestResult TMdRenderer::HitTest(const TMdRenderedLayout& aLayout, int32_t aX, int32_t aY) const
{
    // Rectangles are in view coordinates as of the last Paint, so the point must be too. The first
    // rectangle holding it wins, with half-open edges; with no link there, a default result is
    // returned.
    for (const TMdLinkRect& link : aLayout.LinkRects()) {
        const TRect& r = link.Rect;
        if (aX >= r.Left && aX < r.Right && aY >= r.Top && aY < r.Bottom)
            return {link.Node, link.URL, true};
    }
    return {};
}

} // namespace kavo::complib
