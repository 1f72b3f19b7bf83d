/*
 * Tests of the casing pass: each lexes a Pascal source, runs TDelphiCaser with settings built from
 * five capitalizations and compares the joined text with an expected string, and most also re-case
 * the expected text to check that it is a fixed point. TCaps holds the five values in a fixed
 * order that WithCaps copies into default settings and Only indexes by position, so a case can
 * change one kind and leave the rest as written. Later tests cut a slice of tokens out of a whole
 * lexed text and pass a TWindowContext from WindowContextOf, checking that the slice keeps linker
 * names it could not see alone.
 */
#include "engine/Caser.h"
#include "testing/EngineProperties.h"

#include "CaseRunner.h"
#include "engine/Lexer.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace kavo::formatter;
using kavo::platform::ToUtf8;
using kavo::formatter::testing::ThroughPass;
using kavo::formatter::testing::ExpectFixedPoint;

namespace {

// The order keyword, directive, number, built-in type, other words is relied on by Only's pointer
// array, by EffectsMatrix's enum and by every braced TCaps literal below.
struct TCaps {
    TCapitalization Keyword, Directive, Number, Builtin, Other;
};

// Starts from the default settings, so anything the caser reads beyond these five settings keeps
// its default value in every test.
TFormatterSettings WithCaps(const TCaps& c)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.KeywordCase = c.Keyword;
    s.CompilerDirectiveCase = c.Directive;
    s.NumberCase = c.Number;
    s.BuiltinTypeCase = c.Builtin;
    s.OtherWordsCapitalization = c.Other;
    return s;
}

// The base that Only changes one field of, and the set under which the pass must give its input
// back unchanged.
constexpr TCaps CAllAsIs{capAsIs, capAsIs, capAsIs, capAsIs, capAsIs};
// Lower keywords, upper directives and numbers, first-up built-in names, other words as written;
// used by the "defaults" and "built-in names by the table" cases.
constexpr TCaps CDefaults{capLower, capUpper, capUpper, capFirstUp, capAsIs};

// kind must be 0 to 4 and picks keyword, directive, number, built-in or other through the pointer
// array; the literal indices 0, 2, 3 and 4 used later depend on that order.
TCaps Only(int kind, TCapitalization v)
{
    TCaps c = CAllAsIs;
    TCapitalization* fields[] = {&c.Keyword, &c.Directive, &c.Number, &c.Builtin, &c.Other};
    *fields[kind] = v;
    return c;
}

// A call lexes the text (a lex error fails the test), applies TDelphiCaser and joins the tokens
// back into text.
constexpr auto Recase = &ThroughPass<TDelphiCaser>;

// Indexes by the enumerator's value, so the names must follow TCapitalization's enumerators from
// zero; used only in failure labels.
const char* CapName(TCapitalization c)
{
    static const char* const names[] = {"capAsIs", "capUpper", "capLower", "capFirstUp", "capUnifyFirst"};
    return names[c];
}

} // namespace

