#pragma once
// Start-up and shut-down of the plug-in, and its package wizard.
//
// For now this only proves the loading path: start-up registers the wizard,
// shut-down has nothing to undo. The plug-in's real start-up and shut-down
// steps replace the bodies of RegisterStartUp and RegisterShutDown.

#include "platform/ota/ToolsAPI.h"

namespace kavo::ide {

class TFormatterWizard : public platform::ota::TNotifierObject, public platform::ota::IOTAWizard {
public:
    platform::ota::HRESULT QueryInterface(const platform::ota::TGUID& IID, void** Obj) override;
    platform::ota::String GetIDString() override;
    platform::ota::String GetName() override;
    platform::ota::TWizardState GetState() override;
    void Execute() override;
};

// The initialisation and finalisation of the plug-in's last unit; each runs
// once per load of the package.
void RegisterStartUp();
void RegisterShutDown();

} // namespace kavo::ide
