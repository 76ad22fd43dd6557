#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "media/task/TFFmpegList.h"
#include "media/task/TWorkerLink.h"
#include "media/task/TaskEventInfo.h"
#include "platform/sys/TCriticalSection.h"
#include "platform/sys/TEvent.h"
#include "platform/sys/TThread.h"

class TCustomZorvexion;
class TNoticeThread;
class TStream;

// The conversion component: a list of tasks, each one engine, converted one
// after another inside Start (Start(0)) or up to N at once on worker threads
// (Start(N)). Operations run on the GUI thread; failures of adding files come
// back by result with the reason in LastErrMsg, misuse raises.
//
// Events: OnProgress and OnPreviewBitmap on the GUI thread while
// TriggerEventInMainThread (else on the worker); OnCustomHook on the worker;
// OnTerminate, in a threaded run, on the component's notice thread: one
// notice at a time, in the order the tasks ended, the final notice
// (TaskIndex -1) last; in a run inside Start, on the thread that called Start.
// OnLeftEnded is delivered as a notice too, in its turn among them: once for
// each worker a stop let go that ends before the component goes, after it
// has ended and is off the list (LeftRunning and InputHeld no longer count it).
class TCustomZorvexion {
public:
    // The engine has event types of the same names; these are the component's.
    using TProgressEvent = std::function<void(TCustomZorvexion* Sender, PProgressInfo AProgressInfo)>;
    using TTerminateEvent =
        std::function<void(TCustomZorvexion* Sender, const TTerminateInfo& ATerminateInfo)>;
    using TPreviewBitmapEvent =
        std::function<void(TCustomZorvexion* Sender, const TPreviewInfo& APreviewInfo)>;
    using TCustomHookEvent = std::function<void(TCustomZorvexion* Sender, PHookInfo AHookInfo)>;
    using TLeftEndedEvent = std::function<void(TCustomZorvexion* Sender, const TLeftEndedInfo& AInfo)>;
    using TEngineFactory = std::function<std::unique_ptr<TTaskEngine>(int AMaxFiles)>;
    // Why a file kept for a task's start must not be opened (a pipe, a
    // device); empty when it may.
    using TInputCheck = std::function<std::string(const std::string& AFileName)>;

    explicit TCustomZorvexion(void* AOwner = nullptr);
    // Stops a run as Stop(false) does, waits for its notices, then frees the
    // tasks. It returns StopGraceMs on at most (and the time its handlers
    // take): a worker let go, by that stop or an earlier one, is waited for
    // until then and otherwise left running; it keeps its task and, when the
    // kernel lets it go, ends as Stop says, touching nothing of the component.
    virtual ~TCustomZorvexion();
    TCustomZorvexion(const TCustomZorvexion&) = delete;
    TCustomZorvexion& operator=(const TCustomZorvexion&) = delete;

    // The media libraries of the component (ComponentLibraries), loaded from
    // APath first; they must be loaded before the first task is added.
    bool LoadAVLib(const std::string& APath);
    bool AVLibLoaded() const;
    void UnloadAVLib();

    // The index of the new task, or -1 with LastErrMsg.
    int AddTask(const std::string& AFileName, TInputOptions* AOptions = nullptr);
    int AddTask(const std::string& AFileName, const std::string& AExtOptions);
    // A task reading a stream object: the name "stream:<address>:<APrivateData>".
    int AddTask(TStream* AStream, const std::string& APrivateData, TInputOptions* AOptions = nullptr);
    bool AddInputFile(int ATaskIndex, const std::string& AFileName, TInputOptions* AOptions = nullptr);
    bool AddInputFile(int ATaskIndex, const std::string& AFileName, const std::string& AExtOptions);
    bool SetOutputFile(int ATaskIndex, const std::string& AFileName, TOutputOptions* AOptions = nullptr);
    bool SetOutputFile(int ATaskIndex, const std::string& AFileName, const std::string& AExtOptions);
    bool SetOutputStream(int ATaskIndex, TStream* AStream, const std::string& APrivateData,
                         TOutputOptions* AOptions = nullptr);
    void RemoveTask(int ATaskIndex);
    void Exchange(int ATaskIndex1, int ATaskIndex2);
    void ClearTasks();

