#include "engine/TokenScan.h"

#include "engine/Words.h"

#include <algorithm>

namespace kavo::formatter {

namespace {

bool IsBlankOrComment(TTokenKind AKind) { return AKind == tkComment || AKind == tkWhitespace; }

// From AIdx + 1 to the next line break (or the end) only comments, blanks
// and the end marker.
bool RestOfLineEmpty(const std::vector<TToken>& ATokens, int AIdx)
{
    for (size_t i = size_t(AIdx) + 1; i < ATokens.size() && ATokens[i].Kind != tkLineBreak; ++i)
        if (!IsBlankOrComment(ATokens[i].Kind) && ATokens[i].Kind != tkEof) return false;
    return true;
}

// Some code between the previous line break (or the start) and AIdx.
bool CodeBeforeOnLine(const std::vector<TToken>& ATokens, int AIdx)
{
    for (int i = AIdx - 1; i >= 0 && ATokens[i].Kind != tkLineBreak; --i)
        if (!IsBlankOrComment(ATokens[i].Kind)) return true;
    return false;
}

// Apart from comments and blanks, the token at AIdx is alone on its line.
bool StandsAlone(const std::vector<TToken>& ATokens, int AIdx)
{
    return !CodeBeforeOnLine(ATokens, AIdx) && RestOfLineEmpty(ATokens, AIdx);
}

struct TRegion {
    std::vector<int> Boundaries;
    bool Eligible = false;
};

// A stand-alone opening line, then one line: code, ELSE, code, ENDIF.
bool SwapPattern(const std::vector<TToken>& ATokens, const std::vector<int>& ABounds, int AEnd)
{
    if (ABounds.size() != 3) return false;
    const int o = ABounds[0], s = ABounds[1];
    if (!StandsAlone(ATokens, o)) return false;
    for (int i = s + 1; i < AEnd; ++i)
        if (ATokens[i].Kind == tkDirective || ATokens[i].Kind == tkLineBreak) return false;
    if (!RestOfLineEmpty(ATokens, AEnd) || !CodeBeforeOnLine(ATokens, s)) return false;
    for (int i = s + 1; i < AEnd; ++i)
        if (!IsBlankOrComment(ATokens[i].Kind)) return true;
    return false;
}

} // namespace

int ScanFwd(const std::vector<TToken>& ATokens, int AFrom, int ATo, TTokenKinds ASkip)
{
    const int last = int(ATokens.size()) - 1;
    AFrom = std::max(AFrom, 0);
    ATo = std::min(ATo, last);
    for (int i = AFrom; i <= ATo; ++i)
        if (!ASkip.Contains(ATokens[i].Kind)) return i;
    return -1;
}

int ScanBwd(const std::vector<TToken>& ATokens, int AFrom, int ATo, TTokenKinds ASkip)
{
    const int last = int(ATokens.size()) - 1;
    AFrom = std::min(AFrom, last);
    ATo = std::max(ATo, 0);
    for (int i = AFrom; i >= ATo; --i)
        if (!ASkip.Contains(ATokens[i].Kind)) return i;
    return -1;
}

bool IsVisibilityWord(std::u16string_view AWord)
{
    return ClassifyWord(AWord) == TTag::Visibility;
}

bool IsMarkerComment(const TToken& AToken)
{
    if (AToken.Kind != tkComment) return false;
    const std::u16string_view t = AToken.Text.view();
    return t.starts_with(u"{%") || t.starts_with(u"{.$") || t.starts_with(u"(*.$");
}

bool IsLineComment(const TToken& AToken)
{
    return AToken.Kind == tkComment && AToken.Text.size() >= 2 && AToken.Text[0] == u'/' && AToken.Text[1] == u'/';
}

bool IsPropertySpecifier(std::u16string_view AWord)
{
    return IsPropertySpecifierTag(ClassifyWord(AWord));
}

bool IsExprIfContext(TTokenKind AKind, TTag ATag)
{
    if (AKind == tkSymbol) {
        switch (ATag) {
        case TTag::Assign: case TTag::Equals: case TTag::Plus: case TTag::Minus: case TTag::Star: case TTag::Slash:
        case TTag::Less: case TTag::Greater: case TTag::LessEq: case TTag::GreaterEq: case TTag::NotEqual:
        case TTag::Comma: return true;
        default: return false;
        }
    }
    if (AKind != tkKeyword) return false;
    switch (ATag) {
    case TTag::Not: case TTag::And: case TTag::Or: case TTag::Xor:
    case TTag::Div: case TTag::Mod: case TTag::Shl: case TTag::Shr: return true;
    default: return false;
    }
}

namespace {

// The word of the directive text AText (None when it has no `$` where one
// belongs).
TTag DirectiveWord(std::u16string_view AText)
{
    // In a braced text the `$` must open it: "{ $IFDEF }" is a comment.
    size_t dollar = AText.starts_with(u'{') ? 1 : AText.starts_with(u"(*") ? 2 : AText.find(u'$');
    if (dollar >= AText.size() || AText[dollar] != u'$') return TTag::None;
    return ClassifyWord(DirectiveNameAt(AText, dollar));
}

} // namespace

TCondDirective CondDirectiveKind(std::u16string_view AText)
{
    switch (DirectiveWord(AText)) {
    case TTag::IfDef: case TTag::IfNDef: case TTag::If: case TTag::IfOpt: return cdIf;
    case TTag::Else: case TTag::ElseIf: return cdElse;
    case TTag::EndIf: case TTag::IfEnd: return cdEnd;
    default: return cdNone;
    }
}

std::vector<TCondDirective> MapCondRegions(const std::vector<TToken>& ATokens)
{
    TCondReading reading = ReadCondRegions(ATokens);
    if (reading.Marks.empty()) reading.Marks.assign(ATokens.size(), cdNone);
    return std::move(reading.Marks);
}

TCondReading ReadCondRegions(const std::vector<TToken>& ATokens)
{
    TCondReading reading;
    if (std::none_of(ATokens.begin(), ATokens.end(), [](const TToken& t) { return t.Kind == tkDirective; }))
        return reading;
    const size_t n = ATokens.size();
    std::vector<TCondDirective>& marks = reading.Marks;
    marks.assign(n, cdNone);
    std::vector<TRegion> stack;
    auto clear = [&marks](const TRegion& ARegion) {
        for (int b : ARegion.Boundaries) marks[b] = cdNone;
    };
    // Per kind of later branch, +1 where such a branch starts and -1 right
    // after it ends: one sweep then gives every token its value, however
    // deep the regions nest.
    std::vector<int32_t> starts[cbShared + 1];
    auto laterBranches = [&](const TRegion& ARegion, TCondBranch AKind) {
        if (ARegion.Boundaries.size() < 3) return;
        for (size_t b = 1; b + 1 < ARegion.Boundaries.size(); ++b)
            reading.ElseEnds.emplace_back(ARegion.Boundaries[b], ARegion.Boundaries.back());
        std::vector<int32_t>& d = starts[AKind];
        if (d.empty()) d.assign(n + 1, 0);
        ++d[size_t(ARegion.Boundaries[1]) + 1];
        --d[size_t(ARegion.Boundaries.back()) + 1];
    };

    for (int i = 0; i < int(n); ++i) {
        if (ATokens[i].Kind != tkDirective) continue;
        TCondDirective k = CondDirectiveKind(ATokens[i].Text);
        if (k == cdIf) {
            stack.push_back(TRegion{{i}, StandsAlone(ATokens, i)});
            marks[i] = cdIf;
        } else if (k == cdElse && !stack.empty()) {
            TRegion& top = stack.back();
            top.Boundaries.push_back(i);
            top.Eligible = top.Eligible && StandsAlone(ATokens, i);
            marks[i] = cdElse;
        } else if (k == cdEnd && !stack.empty()) {
            TRegion r = std::move(stack.back());
            stack.pop_back();
            r.Boundaries.push_back(i);
            if (r.Eligible && StandsAlone(ATokens, i)) {
                marks[i] = cdEnd;
                laterBranches(r, cbFramed);
            } else if (SwapPattern(ATokens, r.Boundaries, i)) {
                marks[r.Boundaries[0]] = cdNone;
                marks[r.Boundaries[1]] = cdSwapElse;
                marks[i] = cdSwapEnd;
                laterBranches(r, cbShared);
                reading.Shared.push_back({r.Boundaries[0], r.Boundaries[1], i});
            } else {
                clear(r);
                laterBranches(r, cbShared);
                if (r.Boundaries.size() >= 3)
                    reading.Shared.push_back({r.Boundaries[0], r.Boundaries[1], r.Boundaries.back()});
            }
            reading.Closed.push_back(std::move(r.Boundaries));
        }
    }
    for (const TRegion& r : stack) clear(r);

    std::sort(reading.Closed.begin(), reading.Closed.end(),
              [](const std::vector<int32_t>& a, const std::vector<int32_t>& b) { return a.front() < b.front(); });
    std::sort(reading.ElseEnds.begin(), reading.ElseEnds.end());
    std::sort(reading.Shared.begin(), reading.Shared.end(),
              [](const TCondReading::TSpan& a, const TCondReading::TSpan& b) { return a.Else < b.Else; });
    reading.Branches.assign(n, cbDecides);
    for (int kind = cbFramed; kind <= cbShared; ++kind) {
        if (starts[kind].empty()) continue;
        int32_t open = 0;
        for (size_t i = 0; i < n; ++i) {
            open += starts[kind][i];
            if (open > 0) reading.Branches[i] = std::max(reading.Branches[i], TCondBranch(kind));
        }
    }
    return reading;
}

int32_t TCondReading::EndOfElse(int32_t AElse) const
{
    const auto it = std::lower_bound(ElseEnds.begin(), ElseEnds.end(), std::pair<int32_t, int32_t>(AElse, INT32_MIN));
    return it != ElseEnds.end() && it->first == AElse ? it->second : -1;
}

bool SomePathLinksDeclaredName(const std::vector<TToken>& ATokens, std::optional<TCondReading>& AReading, int AFrom,
                               int ATo, const std::vector<int32_t>& ALinks, const std::vector<int32_t>& ANames)
{
    const int from = std::max(AFrom, 0), to = std::min(ATo, int(ATokens.size()));
    // The paths as the set of what they have passed: bit (linked ? 1 : 0) +
    // (named ? 2 : 0) of a four-bit mask.
    constexpr uint8_t CStart = 1 << 0, CLinkedOnly = 1 << 1;
    auto pass = [](uint8_t APaths, uint8_t ABit) {
        uint8_t r = 0;
        for (uint8_t s = 0; s < 4; ++s)
            if (APaths & (1 << s)) r = uint8_t(r | (1 << (s | ABit)));
        return r;
    };
    struct TFrame {
        const std::vector<int32_t>* Bounds;
        size_t Next;          // the index in Bounds of the next directive
        uint8_t Entry, Done;  // the paths at the opening; those through ended branches
    };
    std::vector<TFrame> open;
    uint8_t paths = CStart;
    // Ends the region on top: the paths through its branches, and around it
    // when no final else closes its choice.
    auto close = [&]() {
        const TFrame& f = open.back();
        const std::vector<int32_t>& b = *f.Bounds;
        const bool finalElse =
            b.size() >= 3 && DirectiveWord(ATokens[size_t(b[b.size() - 2])].Text.view()) == TTag::Else;
        paths = uint8_t(paths | f.Done | (finalElse ? 0 : f.Entry));
        open.pop_back();
    };
    size_t link = size_t(std::lower_bound(ALinks.begin(), ALinks.end(), AFrom) - ALinks.begin());
    size_t name = size_t(std::lower_bound(ANames.begin(), ANames.end(), AFrom) - ANames.begin());
    for (int k = from; k < to; ++k) {
        if (link < ALinks.size() && ALinks[link] == k) {
            paths = pass(paths, 1);
            ++link;
        }
        if (name < ANames.size() && ANames[name] == k) {
            paths = pass(paths, 2);
            ++name;
        }
        if (ATokens[size_t(k)].Kind != tkDirective) continue;
        if (!open.empty() && (*open.back().Bounds)[open.back().Next] == k) {
            TFrame& f = open.back();
            if (++f.Next == f.Bounds->size()) {
                close();
            } else {
                f.Done = uint8_t(f.Done | paths);
                paths = f.Entry;
            }
            continue;
        }
        const TCondDirective kind = CondDirectiveKind(ATokens[size_t(k)].Text.view());
        if (kind == cdNone) continue;
        if (kind != cdIf) break; // of a region around the declaration's start
        // Most declarations hold no region: the text's regions are read on first
        // need.
        if (!AReading) AReading = ReadCondRegions(ATokens);
        const std::vector<std::vector<int32_t>>& closed = AReading->Closed;
        const auto it = std::lower_bound(closed.begin(), closed.end(), k,
                                         [](const std::vector<int32_t>& r, int at) { return r.front() < at; });
        if (it == closed.end() || it->front() != k) return true; // never closed
        open.push_back({&*it, 1, paths, 0});
    }
    // A region still open: the branch reached goes on past the declaration;
    // of a later one the reading knows nothing.
    while (!open.empty()) {
        if (open.back().Next + 1 < open.back().Bounds->size()) return true;
        close();
    }
    return (paths & CLinkedOnly) != 0;
}

namespace {

// The answer of IsTypeBodyOpenerAt; AListEnd(n) gives the index right after
// the heritage list whose "(" is at n (past the last token when it is never
// closed).
template <typename TListEnd>
bool TypeBodyOpenerAt(const std::vector<TToken>& ATokens, int AIdx, TListEnd&& AListEnd)
{
    if (AIdx < 0 || AIdx >= int(ATokens.size())) return false;
    const TToken& tok = ATokens[AIdx];
    const TTag tag = KeywordTag(tok);
    if (!IsTypeBodyWord(tag)) return false;
    const bool isClass = tag == TTag::Class;
    const bool recordOrObject = tag == TTag::Record || tag == TTag::Object;

    const int last = int(ATokens.size()) - 1;
    int p = ScanBwd(ATokens, AIdx - 1, 0, CSkipNonCode);
    if (p < 0) return false;
    const TToken& prev = ATokens[p];
    const TTag prevTag = KeywordOrSymbolTag(prev);
    if (!(prevTag == TTag::Equals || prevTag == TTag::Colon || prevTag == TTag::Packed ||
          (recordOrObject && prevTag == TTag::Of)))
        return false;

    int n = ScanFwd(ATokens, AIdx + 1, last, CSkipNonCode);
    if (isClass)
        while (n >= 0 && IsWordKind(ATokens[n].Kind)) {
            const TTag word = ClassifyWord(ATokens[n].Text.view());
            if (word != TTag::Abstract && word != TTag::Sealed) break;
            n = ScanFwd(ATokens, n + 1, last, CSkipNonCode);
        }

    if (n >= 0 && IsSymbol(ATokens[n], TTag::OpenParen)) n = ScanFwd(ATokens, AListEnd(n), last, CSkipNonCode);
    if (n < 0) return true;
    const TToken& next = ATokens[n];
    const TTag nextSym = SymbolTag(next);
    if (nextSym == TTag::Semicolon || nextSym == TTag::Greater || nextSym == TTag::Comma) return false;
    if (isClass && KeywordTag(next) == TTag::Of) return false;
    return true;
}

} // namespace

bool IsTypeBodyOpenerAt(const std::vector<TToken>& ATokens, int AIdx)
{
    return TypeBodyOpenerAt(ATokens, AIdx, [&](int n) {
        const int last = int(ATokens.size()) - 1;
        int depth = 1, j = n + 1;
        for (; j <= last && depth >= 1; ++j) {
            const TTag s = SymbolTag(ATokens[j]);
            if (s == TTag::OpenParen) ++depth;
            else if (s == TTag::CloseParen) --depth;
        }
        return j;
    });
}

bool TTypeBodyOpeners::At(int AIdx)
{
    return TypeBodyOpenerAt(FTokens, AIdx, [&](int n) {
        const int last = int(FTokens.size()) - 1;
        if (!FMatched) {
            // Heritage lists are short: count depth over a few tokens first,
            // and match all brackets only when that does not settle it.
            constexpr int CShortScan = 64;
            int depth = 1, j = n + 1;
            for (; j <= last && j <= n + CShortScan && depth >= 1; ++j) {
                const TTag s = SymbolTag(FTokens[j]);
                if (s == TTag::OpenParen) ++depth;
                else if (s == TTag::CloseParen) --depth;
            }
            if (depth == 0 || j > last) return j;
            // Each ")" closes the innermost open "("; a ")" with none open
            // closes nothing, as in the depth count.
            FMatched = true;
            std::vector<size_t> open; // positions in FPairs
            for (size_t i = 0; i < FTokens.size(); ++i) {
                const TToken& t = FTokens[i];
                const TTag s = SymbolTag(t);
                if (s == TTag::OpenParen) {
                    open.push_back(FPairs.size());
                    FPairs.push_back({int32_t(i), -1});
                } else if (s == TTag::CloseParen && !open.empty()) {
                    FPairs[open.back()].Closer = int32_t(i);
                    open.pop_back();
                }
            }
        }
        auto it = std::lower_bound(FPairs.begin(), FPairs.end(), n,
                                   [](const TPair& p, int index) { return p.Open < index; });
        const int32_t closer = it != FPairs.end() && it->Open == n ? it->Closer : -1;
        return closer >= 0 ? int(closer) + 1 : last + 1;
    });
}

} // namespace kavo::formatter