// Each option alone on one line that holds one word of every kind.
TEST(Caser, EffectsMatrix)
{
    // One word of each kind in mixed case: keyword Begin, directive ifDef with argument Debug,
    // numbers $aB and 1.5e10, built-in sMallint, and two spellings of one other word for
    // unification.
    const std::u16string source = u"Begin {$ifDef Debug} $aB 1.5e10 sMallint myVar myvar";
    // Same order as TCaps, so these values index Only's array directly.
    enum { kKeyword, kDirective, kNumber, kBuiltin, kOther };
    // capUnifyFirst touches only other words, and numbers ignore capFirstUp; built-in first-up
    // gives the table's SmallInt, not Smallint, while unification gives the second myvar the first
    // spelling, myVar.
    struct Case { int kind; TCapitalization value; std::u16string expected; } cases[] = {
        {kKeyword, capUpper, u"BEGIN {$ifDef Debug} $aB 1.5e10 sMallint myVar myvar"},
        {kKeyword, capLower, u"begin {$ifDef Debug} $aB 1.5e10 sMallint myVar myvar"},
        {kKeyword, capFirstUp, u"Begin {$ifDef Debug} $aB 1.5e10 sMallint myVar myvar"},
        {kKeyword, capUnifyFirst, source},
        {kDirective, capUpper, u"Begin {$IFDEF Debug} $aB 1.5e10 sMallint myVar myvar"},
        {kDirective, capLower, u"Begin {$ifdef Debug} $aB 1.5e10 sMallint myVar myvar"},
        {kDirective, capFirstUp, u"Begin {$Ifdef Debug} $aB 1.5e10 sMallint myVar myvar"},
        {kDirective, capUnifyFirst, source},
        {kNumber, capUpper, u"Begin {$ifDef Debug} $AB 1.5E10 sMallint myVar myvar"},
        {kNumber, capLower, u"Begin {$ifDef Debug} $ab 1.5e10 sMallint myVar myvar"},
        {kNumber, capFirstUp, source},
        {kNumber, capUnifyFirst, source},
        {kBuiltin, capUpper, u"Begin {$ifDef Debug} $aB 1.5e10 SMALLINT myVar myvar"},
        {kBuiltin, capLower, u"Begin {$ifDef Debug} $aB 1.5e10 smallint myVar myvar"},
        {kBuiltin, capFirstUp, u"Begin {$ifDef Debug} $aB 1.5e10 SmallInt myVar myvar"},
        {kBuiltin, capUnifyFirst, source},
        {kOther, capUpper, u"Begin {$ifDef Debug} $aB 1.5e10 sMallint MYVAR MYVAR"},
        {kOther, capLower, u"Begin {$ifDef Debug} $aB 1.5e10 sMallint myvar myvar"},
        {kOther, capFirstUp, u"Begin {$ifDef Debug} $aB 1.5e10 sMallint Myvar Myvar"},
        {kOther, capUnifyFirst, u"Begin {$ifDef Debug} $aB 1.5e10 sMallint myVar myVar"},
    };
    for (const auto& c : cases) {
        // A label such as "kind 1 capLower"; SCOPED_TRACE attaches it to failures from both checks
        // below.
        const std::string name = std::string("kind ") + std::to_string(c.kind) + " " + CapName(c.value);
        SCOPED_TRACE(name);
        // Only one kind is changed, so any difference in another word shows the option reaching a
        // kind it should not.
        const TFormatterSettings s = WithCaps(Only(c.kind, c.value));
        EXPECT_EQ(ToUtf8(Recase(source, s)), ToUtf8(c.expected));
        // The expected line re-cased under the same settings must come back unchanged.
        ExpectFixedPoint(name, c.expected, Recase(c.expected, s));
    }
    // With every option as written, the whole line must come back exactly.
    EXPECT_EQ(ToUtf8(Recase(source, WithCaps(CAllAsIs))), ToUtf8(source));
}

