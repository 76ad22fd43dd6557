/*
 * Ties a control to the action it follows. SetAction registers the link with the new action, so
 * Change can pass each property change to the client's ActionChange. Execute and Update forward to
 * the action. FRegisteredWith records which action's client list holds the link, so Unregister,
 * called from the destructor, SetAction and Forget, removes it from that list at most once.
 */
#include "platform/vcl/TControlActionLink.h"

#include "platform/vcl/TBasicAction.h"
#include "platform/vcl/TControl.h"

TControlActionLink::TControlActionLink(TControl* AClient)
    : FClient(AClient), FAction(AClient, [this] { Forget(); }) {}

TControlActionLink::~TControlActionLink() {
    Unregister();
}

void TControlActionLink::Unregister() {
    if (FRegisteredWith) FRegisteredWith->UnRegisterChanges(this);
    FRegisteredWith = nullptr;
}

void TControlActionLink::SetAction(TBasicAction* Value) {
    if (Value == FAction.Get()) return;
    Unregister();
    FAction.Set(Value);
    if (Value) {
        Value->RegisterChanges(this);
        FRegisteredWith = Value;
    }
}

bool TControlActionLink::Execute(TComponent* AComponent) {
    TBasicAction* action = FAction;
    if (!action) return false;
    TComponent::TKeepAlive alive(action);
    action->SetActionComponent(AComponent);
    bool handled = action->Execute();
    // The component is cleared again so the action does not keep pointing at it once the call
    // returns.
    action->SetActionComponent(nullptr);
    return handled;
}

bool TControlActionLink::Update() {
    return FAction && FAction->Update();
}

void TControlActionLink::Change() {
    if (FAction) FClient->ActionChange(FAction, false);
}

void TControlActionLink::ActionGone() {
    FRegisteredWith = nullptr;
}

void TControlActionLink::Forget() {
    // The action is going (it is still whole): the control keeps what it
    // took from it and follows nothing.
    Unregister();
}
