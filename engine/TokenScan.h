#pragma once
// Small questions that several formatting passes ask about a token array.
// Every routine is a pure function of its arguments; indices are 0-based
// positions in the array; words compare without regard to ASCII case,
// symbols exactly.

#include "engine/Tokens.h"
#include "engine/Words.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <optional>
#include <utility>
#include <vector>

namespace kavo::formatter {

// A set of token kinds (bit n for ordinal n).
class TTokenKinds {
public:
    constexpr TTokenKinds() = default;
    constexpr TTokenKinds(std::initializer_list<TTokenKind> AKinds)
    {
        for (TTokenKind k : AKinds) FMask = uint16_t(FMask | Bit(k));
    }

    constexpr bool Contains(TTokenKind AKind) const { return (FMask & Bit(AKind)) != 0; }
    constexpr bool Empty() const { return FMask == 0; }
    constexpr uint16_t Mask() const { return FMask; }
    constexpr TTokenKinds operator+(TTokenKinds AOther) const { return FromMask(uint16_t(FMask | AOther.FMask)); }
    constexpr TTokenKinds operator-(TTokenKinds AOther) const { return FromMask(uint16_t(FMask & ~AOther.FMask)); }
    constexpr bool operator==(const TTokenKinds&) const = default;

private:
    static constexpr uint16_t Bit(TTokenKind AKind) { return uint16_t(1u << unsigned(AKind)); }
    static constexpr TTokenKinds FromMask(uint16_t AMask)
    {
        TTokenKinds r;
        r.FMask = AMask;
        return r;
    }

