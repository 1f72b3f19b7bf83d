#pragma once
// Text helpers on UTF-16 strings, with the semantics of the Delphi run-time
// library where the formatter depends on them.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::platform {

// Trim removes every code unit up to U+0020 at the ends.
std::u16string Trim(std::u16string_view s);
std::u16string TrimLeft(std::u16string_view s);
std::u16string TrimRight(std::u16string_view s);

// ASCII-only case mapping and comparison: other code units never change.
constexpr char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
constexpr char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }
std::u16string AsciiLowerCase(std::u16string_view s);
std::u16string AsciiUpperCase(std::u16string_view s);
bool SameText(std::u16string_view a, std::u16string_view b);
// <0, 0, >0 like Delphi's CompareText (ASCII case folded).
int CompareText(std::u16string_view a, std::u16string_view b);
bool StartsText(std::u16string_view prefix, std::u16string_view s);

std::u16string IntToStr(int64_t value);
// The format with each "%d" replaced by the next number and "%%" by "%";
// a "%d" beyond the numbers and any other text stay as they are.
std::u16string FormatInts(std::u16string_view format, std::initializer_list<int64_t> args);

// Integer text to number: optional sign, then decimal digits, or (when
// allowHex) hexadecimal digits after "$", "0x", "0X", "x" or "X". The value
// must fit in 32 bits; a hexadecimal pattern up to FFFFFFFF is taken as its
// 32-bit two's-complement value, as the Delphi run-time library does.
std::optional<int32_t> ParseInt(std::u16string_view s, bool allowHex = true);
// The text has the shape ParseInt reads, whether or not its value fits in 32
// bits: "4294967296" is an integer text that is no 32-bit number.
bool IsIntegerText(std::u16string_view s, bool allowHex = true);

// Splits at CR LF, CR and LF; a final line break yields no empty last line.
std::vector<std::u16string> SplitLines(std::u16string_view s);

// Unicode letter / decimal digit by general category, per code unit; a
// surrogate half is never a letter or digit.
bool IsUnicodeLetter(char16_t c);
bool IsUnicodeDigit(char16_t c);

// Lenient conversions for file names, the console and diagnostics: invalid
// input becomes U+FFFD. Strict codecs for file contents live in Encoding.h.
std::string ToUtf8(std::u16string_view s);
std::u16string FromUtf8(std::string_view s);

// Literal u"..." convenience for tests and messages.
inline std::u16string U(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

} // namespace kavo::platform
