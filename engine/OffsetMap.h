#pragma once
// Relates positions in the source text to positions in the formatted output.
// Positions are 1-based UTF-16 code units.

#include <cstdint>
#include <vector>

namespace kavo::formatter {

// Where one emitted source token was, and where it landed.
struct TOffsetAnchor {
    int32_t SourceOffset = 0;
    int32_t SourceLen = 0;
    int32_t OutputOffset = 0;
    int32_t OutputLen = 0;
};

// One token text whose length the alignment pass changed, measured in the
// text that pass received.
struct TLengthEdit {
    int32_t Offset = 0;
    int32_t OldLen = 0;
    int32_t NewLen = 0;
};

// The output position of source position AOffset. AAnchors must be in
// ascending SourceOffset order. Inside a token the distance from its start is
// kept, up to the token's last output character; in a gap between tokens the
// position right after the earlier token's output; before the first and
// after the last anchor the distance to it is kept. Never below 1 before the
// first anchor or without anchors; results saturate at the 32-bit range.
int32_t MapOffset(const std::vector<TOffsetAnchor>& AAnchors, int32_t AOffset);

// A copy of AAnchors with each OutputOffset moved by the length changes of
// the edits that start strictly before it (an edit at an anchor's own offset
// moves only later anchors). Both arrays in ascending output order, measured
// in the same text.
std::vector<TOffsetAnchor> ApplyLengthEdits(const std::vector<TOffsetAnchor>& AAnchors,
                                            const std::vector<TLengthEdit>& AEdits);

} // namespace kavo::formatter
