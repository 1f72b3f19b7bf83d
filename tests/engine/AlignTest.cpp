#include "engine/Align.h"

#include "CaseRunner.h"
#include "engine/Lexer.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace kavo::formatter;
using kavo::platform::ToUtf8;
using kavo::formatter::testing::SettingsFor;
using kavo::formatter::testing::TTextCase;
using kavo::formatter::testing::ExpectFixedPoint;

namespace {

// Rebuilds the output from the input and the edits alone: every edit must
// name a whitespace token of the input, which becomes a run of blanks.
std::u16string ApplyEditsToInput(std::u16string_view in, const std::vector<TLengthEdit>& edits)
{
    TLexResult lex = TDelphiLexer::Tokenize(in);
    std::u16string r;
    size_t pos = 0; // 0-based
    int32_t lastOffset = 0;
    for (const TLengthEdit& e : edits) {
        EXPECT_GT(e.Offset, lastOffset) << "edits in ascending order";
        lastOffset = e.Offset;
        bool found = false;
        for (const TToken& t : lex.Tokens)
            if (t.Offset == e.Offset) {
                EXPECT_EQ(t.Kind, tkWhitespace);
                EXPECT_EQ(t.Len, e.OldLen);
                found = true;
            }
        EXPECT_TRUE(found) << "edit at " << e.Offset;
        EXPECT_GE(e.NewLen, 1);
        r.append(in.substr(pos, size_t(e.Offset - 1) - pos));
        r.append(size_t(e.NewLen), u' ');
        pos = size_t(e.Offset - 1 + e.OldLen);
    }
    r.append(in.substr(pos));
    return r;
}

std::string TabsAsBlanks(std::u16string s)
{
    for (char16_t& c : s)
        if (c == u'\t') c = u' ';
    return ToUtf8(s);
}

void RunCases(const std::vector<TTextCase>& cases)
{
    for (size_t i = 0; i < cases.size(); ++i) {
        const TTextCase& c = cases[i];
        const TFormatterSettings s = SettingsFor(c.Setup);
        std::vector<TLengthEdit> edits{{1, 2, 3}};
        std::u16string out = TDelphiAligner::Apply(c.In, s, edits);
        EXPECT_EQ(ToUtf8(out), ToUtf8(c.Out)) << "case " << i << ":\n" << ToUtf8(c.In);
        // Only whitespace changes, and the edits say exactly how.
        // A tab that became one blank keeps its length and needs no edit.
        if (out != c.In) EXPECT_EQ(TabsAsBlanks(ApplyEditsToInput(c.In, edits)), TabsAsBlanks(out)) << "case " << i;
        else EXPECT_TRUE(edits.empty()) << "case " << i;
        EXPECT_EQ(TDelphiAligner::Apply(c.In, s), out);
        if (!c.NotAFixedPoint) ExpectFixedPoint("case " + std::to_string(i), c.Out, TDelphiAligner::Apply(c.Out, s));
    }
}

void TypeNames(TFormatterSettings& s) { s.AlignTypeNames = true; }
void Assignments(TFormatterSettings& s) { s.AlignAssignments = true; }
void Comments(TFormatterSettings& s) { s.AlignEndOfLineComments = true; }

// One letter per line: N none, C const, T type, V var, R record field,
// P parameter, Y property.
std::string Sections(std::u16string_view text)
{
    TLexResult lex = TDelphiLexer::Tokenize(text);
    TAlignerImpl impl(lex.Tokens, TFormatterSettings::Default());
    std::string r;
    for (const TLineInfo& l : impl.Lines()) r += "NCTVRPY"[l.Section];
    return r;
}

} // namespace

