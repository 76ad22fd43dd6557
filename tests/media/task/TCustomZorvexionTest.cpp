#include "media/task/TZorvexion.h"

#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <thread>

#include "FakeTaskEngine.h"
#include "media/TFFmpegLoader.h"
#include "media/engine/TCustomFFmpeg.h"
#include "media/prober/TAVProbe.h"
#include "platform/base/Exception.h"
#include "platform/base/MemoryStream.h"
#include "platform/sys/MainThread.h"
#include "tests/support/FixturePath.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Notice {
    TTerminateInfo Info;
    bool OnGuiThread;
    std::thread::id Thread;
};

// A component over scripted engines that records every termination notice.
struct Rig {
    std::shared_ptr<TFakeLog> Log = std::make_shared<TFakeLog>();
    std::unique_ptr<TZorvexion> C = std::make_unique<TZorvexion>();
    std::mutex Lock;
    std::vector<Notice> Notices;
    std::atomic<int> InHandler{0};
    std::atomic<int> Overlaps{0};
    std::function<void(const TTerminateInfo&)> Extra; // runs inside the handler

    explicit Rig(TFakeScript AScript = {}) {
        Log->Script = AScript;
        C->SetEngineFactory(
            [log = Log](int AMaxFiles) { return std::make_unique<FakeTaskEngine>(AMaxFiles, log); });
        C->SetOnTerminate([this](TCustomZorvexion*, const TTerminateInfo& AInfo) {
            if (++InHandler > 1) ++Overlaps;
            struct Leave {
                std::atomic<int>& Count;
                ~Leave() { --Count; }
            } leave{InHandler};
            if (Extra) Extra(AInfo);
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // widen any overlap
            std::lock_guard lock(Lock);
            Notices.push_back({AInfo, IsGuiThread(), std::this_thread::get_id()});
        });
    }

    // The component goes first: its notices still reach this rig's handler.
    ~Rig() { C.reset(); }

    void AddTasks(int ACount, bool AWithOutput = true) {
        for (int i = 0; i < ACount; ++i) {
            const int index = C->AddTask("in" + std::to_string(i) + ".avi");
            ASSERT_GE(index, 0) << C->LastErrMsg();
            if (AWithOutput) {
                ASSERT_TRUE(C->SetOutputFile(index, "out" + std::to_string(i) + ".mp4")) << C->LastErrMsg();
            }
        }
    }

    std::vector<Notice> Snapshot() {
        std::lock_guard lock(Lock);
        return Notices;
    }

    std::vector<int> Indices() {
        std::vector<int> out;
        for (const Notice& n : Snapshot())
            out.push_back(n.Info.TaskIndex);
        return out;
    }

    bool HasFinal() {
        for (const Notice& n : Snapshot())
            if (n.Info.TaskIndex == -1) return true;
        return false;
    }

    // Serves the GUI thread while waiting, as the application's loop would.
    bool WaitFinal(int ATimeoutMs = 30000) {
        return WaitServingFor([&] { return HasFinal(); }, ATimeoutMs);
    }
};

void ExpectFinalLastAndAlone(const std::vector<Notice>& ANotices, size_t ATaskNotices) {
    ASSERT_EQ(ANotices.size(), ATaskNotices + 1);
    const TTerminateInfo& last = ANotices.back().Info;
    EXPECT_EQ(last.TaskIndex, -1);
    EXPECT_TRUE(last.Finished);
    EXPECT_FALSE(last.Exception);
    EXPECT_EQ(last.ExceptionMsg, "");
    std::vector<int> seen;
    for (size_t i = 0; i + 1 < ANotices.size(); ++i)
        seen.push_back(ANotices[i].Info.TaskIndex);
    std::sort(seen.begin(), seen.end());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], static_cast<int>(i)) << "one notice per task";
}

} // namespace

TEST(TCustomZorvexion, InlineRunDeliversEveryNoticeBeforeStartReturns) {
    Rig r;
    r.AddTasks(3);
    r.C->Start(0);
    EXPECT_EQ(r.Indices(), (std::vector<int>{0, 1, 2, -1}));
    for (const Notice& n : r.Snapshot()) {
        EXPECT_EQ(n.Thread, std::this_thread::get_id());
        EXPECT_TRUE(n.Info.Finished);
    }
    EXPECT_TRUE(r.C->Terminated());
    EXPECT_TRUE(r.C->Working()); // until the list is cleared
    EXPECT_EQ(r.Log->MaxRunning, 1);
}

