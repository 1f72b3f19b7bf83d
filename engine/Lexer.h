#pragma once
// The Delphi lexer: source text to a lossless token array.

#include "engine/Tokens.h"

#include <string>
#include <string_view>
#include <vector>

namespace kavo::formatter {

struct TLexResult {
    std::vector<TToken> Tokens;    // never empty; ends with exactly one tkEof
    std::vector<TLexError> Errors; // in the order found; empty when clean

    bool HasErrors() const { return !Errors.empty(); }
};

class TDelphiLexer {
public:
    // Never fails: errors are recorded, the token is still emitted and
    // scanning goes on, so the tokens always cover the whole text. The result
    // does not refer to ASource.
    static TLexResult Tokenize(std::u16string_view ASource);

    // One of the 64 reserved words, ASCII letters compared without case.
    static bool IsKeyword(std::u16string_view AWord);
};

// The working object of one Tokenize call; nothing outside the lexer uses it.
class TScanner {
public:
    explicit TScanner(std::u16string_view ASource);
    TLexResult Run();

private:
    struct TStart {
        size_t Pos;
        int32_t Line, Col;
    };

    char16_t PeekChar() const { return FPos < FLen ? FText[FPos] : char16_t(0); }
    char16_t PeekAt(size_t n) const { return FPos + n < FLen ? FText[FPos + n] : char16_t(0); }
    bool AtEnd() const { return FPos >= FLen; }
    TStart Mark() const { return {FPos, FLine, FCol}; }
    // Moves to AEnd (at most FLen), counting lines and columns on the way.
    void AdvanceTo(size_t AEnd);
    // Moves over n characters known to hold no CR or LF.
    void AdvancePlain(size_t n) { FPos += n; FCol += int32_t(n); }
    void AddToken(TTokenKind AKind, const TStart& AStart);
    void AddError(const char16_t* AMessage, const TStart& AStart);

    void ScanWhitespace();
    void ScanLineBreak();
    void ScanLineComment();
    void ScanBraceComment();
    void ScanParenComment();
    void ScanString();
    void ScanCharCode();
    void ScanNumber();
    void ScanIdentifier();
    void ScanSymbol();

    TSharedSource FSource;
    const char16_t* FText;
    size_t FLen;
    size_t FPos = 0; // 0-based index of the next unread character
    int32_t FLine = 1, FCol = 1;
    std::vector<TToken> FTokens;
    std::vector<TLexError> FErrors;
};

} // namespace kavo::formatter
