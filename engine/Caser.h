#pragma once
// The casing pass: sets the letter case of keywords, compiler-directive
// names, letters inside numbers, built-in type names and other identifiers.

#include "engine/ConfigTypes.h"
#include "engine/TokenScan.h"
#include "engine/Tokens.h"

#include <vector>

namespace kavo::formatter {

class TDelphiCaser {
public:
    // Returns the re-cased tokens: the same tokens in the same order with the
    // same kinds, positions and lengths; only texts differ, in the case of
    // ASCII letters. Strings, comments and directive arguments are never
    // touched. The array is taken by value, so the caller's array is never
    // changed; when all five casing settings are capAsIs it comes back as
    // given. A final tkEof is not required (a fragment window has none).
    // capUnifyFirst unifies within this one call only. Names that leave the
    // program (exports, external routines) keep their spelling. A window of
    // a larger text passes its context: whether it starts inside an asm
    // block and which of its tokens are such names.
    static std::vector<TToken> Apply(std::vector<TToken> ATokens, const TFormatterSettings& ASettings,
                                     const TWindowContext* AWindow = nullptr);
};

} // namespace kavo::formatter
