#pragma once
// Controls: TControl, TWinControl, TCustomControl and TGraphicControl, with
// parent/child order, bounds, client rectangle, visibility, alignment with
// margins and a layout pass, fonts and colours inherited from the parent,
// hint properties, focus, mouse capture, key and mouse handlers, scroll-bar
// information, window messages, and the hint component with its window.
//
// Headless: a windowed control's "window" is a set of window styles. A
// windowed control counts as having its window from construction
// (HandleAllocated() is true), so item lists can be worked on while a frame is
// built; CreateWnd, which takes the styles from CreateParams, runs once the
// control is fully constructed: when it is given a parent, or when
// HandleNeeded() is called (never from a constructor, where the overrides of
// a derived class could not run).
//
// Children are kept in the order they were parented; aligned children are
// laid out in that order (top-aligned ones stack downwards, and close up when
// one is hidden), then the client-aligned ones fill what is left.

#include "host/vcl/Classes.h"
#include "host/vcl/Graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kavo::host::vcl {

class TWinControl;
class TCustomHint;

// ------------------------------------------------------------- enumerations

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TBorderStyle { bsNone, bsSingle };
enum TStyleElement { seFont, seClient, seBorder };
using TStyleElements = TSet<TStyleElement>;
enum TControlStyleFlag { csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
    csSetCaption, csOpaque, csDoubleClicks };
using TControlStyle = TSet<TControlStyleFlag>;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crIBeam = -4;
constexpr TCursor crHandPoint = -21;

// Virtual key codes.
constexpr uint16_t VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                   VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
                   VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                   VK_DOWN = 0x28, VK_DELETE = 0x2E;

// ------------------------------------------------------------------ messages

constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_GETDLGCODE = 0x0087;
constexpr uint32_t WM_HSCROLL = 0x0114;
constexpr uint32_t WM_VSCROLL = 0x0115;
constexpr uint32_t CM_BASE = 0xB000;
constexpr uint32_t CM_ENABLEDCHANGED = CM_BASE + 3;
constexpr uint32_t CM_COLORCHANGED = CM_BASE + 4;
constexpr uint32_t CM_FONTCHANGED = CM_BASE + 5;
constexpr uint32_t CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr uint32_t CM_PARENTFONTCHANGED = CM_BASE + 10;
constexpr uint32_t CM_VISIBLECHANGED = CM_BASE + 12;
constexpr uint32_t CM_TEXTCHANGED = CM_BASE + 18;
constexpr uint32_t CM_MOUSEWHEEL = CM_BASE + 67;

// Scroll-bar request codes (WM_VSCROLL / WM_HSCROLL).
constexpr int SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2, SB_PAGELEFT = 2,
              SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6,
              SB_LEFT = 6, SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8;
// Scroll bars.
constexpr int SB_HORZ = 0, SB_VERT = 1;
// Scroll-info masks.
constexpr uint32_t SIF_RANGE = 0x01, SIF_PAGE = 0x02, SIF_POS = 0x04, SIF_DISABLENOSCROLL = 0x08,
                   SIF_TRACKPOS = 0x10, SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
// Dialog codes (WM_GETDLGCODE).
constexpr intptr_t DLGC_WANTARROWS = 0x01, DLGC_WANTTAB = 0x02, DLGC_WANTALLKEYS = 0x04, DLGC_WANTCHARS = 0x80;
// Window styles that change the client area.
constexpr uint32_t WS_BORDER = 0x00800000, WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000;
constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200;
// Non-client sizes at 96 DPI.
constexpr int32_t ScrollBarSize = 17;

struct TMessage {
    uint32_t Msg = 0;
    intptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

struct TWMScroll {
    uint32_t Msg = 0;
    int32_t ScrollCode = 0;
    int32_t Pos = 0;
    intptr_t Result = 0;
};

struct TWMNoParams {
    uint32_t Msg = 0;
    intptr_t Result = 0;
};
using TWMGetDlgCode = TWMNoParams;

// The canvas to erase on travels in WParam (where the window system passes
// its device context); a message without one only asks for the answer.
struct TWMEraseBkgnd {
    uint32_t Msg = 0;
    TCanvas* Canvas = nullptr;
    intptr_t Result = 0;
};

struct TCMMouseWheel {
    uint32_t Msg = 0;
    TShiftState ShiftState;
    int32_t WheelDelta = 0;
    TPoint Pos;
    intptr_t Result = 0;
};

// Packing of the typed messages into TMessage (low word, high word).
intptr_t MakeWParam(int32_t low, int32_t high);
TMessage MakeScrollMessage(uint32_t msg, int32_t scrollCode, int32_t pos);
TMessage MakeWheelMessage(TShiftState shift, int32_t delta, TPoint pos);

struct TScrollInfo {
    uint32_t fMask = SIF_ALL;
    int32_t nMin = 0;
    int32_t nMax = 0;
    uint32_t nPage = 0;
    int32_t nPos = 0;
    int32_t nTrackPos = 0;
};

struct TCreateParams {
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
};

// ---------------------------------------------------------------- events

using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char16_t& Key)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos, bool& Handled)>;

