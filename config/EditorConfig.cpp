/*
 * Reads .editorconfig files and maps their keys onto formatter settings. ParseSections splits a
 * file into sections with compiled glob matchers, and ApplySections applies the matching ones in
 * file order, so later sections overwrite earlier keys. TEditorConfigCache walks from a source
 * file's directory up to a root file, reads each directory's file once per cache, and applies the
 * files farthest first so that nearer files win. ApplyToSettings, CollectErrors and
 * EmitFromSettings all run over the CEcKeys rows and share one validity rule, EcValueFor. Compiled
 * globs are cached for the whole process behind a mutex, and per-directory state is filled once
 * through call_once.
 */
#include "config/EditorConfig.h"

#include "engine/EngineLoc.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Regex.h"
#include "platform/Text.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>

namespace kavo::formatter {

using platform::Trim;

namespace {

// The name looked for in every directory of the upward walk, also used to name the file in glob
// errors.
constexpr std::u16string_view kFileName = u".editorconfig";

// ---------------------------------------------------------------------------
// Lines and globs

// Calls AOnLine with every trimmed line that is not empty and not a comment;
// stops when it returns false.
template <typename F>
void ForEachContentLine(std::u16string_view AContent, F AOnLine)
{
    for (const std::u16string& raw : platform::SplitLines(AContent)) {
        const std::u16string line = Trim(raw);
        // Only a leading '#' or ';' marks a comment, so in "indent_size = 4 ; x" the value is "4 ;
        // x".
        if (line.empty() || line[0] == u'#' || line[0] == u';') continue;
        if (!AOnLine(line)) return;
    }
}

// Characters that are backslash-escaped when copied into the regex; '*' and '?' are tested before
// this, and '[' and '{' get their own handling in GlobToRegex.
constexpr bool IsRegexMeta(char16_t c)
{
    return c == u'$' || c == u'(' || c == u')' || c == u'+' || c == u'.' || c == u'\\' || c == u'^' ||
           c == u'|';
}

// Stars, question marks and metacharacters; true when c was one of them.
bool TranslateGlobChar(std::u16string_view AGlob, std::size_t& i, std::u16string& AOut)
{
    // On true, i has been moved past the one or two characters consumed; on false, i is untouched
    // so the caller reads the character itself.
    const char16_t c = AGlob[i];
    if (c == u'*') {
        if (i + 1 < AGlob.size() && AGlob[i + 1] == u'*') {
            AOut += u".*";
            // Skips the second star here; the shared ++i below skips the first.
            ++i;
        } else {
            AOut += u"[^/]*";
        }
    } else if (c == u'?') {
        AOut += u"[^/]";
    } else if (IsRegexMeta(c)) {
        AOut += u'\\';
        AOut += c;
    } else {
        return false;
    }
    ++i;
    return true;
}

// Compiled section expressions, shared by every call: the same few globs are
// matched against every file of a run. Bounded by clearing when full.
std::shared_ptr<const platform::Regex> CompiledGlob(const std::u16string& AExpr)
{
    // The lock guards only the map; compiling happens between the two locked blocks, so other
    // lookups are not held up by a slow pattern.
    static std::mutex mutex;
    static std::unordered_map<std::u16string, std::shared_ptr<const platform::Regex>> cache;
    constexpr std::size_t kMaxEntries = 1024;
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(AExpr); it != cache.end()) return it->second;
    }
    // A compile failure throws from here before anything is cached, so the same bad expression is
    // compiled again on every call.
    auto re = std::make_shared<const platform::Regex>(AExpr, platform::roIgnoreCase);
    std::lock_guard lock(mutex);
    // Entries already handed out stay alive through their shared_ptr after the clear.
    if (cache.size() >= kMaxEntries) cache.clear();
    // If another thread inserted the same expression in the meantime, emplace keeps that entry and
    // this call still returns its own, equivalent regex.
    cache.emplace(AExpr, re);
    return re;
}

// ---------------------------------------------------------------------------
// Keys and values

using enum TEcKind;

// Each word's position is the ordinal stored in the field, so the order of every table must follow
// its enumeration.
constexpr std::u16string_view kUseSpaceWords[] = {u"none", u"before", u"after", u"both", u"asis"};
constexpr std::u16string_view kBoolWords[] = {u"false", u"true"};
constexpr std::u16string_view kLfCaseWords[] = {u"join", u"break", u"asis"};
constexpr std::u16string_view kLfCaseExWords[] = {u"join", u"break", u"asis", u"if_long"};
// Ordinal 4 (capUnifyFirst) has the word of capAsIs: reading it gives capAsIs.
constexpr std::u16string_view kCapWords[] = {u"asis", u"upper", u"lower", u"pascal", u"asis"};
constexpr std::u16string_view kIdentCapWords[] = {u"asis", u"upper", u"lower", u"pascal",
                                                  u"first_occurrence"};
