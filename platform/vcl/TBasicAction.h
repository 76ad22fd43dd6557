#pragma once

#include "platform/vcl/TComponent.h"

#include <vector>

class TControlActionLink;

// A command that controls share: what running it does (OnExecute), how it
// decides its own state while the program is idle (OnUpdate), and the links
// of the controls that follow it, which hear of every change.
class TBasicAction : public TComponent {
public:
    explicit TBasicAction(TComponent* AOwner);
    ~TBasicAction() override;

    // Runs the command; false when nothing handled it.
    virtual bool Execute();
    // Lets the command decide its state; false when nothing handled it.
    virtual bool Update();

    // The control that runs the command, while Execute runs (else nullptr).
    TComponent* ActionComponent() const { return FActionComponent; }
    void SetActionComponent(TComponent* Value) { FActionComponent = Value; }

    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;

    // Links register here to hear of changes.
    void RegisterChanges(TControlActionLink* Link);
    void UnRegisterChanges(TControlActionLink* Link);
    bool HasClients() const { return !FClients.empty(); }

protected:
    // Tells every linked control that a property changed.
    virtual void Change();
    // Every action that lives, oldest first (the idle update walks them).
    static std::vector<TBasicAction*>& Living();

private:
    std::vector<TControlActionLink*> FClients;
    TComponent* FActionComponent = nullptr;

    friend void UpdateActionsOnIdle();
};
