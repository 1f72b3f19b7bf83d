// German texts of the Indentation page (TFmtIndentFrame): captions, items,
// hints ("<frame>.<component>.Hint") and validation messages.
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

// The five gb entries name the group boxes. The other captions, items and hints follow the
// "<frame>.<component>" scheme, with ItemN numbered from 0. cmbIndentComments and
// cmbDecreaseLabelsIndent each have three items, Item0 to Item2. The hint text says "Wie Code"
// acts the same as "Ja". Several hints refer to options on other pages by their German captions,
// such as *Benutzer-Zeilenumbrueche beibehalten* and *Blockeinrueckung*. Those references are
// plain text, with no link to another key. The code examples in the hints set an "Aus" column and
// an "An" column side by side with spaces. Changing their width or order moves the columns out of
// line.
constexpr TGermanText CTexts[] = {
    {u"TFmtIndentFrame.gbGeneral", u"Grundlagen"},
    {u"TFmtIndentFrame.gbCase", u"Case-Anweisungen"},
    {u"TFmtIndentFrame.gbStatements", u"Anweisungen"},
    {u"TFmtIndentFrame.gbDeclarations", u"Deklarationen"},
    {u"TFmtIndentFrame.gbContinuations", u"Fortsetzungszeilen"},

    {u"TFmtIndentFrame.chkIndentBlockContents", u"Blockinhalte einruecken (begin/end, try, case, repeat)"},
    {u"TFmtIndentFrame.lblIndentComments", u"Kommentare einruecken:"},
    {u"TFmtIndentFrame.cmbIndentComments.Item0", u"Nicht"},
    {u"TFmtIndentFrame.cmbIndentComments.Item1", u"Ja"},
    {u"TFmtIndentFrame.cmbIndentComments.Item2", u"Wie Code"},
    {u"TFmtIndentFrame.chkIndentCompilerDirectives", u"Compiler-Direktiven einruecken ({$IFDEF} ...)"},

    {u"TFmtIndentFrame.chkIndentCaseContents", u"Case-Inhalte einruecken"},
    {u"TFmtIndentFrame.chkIndentCaseLabels", u"Case-Marken einruecken"},
    {u"TFmtIndentFrame.chkExtraIndentAfterElseInCase", u"Zusaetzlicher Einzug nach else im case"},
    {u"TFmtIndentFrame.chkIndentCaseElse", u"else-Zeile einruecken (aus: else auf case-Ebene)"},
    {u"TFmtIndentFrame.chkIndentCaseElseContents", u"case-else-Anweisungen unter ihrem eigenen else einruecken"},

    {u"TFmtIndentFrame.chkIndentBeginAndEnd", u"begin/end-Zeilen selbst einruecken"},
    {u"TFmtIndentFrame.chkIndentFunctionImplementationBody", u"Routinenrumpf (top-level) einruecken"},
    {u"TFmtIndentFrame.chkIndentInnerFunctionImplementation", u"Verschachtelten Routinenrumpf einruecken"},
    {u"TFmtIndentFrame.chkIndentInitializationContents", u"initialization-/finalization-Inhalt einruecken"},
    {u"TFmtIndentFrame.lblDecreaseLabelsIndent", u"Marken zuruecknehmen:"},
    {u"TFmtIndentFrame.cmbDecreaseLabelsIndent.Item0", u"Nicht"},
    {u"TFmtIndentFrame.cmbDecreaseLabelsIndent.Item1", u"Um einen Einzug"},
    {u"TFmtIndentFrame.cmbDecreaseLabelsIndent.Item2", u"Auf Block-Einzug"},

    {u"TFmtIndentFrame.chkIndentAfterSections", u"Nach Sektionen einruecken (interface/implementation/type/var)"},
    {u"TFmtIndentFrame.chkIndentNestedSections",
     u"type-/const-Abschnitte in Klassen- und Record-Koerpern einruecken"},
    {u"TFmtIndentFrame.chkIndentRoutineDirectives",
     u"Direktiven-Zeilen unter ihrem Routinenkopf einruecken (inline, overload)"},

    {u"TFmtIndentFrame.lblContinuationIndent", u"Fortsetzungs-Einzug:"},
    {u"TFmtIndentFrame.lblDoNotIndentAfterPos", u"Kein Einzug ab Spalte:"},
    {u"TFmtIndentFrame.chkIndentBrackets", u"Mehrzeilige Klammern (...) / [...] einruecken"},
    {u"TFmtIndentFrame.chkAlignAtOpenBracket",
     u"Blockeinrueckung: Fortsetzungszeilen an der Spalte hinter der oeffnenden Klammer ausrichten"},

    // Hints
    {u"TFmtIndentFrame.chkIndentBlockContents.Hint", uR"md(### Blockinhalte einruecken

Der Hauptschalter der Einrueckung: die Anweisungen in `begin ... end`, `try`, `case` und `repeat`, die Mitglieder von Klassenkoerpern und die Deklarationen von Abschnitten ruecken um eine Einzugsbreite ein. Aus wird nichts davon eingerueckt - auch keine case-Marken; die Zeile nach `then`, `do` oder `else` bekommt weiterhin den Fortsetzungs-Einzug.

```pascal
// An                       // Aus
begin                       begin
  try                       try
    Run;                    Run;
  finally                   finally
    Stop;                   Stop;
  end;                      end;
end;                        end;
```

> Standard: An.)md"},

    {u"TFmtIndentFrame.cmbIndentComments.Hint", uR"md(### Kommentare einruecken

Wohin Zeilen kommen, die nur einen Kommentar enthalten. Kommentare ausserhalb jedes Blocks oder Abschnitts, etwa auf Unit-Ebene, bleiben in jedem Fall an ihrem Platz.

| Wert | Wirkung |
|---|---|
| Nicht | Kommentarzeilen behalten den Einzug, mit dem sie geschrieben sind |
| Ja | Kommentarzeilen werden wie der Code um sie herum eingerueckt; ein Kommentar direkt ueber `else`, `finally` oder `except` steht auf der Hoehe dieses Schluesselworts |
| Wie Code | dasselbe wie *Ja* |

> Standard: Ja.)md"},

    {u"TFmtIndentFrame.chkIndentCompilerDirectives.Hint", uR"md(### Compiler-Direktiven einruecken

Zeilen, die mit einer Compiler-Direktive wie `{$IFDEF}`, `{$ENDIF}` oder `{$R+}` beginnen, werden wie der Code um sie herum eingerueckt. Aus behalten sie die Spalte, in der sie geschrieben sind, und wandern nur mit, wenn die Codezeile davor verschoben wurde.

```pascal
// An                       // Aus
begin                       begin
  {$IFDEF LOG}              {$IFDEF LOG}
  Log;                        Log;
  {$ENDIF}                  {$ENDIF}
  Run;                        Run;
end;                        end;
```

> Standard: Aus.)md"},

    {u"TFmtIndentFrame.chkIndentCaseContents.Hint", uR"md(### Case-Inhalte einruecken

Eine Anweisung, die in einer eigenen Zeile unter ihrer case-Marke steht, rueckt um eine Einzugsbreite tiefer als die Marke. Aus steht sie in der Spalte der Marke. Eine Anweisung in der Zeile der Marke selbst wird nicht verschoben.

```pascal
// An                       // Aus
case K of                   case K of
  1:                          1:
    A;                        A;
  2: B;                       2: B;
end;                        end;
```

> Standard: An.)md"},

    {u"TFmtIndentFrame.chkIndentCaseLabels.Hint", uR"md(### Case-Marken einruecken

Die Marken einer `case`-Anweisung ruecken um eine Einzugsbreite tiefer als das Schluesselwort `case`. Aus stehen sie in der Spalte von `case`, ebenso das `else` des case.

```pascal
// An                       // Aus
case K of                   case K of
  1:                        1:
    A;                        A;
  2: B;                     2: B;
end;                        end;
```

> Standard: An.)md"},

    {u"TFmtIndentFrame.chkExtraIndentAfterElseInCase.Hint", uR"md(### Zusaetzlicher Einzug nach else im case

Die Anweisungen des `else`-Teils einer `case`-Anweisung ruecken um eine Einzugsbreite tiefer als die Anweisungen der uebrigen Zweige.

```pascal
// Aus                      // An
case K of                   case K of
  1: A;                       1: A;
  else                        else
    B;                            B;
end;                        end;
```

> Standard: Aus.)md"},

    {u"TFmtIndentFrame.chkIndentCaseElse.Hint", uR"md(### else-Zeile einruecken

Wo das `else` einer `case`-Anweisung steht: in der Spalte der Marken (an) oder beim Schluesselwort `case` (aus).

```pascal
// An                       // Aus
case K of                   case K of
  1: A;                       1: A;
  else                      else
    B;                        B;
end;                        end;
```

> Standard: An.)md"},

    {u"TFmtIndentFrame.chkIndentCaseElseContents.Hint", uR"md(### case-else-Anweisungen unter ihrem eigenen else einruecken

Wirkt nur, solange *else-Zeile einruecken* aus ist und das `else` daher beim Schluesselwort `case` steht: seine Anweisungen ruecken dann um eine Einzugsbreite gegenueber dem `else` ein (an) oder bleiben in der Spalte der Anweisungen der uebrigen Zweige (aus).

```pascal
// An                       // Aus
case K of                   case K of
  1:                          1:
    A;                          A;
else                        else
  B;                            B;
end;                        end;
```

> Standard: An.)md"},

    {u"TFmtIndentFrame.chkIndentBeginAndEnd.Hint", uR"md(### begin/end-Zeilen selbst einruecken

Ein `begin` in einer eigenen Zeile nach einer Zeile, die auf `then`, `do` oder `else` endet - und sein `end` - steht beim Fortsetzungs-Einzug dieser Zeile (an) oder in der Spalte dieser Zeile selbst (aus).

```pascal
// An                       // Aus
if Ready then               if Ready then
  begin                     begin
    Start;                    Start;
  end;                      end;
```

> Standard: An.)md"},

    {u"TFmtIndentFrame.chkIndentFunctionImplementationBody.Hint", uR"md(### Routinenrumpf (top-level) einruecken

Die Deklarationen und das aeussere `begin ... end` einer auf Unit-Ebene deklarierten Routine ruecken um eine Einzugsbreite tiefer als ihr Kopf.

```pascal
// Aus                      // An
procedure Run;              procedure Run;
var                           var
  I: Integer;                   I: Integer;
begin                         begin
  Work;                         Work;
end;                          end;
```

> Standard: Aus.)md"},

    {u"TFmtIndentFrame.chkIndentInnerFunctionImplementation.Hint", uR"md(### Verschachtelten Routinenrumpf einruecken

Dasselbe fuer Routinen, die in einer anderen Routine deklariert sind: ihre Deklarationen und ihr aeusseres `begin ... end` ruecken um eine Einzugsbreite tiefer als ihr Kopf. Solange dies und *Routinenrumpf (top-level) einruecken* beide aus sind, behaelt der Kopf einer verschachtelten Routine den Einzug, mit dem er geschrieben ist.

```pascal
// Aus                      // An
procedure Outer;            procedure Outer;
  procedure Inner;          procedure Inner;
  begin                       begin
    Work;                       Work;
  end;                        end;
begin                       begin
  Inner;                      Inner;
end;                        end;
```

> Standard: Aus.)md"},

    {u"TFmtIndentFrame.chkIndentInitializationContents.Hint", uR"md(### initialization-/finalization-Inhalt einruecken

Die Anweisungen nach `initialization` und `finalization` ruecken um eine Einzugsbreite ein. Aus behalten sie den Einzug, mit dem sie geschrieben sind.

```pascal
// An                       // Aus (wie geschrieben)
initialization              initialization
  Prepare;                  Prepare;
finalization                finalization
  Cleanup;                  Cleanup;
```

> Standard: Aus.)md"},

    {u"TFmtIndentFrame.cmbDecreaseLabelsIndent.Hint", uR"md(### Marken zuruecknehmen

Rueckt die Zeilen von `goto`-Marken in Anweisungsbloecken links vor die Anweisungen um sie herum. Zeilen in einer `case`-Anweisung und Deklarationen gelten nie als Marken.

| Wert | Wirkung |
|---|---|
| Nicht | eine Markenzeile wird wie die Anweisungen um sie herum eingerueckt |
| Um einen Einzug | eine Einzugsbreite links von den Anweisungen |
| Auf Block-Einzug | in der Spalte der Zeile, die den Block geoeffnet hat, etwa seines `begin` |

> Standard: Nicht.)md"},

    {u"TFmtIndentFrame.chkIndentAfterSections.Hint", uR"md(### Nach Sektionen einruecken

`interface` und `implementation` oeffnen fuer die folgenden Zeilen eine weitere Einrueckungsebene. Diese Ebene endet beim ersten Abschnittswort (`uses`, `type`, `const`, `var` ...), Routinenkopf, `begin`, `end`, `initialization` oder `finalization`; in den meisten Units erreicht sie daher nur Zeilen wie eine `exports`-Klausel, Abschnitte und Routinen bleiben auf Unit-Ebene.

```pascal
// Aus                      // An
implementation              implementation
exports                       exports
Run;                          Run;
var                         var
  Count: Integer;             Count: Integer;
```

> Standard: Aus.)md"},

    {u"TFmtIndentFrame.chkIndentNestedSections.Hint", uR"md(### type-/const-Abschnitte in Klassenkoerpern einruecken

Die Deklarationen eines `type`-, `const`- oder `var`-Abschnitts in einem Klassen- oder Record-Koerper ruecken um eine Einzugsbreite tiefer als das Abschnittswort. Der Abschnitt endet beim naechsten Sichtbarkeitswort.

```pascal
// Aus                      // An
type                        type
  TFoo = class                TFoo = class
  private                     private
    const                       const
    Max = 3;                      Max = 3;
  public                      public
    procedure Run;              procedure Run;
  end;                        end;
```

> Standard: Aus.)md"},

    {u"TFmtIndentFrame.chkIndentRoutineDirectives.Hint", uR"md(### Direktiven-Zeilen unter ihrem Routinenkopf einruecken

Zeilen, die nur Routinen-Direktiven wie `inline;` oder `overload;` unter einem Routinenkopf enthalten, ruecken um einen Fortsetzungs-Einzug tiefer als der Kopf.

```pascal
// Aus                      // An
procedure Run;              procedure Run;
inline;                       inline;
overload;                     overload;
```

> Standard: Aus.)md"},

    {u"TFmtIndentFrame.edtContinuationIndent.Hint", uR"md(### Fortsetzungs-Einzug

Spalten fuer eine Zeile, die die vorige fortsetzt: die Anweisung nach einer Zeile, die auf `then`, `do` oder `else` endet, die weiteren Zeilen einer Bedingung oder Zuweisung ueber mehrere Zeilen, und Zeilen in offenen Klammern. Werte von 1 bis 64.

```pascal
// Fortsetzungs-Einzug 2    // Fortsetzungs-Einzug 4
if Ready then               if Ready then
  Start;                        Start;
Send(Value,                 Send(Value,
  'text');                      'text');
```

> Standard: 2.)md"},

    {u"TFmtIndentFrame.edtDoNotIndentAfterPos.Hint", uR"md(### Kein Einzug ab Spalte

Eine Obergrenze fuer den Einzug neu eingerueckter Zeilen: eine Zeile, die so tief verschachtelt ist, dass sie weiter rechts beginnen wuerde, beginnt stattdessen in dieser Spalte. Werte von 1 bis 100000.

```pascal
// Kein Einzug ab Spalte 40 // Kein Einzug ab Spalte 8
begin                       begin
  if A then                   if A then
    if B then                   if B then
      if C then                   if C then
        if D then                   if D then
          Run;                      Run;
end;                        end;
```

> Standard: 40.)md"},

    {u"TFmtIndentFrame.chkIndentBrackets.Hint", uR"md(### Mehrzeilige Klammern einruecken

Wirkt nur, solange *Benutzer-Zeilenumbrueche beibehalten* an ist (Seite Zeilenumbrueche): eine Zeile, die in offenen Klammern weiterlaeuft, behaelt den Einzug ihrer Anweisung plus eine Einzugsbreite fuer jede noch offene Klammer. Sonst beginnt eine solche Zeile bei der Zeile, die die Klammer geoeffnet hat, plus Fortsetzungs-Einzug, oder direkt hinter der Klammer mit *Blockeinrueckung*.

```pascal
// Aus                      // An
Show(Format('%d',           Show(Format('%d',
  [N]));                        [N]));
```

> Standard: Aus.)md"},

    {u"TFmtIndentFrame.chkAlignAtOpenBracket.Hint", uR"md(### Blockeinrueckung

Eine Zeile, die in einer Klammer weiterlaeuft, wird an der Spalte direkt hinter der oeffnenden Klammer ausgerichtet statt an der Zeile, die sie geoeffnet hat, plus Fortsetzungs-Einzug. Ohne Wirkung, solange *Benutzer-Zeilenumbrueche beibehalten* und *Mehrzeilige Klammern einruecken* beide an sind.

```pascal
// Aus                      // An
Send(Value,                 Send(Value,
  'text');                       'text');
```

> Standard: Aus.)md"},

    {u"val.indent.continuation", u"Der Fortsetzungs-Einzug muss eine positive Ganzzahl sein."},
    {u"val.indent.capcolumn", u"Die Spaltengrenze (kein Einzug ab) muss eine positive Ganzzahl sein."},
};

} // namespace

// The edtContinuationIndent hint gives a range of 1 to 64, and the edtDoNotIndentAfterPos hint
// gives 1 to 100000. The two val messages at the end of the table only say the value must be a
// positive integer. In the continuation example, a value of 2 puts "Start;" two columns past "if",
// and a value of 4 puts it four columns past. In the column-cap example with a cap of 8, each new
// level adds two columns until a line would start past column 8; from there it starts at column 8.
// As with the other pages, the function returns its static constexpr array.
TGermanTextTable GermanIndentFrameTexts() { return CTexts; }

} // namespace kavo::ide
