#pragma once
// Turns a settings record into a flat table of named 32-bit integers and
// back, for persistence (the IDE settings store writes each entry as one
// REG_DWORD value of the same name and reads them back into a table).

#include "engine/ConfigTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kavo::formatter {

// Stored value name -> value. Names compare exactly (case-sensitive). Each
// field is stored under its own name: a Boolean as 0 or 1, an enumeration as
// its ordinal, an integer as its value.
using TSettingsDictionary = std::map<std::u16string, int32_t, std::less<>>;

inline constexpr std::u16string_view CSchemaVersionKey = u"SchemaVersion";
inline constexpr int32_t CSchemaVersion = 27;

class TFormatterSettingsCodec {
public:
    // "SchemaVersion" and one entry per settings field.
    static TSettingsDictionary Encode(const TFormatterSettings& ASettings);
    // The defaults, with every field whose entry is present and acceptable
    // taken from the table: a Boolean is True for any non-zero value, an
    // enumeration needs one of its ordinals, an integer the field's bounds.
    // Anything else (missing, out of range, unknown names, the schema
    // version) is ignored. No table gives the defaults.
    static TFormatterSettings Decode(const TSettingsDictionary* AValues);
    static TFormatterSettings Decode(const TSettingsDictionary& AValues) { return Decode(&AValues); }
};

} // namespace kavo::formatter
