#pragma once
// Panels, radio groups and timers.

#include "host/vcl/Forms.h"
#include "host/vcl/StdCtrls.h"

#include <memory>
#include <vector>

namespace kavo::host::vcl {

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A container with bevels. Aligned children go inside the outer bevel, the
// border width and the inner bevel (BevelWidth per bevel that is not bvNone).
// Painted: raised bevels light at the top and left and dark at the bottom and
// right (lowered the other way round, bvSpace as blank space), and the
// caption in the middle while ShowCaption is on.
class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* AOwner);
    String ClassName() const override { return u"TCustomPanel"; }
    const TPropInfo* FindPublishedProp(const String& name) const override;
    void AdjustClientRect(TRect& Rect) const override;

    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    int32_t BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int32_t value);
    int32_t BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int32_t value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool value);

protected:
    void Paint() override;

private:
    void BevelsChanged();
    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvNone;
    int32_t FBevelWidth = 1;
    int32_t FBorderWidth = 0;
    bool FShowCaption = true;
};

class TPanel : public TCustomPanel {
public:
    explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
    String ClassName() const override { return u"TPanel"; }
};

class TCustomRadioGroup;

// One button of a radio group (a child control of the group, owned by it).
class TGroupButton : public TRadioButton {
public:
    TGroupButton(TCustomRadioGroup* group);
    String ClassName() const override { return u"TGroupButton"; }

protected:
    void Click() override;

private:
    TCustomRadioGroup* FGroup;
};

// A group box whose items are radio buttons, arranged in Columns (column by
// column). Setting ItemIndex to another button, or the user's click on
// another button, fires OnClick; ItemIndex -1 checks no button and fires
// nothing. When the items change the buttons follow, and an ItemIndex past
// the last item becomes the last item.
class TCustomRadioGroup : public TCustomGroupBox {
public:
    explicit TCustomRadioGroup(TComponent* AOwner);
    ~TCustomRadioGroup() override;
    String ClassName() const override { return u"TCustomRadioGroup"; }
    const TPropInfo* FindPublishedProp(const String& name) const override;

    TStrings* Items() const;
    void SetItems(TStrings* value);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);
    int Columns() const { return FColumns; }
    void SetColumns(int value);  // 1 .. 16
    int ButtonCount() const { return int(FButtons.size()); }
    TRadioButton* Buttons(int index) const;  // EListError when out of range

protected:
    friend class TGroupButton;
    void ButtonClicked(TGroupButton* button);
    void Resize() override;
    void CMFontChanged(TMessage& Message) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void ItemsChanged(TObject* Sender);
    void UpdateButtons();
    void ArrangeButtons();

    std::unique_ptr<TStringList> FItems;
    std::vector<TGroupButton*> FButtons;
    int FItemIndex = -1;
    int FColumns = 1;
    bool FUpdating = false;
};

class TRadioGroup : public TCustomRadioGroup {
public:
    explicit TRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner) {}
    String ClassName() const override { return u"TRadioGroup"; }
};

// A timer on the application's clock. It runs while Enabled, Interval > 0 and
// OnTimer is set; enabling it again, or a new interval or handler, restarts
// the countdown. Handlers run from TApplication::AdvanceTime.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    String ClassName() const override { return u"TTimer"; }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    uint32_t Interval() const { return FInterval; }
    void SetInterval(uint32_t value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent value);
    // Counting down now.
    bool Running() const;

protected:
    friend class TApplication;
    virtual void Timer();

private:
    void UpdateTimer();
    bool FEnabled = true;
    uint32_t FInterval = 1000;
    TNotifyEvent FOnTimer;
};

} // namespace kavo::host::vcl
