// The per-line rule of the re-indenter: from the classification of a line
// and the entries it closes, through its indentation, to what it opens and
// the continuations it leaves for the next line; with the stack operations
// and the questions the rule asks about tokens.

#include "engine/Reindenter.h"

namespace kavo::formatter {

namespace {

using EK = TEntryKind;

} // namespace

// ---------------------------------------------------------------------------
// Stack

bool TReindenter::InClassBody() const
{
    for (int32_t n = FState.Stack.TopNode(); n >= 0; n = FState.Stack.NodeBelow(n))
        if (FState.Stack.NodeValue(n).Kind != EK::ekSection) return FState.Stack.NodeValue(n).Kind == EK::ekClassBody;
    return false;
}

size_t TReindenter::CountCodeEntries() const
{
    return FState.Stack.Summary().CodeEntries;
}

void TReindenter::Push(const TIndentEntry& e)
{
    TIndentEntry n = e;
    n.Serial = ++FPushes;
    FState.Stack.push_back(n);
}

void TReindenter::PushBlock(int32_t Indent, int32_t ParenDepth)
{
    TIndentEntry e;
    e.Kind = EK::ekBlock;
    e.Body = e.CaseOpener = e.LabelIndent = Indent;
    e.ParenDepth = ParenDepth;
    Push(e);
}

void TReindenter::PushCont(int32_t Body, bool ContThen, int32_t ParenDepth, bool ContExpr)
{
    TIndentEntry e;
    e.Kind = EK::ekCont;
    e.Body = e.CaseOpener = e.LabelIndent = Body;
    e.ContThen = ContThen;
    e.ContExpr = ContExpr;
    e.ParenDepth = ParenDepth;
    Push(e);
}

void TReindenter::PushCase(int32_t Opener, int32_t ParenDepth)
{
    TIndentEntry e;
    e.Kind = EK::ekCase;
    e.CaseOpener = Opener;
    e.LabelIndent = Add(Opener, FCaseLabelStep);
    e.Body = Add(e.LabelIndent, FCaseContentStep);
    e.ExpectingLabel = true;
    e.ParenDepth = ParenDepth;
    Push(e);
}

void TReindenter::PushEntry(TEntryKind Kind, int32_t CaseOpener, int32_t Body, int32_t ParenDepth, bool InitFinal)
{
    TIndentEntry e;
    e.Kind = Kind;
    e.CaseOpener = CaseOpener;
    e.Body = e.LabelIndent = Body;
    e.ParenDepth = ParenDepth;
    e.InitFinal = InitFinal;
    Push(e);
}

void TReindenter::Pop()
{
    FState.Stack.pop_back();
}

void TReindenter::PopTo(size_t Count)
{
    while (FState.Stack.size() > Count) Pop();
}

void TReindenter::PopContinuations()
{
    while (TopIs(EK::ekCont)) Pop();
}

// Pops the sections on top that stand above the first ACount entries (those
// of an anonymous method an assignment assigns).
void TReindenter::PopSectionsAbove(size_t ACount)
{
    while (TopIs(EK::ekSection) && FState.Stack.size() > ACount) Pop();
}

// Pops the declaration sections on top; a unit part's entry stays open
// across its sections unless AUnitPart asks for it too.
void TReindenter::PopSections(bool AUnitPart)
{
    while (TopIs(EK::ekSection) && (AUnitPart || !FState.Stack.back().UnitSection)) Pop();
}

// ---------------------------------------------------------------------------
// Token questions

std::u16string_view TReindenter::TextOf(int32_t Index) const
{
    for (const auto& [i, text] : FRecased)
        if (i == Index) return text;
    return FTokens[size_t(Index)].Text.view();
}

int32_t TReindenter::FirstNonBlank(int32_t From, int32_t To) const
{
    for (int32_t i = From; i <= To; ++i) {
        TTokenKind k = FTokens[size_t(i)].Kind;
        if (k != tkWhitespace && k != tkEof) return i;
    }
    return -1;
}

int32_t TReindenter::LastCodeToken(int32_t From, int32_t To) const
{
    for (int32_t i = To; i >= From; --i) {
        TTokenKind k = FTokens[size_t(i)].Kind;
        if (IsCodeKind(k) && !InInertBranch(i)) return i;
    }
    return -1;
}

bool TReindenter::IsRoutineStart(int32_t Index) const
{
    if (FTokens[size_t(Index)].Kind != tkKeyword) return false;
    TTag t = Tag(Index);
    if (IsRoutineWord(t)) return true;
    if (t != TTag::Class) return false;
    int32_t n = NextCode(Index);
    if (n < 0) return false;
    // "class operator" declares a routine just like "class function".
    return (FTokens[size_t(n)].Kind == tkKeyword && IsRoutineWord(Tag(n))) ||
           (FTokens[size_t(n)].Kind == tkIdentifier && Tag(n) == TTag::Operator);
}

bool TReindenter::NextIsStructural(int32_t Index) const
{
    int32_t n = NextCode(Index);
    if (n < 0) return true;
    if (FTokens[size_t(n)].Kind == tkKeyword) {
        TTag t = Tag(n);
        if (IsSectionWord(t) || t == TTag::Begin || t == TTag::Asm || t == TTag::End ||
            t == TTag::Initialization || t == TTag::Finalization)
            return true;
    }
    return IsRoutineStart(n);
}

// The token ends a unit part: interface, implementation, initialization,
// finalization or the final end.
bool TReindenter::EndsUnitPart(int32_t Index) const
{
    if (Index < 0 || FTokens[size_t(Index)].Kind != tkKeyword) return false;
    const TTag t = Tag(Index);
    if (t == TTag::End) return IsFinalEnd(Index);
    return IsUnitSectionWord(t) || t == TTag::Initialization || t == TTag::Finalization;
}

// The keyword end followed by ".".
bool TReindenter::IsFinalEnd(int32_t Index) const
{
    if (!IsKw(Index, TTag::End)) return false;
    const int32_t n = NextCode(Index);
    return n >= 0 && IsSym(n, TTag::Dot);
}

bool TReindenter::IsClassBodyOpener(int32_t Index) const
{
    return FClassBodyStep != 0 && FTokens[size_t(Index)].Kind == tkKeyword && IsTypeBodyWord(Tag(Index)) &&
           FTypeBodyOpeners.At(Index);
}

// Every type body opener whose end closes it before a word that no type body
// spans (begin, implementation ...) or the end of the text, with that end,
// in ascending order of the opener. One forward walk: each end closes the
// innermost open body.
std::vector<std::pair<int32_t, int32_t>> TReindenter::TypeBodyEnds() const
{
    std::vector<std::pair<int32_t, int32_t>> ends;
    std::vector<size_t> open; // positions in ends of the bodies still open
    for (size_t i = 0; i < FTokens.size(); ++i) {
        if (FTokens[i].Kind != tkKeyword) continue;
        const TTag t = Tag(int32_t(i));
        if (IsTypeBodyWord(t)) {
            if (FTypeBodyOpeners.At(int32_t(i))) {
                open.push_back(ends.size());
                ends.emplace_back(int32_t(i), -1);
            }
        } else if (t == TTag::End) {
            if (!open.empty()) {
                ends[open.back()].second = int32_t(i);
                open.pop_back();
            }
        } else if (t == TTag::Begin || t == TTag::Asm || t == TTag::Try || t == TTag::Repeat ||
                   t == TTag::Implementation || t == TTag::Initialization || t == TTag::Finalization) {
            open.clear();
        }
    }
    std::erase_if(ends, [](const std::pair<int32_t, int32_t>& e) { return e.second < 0; });
    return ends;
}

// The verdict of the routine-has-body scan for every start position, built
// once in a backward pass. A type body declared after the start (its opener
// through its end) is stepped over, so the end of a local record or class
// does not end the scan.
void TReindenter::BuildBodyScan()
{
    FBodyScanBuilt = true;
    const size_t n = FTokens.size();
    FBodyScan.assign(n + 1, 0);
    const std::vector<std::pair<int32_t, int32_t>> typeEnds = TypeBodyEnds();
    size_t nextEnd = typeEnds.size(); // typeEnds[nextEnd - 1] is the last opener at or before i
    for (size_t i = n; i-- > 0;) {
        const TToken& t = FTokens[i];
        uint8_t v = FBodyScan[i + 1];
        if (t.Kind == tkDirective) {
            if (IsIncludeDirective(t.Text.view())) v = 0;
        } else if (IsWordKind(t.Kind)) {
            const TTag tag = Tag(int32_t(i));
            while (nextEnd > 0 && size_t(typeEnds[nextEnd - 1].first) > i) --nextEnd;
            const int32_t typeEnd =
                nextEnd > 0 && size_t(typeEnds[nextEnd - 1].first) == i ? typeEnds[nextEnd - 1].second : -1;
            if (typeEnd >= 0)
                v = FBodyScan[size_t(typeEnd) + 1];
            else if ((tag == TTag::Begin || tag == TTag::Asm) && t.Kind == tkKeyword && i > 0 &&
                     (FTokens[i - 1].Kind == tkWhitespace || FTokens[i - 1].Kind == tkLineBreak))
                v = 1;
            else if (tag == TTag::End || tag == TTag::Implementation || tag == TTag::Interface ||
                     tag == TTag::Forward || tag == TTag::External)
                v = 0;
        }
        FBodyScan[i] = v;
    }
}

bool TReindenter::RoutineHasBody(int32_t First)
{
    if (!FBodyScanBuilt) BuildBodyScan();
    return FBodyScan[size_t(First) + 1] != 0;
}

bool TReindenter::StartsWithRoutineDirective(int32_t From, int32_t To) const
{
    for (int32_t i = From; i <= To; ++i) {
        TTokenKind k = FTokens[size_t(i)].Kind;
        if (k == tkDirective || k == tkWhitespace || k == tkLineBreak) continue;
        return IsWordKind(k) && IsRoutineDirectiveTag(Tag(i));
    }
    return false;
}

bool TReindenter::NextIsRoutineDirective(int32_t Index) const
{
    int32_t n = NextCode(Index);
    return n >= 0 && IsWordKind(FTokens[size_t(n)].Kind) && IsRoutineDirectiveTag(Tag(n));
}

bool TReindenter::IsLabelLine(int32_t LineFirst, int32_t LineLast, int32_t First) const
{
    if (FLabelMode == unNo || FTokens[size_t(First)].Kind != tkIdentifier) return false;
    if (TopKind() != EK::ekBlock && TopKind() != EK::ekCont) return false;
    const int32_t next = NextCode(First);
    if (next < 0 || next > LineLast || !IsSym(next, TTag::Colon)) return false;
    for (int32_t i = LineFirst - 1; i >= 0; --i) {
        TTokenKind k = FTokens[size_t(i)].Kind;
        if (k == tkComment || k == tkWhitespace || k == tkLineBreak) continue;
        if (k == tkKeyword) {
            TTag t = Tag(i);
            if (t == TTag::Var || t == TTag::Const || t == TTag::Out || t == TTag::Threadvar) return false;
        }
        break;
    }
    return true;
}

int32_t TReindenter::ExistingIndentWidth(int32_t LineFirst, int32_t LineLast) const
{
    if (LineFirst > LineLast || FTokens[size_t(LineFirst)].Kind != tkWhitespace) return 0;
    int64_t w = 0;
    for (char16_t ch : FTokens[size_t(LineFirst)].Text) w += ch == u'\t' ? FTabWidth : 1;
    return Sat(w);
}

int64_t TReindenter::LeadingColumn(int32_t LineFirst, int32_t First) const
{
    int64_t col = 0;
    for (int32_t i = LineFirst; i < First; ++i) {
        if (FTokens[size_t(i)].Kind != tkWhitespace) continue;
        for (char16_t ch : FTokens[size_t(i)].Text) col = ch == u'\t' ? (col / FTabWidth + 1) * FTabWidth : col + 1;
    }
    return col;
}

int32_t TReindenter::LineContentEnd(int32_t First, int32_t LineLast) const
{
    int32_t e = LineLast;
    while (e > First && FTokens[size_t(e)].Kind == tkEof) --e;
    if (FSettings.TrimTrailingWhitespace)
        while (e > First && FTokens[size_t(e)].Kind == tkWhitespace) --e;
    return e;
}

// ---------------------------------------------------------------------------
// The per-line rule

void TReindenter::ReindentLine(int32_t LineFirst, int32_t LineLast, std::u16string_view Break)
{
    FRecased.clear();
    const int32_t above = std::exchange(FCommentAbove, -1);
    const TLineFacts f = ReadLine(LineFirst, LineLast, Break);
    if (f.First < 0) {
        EmitBlankLine(f);
        return;
    }
    TLinePlace p;
    if (FState.Asm.Inside) {
        PassAsmLine(f, p);
        return;
    }
    // Each step sees the effects of the ones before it.
    CloseWhatTheLineEnds(f, p);
    CloseEntriesBeforeIndent(f);
    ComputeIndent(f, p);
    OutdentCommentBeforeCloser(f, p);
    OutdentLabel(f, p);
    IndentBracketLine(f, p);
    IndentContinuedLine(f, p);
    IndentRoutineDirective(f, p);
    StandUnderCommentAbove(f, p, above);
    RecaseVisibilityWords(f);
    WriteLine(f, p);
    FollowLine(f, p);
}

// What a written line opens and closes, and what it leaves for the next.
void TReindenter::FollowLine(const TLineFacts& f, TLinePlace& p)
{
    WalkBlockKeywords(f, p);
    OpenSections(f, p);
    NoteAnonymousHeader(f);
    OpenRoutine(f, p);
    OpenContinuations(f, p);
    TrackCondition(f, p);
    TrackAssignment(f, p);
    TrackCaseBranch(f, p);
    TrackExpressionIfs();
    TrackBrackets(p);
    TrackStatementCont(f, p);
}

// A line inside an asm block goes out as written, moved with the line that
// opened the block. The end that closes the block, first on its line, stands
// at the column of that line; from that end on, the line is followed as any
// other ("end else begin").
void TReindenter::PassAsmLine(const TLineFacts& f, TLinePlace& p)
{
    if (IsKw(f.First, TTag::End)) {
        p.Indent = FState.AsmLineIndent;
        p.Reindent = true;
        WriteLine(f, p);
    } else {
        EmitAsmLine(f, p);
    }
    int32_t closer = -1;
    for (int32_t i = f.LineFirst; i <= f.LineLast && closer < 0; ++i)
        if (FTokens[size_t(i)].Kind == tkKeyword &&
            FState.Asm.Follow(Tag(i), TAsmBlock::FollowsGap(FTokens, size_t(i))) == TAsmBlock::asCloses)
            closer = i;
    if (closer < 0) return;
    TLineFacts rest = f;
    rest.First = rest.Lead = closer;
    rest.Kind = tkKeyword;
    rest.Kw = TTag::End;
    rest.IsCode = rest.Closer = true;
    ScanLineFacts(rest);
    p.StmtLevel = FState.BracketDepth <= TopParenDepth();
    FollowLine(rest, p);
}

// How far the lines of an asm block that a line moved by AMoved opens move
// with it. In a later branch of a region whose first branch left an asm
// block open, the lines after the region belong to both blocks, and the
// first branch decides: every line of them moves as far as its opener did.
int32_t TReindenter::AsmShiftOfBranches(int32_t AMoved) const
{
    // The innermost later branch the line stands in: of a frame, or of the
    // lines of a cbShared branch (inside the frames open when they began).
    const TReindentState* first = nullptr;
    for (size_t k = FCondFrames.size(); k-- > 0 && !first;) {
        if (FInBranchLines && k < FBranchFrames) first = &FBranchSaved;
        else if (FCondFrames[k].HaveChosen) first = &FCondFrames[k].Chosen;
    }
    if (!first && FInBranchLines) first = &FBranchSaved;
    return first && first->Asm.Inside ? first->AsmShift : AMoved;
}

// An end or until closes the continuations on top and the entry below them;
// a routine whose body that block was closes with it, unless the block was
// opened on the routine's own header line (AHeaderLine, pushes after
// APushesBefore): the routine entry below it then belongs to an enclosing
// routine and stays open. Returns the conditional expressions open where the
// block began.
int32_t TReindenter::CloseBlockAtEnd(bool AHeaderLine, uint32_t APushesBefore)
{
    PopContinuations();
    const bool wasBlock = TopIs(EK::ekBlock);
    const bool pushedHere = AHeaderLine && !FState.Stack.empty() && FState.Stack.back().Serial > APushesBefore;
    const int32_t exprIfs = FState.Stack.empty() ? 0 : FState.Stack.back().ExprIfs;
    Pop();
    if (wasBlock && TopIs(EK::ekRoutine) && !pushedHere) Pop();
    return exprIfs;
}

// What a ";" ends, at statement depth or at the end of a line inside
// brackets: the continuations of the statement's thens, dos and elses, a
// condition spread over lines, an assignment spread over lines (one that
// assigns an anonymous method ends with its body's end instead), and a case
// branch, so that the next line of the case is a label. Whether the
// statement is left open is read again from the whole line at its end
// (TrackStatementCont); the write here stands only on a directive line that
// holds code and does not end in ";" or ",". The conditional expressions
// open after the line come from the line's own count (TrackExpressionIfs).
void TReindenter::EndStatement()
{
    PopContinuations();
    TExprConts& open = FState.Cont.Expr;
    open.Close(TContBy::Condition);
    const TExprCont* assign = open.Of(TContBy::Assignment);
    if (assign && !assign->AnonPending) EndAssignment();
    FState.Cont.Stmt.Open = false;
    if (TopIs(EK::ekCase) && !FState.Stack.back().ExpectingLabel && !FState.Stack.back().InElse)
        FState.Stack.ChangeBack([](TIndentEntry& e) { e.ExpectingLabel = true; });
}

// Ends an assignment spread over lines, with the sections of the anonymous
// method it assigns.
void TReindenter::EndAssignment()
{
    const TExprCont* assign = FState.Cont.Expr.Of(TContBy::Assignment);
    if (!assign) return;
    if (assign->AnonPending)
        PopSectionsAbove(assign->StackSize);
    FState.Cont.Expr.Close(TContBy::Assignment);
}

// The facts of a line, before any of its steps: its class by its lead token
// (a comment followed by code is a code line) and, outside asm blocks, the
// one walk over its tokens. Nothing changes them afterwards.
TReindenter::TLineFacts TReindenter::ReadLine(int32_t LineFirst, int32_t LineLast, std::u16string_view Break)
{
    TLineFacts f;
    f.PushesBefore = FPushes;
    f.LineFirst = LineFirst;
    f.LineLast = LineLast;
    f.Break = Break;
    f.First = FirstNonBlank(LineFirst, LineLast);
    if (f.First < 0) return f;
    f.Lead = f.First;
    if (FTokens[size_t(f.First)].Kind == tkComment) {
        int32_t i = f.First;
        while (i < LineLast && (FTokens[size_t(i)].Kind == tkComment || FTokens[size_t(i)].Kind == tkWhitespace)) ++i;
        if (IsCodeKind(FTokens[size_t(i)].Kind)) f.Lead = i;
    }
    f.Kind = FTokens[size_t(f.Lead)].Kind;
    f.IsCode = IsCodeKind(f.Kind);
    f.Kw = f.Kind == tkKeyword ? Tag(f.Lead) : TTag::None;
    if (FState.Asm.Inside) return f;
    // The lists of a package file stand like uses.
    if (FPackage && f.Kind == tkIdentifier && (Tag(f.Lead) == TTag::Requires || Tag(f.Lead) == TTag::Contains))
        f.Kw = Tag(f.Lead);
    ScanLineFacts(f);
    f.NonCodeIndented = (f.Kind == tkComment && FSettings.IndentComments != icNo) ||
                        (f.Kind == tkDirective && FSettings.IndentCompilerDirectives);
    if (f.Kind == tkComment && f.NonCodeIndented) {
        const int32_t n = NextCode(f.First);
        f.CommentCont = n >= 0 && IsContinuationHead(n);
    }
    f.Closer = f.IsCode && IsCloserWord(f.Kw);
    f.TypeContinues = f.IsCode && ContinuesWithType();
    return f;
}

// Closes what an else or a closer at the start of the line ends; an else
// there is paired here (ElseTarget).
void TReindenter::CloseWhatTheLineEnds(const TLineFacts& f, TLinePlace& p)
{
    p.ElseInScope = f.IsCode && f.Kw == TTag::Else && ElseInScope(FState.BracketDepth, FState.BareExprIfs);
    p.ElseIndent = -1;
    if (p.ElseInScope) {
        const TElseTarget target = PairElse(false, FState.BareExprIfs);
        p.ElsePairsWithIf = target.PairsWithIf;
        p.ElseIndent = target.Indent;
    } else if (f.Closer) {
        PopContinuations();
    }
}

// Pairs an else with what it ends, as the compiler reads it, and closes what
// it ends; an else at the start of a line and one in mid-line both come here.
// In mid-line, the then of an if met earlier on the same line takes it first
// (that if opened no entry when it was a conditional expression's); an else
// in mid-line that pairs with no if closes nothing. AExprIfs: the
// conditional expressions open at the else.
TReindenter::TElseTarget TReindenter::PairElse(bool AMidLine, int32_t AExprIfs)
{
    TElseTarget target;
    if (AMidLine && !FLineThens.empty()) {
        const int32_t at = FLineThens.back();
        FLineThens.pop_back();
        target.OfLine = true;
        target.PairsWithIf = at >= 0;
        if (at >= 0) PopTo(size_t(at));
        return target;
    }
    target = ElseTarget(AExprIfs);
    if (!AMidLine || target.PairsWithIf) PopTo(target.Keep);
    return target;
}

// An else met at bracket depth ADepth with AExprIfs conditional expressions
// open is a statement's else: neither inside brackets opened after the
// innermost entry nor the else of a conditional expression that opened no
// continuation. Alike for an else that starts its line and one in mid-line.
bool TReindenter::ElseInScope(int32_t ADepth, int32_t AExprIfs) const
{
    const bool exprElse = AExprIfs > 0;
    const bool contExprAbove = exprElse && FState.Stack.Summary().ContExprInRun;
    return ADepth <= TopParenDepth() && (!exprElse || contExprAbove);
}

// The innermost if whose then is open in the run of continuations on top
// takes the else, and the else lines up with that if's line. With no such
// if, the else belongs to the statement below the run: a case's own else
// (at the labels or at the case line) or the else of a try's exception
// handlers (at the handlers). Every if that may still take an else has a
// continuation of its then on the stack, also when the then is followed by
// more on its line, so the compiler's pairing is read from the stack alone.
// With no conditional expression open at the else (AExprIfs 0), it is a
// statement's else, which passes over the thens of conditional expressions
// that ended lines before it.
TReindenter::TElseTarget TReindenter::ElseTarget(int32_t AExprIfs) const
{
    const TEntrySummary s = FState.Stack.Summary();
    const int32_t then = AExprIfs > 0 ? s.ContThenIndex : s.StmtThenIndex;
    TElseTarget r;
    if (then >= 0) {
        r.PairsWithIf = true;
        r.Keep = size_t(then);
        r.Indent = NonNeg(int64_t(AExprIfs > 0 ? s.ContThenBody : s.StmtThenBody) - FContinuationStep);
        return r;
    }
    r.Keep = size_t(s.OwnerIndex + 1);
    if (s.OwnerIndex < 0)
        r.Indent = 0;
    else if (s.OwnerKind == EK::ekCase)
        r.Indent = FSettings.IndentCaseElse ? s.OwnerLabel : s.OwnerOpener;
    else
        r.Indent = s.OwnerBody;
    return r;
}

// Closes the sections and anonymous-method scopes that end before this line.
void TReindenter::CloseEntriesBeforeIndent(const TLineFacts& f)
{
    const bool level0 = FState.BracketDepth == 0;
    // A visibility word ends the sections nested in a class body.
    if (FNestedSectionStep > 0 && level0 && f.IsCode && TopIs(EK::ekSection) && f.Kind == tkIdentifier &&
        Tag(f.Lead) == TTag::Visibility)
        PopSections();
    // A comment or directive line before a structural line ends the sections,
    // and the unit part too before the word that ends it.
    if (FSectionStep > 0 && level0 && !FState.Stack.empty() && TopIs(EK::ekSection) && !TopIsInitFinalSection() &&
        (f.Kind == tkComment ||
         (f.Kind == tkDirective && (CondRole(f.First) == cdNone || CondRole(f.First) == cdIf))) &&
        !InClassBody() && NextIsStructural(f.First))
        PopSections(EndsUnitPart(NextCode(f.First)));
    // Sections opened inside brackets that have closed.
    while (TopIs(EK::ekSection) && FState.Stack.back().ParenDepth > FState.BracketDepth) Pop();
    if (FState.AnonDeclDepth > 0 && FState.BracketDepth < FState.AnonDeclDepth) FState.AnonDeclDepth = 0;
    // Anonymous method scopes: their sections end at their begin.
    const bool anonHere = FState.AnonDeclDepth > 0 && FState.BracketDepth == FState.AnonDeclDepth;
    const TExprCont* assign = FState.Cont.Expr.Of(TContBy::Assignment);
    const bool assignAnonHere =
        assign && assign->AnonPending && level0 && FState.Stack.size() <= assign->StackSize + 1;
    if ((anonHere || assignAnonHere) && f.IsCode) {
        const bool section = IsNonUnitSectionWord(f.Kw);
        const bool bodyWord = f.Kw == TTag::Begin || f.Kw == TTag::Asm || f.Kw == TTag::End;
        if (section || bodyWord) {
            if (anonHere)
                while (TopIs(EK::ekSection) && FState.Stack.back().ParenDepth >= 1) Pop();
            else
                PopSectionsAbove(assign->StackSize);
            if (bodyWord) FState.AnonDeclDepth = 0;
        }
    }
    // A section word ends the open sections; a routine header, begin, end,
    // initialization or finalization does too.
    const bool base = FSectionStep >= 1 && level0 && f.IsCode;
    // ("TFoo =" then "interface" on the next line is a type, no unit part.)
    if (base && IsSectionWord(f.Kw) && !(f.TypeContinues && IsTypeBodyWord(f.Kw)) &&
        (FState.Stack.empty() || TopIs(EK::ekSection) || (FNestedSectionStep >= 1 && TopIs(EK::ekClassBody))) &&
        !TopIsInitFinalSection()) {
        PopSections(IsUnitSectionWord(f.Kw));
        return;
    }
    // asm starts a routine body just as begin does ("var ... asm ... end;").
    // A routine word after "TFunc =" is the procedural type the declaration
    // continues with.
    if (base && TopIs(EK::ekSection) &&
        ((IsRoutineStart(f.Lead) && !f.TypeContinues) || f.Kw == TTag::Begin || f.Kw == TTag::Asm || f.Kw == TTag::End ||
         f.Kw == TTag::Initialization || f.Kw == TTag::Finalization)) {
        const bool endsInitFinal = f.Kw == TTag::End || f.Kw == TTag::Initialization || f.Kw == TTag::Finalization;
        // The final end and initialization or finalization end the unit part.
        const bool endsUnitPart = f.Kw == TTag::Initialization || f.Kw == TTag::Finalization ||
                                  (f.Kw == TTag::End && OnlySections());
        if (!TopIsInitFinalSection() || endsInitFinal) PopSections(endsUnitPart);
    }
}

// The line's place from the innermost entry.
void TReindenter::ComputeIndent(const TLineFacts& f, TLinePlace& p)
{
    const bool level0 = FState.BracketDepth == 0;
    const bool inCase = TopIs(EK::ekCase);
    p.StmtLevel = FState.BracketDepth <= TopParenDepth();
    p.CaseLabel = inCase && FState.Stack.back().ExpectingLabel && !p.ElseInScope;
    p.CaseEntry = FState.Stack.Summary().NearestCase;
    p.CaseElse = p.ElseInScope && inCase && !p.ElsePairsWithIf;

    if (FState.Stack.empty()) {
        if (f.IsCode && level0) {
            p.Indent = 0;
            p.Reindent = true;
        } else {
            p.Indent = ExistingIndentWidth(f.LineFirst, f.LineLast);
            p.Reindent = false;
            p.OwnPlace = true;
        }
        return;
    }

    const TIndentEntry& t = FState.Stack.back();
    if (t.Kind != EK::ekCase) {
        // A comment line stands with the code line it introduces.
        TTag kw = f.Kw;
        if (f.Kind == tkComment && f.NonCodeIndented) {
            const int32_t n = NextCode(f.First);
            kw = n >= 0 && FTokens[size_t(n)].Kind == tkKeyword ? Tag(n) : TTag::None;
        }
        if (p.ElseIndent >= 0)
            p.Indent = p.ElseIndent;
        else if (t.Kind == EK::ekCont && (((!FBeginEndOn || t.AfterEndElse) && kw == TTag::Begin) ||
                                          (t.ElseChain && kw == TTag::If)))
            // (An if after "if ... then ... else" on one line, or after
            // "end else", is the next link of a chain, at the column of the
            // line before.)
            p.Indent = NonNeg(int64_t(t.Body) - FContinuationStep);
        else if (t.Kind == EK::ekClassBody && (f.Closer || (f.IsCode && Tag(f.Lead) == TTag::Visibility)))
            p.Indent = t.CaseOpener;
        else if (f.Closer)
            p.Indent = NonNeg(int64_t(t.Body) - FBlockStep);
        else
            p.Indent = t.Body;
        p.Reindent = f.IsCode || f.NonCodeIndented;
        if (t.Kind == EK::ekRoutine && FTopRoutineStep == 0 && FInnerRoutineStep == 0 && level0 &&
            (IsRoutineStart(f.Lead) || f.Kind == tkComment || f.Kind == tkDirective)) {
            p.Indent = ExistingIndentWidth(f.LineFirst, f.LineLast);
            p.Reindent = false;
            p.OwnPlace = true;
        }
        if (TopIsInitFinalSection() && !FSettings.IndentInitializationContents && level0) {
            p.Indent = ExistingIndentWidth(f.LineFirst, f.LineLast);
            p.Reindent = false;
            p.OwnPlace = true;
        }
        return;
    }

    if (f.Closer && f.Kw == TTag::End)
        p.Indent = t.CaseOpener;
    else if (p.ElseInScope)
        p.Indent = p.ElseIndent;
    else if (!t.ExpectingLabel) {
        int32_t w = t.Body;
        if (t.InElse) {
            if (FCaseElseOwnBody && !FSettings.IndentCaseElse) w = Add(t.CaseOpener, FBlockStep);
            w = Add(w, FCaseElseExtra);
        }
        p.Indent = w;
    } else
        p.Indent = t.LabelIndent;
    p.Reindent = f.IsCode || f.NonCodeIndented;
}

// A comment line right above else, except or finally stands with that word.
void TReindenter::OutdentCommentBeforeCloser(const TLineFacts& f, TLinePlace& p)
{
    if (!f.NonCodeIndented || f.Kind != tkComment || FState.Stack.empty()) return;
    int32_t n = NextCode(f.First);
    if (n < 0 || !(IsKw(n, TTag::Else) || IsKw(n, TTag::Finally) || IsKw(n, TTag::Except))) return;
    // The comment lines up with the else, except or finally it stands above.
    if (IsKw(n, TTag::Else) && ElseInScope(FState.BracketDepth, FState.BareExprIfs))
        p.Indent = ElseTarget(FState.BareExprIfs).Indent;
    else if (!IsKw(n, TTag::Else) && TopIsCont() && FState.Stack.Summary().OwnerIndex >= 0)
        p.Indent = NonNeg(int64_t(FState.Stack.Summary().OwnerBody) - FBlockStep);
    else
        p.Indent = NonNeg(int64_t(p.Indent) - (TopIsCont() ? FContinuationStep : FBlockStep));
}

// A "//" comment alone on its line that goes on with the end-of-line comment
// of the line above (AAbove, its column as written) stands under it, as far
// as that comment moved: at the code column it would read as a comment on
// the next line. Only where it stands right of the column code is written
// at there.
void TReindenter::StandUnderCommentAbove(const TLineFacts& f, TLinePlace& p, int32_t AAbove) const
{
    if (AAbove < 0 || AAbove > CMaxWrittenIndent || f.Kind != tkComment || !IsLineComment(FTokens[size_t(f.First)]))
        return;
    const int32_t at = FTokens[size_t(f.First)].Offset;
    if (at <= 0 || !std::binary_search(FGoingOn.begin(), FGoingOn.end(), at)) return;
    const int32_t codeColumn = FDoNotIndentAfterPos >= 1 ? std::min(p.Indent, FDoNotIndentAfterPos) : p.Indent;
    if (!p.OwnPlace && AAbove <= codeColumn) return;
    p.Indent = AAbove;
    p.Reindent = true;
    p.UnderComment = true;
}

// The column the line's last token, a "//" comment after code on the line
// (or one that goes on with the comment above, AGoesOn), is written at, the
// line's first token standing at AAt (-1: where it was written); -1 when
// the line ends otherwise.
int32_t TReindenter::EndCommentColumn(const TLineFacts& f, int64_t AAt, bool AGoesOn) const
{
    int32_t last = f.LineLast;
    while (last > f.First && IsGapKind(FTokens[size_t(last)].Kind)) --last;
    if (!IsLineComment(FTokens[size_t(last)]) || (!AGoesOn && f.Last < 0 && !f.IsCode)) return -1;
    bool codeBefore = AGoesOn;
    int64_t col = AAt >= 0 ? AAt : LeadingColumn(f.LineFirst, f.First);
    for (int32_t i = f.First; i < last; ++i) {
        codeBefore = codeBefore || IsCodeKind(FTokens[size_t(i)].Kind);
        col = ColumnAfterText(col, FTokens[size_t(i)].Text.view(), FTabWidth);
        if (col < 0) return -1;
    }
    return codeBefore ? Sat(col) : -1;
}

// A goto label moves out by the label setting.
void TReindenter::OutdentLabel(const TLineFacts& f, TLinePlace& p)
{
    if (!f.IsCode || FState.Stack.empty() || !IsLabelLine(f.LineFirst, f.LineLast, f.Lead)) return;
    if (FLabelMode == unToOneIndent)
        p.Indent = NonNeg(int64_t(p.Indent) - FIndentSize);
    else if (FLabelMode == unToBlockIndent)
        p.Indent = NonNeg(int64_t(FState.Stack.back().Body) - FBlockStep);
}

// A line inside brackets: at the content of the innermost bracket open after
// its leading closing brackets. A comment line there stands with the content
// around it.
void TReindenter::IndentBracketLine(const TLineFacts& f, TLinePlace& p)
{
    const bool comment = f.Kind == tkComment && f.NonCodeIndented;
    if ((!f.IsCode && !comment) || FState.BracketDepth < 1) return;
    const bool keep = FSettings.KeepUserLinebreaks;
    if ((keep || comment) && FState.Stack.empty()) return;
    int32_t k = FState.BracketDepth;
    for (int32_t i = f.Lead; i <= f.LineLast && k >= 1; ++i) {
        if (FTokens[size_t(i)].Kind != tkSymbol || !IsCloseTag(Tag(i))) break;
        --k;
    }
    const bool inner = k > 0 && TopParenDepth() >= k;
    if (!keep || !FSettings.IndentBrackets) {
        if (!inner) {
            if (k > 0) {
                const TOpenBracket& b = FState.Brackets.At(size_t(k) - 1);
                p.Indent = FSettings.AlignAtOpenBracket && b.Col > 0 ? b.Col : Add(b.Indent, FContinuationStep);
            } else {
                p.Indent = FState.Brackets.Summary().Bottom;
            }
            p.Reindent = true;
        }
    } else if (k > 0) {
        p.Indent = Add(p.Indent, int64_t(k) * FIndentSize);
    }
}

// A line that continues an earlier one: the one rule that places it. A then
// or do that ends a condition spread over lines stands with the condition's
// first line; any other line is placed by the innermost of the open
// conditions and assignments spread over lines that still applies to it,
// else by the declaration or statement the code line before left open. A
// comment line between such lines is placed with them when the code after
// it continues them too.
void TReindenter::IndentContinuedLine(const TLineFacts& f, TLinePlace& p)
{
    const TContinuation& cont = FState.Cont;
    if (cont.Expr.Count == 0 && !cont.Stmt.Open) return;
    // The then or do that ends a condition spread over lines stands with the
    // condition's first line when the condition starts it (also where that
    // line is a link of an else chain, one step out from the branch).
    const TExprCont* cond = cont.Expr.Of(TContBy::Condition);
    if (f.IsCode && cond && cond->Leads && FState.BracketDepth == 0 && (f.Kw == TTag::Then || f.Kw == TTag::Do) &&
        !f.Closer && !p.ElseInScope) {
        p.Indent = cond->Base;
        p.Reindent = true;
        return;
    }
    auto place = [&](TContBy AKind, const TOpenCont& AOpen) {
        const TContRule& r = CContRules[size_t(AKind) - 1];
        if (!StillApplies(r, AOpen, f, p)) return false;
        // One step, or one per open conditional expression inside it.
        const int32_t steps = r.InExpression ? std::max(1, FState.BareExprIfs) : 1;
        p.ContBy = AKind;
        p.Indent = Add(AOpen.Base, int64_t(steps) * FContinuationStep);
        p.Reindent = true;
        return true;
    };
    for (uint8_t i = cont.Expr.Count; i-- > 0;)
        if (place(cont.Expr.Items[i].Kind, cont.Expr.Items[i])) return;
    place(TContBy::Statement, cont.Stmt);
}

// How each kind of continuation holds on, in the order of TContBy.
const TReindenter::TContRule TReindenter::CContRules[] = {
    // A condition: outside every bracket, whatever opened since.
    {TContBy::Condition, true, TContRule::anyStack, false, false},
    // An assignment: outside the brackets the innermost entry is not inside
    // (an anonymous method's block among arguments counts), and nothing
    // below it closed; the then and else of its conditional expressions
    // continue it.
    {TContBy::Assignment, false, TContRule::notDeeper, true, false},
    // A heading after its parameter list, a property, a declaration, a
    // method chain: as long as nothing has opened or closed since.
    {TContBy::Statement, false, TContRule::sameStack, false, true},
};

// Whether the line continues the open continuation O of rule R: the common
// exclusions (a line that is no code and no comment above continuing code, a
// closer, an else, a lone ";", a then, do or else of its own, a stack not
// where the rule wants it), then what the kind asks of the line's head.
bool TReindenter::StillApplies(const TContRule& R, const TOpenCont& O, const TLineFacts& f,
                               const TLinePlace& p) const
{
    if (!O.Open || (!f.IsCode && !f.CommentCont) || f.Closer || p.ElseInScope) return false;
    // A lone ";" ends what the lines before it left open ("; override;"
    // goes on with a heading).
    if (f.IsCode && f.Last == f.Lead && IsSym(f.Lead, TTag::Semicolon)) return false;
    if (R.OutsideBrackets ? FState.BracketDepth != 0 : !p.StmtLevel) return false;
    const size_t n = FState.Stack.size();
    if (R.Anchor == TContRule::notDeeper && n > O.StackSize) return false;
    if (R.Anchor == TContRule::sameStack && !StackUnchangedSince(O)) return false;
    if (f.Kind == tkKeyword && IsThenDoElse(f.Kw) &&
        !(R.InExpression && FState.BareExprIfs >= 1 && (f.Kw == TTag::Then || f.Kw == TTag::Else)))
        return false;
    return !R.DeclarationHead || ContinuesDeclaration(f);
}

// The line may go on with the declaration or statement left open: it starts
// nothing of its own (a routine heading starts one unless a type follows),
// and is no directive of a heading, which follows its own setting.
bool TReindenter::ContinuesDeclaration(const TLineFacts& f) const
{
    const TStatementCont& sc = FState.Cont.Stmt;
    if (f.IsCode && !IsContinuationHead(f.Lead) && !(sc.TypeFollows && IsTypeBodyWord(f.Kw))) return false;
    // The names of a uses list are separated by commas: a name right after
    // a name or a file name starts another conditional branch's names.
    if (f.IsCode && f.Kind == tkIdentifier && TopIs(EK::ekSection) && FState.Stack.back().NameList) {
        const int32_t before = ScanBwd(FTokens, f.Lead - 1, 0, CSkipNonCode);
        if (before >= 0 && (FTokens[size_t(before)].Kind == tkIdentifier || FTokens[size_t(before)].Kind == tkString))
            return false;
    }
    if (IsRoutineStart(f.IsCode ? f.Lead : NextCode(f.First)) && !sc.TypeFollows) return false;
    return !(sc.Header && StartsWithRoutineDirective(f.Lead, f.LineLast));
}

// A code line that starts at token I may continue the line before it: it
// starts nothing of its own (a block, a section, a branch, a property, a
// visibility part) and is no list item written with a leading comma.
bool TReindenter::IsContinuationHead(int32_t I) const
{
    const TTokenKind k = FTokens[size_t(I)].Kind;
    const TTag t = Tag(I);
    if (k == tkSymbol) return t != TTag::Comma;
    if (k == tkIdentifier && t == TTag::Visibility) return false;
    if (k == tkKeyword || t == TTag::Requires || t == TTag::Contains)
        return !(IsThenDoElse(t) || IsCloserWord(t) || IsSectionWord(t) || IsConditionWord(t) || t == TTag::Begin ||
                 t == TTag::Asm || t == TTag::Try || t == TTag::Repeat || t == TTag::Case ||
                 t == TTag::Initialization || t == TTag::Finalization || t == TTag::Property);
    return true;
}

// The last code line ended in "=", ":" or "reference to" and nothing has
// opened or closed since: a routine word now starts a procedural type.
bool TReindenter::ContinuesWithType() const
{
    const TStatementCont& sc = FState.Cont.Stmt;
    return sc.Open && sc.TypeFollows && StackUnchangedSince(sc);
}

// Nothing has opened or closed since the continuation was noted.
bool TReindenter::StackUnchangedSince(const TOpenCont& AOpen) const
{
    return FState.Stack.size() == AOpen.StackSize &&
           (FState.Stack.empty() || FState.Stack.back().Serial == AOpen.TopSerial);
}

// The facts of the line that the steps ask about, from the one walk over its
// tokens (those of inert branches skipped): its last code token, whether ":=" or
// ":" stands outside its brackets, whether a block opens and closes again on
// it (a routine whose whole body is on its heading line), where a condition
// opens or ends, and the list of its keywords, brackets and semicolons with
// the code token before each, the width of the line up to it, its bracket
// depth and the conditional expressions open there, which the later steps
// walk instead of the line.
void TReindenter::ScanLineFacts(TLineFacts& f)
{
    int32_t depth = 0, blocks = 0, prev = -1;
    int32_t absDepth = FState.BracketDepth; // counted from the brackets open before the line
    int64_t width = 0;
    bool opened = false, hasIf = false;
    f.Last = -1;
    f.RoutineWordInBrackets = false;
    FLineEvents.clear();
    for (int32_t i = f.First; i <= f.LineLast; ++i) {
        const TTokenKind k = FTokens[size_t(i)].Kind;
        if (k != tkLineBreak && k != tkEof) width += int64_t(FTokens[size_t(i)].Text.size());
        if (!IsCodeToken(k) || InInertBranch(i)) continue;
        if (k != tkUnknown) f.Last = i;
        const TTag t = Tag(i);
        if (k == tkKeyword && depth == 0) NoteCondition(f, i, prev);
        if (k == tkSymbol) {
            if (depth == 0 && t == TTag::Assign) f.TopAssign = true;
            if (depth == 0 && t == TTag::Colon && f.TopColonAt < 0) f.TopColonAt = i;
            FollowBracket(t, depth);
            FollowBracket(t, absDepth);
        }
        if (k == tkKeyword || (k == tkSymbol && (IsOpenTag(t) || IsCloseTag(t) || t == TTag::Semicolon))) {
            FLineEvents.push_back({i, prev, Sat(width), absDepth, depth, 0});
        }
        prev = i;
        if (k == tkKeyword) {
            if (t == TTag::Try || t == TTag::Case || t == TTag::Repeat || t == TTag::Asm || t == TTag::Begin) {
                ++blocks;
                opened = true;
            } else if (t == TTag::End || t == TTag::Until) {
                if (blocks > 0) --blocks;
                if (opened && blocks == 0) f.OpensAndCloses = true;
            } else if (absDepth > 0 && (IsRoutineWord(t) || t == TTag::Class)) {
                f.RoutineWordInBrackets = true;
            } else if (t == TTag::If) {
                hasIf = true;
            }
        }
    }
    FLineStmtDepth = TopParenDepth();
    FLineExprIfsCarried = FState.BareExprIfs;
    // Most lines hold no if and start with none open: their events keep the
    // none they were scanned with.
    FLineExprIfsEnd = hasIf || FState.BareExprIfs > 0 ? CountExprIfs(0, FState.BareExprIfs) : 0;
}

// The conditional expressions open at statement depth when each event from
// the AFrom-th on is met, AOpen before it, one rule for every step that asks;
// returns those open after the line and lowers FLineExprIfsCarried to the
// fewest met. Every end is taken to close a block that began outside any
// conditional expression: the walk, which knows the block, counts again
// after an end whose block did not.
int32_t TReindenter::CountExprIfs(size_t AFrom, int32_t AOpen)
{
    const int32_t stmtDepth = FLineStmtDepth;
    int32_t exprIfs = AOpen, carried = FLineExprIfsCarried;
    for (auto it = FLineEvents.begin() + ptrdiff_t(AFrom), last = FLineEvents.end(); it != last; ++it) {
        TLineEvent& e = *it;
        e.ExprIfs = exprIfs;
        const TTag t = Tag(e.Index);
        if (t == TTag::If || t == TTag::Else || (exprIfs > 0 && (t == TTag::Semicolon || t == TTag::End ||
                                                                 t == TTag::Until || t == TTag::Begin))) {
            const TTokenKind pk = e.Prev >= 0 ? FTokens[size_t(e.Prev)].Kind : tkUnknown;
            exprIfs = FollowExprIfs(FTokens[size_t(e.Index)].Kind, t, pk, e.Prev >= 0 ? Tag(e.Prev) : TTag::None,
                                    e.Depth <= stmtDepth, exprIfs, 0, [&] {
                                        const int32_t n = NextCode(e.Index);
                                        return n >= 0 && IsKw(n, TTag::If);
                                    });
            carried = std::min(carried, exprIfs);
        }
    }
    FLineExprIfsCarried = carried;
    return exprIfs;
}

// A condition starts on the line when an if, while, with or for at the
// line's own bracket depth begins a statement (first on the line, or after a
// label, a ";" or a word that a statement follows) and its then or do is
// still to come; a then or do at that depth ends a condition spread over the
// lines before. (Keyword I at the line's depth, Before the code token before.)
void TReindenter::NoteCondition(TLineFacts& f, int32_t I, int32_t Before) const
{
    const TTag t = Tag(I);
    if (t == TTag::Then || t == TTag::Do) {
        f.CondEnds = true;
        f.CondOpens = false;
    } else if (IsConditionWord(t)) {
        const TTag pt = Before < 0 ? TTag::None : Tag(Before);
        const TTokenKind pk = Before < 0 ? tkUnknown : FTokens[size_t(Before)].Kind;
        if (Before < 0 || (pk == tkSymbol && (pt == TTag::Semicolon || pt == TTag::Colon)) ||
            (pk == tkKeyword && (IsThenDoElse(pt) || pt == TTag::Begin || pt == TTag::Try || pt == TTag::Repeat ||
                                 pt == TTag::Except || pt == TTag::Finally))) {
            f.CondOpens = true;
            f.CondStartsLine = I == f.Lead;
            f.CondAfterElse = pk == tkKeyword && pt == TTag::Else;
        }
    }
}

// Directive lines of a routine heading at the heading + the directive step.
void TReindenter::IndentRoutineDirective(const TLineFacts& f, TLinePlace& p)
{
    if (FRoutineDirectiveStep >= 1 && FState.RoutineHeaderIndent >= 0) {
        const bool directiveLine =
            (f.IsCode || f.Kind == tkDirective) && StartsWithRoutineDirective(f.Lead, f.LineLast);
        const bool commentAbove = f.Kind == tkComment && f.NonCodeIndented && NextIsRoutineDirective(f.First);
        if (directiveLine || commentAbove) {
            p.Indent = Add(FState.RoutineHeaderIndent, FRoutineDirectiveStep);
            p.Reindent = true;
        }
    }
    if (FRoutineDirectiveStep > 0) {
        if (f.IsCode && (IsRoutineWord(f.Kw) || f.Kw == TTag::Class))
            FState.RoutineHeaderIndent = p.Indent;
        else if (f.Kind != tkComment && !StartsWithRoutineDirective(f.Lead, f.LineLast) &&
                 !(p.ContBy == TContBy::Statement && FState.Cont.Stmt.Header))
            FState.RoutineHeaderIndent = -1;
    }
}

// Visibility words in a class body take the keyword case.
void TReindenter::RecaseVisibilityWords(const TLineFacts& f)
{
    const TCapitalization cap = FSettings.KeywordCase;
    if (cap == capAsIs || FState.Stack.empty() || !TopIs(EK::ekClassBody) || f.Kind != tkIdentifier ||
        Tag(f.Lead) != TTag::Visibility)
        return;
    const int32_t end = LineContentEnd(f.Lead, f.LineLast);
    for (int32_t i = f.Lead; i <= end; ++i) {
        TTokenKind k = FTokens[size_t(i)].Kind;
        if (k == tkWhitespace || k == tkLineBreak) continue;
        if (k != tkIdentifier || Tag(i) != TTag::Visibility) break;
        std::u16string text = ApplyCapitalization(FTokens[size_t(i)].Text.view(), cap);
        if (text != FTokens[size_t(i)].Text.view()) FRecased.emplace_back(i, std::move(text));
    }
}

// Walks the line's events: opens and closes blocks, pairs an else in
// mid-line with its then (the pairing at a line start is ElseTarget), and
// ends the statement at a ";" at statement depth.
void TReindenter::WalkBlockKeywords(const TLineFacts& f, TLinePlace& p)
{
    int32_t cur = p.Indent;
    const bool routineHeader = f.IsCode && IsRoutineStart(f.Lead);
    // A then followed by more on its line opens the continuation of its if
    // here, so that the else that pairs with it, on this line or a later
    // one, finds it. The then of a conditional expression opens none: it is
    // noted as a then of the line without one, so an else after it on the
    // line pairs with it and closes nothing. An expression's else with no
    // then before it on its line pairs with the continuation its then opened
    // at the end of an earlier line (OpenContinuations), closing what opened
    // since.
    const TExprCont* cond = FState.Cont.Expr.Of(TContBy::Condition);
    const bool condOpen = cond != nullptr;
    const int32_t condBase = condOpen ? cond->Base : 0;
    p.ContBase = condOpen ? condBase : p.Indent;
    // An if written on a case label's line stands as if it began a line of
    // its own in the branch: its else one step in from the label, so that
    // it cannot be read as the case's own else.
    if (!condOpen && p.CaseLabel && f.TopColonAt >= 0) {
        const int32_t n = NextCode(f.TopColonAt);
        if (n >= 0 && n <= f.LineLast && IsKw(n, TTag::If)) p.ContBase = FState.Stack.back().Body;
    }
    FLineThens.clear();
    auto dropClosed = [&] {
        while (!FLineThens.empty() && FLineThens.back() >= int32_t(FState.Stack.size())) FLineThens.pop_back();
    };
    int32_t depth = FState.BracketDepth;
    // A block that begins inside a conditional expression (an anonymous
    // method's body) keeps the count open there for its end.
    auto keepExprIfs = [&](const TLineEvent& e) {
        if (e.ExprIfs > 0) FState.Stack.ChangeBack([&](TIndentEntry& x) { x.ExprIfs = e.ExprIfs; });
    };
    for (const TLineEvent& e : FLineEvents) {
        const int32_t i = e.Index;
        const TTokenKind k = FTokens[size_t(i)].Kind;
        depth = e.Depth;
        // The statement after the then or do of a condition spread over
        // lines belongs to the condition's first line: a block it opens is
        // indented from there, as on a one-line if.
        if (k == tkKeyword && (IsKw(i, TTag::Then) || IsKw(i, TTag::Do)) && e.LineDepth == 0) {
            if (p.ContBy == TContBy::Condition)
                cur = condBase;
            else if (p.ContBy == TContBy::Statement)
                cur = FState.Cont.Stmt.Base;
        }
        if (k == tkSymbol) {
            if (Tag(i) != TTag::Semicolon) continue;
            // A statement ends: the continuations of its thens end with it.
            // A ";" that ends the line inside brackets ends what the line
            // continued too (a field of a variant part, a parameter).
            const bool stmtDepth = depth <= TopParenDepth() && !FState.Asm.Inside;
            if (stmtDepth || i == f.Last) EndStatement();
            if (stmtDepth) {
                FLineThens.clear();
                dropClosed();
            }
            continue;
        }
        if (k != tkKeyword) continue;
        switch (Tag(i)) {
        case TTag::Then:
            if (i == f.Last || depth > TopParenDepth()) break;
            if (e.ExprIfs > 0) {
                FLineThens.push_back(-1);
            } else {
                PushCont(Add(p.ContBase, FContinuationStep), true, depth, false);
                MarkEndElse(p, false);
                FLineThens.push_back(int32_t(FState.Stack.size()) - 1);
            }
            break;
        case TTag::Else:
            // An else first on its line was paired before the line was
            // indented; one in mid-line takes a then of its line first.
            if (i == f.Lead || depth > TopParenDepth()) break;
            if (!FLineThens.empty() || ElseInScope(depth, e.ExprIfs)) {
                const TElseTarget target = PairElse(true, e.ExprIfs);
                p.EndsInElseOfLine = target.OfLine && target.PairsWithIf && i == f.Last;
                // "end else": the branch goes on one step in from this line,
                // as after an else of its own line.
                if (!target.OfLine && target.PairsWithIf && f.Closer) p.EndElse = true;
                // "X := 1 else" in a then branch: the else branch stands with
                // the then branch, one step in from the if it pairs with, and
                // an if after it is the next link of a flat chain.
                if (!target.OfLine && target.PairsWithIf && !f.Closer) {
                    p.ContBase = target.Indent;
                    p.EndsInElseOfIfAbove = i == f.Last;
                }
            }
            dropClosed();
            break;
        case TTag::End:
        case TTag::Until: {
            const int32_t exprIfs = CloseBlockAtEnd(routineHeader, f.PushesBefore);
            if (exprIfs > 0) FLineExprIfsEnd = CountExprIfs(size_t(&e - FLineEvents.data()) + 1, exprIfs);
            cur = std::max(p.Indent, Add(cur, -int64_t(FBlockStep)));
            if (FState.Asm.Inside) FState.Asm.Follow(TTag::End, TAsmBlock::FollowsGap(FTokens, size_t(i)));
            dropClosed();
            break;
        }
        case TTag::Except:
        case TTag::Finally:
            PopContinuations();
            dropClosed();
            break;
        case TTag::Asm:
            cur = Add(cur, FIndentSize);
            PushBlock(cur, depth);
            keepExprIfs(e);
            FState.Asm.Follow(TTag::Asm, TAsmBlock::FollowsGap(FTokens, size_t(i)));
            // A line outside the window stays where it was written.
            FState.AsmLineIndent = FLineInWindow ? p.Indent : Sat(LeadingColumn(f.LineFirst, f.First));
            FState.AsmShift = AsmShiftOfBranches(p.Moved);
            break;
        case TTag::Begin:
            cur = Add(cur, FBlockStep);
            PushBlock(cur, depth);
            keepExprIfs(e);
            break;
        case TTag::Case:
            if (!FState.Stack.empty() && !InClassBody()) {
                PushCase(cur, depth);
                keepExprIfs(e);
                cur = Add(cur, int64_t(FCaseLabelStep) + FCaseContentStep);
            }
            break;
        case TTag::Try:
        case TTag::Repeat:
            if (!FState.Stack.empty()) {
                cur = Add(cur, FBlockStep);
                PushBlock(cur, depth);
                keepExprIfs(e);
            }
            break;
        default:
            if (IsClassBodyOpener(i)) {
                PushEntry(EK::ekClassBody, cur, Add(cur, FClassBodyStep), depth, false);
                cur = Add(cur, FClassBodyStep);
                p.OpensBody = true;
            } else if (FClassBodyStep == 0 && IsTypeBodyWord(Tag(i)) && FTypeBodyOpeners.At(i)) {
                p.OpensBody = true; // not tracked, but its members do not continue this line
            }
            break;
        }
    }
    p.DepthEnd = depth;
}

// A section word opens its section; with IndentAfterSections interface and
// implementation open a unit part that stays open across their sections.
void TReindenter::OpenSections(const TLineFacts& f, TLinePlace& p)
{
    if (!f.IsCode || (f.TypeContinues && IsTypeBodyWord(f.Kw))) return;
    const bool level0 = FState.BracketDepth == 0;
    const TTag kw = f.Kw;
    const TExprCont* assign = FState.Cont.Expr.Of(TContBy::Assignment);
    bool pushed = false;
    if (IsNonUnitSectionWord(kw) && FSectionStep >= 1 &&
        ((FState.AnonDeclDepth > 0 && FState.BracketDepth == FState.AnonDeclDepth) ||
         (assign && assign->AnonPending && level0 && FState.Stack.size() <= assign->StackSize))) {
        PushEntry(EK::ekSection, p.Indent, Add(p.Indent, FSectionStep), FState.BracketDepth, false);
        pushed = true;
    }
    if (!pushed && FSectionStep > 0 && level0 && IsSectionWord(kw) &&
        (FState.Stack.empty() || TopIs(EK::ekSection) || TopIs(EK::ekRoutine)) && !TopIsInitFinalSection() &&
        (IsNonUnitSectionWord(kw) || FSettings.IndentAfterSections)) {
        PushEntry(EK::ekSection, p.Indent, Add(p.Indent, FSectionStep), 0, false);
        if (IsUnitSectionWord(kw)) FState.Stack.ChangeBack([](TIndentEntry& e) { e.UnitSection = true; });
        if (kw == TTag::Uses || kw == TTag::Requires || kw == TTag::Contains)
            FState.Stack.ChangeBack([](TIndentEntry& e) { e.NameList = true; });
        pushed = true;
    }
    if (!pushed && FNestedSectionStep > 0 && level0 && IsNonUnitSectionWord(kw) && TopIs(EK::ekClassBody))
        PushEntry(EK::ekSection, p.Indent, Add(p.Indent, FNestedSectionStep), 0, false);
    if (FSectionStep >= 1 && (kw == TTag::Initialization || kw == TTag::Finalization) &&
        (FState.Stack.empty() || TopIs(EK::ekSection))) {
        const int32_t step = FSettings.IndentInitializationContents ? FSectionStep : 0;
        PushEntry(EK::ekSection, p.Indent, Add(p.Indent, step), 0, true);
    }
}

// A routine heading inside brackets starts an anonymous method there, also
// in mid-line ("Foo(1, function: Integer"): its declarations follow up to its
// begin. A ";", begin, asm or end at the heading's depth later on the line
// (a field of a procedural type in a variant part, a body on the line), or
// the close of its bracket, leaves no heading open.
void TReindenter::NoteAnonymousHeader(const TLineFacts& f)
{
    // Most lines hold no routine word inside brackets: they are not walked.
    if (!f.IsCode || !f.RoutineWordInBrackets) return;
    int32_t open = 0;
    for (const TLineEvent& e : FLineEvents) {
        const int32_t i = e.Index;
        if (e.Depth >= 1 && IsRoutineStart(i))
            open = e.Depth;
        else if (e.Depth < open ||
                 (e.Depth == open && (IsSym(i, TTag::Semicolon) || IsKw(i, TTag::Begin) || IsKw(i, TTag::Asm) ||
                                      IsKw(i, TTag::End))))
            open = 0;
    }
    if (open > 0) FState.AnonDeclDepth = open;
}

// A routine heading whose body follows opens the routine.
void TReindenter::OpenRoutine(const TLineFacts& f, TLinePlace& p)
{
    if (!f.IsCode || FState.BracketDepth != 0 || TopIs(EK::ekClassBody) || !IsRoutineStart(f.Lead)) return;
    if (f.TypeContinues) return; // a procedural type continuing a declaration
    if (!RoutineHasBody(f.Lead) || f.OpensAndCloses) return;
    const int32_t step = CountCodeEntries() > 0 ? FInnerRoutineStep : FTopRoutineStep;
    // Blocks the header line itself opened (a begin after the header) belong
    // inside the routine: its entry goes below them.
    std::vector<TIndentEntry> above;
    while (!FState.Stack.empty() && FState.Stack.back().Serial > f.PushesBefore) {
        above.push_back(FState.Stack.back());
        Pop();
    }
    PushEntry(EK::ekRoutine, p.Indent, Add(p.Indent, step), 0, false);
    for (auto it = above.rbegin(); it != above.rend(); ++it) Push(*it);
}

// A line ending in then, do or else opens the continuation of its statement;
// a lone section word inside a block opens an inline declaration section.
void TReindenter::OpenContinuations(const TLineFacts& f, TLinePlace& p)
{
    const int32_t l = f.Last;
    if (l < 0 || IsSym(l, TTag::Semicolon)) return; // the statement ended there
    if (FTokens[size_t(l)].Kind == tkKeyword && IsThenDoElse(Tag(l)) && !p.CaseElse &&
               p.DepthEnd <= TopParenDepth()) {
        PushCont(Add(p.ContBase, FContinuationStep), Tag(l) == TTag::Then, p.DepthEnd, FLineExprIfsCarried > 0);
        // The then of a conditional expression: no statement's else pairs
        // with it.
        if (Tag(l) == TTag::Then && !FLineEvents.empty() && FLineEvents.back().Index == l &&
            FLineEvents.back().ExprIfs > 0)
            FState.Stack.ChangeBack([](TIndentEntry& e) { e.ExprThen = true; });
        MarkEndElse(p, Tag(l) == TTag::Else);
    } else if (FSectionStep > 0 && l == f.Lead && FTokens[size_t(l)].Kind == tkKeyword &&
               IsNonUnitSectionWord(Tag(l)) && FState.BracketDepth <= TopParenDepth() && !FState.Stack.empty() &&
               (TopIs(EK::ekBlock) || TopIs(EK::ekCont) || TopIs(EK::ekCase))) {
        // An inline declaration section inside a statement block (also of an
        // anonymous method among a call's arguments).
        PushCont(Add(p.Indent, FSectionStep), false, FState.BracketDepth, false);
    }
}

// Marks the continuation just pushed for the line: an else at the line's end
// that closes an if (of this line, of a line above, or after "end") is
// followed by the next link of a chain; on an "end else" line (or a
// condition it started) a begin on the next line stands at the line's column.
void TReindenter::MarkEndElse(const TLinePlace& p, bool AEndsInElse)
{
    const bool chain = AEndsInElse && (p.EndsInElseOfLine || p.EndsInElseOfIfAbove || p.EndElse);
    const TExprCont* cond = FState.Cont.Expr.Of(TContBy::Condition);
    const bool afterEnd = p.EndElse || (cond && cond->AfterEndElse);
    if (chain || afterEnd)
        FState.Stack.ChangeBack([&](TIndentEntry& e) {
            e.ElseChain = chain;
            e.AfterEndElse = afterEnd;
        });
}

// Notes a condition that goes on past this line, and its end.
void TReindenter::TrackCondition(const TLineFacts& f, TLinePlace& p)
{
    // Also a line that starts with a comment: its code may end the condition.
    const int32_t l = f.Last;
    if (l < 0 || IsSym(l, TTag::Semicolon)) return; // the statement ended there
    TExprConts& open = FState.Cont.Expr;
    if (FTokens[size_t(l)].Kind == tkKeyword && IsThenDoElse(Tag(l))) {
        open.Close(TContBy::Condition);
        return;
    }
    // A then or do ends the condition also when the line goes on after it
    // (then begin, do begin).
    if (f.Closer || p.ElseInScope || f.CondEnds) open.Close(TContBy::Condition);
    // A condition may start after an else (else if A and), after the end of
    // a block (end else if A and) or after a label.
    if (!open.Of(TContBy::Condition) && !FState.Stack.empty() && f.CondOpens) {
        TExprCont c;
        c.Kind = TContBy::Condition;
        c.Base = p.ContBase;
        c.AfterEndElse = p.EndElse;
        // Its then or do stands with it when it starts the line or follows
        // "end else".
        c.Leads = f.CondStartsLine || (p.EndElse && f.CondAfterElse);
        open.Open(c);
    }
}

// Notes an assignment that goes on past this line, and its end (also at the
// ";" of a directive line).
void TReindenter::TrackAssignment(const TLineFacts& f, TLinePlace& p)
{
    const int32_t l = f.Last;
    if (l < 0) return; // a directive line with code may end the assignment
    TExprConts& open = FState.Cont.Expr;
    TExprCont* assign = open.Of(TContBy::Assignment);
    if (f.IsCode && assign && FState.BracketDepth == 0 && IsRoutineStart(f.Lead)) assign->AnonPending = true;
    // (A ";" ended the statement where it stands, and starts nothing.) An
    // assignment never opens inside a condition.
    if ((FTokens[size_t(l)].Kind == tkKeyword && IsThenDoElse(Tag(l))) || f.Closer || p.ElseInScope) {
        EndAssignment();
    } else if (!IsSym(l, TTag::Semicolon) && f.IsCode && open.Count == 0 && !FState.Stack.empty() &&
               !IsConditionWord(f.Kw) && f.TopAssign) {
        TExprCont a;
        a.Kind = TContBy::Assignment;
        a.Base = p.Indent;
        a.StackSize = FState.Stack.size();
        open.Open(a);
    }
}

// Follows the case branches: a label opens one, the case's else its else
// part (the ";" that ends a branch is the statement's end).
void TReindenter::TrackCaseBranch(const TLineFacts& f, TLinePlace& p)
{
    if (!f.IsCode || p.CaseEntry < 0) return;
    const bool endsSemi = f.Last >= 0 && IsSym(f.Last, TTag::Semicolon);
    const size_t entry = size_t(p.CaseEntry);
    if (FState.Stack.size() != entry + 1 || FState.Stack.back().Kind != EK::ekCase) return;
    if (p.CaseElse) {
        FState.Stack.ChangeBack([](TIndentEntry& x) {
            x.InElse = true;
            x.ExpectingLabel = false;
        });
    } else if (FState.Stack.back().ExpectingLabel && !endsSemi && f.TopColonAt >= 0) {
        FState.Stack.ChangeBack([](TIndentEntry& x) { x.ExpectingLabel = false; });
    }
}

// The conditional expressions left open at the end of the line.
void TReindenter::TrackExpressionIfs()
{
    FState.BareExprIfs = FLineExprIfsEnd;
}

// Opens and closes the line's brackets. Each bracket keeps the column of its
// line, the column after it, and the first line of the statement it stands
// in, which a line that closes it goes on with.
void TReindenter::TrackBrackets(TLinePlace& p)
{
    const TStatementCont& sc = FState.Cont.Stmt;
    int32_t base = p.ContBy == TContBy::None && p.StmtLevel ? p.Indent : sc.Base;
    const int32_t startDepth = FState.BracketDepth;
    for (const TLineEvent& e : FLineEvents) {
        if (FTokens[size_t(e.Index)].Kind != tkSymbol) continue;
        const TTag t = Tag(e.Index);
        if (IsOpenTag(t)) {
            FState.BracketDepth = Add(FState.BracketDepth, 1);
            // The output column just after the bracket.
            FState.Brackets.push_back({p.Effective, p.Reindent ? Add(p.Effective, e.WidthAfter) : 0, base});
        } else if (IsCloseTag(t)) {
            if (FState.BracketDepth > 0) {
                --FState.BracketDepth;
                if (FState.BracketDepth < startDepth) base = p.ClosedBase = FState.Brackets.back().StmtBase;
                FState.Brackets.pop_back();
            } else {
                // A closing bracket with none open: the brackets do not balance.
                FUnbalancedBrackets = true;
                FBalanced = false;
            }
        }
    }
}

// The line leaves its declaration or statement open for the next code line
// to continue: it ended without ";", opened no block (a routine heading's
// own entry aside) and left no bracket open.
bool TReindenter::LeavesStatementOpen(const TLineFacts& f, const TLinePlace& p) const
{
    const int32_t l = f.Last;
    if (!f.IsCode || l < 0) return false;
    if (p.OpensBody || FState.Asm.Inside || FState.BracketDepth > TopParenDepth()) return false;
    if (!FState.Stack.empty() && FState.Stack.back().Serial > f.PushesBefore) {
        if (FState.Stack.back().Kind != EK::ekRoutine) return false;
        const int32_t below = FState.Stack.NodeBelow(FState.Stack.TopNode());
        if (below >= 0 && FState.Stack.NodeValue(below).Serial > f.PushesBefore) return false;
    }
    const TTokenKind lk = FTokens[size_t(l)].Kind;
    const TTag lt = Tag(l);
    if (lk == tkSymbol && (lt == TTag::Semicolon || lt == TTag::Comma)) return false;
    if (lk == tkKeyword && lt == TTag::Of && TopIs(EK::ekCase)) return false; // a case selector on its own line
    if (lk == tkKeyword && (IsThenDoElse(lt) || IsCloserWord(lt) || IsSectionWord(lt) || lt == TTag::Begin ||
                            lt == TTag::Asm || lt == TTag::Try || lt == TTag::Repeat || lt == TTag::Case ||
                            lt == TTag::Initialization || lt == TTag::Finalization))
        return false;
    if (f.Kw == TTag::Case) return false; // "case ... of" of a record's variant part
    if (f.Kind == tkIdentifier && Tag(f.Lead) == TTag::Visibility) return false;
    if (FState.Cont.Stmt.Attribute && lk == tkSymbol && IsCloseTag(lt)) return false;
    if (lk == tkSymbol && lt == TTag::Colon) {
        // A case label, or a label of a goto, stands before its statement (a
        // label of a record's variant part is continued by its fields).
        if (p.CaseLabel) return false;
        if ((f.Kind == tkIdentifier || f.Kind == tkNumber) && NextCode(f.Lead) == l &&
            (TopIs(EK::ekBlock) || TopIs(EK::ekCont)))
            return false;
    }
    return true;
}

// Notes whether the line leaves its declaration or statement open, and the
// line that started it. Alike in both line-break modes: the switch decides
// which breaks exist, not where a line that continues another sits.
void TReindenter::TrackStatementCont(const TLineFacts& f, TLinePlace& p)
{
    TStatementCont& sc = FState.Cont.Stmt;
    if (!f.IsCode) {
        // Comment lines neither continue nor end it; a directive line ends
        // it with the ";" or "," of the code it holds.
        if (f.Last >= 0 && FTokens[size_t(f.Last)].Kind == tkSymbol &&
            (Tag(f.Last) == TTag::Semicolon || Tag(f.Last) == TTag::Comma))
            sc.Open = false;
        return;
    }
    if (p.ClosedBase >= 0) {
        // The line closed a bracket opened on an earlier line (the end of an
        // anonymous method among arguments): it goes on with the statement
        // that opened the bracket.
        sc.Base = p.ClosedBase;
    } else if (p.ContBy == TContBy::None && p.StmtLevel) {
        sc.Base = p.Indent;
        sc.Header = IsRoutineStart(f.Lead);
        sc.Attribute = f.Kind == tkSymbol && Tag(f.Lead) == TTag::OpenSquare;
    }
    sc.Open = LeavesStatementOpen(f, p);
    if (sc.Open) {
        const int32_t l = f.Last;
        sc.TypeFollows = (FTokens[size_t(l)].Kind == tkSymbol && (Tag(l) == TTag::Equals || Tag(l) == TTag::Colon)) ||
                         (FTokens[size_t(l)].Kind == tkKeyword && Tag(l) == TTag::To);
        sc.StackSize = FState.Stack.size();
        sc.TopSerial = FState.Stack.empty() ? 0 : FState.Stack.back().Serial;
    }
}

} // namespace kavo::formatter
