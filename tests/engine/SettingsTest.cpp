/*
 * Tests the formatter's settings table, which describes every TFormatterSettings member by index
 * with its name, kind, default, bounds and enumeration info. GetFieldOrdinal and SetFieldOrdinal
 * read and write members by that index as int32 ordinals. FieldAccepts checks a value against the
 * reader range, or against the wider engine range when frEngine is passed. ClampSettings pulls
 * integers back into the engine range and resets bad enumerations to their default. Name lookup
 * has an exact form and an ASCII case-insensitive form. ApplyCapitalization changes only ASCII
 * letters.
 */
#include "engine/ConfigTypes.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace kavo::formatter;

namespace {

// One expected table row. It mirrors a TSettingsField's name, kind and default so the whole table
// can be checked entry by entry.
struct TExpectedField {
    const char16_t* Name;
    TFieldKind Kind;
    // Stored as int32_t so that Booleans (0/1), enumeration ordinals and integers can share one
    // column.
    int32_t Default;
};

// Every field in declaration order with its built-in default (Booleans 0/1,
// enumerations by ordinal).
const TExpectedField CExpected[] = {
    {u"IndentStyle", fkEnum, idtSpace},
    {u"IndentSize", fkInteger, 2},
    {u"TabWidth", fkInteger, 2},
    {u"TrimTrailingWhitespace", fkBool, 1},
    {u"InsertFinalNewline", fkBool, 1},
    {u"FormatEnabled", fkBool, 1},
    {u"FormatOnType", fkBool, 0},
    {u"LineEnding", fkEnum, leSystemDefault},
    {u"MaxConsecutiveBlankLines", fkInteger, 1},
    {u"KeepUserLinebreaks", fkBool, 1},
    {u"ElseOnSameLineAsEnd", fkBool, 1},
    {u"JoinWrappedAssignment", fkBool, 0},
    {u"NewLineBeforeBegin", fkEnum, lfAsIs},
    {u"NewLineBetweenElseAndIf", fkEnum, lfAsIs},
    {u"NewLineBeforeThen", fkEnum, lfAsIs},
    {u"NewLineAfterUses", fkEnum, lfAsIs},
    {u"NewLineAfterBegin", fkEnum, lfAsIs},
    {u"NewLineBeforeSimpleInstruction", fkEnum, lfAsIs},
    {u"NewLineAfterSemicolon", fkEnum, lfAsIs},
    {u"NewLineForEachUseElement", fkEnum, lfAsIs},
    {u"NewLineAfterLabel", fkEnum, lfAsIs},
    {u"NewLineForEachVarAndConstElement", fkEnum, lfAsIs},
    {u"NewLineForEachLabelElement", fkEnum, lfAsIs},
    {u"NewLineInPropertyDeclaration", fkEnum, lfAsIs},
    {u"NewLineFunctionAnonym1", fkEnum, lfAsIs},
    {u"NewLineFunctionAnonym2", fkEnum, lfAsIs},
    {u"NewLineParamTypesInFunction", fkEnum, lfAsIs},
    {u"NewLineParamValuesInFunction", fkEnum, lfAsIs},
    {u"NewLineFunctionType", fkEnum, lfAsIs},
    {u"NewLineInClassInheritances", fkEnum, lxAsIs},
    {u"FormatArrayInitialization", fkEnum, lxAsIs},
    {u"RightMargin", fkInteger, 120},
    {u"BlankLinesInterfaceSection", fkInteger, 1},
    {u"BlankLinesImplementationSection", fkInteger, 1},
    {u"BlankLinesBeforeSubsection", fkInteger, 0},
    {u"BlankLinesBeforeType", fkInteger, 1},
    {u"BlankLinesAroundSection", fkInteger, 1},
    {u"BlankLinesAroundDirectives", fkInteger, 0},
    {u"BlankLinesBeforeVisibility", fkInteger, 0},
    {u"BlankLinesAroundInitialization", fkInteger, 0},
    {u"BlankLinesBeforeFinalEnd", fkInteger, 0},
    {u"ApplyBlankLineSeparators", fkBool, 0},
    {u"BlankLinesKeepAttached", fkBool, 0},
    {u"IndentBlockContents", fkBool, 1},
    {u"IndentCaseContents", fkBool, 1},
    {u"IndentCaseLabels", fkBool, 1},
    {u"ExtraIndentAfterElseInCase", fkBool, 0},
    {u"IndentCaseElse", fkBool, 1},
    {u"IndentComments", fkEnum, icYes},
    {u"IndentCompilerDirectives", fkBool, 0},
    {u"IndentBrackets", fkBool, 0},
    {u"AlignAtOpenBracket", fkBool, 0},
    {u"ContinuationIndent", fkInteger, 2},
    {u"DoNotIndentAfterPos", fkInteger, 40},
    {u"IndentAsm", fkBool, 1},
    {u"IndentBeginAndEnd", fkBool, 1},
    {u"IndentFunctionImplementationBody", fkBool, 0},
    {u"IndentInnerFunctionImplementation", fkBool, 0},
    {u"IndentAfterSections", fkBool, 0},
    {u"IndentNestedSections", fkBool, 0},
    {u"IndentRoutineDirectives", fkBool, 0},
    {u"IndentCaseElseContents", fkBool, 1},
    {u"IndentInitializationContents", fkBool, 0},
    {u"IndentClassDefinitionBody", fkBool, 0},
    {u"DecreaseLabelsIndent", fkEnum, unNo},
    {u"KeywordCase", fkEnum, capLower},
    {u"CompilerDirectiveCase", fkEnum, capUpper},
    {u"NumberCase", fkEnum, capUpper},
    {u"BuiltinTypeCase", fkEnum, capFirstUp},
    {u"OtherWordsCapitalization", fkEnum, capAsIs},
    {u"CommaSpaces", fkEnum, spAfterOnly},
    {u"SemicolonSpaces", fkEnum, spAfterOnly},
    {u"AssignSpaces", fkEnum, spBeforeAndAfter},
    {u"ResolveSpaceConflictAs", fkEnum, scSpace},
    {u"MathOperatorSpaces", fkEnum, spBeforeAndAfter},
    {u"UnaryPreOperatorSpaces", fkEnum, spNone},
    {u"BracketSpaces", fkBool, 0},
    {u"SquareBracketSpaces", fkBool, 0},
    {u"SpaceAfterFunction", fkBool, 0},
    {u"ColonSpaces", fkEnum, spAfterOnly},
    {u"ColonInFormatSpaces", fkEnum, spAfterOnly},
    {u"CommentStartInlineSpaces", fkEnum, spAsIs},
    {u"CommentBracesSpaces", fkEnum, ioInnerAndOuter},
    {u"TemplateBracketSpaces", fkBool, 0},
    {u"PreserveManualColumns", fkBool, 0},
    {u"AlignAssignments", fkBool, 0},
    {u"AlignEndOfLineComments", fkBool, 0},
    {u"AlignConst", fkBool, 0},
    {u"AlignInitializations", fkBool, 0},
    {u"AlignTypeDefs", fkBool, 0},
    {u"AlignTypeNames", fkBool, 0},
    {u"AlignParameterTypes", fkBool, 0},
    {u"AlignProperties", fkBool, 0},
    {u"AlignTypeColon", fkBool, 0},
    {u"AlignMaxColumn", fkInteger, 60},
    {u"AlignMaxUnalignedLines", fkInteger, 0},
};

// Casts each UTF-16 code unit to char. This keeps ASCII field names readable in failure messages
// and is used only to label diagnostics.
std::string Narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

// Index i of SettingsFields() must be the i-th declared member. The test checks the table's own
// default and also the value GetFieldOrdinal reads back from Default(), so the table and the
// struct initializers cannot drift apart.
TEST(SettingsTest, FieldTableListsEveryFieldInDeclarationOrderWithItsDefault)
{
    const auto& fields = SettingsFields();
    // ASSERT rather than EXPECT, because the loop below indexes CExpected by fields.size() and a
    // length mismatch would read past the array.
    ASSERT_EQ(std::size(CExpected), fields.size());
    const TFormatterSettings d = TFormatterSettings::Default();
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(Narrow(CExpected[i].Name));
        EXPECT_EQ(std::u16string_view(CExpected[i].Name), fields[i].Name);
        EXPECT_EQ(CExpected[i].Kind, fields[i].Kind);
        EXPECT_EQ(CExpected[i].Default, fields[i].Default);
        // Passing the loop index as the field id relies on field ids being plain table positions.
        EXPECT_EQ(CExpected[i].Default, GetFieldOrdinal(d, int(i)));
    }
}

