/*
 * Implements the control tree. TControl holds bounds, visibility, font, colour and hint settings,
 * and handles messages through Perform, then WndProc, then Dispatch. TWinControl adds child
 * controls, alignment layout, focus and tab order, scroll-bar state and a drawn frame. Focus and
 * mouse capture are pointers in this file, shared by every control and cleared when their control
 * goes away or by ResetControlsState. Setters store a value, then send a CM_ message whose handler
 * invalidates, resizes or passes the change on to children, and they ask the parent to re-lay out
 * when placement changes. PaintAt walks the tree and draws graphic children before windowed ones.
 */
#include "host/vcl/Controls.h"

#include "platform/Text.h"
#include "host/vcl/CanvasBackend.h"
#include "host/vcl/ControlLook.h"
#include "host/vcl/SysUtils.h"
#include "host/vcl/TypInfo.h"

#include <algorithm>

namespace kavo::host::vcl {

namespace {

// The focused windowed control and the control that captures the mouse. These are plain pointers,
// so the control destructors and ResetControlsState clear them.
TWinControl* gFocused = nullptr;
TControl* gCapture = nullptr;

// The halves are sign-extended 16-bit values: a low word of 0xFF88 reads as -120.
int32_t LowWord(intptr_t v) { return int16_t(uint16_t(uintptr_t(v) & 0xFFFF)); }
int32_t HighWord(intptr_t v) { return int16_t(uint16_t((uintptr_t(v) >> 16) & 0xFFFF)); }

} // namespace

// Packs two values as 16-bit halves with the low one first, and truncates each. MakeWParam(3,
// -120) gives 0xFF880003, and LowWord and HighWord read back 3 and -120.
intptr_t MakeWParam(int32_t low, int32_t high)
{
    return intptr_t((uint32_t(uint16_t(low))) | (uint32_t(uint16_t(high)) << 16));
}

// The scroll code goes in the low word and the position in the high word, the layout that
// TWinControl::Dispatch unpacks for WM_VSCROLL and WM_HSCROLL.
TMessage MakeScrollMessage(uint32_t msg, int32_t scrollCode, int32_t pos)
{
    TMessage m;
    m.Msg = msg;
    m.WParam = MakeWParam(scrollCode, pos);
    return m;
}

// Only bits 0 to 15 of the shift state travel in the low word, with the signed delta above them.
// LParam carries the point with 16 bits per coordinate.
TMessage MakeWheelMessage(TShiftState shift, int32_t delta, TPoint pos)
{
    TMessage m;
    m.Msg = CM_MOUSEWHEEL;
    m.WParam = MakeWParam(int32_t(shift.Bits()), delta);
    m.LParam = MakeWParam(pos.X, pos.Y);
    return m;
}

TMouse& Mouse()
{
    static TMouse mouse;
    return mouse;
}

// One screen object for the process, created on first use. ResetControlsState overwrites it with a
// freshly constructed TScreen.
TScreen& Screen()
{
    static TScreen screen;
    return screen;
}

TWinControl* TScreen::ActiveControl() const { return gFocused; }

TControl* GetCaptureControl() { return gCapture; }
void SetCaptureControl(TControl* control) { gCapture = control; }

// Returns the shared state of this file to its starting point: no focus, no capture, a default
// mouse and screen, and no canvas backend.
void ResetControlsState()
{
    gFocused = nullptr;
    gCapture = nullptr;
    Mouse() = TMouse();
    Screen() = TScreen();
    SetCanvasBackend(nullptr);
}

// ---------------------------------------------------------------- TMargins

void TMargins::SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // An unchanged set of values fires no OnChange, so a control aligned with margins re-lays out
    // only on a real change.
    if (left == FLeft && top == FTop && right == FRight && bottom == FBottom)
        return;
    FLeft = left;
    FTop = top;
    FRight = right;
    FBottom = bottom;
    if (OnChange)
        OnChange(this);
}

void TMargins::Assign(TPersistent* Source)
{
    // Only another TMargins is copied here. Anything else goes to TPersistent::Assign, which
    // raises EConvertError when neither side knows the other.
    if (auto* m = dynamic_cast<TMargins*>(Source)) {
        SetMargins(m->FLeft, m->FTop, m->FRight, m->FBottom);
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FMargins(std::make_unique<TMargins>()), FFont(std::make_unique<TFont>())
{
    // UserClick calls Click only while csClickEvents stays in this style. The lambdas route
    // changes of the owned margins and font into MarginsChanged and FontChanged.
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FMargins->OnChange = [this](TObject* s) { MarginsChanged(s); };
    FFont->OnChange = [this](TObject* s) { FontChanged(s); };
}

// Clears the global capture and focus if they point here and takes the control out of its parent's
// list. The change handlers are cleared so that no later font or margin change calls back into
// this control.
TControl::~TControl()
{
    if (gCapture == this)
        gCapture = nullptr;
    if (gFocused == this)
        gFocused = nullptr;
    if (FParent)
        FParent->RemoveControl(this);
    FFont->OnChange = nullptr;
    FMargins->OnChange = nullptr;
}

// Publishes Hint and falls back to TComponent's table for every other name.
const TPropInfo* TControl::FindPublishedProp(const String& name) const
{
    static const std::vector<TPropInfo> table = {
        StrProp<TControl>(u"Hint", &TControl::Hint, &TControl::SetHint),
    };
    return FindPublishedIn<TComponent>(table, name, this);
}

// Rejects a new parent that is this control or lies inside it, since that would close a cycle.
// Focus held inside is dropped only when the control loses its parent altogether. After insertion
// the control takes the parent's font, colour and ShowHint if it follows them. A windowed control
// then gets its handle and first layout, and the parent re-lays out or is told about the new
// child.
void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == FParent)
        return;
    if (AParent) {
        auto* self = dynamic_cast<TWinControl*>(this);
        if (AParent == self || (self && self->ContainsControl(AParent)))
            throw EInvalidOperation(u"A control cannot have itself as its parent");
    }
    if (FParent) {
        if (!AParent)
            LeaveFocusIfWithin();
        FParent->RemoveControl(this);
    }
    if (!AParent)
        return;
    AParent->InsertControl(this);
    if (FParentFont)
        Perform(CM_PARENTFONTCHANGED);
    if (FParentColor)
        Perform(CM_PARENTCOLORCHANGED);
    TakeParentShowHint();
    if (auto* self = dynamic_cast<TWinControl*>(this))
        self->HandleNeeded();
    if (FAlign != alNone)
        AParent->Realign();
    else
        AParent->ChildPlacementChanged(this);
}

