#pragma once

#include <cstdint>

// Messages the form-skinning component answers on its form's window.
constexpr uint32_t CM_QUERYSKINNABLEFORM = 45490;  // is the form skinned (12853) or not (12852)
constexpr uint32_t CM_SMARTEFFECTSPREPARE = 45491; // a fading show is about to begin
constexpr uint32_t CM_SMARTEFFECTSSHOW = 45492;    // the fading show begins
