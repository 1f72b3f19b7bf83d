#pragma once
// Drawing markdown: the render style (fonts, colours, spacings, a light and a
// dark colour set), the renderer that lays a document tree out for a width
// and DPI and paints it, and the laid-out result with selection and hit
// testing.
//
// The renderer refers to one style and reads it live on every layout and
// paint, so a change to the style shows at the next paint. Pixel constants
// are given at 96 DPI and scaled to the renderer's DPI; fonts carry their own
// pixels per inch.
//
// Text is walked by code points: a surrogate pair is measured, drawn,
// wrapped and selected as one character, while the character map keeps one
// entry per UTF-16 code unit (both halves of a pair share one cell).

#include "components/MarkdownTypes.h"
#include "host/vcl/Graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kavo::complib {

namespace vcl = ::kavo::host::vcl;

// Dark or light: the luminance (299 R + 587 G + 114 B) div 1000 of the colour
// resolved to RGB is below 128.
bool IsDarkColor(vcl::TColor aColor);

// --------------------------------------------------------------- the style

// The look of one heading level. An empty FontName means "the caller's
// fallback" (the renderer passes the base font's name).
class TMdHeadingFont : public vcl::TPersistent {
public:
    TMdHeadingFont(int32_t aDefaultSize, vcl::TFontStyles aDefaultStyle, vcl::TColor aDefaultColor,
        const std::u16string& aDefaultName);
    vcl::String ClassName() const override { return u"TMdHeadingFont"; }

    // From another heading font: copies all four values, then notifies once.
    // Any other source raises the library's assignment error.
    void Assign(vcl::TPersistent* aSource) override;
    // Sets the canvas font's name (FontName, or aFallbackName when empty),
    // size, style and colour; nothing else of the canvas font changes.
    void ApplyTo(vcl::TCanvas& aCanvas, const std::u16string& aFallbackName) const;

    const std::u16string& FontName() const { return FFontName; }
    void SetFontName(const std::u16string& aValue);
    int32_t FontSize() const { return FFontSize; }
    void SetFontSize(int32_t aValue);
    vcl::TFontStyles FontStyle() const { return FFontStyle; }
    void SetFontStyle(vcl::TFontStyles aValue);
    vcl::TColor FontColor() const { return FFontColor; }
    void SetFontColor(vcl::TColor aValue);

    // Called after any value changed (setters only when the value differs).
    vcl::TNotifyEvent OnChange;

private:
    void Changed();

    std::u16string FFontName;
    int32_t FFontSize = 0;
    vcl::TFontStyles FFontStyle;
    vcl::TColor FFontColor = 0;
};

// The whole look of rendered markdown. Every change of a value, of the base
// font or of a heading font reaches OnChange with the style as sender.
class TMdRenderStyle : public vcl::TPersistent {
public:
    TMdRenderStyle();
    ~TMdRenderStyle() override;
    vcl::String ClassName() const override { return u"TMdRenderStyle"; }

    // From another style: fonts through their own Assign, the other values
    // copied directly, then one OnChange. Any other source raises the
    // library's assignment error and leaves the style as it was.
    void Assign(vcl::TPersistent* aSource) override;
    // Switches to the dark or the light colour set; fonts' names, sizes and
    // styles and the spacings keep their values.
    void ApplyThemeDefaults(bool aIsDark);
    // A system-colour reference becomes its current RGB value.
    vcl::TColor ResolveColor(vcl::TColor aColor) const;
    // H2 .. H6 for levels 2 .. 6, H1 for every other level.
    TMdHeadingFont* GetHeading(int32_t aLevel) const;
    TMdHeadingFont* Heading(int32_t aLevel) const { return GetHeading(aLevel); }

    // The owned fonts; the setters copy into them (they are never replaced).
    vcl::TFont* BaseFont() const { return FBaseFont.get(); }
    void SetBaseFont(vcl::TFont* aValue) { FBaseFont->Assign(aValue); }
    TMdHeadingFont* H1() const { return FH[0].get(); }
    TMdHeadingFont* H2() const { return FH[1].get(); }
    TMdHeadingFont* H3() const { return FH[2].get(); }
    TMdHeadingFont* H4() const { return FH[3].get(); }
    TMdHeadingFont* H5() const { return FH[4].get(); }
    TMdHeadingFont* H6() const { return FH[5].get(); }
    void SetH1(TMdHeadingFont* aValue) { FH[0]->Assign(aValue); }
    void SetH2(TMdHeadingFont* aValue) { FH[1]->Assign(aValue); }
    void SetH3(TMdHeadingFont* aValue) { FH[2]->Assign(aValue); }
    void SetH4(TMdHeadingFont* aValue) { FH[3]->Assign(aValue); }
    void SetH5(TMdHeadingFont* aValue) { FH[4]->Assign(aValue); }
    void SetH6(TMdHeadingFont* aValue) { FH[5]->Assign(aValue); }

