// The General, Indentation, Casing and Spacing pages as a whole: which fields
// each page stores, the number fields' fallback, the hints in both languages
// and the German captions and items.

#include "FrameBindingTestSupport.h"

#include "components/MarkdownParser.h"

#include <functional>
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
    struct Case {
        const char* page;
        std::function<TFmtBaseFrame*()> open;
        const std::vector<TSettingsFieldId>& fields;
    };
    const Case cases[] = {
        {"General", [this] { return Open<TGeneralOptionsPage, TFmtGeneralFrame>(); }, CGeneralFields},
        {"Indentation", [this] { return Open<TIndentOptionsPage, TFmtIndentFrame>(); }, CIndentFields},
        {"Casing", [this] { return Open<TCasingOptionsPage, TFmtCasingFrame>(); }, CCasingFields},
        {"Spacing", [this] { return Open<TSpacingOptionsPage, TFmtSpacingFrame>(); }, CSpacingFields},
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

    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        TEditorConfigProvider::SetGlobalSettings(shown);
        TFormatterIDESettingsStore::Save(shown);
        ASSERT_NE(c.open(), nullptr);
        TEditorConfigProvider::SetGlobalSettings(sentinel);
        ASSERT_TRUE(Dialog().Ok());

        TFormatterSettings expected = sentinel;
        for (TSettingsFieldId field : c.fields)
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
    const std::pair<const char*, std::vector<Case>> pages[] = {
        {"General", {{u"edtIndentSize", sfIndentSize}, {u"edtTabWidth", sfTabWidth}}},
        {"Indentation",
         {{u"edtContinuationIndent", sfContinuationIndent}, {u"edtDoNotIndentAfterPos", sfDoNotIndentAfterPos}}},
    };
    const std::pair<const char16_t*, int32_t> texts[] = {
        {u"", -1}, {u"abc", -1}, {u"12x", -1}, {u" 12 ", 12}, {u"0", 0},  // -1: the field keeps its value
    };
    TFormatterSettings base = NonDefaultSettings();
    TEditorConfigProvider::SetGlobalSettings(base);
    for (const auto& [page, edits] : pages) {
        SCOPED_TRACE(page);
        if (std::string(page) == "General")
            Open<TGeneralOptionsPage, TFmtGeneralFrame>();
        else
            Open<TIndentOptionsPage, TFmtIndentFrame>();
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

struct HintCase {
    const char16_t* control;
    const char16_t* english;  // title
    const char16_t* german;
};

const std::vector<HintCase> CGeneralHints = {
    {u"edtIndentSize", u"Indent width", u"Einzugsbreite"},
    {u"edtTabWidth", u"Tab width", u"Tabbreite"},
    {u"chkTrim", u"Remove trailing whitespace", u"Leerzeichen am Zeilenende entfernen"},
    {u"chkFinalNewline", u"Ensure final newline", u"Abschliessenden Zeilenumbruch sicherstellen"},
    {u"cmbLineEnding", u"Line ending", u"Zeilenende"},
    {u"chkFormatEnabled", u"Enable formatting", u"Formatierung aktivieren"},
    {u"chkFormatOnType", u"Format line on Enter", u"Zeile bei Enter formatieren"},
    {u"chkFormatOnSave", u"Format when the file is saved", u"Beim Speichern formatieren"},
};
const std::vector<HintCase> CIndentHints = {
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
const std::vector<HintCase> CCasingHints = {
    {u"cmbKeywords", u"Reserved words", u"Reservierte Woerter"},
    {u"cmbDirectives", u"Compiler directives", u"Compiler-Direktiven"},
    {u"cmbNumbers", u"Numbers", u"Zahlen"},
    {u"cmbBuiltinTypes", u"Built-in types", u"Eingebaute Typen"},
    {u"cmbOtherWords", u"Other words / identifiers", u"Sonstige Woerter / Bezeichner"},
};
const std::vector<HintCase> CSpacingHints = {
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

const TFieldBindings& BindingsOf(TFmtBaseFrame* AFrame)
{
    if (auto* f = dynamic_cast<TFmtGeneralFrame*>(AFrame))
        return f->Bindings();
    if (auto* f = dynamic_cast<TFmtIndentFrame*>(AFrame))
        return f->Bindings();
    if (auto* f = dynamic_cast<TFmtCasingFrame*>(AFrame))
        return f->Bindings();
    return dynamic_cast<TFmtSpacingFrame*>(AFrame)->Bindings();
}

// The default in the words of the control: the default item of a list, the
// number of an edit, on/off (an/aus) of a check box.
String DefaultWords(TFmtBaseFrame* AFrame, TControl* AControl, bool AGerman)
{
    const TFieldBindings& bindings = BindingsOf(AFrame);
    int32_t value = 0;  // the store's format-on-save switch is off by default
    bool bound = false;
    for (TSettingsFieldId field : bindings.Fields()) {
        if (bindings.ControlOf(field) == AControl) {
            value = SettingsFields()[size_t(field)].Default;
            bound = true;
        }
    }
    EXPECT_TRUE(bound || AControl->Name() == u"chkFormatOnSave") << platform::ToUtf8(AControl->Name());
    if (auto* combo = dynamic_cast<TComboBox*>(AControl)) {
        TFormatterSettings defaults;
        bindings.Load(defaults);
        return combo->Text();
    }
    if (dynamic_cast<TCheckBox*>(AControl))
        return value ? (AGerman ? u"an" : u"on") : (AGerman ? u"aus" : u"off");
    return platform::IntToStr(value);
}

void CheckHint(TFmtBaseFrame* AFrame, TControl* AControl, const String& ATitle, bool AGerman)
{
    const std::string name = platform::ToUtf8(AControl->Name());
    // The attached markdown hint keeps "|" encoded (as U+E000) in the control.
    String hint = AControl->Hint();
    for (char16_t& ch : hint)
        if (ch == u'\uE000')
            ch = u'|';
    // The form holds CR LF line breaks, the German table LF.
    const String head = u"### " + ATitle + (AGerman ? u"\n" : u"\r\n");
    EXPECT_EQ(hint.substr(0, std::min(hint.size(), head.size())), head) << name;
    const String last = hint.substr(hint.find_last_of(u'\n') + 1);
    const String expectedLast =
        (AGerman ? u"> Standard: " : u"> Default: ") + DefaultWords(AFrame, AControl, AGerman) + u".";
    EXPECT_EQ(last, expectedLast) << name;

    complib::TMdParser parser;
    const auto doc = parser.Parse(hint);
    ASSERT_GE(doc->ChildCount(), 3) << name;
    const complib::TMdNode* title = doc->Child(0);
    EXPECT_EQ(title->NodeType, complib::ntHeading) << name;
    EXPECT_EQ(title->HeadingLevel, 3) << name;
    ASSERT_EQ(title->ChildCount(), 1) << name;
    EXPECT_EQ(title->Child(0)->Text, ATitle) << name;
    EXPECT_EQ(doc->Child(1)->NodeType, complib::ntParagraph) << name;
    EXPECT_EQ(doc->Child(doc->ChildCount() - 1)->NodeType, complib::ntBlockquote) << name;
    // The example between explanation and default line is pascal code or a
    // Value/Effect table.
    const complib::TMdNode* example = doc->Child(doc->ChildCount() - 2);
    if (example->NodeType == complib::ntCodeBlock) {
        EXPECT_EQ(example->Language, u"pascal") << name;
    } else {
        ASSERT_EQ(example->NodeType, complib::ntTable) << name;
        EXPECT_EQ(example->Child(0)->ChildCount(), 2) << name;
    }
}

TEST_F(Pages, EveryHintedControlHasItsHintInBothLanguages)
{
    struct Page {
        const char* name;
        std::function<TFmtBaseFrame*()> open;
        const std::vector<HintCase>& hints;
    };
    const Page pages[] = {
        {"General", [this] { return Open<TGeneralOptionsPage, TFmtGeneralFrame>(); }, CGeneralHints},
        {"Indentation", [this] { return Open<TIndentOptionsPage, TFmtIndentFrame>(); }, CIndentHints},
        {"Casing", [this] { return Open<TCasingOptionsPage, TFmtCasingFrame>(); }, CCasingHints},
        {"Spacing", [this] { return Open<TSpacingOptionsPage, TFmtSpacingFrame>(); }, CSpacingHints},
    };
    for (bool german : {false, true}) {
        SetLanguage(german ? CLanguageGerman : CLanguageEnglish);
        for (const Page& page : pages) {
            SCOPED_TRACE(std::string(page.name) + (german ? " German" : " English"));
            TFmtBaseFrame* frame = page.open();
            ASSERT_NE(frame, nullptr);
            std::map<String, String> titles;
            for (const HintCase& h : page.hints)
                titles[h.control] = german ? h.german : h.english;
            for (const auto& [control, title] : titles)
                CheckHint(frame, Control(control), title, german);
            // No other component of the page carries a hint.
            for (int i = 0; i < frame->ComponentCount(); ++i) {
                auto* control = dynamic_cast<TControl*>(frame->Components(i));
                if (control && !control->Hint().empty()) {
                    EXPECT_TRUE(titles.count(control->Name())) << platform::ToUtf8(control->Name());
                }
            }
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
    const std::pair<const char*, std::vector<Text>> pages[] = {
        {"General",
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
        {"Indentation",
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
        {"Casing",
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
        {"Spacing",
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
        SCOPED_TRACE(page);
        const std::string p(page);
        if (p == "General")
            Open<TGeneralOptionsPage, TFmtGeneralFrame>();
        else if (p == "Indentation")
            Open<TIndentOptionsPage, TFmtIndentFrame>();
        else if (p == "Casing")
            Open<TCasingOptionsPage, TFmtCasingFrame>();
        else
            Open<TSpacingOptionsPage, TFmtSpacingFrame>();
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
                  p == "General"       ? u"Allgemein"
                  : p == "Indentation" ? u"Einzug"
                  : p == "Casing"      ? u"Schreibweise"
                                       : u"Leerzeichen");
        Dialog().Cancel();
        FIde.reset();
    }
}

} // namespace
} // namespace kavo::ide::testing
