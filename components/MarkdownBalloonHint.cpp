#include "components/MarkdownBalloonHint.h"

#include "platform/Text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace kavo::complib {

using namespace kavo::host::vcl;
using kavo::platform::IntToStr;

namespace {

constexpr char16_t CEncodedBar = u'\uE000';
// Outside the hint's shape; the host may treat it as transparent.
constexpr TColor COutsideColor = 0x00FF00;

int32_t Clamp32(int64_t aValue)
{
    return int32_t(std::clamp<int64_t>(aValue, 0, std::numeric_limits<int32_t>::max()));
}

std::u16string Replace(std::u16string aText, char16_t aFrom, char16_t aTo)
{
    std::replace(aText.begin(), aText.end(), aFrom, aTo);
    return aText;
}

std::u16string Field(const std::u16string& aText) { return IntToStr(int64_t(aText.size())) + u":" + aText; }

// What a layout depends on besides text, width and DPI: the style object and
// its fonts and spacings. Colours are left out: they only matter to painting.
std::u16string StyleKey(const TMdRenderStyle& aStyle)
{
    const TFont& base = *aStyle.BaseFont();
    std::u16string key = IntToStr(int64_t(reinterpret_cast<uintptr_t>(&aStyle))) + u"|" + Field(base.Name()) + u"|"
        + IntToStr(base.Height()) + u"|" + IntToStr(base.PixelsPerInch()) + u"|"
        + IntToStr(int64_t(base.Style().Bits())) + u"|" + Field(aStyle.MonoFontName());
    for (int32_t level = 1; level <= 6; ++level) {
        const TMdHeadingFont& h = *aStyle.GetHeading(level);
        key += u"|" + Field(h.FontName()) + u"|" + IntToStr(h.FontSize()) + u"|"
            + IntToStr(int64_t(h.FontStyle().Bits()));
    }
    return key + u"|" + IntToStr(aStyle.ParagraphSpacing()) + u"|" + IntToStr(aStyle.ListIndent()) + u"|"
        + IntToStr(aStyle.BlockquoteIndent());
}

// Puts the canvas's viewport origin and clip region back when it goes out of
// scope, also when painting raised an error.
class TCanvasStateGuard {
public:
    explicit TCanvasStateGuard(TCanvas& aCanvas) : FCanvas(aCanvas), FOrigin(aCanvas.ViewportOrg())
    {
        if (const TRegion* clip = aCanvas.ClipRgn())
            FClip = *clip;
    }
    ~TCanvasStateGuard()
    {
        FCanvas.SetViewportOrg(FOrigin);
        FCanvas.SelectClipRgn(FClip ? &*FClip : nullptr);
    }
    TCanvasStateGuard(const TCanvasStateGuard&) = delete;
    TCanvasStateGuard& operator=(const TCanvasStateGuard&) = delete;

private:
    TCanvas& FCanvas;
    TPoint FOrigin;
    std::optional<TRegion> FClip;
};

} // namespace

TKavoMarkdownBalloonHint::TKavoMarkdownBalloonHint(TComponent* aOwner)
    : TBalloonHint(aOwner), FParser(std::make_unique<TMdParser>())
{
}

TKavoMarkdownBalloonHint::~TKavoMarkdownBalloonHint()
{
    DropLayout();
    FParser.reset();
}

void TKavoMarkdownBalloonHint::SetHintStyle(TKavoInfoHintStyle* aValue)
{
    if (aValue == FHintStyle)
        return;
    if (FHintStyle)
        RemoveFreeNotification(FHintStyle);
    FHintStyle = aValue;
    // The cached layout measured with the other style's fonts.
    DropLayout();
    if (FHintStyle)
        FHintStyle->FreeNotification(this);
}

void TKavoMarkdownBalloonHint::Notification(TComponent* AComponent, TOperation Operation)
{
    TBalloonHint::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent)
        return;
    if (AComponent == FHintStyle)
        SetHintStyle(nullptr);
    if (AComponent == FOwnStyle) {
        FOwnStyle = nullptr;
        DropLayout();
    }
}

std::u16string TKavoMarkdownBalloonHint::EncodeHint(const std::u16string& aMarkdown)
{
    return Replace(aMarkdown, u'|', CEncodedBar);
}

std::u16string TKavoMarkdownBalloonHint::ComposeHintText(
    const std::u16string& aTitle, const std::u16string& aDescription)
{
    std::u16string text = aTitle;
    if (!aDescription.empty())
        text += u"\r\n\r\n" + aDescription;
    return Replace(std::move(text), CEncodedBar, u'|');
}

TKavoInfoHintStyle* TKavoMarkdownBalloonHint::GetEffectiveStyle()
{
    if (FHintStyle)
        return FHintStyle;
    if (!FOwnStyle)
        FOwnStyle = new TKavoInfoHintStyle(this);
    return FOwnStyle;
}