TEST(Align, NothingWithoutASwitchOrOnLexicalErrors)
{
    const std::u16string src = u"var\n  a: Integer;\n  LongName: string;\n";
    std::vector<TLengthEdit> edits{{1, 1, 2}};
    EXPECT_EQ(TDelphiAligner::Apply(src, TFormatterSettings::Default(), edits), src);
    EXPECT_TRUE(edits.empty());

    TFormatterSettings s = TFormatterSettings::Default();
    s.AlignTypeNames = true;
    const std::u16string broken = src + u"{ unterminated";
    edits = {{1, 1, 2}};
    EXPECT_EQ(TDelphiAligner::Apply(broken, s, edits), broken);
    EXPECT_TRUE(edits.empty());
}

TEST(Align, DeclarationSections)
{
    auto constEq = [](TFormatterSettings& s) { s.AlignConst = true; };
    auto typeEq = [](TFormatterSettings& s) { s.AlignTypeDefs = true; };
    auto init = [](TFormatterSettings& s) { s.AlignInitializations = true; };
    auto params = [](TFormatterSettings& s) { s.AlignParameterTypes = true; };
    auto props = [](TFormatterSettings& s) { s.AlignProperties = true; };
    auto colon = [](TFormatterSettings& s) { s.AlignTypeColon = true; };
    RunCases({
        {TypeNames, u"var\n  a: Integer;\n  LongName: string;\n  b: Byte;\n",
         u"var\n  a:        Integer;\n  LongName: string;\n  b:        Byte;\n"},
        // Colons stay attached to their names; the widest keeps one blank.
        {TypeNames, u"var\n  a, b:   Integer;\n  cc: string;\n", u"var\n  a, b: Integer;\n  cc:   string;\n"},
        {TypeNames, u"const\n  A: Integer = 1;\n  BBB: Byte = 2;\n",
         u"const\n  A:   Integer = 1;\n  BBB: Byte = 2;\n"},
        {constEq, u"const\n  A = 1;\n  BBB = 2;\n  CC = 3;\n", u"const\n  A   = 1;\n  BBB = 2;\n  CC  = 3;\n"},
        // Equals signs of a const section are not type definitions.
        {typeEq, u"const\n  A = 1;\n  BBB = 2;\n", u"const\n  A = 1;\n  BBB = 2;\n"},
        {typeEq, u"type\n  TA = Integer;\n  TLonger = string;\n", u"type\n  TA      = Integer;\n  TLonger = string;\n"},
        {init, u"var\n  a: Integer = 1;\n  bbb: Byte = 2;\n", u"var\n  a: Integer = 1;\n  bbb: Byte  = 2;\n"},
        {TypeNames, u"type\n  TR = record\n    A: Integer;\n    Longer: Byte;\n  end;\n",
         u"type\n  TR = record\n    A:      Integer;\n    Longer: Byte;\n  end;\n"},
        {TypeNames, u"type\n  TC = class\n  private\n    FA: Integer;\n    FLonger: Byte;\n  end;\n",
         u"type\n  TC = class\n  private\n    FA:      Integer;\n    FLonger: Byte;\n  end;\n"},
        // Only parameter lists that span lines; their first line has the
        // colon inside the bracket.
        {params, u"procedure Foo(a: Integer;\n  bb: string;\n  c: Byte);\n",
         u"procedure Foo(a: Integer;\n  bb: string;\n  c:  Byte);\n"},
        {TypeNames, u"procedure Foo(a: Integer;\n  bb: string;\n  c: Byte);\n",
         u"procedure Foo(a: Integer;\n  bb: string;\n  c: Byte);\n"},
        {props, u"  property A: Integer read FA;\n  property Bbb: string read FB;\n",
         u"  property A:   Integer read FA;\n  property Bbb: string read FB;\n"},
        {TypeNames, u"  property A: Integer read FA;\n  property Bbb: string read FB;\n",
         u"  property A: Integer read FA;\n  property Bbb: string read FB;\n"},
        // The colon switch acts as type names, parameter types and initialisations.
        {colon, u"var\n  a: Integer = 1;\n  bbb: Byte = 2;\n", u"var\n  a:   Integer = 1;\n  bbb: Byte    = 2;\n"},
        {colon, u"procedure Foo(a: Integer;\n  bb: string;\n  c: Byte);\n",
         u"procedure Foo(a: Integer;\n  bb: string;\n  c:  Byte);\n"},
        // A colon inside brackets is not a declaration colon.
        {props, u"  property Items[I: Integer]: string read F;\n  property Count: Integer read G;\n",
         u"  property Items[I: Integer]: string read F;\n  property Count:             Integer read G;\n"},
        // An "=" left of a colon already lined up is left alone: padding it
        // would move the colon out of line, and aligning the output again
        // would change it (the case checks that it does not). Crossed on
        // two lines, "=" and ":" would push each other on without end.
        {colon, u"var\n  A = X: D;\n  BB = Y: L;\n", u"var\n  A = X:  D;\n  BB = Y: L;\n"},
        {colon, u"var\n  Cur : longint = 503;\n  Max = 25T : TT;\n",
         u"var\n  Cur :       longint = 503;\n  Max = 25T : TT;\n"},
        // A var parameter on a wrapped line of a procedural type opens no
        // var section: the type definitions after it are not aligned as
        // initialised variables.
        {colon, u"type\n  A = function(a: W;\n    var x: T): B;\n  AA = function: D;\n  B = function: L;\n",
         u"type\n  A = function(a: W;\n    var x: T): B;\n  AA = function: D;\n  B = function: L;\n"},
    });
}

