/*
 * Checks TMdHighlighter, which normalises a language name and splits source text into tokens that
 * each have a kind. Most tests are tables of Case rows: CheckCases tokenizes each row's code and
 * compares the result with the expected list. Both sides are first rendered by Show into one
 * string, so a failure prints every token's kind and text. Other tests cover alias names, unknown
 * languages, empty input and the per-language keyword lists, and a random test checks that the
 * tokens always rebuild their input exactly.
 */
#include "components/SyntaxHighlight.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace kavo::complib;
using kavo::platform::AsciiUpperCase;
using kavo::platform::ToUtf8;

namespace {

using Tokens = std::vector<TMdToken>;

// Each builder wraps TMdToken::Create with one fixed kind, which keeps the expected lists in the
// tables short.
TMdToken D(std::u16string t) { return TMdToken::Create(TMdTokenKind::tkDefault, std::move(t)); }
TMdToken K(std::u16string t) { return TMdToken::Create(TMdTokenKind::tkKeyword, std::move(t)); }
TMdToken S(std::u16string t) { return TMdToken::Create(TMdTokenKind::tkString, std::move(t)); }
TMdToken C(std::u16string t) { return TMdToken::Create(TMdTokenKind::tkComment, std::move(t)); }
TMdToken N(std::u16string t) { return TMdToken::Create(TMdTokenKind::tkNumber, std::move(t)); }
TMdToken Dir(std::u16string t) { return TMdToken::Create(TMdTokenKind::tkDirective, std::move(t)); }
TMdToken Sym(std::u16string t) { return TMdToken::Create(TMdTokenKind::tkSymbol, std::move(t)); }

// Readable form for failure messages: Kind"text" per token.
std::string Show(const Tokens& tokens)
{
    // The array is indexed by the integer value of Kind, so its order must follow the order of
    // TMdTokenKind's enumerators.
    static const char* const names[] = {"D", "K", "S", "C", "N", "Dir", "Sym"};
    std::string r;
    for (const auto& t : tokens) {
        std::string text = ToUtf8(t.Text);
        // Each newline becomes the two characters backslash and n, so one failure message stays on
        // one line. The search moves p on by 2 to step past the escape it just inserted; for
        // example "a\nb" is shown as a\nb.
        for (size_t p = 0; (p = text.find('\n', p)) != std::string::npos; p += 2) text.replace(p, 1, "\\n");
        // A keyword token "begin" is shown as K"begin" followed by a space, so a missing, extra or
        // re-kinded token shows up in a plain string diff.
        r += names[static_cast<int>(t.Kind)] + ("\"" + text + "\" ");
    }
    return r;
}

// Concatenating the token texts rebuilds the scanned input, which is how TokensCoverAnyText checks
// that no character is lost or doubled.
std::u16string Join(const Tokens& tokens)
{
    std::u16string r;
    for (const auto& t : tokens) r += t.Text;
    return r;
}

// One table row: the language name as the caller would pass it, the source, and the tokens
// expected in order.
struct Case {
    const char16_t* language;
    std::u16string code;
    Tokens expected;
};

// EXPECT_EQ does not stop the loop, so every failing row of a table is reported, each tagged with
// its language and source.
void CheckCases(const std::vector<Case>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(Show(TMdHighlighter::Tokenize(c.code, c.language)), Show(c.expected))
            << ToUtf8(c.language) << ": " << ToUtf8(c.code);
}

} // namespace

