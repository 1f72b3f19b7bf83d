/*
 * Helpers over UTF-16 code units: trimming, ASCII-only case mapping and comparison, integer
 * formatting and parsing, line splitting, ICU letter and digit tests, and lenient UTF-8
 * conversion. ParseInt and IsIntegerText share ScanInt, which reads only the shape and a clamped
 * magnitude, so the two differ only in the 32-bit range check. The UTF-8 functions rest on the
 * codec of Encoding.h.
 */
#include "platform/Text.h"

#include "platform/Encoding.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace kavo::platform {

namespace {
// Every control code unit and the space count, so tabs, CR and LF are trimmed too.
bool IsTrimmed(char16_t c) { return c <= u' '; }
} // namespace

std::u16string Trim(std::u16string_view s)
{
    // The second loop stops at b, so an all-blank input yields an empty string and the indexes
    // never cross.
    size_t b = 0, e = s.size();
    while (b < e && IsTrimmed(s[b])) ++b;
    while (e > b && IsTrimmed(s[e - 1])) --e;
    return std::u16string(s.substr(b, e - b));
}

std::u16string TrimLeft(std::u16string_view s)
{
    size_t b = 0;
    while (b < s.size() && IsTrimmed(s[b])) ++b;
    return std::u16string(s.substr(b));
}

std::u16string TrimRight(std::u16string_view s)
{
    size_t e = s.size();
    while (e > 0 && IsTrimmed(s[e - 1])) --e;
    return std::u16string(s.substr(0, e));
}

std::u16string AsciiLowerCase(std::u16string_view s)
{
    std::u16string r(s);
    for (auto& c : r) c = AsciiLower(c);
    return r;
}

std::u16string AsciiUpperCase(std::u16string_view s)
{
    std::u16string r(s);
    for (auto& c : r) c = AsciiUpper(c);
    return r;
}

bool SameText(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

int CompareText(std::u16string_view a, std::u16string_view b)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // The difference of the folded units is returned, so "abc" against "ABD" gives -1; when
        // one text is a prefix of the other, the shorter sorts first.
        int d = int(AsciiLower(a[i])) - int(AsciiLower(b[i]));
        if (d != 0) return d;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool StartsText(std::u16string_view prefix, std::u16string_view s)
{
    return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

std::u16string IntToStr(int64_t value)
{
    std::string a = std::to_string(value);
    return std::u16string(a.begin(), a.end());
}

std::u16string FormatInts(std::u16string_view format, std::initializer_list<int64_t> args)
{
    std::u16string out;
    out.reserve(format.size());
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        // A lone % at the end, or a % before anything but d or %, is copied as it stands, so
        // FormatInts(u"%d of %d%%", {3}) gives "3 of %d%".
        if (c == u'%' && i + 1 < format.size()) {
            const char16_t spec = format[i + 1];
            if (spec == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            if (spec == u'd' && next != args.end()) {
                out += IntToStr(*next++);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

namespace {

// The shape of an integer text: sign, base and magnitude (saturated just
// above 32 bits, so any longer run of digits still reads as too large).
struct TIntScan {
    bool Neg = false;
    bool Hex = false;
    uint64_t Magnitude = 0;
};

// Returns nothing when no digit follows the sign and prefix (as in "-", "$" or "0x"), or when any
// unit is not a digit of the base.
std::optional<TIntScan> ScanInt(std::u16string_view s, bool allowHex)
{
    TIntScan scan;
    size_t i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        scan.Neg = s[i] == u'-';
        ++i;
    }
    if (allowHex && i < s.size()) {
        if (s[i] == u'$' || s[i] == u'x' || s[i] == u'X') {
            scan.Hex = true;
            ++i;
        } else if (s[i] == u'0' && i + 1 < s.size() && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
            scan.Hex = true;
            i += 2;
        }
    }
    if (i >= s.size()) return std::nullopt;
    for (; i < s.size(); ++i) {
        char16_t c = s[i];
        int d;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (scan.Hex && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        else if (scan.Hex && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        else return std::nullopt;
        // Clamping at 2^32 keeps the magnitude at most 2^32, so the next multiply-add stays within
        // 64 bits however many digits follow.
        scan.Magnitude = std::min<uint64_t>(scan.Magnitude * (scan.Hex ? 16 : 10) + uint64_t(d), 0x100000000ull);
    }
    return scan;
}

} // namespace

std::optional<int32_t> ParseInt(std::u16string_view s, bool allowHex)
{
    const std::optional<TIntScan> scan = ScanInt(s, allowHex);
    if (!scan || scan->Magnitude > 0xFFFFFFFFull) return std::nullopt;
    int64_t r;
    if (scan->Hex) {
        // Hex bits are reinterpreted, so "$FFFFFFFF" is -1. The sign is applied afterwards, and
        // "-$80000000" then fails the range check below. A negative decimal may reach 2147483648,
        // so "-2147483648" gives INT32_MIN.
        r = int64_t(int32_t(uint32_t(scan->Magnitude)));
    } else {
        if (scan->Magnitude > (scan->Neg ? 2147483648ull : 2147483647ull)) return std::nullopt;
        r = int64_t(scan->Magnitude);
    }
    if (scan->Neg) r = -r;
    if (r < INT32_MIN || r > INT32_MAX) return std::nullopt;
    return int32_t(r);
}

bool IsIntegerText(std::u16string_view s, bool allowHex) { return ScanInt(s, allowHex).has_value(); }

// A CR LF pair ends one line. "a", CR LF, "b", LF gives the lines a and b; a lone LF gives one
// empty line; an empty input gives none.
std::vector<std::u16string> SplitLines(std::u16string_view s)
{
    std::vector<std::u16string> lines;
    size_t start = 0, i = 0;
    while (i < s.size()) {
        if (s[i] == u'\r' || s[i] == u'\n') {
            lines.emplace_back(s.substr(start, i - start));
            if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < s.size()) lines.emplace_back(s.substr(start));
    return lines;
}

bool IsUnicodeLetter(char16_t c)
{
    if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    // Requires u_isalpha and a general category in ICU's range from U_UPPERCASE_LETTER to
    // U_OTHER_LETTER; a surrogate half is excluded first, since a lone unit is no code point.
    return u_isalpha(UChar32(c)) && u_charType(UChar32(c)) >= U_UPPERCASE_LETTER &&
           u_charType(UChar32(c)) <= U_OTHER_LETTER;
}

bool IsUnicodeDigit(char16_t c)
{
    if (c < 0x80) return c >= u'0' && c <= u'9';
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    // Only the Nd category counts, not other numeric characters.
    return u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER;
}

// The lenient conversions share the strict codec's steps and differ only in
// what they do with ill-formed input.
std::string ToUtf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        // NextUtf16CodePoint advances i itself; any value in the surrogate range that it returns
        // is written as U+FFFD. The reserve is only a lower bound.
        char32_t cp = NextUtf16CodePoint(s, i);
        AppendUtf8(out, cp >= 0xD800 && cp <= 0xDFFF ? 0xFFFD : cp);
    }
    return out;
}

std::u16string FromUtf8(std::string_view s) { return *DecodeUtf8(s, Utf8Fallback::Replace); }

} // namespace kavo::platform
