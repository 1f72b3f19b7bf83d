// German texts of the Blank lines page (TFmtBlankLinesFrame): captions, hints
// ("<frame>.<component>.Hint") and validation messages.
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

// lblMasterHint and chkApplySeparators describe the case where keeping user line breaks switches
// the separators off. The folding group applies in every case. Each separator hint states its
// allowed range, 0 to 100, and its default in the closing "> Standard:" line. The repeated
// sentences about existing blank lines counting toward a minimum keep the hints consistent with
// one another, so a change to one behaviour needs the same edit in every separator hint.
// val.blanklines.nonneg is the single validation message shared by all the numeric fields on this
// page.
constexpr TGermanText CTexts[] = {
    {u"TFmtBlankLinesFrame.gbFold", u"Faltung (greift immer)"},
    {u"TFmtBlankLinesFrame.lblMaxConsecutive", u"Max. aufeinanderfolgende Leerzeilen:"},
    {u"TFmtBlankLinesFrame.lblMasterHint",
     u"Die Struktur-Separatoren sind derzeit ohne Wirkung: \"Benutzer-Zeilenumbrueche beibehalten (Reflow aus)\" "
     u"ist eingeschaltet. Setzen Sie das Haekchen unten, um sie trotzdem anzuwenden - sie fuegen nur Leerzeilen "
     u"ein und verschieben nie Code. Die Faltung oben greift immer."},
    {u"TFmtBlankLinesFrame.chkApplySeparators", u"Separatoren auch bei beibehaltenen Benutzer-Zeilenumbruechen anwenden"},
    {u"TFmtBlankLinesFrame.gbSeparators", u"Struktur-Separatoren (exakte Anzahl an jeder Grenze)"},
    {u"TFmtBlankLinesFrame.lblInterface", u"Vor Top-Level-Routine (interface):"},
    {u"TFmtBlankLinesFrame.lblImpl", u"Vor Top-Level-Routine (implementation):"},
    {u"TFmtBlankLinesFrame.lblSubsection", u"Vor var/const/type-Subsektion:"},
    {u"TFmtBlankLinesFrame.lblBeforeType", u"Vor type-Schluesselwort:"},
    {u"TFmtBlankLinesFrame.lblAroundSection", u"Um interface/implementation:"},
    {u"TFmtBlankLinesFrame.lblAroundDirectives", u"Um Compiler-Direktiven:"},
    {u"TFmtBlankLinesFrame.lblBeforeVisibility", u"Vor Sichtbarkeit (private/public):"},
    {u"TFmtBlankLinesFrame.lblAroundInitFinal", u"Um initialization/finalization:"},
    {u"TFmtBlankLinesFrame.lblBeforeFinalEnd", u"Vor dem letzten end.:"},
    {u"TFmtBlankLinesFrame.chkKeepAttached", u"Zusammengehoerendes nicht durch Leerzeilen trennen"},
    {u"TFmtBlankLinesFrame.lblNote",
     u"Ein explizit gesetzter Separator darf an seiner Grenze \"Max. aufeinanderfolgende\" ueberschreiten - die "
     u"Faltung greift nur bei beilaeufigen Leerzeilen-Folgen."},


    // Hints
    {u"TFmtBlankLinesFrame.edtMaxConsecutive.Hint",
     u"### Max. aufeinanderfolgende Leerzeilen\n"
     u"\n"
     u"Laengere Folgen von Leerzeilen werden auf so viele gefaltet; 0 entfernt jede Leerzeile. Die Faltung "
     u"greift immer, auch bei beibehaltenen Benutzer-Zeilenumbruechen; Leerzeilen in `asm`-Bloecken "
     u"bleiben. Ein Struktur-Separator darunter darf an seiner eigenen Grenze trotzdem mehr Leerzeilen "
     u"setzen. Erlaubte Werte: 0 bis 100.\n"
     u"\n"
     u"```pascal\n"
     u"// Drei Leerzeilen im Text, 1    // Drei Leerzeilen im Text, 0\n"
     u"X := 1;                          X := 1;\n"
     u"                                 Y := 2;\n"
     u"Y := 2;\n"
     u"```\n"
     u"\n"
     u"> Standard: 1."},
    {u"TFmtBlankLinesFrame.chkApplySeparators.Hint",
     u"### Separatoren auch bei beibehaltenen Benutzer-Zeilenumbruechen anwenden\n"
     u"\n"
     u"Solange *Benutzer-Zeilenumbrueche beibehalten* eingeschaltet ist, sind die Struktur-Separatoren "
     u"darunter abgeschaltet; setzen Sie dieses Haekchen, um sie trotzdem anzuwenden. Sie fuegen nur "
     u"Leerzeilen ein und verschieben oder verbinden nie Code. Das Kaestchen erscheint nur, solange "
     u"*Benutzer-Zeilenumbrueche beibehalten* eingeschaltet ist.\n"
     u"\n"
     u"```pascal\n"
     u"// Aus: nur Ihre eigenen Leerzeilen\n"
     u"uses SysUtils;\n"
     u"type\n"
     u"// An, mit Vor type-Schluesselwort 1\n"
     u"uses SysUtils;\n"
     u"\n"
     u"type\n"
     u"```\n"
     u"\n"
     u"> Standard: Aus."},
    {u"TFmtBlankLinesFrame.edtInterface.Hint",
     u"### Vor Top-Level-Routine (interface)\n"
     u"\n"
     u"Mindestens so viele Leerzeilen vor jedem Routinenkopf (`procedure`, `function`, `constructor`, "
     u"`destructor`) auf oberster Ebene des `interface`-Abschnitts. Vorhandene Leerzeilen zaehlen mit und "
     u"keine wird entfernt; die Zahl ist also ein Minimum und darf *Max. aufeinanderfolgende Leerzeilen* "
     u"uebersteigen. Kommentar- und Attributzeilen direkt ueber einem Kopf bleiben bei ihm: die Leerzeilen "
     u"kommen ueber sie. Wirkt bei ausgeschaltetem *Benutzer-Zeilenumbrueche beibehalten* oder mit "
     u"*Separatoren auch bei beibehaltenen Benutzer-Zeilenumbruechen anwenden*. Erlaubte Werte: 0 bis 100.\n"
     u"\n"
     u"```pascal\n"
     u"// 1\n"
     u"procedure Open;\n"
     u"\n"
     u"// Schliesst die Datei.\n"
     u"procedure Close;\n"
     u"```\n"
     u"\n"
     u"> Standard: 1."},
    {u"TFmtBlankLinesFrame.edtImpl.Hint",
     u"### Vor Top-Level-Routine (implementation)\n"
     u"\n"
     u"Mindestens so viele Leerzeilen vor jedem Routinenkopf auf oberster Ebene des "
     u"`implementation`-Abschnitts; verschachtelte Routinen und Ruempfe bleiben unberuehrt. Vorhandene "
     u"Leerzeilen zaehlen mit und keine wird entfernt; die Zahl ist also ein Minimum und darf *Max. "
     u"aufeinanderfolgende Leerzeilen* uebersteigen. Kommentar- und Attributzeilen direkt ueber einem Kopf "
     u"bleiben bei ihm: die Leerzeilen kommen ueber sie. Wirkt bei ausgeschaltetem "
     u"*Benutzer-Zeilenumbrueche beibehalten* oder mit *Separatoren auch bei beibehaltenen "
     u"Benutzer-Zeilenumbruechen anwenden*. Erlaubte Werte: 0 bis 100.\n"
     u"\n"
     u"```pascal\n"
     u"// 2\n"
     u"end;\n"
     u"\n"
     u"\n"
     u"procedure TFoo.Close;\n"
     u"```\n"
     u"\n"
     u"> Standard: 1."},
    {u"TFmtBlankLinesFrame.edtSubsection.Hint",
     u"### Vor var/const/type-Subsektion\n"
     u"\n"
     u"Mindestens so viele Leerzeilen vor einem Abschnittswort auf Deklarationsebene - `var`, `const`, "
     u"`type`, `label`, `uses`, `threadvar`, `resourcestring` - auf Unit-Ebene, in Klassenkoerpern und vor "
     u"den lokalen Deklarationen einer Routine. Fuer `type` gilt der groessere Wert von diesem und *Vor "
     u"type-Schluesselwort*. Vorhandene Leerzeilen zaehlen mit und keine wird entfernt; die Zahl ist also "
     u"ein Minimum. Wirkt bei ausgeschaltetem *Benutzer-Zeilenumbrueche beibehalten* oder mit *Separatoren "
     u"auch bei beibehaltenen Benutzer-Zeilenumbruechen anwenden*. Erlaubte Werte: 0 bis 100.\n"
     u"\n"
     u"```pascal\n"
     u"// 1\n"
     u"const\n"
     u"  Max = 10;\n"
     u"\n"
     u"var\n"
     u"  Count: Integer;\n"
     u"```\n"
     u"\n"
     u"> Standard: 0."},
    {u"TFmtBlankLinesFrame.edtBeforeType.Hint",
     u"### Vor type-Schluesselwort\n"
     u"\n"
     u"Mindestens so viele Leerzeilen vor einer `type`-Zeile auf Deklarationsebene; es gilt der groessere "
     u"Wert von diesem und *Vor var/const/type-Subsektion*. Vorhandene Leerzeilen zaehlen mit und keine "
     u"wird entfernt; die Zahl ist also ein Minimum. Wirkt bei ausgeschaltetem *Benutzer-Zeilenumbrueche "
     u"beibehalten* oder mit *Separatoren auch bei beibehaltenen Benutzer-Zeilenumbruechen anwenden*. "
     u"Erlaubte Werte: 0 bis 100.\n"
     u"\n"
     u"```pascal\n"
     u"// 1\n"
     u"uses SysUtils;\n"
     u"\n"
     u"type\n"
     u"  TFoo = class\n"
     u"```\n"
     u"\n"
     u"> Standard: 1."},
    {u"TFmtBlankLinesFrame.edtAroundSection.Hint",
     u"### Um interface/implementation\n"
     u"\n"
     u"Mindestens so viele Leerzeilen ueber und unter den Zeilen `interface` und `implementation`. "
     u"Vorhandene Leerzeilen zaehlen mit und keine wird entfernt; die Zahl ist also ein Minimum. Wirkt bei "
     u"ausgeschaltetem *Benutzer-Zeilenumbrueche beibehalten* oder mit *Separatoren auch bei beibehaltenen "
     u"Benutzer-Zeilenumbruechen anwenden*. Erlaubte Werte: 0 bis 100.\n"
     u"\n"
     u"```pascal\n"
     u"// 1\n"
     u"unit Demo;\n"
     u"\n"
     u"interface\n"
     u"\n"
     u"uses SysUtils;\n"
     u"```\n"
     u"\n"
     u"> Standard: 1."},
    {u"TFmtBlankLinesFrame.edtAroundDirectives.Hint",
     u"### Um Compiler-Direktiven\n"
     u"\n"
     u"Mindestens so viele Leerzeilen ueber und unter jeder Zeile, die mit einer Compiler-Direktive "
     u"beginnt (`{$IFDEF}`, `{$ENDIF}`, `{$R Demo.res}` ...), auch zwischen zwei Direktiven-Zeilen in "
     u"Folge. Vorhandene Leerzeilen zaehlen mit und keine wird entfernt; die Zahl ist also ein Minimum. "
     u"Wirkt bei ausgeschaltetem *Benutzer-Zeilenumbrueche beibehalten* oder mit *Separatoren auch bei "
     u"beibehaltenen Benutzer-Zeilenumbruechen anwenden*. Erlaubte Werte: 0 bis 100.\n"
     u"\n"
     u"```pascal\n"
     u"// 1\n"
     u"const\n"
     u"  Max = 10;\n"
     u"\n"
     u"{$IFDEF DEBUG}\n"
     u"\n"
     u"var Trace: Boolean;\n"
     u"\n"
     u"{$ENDIF}\n"
     u"```\n"
     u"\n"
     u"> Standard: 0."},
    {u"TFmtBlankLinesFrame.edtBeforeVisibility.Hint",
     u"### Vor Sichtbarkeit (private/public)\n"
     u"\n"
     u"Mindestens so viele Leerzeilen vor jedem Sichtbarkeitswort (`private`, `protected`, `public`, "
     u"`published`) in einem Klassenkoerper, auch vor dem ersten direkt unter dem Klassenkopf. Vorhandene "
     u"Leerzeilen zaehlen mit und keine wird entfernt; die Zahl ist also ein Minimum. Wirkt bei "
     u"ausgeschaltetem *Benutzer-Zeilenumbrueche beibehalten* oder mit *Separatoren auch bei beibehaltenen "
     u"Benutzer-Zeilenumbruechen anwenden*. Erlaubte Werte: 0 bis 100.\n"
     u"\n"
     u"```pascal\n"
     u"// 1\n"
     u"TFoo = class\n"
     u"\n"
     u"private\n"
     u"  FA: Integer;\n"
     u"\n"
     u"public\n"
     u"  procedure One;\n"
     u"end;\n"
     u"```\n"
     u"\n"
     u"> Standard: 0."},
    {u"TFmtBlankLinesFrame.edtAroundInitFinal.Hint",
     u"### Um initialization/finalization\n"
     u"\n"
     u"Mindestens so viele Leerzeilen ueber und unter den Zeilen `initialization` und `finalization`. "
     u"Vorhandene Leerzeilen zaehlen mit und keine wird entfernt; die Zahl ist also ein Minimum. Wirkt bei "
     u"ausgeschaltetem *Benutzer-Zeilenumbrueche beibehalten* oder mit *Separatoren auch bei beibehaltenen "
     u"Benutzer-Zeilenumbruechen anwenden*. Erlaubte Werte: 0 bis 100.\n"
     u"\n"
     u"```pascal\n"
     u"// 1\n"
     u"end;\n"
     u"\n"
     u"initialization\n"
     u"\n"
     u"  Prepare;\n"
     u"\n"
     u"finalization\n"
     u"\n"
     u"  Cleanup;\n"
     u"```\n"
     u"\n"
     u"> Standard: 0."},
    {u"TFmtBlankLinesFrame.edtBeforeFinalEnd.Hint",
     u"### Vor dem letzten end.\n"
     u"\n"
     u"Mindestens so viele Leerzeilen vor dem `end.`, das die Unit schliesst. Vorhandene Leerzeilen "
     u"zaehlen mit und keine wird entfernt; die Zahl ist also ein Minimum. Wirkt bei ausgeschaltetem "
     u"*Benutzer-Zeilenumbrueche beibehalten* oder mit *Separatoren auch bei beibehaltenen "
     u"Benutzer-Zeilenumbruechen anwenden*. Erlaubte Werte: 0 bis 100.\n"
     u"\n"
     u"```pascal\n"
     u"// 1\n"
     u"  Cleanup;\n"
     u"\n"
     u"end.\n"
     u"```\n"
     u"\n"
     u"> Standard: 0."},
    {u"TFmtBlankLinesFrame.chkKeepAttached.Hint",
     u"### Zusammengehoerendes nicht durch Leerzeilen trennen\n"
     u"\n"
     u"Haelt zwei Arten von Nachbarn zusammen, die die Separatoren sonst trennen wuerden: eine `var`-, "
     u"`const`- oder `type`-Zeile direkt unter dem Kopf ihrer Routine und eine Kommentarzeile direkt ueber "
     u"`interface` oder `implementation`. Wirkt bei ausgeschaltetem *Benutzer-Zeilenumbrueche beibehalten* "
     u"oder mit *Separatoren auch bei beibehaltenen Benutzer-Zeilenumbruechen anwenden*.\n"
     u"\n"
     u"```pascal\n"
     u"// An, mit Vor var/const/type-Subsektion 1\n"
     u"procedure Run;\n"
     u"var\n"
     u"  I: Integer;\n"
     u"```\n"
     u"\n"
     u"> Standard: Aus."},

    {u"val.blanklines.nonneg", u"Alle Leerzeilen-Werte muessen Ganzzahlen >= 0 sein."},
};

} // namespace

// The table is a static array, so the returned span never dangles.
TGermanTextTable GermanBlankLinesFrameTexts() { return CTexts; }

} // namespace kavo::ide
