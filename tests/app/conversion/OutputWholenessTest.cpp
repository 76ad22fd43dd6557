// What the bytes of an output the converter wrote tell: every container the
// program writes is whole once its conversion ended, never cut, so no start
// takes a finished output for a leftover; one caught while it is written is
// cut where its container completes itself at its end, and cannot be told
// where it does not.

#include "app/conversion/OutputWholeness.h"
#include "tests/app/conversion/RealConversionFixture.h"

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
        Add(std::string("whole") + (profile.Extension + 1), profile.MenuEntry, profile.Row, "clip_1s.mkv");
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
