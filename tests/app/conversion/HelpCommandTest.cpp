// "帮助系统" looks at the help file beside the program on a door thread: the
// window waits a slice for the look, and the help opens when it answers.

#include "platform/sys/ProgramFolder.h"
#include "tests/app/conversion/ControllerFixture.h"
#include "tests/support/THeldMountGate.h"

#include <chrono>
#include <thread>

namespace {

// Serves the GUI thread's queue until Done, or gives up after about Ms.
bool ServeUntil(const std::function<bool()>& Done, int Ms = 30000) {
    for (int waited = 0; !Done(); waited += 5) {
        if (waited > Ms) return false;
        CheckSynchronize(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

// The program's folder is taken as a mount whose calls are held at the
// door's gate, as the kernel holds them on a share that stopped answering.
TEST_F(ControllerFixture, TheHelpCommandGivesTheWindowBackWhileItsLookIsHeldAndOpensTheHelpAfter) {
    std::string folder = GetExePath();
    folder.pop_back();
    TFileDoor& door = TFileDoor::Instance();
    door.SetGivenMountPoints({folder});
    {
        THeldMountGate gate(folder);
        Controller.N15Click();
        EXPECT_TRUE(door.Answering(folder)) << "the window waited until the door judged the folder";
        Controller.N15Click();
        EXPECT_TRUE(ServeUntil([&] { return gate.Held() > 0; }));
        gate.Answer();
        EXPECT_TRUE(ServeUntil([&] { return !Desktop.Documents.empty(); }));
        Serve();
        EXPECT_EQ(gate.Held(), 1) << "a second press looked again";
    }
    door.SetGivenMountPoints({});
    EXPECT_EQ(Desktop.Documents, std::vector<std::string>{folder + "/help.html"});
    EXPECT_TRUE(Dialogs.Informations.empty());
}
