/*
 * Keeps a list's actions in FActions, each pointing back through FActionList; AddAction,
 * RemoveAction and the destructor keep both sides matched. The list's handlers answer
 * ExecuteAction and UpdateAction, and UpdateActionsOnIdle asks each living action to update itself
 * unless its list is suspended or, when it has no list, no control follows it.
 */
#include "platform/vcl/TActionList.h"

#include "platform/vcl/TCustomAction.h"
#include "platform/vcl/TImageList.h"

#include <algorithm>

TActionList::TActionList(TComponent* AOwner) : TComponent(AOwner) {}

TActionList::~TActionList() {
    // The actions are not freed here; clearing their back pointers keeps them from reaching the
    // list once it is gone.
    for (TCustomAction* action : FActions)
        action->FActionList = nullptr;
}

void TActionList::SetImages(TCustomImageList* Value) {
    if (FImages.Set(Value)) ImagesChanged();
}

void TActionList::ImagesChanged() {
    TKeepAlive alive(this);
    // Iterates a copy because Change may add or remove actions; each is asked only while it is
    // still in the list, and TKeepAlive holds the list through the calls.
    for (TCustomAction* action : std::vector(FActions))
        if (std::find(FActions.begin(), FActions.end(), action) != FActions.end()) action->Change();
}

void TActionList::AddAction(TCustomAction* Action) {
    FActions.push_back(Action);
    Action->FActionList = this;
    Action->Change();
    if (OnChange) OnChange(this);
}

void TActionList::RemoveAction(TCustomAction* Action) {
    std::erase(FActions, Action);
    Action->FActionList = nullptr;
    if (OnChange && !ComponentState().Contains(csDestroying)) OnChange(this);
}

bool TActionList::ExecuteAction(TBasicAction* Action) {
    if (!OnExecute) return false;
    bool handled = false;
    TKeepAlive alive(this);
    OnExecute(Action, handled);
    return handled;
}

bool TActionList::UpdateAction(TBasicAction* Action) {
    if (FState == asSuspended || !OnUpdate) return false;
    bool handled = false;
    TKeepAlive alive(this);
    OnUpdate(Action, handled);
    return handled;
}

bool TActionList::IsShortCut(TShortCut Value) {
    if (Value == 0 || FState == asSuspended) return false;
    for (TCustomAction* action : FActions) {
        if (action->ShortCut() != Value) continue;
        // The first action with this shortcut decides; a later action with the same shortcut is
        // never tried.
        return action->Execute();
    }
    return false;
}

void UpdateActionsOnIdle() {
    // A copy: an update may create or free actions; only those still living are asked.
    const std::vector<TBasicAction*> actions = TBasicAction::Living();
    for (TBasicAction* action : actions) {
        const auto& living = TBasicAction::Living();
        if (std::find(living.begin(), living.end(), action) == living.end()) continue;
        auto* custom = dynamic_cast<TCustomAction*>(action);
        TActionList* list = custom ? custom->ActionList() : nullptr;
        if (list ? list->State() == asSuspended : !action->HasClients()) continue;
        action->Update();
    }
}