namespace kavo::formatter {

namespace {

bool IsExternalWord(const TToken& ATok)
{
    return ATok.Kind == tkIdentifier && ClassifyWord(ATok.Text.view()) == TTag::External;
}

// Walks code tokens, skipping comments, directives and blanks.
class TCodeWalk {
public:
    explicit TCodeWalk(const std::vector<TToken>& ATokens) : FTok(ATokens) {}
    int Next(int AFrom) const
    {
        // Mostly the token itself or the one after a blank.
        const int n = int(FTok.size());
        if (AFrom >= 0 && AFrom < n) {
            if (IsCodeToken(FTok[size_t(AFrom)].Kind)) return AFrom;
            if (AFrom + 1 < n && FTok[size_t(AFrom)].Kind == tkWhitespace && IsCodeToken(FTok[size_t(AFrom) + 1].Kind))
                return AFrom + 1;
        }
        return ScanFwd(FTok, AFrom, n - 1, CSkipNonCode);
    }

private:
    const std::vector<TToken>& FTok;
};

struct TStatementEnd {
    int Semi = -1; // the ";" that ends it, or -1
    int Stop = 0;  // the index the search stopped at
    bool SawName = false; // an identifier "name" outside brackets
    bool SawDeclaration = false; // a ":" or "=" outside brackets
    bool SawExternal = false; // an identifier "external"
};

// A word that starts a block, a section or another heading; the words of a
// declaration only outside brackets.
bool EndsHeadingSearch(TTag ATag, int64_t ADepth)
{
    switch (ATag) {
    case TTag::Begin: case TTag::End: case TTag::Asm: case TTag::Constructor: case TTag::Destructor:
    case TTag::Property: case TTag::Type: case TTag::Label: case TTag::Threadvar: case TTag::Resourcestring:
    case TTag::Uses: case TTag::Exports: case TTag::Implementation: case TTag::Initialization:
    case TTag::Finalization: return true;
    case TTag::Procedure: case TTag::Function: case TTag::Class: case TTag::Var: case TTag::Const:
        return ADepth == 0;
    default: return false;
    }
}

// The first ";" outside brackets from AFrom on. A word that starts a block,
// a section or another heading ends the search, even inside brackets left
// open: a heading or an exports clause holds none.
TStatementEnd StatementEnd(const std::vector<TToken>& ATokens, int AFrom)
{
    TStatementEnd r;
    const TCodeWalk walk(ATokens);
    int64_t depth = 0;
    int i = std::max(AFrom, 0);
    for (; i < int(ATokens.size()); ++i) {
        const TToken& t = ATokens[size_t(i)];
        if (t.Kind == tkSymbol) {
            const TTag s = ClassifySymbol(t.Text.view());
            if (s == TTag::OpenParen || s == TTag::OpenSquare) ++depth;
            else if ((s == TTag::CloseParen || s == TTag::CloseSquare) && depth > 0) --depth;
            else if (s == TTag::Semicolon && depth == 0) {
                r.Semi = i;
                break;
            } else if ((s == TTag::Colon || s == TTag::Equals) && depth == 0) {
                r.SawDeclaration = true;
            }
        } else if (t.Kind == tkKeyword) {
            const TTag tag = ClassifyWord(t.Text.view());
            if (EndsHeadingSearch(tag, depth)) break;
            if (tag == TTag::Procedure || tag == TTag::Function) {
                // A heading, not a procedural type, inside brackets left open.
                const int next = walk.Next(i + 1);
                if (next >= 0 && ATokens[size_t(next)].Kind == tkIdentifier) break;
            }
        } else if (t.Kind == tkIdentifier) {
            const TTag tag = ClassifyWord(t.Text.view());
            if (depth == 0 && tag == TTag::Name) r.SawName = true;
            else if (tag == TTag::External) r.SawExternal = true;
        }
    }
    r.Stop = i;
    return r;
}

// A variable directive after which the linker knows the variable by its
// declared spelling (Free Pascal): cvar, external, weakexternal, public,
// export.
bool IsLinkageWord(const TToken& ATok)
{
    // cvar, export or public, external, weakexternal.
    const size_t len = ATok.Text.size();
    if (ATok.Kind != tkIdentifier || (len != 4 && len != 6 && len != 8 && len != 12)) return false;
    const TTag tag = ClassifyWord(ATok.Text.view());
    return tag == TTag::Linkage || tag == TTag::External ||
           (tag == TTag::Visibility && platform::SameText(ATok.Text.view(), u"public"));
}

// A token that can end a type, so that a directive may follow it without a
// ";" between ("LINES: Longint cvar; external;").
bool EndsAType(const TToken& ATok)
{
    switch (ATok.Kind) {
    case tkIdentifier: case tkNumber: case tkString: return true;
    case tkSymbol: {
        const TTag s = ClassifySymbol(ATok.Text.view());
        return IsCloseTag(s) || s == TTag::Greater;
    }
    case tkKeyword: {
        const TTag k = ClassifyWord(ATok.Text.view());
        return k == TTag::String || k == TTag::End || k == TTag::Object;
    }
    default: return false;
    }
}

// Reads variable declarations one after the other: the names, the type up
// to its ";", then the directives, each a word and words, strings, numbers,
// "+" or "." up to its ";". The reading stops before anything else, so that
// no routine heading, exports clause or other section is passed over: a
// routine keyword followed by a name, a section word, a bracket closed that
// the declarations did not open.
class TVarSection {
public:
    TVarSection(const std::vector<TToken>& ATokens, std::optional<TCondReading>& ARegions)
        : FTok(ATokens), FWalk(ATokens), FRegions(ARegions)
    {
    }

