#pragma once

#include <functional>

class TObject;

// Runs Act, a control's answer to a look it asked of the door: an
// EInOutError Act raises goes to the caller while Asking (the answer came
// within the caller's slice, so the call raises as it would had it waited),
// else to Application's exception handler for Sender (the answer came
// later, from the window's queue).
void ActOnAnswer(TObject* Sender, bool Asking, const std::function<void()>& Act);