// Reads the defaults through the named members rather than through ordinals, so a table row wired
// to the wrong member would show up here.
TEST(SettingsTest, DefaultsReadThroughTheMembers)
{
    const TFormatterSettings d = TFormatterSettings::Default();
    EXPECT_EQ(2, d.IndentSize);
    EXPECT_EQ(2, d.TabWidth);
    EXPECT_EQ(120, d.RightMargin);
    EXPECT_EQ(1, d.MaxConsecutiveBlankLines);
    EXPECT_EQ(2, d.ContinuationIndent);
    EXPECT_EQ(40, d.DoNotIndentAfterPos);
    EXPECT_EQ(60, d.AlignMaxColumn);
    EXPECT_EQ(0, d.AlignMaxUnalignedLines);
    EXPECT_EQ(capLower, d.KeywordCase);
    EXPECT_EQ(capUpper, d.CompilerDirectiveCase);
    EXPECT_EQ(capUpper, d.NumberCase);
    EXPECT_EQ(capFirstUp, d.BuiltinTypeCase);
    EXPECT_EQ(capAsIs, d.OtherWordsCapitalization);
    EXPECT_TRUE(d.KeepUserLinebreaks);
    EXPECT_TRUE(d.FormatEnabled);
    EXPECT_FALSE(d.FormatOnType);
    EXPECT_EQ(ioInnerAndOuter, d.CommentBracesSpaces);
    EXPECT_EQ(lxAsIs, d.FormatArrayInitialization);
    EXPECT_EQ(TFormatterSettings::Default(), d);
    // A value-initialized TFormatterSettings must equal Default(), so the defaults live in the
    // member initializers and not only in the Default() factory.
    EXPECT_EQ(TFormatterSettings{}, d);
}

