/*
 * Tests TDelphiLineBreaker through tables of source and expected text, and through direct calls to
 * Apply for its array contract. Table cases start from Unlocked, add the case's own setup, and run
 * through ThroughPass. RunCases first ends each source with an LF, which also sets the style of
 * inserted breaks. The direct tests check several things: a moved-in array comes back with its
 * buffer when nothing changes; an lvalue input is left alone; inserted tokens carry zero
 * positions; fragments without an end marker pass through; and unbalanced text is left as it is.
 */
#include "engine/LineBreaker.h"

#include "CaseRunner.h"
#include "engine/Lexer.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kavo::formatter;
using kavo::platform::ToUtf8;
using kavo::formatter::testing::TSetup;
using kavo::formatter::testing::TTextCase;
using kavo::formatter::testing::RunTextCases;
using kavo::formatter::testing::SettingsFor;
using kavo::formatter::testing::LexClean;
using kavo::formatter::testing::ThroughPass;

namespace {

// Line breaks unlocked, every rule off: each case switches on what it tests.
TFormatterSettings Unlocked(const TSetup& setup)
{
    TFormatterSettings s = TFormatterSettings::Default();
    // Without this, NothingToDoGivesTheArrayBack shows that even NewLineAfterSemicolon = lfYes
    // leaves the source as it was.
    s.KeepUserLinebreaks = false;
    // Cleared here so that only cases that set it see else joined to a preceding end.
    s.ElseOnSameLineAsEnd = false;
    return SettingsFor(setup, s);
}

constexpr auto Lex = &LexClean;

// Converts to UTF-8 so that a failing comparison prints readable text.
std::string Break(std::u16string_view source, const TFormatterSettings& s)
{
    return ToUtf8(ThroughPass<TDelphiLineBreaker>(source, s));
}

// One table row: a label for failure messages, a setup applied to the Unlocked settings, and the
// source with its expected result.
struct TCase {
    const char* what;
    TSetup setup;
    std::u16string source;
    std::u16string expected;
};

// A source without a line break gets one at its end, so that inserted
// breaks are LF like the others in the table.
void RunCases(const std::vector<TCase>& cases)
{
    std::vector<TTextCase> withBreaks;
    for (const auto& c : cases) {
        // Only LF is searched for. A source whose breaks are all CR still gets a trailing LF,
        // which makes the LF style the one inserted breaks follow. InsertedLineBreakText shows
        // that a source with no break gets CRLF instead.
        const bool addBreak = c.source.find(u'\n') == std::u16string::npos;
        withBreaks.push_back({c.setup, addBreak ? c.source + u"\n" : c.source,
                              addBreak ? c.expected + u"\n" : c.expected, c.what});
    }
    // Unlocked(nullptr) gives the base settings, to which each row's own setup is then applied.
    RunTextCases(withBreaks, ThroughPass<TDelphiLineBreaker>, Unlocked(nullptr));
}

} // namespace

// With nothing to change, Apply must hand back the moved-in vector itself, shown by its unchanged
// data pointer, not a copy.
TEST(LineBreaker, NothingToDoGivesTheArrayBack)
{
    const std::u16string source = u"begin if a then b\nelse c; end";
    TFormatterSettings lockedWithRules = TFormatterSettings::Default();
    lockedWithRules.NewLineAfterSemicolon = lfYes;
    TFormatterSettings noRules = Unlocked(nullptr);
    // The three settings are the locked defaults, the locked defaults with a rule switched on, and
    // unlocked settings with no rule. None of them changes this source.
    for (const TFormatterSettings& s : {TFormatterSettings::Default(), lockedWithRules, noRules}) {
        std::vector<TToken> tokens = Lex(source);
        const TToken* data = tokens.data();
        std::vector<TToken> out = TDelphiLineBreaker::Apply(std::move(tokens), s);
        EXPECT_EQ(out.data(), data);
        EXPECT_EQ(ToUtf8(TokensToText(out)), ToUtf8(source));
    }
}

