/*
 * Takes over the IDE's format-source actions and adds an Edit menu item for them. Install calls
 * TryInstall at once; if that finds nothing, a timer calls TryInstall every CRetryIntervalMs until
 * it succeeds. TryInstall finds one format action by walking the main menu. It then hooks every
 * format-named action owned by the same container, saving the old state in FSaved. A TWatch
 * component gets free notifications from each hooked action and from the added item, so Forget
 * drops them before Remove can touch them. One process-wide instance in GReviver is created by
 * InstallRevival and deleted by RemoveRevival.
 */
#include "ide/Revive.h"

#include "ide/Dialogs.h"
#include "ide/FormatFile.h"
#include "ide/Loc.h"
#include "platform/Text.h"
#include "host/ota/ToolsAPI.h"
#include "host/vcl/ExtCtrls.h"

#include <algorithm>
#include <exception>

namespace kavo::ide {

using namespace host::vcl;
namespace ota = host::ota;

namespace {

constexpr std::u16string_view CFormatActionName = u"actFormatSource";
constexpr std::u16string_view CFormatActionName2 = u"actFormatSource2";
constexpr std::u16string_view CEditMenuName = u"EditMenu";
constexpr std::u16string_view CEditItemName = u"DcfFormatSourceEditItem";
constexpr std::u16string_view CFormatDocumentItemName = u"FormatDocumentMenuItem";
constexpr uint32_t CRetryIntervalMs = 500;

// Owned by InstallRevival and RemoveRevival; Revival exposes it.
TReviver* GReviver = nullptr;

// The IDE's main menu, or nullptr while the IDE has none to give.
TMainMenu* IdeMainMenu()
{
    ota::IPtr<ota::INTAServices> services;
    // A nullptr result means "not yet" to the callers, which then retry.
    if (!ota::Supports(ota::BorlandIDEServices(), services))
        return nullptr;
    return services->GetMainMenu();
}

// The first child of AItem with that name (ASCII case ignored), or -1.
int IndexOfChildNamed(const TMenuItem* AItem, std::u16string_view AName)
{
    for (int i = 0; i < AItem->Count(); ++i)
        if (platform::SameText(AItem->Items(i)->Name(), AName))
            return i;
    return -1;
}

} // namespace

// Hears of the watched components' destruction on the reviver's behalf.
class TReviver::TWatch : public TComponent {
public:
    explicit TWatch(TReviver& AReviver) : TComponent(nullptr), FReviver(AReviver) {}
    String ClassName() const override { return u"TReviverWatch"; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        // opRemove comes only for components that called FreeNotification with this watch. Forget
        // drops the pointer so Remove never touches a freed object.
        if (Operation == opRemove)
            FReviver.Forget(AComponent);
        TComponent::Notification(AComponent, Operation);
    }

private:
    TReviver& FReviver;
};

bool IsFormatActionName(std::u16string_view AName)
{
    return platform::SameText(AName, CFormatActionName) || platform::SameText(AName, CFormatActionName2);
}

TReviver::TReviver() : FWatch(new TWatch(*this)) {}

TReviver::~TReviver()
{
    // The actions' handlers point at this object: they must not outlive it.
    Remove();
    // Freeing the watch ends every free-notification link it still has.
    FreeAndNil(FWatch);
}

void TReviver::Install()
{
    // A second Install while the timer is already retrying creates no second timer.
    if (TryInstall() || FTimer)
        return;
    FTimer = new TTimer(nullptr);
    FTimer->SetInterval(CRetryIntervalMs);
    FTimer->SetOnTimer([this](TObject* Sender) { TimerTick(Sender); });
    FTimer->SetEnabled(true);
}

void TReviver::TimerTick(TObject* Sender)
{
    (void)Sender;
    if (TryInstall())
        FTimer->SetEnabled(false);
}

bool TReviver::TryInstall()
{
    // Once installed, further Install calls and ticks change nothing.
    if (FInstalled)
        return true;
    TMainMenu* menu = IdeMainMenu();
    if (!menu)
        return false;
    TBasicAction* found = FindFormatAction(menu);
    if (!found)
        return false;

    // Every format action of the IDE's action container, not only the one
    // the menu shows.
    if (TComponent* container = found->Owner()) {
        for (int i = 0; i < container->ComponentCount(); ++i) {
            auto* action = dynamic_cast<TCustomAction*>(container->Components(i));
            if (!action || !IsFormatActionName(action->Name()))
                continue;
            HookAction(action);
            // Only the exact "actFormatSource" is bound to the Edit menu item; "actFormatSource2"
            // is hooked but gets no item.
            if (platform::SameText(action->Name(), CFormatActionName))
                FFormatAction = action;
        }
    }
    // Success means at least one action was hooked. The Edit item is tried only here, once per
    // installation, and its absence does not undo the install.
    FInstalled = !FSaved.empty();
    if (FInstalled)
        AddEditMenuItem();
    return FInstalled;
}

TBasicAction* TReviver::FindFormatAction(TMainMenu* AMenu)
{
    TMenuItem* root = AMenu->Items();
    for (int i = 0; i < root->Count(); ++i)
        if (TBasicAction* action = FindActionInItem(root->Items(i)))
            return action;
    return nullptr;
}

TBasicAction* TReviver::FindActionInItem(TMenuItem* AItem)
{
    // Depth-first search: an item's own action is checked before its children, so the first match
    // in menu order wins.
    if (TBasicAction* action = AItem->Action(); action && IsFormatActionName(action->Name()))
        return action;
    for (int i = 0; i < AItem->Count(); ++i)
        if (TBasicAction* action = FindActionInItem(AItem->Items(i)))
            return action;
    return nullptr;
}

TMenuItem* TReviver::FindTopMenuItem(TMainMenu* AMenu, std::u16string_view AName)
{
    TMenuItem* root = AMenu->Items();
    // Only the direct children of the menu bar are searched.
    const int index = IndexOfChildNamed(root, AName);
    return index < 0 ? nullptr : root->Items(index);
}

bool TReviver::IsHooked(const TBasicAction* AAction) const
{
    return std::any_of(FSaved.begin(), FSaved.end(), [&](const TSavedAction& s) { return s.Action == AAction; });
}

void TReviver::HookAction(TCustomAction* AAction)
{
    // Hooking the same action twice would save the reviver's own handlers as the old ones, and
    // Remove would then restore those.
    if (IsHooked(AAction))
        return;
    // The old state must be saved before the handlers are overwritten below.
    FSaved.push_back({AAction, AAction->OnExecute, AAction->OnUpdate, AAction->Enabled()});
    AAction->FreeNotification(FWatch);
    AAction->OnExecute = [this](TObject* Sender) { DoExecute(Sender); };
    AAction->OnUpdate = [this](TObject* Sender) { DoUpdate(Sender); };
    // DoUpdate keeps the action enabled on every update after this.
    AAction->SetEnabled(true);
}

void TReviver::AddEditMenuItem()
{
    if (FEditItem || !FFormatAction)
        return;
    TMainMenu* menu = IdeMainMenu();
    if (!menu)
        return;
    TMenuItem* edit = FindTopMenuItem(menu, CEditMenuName);
    if (!edit || IndexOfChildNamed(edit, CEditItemName) >= 0)
        return;

    // The item is owned by the Edit menu. If naming or inserting throws, it is freed and the error
    // rethrown, and FEditItem stays unset.
    auto* item = new TMenuItem(edit);
    try {
        item->SetName(String(CEditItemName));
        item->SetAction(FFormatAction);
        // Example: FormatDocumentMenuItem at index 3 puts the new item at 4; without that item the
        // new one goes last.
        const int after = IndexOfChildNamed(edit, CFormatDocumentItemName);
        if (after >= 0)
            edit->Insert(after + 1, item);
        else
            edit->Add(item);
    } catch (...) {
        item->Free();
        throw;
    }
    FEditItem = item;
    FEditItem->FreeNotification(FWatch);
}

void TReviver::DoExecute(TObject* Sender)
{
    (void)Sender;
    // The IDE's menu and shortcut handlers have no one to report to: the
    // error is shown here, and an error while showing it goes no further.
    try {
        FormatActiveSourceFile();
    } catch (const std::exception& e) {
        std::u16string reason;
        // Messages of platform::Exception are already UTF-16; any other what() is read as UTF-8.
        if (const auto* own = dynamic_cast<const platform::Exception*>(&e))
            reason = own->Message();
        else
            reason = platform::FromUtf8(e.what());
        try {
            ThemedError(Tr(u"dlg.format.failed") + reason);
        } catch (...) {
        }
    } catch (...) {
        try {
            ThemedError(Tr(u"dlg.format.failed") +
                        Tr(u"dlg.format.unknownError"));
        } catch (...) {
        }
    }
}

void TReviver::DoUpdate(TObject* Sender)
{
    // A sender that is not a TCustomAction is left alone.
    if (auto* action = dynamic_cast<TCustomAction*>(Sender))
        action->SetEnabled(true);
}

void TReviver::Forget(TComponent* AComponent)
{
    // Only compares pointers: the component is being destroyed and must not be dereferenced.
    std::erase_if(FSaved, [&](const TSavedAction& s) { return s.Action == AComponent; });
    if (FFormatAction == AComponent)
        FFormatAction = nullptr;
    if (FEditItem == AComponent)
        FEditItem = nullptr;
}

void TReviver::Remove()
{
    // Freeing the timer first means no tick can reinstall during teardown.
    FreeAndNil(FTimer);

    if (TMenuItem* item = std::exchange(FEditItem, nullptr)) {
        try {
            // The watch link is dropped first so that freeing the item does not call back into
            // Forget.
            item->RemoveFreeNotification(FWatch);
            item->SetAction(nullptr);
            item->Free();
        } catch (...) {
        }
    }

    // The loop runs over a copy, so a change to FSaved during the loop cannot invalidate it. A
    // failure on one action does not stop the others.
    for (const TSavedAction& saved : std::vector<TSavedAction>(FSaved)) {
        try {
            saved.Action->RemoveFreeNotification(FWatch);
            saved.Action->OnExecute = saved.OldOnExecute;
            saved.Action->OnUpdate = saved.OldOnUpdate;
            saved.Action->SetEnabled(saved.OldEnabled);
        } catch (...) {
        }
    }

    // After this, Install starts again from scratch.
    FSaved.clear();
    FFormatAction = nullptr;
    FInstalled = false;
}

void InstallRevival()
{
    if (!GReviver)
        GReviver = new TReviver;
    GReviver->Install();
}

void RemoveRevival()
{
    if (!GReviver)
        return;
    GReviver->Remove();
    // The destructor calls Remove again, which now finds nothing left to do.
    delete std::exchange(GReviver, nullptr);
}

TReviver* Revival() { return GReviver; }

} // namespace kavo::ide
