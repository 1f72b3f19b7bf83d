/*
 * Keeps the optional translation table and looks texts up in it, falling back to English. The
 * one-argument EngineText finds the key's English text at the same index of the parallel array,
 * then defers to the two-argument form.
 */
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
        // The transparent hash and equal_to<> let find take the view without building a string.
        const auto it = GEngineStrings->find(key);
        if (it != GEngineStrings->end()) return it->second;
    }
    return std::u16string(englishDefault);
}

std::u16string EngineText(std::u16string_view key)
{
    for (size_t i = 0; i < CEngineLocKeys.size(); ++i)
        if (CEngineLocKeys[i] == key) return EngineText(key, CEngineLocEnglish[i]);
    return EngineText(key, key);
}

std::u16string EngineRangeHint(int32_t low, int32_t high)
{
    return platform::FormatInts(EngineText(u"engine.ec.expect.range"),
                                {low, high});
}

} // namespace kavo::formatter
