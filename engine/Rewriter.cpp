// The re-indentation pass as others call it: its entry points, and the
// directive helpers of its units (include directives, region roles).

#include "engine/Reindenter.h"
#include "engine/Words.h"

namespace kavo::formatter {

// ---------------------------------------------------------------------------
// Unit functions

int RegionDirectiveKind(std::u16string_view AText)
{
    // Returns 1 for a region directive, 2 for an end-region one and 0 for anything else, including
    // text with no "$". Only the name after the first "$" is classified.
    const size_t p = AText.find(u'$');
    if (p == std::u16string_view::npos) return 0;
    switch (ClassifyWord(DirectiveNameAt(AText, p))) {
    case TTag::Region: return 1;
    case TTag::EndRegion: return 2;
    default: return 0;
    }
}

bool IsIncludeDirective(std::u16string_view AText)
{
    // Only text that opens with "{$" can be an include here. The name is read from the "$" at
    // index 1, as RegionDirectiveKind reads it from its "$".
    if (AText.size() < 2 || AText[0] != u'{' || AText[1] != u'$') return false;
    const std::u16string_view name = DirectiveNameAt(AText, 1);
    if (ClassifyWord(name) == TTag::Include) return true;
    // The short name is one letter, below the word table's shortest. {$I+}
    // and {$I-} switch I/O checking; only a blank or tab after the I
    // introduces a file name.
    return (name == u"I" || name == u"i") && AText.size() > 3 && (AText[3] == u' ' || AText[3] == u'\t');
}

std::vector<int32_t> CommentsGoingOnAt(const std::vector<TToken>& ATokens, int32_t ATabWidth)
{
    std::vector<int32_t> at;
    // Entries whose comment token has offset zero are left out, so the result can be shorter than
    // the list it is built from.
    for (const TCommentGoingOn& c : CommentsGoingOnAbove(ATokens, ATabWidth))
        if (ATokens[size_t(c.Comment)].Offset > 0) at.push_back(ATokens[size_t(c.Comment)].Offset);
    return at;
}

void AppendIndentText(std::u16string& AOut, int64_t AWidth, TIndentStyle AStyle, int32_t ATabWidth)
{
    // Widths of zero or below write nothing.
    if (AWidth < 1) return;
    // A tab width below 1 counts as 1, so the division and remainder below never divide by zero.
    const int64_t tab = std::max(1, ATabWidth);
    if (AStyle == idtTab) {
        AOut.append(size_t(AWidth / tab), u'\t');
        AOut.append(size_t(AWidth % tab), u' ');
    } else {
        AOut.append(size_t(AWidth), u' ');
    }
}

int64_t IndentTextLength(int64_t AWidth, TIndentStyle AStyle, int32_t ATabWidth)
{
    if (AWidth < 1) return 0;
    const int64_t tab = std::max(1, ATabWidth);
    // Matches what AppendIndentText writes. Width 10 with tab width 4 gives 2 tabs plus 2 blanks,
    // 4 code units. With blanks it gives 10.
    return AStyle == idtTab ? AWidth / tab + AWidth % tab : AWidth;
}

// Gives each token a role: 1 for a region directive, 2 for the end-region directive that closes
// it, and 0 otherwise. Directives pair as on a stack, innermost first. A pair gets roles only when
// both directives stand first on their lines and neither is inside an asm block. Unclosed regions
// and unmatched ends keep 0.
std::vector<uint8_t> MapRegionRoles(const std::vector<TToken>& ATokens)
{
    std::vector<uint8_t> roles(ATokens.size(), 0);
    auto standsFirstOnLine = [&](size_t index) {
        // Walks back over blanks only. Any other token before the line break means the directive
        // is not first on its line.
        for (size_t j = index; j-- > 0;) {
            if (ATokens[j].Kind == tkWhitespace) continue;
            return ATokens[j].Kind == tkLineBreak;
        }
        // Reaching the start of the array counts as standing first on a line.
        return true;
    };
    TAsmBlock asmBlock;
    std::vector<std::pair<size_t, bool>> open;
    for (size_t i = 0; i < ATokens.size(); ++i) {
        const TToken& t = ATokens[i];
        const bool inAsm = asmBlock.Inside;
        if (t.Kind == tkKeyword) {
            asmBlock.Follow(ATokens, i);
        } else if (t.Kind == tkDirective) {
            int kind = RegionDirectiveKind(t.Text);
            if (kind == 1) {
                // An opener's eligibility is fixed when it is met. Its end directive is checked by
                // the same rules when it closes.
                open.emplace_back(i, !inAsm && standsFirstOnLine(i));
            } else if (kind == 2 && !open.empty()) {
                auto [o, eligible] = open.back();
                open.pop_back();
                if (eligible && !inAsm && standsFirstOnLine(i)) {
                    roles[o] = 1;
                    roles[i] = 2;
                }
            }
        }
    }
    return roles;
}

// ---------------------------------------------------------------------------
// Entry points

std::u16string TDelphiRewriter::Reindent(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings,
                                         bool& ABalanced, bool& AUnbalancedBrackets,
                                         std::vector<TOffsetAnchor>& AAnchors, const std::vector<int32_t>* AGoingOn)
{
    // Emit bounds of -1 ask for the whole text, not a window.
    TReindenter r(ATokens, ASettings, -1, -1, AGoingOn);
    std::u16string text = r.Run();
    ABalanced = r.Balanced();
    AUnbalancedBrackets = r.UnbalancedBrackets();
    AAnchors = r.TakeAnchors();
    return text;
}

std::u16string TDelphiRewriter::Reindent(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings,
                                         bool& ABalanced)
{
    // The bracket flag and the anchors are computed but thrown away.
    bool brackets = false;
    std::vector<TOffsetAnchor> anchors;
    return Reindent(ATokens, ASettings, ABalanced, brackets, anchors);
}

std::u16string TDelphiRewriter::Reindent(const std::vector<TToken>& ATokens, const TFormatterSettings& ASettings)
{
    // The initial value is always overwritten through the call chain.
    bool balanced = true;
    return Reindent(ATokens, ASettings, balanced);
}

std::u16string TDelphiRewriter::ReindentWindow(const std::vector<TToken>& ATokens,
                                               const TFormatterSettings& ASettings, int32_t AEmitFirst,
                                               int32_t AEmitLast, bool& ABalanced, bool& AFragmentBalanced,
                                               bool& AUnbalancedBrackets, std::vector<TOffsetAnchor>& AAnchors,
                                               const std::vector<int32_t>* AGoingOn)
{
    // A negative start would mean "whole text"; a window asked for by
    // position starts at the first token at the earliest.
    TReindenter r(ATokens, ASettings, std::max(AEmitFirst, 0), AEmitLast, AGoingOn);
    std::u16string text = r.Run();
    ABalanced = r.Balanced();
    // Only this window form passes on whether the emitted fragment balances on its own.
    AFragmentBalanced = r.IsFragmentBalanced();
    AUnbalancedBrackets = r.UnbalancedBrackets();
    AAnchors = r.TakeAnchors();
    return text;
}

} // namespace kavo::formatter
