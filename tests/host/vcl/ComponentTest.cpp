/*
 * Tests the component model of the host VCL layer: owner lists and the order they are destroyed
 * in, free notifications in both directions, insert and remove notices passed on by an owner, name
 * rules, the loading phase, Assign errors, class names and FreeAndNil. Two local probes record
 * what the framework does to them. TWatcher logs every Notification call and drops its Watched
 * pointer on removal. TLoadProbe records when Loaded runs and whether loading was still flagged at
 * that moment. Each test builds its own tree on the VclTest fixture and frees the root itself,
 * which takes down everything the root owns.
 */
#include "VclFixture.h"

#include "host/vcl/ExtCtrls.h"
#include "host/vcl/StdCtrls.h"

#include <string>
#include <vector>

using namespace kavo::host::vcl;
using kavo::host::vcl::testing::VclTest;

namespace {

// Records the notifications it gets and keeps a reference that must never dangle.
class TWatcher : public TComponent {
public:
    using TComponent::TComponent;
    String ClassName() const override { return u"TWatcher"; }
    // Set either through Watch, which also registers for a free notification, or directly when the
    // owner's own notices are enough; Notification clears it on opRemove.
    TComponent* Watched = nullptr;
    // Every notification in arrival order, including opInsert notices for siblings added to the
    // same owner.
    std::vector<std::pair<TOperation, TComponent*>> Log;
    // Optional shared list that collects names in destruction order; it stays null on the owner in
    // the first test, so only the children report.
    std::vector<String>* Destroyed = nullptr;

    void Watch(TComponent* c)
    {
        // The pointer is stored even for null, so Watch(nullptr) forgets the old target but does
        // not unregister from it.
        Watched = c;
        if (c)
            c->FreeNotification(this);
    }
    ~TWatcher() override
    {
        if (Destroyed)
            Destroyed->push_back(Name());
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        // The base call runs first so the framework's own bookkeeping sees the notice before the
        // log does.
        TComponent::Notification(AComponent, Operation);
        Log.push_back({Operation, AComponent});
        // Only a removal of the watched component clears the pointer; removals of other components
        // are logged but leave Watched alone.
        if (Operation == opRemove && AComponent == Watched)
            Watched = nullptr;
    }
};

class TLoadProbe : public TComponent {
public:
    using TComponent::TComponent;
    std::vector<String>* Order = nullptr;
    bool LoadingSeen = false;

protected:
    void Loaded() override
    {
        // Read before calling the base Loaded, so it shows whether the loading flag is still set
        // when Loaded is entered.
        LoadingSeen = IsLoading();
        TComponent::Loaded();
        // Appended after the base call; the expected order in the loading test, with inner before
        // first, shows that nested Loaded calls have already finished by this point.
        if (Order)
            Order->push_back(Name());
    }
};

} // namespace

using ComponentTest = VclTest;

TEST_F(ComponentTest, OwnerKeepsCreationOrderAndFreesLastFirst)
{
    std::vector<String> destroyed;
    auto* owner = new TWatcher(nullptr);
    for (const char16_t* name : {u"a", u"b", u"c"}) {
        auto* w = new TWatcher(owner);
        w->SetName(name);
        w->Destroyed = &destroyed;
    }
    ASSERT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Components(0)->Name(), u"a");
    EXPECT_EQ(owner->Components(2)->Name(), u"c");
    EXPECT_EQ(owner->Components(1)->ComponentIndex(), 1);
    // Lookup ignores case: "B" finds the child named "b".
    EXPECT_EQ(owner->FindComponent(u"B"), owner->Components(1));
    // Index 3 is one past the last child, and the test expects a list error rather than undefined
    // behaviour.
    EXPECT_THROW(owner->Components(3), EListError);
    owner->Free();
    // Children are destroyed from last to first (c, b, a), the reverse of creation order.
    EXPECT_EQ(destroyed, (std::vector<String>{u"c", u"b", u"a"}));
}