// Enumerations and Booleans take one byte each, while integer settings are 4-byte int32 values.
TEST(SettingsTest, StorageSizesAreOneByteForFlagsAndEnumerations)
{
    const TFormatterSettings d = TFormatterSettings::Default();
    EXPECT_EQ(1u, sizeof(d.IndentStyle));
    EXPECT_EQ(1u, sizeof(d.KeywordCase));
    EXPECT_EQ(1u, sizeof(d.FormatEnabled));
    EXPECT_EQ(4u, sizeof(d.IndentSize));
}

// For each field, the test changes only that field and checks two things: operator== notices the
// change, and SetFieldOrdinal touched no other member.
TEST(SettingsTest, EqualityNoticesAChangeInAnyField)
{
    const TFormatterSettings d = TFormatterSettings::Default();
    for (int i = 0; i < CSettingsFieldCount; ++i) {
        const TSettingsField& f = SettingsFields()[i];
        TFormatterSettings s = d;
        // Steps one away from the default while staying in range. For FormatEnabled the default 1
        // equals Max 1, so it tries 0. For IndentSize the default is 2, so it tries 3.
        const int32_t other = f.Default == f.Max ? f.Default - 1 : f.Default + 1;
        // frEngine selects the wider engine range, so the neighbouring value is accepted even for
        // fields whose reader bounds are tighter.
        ASSERT_TRUE(SetFieldOrdinal(s, i, other, frEngine)) << Narrow(f.Name);
        EXPECT_NE(d, s) << Narrow(f.Name);
        // Only this one field moved.
        for (int j = 0; j < CSettingsFieldCount; ++j) {
            if (j == i) continue;
            EXPECT_EQ(GetFieldOrdinal(d, j), GetFieldOrdinal(s, j)) << Narrow(f.Name);
        }
    }
}

