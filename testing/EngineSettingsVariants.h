#pragma once
// Settings records for the engine's property tests and fuzz target: every
// switch of one family on, every field at its lowest or highest value, and
// records filled from a stream of random numbers, including values outside
// the fields' ranges that the engine must clamp.

#include "engine/ConfigTypes.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace kavo::formatter::properties {

// Stores any value in a field, unchecked, as a record built in code could.
inline void SetFieldRaw(TFormatterSettings& s, int AIndex, int64_t AValue)
{
    int i = 0;
#define KAVO_RAW_B(Name, Def)                                                                                          \
    if (i++ == AIndex) {                                                                                               \
        s.Name = AValue != 0;                                                                                          \
        return;                                                                                                        \
    }
#define KAVO_RAW_I(Name, ...)                                                                                          \
    if (i++ == AIndex) {                                                                                               \
        s.Name = int32_t(AValue);                                                                                      \
        return;                                                                                                        \
    }
#define KAVO_RAW_E(Name, Type, Def)                                                                                    \
    if (i++ == AIndex) {                                                                                               \
        s.Name = Type(uint8_t(AValue));                                                                                \
        return;                                                                                                        \
    }
    KAVO_SETTINGS_FIELDS(KAVO_RAW_B, KAVO_RAW_I, KAVO_RAW_E)
#undef KAVO_RAW_B
#undef KAVO_RAW_I
#undef KAVO_RAW_E
}

// The values some settings reader accepts: the readers' range, except that
// the .editorconfig key of DoNotIndentAfterPos takes any integer the engine
// keeps (below 1: no limit).
inline TFieldBounds UserBounds(int AIndex)
{
    static const int anyInteger = FindSettingsField(u"DoNotIndentAfterPos");
    return FieldBounds(AIndex, AIndex == anyInteger ? frEngine : frReader);
}

// An integer drawn for a field with bounds ALow..AHigh by APick (0..15): at
// either bound, anywhere between them, around 0 (where some fields change
// meaning), or mostly small above the lowest value, since large values make
// large texts.
inline int64_t DrawInteger(int64_t ALow, int64_t AHigh, uint32_t APick, uint32_t ARandom)
{
    const uint64_t span = uint64_t(AHigh - ALow) + 1;
    if (APick == 0) return ALow;
    if (APick == 1) return AHigh;
    if (APick <= 3) return ALow + int64_t(ARandom % span);
    if (APick <= 5) return std::clamp<int64_t>(int64_t(ARandom % 21) - 10, ALow, AHigh);
    return ALow + int64_t(ARandom % std::min<uint64_t>(span, APick < 12 ? 9 : 200));
}

inline TFormatterSettings AllAlignmentSwitches(bool AKeepUserLinebreaks)
{
    TFormatterSettings s = TFormatterSettings::Default();
    s.KeepUserLinebreaks = AKeepUserLinebreaks;
    s.AlignAssignments = s.AlignEndOfLineComments = s.AlignConst = s.AlignInitializations = true;
    s.AlignTypeDefs = s.AlignTypeNames = s.AlignParameterTypes = s.AlignProperties = s.AlignTypeColon = true;
    return s;
}

// Every field at the lowest (AHighest false) or highest value it may take:
// Booleans false or true, enumerations their first or last value, integers
// the lowest value the engine keeps or the readers' maximum. Formatting
// stays on.
inline TFormatterSettings ExtremeSettings(bool AHighest)
{
    TFormatterSettings s;
    const auto& fields = SettingsFields();
    for (int i = 0; i < CSettingsFieldCount; ++i) {
        const TSettingsField& f = fields[size_t(i)];
        switch (f.Kind) {
        case fkBool: SetFieldRaw(s, i, AHighest ? 1 : 0); break;
        case fkEnum: SetFieldRaw(s, i, AHighest ? f.EnumCount - 1 : 0); break;
        case fkInteger: SetFieldRaw(s, i, AHighest ? f.Max : f.ClampMin); break;
        }
    }
    s.FormatEnabled = true;
    return s;
}

