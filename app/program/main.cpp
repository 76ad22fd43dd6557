// The program: the splash, the forms, and the main window until it closes.

#include "app/TForm1.h"
#include "app/startup/StartupForms.h"
#include "app/startup/TProgramStartup.h"
#include "app/startup/TQuitSignals.h"
#include "platform/backend/x11/ChooseWindowBackend.h"
#include "platform/sys/LeftThreads.h"
#include "platform/sys/LostDisplay.h"
#include "platform/vcl/TApplication.h"
#include "skin/controls/SkinControlsRegistration.h"
#include "skin/dialogs/SkinDialogsRegistration.h"

#include <iostream>
#include <unistd.h>

int main() {
    // First: no library and no thread exists yet.
    TQuitSignals::Install();
    if (!StartWindowSystem(std::cerr)) return 1;
    RegisterSkinControls();
    // The dialogs' registration takes in the skinned windows' classes.
    RegisterSkinDialogClasses();
    RegisterMainFormClass();
    RegisterStartupFormClasses();
    int code = 1;
    try {
        TProgramStartup startup;
        code = startup.Run();
    } catch (const Exception& e) {
        std::cerr << "duvavudezaruvove: " << e.Message() << "\n";
        code = 1;
    }
    // A conversion thread the kernel still holds (a file on a mount that does
    // not answer) keeps the process, and so the display connection, past its
    // end: dropped now, no window stays behind.
    DropDisplayConnectionAtExit();
    // Such a thread, given up by a stop or the close, goes on when the kernel
    // lets it: the process ends as it stands, without tearing down the logs
    // and codec tables it would use then (nor counting what its stack holds
    // as lost).
    if (ThreadsLeftRunning() > 0) {
        std::cout.flush();
        std::cerr.flush();
        _exit(code);
    }
    return code;
}
