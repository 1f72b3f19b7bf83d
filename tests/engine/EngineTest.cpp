#include "engine/Engine.h"

#include "engine/ConfigProvider.h"
#include "testing/EngineProperties.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

using namespace kavo::formatter;
using kavo::platform::ToUtf8;

namespace {

using TSet = void (*)(TFormatterSettings&);

void Defaults(TFormatterSettings&) {}
void Disabled(TFormatterSettings& s) { s.FormatEnabled = false; }

struct TVerdictCase {
    const char* Name;
    std::u16string Source;
    TSet Set;
    bool Success;
    bool Changed;
    bool Balanced;
    bool UnbalancedBrackets;
    size_t Errors;
    std::u16string Output; // empty: the source itself
};

TEST(Engine, FormatVerdicts)
{
    const std::u16string formatted = u"unit A;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nprocedure P;\r\nbegin\r\n"
                                     u"  X := 1;\r\nend;\r\n\r\nend.\r\n";
    const std::vector<TVerdictCase> cases = {
        {"switched off", u"begin X:=1 end.", Disabled, true, false, true, false, 0, {}},
        {"switched off, with a lexical error", u"X := 'open\n{ never closed", Disabled, true, false, true, false, 0, {}},
        {"unterminated comment", u"begin\n{ never closed\nend.", Defaults, false, false, false, false, 1, {}},
        {"unterminated string", u"X := 'open;\n", Defaults, false, false, false, false, 1, {}},
        {"already formatted", formatted, Defaults, true, false, true, false, 0, {}},
        {"one begin too many", u"procedure P;\nbegin\nbegin\nX:=1;\nend;\n", Defaults, true, true, false, false, 0,
         u"procedure P;\nbegin\n  begin\n    X := 1;\n  end;\n"},
        {"bracket left open", u"procedure P;\nbegin\nX := (1;\nend;\n", Defaults, true, true, false, true, 0,
         u"procedure P;\nbegin\n  X := (1;\n    end;\n"},
        {"empty text", u"", Defaults, true, false, true, false, 0, {}},
    };
    for (const TVerdictCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFormatterSettings s = TFormatterSettings::Default();
        c.Set(s);
        const TFormatResult r = TFormatterEngine::Format(c.Source, s);
        EXPECT_EQ(r.Success, c.Success);
        EXPECT_EQ(r.Changed, c.Changed);
        EXPECT_EQ(r.Balanced, c.Balanced);
        EXPECT_EQ(r.UnbalancedBrackets, c.UnbalancedBrackets);
        EXPECT_EQ(r.Errors.size(), c.Errors);
        EXPECT_EQ(ToUtf8(r.Output), ToUtf8(c.Output.empty() ? c.Source : c.Output));
        if (!r.Success || !s.FormatEnabled) {
            EXPECT_TRUE(r.Anchors.empty());
        }
        EXPECT_EQ(properties::CheckFormat(c.Source, s, r), "");
        EXPECT_EQ(properties::CheckIdempotent(r, s), "");
    }
}

TEST(Engine, LexicalErrorsArePositioned)
{
    const TFormatResult r = TFormatterEngine::Format(u"begin\r\n  X := 'open\r\nend.", TFormatterSettings::Default());
    ASSERT_EQ(r.Errors.size(), 1u);
    EXPECT_EQ(r.Errors[0].Line, 2);
    EXPECT_EQ(r.Errors[0].Col, 8);
    EXPECT_EQ(r.Errors[0].Offset, 15);
    EXPECT_FALSE(r.Errors[0].Message.empty());
}

TEST(Engine, FormattedTextMapsEveryTokenToItself)
{
    const std::u16string text = u"procedure P;\r\nbegin\r\n  X := Y + 1; // note\r\nend;\r\n";
    const TFormatResult r = TFormatterEngine::Format(text, TFormatterSettings::Default());
    ASSERT_FALSE(r.Changed) << ToUtf8(r.Output);
    ASSERT_EQ(r.Anchors.size(), 13u); // every token but blanks and line breaks
    for (const TOffsetAnchor& a : r.Anchors) {
        EXPECT_EQ(a.OutputOffset, a.SourceOffset);
        EXPECT_EQ(a.OutputLen, a.SourceLen);
    }
}

// The test of meaning that the engine tests share with the fuzz target
// flags a spelling that the linker or the Objective-C runtime reads when it
// changes, and a comment that becomes a marker that tools read or stops
// being one; what formatting may change passes. The engine keeps all of
// these under every identifier casing and comment padding.
TEST(Engine, TestOfMeaningKeepsLinkerNamesAndMarkers)
{
    struct Case { std::u16string Source, Output; bool Flagged; } cases[] = {
        {u"var environ: PPChar; cvar; external;", u"var ENVIRON: PPChar; cvar; external;", true},
        {u"var a, b: cint; cvar; public;", u"var a, B: cint; cvar; public;", true},
        {u"var e: cint; external 'c';", u"var E: cint; external 'c';", true},
        {u"var LINES: Longint cvar; external;", u"var lines: Longint cvar; external;", true},
        {u"var f: function(p: PChar): PChar; cdecl; cvar; external;",
         u"var F: function(p: PChar): PChar; cdecl; cvar; external;", true},
        {u"var\n  x: cint;\n  y: cint; cvar; export;", u"var\n  x: cint;\n  Y: cint; cvar; export;", true},
        {u"type NSView = objcclass external (NSResponder) end;",
         u"type NSVIEW = objcclass external (NSResponder) end;", true},
        // A name clause in one branch of a conditional region: the other
        // branch links the declared name.
        {u"var s: cint; cvar; {$ifdef darwin} external name '_s'; {$else} external; {$endif}",
         u"var S: cint; cvar; {$ifdef darwin} external name '_s'; {$else} external; {$endif}", true},
        {u"var m: cint; cvar; {$ifdef darwin} external name '_m'; {$endif}",
         u"var M: cint; cvar; {$ifdef darwin} external name '_m'; {$endif}", true},
        {u"var p: cint; {$ifdef w} public name '_p'; {$else} public; {$endif}",
         u"var P: cint; {$ifdef w} public name '_p'; {$else} public; {$endif}", true},
        // Earlier branches count as well as the last one.
        {u"var mvar: cint; cvar; {$ifdef a} public; {$else} public name 'mvar_b'; {$endif}",
         u"var MVAR: cint; cvar; {$ifdef a} public; {$else} public name 'mvar_b'; {$endif}", true},
        // The branch left after the last ";" links the declared name.
        {u"var x: cint {$ifdef a}; external name 'x_a';{$else}; external;{$endif}",
         u"var X: cint {$ifdef a}; external name 'x_a';{$else}; external;{$endif}", true},
        // A routine's name clause in one branch only, the region opening and
        // closing inside its external directive; the clause-less branch
        // first, last, or no branch at all.
        {u"function gd_Free(p: Pointer): cint; cdecl; external {$ifdef a} 'gd' {$else} 'gd' name 'gd_free_b' "
         u"{$endif};",
         u"function GD_FREE(p: Pointer): cint; cdecl; external {$ifdef a} 'gd' {$else} 'gd' name 'gd_free_b' "
         u"{$endif};",
         true},
        {u"function SDL_Init(flags: UInt32): Integer; cdecl; external {$IFDEF __GPC__}name 'SDL_Init'{$ELSE} "
         u"'SDL'{$ENDIF};",
         u"function sdl_init(flags: UInt32): Integer; cdecl; external {$IFDEF __GPC__}name 'SDL_Init'{$ELSE} "
         u"'SDL'{$ENDIF};",
         true},
        {u"function gdImageCreate(sx, sy: cint): Pointer; cdecl; external 'gd' {$IFDEF WIN32}name "
         u"'_gdImageCreate@8'{$ENDIF};",
         u"function GDIMAGECREATE(sx, sy: cint): Pointer; cdecl; external 'gd' {$IFDEF WIN32}name "
         u"'_gdImageCreate@8'{$ENDIF};",
         true},
        {u"procedure weak_Proc; weakexternal 'c' {$ifdef darwin} name '_weak_proc' {$endif};",
         u"procedure Weak_proc; weakexternal 'c' {$ifdef darwin} name '_weak_proc' {$endif};", true},
        {u"procedure p_Both; cdecl; {$ifdef a} external 'x' {$else} external 'x' name 'b' {$endif};",
         u"procedure P_BOTH; cdecl; {$ifdef a} external 'x' {$else} external 'x' name 'b' {$endif};", true},
        {u"function swap(X: Integer): Integer; [internconst:in_const_swap_word]; external;",
         u"function SWAP(X: Integer): Integer; [internconst:in_const_swap_word]; external;", true},
        {u"{ %CLASSGROUP 'Vcl.Controls.TControl' }", u"{%CLASSGROUP 'Vcl.Controls.TControl'}", true},
        {u"Count{ %H- }: Integer;", u"Count{%H-}: Integer;", true},
        {u"{ .$DEFINE X }", u"{.$DEFINE X}", true},
        {u"(* .$R 'a.res' *)", u"(*.$R 'a.res'*)", true},
        {u"Count{%H-}: Integer;", u"Count{ %H- }: Integer;", true},
        // What formatting may change.
        {u"var environ: PPChar; cvar; external;\nbegin environ := nil end.",
         u"var environ: PPCHAR; CVAR; EXTERNAL;\nbegin ENVIRON := nil end.", false},
        {u"var x: cint;\n  y: cint; cvar; export;", u"var X: cint;\n  y: cint; cvar; export;", false},
        {u"var n: cint; cvar; public name 'n_c';", u"var N: cint; cvar; public name 'n_c';", false},
        {u"var n: cint; cvar; {$ifdef a} external name 'n_a'; {$else} external name 'n_c'; {$endif}",
         u"var N: cint; cvar; {$ifdef a} external name 'n_a'; {$else} external name 'n_c'; {$endif}", false},
        {u"var o: cint; {$ifdef a} cvar; public name 'o'; {$endif}",
         u"var O: cint; {$ifdef a} cvar; public name 'o'; {$endif}", false},
        {u"var t: cint; public name '_t';\n{$ifdef a}\n  k: cint;\n{$else}\n  k: cint;\n{$endif}",
         u"var T: cint; public name '_t';\n{$ifdef a}\n  k: cint;\n{$else}\n  k: cint;\n{$endif}", false},
        {u"var COLORS: cint external libncurses name 'COLORS';",
         u"var colors: cint external libncurses name 'COLORS';", false},
        {u"type P = objcprotocol external name 'P' end;", u"type p = objcprotocol external name 'P' end;", false},
        {u"type TMine = objcclass(NSObject) end;", u"type TMINE = objcclass(NSObject) end;", false},
        {u"Count{ %H- }: Integer;", u"Count { %H- } : Integer;", false},
        {u"{ note }", u"{note}", false},
        // Tools read "{%" but no "(*%": padding that comment is free.
        {u"(*%x*)", u"(* %x *)", false},
    };
    for (const Case& c : cases) {
        const std::vector<TToken> source = TDelphiLexer::Tokenize(c.Source).Tokens;
        const std::vector<TToken> output = TDelphiLexer::Tokenize(c.Output).Tokens;
        EXPECT_EQ(properties::CompareTokenSequences(source, output).empty(), !c.Flagged) << ToUtf8(c.Output);
    }

    for (TCapitalization cap : {capUpper, capLower, capFirstUp})
        for (TInnerOuterSpace pad : {ioNone, ioInner, ioOuter, ioInnerAndOuter}) {
            TFormatterSettings s = TFormatterSettings::Default();
            s.OtherWordsCapitalization = cap;
            s.CommentBracesSpaces = pad;
            for (const Case& c : cases) {
                const TFormatResult r = TFormatterEngine::Format(c.Source, s);
                EXPECT_EQ(properties::CheckFormat(c.Source, s, r), "") << ToUtf8(c.Source) << " " << int(cap);
            }
        }
}

// Anchors follow tokens through every pass: re-casing, a space inserted by
// the spacer, a line broken by the line breaker, a new indentation and the
// alignment padding.
TEST(Engine, AnchorsFollowTokensThroughThePasses)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.KeepUserLinebreaks = false;
    s.AlignAssignments = true;
    s.KeywordCase = capUpper;
    const std::u16string text = u"procedure P;\nbegin\nA:=1;\nLonger:=2;\nif A then B;\nend;\n";
    const TFormatResult r = TFormatterEngine::Format(text, s);
    ASSERT_TRUE(r.Success);
    EXPECT_TRUE(r.Changed);
    EXPECT_NE(r.Output.find(u"BEGIN"), std::u16string::npos) << ToUtf8(r.Output);
    EXPECT_EQ(properties::CheckFormat(text, s, r), "") << ToUtf8(r.Output);
    // The caret at the "1" of the first assignment lands on that "1".
    const int32_t one = int32_t(text.find(u"1;")) + 1;
    const int32_t mapped = MapOffset(r.Anchors, one);
    ASSERT_GE(mapped, 1);
    EXPECT_EQ(r.Output[size_t(mapped) - 1], u'1') << ToUtf8(r.Output);
}

