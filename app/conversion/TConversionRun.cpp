#include "app/conversion/TConversionRun.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>

#include "app/catalogue/OutputOptionsBuilder.h"
#include "app/catalogue/ProgressText.h"
#include "app/conversion/FailureText.h"
#include "app/conversion/PartialOutput.h"
#include "app/conversion/TOutputCommitSteps.h"
#include "app/conversion/WindowWait.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/RunWithin.h"
#include "platform/sys/TFileDoor.h"

#include <unistd.h>

namespace {

const char* const EndOfRunText =
    "所有视频转换完成！如需转换其他视频文件，您可以点击“清空”按钮“清空”转换列表，然后进行添加文件。";

// Sets a flag for the lifetime of a scope.
struct TFlagGuard {
    explicit TFlagGuard(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TFlagGuard() { Flag = false; }
    bool& Flag;
};

// As the window closes, a step is waited for while its calls are answered:
// the program's end would cut it.
constexpr int ClosingWaitMs = 24 * 3600 * 1000;

} // namespace

bool TConversionRun::WaitFor(TFileDoor::TStarted& AStarted) {
    const bool inline_ = std::exchange(FDoneInline, true);
    const bool done = AStarted.Wait(FClosing ? ClosingWaitMs : WindowWaitMs());
    FDoneInline = inline_;
    return done;
}

TConversionRun::TConversionRun(IConversionRunHost& AHost, TRunRows ARows, const TOutputNaming& ANaming)
    : FHost(AHost), FRows(ARows), FNaming(ANaming), FAlive(std::make_shared<TConversionRun*>(this)),
      FCommitSteps(std::make_unique<TOutputCommitSteps>(static_cast<IOutputCommitHost&>(*this))) {
    FLostDisplayAction = AddLostDisplayAction([this] { RemoveLivePartials(); });
    // A mount answers again: the outputs it held take their names.
    std::weak_ptr<TConversionRun*> alive = FAlive;
    FDoorListener = TFileDoor::Instance().Listen([alive](const std::string&) {
        if (auto self = alive.lock()) (*self)->SaveKeptOutputs();
    });
}

TConversionRun::~TConversionRun() {
    TFileDoor::Instance().Unlisten(FDoorListener);
    RemoveLostDisplayAction(FLostDisplayAction);
    FAlive.reset();
}

void TConversionRun::AnnounceAfterStep() {
    // Inside a wait the caller tells the window once for all it did.
    if (!FDoneInline) FHost.AnnounceChange();
}

void TConversionRun::OutputFailed(int ARow, const std::string& AReason) {
    RowFailed(ARow, OutputFailureText(ARow, AReason));
}

void TConversionRun::KeepFinishedPartial(const std::string& APartial) {
    std::lock_guard lock(FLiveLock);
    std::erase(FLivePartials, APartial);
}

void TConversionRun::AttachRecord(std::shared_ptr<const TOutputRecord> ARecord) {
    FRecord = std::move(ARecord);
    // A record attached since is the one that counts.
    FTakeOver.reset();
    if (!FRecord) return;
    // The record may lie on a share (a home there): the start waits a slice
    // at most, and what it keeps is taken over once it answers.
    TRecordTakeOver::THost host;
    host.Log = [this](const std::string& ALine) { FHost.Log().Add(ALine); };
    host.Tell = [this](const std::string& ANotice) { Tell(ANotice); };
    host.Wait = [this](TFileDoor::TStarted& AStarted) { WaitFor(AStarted); };
    FTakeOver = std::make_unique<TRecordTakeOver>(FRecord, std::move(host));
    FTakeOver->Start();
}

void TConversionRun::RemoveLivePartials() {
    std::lock_guard lock(FLiveLock);
    for (const std::string& partial : FLivePartials)
        FFolder->RemovePartial(partial);
    for (const std::string& partial : FLeftPartials)
        FFolder->RemovePartial(partial);
}

TConversionRun::TConverterCall::TConverterCall(TConversionRun& ARun) : Run(ARun) {
    ++Run.FConverterCalls;
}

TConversionRun::TConverterCall::~TConverterCall() {
    // Boxes asked for meanwhile are shown once the converter has returned.
    if (--Run.FConverterCalls == 0 && !Run.FFailures.empty()) Run.Later(&TConversionRun::ShowFailures);
}

void TConversionRun::ResetRuns() {
    // A row an earlier run finished, its output still whole under the name it
    // shows, is not converted again: only a stopped run can be started again.
    std::vector<TRowRun> runs(static_cast<std::size_t>(FRows.Count()));
    for (std::size_t i = 0; i < runs.size() && i < FRuns.size(); ++i)
        if (StillDone(static_cast<int>(i)) || FRuns[i].Outcome == TRowOutcome::Unsaved)
            runs[i] = std::move(FRuns[i]);
    FRuns = std::move(runs);
}

void TConversionRun::Rebuild(TOutputNaming::TDiskLooks& ALooks) {
    IConversionRunHost& c = FHost;
    c.Converter().ClearTasks();
    FStartFailures.clear();
    ResetRuns();
    std::vector<int> taskRows;
    std::vector<std::string> unused;
    // Checked again: another row or a file may have taken the name since.
    // The start's job looked at the disk for these names already.
    const auto step = [&](int i, const std::string& name) {
        if (const TRowOutcome done = FRuns[static_cast<std::size_t>(i)].Outcome;
            done == TRowOutcome::Finished || done == TRowOutcome::Unsaved) {
            FRows.SetText(i, fcTaskNumber, ""); // it keeps its name and what it shows
            return;
        }
        const std::string input = FRows.Text(i, fcInputFile);
        if (c.Converter().InputHeld(input)) {
            // Started again, it would wait for the same file: it waits for
            // that conversion's end (HeldEnded).
            c.Log().Add(FileNameOfPath(input) + "：文件无响应，上次的转换仍在等待它，本次不转换");
            FRuns[static_cast<std::size_t>(i)].Outcome = TRowOutcome::Held;
            FRows.SetText(i, fcTaskNumber, "");
            return;
        }
        std::string failure;
        std::string reason;
        if (FFolderSilent)
            reason = "输出目录 " + FFolderPath + "（无响应）";
        else if (name.empty())
            reason = "没有可用的输出文件名";
        // A profile changed after adding may need an encoder this system lacks.
        if (reason.empty()) reason = ProfileUnavailableReason(FRows.Profile(i));
        // Written under the temporary name the start's look made for it; the
        // final one comes with a good end.
        int made = 0;
        const std::string partial = TakePartial(i, made);
        if (reason.empty() && partial.empty()) {
            if (made == 0) {
                // Not named by the start's look (its last conversion ended
                // meanwhile): the next start converts it.
                FRuns[static_cast<std::size_t>(i)].Outcome = TRowOutcome::Stopped;
                FRows.SetText(i, fcTaskNumber, "");
                return;
            }
            reason = "Cannot open " + FNaming.Folder().PathOf(name) + ": " + std::strerror(made);
        }
        if (!reason.empty()) failure = "***Cannot do convert, error: " + reason;
        int task = -1;
        TOutputOptions* output = nullptr;
        if (failure.empty()) {
            FRows.SetText(i, fcOutputFile, name);
            // Only this row's own values, on fresh records.
            std::vector<std::string> notes;
            const TRowTaskRecords records = FRows.FreshTaskRecords(i, notes);
            output = &records.Output;
            for (const std::string& note : notes)
                c.Log().Add(FileNameOfPath(input) + ": " + note);
            task = c.Converter().AddTask(input, &records.Input);
            if (task < 0) {
                reason = c.Converter().LastErrMsg();
                failure = "***File open error: " + reason;
            }
        }
        if (failure.empty() && !c.Converter().SetOutputFile(task, partial, output)) {
            reason = c.Converter().LastErrMsg();
            failure = "***Cannot do convert, error: " + reason;
            // Its failure names the output by its own name, not this one.
            FRuns[static_cast<std::size_t>(i)].Partial = partial;
            // The last task added: the tasks before it keep their indexes.
            c.Converter().RemoveTask(task);
        }
        if (!failure.empty()) {
            // Made for it and never written.
            if (!partial.empty() && FRuns[static_cast<std::size_t>(i)].Partial != partial)
                unused.push_back(partial);
            // The row fails on its own; the others are converted all the same.
            c.Log().AddBetweenEmptyLines(failure);
            FRows.SetText(i, fcTaskNumber, "");
            TTerminateInfo report;
            report.TaskIndex = i;
            report.Exception = true;
            report.ExceptionMsg = reason;
            FStartFailures.push_back(std::move(report));
            return;
        }
        FRuns[static_cast<std::size_t>(i)].Partial = partial;
        FRows.SetText(i, fcTaskNumber, std::to_string(task + 1));
        taskRows.push_back(i);
    };
    FNaming.ForEachRowName(true, step, &ALooks);
    {
        std::lock_guard lock(FReportsLock);
        FTaskRows = std::move(taskRows);
    }
    // What the look made for rows that do not convert goes.
    for (std::string& partial : std::exchange(FPrepared, {}))
        if (!partial.empty()) unused.push_back(std::move(partial));
    if (!unused.empty()) RemoveInFolder(unused);
    std::lock_guard lock(FLiveLock);
    FLivePartials.clear();
    for (const TRowRun& run : FRuns)
        if (!run.Partial.empty()) FLivePartials.push_back(run.Partial);
}

std::shared_ptr<TFileList> TConversionRun::NamingCopy() const {
    auto names = std::make_shared<TFileList>();
    for (int i = 0; i < FRows.Count(); ++i) {
        TFileRow copy;
        copy.Columns[fcInputFile] = FRows.Text(i, fcInputFile);
        copy.Columns[fcOutputFile] = FRows.Text(i, fcOutputFile);
        copy.OwnName = FRows.OwnName(i);
        names->Add(std::move(copy));
    }
    return names;
}

void TConversionRun::PrepareFolder() {
    IConversionRunHost& c = FHost;
    const std::string folder = FNaming.Folder().Path();
    const auto rows = static_cast<std::size_t>(FRows.Count());
    // The finished rows' outputs, stamped in the same call.
    std::vector<std::string> finished(rows);
    std::vector<std::optional<TFileStamp>> stamps(rows);
    // The rows' names are checked there as Rebuild checks them, over a copy
    // of what names them: a row that stays as it is keeps its name.
    const std::shared_ptr<TFileList> names = NamingCopy();
    std::vector<bool> keep(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const int row = static_cast<int>(i);
        const std::string shown = FNaming.Folder().PathOf(FRows.Text(row, fcOutputFile));
        if (i < FRuns.size() && FRuns[i].Outcome == TRowOutcome::Finished && FRuns[i].Output == shown) {
            finished[i] = shown;
            stamps[i] = FRuns[i].OutputStamp;
        }
        keep[i] = (i < FRuns.size() && FRuns[i].Outcome == TRowOutcome::Unsaved) ||
                  c.Converter().InputHeld(FRows.Text(row, fcInputFile));
    }
    const bool noteLive =
        FRecord && std::find(FLiveNoted.begin(), FLiveNoted.end(), folder) == FLiveNoted.end();
    auto answer = std::make_shared<TFolderAnswer>();
    FStarting = true;
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        folder,
        [answer, folder, finished, stamps, keep, names, place = FNaming.Folder(), record = FRecord,
         noteLive] {
            answer->Start = StartOutputFolder(folder, finished, record.get(), noteLive);
            const TFolderStart& start = *answer->Start;
            std::vector<std::string> named(finished.size());
            TOutputNaming(*names, place)
                .ForEachRowName(
                    true,
                    [&](int i, const std::string& name) {
                        const auto row = static_cast<std::size_t>(i);
                        const bool done =
                            stamps[row] && start.Stamps[row] && *start.Stamps[row] == *stamps[row];
                        if (done || keep[row] || name.empty()) return;
                        names->SetText(i, fcOutputFile, name);
                        named[row] = name;
                    },
                    &answer->Looks);
            // Each output is written under a name this run makes here, never
            // one that was there; nothing once the window gave the job up.
            answer->Partials.resize(named.size());
            answer->PartialErrors.resize(named.size());
            for (std::size_t row = 0; row < named.size(); ++row)
                if (!named[row].empty() && TFileDoor::Progress())
                    answer->Partials[row] =
                        CreatePartialOutput(folder, named[row], answer->PartialErrors[row]);
        },
        [alive = std::weak_ptr<TConversionRun*>(FAlive), answer, folder, finished, noteLive](bool AAnswered) {
            auto self = alive.lock();
            if (!self) return;
            // Given up, the job may still run: nothing of it is read.
            TFolderAnswer given = AAnswered ? std::move(*answer) : TFolderAnswer{};
            given.Folder = folder;
            given.Stamped = finished;
            given.NoteLive = noteLive;
            (*self)->FolderStarted(std::move(given));
        });
    if (WaitFor(started)) return;
    // The rows to convert say what they wait for.
    for (std::size_t i = 0; i < rows; ++i) {
        const TRowOutcome outcome = i < FRuns.size() ? FRuns[i].Outcome : TRowOutcome::Pending;
        if (outcome == TRowOutcome::Finished || outcome == TRowOutcome::Unsaved) continue;
        for (int column = fcProgress; column <= fcCurrentSize; ++column)
            FRows.SetText(static_cast<int>(i), static_cast<TFileRowColumn>(column), "");
        FRows.SetText(static_cast<int>(i), fcProgress, HeldProgressText);
    }
    c.AnnounceChange();
}

