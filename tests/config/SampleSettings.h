#pragma once
// Settings records for round-trip tests, built through the field table so
// that every field takes part.

#include "engine/ConfigTypes.h"

#include <random>
#include <vector>

namespace kavo::formatter::samples {

// Every field at its lowest (or highest) accepted value.
inline TFormatterSettings SettingsAtBound(bool highest)
{
    TFormatterSettings s;
    const auto& fields = SettingsFields();
    for (int i = 0; i < CSettingsFieldCount; ++i)
        SetFieldOrdinal(s, i, highest ? fields[i].Max : fields[i].Min);
    return s;
}

// A record whose every field holds an accepted value chosen from the seed.
inline TFormatterSettings RandomSettings(unsigned seed)
{
    std::mt19937 gen(seed);
    TFormatterSettings s;
    const auto& fields = SettingsFields();
    for (int i = 0; i < CSettingsFieldCount; ++i) {
        std::uniform_int_distribution<int32_t> pick(fields[i].Min, fields[i].Max);
        SetFieldOrdinal(s, i, pick(gen));
    }
    return s;
}

// Defaults, both bounds and a handful of random records.
inline std::vector<TFormatterSettings> InRangeSamples()
{
    std::vector<TFormatterSettings> samples = {TFormatterSettings::Default(), SettingsAtBound(false),
                                               SettingsAtBound(true)};
    for (unsigned seed = 1; seed <= 20; ++seed) samples.push_back(RandomSettings(seed));
    return samples;
}

} // namespace kavo::formatter::samples