class TFixedProvider : public IFormatterConfigProvider {
public:
    explicit TFixedProvider(TFormatterSettings s) : FSettings(s) {}
    TFormatterSettings GetSettings(std::u16string_view AForFile) override
    {
        Asked = std::u16string(AForFile);
        return FSettings;
    }
    std::u16string Asked;

private:
    TFormatterSettings FSettings;
};

class TFailingProvider : public IFormatterConfigProvider {
public:
    TFormatterSettings GetSettings(std::u16string_view) override { throw std::runtime_error("unreadable"); }
};

TEST(Engine, ProviderFormAsksForTheFileAndFallsBackToDefaults)
{
    const std::u16string text = u"BEGIN\nx:=1;\nEND.\n";
    TFormatterSettings upper = TFormatterSettings::Default();
    upper.KeywordCase = capUpper;
    TFixedProvider provider(upper);
    const TFormatResult viaProvider = TFormatterEngine::Format(text, u"/src/a.pas", &provider);
    EXPECT_EQ(provider.Asked, u"/src/a.pas");
    EXPECT_EQ(ToUtf8(viaProvider.Output), ToUtf8(TFormatterEngine::Format(text, upper).Output));
    EXPECT_NE(viaProvider.Output.find(u"BEGIN"), std::u16string::npos);

    const TFormatResult withoutProvider = TFormatterEngine::Format(text, u"/src/a.pas", nullptr);
    EXPECT_EQ(ToUtf8(withoutProvider.Output), ToUtf8(TFormatterEngine::Format(text, TFormatterSettings::Default()).Output));
    EXPECT_NE(withoutProvider.Output.find(u"begin"), std::u16string::npos);

    TFailingProvider failing;
    EXPECT_THROW(TFormatterEngine::Format(text, u"a.pas", &failing), std::runtime_error);
}

