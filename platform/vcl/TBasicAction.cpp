#include "platform/vcl/TBasicAction.h"

#include "platform/vcl/TControlActionLink.h"

#include <algorithm>

std::vector<TBasicAction*>& TBasicAction::Living() {
    static std::vector<TBasicAction*> living;
    return living;
}

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {
    Living().push_back(this);
}

TBasicAction::~TBasicAction() {
    std::erase(Living(), this);
    // Deleted without Free: the links forget this action before it is gone.
    for (TControlActionLink* link : std::vector(FClients))
        link->ActionGone();
}

bool TBasicAction::Execute() {
    if (!OnExecute) return false;
    TKeepAlive alive(this);
    OnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!OnUpdate) return false;
    TKeepAlive alive(this);
    OnUpdate(this);
    return true;
}

void TBasicAction::RegisterChanges(TControlActionLink* Link) {
    if (std::find(FClients.begin(), FClients.end(), Link) == FClients.end()) FClients.push_back(Link);
}

void TBasicAction::UnRegisterChanges(TControlActionLink* Link) {
    std::erase(FClients, Link);
}

void TBasicAction::Change() {
    TKeepAlive alive(this);
    // A copy: a control may drop its action while it follows the change.
    for (TControlActionLink* link : std::vector(FClients))
        if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
}