// Space around a control that is aligned with margins (3 pixels each by default).
class TMargins : public TPersistent {
public:
    String ClassName() const override { return u"TMargins"; }
    int32_t Left() const { return FLeft; }
    int32_t Top() const { return FTop; }
    int32_t Right() const { return FRight; }
    int32_t Bottom() const { return FBottom; }
    void SetLeft(int32_t v) { SetMargins(v, FTop, FRight, FBottom); }
    void SetTop(int32_t v) { SetMargins(FLeft, v, FRight, FBottom); }
    void SetRight(int32_t v) { SetMargins(FLeft, FTop, v, FBottom); }
    void SetBottom(int32_t v) { SetMargins(FLeft, FTop, FRight, v); }
    void SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

private:
    int32_t FLeft = 3, FTop = 3, FRight = 3, FBottom = 3;
};

// -------------------------------------------------------------- TControl

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    String ClassName() const override { return u"TControl"; }
    const TPropInfo* FindPublishedProp(const String& name) const override;

    TWinControl* Parent() const { return FParent; }
    // Moves the control to another parent (nullptr: none). The control takes
    // the parent's font, colour and show-hint switch where it follows the
    // parent, and a windowed control gets its window.
    virtual void SetParent(TWinControl* AParent);

    int32_t Left() const { return FLeft; }
    int32_t Top() const { return FTop; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    void SetLeft(int32_t v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int32_t v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int32_t v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int32_t v) { SetBounds(FLeft, FTop, FWidth, v); }
    // Negative sizes become 0. A changed size lays the children out again and
    // then fires Resize; an aligned control's change lays out its parent.
    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual TRect ClientRect() const;
    int32_t ClientWidth() const { return ClientRect().Width(); }
    int32_t ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(int32_t v) { SetWidth(FWidth + v - ClientWidth()); }
    void SetClientHeight(int32_t v) { SetHeight(FHeight + v - ClientHeight()); }

    // The control's own flag; Showing() also needs every parent visible.
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);
    TMargins* Margins() const { return FMargins.get(); }
    bool AlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool value);

    // Caption and Text are one value (controls publish one or the other).
    String Caption() const { return FText; }
    void SetCaption(const String& value) { SetText(value); }
    String Text() const { return GetText(); }
    virtual void SetText(const String& value);

    // Assigning a font, or changing the control's font, ends ParentFont.
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* value) { FFont->Assign(value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);  // ends ParentColor
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);

    String Hint() const { return FHint; }
    void SetHint(const String& value) { FHint = value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);  // ends ParentShowHint; children that follow take it
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value);
    // The control's own custom hint, or - when it has none and ParentCustomHint
    // is on - its parent's. The control asks its own for a free notification,
    // so a freed hint is never returned.
    TCustomHint* CustomHint() const;
    TCustomHint* OwnCustomHint() const { return FCustomHint; }
    void SetCustomHint(TCustomHint* value);
    bool ParentCustomHint() const { return FParentCustomHint; }
    void SetParentCustomHint(bool value) { FParentCustomHint = value; }

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value) { FCursor = value; }
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle value) { FControlStyle = value; }
    TStyleElements StyleElements() const { return FStyleElements; }
    void SetStyleElements(TStyleElements value);

    // Every request to repaint is counted, so tests can tell when a control
    // asked to be redrawn; it marks the control as needing a paint.
    void Invalidate();
    void Repaint() { Invalidate(); }
    int InvalidateCount() const { return FInvalidateCount; }
    void ResetInvalidateCount() { FInvalidateCount = 0; }
    // Paints now when the control is showing, has a canvas and needs a
    // paint: the paint cycle runs on its own canvas (which draws on nothing
    // unless bound, but is recorded by the draw log).
    virtual void Update();
    bool NeedsPaint() const { return FNeedsPaint; }
    // Paints the control with its top-left corner at (X, Y) of Canvas
    // (logical coordinates) onto Canvas's surface, then its visible children
    // at their places in its client area: the graphic children first, then
    // the windowed ones, each in child order; every control is limited to
    // its client area, within its parent's and Canvas's clip. The paint
    // cycle of one control: a windowed control first gets its border and
    // scroll bars drawn (PaintNonClient), then WM_ERASEBKGND with the canvas
    // (the default fills the client area with Color); then the canvas takes
    // the control's font and a control with a canvas of its own runs
    // Paint(), a standard control of the window system PaintWindow(). The
    // control itself is painted even when hidden, its hidden children are not.
    void PaintTo(TCanvas& Canvas, int32_t X, int32_t Y);
    // Number of times Paint() ran.
    int PaintCount() const { return FPaintCount; }
    // Where the client area begins within the control's bounds (past its border).
    virtual TPoint ClientOffset() const { return {}; }
    // A point in this control's client coordinates in those of AParent, a
    // control around it; EInvalidOperation when AParent is not around it.
    TPoint ClientToParent(TPoint Point, const TWinControl* AParent) const;

    // Scales the control and everything in it by M / D, as the component
    // library does when a form made at one DPI is shown at another: the sizes
    // of the control and of its children, the children's places, margins, and
    // the fonts (the control's own, and every child's that is not taken from
    // its parent). The control itself keeps its place.
    void ScaleBy(int32_t M, int32_t D);

    intptr_t Perform(uint32_t Msg, intptr_t WParam = 0, intptr_t LParam = 0);
    virtual void WndProc(TMessage& Message);

    bool MouseCapture() const;
    void SetMouseCapture(bool value);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;

