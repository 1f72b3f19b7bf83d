// Line emission of the re-indentation pass: blank lines and separators, line
// ends, the final newline, trailing whitespace, anchors, verdicts and the
// window mode.

#include "RewriterHarness.h"

#include <algorithm>

using namespace kavo::formatter;
using namespace kavo::formatter::testing;

namespace {

// Switches the blank-line separators on, then applies the further overrides in more, if any, so a
// case sets its separator counts without repeating the switch.
TSetup Separators(TSetup more = {})
{
    return [more](TFormatterSettings& s) {
        s.ApplyBlankLineSeparators = true;
        if (more) more(s);
    };
}

} // namespace

// With one kept, the two leading blank lines and the three after begin each become one; with two
// kept only the run of three shrinks, to two; with zero every blank line goes, including the one
// before the end of the text.
TEST(ReindentLines, BlankLineFolding)
{
    const std::vector<std::string> src = {"", "", "begin", "", "", "", "X;", "end;", "", ""};
    RunCases({
        {"one kept", {}, src, {"", "begin", "", "  X;", "end;", ""}},
        {"none kept", [](TFormatterSettings& s) { s.MaxConsecutiveBlankLines = 0; }, src, {"begin", "  X;", "end;"}},
        {"two kept", [](TFormatterSettings& s) { s.MaxConsecutiveBlankLines = 2; }, src,
         {"", "", "begin", "", "", "  X;", "end;", ""}},
    });
}

// Trimming empties the whitespace-only line too; with it off, trailing spaces and the tab stay
// while leading indentation is still rewritten, so "X;\t" becomes "  X;\t".
TEST(ReindentLines, TrailingWhitespace)
{
    const std::vector<std::string> src = {"begin  ", "   ", "X;\t", "end;"};
    RunCases({
        {"trimmed", {}, src, {"begin", "", "  X;", "end;"}},
        {"kept", [](TFormatterSettings& s) { s.TrimTrailingWhitespace = false; }, src,
         {"begin  ", "   ", "  X;\t", "end;"}},
    });
}

