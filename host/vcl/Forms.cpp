/*
 * Implements scrolling containers, forms and the application object. A scroll box scrolls only
 * vertically. FPosition shifts the client rectangle that aligned children are laid out in,
 * hand-placed children are moved by the scroll delta, and UpdateRange runs after every alignment
 * to recompute the content height, switch the scroll bar and clamp the position. Modal forms run
 * through the dialog responder. The single application object holds a queue of deferred calls,
 * timers on a simulated clock that moves only through AdvanceTime, and a list of recorded errors;
 * ResetVcl clears these together with the other global state.
 */
#include "host/vcl/Forms.h"

#include "platform/Text.h"
#include "host/vcl/Clipbrd.h"
#include "host/vcl/Dialogs.h"
#include "host/vcl/ExtCtrls.h"
#include "host/vcl/SysUtils.h"
#include "host/vcl/TypInfo.h"

#include <algorithm>
#include <exception>

namespace kavo::host::vcl {

// ---------------------------------------------------- scrolling containers

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
}

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner)
{
    SetBounds(0, 0, 185, 41);
}

void TScrollBox::SetBorderStyle(TBorderStyle value)
{
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    // CreateParams turns the border into a window style, so the window has to be rebuilt.
    RecreateWnd();
}

void TScrollBox::CreateParams(TCreateParams& Params)
{
    TScrollingWinControl::CreateParams(Params);
    if (FBorderStyle == bsSingle)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    // The vertical bar is present only while UpdateRange finds the content taller than the client
    // area.
    if (FVertScrollBar)
        Params.Style |= WS_VSCROLL;
}

void TScrollBox::AdjustClientRect(TRect& Rect) const
{
    TScrollingWinControl::AdjustClientRect(Rect);
    // Raising the top by the scroll position and stretching the height to at least FRange lays
    // aligned children out over the whole content, shifted by the scroll. Example: position 50,
    // client 0..200 and range 500 give a rectangle from -50 to 450.
    Rect.Top -= FPosition;
    Rect.Bottom = Rect.Top + std::max(Rect.Height(), FRange);
}

void TScrollBox::AlignControls(TControl* AControl, TRect& Rect)
{
    TScrollingWinControl::AlignControls(AControl, Rect);
    // Every alignment pass recomputes the range.
    UpdateRange();
}

void TScrollBox::ChildPlacementChanged(TControl*)
{
    Realign();  // the range follows every child, aligned or not
}

void TScrollBox::UpdateRange()
{
    // Nothing is measured before the window exists.
    if (!WindowCreated())
        return;
    // The content height is the lowest bottom edge, plus any bottom margin, of the visible
    // unaligned or top-aligned children. FPosition is added back to get unscrolled coordinates,
    // and the result is capped at INT32_MAX.
    int64_t extent = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* c = Controls(i);
        if (c->Visible() && (c->Align() == alNone || c->Align() == alTop))
            extent = std::max<int64_t>(extent, int64_t(FPosition) + c->Top() + c->Height() +
                                                   (c->AlignWithMargins() ? c->Margins()->Bottom() : 0));
    }
    FRange = int32_t(std::min<int64_t>(extent, INT32_MAX));
    const bool needed = AutoScroll() && FRange > ClientHeight();
    if (needed != FVertScrollBar) {
        FVertScrollBar = needed;
        RecreateWnd();  // a new client width: the children are laid out again
    }
    // A smaller range can leave the position past the new maximum.
    if (FPosition > VertScrollMax())
        SetVertScrollPos(VertScrollMax());
    if (FVertScrollBar) {
        TScrollInfo info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // A range of 0..FRange-1 with a page of the client height puts the thumb's largest
        // position at FRange - ClientHeight, the same value VertScrollMax gives.
        info.nMax = FRange - 1;
        info.nPage = uint32_t(ClientHeight());
        info.nPos = FPosition;
        SetScrollInfo(SB_VERT, info, true);
    }
}

int32_t TScrollBox::VertScrollMax() const
{
    // Zero while the bar is hidden, so a box without a bar cannot stay scrolled.
    return FVertScrollBar ? std::max(0, FRange - ClientHeight()) : 0;
}

void TScrollBox::SetVertScrollPos(int32_t value)
{
    value = std::clamp(value, 0, VertScrollMax());
    if (value == FPosition)
        return;
    // Example: scrolling from 100 to 40 gives a delta of +60, which moves hand-placed children 60
    // pixels down.
    const int32_t delta = FPosition - value;
    FPosition = value;
    // Children placed by hand move with the content; the aligned ones are
    // laid out again from the new origin (AdjustClientRect).
    for (int i = 0; i < ControlCount(); ++i)
        if (TControl* c = Controls(i); c->Align() == alNone)
            c->SetTop(c->Top() + delta);
    Realign();
    TScrollInfo info;
    info.fMask = SIF_POS;
    info.nPos = FPosition;
    SetScrollInfo(SB_VERT, info, true);
    Invalidate();
}