protected:
    friend class TWinControl;
    friend class TUserDriver;

    virtual String GetText() const { return FText; }
    virtual void Click();
    virtual void DblClick();
    virtual void Resize();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
    // What a click of the user does (the driver calls it between mouse down
    // and mouse up): controls with click events fire Click; check boxes
    // toggle; radio buttons check.
    virtual void UserClick();

    virtual void Dispatch(TMessage& Message);
    virtual void CMMouseWheel(TCMMouseWheel& Message);
    virtual void CMFontChanged(TMessage& Message);
    virtual void CMColorChanged(TMessage& Message);
    virtual void CMTextChanged(TMessage& Message);
    virtual void CMEnabledChanged(TMessage& Message);
    virtual void CMVisibleChanged(TMessage& Message);
    virtual void CMParentFontChanged(TMessage& Message);
    virtual void CMParentColorChanged(TMessage& Message);

    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The parent lays out its aligned children again (when this control is aligned).
    void RequestAlign();
    // Sets the bounds without asking the parent to lay out again (used by the layout pass).
    void UpdateBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    void TakeParentShowHint();
    // A control's own sizes after a change of font or text (labels).
    virtual void AdjustSize() {}
    // The control's own canvas (custom and graphic controls), or nullptr.
    virtual TCanvas* PaintCanvas() const { return nullptr; }
    // Draws the control on its canvas (custom and graphic controls).
    virtual void Paint() {}
    // After the size changed: children are laid out again, then Resize.
    void SizeChanged();
    // One control's part of ScaleBy (the root keeps its place).
    virtual void ChangeScale(int32_t M, int32_t D, bool IsRoot);

private:
    void FontChanged(TObject* Sender);
    void MarginsChanged(TObject* Sender);
    void LeaveFocusIfWithin();
    void PaintAt(TSurface* surface, TPoint position, const std::shared_ptr<const TRegion>& limit);
    void PaintCycle(TCanvas& canvas);

    TWinControl* FParent = nullptr;
    int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    TAlign FAlign = alNone;
    std::unique_ptr<TMargins> FMargins;
    bool FAlignWithMargins = false;
    String FText;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FFontFromParent = false;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    String FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TCustomHint* FCustomHint = nullptr;
    bool FParentCustomHint = true;
    TCursor FCursor = crDefault;
    TControlStyle FControlStyle;
    TStyleElements FStyleElements{seFont, seClient, seBorder};
    int FInvalidateCount = 0;
    int FPaintCount = 0;
    bool FNeedsPaint = true;
    unsigned FSizeSerial = 0;
};

