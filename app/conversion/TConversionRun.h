#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/conversion/IConversionRunHost.h"
#include "app/conversion/IConverter.h"
#include "app/conversion/IOutputCommitHost.h"
#include "app/conversion/OutputFolderSteps.h"
#include "app/conversion/TOutputFolderHandle.h"
#include "app/conversion/TOutputNaming.h"
#include "app/conversion/TOutputRecord.h"
#include "app/conversion/TRecordTakeOver.h"
#include "app/conversion/TRowRun.h"
#include "app/conversion/TRunRows.h"
#include "media/task/TaskEventInfo.h"
#include "platform/sys/LostDisplay.h"
#include "platform/sys/TFileDoor.h"

// The run of the conversion road, owned by its host; the controller calls it
// from the handlers the window knows (`btnStartClick`, `btnStopClick`,
// `btnPauseClick`, `btnResumeClick`, `FormCloseQuery`). Its work: the
// tasks rebuilt from the rows at Start (Rebuild), the converter started, paused, resumed and
// stopped, its progress and termination reports, the outputs committed under
// their final names, the failure boxes and the run's end.
//
// Everything runs on the GUI thread except Terminate and LeftEndedHandler's
// handler, which the converter may call from any thread.
class TOutputCommitSteps;

class TConversionRun : private IOutputCommitHost {
public:
    // The run sees the rows through ARows and names their outputs by ANaming
    // (whose rows are the same); the three outlive it.
    TConversionRun(IConversionRunHost& AHost, TRunRows ARows, const TOutputNaming& ANaming);
    ~TConversionRun();
    TConversionRun(const TConversionRun&) = delete;
    TConversionRun& operator=(const TConversionRun&) = delete;

    // The record of outputs every start of the program reads (none: nothing
    // is recorded, and a start removes nothing). Read in a door job the start
    // waits a slice for, and taken over off the window (TRecordTakeOver): the
    // outputs runs over kept take their names as their folders answer, and
    // what a run ended at once left goes where its bytes prove it cut short.
    void AttachRecord(std::shared_ptr<const TOutputRecord> ARecord);

    // The rows rebuilt into tasks (Rebuild) and the converter started; the rows that
    // cannot be set up fail on their own. An output folder that does not
    // answer fails them all and the run does not begin: the rows may be
    // started again at once, into that folder or another. The window waits
    // for the folder a slice at most: past it the rows read 等待文件 and
    // the run goes on once the folder answered (a slow share), or fails them
    // once it is taken as not answering.
    void Start();
    void Stop();
    void Pause();
    void Resume();
    // Handles the queued termination reports one at a time, in the order
    // raised. A failed row shows "失败" at once; its box is shown later, on
    // its own (see ShowFailures), so no report ever waits for the user.
    void ProcessReports();
    // Shows the boxes of the rows that failed, one at a time, in the order
    // they failed. Never inside a call into the converter (a wait there
    // serves queued work), never inside another box: it is asked again once
    // that has returned.
    void ShowFailures();
    // A notice the user must read whole, in a box of its own queued with
    // the failed rows' and shown as they are.
    void Tell(const std::string& ANotice) override;
    // Ends the run for good as the window closes. Running conversions are
    // stopped, none waited for; an output that was finished meanwhile keeps
    // its name, every other partial output is removed, on a thread of its own
    // waited for up to CloseRemovalMs (the output folder may be on a mount
    // that stopped answering); no box is shown, no after-conversion action
    // runs, nothing is told to the window.
    void Close();
    static constexpr int CloseRemovalMs = 1000;
    // The list is cleared: nothing of the last run is kept.
    void Clear();
    // A row's settings changed: what an earlier run showed of it goes.
    void Forget(int ARow);
    // Two rows changed places.
    void ExchangeRows(int ARow1, int ARow2);

    // The converter's reports. Progress arrives on the GUI thread; a
    // termination report may come from any thread and is queued.
    void Progress(const TProgressInfo& AInfo);
    void Terminate(const TTerminateInfo& AInfo);