TEST(Caser, EdgeCases)
{
    // Shorthands: upper keywords alone, and first-spelling unification of other words alone.
    const TCaps kwUpper = Only(0, capUpper);
    const TCaps unify = Only(4, capUnifyFirst);
    // In "the first spelling decides" MyVar comes first, so myvar, MYVAR and even x.myVAR after a
    // dot become MyVar, whereas a reserved word after a dot keeps its spelling; in the asm cases
    // the body keeps its spelling, including a directive inside it, an end straight after ";" does
    // not close the block, and in "asm never closed" end and begin therefore stay lower case.
    struct Case { const char* what; TCaps caps; std::u16string source, expected; } cases[] = {
        {"defaults", CDefaults, u"BEGIN {$ifdef Debug} $ff INTEGER myVar END.",
         u"begin {$IFDEF Debug} $FF Integer myVar end."},
        {"reserved word after a dot keeps its spelling", kwUpper,
         u"a.begin; a . end; a.\r\n  type; a.{c}begin; x := nil",
         u"a.begin; a . end; a.\r\n  type; a.{c}BEGIN; x := NIL"},
        {"keyword first-up", Only(0, capFirstUp), u"BEGIN end", u"Begin End"},
        {"built-in names by the table", CDefaults,
         u"integer NATIVEUINT ucs2char rawbytestring System.integer MyInteger string Pointer",
         u"Integer NativeUInt UCS2Char RawByteString System.integer MyInteger string Pointer"},
        {"built-in names upper", Only(3, capUpper), u"Int64 uInt8 x.int64", u"INT64 UINT8 x.int64"},
        {"built-in names never fall through to other words", {capAsIs, capAsIs, capAsIs, capAsIs, capUpper},
         u"integer Foo System.integer a.foo", u"integer FOO SYSTEM.integer A.FOO"},
        {"built-in names never unified", {capAsIs, capAsIs, capAsIs, capAsIs, capUnifyFirst},
         u"Integer integer INTEGER", u"Integer integer INTEGER"},
        {"the first spelling decides", unify, u"MyVar myvar MYVAR x.myVAR", u"MyVar MyVar MyVar x.MyVar"},
        {"first spelling even when odd", unify, u"mYvAR MyVar", u"mYvAR mYvAR"},
        {"visibility words neither stored nor changed", unify,
         u"Private private PRIVATE Strict strict Published published Foo foo",
         u"Private private PRIVATE Strict strict Published published Foo Foo"},
        {"escaped words unify apart from plain ones", unify, u"&Type Foo &TYPE type &foo FOO",
         u"&Type Foo &Type type &foo Foo"},
        {"escaped words under first-up", Only(4, capFirstUp), u"&Begin &FOO Bar", u"&begin &foo Bar"},
        {"escaped reserved word is an identifier", kwUpper, u"&begin begin", u"&begin BEGIN"},
        {"context words follow the other words", Only(4, capLower), u"Override READ Strict Message",
         u"override read strict message"},
        {"numbers lower", Only(2, capLower), u"$FF 1.5E10 $AbC 2E-3 12", u"$ff 1.5e10 $abc 2e-3 12"},
        {"numbers first-up unchanged", Only(2, capFirstUp), u"$aF 1.5E10", u"$aF 1.5E10"},
        {"directive names only", Only(1, capUpper),
         u"{$i+} {$region 'My Caption'} (*$ifdef Foo*) {$r-} {$} {$1abc} {$if Defined(xY)}",
         u"{$I+} {$REGION 'My Caption'} (*$IFDEF Foo*) {$R-} {$} {$1abc} {$IF Defined(xY)}"},
        {"directive names lower", Only(1, capLower), u"{$IFDEF DEBUG}{$R+}", u"{$ifdef DEBUG}{$r+}"},
        {"comments that look like directives", Only(1, capUpper), u"{ $ifdef x } (* $i+ *)",
         u"{ $ifdef x } (* $i+ *)"},
        {"strings, comments and character codes untouched", {capUpper, capUpper, capUpper, capUpper, capUpper},
         u"'begin integer $ff' {begin} (* end *) // begin\r\n#$ff 'Integer'",
         u"'begin integer $ff' {begin} (* end *) // begin\r\n#$ff 'Integer'"},
        {"asm body kept; its end closes it", {capUpper, capUpper, capUpper, capUpper, capUpper},
         u"asm xor eax,$ff;end {$ifdef x} mov eax, 1\r\nend; begin x",
         u"ASM xor eax,$ff;end {$ifdef x} mov eax, 1\r\nEND; BEGIN X"},
        {"asm end after a symbol does not close", kwUpper, u"asm mov eax, 1 end", u"ASM mov eax, 1 END"},
        {"asm end after a line break", kwUpper, u"Asm\r\n  ret\r\nEnd", u"ASM\r\n  ret\r\nEND"},
        {"asm closed by an end after a blank", kwUpper, u"asm nop end.x begin", u"ASM nop END.x BEGIN"},
        {"asm never closed", kwUpper, u"asm nop;end begin", u"ASM nop;end begin"},
        {"non-ASCII letters never change", Only(4, capUpper), u"\u00fcbung stra\u00dfe",
         u"\u00fcBUNG STRA\u00dfE"},
        {"non-ASCII first letter under first-up", Only(4, capFirstUp), u"\u00dcBUNG", u"\u00dcbung"},
        {"unknown characters", Only(4, capUpper), u"a ? b", u"A ? B"},
    };
    // Each case is checked for its result and then as a fixed point, with the same settings built
    // twice from its TCaps.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ToUtf8(Recase(c.source, WithCaps(c.caps))), ToUtf8(c.expected));
        ExpectFixedPoint(c.what, c.expected, Recase(c.expected, WithCaps(c.caps)));
    }
}

