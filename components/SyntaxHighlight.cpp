/*
 * Splits code into coloured tokens for a few languages. Tokenize normalizes the fence's language
 * name through an alias table, then picks one scanner loop; each loop tries its rules in order at
 * the current position and hands the matched span to a shared TScanner, which also gathers
 * unmatched code units into tkDefault runs. Every code unit ends in exactly one token, so joining
 * the token texts in order gives back the input. Keyword sets are built once on first use and
 * matched without regard to ASCII case.
 */
#include "components/SyntaxHighlight.h"

#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kavo::complib {

namespace {

using K = TMdTokenKind;
using platform::AsciiLower;
using platform::IsUnicodeDigit;
using platform::IsUnicodeLetter;

// Every word is lower case, because IsKeyword lowers the candidate before looking it up.
constexpr std::u16string_view CPascalKeywords[] = {
    u"and", u"array", u"as", u"asm", u"begin", u"case", u"class", u"const", u"constructor", u"destructor",
    u"div", u"do", u"downto", u"else", u"end", u"except", u"exports", u"file", u"finalization", u"finally",
    u"for", u"function", u"goto", u"if", u"implementation", u"in", u"inherited", u"initialization", u"inline",
    u"interface", u"is", u"label", u"library", u"mod", u"nil", u"not", u"object", u"of", u"or", u"out",
    u"packed", u"procedure", u"program", u"property", u"raise", u"record", u"repeat", u"set", u"shl", u"shr",
    u"then", u"to", u"try", u"type", u"unit", u"until", u"uses", u"var", u"while", u"with", u"xor",
};

constexpr std::u16string_view CJavaScriptKeywords[] = {
    u"async", u"await", u"break", u"case", u"catch", u"class", u"const", u"continue", u"default", u"delete",
    u"do", u"else", u"export", u"extends", u"finally", u"for", u"from", u"function", u"if", u"import",
    u"in", u"let", u"new", u"of", u"return", u"switch", u"throw", u"try", u"typeof", u"var", u"while",
};

constexpr std::u16string_view CPythonKeywords[] = {
    u"and", u"as", u"assert", u"async", u"await", u"break", u"class", u"continue", u"def", u"del", u"elif",
    u"else", u"except", u"finally", u"for", u"from", u"global", u"if", u"import", u"in", u"is", u"lambda",
    u"not", u"or", u"pass", u"raise", u"return", u"try", u"while", u"with", u"yield",
};

constexpr std::u16string_view CCKeywords[] = {
    u"auto", u"break", u"case", u"char", u"class", u"const", u"continue", u"default", u"do", u"double",
    u"else", u"enum", u"extern", u"float", u"for", u"goto", u"if", u"include", u"int", u"long", u"namespace",
    u"return", u"short", u"sizeof", u"static", u"struct", u"switch", u"template", u"typedef", u"unsigned",
    u"void", u"while",
};

constexpr std::u16string_view CSqlKeywords[] = {
    u"add", u"all", u"alter", u"and", u"as", u"asc", u"between", u"by", u"create", u"delete", u"desc",
    u"distinct", u"drop", u"exists", u"from", u"group", u"having", u"in", u"index", u"inner", u"insert",
    u"into", u"join", u"left", u"like", u"not", u"null", u"on", u"or", u"order", u"right", u"select", u"set",
    u"table", u"union", u"update", u"values", u"where",
};

// Longest word of any list: longer identifiers skip the lookup.
constexpr size_t CMaxKeywordLen = 14;

// One set per language plus None, which stays empty and is returned for languages without
// keywords.
struct TKeywordTable {
    TMdHighlighter::TKeywordSet Pascal, JavaScript, Python, C, Sql, None;