    uint16_t FMask = 0;
};

// Everything that is not code: the skip set most callers use.
inline constexpr TTokenKinds CSkipNonCode{tkComment, tkDirective, tkWhitespace, tkLineBreak, tkEof};
// What stands between the written tokens: blanks, line breaks, the end marker.
inline constexpr TTokenKinds CGapKinds{tkWhitespace, tkLineBreak, tkEof};

// Both sets are the kinds from one kind on to the end marker, so the tests
// below take one comparison each on the hot paths.
static_assert(CSkipNonCode.Mask() == ((1u << (tkEof + 1)) - (1u << tkComment)));
static_assert(CGapKinds.Mask() == ((1u << (tkEof + 1)) - (1u << tkWhitespace)));

// Anything but comments, directives, blanks, line breaks and the end marker.
constexpr bool IsCodeToken(TTokenKind AKind) { return AKind < tkComment; }
// Identifiers, keywords, numbers, strings and symbols: what the compiler
// reads (IsCodeToken without tkUnknown, which no lexed token has).
constexpr bool IsCodeKind(TTokenKind AKind) { return IsCodeToken(AKind) && AKind != tkUnknown; }
constexpr bool IsWordKind(TTokenKind AKind) { return AKind == tkIdentifier || AKind == tkKeyword; }
constexpr bool IsGapKind(TTokenKind AKind) { return AKind >= tkWhitespace; }

enum TCondDirective : uint8_t {
    cdNone,     // not a conditional directive, or not part of a usable region
    cdIf,       // opening directive of a usable region
    cdElse,     // an else branch of a usable region
    cdEnd,      // closing directive of a usable region
    cdSwapElse, // the ELSE of a one-line swap region
    cdSwapEnd,  // the ENDIF of a one-line swap region
};

// The smallest index i in AFrom..ATo whose kind is not in ASkip, or -1. The
// range is first clipped to the array, so any bounds are safe; an empty range
// (AFrom > ATo after clipping) gives -1.
int ScanFwd(const std::vector<TToken>& ATokens, int AFrom, int ATo, TTokenKinds ASkip);
// The largest index i in ATo..AFrom (scanning down from AFrom) whose kind is
// not in ASkip, or -1; clipped like ScanFwd (AFrom < ATo gives -1).
int ScanBwd(const std::vector<TToken>& ATokens, int AFrom, int ATo, TTokenKinds ASkip);

// private, public, protected, published, automated, strict.
bool IsVisibilityWord(std::u16string_view AWord);
// A comment that tools read as it stands: "{%" markers of the IDE and other
// tools ({%H-}, {%CLASSGROUP ...}, {%REGION}) and a directive switched off
// by a dot ({.$define X}, (*.$IFDEF X*)), which deleting the dot switches
// back on. Neither its text nor the gaps on either side of it may change.
bool IsMarkerComment(const TToken& AToken);
// A "//" comment, which the line break ends.
bool IsLineComment(const TToken& AToken);
// Whether the word carries a property specifier's tag
// (IsPropertySpecifierTag).
bool IsPropertySpecifier(std::u16string_view AWord);
// Whether an `if` right after a token of kind AKind and tag ATag (its
// KeywordOrSymbolTag; a word's tag on a token of another kind is ignored)
// starts a conditional expression: after := = + - * / < > <= >= <> , and
// after the keywords not and or xor div mod shl shr.
bool IsExprIfContext(TTokenKind AKind, TTag ATag);

// Where conditional expressions open and end, one rule for every pass that
// counts them: the count open after a code token of kind AKind and tag ATag,
// given AOpen before it. An if after an operator, ":=" or "," opens one, and
// so does an if after the then of an open one; an else closes the innermost
// unless an if follows (an else-if chain is one); a ";" closes them all, and
// so does begin for the statements of its block; an end or until gives back
// those open where its block began (AOpenAtBlock), so that an anonymous
// method's body ends no conditional expression around it. Only an if, else
// or ";" outside the brackets that the statement's block is not inside
// (AAtStmt) counts. APrevKind and APrevTag: the code token before (tkUnknown
// for none). ANextIsIf() is asked only for such an else: whether the next
// code token is the keyword if.
template <class TNextIsIf>
int32_t FollowExprIfs(TTokenKind AKind, TTag ATag, TTokenKind APrevKind, TTag APrevTag, bool AAtStmt, int32_t AOpen,
                      int32_t AOpenAtBlock, TNextIsIf ANextIsIf)
{
    if (AKind == tkSymbol) return ATag == TTag::Semicolon && AAtStmt ? 0 : AOpen;
    if (AKind != tkKeyword) return AOpen;
    if (ATag == TTag::Begin) return 0;
    if (ATag == TTag::End || ATag == TTag::Until) return AOpenAtBlock;
    if (!AAtStmt) return AOpen;
    if (ATag == TTag::If && (IsExprIfContext(APrevKind, APrevTag) ||
                             (AOpen > 0 && APrevKind == tkKeyword && APrevTag == TTag::Then)))
        return AOpen < INT32_MAX ? AOpen + 1 : AOpen;
    if (ATag == TTag::Else && AOpen >= 1 && !ANextIsIf()) return AOpen - 1;
    return AOpen;
}

// The kind of a conditional directive from its text, by the ASCII letters
// right after the `$` (the one that opens a text starting with `{` or `(*`,
// else the first): IFDEF IFNDEF IF IFOPT -> cdIf; ELSE ELSEIF -> cdElse;
// ENDIF IFEND -> cdEnd; anything else, or no such `$`, cdNone.
TCondDirective CondDirectiveKind(std::u16string_view AText);

// One mark per token. A region (opening directive, else directives, closing
// directive) is usable when each of its directives stands alone on its line
// apart from comments and blanks; a region whose opening line stands alone
// and whose ELSE and ENDIF share the next line between code
// (`A := 1; {$ELSE} A := 2; {$ENDIF}`) is a swap region. Directives of
// unusable, unopened and unclosed regions are cdNone.
std::vector<TCondDirective> MapCondRegions(const std::vector<TToken>& ATokens);

// Which branch of a conditional region decides the structure, the one
// reading of every pass: the first. A token of a second or later branch of
// a closed region (after its first else directive, through its closing
// directive) says how the passes leave it out; nested in several such
// branches, the largest value holds.
enum TCondBranch : uint8_t {
    cbDecides, // in no later branch
    // In a later branch of a region whose directives stand alone (marked
    // cdIf/cdElse/cdEnd): a pass that lays out every line starts the branch
    // from the state at the opening directive and keeps nothing of it after
    // the closing one; a pass that only reads structure skips it.
    cbFramed,
    // In a later branch of a region whose directives share lines with code
    // (a swap region too): nothing its code opens or closes outlasts it, in
    // any pass.
    cbShared,
};

// The region marks of MapCondRegions and, per token, its TCondBranch; both
// empty when the text holds no directive.
struct TCondReading {
    std::vector<TCondDirective> Marks;
    std::vector<TCondBranch> Branches;
    // Each else directive of a closed region with that region's closing
    // directive, in ascending order.
    std::vector<std::pair<int32_t, int32_t>> ElseEnds;
    // The opening, first else and closing directive of each closed region
    // whose later branches are cbShared, in ascending order of the else.
    struct TSpan {
        int32_t Open, Else, End;
    };
    std::vector<TSpan> Shared;
    // The directives of each closed region (opening, else directives,
    // closing), in ascending order of the opening one.
    std::vector<std::vector<int32_t>> Closed;

