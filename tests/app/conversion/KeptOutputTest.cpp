// A finished output that could not take its name is never lost: not when
// the program closes and starts again, not when it was closed during a copy,
// and the leftovers of a program ended at once go at its next start. The
// earlier program runs in a child process that ends as the program does
// (_exit with a call the share holds), and the share, once it answers, does
// not do what that process gave up on, as a share its client left.

#include "app/conversion/TOutputRecord.h"
#include "tests/app/conversion/RealConversionFixture.h"
#include "tests/app/conversion/RecordRuns.h"
#include "tests/support/HungMount.h"

#include <linux/fuse.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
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
    // The record of kept outputs: in a state folder of the test's own unless
    // a case puts it elsewhere.
    std::string RecordFile() const { return Record.empty() ? Folder.Path() + "state/outputs" : Record; }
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
        const std::string held = ConvertWhileHeld(AHeld);
        if (!held.empty()) return held;
        Controller.FormCloseQuery();
        return std::to_string(PartialBytes) + " " + Box;
    }
    // The same up to the row reading 未保存, with its box in Box; empty when so.
    std::string ConvertWhileHeld(uint32_t AHeld) {
        Controller.SetOutputFolder(Out());
        Controller.AttachOutputRecord(RecordFile());
        Add("a", MenuEntry, MenuRow);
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
        return {};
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

    // Whether the start's take-over of the record has ended: the log says
    // so, or the record lost its kept entries.
    bool TakenOver() {
        for (const std::string& line : Controller.Log().Lines())
            if (line.rfind("The record of kept outputs: taken over", 0) == 0) return true;
        std::string error;
        const std::optional<TOutputRecordEntries> entries = TOutputRecord(RecordFile()).Read(error);
        return entries && entries->Kept.empty();
    }
    // The bytes the folder holds, by name.
    std::map<std::string, uintmax_t> Sizes() const {
        std::map<std::string, uintmax_t> sizes;
        for (const auto& entry : fs::directory_iterator(Out()))
            sizes[entry.path().filename().string()] = entry.file_size();
        return sizes;
    }

    void NoRecordNoPromise();

    std::unique_ptr<THungMount> Share;
    std::string Record;
    // The profile "a" is converted with: an .mp4 unless a case says otherwise.
    int MenuEntry = 0;
    int MenuRow = 0;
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
// start removes what their bytes prove cut short from every folder it wrote
// in, before any 开始转换, and saves the outputs the record keeps; every file
// of the user's stays. They stayed until the next 开始转换 in that folder.
TEST_F(KeptOutput, TheLeftoversOfAProgramEndedAtOnceGoAtTheNextStart) {
    const TOutputRecord record(Folder.Path() + "state/outputs");
    const TRunIdentity gone = GoneRun(record);
    const std::string folder = Folder.Path() + "elsewhere";
    fs::create_directories(folder);
    const std::string leftover = PartialName(gone, "b.mp4", 1);
    const std::string kept = PartialName(gone, "a.mp4", 0);
    std::ofstream(folder + "/" + leftover) << "cut short";
    std::ofstream(folder + "/" + kept) << "a whole output";
    std::ofstream(folder + "/user.txt") << "the user's";
    std::string error;
    ASSERT_TRUE(record.Change(
        [&](TOutputRecordEntries& AEntries) {
            AEntries.Runs.push_back(gone);
            AEntries.Kept.push_back({0, folder, kept, "a.mp4", false, 0, 0, gone.Run});
            AEntries.Live.push_back({0, folder, gone.Run});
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
        return entries && entries->Kept.empty() && entries->Live.empty() && entries->Runs.empty();
    })) << error;
}

} // namespace