    TKeywordTable()
    {
        const auto fill = [](TMdHighlighter::TKeywordSet& set, const auto& words) {
            set.insert(std::begin(words), std::end(words));
        };
        fill(Pascal, CPascalKeywords);
        fill(JavaScript, CJavaScriptKeywords);
        fill(Python, CPythonKeywords);
        fill(C, CCKeywords);
        fill(Sql, CSqlKeywords);
    }
};

const TKeywordTable& Keywords()
{
    // A function-local static, so the sets are built on the first call and shared afterwards; C++
    // runs this initialisation once even with concurrent callers.
    static const TKeywordTable table;
    return table;
}

struct TAlias {
    std::u16string_view Name;
    std::u16string_view Language;
};

// Matched against the trimmed, lower-cased name; several names fold into one scanner, e.g. "ts"
// and "typescript" both use the JavaScript rules and keywords, and "h" uses C.
constexpr TAlias CLanguageAliases[] = {
    {u"pascal", u"pascal"},         {u"delphi", u"pascal"},         {u"pas", u"pascal"},
    {u"objectpascal", u"pascal"},   {u"javascript", u"javascript"}, {u"js", u"javascript"},
    {u"typescript", u"javascript"}, {u"ts", u"javascript"},         {u"python", u"python"},
    {u"py", u"python"},             {u"c", u"c"},                   {u"cpp", u"c"},
    {u"c++", u"c"},                 {u"cxx", u"c"},                 {u"h", u"c"},
    {u"sql", u"sql"},               {u"json", u"json"},
};

bool IsDigitChar(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(char16_t c) { return IsDigitChar(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }
bool IsIdentStart(char16_t c) { return c == u'_' || IsUnicodeLetter(c); }
bool IsIdentChar(char16_t c) { return c == u'_' || IsUnicodeLetter(c) || IsUnicodeDigit(c); }
// Continuation of a Pascal or C-like number: hexadecimal digits, "." and "x".
bool IsHexNumberChar(char16_t c) { return IsHexDigit(c) || c == u'.' || c == u'X' || c == u'x'; }
// A Python number takes digits, '.', exponent letters and 'x' but no hex letters, so "0x1F" ends
// after "0x1" and "F" becomes a word of its own.
bool IsPythonNumberChar(char16_t c)
{
    return IsDigitChar(c) || c == u'.' || c == u'E' || c == u'e' || c == u'X' || c == u'x';
}
bool IsSqlNumberChar(char16_t c) { return IsDigitChar(c) || c == u'.'; }
// Signs are accepted after the first unit so an exponent such as "1e-5" stays one token.
bool IsJsonNumberChar(char16_t c)
{
    return IsDigitChar(c) || c == u'+' || c == u'-' || c == u'.' || c == u'E' || c == u'e';
}

// A word longer than CMaxKeywordLen cannot match, which also keeps the copy inside the fixed
// buffer; the copy is lowered with AsciiLower, so "BEGIN" and "Begin" both count as the keyword
// begin.
bool IsKeyword(const TMdHighlighter::TKeywordSet& keywords, std::u16string_view word)
{
    if (word.size() > CMaxKeywordLen) return false;
    std::array<char16_t, CMaxKeywordLen> lower{};
    std::transform(word.begin(), word.end(), lower.begin(), AsciiLower);
    return keywords.count(std::u16string_view(lower.data(), word.size())) != 0;
}

// Walks a text once. Characters that no rule claims stay pending between
// FPlainStart and FPos and become one tkDefault token before the next token
// and at the end.
class TScanner {
public:
    explicit TScanner(std::u16string_view aText) : FText(aText) {}

    bool AtEnd() const { return FPos >= FText.size(); }
    char16_t Cur() const { return FText[FPos]; }
    // The code unit aAhead places further on, or 0 past the end.
    char16_t Peek(size_t aAhead) const { return FPos + aAhead < FText.size() ? FText[FPos + aAhead] : u'\0'; }
    // Compares against the rest of the text, so a prefix reaching past the end simply does not
    // match.
    bool StartsWith(std::u16string_view aPrefix) const { return FText.substr(FPos).starts_with(aPrefix); }

    // Every rule that does not claim the current unit must call this, or the loop would not
    // advance.
    void Plain() { ++FPos; }

    // Emits FText[FPos, aEnd) as one token of aKind.
    void Emit(TMdTokenKind aKind, size_t aEnd)
    {
        // The pending run goes out first so tokens keep text order.
        FlushPlain();
        AddToken(aKind, FText.substr(FPos, aEnd - FPos));
        // Both cursors move past the token, so the next pending run starts right after it.
        FPos = FPlainStart = aEnd;
    }

    void EmitOne(TMdTokenKind aKind) { Emit(aKind, FPos + 1); }

    std::vector<TMdToken> Finish()
    {
        FlushPlain();
        // Moves the tokens out, so it is called once, at the end.
        return std::move(FTokens);
    }

    // End positions of the constructs that start at FPos.

    // Up to the next line feed, which is left out.
    size_t LineEnd() const { return std::min(FText.find(u'\n', FPos), FText.size()); }

    // Up to and including aCloser searched from aSkip on, or to the end.
    size_t EndAfter(std::u16string_view aCloser, size_t aSkip) const
    {
        // aSkip keeps the opener from closing itself: for "(*)" the search for "*)" starts at the
        // ')' and fails, so the comment runs on.
        const size_t found = FText.find(aCloser, FPos + aSkip);
        // An unclosed construct runs to the end of the text.
        return found == std::u16string_view::npos ? FText.size() : found + aCloser.size();
    }

    // A string opened by the quote at FPos, up to and including the same
    // quote; a backslash takes the next code unit with it.
    size_t EscapedQuoteEnd() const
    {
        const char16_t quote = Cur();
        // A backslash steps over the next unit, so in "a\"b" the escaped quote does not close the
        // string; without a closing quote the string runs to the end.
        for (size_t i = FPos + 1; i < FText.size(); ++i) {
            if (FText[i] == u'\\')
                ++i;
            else if (FText[i] == quote)
                return i + 1;
        }
        return FText.size();
    }

    // A string opened by the quote at FPos in which a doubled quote stands
    // for one.
    size_t DoubledQuoteEnd() const
    {
        const char16_t quote = Cur();
        size_t i = FPos + 1;
        // Worked case: for 'a''b' the pair at 2 and 3 is skipped as one quote and the lone quote
        // at 5 closes it, giving end 6.
        while (i < FText.size()) {
            if (FText[i] != quote)
                ++i;
            else if (i + 1 < FText.size() && FText[i + 1] == quote)
                i += 2;
            else
                return i + 1;
        }
        return FText.size();
    }

    // aFirst code units, then every one that aMore accepts.
    template <class TPred>
    size_t SpanEnd(size_t aFirst, TPred aMore) const
    {
        // The first aFirst units are taken unchecked, e.g. 2 for a JSON minus with its digit.
        size_t i = FPos + aFirst;
        while (i < FText.size() && aMore(FText[i])) ++i;
        return i;
    }

    // Emits the identifier at FPos: tkKeyword when aIsKeyword says so, else
    // tkDefault on its own.
    template <class TPred>
    void Word(TPred aIsKeyword)
    {
        // The whole identifier is taken before the keyword test, so "format" stays one default
        // token rather than matching "for".
        const size_t end = SpanEnd(1, IsIdentChar);
        Emit(aIsKeyword(FText.substr(FPos, end - FPos)) ? K::tkKeyword : K::tkDefault, end);
    }

private:
    void FlushPlain()
    {
        // Empty runs produce nothing, and AddToken drops empty texts too, so the scanners never
        // emit an empty token.
        if (FPos > FPlainStart) AddToken(K::tkDefault, FText.substr(FPlainStart, FPos - FPlainStart));
    }

    void AddToken(TMdTokenKind aKind, std::u16string_view aText)
    {
        if (!aText.empty()) FTokens.push_back(TMdToken{aKind, std::u16string(aText)});
    }

    std::u16string_view FText;
    size_t FPos = 0;
    size_t FPlainStart = 0;
    std::vector<TMdToken> FTokens;
};

bool IsPascalSymbol(char16_t c)
{
    return std::u16string_view(u"()*+,-./:;<=>@[]^").find(c) != std::u16string_view::npos;
}

bool IsJsonSymbol(char16_t c) { return std::u16string_view(u",:[]{}").find(c) != std::u16string_view::npos; }

} // namespace

std::u16string TMdHighlighter::NormalizeLanguage(std::u16string_view aLanguage)
{
    // Trimming and lowering make " Delphi " map to "pascal"; names without an alias come back
    // normalized, e.g. "Rust" as "rust".
    std::u16string name = platform::Trim(platform::AsciiLowerCase(aLanguage));
    for (const auto& alias : CLanguageAliases)
        if (alias.Name == name) return std::u16string(alias.Language);
    return name;
}

const TMdHighlighter::TKeywordSet& TMdHighlighter::KeywordsFor(std::u16string_view aLanguage)
{
    const TKeywordTable& table = Keywords();
    if (aLanguage == u"pascal") return table.Pascal;
    if (aLanguage == u"javascript") return table.JavaScript;
    if (aLanguage == u"python") return table.Python;
    if (aLanguage == u"c") return table.C;
    if (aLanguage == u"sql") return table.Sql;
    // Any other name, json included, gets the empty set.
    return table.None;
}

std::vector<TMdToken> TMdHighlighter::Tokenize(std::u16string_view aCode, std::u16string_view aLanguage)
{
    const std::u16string language = NormalizeLanguage(aLanguage);
    // The scanners expect the normalized name; only javascript and c share a loop, told apart by
    // the name passed on.
    if (language == u"pascal") return TokenizePascal(aCode);
    if (language == u"json") return TokenizeJson(aCode);
    if (language == u"sql") return TokenizeSql(aCode);
    if (language == u"python") return TokenizePython(aCode);
    if (language == u"javascript" || language == u"c") return TokenizeCLike(aCode, language);
    // Other languages get the code as one default token; for empty code that token is empty,
    // whereas the scanners return no tokens.
    return {TMdToken{K::tkDefault, std::u16string(aCode)}};
}

// Pascal numbers start with a digit, or with '$' and a hex digit, then take hex digits, '.' and
// 'x', so "$FF" and "1..10" each become one number token.
std::vector<TMdToken> TMdHighlighter::TokenizePascal(std::u16string_view aCode)
{
    const TKeywordSet& keywords = KeywordsFor(u"pascal");
    TScanner s(aCode);
    while (!s.AtEnd()) {
        const char16_t c = s.Cur();
        // Rule order matters: the comment openers "//", "{" and "(*" are tested before numbers and
        // symbols, so '/' and '(' become symbols only where no comment starts; "{$" marks a
        // directive instead of a comment.
        if (c == u'/' && s.Peek(1) == u'/')
            s.Emit(K::tkComment, s.LineEnd());
        else if (c == u'{')
            s.Emit(s.Peek(1) == u'$' ? K::tkDirective : K::tkComment, s.EndAfter(u"}", 1));
        else if (c == u'(' && s.Peek(1) == u'*')
            s.Emit(K::tkComment, s.EndAfter(u"*)", 2));
        else if (c == u'\'')
            s.Emit(K::tkString, s.DoubledQuoteEnd());
        else if (IsDigitChar(c) || (c == u'$' && IsHexDigit(s.Peek(1))))
            s.Emit(K::tkNumber, s.SpanEnd(1, IsHexNumberChar));
        else if (IsIdentStart(c))
            s.Word([&](std::u16string_view w) { return IsKeyword(keywords, w); });
        else if (IsPascalSymbol(c))
            s.EmitOne(K::tkSymbol);
        else
            s.Plain();
    }
    return s.Finish();
}

std::vector<TMdToken> TMdHighlighter::TokenizeCLike(std::u16string_view aCode, std::u16string_view aLanguage)
{
    const TKeywordSet& keywords = KeywordsFor(aLanguage);
    // C gets '#' lines as directives and JavaScript gets backtick strings; neither has a symbol
    // rule, so operators stay in default runs.
    const bool isC = aLanguage == u"c";
    const bool isJavaScript = aLanguage == u"javascript";
    TScanner s(aCode);
    while (!s.AtEnd()) {
        const char16_t c = s.Cur();
        if (s.StartsWith(u"//"))
            s.Emit(K::tkComment, s.LineEnd());
        else if (s.StartsWith(u"/*"))
            s.Emit(K::tkComment, s.EndAfter(u"*/", 2));
        else if (c == u'#' && isC)
            s.Emit(K::tkDirective, s.LineEnd());
        else if (c == u'"' || c == u'\'' || (c == u'`' && isJavaScript))
            s.Emit(K::tkString, s.EscapedQuoteEnd());
        else if (IsDigitChar(c))
            s.Emit(K::tkNumber, s.SpanEnd(1, IsHexNumberChar));
        else if (IsIdentStart(c))
            s.Word([&](std::u16string_view w) { return IsKeyword(keywords, w); });
        else
            s.Plain();
    }
    return s.Finish();
}

std::vector<TMdToken> TMdHighlighter::TokenizePython(std::u16string_view aCode)
{
    const TKeywordSet& keywords = KeywordsFor(u"python");
    TScanner s(aCode);
    while (!s.AtEnd()) {
        const char16_t c = s.Cur();
        // Triple quotes are tested before single ones; their closer is searched from after the
        // opener, so six quotes make one empty string, and an unclosed one runs to the end.
        if (c == u'#')
            s.Emit(K::tkComment, s.LineEnd());
        else if ((c == u'"' || c == u'\'') && s.Peek(1) == c && s.Peek(2) == c)
            s.Emit(K::tkString, s.EndAfter(std::u16string(3, c), 3));
        else if (c == u'"' || c == u'\'')
            s.Emit(K::tkString, s.EscapedQuoteEnd());
        else if (IsDigitChar(c))
            s.Emit(K::tkNumber, s.SpanEnd(1, IsPythonNumberChar));
        else if (IsIdentStart(c))
            s.Word([&](std::u16string_view w) {
                // True, False and None match only in this exact case; the other keywords match in
                // any ASCII case.
                return w == u"True" || w == u"False" || w == u"None" || IsKeyword(keywords, w);
            });
        else
            s.Plain();
    }
    return s.Finish();
}

std::vector<TMdToken> TMdHighlighter::TokenizeSql(std::u16string_view aCode)
{
    const TKeywordSet& keywords = KeywordsFor(u"sql");
    TScanner s(aCode);
    while (!s.AtEnd()) {
        const char16_t c = s.Cur();
        // SQL strings use doubled quotes, so 'it''s' is one string; there is no symbol rule, and a
        // number is digits and dots only.
        if (s.StartsWith(u"--"))
            s.Emit(K::tkComment, s.LineEnd());
        else if (s.StartsWith(u"/*"))
            s.Emit(K::tkComment, s.EndAfter(u"*/", 2));
        else if (c == u'\'')
            s.Emit(K::tkString, s.DoubledQuoteEnd());
        else if (IsDigitChar(c))
            s.Emit(K::tkNumber, s.SpanEnd(1, IsSqlNumberChar));
        else if (IsIdentStart(c))
            s.Word([&](std::u16string_view w) { return IsKeyword(keywords, w); });
        else
            s.Plain();
    }
    return s.Finish();
}

std::vector<TMdToken> TMdHighlighter::TokenizeJson(std::u16string_view aCode)
{
    TScanner s(aCode);
    while (!s.AtEnd()) {
        const char16_t c = s.Cur();
        // Only double-quoted strings, numbers, words and structural symbols are tokens; a letter
        // starts a word that is a keyword only as exactly true, false or null, and '-' counts as a
        // number only before a digit.
        if (c == u'"')
            s.Emit(K::tkString, s.EscapedQuoteEnd());
        else if (IsDigitChar(c))
            s.Emit(K::tkNumber, s.SpanEnd(1, IsJsonNumberChar));
        else if (c == u'-' && IsDigitChar(s.Peek(1)))
            s.Emit(K::tkNumber, s.SpanEnd(2, IsJsonNumberChar));
        else if (IsUnicodeLetter(c))
            s.Word([](std::u16string_view w) { return w == u"true" || w == u"false" || w == u"null"; });
        else if (IsJsonSymbol(c))
            s.EmitOne(K::tkSymbol);
        else
            s.Plain();
    }
    return s.Finish();
}

} // namespace kavo::complib
