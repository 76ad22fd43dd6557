#include "tests/support/ChildProcess.h"
#include "tests/support/HungMount.h"

// Last: it brings Xlib, whose macros clash with the names above.
#include "ProgramX11Fixture.h"

namespace {

using ProgramStartX11 = ProgramX11;

} // namespace

// The output folder in option.ini lies on a share that stopped answering:
// the program shows its window within its usual time, and a box over it
// that says the folder does not answer. It waited in a stat of the folder,
// nothing on the screen, for as long as the mount hung.
TEST_F(ProgramStartX11, TheWindowComesUpWithItsOutputFolderOnAMountThatStoppedAnswering) {
    if (RunCaseInFreshProcess()) return;
    ASSERT_TRUE(FuseAvailable()) << "no FUSE here: /dev/fuse and root are needed";
    ASSERT_EQ(EnterPrivateMountNamespace(), "");
    THungMount mount(Folder.Path() + "home/nas");
    ASSERT_EQ(mount.Error(), "");
    Folder.Write("program/option.ini", "[OutPath]\nOutPath=" + mount.MountPoint() + "/videos\n");
    mount.Hang();
    Start();
    // The box takes the keyboard, so the main window is known by its size,
    // not by the focus: the box has the program's title too.
    Window window = 0;
    const auto mainWindow = [&] {
        for (Window w : MappedWindows()) {
            XWindowAttributes a;
            XTextProperty name;
            if (!XGetWindowAttributes(FConnection, w, &a) || a.width < ClientWidth) continue;
            if (XGetWMName(FConnection, w, &name) && name.value) {
                if (reinterpret_cast<const char*>(name.value) == std::string("DuvavudeZaruvove")) window = w;
                XFree(name.value);
            }
        }
        return window != 0;
    };
    ASSERT_TRUE(WaitFor(mainWindow, 30000)) << "the main window never mapped";
    const auto boxes = [&] {
        int count = 0;
        for (Window w : MappedWindows()) {
            XTextProperty name;
            if (w != window && XGetWMName(FConnection, w, &name) && name.value) {
                count += reinterpret_cast<const char*>(name.value) == std::string("DuvavudeZaruvove");
                XFree(name.value);
            }
        }
        return count;
    };
    EXPECT_TRUE(WaitFor([&] { return boxes() == 1; }, 30000)) << "no box says the folder does not answer";
    EXPECT_GE(mount.HeldRequests(), 1) << "the mount was never asked";
    // A held door thread keeps the process until the mount answers.
    mount.Answer();
    kill(Pid, SIGTERM);
    EXPECT_TRUE(ExitCode(QuitMs).has_value());
}
