/*
 * Implements panels, radio groups and timers. A panel shrinks its client area by its border width
 * plus one BevelWidth for each bevel that is not bvNone, and paints each bevel inward as one-pixel
 * rings. A radio group keeps one TGroupButton per string in its item list and rebuilds them
 * whenever the list changes. FUpdating marks the group's own SetChecked calls so they are not
 * taken for user clicks. Timers leave their scheduling to the application: each property change
 * disarms the timer and rearms it only if it can fire.
 */
#include "host/vcl/ExtCtrls.h"

#include "platform/Text.h"
#include "host/vcl/ControlLook.h"
#include "host/vcl/TypInfo.h"

#include <algorithm>

namespace kavo::host::vcl {

// ------------------------------------------------------------------- panel

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Lets a panel hold child controls.
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetBounds(0, 0, 185, 41);
}

const TPropInfo* TCustomPanel::FindPublishedProp(const String& name) const
{
    static const std::vector<TPropInfo> table = {
        StrProp<TCustomPanel>(u"Caption", &TCustomPanel::Caption, &TCustomPanel::SetCaption),
    };
    // Caption is the one property this class adds; the lookup is handed TCustomControl for the
    // others.
    return FindPublishedIn<TCustomControl>(table, name, this);
}

void TCustomPanel::AdjustClientRect(TRect& Rect) const
{
    TCustomControl::AdjustClientRect(Rect);
    // Example: border 2, a raised outer bevel, a lowered inner bevel and BevelWidth 3 give an
    // inset of 2 + 3 + 3 = 8 on every side.
    int32_t inset = FBorderWidth;
    if (FBevelOuter != bvNone)
        inset += FBevelWidth;
    if (FBevelInner != bvNone)
        inset += FBevelWidth;
    Rect.Left += inset;
    Rect.Top += inset;
    Rect.Right -= inset;
    Rect.Bottom -= inset;
}

void TCustomPanel::Paint()
{
    TCanvas& canvas = *Canvas();
    TRect r = ClientRect();
    // Each bevel is drawn BevelWidth times as rings that step one pixel inward. bvSpace draws
    // nothing but still uses up its width, which keeps the painting in step with AdjustClientRect.
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        for (int32_t i = 0; i < FBevelWidth; ++i) {
            if (cut == bvRaised)
                DrawBevel(canvas, r, clBtnHighlight, clBtnShadow);
            else if (cut == bvLowered)
                DrawBevel(canvas, r, clBtnShadow, clBtnHighlight);
            r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        }
    };
    bevel(FBevelOuter);
    // The border is blank space between the outer and the inner bevel.
    r = Rect(r.Left + FBorderWidth, r.Top + FBorderWidth, r.Right - FBorderWidth, r.Bottom - FBorderWidth);
    bevel(FBevelInner);
    if (FShowCaption && !Caption().empty())
        DrawCaption(canvas, r, Caption(), {taCenter, tlCenter, false, Enabled(), false});
}

void TCustomPanel::BevelsChanged()
{
    // Bevel and border sizes change the client rectangle, so aligned children are laid out again
    // as well as repainted.
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut value)
{
    if (value == FBevelOuter)
        return;
    FBevelOuter = value;
    BevelsChanged();
}

void TCustomPanel::SetBevelInner(TBevelCut value)
{
    if (value == FBevelInner)
        return;
    FBevelInner = value;
    BevelsChanged();
}

void TCustomPanel::SetBevelWidth(int32_t value)
{
    // BevelWidth is never below 1 and BorderWidth never below 0; a value that clamps to the
    // current one changes nothing.
    value = std::max(1, value);
    if (value == FBevelWidth)
        return;
    FBevelWidth = value;
    BevelsChanged();
}

void TCustomPanel::SetBorderWidth(int32_t value)
{
    value = std::max(0, value);
    if (value == FBorderWidth)
        return;
    FBorderWidth = value;
    BevelsChanged();
}

