#pragma once
// Settings records for the engine's property tests and fuzz target: every
// switch of one family on, every field at its lowest or highest value, and
// records filled from a stream of random numbers, including values outside
// the fields' ranges that the engine must clamp.

#include "engine/ConfigTypes.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace kavo::formatter::properties {

// Stores any value in a field, unchecked, as a record built in code could.
inline void SetFieldRaw(TFormatterSettings& s, int AIndex, int64_t AValue)
{
    int i = 0;
#define KAVO_RAW_B(Name, Def)                                                                                          \
    if (i++ == AIndex) {                                                                                               \
        s.Name = AValue != 0;                                                                                          \
        return;                                                                                                        \
    }
#define KAVO_RAW_I(Name, ...)                                                                                          \
    if (i++ == AIndex) {                                                                                               \
        s.Name = int32_t(AValue);                                                                                      \
        return;                                                                                                        \
    }
#define KAVO_RAW_E(Name, Type, Def)                                                                                    \
    if (i++ == AIndex) {                                                                                               \
        s.Name = Type(uint8_t(AValue));                                                                                \
        return;                                                                                                        \
    }
    KAVO_SETTINGS_FIELDS(KAVO_RAW_B, KAVO_RAW_I, KAVO_RAW_E)
#undef KAVO_RAW_B
#undef KAVO_RAW_I
#undef KAVO_RAW_E
}

inline TFormatterSettings AllAlignmentSwitches(bool AKeepUserLinebreaks)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.KeepUserLinebreaks = AKeepUserLinebreaks;
    s.AlignAssignments = s.AlignEndOfLineComments = s.AlignConst = s.AlignInitializations = true;
    s.AlignTypeDefs = s.AlignTypeNames = s.AlignParameterTypes = s.AlignProperties = s.AlignTypeColon = true;
    return s;
}

// Every field at the lowest (AHighest false) or highest value it may take:
// Booleans false or true, enumerations their first or last value, integers
// the lowest value the engine keeps or the readers' maximum. Formatting
// stays on.
inline TFormatterSettings ExtremeSettings(bool AHighest)
{
    TFormatterSettings s;
    const auto& fields = SettingsFields();
    for (int i = 0; i < CSettingsFieldCount; ++i) {
        const TSettingsField& f = fields[size_t(i)];
        switch (f.Kind) {
        case fkBool: SetFieldRaw(s, i, AHighest ? 1 : 0); break;
        case fkEnum: SetFieldRaw(s, i, AHighest ? f.EnumCount - 1 : 0); break;
        case fkInteger: SetFieldRaw(s, i, AHighest ? f.Max : f.ClampMin); break;
        }
    }
    s.FormatEnabled = true;
    return s;
}

// A record drawn from ANext (any source of 32-bit numbers): each field in
// range, at a bound, or outside its range (integers down to INT32_MIN and up
// to INT32_MAX, enumerations up to 255). Formatting is on unless
// AMayDisable and the draw says otherwise.
template <typename TNext> TFormatterSettings RandomSettings(TNext&& ANext, bool AMayDisable = false)
{
    TFormatterSettings s;
    const auto& fields = SettingsFields();
    for (int i = 0; i < CSettingsFieldCount; ++i) {
        const TSettingsField& f = fields[size_t(i)];
        const uint32_t pick = ANext() % 16;
        const uint32_t r = ANext();
        switch (f.Kind) {
        case fkBool: SetFieldRaw(s, i, r & 1); break;
        case fkEnum: SetFieldRaw(s, i, pick == 0 ? int64_t(r % 256) : int64_t(r % uint32_t(f.EnumCount))); break;
        case fkInteger: {
            const int64_t lo = f.ClampMin, hi = f.Max;
            int64_t v;
            if (pick == 0) v = lo;
            else if (pick == 1) v = hi;
            else if (pick == 2) v = (r & 1) ? int64_t(INT32_MAX) : int64_t(INT32_MIN);
            else if (pick == 3) v = (r & 1) ? hi + 1 + r % 1000 : lo - 1 - r % 1000;
            // Mostly small values: large ones make large texts.
            else v = lo + int64_t(r % uint32_t(std::min<int64_t>(hi - lo + 1, pick < 12 ? 9 : 200)));
            SetFieldRaw(s, i, v);
            break;
        }
        }
    }
    if (!AMayDisable || ANext() % 8 != 0) s.FormatEnabled = true;
    return s;
}

} // namespace kavo::formatter::properties