// With the defaults no separator is added; ApplyBlankLineSeparators on, or KeepUserLinebreaks off,
// gives a blank line before interface, before const and type, and on both sides of implementation.
TEST(ReindentLines, SeparatorRules)
{
    const std::vector<std::string> unit = {"unit U;", "interface", "const", "A = 1;",
                                           "type",    "T = Integer;", "implementation", "end."};
    const std::vector<std::string> routine = {"implementation", "procedure P;", "var", "X: Integer;", "begin", "end;"};
    // In the existing-blank-lines case the two blank lines after interface come out as one, which
    // then serves as its separator, and one is added before implementation.
    RunCases({
        {"off with the defaults", {}, unit,
         {"unit U;", "interface", "const", "  A = 1;", "type", "  T = Integer;", "implementation", "end."}},
        {"unit sections, subsections and type", Separators(), unit,
         {"unit U;", "", "interface", "", "const", "  A = 1;", "", "type", "  T = Integer;", "", "implementation", "",
          "end."}},
        {"active when user line breaks are not kept", [](TFormatterSettings& s) { s.KeepUserLinebreaks = false; },
         unit,
         {"unit U;", "", "interface", "", "const", "  A = 1;", "", "type", "  T = Integer;", "", "implementation", "",
          "end."}},
        // Both counts are lower bounds: a type line gets the larger.
        {"type gets the larger of subsection and type", Separators([](TFormatterSettings& s) {
             // Subsection asks for two and type for one: the type line gets two, the larger; const
             // also gets two, while the unit-level words keep one.
             s.BlankLinesBeforeSubsection = 2;
             s.BlankLinesBeforeType = 1;
         }),
         unit,
         {"unit U;", "", "interface", "", "", "const", "  A = 1;", "", "", "type", "  T = Integer;", "",
          "implementation", "", "end."}},
        {"section under a routine header", Separators([](TFormatterSettings& s) { s.BlankLinesBeforeSubsection = 1; }),
         routine, {"implementation", "", "procedure P;", "", "var", "  X: Integer;", "begin", "end;"}},
        {"section kept attached to its header", Separators([](TFormatterSettings& s) {
             // With KeepAttached the blank line the subsection count would put between procedure
             // P; and its var is left out; the one above the header stays.
             s.BlankLinesBeforeSubsection = 1;
             s.BlankLinesKeepAttached = true;
         }),
         routine, {"implementation", "", "procedure P;", "var", "  X: Integer;", "begin", "end;"}},
        {"routine count above the blank-line maximum",
         Separators([](TFormatterSettings& s) { s.BlankLinesImplementationSection = 2; }),
         {"implementation", "procedure A;", "begin", "end;", "", "procedure B;", "begin", "end;"},
         {"implementation", "", "", "procedure A;", "begin", "end;", "", "", "procedure B;", "begin", "end;"}},
        {"routines of the interface part", Separators(),
         {"interface", "procedure A;", "procedure B;", "implementation"},
         {"interface", "", "procedure A;", "", "procedure B;", "", "implementation"}},
        {"existing blank lines count and are never removed", Separators(),
         {"interface", "", "", "procedure A;", "implementation"},
         {"interface", "", "procedure A;", "", "implementation"}},
        {"around directives", Separators([](TFormatterSettings& s) { s.BlankLinesAroundDirectives = 1; }),
         {"begin", "X;", "{$R+}", "Y;", "end;"}, {"begin", "  X;", "", "  {$R+}", "", "  Y;", "end;"}},
        {"before visibility", Separators([](TFormatterSettings& s) { s.BlankLinesBeforeVisibility = 1; }),
         {"type", "T = class", "private", "A: Integer;", "public", "B: Integer;", "end;"},
         {"type", "  T = class", "", "  private", "    A: Integer;", "", "  public", "    B: Integer;", "  end;"}},
        {"around initialization and before the final end", Separators([](TFormatterSettings& s) {
             // Each count of one puts a blank line on both sides of initialization and of
             // finalization and one above the final end., five in all.
             s.BlankLinesAroundInitialization = 1;
             s.BlankLinesBeforeFinalEnd = 1;
         }),
         {"implementation", "initialization", "X;", "finalization", "Y;", "end."},
         {"implementation", "", "initialization", "", "X;", "", "finalization", "", "Y;", "", "end."}},
        {"comment above implementation", Separators(), {"interface", "// impl", "implementation"},
         {"interface", "", "// impl", "", "implementation"}},
        {"comment kept attached to implementation",
         Separators([](TFormatterSettings& s) { s.BlankLinesKeepAttached = true; }),
         {"interface", "// impl", "implementation"}, {"interface", "", "// impl", "implementation"}},
        {"nothing before the first line", Separators(), {"", "interface", "implementation"},
         {"", "interface", "", "implementation"}},
    });
}

// Comment and attribute lines directly above a routine header belong to it:
// the header's separator goes above them.
TEST(ReindentLines, SeparatorAboveTheLinesAttachedToAHeader)
{
    // Only the run directly above the header moves the separator: with a blank line inside the run
    // just the lower part counts, and a comment followed by const, not a header, gets no blank
    // line above it.
    RunCases({
        {"comment and attribute", Separators(),
         {"implementation", "procedure A;", "begin", "end;", "// doc", "[Test]", "procedure B;", "begin", "end;"},
         {"implementation", "", "procedure A;", "begin", "end;", "", "// doc", "[Test]", "procedure B;", "begin",
          "end;"}},
        {"documentation comments", Separators(),
         {"interface", "procedure A;", "/// <summary>", "/// B", "/// </summary>", "procedure B;", "implementation"},
         {"interface", "", "procedure A;", "", "/// <summary>", "/// B", "/// </summary>", "procedure B;", "",
          "implementation"}},
        {"a blank line splits the run", Separators(),
         {"interface", "procedure A;", "// loose", "", "// doc", "procedure B;", "implementation"},
         {"interface", "", "procedure A;", "// loose", "", "// doc", "procedure B;", "", "implementation"}},
        {"a run that leads to no header", Separators(),
         {"interface", "procedure A;", "// c", "const", "X = 1;", "implementation"},
         {"interface", "", "procedure A;", "// c", "const", "  X = 1;", "", "implementation"}},
    });
}

