#include "engine/TokenScan.h"

#include "CaseRunner.h"
#include "engine/Lexer.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace kavo::formatter;
using kavo::platform::ToUtf8;

namespace {

constexpr auto Lex = &kavo::formatter::testing::LexClean;

// Index of the n-th (0-based) token whose text is `text` (ASCII case folded).
int Find(const std::vector<TToken>& tokens, std::u16string_view text, int n = 0)
{
    for (int i = 0; i < int(tokens.size()); ++i)
        if (kavo::platform::SameText(tokens[i].Text, text) && n-- == 0) return i;
    return -1;
}

} // namespace

TEST(TokenKinds, SetOperations)
{
    TTokenKinds s{tkComment, tkEof};
    EXPECT_TRUE(s.Contains(tkComment));
    EXPECT_TRUE(s.Contains(tkEof));
    EXPECT_FALSE(s.Contains(tkUnknown));
    EXPECT_EQ(s.Mask(), (1u << 6) | (1u << 10));
    EXPECT_TRUE(TTokenKinds().Empty());
    EXPECT_EQ(s + TTokenKinds{tkUnknown}, (TTokenKinds{tkUnknown, tkComment, tkEof}));
    EXPECT_EQ(s - TTokenKinds{tkEof}, TTokenKinds{tkComment});
    for (TTokenKind k : {tkComment, tkDirective, tkWhitespace, tkLineBreak, tkEof}) EXPECT_TRUE(CSkipNonCode.Contains(k));
    for (TTokenKind k : {tkUnknown, tkIdentifier, tkKeyword, tkNumber, tkString, tkSymbol})
        EXPECT_FALSE(CSkipNonCode.Contains(k));
}

TEST(TokenScan, ScanFwdAndBwd)
{
    // Tokens: 0 "a", 1 " ", 2 "{c}", 3 " ", 4 "b", 5 end.
    const auto t = Lex(u"a {c} b");
    ASSERT_EQ(t.size(), 6u);
    const int last = int(t.size()) - 1;
    struct Case { bool forward; int from, to; TTokenKinds skip; int expected; } cases[] = {
        {true, 0, last, CSkipNonCode, 0},
        {true, 1, last, CSkipNonCode, 4},
        {true, 1, 3, CSkipNonCode, -1},    // only blanks and comments
        {true, 3, 1, CSkipNonCode, -1},    // empty range
        {true, 2, 3, {}, 2},               // nothing skipped
        {true, 5, last, CSkipNonCode, -1}, // only the end marker
        {true, last + 1, last, {}, -1},    // start just past the end
        {true, -3, 0, CSkipNonCode, 0},    // clipped to the array
        {true, 4, 99, CSkipNonCode, 4},
        {false, last, 0, CSkipNonCode, 4},
        {false, 3, 0, CSkipNonCode, 0},
        {false, 3, 1, CSkipNonCode, -1},
        {false, 0, 0, CSkipNonCode, 0},
        {false, 1, 1, CSkipNonCode, -1},
        {false, 1, 3, CSkipNonCode, -1}, // empty range
        {false, -1, 0, {}, -1},          // start just before the array
        {false, 99, -5, CSkipNonCode, 4},
    };
    for (const auto& c : cases) {
        int r = c.forward ? ScanFwd(t, c.from, c.to, c.skip) : ScanBwd(t, c.from, c.to, c.skip);
        EXPECT_EQ(r, c.expected) << (c.forward ? "fwd " : "bwd ") << c.from << ".." << c.to;
    }
    const std::vector<TToken> none;
    EXPECT_EQ(ScanFwd(none, 0, 0, {}), -1);
    EXPECT_EQ(ScanBwd(none, 0, 0, {}), -1);
}

