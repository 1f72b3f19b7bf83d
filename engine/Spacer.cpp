#include "engine/Spacer.h"

#include "engine/TokenScan.h"
#include "engine/Words.h"
#include "platform/Text.h"

#include <string>
#include <string_view>
#include <utility>

namespace kavo::formatter {

namespace {

enum TSpaceWish : uint8_t { swAsIs, swNone, swSpace };

struct TWishes {
    TSpaceWish Before = swAsIs;
    TSpaceWish After = swAsIs;
};

TWishes SplitUseSpace(TUseSpace AValue)
{
    switch (AValue) {
    case spNone: return {swNone, swNone};
    case spBeforeOnly: return {swSpace, swNone};
    case spAfterOnly: return {swNone, swSpace};
    case spBeforeAndAfter: return {swSpace, swSpace};
    default: return {swAsIs, swAsIs};
    }
}

TSpaceWish BoolToWish(bool AValue) { return AValue ? swSpace : swNone; }

TSpaceWish OuterCommentWish(TInnerOuterSpace AValue)
{
    return (AValue == ioOuter || AValue == ioInnerAndOuter) ? swSpace : swNone;
}

bool HasInnerCommentSpace(TInnerOuterSpace AValue) { return AValue == ioInner || AValue == ioInnerAndOuter; }

// Generic marks, one per token.
enum : uint8_t { gmNone, gmOpener, gmCloser, gmSplitCloser };

// Deeper nesting than this is not taken for a generic list; it bounds the
// recursion on hostile input such as thousands of "a<" in a row.
constexpr int CMaxGenericDepth = 32;

// The lexer's identifier characters: Unicode letters and digits and "_".
bool IsWordChar(char16_t c)
{
    if (c < 128) return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    return kavo::platform::IsUnicodeLetter(c) || kavo::platform::IsUnicodeDigit(c);
}

// Pairs that would lex as one token when written without a blank between.
constexpr std::u16string_view CFusingPairs[] = {u":=", u"<=", u">=", u"<>", u"..", u"(.", u".)", u"(*", u"*)", u"//"};

bool CanTouch(std::u16string_view ALeft, std::u16string_view ARight)
{
    if (ALeft.empty() || ARight.empty()) return true;
    char16_t l = ALeft.back(), r = ARight.front();
    if (IsWordChar(l) && IsWordChar(r)) return false;
    // A lone "&" before a word would escape it: "& not" is no "&not".
    if (l == u'&' && IsWordChar(r)) return false;
    for (std::u16string_view pair : CFusingPairs)
        if (pair[0] == l && pair[1] == r) return false;
    // "1e" followed by a sign would lex as one number with an exponent.
    if ((l == u'e' || l == u'E') && (r == u'+' || r == u'-') && ALeft.front() >= u'0' && ALeft.front() <= u'9')
        return false;
    return true;
}

TSpaceWish ResolveSpaceConflict(TSpaceWish AAfter, TSpaceWish ABefore, TSpaceConflict AMode)
{
    if (AAfter == swAsIs) return ABefore;
    if (ABefore == swAsIs) return AAfter;
    if (AAfter == ABefore) return AAfter;
    return AMode == scNoSpace ? swNone : swSpace;
}

bool IsBlankCodeUnit(char16_t c) { return c <= u' '; }

// The text after the "//" of a trailing comment with its leading blanks set
// by the wish. False when the text stays as it is.
bool NormalizeLineCommentStart(std::u16string_view AText, TSpaceWish AWish, std::u16string& AResult)
{
    if (AWish == swAsIs || AText.size() < 2) return false;
    // A documentation comment keeps its "///" together.
    if (AText.size() >= 3 && AText[2] == u'/') return false;
    size_t p = 2;
    while (p < AText.size() && IsBlankCodeUnit(AText[p])) ++p;
    if (p == AText.size()) return false;
    size_t blanks = AWish == swSpace ? 1 : 0;
    // Without its blank, "// /x" would become the documentation comment "///x".
    if (blanks == 0 && AText[p] == u'/') return false;
    if (p - 2 == blanks && (blanks == 0 || AText[2] == u' ')) return false;
    AResult.assign(u"//");
    if (blanks) AResult += u' ';
    AResult.append(AText.substr(p));
    return true;
}

// Pads or strips the inside of a brace or parenthesis comment. False when the
// text stays as it is.
bool NormalizeCommentBraces(std::u16string_view AText, TInnerOuterSpace AMode, std::u16string& AResult)
{
    size_t open, close;
    if (AText.size() >= 2 && AText.front() == u'{' && AText.back() == u'}') {
        open = close = 1;
    } else if (AText.size() >= 4 && AText.substr(0, 2) == u"(*" && AText.substr(AText.size() - 2) == u"*)") {
        open = close = 2;
    } else {
        return false;
    }
    std::u16string_view body = AText.substr(open, AText.size() - open - close);
    size_t lead = 0;
    while (lead < body.size() && IsBlankCodeUnit(body[lead])) ++lead;
    if (lead == body.size()) return false;
    size_t trail = 0;
    while (trail < body.size() && IsBlankCodeUnit(body[body.size() - 1 - trail])) ++trail;
    // Hand-made layouts and multi-line comments are left alone.
    if (lead > 1 || (lead == 1 && body.front() != u' ')) return false;
    if (trail > 1 || (trail == 1 && body.back() != u' ')) return false;
    std::u16string_view trimmed = body.substr(lead, body.size() - lead - trail);
    bool hasWordish = false;
    for (char16_t c : trimmed) {
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c > 127) {
            hasWordish = true;
            break;
        }
    }
    if (!hasWordish) return false; // rulers of dashes, stars or equals signs
    bool inner = HasInnerCommentSpace(AMode);
    // Without the blank, "{ $DEFINE X}" would become an active directive,
    // and "{ %H-}" or "{ .$DEFINE X}" a marker that tools read.
    if (!inner && (trimmed.front() == u'$' || trimmed.front() == u'%' || trimmed.starts_with(u".$"))) return false;
    size_t want = inner ? 1 : 0;
    if (lead == want && trail == want) return false;
    AResult.assign(AText.substr(0, open));
    if (inner) AResult += u' ';
    AResult.append(trimmed);
    if (inner) AResult += u' ';
    AResult.append(AText.substr(AText.size() - close));
    return true;
}

// Finds generic argument lists and marks their "<" and ">" (or ">=").
class TGenericMarker {
public:
    TGenericMarker(const std::vector<TToken>& ATokens, std::vector<uint8_t>& AMarks)
        : FTok(ATokens), FMarks(AMarks), FCount(int(ATokens.size()))
    {
    }

