#include "engine/EngineLoc.h"

#include "platform/Text.h"

namespace kavo::formatter {

std::unique_ptr<TEngineStrings> GEngineStrings;

void SetEngineStrings(TEngineStrings texts)
{
    GEngineStrings = std::make_unique<TEngineStrings>(std::move(texts));
}

void ClearEngineStrings() { GEngineStrings.reset(); }

std::u16string EngineText(std::u16string_view key, std::u16string_view englishDefault)
{
    if (GEngineStrings) {
        const auto it = GEngineStrings->find(key);
        if (it != GEngineStrings->end()) return it->second;
    }
    return std::u16string(englishDefault);
}

std::u16string EngineRangeHint(int32_t low, int32_t high)
{
    return platform::FormatInts(EngineText(u"engine.ec.expect.range", u"(expected an integer from %d to %d)"),
                                {low, high});
}

} // namespace kavo::formatter
