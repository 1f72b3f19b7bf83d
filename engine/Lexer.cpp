#include "engine/Lexer.h"

#include "platform/Text.h"

#include <array>
#include <cstring>

namespace kavo::formatter {

namespace {

constexpr char16_t CR = 13;
constexpr char16_t LF = 10;

constexpr const char* CKeywords[64] = {
    "and",       "array",          "as",        "asm",          "begin",   "case",      "class",     "const",
    "constructor", "destructor",   "dispinterface", "div",      "do",      "downto",    "else",      "end",
    "except",    "exports",        "file",      "finalization", "finally", "for",       "function",  "goto",
    "if",        "implementation", "in",        "inherited",    "initialization", "interface", "is", "label",
    "library",   "mod",            "nil",       "not",          "object",  "of",        "or",        "out",
    "packed",    "procedure",      "program",   "property",     "raise",   "record",    "repeat",    "resourcestring",
    "set",       "shl",            "shr",       "string",       "then",    "threadvar", "to",        "try",
    "type",      "unit",           "until",     "uses",         "var",     "while",     "with",      "xor",
};

constexpr size_t CMaxKeywordLen = 14;

// A word of ASCII letters, lower-cased, packed one byte per letter.
struct TPackedWord {
    uint64_t Lo = 0, Hi = 0;
    bool operator==(const TPackedWord&) const = default;
};

// The reserved words bucketed by length and first letter, so that the test
// of an identifier compares against at most a handful of packed words. Gives
// exactly the answers of a case-insensitive search through the list.
class TKeywordTable {
public:
    TKeywordTable()
    {
        for (const char* kw : CKeywords) {
            size_t n = std::strlen(kw);
            TPackedWord w;
            for (size_t i = 0; i < n; ++i) Put(w, i, uint8_t(kw[i]));
            FBuckets[n][kw[0] - 'a'].Words[FBuckets[n][kw[0] - 'a'].Count++] = w;
        }
    }

    bool Contains(std::u16string_view s) const
    {
        size_t n = s.size();
        if (n < 2 || n > CMaxKeywordLen) return false;
        TPackedWord w;
        for (size_t i = 0; i < n; ++i) {
            char16_t c = s[i] | 0x20; // only A-Z and a-z land in a-z
            if (c < u'a' || c > u'z') return false;
            Put(w, i, uint8_t(c));
        }
        const TBucket& b = FBuckets[n][(w.Lo & 0xFF) - 'a'];
        for (size_t i = 0; i < b.Count; ++i)
            if (b.Words[i] == w) return true;
        return false;
    }

private:
    static void Put(TPackedWord& w, size_t i, uint8_t c)
    {
        if (i < 8) w.Lo |= uint64_t(c) << (8 * i);
        else w.Hi |= uint64_t(c) << (8 * (i - 8));
    }

