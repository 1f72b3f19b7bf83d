#pragma once
// The plug-in's own module: its handle and the resources that come with it
// (German texts as RCDATA "DE." + key, the bitmap "FORMATTERLOGO", the
// version block). The module is registered before the plug-in starts up and
// forgotten after it has shut down, as the loader maps and unmaps a module.

#include "host/win/Resources.h"

#include <span>

namespace kavo::ide {

// The plug-in module's handle; nullptr while it is not registered.
host::win::HINSTANCE HInstance();

// Registers the module under the file of the image that holds the plug-in's
// code and fills its resources; a second call does nothing.
void RegisterPluginModule();
void UnregisterPluginModule();

// One RCDATA text of the module, e.g. {u"DE.PAGE.GENERAL", u"Allgemein"}.
struct TResText {
    const char16_t* Name;
    const char16_t* Text;
};

// The German texts that the module carries (see UiTexts.h).
std::span<const TResText> GermanTexts();

} // namespace kavo::ide