void TCustomPanel::SetShowCaption(bool value)
{
    if (value == FShowCaption)
        return;
    FShowCaption = value;
    // Showing or hiding the caption leaves the client area alone, so a repaint is enough.
    Invalidate();
}

// ------------------------------------------------------------- radio group

TGroupButton::TGroupButton(TCustomRadioGroup* group) : TRadioButton(group), FGroup(group) {}

void TGroupButton::Click()
{
    TRadioButton::Click();
    // The group is not told about a click while the button is being destroyed.
    if (FGroup && !IsDestroying())
        FGroup->ButtonClicked(this);
}

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), FItems(std::make_unique<TStringList>())
{
    // Any edit of the item list rebuilds the buttons. The destructor drops this handler before
    // FItems is freed, so the list cannot call back into a group that is being torn down.
    FItems->OnChange = [this](TObject* s) { ItemsChanged(s); };
}

TCustomRadioGroup::~TCustomRadioGroup() { FItems->OnChange = nullptr; }

const TPropInfo* TCustomRadioGroup::FindPublishedProp(const String& name) const
{
    static const std::vector<TPropInfo> table = {
        ObjProp<TCustomRadioGroup>(u"Items", &TCustomRadioGroup::Items),
        OrdProp<TCustomRadioGroup>(u"ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex),
        OrdProp<TCustomRadioGroup>(u"Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns),
    };
    return FindPublishedIn<TCustomGroupBox>(table, name, this);
}

TStrings* TCustomRadioGroup::Items() const { return FItems.get(); }

// Copies the strings into the group's own list; FItems stays owned by the group.
void TCustomRadioGroup::SetItems(TStrings* value) { FItems->Assign(value); }

TRadioButton* TCustomRadioGroup::Buttons(int index) const
{
    if (index < 0 || index >= ButtonCount())
        throw EListError(u"List index out of bounds (" + platform::IntToStr(index) + u")");
    return FButtons[size_t(index)];
}

void TCustomRadioGroup::SetItemIndex(int value)
{
    // Values below -1 become -1 and values past the last button become the last index. With no
    // buttons the range is -1..-1, so every value becomes -1.
    value = std::clamp(value, -1, ButtonCount() - 1);
    if (value == FItemIndex)
        return;
    // While FUpdating is set, ButtonClicked ignores the clicks these SetChecked calls raise, so
    // ItemIndex is set only here. The flag is also cleared on an exception, or the group would
    // ignore every later click.
    FUpdating = true;
    try {
        if (FItemIndex >= 0)
            FButtons[size_t(FItemIndex)]->SetChecked(false);
        FItemIndex = value;
        if (value >= 0)
            FButtons[size_t(value)]->SetChecked(true);
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
    // Click fires once, after the buttons agree with ItemIndex, and never for -1.
    if (value >= 0)
        Click();
}

void TCustomRadioGroup::ButtonClicked(TGroupButton* button)
{
    if (FUpdating)
        return;
    // A button that is not in the list, such as one already removed, is ignored.
    auto it = std::find(FButtons.begin(), FButtons.end(), button);
    if (it == FButtons.end())
        return;
    FItemIndex = int(it - FButtons.begin());
    Click();
}

void TCustomRadioGroup::SetColumns(int value)
{
    // The column count always stays in 1..16.
    value = std::clamp(value, 1, 16);
    if (value == FColumns)
        return;
    FColumns = value;
    ArrangeButtons();
    Invalidate();
}

void TCustomRadioGroup::ItemsChanged(TObject*)
{
    // An index past the new last item moves to the last item; an index of 4 with 3 items left
    // becomes 2, and an emptied list gives -1.
    FItemIndex = std::min(FItemIndex, FItems->Count() - 1);
    UpdateButtons();
}

void TCustomRadioGroup::UpdateButtons()
{
    FUpdating = true;
    try {
        // Surplus buttons are popped off the end before they are freed, so the removal
        // notification no longer finds them. Missing buttons are added at the end. Then every
        // button takes its caption and check state from the items.
        while (ButtonCount() > FItems->Count()) {
            TGroupButton* last = FButtons.back();
            FButtons.pop_back();
            last->Free();
        }
        while (ButtonCount() < FItems->Count()) {
            auto* button = new TGroupButton(this);
            FButtons.push_back(button);
            button->SetParent(this);
        }
        for (int i = 0; i < ButtonCount(); ++i) {
            FButtons[size_t(i)]->SetCaption(FItems->Get(i));
            FButtons[size_t(i)]->SetChecked(i == FItemIndex);
        }
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
    ArrangeButtons();
    Invalidate();
}

void TCustomRadioGroup::ArrangeButtons()
{
    // Skipped while loading or destroying; Loaded arranges the buttons once streaming ends.
    if (FButtons.empty() || IsLoading() || IsDestroying())
        return;
    TRect r = ClientRect();
    AdjustClientRect(r);
    const int count = ButtonCount();
    // The rows of one column are filled before the next column starts. Five buttons in 2 columns
    // give 3 rows, and button 3 goes to column 1, row 0.
    const int rows = (count + FColumns - 1) / FColumns;
    const int32_t columnWidth = std::max(0, r.Width()) / FColumns;
    const int32_t rowHeight = std::max(0, r.Height()) / rows;
    // Each button sits 6 pixels in from its column's left edge and is that much narrower.
    constexpr int32_t indent = 6;
    for (int i = 0; i < count; ++i) {
        const int column = i / rows, row = i % rows;
        FButtons[size_t(i)]->SetBounds(
            r.Left + column * columnWidth + indent, r.Top + row * rowHeight, columnWidth - indent, rowHeight);
    }
}

void TCustomRadioGroup::Resize()
{
    // The buttons follow the group's size; a font change and the end of loading arrange them as
    // well.
    ArrangeButtons();
    TCustomGroupBox::Resize();
}

void TCustomRadioGroup::CMFontChanged(TMessage& Message)
{
    TCustomGroupBox::CMFontChanged(Message);
    ArrangeButtons();
}

void TCustomRadioGroup::Loaded()
{
    TCustomGroupBox::Loaded();
    ArrangeButtons();
}

void TCustomRadioGroup::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomGroupBox::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // Only the removal of one of the group's own buttons matters here.
    auto it = std::find(FButtons.begin(), FButtons.end(), AComponent);
    if (it == FButtons.end())
        return;
    // A button freed from outside: the items stay, the button is gone.
    const int index = int(it - FButtons.begin());
    FButtons.erase(it);
    // ItemIndex follows the buttons: removing the checked button clears it, and removing a button
    // before it shifts it down by one, so index 3 becomes 2 when button 1 goes.
    if (FItemIndex == index)
        FItemIndex = -1;
    else if (FItemIndex > index)
        --FItemIndex;
}

// ------------------------------------------------------------------- timer

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

// A destroyed timer must not stay on the application's list of armed timers.
TTimer::~TTimer() { Application().DisarmTimer(this); }

bool TTimer::Running() const { return Application().TimerArmed(this); }

// Disarming first means each change restarts the countdown from the current time. The timer is
// armed again only when it is enabled, has a positive interval and a handler, and is not being
// destroyed.
void TTimer::UpdateTimer()
{
    Application().DisarmTimer(this);
    if (FEnabled && FInterval > 0 && FOnTimer && !IsDestroying())
        Application().ArmTimer(this, FInterval);
}

void TTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(uint32_t value)
{
    if (value == FInterval)
        return;
    FInterval = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent value)
{
    FOnTimer = std::move(value);
    UpdateTimer();
}

void TTimer::Timer()
{
    // Nothing runs without a handler, while the timer is disabled, or while it is being destroyed.
    if (FOnTimer && FEnabled && !IsDestroying())
        FOnTimer(this);
}

} // namespace kavo::host::vcl
