#pragma once

#include "platform/vcl/TComponentRef.h"
#include "platform/vcl/VclTypes.h"

#include <functional>
#include <vector>

class TCustomAction;
class TBasicAction;
class TCustomImageList;

enum TActionListState { asNormal, asSuspended };

// Handled stops the action's own handler.
using TActionEvent = std::function<void(TBasicAction* Action, bool& Handled)>;

// A set of actions with the images they name and handlers that see every
// action of the set first. While the program is idle the list lets each of
// its actions update itself (unless suspended); a key that is an action's
// shortcut runs it when the list's form does not take it otherwise.
class TActionList : public TComponent {
public:
    explicit TActionList(TComponent* AOwner);
    ~TActionList() override;

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TCustomAction* Actions(int Index) const { return FActions.at(Index); }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TActionListState State() const { return FState; }
    void SetState(TActionListState Value) { FState = Value; }

    // The list's OnExecute and OnUpdate for Action; true when handled.
    bool ExecuteAction(TBasicAction* Action);
    bool UpdateAction(TBasicAction* Action);
    // Runs the action whose shortcut this is; true when it was handled (a
    // disabled action is not).
    bool IsShortCut(TShortCut Value);

    TActionEvent OnExecute;
    TActionEvent OnUpdate;
    TNotifyEvent OnChange;

private:
    friend class TCustomAction;
    void AddAction(TCustomAction* Action);
    void RemoveAction(TCustomAction* Action);
    // The images changed: the actions' controls look again.
    void ImagesChanged();

    std::vector<TCustomAction*> FActions;
    TComponentRef<TCustomImageList> FImages{this, [this] { ImagesChanged(); }};
    TActionListState FState = asNormal;
};

// The idle step of the program's loop: every action of a list that is not
// suspended, and every other action a control follows, updates itself.
void UpdateActionsOnIdle();
