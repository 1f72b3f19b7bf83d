#include "engine/Spacer.h"

#include "CaseRunner.h"
#include "engine/Lexer.h"
#include "platform/Text.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace kavo::formatter;
using kavo::platform::ToUtf8;
using kavo::formatter::testing::TTextCase;
using kavo::formatter::testing::RunTextCases;
using kavo::formatter::testing::ThroughPass;

namespace {

constexpr auto Space = &ThroughPass<TDelphiSpacer>;

void RunCases(const std::vector<TTextCase>& cases) { RunTextCases(cases, Space); }

} // namespace

TEST(Spacer, DefaultsSpaceOperatorsAndPunctuation)
{
    RunCases({
        {nullptr, u"a:=b+c;x:=-1", u"a := b + c; x := -1"},
        {nullptr, u"f(a,b , c)", u"f(a, b, c)"},
        {nullptr, u"x:=a*b/c", u"x := a * b / c"},
        {nullptr, u"if a=b then", u"if a = b then"},
        {nullptr, u"if (a<>b)and(c<=d)or(e>=f) then", u"if (a <> b) and (c <= d) or (e >= f) then"},
        {nullptr, u"x:=a div b mod c", u"x := a div b mod c"},
        {nullptr, u"a [ i ] := p ^ . x", u"a [i] := p ^ . x"},
        {nullptr, u"Foo ( a )", u"Foo(a)"},
        {nullptr, u"v:Integer", u"v: Integer"},
        {nullptr, u"a..b", u"a..b"},
        // Two tokens that both leave the gap as written keep it.
        {nullptr, u"var   x", u"var   x"},
    });
}

TEST(Spacer, UseSpaceOptionsByValue)
{
    RunCases({
        {[](TFormatterSettings& s) { s.CommaSpaces = spNone; }, u"f(a , b)", u"f(a,b)"},
        {[](TFormatterSettings& s) { s.CommaSpaces = spBeforeOnly; }, u"f(a, b)", u"f(a ,b)"},
        {[](TFormatterSettings& s) { s.CommaSpaces = spAfterOnly; }, u"f(a ,b)", u"f(a, b)"},
        {[](TFormatterSettings& s) { s.CommaSpaces = spBeforeAndAfter; }, u"f(a,b)", u"f(a , b)"},
        {[](TFormatterSettings& s) { s.CommaSpaces = spAsIs; }, u"f(a ,  b)", u"f(a ,  b)"},

        {[](TFormatterSettings& s) { s.SemicolonSpaces = spNone; }, u"a ; b", u"a;b"},
        {[](TFormatterSettings& s) { s.SemicolonSpaces = spBeforeOnly; }, u"a;b", u"a ;b"},
        {[](TFormatterSettings& s) { s.SemicolonSpaces = spBeforeAndAfter; }, u"a;b", u"a ; b"},
        {[](TFormatterSettings& s) { s.SemicolonSpaces = spAsIs; }, u"a  ;b", u"a  ;b"},

        {[](TFormatterSettings& s) { s.AssignSpaces = spNone; }, u"x := 1", u"x:=1"},
        {[](TFormatterSettings& s) { s.AssignSpaces = spBeforeOnly; }, u"x:=1", u"x :=1"},
        {[](TFormatterSettings& s) { s.AssignSpaces = spAfterOnly; }, u"x := 1", u"x:= 1"},
        {[](TFormatterSettings& s) { s.AssignSpaces = spAsIs; }, u"x  :=1", u"x  :=1"},

        {[](TFormatterSettings& s) { s.MathOperatorSpaces = spNone; }, u"x := a + b * c", u"x := a+b*c"},
        {[](TFormatterSettings& s) { s.MathOperatorSpaces = spBeforeOnly; }, u"a+b", u"a +b"},
        {[](TFormatterSettings& s) { s.MathOperatorSpaces = spAfterOnly; }, u"a+b", u"a+ b"},
        {[](TFormatterSettings& s) { s.MathOperatorSpaces = spAsIs; }, u"a+  b", u"a+  b"},
        // Operator words never touch a word, but do touch a bracket.
        {[](TFormatterSettings& s) { s.MathOperatorSpaces = spNone; }, u"(a) and (b) or c", u"(a)and(b)or c"},

        {[](TFormatterSettings& s) { s.ColonSpaces = spNone; }, u"a : Integer", u"a:Integer"},
        {[](TFormatterSettings& s) { s.ColonSpaces = spBeforeOnly; }, u"a: Integer", u"a :Integer"},
        {[](TFormatterSettings& s) { s.ColonSpaces = spBeforeAndAfter; }, u"a:Integer", u"a : Integer"},
        {[](TFormatterSettings& s) { s.ColonSpaces = spAsIs; }, u"a  :Integer", u"a  :Integer"},
    });
}

