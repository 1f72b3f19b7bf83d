// German texts of the Casing page (TFmtCasingFrame): captions, items and
// hints ("<frame>.<component>.Hint").
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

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
};

} // namespace

TGermanTextTable GermanCasingFrameTexts() { return CTexts; }

} // namespace kavo::ide
