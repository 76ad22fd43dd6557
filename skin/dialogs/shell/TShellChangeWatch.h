#pragma once

#include "platform/sys/MainThread.h"
#include "platform/vcl/TComponentRef.h"
#include "skin/dialogs/shell/TlxShellChangeNotifier.h"

struct TShellItem;

// The automatic refresh of a shell view: a change notifier the view owns,
// made when the refresh is turned on and freed when it is turned off, that
// watches one folder (not its subfolders) and runs OnChange when it changes.
class TShellChangeWatch {
public:
    TShellChangeWatch(TComponent* AView, TThreadMethod AOnChange);

    // On: the notifier (made once) watches Folder; off: it is freed.
    void Turn(bool On, const TShellItem* Folder);
    // The folder watched while on; a virtual folder (places, the computer)
    // or none leaves nothing watched.
    void Retarget(const TShellItem* Folder);
    // Forgets the notifier, for the view's destructor.
    void Release() { FNotifier.Set(nullptr); }

private:
    TComponent* FView;
    TThreadMethod FOnChange;
    TComponentRef<TlxCustomShellChangeNotifier> FNotifier;
};
