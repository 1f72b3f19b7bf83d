#pragma once
// Splits source code into coloured pieces for display. Small hand-written
// scanners, one per language; nothing is parsed. The pieces of a text always
// cover it exactly, in order, so callers may cut them into lines themselves.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kavo::complib {

// Scoped so that it can live next to the engine's TTokenKind, whose value
// names overlap.
enum class TMdTokenKind : std::uint8_t {
    tkDefault,   // identifiers, blanks, line breaks, operators that are not symbols
    tkKeyword,
    tkString,
    tkComment,
    tkNumber,
    tkDirective, // compiler or preprocessor directive
    tkSymbol,    // one punctuation character
};

struct TMdToken {
    TMdTokenKind Kind = TMdTokenKind::tkDefault;
    std::u16string Text;

    static TMdToken Create(TMdTokenKind aKind, std::u16string aText) { return TMdToken{aKind, std::move(aText)}; }
    bool operator==(const TMdToken&) const = default;
};

class TMdHighlighter {
public:
    TMdHighlighter() = delete;

    // Lower-case keywords; views into static storage.
    using TKeywordSet = std::unordered_set<std::u16string_view>;

    // For "pascal", "c", "javascript", "python", "sql" and "json" (after
    // NormalizeLanguage) the token texts joined give aCode back and no token
    // is empty; an empty aCode gives no tokens. Any other language gives one
    // tkDefault token holding all of aCode, even when aCode is empty.
    static std::vector<TMdToken> Tokenize(std::u16string_view aCode, std::u16string_view aLanguage);

    // Lower-cases (ASCII) and trims the name, then maps the aliases ("delphi",
    // "pas", "objectpascal", "js", "ts", "typescript", "py", "cpp", "c++",
    // "cxx", "h") to the language they stand for. Other names come back
    // lower-cased and trimmed.
    static std::u16string NormalizeLanguage(std::u16string_view aLanguage);

    // The keyword set of a normalised language name; an empty set for a
    // language without keywords (JSON) or an unknown one. Built once, on first
    // use, and only read afterwards, so it may be used from any thread.
    static const TKeywordSet& KeywordsFor(std::u16string_view aLanguage);

private:
    static std::vector<TMdToken> TokenizePascal(std::u16string_view aCode);
    static std::vector<TMdToken> TokenizeCLike(std::u16string_view aCode, std::u16string_view aLanguage);
    static std::vector<TMdToken> TokenizePython(std::u16string_view aCode);
    static std::vector<TMdToken> TokenizeSql(std::u16string_view aCode);
    static std::vector<TMdToken> TokenizeJson(std::u16string_view aCode);
};

} // namespace kavo::complib
