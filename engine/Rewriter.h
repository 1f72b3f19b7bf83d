#pragma once
// The re-indentation pass: turns the token array of the earlier passes into
// the output text. Every line gets an indentation that follows from the block
// structure; blank lines are folded and separated, line ends and trailing
// whitespace normalised, and one offset anchor is recorded per emitted source
// token. The pass never joins or splits lines.

#include "engine/ConfigTypes.h"
#include "engine/OffsetMap.h"
#include "engine/SharedStack.h"
#include "engine/TokenScan.h"
#include "engine/Tokens.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavo::formatter {

// Kinds of indentation-stack entries. A scoped enumeration: other units use
// "ek" names for their own kinds.
enum class TEntryKind : uint8_t {
    ekBlock,     // begin, try, repeat and asm blocks
    ekCont,      // the lines after a line ending in then, do or else, and other continued lines
    ekCase,      // a case statement
    ekClassBody, // the body of a class, record, object, interface or dispinterface type
    ekSection,   // a declaration section, and interface/implementation/initialization/finalization
    ekRoutine    // the implementation of a routine that has a body
};

struct TIndentEntry {
    TEntryKind Kind = TEntryKind::ekBlock;
    int32_t Body = 0;        // indentation of the lines inside (ekCase: of a branch's statements)
    int32_t CaseOpener = 0;  // indentation of the line that opened the entry
    int32_t LabelIndent = 0; // ekCase: indentation of the labels; else = Body
    bool ExpectingLabel = false;
    bool InElse = false;
    bool UnitSection = false; // ekSection of interface or implementation: open across its sections
    bool ContThen = false;   // ekCont opened by then
    bool ContExpr = false;   // ekCont opened while an expression if was open
    bool ElseChain = false;  // ekCont opened by an else that ends a line holding its if's then
    // ekCont opened on a line that starts with the end of the block before
    // its else ("end else", "end else if B then"): a begin on the next line
    // stands at that line's column, so joined branches never climb.
    bool AfterEndElse = false;
    int32_t ParenDepth = 0;  // bracket depth where the entry was pushed
    bool InitFinal = false;  // ekSection opened by initialization or finalization
    // Number of the push that made the entry (a change of the entry keeps
    // it): tells an entry that a line opened from one that was open before.
    uint32_t Serial = 0;
};

// What the rules ask about the indentation stack as a whole.
struct TEntrySummary {
    size_t Sections = 0;    // ekSection entries
    size_t CodeEntries = 0; // ekBlock, ekCont, ekCase and ekRoutine entries
    int32_t NearestCase = -1; // stack index of the innermost ekCase entry
    // Within the run of ekCont entries that ends at this one (none when this
    // entry is no ekCont): the stack index and Body of the innermost one
    // opened by then, and whether one was opened while an expression if was
    // open. An else line asks this; walking the run would make a long
    // staircase of else-ifs quadratic.
    int32_t ContThenIndex = -1;
    int32_t ContThenBody = 0;
    bool ContExprInRun = false;
    // The nearest entry that is no ekCont, at or below this one: the
    // statement that the run of continuations on top belongs to (-1: none).
    int32_t OwnerIndex = -1;
    TEntryKind OwnerKind = TEntryKind::ekBlock;
    int32_t OwnerBody = 0;
    int32_t OwnerOpener = 0;
    int32_t OwnerLabel = 0;

    static TEntrySummary Of(const TEntrySummary* ABelow, const TIndentEntry& AEntry, size_t AIndex)
    {
        TEntrySummary s = ABelow ? *ABelow : TEntrySummary();
        if (AEntry.Kind == TEntryKind::ekSection) ++s.Sections;
        if (AEntry.Kind != TEntryKind::ekSection && AEntry.Kind != TEntryKind::ekClassBody) ++s.CodeEntries;
        if (AEntry.Kind == TEntryKind::ekCase) s.NearestCase = int32_t(AIndex);
        if (AEntry.Kind != TEntryKind::ekCont) {
            s.ContThenIndex = -1;
            s.ContThenBody = 0;
            s.ContExprInRun = false;
            s.OwnerIndex = int32_t(AIndex);
            s.OwnerKind = AEntry.Kind;
            s.OwnerBody = AEntry.Body;
            s.OwnerOpener = AEntry.CaseOpener;
            s.OwnerLabel = AEntry.LabelIndent;
        } else {
            if (AEntry.ContThen) {
                s.ContThenIndex = int32_t(AIndex);
                s.ContThenBody = AEntry.Body;
            }
            s.ContExprInRun = s.ContExprInRun || AEntry.ContExpr;
        }
        return s;
    }
};

// The bottom value of a stack of numbers.
struct TBottomValue {
    int32_t Bottom = 0;
    static TBottomValue Of(const TBottomValue* ABelow, int32_t AValue, size_t) { return ABelow ? *ABelow : TBottomValue{AValue}; }
};

