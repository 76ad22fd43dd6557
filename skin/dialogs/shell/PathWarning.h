#pragma once

#include <string>

class TlxSkinData;

// Tells the user, in a warning box with one OK button, why Path cannot be
// used: the path as it reads (bytes that are no UTF-8 as replacement
// characters) over Text. SkinData skins the frame, CtrlSkinData the rest.
void ShowPathWarning(TlxSkinData* SkinData, TlxSkinData* CtrlSkinData, const std::string& Path,
                     const std::string& Text);
