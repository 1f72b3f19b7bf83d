#pragma once
// What users trust a formatter for, as checks on one engine result: the
// output lexes into the source's token sequence apart from whitespace, the
// letter case of words and a few other changes that keep the meaning
// (CompareTokenSequences), the verdicts agree
// with the texts, and the anchors increase and take every source token to
// the same token in the output. Each check returns the first problem found,
// or an empty text. Shared by the unit, corpus and random tests and by the
// fuzz target, so it uses no test framework.

#include "engine/ConfigTypes.h"
#include "engine/Engine.h"
#include "engine/Lexer.h"
#include "engine/OffsetMap.h"
#include "engine/TokenScan.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::formatter::properties {

inline bool IsBlank(char16_t c) { return c <= u' '; }

inline bool IsSignificant(const TToken& t)
{
    return t.Kind != tkWhitespace && t.Kind != tkLineBreak && t.Kind != tkEof;
}

inline std::string Utf8(std::u16string_view s) { return platform::ToUtf8(s); }

// A text for a failure message: line breaks, tabs, other control characters
// and backslashes escaped, so that it fits on one line and can be pasted
// back into a test as a literal.
inline std::string Escaped(std::u16string_view s)
{
    std::u16string r;
    for (char16_t c : s) {
        switch (c) {
        case u'\r': r += u"\\r"; break;
        case u'\n': r += u"\\n"; break;
        case u'\t': r += u"\\t"; break;
        case u'\\': r += u"\\\\"; break;
        case u'"': r += u"\\\""; break;
        default:
            if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) {
                static const char16_t hex[] = u"0123456789ABCDEF";
                r += u"\\x";
                for (int shift = 12; shift >= 0; shift -= 4) r += hex[(c >> shift) & 15];
            } else {
                r += c;
            }
        }
    }
    return platform::ToUtf8(r);
}

// The form in which a comment must survive formatting: its delimiters and
// its words, with the padding inside the delimiters and the whitespace
// between words free; but a "//" comment never gains or loses a "/" at its
// start (" /x" after the "//" is no documentation comment, "/x" is), and
// neither a brace comment whose words start with "%" nor a brace or
// parenthesis comment whose words start with ".$" gains or loses the padding
// before them ("{%H-}" is a marker that tools read, "{ %H-}" is not; tools
// read no "(*%").
inline std::u16string CommentForm(std::u16string_view AText)
{
    size_t open = 0, close = 0;
    if (AText.substr(0, 2) == u"//") open = 2;
    else if (AText.substr(0, 2) == u"(*") open = 2, close = AText.size() >= 4 && AText.ends_with(u"*)") ? 2 : 0;
    else if (AText.substr(0, 1) == u"{") open = 1, close = AText.size() >= 2 && AText.ends_with(u"}") ? 1 : 0;
    std::u16string r(AText.substr(0, open));
    std::u16string_view body = AText.substr(open, AText.size() - open - close);
    size_t from = 0, to = body.size();
    while (from < to && IsBlank(body[from])) ++from;
    while (to > from && IsBlank(body[to - 1])) --to;
    if (open == 2 && AText[0] == u'/' && from > 0 && from < to && body[from] == u'/') r += u' ';
    const std::u16string_view words = body.substr(from, to - from);
    if (close > 0 && from > 0 && ((open == 1 && words.starts_with(u'%')) || words.starts_with(u".$"))) r += u' ';
    bool blank = false;
    for (size_t i = from; i < to; ++i) {
        if (IsBlank(body[i])) {
            blank = true;
            continue;
        }
        if (blank) r += u' ';
        blank = false;
        r += body[i];
    }
    r.append(AText.substr(AText.size() - close));
    return r;
}

// A compiler directive: the letter case of its name (the letters right after
// the first "$") is free, its arguments are kept exactly.
inline std::u16string DirectiveForm(std::u16string_view AText)
{
    std::u16string r(AText);
    size_t i = r.find(u'$');
    if (i == std::u16string::npos) return r;
    for (++i; i < r.size() && ((r[i] >= u'A' && r[i] <= u'Z') || (r[i] >= u'a' && r[i] <= u'z')); ++i)
        r[i] = platform::AsciiLower(r[i]);
    return r;
}

// The form in which a token's text must survive formatting: strings,
// symbols and anything unknown exactly; comments and directives as above;
// words and numbers without regard to ASCII letter case.
inline std::u16string TokenForm(TTokenKind AKind, std::u16string_view AText)
{
    switch (AKind) {
    case tkComment: return CommentForm(AText);
    case tkDirective: return DirectiveForm(AText);
    case tkIdentifier:
    case tkKeyword:
    case tkNumber: {
        std::u16string r(AText);
        for (char16_t& c : r) c = platform::AsciiLower(c);
        return r;
    }
    default: return std::u16string(AText);
    }
}

// Indices of the significant tokens.
inline std::vector<size_t> SignificantIndices(const std::vector<TToken>& ATokens)
{
    std::vector<size_t> r;
    r.reserve(ATokens.size() / 2);
    for (size_t i = 0; i < ATokens.size(); ++i)
        if (IsSignificant(ATokens[i])) r.push_back(i);
    return r;
}

inline bool IsSymbolText(const TToken& t, std::u16string_view s) { return t.Kind == tkSymbol && t.Text.view() == s; }

inline bool IsWordText(const TToken& t, TTokenKind AKind, std::u16string_view w)
{
    return t.Kind == AKind && platform::SameText(t.Text.view(), w);
}

