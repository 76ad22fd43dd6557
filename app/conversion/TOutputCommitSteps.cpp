/*
 * Takes a finished row's output from its temporary name to the name the row shows. Each file step
 * runs as a door job through TFileDoor while the window waits a slice in WaitFor. A job that
 * outlives the slice goes into FUnderWay, and its callback later lands in StampDone, CommitDone,
 * Renamed or KeptUnnamed. Those callbacks find their row again by the commit pointer in
 * run.Committing, so a row cleared or changed meanwhile sends its commit aside. Outputs whose
 * folder did not answer are kept in run.Kept or FKeptAside, and SaveKeptOutputs retries them once
 * a commit ends late. Callbacks hold only weak pointers to FAlive, so any that arrive after
 * destruction do nothing.
 */
#include "app/conversion/TOutputCommitSteps.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <optional>
#include <utility>

#include "app/catalogue/ProgressText.h"
#include "app/conversion/FailureText.h"
#include "app/conversion/PartialOutput.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"

namespace {

// Sets a flag for the lifetime of a scope.
struct TFlagGuard {
    // SaveKeptOutputs uses this so that FSavingKept drops back to false on every return.
    explicit TFlagGuard(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TFlagGuard() { Flag = false; }
    bool& Flag;
};

// Joins a folder and a name with exactly one slash; an empty folder gives the bare name. For
// example, "out" + "a.mp4" and "out/" + "a.mp4" both give "out/a.mp4".
std::string PathIn(const std::string& AFolder, const std::string& AName) {
    if (AFolder.empty()) return AName;
    return AFolder.back() == '/' ? AFolder + AName : AFolder + "/" + AName;
}

} // namespace

// FAlive holds a pointer to this object, and callbacks capture only a weak_ptr to it, so they
// reach the object only while it exists.
TOutputCommitSteps::TOutputCommitSteps(IOutputCommitHost& ARun)
    : FRun(ARun), FAlive(std::make_shared<TOutputCommitSteps*>(this)) {}

TOutputCommitSteps::~TOutputCommitSteps() {
    // Resetting before the members are destroyed makes the lock() in any later door callback fail.
    FAlive.reset();
}

void TOutputCommitSteps::KeepAside(std::shared_ptr<TOutputCommit> ACommit) {
    FKeptAside.push_back(std::move(ACommit));
}

// Reads and clears the flag in one step, so each deferred save request is reported only once.
bool TOutputCommitSteps::TakeSaveAgain() {
    return std::exchange(FSaveKeptAgain, false);
}

// Each pass waits on the front entry and then removes every entry of that commit, whether or not
// its callback already did, so the loop always advances. Entries that callbacks add during the
// wait are waited for in turn.
void TOutputCommitSteps::WaitUnderWay() {
    while (!FUnderWay.empty()) {
        // Copied so that the values stay valid even if FUnderWay changes during the wait.
        const std::shared_ptr<TOutputCommit> commit = FUnderWay.front().first;
        TFileDoor::TStarted started = FUnderWay.front().second;
        FRun.WaitFor(started);
        std::erase_if(FUnderWay, [&commit](const auto& AWay) { return AWay.first == commit; });
    }
}

void TOutputCommitSteps::RowDone(int ARow) {
    TRowRun& run = FRun.Runs()[static_cast<std::size_t>(ARow)];
    // An input cut short while it was read ends early: its output is
    // not the whole file, whatever the converter says.
    const bool shortOutput = run.Total > 0 && run.Converted >= 0 &&
                             run.Total - run.Converted > std::max<int64_t>(1000000, run.Total / 50);
    // An output counts as short when both counts are known and more than max(1,000,000, Total/50)
    // units were left unconverted. For Total 100,000,000 the limit is 2,000,000, so Converted
    // 97,000,000 is Incomplete and 99,000,000 is Finished.
    run.Outcome = shortOutput ? TRowOutcome::Incomplete : TRowOutcome::Finished;
    FRun.Rows().SetText(ARow, fcProgress, shortOutput ? IncompleteProgressText : "100%");
}

void TOutputCommitSteps::CommitOutput(int ARow) {
    TRowRun& run = FRun.Runs()[static_cast<std::size_t>(ARow)];
    // An empty Partial means the converter wrote straight to the final name, so only its stamp is
    // read. Otherwise the temporary file still has to be renamed.
    if (run.Partial.empty()) {
        // A row says it is done only with its file under the name it shows,
        // looked at on a door thread while the row waits for it.
        const std::string final = FRun.Naming().Folder().PathOf(FRun.Rows().Text(ARow, fcOutputFile));
        // Only a Pending outcome moves to Committing. StampDone acts only on a row that is still
        // Committing.
        if (run.Outcome == TRowOutcome::Pending) run.Outcome = TRowOutcome::Committing;
        FRun.CommitBegun();
        // The job fills this on the door thread. The callback passes it on only when the door
        // answered; StampDone reports an unanswered job as the folder not answering.
        auto stamp = std::make_shared<std::optional<TFileStamp>>();
        TFileDoor::TStarted started = TFileDoor::Instance().Start(
            final, [final, stamp] { *stamp = FileStamp(final); },
            [alive = std::weak_ptr<TOutputCommitSteps*>(FAlive), ARow, final, stamp](bool AAnswered) {
                if (auto self = alive.lock())
                    (*self)->StampDone(ARow, final,
                                       AAnswered ? std::optional<std::optional<TFileStamp>>(*stamp)
                                                 : std::nullopt);
            });
        // True means the job ended within the slice. Otherwise the row shows the held text until
        // the callback comes.
        if (FRun.WaitFor(started)) return;
        FRun.Rows().SetText(ARow, fcProgress, HeldProgressText);
        FRun.AnnounceAfterStep();
        return;
    }
    TCommitPlace place;
    // Taken out of the run; SaveKeptOutputs sets it again from the kept commit before each retry.
    place.Partial = std::exchange(run.Partial, std::string());
    // Done again after the folder did not answer: the commit given up may
    // have ended since, or still be held.
    std::shared_ptr<TOutputCommit> kept = std::exchange(run.Kept, nullptr);
    // Again is set only when a kept output is retried, and TryCommit then never replaces an
    // existing file.
    place.Again = kept != nullptr;
    // A kept commit still running on its door thread is kept again without a box (ATell false).
    // The row ends as Kept and is retried after that commit ends.
    if (kept && kept->Running()) {
        KeepOutput(ARow, kept, false);
        CommitEnded(ARow, true, TCommitEnd::Kept);
        return;
    }
    // In the folder the output was made in, whatever the output folder is now.
    const IOutputCommitHost::TRunFolder folder = FRun.RunFolder();
    // A retry reuses the kept commit's folder handle, path and failure text, so it lands where the
    // output was written even if the output folder has changed.
    place.Folder = kept ? kept->Folder() : folder.Folder;
    place.FolderPath = kept ? kept->FolderPath() : folder.Path;
    place.MakeFailure = kept ? kept->MakeFailure() : folder.MakeFailure;
    // A kept commit that finished late on its own needs no new try. The row takes the final name
    // it got, which may differ from the one shown, and the late answer is handled as if it had
    // just arrived.
    if (kept)
        if (const std::optional<TCommitAnswer> late = kept->TakeLateAnswer(); late && late->Done) {
            FRun.Rows().SetText(ARow, fcOutputFile, FileNameOfPath(kept->Final()));
            CommitAnswered(ARow, kept, place, *late);
            return;
        }
    TryCommit(ARow, place);
}

void TOutputCommitSteps::StampDone(int ARow, const std::string& AFinal,
                                   std::optional<std::optional<TFileStamp>> AStamp) {
    // Balances the CommitBegun in CommitOutput, before any early return.
    FRun.CommitOver();
    // A row that is gone or no longer Committing was cleared or changed meanwhile, so it is left
    // alone. EndIfCommitted still runs.
    if (static_cast<std::size_t>(ARow) >= FRun.Runs().size() ||
        FRun.Runs()[static_cast<std::size_t>(ARow)].Outcome != TRowOutcome::Committing) {
        FRun.EndIfCommitted();
        return;
    }
    TRowRun& run = FRun.Runs()[static_cast<std::size_t>(ARow)];
    run.Outcome = TRowOutcome::Pending;
    // Both layers are set only when the door answered and the file had a stamp. An answer with no
    // stamp means nothing was written; no answer means the folder did not answer.
    if (AStamp && *AStamp) {
        run.Output = AFinal;
        run.OutputStamp = **AStamp;
        CommitEnded(ARow, false, TCommitEnd::Saved);
        return;
    }
    CommitEnded(ARow, false, TCommitEnd::Failed, AStamp ? "转换没有写出任何内容" : FolderNotAnsweringText);
}

void TOutputCommitSteps::TryCommit(int ARow, const TCommitPlace& APlace) {
    // Built from the place's folder path rather than the current naming folder, with the name the
    // row shows now, which Renamed may have changed.
    const std::string final = PathIn(APlace.FolderPath, FRun.Rows().Text(ARow, fcOutputFile));
    // Only the row's own name replaces a file, and never once the folder did not answer.
    const bool replace =
        !APlace.Again &&
        FRun.Naming().Folder().MayReplace(FRun.Rows().OwnName(ARow), FRun.Rows().Text(ARow, fcOutputFile));
    auto commit = std::make_shared<TOutputCommit>(APlace.Folder, APlace.Partial, final, replace,
                                                  APlace.FolderPath, APlace.MakeFailure, APlace.Again);
    commit->SetRecord(FRun.Record());
    {
        TRowRun& run = FRun.Runs()[static_cast<std::size_t>(ARow)];
        // Callbacks find the row again through this pointer. A row that is cleared or reset loses
        // it, and its commit goes aside.
        run.Committing = commit;
        if (run.Outcome == TRowOutcome::Pending) run.Outcome = TRowOutcome::Committing;
    }
    FRun.CommitBegun();
    auto answer = std::make_shared<std::optional<TCommitAnswer>>();
    // The job fills answer. ended turns true when the commit ran to its end, even after the window
    // gave up waiting, so the callback can ask for a save of kept outputs.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        APlace.FolderPath, CommitJob(commit, answer, ended),
        [alive = std::weak_ptr<TOutputCommitSteps*>(FAlive), commit, answer, APlace, ended](bool AAnswered) {
            // A late end replaces nothing, and its answer is kept for the window.
            if (!AAnswered) commit->GiveUp();
            auto self = alive.lock();
            if (!self) return;
            (*self)->CommitDone(commit, APlace, AAnswered ? std::move(*answer) : std::nullopt);
            // Ended meanwhile: the folder answers, and the output takes its name now.
            if (!AAnswered && *ended) (*self)->FRun.SaveKeptLater();
        });
    // If the job is unfinished within the slice, it is recorded for WaitUnderWay.
    if (FRun.WaitFor(started)) return;
    FUnderWay.emplace_back(commit, started);
    // The row says what it waits for.
    FRun.Rows().SetText(ARow, fcProgress, HeldProgressText);
    FRun.AnnounceAfterStep();
}