// The defaults with only KeepUserLinebreaks off already join an else to a preceding end and put a
// statement's else on its own line.
TEST(LineBreaker, DefaultsWithUserLineBreaksOff)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.KeepUserLinebreaks = false;
    EXPECT_EQ(Break(u"begin\n  if a then\n  begin\n  end\n  else\n    b;\nend", s),
              "begin\n  if a then\n  begin\n  end else\n    b;\nend");
    EXPECT_EQ(Break(u"begin if a then b else c; end\n", s), "begin if a then b\nelse c; end\n");
    // An else that ends a then line before an if on the next line stays: that
    // if is the next link of a flat chain, which an else on its own line
    // would nest. Joined to its else, the if is a flat link too.
    EXPECT_EQ(Break(u"begin if a then x else\nif b then y else // c\nif c then z else w; end\n", s),
              "begin if a then x else\nif b then y else // c\nif c then z\nelse w; end\n");
    // A ";" inside brackets (an anonymous method's parameters) does not end
    // a conditional expression, whose else stays; nor is a line broken
    // right after a conditional directive.
    for (const std::u16string line : {u"begin X := if A then F(procedure(a: Integer; b: Integer) begin end) else B; end\n",
                                      u"begin if C then Foo{$IFDEF X}(1){$ENDIF} else Bar; end\n"})
        EXPECT_EQ(Break(line, s), ToUtf8(line));
    // With else and if joined, the else leaves the end of the then line and starts the next line
    // before its if.
    s.NewLineBetweenElseAndIf = lfNo;
    EXPECT_EQ(Break(u"begin if a then x else\nif b then y; end\n", s), "begin if a then x\nelse if b then y; end\n");
}