// Settings outside their ranges are clamped, never trusted.
TEST(Engine, OutOfRangeSettingsAreClamped)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.IndentSize = 2000000000;
    s.TabWidth = -5;
    s.ContinuationIndent = INT32_MIN;
    s.RightMargin = INT32_MAX;
    s.MaxConsecutiveBlankLines = INT32_MAX;
    s.AlignMaxColumn = INT32_MAX;
    s.KeywordCase = TCapitalization(200);
    s.IndentStyle = TIndentStyle(7);
    const std::u16string text = u"procedure P;\nbegin\nif A then\nB;\n\n\n\nend;\n";
    const TFormatResult r = TFormatterEngine::Format(text, s);
    ASSERT_TRUE(r.Success);
    EXPECT_EQ(properties::CheckFormat(text, s, r), "");
    EXPECT_LT(r.Output.size(), 2000u) << "indentation was not clamped";
    // The unknown keyword case falls back to its default, lower case.
    EXPECT_NE(r.Output.find(u"procedure"), std::u16string::npos);
}

struct TOutputCase {
    const char* Name;
    std::u16string Source;
    std::u16string Output;
};

// Each source formats to its output, which is final, and a window over the
// whole source gives the same output.
void ExpectFinalOutputs(const TFormatterSettings& s, const std::vector<TOutputCase>& cases)
{
    for (const TOutputCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TFormatResult r = TFormatterEngine::Format(c.Source, s);
        EXPECT_EQ(properties::Escaped(r.Output), properties::Escaped(c.Output));
        EXPECT_EQ(properties::CheckIdempotent(r, s), "");
        const TFragmentResult whole = TFormatterEngine::FormatFragment(c.Source, 1, int32_t(c.Source.size()), s);
        EXPECT_EQ(properties::Escaped(whole.Output), properties::Escaped(c.Output));
    }
}

