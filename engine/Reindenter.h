#pragma once
// The working object of the re-indentation pass, shared by its units: the
// per-line rule (ReindentLine.cpp), emission, conditional-compilation frames,
// the window and Run (ReindentEmit.cpp), and the blank-line separators
// (ReindentSeparators.cpp).

#include "engine/ConfigTypes.h"
#include "engine/OffsetMap.h"
#include "engine/ReindentState.h"
#include "engine/Words.h"
#include "engine/Rewriter.h"
#include "engine/TokenScan.h"
#include "engine/Tokens.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavo::formatter {

// Widths are kept far from the int32 limits so that every sum of a width and
// a step stays exact; real code never comes close.
constexpr int64_t CWidthLimit = int64_t(1) << 30;

inline int32_t Sat(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, -CWidthLimit, CWidthLimit));
}

inline int32_t Add(int64_t a, int64_t b)
{
    return Sat(a + b);
}

inline int32_t NonNeg(int64_t v)
{
    return Sat(std::max<int64_t>(0, v));
}

// The working object of one re-indentation call. The input tokens must
// outlive it; it never changes them.
class TReindenter {
public:
    // AGoingOn: as for TDelphiRewriter::Reindent.
    TReindenter(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings, int32_t AEmitFirst,
                int32_t AEmitLast, const std::vector<int32_t>* AGoingOn = nullptr);
    TReindenter(const TReindenter&) = delete;
    TReindenter& operator=(const TReindenter&) = delete;

    // Runs the pass once and returns the text.
    std::u16string Run();

    bool Balanced() const { return FBalanced; }
    bool UnbalancedBrackets() const { return FUnbalancedBrackets; }
    bool IsFragmentBalanced() const;
    std::vector<TOffsetAnchor> AnchorArray() const { return FAnchors; }
    std::vector<TOffsetAnchor> TakeAnchors() { return std::move(FAnchors); }

private:
    // The facts of a line, computed once before its steps (its class and the
    // one walk over its tokens) and only read after that.
    struct TLineFacts {
        int32_t LineFirst = 0;
        int32_t LineLast = -1;
        std::u16string_view Break;
        int32_t First = -1;           // first token that is not whitespace or end-of-file
        // The token the line is classified by: First, or the first code
        // token after leading comments (such a line is a code line).
        int32_t Lead = -1;
        TTokenKind Kind = tkUnknown;  // its kind
        TTag Kw = TTag::None;         // its word when it is a keyword
        bool IsCode = false;
        int32_t Last = -1;            // last code token of the line (inert branches skipped)
        bool NonCodeIndented = false;
        bool Closer = false;
        bool CommentCont = false;     // a comment line whose next code token may continue the line before
        bool TopAssign = false;       // ":=" outside the line's brackets
        bool OpensAndCloses = false;  // a block opens and closes again on the line
        bool RoutineWordInBrackets = false; // a routine word or class inside brackets: maybe an anonymous method
        bool TypeContinues = false;   // the code line before ended a declaration with "=", ":" or "to": a type follows
        int32_t TopColonAt = -1;      // the first ":" outside the line's brackets
        uint32_t PushesBefore = 0;    // pushes made before the line's own
        bool CondOpens = false;       // the line starts a condition that goes on past it
        bool CondEnds = false;        // a then or do at the line's own depth
        bool CondStartsLine = false;  // the condition that opens starts the line
        bool CondAfterElse = false;   // it follows an else
    };