    // Returns true when some ">=" was marked as a closer to be split.
    bool Run()
    {
        bool split = false;
        for (int i = 0; i < FCount; ++i) {
            if (FMarks[i] != gmNone || !IsSymbol(FTok[i], TTag::Less)) continue;
            int p = PrevCodeIndex(i);
            if (p < 0) continue;
            if (!MayOpenGeneric(p)) continue;
            FLog.clear();
            int closer;
            if (!ParseList(i, 0, closer)) continue;
            // Split only where a type is declared; in an expression the
            // ">=" is the comparison it was written as.
            if (IsSymbol(FTok[closer], TTag::GreaterEq) && !InDeclarationPosition(i)) continue;
            // What follows the list in the branch it stands in: after the
            // first branch of a region, the code after the region.
            int q = SkipToCode(closer + 1);
            if (q >= 0) {
                const TToken& next = FTok[q];
                bool ok = next.Kind == tkKeyword || next.Kind == tkSymbol ||
                          (next.Kind == tkIdentifier && IsPropertySpecifier(next.Text.view()));
                if (!ok) continue;
            }
            for (auto [idx, mark] : FLog) {
                FMarks[idx] = mark;
                if (mark == gmSplitCloser) split = true;
            }
        }
        return split;
    }

private:
    // Whether the code token at APrev may stand before the "<" of a generic
    // list: an identifier, "string", a ">", or a member named like a
    // reserved word, glued to its dot ("Restrictions.In<Integer>").
    bool MayOpenGeneric(int APrev) const
    {
        const TToken& prev = FTok[APrev];
        if (prev.Kind == tkIdentifier || IsKeyword(prev, TTag::String) || IsSymbol(prev, TTag::Greater)) return true;
        return prev.Kind == tkKeyword && APrev > 0 && IsSymbol(FTok[APrev - 1], TTag::Dot);
    }