void TConversionRun::ApplyFolderStart(const TFolderAnswer& AAnswer) {
    IConversionRunHost& c = FHost;
    const std::string& folder = AAnswer.Folder;
    const std::optional<TFolderStart>& start = AAnswer.Start;
    const auto rows = static_cast<std::size_t>(FRows.Count());
    FFolderPath = folder;
    FFolderSilent = !start;
    FFolderMakeFailure.clear();
    FStillDone.assign(rows, false);
    FPrepared = AAnswer.Partials;
    FPreparedErrors = AAnswer.PartialErrors;
    if (!start) {
        // Nothing is converted: the finished rows stay as they are.
        c.Log().Add("The output folder " + folder + " does not answer: no row is converted");
        for (std::size_t i = 0; i < rows && i < FRuns.size(); ++i)
            FStillDone[i] = FRuns[i].Outcome == TRowOutcome::Finished;
    } else {
        // The folder may have gone since start-up: it is made again, as then;
        // a row that still cannot write there says so.
        FFolderMakeFailure = start->MakeFailure;
        if (!FFolderMakeFailure.empty())
            c.Log().Add("Cannot create the output folder " + folder + ": " + FFolderMakeFailure);
        // What a crash left in the folder went before this run writes there.
        if (start->Stale > 0)
            c.Log().Add("Removed " + std::to_string(start->Stale) +
                        " unfinished output(s) of an earlier run from " + folder);
        if (!start->RecordError.empty())
            c.Log().Add("The record of kept outputs: " + start->RecordError);
        else if (AAnswer.NoteLive)
            FLiveNoted.push_back(folder);
        // By path: the rows may have changed places while the folder was asked.
        for (std::size_t i = 0; i < rows && i < FRuns.size(); ++i) {
            if (FRuns[i].Outcome != TRowOutcome::Finished || FRuns[i].Output.empty()) continue;
            for (std::size_t j = 0; j < AAnswer.Stamped.size() && j < start->Stamps.size(); ++j)
                if (AAnswer.Stamped[j] == FRuns[i].Output && start->Stamps[j])
                    FStillDone[i] = *start->Stamps[j] == FRuns[i].OutputStamp;
        }
    }
    // The lost display's clean-up reads it from another thread.
    std::lock_guard lock(FLiveLock);
    FFolder = start ? start->Folder : std::make_shared<const TOutputFolderHandle>();
}

