// The casing pass on every Free Pascal source: only the case of letters in
// words changes (never in names that leave the program or in directive
// arguments), and the result lexes again into the same kinds of token.

#include "engine/Caser.h"
#include "engine/Lexer.h"
#include "testing/EngineProperties.h"
#include "testing/LexerCorpus.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace kavo::formatter;
using kavo::formatter::properties::IsSignificant;

namespace {

// The first way in which the result breaks the pass's contract, or empty.
std::string CheckCased(const std::vector<TToken>& in, const std::vector<TToken>& out)
{
    if (out.size() != in.size()) return "token count changed";
    for (size_t i = 0; i < in.size(); ++i) {
        const TToken& a = in[i];
        const TToken& b = out[i];
        if (a.Kind != b.Kind || a.Line != b.Line || a.Col != b.Col || a.Offset != b.Offset || a.Len != b.Len)
            return "token " + std::to_string(i) + " moved or changed kind";
        if (!IsSignificant(a) && a.Text != b.Text) return "blank " + std::to_string(i) + " changed";
    }
    if (std::string p = properties::CompareTokenSequences(in, out); !p.empty()) return p;
    TLexResult again = TDelphiLexer::Tokenize(TokensToText(out));
    if (again.HasErrors()) return "result does not lex";
    if (again.Tokens.size() != in.size()) return "result lexes into other tokens";
    for (size_t i = 0; i < in.size(); ++i)
        if (again.Tokens[i].Kind != in[i].Kind) return "result lexes into other kinds at " + std::to_string(i);
    return {};
}

} // namespace

TEST(CaserCorpus, OnlyLetterCaseChanges)
{
    const auto paths = corpus::ListPascalCorpus();
    if (paths.empty()) GTEST_SKIP() << "no Free Pascal sources under " << corpus::CPascalCorpusRoot;

    TFormatterSettings allOn = TFormatterSettings::Default();
    allOn.KeywordCase = capUpper;
    allOn.CompilerDirectiveCase = capLower;
    allOn.NumberCase = capLower;
    allOn.BuiltinTypeCase = capUpper;
    allOn.OtherWordsCapitalization = capUnifyFirst;
    // Every identifier re-cased: the names that leave the program must not be.
    TFormatterSettings upper = allOn;
    upper.OtherWordsCapitalization = capUpper;
    const TFormatterSettings settings[] = {TFormatterSettings::Default(), allOn, upper};

    size_t checked = 0, lexErrors = 0, failures = 0, changedTokens = 0;
    for (const auto& path : paths) {
        auto file = corpus::ReadCorpusFile(path);
        if (!file) continue;
        TLexResult lex = TDelphiLexer::Tokenize(file->Text);
        if (lex.HasErrors()) {
            ++lexErrors;
            continue;
        }
        ++checked;
        for (const TFormatterSettings& s : settings) {
            std::vector<TToken> out = TDelphiCaser::Apply(lex.Tokens, s);
            std::string problem = CheckCased(lex.Tokens, out);
            if (!problem.empty() && ++failures <= 10) ADD_FAILURE() << path << ": " << problem;
            for (size_t i = 0; i < out.size() && i < lex.Tokens.size(); ++i)
                changedTokens += out[i].Text != lex.Tokens[i].Text;
        }
    }
    EXPECT_EQ(failures, 0u);
    EXPECT_GT(changedTokens, 0u);
    std::cout << "[ corpus   ] " << paths.size() << " files, " << checked << " checked, " << lexErrors
              << " with lexical errors skipped, " << changedTokens << " tokens re-cased\n";
}
