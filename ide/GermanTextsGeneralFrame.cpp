// German texts of the General page (TFmtGeneralFrame): captions, items,
// hints ("<frame>.<component>.Hint") and validation messages.
#include "ide/GermanTexts.h"

namespace kavo::ide {

namespace {

constexpr TGermanText CTexts[] = {
    {u"TFmtGeneralFrame.rgIndentStyle", u"Einrueckung"},
    {u"TFmtGeneralFrame.rgIndentStyle.Item0", u"Leerzeichen"},
    {u"TFmtGeneralFrame.rgIndentStyle.Item1", u"Tabulator"},
    {u"TFmtGeneralFrame.lblIndentSize", u"Einzugsbreite (Spalten):"},
    {u"TFmtGeneralFrame.lblTabWidth", u"Tabbreite (Spalten):"},
    {u"TFmtGeneralFrame.chkTrim", u"Ueberfluessige Leerzeichen am Zeilenende entfernen"},
    {u"TFmtGeneralFrame.chkFinalNewline", u"Abschliessende Leerzeile sicherstellen"},
    {u"TFmtGeneralFrame.lblLineEnding", u"Zeilenende:"},
    {u"TFmtGeneralFrame.cmbLineEnding.Item0", u"System (beibehalten)"},
    {u"TFmtGeneralFrame.cmbLineEnding.Item1", u"CRLF (Windows)"},
    {u"TFmtGeneralFrame.cmbLineEnding.Item2", u"LF (Unix)"},
    {u"TFmtGeneralFrame.cmbLineEnding.Item3", u"CR (klassisch Mac)"},
    {u"TFmtGeneralFrame.gbBehaviour", u"Formatter-Verhalten"},
    {u"TFmtGeneralFrame.chkFormatEnabled", u"Formatierung aktivieren"},
    {u"TFmtGeneralFrame.chkConfirmation", u"Bestaetigung anzeigen"},
    {u"TFmtGeneralFrame.chkFormatOnType", u"Zeile beim Verlassen mit Enter formatieren (Formatieren beim Tippen)"},
    {u"TFmtGeneralFrame.lblSwitchInfo",
     u"\"Formatierung aktivieren\" schaltet den Formatter global ein/aus (Strg+D / Menue Bearbeiten / "
     u"Kontextmenue); \"Bestaetigung anzeigen\" fragt vor dem Formatieren nach."},
    {u"TFmtGeneralFrame.chkFormatOnSave", u"Beim Speichern der Datei formatieren"},

    {u"val.general.indentsize", u"Die Einzugsbreite muss eine positive Ganzzahl sein."},
    {u"val.indent.tabwidth", u"Die Tabbreite muss eine positive Ganzzahl sein."},
};

} // namespace

TGermanTextTable GermanGeneralFrameTexts() { return CTexts; }

} // namespace kavo::ide
