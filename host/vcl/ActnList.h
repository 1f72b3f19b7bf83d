#pragma once
// Actions: named commands with execute and update handlers and an enabled
// state, which menu items (and other clients) show and run.

#include "host/vcl/Classes.h"

#include <vector>

namespace kavo::host::vcl {

class TBasicAction;

// The link of a client (a menu item) to its action: the action tells it of
// every change of the properties the client shows.
class TBasicActionLink {
public:
    virtual ~TBasicActionLink() = default;
    virtual void ActionChanged(TBasicAction* action) = 0;
};

class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* AOwner);
    ~TBasicAction() override;
    String ClassName() const override { return u"TBasicAction"; }

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

    // Runs OnExecute; false when there is none.
    virtual bool Execute();
    // Runs OnUpdate; false when there is none.
    virtual bool Update();

    void RegisterLink(TBasicActionLink* link);
    void UnregisterLink(TBasicActionLink* link);
    // The clients linked to it now.
    int ClientCount() const { return int(FLinks.size()); }

protected:
    void Change();

private:
    std::vector<TBasicActionLink*> FLinks;
};

class TContainedAction : public TBasicAction {
public:
    explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
    String ClassName() const override { return u"TContainedAction"; }
};

// An action with the standard behaviour: caption, hint, enabled and visible
// states shown by its clients. Execute runs Update first and does nothing
// while the action is disabled.
class TCustomAction : public TContainedAction {
public:
    explicit TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}
    String ClassName() const override { return u"TCustomAction"; }

    String Caption() const { return FCaption; }
    void SetCaption(const String& value);
    String Hint() const { return FHint; }
    void SetHint(const String& value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);

    bool Execute() override;

private:
    String FCaption;
    String FHint;
    bool FEnabled = true;
    bool FVisible = true;
};

class TAction : public TCustomAction {
public:
    explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
    String ClassName() const override { return u"TAction"; }
};

} // namespace kavo::host::vcl