// Pascal keywords match in any case, and a comment or directive left open runs to the end of the
// text. A "//" comment ends before "\n", so a preceding "\r" stays inside it.
TEST(SyntaxHighlight, Pascal)
{
    // A "$" that starts no hex number joins the preceding plain text, as in " $". "1..10" is a
    // single number token. A lone "#" is plain text before its number. A surrogate pair forms its
    // own plain token, and a digit that cannot start an identifier joins the preceding space.
    CheckCases({
        {u"pascal", u"x := 10;", {D(u"x"), D(u" "), Sym(u":"), Sym(u"="), D(u" "), N(u"10"), Sym(u";")}},
        {u"pascal", u"{$IFDEF X}", {Dir(u"{$IFDEF X}")}},
        {u"pascal", u"{ note }x", {C(u"{ note }"), D(u"x")}},
        {u"pascal", u"{ open\nend", {C(u"{ open\nend")}},
        {u"pascal", u"{", {C(u"{")}},
        {u"pascal", u"{$", {Dir(u"{$")}},
        {u"pascal", u"a (* b", {D(u"a"), D(u" "), C(u"(* b")}},
        // The closer is searched after the opener, so "(*)" opens a comment.
        {u"pascal", u"(*)x*) y", {C(u"(*)x*)"), D(u" "), D(u"y")}},
        {u"pascal", u"// c\r\nx", {C(u"// c\r"), D(u"\n"), D(u"x")}},
        {u"pascal", u"BEGIN begin Begin", {K(u"BEGIN"), D(u" "), K(u"begin"), D(u" "), K(u"Begin")}},
        {u"pascal", u"'it''s' 'a\nb", {S(u"'it''s'"), D(u" "), S(u"'a\nb")}},
        {u"pascal", u"''''", {S(u"''''")}},
        {u"pascal", u"$FF $G 1.5E3 1..10", {N(u"$FF"), D(u" $"), D(u"G"), D(u" "), N(u"1.5E3"), D(u" "), N(u"1..10")}},
        {u"pascal", u"#13&x", {D(u"#"), N(u"13"), D(u"&"), D(u"x")}},
        {u"pascal", u"a^.b[1]@", {D(u"a"), Sym(u"^"), Sym(u"."), D(u"b"), Sym(u"["), N(u"1"), Sym(u"]"), Sym(u"@")}},
        // Unicode letters and digits inside identifiers; a surrogate half is
        // never a letter.
        {u"pascal", u"\u00fcber_\u0661 _end", {D(u"\u00fcber_\u0661"), D(u" "), D(u"_end")}},
        {u"pascal", u"a\U0001D400b \u0661", {D(u"a"), D(u"\U0001D400"), D(u"b"), D(u" \u0661")}},
    });
}

// In C, "#" lines are directives and keywords ignore case. Punctuation such as ";" stays plain,
// not symbol, and backticks are plain text. In JavaScript a backtick string may span lines, keeps
// escaped backticks and runs to the end when left open, while "#" and "include" are plain.
TEST(SyntaxHighlight, CAndJavaScript)
{
    CheckCases({
        {u"c", u"#include <x>\nint y;", {Dir(u"#include <x>"), D(u"\n"), K(u"int"), D(u" "), D(u"y"), D(u";")}},
        {u"c", u"IF x", {K(u"IF"), D(u" "), D(u"x")}},
        {u"c", u"\"a\\\"b\" 'c'", {S(u"\"a\\\"b\""), D(u" "), S(u"'c'")}},
        {u"c", u"\"ab\\", {S(u"\"ab\\")}},
        {u"c", u"/* a */x /* b", {C(u"/* a */"), D(u"x"), D(u" "), C(u"/* b")}},
        {u"c", u"a/b // c\n", {D(u"a"), D(u"/"), D(u"b"), D(u" "), C(u"// c"), D(u"\n")}},
        {u"c", u"0x1F 3.5f", {N(u"0x1F"), D(u" "), N(u"3.5f")}},
        {u"c", u"`t`", {D(u"`"), D(u"t"), D(u"`")}},
        {u"javascript", u"#x", {D(u"#"), D(u"x")}},
        {u"javascript", u"`a ${b}\n\\`c` d", {S(u"`a ${b}\n\\`c`"), D(u" "), D(u"d")}},
        {u"javascript", u"`open", {S(u"`open")}},
        {u"javascript", u"let include", {K(u"let"), D(u" "), D(u"include")}},
    });
}

// True and None count as keywords only as written, while DEF matches def. A triple-quoted string
// ends only at a matching triple, so the two quotes inside stay part of it. "''" is a complete
// empty string, and an unclosed string runs to the end.
TEST(SyntaxHighlight, Python)
{
    CheckCases({
        {u"python", u"True TRUE None false", {K(u"True"), D(u" "), D(u"TRUE"), D(u" "), K(u"None"), D(u" "), D(u"false")}},
        {u"python", u"DEF f", {K(u"DEF"), D(u" "), D(u"f")}},
        {u"python", u"\"\"\"doc\n\"\" \"\"\" x", {S(u"\"\"\"doc\n\"\" \"\"\""), D(u" "), D(u"x")}},
        {u"python", u"'''abc\n'", {S(u"'''abc\n'")}},
        {u"python", u"''x", {S(u"''"), D(u"x")}},
        {u"python", u"'a\\'b' \"c", {S(u"'a\\'b'"), D(u" "), S(u"\"c")}},
        {u"python", u"# c\nif x:", {C(u"# c"), D(u"\n"), K(u"if"), D(u" "), D(u"x"), D(u":")}},
        {u"python", u"1e5 3.14", {N(u"1e5"), D(u" "), N(u"3.14")}},
    });
}

