#include "media/task/TCustomZorvexion.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "media/TFFLogger.h"
#include "media/TFFmpegLoader.h"
#include "media/task/TFFmpegTaskEngine.h"
#include "platform/base/Exception.h"
#include "platform/sys/MainThread.h"

namespace {

// Set on a thread while it runs one of the component's handlers. A handler
// that stops the run must not wait: the worker it would wait for may be
// blocked until the handler returns, and notices cannot be delivered while
// one is being delivered on this very thread.
thread_local int tlsHandlerDepth = 0;

struct THandlerScope {
    THandlerScope() { ++tlsHandlerDepth; }
    ~THandlerScope() { --tlsHandlerDepth; }
    THandlerScope(const THandlerScope&) = delete;
    THandlerScope& operator=(const THandlerScope&) = delete;
};

std::string Format(const char* AFormat, const char* AText) {
    char buf[256];
    std::snprintf(buf, sizeof buf, AFormat, AText);
    return buf;
}

std::string StreamName(const TStream* AStream, const std::string& APrivateData) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "stream:%" PRIuPTR ":", reinterpret_cast<uintptr_t>(AStream));
    return buf + APrivateData;
}

std::string Format(const char* AFormat, int AValue) {
    char buf[256];
    std::snprintf(buf, sizeof buf, AFormat, AValue);
    return buf;
}

} // namespace

class TNoticeThread : public TThread {
public:
    explicit TNoticeThread(TCustomZorvexion* AOwner) : FOwner(AOwner) { SetName("task notices"); }
    ~TNoticeThread() override { WaitFor(); }

protected:
    void Execute() override { FOwner->NoticeLoop(); }

private:
    TCustomZorvexion* FOwner;
};

TCustomZorvexion::TCustomZorvexion(void* AOwner) : FOwner(AOwner), FEngineFactory(NewFFmpegTaskEngine) {}

TCustomZorvexion::~TCustomZorvexion() {
    Shutdown();
}