// With AlignAtOpenBracket the lines after a bracket left open hang on its
// column, which the re-indenter set: nothing in front of that bracket is
// padded, or the next run would indent those lines anew.
TEST(Align, BracketsThatLinesHangOnStay)
{
    auto hang = [](TFormatterSettings& s) {
        s.AlignTypeNames = true;
        s.AlignAtOpenBracket = true;
    };
    RunCases({
        {hang, u"type\n  R = record\n    case Integer of\n      0: (a,\n          b: Byte);\n      10: (c: Word);\n  end;\n",
         u"type\n  R = record\n    case Integer of\n      0: (a,\n          b: Byte);\n      10:    (c: Word);\n  end;\n"},
        {TypeNames, u"type\n  R = record\n    case Integer of\n      0: (a,\n          b: Byte);\n      10: (c: Word);\n  end;\n",
         u"type\n  R = record\n    case Integer of\n      0:     (a,\n          b: Byte);\n      10:    (c: Word);\n  end;\n"},
    });
}

// Hand-set runs before a comment, "=" or ":" that the spacer keeps: the
// widest member keeps two blanks, not one, or the next run's spacer would
// take the single blank for its own and might remove it.
TEST(Align, HandSetRunsStayRuns)
{
    auto keep = [](TFormatterSettings& s) {
        s.PreserveManualColumns = true;
        s.AlignEndOfLineComments = true;
    };
    RunCases({
        {keep, u"a := 1;    { one }\nbbb := 2;   { two }\n", u"a := 1;    { one }\nbbb := 2;  { two }\n"},
        {Comments, u"a := 1;    { one }\nbbb := 2;   { two }\n", u"a := 1;   { one }\nbbb := 2; { two }\n"},
        {keep, u"a := 1; { one }\nbbb := 2; { two }\n", u"a := 1;   { one }\nbbb := 2; { two }\n"},
    });
}

TEST(Align, AssignmentsAndComments)
{
    auto both = [](TFormatterSettings& s) {
        s.AlignAssignments = true;
        s.AlignEndOfLineComments = true;
    };
    RunCases({
        {Assignments, u"begin\n  a := 1;\n  bbb := 2;\nend;\n", u"begin\n  a   := 1;\n  bbb := 2;\nend;\n"},
        // A ":=" inside brackets or without a blank before it is no point.
        {Assignments, u"  a := 1;\n  f(x:=2);\n", u"  a := 1;\n  f(x:=2);\n"},
        {Assignments, u"  a:= 1;\n  bbb := 2;\n", u"  a:= 1;\n  bbb := 2;\n"},
        {Comments, u"  a := 1; // one\n  bbb := 2; { two }\n", u"  a := 1;   // one\n  bbb := 2; { two }\n"},
        // A line that is only a comment offers no point.
        {Comments, u"  // a\n  // b\n", u"  // a\n  // b\n"},
        // Later passes measure the text already padded by earlier ones.
        {both, u"  a := 1; // one\n  bbb := 22; // two\n", u"  a   := 1;  // one\n  bbb := 22; // two\n"},
    });
}

