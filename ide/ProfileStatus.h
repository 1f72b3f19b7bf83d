#pragma once
// The options-dialog page "Profiles and Status" (reset, profile import and
// export, .editorconfig export).

#include "ide/Options.h"

namespace kavo::ide {

class TProfileStatusOptionsPage : public TFormatterOptionsPage {
public:
    // TFmtProfileStatusFrame.
    host::ota::TCustomFrameClass GetFrameClass() override;
    // "Profiles and Status", German "Profile und Status".
    std::u16string PageLeafCaption() override;
};

} // namespace kavo::ide
