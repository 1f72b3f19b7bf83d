// German texts of the Casing page (TFmtCasingFrame): captions, items and
// hints ("<frame>.<component>.Hint").
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

// Each entry pairs a lookup key with its UTF-16 German text. Keys have the form
// "<frame>.<component>", plus ".ItemN" for a combo box entry or ".Hint" for its hint. The ItemN
// suffixes count up from 0 with no gaps for each combo. cmbOtherWords has five items (Item0 to
// Item4), one more than the other four combos. Its extra "Wie erstes Vorkommen" is also the option
// explained in lblNote. cmbBuiltinTypes swaps its Item3 for "Pascal (Integer, AnsiString)". The
// hints are raw literals with the delimiter md, so their backquotes, quotes and parentheses need
// no escaping. Each hint ends only at the closing )md" sequence.
constexpr TGermanText CTexts[] = {
    {u"TFmtCasingFrame.gbGeneral", u"Schreibweise (Gross-/Kleinschreibung)"},

    {u"TFmtCasingFrame.lblKeywords", u"Reservierte Woerter:"},
    {u"TFmtCasingFrame.cmbKeywords.Item0", u"Unveraendert"},
    {u"TFmtCasingFrame.cmbKeywords.Item1", u"GROSS"},
    {u"TFmtCasingFrame.cmbKeywords.Item2", u"klein"},
    {u"TFmtCasingFrame.cmbKeywords.Item3", u"Erster Buchstabe gross"},

    {u"TFmtCasingFrame.lblDirectives", u"Compiler-Direktiven:"},
    {u"TFmtCasingFrame.cmbDirectives.Item0", u"Unveraendert"},
    {u"TFmtCasingFrame.cmbDirectives.Item1", u"GROSS"},
    {u"TFmtCasingFrame.cmbDirectives.Item2", u"klein"},
    {u"TFmtCasingFrame.cmbDirectives.Item3", u"Erster Buchstabe gross"},

    {u"TFmtCasingFrame.lblNumbers", u"Zahlen (Hex / Exponent):"},
    {u"TFmtCasingFrame.cmbNumbers.Item0", u"Unveraendert"},
    {u"TFmtCasingFrame.cmbNumbers.Item1", u"GROSS"},
    {u"TFmtCasingFrame.cmbNumbers.Item2", u"klein"},
    {u"TFmtCasingFrame.cmbNumbers.Item3", u"Erster Buchstabe gross"},

    {u"TFmtCasingFrame.lblBuiltinTypes", u"Eingebaute Typen:"},
    {u"TFmtCasingFrame.cmbBuiltinTypes.Item0", u"Unveraendert"},
    {u"TFmtCasingFrame.cmbBuiltinTypes.Item1", u"GROSS"},
    {u"TFmtCasingFrame.cmbBuiltinTypes.Item2", u"klein"},
    {u"TFmtCasingFrame.cmbBuiltinTypes.Item3", u"Pascal (Integer, AnsiString)"},

    {u"TFmtCasingFrame.lblOtherWords", u"Sonstige Woerter (Bezeichner):"},
    {u"TFmtCasingFrame.cmbOtherWords.Item0", u"Unveraendert"},
    {u"TFmtCasingFrame.cmbOtherWords.Item1", u"GROSS"},
    {u"TFmtCasingFrame.cmbOtherWords.Item2", u"klein"},
    {u"TFmtCasingFrame.cmbOtherWords.Item3", u"Erster Buchstabe gross"},
    {u"TFmtCasingFrame.cmbOtherWords.Item4", u"Wie erstes Vorkommen"},

    {u"TFmtCasingFrame.lblNote",
     u"\"Wie erstes Vorkommen\" vereinheitlicht gleichnamige Bezeichner auf die Schreibweise des ersten "
     u"Vorkommens.\n\nGilt unit-weit; Strings und Kommentare bleiben unangetastet."},

    // Hints
    {u"TFmtCasingFrame.cmbKeywords.Hint", uR"md(### Reservierte Woerter

Die Schreibweise reservierter Woerter wie `begin`, `procedure`, `string` oder `and`. Ein reserviertes Wort, das direkt nach einem Punkt als Name eines Members dient, behaelt seine Schreibweise. Die Sichtbarkeitswoerter in Klassenkoerpern (`private`, `public` ...) folgen dieser Einstellung ebenfalls. Woerter wie `override` oder `read` sind nicht reserviert; sie zaehlen zu den sonstigen Woertern.

| Wert | Wirkung |
|---|---|
| Unveraendert | wie geschrieben |
| GROSS | `BEGIN` |
| klein | `begin` |
| Erster Buchstabe gross | `Begin` |

> Standard: klein.)md"},

    {u"TFmtCasingFrame.cmbDirectives.Hint", uR"md(### Compiler-Direktiven

Die Schreibweise des Namens einer Compiler-Direktive. Nur der Name aendert sich; seine Argumente - ein Symbol, ein Dateiname, die Beschriftung einer Region - behalten ihre Schreibweise.

| Wert | Wirkung |
|---|---|
| Unveraendert | `{$ifdef Debug}` wie geschrieben |
| GROSS | `{$IFDEF Debug}` |
| klein | `{$ifdef Debug}` |
| Erster Buchstabe gross | `{$Ifdef Debug}` |

> Standard: GROSS.)md"},

    {u"TFmtCasingFrame.cmbNumbers.Hint", uR"md(### Zahlen

Die Schreibweise der Buchstaben in Zahlen: die hexadezimalen Ziffern nach `$` und der Exponent-Buchstabe einer Gleitkommazahl.

| Wert | Wirkung |
|---|---|
| Unveraendert | wie geschrieben |
| GROSS | `$FF`, `1.5E3` |
| klein | `$ff`, `1.5e3` |
| Erster Buchstabe gross | wie geschrieben |

> Standard: GROSS.)md"},

    {u"TFmtCasingFrame.cmbBuiltinTypes.Hint", uR"md(### Eingebaute Typen

Die Schreibweise der Namen eingebauter Typen wie `Integer`, `Double`, `Boolean`, `Char` oder `AnsiString`. Ein Name direkt nach einem Punkt (`System.integer`) behaelt seine Schreibweise, und unter *Unveraendert* behalten die Namen ihre auch dann, wenn *Sonstige Woerter* Bezeichner umschreibt. `string` ist ein reserviertes Wort; Typnamen wie `Pointer` zaehlen zu den sonstigen Woertern.

| Wert | Wirkung |
|---|---|
| Unveraendert | wie geschrieben |
| GROSS | `INTEGER`, `NATIVEUINT` |
| klein | `integer`, `nativeuint` |
| Pascal (Integer, AnsiString) | die uebliche Schreibweise: `Integer`, `NativeUInt` |

> Standard: Pascal (Integer, AnsiString).)md"},

    {u"TFmtCasingFrame.cmbOtherWords.Hint", uR"md(### Sonstige Woerter / Bezeichner

Die Schreibweise aller uebrigen Bezeichner: eigene Namen, Unit-Namen und Woerter wie `override` oder `read`, die nicht reserviert sind. Strings und Kommentare bleiben unangetastet.

| Wert | Wirkung |
|---|---|
| Unveraendert | wie geschrieben |
| GROSS | `MYVAR` |
| klein | `myvar` |
| Erster Buchstabe gross | `Myvar` - der erste Buchstabe gross, alle anderen klein |
| Wie erstes Vorkommen | jedes Vorkommen bekommt die Schreibweise des ersten in der Unit: aus `myVar := MYVAR + MyVar` wird `myVar := myVar + myVar`; Sichtbarkeitswoerter wie `private` bleiben unberuehrt |

> Standard: Unveraendert.)md"},
};

} // namespace

// Returns this page's table. CTexts sits in an anonymous namespace, so the sibling files can each
// define their own CTexts without a clash at link time. Because it is constexpr and at namespace
// scope, it has static storage duration and stays alive for the whole program, so whatever the
// returned table points into remains valid after the call. The entries come back in the order they
// are written above.
TGermanTextTable GermanCasingFrameTexts() { return CTexts; }

} // namespace kavo::ide