TEST(Align, GroupBoundaries)
{
    auto bridge1 = [](TFormatterSettings& s) {
        s.AlignAssignments = true;
        s.AlignTypeNames = true;
        s.AlignMaxUnalignedLines = 1;
    };
    auto both = [](TFormatterSettings& s) {
        s.AlignAssignments = true;
        s.AlignTypeNames = true;
    };
    RunCases({
        {both, u"var\n  a: Integer;\n\n  bbb: Byte;\n", u"var\n  a: Integer;\n\n  bbb: Byte;\n"},
        {both, u"var\n  a: Integer; {x\ny}\n  bbb: Byte;\n", u"var\n  a: Integer; {x\ny}\n  bbb: Byte;\n"},
        {both, u"var\n  a: Integer;\n  {x\ny} bbb: Byte;\n", u"var\n  a: Integer;\n  {x\ny} bbb: Byte;\n"},
        {both, u"  a := 1;\nbegin\n  bbb := 2;\n", u"  a := 1;\nbegin\n  bbb := 2;\n"},
        {both, u"  a := 1;\n  end;\n  bbb := 2;\n", u"  a := 1;\n  end;\n  bbb := 2;\n"},
        {both, u"var\n  a: Integer;\n{$IFDEF X}\n  bbb: Byte;\n", u"var\n  a: Integer;\n{$IFDEF X}\n  bbb: Byte;\n"},
        // Other directives do not break a group.
        {both, u"var\n  a: Integer;\n{$R+}\n  bbb: Byte;\n", u"var\n  a: Integer;\n{$R+}\n  bbb: Byte;\n"},
        {bridge1, u"var\n  a: Integer;\n{$R+}\n  bbb: Byte;\n", u"var\n  a:   Integer;\n{$R+}\n  bbb: Byte;\n"},
        {both, u"var\n  a: Integer;\n  // note\n  bbb: Byte;\n", u"var\n  a: Integer;\n  // note\n  bbb: Byte;\n"},
        {bridge1, u"var\n  a: Integer;\n  // note\n  bbb: Byte;\n", u"var\n  a:   Integer;\n  // note\n  bbb: Byte;\n"},
        {bridge1, u"var\n  a: Integer;\n  // n\n  // m\n  bbb: Byte;\n", u"var\n  a: Integer;\n  // n\n  // m\n  bbb: Byte;\n"},
        // A "for" line never offers its ":=".
        {both, u"  a := 1;\n  for i := 0 to 1 do\n  bbb := 2;\n", u"  a := 1;\n  for i := 0 to 1 do\n  bbb := 2;\n"},
        {bridge1, u"  a := 1;\n  for i := 0 to 1 do\n  bbb := 2;\n", u"  a   := 1;\n  for i := 0 to 1 do\n  bbb := 2;\n"},
        // Only consecutive unaligned lines count towards the bridge: each
        // member starts the count again.
        {bridge1, u"  a := 1;\n  x;\n  bb := 2;\n  y;\n  ccc := 3;\n",
         u"  a   := 1;\n  x;\n  bb  := 2;\n  y;\n  ccc := 3;\n"},
        // A line that ends a group can start the next one.
        {bridge1, u"  a := 1;\n  x;\n  y;\n  bb := 2;\n  ccc := 3;\n",
         u"  a := 1;\n  x;\n  y;\n  bb  := 2;\n  ccc := 3;\n"},
    });
}

