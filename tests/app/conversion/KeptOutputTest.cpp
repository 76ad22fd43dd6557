// A finished output that could not take its name is never lost: not when
// the program closes and starts again, not when it was closed during a copy,
// and the leftovers of a program ended at once go at its next start. The
// earlier program runs in a child process that ends as the program does
// (_exit with a call the share holds), and the share, once it answers, does
// not do what that process gave up on, as a share its client left.

#include "app/conversion/TOutputRecord.h"
#include "tests/app/conversion/RealConversionFixture.h"
#include "tests/support/HungMount.h"

#include <linux/fuse.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A program run before the test's own, in a child process.
class TEarlierProgram {
public:
    // Runs ABody in the child and returns once it has said how it went
    // (empty: as it should). The child then ends with _exit.
    explicit TEarlierProgram(const std::function<std::string()>& ABody) {
        int fds[2];
        if (pipe(fds) != 0) {
            FSaid = "no pipe";
            return;
        }
        FPid = fork();
        if (FPid == 0) {
            close(fds[0]);
            std::string said = ABody();
            std::replace(said.begin(), said.end(), '\n', ' ');
            said += '\n';
            (void)write(fds[1], said.data(), said.size());
            _exit(0);
        }
        close(fds[1]);
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            FSaid += c;
        close(fds[0]);
    }
    const std::string& Said() const { return FSaid; }
    // Waits for its end: a call the share holds keeps it until the share answers.
    void WaitForEnd() {
        if (FPid > 0) waitpid(FPid, nullptr, 0);
        FPid = -1;
    }

private:
    pid_t FPid = -1;
    std::string FSaid;
};

