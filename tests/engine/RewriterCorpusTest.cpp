// The re-indentation pass on every Free Pascal source with the default
// settings: no code token is lost, changed or reordered, anchors point at
// their tokens in increasing order, and the output is a fixed point.

#include "testing/LexerCorpus.h"
#include "engine/Lexer.h"
#include "engine/Rewriter.h"
#include "engine/TokenScan.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace kavo::formatter;
using kavo::platform::SameText;

namespace {

// Whitespace, line breaks and the end-of-file token are left out of every comparison, since
// re-indentation rewrites the whitespace; every other token must come through in order.
bool Significant(const TToken& t)
{
    return t.Kind != tkWhitespace && t.Kind != tkLineBreak && t.Kind != tkEof;
}

// The pointers point into the given vector, so they stay valid only while it lives unchanged;
// Check keeps in and again alive through the whole comparison.
std::vector<const TToken*> SignificantTokens(const std::vector<TToken>& tokens)
{
    std::vector<const TToken*> r;
    for (const auto& t : tokens)
        if (Significant(t)) r.push_back(&t);
    return r;
}

// Visibility words in class bodies are re-cased; everything else stays.
bool SameToken(const TToken& in, const TToken& out)
{
    if (in.Kind != out.Kind) return false;
    if (in.Text == out.Text.view()) return true;
    // Only an identifier that is a visibility word may differ, and then only in letter case:
    // Private for private passes, public for private does not.
    return in.Kind == tkIdentifier && IsVisibilityWord(in.Text) && SameText(in.Text, out.Text);
}

// First problem found in one file, or empty.
std::string Check(const std::u16string& source, size_t& unbalanced, size_t& bracketFaults)
{
    // The same default settings serve both passes, so the second run over the output applies
    // exactly the rules of the first.
    const TFormatterSettings settings = TFormatterSettings::Default();
    TLexResult in = TDelphiLexer::Tokenize(source);
    bool balanced = false, brackets = false;
    std::vector<TOffsetAnchor> anchors;
    std::u16string out = TDelphiRewriter::Reindent(in.Tokens, settings, balanced, brackets, anchors);
    // Unbalanced files and files with unbalanced brackets are tallied across the corpus, not
    // treated as failures: the verdicts describe the source, and the token checks below still run.
    unbalanced += balanced ? 0 : 1;
    bracketFaults += brackets ? 1 : 0;

    // The output is lexed afresh rather than trusting in.Tokens, so the comparison sees the text
    // as written; a lex error here means the pass wrote something the lexer rejects.
    TLexResult again = TDelphiLexer::Tokenize(out);
    if (again.HasErrors()) return "the output does not lex";
    auto a = SignificantTokens(in.Tokens);
    auto b = SignificantTokens(again.Tokens);
    if (a.size() != b.size()) return "token count " + std::to_string(a.size()) + " -> " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameToken(*a[i], *b[i]))
            return "token " + std::to_string(i) + " changed: " + kavo::platform::ToUtf8(a[i]->Text) + " -> " +
                   kavo::platform::ToUtf8(b[i]->Text) + " (line " + std::to_string(a[i]->Line) + ")";

    // One anchor per significant source token, in order, so anchors[i] pairs with a[i] and, since
    // the two token lists match, with b[i] in the output.
    if (anchors.size() != a.size()) return "anchor count differs from the significant tokens";
    for (size_t i = 0; i < anchors.size(); ++i) {
        const TOffsetAnchor& x = anchors[i];
        // Each anchor must lie strictly after the previous one in both texts, so no two tokens
        // overlap or change places.
        if (i > 0 && (x.OutputOffset <= anchors[i - 1].OutputOffset || x.SourceOffset <= anchors[i - 1].SourceOffset))
            return "anchors do not increase at " + std::to_string(i);
        if (x.SourceOffset != a[i]->Offset || x.SourceLen != a[i]->Len) return "anchor source position";
        // OutputOffset is 1-based: offset 1 with length 3 covers out[0] to out[2]. The bounds test
        // comes first, so substr is never asked to read past the text.
        if (x.OutputOffset < 1 || size_t(x.OutputOffset) - 1 + size_t(x.OutputLen) > out.size() ||
            std::u16string_view(out).substr(size_t(x.OutputOffset) - 1, size_t(x.OutputLen)) != b[i]->Text.view())
            return "anchor " + std::to_string(i) + " does not point at its token";
    }

    bool balanced2 = false, brackets2 = false;
    std::vector<TOffsetAnchor> anchors2;
    // The output is re-indented from its own tokens with the same settings; any change means the
    // result is not a fixed point.
    std::u16string twice = TDelphiRewriter::Reindent(again.Tokens, settings, balanced2, brackets2, anchors2);
    if (twice != out) {
        // Reports the first line where the two outputs differ; if every shared line agrees, they
        // differ only in how many lines there are.
        auto l1 = kavo::platform::SplitLines(out), l2 = kavo::platform::SplitLines(twice);
        for (size_t i = 0; i < std::min(l1.size(), l2.size()); ++i)
            if (l1[i] != l2[i])
                return "not a fixed point at output line " + std::to_string(i + 1) + ": [" +
                       kavo::platform::ToUtf8(l1[i]) + "] -> [" + kavo::platform::ToUtf8(l2[i]) + "]";
        return "not a fixed point (line count)";
    }
    // The verdicts must survive the round trip too, as the output has the same significant tokens
    // as the source.
    if (balanced2 != balanced || brackets2 != brackets) return "verdicts differ on the output";
    return {};
}

} // namespace

TEST(ReindentCorpus, InvariantsOnFreePascalSources)
{
    // An empty corpus skips rather than passes, naming the directory searched.
    const auto paths = corpus::ListPascalCorpus();
    if (paths.empty()) GTEST_SKIP() << "no Free Pascal sources under " << corpus::CPascalCorpusRoot;
    size_t checked = 0, lexErrors = 0, unbalanced = 0, bracketFaults = 0, failed = 0, bytes = 0;
    for (const auto& path : paths) {
        std::optional<corpus::TCorpusFile> f = corpus::ReadCorpusFile(path);
        if (!f) continue;
        // Sources the lexer rejects are counted and left out, as Check compares against a clean
        // lex of its input.
        if (TDelphiLexer::Tokenize(f->Text).HasErrors()) {
            ++lexErrors;
            continue;
        }
        ++checked;
        bytes += f->Utf8Bytes;
        std::string problem = Check(f->Text, unbalanced, bracketFaults);
        if (!problem.empty()) {
            ++failed;
            ADD_FAILURE() << f->Path << ": " << problem;
            // Stops after 20 failing files; the printed counts then cover only the files reached.
            if (failed >= 20) break;
        }
    }
    // Summary for the log: only failed decides the test below; the other counts are reported, not
    // asserted.
    std::printf("re-indented %zu files (%.1f MB); %zu skipped for lexical errors; %zu not balanced, %zu with "
                "unbalanced brackets; %zu failed\n",
                checked, double(bytes) / 1e6, lexErrors, unbalanced, bracketFaults, failed);
    EXPECT_EQ(failed, 0u);
}
