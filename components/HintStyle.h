#pragma once
// The look of a markdown hint: the markdown render style of its text, the
// width the text is laid out for, the padding around it, and the colours of
// the hint's body and border.

#include "components/MarkdownRenderer.h"
#include "host/vcl/Classes.h"
#include "host/vcl/Graphics.h"

#include <cstdint>
#include <memory>

namespace kavo::complib {

class TKavoInfoHintStyle : public vcl::TComponent {
public:
    explicit TKavoInfoHintStyle(vcl::TComponent* aOwner);
    ~TKavoInfoHintStyle() override;
    vcl::String ClassName() const override { return u"TKavoInfoHintStyle"; }

    // Owned; the setter copies the given style into it.
    TMdRenderStyle* MarkdownStyle() const { return FMarkdownStyle.get(); }
    void SetMarkdownStyle(TMdRenderStyle* aValue);
    // Pixels at 96 DPI: the width of the rendered text, at least 40.
    int32_t MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int32_t aValue);
    // Pixels at 96 DPI between the window edge and the text, at least 0.
    int32_t Padding() const { return FPadding; }
    void SetPadding(int32_t aValue);
    vcl::TColor BackColor() const { return FBackColor; }
    void SetBackColor(vcl::TColor aValue);
    vcl::TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(vcl::TColor aValue);
    // Milliseconds; stored for hosts that want it, read by nothing here.
    int32_t ShowDelay() const { return FShowDelay; }
    void SetShowDelay(int32_t aValue) { FShowDelay = aValue; }

    // After a change of any value above but ShowDelay, or of the markdown style.
    vcl::TNotifyEvent OnChange;

private:
    void StyleChanged(vcl::TObject* aSender);
    void Changed();
    template <typename T>
    void SetValue(T& aField, T aValue)
    {
        if (aField == aValue)
            return;
        aField = aValue;
        Changed();
    }

    std::unique_ptr<TMdRenderStyle> FMarkdownStyle;
    int32_t FMaxWidth = 420;
    int32_t FPadding = 8;
    vcl::TColor FBackColor = vcl::clInfoBk;
    vcl::TColor FBorderColor = vcl::clWindowFrame;
    int32_t FShowDelay = 350;
};

} // namespace kavo::complib
