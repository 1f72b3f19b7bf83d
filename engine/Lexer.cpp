#include "engine/Lexer.h"

#include "engine/TokenScan.h"
#include "engine/Words.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kavo::formatter {

namespace {

constexpr char16_t CR = 13;
constexpr char16_t LF = 10;

// What the main loop does with an ASCII character.
enum TStartClass : uint8_t {
    scSymbol,
    scQuote,
    scBlank,
    scLineBreak,
    scHash,
    scDollar,
    scIdent, // letters, '_' and '&'
    scBrace,
    scParen,
    scSlash,
    scDigit,
};

// Character classes for the inner loops.
enum : uint8_t {
    ccIdent = 1,  // ASCII letter, digit or '_'
    ccDigit = 2,  // 0-9
    ccHex = 4,    // 0-9, a-f, A-F
    ccBlank = 8,  // blank or tab
    ccBreak = 16, // CR or LF
};

struct TAsciiTables {
    std::array<TStartClass, 128> Start{};
    std::array<uint8_t, 128> Class{};

    constexpr TAsciiTables()
    {
        for (int c = 0; c < 128; ++c) {
            bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            bool digit = c >= '0' && c <= '9';
            uint8_t k = 0;
            if (letter || digit || c == '_') k |= ccIdent;
            if (digit) k |= ccDigit;
            if (digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) k |= ccHex;
            if (c == ' ' || c == '\t') k |= ccBlank;
            if (c == CR || c == LF) k |= ccBreak;
            Class[c] = k;
            TStartClass s = scSymbol;
            if (c == '\'') s = scQuote;
            else if (c == ' ' || c == '\t') s = scBlank;
            else if (c == CR || c == LF) s = scLineBreak;
            else if (c == '#') s = scHash;
            else if (c == '$') s = scDollar;
            else if (letter || c == '_' || c == '&') s = scIdent;
            else if (c == '{') s = scBrace;
            else if (c == '(') s = scParen;
            else if (c == '/') s = scSlash;
            else if (digit) s = scDigit;
            Start[c] = s;
        }
    }
};

constexpr TAsciiTables CTables;

inline bool Is(char16_t c, uint8_t cls) { return c < 128 && (CTables.Class[c] & cls) != 0; }

} // namespace

bool TDelphiLexer::IsKeyword(std::u16string_view AWord) { return CWordTable.IsReserved(AWord); }

TLexResult TDelphiLexer::Tokenize(std::u16string_view ASource)
{
    TScanner scanner(ASource);
    return scanner.Run();
}

TScanner::TScanner(std::u16string_view ASource)
    : FSource(ASource), FText(FSource.View().data()), FLen(ASource.size())
{
}

inline void TScanner::AddToken(TTokenKind AKind, size_t AStart, size_t AEnd, int32_t ALine, int32_t ACol)
{
    if (FTokens.size() == FTokens.capacity()) {
        // Denser than expected: grow to the density seen so far, with a
        // margin, rather than doubling a large array.
        size_t seen = FTokens.size();
        size_t estimate = size_t(double(seen) * double(FLen) / double(AStart + 1) * 1.1) + 64;
        FTokens.reserve(std::max(estimate, seen + seen / 4 + 64));
    }
    FTokens.push_back(TToken{AKind, FSource.Slice(AStart, AEnd - AStart), ALine, ACol, int32_t(AStart + 1),
                             int32_t(AEnd - AStart)});
}

void TScanner::AddError(const char16_t* AMessage, size_t AStart, int32_t ALine, int32_t ACol)
{
    FErrors.push_back(TLexError{AMessage, ALine, ACol, int32_t(AStart + 1)});
}

