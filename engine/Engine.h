#pragma once
// The one entry point through which the rest of the system formats text: the
// lexer and the five passes, on a whole text or on a window of whole lines.

#include "engine/ConfigTypes.h"
#include "engine/Lexer.h"
#include "engine/OffsetMap.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::formatter {

class IFormatterConfigProvider;

struct TFormatResult {
    bool Success = false;            // false only for lexical errors
    std::u16string Output;           // the formatted text, or the source
    std::vector<TLexError> Errors;   // empty unless Success is false
    bool Changed = false;            // Output differs from the source
    bool Balanced = false;           // every opened block was closed
    bool UnbalancedBrackets = false; // round or square brackets left open
    std::vector<TOffsetAnchor> Anchors;
};

struct TFragmentResult {
    bool Success = false;
    std::vector<TLexError> Errors;
    bool Balanced = false;         // verdict on the whole text
    bool UnbalancedBrackets = false;
    bool FragmentBalanced = false; // the window is consistent in itself
    bool Changed = false;          // the window's text changed
    std::u16string Output;         // the whole text with the window replaced
    int32_t WindowStart = 1;       // 1-based offset of the window in the source
    int32_t WindowLen = 0;         // 0 when no window was found
    std::u16string WindowText;
    std::vector<TOffsetAnchor> Anchors; // the whole source into Output
};

// Stateless; never raises for any text or settings record (settings are
// clamped to their sane ranges first).
class TFormatterEngine {
public:
    TFormatterEngine() = delete;

    static TFormatResult Format(std::u16string_view ASource, const TFormatterSettings& ASettings);
    // Settings from AProvider for AForFile; without a provider, the defaults.
    // A provider's exception passes to the caller.
    static TFormatResult Format(std::u16string_view ASource, std::u16string_view AForFile,
                                IFormatterConfigProvider* AProvider);
    static TFragmentResult FormatFragment(std::u16string_view ASource, int32_t ASelStart, int32_t ASelLen,
                                          const TFormatterSettings& ASettings);
};

} // namespace kavo::formatter
