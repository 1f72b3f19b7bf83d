/*
 * These tests pin down how editor-config keys map onto formatter settings fields, in both
 * directions. CEcKeys ties each key to one settings field and a value kind; EcKindValues gives
 * each kind's word list, and a word's position in that list is the field ordinal; EcParseOrd maps
 * text back to that position. Reading goes through TEditorConfig::ApplyContent, which gathers
 * properties for a file path, then ApplyToSettings, which writes only values that parse and fit
 * their range, while CollectErrors turns the rejected ones into warning lines. EmitFromSettings
 * writes a whole record as text, and the round-trip tests read that text back to check that every
 * keyed field survives.
 */
#include "config/EditorConfig.h"
#include "engine/EngineLoc.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

using namespace kavo::formatter;
using kavo::platform::U;
using kavo::platform::ToUtf8;

namespace {

using enum TEcKind;

// Finds a settings field's index by name. A name that is not found is recorded as a non-fatal
// failure that shows the name, and the result is still returned, so the calling test keeps
// running.
int FieldOf(std::u16string_view name)
{
    // FindSettingsField gives a negative index for a name it does not know, which the next line
    // reports.
    const int i = FindSettingsField(name);
    EXPECT_GE(i, 0) << ToUtf8(name);
    return i;
}

// The settings that a written text gives when read back over ABase.
TFormatterSettings ReadBack(std::u16string_view AText, TFormatterSettings ABase)
{
    // ABase is taken by value, so the caller's record is untouched. Fields whose keys are absent
    // or rejected keep ABase's value, which lets the round-trip tests tell written fields from
    // base fields.
    TEcProperties props;
    // The file path "/p/u.pas" sits under "/p" and ends in .pas, so the emitted section header
    // [*.{pas,dpr,dpk,inc}] matches it and that section's properties are collected.
    TEditorConfig::ApplyContent(AText, u"/p", u"/p/u.pas", props);
    TEditorConfig::ApplyToSettings(ABase, props);
    return ABase;
}

// --- The key table ------------------------------------------------------------

TEST(EditorConfigKeys, EveryKeyNamesOneFieldAndFourFieldsHaveNone)
{
    // Every key must be unique, lowercase and tied to a field that no other key uses. The fields
    // that no key reaches are then collected and must be exactly the four listed. Adding a key or
    // a field without updating this test breaks the count.
    ASSERT_EQ(92u, CEcKeys.size());
    std::set<std::u16string_view> keys;
    std::set<int> fields;
    int standard = 0;
    for (const TEcKeyDef& row : CEcKeys) {
        // std::set::insert returns false in .second when the key is already present, so a repeated
        // key is caught here.
        EXPECT_TRUE(keys.insert(row.Key).second) << "duplicate key " << ToUtf8(row.Key);
        // The key must equal its own lowercase form. Lookup is exact, as the "INDENT_SIZE" case
        // below shows, so only lowercase keys could ever match.
        EXPECT_EQ(kavo::platform::AsciiLowerCase(row.Key), row.Key);
        const int field = FieldOf(row.FieldName);
        // Two keys naming the same field would fail here, which keeps the key-to-field mapping one
        // to one.
        EXPECT_TRUE(fields.insert(field).second) << "second key for " << ToUtf8(row.FieldName);
        // Keys without the shared prefix are the standard editor-config ones; exactly seven of
        // them are expected.
        if (!row.Key.starts_with(u"delphi_")) ++standard;
    }
    // Seven is the number of unprefixed keys: indent_style, indent_size, trim_trailing_whitespace,
    // insert_final_newline, max_line_length, end_of_line and tab_width.
    EXPECT_EQ(7, standard);
    std::set<std::u16string_view> keyless;
    // Any field index that no key claimed goes into keyless by its name, so the comparison below
    // names the unexpected fields.
    for (int i = 0; i < CSettingsFieldCount; ++i)
        if (!fields.count(i)) keyless.insert(SettingsFields()[i].Name);
    EXPECT_EQ((std::set<std::u16string_view>{u"NewLineFunctionAnonym1", u"NewLineFunctionAnonym2", u"IndentAsm",
                                             u"IndentClassDefinitionBody"}),
              keyless);
}

// Fixes each kind's word list, including its order, because a word's position is the ordinal
// stored in the field. Numeric kinds have no words. An empty entry marks an ordinal that has no
// word and so is never written or read. ekCap lists asis twice, at 0 and 4; position 4 is where
// ekIdentCap has first_occurrence.
TEST(EditorConfigKeys, ValueWordsOfEveryKind)
{
    using W = std::vector<std::u16string>;
    struct Case {
        TEcKind kind;
        W words;
    } cases[] = {
        {ekBool, {u"false", u"true"}},
        {ekPosInt, {}},
        {ekNonNegInt, {}},
        {ekInt, {}},
        {ekMaxLen, {}},
        {ekUseSpace, {u"none", u"before", u"after", u"both", u"asis"}},
        {ekLfCase, {u"join", u"break", u"asis"}},
        {ekLfCaseEx, {u"join", u"break", u"asis", u"if_long"}},
        {ekCap, {u"asis", u"upper", u"lower", u"pascal", u"asis"}},
        {ekIdentCap, {u"asis", u"upper", u"lower", u"pascal", u"first_occurrence"}},
        {ekIndentComments, {u"no", u"yes", u"as_code"}},
        {ekUnindent, {u"no", u"one_indent", u"block_indent"}},
        {ekSpaceConflict, {u"space", u"no_space"}},
        {ekInnerOuter, {u"none", u"inside", u"outside", u"both"}},
        {ekIndentStyle, {u"space", u"tab"}},
        {ekEol, {u"", u"crlf", u"lf", u"cr"}},
        {ekBeginStyle, {u"end_of_line", u"next_line", u""}},
        {ekSingleThen, {u"when_simple", u"never", u""}},
    };
    // If a kind is added without a case here, this size check fails, so no kind's list goes
    // untested.
    ASSERT_EQ(std::size_t(CEcKindCount), std::size(cases));
    for (const Case& c : cases) EXPECT_EQ(c.words, EcKindValues(c.kind)) << int(c.kind);
}

// Checks EcParseOrd, which returns -1 for anything that is not a word or alias of the kind.
// Matching ignores case ("TAB" gives 1, "Next_Line" gives 1) but not spaces (" no" gives -1).
// Aliases map onto list positions: "uppercase" gives 1, and "firstup" and "capitalize" give 3. For
// ekUseSpace, "TRUE" gives 3 (both) and "false" gives 0 (none). For ekSingleThen, "Always" gives
// 0, the same as when_simple. The bool words are not accepted for ekLfCase.
TEST(EditorConfigKeys, ParseOrdinals)
{
    struct Case {
        TEcKind kind;
        const char* value;
        int32_t ord;
    } cases[] = {
        {ekBool, "True", 1},
        {ekBool, "false", 0},
        {ekBool, "yes", -1},
        {ekBool, "1", -1},
        {ekPosInt, "1", -1},                 // numbers are no words
        {ekIndentStyle, "TAB", 1},
        {ekEol, "", -1},                     // an empty entry never matches
        {ekEol, "lf", 2},
        {ekBeginStyle, "", -1},
        {ekBeginStyle, "Next_Line", 1},
        {ekCap, "asis", 0},                  // the first equal word wins
        {ekCap, "uppercase", 1},
        {ekCap, "LowerCase", 2},
        {ekCap, "firstup", 3},
        {ekCap, "capitalize", 3},
        {ekCap, "leave", 0},
        {ekCap, "first_occurrence", -1},
        {ekIdentCap, "first_occurrence", 4},
        {ekIdentCap, "capitalize", 3},
        {ekUseSpace, "TRUE", 3},
        {ekUseSpace, "false", 0},
        {ekUseSpace, "asis", 4},
        {ekLfCase, "true", -1},              // older words belong to their kinds only
        {ekSingleThen, "Always", 0},
        {ekSingleThen, "never", 1},
        {ekLfCaseEx, "if_long", 3},
        {ekLfCase, "if_long", -1},
        {ekUnindent, " no", -1},
    };
    // U converts the narrow literal into the UTF-16 text that EcParseOrd takes.
    for (const Case& c : cases) EXPECT_EQ(c.ord, EcParseOrd(c.kind, U(c.value))) << int(c.kind) << " " << c.value;
}

// --- Applying and reporting -----------------------------------------------

constexpr int32_t kSkip = INT32_MIN;

// Each case applies one key and value to the defaults, then checks three things: the named field,
// the whole record (so no other field changes), and the exact warning lines. Integers accept "+3"
// and the hex forms "$10", "0x10" and "X10" (all 16). A number that parses but is out of range
// gets the range hint, as with 2000000000. One that does not fit 32 bits gets the "positive
// integer" hint, as with 99999999999. max_line_length rejects off, 0, -5 and 100001 without any
// warning. Unknown keys are ignored silently.
TEST(EditorConfigKeys, ApplyAndReportOneKey)
{
    struct Case {
        const char* key;
        const char* value;
        // Only the unknown-key cases use null here; every such case also uses kSkip, so the null
        // is never passed to FieldOf.
        const char16_t* field;  // null: not a known key
        // INT32_MIN serves as the marker, so no real ordinal in these cases can be mistaken for
        // it.
        int32_t set;            // kSkip: the field keeps its value
        const char* hint;       // null: no warning line
    } cases[] = {
        {"indent_style", "Tab", u"IndentStyle", idtTab, nullptr},
        {"indent_style", "tabs", u"IndentStyle", kSkip, "(expected space or tab)"},
        {"indent_size", "4", u"IndentSize", 4, nullptr},
        {"indent_size", "$10", u"IndentSize", 16, nullptr},
        {"indent_size", "0x10", u"IndentSize", 16, nullptr},
        {"indent_size", "X10", u"IndentSize", 16, nullptr},
        {"indent_size", "+3", u"IndentSize", 3, nullptr},
        {"indent_size", "64", u"IndentSize", 64, nullptr},
        {"indent_size", "65", u"IndentSize", kSkip, "(expected an integer from 1 to 64)"},
        {"indent_size", "2000000000", u"IndentSize", kSkip, "(expected an integer from 1 to 64)"},
        {"indent_size", "99999999999", u"IndentSize", kSkip, "(expected a positive integer)"},
        {"indent_size", "0", u"IndentSize", kSkip, "(expected an integer from 1 to 64)"},
        {"indent_size", "-1", u"IndentSize", kSkip, "(expected an integer from 1 to 64)"},
        {"indent_size", "tab", u"IndentSize", kSkip, "(expected a positive integer)"},
        {"indent_size", "4.0", u"IndentSize", kSkip, "(expected a positive integer)"},
        {"indent_size", "", u"IndentSize", kSkip, "(expected a positive integer)"},
        {"end_of_line", "CRLF", u"LineEnding", leCRLF, nullptr},
        {"end_of_line", "lf", u"LineEnding", leLF, nullptr},
        {"end_of_line", "Cr", u"LineEnding", leCR, nullptr},
        {"end_of_line", "", u"LineEnding", kSkip, "(expected crlf, lf or cr)"},
        {"end_of_line", "native", u"LineEnding", kSkip, "(expected crlf, lf or cr)"},
        {"trim_trailing_whitespace", "FALSE", u"TrimTrailingWhitespace", 0, nullptr},
        {"trim_trailing_whitespace", "no", u"TrimTrailingWhitespace", kSkip, "(expected true or false)"},
        {"insert_final_newline", "1", u"InsertFinalNewline", kSkip, "(expected true or false)"},
        {"max_line_length", "80", u"RightMargin", 80, nullptr},
        {"max_line_length", "100000", u"RightMargin", 100000, nullptr},
        {"max_line_length", "off", u"RightMargin", kSkip, nullptr},
        {"max_line_length", "0", u"RightMargin", kSkip, nullptr},
        {"max_line_length", "-5", u"RightMargin", kSkip, nullptr},
        {"max_line_length", "100001", u"RightMargin", kSkip, nullptr},
        {"delphi_format", "false", u"FormatEnabled", 0, nullptr},
        {"delphi_format_on_type", "true", u"FormatOnType", 1, nullptr},
        {"delphi_blank_lines_max_consecutive", "0", u"MaxConsecutiveBlankLines", 0, nullptr},
        {"delphi_blank_lines_max_consecutive", "100", u"MaxConsecutiveBlankLines", 100, nullptr},
        {"delphi_blank_lines_max_consecutive", "101", u"MaxConsecutiveBlankLines", kSkip,
         "(expected an integer from 0 to 100)"},
        {"delphi_blank_lines_max_consecutive", "-1", u"MaxConsecutiveBlankLines", kSkip,
         "(expected an integer from 0 to 100)"},
        {"tab_width", "8", u"TabWidth", 8, nullptr},
        {"tab_width", "0", u"TabWidth", kSkip, "(expected an integer from 1 to 64)"},
        {"delphi_indent_comments", "AS_CODE", u"IndentComments", icAsCode, nullptr},
        {"delphi_indent_comments", "maybe", u"IndentComments", kSkip, "(expected no, yes or as_code)"},
        {"delphi_continuation_indent", "4", u"ContinuationIndent", 4, nullptr},
        {"delphi_continuation_indent", "0", u"ContinuationIndent", kSkip, "(expected an integer from 1 to 64)"},
        {"delphi_continuation_indent", "65", u"ContinuationIndent", kSkip, "(expected an integer from 1 to 64)"},
        {"delphi_do_not_indent_after_pos", "-5", u"DoNotIndentAfterPos", -5, nullptr},
        {"delphi_do_not_indent_after_pos", "0", u"DoNotIndentAfterPos", 0, nullptr},
        {"delphi_do_not_indent_after_pos", "-100000", u"DoNotIndentAfterPos", -100000, nullptr},
        {"delphi_do_not_indent_after_pos", "100000", u"DoNotIndentAfterPos", 100000, nullptr},
        {"delphi_do_not_indent_after_pos", "-100001", u"DoNotIndentAfterPos", kSkip,
         "(expected an integer from -100000 to 100000)"},
        {"delphi_do_not_indent_after_pos", "100001", u"DoNotIndentAfterPos", kSkip,
         "(expected an integer from -100000 to 100000)"},
        {"delphi_do_not_indent_after_pos", "x", u"DoNotIndentAfterPos", kSkip, "(expected an integer)"},
        {"delphi_decrease_labels_indent", "block_indent", u"DecreaseLabelsIndent", unToBlockIndent, nullptr},
        {"delphi_decrease_labels_indent", "yes", u"DecreaseLabelsIndent", kSkip,
         "(expected no, one_indent or block_indent)"},
        {"delphi_keyword_case", "uppercase", u"KeywordCase", capUpper, nullptr},
        {"delphi_keyword_case", "capitalize", u"KeywordCase", capFirstUp, nullptr},
        {"delphi_keyword_case", "firstup", u"KeywordCase", capFirstUp, nullptr},
        {"delphi_keyword_case", "Pascal", u"KeywordCase", capFirstUp, nullptr},
        {"delphi_keyword_case", "leave", u"KeywordCase", capAsIs, nullptr},
        {"delphi_keyword_case", "asis", u"KeywordCase", capAsIs, nullptr},
        {"delphi_keyword_case", "first_occurrence", u"KeywordCase", kSkip,
         "(expected upper, lower, pascal or asis)"},
        {"delphi_directive_case", "lowercase", u"CompilerDirectiveCase", capLower, nullptr},
        {"delphi_hex_digit_case", "lower", u"NumberCase", capLower, nullptr},
        {"delphi_builtin_type_case", "upper", u"BuiltinTypeCase", capUpper, nullptr},
        {"delphi_identifier_case", "first_occurrence", u"OtherWordsCapitalization", capUnifyFirst, nullptr},
        {"delphi_identifier_case", "uppercase", u"OtherWordsCapitalization", capUpper, nullptr},
        {"delphi_identifier_case", "camel", u"OtherWordsCapitalization", kSkip,
         "(expected upper, lower, pascal, asis or first_occurrence)"},
        {"delphi_space_comma", "true", u"CommaSpaces", spBeforeAndAfter, nullptr},
        {"delphi_space_comma", "false", u"CommaSpaces", spNone, nullptr},
        {"delphi_space_comma", "before", u"CommaSpaces", spBeforeOnly, nullptr},
        {"delphi_space_comma", "yes", u"CommaSpaces", kSkip, "(expected none, before, after, both or asis)"},
        {"delphi_space_around_operators", "asis", u"MathOperatorSpaces", spAsIs, nullptr},
        {"delphi_space_inline_comment", "both", u"CommentStartInlineSpaces", spBeforeAndAfter, nullptr},
        {"delphi_space_inside_parens", "true", u"BracketSpaces", 1, nullptr},
        {"delphi_space_before_call_paren", "TRUE", u"SpaceAfterFunction", 1, nullptr},
        {"delphi_space_conflict_resolution", "no_space", u"ResolveSpaceConflictAs", scNoSpace, nullptr},
        {"delphi_space_conflict_resolution", "nospace", u"ResolveSpaceConflictAs", kSkip,
         "(expected space or no_space)"},
        {"delphi_space_comment_braces", "inside", u"CommentBracesSpaces", ioInner, nullptr},
        {"delphi_space_comment_braces", "outside", u"CommentBracesSpaces", ioOuter, nullptr},
        {"delphi_space_comment_braces", "inner", u"CommentBracesSpaces", kSkip,
         "(expected none, inside, outside or both)"},
        {"delphi_begin_style", "next_line", u"NewLineBeforeBegin", lfYes, nullptr},
        {"delphi_begin_style", "end_of_line", u"NewLineBeforeBegin", lfNo, nullptr},
        {"delphi_begin_style", "asis", u"NewLineBeforeBegin", kSkip, "(expected end_of_line or next_line)"},
        {"delphi_single_line_then", "always", u"NewLineBeforeThen", lfNo, nullptr},
        {"delphi_single_line_then", "when_simple", u"NewLineBeforeThen", lfNo, nullptr},
        {"delphi_single_line_then", "never", u"NewLineBeforeThen", lfYes, nullptr},
        {"delphi_single_line_then", "asis", u"NewLineBeforeThen", kSkip,
         "(expected when_simple, always or never)"},
        {"delphi_newline_after_uses", "break", u"NewLineAfterUses", lfYes, nullptr},
        {"delphi_newline_after_uses", "join", u"NewLineAfterUses", lfNo, nullptr},
        {"delphi_newline_after_uses", "if_long", u"NewLineAfterUses", kSkip, "(expected asis, join or break)"},
        {"delphi_wrap_call_params", "break", u"NewLineParamTypesInFunction", lfYes, nullptr},
        {"delphi_wrap_class_inheritance", "if_long", u"NewLineInClassInheritances", lxIfLong, nullptr},
        {"delphi_wrap_array_initialization", "join", u"FormatArrayInitialization", lxNo, nullptr},
        {"delphi_wrap_class_inheritance", "always", u"NewLineInClassInheritances", kSkip,
         "(expected asis, join, break or if_long)"},
        {"delphi_blank_lines_before_final_end", "100", u"BlankLinesBeforeFinalEnd", 100, nullptr},
        {"delphi_blank_lines_before_final_end", "101", u"BlankLinesBeforeFinalEnd", kSkip,
         "(expected an integer from 0 to 100)"},
        {"delphi_align_max_column", "100000", u"AlignMaxColumn", 100000, nullptr},
        {"delphi_align_max_column", "100001", u"AlignMaxColumn", kSkip, "(expected an integer from 1 to 100000)"},
        {"delphi_align_max_column", "0", u"AlignMaxColumn", kSkip, "(expected an integer from 1 to 100000)"},
        {"delphi_align_max_unaligned_lines", "5", u"AlignMaxUnalignedLines", 5, nullptr},
        {"delphi_align_max_unaligned_lines", "100001", u"AlignMaxUnalignedLines", kSkip,
         "(expected an integer from 0 to 100000)"},
        {"delphi_align_eol_comments", "true", u"AlignEndOfLineComments", 1, nullptr},
        {"delphi_unknown_key", "whatever", nullptr, kSkip, nullptr},
        {"INDENT_SIZE", "tab", nullptr, kSkip, nullptr},      // keys are looked up exactly
    };
    // Each case starts from a fresh default record, so one case's value cannot leak into the next.
    for (const Case& c : cases) {
        // The trace adds the key and value to any failure message, since the loop runs through
        // many cases inside one test.
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        const TEcProperties props{{U(c.key), U(c.value)}};
        TFormatterSettings actual = TFormatterSettings::Default();
        TEditorConfig::ApplyToSettings(actual, props);
        TFormatterSettings expected = TFormatterSettings::Default();
        // For rejected values, expected stays at the defaults and the equality check below proves
        // that nothing changed.
        if (c.set != kSkip) {
            const int field = FieldOf(c.field);
            // Builds the expected record through the same ordinal setter that the field table
            // uses. Its success also confirms that the value lies in the field's own range.
            ASSERT_TRUE(SetFieldOrdinal(expected, field, c.set, frEngine));
            EXPECT_EQ(c.set, GetFieldOrdinal(actual, field));
        }
        // Comparing the whole record catches a key that writes into a field other than its own.
        EXPECT_TRUE(expected == actual);

        std::vector<std::u16string> lines;
        // Warning lines have the form key = "value" hint. For example, indent_size with 65 gives:
        // indent_size = "65" (expected an integer from 1 to 64).
        if (c.hint) lines.push_back(U(std::string(c.key) + " = \"" + c.value + "\" " + c.hint));
        EXPECT_EQ(lines, TEditorConfig::CollectErrors(props));
    }
}

// Properties are given in alphabetical order, but warnings come out in key-table order:
// indent_size, end_of_line, then the prefixed keys. max_line_length = off and the unknown key add
// no lines.
TEST(EditorConfigKeys, WarningsFollowTheTableOrder)
{
    const TEcProperties props{
        {u"delphi_align_max_column", u"wide"},
        {u"delphi_keyword_case", u"Shouting Case"},
        {u"end_of_line", u""},
        {u"indent_size", u"four"},
        {u"max_line_length", u"off"},
        {u"unknown", u"x"},
    };
    // delphi_align_max_column with "wide" fails to parse as a number, so it gets the "positive
    // integer" hint rather than its range hint.
    const std::vector<std::u16string> expected = {
        u"indent_size = \"four\" (expected a positive integer)",
        u"end_of_line = \"\" (expected crlf, lf or cr)",
        u"delphi_keyword_case = \"Shouting Case\" (expected upper, lower, pascal or asis)",
        u"delphi_align_max_column = \"wide\" (expected a positive integer)",
    };
    EXPECT_EQ(expected, TEditorConfig::CollectErrors(props));
    // An empty property set produces no lines at all.
    EXPECT_TRUE(TEditorConfig::CollectErrors({}).empty());
}

// A rejected value, here tab_width = bad, and an unknown key do not stop the valid keys from
// applying. Only IndentSize and KeywordCase move away from the defaults.
TEST(EditorConfigKeys, ValidKeysApplyTogether)
{
    const TEcProperties props{
        {u"indent_size", u"4"}, {u"tab_width", u"bad"}, {u"delphi_keyword_case", u"upper"}, {u"other", u"1"}};
    TFormatterSettings s = TFormatterSettings::Default();
    TEditorConfig::ApplyToSettings(s, props);
    TFormatterSettings expected = TFormatterSettings::Default();
    expected.IndentSize = 4;
    expected.KeywordCase = capUpper;
    EXPECT_TRUE(expected == s);
}

// The fixture clears any replaced engine texts after each test, including failed ones, so the
// tests that expect English hints still see the built-in texts.
class EditorConfigKeysLocalised : public ::testing::Test {
protected:
    void TearDown() override { ClearEngineStrings(); }
};

// Hints are looked up by text id. A replaced id gives the new text, and the range template's %d
// markers are filled with the bounds, 1 and 64 for tab_width. The bool hint's id is not replaced,
// so it keeps the built-in English text.
TEST_F(EditorConfigKeysLocalised, HintsComeFromTheEngineTexts)
{
    SetEngineStrings({{u"engine.ec.expect.posint", u"(erwartet eine positive Ganzzahl)"},
                      {u"engine.ec.expect.range", u"(erwartet: %d bis %d)"}});
    const TEcProperties props{{u"indent_size", u"vier"}, {u"delphi_format", u"ja"}, {u"tab_width", u"65"}};
    const std::vector<std::u16string> expected = {
        u"indent_size = \"vier\" (erwartet eine positive Ganzzahl)",
        u"delphi_format = \"ja\" (expected true or false)",
        u"tab_width = \"65\" (erwartet: 1 bis 64)",
    };
    EXPECT_EQ(expected, TEditorConfig::CollectErrors(props));
}

// --- Writing ----------------------------------------------------------------

TEST(EditorConfigEmit, TextOfTheDefaults)
{
    // The defaults write every group, each with a header and a blank line before it. end_of_line
    // is left out because the default line ending writes no word. Lines end in LF only. The
    // trailing lines are comments, so they add no properties when the text is read back.
    const std::string expected =
        "# .editorconfig - generated by the Kavo Duziza Rezevovaz options dialog.\n"
        "# Project-wide formatter rules; see the editorconfig reference shipped\n"
        "# with the product.\n"
        "root = true\n"
        "\n"
        "[*.{pas,dpr,dpk,inc}]\n"
        "\n"
        "# --- Core ---\n"
        "indent_style = space\n"
        "indent_size = 2\n"
        "trim_trailing_whitespace = true\n"
        "insert_final_newline = true\n"
        "max_line_length = 120\n"
        "\n"
        "# --- General ---\n"
        "delphi_format = true\n"
        "delphi_keep_user_linebreaks = true\n"
        "delphi_format_on_type = false\n"
        "delphi_blank_lines_max_consecutive = 1\n"
        "\n"
        "# --- Indentation ---\n"
        "tab_width = 2\n"
        "delphi_indent_comments = yes\n"
        "delphi_indent_block_contents = true\n"
        "delphi_indent_compiler_directives = false\n"
        "delphi_indent_brackets = false\n"
        "delphi_align_at_open_bracket = false\n"
        "delphi_indent_case_contents = true\n"
        "delphi_indent_case_labels = true\n"
        "delphi_indent_case_else = true\n"
        "delphi_extra_indent_after_else_in_case = false\n"
        "delphi_continuation_indent = 2\n"
        "delphi_do_not_indent_after_pos = 40\n"
        "delphi_indent_begin_and_end = true\n"
        "delphi_indent_function_body = false\n"
        "delphi_indent_inner_function_body = false\n"
        "delphi_indent_after_sections = false\n"
        "delphi_indent_nested_sections = false\n"
        "delphi_indent_routine_directives = false\n"
        "delphi_indent_case_else_contents = true\n"
        "delphi_indent_initialization_contents = false\n"
        "delphi_decrease_labels_indent = no\n"
        "\n"
        "# --- Casing ---\n"
        "delphi_keyword_case = lower\n"
        "delphi_directive_case = upper\n"
        "delphi_hex_digit_case = upper\n"
        "delphi_builtin_type_case = pascal\n"
        "delphi_identifier_case = asis\n"
        "\n"
        "# --- Spacing ---\n"
        "delphi_space_around_operators = both\n"
        "delphi_space_around_assignment = both\n"
        "delphi_space_comma = after\n"
        "delphi_space_semicolon = after\n"
        "delphi_space_colon = after\n"
        "delphi_space_format_colon = after\n"
        "delphi_space_unary_operators = none\n"
        "delphi_space_inline_comment = asis\n"
        "delphi_space_inside_parens = false\n"
        "delphi_space_inside_brackets = false\n"
        "delphi_space_inside_generics = false\n"
        "delphi_space_before_call_paren = false\n"
        "delphi_space_conflict_resolution = space\n"
        "delphi_space_comment_braces = both\n"
        "\n"
        "# --- Line breaks ---\n"
        "delphi_else_on_same_line_as_end = true\n"
        "delphi_join_wrapped_assignment = false\n"
        "delphi_newline_else_if = asis\n"
        "delphi_newline_after_uses = asis\n"
        "delphi_newline_each_unit_in_uses = asis\n"
        "delphi_newline_after_begin = asis\n"
        "delphi_newline_statement_after_control = asis\n"
        "delphi_newline_after_semicolon = asis\n"
        "\n"
        "# --- Reflow ---\n"
        "delphi_wrap_var_const_elements = asis\n"
        "delphi_wrap_label_elements = asis\n"
        "delphi_wrap_statement_after_label = asis\n"
        "delphi_wrap_call_params = asis\n"
        "delphi_wrap_definition_params = asis\n"
        "delphi_wrap_function_return_type = asis\n"
        "delphi_wrap_property_accessors = asis\n"
        "delphi_wrap_class_inheritance = asis\n"
        "delphi_wrap_array_initialization = asis\n"
        "\n"
        "# --- Blank lines ---\n"
        "delphi_blank_lines_before_routine_interface = 1\n"
        "delphi_blank_lines_before_routine_implementation = 1\n"
        "delphi_blank_lines_before_subsection = 0\n"
        "delphi_blank_lines_before_type = 1\n"
        "delphi_blank_lines_around_sections = 1\n"
        "delphi_blank_lines_around_directives = 0\n"
        "delphi_blank_lines_before_visibility = 0\n"
        "delphi_blank_lines_around_initialization = 0\n"
        "delphi_blank_lines_before_final_end = 0\n"
        "delphi_apply_blank_line_separators = false\n"
        "delphi_blank_lines_keep_attached = false\n"
        "\n"
        "# --- Alignment ---\n"
        "delphi_preserve_manual_columns = false\n"
        "delphi_align_assignments = false\n"
        "delphi_align_const = false\n"
        "delphi_align_initializations = false\n"
        "delphi_align_type_defs = false\n"
        "delphi_align_type_names = false\n"
        "delphi_align_param_types = false\n"
        "delphi_align_properties = false\n"
        "delphi_align_colons_before_types = false\n"
        "delphi_align_eol_comments = false\n"
        "delphi_align_max_column = 60\n"
        "delphi_align_max_unaligned_lines = 0\n"
        "\n"
        "# Designer files are never formatted; uncomment to declare it explicitly:\n"
        "# [*.dfm]\n"
        "# delphi_format = false\n";
    // The emitted UTF-16 text is converted to UTF-8 so that it can be compared with the narrow
    // literal.
    EXPECT_EQ(expected, ToUtf8(TEditorConfig::EmitFromSettings(TFormatterSettings::Default())));
}

// An ordinal with no word, such as 9 outside every word list, leaves its key out. A group whose
// keys are all left out loses its header and blank line as well, so Indentation runs straight into
// Spacing.
TEST(EditorConfigEmit, WordsWithoutAValueAndEmptyGroupsAreLeftOut)
{
    TFormatterSettings s = TFormatterSettings::Default();
    // Ordinals outside every word list: the whole Casing group goes.
    for (auto* f : {&s.KeywordCase, &s.CompilerDirectiveCase, &s.NumberCase, &s.BuiltinTypeCase,
                    &s.OtherWordsCapitalization})
        *f = static_cast<TCapitalization>(9);
    // A non-default line ending has the word lf, so end_of_line now appears, placed directly after
    // indent_size.
    s.LineEnding = leLF;
    // A negative value is written as it is, because this key's range is -100000 to 100000.
    s.DoNotIndentAfterPos = -5;
    const std::string text = ToUtf8(TEditorConfig::EmitFromSettings(s));
    EXPECT_EQ(std::string::npos, text.find("Casing")) << text;
    for (const char* key : {"delphi_keyword_case", "delphi_directive_case", "delphi_hex_digit_case",
                            "delphi_builtin_type_case", "delphi_identifier_case"})
        EXPECT_EQ(std::string::npos, text.find(key)) << key;
    // The Core group still ends with max_line_length, followed by a blank line and the next
    // header.
    EXPECT_NE(std::string::npos, text.find("\nmax_line_length = 120\n\n# --- General ---\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\nindent_size = 2\nend_of_line = lf\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\ndelphi_do_not_indent_after_pos = -5\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\ndelphi_decrease_labels_indent = no\n\n# --- Spacing ---\n")) << text;
    // No CR appears anywhere, whatever LineEnding says, so this setting does not change how the
    // file itself is written.
    EXPECT_EQ(std::string::npos, text.find('\r'));
}

// KeywordCase uses the ekCap list, whose entry at capUnifyFirst's position is the second asis, so
// it is written as asis. Reading asis back takes the first match, ordinal 0, which gives capAsIs.
// The identifier key's list has first_occurrence, so that value survives the round trip.
TEST(EditorConfigEmit, UnifyFirstIsWrittenAsAsIs)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.KeywordCase = capUnifyFirst;
    s.OtherWordsCapitalization = capUnifyFirst;
    const std::u16string text = TEditorConfig::EmitFromSettings(s);
    EXPECT_NE(std::u16string::npos, text.find(u"\ndelphi_keyword_case = asis\n"));
    EXPECT_NE(std::u16string::npos, text.find(u"\ndelphi_identifier_case = first_occurrence\n"));
    const TFormatterSettings back = ReadBack(text, TFormatterSettings::Default());
    EXPECT_EQ(capAsIs, back.KeywordCase);
    EXPECT_EQ(capUnifyFirst, back.OtherWordsCapitalization);
}