// Whether the significant token number AGe (a ">=") closes a generic list
// that is a type in a declaration: walking back over the list to its "<",
// then over the dotted type name, there stands the ":" after a declared name,
// or "type" or ";" before a generic type being declared.
inline bool ClosesDeclaredGeneric(const std::vector<TToken>& T, const std::vector<size_t>& S, size_t AGe)
{
    // The code token before number k (comments and directives aside), or
    // S.size() when there is none.
    auto before = [&](size_t k) {
        while (k > 0) {
            --k;
            if (T[S[k]].Kind != tkComment && T[S[k]].Kind != tkDirective) return k;
        }
        return S.size();
    };
    int64_t depth = 1;
    size_t k = AGe;
    while (depth > 0) {
        k = before(k);
        if (k == S.size()) return false;
        const TToken& t = T[S[k]];
        if (IsSymbolText(t, u">")) ++depth;
        else if (IsSymbolText(t, u"<")) --depth;
        else if (!(t.Kind == tkIdentifier || IsWordText(t, tkKeyword, u"string") ||
                   IsWordText(t, tkKeyword, u"class") || IsWordText(t, tkKeyword, u"record") ||
                   IsWordText(t, tkKeyword, u"constructor") || IsSymbolText(t, u".") || IsSymbolText(t, u",") ||
                   IsSymbolText(t, u":") || IsSymbolText(t, u";")))
            return false;
    }
    // k is the "<"; before it the type name, maybe dotted.
    auto isName = [&](size_t m) {
        return m < S.size() && (T[S[m]].Kind == tkIdentifier || IsWordText(T[S[m]], tkKeyword, u"string"));
    };
    size_t name = before(k);
    if (!isName(name)) return false;
    for (;;) {
        const size_t dot = before(name);
        if (dot == S.size() || !IsSymbolText(T[S[dot]], u".")) break;
        name = before(dot);
        if (!isName(name)) return false;
    }
    const size_t b = before(name);
    if (b == S.size()) return false;
    if (IsSymbolText(T[S[b]], u":")) {
        const size_t declared = before(b);
        return declared < S.size() && T[S[declared]].Kind == tkIdentifier;
    }
    return IsSymbolText(T[S[b]], u";") || IsWordText(T[S[b]], tkKeyword, u"type");
}

inline bool IsExternalText(const TToken& t)
{
    return IsWordText(t, tkIdentifier, u"external") || IsWordText(t, tkIdentifier, u"weakexternal");
}

// A variable directive of Free Pascal after which the linker knows the
// variable by its declared spelling.
inline bool IsLinkageText(const TToken& t)
{
    return IsWordText(t, tkIdentifier, u"cvar") || IsExternalText(t) || IsWordText(t, tkIdentifier, u"public") ||
           IsWordText(t, tkIdentifier, u"export");
}

// What a conditional directive does to the text the compiler reads, by the
// letters right after its first "$".
enum class TCondStep { None, Open, ElseIf, Else, Close };
inline TCondStep CondStepOf(const TToken& t)
{
    if (t.Kind != tkDirective) return TCondStep::None;
    const std::u16string_view x = t.Text.view();
    size_t i = x.find(u'$');
    if (i == std::u16string_view::npos) return TCondStep::None;
    std::u16string w;
    for (++i; i < x.size() && ((x[i] >= u'A' && x[i] <= u'Z') || (x[i] >= u'a' && x[i] <= u'z')); ++i)
        w += platform::AsciiLower(x[i]);
    if (w == u"if" || w == u"ifdef" || w == u"ifndef" || w == u"ifopt") return TCondStep::Open;
    if (w == u"elseif") return TCondStep::ElseIf;
    if (w == u"else") return TCondStep::Else;
    if (w == u"endif" || w == u"ifend") return TCondStep::Close;
    return TCondStep::None;
}

// Every text the compiler may read from the significant tokens S[AFrom ..
// ATo - 1], whatever is defined: one branch of each conditional region taken,
// or none where no final else closes the region. Each is given as the code
// tokens read (comments and directives aside), as indices into S. A region
// still open at ATo is read on to its closing directive. None at all when
// that cannot be told: a region never closed, an else or closing directive
// of a region opened before AFrom, more than ACap texts.
inline std::vector<std::vector<size_t>> WaysToRead(const std::vector<TToken>& T, const std::vector<size_t>& S,
                                                   size_t AFrom, size_t ATo, size_t ACap = 256)
{
    struct TOpen {
        std::vector<std::vector<size_t>> Before, Taken; // the texts at the opening; through finished branches
        bool FinalElse = false;
    };
    std::vector<std::vector<size_t>> ways{{}};
    std::vector<TOpen> open;
    for (size_t k = AFrom; k < S.size() && (k < ATo || !open.empty()); ++k) {
        const TToken& t = T[S[k]];
        if (t.Kind == tkComment) continue;
        const TCondStep step = CondStepOf(t);
        if (t.Kind != tkDirective) {
            for (auto& w : ways) w.push_back(k);
        } else if (step == TCondStep::Open) {
            open.push_back({ways, {}, false});
        } else if (step != TCondStep::None) {
            if (open.empty()) return {};
            TOpen& o = open.back();
            o.Taken.insert(o.Taken.end(), ways.begin(), ways.end());
            if (o.Taken.size() + o.Before.size() > ACap) return {};
            if (step == TCondStep::Close) {
                ways = std::move(o.Taken);
                if (!o.FinalElse) ways.insert(ways.end(), o.Before.begin(), o.Before.end());
                open.pop_back();
            } else {
                ways = o.Before;
                o.FinalElse = step == TCondStep::Else;
            }
        }
    }
    if (!open.empty()) return {};
    return ways;
}

