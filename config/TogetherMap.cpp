/*
 * Turns the options read from an IDE formatter profile into settings changes, driven by one
 * constant table of known keys, each giving a settings field and a reader kind. A profile name
 * counts only if it starts with "DelphiFormatter." or "Formatter."; the lookup key drops only the
 * first prefix and is matched without regard to ASCII case. RowOrdinal turns a value into the
 * ordinal its row would store. ApplyToSettings passes that ordinal to SetFieldOrdinal.
 * CollectErrors first checks the value against the declared type text, then against FieldAccepts.
 * The word tables list one word per enumeration ordinal, followed by a few older aliases.
 */
#include "config/TogetherMap.h"

#include "engine/EngineLoc.h"
#include "platform/Text.h"

#include <unordered_map>

namespace kavo::formatter {

namespace {

using R = TTogetherReader;

// Several keys share one field, e.g. NewLineAfterBeginInMethodDefinition,
// NewLineAfterBeginInControlBlock and NewLineAfterOtherBegin all reach sfNewLineAfterBegin.
// ApplyToSettings walks options in document order, so the last of them in the profile wins. A
// field can also appear under a Bool row and a Word "...Lf" row, so it accepts both True/False and
// an enumeration word.
constexpr std::array<TTogetherKnownOption, CKnownOptionCount> MakeKnownOptions()
{
    // For UseTabs, True gives ordinal 1, which the static_assert below pins to idtTab; False gives
    // 0, which is idtSpace.
    return {{
        {u"Formatter.Enabled", sfFormatEnabled, R::Bool},
        {u"TabSize", sfTabWidth, R::Int},
        {u"IndentSize", sfIndentSize, R::Int},
        {u"UseTabs", sfIndentStyle, R::Bool},
        {u"IndentAsm", sfIndentAsm, R::None},
        {u"IndentCompilerDirectives", sfIndentCompilerDirectives, R::Bool},
        {u"IndentComments", sfIndentComments, R::Word},
        {u"IndentBlockContents", sfIndentBlockContents, R::Bool},
        {u"IndentBrackets", sfIndentBrackets, R::Bool},
        {u"IndentBeginAndEnd", sfIndentBeginAndEnd, R::Bool},
        {u"IndentFunctionImplementationBody", sfIndentFunctionImplementationBody, R::Bool},
        {u"IndentInnerFunctionImplementation", sfIndentInnerFunctionImplementation, R::Bool},
        {u"IndentAfterSections", sfIndentAfterSections, R::Bool},
        {u"IndentClassDefinitionBody", sfIndentClassDefinitionBody, R::None},
        {u"IndentCaseContents", sfIndentCaseContents, R::Bool},
        {u"IndentCaseLabels", sfIndentCaseLabels, R::Bool},
        {u"DecreaseLabelsIndent", sfDecreaseLabelsIndent, R::Word},
        {u"ContinuationIndent", sfContinuationIndent, R::Int},
        {u"ExtraIndentAfterElseInCase", sfExtraIndentAfterElseInCase, R::Bool},
        {u"IndentCaseElse", sfIndentCaseElse, R::Bool},
        {u"DoNotIndentAfterPos", sfDoNotIndentAfterPos, R::Int},
        {u"AssignSpaces", sfAssignSpaces, R::Word},
        {u"MathOperatorSpaces", sfMathOperatorSpaces, R::Word},
        {u"UnaryPreOperatorSpaces", sfUnaryPreOperatorSpaces, R::Word},
        {u"ColonSpaces", sfColonSpaces, R::Word},
        {u"ColonInFormatSpaces", sfColonInFormatSpaces, R::Word},
        {u"CommaSpaces", sfCommaSpaces, R::Word},
        {u"SemicolonSpaces", sfSemicolonSpaces, R::Word},
        {u"BracketSpaces", sfBracketSpaces, R::Bool},
        {u"SquareBracketSpaces", sfSquareBracketSpaces, R::Bool},
        {u"TemplateBracketSpaces", sfTemplateBracketSpaces, R::Bool},
        {u"CommentStartInlineSpaces", sfCommentStartInlineSpaces, R::Word},
        {u"CommentBracesSpaces", sfCommentBracesSpaces, R::Word},
        {u"ResolveSpaceConflictAs", sfResolveSpaceConflictAs, R::Word},
        {u"SpaceAfterFunction", sfSpaceAfterFunction, R::SpaceAfter},
        {u"NewLineAfterLabel", sfNewLineAfterLabel, R::Word},
        {u"NewLineForEachVarAndConstElement", sfNewLineForEachVarAndConstElement, R::Word},
        {u"NewLineForEachUseElement", sfNewLineForEachUseElement, R::Word},
        {u"NewLineAfterUses", sfNewLineAfterUses, R::Word},
        {u"NewLineForEachLabelElement", sfNewLineForEachLabelElement, R::Word},
        {u"NewLineBeforeBeginInControlBlock", sfNewLineBeforeBegin, R::Word},
        {u"NewLineBeforeSimpleInstructionInControlBlock", sfNewLineBeforeSimpleInstruction, R::Word},
        {u"NewLineBeforeSimpleInstructionInTryCatchBlock", sfNewLineBeforeSimpleInstruction, R::Word},
        {u"NewLineAfterBeginInMethodDefinition", sfNewLineAfterBegin, R::Word},
        {u"NewLineAfterBeginInControlBlock", sfNewLineAfterBegin, R::Word},
        {u"NewLineAfterOtherBegin", sfNewLineAfterBegin, R::Word},
        {u"NewLineAfterSemicolon", sfNewLineAfterSemicolon, R::Bool},
        {u"NewLineBetweenElseAndIf", sfNewLineBetweenElseAndIf, R::Bool},
        {u"RemoveNewLinesInEndElseBegin", sfElseOnSameLineAsEnd, R::Bool},
        {u"RemoveNewLinesInEndElseIf", sfElseOnSameLineAsEnd, R::Bool},
        {u"NewLineInPropertyDeclaration", sfNewLineInPropertyDeclaration, R::Bool},
        {u"NewLineFunctionAnonym1", sfNewLineFunctionAnonym1, R::Bool},
        {u"NewLineFunctionAnonym2", sfNewLineFunctionAnonym2, R::Bool},
        {u"NewLineBeforeThen", sfNewLineBeforeThen, R::Bool},
        {u"NewLineInClassInheritances", sfNewLineInClassInheritances, R::Word},
        {u"NewLineParamTypesInFunction", sfNewLineParamTypesInFunction, R::Word},
        {u"NewLineParamValuesInFunction", sfNewLineParamValuesInFunction, R::Word},
        {u"NewLineFunctionType", sfNewLineFunctionType, R::Word},
        {u"MaxNumOfEmptyLines", sfMaxConsecutiveBlankLines, R::Int},
        {u"NumOfEmptyLinesAsSeparatorInInterfaceSection", sfBlankLinesInterfaceSection, R::Int},
        {u"NumOfEmptyLinesAsSeparatorInImplementationSection", sfBlankLinesImplementationSection, R::Int},
        {u"NumOfEmptyLinesBeforeVisibility", sfBlankLinesBeforeVisibility, R::Int},
        {u"NumOfEmptyLinesBeforeSubsection", sfBlankLinesBeforeSubsection, R::Int},
        {u"NumOfEmptyLinesBeforeTypeKeyword", sfBlankLinesBeforeType, R::Int},
        {u"NumOfEmptyLinesAroundSectionKeyword", sfBlankLinesAroundSection, R::Int},
        {u"NumOfEmptyLinesAroundCompilerDirectives", sfBlankLinesAroundDirectives, R::Int},
        {u"LineBreak", sfLineEnding, R::Word},
        {u"TrimSource", sfTrimTrailingWhitespace, R::Bool},
        {u"FormatArrayInitialization", sfFormatArrayInitialization, R::Word},
        {u"KeepUserLinebreaks", sfKeepUserLinebreaks, R::Bool},
        {u"KeywordsCapitalization", sfKeywordCase, R::Word},
        {u"CompilerDirectivesCapitalization", sfCompilerDirectiveCase, R::Word},
        {u"NumbersCapitalization", sfNumberCase, R::Word},
        {u"OtherWordsCapitalization", sfOtherWordsCapitalization, R::Word},
        {u"AlignAssignments", sfAlignAssignments, R::Bool},
        {u"AlignTypeNames", sfAlignTypeNames, R::Bool},
        {u"AlignConst", sfAlignConst, R::Bool},
        {u"AlignInitializations", sfAlignInitializations, R::Bool},
        {u"AlignTypeDefs", sfAlignTypeDefs, R::Bool},
        {u"AlignParameterTypes", sfAlignParameterTypes, R::Bool},
        {u"AlignEndOfLineComments", sfAlignEndOfLineComments, R::Bool},
        {u"AlignProperties", sfAlignProperties, R::Bool},
        {u"AlignTypeColon", sfAlignTypeColon, R::Bool},
        {u"AlignMaxColumn", sfAlignMaxColumn, R::Int},
        {u"AlignMaxUnalignedLines", sfAlignMaxUnalignedLines, R::Int},
        {u"RightMargin", sfRightMargin, R::Int},
        {u"NewLineAfterSemicolonLf", sfNewLineAfterSemicolon, R::Word},
        {u"NewLineBetweenElseAndIfLf", sfNewLineBetweenElseAndIf, R::Word},
        {u"NewLineBeforeThenLf", sfNewLineBeforeThen, R::Word},
        {u"NewLineInPropertyDeclarationLf", sfNewLineInPropertyDeclaration, R::Word},
        {u"NewLineFunctionAnonym1Lf", sfNewLineFunctionAnonym1, R::Word},
        {u"NewLineFunctionAnonym2Lf", sfNewLineFunctionAnonym2, R::Word},
        {u"InsertFinalNewline", sfInsertFinalNewline, R::Bool},
        {u"BuiltinTypeCase", sfBuiltinTypeCase, R::Word},
        {u"BlankLinesAroundInitialization", sfBlankLinesAroundInitialization, R::Int},
        {u"BlankLinesBeforeFinalEnd", sfBlankLinesBeforeFinalEnd, R::Int},
        {u"IndentInitializationContents", sfIndentInitializationContents, R::Bool},
        {u"ApplyBlankLineSeparators", sfApplyBlankLineSeparators, R::Bool},
        {u"BlankLinesKeepAttached", sfBlankLinesKeepAttached, R::Bool},
        {u"FormatOnType", sfFormatOnType, R::Bool},
        {u"JoinWrappedAssignment", sfJoinWrappedAssignment, R::Bool},
        {u"AlignAtOpenBracket", sfAlignAtOpenBracket, R::Bool},
        {u"IndentNestedSections", sfIndentNestedSections, R::Bool},
        {u"IndentRoutineDirectives", sfIndentRoutineDirectives, R::Bool},
        {u"IndentCaseElseContents", sfIndentCaseElseContents, R::Bool},
        {u"PreserveManualColumns", sfPreserveManualColumns, R::Bool},
    }};
}

// Entry i is the key of row i of the options table, so an index into one array is valid in the
// other.
constexpr std::array<std::u16string_view, CKnownOptionCount> MakeKnownNames()
{
    std::array<std::u16string_view, CKnownOptionCount> names{};
    const auto rows = MakeKnownOptions();
    for (int i = 0; i < CKnownOptionCount; ++i) names[i] = rows[i].Key;
    return names;
}

// A Boolean reader sets ordinal 1 for True and 0 for False; on enumeration
// fields that must mean idtTab/idtSpace or lfYes/lfNo.
static_assert(idtSpace == 0 && idtTab == 1 && lfNo == 0 && lfYes == 1);

// A word per ordinal, then the older aliases the reader also accepts.
struct TWordAlias {
    // Compared with SameText, so "none" and "NONE" match as well.
    std::u16string_view Word;
    // Stored as is once the word matches; it is not range-checked here.
    int32_t Ordinal;
};

// Index i is the word for ordinal i; the static_asserts below make adding an enumerator without a
// word a compile error.
constexpr std::u16string_view CCapitalizationWords[] = {u"AsIs", u"UPPERCASE", u"lowercase", u"FirstUp",
                                                         u"AsFirstOccurence"};
constexpr std::u16string_view CUseSpaceWords[] = {u"None", u"BeforeOnly", u"AfterOnly", u"BeforeAndAfter", u"AsIs"};
constexpr std::u16string_view CInnerOuterWords[] = {u"None", u"Inner", u"Outer", u"InnerAndOuter"};
constexpr std::u16string_view CSpaceConflictWords[] = {u"Space", u"NoSpace"};
constexpr std::u16string_view CIndentCommentsWords[] = {u"No", u"Yes", u"AsCode"};
constexpr std::u16string_view CUnindentWords[] = {u"No", u"ToOneIndent", u"ToBlockIndent"};
constexpr std::u16string_view CLfCaseWords[] = {u"No", u"Yes", u"AsIs"};
constexpr std::u16string_view CLfCaseExWords[] = {u"No", u"Yes", u"AsIs", u"IfLong"};
constexpr std::u16string_view CLineEndingWords[] = {u"SystemDefault", u"CRLF", u"LF", u"CR"};

// Tried only after the main words fail. For example, "AsIs" for IndentComments gives icAsCode and
// "ToZero" for Unindent gives unToBlockIndent. Every other enumeration has no aliases.
constexpr TWordAlias CIndentCommentsAliases[] = {{u"None", icNo}, {u"AsIs", icAsCode}};
constexpr TWordAlias CUnindentAliases[] = {{u"None", unNo}, {u"ToZero", unToBlockIndent}};

static_assert(std::size(CCapitalizationWords) == CEnumCount<TCapitalization>);
static_assert(std::size(CUseSpaceWords) == CEnumCount<TUseSpace>);
static_assert(std::size(CInnerOuterWords) == CEnumCount<TInnerOuterSpace>);
static_assert(std::size(CSpaceConflictWords) == CEnumCount<TSpaceConflict>);
static_assert(std::size(CIndentCommentsWords) == CEnumCount<TIndentComments>);
static_assert(std::size(CUnindentWords) == CEnumCount<TUnindent>);
static_assert(std::size(CLfCaseWords) == CEnumCount<TLfCase>);
static_assert(std::size(CLfCaseExWords) == CEnumCount<TLfCaseEx>);
static_assert(std::size(CLineEndingWords) == CEnumCount<TLineEnding>);

// An empty span makes the alias loop in ParseTogetherEnumWord a no-op.
std::span<const TWordAlias> EnumAliases(TSettingsEnum e)
{
    switch (e) {
    case TSettingsEnum::IndentComments: return CIndentCommentsAliases;
    case TSettingsEnum::Unindent: return CUnindentAliases;
    default: return {};
    }
}

// The ordinal comes from a word index or an alias, so the cast lands on a declared enumerator of
// E.
template <typename E>
std::optional<E> ParseWordAs(std::u16string_view value)
{
    const auto ord = ParseTogetherEnumWord(CEnumId<E>, value);
    if (!ord) return std::nullopt;
    return static_cast<E>(*ord);
}

// substr clamps to the string's length, so a string shorter than the prefix just compares unequal;
// the comparison is case-sensitive.
bool StartsWith(std::u16string_view s, std::u16string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// The size check must come first, because substr with a start past the end throws
// std::out_of_range.
bool EndsWith(std::u16string_view s, std::u16string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Used by type checks that accept Yes/No alongside, or instead of, True/False.
bool IsYesOrNo(std::u16string_view value)
{
    return platform::SameText(value, u"Yes") || platform::SameText(value, u"No");
}

// The ordinal the option's row would store, before the field's bounds are
// checked; nothing when the reader rejects the value.
std::optional<int32_t> RowOrdinal(const TTogetherKnownOption& row, std::u16string_view value)
{
    // Each reader behaves differently. Bool accepts only True/False, so "Yes" gives nothing. Int
    // trims, so " 8 " gives 8. Word uses the field's own enumeration. SpaceAfter never fails:
    // "yes" and "TRUE" give 1, while "", "No" or "maybe" give 0.
    switch (row.Reader) {
    case R::Bool:
        if (const auto b = ParseBoolValue(value)) return *b ? 1 : 0;
        return std::nullopt;
    case R::Int:
        return ParseIntValue(value);
    case R::Word:
        return ParseTogetherEnumWord(SettingsFields()[row.Field].EnumType, value);
    case R::SpaceAfter:
        return platform::SameText(value, u"Yes") || platform::SameText(value, u"True") ? 1 : 0;
    case R::None:
        break;
    }
    return std::nullopt;
}

// Whether the value fits the option's declared type, judged by the end of
// the type text alone.
bool ValueFitsType(std::u16string_view optType, std::u16string_view value)
{
    // Suffixes are checked in a fixed order: Boolean, Int32, the enumerations, then SPACE_AFTER. A
    // Boolean type also fits "Yes"/"No", even though the Bool reader later rejects them. Type text
    // that ends in none of these, including empty text, fits any value.
    if (EndsWith(optType, CTogetherTypeBoolean)) return ParseBoolValue(value).has_value() || IsYesOrNo(value);
    if (EndsWith(optType, CTogetherTypeInt32)) return ParseIntValue(value).has_value();
    struct TTypeEnum {
        std::u16string_view Suffix;
        TSettingsEnum Enum;
    };
    // LF_CASE does not match the end of "LF_CASE_EX_DELPHI", so the two entries cannot shadow each
    // other. LF_ARRAY_CASE reuses the LfCaseEx words.
    static constexpr TTypeEnum CTypeEnums[] = {
        {CTogetherTypeCapitalization, TSettingsEnum::Capitalization},
        {CTogetherTypeUseSpace, TSettingsEnum::UseSpace},
        {CTogetherTypeInnerOuterSpace, TSettingsEnum::InnerOuterSpace},
        {CTogetherTypeSpaceConflict, TSettingsEnum::SpaceConflict},
        {CTogetherTypeIndentComments, TSettingsEnum::IndentComments},
        {CTogetherTypeUnindent, TSettingsEnum::Unindent},
        {CTogetherTypeLfCase, TSettingsEnum::LfCase},
        {CTogetherTypeLfCaseEx, TSettingsEnum::LfCaseEx},
        {CTogetherTypeLfArrayCase, TSettingsEnum::LfCaseEx},
        {CTogetherTypeLineEnding, TSettingsEnum::LineEnding},
    };
    for (const auto& t : CTypeEnums)
        if (EndsWith(optType, t.Suffix)) return ParseTogetherEnumWord(t.Enum, value).has_value();
    // Stricter than the SpaceAfter reader, which takes any value; here "True" does not fit.
    if (EndsWith(optType, CTogetherTypeSpaceAfter)) return IsYesOrNo(value);
    return true;
}

// The validation line of a value that does not fit the option's type.
std::u16string InvalidLine(const TTogetherOption& option)
{
    // The value is shown as read, not escaped. For example, Name "DelphiFormatter.TabSize", Value
    // "x" and OptType "System.Int32" give: DelphiFormatter.TabSize = "x" (invalid System.Int32).
    return option.Name + u" = \"" + option.Value + u"\" (invalid " + option.OptType + u")";
}

// The known option of a formatter option's name, or nullptr.
const TTogetherKnownOption* KnownOptionOf(const TTogetherOption& option)
{
    // Names without either prefix are ignored even if the rest would match a key.
    if (!IsFormatterOption(option.Name)) return nullptr;
    return FindKnownOption(StripOptionPrefix(option.Name));
}

} // namespace

// Both arrays are filled from the constexpr builders, so they stay in the same row order.
const std::array<TTogetherKnownOption, CKnownOptionCount> CTogetherKnownOptions = MakeKnownOptions();
const std::array<std::u16string_view, CKnownOptionCount> CKnownOptionNames = MakeKnownNames();

bool IsFormatterOption(std::u16string_view name)
{
    return StartsWith(name, CDelphiFormatterPrefix) || StartsWith(name, CFormatterPrefix);
}

std::u16string_view StripOptionPrefix(std::u16string_view name)
{
    return StartsWith(name, CDelphiFormatterPrefix) ? name.substr(CDelphiFormatterPrefix.size()) : name;
}

// The map is built once, on the first call, with C++ static-local initialization. emplace keeps
// the first row if two keys lower-case alike. The returned pointer refers into
// CTogetherKnownOptions. "tabsize" and "TABSIZE" both find the TabSize row; non-ASCII characters
// are left as they are.
const TTogetherKnownOption* FindKnownOption(std::u16string_view key)
{
    // Profiles may hold many options; look keys up by their lower-case form.
    static const auto index = [] {
        std::unordered_map<std::u16string, int> m;
        for (int i = 0; i < CKnownOptionCount; ++i)
            m.emplace(platform::AsciiLowerCase(CTogetherKnownOptions[i].Key), i);
        return m;
    }();
    const auto it = index.find(platform::AsciiLowerCase(key));
    return it == index.end() ? nullptr : &CTogetherKnownOptions[it->second];
}

bool IsKnownOption(std::u16string_view key) { return FindKnownOption(key) != nullptr; }

// IndentStyle yields no words because profiles carry it through the Boolean UseTabs option.
std::span<const std::u16string_view> TogetherEnumWords(TSettingsEnum e)
{
    switch (e) {
    case TSettingsEnum::Capitalization: return CCapitalizationWords;
    case TSettingsEnum::UseSpace: return CUseSpaceWords;
    case TSettingsEnum::InnerOuterSpace: return CInnerOuterWords;
    case TSettingsEnum::SpaceConflict: return CSpaceConflictWords;
    case TSettingsEnum::IndentComments: return CIndentCommentsWords;
    case TSettingsEnum::Unindent: return CUnindentWords;
    case TSettingsEnum::LfCase: return CLfCaseWords;
    case TSettingsEnum::LfCaseEx: return CLfCaseExWords;
    case TSettingsEnum::LineEnding: return CLineEndingWords;
    case TSettingsEnum::IndentStyle:
    case TSettingsEnum::None: break;
    }
    return {};
}

// The main words are tried before the aliases, and the index is the ordinal: LineEnding "lf" gives
// 2. The value is not trimmed, so " LF" gives nothing.
std::optional<int32_t> ParseTogetherEnumWord(TSettingsEnum e, std::u16string_view value)
{
    const auto words = TogetherEnumWords(e);
    for (std::size_t i = 0; i < words.size(); ++i)
        if (platform::SameText(words[i], value)) return static_cast<int32_t>(i);
    for (const auto& alias : EnumAliases(e))
        if (platform::SameText(alias.Word, value)) return alias.Ordinal;
    return std::nullopt;
}

// Case-insensitive but untrimmed: "true" is read, " True" is not.
std::optional<bool> ParseBoolValue(std::u16string_view value)
{
    if (platform::SameText(value, u"True")) return true;
    if (platform::SameText(value, u"False")) return false;
    return std::nullopt;
}

// Blanks around the number are removed before parsing, unlike the word and Boolean readers.
std::optional<int32_t> ParseIntValue(std::u16string_view value) { return platform::ParseInt(platform::Trim(value)); }

std::optional<TCapitalization> ParseCapitalizationValue(std::u16string_view v) { return ParseWordAs<TCapitalization>(v); }
std::optional<TUseSpace> ParseUseSpaceValue(std::u16string_view v) { return ParseWordAs<TUseSpace>(v); }
std::optional<TInnerOuterSpace> ParseInnerOuterValue(std::u16string_view v) { return ParseWordAs<TInnerOuterSpace>(v); }
std::optional<TSpaceConflict> ParseSpaceConflictValue(std::u16string_view v) { return ParseWordAs<TSpaceConflict>(v); }
std::optional<TIndentComments> ParseIndentCommentsValue(std::u16string_view v) { return ParseWordAs<TIndentComments>(v); }
std::optional<TUnindent> ParseUnindentValue(std::u16string_view v) { return ParseWordAs<TUnindent>(v); }
std::optional<TLfCase> ParseLfCaseValue(std::u16string_view v) { return ParseWordAs<TLfCase>(v); }
std::optional<TLfCaseEx> ParseLfCaseExValue(std::u16string_view v) { return ParseWordAs<TLfCaseEx>(v); }
std::optional<TLineEnding> ParseLineEndingValue(std::u16string_view v) { return ParseWordAs<TLineEnding>(v); }

// Options with an unknown key, or with a value RowOrdinal rejects, are skipped and leave the field
// as it was. Options are applied in vector order, so a later option writing the same field
// overwrites an earlier one. Range handling for accepted ordinals is left to SetFieldOrdinal.
void TTogetherMap::ApplyToSettings(TFormatterSettings& ASettings, const std::vector<TTogetherOption>& AConfig)
{
    for (const auto& option : AConfig) {
        const TTogetherKnownOption* row = KnownOptionOf(option);
        if (!row) continue;
        if (const auto ord = RowOrdinal(*row, option.Value)) SetFieldOrdinal(ASettings, row->Field, *ord);
    }
}

// The name is listed with its prefix, once per occurrence, so a repeated unknown option appears
// repeatedly. "Formatter.TabSize" keeps its prefix as the key and so is listed here.
std::vector<std::u16string> TTogetherMap::CollectUnmapped(const std::vector<TTogetherOption>& AConfig)
{
    std::vector<std::u16string> result;
    for (const auto& option : AConfig)
        if (IsFormatterOption(option.Name) && !IsKnownOption(StripOptionPrefix(option.Name)))
            result.push_back(option.Name);
    return result;
}

// Each known option gives at most one line. Unknown and non-formatter names give none here,
// because CollectUnmapped reports unknown keys.
std::vector<std::u16string> TTogetherMap::CollectErrors(const std::vector<TTogetherOption>& AConfig)
{
    std::vector<std::u16string> result;
    for (const auto& option : AConfig) {
        const TTogetherKnownOption* row = KnownOptionOf(option);
        if (!row) continue;
        if (!ValueFitsType(option.OptType, option.Value)) {
            result.push_back(InvalidLine(option));
            continue;
        }
        // A value of the right type that its field would still not take
        // (out of bounds, or a word the row does not read) is reported too;
        // an integer refused only for its size names the range it missed.
        if (row->Reader == R::None) continue;
        // RowOrdinal is the same conversion ApplyToSettings uses, so an option reported here is
        // one that apply would not store. FieldAccepts then screens out ordinals that parse but
        // fall outside what the field takes.
        const auto ord = RowOrdinal(*row, option.Value);
        if (ord && FieldAccepts(row->Field, *ord)) continue;
        // This branch runs only for an integer that parsed but was refused. The line names the
        // value and the field's low and high bounds through EngineRangeHint.
        if (ord && row->Reader == R::Int) {
            const TFieldBounds b = FieldBounds(row->Field);
            result.push_back(option.Name + u" = \"" + option.Value + u"\" " + EngineRangeHint(b.Low, b.High));
        } else {
            // This covers a value that fit its type but not the reader, such as "Yes" on a Bool
            // row. It also covers an enumeration or Boolean ordinal that the field refuses.
            result.push_back(InvalidLine(option));
        }
    }
    return result;
}

} // namespace kavo::formatter