// The parent's layout uses this to place a child without asking the parent to re-lay out, so
// AlignControls does not recurse through it. Negative sizes become 0. SizeChanged runs only when
// the width or height changes, not on a move.
void TControl::UpdateBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (sized)
        SizeChanged();
}

// Unlike UpdateBounds, this tells the parent, whose layout may move or resize the control again
// within the call.
void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    const int32_t oldWidth = FWidth, oldHeight = FHeight;
    // FSizeSerial counts SizeChanged calls. If the parent's layout already reported a size change
    // through UpdateBounds, the serial has moved and SizeChanged is not called a second time.
    const unsigned serial = FSizeSerial;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (FParent && FAlign != alNone)
        FParent->Realign();
    else if (FParent)
        FParent->ChildPlacementChanged(this);
    // The parent's layout may have sized this control already (and said so).
    if (FSizeSerial == serial && (FWidth != oldWidth || FHeight != oldHeight))
        SizeChanged();
}

// Bumps the serial that SetBounds watches, then lets a windowed control lay out its children.
// OnResize is held back while the control is loading.
void TControl::SizeChanged()
{
    ++FSizeSerial;
    if (IsDestroying())
        return;
    if (auto* self = dynamic_cast<TWinControl*>(this))
        self->Realign();
    if (!IsLoading())
        Resize();
}

// The whole control at the origin; TWinControl takes off the border and the scroll bars.
TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

// True only when this control and every parent above it are Visible. A control without a parent
// needs only its own flag.
bool TControl::Showing() const
{
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FVisible)
            return false;
    return true;
}

// Hiding drops focus held in this control or below it first. CM_VISIBLECHANGED then carries 1 or 0
// in WParam, and the parent re-lays out.
void TControl::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    if (!value)
        LeaveFocusIfWithin();
    Perform(CM_VISIBLECHANGED, value ? 1 : 0);
    if (FParent && FAlign != alNone)
        FParent->Realign();
    else if (FParent)
        FParent->ChildPlacementChanged(this);
}

// Disabling drops focus held within before CM_ENABLEDCHANGED, which the base answers with
// Invalidate.
void TControl::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    if (!value)
        LeaveFocusIfWithin();
    Perform(CM_ENABLEDCHANGED);
}

// Acts only when the focused control is this windowed control or lies inside it; for a graphic
// control self is null and nothing happens. Focus is cleared before DoExit, so the OnExit handler
// sees no focused control, and a control that is being destroyed gets no OnExit.
void TControl::LeaveFocusIfWithin()
{
    if (!gFocused)
        return;
    auto* self = dynamic_cast<TWinControl*>(this);
    if (gFocused == self || (self && self->ContainsControl(gFocused))) {
        TWinControl* old = gFocused;
        gFocused = nullptr;
        if (!old->IsDestroying())
            old->DoExit();
    }
}

// The parent re-lays out even when the alignment becomes alNone, so the remaining aligned siblings
// take back the space.
void TControl::SetAlign(TAlign value)
{
    if (value == FAlign)
        return;
    FAlign = value;
    RequestAlign();
}

// Margins only affect an aligned control, so an unaligned one needs no new layout.
void TControl::SetAlignWithMargins(bool value)
{
    if (value == FAlignWithMargins)
        return;
    FAlignWithMargins = value;
    if (FAlign != alNone)
        RequestAlign();
}

void TControl::MarginsChanged(TObject*)
{
    if (FAlignWithMargins && FAlign != alNone)
        RequestAlign();
}

// Without a parent there is nothing to lay out.
void TControl::RequestAlign()
{
    if (FParent)
        FParent->Realign();
}

// When the new value equals GetText(), nothing is stored and no CM_TEXTCHANGED is sent.
void TControl::SetText(const String& value)
{
    if (value == GetText())
        return;
    FText = value;
    Perform(CM_TEXTCHANGED);
}

// A font change made directly turns ParentFont off. A copy from the parent runs with
// FFontFromParent set, so ParentFont stays on. CM_FONTCHANGED is sent in both cases.
void TControl::FontChanged(TObject*)
{
    if (!FFontFromParent)
        FParentFont = false;
    Perform(CM_FONTCHANGED);
}

// Turning ParentFont on copies the parent's font at once. Turning it off keeps the current font.
void TControl::SetParentFont(bool value)
{
    FParentFont = value;
    if (value && FParent)
        Perform(CM_PARENTFONTCHANGED);
}

// Any explicit colour ends ParentColor, even when it equals the current colour and nothing else
// happens.
void TControl::SetColor(TColor value)
{
    FParentColor = false;
    if (value == FColor)
        return;
    FColor = value;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value)
{
    FParentColor = value;
    if (value && FParent)
        Perform(CM_PARENTCOLORCHANGED);
}

