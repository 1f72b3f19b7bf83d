// German texts of the Spacing page (TFmtSpacingFrame): captions, items and hints
// ("<frame>.<component>.Hint").
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

constexpr TGermanText CTexts[] = {
    {u"TFmtSpacingFrame.gbGeneral", u"Satzzeichen"},
    {u"TFmtSpacingFrame.gbOperators", u"Operatoren"},
    {u"TFmtSpacingFrame.gbBrackets", u"Klammern"},
    {u"TFmtSpacingFrame.gbComments", u"Kommentare"},
    {u"TFmtSpacingFrame.gbConflict", u"Konflikte"},

    {u"TFmtSpacingFrame.lblColon", u"Doppelpunkt:"},
    {u"TFmtSpacingFrame.cmbColon.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbColon.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbColon.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbColon.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbColon.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.lblColonFormat", u"Format-Doppelpunkt (x:8:2):"},
    {u"TFmtSpacingFrame.cmbColonFormat.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbColonFormat.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbColonFormat.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbColonFormat.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbColonFormat.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.lblComma", u"Komma:"},
    {u"TFmtSpacingFrame.cmbComma.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbComma.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbComma.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbComma.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbComma.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.lblSemicolon", u"Semikolon:"},
    {u"TFmtSpacingFrame.cmbSemicolon.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbSemicolon.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbSemicolon.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbSemicolon.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbSemicolon.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.lblAssign", u"Zuweisung:"},
    {u"TFmtSpacingFrame.cmbAssign.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbAssign.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbAssign.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbAssign.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbAssign.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.lblMath", u"Binaere Operatoren:"},
    {u"TFmtSpacingFrame.cmbMath.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbMath.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbMath.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbMath.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbMath.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.lblUnary", u"Unaere Operatoren:"},
    {u"TFmtSpacingFrame.cmbUnary.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbUnary.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbUnary.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbUnary.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbUnary.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.chkSquare", u"Innenabstand eckige Klammern [ x ]"},
    {u"TFmtSpacingFrame.chkRound", u"Innenabstand runde Klammern ( x )"},
    {u"TFmtSpacingFrame.chkTemplate", u"Innenabstand Generics < x >"},
    {u"TFmtSpacingFrame.chkSpaceAfterFunction", u"Leerzeichen vor Aufruf-Klammer (Foo (x))"},

    {u"TFmtSpacingFrame.lblCommentInline", u"Inline // davor:"},
    {u"TFmtSpacingFrame.cmbCommentInline.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbCommentInline.Item1", u"Nur davor"},
    {u"TFmtSpacingFrame.cmbCommentInline.Item2", u"Nur danach"},
    {u"TFmtSpacingFrame.cmbCommentInline.Item3", u"Davor und danach"},
    {u"TFmtSpacingFrame.cmbCommentInline.Item4", u"Unveraendert"},

    {u"TFmtSpacingFrame.lblCommentBraces", u"Klammer-Kommentar { }:"},
    {u"TFmtSpacingFrame.cmbCommentBraces.Item0", u"Keine"},
    {u"TFmtSpacingFrame.cmbCommentBraces.Item1", u"Innen"},
    {u"TFmtSpacingFrame.cmbCommentBraces.Item2", u"Aussen"},
    {u"TFmtSpacingFrame.cmbCommentBraces.Item3", u"Innen und aussen"},

    {u"TFmtSpacingFrame.lblConflict", u"Bei Regel-Konflikt aufloesen:"},
    {u"TFmtSpacingFrame.cmbConflict.Item0", u"Leerzeichen"},
    {u"TFmtSpacingFrame.cmbConflict.Item1", u"Kein Leerzeichen"},
};

} // namespace

TGermanTextTable GermanSpacingFrameTexts() { return CTexts; }

} // namespace kavo::ide