void TConversionRun::RemoveInFolder(const std::vector<std::string>& APartials) {
    {
        // Left until it is known gone: it goes as the program closes, or at
        // its next start.
        std::lock_guard lock(FLiveLock);
        FLeftPartials.insert(FLeftPartials.end(), APartials.begin(), APartials.end());
    }
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        FFolderPath,
        [folder = FFolder, APartials] {
            for (const std::string& partial : APartials)
                folder->RemovePartial(partial);
        },
        [alive = std::weak_ptr<TConversionRun*>(FAlive), APartials](bool AAnswered) {
            auto self = alive.lock();
            if (!self || !AAnswered) return;
            std::lock_guard lock((*self)->FLiveLock);
            auto& left = (*self)->FLeftPartials;
            for (const std::string& partial : APartials)
                if (const auto at = std::find(left.begin(), left.end(), partial); at != left.end())
                    left.erase(at);
        });
    WaitFor(started);
}

std::string TConversionRun::TakePartial(int ARow, int& AError) {
    const auto row = static_cast<std::size_t>(ARow);
    AError = row < FPreparedErrors.size() ? FPreparedErrors[row] : 0;
    return row < FPrepared.size() ? std::exchange(FPrepared[row], std::string()) : std::string();
}

int TConversionRun::TaskRow(int ATaskIndex) const {
    if (ATaskIndex == -1) return -1;
    return ATaskIndex >= 0 && ATaskIndex < static_cast<int>(FTaskRows.size())
               ? FTaskRows[static_cast<std::size_t>(ATaskIndex)]
               : -2;
}