// Searches only indices present in both Runs and Rows and matches by pointer identity; a reset
// Committing never matches.
int TOutputCommitSteps::CommittingRow(const std::shared_ptr<TOutputCommit>& ACommit) const {
    for (std::size_t i = 0; i < FRun.Runs().size() && i < static_cast<std::size_t>(FRun.Rows().Count()); ++i)
        if (FRun.Runs()[i].Committing == ACommit) return static_cast<int>(i);
    return -1;
}

void TOutputCommitSteps::CommitDone(const std::shared_ptr<TOutputCommit>& ACommit, const TCommitPlace& APlace,
                                    std::optional<TCommitAnswer> AAnswer) {
    // Removed first, because the job is over whichever way it ended.
    std::erase_if(FUnderWay, [&ACommit](const auto& AWay) { return AWay.first == ACommit; });
    FRun.CommitOver();
    const int row = CommittingRow(ACommit);
    if (row < 0) {
        // Its row was cleared or changed meanwhile: saved all the same.
        AsideCommitDone(ACommit, std::move(AAnswer));
        FRun.EndIfCommitted();
        return;
    }
    TRowRun& run = FRun.Runs()[static_cast<std::size_t>(row)];
    run.Committing.reset();
    if (run.Outcome == TRowOutcome::Committing) run.Outcome = TRowOutcome::Pending;
    // No answer means the slice passed and GiveUp ran. The output is kept under its temporary
    // name, and the user is told only on a first try; a retry stays quiet.
    if (!AAnswer) {
        KeepOutput(row, ACommit, !APlace.Again);
        CommitEnded(row, APlace.Again, TCommitEnd::Kept);
        return;
    }
    CommitAnswered(row, ACommit, APlace, *AAnswer);
}

