// The line-breaking pass on every Free Pascal source: only the gaps between
// significant tokens change, and the result lexes again into the same
// significant tokens (a joined line comment would swallow code).

#include "engine/Lexer.h"
#include "engine/LineBreaker.h"
#include "testing/LexerCorpus.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace kavo::formatter;

namespace {

// Whitespace, line breaks and the end marker are the gaps the line breaker may change; every other
// token is significant and must come through unchanged.
bool IsGap(const TToken& t) { return t.Kind == tkWhitespace || t.Kind == tkLineBreak || t.Kind == tkEof; }

// The first way in which the result breaks the pass's contract, or empty.
// AChanged tells whether the pass inserted anything.
std::string CheckBroken(const std::vector<TToken>& in, const std::vector<TToken>& out, bool& AChanged)
{
    // Output tokens with Offset 0 were inserted by the pass. Any such gap sets AChanged, and an
    // inserted blank must be exactly one space.
    AChanged = false;
    size_t j = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const TToken& t = out[i];
        if (IsGap(t)) {
            AChanged = AChanged || t.Offset == 0;
            if (t.Offset == 0 && t.Kind == tkWhitespace && t.Text != u" ") return "inserted blank is not one blank";
            if (t.Offset == 0 && t.Kind == tkEof) return "inserted end marker";
            continue;
        }
        while (j < in.size() && IsGap(in[j])) ++j;
        if (j >= in.size()) return "extra significant token";
        const TToken& a = in[j++];
        // Every field must match, positions included: a significant token is never rewritten or
        // moved to another place in the source.
        if (a.Kind != t.Kind || a.Text != t.Text || a.Line != t.Line || a.Col != t.Col || a.Offset != t.Offset ||
            a.Len != t.Len)
            return "significant token changed at offset " + std::to_string(a.Offset);
    }
    while (j < in.size() && IsGap(in[j])) ++j;
    if (j != in.size()) return "significant token lost";
    // With nothing inserted, the token count must match too, so removing gap tokens without
    // inserting any is reported.
    if (!AChanged) return out.size() == in.size() ? std::string() : "gap tokens dropped";

    // Checking the tokens alone is not enough. If a break between a line comment and code was
    // removed, the joined text lexes the code as part of the comment.
    TLexResult again = TDelphiLexer::Tokenize(TokensToText(out));
    if (again.HasErrors()) return "result does not lex";
    j = 0;
    for (const TToken& t : again.Tokens) {
        if (IsGap(t)) continue;
        while (j < in.size() && IsGap(in[j])) ++j;
        // Only kind and text are compared here, because positions in the re-lexed text differ from
        // the input's.
        if (j >= in.size() || in[j].Kind != t.Kind || in[j].Text != t.Text)
            return "result lexes into other tokens at output line " + std::to_string(t.Line);
        ++j;
    }
    return {};
}

} // namespace

// Runs the pass over every corpus file that lexes without errors, under three settings: the
// defaults, every rule forcing breaks, and every rule joining.
TEST(LineBreakerCorpus, OnlyGapsChange)
{
    const auto paths = corpus::ListPascalCorpus();
    if (paths.empty()) GTEST_SKIP() << "no Free Pascal sources under " << corpus::CPascalCorpusRoot;

    // Every rule on, once breaking and once joining.
    auto everyRule = [](TLfCase lf, TLfCaseEx lx) {
        TFormatterSettings s = TFormatterSettings::Default();
        s.KeepUserLinebreaks = false;
        s.ElseOnSameLineAsEnd = true;
        s.JoinWrappedAssignment = true;
        for (TLfCase* f : {&s.NewLineBeforeBegin, &s.NewLineBetweenElseAndIf, &s.NewLineBeforeThen,
                           &s.NewLineAfterUses, &s.NewLineAfterBegin, &s.NewLineBeforeSimpleInstruction,
                           &s.NewLineAfterSemicolon, &s.NewLineForEachUseElement, &s.NewLineAfterLabel,
                           &s.NewLineForEachVarAndConstElement, &s.NewLineForEachLabelElement,
                           &s.NewLineInPropertyDeclaration, &s.NewLineParamTypesInFunction,
                           &s.NewLineParamValuesInFunction, &s.NewLineFunctionType})
            *f = lf;
        s.NewLineInClassInheritances = lx;
        s.FormatArrayInitialization = lx;
        return s;
    };
    const TFormatterSettings settings[] = {TFormatterSettings::Default(), everyRule(lfYes, lxIfLong),
                                           everyRule(lfNo, lxNo)};

    size_t checked = 0, lexErrors = 0, failures = 0, changedFiles = 0;
    for (const auto& path : paths) {
        auto file = corpus::ReadCorpusFile(path);
        if (!file) continue;
        TLexResult lex = TDelphiLexer::Tokenize(file->Text);
        // Files with lexical errors are skipped, because re-lexing the result could not then tell
        // a broken result from a broken input.
        if (lex.HasErrors()) {
            ++lexErrors;
            continue;
        }
        ++checked;
        for (const TFormatterSettings& s : settings) {
            std::vector<TToken> out = TDelphiLineBreaker::Apply(lex.Tokens, s);
            bool changed = false;
            std::string problem = CheckBroken(lex.Tokens, out, changed);
            // Only the first ten problems are reported, while failures still counts all of them
            // for the final check.
            if (!problem.empty() && ++failures <= 10) ADD_FAILURE() << path << ": " << problem;
            // Counted once per settings run, so one file can add up to three.
            changedFiles += changed;
        }
    }
    EXPECT_EQ(failures, 0u);
    // At least one run must have inserted something, so a pass that silently does nothing cannot
    // pass this test.
    EXPECT_GT(changedFiles, 0u);
    std::cout << "[ corpus   ] " << paths.size() << " files, " << checked << " checked, " << lexErrors
              << " with lexical errors skipped, " << changedFiles << " results changed\n";
}
