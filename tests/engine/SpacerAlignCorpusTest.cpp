// The spacing and alignment passes on real code: whatever the settings, they
// give text that lexes cleanly into the source's token sequence (whitespace,
// comment padding and the split of a ">=" closing a declared generic type
// aside), and the aligner moves only whitespace.

#include "engine/Align.h"
#include "engine/Lexer.h"
#include "engine/Spacer.h"
#include "testing/EngineProperties.h"
#include "testing/LexerCorpus.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kavo::formatter;
using kavo::formatter::corpus::ListPascalCorpus;
using kavo::formatter::corpus::ReadCorpusFile;
using kavo::formatter::corpus::TCorpusFile;

namespace {

// Calls AVisit for every corpus file, reading one file at a time. Returns
// false when there is no corpus.
bool ForEachCorpusFile(const std::function<void(const TCorpusFile&)>& AVisit)
{
    std::vector<std::string> paths = ListPascalCorpus();
    for (const std::string& p : paths)
        if (std::optional<TCorpusFile> f = ReadCorpusFile(p)) AVisit(*f);
    return !paths.empty();
}

using kavo::formatter::properties::CompareTokenSequences;
using kavo::formatter::properties::IsSignificant;

TFormatterSettings AllSwitchesOn()
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.BracketSpaces = s.SquareBracketSpaces = s.SpaceAfterFunction = true;
    s.TemplateBracketSpaces = s.PreserveManualColumns = true;
    s.CommentStartInlineSpaces = spBeforeAndAfter;
    s.AlignAssignments = s.AlignEndOfLineComments = s.AlignConst = s.AlignInitializations = true;
    s.AlignTypeDefs = s.AlignTypeNames = s.AlignParameterTypes = s.AlignProperties = s.AlignTypeColon = true;
    return s;
}

// Every gap as small as the options allow.
TFormatterSettings Tight()
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.CommaSpaces = s.SemicolonSpaces = s.AssignSpaces = s.MathOperatorSpaces = spNone;
    s.UnaryPreOperatorSpaces = s.ColonSpaces = s.ColonInFormatSpaces = s.CommentStartInlineSpaces = spNone;
    s.ResolveSpaceConflictAs = scNoSpace;
    s.CommentBracesSpaces = ioNone;
    return s;
}

struct TCounts {
    size_t Files = 0, Skipped = 0, Changed = 0;
};

// Visits every corpus file that lexes cleanly with its tokens; counts the
// others. Returns false when there is no corpus.
bool ForEachCleanFile(TCounts& ACounts, const std::function<void(const TCorpusFile&, const TLexResult&)>& AVisit)
{
    return ForEachCorpusFile([&](const TCorpusFile& f) {
        TLexResult lex = TDelphiLexer::Tokenize(f.Text);
        if (lex.HasErrors()) {
            ++ACounts.Skipped;
            return;
        }
        ++ACounts.Files;
        AVisit(f, lex);
    });
}

void CheckSpacer(const TFormatterSettings& s, const char* name)
{
    TCounts n;
    bool present = ForEachCleanFile(n, [&](const TCorpusFile& f, const TLexResult& lex) {
        std::vector<TToken> out = TDelphiSpacer::Apply(lex.Tokens, s);
        std::u16string text = TokensToText(out);
        if (text != f.Text) ++n.Changed;

        // The text lexes back into exactly the significant tokens written,
        // and those are the source's.
        TLexResult again = TDelphiLexer::Tokenize(text);
        ASSERT_FALSE(again.HasErrors()) << f.Path;
        ASSERT_EQ(CompareTokenSequences(lex.Tokens, again.Tokens), "") << f.Path;
        size_t j = 0;
        for (const TToken& t : out) {
            if (!IsSignificant(t)) continue;
            while (j < again.Tokens.size() && !IsSignificant(again.Tokens[j])) ++j;
            ASSERT_LT(j, again.Tokens.size()) << f.Path;
            ASSERT_EQ(again.Tokens[j].Kind, t.Kind) << f.Path << " at line " << again.Tokens[j].Line;
            ASSERT_EQ(again.Tokens[j].Text, t.Text) << f.Path << " at line " << again.Tokens[j].Line;
            ++j;
        }
        while (j < again.Tokens.size() && !IsSignificant(again.Tokens[j])) ++j;
        ASSERT_EQ(j, again.Tokens.size()) << f.Path;
    });
    if (!present) GTEST_SKIP() << "no Pascal corpus under " << kavo::formatter::corpus::CPascalCorpusRoot;
    std::cout << "[ corpus   ] spacer, " << name << ": " << n.Files << " files, " << n.Changed << " changed, "
              << n.Skipped << " skipped for lexical errors\n";
    EXPECT_GT(n.Files, 0u);
}