// A keyword glued to the symbol before it reads as the same structure as
// one with a blank between, so the blank the spacer puts there does not make
// a second run move lines: ":=initialization" opens the statements of a
// section whether or not a blank follows the ":=", and ";end" closes its
// block.
TEST(Engine, GluedKeywordsAreReadAsWithABlank)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.KeepUserLinebreaks = false;
    ExpectFinalOutputs(s, {
        {"section word after :=", u"X:=initialization else", u"X := initialization\r\nelse\r\n"},
        {"end after ; then else", u"begin if a then begin x;end\nelse y; end", u"begin if a then begin x; end else y; end\r\n"},
    });
}

// ---------------------------------------------------------------------------
// Fragments

// Under LineEnding CR a window whose last line would end with a lone CR
// right before an LF of the text after it keeps that line's own break: the
// CR and the LF would read as one CR LF break, and the blank line after the
// window would be lost to the next request.
TEST(Engine, WindowEndingInCRBeforeAnLFKeepsItsBreak)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.LineEnding = leCR;
    const std::u16string text = u"a;\n\nb;\n";
    const TFragmentResult w = TFormatterEngine::FormatFragment(text, 1, 0, s);
    EXPECT_EQ(properties::Escaped(w.WindowText), "a;\\n");
    EXPECT_EQ(properties::CheckFragment(text, 1, 0, s, w), "");
    EXPECT_EQ(properties::CheckFragmentIdempotent(w, s), "");
    // Before a line that is not blank the window writes its own break.
    const TFragmentResult other = TFormatterEngine::FormatFragment(u"a;\nb;\n", 1, 0, s);
    EXPECT_EQ(properties::Escaped(other.WindowText), "a;\\r");
}