// A home on a share: the record of kept outputs lies on the same share as
// the output folder, so when the share holds the commit it holds the
// record's write too, and the record keeps only that the run wrote there.
// The next start tells the whole output from a cut one and gives it its
// name. It was removed as a crash's leftover.
TEST_F(KeptOutput, AKeptOutputTheRecordCouldNotTakeIsSavedByTheNextStart) {
    if (!Mount({})) return;
    Record = Share->MountPoint() + "/state/outputs";
    TEarlierProgram earlier([this] { return ConvertAndCloseWhileHeld(0); });
    std::istringstream said(earlier.Said());
    said >> PartialBytes;
    EXPECT_GT(PartialBytes, 1000u) << earlier.Said();
    Share->Answer();
    earlier.WaitForEnd();
    ASSERT_EQ(PartialsLeft().size(), 1u);

    StartAgainAndConvertAnother();
    ASSERT_TRUE(WaitFor([&] { return PartialsLeft().empty() && fs::exists(Out() + "/a.mp4"); }))
        << testing::PrintToString(Sizes());
    EXPECT_EQ(fs::file_size(Out() + "/a.mp4"), PartialBytes);
    EXPECT_TRUE(Playable(Out() + "/a.mp4"));
    EXPECT_TRUE(Playable(Out() + "/b.mp4"));
}

// The earlier program's record cannot take its output: the box promises
// what holds while the program runs and nothing of its next start, and names
// the hidden file and its folder; the next run in that folder removes
// nothing. The box promised the next start would save it (where the run
// could not be marked, a start never would), and named no file.
void KeptOutput::NoRecordNoPromise() {
    TEarlierProgram earlier([this] { return ConvertAndCloseWhileHeld(0); });
    std::istringstream said(earlier.Said());
    said >> PartialBytes;
    std::getline(said >> std::ws, Box);
    EXPECT_NE(Box.find("目录恢复响应后即保存为 a.mp4"), std::string::npos) << earlier.Said();
    EXPECT_EQ(Box.find("下次启动"), std::string::npos) << Box;
    Share->Answer();
    earlier.WaitForEnd();
    ASSERT_EQ(PartialsLeft().size(), 1u);
    const std::string partial = PartialsLeft()[0];
    EXPECT_NE(Box.find("输出目录 " + Out()), std::string::npos) << Box;
    EXPECT_NE(Box.find("名为 " + partial + "，是个隐藏文件"), std::string::npos) << Box;

    StartAgainAndConvertAnother();
    // Nothing proves the file a leftover of this machine's: it stays as it is.
    EXPECT_EQ(PartialsLeft(), std::vector<std::string>{partial});
    EXPECT_EQ(fs::file_size(Out() + "/" + partial), PartialBytes);
    EXPECT_TRUE(Playable(Out() + "/b.mp4"));
}

// A state folder that cannot be made (its place a plain file): no record at all.
TEST_F(KeptOutput, WithoutARecordTheBoxPromisesNoNextStartAndTheNextRunRemovesNothing) {
    if (!Mount({})) return;
    std::ofstream(Folder.Path() + "state") << "a file where the state folder would be";
    Record = Folder.Path() + "state/outputs";
    NoRecordNoPromise();
}

// A state folder where the run cannot be marked (as where byte-range locks
// are refused; here the runs file is a folder): the record is written, but
// no later start would ever take the run for over.
TEST_F(KeptOutput, WithoutTheRunsMarkTheBoxPromisesNoNextStartAndTheNextRunRemovesNothing) {
    if (!Mount({})) return;
    Record = Folder.Path() + "state/outputs";
    fs::create_directories(TOutputRecord(Record).RunsFileName());
    NoRecordNoPromise();
}

// A home on a share that holds the commit of an output of a container no
// byte tells whole or cut short (.mpg): the program finished it, knows it
// whole, and gives it its name as soon as the share answers, while it runs.
// It stayed under its hidden name, and no later start saved it.
TEST_F(KeptOutput, AnOutputKeptOnANetworkHomeTakesItsNameOnceTheShareAnswers) {
    if (!Mount({})) return;
    Record = Share->MountPoint() + "/state/outputs";
    MenuEntry = 6;
    MenuRow = 12;
    ASSERT_EQ(ConvertWhileHeld(0), "");
    Share->Answer();
    ASSERT_TRUE(WaitFor([&] {
        return Progress(0) == "100%" && fs::exists(Out() + "/a.mpg") && PartialsLeft().empty();
    })) << Progress(0)
        << " " << testing::PrintToString(Sizes());
    EXPECT_EQ(fs::file_size(Out() + "/a.mpg"), PartialBytes);
}

