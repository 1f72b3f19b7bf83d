#pragma once
// What users trust a formatter for, as checks on one engine result: the
// output lexes, nothing but whitespace and letter case changed (string
// literals exactly, comments apart from their padding), the verdicts agree
// with the texts, and the anchors increase and take every source token to
// the same token in the output. Each check returns the first problem found,
// or an empty text. Shared by the unit, corpus and random tests and by the
// fuzz target, so it uses no test framework.

#include "engine/ConfigTypes.h"
#include "engine/Engine.h"
#include "engine/Lexer.h"
#include "engine/OffsetMap.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::formatter::properties {

inline bool IsBlank(char16_t c) { return c <= u' '; }

inline bool IsSignificant(const TToken& t)
{
    return t.Kind != tkWhitespace && t.Kind != tkLineBreak && t.Kind != tkEof;
}

// The form in which a token's text must survive formatting: string literals
// exactly; comments without their whitespace; every other token without
// regard to ASCII letter case.
inline std::u16string Canonical(TTokenKind AKind, std::u16string_view AText)
{
    std::u16string r;
    r.reserve(AText.size());
    for (char16_t c : AText) {
        if (AKind == tkString)
            r += c;
        else if (AKind == tkComment) {
            if (!IsBlank(c)) r += c;
        } else
            r += platform::AsciiLower(c);
    }
    return r;
}

// All significant tokens in canonical form, one after the other, so that a
// token split in two compares equal to the whole.
inline std::u16string CanonicalText(const std::vector<TToken>& ATokens)
{
    std::u16string r;
    for (const TToken& t : ATokens)
        if (IsSignificant(t)) r += Canonical(t.Kind, t.Text.view());
    return r;
}

inline std::vector<std::u16string> TextsOfKind(const std::vector<TToken>& ATokens, TTokenKind AKind)
{
    std::vector<std::u16string> r;
    for (const TToken& t : ATokens)
        if (t.Kind == AKind) r.push_back(Canonical(AKind, t.Text.view()));
    return r;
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

// Where two canonical texts first differ, with a little context.
inline std::string FirstDifference(const std::u16string& a, const std::u16string& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const size_t from = i > 20 ? i - 20 : 0;
    return "[" + Utf8(std::u16string_view(a).substr(from, 50)) + "] -> [" +
           Utf8(std::u16string_view(b).substr(from, 50)) + "]";
}

// No loss: the output lexes cleanly and holds the same tokens apart from
// whitespace and letter case; strings and comments in the same order.
inline std::string CheckNoLoss(const std::vector<TToken>& ASource, std::u16string_view AOutput)
{
    TLexResult out = TDelphiLexer::Tokenize(AOutput);
    if (out.HasErrors()) return "the output does not lex: " + Utf8(out.Errors[0].Message);
    const std::u16string a = CanonicalText(ASource), b = CanonicalText(out.Tokens);
    if (a != b) return "text lost or changed: " + FirstDifference(a, b);
    if (TextsOfKind(ASource, tkString) != TextsOfKind(out.Tokens, tkString)) return "string literals changed";
    if (TextsOfKind(ASource, tkComment) != TextsOfKind(out.Tokens, tkComment)) return "comments changed";
    return {};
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
        if (Canonical(kind, src) != Canonical(kind, out))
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

    // The window's tokens on their own keep everything but whitespace and case.
    std::vector<TToken> window;
    for (const TToken& t : lex.Tokens)
        if (t.Offset >= ws && int64_t(t.Offset) + t.Len - 1 <= we && t.Kind != tkEof) window.push_back(t);
    TLexResult windowOut = TDelphiLexer::Tokenize(r.WindowText);
    if (windowOut.HasErrors()) return "the window text does not lex";
    if (CanonicalText(window) != CanonicalText(windowOut.Tokens))
        return "window text lost or changed: " + FirstDifference(CanonicalText(window), CanonicalText(windowOut.Tokens));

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

// Formatting the output again changes nothing.
inline std::string CheckIdempotent(const TFormatResult& AFirst, const TFormatterSettings& ASettings)
{
    if (!AFirst.Success) return {};
    TFormatResult again = TFormatterEngine::Format(AFirst.Output, ASettings);
    if (again.Output == AFirst.Output && !again.Changed) return {};
    const auto a = platform::SplitLines(AFirst.Output), b = platform::SplitLines(again.Output);
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "not a fixed point at output line " + std::to_string(i + 1) + ": \"" + Escaped(a[i]) + "\" -> \"" +
                   Escaped(b[i]) + "\"; first output \"" + Escaped(AFirst.Output) + "\"";
    return "not a fixed point (line count " + std::to_string(a.size()) + " -> " + std::to_string(b.size()) + ")";
}

} // namespace kavo::formatter::properties
