/*
 * Links the Profiles and Status options page to its frame class and gives the page its translated
 * leaf caption.
 */
#include "ide/ProfileStatus.h"

#include "ide/Loc.h"
#include "ide/ProfileStatusFrame.h"

namespace kavo::ide {

host::ota::TCustomFrameClass TProfileStatusOptionsPage::GetFrameClass()
{
    return TFmtBaseFrame::FrameClass<TFmtProfileStatusFrame>();
}

std::u16string TProfileStatusOptionsPage::PageLeafCaption() { return Tr(u"page.profiles"); }

} // namespace kavo::ide