void TConversionRun::Start() {
    // The start before still waits for its folder.
    if (FStarting) return;
    IConversionRunHost& c = FHost;
    // The reports of the run before belong to it, not to the new one.
    ProcessReports();
    static constexpr TThreadPriority priorities[] = {TThreadPriority::tpIdle, TThreadPriority::tpLowest,
                                                     TThreadPriority::tpLower, TThreadPriority::tpNormal};
    const TRunSettings settings = c.RunSettings();
    c.Converter().SetThreadPriority(settings.PriorityIndex >= 0 && settings.PriorityIndex < 4
                                        ? priorities[settings.PriorityIndex]
                                        : TThreadPriority::tpNormal);
    FStopRequested = false;
    FHeldRowFreed = false;
    c.SetStatusText({});
    c.EnterState(TRunState::Converting);
    PrepareFolder();
}

void TConversionRun::FolderStarted(TFolderAnswer AAnswer) {
    FStarting = false;
    if (FClosing) return;
    IConversionRunHost& c = FHost;
    ApplyFolderStart(AAnswer);
    if (FStopRequested) {
        // Stopped before the folder answered: nothing was converted, and
        // nothing is written into what the look made.
        std::vector<std::string> unused;
        for (std::string& partial : std::exchange(FPrepared, {}))
            if (!partial.empty()) unused.push_back(std::move(partial));
        if (!unused.empty()) RemoveInFolder(unused);
        ResetRuns();
        for (int i = 0; i < FRows.Count(); ++i) {
            TRowRun& run = FRuns[static_cast<std::size_t>(i)];
            if (run.Outcome != TRowOutcome::Pending) continue;
            run.Outcome = TRowOutcome::Stopped;
            FRows.SetText(i, fcProgress, StoppedProgressText);
        }
        Finish();
        c.AnnounceChange();
        return;
    }
    Rebuild(AAnswer.Looks);
    for (int i = 0; i < FRows.Count(); ++i) {
        const TRowOutcome outcome = FRuns[static_cast<std::size_t>(i)].Outcome;
        if (outcome != TRowOutcome::Finished && outcome != TRowOutcome::Unsaved)
            for (int column = fcProgress; column <= fcCurrentSize; ++column)
                FRows.SetText(i, static_cast<TFileRowColumn>(column), "");
        // A row whose last conversion still waits for its file is not started.
        if (outcome == TRowOutcome::Held) FRows.SetText(i, fcProgress, HeldProgressText);
    }
    // The rows that could not be set up fail at once; the others run. An
    // output folder that does not answer fails them all, in one box.
    for (const TTerminateInfo& failure : FStartFailures)
        if (FFolderSilent)
            RowFailed(failure.TaskIndex, {}, false);
        else
            HandleReport(failure);
    if (FFolderSilent && !FStartFailures.empty())
        Tell("输出目录 " + FFolderPath + "（无响应）：" + std::to_string(FStartFailures.size()) +
             " 个文件没有转换。存放输出目录的磁盘或网络位置响应太慢或没有应答，请检查后再开始转换，"
             "或选择其他输出目录。");
    if (FFolderSilent) {
        // Nothing ran: the list is as before the start, its commands with it.
        c.EnterState(TRunState::Listed);
        c.SetStatusText("输出目录 " + FFolderPath + " 无响应，没有转换任何文件。");
        c.AnnounceChange();
        return;
    }
    bool anyTask = false;
    {
        std::lock_guard lock(FReportsLock);
        anyTask = !FTaskRows.empty();
        // A run without a task ends at once.
        if (!anyTask) FReports.push_back(TTerminateInfo{-1, false, false, {}});
    }
    if (anyTask) {
        TConverterCall call(*this);
        c.Converter().Start(std::max(1, c.RunSettings().ThreadCount));
    } else {
        Later(&TConversionRun::ProcessReports);
    }
    if (!FDoneInline) c.AnnounceChange();
}

