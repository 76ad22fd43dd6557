// Another copy of the program writes into the same folder and keeps the
// same record, but runs where this one cannot see its processes (a sandbox,
// a container, another PID namespace): a start here never takes its partial
// output for a leftover.

#include "tests/app/conversion/RealConversionFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ThreadCount.h"

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

// Writes ALine and a newline to AFd.
void Say(int AFd, std::string ALine) {
    ALine += '\n';
    (void)!write(AFd, ALine.data(), ALine.size());
}

// A line read from AFd; empty at its end.
std::string Hear(int AFd) {
    std::string line;
    char c = 0;
    while (read(AFd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

} // namespace

// The other program converts a long clip in a PID namespace of its own,
// under a process id nobody has here; this one starts a run into the same
// folder meanwhile. The other's output is whole under its name. The start
// here removed its partial output (its process id runs nowhere here), and
// its commit found nothing to commit.
TEST_F(RealConversion, AnotherProgramsPartialInAnotherPidNamespaceIsNotALeftover) {
    if (RunCaseInFreshProcess()) return;
    const std::string record = Folder.Path() + "state/outputs";
    // A process id that runs nowhere here.
    pid_t unseen = 32000;
    while (unseen > 1000 && !(kill(unseen, 0) != 0 && errno == ESRCH))
        --unseen;
    int said[2];
    int go[2];
    ASSERT_EQ(pipe(said), 0);
    ASSERT_EQ(pipe(go), 0);
    // Forked with no thread of the door's left behind: the copy starts its own.
    ASSERT_EQ(ThreadCountSettlingAt(1), 1);
    // A process that makes threads cannot move its children into a PID
    // namespace of their own: one that makes none does it.
    const pid_t helper = fork();
    ASSERT_GE(helper, 0);
    if (helper == 0) {
        if (unshare(CLONE_NEWPID) != 0) _exit(1);
        const pid_t init = fork();
        if (init == 0) {
            // The first process of the new namespace: the other program comes
            // next, under the process id chosen.
            std::ofstream("/proc/sys/kernel/ns_last_pid") << unseen - 1;
            const pid_t other = fork();
            if (other == 0) {
                close(said[0]);
                close(go[1]);
                Controller.AttachOutputRecord(record);
                Add("a", 0, 0, "long_20s.mkv");
                Converter.FrameDelayMs = 15;
                Controller.SetThreadCount(1);
                if (!Controller.btnStartClick()) _exit(1);
                if (!WaitServingFor([&] { return Converted(0); }, 60000)) _exit(1);
                Say(said[1], std::to_string(getpid()));
                // Goes on once the start here has looked at the folder.
                (void)Hear(go[0]);
                WaitServingFor([&] { return Controller.State() == TRunState::Finished; }, 120000);
                Say(said[1], Controller.Files().Text(0, fcProgress));
                _exit(0);
            }
            waitpid(other, nullptr, 0);
            _exit(0);
        }
        waitpid(init, nullptr, 0);
        _exit(0);
    }
    close(said[1]);
    close(go[0]);
    const std::string pid = Hear(said[0]);
    ASSERT_FALSE(pid.empty()) << "the other program did not convert";
    EXPECT_EQ(pid, std::to_string(unseen)) << "the other program's process id was not the one chosen";
    std::vector<std::string> partials;
    for (const std::string& name : FolderNames())
        if (IsPartialOutputName(name)) partials.push_back(name);
    ASSERT_EQ(partials.size(), 1u);

    Controller.AttachOutputRecord(record);
    Add("b", 0, 0, "clip_1s.mkv");
    ASSERT_TRUE(RunToEnd(1));
    EXPECT_EQ(Controller.Files().Text(0, fcProgress), "100%");
    EXPECT_TRUE(std::filesystem::exists(Controller.OutputFolder() + "/" + partials[0]))
        << "the start removed the other program's partial output";
    Say(go[1], "go");
    EXPECT_EQ(Hear(said[0]), "100%");
    waitpid(helper, nullptr, 0);
    const std::optional<TOutputFacts> facts = ReadFacts(Controller.OutputFolder() + "/a.mp4");
    EXPECT_TRUE(facts && !facts->VideoCodec.empty());
}