    // Reads from the first code token at AFrom or after; appends the
    // declared names whose spelling the linker sees and returns the index of
    // the first token not read.
    int Read(int AFrom, std::vector<int32_t>& ANames)
    {
        int at = FWalk.Next(AFrom);
        // The directives of the last declaration may end the text.
        while (at >= 0 && at < int(FTok.size())) {
            const size_t firstName = ANames.size();
            int colon = -1;
            for (int k = at; k >= 0 && FTok[size_t(k)].Kind == tkIdentifier;) {
                ANames.push_back(k);
                const int sep = FWalk.Next(k + 1);
                if (sep >= 0 && IsSymbol(FTok[size_t(sep)], TTag::Colon)) colon = sep;
                if (sep < 0 || !IsSymbol(FTok[size_t(sep)], TTag::Comma)) break;
                k = FWalk.Next(sep + 1);
            }
            TDirectives d;
            const int end = colon < 0 ? at : ReadType(colon + 1, d);
            const int next = d.Ended ? ReadDirectives(end, d) : end;
            // A name clause gives the linker another name: the declared one
            // is free, as for a routine, unless another external directive
            // has none, or a branch of a conditional region leaves the
            // linkage directive without the name clause.
            if (!d.Ended || !d.Linkage || (d.Named && !d.UnnamedExternal && !NameSomewhereLinked(at, d)))
                ANames.resize(firstName);
            if (!d.Ended) return end;
            at = next;
        }
        return int(FTok.size());
    }

private:
    struct TDirectives {
        bool Ended = false;   // the type ends with its ";"
        bool Linkage = false; // a directive makes the spelling the linker's
        bool Named = false;   // a name clause follows such a directive
        bool UnnamedExternal = false; // an external directive without a name clause
        std::vector<int32_t> LinkAt, NameAt; // where those directives and name clauses stand
        int Last = -1; // the last ";" read
    };