TEST(TokenScan, Words)
{
    for (auto w : {u"private", u"Private", u"STRICT", u"public", u"protected", u"published", u"automated"})
        EXPECT_TRUE(IsVisibilityWord(w)) << ToUtf8(w);
    for (auto w : {u"", u"privat", u"strictly", u"read"}) EXPECT_FALSE(IsVisibilityWord(w)) << ToUtf8(w);
    for (auto w : {u"read", u"WRITE", u"stored", u"default", u"nodefault", u"implements", u"index", u"dispid",
                   u"readonly", u"writeonly"})
        EXPECT_TRUE(IsPropertySpecifier(w)) << ToUtf8(w);
    for (auto w : {u"readwrite", u"", u"private", u"reads"}) EXPECT_FALSE(IsPropertySpecifier(w)) << ToUtf8(w);
}

TEST(TokenScan, IsExprIfContext)
{
    struct Case { const char16_t* source; bool expected; } cases[] = {
        {u":=", true}, {u"=", true}, {u"+", true}, {u"-", true}, {u"*", true}, {u"/", true}, {u"<", true},
        {u">", true}, {u"<=", true}, {u">=", true}, {u"<>", true}, {u",", true},
        {u"and", true}, {u"NOT", true}, {u"or", true}, {u"xor", true}, {u"div", true}, {u"mod", true},
        {u"shl", true}, {u"shr", true},
        {u"(", false}, {u"[", false}, {u":", false}, {u";", false}, {u"then", false}, {u"else", false},
        {u"x", false}, {u"1", false}, {u"{=}", false}, {u"'='", false},
    };
    for (const auto& c : cases) {
        const TToken t = Lex(c.source)[0];
        EXPECT_EQ(IsExprIfContext(t.Kind, KeywordOrSymbolTag(t)), c.expected) << ToUtf8(c.source);
    }
    // A word's tag on an identifier (the re-indenter tags identifiers too)
    // makes no operator.
    EXPECT_FALSE(IsExprIfContext(tkIdentifier, TTag::And));
}

TEST(TokenScan, CondDirectiveKind)
{
    struct Case { const char16_t* text; TCondDirective expected; } cases[] = {
        {u"{$IFDEF DEBUG}", cdIf}, {u"{$ifdef X}", cdIf}, {u"{$IFNDEF X}", cdIf}, {u"{$if Defined(X)}", cdIf},
        {u"{$IFOPT R+}", cdIf}, {u"{$IF}", cdIf}, {u"{$if(X)}", cdIf},
        {u"{$ELSE}", cdElse}, {u"{$ELSEIF}", cdElse}, {u"(*$ELSEIF X*)", cdElse},
        {u"{$ENDIF}", cdEnd}, {u"{$IFEND}", cdEnd}, {u"{$endif X}", cdEnd},
        {u"{$IFDEFX}", cdNone}, {u"{$IF1}", cdIf}, {u"{$DEFINE X}", cdNone}, {u"{$REGION 'x'}", cdNone},
        {u"{$I inc.inc}", cdNone}, {u"{ $IFDEF }", cdNone}, {u"{$}", cdNone}, {u"{$ IFDEF X}", cdNone},
        {u"{x $ENDIF}", cdNone}, {u"(* $IF X *)", cdNone}, {u"{", cdNone}, {u"(*", cdNone}, {u"", cdNone},
        {u"$IFDEF X", cdIf}, {u"x $ENDIF", cdEnd},
        // other words of the word table, and names of the same shape
        {u"{$END}", cdNone}, {u"{$THEN}", cdNone}, {u"{$ENDREGION}", cdNone}, {u"{$INCLUDE x}", cdNone},
        {u"{$ELSEX}", cdNone}, {u"{$IFDEN}", cdNone}, {u"{$eNdIf}", cdEnd}, {u"{$iFeNd}", cdEnd},
    };
    for (const auto& c : cases) EXPECT_EQ(CondDirectiveKind(c.text), c.expected) << ToUtf8(c.text);
}

namespace {

// The marks of the directive tokens, in order; every other token must be
// marked cdNone.
std::string DirectiveMarks(std::u16string_view source)
{
    static const char* const names[] = {"None", "If", "Else", "End", "SwapElse", "SwapEnd"};
    const auto tokens = Lex(source);
    const auto marks = MapCondRegions(tokens);
    EXPECT_EQ(marks.size(), tokens.size());
    std::string r;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].Kind != tkDirective) {
            EXPECT_EQ(marks[i], cdNone) << i;
            continue;
        }
        if (!r.empty()) r += ' ';
        r += names[marks[i]];
    }
    return r;
}

} // namespace

