// The start's take-over of the record of kept outputs: the record is
// untrusted input, obeyed only where a line names the program's own partial
// form and the file itself proves what the line says; it is read and cleaned
// in one pass off the window's thread, whatever its size, and a FIFO at its
// name or its lock held by another program is never taken for a dead mount.

#include "app/conversion/TOutputFolderHandle.h"
#include "tests/app/conversion/ControllerFixture.h"
#include "tests/app/conversion/RecordRuns.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HungMount.h"
#include "tests/support/THeldFolder.h"

#include <fcntl.h>
#include <linux/fuse.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& APath) {
    std::ifstream in(APath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& APath, const std::string& ABytes) {
    fs::create_directories(APath.parent_path());
    std::ofstream(APath, std::ios::binary | std::ios::trunc) << ABytes;
}

// The id of a process that has ended.
long GonePid() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// Bytes that stand for a whole output.
std::string Noise(std::size_t ASize) {
    std::mt19937 random(7);
    std::string bytes(ASize, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// What the process has written so far through write calls, in bytes.
uint64_t WrittenBytes() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return 0;
}

class RecordTakeOver : public ControllerFixture {
protected:
    fs::path RecordFile() const { return Dir / "state" / "outputs"; }
    fs::path Out() const { return Dir / "out"; }
    // A record of the form older programs wrote, its lines after the first.
    void WriteRecord(const std::string& ALines) { WriteFile(RecordFile(), "duva-outputs 1\n" + ALines); }
    // Waits until the start's take-over has ended, as its last log line says,
    // or until AWrong shows what it must not do.
    bool TakenOver(TConversionController& AController, const std::function<bool()>& AWrong = {}) {
        return WaitServingFor(
            [&] {
                if (AWrong && AWrong()) return true;
                for (const std::string& line : AController.Log().Lines())
                    if (line.rfind("The record of kept outputs: taken over", 0) == 0) return true;
                return false;
            },
            30000);
    }
    // Files by name and what they hold, as a failure shows them: a text as
    // it is, other bytes by their size.
    static std::map<std::string, std::string> Shown(const std::map<std::string, std::string>& AFiles) {
        std::map<std::string, std::string> shown;
        for (const auto& [name, bytes] : AFiles)
            shown[name] = bytes.size() < 40 ? bytes : std::to_string(bytes.size()) + " bytes";
        return shown;
    }
    std::map<std::string, std::string> Folder(const fs::path& AFolder) const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(AFolder))
            files[entry.path().filename().string()] = ReadFile(entry.path());
        return files;
    }
};

} // namespace

// An output kept by an earlier program of the same process id (a sandbox, a
// container, a PID namespace): the next start saves it, and its own outputs
// never meet its name. The start skipped the entry as its own, and the new
// conversion of the same name wrote into it.
TEST_F(RecordTakeOver, AnOutputKeptUnderThisProcessIdIsSavedAndNeverWrittenOver) {
    const std::string pid = std::to_string(getpid());
    const std::string partial = ".duva-partial-" + pid + "-0-clip3.avi";
    WriteFile(Out() / partial, "a whole output");
    WriteRecord("kept " + pid + " " + Out().string() + " " + partial + " clip3.avi\n");
    Controller.AttachOutputRecord(RecordFile().string());
    Controller.lxSkinImagesMenu1Change(AviEntry);
    AddFile(Make("clip3.mkv"));
    ASSERT_TRUE(Controller.btnStartClick());
    ASSERT_EQ(Converter.Outputs.size(), 1u);
    const auto kept = [&] {
        for (const auto& [name, bytes] : Folder(Out()))
            if (bytes == "a whole output" && !IsPartialOutputName(name)) return true;
        return false;
    };
    EXPECT_TRUE(WaitServingFor(kept, 30000)) << testing::PrintToString(Shown(Folder(Out())));
    EXPECT_NE(fs::path(Converter.Outputs[0].FileName).filename(), partial);
}

