#pragma once
// Menus: menu items with a name, a caption, an optional action and child
// items, and the main menu that holds the top-level items.
//
// A menu item belongs to its owner (like any component) and sits in its
// parent item's list; freeing it takes it out of that list and frees its
// own child items.

#include "host/vcl/ActnList.h"

#include <memory>
#include <vector>

namespace kavo::host::vcl {

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;
    String ClassName() const override { return u"TMenuItem"; }
    const TPropInfo* FindPublishedProp(const String& name) const override;

    // Linked to an action, the item shows the action's caption, hint, enabled
    // and visible states (and follows their changes) and runs it on Click.
    // The link ends when the action is freed.
    TBasicAction* Action() const { return FAction; }
    void SetAction(TBasicAction* value);

    String Caption() const { return FCaption; }
    void SetCaption(const String& value) { FCaption = value; }
    String Hint() const { return FHint; }
    void SetHint(const String& value) { FHint = value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }

    TNotifyEvent OnClick;
    // Runs the action (when linked and enabled), otherwise OnClick.
    virtual void Click();

    TMenuItem* Parent() const { return FParent; }
    int Count() const { return int(FItems.size()); }
    TMenuItem* Items(int index) const;  // EListError when out of range
    int IndexOf(const TMenuItem* item) const;
    // Adds at the end / inserts before index (0 .. Count). An item that is
    // already in a menu raises EMenuError.
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes the item out of this list without freeing it.
    void Remove(TMenuItem* item);
    // Frees the child item at index.
    void Delete(int index);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    class TLink;
    void ActionChanged();

    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
    TBasicAction* FAction = nullptr;
    std::unique_ptr<TLink> FLink;
    String FCaption;
    String FHint;
    bool FEnabled = true;
    bool FVisible = true;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    String ClassName() const override { return u"TMenu"; }
    // The root item whose children are the menu's top-level items (owned by the menu).
    TMenuItem* Items() const { return FItems; }

private:
    TMenuItem* FItems;
};

class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
    String ClassName() const override { return u"TMainMenu"; }
};

} // namespace kavo::host::vcl