    // Whether some path through the regions of the declaration from AFrom
    // up to its last ";" passes a linkage directive without a name clause.
    bool NameSomewhereLinked(int AFrom, const TDirectives& d) const
    {
        return SomePathLinksDeclaredName(FTok, FRegions, AFrom, d.Last + 1, d.LinkAt, d.NameAt);
    }

    // Whether the keyword at AIdx, inside ADepth brackets and ARecords
    // record bodies of a type, belongs to the type.
    bool TypeWord(int AIdx, TTag ATag, int32_t ADepth, int32_t ARecords) const
    {
        auto nextIs = [&](auto APred) {
            const int n = FWalk.Next(AIdx + 1);
            return n >= 0 && APred(FTok[size_t(n)]);
        };
        switch (ATag) {
        case TTag::End: return ARecords > 0;
        case TTag::Procedure: case TTag::Function: // a procedural type, not a heading
            return !nextIs([](const TToken& t) { return t.Kind == tkIdentifier; });
        case TTag::Class: // a class reference: class of T
            return ADepth > 0 || nextIs([](const TToken& t) { return IsKeyword(t, TTag::Of); });
        default: return !EndsHeadingSearch(ATag, ADepth);
        }
    }

    // The index of the ";" that ends the type from AFrom on (d.Ended), or of
    // the token the reading stopped at. Directives written before that ";"
    // count.
    int ReadType(int AFrom, TDirectives& d) const
    {
        int32_t depth = 0, records = 0;
        int prev = -1;
        bool external = false; // among the directives before the ";"
        for (int i = AFrom; i < int(FTok.size()); ++i) {
            const TToken& t = FTok[size_t(i)];
            if (!IsCodeKind(t.Kind)) continue;
            if (t.Kind == tkSymbol) {
                // The brackets as a heading's reading counts them.
                const TTag s = ClassifySymbol(t.Text.view());
                if (s == TTag::OpenParen || s == TTag::OpenSquare) {
                    ++depth;
                } else if (s == TTag::CloseParen || s == TTag::CloseSquare) {
                    if (depth == 0) return i;
                    --depth;
                } else if (s == TTag::Semicolon && depth == 0 && records == 0) {
                    d.Ended = true;
                    d.Last = i;
                    d.UnnamedExternal = external && !d.Named;
                    return i;
                }
            } else if (t.Kind == tkKeyword) {
                const TTag k = ClassifyWord(t.Text.view());
                if (!TypeWord(i, k, depth, records)) return i;
                if (k == TTag::Record || (k == TTag::Object && !(prev >= 0 && IsKeyword(FTok[size_t(prev)], TTag::Of))))
                    ++records;
                else if (k == TTag::End)
                    --records;
            } else if (t.Kind == tkIdentifier && depth == 0 && records == 0) {
                if (!d.Linkage) {
                    d.Linkage = IsLinkageWord(t) && prev >= 0 && EndsAType(FTok[size_t(prev)]);
                    if (d.Linkage) d.LinkAt.push_back(i);
                } else if (ClassifyWord(t.Text.view()) == TTag::Name) {
                    d.Named = true;
                    d.NameAt.push_back(i);
                }
                external = external || (d.Linkage && IsExternalWord(t));
            }
            prev = i;
        }
        return int(FTok.size());
    }

