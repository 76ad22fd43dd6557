#include "media/task/TZorvexion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include "media/TFFmpegLoader.h"
#include "platform/sys/LeftThreads.h"
#include "platform/sys/MainThread.h"
#include "tests/support/FixturePath.h"
#include "tests/support/HungMount.h"
#include "tests/support/THungMountWatchdog.h"
#include "tests/support/TTempFolder.h"

namespace {

struct EngineRig {
    TZorvexion C;
    TTempFolder Folder;
    std::string Out = Folder.Path();
    EngineRig() { EXPECT_TRUE(C.LoadAVLib(FFLoader.LibraryPath())) << C.LastErrMsg(); }
};

} // namespace

TEST(TCustomZorvexionEngine, RecordsAndExtOptionsReachTheConversionEngine) {
    EngineRig r;
    ASSERT_EQ(r.C.AddTask(FixturePath("clip.mkv"), "TimeStart=500000"), 0) << r.C.LastErrMsg();
    TOutputOptions o;
    o.VideoCodec = "mpeg4";
    o.AudioCodec = "mp2";
    o.FrameSize = "160x120";
    o.FrameRate = "25";
    o.AudioSampleRate = 44100;
    o.TimeLength = 1000000;
    o.Info.Title = "clip";
    o.ExtOptions = "b=200000<CRLF>ac=1";
    EXPECT_TRUE(r.C.SetOutputFile(0, r.Out + "a.avi", &o)) << r.C.LastErrMsg();
    EXPECT_EQ(o.FileName, r.Out + "a.avi");
}

TEST(TCustomZorvexionEngine, EngineErrorsComeBackInLastErrMsg) {
    EngineRig r;
    EXPECT_EQ(r.C.AddTask(r.Out + "missing.avi"), -1);
    EXPECT_FALSE(r.C.LastErrMsg().empty());

    ASSERT_EQ(r.C.AddTask(FixturePath("clip.mkv")), 0) << r.C.LastErrMsg();
    const std::pair<const char*, const char*> bad[] = {
        {"r=abc", "Incorrect frame rate"},
        {"s=huge", "Incorrect frame size"},
        {"aspect=0", "Incorrect aspect ratio specification."},
        {"padtop=4", "Please use vfilters=pad"},
    };
    for (const auto& [ext, message] : bad) {
        EXPECT_FALSE(r.C.SetOutputFile(0, r.Out + "b.avi", ext)) << ext;
        EXPECT_EQ(r.C.LastErrMsg(), message) << ext;
    }
    TOutputOptions o;
    o.FrameRate = "fast";
    EXPECT_FALSE(r.C.SetOutputFile(0, r.Out + "b.avi", &o));
    EXPECT_EQ(r.C.LastErrMsg(), "Incorrect frame rate");
}

TEST(TCustomZorvexionEngine, TaskProbersReadTheOpenedInputs) {
    EngineRig r;
    ASSERT_EQ(r.C.AddTask(FixturePath("clip.mkv")), 0) << r.C.LastErrMsg();
    ASSERT_TRUE(r.C.AddInputFile(0, FixturePath("tone_s16_mono_22050.wav"))) << r.C.LastErrMsg();
    EXPECT_FALSE(r.C.AddInputFile(0, r.Out + "missing.wav"));

    TAVProbe* video = r.C.GetTaskAVProbe(0, 0);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->FileName(), FixturePath("clip.mkv"));
    EXPECT_EQ(video->VideoStreamCount(), 1);
    EXPECT_EQ(video->FirstVideoStreamInfo().Width, 320);

    TAVProbe* audio = r.C.GetTaskAVProbe(0, 1);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->VideoStreamCount(), 0);
    EXPECT_EQ(audio->AudioStreamCount(), 1);
    // The failed third input has no prober.
    EXPECT_EQ(r.C.GetTaskAVProbe(0, 2), nullptr);
    EXPECT_EQ(r.C.GetTaskAVProbe(0, -1), nullptr);
    // The component's own prober is free for the application.
    EXPECT_EQ(r.C.AVProbe().StreamCount(), -1);
}

