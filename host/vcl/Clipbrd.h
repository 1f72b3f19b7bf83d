#pragma once
// The clipboard, in-process: text set here can be read back here.

#include "host/vcl/Classes.h"

namespace kavo::host::vcl {

class TClipboard {
public:
    String AsText() const { return FText; }
    void SetAsText(const String& value)
    {
        FText = value;
        FHasText = true;
    }
    bool HasText() const { return FHasText; }
    void Clear()
    {
        FText.clear();
        FHasText = false;
    }

private:
    String FText;
    bool FHasText = false;
};

TClipboard& Clipboard();
void ResetClipboard();

} // namespace kavo::host::vcl
