/*
 * Holds the German message and engine texts, gathers them with every option frame's table, and
 * turns all entries into one array of resource-name and text pairs. GermanTextTables fixes the
 * order of the tables. GermanResourceName derives each name from an entry's key. GermanTexts
 * builds two function-local statics on first call: the names vector, then a TResText array whose
 * name pointers point into those strings and whose text pointers point into the literal data of
 * the tables. That array lives for the rest of the process.
 */
#include "ide/GermanTexts.h"

#include "ide/Loc.h"
#include "ide/PluginModule.h"
#include "platform/Text.h"

namespace kavo::ide {

namespace {

// Texts that end in " - " are followed by further text, such as a reason or
// dlg.format.unknownError. The "%d" texts take a count. The dialog filters are pairs of
// description and pattern separated by "|", the format VCL file dialogs use.
constexpr TGermanText CMessages[] = {
    // Formatting a file
    {u"dlg.format.abortedLexicalError",
     u"Kavo Formatter: Abgebrochen - der Quelltext enthaelt einen lexikalischen Fehler (z. B. eine nicht "
     u"abgeschlossene Zeichenkette oder einen nicht abgeschlossenen Kommentar). Es wurde nichts geaendert."},
    {u"dlg.format.abortedUnbalanced",
     u"Kavo Formatter: Abgebrochen - unausgeglichene Blockstruktur (ein fehlendes \"end\"?). Es wurde nichts "
     u"geaendert."},
    {u"dlg.format.abortedUnbalancedBrackets",
     u"Kavo Formatter: Abgebrochen - unausgeglichene Klammern (eine fehlende \")\" oder \"]\"?). Es wurde nichts "
     u"geaendert."},
    {u"dlg.format.confirmPrompt", u"Quelltext jetzt formatieren?"},
    {u"dlg.format.invalidEditorConfig", u"Kavo Formatter: Ungueltige .editorconfig-Werte werden ignoriert:"},
    {u"dlg.format.noActiveModule", u"Kavo Formatter: Kein aktives Modul."},
    {u"dlg.format.noSourceEditor", u"Kavo Formatter: Die aktive Datei hat keinen Quelltext-Editor."},
    {u"dlg.format.unsupportedFileType",
     u"Kavo Formatter: Nicht unterstuetzter Dateityp - nur .pas, .dpr, .dpk und .inc werden formatiert."},
    {u"dlg.format.failed", u"Kavo Formatter: Formatieren fehlgeschlagen - "},
    {u"dlg.format.unknownError", u"unbekannter Fehler"},

    // Profiles: import and export
    {u"profile.export.failed", u"Kavo Formatter: Export fehlgeschlagen - "},
    {u"profile.export.success", u"Konfiguration exportiert:"},
    {u"profile.exportEc.success", u".editorconfig exportiert:"},
    {u"profile.import.appliedBase", u"Konfiguration importiert und angewandt."},
    {u"profile.import.ignoredInvalid", u"%d ungueltige(r) Wert(e) ignoriert."},
    {u"profile.import.noOptionsFound", u"Kavo Formatter: Keine Optionen in der Datei gefunden."},
    {u"profile.import.skippedUnmapped", u"%d Option(en) ohne Entsprechung im Formatter - uebersprungen."},
    {u"profile.dlg.configFilter", u"Together-Konfiguration (*.config)|*.config|Alle Dateien (*.*)|*.*"},
    {u"profile.dlg.editorconfigFilter", u"EditorConfig (.editorconfig)|.editorconfig|Alle Dateien (*.*)|*.*"},

    // Option pages
    {u"page.general", u"Allgemein"},
    {u"page.indentation", u"Einzug"},
    {u"page.casing", u"Schreibweise"},
    {u"page.spacing", u"Leerzeichen"},
    {u"page.linebreaks", u"Zeilenumbrueche"},
    {u"page.reflow", u"Reflow"},
    {u"page.blanklines", u"Leerzeilen"},
    {u"page.alignment", u"Ausrichten"},
    {u"page.profiles", u"Profile und Status"},

    // The before-and-after preview of every page
    {u"preview.before", u"Vorher"},
    {u"preview.after", u"Nachher"},
};

// The hints that an invalid .editorconfig value gets; the value words stay
// as the file must spell them.
constexpr TGermanText CEngine[] = {
    {u"engine.ec.expect.posint", u"(erwartet: eine positive Ganzzahl)"},
    {u"engine.ec.expect.spacetab", u"(erwartet: space oder tab)"},
    {u"engine.ec.expect.bool", u"(erwartet: true oder false)"},
    {u"engine.ec.expect.case", u"(erwartet: upper, lower, pascal oder asis)"},
    {u"engine.ec.expect.nonnegint", u"(erwartet: eine nicht-negative Ganzzahl)"},
    {u"engine.ec.expect.eol", u"(erwartet: crlf, lf oder cr)"},
    {u"engine.ec.expect.beginstyle", u"(erwartet: end_of_line oder next_line)"},
    {u"engine.ec.expect.singlethen", u"(erwartet: when_simple, always oder never)"},
    {u"engine.ec.expect.int", u"(erwartet: eine Ganzzahl)"},
    {u"engine.ec.expect.indentcomments", u"(erwartet: no, yes oder as_code)"},
    {u"engine.ec.expect.unindent", u"(erwartet: no, one_indent oder block_indent)"},
    {u"engine.ec.expect.identcase", u"(erwartet: upper, lower, pascal, asis oder first_occurrence)"},
    {u"engine.ec.expect.usespace", u"(erwartet: none, before, after, both oder asis)"},
    {u"engine.ec.expect.spaceconflict", u"(erwartet: space oder no_space)"},
    {u"engine.ec.expect.innerouter", u"(erwartet: none, inside, outside oder both)"},
    {u"engine.ec.expect.lfcase", u"(erwartet: asis, join oder break)"},
    {u"engine.ec.expect.lfcaseex", u"(erwartet: asis, join, break oder if_long)"},
};

} // namespace

// The arrays have static storage, so the returned spans stay valid for the whole process.
TGermanTextTable GermanMessageTexts() { return CMessages; }
TGermanTextTable GermanEngineTexts() { return CEngine; }

// Each call builds a new vector with the same tables in the same order. GermanTexts depends on
// that order being stable across calls.
std::vector<TGermanTextTable> GermanTextTables()
{
    return {
        GermanMessageTexts(),         GermanEngineTexts(),         GermanGeneralFrameTexts(),
        GermanIndentFrameTexts(),     GermanCasingFrameTexts(),    GermanSpacingFrameTexts(),
        GermanLineBreaksFrameTexts(), GermanReflowFrameTexts(),    GermanBlankLinesFrameTexts(),
        GermanAlignFrameTexts(),      GermanProfileStatusFrameTexts(),
    };
}

// For example, the key "page.general" becomes the German language prefix followed by
// "PAGE.GENERAL".
std::u16string GermanResourceName(std::u16string_view key)
{
    return LanguagePrefix(CLanguageGerman) + platform::AsciiUpperCase(key);
}

std::span<const TResText> GermanTexts()
{
    // Built on first use; names and texts stay put for the life of the process.
    static const std::vector<std::u16string> names = [] {
        std::vector<std::u16string> result;
        for (const TGermanTextTable& table : GermanTextTables())
            for (const TGermanText& entry : table)
                result.push_back(GermanResourceName(entry.Key));
        return result;
    }();
    static const std::vector<TResText> texts = [] {
        std::vector<TResText> result;
        // Both lambdas walk the same tables in the same order, so i stays in step: the n-th text
        // pairs with the n-th name.
        size_t i = 0;
        for (const TGermanTextTable& table : GermanTextTables())
            for (const TGermanText& entry : table)
                result.push_back({names[i++].c_str(), entry.Text.data()});
        return result;
    }();
    // The span covers the static vector and stays valid for the rest of the process.
    return texts;
}

} // namespace kavo::ide
