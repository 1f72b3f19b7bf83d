#pragma once
// Localisable texts of the engine and configuration layer. The table of
// translations is absent unless the IDE plug-in fills it; the command-line
// program never does, so it always shows the English texts.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kavo::formatter {

// The text keys, in their fixed order.
inline constexpr std::array<std::u16string_view, 18> CEngineLocKeys = {
    u"engine.ec.expect.posint",
    u"engine.ec.expect.spacetab",
    u"engine.ec.expect.bool",
    u"engine.ec.expect.case",
    u"engine.ec.expect.nonnegint",
    u"engine.ec.expect.eol",
    u"engine.ec.expect.beginstyle",
    u"engine.ec.expect.singlethen",
    u"engine.ec.expect.int",
    u"engine.ec.expect.indentcomments",
    u"engine.ec.expect.unindent",
    u"engine.ec.expect.identcase",
    u"engine.ec.expect.usespace",
    u"engine.ec.expect.spaceconflict",
    u"engine.ec.expect.innerouter",
    u"engine.ec.expect.lfcase",
    u"engine.ec.expect.lfcaseex",
    u"engine.ec.expect.range",
};

// The English text of each key, in the same order: what shows without a
// table, and so on the command line.
inline constexpr std::array<std::u16string_view, CEngineLocKeys.size()> CEngineLocEnglish = {
    u"(expected a positive integer)",
    u"(expected space or tab)",
    u"(expected true or false)",
    u"(expected upper, lower, pascal or asis)",
    u"(expected a non-negative integer)",
    u"(expected crlf, lf or cr)",
    u"(expected end_of_line or next_line)",
    u"(expected when_simple, always or never)",
    u"(expected an integer)",
    u"(expected no, yes or as_code)",
    u"(expected no, one_indent or block_indent)",
    u"(expected upper, lower, pascal, asis or first_occurrence)",
    u"(expected none, before, after, both or asis)",
    u"(expected space or no_space)",
    u"(expected none, inside, outside or both)",
    u"(expected asis, join or break)",
    u"(expected asis, join, break or if_long)",
    u"(expected an integer from %d to %d)",
};

struct TEngineStringsHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
};

// Key to translated text; keys compare exactly (case-sensitive).
using TEngineStrings =
    std::unordered_map<std::u16string, std::u16string, TEngineStringsHash, std::equal_to<>>;

// The process-wide table; null (absent) unless the plug-in created it.
// Written only at plug-in start-up and shut-down, while nothing formats.
extern std::unique_ptr<TEngineStrings> GEngineStrings;

// Makes the table present with these texts (replacing any earlier table).
void SetEngineStrings(TEngineStrings texts);
// Makes the table absent again.
void ClearEngineStrings();

// The translated text of Key when the table exists and holds it, otherwise
// Default. Never fails.
std::u16string EngineText(std::u16string_view key, std::u16string_view englishDefault);
// The same with the key's own English text (the key itself for no key of
// the engine).
std::u16string EngineText(std::u16string_view key);

// The hint for an integer refused only because it lies outside low..high,
// "(expected an integer from 1 to 64)"; its text is localisable like the
// other hints, with "%d" standing for the two bounds.
std::u16string EngineRangeHint(int32_t low, int32_t high);

} // namespace kavo::formatter
