// The record of kept outputs: what a line must hold to be an entry, a damaged
// record kept aside with its sound lines taken, and the cleaning of leftovers,
// which never removes what the record keeps nor anything while the record
// cannot be read.

#include "app/conversion/OutputFolderSteps.h"
#include "app/conversion/OutputRecordText.h"
#include "app/conversion/TOutputRecord.h"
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

// The id of a process that has ended.
long GonePid() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

} // namespace

TEST(OutputRecord, ALineIsAnEntryOnlyWhenEveryFieldIsSound) {
    const struct {
        const char* Line;
        bool Entry;
    } cases[] = {
        {"kept 12 /out .duva-partial-12-0-a.mp4 a.mp4", true},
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
        EXPECT_EQ(entries.Kept.size() + entries.Live.size(), c.Entry ? 1u : 0u);
        TOutputRecordEntries again;
        EXPECT_TRUE(ParseOutputRecord(OutputRecordText(entries), again, error));
        EXPECT_EQ(again, entries);
    }
    TOutputRecordEntries entries;
    std::string error;
    EXPECT_FALSE(ParseOutputRecord("live 12 /out\n", entries, error)) << "a record without its first line";
    EXPECT_FALSE(ParseOutputRecord(std::string(MaxOutputRecordBytes + 1, '\n'), entries, error));
}

// A damaged record is kept aside byte for byte, its sound entries stay, and
// until it was read whole no leftover goes: a kept output may be among them.
TEST(OutputRecord, ADamagedRecordIsKeptAsideAndNoLeftoverGoesMeanwhile) {
    TTempFolder folder;
    const std::string out = folder.Path() + "out";
    fs::create_directories(out);
    const std::string pid = std::to_string(GonePid());
    const std::string kept = ".duva-partial-" + pid + "-0-a.mp4";
    const std::string lost = ".duva-partial-" + pid + "-1-b.mp4";
    const std::string leftover = ".duva-partial-" + pid + "-2-c.mp4";
    for (const std::string& name : {kept, lost, leftover})
        std::ofstream(out + "/" + name) << name;
    const TOutputRecord record(folder.Path() + "state/outputs");
    fs::create_directories(folder.Path() + "state");
    // The second entry lacks the name its output was to take.
    const std::string damaged = "duva-outputs 1\nkept " + pid + " " + out + " " + kept + " a.mp4\nkept " +
                                pid + " " + out + " " + lost + "\n";
    std::ofstream(record.FileName(), std::ios::binary) << damaged;

    std::string error;
    EXPECT_EQ(RemoveLeftovers(out, &record, error), 0);
    EXPECT_NE(error.find("kept aside as " + record.FileName() + ".broken-1"), std::string::npos) << error;
    EXPECT_EQ(Read(record.FileName() + ".broken-1"), damaged);
    for (const std::string& name : {kept, lost, leftover})
        EXPECT_TRUE(fs::exists(out + "/" + name)) << name;

    // Read whole now: what it keeps stays, the rest goes.
    EXPECT_EQ(RemoveLeftovers(out, &record, error), 2) << error;
    EXPECT_TRUE(fs::exists(out + "/" + kept));
    const auto entries = record.Read(error);
    ASSERT_TRUE(entries) << error;
    EXPECT_EQ(entries->Kept, (std::vector<TKeptOutput>{{std::stol(pid), out, kept, "a.mp4"}}));
}
