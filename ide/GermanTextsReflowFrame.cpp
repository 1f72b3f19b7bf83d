// German texts of the Reflow page (TFmtReflowFrame): captions, items, hints
// ("<frame>.<component>.Hint") and validation messages.
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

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

    {u"val.reflow.rightmargin", u"Der rechte Rand (RightMargin) muss eine positive Ganzzahl sein."},
};

} // namespace

TGermanTextTable GermanReflowFrameTexts() { return CTexts; }

} // namespace kavo::ide
