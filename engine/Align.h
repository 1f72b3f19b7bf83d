#pragma once
// The alignment pass: lines up ":=", declaration colons and equals signs and
// end-of-line comments in groups of neighbouring lines, only by widening or
// narrowing existing whitespace, and reports every whitespace token whose
// length changed.

#include "engine/ConfigTypes.h"
#include "engine/OffsetMap.h"
#include "engine/TokenScan.h"
#include "engine/Tokens.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::formatter {

enum TDeclSection : uint8_t { dsNone, dsConst, dsType, dsVar, dsRecField, dsParam, dsProperty };

struct TLineInfo {
    int32_t First = 0;        // index of the line's first token
    int32_t Last = -1;        // index of its last token (before the line break)
    bool HasContent = false;  // a token other than whitespace, line break, end
    bool Unsafe = false;      // some token text holds a CR or LF
    bool Breaks = false;      // the line ends every alignment group
    TDeclSection Section = dsNone;
};

// Whether any of the alignment switches is on (the pass does nothing
// otherwise).
bool AnyAlignmentSwitch(const TFormatterSettings& ASettings);

class TDelphiAligner {
public:
    // AEdits is reset first; it receives one edit per whitespace token whose
    // length changed, in ascending offset of AText. The text comes back
    // unchanged when no alignment switch is on or when it does not lex. The
    // text is taken by value: a caller that moves it in gets it back without
    // a copy when nothing is aligned.
    static std::u16string Apply(std::u16string AText, const TFormatterSettings& ASettings,
                                std::vector<TLengthEdit>& AEdits);
    static std::u16string Apply(std::u16string AText, const TFormatterSettings& ASettings);
};

// The working object of one Apply call.
class TAlignerImpl {
public:
    TAlignerImpl(std::vector<TToken> ATokens, const TFormatterSettings& ASettings);

    std::u16string Run(const TFormatterSettings& ASettings);
    std::vector<TLengthEdit> CollectEdits() const;
    bool Changed() const { return FChanged; }
    const std::vector<TLineInfo>& Lines() const { return FLines; }

private:
    enum TAlignKind : uint8_t { akAssign, akComment, akEquals, akColon };
    using TSectionSet = uint8_t; // bit per TDeclSection

    void BuildLines();
    void AddLine(int32_t AFirst, int32_t ALast);
    void ClassifySections();
    int32_t FirstContent(const TLineInfo& ALine) const;
    int32_t FindAlignPoint(const TLineInfo& ALine, TAlignKind AKind) const;
    int32_t FindAlignPointAnywhere(const TLineInfo& ALine, TAlignKind AKind) const;
    bool OpensHangingBracket(const TLineInfo& ALine, int32_t AFrom) const;
    int64_t ColumnOf(const TLineInfo& ALine, int32_t AToken) const;
    // One point of a group: its whitespace token, its line, its column.
    struct TMember {
        int32_t Point;
        size_t Line;
        int64_t Col;
    };

    void AlignPass(TAlignKind AKind, TSectionSet ASections);
    size_t LineOf(int32_t AToken) const;
    void FollowCommentsAbove(const std::vector<TCommentGoingOn>& AGoingOn, const std::vector<int64_t>& AColumns);
    size_t TextLength(size_t AToken) const;
    void PadGroup(TAlignKind AKind); // the group in FMembers

    std::vector<TToken> FTok;
    // The current text of each token: its own text while FPad is negative,
    // otherwise a run of FPad blanks (the passes only ever write such runs).
    std::vector<int32_t> FPad;
    // Per token: the width of the indentation it becomes (a comment's line
    // that goes on with the comment above), or -1; empty while none does.
    std::vector<int32_t> FIndentTo;
    TIndentStyle FIndentStyle;
    int32_t FTabWidth;
    int32_t FCap;
    int32_t FBridge;
    bool FKeepManual;    // PreserveManualColumns
    bool FHangOnBracket; // AlignAtOpenBracket
    bool FChanged = false;
    std::vector<TMember> FMembers; // the group being collected
    std::vector<int32_t> FLastPad; // per line: the rightmost point padded so far, or -1
    std::vector<TLineInfo> FLines;
};

} // namespace kavo::formatter
