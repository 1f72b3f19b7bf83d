#include "engine/Engine.h"

#include "engine/Align.h"
#include "engine/Caser.h"
#include "engine/ConfigProvider.h"
#include "engine/LineBreaker.h"
#include "engine/Rewriter.h"
#include "engine/Spacer.h"

#include <algorithm>
#include <utility>

namespace kavo::formatter {

namespace {

// Casing, line breaking and spacing, each on the previous pass's output; a
// window gets what it must know of the text around it.
std::vector<TToken> RunTokenPasses(std::vector<TToken> tokens, const TFormatterSettings& s,
                                   const TWindowContext* AWindow = nullptr)
{
    const bool inAsm = AWindow && AWindow->StartsInAsm;
    tokens = TDelphiCaser::Apply(std::move(tokens), s, AWindow);
    tokens = TDelphiLineBreaker::Apply(std::move(tokens), s, inAsm);
    return TDelphiSpacer::Apply(std::move(tokens), s, AWindow);
}

} // namespace

TFormatResult TFormatterEngine::Format(std::u16string_view ASource, const TFormatterSettings& ASettings)
{
    TFormatResult r;
    if (!ASettings.FormatEnabled) {
        r.Success = true;
        r.Output = std::u16string(ASource);
        r.Balanced = true;
        return r;
    }
    const TFormatterSettings s = ClampSettings(ASettings);
    TLexResult lex = TDelphiLexer::Tokenize(ASource);
    if (lex.HasErrors()) {
        r.Output = std::u16string(ASource);
        r.Errors = std::move(lex.Errors);
        return r;
    }
    std::vector<TOffsetAnchor> anchors;
    std::u16string text;
    {
        // Read before the spacer moves the comments they go on with.
        const std::vector<int32_t> goingOn = CommentsGoingOnAt(lex.Tokens, s.TabWidth);
        const std::vector<TToken> tokens = RunTokenPasses(std::move(lex.Tokens), s);
        text = TDelphiRewriter::Reindent(tokens, s, r.Balanced, r.UnbalancedBrackets, anchors, &goingOn);
    } // the tokens go before the aligner lexes the text again
    std::vector<TLengthEdit> edits;
    r.Output = TDelphiAligner::Apply(std::move(text), s, edits);
    r.Anchors = edits.empty() ? std::move(anchors) : ApplyLengthEdits(anchors, edits);
    r.Success = true;
    r.Changed = r.Output != ASource;
    return r;
}

TFormatResult TFormatterEngine::Format(std::u16string_view ASource, std::u16string_view AForFile,
                                       IFormatterConfigProvider* AProvider)
{
    // Without a provider the answer is that of the default provider: the
    // built-in defaults, whatever the file.
    if (!AProvider) return Format(ASource, TFormatterSettings::Default());
    return Format(ASource, AProvider->GetSettings(AForFile));
}

TFragmentResult TFormatterEngine::FormatFragment(std::u16string_view ASource, int32_t ASelStart, int32_t ASelLen,
                                                 const TFormatterSettings& ASettings)
{
    TFragmentResult r;
    r.Success = true;
    r.Balanced = true;
    r.FragmentBalanced = true;
    r.Output = std::u16string(ASource);
    if (!ASettings.FormatEnabled) return r;

    const TFormatterSettings s = ClampSettings(ASettings);
    TLexResult lex = TDelphiLexer::Tokenize(ASource);
    if (lex.HasErrors()) {
        r.Success = false;
        r.Errors = std::move(lex.Errors);
        r.Balanced = false;
        r.FragmentBalanced = false;
        return r;
    }
    const std::vector<TToken>& all = lex.Tokens;

    // A caret is one character long; 64-bit so no selection can overflow.
    const int64_t selStart = std::max<int64_t>(1, ASelStart);
    const int64_t selEnd = selStart + std::max<int64_t>(ASelLen, 1) - 1;

    // The window: every whole line that overlaps the selection, and the lines
    // in between. A line runs up to and including its line break; the last
    // line up to and including the end marker.
    int64_t first = -1, last = -1, winStart = 0, winEnd = 0;
    size_t lineFirst = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const bool endsLine = all[i].Kind == tkLineBreak || i + 1 == all.size();
        if (!endsLine) continue;
        const int64_t start = all[lineFirst].Offset;
        const int64_t end = int64_t(all[i].Offset) + all[i].Len - 1;
        if (start <= selEnd && end >= selStart) {
            if (first < 0) {
                first = int64_t(lineFirst);
                winStart = start;
            }
            last = int64_t(i);
            winEnd = end;
        }
        lineFirst = i + 1;
    }
    if (first < 0 || winEnd < winStart) return r;

