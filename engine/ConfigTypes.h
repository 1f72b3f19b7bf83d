#pragma once
// The formatter's settings record, its enumerations and built-in defaults,
// and the one table through which every reader and writer reaches a field.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace kavo::formatter {

// Enumerations; ordinals are stored in settings files and the registry.
enum TIndentStyle : uint8_t { idtSpace, idtTab };
enum TIndentComments : uint8_t { icNo, icYes, icAsCode };
enum TUnindent : uint8_t { unNo, unToOneIndent, unToBlockIndent };
enum TCapitalization : uint8_t { capAsIs, capUpper, capLower, capFirstUp, capUnifyFirst };
enum TUseSpace : uint8_t { spNone, spBeforeOnly, spAfterOnly, spBeforeAndAfter, spAsIs };
enum TSpaceConflict : uint8_t { scSpace, scNoSpace };
enum TInnerOuterSpace : uint8_t { ioNone, ioInner, ioOuter, ioInnerAndOuter };
enum TLineEnding : uint8_t { leSystemDefault, leCRLF, leLF, leCR };
enum TLfCase : uint8_t { lfNo, lfYes, lfAsIs };
enum TLfCaseEx : uint8_t { lxNo, lxYes, lxAsIs, lxIfLong };

// Number of values of each enumeration above.
template <typename E> inline constexpr int CEnumCount = 0;
template <> inline constexpr int CEnumCount<TIndentStyle> = 2;
template <> inline constexpr int CEnumCount<TIndentComments> = 3;
template <> inline constexpr int CEnumCount<TUnindent> = 3;
template <> inline constexpr int CEnumCount<TCapitalization> = 5;
template <> inline constexpr int CEnumCount<TUseSpace> = 5;
template <> inline constexpr int CEnumCount<TSpaceConflict> = 2;
template <> inline constexpr int CEnumCount<TInnerOuterSpace> = 4;
template <> inline constexpr int CEnumCount<TLineEnding> = 4;
template <> inline constexpr int CEnumCount<TLfCase> = 3;
template <> inline constexpr int CEnumCount<TLfCaseEx> = 4;

// Which enumeration an enumeration field holds.
enum class TSettingsEnum : uint8_t {
    None, IndentStyle, IndentComments, Unindent, Capitalization, UseSpace,
    SpaceConflict, InnerOuterSpace, LineEnding, LfCase, LfCaseEx
};
template <typename E> inline constexpr TSettingsEnum CEnumId = TSettingsEnum::None;
template <> inline constexpr TSettingsEnum CEnumId<TIndentStyle> = TSettingsEnum::IndentStyle;
template <> inline constexpr TSettingsEnum CEnumId<TIndentComments> = TSettingsEnum::IndentComments;
template <> inline constexpr TSettingsEnum CEnumId<TUnindent> = TSettingsEnum::Unindent;
template <> inline constexpr TSettingsEnum CEnumId<TCapitalization> = TSettingsEnum::Capitalization;
template <> inline constexpr TSettingsEnum CEnumId<TUseSpace> = TSettingsEnum::UseSpace;
template <> inline constexpr TSettingsEnum CEnumId<TSpaceConflict> = TSettingsEnum::SpaceConflict;
template <> inline constexpr TSettingsEnum CEnumId<TInnerOuterSpace> = TSettingsEnum::InnerOuterSpace;
template <> inline constexpr TSettingsEnum CEnumId<TLineEnding> = TSettingsEnum::LineEnding;
template <> inline constexpr TSettingsEnum CEnumId<TLfCase> = TSettingsEnum::LfCase;
template <> inline constexpr TSettingsEnum CEnumId<TLfCaseEx> = TSettingsEnum::LfCaseEx;