void TConversionRun::Stop() {
    FStopRequested = true;
    FHost.EnterState(TRunState::Stopped);
    // Nothing runs yet: the run ends once the folder answered the start.
    if (FStarting) return;
    {
        // Every task is told and none waited for: the window serves input
        // while they stop, their reports and the run's end arrive as queued
        // work, and the run's commands stay off until then.
        TConverterCall call(*this);
        FHost.Converter().Stop(false);
    }
    ProcessReports();
    // A conversion let go still waits for its file: its row says so now,
    // not once its report has come through the converter's notices, which
    // may wait behind the other conversions' ends.
    for (std::size_t i = 0; i < FRuns.size() && i < static_cast<std::size_t>(FRows.Count()); ++i) {
        const int row = static_cast<int>(i);
        if (FRuns[i].Outcome == TRowOutcome::Pending &&
            FHost.Converter().InputHeld(FRows.Text(row, fcInputFile)))
            FRows.SetText(row, fcProgress, HeldProgressText);
    }
}

void TConversionRun::Pause() {
    // Nothing runs yet.
    if (FStarting) return;
    TRunRows& files = FRows;
    FHost.EnterState(TRunState::Paused);
    FHost.Converter().Pause();
    // The rows that were converting say so; their percentage comes back with Resume.
    for (std::size_t i = 0; i < FRuns.size() && i < static_cast<std::size_t>(files.Count()); ++i) {
        const int row = static_cast<int>(i);
        if (FRuns[i].Outcome == TRowOutcome::Pending && !files.Text(row, fcProgress).empty())
            files.SetText(row, fcProgress, PausedProgressText);
    }
}

void TConversionRun::Resume() {
    if (FStarting) return;
    TRunRows& files = FRows;
    FHost.EnterState(TRunState::Converting);
    FHost.Converter().Resume();
    for (std::size_t i = 0; i < FRuns.size() && i < static_cast<std::size_t>(files.Count()); ++i) {
        const int row = static_cast<int>(i);
        if (FRuns[i].Outcome == TRowOutcome::Pending && files.Text(row, fcProgress) == PausedProgressText)
            files.SetText(row, fcProgress, FRuns[i].Percent);
    }
}

void TConversionRun::Progress(const TProgressInfo& AInfo) {
    int row = -2;
    {
        std::lock_guard lock(FReportsLock);
        row = TaskRow(AInfo.TaskIndex);
    }
    if (row < 0 || row >= FRows.Count()) return;
    const auto i = static_cast<std::size_t>(row);
    if (i >= FRuns.size() || FRuns[i].Outcome != TRowOutcome::Pending) return;
    FRows.ShowProgress(row, AInfo);
    FRuns[i].Percent = FRows.Text(row, fcProgress);
    FRuns[i].Converted = AInfo.CurrentDuration;
    FRuns[i].Total = AInfo.TotalDuration;
    if (FHost.State() == TRunState::Paused) FRows.SetText(row, fcProgress, PausedProgressText);
}

void TConversionRun::Terminate(const TTerminateInfo& AInfo) {
    {
        std::lock_guard lock(FReportsLock);
        // Queued by row: a row failed at the start has no task.
        TTerminateInfo report = AInfo;
        report.TaskIndex = TaskRow(AInfo.TaskIndex);
        FReports.push_back(std::move(report));
    }
    Later(&TConversionRun::ProcessReports);
}

void TConversionRun::Later(void (TConversionRun::*AStep)()) {
    std::weak_ptr<TConversionRun*> alive = FAlive;
    QueueInMainThread([alive, AStep] {
        if (auto self = alive.lock()) ((*self)->*AStep)();
    });
}

