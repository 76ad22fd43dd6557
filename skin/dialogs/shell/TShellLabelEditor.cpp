#include "skin/dialogs/shell/TShellLabelEditor.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/win/WinConst.h"
#include "skin/controls/TlxSkinButton.h"

TShellLabelEditor::TShellLabelEditor(TWinControl* View) : TCustomEdit(View), FView(View) {
    SetVisible(false);
    SetParent(View);
}

void TShellLabelEditor::Start(const TRect& R, const std::string& Text, TCommitEvent OnCommit) {
    if (FEditing) Finish(false, false);
    FOnCommit = std::move(OnCommit);
    SetBounds(R.Left, R.Top, std::max(R.Right - R.Left, 40), std::max(R.Bottom - R.Top, 16));
    SetText(Text);
    FEditing = true;
    Show();
    SetFocus();
    SelectAll();
}

void TShellLabelEditor::Finish(bool Accept, bool Refocus) {
    if (!FEditing) return;
    FEditing = false;
    TCommitEvent commit = std::move(FOnCommit);
    FOnCommit = nullptr;
    const TLabelEdit edit{GivenText(), Text(), EditedText()};
    TKeepAlive alive(this);
    Hide();
    if (Refocus && FView->CanFocus()) FView->SetFocus();
    if (Accept && commit && !FreePending()) commit(edit);
}

bool TShellLabelEditor::GivenUp(HWND To) const {
    // The focus goes with the windows of a program told to quit, and of a
    // dialog that closes (its close box, Alt+F4).
    if (Application && Application->Terminated()) return true;
    const TCustomForm* form = GetParentForm(this);
    if (form && (form->ModalResult() != mrNone || !form->Visible())) return true;
    // A press on the dialog's cancel button takes the focus before its click
    // closes the dialog.
    const auto* button = dynamic_cast<const TlxSkinButton*>(TWinControl::FindControl(To));
    return button && (button->Cancel() || button->ModalResult() == mrCancel);
}

void TShellLabelEditor::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        TCustomEdit::WndProc(Message);
        if (FEditing) Message.Result |= DLGC_WANTALLKEYS;
        return;
    case WM_KILLFOCUS: {
        TKeepAlive alive(this);
        TCustomEdit::WndProc(Message);
        if (FreePending()) return;
        if (!FEditing) return;
        const HWND to = WParamToHwnd(Message.WParam);
        Finish(!GivenUp(to), false);
        // Hiding the editor moved the focus on to the next control; it goes
        // where it was going, so a button pressed keeps its press.
        const HWND now = GetFocus();
        if (!FreePending() && to && now != to && now != WindowHandle() && IsWindow(to) &&
            IsWindowVisible(to) && IsWindowEnabled(to))
            ::SetFocus(to);
        return;
    }
    default:
        TCustomEdit::WndProc(Message);
    }
}

void TShellLabelEditor::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (FEditing && (Key == VK_RETURN || Key == VK_ESCAPE)) {
        const bool accept = Key == VK_RETURN;
        Key = 0;
        Finish(accept, true);
        return;
    }
    TCustomEdit::KeyDown(Key, Shift);
}
