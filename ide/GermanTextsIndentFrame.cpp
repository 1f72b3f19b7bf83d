// German texts of the Indentation page (TFmtIndentFrame): captions, items,
// hints ("<frame>.<component>.Hint") and validation messages.
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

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

    {u"val.indent.continuation", u"Der Fortsetzungs-Einzug muss eine positive Ganzzahl sein."},
    {u"val.indent.capcolumn", u"Die Spaltengrenze (kein Einzug ab) muss eine positive Ganzzahl sein."},
};

} // namespace

TGermanTextTable GermanIndentFrameTexts() { return CTexts; }

} // namespace kavo::ide