TEST(Spacer, ConflictResolution)
{
    auto noSpace = [](TFormatterSettings& s) {
        s.AssignSpaces = spNone;
        s.ResolveSpaceConflictAs = scNoSpace;
    };
    RunCases({
        // The semicolon wants a blank after it, the := none before it.
        {[](TFormatterSettings& s) { s.AssignSpaces = spNone; }, u"a; := b", u"a; :=b"},
        {noSpace, u"a; := b", u"a;:=b"},
        // A wish against "as written" always wins.
        {[](TFormatterSettings& s) { s.ResolveSpaceConflictAs = scNoSpace; }, u"x  :=y", u"x := y"},
    });
}

TEST(Spacer, UnaryOperators)
{
    auto unarySpaced = [](TFormatterSettings& s) { s.UnaryPreOperatorSpaces = spBeforeAndAfter; };
    RunCases({
        {nullptr, u"x := - 1", u"x := -1"},
        {nullptr, u"f(- a, + b)", u"f(-a, +b)"},
        {nullptr, u"x := a- -b", u"x := a - -b"},
        {nullptr, u"x := (a)-1", u"x := (a) - 1"},
        {nullptr, u"x := a[1]-1", u"x := a[1] - 1"},
        {nullptr, u"x := p^-1", u"x := p^ - 1"},
        {nullptr, u"x := nil-1", u"x := nil - 1"},
        {nullptr, u"x := 'a'+'b'", u"x := 'a' + 'b'"},
        // After a keyword a sign always has a blank before it.
        {nullptr, u"if a then-1 else-x", u"if a then -1 else -x"},
        {nullptr, u"p := @ x", u"p := @x"},
        {nullptr, u"f(@ x)", u"f(@x)"},
        {nullptr, u"case x of-1:", u"case x of -1:"},
        // "not" keeps a blank before a word, loses it before a bracket.
        {nullptr, u"if not  b then", u"if not b then"},
        {nullptr, u"if not (b) then", u"if not(b) then"},
        {nullptr, u"x := not b", u"x := not b"},
        {unarySpaced, u"x:=-1", u"x := - 1"},
        {unarySpaced, u"x:=not(b)", u"x := not (b)"},
        {[](TFormatterSettings& s) { s.UnaryPreOperatorSpaces = spAsIs; }, u"x := -  1", u"x := -  1"},
    });
}

TEST(Spacer, BracketsAndRoutineNames)
{
    auto round = [](TFormatterSettings& s) { s.BracketSpaces = true; };
    auto square = [](TFormatterSettings& s) { s.SquareBracketSpaces = true; };
    auto fn = [](TFormatterSettings& s) { s.SpaceAfterFunction = true; };
    RunCases({
        {round, u"f(a)", u"f( a )"},
        {round, u"f()", u"f( )"},
        {nullptr, u"f( a )", u"f(a)"},
        {square, u"a[i,j]", u"a[ i, j ]"},
        {nullptr, u"a[ i ]", u"a[i]"},
        {fn, u"Foo(a)", u"Foo (a)"},
        {nullptr, u"Foo  (a)", u"Foo(a)"},
        // Only after an identifier: keywords and operators decide otherwise.
        {fn, u"if(a)", u"if(a)"},
        {nullptr, u"if  (a) then", u"if  (a) then"},
        {nullptr, u"x:=(a)", u"x := (a)"},
    });
}

