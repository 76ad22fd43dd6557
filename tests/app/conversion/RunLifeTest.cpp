// Whether another run of the program is over, as a start asks before it
// takes any of that run's files for a leftover: its mark decides first, and
// a machine's and boot's ids only tell a run over whose mark is free.

#include "app/conversion/RunIdentity.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* LifeName(TRunLife ALife) {
    switch (ALife) {
    case TRunLife::Running:
        return "running";
    case TRunLife::Over:
        return "over";
    case TRunLife::Unknown:
        break;
    }
    return "unknown";
}

// The mark of ARun held in ARunsFile by an open file description of this
// process's own: another run's, as the lock sees it.
class THeldMark {
public:
    THeldMark(const std::string& ARunsFile, const std::string& ARun)
        : FFd(open(ARunsFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        struct flock mark {};
        mark.l_type = F_RDLCK;
        mark.l_whence = SEEK_SET;
        mark.l_start = RunMarkOffset(ARun);
        mark.l_len = 1;
        Held = FFd >= 0 && fcntl(FFd, F_OFD_SETLK, &mark) == 0;
    }
    ~THeldMark() {
        if (FFd >= 0) close(FFd);
    }
    THeldMark(const THeldMark&) = delete;
    THeldMark& operator=(const THeldMark&) = delete;
    bool Held = false;

private:
    int FFd;
};

} // namespace

TEST(RunLife, AMarkHeldIsAliveWhateverTheIdsSayAndAFreeOneIsOverOnlyOnThisMachine) {
    const TRunIdentity self = ThisRunIdentity();
    ASSERT_FALSE(self.Boot.empty());
    ASSERT_FALSE(self.Machine.empty());
    const std::string otherBoot(32, 'b');
    const std::string otherMachine(32, 'c');
    const struct {
        const char* Case;
        std::string Boot, Machine;
        bool Held;
        const char* Life;
    } cases[] = {
        // A computer made from the same disk image, on a home both share.
        {"clone, marked", otherBoot, self.Machine, true, "running"},
        {"this boot, marked", self.Boot, self.Machine, true, "running"},
        {"another machine, marked", otherBoot, otherMachine, true, "running"},
        {"this machine booted again", otherBoot, self.Machine, false, "over"},
        {"this boot", self.Boot, self.Machine, false, "over"},
        {"another machine", otherBoot, otherMachine, false, "unknown"},
        {"no boot id", "", self.Machine, false, "unknown"},
    };
    const TTempFolder folder;
    const std::string runs = folder.Write("runs", "");
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        char bits[17];
        std::snprintf(bits, sizeof bits, "0123456789ab%04x", ++serial);
        const TRunIdentity run{bits, c.Boot, c.Machine};
        std::optional<THeldMark> mark;
        if (c.Held) {
            mark.emplace(runs, run.Run);
            ASSERT_TRUE(mark->Held);
        }
        EXPECT_STREQ(LifeName(RunLife(run, runs)), c.Life);
    }
}

// Where the mark cannot be asked (no runs file, or none a lock can be put
// on) no id makes a run over.
TEST(RunLife, WhereMarksCannotBeUsedNoRunIsOver) {
    const TRunIdentity self = ThisRunIdentity();
    const TTempFolder folder;
    const std::string missing = folder.Path() + "missing";
    const std::string notAFile = folder.Path() + "folder";
    ASSERT_EQ(mkdir(notAFile.c_str(), 0700), 0);
    for (const std::string& runs : {missing, notAFile}) {
        SCOPED_TRACE(runs);
        EXPECT_STREQ(LifeName(RunLife({"0123456789abcdef", std::string(32, 'b'), self.Machine}, runs)),
                     "unknown");
        EXPECT_STREQ(LifeName(RunLife({"0123456789abcdef", self.Boot, self.Machine}, runs)), "unknown");
    }
}