void TOutputCommitSteps::CommitAnswered(int ARow, const std::shared_ptr<TOutputCommit>& ACommit,
                                        const TCommitPlace& APlace, const TCommitAnswer& AAnswer) {
    TRowRun& run = FRun.Runs()[static_cast<std::size_t>(ARow)];
    const std::string& final = ACommit->Final();
    if (AAnswer.Done) {
        // A done commit without a stamp still counts as saved; only the recorded output and stamp
        // are skipped.
        if (AAnswer.Stamp) {
            run.Output = final;
            run.OutputStamp = *AAnswer.Stamp;
        }
        CommitEnded(ARow, APlace.Again, TCommitEnd::Saved);
        return;
    }
    // ENOENT with no partial file left means nothing was written. The folder's own problem text is
    // used when present.
    if (AAnswer.Error == ENOENT && !AAnswer.PartialThere) {
        CommitEnded(ARow, APlace.Again, TCommitEnd::Failed,
                    AAnswer.FolderProblem.empty() ? "转换没有写出任何内容" : AAnswer.FolderProblem);
        return;
    }
    // Any error other than EEXIST fails the row and says where the output was kept. EEXIST goes on
    // to renaming.
    if (AAnswer.Error != EEXIST) {
        const std::string problem =
            AAnswer.FolderProblem.empty() ? ReadableSystemFailure(AAnswer.Error) : AAnswer.FolderProblem;
        CommitEnded(ARow, APlace.Again, TCommitEnd::Failed,
                    problem + KeptOutputText(APlace.FolderPath, AAnswer));
        return;
    }
    // Something took the name during the run: the next free one, looked
    // for on a door thread over a copy of the rows, the row waiting meanwhile.
    run.Committing = ACommit;
    if (run.Outcome == TRowOutcome::Pending) run.Outcome = TRowOutcome::Committing;
    // Put back as the row's commit so that Renamed can find the row. This CommitBegun is matched
    // by the CommitOver in Renamed.
    FRun.CommitBegun();
    auto name = std::make_shared<std::string>();
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        APlace.FolderPath,
        [names = FRun.NamingCopy(), place = FRun.Naming().Folder(), row = ARow,
         own = FRun.Rows().OwnName(ARow), again = APlace.Again, name] {
            // Runs over a copy of the rows' names, so the door thread reads none of the live rows.
            // A retry looks for any free name with FreeRowName; a first try uses RowName.
            const TOutputNaming naming(*names, place);
            *name = again ? naming.FreeRowName(row, own) : naming.RowName(row, own);
        },
        [alive = std::weak_ptr<TOutputCommitSteps*>(FAlive), ACommit, APlace, name](bool AAnswered) {
            if (auto self = alive.lock())
                (*self)->Renamed(ACommit, APlace, AAnswered ? *name : std::string());
        });
    if (FRun.WaitFor(started)) return;
    FUnderWay.emplace_back(ACommit, started);
    FRun.Rows().SetText(ARow, fcProgress, HeldProgressText);
    FRun.AnnounceAfterStep();
}

