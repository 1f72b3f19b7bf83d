#pragma once
// Regions: sets of pixels on the integer grid, kept as horizontal bands of
// spans, as the window system's region objects are. A region is a value:
// copying it copies the pixels, and operations return new regions.
//
// A pixel (x, y) is the unit square from (x, y) to (x + 1, y + 1); shapes
// take a pixel when its centre (x + 0.5, y + 0.5) lies inside them. Bands are
// sorted top to bottom, spans left to right, neither overlaps nor touches its
// neighbour, and equal neighbouring bands are merged, so two regions with the
// same pixels compare equal.

#include "host/vcl/Classes.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kavo::host::vcl {

class TRegion {
public:
    struct TSpan {
        int32_t Left = 0;
        int32_t Right = 0;  // just outside the span
        bool operator==(const TSpan&) const = default;
    };
    struct TBand {
        int32_t Top = 0;
        int32_t Bottom = 0;  // just below the band
        std::vector<TSpan> Spans;
        bool operator==(const TBand&) const = default;
    };

    TRegion() = default;  // empty

    // The pixels from (Left, Top) up to, not including, (Right, Bottom).
    static TRegion Rect(const TRect& r);
    static TRegion Rect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // A rectangle with corners rounded by ellipses of width w and height h.
    // As with the window system's rounded-rectangle regions, the right and
    // bottom edges lie one pixel further in: the region covers (x1, y1) up to,
    // not including, (x2 - 1, y2 - 1); pass x2 + 1 and y2 + 1 for a shape
    // that fills the rectangle exactly.
    static TRegion RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h);
    // The polygon through the points (closed automatically), filled with the
    // winding rule: a pixel is inside when the outline winds around its
    // centre a non-zero number of times.
    static TRegion Polygon(const std::vector<TPoint>& points);

    TRegion Union(const TRegion& other) const;
    TRegion Intersect(const TRegion& other) const;
    TRegion Subtract(const TRegion& other) const;
    TRegion Offset(int32_t dx, int32_t dy) const;
    // The outline of the region: its pixels that lie less than w pixels
    // horizontally or h pixels vertically from a pixel outside it.
    TRegion Frame(int32_t w, int32_t h) const;

    bool Empty() const { return FBands.empty(); }
    bool Contains(int32_t x, int32_t y) const;
    // The smallest rectangle holding every pixel; (0, 0, 0, 0) when empty.
    TRect Bounds() const;
    const std::vector<TBand>& Bands() const { return FBands; }
    // One rectangle per span of every band, top to bottom, left to right.
    std::vector<TRect> Spans() const;
    // Calls fn with each span of the part of the region inside r.
    void ForEachSpan(const TRect& r, const std::function<void(const TRect&)>& fn) const;
    // Number of pixels.
    int64_t Area() const;

    bool operator==(const TRegion&) const = default;

private:
    enum class TOp { Union, Intersect, Subtract };
    static TRegion Combine(const TRegion& a, const TRegion& b, TOp op);
    // Appends a band below the last one, merging it with the last one when
    // they touch and hold the same spans; empty bands are dropped.
    void AppendBand(int32_t top, int32_t bottom, std::vector<TSpan> spans);

    std::vector<TBand> FBands;
};

} // namespace kavo::host::vcl
