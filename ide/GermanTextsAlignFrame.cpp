// German texts of the Alignment page (TFmtAlignFrame): captions, hints
// ("<frame>.<component>.Hint") and validation messages.
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

// Caption keys name the frame's check boxes, labels and group boxes. Hint keys name the edits and
// check boxes they explain, so an edit such as edtMaxColumn has a hint but no caption here. Each
// hint is Markdown: a "###" heading, a short explanation, a pascal code block and a "> Standard:"
// line with the default. In the code blocks, the Off example sits in the left column and the On
// example in the right column, padded with spaces so both columns line up. Every pascal word and
// option value stays in backticks and is not translated.
constexpr TGermanText CTexts[] = {
    {u"TFmtAlignFrame.chkPreserveManualColumns",
     u"Handgesetzte Spalten erhalten (mehrfache Leerzeichen vor Kommentar, = oder : nicht zusammenziehen)"},
    {u"TFmtAlignFrame.gbCases", u"Faelle ausrichten"},
    {u"TFmtAlignFrame.chkAssignments", u"Zuweisungen (:=)"},
    {u"TFmtAlignFrame.chkComments", u"Zeilenend-Kommentare"},
    {u"TFmtAlignFrame.chkConst", u"Konstanten (=)"},
    {u"TFmtAlignFrame.chkInit", u"Initialisierungen (=)"},
    {u"TFmtAlignFrame.chkTypeDefs", u"Typdefinitionen (=)"},
    {u"TFmtAlignFrame.chkTypeNames", u"Typnamen (nach :)"},
    {u"TFmtAlignFrame.chkParamTypes", u"Parametertypen"},
    {u"TFmtAlignFrame.chkProperties", u"Properties"},
    {u"TFmtAlignFrame.gbGeneral", u"Grenzen und Kopplung"},
    {u"TFmtAlignFrame.chkTypeColon",
     u"Doppelpunkte vor Typnamen (koppelt Parametertypen / Typnamen / Initialisierungen)"},
    {u"TFmtAlignFrame.lblMaxColumn", u"Max. Spalte:"},
    {u"TFmtAlignFrame.lblMaxUnaligned", u"Max. ueberbrueckte Zeilen:"},
    {u"TFmtAlignFrame.lblNote",
     u"Die ganze Kategorie ist per Default aus.\n\nBeim Einschalten richtet ein eigener Durchgang gleichartige "
     u"Zeilen spaltig aus - ohne Tokens zu verschieben oder Umbrueche zu ueberschreiten."},


    // Hints
    {u"TFmtAlignFrame.chkPreserveManualColumns.Hint",
     u"### Handgesetzte Spalten erhalten\n"
     u"\n"
     u"Zwei oder mehr Leerzeichen oder Tabulatoren, die Sie vor einen Kommentar, ein `=` oder einen `:` "
     u"gesetzt haben, bleiben, wie sie sind; von Hand ausgerichtete Spalten ueberstehen so die "
     u"Leerzeichen-Regeln. Ein einzelnes Leerzeichen wird wie ueblich behandelt. Das wirkt auch, wenn kein "
     u"Ausrichtungsfall eingeschaltet ist.\n"
     u"\n"
     u"```pascal\n"
     u"// Aus                        // An\n"
     u"Alpha = 1; // first           Alpha      = 1;   // first\n"
     u"Beta = 22; // second          Beta       = 22;  // second\n"
     u"```\n"
     u"\n"
     u"> Standard: Aus."},
    {u"TFmtAlignFrame.chkAssignments.Hint",
     u"### Zuweisungen ausrichten\n"
     u"\n"
     u"Richtet das `:=` benachbarter Zuweisungen an einer Spalte aus. Das `:=` einer `for`-Schleife nimmt "
     u"nie teil. Eine Gruppe endet an einer Leerzeile, an einer Zeile, die mit `begin`, `end` oder einer "
     u"Bedingungs-Direktive beginnt, und an einer Zeile ohne `:=` (siehe *Max. ueberbrueckte Zeilen*).\n"
     u"\n"
     u"```pascal\n"
     u"// Aus                        // An\n"
     u"X := 1;                       X    := 1;\n"
     u"Long := 2;                    Long := 2;\n"
     u"```\n"
     u"\n"
     u"> Standard: Aus."},
    {u"TFmtAlignFrame.chkComments.Hint",
     u"### Zeilenend-Kommentare ausrichten\n"
     u"\n"
     u"Richtet die Kommentare am Ende benachbarter Codezeilen an einer Spalte aus.\n"
     u"\n"
     u"```pascal\n"
     u"// Aus                        // An\n"
     u"X := 1; // first              X := 1;    // first\n"
     u"Long := 2; // second          Long := 2; // second\n"
     u"```\n"
     u"\n"
     u"> Standard: Aus."},
    {u"TFmtAlignFrame.chkConst.Hint",
     u"### Konstanten (=)\n"
     u"\n"
     u"Richtet das `=` der Deklarationen eines `const`-Abschnitts aus.\n"
     u"\n"
     u"```pascal\n"
     u"// Aus                        // An\n"
     u"Alpha = 1;                    Alpha = 1;\n"
     u"Beta = 22;                    Beta  = 22;\n"
     u"```\n"
     u"\n"
     u"> Standard: Aus."},
    {u"TFmtAlignFrame.chkInit.Hint",
     u"### Initialisierungen (=)\n"
     u"\n"
     u"Richtet das `=` initialisierter Variablen (`var X: Integer = 5;`) und initialisierter Record- und "
     u"Klassenfelder aus. Wirkt auch, solange *Doppelpunkte vor Typnamen* eingeschaltet ist.\n"
     u"\n"
     u"```pascal\n"
     u"// Aus                        // An\n"
     u"X: Integer = 5;               X: Integer   = 5;\n"
     u"Name: string = 'a';           Name: string = 'a';\n"
     u"```\n"
     u"\n"
     u"> Standard: Aus."},
    {u"TFmtAlignFrame.chkTypeDefs.Hint",
     u"### Typdefinitionen (=)\n"
     u"\n"
     u"Richtet das `=` der Deklarationen eines `type`-Abschnitts aus.\n"
     u"\n"
     u"```pascal\n"
     u"// Aus                        // An\n"
     u"TName = string;               TName   = string;\n"
     u"TLongId = Integer;            TLongId = Integer;\n"
     u"```\n"
     u"\n"
     u"> Standard: Aus."},
    {u"TFmtAlignFrame.chkTypeNames.Hint",
     u"### Typnamen (nach :)\n"
     u"\n"
     u"Richtet die Typen nach dem `:` von `var`- und `const`-Deklarationen und von Record- und "
     u"Klassenfeldern aus; jeder Doppelpunkt bleibt bei seinem Namen. Wirkt auch, solange *Doppelpunkte "
     u"vor Typnamen* eingeschaltet ist.\n"
     u"\n"
     u"```pascal\n"
     u"// Aus                        // An\n"
     u"X: Integer;                   X:    Integer;\n"
     u"Name: string;                 Name: string;\n"
     u"```\n"
     u"\n"
     u"> Standard: Aus."},
    {u"TFmtAlignFrame.chkParamTypes.Hint",
     u"### Parametertypen\n"
     u"\n"
     u"Richtet die Typen nach dem `:` von Parametern aus, die in einem mehrzeiligen Routinenkopf je einer "
     u"pro Zeile stehen. Die Zeile mit der oeffnenden Klammer nimmt nicht teil, und eine Zeile, die mit "
     u"`const` oder `var` beginnt, beendet die Gruppe. Wirkt auch, solange *Doppelpunkte vor Typnamen* "
     u"eingeschaltet ist.\n"
     u"\n"
     u"```pascal\n"
     u"// Aus                        // An\n"
     u"procedure Put(Key: string;    procedure Put(Key: string;\n"
     u"  Value: Integer;               Value:   Integer;\n"
     u"  Enabled: Boolean);            Enabled: Boolean);\n"
     u"```\n"
     u"\n"
     u"> Standard: Aus."},
    {u"TFmtAlignFrame.chkProperties.Hint",
     u"### Properties\n"
     u"\n"
     u"Richtet die Typen nach dem `:` benachbarter Property-Deklarationen aus.\n"
     u"\n"
     u"```pascal\n"
     u"// An\n"
     u"property Count:    Integer read FCount;\n"
     u"property LongName: string read FName;\n"
     u"```\n"
     u"\n"
     u"> Standard: Aus."},
    {u"TFmtAlignFrame.chkTypeColon.Hint",
     u"### Doppelpunkte vor Typnamen\n"
     u"\n"
     u"Richtet Typnamen, Parametertypen und Initialisierungen gemeinsam aus: der Formatter verhaelt sich, "
     u"als waeren diese drei Faelle eingeschaltet. Solange dies eingeschaltet ist, sind ihre drei "
     u"Kaestchen ausgeblendet; ihre eigenen Einstellungen bleiben erhalten und zaehlen wieder, sobald es "
     u"ausgeschaltet ist.\n"
     u"\n"
     u"```pascal\n"
     u"// An\n"
     u"X:    Integer = 5;\n"
     u"Name: string  = 'a';\n"
     u"```\n"
     u"\n"
     u"> Standard: Aus."},
    {u"TFmtAlignFrame.edtMaxColumn.Hint",
     u"### Maximale Ankerspalte\n"
     u"\n"
     u"Die hoechste Spalte, ab 0 am Zeilenanfang gezaehlt, bis zu der ein Ausrichtungspunkt aufgefuellt "
     u"wird. Eine Zeile, deren Punkt schon auf oder hinter ihr liegt, behaelt ein einzelnes Leerzeichen. "
     u"Erlaubte Werte: 1 bis 100000.\n"
     u"\n"
     u"```pascal\n"
     u"// Max. Spalte 8, Zuweisungen ausgerichtet\n"
     u"A       := 1;\n"
     u"VeryLongName := 2;\n"
     u"```\n"
     u"\n"
     u"> Standard: 60."},
    {u"TFmtAlignFrame.edtMaxUnaligned.Hint",
     u"### Max. ueberbrueckte Zeilen\n"
     u"\n"
     u"Wie viele Zeilen ohne Ausrichtungspunkt eine Gruppe ueberbruecken darf. Bei 0 beendet jede solche "
     u"Zeile - etwa eine Kommentarzeile - die Gruppe. Leerzeilen und Zeilen, die mit `begin`, `end` oder "
     u"einer Bedingungs-Direktive beginnen, beenden sie immer. Erlaubte Werte: 0 bis 100000.\n"
     u"\n"
     u"```pascal\n"
     u"// 0                          // 1\n"
     u"A: Integer;                   A:        Integer;\n"
     u"// note                       // note\n"
     u"LongName: string;             LongName: string;\n"
     u"```\n"
     u"\n"
     u"> Standard: 0."},

    {u"val.align.maxcolumn", u"Die maximale Spalte muss eine positive Ganzzahl sein."},
    {u"val.align.maxunaligned", u"Die maximale Anzahl ueberbrueckter Zeilen muss >= 0 sein."},
};

} // namespace

// The span points at the static array, so it stays valid for the whole process.
TGermanTextTable GermanAlignFrameTexts() { return CTexts; }

} // namespace kavo::ide
