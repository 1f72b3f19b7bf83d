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

namespace kavo::platform::vcl {
class TTimer;
}

namespace kavo::ide {

// The state of one action before the takeover.
struct TSavedAction {
    platform::vcl::TCustomAction* Action = nullptr;
    platform::vcl::TNotifyEvent OldOnExecute;
    platform::vcl::TNotifyEvent OldOnUpdate;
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
    platform::vcl::TTimer* Timer() const { return FTimer; }
    const std::vector<TSavedAction>& Saved() const { return FSaved; }
    platform::vcl::TCustomAction* FormatAction() const { return FFormatAction; }
    platform::vcl::TMenuItem* EditItem() const { return FEditItem; }

private:
    class TWatch;
    friend class TWatch;

    bool TryInstall();
    void TimerTick(platform::vcl::TObject* Sender);
    static platform::vcl::TBasicAction* FindFormatAction(platform::vcl::TMainMenu* AMenu);
    static platform::vcl::TBasicAction* FindActionInItem(platform::vcl::TMenuItem* AItem);
    static platform::vcl::TMenuItem* FindTopMenuItem(platform::vcl::TMainMenu* AMenu, std::u16string_view AName);
    bool IsHooked(const platform::vcl::TBasicAction* AAction) const;
    void HookAction(platform::vcl::TCustomAction* AAction);
    void AddEditMenuItem();
    void DoExecute(platform::vcl::TObject* Sender);
    void DoUpdate(platform::vcl::TObject* Sender);
    // A watched component is being freed by its owner.
    void Forget(platform::vcl::TComponent* AComponent);

    platform::vcl::TTimer* FTimer = nullptr;
    std::vector<TSavedAction> FSaved;
    bool FInstalled = false;
    platform::vcl::TCustomAction* FFormatAction = nullptr;
    platform::vcl::TMenuItem* FEditItem = nullptr;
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