constexpr std::u16string_view kIndentCommentsWords[] = {u"no", u"yes", u"as_code"};
constexpr std::u16string_view kUnindentWords[] = {u"no", u"one_indent", u"block_indent"};
constexpr std::u16string_view kSpaceConflictWords[] = {u"space", u"no_space"};
constexpr std::u16string_view kInnerOuterWords[] = {u"none", u"inside", u"outside", u"both"};
constexpr std::u16string_view kIndentStyleWords[] = {u"space", u"tab"};
// An empty word marks an ordinal that has no spelling: EcParseOrd never matches it, and
// EmitFromSettings leaves such a field out.
constexpr std::u16string_view kEolWords[] = {u"", u"crlf", u"lf", u"cr"};
constexpr std::u16string_view kBeginStyleWords[] = {u"end_of_line", u"next_line", u""};
constexpr std::u16string_view kSingleThenWords[] = {u"when_simple", u"never", u""};

std::span<const std::u16string_view> KindWords(TEcKind AKind)
{
    // Integer kinds get an empty span, so EcKindValues lists nothing for them and EmitFromSettings
    // writes them as numbers.
    switch (AKind) {
    case ekBool: return kBoolWords;
    case ekUseSpace: return kUseSpaceWords;
    case ekLfCase: return kLfCaseWords;
    case ekLfCaseEx: return kLfCaseExWords;
    case ekCap: return kCapWords;
    case ekIdentCap: return kIdentCapWords;
    case ekIndentComments: return kIndentCommentsWords;
    case ekUnindent: return kUnindentWords;
    case ekSpaceConflict: return kSpaceConflictWords;
    case ekInnerOuter: return kInnerOuterWords;
    case ekIndentStyle: return kIndentStyleWords;
    case ekEol: return kEolWords;
    case ekBeginStyle: return kBeginStyleWords;
    case ekSingleThen: return kSingleThenWords;
    case ekPosInt:
    case ekNonNegInt:
    case ekInt:
    case ekMaxLen: break;
    }
    return {};
}

bool IsIntegerKind(TEcKind AKind)
{
    // These are the kinds that are read with ParseInt and bounds instead of words; they must be
    // the same cases that break out of KindWords.
    return AKind == ekPosInt || AKind == ekNonNegInt || AKind == ekInt || AKind == ekMaxLen;
}

struct TLegacyWord {
    TEcKind Kind;
    std::u16string_view Word;
    int32_t Ordinal;
};

// Older spellings that are accepted when reading but never written, because EmitFromSettings only
// uses KindWords; for example, delphi_space_comma = true reads as spBeforeAndAfter.
constexpr TLegacyWord kLegacyWords[] = {
    {ekUseSpace, u"true", spBeforeAndAfter},
    {ekUseSpace, u"false", spNone},
    {ekCap, u"uppercase", capUpper},
    {ekCap, u"lowercase", capLower},
    {ekCap, u"firstup", capFirstUp},
    {ekCap, u"capitalize", capFirstUp},
    {ekCap, u"leave", capAsIs},
    {ekSingleThen, u"always", lfNo},
};

int32_t EcParseLegacyAlias(TEcKind AKind, std::u16string_view AValue)
{
    // Identifiers take the older casing words of the other casing keys.
    if (AKind == ekIdentCap) AKind = ekCap;
    // The comparison ignores case and returns the first row whose kind and word both match; -1
    // means the value has no alias.
    for (const TLegacyWord& w : kLegacyWords)
        if (w.Kind == AKind && platform::SameText(w.Word, AValue)) return w.Ordinal;
    return -1;
}

// The localisable key of the hint for a value of that kind.
std::u16string_view EcExpectedHint(TEcKind AKind)
{
    switch (AKind) {
    case ekBool: return u"engine.ec.expect.bool";
    case ekPosInt: return u"engine.ec.expect.posint";
    case ekNonNegInt: return u"engine.ec.expect.nonnegint";
    case ekInt: return u"engine.ec.expect.int";
    // ekMaxLen has no hint and gets the empty key; CollectErrors skips that kind, so it never asks
    // for one.
    case ekMaxLen: break;
    case ekUseSpace: return u"engine.ec.expect.usespace";
    case ekLfCase: return u"engine.ec.expect.lfcase";
    case ekLfCaseEx: return u"engine.ec.expect.lfcaseex";
    case ekCap: return u"engine.ec.expect.case";
    case ekIdentCap:
        return u"engine.ec.expect.identcase";
    case ekIndentComments: return u"engine.ec.expect.indentcomments";
    case ekUnindent: return u"engine.ec.expect.unindent";
    case ekSpaceConflict: return u"engine.ec.expect.spaceconflict";
    case ekInnerOuter: return u"engine.ec.expect.innerouter";
    case ekIndentStyle: return u"engine.ec.expect.spacetab";
    case ekEol: return u"engine.ec.expect.eol";
    case ekBeginStyle: return u"engine.ec.expect.beginstyle";
    case ekSingleThen: return u"engine.ec.expect.singlethen";
    }
    return {};
}

// Index in the settings field table of each row's field, -1 when absent.
const std::array<int, CEcKeys.size()>& KeyFieldIndices()
{
    // Built on the first call through a function-local static initialiser and only read after
    // that. It is indexed by CEcKeys row, so it follows the table's order, and every user skips
    // rows that map to -1.
    static const auto indices = [] {
        std::array<int, CEcKeys.size()> r{};
        for (std::size_t i = 0; i < CEcKeys.size(); ++i) r[i] = FindSettingsField(CEcKeys[i].FieldName);
        return r;
    }();
    return indices;
}