TEST(LineBreaker, Rules)
{
    // Each row switches on one rule, or the few it needs, on top of Unlocked. Rows that expect
    // their source back show where a rule must not act.
    RunCases({
        {"property declaration joined through its semicolon",
         [](auto& s) { s.NewLineInPropertyDeclaration = lfNo; },
         u"type T = class\n  property X: Integer\n    read FX\n    write FX;\n  property Y: Integer read FY;\nend;",
         u"type T = class\n  property X: Integer read FX write FX;\n  property Y: Integer read FY;\nend;"},
        {"property specifiers split, not inside brackets",
         [](auto& s) { s.NewLineInPropertyDeclaration = lfYes; },
         u"property Items[Index: Integer]: T read Get write Put default 0; nodefault;",
         u"property Items[Index: Integer]: T\nread Get\nwrite Put\ndefault 0; nodefault;"},
        {"else joins a stand-alone end", [](auto& s) { s.ElseOnSameLineAsEnd = true; },
         u"if a then begin\n  x;\nend\n\nelse y;", u"if a then begin\n  x;\nend else y;"},
        {"else joins an end that follows a semicolon directly", [](auto& s) { s.ElseOnSameLineAsEnd = true; },
         u"begin if a then begin x;end\nelse y; end", u"begin if a then begin x;end else y; end"},
        // The else after the end of an else branch is an outer if's.
        {"else stays off the end of a begin that is an else branch", [](auto& s) { s.ElseOnSameLineAsEnd = true; },
         u"begin if a then if b then x\nelse begin y; end\nelse z; end",
         u"begin if a then if b then x\nelse begin y; end\nelse z; end"},
        {"else stays off the end of a try, case or asm that is an else branch",
         [](auto& s) { s.ElseOnSameLineAsEnd = true; },
         u"begin if a then if b then x\nelse try y; finally w; end\nelse z;\n"
         u"if a then if b then x\nelse case n of 1: y; end\nelse z;\n"
         u"if a then if b then x\nelse asm nop end\nelse z; end",
         u"begin if a then if b then x\nelse try y; finally w; end\nelse z;\n"
         u"if a then if b then x\nelse case n of 1: y; end\nelse z;\n"
         u"if a then if b then x\nelse asm nop end\nelse z; end"},
        {"else joins the end of an asm block after an else branch closed", [](auto& s) { s.ElseOnSameLineAsEnd = true; },
         u"begin if a then x\nelse begin y; end;\nif b then asm nop end\nelse z; end",
         u"begin if a then x\nelse begin y; end;\nif b then asm nop end else z; end"},
        // Only the end of a then branch takes the else: after a loop's or a
        // with's body it is an outer if's.
        {"else stays off the end of a loop's or a with's body", [](auto& s) { s.ElseOnSameLineAsEnd = true; },
         u"begin if a then for i := 0 to 1 do begin x; end\nelse y;\n"
         u"if a then while b do begin x; end\nelse y;\nif a then with b do begin x; end\nelse y; end",
         u"begin if a then for i := 0 to 1 do begin x; end\nelse y;\n"
         u"if a then while b do begin x; end\nelse y;\nif a then with b do begin x; end\nelse y; end"},
        {"else joins the end of a then branch after a comment", [](auto& s) { s.ElseOnSameLineAsEnd = true; },
         u"begin if a then // c\nbegin x; end\nelse y; if b then { c } try x; finally z; end\nelse y; end",
         u"begin if a then // c\nbegin x; end else y; if b then { c } try x; finally z; end else y; end"},
        // After a conditional region, what ends its first branch comes
        // before the begin.
        {"else joins the end of a then branch after a conditional region", [](auto& s) { s.ElseOnSameLineAsEnd = true; },
         u"begin\n{$IFDEF A}\nif a then\n{$ELSE}\nwhile b do\n{$ENDIF}\nbegin x; end\nelse y;\n"
         u"{$IFDEF A}\nwhile b do\n{$ELSE}\nif a then\n{$ENDIF}\nbegin x; end\nelse y; end",
         u"begin\n{$IFDEF A}\nif a then\n{$ELSE}\nwhile b do\n{$ENDIF}\nbegin x; end else y;\n"
         u"{$IFDEF A}\nwhile b do\n{$ELSE}\nif a then\n{$ENDIF}\nbegin x; end\nelse y; end"},
        {"else stays off an end that names a member", [](auto& s) { s.ElseOnSameLineAsEnd = true; },
         u"begin if a then x.end\nelse y; end", u"begin if a then x.end\nelse y; end"},
        {"begin after then, else, do moves down", [](auto& s) { s.NewLineBeforeBegin = lfYes; },
         u"if a then begin x; end else begin y; end; while b do begin end",
         u"if a then\nbegin x; end else\nbegin y; end; while b do\nbegin end"},
        {"begin joins then, else, do", [](auto& s) { s.NewLineBeforeBegin = lfNo; },
         u"while a do\nbegin\nend;\nif b then\n\n  begin end", u"while a do begin\nend;\nif b then begin end"},
        {"begin after a routine heading", [](auto& s) { s.NewLineBeforeBegin = lfYes; },
         u"procedure P; begin x; begin end; end;", u"procedure P;\nbegin x; begin end; end;"},
        {"else in statements starts a line", [](auto& s) { s.ElseOnSameLineAsEnd = true; },
         u"begin if a then b else c; case x of 1: a; else b; end; end",
         u"begin if a then b\nelse c; case x of 1: a;\nelse b; end; end"},
        {"else of expression-ifs and in brackets stays", [](auto& s) { s.ElseOnSameLineAsEnd = true; },
         u"begin x := if a then b else c; F(if a then b else c); y := 1 + if a then 2 else 3; end",
         u"begin x := if a then b else c; F(if a then b else c); y := 1 + if a then 2 else 3; end"},
        // What stands between an operator and the if is no code: a comment
        // or directive there hides no conditional expression.
        {"else of an expression-if after a comment or directive stays", [](auto& s) { s.ElseOnSameLineAsEnd = true; },
         u"begin x := { c } if a then b else c; if d then y := (* c *) if a then 1 else 2 else z;\n"
         u"w := {$R+} if a then 1 else 2; end",
         u"begin x := { c } if a then b else c; if d then y := (* c *) if a then 1 else 2\nelse z;\n"
         u"w := {$R+} if a then 1 else 2; end"},
        // An anonymous method's body ends no conditional expression around
        // it.
        {"else of an expression-if after an anonymous method stays", [](auto& s) { s.ElseOnSameLineAsEnd = true; },
         u"begin if c then z := if a then Foo(procedure begin x; end) else 1 else w := 3; end",
         u"begin if c then z := if a then Foo(procedure begin x; end) else 1\nelse w := 3; end"},
        {"expression-if counts end at the semicolon", [](auto& s) { s.ElseOnSameLineAsEnd = true; },
         u"begin x := if a then b else c; if d then e else f; end",
         u"begin x := if a then b else c; if d then e\nelse f; end"},
        {"else if split", [](auto& s) { s.NewLineBetweenElseAndIf = lfYes; },
         u"begin if a then x else if b then y; end", u"begin if a then x\nelse\nif b then y; end"},
        {"else if joined", [](auto& s) { s.NewLineBetweenElseAndIf = lfNo; },
         u"begin if a then x\nelse\n  if b then y; end", u"begin if a then x\nelse if b then y; end"},
        {"then joins its condition", [](auto& s) { s.NewLineBeforeThen = lfNo; },
         u"begin if a and\n  b\n  then x; end", u"begin if a and\n  b then x; end"},
        {"then of an expression-if untouched", [](auto& s) { s.NewLineBeforeThen = lfYes; },
         u"begin y := if a then 1 else 2; F(if a then 1 else 2); if c then z; end",
         u"begin y := if a then 1 else 2; F(if a then 1 else 2); if c\nthen z; end"},
        {"after uses", [](auto& s) { s.NewLineAfterUses = lfYes; }, u"uses A, B;", u"uses\nA, B;"},
        {"after uses joined", [](auto& s) { s.NewLineAfterUses = lfNo; }, u"uses\n  A;", u"uses A;"},
        {"after begin", [](auto& s) { s.NewLineAfterBegin = lfYes; }, u"begin x; end", u"begin\nx; end"},
        {"simple instruction split", [](auto& s) { s.NewLineBeforeSimpleInstruction = lfYes; },
         u"begin if a then x else y; try z; except w; end; try u finally v end; for i := 1 to 2 do F; "
         u"if b then begin end else if c then d; end",
         u"begin if a then\nx\nelse\ny; try z; except\nw; end; try u finally\nv end; for i := 1 to 2 do\nF; "
         u"if b then begin end else if c then\nd; end"},
        {"simple instruction joined", [](auto& s) { s.NewLineBeforeSimpleInstruction = lfNo; },
         u"begin if a then\n  x;\n  if b then\n  begin end; end", u"begin if a then x;\n  if b then\n  begin end; end"},
        {"after semicolon in statements only", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"var a: Integer; b: Integer;\nprocedure P(a: Integer; b: Integer); begin a; b; F(procedure begin c; d end); end;",
         u"var a: Integer; b: Integer;\nprocedure P(a: Integer; b: Integer); begin a;\nb;\nF(procedure begin c; d end);\nend;"},
        {"after semicolon joined", [](auto& s) { s.NewLineAfterSemicolon = lfNo; },
         u"begin\n  a;\n  b;\nend", u"begin\n  a; b; end"},
        {"not after an asm block", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"begin asm mov eax, 1; nop end; a; b; end", u"begin asm mov eax, 1; nop end; a;\nb;\nend"},
        {"not before an asm keyword after a blank", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"begin a; asm nop end; end", u"begin a; asm nop end; end"},
        // Whether the spacer later puts a blank after the ";" must not
        // change how the next run reads the blocks.
        {"an end right after a semicolon closes its block",
         [](auto& s) { s.NewLineAfterSemicolon = lfYes; }, u"begin a;end; b; end", u"begin a;\nend; b; end"},
        // The ">=" the spacer splits after a generic type is read as ">" "="
        // here too: the class after it opens a body, as the next run reads it.
        {"a type body after a generic closer glued to its equals sign",
         [](auto& s) { s.NewLineAfterSemicolon = lfNo; }, u"begin\na;\nQ<T>=class\nend;\nb;\nend.",
         u"begin\na; Q<T>=class\nend; b; end."},
        {"statements joined up to an end right after a semicolon",
         [](auto& s) { s.NewLineAfterSemicolon = lfNo; }, u"begin\na;\nend;\nend.", u"begin\na; end;\nend."},
        {"initialization counts as statements", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"unit U; interface implementation initialization a; b; finalization c; d; end.",
         u"unit U; interface implementation initialization a;\nb;\nfinalization c;\nd;\nend."},
        {"a record's variant part is no case statement", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"type R = record case Integer of 0: (a: Integer); 1: (b: Byte); end; T = class procedure P; end;",
         u"type R = record case Integer of 0: (a: Integer); 1: (b: Byte); end; T = class procedure P; end;"},
        {"one unit per line, in clauses included", [](auto& s) { s.NewLineForEachUseElement = lfYes; },
         u"uses A, B in 'b.pas', C;\nvar x, y: Integer;", u"uses A,\nB in 'b.pas',\nC;\nvar x, y: Integer;"},
        {"one name per line in var and const", [](auto& s) { s.NewLineForEachVarAndConstElement = lfYes; },
         u"var a, b: Integer;\nconst c: array[0..1] of Byte = (1, 2);\nprocedure P(x, y: Integer);\nbegin var i, j: Integer; end;",
         u"var a,\nb: Integer;\nconst c: array[0..1] of Byte = (1, 2);\nprocedure P(x, y: Integer);\nbegin var i, j: Integer; end;"},
        {"one name per line in label", [](auto& s) { s.NewLineForEachLabelElement = lfYes; },
         u"label 1, 2, 3;\nvar a, b: Integer;", u"label 1,\n2,\n3;\nvar a, b: Integer;"},
        {"after a statement label", [](auto& s) { s.NewLineAfterLabel = lfYes; },
         u"begin\nlbl: x;\n  case a of\nb: y;\n  end;\nend", u"begin\nlbl:\nx;\n  case a of\nb: y;\n  end;\nend"},
        // The line break put before it in the same run makes it the first
        // word on its line, as the next run will read it.
        {"a label moved to a line of its own", [](auto& s) { s.NewLineAfterLabel = s.NewLineAfterSemicolon = lfYes; },
         u"begin;i:l", u"begin;\ni:\nl"},
        {"an inline variable is no label", [](auto& s) { s.NewLineAfterLabel = lfYes; },
         u"begin\n  var\nx: Integer;\nend", u"begin\n  var\nx: Integer;\nend"},
        {"call arguments", [](auto& s) { s.NewLineParamTypesInFunction = lfYes; },
         u"procedure P(a, b: Integer); begin F(a, G(b, c)); x := [a, b]; Integer(a); end;",
         u"procedure P(a, b: Integer); begin F(a,\nG(b,\nc)); x := [a, b]; Integer(a); end;"},
        {"call arguments joined", [](auto& s) { s.NewLineParamTypesInFunction = lfNo; },
         u"begin F(a,\n  b); end", u"begin F(a, b); end"},
        {"parameter groups of a heading", [](auto& s) { s.NewLineParamValuesInFunction = lfYes; },
         u"procedure P(a: Integer; b: string); function F<T>(a: T; b: T): T; type TP = procedure(x: Byte; y: Byte);",
         u"procedure P(a: Integer;\nb: string); function F<T>(a: T; b: T): T; type TP = procedure(x: Byte;\ny: Byte);"},
        {"ancestors one per line", [](auto& s) { s.NewLineInClassInheritances = lxYes; },
         u"type T = class(TA, IB, IC)\nend; I = interface(IA, IB) end;",
         u"type T = class(TA,\nIB,\nIC)\nend; I = interface(IA,\nIB) end;"},
        {"ancestors joined", [](auto& s) { s.NewLineInClassInheritances = lxNo; },
         u"type T = class(TA,\n  IB)\nend;", u"type T = class(TA, IB)\nend;"},
        {"array elements one per line, nested groups alone", [](auto& s) { s.FormatArrayInitialization = lxYes; },
         u"const A = ((1, 2), (3, 4)); type TE = (a, b);", u"const A = ((1, 2),\n(3, 4)); type TE = (a,\nb);"},
        {"result type", [](auto& s) { s.NewLineFunctionType = lfYes; },
         u"function F(a: Integer): Integer; function G<T, U>: T; begin x := function: Integer begin end; end;",
         u"function F(a: Integer):\nInteger; function G<T, U>:\nT; begin x := function: Integer begin end; end;"},
        {"no rule inside asm", [](auto& s) { s.NewLineAfterSemicolon = lfYes; s.NewLineParamTypesInFunction = lfYes; },
         u"begin asm\n  mov eax, [ebx]; call F\nend; end", u"begin asm\n  mov eax, [ebx]; call F\nend; end"},
        {"no rule for the first token", [](auto& s) { s.NewLineBeforeThen = lfYes; }, u"  then x", u"  then x"},
    });
}

