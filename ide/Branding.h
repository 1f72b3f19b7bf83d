#pragma once
// The plug-in's place on the IDE's splash screen and in its about box, and
// the plug-in's version string (also shown by the option frames).

#include <cstdint>
#include <string>

namespace kavo::ide {

// The file version of the plug-in's own module as "a.b.c.d"; empty when the
// module or its version block cannot be read.
std::u16string GetBplVersion();

// Adds the splash-screen entry (its bitmap is released at once) and, when
// the IDE offers an about box, the about-box entry, which keeps its bitmap
// until it is removed. A second call while the entry exists adds nothing.
void RegisterBranding();
// Removes the about-box entry and releases its bitmap; a second call does
// nothing.
void UnregisterBranding();

// The about-box entry's index (-1 when there is none) and its bitmap handle
// (0 when there is none), for tests and the scenario host.
int32_t AboutBoxEntryIndex();
uintptr_t AboutBoxBitmap();

} // namespace kavo::ide
