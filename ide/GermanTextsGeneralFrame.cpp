// German texts of the General page (TFmtGeneralFrame): captions, items,
// hints ("<frame>.<component>.Hint") and validation messages.
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

// Same key scheme as the other pages. Item0 to Item3 of cmbLineEnding give four choices. Their
// hint explains them in the same order, with "System (beibehalten)" first. lblSwitchInfo is an
// ordinary literal split over two adjacent pieces, which the compiler joins into one string. The
// hints are raw md literals, so their real line breaks and Markdown tables reach the hint text as
// written. The edtTabWidth hint works through the tab rule for a line indented 6 columns: at width
// 2, three whole tabs fill it; at width 4, one tab covers 4 and 2 spaces are left; at width 8, no
// whole tab fits, so it is six spaces.
constexpr TGermanText CTexts[] = {
    {u"TFmtGeneralFrame.rgIndentStyle", u"Einrueckung"},
    {u"TFmtGeneralFrame.rgIndentStyle.Item0", u"Leerzeichen"},
    {u"TFmtGeneralFrame.rgIndentStyle.Item1", u"Tabulator"},
    {u"TFmtGeneralFrame.lblIndentSize", u"Einzugsbreite (Spalten):"},
    {u"TFmtGeneralFrame.lblTabWidth", u"Tabbreite (Spalten):"},
    {u"TFmtGeneralFrame.chkTrim", u"Ueberfluessige Leerzeichen am Zeilenende entfernen"},
    {u"TFmtGeneralFrame.chkFinalNewline", u"Abschliessende Leerzeile sicherstellen"},
    {u"TFmtGeneralFrame.lblLineEnding", u"Zeilenende:"},
    {u"TFmtGeneralFrame.cmbLineEnding.Item0", u"System (beibehalten)"},
    {u"TFmtGeneralFrame.cmbLineEnding.Item1", u"CRLF (Windows)"},
    {u"TFmtGeneralFrame.cmbLineEnding.Item2", u"LF (Unix)"},
    {u"TFmtGeneralFrame.cmbLineEnding.Item3", u"CR (klassisch Mac)"},
    {u"TFmtGeneralFrame.gbBehaviour", u"Formatter-Verhalten"},
    {u"TFmtGeneralFrame.chkFormatEnabled", u"Formatierung aktivieren"},
    {u"TFmtGeneralFrame.chkConfirmation", u"Bestaetigung anzeigen"},
    {u"TFmtGeneralFrame.chkFormatOnType", u"Zeile beim Verlassen mit Enter formatieren (Formatieren beim Tippen)"},
    {u"TFmtGeneralFrame.lblSwitchInfo",
     u"\"Formatierung aktivieren\" schaltet den Formatter global ein/aus (Strg+D / Menue Bearbeiten / "
     u"Kontextmenue); \"Bestaetigung anzeigen\" fragt vor dem Formatieren nach."},
    {u"TFmtGeneralFrame.chkFormatOnSave", u"Beim Speichern der Datei formatieren"},

    // Hints
    {u"TFmtGeneralFrame.edtIndentSize.Hint", uR"md(### Einzugsbreite

Spalten pro Einrueckungsebene. Jede Verschachtelungsstufe - Blockinhalte, case-Zweige, Klassenmitglieder - ist ein Vielfaches dieses Werts; diese eine Zahl entscheidet also, wie breit sich die ganze Datei liest.

```pascal
// Einzugsbreite 2          // Einzugsbreite 4
begin                       begin
  if X then                     if X then
    DoSomething;                  DoSomething;
end;                        end;
```

> Standard: 2.)md"},

    {u"TFmtGeneralFrame.edtTabWidth.Hint", uR"md(### Tabbreite

Wie viele Spalten ein Tabulatorzeichen ausmacht. Der Formatter misst damit Einrueckungen, die bereits mit Tabs geschrieben sind, schreibt Einrueckungen mit Tabs, wenn *Einrueckung* auf *Tabulator* steht (so viele ganze Tabs wie passen, den Rest als Leerzeichen), und zaehlt Tabs damit beim Berechnen von Ausrichtungsspalten. Die Vorschau zeigt Tabs in dieser Breite.

Mit *Einrueckung* auf *Tabulator* wird eine um 6 Spalten eingerueckte Zeile so geschrieben:

| Wert | Wirkung |
|---|---|
| 2 | drei Tabs |
| 4 | ein Tab und zwei Leerzeichen |
| 8 | sechs Leerzeichen |

> Standard: 2.)md"},

    {u"TFmtGeneralFrame.chkTrim.Hint", uR"md(### Leerzeichen am Zeilenende entfernen

Entfernt Leerzeichen und Tabs am Ende jeder Zeile; eine Zeile, die nur aus Leerraum besteht, wird leer. Die Zeilen innerhalb eines mehrzeiligen Kommentars oder Strings bleiben genau so, wie sie geschrieben sind.

| Wert | Wirkung |
|---|---|
| An | aus `X := 1;` mit folgenden Leerzeichen wird `X := 1;` |
| Aus | Leerzeichen und Tabs am Zeilenende bleiben stehen |

> Standard: An.)md"},

    {u"TFmtGeneralFrame.chkFinalNewline.Hint", uR"md(### Abschliessenden Zeilenumbruch sicherstellen

Beendet den formatierten Text mit einem Zeilenumbruch, wenn seine letzte Zeile keinen hat - mit der Umbruchart der Datei oder der unter *Zeilenende* gewaehlten. Ein Text, der schon mit einem Zeilenumbruch endet, bekommt nichts dazu; Leerzeilen am Ende werden nur durch die Leerzeilen-Grenze gefaltet. Formatiert die IDE eine geoeffnete Datei, behaelt der Editor das Dateiende, wie es ist; der Schalter wirkt dort, wo ganze Dateien geschrieben werden, etwa beim Kommandozeilen-Formatter.

| Wert | Wirkung |
|---|---|
| An | eine Datei, deren letzte Zeile `end.` keinen Zeilenumbruch hat, bekommt einen |
| Aus | das Dateiende bleibt, wie es ist |

> Standard: An.)md"},

    {u"TFmtGeneralFrame.cmbLineEnding.Hint", uR"md(### Zeilenende

Der Zeilenumbruch, der am Ende jeder Zeile geschrieben wird. Zeilenumbrueche innerhalb mehrzeiliger Kommentare und Strings bleiben, wie sie sind. Formatiert die IDE eine geoeffnete Datei, behaelt jede Zeile ihren Zeilenumbruch; die Auswahl wirkt dort, wo ganze Dateien geschrieben werden, etwa beim Kommandozeilen-Formatter.

| Wert | Wirkung |
|---|---|
| System (beibehalten) | jede Zeile behaelt ihren eigenen Zeilenumbruch; eingefuegte Leerzeilen und der abschliessende Umbruch nehmen den ersten Zeilenumbruch der Datei (CR LF, wenn sie keinen hat) |
| CRLF (Windows) | jede Zeile endet mit CR LF |
| LF (Unix) | jede Zeile endet mit LF |
| CR (klassisch Mac) | jede Zeile endet mit CR |

> Standard: System (beibehalten).)md"},

    {u"TFmtGeneralFrame.chkFormatEnabled.Hint", uR"md(### Formatierung aktivieren

Der Hauptschalter. Ist er aus, gibt das Formatieren jede Datei unveraendert zurueck: die Formatier-Befehle der IDE lassen den Quelltext, wie er ist, und der Kommandozeilen-Formatter ueberspringt die Datei. Eine `.editorconfig`-Datei kann ihn fuer einen Ordner mit `delphi_format = false` schalten. Die Vorschau auf diesen Seiten formatiert trotzdem, damit die Optionen ihre Wirkung zeigen.

| Wert | Wirkung |
|---|---|
| An | Quelltexte werden formatiert |
| Aus | Quelltexte bleiben genau, wie sie sind |

> Standard: An.)md"},

    {u"TFmtGeneralFrame.chkFormatOnType.Hint", uR"md(### Zeile bei Enter formatieren

Wenn Sie Enter druecken, wird die gerade beendete Zeile fuer sich formatiert - ihr Einzug, ihre Leerzeichen und ihre Schreibweise, mit Blick auf den Code darum herum. Das Ergebnis wird nur uebernommen, wenn der ganze Quelltext ausgeglichen ist und sich die Zeile wirklich aendert; sonst bleibt die Zeile, wie getippt, ohne Meldung. Nur angeboten, solange das Plug-in der Code-Formatter der IDE ist.

```pascal
// wie getippt              // nach Enter
  IF x>0 THEN               if x > 0 then
```

> Standard: Aus.)md"},

    {u"TFmtGeneralFrame.chkFormatOnSave.Hint", uR"md(### Beim Speichern formatieren

Formatiert die ganze Datei jedes Mal, wenn die IDE sie speichert. Das geschieht still: eine Datei mit lexikalischem Fehler oder unausgeglichener Blockstruktur wird gespeichert, wie sie ist, ohne Meldung. Der Schalter wird bei den Einstellungen der IDE gehalten, nicht in `.editorconfig`-Dateien oder Profilen. Nur angeboten, solange das Plug-in der Code-Formatter der IDE ist.

| Wert | Wirkung |
|---|---|
| An | jedes Speichern formatiert die Datei vorher |
| Aus | das Speichern laesst die Datei, wie sie ist |

> Standard: Aus.)md"},

    {u"val.general.indentsize", u"Die Einzugsbreite muss eine positive Ganzzahl sein."},
    {u"val.indent.tabwidth", u"Die Tabbreite muss eine positive Ganzzahl sein."},
};

} // namespace

// The last two entries have keys that start with "val." rather than a frame name. They are not
// tied to a component, so the tab width message here uses the key "val.indent.tabwidth" even
// though this is the General page. The Indentation table holds the other "val.indent" keys, with
// no key shared between the two. This function returns the General page table the same way the
// other page files return theirs, from a static constexpr array.
TGermanTextTable GermanGeneralFrameTexts() { return CTexts; }

} // namespace kavo::ide