TEST(Spacer, FormatColonsInWriteAndStr)
{
    auto tightFormat = [](TFormatterSettings& s) { s.ColonInFormatSpaces = spNone; };
    auto distinct = [](TFormatterSettings& s) {
        s.ColonSpaces = spNone;
        s.ColonInFormatSpaces = spBeforeAndAfter;
    };
    RunCases({
        {nullptr, u"Write(X:8:2)", u"Write(X: 8: 2)"},
        {tightFormat, u"Write(X:8:2)", u"Write(X:8:2)"},
        {tightFormat, u"writeln(X : 8)", u"writeln(X:8)"},
        {distinct, u"Str(X:3, S)", u"Str(X : 3, S)"},
        // The innermost parenthesis decides.
        {distinct, u"Write(F(a: 1), b:2)", u"Write(F(a:1), b : 2)"},
        {distinct, u"Write((a): 1)", u"Write((a) : 1)"},
        {distinct, u"case x of 1 : y", u"case x of 1:y"},
        {distinct, u"Write(a[1]: 2)", u"Write(a[1] : 2)"},
        // A ")" without an open "(" changes nothing.
        {distinct, u") Write(a:1)", u") Write(a : 1)"},
    });
}

TEST(Spacer, LineCommentStart)
{
    auto after = [](TFormatterSettings& s) { s.CommentStartInlineSpaces = spAfterOnly; };
    auto both = [](TFormatterSettings& s) { s.CommentStartInlineSpaces = spBeforeAndAfter; };
    auto none = [](TFormatterSettings& s) { s.CommentStartInlineSpaces = spNone; };
    auto before = [](TFormatterSettings& s) { s.CommentStartInlineSpaces = spBeforeOnly; };
    RunCases({
        {nullptr, u"x;  //c", u"x; //c"},
        {after, u"x;//note", u"x; // note"},
        // The semicolon's after-wish wins the conflict under scSpace ...
        {after, u"x;   //c", u"x; // c"},
        // ... while after a parenthesis the blank goes.
        {after, u"f(x)  //c", u"f(x)// c"},
        {both, u"f(x)//c", u"f(x) // c"},
        {both, u"f(x)//\t\tc", u"f(x) // c"},
        {none, u"f(x)  //   c", u"f(x)//c"},
        {before, u"f(x)//  c", u"f(x) //c"},
        // A comment that begins its line keeps its text and indentation.
        {after, u"  //c", u"  //c"},
        {after, u"x;\n  //c", u"x;\n  //c"},
        // Nothing after the slashes: unchanged.
        {after, u"x; //   ", u"x; //   "},
        // Documentation comments keep their "///".
        {after, u"x; ///doc", u"x; ///doc"},
        {after, u"x; //////", u"x; //////"},
        // A trailing comment never fuses with a slash before it.
        {[](TFormatterSettings& s) {
             s.MathOperatorSpaces = spNone;
             s.CommentStartInlineSpaces = spNone;
         },
         u"a / //c", u"a/ //c"},
        // A plain comment whose text starts with "/" never becomes a
        // documentation comment, and a documentation comment stays one.
        {none, u"x; // /x", u"x; // /x"},
        {none, u"x; //   /x", u"x; //   /x"},
        {none, u"f(x) // /x", u"f(x)// /x"},
        {before, u"x; // /x", u"x; // /x"},
        {after, u"x; //   /x", u"x; // /x"},
        {both, u"x; //\t/x", u"x; // /x"},
        {none, u"x; ///x", u"x; ///x"},
        {both, u"x; ///x", u"x; ///x"},
    });
}

