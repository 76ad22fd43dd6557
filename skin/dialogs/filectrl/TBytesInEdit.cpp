#include "skin/dialogs/filectrl/TBytesInEdit.h"

#include "platform/vcl/TControl.h"

void TBytesInEdit::Show(const std::string& Bytes) {
    FEdit->SetText(Bytes);
    // What the edit made of the bytes, read back rather than predicted.
    FShown = FEdit->Text();
    FBytes = Bytes;
}

std::string TBytesInEdit::Text() const {
    std::string text = FEdit->Text();
    return text == FShown ? FBytes : text;
}