// Maps a sample field for each enumeration family to its TSettingsEnum and value count. Integer
// and Boolean fields report None with a count of 0.
TEST(SettingsTest, EnumerationsHaveTheirDocumentedSizes)
{
    struct Case { const char16_t* Field; TSettingsEnum Enum; int32_t Count; };
    const Case cases[] = {
        {u"IndentStyle", TSettingsEnum::IndentStyle, 2},
        {u"IndentComments", TSettingsEnum::IndentComments, 3},
        {u"DecreaseLabelsIndent", TSettingsEnum::Unindent, 3},
        {u"KeywordCase", TSettingsEnum::Capitalization, 5},
        {u"CommaSpaces", TSettingsEnum::UseSpace, 5},
        {u"ResolveSpaceConflictAs", TSettingsEnum::SpaceConflict, 2},
        {u"CommentBracesSpaces", TSettingsEnum::InnerOuterSpace, 4},
        {u"LineEnding", TSettingsEnum::LineEnding, 4},
        {u"NewLineBeforeThen", TSettingsEnum::LfCase, 3},
        {u"NewLineInClassInheritances", TSettingsEnum::LfCaseEx, 4},
        {u"IndentSize", TSettingsEnum::None, 0},
        {u"FormatEnabled", TSettingsEnum::None, 0},
    };
    for (const auto& c : cases) {
        // FindSettingsField returns -1 for an unknown name, hence the ASSERT before indexing.
        const int i = FindSettingsField(c.Field);
        ASSERT_GE(i, 0) << Narrow(c.Field);
        EXPECT_EQ(c.Enum, SettingsFields()[i].EnumType) << Narrow(c.Field);
        EXPECT_EQ(c.Count, SettingsFields()[i].EnumCount) << Narrow(c.Field);
    }
    // Pins the last ordinal of each family to its count minus one. lfAsIs is 2 in the 3-valued
    // LfCase, lxIfLong is 3 in the 4-valued LfCaseEx, capUnifyFirst is 4 of 5 and leCR is 3 of 4.
    EXPECT_EQ(3, int(lfAsIs) + 1);
    EXPECT_EQ(3, int(lxIfLong));
    EXPECT_EQ(4, int(capUnifyFirst));
    EXPECT_EQ(3, int(leCR));
}

TEST(SettingsTest, FieldIdsFollowTheTable)
{
    EXPECT_EQ(0, sfIndentStyle);
    // The sf constants are table positions: IndentStyle is first, and the last of the 96 entries
    // is index 95.
    EXPECT_EQ(53, sfDoNotIndentAfterPos);
    EXPECT_EQ(95, sfAlignMaxUnalignedLines);
    EXPECT_EQ(96, CSettingsFieldCount);
    // Exact lookup of every table name must return its own index, which also proves that no two
    // names are the same.
    for (int i = 0; i < CSettingsFieldCount; ++i)
        EXPECT_EQ(i, FindSettingsField(SettingsFields()[i].Name));
}

