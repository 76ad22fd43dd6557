/*
 * Makes the view's change notifier on the first Turn(true), points it at the folder and sets its
 * handler. Turn(false) frees it, and Retarget moves a live notifier to another folder.
 */
#include "skin/dialogs/shell/TShellChangeWatch.h"

#include "skin/dialogs/shell/TShellItem.h"

#include <utility>

TShellChangeWatch::TShellChangeWatch(TComponent* AView, TThreadMethod AOnChange)
    : FView(AView), FOnChange(std::move(AOnChange)), FNotifier(AView) {}

void TShellChangeWatch::Turn(bool On, const TShellItem* Folder) {
    if (!On) {
        if (FNotifier) FNotifier->Free();
        return;
    }
    if (!FNotifier) {
        auto* notifier = new TlxShellChangeNotifier(FView);
        notifier->SetWatchSubTree(false);
        FNotifier.Set(notifier);
    }
    Retarget(Folder);
    FNotifier->SetOnChange(FOnChange);
}

void TShellChangeWatch::Retarget(const TShellItem* Folder) {
    if (!FNotifier) return;
    // An empty root leaves the notifier watching nothing.
    FNotifier->SetRoot(Folder && !Folder->IsVirtual() ? Folder->Path : std::string());
}