// A variable declaration as read from the code tokens D (indices into S),
// from its first name on: its names (positions in D), whether its type ends
// with a ";", whether a directive among its directives links it by name
// (cvar, external, weakexternal, public, export, also right after the type
// without a ";"), whether one holds a name clause, whether an external one
// holds none, and the position in D after its last ";".
struct TVarDeclaration {
    std::vector<size_t> Names;
    bool Declares = false, Ended = false, Linkage = false, Named = false, UnnamedExternal = false;
    size_t Next = 0;
    // The linker knows it by its declared spelling.
    bool Linked() const { return Ended && Linkage && (!Named || UnnamedExternal); }
};
inline TVarDeclaration ReadVarDeclaration(const std::vector<TToken>& T, const std::vector<size_t>& S,
                                          const std::vector<size_t>& D, size_t AAt)
{
    auto tok = [&](size_t c) -> const TToken& { return T[S[D[c]]]; };
    auto sym = [&](size_t c, std::u16string_view x) { return c < D.size() && IsSymbolText(tok(c), x); };
    auto ident = [&](size_t c) { return c < D.size() && tok(c).Kind == tkIdentifier; };
    auto word = [&](size_t c, std::u16string_view w) { return c < D.size() && IsWordText(tok(c), tkKeyword, w); };
    TVarDeclaration r;
    size_t k = AAt;
    while (ident(k)) {
        r.Names.push_back(k);
        r.Declares = sym(k + 1, u":");
        if (!sym(k + 1, u",")) break;
        k += 2;
    }
    if (!r.Declares) return r;
    // The type, up to its ";".
    bool external = false; // among the type's directives
    int64_t inner = 0;
    for (k += 2; k < D.size(); ++k) {
        const TToken& t = tok(k);
        if (sym(k, u"(") || sym(k, u"[")) ++inner;
        else if (sym(k, u")") || sym(k, u"]")) {
            if (inner-- == 0) break;
        } else if (sym(k, u";") && inner == 0) {
            r.Ended = true;
            break;
        } else if (t.Kind == tkKeyword) {
            const bool routine = word(k, u"procedure") || word(k, u"function");
            if (routine && ident(k + 1)) break;
            if (!(routine || word(k, u"array") || word(k, u"of") || word(k, u"string") || word(k, u"set") ||
                  word(k, u"file") || word(k, u"packed") ||
                  (inner > 0 && (word(k, u"const") || word(k, u"var") || word(k, u"out")))))
                break;
        } else if (inner == 0 && IsLinkageText(t) && (ident(k - 1) || sym(k - 1, u")"))) {
            r.Linkage = true;
            external = external || IsExternalText(t);
        } else if (r.Linkage && IsWordText(t, tkIdentifier, u"name")) {
            r.Named = true;
        }
    }
    if (!r.Ended) return r;
    r.UnnamedExternal = external && !r.Named;
    // The directives: a word not followed by ":" or ",", then words,
    // strings, numbers, "+" and "." up to a ";".
    size_t at = k + 1;
    while (ident(at) && !sym(at + 1, u":") && !sym(at + 1, u",")) {
        bool seg = false, segNamed = false;
        size_t m = at + 1;
        for (; m < D.size(); ++m) {
            const TToken& t = tok(m);
            if (sym(m, u";")) {
                seg = true;
                break;
            }
            if (t.Kind == tkIdentifier) segNamed = segNamed || IsWordText(t, tkIdentifier, u"name");
            else if (t.Kind != tkString && t.Kind != tkNumber && !sym(m, u"+") && !sym(m, u".")) break;
        }
        if (!seg) break;
        r.Linkage = r.Linkage || IsLinkageText(tok(at));
        r.Named = r.Named || segNamed;
        r.UnnamedExternal = r.UnnamedExternal || (IsExternalText(tok(at)) && !segNamed);
        at = m + 1;
    }
    r.Next = at;
    return r;
}

// Marks the names of the variables of plain var sections that the linker
// knows by their declared spelling: a directive links the variable by name
// and holds no name clause, or an external one holds none, in some text
// the compiler may read from the declaration (WaysToRead):
//   var a, b: T; cvar; external 'c';   LINES: Longint cvar; external;
//   s: T; cvar; {$ifdef darwin} external name '_s'; {$else} external; {$endif}
//   m: T; cvar; {$ifdef darwin} external name '_m'; {$endif}
// Where those texts cannot be told, only a declaration that holds no name
// clause at all, or an external directive without one.
// A section is read only from a var or threadvar outside brackets, and only
// while its types are simple (names, brackets, array, set, file, string and
// procedural types); anything else ends it, so that what is marked is sure.
inline void MarkLinkedVariables(const std::vector<TToken>& T, const std::vector<size_t>& S, std::vector<bool>& r)
{
    // The code tokens, comments and directives aside, as indices into S.
    std::vector<size_t> C;
    for (size_t k = 0; k < S.size(); ++k)
        if (T[S[k]].Kind != tkComment && T[S[k]].Kind != tkDirective) C.push_back(k);
    auto word = [&](size_t c, std::u16string_view w) { return c < C.size() && IsWordText(T[S[C[c]]], tkKeyword, w); };
    auto sym = [&](size_t c, std::u16string_view x) { return c < C.size() && IsSymbolText(T[S[C[c]]], x); };
    int64_t depth = 0;
    for (size_t c = 0; c < C.size(); ++c) {
        const bool section = depth == 0 && (word(c, u"var") || word(c, u"threadvar"));
        if (sym(c, u"(") || sym(c, u"[")) ++depth;
        else if ((sym(c, u")") || sym(c, u"]")) && depth > 0) --depth;
        if (!section) continue;
        for (size_t at = c + 1;;) {
            const TVarDeclaration d = ReadVarDeclaration(T, S, C, at);
            if (!d.Ended) break;
            bool linked = d.Linked();
            if (d.Linkage && !linked) {
                // Read again in each text the compiler may read.
                const size_t from = C[d.Names.front()], to = C[d.Next - 1] + 1;
                for (const std::vector<size_t>& w : WaysToRead(T, S, from, to))
                    linked = linked || ReadVarDeclaration(T, S, w, 0).Linked();
            }
            if (linked)
                for (size_t n : d.Names) r[C[n]] = true;
            at = d.Next;
        }
    }
}

