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
#include "platform/sys/MainThread.h"
#include "platform/sys/RunWithin.h"
#include "platform/sys/TFileDoor.h"

#include <unistd.h>

namespace {

const char* const EndOfRunText =
    "所有视频转换完成！如需转换其他视频文件，您可以点击“清空”按钮“清空”转换列表，然后进行添加文件。";
const char* const FolderNotAnsweringText = "输出目录无响应";

// Sets a flag for the lifetime of a scope.
struct TFlagGuard {
    explicit TFlagGuard(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TFlagGuard() { Flag = false; }
    bool& Flag;
};

} // namespace

TConversionRun::TConversionRun(IConversionRunHost& AHost, TRunRows ARows, const TOutputNaming& ANaming)
    : FHost(AHost), FRows(ARows), FNaming(ANaming), FAlive(std::make_shared<TConversionRun*>(this)) {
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

void TConversionRun::AttachRecord(std::shared_ptr<const TOutputRecord> ARecord) {
    FRecord = std::move(ARecord);
    if (!FRecord) return;
    struct TRead {
        std::optional<TOutputRecordEntries> Entries;
        std::string Error;
    };
    const auto record = FRecord;
    const auto read = TFileDoor::Instance().Run<TRead>(record->FileName(), [record] {
        TRead answer;
        answer.Entries = record->Read(answer.Error);
        return answer;
    });
    if (!read) {
        FHost.Log().Add("The record of kept outputs " + record->FileName() + " does not answer");
        return;
    }
    if (!read->Error.empty()) FHost.Log().Add("The record of kept outputs: " + read->Error);
    if (read->Entries) TakeOverRecord(*read->Entries);
}

void TConversionRun::TakeOverRecord(const TOutputRecordEntries& AEntries) {
    const long self = static_cast<long>(getpid());
    for (const TKeptOutput& kept : AEntries.Kept) {
        // Another program running saves its own.
        if (kept.Pid == self || ProcessRunning(kept.Pid)) continue;
        const std::string folder = kept.Folder.back() == '/' ? kept.Folder : kept.Folder + "/";
        auto commit = std::make_shared<TOutputCommit>(std::make_shared<const TOutputFolderHandle>(),
                                                      folder + kept.Partial, folder + kept.Final, false,
                                                      kept.Folder, std::string(), true);
        commit->SetRecord(FRecord);
        commit->SetAnyFreeName();
        if (kept.Copying) commit->SetIncompleteCopy(kept.CopyDevice, kept.CopyInode);
        FKeptAside.push_back(std::move(commit));
    }
    if (!FKeptAside.empty()) Later(&TConversionRun::SaveKeptOutputs);
    // The leftovers of a program ended at once go from each folder it wrote
    // in, off the window: a folder may not answer.
    for (const TLiveFolder& live : AEntries.Live) {
        if (live.Pid == self || ProcessRunning(live.Pid)) continue;
        const auto record = FRecord;
        auto removed = std::make_shared<int>(0);
        TFileDoor::Instance().Start(
            live.Folder,
            [record, live, removed] {
                std::string error;
                *removed = RemoveLeftovers(live.Folder, record.get(), error);
                if (error.empty())
                    record->Change(
                        [&live](TOutputRecordEntries& AEntries) { std::erase(AEntries.Live, live); }, error);
            },
            [alive = std::weak_ptr<TConversionRun*>(FAlive), live, removed](bool AAnswered) {
                auto self = alive.lock();
                if (!self || !AAnswered || *removed == 0) return;
                (*self)->FHost.Log().Add("Removed " + std::to_string(*removed) +
                                         " unfinished output(s) of an earlier run from " + live.Folder);
            });
    }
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

void TConversionRun::Rebuild() {
    IConversionRunHost& c = FHost;
    c.Converter().ClearTasks();
    PrepareFolder();
    FStartFailures.clear();
    // A row an earlier run finished, its output still whole under the name it
    // shows, is not converted again: only a stopped run can be started again.
    std::vector<TRowRun> runs(static_cast<std::size_t>(FRows.Count()));
    for (std::size_t i = 0; i < runs.size() && i < FRuns.size(); ++i)
        if (StillDone(static_cast<int>(i)) || FRuns[i].Outcome == TRowOutcome::Unsaved)
            runs[i] = std::move(FRuns[i]);
    FRuns = std::move(runs);
    std::vector<int> taskRows;
    // Checked again: another row or a file may have taken the name since.
    FNaming.ForEachRowName(true, [&](int i, const std::string& name) {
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
        // Written under a temporary name; the final one comes with a good end.
        const std::string partial = NewPartial(i, name);
        if (failure.empty() && !c.Converter().SetOutputFile(task, partial, output)) {
            reason = c.Converter().LastErrMsg();
            failure = "***Cannot do convert, error: " + reason;
            // Its failure names the output by its own name, not this one.
            FRuns[static_cast<std::size_t>(i)].Partial = partial;
            // The last task added: the tasks before it keep their indexes.
            c.Converter().RemoveTask(task);
        }
        if (!failure.empty()) {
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
    });
    {
        std::lock_guard lock(FReportsLock);
        FTaskRows = std::move(taskRows);
    }
    std::lock_guard lock(FLiveLock);
    FLivePartials.clear();
    for (const TRowRun& run : FRuns)
        if (!run.Partial.empty()) FLivePartials.push_back(run.Partial);
}

void TConversionRun::PrepareFolder() {
    IConversionRunHost& c = FHost;
    const std::string folder = FNaming.Folder().Path();
    // The finished rows' outputs, stamped in the same call.
    const auto rows = static_cast<std::size_t>(FRows.Count());
    std::vector<std::string> finished(rows);
    for (std::size_t i = 0; i < rows && i < FRuns.size(); ++i) {
        const std::string shown = FNaming.Folder().PathOf(FRows.Text(static_cast<int>(i), fcOutputFile));
        if (FRuns[i].Outcome == TRowOutcome::Finished && FRuns[i].Output == shown) finished[i] = shown;
    }
    const bool noteLive =
        FRecord && std::find(FLiveNoted.begin(), FLiveNoted.end(), folder) == FLiveNoted.end();
    const auto start =
        TFileDoor::Instance().Run<TFolderStart>(folder, [folder, finished, record = FRecord, noteLive] {
            return StartOutputFolder(folder, finished, record.get(), noteLive);
        });
    FFolderPath = folder;
    FFolderSilent = !start;
    FFolderMakeFailure.clear();
    FStillDone.assign(rows, false);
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
        else if (noteLive)
            FLiveNoted.push_back(folder);
        for (std::size_t i = 0; i < rows && i < FRuns.size(); ++i)
            FStillDone[i] = start->Stamps[i] && *start->Stamps[i] == FRuns[i].OutputStamp;
    }
    // The lost display's clean-up reads it from another thread.
    std::lock_guard lock(FLiveLock);
    FFolder = start ? start->Folder : std::make_shared<const TOutputFolderHandle>();
}

bool TConversionRun::RemoveInFolder(const std::string& APartial) {
    return TFileDoor::Instance()
        .Run<bool>(FFolderPath, [folder = FFolder, APartial] { return folder->RemovePartial(APartial); })
        .has_value();
}

std::string TConversionRun::NewPartial(int ARow, const std::string& AName) const {
    std::vector<std::string> left;
    {
        std::lock_guard lock(FLiveLock);
        left = FLeftPartials;
    }
    // Nor the name of an output kept while the folder did not answer.
    for (const TRowRun& run : FRuns)
        if (run.Kept) left.push_back(run.Kept->Partial());
    for (const auto& kept : FKeptAside)
        left.push_back(kept->Partial());
    // Numbered past the rows, so no two rows' names meet.
    const int rows = std::max(1, FRows.Count());
    for (int serial = ARow;; serial += rows) {
        std::string partial = FNaming.Folder().PathOf(PartialOutputName(AName, serial));
        if (std::find(left.begin(), left.end(), partial) == left.end()) return partial;
    }
}

int TConversionRun::TaskRow(int ATaskIndex) const {
    if (ATaskIndex == -1) return -1;
    return ATaskIndex >= 0 && ATaskIndex < static_cast<int>(FTaskRows.size())
               ? FTaskRows[static_cast<std::size_t>(ATaskIndex)]
               : -2;
}

void TConversionRun::Start() {
    IConversionRunHost& c = FHost;
    // The reports of the run before belong to it, not to the new one.
    ProcessReports();
    static constexpr TThreadPriority priorities[] = {TThreadPriority::tpIdle, TThreadPriority::tpLowest,
                                                     TThreadPriority::tpLower, TThreadPriority::tpNormal};
    const TRunSettings settings = c.RunSettings();
    c.Converter().SetThreadPriority(settings.PriorityIndex >= 0 && settings.PriorityIndex < 4
                                        ? priorities[settings.PriorityIndex]
                                        : TThreadPriority::tpNormal);
    Rebuild();
    for (int i = 0; i < FRows.Count(); ++i) {
        const TRowOutcome outcome = FRuns[static_cast<std::size_t>(i)].Outcome;
        if (outcome != TRowOutcome::Finished && outcome != TRowOutcome::Unsaved)
            for (int column = fcProgress; column <= fcCurrentSize; ++column)
                FRows.SetText(i, static_cast<TFileRowColumn>(column), "");
        // A row whose last conversion still waits for its file is not started.
        if (outcome == TRowOutcome::Held) FRows.SetText(i, fcProgress, HeldProgressText);
    }
    FStopRequested = false;
    FHeldRowFreed = false;
    c.SetStatusText({});
    c.EnterState(TRunState::Converting);
    // The rows that could not be set up fail at once; the others run. An
    // output folder that does not answer fails them all, in one box.
    for (const TTerminateInfo& failure : FStartFailures)
        if (FFolderSilent)
            RowFailed(failure.TaskIndex, {}, false);
        else
            HandleReport(failure);
    if (FFolderSilent && !FStartFailures.empty())
        Tell("输出目录 " + FFolderPath + "（无响应）：" + std::to_string(FStartFailures.size()) +
             " 个文件没有转换。存放输出目录的磁盘或网络位置没有响应，请检查后再开始转换，或选择其他输出目录"
             "。");
    if (FFolderSilent) {
        // Nothing ran: the list is as before the start, its commands with it.
        c.EnterState(TRunState::Listed);
        c.SetStatusText("输出目录 " + FFolderPath + " 无响应，没有转换任何文件。");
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
        c.Converter().Start(std::max(1, settings.ThreadCount));
    } else {
        Later(&TConversionRun::ProcessReports);
    }
}

void TConversionRun::Stop() {
    FStopRequested = true;
    FHost.EnterState(TRunState::Stopped);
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
    if (std::exchange(FSaveKeptAgain, false)) Later(&TConversionRun::SaveKeptOutputs);
}

void TConversionRun::HandleReport(const TTerminateInfo& AInfo) {
    TRunRows& files = FRows;
    // AInfo.TaskIndex is the row here (-1 the run's end).
    if (AInfo.TaskIndex == -1) {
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
        const std::string text = FailureText(row, AInfo.ExceptionMsg);
        RemovePartial(row);
        RowFailed(row, text);
    } else if (AInfo.Finished) {
        std::string problem;
        switch (CommitOutput(row, problem)) {
        case TCommitEnd::Saved:
            RowDone(row);
            break;
        case TCommitEnd::Failed:
            RowFailed(row, OutputFailureText(row, problem));
            break;
        case TCommitEnd::Kept:
            break;
        }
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

void TConversionRun::RowDone(int ARow) {
    TRowRun& run = FRuns[static_cast<std::size_t>(ARow)];
    // An input cut short while it was read ends early: its output is
    // not the whole file, whatever the converter says.
    const bool shortOutput = run.Total > 0 && run.Converted >= 0 &&
                             run.Total - run.Converted > std::max<int64_t>(1000000, run.Total / 50);
    run.Outcome = shortOutput ? TRowOutcome::Incomplete : TRowOutcome::Finished;
    FRows.SetText(ARow, fcProgress, shortOutput ? IncompleteProgressText : "100%");
}

TConversionRun::TCommitEnd TConversionRun::CommitOutput(int ARow, std::string& AProblem) {
    TRowRun& run = FRuns[static_cast<std::size_t>(ARow)];
    TFileDoor& door = TFileDoor::Instance();
    if (run.Partial.empty()) {
        // A row says it is done only with its file under the name it shows.
        const std::string final = FNaming.Folder().PathOf(FRows.Text(ARow, fcOutputFile));
        const auto stamp = door.Run<std::optional<TFileStamp>>(final, [final] { return FileStamp(final); });
        if (stamp && *stamp) {
            run.Output = final;
            run.OutputStamp = **stamp;
            return TCommitEnd::Saved;
        }
        AProblem = stamp ? "转换没有写出任何内容" : FolderNotAnsweringText;
        return TCommitEnd::Failed;
    }
    const std::string partial = std::exchange(run.Partial, std::string());
    // Done again after the folder did not answer: the commit given up may
    // have ended since, or still be held.
    std::shared_ptr<TOutputCommit> kept = std::exchange(run.Kept, nullptr);
    const bool again = kept != nullptr;
    if (kept && kept->Running()) {
        KeepOutput(ARow, kept, false);
        return TCommitEnd::Kept;
    }
    std::optional<TCommitAnswer> late = kept ? kept->TakeLateAnswer() : std::nullopt;
    // In the folder the output was made in, whatever the output folder is now.
    const auto folder = kept ? kept->Folder() : FFolder;
    const std::string folderPath = kept ? kept->FolderPath() : FFolderPath;
    const std::string makeFailure = kept ? kept->MakeFailure() : FFolderMakeFailure;
    const auto pathOf = [&folderPath](const std::string& AName) {
        if (folderPath.empty()) return AName;
        return folderPath.back() == '/' ? folderPath + AName : folderPath + "/" + AName;
    };
    for (;;) {
        std::string final = pathOf(FRows.Text(ARow, fcOutputFile));
        std::optional<TCommitAnswer> answer;
        if (late && late->Done) {
            answer = late;
            final = kept->Final();
            FRows.SetText(ARow, fcOutputFile, FileNameOfPath(final));
        } else {
            // Only the row's own name replaces a file, and never once the
            // folder did not answer.
            const bool replace =
                !again && FNaming.Folder().MayReplace(FRows.OwnName(ARow), FRows.Text(ARow, fcOutputFile));
            auto commit = std::make_shared<TOutputCommit>(folder, partial, final, replace, folderPath,
                                                          makeFailure, again);
            commit->SetRecord(FRecord);
            answer = door.Run<std::optional<TCommitAnswer>>(folderPath, [commit] { return commit->Run(); })
                         .value_or(std::nullopt);
            if (!answer) {
                commit->GiveUp();
                KeepOutput(ARow, commit, !again);
                return TCommitEnd::Kept;
            }
        }
        late.reset();
        if (answer->Done) {
            if (answer->Stamp) {
                run.Output = final;
                run.OutputStamp = *answer->Stamp;
            }
            return TCommitEnd::Saved;
        }
        if (answer->Error == ENOENT && !answer->PartialThere) {
            AProblem = answer->FolderProblem.empty() ? "转换没有写出任何内容" : answer->FolderProblem;
            return TCommitEnd::Failed;
        }
        if (answer->Error != EEXIST) {
            AProblem = answer->FolderProblem.empty() ? ReadableFailure(std::strerror(answer->Error))
                                                     : answer->FolderProblem;
            AProblem += KeptText(folderPath, *answer);
            return TCommitEnd::Failed;
        }
        // Something took the name during the run: the next free one.
        const std::string name = again ? FNaming.FreeRowName(ARow, FRows.OwnName(ARow))
                                       : FNaming.RowName(ARow, FRows.OwnName(ARow));
        if (name.empty() || name == FRows.Text(ARow, fcOutputFile)) {
            // A whole conversion, kept in its folder all the same.
            TCommitAnswer unnamed;
            unnamed.KeptAs =
                door.Run<std::string>(
                        folderPath, [folder, partial, final] { return folder->KeepVisible(partial, final); })
                    .value_or(std::string());
            unnamed.KeptVisible = !unnamed.KeptAs.empty();
            if (!unnamed.KeptVisible) {
                unnamed.KeptAs = FileNameOfPath(partial);
                if (FRecord) {
                    TOutputCommit named(folder, partial, final, false, folderPath, makeFailure);
                    door.Run<bool>(FRecord->FileName(), [record = FRecord, entry = named.Entry()] {
                        std::string error;
                        return record->Keep(entry, error);
                    });
                }
            }
            AProblem = "没有可用的输出文件名" + KeptText(folderPath, unnamed);
            return TCommitEnd::Failed;
        }
        FRows.SetText(ARow, fcOutputFile, name);
    }
}

std::string TConversionRun::KeptText(const std::string& AFolder, const TCommitAnswer& AAnswer) const {
    if (AAnswer.KeptAs.empty()) return {};
    return "（转换好的文件留在 " + (AAnswer.KeptFolder.empty() ? AFolder : AAnswer.KeptFolder) + "，名为 " +
           AAnswer.KeptAs + (AAnswer.KeptVisible ? "" : "，是个隐藏文件") + "）";
}

void TConversionRun::KeepOutput(int ARow, std::shared_ptr<TOutputCommit> ACommit, bool ATell) {
    TRowRun& run = FRuns[static_cast<std::size_t>(ARow)];
    const std::string partial = ACommit->Partial();
    run.Kept = std::move(ACommit);
    run.Outcome = TRowOutcome::Unsaved;
    FRows.SetText(ARow, fcProgress, UnsavedProgressText);
    {
        // Never removed as the program loses its display: it is a whole conversion.
        std::lock_guard lock(FLiveLock);
        std::erase(FLivePartials, partial);
    }
    if (!ATell) return;
    const std::string folder = run.Kept->FolderPath();
    FHost.Log().Add(FileNameOfPath(FRows.Text(ARow, fcInputFile)) + ": the output folder did not answer; " +
                    "the output is kept as " + partial);
    // Known to every later start, which saves it should this program end first.
    if (FRecord) {
        const bool recorded = TFileDoor::Instance()
                                  .Run<bool>(FRecord->FileName(),
                                             [record = FRecord, entry = run.Kept->Entry()] {
                                                 // A copy under way recorded itself already.
                                                 std::string error;
                                                 return record->Keep(entry, error, false);
                                             })
                                  .value_or(false);
        if (!recorded)
            FHost.Log().Add("The record of kept outputs " + FRecord->FileName() + " did not take " + partial);
    }
    if (FClosing) return;
    const std::string name = FRows.Text(ARow, fcOutputFile);
    FFailures.push_back("暂未保存 " + name + "：输出目录 " + folder +
                        " 没有响应。转换好的文件没有丢失，它留在这个目录中，目录恢复响应后即保存为 " + name +
                        "（若此名已被占用则换一个名称）；本程序下次启动时也会保存它。");
    Later(&TConversionRun::ShowFailures);
}

void TConversionRun::SaveKeptOutputs() {
    if (FClosing) return;
    if (FHandlingReports || FSavingKept) {
        FSaveKeptAgain = true;
        return;
    }
    TFlagGuard saving(FSavingKept);
    bool changed = false;
    for (std::size_t i = 0; i < FRuns.size() && i < static_cast<std::size_t>(FRows.Count()); ++i) {
        TRowRun& run = FRuns[i];
        if (run.Outcome != TRowOutcome::Unsaved || !run.Kept || run.Kept->Running()) continue;
        const int row = static_cast<int>(i);
        run.Partial = run.Kept->Partial();
        std::string problem;
        switch (CommitOutput(row, problem)) {
        case TCommitEnd::Saved:
            RowDone(row);
            FHost.Log().Add(FRows.Text(row, fcOutputFile) + ": saved once the output folder answered");
            changed = true;
            break;
        case TCommitEnd::Failed:
            RowFailed(row, OutputFailureText(row, problem));
            changed = true;
            break;
        case TCommitEnd::Kept:
            break;
        }
    }
    // Those of rows gone: under their names, or where they are.
    std::vector<std::shared_ptr<TOutputCommit>> waiting;
    for (std::shared_ptr<TOutputCommit>& kept : std::exchange(FKeptAside, {})) {
        if (kept->Running()) {
            waiting.push_back(std::move(kept));
            continue;
        }
        std::optional<TCommitAnswer> answer = kept->TakeLateAnswer();
        if (!answer || !answer->Done) {
            auto commit = kept->Again();
            answer =
                TFileDoor::Instance()
                    .Run<std::optional<TCommitAnswer>>(kept->FolderPath(), [commit] { return commit->Run(); })
                    .value_or(std::nullopt);
            if (!answer) {
                commit->GiveUp();
                waiting.push_back(std::move(commit));
                continue;
            }
        }
        if (answer->Done) {
            FHost.Log().Add(answer->Final + ": saved once the output folder answered");
        } else if (!answer->KeptAs.empty()) {
            FHost.Log().Add("An output kept while the output folder did not answer stays in " +
                            kept->FolderPath() + " as " + answer->KeptAs);
            const std::string reason = answer->FolderProblem.empty()
                                           ? ReadableFailure(std::strerror(answer->Error))
                                           : answer->FolderProblem;
            Tell("无法保存 " + FileNameOfPath(kept->Final()) + "（输出目录 " + kept->FolderPath() + "）：" +
                 reason + KeptText(kept->FolderPath(), *answer));
        }
    }
    FKeptAside.insert(FKeptAside.end(), waiting.begin(), waiting.end());
    if (changed) FHost.AnnounceChange();
}

bool TConversionRun::StillDone(int ARow) const {
    return static_cast<std::size_t>(ARow) < FStillDone.size() && FStillDone[static_cast<std::size_t>(ARow)];
}

std::string TConversionRun::FailureText(int ARow, const std::string& AMessage) const {
    const TRunRows& files = FRows;
    // The temporary name means nothing to the user: the output's own takes its place.
    std::string message = AMessage;
    bool output = IsOutputFailure(message);
    const std::string& partial = FRuns[static_cast<std::size_t>(ARow)].Partial;
    const std::string final = FNaming.Folder().PathOf(files.Text(ARow, fcOutputFile));
    if (!partial.empty())
        for (auto at = message.find(partial); at != std::string::npos; at = message.find(partial, at)) {
            message.replace(at, partial.size(), final);
            at += final.size();
            output = true;
        }
    if (!output)
        return "无法转换 " + FileNameOfPath(files.Text(ARow, fcInputFile)) + "：" +
               ReadableReadFailure(message);
    if (const std::string problem = OutputFolderProblem(); !problem.empty())
        return OutputFailureText(ARow, problem + "（" + message + "）");
    return OutputFailureText(ARow, ReadableFailure(message));
}

std::string TConversionRun::OutputFailureText(int ARow, const std::string& AReason) const {
    return "无法保存 " + FRows.Text(ARow, fcOutputFile) + "（输出目录 " + FNaming.Folder().Path() + "）：" +
           AReason;
}

std::string TConversionRun::OutputFolderProblem() const {
    const std::string folder = FNaming.Folder().Path();
    const std::string makeFailure = FFolderMakeFailure;
    return TFileDoor::Instance()
        .Run<std::string>(folder,
                          [folder, makeFailure] { return OutputFolderProblemAt(folder, makeFailure); })
        .value_or(FolderNotAnsweringText);
}

void TConversionRun::RemovePartial(int ARow) {
    TRowRun& run = FRuns[static_cast<std::size_t>(ARow)];
    // The row shows no size of a file that is gone.
    FRows.SetText(ARow, fcCurrentSize, "");
    if (run.Partial.empty()) return;
    const std::string partial = std::exchange(run.Partial, std::string());
    // Not answering: it goes as the program closes, or at its next start.
    if (!RemoveInFolder(partial)) {
        std::lock_guard lock(FLiveLock);
        FLeftPartials.push_back(partial);
    }
}

void TConversionRun::LeavePartial(int ARow) {
    TRowRun& run = FRuns[static_cast<std::size_t>(ARow)];
    FRows.SetText(ARow, fcCurrentSize, "");
    if (run.Partial.empty()) return;
    std::lock_guard lock(FLiveLock);
    FLeftPartials.push_back(std::exchange(run.Partial, std::string()));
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
    if (auto& kept = FRuns[static_cast<std::size_t>(ARow)].Kept) FKeptAside.push_back(std::move(kept));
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
        if (run.Kept) FKeptAside.push_back(std::move(run.Kept));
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

void TConversionRun::Finish() {
    IConversionRunHost& c = FHost;
    if (!RunActive(c.State())) return; // no run of ours is active
    c.EnterState(TRunState::Finished);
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
    if (stopped == 0 && failed == 0 && incomplete == 0 && unsaved == 0) {
        c.SetStatusText(EndOfRunText);
    } else {
        c.SetStatusText(
            "转换结束：" + std::to_string(stopped) + " 个文件已停止，" + std::to_string(failed) +
            " 个文件转换失败" +
            (incomplete > 0 ? "，" + std::to_string(incomplete) + " 个文件不完整" : std::string()) +
            (unsaved > 0 ? "，" + std::to_string(unsaved) + " 个文件等输出目录响应后保存" : std::string()) +
            "。");
    }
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