// Covers the whitespace around a moved break. A split keeps a blank line that follows. A join
// replaces blanks and blank lines with one space, but leaves an empty gap empty. The text after
// the last token is never touched.
TEST(LineBreaker, Gaps)
{
    RunCases({
        {"a blank line survives a split", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"begin a;\n\n  b; end", u"begin a;\n\n  b;\nend"},
        {"a blank line becomes one blank under a join", [](auto& s) { s.NewLineAfterSemicolon = lfNo; },
         u"begin a;\n\n  b;\t \nend", u"begin a; b; end"},
        {"an empty gap stays empty under a join", [](auto& s) { s.NewLineAfterSemicolon = lfNo; },
         u"begin a;b; end", u"begin a;b; end"},
        {"the trailing gap stays", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"begin a; b; end \n\n", u"begin a;\nb;\nend \n\n"},
    });
}

// Covers places where a rule would apply but the pass must not act. It may not join after a line
// comment, break inside a conditional region that shares a line, or break right after a multi-line
// string's closing quotes. A plain string followed by then still gets its break.
TEST(LineBreaker, Vetoes)
{
    RunCases({
        {"nothing joins a line comment", [](auto& s) { s.NewLineInPropertyDeclaration = lfNo; },
         u"property X: Integer // why\n  read FX\n  write FX;", u"property X: Integer // why\n  read FX write FX;"},
        {"brace comments may be joined", [](auto& s) { s.NewLineInPropertyDeclaration = lfNo; },
         u"property X: Integer { why }\n  read FX;", u"property X: Integer { why } read FX;"},
        {"no break inside a swap region", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"begin\n{$IFDEF X}\na := 1; {$ELSE} a := 2; b := 3; {$ENDIF}\nc; d;\nend",
         u"begin\n{$IFDEF X}\na := 1; {$ELSE} a := 2; b := 3; {$ENDIF}\nc;\nd;\nend"},
        {"no break after closing quotes", [](auto& s) { s.NewLineBeforeThen = lfYes; },
         u"begin if s = '''\n  a\n  ''' then x; if s = 'x''' then y; if s = 'x' then z;\nend",
         u"begin if s = '''\n  a\n  ''' then x; if s = 'x''' then y; if s = 'x'\nthen z;\nend"},
    });
}

