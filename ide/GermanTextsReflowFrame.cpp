// German texts of the Reflow page (TFmtReflowFrame): captions, items, hints
// ("<frame>.<component>.Hint") and validation messages.
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

// Most combo boxes here have Item0 to Item2, but cmbInheritances and cmbArrayInit have a fourth
// entry, Item3 "Wenn zu lang", which lblNote explains. lblMasterHint quotes the caption of
// chkKeepUserLinebreaks on the line-breaks page word for word. edtRightMargin.Hint names *Umbruch
// nach := einsammeln* from that same page. When either caption changes, these quotes have to
// change with it. The range 1 to 100000 and the default 120 in that hint are plain text, and
// nothing in this table enforces them.
constexpr TGermanText CTexts[] = {
    {u"TFmtReflowFrame.lblMasterHint",
     u"Die Optionen dieser Seite sind derzeit ohne Wirkung: auf der Seite \"Zeilenumbrueche\" ist "
     u"\"Benutzer-Zeilenumbrueche beibehalten (Reflow aus)\" eingeschaltet. Dort ausschalten, um das "
     u"Spalten-Reflow zu aktivieren."},
    {u"TFmtReflowFrame.gbElements", u"Element-Umbrueche"},
    {u"TFmtReflowFrame.gbColumns", u"Spalten-Umbruch (Reflow)"},

    {u"TFmtReflowFrame.lblVarConst", u"var/const: ein Element pro Zeile:"},
    {u"TFmtReflowFrame.cmbVarConst.Item0", u"Wie eingegeben"},
    {u"TFmtReflowFrame.cmbVarConst.Item1", u"Zusammenziehen"},
    {u"TFmtReflowFrame.cmbVarConst.Item2", u"Umbrechen"},

    {u"TFmtReflowFrame.lblLabel", u"label: ein Element pro Zeile:"},
    {u"TFmtReflowFrame.cmbLabel.Item0", u"Wie eingegeben"},
    {u"TFmtReflowFrame.cmbLabel.Item1", u"Zusammenziehen"},
    {u"TFmtReflowFrame.cmbLabel.Item2", u"Umbrechen"},

    {u"TFmtReflowFrame.lblAfterLabel", u"Anweisung nach Goto-Label:"},
    {u"TFmtReflowFrame.cmbAfterLabel.Item0", u"Wie eingegeben"},
    {u"TFmtReflowFrame.cmbAfterLabel.Item1", u"Zusammenziehen"},
    {u"TFmtReflowFrame.cmbAfterLabel.Item2", u"Umbrechen"},

    {u"TFmtReflowFrame.lblParamTypes", u"Parameter je Zeile (Aufruf):"},
    {u"TFmtReflowFrame.cmbParamTypes.Item0", u"Wie eingegeben"},
    {u"TFmtReflowFrame.cmbParamTypes.Item1", u"Zusammenziehen"},
    {u"TFmtReflowFrame.cmbParamTypes.Item2", u"Umbrechen"},

    {u"TFmtReflowFrame.lblParamValues", u"Parameter je Zeile (Definition):"},
    {u"TFmtReflowFrame.cmbParamValues.Item0", u"Wie eingegeben"},
    {u"TFmtReflowFrame.cmbParamValues.Item1", u"Zusammenziehen"},
    {u"TFmtReflowFrame.cmbParamValues.Item2", u"Umbrechen"},

    {u"TFmtReflowFrame.lblFunctionType", u"Rueckgabetyp eigene Zeile:"},
    {u"TFmtReflowFrame.cmbFunctionType.Item0", u"Wie eingegeben"},
    {u"TFmtReflowFrame.cmbFunctionType.Item1", u"Zusammenziehen"},
    {u"TFmtReflowFrame.cmbFunctionType.Item2", u"Umbrechen"},

    {u"TFmtReflowFrame.lblInheritances", u"Vererbungsliste umbrechen:"},
    {u"TFmtReflowFrame.cmbInheritances.Item0", u"Wie eingegeben"},
    {u"TFmtReflowFrame.cmbInheritances.Item1", u"Zusammenziehen"},
    {u"TFmtReflowFrame.cmbInheritances.Item2", u"Umbrechen"},
    {u"TFmtReflowFrame.cmbInheritances.Item3", u"Wenn zu lang"},

    {u"TFmtReflowFrame.lblArrayInit", u"Array-/Enum-Initialisierung:"},
    {u"TFmtReflowFrame.cmbArrayInit.Item0", u"Wie eingegeben"},
    {u"TFmtReflowFrame.cmbArrayInit.Item1", u"Zusammenziehen"},
    {u"TFmtReflowFrame.cmbArrayInit.Item2", u"Umbrechen"},
    {u"TFmtReflowFrame.cmbArrayInit.Item3", u"Wenn zu lang"},

    {u"TFmtReflowFrame.lblProperty", u"Property (Accessoren je Zeile):"},
    {u"TFmtReflowFrame.cmbProperty.Item0", u"Wie eingegeben"},
    {u"TFmtReflowFrame.cmbProperty.Item1", u"Zusammenziehen"},
    {u"TFmtReflowFrame.cmbProperty.Item2", u"Umbrechen"},

    {u"TFmtReflowFrame.lblRightMargin", u"Rechter Rand (Spalte):"},
    {u"TFmtReflowFrame.lblNote", u"\"Wenn zu lang\" bricht nur um, wenn die Zeile den rechten Rand ueberschreitet."},


    // Hints
    {u"TFmtReflowFrame.cmbVarConst.Hint",
     u"### Element-Umbruch: var/const\n"
     u"\n"
     u"Mit Kommas aufgezaehlte Namen einer `var`- oder `const`-Deklaration wie `A, B, C: Integer`: jeder "
     u"auf einer eigenen Zeile (Umbrechen) oder alle auf einer Zeile (Zusammenziehen). Parameterlisten "
     u"bleiben unberuehrt.\n"
     u"\n"
     u"```pascal\n"
     u"// Zusammenziehen             // Umbrechen\n"
     u"var A, B, C: Integer;         var A,\n"
     u"                                B,\n"
     u"                                C: Integer;\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtReflowFrame.cmbLabel.Hint",
     u"### Element-Umbruch: label\n"
     u"\n"
     u"Die Namen einer `label`-Deklaration: jeder auf einer eigenen Zeile (Umbrechen) oder alle auf einer "
     u"Zeile (Zusammenziehen).\n"
     u"\n"
     u"```pascal\n"
     u"// Zusammenziehen             // Umbrechen\n"
     u"label Retry, Done;            label Retry,\n"
     u"                                Done;\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtReflowFrame.cmbAfterLabel.Hint",
     u"### Element-Umbruch: Anweisung nach einem Goto-Label\n"
     u"\n"
     u"Die Anweisung nach dem Doppelpunkt eines Goto-Labels: neben dem Label (Zusammenziehen) oder auf der "
     u"naechsten Zeile (Umbrechen).\n"
     u"\n"
     u"```pascal\n"
     u"// Zusammenziehen             // Umbrechen\n"
     u"Done: Exit;                   Done:\n"
     u"                              Exit;\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtReflowFrame.cmbParamTypes.Hint",
     u"### Parameter-Umbruch: der Aufruf\n"
     u"\n"
     u"Die Argumente eines Aufrufs, an den Kommas in seinen Klammern: ein Argument pro Zeile (Umbrechen) "
     u"oder alle auf einer Zeile (Zusammenziehen).\n"
     u"\n"
     u"```pascal\n"
     u"// Zusammenziehen             // Umbrechen\n"
     u"Send(Target, Data, Size);     Send(Target,\n"
     u"                                Data,\n"
     u"                                Size);\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtReflowFrame.cmbParamValues.Hint",
     u"### Parameter-Umbruch: die Definition\n"
     u"\n"
     u"Die Parametergruppen eines Routinenkopfs, an den Semikolons in seinen Klammern: eine Gruppe pro "
     u"Zeile (Umbrechen) oder alle auf einer Zeile (Zusammenziehen).\n"
     u"\n"
     u"```pascal\n"
     u"// Zusammenziehen\n"
     u"procedure Put(const Key: string; Value: Integer);\n"
     u"// Umbrechen\n"
     u"procedure Put(const Key: string;\n"
     u"  Value: Integer);\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtReflowFrame.cmbFunctionType.Hint",
     u"### Rueckgabetyp auf eigener Zeile\n"
     u"\n"
     u"Der Ergebnistyp eines Funktionskopfs: nach dem Doppelpunkt auf der Zeile des Kopfs (Zusammenziehen) "
     u"oder auf der naechsten Zeile (Umbrechen).\n"
     u"\n"
     u"```pascal\n"
     u"// Zusammenziehen             // Umbrechen\n"
     u"function Count: Integer;      function Count:\n"
     u"                                Integer;\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtReflowFrame.cmbInheritances.Hint",
     u"### Vererbungsliste umbrechen\n"
     u"\n"
     u"Die Vorfahren in den Klammern eines Klassen- oder Interface-Kopfs, an den Kommas.\n"
     u"\n"
     u"| Wert | Wirkung |\n"
     u"|---|---|\n"
     u"| Wie eingegeben | die Liste bleibt, wie sie ist |\n"
     u"| Zusammenziehen | alle Vorfahren auf einer Zeile |\n"
     u"| Umbrechen | ein Vorfahr pro Zeile |\n"
     u"| Wenn zu lang | ein Vorfahr pro Zeile nur, wenn der Kopf, auf eine Zeile gezogen, breiter als der "
     u"*Rechte Rand* waere; sonst zusammengezogen |\n"
     u"\n"
     u"```pascal\n"
     u"// Umbrechen\n"
     u"TFoo = class(TInterfacedObject,\n"
     u"  IOne,\n"
     u"  ITwo)\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtReflowFrame.cmbArrayInit.Hint",
     u"### Array-/Enum-Initialisierung\n"
     u"\n"
     u"Die Elemente einer Klammerliste nach `=` - Array-Konstanten und Aufzaehlungstypen - an den Kommas. "
     u"In der Liste verschachtelte Klammern behalten ihr eigenes Layout.\n"
     u"\n"
     u"| Wert | Wirkung |\n"
     u"|---|---|\n"
     u"| Wie eingegeben | die Liste bleibt, wie sie ist |\n"
     u"| Zusammenziehen | alle Elemente auf einer Zeile |\n"
     u"| Umbrechen | ein Element pro Zeile |\n"
     u"| Wenn zu lang | ein Element pro Zeile nur, wenn die Deklaration, auf eine Zeile gezogen, breiter "
     u"als der *Rechte Rand* waere; sonst zusammengezogen |\n"
     u"\n"
     u"```pascal\n"
     u"// Zusammenziehen             // Umbrechen\n"
     u"TColor = (clRed, clBlue);     TColor = (clRed,\n"
     u"                                clBlue);\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtReflowFrame.cmbProperty.Hint",
     u"### Property-Umbruch\n"
     u"\n"
     u"Die Angaben einer Property-Deklaration (`read`, `write`, `stored`, `default` und die uebrigen): "
     u"jede auf einer eigenen Zeile (Umbrechen) oder die ganze Deklaration bis zu ihrem Semikolon auf "
     u"einer Zeile (Zusammenziehen).\n"
     u"\n"
     u"```pascal\n"
     u"// Zusammenziehen\n"
     u"property Count: Integer read FCount write SetCount;\n"
     u"// Umbrechen\n"
     u"property Count: Integer\n"
     u"  read FCount\n"
     u"  write SetCount;\n"
     u"```\n"
     u"\n"
     u"> Standard: Wie eingegeben.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},
    {u"TFmtReflowFrame.edtRightMargin.Hint",
     u"### Rechter Rand (Spalte)\n"
     u"\n"
     u"Die Breite, an der *Wenn zu lang* (Vererbungsliste, Array-Initialisierung) und *Umbruch nach := "
     u"einsammeln* auf der Seite *Zeilenumbrueche* messen: der betroffene Code auf eine Zeile gezogen, "
     u"ohne Einzug. An dieser Spalte wird nichts von selbst umbrochen. Erlaubte Werte: 1 bis 100000.\n"
     u"\n"
     u"```pascal\n"
     u"// Wenn zu lang, rechter Rand 40\n"
     u"TFoo = class(TBase, IOne);\n"
     u"TLongerName = class(TInterfacedObject,\n"
     u"  IFirstInterface,\n"
     u"  ISecondInterface);\n"
     u"```\n"
     u"\n"
     u"> Standard: 120.\n"
     u">\n"
     u"> Wirkt nur bei ausgeschaltetem *Zeilenumbrueche beibehalten*."},

    {u"val.reflow.rightmargin", u"Der rechte Rand (RightMargin) muss eine positive Ganzzahl sein."},
};

} // namespace

// Returns the Reflow page's table. It also holds val.reflow.rightmargin, a key that does not
// follow the frame.component scheme and carries the message for a right margin that is not a
// positive integer.
TGermanTextTable GermanReflowFrameTexts() { return CTexts; }

} // namespace kavo::ide