// Every task learns, before it starts, how many tasks its run holds at once,
// the first of a batch too, while the others have yet to start.
TEST(TCustomZorvexion, EachTaskStartsKnowingHowManyTasksRunAtOnce) {
    struct Case {
        int Tasks, Threads, AtOnce;
    };
    for (const Case c : {Case{8, 8, 8}, Case{3, 2, 2}, Case{2, 3, 2}, Case{3, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.Tasks << " tasks, Start(" << c.Threads << ")");
        Rig r;
        r.AddTasks(c.Tasks);
        r.C->Start(c.Threads);
        ASSERT_TRUE(r.WaitFinal());
        std::vector<std::string> told;
        for (const std::string& call : r.Log->Snapshot())
            if (call.starts_with("SetConversionsAtOnce(")) told.push_back(call);
        EXPECT_EQ(told, std::vector<std::string>(size_t(c.Tasks),
                                                 "SetConversionsAtOnce(" + std::to_string(c.AtOnce) + ")"));
    }
}

TEST(TCustomZorvexion, ThreadedRunKeepsToItsLimitAndDeliversNoticesOneAtATimeOffTheGuiThread) {
    Rig r({4, 5, ""});
    std::atomic<int> progressOffGui{0};
    std::atomic<int> progress{0};
    r.C->SetOnProgress([&](TCustomZorvexion*, PProgressInfo AInfo) {
        ++progress;
        if (!IsGuiThread() || AInfo->TotalDuration != 160000) ++progressOffGui;
    });
    r.AddTasks(5);
    r.C->Start(2);
    ASSERT_TRUE(r.WaitFinal());
    const auto notices = r.Snapshot();
    ExpectFinalLastAndAlone(notices, 5);
    for (const Notice& n : notices)
        EXPECT_FALSE(n.OnGuiThread);
    EXPECT_EQ(r.Overlaps, 0);
    EXPECT_EQ(r.Log->MaxRunning, 2);
    EXPECT_EQ(progress, 20);
    EXPECT_EQ(progressOffGui, 0);
    EXPECT_TRUE(r.C->Terminated());
}

TEST(TCustomZorvexion, StopWithWaitEndsRunningAndPendingTasksWhileHandlersCallTheGuiThread) {
    Rig r({100000, 10, ""});
    r.Extra = [](const TTerminateInfo&) { CallInMainThread([] {}); };
    r.C->SetOnProgress([](TCustomZorvexion*, PProgressInfo) {}); // workers block on the GUI thread too
    r.AddTasks(5);
    r.C->Start(2);
    ASSERT_TRUE(WaitServingFor([&] { return r.Log->Running == 2; }, 30000));
    // Run out, the tasks would take 1000 s each: a stop that returns at all
    // within a minute cut them short.
    const auto t0 = Clock::now();
    r.C->Stop(true);
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(60));
    const auto notices = r.Snapshot(); // all delivered when Stop(true) returns
    ExpectFinalLastAndAlone(notices, 5);
    for (size_t i = 0; i + 1 < notices.size(); ++i) {
        EXPECT_FALSE(notices[i].Info.Finished);
        EXPECT_FALSE(notices[i].Info.Exception);
    }
    r.C->ClearTasks();
    EXPECT_FALSE(r.C->Working());
}

TEST(TCustomZorvexion, StoppingInsideAnInlineRunEndsTheRestBeforeStartReturns) {
    Rig r({50, 1, ""});
    bool stopped = false;
    r.C->SetOnProgress([&](TCustomZorvexion* ASender, PProgressInfo AInfo) {
        if (AInfo->TaskIndex == 0 && !stopped) {
            stopped = true;
            ASender->Stop(true); // must not wait for itself
        }
    });
    r.AddTasks(3);
    r.C->Start(0);
    const auto notices = r.Snapshot();
    ExpectFinalLastAndAlone(notices, 3);
    for (size_t i = 0; i + 1 < notices.size(); ++i)
        EXPECT_FALSE(notices[i].Info.Finished);
    EXPECT_EQ(r.Log->MaxRunning, 1);
}

TEST(TCustomZorvexion, StopFromATerminationHandlerEndsTheNeverStartedTasks) {
    Rig r({3, 1, ""});
    r.Extra = [&](const TTerminateInfo& AInfo) {
        if (AInfo.TaskIndex == 0) r.C->Stop(true);
    };
    r.AddTasks(4);
    r.C->Start(1);
    ASSERT_TRUE(r.WaitFinal(2000));
    ExpectFinalLastAndAlone(r.Snapshot(), 4);
}

