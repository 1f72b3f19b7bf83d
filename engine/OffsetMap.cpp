/*
 * Maps source positions to output positions through per-token anchors, and shifts those anchors by
 * later length edits. MapOffset binary-searches anchors by source position; ApplyLengthEdits walks
 * anchors and edits together in one merged pass.
 */
#include "engine/OffsetMap.h"

#include <algorithm>
#include <limits>

namespace kavo::formatter {

namespace {

// Arithmetic is done in 64 bits, then clamped to the 32-bit range.
int32_t Saturate(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

int32_t MapOffset(const std::vector<TOffsetAnchor>& AAnchors, int32_t AOffset)
{
    if (AAnchors.empty()) return std::max<int32_t>(1, AOffset);
    const int64_t offset = AOffset;
    const TOffsetAnchor& first = AAnchors.front();
    if (offset < first.SourceOffset)
        return Saturate(std::max<int64_t>(1, int64_t(first.OutputOffset) - (first.SourceOffset - offset)));

    // The last anchor whose SourceOffset <= offset.
    size_t lo = 0, hi = AAnchors.size() - 1;
    while (lo < hi) {
        // Rounding mid up keeps the search moving when hi is lo + 1; without it, lo = mid would
        // loop forever.
        size_t mid = (lo + hi + 1) / 2;
        if (AAnchors[mid].SourceOffset > offset) hi = mid - 1;
        else lo = mid;
    }
    const TOffsetAnchor& a = AAnchors[lo];
    const int64_t sourceEnd = int64_t(a.SourceOffset) + a.SourceLen;
    // Inside a token, the offset is capped at the token's last output character: source 10, length
    // 3, output 20, length 1, offset 12 gives 20.
    if (offset < sourceEnd)
        return Saturate(a.OutputOffset + std::min<int64_t>(offset - a.SourceOffset, std::max<int64_t>(0, a.OutputLen - 1LL)));
    const int64_t outputEnd = int64_t(a.OutputOffset) + a.OutputLen;
    if (lo + 1 == AAnchors.size()) return Saturate(outputEnd + (offset - sourceEnd));
    // Gaps between anchors collapse to the position just after the earlier token's output.
    return Saturate(outputEnd);
}

std::vector<TOffsetAnchor> ApplyLengthEdits(const std::vector<TOffsetAnchor>& AAnchors,
                                            const std::vector<TLengthEdit>& AEdits)
{
    std::vector<TOffsetAnchor> result = AAnchors;
    if (AEdits.empty()) return result;
    int64_t shift = 0;
    size_t e = 0;
    for (TOffsetAnchor& a : result) {
        // An edit is counted only when it starts strictly before the anchor, so an edit at the
        // anchor's own offset does not move it.
        while (e < AEdits.size() && AEdits[e].Offset < a.OutputOffset) {
            shift += int64_t(AEdits[e].NewLen) - AEdits[e].OldLen;
            ++e;
        }
        a.OutputOffset = Saturate(a.OutputOffset + shift);
    }
    return result;
}

} // namespace kavo::formatter