    const std::u16string& MonoFontName() const { return FMonoFontName; }
    void SetMonoFontName(const std::u16string& aValue);

    vcl::TColor LinkColor() const { return FLinkColor; }
    void SetLinkColor(vcl::TColor aValue) { SetValue(FLinkColor, aValue); }
    vcl::TColor CodeBgColor() const { return FCodeBgColor; }
    void SetCodeBgColor(vcl::TColor aValue) { SetValue(FCodeBgColor, aValue); }
    vcl::TColor CodeTextColor() const { return FCodeTextColor; }
    void SetCodeTextColor(vcl::TColor aValue) { SetValue(FCodeTextColor, aValue); }
    vcl::TColor BlockquoteBorderColor() const { return FBlockquoteBorderColor; }
    void SetBlockquoteBorderColor(vcl::TColor aValue) { SetValue(FBlockquoteBorderColor, aValue); }
    vcl::TColor BlockquoteTextColor() const { return FBlockquoteTextColor; }
    void SetBlockquoteTextColor(vcl::TColor aValue) { SetValue(FBlockquoteTextColor, aValue); }
    vcl::TColor HRColor() const { return FHRColor; }
    void SetHRColor(vcl::TColor aValue) { SetValue(FHRColor, aValue); }
    vcl::TColor TableBorderColor() const { return FTableBorderColor; }
    void SetTableBorderColor(vcl::TColor aValue) { SetValue(FTableBorderColor, aValue); }
    vcl::TColor TableHeaderBgColor() const { return FTableHeaderBgColor; }
    void SetTableHeaderBgColor(vcl::TColor aValue) { SetValue(FTableHeaderBgColor, aValue); }
    vcl::TColor CheckboxColor() const { return FCheckboxColor; }
    void SetCheckboxColor(vcl::TColor aValue) { SetValue(FCheckboxColor, aValue); }

    // Pixels at 96 DPI.
    int32_t ParagraphSpacing() const { return FParagraphSpacing; }
    void SetParagraphSpacing(int32_t aValue) { SetValue(FParagraphSpacing, aValue); }
    int32_t ListIndent() const { return FListIndent; }
    void SetListIndent(int32_t aValue) { SetValue(FListIndent, aValue); }
    int32_t BlockquoteIndent() const { return FBlockquoteIndent; }
    void SetBlockquoteIndent(int32_t aValue) { SetValue(FBlockquoteIndent, aValue); }

    vcl::TNotifyEvent OnChange;

private:
    void FontChanged(vcl::TObject* aSender);
    void Changed();
    template <typename T>
    void SetValue(T& aField, T aValue)
    {
        if (aField == aValue)
            return;
        aField = aValue;
        Changed();
    }

    std::unique_ptr<vcl::TFont> FBaseFont;
    std::u16string FMonoFontName;
    std::unique_ptr<TMdHeadingFont> FH[6];
    vcl::TColor FLinkColor;
    vcl::TColor FCodeBgColor;
    vcl::TColor FCodeTextColor;
    vcl::TColor FBlockquoteBorderColor;
    vcl::TColor FBlockquoteTextColor;
    vcl::TColor FHRColor;
    vcl::TColor FTableBorderColor;
    vcl::TColor FTableHeaderBgColor;
    vcl::TColor FCheckboxColor;
    int32_t FParagraphSpacing;
    int32_t FListIndent;
    int32_t FBlockquoteIndent;
};

// ------------------------------------------------------------- the layout

// A block's rectangle in document coordinates.
struct TMdBlockRect {
    vcl::TRect Rect;
    const TMdNode* Node = nullptr;
};

// One line of a link, in the view coordinates of the paint that recorded it.
struct TMdLinkRect {
    vcl::TRect Rect;
    std::u16string URL;
    const TMdNode* Node = nullptr;
};

// One UTF-16 code unit of the plain text: its cell in document coordinates
// and its 1-based position in PlainText.
struct TMdCharInfo {
    vcl::TRect Rect;
    int32_t CharIndex = 0;
};

struct TMdImageEntry {
    vcl::TRect Rect;
    std::u16string URL;
    const vcl::TGraphic* Graphic = nullptr;
};

struct TMdHitTestResult {
    const TMdNode* Node = nullptr;
    std::u16string URL;
    bool IsLink = false;
};

// Answers the picture of an image source, or nullptr. The picture stays the
// handler's; it is asked every time the image is measured or painted.
using TMdImageResolveEvent = std::function<vcl::TGraphic*(const std::u16string& aSrc)>;