// An explicit value ends ParentShowHint. The new value then flows down to the children that follow
// their parent.
void TControl::SetShowHint(bool value)
{
    FParentShowHint = false;
    if (value == FShowHint)
        return;
    FShowHint = value;
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (TControl* c : self->FControls)
            c->TakeParentShowHint();
}

void TControl::SetParentShowHint(bool value)
{
    FParentShowHint = value;
    if (value)
        TakeParentShowHint();
}

// Copies the parent's ShowHint and passes it on, recursively, to children that follow their own
// parent. A child with ParentShowHint off stops the cascade in its branch.
void TControl::TakeParentShowHint()
{
    if (!FParentShowHint || !FParent)
        return;
    FShowHint = FParent->FShowHint;
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (TControl* c : self->FControls)
            c->TakeParentShowHint();
}

// The control's own hint comes first. Otherwise, with ParentCustomHint, the search moves up the
// parent chain until some control has one.
TCustomHint* TControl::CustomHint() const
{
    if (FCustomHint)
        return FCustomHint;
    if (FParentCustomHint && FParent)
        return FParent->CustomHint();
    return nullptr;
}

// Moves the free-notification link to the new hint component, so that if it is freed, Notification
// clears FCustomHint.
void TControl::SetCustomHint(TCustomHint* value)
{
    if (value == FCustomHint)
        return;
    if (FCustomHint)
        RemoveFreeNotification(FCustomHint);
    FCustomHint = value;
    if (value)
        value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent && AComponent == FCustomHint)
        FCustomHint = nullptr;
}

void TControl::SetStyleElements(TStyleElements value)
{
    if (value == FStyleElements)
        return;
    FStyleElements = value;
    Invalidate();
}

// Only marks the control for painting and counts the request. Nothing is drawn until Update or
// PaintAt runs.
void TControl::Invalidate()
{
    if (IsDestroying())
        return;
    ++FInvalidateCount;
    FNeedsPaint = true;
}

// Paints at once, but only when the control has a paint canvas, needs painting, is not being
// destroyed and is showing.
void TControl::Update()
{
    TCanvas* canvas = PaintCanvas();
    if (!canvas || !FNeedsPaint || IsDestroying() || !Showing())
        return;
    PaintCycle(*canvas);
}

// A windowed control first erases its background through WM_ERASEBKGND, which carries the canvas
// pointer in WParam. A canvas other than the control's own is the temporary one from PaintAt;
// there PaintWindow draws and FNeedsPaint stays set. On the control's own canvas the font is
// copied in, the control is marked painted, and then Paint runs.
void TControl::PaintCycle(TCanvas& canvas)
{
    auto* self = dynamic_cast<TWinControl*>(this);
    if (self)
        Perform(WM_ERASEBKGND, reinterpret_cast<intptr_t>(&canvas));
    if (&canvas != PaintCanvas()) {
        // A window of the window system's own classes: it draws itself.
        if (self) {
            canvas.Font()->Assign(Font());
            self->PaintWindow(canvas);
        }
        return;
    }
    canvas.Font()->Assign(Font());
    FNeedsPaint = false;
    ++FPaintCount;
    Paint();
}

// Converts (X, Y) from canvas to surface coordinates and clips to the canvas's current clip
// region.
void TControl::PaintTo(TCanvas& Canvas, int32_t X, int32_t Y)
{
    PaintAt(Canvas.Surface(), Canvas.ToSurface({X, Y}), Canvas.SurfaceClip());
}

// Draws this control and every visible descendant with the control's top-left corner at position.
// The client region, shifted by ClientOffset and cut to limit, clips both this control and its
// children. Example: at position (10,20) with a 2-pixel edge, the client origin is (12,22), and a
// child at Left 5, Top 3 is drawn at (17,25).
void TControl::PaintAt(TSurface* surface, TPoint position, const std::shared_ptr<const TRegion>& limit)
{
    const TPoint offset = ClientOffset();
    const TPoint client{position.X + offset.X, position.Y + offset.Y};
    const TRect cr = ClientRect();
    TRegion area = TRegion::Rect(client.X, client.Y, client.X + cr.Width(), client.Y + cr.Height());
    if (limit)
        area = area.Intersect(*limit);
    const auto clientArea = std::make_shared<const TRegion>(std::move(area));

    auto* self = dynamic_cast<TWinControl*>(this);
    TCanvas* own = PaintCanvas();
    std::unique_ptr<TCanvas> eraser;
    TCanvas* canvas = own;
    // A windowed control without a paint canvas gets a temporary one, so its background and frame
    // are still drawn.
    if (!canvas && self) {
        eraser = std::make_unique<TControlCanvas>(this);
        canvas = eraser.get();
    }
    if (canvas) {
        // The control's own canvas goes back to where it was bound before.
        TSurface* const oldSurface = canvas->Surface();
        const TPoint oldOffset = canvas->DeviceOffset();
        const std::shared_ptr<const TRegion> oldLimit = canvas->Limit();
        try {
            // The frame and scroll bars are drawn on a canvas bound to the whole window rectangle.
            // The canvas is then rebound to the client region for the control's own painting.
            if (self && self->HasNonClientArea()) {
                TRegion window = TRegion::Rect(position.X, position.Y, position.X + Width(), position.Y + Height());
                if (limit)
                    window = window.Intersect(*limit);
                canvas->Bind(surface, position, std::make_shared<const TRegion>(std::move(window)));
                self->PaintNonClient(*canvas);
            }
            canvas->Bind(surface, client, clientArea);
            PaintCycle(*canvas);
        } catch (...) {
            canvas->Bind(oldSurface, oldOffset, oldLimit);
            throw;
        }
        canvas->Bind(oldSurface, oldOffset, oldLimit);
    }
    if (!self)
        return;
    // Iterates over a copy, and the Parent check skips children removed while painting. Graphic
    // children are drawn in the first pass and windowed ones in the second, so windowed children
    // cover their graphic siblings.
    const std::vector<TControl*> children = self->FControls;
    for (bool windowed : {false, true})
        for (TControl* c : children)
            if (c->Parent() == self && c->Visible() && (dynamic_cast<TWinControl*>(c) != nullptr) == windowed)
                c->PaintAt(surface, {client.X + c->Left(), client.Y + c->Top()}, clientArea);
}

