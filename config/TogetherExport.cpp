/*
 * Turns formatter settings into the IDE's XML option file. The file holds a fixed header, a
 * hand-written Formatter.Enabled option, then one Option element per CExportLines entry in table
 * order, with every line ending in CR LF. For each entry, LineValue reads the field's ordinal and
 * renders it by the entry's style or by the field's kind, and FullTypeName qualifies the type.
 * ExportToFile encodes this text and writes it in one atomic step. The per-enumeration text
 * helpers share EnumText's word lookup.
 */
#include "config/TogetherExport.h"

#include "config/TogetherMap.h"
#include "platform/Encoding.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <array>

namespace kavo::formatter {

namespace {

// Every line of this XML ends with CR LF, whereas the .editorconfig writer produces LF.
constexpr std::u16string_view CrLf = u"\r\n";

// How a line's value is made from its field.
enum class TValueStyle : uint8_t {
    Field,      // Boolean "True"/"False", integer in decimal, enumeration word
    YesAsBool,  // "True" only for ordinal 1 (idtTab, lfYes), else "False"
    YesNo       // "Yes"/"No"
};

// One exported Option element. Several entries may read the same field: sfNewLineAfterSemicolon is
// written once as a Boolean through YesAsBool and once more as an LfCase word, so one setting
// shows up in two forms.
struct TExportLine {
    std::u16string_view Name;  // after "DelphiFormatter."
    std::u16string_view Type;  // "System..." as is; an enumeration after its namespace
    TSettingsFieldId Field;
    TValueStyle Style;
};

using V = TValueStyle;
// Short aliases keep the table readable. The table holds CTogetherExportOptionCount - 1 entries
// because ToConfigXml writes the Formatter.Enabled option itself.
constexpr std::u16string_view TBool = CTogetherTypeBoolean;
constexpr std::u16string_view TInt = CTogetherTypeInt32;
constexpr std::u16string_view TCap = CTogetherTypeCapitalization;
constexpr std::u16string_view TUse = CTogetherTypeUseSpace;
constexpr std::u16string_view TLf = CTogetherTypeLfCase;

// The lines after "Formatter.Enabled", in the order the IDE writes them.
constexpr std::array<TExportLine, CTogetherExportOptionCount - 1> CExportLines = {{
    {u"TabSize", TInt, sfTabWidth, V::Field},
    {u"IndentSize", TInt, sfIndentSize, V::Field},
    {u"UseTabs", TBool, sfIndentStyle, V::YesAsBool},
    {u"IndentCompilerDirectives", TBool, sfIndentCompilerDirectives, V::Field},
    {u"IndentComments", CTogetherTypeIndentComments, sfIndentComments, V::Field},
    {u"IndentBlockContents", TBool, sfIndentBlockContents, V::Field},
    {u"IndentBrackets", TBool, sfIndentBrackets, V::Field},
    {u"IndentBeginAndEnd", TBool, sfIndentBeginAndEnd, V::Field},
    {u"IndentFunctionImplementationBody", TBool, sfIndentFunctionImplementationBody, V::Field},
    {u"IndentInnerFunctionImplementation", TBool, sfIndentInnerFunctionImplementation, V::Field},
    {u"IndentAfterSections", TBool, sfIndentAfterSections, V::Field},
    {u"IndentCaseContents", TBool, sfIndentCaseContents, V::Field},
    {u"IndentCaseLabels", TBool, sfIndentCaseLabels, V::Field},
    {u"IndentCaseElse", TBool, sfIndentCaseElse, V::Field},
    {u"DecreaseLabelsIndent", CTogetherTypeUnindent, sfDecreaseLabelsIndent, V::Field},
    {u"ContinuationIndent", TInt, sfContinuationIndent, V::Field},
    {u"ExtraIndentAfterElseInCase", TBool, sfExtraIndentAfterElseInCase, V::Field},
    {u"DoNotIndentAfterPos", TInt, sfDoNotIndentAfterPos, V::Field},
    {u"AssignSpaces", TUse, sfAssignSpaces, V::Field},
    {u"MathOperatorSpaces", TUse, sfMathOperatorSpaces, V::Field},
    {u"UnaryPreOperatorSpaces", TUse, sfUnaryPreOperatorSpaces, V::Field},
    {u"ColonSpaces", TUse, sfColonSpaces, V::Field},
    {u"ColonInFormatSpaces", TUse, sfColonInFormatSpaces, V::Field},
    {u"CommaSpaces", TUse, sfCommaSpaces, V::Field},
    {u"SemicolonSpaces", TUse, sfSemicolonSpaces, V::Field},
    {u"BracketSpaces", TBool, sfBracketSpaces, V::Field},
    {u"SquareBracketSpaces", TBool, sfSquareBracketSpaces, V::Field},
    {u"TemplateBracketSpaces", TBool, sfTemplateBracketSpaces, V::Field},
    {u"CommentStartInlineSpaces", TUse, sfCommentStartInlineSpaces, V::Field},
    {u"CommentBracesSpaces", CTogetherTypeInnerOuterSpace, sfCommentBracesSpaces, V::Field},
    {u"ResolveSpaceConflictAs", CTogetherTypeSpaceConflict, sfResolveSpaceConflictAs, V::Field},
    {u"SpaceAfterFunction", CTogetherTypeSpaceAfter, sfSpaceAfterFunction, V::YesNo},
    {u"NewLineBeforeBeginInControlBlock", TLf, sfNewLineBeforeBegin, V::Field},
    {u"NewLineAfterUses", TLf, sfNewLineAfterUses, V::Field},
    {u"NewLineAfterBeginInControlBlock", TLf, sfNewLineAfterBegin, V::Field},
    {u"NewLineBeforeSimpleInstructionInControlBlock", TLf, sfNewLineBeforeSimpleInstruction, V::Field},
    {u"NewLineForEachUseElement", TLf, sfNewLineForEachUseElement, V::Field},
    {u"NewLineAfterLabel", TLf, sfNewLineAfterLabel, V::Field},
    {u"NewLineForEachVarAndConstElement", TLf, sfNewLineForEachVarAndConstElement, V::Field},
    {u"NewLineForEachLabelElement", TLf, sfNewLineForEachLabelElement, V::Field},
    {u"NewLineParamTypesInFunction", TLf, sfNewLineParamTypesInFunction, V::Field},
    {u"NewLineParamValuesInFunction", TLf, sfNewLineParamValuesInFunction, V::Field},
    {u"NewLineFunctionType", TLf, sfNewLineFunctionType, V::Field},
    {u"NewLineInClassInheritances", CTogetherTypeLfCaseEx, sfNewLineInClassInheritances, V::Field},
    {u"FormatArrayInitialization", CTogetherTypeLfArrayCase, sfFormatArrayInitialization, V::Field},
    {u"NewLineAfterSemicolon", TBool, sfNewLineAfterSemicolon, V::YesAsBool},
    {u"NewLineAfterSemicolonLf", TLf, sfNewLineAfterSemicolon, V::Field},
    {u"NewLineBetweenElseAndIf", TBool, sfNewLineBetweenElseAndIf, V::YesAsBool},
    {u"NewLineBetweenElseAndIfLf", TLf, sfNewLineBetweenElseAndIf, V::Field},
    {u"NewLineBeforeThen", TBool, sfNewLineBeforeThen, V::YesAsBool},
    {u"NewLineBeforeThenLf", TLf, sfNewLineBeforeThen, V::Field},
    {u"NewLineInPropertyDeclaration", TBool, sfNewLineInPropertyDeclaration, V::YesAsBool},
    {u"NewLineInPropertyDeclarationLf", TLf, sfNewLineInPropertyDeclaration, V::Field},
    {u"NewLineFunctionAnonym1", TBool, sfNewLineFunctionAnonym1, V::YesAsBool},
    {u"NewLineFunctionAnonym1Lf", TLf, sfNewLineFunctionAnonym1, V::Field},
    {u"NewLineFunctionAnonym2", TBool, sfNewLineFunctionAnonym2, V::YesAsBool},
    {u"NewLineFunctionAnonym2Lf", TLf, sfNewLineFunctionAnonym2, V::Field},
    {u"RemoveNewLinesInEndElseBegin", TBool, sfElseOnSameLineAsEnd, V::Field},
    {u"KeepUserLinebreaks", TBool, sfKeepUserLinebreaks, V::Field},
    {u"LineBreak", CTogetherTypeLineEnding, sfLineEnding, V::Field},
    {u"TrimSource", TBool, sfTrimTrailingWhitespace, V::Field},
    {u"MaxNumOfEmptyLines", TInt, sfMaxConsecutiveBlankLines, V::Field},
    {u"NumOfEmptyLinesAsSeparatorInInterfaceSection", TInt, sfBlankLinesInterfaceSection, V::Field},
    {u"NumOfEmptyLinesAsSeparatorInImplementationSection", TInt, sfBlankLinesImplementationSection, V::Field},
    {u"NumOfEmptyLinesBeforeSubsection", TInt, sfBlankLinesBeforeSubsection, V::Field},
    {u"NumOfEmptyLinesBeforeTypeKeyword", TInt, sfBlankLinesBeforeType, V::Field},
    {u"NumOfEmptyLinesAroundSectionKeyword", TInt, sfBlankLinesAroundSection, V::Field},
    {u"NumOfEmptyLinesAroundCompilerDirectives", TInt, sfBlankLinesAroundDirectives, V::Field},
    {u"NumOfEmptyLinesBeforeVisibility", TInt, sfBlankLinesBeforeVisibility, V::Field},
    {u"RightMargin", TInt, sfRightMargin, V::Field},
    {u"KeywordsCapitalization", TCap, sfKeywordCase, V::Field},
    {u"CompilerDirectivesCapitalization", TCap, sfCompilerDirectiveCase, V::Field},
    {u"NumbersCapitalization", TCap, sfNumberCase, V::Field},
    {u"OtherWordsCapitalization", TCap, sfOtherWordsCapitalization, V::Field},
    {u"AlignAssignments", TBool, sfAlignAssignments, V::Field},
    {u"AlignEndOfLineComments", TBool, sfAlignEndOfLineComments, V::Field},
    {u"AlignConst", TBool, sfAlignConst, V::Field},
    {u"AlignInitializations", TBool, sfAlignInitializations, V::Field},
    {u"AlignTypeDefs", TBool, sfAlignTypeDefs, V::Field},
    {u"AlignTypeNames", TBool, sfAlignTypeNames, V::Field},
    {u"AlignParameterTypes", TBool, sfAlignParameterTypes, V::Field},
    {u"AlignProperties", TBool, sfAlignProperties, V::Field},
    {u"AlignTypeColon", TBool, sfAlignTypeColon, V::Field},
    {u"AlignMaxColumn", TInt, sfAlignMaxColumn, V::Field},
    {u"AlignMaxUnalignedLines", TInt, sfAlignMaxUnalignedLines, V::Field},
    {u"FormatOnType", TBool, sfFormatOnType, V::Field},
    {u"JoinWrappedAssignment", TBool, sfJoinWrappedAssignment, V::Field},
    {u"AlignAtOpenBracket", TBool, sfAlignAtOpenBracket, V::Field},
    {u"InsertFinalNewline", TBool, sfInsertFinalNewline, V::Field},
    {u"BuiltinTypeCase", TCap, sfBuiltinTypeCase, V::Field},
    {u"BlankLinesAroundInitialization", TInt, sfBlankLinesAroundInitialization, V::Field},
    {u"BlankLinesBeforeFinalEnd", TInt, sfBlankLinesBeforeFinalEnd, V::Field},
    {u"ApplyBlankLineSeparators", TBool, sfApplyBlankLineSeparators, V::Field},
    {u"BlankLinesKeepAttached", TBool, sfBlankLinesKeepAttached, V::Field},
    {u"IndentNestedSections", TBool, sfIndentNestedSections, V::Field},
    {u"IndentRoutineDirectives", TBool, sfIndentRoutineDirectives, V::Field},
    {u"IndentCaseElseContents", TBool, sfIndentCaseElseContents, V::Field},
    {u"PreserveManualColumns", TBool, sfPreserveManualColumns, V::Field},
    {u"IndentInitializationContents", TBool, sfIndentInitializationContents, V::Field},
}};

// The word for an enumeration ordinal; empty when the ordinal has none.
std::u16string_view EnumText(TSettingsEnum e, int32_t ordinal)
{
    // A negative ordinal, or one at or past the table size, gives an empty view, so the Value
    // attribute comes out empty instead of reading outside the table. For example, with three
    // words, ordinal 3 gives "".
    const auto words = TogetherEnumWords(e);
    return ordinal >= 0 && static_cast<std::size_t>(ordinal) < words.size() ? words[ordinal] : std::u16string_view{};
}

std::u16string LineValue(const TFormatterSettings& s, const TExportLine& line)
{
    // Every field is read as one int32_t. The branches below treat it as the number itself for
    // integer fields, as nonzero-means-true for Booleans and as the ordinal for enumerations.
    const int32_t ord = GetFieldOrdinal(s, line.Field);
    switch (line.Style) {
    // Only ordinal 1 counts as true. An LfCase field at ordinal 2 is written "False" here, while
    // its "...Lf" twin line writes the word for 2.
    case V::YesAsBool: return std::u16string(BoolText(ord == 1));
    // Unlike YesAsBool, any nonzero ordinal gives "Yes", so ordinal 2 also exports as "Yes".
    case V::YesNo: return ord != 0 ? u"Yes" : u"No";
    case V::Field: break;
    }
    // The Field style formats by the field table's kind, indexed by the field id. The entry's Type
    // only feeds the Type attribute and never changes how the value is rendered.
    const TSettingsField& f = SettingsFields()[line.Field];
    switch (f.Kind) {
    case fkBool: return std::u16string(BoolText(ord != 0));
    case fkInteger: return platform::IntToStr(ord);
    case fkEnum: break;
    }
    // For enumeration fields, this writes the word for the ordinal, or an empty value when that
    // ordinal has no word.
    return std::u16string(EnumText(f.EnumType, ord));
}

std::u16string FullTypeName(std::u16string_view type)
{
    // The comparison is by content against the two constants, so a table entry escapes the
    // namespace prefix only when its type text equals one of them exactly.
    if (type == CTogetherTypeBoolean || type == CTogetherTypeInt32) return std::u16string(type);
    return std::u16string(CTogetherEnumNamespace) + std::u16string(type);
}

} // namespace

// Replaces the four characters that would end or break a double-quoted attribute value;
// apostrophes stay as they are because every attribute here uses double quotes. For example, a<"b"
// becomes a&lt;&quot;b&quot;. The reserve is only the minimum size, and the string grows when
// escapes lengthen it.
std::u16string XmlEscape(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        switch (c) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The same words serve System.Boolean options, the Formatter.Enabled line and the YesAsBool style.
std::u16string_view BoolText(bool value) { return value ? u"True" : u"False"; }
// Each typed helper passes its value as an ordinal to EnumText with its own word table, so a value
// with no word gives empty text.
std::u16string_view CapitalizationText(TCapitalization v) { return EnumText(TSettingsEnum::Capitalization, v); }
std::u16string_view UseSpaceText(TUseSpace v) { return EnumText(TSettingsEnum::UseSpace, v); }
std::u16string_view InnerOuterText(TInnerOuterSpace v) { return EnumText(TSettingsEnum::InnerOuterSpace, v); }
std::u16string_view SpaceConflictText(TSpaceConflict v) { return EnumText(TSettingsEnum::SpaceConflict, v); }
std::u16string_view IndentCommentsText(TIndentComments v) { return EnumText(TSettingsEnum::IndentComments, v); }
std::u16string_view UnindentText(TUnindent v) { return EnumText(TSettingsEnum::Unindent, v); }
std::u16string_view LfCaseText(TLfCase v) { return EnumText(TSettingsEnum::LfCase, v); }
std::u16string_view LfCaseExText(TLfCaseEx v) { return EnumText(TSettingsEnum::LfCaseEx, v); }
std::u16string_view LineEndingText(TLineEnding v) { return EnumText(TSettingsEnum::LineEnding, v); }

// Writes one self-closing Option element on its own line, with the name prefixed by
// CDelphiFormatterPrefix. Only the value is escaped; the name and type come from constants in this
// file.
void WriteOption(std::u16string& out, std::u16string_view name, std::u16string_view optType, std::u16string_view value)
{
    out += u"  <Option Name=\"";
    out += CDelphiFormatterPrefix;
    out += name;
    out += u"\" Type=\"";
    out += optType;
    out += u"\" Category=\"DelphiFormatter\" Value=\"";
    out += XmlEscape(value);
    out += u"\" Levels=\"Formatter\" />";
    out += CrLf;
}

// The buffer size set by reserve is only a starting capacity, and the text may grow past it. The
// header, the Enabled line and the closing tag frame the table lines.
std::u16string TTogetherExport::ToConfigXml(const TFormatterSettings& ASettings)
{
    std::u16string out;
    out.reserve(16384);
    out += u"<?xml version=\"1.0\"?>";
    out += CrLf;
    out += u"<TgConfig Version=\"3\" SubLevelDisabled=\"False\">";
    out += CrLf;
    // Written by hand because this option sits in the Editor category, has no formatter prefix and
    // reads FormatEnabled directly, none of which WriteOption does.
    out += u"  <Option Name=\"Formatter.Enabled\" Type=\"System.Boolean\" Category=\"Editor\" Value=\"";
    out += BoolText(ASettings.FormatEnabled);
    out += u"\" Levels=\"Formatter\" />";
    out += CrLf;
    // Lines come out in table order, each with its qualified type and its value rendered by
    // LineValue.
    for (const TExportLine& line : CExportLines)
        WriteOption(out, line.Name, FullTypeName(line.Type), LineValue(ASettings, line));
    out += u"</TgConfig>";
    out += CrLf;
    return out;
}

void TTogetherExport::ExportToFile(const TFormatterSettings& ASettings, std::u16string_view APath)
{
    // The declaration names no encoding, which XML reads as UTF-8 or UTF-16; the text is encoded
    // as UTF-8 before the atomic write.
    const platform::Bytes bytes = platform::EncodeText(ToConfigXml(ASettings), platform::TextEncoding::Utf8, true);
    platform::WriteAllBytesAtomic(APath, bytes);
}

} // namespace kavo::formatter