TKavoMarkdownBalloonHint::TMetrics TKavoMarkdownBalloonHint::Metrics(TKavoInfoHintStyle& aStyle) const
{
    // A font keeps the DPI it was made at; a hint made before the screen's
    // DPI was known (or changed) would otherwise stay laid out at that one.
    TFont& base = *aStyle.MarkdownStyle()->BaseFont();
    if (MonitorPixelsPerInch() > 0)
        base.SetPixelsPerInch(MonitorPixelsPerInch());
    TMetrics m;
    m.Dpi = base.PixelsPerInch();
    if (m.Dpi <= 0)
        m.Dpi = 96;
    m.Pad = MulDiv(aStyle.Padding(), m.Dpi, 96);
    m.Arrow = Style() == bhsBalloon ? MulDiv(10, MonitorPixelsPerInch(), 96) : 0;
    return m;
}

void TKavoMarkdownBalloonHint::DropLayout()
{
    FLayout.reset();
    FDoc.reset();
    FRenderer.reset();
    FCacheKey.clear();
}

void TKavoMarkdownBalloonHint::EnsureLayout(
    TCanvas& aCanvas, const std::u16string& aText, TKavoInfoHintStyle& aStyle, int32_t aDpi)
{
    const int32_t rw = MulDiv(aStyle.MaxWidth(), aDpi, 96);
    std::u16string key = IntToStr(rw) + u"|" + IntToStr(aDpi) + u"|" + StyleKey(*aStyle.MarkdownStyle()) + u"|" + aText;
    if (FLayout && key == FCacheKey)
        return;
    DropLayout();
    FDoc = FParser->Parse(aText);
    FRenderer = std::make_unique<TMdRenderer>(aStyle.MarkdownStyle());
    FLayout = FRenderer->Layout(aCanvas, FDoc.get(), rw, aDpi);
    FRenderWidth = rw;
    // Fonts do not grow in step with the DPI, so a code line that the width
    // holds at one DPI can be too long for it at another. Code never wraps:
    // the hint grows to hold its widest line, up to twice its width (past
    // that a hint is no hint any more, and the line is cut at the edge).
    const int32_t codeWidth = int32_t(std::min<int64_t>(FLayout->CodeWidth(), 2 * int64_t(rw)));
    if (codeWidth > rw) {
        FLayout = FRenderer->Layout(aCanvas, FDoc.get(), codeWidth, aDpi);
        FRenderWidth = codeWidth;
    }
    FCacheKey = std::move(key);
    ++FLayoutCount;
}

void TKavoMarkdownBalloonHint::SetHintSize(TCustomHintWindow* HintWindow)
{
    if (!HintWindow)
        return;
    TKavoInfoHintStyle& style = *GetEffectiveStyle();
    const TMetrics m = Metrics(style);
    EnsureLayout(*HintWindow->Canvas(), ComposeHintText(HintWindow->Title, HintWindow->Description), style, m.Dpi);
    HintWindow->SetBounds(HintWindow->Left(), HintWindow->Top(), Clamp32(int64_t(FRenderWidth) + 2 * int64_t(m.Pad)),
        Clamp32(int64_t(FLayout->TotalHeight()) + 2 * int64_t(m.Pad) + m.Arrow));
}

void TKavoMarkdownBalloonHint::PaintHint(TCustomHintWindow* HintWindow)
{
    if (!HintWindow)
        return;
    TKavoInfoHintStyle& style = *GetEffectiveStyle();
    const TMetrics m = Metrics(style);
    TCanvas& canvas = *HintWindow->Canvas();
    const int32_t w = HintWindow->Width();
    const int32_t h = HintWindow->Height();
    const bool balloon = Style() == bhsBalloon;
    TRect body{0, 0, w, h};
    if (balloon && HintWindow->PopAbove)
        body.Bottom = h - m.Arrow;
    else if (balloon)
        body.Top = m.Arrow;

    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(COutsideColor);
    canvas.FillRect({0, 0, w, h});

    const int32_t r = MulDiv(8, m.Dpi, 96);
    TRegion shape = TRegion::RoundRect(body.Left, body.Top, body.Right + 1, body.Bottom + 1, r, r);
    if (balloon) {
        const int32_t a = m.Arrow;
        const int32_t ax = std::max(w / 2 - a, a);
        const std::vector<TPoint> tip = HintWindow->PopAbove
            ? std::vector<TPoint>{{ax, h - 1}, {ax - a, h - a}, {ax + a, h - a}}
            : std::vector<TPoint>{{ax, 0}, {ax - a, a}, {ax + a, a}};
        shape = shape.Union(TRegion::Polygon(tip));
    }
    canvas.FillRgn(shape, style.BackColor());
    canvas.FrameRgn(shape, style.BorderColor(), 1, 1);

    EnsureLayout(canvas, ComposeHintText(HintWindow->Title, HintWindow->Description), style, m.Dpi);

    const TCanvasStateGuard restore(canvas);
    const TPoint origin = canvas.ViewportOrg();
    const TRegion clip = shape.Offset(origin.X, origin.Y);  // the clip is in device coordinates
    canvas.SelectClipRgn(&clip);
    canvas.SetViewportOrg({origin.X + body.Left + m.Pad, origin.Y + body.Top + m.Pad});
    FRenderer->Paint(canvas, *FLayout, FDoc.get(), 0, {0, 0, FRenderWidth, FLayout->TotalHeight()}, FRenderWidth);
}

} // namespace kavo::complib