// Lines that name no partial output of the program's form are not obeyed,
// and a file at an output's name is removed as a cut copy only when its
// bytes are the output's own, whatever the device and inode say: a user's
// file that took the inode of a copy removed meanwhile stays, and the whole
// output takes another name; a cut copy on a share mounted again (a new
// device number) goes, and the output takes its name. A kept line renamed
// the user's report, a copy line removed the user's movie and put the notes
// in its place, an inode met again removed the user's file, and the cut
// copy stayed under the output's name beside a second, whole one.
TEST_F(RecordTakeOver, RecordLinesAreObeyedOnlyForTheProgramsOwnFilesAndWhatTheirBytesProve) {
    const std::string gone = std::to_string(GonePid());
    const std::string partial = ".duva-partial-" + gone + "-0-long.mp4";
    const std::string whole = Noise(300000);
    const auto stat = [](const fs::path& APath) {
        struct stat st {};
        ::stat(APath.c_str(), &st);
        return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino);
    };
    const auto moved = [](const fs::path& APath) {
        struct stat st {};
        ::stat(APath.c_str(), &st);
        return std::to_string(st.st_dev + 1) + " " + std::to_string(st.st_ino);
    };
    struct TCase {
        const char* Name;
        std::map<std::string, std::string> Before;
        // The record's lines, given the folder and the files made.
        std::function<std::string(const fs::path& AOut)> Lines;
        // What the folder must hold afterwards.
        std::map<std::string, std::string> After;
    };
    const TCase cases[] = {
        {"a kept line naming a user's file",
         {{"report.odt", "the user's report"}},
         [&](const fs::path& AOut) {
             return "kept " + gone + " " + AOut.string() + " report.odt summary.odt\n";
         },
         {{"report.odt", "the user's report"}}},
        {"a copy line naming a user's files",
         {{"movie.mp4", "the user's movie"}, {"notes.txt", "the user's notes"}},
         [&](const fs::path& AOut) {
             return "copy " + gone + " " + AOut.string() + " notes.txt movie.mp4 " +
                    stat(AOut / "movie.mp4") + "\n";
         },
         {{"movie.mp4", "the user's movie"}, {"notes.txt", "the user's notes"}}},
        {"a user's file on the inode of a copy",
         {{partial, whole}, {"long.mp4", "the user's own"}},
         [&](const fs::path& AOut) {
             return "copy " + gone + " " + AOut.string() + " " + partial + " long.mp4 " +
                    stat(AOut / "long.mp4") + "\n";
         },
         {{"long.mp4", "the user's own"}, {"long_1.mp4", whole}}},
        {"a cut copy on a share mounted again",
         {{partial, whole}, {"long.mp4", whole.substr(0, 131072)}},
         [&](const fs::path& AOut) {
             return "copy " + gone + " " + AOut.string() + " " + partial + " long.mp4 " +
                    moved(AOut / "long.mp4") + "\n";
         },
         {{"long.mp4", whole}}},
    };
    int number = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path out = Dir / ("case" + std::to_string(number++));
        for (const auto& [name, bytes] : c.Before)
            WriteFile(out / name, bytes);
        const fs::path record = out.string() + ".outputs";
        WriteFile(record, "duva-outputs 1\n" + c.Lines(out));
        TFreshRoad road(Dir / "out", Desktop);
        road.Controller.AttachOutputRecord(record.string());
        // Done with, or gone wrong: the folder is neither as it was nor as it must be.
        EXPECT_TRUE(TakenOver(road.Controller, [&] {
            const auto now = Folder(out);
            return now != c.Before && now != c.After;
        }));
        EXPECT_EQ(Shown(Folder(out)), Shown(c.After));
    }
}