// An input that became a pipe after it was added: its task opens it on its
// own worker, where it waits for a writer while the run goes on, and a stop
// cuts the wait. Opened under the run lock it held the caller (the first
// task) or the finishing task's thread, and the stop that needed the lock,
// for good.
TEST(TCustomZorvexionEngine, AnInputThatBecameAPipeWaitsOnItsWorkerUntilAStopCutsIt) {
    struct Case {
        int Pipe;    // the task whose input becomes a pipe
        int Threads; // tasks at once
    };
    for (const Case c : {Case{0, 2}, Case{1, 1}}) {
        SCOPED_TRACE("pipe " + std::to_string(c.Pipe) + ", threads " + std::to_string(c.Threads));
        EngineRig r;
        r.C.SetOpenFilesOnStart(true);
        std::mutex lock;
        std::vector<TTerminateInfo> notices;
        r.C.SetOnTerminate([&](TCustomZorvexion*, const TTerminateInfo& AInfo) {
            std::lock_guard guard(lock);
            notices.push_back(AInfo);
        });
        const auto noticeOf = [&](int ATask) -> std::optional<TTerminateInfo> {
            std::lock_guard guard(lock);
            for (const TTerminateInfo& n : notices)
                if (n.TaskIndex == ATask) return n;
            return std::nullopt;
        };
        for (int i = 0; i < 2; ++i) {
            const std::string input = r.Out + "in" + std::to_string(i) + ".mkv";
            std::filesystem::copy_file(FixturePath("clip.mkv"), input);
            ASSERT_EQ(r.C.AddTask(input), i) << r.C.LastErrMsg();
            TOutputOptions o;
            o.VideoCodec = "mpeg4";
            o.AudioCodec = "mp2";
            ASSERT_TRUE(r.C.SetOutputFile(i, r.Out + "out" + std::to_string(i) + ".avi", &o));
        }
        const std::string pipe = r.Out + "in" + std::to_string(c.Pipe) + ".mkv";
        std::filesystem::remove(pipe);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

        r.C.Start(c.Threads);
        const int other = 1 - c.Pipe;
        ASSERT_TRUE(WaitServingFor([&] { return noticeOf(other).has_value(); }, 60000))
            << "the other task never ended";
        EXPECT_TRUE(noticeOf(other)->Finished);
        EXPECT_FALSE(noticeOf(c.Pipe).has_value()) << "the pipe's task waits for a writer";
        r.C.Stop(true);
        ASSERT_TRUE(noticeOf(c.Pipe).has_value());
        EXPECT_FALSE(noticeOf(c.Pipe)->Finished);
        EXPECT_FALSE(noticeOf(c.Pipe)->Exception)
            << "stopped, not failed: " << noticeOf(c.Pipe)->ExceptionMsg;
        EXPECT_TRUE(noticeOf(-1).has_value());
        EXPECT_FALSE(std::filesystem::exists(r.Out + "out" + std::to_string(c.Pipe) + ".avi"));
    }
}

// The application's check of what is at a name runs at the task's turn, on
// its worker, before anything opens it: a refused input fails its task
// with the check's reason.
TEST(TCustomZorvexionEngine, AnInputTheCheckRefusesFailsItsTaskUnopened) {
    EngineRig r;
    r.C.SetOpenFilesOnStart(true);
    std::vector<std::string> checked;
    r.C.SetInputCheck([&](const std::string& AFileName) {
        checked.push_back(AFileName);
        return std::string(AFileName.find("refused") != std::string::npos ? "not a file" : "");
    });
    std::vector<TTerminateInfo> notices;
    std::mutex lock;
    r.C.SetOnTerminate([&](TCustomZorvexion*, const TTerminateInfo& AInfo) {
        std::lock_guard guard(lock);
        notices.push_back(AInfo);
    });
    ASSERT_EQ(r.C.AddTask(r.Out + "refused.mkv"), 0);
    ASSERT_TRUE(r.C.SetOutputFile(0, r.Out + "refused.avi"));
    r.C.Start(1);
    ASSERT_TRUE(WaitServingFor(
        [&] {
            std::lock_guard guard(lock);
            return notices.size() == 2;
        },
        30000));
    EXPECT_EQ(checked, std::vector<std::string>{r.Out + "refused.mkv"});
    EXPECT_TRUE(notices[0].Exception);
    EXPECT_EQ(notices[0].ExceptionMsg, "not a file");
    EXPECT_FALSE(std::filesystem::exists(r.Out + "refused.avi"));
}

// A conversion whose input stops answering, let go by a stop: the component
// goes while the worker waits in the kernel, and once the mount answers the
// worker ends on its own, removing its output. The destructor waited until
// the mount answered.
TEST(TCustomZorvexionEngine, TheComponentGoesWhileAWorkerItLetGoWaitsOnAMount) {
    if (!StartMountCase()) return;
    TTempFolder folder;
    std::ifstream clip(FixturePath("long_20s.mkv"), std::ios::binary);
    THungMount mount(folder.Path() + "mnt",
                     {{"held.mkv", std::string(std::istreambuf_iterator<char>(clip), {})}});
    ASSERT_EQ(mount.Error(), "");
    auto c = std::make_unique<TZorvexion>();
    ASSERT_TRUE(c->LoadAVLib(FFLoader.LibraryPath())) << c->LastErrMsg();
    ASSERT_EQ(c->AddTask(mount.MountPoint() + "/held.mkv"), 0) << c->LastErrMsg();
    TOutputOptions o;
    o.VideoCodec = "mpeg4";
    o.AudioCodec = "mp2";
    const std::string output = folder.Path() + "out.avi";
    ASSERT_TRUE(c->SetOutputFile(0, output, &o)) << c->LastErrMsg();

    // Held at a pause as it starts while the mount stops answering, so that
    // a read of its soon waits there, however fast it converts.
    c->Start(1);
    c->Pause();
    ASSERT_TRUE(WaitServingFor([&] { return c->Held(); }, 60000));
    mount.Hang();
    c->Resume();
    ASSERT_TRUE(WaitServingFor([&] { return mount.HeldRequests() >= 1; }, 60000));
    c->Stop(false);
    ASSERT_EQ(c->LeftRunning(), 1);
    EXPECT_TRUE(std::filesystem::exists(output));
    {
        THungMountWatchdog watchdog(mount);
        c.reset();
        EXPECT_FALSE(watchdog.Stop()) << "the destructor waited until the mount answered";
    }

    mount.Answer();
    EXPECT_TRUE(WaitServingFor([] { return ThreadsLeftRunning() == 0; }, 60000)) << "the worker never ended";
    EXPECT_FALSE(std::filesystem::exists(output));
}
