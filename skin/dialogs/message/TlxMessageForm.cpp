/*
 * The message box's form places itself, focuses its default button when shown, turns a window
 * close into the cancel button's result, and opens its help file only after a look through the
 * file door says it is a regular file. The wait for that look is module state, read by the Help
 * button here and by the box builder through HelpLookWaitMs.
 */
#include "skin/dialogs/message/TlxMessageForm.h"

#include "platform/sys/ProgramFolder.h"
#include "platform/sys/RegularFileThroughDoor.h"
#include "platform/sys/Shell.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/windows/TlxLumivex.h"

#include <filesystem>

TlxMessageForm::TlxMessageForm(TComponent* AOwner, int X, int Y) : TForm(AOwner) {
    SetBorderStyle(bsDialog);
    SetKeyPreview(true);
    // MessagePosCentred (-10001) falls below this threshold, so it centres the box and Y is then
    // ignored.
    if (X < -10000) {
        SetPosition(poScreenCenter);
    } else {
        SetLeft(X);
        SetTop(Y);
    }
    // The client size the box is laid out by is the window's own.
    HandleNeeded();
    LVX = new TlxLumivex(this);
    LVX->SetBorderIcons({});
}

namespace {
int LookWaitMs = TFileDoor::SliceMs;
} // namespace

int HelpLookWaitMs() {
    return LookWaitMs;
}

void SetHelpLookWaitMs(int Ms) {
    LookWaitMs = Ms;
}

void TlxMessageForm::HelpButtonClick(TObject*) {
    // Opened once a look at the file answers; the box goes on meanwhile, and
    // a second click while it looks looks no more.
    const std::string file = HelpFilePath(HelpFile);
    if (file.empty() || *FHelpLooking) return;
    *FHelpLooking = true;
    // The callback holds its own share of the flag, so it can clear the flag and open the file
    // even when it answers after this click returns.
    RegularFileThroughDoor(
        file,
        [looking = FHelpLooking, file](bool IsFile) {
            *looking = false;
            if (IsFile) ShellOpen(file);
        },
        HelpLookWaitMs());
}

void TlxMessageForm::Dispatch(TMessage& Msg) {
    if (Msg.Msg == WM_CLOSE && FormState().Contains(fsModal)) {
        TModalResult result = mrCancel;
        // Every button is checked, so the last one marked cancel wins; with none, the result stays
        // mrCancel.
        for (int i = 0; i < ComponentCount(); ++i)
            if (auto* b = dynamic_cast<TlxSkinButton*>(Components(i)); b && b->Cancel())
                result = b->ModalResult();
        SetModalResult(result);
        return;
    }
    TForm::Dispatch(Msg);
}

void TlxMessageForm::DoShow() {
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* b = dynamic_cast<TlxSkinButton*>(Components(i)); b && b->Default() && b->CanFocus()) {
            SetActiveControl(b);
            break;
        }
    TForm::DoShow();
}

std::string HelpFilePath(const std::string& HelpFile) {
    if (HelpFile.empty()) return {};
    std::filesystem::path p(HelpFile);
    if (p.is_relative()) p = std::filesystem::path(GetExePath()) / p;
    return p.string();
}
