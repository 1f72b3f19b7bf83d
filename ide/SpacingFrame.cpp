#include "ide/SpacingFrame.h"

#include "ide/Loc.h"

namespace kavo::ide {

using namespace platform::vcl;
using namespace formatter;

namespace {

constexpr std::u16string_view CHintColon = uR"md(### Colon

Blanks around a colon in declarations, parameter lists, case labels and elsewhere - all colons except the format colons of `Write`, `Writeln` and `Str`. Where this rule and the one of the neighbouring token disagree about one gap, *Resolve rule conflicts to* decides.

| Value | Effect |
|---|---|
| None | `a:Integer` |
| Before only | `a :Integer` |
| After only | `a: Integer` |
| Before and after | `a : Integer` |
| Unchanged | the gaps as written |

> Default: After only.)md";

constexpr std::u16string_view CHintColonFormat = uR"md(### Format colon

Blanks around the colons that give the width and the decimals of a value in `Write`, `Writeln` and `Str`, as in `x:8:2`.

| Value | Effect |
|---|---|
| None | `Writeln(x:8:2)` |
| Before only | `Writeln(x :8 :2)` |
| After only | `Writeln(x: 8: 2)` |
| Before and after | `Writeln(x : 8 : 2)` |
| Unchanged | the gaps as written |

> Default: After only.)md";

constexpr std::u16string_view CHintComma = uR"md(### Comma

Blanks around commas in parameter lists, argument lists, name lists and sets. Where this rule and the one of the neighbouring token disagree about one gap, *Resolve rule conflicts to* decides.

| Value | Effect |
|---|---|
| None | `Foo(a,b)` |
| Before only | `Foo(a ,b)` |
| After only | `Foo(a, b)` |
| Before and after | `Foo(a , b)` |
| Unchanged | the gaps as written |

> Default: After only.)md";

constexpr std::u16string_view CHintSemicolon = uR"md(### Semicolon

Blanks around semicolons, such as between parameter groups or between two statements on one line. At the end of a line only the blank before the semicolon can change. Where this rule and the one of the neighbouring token disagree about one gap, *Resolve rule conflicts to* decides.

| Value | Effect |
|---|---|
| None | `(a: Integer;b: string);` |
| Before only | `(a: Integer ;b: string) ;` |
| After only | `(a: Integer; b: string);` |
| Before and after | `(a: Integer ; b: string) ;` |
| Unchanged | the gaps as written |

> Default: After only.)md";

constexpr std::u16string_view CHintAssign = uR"md(### Assignment

Blanks around the assignment operator `:=`.

| Value | Effect |
|---|---|
| None | `x:=1` |
| Before only | `x :=1` |
| After only | `x:= 1` |
| Before and after | `x := 1` |
| Unchanged | the gaps as written |

> Default: Before and after.)md";

constexpr std::u16string_view CHintMath = uR"md(### Binary operators

Blanks around the operators between two operands: `+` and `-` after an operand, `*`, `/`, `=`, `<>`, `<`, `>`, `<=`, `>=`, and the word operators `div`, `mod`, `and`, `or`, `xor`, `shl`, `shr`, `in`, `is`, `as`. Two words never touch, so `x div 2` keeps its blanks.

| Value | Effect |
|---|---|
| None | `a+b*2` |
| Before only | `a +b *2` |
| After only | `a+ b* 2` |
| Before and after | `a + b * 2` |
| Unchanged | the gaps as written |

> Default: Before and after.)md";

constexpr std::u16string_view CHintUnary = uR"md(### Unary prefix operators

Blanks around the prefix operators `-`, `+`, `@` and `not`. After a keyword (`then -1`) the blank before them always stays, and two words never touch (`not Ready`).

| Value | Effect |
|---|---|
| None | `Foo(-a, @b)`, `not(x > 0)` |
| Before only | `Foo( -a, @b)` |
| After only | `Foo(- a, @ b)`, `not (x > 0)` |
| Before and after | `Foo( - a, @ b)` |
| Unchanged | the gaps as written |

> Default: None.)md";

constexpr std::u16string_view CHintSquare = uR"md(### Inner padding for square brackets

One blank just inside square brackets - of indexes, sets and array types.

```pascal
// Off                      // On
A[0] := [1, 2];             A[ 0 ] := [ 1, 2 ];
```

> Default: Off.)md";