TEST(Caser, AllAsIsGivesTheArrayBack)
{
    // Text whose words would change under any non-as-is setting, so an unchanged result here
    // depends on the settings alone.
    TLexResult lex = TDelphiLexer::Tokenize(u"BEGIN Integer $ff {$ifdef x} end");
    // A copy, so that the vector moved into Apply is one whose buffer address is known.
    std::vector<TToken> tokens = lex.Tokens;
    // Taken before the move; moving a vector keeps its buffer, so an equal address in the result
    // proves the pass handed the same storage back without copying.
    const TToken* data = tokens.data();
    std::vector<TToken> result = TDelphiCaser::Apply(std::move(tokens), WithCaps(CAllAsIs));
    EXPECT_EQ(result.data(), data);
}

TEST(Caser, KeepsInputKindsPositionsAndLengths)
{
    // Mixed-case keywords, a hex number, a comment and a built-in type on several lines, so
    // positions differ across lines.
    const std::u16string source = u"unit U;\r\nINTERFACE\r\nconst c = $ff; { x }\r\nvar v: INTEGER;\r\nEND.";
    TLexResult lex = TDelphiLexer::Tokenize(source);
    const std::vector<TToken> before = lex.Tokens;
    // lex.Tokens is passed as an lvalue, so the loop can check that the caller's tokens are left
    // as they were.
    std::vector<TToken> out = TDelphiCaser::Apply(lex.Tokens, WithCaps({capUpper, capLower, capLower, capUpper, capUpper}));
    ASSERT_EQ(out.size(), before.size());
    // Re-casing may change only letters: kind, line, column, offset and length of each token stay,
    // and the text keeps its size.
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(lex.Tokens[i].Text, before[i].Text) << "input changed at " << i;
        EXPECT_EQ(out[i].Kind, before[i].Kind);
        EXPECT_EQ(out[i].Line, before[i].Line);
        EXPECT_EQ(out[i].Col, before[i].Col);
        EXPECT_EQ(out[i].Offset, before[i].Offset);
        EXPECT_EQ(out[i].Len, before[i].Len);
        EXPECT_EQ(out[i].Text.size(), before[i].Text.size());
    }
    // Keywords and the names U, C, V go upper, $ff goes lower as a number, INTEGER is upper as a
    // built-in name and the comment is kept.
    EXPECT_EQ(ToUtf8(TokensToText(out)), "UNIT U;\r\nINTERFACE\r\nCONST C = $ff; { x }\r\nVAR V: INTEGER;\r\nEND.");
}

// A fragment window has no end marker, and unification starts afresh per call.
TEST(Caser, FragmentWithoutEndMarkerAndFreshUnification)
{
    // Upper keywords and first-spelling unification of other words, so both a plain setting and
    // the per-call table are exercised.
    const TFormatterSettings s = WithCaps({capUpper, capAsIs, capAsIs, capAsIs, capUnifyFirst});
    TLexResult lex = TDelphiLexer::Tokenize(u"begin Foo foo end");
    // Drops the last token, the end marker, as a window would.
    std::vector<TToken> window(lex.Tokens.begin(), lex.Tokens.end() - 1);
    ASSERT_NE(window.back().Kind, tkEof);
    // Without the marker every token is still re-cased, and foo takes the spelling Foo.
    EXPECT_EQ(ToUtf8(TokensToText(TDelphiCaser::Apply(window, s))), "BEGIN Foo Foo END");
    TLexResult other = TDelphiLexer::Tokenize(u"FOO Foo");
    // A second call on other text unifies Foo to FOO, its own first spelling, showing nothing from
    // the earlier call's Foo carries over.
    EXPECT_EQ(ToUtf8(TokensToText(TDelphiCaser::Apply(other.Tokens, s))), "FOO FOO");
    // An empty token list gives an empty result.
    EXPECT_TRUE(TDelphiCaser::Apply({}, s).empty());
}