struct TWindowCase {
    const char* Name;
    std::u16string Source;
    int32_t SelStart;
    int32_t SelLen;
    int32_t WindowStart; // expected; WindowLen 0 means no window
    int32_t WindowLen;
    std::u16string WindowText;
};

TEST(Engine, FragmentWindows)
{
    // Offsets: line 1 "procedure P;\n" 1..13, line 2 "begin\n" 14..19,
    // line 3 "x:=1;\n" 20..25, line 4 "y:=2;\n" 26..31, line 5 "end;\n"
    // 32..36; the text is 36 long.
    const std::u16string text = u"procedure P;\nbegin\nx:=1;\ny:=2;\nend;\n";
    // Without a final line break: "begin\nx:=1;\nend." is 16 long.
    const std::u16string open = u"begin\nx:=1;\nend.";
    const std::vector<TWindowCase> cases = {
        {"caret inside a line", text, 22, 0, 20, 6, u"  x := 1;\n"},
        {"caret at a line's first character", text, 20, 0, 20, 6, u"  x := 1;\n"},
        {"caret on a line break", text, 25, 0, 20, 6, u"  x := 1;\n"},
        {"selection over parts of three lines", text, 17, 12, 14, 18, u"begin\n  x := 1;\n  y := 2;\n"},
        {"selection ending on a line's first character", text, 20, 7, 20, 12, u"  x := 1;\n  y := 2;\n"},
        {"start at 0", text, 0, 0, 1, 13, u"procedure P;\n"},
        {"start below 0", text, -40, 3, 1, 13, u"procedure P;\n"},
        {"negative length is a caret", text, 22, -9, 20, 6, u"  x := 1;\n"},
        {"caret after the final line break", text, 37, 0, 1, 0, {}},
        {"selection past the end", text, 100, 5, 1, 0, {}},
        {"selection running past the end", text, 33, 50, 32, 5, u"end;\n"},
        {"caret after the last character, no final break", open, 17, 0, 1, 0, {}},
        {"caret on the last character, no final break", open, 16, 0, 13, 4, u"end.\n"},
        {"whole text", text, 1, 36, 1, 36, u"procedure P;\nbegin\n  x := 1;\n  y := 2;\nend;\n"},
    };
    const TFormatterSettings s = TFormatterSettings::Default();
    for (const TWindowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TFragmentResult r = TFormatterEngine::FormatFragment(c.Source, c.SelStart, c.SelLen, s);
        EXPECT_TRUE(r.Success);
        EXPECT_TRUE(r.Balanced);
        EXPECT_EQ(r.WindowLen, c.WindowLen);
        if (c.WindowLen > 0) {
            EXPECT_EQ(r.WindowStart, c.WindowStart);
        }
        EXPECT_EQ(ToUtf8(r.WindowText), ToUtf8(c.WindowText));
        EXPECT_EQ(properties::CheckFragment(c.Source, c.SelStart, c.SelLen, s, r), "");
    }
}