TEST(Align, MaxColumnAndTabs)
{
    auto cap20 = [](TFormatterSettings& s) {
        s.AlignTypeNames = true;
        s.AlignMaxColumn = 20;
    };
    auto tabs4 = [](TFormatterSettings& s) {
        s.AlignTypeNames = true;
        s.TabWidth = 4;
    };
    auto silly = [](TFormatterSettings& s) {
        s.AlignTypeNames = true;
        s.AlignMaxColumn = -5;
        s.TabWidth = 0;
        s.AlignMaxUnalignedLines = -3;
    };
    RunCases({
        {cap20, u"var\n  a: Integer;\n  NameReachingColumnThirty__: Byte;\n",
         u"var\n  a:                Integer;\n  NameReachingColumnThirty__: Byte;\n"},
        // Tabs before the point count to the next multiple of the tab width.
        {tabs4, u"var\n\ta: Integer;\n  bbbbbb: Byte;\n", u"var\n\ta:    Integer;\n  bbbbbb: Byte;\n"},
        {tabs4, u"var\n\t\ta:\tInteger;\n  b: Byte;\n", u"var\n\t\ta: Integer;\n  b:       Byte;\n"},
        // Out-of-range numbers are clamped: a cap of 1 leaves one blank each.
        {silly, u"var\n  a:   Integer;\n  bbb:  Byte;\n", u"var\n  a: Integer;\n  bbb: Byte;\n"},
    });
}

TEST(Align, TypeBodiesAreRecognisedLikeEverywhereElse)
{
    auto constAndTypes = [](TFormatterSettings& s) {
        s.AlignConst = true;
        s.AlignTypeDefs = true;
    };
    RunCases({
        // A class declared with only its heritage opens no body ...
        {constAndTypes,
         u"type\n  EFoo = class(Exception);\n  TA = Integer;\n  TLonger = string;\nconst\n  A = 1;\n  BBB = 2;\n",
         u"type\n  EFoo    = class(Exception);\n  TA      = Integer;\n  TLonger = string;\nconst\n  A   = 1;\n  BBB = 2;\n"},
        // ... nor do forward declarations, class references and method pointers.
        {constAndTypes, u"type\n  TF = class;\n  TR = class of TF;\n  TP = procedure of object;\n  TLonger = Byte;\n",
         u"type\n  TF      = class;\n  TR      = class of TF;\n  TP      = procedure of object;\n  TLonger = Byte;\n"},
        // Declarations after a class with methods still align.
        {constAndTypes, u"type\n  TC = class\n    procedure P;\n  end;\n  TA = Integer;\n  TLonger = string;\n",
         u"type\n  TC = class\n    procedure P;\n  end;\n  TA      = Integer;\n  TLonger = string;\n"},
    });
}

TEST(Align, OnlyWhitespaceChangesAndABlankStays)
{
    auto all = [](TFormatterSettings& s) {
        s.AlignAssignments = s.AlignEndOfLineComments = s.AlignConst = s.AlignInitializations = true;
        s.AlignTypeDefs = s.AlignTypeNames = s.AlignParameterTypes = s.AlignProperties = s.AlignTypeColon = true;
        s.AlignMaxColumn = 1;
    };
    RunCases({
        {all, u"const\n  A\t=\t1;\n  BBB    =    2; //x\n  C = 3;    {y}\n",
         u"const\n  A =\t1;\n  BBB =    2; //x\n  C = 3; {y}\n"},
    });
}