// Exported and imported names are symbols for the linker, whose case
// matters: they keep their spelling under every identifier casing, alone or
// as a window that learns them from the whole text.
TEST(Caser, NamesThatLeaveTheProgramKeepTheirSpelling)
{
    // ext is declared external and listed in exports, ext2 has a name clause and myProc is only
    // exported.
    const std::u16string source =
        u"function ext(A: integer): integer; stdcall; external 'lib.dll';\n"
        u"function ext2: integer; external 'lib.dll' name 'ext2';\n"
        u"exports\n  myProc, ext;";
    // One expectation per entry of caps: ext and the exports list keep their spelling, while ext2
    // is re-cased because its name clause gives the linker the name; the parameter A and
    // directives such as stdcall follow the other-word setting.
    const std::string expected[] = {
        "function ext(A: INTEGER): INTEGER; STDCALL; EXTERNAL 'lib.dll';\n"
        "function EXT2: INTEGER; EXTERNAL 'lib.dll' NAME 'ext2';\nexports\n  myProc, ext;",
        "function ext(a: integer): integer; stdcall; external 'lib.dll';\n"
        "function ext2: integer; external 'lib.dll' name 'ext2';\nexports\n  myProc, ext;",
        "function ext(A: Integer): Integer; Stdcall; External 'lib.dll';\n"
        "function Ext2: Integer; External 'lib.dll' Name 'ext2';\nexports\n  myProc, ext;",
        "function ext(A: integer): integer; stdcall; external 'lib.dll';\n"
        "function ext2: integer; external 'lib.dll' name 'ext2';\nexports\n  myProc, ext;",
    };
    // Built-in and other words get the same value below, so types such as integer change along
    // with the names.
    const TCapitalization caps[] = {capUpper, capLower, capFirstUp, capUnifyFirst};
    for (size_t i = 0; i < std::size(caps); ++i) {
        const TFormatterSettings s = WithCaps({capLower, capAsIs, capAsIs, caps[i], caps[i]});
        EXPECT_EQ(ToUtf8(Recase(source, s)), expected[i]) << CapName(caps[i]);
    }

    // The window of the last line alone: its context says which names stay.
    TLexResult lex = TDelphiLexer::Tokenize(source);
    // Seven tokens from the end: the leading blank, myProc, ",", the blank, ext, ";" and the end
    // marker, so first is the blank and first + 1 is myProc, which the assertion checks.
    const int first = int(lex.Tokens.size()) - 7; // "  myProc, ext;" and the end marker
    ASSERT_EQ(lex.Tokens[size_t(first) + 1].Text, u"myProc");
    // The context is built over the same range as the window, end marker excluded, from the whole
    // text where the external and exports declarations are visible.
    const TWindowContext context = WindowContextOf(lex.Tokens, first, int(lex.Tokens.size()) - 2);
    std::vector<TToken> window(lex.Tokens.begin() + first, lex.Tokens.end() - 1);
    const TFormatterSettings upper = WithCaps({capLower, capAsIs, capAsIs, capUpper, capUpper});
    // With the context both exported names keep their spelling; alone, the window sees no exports
    // and upper-cases both.
    EXPECT_EQ(ToUtf8(TokensToText(TDelphiCaser::Apply(window, upper, &context))), "  myProc, ext;");
    EXPECT_EQ(ToUtf8(TokensToText(TDelphiCaser::Apply(window, upper))), "  MYPROC, EXT;");
}

// A heading whose parameter list never closes is read on the safe side: an
// external directive after its first ";" keeps the name's spelling, as the
// whole engine's test of meaning expects.
TEST(Caser, BrokenHeadingsBeforeExternalKeepTheName)
{
    // Lower keywords, upper built-in and other words: a name that stays lower case is one the pass
    // kept for the linker.
    const TFormatterSettings s = WithCaps({capLower, capAsIs, capAsIs, capUpper, capUpper});
    // Name and qualifier are told apart: in "function a.x]:(;external" A is re-cased and x kept,
    // and only the last case, whose heading is closed and which has a name clause, upper-cases X.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"procedure x](;external", "procedure x](;EXTERNAL"},
        {u"procedure x(;external 'lib';", "procedure x(;EXTERNAL 'lib';"},
        {u"function a.x]:(;external", "function A.x]:(;EXTERNAL"},
        // Inside the unclosed region no name clause is looked for.
        {u"procedure x(;external name 'y';", "procedure x(;EXTERNAL NAME 'y';"},
        // A directive whose own brackets never close, before the external.
        {u"function x(a: T): R; stdcall((1, 2;s; stdcall;external lib;",
         "function x(A: T): R; STDCALL((1, 2;S; STDCALL;EXTERNAL LIB;"},
        {u"procedure x; external 'a' name 'b'", "procedure X; EXTERNAL 'a' NAME 'b'"},
    };
    for (const auto& [source, expected] : cases) {
        EXPECT_EQ(ToUtf8(Recase(source, s)), expected);
        // Besides the pass alone, the full engine's output for the same source must pass
        // CheckFormat, which returns an empty string when it finds no problem.
        const TFormatResult r = TFormatterEngine::Format(source, s);
        EXPECT_EQ(properties::CheckFormat(source, s, r), "") << ToUtf8(source);
    }
}

