/*
 * Gives the shared markdown hint the IDE theme's tooltip colours by overriding the base class's
 * colours from the IDE style services. The install function makes this subclass the one the hint
 * is created from.
 */
#include "ide/IdeMdHint.h"

#include "host/ota/ToolsAPI.h"
#include "host/vcl/Graphics.h"

namespace kavo::ide {

using namespace host::ota;
using host::vcl::TColor;

void TKavoIdeMdHint::GetThemeColors(TColor& Back, TColor& Text)
{
    // The base colours come first, so they stay when theming services are missing or disabled, or
    // when no style is returned.
    TKavoMdHint::GetThemeColors(Back, Text);
    IPtr<IOTAIDEThemingServices> theming;
    if (!Supports(BorlandIDEServices(), theming) || !theming->GetIDEThemingEnabled())
        return;
    if (TCustomStyleServices* style = theming->GetStyleServices()) {
        Back = style->GetSystemColor(host::vcl::clInfoBk);
        Text = style->GetSystemColor(host::vcl::clInfoText);
    }
}

void InstallIdeMdHint() { complib::SetMdHintClass(complib::MdHintClassOf<TKavoIdeMdHint>()); }

} // namespace kavo::ide
