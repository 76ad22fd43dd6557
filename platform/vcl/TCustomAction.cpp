/*
 * Implements the setters and the execute and update order of an action that may belong to an
 * action list. Each setter goes through Assign, which calls Change only when the value really
 * differs, so followers hear only real changes. Execute first lets the action update itself, then
 * stops if it is disabled or a free is pending. Otherwise it offers the action to its list before
 * falling back to the base class.
 */
#include "platform/vcl/TCustomAction.h"

#include "platform/vcl/TActionList.h"

TCustomAction::TCustomAction(TComponent* AOwner) : TBasicAction(AOwner) {}

TCustomAction::~TCustomAction() {
    if (FActionList) FActionList->RemoveAction(this);
}

void TCustomAction::SetActionList(TActionList* Value) {
    if (Value == FActionList) return;
    if (FActionList) FActionList->RemoveAction(this);
    if (Value) Value->AddAction(this);
}

void TCustomAction::SetParentComponent(TComponent* Value) {
    if (auto* list = dynamic_cast<TActionList*>(Value)) SetActionList(list);
}

bool TCustomAction::Execute() {
    TKeepAlive alive(this);
    // The action decides its state first; a disabled one does nothing.
    Update();
    // When a free is pending after Update, the call reports the action as handled and touches
    // nothing more.
    if (FreePending()) return true;
    if (!FEnabled) return false;
    if (FActionList && FActionList->ExecuteAction(this)) return true;
    if (FreePending()) return true;
    return TBasicAction::Execute();
}

bool TCustomAction::Update() {
    TKeepAlive alive(this);
    if (FActionList && FActionList->UpdateAction(this)) return true;
    if (FreePending()) return true;
    return TBasicAction::Update();
}

void TCustomAction::SetCaption(const std::string& Value) {
    Assign(FCaption, Value);
}

void TCustomAction::SetEnabled(bool Value) {
    Assign(FEnabled, Value);
}

void TCustomAction::SetChecked(bool Value) {
    Assign(FChecked, Value);
}

void TCustomAction::SetVisible(bool Value) {
    Assign(FVisible, Value);
}

void TCustomAction::SetHint(const std::string& Value) {
    Assign(FHint, Value);
}

void TCustomAction::SetImageIndex(int Value) {
    Assign(FImageIndex, Value);
}

void TCustomAction::SetShortCut(TShortCut Value) {
    Assign(FShortCut, Value);
}