    r.WindowStart = int32_t(winStart);
    r.WindowLen = int32_t(winEnd - winStart + 1);

    // The token passes see the window alone, apart from what keeps meaning
    // safe (asm blocks, names that leave the program); the rest of the
    // context only reaches the re-indenter, which walks the whole array.
    const TWindowContext context = WindowContextOf(all, int(first), int(last));
    std::vector<TToken> window(all.begin() + first, all.begin() + last + 1);
    window = RunTokenPasses(std::move(window), s, &context);
    const int64_t count = int64_t(window.size());

    std::vector<TToken> joined;
    joined.reserve(all.size() - size_t(last - first + 1) + window.size());
    joined.insert(joined.end(), all.begin(), all.begin() + first);
    joined.insert(joined.end(), std::make_move_iterator(window.begin()), std::make_move_iterator(window.end()));
    joined.insert(joined.end(), all.begin() + last + 1, all.end());

    std::vector<TOffsetAnchor> anchors;
    const std::vector<int32_t> goingOn = CommentsGoingOnAt(all, s.TabWidth);
    std::u16string text = TDelphiRewriter::ReindentWindow(joined, s, int32_t(first), int32_t(first + count - 1),
                                                          r.Balanced, r.FragmentBalanced, r.UnbalancedBrackets,
                                                          anchors, &goingOn);
    std::vector<TLengthEdit> edits;
    r.WindowText = TDelphiAligner::Apply(std::move(text), s, edits);
    if (!edits.empty()) anchors = ApplyLengthEdits(anchors, edits);

    const size_t ws = size_t(winStart - 1), wl = size_t(r.WindowLen);
    // A window that ends with a lone CR (LineEnding CR) right before an LF
    // of the text after it would make one CR LF break of the two, and a
    // line would be lost to the next reader: the window's last line keeps
    // the break it had in the source.
    if (!r.WindowText.empty() && r.WindowText.back() == u'\r' && ws + wl < ASource.size() &&
        ASource[ws + wl] == u'\n' && all[size_t(last)].Kind == tkLineBreak) {
        r.WindowText.pop_back();
        r.WindowText.append(all[size_t(last)].Text.view());
    }
    r.Output.assign(ASource.substr(0, ws));
    r.Output += r.WindowText;
    r.Output += ASource.substr(ws + wl);
    r.Changed = r.WindowText != ASource.substr(ws, wl);

    const int32_t shift = int32_t(winStart - 1);
    r.Anchors.reserve(anchors.size() + 2);
    if (winStart > 1) r.Anchors.push_back({1, shift, 1, shift});
    for (TOffsetAnchor a : anchors) {
        a.OutputOffset += shift;
        r.Anchors.push_back(a);
    }
    const int64_t suffix = int64_t(ASource.size()) - (winStart + r.WindowLen) + 1;
    if (suffix > 0)
        r.Anchors.push_back({int32_t(winStart + r.WindowLen), int32_t(suffix),
                             int32_t(winStart + int64_t(r.WindowText.size())), int32_t(suffix)});
    return r;
}

} // namespace kavo::formatter