void TScrollBox::ScrollInView(TControl* AControl)
{
    if (!AControl || !ContainsControl(AControl))
        return;
    // The control's rectangle in this box's client coordinates.
    const TWinControl* parent = AControl->Parent();
    // A nested control's position is converted through its parent into this box's client
    // coordinates.
    const TPoint topLeft = parent == this ? Point(AControl->Left(), AControl->Top())
                                          : parent->ClientToParent(Point(AControl->Left(), AControl->Top()), this);
    const TRect r = Bounds(topLeft.X, topLeft.Y, AControl->Width(), AControl->Height());
    const int32_t height = ClientHeight();
    // Scrolls as little as possible, up until the top shows or down until the bottom shows; a
    // control taller than the client keeps its top in view. With client height 200 and a control
    // at 150..300, the position grows by min(300, 350) - 200 = 100, which puts the control at
    // 50..200.
    if (r.Top < 0)
        SetVertScrollPos(FPosition + r.Top);
    else if (r.Bottom > height)
        SetVertScrollPos(FPosition + std::min(r.Bottom, r.Top + height) - height);
}

void TScrollBox::AutoScrollInView(TControl* AControl)
{
    if (AutoScroll())
        ScrollInView(AControl);
}

void TScrollBox::WMVScroll(TWMScroll& Message)
{
    Message.Result = 0;
    // A page keeps one line of the last page in view.
    const int32_t page = std::max(FIncrement, ClientHeight() - FIncrement);
    int64_t target = FPosition;
    switch (Message.ScrollCode) {
    case SB_LINEUP: target -= FIncrement; break;
    case SB_LINEDOWN: target += FIncrement; break;
    case SB_PAGEUP: target -= page; break;
    case SB_PAGEDOWN: target += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        TScrollInfo info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(SB_VERT, info);
        target = info.nTrackPos;
        break;
    }
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = VertScrollMax(); break;
    // Any other scroll code leaves the position alone.
    default: return;
    }
    // The target is computed in 64 bits so it cannot overflow. Negative values become 0, and
    // SetVertScrollPos applies the upper limit.
    SetVertScrollPos(int32_t(std::clamp<int64_t>(target, 0, INT32_MAX)));
}

bool TScrollBox::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos)
{
    // The base class and its handlers get the wheel first.
    if (TScrollingWinControl::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    if (!FVertScrollBar)
        return false;
    // A notch is 120 units of WheelDelta, and a setting below 1 counts as 3 lines. Delta 120 with
    // 3 lines and increment 8 moves the content 24 pixels toward the top.
    const int32_t lines = Mouse().WheelScrollLines() < 1 ? 3 : Mouse().WheelScrollLines();
    const int64_t step = int64_t(WheelDelta) * lines * FIncrement / 120;
    SetVertScrollPos(int32_t(std::clamp<int64_t>(int64_t(FPosition) - step, 0, INT32_MAX)));
    return true;
}

void TScrollBox::ChangeScale(int32_t M, int32_t D, bool IsRoot)
{
    // The children are scaled where they lie unscrolled.
    SetVertScrollPos(0);
    // Kept at least 1, so a line step always moves.
    FIncrement = std::max(1, MulDiv(FIncrement, M, D));
    TScrollingWinControl::ChangeScale(M, D, IsRoot);
}

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner)
{
    SetBounds(0, 0, 320, 240);
}

void TCustomFrame::Loaded()
{
    TScrollingWinControl::Loaded();
    const int32_t ppi = Screen().PixelsPerInch();
    // Rescales from the design density to the screen's after loading; no scaling happens when the
    // screen reports 0 or matches the design value.
    if (ppi > 0 && ppi != DesignPixelsPerInch)
        ScaleBy(ppi, DesignPixelsPerInch);
}

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner)
{
    // Forms start hidden and keep their own colour and font instead of taking them from a parent.
    SetVisible(false);
    SetBounds(0, 0, 640, 480);
    SetParentColor(false);
    SetParentFont(false);
}

const TPropInfo* TCustomForm::FindPublishedProp(const String& name) const
{
    static const std::vector<TPropInfo> table = {
        StrProp<TCustomForm>(u"Caption", &TCustomForm::Caption, &TCustomForm::SetCaption),
    };
    return FindPublishedIn<TScrollingWinControl>(table, name, this);
}

TModalResult TCustomForm::ShowModal()
{
    // The window exists before the responder sees the form, and any earlier result is cleared. The
    // form is hidden again whether RunModalForm returns or throws, but the result is stored only
    // when it returns.
    HandleNeeded();
    FModalResult = mrNone;
    SetVisible(true);
    TModalResult result = mrNone;
    try {
        result = RunModalForm(this);
    } catch (...) {
        SetVisible(false);
        throw;
    }
    FModalResult = result;
    SetVisible(false);
    return result;
}

void TCustomForm::Close()
{
    // Hides the form without freeing it, leaving mrCancel as its result.
    FModalResult = mrCancel;
    SetVisible(false);
}

TCustomForm* GetParentForm(TControl* control)
{
    // Starts with the control itself, so a form returns itself, then climbs the parent chain.
    for (TControl* c = control; c; c = c->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(c))
            return form;
    return nullptr;
}

// ------------------------------------------------------------ TApplication

