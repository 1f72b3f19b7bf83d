#pragma once
// The spacing pass: sets the whitespace between significant tokens of one
// line, pads comment delimiters and splits a ">=" that closes a generic list.

#include "engine/ConfigTypes.h"
#include "engine/TokenScan.h"
#include "engine/Tokens.h"

#include <vector>

namespace kavo::formatter {

class TDelphiSpacer {
public:
    // Returns the tokens with their gaps set. The array is taken by value, so
    // the caller's array is never changed; a caller that moves it in gets it
    // back changed in place, without a second array. Line breaks, the
    // indentation and the gap before a line break pass through unchanged.
    // The array need not end with tkEof (a fragment window has none).
    // AWindow: the tokens are a window of whole lines, with what they need
    // of the text around them.
    static std::vector<TToken> Apply(std::vector<TToken> ATokens, const TFormatterSettings& ASettings,
                                     const TWindowContext* AWindow = nullptr);
};

// The tokens with every ">=" that closes a generic type in a declaration
// split into ">" and "=", as Apply splits them (the array itself when there
// is none). The line breaker splits first, so that it reads the "=" of
// "TList<T>=class" as the next run will.
std::vector<TToken> SplitDeclaredGenericCloses(std::vector<TToken> ATokens);

// Whether a token of kind AKind and tag ATag is one that
// PreserveManualColumns keeps a hand-set run of two or more blanks or tabs
// in front of: a comment, "=" or ":".
bool IsColumnToken(TTokenKind AKind, TTag ATag);

// Whether the ">=" at AIdx may close a generic list: walking back over what
// a list holds (names, dots, commas, colons, semicolons, angle brackets and
// constraint words) reaches a "<". Most ">=" are comparisons and fail at
// once, so a caller runs SplitDeclaredGenericCloses only when one passes.
bool MayCloseGeneric(const std::vector<TToken>& ATokens, size_t AIdx);

} // namespace kavo::formatter