TEST_F(ComponentTest, FreeingAnOwnedComponentRemovesItFromItsOwner)
{
    auto* owner = new TComponent(nullptr);
    auto* a = new TComponent(owner);
    auto* b = new TComponent(owner);
    a->Free();
    // Freeing a child on its own unlinks it from its owner, so the owner's later Free does not
    // touch the freed pointer.
    ASSERT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(owner->Components(0), b);
    owner->Free();
}

TEST_F(ComponentTest, FreeNotificationLeavesNoDanglingReferenceEitherWay)
{
    // Watched freed first: the watcher's reference is cleared.
    auto* watcher = new TWatcher(nullptr);
    auto* watched = new TComponent(nullptr);
    watcher->Watch(watched);
    watched->Free();
    EXPECT_EQ(watcher->Watched, nullptr);
    // Exactly one notice: the opRemove for the freed component, with no insert notice, because the
    // two are not owner and child.
    ASSERT_EQ(watcher->Log.size(), 1u);
    EXPECT_EQ(watcher->Log[0].first, opRemove);

    // Watcher freed first: the watched component no longer knows it, so
    // freeing it later tells nobody (a dangling link would crash here).
    auto* other = new TComponent(nullptr);
    watcher->Watch(other);
    // Freeing the watcher must also unregister it from other, so that other->Free below sends no
    // notice to the destroyed watcher.
    watcher->Free();
    other->Free();
}

TEST_F(ComponentTest, OwnerTellsSiblingsOfInsertAndRemove)
{
    auto* owner = new TComponent(nullptr);
    auto* watcher = new TWatcher(owner);
    auto* sibling = new TComponent(owner);
    watcher->Watched = sibling;  // no explicit free notification: the owner tells
    ASSERT_FALSE(watcher->Log.empty());
    // Creating the sibling under the same owner sends the watcher an opInsert for it, and this is
    // the last entry in the log.
    EXPECT_EQ(watcher->Log.back(), std::make_pair(opInsert, static_cast<TComponent*>(sibling)));
    sibling->Free();
    // The owner's opRemove alone clears Watched, with no FreeNotification registered.
    EXPECT_EQ(watcher->Watched, nullptr);
    owner->Free();
}

TEST_F(ComponentTest, RemovedFreeNotificationIsNotSent)
{
    auto* watcher = new TWatcher(nullptr);
    auto* watched = new TComponent(nullptr);
    watcher->Watch(watched);
    watched->RemoveFreeNotification(watcher);
    watched->Free();
    EXPECT_TRUE(watcher->Log.empty());
    watcher->Free();
}

TEST_F(ComponentTest, FreeMarksTheWholeTreeAsDestroyingFirst)
{
    // While a form comes down no handler of its tree may run: the layout that
    // closing up after a removed child would do is skipped, and a component
    // not yet destroyed already reports IsDestroying.
    auto* form = NewForm();
    auto* top = new TPanel(form);
    top->SetParent(form);
    top->SetAlign(alTop);
    auto* rest = new TPanel(form);
    rest->SetParent(form);
    rest->SetAlign(alClient);
    auto* unowned = new TButton(nullptr);  // parented only: freed with its parent
    unowned->SetParent(rest);
    int resized = 0;
    rest->OnResize = [&](TObject*) { ++resized; };
    top->Free();  // the form lives: the client panel grows
    // Exactly one resize: freeing the alTop panel while the form lives reflows the alClient panel
    // once.
    EXPECT_EQ(resized, 1);

    bool flagsSeen = false;
    unowned->OnExit = [&](TObject*) { flagsSeen = true; };
    form->Free();
    // Still 1: with the whole form going down, no realignment runs, so OnResize does not fire
    // again.
    EXPECT_EQ(resized, 1);
    // OnExit of the button, which is only parented and has no owner, must not fire even though it
    // is destroyed with the tree.
    EXPECT_FALSE(flagsSeen);
}

