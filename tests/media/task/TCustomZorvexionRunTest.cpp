// The task component converting for real: several tasks on workers, progress
// on the GUI thread, pause and resume.

#include "media/task/TZorvexion.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <mutex>

#include "media/TFFmpegLoader.h"
#include "media/prober/TAVProbe.h"
#include "media/task/TFFmpegTaskEngine.h"
#include "platform/sys/MainThread.h"
#include "tests/support/FixturePath.h"
#include "tests/support/TTempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// One progress report as the handler saw it: the info copied by value, whether it arrived on the
// GUI thread, and when.
struct Report {
    TProgressInfo Info;
    bool OnGuiThread;
    Clock::time_point At;
};

// Runs real conversions with the libraries from the loader's folder and records every report and
// notice under Lock. Notices of threaded runs arrive off the GUI thread while the test reads these
// lists.
struct RunRig {
    TZorvexion C;
    TTempFolder Folder; // each test its own: ctest runs them side by side
    std::string Out = Folder.Path();
    std::mutex Lock;
    std::vector<Report> Reports;
    std::vector<TTerminateInfo> Notices;
    std::function<void(const TProgressInfo&)> OnReport; // runs inside the GUI handler

    RunRig() {
        EXPECT_TRUE(C.LoadAVLib(FFLoader.LibraryPath())) << C.LastErrMsg();
        // A 100 ms interval is the figure the first test divides the elapsed time by to bound each
        // task's count of reports.
        C.SetProgressInterval(100);
        C.SetOnProgress([this](TCustomZorvexion*, PProgressInfo AInfo) {
            {
                std::lock_guard lock(Lock);
                Reports.push_back({*AInfo, IsGuiThread(), Clock::now()});
            }
            // Called outside Lock, so a hook that calls back into the component does not hold the
            // rig's lock while it does.
            if (OnReport) OnReport(*AInfo);
        });
        C.SetOnTerminate([this](TCustomZorvexion*, const TTerminateInfo& AInfo) {
            std::lock_guard lock(Lock);
            Notices.push_back(AInfo);
        });
    }

    // Adds a fixture input converted to mpeg4/mp2 at ASize into the rig's folder. Failures are
    // recorded as non-fatal expectations, so the returned index may be -1.
    int AddConversion(const std::string& AInput, const std::string& AOutput, const std::string& ASize) {
        const int index = C.AddTask(FixturePath(AInput));
        EXPECT_GE(index, 0) << C.LastErrMsg();
        TOutputOptions o;
        o.VideoCodec = "mpeg4";
        o.AudioCodec = "mp2";
        o.FrameSize = ASize;
        EXPECT_TRUE(C.SetOutputFile(index, Out + AOutput, &o)) << C.LastErrMsg();
        return index;
    }

    bool HasFinal() {
        std::lock_guard lock(Lock);
        // The run's end notice carries task index -1 and comes after every task's own notice, so
        // only the last entry is checked.
        return !Notices.empty() && Notices.back().TaskIndex == -1;
    }
    size_t ReportCount() {
        std::lock_guard lock(Lock);
        return Reports.size();
    }
    bool WaitFinal(int ATimeoutMs) {
        // WaitServingFor serves the GUI thread while it waits, so reports queued there are
        // delivered meanwhile.
        return WaitServingFor([&] { return HasFinal(); }, ATimeoutMs);
    }
};

int64_t FileSize(const std::string& AName) {
    std::error_code e;
    const auto size = std::filesystem::file_size(AName, e);
    // The error_code overload does not throw, so a missing or unreadable file reads as -1.
    return e ? -1 : int64_t(size);
}

} // namespace

TEST(TCustomZorvexionRun, FourClipsOnTwoWorkersReportOnTheGuiThread) {
    RunRig r;
    for (int i = 0; i < 4; ++i)
        r.AddConversion("clip_3s.mkv", "out" + std::to_string(i) + ".avi", "160x120");
    const auto start = Clock::now();
    r.C.Start(2);
    ASSERT_TRUE(r.WaitFinal(60000));
    const double elapsedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    std::lock_guard lock(r.Lock);
    // Four task notices plus the run's final one.
    ASSERT_EQ(r.Notices.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(r.Notices[i].Finished) << r.Notices[i].ExceptionMsg;
        EXPECT_FALSE(r.Notices[i].Exception) << r.Notices[i].ExceptionMsg;
    }
    EXPECT_EQ(r.Notices.back().TaskIndex, -1);

    std::map<int, std::vector<const Report*>> byTask;
    for (const Report& report : r.Reports) {
        EXPECT_TRUE(report.OnGuiThread);
        byTask[report.Info.TaskIndex].push_back(&report);
    }
    ASSERT_EQ(byTask.size(), 4u);
    for (const auto& [task, reports] : byTask) {
        SCOPED_TRACE(task);
        // About one report per interval while converting, plus the final one.
        EXPECT_LE(double(reports.size()), elapsedMs / 100 + 4);
        int64_t last = 0;
        for (const Report* report : reports) {
            EXPECT_GE(report->Info.CurrentDuration, last);
            last = report->Info.CurrentDuration;
            // Each clip lasts 3 s, which is 3e6 microseconds, allowing 0.2 s either way.
            EXPECT_NEAR(double(report->Info.TotalDuration), 3e6, 2e5);
            // The current position may pass the total by up to one second.
            EXPECT_LE(report->Info.CurrentDuration, report->Info.TotalDuration + 1000000);
        }
        // Each task's reports are in arrival order, and the last one, with file index -1, closes
        // the task.
        EXPECT_EQ(reports.back()->Info.FileIndex, -1); // the task's final report
        EXPECT_NEAR(double(last), 3e6, 2e5);
    }

    for (int i = 0; i < 4; ++i) {
        TAVProbe probe;
        // Each output must be readable by a separate prober and have the 160x120 frame size that
        // was asked for.
        ASSERT_TRUE(probe.LoadFile(r.Out + "out" + std::to_string(i) + ".avi")) << probe.LastErrMsg();
        const TVideoStreamInfo video = probe.FirstVideoStreamInfo();
        EXPECT_EQ(video.Width, 160);
        EXPECT_EQ(video.Height, 120);
    }
}

