#pragma once

#include <cstdint>

// True for the messages of a form that close its open skinned menu: moving,
// sizing, activation, losing the focus, cancel mode, mouse activation and
// any mouse press on the form or its frame. The form-skinning component, the
// menu and the images menu's grid all close on these.
bool IsMenuCloseMessage(uint32_t Msg);