// A record in which every field differs from its default and holds a value
// that its key can carry.
TFormatterSettings EveryFieldChanged()
{
    // Starts from a default-constructed record; every field is overwritten by the loop.
    TFormatterSettings s;
    for (int i = 0; i < CSettingsFieldCount; ++i) {
        const TSettingsField& f = SettingsFields()[i];
        // An integer field moves one above its default, for example 2 to 3 for indent_size, which
        // stays within range.
        int32_t v = f.Default + 1;
        // Bools are flipped, so a default of 0 becomes 1.
        if (f.Kind == fkBool) v = 1 - f.Default;
        else if (f.EnumType == TSettingsEnum::Capitalization) v = f.Default == capUpper ? capLower : capUpper;
        else if (f.Kind == fkEnum) v = (f.Default + 1) % f.EnumCount;
        // Capitalization fields take upper, or lower if upper is the default, avoiding values that
        // do not read back unchanged for the keyword keys. Other enums step to the next ordinal,
        // wrapping at EnumCount. A step can land on an ordinal with no word, which the round-trip
        // test allows for.
        EXPECT_TRUE(SetFieldOrdinal(s, i, v)) << ToUtf8(f.Name);
    }
    return s;
}

// Every integer at the upper end of what readers accept, the one signed key
// at its lower end.
TFormatterSettings IntegersAtTheirBounds()
{
    // Only integer fields are set; every other field keeps its default-constructed value.
    TFormatterSettings s;
    for (int i = 0; i < CSettingsFieldCount; ++i) {
        const TSettingsField& f = SettingsFields()[i];
        // SetFieldOrdinal's result is not checked here; Max is taken to be inside the field's
        // range.
        if (f.Kind == fkInteger) SetFieldOrdinal(s, i, f.Max);
    }
    // Set after the loop so that it overrides the upper bound the loop gave this signed field.
    s.DoNotIndentAfterPos = -100000;
    return s;
}

