#include "engine/LineBreaker.h"

#include "engine/Spacer.h"
#include "engine/TokenScan.h"
#include "engine/Words.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace kavo::formatter {

namespace {

bool IsCondDirective(const TToken& t)
{
    return t.Kind == tkDirective && CondDirectiveKind(t.Text.view()) != cdNone;
}

size_t TrailingQuoteCount(std::u16string_view text)
{
    size_t n = 0;
    while (n < text.size() && text[text.size() - 1 - n] == u'\'') ++n;
    return n;
}

TBreakWish LfToWish(TLfCase v)
{
    return v == lfYes ? bwSplit : v == lfNo ? bwJoin : bwKeep;
}

TToken MakeLineBreakToken(std::u16string_view text)
{
    TToken t;
    t.Kind = tkLineBreak;
    t.Text = text;
    t.Len = int32_t(text.size());
    return t;
}

std::u16string_view FirstLineBreakText(const std::vector<TToken>& tokens)
{
    for (const auto& t : tokens)
        if (t.Kind == tkLineBreak) return t.Text.view();
    return u"\r\n";
}

// One significant token as the rules see it.
struct TTokInfo {
    int32_t Index = -1;
    TTokenKind Kind = tkUnknown;
    TTag Word = TTag::None; // keywords only
    TTag Sym = TTag::None; // symbols only
    // Not glued to a "." before it (a member named like a keyword): the
    // structure words count wherever else they stand. A gap that the spacer
    // closes or opens (";end", ":=initialization") must not change how a
    // second run reads the structure.
    bool FollowsGap = false;
    bool AfterBlank = false; // a whitespace or line-break token right before it
    bool FirstOnLine = false; // in the output: the gap before it holds a line break
    bool AfterVarWord = false; // the significant token before it is var, const, out or threadvar
    // Width of its output line from the first token through this one, as if
    // the tokens stood one blank apart and without indentation.
    int64_t LineWidth = 0;
};

// A gap that the pass replaces: tokens [First, Last) become one line break
// (ToLineBreak) or one blank.
struct TGapEdit {
    int32_t First;
    int32_t Last;
    bool ToLineBreak;
};

class TLineBreakRun {
public:
    TLineBreakRun(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings, bool AStartsInAsm)
        : T(ATokens), S(ASettings), Openers(ATokens)
    {
        St.Asm.Inside = AStartsInAsm;
    }

    // AGenericGe: a ">=" that may close a generic list was seen.
    std::vector<TGapEdit> Run(bool& AGenericGe);

private:
    // Structure
    const TLbBlock& TopBlock() const
    {
        static const TLbBlock none;
        return St.Blocks.empty() ? none : St.Blocks.back();
    }
    TLbParen TopParen() const { return St.Parens.empty() ? TLbParen{} : St.Parens.back(); }
    void PushBlock(bool isExec, bool isCase, bool thenBranch = false)
    {
        St.Blocks.push_back(TLbBlock{isExec, isCase, St.ParenDepth, St.ExprIfs, false, thenBranch});
        St.ExprIfs = 0;
    }
    void PopBlock()
    {
        if (St.Blocks.empty()) return;
        St.ExprIfs = St.Blocks.back().ExprIfs;
        St.EndClosedThenBranch = St.Blocks.back().ThenBranch;
        St.Blocks.pop_back();
    }
    void PushParen(TParenKind kind, TBreakWish wish)
    {
        St.Parens.push_back(TLbParen{kind, wish});
        ++St.ParenDepth;
    }
    void PopParen()
    {
        if (!St.Parens.empty()) St.Parens.pop_back();
        if (St.ParenDepth > 0) --St.ParenDepth;
    }

    TTokInfo Describe(int32_t i) const;
    void EnterConditional(int32_t i);
    TBreakWish Decide(const TTokInfo& C, bool inExec, bool inExpr) const;
    TBreakWish Veto(TBreakWish wish, const TTokInfo& C, bool gapHasLineBreak) const;
    void Update(const TTokInfo& C, bool inExec, int32_t blockParen);
    TBreakWish BracketWish(TLfCaseEx option, const TTokInfo& C);

    int32_t JoinsAssignment(const TTokInfo& assign) const;
    bool EndsLinkOfFlatChain(int32_t AElse) const;
    int64_t BracketLineWidth(const TTokInfo& open, int64_t limit);