void TOutputCommitSteps::Renamed(const std::shared_ptr<TOutputCommit>& ACommit, const TCommitPlace& APlace,
                                 const std::string& AName) {
    std::erase_if(FUnderWay, [&ACommit](const auto& AWay) { return AWay.first == ACommit; });
    FRun.CommitOver();
    const int row = CommittingRow(ACommit);
    if (row < 0) {
        // Its row went meanwhile: it takes any free name once a mount answers.
        ACommit->SetAnyFreeName();
        FKeptAside.push_back(ACommit);
        FRun.SaveKeptLater();
        FRun.EndIfCommitted();
        return;
    }
    TRowRun& run = FRun.Runs()[static_cast<std::size_t>(row)];
    run.Committing.reset();
    if (run.Outcome == TRowOutcome::Committing) run.Outcome = TRowOutcome::Pending;
    // No name, or the same name found again, means renaming gets nowhere. The whole output is then
    // kept without its name instead of being tried again.
    if (AName.empty() || AName == FRun.Rows().Text(row, fcOutputFile)) {
        KeepUnnamed(row, ACommit, APlace);
        return;
    }
    // The new name is shown and committed with the same place, so Again and the folder stay as
    // they were. Another EEXIST repeats this round.
    FRun.Rows().SetText(row, fcOutputFile, AName);
    TryCommit(row, APlace);
}

