/*
 * Holds the current backend as an unowned pointer that falls back to the headless one, and clips
 * rectangles to a surface before passing spans on.
 */
#include "host/vcl/CanvasBackend.h"

#include "host/vcl/HeadlessCanvas.h"

#include <algorithm>

namespace kavo::host::vcl {

namespace {

TCanvasBackend* gBackend = nullptr;

} // namespace

void ForEachSurfaceSpan(const TRect& r, int32_t width, int32_t height, const TRegion* clip,
    const std::function<void(const TRect&)>& fn)
{
    // E.g. {-5,2,20,9} on a 10x8 surface becomes {0,2,10,8}.
    const TRect on{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, width), std::min(r.Bottom, height)};
    if (on.Left >= on.Right || on.Top >= on.Bottom)
        return;
    if (clip)
        clip->ForEachSpan(on, fn);
    else
        fn(on);
}

TCanvasBackend& CanvasBackend() { return gBackend ? *gBackend : HeadlessBackend(); }

void SetCanvasBackend(TCanvasBackend* backend) { gBackend = backend; }

} // namespace kavo::host::vcl