    const std::vector<TToken>& T;
    const TFormatterSettings& S;
    TTypeBodyOpeners Openers;

    TLbState St;
    std::vector<TLbCondFrame> Frames;
    TLbState InertSaved; // the state before the inert branch the walk is in
    TCondReading Conds;  // empty when the text has no directive
    std::vector<int32_t> Match;        // closing bracket of each opening one; built on demand

    bool HaveP = false;
    TTokInfo P; // the previous significant token

    bool InInert = false; // in a later branch that no frame lays out
    bool LabelColon = false;
    bool ReturnTypeColon = false;
    bool AsmJustClosed = false;

    // The output line being written: the line breaks this run keeps, adds
    // and removes decide it, so that the next run, which reads that output,
    // sees the same lines.
    int64_t LineSum = 0;   // text lengths of its significant tokens so far
    int64_t LineCount = 0; // their number
};

std::vector<TGapEdit> TLineBreakRun::Run(bool& AGenericGe)
{
    AGenericGe = false;
    const int32_t n = int32_t(T.size());
    Conds = ReadCondRegions(T);

    std::vector<TGapEdit> edits;
    // A join after ":=" waiting for its statement's ";".
    struct TPendingJoin {
        int32_t First = 0, Last = 0;
        int32_t Semi = -1;
        bool Broken = false;
    } pending;
    int32_t gapFirst = 0;
    bool gapHasLineBreak = false;
    for (int32_t i = 0; i < n; ++i) {
        const TToken& tok = T[i];
        if (IsGapKind(tok.Kind)) {
            if (tok.Kind == tkLineBreak) gapHasLineBreak = true;
            continue;
        }

        TTokInfo C = Describe(i);
        if (C.Sym == TTag::GreaterEq && !AGenericGe) AGenericGe = MayCloseGeneric(T, size_t(i));

        if (!Conds.Marks.empty()) {
            // An inert branch changes nothing for what follows it.
            const bool inert = Conds.Branches[size_t(i)] == cbShared;
            if (inert && !InInert)
                InertSaved = St;
            else if (!inert && InInert)
                St = InertSaved;
            InInert = inert;
            if (tok.Kind == tkDirective) EnterConditional(i);
        }

        const TLbBlock& top = TopBlock();
        const bool inExec = top.IsExec || St.InInitFinal;
        const int32_t blockParen = top.Paren;
        const bool inExpr = St.ExprIfs >= 1 || St.ParenDepth > blockParen;

        const TBreakWish wish = Veto(Decide(C, inExec, inExpr), C, gapHasLineBreak);
        const bool startsLine = !HaveP || wish == bwSplit || (gapHasLineBreak && wish != bwJoin);
        if (wish == bwJoin && gapHasLineBreak && S.JoinWrappedAssignment && P.Sym == TTag::Assign) {
            // The join after ":=" waits for the statement's ";": it holds only
            // if no further line break stands in the statement as written.
            // A second ":=" wrapped in the same statement keeps its break, so
            // the statement stays on more than one line and neither joins.
            if (pending.Semi < 0)
                pending = TPendingJoin{gapFirst, i, JoinsAssignment(P), false};
            else
                pending.Broken = true;
        } else if (wish == bwJoin && gapHasLineBreak) {
            edits.push_back(TGapEdit{gapFirst, i, false});
        } else if (wish == bwSplit && !gapHasLineBreak) {
            edits.push_back(TGapEdit{gapFirst, i, true});
        }
        if (pending.Semi >= 0 && i != pending.Last) {
            pending.Broken = pending.Broken || startsLine;
            if (i >= pending.Semi) {
                if (!pending.Broken) edits.push_back(TGapEdit{pending.First, pending.Last, false});
                pending = TPendingJoin{};
            }
        }
        if (startsLine) {
            LineSum = 0;
            LineCount = 0;
        }
        C.FirstOnLine = startsLine;
        // LineCount tokens stand before it on its line, one blank apart.
        C.LineWidth = LineSum + int64_t(tok.Text.size()) + LineCount;
        LineSum += int64_t(tok.Text.size());
        ++LineCount;

        Update(C, inExec, blockParen);
        if (C.Kind != tkComment && C.Kind != tkDirective) {
            St.PrevCodeKind = C.Kind;
            St.PrevCodeTag = C.Kind == tkSymbol ? C.Sym : C.Word;
        }
        P = C;
        HaveP = true;
        gapFirst = i + 1;
        gapHasLineBreak = false;
    }
    std::sort(edits.begin(), edits.end(), [](const TGapEdit& a, const TGapEdit& b) { return a.First < b.First; });
    return edits;
}

TTokInfo TLineBreakRun::Describe(int32_t i) const
{
    const TToken& tok = T[i];
    TTokInfo c;
    c.Index = i;
    c.Kind = tok.Kind;
    if (tok.Kind == tkKeyword) c.Word = ClassifyWord(tok.Text);
    else if (tok.Kind == tkSymbol) c.Sym = ClassifySymbol(tok.Text);
    c.AfterBlank = i == 0 || T[i - 1].Kind == tkWhitespace || T[i - 1].Kind == tkLineBreak;
    c.FollowsGap = c.AfterBlank || !(HaveP && P.Index == i - 1 && P.Sym == TTag::Dot);
    c.AfterVarWord = HaveP && (P.Word == TTag::Var || P.Word == TTag::Const || P.Word == TTag::Out || P.Word == TTag::Threadvar);
    return c;
}

// Every branch of a region starts from the state at its opening directive;
// after the region the state is the one at the end of its first branch.
void TLineBreakRun::EnterConditional(int32_t i)
{
    switch (Conds.Marks[size_t(i)]) {
    case cdIf:
        Frames.push_back(TLbCondFrame{St, TLbState{}, false});
        break;
    case cdElse:
        if (Frames.empty()) break;
        if (!Frames.back().HaveChosen) {
            Frames.back().Chosen = St;
            Frames.back().HaveChosen = true;
        }
        St = Frames.back().Entry;
        break;
    case cdEnd:
        if (Frames.empty()) break;
        if (Frames.back().HaveChosen) St = std::move(Frames.back().Chosen);
        Frames.pop_back();
        break;
    default:
        break;
    }
}

// Whether the else at AElse ends its line before an if on the next one that
// stays there: the re-indenter reads that if as the next link of a flat
// chain, which an else moved to a line of its own would nest one step in.
// At the end of a window what follows is unknown, so the else stays too.
// An else after a ";" is a case's or an exception block's, no link of a
// chain: it moves to a line of its own like any other.
bool TLineBreakRun::EndsLinkOfFlatChain(int32_t AElse) const
{
    if (S.NewLineBetweenElseAndIf == lfNo || P.Sym == TTag::Semicolon) return false;
    bool lineBreak = false;
    for (size_t k = size_t(AElse) + 1; k < T.size(); ++k) {
        const TToken& t = T[k];
        if (t.Kind == tkLineBreak) lineBreak = true;
        else if (t.Kind != tkWhitespace && t.Kind != tkComment)
            return lineBreak && t.Kind == tkKeyword && ClassifyWord(t.Text) == TTag::If;
    }
    return lineBreak;
}

TBreakWish TLineBreakRun::Decide(const TTokInfo& C, bool inExec, bool inExpr) const
{
    if (!HaveP || St.Asm.Inside) return bwKeep;
    const TToken& ctok = T[C.Index];
    const bool pThenElseDo = P.Word == TTag::Then || P.Word == TTag::Else || P.Word == TTag::Do;

    if (St.InProperty && S.NewLineInPropertyDeclaration == lfNo) return bwJoin;
    if (St.InProperty && S.NewLineInPropertyDeclaration == lfYes && St.ParenDepth == 0 &&
        C.Kind == tkIdentifier && IsPropertySpecifier(ctok.Text))
        return bwSplit;
    // Joined onto an end, an else reads as the else of the if whose then
    // branch that end closes. Any other end (a loop's or with's body, an
    // else branch) leaves the else to an outer if, or to a case or exception
    // handlers, which pair with no if at all.
    if (S.ElseOnSameLineAsEnd && P.FollowsGap && P.Word == TTag::End && C.Word == TTag::Else && !TopBlock().IsCase &&
        !TopBlock().InExcept && St.EndClosedThenBranch)
        return bwJoin;
    if (S.JoinWrappedAssignment && P.Sym == TTag::Assign) return JoinsAssignment(P) >= 0 ? bwJoin : bwKeep;
    if (S.NewLineBeforeBegin != lfAsIs && pThenElseDo && C.Word == TTag::Begin) return LfToWish(S.NewLineBeforeBegin);
    if (C.Word == TTag::Begin && !inExec && P.Sym == TTag::Semicolon && S.NewLineBeforeBegin == lfYes) return bwSplit;
    // An else that ends a link of a flat chain stays where it is, and no
    // later rule joins it either: joined up to the line before, the next
    // run would read another chain and move the lines after it.
    if (C.Word == TTag::Else && inExec && !inExpr && P.Word != TTag::End)
        return EndsLinkOfFlatChain(C.Index) ? bwKeep : bwSplit;
    if (S.NewLineBetweenElseAndIf != lfAsIs && P.Word == TTag::Else && C.Word == TTag::If && !inExpr)
        return LfToWish(S.NewLineBetweenElseAndIf);
    if (S.NewLineBeforeThen != lfAsIs && C.Word == TTag::Then && !inExpr) return LfToWish(S.NewLineBeforeThen);
    if (S.NewLineAfterUses != lfAsIs && P.Word == TTag::Uses) return LfToWish(S.NewLineAfterUses);
    if (S.NewLineAfterBegin != lfAsIs && P.Word == TTag::Begin) return LfToWish(S.NewLineAfterBegin);
    if (S.NewLineBeforeSimpleInstruction != lfAsIs &&
        (pThenElseDo || P.Word == TTag::Except || P.Word == TTag::Finally) && C.Word != TTag::Begin &&
        !(P.Word == TTag::Else && C.Word == TTag::If) && !inExpr)
        return LfToWish(S.NewLineBeforeSimpleInstruction);
    if (S.NewLineAfterSemicolon != lfAsIs && St.ParenDepth == 0 && inExec && P.Sym == TTag::Semicolon &&
        !(C.Word == TTag::Asm && C.FollowsGap) && !AsmJustClosed)
        return LfToWish(S.NewLineAfterSemicolon);
    if (S.NewLineForEachUseElement != lfAsIs && St.InUses && St.ParenDepth == 0 && P.Sym == TTag::Comma)
        return LfToWish(S.NewLineForEachUseElement);
    if (S.NewLineForEachVarAndConstElement != lfAsIs && St.InVarConst && !inExec && St.ParenDepth == 0 &&
        P.Sym == TTag::Comma)
        return LfToWish(S.NewLineForEachVarAndConstElement);
    if (S.NewLineForEachLabelElement != lfAsIs && St.InLabel && !inExec && St.ParenDepth == 0 && P.Sym == TTag::Comma)
        return LfToWish(S.NewLineForEachLabelElement);
    if (LabelColon && S.NewLineAfterLabel != lfAsIs) return LfToWish(S.NewLineAfterLabel);
    const TLbParen top = TopParen();
    if (S.NewLineParamTypesInFunction != lfAsIs && top.Kind == pkCall && P.Sym == TTag::Comma)
        return LfToWish(S.NewLineParamTypesInFunction);
    if (S.NewLineParamValuesInFunction != lfAsIs && top.Kind == pkDef && P.Sym == TTag::Semicolon)
        return LfToWish(S.NewLineParamValuesInFunction);
    if (S.NewLineInClassInheritances != lxAsIs && top.Kind == pkInherit && P.Sym == TTag::Comma) return top.Wish;
    if (S.FormatArrayInitialization != lxAsIs && top.Kind == pkArray && P.Sym == TTag::Comma) return top.Wish;
    if (ReturnTypeColon && S.NewLineFunctionType != lfAsIs) return LfToWish(S.NewLineFunctionType);
    return bwKeep;
}

TBreakWish TLineBreakRun::Veto(TBreakWish wish, const TTokInfo& C, bool gapHasLineBreak) const
{
    if (!HaveP) return wish;
    const TToken& ptok = T[P.Index];
    // A line comment swallows whatever is joined behind it.
    if (wish == bwJoin && IsLineComment(ptok)) return bwKeep;
    // An inert branch keeps its lines.
    if (InInert && wish != bwJoin) return bwKeep;
    // The closing quotes of a multi-line string.
    if (wish == bwSplit && ptok.Kind == tkString && TrailingQuoteCount(ptok.Text) >= 3) return bwKeep;
    // A comment behind code on its line stays with that code.
    if (wish == bwSplit && C.Kind == tkComment && !gapHasLineBreak) return bwKeep;
    // Whether a conditional directive stands alone on its line decides how
    // its region is read (by every pass, in the next run too): the line
    // breaks around it stay as written.
    if (wish != bwKeep && (IsCondDirective(T[C.Index]) || IsCondDirective(ptok))) return bwKeep;
    return wish;
}

TBreakWish TLineBreakRun::BracketWish(TLfCaseEx option, const TTokInfo& C)
{
    switch (option) {
    case lxNo: return bwJoin;
    case lxYes: return bwSplit;
    case lxIfLong: return BracketLineWidth(C, S.RightMargin) > S.RightMargin ? bwSplit : bwJoin;
    default: return bwKeep;
    }
}

void TLineBreakRun::Update(const TTokInfo& C, bool inExec, int32_t blockParen)
{
    const bool kw = C.Kind == tkKeyword;
    const bool sym = C.Kind == tkSymbol;

    // Asm blocks.
    const bool asmBefore = St.Asm.Inside;
    const bool closedAsm = kw && St.Asm.Follow(C.Word, C.AfterBlank) == TAsmBlock::asCloses;

    // Blocks. A block that is a then branch is noted: the else after its end
    // is that if's.
    if (kw && !asmBefore) {
        const bool thenBranch = St.PrevCodeKind == tkKeyword && St.PrevCodeTag == TTag::Then;
        switch (C.Word) {
        case TTag::Asm:
        case TTag::Begin:
        case TTag::Try:
        case TTag::Repeat:
            PushBlock(true, false, thenBranch);
            break;
        case TTag::Case:
            // A case inside a record is its variant part.
            if (St.Blocks.empty() || St.Blocks.back().IsExec) PushBlock(true, true, thenBranch);
            break;
        case TTag::End:
        case TTag::Until:
            if (C.FollowsGap) PopBlock();
            break;
        case TTag::Except:
            if (!St.Blocks.empty()) St.Blocks.ChangeBack([](TLbBlock& b) { b.InExcept = true; });
            break;
        case TTag::Class:
        case TTag::Record:
        case TTag::Object:
        case TTag::Interface:
        case TTag::Dispinterface:
            if (Openers.At(C.Index)) PushBlock(false, false);
            break;
        default:
            break;
        }
    } else if (closedAsm) {
        PopBlock();
    }

    AsmJustClosed = closedAsm || (AsmJustClosed && C.Sym == TTag::Semicolon);

    // Routine headings.
    if (kw && (C.Word == TTag::Procedure || C.Word == TTag::Function || C.Word == TTag::Constructor || C.Word == TTag::Destructor))
        St.RoutineHeaderPending = true;
    else if (C.Kind != tkIdentifier && C.Sym != TTag::Dot && C.Sym != TTag::OpenParen)
        St.RoutineHeaderPending = false;

    // Brackets.
    if (sym && IsOpenTag(C.Sym)) {
        TParenKind kind = pkGroup;
        TBreakWish wish = bwKeep;
        if (C.Sym == TTag::OpenParen) {
            if (St.RoutineHeaderPending) kind = pkDef;
            else if (HaveP && (P.Word == TTag::Class || P.Word == TTag::Interface || P.Word == TTag::Dispinterface)) kind = pkInherit;
            else if (HaveP && P.Sym == TTag::Equals) kind = pkArray;
            else if (HaveP && (P.Kind == tkIdentifier || IsCloseTag(P.Sym))) kind = pkCall;
        }
        if (kind == pkInherit) wish = BracketWish(S.NewLineInClassInheritances, C);
        else if (kind == pkArray) wish = BracketWish(S.FormatArrayInitialization, C);
        PushParen(kind, wish);
        St.RoutineHeaderPending = false;
    } else if (sym && IsCloseTag(C.Sym)) {
        PopParen();
    }

    // Uses clauses; "in" clauses do not end them.
    if (kw && C.Word == TTag::Uses) St.InUses = true;
    else if (St.InUses && St.ParenDepth == 0 && ((sym && C.Sym == TTag::Semicolon) || (kw && C.Word != TTag::In)))
        St.InUses = false;

    // Property declarations.
    if (kw && C.Word == TTag::Property) St.InProperty = true;
    else if (sym && C.Sym == TTag::Semicolon && St.ParenDepth == 0) St.InProperty = false;

    // Declaration sections.
    if (kw && St.ParenDepth == 0) {
        switch (C.Word) {
        case TTag::Var:
        case TTag::Const:
        case TTag::Threadvar:
            if (!inExec) {
                St.InVarConst = true;
                St.InLabel = false;
            }
            break;
        case TTag::Label:
            if (!inExec) {
                St.InLabel = true;
                St.InVarConst = false;
            }
            break;
        case TTag::Begin: case TTag::Asm: case TTag::Type: case TTag::Uses: case TTag::Procedure: case TTag::Function:
        case TTag::Constructor: case TTag::Destructor: case TTag::Property: case TTag::Implementation: case TTag::Interface:
        case TTag::Initialization: case TTag::Finalization: case TTag::Resourcestring: case TTag::End: case TTag::Until:
            St.InVarConst = false;
            St.InLabel = false;
            break;
        default:
            break;
        }
    }

    // Initialization and finalization sections.
    if (kw && St.ParenDepth == 0 && C.FollowsGap) {
        if (C.Word == TTag::Initialization || C.Word == TTag::Finalization) St.InInitFinal = true;
        else if (C.Word == TTag::Implementation || C.Word == TTag::Interface) St.InInitFinal = false;
    }

    // Conditional expressions, by the rule the re-indenter counts them by.
    // An end or until has closed its block above, which gave back the count
    // open where the block began.
    if (kw || sym)
        St.ExprIfs = FollowExprIfs(C.Kind, kw ? C.Word : C.Sym, St.PrevCodeKind, St.PrevCodeTag,
                                   St.ParenDepth == blockParen, St.ExprIfs, St.ExprIfs, [&] {
                                       const int n = ScanFwd(T, C.Index + 1, int(T.size()) - 1, CSkipNonCode);
                                       return n >= 0 && T[size_t(n)].Kind == tkKeyword &&
                                              ClassifyWord(T[size_t(n)].Text) == TTag::If;
                                   });

    // Statement labels.
    LabelColon = inExec && St.ParenDepth == 0 && C.Sym == TTag::Colon && HaveP && P.Kind == tkIdentifier &&
                 P.FirstOnLine && !P.AfterVarWord && !St.Blocks.empty() && !St.Blocks.back().IsCase;

    // Function headings and their result type.
    bool returnType = false;
    if (kw && C.Word == TTag::Function && !inExec && St.ParenDepth == 0) {
        St.InFuncHeader = true;
        St.FuncAngle = 0;
    } else if (St.InFuncHeader) {
        if (kw && C.Word == TTag::Begin) {
            St.InFuncHeader = false;
        } else if (sym && St.ParenDepth == 0) {
            if (C.Sym == TTag::Less) {
                ++St.FuncAngle;
            } else if (C.Sym == TTag::Greater && St.FuncAngle >= 1) {
                --St.FuncAngle;
            } else if (C.Sym == TTag::Colon && St.FuncAngle == 0) {
                returnType = true;
                St.InFuncHeader = false;
            } else if (C.Sym == TTag::Semicolon) {
                St.InFuncHeader = false;
            }
        }
    }
    ReturnTypeColon = returnType;
}

// Whether the line break after ":=" may go: the statement from the first
// token of the ":=" line through its ";", one blank between tokens and no
// indentation, fits in RightMargin. Gives the index of that ";", or -1. A
// statement without ";" before the next begin or end (an anonymous method,
// the last statement of a block), or with a blank line after the ":=" that
// stays, is never joined. Whether it spans further lines is judged on the lines this
// run writes (see Run). The scan stops as soon as the answer is certain, so
// it never runs far past the margin.
int32_t TLineBreakRun::JoinsAssignment(const TTokInfo& assign) const
{
    const int64_t limit = S.RightMargin;
    int64_t width = assign.LineWidth;
    if (width < 1 || width > limit) return -1;
    int32_t depth = 0;
    int breaks = 0;         // line breaks right after the ":="
    bool onlyBlanks = true; // nothing but blanks since the ":="
    for (size_t j = size_t(assign.Index) + 1; j < T.size(); ++j) {
        const TToken& t = T[j];
        if (t.Kind == tkWhitespace || t.Kind == tkEof) continue;
        if (t.Kind == tkLineBreak) {
            // A blank line after the ":=" keeps the break, unless the
            // re-indenter folds every blank line away: then the next run
            // would find one break and join it.
            if (onlyBlanks && ++breaks > 1 && S.MaxConsecutiveBlankLines > 0) return -1;
            continue;
        }
        onlyBlanks = false;
        if (t.Kind == tkKeyword) {
            TTag w = ClassifyWord(t.Text);
            if (w == TTag::Begin || w == TTag::End) return -1;
        }
        width += int64_t(t.Text.size()) + 1;
        if (width > limit) return -1;
        if (t.Kind == tkSymbol) {
            TTag s = ClassifySymbol(t.Text);
            if (IsOpenTag(s)) ++depth;
            else if (IsCloseTag(s)) depth = std::max(0, depth - 1);
            else if (s == TTag::Semicolon && depth == 0) return int32_t(j);
        }
    }
    return -1;
}

// The width the bracketed list would have joined on one line: from the first
// token of the opening bracket's line through the closing bracket (through
// the opening one when it is never closed), one blank between tokens, no
// indentation. Stops counting once the width passes the limit.
int64_t TLineBreakRun::BracketLineWidth(const TTokInfo& open, int64_t limit)
{
    if (Match.empty()) {
        // Each bracket's partner, found once for the whole text.
        Match.assign(T.size(), -1);
        std::vector<int32_t> stack;
        for (int32_t j = 0; j < int32_t(T.size()); ++j) {
            if (T[j].Kind != tkSymbol) continue;
            TTag s = ClassifySymbol(T[j].Text);
            if (IsOpenTag(s)) stack.push_back(j);
            else if (IsCloseTag(s) && !stack.empty()) {
                Match[stack.back()] = j;
                stack.pop_back();
            }
        }
    }
    int64_t width = open.LineWidth;
    const int32_t close = Match[open.Index];
    for (int32_t j = open.Index + 1; j <= close && width <= limit; ++j)
        if (!IsGapKind(T[j].Kind)) width += int64_t(T[j].Text.size()) + 1;
    return width;
}

bool NothingToDo(const TFormatterSettings& s)
{
    if (s.KeepUserLinebreaks) return true;
    if (s.ElseOnSameLineAsEnd || s.JoinWrappedAssignment) return false;
    const TLfCase lf[] = {
        s.NewLineBeforeBegin,           s.NewLineBetweenElseAndIf,       s.NewLineBeforeThen,
        s.NewLineAfterUses,             s.NewLineAfterBegin,             s.NewLineBeforeSimpleInstruction,
        s.NewLineAfterSemicolon,        s.NewLineForEachUseElement,      s.NewLineAfterLabel,
        s.NewLineForEachVarAndConstElement, s.NewLineForEachLabelElement, s.NewLineInPropertyDeclaration,
        s.NewLineParamTypesInFunction,  s.NewLineParamValuesInFunction,  s.NewLineFunctionType,
    };
    for (TLfCase v : lf)
        if (v != lfAsIs) return false;
    return s.NewLineInClassInheritances == lxAsIs && s.FormatArrayInitialization == lxAsIs;
}

} // namespace

std::vector<TToken> TDelphiLineBreaker::Apply(std::vector<TToken> ATokens, const TFormatterSettings& ASettings,
                                              bool AStartsInAsm)
{
    if (NothingToDo(ASettings)) return ATokens;
    bool genericGe = false;
    std::vector<TGapEdit> edits = TLineBreakRun(ATokens, ASettings, AStartsInAsm).Run(genericGe);
    if (genericGe) {
        // Read the "=" the spacer will split off, as the next run reads it.
        ATokens = SplitDeclaredGenericCloses(std::move(ATokens));
        edits = TLineBreakRun(ATokens, ASettings, AStartsInAsm).Run(genericGe);
    }
    if (edits.empty()) return ATokens;

    const std::vector<TToken> replacements = {MakeSpaceToken(), MakeLineBreakToken(FirstLineBreakText(ATokens))};
    std::vector<TTokenSplice> splices;
    splices.reserve(edits.size());
    for (const TGapEdit& e : edits) splices.push_back(TTokenSplice{e.First, e.Last, e.ToLineBreak ? 1 : 0});
    SpliceTokens(ATokens, splices, replacements);
    return ATokens;
}

} // namespace kavo::formatter