// Free Pascal lets directives run on without ";": "external" anywhere among
// them makes the name a linker symbol, and the engine's test of meaning reads
// it the same way.
TEST(Caser, ExternalAfterADirectiveWithoutSemicolonKeepsTheName)
{
    // cdecl runs on into external without ";" on the first and third lines, and a comment sits
    // between varargs and external on the second; the third has a name clause, so only its name is
    // re-cased.
    const std::u16string source = u"function mach_host_self: cint; cdecl external 'c';\n"
                                  u"procedure sys_call; cdecl; varargs {x} external 'c';\n"
                                  u"function mach_task_self: cint; cdecl external 'c' name 'mach_task_self';";
    // Types and directive words such as cint and cdecl follow the other-word setting; only
    // mach_host_self and sys_call keep their spelling.
    const std::pair<TCapitalization, std::string> cases[] = {
        {capUpper, "function mach_host_self: CINT; CDECL EXTERNAL 'c';\n"
                   "procedure sys_call; CDECL; VARARGS {x} EXTERNAL 'c';\n"
                   "function MACH_TASK_SELF: CINT; CDECL EXTERNAL 'c' NAME 'mach_task_self';"},
        {capLower, "function mach_host_self: cint; cdecl external 'c';\n"
                   "procedure sys_call; cdecl; varargs {x} external 'c';\n"
                   "function mach_task_self: cint; cdecl external 'c' name 'mach_task_self';"},
        {capFirstUp, "function mach_host_self: Cint; Cdecl External 'c';\n"
                     "procedure sys_call; Cdecl; Varargs {x} External 'c';\n"
                     "function Mach_task_self: Cint; Cdecl External 'c' Name 'mach_task_self';"},
    };
    for (const auto& [cap, expected] : cases) {
        const TFormatterSettings s = WithCaps({capLower, capAsIs, capAsIs, cap, cap});
        EXPECT_EQ(ToUtf8(Recase(source, s)), expected) << CapName(cap);
    }
    // The test of meaning flags the name when it changes.
    const std::u16string heading = u"function mach_host_self: cint; cdecl external 'c';";
    // Two headings that differ only in the case of the external name; CompareTokenSequences must
    // report that as a difference.
    const TLexResult before = TDelphiLexer::Tokenize(heading);
    const TLexResult after = TDelphiLexer::Tokenize(u"function MACH_HOST_SELF: cint; cdecl external 'c';");
    EXPECT_NE(properties::CompareTokenSequences(before.Tokens, after.Tokens), "");
    const TFormatterSettings upper = WithCaps({capLower, capAsIs, capAsIs, capUpper, capUpper});
    // The engine's output under upper casing still passes CheckFormat, so the engine must have
    // kept the name as written.
    EXPECT_EQ(properties::CheckFormat(heading, upper, TFormatterEngine::Format(heading, upper)), "");
}