constexpr std::u16string_view CHintRound = uR"md(### Inner padding for round parentheses

One blank just inside round parentheses - of calls, parameter lists and expressions. A parenthesis at the end or the start of a line gets none on that side.

```pascal
// Off                      // On
Foo(a, (x + 1) * 2);        Foo( a, ( x + 1 ) * 2 );
```

> Default: Off.)md";

constexpr std::u16string_view CHintTemplate = uR"md(### Inner padding for generics

One blank just inside the angle brackets of generic types such as `TList<Integer>`. The comparison operators `<` and `>` are spaced as binary operators instead.

```pascal
// Off                      // On
var L: TList<Integer>;      var L: TList< Integer >;
```

> Default: Off.)md";

constexpr std::u16string_view CHintSpaceAfterFunction = uR"md(### Space before call parenthesis

One blank between a name and the opening parenthesis right after it - in calls and in routine headers.

```pascal
// Off                      // On
Foo(a, b);                  Foo (a, b);
procedure Run(X: Integer);  procedure Run (X: Integer);
```

> Default: Off.)md";

constexpr std::u16string_view CHintCommentInline = uR"md(### Inline comment start

For a `//` comment that follows code on the same line: *before* is the gap between the code and `//`, *after* the blank right after `//`. A `//` comment on a line of its own is left alone. After a semicolon the blank before `//` stays under the default conflict rule, since the semicolon wants one after it.

| Value | Effect |
|---|---|
| None | `Foo(a)//note` |
| Before only | `Foo(a) //note` |
| After only | `Foo(a)// note` |
| Before and after | `Foo(a) // note` |
| Unchanged | the gap and the comment as written |

> Default: Unchanged.)md";

constexpr std::u16string_view CHintCommentBraces = uR"md(### Brace comments inside/outside

Padding of `{ }` and `(* *)` comments: *inside* is one blank just inside the delimiters, *outside* one blank between the comment and code on the same line. Comments laid out by hand (more than one blank, a tab or a line break just inside the delimiters) and comments made only of punctuation, such as rulers of dashes, are left alone.

| Value | Effect |
|---|---|
| None | `Foo(a){text}` |
| Inside | `Foo(a){ text }` |
| Outside | `Foo(a) {text}` |
| Inside and outside | `Foo(a) { text }` |

> Default: Inside and outside.)md";

constexpr std::u16string_view CHintConflict = uR"md(### Conflict resolution

Decides a gap about which the rules of its two neighbours disagree - one wants a blank, the other none. For example a comma (*After only*) followed by a unary minus (*None* before it):

| Value | Effect |
|---|---|
| Space | `Foo(a, -b)` |
| No space | `Foo(a,-b)` |

> Default: Space.)md";

// The seven lists of TUseSpace; no selection reads as "Unchanged".
constexpr std::u16string_view CSpaceItems = u"None\r\nBefore only\r\nAfter only\r\nBefore and after\r\nUnchanged";

TItemMap SpaceMap() { return TItemMap::ByOrdinalOr(CEnumCount<TUseSpace>, spAsIs); }

} // namespace