    bool StopRequested() const { return FStopRequested; }
    // Whether the skinned start button comes back at the run's end: after a
    // stop, or once a row left waiting for its file may be converted again.
    bool StartsAgain() const { return FStopRequested || FHeldRowFreed; }
    // What the converter tells, on any thread, as a conversion let go ends:
    // the rows waiting for their files are looked at again on the GUI
    // thread (HeldEnded), unless the run is gone by then.
    IConverter::TLeftEndedHandler LeftEndedHandler();
    bool Closing() const override { return FClosing; }

private:
    // What the steps that commit a finished output ask of the run.
    TRunRows& Rows() override { return FRows; }
    std::vector<TRowRun>& Runs() override { return FRuns; }
    const TOutputNaming& Naming() const override { return FNaming; }
    TRunFolder RunFolder() const override { return {FFolder, FFolderPath, FFolderMakeFailure}; }
    const std::shared_ptr<const TOutputRecord>& Record() const override { return FRecord; }
    TConversionLog& Log() override { return FHost.Log(); }
    void AnnounceChange() override { FHost.AnnounceChange(); }
    void AnnounceAfterStep() override;
    bool HandlingReports() const override { return FHandlingReports; }
    void CommitBegun() override { ++FCommits; }
    void CommitOver() override { --FCommits; }
    void OutputFailed(int ARow, const std::string& AReason) override;
    void KeepFinishedPartial(const std::string& APartial) override;
    void SaveKeptLater() override { Later(&TConversionRun::SaveKeptOutputs); }

    // What the start's job in the output folder found; Start nothing when
    // the folder did not answer.
    struct TFolderAnswer {
        std::optional<TFolderStart> Start;
        TOutputNaming::TDiskLooks Looks; // what the rows' names met on the disk
        std::string Folder;
        std::vector<std::string> Stamped; // the finished outputs' paths, in Start's stamps' order
        bool NoteLive = false;            // the folder was to be noted in the record
        // By row, the temporary output made for it by an exclusive create
        // (empty: none), or why none could be made (an errno value).
        std::vector<std::string> Partials;
        std::vector<int> PartialErrors;
    };
    // Holds the count of calls into the converter that may serve queued work.
    struct TConverterCall {
        explicit TConverterCall(TConversionRun& ARun);
        ~TConverterCall();
        TConversionRun& Run;
    };

    void HandleReport(const TTerminateInfo& AInfo);
    // What names the rows (their inputs, output names and own names), for a
    // naming on a door thread.
    std::shared_ptr<TFileList> NamingCopy() const override;
    // The run's end, once it came and no output is being committed.
    void EndIfCommitted() override;
    // Waits for a door job the window's slice, or, while closing, until it
    // ends or is held: true once its Done ran.
    bool WaitFor(TFileDoor::TStarted& AStarted) override;
    // Commits the outputs kept while the folder did not answer, once a
    // mount answers again (TOutputCommitSteps).
    void SaveKeptOutputs();
    // The run's end in the status bar, from what the rows show.
    std::string EndText() const;
    // A kept output saved after the run's end: the end's text says so.
    void EndTextChanged() override;
    // Whether the row finished in an earlier run and its output is still
    // there, whole, under the name it shows: a new start leaves it alone.
    // Found by the start's call through the door.
    bool StillDone(int ARow) const;
    // The output folder made, cleared and held, and the rows' names checked
    // against it, in one job through the door; FolderStarted follows.
    void PrepareFolder();
    // The start goes on once the output folder answered, or fails its rows
    // once it is taken as not answering.
    void FolderStarted(TFolderAnswer AAnswer);
    void ApplyFolderStart(const TFolderAnswer& AAnswer);
    // Rebuilds every task from the rows; a row that cannot be set up is kept
    // aside with its reason and fails on its own when the run starts. A row
    // an earlier run finished, its output still there under the name it
    // shows, gets no task: it stays done; so does a row whose output waits
    // for the folder to answer. When the folder did not answer, every row to
    // convert fails with that reason. ALooks: what the names met on the disk.
    void Rebuild(TOutputNaming::TDiskLooks& ALooks);
    // The rows of the start that would be converted, the run's memory of each.
    void ResetRuns();
    // Removes APartials through the door, the window waiting a slice; until
    // they are known gone they are left for the close or the next start.
    void RemoveInFolder(const std::vector<std::string>& APartials);
    // Removes the row's partial output, wherever its folder went, and the
    // size it showed.
    void RemovePartial(int ARow);
    // A row whose conversion was let go still running: its thread removes
    // the partial output as it ends; the program's end removes it too.
    void LeavePartial(int ARow);
    // Removes the partial outputs of the conversions let go that have ended.
    void RemoveLetGoPartials();
    // The temporary output the start's look made for row ARow, taken; empty
    // when it made none (its error in AError, 0 when it did not name the row).
    std::string TakePartial(int ARow, int& AError);
    // A row the converter failed: its box says the input's name, or for a
    // failed write the output's own name and folder, with the folder's own
    // trouble where it has one (why it could not be made at the start, that
    // it is gone, or the system's cause: a link loop, a mount gone), looked
    // at through the door.
    void ConverterFailed(int ARow, const std::string& AMessage);
    void FolderProblemTold(int ARow, const std::string& AMessage, const std::string& AProblem);
    std::string OutputFailureText(int ARow, const std::string& AReason) const;
    // The row fails; its box (AMessage) is shown later unless ABox is false.
    void RowFailed(int ARow, const std::string& AMessage, bool ABox = true);
    // The rows waiting for a file no conversion let go still reads are
    // stopped ones again, and may be converted.
    void HeldEnded();
    // Runs a step on the GUI thread later, unless the run is gone by then.
    void Later(void (TConversionRun::*AStep)());
    // The row of a task of the run; -1 for the run's end, -2 for none. Under FReportsLock.
    int TaskRow(int ATaskIndex) const;
    void Finish();

