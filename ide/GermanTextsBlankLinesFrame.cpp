// German texts of the Blank lines page (TFmtBlankLinesFrame): captions, hints
// ("<frame>.<component>.Hint") and validation messages.
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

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

    {u"val.blanklines.nonneg", u"Alle Leerzeilen-Werte muessen Ganzzahlen >= 0 sein."},
};

} // namespace

TGermanTextTable GermanBlankLinesFrameTexts() { return CTexts; }

} // namespace kavo::ide