TEST(TCustomZorvexion, GuardsAgainstChangingAListThatIsWorking) {
    Rig r({100000, 10, ""});
    r.AddTasks(2);
    r.C->Start(1);
    const std::pair<const char*, std::function<void()>> guarded[] = {
        {"Cannot AddTask while working.", [&] { r.C->AddTask("x.avi"); }},
        {"Cannot AddInputFile while working.", [&] { r.C->AddInputFile(0, "x.avi"); }},
        {"Cannot SetOutputFile while working.", [&] { r.C->SetOutputFile(0, "x.mp4"); }},
        {"Cannot Exchange while working.", [&] { r.C->Exchange(0, 1); }},
        {"Cannot RemoveTask while working.", [&] { r.C->RemoveTask(0); }},
        {"Cannot StartTask while working.", [&] { r.C->Start(1); }},
        {"Cannot ClearTasks while working.", [&] { r.C->ClearTasks(); }},
    };
    for (const auto& [message, call] : guarded) {
        try {
            call();
            ADD_FAILURE() << "no error: " << message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
    r.C->Stop(true);
    EXPECT_THROW(r.C->AddTask("x.avi"), Exception); // an ended run stays working until cleared
    r.C->ClearTasks();
    EXPECT_EQ(r.C->TasksCount(), 0);
    EXPECT_EQ(r.C->AddTask("x.avi"), 0);
}

TEST(TCustomZorvexion, EmptyListGivesTheFinalNoticeAtOnce) {
    Rig r;
    r.C->Start(0);
    EXPECT_EQ(r.Indices(), std::vector<int>{-1});
    EXPECT_TRUE(r.C->Terminated());
    r.C->ClearTasks();
    r.Notices.clear();

    r.C->Start(3);
    ASSERT_TRUE(r.WaitFinal(2000));
    EXPECT_EQ(r.Indices(), std::vector<int>{-1});
    EXPECT_FALSE(r.Snapshot().back().OnGuiThread);
}

TEST(TCustomZorvexion, ProgressIntervalIsAtLeast100MsAndReachesTheEngineInMicroseconds) {
    const std::pair<int, int> cases[] = {{50, 100}, {100, 100}, {101, 101}, {500, 500}, {-5, 100}};
    for (const auto& [set, read] : cases) {
        TZorvexion c;
        c.SetProgressInterval(set);
        EXPECT_EQ(c.ProgressInterval(), read) << set;
    }
    Rig r;
    r.C->SetProgressInterval(250);
    r.AddTasks(1);
    r.C->Start(0);
    const auto calls = r.Log->Snapshot();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetReportInterval(250000)"), calls.end());
}

TEST(TCustomZorvexion, FilesPerTaskAreLimited) {
    Rig r;
    ASSERT_EQ(r.C->AddTask("in0.avi"), 0);
    for (int i = 1; i < 20; ++i)
        ASSERT_TRUE(r.C->AddInputFile(0, "in" + std::to_string(i) + ".avi"));
    EXPECT_FALSE(r.C->AddInputFile(0, "one-too-many.avi"));
    EXPECT_EQ(r.C->LastErrMsg(), "max input files 20 reached");

    r.C->SetCustomMaxFiles(2);
    ASSERT_EQ(r.C->AddTask("a.avi"), 1);
    ASSERT_TRUE(r.C->SetOutputFile(1, "a.mp4"));
    ASSERT_TRUE(r.C->SetOutputFile(1, "b.mp4"));
    EXPECT_FALSE(r.C->SetOutputFile(1, "c.mp4"));
    EXPECT_EQ(r.C->LastErrMsg(), "max output files 2 reached");

    r.C->SetCustomMaxFiles(0); // the engine refuses it
    EXPECT_EQ(r.C->AddTask("b.avi"), -1);
    EXPECT_NE(r.C->LastErrMsg().find("max files 0"), std::string::npos);
    EXPECT_EQ(r.C->TasksCount(), 2);
}

TEST(TCustomZorvexion, FailuresOfAddingComeBackByResult) {
    Rig r;
    r.Log->FailOpen = true;
    EXPECT_EQ(r.C->AddTask("missing.avi"), -1);
    EXPECT_EQ(r.C->LastErrMsg(), "missing.avi: No such file or directory");
    EXPECT_EQ(r.C->TasksCount(), 0);
    EXPECT_EQ(r.Log->Destroyed, 1); // the failed task is freed

    r.Log->FailOpen = false;
    r.Log->FailingOptions.insert("r");
    EXPECT_EQ(r.C->AddTask("a.avi", "r=fast"), -1);
    EXPECT_EQ(r.C->LastErrMsg(), "Invalid value \"fast\" for option \"r\"");

    ASSERT_EQ(r.C->AddTask("a.avi", "TimeStart=1000"), 0);
    EXPECT_FALSE(r.C->SetOutputFile(0, "a.mp4", "r=x"));
    EXPECT_EQ(r.C->LastErrMsg(), "Invalid value \"x\" for option \"r\"");
    EXPECT_THROW(r.C->SetOutputFile(5, "a.mp4"), EListError);
    EXPECT_THROW(r.C->RemoveTask(-1), EListError);
}

TEST(TCustomZorvexion, TaskThatCannotStartEndsWithItsFailureAndTheNextTakesItsPlace) {
    Rig r({3, 2, ""});
    ASSERT_EQ(r.C->AddTask("no-output.avi"), 0);
    r.AddTasks(2);
    r.C->Start(1);
    ASSERT_TRUE(r.WaitFinal());
    const auto notices = r.Snapshot();
    ExpectFinalLastAndAlone(notices, 3);
    EXPECT_EQ(notices[0].Info.TaskIndex, 0);
    EXPECT_TRUE(notices[0].Info.Exception);
    EXPECT_EQ(notices[0].Info.ExceptionMsg, "At least one output file must be specified");
    EXPECT_TRUE(notices[1].Info.Finished);
    EXPECT_EQ(r.Log->MaxRunning, 1);
}

// A long list costs only its records until its tasks run: each task opens
// its files when it starts, and one that cannot ends with the reason while
// the others run, inline and threaded alike.
TEST(TCustomZorvexion, TasksThatOpenTheirFilesOnStartOpenThemWhenTheyStart) {
    for (const int threads : {0, 1, 3}) {
        SCOPED_TRACE(threads);
        Rig r({2, 1, ""});
        r.C->SetOpenFilesOnStart(true);
        r.Log->Missing.insert("in1.avi");
        TInputOptions input;
        InitInputOptions(input);
        input.TimeStart = 1000;
        ASSERT_EQ(r.C->AddTask("in0.avi", &input), 0);
        EXPECT_EQ(input.FileName, "in0.avi"); // the record names its file, as an opened one does
        ASSERT_TRUE(r.C->SetOutputFile(0, "out0.mp4"));
        for (int i = 1; i < 4; ++i) {
            ASSERT_EQ(r.C->AddTask("in" + std::to_string(i) + ".avi"), i);
            ASSERT_TRUE(r.C->SetOutputFile(i, "out" + std::to_string(i) + ".mp4"));
        }
        for (const std::string& call : r.Log->Snapshot()) {
            EXPECT_EQ(call.find("Open"), std::string::npos) << call;
            EXPECT_EQ(call.find("SetStartTime"), std::string::npos) << call;
        }
        r.C->Start(threads);
        ASSERT_TRUE(r.WaitFinal());
        const auto notices = r.Snapshot();
        ExpectFinalLastAndAlone(notices, 4);
        for (const Notice& n : notices) {
            if (n.Info.TaskIndex == 1) {
                EXPECT_TRUE(n.Info.Exception);
                EXPECT_EQ(n.Info.ExceptionMsg, "in1.avi: No such file or directory");
            } else if (n.Info.TaskIndex >= 0) {
                EXPECT_TRUE(n.Info.Finished) << n.Info.TaskIndex;
            }
        }
        const auto calls = r.Log->Snapshot();
        for (const char* call : {"SetStartTime(1000)", "OpenInputFile(in0.avi)", "OpenOutputFile(out0.mp4,0)",
                                 "OpenInputFile(in3.avi)", "OpenOutputFile(out3.mp4,0)"})
            EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
        // The task whose input is missing never gets as far as its output.
        EXPECT_EQ(std::find(calls.begin(), calls.end(), "OpenOutputFile(out1.mp4,0)"), calls.end());
        EXPECT_LE(r.Log->MaxRunning, std::max(threads, 1));
    }
}

TEST(TCustomZorvexion, FailuresOfHandlersReachTheOwnerAsNotices) {
    Rig r({3, 1, ""});
    r.C->SetOnProgress([](TCustomZorvexion*, PProgressInfo AInfo) {
        if (AInfo->TaskIndex == 1) throw Exception("handler failed");
    });
    r.Extra = [](const TTerminateInfo& AInfo) {
        if (AInfo.TaskIndex == 0) throw Exception("notice handler failed");
    };
    r.AddTasks(3);
    r.C->Start(2);
    ASSERT_TRUE(r.WaitFinal());
    std::vector<Notice> notices = r.Snapshot(); // task 0's handler failed before recording
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices.back().Info.TaskIndex, -1);
    for (const Notice& n : notices) {
        if (n.Info.TaskIndex == 1) {
            EXPECT_TRUE(n.Info.Exception);
            EXPECT_EQ(n.Info.ExceptionMsg, "handler failed");
        }
    }
}

TEST(TCustomZorvexion, OneBlockedHandlerDoesNotHoldBackAnotherTasksReports) {
    Rig r({5, 5, ""});
    r.C->SetTriggerEventInMainThread(false);
    std::atomic<bool> otherReported{false};
    std::atomic<bool> gaveUp{false};
    r.C->SetOnProgress([&](TCustomZorvexion*, PProgressInfo AInfo) {
        if (AInfo->TaskIndex == 0) {
            const auto until = Clock::now() + std::chrono::seconds(30);
            while (!otherReported && Clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            gaveUp = !otherReported;
        } else {
            otherReported = true;
        }
    });
    r.AddTasks(2);
    r.C->Start(2);
    ASSERT_TRUE(r.WaitFinal());
    EXPECT_FALSE(gaveUp);
}

TEST(TCustomZorvexion, PauseHoldsTheWorkersAndResumeLetsThemFinish) {
    Rig r({300, 5, ""});
    std::atomic<int> progress{0};
    // Paused from a report on the GUI thread once both tasks have reported:
    // both are running then, and 300 steps keep either from ending first.
    std::set<int> reported;
    r.C->SetOnProgress([&](TCustomZorvexion* ASender, PProgressInfo AInfo) {
        ++progress;
        if (reported.insert(AInfo->TaskIndex).second && reported.size() == 2) ASender->Pause();
    });
    r.AddTasks(2);
    r.C->Start(2);
    // A step under way still reports; then both workers wait at the pause.
    ASSERT_TRUE(WaitServingFor([&] { return r.Log->HeldAtPause == 2; }, 30000));
    const int held = progress;
    // Held, they report nothing: an absence, which only a short look shows.
    WaitServingFor([] { return false; }, 150);
    EXPECT_EQ(progress, held);
    r.C->Resume();
    ASSERT_TRUE(r.WaitFinal());
    EXPECT_EQ(progress, 600);
}

// A task that starts while the run is paused (the one before it ended
// meanwhile) converts nothing until Resume, and Stop still ends it.
TEST(TCustomZorvexion, ATaskStartedWhilePausedStaysHeldUntilResumeOrStop) {
    for (const bool resume : {true, false}) {
        SCOPED_TRACE(resume ? "resume" : "stop");
        Rig r({3, 1, ""});
        r.C->SetOpenFilesOnStart(true);
        // The first task's worker stands in its input check, so the pause
        // finds it running; released, it fails and the second takes its place.
        std::atomic<bool> checking{false};
        TEvent gate(true, false);
        r.C->SetInputCheck([&](const std::string& AFileName) -> std::string {
            if (AFileName != "in0.avi") return {};
            checking = true;
            gate.WaitFor();
            return "in0.avi: gone";
        });
        r.AddTasks(2);
        r.C->Start(1);
        ASSERT_TRUE(WaitServingFor([&] { return checking.load(); }, 30000));
        r.C->Pause();
        gate.SetEvent();
        ASSERT_TRUE(WaitServingFor([&] { return r.Log->HeldAtPause == 1 || r.HasFinal(); }, 30000));
        EXPECT_EQ(r.Log->HeldAtPause, 1);
        EXPECT_FALSE(r.HasFinal());
        EXPECT_TRUE(r.C->Held());
        if (resume)
            r.C->Resume();
        else
            r.C->Stop(false);
        ASSERT_TRUE(r.WaitFinal());
        const auto notices = r.Snapshot();
        ExpectFinalLastAndAlone(notices, 2);
        EXPECT_EQ(notices[0].Info.ExceptionMsg, "in0.avi: gone");
        EXPECT_EQ(notices[1].Info.TaskIndex, 1);
        EXPECT_EQ(notices[1].Info.Finished, resume);
        EXPECT_FALSE(notices[1].Info.Exception);
    }
}

TEST(TCustomZorvexion, DestroyingTheComponentMidRunStopsAndFreesEveryTask) {
    Rig r({100000, 5, ""});
    r.C->SetOnProgress([](TCustomZorvexion*, PProgressInfo) {});
    r.AddTasks(4);
    r.C->Start(3);
    ASSERT_TRUE(WaitServingFor([&] { return r.Log->Running == 3; }, 30000));
    r.C.reset();
    EXPECT_EQ(r.Log->Destroyed, 4);
    EXPECT_EQ(r.Log->Running, 0);
    ExpectFinalLastAndAlone(r.Snapshot(), 4);
}

// A task frees its engine, and with it the worker and whatever its
// conversion held, as it ends: by the run's end notice (or the return of a
// stop) every engine has gone, those of tasks that failed to start or were
// stopped unstarted too, while the tasks stay listed until the list is cleared.
TEST(TCustomZorvexion, EachTaskFreesItsEngineAsItEnds) {
    struct Case {
        const char* Name;
        int Threads;
        bool Stop;
    } cases[] = {{"inside Start", 0, false},
                 {"one worker", 1, false},
                 {"three workers", 3, false},
                 {"stopped", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Rig r(c.Stop ? TFakeScript{100000, 5, ""} : TFakeScript{});
        std::atomic<int> freedAtEnd{-1};
        r.Extra = [&](const TTerminateInfo& AInfo) {
            if (AInfo.TaskIndex == -1) freedAtEnd = r.Log->Destroyed.load();
        };
        r.AddTasks(4);
        r.AddTasks(1, false); // fails as it starts
        r.C->Start(c.Threads);
        if (c.Stop) {
            ASSERT_TRUE(WaitServingFor([&] { return r.Log->Running == 2; }, 30000));
            r.C->Stop(true);
            EXPECT_EQ(r.Log->Destroyed, 5);
        }
        ASSERT_TRUE(r.WaitFinal());
        if (!c.Stop) {
            EXPECT_EQ(freedAtEnd, 5);
        }
        EXPECT_EQ(r.C->TasksCount(), 5);
        EXPECT_EQ(r.C->GetTaskAVProbe(0, 0), nullptr);
        r.C->ClearTasks();
        EXPECT_EQ(r.Log->Destroyed, 5);
    }
}

TEST(TCustomZorvexion, StreamTasksNameTheirStreamObject) {
    Rig r;
    TMemoryStream in, out;
    ASSERT_EQ(r.C->AddTask(&in, "clip"), 0);
    ASSERT_TRUE(r.C->SetOutputStream(0, &out, "x.mp4"));
    const std::string inName = "stream:" + std::to_string(reinterpret_cast<uintptr_t>(&in)) + ":clip";
    const std::string outName = "stream:" + std::to_string(reinterpret_cast<uintptr_t>(&out)) + ":x.mp4";
    const auto calls = r.Log->Snapshot();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "OpenInputFile(" + inName + ")"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "OpenOutputFile(" + outName + ",0)"), calls.end());
}

TEST(TCustomZorvexion, LoadsTheComponentLibrariesOrSaysWhyNot) {
    TZorvexion c;
    // An empty folder: every library comes from the system search.
    const std::string folder = testing::TempDir() + "no-libs";
    ASSERT_TRUE(c.LoadAVLib(folder)) << c.LastErrMsg();
    EXPECT_TRUE(c.AVLibLoaded());
    c.UnloadAVLib();
    EXPECT_FALSE(c.AVLibLoaded());

    FFLoader.SetLibraryName(TLibrary::avFilter, "libavfilter-missing.so.8");
    EXPECT_FALSE(c.LoadAVLib(folder));
    EXPECT_NE(c.LastErrMsg().find("Load library"), std::string::npos) << c.LastErrMsg();
    EXPECT_FALSE(c.AVLibLoaded());
}

// Without its libraries (never loaded, or after a failed load) adding a task
// fails by result instead of calling into the libraries; a failed load leaves
// the process-wide folder of every other component as it was.
TEST(TCustomZorvexion, WithoutItsLibrariesAddingFailsAndAFailedLoadKeepsTheFolder) {
    TZorvexion c;
    c.UnloadAVLib();
    ASSERT_FALSE(c.AVLibLoaded());
    EXPECT_EQ(c.AddTask(FixturePath("clip.mkv")), -1);
    EXPECT_EQ(c.LastErrMsg(), "LibAVCodec not loaded.");
    TCustomFFmpeg engine(20);
    EXPECT_FALSE(engine.OpenInputFile(FixturePath("clip.mkv")));
    EXPECT_EQ(engine.LastErrMsg(), "LibAVCodec not loaded.");
    EXPECT_EQ(engine.OpenOutputFile(testing::TempDir() + "never.mkv", false), -1);

    const std::string folder = FFLoader.LibraryPath();
    FFLoader.SetLibraryName(TLibrary::avFilter, "libavfilter-missing.so.8");
    EXPECT_FALSE(c.LoadAVLib(testing::TempDir() + "elsewhere/"));
    FFLoader.SetLibraryName(TLibrary::avFilter, "");
    EXPECT_EQ(FFLoader.LibraryPath(), folder);
    EXPECT_EQ(c.AddTask(FixturePath("clip.mkv")), -1);
    EXPECT_EQ(c.LastErrMsg(), "LibAVCodec not loaded.");
    EXPECT_EQ(c.TasksCount(), 0);
}

TEST(TCustomZorvexion, HookRunsOnTheWorkerAndPreviewOnTheGuiThread) {
    Rig r({4, 1, ""});
    std::atomic<int> hooks{0}, hooksOnGui{0}, previews{0}, previewsOffGui{0};
    r.C->SetOnCustomHook([&](TCustomZorvexion*, PHookInfo AInfo) {
        ++hooks;
        hooksOnGui += IsGuiThread();
        AInfo->Update = true;
        AInfo->StopHook = AInfo->FrameNumber == 2; // no frames after the second
    });
    r.C->SetOnPreviewBitmap([&](TCustomZorvexion*, const TPreviewInfo& AInfo) {
        ++previews;
        previewsOffGui += !IsGuiThread() || AInfo.TaskIndex != 0;
    });
    ASSERT_EQ(r.C->AddTask("in.avi"), 0);
    ASSERT_TRUE(r.C->SetOutputFile(0, "out.mp4", "hook=0\nb=800"));
    r.C->Start(1);
    ASSERT_TRUE(r.WaitFinal());
    EXPECT_EQ(hooks, 2);
    EXPECT_EQ(hooksOnGui, 0);
    EXPECT_EQ(r.Log->HookUpdates, 2);
    EXPECT_EQ(previews, 4);
    EXPECT_EQ(previewsOffGui, 0);
}

TEST(TCustomZorvexion, PreviewSwitchesReachEveryTaskAlsoDuringARun) {
    Rig r({100000, 5, ""});
    r.C->SetPreview(true);
    r.AddTasks(1);
    r.C->Start(1);
    r.C->SetPreviewBitmap(true);
    r.C->SetPreview(false);
    r.C->Stop(true);
    auto calls = r.Log->Snapshot();
    std::vector<std::string> hooks;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(hooks),
                 [](const std::string& c) { return c.rfind("SetPreviewHooks", 0) == 0; });
    EXPECT_EQ(hooks, (std::vector<std::string>{"SetPreviewHooks(1,0)", "SetPreviewHooks(1,1)",
                                               "SetPreviewHooks(0,1)"}));
}