    IConversionRunHost& FHost;
    TRunRows FRows;
    const TOutputNaming& FNaming;
    // The output folder the run's partial outputs are made in, held from the
    // start; set on the GUI thread under FLiveLock.
    std::shared_ptr<const TOutputFolderHandle> FFolder = std::make_shared<const TOutputFolderHandle>();
    std::string FFolderPath; // the output folder the run started in
    std::shared_ptr<const TOutputRecord> FRecord;
    std::unique_ptr<TRecordTakeOver> FTakeOver;
    // By row, what the start's look made for the rebuild (TFolderAnswer).
    std::vector<std::string> FPrepared;
    std::vector<int> FPreparedErrors;
    std::string FEndText;                // the status text the run's end set
    std::vector<std::string> FLiveNoted; // the folders the record knows this process writes in
    bool FStopRequested = false;
    bool FHeldRowFreed = false;     // since the start, a row waiting for its file was freed
    bool FStarting = false;         // the start waits for the output folder
    bool FEndWaiting = false;       // the run ended while outputs were being committed
    int FCommits = 0;               // the rows' commits, and looks for their boxes, under way
    bool FDoneInline = false;       // a door job's Done runs inside WaitFor
    std::string FFolderMakeFailure; // why the output folder could not be made at the start
    bool FFolderSilent = false;     // it did not answer at the start
    std::vector<bool> FStillDone;   // by row, at the start
    uint64_t FDoorListener = 0;
    bool FClosing = false;
    // By row, from the start of a run until the list is cleared.
    std::vector<TRowRun> FRuns;
    // Failure texts whose box has not been shown yet, oldest first.
    std::deque<std::string> FFailures;
    bool FShowingFailure = false;
    int FConverterCalls = 0;

    std::mutex FReportsLock;
    // Reports by row (the converter's task indexes translated), in the order raised.
    std::deque<TTerminateInfo> FReports;
    // The row of each task of the run; rows that failed at the start have none.
    std::vector<int> FTaskRows;
    // The failure reports of the rows the last rebuild could not set up.
    std::vector<TTerminateInfo> FStartFailures;
    bool FHandlingReports = false;
    // Cleared on destruction, so a report queued to the GUI thread after
    // that finds nobody to call.
    std::shared_ptr<TConversionRun*> FAlive;
    std::unique_ptr<TOutputCommitSteps> FCommitSteps;

    // Every temporary output of the last rebuild, for a display lost while
    // they are written: they are removed as the program ends, from whichever
    // thread found the display gone (one committed meanwhile is no longer there).
    mutable std::mutex FLiveLock;
    std::vector<std::string> FLivePartials;
    // The partial outputs of conversions let go, of this run or an earlier one.
    std::vector<std::string> FLeftPartials;
    // A partial output of a conversion let go, removed once that conversion
    // has ended (HeldEnded): the converter removes only what it opened
    // itself, and a conversion held before it opened its output leaves the
    // one the start's look made. On the GUI thread.
    struct TLetGo {
        std::string Input;
        std::string Partial;
        std::shared_ptr<const TOutputFolderHandle> Folder;
        std::string FolderPath;
    };
    std::vector<TLetGo> FLetGo;
    TLostDisplayActionId FLostDisplayAction = 0;
    void RemoveLivePartials();
};