TApplication& Application()
{
    // One application for the whole process, created on first use.
    static TApplication application;
    return application;
}

void TApplication::Queue(std::function<void()> proc, const void* tag)
{
    // Ids grow by one per call; ProcessQueue uses them to tell calls queued during its own run
    // from older ones.
    FQueue.push_back({FNextCallId++, tag, std::move(proc)});
}

size_t TApplication::RemoveQueued(const void* tag)
{
    // A null tag removes nothing, so untagged calls cannot be removed this way.
    if (!tag)
        return 0;
    const size_t before = FQueue.size();
    FQueue.erase(std::remove_if(FQueue.begin(), FQueue.end(), [tag](const QueuedCall& c) { return c.Tag == tag; }),
        FQueue.end());
    return before - FQueue.size();
}

size_t TApplication::ProcessQueue()
{
    // Only calls queued before this run are run. Calls queued by a handler wait for the next
    // ProcessQueue, so a call that queues itself again cannot loop forever. An exception from one
    // call is recorded and the rest still run.
    const uint64_t last = FNextCallId - 1;
    size_t run = 0;
    while (!FQueue.empty() && FQueue.front().Id <= last) {
        QueuedCall call = std::move(FQueue.front());
        FQueue.pop_front();
        ++run;
        try {
            if (call.Proc)
                call.Proc();
        } catch (...) {
            HandleException(nullptr);
        }
    }
    return run;
}

void TApplication::ArmTimer(TTimer* timer, int64_t interval)
{
    // A timer has at most one entry; arming it again replaces its old deadline.
    DisarmTimer(timer);
    FTimers.push_back({timer, FNow + interval, FNextTimerSeq++});
}

void TApplication::DisarmTimer(TTimer* timer)
{
    FTimers.erase(std::remove_if(FTimers.begin(), FTimers.end(), [timer](const ArmedTimer& t) { return t.Timer == timer; }),
        FTimers.end());
}

bool TApplication::TimerArmed(const TTimer* timer) const
{
    return std::any_of(FTimers.begin(), FTimers.end(), [timer](const ArmedTimer& t) { return t.Timer == timer; });
}

void TApplication::AdvanceTime(int64_t ms)
{
    // A negative amount counts as 0, so time never runs backwards.
    const int64_t target = FNow + std::max<int64_t>(0, ms);
    for (;;) {
        auto next = FTimers.end();
        // Picks the earliest timer due by the target; equal due times go in arming order (Seq).
        for (auto it = FTimers.begin(); it != FTimers.end(); ++it)
            if (it->Due <= target && (next == FTimers.end() || it->Due < next->Due ||
                                         (it->Due == next->Due && it->Seq < next->Seq)))
                next = it;
        if (next == FTimers.end())
            break;
        // The clock jumps to each due time in turn, and an interval of 0 is rearmed 1 ms later so
        // it cannot fire forever at one instant. A 250 ms timer armed at 0 fires at 250 and 500
        // during AdvanceTime(600) and is then due at 750.
        FNow = next->Due;
        TTimer* timer = next->Timer;
        // Re-arm before firing, so a handler that disables or restarts the
        // timer has the last word.
        next->Due = FNow + std::max<int64_t>(1, timer->Interval());
        next->Seq = FNextTimerSeq++;
        try {
            timer->Timer();
        } catch (...) {
            // A handler's exception is recorded with the timer as sender, and the loop goes on.
            HandleException(timer);
        }
    }
    // The clock ends at the target even when no timer fired.
    FNow = target;
}

void TApplication::HandleException(TObject* Sender)
{
    TRecordedError error;
    // Only a component sender gives a name.
    if (auto* c = dynamic_cast<TComponent*>(Sender))
        error.SenderName = c->Name();
    try {
        // Rethrowing the current exception lets the typed handlers below pick the class name and
        // message. With no exception in flight a placeholder error is recorded.
        const std::exception_ptr current = std::current_exception();
        if (!current) {
            error.ClassName = u"Exception";
            error.Message = u"HandleException called without an error";
        } else {
            std::rethrow_exception(current);
        }
    } catch (const Exception& e) {
        error.ClassName = platform::FromUtf8(e.ClassName());
        error.Message = e.Message();
    } catch (const std::exception& e) {
        error.ClassName = u"Exception";
        error.Message = platform::FromUtf8(e.what());
    } catch (...) {
        error.ClassName = u"Exception";
        error.Message = u"Unknown error";
    }
    FErrors.push_back(std::move(error));
}

void TApplication::Reset()
{
    FQueue.clear();
    FErrors.clear();
    // Armed timers keep the time they have left as the clock goes back to 0, so a timer due at
    // 1500 when the clock reads 1200 becomes due at 300; overdue timers become due at 0.
    for (ArmedTimer& t : FTimers)
        t.Due = std::max<int64_t>(0, t.Due - FNow);
    FNow = 0;
}

void ResetVcl()
{
    // Clears the application, control state, system colours, scripted dialogs and clipboard
    // together.
    Application().Reset();
    ResetControlsState();
    ResetSysColors();
    ResetDialogs();
    ResetClipboard();
}

} // namespace kavo::host::vcl