void TConversionRun::ProcessReports() {
    if (FHandlingReports) return;
    TFlagGuard handling(FHandlingReports);
    bool handled = false;
    while (true) {
        TTerminateInfo info;
        {
            std::lock_guard lock(FReportsLock);
            if (FReports.empty()) break;
            info = std::move(FReports.front());
            FReports.pop_front();
        }
        HandleReport(info);
        handled = true;
    }
    if (handled) FHost.AnnounceChange();
    // A mount answered while the reports were handled.
    if (FCommitSteps->TakeSaveAgain()) Later(&TConversionRun::SaveKeptOutputs);
}

void TConversionRun::HandleReport(const TTerminateInfo& AInfo) {
    TRunRows& files = FRows;
    // AInfo.TaskIndex is the row here (-1 the run's end).
    if (AInfo.TaskIndex == -1) {
        // The run ends once every output has its name.
        if (FCommits > 0)
            FEndWaiting = true;
        else
            Finish();
        return;
    }
    if (AInfo.TaskIndex < 0 || AInfo.TaskIndex >= files.Count()) return;
    const int row = AInfo.TaskIndex;
    const auto i = static_cast<std::size_t>(row);
    if (i >= FRuns.size()) FRuns.resize(i + 1);
    TRowRun& run = FRuns[i];
    if (run.Outcome != TRowOutcome::Pending) return; // one report a row
    if (AInfo.Exception) {
        ConverterFailed(row, AInfo.ExceptionMsg);
    } else if (AInfo.Finished) {
        FCommitSteps->CommitOutput(row);
    } else {
        if (AInfo.LeftRunning)
            LeavePartial(row);
        else
            RemovePartial(row);
        // Let go but ended by now: its end was told before this report and
        // found no row waiting.
        const bool held = AInfo.LeftRunning && FHost.Converter().InputHeld(files.Text(row, fcInputFile));
        run.Outcome = held ? TRowOutcome::Held : TRowOutcome::Stopped;
        files.SetText(row, fcProgress, held ? HeldProgressText : StoppedProgressText);
        if (AInfo.LeftRunning && !held) RemoveLetGoPartials();
    }
}

IConverter::TLeftEndedHandler TConversionRun::LeftEndedHandler() {
    std::weak_ptr<TConversionRun*> alive = FAlive;
    return [alive] {
        QueueInMainThread([alive] {
            if (auto self = alive.lock()) (*self)->HeldEnded();
        });
    };
}

void TConversionRun::HeldEnded() {
    RemoveLetGoPartials();
    bool freed = false;
    for (std::size_t i = 0; i < FRuns.size() && i < static_cast<std::size_t>(FRows.Count()); ++i) {
        const int row = static_cast<int>(i);
        if (FRuns[i].Outcome != TRowOutcome::Held ||
            FHost.Converter().InputHeld(FRows.Text(row, fcInputFile)))
            continue;
        FRuns[i].Outcome = TRowOutcome::Stopped;
        FRows.SetText(row, fcProgress, StoppedProgressText);
        freed = true;
    }
    if (!freed) return;
    FHeldRowFreed = true;
    FHost.AnnounceChange();
}

void TConversionRun::EndIfCommitted() {
    if (FCommits == 0 && std::exchange(FEndWaiting, false)) Finish();
}

void TConversionRun::SaveKeptOutputs() {
    FCommitSteps->SaveKeptOutputs();
}

bool TConversionRun::StillDone(int ARow) const {
    return static_cast<std::size_t>(ARow) < FStillDone.size() && FStillDone[static_cast<std::size_t>(ARow)];
}

void TConversionRun::ConverterFailed(int ARow, const std::string& AMessage) {
    const TRunRows& files = FRows;
    // The temporary name means nothing to the user: the output's own takes its place.
    std::string message = AMessage;
    // A failure that names the output's own path is one of the output.
    bool output = IsOutputFailure(message) ||
                  message.find(FNaming.Folder().PathOf(files.Text(ARow, fcOutputFile))) != std::string::npos;
    const std::string& partial = FRuns[static_cast<std::size_t>(ARow)].Partial;
    const std::string final = FNaming.Folder().PathOf(files.Text(ARow, fcOutputFile));
    if (!partial.empty())
        for (auto at = message.find(partial); at != std::string::npos; at = message.find(partial, at)) {
            message.replace(at, partial.size(), final);
            at += final.size();
            output = true;
        }
    RemovePartial(ARow);
    // The box says the cause in the user's words; the converter's own are the log's.
    FHost.Log().AddBetweenEmptyLines("***Convert failed, " + files.Text(ARow, fcInputFile) + ": " + message);
    if (!output) {
        RowFailed(ARow, "无法转换 " + FileNameOfPath(files.Text(ARow, fcInputFile)) + "：" +
                            ReadableReadFailure(message));
        return;
    }
    // The output folder's own trouble explains a failed write best: looked
    // at on a door thread, the row reading 失败 at once and its box coming
    // with the folder's answer (the run's end waits for it).
    RowFailed(ARow, {}, false);
    ++FCommits;
    const std::string folder = FNaming.Folder().Path();
    auto problem = std::make_shared<std::string>();
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        folder,
        [folder, makeFailure = FFolderMakeFailure, problem] {
            *problem = OutputFolderProblemAt(folder, makeFailure);
        },
        [alive = std::weak_ptr<TConversionRun*>(FAlive), ARow, message, problem](bool AAnswered) {
            if (auto self = alive.lock())
                (*self)->FolderProblemTold(ARow, message,
                                           AAnswered ? *problem : TOutputCommitSteps::FolderNotAnsweringText);
        });
    WaitFor(started);
}

