/*
 * Runs Act directly while Asking, letting exceptions reach the caller; otherwise an EInOutError
 * goes to Application's handler.
 */
#include "skin/dialogs/filectrl/ActOnAnswer.h"

#include "platform/vcl/TApplication.h"
#include "skin/dialogs/filectrl/FilePaths.h"

void ActOnAnswer(TObject* Sender, bool Asking, const std::function<void()>& Act) {
    if (Asking) {
        Act();
        return;
    }
    try {
        Act();
    } catch (const EInOutError&) {
        if (Application) Application->HandleException(Sender);
    }
}