TEST(Spacer, BraceCommentPadding)
{
    auto none = [](TFormatterSettings& s) { s.CommentBracesSpaces = ioNone; };
    auto inner = [](TFormatterSettings& s) { s.CommentBracesSpaces = ioInner; };
    auto outer = [](TFormatterSettings& s) { s.CommentBracesSpaces = ioOuter; };
    RunCases({
        {nullptr, u"{text}", u"{ text }"},
        {nullptr, u"(*text*)", u"(* text *)"},
        {nullptr, u"a{text}b", u"a { text } b"},
        {none, u"a { text } b", u"a{text}b"},
        {inner, u"a {text} b", u"a{ text }b"},
        {outer, u"a{ text }b", u"a {text} b"},
        {none, u"(* text *)", u"(*text*)"},
        // Left alone: rulers, empty bodies, hand-made layouts, multi-line.
        {nullptr, u"{-----}", u"{-----}"},
        {nullptr, u"{*=*}", u"{*=*}"},
        {nullptr, u"{}", u"{}"},
        {nullptr, u"{ }", u"{ }"},
        {nullptr, u"(**)", u"(**)"},
        {nullptr, u"{  text}", u"{  text}"},
        {nullptr, u"{text  }", u"{text  }"},
        {nullptr, u"{\ttext}", u"{\ttext}"},
        {nullptr, u"{text\n}", u"{text\n}"},
        {nullptr, u"{\ntext\n}", u"{\ntext\n}"},
        // Any non-ASCII character counts as text.
        {nullptr, u"{\u00e9}", u"{ \u00e9 }"},
        // Removing the padding must never make a comment a directive, nor
        // a marker that tools read.
        {none, u"{ $DEFINE X}", u"{ $DEFINE X}"},
        {none, u"{ $DEFINE X }", u"{ $DEFINE X }"},
        {none, u"(* $R+ *)", u"(* $R+ *)"},
        {outer, u"{ $I x }", u"{ $I x }"},
        {nullptr, u"{ $DEFINE X}", u"{ $DEFINE X }"},
        {none, u"{ %CLASSGROUP 'Vcl.Controls.TControl' }", u"{ %CLASSGROUP 'Vcl.Controls.TControl' }"},
        {outer, u"Count{ %H- }", u"Count { %H- }"},
        {none, u"{ .$DEFINE X }", u"{ .$DEFINE X }"},
        {outer, u"(* .$R 'a.res' *)", u"(* .$R 'a.res' *)"},
        {none, u"(* %x *)", u"(* %x *)"},
        {nullptr, u"{ %H-}", u"{ %H- }"},
        {none, u"{ .x }", u"{.x}"},
        // Directives are not comments.
        {none, u"{$IFDEF X}", u"{$IFDEF X}"},
    });
}

TEST(Spacer, MarkerCommentsKeepTheirTextAndGaps)
{
    // Tools read "{%...}" markers and dot-disabled directives as written:
    // under every padding mode their text and the gaps beside them stay, while
    // the tokens further away are spaced as usual.
    struct Case { std::u16string In; const char16_t* Out; } cases[] = {
        {u"Count{%H-}: Integer;", u"Count{%H-}: Integer;"},
        {u"Other {%H-} : Integer;", u"Other {%H-} : Integer;"},
        {u"procedure P(Sender{%H-}:TObject)", u"procedure P(Sender{%H-}: TObject)"},
        {u"{%CLASSGROUP 'Vcl.Controls.TControl'}", u"{%CLASSGROUP 'Vcl.Controls.TControl'}"},
        {u"{%REGION 'Helpers'}x:=1", u"{%REGION 'Helpers'}x := 1"},
        {u"{.$define X}", u"{.$define X}"},
        {u"(*.$IFDEF X*)", u"(*.$IFDEF X*)"},
        {u"a:=b;{%H-}c:=d", u"a := b;{%H-}c := d"},
        {u"J:=1;  {%H-}  // note", u"J := 1;  {%H-}  // note"},
        {u"x{.$IFDEF X}+1{.$ENDIF}", u"x{.$IFDEF X}+ 1{.$ENDIF}"},
        // A blank or a percent sign further in makes an ordinary comment.
        {u"a{ %H-}b", nullptr},
        {u"{x%}", nullptr},
        {u"{. $define X}", nullptr},
    };
    for (TInnerOuterSpace mode : {ioNone, ioInner, ioOuter, ioInnerAndOuter}) {
        TFormatterSettings s = TFormatterSettings::Default();
        s.CommentBracesSpaces = mode;
        for (const Case& c : cases) {
            const std::u16string out = Space(c.In, s);
            if (c.Out) {
                EXPECT_EQ(ToUtf8(out), ToUtf8(c.Out)) << "mode " << int(mode);
            } else if (mode == ioInnerAndOuter) {
                EXPECT_NE(out, c.In) << ToUtf8(c.In);
            }
        }
    }
}

