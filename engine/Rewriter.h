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

// AGoingOn: the source offsets, ascending, of the "//" comments that go on
// with the end-of-line comment above them in the source
// (CommentsGoingOnAbove); such a comment stands under the one it goes on
// with. Without them, they are read from ATokens.
class TDelphiRewriter {
public:
    static std::u16string Reindent(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings,
                                   bool& ABalanced, bool& AUnbalancedBrackets,
                                   std::vector<TOffsetAnchor>& AAnchors,
                                   const std::vector<int32_t>* AGoingOn = nullptr);
    static std::u16string Reindent(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings,
                                   bool& ABalanced);
    static std::u16string Reindent(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings);

    // Walks the whole array but keeps only the lines whose first token index
    // lies in AEmitFirst..AEmitLast; anchors count from the start of that text.
    static std::u16string ReindentWindow(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings,
                                         int32_t AEmitFirst, int32_t AEmitLast, bool& ABalanced,
                                         bool& AFragmentBalanced, bool& AUnbalancedBrackets,
                                         std::vector<TOffsetAnchor>& AAnchors,
                                         const std::vector<int32_t>* AGoingOn = nullptr);
};

// The source offsets, ascending, of the comments CommentsGoingOnAbove finds.
std::vector<int32_t> CommentsGoingOnAt(const std::vector<TToken>& ATokens, int32_t ATabWidth);

// Appends the indentation of AWidth columns: blanks, or with tabs as many
// tabs as fit and blanks for the rest.
void AppendIndentText(std::u16string& AOut, int64_t AWidth, TIndentStyle AStyle, int32_t ATabWidth);
// The length of the text AppendIndentText writes.
int64_t IndentTextLength(int64_t AWidth, TIndentStyle AStyle, int32_t ATabWidth);

// {$I name} and {$INCLUDE name}; the switches {$I+} and {$I-} are not includes.
bool IsIncludeDirective(std::u16string_view AText);

} // namespace kavo::formatter
