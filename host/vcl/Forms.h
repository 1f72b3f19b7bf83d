#pragma once
// Forms, frames and scroll boxes, and the application object: the one
// main-thread queue (calls removable by tag), the virtual clock that drives
// the timers, and HandleException, which records an error instead of ending
// the process.

#include "host/vcl/Controls.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace kavo::host::vcl {

class TTimer;

using TModalResult = int32_t;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7, mrClose = 8, mrHelp = 9, mrTryAgain = 10, mrContinue = 11, mrAll = 12,
                       mrNoToAll = 13, mrYesToAll = 14;

// A windowed container that can scroll its content.
class TScrollingWinControl : public TWinControl {
public:
    explicit TScrollingWinControl(TComponent* AOwner);
    String ClassName() const override { return u"TScrollingWinControl"; }
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool value) { FAutoScroll = value; }

private:
    bool FAutoScroll = true;
};

// A scroll box scrolls its content vertically. With AutoScroll, when its
// children reach below the client area it shows a vertical scroll bar whose
// range is the height of the content (the lowest bottom of a child that is
// not aligned, or aligned at the top, margins included) and whose page is the
// client height; the range follows the content whenever the children are laid
// out, and the position stays within it. The position is how far the content
// is moved up: every child moves with it, aligned children are laid out from
// there. Scroll-bar requests, the mouse wheel (when OnMouseWheel leaves it)
// and a control inside that takes the focus move the position.
class TScrollBox : public TScrollingWinControl {
public:
    explicit TScrollBox(TComponent* AOwner);
    String ClassName() const override { return u"TScrollBox"; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);

    bool VertScrollBarVisible() const { return FVertScrollBar; }
    // The height of the content (as when scrolled to the top).
    int32_t VertScrollRange() const { return FRange; }
    // The largest position: how far the content reaches below the client area.
    int32_t VertScrollMax() const;
    int32_t VertScrollPos() const { return FPosition; }
    // Clamped to 0 .. VertScrollMax().
    void SetVertScrollPos(int32_t value);
    // Pixels per line of the bar's arrows; a wheel notch moves
    // Mouse().WheelScrollLines() lines. Scaled with the box.
    int32_t VertScrollIncrement() const { return FIncrement; }
    void SetVertScrollIncrement(int32_t value) { FIncrement = std::max(1, value); }
    // Scrolls just far enough to show AControl (inside the box at any depth)
    // whole; one taller than the client area shows its top.
    void ScrollInView(TControl* AControl);

protected:
    // A single border is a sunken client edge (2 pixels per side).
    void CreateParams(TCreateParams& Params) override;
    // The content's area: from the scroll position up, at least the range high.
    void AdjustClientRect(TRect& Rect) const override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void AutoScrollInView(TControl* AControl) override;
    void ChildPlacementChanged(TControl* AControl) override;
    void WMVScroll(TWMScroll& Message) override;
    bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
    void ChangeScale(int32_t M, int32_t D, bool IsRoot) override;

private:
    void UpdateRange();

    TBorderStyle FBorderStyle = bsSingle;
    bool FVertScrollBar = false;
    int32_t FRange = 0;
    int32_t FPosition = 0;
    int32_t FIncrement = 8;
};

// A frame's form is made at 96 DPI; a frame loaded while the screen has
// another DPI is scaled to it once its form is loaded (ScaleBy).
class TCustomFrame : public TScrollingWinControl {
public:
    explicit TCustomFrame(TComponent* AOwner);
    String ClassName() const override { return u"TCustomFrame"; }

    static constexpr int32_t DesignPixelsPerInch = 96;

protected:
    void Loaded() override;
};

class TFrame : public TCustomFrame {
public:
    explicit TFrame(TComponent* AOwner) : TCustomFrame(AOwner) {}
    String ClassName() const override { return u"TFrame"; }
};

// A top-level window; hidden until shown. ShowModal is answered by the
// scripted dialog responder (Dialogs.h) and recorded there.
class TCustomForm : public TScrollingWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    String ClassName() const override { return u"TCustomForm"; }
    const TPropInfo* FindPublishedProp(const String& name) const override;

    virtual TModalResult ShowModal();
    void Close();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

private:
    TModalResult FModalResult = mrNone;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
    String ClassName() const override { return u"TForm"; }
};

// The first form in the control's parent chain (the control itself included), or nullptr.
TCustomForm* GetParentForm(TControl* control);

struct TRecordedError {
    String ClassName;   // "EConvertError", "Exception" for foreign errors
    String Message;
    String SenderName;  // name of the sender component, empty without one
};

class TApplication {
public:
    String Title = u"Kavo";

    // ---- main-thread queue
    // Appends a call; tag (any pointer, may be nullptr) lets the caller remove it again.
    void Queue(std::function<void()> proc, const void* tag = nullptr);
    // Removes every queued call with that (non-null) tag; returns how many.
    size_t RemoveQueued(const void* tag);
    size_t QueuedCount() const { return FQueue.size(); }
    // Runs, in order, the calls that were queued when the round began; calls
    // queued meanwhile wait for the next round. An error raised by a call is
    // handed to HandleException. Returns the number of calls run.
    size_t ProcessQueue();

    // ---- virtual clock and timers
    int64_t Now() const { return FNow; }
    // Moves the clock forward by ms milliseconds, firing every timer that
    // falls due on the way, in order of time (timers due at the same moment
    // in the order they were armed); a timer fires once per elapsed interval.
    void AdvanceTime(int64_t ms);

    // ---- errors
    // Records the error being handled (call it inside a catch block); the
    // process goes on.
    void HandleException(TObject* Sender);
    const std::vector<TRecordedError>& Errors() const { return FErrors; }
    void ClearErrors() { FErrors.clear(); }

    // Empties the queue and the error list and sets the clock back to 0
    // (armed timers keep their remaining time).
    void Reset();

private:
    friend class TTimer;
    void ArmTimer(TTimer* timer, int64_t interval);
    void DisarmTimer(TTimer* timer);
    bool TimerArmed(const TTimer* timer) const;

    struct QueuedCall {
        uint64_t Id;
        const void* Tag;
        std::function<void()> Proc;
    };
    struct ArmedTimer {
        TTimer* Timer;
        int64_t Due;
        uint64_t Seq;
    };
    std::deque<QueuedCall> FQueue;
    uint64_t FNextCallId = 1;
    std::vector<ArmedTimer> FTimers;
    uint64_t FNextTimerSeq = 1;
    int64_t FNow = 0;
    std::vector<TRecordedError> FErrors;
};

TApplication& Application();

// Every process-wide state of the component library back to its start:
// application queue, clock and errors, focus and capture, mouse and screen,
// system colours, dialog script and records, clipboard.
void ResetVcl();

} // namespace kavo::host::vcl