// Exact is the expected result of the case-sensitive lookup and Text that of the ASCII
// case-insensitive one. Neither lookup trims whitespace, matches a prefix or accepts an unknown
// name, and an empty name gives -1 from both.
TEST(SettingsTest, NameLookup)
{
    struct Case { const char16_t* Name; int Exact; int Text; };
    const Case cases[] = {
        {u"IndentSize", sfIndentSize, sfIndentSize},
        {u"indentsize", -1, sfIndentSize},
        {u"INDENTSIZE", -1, sfIndentSize},
        {u"AlignMaxUnalignedLines", sfAlignMaxUnalignedLines, sfAlignMaxUnalignedLines},
        {u"SchemaVersion", -1, -1},
        {u"", -1, -1},
        {u"IndentSize ", -1, -1},
        {u"IndentSiz", -1, -1},
        {u"TabSize", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Exact, FindSettingsField(c.Name)) << Narrow(c.Name);
        EXPECT_EQ(c.Text, FindSettingsFieldText(c.Name)) << Narrow(c.Name);
    }
    // Non-ASCII letters are not folded: the Kelvin sign is not "K".
    EXPECT_EQ(-1, FindSettingsFieldText(u"\u212AeywordCase"));
    // Mixed inversion of every letter still resolves, so folding is done per character and not by
    // matching a few fixed spellings.
    EXPECT_EQ(sfKeywordCase, FindSettingsFieldText(u"kEYWORDcASE"));
}

// Checks that each accepted value is stored and read back unchanged, with no narrowing loss in the
// one-byte members.
TEST(SettingsTest, EveryAcceptedValueRoundTrips)
{
    for (int i = 0; i < CSettingsFieldCount; ++i) {
        const TSettingsField& f = SettingsFields()[i];
        SCOPED_TRACE(Narrow(f.Name));
        // ClampMin is the lowest value the engine range accepts and Min the lowest the reader
        // range accepts. Both ends, plus the default, are probed under frEngine.
        const int32_t probes[] = {f.ClampMin, f.Min, f.Default, f.Max};
        for (int32_t v : probes) {
            TFormatterSettings s = TFormatterSettings::Default();
            ASSERT_TRUE(SetFieldOrdinal(s, i, v, frEngine)) << v;
            EXPECT_EQ(v, GetFieldOrdinal(s, i));
        }
        // Boolean and enumeration ranges are small enough to walk in full from 0 to Max. This walk
        // uses the reader range, so every ordinal of those kinds is accepted there too.
        if (f.Kind != fkInteger) {
            for (int32_t v = 0; v <= f.Max; ++v) {
                TFormatterSettings s = TFormatterSettings::Default();
                ASSERT_TRUE(SetFieldOrdinal(s, i, v)) << v;
                EXPECT_EQ(v, GetFieldOrdinal(s, i));
            }
        }
    }
}

TEST(SettingsTest, SetFieldOrdinalWritesTheNamedMember)
{
    TFormatterSettings s = TFormatterSettings::Default();
    EXPECT_TRUE(SetFieldOrdinal(s, sfIndentSize, 4));
    EXPECT_TRUE(SetFieldOrdinal(s, sfIndentStyle, 1));
    EXPECT_TRUE(SetFieldOrdinal(s, sfFormatEnabled, 0));
    EXPECT_TRUE(SetFieldOrdinal(s, sfKeywordCase, 4));
    // -5 is accepted only under frEngine. For DoNotIndentAfterPos the engine range goes down to
    // -100000, while the reader range rejects even 0.
    EXPECT_TRUE(SetFieldOrdinal(s, sfDoNotIndentAfterPos, -5, frEngine));
    EXPECT_EQ(4, s.IndentSize);
    // Ordinal 1 of IndentStyle is idtTab, and ordinal 4 of the capitalization family is
    // capUnifyFirst.
    EXPECT_EQ(idtTab, s.IndentStyle);
    EXPECT_FALSE(s.FormatEnabled);
    EXPECT_EQ(capUnifyFirst, s.KeywordCase);
    EXPECT_EQ(-5, s.DoNotIndentAfterPos);
}

