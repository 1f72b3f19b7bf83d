#include "engine/Align.h"

#include "engine/Lexer.h"
#include "engine/Rewriter.h"
#include "engine/Spacer.h"
#include "engine/TokenScan.h"
#include "engine/Words.h"

#include <algorithm>
#include <utility>

namespace kavo::formatter {

namespace {

// Upper bounds the engine keeps whatever the settings record says.
constexpr int32_t CMaxTabWidth = 64;
constexpr int32_t CMaxAlignColumn = 100000;
constexpr int32_t CMaxBridge = 100000;

// A hand-set run that the spacer keeps in front of a column token
// (IsColumnToken) under PreserveManualColumns: two or more blanks or tabs.
bool IsManualRun(const TToken& AGap, const TToken& ANext)
{
    if (AGap.Text.size() < 2) return false;
    for (char16_t c : AGap.Text)
        if (c != u' ' && c != u'\t') return false;
    return IsColumnToken(ANext.Kind, SymbolTag(ANext));
}

constexpr uint8_t SectionBit(TDeclSection s) { return uint8_t(1u << s); }

} // namespace

bool AnyAlignmentSwitch(const TFormatterSettings& S)
{
    return S.AlignAssignments || S.AlignEndOfLineComments || S.AlignConst || S.AlignTypeDefs ||
           S.AlignInitializations || S.AlignTypeNames || S.AlignParameterTypes || S.AlignProperties ||
           S.AlignTypeColon;
}

TAlignerImpl::TAlignerImpl(std::vector<TToken> ATokens, const TFormatterSettings& ASettings)
    : FTok(std::move(ATokens)),
      FPad(FTok.size(), -1),
      FIndentStyle(ASettings.IndentStyle),
      FTabWidth(std::clamp<int32_t>(ASettings.TabWidth, 1, CMaxTabWidth)),
      FCap(std::clamp<int32_t>(ASettings.AlignMaxColumn, 1, CMaxAlignColumn)),
      FBridge(std::clamp<int32_t>(ASettings.AlignMaxUnalignedLines, 0, CMaxBridge)),
      FKeepManual(ASettings.PreserveManualColumns),
      FHangOnBracket(ASettings.AlignAtOpenBracket)
{
    BuildLines();
    ClassifySections();
}

void TAlignerImpl::BuildLines()
{
    FLines.reserve(FTok.size() / 8 + 1);
    int32_t first = 0;
    const int32_t n = int32_t(FTok.size());
    for (int32_t i = 0; i < n; ++i) {
        if (FTok[i].Kind != tkLineBreak) continue;
        AddLine(first, i - 1);
        first = i + 1;
    }
    AddLine(first, n - 1);
}

void TAlignerImpl::AddLine(int32_t AFirst, int32_t ALast)
{
    TLineInfo line;
    line.First = AFirst;
    line.Last = ALast;
    int32_t fc = -1;
    for (int32_t i = AFirst; i <= ALast; ++i) {
        const TToken& t = FTok[i];
        if (IsGapKind(t.Kind)) continue;
        if (fc < 0) fc = i;
        // Only comments and strings can hold a line break inside their text.
        if (t.Kind == tkComment || t.Kind == tkString || t.Kind == tkDirective) {
            for (char16_t c : t.Text)
                if (c == u'\r' || c == u'\n') {
                    line.Unsafe = true;
                    break;
                }
        }
    }
    line.HasContent = fc >= 0;
    if (fc >= 0) {
        const TToken& t = FTok[fc];
        if (t.Kind == tkKeyword) {
            const TTag w = ClassifyWord(t.Text.view());
            line.Breaks = w == TTag::End || w == TTag::Until || w == TTag::Begin || w == TTag::Interface ||
                          w == TTag::Implementation || w == TTag::Var || w == TTag::Const || w == TTag::Type ||
                          w == TTag::Uses || w == TTag::Initialization || w == TTag::Finalization;
        } else if (t.Kind == tkDirective) {
            line.Breaks = CondDirectiveKind(t.Text.view()) != cdNone;
        }
    }
    FLines.push_back(line);
}

int32_t TAlignerImpl::FirstContent(const TLineInfo& ALine) const
{
    for (int32_t i = ALine.First; i <= ALine.Last; ++i)
        if (!IsGapKind(FTok[i].Kind)) return i;
    return -1;
}

void TAlignerImpl::ClassifySections()
{
    TDeclSection current = dsNone;
    bool paramOpen = false;
    int64_t paramBalance = 0;
    int32_t codeDepth = 0, recordDepth = 0;
    int64_t openParens = 0; // brackets open at the start of the line
    TTypeBodyOpeners openers(FTok);
    // Only the branch that decides the structure counts.
    const TCondReading cond = ReadCondRegions(FTok);
    auto aside = [&cond](int32_t i) { return cond.BranchAt(size_t(i)) != cbDecides; };

    for (TLineInfo& line : FLines) {
        int32_t fc = FirstContent(line);
        const bool lineAside = line.First < int32_t(FTok.size()) && aside(line.First);
        const TTag kw = fc >= 0 ? KeywordTag(FTok[fc]) : TTag::None;
        const bool routine = IsRoutineWord(kw);

        // A "var" or "const" parameter that starts a line of a wrapped
        // parameter list (of a routine or of a procedural type) opens no
        // section.
        if (!lineAside && kw != TTag::None && openParens == 0) {
            if (kw == TTag::Const) current = dsConst;
            else if (kw == TTag::Type) current = dsType;
            else if (kw == TTag::Var) current = dsVar;
            // A method heading inside a type body leaves the enclosing section
            // alone, so declarations after the body still align.
            else if (routine && recordDepth == 0) current = dsNone;
            else if (kw == TTag::Implementation || kw == TTag::Interface || kw == TTag::Uses ||
                     kw == TTag::Initialization || kw == TTag::Finalization || kw == TTag::Program ||
                     kw == TTag::Unit || kw == TTag::Library) {
                current = dsNone;
                recordDepth = 0;
            }
        }

        int64_t parens = 0;
        for (int32_t i = line.First; i <= line.Last; ++i) {
            const TTag s = SymbolTag(FTok[i]);
            if (s == TTag::OpenParen) ++parens;
            else if (s == TTag::CloseParen) --parens;
        }

        if (!lineAside) openParens = std::max<int64_t>(0, openParens + parens);

        if (paramOpen) line.Section = dsParam;
        else if (codeDepth >= 1) line.Section = dsNone;
        else if (routine) line.Section = parens > 0 ? dsParam : dsNone;
        else if (kw == TTag::Property) line.Section = dsProperty;
        else if (recordDepth == 0) line.Section = current;
        else line.Section = dsRecField;

        if (!lineAside) {
            if (paramOpen) {
                paramBalance += parens;
                if (paramBalance < 1) paramOpen = false;
            } else if (routine && parens > 0) {
                paramOpen = true;
                paramBalance = parens;
            }
        }

        for (int32_t i = line.First; i <= line.Last; ++i) {
            const TToken& t = FTok[i];
            if (t.Kind != tkKeyword || aside(i)) continue;
            const TTag w = ClassifyWord(t.Text.view());
            const bool wordStart =
                i == line.First || FTok[i - 1].Kind == tkWhitespace || FTok[i - 1].Kind == tkLineBreak;
            if (wordStart) {
                if (w == TTag::Begin || w == TTag::Asm) {
                    ++codeDepth;
                } else if (w == TTag::Try || w == TTag::Repeat || w == TTag::Case) {
                    if (recordDepth == 0) ++codeDepth;
                } else if (w == TTag::End || w == TTag::Until) {
                    if (codeDepth >= 1) --codeDepth;
                    else if (recordDepth > 0) --recordDepth;
                }
            }
            if (IsTypeBodyWord(w) && openers.At(i)) ++recordDepth;
        }
    }
}

// Whether a bracket opened after the token is still open at the line's end:
// with AlignAtOpenBracket the next lines hang on its column, which the
// re-indenter set before this pass; padding in front of it would move the
// bracket away from them, and the next run would indent them anew.
bool TAlignerImpl::OpensHangingBracket(const TLineInfo& ALine, int32_t AFrom) const
{
    int32_t depth = 0;
    for (int32_t i = AFrom; i <= ALine.Last; ++i)
        if (FTok[i].Kind == tkSymbol) FollowBracket(ClassifySymbol(FTok[i].Text.view()), depth);
    return depth > 0;
}

int32_t TAlignerImpl::FindAlignPoint(const TLineInfo& ALine, TAlignKind AKind) const
{
    const int32_t point = FindAlignPointAnywhere(ALine, AKind);
    if (point >= 0 && FHangOnBracket && OpensHangingBracket(ALine, point)) return -1;
    // The gaps beside a marker comment stay as written.
    if (point >= 0 && ((point > ALine.First && IsMarkerComment(FTok[point - 1])) ||
                       (point < ALine.Last && IsMarkerComment(FTok[point + 1]))))
        return -1;
    return point;
}

int32_t TAlignerImpl::FindAlignPointAnywhere(const TLineInfo& ALine, TAlignKind AKind) const
{
    if (ALine.Unsafe || !ALine.HasContent) return -1;
    if (AKind == akAssign) {
        int32_t fc = FirstContent(ALine);
        if (fc >= 0 && IsKeyword(FTok[fc], TTag::For)) return -1;
    }
    int32_t depth = 0;
    bool seenContent = false;
    for (int32_t i = ALine.First; i <= ALine.Last; ++i) {
        const TToken& t = FTok[i];
        if (t.Kind == tkSymbol) {
            const TTag s = ClassifySymbol(t.Text.view());
            if (IsOpenTag(s) || IsCloseTag(s)) {
                FollowBracket(s, depth);
            } else if (seenContent && depth == 0) {
                switch (AKind) {
                case akAssign:
                    if (s == TTag::Assign && FTok[i - 1].Kind == tkWhitespace) return i - 1;
                    break;
                case akEquals:
                    if (s == TTag::Equals && FTok[i - 1].Kind == tkWhitespace) return i - 1;
                    break;
                case akColon:
                    if (s == TTag::Colon && i + 2 <= ALine.Last && FTok[i + 1].Kind == tkWhitespace &&
                        !IsGapKind(FTok[i + 2].Kind))
                        return i + 1;
                    break;
                default: break;
                }
            }
        } else if (t.Kind == tkComment && AKind == akComment && seenContent && FTok[i - 1].Kind == tkWhitespace) {
            return i - 1;
        }
        if (!IsGapKind(t.Kind)) seenContent = true;
    }
    return -1;
}

int64_t TAlignerImpl::ColumnOf(const TLineInfo& ALine, int32_t AToken) const
{
    int64_t col = 0;
    for (int32_t i = ALine.First; i < AToken; ++i) {
        if (FPad[i] >= 0) {
            col += FPad[i];
            continue;
        }
        for (char16_t c : FTok[i].Text) {
            if (c == u'\t') col = (col / FTabWidth + 1) * FTabWidth;
            else ++col;
        }
    }
    return col;
}

void TAlignerImpl::AlignPass(TAlignKind AKind, TSectionSet ASections)
{
    const size_t count = FLines.size();
    size_t start = 0;
    while (start < count) {
        FMembers.clear();
        int32_t skipped = 0;
        size_t l = start;
        for (; l < count; ++l) {
            const TLineInfo& line = FLines[l];
            if (line.Breaks || line.Unsafe || !line.HasContent) break;
            int32_t point = (ASections & SectionBit(line.Section)) ? FindAlignPoint(line, AKind) : -1;
            // A point left of one an earlier pass lined up (an "=" before a
            // type's ":") is left alone: padding it would move that one out
            // of line, and the next run would line it up anew.
            if (point >= 0 && FLastPad[l] > point) point = -1;
            if (point >= 0) {
                FMembers.push_back({point, l, ColumnOf(line, point)});
                skipped = 0;
            } else if (skipped < FBridge) {
                ++skipped;
            } else {
                break;
            }
        }
        if (FMembers.size() >= 2) PadGroup(AKind);
        start = l == start ? start + 1 : l;
    }
}

void TAlignerImpl::PadGroup(TAlignKind AKind)
{
    int64_t widest = 0;
    for (const TMember& m : FMembers) widest = std::max(widest, m.Col);
    int64_t target = std::min<int64_t>(widest + 1, FCap);
    // A hand-set run stays a run: narrowed to one blank, the next run's
    // spacer would take that blank for its own and might remove it, and the
    // point would be gone. So the group lines up one column further when its
    // widest member is such a run. A colon's point is a hand-set run only
    // before a comment (a variant label's "2:   {note}"), where it keeps two
    // blanks; the types after the other colons stay where they line up, as
    // that comment stands in no column of theirs.
    auto manual = [&](const TMember& m) {
        return FKeepManual && IsManualRun(FTok[size_t(m.Point)], FTok[size_t(m.Point) + 1]);
    };
    if (AKind != akColon)
        for (const TMember& m : FMembers)
            if (m.Col + 2 > target && m.Col + 2 <= FCap && manual(m)) target = m.Col + 2;
    for (const TMember& m : FMembers) {
        int32_t pad = int32_t(std::max<int64_t>(1, target - m.Col));
        if (pad < 2 && manual(m)) pad = 2;
        FLastPad[m.Line] = std::max(FLastPad[m.Line], m.Point);
        FPad[m.Point] = pad;
        FChanged = true;
    }
}

size_t TAlignerImpl::LineOf(int32_t AToken) const
{
    const auto after = std::upper_bound(FLines.begin(), FLines.end(), AToken,
                                        [](int32_t t, const TLineInfo& l) { return t < l.First; });
    return size_t(after - FLines.begin()) - 1;
}

// A comment line that went on with the end-of-line comment above it
// (AColumns: the columns both stood at) stands under it again wherever the
// passes moved that comment.
void TAlignerImpl::FollowCommentsAbove(const std::vector<TCommentGoingOn>& AGoingOn,
                                       const std::vector<int64_t>& AColumns)
{
    for (size_t k = 0; k < AGoingOn.size(); ++k) {
        const int64_t col = ColumnOf(FLines[LineOf(AGoingOn[k].Head)], AGoingOn[k].Head);
        const int32_t lead = FLines[LineOf(AGoingOn[k].Comment)].First;
        if (col == AColumns[k] || FTok[size_t(lead)].Kind != tkWhitespace) continue;
        if (FIndentTo.empty()) FIndentTo.assign(FTok.size(), -1);
        FIndentTo[size_t(lead)] = int32_t(col);
        FChanged = true;
    }
}

size_t TAlignerImpl::TextLength(size_t i) const
{
    if (!FIndentTo.empty() && FIndentTo[i] >= 0)
        return size_t(IndentTextLength(FIndentTo[i], FIndentStyle, FTabWidth));
    return FPad[i] >= 0 ? size_t(FPad[i]) : FTok[i].Text.size();
}

std::u16string TAlignerImpl::Run(const TFormatterSettings& S)
{
    constexpr TSectionSet all = 0x7F;
    constexpr TSectionSet constVarField = SectionBit(dsConst) | SectionBit(dsVar) | SectionBit(dsRecField);
    FLastPad.assign(FLines.size(), -1);
    const std::vector<TCommentGoingOn> goingOn = CommentsGoingOnAbove(FTok, FTabWidth);
    std::vector<int64_t> columns;
    for (const TCommentGoingOn& c : goingOn) columns.push_back(ColumnOf(FLines[LineOf(c.Head)], c.Head));
    if (S.AlignAssignments) AlignPass(akAssign, all);
    if (S.AlignTypeNames || S.AlignTypeColon) AlignPass(akColon, constVarField);
    if (S.AlignParameterTypes || S.AlignTypeColon) AlignPass(akColon, SectionBit(dsParam));
    if (S.AlignProperties) AlignPass(akColon, SectionBit(dsProperty));
    if (S.AlignConst) AlignPass(akEquals, SectionBit(dsConst));
    if (S.AlignTypeDefs) AlignPass(akEquals, SectionBit(dsType));
    if (S.AlignInitializations || S.AlignTypeColon) AlignPass(akEquals, SectionBit(dsVar) | SectionBit(dsRecField));
    if (S.AlignEndOfLineComments) AlignPass(akComment, all);
    FollowCommentsAbove(goingOn, columns);

    size_t size = 0;
    for (size_t i = 0; i < FTok.size(); ++i) size += TextLength(i);
    std::u16string r;
    r.reserve(size);
    for (size_t i = 0; i < FTok.size(); ++i) {
        if (!FIndentTo.empty() && FIndentTo[i] >= 0) AppendIndentText(r, FIndentTo[i], FIndentStyle, FTabWidth);
        else if (FPad[i] >= 0) r.append(size_t(FPad[i]), u' ');
        else r.append(FTok[i].Text.view());
    }
    return r;
}

std::vector<TLengthEdit> TAlignerImpl::CollectEdits() const
{
    std::vector<TLengthEdit> edits;
    if (!FChanged) return edits;
    for (size_t i = 0; i < FTok.size(); ++i) {
        if (FPad[i] < 0 && (FIndentTo.empty() || FIndentTo[i] < 0)) continue;
        const int32_t len = int32_t(TextLength(i));
        if (len != FTok[i].Len) edits.push_back(TLengthEdit{FTok[i].Offset, FTok[i].Len, len});
    }
    return edits;
}

std::u16string TDelphiAligner::Apply(std::u16string AText, const TFormatterSettings& ASettings,
                                     std::vector<TLengthEdit>& AEdits)
{
    AEdits.clear();
    if (!AnyAlignmentSwitch(ASettings)) return AText;
    TLexResult lex = TDelphiLexer::Tokenize(AText);
    if (lex.HasErrors()) return AText;
    TAlignerImpl impl(std::move(lex.Tokens), ASettings);
    std::u16string result = impl.Run(ASettings);
    AEdits = impl.CollectEdits();
    return result;
}

std::u16string TDelphiAligner::Apply(std::u16string AText, const TFormatterSettings& ASettings)
{
    std::vector<TLengthEdit> edits;
    return Apply(std::move(AText), ASettings, edits);
}

} // namespace kavo::formatter
