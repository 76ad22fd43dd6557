/*
 * Reports the shell views' errors, through the reporter given to SetShellErrorReporter when one is
 * set, else in a skinned error box.
 */
#include "skin/dialogs/shell/ShellViewEvents.h"

#include "platform/vcl/TApplication.h"
#include "skin/dialogs/message/TlxSkinMessage.h"
#include "skin/dialogs/shell/InputBeforeBox.h"

#include <memory>

namespace {

TShellErrorReporter& Reporter() {
    static TShellErrorReporter reporter;
    return reporter;
}

} // namespace

void SetShellErrorReporter(TShellErrorReporter Value) {
    Reporter() = std::move(Value);
}

void ReportShellError(TControl* Sender, TlxSkinData* Skin, const std::string& Text) {
    // The reporter is copied first, so one that replaces itself while it runs still completes.
    if (TShellErrorReporter reporter = Reporter()) {
        reporter(Sender, Skin, Text);
        return;
    }
    DropInputGivenBeforeBox();
    // The box is owned here and freed once MessageDlg returns.
    std::unique_ptr<TlxSkinMessage> box(new TlxSkinMessage(nullptr));
    box->SetSkinData(Skin);
    box->SetCtrlSkinData(Skin);
    box->MessageDlg(Text, mtError, TMsgDlgButtons{mbOK}, 0);
}