using TIndentStack = TSharedStack<TIndentEntry, TEntrySummary>;
using TNumberStack = TSharedStack<int32_t, TBottomValue>;

// The declaration or statement that the last code line left open: the next
// code line at the same place in the structure continues it.
struct TStatementCont {
    bool Open = false;         // the last code line left it open
    int32_t Base = 0;          // indentation of the line that started it
    bool Header = false;       // it started with a routine heading
    bool Attribute = false;    // it started with "[" (an attribute or an interface's GUID)
    bool TypeFollows = false;  // the last code line ended in "=", ":" or "to": a type may follow
    size_t StackSize = 0;      // the stack when the last code line ended
    uint32_t TopSerial = 0;
};

// What the next line may continue: a condition or an assignment spread over
// lines, or the declaration or statement the last code line left open. One
// rule decides which of them places a line (the condition first, then the
// assignment, then the statement), alike in both line-break modes.
struct TContinuation {
    bool InCond = false;
    int32_t CondBase = 0;          // the column the condition's line starts its statement at
    bool CondAfterEndElse = false; // it started on an "end else if" line
    bool CondLeads = false;        // its if, while, with or for starts the line or follows "end else"
    bool InAssign = false;
    int32_t AssignBase = 0;        // indentation of the line that started the assignment
    int32_t AssignStackDepth = 0;  // stack entries when it started
    bool AssignAnonPending = false; // an anonymous method started inside it
    TStatementCont Stmt;
};

// The structural state that changes from line to line, one value: a
// conditional-compilation branch saves and restores it by copying it.
struct TReindentState {
    TIndentStack Stack;
    TNumberStack BracketOpenIndent;
    TNumberStack BracketOpenCol;
    TNumberStack BracketStmtBase; // per open bracket, where the statement it stands in started
    int32_t AsmDepth = 0;
    int32_t AsmLineIndent = 0; // the column of the line that opened the asm block
    int32_t BracketDepth = 0;
    int32_t BareExprIfs = 0;
    int32_t RoutineHeaderIndent = -1;
    int32_t LastIndentShift = 0;
    TNumberStack RegionShifts;
    int32_t AnonDeclDepth = 0;
    TContinuation Cont;
};

struct TCondFrame {
    TReindentState Entry;  // the state before the {$IF...} line
    TReindentState Chosen; // the state at the end of the first branch
    bool HaveChosen = false;
};

// The part of a unit the lines walked so far are in.
enum class TUnitPart : uint8_t { upNone, upInterface, upImplementation };

// A line's classification for the blank-line separator rules.
struct TLineClass {
    bool IsInterface = false;    // the first token is the keyword interface
    bool IsSection = false;
    bool IsUnitSection = false;
    bool IsType = false;
    bool IsRoutine = false;
    bool IsVisibility = false;
    bool IsDirective = false;
    bool IsInitFinal = false;
    bool IsFinalEnd = false;
    bool IsComment = false;
    bool Valid = false;
};

class TDelphiRewriter {
public:
    static std::u16string Reindent(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings,
                                   bool& ABalanced, bool& AUnbalancedBrackets,
                                   std::vector<TOffsetAnchor>& AAnchors);
    static std::u16string Reindent(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings,
                                   bool& ABalanced);
    static std::u16string Reindent(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings);

    // Walks the whole array but keeps only the lines whose first token index
    // lies in AEmitFirst..AEmitLast; anchors count from the start of that text.
    static std::u16string ReindentWindow(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings,
                                         int32_t AEmitFirst, int32_t AEmitLast, bool& ABalanced,
                                         bool& AFragmentBalanced, bool& AUnbalancedBrackets,
                                         std::vector<TOffsetAnchor>& AAnchors);
};

// The working object of one re-indentation call. The input tokens must
// outlive it; it never changes them.
class TReindenter {
public:
    TReindenter(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings, int32_t AEmitFirst,
                int32_t AEmitLast);
    TReindenter(const TReindenter&) = delete;
    TReindenter& operator=(const TReindenter&) = delete;

    // Runs the pass once and returns the text.
    std::u16string Run();

    bool Balanced() const { return FBalanced; }
    bool UnbalancedBrackets() const { return FUnbalancedBrackets; }
    bool IsFragmentBalanced() const;
    std::vector<TOffsetAnchor> AnchorArray() const { return FAnchors; }
    std::vector<TOffsetAnchor> TakeAnchors() { return std::move(FAnchors); }

    // The widest indentation the pass ever writes for a line it re-indents,
    // whatever the nesting and the settings.
    static constexpr int32_t CMaxWrittenIndent = 1000;