// A break before a comment that stands behind code on its line would carry
// the comment away from the code it explains.
TEST(LineBreaker, TrailingCommentStaysWithItsCode)
{
    // Comments behind code, whether line, brace or parenthesis comments, keep their line even
    // where a rule would break before them. A comment on a line of its own does not block the next
    // statement's break.
    RunCases({
        {"after a statement", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"begin a; // why\n  b; { note } c;\n  d; (* more *)\nend", u"begin a; // why\n  b; { note } c;\n  d; (* more *)\nend"},
        {"after then", [](auto& s) { s.NewLineBeforeSimpleInstruction = lfYes; },
         u"begin if a then // why\n  b; end", u"begin if a then // why\n  b; end"},
        {"a comment on its own line is no trailing one", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"begin a;\n  // why\n  b; c; end", u"begin a;\n  // why\n  b;\nc;\nend"},
        {"after a comma", [](auto& s) { s.NewLineForEachUseElement = lfYes; },
         u"uses A, // first\n  B, {second} C;", u"uses A, // first\n  B, {second} C;"},
    });
}

// Assignments and bracket lists are measured as if joined on one line,
// without indentation, one blank between tokens.
TEST(LineBreaker, Measurements)
{
    // Captures the margin by value so that each returned setup keeps its own margin after join
    // returns.
    auto join = [](int margin) {
        return [margin](TFormatterSettings& s) {
            s.JoinWrappedAssignment = true;
            s.RightMargin = margin;
        };
    };
    // With lxIfLong the ancestor list is broken only when its measured length exceeds the margin.
    // Margin 21 joins the list and margin 20 breaks it.
    auto inherit = [](int margin) {
        return [margin](TFormatterSettings& s) {
            s.NewLineInClassInheritances = lxIfLong;
            s.RightMargin = margin;
        };
    };
    // Same threshold for array initialisers. An array never closed is measured only up to its last
    // bracket, so margin 11 leaves it as it is.
    auto array = [](int margin) {
        return [margin](TFormatterSettings& s) {
            s.FormatArrayInitialization = lxIfLong;
            s.RightMargin = margin;
        };
    };
    // "Result := A + B;" measures 17 wherever its line is indented.
    RunCases({
        {"assignment that fits exactly", join(17), u"begin\n    Result :=\n      A + B;\nend",
         u"begin\n    Result := A + B;\nend"},
        {"assignment one too long", join(16), u"begin\n    Result :=\n      A + B;\nend",
         u"begin\n    Result :=\n      A + B;\nend"},
        {"assignment over three lines", join(120), u"begin\n  x :=\n    a +\n    b;\nend",
         u"begin\n  x :=\n    a +\n    b;\nend"},
        {"blank lines after := count as further lines", join(120), u"begin\n  x :=\n\n    a;\nend",
         u"begin\n  x :=\n\n    a;\nend"},
        // Folded away by the re-indenter, they would leave one break that
        // the next run joins.
        {"blank lines after := that no blank line survives",
         [](TFormatterSettings& s) {
             // MaxConsecutiveBlankLines 0 means the blank line after := will not survive, so the
             // assignment is joined now. With the default limit the same source keeps its three
             // lines, as the row before shows.
             s.JoinWrappedAssignment = true;
             s.MaxConsecutiveBlankLines = 0;
         },
         u"begin\n  x :=\n\n    a;\nend", u"begin\n  x := a;\nend"},
        {"assignment without semicolon before end", join(120), u"begin\n  x :=\n    1\nend",
         u"begin\n  x :=\n    1\nend"},
        {"assignment of an anonymous method", join(120), u"begin\n  x :=\n    procedure begin end;\nend",
         u"begin\n  x :=\n    procedure begin end;\nend"},
        {"semicolons inside brackets do not end it", join(120), u"begin\n  x :=\n    F([a; b], (c));\nend",
         u"begin\n  x := F([a; b], (c));\nend"},
        {"a comment after := keeps the break", join(120), u"begin\n  x := // c\n    1;\nend",
         u"begin\n  x := // c\n    1;\nend"},
        {"no semicolon at all", join(120), u"x :=\n  1", u"x :=\n  1"},
        // Joining only the first would leave a statement on two lines that
        // the next run joins.
        {"two := wrapped in one statement", join(120), u"begin\n  x :=\n    a + y :=\n    b;\nend",
         u"begin\n  x :=\n    a + y :=\n    b;\nend"},
        // Measured on the line as this run writes it: a statement moved to
        // a line of its own is joined as the next run would join it.
        {"assignment on a line of its own after a split",
         [](TFormatterSettings& s) {
             // At margin 20 the assignment is measured on the line the split after aaaaaaaaaa;
             // gives it, not on the original line that also holds aaaaaaaaaa;. So it is joined.
             s.JoinWrappedAssignment = true;
             s.RightMargin = 20;
             s.NewLineAfterSemicolon = lfYes;
         },
         u"begin\n  aaaaaaaaaa; x :=\n    b;\nend", u"begin\n  aaaaaaaaaa;\nx := b;\nend"},
        {"assignment whose further lines this run joins",
         [](TFormatterSettings& s) {
             // The same run joins F's wrapped arguments, so the whole assignment fits on one line
             // and its break after := is removed too.
             s.JoinWrappedAssignment = true;
             s.NewLineParamTypesInFunction = lfNo;
         },
         u"begin\n  x :=\n    F(a,\n      b);\nend", u"begin\n  x := F(a, b);\nend"},
        {"assignment whose further lines stay",
         [](TFormatterSettings& s) {
             // Here the run breaks after F's comma, so the assignment still spans two lines and
             // its break after := stays.
             s.JoinWrappedAssignment = true;
             s.NewLineParamTypesInFunction = lfYes;
         },
         u"begin\n  x :=\n    F(a, b);\nend", u"begin\n  x :=\n    F(a,\nb);\nend"},
        // "  T = class(TA, IB)" measures 21.
        {"ancestors that fit", inherit(21), u"type\n  T = class(TA,\n    IB) end;", u"type\n  T = class(TA, IB) end;"},
        {"ancestors too long", inherit(20), u"type\n  T = class(TA, IB) end;", u"type\n  T = class(TA,\nIB) end;"},
        {"a comment counts", inherit(21), u"type\n  T = class(TA, IB {c}) end;", u"type\n  T = class(TA,\nIB {c}) end;"},
        // "const A = (1, 2);" up to ")" measures 19.
        {"array that fits", array(19), u"const A = (1,\n  2);", u"const A = (1, 2);"},
        {"array too long", array(18), u"const A = (1,   2);", u"const A = (1,\n2);"},
        {"array never closed counts up to its bracket", array(11), u"const A = (1, 2, 3, 4, 5, 6,",
         u"const A = (1, 2, 3, 4, 5, 6,"},
        {"array never closed, line already too long", array(10), u"const A = (1, 2,",
         u"const A = (1,\n2,"},
    });
}