    TCondBranch BranchAt(size_t AIdx) const { return Branches.empty() ? cbDecides : Branches[AIdx]; }
    // The closing directive of the closed region whose else directive is at
    // AElse, or -1.
    int32_t EndOfElse(int32_t AElse) const;
};
TCondReading ReadCondRegions(const std::vector<TToken>& ATokens);

// Whether the linker may know a variable or routine by its declared
// spelling on some path through the conditional regions that open among the
// tokens AFrom .. ATo - 1 of its declaration (up to its last ";"; a region
// that closes after it counts): the path passes a linkage directive (at one
// of ALinks) and no name clause (at one of ANames); both in ascending order.
// A region without a final else adds the path that skips it. What the
// reading cannot follow (a region left open, a later branch past ATo) counts
// as such a path, and a directive of a region opened before AFrom ends the
// declaration's own path. AReading: ReadCondRegions of ATokens, read on
// first need and kept for the later calls.
bool SomePathLinksDeclaredName(const std::vector<TToken>& ATokens, std::optional<TCondReading>& AReading, int AFrom,
                               int ATo, const std::vector<int32_t>& ALinks, const std::vector<int32_t>& ANames);

// Whether the class, record, object, interface or dispinterface keyword at
// AIdx opens a type body that needs a closing `end` (not a forward
// declaration, class reference, generic constraint or the unit's interface
// section). False for an index outside the array.
bool IsTypeBodyOpenerAt(const std::vector<TToken>& ATokens, int AIdx);

// IsTypeBodyOpenerAt for many indices of one array: the round brackets are
// matched once, on the first question that needs it, so that a heritage list
// left open (`T = class(` on every line) is not walked to the end of the text
// for every keyword. Same answers as IsTypeBodyOpenerAt. The array must
// outlive the object and stay unchanged.
class TTypeBodyOpeners {
public:
    explicit TTypeBodyOpeners(const std::vector<TToken>& ATokens) : FTokens(ATokens) {}
    bool At(int AIdx);

private:
    struct TPair {
        int32_t Open;   // index of a "("
        int32_t Closer; // index of its ")", or -1 when it is never closed
    };
    const std::vector<TToken>& FTokens;
    std::vector<TPair> FPairs; // every "(", in ascending order
    bool FMatched = false;
};

} // namespace kavo::formatter

namespace kavo::formatter {

// Where asm blocks start and end, the one rule every pass and the lexer
// count them by: the keyword asm opens a block, and the first keyword end
// after it that follows a blank or a line break (or starts the text) closes
// it; that end itself is outside. Fed one token at a time.
struct TAsmBlock {
    enum TStep : uint8_t { asNone, asOpens, asCloses };
    bool Inside = false;

