/*
 * Tests TTogetherMap and its helpers, which turn parsed Together options into TFormatterSettings
 * fields. A name counts as a formatter option by a case-sensitive prefix. "DelphiFormatter." is
 * stripped, and the rest is matched without regard to case against CTogetherKnownOptions, whose
 * rows give a settings field and a value reader. ApplyToSettings applies options in order, so the
 * last one for a field wins, and skips values the reader or range rejects. CollectErrors reports
 * those values as text lines, and CollectUnmapped lists formatter options that have no row.
 */
#include "config/TogetherMap.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace kavo::formatter;

namespace {

using TOptions = std::vector<TTogetherOption>;

// Turns a field name into its index in the field table. An unknown name fails the check but still
// returns the negative index.
int Field(std::u16string_view name)
{
    const int i = FindSettingsField(name);
    EXPECT_GE(i, 0) << "unknown field";
    return i;
}

TEST(TogetherMap, PrefixAndKeyMatching)
{
    struct TCase {
        const char16_t* Name;
        bool Formatter;
        const char16_t* Key;
        bool Known;
    };
    // The prefix test is case-sensitive, so "delphiformatter." is not a formatter option. Only
    // "DelphiFormatter." is stripped, while "Formatter." names keep their whole text. Key lookup
    // ignores case but does not trim, so " TabSize" is unknown. IndentAsm is known even though no
    // field takes it.
    const TCase cases[] = {
        {u"DelphiFormatter.TabSize", true, u"TabSize", true},
        {u"DelphiFormatter.tabsize", true, u"tabsize", true},
        {u"delphiformatter.TabSize", false, u"delphiformatter.TabSize", false},
        {u"Formatter.Enabled", true, u"Formatter.Enabled", true},
        {u"Formatter.TabSize", true, u"Formatter.TabSize", false},
        {u"formatter.Enabled", false, u"formatter.Enabled", true},
        {u"DelphiFormatter.Formatter.Enabled", true, u"Formatter.Enabled", true},
        {u"DelphiFormatter.SomethingNew", true, u"SomethingNew", false},
        {u"DelphiFormatter.", true, u"", false},
        {u"Editor.TabSize", false, u"Editor.TabSize", false},
        {u"DelphiFormatter.IndentAsm", true, u"IndentAsm", true},
        {u"DelphiFormatter. TabSize", true, u" TabSize", false},
    };
    for (const TCase& c : cases) {
        // Each name is run through all three helpers, so the prefix test, the stripping and the
        // key lookup are checked together.
        EXPECT_EQ(IsFormatterOption(c.Name), c.Formatter);
        EXPECT_EQ(StripOptionPrefix(c.Name), std::u16string_view(c.Key));
        EXPECT_EQ(IsKnownOption(StripOptionPrefix(c.Name)), c.Known);
    }
}

// The table's rows must fit their fields: a broken row would silently drop
// or garble the option.
TEST(TogetherMap, KnownOptionRowsFitTheirFields)
{
    // Pinning the first and last names guards both ends of the name list against a row being lost.
    EXPECT_EQ(CKnownOptionNames.front(), u"Formatter.Enabled");
    EXPECT_EQ(CKnownOptionNames.back(), u"PreserveManualColumns");
    std::set<std::u16string> keys;
    for (const TTogetherKnownOption& row : CTogetherKnownOptions) {
        // Lookup ignores case, so two keys that differ only in case would clash. Keys are compared
        // in lowercase.
        EXPECT_TRUE(keys.insert(kavo::platform::AsciiLowerCase(row.Key)).second) << "duplicate key";
        // row.Field indexes SettingsFields(), so the reader can be checked against the field's
        // kind.
        const TSettingsField& f = SettingsFields()[row.Field];
        switch (row.Reader) {
        // The SpaceAfter reader turns its word into true or false, so it must feed a Boolean
        // field.
        case TTogetherReader::Int: EXPECT_EQ(f.Kind, fkInteger); break;
        case TTogetherReader::SpaceAfter: EXPECT_EQ(f.Kind, fkBool); break;
        case TTogetherReader::Word:
            EXPECT_EQ(f.Kind, fkEnum);
            // Each enumeration value needs one word, so the word list must be as long as the
            // enumeration.
            EXPECT_EQ(TogetherEnumWords(f.EnumType).size(), static_cast<size_t>(f.EnumCount));
            break;
        case TTogetherReader::Bool:
            // A Boolean may also feed IndentStyle (True gives idtTab) or an LfCase field (True
            // gives lfYes, False gives lfNo).
            EXPECT_TRUE(f.Kind == fkBool || f.EnumType == TSettingsEnum::IndentStyle ||
                        f.EnumType == TSettingsEnum::LfCase);
            break;
        case TTogetherReader::None:
            // A None row reads nothing into the record. Only the two options without a field may
            // use one.
            EXPECT_TRUE(row.Key == u"IndentAsm" || row.Key == u"IndentClassDefinitionBody");
            break;
        }
    }
}

TEST(TogetherMap, ValueReaders)
{
    using O = std::optional<int32_t>;
    // Converts each reader's optional enumeration to an optional ordinal, so one table can compare
    // every reader.
    const auto ord = [](auto r) -> O { return r ? O(static_cast<int32_t>(*r)) : std::nullopt; };
    struct TCase {
        const char* Title;
        O Got;
        O Expected;
    };
    // The Boolean and word readers ignore case but do not trim. ParseIntValue trims, accepts a "$"
    // hex prefix ("$10" is 16) and rejects values beyond int32. Capitalization only takes the
    // one-r "AsFirstOccurence". For comments, AsIs and AsCode both give icAsCode. For labels,
    // ToZero gives unToBlockIndent. LfCase has no IfLong, while LfCaseEx does.
    const TCase cases[] = {
        {"bool true", ord(ParseBoolValue(u"True")), 1},
        {"bool case", ord(ParseBoolValue(u"fALSE")), 0},
        {"bool untrimmed", ord(ParseBoolValue(u" True")), std::nullopt},
        {"bool yes", ord(ParseBoolValue(u"Yes")), std::nullopt},
        {"int", ParseIntValue(u"4"), 4},
        {"int trimmed", ParseIntValue(u" 4 \t"), 4},
        {"int negative", ParseIntValue(u"-1"), -1},
        {"int hex", ParseIntValue(u"$10"), 16},
        {"int word", ParseIntValue(u"two"), std::nullopt},
        {"int empty", ParseIntValue(u""), std::nullopt},
        {"int overflow", ParseIntValue(u"2147483648"), std::nullopt},
        {"cap unify", ord(ParseCapitalizationValue(u"AsFirstOccurence")), capUnifyFirst},
        {"cap double r", ord(ParseCapitalizationValue(u"AsFirstOccurrence")), std::nullopt},
        {"cap upper case-insensitive", ord(ParseCapitalizationValue(u"uppercase")), capUpper},
        {"cap untrimmed", ord(ParseCapitalizationValue(u"AsIs ")), std::nullopt},
        {"use space", ord(ParseUseSpaceValue(u"BeforeAndAfter")), spBeforeAndAfter},
        {"inner outer", ord(ParseInnerOuterValue(u"innerandouter")), ioInnerAndOuter},
        {"space conflict", ord(ParseSpaceConflictValue(u"NoSpace")), scNoSpace},
        {"comments None", ord(ParseIndentCommentsValue(u"None")), icNo},
        {"comments AsIs", ord(ParseIndentCommentsValue(u"AsIs")), icAsCode},
        {"comments AsCode", ord(ParseIndentCommentsValue(u"AsCode")), icAsCode},
        {"unindent None", ord(ParseUnindentValue(u"None")), unNo},
        {"unindent ToZero", ord(ParseUnindentValue(u"ToZero")), unToBlockIndent},
        {"unindent ToOneIndent", ord(ParseUnindentValue(u"ToOneIndent")), unToOneIndent},
        {"lf case", ord(ParseLfCaseValue(u"AsIs")), lfAsIs},
        {"lf case no IfLong", ord(ParseLfCaseValue(u"IfLong")), std::nullopt},
        {"lf case ex", ord(ParseLfCaseExValue(u"IfLong")), lxIfLong},
        {"line ending", ord(ParseLineEndingValue(u"crlf")), leCRLF},
        {"line ending CR", ord(ParseLineEndingValue(u"CR")), leCR},
        {"line ending unknown", ord(ParseLineEndingValue(u"Unix")), std::nullopt},
    };
    // Each mismatch is reported with its case title.
    for (const TCase& c : cases) EXPECT_EQ(c.Got, c.Expected) << c.Title;
}

struct TApplyCase {
    const char* Title;
    TOptions Options;
    const char16_t* Field;
    // Reading the field as a number lets Boolean, integer and enumeration fields share one
    // Expected column.
    int32_t Expected;  // ordinal after applying to the defaults
};

// Defaults seen here: TabWidth 2, DoNotIndentAfterPos 40, RightMargin 120 and KeywordCase
// capLower. A rejected value leaves these unchanged. Ranges: TabSize 1 to 64, IndentSize up to 64,
// DoNotIndentAfterPos from 1, RightMargin up to 100000. A Boolean twin and its Lf option write one
// field, so the later one wins. SpaceAfterFunction gives 0 for anything but Yes or True. The Type
// attribute is not consulted.
const TApplyCase CApplyCases[] = {
    {"int", {{u"DelphiFormatter.TabSize", u"System.Int32", u"4"}}, u"TabWidth", 4},
    {"int trimmed", {{u"DelphiFormatter.TabSize", u"", u" 4 "}}, u"TabWidth", 4},
    {"int zero not taken", {{u"DelphiFormatter.TabSize", u"", u"0"}}, u"TabWidth", 2},
    {"int above maximum not taken", {{u"DelphiFormatter.TabSize", u"", u"65"}}, u"TabWidth", 2},
    {"int at maximum", {{u"DelphiFormatter.IndentSize", u"", u"64"}}, u"IndentSize", 64},
    {"blank lines zero taken", {{u"DelphiFormatter.MaxNumOfEmptyLines", u"", u"0"}}, u"MaxConsecutiveBlankLines", 0},
    {"blank lines negative", {{u"DelphiFormatter.BlankLinesBeforeFinalEnd", u"", u"-1"}}, u"BlankLinesBeforeFinalEnd", 0},
    {"no cap needs > 0", {{u"DelphiFormatter.DoNotIndentAfterPos", u"", u"-1"}}, u"DoNotIndentAfterPos", 40},
    {"margin", {{u"DelphiFormatter.RightMargin", u"", u"100000"}}, u"RightMargin", 100000},
    {"margin too wide", {{u"DelphiFormatter.RightMargin", u"", u"100001"}}, u"RightMargin", 120},
    {"prefix case matters", {{u"delphiformatter.TabSize", u"", u"4"}}, u"TabWidth", 2},
    {"key case does not", {{u"DelphiFormatter.tabsize", u"", u"4"}}, u"TabWidth", 4},
    {"enabled", {{u"Formatter.Enabled", u"System.Boolean", u"False"}}, u"FormatEnabled", 0},
    {"Formatter.TabSize applies nowhere", {{u"Formatter.TabSize", u"", u"4"}}, u"TabWidth", 2},
    {"UseTabs True", {{u"DelphiFormatter.UseTabs", u"", u"True"}}, u"IndentStyle", idtTab},
    {"UseTabs False",
     {{u"DelphiFormatter.UseTabs", u"", u"True"}, {u"DelphiFormatter.UseTabs", u"", u"False"}}, u"IndentStyle", idtSpace},
    {"bool word", {{u"DelphiFormatter.IndentBrackets", u"", u"true"}}, u"IndentBrackets", 1},
    {"bool Yes not applied", {{u"DelphiFormatter.IndentBrackets", u"System.Boolean", u"Yes"}}, u"IndentBrackets", 0},
    {"SpaceAfterFunction Yes", {{u"DelphiFormatter.SpaceAfterFunction", u"", u"Yes"}}, u"SpaceAfterFunction", 1},
    {"SpaceAfterFunction True", {{u"DelphiFormatter.SpaceAfterFunction", u"", u"TRUE"}}, u"SpaceAfterFunction", 1},
    {"SpaceAfterFunction maybe",
     {{u"DelphiFormatter.SpaceAfterFunction", u"", u"Yes"}, {u"DelphiFormatter.SpaceAfterFunction", u"", u"maybe"}},
     u"SpaceAfterFunction", 0},
    {"SpaceAfterFunction No",
     {{u"DelphiFormatter.SpaceAfterFunction", u"", u"Yes"}, {u"DelphiFormatter.SpaceAfterFunction", u"", u"No"}},
     u"SpaceAfterFunction", 0},
    {"Boolean twin then Lf",
     {{u"DelphiFormatter.NewLineAfterSemicolon", u"", u"True"}, {u"DelphiFormatter.NewLineAfterSemicolonLf", u"", u"AsIs"}},
     u"NewLineAfterSemicolon", lfAsIs},
    {"Lf then Boolean twin",
     {{u"DelphiFormatter.NewLineAfterSemicolonLf", u"", u"AsIs"}, {u"DelphiFormatter.NewLineAfterSemicolon", u"", u"True"}},
     u"NewLineAfterSemicolon", lfYes},
    {"Boolean twin False", {{u"DelphiFormatter.NewLineBeforeThen", u"", u"False"}}, u"NewLineBeforeThen", lfNo},
    {"Boolean twin rejects AsIs",
     {{u"DelphiFormatter.NewLineFunctionAnonym1", u"", u"True"}, {u"DelphiFormatter.NewLineFunctionAnonym1", u"", u"AsIs"}},
     u"NewLineFunctionAnonym1", lfYes},
    {"several names, last wins",
     {{u"DelphiFormatter.NewLineAfterBeginInMethodDefinition", u"", u"Yes"},
      {u"DelphiFormatter.NewLineAfterOtherBegin", u"", u"No"}},
     u"NewLineAfterBegin", lfNo},
    {"try block name", {{u"DelphiFormatter.NewLineBeforeSimpleInstructionInTryCatchBlock", u"", u"Yes"}},
     u"NewLineBeforeSimpleInstruction", lfYes},
    {"else-if name", {{u"DelphiFormatter.RemoveNewLinesInEndElseIf", u"", u"False"}}, u"ElseOnSameLineAsEnd", 0},
    {"begin in control block", {{u"DelphiFormatter.NewLineBeforeBeginInControlBlock", u"", u"No"}},
     u"NewLineBeforeBegin", lfNo},
    {"AsFirstOccurence", {{u"DelphiFormatter.KeywordsCapitalization", u"", u"AsFirstOccurence"}}, u"KeywordCase",
     capUnifyFirst},
    {"AsFirstOccurrence rejected", {{u"DelphiFormatter.KeywordsCapitalization", u"", u"AsFirstOccurrence"}},
     u"KeywordCase", capLower},
    {"comments alias", {{u"DelphiFormatter.IndentComments", u"", u"None"}}, u"IndentComments", icNo},
    {"unindent alias", {{u"DelphiFormatter.DecreaseLabelsIndent", u"", u"ToZero"}}, u"DecreaseLabelsIndent",
     unToBlockIndent},
    {"array initialization", {{u"DelphiFormatter.FormatArrayInitialization", u"", u"IfLong"}},
     u"FormatArrayInitialization", lxIfLong},
    {"line break", {{u"DelphiFormatter.LineBreak", u"", u"LF"}}, u"LineEnding", leLF},
    {"trim source", {{u"DelphiFormatter.TrimSource", u"", u"False"}}, u"TrimTrailingWhitespace", 0},
    {"comment braces", {{u"DelphiFormatter.CommentBracesSpaces", u"", u"Outer"}}, u"CommentBracesSpaces", ioOuter},
    {"type is not consulted", {{u"DelphiFormatter.TabSize", u"System.Boolean", u"8"}}, u"TabWidth", 8},
};

TEST(TogetherMap, ApplyTable)
{
    for (const TApplyCase& c : CApplyCases) {
        // Each case starts from the defaults, so Expected reflects only that case's options.
        TFormatterSettings s = TFormatterSettings::Default();
        TTogetherMap::ApplyToSettings(s, c.Options);
        // Field looks up the index by name, and GetFieldOrdinal reads the field as an int32.
        EXPECT_EQ(GetFieldOrdinal(s, Field(c.Field)), c.Expected) << c.Title;
    }
}

TEST(TogetherMap, OptionsWithoutRowChangeNothing)
{
    // These are fieldless known options, an unknown key, a name without the formatter prefix and a
    // "Formatter." name with no row. None of them changes the record.
    const TOptions options = {
        {u"DelphiFormatter.IndentAsm", u"System.Boolean", u"False"},
        {u"DelphiFormatter.IndentClassDefinitionBody", u"System.Boolean", u"True"},
        {u"DelphiFormatter.SomethingNew", u"System.Int32", u"1"},
        {u"Editor.TabSize", u"System.Int32", u"8"},
        {u"Formatter.TabSize", u"System.Int32", u"8"},
    };
    TFormatterSettings s = TFormatterSettings::Default();
    TTogetherMap::ApplyToSettings(s, options);
    EXPECT_EQ(s, TFormatterSettings::Default());
}

TEST(TogetherMap, CollectUnmappedListsUnknownFormatterOptionsInOrder)
{
    // Known keys are left out, including IndentClassDefinitionBody in lowercase, and so are names
    // without a case-exact formatter prefix. The rest stay in order with their full names, and
    // duplicates are kept.
    const TOptions options = {
        {u"DelphiFormatter.SomethingNew", u"", u""},  {u"DelphiFormatter.TabSize", u"", u""},
        {u"DelphiFormatter.IndentAsm", u"", u""},     {u"Formatter.TabSize", u"", u""},
        {u"delphiformatter.Other", u"", u""},         {u"Editor.Font", u"", u""},
        {u"DelphiFormatter.SomethingNew", u"", u""},  {u"DelphiFormatter.indentclassdefinitionbody", u"", u""},
    };
    const std::vector<std::u16string> expected = {u"DelphiFormatter.SomethingNew", u"Formatter.TabSize",
                                                  u"DelphiFormatter.SomethingNew"};
    EXPECT_EQ(TTogetherMap::CollectUnmapped(options), expected);
}

// The namespace Together puts before its enumeration type names. It is joined to type words in the
// cases below.
const std::u16string CNs = u"Borland.Together.OpenAPI3.Config.";

struct TErrorCase {
    const char* Title;
    TTogetherOption Option;
    // A null Line means the option must produce no error line.
    const char16_t* Line;  // nullptr: no line
};

// A line holds the full option name, the raw value in quotes (untrimmed, as " 101" shows) and a
// reason. Out-of-range integers give the reader's bounds, so DoNotIndentAfterPos says 1 although
// the record can hold -1. A rejected value gives "invalid" plus the option's Type text, even an
// empty one. How a value is checked depends on its Type: for IndentAsm, "system.boolean" leaves
// "maybe" unchecked, while "System.Boolean" rejects it. Options with no row or no formatter prefix
// are never reported.
const TErrorCase CErrorCases[] = {
    {"not an integer", {u"DelphiFormatter.TabSize", u"System.Int32", u"two"},
     u"DelphiFormatter.TabSize = \"two\" (invalid System.Int32)"},
    {"integer below the field's bound", {u"DelphiFormatter.TabSize", u"System.Int32", u"0"},
     u"DelphiFormatter.TabSize = \"0\" (expected an integer from 1 to 64)"},
    {"integer above the maximum", {u"DelphiFormatter.IndentSize", u"System.Int32", u"65"},
     u"DelphiFormatter.IndentSize = \"65\" (expected an integer from 1 to 64)"},
    {"blank lines above the maximum", {u"DelphiFormatter.MaxNumOfEmptyLines", u"System.Int32", u" 101"},
     u"DelphiFormatter.MaxNumOfEmptyLines = \" 101\" (expected an integer from 0 to 100)"},
    {"no cap, the reader's lower bound", {u"DelphiFormatter.DoNotIndentAfterPos", u"System.Int32", u"-1"},
     u"DelphiFormatter.DoNotIndentAfterPos = \"-1\" (expected an integer from 1 to 100000)"},
    {"margin above the maximum", {u"DelphiFormatter.RightMargin", u"System.Int32", u"100001"},
     u"DelphiFormatter.RightMargin = \"100001\" (expected an integer from 1 to 100000)"},
    {"integer in range", {u"DelphiFormatter.TabSize", u"System.Int32", u" 4 "}, nullptr},
    {"zero blank lines", {u"DelphiFormatter.MaxNumOfEmptyLines", u"System.Int32", u"0"}, nullptr},
    {"Boolean", {u"DelphiFormatter.IndentBrackets", u"System.Boolean", u"True"}, nullptr},
    {"Boolean Yes is not applied", {u"DelphiFormatter.IndentBrackets", u"System.Boolean", u"Yes"},
     u"DelphiFormatter.IndentBrackets = \"Yes\" (invalid System.Boolean)"},
    {"Boolean word", {u"Formatter.Enabled", u"System.Boolean", u"on"}, u"Formatter.Enabled = \"on\" (invalid System.Boolean)"},
    {"enumeration after namespace", {u"DelphiFormatter.KeywordsCapitalization", CNs + u"CAPITALIZATION", u"AsFirstOccurrence"},
     u"DelphiFormatter.KeywordsCapitalization = \"AsFirstOccurrence\" (invalid Borland.Together.OpenAPI3.Config.CAPITALIZATION)"},
    {"enumeration valid", {u"DelphiFormatter.KeywordsCapitalization", CNs + u"CAPITALIZATION", u"AsFirstOccurence"}, nullptr},
    {"type ending is case-sensitive", {u"DelphiFormatter.IndentAsm", u"system.boolean", u"maybe"}, nullptr},
    {"no-op option is validated", {u"DelphiFormatter.IndentAsm", u"System.Boolean", u"maybe"},
     u"DelphiFormatter.IndentAsm = \"maybe\" (invalid System.Boolean)"},
    {"no-op option with Yes", {u"DelphiFormatter.IndentAsm", u"System.Boolean", u"No"}, nullptr},
    {"SpaceAfterFunction Yes as Boolean", {u"DelphiFormatter.SpaceAfterFunction", u"System.Boolean", u"Yes"}, nullptr},
    {"SpaceAfterFunction True as SPACE_AFTER", {u"DelphiFormatter.SpaceAfterFunction", CNs + u"SPACE_AFTER", u"True"},
     u"DelphiFormatter.SpaceAfterFunction = \"True\" (invalid Borland.Together.OpenAPI3.Config.SPACE_AFTER)"},
    {"SpaceAfterFunction maybe", {u"DelphiFormatter.SpaceAfterFunction", CNs + u"SPACE_AFTER", u"maybe"},
     u"DelphiFormatter.SpaceAfterFunction = \"maybe\" (invalid Borland.Together.OpenAPI3.Config.SPACE_AFTER)"},
    {"Lf value on a Boolean twin", {u"DelphiFormatter.NewLineAfterSemicolon", CNs + u"LF_CASE", u"AsIs"},
     u"DelphiFormatter.NewLineAfterSemicolon = \"AsIs\" (invalid Borland.Together.OpenAPI3.Config.LF_CASE)"},
    {"LF_CASE_EX_DELPHI", {u"DelphiFormatter.NewLineInClassInheritances", CNs + u"LF_CASE_EX_DELPHI", u"IfLong"}, nullptr},
    {"LF_ARRAY_CASE", {u"DelphiFormatter.FormatArrayInitialization", CNs + u"LF_ARRAY_CASE", u"Maybe"},
     u"DelphiFormatter.FormatArrayInitialization = \"Maybe\" (invalid Borland.Together.OpenAPI3.Config.LF_ARRAY_CASE)"},
    {"LF_TYPE", {u"DelphiFormatter.LineBreak", CNs + u"LF_TYPE", u"CRLF"}, nullptr},
    {"unknown type, valid for the row", {u"DelphiFormatter.UseTabs", u"Whatever", u"True"}, nullptr},
    {"unknown type, rejected by the row", {u"DelphiFormatter.TabSize", u"", u"x"},
     u"DelphiFormatter.TabSize = \"x\" (invalid )"},
    {"unknown option", {u"DelphiFormatter.SomethingNew", u"System.Int32", u"x"}, nullptr},
    {"option without prefix", {u"Editor.TabSize", u"System.Int32", u"x"}, nullptr},
    {"prefix in another case", {u"delphiformatter.TabSize", u"System.Int32", u"x"}, nullptr},
};

TEST(TogetherMap, CollectErrorsTable)
{
    for (const TErrorCase& c : CErrorCases) {
        // Each option is checked alone, so a line can only come from that case.
        const auto lines = TTogetherMap::CollectErrors({c.Option});
        // The expected text has to be spelled out in full, so any change to the wording of a
        // message breaks this table.
        if (c.Line)
            EXPECT_EQ(lines, std::vector<std::u16string>{c.Line}) << c.Title;
        else
            EXPECT_TRUE(lines.empty()) << c.Title;
    }
}

TEST(TogetherMap, CollectErrorsKeepsOrder)
{
    // The valid IndentSize between the two bad values must add no line.
    const TOptions options = {
        {u"DelphiFormatter.TabSize", u"System.Int32", u"a"},
        {u"DelphiFormatter.IndentSize", u"System.Int32", u"4"},
        {u"DelphiFormatter.TabSize", u"System.Int32", u"b"},
    };
    // Two bad values for the same option give two lines, kept in input order rather than merged.
    const std::vector<std::u16string> expected = {u"DelphiFormatter.TabSize = \"a\" (invalid System.Int32)",
                                                  u"DelphiFormatter.TabSize = \"b\" (invalid System.Int32)"};
    EXPECT_EQ(TTogetherMap::CollectErrors(options), expected);
}

} // namespace