TEST_F(ComponentTest, NamesAreIdentifiersAndUniquePerOwner)
{
    auto* owner = new TComponent(nullptr);
    auto* a = new TComponent(owner);
    auto* b = new TComponent(owner);
    a->SetName(u"edtIndent");
    // Uniqueness among siblings ignores case, so "EDTINDENT" clashes with "edtIndent".
    EXPECT_THROW(b->SetName(u"EDTINDENT"), EComponentError);
    for (const char16_t* bad : {u"1abc", u"a b", u"a-b"})
        EXPECT_THROW(b->SetName(bad), EComponentError) << std::u16string(bad).size();
    b->SetName(u"_x1");
    // An empty name is allowed and does not count as a duplicate.
    b->SetName(u"");
    EXPECT_EQ(b->Name(), u"");
    owner->Free();
}

TEST_F(ComponentTest, LoadingFollowsTheOwnerAndEndsWithLoadedInCreationOrder)
{
    std::vector<String> order;
    auto* root = new TLoadProbe(nullptr);
    root->SetName(u"root");
    root->Order = &order;
    root->BeginLoad();
    auto* first = new TLoadProbe(root);
    first->SetName(u"first");
    first->Order = &order;
    auto* inner = new TLoadProbe(first);
    inner->SetName(u"inner");
    inner->Order = &order;
    auto* second = new TLoadProbe(root);
    second->SetName(u"second");
    second->Order = &order;
    // A component created under an owner that is loading is flagged as loading itself, with no
    // BeginLoad of its own.
    EXPECT_TRUE(second->IsLoading());
    root->EndLoad();
    // Loaded runs depth first in creation order, children before their owner: inner before first,
    // then second, and root last.
    EXPECT_EQ(order, (std::vector<String>{u"inner", u"first", u"second", u"root"}));
    // True: the loading flag is still set when Loaded is entered.
    EXPECT_TRUE(first->LoadingSeen);
    EXPECT_FALSE(second->IsLoading());
    auto* late = new TLoadProbe(root);
    // Once EndLoad has run, new children are no longer created in the loading state.
    EXPECT_FALSE(late->IsLoading());
    root->Free();
}

TEST_F(ComponentTest, AssignFromAnUnsuitableSourceRaisesTheConversionError)
{
    TStringList list;
    TFont font;
    try {
        list.Assign(&font);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        // The message names the source class and the target class.
        EXPECT_EQ(e.Message(), u"Cannot assign a TFont to a TStringList.");
        EXPECT_STREQ(e.ClassName(), "EConvertError");
    }
    try {
        font.Assign(nullptr);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        // A null source is reported as "nil" in the same message format.
        EXPECT_EQ(e.Message(), u"Cannot assign a nil to a TFont.");
    }
}

TEST_F(ComponentTest, ClassNamesAreTheLibraryNames)
{
    auto* form = NewForm();
    struct Case {
        TComponent* component;
        const char16_t* name;
    } cases[] = {
        {new TLabel(form), u"TLabel"}, {new TButton(form), u"TButton"}, {new TCheckBox(form), u"TCheckBox"},
        {new TRadioButton(form), u"TRadioButton"}, {new TGroupBox(form), u"TGroupBox"},
        {new TRadioGroup(form), u"TRadioGroup"}, {new TComboBox(form), u"TComboBox"}, {new TEdit(form), u"TEdit"},
        {new TPanel(form), u"TPanel"}, {new TScrollBox(form), u"TScrollBox"}, {new TFrame(form), u"TFrame"},
        {new TTimer(form), u"TTimer"}, {form, u"TForm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.component->ClassName(), c.name);
    form->Free();
}

TEST_F(ComponentTest, FreeAndNilClearsTheReference)
{
    TComponent* c = new TComponent(nullptr);
    FreeAndNil(c);
    EXPECT_EQ(c, nullptr);
    // A second call on the pointer, now null, must do nothing and not throw.
    FreeAndNil(c);  // nothing to free
}
