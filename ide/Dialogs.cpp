/*
 * Wraps the component library's message dialog so each box follows the IDE's theme when theming is
 * on; the three helpers only fix the icon type and buttons.
 */
#include "ide/Dialogs.h"

#include "host/ota/ToolsAPI.h"

#include <memory>

namespace kavo::ide {

using namespace host::vcl;

TModalResult ShowThemedDialog(const std::u16string& AMsg, TMsgDlgType ADlgType, TMsgDlgButtons AButtons)
{
    using namespace host::ota;
    // The deleter frees the form when the function leaves, whether ShowModal returns or raises.
    std::unique_ptr<TForm, TFreeDeleter> dialog(CreateMessageDialog(AMsg, ADlgType, AButtons));
    IPtr<IOTAIDEThemingServices> theming;
    // The theming calls run only when the services object offers the interface.
    if (Supports(BorlandIDEServices(), theming) && theming->GetIDEThemingEnabled())
        theming->ApplyTheme(dialog.get());
    return dialog->ShowModal();
}

void ThemedInfo(const std::u16string& AMsg) { ShowThemedDialog(AMsg, mtInformation, {mbOK}); }

void ThemedError(const std::u16string& AMsg) { ShowThemedDialog(AMsg, mtError, {mbOK}); }

bool ThemedConfirm(const std::u16string& AMsg) { return ShowThemedDialog(AMsg, mtConfirmation, {mbYes, mbNo}) == mrYes; }

} // namespace kavo::ide