    // Word and symbol classes of the tokens the rules look at.
    enum class TTag : uint8_t {
        None,
        // reserved words
        End, Until, Except, Finally, Begin, Asm, Try, Case, Repeat, Then, Do, Else, If, While, With, For,
        Interface, Implementation, Type, Var, Const, Threadvar, Resourcestring, Label, Uses,
        Procedure, Function, Constructor, Destructor, Class, Initialization, Finalization, Property, Out,
        Record, Object, Dispinterface, Exports, Of, To,
        // a package file's first word and its lists (identifiers; the lists
        // tagged only in a package file)
        Package, Requires, Contains,
        // directive words (identifiers)
        Visibility, Forward, External, OtherRoutineDirective, Operator,
        // symbols
        OpenBracket, CloseBracket, OpenSquare, CloseSquare, Semicolon, Comma, Equals, Colon, Assign, Dot, OtherSymbol
    };

private:
    // What a line that continues an earlier one continues.
    enum class TContBy : uint8_t { None, Condition, Assignment, Statement };

    // Everything one line's steps share.
    struct TLineContext {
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
        int32_t Last = -1;            // last code token of the line (swap branches skipped)
        bool NonCodeIndented = false;
        bool Closer = false;
        bool ElseInScope = false;
        bool ElsePairsWithIf = false; // an else in scope closes an if, not a case or a try
        int32_t ElseIndent = -1;
        bool InCase = false;
        int32_t CaseEntry = -1;       // stack index of the nearest case entry when indented
        bool CaseElse = false;
        int32_t Indent = 0;
        int32_t Effective = 0;
        bool Reindent = false;
        bool OwnPlace = false;        // Indent is the line's own indentation, not one the rules gave
        TContBy ContBy = TContBy::None; // what the line was placed as continuing
        bool CommentCont = false;     // a comment line whose next code token may continue the line before
        bool TopAssign = false;       // ":=" outside the line's brackets
        bool TopColon = false;        // ":" outside the line's brackets
        bool OpensAndCloses = false;  // a block opens and closes again on the line
        bool TypeContinues = false;   // the code line before ended a declaration with "=", ":" or "to": a type follows
        int32_t ContBase = 0;         // the column a then, do or else of the line continues from
        int32_t TopColonAt = -1;      // the first ":" outside the line's brackets
        bool EndsInElseOfLine = false; // the last token is an else that pairs with a then of the line
        bool EndElse = false;         // the line closes a block and goes on with the else of its if
        int32_t ClosedBase = -1;      // statement start of the outermost earlier bracket the line closed
        bool StmtLevel = false;       // starts outside any bracket the innermost entry is not inside
        bool CaseLabel = false;       // a case label was expected at its start
        bool KwLike = false;          // First is a keyword, or a word that stands like one (Kw)
        bool OpensBody = false;       // the line holds a type body's opening word
        uint32_t PushesBefore = 0;    // pushes made before the line's own
        int32_t DepthEnd = 0;         // bracket depth after the keyword walk
        bool CondOpens = false;       // the line starts a condition that goes on past it
        bool CondEnds = false;        // a then or do at the line's own depth
        bool CondLeads = false;       // the condition that opens starts the line or follows "end else"
        size_t WalkFloor = 0;         // entries at or above this index were pushed by this line
    };

    // One physical line of the token array.
    struct TLineSpan {
        int32_t First; // first token index
        int32_t Last;  // last token index before the break (First - 1 when empty)
        int32_t BreakIdx; // the tkLineBreak token, -1 for the last line
    };

    // --- the per-line rule, in its order -------------------------------
    void ReindentLine(int32_t LineFirst, int32_t LineLast, std::u16string_view Break);
    void EmitBlankLine(TLineContext& c);
    void PassAsmLine(TLineContext& c);
    void EndStatement(bool AEndsBody);
    void EndAssignment();
    void ClassifyAndCloseContinuations(TLineContext& c);
    void ScanLineFacts(TLineContext& c);
    void CloseEntriesBeforeIndent(TLineContext& c);
    void ComputeIndent(TLineContext& c);
    void OutdentCommentBeforeCloser(TLineContext& c);
    void OutdentLabel(TLineContext& c);
    void IndentBracketLine(TLineContext& c);
    void IndentContinuedLine(TLineContext& c);
    bool ContinuesCondition(const TLineContext& c) const;
    bool ContinuesAssignment(const TLineContext& c) const;
    bool ContinuesStatement(const TLineContext& c) const;
    void IndentRoutineDirective(TLineContext& c);
    void RecaseVisibilityWords(TLineContext& c);
    void WriteLine(TLineContext& c);
    void WalkBlockKeywords(TLineContext& c);
    void OpenSections(TLineContext& c);
    void NoteAnonymousHeader(TLineContext& c);
    void OpenRoutine(TLineContext& c);
    void OpenContinuations(TLineContext& c);
    void MarkEndElse(const TLineContext& c, bool AEndsInElse);
    void TrackCondition(TLineContext& c);
    void TrackAssignment(TLineContext& c);
    void TrackCaseBranch(TLineContext& c);
    void TrackExpressionIfs(TLineContext& c);
    void TrackBrackets(TLineContext& c);
    void TrackStatementCont(TLineContext& c);
    bool LeavesStatementOpen(const TLineContext& c) const;
    bool ContinuesWithType() const;
    bool IsContinuationHead(int32_t I) const;

