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
// It reads the source once, left to right, with two characters of look-ahead
// at most.
class TScanner {
public:
    explicit TScanner(std::u16string_view ASource);
    TLexResult Run();

private:
    void AddToken(TTokenKind AKind, size_t AStart, size_t AEnd, int32_t ALine, int32_t ACol);
    void AddError(const char16_t* AMessage, size_t AStart, int32_t ALine, int32_t ACol);

    TSharedSource FSource; // the one copy of the text that long token texts share
    const char16_t* FText;
    size_t FLen;
    std::vector<TToken> FTokens;
    std::vector<TLexError> FErrors;
};

} // namespace kavo::formatter