    // What the steps decide for a line: its place, and what its walk met.
    struct TLinePlace {
        bool ElseInScope = false;
        bool ElsePairsWithIf = false; // an else in scope closes an if, not a case or a try
        int32_t ElseIndent = -1;
        int32_t CaseEntry = -1;       // stack index of the nearest case entry when indented
        bool CaseElse = false;
        int32_t Indent = 0;
        int32_t Effective = 0;
        bool Reindent = false;
        bool OwnPlace = false;        // Indent is the line's own indentation, not one the rules gave
        bool UnderComment = false;    // Indent is the column of the end-of-line comment above, which the line goes on
        int32_t Moved = 0;            // how far the written line moved from its own place (0 outside the window)
        TContBy ContBy = TContBy::None; // what the line was placed as continuing
        int32_t ContBase = 0;         // the column a then, do or else of the line continues from
        bool EndsInElseOfLine = false; // the last token is an else that pairs with a then of the line
        bool EndsInElseOfIfAbove = false; // ... with a then of a line above, the line being no closer
        bool EndElse = false;         // the line closes a block and goes on with the else of its if
        int32_t ClosedBase = -1;      // statement start of the outermost earlier bracket the line closed
        bool StmtLevel = false;       // starts outside any bracket the innermost entry is not inside
        bool CaseLabel = false;       // a case label was expected at its start
        bool OpensBody = false;       // the line holds a type body's opening word
        int32_t DepthEnd = 0;         // bracket depth after the keyword walk
    };

    // One physical line of the token array.
    struct TLineSpan {
        int32_t First; // first token index
        int32_t Last;  // last token index before the break (First - 1 when empty)
        int32_t BreakIdx; // the tkLineBreak token, -1 for the last line
    };

    // --- the per-line rule: its steps and what they share --------------
    void ReindentLine(int32_t LineFirst, int32_t LineLast, std::u16string_view Break);
    TLineFacts ReadLine(int32_t LineFirst, int32_t LineLast, std::u16string_view Break);
    void EmitBlankLine(const TLineFacts& f);
    void PassAsmLine(const TLineFacts& f, TLinePlace& p);
    int32_t AsmShiftOfBranches(int32_t AMoved) const;
    void MarkSharedBranches();
    void FollowLine(const TLineFacts& f, TLinePlace& p);
    void EndStatement();
    int32_t CloseBlockAtEnd(bool AHeaderLine, uint32_t APushesBefore);
    void EndAssignment();
    void CloseWhatTheLineEnds(const TLineFacts& f, TLinePlace& p);
    void ScanLineFacts(TLineFacts& f);
    int32_t CountExprIfs(size_t AFrom, int32_t AOpen);
    void NoteCondition(TLineFacts& f, int32_t I, int32_t Before) const;
    void CloseEntriesBeforeIndent(const TLineFacts& f);
    void ComputeIndent(const TLineFacts& f, TLinePlace& p);
    void OutdentCommentBeforeCloser(const TLineFacts& f, TLinePlace& p);
    void OutdentLabel(const TLineFacts& f, TLinePlace& p);
    void IndentBracketLine(const TLineFacts& f, TLinePlace& p);
    void IndentContinuedLine(const TLineFacts& f, TLinePlace& p);
    // What differs between the kinds of continuation.
    struct TContRule {
        TContBy Kind;
        bool OutsideBrackets; // the line starts outside every bracket (else: at statement level)
        enum : uint8_t { anyStack, notDeeper, sameStack } Anchor; // where the stack must be
        bool InExpression;    // open conditional expressions: their then and else continue it, a step each
        bool DeclarationHead; // the line's head must be able to go on with a declaration
    };
    static const TContRule CContRules[3];
    bool StillApplies(const TContRule& R, const TOpenCont& O, const TLineFacts& f, const TLinePlace& p) const;
    bool ContinuesDeclaration(const TLineFacts& f) const;
    void IndentRoutineDirective(const TLineFacts& f, TLinePlace& p);
    void RecaseVisibilityWords(const TLineFacts& f);
    void StandUnderCommentAbove(const TLineFacts& f, TLinePlace& p, int32_t AAbove) const;
    int32_t EndCommentColumn(const TLineFacts& f, int64_t AAt, bool AGoesOn) const;
    void WriteLine(const TLineFacts& f, TLinePlace& p);
    void WalkBlockKeywords(const TLineFacts& f, TLinePlace& p);
    void OpenSections(const TLineFacts& f, TLinePlace& p);
    void NoteAnonymousHeader(const TLineFacts& f);
    void OpenRoutine(const TLineFacts& f, TLinePlace& p);
    void OpenContinuations(const TLineFacts& f, TLinePlace& p);
    void MarkEndElse(const TLinePlace& p, bool AEndsInElse);
    void TrackCondition(const TLineFacts& f, TLinePlace& p);
    void TrackAssignment(const TLineFacts& f, TLinePlace& p);
    void TrackCaseBranch(const TLineFacts& f, TLinePlace& p);
    void TrackExpressionIfs();
    void TrackBrackets(TLinePlace& p);
    void TrackStatementCont(const TLineFacts& f, TLinePlace& p);
    bool LeavesStatementOpen(const TLineFacts& f, const TLinePlace& p) const;
    bool ContinuesWithType() const;
    bool IsContinuationHead(int32_t I) const;

