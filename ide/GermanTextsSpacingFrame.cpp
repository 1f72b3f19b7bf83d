// German texts of the Spacing page (TFmtSpacingFrame): captions, items and hints
// ("<frame>.<component>.Hint").
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

// Most combo boxes here have five entries, Item0 "Keine" to Item4 "Unveraendert". cmbCommentBraces
// has four entries and cmbConflict has two. The hints are uR"md( raw literals, so their Markdown
// keeps real line breaks, quotes and backticks without escapes. The continuation lines start at
// column one because any indentation would become part of the text. A hint must never contain )md
// followed by a quote, or the literal ends early. Several hints name *Bei Regel-Konflikt
// aufloesen*, the lblConflict caption, and they have to follow any change to it. The pascal
// samples pad their left column to 28 characters.
constexpr TGermanText CTexts[] = {
    {u"TFmtSpacingFrame.gbGeneral", u"Satzzeichen"},
    {u"TFmtSpacingFrame.gbOperators", u"Operatoren"},
    {u"TFmtSpacingFrame.gbBrackets", u"Klammern"},
    {u"TFmtSpacingFrame.gbComments", u"Kommentare"},
    {u"TFmtSpacingFrame.gbConflict", u"Konflikte"},

    {u"TFmtSpacingFrame.lblColon", u"Doppelpunkt:"},
    {u"TFmtSpacingFrame.cmbColon.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbColon.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbColon.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbColon.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbColon.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.lblColonFormat", u"Format-Doppelpunkt (x:8:2):"},
    {u"TFmtSpacingFrame.cmbColonFormat.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbColonFormat.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbColonFormat.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbColonFormat.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbColonFormat.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.lblComma", u"Komma:"},
    {u"TFmtSpacingFrame.cmbComma.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbComma.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbComma.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbComma.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbComma.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.lblSemicolon", u"Semikolon:"},
    {u"TFmtSpacingFrame.cmbSemicolon.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbSemicolon.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbSemicolon.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbSemicolon.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbSemicolon.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.lblAssign", u"Zuweisung:"},
    {u"TFmtSpacingFrame.cmbAssign.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbAssign.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbAssign.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbAssign.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbAssign.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.lblMath", u"Binaere Operatoren:"},
    {u"TFmtSpacingFrame.cmbMath.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbMath.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbMath.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbMath.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbMath.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.lblUnary", u"Unaere Operatoren:"},
    {u"TFmtSpacingFrame.cmbUnary.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbUnary.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbUnary.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbUnary.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbUnary.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.chkSquare", u"Innenabstand eckige Klammern [ x ]"},
    {u"TFmtSpacingFrame.chkRound", u"Innenabstand runde Klammern ( x )"},
    {u"TFmtSpacingFrame.chkTemplate", u"Innenabstand Generics < x >"},
    {u"TFmtSpacingFrame.chkSpaceAfterFunction", u"Leerzeichen vor Aufruf-Klammer (Foo (x))"},

    {u"TFmtSpacingFrame.lblCommentInline", u"Inline // davor:"},
    {u"TFmtSpacingFrame.cmbCommentInline.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbCommentInline.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbCommentInline.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbCommentInline.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbCommentInline.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.lblCommentBraces", u"Klammer-Kommentar { }:"},
    {u"TFmtSpacingFrame.cmbCommentBraces.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbCommentBraces.Item1", u"Innen"},
    {u"TFmtSpacingFrame.cmbCommentBraces.Item2", u"Aussen"},
    {u"TFmtSpacingFrame.cmbCommentBraces.Item3", u"Innen und aussen"},

    {u"TFmtSpacingFrame.lblConflict", u"Bei Regel-Konflikt aufloesen:"},
    {u"TFmtSpacingFrame.cmbConflict.Item0", u"Leerzeichen"},
    {u"TFmtSpacingFrame.cmbConflict.Item1", u"Kein Leerzeichen"},

    // Hints
    {u"TFmtSpacingFrame.cmbColon.Hint", uR"md(### Doppelpunkt

Leerzeichen um einen Doppelpunkt in Deklarationen, Parameterlisten, case-Marken und anderswo - alle Doppelpunkte ausser den Format-Doppelpunkten von `Write`, `Writeln` und `Str`. Wo diese Regel und die des benachbarten Tokens sich ueber einen Abstand uneinig sind, entscheidet *Bei Regel-Konflikt aufloesen*.

| Wert | Wirkung |
|---|---|
| Keine | `a:Integer` |
| Nur davor | `a :Integer` |
| Nur danach | `a: Integer` |
| Davor und danach | `a : Integer` |
| Unveraendert | die Abstaende wie geschrieben |

> Standard: Nur danach.)md"},

    {u"TFmtSpacingFrame.cmbColonFormat.Hint", uR"md(### Format-Doppelpunkt

Leerzeichen um die Doppelpunkte, die Breite und Nachkommastellen eines Werts in `Write`, `Writeln` und `Str` angeben, wie in `x:8:2`.

| Wert | Wirkung |
|---|---|
| Keine | `Writeln(x:8:2)` |
| Nur davor | `Writeln(x :8 :2)` |
| Nur danach | `Writeln(x: 8: 2)` |
| Davor und danach | `Writeln(x : 8 : 2)` |
| Unveraendert | die Abstaende wie geschrieben |

> Standard: Nur danach.)md"},

    {u"TFmtSpacingFrame.cmbComma.Hint", uR"md(### Komma

Leerzeichen um Kommas in Parameterlisten, Argumentlisten, Namenslisten und Mengen. Wo diese Regel und die des benachbarten Tokens sich ueber einen Abstand uneinig sind, entscheidet *Bei Regel-Konflikt aufloesen*.

| Wert | Wirkung |
|---|---|
| Keine | `Foo(a,b)` |
| Nur davor | `Foo(a ,b)` |
| Nur danach | `Foo(a, b)` |
| Davor und danach | `Foo(a , b)` |
| Unveraendert | die Abstaende wie geschrieben |

> Standard: Nur danach.)md"},

    {u"TFmtSpacingFrame.cmbSemicolon.Hint", uR"md(### Semikolon

Leerzeichen um Semikolons, etwa zwischen Parametergruppen oder zwischen zwei Anweisungen in einer Zeile. Am Zeilenende kann sich nur das Leerzeichen vor dem Semikolon aendern. Wo diese Regel und die des benachbarten Tokens sich ueber einen Abstand uneinig sind, entscheidet *Bei Regel-Konflikt aufloesen*.

| Wert | Wirkung |
|---|---|
| Keine | `(a: Integer;b: string);` |
| Nur davor | `(a: Integer ;b: string) ;` |
| Nur danach | `(a: Integer; b: string);` |
| Davor und danach | `(a: Integer ; b: string) ;` |
| Unveraendert | die Abstaende wie geschrieben |

> Standard: Nur danach.)md"},

    {u"TFmtSpacingFrame.cmbAssign.Hint", uR"md(### Zuweisung

Leerzeichen um den Zuweisungsoperator `:=`.

| Wert | Wirkung |
|---|---|
| Keine | `x:=1` |
| Nur davor | `x :=1` |
| Nur danach | `x:= 1` |
| Davor und danach | `x := 1` |
| Unveraendert | die Abstaende wie geschrieben |

> Standard: Davor und danach.)md"},

    {u"TFmtSpacingFrame.cmbMath.Hint", uR"md(### Binaere Operatoren

Leerzeichen um die Operatoren zwischen zwei Operanden: `+` und `-` nach einem Operanden, `*`, `/`, `=`, `<>`, `<`, `>`, `<=`, `>=` und die Wort-Operatoren `div`, `mod`, `and`, `or`, `xor`, `shl`, `shr`, `in`, `is`, `as`. Zwei Woerter beruehren sich nie, `x div 2` behaelt also seine Leerzeichen.

| Wert | Wirkung |
|---|---|
| Keine | `a+b*2` |
| Nur davor | `a +b *2` |
| Nur danach | `a+ b* 2` |
| Davor und danach | `a + b * 2` |
| Unveraendert | die Abstaende wie geschrieben |

> Standard: Davor und danach.)md"},

    {u"TFmtSpacingFrame.cmbUnary.Hint", uR"md(### Unaere Praefix-Operatoren

Leerzeichen um die Praefix-Operatoren `-`, `+`, `@` und `not`. Nach einem Schluesselwort (`then -1`) bleibt das Leerzeichen davor immer stehen, und zwei Woerter beruehren sich nie (`not Ready`).

| Wert | Wirkung |
|---|---|
| Keine | `Foo(-a, @b)`, `not(x > 0)` |
| Nur davor | `Foo( -a, @b)` |
| Nur danach | `Foo(- a, @ b)`, `not (x > 0)` |
| Davor und danach | `Foo( - a, @ b)` |
| Unveraendert | die Abstaende wie geschrieben |

> Standard: Keine.)md"},

    {u"TFmtSpacingFrame.chkSquare.Hint", uR"md(### Innenabstand eckige Klammern

Ein Leerzeichen direkt innerhalb eckiger Klammern - von Indizes, Mengen und Array-Typen.

```pascal
// Aus                      // An
A[0] := [1, 2];             A[ 0 ] := [ 1, 2 ];
```

> Standard: Aus.)md"},

    {u"TFmtSpacingFrame.chkRound.Hint", uR"md(### Innenabstand runde Klammern

Ein Leerzeichen direkt innerhalb runder Klammern - von Aufrufen, Parameterlisten und Ausdruecken. Eine Klammer am Ende oder am Anfang einer Zeile bekommt auf dieser Seite keines.

```pascal
// Aus                      // An
Foo(a, (x + 1) * 2);        Foo( a, ( x + 1 ) * 2 );
```

> Standard: Aus.)md"},

    {u"TFmtSpacingFrame.chkTemplate.Hint", uR"md(### Innenabstand Generics

Ein Leerzeichen direkt innerhalb der spitzen Klammern generischer Typen wie `TList<Integer>`. Die Vergleichsoperatoren `<` und `>` werden stattdessen wie binaere Operatoren behandelt.

```pascal
// Aus                      // An
var L: TList<Integer>;      var L: TList< Integer >;
```

> Standard: Aus.)md"},

    {u"TFmtSpacingFrame.chkSpaceAfterFunction.Hint", uR"md(### Leerzeichen vor Aufruf-Klammer

Ein Leerzeichen zwischen einem Namen und der oeffnenden Klammer direkt dahinter - bei Aufrufen und in Routinenkoepfen.

```pascal
// Aus                      // An
Foo(a, b);                  Foo (a, b);
procedure Run(X: Integer);  procedure Run (X: Integer);
```

> Standard: Aus.)md"},

    {u"TFmtSpacingFrame.cmbCommentInline.Hint", uR"md(### Inline-Kommentar-Beginn

Fuer einen `//`-Kommentar, der in derselben Zeile auf Code folgt: *davor* ist der Abstand zwischen Code und `//`, *danach* das Leerzeichen direkt hinter `//`. Ein `//`-Kommentar in einer eigenen Zeile bleibt unberuehrt. Nach einem Semikolon bleibt das Leerzeichen vor `//` mit der Standard-Konfliktregel stehen, weil das Semikolon eines danach verlangt.

| Wert | Wirkung |
|---|---|
| Keine | `Foo(a)//note` |
| Nur davor | `Foo(a) //note` |
| Nur danach | `Foo(a)// note` |
| Davor und danach | `Foo(a) // note` |
| Unveraendert | Abstand und Kommentar wie geschrieben |

> Standard: Unveraendert.)md"},

    {u"TFmtSpacingFrame.cmbCommentBraces.Hint", uR"md(### Klammer-Kommentare innen/aussen

Abstaende von `{ }`- und `(* *)`-Kommentaren: *innen* ist ein Leerzeichen direkt innerhalb der Begrenzer, *aussen* ein Leerzeichen zwischen dem Kommentar und Code in derselben Zeile. Von Hand gestaltete Kommentare (mehr als ein Leerzeichen, ein Tab oder ein Zeilenumbruch direkt innerhalb der Begrenzer) und Kommentare nur aus Satzzeichen, etwa Linien aus Bindestrichen, bleiben unberuehrt.

| Wert | Wirkung |
|---|---|
| Keine | `Foo(a){text}` |
| Innen | `Foo(a){ text }` |
| Aussen | `Foo(a) {text}` |
| Innen und aussen | `Foo(a) { text }` |

> Standard: Innen und aussen.)md"},

    {u"TFmtSpacingFrame.cmbConflict.Hint", uR"md(### Konfliktaufloesung

Entscheidet einen Abstand, ueber den sich die Regeln seiner beiden Nachbarn uneinig sind - eine will ein Leerzeichen, die andere keines. Zum Beispiel ein Komma (*Nur danach*), auf das ein unaeres Minus folgt (*Keine* davor):

| Wert | Wirkung |
|---|---|
| Leerzeichen | `Foo(a, -b)` |
| Kein Leerzeichen | `Foo(a,-b)` |

> Standard: Leerzeichen.)md"},
};

} // namespace

// Returns the Spacing page's table from the file-local CTexts. Like the other arrays, it has
// static storage duration, so the result stays usable after the call.
TGermanTextTable GermanSpacingFrameTexts() { return CTexts; }

} // namespace kavo::ide