// Each case writes one record, reads it over a different base, and requires every keyed field to
// come back from the written record. "defaults over changed" shows that default values are written
// out too, because the base differs in every field. The bounds case checks that limits such as
// 100000 survive writing and reading.
TEST(EditorConfigEmit, ReadingBackReproducesEveryKeyedField)
{
    const TFormatterSettings changed = EveryFieldChanged();
    const TFormatterSettings defaults = TFormatterSettings::Default();
    struct Case {
        const char* name;
        TFormatterSettings written, base;
    } cases[] = {
        {"changed over defaults", changed, defaults},
        {"defaults over changed", defaults, changed},
        {"bounds over defaults", IntegersAtTheirBounds(), defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TFormatterSettings back = ReadBack(TEditorConfig::EmitFromSettings(c.written), c.base);
        for (int i = 0; i < CSettingsFieldCount; ++i) {
            const std::u16string_view name = SettingsFields()[i].Name;
            // Fields without a key, and values without a word, keep the base.
            const bool fromBase =
                name == u"NewLineFunctionAnonym1" || name == u"NewLineFunctionAnonym2" || name == u"IndentAsm" ||
                name == u"IndentClassDefinitionBody" ||
                (name == u"LineEnding" && c.written.LineEnding == leSystemDefault) ||
                (name == u"NewLineBeforeBegin" && c.written.NewLineBeforeBegin == lfAsIs) ||
                (name == u"NewLineBeforeThen" && c.written.NewLineBeforeThen == lfAsIs);
            // Fields are compared as ordinals through the field table, so every kind of field is
            // checked the same way.
            EXPECT_EQ(GetFieldOrdinal(fromBase ? c.base : c.written, i), GetFieldOrdinal(back, i)) << ToUtf8(name);
        }
    }
}

} // namespace