// Marks the name of each Objective-Pascal class or protocol declared
// external without a name clause ("NSView = objcclass external", the name
// after "type" or ";"), which the runtime finds by its spelling.
inline void MarkExternalObjcTypes(const std::vector<TToken>& T, const std::vector<size_t>& S, std::vector<bool>& r)
{
    auto code = [&](size_t k, int step) {
        for (k += size_t(step); k < S.size(); k += size_t(step))
            if (T[S[k]].Kind != tkComment && T[S[k]].Kind != tkDirective) return k;
        return S.size();
    };
    auto is = [&](size_t k, std::u16string_view w) { return k < S.size() && IsWordText(T[S[k]], tkIdentifier, w); };
    for (size_t k = 0; k < S.size(); ++k) {
        if (!is(k, u"objcclass") && !is(k, u"objcprotocol")) continue;
        const size_t eq = code(k, -1), ext = code(k, 1);
        if (eq >= S.size() || !IsSymbolText(T[S[eq]], u"=") || !is(ext, u"external") || is(code(ext, 1), u"name"))
            continue;
        const size_t name = code(eq, -1), before = code(name, -1);
        if (name < S.size() && T[S[name]].Kind == tkIdentifier &&
            (before >= S.size() || IsSymbolText(T[S[before]], u";") || IsWordText(T[S[before]], tkKeyword, u"type")))
            r[name] = true;
    }
}

