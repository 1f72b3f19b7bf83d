/*
 * Holds one clipboard for the process, created on first use; ResetClipboard empties it.
 */
#include "host/vcl/Clipbrd.h"

namespace kavo::host::vcl {

TClipboard& Clipboard()
{
    static TClipboard clipboard;
    return clipboard;
}

void ResetClipboard() { Clipboard().Clear(); }

} // namespace kavo::host::vcl