// ----------------------------------------------------------- TWinControl

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    String ClassName() const override { return u"TWinControl"; }

    int ControlCount() const { return int(FControls.size()); }
    TControl* Controls(int index) const;  // EListError when out of range
    bool ContainsControl(const TControl* control) const;  // a child or a child's child, at any depth
    // A direct child with this name (ASCII case ignored), or nullptr.
    TControl* FindChildControl(const String& name) const;

    bool HandleAllocated() const { return true; }
    // Runs CreateWnd unless it has run.
    void HandleNeeded();
    bool WindowCreated() const { return FHandleCreated; }
    // Destroys and creates the window again (new window styles from CreateParams).
    void RecreateWnd();
    TCreateParams WindowParams() const { return FParams; }

    // Client area: the bounds less the border (1 pixel per edge for WS_BORDER,
    // 2 for WS_EX_CLIENTEDGE) and the scroll bars of the window styles.
    TRect ClientRect() const override;
    TPoint ClientOffset() const override;
    // Shrinks the client rectangle to where aligned children go (frames, bevels).
    virtual void AdjustClientRect(TRect& Rect) const;

    // Lays the aligned children out again: top, bottom, left, right, then
    // client-aligned ones, each kind in child order, in the adjusted client
    // rectangle, with their margins where they align with margins.
    void Realign();
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    bool AlignDisabled() const { return FAlignLevel > 0; }

    // The window has a border or scroll bars around its client area.
    bool HasNonClientArea() const;

    // The control and its parents are visible and enabled.
    virtual bool CanFocus() const;
    bool Focused() const;
    // EInvalidOperation when the control cannot take the focus. Every
    // container around the control may scroll it into view (innermost first).
    virtual void SetFocus();
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value) { FTabStop = value; }
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int value) { FTabOrder = value; }
    // The control that Tab (AGoForward) or Shift+Tab moves the focus to from
    // ACurrent, among this control's descendants: the windowed ones that are
    // tab stops and can take the focus, in tab order (a set TabOrder first,
    // then the order of the children), each container's at its place; it
    // wraps around. nullptr when there is none besides ACurrent.
    TWinControl* FindNextControl(TWinControl* ACurrent, bool AGoForward) const;
    // Moves the focus there; false when there is nowhere to go.
    bool SelectNext(TWinControl* ACurrent, bool AGoForward);
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }
    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool value);

    // Scroll bars (SB_HORZ, SB_VERT) with the clamping of the window system:
    // max >= min, page <= max - min + 1, min <= pos <= max - max(page - 1, 0).
    // Returns the new position.
    int32_t SetScrollInfo(int bar, const TScrollInfo& info, bool redraw);
    bool GetScrollInfo(int bar, TScrollInfo& info) const;
    // Where the user holds the thumb while dragging (set by the driver).
    void SetScrollTrackPos(int bar, int32_t pos);

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    friend class TControl;
    friend class TUserDriver;

    // What the window system draws (see PaintTo). PaintWindow draws the
    // client area of a standard control that has no canvas of its own
    // (button, check box, edit ...) on the canvas it was erased with;
    // PaintNonClient draws the border and the scroll bars of the window
    // styles around the client area, on a canvas whose (0, 0) is the
    // control's top-left corner.
    virtual void PaintWindow(TCanvas& Canvas) { (void)Canvas; }
    virtual void PaintNonClient(TCanvas& Canvas);

    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void KeyDown(uint16_t& Key, TShiftState Shift);
    virtual void KeyUp(uint16_t& Key, TShiftState Shift);
    virtual void KeyPress(char16_t& Key);
    // The control's own reaction to a key or character the handlers left
    // (what the window system's edit and list controls do natively).
    virtual void DefaultKeyDown(uint16_t Key, TShiftState Shift) { (void)Key; (void)Shift; }
    virtual void DefaultKeyPress(char16_t Key) { (void)Key; }
    virtual void DoEnter();
    virtual void DoExit();
    // A child that is not aligned was moved, sized, shown, hidden, added or
    // removed (containers whose extent follows their children react).
    virtual void ChildPlacementChanged(TControl* AControl) { (void)AControl; }
    // A control inside this one took the focus (scrolling containers bring it into view).
    virtual void AutoScrollInView(TControl* AControl) { (void)AControl; }

    void Dispatch(TMessage& Message) override;
    virtual void WMVScroll(TWMScroll& Message);
    virtual void WMHScroll(TWMScroll& Message);
    virtual void WMGetDlgCode(TWMGetDlgCode& Message);
    virtual void WMEraseBkgnd(TWMEraseBkgnd& Message);
    void CMFontChanged(TMessage& Message) override;
    void CMColorChanged(TMessage& Message) override;
    void ChangeScale(int32_t M, int32_t D, bool IsRoot) override;
    void Destroying() override;
    // Sends a message to every child.
    void NotifyControls(uint32_t Msg);