// Point is in this control's client coordinates. Each step adds the control's position and its own
// client offset. Example: (1,1) in a control at Left 10, Top 5 with a 2-pixel edge becomes (13,8)
// in the parent's client area. EInvalidOperation is raised if the chain ends before AParent.
TPoint TControl::ClientToParent(TPoint Point, const TWinControl* AParent) const
{
    for (const TControl* c = this; c != AParent; c = c->FParent) {
        if (!c->FParent)
            throw EInvalidOperation(u"The control " + Name() + u" is not inside " + (AParent ? AParent->Name() : u""));
        const TPoint offset = c->ClientOffset();
        Point = {Point.X + c->FLeft + offset.X, Point.Y + c->FTop + offset.Y};
    }
    return Point;
}

// Zero, negative or equal factors do nothing. ScaleBy(3, 2) scales by 1.5: the control keeps its
// position while its size and everything inside it scale.
void TControl::ScaleBy(int32_t M, int32_t D)
{
    if (M <= 0 || D <= 0 || M == D)
        return;
    ChangeScale(M, D, true);
}

// Margins and size always scale; the position scales only below the root. Example with M = 3 and D
// = 2: a child at Left 10 with Width 40 moves to Left 15 with Width 60.
void TControl::ChangeScale(int32_t M, int32_t D, bool IsRoot)
{
    FMargins->SetMargins(MulDiv(FMargins->Left(), M, D), MulDiv(FMargins->Top(), M, D),
        MulDiv(FMargins->Right(), M, D), MulDiv(FMargins->Bottom(), M, D));
    // A font taken from the parent arrives scaled with the parent's.
    if (IsRoot || !FParentFont)
        FFont->SetHeight(MulDiv(FFont->Height(), M, D));
    const int32_t left = IsRoot ? FLeft : MulDiv(FLeft, M, D);
    const int32_t top = IsRoot ? FTop : MulDiv(FTop, M, D);
    SetBounds(left, top, MulDiv(FWidth, M, D), MulDiv(FHeight, M, D));
}

// Sends the message through the virtual WndProc, so overrides see it, and returns whatever Result
// the handlers left.
intptr_t TControl::Perform(uint32_t Msg, intptr_t WParam, intptr_t LParam)
{
    TMessage m;
    m.Msg = Msg;
    m.WParam = WParam;
    m.LParam = LParam;
    WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) { Dispatch(Message); }

// Messages not listed are ignored. CM_MOUSEWHEEL is the reverse of MakeWheelMessage: shift bits
// come from the low word of WParam, the signed delta from its high word, and the point from the
// two halves of LParam.
void TControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_MOUSEWHEEL: {
        TCMMouseWheel m;
        m.Msg = Message.Msg;
        m.ShiftState = TShiftState::FromBits(uint64_t(uint16_t(LowWord(Message.WParam))));
        m.WheelDelta = HighWord(Message.WParam);
        m.Pos = Point(LowWord(Message.LParam), HighWord(Message.LParam));
        CMMouseWheel(m);
        Message.Result = m.Result;
        break;
    }
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_TEXTCHANGED: CMTextChanged(Message); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    default: break;
    }
}

// A Result of 1 tells the sender that a handler used the wheel.
void TControl::CMMouseWheel(TCMMouseWheel& Message)
{
    if (DoMouseWheel(Message.ShiftState, Message.WheelDelta, Message.Pos))
        Message.Result = 1;
}

// Recomputes the size for the new font, then repaints.
void TControl::CMFontChanged(TMessage&)
{
    AdjustSize();
    Invalidate();
}

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMTextChanged(TMessage&)
{
    AdjustSize();
    Invalidate();
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMVisibleChanged(TMessage&) {}

// FFontFromParent is set around the copy so that FontChanged keeps ParentFont on. It is cleared
// again even when Assign throws.
void TControl::CMParentFontChanged(TMessage&)
{
    if (!FParentFont || !FParent)
        return;
    FFontFromParent = true;
    try {
        FFont->Assign(FParent->Font());
    } catch (...) {
        FFontFromParent = false;
        throw;
    }
    FFontFromParent = false;
}

// An equal colour sends nothing, which ends the cascade down the tree. FColor is set directly, so
// ParentColor stays on, unlike with SetColor.
void TControl::CMParentColorChanged(TMessage&)
{
    if (!FParentColor || !FParent || FParent->Color() == FColor)
        return;
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED);
}

bool TControl::MouseCapture() const { return gCapture == this; }

// Releasing capture clears it only when this control holds it, so another control's capture stays.
void TControl::SetMouseCapture(bool value)
{
    if (value)
        gCapture = this;
    else if (gCapture == this)
        gCapture = nullptr;
}

// Handlers are skipped once the component is being destroyed.
void TControl::Click()
{
    if (OnClick && !IsDestroying())
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick && !IsDestroying())
        OnDblClick(this);
}