// Each branch of a conditional region starts from the state at its opening
// directive; after the region the first branch's state goes on.
TEST(LineBreaker, ConditionalRegions)
{
    // Each row sets a rule that would act inside or next to a conditional region. The expected
    // texts show the branches measured from the opening state, the first branch's state carried
    // on, and directive lines left alone.
    RunCases({
        {"branches do not add up", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"begin\n{$IFDEF A}\n  F(a,\n{$ELSE}\n  G(b,\n{$ENDIF}\n    c); d; e;\nend;",
         u"begin\n{$IFDEF A}\n  F(a,\n{$ELSE}\n  G(b,\n{$ENDIF}\n    c);\nd;\ne;\nend;"},
        {"the first branch decides", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"{$IFDEF A}\nprocedure P; begin\n{$ELSE}\nconst X = 1;\n{$ENDIF}\n  a; b;\nend;",
         u"{$IFDEF A}\nprocedure P; begin\n{$ELSE}\nconst X = 1;\n{$ENDIF}\n  a;\nb;\nend;"},
        // Whether a conditional directive stands alone decides how its
        // region is read, so no line break moves next to one: the next run
        // reads the regions as this one did.
        {"conditional directives keep their lines", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"begin a; {$IFDEF A} b; {$ENDIF} c; end",
         u"begin a; {$IFDEF A} b; {$ENDIF} c;\nend"},
        {"a region's end directive is not joined", [](auto& s) { s.NewLineAfterSemicolon = lfNo; },
         u"begin\n{$IFDEF A}\na;\n{$ELSE}\nb;\n{$ENDIF}\nc;\nend",
         u"begin\n{$IFDEF A}\na;\n{$ELSE}\nb;\n{$ENDIF}\nc; end"},
        {"a later branch on a shared line keeps its lines", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"begin\n{$IFDEF X} a := 1; {$ELSE} a := 2; b := 3; {$ENDIF}\nc; d;\nend",
         u"begin\n{$IFDEF X} a := 1; {$ELSE} a := 2; b := 3; {$ENDIF}\nc;\nd;\nend"},
        // With its directives beside code, too: the declarations after the
        // routine are no statements.
        {"alternatives on one line open one block", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"procedure P;\nbegin\n{$IFDEF X} if A then begin {$ELSE} if B then begin {$ENDIF}\nc;\nend;\nend;\n"
         u"const C = 1; D = 2;",
         u"procedure P;\nbegin\n{$IFDEF X} if A then begin {$ELSE} if B then begin {$ENDIF}\nc;\nend;\nend;\n"
         u"const C = 1; D = 2;"},
        {"stray directives", [](auto& s) { s.NewLineAfterSemicolon = lfYes; },
         u"begin\n{$ENDIF}\n{$ELSE}\na; b;\n{$IFDEF X}\nend", u"begin\n{$ENDIF}\n{$ELSE}\na;\nb;\n{$IFDEF X}\nend"},
    });
}

