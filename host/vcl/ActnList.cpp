/*
 * Runs action handlers and passes property changes on to linked clients. TCustomAction's setters
 * store a changed value and call Change, which tells every registered link.
 */
#include "host/vcl/ActnList.h"

#include <algorithm>

namespace kavo::host::vcl {

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() = default;

bool TBasicAction::Execute()
{
    if (!OnExecute)
        return false;
    OnExecute(this);
    return true;
}

bool TBasicAction::Update()
{
    if (!OnUpdate)
        return false;
    OnUpdate(this);
    return true;
}

void TBasicAction::RegisterLink(TBasicActionLink* link)
{
    // Null and duplicate links are ignored, so each client hears of a change once.
    if (link && std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end())
        FLinks.push_back(link);
}

void TBasicAction::UnregisterLink(TBasicActionLink* link)
{
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), link), FLinks.end());
}

void TBasicAction::Change()
{
    // Iterates a snapshot and rechecks membership, since ActionChanged may unregister this or
    // another link; a link removed mid-loop is skipped.
    const std::vector<TBasicActionLink*> links = FLinks;
    for (TBasicActionLink* link : links)
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end())
            link->ActionChanged(this);
}

void TCustomAction::SetCaption(const String& value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    Change();
}

void TCustomAction::SetHint(const String& value)
{
    if (value == FHint)
        return;
    FHint = value;
    Change();
}

void TCustomAction::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    Change();
}

void TCustomAction::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    Change();
}

bool TCustomAction::Execute()
{
    // Update runs first so an OnUpdate handler can disable the action before the check.
    Update();
    if (!FEnabled)
        return false;
    return TContainedAction::Execute();
}

} // namespace kavo::host::vcl
