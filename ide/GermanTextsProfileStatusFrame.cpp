// German texts of the Profiles and status page (TFmtProfileStatusFrame): captions and
// hints ("<frame>.<component>.Hint").
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

// Pairs each of the four buttons with an lbl...Info caption that explains it. The page has no
// .Hint or .ItemN keys.
constexpr TGermanText CTexts[] = {
    {u"TFmtProfileStatusFrame.btnReset", u"Zuruecksetzen"},
    {u"TFmtProfileStatusFrame.lblResetInfo", u"Stellt die Standardwerte wieder her."},
    {u"TFmtProfileStatusFrame.btnLoadConfig", u"Importieren... (.config)"},
    {u"TFmtProfileStatusFrame.lblLoadInfo", u"Liest eine .config (Delphi 12 oder eigene)."},
    {u"TFmtProfileStatusFrame.btnExport", u"Exportieren... (.config)"},
    {u"TFmtProfileStatusFrame.lblExportInfo", u"Schreibt die aktuellen Einstellungen als .config."},
    {u"TFmtProfileStatusFrame.btnExportEc", u"Als .editorconfig exportieren..."},
    {u"TFmtProfileStatusFrame.lblExportEcInfo", u"Schreibt sie als projektweite .editorconfig."},
};

} // namespace

// Returns this page's table, built from the file-local CTexts just like the other frame files.
TGermanTextTable GermanProfileStatusFrameTexts() { return CTexts; }

} // namespace kavo::ide