// Kept breaks follow each source line's own break, and a forced ending rewrites every break
// outside comments. The appended final newline copies the first break in the text, so
// "X;\nY;\r\nZ;" gains a LF; with no break at all it is CR LF unless an ending is forced.
TEST(ReindentLines, LineEndings)
{
    struct Case {
        const char* Name;
        TSetup Setup;
        std::u16string Source;
        std::u16string Expected;
    };
    const Case cases[] = {
        {"mixed breaks kept", {}, u"begin\r\nX;\nY;\rend;", u"begin\r\n  X;\n  Y;\rend;\r\n"},
        {"forced LF", [](TFormatterSettings& s) { s.LineEnding = leLF; }, u"begin\r\nX;\nY;\rend;",
         u"begin\n  X;\n  Y;\nend;\n"},
        {"forced CR", [](TFormatterSettings& s) { s.LineEnding = leCR; }, u"begin\r\nX;\nend;\n",
         u"begin\r  X;\rend;\r"},
        {"forced CR LF", [](TFormatterSettings& s) { s.LineEnding = leCRLF; }, u"begin\nX;\nend;",
         u"begin\r\n  X;\r\nend;\r\n"},
        {"breaks inside a comment stay", [](TFormatterSettings& s) { s.LineEnding = leLF; }, u"{ a\r\nb }\r\nX;",
         u"{ a\r\nb }\nX;\n"},
        {"no break at all: CR LF appended", {}, u"X;", u"X;\r\n"},
        {"no break at all, forced LF", [](TFormatterSettings& s) { s.LineEnding = leLF; }, u"X;", u"X;\n"},
        {"final newline off", [](TFormatterSettings& s) { s.InsertFinalNewline = false; }, u"X;", u"X;"},
        {"already ends with a break", {}, u"X;\n", u"X;\n"},
        {"final newline uses the first break", {}, u"X;\nY;\r\nZ;", u"X;\nY;\r\nZ;\n"},
        {"empty text", {}, u"", u""},
        {"separator lines use the forced break",
         Separators([](TFormatterSettings& s) { s.LineEnding = leCRLF; }), u"interface\nimplementation\n",
         u"interface\r\n\r\nimplementation\r\n"},
        {"separator lines use the line's own break", Separators(), u"interface\nimplementation\r\n",
         u"interface\n\r\nimplementation\r\n"},
    };
    // Each expected text, fed back with the same setup, must come out unchanged, whether or not
    // the first comparison passed.
    for (const auto& c : cases) {
        TReindentOutput out = ReindentText(c.Source, c.Setup);
        EXPECT_EQ(kavo::platform::ToUtf8(out.Text), kavo::platform::ToUtf8(c.Expected)) << c.Name;
        ExpectFixedPoint(c.Name, c.Expected, ReindentText(c.Expected, c.Setup).Text);
    }
}

// Declaration sections left open still count as balanced; an open begin, asm block or routine does
// not. UnbalancedBrackets is set by an unclosed bracket and by a closing one with none open, but a
// surplus end leaves both verdicts clean.
TEST(ReindentLines, Verdicts)
{
    struct Case {
        const char* Name;
        std::u16string Source;
        bool Balanced;
        bool UnbalancedBrackets;
    };
    const Case cases[] = {
        {"balanced unit", u"unit U;\ninterface\nimplementation\nprocedure P;\nbegin\nend;\nend.", true, false},
        {"declaration sections may stay open", u"type\n  T = Integer;\nvar\n  X: T;", true, false},
        {"missing end", u"begin\n  X;", false, false},
        {"unclosed bracket", u"begin\n  Foo(\nend;", false, true},
        // A closing bracket with none open does not balance either.
        {"stray closing bracket", u"begin\n  X);\nend;", false, true},
        {"stray closing bracket after a balanced pair", u"begin\n  Foo(A));\nend;", false, true},
        {"end too many is no bracket fault", u"begin\nend;\nend.", true, false},
        {"open asm block", u"procedure P;\nasm\n  nop", false, false},
        {"asm body after local variables", u"procedure P;\nvar\n  A: Integer;\nasm\n  nop\nend;", true, false},
        {"routine left open", u"procedure P;\nvar\n  X: Integer;\nbegin", false, false},
    };
    for (const auto& c : cases) {
        TReindentOutput out = ReindentText(c.Source);
        EXPECT_EQ(out.Balanced, c.Balanced) << c.Name;
        EXPECT_EQ(out.UnbalancedBrackets, c.UnbalancedBrackets) << c.Name;
    }
}