void CheckAligner(const TFormatterSettings& s, const char* name)
{
    TCounts n;
    size_t edits = 0;
    bool present = ForEachCleanFile(n, [&](const TCorpusFile& f, const TLexResult& lex) {
        std::vector<TLengthEdit> e;
        std::u16string text = TDelphiAligner::Apply(f.Text, s, e);
        if (text != f.Text) ++n.Changed;
        edits += e.size();

        // The same tokens of the same kinds; only whitespace texts differ,
        // and a whitespace token never shrinks to nothing.
        TLexResult again = TDelphiLexer::Tokenize(text);
        ASSERT_FALSE(again.HasErrors()) << f.Path;
        ASSERT_EQ(again.Tokens.size(), lex.Tokens.size()) << f.Path;
        size_t ei = 0;
        int64_t growth = 0;
        for (size_t i = 0; i < lex.Tokens.size(); ++i) {
            const TToken& a = lex.Tokens[i];
            const TToken& b = again.Tokens[i];
            ASSERT_EQ(a.Kind, b.Kind) << f.Path << " at line " << a.Line;
            if (a.Kind != tkWhitespace) {
                ASSERT_EQ(a.Text, b.Text) << f.Path << " at line " << a.Line;
                continue;
            }
            // The edits name exactly the whitespace tokens whose length changed.
            if (b.Len != a.Len) {
                ASSERT_LT(ei, e.size()) << f.Path << " at line " << a.Line;
                ASSERT_EQ(e[ei].Offset, a.Offset) << f.Path;
                ASSERT_EQ(e[ei].OldLen, a.Len) << f.Path;
                ASSERT_EQ(e[ei].NewLen, b.Len) << f.Path;
                growth += b.Len - a.Len;
                ++ei;
            }
        }
        ASSERT_EQ(ei, e.size()) << f.Path;
        ASSERT_EQ(int64_t(text.size()) - int64_t(f.Text.size()), growth) << f.Path;
    });
    if (!present) GTEST_SKIP() << "no Pascal corpus under " << kavo::formatter::corpus::CPascalCorpusRoot;
    std::cout << "[ corpus   ] aligner, " << name << ": " << n.Files << " files, " << n.Changed << " changed, "
              << edits << " edits, " << n.Skipped << " skipped for lexical errors\n";
    EXPECT_GT(n.Files, 0u);
}

} // namespace

TEST(SpacerCorpus, Defaults) { CheckSpacer(TFormatterSettings::Default(), "defaults"); }

TEST(SpacerCorpus, AllSwitchesOn) { CheckSpacer(AllSwitchesOn(), "all switches on"); }

TEST(SpacerCorpus, Tight) { CheckSpacer(Tight(), "tight"); }

TEST(AlignCorpus, AllSwitchesOn) { CheckAligner(AllSwitchesOn(), "all switches on"); }

TEST(AlignCorpus, WideColumnsTabsAndBridges)
{
    TFormatterSettings s = AllSwitchesOn();
    s.AlignMaxColumn = 100000;
    s.AlignMaxUnalignedLines = 3;
    s.TabWidth = 8;
    CheckAligner(s, "wide columns, tabs, bridges");
}
