/*
 * Backs the generic field accessors with one constexpr row per setting, built from the same macro
 * list as the record. Parallel getter and setter tables hold one function pointer per row, so a
 * single index reaches a field's name, bounds and value. Name lookups yield that index, and bounds
 * checks and stores go through FieldBounds. ClampSettings copies a record and pulls every field
 * into the engine's range. The case helpers at the end re-case the ASCII letters of one word.
 */
#include "engine/ConfigTypes.h"

#include "platform/Text.h"

#include <algorithm>
#include <limits>

namespace kavo::formatter {

TFormatterSettings TFormatterSettings::Default() { return TFormatterSettings{}; }

namespace {

// Rows expand in the order of KAVO_SETTINGS_FIELDS, so row i here, sf enumerator i and entry i of
// CGetters and CSetters all name the same field. Boolean rows get 0..1; enumeration rows get
// 0..EnumCount-1 with ClampMin 0.
constexpr std::array<TSettingsField, CSettingsFieldCount> CFields = {{
#define KAVO_SF_B(Name, Def) {u## #Name, fkBool, TSettingsEnum::None, 0, (Def) ? 1 : 0, 0, 0, 1},
#define KAVO_SF_I(Name, Def, Min, ClampMin, Max) {u## #Name, fkInteger, TSettingsEnum::None, 0, Def, Min, ClampMin, Max},
#define KAVO_SF_E(Name, Type, Def) \
    {u## #Name, fkEnum, CEnumId<Type>, CEnumCount<Type>, Def, 0, 0, CEnumCount<Type> - 1},
    KAVO_SETTINGS_FIELDS(KAVO_SF_B, KAVO_SF_I, KAVO_SF_E)
#undef KAVO_SF_B
#undef KAVO_SF_I
#undef KAVO_SF_E
}};

// Every row is well formed: the default lies within the bounds, the clamp
// floor never above the readers' floor.
constexpr bool RowsConsistent()
{
    for (const auto& f : CFields) {
        if (f.ClampMin > f.Min || f.Min > f.Max) return false;
        if (f.Default < f.Min || f.Default > f.Max) return false;
        // An enumeration row needs a count above zero and any other row a count of zero;
        // ClampSettings reads EnumCount only for enumeration rows.
        if ((f.Kind == fkEnum) != (f.EnumCount > 0)) return false;
    }
    return true;
}
static_assert(RowsConsistent(), "settings field table has an inconsistent row");

using TGetter = int32_t (*)(const TFormatterSettings&);
using TSetter = void (*)(TFormatterSettings&, int32_t);

constexpr std::array<TGetter, CSettingsFieldCount> CGetters = {{
#define KAVO_SF_B(Name, ...) [](const TFormatterSettings& s) -> int32_t { return s.Name ? 1 : 0; },
#define KAVO_SF_I(Name, ...) [](const TFormatterSettings& s) -> int32_t { return s.Name; },
#define KAVO_SF_E(Name, ...) [](const TFormatterSettings& s) -> int32_t { return static_cast<int32_t>(s.Name); },
    KAVO_SETTINGS_FIELDS(KAVO_SF_B, KAVO_SF_I, KAVO_SF_E)
#undef KAVO_SF_B
#undef KAVO_SF_I
#undef KAVO_SF_E
}};

constexpr std::array<TSetter, CSettingsFieldCount> CSetters = {{
#define KAVO_SF_B(Name, ...) [](TFormatterSettings& s, int32_t v) { s.Name = v != 0; },
#define KAVO_SF_I(Name, ...) [](TFormatterSettings& s, int32_t v) { s.Name = v; },
#define KAVO_SF_E(Name, Type, Def) [](TFormatterSettings& s, int32_t v) { s.Name = static_cast<Type>(v); },
    KAVO_SETTINGS_FIELDS(KAVO_SF_B, KAVO_SF_I, KAVO_SF_E)
#undef KAVO_SF_B
#undef KAVO_SF_I
#undef KAVO_SF_E
}};

bool ValidIndex(int index) { return index >= 0 && index < CSettingsFieldCount; }

} // namespace

const std::array<TSettingsField, CSettingsFieldCount>& SettingsFields() { return CFields; }

int FindSettingsField(std::u16string_view name)
{
    for (int i = 0; i < CSettingsFieldCount; ++i)
        if (CFields[i].Name == name) return i;
    return -1;
}

int FindSettingsFieldText(std::u16string_view name)
{
    for (int i = 0; i < CSettingsFieldCount; ++i)
        if (platform::SameText(CFields[i].Name, name)) return i;
    return -1;
}

int32_t GetFieldOrdinal(const TFormatterSettings& settings, int index)
{
    return ValidIndex(index) ? CGetters[index](settings) : 0;
}

TFieldBounds FieldBounds(int index, TFieldRange range)
{
    // {0, -1} has Low above High, so FieldAccepts rejects every value and SetFieldOrdinal never
    // indexes CSetters with a bad index.
    if (!ValidIndex(index)) return {0, -1};
    const TSettingsField& f = CFields[index];
    if (range == frRecord && f.Kind == fkInteger)
        return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    // For DoNotIndentAfterPos, frReader gives 1..100000 and frEngine gives -100000..100000; for
    // RightMargin, frEngine gives 0..100000.
    return {range == frEngine ? f.ClampMin : f.Min, f.Max};
}

bool FieldAccepts(int index, int32_t value, TFieldRange range)
{
    const TFieldBounds b = FieldBounds(index, range);
    return value >= b.Low && value <= b.High;
}

bool SetFieldOrdinal(TFormatterSettings& settings, int index, int32_t value, TFieldRange range)
{
    if (!FieldAccepts(index, value, range)) return false;
    CSetters[index](settings, value);
    return true;
}

TFormatterSettings ClampSettings(const TFormatterSettings& settings)
{
    TFormatterSettings r = settings;
    for (int i = 0; i < CSettingsFieldCount; ++i) {
        const TSettingsField& f = CFields[i];
        // Booleans need nothing, since the getter yields only 0 or 1. An integer RightMargin of -5
        // becomes 0, and a KeywordCase ordinal of 9 becomes its default, capLower.
        const int32_t v = CGetters[i](r);
        if (f.Kind == fkInteger)
            CSetters[i](r, std::clamp(v, f.ClampMin, f.Max));
        else if (f.Kind == fkEnum && (v < 0 || v >= f.EnumCount))
            CSetters[i](r, f.Default);
    }
    return r;
}

void ApplyCapitalizationInPlace(std::u16string& word, TCapitalization cap)
{
    switch (cap) {
    case capUpper:
        for (auto& c : word) c = platform::AsciiUpper(c);
        break;
    case capLower:
        for (auto& c : word) c = platform::AsciiLower(c);
        break;
    case capFirstUp:
        // Lower-casing everything first makes the result independent of the input's case: "bEGIN"
        // becomes "begin", then "Begin". An empty word stays empty.
        for (auto& c : word) c = platform::AsciiLower(c);
        if (!word.empty()) word[0] = platform::AsciiUpper(word[0]);
        break;
    case capAsIs:
    case capUnifyFirst:
    default:
        break;
    }
}

std::u16string ApplyCapitalization(std::u16string_view word, TCapitalization cap)
{
    // Copies the view into a new string and re-cases that copy, so the caller's text is untouched.
    std::u16string r(word);
    ApplyCapitalizationInPlace(r, cap);
    return r;
}

} // namespace kavo::formatter
