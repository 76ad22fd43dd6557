#pragma once

#include "platform/vcl/TCustomEdit.h"

#include <functional>
#include <optional>
#include <string>

// What a label edit ended with: the text the editor was given, the text it
// shows, and that text in the given bytes where the user left it alone
// (TCustomEdit::EditedText).
struct TLabelEdit {
    std::string Given;
    std::string Shown;
    std::optional<std::string> Bytes;
};

// The in-place editor of an item's label in the shell views. Enter commits,
// Escape cancels, and losing the focus commits, but not to a program that is
// quitting, a dialog that closes or the dialog's cancel button: a rename never
// confirmed is not carried out. It keeps Enter and
// Escape for itself, so while it is open a dialog's default and cancel
// buttons never see them. It lives as a hidden child of its view between edits.
class TShellLabelEditor : public TCustomEdit {
public:
    using TCommitEvent = std::function<void(const TLabelEdit& Edit)>;

    explicit TShellLabelEditor(TWinControl* View);

    // Opens over R (client coordinates of the view) with Text (any bytes)
    // selected. OnCommit runs once when the edit is committed, never on a
    // cancel.
    void Start(const TRect& R, const std::string& Text, TCommitEvent OnCommit);
    void Commit() { Finish(true, true); }
    void Cancel() { Finish(false, true); }
    bool Editing() const { return FEditing; }

protected:
    void WndProc(TMessage& Message) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;

private:
    void Finish(bool Accept, bool Refocus);
    // Whether the focus, going to To, leaves with the edit given up.
    bool GivenUp(HWND To) const;

    TWinControl* FView;
    bool FEditing = false;
    TCommitEvent FOnCommit;
};