    // Follows a token: its tag when it is a keyword (None for any other
    // token), and whether it follows a gap (FollowsGap).
    TStep Follow(TTag AKeywordTag, bool AFollowsGap)
    {
        if (Inside ? !AFollowsGap || AKeywordTag != TTag::End : AKeywordTag != TTag::Asm) return asNone;
        Inside = !Inside;
        return Inside ? asOpens : asCloses;
    }
    // The same for the token at AIndex of ATokens.
    TStep Follow(const std::vector<TToken>& ATokens, size_t AIndex)
    {
        const TToken& t = ATokens[AIndex];
        // Both words have three letters: most tokens are turned away here.
        if (t.Kind != tkKeyword || t.Text.size() != 3) return asNone;
        return Follow(ClassifyWord(t.Text.view()), FollowsGap(ATokens, AIndex));
    }
    // Whether a blank or a line break stands right before the token at
    // AIndex, or nothing does; AIndex may be the size, for a token about to
    // be appended.
    static bool FollowsGap(const std::vector<TToken>& ATokens, size_t AIndex)
    {
        return AIndex == 0 || ATokens[AIndex - 1].Kind == tkWhitespace || ATokens[AIndex - 1].Kind == tkLineBreak;
    }
};

// Whether the token at AIdx lies inside an asm block (TAsmBlock). Linear in
// AIdx.
bool InsideAsmAt(const std::vector<TToken>& ATokens, int AIdx);

// The identifiers whose spelling is a symbol name outside the program, so
// letter case matters to the linker: every identifier of an exports clause,
// the name of a routine declared external (or weakexternal) when some path
// through the conditional regions of its heading passes that directive and
// no name clause, the names of a variable declared with cvar, external,
// weakexternal, public or export (Free Pascal) when some such path passes
// such a directive and no name clause, or an external directive that has
// none, and the name of an
// Objective-Pascal class or protocol declared external without one
// (NamesAnExternalObjcType).
// Indices in ascending order; usually none.
std::vector<int32_t> NamesThatLeaveTheProgram(const std::vector<TToken>& ATokens);

// One step of NamesThatLeaveTheProgram, for a pass that walks the tokens
// anyway: appends the names of the construct that starts at AIdx (an exports
// clause, a routine heading, a var section, or variable declarations whose
// var keyword lies in another file; nothing for any other token) and returns
// the index to look at next. Called at every index it returns,
// from 0 on, it gives NamesThatLeaveTheProgram without the names of
// NamesAnExternalObjcType.
// ARegions: ReadCondRegions of ATokens, read on first need and kept for the
// later calls.
int NamesLeavingFrom(const std::vector<TToken>& ATokens, int AIdx, std::vector<int32_t>& ANames,
                     std::optional<TCondReading>& ARegions);

// What follows the word at AIdx, maybe after a blank: the character of a
// one-character symbol, 0 for other code or the end, or u' ' for a comment,
// directive or line break, after which the code is still to be found. A
// pass that walks every token asks it before NamesLeavingFrom or
// NamesAnExternalObjcType about an identifier that starts a declaration
// (the first code, or code after ";" or "type"): most are turned away.
inline char16_t WordFollowedBy(const std::vector<TToken>& ATokens, size_t AIdx)
{
    size_t k = AIdx + 1;
    if (k < ATokens.size() && ATokens[k].Kind == tkWhitespace) ++k;
    if (k >= ATokens.size() || ATokens[k].Kind == tkEof) return 0;
    const TToken& t = ATokens[k];
    if (!IsCodeToken(t.Kind)) return u' ';
    return t.Kind == tkSymbol && t.Text.size() == 1 ? t.Text.view()[0] : char16_t(0);
}
// The keyword type, after which a type's name may follow.
inline bool IsTypeWord(const TToken& ATok)
{
    return ATok.Kind == tkKeyword && ATok.Text.size() == 4 && ClassifyWord(ATok.Text.view()) == TTag::Type;
}
// A declaration's name is followed by ":" or ",".
constexpr bool MayStartADeclaration(char16_t AFollower)
{
    return AFollower == u':' || AFollower == u',' || AFollower == u' ';
}
// A type's name is followed by "=".
constexpr bool MayNameAType(char16_t AFollower) { return AFollower == u'=' || AFollower == u' '; }

// Whether the identifier at AIdx is the name of an Objective-Pascal class or
// protocol declared external without a name clause ("NSView = objcclass
// external (NSResponder)", after "type" or ";"): the runtime finds it by
// that spelling.
bool NamesAnExternalObjcType(const std::vector<TToken>& ATokens, int AIdx);

// The column after AText written from column ACol, a tab going to the next
// multiple of ATabWidth; -1 when the text holds a line break.
int64_t ColumnAfterText(int64_t ACol, std::u16string_view AText, int32_t ATabWidth);

// A "//" comment alone on its line that goes on with the end-of-line "//"
// comment of the line directly above: it starts in the same column as that
// comment, which follows code on its line or goes on in turn, and right of
// where the next line that starts with code starts (where it would otherwise
// be taken for a comment on that line). Columns count a tab to the next
// multiple of ATabWidth. Per such comment, in text order, its token and that
// of the comment after code it goes on with.
struct TCommentGoingOn {
    int32_t Comment;
    int32_t Head;
};
std::vector<TCommentGoingOn> CommentsGoingOnAbove(const std::vector<TToken>& ATokens, int32_t ATabWidth);

// What the token passes of a window of whole lines learn from the text
// around it; a whole text needs nothing of the kind.
struct TWindowContext {
    bool StartsInAsm = false;
    // NamesThatLeaveTheProgram of the whole text, as window token indices.
    std::vector<int32_t> KeepSpelling;
    // The last code token before the window: a "+" or "-" that starts the
    // window's first line continues an expression there, it is no sign.
    std::optional<TToken> PrevCode;
};

// The context of the window ATokens[AFirst .. ALast].
TWindowContext WindowContextOf(const std::vector<TToken>& ATokens, int AFirst, int ALast);

} // namespace kavo::formatter
