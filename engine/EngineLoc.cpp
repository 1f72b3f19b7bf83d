#include "engine/EngineLoc.h"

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

} // namespace kavo::formatter