void TFmtSpacingFrame::LoadForm()
{
    TFormBuilder build(this, FBindings);
    auto row = [&](TWinControl* AGroup, std::u16string_view AStem, std::u16string_view ALabel,
                   std::u16string_view AItems, std::u16string_view AHint, TSettingsFieldId AField, TItemMap AMap,
                   TLabel*& ALabelControl, TComboBox*& ACombo) {
        const String stem(AStem);
        auto r = build.ComboRow(AGroup, u"pnl" + stem, u"lbl" + stem, ALabel, u"cmb" + stem, AItems, AHint, AField,
                                std::move(AMap));
        ALabelControl = r.Label;
        ACombo = r.Combo;
    };

    gbGeneral = build.Group(sbContent, u"gbGeneral", u"Punctuation");
    row(gbGeneral, u"Colon", u"Colon:", CSpaceItems, CHintColon, sfColonSpaces, SpaceMap(), lblColon, cmbColon);
    row(gbGeneral, u"ColonFormat", u"Format colon x:8:2 (Write/Str):", CSpaceItems, CHintColonFormat,
        sfColonInFormatSpaces, SpaceMap(), lblColonFormat, cmbColonFormat);
    row(gbGeneral, u"Comma", u"Comma:", CSpaceItems, CHintComma, sfCommaSpaces, SpaceMap(), lblComma, cmbComma);
    row(gbGeneral, u"Semicolon", u"Semicolon:", CSpaceItems, CHintSemicolon, sfSemicolonSpaces, SpaceMap(),
        lblSemicolon, cmbSemicolon);

    gbOperators = build.Group(sbContent, u"gbOperators", u"Operators");
    row(gbOperators, u"Assign", u"Assignment:", CSpaceItems, CHintAssign, sfAssignSpaces, SpaceMap(), lblAssign,
        cmbAssign);
    row(gbOperators, u"Math", u"Binary operators:", CSpaceItems, CHintMath, sfMathOperatorSpaces, SpaceMap(),
        lblMath, cmbMath);
    row(gbOperators, u"Unary", u"Unary operators:", CSpaceItems, CHintUnary, sfUnaryPreOperatorSpaces, SpaceMap(),
        lblUnary, cmbUnary);

    gbBrackets = build.Group(sbContent, u"gbBrackets", u"Brackets");
    chkSquare = build.Check(gbBrackets, u"chkSquare", u"Inner padding for square brackets [ x ]", CHintSquare,
                            sfSquareBracketSpaces);
    chkRound = build.Check(gbBrackets, u"chkRound", u"Inner padding for round parentheses ( x )", CHintRound,
                           sfBracketSpaces);
    chkTemplate = build.Check(gbBrackets, u"chkTemplate", u"Inner padding for generics < x >", CHintTemplate,
                              sfTemplateBracketSpaces);
    chkSpaceAfterFunction = build.Check(gbBrackets, u"chkSpaceAfterFunction",
                                        u"Space before call parenthesis (Foo (x))", CHintSpaceAfterFunction,
                                        sfSpaceAfterFunction);

    gbComments = build.Group(sbContent, u"gbComments", u"Comments");
    row(gbComments, u"CommentInline", u"Inline // before:", CSpaceItems, CHintCommentInline,
        sfCommentStartInlineSpaces, SpaceMap(), lblCommentInline, cmbCommentInline);
    row(gbComments, u"CommentBraces", u"Brace comment { }:", u"None\r\nInside\r\nOutside\r\nInside and outside",
        CHintCommentBraces, sfCommentBracesSpaces, TItemMap::ByOrdinal(CEnumCount<TInnerOuterSpace>),
        lblCommentBraces, cmbCommentBraces);

    gbConflict = build.Group(sbContent, u"gbConflict", u"Conflicts");
    row(gbConflict, u"Conflict", u"Resolve rule conflicts to:", u"Space\r\nNo space", CHintConflict,
        sfResolveSpaceConflictAs, TItemMap::ByOrdinal(CEnumCount<TSpaceConflict>), lblConflict, cmbConflict);

    for (TWinControl* group : {gbGeneral, gbOperators, gbBrackets, gbComments, gbConflict})
        FitToAlignedChildren(group);

    mBefore->Lines()->SetText(
        u"{  Box header  }\r\ntype\r\nTList<T: TCollectionItem> = class\r\n"
        u"procedure Add(S: TArray<Char>= []);\r\nend;\r\nprocedure Demo\r\n(a,b:Integer;c:string);\r\nvar\r\n"
        u"arr:array[0..9] of Integer;\r\nx:Integer;\r\nbegin\r\nx:=a+b*2;\r\nx:=-a;\r\narr[0]:=list.Count;\r\n"
        u"Foo(a,b);\r\nWriteln(x:8:2);{brace}\r\nx:=x+1;//inline\r\nend;");
}

void TFmtSpacingFrame::LoadFromSettings(const TFormatterSettings& ASettings) { FBindings.Load(ASettings); }

void TFmtSpacingFrame::ReadIntoSettings(TFormatterSettings& ASettings) { FBindings.Read(ASettings); }

void TFmtSpacingFrame::ResetToDefaults() { LoadFromSettings(TFormatterSettings::Default()); }

platform::ota::TCustomFrameClass TSpacingOptionsPage::GetFrameClass()
{
    return TFmtBaseFrame::FrameClass<TFmtSpacingFrame>();
}

std::u16string TSpacingOptionsPage::PageLeafCaption() { return Tr(u"page.spacing", u"Spacing"); }

} // namespace kavo::ide
