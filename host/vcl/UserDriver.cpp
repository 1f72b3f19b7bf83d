/*
 * Simulates user input by calling controls' event and default-handling methods directly, in the
 * order a message loop would. Most actions first pass RequireUsable and run each handler step
 * inside Deliver, so a handler's exception goes to the application rather than to the caller.
 * Mouse capture is shared state: MouseDown may set it, MouseMove and MouseUp route to the
 * capturing control, and a left release clears it.
 */
#include "host/vcl/UserDriver.h"

#include "platform/Text.h"

namespace kavo::host::vcl {

namespace {

// Runs one user action; handler errors go to the application, like errors
// raised while the message loop dispatches.
template <typename F>
void Deliver(TObject* sender, F&& action)
{
    // Catching every exception keeps one failing handler from stopping the later steps of the same
    // action, so Click still sends its mouse up after a throwing click handler.
    try {
        action();
    } catch (...) {
        Application().HandleException(sender);
    }
}

// Maps a character to the key that types it. Digits and capitals are their own codes, lower-case
// letters drop by 32 to the capital's code (97 becomes 65), and space is VK_SPACE. Anything else
// gets 0, so it sends only a character event.
uint16_t VirtualKeyOf(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c;
    if (c >= u'A' && c <= u'Z')
        return c;
    if (c >= u'a' && c <= u'z')
        return uint16_t(c - 32);
    if (c == u' ')
        return VK_SPACE;
    return 0;
}

// The character a key produces without text input (key presses of the driver).
char16_t CharOfKey(uint16_t key, TShiftState shift)
{
    // With Ctrl or Alt held no character is produced, so PressKey then sends only key down and key
    // up.
    if (shift.Contains(ssCtrl) || shift.Contains(ssAlt))
        return 0;
    switch (key) {
    case VK_BACK: return u'\b';
    case VK_TAB: return u'\t';
    case VK_RETURN: return u'\r';
    case VK_ESCAPE: return 0x1B;
    case VK_SPACE: return u' ';
    default: return 0;
    }
}

TPoint Centre(const TControl* control) { return Point(control->Width() / 2, control->Height() / 2); }

} // namespace

void TUserDriver::RequireUsable(TControl* control)
{
    if (!control)
        throw EInvalidOperation(u"No control to act on");
    // Showing covers visibility; the loop then requires the control and every ancestor to be
    // enabled.
    bool usable = control->Showing();
    for (const TControl* c = control; usable && c; c = c->Parent())
        usable = c->Enabled();
    if (!usable)
        throw EInvalidOperation(u"The control " + control->Name() + u" is hidden or disabled");
    if (auto* w = dynamic_cast<TWinControl*>(control))
        w->HandleNeeded();
}

void TUserDriver::Click(TControl* control)
{
    RequireUsable(control);
    const TPoint p = Centre(control);
    MouseDown(control, mbLeft, p.X, p.Y);
    Deliver(control, [&] { control->UserClick(); });
    MouseUp(control, mbLeft, p.X, p.Y);
}

void TUserDriver::Select(TCustomComboBox* combo, int index)
{
    RequireUsable(combo);
    if (index < 0 || index >= combo->Items()->Count())
        throw EInvalidOperation(u"The list of " + combo->Name() + u" has no item " + platform::IntToStr(index));
    Deliver(combo, [&] { combo->Select(index); });
}

void TUserDriver::Select(TCustomComboBox* combo, const String& item)
{
    RequireUsable(combo);
    // Items are matched exactly and case-sensitively, and the first equal item wins; the index
    // overload then repeats the usability and range checks.
    for (int i = 0; i < combo->Items()->Count(); ++i)
        if (combo->Items()->Get(i) == item) {
            Select(combo, i);
            return;
        }
    throw EInvalidOperation(u"The list of " + combo->Name() + u" has no item \"" + item + u"\"");
}

void TUserDriver::ClickItem(TCustomRadioGroup* group, int index)
{
    RequireUsable(group);
    if (index < 0 || index >= group->ButtonCount())
        throw EInvalidOperation(u"The group " + group->Name() + u" has no item " + platform::IntToStr(index));
    // The button goes through Click, so it must itself be showing and enabled.
    Click(group->Buttons(index));
}

void TUserDriver::Focus(TWinControl* control)
{
    RequireUsable(control);
    Deliver(control, [&] { control->SetFocus(); });
}

void TUserDriver::TypeText(TWinControl* control, const String& text)
{
    Focus(control);
    for (char16_t c : text) {
        const uint16_t vk = VirtualKeyOf(c);
        const TShiftState shift = (c >= u'A' && c <= u'Z') ? TShiftState{ssShift} : TShiftState{};
        Deliver(control, [&] {
            // KeyDown and KeyPress get copies that they may change. A zeroed key or character
            // skips its default handling, while key up always uses the original vk.
            uint16_t key = vk;
            if (key)
                control->KeyDown(key, shift);
            if (key)
                control->DefaultKeyDown(key, shift);
            char16_t ch = c;
            control->KeyPress(ch);
            if (ch)
                control->DefaultKeyPress(ch);
            if (vk) {
                uint16_t up = vk;
                control->KeyUp(up, shift);
            }
        });
    }
}

bool TUserDriver::PressKey(TWinControl* control, uint16_t key, TShiftState shift)
{
    Focus(control);
    const bool arrow = key >= VK_LEFT && key <= VK_DOWN;
    if (arrow || key == VK_TAB) {
        // If the control's dialog code lacks the wanted flag and DLGC_WANTALLKEYS, the key stays
        // with the dialog and the control gets no key events at all.
        const intptr_t code = control->Perform(WM_GETDLGCODE);
        const intptr_t wanted = arrow ? DLGC_WANTARROWS : DLGC_WANTTAB;
        if (!(code & (wanted | DLGC_WANTALLKEYS))) {
            // The dialog takes the key: Tab and Shift+Tab move the focus
            // among the controls of the window the control sits in.
            if (key == VK_TAB) {
                // Walks to the topmost parent so Tab cycles the tab stops of the whole window,
                // starting from control; Shift reverses the direction.
                TWinControl* root = control;
                while (root->Parent())
                    root = root->Parent();
                Deliver(root, [&] { root->SelectNext(control, !shift.Contains(ssShift)); });
            }
            return false;
        }
    }
    Deliver(control, [&] {
        uint16_t k = key;
        control->KeyDown(k, shift);
        if (k) {
            control->DefaultKeyDown(k, shift);
            char16_t ch = CharOfKey(k, shift);
            if (ch) {
                control->KeyPress(ch);
                if (ch)
                    control->DefaultKeyPress(ch);
            }
        }
        uint16_t up = key;
        control->KeyUp(up, shift);
    });
    return true;
}

void TUserDriver::MouseDown(TControl* control, TMouseButton button, int32_t x, int32_t y, TShiftState shift)
{
    RequireUsable(control);
    // Only a left press captures, and only for controls with csCaptureMouse; the matching left
    // MouseUp releases it.
    if (button == mbLeft && control->ControlStyle().Contains(csCaptureMouse))
        control->SetMouseCapture(true);
    shift.Include(button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle);
    Deliver(control, [&] { control->MouseDown(button, shift, x, y); });
}

void TUserDriver::MouseMove(TControl* control, int32_t x, int32_t y, TShiftState shift)
{
    // While the mouse is captured the capturing control gets the move, with
    // the coordinates as given (relative to that control).
    TControl* target = GetCaptureControl() ? GetCaptureControl() : control;
    RequireUsable(target);
    Deliver(target, [&] { target->MouseMove(shift, x, y); });
}

void TUserDriver::MouseUp(TControl* control, TMouseButton button, int32_t x, int32_t y, TShiftState shift)
{
    TControl* target = GetCaptureControl() ? GetCaptureControl() : control;
    // Capture is cleared before the handler runs, while a right or middle release leaves it in
    // place.
    if (button == mbLeft)
        SetCaptureControl(nullptr);
    // Unlike the other actions there is no usability check, so a release still reaches a control
    // that became hidden or disabled while the button was down; only a control being destroyed is
    // skipped.
    if (!target || target->IsDestroying())
        return;
    Deliver(target, [&] { target->MouseUp(button, shift, x, y); });
}

intptr_t TUserDriver::Wheel(TControl* control, int32_t delta, TShiftState shift, TPoint pos)
{
    RequireUsable(control);
    intptr_t result = 0;
    TMessage m = MakeWheelMessage(shift, delta, pos);
    // A wheel a control leaves goes on to its parent, as the window system
    // passes it on.
    for (TControl* target = control; target && result == 0; target = target->Parent())
        Deliver(target, [&] { result = target->Perform(m.Msg, m.WParam, m.LParam); });
    return result;
}

intptr_t TUserDriver::Scroll(TWinControl* control, int bar, int code, int32_t pos)
{
    RequireUsable(control);
    // The thumb position is stored before the message goes out, so it is already set when the
    // control handles the message.
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
        control->SetScrollTrackPos(bar, pos);
    TMessage m = MakeScrollMessage(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, code, pos);
    intptr_t result = 0;
    Deliver(control, [&] { result = control->Perform(m.Msg, m.WParam, m.LParam); });
    return result;
}

TCustomHint* TUserDriver::Hover(TControl* control)
{
    RequireUsable(control);
    TCustomHint* hint = control->CustomHint();
    if (!hint || !control->ShowHint() || control->Hint().empty())
        return nullptr;
    Deliver(control, [&] { hint->ShowHint(control); });
    return hint;
}

} // namespace kavo::host::vcl
