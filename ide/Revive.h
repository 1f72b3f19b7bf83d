#pragma once
// For an IDE without a code-formatter service: the IDE's own format-source
// actions ("actFormatSource", "actFormatSource2") are taken over so that
// their menu entries and shortcuts run FormatActiveSourceFile, and the Edit
// menu gets an item for the action. While the actions do not exist yet the
// takeover is retried every 500 ms. Removing it gives the actions back their
// handlers and enabled states exactly as they were found.
//
// The reviver watches the actions and its menu item through free
// notifications: whatever the IDE frees first is forgotten, never touched.

#include "host/vcl/ActnList.h"
#include "host/vcl/Menus.h"

#include <string_view>
#include <vector>

namespace kavo::host::vcl {
class TTimer;
}

namespace kavo::ide {

// The state of one action before the takeover.
struct TSavedAction {
    host::vcl::TCustomAction* Action = nullptr;
    host::vcl::TNotifyEvent OldOnExecute;
    host::vcl::TNotifyEvent OldOnUpdate;
    bool OldEnabled = false;
};

class TReviver {
public:
    TReviver();
    // Removes the takeover first: no action keeps a handler of a freed reviver.
    ~TReviver();
    TReviver(const TReviver&) = delete;
    TReviver& operator=(const TReviver&) = delete;

    // Takes the actions over now, or starts the retry timer.
    void Install();
    // Stops the timer, frees the menu item and restores every action;
    // errors on the way are swallowed so that shut-down completes.
    void Remove();

    bool Installed() const { return FInstalled; }
    host::vcl::TTimer* Timer() const { return FTimer; }
    const std::vector<TSavedAction>& Saved() const { return FSaved; }
    host::vcl::TCustomAction* FormatAction() const { return FFormatAction; }
    host::vcl::TMenuItem* EditItem() const { return FEditItem; }

private:
    class TWatch;
    friend class TWatch;

    bool TryInstall();
    void TimerTick(host::vcl::TObject* Sender);
    static host::vcl::TBasicAction* FindFormatAction(host::vcl::TMainMenu* AMenu);
    static host::vcl::TBasicAction* FindActionInItem(host::vcl::TMenuItem* AItem);
    static host::vcl::TMenuItem* FindTopMenuItem(host::vcl::TMainMenu* AMenu, std::u16string_view AName);
    bool IsHooked(const host::vcl::TBasicAction* AAction) const;
    void HookAction(host::vcl::TCustomAction* AAction);
    void AddEditMenuItem();
    void DoExecute(host::vcl::TObject* Sender);
    void DoUpdate(host::vcl::TObject* Sender);
    // A watched component is being freed by its owner.
    void Forget(host::vcl::TComponent* AComponent);

    host::vcl::TTimer* FTimer = nullptr;
    std::vector<TSavedAction> FSaved;
    bool FInstalled = false;
    host::vcl::TCustomAction* FFormatAction = nullptr;
    host::vcl::TMenuItem* FEditItem = nullptr;
    TWatch* FWatch = nullptr;
};

// "actFormatSource" or "actFormatSource2", ASCII case ignored.
bool IsFormatActionName(std::u16string_view AName);

// Creates the process-wide reviver (once) and installs it.
void InstallRevival();
// Removes and frees the process-wide reviver, when there is one.
void RemoveRevival();
// The process-wide reviver, or nullptr.
TReviver* Revival();

} // namespace kavo::ide
