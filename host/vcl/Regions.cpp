/*
 * Builds regions from rectangles, rounded rectangles and polygons, then combines, shifts and
 * queries them. Every builder appends bands top to bottom through AppendBand, which drops empty
 * bands and merges identical neighbours, and AppendSpan, which joins overlapping or touching
 * spans, so every result keeps the canonical form. Combine cuts the plane at every band and span
 * edge of both inputs, so that membership is constant on each piece. Frame is built from Offset,
 * Intersect and Subtract.
 */
#include "host/vcl/Regions.h"

#include <algorithm>
#include <cmath>

namespace kavo::host::vcl {

namespace {

using TSpan = TRegion::TSpan;

// The spans of one row of a region (empty past the bands); `band` walks
// forward with the rows.
const std::vector<TSpan>* SpansAt(const std::vector<TRegion::TBand>& bands, size_t& band, int32_t y)
{
    // The cursor only moves forward, so calls that share one cursor must pass rows in
    // non-decreasing order; rows in a gap between bands, or past the last band, get the shared
    // empty list.
    static const std::vector<TSpan> none;
    while (band < bands.size() && bands[band].Bottom <= y)
        ++band;
    if (band < bands.size() && bands[band].Top <= y)
        return &bands[band].Spans;
    return &none;
}

// a + b held to the 32-bit range.
int32_t AddClamped(int32_t a, int32_t b)
{
    return int32_t(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX));
}

void AppendSpan(std::vector<TSpan>& spans, int32_t left, int32_t right)
{
    if (right <= left)
        return;
    // Spans must arrive in increasing Left order; a span that overlaps or touches the last one is
    // folded into it, e.g. [2, 5) then [5, 8) gives [2, 8).
    if (!spans.empty() && spans.back().Right >= left) {
        spans.back().Right = std::max(spans.back().Right, right);
        return;
    }
    spans.push_back({left, right});
}

} // namespace

TRegion TRegion::Rect(const TRect& r) { return Rect(r.Left, r.Top, r.Right, r.Bottom); }

TRegion TRegion::Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Swapped corners are put in order; a zero width or height gives an empty region, since
    // AppendBand drops empty spans.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    TRegion r;
    r.AppendBand(top, bottom, {{left, right}});
    return r;
}

TRegion TRegion::RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const int32_t right = x2 - 1, bottom = y2 - 1;
    const int64_t width = int64_t(right) - x1, height = int64_t(bottom) - y1;
    if (width <= 0 || height <= 0)
        return {};
    // The corner ellipse is taken by its absolute size and can be no larger than the box; below 2
    // pixels there is nothing to round, so a plain rectangle is returned.
    w = int32_t(std::clamp<int64_t>(std::abs(int64_t(w)), 0, width));
    h = int32_t(std::clamp<int64_t>(std::abs(int64_t(h)), 0, height));
    if (w < 2 || h < 2)
        return Rect(x1, y1, right, bottom);
    const double rx = w / 2.0, ry = h / 2.0;
    TRegion r;
    for (int32_t y = y1; y < bottom; ++y) {
        // yc is the row's centre measured from the top; dy is how far that centre lies inside the
        // top or bottom corner zone, and it is zero in the straight middle rows.
        const double yc = double(y - y1) + 0.5;
        double dy = 0;
        if (yc < ry)
            dy = ry - yc;
        else if (yc > double(height) - ry)
            dy = yc - (double(height) - ry);
        int64_t inset = 0;
        if (dy > 0) {
            const double t = dy / ry;
            const double dx = rx * std::sqrt(std::max(0.0, 1.0 - t * t));
            // Solves the ellipse for the row: with w = h = 4, the first row has dy 1.5, dx about
            // 1.32 and inset ceil(0.18) = 1, and the second row has dy 0.5, dx about 1.94 and
            // inset 0.
            inset = std::max<int64_t>(0, int64_t(std::ceil(rx - dx - 0.5)));
        }
        r.AppendBand(y, y + 1, {{int32_t(x1 + inset), int32_t(right - inset)}});
    }
    return r;
}