    void Start(int AThreadCount);
    void Pause();
    void Resume();
    // Whether every running task's worker stands at its pause, from where it
    // writes and reports nothing until Resume or Stop; false with none running.
    bool Held();
    // Ends the run: the tasks not started end stopped, the running ones are
    // told to stop. AWaitFor waits for each to end and for every notice
    // (serving the GUI thread). Without it, in a run on workers, a task still
    // running StopGraceMs later (served meanwhile; at once inside a handler)
    // is let go: its notice (stopped, LeftRunning) is queued then, and its
    // worker, which may wait in the kernel for as long as a file does not
    // answer, ends on its own, removing the outputs it made and freeing its
    // task itself, raising nothing further but OnLeftEnded once it has
    // ended. A new run may start meanwhile, and the component may go (see
    // the destructor).
    void Stop(bool AWaitFor);
    static constexpr int StopGraceMs = 1000;
    // Waits (serving the GUI thread) until every notice queued so far has
    // been delivered; never for a worker.
    void WaitNoticesDelivered();
    // The workers of tasks let go that have not ended yet.
    int LeftRunning() const;
    // Whether the worker of a task let go, not ended yet, has that input.
    bool InputHeld(const std::string& AFileName) const;

    const std::string& About() const { return FAbout; }
    void SetAbout(const std::string& AValue) { FAbout = AValue; }
    const std::string& LastErrMsg() const { return FLastErrMsg; }
    void* UserData() const { return FData; }
    void SetUserData(void* AValue) { FData = AValue; }
    int CustomMaxFiles() const { return FCustomMaxFiles; }
    void SetCustomMaxFiles(int AValue) { FCustomMaxFiles = AValue; }
    bool Preview() const { return FPreview; }
    void SetPreview(bool AValue);
    bool PreviewBitmap() const { return FPreviewBitmap; }
    void SetPreviewBitmap(bool AValue);
    int ProgressInterval() const { return FProgressInterval; }
    void SetProgressInterval(int AValue) { FProgressInterval = AValue <= 100 ? 100 : AValue; }
    TThreadPriority ThreadPriority() const { return FThreadPriority; }
    void SetThreadPriority(TThreadPriority AValue) { FThreadPriority = AValue; }
    // Off: adding a task opens its input, and setting its output opens the
    // output, each failing at once. On: a task keeps its files' names and
    // records and opens them when it starts, on its own converting thread
    // (an open that waits holds neither the caller nor the other tasks, and
    // Stop cuts it), so a long list costs no more than its records until its
    // tasks run; a file that cannot be opened then ends its task with the
    // reason. Changed only while not working.
    bool OpenFilesOnStart() const { return FOpenFilesOnStart; }
    void SetOpenFilesOnStart(bool AValue);
    bool TriggerEventInMainThread() const { return FTriggerEventInMainThread; }
    void SetTriggerEventInMainThread(bool AValue) { FTriggerEventInMainThread = AValue; }
    int Verbose() const { return FVerbose; }
    void SetVerbose(int AValue) { FVerbose = AValue; }
    bool Terminated() const;
    bool Working() const;
    int TasksCount() const;
    // The component's own prober, for the application's probing.
    TAVProbe& AVProbe() { return FAVProbe; }
    // The prober of input AFileIndex of a task: it reads the input the task
    // already opened, without owning it; null when that input has none or
    // the task has ended (its engine and probers are freed then).
    TAVProbe* GetTaskAVProbe(int ATaskIndex, int AFileIndex) const;
    static const char* Version() { return "3.3"; }

