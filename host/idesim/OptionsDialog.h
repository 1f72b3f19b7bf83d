#pragma once
// The IDE's options dialog, driven as a user would: open it, visit pages in
// any order, act on the controls of the shown page by name, close it with OK
// or Cancel.
//
// Opening takes the pages registered at that moment. A page's frame is
// created on its first visit through the page's frame class (owned and
// parented by the dialog form), then handed to the page's FrameCreated.
// OK asks every page whose frame exists, in page order, to validate; the
// first refusal keeps the dialog open. Otherwise every page gets
// DialogClosed(true), and the frames are destroyed after that. Cancel gives
// every page DialogClosed(false), then destroys the frames.

#include "host/ota/ToolsAPI.h"

#include <vector>

namespace kavo::host::vcl {
class TComponent;
class TCustomHint;
class TCustomFrame;
class TForm;
} // namespace kavo::host::vcl

namespace kavo::host::idesim {

class TSimIde;

class TOptionsDialog {
public:
    explicit TOptionsDialog(TSimIde& ide) : FIde(ide) {}
    ~TOptionsDialog();

    // False when the dialog is open already.
    bool Open();
    bool IsOpen() const { return FForm != nullptr; }

    int PageCount() const { return int(FPages.size()); }
    ota::String PageCaption(int index);
    // Index of the page with this caption (ASCII case ignored), or of the
    // page whose caption ends with "." + caption; -1 when none.
    int FindPage(const ota::String& caption);

    // Shows the page, creating its frame on the first visit; nullptr when the
    // dialog is closed, the index is out of range or the page has no frame class.
    vcl::TCustomFrame* Visit(int index);
    int CurrentPage() const { return FCurrent; }
    // The page's frame when it has been created, else nullptr.
    vcl::TCustomFrame* Frame(int index) const;

    // A component of the shown page's frame by name (ASCII case ignored),
    // searched through the frame's owned components and theirs.
    vcl::TComponent* FindControl(const ota::String& name) const;
    // Acts on a control as the user does: a check box is clicked when its
    // state differs from value ("true"/"false", "1"/"0", "on"/"off"), an edit
    // gets value typed over its whole text, a combo box picks the item with
    // that text (or "#n": index n), a radio group clicks button n. False when
    // the control is missing or the value does not fit it.
    bool SetValue(const ota::String& name, const ota::String& value);
    // Clicks a control (a button, a check box, a label).
    bool Click(const ota::String& name);
    // A request on the control's vertical scroll bar (SB_LINEDOWN, SB_TOP,
    // SB_THUMBPOSITION with pos ...). False when there is no such windowed control.
    bool Scroll(const ota::String& name, int code, int32_t pos = 0);
    // Turns the mouse wheel over the control by notches (positive: towards
    // the user, which scrolls down). False when the control is missing.
    bool Wheel(const ota::String& name, int32_t notches);
    // Gives the control the focus as a click into it would.
    bool Focus(const ota::String& name);
    // Presses Tab (Shift+Tab when backward) on the focused control; false
    // when no control of the dialog has the focus.
    bool Tab(bool backward);
    // Rests the mouse on the control; the hint that showed, or nullptr.
    vcl::TCustomHint* Hover(const ota::String& name);

    // False when a page refused to validate; the dialog then stays open.
    bool Ok();
    void Cancel();

private:
    void Close(bool accepted);

    TSimIde& FIde;
    vcl::TForm* FForm = nullptr;
    std::vector<ota::IPtr<ota::INTAAddInOptions>> FPages;
    std::vector<vcl::TCustomFrame*> FFrames;
    int FCurrent = -1;
};

} // namespace kavo::host::idesim