// A cut copy goes only while the share still holds it under the output's
// name, asked past the client's caches: another client's file put there
// while the start read the copy stays, and the whole output takes the next
// free name. The start removed the other client's file by the name it had
// cached.
TEST_F(RecordTakeOver, AnotherClientsFileAtACutCopysNameStays) {
    if (!StartMountCase()) return;
    TFuseOptions options;
    options.RivalAfterExclusiveCreate = "another client's file";
    options.RivalBefore = FUSE_READ;
    options.CacheMs = 60000;
    THungMount share((Dir / "share").string(), {{"out", "", true}}, options);
    ASSERT_EQ(share.Error(), "");
    const fs::path out = Dir / "share" / "out";
    const std::string gone = std::to_string(GonePid());
    const std::string partial = ".duva-partial-" + gone + "-0-long.mp4";
    const std::string whole = Noise(300000);
    WriteFile(out / partial, whole);
    // The copy the earlier program began into the name it reserved.
    const int copy = open((out / "long.mp4").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(copy, 0);
    ASSERT_EQ(write(copy, whole.data(), 131072), 131072);
    close(copy);
    struct stat st {};
    ASSERT_EQ(stat((out / "long.mp4").c_str(), &st), 0);
    WriteRecord("copy " + gone + " " + out.string() + " " + partial + " long.mp4 " +
                std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + "\n");
    TFreshRoad road(Dir / "out", Desktop);
    road.Controller.AttachOutputRecord(RecordFile().string());
    ASSERT_TRUE(TakenOver(road.Controller)) << testing::PrintToString(road.Controller.Log().Lines());
    const auto served = [&](const std::string& AName) {
        const std::optional<std::string> bytes = share.ServedFile("out/" + AName);
        return bytes ? Shown({{AName, *bytes}}).begin()->second : std::string("none");
    };
    EXPECT_EQ(served("long.mp4"), "another client's file");
    EXPECT_EQ(served("long_1.mp4"), "300000 bytes");
    EXPECT_TRUE(share.ServedFile("out/long_1.mp4") == whole);
}

// A damaged record is set aside byte for byte and said, and its sound lines
// are taken over at this very start. The take-over waited for the next
// start, and nothing said why.
TEST_F(RecordTakeOver, ADamagedRecordIsSaidAndItsSoundLinesTakenOverAtOnce) {
    const std::string gone = std::to_string(GonePid());
    const std::string partial = ".duva-partial-" + gone + "-0-a.mp4";
    WriteFile(Out() / partial, "a whole output");
    const std::string damaged =
        "duva-outputs 1\nkept " + gone + " " + Out().string() + " " + partial + " a.mp4\nno entry at all\n";
    WriteFile(RecordFile(), damaged);
    Controller.AttachOutputRecord(RecordFile().string());
    EXPECT_TRUE(WaitServingFor([&] { return fs::exists(Out() / "a.mp4"); }, 30000))
        << testing::PrintToString(Controller.Log().Lines());
    EXPECT_EQ(ReadFile(Out() / "a.mp4"), "a whole output");
    EXPECT_EQ(ReadFile(RecordFile().string() + ".broken-1"), damaged);
    bool said = false;
    for (const std::string& line : Controller.Log().Lines())
        said = said || line.find("kept aside as " + RecordFile().string() + ".broken-1") != std::string::npos;
    EXPECT_TRUE(said) << testing::PrintToString(Controller.Log().Lines());
}

// 3,000 entries of a program gone, their outputs gone too: one pass reads
// the record and writes it once, so the bytes written grow with the record,
// not with its square (778 MB for this one).
TEST_F(RecordTakeOver, ARecordOfThreeThousandEntriesIsWrittenOnce) {
    const std::string gone = std::to_string(GonePid());
    std::string lines;
    for (int i = 0; i < 3000; ++i)
        lines += "kept " + gone + " " + Out().string() + " .duva-partial-" + gone + "-" + std::to_string(i) +
                 "-clip_with_a_name_of_some_length_" + std::to_string(i) + ".mp4 clip.mp4\n";
    WriteRecord(lines);
    const uint64_t size = fs::file_size(RecordFile());
    const uint64_t before = WrittenBytes();
    Controller.AttachOutputRecord(RecordFile().string());
    ASSERT_TRUE(WaitServingFor(
        [&] {
            std::string error;
            const auto entries = TOutputRecord(RecordFile().string()).Read(error);
            return entries && entries->Kept.empty();
        },
        120000));
    EXPECT_LT(WrittenBytes() - before, 4 * size);
}

// 100 folders a program gone wrote in, on a share whose calls are held:
// their cleaning takes few of the door's threads, and a look the window
// makes meanwhile is served. 100 jobs started at once, and past the door's
// threads a call failed as on a dead disk.
TEST_F(RecordTakeOver, AHundredFoldersToCleanLeaveTheDoorToTheWindow) {
    const std::string gone = std::to_string(GonePid());
    const fs::path share = Dir / "share";
    std::string lines;
    for (int i = 0; i < 100; ++i) {
        fs::create_directories(share / std::to_string(i));
        lines += "live " + gone + " " + (share / std::to_string(i)).string() + "\n";
    }
    WriteRecord(lines);
    THeldFolder held(share.string());
    Controller.AttachOutputRecord(RecordFile().string());
    Serve();
    const std::optional<bool> look =
        TFileDoor::Instance().Run<bool>((Dir / "in").string(), [&] { return fs::is_directory(Dir / "in"); });
    EXPECT_EQ(look, std::optional<bool>(true));
    held.Answer();
}

// A FIFO at the record's name: the start says it cannot read it and goes
// on; no mount is taken as silent. The read opened it and waited for a
// writer for good, and six seconds later the home's disk read as dead.
TEST_F(RecordTakeOver, AFifoAtTheRecordsNameIsSaidAndSilencesNoMount) {
    if (RunCaseInFreshProcess()) return;
    fs::create_directories(RecordFile().parent_path());
    ASSERT_EQ(mkfifo(RecordFile().c_str(), 0600), 0);
    Controller.AttachOutputRecord(RecordFile().string());
    const bool said = WaitServingFor(
        [&] {
            for (const std::string& line : Controller.Log().Lines())
                if (line.rfind("The record of kept outputs", 0) == 0) return true;
            return false;
        },
        30000);
    EXPECT_TRUE(said);
    EXPECT_EQ(TFileDoor::Instance().SilentMounts(), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_fifo(RecordFile())) << "the FIFO is not the program's to replace";
    // A reader still waiting there is let go.
    const int writer = open(RecordFile().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) close(writer);
}

// Another program holds the record's lock for longer than the door's bound
// (a second copy stopped with Ctrl+Z): the start waits for it without
// taking its disk for dead, and takes the record over once it is free. The
// lock was waited for in the kernel, and the home's disk read as dead.
TEST_F(RecordTakeOver, ARecordLockHeldByAnotherProgramSilencesNoMount) {
    if (RunCaseInFreshProcess()) return;
    const std::string gone = std::to_string(GonePid());
    const std::string partial = ".duva-partial-" + gone + "-0-a.mp4";
    WriteFile(Out() / partial, "a whole output");
    WriteRecord("kept " + gone + " " + Out().string() + " " + partial + " a.mp4\n");
    int held[2], release[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        close(held[0]);
        close(release[1]);
        const int lock = open((RecordFile().string() + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
        flock(lock, LOCK_EX);
        char c = 1;
        (void)!write(held[1], &c, 1);
        (void)!read(release[0], &c, 1);
        _exit(0);
    }
    close(held[1]);
    close(release[0]);
    char c = 0;
    ASSERT_EQ(read(held[0], &c, 1), 1);
    // The window waits its slice, as for the user.
    SetWindowWaitMs(TFileDoor::SliceMs);
    Controller.AttachOutputRecord(RecordFile().string());
    // Past the door's bound: only shows that no mount is taken as silent.
    WaitServingFor([] { return false; }, TFileDoor::AnswerMs + 1500);
    EXPECT_EQ(TFileDoor::Instance().SilentMounts(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(Out() / "a.mp4"));
    close(release[1]);
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(WaitServingFor([&] { return fs::exists(Out() / "a.mp4"); }, 30000))
        << testing::PrintToString(Controller.Log().Lines());
}

namespace {

// A record of a run over that kept APartial in AFolder and wrote there.
TRunIdentity RecordKeptOutput(const TOutputRecord& ARecord, const std::string& AFolder,
                              const std::string& AFinal, std::string& APartial) {
    const TRunIdentity gone = GoneRun(ARecord);
    APartial = PartialName(gone, AFinal);
    std::string error;
    EXPECT_TRUE(ARecord.Change(
        [&](TOutputRecordEntries& AEntries) {
            AEntries.Runs.push_back(gone);
            AEntries.Kept.push_back({0, AFolder, APartial, AFinal, false, 0, 0, gone.Run});
            AEntries.Live.push_back({0, AFolder, gone.Run});
        },
        error))
        << error;
    return gone;
}

} // namespace

// The output folder is away at the start (a disk not plugged in, a share not
// mounted yet) and the start makes it anew, empty, before its take-over looks
// there: the entry it keeps is not taken as seen gone. Once the real folder
// is back, a start there saves the output. The entry was dropped, and the
// output stayed hidden for good.
TEST_F(RecordTakeOver, AFolderMadeAnewByTheStartDropsNoEntry) {
    const TOutputRecord record(RecordFile().string());
    const std::string folder = (Dir / "away").string();
    std::string partial;
    RecordKeptOutput(record, folder, "a.mp4", partial);
    // The start's making of the output folder came before the take-over's look.
    ASSERT_EQ(MakeOutputFolder(folder), "");
    Controller.AttachOutputRecord(record.FileName());
    ASSERT_TRUE(TakenOver(Controller));
    std::string error;
    const std::optional<TOutputRecordEntries> entries = record.Read(error);
    ASSERT_TRUE(entries) << error;
    ASSERT_EQ(entries->Kept.size(), 1u) << ReadFile(RecordFile());

    // The real folder is back, in place of the one made (as a mount's root
    // is: another folder, never the one made).
    WriteFile(Dir / "real" / partial, "a whole output");
    fs::remove(folder);
    fs::rename(Dir / "real", folder);
    TConversionController later(Converter, Prober, Dialogs, Desktop);
    later.AttachOutputRecord(record.FileName());
    EXPECT_TRUE(WaitServingFor([&] { return fs::exists(fs::path(folder) / "a.mp4"); }, 30000))
        << testing::PrintToString(Shown(Folder(folder)));
}

// An output a run over left that no byte tells whole or cut short (a
// container without an index) is neither saved under its name nor removed:
// the box names its folder and hidden name, and so does every later start
// while it is there. Only the log said it, once, and the record forgot the
// folder: the output stayed hidden for good.
TEST_F(RecordTakeOver, AnOutputThatCannotBeToldIsNamedAtEveryStart) {
    const TOutputRecord record(RecordFile().string());
    const std::string folder = (Dir / "share").string();
    const TRunIdentity gone = GoneRun(record);
    const std::string partial = PartialName(gone, "a.mpg");
    WriteFile(fs::path(folder) / partial, "a whole output");
    std::string error;
    ASSERT_TRUE(record.Change(
        [&](TOutputRecordEntries& AEntries) {
            AEntries.Runs.push_back(gone);
            AEntries.Live.push_back({0, folder, gone.Run});
        },
        error))
        << error;
    for (int start = 0; start < 2; ++start) {
        TConversionController program(Converter, Prober, Dialogs, Desktop);
        Dialogs.Failures.clear();
        program.AttachOutputRecord(record.FileName());
        ASSERT_TRUE(TakenOver(program)) << "start " << start;
        ASSERT_TRUE(WaitServingFor([&] { return !Dialogs.Failures.empty(); }, 30000)) << "start " << start;
        EXPECT_NE(Dialogs.Failures[0].find(folder + "，名为 " + partial), std::string::npos)
            << Dialogs.Failures[0];
        EXPECT_EQ(Folder(folder).size(), 1u) << testing::PrintToString(Shown(Folder(folder)));
        EXPECT_TRUE(fs::exists(fs::path(folder) / partial));
    }
}
