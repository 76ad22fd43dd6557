// The record of kept outputs: what a line must hold to be an entry, a damaged
// record kept aside with its sound lines taken, and the cleaning of leftovers,
// which never removes what the record keeps nor anything while the record
// cannot be read.

#include "app/conversion/OutputFolderSteps.h"
#include "app/conversion/OutputRecordText.h"
#include "app/conversion/TOutputRecord.h"
#include "tests/app/conversion/RecordRuns.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& APath) {
    std::ifstream in(APath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

TEST(OutputRecord, ALineIsAnEntryOnlyWhenEveryFieldIsSound) {
    const struct {
        const char* Line;
        bool Entry;
    } cases[] = {
        {"kept 12 /out .duva-partial-12-0-a.mp4 a.mp4", true},
        {"kept 0123456789abcdef /out .duva-partial-0123456789abcdef-0-a.mp4 a.mp4", true},
        {"live 0123456789abcdef /out", true},
        {"run 0123456789abcdef 0123456789abcdef0123456789abcdef -", true},
        {"run 0123456789abcdef - 0123456789abcdef0123456789abcdef", true},
        {"run 0123456789ABCDEF - -", false},           // a run's bits in capitals
        {"run 0123456789abcdef 0123 -", false},        // no boot id
        {"kept 0123456789abcde /out .p a.mp4", false}, // neither a run nor a process
        {"live 0123456789abcdef0 /out", false},        //
        {"kept 12 /%E8%BE%93%20out .p a%25.mp4", true},
        {"copy 12 /out .p a.mp4 2049 18446744073709551615", true},
        {"live 12 /out", true},
        {"kept 12 relative .p a.mp4", false},                    // a folder that is no full path
        {"kept 12 /out sub/.p a.mp4", false},                    // a name with a folder in it
        {"kept 12 /out .. a.mp4", false},                        //
        {"kept 12 /out %2Fp a.mp4", false},                      // the same, escaped
        {"kept 12 /out .p a.mp4 extra", false},                  //
        {"kept 0 /out .p a.mp4", false},                         // no process
        {"kept -3 /out .p a.mp4", false},                        //
        {"kept 99999999999 /out .p a.mp4", false},               // past any process id
        {"copy 12 /out .p a.mp4 1 18446744073709551616", false}, // past 64 bits
        {"kept 12 /out %0 a.mp4", false},                        // a cut escape
        {"kept 12 /o%00ut .p a.mp4", false},                     // a NUL in the folder
        {"live 12 /out ", false},                                //
        {"lives 12 /out", false},                                //
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        TOutputRecordEntries entries;
        std::string error;
        const bool whole = ParseOutputRecord("duva-outputs 1\n" + std::string(c.Line) + "\n", entries, error);
        EXPECT_EQ(whole, c.Entry) << error;
        EXPECT_EQ(entries.Kept.size() + entries.Live.size() + entries.Runs.size(), c.Entry ? 1u : 0u);
        TOutputRecordEntries again;
        EXPECT_TRUE(ParseOutputRecord(OutputRecordText(entries), again, error));
        EXPECT_EQ(again, entries);
    }
    TOutputRecordEntries entries;
    std::string error;
    EXPECT_FALSE(ParseOutputRecord("live 12 /out\n", entries, error)) << "a record without its first line";
    EXPECT_FALSE(ParseOutputRecord(std::string(MaxOutputRecordBytes + 1, '\n'), entries, error));
}

// A damaged record is kept aside byte for byte and its sound entries are
// used at once. What a start removes is a run over's output its bytes prove
// cut short, never one the record keeps: a whole output a damaged line named
// stays, and so does one whose run is still running.
TEST(OutputRecord, ADamagedRecordIsKeptAsideAndOnlyWhatItsBytesProveCutGoes) {
    TTempFolder folder;
    const std::string out = folder.Path() + "out";
    fs::create_directories(out);
    const TOutputRecord record(folder.Path() + "state/outputs");
    const TRunIdentity gone = GoneRun(record);
    const TRunningRun running(record.FileName(), out);
    ASSERT_FALSE(running.Run.empty());
    const std::string kept = PartialName(gone, "a.mp4", 0);
    const std::string lost = PartialName(gone, "b.mp4", 1);
    const std::string leftover = PartialName(gone, "c.mp4", 2);
    const std::string writing = ".duva-partial-" + running.Run + "-0-d.mp4";
    // A whole MP4's top boxes: its type, then its movie.
    const std::string whole = std::string("\0\0\0\x10"
                                          "ftypisom\0\0\0\0\0\0\0\x08"
                                          "moov",
                                          24);
    std::ofstream(out + "/" + kept) << "a kept output";
    std::ofstream(out + "/" + lost, std::ios::binary) << whole;
    std::ofstream(out + "/" + leftover) << "cut short";
    std::ofstream(out + "/" + writing) << "being written";
    // The second kept line lacks the name its output was to take.
    const std::string damaged = Read(record.FileName()) + "run " + gone.Run + " " + gone.Boot + " " +
                                (gone.Machine.empty() ? "-" : gone.Machine) + "\nkept " + gone.Run + " " +
                                out + " " + kept + " a.mp4\nkept " + gone.Run + " " + out + " " + lost +
                                "\nlive " + gone.Run + " " + out + "\n";
    std::ofstream(record.FileName(), std::ios::binary | std::ios::trunc) << damaged;

    std::string error;
    EXPECT_EQ(RemoveLeftovers(out, &record, error), 1);
    EXPECT_NE(error.find("kept aside as " + record.FileName() + ".broken-1"), std::string::npos) << error;
    EXPECT_EQ(Read(record.FileName() + ".broken-1"), damaged);
    for (const std::string& name : {kept, lost, writing})
        EXPECT_TRUE(fs::exists(out + "/" + name)) << name;
    EXPECT_FALSE(fs::exists(out + "/" + leftover));
    const auto entries = record.Read(error);
    ASSERT_TRUE(entries) << error;
    EXPECT_EQ(entries->Kept, (std::vector<TKeptOutput>{{0, out, kept, "a.mp4", false, 0, 0, gone.Run}}));
}

// A link at the record's name is written through, to the file it names;
// the link stays. It was replaced by a file.
TEST(OutputRecord, ALinkAtTheRecordsNameIsWrittenThrough) {
    TTempFolder folder;
    fs::create_directories(folder.Path() + "elsewhere");
    fs::create_directories(folder.Path() + "state");
    std::ofstream(folder.Path() + "elsewhere/outputs") << "duva-outputs 1\n";
    fs::create_symlink("../elsewhere/outputs", folder.Path() + "state/outputs");
    const TOutputRecord record(folder.Path() + "state/outputs");
    std::string error;
    ASSERT_TRUE(record.Change(
        [](TOutputRecordEntries& AEntries) {
            AEntries.Live.push_back({12, "/out", {}});
        },
        error))
        << error;
    EXPECT_TRUE(fs::is_symlink(folder.Path() + "state/outputs"));
    EXPECT_NE(Read(folder.Path() + "elsewhere/outputs").find(" /out\n"), std::string::npos);
    const auto entries = record.Read(error);
    ASSERT_TRUE(entries) << error;
    EXPECT_EQ(entries->Live.size(), 1u);
}

// A record past a mebibyte, of sound lines: its entries are read, the kept
// one among them. Read as damaged, it was written anew without any entry.
TEST(OutputRecord, ARecordPastAMebibyteKeepsItsEntries) {
    TTempFolder folder;
    const TOutputRecord record(folder.Path() + "outputs");
    std::string text = "duva-outputs 1\nkept 12 /out .duva-partial-12-0-a.mp4 a.mp4\n";
    // Folders of 200 bytes: 5,300 entries or so, well within the entries a record may hold.
    std::size_t live = 0;
    for (; text.size() <= (1u << 20) + 4096; ++live)
        text += "live 12 /" + std::string(190, 'f') + "/" + std::to_string(live) + "\n";
    std::ofstream(record.FileName(), std::ios::binary) << text;
    std::string error;
    std::optional<TOutputRecordEntries> entries = record.Read(error);
    // A read that set the record aside leaves its sound lines for the next.
    if (!entries) entries = record.Read(error);
    ASSERT_TRUE(entries) << error;
    ASSERT_EQ(entries->Kept.size(), 1u);
    EXPECT_EQ(entries->Kept[0].Final, "a.mp4");
    EXPECT_EQ(entries->Live.size(), live);
}
