// The General, Indentation, Casing and Spacing pages as a whole: which fields
// each page stores, the number fields' fallback and the hints in both
// languages. (That the pages show the texts of the text files, the German
// captions and items among them, is checked with the files.)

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
    // Walks every field by ordinal and names each one whose ordinals differ, as "Name a vs b". An
    // empty vector means the records agree, and a failing EXPECT_EQ prints exactly which fields
    // differ.
    std::vector<std::string> names;
    for (int i = 0; i < CSettingsFieldCount; ++i)
        if (GetFieldOrdinal(a, i) != GetFieldOrdinal(b, i))
            names.push_back(platform::ToUtf8(SettingsFields()[size_t(i)].Name) + " " +
                            std::to_string(GetFieldOrdinal(a, i)) + " vs " + std::to_string(GetFieldOrdinal(b, i)));
    return names;
}

// The fields each page is expected to store at OK. The OK test compares against these lists, so a
// control bound to a new field must be added to its page's list.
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

// For each page, the dialog is opened on `shown`, then the global settings are swapped to a
// sentinel before OK. The expected record is the sentinel with only the page's fields taken from
// readBack. A field the page stores without listing it, or lists without storing it, shows up in
// Diff.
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
    // OtherWordsCapitalization also gets capUnifyFirst, but readBack leaves it there, so its list
    // is expected to show and return that value. Only the four lists set to capAsIs cannot show
    // it.
    shown.KeywordCase = shown.CompilerDirectiveCase = shown.NumberCase = shown.BuiltinTypeCase = capUnifyFirst;
    shown.OtherWordsCapitalization = capUnifyFirst;
    TFormatterSettings readBack = shown;
    readBack.KeywordCase = readBack.CompilerDirectiveCase = readBack.NumberCase = readBack.BuiltinTypeCase = capAsIs;
    // The base settings at OK differ from both in every field.
    TFormatterSettings sentinel;
    // For an integer field the search starts at a+1, for others at 0, and steps up past both a and
    // b. For example, a bool with a=b=1 gets 0, an enum with a=b=0 gets 1, and an integer with
    // a=b=5 gets 6.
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
        // The store and the global settings hold `shown` while the page opens, so the page loads
        // `shown`. Switching the global settings to the sentinel before OK leaves every field the
        // page does not write at its sentinel value.
        TEditorConfigProvider::SetGlobalSettings(shown);
        TFormatterIDESettingsStore::Save(shown);
        ASSERT_NE(Open(page), nullptr);
        TEditorConfigProvider::SetGlobalSettings(sentinel);
        ASSERT_TRUE(Dialog().Ok());

        TFormatterSettings expected = sentinel;
        for (TSettingsFieldId field : fields)
            ASSERT_TRUE(SetFieldOrdinal(expected, field, GetFieldOrdinal(readBack, field)));
        // Both the base settings and the stored record must match, so a page that writes only one
        // of them fails.
        EXPECT_EQ(Diff(BaseSettings(), expected), std::vector<std::string>{});
        EXPECT_EQ(Diff(TFormatterIDESettingsStore::Load(), expected), std::vector<std::string>{});
        // Each page gets a fresh IDE, so no page registered in an earlier pass is present in the
        // dialog.
        FIde.reset();  // the next page in a fresh IDE
    }
}

// After each typed text the dialog's current settings are read at once, without OK. " 12 " shows
// that spaces around the number are ignored, and "0" is taken as typed.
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
    // Non-default values make a kept field distinguishable from one reset to its default.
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
        // Cancel stores nothing, so later pages still start from `base`.
        Dialog().Cancel();
        FIde.reset();
    }
}

// ------------------------------------------------------------------ hints

const std::vector<THintSpec> CGeneralHints = {
    {u"edtIndentSize"}, {u"edtTabWidth"}, {u"chkTrim"}, {u"chkFinalNewline"}, {u"cmbLineEnding"},
    {u"chkFormatEnabled"}, {u"chkFormatOnType"}, {u"chkFormatOnSave"},
};
const std::vector<THintSpec> CIndentHints = {
    {u"chkIndentBlockContents"}, {u"cmbIndentComments"}, {u"chkIndentCompilerDirectives"},
    {u"chkIndentCaseContents"}, {u"chkIndentCaseLabels"}, {u"chkExtraIndentAfterElseInCase"},
    {u"chkIndentCaseElse"}, {u"chkIndentCaseElseContents"}, {u"chkIndentBeginAndEnd"},
    {u"chkIndentFunctionImplementationBody"}, {u"chkIndentInnerFunctionImplementation"},
    {u"chkIndentInitializationContents"}, {u"cmbDecreaseLabelsIndent"}, {u"chkIndentAfterSections"},
    {u"chkIndentNestedSections"}, {u"chkIndentRoutineDirectives"}, {u"edtContinuationIndent"},
    {u"edtDoNotIndentAfterPos"}, {u"chkIndentBrackets"}, {u"chkAlignAtOpenBracket"},
};
const std::vector<THintSpec> CCasingHints = {
    {u"cmbKeywords"}, {u"cmbDirectives"}, {u"cmbNumbers"}, {u"cmbBuiltinTypes"}, {u"cmbOtherWords"},
};
const std::vector<THintSpec> CSpacingHints = {
    {u"cmbColon"}, {u"cmbColonFormat"}, {u"cmbComma"}, {u"cmbSemicolon"}, {u"cmbAssign"}, {u"cmbMath"},
    {u"cmbUnary"}, {u"chkSquare"}, {u"chkRound"}, {u"chkTemplate"}, {u"chkSpaceAfterFunction"},
    {u"cmbCommentInline"}, {u"cmbCommentBraces"}, {u"cmbConflict"},
};

// For each language and page, the frame is reset to defaults so that the shown value is the
// default the hint's last line must name. Then the sorted names of the hinted controls must equal
// the spec list, so an extra hint and a missing one both fail.
TEST_F(Pages, EveryHintedControlHasItsHintInBothLanguages)
{
    const std::pair<TPage, const std::vector<THintSpec>&> pages[] = {
        {pgGeneral, CGeneralHints},
        {pgIndent, CIndentHints},
        {pgCasing, CCasingHints},
        {pgSpacing, CSpacingHints},
    };
    for (bool german : {false, true}) {
        // Set before the page opens, so the frame is built with that language's texts.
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
            // HintedControls returns component order, which need not match the spec order; sorting
            // both makes the comparison order-free.
            std::sort(hinted.begin(), hinted.end());
            std::sort(carrying.begin(), carrying.end());
            EXPECT_EQ(carrying, hinted);
            Dialog().Cancel();
            FIde.reset();
        }
    }
}

} // namespace
} // namespace kavo::ide::testing