void TOutputCommitSteps::KeepUnnamed(int ARow, const std::shared_ptr<TOutputCommit>& ACommit,
                                     const TCommitPlace& APlace) {
    TRowRun& run = FRun.Runs()[static_cast<std::size_t>(ARow)];
    run.Committing = ACommit;
    if (run.Outcome == TRowOutcome::Pending) run.Outcome = TRowOutcome::Committing;
    FRun.CommitBegun();
    // A whole conversion, kept in its folder all the same: under a visible
    // name where it can take one, else under its own, known to the record.
    const std::string final = ACommit->Final();
    // The record entry is built on the window thread from a throwaway commit that never replaces a
    // file. It is written only when no visible name could be taken.
    std::optional<TKeptOutput> entry;
    if (FRun.Record())
        entry =
            TOutputCommit(APlace.Folder, APlace.Partial, final, false, APlace.FolderPath, APlace.MakeFailure)
                .Entry();
    auto keptAs = std::make_shared<std::string>();
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        APlace.FolderPath,
        [folder = APlace.Folder, partial = APlace.Partial, final, keptAs, record = FRun.Record(), entry] {
            *keptAs = folder->KeepVisible(partial, final);
            // The job ends here if a visible name was taken or there is no record entry to write.
            if (!keptAs->empty() || !entry) return;
            TFileDoor::Visit(record->FileName(), [&] {
                // Keep's error text is not used; the job's only result is keptAs.
                std::string error;
                record->Keep(*entry, error);
            });
        },
        [alive = std::weak_ptr<TOutputCommitSteps*>(FAlive), ACommit, APlace, keptAs](bool AAnswered) {
            if (auto self = alive.lock())
                (*self)->KeptUnnamed(ACommit, APlace, AAnswered ? *keptAs : std::string());
        });
    if (FRun.WaitFor(started)) return;
    FUnderWay.emplace_back(ACommit, started);
    FRun.Rows().SetText(ARow, fcProgress, HeldProgressText);
    FRun.AnnounceAfterStep();
}

void TOutputCommitSteps::KeptUnnamed(const std::shared_ptr<TOutputCommit>& ACommit,
                                     const TCommitPlace& APlace, const std::string& AKeptAs) {
    std::erase_if(FUnderWay, [&ACommit](const auto& AWay) { return AWay.first == ACommit; });
    FRun.CommitOver();
    const int row = CommittingRow(ACommit);
    // The row is gone, so there is nothing to report; only the end check runs.
    if (row < 0) {
        FRun.EndIfCommitted();
        return;
    }
    TRowRun& run = FRun.Runs()[static_cast<std::size_t>(row)];
    run.Committing.reset();
    if (run.Outcome == TRowOutcome::Committing) run.Outcome = TRowOutcome::Pending;
    TCommitAnswer unnamed;
    unnamed.KeptAs = AKeptAs;
    // An empty KeptAs means no visible name was taken or the folder did not answer. The row then
    // names the hidden temporary file instead.
    unnamed.KeptVisible = !unnamed.KeptAs.empty();
    if (!unnamed.KeptVisible) unnamed.KeptAs = FileNameOfPath(APlace.Partial);
    // Whether or not a visible name was taken, the row ends as Failed, and its text says where the
    // output lies.
    CommitEnded(row, APlace.Again, TCommitEnd::Failed,
                "没有可用的输出文件名" + KeptOutputText(APlace.FolderPath, unnamed));
}

void TOutputCommitSteps::CommitEnded(int ARow, bool AAgain, TCommitEnd AEnd, const std::string& AProblem) {
    switch (AEnd) {
    // Saved marks the row done, logs a retry and refreshes the end text. Failed goes to
    // OutputFailed. Kept changes nothing here, because KeepOutput has already set the row.
    case TCommitEnd::Saved:
        RowDone(ARow);
        if (AAgain)
            FRun.Log().Add(FRun.Rows().Text(ARow, fcOutputFile) + ": saved once the output folder answered");
        FRun.EndTextChanged();
        break;
    case TCommitEnd::Failed:
        FRun.OutputFailed(ARow, AProblem);
        FRun.EndTextChanged();
        break;
    case TCommitEnd::Kept:
        break;
    }
    // Inside a wait the caller tells the window once for all it did.
    FRun.AnnounceAfterStep();
    // Every end, Kept included, lets the run check whether all commits are over.
    FRun.EndIfCommitted();
}