void TConversionRun::FolderProblemTold(int ARow, const std::string& AMessage, const std::string& AProblem) {
    --FCommits;
    if (!FClosing && ARow < FRows.Count()) {
        // The folder's own trouble says it all: the converter's text would
        // only say it again, in its own words and numbers.
        FFailures.push_back(OutputFailureText(ARow, AProblem.empty() ? ReadableFailure(AMessage) : AProblem));
        Later(&TConversionRun::ShowFailures);
    }
    EndIfCommitted();
}

std::string TConversionRun::OutputFailureText(int ARow, const std::string& AReason) const {
    return "无法保存 " + FRows.Text(ARow, fcOutputFile) + "（输出目录 " + FNaming.Folder().Path() + "）：" +
           AReason;
}

void TConversionRun::RemovePartial(int ARow) {
    TRowRun& run = FRuns[static_cast<std::size_t>(ARow)];
    // The row shows no size of a file that is gone.
    FRows.SetText(ARow, fcCurrentSize, "");
    if (run.Partial.empty()) return;
    RemoveInFolder({std::exchange(run.Partial, std::string())});
}

void TConversionRun::LeavePartial(int ARow) {
    TRowRun& run = FRuns[static_cast<std::size_t>(ARow)];
    FRows.SetText(ARow, fcCurrentSize, "");
    if (run.Partial.empty()) return;
    std::lock_guard lock(FLiveLock);
    FLetGo.push_back({FRows.Text(ARow, fcInputFile), run.Partial, FFolder, FFolderPath});
    FLeftPartials.push_back(std::exchange(run.Partial, std::string()));
}

void TConversionRun::RemoveLetGoPartials() {
    std::vector<TLetGo> ended;
    std::erase_if(FLetGo, [&](TLetGo& ALetGo) {
        if (FHost.Converter().InputHeld(ALetGo.Input)) return false;
        ended.push_back(std::move(ALetGo));
        return true;
    });
    for (TLetGo& letGo : ended) {
        // Known gone once its job answered; until then the close or the
        // lost display still removes it.
        TFileDoor::TStarted started = TFileDoor::Instance().Start(
            letGo.FolderPath, [letGo] { letGo.Folder->RemovePartial(letGo.Partial); },
            [alive = std::weak_ptr<TConversionRun*>(FAlive), partial = letGo.Partial](bool AAnswered) {
                auto self = alive.lock();
                if (!self || !AAnswered) return;
                std::lock_guard lock((*self)->FLiveLock);
                auto& left = (*self)->FLeftPartials;
                if (const auto at = std::find(left.begin(), left.end(), partial); at != left.end())
                    left.erase(at);
            });
        WaitFor(started);
    }
}

void TConversionRun::RowFailed(int ARow, const std::string& AMessage, bool ABox) {
    FRuns[static_cast<std::size_t>(ARow)].Outcome = TRowOutcome::Failed;
    FRows.SetText(ARow, fcProgress, FailedProgressText);
    // A failed row has no output: no size of a file that is not there.
    FRows.SetText(ARow, fcCurrentSize, "");
    if (FClosing || !ABox) return;
    FFailures.push_back(AMessage);
    Later(&TConversionRun::ShowFailures);
}

void TConversionRun::Tell(const std::string& ANotice) {
    if (FClosing) return;
    FFailures.push_back(ANotice);
    Later(&TConversionRun::ShowFailures);
}

void TConversionRun::ShowFailures() {
    // Asked again once the converter's call or the box in the way is over.
    if (FShowingFailure || FConverterCalls > 0) return;
    while (!FFailures.empty() && !FClosing) {
        const std::string text = std::move(FFailures.front());
        FFailures.pop_front();
        TFlagGuard showing(FShowingFailure);
        try {
            // Modal: reports, progress and further failures are served meanwhile.
            FHost.Dialogs().ShowTaskFailure(text);
        } catch (const std::exception& e) {
            // A box that cannot be shown holds up none of the others; its text stays in the log.
            FHost.Log().Add(std::string("Cannot show the failure box (") + e.what() + "): " + text);
        }
    }
    FHost.AnnounceChange();
}