// The same output left by a program closed before the share answered: the
// next start cannot tell it whole, so it neither saves nor removes it, and
// its box names the hidden file and its folder. It stayed hidden and
// unnamed, and the record forgot the folder.
TEST_F(KeptOutput, AnUntoldOutputLeftOnANetworkHomeIsNamedAtTheNextStart) {
    if (!Mount({})) return;
    Record = Share->MountPoint() + "/state/outputs";
    MenuEntry = 6;
    MenuRow = 12;
    TEarlierProgram earlier([this] { return ConvertAndCloseWhileHeld(0); });
    std::istringstream said(earlier.Said());
    said >> PartialBytes;
    EXPECT_GT(PartialBytes, 1000u) << earlier.Said();
    Share->Answer();
    earlier.WaitForEnd();
    ASSERT_EQ(PartialsLeft().size(), 1u);
    const std::string partial = PartialsLeft()[0];

    Controller.SetOutputFolder(Out());
    Controller.AttachOutputRecord(RecordFile());
    const auto named = [&] {
        return std::any_of(Dialogs.Failures.begin(), Dialogs.Failures.end(), [&](const std::string& ABox) {
            return ABox.find(Out() + "，名为 " + partial) != std::string::npos;
        });
    };
    EXPECT_TRUE(WaitFor(named)) << testing::PrintToString(Dialogs.Failures);
    EXPECT_EQ(PartialsLeft(), std::vector<std::string>{partial});
    EXPECT_EQ(fs::file_size(Out() + "/" + partial), PartialBytes);
}

// The output folder is away at the next start (a disk not plugged in, a
// share not mounted yet): the record keeps the entry until the folder is
// back, and the next start there saves the output. The start dropped the
// entry, and the next run in the folder removed the output.
TEST_F(KeptOutput, AnEntryWhoseFolderIsAwayAtTheNextStartStaysUntilTheFolderIsBack) {
    if (!Mount({})) return;
    TEarlierProgram earlier([this] { return ConvertAndCloseWhileHeld(0); });
    std::istringstream said(earlier.Said());
    said >> PartialBytes;
    Share->Answer();
    earlier.WaitForEnd();
    ASSERT_EQ(PartialsLeft().size(), 1u);
    const std::string partial = PartialsLeft()[0];
    const std::string away = Share->MountPoint() + "/away";
    fs::rename(Out(), away);

    Controller.AttachOutputRecord(RecordFile());
    ASSERT_TRUE(WaitFor([&] { return TakenOver(); }));
    fs::rename(away, Out());

    StartAgainAndConvertAnother();
    ASSERT_TRUE(WaitFor([&] { return PartialsLeft().empty() && fs::exists(Out() + "/a.mp4"); }))
        << testing::PrintToString(Sizes());
    EXPECT_EQ(fs::file_size(Out() + "/a.mp4"), PartialBytes);
    EXPECT_TRUE(Playable(Out() + "/a.mp4"));
    EXPECT_TRUE(Playable(Out() + "/b.mp4"));
}

// The kept line of the record is damaged after the earlier program kept its
// output: the record is set aside byte for byte, its other lines are taken
// over at this very start, and the output, whole, is saved all the same. The
// record was written anew without the line, the take-over waited for the
// next start, and the next run in the folder removed the output.
TEST_F(KeptOutput, AKeptOutputWhoseLineIsDamagedIsStillSaved) {
    if (!Mount({})) return;
    TEarlierProgram earlier([this] { return ConvertAndCloseWhileHeld(0); });
    std::istringstream said(earlier.Said());
    said >> PartialBytes;
    Share->Answer();
    earlier.WaitForEnd();
    ASSERT_EQ(PartialsLeft().size(), 1u);
    std::string text = Read(RecordFile());
    const std::size_t kept = text.find("\nkept ");
    ASSERT_NE(kept, std::string::npos) << text;
    // The line loses its last field: the name the output was to take.
    const std::size_t end = text.find('\n', kept + 1);
    text.erase(text.rfind(' ', end), end - text.rfind(' ', end));
    std::ofstream(RecordFile(), std::ios::binary | std::ios::trunc) << text;

    StartAgainAndConvertAnother();
    ASSERT_TRUE(WaitFor([&] { return PartialsLeft().empty() && fs::exists(Out() + "/a.mp4"); }))
        << testing::PrintToString(Sizes());
    EXPECT_EQ(fs::file_size(Out() + "/a.mp4"), PartialBytes);
    EXPECT_TRUE(Playable(Out() + "/b.mp4"));
    EXPECT_EQ(Read(RecordFile() + ".broken-1"), text);
}