// "--" starts a comment even straight after an identifier. Double quotes delimit plain text, not a
// string. A number takes no exponent here, so "1.5e3" splits into a number and the plain "e3".
TEST(SyntaxHighlight, Sql)
{
    CheckCases({
        {u"sql",
         u"-- c\nSELECT 'it''s' FROM t",
         {C(u"-- c"), D(u"\n"), K(u"SELECT"), D(u" "), S(u"'it''s'"), D(u" "), K(u"FROM"), D(u" "), D(u"t")}},
        {u"sql", u"\"Name\"", {D(u"\""), D(u"Name"), D(u"\"")}},
        {u"sql", u"/* x */a-b", {C(u"/* x */"), D(u"a"), D(u"-"), D(u"b")}},
        {u"sql", u"x-- y\n1.5e3", {D(u"x"), C(u"-- y"), D(u"\n"), N(u"1.5"), D(u"e3")}},
        {u"sql", u"'open", {S(u"'open")}},
    });
}

// A minus sign belongs to the number only when the digit follows it directly. Keywords are
// case-sensitive, so only lowercase "true" counts. Braces, brackets, colon and comma are symbols.
TEST(SyntaxHighlight, Json)
{
    CheckCases({
        {u"json", u"-1.5e+3", {N(u"-1.5e+3")}},
        {u"json", u"- 1", {D(u"- "), N(u"1")}},
        {u"json", u"True true", {D(u"True"), D(u" "), K(u"true")}},
        {u"json",
         u"{\"k\": [null, 1]}",
         {Sym(u"{"), S(u"\"k\""), Sym(u":"), D(u" "), Sym(u"["), K(u"null"), Sym(u","), D(u" "), N(u"1"), Sym(u"]"),
          Sym(u"}")}},
        {u"json", u"\"a\\\"b\" \"c", {S(u"\"a\\\"b\""), D(u" "), S(u"\"c")}},
    });
}

// Names are trimmed of surrounding whitespace, including tabs and newlines, and matched ignoring
// case. "markdown" normalises to itself, though UnknownLanguageGivesOnePlainToken shows it gets no
// scanner, and an empty name stays empty.
TEST(SyntaxHighlight, LanguageNames)
{
    struct NameCase { const char16_t* name; const char16_t* normalized; } cases[] = {
        {u"Pas", u"pascal"},       {u" DELPHI ", u"pascal"}, {u"objectpascal", u"pascal"}, {u"Pascal", u"pascal"},
        {u"C++", u"c"},            {u"H", u"c"},             {u"cpp", u"c"},               {u"cxx", u"c"},
        {u"TS", u"javascript"},    {u"js", u"javascript"},   {u"TypeScript", u"javascript"},
        {u"\tpy\n", u"python"},    {u"SQL", u"sql"},         {u"Json", u"json"},
        {u" Markdown ", u"markdown"}, {u"", u""},
    };
    // The name is echoed on failure because several rows expect the same normalised result.
    for (const auto& c : cases)
        EXPECT_EQ(ToUtf8(TMdHighlighter::NormalizeLanguage(c.name)), ToUtf8(c.normalized)) << ToUtf8(c.name);

    // An alias selects the scanner, not only the name.
    CheckCases({
        {u"Pas", u"{$R+}", {Dir(u"{$R+}")}},
        {u" DELPHI ", u"{$R+}", {Dir(u"{$R+}")}},
        {u"objectpascal", u"{$R+}", {Dir(u"{$R+}")}},
        {u"C++", u"#if A", {Dir(u"#if A")}},
        {u"H", u"#if A", {Dir(u"#if A")}},
        {u"TS", u"`a`#", {S(u"`a`"), D(u"#")}},
        {u"PY", u"None", {K(u"None")}},
    });
}