// Checks what Apply promises about its output array against a copy of the input kept before the
// call.
TEST(LineBreaker, ResultContract)
{
    TFormatterSettings s = Unlocked([](auto& s) {
        s.NewLineAfterSemicolon = lfYes;
        s.NewLineAfterBegin = lfNo;
    });
    // The CRLF breaks in the source make inserted breaks CRLF too, as the expected "b;\r\nb" lines
    // show.
    const std::u16string source = u"begin\r\n  a; b;\r\nend";
    std::vector<TToken> input = Lex(source);
    const std::vector<TToken> copy = input;
    // The input is passed as an lvalue, so Apply must leave it as it was; the loop below checks
    // that text by text.
    std::vector<TToken> out = TDelphiLineBreaker::Apply(input, s);
    EXPECT_EQ(ToUtf8(TokensToText(out)), "begin a;\r\nb;\r\nend");
    ASSERT_EQ(input.size(), copy.size());
    for (size_t i = 0; i < input.size(); ++i) EXPECT_EQ(input[i].Text, copy[i].Text) << "input changed at " << i;

    size_t j = 0;
    for (const TToken& t : out) {
        // Inserted tokens have Offset 0. They must be gaps, have zero Line and Col, and have Len
        // equal to their own text.
        if (t.Offset == 0) {
            EXPECT_TRUE(t.Kind == tkWhitespace || t.Kind == tkLineBreak);
            EXPECT_EQ(t.Line, 0);
            EXPECT_EQ(t.Col, 0);
            EXPECT_EQ(t.Len, int32_t(t.Text.size()));
            continue;
        }
        while (j < copy.size() && copy[j].Offset != t.Offset) ++j;
        ASSERT_LT(j, copy.size()) << "token from nowhere at output offset " << t.Offset;
        EXPECT_EQ(t.Kind, copy[j].Kind);
        EXPECT_EQ(t.Text, copy[j].Text);
        EXPECT_EQ(t.Line, copy[j].Line);
        EXPECT_EQ(t.Col, copy[j].Col);
        EXPECT_EQ(t.Len, copy[j].Len);
    }
    // The end marker from the lexer is still the last token.
    EXPECT_EQ(out.back().Kind, tkEof);
}