// A record drawn from ANext (any source of 32-bit numbers): each field in
// range, at a bound, or outside its range (integers down to INT32_MIN and up
// to INT32_MAX, enumerations up to 255). Formatting is on unless
// AMayDisable and the draw says otherwise.
template <typename TNext> TFormatterSettings RandomSettings(TNext&& ANext, bool AMayDisable = false)
{
    TFormatterSettings s;
    const auto& fields = SettingsFields();
    for (int i = 0; i < CSettingsFieldCount; ++i) {
        const TSettingsField& f = fields[size_t(i)];
        const uint32_t pick = ANext() % 16;
        const uint32_t r = ANext();
        switch (f.Kind) {
        case fkBool: SetFieldRaw(s, i, r & 1); break;
        case fkEnum: SetFieldRaw(s, i, pick == 0 ? int64_t(r % 256) : int64_t(r % uint32_t(f.EnumCount))); break;
        case fkInteger: {
            const int64_t lo = f.ClampMin, hi = f.Max;
            int64_t v;
            if (pick == 2) v = (r & 1) ? int64_t(INT32_MAX) : int64_t(INT32_MIN);
            else if (pick == 3) v = (r & 1) ? hi + 1 + r % 1000 : lo - 1 - r % 1000;
            else v = DrawInteger(lo, hi, pick, r);
            SetFieldRaw(s, i, v);
            break;
        }
        }
    }
    if (!AMayDisable || ANext() % 8 != 0) s.FormatEnabled = true;
    return s;
}

// The record with every integer moved into the range the settings readers
// accept (an extreme record as a user could give it).
inline TFormatterSettings ReaderValid(TFormatterSettings s)
{
    for (int i = 0; i < CSettingsFieldCount; ++i) {
        if (SettingsFields()[size_t(i)].Kind != fkInteger) continue;
        const TFieldBounds b = UserBounds(i);
        SetFieldRaw(s, i, std::clamp(GetFieldOrdinal(s, i), b.Low, b.High));
    }
    return s;
}

// A record drawn from ANext with values a settings reader accepts (stored
// settings, profiles, option pages, .editorconfig): each field anywhere in
// its range (UserBounds), integers at their bounds, anywhere, around 0 or
// mostly small (DrawInteger). Formatting is on. Users can give any such
// record, so one run must be final under each.
template <typename TNext> TFormatterSettings RandomReaderSettings(TNext&& ANext)
{
    TFormatterSettings s;
    for (int i = 0; i < CSettingsFieldCount; ++i) {
        const TFieldBounds b = UserBounds(i);
        const uint32_t pick = ANext() % 16;
        const uint32_t r = ANext();
        int64_t v;
        if (SettingsFields()[size_t(i)].Kind != fkInteger) v = b.Low + int64_t(r % uint32_t(b.High - b.Low + 1));
        else v = DrawInteger(b.Low, b.High, pick, r);
        SetFieldRaw(s, i, v);
    }
    s.FormatEnabled = true;
    return s;
}

// Settings mixes that users give, which together move every switch of the
// line breaker, the spacer and the aligner away from its default: joining,
// breaking, breaking by length, tight and loose spacing, every alignment
// switch with hand-set columns and tabs; and blank lines written by the
// separators alone. One run must be final under each.
struct TSettingsMix {
    const char* Name;
    TFormatterSettings Settings;
};