// The result of one layout, filled further by every paint. Entries refer to
// nodes of the document, which must outlive the layout's use.
class TMdRenderedLayout {
public:
    TMdRenderedLayout() = default;
    TMdRenderedLayout(const TMdRenderedLayout&) = delete;
    TMdRenderedLayout& operator=(const TMdRenderedLayout&) = delete;

    int32_t TotalHeight() const { return FTotalHeight; }
    void SetTotalHeight(int32_t aValue) { FTotalHeight = aValue; }
    // Filled by painting: the links of visible blocks, one rectangle per line.
    const std::vector<TMdLinkRect>& LinkRects() const { return FLinkRects; }
    // Filled by the layout.
    const std::vector<TMdBlockRect>& BlockRects() const { return FBlockRects; }
    // Nothing fills it; kept for hosts that place images themselves.
    const std::vector<TMdImageEntry>& ImageEntries() const { return FImageEntries; }
    // Filled by painting: one entry per code unit of PlainText except the
    // CR LF and TAB separators between blocks, cells and rows.
    const std::vector<TMdCharInfo>& CharMap() const { return FCharMap; }
    const std::u16string& PlainText() const { return FPlainText; }
    // Filled by the layout: the least width, margins included, at which the
    // widest line of every code and HTML block stays inside its box; 0
    // without such blocks. Code lines never wrap, so a caller free to choose
    // its width lays out again at this one when it is wider.
    int32_t CodeWidth() const { return FCodeWidth; }

    void Clear();
    // The CharMap index of the character at a point in document coordinates:
    // on the point's row the nearest cell, else the row nearest vertically;
    // -1 when the map is empty.
    int32_t FindCharAtPos(int32_t aX, int32_t aY) const;
    // PlainText from the character of one CharMap index through that of the
    // other, separators included; indices are ordered and clamped, and a
    // surrogate pair is never cut.
    std::u16string GetSelectedText(int32_t aSelStart, int32_t aSelEnd) const;
    // Inverts the selected cells, merged into one rectangle per row, shifted
    // up by aScrollY; painting the same selection twice removes it.
    void PaintSelection(vcl::TCanvas& aCanvas, int32_t aSelStart, int32_t aSelEnd, int32_t aScrollY) const;

private:
    friend class TMdRenderer;

    int32_t FTotalHeight = 0;
    std::vector<TMdLinkRect> FLinkRects;
    std::vector<TMdBlockRect> FBlockRects;
    std::vector<TMdImageEntry> FImageEntries;
    std::vector<TMdCharInfo> FCharMap;
    std::u16string FPlainText;
    int32_t FCodeWidth = 0;
};

// ----------------------------------------------------------- the renderer

class TMdRenderer {
public:
    // The style is referred to, never copied or freed; it must outlive the
    // renderer's use.
    explicit TMdRenderer(TMdRenderStyle* aStyle);
    TMdRenderer(const TMdRenderer&) = delete;
    TMdRenderer& operator=(const TMdRenderer&) = delete;

    TMdRenderStyle* Style() const { return FStyle; }
    int32_t DPI() const { return FDPI; }

    // Measures every block of the document for aWidth pixels (margins
    // included) at aDPI, which stays in force for later paints. The canvas
    // measures text; its font ends as a copy of the base font. A nil
    // document lays out as an empty one.
    std::unique_ptr<TMdRenderedLayout> Layout(
        vcl::TCanvas& aCanvas, const TMdNode* aDocument, int32_t aWidth, int32_t aDPI);
    // Draws the document laid out in aLayout (same document, same width),
    // scrolled up by aScrollY; only blocks that meet aClipRect (view
    // coordinates) are drawn, but every block is walked, so the plain text,
    // character map and list numbers do not depend on the clip. The
    // background is the caller's.
    void Paint(vcl::TCanvas& aCanvas, TMdRenderedLayout& aLayout, const TMdNode* aDocument, int32_t aScrollY,
        const vcl::TRect& aClipRect, int32_t aWidth);
    // The first link rectangle of the last paint that holds the point (view
    // coordinates; right and bottom edges outside).
    TMdHitTestResult HitTest(const TMdRenderedLayout& aLayout, int32_t aX, int32_t aY) const;

    TMdImageResolveEvent OnResolveImage;

private:
    struct TWalk;
    struct TPaintPass;

    int32_t Scale(int32_t aValue) const;
    // The document's margin on the left and on the right.
    int32_t Margin() const;
    void ApplyBaseFont(vcl::TCanvas& aCanvas) const;
    void ApplyMonoFont(vcl::TCanvas& aCanvas) const;
    void ApplyHeadingFont(vcl::TCanvas& aCanvas, int32_t aLevel) const;
    static std::u16string NodePlainText(const TMdNode& aNode);
    static int32_t LineHeight(vcl::TCanvas& aCanvas);
    int64_t MeasureWrappedText(vcl::TCanvas& aCanvas, const std::u16string& aText, int64_t aWidth) const;
    std::u16string FootnoteText(const TMdNode& aNode) const;
    void ApplyFootnoteFont(vcl::TCanvas& aCanvas) const;