// For each significant token: whether it is a name whose spelling leaves the
// program (an identifier of an exports clause, the name of a routine
// declared external without a name clause in some text the compiler may
// read (WaysToRead), a variable linked by its name, an external
// Objective-Pascal type), so its letter case must stay.
inline std::vector<bool> CaseSensitiveNames(const std::vector<TToken>& T, const std::vector<size_t>& S)
{
    std::vector<bool> r(S.size(), false);
    MarkLinkedVariables(T, S, r);
    MarkExternalObjcTypes(T, S, r);
    // The ";" that ends what starts at AFrom, outside brackets, or S.size().
    auto endOf = [&](size_t AFrom) {
        int64_t depth = 0;
        for (size_t k = AFrom; k < S.size(); ++k) {
            const TToken& t = T[S[k]];
            if (IsSymbolText(t, u"(") || IsSymbolText(t, u"[")) ++depth;
            else if ((IsSymbolText(t, u")") || IsSymbolText(t, u"]")) && depth > 0) --depth;
            else if (IsSymbolText(t, u";") && depth == 0) return k;
        }
        return S.size();
    };
    // The next code token after AFrom, comments and directives aside, or
    // S.size().
    auto nextCode = [&](size_t AFrom) {
        for (size_t k = AFrom + 1; k < S.size(); ++k)
            if (T[S[k]].Kind != tkComment && T[S[k]].Kind != tkDirective) return k;
        return S.size();
    };
    // The last ";" of a heading's directives from the ";" at AEnd on: each
    // further one a word that declares nothing (not followed by ":" or ",")
    // or a bracketed attribute, up to its ";".
    auto directivesEnd = [&](size_t AEnd) {
        for (;;) {
            const size_t j = nextCode(AEnd), after = nextCode(j);
            if (j >= S.size()) return AEnd;
            const bool declares =
                after < S.size() && (IsSymbolText(T[S[after]], u":") || IsSymbolText(T[S[after]], u","));
            if (!(T[S[j]].Kind == tkIdentifier && !declares) && !IsSymbolText(T[S[j]], u"[")) return AEnd;
            const size_t e = endOf(j);
            if (e >= S.size()) return AEnd;
            AEnd = e;
        }
    };
    // The start of the run of comments, directives and identifiers that
    // ends at the current token, and that of the last "external" looked at.
    size_t run = 0, lastRun = S.size();
    for (size_t k = 0; k < S.size(); ++k) {
        const TToken& t = T[S[k]];
        if (t.Kind != tkComment && t.Kind != tkDirective && t.Kind != tkIdentifier) run = k + 1;
        if (IsWordText(t, tkKeyword, u"exports")) {
            // Only a clause that ends with its ";" and holds no keyword but
            // the parameter words of an overload's list: elsewhere the words
            // need not be names.
            const size_t end = endOf(k + 1);
            bool clean = end < S.size();
            int64_t depth = 0;
            for (size_t m = k + 1; m < end && clean; ++m) {
                const TToken& e = T[S[m]];
                if (IsSymbolText(e, u"(")) ++depth;
                else if (IsSymbolText(e, u")")) clean = --depth >= 0;
                else if (e.Kind == tkKeyword)
                    clean = depth > 0 && (IsWordText(e, tkKeyword, u"const") || IsWordText(e, tkKeyword, u"var") ||
                                          IsWordText(e, tkKeyword, u"out") || IsWordText(e, tkKeyword, u"string"));
            }
            // Visibility words aside: the re-indenter cases them at a line
            // start, and no real clause holds one.
            for (size_t m = k + 1; m < end && clean; ++m)
                if (T[S[m]].Kind == tkIdentifier && !IsVisibilityWord(T[S[m]].Text.view())) r[m] = true;
            continue;
        }
        // "external" (or "weakexternal") as a directive: after a ";" and
        // maybe other directive words without a ";" between ("cdecl
        // external"), comments and directives aside. A second one in the same
        // run finds what the first one found.
        if (!IsExternalText(t) || run == lastRun) continue;
        lastRun = run;
        const size_t prev = run;
        if (prev == 0 || !IsSymbolText(T[S[prev - 1]], u";")) continue;
        const size_t end = endOf(prev);
        auto isName = [&](size_t m) { return IsWordText(T[S[m]], tkIdentifier, u"name"); };
        bool named = false;
        for (size_t m = prev; m < end; ++m) named = named || isName(m);
        // Named in the run, yet some text the compiler may read from the
        // heading at AHeading through its directives holds an external
        // directive and no name clause after it.
        auto someTextUnnamed = [&](size_t AHeading) {
            const std::vector<std::vector<size_t>> ways = WaysToRead(T, S, AHeading, directivesEnd(end) + 1);
            return std::any_of(ways.begin(), ways.end(), [&](const std::vector<size_t>& w) {
                const auto ext = std::find_if(w.begin(), w.end(), [&](size_t m) { return IsExternalText(T[S[m]]); });
                return ext != w.end() && std::none_of(ext, w.end(), isName);
            });
        };
        // Back over the other directives (each a word or a bracketed
        // compiler attribute after a ";", then no keyword, ":" or "=") to the
        // heading's procedure or function keyword; the heading holds only
        // type words as keywords.
        auto typeWord = [&](const TToken& w) {
            return IsWordText(w, tkKeyword, u"string") || IsWordText(w, tkKeyword, u"array") ||
                   IsWordText(w, tkKeyword, u"of") || IsWordText(w, tkKeyword, u"set") ||
                   IsWordText(w, tkKeyword, u"file");
        };
        int64_t depth = 0;
        bool declares = false, keyword = false;
        size_t first = k; // the first code token of the segment walked so far
        for (size_t m = k; m-- > 0;) {
            const TToken& b = T[S[m]];
            if (b.Kind == tkComment || b.Kind == tkDirective) continue;
            if (IsSymbolText(b, u")") || IsSymbolText(b, u"]")) ++depth;
            else if (IsSymbolText(b, u"(") || IsSymbolText(b, u"[")) --depth;
            if (depth != 0) {
                if (b.Kind == tkKeyword && !typeWord(b) && !IsWordText(b, tkKeyword, u"const") &&
                    !IsWordText(b, tkKeyword, u"var") && !IsWordText(b, tkKeyword, u"out"))
                    break;
                first = m;
                continue;
            }
            if (IsSymbolText(b, u";")) {
                if (declares || keyword ||
                    (first < k && T[S[first]].Kind != tkIdentifier && !IsSymbolText(T[S[first]], u"[")))
                    break;
                first = m;
                continue;
            }
            first = m;
            if (IsSymbolText(b, u":") || IsSymbolText(b, u"=")) declares = true;
            if (IsWordText(b, tkKeyword, u"procedure") || IsWordText(b, tkKeyword, u"function")) {
                size_t name = m + 1;
                while (name < k && (T[S[name]].Kind == tkComment || T[S[name]].Kind == tkDirective)) ++name;
                if (name < k && T[S[name]].Kind == tkIdentifier) {
                    // The last part of a dotted name.
                    for (;;) {
                        size_t dot = name + 1, part;
                        while (dot < k && (T[S[dot]].Kind == tkComment || T[S[dot]].Kind == tkDirective)) ++dot;
                        if (dot >= k || !IsSymbolText(T[S[dot]], u".")) break;
                        part = dot + 1;
                        while (part < k && (T[S[part]].Kind == tkComment || T[S[part]].Kind == tkDirective)) ++part;
                        if (part >= k || T[S[part]].Kind != tkIdentifier) break;
                        name = part;
                    }
                    if (!named || someTextUnnamed(m)) r[name] = true;
                }
                break;
            }
            if (b.Kind == tkKeyword) {
                if (!typeWord(b)) break;
                keyword = true;
            }
        }
    }
    return r;
}