TEST(Spacer, WordCharactersAreTheLexersIdentifierCharacters)
{
    auto tight = [](TFormatterSettings& s) {
        s.MathOperatorSpaces = spNone;
        s.UnaryPreOperatorSpaces = spNone;
    };
    RunCases({
        {nullptr, u"if not \u00dcbung then", u"if not \u00dcbung then"},
        {nullptr, u"if not \u0394x then", u"if not \u0394x then"},
        {tight, u"x := \u00e4 div \u00f6", u"x := \u00e4 div \u00f6"},
        {tight, u"x := 1 div _a", u"x := 1 div _a"},
        {tight, u"x := 2 shl 3", u"x := 2 shl 3"},
        // Two tokens never fuse into one.
        {tight, u"x := a < > b", u"x := a< >b"},
        {tight, u"x := a . . b", u"x := a . . b"},
        {tight, u"x := 1e - 2", u"x := 1e -2"},
        // A lone "&" would escape the word after it.
        {tight, u"x := & not y", u"x := & not y"},
        {tight, u"x := & - y", u"x := &-y"},
        {[](TFormatterSettings& s) {
             s.BracketSpaces = false;
             s.ResolveSpaceConflictAs = scNoSpace;
         },
         u"f( * p)", u"f( * p)"},
    });
}

TEST(Spacer, KeywordAfterDotHasNoWishes)
{
    auto tight = [](TFormatterSettings& s) { s.MathOperatorSpaces = spNone; };
    RunCases({
        {nullptr, u"X.div:=1", u"X.div := 1"},
        {nullptr, u"X.and", u"X.and"},
        {tight, u"X . and", u"X . and"},
        {nullptr, u"X.not  Y", u"X.not  Y"},
    });
}

TEST(Spacer, Generics)
{
    auto padded = [](TFormatterSettings& s) { s.TemplateBracketSpaces = true; };
    RunCases({
        {nullptr, u"x := TList<Integer>.Create", u"x := TList<Integer>.Create"},
        {nullptr, u"x := TList < Integer >.Create", u"x := TList<Integer>.Create"},
        {padded, u"x := TList<Integer>.Create", u"x := TList< Integer >.Create"},
        {padded, u"d: TDictionary<string,TList<Integer>>;", u"d: TDictionary< string, TList< Integer > >;"},
        {padded, u"TFoo<T:class,constructor> = class", u"TFoo< T: class, constructor > = class"},
        {padded, u"TFoo<K:record;V> = class", u"TFoo< K: record; V > = class"},
        {padded, u"TFoo<T:IBar<T>> = class", u"TFoo< T: IBar< T > > = class"},
        {padded, u"x: A.B<System.Integer>;", u"x: A.B< System.Integer >;"},
        {padded, u"property P: TList<Integer> read F;", u"property P: TList< Integer > read F;"},
        {padded, u"x := F<Integer>(y)", u"x := F< Integer >(y)"},
        {padded, u"x: TArray<string>;", u"x: TArray< string >;"},
        {padded, u"x: TList<{$IFDEF A}Integer{$ELSE}Int64{$ENDIF}>;",
         u"x: TList< {$IFDEF A}Integer{$ELSE}Int64{$ENDIF} >;"},
        // A list that ends a region's first branch is followed by the code
        // after the region; a member may be named like a reserved word.
        {padded, u"x: {$IFNDEF A}TList<T>{$ELSE}TObjectList{$ENDIF};",
         u"x: {$IFNDEF A}TList< T >{$ELSE}TObjectList{$ENDIF};"},
        {padded, u"x := {$IFDEF A}C.NewList<THash>{$ELSE}TList<THash>.Create{$ENDIF};",
         u"x := {$IFDEF A}C.NewList< THash >{$ELSE}TList< THash >.Create{$ENDIF};"},
        {padded, u"x := R.In<Integer>(a)", u"x := R.In< Integer >(a)"},
        // Comparisons keep operator spacing.
        {padded, u"if a<b then", u"if a < b then"},
        {padded, u"if (a<b) and (c>d) then", u"if (a < b) and (c > d) then"},
        {padded, u"F(a<b, c>d)", u"F(a < b, c > d)"},
        {padded, u"x := a<b", u"x := a < b"},
        {padded, u"if a<b.c then", u"if a < b.c then"},
        {padded, u"if 1<b then", u"if 1 < b then"},
        {padded, u"x: TFoo<1>;", u"x: TFoo < 1 > ;"},
        {padded, u"if a<b>c then", u"if a < b > c then"},
    });
}