// Free Pascal links a variable declared with cvar, external, public or
// export by its declared spelling, and the Objective-C runtime finds an
// external class by its name: those declared names keep their spelling
// under every identifier casing, alone or in a window that learns them from
// the whole text. Their uses, a name given to the linker by a name clause
// and every other name are re-cased.
TEST(Caser, LinkedVariablesAndObjcClassesKeepTheirSpelling)
{
    // environ, a and b are cvar external, plain has no directive, renamed is public with a name
    // clause, and NSView is an external objcclass; environ is also used in the block.
    const std::u16string source = u"var\n"
                                  u"  environ: PPChar; cvar; external;\n"
                                  u"  a, b: cint;\n    cvar; external 'c';\n"
                                  u"  plain: cint;\n"
                                  u"  renamed: cint; cvar; public name 'renamed_c';\n"
                                  u"type\n"
                                  u"  NSView = objcclass\n    external (NSResponder) end;\n"
                                  u"begin\n"
                                  u"  environ := nil;\n"
                                  u"end.";
    // Only the declared names environ, a, b and NSView keep their spelling; the use of environ in
    // the block, plain, renamed and NSResponder in the class's parentheses follow the setting.
    const std::pair<TCapitalization, std::string> cases[] = {
        {capUpper, "var\n"
                   "  environ: PPCHAR; CVAR; EXTERNAL;\n"
                   "  a, b: CINT;\n    CVAR; EXTERNAL 'c';\n"
                   "  PLAIN: CINT;\n"
                   "  RENAMED: CINT; CVAR; PUBLIC NAME 'renamed_c';\n"
                   "type\n"
                   "  NSView = OBJCCLASS\n    EXTERNAL (NSRESPONDER) end;\n"
                   "begin\n"
                   "  ENVIRON := nil;\n"
                   "end."},
        {capLower, "var\n"
                   "  environ: ppchar; cvar; external;\n"
                   "  a, b: cint;\n    cvar; external 'c';\n"
                   "  plain: cint;\n"
                   "  renamed: cint; cvar; public name 'renamed_c';\n"
                   "type\n"
                   "  NSView = objcclass\n    external (nsresponder) end;\n"
                   "begin\n"
                   "  environ := nil;\n"
                   "end."},
        {capFirstUp, "var\n"
                     "  environ: Ppchar; Cvar; External;\n"
                     "  a, b: Cint;\n    Cvar; External 'c';\n"
                     "  Plain: Cint;\n"
                     "  Renamed: Cint; Cvar; Public Name 'renamed_c';\n"
                     "type\n"
                     "  NSView = Objcclass\n    External (Nsresponder) end;\n"
                     "begin\n"
                     "  Environ := nil;\n"
                     "end."},
    };
    for (const auto& [cap, expected] : cases) {
        const TFormatterSettings s = WithCaps({capLower, capAsIs, capAsIs, cap, cap});
        EXPECT_EQ(ToUtf8(Recase(source, s)), expected) << CapName(cap);
    }

    // Windows of one line: the context says which names stay.
    const TLexResult lex = TDelphiLexer::Tokenize(source);
    const TFormatterSettings upper = WithCaps({capLower, capAsIs, capAsIs, capUpper, capUpper});
    // First and Last are texts of the first and last token of a window; Kept is its result with
    // context, Alone without.
    struct TWindow { const char16_t* First; const char16_t* Last; const char* Kept; const char* Alone; } windows[] = {
        {u"a", u";", "a, b: CINT;", "A, B: CINT;"},
        {u"NSView", u"objcclass", "NSView = OBJCCLASS", "NSVIEW = OBJCCLASS"},
    };
    for (const TWindow& w : windows) {
        // Finds the first token with text First, then the first token from there with text Last;
        // both must occur in the text.
        int first = 0;
        while (lex.Tokens[size_t(first)].Text != w.First) ++first;
        int last = first;
        while (lex.Tokens[size_t(last)].Text != w.Last) ++last;
        // last + 1 so the window includes the Last token itself.
        const std::vector<TToken> window(lex.Tokens.begin() + first, lex.Tokens.begin() + last + 1);
        // The line "a, b: cint;" alone does not show the cvar; external on the next line, so only
        // the context can keep a and b.
        const TWindowContext context = WindowContextOf(lex.Tokens, first, last);
        EXPECT_EQ(ToUtf8(TokensToText(TDelphiCaser::Apply(window, upper, &context))), w.Kept);
        EXPECT_EQ(ToUtf8(TokensToText(TDelphiCaser::Apply(window, upper))), w.Alone);
    }
}