// A directive line keeps its column, moved as far as the code line above it
// moved; the lines of an asm block move as far as its asm line moved. In a
// window that line may lie outside and stay where it is: the lines that
// follow it then stay too (an asm block's end with them), so a second
// request over the same lines leaves them where the first put them.
TEST(Engine, LinesInAWindowMoveWithTheLineTheyFollow)
{
    TFormatterSettings indent4 = TFormatterSettings::Default();
    indent4.IndentSize = 4;
    // Line 2 starts at offset 6, line 3 (the directive) at 39.
    const std::u16string directive = u"type\n  NSSplitViewPtr = ^NSSplitView;\n{$endif}\n";
    // Line 3 (asm) starts at offset 20, line 4 (nop) at 24, line 5 (end) at 30.
    const std::u16string asmBlock = u"procedure P;\nbegin\nasm\n  nop\nend;\nend;\n";
    const struct {
        const char* Name;
        const std::u16string& Text;
        const TFormatterSettings& Settings;
        int32_t SelStart, SelLen;
        std::u16string Window;
    } cases[] = {
        {"the directive alone", directive, indent4, 39, 9, u"{$ENDIF}\n"},
        {"the code line and the directive", directive, indent4, 6, 42,
         u"    NSSplitViewPtr = ^NSSplitView;\n  {$ENDIF}\n"},
        {"an asm instruction alone", asmBlock, TFormatterSettings::Default(), 24, 0, u"  nop\n"},
        {"an asm instruction and the end", asmBlock, TFormatterSettings::Default(), 24, 7, u"  nop\nend;\n"},
        {"the asm line through the end", asmBlock, TFormatterSettings::Default(), 20, 11,
         u"  asm\n    nop\n  end;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TFragmentResult r = TFormatterEngine::FormatFragment(c.Text, c.SelStart, c.SelLen, c.Settings);
        EXPECT_EQ(ToUtf8(r.WindowText), ToUtf8(c.Window));
        EXPECT_EQ(properties::CheckFragmentIdempotent(r, c.Settings), "");
    }
}

// A comment that goes on with the end-of-line comment above it stands under
// that comment as the window writes it: moved with it when the window holds
// its line, as written when the line stays outside.
TEST(Engine, WindowsKeepACommentUnderTheOneItGoesOn)
{
    // Line 2 starts at offset 7, line 3 (the comment that goes on) at 29.
    const std::u16string text = u"begin\n      a := 1; // one\n              // two\nend;\n";
    const TFormatterSettings s = TFormatterSettings::Default();
    const struct {
        const char* Name;
        int32_t SelStart, SelLen;
        std::u16string Window;
    } cases[] = {
        {"the comment alone", 29, 0, u"              // two\n"},
        {"both lines", 7, 30, u"  a := 1; // one\n          // two\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TFragmentResult r = TFormatterEngine::FormatFragment(text, c.SelStart, c.SelLen, s);
        EXPECT_EQ(ToUtf8(r.WindowText), ToUtf8(c.Window));
        EXPECT_EQ(properties::CheckFragmentIdempotent(r, s), "");
    }
}

// A blank line written right after a lone CR must not join it into one
// CR LF break: the line would be lost and the next run would differ. A
// window gives what the whole text gives, also when it starts with the blank
// line, right after the CR of the text before it.
TEST(Engine, BlankLineAfterALoneCRStaysALine)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.KeepUserLinebreaks = false; // separators: a blank line after interface
    ExpectFinalOutputs(s, {
        {"separator after a lone CR", u"interface\rX\n", u"interface\r\rX\n"},
        {"trimmed blank line after a lone CR", u"interface\r  \nX\n", u"interface\r\rX\n"},
    });
    const std::u16string blankLine = u"interface\r  \nX\n";
    const TFragmentResult w = TFormatterEngine::FormatFragment(blankLine, 11, 0, s);
    EXPECT_EQ(properties::Escaped(w.WindowText), "\\r");
    EXPECT_EQ(properties::Escaped(w.Output), properties::Escaped(u"interface\r\rX\n"));
}

// The IDE asked twice to format the same lines gives the same text. A window
// that holds the blank lines between two lines writes them as the whole text
// does, separator included, also where one of the two lies outside it:
// dropped, they would leave the comment or attribute above them attached to
// the line below on the second request, which would then put the separator
// above it.
TEST(Engine, SecondRequestOverAWindowsLinesChangesNothing)
{
    auto capZero = [](TFormatterSettings& s) {
        s.MaxConsecutiveBlankLines = 0;
        s.ApplyBlankLineSeparators = true;
    };
    auto flatNoUserBreaks = [](TFormatterSettings& s) {
        s.KeepUserLinebreaks = false;
        s.IndentBlockContents = false;
    };
    const struct {
        const char* Name;
        std::u16string Source;
        int FirstLine, LastLine; // 1-based, the window's whole lines
        TSet Set;
        std::u16string Window; // what the first request writes
    } cases[] = {
        {"comment above a dropped blank line", u"implementation\nprocedure A;\n{ c }\n\nprocedure B;\n", 1, 4,
         capZero, u"implementation\n\nprocedure A;\n{ c }\n\n"},
        {"attribute above a dropped blank line",
         u"implementation\nprocedure A;\nbegin\nend;\n[Test]\n\nprocedure B;\nbegin\nend;\n", 4, 6, capZero,
         u"end;\n[Test]\n\n"},
        {"comment and blank line alone, CR LF", u"implementation\r\n\r\nprocedure A;\r\n{ c }\r\n\r\nprocedure B;\r\n",
         4, 5, capZero, u"{ c }\r\n\r\n"},
        {"blank line alone", u"implementation\n\nprocedure A;\n{ c }\n\nprocedure B;\n", 5, 5, capZero, u"\n"},
        {"attribute in an interface type", u"I = interface\n[X]\n\nprocedure P;\n", 2, 4, flatNoUserBreaks,
         u"[X]\n\nprocedure P;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFormatterSettings s = TFormatterSettings::Default();
        c.Set(s);
        const std::vector<size_t> starts = properties::LineStarts(c.Source);
        const size_t from = starts[size_t(c.FirstLine) - 1];
        const size_t to = size_t(c.LastLine) < starts.size() ? starts[size_t(c.LastLine)] : c.Source.size();
        const TFragmentResult r =
            TFormatterEngine::FormatFragment(c.Source, int32_t(from) + 1, int32_t(to - from), s);
        EXPECT_EQ(properties::Escaped(r.WindowText), properties::Escaped(c.Window));
        EXPECT_EQ(properties::CheckFragmentIdempotent(r, s), "");
    }
}

// Where a separator asks for more blank lines than MaxConsecutiveBlankLines
// keeps, the whole text writes the kept blank lines and then the separator
// lines, as many lines as the blank lines they stand for. A window over some
// of those blank lines writes what the whole text writes for them, wherever
// it starts and ends.
TEST(Engine, WindowsOverSomeBlankLinesOfASeparatorGiveTheWholeTextsLines)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.ApplyBlankLineSeparators = true;
    s.BlankLinesAroundDirectives = 2; // MaxConsecutiveBlankLines stays 1
    // Lines 4 to 6 are blank; the whole text keeps the first and writes one
    // separator line for the second: two blank lines above the directive.
    const std::u16string text = u"procedure P;\nbegin\n  A;\n\n\n\n  {$IFDEF X}\n  B;\n  {$ENDIF}\nend;\n";
    const struct {
        const char* Name;
        int FirstLine, LastLine; // 1-based, the window's whole lines
        std::u16string Window;
    } cases[] = {
        {"the second blank line", 5, 5, u"\n"},
        {"the first two blank lines", 4, 5, u"\n\n"},
        {"the last two blank lines", 5, 6, u"\n"},
        {"the line above and the first two blank lines", 3, 5, u"  A;\n\n\n"},
        {"the last two blank lines and the directive", 5, 7, u"\n  {$IFDEF X}\n"},
    };
    const std::vector<size_t> starts = properties::LineStarts(text);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const size_t from = starts[size_t(c.FirstLine) - 1];
        const size_t to = size_t(c.LastLine) < starts.size() ? starts[size_t(c.LastLine)] : text.size();
        const TFragmentResult r = TFormatterEngine::FormatFragment(text, int32_t(from) + 1, int32_t(to - from), s);
        EXPECT_EQ(properties::Escaped(r.WindowText), properties::Escaped(c.Window));
        EXPECT_EQ(properties::CheckFragmentIdempotent(r, s), "");
    }
}

