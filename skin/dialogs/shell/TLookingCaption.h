#pragma once

#include <optional>
#include <string>

class TForm;
class TlxSkinData;

// A dialog's caption while a look on the door is under way: its own with
// the skin's "still reading" text after it, and its own again once the look
// has ended.
class TLookingCaption {
public:
    void Show(TForm& Form, TlxSkinData* Skin, bool Looking);

private:
    std::optional<std::string> FBefore; // the caption before the look
};