// The one list of settings fields, in declaration order (the order of stored
// formats). Each row is one of
//   B(Name, Default)                          Boolean
//   I(Name, Default, Min, ClampMin, Max)      32-bit integer
//   E(Name, EnumType, Default)                enumeration
// Integer bounds: readers of stored settings, profiles, option pages and
// .editorconfig accept Min..Max. ClampMin is the lowest value the engine
// keeps (every value below it acts like it); it also bounds the one
// .editorconfig key that takes any integer (DoNotIndentAfterPos, where values
// below 1 mean "no cap").
#define KAVO_SETTINGS_FIELDS(B, I, E)                                  \
    E(IndentStyle, TIndentStyle, idtSpace)                             \
    I(IndentSize, 2, 1, 1, 64)                                         \
    I(TabWidth, 2, 1, 1, 64)                                           \
    B(TrimTrailingWhitespace, true)                                    \
    B(InsertFinalNewline, true)                                        \
    B(FormatEnabled, true)                                             \
    B(FormatOnType, false)                                             \
    E(LineEnding, TLineEnding, leSystemDefault)                        \
    I(MaxConsecutiveBlankLines, 1, 0, 0, 100)                          \
    B(KeepUserLinebreaks, true)                                        \
    B(ElseOnSameLineAsEnd, true)                                       \
    B(JoinWrappedAssignment, false)                                    \
    E(NewLineBeforeBegin, TLfCase, lfAsIs)                             \
    E(NewLineBetweenElseAndIf, TLfCase, lfAsIs)                        \
    E(NewLineBeforeThen, TLfCase, lfAsIs)                              \
    E(NewLineAfterUses, TLfCase, lfAsIs)                               \
    E(NewLineAfterBegin, TLfCase, lfAsIs)                              \
    E(NewLineBeforeSimpleInstruction, TLfCase, lfAsIs)                 \
    E(NewLineAfterSemicolon, TLfCase, lfAsIs)                          \
    E(NewLineForEachUseElement, TLfCase, lfAsIs)                       \
    E(NewLineAfterLabel, TLfCase, lfAsIs)                              \
    E(NewLineForEachVarAndConstElement, TLfCase, lfAsIs)               \
    E(NewLineForEachLabelElement, TLfCase, lfAsIs)                     \
    E(NewLineInPropertyDeclaration, TLfCase, lfAsIs)                   \
    E(NewLineFunctionAnonym1, TLfCase, lfAsIs)                         \
    E(NewLineFunctionAnonym2, TLfCase, lfAsIs)                         \
    E(NewLineParamTypesInFunction, TLfCase, lfAsIs)                    \
    E(NewLineParamValuesInFunction, TLfCase, lfAsIs)                   \
    E(NewLineFunctionType, TLfCase, lfAsIs)                            \
    E(NewLineInClassInheritances, TLfCaseEx, lxAsIs)                   \
    E(FormatArrayInitialization, TLfCaseEx, lxAsIs)                    \
    I(RightMargin, 120, 1, 0, 100000)                                  \
    I(BlankLinesInterfaceSection, 1, 0, 0, 100)                        \
    I(BlankLinesImplementationSection, 1, 0, 0, 100)                   \
    I(BlankLinesBeforeSubsection, 0, 0, 0, 100)                        \
    I(BlankLinesBeforeType, 1, 0, 0, 100)                              \
    I(BlankLinesAroundSection, 1, 0, 0, 100)                           \
    I(BlankLinesAroundDirectives, 0, 0, 0, 100)                        \
    I(BlankLinesBeforeVisibility, 0, 0, 0, 100)                        \
    I(BlankLinesAroundInitialization, 0, 0, 0, 100)                    \
    I(BlankLinesBeforeFinalEnd, 0, 0, 0, 100)                          \
    B(ApplyBlankLineSeparators, false)                                 \
    B(BlankLinesKeepAttached, false)                                   \
    B(IndentBlockContents, true)                                       \
    B(IndentCaseContents, true)                                        \
    B(IndentCaseLabels, true)                                          \
    B(ExtraIndentAfterElseInCase, false)                               \
    B(IndentCaseElse, true)                                            \
    E(IndentComments, TIndentComments, icYes)                          \
    B(IndentCompilerDirectives, false)                                 \
    B(IndentBrackets, false)                                           \
    B(AlignAtOpenBracket, false)                                       \
    I(ContinuationIndent, 2, 1, 0, 64)                                 \
    I(DoNotIndentAfterPos, 40, 1, -100000, 100000)                     \
    B(IndentAsm, true)                                                 \
    B(IndentBeginAndEnd, true)                                         \
    B(IndentFunctionImplementationBody, false)                         \
    B(IndentInnerFunctionImplementation, false)                        \
    B(IndentAfterSections, false)                                      \
    B(IndentNestedSections, false)                                     \
    B(IndentRoutineDirectives, false)                                  \
    B(IndentCaseElseContents, true)                                    \
    B(IndentInitializationContents, false)                             \
    B(IndentClassDefinitionBody, false)                                \
    E(DecreaseLabelsIndent, TUnindent, unNo)                           \
    E(KeywordCase, TCapitalization, capLower)                          \
    E(CompilerDirectiveCase, TCapitalization, capUpper)                \
    E(NumberCase, TCapitalization, capUpper)                           \
    E(BuiltinTypeCase, TCapitalization, capFirstUp)                    \
    E(OtherWordsCapitalization, TCapitalization, capAsIs)              \
    E(CommaSpaces, TUseSpace, spAfterOnly)                             \
    E(SemicolonSpaces, TUseSpace, spAfterOnly)                         \
    E(AssignSpaces, TUseSpace, spBeforeAndAfter)                       \
    E(ResolveSpaceConflictAs, TSpaceConflict, scSpace)                 \
    E(MathOperatorSpaces, TUseSpace, spBeforeAndAfter)                 \
    E(UnaryPreOperatorSpaces, TUseSpace, spNone)                       \
    B(BracketSpaces, false)                                            \
    B(SquareBracketSpaces, false)                                      \
    B(SpaceAfterFunction, false)                                       \
    E(ColonSpaces, TUseSpace, spAfterOnly)                             \
    E(ColonInFormatSpaces, TUseSpace, spAfterOnly)                     \
    E(CommentStartInlineSpaces, TUseSpace, spAsIs)                     \
    E(CommentBracesSpaces, TInnerOuterSpace, ioInnerAndOuter)          \
    B(TemplateBracketSpaces, false)                                    \
    B(PreserveManualColumns, false)                                    \
    B(AlignAssignments, false)                                         \
    B(AlignEndOfLineComments, false)                                   \
    B(AlignConst, false)                                               \
    B(AlignInitializations, false)                                     \
    B(AlignTypeDefs, false)                                            \
    B(AlignTypeNames, false)                                           \
    B(AlignParameterTypes, false)                                      \
    B(AlignProperties, false)                                          \
    B(AlignTypeColon, false)                                           \
    I(AlignMaxColumn, 60, 1, 1, 100000)                                \
    I(AlignMaxUnalignedLines, 0, 0, 0, 100000)

