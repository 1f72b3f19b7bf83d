// German texts of the Alignment page (TFmtAlignFrame): captions, hints
// ("<frame>.<component>.Hint") and validation messages.
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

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

    {u"val.align.maxcolumn", u"Die maximale Spalte muss eine positive Ganzzahl sein."},
    {u"val.align.maxunaligned", u"Die maximale Anzahl ueberbrueckter Zeilen muss >= 0 sein."},
};

} // namespace

TGermanTextTable GermanAlignFrameTexts() { return CTexts; }

} // namespace kavo::ide
