// The re-indenter's working object at run time: its creation, the emission
// of lines (indentation, tokens, anchors, line ends), conditional-compilation
// frames, the window and Run.

#include "engine/Reindenter.h"

namespace kavo::formatter {

// ---------------------------------------------------------------------------
// Creation

TReindenter::TReindenter(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings,
                         int32_t AEmitFirst, int32_t AEmitLast, const std::vector<int32_t>* AGoingOn)
    : FTokens(ATokens), FTypeBodyOpeners(ATokens), FSettings(ClampSettings(ASettings)), FEmitFirst(AEmitFirst),
      FEmitLast(AEmitLast)
{
    const TFormatterSettings& s = FSettings;
    FIndentSize = std::max(1, s.IndentSize);
    FTabWidth = std::max(1, s.TabWidth);
    FBlockStep = s.IndentBlockContents ? FIndentSize : 0;
    FCaseLabelStep = FBlockStep > 0 && s.IndentCaseLabels ? FIndentSize : 0;
    FCaseContentStep = FBlockStep > 0 && s.IndentCaseContents ? FIndentSize : 0;
    FCaseElseExtra = FBlockStep > 0 && s.ExtraIndentAfterElseInCase ? FIndentSize : 0;
    FCaseElseOwnBody = s.IndentCaseElseContents;
    FClassBodyStep = FBlockStep;
    FSectionStep = FBlockStep;
    FNestedSectionStep = s.IndentNestedSections ? FBlockStep : 0;
    FTopRoutineStep = s.IndentFunctionImplementationBody ? FIndentSize : 0;
    FInnerRoutineStep = s.IndentInnerFunctionImplementation ? FIndentSize : 0;
    FBeginEndOn = s.IndentBeginAndEnd;
    FLabelMode = s.DecreaseLabelsIndent;
    FContinuationStep = std::max(0, s.ContinuationIndent);
    FRoutineDirectiveStep = s.IndentRoutineDirectives ? FContinuationStep : 0;
    FDoNotIndentAfterPos = s.DoNotIndentAfterPos;
    FGoingOn = AGoingOn ? *AGoingOn : CommentsGoingOnAt(FTokens, FTabWidth);

    FMaxBlanks = std::max(0, s.MaxConsecutiveBlankLines);
    if (!s.KeepUserLinebreaks || s.ApplyBlankLineSeparators) {
        FSepInterface = std::max(0, s.BlankLinesInterfaceSection);
        FSepImplementation = std::max(0, s.BlankLinesImplementationSection);
        FSepSubsection = std::max(0, s.BlankLinesBeforeSubsection);
        FSepType = std::max(0, s.BlankLinesBeforeType);
        FSepSection = std::max(0, s.BlankLinesAroundSection);
        FSepDirectives = std::max(0, s.BlankLinesAroundDirectives);
        FSepVisibility = std::max(0, s.BlankLinesBeforeVisibility);
        FSepInitFinal = std::max(0, s.BlankLinesAroundInitialization);
        FSepFinalEnd = std::max(0, s.BlankLinesBeforeFinalEnd);
        FSepKeepAttached = s.BlankLinesKeepAttached;
    }
    FSepActive = int64_t(FSepInterface) + FSepImplementation + FSepSubsection + FSepType + FSepSection +
                     FSepDirectives + FSepVisibility + FSepInitFinal + FSepFinalEnd > 0;

    // One pass classifies the words and symbols and links every token to
    // the next code token.
    const size_t n = FTokens.size();
    FTags.assign(n, uint8_t(TTag::None));
    FNextCode.resize(n);
    size_t waiting = 0; // tokens from here on still wait for their next code token
    bool anyDirective = false, anyRegion = false;
    for (size_t i = 0; i < n; ++i) {
        const TToken& t = FTokens[i];
        if (IsWordKind(t.Kind))
            FTags[i] = uint8_t(ClassifyWord(t.Text.view()));
        else if (t.Kind == tkSymbol)
            FTags[i] = uint8_t(ClassifySymbol(t.Text.view()));
        else if (t.Kind == tkDirective) {
            anyDirective = true;
            anyRegion = anyRegion || RegionDirectiveKind(t.Text.view()) == 1;
        }
        if (IsCodeToken(t.Kind)) {
            for (size_t j = waiting; j < i; ++j) FNextCode[j] = int32_t(i);
            waiting = i;
        }
    }
    for (size_t j = waiting; j < n; ++j) FNextCode[j] = -1;

    // "requires" and "contains" are lists only in a package file, which
    // starts with "package" and the package's name.
    const int32_t first = n > 0 && IsCodeToken(FTokens[0].Kind) ? 0 : (n > 0 ? FNextCode[0] : -1);
    if (first >= 0 && FTokens[size_t(first)].Kind == tkIdentifier && Tag(first) == TTag::Package) {
        const int32_t name = FNextCode[size_t(first)];
        FPackage = name >= 0 && FTokens[size_t(name)].Kind == tkIdentifier;
    }
    if (!FPackage)
        for (uint8_t& tag : FTags)
            if (tag == uint8_t(TTag::Requires) || tag == uint8_t(TTag::Contains)) tag = uint8_t(TTag::None);

    if (anyDirective) FCond = ReadCondRegions(FTokens);
    if (anyRegion) FRegionRoles = MapRegionRoles(FTokens);
    if (!FCond.Shared.empty()) MarkSharedBranches();
    if (!FCond.Closed.empty()) {
        // Closed regions nest: in the order of their opening directives, a
        // region lies in the innermost one before it that is still open.
        const size_t count = FCond.Closed.size();
        FRegionParent.assign(count, -1);
        FOpenShifts.assign(count, {});
        FOpenAlone.assign(count, 0);
        std::vector<int32_t> open;
        for (size_t r = 0; r < count; ++r) {
            const std::vector<int32_t>& b = FCond.Closed[r];
            while (!open.empty() && FCond.Closed[size_t(open.back())].back() < b.front()) open.pop_back();
            FRegionParent[r] = open.empty() ? -1 : open.back();
            open.push_back(int32_t(r));
            for (const int32_t d : b) FRegionBounds.emplace_back(d, int32_t(r));
        }
        std::sort(FRegionBounds.begin(), FRegionBounds.end());
    }
}

// A line that starts in a cbShared branch, or with the else directive that
// opens one, and holds no code outside one is a line of that branch; on any
// other line the code of such a branch is inert. A run of branch lines is
// laid out from the state at the opening directive of the outermost region
// whose later branch holds it (EmitLine), so what the branch's code on its
// else line opens (an asm block) holds for the lines after it.
void TReindenter::MarkSharedBranches()
{
    const size_t n = FTokens.size();
    FBranchMarks.assign(n, TBranchMark::None);
    // The regions whose later branch holds the token being looked at,
    // outermost first: their later branches nest.
    std::vector<TCondReading::TSpan> open;
    size_t next = 0;
    bool inRun = false;
    // The regions whose first else directive is AIdx or comes after it.
    const auto spansFrom = [this](int32_t AIdx) {
        return std::lower_bound(FCond.Shared.begin(), FCond.Shared.end(), AIdx,
                                [](const TCondReading::TSpan& a, int32_t b) { return a.Else < b; });
    };
    for (size_t from = 0; from < n;) {
        size_t to = from;
        while (to < n && FTokens[to].Kind != tkLineBreak) ++to;
        const int32_t first = FirstNonBlank(int32_t(from), int32_t(to) - 1);
        const auto opened = first >= 0 ? spansFrom(first) : FCond.Shared.end();
        bool branchLine = first >= 0 && (FCond.Branches[size_t(first)] == cbShared ||
                                         (opened != FCond.Shared.end() && opened->Else == first));
        for (size_t i = from; i < to && branchLine; ++i)
            branchLine = !IsCodeToken(FTokens[i].Kind) || FCond.Branches[i] == cbShared;
        for (size_t i = from; i < to; ++i)
            FBranchMarks[i] = branchLine                      ? TBranchMark::BranchLine
                              : FCond.Branches[i] == cbShared ? TBranchMark::Inert
                                                              : TBranchMark::None;
        // On a branch line, the later branch of a region whose else directive
        // stands after code of its first branch is inert, as on any line
        // ("asm {$ELSE} asm .noframe {$ENDIF}" opens one block).
        if (branchLine)
            for (auto s = spansFrom(first + 1); s != FCond.Shared.end() && size_t(s->Else) < to; ++s)
                for (size_t i = size_t(s->Else) + 1; i < to && i <= size_t(s->End); ++i) FBranchMarks[i] = TBranchMark::Inert;
        if (branchLine && !inRun) {
            for (; next < FCond.Shared.size() && FCond.Shared[next].Else <= first; ++next) {
                while (!open.empty() && open.back().End < FCond.Shared[next].Else) open.pop_back();
                open.push_back(FCond.Shared[next]);
            }
            while (!open.empty() && open.back().End < first) open.pop_back();
            if (!open.empty()) {
                FBranchRuns.emplace_back(first, open.front().Open);
                FBranchMarks[size_t(open.front().Open)] = TBranchMark::RunEntry;
            }
        }
        if (first >= 0) inRun = branchLine;
        from = to + 1;
    }
}

// ---------------------------------------------------------------------------
// Emission

// A blank line: its blanks (unless trimmed) and its break, nothing else.
void TReindenter::EmitBlankLine(const TLineFacts& f)
{
    if (!FSettings.TrimTrailingWhitespace)
        for (int32_t i = f.LineFirst; i <= f.LineLast; ++i)
            if (FTokens[size_t(i)].Kind == tkWhitespace) EmitToken(i);
    AppendBreak(f.Break);
}

// Writes the line at its place (capped) and records the shift it made.
void TReindenter::WriteLine(const TLineFacts& f, TLinePlace& p)
{
    int64_t eff = p.Indent;
    if (p.Reindent) {
        // A comment standing under the one it goes on keeps that column.
        if (FDoNotIndentAfterPos >= 1 && !p.UnderComment) eff = std::min<int64_t>(eff, FDoNotIndentAfterPos);
        eff = std::min<int64_t>(eff, CMaxWrittenIndent);
    }
    p.Effective = Sat(eff);

    const bool directive = f.Kind == tkDirective;
    const uint8_t role = directive && !FRegionRoles.empty() ? FRegionRoles[size_t(f.First)] : 0;
    const TDirectiveShift by = DirectiveLineShift(f, p, role);
    const bool waits = directive && !p.Reindent && FLineInWindow && WaitsForNextCode(by);
    const int32_t shift = waits ? 0 : ShiftValue(by);
    const bool movesWithCode = !p.Reindent && directive && shift != 0;
    const int64_t leading =
        p.Reindent || movesWithCode || waits || role == 1 ? LeadingColumn(f.LineFirst, f.First) : 0;

    p.Moved = 0;
    int64_t at = -1; // the column the line's first token is written at; -1: as written
    if (p.Reindent) {
        AppendIndent(p.Effective);
        p.Moved = Sat(p.Effective - leading);
        at = p.Effective;
    } else if (waits) {
        FWaiting.push_back({FOut.size(), FAnchors.size(), f.LineFirst, f.First, leading});
    } else if (!movesWithCode) {
        for (int32_t i = f.LineFirst; i < f.First; ++i) EmitToken(i);
    } else {
        const int32_t col = Sat(std::max<int64_t>(0, leading + shift));
        at = col;
        AppendIndent(col);
        p.Moved = Sat(col - leading);
        // A line that keeps its own place has moved with the code: blocks it
        // opens start from where it now stands, as they will when the output
        // is formatted again.
        if (p.OwnPlace) p.Indent = p.Effective = col;
    }
    if (!FLineInWindow) {
        p.Moved = 0;
        at = -1;
    }
    // (A line that waits holds no code, so no comment after code.)
    FCommentAbove = waits ? -1 : EndCommentColumn(f, at, p.UnderComment);

    // A line outside the window stays as written in the output, so it moved
    // nothing that a directive line after it could move with. Nor did a
    // statement kept as written: the directives after it stay with it. A line
    // inside brackets kept as written goes on with the statement that opened
    // them, and with how far that moved.
    FLineShift = !FLineInWindow ? TDirectiveShift{}
                 : p.Reindent   ? TDirectiveShift{p.Moved, -1}
                 : waits        ? by
                                : TDirectiveShift{shift, -1};
    // How far the line really went (not left of column 0): lines of a
    // region it opens keep their place relative to it.
    FLineMoved = waits ? by : TDirectiveShift{p.Moved, -1};
    if (role == 1) FState.RegionShifts.push_back(FLineShift);
    if (f.IsCode && (p.Reindent || FState.BracketDepth == 0)) FState.LastIndentShift = p.Moved;
    if (f.IsCode) FLastCodeLine = {f.First, LeadingColumn(f.LineFirst, f.First), p.Moved};
    EmitContent(f);
    if (f.IsCode && FOpenSlot >= 0) PlaceWaitingLines(FState.LastIndentShift);
}

// Whether the line holds code, that of a later conditional branch included:
// such code is the line's own, whichever branch is compiled.
bool TReindenter::HoldsCode(const TLineFacts& f) const
{
    if (f.Last >= 0) return true;
    for (int32_t i = f.First; i <= f.LineLast && !FBranchMarks.empty(); ++i)
        if (IsCodeKind(FTokens[size_t(i)].Kind)) return true;
    return false;
}

// Where a directive line goes, one rule, the first answer that holds:
// - an {$ENDREGION} line moves as its {$REGION} line did;
// - a line that is re-indented, or holds code of its own (that of a later
//   conditional branch included), moves as that code: with the last code
//   line's shift (re-indented lines ignore it);
// - an {$ELSE...} or {$ENDIF} line moves as the line of its {$IF}
//   directive did when no code stands before that directive (for a line
//   that goes on or closes several regions, the outermost), so the
//   directives of a region stay level;
// - a line that stood level with the code line it guards (the next one,
//   before the branch the line leaves open ends) moves with that line;
// - one level with the code line before it, in the same branch, moves
//   with that line (a directive nested in a uses list stays in the list);
// - a line inside a region moves as the region's opening line did, so a
//   region keeps its inner nesting and no line follows code outside it; a
//   region whose opening directive ends a code line passes this on to the
//   region around it;
// - any other moves with the last code line.
// ARegionRole: the line's role among {$REGION} lines (MapRegionRoles).
TDirectiveShift TReindenter::DirectiveLineShift(const TLineFacts& f, const TLinePlace& p, uint8_t ARegionRole)
{
    const bool directive = f.Kind == tkDirective;
    if (ARegionRole == 2 && !FState.RegionShifts.empty()) {
        const TDirectiveShift by = FState.RegionShifts.back();
        FState.RegionShifts.pop_back();
        return by;
    }
    const TDirectiveShift last{FState.LastIndentShift, -1};
    if (!directive || p.Reindent) return last;
    // A line of a later branch is laid out from the state at its opening
    // directive, but the code it holds follows the code written just above
    // it, as any line holding code does.
    if (HoldsCode(f)) return FInBranchLines ? TDirectiveShift{FBranchSaved.LastIndentShift, -1} : last;
    const TLineRegions& lr = FLineRegions;
    if (lr.Continued >= 0 && FOpenAlone[size_t(lr.Continued)]) return FOpenShifts[size_t(lr.Continued)];

    const int64_t column = LeadingColumn(f.LineFirst, f.First);
    const int32_t next = NextCode(f.LineLast);
    if (next >= 0 && FLineInWindow) {
        const int32_t end = lr.After >= 0 ? NextBoundary(lr.After, f.LineLast) : -1;
        if (end < 0 || next < end) {
            int32_t lineFirst = next;
            while (lineFirst > 0 && FTokens[size_t(lineFirst) - 1].Kind != tkLineBreak) --lineFirst;
            if (LeadingColumn(lineFirst, FirstNonBlank(lineFirst, next)) == column) return NextCodeShift();
        }
    }
    if (FLastCodeLine.First >= 0 && FLastCodeLine.Column == column &&
        (lr.Before < 0 || FLastCodeLine.First > PrevBoundary(lr.Before, f.First)))
        return {FLastCodeLine.Moved, -1};

    int32_t region = lr.Continued >= 0 ? FRegionParent[size_t(lr.Continued)] : lr.Before;
    while (region >= 0 && !FOpenAlone[size_t(region)]) region = FRegionParent[size_t(region)];
    if (region >= 0) return FOpenShifts[size_t(region)];
    return last;
}

// The closed region whose directive stands at ADirective, or -1.
int32_t TReindenter::RegionOf(int32_t ADirective) const
{
    const auto it = std::lower_bound(FRegionBounds.begin(), FRegionBounds.end(),
                                     std::make_pair(ADirective, INT32_MIN));
    return it != FRegionBounds.end() && it->first == ADirective ? it->second : -1;
}

// The first directive of the region after AAfter (-1: none), and the last
// one before ABefore.
int32_t TReindenter::NextBoundary(int32_t ARegion, int32_t AAfter) const
{
    const std::vector<int32_t>& b = FCond.Closed[size_t(ARegion)];
    const auto it = std::upper_bound(b.begin(), b.end(), AAfter);
    return it == b.end() ? -1 : *it;
}

int32_t TReindenter::PrevBoundary(int32_t ARegion, int32_t ABefore) const
{
    const std::vector<int32_t>& b = FCond.Closed[size_t(ARegion)];
    const auto it = std::lower_bound(b.begin(), b.end(), ABefore);
    return it == b.begin() ? -1 : *(it - 1);
}

// A slot for the shift of the next code line.
TDirectiveShift TReindenter::NextCodeShift()
{
    if (FOpenSlot < 0) {
        FOpenSlot = int32_t(FSlotShifts.size());
        FSlotShifts.push_back(0);
    }
    return {0, FOpenSlot};
}

int32_t TReindenter::ShiftValue(const TDirectiveShift& AShift) const
{
    return AShift.Slot < 0 || AShift.Slot == FOpenSlot ? AShift.Value : FSlotShifts[size_t(AShift.Slot)];
}

// The code line the waiting directive lines guard has moved by AShift: they
// get their indentation, and the output after them shifts to make room.
void TReindenter::PlaceWaitingLines(int32_t AShift)
{
    FSlotShifts[size_t(FOpenSlot)] = AShift;
    FOpenSlot = -1;
    if (FWaiting.empty()) return;
    const size_t start = FWaiting.front().OutPos;
    const std::u16string tail = FOut.substr(start);
    FOut.resize(start);
    size_t from = 0;
    int64_t added = 0;
    for (size_t k = 0; k < FWaiting.size(); ++k) {
        const TWaitingLine& w = FWaiting[k];
        FOut.append(tail, from, w.OutPos - start - from);
        from = w.OutPos - start;
        const size_t before = FOut.size();
        if (AShift == 0)
            for (int32_t i = w.LineFirst; i < w.First; ++i) FOut.append(FTokens[size_t(i)].Text.view());
        else
            WriteIndent(std::max<int64_t>(0, w.Leading + AShift));
        added += int64_t(FOut.size() - before);
        const size_t anchorsEnd = k + 1 < FWaiting.size() ? FWaiting[k + 1].FirstAnchor : FAnchors.size();
        for (size_t a = w.FirstAnchor; a < anchorsEnd; ++a)
            FAnchors[a].OutputOffset = Sat(FAnchors[a].OutputOffset + added);
    }
    FOut.append(tail, from);
    FWaiting.clear();
}

// The line from its first token on, and its break.
void TReindenter::EmitContent(const TLineFacts& f)
{
    const int32_t end = LineContentEnd(f.First, f.LineLast);
    for (int32_t i = f.First; i <= end; ++i)
        if (FTokens[size_t(i)].Kind != tkEof) EmitToken(i);
    if (FLineInWindow) FOut.append(f.Break);
}

void TReindenter::AppendIndent(int64_t Width)
{
    if (FLineInWindow) WriteIndent(Width);
}

void TReindenter::WriteIndent(int64_t Width)
{
    AppendIndentText(FOut, Width, FSettings.IndentStyle, FTabWidth);
}

// A line break that starts a line of its own (a blank line). Written right
// after a lone CR, a LF would join it into one CR LF break and the line would
// be lost, so that the next run sees one line less; it is written as CR
// instead. In a window the text before the first line is the source's.
void TReindenter::AppendBreak(std::u16string_view ABreak)
{
    if (!FLineInWindow) return;
    bool afterCR = false;
    if (!FOut.empty())
        afterCR = FOut.back() == u'\r';
    else if (FEmitFirst > 0)
        afterCR = FTokens[size_t(FEmitFirst) - 1].Kind == tkLineBreak && FTokens[size_t(FEmitFirst) - 1].Text == u"\r";
    FOut.append(afterCR && ABreak == u"\n" ? std::u16string_view(u"\r") : ABreak);
}

void TReindenter::EmitToken(int32_t Index)
{
    if (!FLineInWindow) return;
    const TToken& t = FTokens[size_t(Index)];
    std::u16string_view text = FRecased.empty() ? t.Text.view() : TextOf(Index);
    if (t.Offset > 0 && !IsGapKind(t.Kind)) {
        TOffsetAnchor a;
        a.SourceOffset = t.Offset;
        a.SourceLen = t.Len;
        a.OutputOffset = Sat(int64_t(FOut.size()) + 1);
        a.OutputLen = Sat(int64_t(text.size()));
        FAnchors.push_back(a);
    }
    FOut.append(text);
}

// A line inside an asm block: its text as written, moved as far as the line
// that opened the block moved (not left of column 0), so the block keeps its
// shape. Notes where it now stands.
void TReindenter::EmitAsmLine(const TLineFacts& f, TLinePlace& p)
{
    const int32_t shift = FState.AsmShift;
    if (shift == 0) {
        for (int32_t i = f.LineFirst; i < f.First; ++i) EmitToken(i);
        EmitContent(f);
        p.Indent = p.Effective = ExistingIndentWidth(f.LineFirst, f.LineLast);
        p.Moved = 0;
        return;
    }
    const int64_t leading = LeadingColumn(f.LineFirst, f.First);
    const int32_t col = Sat(std::max<int64_t>(0, leading + shift));
    AppendIndent(col);
    EmitContent(f);
    p.Indent = p.Effective = col;
    p.Moved = FLineInWindow ? Sat(col - leading) : 0;
}

TCondDirective TReindenter::LineCondRole(int32_t LineFirst, int32_t LineLast) const
{
    // A directive with a frame role stands alone on its line, comments aside.
    for (int32_t i = LineFirst; i <= LineLast; ++i) {
        const TTokenKind k = FTokens[size_t(i)].Kind;
        if (k == tkWhitespace || k == tkComment) continue;
        if (k != tkDirective) return cdNone;
        const TCondDirective r = CondRole(i);
        if (r == cdIf || r == cdElse || r == cdEnd) return r;
    }
    return cdNone;
}

void TReindenter::EmitLine(int32_t LineFirst, int32_t LineLast, std::u16string_view Break)
{
    for (const int32_t open : FPendingEntries) FBranchEntries.emplace_back(open, FState);
    FPendingEntries.clear();
    const int32_t first = FBranchMarks.empty() ? -1 : FirstNonBlank(LineFirst, LineLast);
    if (first >= 0) {
        const bool branchLine = FBranchMarks[size_t(first)] == TBranchMark::BranchLine;
        if (branchLine && !FInBranchLines) {
            FBranchSaved = FState;
            FBranchFrames = FCondFrames.size();
            const auto run = std::lower_bound(FBranchRuns.begin(), FBranchRuns.end(), std::make_pair(first, INT32_MIN));
            if (run != FBranchRuns.end() && run->first == first) {
                const auto entry = std::find_if(FBranchEntries.begin(), FBranchEntries.end(),
                                                [&](const auto& e) { return e.first == run->second; });
                if (entry != FBranchEntries.end()) {
                    FState = std::move(entry->second);
                    FBranchEntries.erase(entry);
                }
            }
        } else if (!branchLine && FInBranchLines) {
            FState = std::move(FBranchSaved);
        }
        FInBranchLines = branchLine;
        // Code before the opening directive on its line belongs to every
        // branch: the lines of the later ones start after it.
        bool codeBefore = false;
        for (int32_t i = LineFirst; i <= LineLast; ++i) {
            if (FBranchMarks[size_t(i)] == TBranchMark::RunEntry) {
                if (codeBefore)
                    FPendingEntries.push_back(i);
                else
                    FBranchEntries.emplace_back(i, FState);
            }
            codeBefore = codeBefore || IsCodeToken(FTokens[size_t(i)].Kind);
        }
    }
    const TCondDirective role = LineCondRole(LineFirst, LineLast);
    FLineShift = FLineMoved = {};
    ReadLineRegions(LineFirst, LineLast);
    EmitFramedLine(role, LineFirst, LineLast, Break);
    NoteOpenedRegions(LineFirst, LineLast);
}

// Which regions of the shared reading the line's directives open, go on or
// close: FLineRegions, and FOpenRegions after the line.
void TReindenter::ReadLineRegions(int32_t LineFirst, int32_t LineLast)
{
    FLineRegions = {};
    if (FRegionBounds.empty()) return;
    FLineRegions.Before = FOpenRegions.empty() ? -1 : FOpenRegions.back();
    bool opened = false;
    for (int32_t i = LineFirst; i <= LineLast; ++i) {
        if (FTokens[size_t(i)].Kind != tkDirective) continue;
        const int32_t r = RegionOf(i);
        if (r < 0) continue;
        const std::vector<int32_t>& b = FCond.Closed[size_t(r)];
        if (b.front() == i) {
            FOpenRegions.push_back(r);
            opened = true;
            continue;
        }
        if (!opened) FLineRegions.Continued = r;
        if (b.back() == i && !FOpenRegions.empty() && FOpenRegions.back() == r) FOpenRegions.pop_back();
    }
    FLineRegions.After = FOpenRegions.empty() ? -1 : FOpenRegions.back();
    FLineRegions.Opens = opened;
}

// The regions that open on the line just written take the line's shift.
void TReindenter::NoteOpenedRegions(int32_t LineFirst, int32_t LineLast)
{
    if (!FLineRegions.Opens) return;
    bool codeBefore = false;
    for (int32_t i = LineFirst; i <= LineLast; ++i) {
        const TTokenKind k = FTokens[size_t(i)].Kind;
        if (k == tkDirective) {
            const int32_t r = RegionOf(i);
            if (r >= 0 && FCond.Closed[size_t(r)].front() == i) {
                FOpenShifts[size_t(r)] = FLineMoved;
                FOpenAlone[size_t(r)] = !codeBefore;
            }
        }
        codeBefore = codeBefore || IsCodeToken(k);
    }
}

void TReindenter::EmitFramedLine(TCondDirective role, int32_t LineFirst, int32_t LineLast, std::u16string_view Break)
{
    // Re-indented, the {$ELSE} and {$ENDIF} lines stand where the {$IF} line
    // stands: they are laid out from the state after it, which holds what
    // the {$IF} line itself closed (a section before a routine). The
    // branches still start from the state before it.
    const bool levelWithIf = FSettings.IndentCompilerDirectives;
    if (role == cdIf) {
        TCondFrame f;
        f.Entry = FState;
        FCondFrames.push_back(std::move(f));
        ReindentLine(LineFirst, LineLast, Break);
        if (levelWithIf) FCondFrames.back().IfLine = FState;
        return;
    }
    if (role == cdElse && !FCondFrames.empty()) {
        TCondFrame& f = FCondFrames.back();
        if (!f.HaveChosen) {
            f.Chosen = FState;
            f.HaveChosen = true;
        }
        FState = levelWithIf ? f.IfLine : f.Entry;
        ReindentLine(LineFirst, LineLast, Break);
        if (levelWithIf) FState = FCondFrames.back().Entry;
        return;
    }
    if (role == cdEnd && !FCondFrames.empty()) {
        TCondFrame f = std::move(FCondFrames.back());
        FCondFrames.pop_back();
        TReindentState after = f.HaveChosen ? std::move(f.Chosen) : FState;
        FState = levelWithIf ? std::move(f.IfLine) : std::move(f.Entry);
        ReindentLine(LineFirst, LineLast, Break);
        FState = std::move(after);
        return;
    }
    ReindentLine(LineFirst, LineLast, Break);
}

// ---------------------------------------------------------------------------
// Run

std::u16string TReindenter::Run()
{
    const size_t n = FTokens.size();
    FBreak = u"\r\n";
    for (const auto& t : FTokens)
        if (t.Kind == tkLineBreak) {
            FBreak = t.Text.str();
            break;
        }
    switch (FSettings.LineEnding) {
    case leCRLF: FForcedBreak = u"\r\n"; break;
    case leLF: FForcedBreak = u"\n"; break;
    case leCR: FForcedBreak = u"\r"; break;
    default: FForcedBreak.clear(); break;
    }
    if (!FForcedBreak.empty()) FBreak = FForcedBreak;

    FLines.clear();
    for (size_t i = 0; i < n;) {
        size_t e = i;
        while (e < n && FTokens[e].Kind != tkLineBreak) ++e;
        FLines.push_back({int32_t(i), int32_t(e) - 1, e < n ? int32_t(e) : -1});
        i = e + 1;
        if (e + 1 == n) FLines.push_back({int32_t(n), int32_t(n) - 1, -1}); // after a final break
    }
    if (!FTokens.empty()) FOut.reserve(size_t(std::max(0, FTokens.back().Offset)) * 9 / 8 + 16);
    // One anchor per emitted source token other than blanks and line breaks:
    // reserving exactly spares a large text the copy of a grown array.
    size_t anchored = 0;
    const size_t emitFrom = FEmitFirst < 0 ? 0 : size_t(FEmitFirst);
    const size_t emitTo = FEmitFirst < 0 ? n : std::min(n, size_t(std::max(FEmitLast, FEmitFirst)) + 1);
    for (size_t i = emitFrom; i < emitTo; ++i) {
        const TToken& t = FTokens[i];
        anchored += t.Offset > 0 && !IsGapKind(t.Kind) ? 1 : 0;
    }
    FAnchors.reserve(anchored);

    int32_t blankRun = 0;

    for (size_t li = 0; li < FLines.size(); ++li) {
        const TLineSpan& line = FLines[li];
        // A line outside the window is walked for the state it leaves and
        // writes nothing.
        const bool inWindow = FEmitFirst < 0 || (FEmitFirst <= line.First && line.First <= FEmitLast);
        FLineInWindow = inWindow;
        if (inWindow && FEmitFirst >= 0 && !FFragEntered) {
            FFragEntered = true;
            FFragEntryDepth = FState.Stack.size();
            FFragEntryAsm = FState.Asm.Inside;
        }
        std::u16string_view brk;
        if (line.BreakIdx >= 0)
            brk = FForcedBreak.empty() ? FTokens[size_t(line.BreakIdx)].Text.view() : std::u16string_view(FForcedBreak);
        const bool blank = FirstNonBlank(line.First, line.Last) < 0 && !FState.Asm.Inside;

        if (!blank) {
            if (!FSepActive || FState.Asm.Inside)
                EmitLine(line.First, line.Last, brk);
            else
                EmitSeparatedLine(li, brk, blankRun, inWindow);
            blankRun = 0;
            FSepWalk.GapLen = 0;
            FSepWalk.GapWinFrom = FSepWalk.GapWinTo = -1;
        } else {
            if (blankRun < FMaxBlanks) {
                EmitLine(line.First, line.Last, brk);
                ++blankRun;
            }
            // A blank line ends a run of lines attached to a header.
            FSepWalk.AttachedHeader = -1;
            if (inWindow) {
                if (FSepWalk.GapWinFrom < 0) FSepWalk.GapWinFrom = FSepWalk.GapLen;
                FSepWalk.GapWinTo = FSepWalk.GapLen + 1;
            }
            ++FSepWalk.GapLen;
        }

        if (FEmitFirst >= 0 && inWindow) {
            FFragExitDepth = FState.Stack.size();
            FFragExitAsm = FState.Asm.Inside;
        }
    }

    if (FOpenSlot >= 0) PlaceWaitingLines(FState.LastIndentShift);
    if (FInBranchLines) FState = std::move(FBranchSaved);
    if (FState.Asm.Inside || !OnlySections()) FBalanced = false;
    if (FState.BracketDepth > 0) {
        FBalanced = false;
        FUnbalancedBrackets = true;
    }

    int32_t last = -1;
    for (size_t i = n; i-- > 0;)
        if (FTokens[i].Kind != tkEof) {
            last = int32_t(i);
            break;
        }
    if (FSettings.InsertFinalNewline && !FOut.empty() && (FEmitFirst < 0 || FEmitLast >= last) &&
        FOut.back() != u'\n' && FOut.back() != u'\r')
        FOut.append(FBreak);
    return std::move(FOut);
}

bool TReindenter::IsFragmentBalanced() const
{
    if (!FFragEntered) return true;
    return FFragEntryDepth == FFragExitDepth && FFragEntryAsm == FFragExitAsm;
}

} // namespace kavo::formatter