TEST(TokenScan, MapCondRegions)
{
    struct Case { const char16_t* source; const char* expected; } cases[] = {
        {u"{$IFDEF X}\nA;\n{$ELSE}\nB;\n{$ENDIF}\n", "If Else End"},
        {u"  {$IFDEF X} // why\r\nA;\r\n (*c*) {$ELSEIF Y}\r\nB;\r\n{$ELSE}\r\nC;\r\n{$ENDIF}", "If Else Else End"},
        {u"{$IFDEF X}\nA; {$ENDIF}", "None None"},
        {u"{$IFDEF X}\nA;\n{$ELSE} B;\n{$ENDIF}", "None None None"},
        {u"{$IFDEF X}\nA := 1; {$ELSE} A := 2; {$ENDIF}\n", "None SwapElse SwapEnd"},
        {u"{$IFDEF X}\nA := 1; {$ELSE} A := 2; {$ENDIF} // c", "None SwapElse SwapEnd"},
        {u"{$IFDEF X}\nA := 1; {$ELSE} A := 2; {$ELSE} A := 3; {$ENDIF}\n", "None None None None"},
        {u"{$IFDEF X} A;\nB := 1; {$ELSE} B := 2; {$ENDIF}\n", "None None None"},
        {u"{$IFDEF X}\n{$ELSE} A := 2; {$ENDIF}\n", "None None None"},
        {u"{$IFDEF X}\nA := 1; {$ELSE} {c} {$ENDIF}\n", "None None None"},
        {u"{$IFDEF X}\nA := 1; {$ELSE}\nA := 2; {$ENDIF}\n", "None None None"},
        {u"{$IFDEF X}\nA := 1; {$ELSE} A := 2; {$ENDIF} B;\n", "None None None"},
        {u"{$IFDEF X}\nA := 1; {$ELSE} A := 2; {$I x} {$ENDIF}\n", "None None None None"},
        {u"{$ENDIF}\n{$ELSE}\n", "None None"},
        {u"{$IFDEF X}\nA;\n", "None"},
        {u"{$IFDEF X}\n{$ELSE}\n", "None None"},
        {u"{$DEFINE X}\n{$IFDEF X}\n{$I a.inc}\n{$ENDIF}", "None If None End"},
        // Nested regions are independent, both ways.
        {u"{$IFDEF A}\n{$IFDEF B}\nx;\n{$ENDIF}\ny; {$ENDIF}\n", "None If End None"},
        {u"{$IFDEF A}\nx; {$IFDEF B} y; {$ENDIF}\n{$ENDIF}\n", "If None None End"},
        {u"{$IFDEF A}\n{$IFDEF B}\n{$ENDIF}\n", "None If End"},
        {u"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DirectiveMarks(c.source), c.expected) << ToUtf8(c.source);
}

namespace {

// The branch of every token that is not a gap, one letter each: D decides,
// F framed, S shared.
std::string BranchLetters(std::u16string_view source)
{
    const auto tokens = Lex(source);
    const TCondReading reading = ReadCondRegions(tokens);
    EXPECT_TRUE(reading.Branches.empty() || reading.Branches.size() == tokens.size());
    std::string r;
    for (size_t i = 0; i < tokens.size(); ++i)
        if (!IsGapKind(tokens[i].Kind)) r += "DFS"[reading.BranchAt(i)];
    return r;
}

} // namespace

// Which branch decides: the first; every later one, through the closing
// directive, is marked by how its region is read.
TEST(TokenScan, ReadCondRegionsBranches)
{
    struct Case { const char16_t* source; const char* expected; } cases[] = {
        {u"{$IFDEF X}\nA;\n{$ELSE}\nB;\n{$ENDIF}\nC;", "DDDDFFFDD"},
        {u"{$IFDEF X}\nA;\n{$ELSEIF Y}\nB;\n{$ELSE}\nC;\n{$ENDIF}", "DDDDFFFFFF"},
        {u"{$IFDEF X}\nA := 1; {$ELSE} A := 2; {$ENDIF}\nB;", "DDDDDDSSSSSDD"},
        {u"{$IFDEF X} A {$ELSE} B {$ELSE} C {$ENDIF} D", "DDDSSSSD"},
        {u"X = {$IFDEF X}record{$ELSE}packed record{$ENDIF}", "DDDDDSSS"},
        {u"{$IFDEF X}\nA;\n", "DDD"},
        {u"{$IFDEF X} A {$ELSE} B", "DDDD"},
        {u"{$ELSE} A {$ENDIF} B", "DDDD"},
        {u"{$IFDEF X}\n{$ENDIF}\nA", "DDD"},
        {u"A;", "DD"},
        // Nested: the later branch of either kind holds whatever it holds.
        {u"{$IFDEF A}\nx\n{$ELSE}\n{$IFDEF B} y {$ELSE} z {$ENDIF}\n{$ENDIF}\nw", "DDDFFFSSF" "D"},
        {u"{$IFDEF A} x {$ELSE}\n{$IFDEF B}\ny\n{$ELSE}\nz\n{$ENDIF}\n{$ENDIF} w", "DDDSSSSSSD"},
        {u"{$IFDEF A}\n{$IFDEF B} x {$ELSE} y {$ENDIF}\n{$ELSE}\nz\n{$ENDIF}", "DDDDSSDFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(BranchLetters(c.source), c.expected) << ToUtf8(c.source);
}

// Every else directive of a closed region leads to its closing directive,
// nested or not; one of an unclosed region or none leads nowhere.
TEST(TokenScan, ReadCondRegionsElseEnds)
{
    const auto tokens = Lex(u"{$IF A} x {$ELSE} {$IF B}\ny\n{$ELSE}\nz\n{$ENDIF} {$ELSEIF C} w {$ENDIF} {$ELSE} {$IF D} v {$ELSE}");
    const TCondReading reading = ReadCondRegions(tokens);
    const int else1 = Find(tokens, u"{$ELSE}"), inner = Find(tokens, u"{$ELSE}", 1);
    const int elseIf = Find(tokens, u"{$ELSEIF C}"), end = Find(tokens, u"{$ENDIF}", 1);
    EXPECT_EQ(reading.EndOfElse(else1), end);
    EXPECT_EQ(reading.EndOfElse(elseIf), end);
    EXPECT_EQ(reading.EndOfElse(inner), Find(tokens, u"{$ENDIF}"));
    EXPECT_EQ(reading.EndOfElse(Find(tokens, u"{$ELSE}", 2)), -1);
    EXPECT_EQ(reading.EndOfElse(Find(tokens, u"{$ELSE}", 3)), -1);
    EXPECT_EQ(reading.EndOfElse(Find(tokens, u"x")), -1);
    // Both closed regions share lines with code: their spans, by else.
    ASSERT_EQ(reading.Shared.size(), 2u);
    EXPECT_EQ(reading.Shared[0].Open, Find(tokens, u"{$IF A}"));
    EXPECT_EQ(reading.Shared[0].Else, else1);
    EXPECT_EQ(reading.Shared[0].End, end);
    EXPECT_EQ(reading.Shared[1].Open, Find(tokens, u"{$IF B}"));
    EXPECT_EQ(reading.Shared[1].Else, inner);
    EXPECT_EQ(reading.Shared[1].End, Find(tokens, u"{$ENDIF}"));
}

TEST(TokenScan, IsTypeBodyOpenerAt)
{
    struct Case { const char16_t* source; const char16_t* word; int occurrence; bool expected; } cases[] = {
        {u"TFoo = class(TBar)\n  procedure X;\nend;", u"class", 0, true},
        {u"TFoo = class\n  F: Integer;\nend;", u"class", 0, true},
        {u"TFoo = class;", u"class", 0, false},
        {u"TFoo = class(TBar);", u"class", 0, false},
        {u"TFoo = class of TBar;", u"class", 0, false},
        {u"TFoo = class abstract(TBar) end;", u"class", 0, true},
        {u"TFoo = class sealed;", u"class", 0, false},
        {u"TFoo = class helper for TBar end;", u"class", 0, true},
        {u"TFoo = {c} class {$IFDEF X}{$ENDIF} (TBar(x)) end;", u"class", 0, true},
        {u"P: packed record A: Byte; end;", u"record", 0, true},
        {u"P = packed object end;", u"object", 0, true},
        {u"TFoo = record end;", u"record", 0, true},
        {u"A = array of record x: Integer; end;", u"record", 0, true},
        {u"A = array of object end;", u"object", 0, true},
        {u"A = array of class", u"class", 0, false},
        {u"procedure P<T: class>;", u"class", 0, false},
        {u"procedure P<T: record, constructor>;", u"record", 0, false},
        {u"unit A; interface", u"interface", 0, false},
        {u"IFoo = interface(IUnknown) end;", u"interface", 0, true},
        {u"IFoo = interface;", u"interface", 0, false},
        {u"IFoo = dispinterface ['{0}'] end;", u"dispinterface", 0, true},
        {u"class", u"class", 0, false},                             // nothing precedes it
        {u"TFoo = class(TBar", u"class", 0, true},                  // heritage list never closed
        {u"TFoo = class", u"class", 0, true},                       // nothing follows
        {u"x = TFoo", u"TFoo", 0, false},                           // not a keyword
        {u"x = &class", u"&class", 0, false},
        {u"TFoo = class function X: Integer; end;", u"class", 0, true},
        {u"procedure X; class procedure Y;", u"class", 0, false},
    };
    for (const auto& c : cases) {
        const auto tokens = Lex(c.source);
        int idx = Find(tokens, c.word, c.occurrence);
        ASSERT_GE(idx, 0) << ToUtf8(c.source);
        EXPECT_EQ(IsTypeBodyOpenerAt(tokens, idx), c.expected) << ToUtf8(c.source);
        EXPECT_EQ(TTypeBodyOpeners(tokens).At(idx), c.expected) << ToUtf8(c.source);
    }
    const auto tokens = Lex(u"T = class end;");
    EXPECT_FALSE(IsTypeBodyOpenerAt(tokens, -1));
    EXPECT_FALSE(IsTypeBodyOpenerAt(tokens, int(tokens.size())));
}

// The form that matches brackets once answers as the plain one for every
// token, also with nested, stray and unclosed brackets.
TEST(TokenScan, TypeBodyOpenersAgreeWithThePlainAnswer)
{
    const char16_t* texts[] = {
        u"type\n  A = class(TBase(x), (y)) end;\n  B = class((z);\n  C = record end;\n  D = class(\n",
        u") ) T = class(A) ; U = interface(I(J)) ; V = class( W = class(X) end; Y = object(Z)",
        u"T = class(((( U = class)))) of V; X = packed record P: packed object end; end;",
    };
    for (const char16_t* text : texts) {
        const auto tokens = Lex(text);
        TTypeBodyOpeners openers(tokens);
        int opening = 0;
        for (int i = 0; i < int(tokens.size()); ++i) {
            EXPECT_EQ(openers.At(i), IsTypeBodyOpenerAt(tokens, i)) << ToUtf8(text) << " at token " << i;
            opening += IsTypeBodyOpenerAt(tokens, i) ? 1 : 0;
        }
        EXPECT_GT(opening, 1) << ToUtf8(text);
    }
}

// The names whose spelling the linker sees, as a list of their texts.
TEST(TokenScan, NamesThatLeaveTheProgram)
{
    auto names = [](std::u16string_view source) {
        const std::vector<TToken> tokens = Lex(source);
        std::string r;
        for (int32_t k : NamesThatLeaveTheProgram(tokens)) r += (r.empty() ? "" : " ") + ToUtf8(tokens[k].Text);
        return r;
    };
    struct TCase {
        std::u16string_view Source;
        std::string Names;
    } cases[] = {
        {u"exports Foo, Bar name 'B', Baz index 3;", "Foo Bar name Baz index"},
        {u"exports\n  Foo(A: Integer),\n  U.Bar;\nbegin end.", "Foo A Integer U Bar"},
        {u"function Ext(A: Integer): Integer; stdcall; external 'lib.dll';", "Ext"},
        {u"procedure P; external;", "P"},
        {u"procedure P; {$IFDEF W} stdcall; {$ELSE} cdecl; {$ENDIF} external Lib;", "P"},
        {u"function F(const A: array of const): PChar; cdecl; varargs; external 'c';", "F"},
        {u"procedure Q(\n  A: Integer;\n  B: Integer); external 'x' delayed;", "Q"},
        // Directives run on without ";" before "external".
        {u"function mach_host_self: cint; cdecl external 'c';", "mach_host_self"},
        {u"procedure P; cdecl; varargs {x} external;", "P"},
        {u"function F: Integer; inline; cdecl external 'c' name 'f';", ""},
        {u"procedure P(A: Integer; cdecl external 'c';", "P"},
        // Imported under another name: the Pascal spelling is free.
        {u"function Ext2: Integer; external 'lib.dll' name 'Ext2';", ""},
        {u"procedure P; external Lib name LibPrefix + 'p';", ""},
        // Broken text with a second, unnamed external: keep the spelling.
        {u"function E: Integer; external 'l' name 'e'; rcop edure i; cdecl; external;", "E"},
        // Not a routine declared external.
        {u"procedure P; begin External(1); end;", ""},
        // The external belongs to the declaration after the heading, read as
        // a variable's (whose var keyword may lie in another file).
        {u"procedure P; virtual; FX: Integer; external;", "FX"},
        {u"TProc = procedure; stdcall;", ""},
        // A bracket left open ends at the next heading.
        {u"procedure P(A: Integer;\nprocedure Q; external 'q';", "Q"},
        // Variables linked by their name (Free Pascal); only the declaration.
        {u"var X: Integer; cvar; external;\nbegin X := 1; end.", "X"},
        {u"var\n  environ: PPChar; cvar; external;\n  plain: Integer;\n  a, b: cint; cvar; external 'c';\n"
         u"  p: cint; cvar; public;\n  e: cint; cvar; export;\n  w: Pointer; cvar; weakexternal;",
         "environ a b p e w"},
        {u"var _thr_main: Plwp_cntrl; external;\n  rl_end: cint; public;", "_thr_main rl_end"},
        {u"threadvar e: cint; cvar; external;", "e"},
        {u"var LINES: Longint cvar; external;\n  stdscr: PWINDOW {x} cvar; external;", "LINES stdscr"},
        {u"var f: function(var a: cint; const b: array of cint): cint; cdecl; cvar; external;", "f"},
        {u"var r: record a: cint; case b: Byte of 0: (c: cint); end; cvar; external;", "r"},
        {u"var m: array[0..1] of record a: cint end; cvar; public; deprecated 'x';", "m"},
        // Another name for the linker: the declared one is free.
        {u"var n: cint; cvar; public name 'n_c';\n  m: cint; external 'c' name 'm';", ""},
        {u"var COLORS: cint external libncurses name 'COLORS';", ""},
        // A name clause in some branches only: where the region's code is
        // left out, or in another branch, the linker knows the declared name.
        {u"var m: cint; cvar; {$ifdef darwin} external name '_m'; {$endif}", "m"},
        {u"var p: cint; {$ifdef w} public name '_p'; {$else} public; {$endif}", "p"},
        {u"var q: cint; cvar; {$if a} public name 'q_a'; {$elseif b} public name 'q_b'; {$endif}", "q"},
        {u"var e: cint; cvar;\n{$ifdef darwin}\n  export name '_e';\n{$endif}\n  x: cint;", "e"},
        {u"var u: cint; cvar; {$ifdef a} external name 'u_a';", "u"},
        // On every path that links it, the name clause stands.
        {u"var n: cint; cvar; {$ifdef a} public name 'n_a'; {$else} {$ifdef b} public name 'n_b'; "
         u"{$else} public name 'n'; {$endif} {$endif}",
         ""},
        {u"var o: cint; {$ifdef a} cvar; public name 'o'; {$endif}", ""},
        {u"{$ifdef a}\nvar r: cint; cvar; public name 'r';\n{$else}\nvar r: cint;\n{$endif}", ""},
        // A region still open past the declaration's last ";": what its
        // later branch holds is not read, so the spelling stays.
        {u"var\n  initialstklen : SizeUint{$ifndef FPC_HAS_INDIRECT_ENTRY_INFORMATION}; external name '__stklen';"
         u"{$else} = 0;{$endif}",
         "initialstklen"},
        // The paths through earlier branches count as well as the last one.
        {u"var mvar: cint; cvar; {$ifdef a} public; {$else} public name 'mvar_b'; {$endif}", "mvar"},
        // A routine's name clause in some branches only, also where the
        // region opens and closes inside the one external directive.
        {u"function gdImageCreate(sx, sy: cint): Pointer; cdecl; external 'gd' {$IFDEF WIN32}name "
         u"'_gdImageCreate@8'{$ENDIF};",
         "gdImageCreate"},
        {u"function SDL_Init(flags: UInt32): Integer; cdecl; external {$IFDEF __GPC__}name 'SDL_Init'{$ELSE} "
         u"'SDL'{$ENDIF};",
         "SDL_Init"},
        {u"function gd_Free(p: Pointer): cint; cdecl; external {$ifdef a} 'gd' {$else} 'gd' name 'gd_free_b' "
         u"{$endif};",
         "gd_Free"},
        {u"procedure weak_Proc; weakexternal 'c' {$ifdef darwin} name '_weak_proc' {$endif};", "weak_Proc"},
        {u"procedure p_Both; cdecl; {$ifdef a} external 'x' {$else} external 'x' name 'b' {$endif};", "p_Both"},
        {u"procedure p_Attr; [external {$ifdef a} name 'p_a' {$endif}];", "p_Attr"},
        // A region that opens after the declaration's last ";" is none of it.
        {u"var t: cint; public name '_t';\n{$ifdef a}\n  k: cint; public name '_k';\n{$else}\n  k: cint;\n{$endif}",
         ""},
        // Without the var keyword, which an including file may hold.
        {u"{$ifdef EXTERNAL_SYMBOLS}\nNSURLFileScheme: NSString; cvar; external;\n"
         u"NSURLNameKey: NSString { available in 10_6 }; cvar; external;", "NSURLFileScheme NSURLNameKey"},
        {u"end;\n  x, y: cint; cvar; external;", "x y"},
        // Not such variables.
        {u"Foo(a, b: cint; cvar; external);", ""},
        {u"case x of a, b: Foo; c: Bar; end;", ""},
        {u"var x: Integer; y: TFoo = (a: 1; b: 2);", ""},
        {u"type T = class private var FX: Integer; public FY: Integer; end;", ""},
        {u"type T = class var FX: Integer; public procedure P; end;", ""},
        {u"type R = record x: cint; cvar; external; end;", ""},
        {u"begin var x: Integer := 1; Foo; end;", ""},
        {u"procedure P(var cvar: Integer; x: Integer); external;", "P"},
        // A section ends where a heading starts.
        {u"var x: Integer;\nprocedure Q; external;", "Q"},
        {u"var p: procedure Q; external;", "Q"},
        // Objective-Pascal classes and protocols the runtime finds by name.
        {u"type\n  NSView = objcclass external (NSResponder) end;\n  NSObjectProtocol = objcprotocol external;\n"
         u"  NSCopyingProtocol = objcprotocol external name 'NSCopying' end;\n  TMine = objcclass(NSObject) end;",
         "NSView NSObjectProtocol"},
    };
    for (const TCase& c : cases) EXPECT_EQ(names(c.Source), c.Names) << ToUtf8(c.Source);
}

TEST(TokenScan, InsideAsmAtAndWindowContext)
{
    const std::vector<TToken> t = Lex(u"begin end; asm mov eax, 1\n@@end: jmp @@end\nend; x := end");
    EXPECT_FALSE(InsideAsmAt(t, Find(t, u"end")));
    EXPECT_FALSE(InsideAsmAt(t, Find(t, u"asm")));
    EXPECT_TRUE(InsideAsmAt(t, Find(t, u"mov")));
    EXPECT_TRUE(InsideAsmAt(t, Find(t, u"jmp")));   // "@@end" does not close the block
    EXPECT_TRUE(InsideAsmAt(t, Find(t, u"end", 1))); // the closing end itself is read inside
    EXPECT_FALSE(InsideAsmAt(t, Find(t, u"x")));
    EXPECT_FALSE(InsideAsmAt(t, -5));
    EXPECT_TRUE(InsideAsmAt(t, 1000) == InsideAsmAt(t, int(t.size())));

    const std::vector<TToken> u = Lex(u"exports\n  Foo,\n  Bar;\nasm\n  nop\nend;");
    const int first = Find(u, u"Bar") - 1, last = Find(u, u"nop");
    const TWindowContext c = WindowContextOf(u, first, last);
    EXPECT_FALSE(c.StartsInAsm);
    EXPECT_EQ(c.KeepSpelling, std::vector<int32_t>{1});
    EXPECT_TRUE(WindowContextOf(u, last, last).StartsInAsm);
}

// Which comment lines go on with the end-of-line comment above them: each
// row lists (line of the comment, line of the comment after code it goes
// on with), lines counted from 1, tab width 4.
TEST(TokenScan, CommentsGoingOnAbove)
{
    using TPairs = std::vector<std::pair<int, int>>;
    const struct {
        const char16_t* source;
        TPairs expected;
    } cases[] = {
        {u"  A: Integer; // one\n              // two\n  B: Byte;", {{2, 1}}},
        // A chain: each line goes on with the one comment after code.
        {u"a; // one\n   // two\n   // three\nb;", {{2, 1}, {3, 1}}},
        // One column off, or after a blank line, or under a comment line.
        {u"a; // one\n  // two\nb;", {}},
        {u"a; // one\n    // two\nb;", {}},
        {u"a; // one\n\n   // two\nb;", {}},
        {u"// one\n// two\nb;", {}},
        {u"  // one\n  // two\nb;", {}},
        // Not right of the next line that starts with code: a comment on it.
        {u"begin // one\n      // two\n      b;", {}},
        {u"begin // one\n      // two\n      // three\n    b;", {{2, 1}, {3, 1}}},
        {u"begin // one\n      // two\n{$IFDEF X}\n      b;", {}},
        // The end of the text leaves it standing.
        {u"a; // one\n   // two", {{2, 1}}},
        // A directive or a brace comment before the comment is no code; a
        // brace comment does not go on; a comment inside a string is none.
        {u"{$R+} // one\n      // two\nb;", {}},
        {u"a; { one }\n   { two }\nb;", {}},
        {u"a; // one\n   { two }\nb;", {}},
        {u"s := '// x'; // one\n             // two\nb;", {{2, 1}}},
        {u"s := 'a // x';\n         // two\nb;", {}},
        // Tabs reach the next multiple of the tab width.
        {u"\ta;\t// one\n\t\t// two\nb;", {{2, 1}}},
        {u"\ta;\t// one\n\t  // two\nb;", {}},
        // A comment that spans lines on the line above ends it.
        {u"a; { x\n } b; // one\n        // two\nc;", {}},
    };
    for (const auto& c : cases) {
        const std::vector<TToken> t = Lex(c.source);
        TPairs got;
        for (const TCommentGoingOn& g : CommentsGoingOnAbove(t, 4))
            got.emplace_back(t[size_t(g.Comment)].Line, t[size_t(g.Head)].Line);
        EXPECT_EQ(got, c.expected) << ToUtf8(c.source);
    }
}
