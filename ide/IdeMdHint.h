#pragma once
// The markdown hint as the plug-in shows it: in the IDE theme's tooltip
// colours while the IDE has theming switched on, else in the system's.

#include "components/MdHint.h"

namespace kavo::ide {

class TKavoIdeMdHint : public complib::TKavoMdHint {
public:
    using TKavoMdHint::TKavoMdHint;
    host::vcl::String ClassName() const override { return u"TKavoIdeMdHint"; }

    // The system's info colours, replaced by the IDE style's colours for
    // them when the IDE's theming services report theming as enabled. Asked
    // before every sizing and painting, so a theme switch shows at the next hint.
    void GetThemeColors(host::vcl::TColor& Back, host::vcl::TColor& Text) override;
};

// The shared markdown hint is created as a TKavoIdeMdHint from now on.
void InstallIdeMdHint();

} // namespace kavo::ide