    int PrevCodeIndex(int i) const
    {
        for (int j = i - 1; j >= 0; --j)
            if (IsCodeToken(FTok[j].Kind)) return j;
        return -1;
    }

    // The next code token at or after i; an else directive skips its
    // region's later branches, which decide no structure. -1 when the tokens
    // run out or the region never closes.
    int SkipToCode(int i)
    {
        while (i < FCount) {
            const TToken& t = FTok[i];
            if (IsCodeToken(t.Kind)) return i;
            if (t.Kind == tkDirective && CondDirectiveKind(t.Text.view()) == cdElse) {
                if (!FCondRead) {
                    FCond = ReadCondRegions(FTok);
                    FCondRead = true;
                }
                const int end = FCond.EndOfElse(i);
                if (end < 0) return -1;
                i = end + 1;
            } else {
                ++i;
            }
        }
        return -1;
    }

    bool IsTypeName(int i) const { return FTok[i].Kind == tkIdentifier || IsKeyword(FTok[i], TTag::String); }

    // Whether the list opened at ALess belongs to a type in a declaration:
    // the type after the ":" of a declared name (constant, variable, field,
    // parameter), or a generic type being declared (after "type" or ";").
    bool InDeclarationPosition(int ALess) const
    {
        int name = PrevCodeIndex(ALess);
        if (name < 0 || !IsTypeName(name)) return false;
        for (;;) {
            const int dot = PrevCodeIndex(name);
            if (dot < 0 || !IsSymbol(FTok[dot], TTag::Dot)) break;
            const int part = PrevCodeIndex(dot);
            if (part < 0 || !IsTypeName(part)) return false;
            name = part;
        }
        const int before = PrevCodeIndex(name);
        if (before < 0) return false;
        if (IsSymbol(FTok[before], TTag::Colon)) {
            const int declared = PrevCodeIndex(before);
            return declared >= 0 && FTok[declared].Kind == tkIdentifier;
        }
        return IsSymbol(FTok[before], TTag::Semicolon) || IsKeyword(FTok[before], TTag::Type);
    }

    // A type name at AStart with dotted parts and an optional nested list;
    // APos receives the index of its last token.
    bool ParseQualified(int AStart, int ADepth, int& APos)
    {
        APos = AStart;
        int n;
        for (;;) {
            n = SkipToCode(APos + 1);
            if (n < 0 || !IsSymbol(FTok[n], TTag::Dot)) break;
            int m = SkipToCode(n + 1);
            if (m < 0 || !IsTypeName(m)) return false;
            APos = m;
        }
        if (n >= 0 && IsSymbol(FTok[n], TTag::Less)) {
            int closer;
            if (!ParseList(n, ADepth + 1, closer)) return false;
            APos = closer;
        }
        return true;
    }

    bool ParseList(int ALess, int ADepth, int& ACloser)
    {
        if (ADepth > CMaxGenericDepth) return false;
        FLog.emplace_back(ALess, gmOpener);
        int pos = ALess;
        for (;;) {
            int t = SkipToCode(pos + 1);
            if (t < 0 || !IsTypeName(t)) return false;
            if (!ParseQualified(t, ADepth, pos)) return false;
            int n = SkipToCode(pos + 1);
            if (n < 0) return false;
            if (IsSymbol(FTok[n], TTag::Colon)) {
                for (;;) {
                    int c = SkipToCode(n + 1);
                    if (c < 0) return false;
                    if (IsKeyword(FTok[c], TTag::Class) || IsKeyword(FTok[c], TTag::Record) || IsKeyword(FTok[c], TTag::Constructor)) {
                        pos = c;
                    } else if (IsTypeName(c)) {
                        if (!ParseQualified(c, ADepth, pos)) return false;
                    } else {
                        return false;
                    }
                    n = SkipToCode(pos + 1);
                    if (n < 0) return false;
                    if (!IsSymbol(FTok[n], TTag::Comma)) break;
                }
                if (IsSymbol(FTok[n], TTag::Semicolon)) {
                    pos = n;
                    continue;
                }
            } else if (IsSymbol(FTok[n], TTag::Comma)) {
                pos = n;
                continue;
            }
            if (IsSymbol(FTok[n], TTag::Greater)) {
                FLog.emplace_back(n, gmCloser);
                ACloser = n;
                return true;
            }
            if (IsSymbol(FTok[n], TTag::GreaterEq)) {
                FLog.emplace_back(n, gmSplitCloser);
                ACloser = n;
                return true;
            }
            return false;
        }
    }

