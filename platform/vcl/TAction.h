#pragma once

#include "platform/vcl/TCustomAction.h"

// The action form descriptions and code create; everything is TCustomAction's.
class TAction : public TCustomAction {
public:
    using TCustomAction::TCustomAction;
};