TEST(Spacer, GreaterEqualAfterGenericIsSplit)
{
    auto tight = [](TFormatterSettings& s) { s.MathOperatorSpaces = spNone; };
    RunCases({
        {nullptr, u"const C: TArray<Integer>=nil;", u"const C: TArray<Integer> = nil;"},
        {tight, u"const C: TArray<Integer>=nil;", u"const C: TArray<Integer> =nil;"},
        {tight, u"const C: TArray<TList<Integer>>=nil;", u"const C: TArray<TList<Integer>> =nil;"},
        // Declarations: a parameter's default, a field or variable, a
        // dotted type name, a generic type being declared.
        {nullptr, u"procedure P(S: TArray<Char>= []);", u"procedure P(S: TArray<Char> = []);"},
        {nullptr, u"var V: Sys.TArray<Integer>=nil;", u"var V: Sys.TArray<Integer> = nil;"},
        {nullptr, u"type T<X>=class end;", u"type T<X> = class end;"},
        {nullptr, u"end; T<X: class>=record end;", u"end; T<X: class> = record end;"},
        // With the operator gaps as written the split still shows.
        {[](TFormatterSettings& s) { s.MathOperatorSpaces = spAsIs; }, u"const C: TArray<Integer>=[];",
         u"const C: TArray<Integer> =[];"},
        // A comparison keeps its ">=", also where two comparisons look like
        // a generic list: they are spaced as the comparisons they are.
        {nullptr, u"if a>=b then", u"if a >= b then"},
        {nullptr, u"if a<b>=c then", u"if a < b >= c then"},
        {nullptr, u"if Check(Lo<Hi, Val>=(Limit)) then", u"if Check(Lo < Hi, Val >= (Limit)) then"},
        {nullptr, u"X := F(A<B, C>=D);", u"X := F(A < B, C >= D);"},
        {nullptr, u"const K = F(A<B, C>=D);", u"const K = F(A < B, C >= D);"},
        {[](TFormatterSettings& s) { s.MathOperatorSpaces = spAsIs; }, u"if Check(Lo<Hi, Val>=(Limit)) then",
         u"if Check(Lo<Hi, Val>=(Limit)) then"},
    });

    TLexResult lex = TDelphiLexer::Tokenize(u"C: A<B>=nil;");
    std::vector<TToken> out = TDelphiSpacer::Apply(lex.Tokens, TFormatterSettings::Default());
    // C : ' ' A < B > ' ' = ' ' nil ; eof
    ASSERT_EQ(out.size(), 13u);
    const TToken& gt = out[6];
    const TToken& eq = out[8];
    EXPECT_EQ(gt.Text, u">");
    EXPECT_EQ(eq.Text, u"=");
    EXPECT_EQ(gt.Kind, tkSymbol);
    EXPECT_EQ(eq.Kind, tkSymbol);
    EXPECT_EQ(gt.Offset, 7);
    EXPECT_EQ(gt.Col, 7);
    EXPECT_EQ(gt.Len, 1);
    EXPECT_EQ(eq.Offset, 8);
    EXPECT_EQ(eq.Col, 8);
    EXPECT_EQ(eq.Line, 1);
    EXPECT_EQ(eq.Len, 1);
}