// The one test of meaning: the output's tokens are the source's, in order,
// of the same kinds and texts, apart from what formatting may change:
// whitespace and line breaks (not tokens here), the letter case of words and
// numbers (not of names that leave the program), the name of a directive,
// comment padding, and a ">=" split into ">" "=" where it closes a generic
// type in a declaration.
inline std::string CompareTokenSequences(const std::vector<TToken>& ASource, const std::vector<TToken>& AOutput)
{
    const std::vector<size_t> src = SignificantIndices(ASource), out = SignificantIndices(AOutput);
    const std::vector<bool> exact = CaseSensitiveNames(ASource, src);
    size_t j = 0;
    auto where = [&](size_t i) {
        const TToken& a = ASource[src[i]];
        std::string r = "source token " + std::to_string(i + 1) + " at line " + std::to_string(a.Line) + " [" +
                        Escaped(a.Text.view()) + "]";
        if (j < out.size()) r += " -> [" + Escaped(AOutput[out[j]].Text.view()) + "]";
        return r;
    };
    for (size_t i = 0; i < src.size(); ++i, ++j) {
        const TToken& a = ASource[src[i]];
        if (j >= out.size()) return where(i) + ": missing from the output";
        const TToken& b = AOutput[out[j]];
        if (IsSymbolText(a, u">=") && IsSymbolText(b, u">") && j + 1 < out.size() &&
            IsSymbolText(AOutput[out[j + 1]], u"=")) {
            if (!ClosesDeclaredGeneric(ASource, src, i)) return where(i) + ": a comparison split into \"> =\"";
            ++j;
            continue;
        }
        if (a.Kind != b.Kind) return where(i) + ": the kind changed";
        if (exact[i] ? a.Text.view() != b.Text.view()
                     : TokenForm(a.Kind, a.Text.view()) != TokenForm(b.Kind, b.Text.view()))
            return where(i) + (exact[i] ? ": the spelling of a name that leaves the program changed"
                                        : ": the text changed");
    }
    if (j < out.size()) return "the output has more tokens, from [" + Escaped(AOutput[out[j]].Text.view()) + "]";
    return {};
}

// No loss: the output lexes cleanly into the source's token sequence, apart
// from what formatting may change (CompareTokenSequences).
inline std::string CheckNoLoss(const std::vector<TToken>& ASource, std::u16string_view AOutput)
{
    TLexResult out = TDelphiLexer::Tokenize(AOutput);
    if (out.HasErrors()) return "the output does not lex: " + Utf8(out.Errors[0].Message);
    return CompareTokenSequences(ASource, out.Tokens);
}

// The index of the token that holds the 1-based offset, or -1.
inline int64_t TokenAt(const std::vector<TToken>& ATokens, int64_t AOffset)
{
    auto it = std::upper_bound(ATokens.begin(), ATokens.end(), AOffset,
                               [](int64_t off, const TToken& t) { return off < int64_t(t.Offset); });
    if (it == ATokens.begin()) return -1;
    const TToken& t = *(it - 1);
    if (AOffset >= int64_t(t.Offset) + t.Len) return -1;
    return int64_t(it - ATokens.begin()) - 1;
}

inline std::u16string_view Slice(std::u16string_view s, int64_t AOffset, int64_t ALen)
{
    if (AOffset < 1 || ALen < 0 || AOffset - 1 + ALen > int64_t(s.size())) return {};
    return s.substr(size_t(AOffset - 1), size_t(ALen));
}

// Anchors strictly increasing on both sides and inside both texts; each one
// covers the same text in source and output (exactly, or for one token in its
// canonical form); every significant source token has an anchor of its own,
// and MapOffset takes its offset to that anchor's output position.
inline std::string CheckAnchors(std::u16string_view ASourceText, const std::vector<TToken>& ASource,
                                std::u16string_view AOutput, const std::vector<TOffsetAnchor>& AAnchors)
{
    for (size_t i = 0; i < AAnchors.size(); ++i) {
        const TOffsetAnchor& a = AAnchors[i];
        const std::string at = "anchor " + std::to_string(i) + " {" + std::to_string(a.SourceOffset) + ", " +
                               std::to_string(a.SourceLen) + ", " + std::to_string(a.OutputOffset) + ", " +
                               std::to_string(a.OutputLen) + "}";
        if (i > 0 && (a.SourceOffset <= AAnchors[i - 1].SourceOffset ||
                      a.OutputOffset <= AAnchors[i - 1].OutputOffset))
            return at + " does not increase";
        if (a.SourceLen < 0 || a.OutputLen < 0 ||
            int64_t(a.SourceOffset) - 1 + a.SourceLen > int64_t(ASourceText.size()) || a.SourceOffset < 1 ||
            int64_t(a.OutputOffset) - 1 + a.OutputLen > int64_t(AOutput.size()) || a.OutputOffset < 1)
            return at + " lies outside the texts";
        const std::u16string_view src = Slice(ASourceText, a.SourceOffset, a.SourceLen);
        const std::u16string_view out = Slice(AOutput, a.OutputOffset, a.OutputLen);
        if (src == out) continue;
        const int64_t k = TokenAt(ASource, a.SourceOffset);
        if (k < 0 || int64_t(ASource[size_t(k)].Offset) + ASource[size_t(k)].Len < int64_t(a.SourceOffset) + a.SourceLen)
            return at + " spans several tokens and its text changed";
        const TTokenKind kind = ASource[size_t(k)].Kind;
        if (TokenForm(kind, src) != TokenForm(kind, out))
            return at + " does not point at its token: [" + Utf8(src) + "] -> [" + Utf8(out) + "]";
    }
    for (const TToken& t : ASource) {
        if (!IsSignificant(t)) continue;
        auto it = std::lower_bound(AAnchors.begin(), AAnchors.end(), t.Offset,
                                   [](const TOffsetAnchor& a, int32_t off) { return a.SourceOffset < off; });
        // Either an anchor of this very token, or one that covers it whole
        // (the unchanged text before or after a window).
        const TOffsetAnchor* own = it != AAnchors.end() && it->SourceOffset == t.Offset ? &*it : nullptr;
        if (!own && it != AAnchors.begin()) {
            const TOffsetAnchor& before = *(it - 1);
            if (int64_t(before.SourceOffset) + before.SourceLen >= int64_t(t.Offset) + t.Len &&
                before.SourceLen == before.OutputLen)
                own = &before;
        }
        if (!own)
            return "no anchor for the token [" + Utf8(t.Text.view()) + "] at line " + std::to_string(t.Line);
        const int32_t mapped = MapOffset(AAnchors, t.Offset);
        const int32_t expected = own->OutputOffset + (t.Offset - own->SourceOffset);
        if (mapped != expected)
            return "MapOffset of the token [" + Utf8(t.Text.view()) + "] at line " + std::to_string(t.Line) +
                   " gives " + std::to_string(mapped) + ", its output is at " + std::to_string(expected);
    }
    return {};
}

