/*
 * Tests how MapOffset turns a source offset into an output offset using anchors that pair source
 * spans with output spans, and how ApplyLengthEdits moves anchor output offsets after length
 * changes. Each test runs a table of cases through one loop and adds the offset or index to the
 * failure message.
 */
#include "engine/OffsetMap.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kavo::formatter;

TEST(OffsetMap, MapOffset)
{
    using A = std::vector<TOffsetAnchor>;
    const A one{{10, 3, 20, 3}};
    // A source span longer than its output span: offset 14 inside it stops at 21, while 15, just
    // past it, maps to 22.
    const A shorter{{10, 5, 20, 2}};
    const A gap{{1, 1, 1, 1}, {10, 1, 4, 1}};
    // A zero-length output span sends each offset inside the source span to 20.
    const A empty{{10, 2, 20, 0}};
    const A same{{5, 1, 5, 1}, {5, 3, 9, 3}, {12, 1, 30, 1}};
    // Before an anchor the distance carries over: in one, 5 is 5 before 10 and lands 5 before 20,
    // at 15; results below 1, as for -100, become 1.
    struct Case { const A* anchors; int32_t offset, expected; } cases[] = {
        {&one, 5, 15},  {&one, 10, 20}, {&one, 12, 22}, {&one, 13, 23}, {&one, 20, 30},
        {&one, -100, 1}, {&one, 9, 19},
        {&shorter, 14, 21}, {&shorter, 10, 20}, {&shorter, 15, 22},
        {&gap, 5, 2}, {&gap, 1, 1}, {&gap, 2, 2}, {&gap, 10, 4}, {&gap, 11, 5},
        {&empty, 11, 20}, {&empty, 12, 20},
        {&same, 6, 10},  // equal SourceOffset: the last of them
        {&same, 8, 12}, {&same, 13, 31},
    };
    for (const auto& c : cases) EXPECT_EQ(MapOffset(*c.anchors, c.offset), c.expected) << c.offset;
}

TEST(OffsetMap, MapOffsetWithoutAnchors)
{
    for (int32_t o : {1, 7, 100}) EXPECT_EQ(MapOffset({}, o), o);
    // Without anchors, offsets pass through unchanged, but anything below 1 becomes 1.
    EXPECT_EQ(MapOffset({}, 0), 1);
    EXPECT_EQ(MapOffset({}, -5), 1);
}

TEST(OffsetMap, MapOffsetSaturates)
{
    // Mapping far above or below an anchor must not overflow int32: the first result stops at max
    // and the second at 1.
    const int32_t big = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(MapOffset({{1, 1, big - 1, 5}}, big), big);
    EXPECT_EQ(MapOffset({{big, 1, 1, 1}}, std::numeric_limits<int32_t>::min()), 1);
}

TEST(OffsetMap, ApplyLengthEdits)
{
    const std::vector<TOffsetAnchor> anchors{{1, 1, 3, 1}, {2, 1, 5, 1}, {3, 1, 9, 2}};
    // Edits move later anchors by new minus old length: in the first case, 1 grows to 4 at 5, so 9
    // becomes 12.
    struct Case { std::vector<TLengthEdit> edits; std::vector<int32_t> expected; } cases[] = {
        {{{5, 1, 4}}, {3, 5, 12}},                // at an anchor: only later ones move
        {{{1, 1, 3}, {4, 2, 1}}, {5, 6, 10}},     // two edits before an anchor add up
        {{{20, 1, 9}}, {3, 5, 9}},                // after the last anchor: nothing
        {{{2, 3, 1}, {6, 1, 1}, {8, 1, 5}}, {1, 3, 11}},
        {{}, {3, 5, 9}},
    };
    for (const auto& c : cases) {
        auto r = ApplyLengthEdits(anchors, c.edits);
        // Only OutputOffset may change; the count and the other fields come back as given.
        ASSERT_EQ(r.size(), anchors.size());
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].OutputOffset, c.expected[i]) << i;
            EXPECT_EQ(r[i].OutputLen, anchors[i].OutputLen);
            EXPECT_EQ(r[i].SourceOffset, anchors[i].SourceOffset);
            EXPECT_EQ(r[i].SourceLen, anchors[i].SourceLen);
        }
    }
    EXPECT_TRUE(ApplyLengthEdits({}, {{1, 1, 2}}).empty());
}
