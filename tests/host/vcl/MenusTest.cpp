/*
 * Tests menu items and actions. Items keep an ordered child list with checked insertion, removal
 * on free and cycle prevention. An item linked to an action takes the action's caption and enabled
 * state and runs the action on Click. The action counts its linked clients, and freeing either
 * side updates the link so neither is left pointing at a freed object.
 */
#include "VclFixture.h"

#include "host/vcl/Menus.h"

#include <string>
#include <vector>

using namespace kavo::host::vcl;
using kavo::host::vcl::testing::VclTest;

using MenusTest = VclTest;

namespace {

// Creates an item owned by owner and, when a parent is given, appends it there; a null parent
// leaves it unattached so the test can insert it at a chosen index.
TMenuItem* Item(TComponent* owner, TMenuItem* parent, const char16_t* name)
{
    auto* item = new TMenuItem(owner);
    item->SetName(name);
    if (parent)
        parent->Add(item);
    return item;
}

std::vector<String> Names(const TMenuItem* parent)
{
    std::vector<String> r;
    for (int i = 0; i < parent->Count(); ++i)
        r.push_back(parent->Items(i)->Name());
    return r;
}

} // namespace

TEST_F(MenusTest, ItemsInsertAtAnIndexAndLeaveTheirParentWhenFreed)
{
    auto* ide = new TComponent(nullptr);
    auto* menu = new TMainMenu(ide);
    auto* edit = Item(ide, menu->Items(), u"EditMenu");
    Item(ide, edit, u"UndoItem");
    Item(ide, edit, u"FormatDocumentMenuItem");
    Item(ide, edit, u"SelectAllItem");
    auto* added = Item(edit, nullptr, u"DcfFormatSourceEditItem");  // owned by the Edit item
    // Items(1) is FormatDocumentMenuItem at index 1, so the new item goes in at index 2, before
    // SelectAllItem.
    edit->Insert(edit->IndexOf(edit->Items(1)) + 1, added);
    EXPECT_EQ(Names(edit), (std::vector<String>{u"UndoItem", u"FormatDocumentMenuItem", u"DcfFormatSourceEditItem",
                               u"SelectAllItem"}));
    EXPECT_EQ(added->Parent(), edit);
    // Adding an item that is already a child of this menu raises EMenuError.
    EXPECT_THROW(edit->Add(added), EMenuError);
    // Index 9 is beyond the four items, so the insert fails with EListError; the Stray item stays
    // unattached and owned by edit.
    EXPECT_THROW(edit->Insert(9, Item(edit, nullptr, u"Stray")), EListError);
    EXPECT_THROW(added->Add(edit), EMenuError) << "an item cannot go below itself";

    // Freeing the item takes it out of its parent's list.
    added->Free();
    EXPECT_EQ(Names(edit), (std::vector<String>{u"UndoItem", u"FormatDocumentMenuItem", u"SelectAllItem"}));
    edit->Delete(0);
    EXPECT_EQ(edit->Count(), 2);
    ide->Free();  // menu, items owned by the IDE and by the Edit item: all freed once
}

TEST_F(MenusTest, AnItemLinkedToAnActionShowsAndRunsIt)
{
    auto* owner = new TComponent(nullptr);
    auto* action = new TAction(owner);
    action->SetName(u"actFormatSource");
    action->SetCaption(u"Format Source");
    int executed = 0;
    action->OnExecute = [&](TObject* sender) {
        EXPECT_EQ(sender, action);
        ++executed;
    };
    auto* item = new TMenuItem(owner);
    item->SetAction(action);
    EXPECT_EQ(item->Caption(), u"Format Source");
    // The item's enabled state follows the action.
    action->SetEnabled(false);
    EXPECT_FALSE(item->Enabled());
    item->Click();
    EXPECT_EQ(executed, 0) << "a disabled action does not run";

    // The update handler runs before every execution and may enable it.
    action->OnUpdate = [&](TObject*) { action->SetEnabled(true); };
    item->Click();
    EXPECT_EQ(executed, 1);
    // Having enabled itself in OnUpdate, the action ran once, and the item now shows as enabled.
    EXPECT_TRUE(item->Enabled());

    action->Free();
    // Freeing the action clears the item's link to it.
    EXPECT_EQ(item->Action(), nullptr);
    item->Click();  // no action: OnClick, which is not set
    owner->Free();
}

TEST_F(MenusTest, ActionHandlersCanBeSwappedAndRestored)
{
    auto* owner = new TComponent(nullptr);
    auto* action = new TAction(owner);
    std::vector<std::string> log;
    action->OnExecute = [&](TObject*) { log.push_back("ide"); };
    // TNotifyEvent is copied as a value, so saved keeps the first handler after OnExecute is
    // reassigned.
    const TNotifyEvent saved = action->OnExecute;
    action->OnExecute = [&](TObject*) { log.push_back("ours"); };
    EXPECT_TRUE(action->Execute());
    action->OnExecute = saved;
    EXPECT_TRUE(action->Execute());
    action->OnExecute = nullptr;
    // Execute returns whether a handler ran: true for each of the two handlers, and false once
    // OnExecute is null.
    EXPECT_FALSE(action->Execute());
    EXPECT_EQ(log, (std::vector<std::string>{"ours", "ide"}));
    // With no OnUpdate handler, Update also returns false.
    EXPECT_FALSE(action->Update());
    EXPECT_NE(dynamic_cast<TCustomAction*>(static_cast<TComponent*>(action)), nullptr);
    owner->Free();
}

TEST_F(MenusTest, FreeingTheItemFirstUnlinksItFromTheAction)
{
    auto* action = new TAction(nullptr);
    auto* kept = new TMenuItem(nullptr);
    auto* item = new TMenuItem(nullptr);
    kept->SetAction(action);
    item->SetAction(action);
    // The action counts each item linked to it as a client.
    ASSERT_EQ(action->ClientCount(), 2);
    item->Free();
    // Still linked, the freed item would be told of the change below.
    ASSERT_EQ(action->ClientCount(), 1);
    action->SetCaption(u"changed");
    EXPECT_EQ(kept->Caption(), u"changed") << "the item left is still told";
    kept->Free();
    // Freeing the last item leaves the action with no clients, so the action can be freed on its
    // own.
    EXPECT_EQ(action->ClientCount(), 0);
    action->Free();
}
