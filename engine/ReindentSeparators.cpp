// The blank-line separators of the re-indenter: a line's class, the
// separator lines wanted between two lines, and the comment and attribute
// lines attached to the routine header below them.

#include "engine/Reindenter.h"

namespace kavo::formatter {

namespace {

using EK = TEntryKind;

} // namespace

// ---------------------------------------------------------------------------
// Blank lines

TLineClass TReindenter::ClassifyLine(int32_t LineFirst, int32_t LineLast) const
{
    TLineClass r;
    const int32_t f = FirstNonBlank(LineFirst, LineLast);
    if (f < 0) return r;
    r.Valid = true;
    const TToken& t = FTokens[size_t(f)];
    r.IsDirective = t.Kind == tkDirective;
    r.IsComment = t.Kind == tkComment;
    if (t.Kind == tkKeyword) {
        const TTag tag = Tag(f);
        r.IsInterface = tag == TTag::Interface;
        r.IsSection = IsSectionWord(tag);
        r.IsUnitSection = IsUnitSectionWord(tag);
        r.IsType = tag == TTag::Type;
        r.IsRoutine = IsRoutineStart(f) && !ContinuesWithType(); // "TFunc =" then "function(...)" is a type
        r.IsInitFinal = tag == TTag::Initialization || tag == TTag::Finalization;
        r.IsFinalEnd = IsFinalEnd(f);
    } else if (t.Kind == tkIdentifier) {
        r.IsVisibility = Tag(f) == TTag::Visibility;
    }
    return r;
}

bool TReindenter::AtDeclarationLevel() const
{
    if (TopIsInitFinalSection()) return false;
    if (TopIs(EK::ekSection) && FState.Stack.back().ParenDepth > 0) return false;
    if (FState.Stack.empty()) return true;
    return TopIs(EK::ekClassBody) || TopIs(EK::ekSection) || TopIs(EK::ekRoutine);
}

int32_t TReindenter::SeparatorLines(const TLineClass& Prev, const TLineClass& Cur, TUnitPart UnitPart,
                                    bool InClassBodyTop, bool OnlySectionsOpen) const
{
    if (!FSepActive || !Cur.Valid) return 0;
    int32_t want = 0;
    auto raise = [&](int32_t n) { want = std::max(want, n); };
    if (Cur.IsSection && !Cur.IsUnitSection && AtDeclarationLevel() &&
        !(FSepKeepAttached && Prev.Valid && Prev.IsRoutine && TopIs(EK::ekRoutine)))
        // Both counts are lower bounds, so a type line gets the larger one.
        raise(Cur.IsType ? std::max(FSepSubsection, FSepType) : FSepSubsection);
    if (Cur.IsUnitSection && !(FSepKeepAttached && Prev.Valid && Prev.IsComment)) raise(FSepSection);
    if (Prev.Valid && Prev.IsUnitSection) raise(FSepSection);
    if (Cur.IsInitFinal) raise(FSepInitFinal);
    if (Prev.Valid && Prev.IsInitFinal) raise(FSepInitFinal);
    if (Cur.IsFinalEnd) raise(FSepFinalEnd);
    if (InClassBodyTop && Cur.IsVisibility) raise(FSepVisibility);
    if (Cur.IsDirective || (Prev.Valid && Prev.IsDirective)) raise(FSepDirectives);
    if (OnlySectionsOpen && Cur.IsRoutine) {
        if (UnitPart == TUnitPart::upInterface) raise(FSepInterface);
        if (UnitPart == TUnitPart::upImplementation) raise(FSepImplementation);
    }
    return want;
}

// The end of the lines from line LineIdx on that belong to the declaration
// below them: a comment line (documentation included), or an attribute such
// as "[Test]", also one that runs over several lines ("[TestCase('A'," then
// "'1,2')]"), up to the line where its brackets close and that ends with the
// "]". Returns the index of the line after it, or LineIdx when the line
// starts none; Scanned is raised to the lines looked at.
size_t TReindenter::AttachableEnd(size_t LineIdx, size_t& Scanned) const
{
    Scanned = std::max(Scanned, LineIdx + 1);
    const int32_t f = FirstNonBlank(FLines[LineIdx].First, FLines[LineIdx].Last);
    if (f < 0) return LineIdx;
    const TTokenKind k = FTokens[size_t(f)].Kind;
    if (k == tkComment) return LastCodeToken(f, FLines[LineIdx].Last) < 0 ? LineIdx + 1 : LineIdx;
    if (k != tkSymbol || Tag(f) != TTag::OpenSquare) return LineIdx;
    int32_t depth = 0;
    for (size_t li = LineIdx; li < FLines.size(); ++li) {
        Scanned = std::max(Scanned, li + 1);
        for (int32_t i = FLines[li].First; i <= FLines[li].Last; ++i)
            if (FTokens[size_t(i)].Kind == tkSymbol && !InInertBranch(i)) FollowBracket(Tag(i), depth);
        if (depth > 0) continue;
        const int32_t l = LastCodeToken(FLines[li].First, FLines[li].Last);
        return l >= 0 && IsSym(l, TTag::CloseSquare) ? li + 1 : LineIdx;
    }
    return LineIdx;
}

// The routine header that the run of comment and attribute lines starting at
// line LineIdx leads to directly, or -1. RunEnd is raised past every line
// looked at, so that no line is looked at twice.
int32_t TReindenter::AttachedHeaderLine(size_t LineIdx, size_t& RunEnd) const
{
    size_t i = LineIdx;
    while (i < FLines.size()) {
        const size_t e = AttachableEnd(i, RunEnd);
        if (e == i) break;
        i = e;
    }
    RunEnd = std::max(RunEnd, i);
    if (i == LineIdx || i >= FLines.size()) return -1;
    const int32_t f = FirstNonBlank(FLines[i].First, FLines[i].Last);
    if (f < 0 || !IsRoutineStart(f)) return -1;
    return int32_t(i);
}

// Writes a line that is not blank with the separator lines it wants before
// it, beyond the blank lines (BlankRun) already written. Comment and
// attribute lines directly above a routine header belong to it: its
// separator goes above them.
void TReindenter::EmitSeparatedLine(size_t LineIdx, std::u16string_view Break, int32_t BlankRun, bool InWindow)
{
    TSeparatorWalk& w = FSepWalk;
    const TLineSpan& line = FLines[LineIdx];
    TLineClass cls = ClassifyLine(line.First, line.Last);
    const bool topClassBody = TopIs(EK::ekClassBody);
    const bool onlySections = w.UnitPart != TUnitPart::upNone && OnlySections();
    // A line that starts inside brackets (the arguments of an attribute or
    // a call written over lines) is no boundary between declarations: no
    // blank line goes before it, and a directive line there asks for none
    // after it.
    const bool inBrackets = FState.BracketDepth > TopParenDepth();
    if (inBrackets) cls.IsDirective = false;
    int32_t want = SeparatorLines(w.Prev, cls, w.UnitPart, topClassBody, onlySections);
    if (w.AttachedHeader == int32_t(LineIdx)) {
        want = 0;
        w.AttachedHeader = -1;
    } else if (w.AttachedHeader < 0 && LineIdx >= w.RunScannedTo) {
        w.AttachedHeader = AttachedHeaderLine(LineIdx, w.RunScannedTo);
        if (w.AttachedHeader >= 0) {
            const TLineSpan& h = FLines[size_t(w.AttachedHeader)];
            want = std::max(want, SeparatorLines(w.Prev, ClassifyLine(h.First, h.Last), w.UnitPart, topClassBody,
                                                 onlySections));
        }
    }
    if (inBrackets) want = 0;
    // The blank lines between two lines are the window's to write when it
    // holds both lines or all the blank lines between them, as the whole
    // text writes them. A window that dropped the blank lines above the line
    // after it would leave a comment above them attached to that line on
    // the next request, which then puts the separator above the comment.
    // A window that holds only some of those blank lines writes what the
    // whole text writes for them: beyond the blank lines kept from the run,
    // the whole text's separator lines stand where the dropped blank lines
    // stood, one for each, and the window keeps those of its own lines.
    int32_t added = 0;
    if (w.HavePrev && want > BlankRun) {
        const bool wholeGap = w.GapLen > 0 && w.GapWinFrom == 0 && w.GapWinTo == w.GapLen;
        if ((w.PrevInWindow && InWindow) || wholeGap)
            added = want - BlankRun;
        else if (w.GapWinFrom >= 0)
            added = std::max(0, std::min(w.GapWinTo, want) - std::max(w.GapWinFrom, FMaxBlanks));
    }
    if (added > 0) {
        const std::u16string_view sep = Break.empty() ? std::u16string_view(FBreak) : Break;
        FLineInWindow = true; // they end the window also when the line after lies outside
        for (int32_t k = 0; k < added; ++k) AppendBreak(sep);
        FLineInWindow = InWindow;
    }
    // Separated from the line above, a comment no longer goes on with it.
    if (want > BlankRun) FCommentAbove = -1;
    EmitLine(line.First, line.Last, Break);
    if (cls.IsUnitSection) w.UnitPart = cls.IsInterface ? TUnitPart::upInterface : TUnitPart::upImplementation;
    w.Prev = cls;
    w.HavePrev = true;
    w.PrevInWindow = InWindow;
}

} // namespace kavo::formatter