// Reader is the expected result without a range argument and Engine the result with frEngine. For
// example, ContinuationIndent 0 is rejected by the reader but accepted by the engine, and
// NewLineInClassInheritances accepts 3 because LfCaseEx has 4 values while NewLineBeforeThen
// rejects it.
TEST(SettingsTest, BoundsRejectValuesOutside)
{
    struct Case { int Field; int32_t Value; bool Reader; bool Engine; };
    const Case cases[] = {
        {sfIndentSize, 0, false, false},
        {sfIndentSize, 1, true, true},
        {sfIndentSize, 64, true, true},
        {sfIndentSize, 65, false, false},
        {sfIndentSize, 2000000000, false, false},
        {sfTabWidth, -1, false, false},
        {sfTabWidth, 65, false, false},
        {sfContinuationIndent, 0, false, true},
        {sfContinuationIndent, -1, false, false},
        {sfContinuationIndent, 65, false, false},
        {sfMaxConsecutiveBlankLines, 0, true, true},
        {sfMaxConsecutiveBlankLines, -1, false, false},
        {sfMaxConsecutiveBlankLines, 100, true, true},
        {sfMaxConsecutiveBlankLines, 101, false, false},
        {sfBlankLinesInterfaceSection, 101, false, false},
        {sfBlankLinesBeforeFinalEnd, 100, true, true},
        {sfBlankLinesBeforeFinalEnd, -1, false, false},
        {sfRightMargin, 0, false, true},
        {sfRightMargin, 100000, true, true},
        {sfRightMargin, 100001, false, false},
        {sfAlignMaxColumn, 0, false, false},
        {sfAlignMaxColumn, 100001, false, false},
        {sfAlignMaxUnalignedLines, 0, true, true},
        {sfAlignMaxUnalignedLines, 100001, false, false},
        {sfDoNotIndentAfterPos, 0, false, true},
        {sfDoNotIndentAfterPos, -100000, false, true},
        {sfDoNotIndentAfterPos, -100001, false, false},
        {sfDoNotIndentAfterPos, 100000, true, true},
        {sfDoNotIndentAfterPos, 100001, false, false},
        {sfFormatEnabled, 2, false, false},
        {sfFormatEnabled, -1, false, false},
        {sfKeywordCase, 5, false, false},
        {sfLineEnding, 4, false, false},
        {sfLineEnding, -1, false, false},
        {sfNewLineBeforeThen, 3, false, false},
        {sfNewLineInClassInheritances, 3, true, true},
        {sfIndentStyle, INT32_MIN, false, false},
        {sfIndentSize, INT32_MAX, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(SettingsFields()[c.Field].Name) + " = " + std::to_string(c.Value));
        EXPECT_EQ(c.Reader, FieldAccepts(c.Field, c.Value));
        EXPECT_EQ(c.Engine, FieldAccepts(c.Field, c.Value, frEngine));
        TFormatterSettings s = TFormatterSettings::Default();
        const int32_t before = GetFieldOrdinal(s, c.Field);
        // SetFieldOrdinal without a range argument follows the reader bounds.
        EXPECT_EQ(c.Reader, SetFieldOrdinal(s, c.Field, c.Value));
        // A rejected write must leave the member at its previous value.
        EXPECT_EQ(c.Reader ? c.Value : before, GetFieldOrdinal(s, c.Field));
    }
}

// Out-of-range indices on either side read as 0, are never accepted and never written, and leave
// the settings equal to Default().
TEST(SettingsTest, BadIndicesAreHarmless)
{
    TFormatterSettings s = TFormatterSettings::Default();
    for (int i : {-1, CSettingsFieldCount, 1000}) {
        EXPECT_EQ(0, GetFieldOrdinal(s, i));
        EXPECT_FALSE(FieldAccepts(i, 0));
        EXPECT_FALSE(SetFieldOrdinal(s, i, 0));
    }
    EXPECT_EQ(TFormatterSettings::Default(), s);
}

