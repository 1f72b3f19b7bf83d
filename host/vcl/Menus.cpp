/*
 * Builds menu trees out of items that each hold a list of child pointers and a pointer back to
 * their parent. Insert and Remove keep those two sides in step. An item can mirror an action
 * through a private link object: the action's changes arrive through the link's ActionChanged, and
 * its destruction through Notification, which drops FAction. Freeing an item unlinks it from its
 * action and its parent, then frees its children.
 */
#include "host/vcl/Menus.h"

#include "platform/Text.h"
#include "host/vcl/TypInfo.h"

#include <algorithm>

namespace kavo::host::vcl {

// Passes each change the action reports on to the item, which then copies the action's state.
class TMenuItem::TLink : public TBasicActionLink {
public:
    explicit TLink(TMenuItem* item) : FItem(item) {}
    void ActionChanged(TBasicAction*) override { FItem->ActionChanged(); }

private:
    TMenuItem* FItem;
};

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FLink(std::make_unique<TLink>(this)) {}

TMenuItem::~TMenuItem()
{
    if (FAction)
        FAction->UnregisterLink(FLink.get());
    if (FParent)
        FParent->Remove(this);
    // Each child is popped before it is freed, and its parent pointer is cleared first, so the
    // child's destructor does not call Remove on this half-destroyed list.
    while (!FItems.empty()) {
        TMenuItem* child = FItems.back();
        FItems.pop_back();
        child->FParent = nullptr;
        child->Free();
    }
}

const TPropInfo* TMenuItem::FindPublishedProp(const String& name) const
{
    static const std::vector<TPropInfo> table = {
        StrProp<TMenuItem>(u"Caption", &TMenuItem::Caption, &TMenuItem::SetCaption),
        StrProp<TMenuItem>(u"Hint", &TMenuItem::Hint, &TMenuItem::SetHint),
    };
    return FindPublishedIn<TComponent>(table, name, this);
}

void TMenuItem::SetAction(TBasicAction* value)
{
    if (value == FAction)
        return;
    if (FAction) {
        FAction->UnregisterLink(FLink.get());
        RemoveFreeNotification(FAction);
    }
    FAction = value;
    if (value) {
        value->RegisterLink(FLink.get());
        // FreeNotification makes Notification clear FAction when the action is freed;
        // ActionChanged then copies the new action's state at once.
        value->FreeNotification(this);
        ActionChanged();
    }
}

void TMenuItem::ActionChanged()
{
    // Only a TCustomAction carries caption, hint, enabled and visible state; other actions leave
    // the item's values as they were.
    if (auto* action = dynamic_cast<TCustomAction*>(FAction)) {
        FCaption = action->Caption();
        FHint = action->Hint();
        FEnabled = action->Enabled();
        FVisible = action->Visible();
    }
}

void TMenuItem::Click()
{
    if (IsDestroying())
        return;
    if (FAction) {
        FAction->Execute();
        return;
    }
    if (FEnabled && OnClick)
        OnClick(this);
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(u"List index out of bounds (" + platform::IntToStr(index) + u")");
    return FItems[size_t(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item)
        return;
    if (item->FParent)
        throw EMenuError(u"Menu inserted twice");
    if (index < 0 || index > Count())
        throw EListError(u"List index out of bounds (" + platform::IntToStr(index) + u")");
    // Walks from this item up through its ancestors so that an item cannot become its own
    // descendant: inserting A into its child B finds A on the way up and throws.
    for (const TMenuItem* p = this; p; p = p->FParent)
        if (p == item)
            throw EMenuError(u"Menu inserted twice");
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* item)
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    item->FParent = nullptr;
}

// The freed child's destructor takes it out of this list through FParent.
void TMenuItem::Delete(int index) { Items(index)->Free(); }

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent && AComponent == FAction)
        FAction = nullptr;  // the action has already dropped its links
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(this)) {}

} // namespace kavo::host::vcl