    // --- blank-line separators -------------------------------------------
    // Where the walk over the lines stands for the separators.
    struct TSeparatorWalk {
        TLineClass Prev;            // the last line that is not blank
        bool HavePrev = false;
        bool PrevInWindow = true;
        // The blank lines since Prev, dropped ones included, and the part
        // of them that lies in the window (GapWinFrom..GapWinTo - 1, counted
        // from the first of them; empty when GapWinFrom is -1).
        int32_t GapLen = 0;
        int32_t GapWinFrom = -1;
        int32_t GapWinTo = -1;
        TUnitPart UnitPart = TUnitPart::upNone;
        int32_t AttachedHeader = -1; // the routine header a run of comment or attribute lines leads to
        size_t RunScannedTo = 0;     // lines before this one were already looked at as part of a run
    };
    TSeparatorWalk FSepWalk;
    void EmitSeparatedLine(size_t LineIdx, std::u16string_view Break, int32_t BlankRun, bool InWindow);

    // --- emission, lines, frames ---------------------------------------
    void EmitLine(int32_t LineFirst, int32_t LineLast, std::u16string_view Break);
    void EmitFramedLine(TCondDirective role, int32_t LineFirst, int32_t LineLast, std::u16string_view Break);
    TCondDirective LineCondRole(int32_t LineFirst, int32_t LineLast) const;
    void ReadLineRegions(int32_t LineFirst, int32_t LineLast);
    void NoteOpenedRegions(int32_t LineFirst, int32_t LineLast);
    TLineClass ClassifyLine(int32_t LineFirst, int32_t LineLast) const;
    int32_t SeparatorLines(const TLineClass& Prev, const TLineClass& Cur, TUnitPart UnitPart, bool InClassBodyTop,
                           bool OnlySectionsOpen) const;
    bool AtDeclarationLevel() const;
    size_t AttachableEnd(size_t LineIdx, size_t& Scanned) const;
    int32_t AttachedHeaderLine(size_t LineIdx, size_t& RunEnd) const;
    void AppendIndent(int64_t Width);
    void WriteIndent(int64_t Width);
    bool HoldsCode(const TLineFacts& f) const;
    TDirectiveShift DirectiveLineShift(const TLineFacts& f, const TLinePlace& p, uint8_t ARegionRole);
    int32_t RegionOf(int32_t ADirective) const;
    int32_t NextBoundary(int32_t ARegion, int32_t AAfter) const;
    int32_t PrevBoundary(int32_t ARegion, int32_t ABefore) const;
    TDirectiveShift NextCodeShift();
    bool WaitsForNextCode(const TDirectiveShift& AShift) const { return AShift.Slot >= 0 && AShift.Slot == FOpenSlot; }
    int32_t ShiftValue(const TDirectiveShift& AShift) const;
    void PlaceWaitingLines(int32_t AShift);
    void AppendBreak(std::u16string_view ABreak);
    void EmitToken(int32_t Index);
    void EmitAsmLine(const TLineFacts& f, TLinePlace& p);
    void EmitContent(const TLineFacts& f);