// Feeds values far outside every range, including enumeration ordinals with no named value, and
// checks where each one lands.
TEST(SettingsTest, ClampSettingsBringsEveryFieldIntoRange)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.IndentSize = 2000000000;
    s.TabWidth = -7;
    s.ContinuationIndent = -3;
    s.MaxConsecutiveBlankLines = INT32_MIN;
    s.BlankLinesBeforeType = 1000;
    s.RightMargin = INT32_MAX;
    s.DoNotIndentAfterPos = INT32_MIN;
    s.AlignMaxColumn = 0;
    // 200 is not a named TCapitalization value, so it exercises the repair of raw bytes that
    // bypassed SetFieldOrdinal.
    s.KeywordCase = static_cast<TCapitalization>(200);
    s.LineEnding = static_cast<TLineEnding>(4);
    s.AlignAssignments = true;

    const TFormatterSettings c = ClampSettings(s);
    // Integers clamp to the nearest engine bound. IndentSize 2000000000 becomes Max 64, TabWidth
    // -7 becomes 1, and DoNotIndentAfterPos INT32_MIN becomes -100000.
    EXPECT_EQ(64, c.IndentSize);
    EXPECT_EQ(1, c.TabWidth);
    EXPECT_EQ(0, c.ContinuationIndent);
    EXPECT_EQ(0, c.MaxConsecutiveBlankLines);
    EXPECT_EQ(100, c.BlankLinesBeforeType);
    EXPECT_EQ(100000, c.RightMargin);
    EXPECT_EQ(-100000, c.DoNotIndentAfterPos);
    EXPECT_EQ(1, c.AlignMaxColumn);
    // An enumeration out of range falls back to the field's default and not to the nearest
    // ordinal. KeywordCase 200 becomes capLower, not capUnifyFirst.
    EXPECT_EQ(capLower, c.KeywordCase);
    EXPECT_EQ(leSystemDefault, c.LineEnding);
    // A valid Boolean that differs from its default survives clamping.
    EXPECT_TRUE(c.AlignAssignments);

    // Values in range pass through untouched.
    TFormatterSettings ok = TFormatterSettings::Default();
    // These values lie outside the reader range but inside the engine range. Passing through
    // unchanged shows that ClampSettings clamps to the engine range.
    ok.DoNotIndentAfterPos = 0;
    ok.ContinuationIndent = 0;
    ok.KeywordCase = capUnifyFirst;
    EXPECT_EQ(ok, ClampSettings(ok));
}

// capAsIs and capUnifyFirst return the word unchanged. capFirstUp uppercases the first character
// and lowercases the rest, so "_aB1" becomes "_ab1" because '_' has no case. Empty words stay
// empty.
TEST(SettingsTest, ApplyCapitalization)
{
    struct Case { const char16_t* Word; TCapitalization Cap; const char16_t* Expected; };
    const Case cases[] = {
        {u"BeGin", capUpper, u"BEGIN"},
        {u"BeGin", capLower, u"begin"},
        {u"BeGin", capFirstUp, u"Begin"},
        {u"bEGIN", capFirstUp, u"Begin"},
        {u"BeGin", capAsIs, u"BeGin"},
        {u"BeGin", capUnifyFirst, u"BeGin"},
        {u"", capFirstUp, u""},
        {u"", capUpper, u""},
        {u"x", capFirstUp, u"X"},
        {u"_aB1", capFirstUp, u"_ab1"},
        {u"$ff", capUpper, u"$FF"},
        {u"1E5", capLower, u"1e5"},
        // Only ASCII letters change.
        {u"\u00e4bc\u00c4", capUpper, u"\u00e4BC\u00c4"},
        {u"\u00c4BC", capLower, u"\u00c4bc"},
        {u"\u00e4BC", capFirstUp, u"\u00e4bc"},
        {u"Stra\u00dfe", capUpper, u"STRA\u00dfE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.Word) + " / " + std::to_string(int(c.Cap)));
        EXPECT_EQ(std::u16string(c.Expected), ApplyCapitalization(c.Word, c.Cap));
        // The in-place variant must produce the same result as the copying one for every case.
        std::u16string w = c.Word;
        ApplyCapitalizationInPlace(w, c.Cap);
        EXPECT_EQ(std::u16string(c.Expected), w);
    }
}

} // namespace