// Anchors are 1-based: in "    Foo;" Foo starts at 5 with length 3 and, once the four spaces are
// dropped, is written at 1; the ";" moves from 8 to 4.
TEST(ReindentLines, AnchorsForSourceTokensOnly)
{
    TReindentOutput out = ReindentText(u"    Foo;");
    ASSERT_EQ(out.Anchors.size(), 2u);
    EXPECT_EQ(out.Anchors[0].SourceOffset, 5);
    EXPECT_EQ(out.Anchors[0].SourceLen, 3);
    EXPECT_EQ(out.Anchors[0].OutputOffset, 1);
    EXPECT_EQ(out.Anchors[0].OutputLen, 3);
    EXPECT_EQ(out.Anchors[1].SourceOffset, 8);
    EXPECT_EQ(out.Anchors[1].OutputOffset, 4);

    // A token inserted by an earlier pass has no source and gets no anchor.
    TLexResult lex = TDelphiLexer::Tokenize(u"begin\nX;\nend;");
    // Y goes in front of the first ";", just after X, with no offset set: it has no place in any
    // source text.
    auto semi = std::find_if(lex.Tokens.begin(), lex.Tokens.end(), [](const TToken& t) { return t.Text == u";"; });
    TToken inserted;
    inserted.Kind = tkIdentifier;
    inserted.Text = u"Y";
    inserted.Len = 1;
    lex.Tokens.insert(semi, inserted);
    bool balanced = false, brackets = true;
    std::vector<TOffsetAnchor> anchors;
    std::u16string text =
        TDelphiRewriter::Reindent(lex.Tokens, TFormatterSettings::Default(), balanced, brackets, anchors);
    // Y is written joined to X, as the tokens stand, and the line is indented like any statement.
    EXPECT_EQ(kavo::platform::ToUtf8(text), "begin\n  XY;\nend;\n");
    ASSERT_EQ(anchors.size(), 5u); // begin, X, ;, end, ;
    // Anchors still increase across the inserted token, which has none of its own.
    for (size_t i = 1; i < anchors.size(); ++i) EXPECT_LT(anchors[i - 1].OutputOffset, anchors[i].OutputOffset);
    // Counting 1-based in "begin\n  XY;": "begin\n" takes 1 to 6, the two spaces 7 and 8, X 9 and
    // Y 10, so the ";" is at 11.
    EXPECT_EQ(anchors[2].OutputOffset, 11); // ";" after the inserted Y
}

TEST(ReindentLines, OtherResultForms)
{
    TLexResult lex = TDelphiLexer::Tokenize(u"begin\nX;");
    bool balanced = true;
    // The overload with only a balanced flag still reports the open begin; the one without flags
    // gives the same text, final newline included.
    EXPECT_EQ(TDelphiRewriter::Reindent(lex.Tokens, TFormatterSettings::Default(), balanced), u"begin\n  X;\n");
    EXPECT_FALSE(balanced);
    EXPECT_EQ(TDelphiRewriter::Reindent(lex.Tokens, TFormatterSettings::Default()), u"begin\n  X;\n");
}