    // Where an else at this point belongs, as the compiler reads it.
    struct TElseTarget {
        bool PairsWithIf = false; // with an if whose then is open in the continuations on top
        size_t Keep = 0;          // entries that stay when the else closes what it ends
        int32_t Indent = 0;       // the else's column
        bool OfLine = false;      // paired with a then earlier on the same line
    };
    bool ElseInScope(int32_t ADepth, int32_t AExprIfs) const;
    TElseTarget ElseTarget(int32_t AExprIfs) const;
    TElseTarget PairElse(bool AMidLine, int32_t AExprIfs);

    // --- stack ----------------------------------------------------------
    TEntryKind TopKind() const { return FState.Stack.empty() ? TEntryKind::ekBlock : FState.Stack.back().Kind; }
    bool TopIs(TEntryKind k) const { return !FState.Stack.empty() && FState.Stack.back().Kind == k; }
    bool TopIsCont() const { return TopIs(TEntryKind::ekCont); }
    int32_t TopParenDepth() const { return FState.Stack.empty() ? 0 : FState.Stack.back().ParenDepth; }
    bool TopIsInitFinalSection() const { return TopIs(TEntryKind::ekSection) && FState.Stack.back().InitFinal; }
    bool InClassBody() const;
    bool OnlySections() const { return FState.Stack.Summary().Sections == FState.Stack.size(); }
    size_t CountCodeEntries() const;
    void Push(const TIndentEntry& e);
    void PushBlock(int32_t Indent, int32_t ParenDepth);
    void PushCont(int32_t Body, bool ContThen, int32_t ParenDepth, bool ContExpr);
    void PushCase(int32_t Opener, int32_t ParenDepth);
    void PushEntry(TEntryKind Kind, int32_t CaseOpener, int32_t Body, int32_t ParenDepth, bool InitFinal);
    void Pop();
    void PopTo(size_t Count);
    void PopContinuations();
    void PopSections(bool AUnitPart = false);

    // --- token questions ------------------------------------------------
    TTag Tag(int32_t i) const { return TTag(FTags[size_t(i)]); }
    bool IsKw(int32_t i, TTag t) const { return FTokens[size_t(i)].Kind == tkKeyword && Tag(i) == t; }
    bool IsSym(int32_t i, TTag t) const { return FTokens[size_t(i)].Kind == tkSymbol && Tag(i) == t; }
    TCondDirective CondRole(int32_t i) const { return FCond.Marks.empty() ? cdNone : FCond.Marks[size_t(i)]; }
    // The token's code neither opens nor closes anything: it lies in a later
    // branch that shares its line with code outside that branch.
    bool InInertBranch(int32_t i) const { return !FBranchMarks.empty() && FBranchMarks[size_t(i)] == TBranchMark::Inert; }
    int32_t FirstNonBlank(int32_t From, int32_t To) const;
    int32_t NextCode(int32_t Index) const { return FNextCode[size_t(Index)]; }
    int32_t LastCodeToken(int32_t From, int32_t To) const;
    bool IsRoutineStart(int32_t Index) const;
    bool NextIsStructural(int32_t Index) const;
    bool IsClassBodyOpener(int32_t Index) const;
    bool EndsUnitPart(int32_t Index) const;
    bool IsFinalEnd(int32_t Index) const;
    bool StackUnchangedSince(const TOpenCont& AOpen) const;
    void PopSectionsAbove(size_t ACount);
    bool RoutineHasBody(int32_t First);
    bool StartsWithRoutineDirective(int32_t From, int32_t To) const;
    bool NextIsRoutineDirective(int32_t Index) const;
    bool IsLabelLine(int32_t LineFirst, int32_t LineLast, int32_t First) const;
    int32_t ExistingIndentWidth(int32_t LineFirst, int32_t LineLast) const;
    int64_t LeadingColumn(int32_t LineFirst, int32_t First) const;
    int32_t LineContentEnd(int32_t First, int32_t LineLast) const;
    std::u16string_view TextOf(int32_t Index) const;
    void BuildBodyScan();
    std::vector<std::pair<int32_t, int32_t>> TypeBodyEnds() const;

