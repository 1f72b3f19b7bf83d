#pragma once
// The re-indenter's structural state: the indentation stack and its entries,
// what the next line may continue, the value that a conditional-compilation
// branch saves and restores, and a line's class for the blank-line rules.

#include "engine/SharedStack.h"
#include "engine/TokenScan.h"

#include <cstddef>
#include <cstdint>
#include <utility>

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
    bool ExprThen = false;   // ekCont opened by the then of a conditional expression: only its else pairs with it
    bool ElseChain = false;  // ekCont opened by an else that ends a line holding its if's then, or an "end else" line
    // ekCont opened on a line that starts with the end of the block before
    // its else ("end else", "end else if B then"): a begin on the next line
    // stands at that line's column, so joined branches never climb.
    bool AfterEndElse = false;
    int32_t ParenDepth = 0;  // bracket depth where the entry was pushed
    bool InitFinal = false;  // ekSection opened by initialization or finalization
    bool NameList = false;   // ekSection opened by uses, or by requires or contains of a package
    // ekBlock, ekCase: the conditional expressions open where the block
    // began (an anonymous method's body inside one), which its end gives back.
    int32_t ExprIfs = 0;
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
    // The same innermost one not opened by a conditional expression's then:
    // the if that a statement's else pairs with.
    int32_t StmtThenIndex = -1;
    int32_t StmtThenBody = 0;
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
            s.StmtThenIndex = -1;
            s.StmtThenBody = 0;
            s.OwnerIndex = int32_t(AIndex);
            s.OwnerKind = AEntry.Kind;
            s.OwnerBody = AEntry.Body;
            s.OwnerOpener = AEntry.CaseOpener;
            s.OwnerLabel = AEntry.LabelIndent;
        } else {
            if (AEntry.ContThen) {
                s.ContThenIndex = int32_t(AIndex);
                s.ContThenBody = AEntry.Body;
                if (!AEntry.ExprThen) {
                    s.StmtThenIndex = int32_t(AIndex);
                    s.StmtThenBody = AEntry.Body;
                }
            }
            s.ContExprInRun = s.ContExprInRun || AEntry.ContExpr;
        }
        return s;
    }
};

// How far a directive line that keeps its place moves: by a known shift, or
// by that of the next code line, still to be written.
struct TDirectiveShift {
    int32_t Value = 0;
    int32_t Slot = -1; // the code line waited for (TReindenter's slots); -1: Value holds
};

using TIndentStack = TSharedStack<TIndentEntry, TEntrySummary>;

// An open bracket: where a line inside it stands.
struct TOpenBracket {
    int32_t Indent = 0;   // the column of the line it opened on
    int32_t Col = 0;      // the output column just after it (0: the line kept its own place)
    int32_t StmtBase = 0; // where the statement it stands in started
};

// The indentation of the line the outermost open bracket opened on.
struct TBottomIndent {
    int32_t Bottom = 0;
    static TBottomIndent Of(const TBottomIndent* ABelow, const TOpenBracket& AValue, size_t)
    {
        return ABelow ? *ABelow : TBottomIndent{AValue.Indent};
    }
};

// What a line that continues an earlier one continues.
enum class TContBy : uint8_t { None, Condition, Assignment, Statement };

// One open continuation: a later line that continues it stands a step in
// from Base, as long as the stack is where it was when it opened (how
// strictly depends on its kind).
struct TOpenCont {
    bool Open = false;
    int32_t Base = 0;       // the column the continued lines step in from
    size_t StackSize = 0;   // the stack when it opened (a statement: when its last line ended)
    uint32_t TopSerial = 0; // the top entry then
};

// A condition of if, while, with or for, or an assignment, spread over lines.
struct TExprCont : TOpenCont {
    TContBy Kind = TContBy::None; // Condition or Assignment
    bool AfterEndElse = false;    // a condition that started on an "end else if" line
    bool Leads = false;           // a condition whose if, while, with or for starts the line or follows "end else"
    bool AnonPending = false;     // an assignment inside which an anonymous method started
};

// The conditions and assignments open, innermost last: at most two, as a
// condition opens inside an assignment (in the anonymous method it assigns)
// but an assignment never opens inside an open condition.
struct TExprConts {
    TExprCont Items[2];
    uint8_t Count = 0;

    const TExprCont* Of(TContBy AKind) const
    {
        for (uint8_t i = 0; i < Count; ++i)
            if (Items[i].Kind == AKind) return &Items[i];
        return nullptr;
    }
    TExprCont* Of(TContBy AKind) { return const_cast<TExprCont*>(std::as_const(*this).Of(AKind)); }
    void Open(const TExprCont& ACont)
    {
        if (Count >= 2) return;
        Items[Count] = ACont;
        Items[Count++].Open = true;
    }
    // Closes the one of that kind; the other keeps its place.
    void Close(TContBy AKind)
    {
        for (uint8_t i = 0; i < Count; ++i)
            if (Items[i].Kind == AKind) {
                if (i + 1 < Count) Items[i] = Items[i + 1];
                --Count;
                return;
            }
    }
};

// The declaration or statement that the last code line left open.
struct TStatementCont : TOpenCont {
    bool Header = false;      // it started with a routine heading
    bool Attribute = false;   // it started with "[" (an attribute or an interface's GUID)
    bool TypeFollows = false; // the last code line ended in "=", ":" or "to": a type may follow
};

// What the next line may continue: the conditions and assignments spread
// over lines, innermost first, and then the declaration or statement the
// last code line left open. One rule decides which of them places a line,
// alike in both line-break modes.
struct TContinuation {
    TExprConts Expr;
    TStatementCont Stmt;
};

// The structural state that changes from line to line, one value: a
// conditional-compilation branch saves and restores it by copying it.
struct TReindentState {
    TIndentStack Stack;
    TSharedStack<TOpenBracket, TBottomIndent> Brackets; // one per open bracket, innermost last
    TAsmBlock Asm; // the asm block whose lines pass through as written
    int32_t AsmLineIndent = 0; // the column of the line that opened the asm block
    int32_t AsmShift = 0;      // how far that line moved: the block's lines move with it
    int32_t BracketDepth = 0;
    int32_t BareExprIfs = 0;
    int32_t RoutineHeaderIndent = -1;
    int32_t LastIndentShift = 0;
    TSharedStack<TDirectiveShift, TNoSummary> RegionShifts;
    int32_t AnonDeclDepth = 0;
    TContinuation Cont;
};

struct TCondFrame {
    TReindentState Entry;  // the state before the {$IF...} line
    TReindentState Chosen; // the state at the end of the first branch
    TReindentState IfLine; // the state after the {$IF...} line, when directive lines are re-indented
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

} // namespace kavo::formatter