namespace {

// FragmentBalanced reports on the window's lines alone: a window holding a begin without its end
// is not balanced even where the full text is.
struct TWindowResult {
    std::string Text;
    bool Balanced = false;
    bool FragmentBalanced = false;
    bool UnbalancedBrackets = true;
    std::vector<TOffsetAnchor> Anchors;
};

// The window covers the lines from the one holding FirstWord (its first
// occurrence) through the one holding LastWord.
TWindowResult ReindentLinesOf(std::u16string_view source, std::u16string_view firstWord, std::u16string_view lastWord,
                              const TSetup& setup = {})
{
    // The window's bounds are token indices into t, so this same lexed vector goes to
    // ReindentWindow.
    const TFormatterSettings s = SettingsFor(setup);
    const std::vector<TToken> t = LexClean(source);
    // Steps back to the token just after the previous line break, or to index 0 on the first line.
    auto lineStart = [&](size_t i) {
        while (i > 0 && t[i - 1].Kind != tkLineBreak) --i;
        return int32_t(i);
    };
    // Steps forward to the line break that ends the line, or stops at the last token when none
    // follows, so a window includes its last line's break.
    auto lineEnd = [&](size_t i) {
        while (i + 1 < t.size() && t[i].Kind != tkLineBreak) ++i;
        return int32_t(i);
    };
    size_t a = 0, b = 0;
    while (t[a].Text != firstWord) ++a;
    b = a;
    while (t[b].Text != lastWord) ++b;
    TWindowResult r;
    r.Text = kavo::platform::ToUtf8(TDelphiRewriter::ReindentWindow(
        t, s, lineStart(a), lineEnd(b), r.Balanced, r.FragmentBalanced, r.UnbalancedBrackets, r.Anchors));
    return r;
}

} // namespace

// The window is indented as within the whole text. "Yy" keeps its 1-based source offset 10, after
// the nine units of "begin\nX;\n", and is written at 3, after two spaces; its ";" follows at 5.
TEST(ReindentLines, WindowMode)
{
    const std::u16string src = u"begin\nX;\nYy;\nZ;\nend;";
    TWindowResult mid = ReindentLinesOf(src, u"Yy", u"Yy");
    EXPECT_EQ(mid.Text, "  Yy;\n");
    EXPECT_TRUE(mid.Balanced);
    EXPECT_TRUE(mid.FragmentBalanced);
    EXPECT_FALSE(mid.UnbalancedBrackets);
    ASSERT_EQ(mid.Anchors.size(), 2u);
    EXPECT_EQ(mid.Anchors[0].SourceOffset, 10);
    EXPECT_EQ(mid.Anchors[0].OutputOffset, 3);
    EXPECT_EQ(mid.Anchors[1].OutputOffset, 5);

    // A window from the first line: begin stays at 0 and X goes to 2, as in the whole text.
    TWindowResult head = ReindentLinesOf(src, u"begin", u"X");
    EXPECT_EQ(head.Text, "begin\n  X;\n");
    EXPECT_FALSE(head.FragmentBalanced); // holds a begin but not its end

    TWindowResult tail = ReindentLinesOf(src, u"Z", u"end");
    EXPECT_EQ(tail.Text, "  Z;\nend;\n"); // reaches the end: final newline
    EXPECT_FALSE(tail.FragmentBalanced);

    // The whole text as a window gives every line indented plus a final newline, and the fragment
    // is balanced.
    TWindowResult all = ReindentLinesOf(src, u"begin", u"end");
    EXPECT_EQ(all.Text, "begin\n  X;\n  Yy;\n  Z;\nend;\n");
    EXPECT_TRUE(all.FragmentBalanced);

    // No separator is added before a window whose previous line lies outside.
    TWindowResult sep = ReindentLinesOf(u"interface\nimplementation\nend.", u"implementation", u"implementation",
                                        Separators());
    // Only the implementation line, without the blank line separators would put above it, since
    // interface lies outside the window.
    EXPECT_EQ(sep.Text, "implementation\n");

    // Nothing in the window: empty text, the fragment counts as balanced.
    TLexResult lex = TDelphiLexer::Tokenize(src);
    // A window whose end index, 4, is below its start, 5, holds no line.
    bool balanced = false, fragment = false, brackets = true;
    std::vector<TOffsetAnchor> anchors;
    std::u16string none = TDelphiRewriter::ReindentWindow(lex.Tokens, TFormatterSettings::Default(), 5, 4, balanced,
                                                          fragment, brackets, anchors);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(fragment);
    EXPECT_TRUE(anchors.empty());
}

