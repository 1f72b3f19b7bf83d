#pragma once
// The re-indentation pass: turns the token array of the earlier passes into
// the output text. Every line gets an indentation that follows from the block
// structure; blank lines are folded and separated, line ends and trailing
// whitespace normalised, and one offset anchor is recorded per emitted source
// token. The pass never joins or splits lines.

#include "engine/ConfigTypes.h"
#include "engine/OffsetMap.h"
#include "engine/Tokens.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::formatter {

// The widest indentation the pass ever writes for a line it re-indents,
// whatever the nesting and the settings.
constexpr int32_t CMaxWrittenIndent = 1000;

class TDelphiRewriter {
public:
    static std::u16string Reindent(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings,
                                   bool& ABalanced, bool& AUnbalancedBrackets,
                                   std::vector<TOffsetAnchor>& AAnchors);
    static std::u16string Reindent(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings,
                                   bool& ABalanced);
    static std::u16string Reindent(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings);

    // Walks the whole array but keeps only the lines whose first token index
    // lies in AEmitFirst..AEmitLast; anchors count from the start of that text.
    static std::u16string ReindentWindow(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings,
                                         int32_t AEmitFirst, int32_t AEmitLast, bool& ABalanced,
                                         bool& AFragmentBalanced, bool& AUnbalancedBrackets,
                                         std::vector<TOffsetAnchor>& AAnchors);
};

// {$I name} and {$INCLUDE name}; the switches {$I+} and {$I-} are not includes.
bool IsIncludeDirective(std::u16string_view AText);

} // namespace kavo::formatter
