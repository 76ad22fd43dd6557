// What the bytes of an output the converter wrote tell: every container the
// program writes is whole once its conversion ended, never cut, so no start
// takes a finished output for a leftover; one caught while it is written is
// cut where its container completes itself at its end, and cannot be told
// where it does not.

#include "app/conversion/OutputWholeness.h"
#include "tests/app/conversion/RealConversionFixture.h"
#include "tests/support/ChildProcess.h"

#include <cstdlib>
#include <set>
#include <sstream>

#include <sys/stat.h>

namespace {

const char* WholenessName(TWholeness AVerdict) {
    switch (AVerdict) {
    case TWholeness::Whole:
        return "whole";
    case TWholeness::Cut:
        return "cut";
    case TWholeness::Unknown:
        break;
    }
    return "unknown";
}

std::string VerdictOf(const std::string& APath) {
    return WholenessName(JudgeOutputFile(APath));
}

TWholeness JudgeBytes(const std::string& AExtension, std::string_view ABytes) {
    return JudgeOutput(AExtension, ABytes.size(), [&](uint64_t AOffset, std::size_t ALength) {
        return AOffset >= ABytes.size() ? std::string() : std::string(ABytes.substr(AOffset, ALength));
    });
}

std::string ReadWhole(const std::string& APath) {
    std::ifstream in(APath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

uint64_t Le64At(const std::string& AB, std::size_t AAt) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(AB[AAt + static_cast<std::size_t>(i)]);
    return value;
}

// The file of inode AInode as it stood after each of its writes in the log
// the preloaded library kept (tests/app/conversion/writelog): what a kill
// after that write leaves.
std::vector<std::string> KillStates(const std::string& ALog, uint64_t AInode) {
    const std::string log = ReadWhole(ALog);
    std::vector<std::string> states;
    std::string file;
    for (std::size_t at = 0; at + 24 <= log.size();) {
        const uint64_t inode = Le64At(log, at), offset = Le64At(log, at + 8), length = Le64At(log, at + 16);
        at += 24;
        if (at + length > log.size()) break;
        if (inode == AInode) {
            if (file.size() < offset + length) file.resize(offset + length, '\0');
            file.replace(offset, length, log, at, length);
            states.push_back(file);
        }
        at += length;
    }
    return states;
}

// Where a lost tail may cut a file of ASize bytes: through its head byte by
// byte, then spread over it, and its last bytes one by one.
std::set<uint64_t> TailCuts(uint64_t ASize) {
    std::set<uint64_t> cuts;
    for (uint64_t length = 1; length < std::min<uint64_t>(ASize, 256); ++length)
        cuts.insert(length);
    for (uint64_t i = 1; i < 200; ++i)
        cuts.insert(ASize * i / 200);
    for (uint64_t back = 1; back <= std::min<uint64_t>(ASize - 1, 256); ++back)
        cuts.insert(ASize - back);
    cuts.erase(0);
    return cuts;
}

// The top-level ISO media box of type AType in ABytes: its offset, or npos.
std::size_t IsoBox(const std::string& ABytes, std::string_view AType) {
    for (std::size_t at = 0; at + 8 <= ABytes.size();) {
        const uint64_t size = static_cast<uint64_t>(static_cast<uint8_t>(ABytes[at])) << 24 |
                              static_cast<uint64_t>(static_cast<uint8_t>(ABytes[at + 1])) << 16 |
                              static_cast<uint64_t>(static_cast<uint8_t>(ABytes[at + 2])) << 8 |
                              static_cast<uint8_t>(ABytes[at + 3]);
        if (ABytes.compare(at + 4, 4, AType) == 0) return at;
        if (size < 8) break;
        at += size;
    }
    return std::string::npos;
}

} // namespace

TEST_F(RealConversion, EveryContainerTheProgramWritesIsToldWholeOnceConverted) {
    struct TProfile {
        const char* Extension;
        int MenuEntry, Row;
        const char* Verdict;
    } profiles[] = {
        {".mp4", 0, 0, "whole"},    {".avi", 1, 9, "whole"},    {".mpg", 6, 12, "unknown"},
        {".wmv", 2, 14, "whole"},   {".mov", 1, 7, "whole"},    {".mkv", 3, 2, "whole"},
        {".swf", 8, 2, "whole"},    {".mp3", 6, 15, "whole"},   {".flv", 6, 8, "whole"},
        {".wma", 24, 0, "whole"},   {".wav", 23, 0, "whole"},   {".asf", 6, 11, "whole"},
        {".vob", 14, 2, "unknown"}, {".m4a", 25, 4, "whole"},   {".3gp", 6, 9, "whole"},
        {".rm", 16, 14, "whole"},   {".ra", 25, 6, "whole"},    {".ogg", 25, 5, "whole"},
        {".mp2", 25, 9, "unknown"}, {".flac", 25, 10, "whole"}, {".aiff", 25, 8, "whole"},
        {".ac3", 25, 7, "unknown"}, {".aac", 25, 3, "unknown"},
    };
    for (const TProfile& profile : profiles) {
        SCOPED_TRACE(profile.Extension);
        Controller.btnClearClick();
        Add(std::string("whole") + (profile.Extension + 1), profile.MenuEntry, profile.Row, "long_20s.mkv");
        ASSERT_TRUE(Output(0).ends_with(profile.Extension)) << Output(0);
        ASSERT_TRUE(RunToEnd(1));
        ASSERT_EQ(Controller.Files().Text(0, fcProgress), "100%") << testing::PrintToString(Dialogs.Failures);
        EXPECT_EQ(VerdictOf(Output(0)), profile.Verdict);
    }
}

TEST_F(RealConversion, AnOutputCaughtWhileItIsWrittenIsToldCutWhereItsContainerCompletesItself) {
    struct TProfile {
        const char* Extension;
        int MenuEntry, Row;
        const char* Verdict;
    } profiles[] = {
        {".mp4", 0, 0, "cut"}, {".avi", 1, 9, "cut"}, {".wmv", 2, 14, "cut"}, {".mkv", 3, 2, "cut"},
        {".flv", 6, 8, "cut"}, {".swf", 8, 2, "cut"}, {".rm", 16, 14, "cut"}, {".mpg", 6, 12, "unknown"},
    };
    for (const TProfile& profile : profiles) {
        SCOPED_TRACE(profile.Extension);
        Controller.btnClearClick();
        Add(std::string("cut") + (profile.Extension + 1), profile.MenuEntry, profile.Row, "long_20s.mkv");
        Converter.FrameDelayMs = 20;
        Controller.SetThreadCount(1);
        ASSERT_TRUE(Controller.btnStartClick());
        // Well under way: past what a muxer keeps in its buffers, however
        // slowly a loaded machine converts.
        ASSERT_TRUE(WaitServingFor(
            [&] {
                std::error_code error;
                return Converted(0) && std::filesystem::file_size(Partial(0), error) > 65536 && !error;
            },
            120000))
            << Controller.Files().Text(0, fcProgress);
        Controller.btnPauseClick();
        ASSERT_TRUE(WaitFor([&] { return Zorvex.Held(); }));
        EXPECT_EQ(VerdictOf(Partial(0)), profile.Verdict);
        Converter.FrameDelayMs = 0;
        Controller.btnStopClick();
        // Stopped is the tasks stopping: the rows clear only once the run has ended.
        ASSERT_TRUE(WaitFor([&] { return Controller.State() == TRunState::Finished; }));
    }
}

// Whatever a kill or a lost tail leaves of an output is never told whole:
// the file as it stood after each write the converter made (a kill there),
// the whole output cut at many lengths (a tail the disk lost), and an ISO
// media output whose movie box still has the size 0 its muxer writes first
// (what a kill leaves where the index outgrows the write buffer), cut
// anywhere in that box or not. Every write is logged by a library preloaded
// into a process of the case's own.
TEST_F(RealConversion, NoKillAndNoLostTailLeavesAnOutputToldWhole) {
    setenv("LD_PRELOAD", DUVA_WRITE_LOG_LIBRARY, 1);
    setenv("DUVA_WRITE_LOG", (Folder.Path() + "writes").c_str(), 1);
    const std::string failures = RunInChild([&]() -> std::string {
        struct TProfile {
            const char* Name;
            int MenuEntry, Row;
            const char* Verdict;
            std::function<void(TOutputOptions&)> Adjust;
            // The muxer's last writes that only give hints (the AVI
            // streams' largest chunk), none of the file's structure.
            std::size_t Hints = 0;
        } profiles[] = {
            {"mp4", 0, 0, "whole", nullptr, 0},
            {"avi", 1, 9, "whole", nullptr, 2},
            {"mpg", 6, 12, "unknown", nullptr, 0},
            {"wmv", 2, 14, "whole", nullptr, 0},
            {"mov", 1, 7, "whole", nullptr, 0},
            {"mkv", 3, 2, "whole", nullptr, 0},
            {"swf", 8, 2, "whole", nullptr, 0},
            {"mp3", 6, 15, "whole", nullptr, 0},
            {"flv", 6, 8, "whole", nullptr, 0},
            {"wma", 24, 0, "whole", nullptr, 0},
            {"wav", 23, 0, "whole", nullptr, 0},
            {"asf", 6, 11, "whole", nullptr, 0},
            {"m4a", 25, 4, "whole", nullptr, 0},
            {"3gp", 6, 9, "whole", nullptr, 0},
            {"rm", 16, 14, "whole", nullptr, 0},
            {"ra", 25, 6, "whole", nullptr, 0},
            {"ogg", 25, 5, "whole", nullptr, 0},
            {"flac", 25, 10, "whole", nullptr, 0},
            {"aiff", 25, 8, "whole", nullptr, 0},
            {"mp2", 25, 9, "unknown", nullptr, 0},
            {"ac3", 25, 7, "unknown", nullptr, 0},
            {"aac", 25, 3, "unknown", nullptr, 0},
            // The movie box moved before the media once the media is written.
            {"faststart.mp4", 0, 0, "whole",
             [](TOutputOptions& AOptions) { AOptions.ExtOptions += "\nmovflags=faststart"; }, 0},
            // Pictures and sound, each a logical stream of its own.
            {"two-stream.ogg", 25, 5, "whole",
             [](TOutputOptions& AOptions) {
                 AOptions.DisableVideo = false;
                 AOptions.VideoCodec = "libtheora";
                 AOptions.FrameSize = "160x120";
             },
             0},
        };
        std::string failures;
        for (const TProfile& profile : profiles) {
            const std::string name = profile.Name;
            const std::string extension =
                name.substr(name.rfind('.') == std::string::npos ? 0 : name.rfind('.'));
            const std::string ext = extension.front() == '.' ? extension : "." + extension;
            Controller.btnClearClick();
            Converter.AdjustOutput = profile.Adjust;
            Add("write-logged-" +
                    (name.find('.') == std::string::npos ? name : name.substr(0, name.find('.'))),
                profile.MenuEntry, profile.Row, "long_20s.mkv");
            if (!RunToEnd(1) || Controller.Files().Text(0, fcProgress) != "100%")
                return name + ": not converted: " + testing::PrintToString(Dialogs.Failures);
            const std::string path = Output(0);
            if (!path.ends_with(ext)) return name + ": written as " + path;
            const std::string whole = ReadWhole(path);
            struct stat st {};
            if (whole.empty() || stat(path.c_str(), &st) != 0) return name + ": no output";
            std::ostringstream told;
            int found = 0;
            const auto expect = [&](bool AGood, const std::string& ACase, TWholeness AVerdict) {
                if (AGood || ++found > 8) return;
                told << name << ": " << ACase << " told " << WholenessName(AVerdict) << "\n";
            };
            const TWholeness verdict = JudgeBytes(ext, whole);
            expect(WholenessName(verdict) == std::string(profile.Verdict), "the whole output", verdict);
            const std::vector<std::string> states = KillStates(Folder.Path() + "writes", st.st_ino);
            if (states.empty() || states.back() != whole) return name + ": its writes were not all logged";
            for (std::size_t i = 0; i + 1 + profile.Hints < states.size(); ++i) {
                if (states[i] == whole) continue;
                const TWholeness cut = JudgeBytes(ext, states[i]);
                expect(cut != TWholeness::Whole,
                       "killed after write " + std::to_string(i + 1) + " of " +
                           std::to_string(states.size()) + " (" + std::to_string(states[i].size()) +
                           " bytes)",
                       cut);
            }
            std::set<uint64_t> cuts = TailCuts(whole.size());
            // And where each Ogg page begins: a cut there leaves whole pages only.
            for (std::size_t page = whole.find("OggS"); page != std::string::npos;
                 page = whole.find("OggS", page + 1))
                if (page > 0) cuts.insert(page);
            for (const uint64_t length : cuts) {
                const TWholeness cut = JudgeBytes(ext, std::string_view(whole).substr(0, length));
                expect(cut != TWholeness::Whole,
                       "cut to " + std::to_string(length) + " of " + std::to_string(whole.size()) + " bytes",
                       cut);
            }
            if (const std::size_t movie = IsoBox(whole, "moov"); movie != std::string::npos) {
                std::string open = whole;
                open.replace(movie, 4, 4, '\0');
                for (std::size_t length = movie + 8; length <= open.size(); ++length) {
                    const TWholeness cut = JudgeBytes(ext, std::string_view(open).substr(0, length));
                    expect(cut != TWholeness::Whole,
                           "its movie box's size 0, cut to " + std::to_string(length) + " bytes", cut);
                }
            }
            failures += told.str();
        }
        return failures;
    });
    unsetenv("LD_PRELOAD");
    EXPECT_EQ(failures, "");
}

// What no muxer began is cut when its name says a container that begins
// with its own signature (an empty file too), and cannot be told otherwise.
TEST(OutputWholeness, BytesNoMuxerBeganAreCutOnlyUnderASignedContainersName) {
    const auto judge = [](const std::string& AExtension, const std::string& ABytes) {
        return JudgeOutput(AExtension, ABytes.size(), [&](uint64_t AOffset, std::size_t ALength) {
            return AOffset >= ABytes.size() ? std::string() : ABytes.substr(AOffset, ALength);
        });
    };
    EXPECT_EQ(judge(".mp4", ""), TWholeness::Cut);
    EXPECT_EQ(judge(".mpg", ""), TWholeness::Cut);
    EXPECT_EQ(judge(".mp4", "a whole output"), TWholeness::Cut);
    EXPECT_EQ(judge(".MKV", "a whole output"), TWholeness::Cut);
    EXPECT_EQ(judge(".mpg", "a whole output"), TWholeness::Unknown);
    EXPECT_EQ(judge(".txt", "a whole output"), TWholeness::Unknown);
}

// A read that fails or comes back short is no verdict on the bytes, even
// where the bytes it did bring would show a cut.
TEST(OutputWholeness, AFailedReadIsNoVerdict) {
    using namespace std::string_literals;
    const std::string placeholder = "\0\0\0\x10"s + "ftypisom\0\0\0\0"s + "\0\0\0\x64"s + "free" +
                                    std::string(92, 'x') + "\0\0\0\0mdat"s + std::string(64, 'x');
    const auto judge = [&](std::size_t AReadable) {
        return JudgeOutput(".mp4", placeholder.size(), [&](uint64_t AOffset, std::size_t ALength) {
            return AOffset >= AReadable ? std::string()
                                        : placeholder.substr(AOffset, std::min(ALength, AReadable - AOffset));
        });
    };
    EXPECT_EQ(judge(placeholder.size()), TWholeness::Cut);
    EXPECT_EQ(judge(64), TWholeness::Unknown);
    EXPECT_EQ(judge(120), TWholeness::Unknown);
}

// Two files are the same only when every byte is, the last one too.
TEST(OutputWholeness, SameBytesComparesEveryByte) {
    const TTempFolder folder;
    std::string bytes(3 * (256 << 10) + 17, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    std::string lastDiffers = bytes;
    lastDiffers.back() ^= 1;
    const std::string one = folder.Write("one", bytes);
    EXPECT_TRUE(SameBytes(one, folder.Write("same", bytes)));
    EXPECT_FALSE(SameBytes(one, folder.Write("last", lastDiffers)));
    EXPECT_FALSE(SameBytes(one, folder.Write("shorter", bytes.substr(0, bytes.size() - 1))));
    EXPECT_FALSE(SameBytes(one, folder.Path() + "missing"));
}