private:
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // Pixels of border on each edge.
    int32_t BorderEdge() const;

    std::vector<TControl*> FControls;
    bool FHandleCreated = false;
    TCreateParams FParams;
    int FAlignLevel = 0;
    bool FAlignPending = false;
    bool FAligning = false;
    bool FTabStop = false;
    int FTabOrder = -1;
    bool FDoubleBuffered = false;
    bool FParentBackground = false;
    TScrollInfo FScroll[2];
};

// The canvas of a control: its draw-log calls carry the control's name (its
// class name when it has none).
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl* AControl) : FControl(AControl) {}
    String ClassName() const override { return u"TControlCanvas"; }
    TControl* Control() const { return FControl; }

protected:
    String LogSource() const override;

private:
    TControl* FControl;
};

// A windowed control that paints itself on its canvas (owned, created with
// the control) in Paint.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    String ClassName() const override { return u"TCustomControl"; }
    TCanvas* Canvas() const { return FCanvas; }

protected:
    TCanvas* PaintCanvas() const override { return FCanvas; }
    TCanvas* FCanvas = nullptr;
};

// A control without a window that paints itself (labels) on its canvas.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    String ClassName() const override { return u"TGraphicControl"; }
    TCanvas* Canvas() const { return FCanvas; }

protected:
    TCanvas* PaintCanvas() const override { return FCanvas; }
    TCanvas* FCanvas = nullptr;
};

// ------------------------------------------------------------------- hints

enum TBalloonHintStyle { bhsStandard, bhsBalloon };

// The window a hint is shown in: its title and description (the hint text
// split at the first "|"), its size, and whether it pops up above its target.
class TCustomHintWindow : public TCustomControl {
public:
    explicit TCustomHintWindow(TComponent* AOwner);
    String ClassName() const override { return u"TCustomHintWindow"; }
    String Title;
    String Description;
    bool PopAbove = false;
    TCustomHint* HintParent = nullptr;
    TControl* Target = nullptr;

protected:
    // The hint that shows the window paints it (PaintHint).
    void Paint() override;
};

// A hint component. ShowHint(control) splits the control's hint text at the
// first "|" into title and description (no "|": all of it is the title),
// sizes the window through SetHintSize, shows it and paints it at once (the
// window's paint cycle calls PaintHint). Style, Delay and HideAfter are settings the owner
// of the hint reads; showing is immediate here.
class TCustomHint : public TComponent {
public:
    explicit TCustomHint(TComponent* AOwner);
    String ClassName() const override { return u"TCustomHint"; }

    TBalloonHintStyle Style() const { return FStyle; }
    void SetStyle(TBalloonHintStyle value) { FStyle = value; }
    int32_t Delay() const { return FDelay; }
    void SetDelay(int32_t value) { FDelay = value; }
    int32_t HideAfter() const { return FHideAfter; }
    void SetHideAfter(int32_t value) { FHideAfter = value; }
    String Title;
    String Description;

    virtual void ShowHint(TControl* AControl);
    virtual void HideHint();
    bool ShowingHint() const { return FShowing; }
    // The window of the last shown hint, or nullptr before the first.
    TCustomHintWindow* HintWindow() const { return FWindow; }
    // Pixels per inch of the monitor the hint shows on.
    int32_t MonitorPixelsPerInch() const;

    virtual void SetHintSize(TCustomHintWindow* HintWindow);
    virtual void PaintHint(TCustomHintWindow* HintWindow);

    static void SplitHint(const String& hint, String& title, String& description);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TBalloonHintStyle FStyle = bhsBalloon;
    int32_t FDelay = 500;
    int32_t FHideAfter = -1;
    TCustomHintWindow* FWindow = nullptr;
    bool FShowing = false;
};

class TBalloonHint : public TCustomHint {
public:
    explicit TBalloonHint(TComponent* AOwner) : TCustomHint(AOwner) {}
    String ClassName() const override { return u"TBalloonHint"; }
};

// ------------------------------------------------- process-wide UI state

// The mouse: the system's wheel-scroll line count (3 unless a test sets it).
class TMouse {
public:
    int32_t WheelScrollLines() const { return FWheelScrollLines; }
    void SetWheelScrollLines(int32_t value) { FWheelScrollLines = value; }

private:
    int32_t FWheelScrollLines = 3;
};
TMouse& Mouse();

// The screen: pixels per inch (96 unless a test sets it) and the focused control.
class TScreen {
public:
    int32_t PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int32_t value) { FPixelsPerInch = value; }
    TWinControl* ActiveControl() const;

private:
    int32_t FPixelsPerInch = 96;
};
TScreen& Screen();

TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);

// Focus, capture, mouse, screen and the canvas backend back to their start values.
void ResetControlsState();

} // namespace kavo::host::vcl