    // Events may be changed while a run goes on (handlers are copied before
    // each call).
    TProgressEvent OnProgress() const;
    void SetOnProgress(TProgressEvent AEvent);
    TTerminateEvent OnTerminate() const;
    void SetOnTerminate(TTerminateEvent AEvent);
    TPreviewBitmapEvent OnPreviewBitmap() const;
    void SetOnPreviewBitmap(TPreviewBitmapEvent AEvent);
    TCustomHookEvent OnCustomHook() const;
    void SetOnCustomHook(TCustomHookEvent AEvent);
    TLeftEndedEvent OnLeftEnded() const;
    void SetOnLeftEnded(TLeftEndedEvent AEvent);

    // Asked on the converting thread, just before an input kept for a task's
    // start is opened: a reason ends the task failed with it, unopened.
    void SetInputCheck(TInputCheck ACheck);

    // Makes the engine of each new task (the conversion engine by default);
    // tests put a scripted engine here.
    void SetEngineFactory(TEngineFactory AFactory) { FEngineFactory = std::move(AFactory); }

protected:
    // The destructor's work: stops the run, waits for its notices, cuts the
    // workers off and frees the tasks. Each derived class calls it first in
    // its destructor, so no worker calls a handler (virtual) while the object
    // is being torn down; the later calls do nothing.
    void Shutdown();

    // The handlers installed into every task's engine.
    virtual void DoCustomHook(TFFmpeg* ATask, TBitmap* ABitmap, int AFrameNumber, int64_t APTS, bool& AUpdate,
                              bool& AStopHook);
    virtual void DoPreviewBitmap(TFFmpeg* ATask, TBitmap* ABitmap, int AFrameNumber, int64_t APTS);
    virtual void DoProgress(TFFmpeg* ATask, int AFileIndex, int AFrameNumber, int AFPS, float AQuality,
                            float ABitRate, int64_t ACurrentSize, int64_t ACurrentDuration,
                            int64_t ATotalDuration);
    // A task's engine has ended its conversion, or the worker of a task let
    // go has ended while the component lives.
    virtual void DoTerminate(TFFmpeg* ATask);

private:
    friend class TNoticeThread;

    void CheckNotWorking(const char* AName) const;
    std::unique_ptr<TFFmpeg> NewTask();
    // Open input or output AIndex of a task now; false with the reason. They
    // reach the component through ALink only: on a task's worker they may
    // wait on a file while the task is let go and the component goes.
    static bool OpenTaskInput(TWorkerLink& ALink, TFFmpeg& ATask, int AIndex, const std::string& AFileName,
                              TInputOptions* AOptions, std::string& AWhy);
    static bool OpenTaskOutput(const std::shared_ptr<TWorkerLink>& ALink, TFFmpeg& ATask, int AIndex,
                               const std::string& AFileName, TOutputOptions* AOptions, std::string& AWhy);
    // Opens the files a task kept for its start, asking ACheck of each input
    // first; false with the reason. On the task's converting thread.
    static bool OpenPendingFiles(const std::shared_ptr<TWorkerLink>& ALink, TFFmpeg& ATask,
                                 const TInputCheck& ACheck, std::string& AWhy);
    // What the task's engine runs first as it starts: the opening of its
    // kept files, when it has any.
    TTaskEngine::TPrepareEvent PrepareOf(TFFmpeg& ATask);
    TInputCheck InputCheck() const;

    // Under FTerminateLock.
    TFFmpeg* TakeNextTask();
    void StartNextTask();
    void TaskEnded(TFFmpeg& ATask, const TTerminateInfo& AInfo);
    // A running task let go by a stop (see Stop).
    void LetGo(int AIndex);
    bool AnyTaskRunning() const;
    // Whether a task was let go, asked where its worker's reports reach a
    // handler.
    bool TaskLeft(const TFFmpeg& ATask) const;
    // Frees the engines of the tasks that have ended. Never on the worker of
    // one of them: the notice thread after each notice, the thread of a run
    // inside Start between tasks, ClearTasks and the destructor.
    void FreeEndedEngines();
    // Hands engines a stop held to the notice thread, which frees them
    // (FreeEndedEngines) as soon as it is free: never on the window's thread.
    void FreeOnNoticeThread(std::vector<std::shared_ptr<TTaskEngine>> AEngines);
    int ConversionsAtOnce() const;
    void FinalNotice();
    // A task's end, or the end of a worker let go.
    using TNotice = std::variant<TTerminateInfo, TLeftEndedInfo>;
    void QueueNotice(TNotice ANotice);