    // --- fixed inputs ---------------------------------------------------
    const std::vector<TToken>& FTokens;
    mutable TTypeBodyOpeners FTypeBodyOpeners; // answers for FTokens; matches brackets once
    TFormatterSettings FSettings;
    std::vector<uint8_t> FTags;          // TTag per token
    std::vector<int32_t> FNextCode;      // next code token after each index, -1 for none
    TCondReading FCond;                  // empty when the text has no directive
    // What each token is to the later branches that share lines with code
    // (MarkSharedBranches); empty when the text has no such branch.
    enum class TBranchMark : uint8_t {
        None,       // any other token
        Inert,      // code of such a branch on a line of another: opens and closes nothing
        BranchLine, // on a line of such a branch: the run of them starts from an opening state
        RunEntry,   // the opening directive whose line's state such a run starts from
    };
    std::vector<TBranchMark> FBranchMarks;
    // The first token of each run of such lines with the opening directive
    // whose line's state it starts from, in ascending order.
    std::vector<std::pair<int32_t, int32_t>> FBranchRuns;
    std::vector<uint8_t> FRegionRoles;   // 1 {$REGION}, 2 its {$ENDREGION}; empty when there is none
    std::vector<uint8_t> FBodyScan;      // routine-has-body verdict of a scan starting at each index
    bool FBodyScanBuilt = false;
    uint32_t FPushes = 0;                // entries pushed so far (never restored)
    bool FPackage = false;               // a package file: requires and contains are its lists
    std::vector<int32_t> FGoingOn;       // source offsets of comments that go on with the one above, ascending
    // Visibility words re-cased on the line being written: (index, text).
    std::vector<std::pair<int32_t, std::u16string>> FRecased;

    // --- steps ----------------------------------------------------------
    int32_t FIndentSize;
    int32_t FTabWidth;
    int32_t FBlockStep;
    int32_t FCaseLabelStep;
    int32_t FCaseContentStep;
    int32_t FCaseElseExtra;
    bool FCaseElseOwnBody;
    int32_t FClassBodyStep;
    int32_t FSectionStep;
    int32_t FNestedSectionStep;
    int32_t FTopRoutineStep;
    int32_t FInnerRoutineStep;
    bool FBeginEndOn;
    TUnindent FLabelMode;
    int32_t FContinuationStep;
    int32_t FRoutineDirectiveStep;
    int32_t FDoNotIndentAfterPos;

    // --- output ---------------------------------------------------------
    std::u16string FBreak;
    std::u16string FForcedBreak;
    std::u16string FOut;
    std::vector<TOffsetAnchor> FAnchors;

    // --- structural state: one value, so a conditional-compilation branch
    // saves and restores it as a whole ---------------------------------
    TReindentState FState;

    // --- blank lines ----------------------------------------------------
    int32_t FMaxBlanks;
    int32_t FSepInterface = 0;
    int32_t FSepImplementation = 0;
    int32_t FSepSubsection = 0;
    int32_t FSepType = 0;
    int32_t FSepSection = 0;
    bool FSepKeepAttached = false;
    int32_t FSepDirectives = 0;
    int32_t FSepVisibility = 0;
    int32_t FSepInitFinal = 0;
    int32_t FSepFinalEnd = 0;
    bool FSepActive = false;

    // The column the end-of-line "//" comment of the line written last (one
    // after code, or one that went on with the comment above it) stands
    // at; -1 when that line ends otherwise.
    int32_t FCommentAbove = -1;

    // --- verdicts and window --------------------------------------------
    bool FBalanced = true;
    bool FUnbalancedBrackets = false;
    int32_t FEmitFirst;
    int32_t FEmitLast;
    bool FLineInWindow = true; // the line being written is kept in the output
    bool FFragEntered = false;
    size_t FFragEntryDepth = 0;
    bool FFragEntryAsm = false;
    size_t FFragExitDepth = 0;
    bool FFragExitAsm = false;

