#pragma once
// A balloon hint that shows its text as rendered markdown. The text is parsed
// and laid out once per text, width, DPI and style fonts and spacings; colour
// changes of the style reuse the layout and show at the next paint. The
// window is the scaled maximum width plus padding wide, whatever the text,
// unless a line of a code block needs more at the hint's DPI: then it is as
// wide as that line needs, up to twice the scaled maximum width. Its body is
// a rounded rectangle, with an arrow in the balloon style.

#include "components/HintStyle.h"
#include "components/MarkdownParser.h"
#include "components/MarkdownRenderer.h"
#include "host/vcl/Controls.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kavo::complib {

class TKavoMarkdownBalloonHint : public vcl::TBalloonHint {
public:
    explicit TKavoMarkdownBalloonHint(vcl::TComponent* aOwner);
    ~TKavoMarkdownBalloonHint() override;
    vcl::String ClassName() const override { return u"TKavoMarkdownBalloonHint"; }

    // The style in use when set from outside (not owned; nil: the hint's own).
    TKavoInfoHintStyle* HintStyle() const { return FHintStyle; }
    void SetHintStyle(TKavoInfoHintStyle* aValue);

    // Every "|" becomes U+E000, so a control's hint text survives the
    // library's split into title and description whole.
    static std::u16string EncodeHint(const std::u16string& aMarkdown);

    void SetHintSize(vcl::TCustomHintWindow* HintWindow) override;
    void PaintHint(vcl::TCustomHintWindow* HintWindow) override;

    // How many times a text was parsed and laid out (the cache missed).
    int32_t LayoutCount() const { return FLayoutCount; }
    // The layout of the text last sized or painted (nil before), filled
    // further by every paint, and the width it was made for.
    const TMdRenderedLayout* RenderedLayout() const { return FLayout.get(); }
    int32_t RenderWidth() const { return FRenderWidth; }

protected:
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
    struct TMetrics {
        int32_t Dpi;
        int32_t Pad;
        int32_t Arrow;
    };

    TKavoInfoHintStyle* GetEffectiveStyle();
    // Brings the style's base font to the DPI of the screen the hint shows
    // on (keeping its point size), then measures at that DPI.
    TMetrics Metrics(TKavoInfoHintStyle& aStyle) const;
    // The title alone, or title, a blank line and the description; U+E000
    // back to "|".
    static std::u16string ComposeHintText(const std::u16string& aTitle, const std::u16string& aDescription);
    void EnsureLayout(vcl::TCanvas& aCanvas, const std::u16string& aText, TKavoInfoHintStyle& aStyle, int32_t aDpi);
    void DropLayout();

    TKavoInfoHintStyle* FHintStyle = nullptr;
    TKavoInfoHintStyle* FOwnStyle = nullptr;
    std::unique_ptr<TMdParser> FParser;
    std::unique_ptr<TMdRenderer> FRenderer;
    std::unique_ptr<TMdNode> FDoc;
    std::unique_ptr<TMdRenderedLayout> FLayout;
    std::u16string FCacheKey;
    int32_t FRenderWidth = 0;
    int32_t FLayoutCount = 0;
};

} // namespace kavo::complib