// Unifying on first spellings, a name kept for the linker counts as an
// occurrence: its declaration gives its uses their spelling, in a whole text
// and in a window that learns the name from it.
TEST(Caser, KeptNamesAreFirstOccurrences)
{
    // Unification for both built-in and other words.
    const TFormatterSettings s = WithCaps({capLower, capAsIs, capAsIs, capUnifyFirst, capUnifyFirst});
    // environ and Get_Id are kept for the linker and come first, so Environ and ENVIRON become
    // environ and GET_ID becomes Get_Id.
    const std::u16string source = u"var environ: PPChar; cvar; external;\n"
                                  u"function Get_Id: cint; external;\n"
                                  u"begin Environ := nil; ENVIRON := GET_ID; end.";
    const std::string expected = "var environ: PPChar; cvar; external;\n"
                                 "function Get_Id: cint; external;\n"
                                 "begin environ := nil; environ := Get_Id; end.";
    EXPECT_EQ(ToUtf8(Recase(source, s)), expected);
    const TLexResult lex = TDelphiLexer::Tokenize(source);
    // The index before the end marker, so the window and its context cover everything but the
    // marker.
    const int last = int(lex.Tokens.size()) - 2;
    const std::vector<TToken> window(lex.Tokens.begin(), lex.Tokens.begin() + last + 1);
    const TWindowContext context = WindowContextOf(lex.Tokens, 0, last);
    EXPECT_EQ(ToUtf8(TokensToText(TDelphiCaser::Apply(window, s, &context))), expected);
}

// A window that starts inside an asm block keeps the assembler as written.
TEST(Caser, WindowStartingInsideAsm)
{
    // Every kind upper, so anything kept as written shows the asm body was skipped.
    const TFormatterSettings s = WithCaps({capUpper, capUpper, capUpper, capUpper, capUpper});
    // Text cut from inside an asm block: the lexer cannot know it starts there, so the context
    // says so.
    TLexResult lex = TDelphiLexer::Tokenize(u"  jne @@done\nend; x := $ff");
    TWindowContext inAsm;
    inAsm.StartsInAsm = true;
    // jne @@done stays, the end on the next line closes the block, and after it keywords, names
    // and numbers go upper: END, X, $FF.
    EXPECT_EQ(ToUtf8(TokensToText(TDelphiCaser::Apply(lex.Tokens, s, &inAsm))), "  jne @@done\nEND; X := $FF");
}

// Long words live outside the token value; re-casing them must work alike.
TEST(Caser, LongWords)
{
    // Upper keywords, directives and numbers, first-up built-in names, unified other words.
    const TFormatterSettings s = WithCaps({capUpper, capUpper, capUpper, capFirstUp, capUnifyFirst});
    EXPECT_EQ(ToUtf8(Recase(u"resourcestring initialization finalization", s)),
              "RESOURCESTRING INITIALIZATION FINALIZATION");
    // The second long word takes the first spelling, and rawbytestring takes the table's
    // RawByteString.
    EXPECT_EQ(ToUtf8(Recase(u"AVeryLongIdentifierName averylongidentifiername rawbytestring", s)),
              "AVeryLongIdentifierName AVeryLongIdentifierName RawByteString");
    // The directive name goes upper while its quoted caption stays; every letter of the long hex
    // number goes upper.
    EXPECT_EQ(ToUtf8(Recase(u"{$region 'A rather long caption'} $abcdef0123456789abcdef", s)),
              "{$REGION 'A rather long caption'} $ABCDEF0123456789ABCDEF");
}

// Enough distinct words to make the unification table grow several times.
TEST(Caser, UnifiesManyWords)
{
    // Two passes over the same 3000 numbers: for i = 42 the first pass writes "wOrd42 " and the
    // second "WORD42 ", and both are expected as "wOrd42 ".
    std::u16string source, expected;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 3000; ++i) {
            std::u16string word = kavo::platform::IntToStr(i);
            source += (pass == 0 ? u"wOrd" : u"WORD") + word + u" ";
            expected += u"wOrd" + word + u" ";
        }
    // Only other words are unified, so every second spelling must take the first one's.
    EXPECT_EQ(ToUtf8(Recase(source, WithCaps(Only(4, capUnifyFirst)))), ToUtf8(expected));
}
