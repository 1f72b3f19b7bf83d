// Whole-input properties of the lexer: on random texts and on the real
// sources, the tokens cover the text exactly, positions agree with a plain
// character-by-character count, and exactly one end marker closes the array.

#include "engine/Lexer.h"
#include "testing/LexerCorpus.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <random>

using namespace kavo::formatter;

namespace {

// Checks the invariants of a token array for `source`; returns a description
// of the first violation, empty when there is none.
std::string CheckTokens(std::u16string_view source, const TLexResult& r)
{
    if (r.Tokens.empty()) return "no tokens";
    const TToken& eof = r.Tokens.back();
    if (eof.Kind != tkEof || !eof.Text.empty() || eof.Len != 0) return "last token is not an empty end marker";

    // Positions by the plain rule: LF ends a line, CR ends one unless an LF
    // follows; every other character moves one column.
    int32_t line = 1, col = 1;
    size_t pos = 0;
    for (size_t i = 0; i < r.Tokens.size(); ++i) {
        const TToken& t = r.Tokens[i];
        std::string where = "token " + std::to_string(i) + ": ";
        if (i + 1 < r.Tokens.size() && (t.Kind == tkEof || t.Kind == tkUnknown)) return where + "bad kind";
        if (i + 1 < r.Tokens.size() && t.Text.empty()) return where + "empty text";
        if (t.Offset != int32_t(pos + 1)) return where + "offset " + std::to_string(t.Offset);
        if (t.Len != int32_t(t.Text.size())) return where + "length differs from text";
        if (t.Line != line || t.Col != col)
            return where + "at " + std::to_string(t.Line) + ":" + std::to_string(t.Col) + ", expected " +
                   std::to_string(line) + ":" + std::to_string(col);
        if (source.substr(pos, t.Text.size()) != t.Text.view()) return where + "text differs from source";
        for (char16_t c : t.Text) {
            ++pos;
            if (c == u'\n' || (c == u'\r' && !(pos < source.size() && source[pos] == u'\n'))) {
                ++line;
                col = 1;
            } else if (c != u'\r') {
                ++col;
            }
        }
    }
    if (pos != source.size()) return "tokens end before the source";
    for (const TLexError& e : r.Errors) {
        bool atTokenStart = false;
        for (const TToken& t : r.Tokens)
            if (t.Offset == e.Offset && t.Line == e.Line && t.Col == e.Col) atTokenStart = true;
        if (!atTokenStart) return "an error is not at the start of a token";
    }
    return {};
}

} // namespace

TEST(LexerProperty, RandomTextsRoundTrip)
{
    // Pieces that steer the lexer into every scanner and every error.
    const std::u16string pieces[] = {
        u"'", u"''", u"'''", u"{", u"}", u"{$", u"(*", u"*)", u"(*$", u"(", u")", u"*", u"/", u"//", u"\r", u"\n",
        u"\r\n", u" ", u"\t", u"#", u"#$", u"$", u"&", u"a", u"Z", u"_", u"begin", u"end", u"0", u"9", u"1.", u"..",
        u"e", u"E", u"+", u"-", u":", u"=", u"<", u">", u".", u"%", u"\"", u"\u00fc", u"\u00a0", u"\u0660",
        u"\xD800", u"\xDC00", u"\U0001D400", std::u16string(1, u'\0'), u"\f", u"\x7F",
    };
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 20000; ++round) {
        std::u16string source;
        for (int n = length(rng); n > 0; --n) source += pieces[pick(rng)];
        TLexResult r = TDelphiLexer::Tokenize(source);
        ASSERT_EQ(TokensToText(r.Tokens), source) << "round " << round;
        std::string problem = CheckTokens(source, r);
        ASSERT_TRUE(problem.empty()) << problem << " in round " << round << ": " << kavo::platform::ToUtf8(source);
    }
}

TEST(LexerProperty, FreePascalSourcesRoundTrip)
{
    const auto paths = corpus::ListPascalCorpus();
    if (paths.empty()) GTEST_SKIP() << "no Free Pascal sources under " << corpus::CPascalCorpusRoot;
    size_t read = 0, withErrors = 0;
    for (const auto& path : paths) {
        auto file = corpus::ReadCorpusFile(path);
        if (!file) continue;
        ++read;
        TLexResult r = TDelphiLexer::Tokenize(file->Text);
        ASSERT_EQ(TokensToText(r.Tokens), file->Text) << path;
        std::string problem = CheckTokens(file->Text, r);
        ASSERT_TRUE(problem.empty()) << problem << " in " << path;
        if (r.HasErrors()) ++withErrors;
    }
    std::printf("Lexed %zu of %zu Free Pascal source files; %zu with lexical errors\n", read, paths.size(),
                withErrors);
    EXPECT_GT(read, 0u);
}
