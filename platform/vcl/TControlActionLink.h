#pragma once

#include "platform/vcl/TComponentRef.h"

class TBasicAction;
class TControl;

// The tie between one control and the action it follows: the control hears
// of every change of the action (ActionChange) and runs it on a click. The
// control owns its link; a freed action leaves the link empty.
class TControlActionLink {
public:
    explicit TControlActionLink(TControl* AClient);
    ~TControlActionLink();
    TControlActionLink(const TControlActionLink&) = delete;
    TControlActionLink& operator=(const TControlActionLink&) = delete;

    TBasicAction* Action() const { return FAction; }
    void SetAction(TBasicAction* Value);
    TControl* Client() const { return FClient; }

    // Runs the action for AComponent; false when nothing handled it.
    bool Execute(TComponent* AComponent);
    // Lets the action decide its state.
    bool Update();

private:
    friend class TBasicAction;
    // The action changed: the client follows it.
    void Change();
    // The action is being deleted: forget it without touching it.
    void ActionGone();
    void Forget();
    void Unregister();

    TControl* FClient;
    TComponentRef<TBasicAction> FAction;
    // The action whose list of clients holds this link (cleared when a
    // deleted action already let go of it).
    TBasicAction* FRegisteredWith = nullptr;
};
