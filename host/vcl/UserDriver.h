#pragma once
// Acts on controls as a person would: clicks, picks list items, types
// characters, presses keys, moves the mouse and the wheel, scrolls, hovers
// for a hint. A control must be showing and enabled to be acted on
// (EInvalidOperation otherwise). Errors raised by the controls' handlers go
// to Application().HandleException, as they would from the message loop.

#include "host/vcl/ExtCtrls.h"
#include "host/vcl/StdCtrls.h"

namespace kavo::host::vcl {

class TUserDriver {
public:
    // A left click in the middle of the control: mouse down, the control's
    // own click behaviour (button, check box, radio button, click events),
    // mouse up.
    static void Click(TControl* control);
    // The user picks item index of a combo box's list.
    static void Select(TCustomComboBox* combo, int index);
    // The user picks the item with this text; EInvalidOperation when missing.
    static void Select(TCustomComboBox* combo, const String& item);
    // The user clicks button index of a radio group.
    static void ClickItem(TCustomRadioGroup* group, int index);
    // Focuses the control and types the characters one by one (key down,
    // character, key up for each).
    static void TypeText(TWinControl* control, const String& text);
    // Focuses the control and presses one key. Arrow keys and Tab reach the
    // control only when its dialog code asks for them (WM_GETDLGCODE);
    // otherwise the dialog takes them and false is returned: Tab (Shift+Tab)
    // then moves the focus to the next (previous) tab stop of the window the
    // control sits in (FindNextControl of its topmost parent).
    static bool PressKey(TWinControl* control, uint16_t key, TShiftState shift = {});
    static void Focus(TWinControl* control);
    // Mouse messages in client coordinates. A control with csCaptureMouse
    // captures the mouse on a left button down; moves and the release then go
    // to the capturing control wherever they happen.
    static void MouseDown(TControl* control, TMouseButton button, int32_t x, int32_t y, TShiftState shift = {});
    static void MouseMove(TControl* control, int32_t x, int32_t y, TShiftState shift = {});
    static void MouseUp(TControl* control, TMouseButton button, int32_t x, int32_t y, TShiftState shift = {});
    // One wheel notch is a delta of 120 (positive: away from the user). A
    // control that leaves the wheel unhandled passes it to its parent, and so
    // on up. Returns the message result (non-zero: handled).
    static intptr_t Wheel(TControl* control, int32_t delta, TShiftState shift = {}, TPoint pos = {});
    // A scroll-bar request (SB_VERT / SB_HORZ, SB_LINEDOWN, ...). For
    // SB_THUMBTRACK and SB_THUMBPOSITION the thumb is first held at pos.
    static intptr_t Scroll(TWinControl* control, int bar, int code, int32_t pos = 0);
    // Rests the mouse on the control: its hint is shown by its custom hint
    // when the control shows hints and has a hint text. Returns the hint
    // that showed it, or nullptr.
    static TCustomHint* Hover(TControl* control);

private:
    static void RequireUsable(TControl* control);
};

} // namespace kavo::host::vcl