TEST(Align, Sections)
{
    const char16_t* text = u"unit U;\n"                       // N
                           u"interface\n"                     // N
                           u"type\n"                          // T
                           u"  TRec = record\n"               // T
                           u"    A: Integer;\n"               // R
                           u"    case Integer of\n"           // R
                           u"      0: (X: Byte);\n"           // R
                           u"  end;\n"                        // R
                           u"  TProc = procedure of object;\n" // T
                           u"  EFoo = class(Exception);\n"    // T
                           u"  TFoo = class\n"                // T
                           u"  private\n"                     // R
                           u"    FA: Integer;\n"              // R
                           u"    procedure Bar(a: Integer;\n" // P
                           u"      b: string);\n"             // P
                           u"    procedure Baz;\n"            // N
                           u"    property P: Integer read FA;\n" // Y
                           u"  end;\n"                        // R
                           u"  TNext = Integer;\n"            // T
                           u"  TFn = function(a: W;\n"        // T
                           u"    var x: T): B;\n"             // T: a parameter, no var section
                           u"  TLast = Byte;\n"               // T
                           u"const\n"                         // C
                           u"  K = 1;\n"                      // C
                           u"var\n"                           // V
                           u"{$IFDEF X}\n"                    // V
                           u"  w: Integer;\n"                 // V
                           u"{$ELSE}\n"                       // V
                           u"const\n"                         // V: an else branch changes nothing
                           u"  c = 1;\n"                      // V
                           u"{$ENDIF}\n"                      // V
                           u"  z: Integer;\n"                 // V
                           u"implementation\n"                // N
                           u"procedure Foo(a,\n"              // P
                           u"  b: Integer);\n"                // P
                           u"var\n"                           // V
                           u"  x: Integer;\n"                 // V
                           u"begin\n"                         // V
                           u"  x := 1;\n"                     // N
                           u"  try\n"                         // N
                           u"  finally\n"                     // N
                           u"  end;\n"                        // N
                           u"end;\n"                          // N
                           u"end.";                           // N
    EXPECT_EQ(Sections(text), "NNTTRRRRTTTRRPPNYRTTTTCCVVVVVVVVNPPVVVNNNNNV");
}

TEST(Align, EditsDescribeTheInputText)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.AlignTypeNames = true;
    std::vector<TLengthEdit> edits;
    std::u16string out = TDelphiAligner::Apply(u"var\n  a:\tInteger;\n  bb:   Byte;\n  ccc: Word;\n", s, edits);
    EXPECT_EQ(out, u"var\n  a:   Integer;\n  bb:  Byte;\n  ccc: Word;\n");
    // The tab becomes three blanks, the three blanks two; "ccc" keeps its one.
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].Offset, 9);
    EXPECT_EQ(edits[0].OldLen, 1);
    EXPECT_EQ(edits[0].NewLen, 3);
    EXPECT_EQ(edits[1].Offset, 24);
    EXPECT_EQ(edits[1].OldLen, 3);
    EXPECT_EQ(edits[1].NewLen, 2);
}

// A comment line that goes on with the end-of-line comment above it moves
// with that comment, whichever pass moved it, and keeps the indentation
// style of the text.
TEST(Align, CommentsThatGoOnMoveWithTheirComment)
{
    auto comments = [](TFormatterSettings& s) {
        s.AlignEndOfLineComments = true;
        s.AlignMaxUnalignedLines = 1;
    };
    auto names = [](TFormatterSettings& s) {
        s.AlignTypeNames = true;
        s.AlignMaxUnalignedLines = 2;
    };
    auto tabs = [](TFormatterSettings& s) {
        s.AlignEndOfLineComments = true;
        s.AlignMaxUnalignedLines = 1;
        s.IndentStyle = idtTab;
        s.TabWidth = 4;
    };
    RunCases({
        {comments, u"  a := 1; // one\n          // two\n  bbb := 22; // three\n",
         u"  a := 1;    // one\n             // two\n  bbb := 22; // three\n"},
        {names, u"var\n  a: Integer; // one\n              // two\n              // three\n  bbb: Byte;\n",
         u"var\n  a:   Integer; // one\n                // two\n                // three\n  bbb: Byte;\n"},
        {tabs, u"\ta := 1; // one\n\t\t\t// two\n\tbbb := 22; // three\n",
         u"\ta := 1;    // one\n\t\t\t   // two\n\tbbb := 22; // three\n"},
        // A comment line in another column, or after a blank line, stays.
        {comments, u"  a := 1; // one\n  // two\n  bbb := 22; // three\n",
         u"  a := 1;    // one\n  // two\n  bbb := 22; // three\n"},
        {comments, u"  a := 1; // one\n\n          // two\n  bbb := 22; // three\n",
         u"  a := 1; // one\n\n          // two\n  bbb := 22; // three\n"},
    });
}
