#pragma once
// The project's one wrapper of PCRE2 (16-bit code units, no UTF, no UCP:
// classes and caseless matching are ASCII only).
//
// Every match runs under a match limit, a depth limit and a heap limit. A
// compile error and a match that hits a limit both raise
// ERegularExpressionError; a limit is never reported as "no match".

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::platform {

enum RegexOption : unsigned {
    roNone = 0,
    roIgnoreCase = 1, // ASCII caseless
    roSingleLine = 2, // "." also matches line breaks
    roMultiLine = 4,  // "^" and "$" also match at line breaks
};

struct RegexGroup {
    bool Success = false;    // false for a group that took no part in the match
    std::size_t Offset = 0;  // 0-based, in UTF-16 code units
    std::size_t Length = 0;
    std::u16string Value;    // empty when not Success
};

struct RegexMatch {
    // Groups[0] is the whole match, then one entry per capture group of the
    // pattern, in order.
    std::vector<RegexGroup> Groups;

    std::size_t Offset() const { return Groups[0].Offset; }
    std::size_t Length() const { return Groups[0].Length; }
    const std::u16string& Value() const { return Groups[0].Value; }
};

class Regex {
public:
    // Raises ERegularExpressionError with PCRE2's message and the 0-based
    // offset in the pattern where compiling failed.
    explicit Regex(std::u16string_view pattern, unsigned options = roNone);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // Unanchored search.
    bool IsMatch(std::u16string_view subject) const;
    // First match at or after startAt (0-based), or nullopt.
    std::optional<RegexMatch> Match(std::u16string_view subject, std::size_t startAt = 0) const;
    // All non-overlapping matches from left to right; after an empty match
    // the search moves on by one code unit.
    std::vector<RegexMatch> MatchAll(std::u16string_view subject) const;
    // Replaces every match. In the replacement "$n" and "${n}" insert group n
    // (an unset group inserts nothing), "$$" inserts "$"; every other
    // character is literal. A "$" followed by anything else, or a reference
    // to a group that does not exist, raises ERegularExpressionError.
    std::u16string ReplaceAll(std::u16string_view subject, std::u16string_view replacement) const;

    std::size_t GroupCount() const;

    // Quotes every ASCII punctuation character so that the result matches
    // the literal text.
    static std::u16string Escape(std::u16string_view literal);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kavo::platform