    const std::vector<TToken>& FTok;
    std::vector<uint8_t>& FMarks;
    int FCount;
    std::vector<std::pair<int, uint8_t>> FLog; // marks of the attempt in progress
    TCondReading FCond; // read on the first else directive met
    bool FCondRead = false;
};

// A code token of kind AKind and tag ATag (KeywordOrSymbolTag) ends an
// operand.
bool EndsOperand(TTokenKind AKind, TTag ATag)
{
    switch (AKind) {
    case tkIdentifier:
    case tkNumber:
    case tkString: return true;
    case tkKeyword: return ATag == TTag::Nil;
    case tkSymbol: return ATag == TTag::CloseParen || ATag == TTag::CloseSquare || ATag == TTag::Caret;
    default: return false;
    }
}

bool IsFormatRoutine(const TToken& P)
{
    return P.Kind == tkIdentifier && IsFormatRoutineTag(ClassifyWord(P.Text.view()));
}

// Tags are KeywordOrSymbolTag: an identifier is looked up only where a rule
// asks.
struct TContext {
    const TFormatterSettings& S;
    TTag Tag;         // tag of the current token
    const TToken* P;  // previous code token, or null
    TTag PTag;        // its KeywordOrSymbolTag
    uint8_t Mark;     // generic mark of the current token
    bool InFormat;    // innermost "(" belongs to Write, Writeln or Str
    bool Trailing;    // another significant token stands before it on its line
};

TWishes UnaryWishes(const TContext& c)
{
    TWishes w = SplitUseSpace(c.S.UnaryPreOperatorSpaces);
    if (c.P && c.P->Kind == tkKeyword) w.Before = swSpace;
    return w;
}

TWishes DecideSpace(const TToken& C, const TContext& c)
{
    const TFormatterSettings& S = c.S;
    switch (C.Kind) {
    case tkSymbol:
        switch (c.Tag) {
        case TTag::Comma: return SplitUseSpace(S.CommaSpaces);
        case TTag::Semicolon: return SplitUseSpace(S.SemicolonSpaces);
        case TTag::Star:
        case TTag::Slash:
        case TTag::Equals:
        case TTag::NotEqual:
        case TTag::LessEq:
        case TTag::GreaterEq: return SplitUseSpace(S.MathOperatorSpaces);
        case TTag::Plus:
        case TTag::Minus:
            if (c.P && EndsOperand(c.P->Kind, c.PTag)) return SplitUseSpace(S.MathOperatorSpaces);
            return UnaryWishes(c);
        case TTag::At: return UnaryWishes(c);
        case TTag::OpenParen:
            return {(c.P && c.P->Kind == tkIdentifier) ? BoolToWish(S.SpaceAfterFunction) : swAsIs,
                    BoolToWish(S.BracketSpaces)};
        case TTag::CloseParen: return {BoolToWish(S.BracketSpaces), swAsIs};
        case TTag::OpenSquare: return {swAsIs, BoolToWish(S.SquareBracketSpaces)};
        case TTag::CloseSquare: return {BoolToWish(S.SquareBracketSpaces), swAsIs};
        case TTag::Less:
            if (c.Mark == gmOpener) return {swNone, BoolToWish(S.TemplateBracketSpaces)};
            return SplitUseSpace(S.MathOperatorSpaces);
        case TTag::Greater:
            if (c.Mark == gmCloser || c.Mark == gmSplitCloser) return {BoolToWish(S.TemplateBracketSpaces), swAsIs};
            return SplitUseSpace(S.MathOperatorSpaces);
        case TTag::Colon: return SplitUseSpace(c.InFormat ? S.ColonInFormatSpaces : S.ColonSpaces);
        case TTag::Assign: return SplitUseSpace(S.AssignSpaces);
        default: return {};
        }
    case tkKeyword: {
        if (c.P && c.PTag == TTag::Dot) return {};
        if (IsBinaryOperatorWord(c.Tag)) return SplitUseSpace(S.MathOperatorSpaces);
        if (c.Tag == TTag::Not) return SplitUseSpace(S.UnaryPreOperatorSpaces);
        return {};
    }
    case tkComment: {
        if (IsLineComment(C)) {
            if (c.Trailing) return {SplitUseSpace(S.CommentStartInlineSpaces).Before, swAsIs};
            return {};
        }
        TSpaceWish outer = OuterCommentWish(S.CommentBracesSpaces);
        return {c.Trailing ? outer : swAsIs, outer};
    }
    default: return {};
    }
}

// Splits every ">=" marked as a generic closer into ">" and "=".
std::vector<TToken> SplitGenericCloses(const std::vector<TToken>& ATokens, const std::vector<uint8_t>& AMarks)
{
    std::vector<TToken> r;
    r.reserve(ATokens.size() + 8);
    for (size_t i = 0; i < ATokens.size(); ++i) {
        const TToken& t = ATokens[i];
        if (AMarks[i] != gmSplitCloser) {
            r.push_back(t);
            continue;
        }
        TToken gt = t;
        gt.Text = u">";
        gt.Len = 1;
        TToken eq = t;
        eq.Text = u"=";
        eq.Len = 1;
        if (t.Col > 0) eq.Col = t.Col + 1;
        if (t.Offset > 0) eq.Offset = t.Offset + 1;
        r.push_back(std::move(gt));
        r.push_back(std::move(eq));
    }
    return r;
}

// Sets the gaps of T in place: a gap that goes or gains a blank becomes a
// splice applied at the end, a gap of one or more blanks that becomes one
// blank reuses its first token, and a re-padded comment gets its new text.
std::vector<TToken> Walk(std::vector<TToken>& T, const std::vector<uint8_t>& AMarks, const TFormatterSettings& S,
                         const TWindowContext* AWindow)
{
    const size_t n = T.size();
    std::vector<TTokenSplice> splices;

    size_t gapStart = 0, gapLen = 0; // pending whitespace tokens T[gapStart .. gapStart + gapLen)
    bool lineHasSignificant = false;
    TSpaceWish prevAfter = swAsIs;
    size_t prevSig = 0;       // index of the previous significant token
    // The previous code token; tokens only move once the walk is done.
    const TToken* prevCode = AWindow && AWindow->PrevCode ? &*AWindow->PrevCode : nullptr;
    TTag prevTag = prevCode ? KeywordOrSymbolTag(*prevCode) : TTag::None;
    std::vector<uint8_t> formatStack; // per open "(": argument list of Write, Writeln or Str
    TAsmBlock asmBlock;
    asmBlock.Inside = AWindow && AWindow->StartsInAsm;
    std::u16string newText;

    for (size_t i = 0; i < n; ++i) {
        TToken& tok = T[i];
        switch (tok.Kind) {
        case tkWhitespace:
            if (gapLen == 0) gapStart = i;
            ++gapLen;
            continue;
        case tkLineBreak:
            gapLen = 0;
            lineHasSignificant = false;
            continue;
        case tkEof:
            gapLen = 0;
            continue;
        default: break;
        }

        const bool inAsm = asmBlock.Inside;
        const TTag tag = KeywordOrSymbolTag(tok);
        TContext ctx{S, tag, prevCode, prevTag, AMarks[i],
                     !formatStack.empty() && formatStack.back() != 0, lineHasSignificant};
        TWishes wishes = DecideSpace(tok, ctx);

        const bool marker = IsMarkerComment(tok);
        bool textChanged = false;
        if (tok.Kind == tkComment && !inAsm && !marker) {
            std::u16string_view t = tok.Text.view();
            if (IsLineComment(tok)) {
                if (lineHasSignificant)
                    textChanged = NormalizeLineCommentStart(t, SplitUseSpace(S.CommentStartInlineSpaces).After, newText);
            } else {
                textChanged = NormalizeCommentBraces(t, S.CommentBracesSpaces, newText);
            }
        }
        std::u16string_view curText = textChanged ? std::u16string_view(newText) : tok.Text.view();

        if (lineHasSignificant) {
            TSpaceWish gap = ResolveSpaceConflict(prevAfter, wishes.Before, S.ResolveSpaceConflictAs);
            if (inAsm || marker || IsMarkerComment(T[prevSig])) {
                gap = swAsIs;
            } else if ((gap == swNone || (gap == swAsIs && gapLen == 0 && AMarks[prevSig] == gmCloser)) &&
                       !CanTouch(T[prevSig].Text.view(), curText)) {
                // Also a gap kept as written after a generic closer: the
                // halves of a split ">=" had none.
                gap = swSpace;
            } else if (S.PreserveManualColumns && gap != swAsIs && IsColumnToken(tok.Kind, tag)) {
                size_t width = 0;
                for (size_t k = 0; k < gapLen; ++k) width += T[gapStart + k].Text.size();
                if (width >= 2) gap = swAsIs;
            }
            switch (gap) {
            case swAsIs: break;
            case swNone:
                if (gapLen > 0) splices.push_back(TTokenSplice{int32_t(gapStart), int32_t(gapStart + gapLen), -1});
                break;
            case swSpace:
                if (gapLen == 0) {
                    splices.push_back(TTokenSplice{int32_t(i), int32_t(i), 0});
                } else {
                    T[gapStart] = MakeSpaceToken();
                    if (gapLen > 1)
                        splices.push_back(TTokenSplice{int32_t(gapStart + 1), int32_t(gapStart + gapLen), -1});
                }
                break;
            }
        }
        gapLen = 0;

        if (textChanged) tok.Text = curText;
        prevSig = i;
        prevAfter = wishes.After;
        lineHasSignificant = true;

        if (!inAsm) {
            if (tag == TTag::OpenParen) formatStack.push_back(prevCode && IsFormatRoutine(*prevCode));
            else if (tag == TTag::CloseParen && !formatStack.empty()) formatStack.pop_back();
        }
        if (IsCodeKind(tok.Kind)) {
            prevCode = &tok;
            prevTag = tag;
        }
        if (tok.Kind == tkKeyword) asmBlock.Follow(tag, TAsmBlock::FollowsGap(T, i));
    }
    SpliceTokens(T, splices, {MakeSpaceToken()});
    return std::move(T);
}

} // namespace