// Every property of one Format result that holds for any settings.
inline std::string CheckFormat(std::u16string_view ASource, const TFormatterSettings& ASettings,
                               const TFormatResult& r)
{
    if (!ASettings.FormatEnabled) {
        if (!r.Success || r.Output != ASource || r.Changed || !r.Balanced || r.UnbalancedBrackets ||
            !r.Errors.empty() || !r.Anchors.empty())
            return "formatting switched off, yet the result is not the source as it was";
        return {};
    }
    TLexResult lex = TDelphiLexer::Tokenize(ASource);
    if (lex.HasErrors()) {
        if (r.Success || r.Output != ASource || r.Changed || r.Balanced || r.UnbalancedBrackets ||
            r.Errors.size() != lex.Errors.size() || !r.Anchors.empty())
            return "a text with lexical errors did not come back unchanged with the errors";
        return {};
    }
    if (!r.Success || !r.Errors.empty()) return "a clean text failed";
    if (r.Changed != (r.Output != ASource)) return "Changed does not tell whether the output differs";
    std::string p = CheckNoLoss(lex.Tokens, r.Output);
    if (p.empty()) p = CheckAnchors(ASource, lex.Tokens, r.Output, r.Anchors);
    return p;
}

// 0-based offsets at which the lines of a text start (after LF, CR LF or a
// lone CR); a final line break starts no further line.
inline std::vector<size_t> LineStarts(std::u16string_view AText)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < AText.size(); ++i) {
        if (i == 0 || AText[i - 1] == u'\n' || (AText[i - 1] == u'\r' && AText[i] != u'\n')) starts.push_back(i);
    }
    return starts;
}

struct TSelection {
    int32_t Start = 1; // 1-based
    int32_t Len = 0;
};

// Whole lines, as the IDE selects them, that end on a blank line: the
// ABlank-th blank line (folded into their number; any line in a text
// without one) and up to AMore lines before it. Such a window holds the
// blank lines above the line after it, or some of them, which selections
// drawn by offset almost never do.
inline TSelection LinesEndingOnABlankLine(std::u16string_view AText, uint32_t ABlank, uint32_t AMore)
{
    const std::vector<size_t> starts = LineStarts(AText);
    if (starts.empty()) return {};
    auto lineEnd = [&](size_t i) { return i + 1 < starts.size() ? starts[i + 1] : AText.size(); };
    std::vector<size_t> ends; // the lines a window may end on
    for (size_t i = 0; i < starts.size(); ++i)
        if (AText.substr(starts[i], lineEnd(i) - starts[i]).find_first_not_of(u" \t\r\n") == std::u16string_view::npos)
            ends.push_back(i);
    if (ends.empty())
        for (size_t i = 0; i < starts.size(); ++i) ends.push_back(i);
    const size_t last = ends[ABlank % ends.size()], first = last - std::min<size_t>(last, AMore);
    return {int32_t(starts[first] + 1), int32_t(lineEnd(last) - starts[first])};
}