// A directive line waits for the code line it guards, inside the window or
// past it: the anchors after it shift with the indentation it gets, and a
// line outside the window, which stays as written, moves none of them.
TEST(ReindentLines, WindowDirectivesMoveWithTheCodeTheyGuard)
{
    // Within the window the directive takes Yy's two columns, so anchors move: "  {$IFDEF D}\n" is
    // 13 units, so Yy, after two more spaces, is written at 16 and its ";" at 18.
    const std::u16string src = u"begin\n  X;\n{$IFDEF D}\nYy;\n{$ENDIF}\nend;";
    TWindowResult both = ReindentLinesOf(src, u"{$IFDEF D}", u"Yy");
    EXPECT_EQ(both.Text, "  {$IFDEF D}\n  Yy;\n");
    ASSERT_EQ(both.Anchors.size(), 3u);
    EXPECT_EQ(both.Anchors[0].OutputOffset, 3);
    EXPECT_EQ(both.Anchors[1].OutputOffset, 16);
    EXPECT_EQ(both.Anchors[2].OutputOffset, 18);

    // Alone in its window the directive guards Yy, which lies outside and stays at its written
    // column 0, so the directive stays there too.
    EXPECT_EQ(ReindentLinesOf(src, u"{$IFDEF D}", u"{$IFDEF D}").Text, "{$IFDEF D}\n");
    EXPECT_EQ(ReindentLinesOf(src, u"Yy", u"{$ENDIF}").Text, "  Yy;\n{$ENDIF}\n");
    EXPECT_EQ(ReindentLinesOf(src, u"begin", u"end").Text, "begin\n  X;\n  {$IFDEF D}\n  Yy;\n  {$ENDIF}\nend;\n");
}

// No setting and no input makes the pass write unbounded indentation.
TEST(ReindentLines, IndentationIsBounded)
{
    // Longest run of leading spaces and tabs on any line, a tab counting as one character.
    auto widest = [](const std::u16string& text) {
        size_t best = 0, run = 0;
        bool leading = true;
        for (char16_t ch : text) {
            if (ch == u'\n') {
                run = 0;
                leading = true;
            } else if (leading && (ch == u' ' || ch == u'\t')) {
                best = std::max(best, ++run);
            } else {
                leading = false;
            }
        }
        return best;
    };
    std::u16string deep;
    // 3000 nested begins, then 2000 unclosed brackets, far more levels than any bound allows.
    for (int i = 0; i < 3000; ++i) deep += u"begin\n";
    deep += u"X;\n";
    for (int i = 0; i < 2000; ++i) deep += u"Foo(\n";
    deep += u"A";

    // Each setup tries another way past the bound: huge steps with the cap off, a negative cap
    // with bracket indentation, and one-column tabs with an enormous cap.
    const TSetup setups[] = {
        [](TFormatterSettings& s) {
            s.IndentSize = 2000000000;
            s.ContinuationIndent = 2000000000;
            s.DoNotIndentAfterPos = 0;
        },
        [](TFormatterSettings& s) {
            s.IndentSize = 64;
            s.DoNotIndentAfterPos = -5;
            s.IndentBrackets = true;
        },
        [](TFormatterSettings& s) {
            s.IndentStyle = idtTab;
            s.TabWidth = 1;
            s.DoNotIndentAfterPos = 2000000000;
        },
    };
    for (const auto& setup : setups) {
        TReindentOutput out = ReindentText(deep, setup);
        EXPECT_LE(widest(out.Text), size_t(CMaxWrittenIndent));
        // Nothing in the text is closed, so every run is unbalanced.
        EXPECT_FALSE(out.Balanced);
    }
    // Negative counts act as zero.
    TReindentOutput neg = ReindentText(u"begin\n\n\nX;\nend;", [](TFormatterSettings& s) {
        // A negative maximum acts as zero, so both blank lines go; the negative continuation and
        // tab width leave the plain block step of 2 alone.
        s.MaxConsecutiveBlankLines = -3;
        s.ContinuationIndent = -7;
        s.TabWidth = -1;
    });
    EXPECT_EQ(kavo::platform::ToUtf8(neg.Text), "begin\n  X;\nend;\n");
}