bool IsColumnToken(TTokenKind AKind, TTag ATag)
{
    return AKind == tkComment || ATag == TTag::Equals || ATag == TTag::Colon;
}

bool MayCloseGeneric(const std::vector<TToken>& ATokens, size_t AIdx)
{
    for (size_t i = AIdx; i-- > 0;) {
        const TToken& t = ATokens[i];
        if (!IsCodeToken(t.Kind) || t.Kind == tkIdentifier) continue;
        const TTag s = SymbolTag(t);
        if (s == TTag::Less) return true;
        const TTag w = KeywordTag(t);
        if (!(s == TTag::Greater || s == TTag::Dot || s == TTag::Comma || s == TTag::Colon || s == TTag::Semicolon ||
              w == TTag::String || w == TTag::Class || w == TTag::Record || w == TTag::Constructor))
            return false;
    }
    return false;
}

std::vector<TToken> SplitDeclaredGenericCloses(std::vector<TToken> ATokens)
{
    std::vector<uint8_t> marks(ATokens.size(), gmNone);
    if (!TGenericMarker(ATokens, marks).Run()) return ATokens;
    return SplitGenericCloses(ATokens, marks);
}

std::vector<TToken> TDelphiSpacer::Apply(std::vector<TToken> ATokens, const TFormatterSettings& ASettings,
                                         const TWindowContext* AWindow)
{
    std::vector<uint8_t> marks(ATokens.size(), gmNone);
    if (!TGenericMarker(ATokens, marks).Run()) return Walk(ATokens, marks, ASettings, AWindow);

    std::vector<TToken> split = SplitGenericCloses(ATokens, marks);
    marks.assign(split.size(), gmNone);
    TGenericMarker(split, marks).Run();
    return Walk(split, marks, ASettings, AWindow);
}

} // namespace kavo::formatter
