#pragma once
// Every message of the plug-in is a standard message box of the component
// library, styled with the IDE's theme when the IDE has theming switched on.
// Failures of the IDE or the library are not caught here.

#include "host/vcl/Dialogs.h"

#include <string>

namespace kavo::ide {

// Builds the message dialog, applies the IDE theme when theming is enabled,
// shows it modally and frees it; returns the modal result.
host::vcl::TModalResult ShowThemedDialog(const std::u16string& AMsg, host::vcl::TMsgDlgType ADlgType,
                                             host::vcl::TMsgDlgButtons AButtons);

// Information box with OK.
void ThemedInfo(const std::u16string& AMsg);
// Error box with OK.
void ThemedError(const std::u16string& AMsg);
// Confirmation with Yes and No; true only when the user chose Yes.
bool ThemedConfirm(const std::u16string& AMsg);

} // namespace kavo::ide