// The scanner keeps the line and the index where that line starts; a token's
// column is its distance from that index. A CR LF pair counts one line break
// (at its LF), a lone CR or LF one each; no token starts between the CR and
// the LF of a pair, so the CR never needs a column of its own.
TLexResult TScanner::Run()
{
    const char16_t* const t = FText;
    const size_t n = FLen;
    size_t p = 0;
    int32_t line = 1;
    size_t lineStart = 0;

    // A line break character at index i (a CR only when no LF follows it).
    auto noteBreak = [&](size_t i) {
        char16_t c = t[i];
        if (c == LF || (c == CR && (i + 1 >= n || t[i + 1] != LF))) {
            ++line;
            lineStart = i + 1;
        }
    };
    auto skip = [&](size_t q, uint8_t cls) {
        while (q < n && Is(t[q], cls)) ++q;
        return q;
    };

    // Real code averages about three code units per token; reserving for two
    // spares the copy of a grown array (untouched capacity costs little).
    FTokens.reserve(n / 2 + 8);
    TAsmBlock asmBlock; // the asm block the text has reached, counted as the token passes count it

    while (p < n) {
        const size_t start = p;
        const int32_t sLine = line;
        const int32_t sCol = int32_t(start - lineStart + 1);
        const char16_t c = t[p];
        TTokenKind kind = tkSymbol;

        TStartClass cls = c < 128 ? CTables.Start[c] : (platform::IsUnicodeLetter(c) ? scIdent : scSymbol);
        if (cls == scParen && !(p + 1 < n && t[p + 1] == u'*')) cls = scSymbol;
        if (cls == scSlash && !(p + 1 < n && t[p + 1] == u'/')) cls = scSymbol;

        switch (cls) {
        case scBlank:
            kind = tkWhitespace;
            p = skip(p + 1, ccBlank);
            break;

        case scLineBreak:
            kind = tkLineBreak;
            p += (c == CR && p + 1 < n && t[p + 1] == LF) ? 2 : 1;
            ++line;
            lineStart = p;
            break;

        case scIdent: {
            bool escaped = c == u'&';
            size_t q = p + 1;
            while (q < n) {
                char16_t d = t[q];
                if (d < 128 ? (CTables.Class[d] & ccIdent) == 0
                            : !(platform::IsUnicodeLetter(d) || platform::IsUnicodeDigit(d)))
                    break;
                ++q;
            }
            p = q;
            const std::u16string_view word(t + start, p - start);
            const TTag tag = escaped ? TTag::None : CWordTable.ReservedTag(word);
            kind = tag != TTag::None ? tkKeyword : tkIdentifier;
            if (kind == tkKeyword) asmBlock.Follow(tag, TAsmBlock::FollowsGap(FTokens, FTokens.size()));
            break;
        }

        case scDigit:
            kind = tkNumber;
            p = skip(p, ccDigit);
            // "1..5" is a range; "1." alone keeps its point.
            if (p < n && t[p] == u'.' && !(p + 1 < n && t[p + 1] == u'.')) p = skip(p + 1, ccDigit);
            if (p < n && (t[p] == u'e' || t[p] == u'E')) {
                ++p;
                if (p < n && (t[p] == u'+' || t[p] == u'-')) ++p;
                p = skip(p, ccDigit);
            }
            break;

        case scDollar:
            // AT&T and MIPS assembler: "$-1", "$_DYNAMIC", "$v0".
            if (asmBlock.Inside && !(p + 1 < n && Is(t[p + 1], ccHex))) {
                ++p;
                break;
            }
            kind = tkNumber;
            p = skip(p + 1, ccHex);
            if (p == start + 1) AddError(u"Empty hexadecimal literal after '$'", start, sLine, sCol);
            break;

        case scHash: {
            size_t q = p + 1;
            // Assembler text such as ARM's "[r13, #-52]": the block is copied
            // as written, so a lone "#" there is a symbol, not a bad code
            // ("#$" without digits stays one).
            if (asmBlock.Inside && !(q < n && (Is(t[q], ccDigit) || t[q] == u'$'))) {
                p = q;
                break;
            }
            kind = tkString;
            uint8_t digits = ccDigit;
            if (q < n && t[q] == u'$') {
                ++q;
                digits = ccHex;
            }
            p = skip(q, digits);
            if (p == q) AddError(u"Empty character literal code after '#'", start, sLine, sCol);
            break;
        }

        case scQuote: {
            kind = tkString;
            size_t run = 0;
            while (p + run < n && t[p + run] == u'\'') ++run;
            bool multiLine = false;
            if (run >= 3 && run % 2 == 1) {
                size_t j = skip(p + run, ccBlank);
                multiLine = j >= n || Is(t[j], ccBreak);
            }
            if (!multiLine) {
                size_t q = p + 1;
                for (;;) {
                    if (q >= n || Is(t[q], ccBreak)) {
                        AddError(u"Unterminated string literal", start, sLine, sCol);
                        break;
                    }
                    if (t[q] == u'\'') {
                        if (q + 1 < n && t[q + 1] == u'\'') {
                            q += 2;
                            continue;
                        }
                        ++q;
                        break;
                    }
                    ++q;
                }
                p = q;
                break;
            }
            size_t q = p + run;
            for (;;) {
                if (q >= n) {
                    AddError(u"Unterminated multiline string literal", start, sLine, sCol);
                    break;
                }
                if (t[q] != u'\'') {
                    noteBreak(q);
                    ++q;
                    continue;
                }
                size_t closing = 0;
                while (q < n && t[q] == u'\'') {
                    ++closing;
                    ++q;
                }
                if (closing >= run) break;
            }
            p = q;
            break;
        }

        case scBrace: {
            kind = p + 1 < n && t[p + 1] == u'$' ? tkDirective : tkComment;
            size_t q = p + 1;
            while (q < n && t[q] != u'}') {
                if (t[q] <= CR) noteBreak(q);
                ++q;
            }
            if (q >= n) AddError(u"Unterminated { } comment", start, sLine, sCol);
            else ++q;
            p = q;
            break;
        }

        case scParen: {
            kind = p + 2 < n && t[p + 2] == u'$' ? tkDirective : tkComment;
            size_t q = p + 2;
            while (q + 1 < n && !(t[q] == u'*' && t[q + 1] == u')')) {
                if (t[q] <= CR) noteBreak(q);
                ++q;
            }
            if (q + 1 >= n) {
                // The last character, if any, may still be a line break.
                for (; q < n; ++q) noteBreak(q);
                AddError(u"Unterminated (* *) comment", start, sLine, sCol);
            } else {
                q += 2;
            }
            p = q;
            break;
        }

        case scSlash:
            kind = tkComment;
            p += 2;
            while (p < n && !Is(t[p], ccBreak)) ++p;
            break;

        case scSymbol:
            kind = tkSymbol;
            ++p;
            if (p < n) {
                // The two-character symbols: := <= >= <> .. (. .)
                char16_t d = t[p];
                switch (c) {
                case u':': p += d == u'='; break;
                case u'<': p += d == u'=' || d == u'>'; break;
                case u'>': p += d == u'='; break;
                case u'.': p += d == u'.' || d == u')'; break;
                case u'(': p += d == u'.'; break;
                default: break;
                }
            }
            break;
        }
        AddToken(kind, start, p, sLine, sCol);
    }
    FTokens.push_back(TToken{tkEof, TTokenText(), line, int32_t(n - lineStart + 1), int32_t(n + 1), 0});
    return TLexResult{std::move(FTokens), std::move(FErrors)};
}

} // namespace kavo::formatter