class KeptOutput : public RealConversion {
protected:
    bool Mount(TFuseOptions AOptions) {
        if (!StartMountCase()) return false;
        AOptions.DropsInterruptedCalls = true;
        Share = std::make_unique<THungMount>(Folder.Path() + "share",
                                             std::vector<TFuseEntry>{{"out", "", true}}, AOptions);
        EXPECT_EQ(Share->Error(), "");
        return Share->Error().empty();
    }
    void TearDown() override {
        Share.reset();
        RealConversion::TearDown();
    }
    std::string Out() const { return Share->MountPoint() + "/out"; }
    std::string RecordFile() const { return Folder.Path() + "state/outputs"; }
    const std::string& Progress(int ARow) { return Controller.Files().Text(ARow, fcProgress); }
    static std::string Read(const std::string& APath) {
        std::ifstream in(APath, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static bool Playable(const std::string& APath) {
        const std::optional<TOutputFacts> facts = ReadFacts(APath);
        return facts && !facts->VideoCodec.empty();
    }
    // The earlier program: converts "a" into the share, which holds the
    // commit's calls of the kind AHeld from the conversion's end; the row
    // reads 未保存; the program is closed.
    std::string ConvertAndCloseWhileHeld(uint32_t AHeld) {
        Controller.SetOutputFolder(Out());
        Controller.AttachOutputRecord(RecordFile());
        Add("a", 0, 0);
        if (Controller.Files().Count() != 1) return "not added";
        Converter.BeforeTermination = [this, AHeld](const TTerminateInfo& AInfo) {
            if (AInfo.TaskIndex < 0) return;
            PartialBytes = fs::file_size(Partial(0));
            if (AHeld == 0)
                Share->Hang();
            else
                Share->HangCalls(AHeld);
        };
        Controller.SetThreadCount(1);
        if (!Controller.btnStartClick()) return "no start";
        if (!WaitFor([&] { return Progress(0) == UnsavedProgressText && !Dialogs.Failures.empty(); }))
            return "the row reads " + Progress(0);
        Box = Dialogs.Failures.back();
        Controller.FormCloseQuery();
        return std::to_string(PartialBytes) + " " + Box;
    }
    // The program started again: another clip converted into the same folder.
    void StartAgainAndConvertAnother() {
        Controller.SetOutputFolder(Out());
        Controller.AttachOutputRecord(RecordFile());
        Add("b", 0, 0);
        ASSERT_TRUE(RunToEnd(1));
        EXPECT_EQ(Progress(0), "100%");
    }
    std::vector<std::string> PartialsLeft() const {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(Out()))
            if (IsPartialOutputName(entry.path().filename().string()))
                left.push_back(entry.path().filename().string());
        return left;
    }

    std::unique_ptr<THungMount> Share;
    uintmax_t PartialBytes = 0;
    std::string Box;
};

// The earlier program's box names the output's own name and its folder; its
// whole output, kept under its temporary name across the close, is known to
// the next start, which gives it its name, and to that start's run, which
// removes no kept output. The next 开始转换 there deleted it as a crash's
// leftover, and the box named only the hidden temporary file.
TEST_F(KeptOutput, AKeptOutputOutlivesACloseARestartAndANewRunInItsFolder) {
    if (!Mount({})) return;
    TEarlierProgram earlier([this] { return ConvertAndCloseWhileHeld(0); });
    std::istringstream said(earlier.Said());
    said >> PartialBytes;
    std::getline(said >> std::ws, Box);
    EXPECT_NE(Box.find("输出目录 " + Out() + " 没有响应"), std::string::npos) << earlier.Said();
    EXPECT_NE(Box.find("保存为 a.mp4"), std::string::npos) << Box;
    EXPECT_EQ(Box.find(".duva-partial"), std::string::npos) << Box;
    Share->Answer();
    earlier.WaitForEnd();
    ASSERT_EQ(PartialsLeft().size(), 1u);
    ASSERT_FALSE(fs::exists(Out() + "/a.mp4"));

    StartAgainAndConvertAnother();
    ASSERT_TRUE(WaitFor([&] { return PartialsLeft().empty(); })) << PartialsLeft()[0];
    EXPECT_EQ(fs::file_size(Out() + "/a.mp4"), PartialBytes);
    EXPECT_TRUE(Playable(Out() + "/a.mp4"));
    EXPECT_TRUE(Playable(Out() + "/b.mp4"));
}

// On a share that refuses every rename onto an existing name, the commit's
// last way is a copy into the reserved name; the program is closed while the
// share holds that copy's writes. The next start removes the copy not known
// whole and gives the whole output its name. The cut copy stayed under the
// output's name, and the next start deleted the whole output.
TEST_F(KeptOutput, ACloseDuringTheCopyLeavesTheWholeOutputWhichTheNextStartSaves) {
    if (!Mount({.RefusesNoReplaceRenameAndLinks = true, .RefusesReplacingRename = true})) return;
    TEarlierProgram earlier([this] { return ConvertAndCloseWhileHeld(FUSE_WRITE); });
    std::istringstream said(earlier.Said());
    said >> PartialBytes;
    EXPECT_GT(PartialBytes, 1000u) << earlier.Said();
    // What the close left: a cut copy under the output's name.
    ASSERT_TRUE(fs::exists(Out() + "/a.mp4"));
    EXPECT_LT(fs::file_size(Out() + "/a.mp4"), PartialBytes);
    Share->Answer();
    earlier.WaitForEnd();

    StartAgainAndConvertAnother();
    ASSERT_TRUE(WaitFor([&] { return PartialsLeft().empty(); })) << PartialsLeft()[0];
    EXPECT_EQ(fs::file_size(Out() + "/a.mp4"), PartialBytes);
    EXPECT_TRUE(Playable(Out() + "/a.mp4"));
    EXPECT_TRUE(Playable(Out() + "/b.mp4"));
}

// A program ended at once left partial outputs beside its outputs: the next
// start removes them from every folder it wrote in, before any 开始转换, and
// keeps the outputs the record keeps and every file of the user's. They
// stayed until the next 开始转换 in that folder.
TEST_F(KeptOutput, TheLeftoversOfAProgramEndedAtOnceGoAtTheNextStart) {
    // A process that has ended.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string folder = Folder.Path() + "elsewhere";
    fs::create_directories(folder);
    const std::string pid = std::to_string(gone);
    const std::string leftover = ".duva-partial-" + pid + "-1-b.mp4";
    const std::string kept = ".duva-partial-" + pid + "-0-a.mp4";
    std::ofstream(folder + "/" + leftover) << "cut short";
    std::ofstream(folder + "/" + kept) << "a whole output";
    std::ofstream(folder + "/user.txt") << "the user's";
    const TOutputRecord record(Folder.Path() + "state/outputs");
    std::string error;
    ASSERT_TRUE(record.Change(
        [&](TOutputRecordEntries& AEntries) {
            AEntries.Kept.push_back({gone, folder, kept, "a.mp4"});
            AEntries.Live.push_back({gone, folder});
        },
        error))
        << error;

    Controller.AttachOutputRecord(record.FileName());
    ASSERT_TRUE(
        WaitFor([&] { return !fs::exists(folder + "/" + leftover) && fs::exists(folder + "/a.mp4"); }));
    EXPECT_EQ(Read(folder + "/a.mp4"), "a whole output");
    EXPECT_EQ(Read(folder + "/user.txt"), "the user's");
    EXPECT_FALSE(fs::exists(folder + "/" + kept));
    ASSERT_TRUE(WaitFor([&] {
        const auto entries = record.Read(error);
        return entries && entries->Kept.empty() && entries->Live.empty();
    })) << error;
}

} // namespace
