#include "host/vcl/Clipbrd.h"

namespace kavo::platform::vcl {

TClipboard& Clipboard()
{
    static TClipboard clipboard;
    return clipboard;
}

void ResetClipboard() { Clipboard().Clear(); }

} // namespace kavo::platform::vcl