// Also held back while loading; EndLoad reaches Loaded, and later size changes call this again.
void TControl::Resize()
{
    if (OnResize && !IsDestroying() && !IsLoading())
        OnResize(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

// handled stays false without a handler; OnMouseWheel may set it to claim the wheel.
bool TControl::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

void TControl::UserClick()
{
    if (FControlStyle.Contains(csClickEvents))
        Click();
}

// ------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// Children are freed last-inserted first. Each one is taken out of the list and its FParent
// cleared before Free, so its own destructor does not reach RemoveControl on this control.
TWinControl::~TWinControl()
{
    if (gFocused == this)
        gFocused = nullptr;
    while (!FControls.empty()) {
        TControl* c = FControls.back();
        FControls.pop_back();
        c->FParent = nullptr;
        c->Free();
    }
    FHandleCreated = false;
}

// The guard stops at a subtree that is already marked. The base marks this component and what it
// owns, and this override also marks every parented child, owned here or not.
void TWinControl::Destroying()
{
    if (IsDestroying())
        return;
    TControl::Destroying();
    for (TControl* c : FControls)
        c->Destroying();
}

// Raises EListError for an index outside 0 to ControlCount() - 1.
TControl* TWinControl::Controls(int index) const
{
    if (index < 0 || index >= ControlCount())
        throw EListError(u"List index out of bounds (" + platform::IntToStr(index) + u")");
    return FControls[size_t(index)];
}

// Walks up from control and succeeds when some ancestor's parent is this one. That covers
// descendants at any depth but not this control itself.
bool TWinControl::ContainsControl(const TControl* control) const
{
    for (const TControl* c = control; c; c = c->Parent())
        if (c->Parent() == this)
            return true;
    return false;
}

// Searches direct children only, comparing names with SameText. An empty name never matches.
TControl* TWinControl::FindChildControl(const String& name) const
{
    for (TControl* c : FControls)
        if (!name.empty() && platform::SameText(c->Name(), name))
            return c;
    return nullptr;
}

// Only links the child; SetParent handles fonts, handle creation and layout.
void TWinControl::InsertControl(TControl* control)
{
    FControls.push_back(control);
    control->FParent = this;
}

// A control that is not a child is ignored. Otherwise the remaining children are re-laid out, or
// the parent is told about the removed unaligned child.
void TWinControl::RemoveControl(TControl* control)
{
    auto it = std::find(FControls.begin(), FControls.end(), control);
    if (it == FControls.end())
        return;
    FControls.erase(it);
    control->FParent = nullptr;
    if (control->Align() != alNone)
        Realign();
    else
        ChildPlacementChanged(control);
}

// The handle here is only a flag. Creating it fills FParams from CreateParams and runs the first
// layout.
void TWinControl::HandleNeeded()
{
    if (!FHandleCreated)
        CreateWnd();
}

void TWinControl::CreateParams(TCreateParams& Params) { Params = TCreateParams(); }

void TWinControl::CreateWnd()
{
    CreateParams(FParams);
    FHandleCreated = true;
    Realign();
}

void TWinControl::DestroyWnd() { FHandleCreated = false; }

// Only a control that already has a handle is recreated, which picks up changed CreateParams.
void TWinControl::RecreateWnd()
{
    if (!FHandleCreated)
        return;
    DestroyWnd();
    CreateWnd();
}

// WS_BORDER adds 1 pixel and WS_EX_CLIENTEDGE adds 2 on each side, so both together give 3. Before
// the handle exists the styles do not count.
int32_t TWinControl::BorderEdge() const
{
    if (!FHandleCreated)
        return 0;
    int32_t edge = 0;
    if (FParams.Style & WS_BORDER)
        edge += 1;
    if (FParams.ExStyle & WS_EX_CLIENTEDGE)
        edge += 2;
    return edge;
}

TPoint TWinControl::ClientOffset() const { return {BorderEdge(), BorderEdge()}; }

// Example: a 100x50 control with border and client edge and a horizontal scroll bar has an edge of
// 3, so its client area is 94 wide and 44 - ScrollBarSize high. Neither size drops below 0.
TRect TWinControl::ClientRect() const
{
    TRect r = Rect(0, 0, Width(), Height());
    if (!FHandleCreated)
        return r;
    const int32_t edge = BorderEdge();
    r.Right -= 2 * edge;
    r.Bottom -= 2 * edge;
    if (FParams.Style & WS_VSCROLL)
        r.Right -= ScrollBarSize;
    if (FParams.Style & WS_HSCROLL)
        r.Bottom -= ScrollBarSize;
    r.Right = std::max(0, r.Right);
    r.Bottom = std::max(0, r.Bottom);
    return r;
}

void TWinControl::AdjustClientRect(TRect&) const {}

void TWinControl::ChangeScale(int32_t M, int32_t D, bool IsRoot)
{
    // The children first, so that handlers of this control's resize see
    // them at their new sizes.
    DisableAlign();
    // Layout stays disabled while the children and then this control rescale, and runs once in
    // EnableAlign. EnableAlign also runs when a child throws, so the align level always goes back
    // down.
    try {
        const std::vector<TControl*> children = FControls;
        for (TControl* c : children)
            if (c->Parent() == this)
                c->ChangeScale(M, D, false);
        TControl::ChangeScale(M, D, IsRoot);
    } catch (...) {
        EnableAlign();
        throw;
    }
    EnableAlign();
}

// True when a border or scroll bars take space; PaintAt then draws the non-client part.
bool TWinControl::HasNonClientArea() const
{
    const TRect client = ClientRect();
    return BorderEdge() > 0 || client.Width() != Width() || client.Height() != Height();
}

// Works from the outside in: a one-pixel window frame for WS_BORDER, then an outer shadow and
// highlight bevel and an inner dark and light bevel for the client edge. Scroll bars sit beside
// the client area, with a face-coloured square where the two meet.
void TWinControl::PaintNonClient(TCanvas& Canvas)
{
    TRect r = Rect(0, 0, Width(), Height());
    if (FHandleCreated && (FParams.Style & WS_BORDER)) {
        DrawFrame(Canvas, r, clWindowFrame);
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
    if (FHandleCreated && (FParams.ExStyle & WS_EX_CLIENTEDGE)) {
        DrawBevel(Canvas, r, clBtnShadow, clBtnHighlight);
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        DrawBevel(Canvas, r, cl3DDkShadow, cl3DLight);
    }
    const TPoint offset = ClientOffset();
    const TRect client = ClientRect();
    const int32_t right = offset.X + client.Width(), bottom = offset.Y + client.Height();
    const bool vertical = FHandleCreated && (FParams.Style & WS_VSCROLL);
    const bool horizontal = FHandleCreated && (FParams.Style & WS_HSCROLL);
    if (vertical)
        DrawScrollBar(Canvas, Rect(right, offset.Y, right + ScrollBarSize, bottom), true, FScroll[SB_VERT]);
    if (horizontal)
        DrawScrollBar(Canvas, Rect(offset.X, bottom, right, bottom + ScrollBarSize), false, FScroll[SB_HORZ]);
    if (vertical && horizontal) {
        Canvas.Brush()->SetStyle(bsSolid);
        Canvas.Brush()->SetColor(clBtnFace);
        Canvas.FillRect(Rect(right, bottom, right + ScrollBarSize, bottom + ScrollBarSize));
    }
}

// While alignment is disabled or a layout is already running, the request is only recorded in
// FAlignPending. EnableAlign or the next pass of the loop below runs it later.
void TWinControl::Realign()
{
    if (IsDestroying())
        return;
    if (FAlignLevel > 0 || FAligning) {
        FAlignPending = true;
        return;
    }
    // Handlers reached from the layout (Resize) may change the children again;
    // a few more passes settle that, without looping forever.
    for (int pass = 0; pass < 8; ++pass) {
        // At most 8 passes. The pending flag is cleared before each pass, so only requests made
        // during this pass cause another.
        FAlignPending = false;
        FAligning = true;
        TRect r = ClientRect();
        AdjustClientRect(r);
        try {
            AlignControls(nullptr, r);
        } catch (...) {
            FAligning = false;
            throw;
        }
        FAligning = false;
        if (!FAlignPending || IsDestroying())
            break;
    }
    FAlignPending = false;
}

// Calls beyond the matching DisableAlign do nothing. The last call runs a layout that was
// requested while alignment was disabled.
void TWinControl::EnableAlign()
{
    if (FAlignLevel > 0 && --FAlignLevel == 0 && FAlignPending) {
        FAlignPending = false;
        Realign();
    }
}

// Places children in a fixed kind order (top, bottom, left, right, client), in list order within
// each kind, shrinking r as it goes. Example: client 200x100 and an alTop child 20 high with
// margins of 3 goes to (3,3), 194 wide, and r.Top becomes 26. An alClient child then takes all
// that is left.
void TWinControl::AlignControls(TControl*, TRect& r)
{
    static constexpr TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
    const std::vector<TControl*> children = FControls;
    for (TAlign kind : order) {
        for (TControl* c : children) {
            if (c->Parent() != this || !c->Visible() || c->Align() != kind)
                continue;
            int32_t ml = 0, mt = 0, mr = 0, mb = 0;
            if (c->AlignWithMargins()) {
                ml = c->Margins()->Left();
                mt = c->Margins()->Top();
                mr = c->Margins()->Right();
                mb = c->Margins()->Bottom();
            }
            const int32_t w = c->Width(), h = c->Height();
            switch (kind) {
            case alTop:
                c->UpdateBounds(r.Left + ml, r.Top + mt, r.Width() - ml - mr, h);
                r.Top += c->Height() + mt + mb;
                break;
            case alBottom:
                c->UpdateBounds(r.Left + ml, r.Bottom - mb - h, r.Width() - ml - mr, h);
                r.Bottom -= c->Height() + mt + mb;
                break;
            case alLeft:
                c->UpdateBounds(r.Left + ml, r.Top + mt, w, r.Height() - mt - mb);
                r.Left += c->Width() + ml + mr;
                break;
            case alRight:
                c->UpdateBounds(r.Right - mr - w, r.Top + mt, w, r.Height() - mt - mb);
                r.Right -= c->Width() + ml + mr;
                break;
            case alClient:
                c->UpdateBounds(r.Left + ml, r.Top + mt, r.Width() - ml - mr, r.Height() - mt - mb);
                break;
            default: break;
            }
        }
    }
}

// Every control up the chain must be visible and enabled; TabStop plays no part here.
bool TWinControl::CanFocus() const
{
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

bool TWinControl::Focused() const { return gFocused == this; }

// Raises when the control cannot take focus, and does nothing when it already has it. The old
// control gets OnExit before focus moves. Each ancestor may then scroll this control into view,
// and OnEnter comes last.
void TWinControl::SetFocus()
{
    if (!CanFocus())
        throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
    if (gFocused == this)
        return;
    TWinControl* old = gFocused;
    if (old)
        old->DoExit();
    gFocused = this;
    for (TWinControl* p = Parent(); p; p = p->Parent())
        p->AutoScrollInView(this);
    DoEnter();
}

namespace {

// Collects depth first in tab order. Children are sorted by TabOrder, with negative values last
// and ties kept in insertion order, and each stop is followed by the stops inside it. A hidden or
// disabled child is skipped with its whole subtree; a child without TabStop is skipped, but its
// children are still searched.
void CollectTabStops(const TWinControl& aParent, std::vector<TWinControl*>& aStops)
{
    std::vector<TWinControl*> children;
    for (int i = 0; i < aParent.ControlCount(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(aParent.Controls(i)))
            children.push_back(w);
    std::stable_sort(children.begin(), children.end(), [](const TWinControl* a, const TWinControl* b) {
        const int64_t ka = a->TabOrder() < 0 ? INT64_MAX : a->TabOrder();
        const int64_t kb = b->TabOrder() < 0 ? INT64_MAX : b->TabOrder();
        return ka < kb;
    });
    for (TWinControl* child : children) {
        if (!child->Visible() || !child->Enabled())
            continue;
        if (child->TabStop())
            aStops.push_back(child);
        CollectTabStops(*child, aStops);
    }
}

} // namespace

// Steps through the stops and wraps at either end. Returns null when there are no stops, or when
// the only stop is ACurrent.
TWinControl* TWinControl::FindNextControl(TWinControl* ACurrent, bool AGoForward) const
{
    std::vector<TWinControl*> stops;
    CollectTabStops(*this, stops);
    std::erase_if(stops, [](const TWinControl* c) { return !c->CanFocus(); });
    if (stops.empty())
        return nullptr;
    const auto at = std::find(stops.begin(), stops.end(), ACurrent);
    const ptrdiff_t n = ptrdiff_t(stops.size());
    // From outside the list, Tab starts at the first stop and Shift+Tab at the last.
    const ptrdiff_t from = at == stops.end() ? (AGoForward ? -1 : n) : at - stops.begin();
    // The double modulo keeps the index positive: going backward from index 0 of 3 stops gives ((0
    // - 1) % 3 + 3) % 3 = 2, the last stop.
    TWinControl* next = stops[size_t(((from + (AGoForward ? 1 : -1)) % n + n) % n)];
    return next == ACurrent ? nullptr : next;
}

// Returns false and keeps the focus where it is when no other stop exists.
bool TWinControl::SelectNext(TWinControl* ACurrent, bool AGoForward)
{
    TWinControl* next = FindNextControl(ACurrent, AGoForward);
    if (!next)
        return false;
    next->SetFocus();
    return true;
}

void TWinControl::SetParentBackground(bool value)
{
    if (value == FParentBackground)
        return;
    FParentBackground = value;
    Invalidate();
}

// Stores the parts named in fMask, then normalises: nMax is at least nMin, nPage is at most the
// range, and nPos lies between nMin and nMax - nPage + 1. Example: range 0 to 99 with page 10
// clamps a position of 95 to 90. Any bar other than the two returns 0 and changes nothing.
int32_t TWinControl::SetScrollInfo(int bar, const TScrollInfo& info, bool)
{
    if (bar != SB_HORZ && bar != SB_VERT)
        return 0;
    TScrollInfo& s = FScroll[bar];
    if (info.fMask & SIF_RANGE) {
        s.nMin = info.nMin;
        s.nMax = info.nMax;
    }
    if (info.fMask & SIF_PAGE)
        s.nPage = info.nPage;
    if (info.fMask & SIF_POS)
        s.nPos = info.nPos;
    if (s.nMax < s.nMin)
        s.nMax = s.nMin;
    const int64_t span = int64_t(s.nMax) - s.nMin + 1;
    if (int64_t(s.nPage) > span)
        s.nPage = uint32_t(span);
    const int64_t highest = int64_t(s.nMax) - std::max<int64_t>(int64_t(s.nPage) - 1, 0);
    s.nPos = int32_t(std::clamp<int64_t>(s.nPos, s.nMin, std::max<int64_t>(s.nMin, highest)));
    return s.nPos;
}

// Fills only the parts named in fMask; the other fields of info keep their values.
bool TWinControl::GetScrollInfo(int bar, TScrollInfo& info) const
{
    if (bar != SB_HORZ && bar != SB_VERT)
        return false;
    const TScrollInfo& s = FScroll[bar];
    if (info.fMask & SIF_RANGE) {
        info.nMin = s.nMin;
        info.nMax = s.nMax;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = s.nPage;
    if (info.fMask & SIF_POS)
        info.nPos = s.nPos;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = s.nTrackPos;
    return true;
}

// Only stores the track position, which GetScrollInfo reports under SIF_TRACKPOS.
void TWinControl::SetScrollTrackPos(int bar, int32_t pos)
{
    if (bar == SB_HORZ || bar == SB_VERT)
        FScroll[bar].nTrackPos = pos;
}

// Key is passed by reference, so a change made by the handler reaches the caller.
void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char16_t& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::DoEnter()
{
    if (OnEnter && !IsDestroying())
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit && !IsDestroying())
        OnExit(this);
}

// Unpacks scroll messages into a code in the low word and a position in the high word. For
// WM_ERASEBKGND, WParam holds the TCanvas pointer that PaintCycle put there. Every other message
// goes to TControl::Dispatch.
void TWinControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_VSCROLL:
    case WM_HSCROLL: {
        TWMScroll m;
        m.Msg = Message.Msg;
        m.ScrollCode = LowWord(Message.WParam);
        m.Pos = HighWord(Message.WParam);
        if (Message.Msg == WM_VSCROLL)
            WMVScroll(m);
        else
            WMHScroll(m);
        Message.Result = m.Result;
        break;
    }
    case WM_GETDLGCODE:
    case WM_ERASEBKGND: {
        if (Message.Msg == WM_GETDLGCODE) {
            TWMGetDlgCode m;
            m.Msg = Message.Msg;
            WMGetDlgCode(m);
            Message.Result = m.Result;
        } else {
            TWMEraseBkgnd m;
            m.Msg = Message.Msg;
            m.Canvas = reinterpret_cast<TCanvas*>(Message.WParam);
            WMEraseBkgnd(m);
            Message.Result = m.Result;
        }
        break;
    }
    default: TControl::Dispatch(Message); break;
    }
}

void TWinControl::WMVScroll(TWMScroll&) {}
void TWinControl::WMHScroll(TWMScroll&) {}
void TWinControl::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = 0; }
// Returns 1 even without a canvas. The brush is copied into a local TBrush, the client rectangle
// is filled in Color with a solid brush, and the copied brush is put back.
void TWinControl::WMEraseBkgnd(TWMEraseBkgnd& Message)
{
    Message.Result = 1;
    TCanvas* canvas = Message.Canvas;
    if (!canvas)
        return;
    TBrush brush;
    brush.Assign(canvas->Brush());
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(ClientRect());
    canvas->Brush()->Assign(&brush);
}

// Children hear of the change as CM_PARENTFONTCHANGED, and only those with ParentFont copy the new
// font.
void TWinControl::CMFontChanged(TMessage& Message)
{
    TControl::CMFontChanged(Message);
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& Message)
{
    TControl::CMColorChanged(Message);
    NotifyControls(CM_PARENTCOLORCHANGED);
}

// Iterates over a copy, and the Parent check skips children that a handler moved elsewhere.
void TWinControl::NotifyControls(uint32_t Msg)
{
    const std::vector<TControl*> children = FControls;
    for (TControl* c : children)
        if (c->Parent() == this)
            c->Perform(Msg);
}

// ------------------------------------------------------ paint-capable bases

String TControlCanvas::LogSource() const
{
    // Uses the control's name, or its class name when the control has no name.
    return FControl->Name().empty() ? FControl->ClassName() : FControl->Name();
}

// The canvas belongs to the control and is deleted with it.
TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) { FCanvas = new TControlCanvas(this); }

TCustomControl::~TCustomControl() { delete FCanvas; }

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) { FCanvas = new TControlCanvas(this); }