// The integer kinds take any integer as far as the field's bounds allow,
// except for their own lower limit; DoNotIndentAfterPos ("any integer")
// accepts the engine's full range, where values below 1 mean "no cap".
TFieldRange RangeOf(TEcKind AKind) { return AKind == ekInt ? frEngine : frReader; }

// The integers a row of an integer kind takes: the kind's own lower limit
// within the field's bounds.
TFieldBounds EcIntegerBounds(TEcKind AKind, int AField)
{
    TFieldBounds b = FieldBounds(AField, RangeOf(AKind));
    // For example, if indent_size's field allowed 0, the low bound becomes 1 here, so "0" is
    // refused; a field whose own low is already higher keeps it.
    if (AKind == ekPosInt || AKind == ekMaxLen) b.Low = std::max<int32_t>(b.Low, 1);
    if (AKind == ekNonNegInt) b.Low = std::max<int32_t>(b.Low, 0);
    return b;
}

// The ordinal a value gives the row's field, or nothing when the value is
// not valid for it. The one rule behind applying and reporting.
std::optional<int32_t> EcValueFor(TEcKind AKind, int AField, std::u16string_view AValue)
{
    if (IsIntegerKind(AKind)) {
        // A word such as "off" fails ParseInt and gives nothing.
        const std::optional<int32_t> n = platform::ParseInt(AValue);
        const TFieldBounds b = EcIntegerBounds(AKind, AField);
        if (!n || *n < b.Low || *n > b.High) return std::nullopt;
        return n;
    }
    // The word lookup ignores case and falls back to the legacy aliases; FieldAccepts then decides
    // whether that ordinal is valid for the field under the kind's range.
    const int32_t v = EcParseOrd(AKind, AValue);
    if (v < 0 || !FieldAccepts(AField, v, RangeOf(AKind))) return std::nullopt;
    return v;
}

} // namespace

// ---------------------------------------------------------------------------