    struct TBucket {
        size_t Count = 0;
        TPackedWord Words[4];
    };
    TBucket FBuckets[CMaxKeywordLen + 1][26];
};

const TKeywordTable& Keywords()
{
    static const TKeywordTable table;
    return table;
}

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

inline bool IsIdentChar(char16_t c)
{
    if (c < 128) return (CTables.Class[c] & ccIdent) != 0;
    return platform::IsUnicodeLetter(c) || platform::IsUnicodeDigit(c);
}

} // namespace

bool TDelphiLexer::IsKeyword(std::u16string_view AWord) { return Keywords().Contains(AWord); }

TLexResult TDelphiLexer::Tokenize(std::u16string_view ASource)
{
    TScanner scanner(ASource);
    return scanner.Run();
}

TScanner::TScanner(std::u16string_view ASource)
    : FSource(ASource), FText(FSource.View().data()), FLen(ASource.size())
{
}

void TScanner::AdvanceTo(size_t AEnd)
{
    if (AEnd > FLen) AEnd = FLen;
    for (; FPos < AEnd; ++FPos) {
        char16_t c = FText[FPos];
        if (c == LF) {
            ++FLine;
            FCol = 1;
        } else if (c == CR) {
            // The LF of a CR LF pair counts the line.
            if (FPos + 1 >= FLen || FText[FPos + 1] != LF) {
                ++FLine;
                FCol = 1;
            }
        } else {
            ++FCol;
        }
    }
}

void TScanner::AddToken(TTokenKind AKind, const TStart& AStart)
{
    size_t len = FPos - AStart.Pos;
    FTokens.push_back(TToken{AKind, FSource.Slice(AStart.Pos, len), AStart.Line, AStart.Col,
                             int32_t(AStart.Pos + 1), int32_t(len)});
}

void TScanner::AddError(const char16_t* AMessage, const TStart& AStart)
{
    FErrors.push_back(TLexError{AMessage, AStart.Line, AStart.Col, int32_t(AStart.Pos + 1)});
}

void TScanner::ScanWhitespace()
{
    TStart s = Mark();
    size_t p = FPos + 1;
    while (p < FLen && Is(FText[p], ccBlank)) ++p;
    AdvancePlain(p - FPos);
    AddToken(tkWhitespace, s);
}

void TScanner::ScanLineBreak()
{
    TStart s = Mark();
    AdvanceTo(FPos + (FText[FPos] == CR && PeekAt(1) == LF ? 2 : 1));
    AddToken(tkLineBreak, s);
}

void TScanner::ScanLineComment()
{
    TStart s = Mark();
    size_t p = FPos + 2;
    while (p < FLen && !Is(FText[p], ccBreak)) ++p;
    AdvancePlain(p - FPos);
    AddToken(tkComment, s);
}

void TScanner::ScanBraceComment()
{
    TStart s = Mark();
    TTokenKind kind = PeekAt(1) == u'$' ? tkDirective : tkComment;
    size_t p = FPos + 1;
    while (p < FLen && FText[p] != u'}') ++p;
    if (p >= FLen) {
        AdvanceTo(FLen);
        AddError(u"Unterminated { } comment", s);
    } else {
        AdvanceTo(p + 1);
    }
    AddToken(kind, s);
}

void TScanner::ScanParenComment()
{
    TStart s = Mark();
    TTokenKind kind = PeekAt(2) == u'$' ? tkDirective : tkComment;
    size_t p = FPos + 2;
    while (p + 1 < FLen && !(FText[p] == u'*' && FText[p + 1] == u')')) ++p;
    if (p + 1 >= FLen) {
        AdvanceTo(FLen);
        AddError(u"Unterminated (* *) comment", s);
    } else {
        AdvanceTo(p + 2);
    }
    AddToken(kind, s);
}

void TScanner::ScanString()
{
    TStart s = Mark();
    size_t n = 0;
    while (FPos + n < FLen && FText[FPos + n] == u'\'') ++n;

    bool multiLine = false;
    if (n >= 3 && n % 2 == 1) {
        size_t j = FPos + n;
        while (j < FLen && Is(FText[j], ccBlank)) ++j;
        multiLine = j >= FLen || Is(FText[j], ccBreak);
    }

    if (!multiLine) {
        size_t p = FPos + 1;
        for (;;) {
            if (p >= FLen || Is(FText[p], ccBreak)) {
                AdvancePlain(p - FPos);
                AddError(u"Unterminated string literal", s);
                break;
            }
            if (FText[p] == u'\'') {
                if (p + 1 < FLen && FText[p + 1] == u'\'') {
                    p += 2;
                    continue;
                }
                AdvancePlain(p + 1 - FPos);
                break;
            }
            ++p;
        }
        AddToken(tkString, s);
        return;
    }

    size_t p = FPos + n;
    for (;;) {
        if (p >= FLen) {
            AdvanceTo(FLen);
            AddError(u"Unterminated multiline string literal", s);
            break;
        }
        if (FText[p] != u'\'') {
            ++p;
            continue;
        }
        size_t run = 0;
        while (p < FLen && FText[p] == u'\'') {
            ++run;
            ++p;
        }
        if (run >= n) {
            AdvanceTo(p);
            break;
        }
    }
    AddToken(tkString, s);
}

void TScanner::ScanCharCode()
{
    TStart s = Mark();
    size_t p = FPos + 1;
    uint8_t digits = ccDigit;
    if (p < FLen && FText[p] == u'$') {
        ++p;
        digits = ccHex;
    }
    size_t first = p;
    while (p < FLen && Is(FText[p], digits)) ++p;
    if (p == first) AddError(u"Empty character literal code after '#'", s);
    AdvancePlain(p - FPos);
    AddToken(tkString, s);
}

void TScanner::ScanNumber()
{
    TStart s = Mark();
    size_t p = FPos;
    if (FText[p] == u'$') {
        ++p;
        size_t first = p;
        while (p < FLen && Is(FText[p], ccHex)) ++p;
        if (p == first) AddError(u"Empty hexadecimal literal after '$'", s);
    } else {
        while (p < FLen && Is(FText[p], ccDigit)) ++p;
        // "1..5" is a range; "1." alone keeps its point.
        if (p < FLen && FText[p] == u'.' && !(p + 1 < FLen && FText[p + 1] == u'.')) {
            ++p;
            while (p < FLen && Is(FText[p], ccDigit)) ++p;
        }
        if (p < FLen && (FText[p] == u'e' || FText[p] == u'E')) {
            ++p;
            if (p < FLen && (FText[p] == u'+' || FText[p] == u'-')) ++p;
            while (p < FLen && Is(FText[p], ccDigit)) ++p;
        }
    }
    AdvancePlain(p - FPos);
    AddToken(tkNumber, s);
}

void TScanner::ScanIdentifier()
{
    TStart s = Mark();
    size_t p = FPos;
    bool escaped = FText[p] == u'&';
    if (escaped) ++p;
    while (p < FLen && IsIdentChar(FText[p])) ++p;
    AdvancePlain(p - FPos);
    bool keyword = !escaped && TDelphiLexer::IsKeyword(std::u16string_view(FText + s.Pos, p - s.Pos));
    AddToken(keyword ? tkKeyword : tkIdentifier, s);
}

void TScanner::ScanSymbol()
{
    static constexpr char16_t CPairs[7][2] = {
        {u':', u'='}, {u'<', u'='}, {u'>', u'='}, {u'<', u'>'}, {u'.', u'.'}, {u'(', u'.'}, {u'.', u')'},
    };
    TStart s = Mark();
    size_t n = 1;
    if (FPos + 1 < FLen) {
        char16_t a = FText[FPos], b = FText[FPos + 1];
        for (const auto& pair : CPairs)
            if (pair[0] == a && pair[1] == b) {
                n = 2;
                break;
            }
    }
    AdvancePlain(n);
    AddToken(tkSymbol, s);
}

TLexResult TScanner::Run()
{
    FTokens.reserve(FLen / 4 + 8);
    while (!AtEnd()) {
        char16_t c = FText[FPos];
        if (c >= 128) {
            if (platform::IsUnicodeLetter(c)) ScanIdentifier();
            else ScanSymbol();
            continue;
        }
        switch (CTables.Start[c]) {
        case scQuote: ScanString(); break;
        case scBlank: ScanWhitespace(); break;
        case scLineBreak: ScanLineBreak(); break;
        case scHash: ScanCharCode(); break;
        case scDollar:
        case scDigit: ScanNumber(); break;
        case scIdent: ScanIdentifier(); break;
        case scBrace: ScanBraceComment(); break;
        case scParen:
            if (PeekAt(1) == u'*') ScanParenComment();
            else ScanSymbol();
            break;
        case scSlash:
            if (PeekAt(1) == u'/') ScanLineComment();
            else ScanSymbol();
            break;
        case scSymbol: ScanSymbol(); break;
        }
    }
    FTokens.push_back(TToken{tkEof, TTokenText(), FLine, FCol, int32_t(FLen + 1), 0});
    return TLexResult{std::move(FTokens), std::move(FErrors)};
}

} // namespace kavo::formatter