TGraphicControl::~TGraphicControl() { delete FCanvas; }

// ------------------------------------------------------------------- hints

TCustomHintWindow::TCustomHintWindow(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Hint windows start hidden. SetColor also ends ParentColor, so the info background stays.
    SetVisible(false);
    SetColor(clInfoBk);
}

// The owning hint component draws the window's content.
void TCustomHintWindow::Paint()
{
    if (HintParent)
        HintParent->PaintHint(this);
}

TCustomHint::TCustomHint(TComponent* AOwner) : TComponent(AOwner) {}

// Splits at the first '|': "Save|Writes the file" gives the title "Save" and the description
// "Writes the file". Without a '|' the whole hint is the title and the description is empty.
void TCustomHint::SplitHint(const String& hint, String& title, String& description)
{
    const size_t bar = hint.find(u'|');
    if (bar == String::npos) {
        title = hint;
        description.clear();
    } else {
        title = hint.substr(0, bar);
        description = hint.substr(bar + 1);
    }
}

// A null control is ignored. The window is created on first use and owned by this component. The
// free-notification link moves from the old target to the new one, so a freed target hides the
// hint. The window is sized, shown and painted at once.
void TCustomHint::ShowHint(TControl* AControl)
{
    if (!AControl)
        return;
    SplitHint(AControl->Hint(), Title, Description);
    if (!FWindow)
        FWindow = new TCustomHintWindow(this);
    if (FWindow->Target && FWindow->Target != AControl)
        RemoveFreeNotification(FWindow->Target);
    FWindow->Target = AControl;
    FreeNotification(AControl);
    FWindow->HintParent = this;
    FWindow->Title = Title;
    FWindow->Description = Description;
    FWindow->PopAbove = false;
    SetHintSize(FWindow);
    FWindow->SetVisible(true);
    FWindow->Invalidate();
    FWindow->Update();
    FShowing = true;
}