TEST(Spacer, PreserveManualColumns)
{
    auto keep = [](TFormatterSettings& s) { s.PreserveManualColumns = true; };
    RunCases({
        {keep, u"A   = 1;", u"A   = 1;"},
        {keep, u"A\t\t= 1;", u"A\t\t= 1;"},
        {keep, u"A  =1;", u"A  = 1;"},
        {keep, u"A=1;", u"A = 1;"},
        {keep, u"x;     // c", u"x;     // c"},
        {keep, u"x;     { c }", u"x;     { c }"},
        {keep, u"Name   : Integer;", u"Name   : Integer;"},
        {keep, u"Name : Integer;", u"Name: Integer;"},
        // Only comments, "=" and ":" keep their columns.
        {keep, u"x   := 1", u"x := 1"},
        {nullptr, u"A   = 1;", u"A = 1;"},
        {nullptr, u"Name   : Integer;", u"Name: Integer;"},
    });
}

TEST(Spacer, AsmBlocksAreLeftAlone)
{
    RunCases({
        {nullptr, u"asm\n  mov  eax ,[ebx+4]{x}\n  @@end: jmp @@end\nend;\nx:=1;",
         u"asm\n  mov  eax ,[ebx+4]{x}\n  @@end: jmp @@end\nend;\nx := 1;"},
        {nullptr, u"asm mov eax,1 end;x:=1", u"asm mov eax,1 end; x := 1"},
        {nullptr, u"asm //c\nend", u"asm //c\nend"},
    });
}

// A window that starts inside an asm block is left alone up to the end that
// closes it, as the whole text would be.
TEST(Spacer, WindowStartingInsideAsm)
{
    const TFormatterSettings s = TFormatterSettings::Default();
    TLexResult lex = TDelphiLexer::Tokenize(u"  jne @@done //x\n  mov  eax ,1\nend;x:=1");
    lex.Tokens.pop_back(); // a window has no end marker
    TWindowContext inAsm;
    inAsm.StartsInAsm = true;
    EXPECT_EQ(ToUtf8(TokensToText(TDelphiSpacer::Apply(lex.Tokens, s, &inAsm))),
              "  jne @@done //x\n  mov  eax ,1\nend; x := 1");
    EXPECT_EQ(ToUtf8(TokensToText(TDelphiSpacer::Apply(lex.Tokens, s))),
              "  jne@@done //x\n  mov  eax, 1\nend; x := 1");
}

// A window's first "+" or "-" continues the expression of the line before
// when that line ends in an operand, as it does in the whole text.
TEST(Spacer, WindowStartingWithAnOperator)
{
    const TFormatterSettings s = TFormatterSettings::Default();
    struct Case {
        const char16_t* Before; // the text before the window
        const char* Want;
    } cases[] = {
        {u"x := a\n", "  + b"},
        {u"x := F(a)\n", "  + b"},
        {u"x := a +\n", "  +b"},
        {u"x := a { note }\n", "  + b"},
        {u"", "  +b"},
    };
    for (const Case& c : cases) {
        const std::u16string before = c.Before;
        TLexResult lex = TDelphiLexer::Tokenize(before + u"  +  b");
        ASSERT_FALSE(lex.HasErrors());
        lex.Tokens.pop_back();
        const int first = int(std::find_if(lex.Tokens.begin(), lex.Tokens.end(),
                                           [&](const TToken& t) { return t.Offset > int32_t(before.size()); }) -
                              lex.Tokens.begin());
        const TWindowContext context = WindowContextOf(lex.Tokens, first, int(lex.Tokens.size()) - 1);
        std::vector<TToken> window(lex.Tokens.begin() + first, lex.Tokens.end());
        EXPECT_EQ(ToUtf8(TokensToText(TDelphiSpacer::Apply(window, s, &context))), c.Want) << ToUtf8(before);
    }
}