const std::array<TEcKeyDef, 92> CEcKeys = {{
    {u"indent_style", ekIndentStyle, u"IndentStyle", u"Core"},
    {u"indent_size", ekPosInt, u"IndentSize", u"Core"},
    {u"end_of_line", ekEol, u"LineEnding", u"Core"},
    {u"trim_trailing_whitespace", ekBool, u"TrimTrailingWhitespace", u"Core"},
    {u"insert_final_newline", ekBool, u"InsertFinalNewline", u"Core"},
    {u"max_line_length", ekMaxLen, u"RightMargin", u"Core"},
    {u"delphi_format", ekBool, u"FormatEnabled", u"General"},
    {u"delphi_keep_user_linebreaks", ekBool, u"KeepUserLinebreaks", u"General"},
    {u"delphi_format_on_type", ekBool, u"FormatOnType", u"General"},
    {u"delphi_blank_lines_max_consecutive", ekNonNegInt, u"MaxConsecutiveBlankLines", u"General"},
    {u"tab_width", ekPosInt, u"TabWidth", u"Indentation"},
    {u"delphi_indent_comments", ekIndentComments, u"IndentComments", u"Indentation"},
    {u"delphi_indent_block_contents", ekBool, u"IndentBlockContents", u"Indentation"},
    {u"delphi_indent_compiler_directives", ekBool, u"IndentCompilerDirectives", u"Indentation"},
    {u"delphi_indent_brackets", ekBool, u"IndentBrackets", u"Indentation"},
    {u"delphi_align_at_open_bracket", ekBool, u"AlignAtOpenBracket", u"Indentation"},
    {u"delphi_indent_case_contents", ekBool, u"IndentCaseContents", u"Indentation"},
    {u"delphi_indent_case_labels", ekBool, u"IndentCaseLabels", u"Indentation"},
    {u"delphi_indent_case_else", ekBool, u"IndentCaseElse", u"Indentation"},
    {u"delphi_extra_indent_after_else_in_case", ekBool, u"ExtraIndentAfterElseInCase", u"Indentation"},
    {u"delphi_continuation_indent", ekPosInt, u"ContinuationIndent", u"Indentation"},
    {u"delphi_do_not_indent_after_pos", ekInt, u"DoNotIndentAfterPos", u"Indentation"},
    {u"delphi_indent_begin_and_end", ekBool, u"IndentBeginAndEnd", u"Indentation"},
    {u"delphi_indent_function_body", ekBool, u"IndentFunctionImplementationBody", u"Indentation"},
    {u"delphi_indent_inner_function_body", ekBool, u"IndentInnerFunctionImplementation", u"Indentation"},
    {u"delphi_indent_after_sections", ekBool, u"IndentAfterSections", u"Indentation"},
    {u"delphi_indent_nested_sections", ekBool, u"IndentNestedSections", u"Indentation"},
    {u"delphi_indent_routine_directives", ekBool, u"IndentRoutineDirectives", u"Indentation"},
    {u"delphi_indent_case_else_contents", ekBool, u"IndentCaseElseContents", u"Indentation"},
    {u"delphi_indent_initialization_contents", ekBool, u"IndentInitializationContents", u"Indentation"},
    {u"delphi_decrease_labels_indent", ekUnindent, u"DecreaseLabelsIndent", u"Indentation"},
    {u"delphi_keyword_case", ekCap, u"KeywordCase", u"Casing"},
    {u"delphi_directive_case", ekCap, u"CompilerDirectiveCase", u"Casing"},
    {u"delphi_hex_digit_case", ekCap, u"NumberCase", u"Casing"},
    {u"delphi_builtin_type_case", ekCap, u"BuiltinTypeCase", u"Casing"},
    {u"delphi_identifier_case", ekIdentCap, u"OtherWordsCapitalization", u"Casing"},
    {u"delphi_space_around_operators", ekUseSpace, u"MathOperatorSpaces", u"Spacing"},
    {u"delphi_space_around_assignment", ekUseSpace, u"AssignSpaces", u"Spacing"},
    {u"delphi_space_comma", ekUseSpace, u"CommaSpaces", u"Spacing"},
    {u"delphi_space_semicolon", ekUseSpace, u"SemicolonSpaces", u"Spacing"},
    {u"delphi_space_colon", ekUseSpace, u"ColonSpaces", u"Spacing"},
    {u"delphi_space_format_colon", ekUseSpace, u"ColonInFormatSpaces", u"Spacing"},
    {u"delphi_space_unary_operators", ekUseSpace, u"UnaryPreOperatorSpaces", u"Spacing"},
    {u"delphi_space_inline_comment", ekUseSpace, u"CommentStartInlineSpaces", u"Spacing"},
    {u"delphi_space_inside_parens", ekBool, u"BracketSpaces", u"Spacing"},
    {u"delphi_space_inside_brackets", ekBool, u"SquareBracketSpaces", u"Spacing"},
    {u"delphi_space_inside_generics", ekBool, u"TemplateBracketSpaces", u"Spacing"},
    {u"delphi_space_before_call_paren", ekBool, u"SpaceAfterFunction", u"Spacing"},
    {u"delphi_space_conflict_resolution", ekSpaceConflict, u"ResolveSpaceConflictAs", u"Spacing"},
    {u"delphi_space_comment_braces", ekInnerOuter, u"CommentBracesSpaces", u"Spacing"},
    {u"delphi_begin_style", ekBeginStyle, u"NewLineBeforeBegin", u"Line breaks"},
    {u"delphi_single_line_then", ekSingleThen, u"NewLineBeforeThen", u"Line breaks"},
    {u"delphi_else_on_same_line_as_end", ekBool, u"ElseOnSameLineAsEnd", u"Line breaks"},
    {u"delphi_join_wrapped_assignment", ekBool, u"JoinWrappedAssignment", u"Line breaks"},
    {u"delphi_newline_else_if", ekLfCase, u"NewLineBetweenElseAndIf", u"Line breaks"},
    {u"delphi_newline_after_uses", ekLfCase, u"NewLineAfterUses", u"Line breaks"},
    {u"delphi_newline_each_unit_in_uses", ekLfCase, u"NewLineForEachUseElement", u"Line breaks"},
    {u"delphi_newline_after_begin", ekLfCase, u"NewLineAfterBegin", u"Line breaks"},
    {u"delphi_newline_statement_after_control", ekLfCase, u"NewLineBeforeSimpleInstruction", u"Line breaks"},
    {u"delphi_newline_after_semicolon", ekLfCase, u"NewLineAfterSemicolon", u"Line breaks"},
    {u"delphi_wrap_var_const_elements", ekLfCase, u"NewLineForEachVarAndConstElement", u"Reflow"},
    {u"delphi_wrap_label_elements", ekLfCase, u"NewLineForEachLabelElement", u"Reflow"},
    {u"delphi_wrap_statement_after_label", ekLfCase, u"NewLineAfterLabel", u"Reflow"},
    {u"delphi_wrap_call_params", ekLfCase, u"NewLineParamTypesInFunction", u"Reflow"},
    {u"delphi_wrap_definition_params", ekLfCase, u"NewLineParamValuesInFunction", u"Reflow"},
    {u"delphi_wrap_function_return_type", ekLfCase, u"NewLineFunctionType", u"Reflow"},
    {u"delphi_wrap_property_accessors", ekLfCase, u"NewLineInPropertyDeclaration", u"Reflow"},
    {u"delphi_wrap_class_inheritance", ekLfCaseEx, u"NewLineInClassInheritances", u"Reflow"},
    {u"delphi_wrap_array_initialization", ekLfCaseEx, u"FormatArrayInitialization", u"Reflow"},
    {u"delphi_blank_lines_before_routine_interface", ekNonNegInt, u"BlankLinesInterfaceSection", u"Blank lines"},
    {u"delphi_blank_lines_before_routine_implementation", ekNonNegInt, u"BlankLinesImplementationSection",
     u"Blank lines"},
    {u"delphi_blank_lines_before_subsection", ekNonNegInt, u"BlankLinesBeforeSubsection", u"Blank lines"},
    {u"delphi_blank_lines_before_type", ekNonNegInt, u"BlankLinesBeforeType", u"Blank lines"},
    {u"delphi_blank_lines_around_sections", ekNonNegInt, u"BlankLinesAroundSection", u"Blank lines"},
    {u"delphi_blank_lines_around_directives", ekNonNegInt, u"BlankLinesAroundDirectives", u"Blank lines"},
    {u"delphi_blank_lines_before_visibility", ekNonNegInt, u"BlankLinesBeforeVisibility", u"Blank lines"},
    {u"delphi_blank_lines_around_initialization", ekNonNegInt, u"BlankLinesAroundInitialization", u"Blank lines"},
    {u"delphi_blank_lines_before_final_end", ekNonNegInt, u"BlankLinesBeforeFinalEnd", u"Blank lines"},
    {u"delphi_apply_blank_line_separators", ekBool, u"ApplyBlankLineSeparators", u"Blank lines"},
    {u"delphi_blank_lines_keep_attached", ekBool, u"BlankLinesKeepAttached", u"Blank lines"},
    {u"delphi_preserve_manual_columns", ekBool, u"PreserveManualColumns", u"Alignment"},
    {u"delphi_align_assignments", ekBool, u"AlignAssignments", u"Alignment"},
    {u"delphi_align_const", ekBool, u"AlignConst", u"Alignment"},
    {u"delphi_align_initializations", ekBool, u"AlignInitializations", u"Alignment"},
    {u"delphi_align_type_defs", ekBool, u"AlignTypeDefs", u"Alignment"},
    {u"delphi_align_type_names", ekBool, u"AlignTypeNames", u"Alignment"},
    {u"delphi_align_param_types", ekBool, u"AlignParameterTypes", u"Alignment"},
    {u"delphi_align_properties", ekBool, u"AlignProperties", u"Alignment"},
    {u"delphi_align_colons_before_types", ekBool, u"AlignTypeColon", u"Alignment"},
    {u"delphi_align_eol_comments", ekBool, u"AlignEndOfLineComments", u"Alignment"},
    {u"delphi_align_max_column", ekPosInt, u"AlignMaxColumn", u"Alignment"},
    {u"delphi_align_max_unaligned_lines", ekNonNegInt, u"AlignMaxUnalignedLines", u"Alignment"},
}};

