#include "ide/PluginModule.h"

namespace kavo::ide {

namespace {

// Resource name ("DE." + text key in capitals) and German text; line breaks
// are single LF characters.
constexpr TResText kGermanTexts[] = {
    {u"DE.PAGE.GENERAL", u"Allgemein"},
};

} // namespace

std::span<const TResText> GermanTexts() { return kGermanTexts; }

} // namespace kavo::ide
