#pragma once
// Maps the options of an IDE formatter profile onto a settings record, and
// lists the options that are unknown or whose values do not fit.

#include "config/TogetherImport.h"
#include "engine/ConfigTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::formatter {

// Prefixes of the options that concern the formatter, compared with case.
inline constexpr std::u16string_view CDelphiFormatterPrefix = u"DelphiFormatter.";
inline constexpr std::u16string_view CFormatterPrefix = u"Formatter.";

// Type names of profile options. The enumerations are written with the
// namespace in front; readers only look at the end of the type text.
inline constexpr std::u16string_view CTogetherTypeBoolean = u"System.Boolean";
inline constexpr std::u16string_view CTogetherTypeInt32 = u"System.Int32";
inline constexpr std::u16string_view CTogetherEnumNamespace = u"Borland.Together.OpenAPI3.Config.";
inline constexpr std::u16string_view CTogetherTypeCapitalization = u"CAPITALIZATION";
inline constexpr std::u16string_view CTogetherTypeUseSpace = u"USE_SPACE";
inline constexpr std::u16string_view CTogetherTypeInnerOuterSpace = u"INNER_OUTER_SPACE";
inline constexpr std::u16string_view CTogetherTypeSpaceConflict = u"SPACE_CONFLICT";
inline constexpr std::u16string_view CTogetherTypeSpaceAfter = u"SPACE_AFTER";
inline constexpr std::u16string_view CTogetherTypeIndentComments = u"INDENT_COMMENTS";
inline constexpr std::u16string_view CTogetherTypeUnindent = u"UNINDENT";
inline constexpr std::u16string_view CTogetherTypeLfCase = u"LF_CASE";
inline constexpr std::u16string_view CTogetherTypeLfCaseEx = u"LF_CASE_EX_DELPHI";
inline constexpr std::u16string_view CTogetherTypeLfArrayCase = u"LF_ARRAY_CASE";
inline constexpr std::u16string_view CTogetherTypeLineEnding = u"LF_TYPE";

// How an option's value reaches its field.
enum class TTogetherReader : uint8_t {
    None,        // known, but changes nothing
    Bool,        // "True"/"False" as ordinal 1/0 (also idtTab/idtSpace, lfYes/lfNo)
    Int,         // trimmed integer, taken within the field's bounds
    Word,        // a word of the field's enumeration
    SpaceAfter   // always taken: "Yes" or "True" give True, anything else False
};

// One known option key and where it goes.
struct TTogetherKnownOption {
    std::u16string_view Key;
    TSettingsFieldId Field;   // meaningless when Reader is None
    TTogetherReader Reader;
};

inline constexpr int CKnownOptionCount = 106;

// The known keys in their documented order, with their fields. Several keys
// may share a field; a later option in the document then wins.
extern const std::array<TTogetherKnownOption, CKnownOptionCount> CTogetherKnownOptions;

// The keys of CTogetherKnownOptions, compared without regard to ASCII case.
extern const std::array<std::u16string_view, CKnownOptionCount> CKnownOptionNames;

// True when the name begins with "DelphiFormatter." or "Formatter." (with case).
bool IsFormatterOption(std::u16string_view name);
// The key of a name: "DelphiFormatter." removed; any other name unchanged.
std::u16string_view StripOptionPrefix(std::u16string_view name);
bool IsKnownOption(std::u16string_view key);
// The known option with this key (ASCII case-insensitive), or nullptr.
const TTogetherKnownOption* FindKnownOption(std::u16string_view key);

// The words of an enumeration in a profile: entry i is the word written for
// ordinal i. Empty for TSettingsEnum::None and TSettingsEnum::IndentStyle,
// which profiles carry as a Boolean.
std::span<const std::u16string_view> TogetherEnumWords(TSettingsEnum e);
// The ordinal of a word (ASCII case-insensitive, not trimmed), including the
// older aliases that the reader still accepts.
std::optional<int32_t> ParseTogetherEnumWord(TSettingsEnum e, std::u16string_view value);

// Value readers: a value of the type, or nothing when the text is not one.
std::optional<bool> ParseBoolValue(std::u16string_view value);
std::optional<int32_t> ParseIntValue(std::u16string_view value);
std::optional<TCapitalization> ParseCapitalizationValue(std::u16string_view value);
std::optional<TUseSpace> ParseUseSpaceValue(std::u16string_view value);
std::optional<TInnerOuterSpace> ParseInnerOuterValue(std::u16string_view value);
std::optional<TSpaceConflict> ParseSpaceConflictValue(std::u16string_view value);
std::optional<TIndentComments> ParseIndentCommentsValue(std::u16string_view value);
std::optional<TUnindent> ParseUnindentValue(std::u16string_view value);
std::optional<TLfCase> ParseLfCaseValue(std::u16string_view value);
std::optional<TLfCaseEx> ParseLfCaseExValue(std::u16string_view value);
std::optional<TLineEnding> ParseLineEndingValue(std::u16string_view value);

class TTogetherMap {
public:
    // Applies the known options in array order; a value its field cannot take
    // leaves the field as it was.
    static void ApplyToSettings(TFormatterSettings& ASettings, const std::vector<TTogetherOption>& AConfig);
    // Full names of the formatter options whose keys are unknown, in order.
    static std::vector<std::u16string> CollectUnmapped(const std::vector<TTogetherOption>& AConfig);
    // One line per known option whose value does not fit its declared type or
    // would not be applied: Name = "Value" (invalid OptType)
    static std::vector<std::u16string> CollectErrors(const std::vector<TTogetherOption>& AConfig);
};

} // namespace kavo::formatter
