/*
 * Turns settings into a name-to-integer table and back by walking the shared field table in index
 * order. Encode writes the schema version and each field's ordinal under the field's name, and
 * Decode starts from the defaults and overwrites only fields whose names it finds.
 */
#include "config/ConfigStore.h"

namespace kavo::formatter {

TSettingsDictionary TFormatterSettingsCodec::Encode(const TFormatterSettings& ASettings)
{
    TSettingsDictionary values;
    values.emplace(CSchemaVersionKey, CSchemaVersion);
    const auto& fields = SettingsFields();
    for (int i = 0; i < CSettingsFieldCount; ++i)
        values.emplace(fields[i].Name, GetFieldOrdinal(ASettings, i));
    return values;
}

TFormatterSettings TFormatterSettingsCodec::Decode(const TSettingsDictionary* AValues)
{
    TFormatterSettings result = TFormatterSettings::Default();
    if (!AValues) return result;
    const auto& fields = SettingsFields();
    for (int i = 0; i < CSettingsFieldCount; ++i) {
        const auto it = AValues->find(fields[i].Name);
        if (it == AValues->end()) continue;
        // Booleans are reduced to 0 or 1, so a stored 5 reads as 1; other kinds are passed through
        // unchanged for SetFieldOrdinal to judge.
        const int32_t value = fields[i].Kind == fkBool ? (it->second != 0 ? 1 : 0) : it->second;
        SetFieldOrdinal(result, i, value);  // a value out of bounds keeps the default
    }
    return result;
}

} // namespace kavo::formatter