    void DeliverNotice(const TNotice& ANotice);
    bool DeliverOneNotice(bool AInline);
    void NoticeLoop();
    void EnsureNoticeThread();

    void* FOwner;
    std::string FAbout;
    std::string FLastErrMsg;
    void* FData = nullptr;
    int FCustomMaxFiles = 20;
    std::atomic<bool> FPreview{false};
    std::atomic<bool> FPreviewBitmap{false};
    std::atomic<int> FProgressInterval{500};
    std::atomic<TThreadPriority> FThreadPriority{TThreadPriority::tpNormal};
    std::atomic<bool> FTriggerEventInMainThread{true};
    bool FOpenFilesOnStart = false;
    std::atomic<int> FVerbose{1};
    TEngineFactory FEngineFactory;

    // Guards the five handlers and the input check; held only while one is
    // copied or replaced.
    mutable std::mutex FHandlerLock;
    TInputCheck FInputCheck;
    TProgressEvent FOnProgress;
    TTerminateEvent FOnTerminate;
    TPreviewBitmapEvent FOnPreviewBitmap;
    TCustomHookEvent FOnCustomHook;
    TLeftEndedEvent FOnLeftEnded;

    // What the workers reach the component through; it holds the run lock
    // and the tasks let go. Shared with the tasks' engines, so that a worker
    // let go may outlive the component.
    std::shared_ptr<TWorkerLink> FLink = std::make_shared<TWorkerLink>(*this);
    // The run lock (the link's): guards the task list while a run may touch
    // it, the run counters, the tasks' run states, the tasks let go and the
    // starting of tasks. Recursive: a task that fails to start ends inside
    // StartNextTask. The GUI thread takes it (Stop, and the grace that
    // follows, ask it), so it is never held while waiting for a worker or for
    // the GUI thread, nor over work that may wait: opening or reading a file,
    // the codec lock (a codec opened or freed, a prober made or freed). Such
    // work is done outside and only its result put in under it; the engines
    // and probers of ended tasks are freed outside it (FreeEndedEngines).
    TCriticalSection& FTerminateLock = FLink->Lock;
    TAVProbe FAVProbe;
    TFFmpegList FFFmpegList;
    int FCompleteTasks = 0;
    int FCurrentTask = -1;
    int FPendingTasks = 0;
    bool FTerminated = false;
    bool FThreadMode = false;
    int FThreadCount = 1; // tasks at once in thread mode
    bool FWorking = false;
    // Pause came and no Resume since: a task that starts meanwhile (in the
    // place of one that ended) starts held too.
    bool FPaused = false;
    // The engines and probers of the tasks that have ended, waiting to be
    // freed outside the run lock.
    std::vector<TFFmpeg::TEnded> FEndedEngines;
    bool FShutDown = false; // Shutdown has run

    // Notices waiting for delivery, in the order the tasks (or workers let
    // go) ended. FNoticeLock is taken inside FTerminateLock, never the other
    // way round.
    std::mutex FNoticeLock;
    std::condition_variable FNoticeCond;
    std::deque<TNotice> FNotices;
    bool FInlineDelivery = false; // Start(0) delivers on its own thread
    bool FNoticeQuit = false;
    bool FDelivering = false;
    bool FFreeAsked = false;         // FreeOnNoticeThread handed engines over
    TEvent FNoticesIdle{true, true}; // set while nothing is queued or being delivered
    std::unique_ptr<TNoticeThread> FNoticeThread;
};