// Copies the word table as it stands, including empty placeholders, so ekEol gives "" first;
// integer kinds give an empty list.
std::vector<std::u16string> EcKindValues(TEcKind Kind)
{
    const auto words = KindWords(Kind);
    return {words.begin(), words.end()};
}

int32_t EcParseOrd(TEcKind Kind, std::u16string_view Value)
{
    // An empty value is refused up front, so it can never match an empty placeholder word.
    if (Value.empty()) return -1;
    const auto words = KindWords(Kind);
    // The first match wins, which is why "asis" in kCapWords always reads as ordinal 0.
    for (std::size_t i = 0; i < words.size(); ++i)
        if (!words[i].empty() && platform::SameText(words[i], Value)) return int32_t(i);
    // Only when no word of the kind matches; -1 when the aliases do not match either.
    return EcParseLegacyAlias(Kind, Value);
}

// The result is unanchored; GlobExpression adds the anchors. For example, "*.{pas,inc}" becomes
// "[^/]*\.(?:pas|inc)".
std::u16string GlobToRegex(std::u16string_view AGlob)
{
    std::u16string out;
    // Most characters turn into at most two, though a '*' turns into five, so the string may still
    // grow.
    out.reserve(AGlob.size() * 2);
    std::size_t i = 0;
    const std::size_t n = AGlob.size();
    while (i < n) {
        if (TranslateGlobChar(AGlob, i, out)) continue;
        const char16_t c = AGlob[i++];
        // The class body is copied verbatim up to the next ']', with a leading '!' turned into
        // '^'; "[!abc]" gives "[^abc]". An unclosed '[' takes the rest of the glob and is still
        // closed.
        if (c == u'[') {
            out += u'[';
            if (i < n && AGlob[i] == u'!') {
                out += u'^';
                ++i;
            }
            const std::size_t close = AGlob.find(u']', i);
            const std::size_t end = close == std::u16string_view::npos ? n : close;
            out.append(AGlob.substr(i, end - i));
            out += u']';
            // Skips past the closing ']', or stops at the end when there was none.
            i = end == n ? n : end + 1;
        } else if (c == u'{') {
            out += u"(?:";
            const std::size_t close = AGlob.find(u'}', i);
            const std::size_t end = close == std::u16string_view::npos ? n : close;
            while (i < end) {
                // The view is cut at the closing brace so that a '*' just before '}' cannot be
                // read as the first half of "**" across it.
                if (TranslateGlobChar(AGlob.substr(0, end), i, out)) continue;
                const char16_t b = AGlob[i++];
                out += b == u',' ? u'|' : b;
            }
            out += u')';
            i = end == n ? n : end + 1;
        } else {
            // Letters, '/', and a ']' or '}' outside a group are copied unchanged.
            out += c;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Files and sections

bool TEditorConfig::IsRoot(std::u16string_view AContent)
{
    // Only the preamble before the first section header counts. The check ignores case and spaces
    // around '=', so "ROOT = True" also marks a root.
    bool root = false;
    ForEachContentLine(AContent, [&](const std::u16string& line) {
        // A header ends the scan, so a root key inside a section is ignored.
        if (line[0] == u'[') return false;
        const std::size_t eq = line.find(u'=');
        if (eq != std::u16string::npos &&
            platform::SameText(Trim(std::u16string_view(line).substr(0, eq)), u"root") &&
            platform::SameText(Trim(std::u16string_view(line).substr(eq + 1)), u"true"))
            root = true;
        // Returning false stops the scan as soon as a root line is found.
        return !root;
    });
    return root;
}

namespace {

// One section of a file: how to match its glob (or why that cannot be
// done) and its key/value pairs in file order.
struct TEcSection {
    // The text between the brackets; it is used in error messages.
    std::u16string Glob;
    // Null when Error is set.
    std::shared_ptr<const platform::Regex> Matcher;
    std::exception_ptr Error;
    // Duplicate keys are kept in file order; applying them with insert_or_assign lets the last one
    // win.
    std::vector<std::pair<std::u16string, std::u16string>> Pairs;
};
using TEcSections = std::vector<TEcSection>;

std::u16string GlobExpression(std::u16string_view APattern, std::u16string_view ABaseDir)
{
    if (APattern.find(u'/') != std::u16string_view::npos) {
        // front() has a character here because find has just found a '/'.
        if (APattern.front() == u'/') APattern.remove_prefix(1);
        return u"^" + platform::Regex::Escape(platform::IncludeTrailingPathDelimiter(ABaseDir)) +
               GlobToRegex(APattern) + u"$";
    }
    // A glob without '/' must start the path or follow a '/', and must run to the end, so "*.pas"
    // matches a .pas file at any depth.
    return u"(?:^|/)" + GlobToRegex(APattern) + u"$";
}

platform::ERegularExpressionError GlobError(std::u16string_view AGlob, std::u16string_view ABaseDir,
                                            const platform::ERegularExpressionError& AError)
{
    // Names both the glob and the full path of the file holding it, so the bad section can be
    // found.
    return platform::ERegularExpressionError(u"Invalid section glob \"" + std::u16string(AGlob) + u"\" in " +
                                             platform::JoinPath(ABaseDir, kFileName) + u": " + AError.Message());
}

// The sections of one file; a glob that cannot be compiled keeps its error
// for the moment a resolve reaches it. Key lines before the first header
// are not stored.
TEcSections ParseSections(std::u16string_view AContent, std::u16string_view ABaseDir)
{
    TEcSections sections;
    ForEachContentLine(AContent, [&](const std::u16string& line) {
        const std::u16string_view l = line;
        // "[]" qualifies and gives an empty glob.
        if (l.size() >= 2 && l.front() == u'[' && l.back() == u']') {
            TEcSection& section = sections.emplace_back();
            section.Glob = l.substr(1, l.size() - 2);
            // A compile failure is stored rather than thrown, so it surfaces only when a resolve
            // reaches this file, and the rest of the file still parses.
            try {
                section.Matcher = CompiledGlob(GlobExpression(section.Glob, ABaseDir));
            } catch (const platform::ERegularExpressionError& e) {
                section.Error = std::make_exception_ptr(GlobError(section.Glob, ABaseDir, e));
            }
            return true;
        }
        const std::size_t eq = l.find(u'=');
        // Lines without '=', and key lines before any header (such as "root = true"), are dropped
        // here.
        if (eq == std::u16string_view::npos || sections.empty()) return true;
        // Keys are trimmed and lower-cased (ASCII) so that lookups by CEcKeys names work; values
        // are only trimmed, and case is ignored later when words are compared.
        sections.back().Pairs.emplace_back(platform::AsciiLowerCase(Trim(l.substr(0, eq))), Trim(l.substr(eq + 1)));
        return true;
    });
    return sections;
}

void ApplySections(const TEcSections& ASections, std::u16string_view ABaseDir, std::u16string_view AForPath,
                   TEcProperties& ATarget)
{
    for (const TEcSection& section : ASections) {
        // A stored compile error is thrown when this section is reached, whether or not it would
        // match; sections before it have already written into ATarget.
        if (section.Error) std::rethrow_exception(section.Error);
        bool matches = false;
        try {
            matches = section.Matcher->IsMatch(AForPath);
        } catch (const platform::ERegularExpressionError& e) {
            throw GlobError(section.Glob, ABaseDir, e);
        }
        if (!matches) continue;
        // Later matching sections overwrite earlier ones key by key.
        for (const auto& [key, value] : section.Pairs) ATarget.insert_or_assign(key, value);
    }
}

std::u16string ReadEditorConfigText(const std::u16string& APath)
{
    try {
        // The encoding is worked out by DecodeText; read errors pass through unchanged.
        return platform::DecodeText(platform::ReadAllBytes(APath)).Text;
    } catch (const platform::EEncodingError& e) {
        // Only decoding errors get the file path put in front.
        throw platform::EEncodingError(APath + u": " + e.Message());
    }
}

} // namespace

void TEditorConfig::ApplyContent(std::u16string_view AContent, std::u16string_view ABaseDir,
                                 std::u16string_view AForPath, TEcProperties& ATarget)
{
    // One file's text, with no upward walk; globs still come from the shared compiled cache.
    ApplySections(ParseSections(AContent, ABaseDir), ABaseDir, AForPath, ATarget);
}

bool TEditorConfig::MatchGlob(std::u16string_view APattern, std::u16string_view ABaseDir,
                              std::u16string_view APath)
{
    // Uses the same expression building as the sections, so a bad pattern throws to the caller.
    return CompiledGlob(GlobExpression(APattern, ABaseDir))->IsMatch(APath);
}

TEcProperties TEditorConfig::ResolveForFile(std::u16string_view AFilePath)
{
    // A throwaway cache, so every call reads the files again; a shared TEditorConfigCache avoids
    // this across many files.
    TEditorConfigCache once;
    return once.ResolveForFile(AFilePath);
}

// ---------------------------------------------------------------------------
// Cache of the files of one run

struct TEditorConfigCache::TImpl {
    // Per-directory state whose two halves are each filled once under their own once_flag. After
    // call_once returns, the fields are only read, so they are shared without Mutex.
    struct TDir {
        std::u16string Path;
        std::once_flag FileOnce;
        std::exception_ptr FileError;
        // A directory with no file has HasFile false and no FileError.
        bool HasFile = false, Root = false;
        TEcSections Sections;
        // The files that govern a source in this directory, nearest first,
        // or the error that the walk met.
        std::once_flag ChainOnce;
        std::exception_ptr ChainError;
        // Pointers to other TDir objects owned through Dirs; they stay valid because entries are
        // never removed and unique_ptr keeps their address across rehashing.
        std::vector<const TDir*> Chain;
    };

    // Guards only the Dirs map itself, not the TDir contents.
    std::mutex Mutex;
    // Keyed by the exact directory string, so two spellings of one directory get separate entries.
    std::unordered_map<std::u16string, std::unique_ptr<TDir>> Dirs;
    // Counts files found and attempted, including those whose read then failed, since it is
    // incremented before the try.
    std::atomic<std::size_t> FilesRead{0};

    TDir& Entry(std::u16string_view ADir)
    {
        std::lock_guard lock(Mutex);
        // try_emplace creates the map slot only when the key is new; the TDir is then allocated
        // once and its Path filled in.
        auto [it, added] = Dirs.try_emplace(std::u16string(ADir));
        if (added) {
            it->second = std::make_unique<TDir>();
            it->second->Path = ADir;
        }
        return *it->second;
    }

    const TDir& WithFile(std::u16string_view ADir)
    {
        TDir& d = Entry(ADir);
        // Concurrent callers for one directory wait for a single read. Errors are caught and
        // stored because a throwing call_once would leave the flag unset and let the next caller
        // read again.
        std::call_once(d.FileOnce, [&] {
            const std::u16string candidate = platform::JoinPath(d.Path, kFileName);
            // A missing file is not an error; the directory just stays out of the chain.
            if (!platform::FileExists(candidate)) return;
            ++FilesRead;
            try {
                const std::u16string text = ReadEditorConfigText(candidate);
                d.Root = TEditorConfig::IsRoot(text);
                d.Sections = ParseSections(text, d.Path);
                // Set last, so an exception from decoding or parsing leaves HasFile false and only
                // FileError set.
                d.HasFile = true;
            } catch (...) {
                d.FileError = std::current_exception();
            }
        });
        return d;
    }

    const TDir& WithChain(std::u16string_view ADir)
    {
        TDir& leaf = Entry(ADir);
        // WithFile on the same entry uses the other once_flag, so calling it inside this call_once
        // does not block.
        std::call_once(leaf.ChainOnce, [&] {
            try {
                std::u16string dir = leaf.Path;
                while (!dir.empty()) {
                    const TDir& d = WithFile(dir);
                    // An unreadable file anywhere up the chain turns the whole chain into that
                    // error.
                    if (d.FileError) std::rethrow_exception(d.FileError);
                    if (d.HasFile) {
                        leaf.Chain.push_back(&d);
                        // A root file ends the walk, so files in directories above it never apply.
                        if (d.Root) break;
                    }
                    // The trailing delimiter is removed first so that ExtractFileDir returns the
                    // parent rather than the same directory.
                    std::u16string parent = platform::ExtractFileDir(platform::ExcludeTrailingPathDelimiter(dir));
                    // The parent is a prefix of the directory; stop once it no longer shrinks.
                    if (parent.empty() || parent.size() >= dir.size()) break;
                    dir = std::move(parent);
                }
            } catch (...) {
                // Drops a partial chain, so Chain holds either the full list or nothing next to
                // ChainError.
                leaf.Chain.clear();
                leaf.ChainError = std::current_exception();
            }
        });
        return leaf;
    }
};

TEditorConfigCache::TEditorConfigCache() : FImpl(std::make_unique<TImpl>()) {}
TEditorConfigCache::~TEditorConfigCache() = default;

// Each directory's file is read at most once per cache, so this is the number of distinct files
// attempted.
std::size_t TEditorConfigCache::FilesRead() const { return FImpl->FilesRead; }

TEcProperties TEditorConfigCache::ResolveForFile(std::u16string_view AFilePath)
{
    TEcProperties props;
    const std::u16string dir = platform::ExtractFileDir(AFilePath);
    // A bare file name has no directory to start from and gives no properties.
    if (dir.empty()) return props;
    const TImpl::TDir& leaf = FImpl->WithChain(dir);
    if (leaf.ChainError) std::rethrow_exception(leaf.ChainError);
    // The chain is nearest first, so it is walked backwards: for the chain [proj/src, proj], proj
    // is applied first and proj/src overwrites it.
    for (auto it = leaf.Chain.rbegin(); it != leaf.Chain.rend(); ++it)
        ApplySections((*it)->Sections, (*it)->Path, AFilePath, props);
    return props;
}

// ---------------------------------------------------------------------------
// Settings

void TEditorConfig::ApplyToSettings(TFormatterSettings& ASettings, const TEcProperties& AProps)
{
    const auto& fields = KeyFieldIndices();
    for (std::size_t i = 0; i < CEcKeys.size(); ++i) {
        const TEcKeyDef& row = CEcKeys[i];
        const auto it = AProps.find(row.Key);
        // Absent keys and rows without a settings field are skipped; invalid values are dropped
        // silently here and reported by CollectErrors instead.
        if (it == AProps.end() || fields[i] < 0) continue;
        // Written with the same range EcValueFor checked against, so a value that passes the check
        // is one the field takes.
        if (const auto v = EcValueFor(row.Kind, fields[i], it->second))
            SetFieldOrdinal(ASettings, fields[i], *v, RangeOf(row.Kind));
    }
}

std::vector<std::u16string> TEditorConfig::CollectErrors(const TEcProperties& AProps)
{
    // One line for each known key whose value is refused, in CEcKeys order; keys not in the table
    // are never reported.
    std::vector<std::u16string> lines;
    const auto& fields = KeyFieldIndices();
    for (std::size_t i = 0; i < CEcKeys.size(); ++i) {
        const TEcKeyDef& row = CEcKeys[i];
        // A line length that is not usable simply keeps the margin (e.g. "off").
        if (row.Kind == ekMaxLen || fields[i] < 0) continue;
        const auto it = AProps.find(row.Key);
        if (it == AProps.end() || EcValueFor(row.Kind, fields[i], it->second)) continue;
        // An integer refused only for its size names the range it missed.
        std::u16string expected;
        // "0" for indent_size parses, so the line names the accepted range; "abc" does not parse
        // and gets the kind's general hint.
        if (IsIntegerKind(row.Kind) && platform::ParseInt(it->second)) {
            const TFieldBounds b = EcIntegerBounds(row.Kind, fields[i]);
            expected = EngineRangeHint(b.Low, b.High);
        } else {
            expected = EngineText(EcExpectedHint(row.Kind));
        }
        // The line reads as: key = "value" followed by the hint.
        lines.push_back(std::u16string(row.Key) + u" = \"" + it->second + u"\" " + expected);
    }
    return lines;
}

std::u16string TEditorConfig::EmitFromSettings(const TFormatterSettings& ASettings)
{
    // The header declares root, so a written file stops the upward walk in its directory, and puts
    // every key under one section for the listed extensions.
    std::u16string text =
        u"# .editorconfig - generated by the Kavo Duziza Rezevovaz options dialog.\n"
        u"# Project-wide formatter rules; see the editorconfig reference shipped\n"
        u"# with the product.\n"
        u"root = true\n"
        u"\n"
        u"[*.{pas,dpr,dpk,inc}]\n";
    const auto& fields = KeyFieldIndices();
    std::u16string_view heading;
    for (std::size_t i = 0; i < CEcKeys.size(); ++i) {
        const TEcKeyDef& row = CEcKeys[i];
        if (fields[i] < 0) continue;
        const int32_t value = GetFieldOrdinal(ASettings, fields[i]);
        std::u16string word;
        // Integers are written in decimal, even those that EcValueFor's bounds would refuse on
        // reading.
        if (IsIntegerKind(row.Kind)) {
            word = platform::IntToStr(value);
        } else {
            const auto words = KindWords(row.Kind);
            // An ordinal outside the word list or with an empty word leaves word empty, for
            // example LineEnding's ordinal 0, and the key is then omitted.
            if (value >= 0 && std::size_t(value) < words.size()) word = words[std::size_t(value)];
        }
        if (word.empty()) continue;
        // A heading is written whenever the group changes, so rows of one group must sit together
        // in CEcKeys to get a single heading.
        if (row.Group != heading) {
            text += u"\n# --- ";
            text += row.Group;
            text += u" ---\n";
            heading = row.Group;
        }
        text += row.Key;
        text += u" = ";
        text += word;
        text += u'\n';
    }
    // The trailer is only a commented example and adds no active section.
    text +=
        u"\n"
        u"# Designer files are never formatted; uncomment to declare it explicitly:\n"
        u"# [*.dfm]\n"
        u"# delphi_format = false\n";
    return text;
}

} // namespace kavo::formatter
