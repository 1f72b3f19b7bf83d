// German texts of the Line breaks page (TFmtLineBreaksFrame): captions, items and hints
// ("<frame>.<component>.Hint").
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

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
};

} // namespace

TGermanTextTable GermanLineBreaksFrameTexts() { return CTexts; }

} // namespace kavo::ide