void TOutputCommitSteps::KeepOutput(int ARow, std::shared_ptr<TOutputCommit> ACommit, bool ATell) {
    TRowRun& run = FRun.Runs()[static_cast<std::size_t>(ARow)];
    // Copied before ACommit is moved into run.Kept.
    const std::string partial = ACommit->Partial();
    run.Kept = std::move(ACommit);
    // Unsaved marks the row for SaveKeptOutputs, which retries it once the commit is no longer
    // running.
    run.Outcome = TRowOutcome::Unsaved;
    FRun.Rows().SetText(ARow, fcProgress, UnsavedProgressText);
    // Never removed as the program loses its display: it is a whole conversion.
    FRun.KeepFinishedPartial(partial);
    // Retries pass ATell false, so there is no log entry and no second box.
    if (!ATell) return;
    const std::string folder = run.Kept->FolderPath();
    const std::string name = FRun.Rows().Text(ARow, fcOutputFile);
    FRun.Log().Add(FileNameOfPath(FRun.Rows().Text(ARow, fcInputFile)) +
                   ": the output folder did not answer; " + "the output is kept as " + partial);
    // Without a record, the box is shown at once and names the hidden file.
    if (!FRun.Record()) {
        TellKept(name, folder, partial, false);
        return;
    }
    // Known to every later start, which saves it should this program end
    // first; the box says so only once the record took it.
    auto recorded = std::make_shared<bool>(false);
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        FRun.Record()->FileName(),
        [record = FRun.Record(), entry = run.Kept->Entry(), recorded] {
            // A copy under way recorded itself already.
            std::string error;
            *recorded = record->Keep(entry, error, false);
        },
        [alive = std::weak_ptr<TOutputCommitSteps*>(FAlive), record = FRun.Record(), partial, name, folder,
         recorded](bool AAnswered) {
            auto self = alive.lock();
            if (!self) return;
            // If the record did not answer or did not take the entry, this is logged, and the box
            // then asks the user to rename the hidden file.
            if (!AAnswered || !*recorded)
                (*self)->FRun.Log().Add("The record of kept outputs " + record->FileName() +
                                        " did not take " + partial);
            (*self)->TellKept(name, folder, partial, AAnswered && *recorded);
        });
    // The box is shown from the callback, whether within the slice or later, so the result of the
    // wait is not needed.
    FRun.WaitFor(started);
}

void TOutputCommitSteps::TellKept(const std::string& AName, const std::string& AFolder,
                                  const std::string& APartial, bool ARecorded) {
    // Unrecorded, no later start knows of it: the user hears where it is.
    FRun.Tell("暂未保存 " + AName + "：输出目录 " + AFolder +
              " 没有响应。转换好的文件没有丢失，它留在这个目录中，目录恢复响应后即保存为 " + AName +
              "（若此名已被占用则换一个名称）" +
              (ARecorded ? std::string("；本程序下次启动时也会保存它。")
                         : "。在此之前它名为 " + FileNameOfPath(APartial) +
                               "，是个隐藏文件；若本程序在此之前关闭，请自行将它改名为 " + AName + "。"));
}

void TOutputCommitSteps::SaveKeptOutputs() {
    // Nothing is retried while the window is closing.
    if (FRun.Closing()) return;
    // A call during report handling, or while a save pass is already running, is deferred. The
    // flag, read through TakeSaveAgain, asks for one more pass.
    if (FRun.HandlingReports() || FSavingKept) {
        FSaveKeptAgain = true;
        return;
    }
    TFlagGuard saving(FSavingKept);
    bool changed = false;
    for (std::size_t i = 0; i < FRun.Runs().size() && i < static_cast<std::size_t>(FRun.Rows().Count());
         ++i) {
        TRowRun& run = FRun.Runs()[i];
        // Only Unsaved rows whose kept commit has stopped running are retried; running ones wait
        // for their LateEnded.
        if (run.Outcome != TRowOutcome::Unsaved || !run.Kept || run.Kept->Running()) continue;
        // CommitOutput reads Partial to take the rename path and Kept to mark the try as Again.
        run.Partial = run.Kept->Partial();
        CommitOutput(static_cast<int>(i));
        changed = true;
    }
    // Those of rows gone: under their names, or where they are.
    std::vector<std::shared_ptr<TOutputCommit>> waiting;
    // FKeptAside is emptied before the loop, and running commits are put back at the end.
    // Callbacks may add given-up commits to it meanwhile.
    for (std::shared_ptr<TOutputCommit>& kept : std::exchange(FKeptAside, {})) {
        if (kept->Running()) {
            waiting.push_back(std::move(kept));
            continue;
        }
        // A commit that finished late on its own is only reported.
        if (const std::optional<TCommitAnswer> late = kept->TakeLateAnswer(); late && late->Done) {
            AsideAnswered(*kept, *late);
            continue;
        }
        // Again() gives a fresh commit for the same output. FAsideCommits tracks it until its
        // callback comes.
        auto commit = kept->Again();
        auto answer = std::make_shared<std::optional<TCommitAnswer>>();
        auto ended = std::make_shared<std::atomic<bool>>(false);
        FAsideCommits.push_back(commit);
        TFileDoor::TStarted started = TFileDoor::Instance().Start(
            kept->FolderPath(), CommitJob(commit, answer, ended),
            [alive = std::weak_ptr<TOutputCommitSteps*>(FAlive), commit, answer, ended](bool AAnswered) {
                if (!AAnswered) commit->GiveUp();
                auto self = alive.lock();
                if (!self) return;
                (*self)->AsideCommitDone(commit, AAnswered ? std::move(*answer) : std::nullopt);
                if (!AAnswered && *ended) (*self)->FRun.SaveKeptLater();
            });
        // Each aside commit waits its own slice. An unanswered one returns to FKeptAside through
        // AsideCommitDone.
        FRun.WaitFor(started);
    }
    FKeptAside.insert(FKeptAside.end(), waiting.begin(), waiting.end());
    // The window hears once, and only when some row was retried.
    if (changed) FRun.AnnounceChange();
}

