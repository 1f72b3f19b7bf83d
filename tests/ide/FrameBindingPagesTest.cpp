// The General, Indentation, Casing and Spacing pages as a whole: which fields
// each page stores, the number fields' fallback, the hints in both languages
// and the German captions and items.

#include "FrameBindingTestSupport.h"

#include "FrameHintCheck.h"

#include <algorithm>
#include <map>

namespace kavo::ide::testing {
namespace {

using namespace formatter;

using Pages = PagesFixture;

// Names of the fields in which two records differ.
std::vector<std::string> Diff(const TFormatterSettings& a, const TFormatterSettings& b)
{
    std::vector<std::string> names;
    for (int i = 0; i < CSettingsFieldCount; ++i)
        if (GetFieldOrdinal(a, i) != GetFieldOrdinal(b, i))
            names.push_back(platform::ToUtf8(SettingsFields()[size_t(i)].Name) + " " +
                            std::to_string(GetFieldOrdinal(a, i)) + " vs " + std::to_string(GetFieldOrdinal(b, i)));
    return names;
}

const std::vector<TSettingsFieldId> CGeneralFields = {sfIndentStyle,   sfIndentSize,   sfTabWidth,
                                                      sfTrimTrailingWhitespace, sfInsertFinalNewline, sfLineEnding,
                                                      sfFormatEnabled, sfFormatOnType};
const std::vector<TSettingsFieldId> CIndentFields = {
    sfIndentBlockContents,          sfIndentComments,
    sfIndentCompilerDirectives,     sfIndentCaseContents,
    sfIndentCaseLabels,             sfExtraIndentAfterElseInCase,
    sfIndentCaseElse,               sfIndentCaseElseContents,
    sfIndentBeginAndEnd,            sfIndentFunctionImplementationBody,
    sfIndentInnerFunctionImplementation, sfIndentInitializationContents,
    sfDecreaseLabelsIndent,         sfIndentAfterSections,
    sfIndentNestedSections,         sfIndentRoutineDirectives,
    sfContinuationIndent,           sfDoNotIndentAfterPos,
    sfIndentBrackets,               sfAlignAtOpenBracket};
const std::vector<TSettingsFieldId> CCasingFields = {sfKeywordCase, sfCompilerDirectiveCase, sfNumberCase,
                                                     sfBuiltinTypeCase, sfOtherWordsCapitalization};
const std::vector<TSettingsFieldId> CSpacingFields = {
    sfColonSpaces,         sfColonInFormatSpaces, sfCommaSpaces,           sfSemicolonSpaces,
    sfAssignSpaces,        sfMathOperatorSpaces,  sfUnaryPreOperatorSpaces, sfSquareBracketSpaces,
    sfBracketSpaces,       sfTemplateBracketSpaces, sfSpaceAfterFunction, sfCommentStartInlineSpaces,
    sfCommentBracesSpaces, sfResolveSpaceConflictAs};

TEST_F(Pages, OkStoresExactlyThePagesFields)
{
    const std::pair<TPage, const std::vector<TSettingsFieldId>&> cases[] = {
        {pgGeneral, CGeneralFields},
        {pgIndent, CIndentFields},
        {pgCasing, CCasingFields},
        {pgSpacing, CSpacingFields},
    };

    // Every field off its default; four casing fields hold the value that
    // their lists cannot show, which comes back as capAsIs.
    TFormatterSettings shown = NonDefaultSettings();
    shown.KeywordCase = shown.CompilerDirectiveCase = shown.NumberCase = shown.BuiltinTypeCase = capUnifyFirst;
    shown.OtherWordsCapitalization = capUnifyFirst;
    TFormatterSettings readBack = shown;
    readBack.KeywordCase = readBack.CompilerDirectiveCase = readBack.NumberCase = readBack.BuiltinTypeCase = capAsIs;
    // The base settings at OK differ from both in every field.
    TFormatterSettings sentinel;
    for (int i = 0; i < CSettingsFieldCount; ++i) {
        const auto& f = SettingsFields()[size_t(i)];
        const int32_t a = GetFieldOrdinal(shown, i), b = GetFieldOrdinal(readBack, i);
        int32_t v = f.Kind == fkInteger ? a + 1 : 0;
        while (v == a || v == b)
            ++v;
        ASSERT_TRUE(SetFieldOrdinal(sentinel, i, v)) << platform::ToUtf8(f.Name);
    }

    for (const auto& [page, fields] : cases) {
        SCOPED_TRACE(PageName(page));
        TEditorConfigProvider::SetGlobalSettings(shown);
        TFormatterIDESettingsStore::Save(shown);
        ASSERT_NE(Open(page), nullptr);
        TEditorConfigProvider::SetGlobalSettings(sentinel);
        ASSERT_TRUE(Dialog().Ok());

        TFormatterSettings expected = sentinel;
        for (TSettingsFieldId field : fields)
            ASSERT_TRUE(SetFieldOrdinal(expected, field, GetFieldOrdinal(readBack, field)));
        EXPECT_EQ(Diff(BaseSettings(), expected), std::vector<std::string>{});
        EXPECT_EQ(Diff(TFormatterIDESettingsStore::Load(), expected), std::vector<std::string>{});
        FIde.reset();  // the next page in a fresh IDE
    }
}

TEST_F(Pages, EmptyOrNonNumericEditKeepsItsField)
{
    struct Case {
        const char16_t* edit;
        TSettingsFieldId field;
    };
    const std::pair<TPage, std::vector<Case>> pages[] = {
        {pgGeneral, {{u"edtIndentSize", sfIndentSize}, {u"edtTabWidth", sfTabWidth}}},
        {pgIndent,
         {{u"edtContinuationIndent", sfContinuationIndent}, {u"edtDoNotIndentAfterPos", sfDoNotIndentAfterPos}}},
    };
    const std::pair<const char16_t*, int32_t> texts[] = {
        {u"", -1}, {u"abc", -1}, {u"12x", -1}, {u" 12 ", 12}, {u"0", 0},  // -1: the field keeps its value
    };
    TFormatterSettings base = NonDefaultSettings();
    TEditorConfigProvider::SetGlobalSettings(base);
    for (const auto& [page, edits] : pages) {
        SCOPED_TRACE(PageName(page));
        Open(page);
        for (const Case& c : edits) {
            for (const auto& [text, value] : texts) {
                Control<TEdit>(c.edit)->SetText(text);
                EXPECT_EQ(GetFieldOrdinal(CurrentDialogSettings(), c.field),
                          value < 0 ? GetFieldOrdinal(base, c.field) : value)
                    << platform::ToUtf8(c.edit) << " '" << platform::ToUtf8(text) << "'";
            }
        }
        Dialog().Cancel();
        FIde.reset();
    }
}

// ------------------------------------------------------------------ hints

const std::vector<THintSpec> CGeneralHints = {
    {u"edtIndentSize", u"Indent width", u"Einzugsbreite"},
    {u"edtTabWidth", u"Tab width", u"Tabbreite"},
    {u"chkTrim", u"Remove trailing whitespace", u"Leerzeichen am Zeilenende entfernen"},
    {u"chkFinalNewline", u"Ensure final newline", u"Abschliessenden Zeilenumbruch sicherstellen"},
    {u"cmbLineEnding", u"Line ending", u"Zeilenende"},
    {u"chkFormatEnabled", u"Enable formatting", u"Formatierung aktivieren"},
    {u"chkFormatOnType", u"Format line on Enter", u"Zeile bei Enter formatieren"},
    {u"chkFormatOnSave", u"Format when the file is saved", u"Beim Speichern formatieren"},
};
const std::vector<THintSpec> CIndentHints = {
    {u"chkIndentBlockContents", u"Indent block contents", u"Blockinhalte einruecken"},
    {u"cmbIndentComments", u"Indent comments", u"Kommentare einruecken"},
    {u"chkIndentCompilerDirectives", u"Indent compiler directives", u"Compiler-Direktiven einruecken"},
    {u"chkIndentCaseContents", u"Indent case contents", u"Case-Inhalte einruecken"},
    {u"chkIndentCaseLabels", u"Indent case labels", u"Case-Marken einruecken"},
    {u"chkExtraIndentAfterElseInCase", u"Extra indent after else in case",
     u"Zusaetzlicher Einzug nach else im case"},
    {u"chkIndentCaseElse", u"Indent else line", u"else-Zeile einruecken"},
    {u"chkIndentCaseElseContents", u"Indent case-else statements under their own else",
     u"case-else-Anweisungen unter ihrem eigenen else einruecken"},
    {u"chkIndentBeginAndEnd", u"Indent begin/end lines themselves", u"begin/end-Zeilen selbst einruecken"},
    {u"chkIndentFunctionImplementationBody", u"Indent routine body (top-level)",
     u"Routinenrumpf (top-level) einruecken"},
    {u"chkIndentInnerFunctionImplementation", u"Indent nested routine body",
     u"Verschachtelten Routinenrumpf einruecken"},
    {u"chkIndentInitializationContents", u"Indent initialization/finalization contents",
     u"initialization-/finalization-Inhalt einruecken"},
    {u"cmbDecreaseLabelsIndent", u"Decrease labels indent", u"Marken zuruecknehmen"},
    {u"chkIndentAfterSections", u"Indent after sections", u"Nach Sektionen einruecken"},
    {u"chkIndentNestedSections", u"Indent type/const sections in class bodies",
     u"type-/const-Abschnitte in Klassenkoerpern einruecken"},
    {u"chkIndentRoutineDirectives", u"Indent directive lines under their routine header",
     u"Direktiven-Zeilen unter ihrem Routinenkopf einruecken"},
    {u"edtContinuationIndent", u"Continuation indent", u"Fortsetzungs-Einzug"},
    {u"edtDoNotIndentAfterPos", u"No indent from column", u"Kein Einzug ab Spalte"},
    {u"chkIndentBrackets", u"Indent multi-line brackets", u"Mehrzeilige Klammern einruecken"},
    {u"chkAlignAtOpenBracket", u"Block indent", u"Blockeinrueckung"},
};
const std::vector<THintSpec> CCasingHints = {
    {u"cmbKeywords", u"Reserved words", u"Reservierte Woerter"},
    {u"cmbDirectives", u"Compiler directives", u"Compiler-Direktiven"},
    {u"cmbNumbers", u"Numbers", u"Zahlen"},
    {u"cmbBuiltinTypes", u"Built-in types", u"Eingebaute Typen"},
    {u"cmbOtherWords", u"Other words / identifiers", u"Sonstige Woerter / Bezeichner"},
};
const std::vector<THintSpec> CSpacingHints = {
    {u"cmbColon", u"Colon", u"Doppelpunkt"},
    {u"cmbColonFormat", u"Format colon", u"Format-Doppelpunkt"},
    {u"cmbComma", u"Comma", u"Komma"},
    {u"cmbSemicolon", u"Semicolon", u"Semikolon"},
    {u"cmbAssign", u"Assignment", u"Zuweisung"},
    {u"cmbMath", u"Binary operators", u"Binaere Operatoren"},
    {u"cmbUnary", u"Unary prefix operators", u"Unaere Praefix-Operatoren"},
    {u"chkSquare", u"Inner padding for square brackets", u"Innenabstand eckige Klammern"},
    {u"chkRound", u"Inner padding for round parentheses", u"Innenabstand runde Klammern"},
    {u"chkTemplate", u"Inner padding for generics", u"Innenabstand Generics"},
    {u"chkSpaceAfterFunction", u"Space before call parenthesis", u"Leerzeichen vor Aufruf-Klammer"},
    {u"cmbCommentInline", u"Inline comment start", u"Inline-Kommentar-Beginn"},
    {u"cmbCommentBraces", u"Brace comments inside/outside", u"Klammer-Kommentare innen/aussen"},
    {u"cmbConflict", u"Conflict resolution", u"Konfliktaufloesung"},
};

TEST_F(Pages, EveryHintedControlHasItsHintInBothLanguages)
{
    const std::pair<TPage, const std::vector<THintSpec>&> pages[] = {
        {pgGeneral, CGeneralHints},
        {pgIndent, CIndentHints},
        {pgCasing, CCasingHints},
        {pgSpacing, CSpacingHints},
    };
    for (bool german : {false, true}) {
        SetLanguage(german ? CLanguageGerman : CLanguageEnglish);
        for (const auto& [page, hints] : pages) {
            SCOPED_TRACE(std::string(PageName(page)) + (german ? " German" : " English"));
            TFmtBaseFrame* frame = Open(page);
            ASSERT_NE(frame, nullptr);
            frame->ResetToDefaults();  // the default line names the value shown after a reset
            std::vector<String> hinted;
            for (const THintSpec& spec : hints) {
                TControl* control = Control(spec.Control);
                ASSERT_NE(control, nullptr);
                CheckHint(control->Hint(), spec, ShownValueWords(control, german), german);
                hinted.push_back(spec.Control);
            }
            // No other control of the page carries a hint (the indentation
            // style and the confirmation switch have none).
            std::vector<String> carrying;
            for (TControl* control : HintedControls(frame))
                carrying.push_back(control->Name());
            std::sort(hinted.begin(), hinted.end());
            std::sort(carrying.begin(), carrying.end());
            EXPECT_EQ(carrying, hinted);
            Dialog().Cancel();
            FIde.reset();
        }
    }
}

TEST_F(Pages, TheIndentWidthHintHoldsItsWorkedExample)
{
    Open<TGeneralOptionsPage, TFmtGeneralFrame>();
    EXPECT_EQ(Control(u"edtIndentSize")->Hint(),
              u"### Indent width\r\n"
              u"\r\n"
              u"Columns per indentation level. Every nesting step - block contents, case branches, class members - "
              u"is a multiple of this value, so this one number decides how wide the whole file reads.\r\n"
              u"\r\n"
              u"```pascal\r\n"
              u"// Indent width 2           // Indent width 4\r\n"
              u"begin                       begin\r\n"
              u"  if X then                     if X then\r\n"
              u"    DoSomething;                  DoSomething;\r\n"
              u"end;                        end;\r\n"
              u"```\r\n"
              u"\r\n"
              u"> Default: 2.");
}

// ------------------------------------------------------- German captions

TEST_F(Pages, GermanCaptionsAndItems)
{
    struct Text {
        const char16_t* control;
        const char16_t* caption;  // Caption, or the items joined by "|"
    };
    const std::pair<TPage, std::vector<Text>> pages[] = {
        {pgGeneral,
         {{u"rgIndentStyle", u"Einrueckung"},
          {u"rgIndentStyle|", u"Leerzeichen|Tabulator"},
          {u"lblIndentSize", u"Einzugsbreite (Spalten):"},
          {u"lblTabWidth", u"Tabbreite (Spalten):"},
          {u"chkTrim", u"Ueberfluessige Leerzeichen am Zeilenende entfernen"},
          {u"chkFinalNewline", u"Abschliessende Leerzeile sicherstellen"},
          {u"lblLineEnding", u"Zeilenende:"},
          {u"cmbLineEnding|", u"System (beibehalten)|CRLF (Windows)|LF (Unix)|CR (klassisch Mac)"},
          {u"gbBehaviour", u"Formatter-Verhalten"},
          {u"chkFormatEnabled", u"Formatierung aktivieren"},
          {u"chkConfirmation", u"Bestaetigung anzeigen"},
          {u"chkFormatOnType", u"Zeile beim Verlassen mit Enter formatieren (Formatieren beim Tippen)"},
          {u"lblSwitchInfo", u"\"Formatierung aktivieren\" schaltet den Formatter global ein/aus (Strg+D / Menue "
                             u"Bearbeiten / Kontextmenue); \"Bestaetigung anzeigen\" fragt vor dem Formatieren nach."},
          {u"chkFormatOnSave", u"Beim Speichern der Datei formatieren"}}},
        {pgIndent,
         {{u"gbGeneral", u"Grundlagen"},
          {u"gbCase", u"Case-Anweisungen"},
          {u"gbStatements", u"Anweisungen"},
          {u"gbDeclarations", u"Deklarationen"},
          {u"gbContinuations", u"Fortsetzungszeilen"},
          {u"chkIndentBlockContents", u"Blockinhalte einruecken (begin/end, try, case, repeat)"},
          {u"lblIndentComments", u"Kommentare einruecken:"},
          {u"cmbIndentComments|", u"Nicht|Ja|Wie Code"},
          {u"chkIndentCompilerDirectives", u"Compiler-Direktiven einruecken ({$IFDEF} ...)"},
          {u"chkIndentCaseContents", u"Case-Inhalte einruecken"},
          {u"chkIndentCaseLabels", u"Case-Marken einruecken"},
          {u"chkExtraIndentAfterElseInCase", u"Zusaetzlicher Einzug nach else im case"},
          {u"chkIndentCaseElse", u"else-Zeile einruecken (aus: else auf case-Ebene)"},
          {u"chkIndentCaseElseContents", u"case-else-Anweisungen unter ihrem eigenen else einruecken"},
          {u"chkIndentBeginAndEnd", u"begin/end-Zeilen selbst einruecken"},
          {u"chkIndentFunctionImplementationBody", u"Routinenrumpf (top-level) einruecken"},
          {u"chkIndentInnerFunctionImplementation", u"Verschachtelten Routinenrumpf einruecken"},
          {u"chkIndentInitializationContents", u"initialization-/finalization-Inhalt einruecken"},
          {u"lblDecreaseLabelsIndent", u"Marken zuruecknehmen:"},
          {u"cmbDecreaseLabelsIndent|", u"Nicht|Um einen Einzug|Auf Block-Einzug"},
          {u"chkIndentAfterSections", u"Nach Sektionen einruecken (interface/implementation/type/var)"},
          {u"chkIndentNestedSections", u"type-/const-Abschnitte in Klassen- und Record-Koerpern einruecken"},
          {u"chkIndentRoutineDirectives", u"Direktiven-Zeilen unter ihrem Routinenkopf einruecken (inline, overload)"},
          {u"lblContinuationIndent", u"Fortsetzungs-Einzug:"},
          {u"lblDoNotIndentAfterPos", u"Kein Einzug ab Spalte:"},
          {u"chkIndentBrackets", u"Mehrzeilige Klammern (...) / [...] einruecken"},
          {u"chkAlignAtOpenBracket",
           u"Blockeinrueckung: Fortsetzungszeilen an der Spalte hinter der oeffnenden Klammer ausrichten"}}},
        {pgCasing,
         {{u"gbGeneral", u"Schreibweise (Gross-/Kleinschreibung)"},
          {u"lblKeywords", u"Reservierte Woerter:"},
          {u"cmbKeywords|", u"Unveraendert|GROSS|klein|Erster Buchstabe gross"},
          {u"lblDirectives", u"Compiler-Direktiven:"},
          {u"cmbDirectives|", u"Unveraendert|GROSS|klein|Erster Buchstabe gross"},
          {u"lblNumbers", u"Zahlen (Hex / Exponent):"},
          {u"cmbNumbers|", u"Unveraendert|GROSS|klein|Erster Buchstabe gross"},
          {u"lblBuiltinTypes", u"Eingebaute Typen:"},
          {u"cmbBuiltinTypes|", u"Unveraendert|GROSS|klein|Pascal (Integer, AnsiString)"},
          {u"lblOtherWords", u"Sonstige Woerter (Bezeichner):"},
          {u"cmbOtherWords|", u"Unveraendert|GROSS|klein|Erster Buchstabe gross|Wie erstes Vorkommen"},
          {u"lblNote", u"\"Wie erstes Vorkommen\" vereinheitlicht gleichnamige Bezeichner auf die Schreibweise des "
                       u"ersten Vorkommens.\n\nGilt unit-weit; Strings und Kommentare bleiben unangetastet."}}},
        {pgSpacing,
         {{u"gbGeneral", u"Satzzeichen"},
          {u"gbOperators", u"Operatoren"},
          {u"gbBrackets", u"Klammern"},
          {u"gbComments", u"Kommentare"},
          {u"gbConflict", u"Konflikte"},
          {u"lblColon", u"Doppelpunkt:"},
          {u"lblColonFormat", u"Format-Doppelpunkt (x:8:2):"},
          {u"lblComma", u"Komma:"},
          {u"lblSemicolon", u"Semikolon:"},
          {u"lblAssign", u"Zuweisung:"},
          {u"lblMath", u"Binaere Operatoren:"},
          {u"lblUnary", u"Unaere Operatoren:"},
          {u"cmbColon|", u"Keine|Nur davor|Nur danach|Davor und danach|Unveraendert"},
          {u"cmbColonFormat|", u"Keine|Nur davor|Nur danach|Davor und danach|Unveraendert"},
          {u"cmbComma|", u"Keine|Nur davor|Nur danach|Davor und danach|Unveraendert"},
          {u"cmbSemicolon|", u"Keine|Nur davor|Nur danach|Davor und danach|Unveraendert"},
          {u"cmbAssign|", u"Keine|Nur davor|Nur danach|Davor und danach|Unveraendert"},
          {u"cmbMath|", u"Keine|Nur davor|Nur danach|Davor und danach|Unveraendert"},
          {u"cmbUnary|", u"Keine|Nur davor|Nur danach|Davor und danach|Unveraendert"},
          {u"chkSquare", u"Innenabstand eckige Klammern [ x ]"},
          {u"chkRound", u"Innenabstand runde Klammern ( x )"},
          {u"chkTemplate", u"Innenabstand Generics < x >"},
          {u"chkSpaceAfterFunction", u"Leerzeichen vor Aufruf-Klammer (Foo (x))"},
          {u"lblCommentInline", u"Inline // davor:"},
          {u"cmbCommentInline|", u"Keine|Nur davor|Nur danach|Davor und danach|Unveraendert"},
          {u"lblCommentBraces", u"Klammer-Kommentar { }:"},
          {u"cmbCommentBraces|", u"Keine|Innen|Aussen|Innen und aussen"},
          {u"lblConflict", u"Bei Regel-Konflikt aufloesen:"},
          {u"cmbConflict|", u"Leerzeichen|Kein Leerzeichen"}}},
    };
    SetLanguage(CLanguageGerman);
    for (const auto& [page, texts] : pages) {
        SCOPED_TRACE(PageName(page));
        Open(page);
        for (const Text& t : texts) {
            String name = t.control;
            String shown;
            if (name.back() == u'|') {
                name.pop_back();
                TStrings* items = nullptr;
                if (auto* combo = dynamic_cast<TComboBox*>(Dialog().FindControl(name)))
                    items = combo->Items();
                else if (auto* group = dynamic_cast<TRadioGroup*>(Dialog().FindControl(name)))
                    items = group->Items();
                ASSERT_NE(items, nullptr) << platform::ToUtf8(name);
                for (int i = 0; i < items->Count(); ++i)
                    shown += (i ? u"|" : u"") + items->Get(i);
            } else {
                shown = Control(name)->Caption();
                // Line breaks of a caption as LF, as the table writes them.
                for (size_t at; (at = shown.find(u"\r\n")) != String::npos;)
                    shown.erase(at, 1);
            }
            EXPECT_EQ(platform::ToUtf8(shown), platform::ToUtf8(t.caption)) << platform::ToUtf8(name);
        }
        EXPECT_EQ(Dialog().PageCaption(0).substr(Dialog().PageCaption(0).rfind(u'.') + 1),
                  std::u16string_view(page == pgGeneral  ? u"Allgemein"
                                      : page == pgIndent ? u"Einzug"
                                      : page == pgCasing ? u"Schreibweise"
                                                         : u"Leerzeichen"));
        Dialog().Cancel();
        FIde.reset();
    }
}

} // namespace
} // namespace kavo::ide::testing
