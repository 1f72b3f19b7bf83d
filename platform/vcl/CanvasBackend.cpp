/*
 * Holds the process-wide canvas backend; while it is null, CanvasBackend answers the headless
 * backend instead.
 */
#include "platform/vcl/CanvasBackend.h"

#include "platform/vcl/HeadlessCanvas.h"

namespace kavo::platform::vcl {

namespace {

TCanvasBackend* gBackend = nullptr;

} // namespace

TCanvasBackend& CanvasBackend() { return gBackend ? *gBackend : HeadlessBackend(); }

void SetCanvasBackend(TCanvasBackend* backend) { gBackend = backend; }

} // namespace kavo::platform::vcl