void TCustomHint::HideHint()
{
    if (FWindow)
        FWindow->SetVisible(false);
    FShowing = false;
}

int32_t TCustomHint::MonitorPixelsPerInch() const { return Screen().PixelsPerInch(); }

// The width is the wider of the two texts plus 8 and the height is their sum plus 8. A 60x14 title
// and a 90x14 description give a 98x36 window, with its position unchanged.
void TCustomHint::SetHintSize(TCustomHintWindow* HintWindow)
{
    const TSize title = MeasureText(*HintWindow->Font(), HintWindow->Title);
    const TSize description =
        HintWindow->Description.empty() ? TSize{} : MeasureText(*HintWindow->Font(), HintWindow->Description);
    HintWindow->SetBounds(HintWindow->Left(), HintWindow->Top(), std::max(title.cx, description.cx) + 8,
        title.cy + description.cy + 8);
}

void TCustomHint::PaintHint(TCustomHintWindow*) {}

// If the window itself is freed, it is forgotten. If the target is freed, the window keeps
// existing but is hidden and loses its target.
void TCustomHint::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove || !FWindow)
        return;
    if (AComponent == FWindow) {
        FWindow = nullptr;
        FShowing = false;
    } else if (AComponent == FWindow->Target) {
        FWindow->Target = nullptr;
        HideHint();
    }
}

} // namespace kavo::host::vcl