inline std::vector<TSettingsMix> SettingsMixes()
{
    std::vector<TSettingsMix> r;
    auto allLf = [](TFormatterSettings& s, TLfCase v) {
        for (TLfCase* f : {&s.NewLineBeforeBegin, &s.NewLineBetweenElseAndIf, &s.NewLineBeforeThen, &s.NewLineAfterUses,
                           &s.NewLineAfterBegin, &s.NewLineBeforeSimpleInstruction, &s.NewLineAfterSemicolon,
                           &s.NewLineForEachUseElement, &s.NewLineAfterLabel, &s.NewLineForEachVarAndConstElement,
                           &s.NewLineForEachLabelElement, &s.NewLineInPropertyDeclaration,
                           &s.NewLineParamTypesInFunction, &s.NewLineParamValuesInFunction, &s.NewLineFunctionType})
            *f = v;
    };
    {
        // Everything joined, semicolons tight against what follows.
        TFormatterSettings s = TFormatterSettings::Default();
        s.KeepUserLinebreaks = false;
        allLf(s, lfNo);
        s.JoinWrappedAssignment = true;
        s.NewLineInClassInheritances = s.FormatArrayInitialization = lxNo;
        s.SemicolonSpaces = spNone;
        s.CommaSpaces = spBeforeAndAfter;
        r.push_back({"join", s});
    }
    {
        // Everything broken, else kept off the end's line.
        TFormatterSettings s = TFormatterSettings::Default();
        s.KeepUserLinebreaks = false;
        allLf(s, lfYes);
        s.ElseOnSameLineAsEnd = false;
        s.NewLineInClassInheritances = s.FormatArrayInitialization = lxYes;
        s.IndentStyle = idtTab;
        s.TabWidth = 4;
        s.IndentSize = 4;
        r.push_back({"break", s});
    }
    {
        // Lists broken by their length, a narrow margin, joined wrapped
        // assignments, statements broken and headers joined.
        TFormatterSettings s = TFormatterSettings::Default();
        s.KeepUserLinebreaks = false;
        s.NewLineInClassInheritances = s.FormatArrayInitialization = lxIfLong;
        s.RightMargin = 60;
        s.JoinWrappedAssignment = true;
        s.NewLineAfterSemicolon = s.NewLineBeforeSimpleInstruction = s.NewLineAfterBegin = lfYes;
        s.NewLineBeforeThen = s.NewLineBeforeBegin = s.NewLineBetweenElseAndIf = lfNo;
        s.NewLineForEachUseElement = s.NewLineAfterUses = lfYes;
        s.NewLineInPropertyDeclaration = lfYes;
        s.NewLineFunctionType = s.NewLineParamTypesInFunction = lfNo;
        s.NewLineParamValuesInFunction = lfYes;
        r.push_back({"by length", s});
    }
    {
        // Tight spacing: every space option on its narrowest choice.
        TFormatterSettings s = TFormatterSettings::Default();
        s.CommaSpaces = s.AssignSpaces = s.MathOperatorSpaces = s.ColonInFormatSpaces = spNone;
        s.SemicolonSpaces = spBeforeOnly;
        s.ColonSpaces = spBeforeAndAfter;
        s.UnaryPreOperatorSpaces = spAfterOnly;
        s.ResolveSpaceConflictAs = scNoSpace;
        s.CommentStartInlineSpaces = spNone;
        s.CommentBracesSpaces = ioNone;
        r.push_back({"tight spacing", s});
    }
    {
        // Loose spacing: blanks inside every bracket, after routine names,
        // around unary operators; comments padded only outside.
        TFormatterSettings s = TFormatterSettings::Default();
        s.BracketSpaces = s.SquareBracketSpaces = s.SpaceAfterFunction = s.TemplateBracketSpaces = true;
        s.UnaryPreOperatorSpaces = spBeforeAndAfter;
        s.CommaSpaces = s.SemicolonSpaces = spAsIs;
        s.ColonSpaces = spAfterOnly;
        s.ColonInFormatSpaces = spBeforeAndAfter;
        s.CommentStartInlineSpaces = spAfterOnly;
        s.CommentBracesSpaces = ioOuter;
        s.AssignSpaces = spAsIs;
        s.MathOperatorSpaces = spBeforeOnly;
        r.push_back({"loose spacing", s});
    }
    {
        // Every alignment switch with hand-set columns kept, tabs, a low
        // cap and bridged lines.
        TFormatterSettings s = AllAlignmentSwitches(true);
        s.PreserveManualColumns = true;
        s.IndentStyle = idtTab;
        s.TabWidth = 3;
        s.AlignMaxColumn = 40;
        s.AlignMaxUnalignedLines = 2;
        s.CommentBracesSpaces = ioInner;
        r.push_back({"align, manual columns, tabs", s});
    }
    {
        // Alignment after joining and breaking: declarations one name per
        // line, comments after code, no hand-set columns.
        TFormatterSettings s = AllAlignmentSwitches(false);
        s.NewLineForEachVarAndConstElement = s.NewLineForEachLabelElement = lfYes;
        s.NewLineAfterSemicolon = lfNo;
        s.AlignMaxUnalignedLines = 1;
        s.CommentStartInlineSpaces = spBeforeAndAfter;
        s.CommentBracesSpaces = ioInnerAndOuter;
        s.ColonSpaces = spNone;
        r.push_back({"align after line breaks", s});
    }
    {
        // No blank line of the source kept: only the separators write them,
        // comment lines kept with what follows them.
        TFormatterSettings s = TFormatterSettings::Default();
        s.MaxConsecutiveBlankLines = 0;
        s.ApplyBlankLineSeparators = true;
        s.BlankLinesKeepAttached = true;
        s.BlankLinesBeforeSubsection = s.BlankLinesAroundDirectives = s.BlankLinesBeforeVisibility = 1;
        s.BlankLinesAroundInitialization = s.BlankLinesBeforeFinalEnd = 1;
        r.push_back({"separators only", s});
    }
    return r;
}

} // namespace kavo::formatter::properties
