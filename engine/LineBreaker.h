#pragma once
// The line-breaking pass: before every significant token it keeps the gap
// as written, joins it into one blank or splits it with a new line break,
// following the NewLine* options and their relatives. It never wraps long
// lines by itself; RightMargin is measured only by lxIfLong and
// JoinWrappedAssignment.

#include "engine/ConfigTypes.h"
#include "engine/SharedStack.h"
#include "engine/TokenScan.h"
#include "engine/Tokens.h"

#include <cstdint>
#include <vector>

namespace kavo::formatter {

// What happens to the gap in front of a token.
enum TBreakWish : uint8_t {
    bwKeep,  // the gap stays as written
    bwJoin,  // the token goes on the line of the previous one
    bwSplit  // the token starts a new line
};

// The kind of an open bracket.
enum TParenKind : uint8_t {
    pkGroup,   // grouping parentheses, every "[" and "(."
    pkCall,    // argument list of a call or a type cast
    pkDef,     // parameter list of a routine heading
    pkInherit, // ancestor list after class, interface or dispinterface
    pkArray    // a parenthesised list right after "="
};

struct TLbBlock {
    bool IsExec = false;  // statements inside: begin, asm, try, repeat, case
    bool IsCase = false;  // opened by a case statement
    int32_t Paren = 0;    // bracket depth when the block was opened
    int32_t ExprIfs = 0;  // open expression-ifs of the enclosing block
    bool InExcept = false; // a try block past its except
    bool ThenBranch = false; // opened right after then: an else after its end is that if's
};

struct TLbParen {
    TParenKind Kind = pkGroup;
    TBreakWish Wish = bwKeep; // after every comma inside (ancestor and "= (" lists)
};

// The walk's structural state. Conditional regions keep copies of it; the
// two stacks share their entries between copies, so a copy costs the same
// however deep the nesting, and a change to one copy is never seen by another.
struct TLbState {
    TSharedStack<TLbBlock, TNoSummary> Blocks; // innermost last
    TSharedStack<TLbParen, TNoSummary> Parens; // innermost last
    int32_t ParenDepth = 0;
    TAsmBlock Asm; // inside an asm block
    int32_t ExprIfs = 0; // open expression-ifs at the current block's bracket depth
    bool InUses = false;
    bool InProperty = false;
    bool InVarConst = false;
    bool InLabel = false;
    bool RoutineHeaderPending = false;
    bool InFuncHeader = false;
    int32_t FuncAngle = 0; // open "<" of generic parameters in a function heading
    bool InInitFinal = false;
    bool EndClosedThenBranch = false; // the block closed last followed a then
    // The last token that is neither comment nor directive (tkUnknown: none
    // yet), with its tag as keyword or symbol: after a conditional region,
    // the one that ends its first branch.
    TTokenKind PrevCodeKind = tkUnknown;
    TTag PrevCodeTag = TTag::None;
};

// One open conditional-compilation region: every branch starts from Entry;
// after the region the walk goes on from the end of the first branch.
struct TLbCondFrame {
    TLbState Entry;
    TLbState Chosen;
    bool HaveChosen = false;
};

class TDelphiLineBreaker {
public:
    // Returns the tokens with some gaps changed: every significant token
    // (not blank, line break or end marker) stays, in order, unchanged; a
    // changed gap becomes one inserted blank or one inserted line break
    // (position 0). The trailing gap is kept. The array is taken by value, so
    // the caller's array is never changed; it comes back as given when
    // KeepUserLinebreaks is on or no option asks for anything. A final tkEof
    // is not required (a fragment window has none). AStartsInAsm: the
    // tokens are a window that starts inside an asm block.
    static std::vector<TToken> Apply(std::vector<TToken> ATokens, const TFormatterSettings& ASettings,
                                     bool AStartsInAsm = false);
};

} // namespace kavo::formatter