    // Reads the directives after the ";" at ASemi; returns the index of the
    // first token that is none of them.
    int ReadDirectives(int ASemi, TDirectives& d) const
    {
        for (;;) {
            const int word = FWalk.Next(ASemi + 1);
            if (word < 0 || FTok[size_t(word)].Kind != tkIdentifier) return word < 0 ? int(FTok.size()) : word;
            const bool linkage = IsLinkageWord(FTok[size_t(word)]);
            bool external = IsExternalWord(FTok[size_t(word)]);
            int named = -1; // the name clause's word
            int k = FWalk.Next(word + 1);
            // The next declaration's names.
            if (k >= 0 && (IsSymbol(FTok[size_t(k)], TTag::Colon) || IsSymbol(FTok[size_t(k)], TTag::Comma)))
                return word;
            for (; k >= 0 && !IsSymbol(FTok[size_t(k)], TTag::Semicolon); k = FWalk.Next(k + 1)) {
                const TToken& w = FTok[size_t(k)];
                if (w.Kind == tkIdentifier) {
                    const TTag tag = ClassifyWord(w.Text.view());
                    if (named < 0 && tag == TTag::Name) named = k;
                    external = external || tag == TTag::External;
                } else if (w.Kind != tkString && w.Kind != tkNumber && !IsSymbol(w, TTag::Plus) &&
                           !IsSymbol(w, TTag::Dot)) {
                    return word;
                }
            }
            if (k < 0) return word;
            d.Linkage = d.Linkage || linkage;
            if (linkage) d.LinkAt.push_back(word);
            if (linkage && named >= 0) {
                d.Named = true;
                d.NameAt.push_back(named);
            }
            d.UnnamedExternal = d.UnnamedExternal || (external && named < 0);
            ASemi = d.Last = k;
        }
    }