// Inserted breaks copy the source's existing break style: a lone CR gives CR, and a source with no
// break gets CRLF.
TEST(LineBreaker, InsertedLineBreakText)
{
    TFormatterSettings s = Unlocked([](auto& s) { s.NewLineAfterSemicolon = lfYes; });
    EXPECT_EQ(Break(u"begin a; b;\rend", s), "begin a;\rb;\rend");
    EXPECT_EQ(Break(u"begin a; b; end", s), "begin a;\r\nb;\r\nend");
}

TEST(LineBreaker, FragmentWithoutEndMarker)
{
    TFormatterSettings s = Unlocked([](auto& s) { s.NewLineAfterSemicolon = lfYes; });
    std::vector<TToken> tokens = Lex(u"begin a; b;  ");
    // Dropping the end marker makes the array a window of tokens, as a caller may pass for part of
    // a text.
    tokens.pop_back();
    ASSERT_NE(tokens.back().Kind, tkEof);
    // No end marker is added, the trailing blanks stay, and an empty array gives an empty result.
    EXPECT_EQ(ToUtf8(TokensToText(TDelphiLineBreaker::Apply(tokens, s))), "begin a;\r\nb;  ");
    EXPECT_TRUE(TDelphiLineBreaker::Apply({}, s).empty());
    // An else that ends the window's last line may end a then line before an
    // if outside: it stays, as the whole text keeps it when that if follows.
    TFormatterSettings off = TFormatterSettings::Default();
    off.KeepUserLinebreaks = false;
    tokens = Lex(u"begin\nif a then x else\n");
    tokens.pop_back();
    // With the window ending at the else's line break, the else stays at the end of its line.
    EXPECT_EQ(ToUtf8(TokensToText(TDelphiLineBreaker::Apply(tokens, off))), "begin\nif a then x else\n");
}

TEST(LineBreaker, UnbalancedTextIsTolerated)
{
    TFormatterSettings s = Unlocked([](auto& s) {
        s.NewLineAfterSemicolon = lfYes;
        s.FormatArrayInitialization = lxIfLong;
        s.NewLineFunctionType = lfYes;
    });
    // Stray closers, unmatched openers and an unclosed list must not break the pass. With no
    // statement block open, the semicolons here get no break.
    EXPECT_EQ(Break(u"end; end) ]; .) until a; x; begin ( [ (. = (a, b", s),
              "end; end) ]; .) until a; x; begin ( [ (. = (a, b");
    // The result type rule still breaks after the colon before asm, while the semicolons that
    // follow are outside any statement block and keep their place.
    EXPECT_EQ(Break(u"function F: asm end end; a; b;\n", s), "function F:\nasm end end; a; b;\n");
}