// Names with no scanner, including "markdown" and "pascal script" with its inner space, give the
// whole code back as one plain token. This holds even for empty code, unlike a known language.
TEST(SyntaxHighlight, UnknownLanguageGivesOnePlainToken)
{
    for (const char16_t* language : {u"", u"cobol", u"markdown", u"c#", u"pascal script"})
        for (const char16_t* code : {u"", u"begin end;", u"x\n{$R}\n"}) {
            const Tokens tokens = TMdHighlighter::Tokenize(code, language);
            // Comparing through Show would also pass on unequal splits that render alike, so the
            // size is checked separately.
            EXPECT_EQ(Show(tokens), Show({D(code)})) << ToUtf8(language);
            EXPECT_EQ(tokens.size(), 1u);
        }
}

// A known language given empty code returns no tokens at all, never one empty token.
TEST(SyntaxHighlight, EmptyCodeGivesNoTokens)
{
    for (const char16_t* language : {u"pascal", u"c", u"javascript", u"python", u"sql", u"json"})
        EXPECT_TRUE(TMdHighlighter::Tokenize(u"", language).empty()) << ToUtf8(language);
}

TEST(SyntaxHighlight, KeywordsMatchInAnyCase)
{
    // The counts pin each keyword list's length, so adding or removing a keyword means updating
    // this table.
    struct ListCase { const char16_t* language; size_t count; } cases[] = {
        {u"pascal", 61}, {u"javascript", 31}, {u"python", 31}, {u"c", 32}, {u"sql", 38},
    };
    for (const auto& c : cases) {
        const auto& keywords = TMdHighlighter::KeywordsFor(c.language);
        EXPECT_EQ(keywords.size(), c.count) << ToUtf8(c.language);
        // Each keyword alone, written as listed and in ASCII uppercase, must come back as exactly
        // one keyword token.
        for (const auto word : keywords) {
            const std::u16string upper = AsciiUpperCase(word);
            for (const std::u16string& code : {std::u16string(word), upper})
                EXPECT_EQ(Show(TMdHighlighter::Tokenize(code, c.language)), Show({K(code)})) << ToUtf8(c.language);
            // A longer identifier is not the keyword.
            const std::u16string longer = std::u16string(word) + u"x";
            // Appending "x" must turn the word into one plain identifier, so a keyword is only
            // recognised as a whole identifier.
            EXPECT_EQ(Show(TMdHighlighter::Tokenize(longer, c.language)), Show({D(longer)}))
                << ToUtf8(c.language);
        }
    }
    // JSON's true and null are highlighted as keywords in the JSON test, yet its keyword list is
    // empty.
    EXPECT_TRUE(TMdHighlighter::KeywordsFor(u"json").empty());
    EXPECT_TRUE(TMdHighlighter::KeywordsFor(u"Pascal").empty()); // keys are normalised names
}

// Whatever the text, the tokens cover it exactly and none is empty.
TEST(SyntaxHighlight, TokensCoverAnyText)
{
    // The alphabet mixes comment and string openers and closers of every language, escapes, digits
    // and exponent letters, and letters of JSON literals. It also has non-ASCII characters and
    // both halves of a surrogate pair, which random picks can place apart or in reverse.
    const std::u16string alphabet = u"/*(){}$'\"`\\#-+.,:;[]<>=@^&_ \t\r\n0179AEFXaefxTruenl\u00fc\u0661\xD835\xDC00";
    // A fixed seed makes every run draw the same 18,000 inputs, so a failure can be reproduced.
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    // Lengths from 0 to 40 include the empty string, which must give an empty token list that also
    // joins back to "".
    std::uniform_int_distribution<size_t> length(0, 40);
    for (const char16_t* language : {u"pascal", u"c", u"javascript", u"python", u"sql", u"json"}) {
        for (int round = 0; round < 3000; ++round) {
            std::u16string code(length(random), u' ');
            for (auto& ch : code) ch = alphabet[pick(random)];
            const Tokens tokens = TMdHighlighter::Tokenize(code, language);
            // ASSERT stops the test at the first bad input rather than flooding the log with
            // thousands of similar failures.
            ASSERT_EQ(Join(tokens), code) << ToUtf8(language) << ": " << Show(tokens);
            for (const auto& t : tokens) ASSERT_FALSE(t.Text.empty()) << ToUtf8(language) << ": " << ToUtf8(code);
        }
    }
}