TEST(TCustomZorvexionRun, PauseHoldsProgressAndOutputUntilResume) {
    RunRig r;
    TTaskEngine* engine = nullptr; // the task's, alive while it runs
    r.C.SetEngineFactory([&](int AMaxFiles) {
        auto made = NewFFmpegTaskEngine(AMaxFiles);
        // Kept as a raw pointer to the engine the factory hands over. The test calls it only while
        // the paused task is still running.
        engine = made.get();
        return made;
    });
    const int index = r.C.AddTask(FixturePath("long_20s.mkv"));
    ASSERT_EQ(index, 0) << r.C.LastErrMsg();
    TOutputOptions o;
    o.VideoCodec = "mpeg4";
    o.AudioCodec = "mp2";
    ASSERT_TRUE(r.C.SetOutputFile(index, r.Out + "paused.avi", &o)) << r.C.LastErrMsg();
    bool paused = false;
    r.OnReport = [&](const TProgressInfo&) {
        // The flag makes only the first report pause the run, and the wait below reads it on the
        // GUI thread that set it.
        if (!paused) {
            paused = true;
            r.C.Pause(); // the worker stops at its next safe point
        }
    };
    r.C.Start(1);
    ASSERT_TRUE(WaitServingFor([&] { return paused; }, 60000));
    // A step already under way writes what it has; then the worker stands.
    ASSERT_TRUE(WaitServingFor([&] { return engine->WaitUntilHeld(0); }, 30000));
    // The count and file size taken once the worker is held are the baseline that the half-second
    // look must leave unchanged.
    const size_t reports = r.ReportCount();
    const int64_t size = FileSize(r.Out + "paused.avi");
    // Held, it writes and reports nothing: an absence, which only a short
    // look shows.
    WaitServingFor([] { return false; }, 500);
    EXPECT_EQ(r.ReportCount(), reports);
    EXPECT_EQ(FileSize(r.Out + "paused.avi"), size);
    EXPECT_FALSE(r.HasFinal());
    r.C.Resume();
    ASSERT_TRUE(r.WaitFinal(60000));
    std::lock_guard lock(r.Lock);
    // The single task's notice and the run's final one.
    ASSERT_EQ(r.Notices.size(), 2u);
    EXPECT_TRUE(r.Notices[0].Finished) << r.Notices[0].ExceptionMsg;
    EXPECT_GT(r.Reports.size(), reports);
    // The 20 s input ends near 20e6 microseconds, allowing 0.1 s either way.
    EXPECT_NEAR(double(r.Reports.back().Info.CurrentDuration), 20e6, 1e5);
}

// Every field of an output's Info that its container can hold probes back:
// MP4 and AVI keep the author and year only under the libraries' common keys,
// and Matroska stores its tags in capitals. AVI holds no album.
TEST(TCustomZorvexionRun, OutputInfoProbesBackFromEachContainer) {
    RunRig r;
    for (const char* name : {"info.mp4", "info.mkv", "info.avi"}) {
        SCOPED_TRACE(name);
        // Each container gets its own task with the same audio input, so one run writes all three
        // files.
        const int index = r.C.AddTask(FixturePath("tone_s16_mono_22050.wav"));
        ASSERT_GE(index, 0) << r.C.LastErrMsg();
        TOutputOptions o;
        // The MP4 output takes aac, while the Matroska and AVI outputs take mp2.
        o.AudioCodec = std::string(name).ends_with(".mp4") ? "aac" : "mp2";
        o.Info.Year = 2009;
        o.Info.Track = 4;
        o.Info.Title = "Title";
        o.Info.Author = "Author";
        o.Info.Copyright = "Copyright";
        o.Info.Comment = "Comment";
        o.Info.Album = "Album";
        o.Info.Genre = "Genre";
        ASSERT_TRUE(r.C.SetOutputFile(index, r.Out + name, &o)) << r.C.LastErrMsg();
    }
    // With no threads the run is inline and has delivered every notice when Start returns, so the
    // final notice is checked without waiting.
    r.C.Start(0);
    ASSERT_TRUE(r.HasFinal());
    for (const char* name : {"info.mp4", "info.mkv", "info.avi"}) {
        SCOPED_TRACE(name);
        TAVProbe probe;
        ASSERT_TRUE(probe.LoadFile(r.Out + name)) << probe.LastErrMsg();
        const TFileStreamInfo info = probe.FileStreamInfo();
        EXPECT_EQ(info.Year, 2009);
        EXPECT_EQ(info.Track, 4);
        EXPECT_EQ(info.Title, "Title");
        EXPECT_EQ(info.Author, "Author");
        EXPECT_EQ(info.Copyright, "Copyright");
        EXPECT_EQ(info.Comment, "Comment");
        // AVI's list of tags has no album that reads back.
        if (!std::string(name).ends_with(".avi")) {
            EXPECT_EQ(info.Album, "Album");
        }
        EXPECT_EQ(info.Genre, "Genre");
    }
}