    // --- emission, lines, frames ---------------------------------------
    void EmitLine(int32_t LineFirst, int32_t LineLast, std::u16string_view Break);
    TCondDirective LineCondRole(int32_t LineFirst, int32_t LineLast) const;
    TLineClass ClassifyLine(int32_t LineFirst, int32_t LineLast) const;
    int32_t SeparatorLines(const TLineClass& Prev, const TLineClass& Cur, TUnitPart UnitPart, bool InClassBodyTop,
                           bool OnlySectionsOpen) const;
    bool AtDeclarationLevel() const;
    size_t AttachableEnd(size_t LineIdx, size_t& Scanned) const;
    int32_t AttachedHeaderLine(size_t LineIdx, size_t& RunEnd) const;
    void AppendIndent(int64_t Width);
    void AppendBreak(std::u16string_view ABreak, int32_t ALineFirst);
    void EmitToken(int32_t Index);
    void EmitVerbatim(const TLineContext& c);

    // Where an else at this point belongs, as the compiler reads it.
    struct TElseTarget {
        bool PairsWithIf = false; // with an if whose then is open in the continuations on top
        size_t Keep = 0;          // entries that stay when the else closes what it ends
        int32_t Indent = 0;       // the else's column
        bool OfLine = false;      // paired with a then earlier on the same line
    };
    bool ElseInScope() const;
    TElseTarget ElseTarget() const;
    TElseTarget PairElse(bool AMidLine);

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
    TCondDirective CondRole(int32_t i) const { return FCondRoles.empty() ? cdNone : FCondRoles[size_t(i)]; }
    bool InSwapBranch(int32_t i) const { return FHasSwap && FSwapBranch[size_t(i)] != 0; }
    int32_t FirstNonBlank(int32_t From, int32_t To) const;
    int32_t NextCode(int32_t Index) const { return FNextCode[size_t(Index)]; }
    int32_t LastCodeToken(int32_t From, int32_t To) const;
    bool IsRoutineStart(int32_t Index) const;
    bool NextIsStructural(int32_t Index) const;
    bool IsClassBodyOpener(int32_t Index) const;
    bool EndsUnitPart(int32_t Index) const;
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
    std::vector<TCondDirective> FCondRoles; // empty when the text has no directive
    std::vector<uint8_t> FRegionRoles;   // 1 {$REGION}, 2 its {$ENDREGION}; empty when there is none
    std::vector<uint8_t> FSwapBranch;    // 1 for tokens of a one-line swap branch
    bool FHasSwap = false;
    std::vector<uint8_t> FBodyScan;      // routine-has-body verdict of a scan starting at each index
    bool FBodyScanBuilt = false;
    uint32_t FPushes = 0;                // entries pushed so far (never restored)
    bool FPackage = false;               // a package file: requires and contains are its lists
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

    // --- verdicts and window --------------------------------------------
    bool FBalanced = true;
    bool FUnbalancedBrackets = false;
    int32_t FEmitFirst;
    int32_t FEmitLast;
    bool FLineInWindow = true; // the line being written is kept in the output
    bool FFragEntered = false;
    size_t FFragEntryDepth = 0;
    int32_t FFragEntryAsm = 0;
    size_t FFragExitDepth = 0;
    int32_t FFragExitAsm = 0;

    std::vector<TCondFrame> FCondFrames;
    std::vector<TLineSpan> FLines;
    // The thens of the line being walked, innermost last: the stack index of
    // the continuation each opened, -1 for one that opened none.
    std::vector<int32_t> FLineThens;
    // The keywords, brackets and semicolons of the line being walked.
    struct TLineEvent {
        int32_t Index;      // the token
        int32_t Prev;       // the code token before it on the line, -1 for none
        int32_t WidthAfter; // the line's width from its first token through this one
    };
    std::vector<TLineEvent> FLineEvents;
};

// Region roles per token: 1 for a matched {$REGION}, 2 for its {$ENDREGION}.
std::vector<uint8_t> MapRegionRoles(const std::vector<TToken>& ATokens);
// 1 for REGION, 2 for ENDREGION, 0 otherwise (the letters after the first "$").
int RegionDirectiveKind(std::u16string_view AText);
// {$I name} and {$INCLUDE name}; the switches {$I+} and {$I-} are not includes.
bool IsIncludeDirective(std::u16string_view AText);

} // namespace kavo::formatter
