// Captions, labels, notes and list items of the Line breaks, Reflow, Blank
// lines and Alignment pages in English and German.
#include "LineBreaksFrameTestSupport.h"

using namespace kavo;
using namespace kavo::ide;
using namespace kavo::ide::testing;

namespace {

// One expected text on one page. CheckAll compares the text the page shows with English or German,
// depending on the language under test. Each row needs both texts: a row that lacks its German
// text cannot pass the German test.
struct TText {
    int Page;
    const char16_t* Name;  // a component, or a list's "<name>.Item<i>"
    const char16_t* English;
    const char16_t* German;
};

// The first item of the begin-placement list; it is also the first of the shared list items that
// CheckAll spells out for itself.
constexpr const char16_t* CAsEntered = u"As entered";
constexpr const char16_t* CWieEingegeben = u"Wie eingegeben";

// Grouped by page, but the order does not matter: Text shows the row's own page before each
// lookup. A component the page lacks fails inside Control with the component's name and then reads
// as a mismatch. Captions are compared after Normalised; list items are compared as they stand.
const TText CTexts[] = {
    // Line breaks
    {pgLineBreaks, u"chkKeepUserLinebreaks", u"Keep user line breaks (reflow off)",
     u"Benutzer-Zeilenumbrueche beibehalten (Reflow aus)"},
    {pgLineBreaks, u"gbReflow", u"Line-break rules", u"Umbruch-Regeln"},
    {pgLineBreaks, u"chkElseOnSameLineAsEnd", u"Merge end and else onto one line",
     u"end und else auf einer Zeile zusammenfuehren"},
    {pgLineBreaks, u"lblBeginStyle", u"Placement of begin:", u"Platzierung von begin:"},
    {pgLineBreaks, u"cmbBeginStyle.Item0", CAsEntered, CWieEingegeben},
    {pgLineBreaks, u"cmbBeginStyle.Item1", u"At end of line (K&R)", u"Am Zeilenende (K&R)"},
    {pgLineBreaks, u"cmbBeginStyle.Item2", u"Own line (Allman)", u"Eigene Zeile (Allman)"},
    {pgLineBreaks, u"lblElseIf", u"else if:", u"else if:"},
    {pgLineBreaks, u"lblThen", u"then:", u"then:"},
    {pgLineBreaks, u"lblAfterUses", u"after uses:", u"nach uses:"},
    {pgLineBreaks, u"lblUseElement", u"uses: one unit per line:", u"uses: eine Unit pro Zeile:"},
    {pgLineBreaks, u"lblAfterBegin", u"after begin (first statement):", u"nach begin (erste Anweisung):"},
    {pgLineBreaks, u"lblSimpleInstr", u"statement after then/do/else:", u"Anweisung nach then/do/else:"},
    {pgLineBreaks, u"lblSemicolon", u"after semicolon (statement/line):", u"nach Semikolon (Anweisung/Zeile):"},
    {pgLineBreaks, u"chkJoinWrappedAssignment", u"Collapse a break after := when the statement fits the margin",
     u"Umbruch nach := einsammeln, wenn die Anweisung in den Rand passt"},
    {pgLineBreaks, u"lblAdvisory",
     u"Further line-break options (parameters, return type, inheritance, array, property) are on the \"Reflow\" "
     u"page.\n\nBlank-line control is on the \"Blank Lines\" page.",
     u"Weitere Umbruch-Optionen (Parameter, Rueckgabetyp, Vererbung, Array, Property) stehen auf der Seite "
     u"\"Reflow\".\n\nDie Leerzeilen-Steuerung findet sich auf der Seite \"Leerzeilen\"."},

    // Reflow
    {pgReflow, u"lblMasterHint",
     u"The options on this page are currently without effect: the \"Line breaks\" page has \"Keep user line breaks "
     u"(reflow off)\" turned on. Switch it off there to enable column reflow.",
     u"Die Optionen dieser Seite sind derzeit ohne Wirkung: auf der Seite \"Zeilenumbrueche\" ist "
     u"\"Benutzer-Zeilenumbrueche beibehalten (Reflow aus)\" eingeschaltet. Dort ausschalten, um das Spalten-Reflow "
     u"zu aktivieren."},
    {pgReflow, u"gbElements", u"Element line breaks", u"Element-Umbrueche"},
    {pgReflow, u"gbColumns", u"Column wrapping (reflow)", u"Spalten-Umbruch (Reflow)"},
    {pgReflow, u"lblVarConst", u"var/const: one element per line:", u"var/const: ein Element pro Zeile:"},
    {pgReflow, u"lblLabel", u"label: one element per line:", u"label: ein Element pro Zeile:"},
    {pgReflow, u"lblAfterLabel", u"Statement after goto label:", u"Anweisung nach Goto-Label:"},
    {pgReflow, u"lblParamTypes", u"Parameters per line (call):", u"Parameter je Zeile (Aufruf):"},
    {pgReflow, u"lblParamValues", u"Parameters per line (definition):", u"Parameter je Zeile (Definition):"},
    {pgReflow, u"lblFunctionType", u"Return type on own line:", u"Rueckgabetyp eigene Zeile:"},
    {pgReflow, u"lblInheritances", u"Wrap inheritance list:", u"Vererbungsliste umbrechen:"},
    {pgReflow, u"lblArrayInit", u"Array/enum initialization:", u"Array-/Enum-Initialisierung:"},
    {pgReflow, u"lblProperty", u"Property (accessors per line):", u"Property (Accessoren je Zeile):"},
    {pgReflow, u"lblRightMargin", u"Right margin (column):", u"Rechter Rand (Spalte):"},
    {pgReflow, u"lblNote", u"\"When too long\" wraps only when the line exceeds the right margin.",
     u"\"Wenn zu lang\" bricht nur um, wenn die Zeile den rechten Rand ueberschreitet."},

    // Blank lines
    {pgBlankLines, u"gbFold", u"Folding (always applies)", u"Faltung (greift immer)"},
    {pgBlankLines, u"lblMaxConsecutive", u"Max. consecutive blank lines:", u"Max. aufeinanderfolgende Leerzeilen:"},
    {pgBlankLines, u"lblMasterHint",
     u"The structure separators are currently without effect: \"Keep user line breaks (reflow off)\" is on. Tick "
     u"the box below to apply them anyway - they only insert blank lines and never move code. Folding above always "
     u"applies.",
     u"Die Struktur-Separatoren sind derzeit ohne Wirkung: \"Benutzer-Zeilenumbrueche beibehalten (Reflow aus)\" "
     u"ist eingeschaltet. Setzen Sie das Haekchen unten, um sie trotzdem anzuwenden - sie fuegen nur Leerzeilen ein "
     u"und verschieben nie Code. Die Faltung oben greift immer."},
    {pgBlankLines, u"chkApplySeparators", u"Apply the separators even when user line breaks are kept",
     u"Separatoren auch bei beibehaltenen Benutzer-Zeilenumbruechen anwenden"},
    {pgBlankLines, u"gbSeparators", u"Structure separators (exact count at each boundary)",
     u"Struktur-Separatoren (exakte Anzahl an jeder Grenze)"},
    {pgBlankLines, u"lblInterface", u"Before top-level routine (interface):", u"Vor Top-Level-Routine (interface):"},
    {pgBlankLines, u"lblImpl", u"Before top-level routine (implementation):",
     u"Vor Top-Level-Routine (implementation):"},
    {pgBlankLines, u"lblSubsection", u"Before var/const/type subsection:", u"Vor var/const/type-Subsektion:"},
    {pgBlankLines, u"lblBeforeType", u"Before type keyword:", u"Vor type-Schluesselwort:"},
    {pgBlankLines, u"lblAroundSection", u"Around interface/implementation:", u"Um interface/implementation:"},
    {pgBlankLines, u"lblAroundDirectives", u"Around compiler directives:", u"Um Compiler-Direktiven:"},
    {pgBlankLines, u"lblBeforeVisibility", u"Before visibility (private/public):",
     u"Vor Sichtbarkeit (private/public):"},
    {pgBlankLines, u"lblAroundInitFinal", u"Around initialization/finalization:", u"Um initialization/finalization:"},
    {pgBlankLines, u"lblBeforeFinalEnd", u"Before the final end.:", u"Vor dem letzten end.:"},
    {pgBlankLines, u"chkKeepAttached", u"Do not separate lines that belong together",
     u"Zusammengehoerendes nicht durch Leerzeilen trennen"},
    {pgBlankLines, u"lblNote",
     u"An explicit separator may exceed \"Max. consecutive\" at its boundary - the cap only folds incidental blank "
     u"runs.",
     u"Ein explizit gesetzter Separator darf an seiner Grenze \"Max. aufeinanderfolgende\" ueberschreiten - die "
     u"Faltung greift nur bei beilaeufigen Leerzeilen-Folgen."},

    // Alignment
    {pgAlign, u"chkPreserveManualColumns",
     u"Keep hand-set columns (do not collapse multiple spaces before a comment, = or :)",
     u"Handgesetzte Spalten erhalten (mehrfache Leerzeichen vor Kommentar, = oder : nicht zusammenziehen)"},
    {pgAlign, u"gbCases", u"Align cases", u"Faelle ausrichten"},
    {pgAlign, u"chkAssignments", u"Assignments (:=)", u"Zuweisungen (:=)"},
    {pgAlign, u"chkComments", u"End-of-line comments", u"Zeilenend-Kommentare"},
    {pgAlign, u"chkConst", u"Constants (=)", u"Konstanten (=)"},
    {pgAlign, u"chkInit", u"Initializations (=)", u"Initialisierungen (=)"},
    {pgAlign, u"chkTypeDefs", u"Type definitions (=)", u"Typdefinitionen (=)"},
    {pgAlign, u"chkTypeNames", u"Type names (after :)", u"Typnamen (nach :)"},
    {pgAlign, u"chkParamTypes", u"Parameter types", u"Parametertypen"},
    {pgAlign, u"chkProperties", u"Properties", u"Properties"},
    {pgAlign, u"gbGeneral", u"Limits and coupling", u"Grenzen und Kopplung"},
    {pgAlign, u"chkTypeColon", u"Colons before type names (couples parameter types / type names / initializations)",
     u"Doppelpunkte vor Typnamen (koppelt Parametertypen / Typnamen / Initialisierungen)"},
    {pgAlign, u"lblMaxColumn", u"Max. column:", u"Max. Spalte:"},
    {pgAlign, u"lblMaxUnaligned", u"Max. bridged lines:", u"Max. ueberbrueckte Zeilen:"},
    {pgAlign, u"lblNote",
     u"The whole category is off by default.\n\nWhen enabled, a dedicated pass aligns similar lines into columns - "
     u"without moving tokens or exceeding line breaks.",
     u"Die ganze Kategorie ist per Default aus.\n\nBeim Einschalten richtet ein eigener Durchgang gleichartige Zeilen "
     u"spaltig aus - ohne Tokens zu verschieben oder Umbrueche zu ueberschreiten."},
};

// The line-break lists: three items, or four for the two "When too long" lists.
struct TList {
    // Index into the dialog's pages, as used by Show.
    int Page;
    // Component name of the combo box, looked up with FindComponent.
    const char16_t* Name;
    // True when the list carries the fourth item, "When too long"; CheckAll then expects four
    // items rather than three.
    bool IfLong;
};

// Exactly two lists, cmbInheritances and cmbArrayInit on the Reflow page, have IfLong set. Every
// other list must have precisely the three shared items, in that order.
const TList CLists[] = {
    {pgLineBreaks, u"cmbElseIf", false},    {pgLineBreaks, u"cmbThen", false},
    {pgLineBreaks, u"cmbAfterUses", false}, {pgLineBreaks, u"cmbUseElement", false},
    {pgLineBreaks, u"cmbAfterBegin", false}, {pgLineBreaks, u"cmbSimpleInstr", false},
    {pgLineBreaks, u"cmbSemicolon", false}, {pgReflow, u"cmbVarConst", false},
    {pgReflow, u"cmbLabel", false},         {pgReflow, u"cmbAfterLabel", false},
    {pgReflow, u"cmbParamTypes", false},    {pgReflow, u"cmbParamValues", false},
    {pgReflow, u"cmbFunctionType", false},  {pgReflow, u"cmbInheritances", true},
    {pgReflow, u"cmbArrayInit", true},      {pgReflow, u"cmbProperty", false},
};

// Line breaks compared as LF: the English form text gets CR LF, the German
// resource holds LF.
String Normalised(String text)
{
    // Each CR is dropped only when an LF follows it directly. For example, "a\r\nb" gives "a\nb",
    // while "a\rb" and a CR at the very end stay as they are.
    String out;
    // The bounds check i + 1 < size keeps the lookahead inside the string for a CR in the last
    // position.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n'))
            out += text[i];
    return out;
}

// Text checks for all four pages, run once per language. The dialog stays open across lookups and
// is cancelled at the end.
class LineBreakPagesTexts : public LineBreakPagesFixture {
protected:
    // Resolves a CTexts name: a plain component name gives its normalised Caption, and
    // "<combo>.Item<i>" gives item i of that combo.
    String Text(const String& name, int page)
    {
        // Opens the dialog on first use and switches to the page, so rows of different pages can
        // be mixed freely.
        auto* frame = Show<TFmtBaseFrame>(page);
        // Any name containing ".Item" counts as a list item. A component whose own name contained
        // that text would be misread as one.
        const size_t dot = name.find(u".Item");
        if (dot == String::npos)
            return Normalised(Caption(frame, name));
        // The combo's name is the part before the dot, so "cmbBeginStyle.Item2" looks up
        // cmbBeginStyle.
        auto* combo = Control<TCustomComboBox>(frame, name.substr(0, dot));
        // Skips the five characters of ".Item". In "cmbBeginStyle.Item2" the dot is at 13, so
        // parsing starts at 18 and reads 2.
        const int item = int(*platform::ParseInt(name.substr(dot + 5)));
        // A missing combo or an index past the item count gives "<missing>", so the comparison
        // fails with a readable value instead of reading past the list.
        return combo && item < combo->Items()->Count() ? combo->Items()->Get(item) : u"<missing>";
    }
    // Checks every caption row, then every line-break list, in the current language. Finally it
    // closes the dialog without applying anything.
    void CheckAll(bool german)
    {
        for (const TText& t : CTexts)
            EXPECT_EQ(Text(t.Name, t.Page), german ? t.German : t.English) << platform::ToUtf8(t.Name);
        // The shared items in list order: the first three belong to every list, and the fourth
        // only to the lists with IfLong set.
        const std::vector<String> english = {u"As entered", u"Join", u"Break", u"When too long"};
        const std::vector<String> deutsch = {u"Wie eingegeben", u"Zusammenziehen", u"Umbrechen", u"Wenn zu lang"};
        for (const TList& list : CLists) {
            auto* combo = Control<TCustomComboBox>(Show<TFmtBaseFrame>(list.Page), list.Name);
            ASSERT_TRUE(combo);
            // Copies the language's four items and truncates them to three unless the list is an
            // IfLong one. For example, cmbThen expects As entered, Join, Break.
            std::vector<String> items(german ? deutsch : english);
            items.resize(list.IfLong ? 4 : 3);
            // Compares the whole item list, so an extra, missing or reordered item fails, and the
            // list's name is reported.
            EXPECT_EQ(combo->Items()->ToVector(), items) << platform::ToUtf8(list.Name);
        }
        // Cancel rather than confirm, so the visits leave no options changed for the next test.
        Dialog().Cancel();
    }
};

// Runs with the fixture's default language, whose texts are the English column.
TEST_F(LineBreakPagesTexts, English) { CheckAll(false); }

TEST_F(LineBreakPagesTexts, German)
{
    // Set before CheckAll opens the dialog, so the frames are built with the German texts.
    SetLanguage(CLanguageGerman);
    CheckAll(true);
}

} // namespace
