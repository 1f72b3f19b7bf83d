/*
 * Implements the hint style's setters and change notification: each setter clamps its value and
 * stores it through SetValue, which fires OnChange only when the stored value differs, and changes
 * to the owned markdown style reach the same OnChange through StyleChanged.
 */
#include "components/HintStyle.h"

#include <algorithm>

namespace kavo::complib {

using namespace kavo::host::vcl;

TKavoInfoHintStyle::TKavoInfoHintStyle(TComponent* aOwner)
    : TComponent(aOwner), FMarkdownStyle(std::make_unique<TMdRenderStyle>())
{
    FMarkdownStyle->OnChange = [this](TObject* sender) { StyleChanged(sender); };
}

TKavoInfoHintStyle::~TKavoInfoHintStyle() { FMarkdownStyle.reset(); }

void TKavoInfoHintStyle::SetMarkdownStyle(TMdRenderStyle* aValue) { FMarkdownStyle->Assign(aValue); }

// A width below 40, such as 10, stores 40, and setting 10 again then fires nothing.
void TKavoInfoHintStyle::SetMaxWidth(int32_t aValue) { SetValue(FMaxWidth, std::max(aValue, 40)); }

void TKavoInfoHintStyle::SetPadding(int32_t aValue) { SetValue(FPadding, std::max(aValue, 0)); }

void TKavoInfoHintStyle::SetBackColor(TColor aValue) { SetValue(FBackColor, aValue); }

void TKavoInfoHintStyle::SetBorderColor(TColor aValue) { SetValue(FBorderColor, aValue); }

void TKavoInfoHintStyle::StyleChanged(TObject*) { Changed(); }

void TKavoInfoHintStyle::Changed()
{
    if (OnChange)
        OnChange(this);
}

} // namespace kavo::complib