TEST(Spacer, IndentationAndLineEndsPassThrough)
{
    auto tight = [](TFormatterSettings& s) {
        s.SemicolonSpaces = spNone;
        s.AssignSpaces = spNone;
    };
    RunCases({
        {nullptr, u"  a:=1;   \r\n\t\tb:=2 \n", u"  a := 1;   \r\n\t\tb := 2 \n"},
        {tight, u"   x := 1 ;  \n", u"   x:=1;  \n"},
        {nullptr, u"\n\n", u"\n\n"},
        {nullptr, u"", u""},
    });
}

TEST(Spacer, ContractOnPositionsAndInsertedBlanks)
{
    TLexResult lex = TDelphiLexer::Tokenize(u"a:=b;{c}");
    std::vector<TToken> out = TDelphiSpacer::Apply(lex.Tokens, TFormatterSettings::Default());
    EXPECT_EQ(TokensToText(out), u"a := b; { c }");
    size_t src = 0;
    for (const TToken& t : out) {
        if (t.Kind == tkWhitespace) {
            EXPECT_EQ(t.Offset, 0);
            EXPECT_EQ(t.Line, 0);
            EXPECT_EQ(t.Col, 0);
            EXPECT_EQ(t.Len, 1);
            continue;
        }
        // Every other token is the lexer's, with its source position and length.
        while (lex.Tokens[src].Kind == tkWhitespace) ++src;
        const TToken& in = lex.Tokens[src++];
        EXPECT_EQ(t.Kind, in.Kind);
        EXPECT_EQ(t.Offset, in.Offset);
        EXPECT_EQ(t.Len, in.Len);
        EXPECT_EQ(t.Line, in.Line);
        EXPECT_EQ(t.Col, in.Col);
    }
    // The comment's new text does not change its source length.
    EXPECT_EQ(out[7].Text, u"{ c }");
    EXPECT_EQ(out[7].Len, 3);
    // The input is not changed.
    EXPECT_EQ(TokensToText(lex.Tokens), u"a:=b;{c}");
}

TEST(Spacer, WindowWithoutEndMarker)
{
    TLexResult lex = TDelphiLexer::Tokenize(u"  x:=a<b; \n");
    std::vector<TToken> window(lex.Tokens.begin(), lex.Tokens.end() - 1);
    std::vector<TToken> out = TDelphiSpacer::Apply(window, TFormatterSettings::Default());
    EXPECT_EQ(TokensToText(out), u"  x := a < b; \n");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back().Kind, tkLineBreak);

    // A gap at the very end of a window is kept.
    std::vector<TToken> tail(lex.Tokens.begin(), lex.Tokens.begin() + 8);
    EXPECT_EQ(TokensToText(TDelphiSpacer::Apply(tail, TFormatterSettings::Default())), u"  x := a < b; ");
    EXPECT_TRUE(TDelphiSpacer::Apply({}, TFormatterSettings::Default()).empty());
}

TEST(Spacer, HostileGenericsStayFast)
{
    // Thousands of unclosed lists in a row: bounded nesting keeps this linear.
    std::u16string src = u"x := ";
    for (int i = 0; i < 20000; ++i) src += u"a<";
    src += u"b";
    std::u16string out = Space(src, TFormatterSettings::Default());
    EXPECT_EQ(out.substr(0, 13), u"x := a < a < ");

    // Unclosed else branches inside candidate lists.
    std::u16string src2;
    for (int i = 0; i < 20000; ++i) src2 += u"x<{$ELSE}";
    EXPECT_EQ(Space(src2, TFormatterSettings::Default()).size(), src2.size() + 2 * 20000);
}