// Plain value record; copied by value everywhere. The record itself accepts
// any value: range checks belong to the readers, clamping to the engine.
// A value-initialised record already holds the defaults.
struct TFormatterSettings {
#define KAVO_SF_B(Name, Def) bool Name = Def;
#define KAVO_SF_I(Name, Def, Min, ClampMin, Max) int32_t Name = Def;
#define KAVO_SF_E(Name, Type, Def) Type Name = Def;
    KAVO_SETTINGS_FIELDS(KAVO_SF_B, KAVO_SF_I, KAVO_SF_E)
#undef KAVO_SF_B
#undef KAVO_SF_I
#undef KAVO_SF_E

    // The single source of the built-in defaults.
    static TFormatterSettings Default();

    bool operator==(const TFormatterSettings&) const = default;
};
static_assert(std::is_trivially_copyable_v<TFormatterSettings>);

// Field indices in declaration order: sfIndentStyle = 0 ... sfAlignMaxUnalignedLines = 95.
enum TSettingsFieldId : int {
#define KAVO_SF_B(Name, ...) sf##Name,
#define KAVO_SF_I(Name, ...) sf##Name,
#define KAVO_SF_E(Name, ...) sf##Name,
    KAVO_SETTINGS_FIELDS(KAVO_SF_B, KAVO_SF_I, KAVO_SF_E)
#undef KAVO_SF_B
#undef KAVO_SF_I
#undef KAVO_SF_E
    sfCount
};
inline constexpr int CSettingsFieldCount = sfCount;

enum TFieldKind : uint8_t { fkBool, fkInteger, fkEnum };

// One row of the field table. Values are "ordinals": a Boolean is 0 or 1,
// an enumeration its ordinal, an integer its value.
struct TSettingsField {
    std::u16string_view Name;  // exact field name, also the stored value name
    TFieldKind Kind;
    TSettingsEnum EnumType;    // TSettingsEnum::None unless Kind is fkEnum
    int32_t EnumCount;         // number of enumeration values, 0 otherwise
    int32_t Default;
    int32_t Min;               // lowest value readers accept
    int32_t ClampMin;          // lowest value the engine keeps
    int32_t Max;               // highest value readers accept and the engine keeps
};

// Which lower bound a range check uses.
enum TFieldRange : uint8_t {
    frReader,  // Min..Max: stored settings, profiles, option pages, .editorconfig
               // (whose plain-integer keys take frEngine)
    frEngine,  // ClampMin..Max: every value with its own meaning to the engine
    frRecord   // any integer the record holds (an option page's unchecked edit)
};

const std::array<TSettingsField, CSettingsFieldCount>& SettingsFields();

// Index of the field with exactly this name (case-sensitive, as stored value
// names are compared), or -1.
int FindSettingsField(std::u16string_view name);
// Index of the field whose name equals this one without regard to ASCII
// letter case, or -1.
int FindSettingsFieldText(std::u16string_view name);

// The field's value as an ordinal; 0 for an index out of range.
int32_t GetFieldOrdinal(const TFormatterSettings& settings, int index);

// The lowest and highest integer the field takes under the range (a Boolean
// 0..1, an enumeration 0..EnumCount-1; frRecord gives the whole 32-bit range
// for an integer).
struct TFieldBounds {
    int32_t Low;
    int32_t High;
};
TFieldBounds FieldBounds(int index, TFieldRange range = frReader);

// True when the value is one the field may take: Boolean 0 or 1 (a reader
// that takes any non-zero value as True maps it first), an enumeration
// ordinal below EnumCount, an integer within the range's bounds.
bool FieldAccepts(int index, int32_t value, TFieldRange range = frReader);

// Stores the value when FieldAccepts says so and returns true; otherwise
// leaves the record unchanged and returns false.
bool SetFieldOrdinal(TFormatterSettings& settings, int index, int32_t value,
                     TFieldRange range = frReader);

// A copy in which every integer lies within ClampMin..Max and every
// enumeration holds one of its values (an unknown ordinal becomes the
// default), so a record built in code cannot make the engine misbehave.
TFormatterSettings ClampSettings(const TFormatterSettings& settings);

// ASCII-only re-casing of a word: capUpper and capLower set every ASCII
// letter, capFirstUp upper-cases the first character and lower-cases the
// rest; capAsIs and capUnifyFirst leave the word as it is.
std::u16string ApplyCapitalization(std::u16string_view word, TCapitalization cap);
void ApplyCapitalizationInPlace(std::u16string& word, TCapitalization cap);

} // namespace kavo::formatter