TRegion TRegion::Polygon(const std::vector<TPoint>& points)
{
    TRegion r;
    if (points.size() < 3)
        return r;
    int32_t minY = points[0].Y, maxY = points[0].Y;
    for (const TPoint& p : points) {
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    struct Crossing {
        double X;
        int Dir;
    };
    std::vector<Crossing> crossings;
    for (int32_t y = minY; y < maxY; ++y) {
        const double yc = double(y) + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const TPoint& p = points[i];
            const TPoint& q = points[(i + 1) % points.size()];
            // Horizontal edges never cross a row centre, and they would divide by zero below.
            if (p.Y == q.Y)
                continue;
            const double lo = std::min(p.Y, q.Y), hi = std::max(p.Y, q.Y);
            // The half-open test counts a vertex shared by two edges only once.
            if (yc < lo || yc >= hi)
                continue;
            const double x = p.X + (yc - p.Y) * double(int64_t(q.X) - p.X) / double(int64_t(q.Y) - p.Y);
            // Downward edges count +1 and upward ones -1, so the fill does not depend on which way
            // the outline runs.
            crossings.push_back({x, q.Y > p.Y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.X < b.X; });
        std::vector<TSpan> spans;
        int winding = 0;
        double start = 0;
        // Pixel x is inside when x + 0.5 lies in [start, end), so x runs from ceil(start - 0.5):
        // start 2.0 and end 5.0 give pixels 2, 3 and 4.
        for (const Crossing& c : crossings) {
            const int before = winding;
            winding += c.Dir;
            if (before == 0 && winding != 0) {
                start = c.X;
            } else if (before != 0 && winding == 0) {
                // Pixels whose centres lie in [start, c.X).
                AppendSpan(spans, int32_t(std::ceil(start - 0.5)), int32_t(std::ceil(c.X - 0.5)));
            }
        }
        r.AppendBand(y, y + 1, std::move(spans));
    }
    return r;
}

void TRegion::AppendBand(int32_t top, int32_t bottom, std::vector<TSpan> spans)
{
    std::erase_if(spans, [](const TSpan& s) { return s.Right <= s.Left; });
    // Callers must append bands in top-to-bottom order. Merging equal touching bands keeps one
    // layout for each pixel set, which the defaulted operator== relies on.
    if (bottom <= top || spans.empty())
        return;
    if (!FBands.empty() && FBands.back().Bottom == top && FBands.back().Spans == spans) {
        FBands.back().Bottom = bottom;
        return;
    }
    FBands.push_back({top, bottom, std::move(spans)});
}

TRegion TRegion::Combine(const TRegion& a, const TRegion& b, TOp op)
{
    std::vector<int32_t> ys;
    // Every band edge of either input becomes a breakpoint; between two neighbouring breakpoints,
    // each input has the same spans on every row.
    for (const TRegion* r : {&a, &b})
        for (const TBand& band : r->FBands) {
            ys.push_back(band.Top);
            ys.push_back(band.Bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    TRegion result;
    size_t ia = 0, ib = 0;
    std::vector<int32_t> xs;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const std::vector<TSpan>& sa = *SpansAt(a.FBands, ia, ys[i]);
        const std::vector<TSpan>& sb = *SpansAt(b.FBands, ib, ys[i]);
        xs.clear();
        for (const std::vector<TSpan>* s : {&sa, &sb})
            for (const TSpan& span : *s) {
                xs.push_back(span.Left);
                xs.push_back(span.Right);
            }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        std::vector<TSpan> spans;
        size_t ja = 0, jb = 0;
        // Membership is constant on each [xs[k], xs[k+1]) and is tested at its left end: with a =
        // [0, 10) and b = [5, 15), Subtract keeps [0, 5) and drops [5, 10) and [10, 15).
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            const int32_t x = xs[k];
            while (ja < sa.size() && sa[ja].Right <= x)
                ++ja;
            while (jb < sb.size() && sb[jb].Right <= x)
                ++jb;
            const bool inA = ja < sa.size() && sa[ja].Left <= x;
            const bool inB = jb < sb.size() && sb[jb].Left <= x;
            bool in = false;
            switch (op) {
            case TOp::Union: in = inA || inB; break;
            case TOp::Intersect: in = inA && inB; break;
            case TOp::Subtract: in = inA && !inB; break;
            }
            if (in)
                AppendSpan(spans, x, xs[k + 1]);
        }
        result.AppendBand(ys[i], ys[i + 1], std::move(spans));
    }
    return result;
}

TRegion TRegion::Union(const TRegion& other) const { return Combine(*this, other, TOp::Union); }
TRegion TRegion::Intersect(const TRegion& other) const { return Combine(*this, other, TOp::Intersect); }
TRegion TRegion::Subtract(const TRegion& other) const { return Combine(*this, other, TOp::Subtract); }

TRegion TRegion::Offset(int32_t dx, int32_t dy) const
{
    TRegion r = *this;
    for (TBand& band : r.FBands) {
        band.Top = AddClamped(band.Top, dy);
        band.Bottom = AddClamped(band.Bottom, dy);
        for (TSpan& s : band.Spans) {
            s.Left = AddClamped(s.Left, dx);
            s.Right = AddClamped(s.Right, dx);
        }
    }
    // Pixels pushed together at the end of the range are gone.
    std::erase_if(r.FBands, [](TBand& band) {
        std::erase_if(band.Spans, [](const TSpan& s) { return s.Right <= s.Left; });
        return band.Bottom <= band.Top || band.Spans.empty();
    });
    return r;
}

TRegion TRegion::Frame(int32_t w, int32_t h) const
{
    TRegion inner = *this;
    // Intersecting with copies shifted 1 to w pixels each way keeps only the pixels whose
    // horizontal neighbours up to w away all lie in the region; rows are treated the same way with
    // h. For a rectangle [0, 10) with w = 1 and h = 0, inner is [1, 9) and the frame is [0, 1)
    // plus [9, 10).
    for (int32_t d = 1; d <= w; ++d)
        inner = inner.Intersect(Offset(d, 0)).Intersect(Offset(-d, 0));
    for (int32_t d = 1; d <= h; ++d)
        inner = inner.Intersect(Offset(0, d)).Intersect(Offset(0, -d));
    return Subtract(inner);
}

bool TRegion::Contains(int32_t x, int32_t y) const
{
    // Finds the first band whose Bottom is past y; y lies in that band only if its Top is not
    // below y. Spans are searched the same way on Right and Left.
    auto band = std::upper_bound(FBands.begin(), FBands.end(), y,
        [](int32_t value, const TBand& b) { return value < b.Bottom; });
    if (band == FBands.end() || band->Top > y)
        return false;
    auto span = std::upper_bound(band->Spans.begin(), band->Spans.end(), x,
        [](int32_t value, const TSpan& s) { return value < s.Right; });
    return span != band->Spans.end() && span->Left <= x;
}

TRect TRegion::Bounds() const
{
    if (FBands.empty())
        return {};
    // Top and bottom come from the first and last bands, but left and right must be scanned,
    // because each band has its own extent. Every stored band holds at least one span, so front()
    // and back() are valid.
    TRect r{FBands.front().Spans.front().Left, FBands.front().Top, FBands.front().Spans.back().Right,
        FBands.back().Bottom};
    for (const TBand& band : FBands) {
        r.Left = std::min(r.Left, band.Spans.front().Left);
        r.Right = std::max(r.Right, band.Spans.back().Right);
    }
    return r;
}

std::vector<TRect> TRegion::Spans() const
{
    std::vector<TRect> out;
    for (const TBand& band : FBands)
        for (const TSpan& s : band.Spans)
            out.push_back({s.Left, band.Top, s.Right, band.Bottom});
    return out;
}

void TRegion::ForEachSpan(const TRect& r, const std::function<void(const TRect&)>& fn) const
{
    if (r.Left >= r.Right || r.Top >= r.Bottom)
        return;
    for (const TBand& band : FBands) {
        if (band.Bottom <= r.Top)
            continue;
        // Bands are sorted, so the first band at or below r ends the walk.
        if (band.Top >= r.Bottom)
            break;
        const int32_t top = std::max(band.Top, r.Top), bottom = std::min(band.Bottom, r.Bottom);
        for (const TSpan& s : band.Spans) {
            const int32_t left = std::max(s.Left, r.Left), right = std::min(s.Right, r.Right);
            if (left < right)
                fn({left, top, right, bottom});
        }
    }
}

int64_t TRegion::Area() const
{
    int64_t area = 0;
    for (const TBand& band : FBands)
        for (const TSpan& s : band.Spans)
            area += int64_t(s.Right - s.Left) * (band.Bottom - band.Top);
    return area;
}

} // namespace kavo::host::vcl