    const std::vector<TToken>& FTok;
    const TCodeWalk FWalk;
    std::optional<TCondReading>& FRegions;
};

// Variable declarations without their var keyword, from the identifier at
// AIdx: an include file may hold the middle of a var section, so a name
// that follows a ";" (or nothing) and is followed by ":" or "," may start
// one. Returns the index to look at next, AIdx when none starts there.
int DeclarationsOutsideASection(const std::vector<TToken>& ATokens, int AIdx, std::vector<int32_t>& ANames,
                                std::optional<TCondReading>& ARegions)
{
    if (!MayStartADeclaration(WordFollowedBy(ATokens, size_t(AIdx)))) return AIdx;
    const int next = TCodeWalk(ATokens).Next(AIdx + 1);
    if (next < 0 || !(IsSymbol(ATokens[size_t(next)], TTag::Colon) || IsSymbol(ATokens[size_t(next)], TTag::Comma)))
        return AIdx;
    const int prev = ScanBwd(ATokens, AIdx - 1, 0, CSkipNonCode);
    if (prev >= 0 && !IsSymbol(ATokens[size_t(prev)], TTag::Semicolon)) return AIdx;
    return TVarSection(ATokens, ARegions).Read(AIdx, ANames);
}

} // namespace

bool InsideAsmAt(const std::vector<TToken>& ATokens, int AIdx)
{
    TAsmBlock asmBlock;
    const size_t end = std::min(size_t(std::max(AIdx, 0)), ATokens.size());
    for (size_t i = 0; i < end; ++i)
        if (ATokens[i].Kind == tkKeyword) asmBlock.Follow(ATokens, i);
    return asmBlock.Inside;
}

int NamesLeavingFrom(const std::vector<TToken>& ATokens, int AIdx, std::vector<int32_t>& ANames,
                     std::optional<TCondReading>& ARegions)
{
    if (AIdx < 0 || AIdx >= int(ATokens.size())) return AIdx + 1;
    const TToken& t = ATokens[size_t(AIdx)];
    if (t.Kind == tkIdentifier)
        return std::max(AIdx + 1, DeclarationsOutsideASection(ATokens, AIdx, ANames, ARegions));
    // Most other tokens fail on kind, length or first letter: var, exports,
    // function, procedure, threadvar.
    const size_t len = t.Text.size();
    if (t.Kind != tkKeyword || (len == 3 ? (t.Text.view()[0] | 0x20) != u'v' : len < 7 || len > 9)) return AIdx + 1;
    const TTag tag = ClassifyWord(t.Text.view());
    if (tag == TTag::Var || tag == TTag::Threadvar) return TVarSection(ATokens, ARegions).Read(AIdx + 1, ANames);
    if (tag == TTag::Exports) {
        const TStatementEnd end = StatementEnd(ATokens, AIdx + 1);
        for (int k = AIdx + 1; k < end.Stop; ++k)
            if (ATokens[size_t(k)].Kind == tkIdentifier) ANames.push_back(k);
        return end.Stop;
    }
    if (tag != TTag::Procedure && tag != TTag::Function) return AIdx + 1;
    // The name: the last part of a dotted name right after the keyword.
    const TCodeWalk walk(ATokens);
    int name = walk.Next(AIdx + 1);
    if (name < 0 || ATokens[size_t(name)].Kind != tkIdentifier) return AIdx + 1;
    for (;;) {
        const int dot = walk.Next(name + 1);
        if (dot < 0 || !IsSymbol(ATokens[size_t(dot)], TTag::Dot)) break;
        const int part = walk.Next(dot + 1);
        if (part < 0 || ATokens[size_t(part)].Kind != tkIdentifier) break;
        name = part;
    }
    // The directives: after each ";", a word and what follows it up to the
    // next ";", unless that declares something.
    // One external without a name clause is enough: keeping a spelling is
    // always safe, and a heading with more than one is no valid code anyway.
    // Brackets that never close ("x](;external"): the segments of the
    // unclosed region end at each ";" in it, and no name clause or
    // declaration is looked for there, so a directive in it still keeps the
    // name's spelling. Keeping it is the safe reading. Each token is scanned
    // once: the region's segments do not overlap.
    // Free Pascal lets directives run on without ";" ("cdecl external 'c'"),
    // so an "external" anywhere in a segment counts.
    int limit = -1; // the stop of an unclosed region, or -1
    // A segment of the unclosed region: its first ";" from AFrom on and
    // whether an "external" comes before it.
    auto regionSegment = [&](int AFrom) {
        TStatementEnd r;
        r.Stop = limit;
        for (int k = AFrom; k < limit && r.Semi < 0; ++k) {
            if (IsSymbol(ATokens[size_t(k)], TTag::Semicolon)) r.Semi = k;
            else r.SawExternal = r.SawExternal || IsExternalWord(ATokens[size_t(k)]);
        }
        return r;
    };
    TStatementEnd end = StatementEnd(ATokens, name + 1);
    if (end.Semi < 0) {
        limit = end.Stop;
        end = regionSegment(name + 1);
    }
    bool unnamedExternal = false;
    std::vector<int32_t> links, names;
    while (end.Semi >= 0) {
        const int d = walk.Next(end.Semi + 1);
        // A directive word, or a compiler attribute in brackets of Free
        // Pascal's own units ("[internconst:fpc_in_const_swap_word];").
        const bool attribute = d >= 0 && IsSymbol(ATokens[size_t(d)], TTag::OpenSquare);
        if (d < 0 || (!attribute && ATokens[size_t(d)].Kind != tkIdentifier) || (limit >= 0 && d >= limit)) break;
        TStatementEnd next;
        if (limit >= 0) {
            next = regionSegment(d + 1);
        } else {
            next = StatementEnd(ATokens, attribute ? d : d + 1);
            if (next.Semi < 0) {
                limit = next.Stop;
                const TStatementEnd segment = regionSegment(d + 1);
                if (segment.Semi >= 0) next = segment;
            }
        }
        // An attribute names the symbol inside its brackets
        // ("[external name 'FPC_SETJMP']").
        const int attributeEnd = next.Semi >= 0 ? next.Semi : next.Stop;
        for (int k = d; attribute && k < attributeEnd && !next.SawName; ++k) {
            const TToken& w = ATokens[size_t(k)];
            next.SawName = w.Kind == tkIdentifier && ClassifyWord(w.Text.view()) == TTag::Name;
        }
        const bool isExternal = IsExternalWord(ATokens[size_t(d)]) || next.SawExternal;
        if (next.SawDeclaration && !isExternal) break;
        end = next;
        unnamedExternal = unnamedExternal || (isExternal && !end.SawName);
        // Where the external directives and their name clauses stand, for
        // the paths through the regions when every one has a clause.
        int64_t depth = 0;
        for (int k = d; isExternal && !unnamedExternal && k < attributeEnd; ++k) {
            const TToken& w = ATokens[size_t(k)];
            if (w.Kind == tkSymbol) {
                const TTag s = ClassifySymbol(w.Text.view());
                if (s == TTag::OpenParen || s == TTag::OpenSquare) ++depth;
                else if ((s == TTag::CloseParen || s == TTag::CloseSquare) && depth > 0) --depth;
            } else if (w.Kind == tkIdentifier) {
                const TTag tag = ClassifyWord(w.Text.view());
                if (tag == TTag::External) links.push_back(k);
                else if (tag == TTag::Name && (attribute || depth == 0)) names.push_back(k);
            }
        }
    }
    // A name clause that some path through the conditional regions leaves
    // out ("external 'gd' {$IFDEF WIN32}name '_gd@8'{$ENDIF}") leaves the
    // linker the declared spelling there.
    if (!unnamedExternal && !links.empty())
        unnamedExternal = SomePathLinksDeclaredName(ATokens, ARegions, AIdx, end.Semi >= 0 ? end.Semi + 1 : end.Stop,
                                                    links, names);
    if (unnamedExternal) ANames.push_back(name);
    return std::max(AIdx + 1, end.Stop);
}

bool NamesAnExternalObjcType(const std::vector<TToken>& ATokens, int AIdx)
{
    if (AIdx < 0 || AIdx >= int(ATokens.size()) || ATokens[size_t(AIdx)].Kind != tkIdentifier ||
        !MayNameAType(WordFollowedBy(ATokens, size_t(AIdx))))
        return false;
    // Most names of types and constants fail at the word after "=" (objcclass,
    // objcprotocol), most of them on its length.
    const TCodeWalk walk(ATokens);
    const int eq = walk.Next(AIdx + 1);
    if (eq < 0 || !IsSymbol(ATokens[size_t(eq)], TTag::Equals)) return false;
    const int kind = walk.Next(eq + 1);
    if (kind < 0 || ATokens[size_t(kind)].Kind != tkIdentifier) return false;
    const size_t len = ATokens[size_t(kind)].Text.size();
    if ((len != 9 && len != 12) || ClassifyWord(ATokens[size_t(kind)].Text.view()) != TTag::ObjcType) return false;
    const int before = ScanBwd(ATokens, AIdx - 1, 0, CSkipNonCode);
    if (before >= 0 && !IsSymbol(ATokens[size_t(before)], TTag::Semicolon) && !IsTypeWord(ATokens[size_t(before)]))
        return false;
    const int ext = walk.Next(kind + 1);
    if (ext < 0 || !IsExternalWord(ATokens[size_t(ext)])) return false;
    const int name = walk.Next(ext + 1);
    return name < 0 || ATokens[size_t(name)].Kind != tkIdentifier ||
           ClassifyWord(ATokens[size_t(name)].Text.view()) != TTag::Name;
}

std::vector<int32_t> NamesThatLeaveTheProgram(const std::vector<TToken>& ATokens)
{
    std::vector<int32_t> r;
    // Each token is looked at by one search only, so hostile text (headings
    // whose brackets never close) stays linear.
    std::optional<TCondReading> regions;
    for (int i = 0; i < int(ATokens.size());) i = NamesLeavingFrom(ATokens, i, r, regions);
    const size_t found = r.size();
    for (int i = 0; i < int(ATokens.size()); ++i)
        if (NamesAnExternalObjcType(ATokens, i)) r.push_back(i);
    if (r.size() > found) {
        std::inplace_merge(r.begin(), r.begin() + ptrdiff_t(found), r.end());
        r.erase(std::unique(r.begin(), r.end()), r.end());
    }
    return r;
}

TWindowContext WindowContextOf(const std::vector<TToken>& ATokens, int AFirst, int ALast)
{
    TWindowContext c;
    c.StartsInAsm = InsideAsmAt(ATokens, AFirst);
    for (int32_t k : NamesThatLeaveTheProgram(ATokens))
        if (k >= AFirst && k <= ALast) c.KeepSpelling.push_back(k - AFirst);
    for (int k = std::min(AFirst, int(ATokens.size())) - 1; k >= 0; --k)
        if (IsCodeKind(ATokens[size_t(k)].Kind)) {
            c.PrevCode = ATokens[size_t(k)];
            break;
        }
    return c;
}

int64_t ColumnAfterText(int64_t ACol, std::u16string_view AText, int32_t ATabWidth)
{
    const int64_t tab = std::max(1, ATabWidth);
    for (const char16_t c : AText) {
        if (c == u'\r' || c == u'\n') return -1;
        ACol = c == u'\t' ? (ACol / tab + 1) * tab : ACol + 1;
    }
    return ACol;
}

std::vector<TCommentGoingOn> CommentsGoingOnAbove(const std::vector<TToken>& ATokens, int32_t ATabWidth)
{
    auto columnAfter = [ATabWidth](int64_t ACol, std::u16string_view AText) {
        return ColumnAfterText(ACol, AText, ATabWidth);
    };
    std::vector<TCommentGoingOn> found;
    std::vector<int64_t> cols; // the column of each found comment
    size_t waiting = 0;        // found[waiting..] wait for the next line that starts with code
    int32_t head = -1;         // the comment after code that the line above ended with or went on
    int64_t headCol = 0;
    const size_t n = ATokens.size();
    for (size_t from = 0; from < n;) {
        size_t to = from;
        int32_t first = -1, last = -1;
        bool codeBeforeLast = false, codeSeen = false;
        for (; to < n && ATokens[to].Kind != tkLineBreak; ++to) {
            if (IsGapKind(ATokens[to].Kind)) continue;
            if (first < 0) first = int32_t(to);
            codeBeforeLast = codeSeen;
            last = int32_t(to);
            codeSeen = codeSeen || IsCodeKind(ATokens[to].Kind);
        }
        int64_t firstCol = 0; // only blanks and tabs stand before the first token
        for (int32_t i = int32_t(from); i < first; ++i) firstCol = columnAfter(firstCol, ATokens[size_t(i)].Text.view());
        if (first >= 0 && IsCodeKind(ATokens[size_t(first)].Kind)) {
            // A comment that starts no further right than this code line
            // reads as a comment on it.
            size_t kept = waiting;
            for (size_t k = waiting; k < found.size(); ++k)
                if (cols[k] > firstCol) {
                    found[kept] = found[k];
                    cols[kept++] = cols[k];
                }
            found.resize(kept);
            cols.resize(kept);
            waiting = kept;
        }
        const bool endsInComment = last >= 0 && IsLineComment(ATokens[size_t(last)]);
        if (endsInComment && first == last && head >= 0 && firstCol == headCol) {
            found.push_back({first, head});
            cols.push_back(firstCol);
        } else if (endsInComment && codeBeforeLast) {
            // A comment or string with a line break inside leaves no column.
            int64_t col = firstCol;
            for (int32_t i = first; i < last && col >= 0; ++i) col = columnAfter(col, ATokens[size_t(i)].Text.view());
            head = col >= 0 ? last : -1;
            headCol = col;
        } else {
            head = -1;
        }
        from = to + 1;
    }
    return found;
}

} // namespace kavo::formatter