    std::vector<TCondFrame> FCondFrames;

    // Directive lines that move with the code they guard: a line that keeps
    // its place waits for the next code line, and is given its indentation
    // once that line has moved (the output after it is rebuilt).
    struct TWaitingLine {
        size_t OutPos;      // where its indentation goes in FOut
        size_t FirstAnchor; // its first anchor in FAnchors
        int32_t LineFirst;
        int32_t First;
        int64_t Leading;    // its own column
    };
    std::vector<TWaitingLine> FWaiting;
    std::vector<int32_t> FSlotShifts; // the shift of each code line that lines waited for
    int32_t FOpenSlot = -1;           // the slot of the next code line, while lines wait for it
    // The shift of the line written last, and how far it really moved.
    TDirectiveShift FLineShift;
    TDirectiveShift FLineMoved;
    // The closed conditional regions of the shared reading (FCond.Closed,
    // by index): each directive that bounds one, in ascending order; the
    // region each lies in; the shift its opening line took and whether no
    // code stands before its opening directive on that line; those open at
    // the line being written, innermost last.
    std::vector<std::pair<int32_t, int32_t>> FRegionBounds;
    std::vector<int32_t> FRegionParent;
    std::vector<TDirectiveShift> FOpenShifts;
    std::vector<uint8_t> FOpenAlone;
    std::vector<int32_t> FOpenRegions;
    // Of the line being written: the innermost region open before it and
    // after it, and the outermost one its {$ELSE...} or {$ENDIF} directives
    // go on or close before any region opens on it (-1: none); whether a
    // region opens on it.
    struct TLineRegions {
        int32_t Before = -1, After = -1, Continued = -1;
        bool Opens = false;
    } FLineRegions;
    // The last code line written: its first token, its column as written and
    // how far it moved.
    struct TCodeLineMark {
        int32_t First = -1;
        int64_t Column = 0;
        int32_t Moved = 0;
    } FLastCodeLine;
    // Lines of a cbShared branch start from the state before the line of
    // their region's opening directive, or after it when code stands before
    // the directive (FBranchEntries, by that directive; FPendingEntries wait
    // for the end of the line); after them the state the first branch left
    // (FBranchSaved) holds again.
    bool FInBranchLines = false;
    TReindentState FBranchSaved;
    size_t FBranchFrames = 0; // conditional frames open when the lines began
    std::vector<std::pair<int32_t, TReindentState>> FBranchEntries;
    std::vector<int32_t> FPendingEntries;
    std::vector<TLineSpan> FLines;
    // The thens of the line being walked, innermost last: the stack index of
    // the continuation each opened, -1 for one that opened none.
    std::vector<int32_t> FLineThens;
    // The keywords, brackets and semicolons of the line being walked.
    struct TLineEvent {
        int32_t Index;      // the token
        int32_t Prev;       // the code token before it on the line, -1 for none
        int32_t WidthAfter; // the line's width from its first token through this one
        int32_t Depth;      // the bracket depth after it, counting the brackets open before the line
        int32_t LineDepth;  // the same counting only the line's own brackets
        int32_t ExprIfs;    // conditional expressions open when it is met
    };
    std::vector<TLineEvent> FLineEvents;
    int32_t FLineStmtDepth = 0;     // the bracket depth of the line's statements, as the line starts
    int32_t FLineExprIfsEnd = 0;    // conditional expressions open after the line
    // Those of the ones open before the line that are still open at its end:
    // a then ending the line continues one of them.
    int32_t FLineExprIfsCarried = 0;
};

// Region roles per token: 1 for a matched {$REGION}, 2 for its {$ENDREGION}.
std::vector<uint8_t> MapRegionRoles(const std::vector<TToken>& ATokens);
// 1 for REGION, 2 for ENDREGION, 0 otherwise (the letters after the first "$").
int RegionDirectiveKind(std::u16string_view AText);

} // namespace kavo::formatter