// Stopping a run tells every running task before it waits for any, so they
// stop side by side: here each holds in its stop until all eight are there.
TEST(TCustomZorvexion, StopTellsEveryRunningTaskBeforeWaitingForOne) {
    Rig r({100000, 5, ""});
    r.Log->StopGate = std::make_shared<TEvent>(true, false);
    r.AddTasks(8);
    r.C->Start(8);
    ASSERT_TRUE(WaitServingFor([&] { return r.Log->Running == 8; }, 30000));
    std::atomic<bool> allHeld{false};
    std::thread opener([&] {
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (r.Log->HeldStops < 8 && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        allHeld = r.Log->HeldStops == 8;
        r.Log->StopGate->SetEvent();
    });
    r.C->Stop(true);
    opener.join();
    EXPECT_TRUE(allHeld) << "tasks stopping at once: " << r.Log->HeldStops;
    ExpectFinalLastAndAlone(r.Snapshot(), 8);
}

// A stop that does not wait never frees an engine on the GUI thread: freeing
// one frees its codecs under the codec lock, which tasks still opening theirs
// hold in turn. Here the tasks end, and the notice thread has delivered and
// dropped its hold of their engines, while the stop still serves its grace;
// the engines the stop held then went with it, on the GUI thread.
TEST(TCustomZorvexion, AStopThatDoesNotWaitFreesNoEngineOnTheGuiThread) {
    Rig r({100000, 5, ""});
    r.Log->StopGate = std::make_shared<TEvent>(true, false);
    r.AddTasks(3);
    r.C->Start(3);
    ASSERT_TRUE(WaitServingFor([&] { return r.Log->Running == 3; }, 30000));
    // Served inside the stop's grace: the tasks end and every notice is
    // delivered before the stop goes on.
    QueueInMainThread([&] {
        r.Log->StopGate->SetEvent();
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (r.Snapshot().size() < 4 && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    r.C->Stop(false);
    r.C->WaitNoticesDelivered();
    ASSERT_TRUE(WaitServingFor([&] { return r.Log->Destroyed == 3; }, 30000));
    EXPECT_EQ(r.Log->DestroyedOnGui, 0);
    ExpectFinalLastAndAlone(r.Snapshot(), 3);
}

// A stop that does not wait lets go of a worker that cannot end (a read that
// waits in the kernel on a mount that stopped answering, here a worker held
// in its stop): its notice says so at once, the run ends, and a new run
// starts and ends meanwhile. Nothing of the worker reaches a handler once it
// ends; it frees its own task then, and OnLeftEnded tells its end once, on
// the notice thread, with the worker off the list. The notices waited for
// the worker, so the run never ended while it was held.
TEST(TCustomZorvexion, AStopThatDoesNotWaitLetsGoOfAWorkerThatCannotEnd) {
    Rig r({100000, 5, ""});
    r.Log->StopGate = std::make_shared<TEvent>(true, false);
    struct TLeftEnd {
        std::vector<std::string> Inputs;
        bool StillHeld;
        bool OnGuiThread;
    };
    // Shared with the handler: a failed case's workers end after this scope.
    struct TLeftEnds {
        std::mutex Lock;
        std::vector<TLeftEnd> Ends;
    };
    const auto leftEnds = std::make_shared<TLeftEnds>();
    r.C->SetOnLeftEnded([leftEnds](TCustomZorvexion* ASender, const TLeftEndedInfo& AInfo) {
        const bool held = !AInfo.InputNames.empty() && ASender->InputHeld(AInfo.InputNames[0]);
        std::lock_guard lock(leftEnds->Lock);
        leftEnds->Ends.push_back({AInfo.InputNames, held, IsGuiThread()});
    });
    const auto leftEndsNow = [leftEnds] {
        std::lock_guard lock(leftEnds->Lock);
        return leftEnds->Ends;
    };
    // Whatever fails, the workers end before the component does.
    struct TOpenAtEnd {
        std::shared_ptr<TEvent> Gate;
        ~TOpenAtEnd() { Gate->SetEvent(); }
    } openAtEnd{r.Log->StopGate};
    r.AddTasks(2);
    r.C->Start(2);
    ASSERT_TRUE(WaitServingFor([&] { return r.Log->Running == 2; }, 30000));
    r.C->Stop(false);
    ASSERT_TRUE(r.WaitFinal()) << "the run waited for its held workers";
    auto notices = r.Snapshot();
    ExpectFinalLastAndAlone(notices, 2);
    for (std::size_t i = 0; i + 1 < notices.size(); ++i) {
        EXPECT_FALSE(notices[i].Info.Finished);
        EXPECT_FALSE(notices[i].Info.Exception);
        EXPECT_TRUE(notices[i].Info.LeftRunning);
    }
    EXPECT_EQ(r.C->LeftRunning(), 2);
    EXPECT_TRUE(r.C->InputHeld("in0.avi"));
    EXPECT_FALSE(r.C->InputHeld("other.avi"));

    // A new run while both are held.
    r.C->ClearTasks();
    {
        std::lock_guard lock(r.Log->Lock);
        r.Log->Script = {3, 1, ""};
    }
    {
        std::lock_guard lock(r.Lock);
        r.Notices.clear();
    }
    const int task = r.C->AddTask("other.avi");
    ASSERT_TRUE(r.C->SetOutputFile(task, "other.mp4"));
    r.C->Start(1);
    ASSERT_TRUE(r.WaitFinal());
    notices = r.Snapshot();
    ExpectFinalLastAndAlone(notices, 1);
    EXPECT_TRUE(notices[0].Info.Finished);
    EXPECT_EQ(r.Log->HeldStops, 2);
    EXPECT_TRUE(leftEndsNow().empty());

    // Let go, they end on their own, freeing their engines, with no notice
    // but the news of their ends.
    r.Log->StopGate->SetEvent();
    ASSERT_TRUE(WaitServingFor([&] { return r.C->LeftRunning() == 0 && r.Log->Destroyed == 3; }, 30000));
    EXPECT_FALSE(r.C->InputHeld("in0.avi"));
    r.C->WaitNoticesDelivered();
    EXPECT_EQ(r.Snapshot().size(), 2u);
    const std::vector<TLeftEnd> ends = leftEndsNow();
    std::multiset<std::vector<std::string>> inputs;
    for (const TLeftEnd& end : ends) {
        inputs.insert(end.Inputs);
        EXPECT_FALSE(end.StillHeld) << end.Inputs[0] << " told while still on the list";
        EXPECT_FALSE(end.OnGuiThread);
    }
    EXPECT_EQ(inputs, (std::multiset<std::vector<std::string>>{{"in0.avi"}, {"in1.avi"}}));
}

// The component may go while a worker it let go is held (the window closes
// while a conversion waits on a mount that stopped answering), let go by an
// earlier stop or by the destructor's own: the destructor is done within its
// grace, and the worker, released later, ends on its own and frees its task,
// touching nothing of the component. The destructor waited for the worker.
TEST(TCustomZorvexion, TheComponentGoesWithinItsGraceWhileAWorkerItLetGoIsHeld) {
    for (const bool stopFirst : {true, false}) {
        SCOPED_TRACE(stopFirst ? "let go by a stop" : "let go by the destructor");
        Rig r({100000, 5, ""});
        r.Log->StopGate = std::make_shared<TEvent>(true, false);
        // Opens the gate if the destructor has not returned long after its
        // grace (so that a destructor waiting for the workers ends), and
        // whatever fails, before the case ends.
        struct TWatch {
            std::shared_ptr<TEvent> Gate;
            TEvent Done{true, false};
            std::thread Thread{[this] {
                Done.WaitFor(30000);
                Gate->SetEvent();
            }};
            ~TWatch() {
                Done.SetEvent();
                Thread.join();
            }
        } watch{r.Log->StopGate};
        r.AddTasks(2);
        r.C->Start(2);
        ASSERT_TRUE(WaitServingFor([&] { return r.Log->Running == 2; }, 30000));
        if (stopFirst) {
            r.C->Stop(false);
            ASSERT_EQ(r.C->LeftRunning(), 2);
        }
        const auto t0 = Clock::now();
        r.C.reset();
        const auto took = Clock::now() - t0;
        EXPECT_LT(took, std::chrono::milliseconds(TCustomZorvexion::StopGraceMs) + std::chrono::seconds(10))
            << "the destructor waited for the held workers";
        EXPECT_EQ(r.Log->Destroyed, 0) << "the workers were still held";
        const auto notices = r.Snapshot();
        ExpectFinalLastAndAlone(notices, 2);
        for (std::size_t i = 0; i + 1 < notices.size(); ++i)
            EXPECT_TRUE(notices[i].Info.LeftRunning);

        r.Log->StopGate->SetEvent();
        EXPECT_TRUE(WaitServingFor([&] { return r.Log->Destroyed == 2; }, 30000))
            << "the workers freed their tasks";
        EXPECT_EQ(r.Log->HeldStops, 2);
        EXPECT_EQ(r.Snapshot().size(), notices.size());
    }
}

// The GUI thread takes the run lock (停止, and the grace after it), so no
// task holds it over work that may wait. Here a task reading what it opened
// waits for the codec lock, as it does while another conversion builds its
// encoder: the stop is answered meanwhile and lets the task go.
TEST(TCustomZorvexion, AStopIsAnsweredWhileATaskReadingItsInputWaitsForTheCodecLock) {
    TAVProbe opened; // outlives the component: the tasks' probers read its context
    ASSERT_TRUE(FFLoader.Load(ComponentLibraries)) << FFLoader.LastErrMsg();
    ASSERT_TRUE(opened.LoadFile(FixturePath("clip.mkv"))) << opened.LastErrMsg();
    Rig r({100000, 5, ""});
    r.Log->InputContext = opened.FileHandle();
    r.C->SetOpenFilesOnStart(true);
    r.AddTasks(1);

    TEvent release(true, false);
    std::atomic<bool> held{false};
    std::atomic<bool> released{false};
    std::thread encoder([&] {
        std::lock_guard lock(CodecLock);
        held = true;
        // Long enough that only a stop held by the codec lock sees it end.
        release.WaitFor(20000);
        released = true;
    });
    struct TJoin {
        TEvent& Release;
        std::thread& Thread;
        ~TJoin() {
            Release.SetEvent();
            Thread.join();
        }
    } join{release, encoder};
    ASSERT_TRUE(WaitServingFor([&] { return held.load(); }, 10000));

    r.C->Start(1);
    ASSERT_TRUE(WaitServingFor([&] { return r.Log->InputContextsAsked > 0; }, 10000));
    r.C->Stop(false);
    EXPECT_FALSE(released) << "the stop waited for the codec lock";
    EXPECT_EQ(r.C->LeftRunning(), 1);

    release.SetEvent();
    ASSERT_TRUE(r.WaitFinal());
    ASSERT_TRUE(WaitServingFor([&] { return r.C->LeftRunning() == 0; }, 30000));
}

// A task's probers end with it: from its notice on the component hands out
// none for it, while another thread asks all the while, whether the task
// ended by itself or was let go by a stop, its worker still holding them.
TEST(TCustomZorvexion, AnEndedTaskHandsOutNoProberFromItsNoticeOn) {
    TAVProbe opened; // outlives the components: the tasks' probers read its context
    ASSERT_TRUE(FFLoader.Load(ComponentLibraries)) << FFLoader.LastErrMsg();
    ASSERT_TRUE(opened.LoadFile(FixturePath("clip.mkv"))) << opened.LastErrMsg();
    struct Case {
        const char* Name;
        int Rounds;
        bool LetGo;
    };
    for (const Case& c : {Case{"ended by itself", 40, false}, Case{"let go by a stop", 2, true}}) {
        for (int round = 0; round < c.Rounds; ++round) {
            SCOPED_TRACE(std::string(c.Name) + ", round " + std::to_string(round));
            Rig r(c.LetGo ? TFakeScript{100000, 5, ""} : TFakeScript{1, 1, ""});
            r.Log->InputContext = opened.FileHandle();
            r.Log->StopGate = std::make_shared<TEvent>(true, false);
            struct TOpenAtEnd {
                std::shared_ptr<TEvent> Gate;
                ~TOpenAtEnd() { Gate->SetEvent(); }
            } openAtEnd{r.Log->StopGate};
            r.C->SetOpenFilesOnStart(true);
            std::atomic<bool> ended{false};
            std::atomic<int> atItsNotice{0}, afterTheEnd{0};
            r.Extra = [&](const TTerminateInfo& AInfo) {
                if (AInfo.TaskIndex >= 0 && r.C->GetTaskAVProbe(AInfo.TaskIndex, 0)) ++atItsNotice;
                if (AInfo.TaskIndex == -1) ended = true;
            };
            r.AddTasks(1);
            std::atomic<bool> quit{false};
            std::thread asker([&] {
                while (!quit) {
                    const bool after = ended;
                    if (r.C->GetTaskAVProbe(0, 0) && after) ++afterTheEnd;
                }
            });
            r.C->Start(1);
            if (c.LetGo) {
                EXPECT_TRUE(WaitServingFor([&] { return r.Log->Running == 1; }, 30000));
                EXPECT_NE(r.C->GetTaskAVProbe(0, 0), nullptr) << "the running task reads its input";
                r.C->Stop(false);
            }
            EXPECT_TRUE(r.WaitFinal());
            std::this_thread::sleep_for(std::chrono::milliseconds(c.LetGo ? 50 : 2));
            quit = true;
            asker.join();
            EXPECT_EQ(atItsNotice, 0);
            EXPECT_EQ(afterTheEnd, 0);
            EXPECT_EQ(r.C->GetTaskAVProbe(0, 0), nullptr);
            r.Log->StopGate->SetEvent();
            EXPECT_TRUE(WaitServingFor([&] { return r.C->LeftRunning() == 0; }, 30000));
        }
    }
}
