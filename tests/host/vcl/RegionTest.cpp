/*
 * Tests TRegion by drawing each region as rows of text and comparing the rows with the expected
 * picture. The first test builds rectangles, rounded rectangles and polygons and checks which
 * pixels each one covers. The other tests combine regions with Union, Intersect, Subtract and
 * Frame, then check Spans, Bounds, Area, Offset and clipped span walks. Picture calls Contains
 * once per integer point of a grid that starts at (0, 0), so each expectation shows exactly the
 * pixels the region holds inside that grid.
 */
#include "host/vcl/Regions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kavo::host::vcl;

namespace {

// The region as rows of '#' (inside) and '.' (outside) over (0, 0, w, h).
std::vector<std::string> Picture(const TRegion& r, int w, int h)
{
    // One string per row y, built left to right, so rows[y][x] is '#' exactly when Contains(x, y)
    // is true; anything at negative coordinates or beyond w and h is never sampled.
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x)
            row += r.Contains(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::string>;

} // namespace

// Each case's expected picture also sets the grid to sample: its row count is the height and its
// first row's length is the width.
TEST(Region, ShapesTakeThePixelsWhoseCentresLieInside)
{
    struct Case {
        const char* name;
        TRegion region;
        Rows picture;
    } cases[] = {
        {"rectangle excludes its right and bottom edge", TRegion::Rect(1, 1, 4, 3),
            {"......", ".###..", ".###..", "......"}},
        {"rectangle given the wrong way round", TRegion::Rect(4, 3, 1, 1),
            {"......", ".###..", ".###..", "......"}},
        // Like the window system's rounded-rectangle region, the right and
        // bottom edges lie one pixel in: (0, 0, 9, 7) covers 8 x 6 pixels.
        {"rounded rectangle", TRegion::RoundRect(0, 0, 9, 7, 6, 6),
            {".######..", "########.", "########.", "########.", "########.", ".######..", "........."}},
        {"rounded rectangle with big corners", TRegion::RoundRect(0, 0, 9, 9, 8, 8),
            {"..####...", ".######..", "########.", "########.", "########.", "########.", ".######..",
                "..####...", "........."}},
        {"corners of 0 give a plain rectangle", TRegion::RoundRect(0, 0, 4, 3, 0, 0),
            {"###.", "###.", "...."}},
        {"triangle pointing down (a hint's arrow)", TRegion::Polygon({{4, 6}, {0, 2}, {8, 2}}),
            {".........", ".........", "#######..", ".#####...", "..###....", "...#.....", "........."}},
        {"right triangle", TRegion::Polygon({{0, 0}, {5, 0}, {0, 5}}),
            {"####..", "###...", "##....", "#.....", "......", "......"}},
        // The outline runs around the square twice: winding number 2 inside,
        // which the winding rule fills (an even-odd rule would leave it empty).
        {"polygon wound twice", TRegion::Polygon({{1, 1}, {4, 1}, {4, 3}, {1, 3}, {1, 1}, {4, 1}, {4, 3}, {1, 3}}),
            {".....", ".###.", ".###.", "....."}},
        // Centres on the left edge of a span are in, on the right edge out.
        {"bow tie: both lobes, crossing in the middle",
            TRegion::Polygon({{0, 0}, {6, 6}, {6, 0}, {0, 6}}),
            {".....#", "#...##", "##.###", "##.###", "#...##", ".....#"}},
        {"fewer than three points", TRegion::Polygon({{0, 0}, {5, 5}}), {"....", "...."}},
    };
    for (const Case& c : cases) {
        const int h = int(c.picture.size());
        // A case with no rows gets width 0 instead of reading the first row of an empty vector.
        const int w = h ? int(c.picture[0].size()) : 0;
        EXPECT_EQ(Picture(c.region, w, h), c.picture) << c.name;
    }
}

TEST(Region, UnionIntersectSubtractAndFrame)
{
    // a covers x 0..3 on rows 0..1 and b covers x 2..5 on rows 1..2, so they overlap only in the
    // two pixels (2, 1) and (3, 1), as the Intersect picture shows.
    const TRegion a = TRegion::Rect(0, 0, 4, 2);
    const TRegion b = TRegion::Rect(2, 1, 6, 3);
    EXPECT_EQ(Picture(a.Union(b), 6, 3), (Rows{"####..", "######", "..####"}));
    EXPECT_EQ(Picture(a.Intersect(b), 6, 3), (Rows{"......", "..##..", "......"}));
    EXPECT_EQ(Picture(a.Subtract(b), 6, 3), (Rows{"####..", "##....", "......"}));
    // This compares the regions themselves, not pictures, so the stored result must be the same
    // whichever operand comes first.
    EXPECT_EQ(a.Union(b), b.Union(a));

    // Pieces that make up a rectangle are the rectangle: bands and spans merge.
    const TRegion halves = TRegion::Rect(0, 0, 3, 4).Union(TRegion::Rect(3, 0, 6, 4));
    const TRegion stacked = TRegion::Rect(0, 0, 6, 1).Union(TRegion::Rect(0, 1, 6, 4));
    EXPECT_EQ(halves, TRegion::Rect(0, 0, 6, 4));
    EXPECT_EQ(stacked, TRegion::Rect(0, 0, 6, 4));
    // Spans of the merged halves is a single rectangle, not two pieces that touch.
    EXPECT_EQ(halves.Spans(), (std::vector<TRect>{{0, 0, 6, 4}}));

    // The first Frame argument is the width of the left and right sides and the second is the
    // height of the top and bottom, as "##..##" in the 2 x 1 case shows.
    EXPECT_EQ(Picture(TRegion::Rect(0, 0, 5, 4).Frame(1, 1), 5, 4), (Rows{"#####", "#...#", "#...#", "#####"}));
    EXPECT_EQ(Picture(TRegion::Rect(0, 0, 6, 5).Frame(2, 1), 6, 5),
        (Rows{"######", "##..##", "##..##", "##..##", "######"}));
    EXPECT_EQ(TRegion::Rect(0, 0, 2, 2).Frame(1, 1), TRegion::Rect(0, 0, 2, 2)) << "too small to have an inside";
    EXPECT_TRUE(TRegion().Frame(1, 1).Empty());
}

TEST(Region, SpansBoundsAreaAndOffset)
{
    // A hint's shape: a rounded body with an arrow below it.
    const TRegion body = TRegion::RoundRect(0, 0, 21, 11, 6, 6);
    // The arrow's base runs along y 10 from x 5 to 11 and its tip is at (8, 14), so its lower rows
    // overlap nothing of the body.
    const TRegion arrow = TRegion::Polygon({{8, 14}, {5, 10}, {11, 10}});
    const TRegion shape = body.Union(arrow);
    // The body covers 20 x 10 pixels (its right and bottom edges lie one pixel in), and the
    // arrow's lowest covered row is 12, so the bottom is 13.
    EXPECT_EQ(shape.Bounds(), (TRect{0, 0, 20, 13}));
    // The union's area is the body plus only the part of the arrow outside it, so overlapping
    // pixels must not be counted twice.
    EXPECT_EQ(shape.Area(), body.Area() + arrow.Subtract(body).Area());
    EXPECT_TRUE(shape.Contains(8, 12));
    EXPECT_FALSE(shape.Contains(8, 13)) << "the tip's centre row lies outside";
    EXPECT_FALSE(shape.Contains(0, 0)) << "rounded corner";
    EXPECT_FALSE(shape.Contains(20, 5));

    // Spans are summed in 64 bits, and their total must equal Area, so no two spans cover the same
    // pixel.
    int64_t area = 0;
    int32_t lastTop = INT32_MIN;
    for (const TRect& s : shape.Spans()) {
        EXPECT_GE(s.Top, lastTop) << "spans run top to bottom";
        lastTop = s.Top;
        area += int64_t(s.Width()) * s.Height();
    }
    EXPECT_EQ(area, shape.Area());

    // Offset moves the bounds (0, 0, 20, 13) by (-3, 5) to (-3, 5, 17, 18), and moving back gives
    // an equal region.
    const TRegion moved = shape.Offset(-3, 5);
    EXPECT_EQ(moved.Bounds(), (TRect{-3, 5, 17, 18}));
    EXPECT_EQ(moved.Offset(3, -5), shape);

    std::vector<TRect> inside;
    // Only the parts of spans inside the clip rectangle are passed on; below y 12 only row 12 has
    // pixels, at x 7 and 8, so there is one span (7, 12, 9, 13).
    shape.ForEachSpan({0, 12, 100, 100}, [&](const TRect& r) { inside.push_back(r); });
    EXPECT_EQ(inside, (std::vector<TRect>{{7, 12, 9, 13}}));

    EXPECT_TRUE(TRegion().Empty());
    EXPECT_EQ(TRegion().Bounds(), TRect{});
    // A rectangle with equal left and right is empty; a rounded rectangle 1 wide is empty as well,
    // because its right edge lies one pixel in.
    EXPECT_TRUE(TRegion::Rect(3, 3, 3, 9).Empty());
    EXPECT_TRUE(TRegion::RoundRect(0, 0, 1, 9, 4, 4).Empty());
}