TEST(Engine, FragmentVerdicts)
{
    TFormatterSettings off = TFormatterSettings::Default();
    off.FormatEnabled = false;
    const TFormatterSettings on = TFormatterSettings::Default();
    struct TCase {
        const char* Name;
        std::u16string Source;
        int32_t SelStart;
        const TFormatterSettings* Settings;
        bool Success, Balanced, FragmentBalanced, Changed;
        size_t Errors;
    };
    const std::vector<TCase> cases = {
        {"switched off", u"begin\nx:=1;\nend.\n", 8, &off, true, true, true, false, 0},
        {"switched off, with a lexical error", u"x := 'open\n", 1, &off, true, true, true, false, 0},
        {"lexical error", u"begin\nx := 'open\nend.\n", 1, &on, false, false, false, false, 1},
        {"a window that opens a block", u"procedure P;\nbegin\nx:=1;\nend;\n", 14, &on, true, true, false, false, 0},
        {"a window that is whole", u"procedure P;\nbegin\nx:=1;\nend;\n", 20, &on, true, true, true, true, 0},
        {"the text has a begin too many", u"procedure P;\nbegin\nbegin\nx:=1;\nend;\n", 26, &on, true, false, true,
         true, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TFragmentResult r = TFormatterEngine::FormatFragment(c.Source, c.SelStart, 0, *c.Settings);
        EXPECT_EQ(r.Success, c.Success);
        EXPECT_EQ(r.Balanced, c.Balanced);
        EXPECT_EQ(r.FragmentBalanced, c.FragmentBalanced);
        EXPECT_FALSE(r.UnbalancedBrackets);
        EXPECT_EQ(r.Changed, c.Changed);
        EXPECT_EQ(r.Errors.size(), c.Errors);
        EXPECT_EQ(properties::CheckFragment(c.Source, c.SelStart, 0, *c.Settings, r), "");
    }
}

// The window takes its indentation from the whole text but only its own
// lines change; positions before it map to themselves and positions after it
// move by the change in its length.
TEST(Engine, FragmentSpliceAndAnchors)
{
    const std::u16string text = u"procedure P;\r\nbegin\r\nif A then\r\nB:=C+1;\r\nD:=2;\r\nend;\r\n";
    const int32_t line4 = int32_t(text.find(u"B:=")) + 1;
    const TFormatterSettings s = TFormatterSettings::Default();
    const TFragmentResult r = TFormatterEngine::FormatFragment(text, line4 + 2, 0, s);
    ASSERT_TRUE(r.Success);
    EXPECT_EQ(r.WindowStart, line4);
    EXPECT_EQ(r.WindowLen, 9);
    EXPECT_EQ(ToUtf8(r.WindowText), "    B := C + 1;\r\n");
    EXPECT_EQ(ToUtf8(r.Output), "procedure P;\r\nbegin\r\nif A then\r\n    B := C + 1;\r\nD:=2;\r\nend;\r\n");
    EXPECT_TRUE(r.Changed);

    ASSERT_GE(r.Anchors.size(), 2u);
    EXPECT_EQ(r.Anchors.front().SourceOffset, 1);
    EXPECT_EQ(r.Anchors.front().SourceLen, line4 - 1);
    const int32_t growth = int32_t(r.WindowText.size()) - r.WindowLen;
    const int32_t afterWindow = line4 + r.WindowLen;
    EXPECT_EQ(r.Anchors.back().SourceOffset, afterWindow);
    EXPECT_EQ(r.Anchors.back().OutputOffset, afterWindow + growth);
    EXPECT_EQ(MapOffset(r.Anchors, 3), 3);
    EXPECT_EQ(MapOffset(r.Anchors, afterWindow + 1), afterWindow + 1 + growth);
    EXPECT_EQ(MapOffset(r.Anchors, int32_t(text.size())), int32_t(text.size()) + growth);
    EXPECT_EQ(properties::CheckFragment(text, line4 + 2, 0, s, r), "");

    // A window at the very start has no prefix anchor; one at the very end
    // has no suffix anchor.
    const TFragmentResult first = TFormatterEngine::FormatFragment(text, 1, 0, s);
    ASSERT_FALSE(first.Anchors.empty());
    EXPECT_NE(first.Anchors.front().SourceLen, 0);
    EXPECT_EQ(first.Anchors.front().SourceOffset, 1);
    EXPECT_EQ(first.Anchors.front().SourceLen, 9); // "procedure"
    const TFragmentResult last = TFormatterEngine::FormatFragment(text, int32_t(text.size()), 0, s);
    ASSERT_FALSE(last.Anchors.empty());
    EXPECT_EQ(ToUtf8(last.WindowText), "end;\r\n");
    EXPECT_EQ(last.Anchors.back().SourceOffset, int32_t(text.size()) - 2); // the ";"
}

// The token passes see the window alone: the first spelling inside the
// window decides, not the first spelling in the text.
TEST(Engine, FragmentUnifiesSpellingsWithinTheWindowOnly)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.OtherWordsCapitalization = capUnifyFirst;
    const std::u16string text = u"Foo := 1;\nFOO := 2;\nfoo := 3;\n";
    const TFragmentResult r = TFormatterEngine::FormatFragment(text, 11, 12, s);
    EXPECT_EQ(ToUtf8(r.WindowText), "FOO := 2;\nFOO := 3;\n");
    EXPECT_EQ(ToUtf8(r.Output), "Foo := 1;\nFOO := 2;\nFOO := 3;\n");
    EXPECT_EQ(properties::CheckFragment(text, 11, 12, s, r), "");
    // The whole text follows its first spelling.
    EXPECT_EQ(ToUtf8(TFormatterEngine::Format(text, s).Output), "Foo := 1;\nFoo := 2;\nFoo := 3;\n");
}

} // namespace
