#include "ide/IdeMdHint.h"

#include "host/ota/ToolsAPI.h"
#include "host/vcl/Graphics.h"

namespace kavo::ide {

using namespace platform::ota;
using platform::vcl::TColor;

void TKavoIdeMdHint::GetThemeColors(TColor& Back, TColor& Text)
{
    TKavoMdHint::GetThemeColors(Back, Text);
    IPtr<IOTAIDEThemingServices> theming;
    if (!Supports(BorlandIDEServices(), theming) || !theming->GetIDEThemingEnabled())
        return;
    if (TCustomStyleServices* style = theming->GetStyleServices()) {
        Back = style->GetSystemColor(platform::vcl::clInfoBk);
        Text = style->GetSystemColor(platform::vcl::clInfoText);
    }
}

void InstallIdeMdHint() { complib::SetMdHintClass(complib::MdHintClassOf<TKavoIdeMdHint>()); }

} // namespace kavo::ide