    void LayoutChildren(vcl::TCanvas& aCanvas, TMdRenderedLayout& aLayout, const TMdNode& aNode, int64_t aX,
        int64_t aW, int64_t& aY);
    void LayoutBlock(vcl::TCanvas& aCanvas, TMdRenderedLayout& aLayout, const TMdNode& aNode, int64_t aX,
        int64_t aW, int64_t& aY);
    void LayoutTable(vcl::TCanvas& aCanvas, TMdRenderedLayout& aLayout, const TMdNode& aTable, int64_t aX,
        int64_t aW, int64_t& aY);
    std::vector<int64_t> ComputeColumnWidths(vcl::TCanvas& aCanvas, const TMdNode& aTable, int64_t aAvailable,
        int64_t aPad);
    int64_t MeasureTableRow(vcl::TCanvas& aCanvas, const TMdNode& aRow, const std::vector<int64_t>& aWidths,
        int64_t aPad);
    int64_t MeasureInlineHeight(vcl::TCanvas& aCanvas, const TMdNode& aNode, int64_t aWidth);
    // The width of the node's last line unwrapped; aWidestPiece, when given,
    // receives the width of its widest piece that no wrap splits.
    int64_t MeasureInlineWidth(vcl::TCanvas& aCanvas, const TMdNode& aNode, int64_t* aWidestPiece = nullptr);
    static int64_t CodeLineCount(const std::u16string& aText);

    // The inlines of one block, from its first line to its last.
    void WalkAll(TWalk& aWalk, const TMdNode& aNode);
    void WalkInlines(TWalk& aWalk, const TMdNode& aNode);
    void WalkInline(TWalk& aWalk, const TMdNode& aNode);
    void EmitText(TWalk& aWalk, const std::u16string& aText);
    // aLast: the text's last word, with no blank after it in that text.
    void EmitWord(TWalk& aWalk, std::u16string_view aWord, int32_t aLineHeight, bool aLast);
    // The width of what follows the current piece without a blank between:
    // the rest of its run, up to the first blank or hard break of the block.
    int64_t GluedWidth(TWalk& aWalk);
    // The width of the children of aWalk's frame aFrame from aIndex on, and
    // of what follows them in the frames outside, up to the first blank or
    // hard break. Each child is measured once per frame.
    int64_t RunWidth(TWalk& aWalk, size_t aFrame, size_t aIndex);
    void EmitPiece(TWalk& aWalk, std::u16string_view aPiece, int32_t aLineHeight);
    void RecordChars(TWalk& aWalk, int64_t aLeft, std::u16string_view aText, int32_t aLineHeight);
    void WalkCodeSpan(TWalk& aWalk, const TMdNode& aNode, int32_t aLineHeight);
    void WalkLink(TWalk& aWalk, const TMdNode& aNode, int32_t aLineHeight);
    void WalkImage(TWalk& aWalk, const TMdNode& aNode, int32_t aLineHeight);
    void WalkCheckbox(TWalk& aWalk, const TMdNode& aNode);
    void WalkFootnoteRef(TWalk& aWalk, const TMdNode& aNode);

    void PaintChildren(TPaintPass& aPass, const TMdNode& aNode, int64_t aX, int64_t aW, int64_t& aY);
    void PaintBlock(TPaintPass& aPass, const TMdNode& aNode, int64_t aX, int64_t aW, int64_t& aY);
    void PaintTable(TPaintPass& aPass, const TMdNode& aTable, int64_t aX, int64_t aW, int64_t& aY);
    void PaintCodeLines(TPaintPass& aPass, const TMdNode& aNode, int64_t aLeft, int64_t aTop, int32_t aLineHeight);
    // The pieces of one line of a code or HTML block as they are drawn, each
    // with the canvas font set for it: aPiece(offset from the line's start,
    // text). Answers the line's width.
    template <class TPieceFn>
    int64_t WalkCodeLine(vcl::TCanvas& aCanvas, const TMdNode& aNode, std::u16string_view aLine,
        TPieceFn&& aPiece) const;
    void PaintInlines(TPaintPass& aPass, const TMdNode& aNode, int64_t aLeft, int64_t aTop, int64_t aMaxWidth,
        bool aVisible);

    TMdRenderStyle* FStyle;
    int32_t FDPI = 96;
};

} // namespace kavo::complib