// Every property of one FormatFragment result that holds for any settings.
inline std::string CheckFragment(std::u16string_view ASource, int32_t ASelStart, int32_t ASelLen,
                                 const TFormatterSettings& ASettings, const TFragmentResult& r)
{
    auto unchanged = [&] {
        return r.Output == ASource && !r.Changed && r.WindowStart == 1 && r.WindowLen == 0 && r.WindowText.empty() &&
               r.Anchors.empty();
    };
    if (!ASettings.FormatEnabled) {
        if (!r.Success || !unchanged() || !r.Balanced || !r.FragmentBalanced || r.UnbalancedBrackets ||
            !r.Errors.empty())
            return "formatting switched off, yet the result is not the source as it was";
        return {};
    }
    TLexResult lex = TDelphiLexer::Tokenize(ASource);
    if (lex.HasErrors()) {
        if (r.Success || !unchanged() || r.Balanced || r.FragmentBalanced || r.UnbalancedBrackets ||
            r.Errors.size() != lex.Errors.size())
            return "a text with lexical errors did not come back unchanged with the errors";
        return {};
    }
    if (!r.Success || !r.Errors.empty()) return "a clean text failed";

    const int64_t n = int64_t(ASource.size());
    const int64_t selStart = std::max<int64_t>(1, ASelStart);
    const int64_t selEnd = selStart + std::max<int64_t>(ASelLen, 1) - 1;
    if (r.WindowLen == 0) {
        if (!unchanged()) return "no window, yet the result is not the source as it was";
        // Only a selection that lies wholly after the last character, or a
        // caret right after a final line break or the last character, finds
        // no line.
        if (selStart <= n) return "no window for a selection that starts inside the text";
        return {};
    }
    // The window is the whole lines from the one holding the selection's
    // start to the one holding its end (or the last line). Lines end with
    // line-break tokens; a break inside a comment or string does not count.
    std::vector<bool> lineEnd(size_t(n) + 1, false); // by 1-based offset
    for (const TToken& t : lex.Tokens)
        if (t.Kind == tkLineBreak) lineEnd[size_t(t.Offset + t.Len - 1)] = true;
    auto endsLine = [&](int64_t p) { return lineEnd[size_t(p)]; };
    const int64_t ws = r.WindowStart, we = int64_t(r.WindowStart) + r.WindowLen - 1;
    if (selStart > n) return "a window for a selection after the last character";
    if (ws < 1 || we > n || ws > selStart || we < std::min(selEnd, n)) return "the window does not cover the selection";
    if (ws > 1 && !endsLine(ws - 1)) return "the window does not start at a line start";
    for (int64_t p = ws; p < selStart; ++p)
        if (endsLine(p)) return "the window starts before the selection's line";
    if (we < n && !endsLine(we)) return "the window does not end with a line break";
    for (int64_t p = std::min(selEnd, n); p < we; ++p)
        if (endsLine(p)) return "the window ends after the selection's line";

    const std::u16string_view before = ASource.substr(0, size_t(ws - 1));
    const std::u16string_view old = ASource.substr(size_t(ws - 1), size_t(r.WindowLen));
    const std::u16string_view after = ASource.substr(size_t(we));
    if (r.Output != std::u16string(before) + r.WindowText + std::u16string(after))
        return "Output is not prefix + WindowText + suffix";
    if (r.Changed != (r.WindowText != old)) return "Changed does not tell whether the window differs";

    // The whole output against the whole source, so that the names of an
    // exports clause or heading that starts before the window are known.
    if (const std::string p = CheckNoLoss(lex.Tokens, r.Output); !p.empty()) return "window: " + p;

    if (ws > 1 && (r.Anchors.empty() || r.Anchors.front().SourceOffset != 1 ||
                   r.Anchors.front().SourceLen != ws - 1 || r.Anchors.front().OutputOffset != 1 ||
                   r.Anchors.front().OutputLen != ws - 1))
        return "the first anchor is not the prefix anchor";
    if (we < n) {
        const int64_t q = n - we;
        if (r.Anchors.empty() || r.Anchors.back().SourceOffset != we + 1 || r.Anchors.back().SourceLen != q ||
            r.Anchors.back().OutputOffset != ws + int64_t(r.WindowText.size()) || r.Anchors.back().OutputLen != q)
            return "the last anchor is not the suffix anchor";
    }
    return CheckAnchors(ASource, lex.Tokens, r.Output, r.Anchors);
}

// The fields that differ from the defaults, as "Name=value" (an ordinal for
// a Boolean or an enumeration), so that a failure can be turned into a test.
inline std::string NonDefaultSettings(const TFormatterSettings& ASettings)
{
    const TFormatterSettings d = TFormatterSettings::Default();
    std::string r;
    for (int i = 0; i < CSettingsFieldCount; ++i) {
        const int32_t v = GetFieldOrdinal(ASettings, i);
        if (v == GetFieldOrdinal(d, i)) continue;
        if (!r.empty()) r += ' ';
        r += Utf8(SettingsFields()[size_t(i)].Name) + "=" + std::to_string(v);
    }
    return r.empty() ? "defaults" : r;
}

// Where two texts first differ, line by line.
inline std::string FirstDifference(std::u16string_view AFirst, std::u16string_view ASecond)
{
    const auto a = platform::SplitLines(AFirst), b = platform::SplitLines(ASecond);
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "at output line " + std::to_string(i + 1) + ": \"" + Escaped(a[i]) + "\" -> \"" + Escaped(b[i]) +
                   "\"";
    return "line count " + std::to_string(a.size()) + " -> " + std::to_string(b.size());
}

// Formatting the output again changes nothing.
inline std::string CheckIdempotent(const TFormatResult& AFirst, const TFormatterSettings& ASettings)
{
    if (!AFirst.Success) return {};
    TFormatResult again = TFormatterEngine::Format(AFirst.Output, ASettings);
    if (again.Output == AFirst.Output && !again.Changed) return {};
    // The whole first output only when it is short enough to read.
    const std::string first =
        AFirst.Output.size() <= 4000 ? "; first output \"" + Escaped(AFirst.Output) + "\"" : std::string();
    return "not a fixed point " + FirstDifference(AFirst.Output, again.Output) + first +
           "; settings: " + NonDefaultSettings(ASettings);
}

// Formatting the window's new lines again, as the IDE does on a second
// request over the same selection, changes nothing.
inline std::string CheckFragmentIdempotent(const TFragmentResult& AFirst, const TFormatterSettings& ASettings)
{
    if (!AFirst.Success || AFirst.WindowLen == 0 || AFirst.WindowText.empty()) return {};
    const TFragmentResult again = TFormatterEngine::FormatFragment(
        AFirst.Output, AFirst.WindowStart, int32_t(AFirst.WindowText.size()), ASettings);
    if (again.Output == AFirst.Output && !again.Changed) return {};
    const std::string first = AFirst.WindowText.size() <= 4000
                                  ? "; first window \"" + Escaped(AFirst.WindowText) + "\""
                                  : std::string();
    return "window not a fixed point " + FirstDifference(AFirst.Output, again.Output) + first + " at " +
           std::to_string(AFirst.WindowStart) + "; settings: " + NonDefaultSettings(ASettings);
}

} // namespace kavo::formatter::properties