void TConversionRun::Forget(int ARow) {
    // A row of the run keeps what the run knows of it, its partial output above all.
    if (RunActive(FHost.State())) return;
    for (int column = fcProgress; column <= fcCurrentSize; ++column)
        FRows.SetText(ARow, static_cast<TFileRowColumn>(column), "");
    if (static_cast<std::size_t>(ARow) >= FRuns.size()) return;
    // An output kept while the folder did not answer is still saved.
    if (auto& kept = FRuns[static_cast<std::size_t>(ARow)].Kept) FCommitSteps->KeepAside(std::move(kept));
    FRuns[static_cast<std::size_t>(ARow)] = TRowRun{};
}

void TConversionRun::ExchangeRows(int ARow1, int ARow2) {
    const auto last = static_cast<std::size_t>(std::max(ARow1, ARow2));
    if (last < FRuns.size())
        std::swap(FRuns[static_cast<std::size_t>(ARow1)], FRuns[static_cast<std::size_t>(ARow2)]);
}

void TConversionRun::Clear() {
    {
        std::lock_guard lock(FReportsLock);
        FTaskRows.clear();
    }
    for (TRowRun& run : FRuns)
        if (run.Kept) FCommitSteps->KeepAside(std::move(run.Kept));
    FRuns.clear();
    {
        // What is kept aside holds its folder itself.
        std::lock_guard lock(FLiveLock);
        FFolder = std::make_shared<const TOutputFolderHandle>();
    }
    FStopRequested = false;
    FHeldRowFreed = false;
}

void TConversionRun::Close() {
    if (FClosing) return;
    FClosing = true;
    FFailures.clear();
    IConverter& converter = FHost.Converter();
    converter.SetOnProgress(nullptr);
    {
        TConverterCall call(*this);
        converter.Stop(true);
    }
    // The reports raised while stopping: finished outputs take their names,
    // the others are removed.
    ProcessReports();
    converter.SetOnTerminate(nullptr);
    // Those being committed take theirs too, or are kept and recorded.
    FCommitSteps->WaitUnderWay();
    std::vector<std::string> partials;
    for (std::size_t i = 0; i < FRuns.size(); ++i)
        if (!FRuns[i].Partial.empty()) {
            partials.push_back(std::exchange(FRuns[i].Partial, std::string()));
            if (i < static_cast<std::size_t>(FRows.Count()))
                FRows.SetText(static_cast<int>(i), fcCurrentSize, "");
        }
    {
        std::lock_guard lock(FLiveLock);
        partials.insert(partials.end(), FLeftPartials.begin(), FLeftPartials.end());
    }
    // A conversion let go may still write its own; the program ends soon
    // after, and with it such a thread.
    if (!partials.empty())
        RunWithin(
            [folder = FFolder, partials] {
                for (const std::string& partial : partials)
                    folder->RemovePartial(partial);
            },
            CloseRemovalMs);
}

std::string TConversionRun::EndText() const {
    int stopped = 0;
    int failed = 0;
    int incomplete = 0;
    int unsaved = 0;
    for (int i = 0; i < FRows.Count(); ++i) {
        const TRowOutcome outcome = static_cast<std::size_t>(i) < FRuns.size()
                                        ? FRuns[static_cast<std::size_t>(i)].Outcome
                                        : TRowOutcome::Pending;
        if (outcome == TRowOutcome::Failed)
            ++failed;
        else if (outcome == TRowOutcome::Incomplete)
            ++incomplete;
        else if (outcome == TRowOutcome::Unsaved)
            ++unsaved;
        else if (outcome != TRowOutcome::Finished)
            ++stopped;
    }
    if (stopped == 0 && failed == 0 && incomplete == 0 && unsaved == 0) return EndOfRunText;
    return "转换结束：" + std::to_string(stopped) + " 个文件已停止，" + std::to_string(failed) +
           " 个文件转换失败" +
           (incomplete > 0 ? "，" + std::to_string(incomplete) + " 个文件不完整" : std::string()) +
           (unsaved > 0 ? "，" + std::to_string(unsaved) + " 个文件等输出目录响应后保存" : std::string()) +
           "。";
}

void TConversionRun::EndTextChanged() {
    // Only while the bar still shows the run's end: what came since stays.
    if (FEndText.empty() || FHost.State() != TRunState::Finished || FHost.StatusText() != FEndText) return;
    FEndText = EndText();
    FHost.SetStatusText(FEndText);
}

void TConversionRun::Finish() {
    IConversionRunHost& c = FHost;
    if (!RunActive(c.State())) return; // no run of ours is active
    c.EnterState(TRunState::Finished);
    FEndText = EndText();
    c.SetStatusText(FEndText);
    // What the tasks freed has gone back to the system as they freed it
    // (MapLargeBlocksApart): no heap is walked here, whose locks the window
    // would wait for.
    // Only a run that ended by itself goes on to the chosen action.
    if (FStopRequested || FClosing) return;
    switch (c.RunSettings().AfterConversion) {
    case TAfterConversion::OpenOutputFolder:
        c.OpenOutputFolder();
        break;
    case TAfterConversion::PowerOff:
        c.PowerOff();
        break;
    case TAfterConversion::Nothing:
        break;
    }
}
