#pragma once
// Start-up and shut-down of the plug-in, its package wizard, the German
// engine texts, and the registration of its option pages with the IDE's
// options dialog.
//
// Start-up, in this order: the UI language, the IDE-themed markdown hint
// class, the German engine texts, the wizard, the branding, the
// code-formatter object (or, without the IDE's code-formatter service, the
// takeover of the IDE's format action), the option pages, and the stored
// settings as the base settings. Shut-down frees the shared markdown hint,
// unregisters the option pages, removes the code-formatter object (or gives
// the format action back), removes the branding and frees the engine texts.
// The wizard is left to the IDE.

#include "host/ota/ToolsAPI.h"

#include <vector>

namespace kavo::ide {

class TFormatterWizard : public host::ota::TNotifierObject, public host::ota::IOTAWizard {
public:
    host::ota::HRESULT QueryInterface(const host::ota::TGUID& IID, void** Obj) override;
    host::ota::String GetIDString() override;
    host::ota::String GetName() override;
    host::ota::TWizardState GetState() override;
    // Formats the active source file.
    void Execute() override;
};

// In a German IDE: the engine's table of texts, holding every engine text
// that has a German resource (possibly none). In English: nothing.
void LoadEngineStrings();

// Registers the nine option pages in their order. While the IDE's options
// service is missing, a retry is queued on the main thread (at most 100 in
// all); nothing happens once registered or after UnregisterOptionsPages.
void RegisterOptionsPages();
// Unregisters and releases the pages and drops any queued retry; from then
// on no registration takes place.
void UnregisterOptionsPages();

// The initialisation and finalisation of the plug-in's last unit; each runs
// once per load of the package.
void RegisterStartUp();
void RegisterShutDown();

// ---- for tests and the scenario host
// The registered pages in order (empty when none are registered).
std::vector<host::ota::IPtr<host::ota::INTAAddInOptions>> RegisteredOptionsPages();
// Retries of the page registration queued so far.
int32_t OptionsPageRetries();
// Start-up found the IDE's code-formatter service.
bool NativeFormatterFlag();
// The unit's state as a fresh load of the package finds it.
void ResetRegisterState();

} // namespace kavo::ide
