#pragma once

#include <string>

class TControl;

// A name or path of any bytes shown in an edit. The edit holds UTF-8, so
// bytes that are no UTF-8 show as replacement characters; until the user
// changes the text it stands for the bytes it was given.
class TBytesInEdit {
public:
    explicit TBytesInEdit(TControl* Edit) : FEdit(Edit) {}

    // Puts Bytes into the edit.
    void Show(const std::string& Bytes);
    // The bytes shown last while the edit still holds their text, else the
    // edit's text as typed.
    std::string Text() const;

private:
    TControl* FEdit;
    std::string FBytes;
    std::string FShown;
};