void TCustomZorvexion::Shutdown() {
    if (FShutDown) return;
    FShutDown = true;
    // One bound for the stop's grace and the wait for the workers let go.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(StopGraceMs);
    // A worker held in the kernel would hold a stop that waits for ever.
    Stop(false);
    WaitNoticesDelivered();
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    FLink->WaitLeftGone(static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
    // Those still held go on with their tasks and the link alone.
    FLink->Detach();
    {
        std::lock_guard lock(FNoticeLock);
        FNoticeQuit = true;
    }
    FNoticeCond.notify_all();
    if (FNoticeThread) FNoticeThread->WaitFor();
    FNoticeThread.reset();
    std::vector<std::shared_ptr<TFFmpeg>> tasks;
    {
        std::lock_guard lock(FTerminateLock);
        tasks = FFFmpegList.TakeAll();
    }
    tasks.clear();
    FreeEndedEngines();
}

int TCustomZorvexion::LeftRunning() const {
    return FLink->LeftCount();
}

bool TCustomZorvexion::InputHeld(const std::string& AFileName) const {
    return FLink->InputHeld(AFileName);
}

// ---- properties and events -------------------------------------------------

bool TCustomZorvexion::Terminated() const {
    std::lock_guard lock(FTerminateLock);
    return FTerminated;
}

bool TCustomZorvexion::Working() const {
    std::lock_guard lock(FTerminateLock);
    return FWorking;
}

int TCustomZorvexion::TasksCount() const {
    std::lock_guard lock(FTerminateLock);
    return FFFmpegList.Count();
}

TAVProbe* TCustomZorvexion::GetTaskAVProbe(int ATaskIndex, int AFileIndex) const {
    std::lock_guard lock(FTerminateLock);
    const TFFmpeg& task = FFFmpegList.Item(ATaskIndex);
    // Ended under this lock as its notice is queued. A task let go keeps its
    // probers for its worker, which may still adopt one as its input opens,
    // and frees them with itself whenever it ends.
    if (task.RunState == TFFmpeg::TRunState::rsEnded) return nullptr;
    return task.FindAVProbe(AFileIndex);
}

void TCustomZorvexion::SetPreview(bool AValue) {
    std::lock_guard lock(FTerminateLock);
    FPreview = AValue;
    FFFmpegList.SetPreviewHooks(FPreview, FPreviewBitmap);
}

void TCustomZorvexion::SetPreviewBitmap(bool AValue) {
    std::lock_guard lock(FTerminateLock);
    FPreviewBitmap = AValue;
    FFFmpegList.SetPreviewHooks(FPreview, FPreviewBitmap);
}

TCustomZorvexion::TProgressEvent TCustomZorvexion::OnProgress() const {
    std::lock_guard lock(FHandlerLock);
    return FOnProgress;
}

void TCustomZorvexion::SetOnProgress(TProgressEvent AEvent) {
    std::lock_guard lock(FHandlerLock);
    FOnProgress = std::move(AEvent);
}

TCustomZorvexion::TTerminateEvent TCustomZorvexion::OnTerminate() const {
    std::lock_guard lock(FHandlerLock);
    return FOnTerminate;
}

void TCustomZorvexion::SetOnTerminate(TTerminateEvent AEvent) {
    std::lock_guard lock(FHandlerLock);
    FOnTerminate = std::move(AEvent);
}

TCustomZorvexion::TPreviewBitmapEvent TCustomZorvexion::OnPreviewBitmap() const {
    std::lock_guard lock(FHandlerLock);
    return FOnPreviewBitmap;
}

void TCustomZorvexion::SetOnPreviewBitmap(TPreviewBitmapEvent AEvent) {
    std::lock_guard lock(FHandlerLock);
    FOnPreviewBitmap = std::move(AEvent);
}

TCustomZorvexion::TCustomHookEvent TCustomZorvexion::OnCustomHook() const {
    std::lock_guard lock(FHandlerLock);
    return FOnCustomHook;
}

void TCustomZorvexion::SetOnCustomHook(TCustomHookEvent AEvent) {
    std::lock_guard lock(FHandlerLock);
    FOnCustomHook = std::move(AEvent);
}

TCustomZorvexion::TLeftEndedEvent TCustomZorvexion::OnLeftEnded() const {
    std::lock_guard lock(FHandlerLock);
    return FOnLeftEnded;
}

void TCustomZorvexion::SetOnLeftEnded(TLeftEndedEvent AEvent) {
    std::lock_guard lock(FHandlerLock);
    FOnLeftEnded = std::move(AEvent);
}

// ---- libraries -------------------------------------------------------------

bool TCustomZorvexion::LoadAVLib(const std::string& APath) {
    const bool loaded = FFLoader.LoadFrom(APath, ComponentLibraries);
    if (!loaded) FLastErrMsg = FFLoader.LastErrMsg();
    return loaded;
}

bool TCustomZorvexion::AVLibLoaded() const {
    return FFLoader.Loaded(ComponentLibraries);
}

void TCustomZorvexion::UnloadAVLib() {
    FFLoader.Unload(ComponentLibraries);
}

// ---- building tasks --------------------------------------------------------

void TCustomZorvexion::CheckNotWorking(const char* AName) const {
    if (Working()) throw Exception(Format("Cannot %s while working.", AName));
}

std::unique_ptr<TFFmpeg> TCustomZorvexion::NewTask() {
    auto task = std::make_unique<TFFmpeg>(FEngineFactory(FCustomMaxFiles));
    TTaskEngine& engine = task->Engine();
    engine.Reset();
    engine.SetVerbose(FVerbose);
    engine.SetPreviewHooks(FPreview, FPreviewBitmap);
    TFFmpeg* t = task.get();
    // Each event reaches the component through the link: a worker let go
    // may report after the component has gone.
    engine.SetOnPreviewBitmap([link = FLink, t](TBitmap* ABitmap, int AFrameNumber, int64_t APTS) {
        if (TWorkerLink::TCall call{*link}) call->DoPreviewBitmap(t, ABitmap, AFrameNumber, APTS);
    });
    return task;
}

bool TCustomZorvexion::OpenTaskInput(TWorkerLink& ALink, TFFmpeg& ATask, int AIndex,
                                     const std::string& AFileName, TInputOptions* AOptions,
                                     std::string& AWhy) {
    TTaskEngine& engine = ATask.Engine();
    try {
        if (AOptions)
            ATask.ApplyInputRecord(AIndex, *AOptions, AFileName);
        else
            ATask.ResetInputOptions(AIndex);
        if (engine.OpenInputFile(AFileName) < 0) {
            ATask.ResetInputOptions(AIndex);
            AWhy = engine.LastErrMsg();
            return false;
        }
        // Read before the run lock is taken: reading what was opened may wait
        // on the file or on the codec lock (another task building its
        // encoder), and the GUI thread takes the run lock.
        std::unique_ptr<TAVProbe> probe = ATask.ProbeInput(AIndex);
        if (probe) {
            // The task's probers may be asked for from the GUI thread meanwhile.
            std::lock_guard lock(ALink.Lock);
            probe = ATask.AdoptInput(AIndex, std::move(probe));
        }
        return true;
    } catch (const Exception& e) {
        AWhy = e.Message();
        return false;
    }
}

bool TCustomZorvexion::OpenTaskOutput(const std::shared_ptr<TWorkerLink>& ALink, TFFmpeg& ATask, int AIndex,
                                      const std::string& AFileName, TOutputOptions* AOptions,
                                      std::string& AWhy) {
    TTaskEngine& engine = ATask.Engine();
    try {
        std::vector<TExtOption> streamOptions;
        bool join = false;
        if (AOptions) {
            streamOptions = ATask.ApplyOutputRecord(AIndex, *AOptions, AFileName);
            if (AOptions->CustomHook) {
                TFFmpeg* t = &ATask;
                engine.SetOnCustomHook([link = ALink, t](TBitmap* ABitmap, int AFrameNumber, int64_t APTS,
                                                         bool& AUpdate, bool& AStopHook) {
                    if (TWorkerLink::TCall call{*link})
                        call->DoCustomHook(t, ABitmap, AFrameNumber, APTS, AUpdate, AStopHook);
                });
            }
            join = AOptions->Join;
        } else {
            ATask.ResetOutputOptions(AIndex);
        }
        if (engine.OpenOutputFile(AFileName, join) < 0) {
            AWhy = engine.LastErrMsg();
            ATask.ResetOutputOptions(AIndex);
            return false;
        }
        if (AOptions) ATask.ApplyNewStreams(AOptions->ExtOptions, streamOptions);
        return true;
    } catch (const Exception& e) {
        AWhy = e.Message();
        return false;
    }
}

bool TCustomZorvexion::OpenPendingFiles(const std::shared_ptr<TWorkerLink>& ALink, TFFmpeg& ATask,
                                        const TInputCheck& ACheck, std::string& AWhy) {
    std::vector<TFFmpeg::TPendingFile> files = std::move(ATask.PendingFiles);
    ATask.PendingFiles.clear();
    int inputs = 0;
    int outputs = 0;
    // What was opened before a failure is closed by the engine as the task
    // ends: a task that cannot start holds nothing.
    for (TFFmpeg::TPendingFile& file : files) {
        if (file.Output) {
            if (!OpenTaskOutput(ALink, ATask, outputs++, file.FileName,
                                file.OutputRecord ? &*file.OutputRecord : nullptr, AWhy))
                return false;
            continue;
        }
        // What is at the name now, not what was there when it was added.
        if (ACheck) AWhy = ACheck(file.FileName);
        if (!AWhy.empty() || !OpenTaskInput(*ALink, ATask, inputs++, file.FileName,
                                            file.InputRecord ? &*file.InputRecord : nullptr, AWhy))
            return false;
    }
    return true;
}

TTaskEngine::TPrepareEvent TCustomZorvexion::PrepareOf(TFFmpeg& ATask) {
    if (ATask.PendingFiles.empty()) return {};
    return [link = FLink, &ATask](std::string& AWhy) {
        TInputCheck check;
        {
            TWorkerLink::TCall call(*link);
            if (!call) return false; // gone: the task was let go, and ends stopped
            check = call->InputCheck();
        }
        // What may wait on a file holds nothing of the component.
        return OpenPendingFiles(link, ATask, check, AWhy);
    };
}

TCustomZorvexion::TInputCheck TCustomZorvexion::InputCheck() const {
    std::lock_guard lock(FHandlerLock);
    return FInputCheck;
}

void TCustomZorvexion::SetInputCheck(TInputCheck ACheck) {
    std::lock_guard lock(FHandlerLock);
    FInputCheck = std::move(ACheck);
}

void TCustomZorvexion::SetOpenFilesOnStart(bool AValue) {
    CheckNotWorking("SetOpenFilesOnStart");
    FOpenFilesOnStart = AValue;
}

int TCustomZorvexion::AddTask(const std::string& AFileName, TInputOptions* AOptions) {
    CheckNotWorking("AddTask");
    try {
        std::unique_ptr<TFFmpeg> task = NewTask();
        // Without its libraries an engine cannot even hold its options.
        if (std::string why = task->Engine().NotReadyText(); !why.empty()) {
            FLastErrMsg = why;
            return -1;
        }
        if (FOpenFilesOnStart) {
            // The record names its file as an opened one would.
            if (AOptions && AOptions->FileName.empty()) AOptions->FileName = AFileName;
            task->PendingFiles.push_back(
                {false, AFileName, AOptions ? std::optional(*AOptions) : std::nullopt, std::nullopt});
        } else if (std::string why; !OpenTaskInput(*FLink, *task, 0, AFileName, AOptions, why)) {
            FLastErrMsg = why;
            return -1;
        }
        task->InputNames.push_back(AFileName);
        TTaskEngine& engine = task->Engine();
        TFFmpeg* t = task.get();
        engine.SetOnProgress([link = FLink, t](int AFileIndex, int AFrameNumber, int AFPS, float AQuality,
                                               float ABitRate, int64_t ACurrentSize, int64_t ACurrentDuration,
                                               int64_t ATotalDuration) {
            if (TWorkerLink::TCall call{*link})
                call->DoProgress(t, AFileIndex, AFrameNumber, AFPS, AQuality, ABitRate, ACurrentSize,
                                 ACurrentDuration, ATotalDuration);
        });
        engine.SetOnTerminate([link = FLink, t] {
            // Its own: a task let go, and this event with it, may be freed below.
            const std::shared_ptr<TWorkerLink> keep = link;
            {
                TWorkerLink::TCall call(*keep);
                if (call) {
                    call->DoTerminate(t);
                    return;
                }
            }
            // The component has gone, telling nobody: only a worker let go
            // runs on, and frees its task here.
            keep->TakeLeft(*t);
        });
        std::lock_guard lock(FTerminateLock);
        return FFFmpegList.Add(std::move(task));
    } catch (const Exception& e) {
        FLastErrMsg = e.Message();
        return -1;
    }
}

int TCustomZorvexion::AddTask(const std::string& AFileName, const std::string& AExtOptions) {
    TInputOptions options = InputOptionsFromText(AExtOptions);
    return AddTask(AFileName, &options);
}

int TCustomZorvexion::AddTask(TStream* AStream, const std::string& APrivateData, TInputOptions* AOptions) {
    return AddTask(StreamName(AStream, APrivateData), AOptions);
}

bool TCustomZorvexion::AddInputFile(int ATaskIndex, const std::string& AFileName, TInputOptions* AOptions) {
    CheckNotWorking("AddInputFile");
    TFFmpeg& task = FFFmpegList.Item(ATaskIndex);
    const int index = task.Engine().nb_input_files() + task.PendingCount(false);
    if (index >= task.MaxFiles()) {
        FLastErrMsg = Format("max input files %d reached", task.MaxFiles());
        return false;
    }
    task.InputNames.push_back(AFileName);
    if (FOpenFilesOnStart) {
        if (AOptions && AOptions->FileName.empty()) AOptions->FileName = AFileName;
        task.PendingFiles.push_back(
            {false, AFileName, AOptions ? std::optional(*AOptions) : std::nullopt, std::nullopt});
        return true;
    }
    std::string why;
    if (OpenTaskInput(*FLink, task, index, AFileName, AOptions, why)) return true;
    FLastErrMsg = why;
    return false;
}

bool TCustomZorvexion::AddInputFile(int ATaskIndex, const std::string& AFileName,
                                    const std::string& AExtOptions) {
    TInputOptions options = InputOptionsFromText(AExtOptions);
    return AddInputFile(ATaskIndex, AFileName, &options);
}

bool TCustomZorvexion::SetOutputFile(int ATaskIndex, const std::string& AFileName, TOutputOptions* AOptions) {
    CheckNotWorking("SetOutputFile");
    TFFmpeg& task = FFFmpegList.Item(ATaskIndex);
    const int index = task.Engine().nb_output_files() + task.PendingCount(true);
    if (index >= task.MaxFiles()) {
        FLastErrMsg = Format("max output files %d reached", task.MaxFiles());
        return false;
    }
    if (FOpenFilesOnStart) {
        if (AOptions && AOptions->FileName.empty()) AOptions->FileName = AFileName;
        task.PendingFiles.push_back(
            {true, AFileName, std::nullopt, AOptions ? std::optional(*AOptions) : std::nullopt});
        return true;
    }
    std::string why;
    if (OpenTaskOutput(FLink, task, index, AFileName, AOptions, why)) return true;
    FLastErrMsg = why;
    return false;
}

bool TCustomZorvexion::SetOutputFile(int ATaskIndex, const std::string& AFileName,
                                     const std::string& AExtOptions) {
    TOutputOptions options = OutputOptionsFromText(AExtOptions);
    return SetOutputFile(ATaskIndex, AFileName, &options);
}

bool TCustomZorvexion::SetOutputStream(int ATaskIndex, TStream* AStream, const std::string& APrivateData,
                                       TOutputOptions* AOptions) {
    return SetOutputFile(ATaskIndex, StreamName(AStream, APrivateData), AOptions);
}

void TCustomZorvexion::RemoveTask(int ATaskIndex) {
    CheckNotWorking("RemoveTask");
    std::shared_ptr<TFFmpeg> gone;
    std::lock_guard lock(FTerminateLock);
    gone = FFFmpegList.Extract(ATaskIndex);
}

void TCustomZorvexion::Exchange(int ATaskIndex1, int ATaskIndex2) {
    CheckNotWorking("Exchange");
    std::lock_guard lock(FTerminateLock);
    FFFmpegList.Exchange(ATaskIndex1, ATaskIndex2);
}

void TCustomZorvexion::ClearTasks() {
    std::vector<std::shared_ptr<TFFmpeg>> tasks;
    {
        std::lock_guard lock(FTerminateLock);
        if (FWorking && !FTerminated) throw Exception("Cannot ClearTasks while working.");
        tasks = FFFmpegList.TakeAll();
        FCompleteTasks = 0;
        FCurrentTask = -1;
        FPendingTasks = 0;
        FTerminated = false;
        FThreadMode = false;
        FWorking = false;
    }
    FLastErrMsg.clear();
    tasks.clear(); // outside the lock: an engine may still be leaving its worker
    FreeEndedEngines();
}

// ---- running ---------------------------------------------------------------

void TCustomZorvexion::Start(int AThreadCount) {
    CheckNotWorking("StartTask");
    const bool threaded = AThreadCount > 0;
    // Notices of an earlier run come first (unless we are inside one of them).
    if (tlsHandlerDepth == 0) WaitNoticesDelivered();
    if (threaded) EnsureNoticeThread();
    {
        std::lock_guard lock(FNoticeLock);
        FInlineDelivery = !threaded;
    }
    {
        std::lock_guard lock(FTerminateLock);
        FCompleteTasks = 0;
        FCurrentTask = 0;
        FPendingTasks = FFFmpegList.Count();
        FTerminated = false;
        FThreadMode = threaded;
        FThreadCount = std::max(AThreadCount, 1);
        FWorking = true;
        FPaused = false;
        if (FFFmpegList.Count() == 0) FinalNotice();
        if (threaded) {
            for (int left = AThreadCount; FPendingTasks > 0 && left > 0; --left)
                StartNextTask();
            return;
        }
    }

    // One task after another on this thread; the run lock is free while a
    // task converts, so its handlers may stop the run.
    for (;;) {
        TFFmpeg* task;
        {
            std::lock_guard lock(FTerminateLock);
            task = TakeNextTask();
        }
        if (!task) break;
        try {
            task->Engine().StartConvert(false, FThreadPriority, PrepareOf(*task));
        } catch (const std::exception& e) {
            std::lock_guard lock(FTerminateLock);
            TaskEnded(*task, {task->RunIndex, false, true, e.what()});
        }
        while (DeliverOneNotice(true)) {
        }
    }
    while (DeliverOneNotice(true)) {
    }
    {
        std::lock_guard lock(FNoticeLock);
        FInlineDelivery = false;
    }
    FNoticeCond.notify_all();
}

TFFmpeg* TCustomZorvexion::TakeNextTask() {
    if (FPendingTasks <= 0 || FCurrentTask >= FFFmpegList.Count()) return nullptr;
    --FPendingTasks;
    TFFmpeg& task = FFFmpegList.Item(FCurrentTask);
    task.RunIndex = FCurrentTask++;
    task.RunState = TFFmpeg::TRunState::rsStarted;
    task.Engine().SetVerbose(FVerbose);
    task.Engine().SetReportInterval(static_cast<int64_t>(FProgressInterval) * 1000);
    task.Engine().SetConversionsAtOnce(ConversionsAtOnce());
    return &task;
}

int TCustomZorvexion::ConversionsAtOnce() const {
    if (!FThreadMode) return 1;
    // The tasks running with this one, and those still to come while a
    // place is free for them: the first tasks of a batch already share the
    // cores with the ones about to start.
    int running = 0;
    for (int i = 0; i < FFFmpegList.Count(); ++i)
        if (FFFmpegList.Item(i).RunState == TFFmpeg::TRunState::rsStarted) ++running;
    return std::max(1, std::min(FThreadCount, running + FPendingTasks));
}

void TCustomZorvexion::StartNextTask() {
    TFFmpeg* task = TakeNextTask();
    if (!task) return;
    // Its files are opened on its worker: started under the run lock, the
    // task is running for a stop that comes while they open.
    try {
        task->Engine().StartConvert(true, FThreadPriority, PrepareOf(*task));
    } catch (const std::exception& e) {
        TaskEnded(*task, {task->RunIndex, false, true, e.what()});
        return;
    }
    // A start that failed at once has ended the task (and freed its engine).
    if (FPaused && task->RunState == TFFmpeg::TRunState::rsStarted && task->HasEngine())
        task->Engine().Pause();
}

void TCustomZorvexion::DoTerminate(TFFmpeg* ATask) {
    // A task let go, freed here on its own worker once the lock is free:
    // its engine sees its own thread and lets it finish alone.
    std::shared_ptr<TFFmpeg> gone;
    std::lock_guard lock(FTerminateLock);
    if (!ATask) {
        FinalNotice();
        return;
    }
    if (ATask->Left) {
        // Its notice went out as it was let go. Its end is told on the notice
        // thread, as the task's end was: no handler runs on a worker let go.
        gone = FLink->TakeLeft(*ATask);
        if (gone) QueueNotice(TLeftEndedInfo{gone->InputNames});
        return;
    }
    if (ATask->RunState != TFFmpeg::TRunState::rsStarted)
        return; // ended already (stopped before it started): one notice per task
    TTaskEngine& engine = ATask->Engine();
    TaskEnded(*ATask, {ATask->RunIndex, engine.Finished(), engine.FatalException(), engine.FatalMessage()});
}

void TCustomZorvexion::LetGo(int AIndex) {
    TFFmpeg& task = FFFmpegList.Item(AIndex);
    // Told before it counts as let go: whenever its worker ends, its outputs go.
    task.Engine().StopDiscarding();
    task.Left = true;
    FLink->AddLeft(FFFmpegList.Shared(AIndex));
    TTerminateInfo info{task.RunIndex, false, false, std::string()};
    info.LeftRunning = true;
    TaskEnded(task, info);
}

bool TCustomZorvexion::TaskLeft(const TFFmpeg& ATask) const {
    std::lock_guard lock(FTerminateLock);
    return ATask.Left;
}

void TCustomZorvexion::TaskEnded(TFFmpeg& ATask, const TTerminateInfo& AInfo) {
    ATask.RunState = TFFmpeg::TRunState::rsEnded;
    // A run's memory follows the conversions running, not the tasks done; a
    // task let go keeps everything for its worker.
    if (!ATask.Left && ATask.HasEngine()) FEndedEngines.push_back(ATask.ReleaseEngine());
    QueueNotice(AInfo);
    ++FCompleteTasks;
    if (FPendingTasks < 1) {
        if (FCompleteTasks >= FFFmpegList.Count()) FinalNotice();
    } else if (FThreadMode) {
        StartNextTask();
    }
}

void TCustomZorvexion::FreeEndedEngines() {
    std::vector<TFFmpeg::TEnded> ended;
    {
        std::lock_guard lock(FTerminateLock);
        ended.swap(FEndedEngines);
    }
    // Outside the lock: each waits for its worker to leave the notice's handler.
    ended.clear();
}

void TCustomZorvexion::FinalNotice() {
    if (FTerminated) return;
    QueueNotice(TTerminateInfo{-1, true, false, std::string()});
    FTerminated = true;
}

void TCustomZorvexion::Stop(bool AWaitFor) {
    const bool wait = AWaitFor && tlsHandlerDepth == 0;
    // A worker may wait in the kernel for as long as a file does not answer:
    // a stop that does not wait lets go of one still running StopGraceMs on.
    bool letGo = false;
    // Held here: a task that ends meanwhile hands its engine over to be freed.
    std::vector<std::shared_ptr<TTaskEngine>> running;
    {
        std::lock_guard lock(FTerminateLock);
        FPendingTasks = 0;
        if (FWorking && !FTerminated) {
            letGo = !AWaitFor && FThreadMode;
            for (int i = 0; i < FFFmpegList.Count(); ++i) {
                TFFmpeg& task = FFFmpegList.Item(i);
                if (task.RunState == TFFmpeg::TRunState::rsIdle) {
                    task.RunIndex = i;
                    TaskEnded(task, {i, false, false, std::string()});
                } else if (task.RunState == TFFmpeg::TRunState::rsStarted && task.HasEngine()) {
                    running.push_back(task.SharedEngine());
                }
            }
        }
    }
    // Every task is told before any is waited for: they stop side by side.
    for (const std::shared_ptr<TTaskEngine>& engine : running)
        engine->Stop(false);
    if (wait)
        for (const std::shared_ptr<TTaskEngine>& engine : running)
            engine->Stop(true);
    if (letGo && !running.empty()) {
        // Told, a conversion ends within moments and reports as ever; inside
        // a handler nothing is waited for.
        if (tlsHandlerDepth == 0) WaitServingFor([this] { return !AnyTaskRunning(); }, StopGraceMs);
        std::lock_guard lock(FTerminateLock);
        for (int i = 0; i < FFFmpegList.Count(); ++i) {
            const TFFmpeg& task = FFFmpegList.Item(i);
            if (task.RunState == TFFmpeg::TRunState::rsStarted && task.HasEngine()) LetGo(i);
        }
    }
    if (wait || !FNoticeThread) {
        running.clear(); // the engines that ended meanwhile are freed here
        if (wait) WaitNoticesDelivered();
        return;
    }
    // Not here: an engine frees its codecs under the codec lock, which the
    // tasks still opening theirs hold in turn, and the caller is the window.
    FreeOnNoticeThread(std::move(running));
}

void TCustomZorvexion::FreeOnNoticeThread(std::vector<std::shared_ptr<TTaskEngine>> AEngines) {
    {
        std::lock_guard lock(FTerminateLock);
        for (std::shared_ptr<TTaskEngine>& engine : AEngines)
            FEndedEngines.push_back({std::move(engine), {}});
    }
    {
        std::lock_guard lock(FNoticeLock);
        FFreeAsked = true;
        // Counted as a notice: a wait for the notices finds them freed too.
        FNoticesIdle.ResetEvent();
    }
    FNoticeCond.notify_all();
}

bool TCustomZorvexion::AnyTaskRunning() const {
    std::lock_guard lock(FTerminateLock);
    for (int i = 0; i < FFFmpegList.Count(); ++i)
        if (FFFmpegList.Item(i).RunState == TFFmpeg::TRunState::rsStarted) return true;
    return false;
}

void TCustomZorvexion::Pause() {
    std::lock_guard lock(FTerminateLock);
    if (!FThreadMode) return;
    FPaused = FWorking && !FTerminated;
    for (int i = 0; i < FFFmpegList.Count(); ++i)
        if (FFFmpegList.Item(i).RunState == TFFmpeg::TRunState::rsStarted)
            FFFmpegList.Item(i).Engine().Pause();
}

bool TCustomZorvexion::Held() {
    std::lock_guard lock(FTerminateLock);
    bool any = false;
    for (int i = 0; i < FFFmpegList.Count(); ++i)
        if (FFFmpegList.Item(i).RunState == TFFmpeg::TRunState::rsStarted) {
            if (!FFFmpegList.Item(i).Engine().WaitUntilHeld(0)) return false;
            any = true;
        }
    return any;
}

void TCustomZorvexion::Resume() {
    std::lock_guard lock(FTerminateLock);
    if (!FThreadMode) return;
    FPaused = false;
    for (int i = 0; i < FFFmpegList.Count(); ++i)
        if (FFFmpegList.Item(i).RunState == TFFmpeg::TRunState::rsStarted)
            FFFmpegList.Item(i).Engine().Resume();
}

// ---- notices ---------------------------------------------------------------

void TCustomZorvexion::QueueNotice(TNotice ANotice) {
    {
        std::lock_guard lock(FNoticeLock);
        FNotices.push_back(std::move(ANotice));
        FNoticesIdle.ResetEvent();
    }
    FNoticeCond.notify_all();
}

void TCustomZorvexion::DeliverNotice(const TNotice& ANotice) {
    const TTerminateInfo* ended = std::get_if<TTerminateInfo>(&ANotice);
    const TTerminateEvent onTerminate = ended ? OnTerminate() : nullptr;
    const TLeftEndedEvent onLeftEnded = ended ? nullptr : OnLeftEnded();
    if (!onTerminate && !onLeftEnded) return;
    const char* const name = ended ? "OnTerminate" : "OnLeftEnded";
    THandlerScope scope;
    // A failing handler must not end the delivery of the others.
    try {
        if (ended)
            onTerminate(this, *ended);
        else
            onLeftEnded(this, std::get<TLeftEndedInfo>(ANotice));
    } catch (const std::exception& e) {
        GetFFLogger()->Log(this, llError, "%s handler failed: %s", name, e.what());
    } catch (...) {
        GetFFLogger()->Log(this, llError, "%s handler failed", name);
    }
}

// Takes the oldest notice and delivers it on the calling thread: the thread
// running Start(0) during such a run (AInline), else the notice thread.
bool TCustomZorvexion::DeliverOneNotice(bool AInline) {
    TNotice info;
    {
        std::lock_guard lock(FNoticeLock);
        if (FNotices.empty() || AInline != FInlineDelivery) return false;
        info = std::move(FNotices.front());
        FNotices.pop_front();
        if (!AInline) FDelivering = true;
    }
    // By the run's end notice every ended task's engine has gone.
    if (const auto* ended = std::get_if<TTerminateInfo>(&info); ended && ended->TaskIndex == -1)
        FreeEndedEngines();
    DeliverNotice(info);
    // Before the notices count as delivered, so a stop that waits for them
    // finds the ended tasks' engines gone too; but after the notices queued
    // meanwhile, so that none waits behind a free (which may wait on the
    // codec lock): a stop's notice of a conversion let go is told at once.
    bool more = false;
    if (!AInline) {
        std::lock_guard lock(FNoticeLock);
        more = !FNotices.empty();
    }
    if (!more) FreeEndedEngines();
    {
        std::lock_guard lock(FNoticeLock);
        if (!AInline) FDelivering = false;
        if (FNotices.empty() && !FDelivering && !FFreeAsked) FNoticesIdle.SetEvent();
    }
    FNoticeCond.notify_all();
    return true;
}

void TCustomZorvexion::NoticeLoop() {
    for (;;) {
        bool deliver = false;
        {
            std::unique_lock lock(FNoticeLock);
            FNoticeCond.wait(
                lock, [&] { return FNoticeQuit || FFreeAsked || (!FNotices.empty() && !FInlineDelivery); });
            deliver = !FNotices.empty() && !FInlineDelivery;
            if (FNoticeQuit && !deliver) return;
            FFreeAsked = false;
        }
        if (deliver) {
            DeliverOneNotice(false);
            continue;
        }
        FreeEndedEngines();
        std::lock_guard lock(FNoticeLock);
        if (FNotices.empty() && !FDelivering && !FFreeAsked) FNoticesIdle.SetEvent();
    }
}

void TCustomZorvexion::EnsureNoticeThread() {
    if (FNoticeThread) return;
    FNoticeThread = std::make_unique<TNoticeThread>(this);
    FNoticeThread->Start();
}

void TCustomZorvexion::WaitNoticesDelivered() {
    WaitServing(FNoticesIdle, -1, 20);
}

// ---- events from the engines ----------------------------------------------

void TCustomZorvexion::DoProgress(TFFmpeg* ATask, int AFileIndex, int AFrameNumber, int AFPS, float AQuality,
                                  float ABitRate, int64_t ACurrentSize, int64_t ACurrentDuration,
                                  int64_t ATotalDuration) {
    const TProgressEvent handler = OnProgress();
    if (!handler) return;
    // Each report has its own record, so no lock is held while the GUI
    // thread runs the handler and other workers report meanwhile.
    TProgressInfo info{ATask->RunIndex, AFileIndex,   AFrameNumber,     AFPS,          AQuality,
                       ABitRate,        ACurrentSize, ACurrentDuration, ATotalDuration};
    auto call = [&] {
        // Asked where the handler runs: a task let go meanwhile reports nothing.
        if (TaskLeft(*ATask)) return;
        THandlerScope scope;
        handler(this, &info);
    };
    if (FTriggerEventInMainThread)
        CallInMainThread(call);
    else
        call();
}

void TCustomZorvexion::DoPreviewBitmap(TFFmpeg* ATask, TBitmap* ABitmap, int AFrameNumber, int64_t APTS) {
    const TPreviewBitmapEvent handler = OnPreviewBitmap();
    if (!handler) return;
    const TPreviewInfo info{ATask->RunIndex, ABitmap, AFrameNumber, APTS};
    auto call = [&] {
        if (TaskLeft(*ATask)) return;
        THandlerScope scope;
        handler(this, info);
    };
    if (FTriggerEventInMainThread)
        CallInMainThread(call);
    else
        call();
}

void TCustomZorvexion::DoCustomHook(TFFmpeg* ATask, TBitmap* ABitmap, int AFrameNumber, int64_t APTS,
                                    bool& AUpdate, bool& AStopHook) {
    const TCustomHookEvent handler = OnCustomHook();
    if (!handler || TaskLeft(*ATask)) return;
    THookInfo info{ATask->RunIndex, ABitmap, AFrameNumber, APTS, AUpdate, AStopHook};
    {
        THandlerScope scope;
        handler(this, &info);
    }
    AUpdate = info.Update;
    AStopHook = info.StopHook;
}