std::function<void()>
TOutputCommitSteps::CommitJob(const std::shared_ptr<TOutputCommit>& ACommit,
                              const std::shared_ptr<std::optional<TCommitAnswer>>& AAnswer,
                              const std::shared_ptr<std::atomic<bool>>& AEnded) {
    return [commit = ACommit, answer = AAnswer, ended = AEnded,
            alive = std::weak_ptr<TOutputCommitSteps*>(FAlive)] {
        *answer = commit->Run();
        // When Run gives no answer, neither ended nor LateEnded is set off.
        if (!answer->has_value()) return;
        // A commit the window gave up on that ends once the folder answers:
        // the window hears of it, whatever news of the mount came before.
        *ended = true;
        // Queued to the main thread because the job runs on a door thread; the weak pointer drops
        // the call if the steps object is gone.
        QueueInMainThread([alive, commit] {
            if (auto self = alive.lock()) (*self)->LateEnded(commit);
        });
    };
}

// Only a commit still kept, by a row or aside, triggers a save pass. One whose callback has
// already settled it does nothing.
void TOutputCommitSteps::LateEnded(const std::shared_ptr<TOutputCommit>& ACommit) {
    const bool kept = std::any_of(FRun.Runs().begin(), FRun.Runs().end(),
                                  [&](const TRowRun& ARun) { return ARun.Kept == ACommit; }) ||
                      std::find(FKeptAside.begin(), FKeptAside.end(), ACommit) != FKeptAside.end();
    if (kept) SaveKeptOutputs();
}

void TOutputCommitSteps::AsideCommitDone(const std::shared_ptr<TOutputCommit>& ACommit,
                                         std::optional<TCommitAnswer> AAnswer) {
    std::erase(FAsideCommits, ACommit);
    // Unanswered again, so it goes back into FKeptAside for the next pass.
    if (!AAnswer) {
        FKeptAside.push_back(ACommit);
        return;
    }
    AsideAnswered(*ACommit, *AAnswer);
}

void TOutputCommitSteps::AsideAnswered(const TOutputCommit& ACommit, const TCommitAnswer& AAnswer) {
    // A done commit is only logged. A failure with the output kept somewhere is logged and shown
    // to the user. A failure with nothing kept says nothing.
    if (AAnswer.Done) {
        FRun.Log().Add(AAnswer.Final + ": saved once the output folder answered");
    } else if (!AAnswer.KeptAs.empty()) {
        FRun.Log().Add("An output kept while the output folder did not answer stays in " +
                       ACommit.FolderPath() + " as " + AAnswer.KeptAs);
        const std::string reason =
            AAnswer.FolderProblem.empty() ? ReadableSystemFailure(AAnswer.Error) : AAnswer.FolderProblem;
        FRun.Tell("无法保存 " + FileNameOfPath(ACommit.Final()) + "（输出目录 " + ACommit.FolderPath() +
                  "）：" + reason + KeptOutputText(ACommit.FolderPath(), AAnswer));
    }
}
