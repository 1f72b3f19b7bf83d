// German texts of the Line breaks page (TFmtLineBreaksFrame): captions, items and hints
// ("<frame>.<component>.Hint").
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

// Maps each key to its German text. A key is the frame class name, a dot and the component name,
// with .ItemN added for combo box entries counted from 0, or .Hint added for the hint text. Every
// combo box on this page has exactly three entries, Item0 to Item2. Each hint is one Markdown
// string that the compiler joins from adjacent u literals, with \n as the line breaks. In the
// two-column pascal samples the left column is padded to 30 characters so that both columns line
// up in a fixed-width font. An edited sample line has to keep that padding.
constexpr TGermanText CTexts[] = {
    {u"TFmtLineBreaksFrame.chkKeepUserLinebreaks", u"Benutzer-Zeilenumbrueche beibehalten (Reflow aus)"},
    {u"TFmtLineBreaksFrame.gbReflow", u"Umbruch-Regeln"},
    {u"TFmtLineBreaksFrame.chkElseOnSameLineAsEnd", u"end und else auf einer Zeile zusammenfuehren"},

    {u"TFmtLineBreaksFrame.lblBeginStyle", u"Platzierung von begin:"},
    {u"TFmtLineBreaksFrame.cmbBeginStyle.Item0", u"Wie eingegeben"},
    {u"TFmtLineBreaksFrame.cmbBeginStyle.Item1", u"Am Zeilenende (K&R)"},
    {u"TFmtLineBreaksFrame.cmbBeginStyle.Item2", u"Eigene Zeile (Allman)"},

    {u"TFmtLineBreaksFrame.lblElseIf", u"else if:"},
    {u"TFmtLineBreaksFrame.cmbElseIf.Item0", u"Wie eingegeben"},
    {u"TFmtLineBreaksFrame.cmbElseIf.Item1", u"Zusammenziehen"},
    {u"TFmtLineBreaksFrame.cmbElseIf.Item2", u"Umbrechen"},

    {u"TFmtLineBreaksFrame.lblThen", u"then:"},
    {u"TFmtLineBreaksFrame.cmbThen.Item0", u"Wie eingegeben"},
    {u"TFmtLineBreaksFrame.cmbThen.Item1", u"Zusammenziehen"},
    {u"TFmtLineBreaksFrame.cmbThen.Item2", u"Umbrechen"},

    {u"TFmtLineBreaksFrame.lblAfterUses", u"nach uses:"},
    {u"TFmtLineBreaksFrame.cmbAfterUses.Item0", u"Wie eingegeben"},
    {u"TFmtLineBreaksFrame.cmbAfterUses.Item1", u"Zusammenziehen"},
    {u"TFmtLineBreaksFrame.cmbAfterUses.Item2", u"Umbrechen"},

    {u"TFmtLineBreaksFrame.lblUseElement", u"uses: eine Unit pro Zeile:"},
    {u"TFmtLineBreaksFrame.cmbUseElement.Item0", u"Wie eingegeben"},
    {u"TFmtLineBreaksFrame.cmbUseElement.Item1", u"Zusammenziehen"},
    {u"TFmtLineBreaksFrame.cmbUseElement.Item2", u"Umbrechen"},

    {u"TFmtLineBreaksFrame.lblAfterBegin", u"nach begin (erste Anweisung):"},
    {u"TFmtLineBreaksFrame.cmbAfterBegin.Item0", u"Wie eingegeben"},
    {u"TFmtLineBreaksFrame.cmbAfterBegin.Item1", u"Zusammenziehen"},
    {u"TFmtLineBreaksFrame.cmbAfterBegin.Item2", u"Umbrechen"},

    {u"TFmtLineBreaksFrame.lblSimpleInstr", u"Anweisung nach then/do/else:"},
    {u"TFmtLineBreaksFrame.cmbSimpleInstr.Item0", u"Wie eingegeben"},
    {u"TFmtLineBreaksFrame.cmbSimpleInstr.Item1", u"Zusammenziehen"},
    {u"TFmtLineBreaksFrame.cmbSimpleInstr.Item2", u"Umbrechen"},

    {u"TFmtLineBreaksFrame.lblSemicolon", u"nach Semikolon (Anweisung/Zeile):"},
    {u"TFmtLineBreaksFrame.cmbSemicolon.Item0", u"Wie eingegeben"},
    {u"TFmtLineBreaksFrame.cmbSemicolon.Item1", u"Zusammenziehen"},
    {u"TFmtLineBreaksFrame.cmbSemicolon.Item2", u"Umbrechen"},

    {u"TFmtLineBreaksFrame.chkJoinWrappedAssignment", u"Umbruch nach := einsammeln, wenn die Anweisung in den Rand passt"},
    {u"TFmtLineBreaksFrame.lblAdvisory",
     u"Weitere Umbruch-Optionen (Parameter, Rueckgabetyp, Vererbung, Array, Property) stehen auf der Seite "
     u"\"Reflow\".\n\nDie Leerzeilen-Steuerung findet sich auf der Seite \"Leerzeilen\"."},

    // Hints
    {u"TFmtLineBreaksFrame.chkKeepUserLinebreaks.Hint",
     u"### Benutzer-Zeilenumbrueche beibehalten\n"
     u"\n"
     u"Solange dies eingeschaltet ist, verschiebt der Formatter keinen Zeilenumbruch: jede Zeile bleibt, "
     u"wie Sie sie geschrieben haben, und nur Einzug, Leerzeichen, Schreibweise und Ausrichtung aendern "
     u"sich innerhalb der Zeilen. Die Umbruch-Regeln darunter und alles auf der Seite *Reflow* bleiben "
     u"dann ohne Wirkung, und die Struktur-Separatoren der Seite *Leerzeilen* greifen nur, wenn diese "
     u"Seite es verlangt. Folgen von Leerzeilen werden weiterhin auf *Max. aufeinanderfolgende Leerzeilen* "
     u"gefaltet.\n"
     u"\n"
     u"```pascal\n"
     u"// An (wie geschrieben)       // Aus (die Regeln greifen)\n"
     u"if Ready then                 if Ready then\n"
     u"  begin                         begin\n"
     u"    Start;                        Start;\n"
     u"  end                           end else\n"
     u"else                              Wait;\n"
     u"  Wait;\n"
     u"```\n"
     u"\n"
     u"> Standard: An."},
    {u"TFmtLineBreaksFrame.chkElseOnSameLineAsEnd.Hint",
     u"### end und else auf einer Zeile zusammenfuehren\n"
     u"\n"
     u"Ein `else`, das auf der Zeile nach einem `end` steht, wird zu ihm hinaufgezogen: `end else`. Die "
     u"Anweisung nach dem `else` behaelt ihre eigene Zeile.\n"
     u"\n"
     u"```pascal\n"
     u"// Aus                        // An\n"
     u"if Ready then                 if Ready then\n"
     u"  begin                         begin\n"
     u"    Start;                        Start;\n"
     u"  end                           end else\n"
     u"else                              Wait;\n"
     u"  Wait;\n"
     u"```\n"
     u"\n"
     u"> Standard: An.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtLineBreaksFrame.cmbBeginStyle.Hint",
     u"### Platzierung von begin\n"
     u"\n"
     u"Wohin das `begin` eines Blocks nach `then`, `else` oder `do` kommt.\n"
     u"\n"
     u"| Wert | Wirkung |\n"
     u"|---|---|\n"
     u"| Wie eingegeben | `begin` bleibt, wo Sie es geschrieben haben |\n"
     u"| Am Zeilenende (K&R) | `begin` wird auf die Zeile seines `then`, `else` oder `do` hinaufgezogen |\n"
     u"| Eigene Zeile (Allman) | `begin` kommt auf eine eigene Zeile; ebenso ein `begin` hinter einer "
     u"Deklaration, etwa einem Routinenkopf |\n"
     u"\n"
     u"```pascal\n"
     u"// Am Zeilenende (K&R)        // Eigene Zeile (Allman)\n"
     u"if Ready then begin           if Ready then\n"
     u"  Start;                        begin\n"
     u"end;                              Start;\n"
     u"                                end;\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtLineBreaksFrame.cmbElseIf.Hint",
     u"### Umbruch zwischen else und if\n"
     u"\n"
     u"Ob ein `if` nach `else` neben ihm bleibt (Zusammenziehen) oder eine eigene Zeile beginnt "
     u"(Umbrechen). Ein `else if` innerhalb eines Ausdrucks bleibt unberuehrt.\n"
     u"\n"
     u"```pascal\n"
     u"// Zusammenziehen             // Umbrechen\n"
     u"if A then X                   if A then X\n"
     u"else if B then Y;             else\n"
     u"                                if B then Y;\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtLineBreaksFrame.cmbThen.Hint",
     u"### Umbruch vor then\n"
     u"\n"
     u"Ob `then` am Ende seiner Bedingung bleibt (Zusammenziehen) oder eine eigene Zeile beginnt "
     u"(Umbrechen). Ein `then` in einem if-Ausdruck oder in Klammern wird nie verschoben.\n"
     u"\n"
     u"```pascal\n"
     u"// Zusammenziehen             // Umbrechen\n"
     u"if Ready then Start;          if Ready\n"
     u"                              then Start;\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtLineBreaksFrame.cmbAfterUses.Hint",
     u"### Umbruch nach uses\n"
     u"\n"
     u"Ob die erste Unit einer `uses`-Klausel auf der `uses`-Zeile bleibt (Zusammenziehen) oder die Liste "
     u"auf der naechsten Zeile beginnt (Umbrechen).\n"
     u"\n"
     u"```pascal\n"
     u"// Zusammenziehen             // Umbrechen\n"
     u"uses SysUtils, Classes;       uses\n"
     u"                                SysUtils, Classes;\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtLineBreaksFrame.cmbUseElement.Hint",
     u"### Eine Unit pro Zeile in uses\n"
     u"\n"
     u"Umbrechen gibt jeder Unit einer `uses`-Klausel eine eigene Zeile und bricht nach jedem Komma um; "
     u"Zusammenziehen holt die Units auf eine Zeile.\n"
     u"\n"
     u"```pascal\n"
     u"// Zusammenziehen             // Umbrechen\n"
     u"uses SysUtils, Classes, Math; uses SysUtils,\n"
     u"                                Classes,\n"
     u"                                Math;\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtLineBreaksFrame.cmbAfterBegin.Hint",
     u"### Umbruch nach begin\n"
     u"\n"
     u"Ob die erste Anweisung nach einem `begin` neben ihm bleibt (Zusammenziehen) oder auf die naechste "
     u"Zeile kommt (Umbrechen). Das gilt fuer jedes `begin`, auch das eines Routinenrumpfs; mit Umbrechen "
     u"wird auch ein leeres `begin end` getrennt.\n"
     u"\n"
     u"```pascal\n"
     u"// Zusammenziehen             // Umbrechen\n"
     u"while Busy do                 while Busy do\n"
     u"  begin Step;                   begin\n"
     u"    Check;                        Step;\n"
     u"  end;                            Check;\n"
     u"                                end;\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtLineBreaksFrame.cmbSimpleInstr.Hint",
     u"### Umbruch vor einer einfachen Anweisung\n"
     u"\n"
     u"Eine Anweisung ausser einem `begin`-Block nach `then`, `do`, `else`, `except` oder `finally`: neben "
     u"ihrem Schluesselwort (Zusammenziehen) oder auf einer eigenen Zeile (Umbrechen). Ein `if` nach "
     u"`else` folgt stattdessen *else if*.\n"
     u"\n"
     u"```pascal\n"
     u"// Zusammenziehen             // Umbrechen\n"
     u"if Ready then Start           if Ready then\n"
     u"else Wait;                      Start\n"
     u"                              else\n"
     u"                                Wait;\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtLineBreaksFrame.cmbSemicolon.Hint",
     u"### Umbruch nach Semikolon\n"
     u"\n"
     u"Der Zeilenumbruch nach dem Semikolon jeder Anweisung eines Blocks. Umbrechen setzt nebeneinander "
     u"geschriebene Anweisungen auf eigene Zeilen; Zusammenziehen holt die naechste Anweisung - und das "
     u"`end` des Blocks - auf die Zeile des Semikolons. Semikolons in Klammern und in Deklarationen "
     u"bleiben unberuehrt.\n"
     u"\n"
     u"```pascal\n"
     u"// Wie eingegeben             // Umbrechen\n"
     u"A := 1; B := 2;               A := 1;\n"
     u"                              B := 2;\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtLineBreaksFrame.chkJoinWrappedAssignment.Hint",
     u"### Umbruch nach := einsammeln\n"
     u"\n"
     u"Ist eine Zuweisung direkt nach `:=` umbrochen und passt die ganze Anweisung, ohne Einzug auf eine "
     u"Zeile gezogen, in den *Rechten Rand* der Seite *Reflow*, wird der Umbruch entfernt. Eine Anweisung "
     u"ueber mehr als zwei Zeilen, eine mit `begin` oder `end` (eine anonyme Methode) und eine ohne "
     u"eigenes Semikolon bleiben, wie sie sind.\n"
     u"\n"
     u"```pascal\n"
     u"// Aus                        // An\n"
     u"Total :=                      Total := Price * Count;\n"
     u"  Price * Count;\n"
     u"```\n"
     u"\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
};

} // namespace

// Returns the table built from CTexts. The array is constexpr at namespace scope and so has static
// storage duration, which means the array the result is built from never goes out of scope. The
// anonymous namespace keeps this CTexts local to the file, so the arrays with the same name in the
// other texts files do not clash.
TGermanTextTable GermanLineBreaksFrameTexts() { return CTexts; }

} // namespace kavo::ide
