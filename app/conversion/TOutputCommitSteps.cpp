#include "app/conversion/TOutputCommitSteps.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

#include "app/catalogue/ProgressText.h"
#include "app/conversion/FailureText.h"
#include "app/conversion/PartialOutput.h"
#include "platform/sys/TFileDoor.h"

namespace {

// Sets a flag for the lifetime of a scope.
struct TFlagGuard {
    explicit TFlagGuard(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TFlagGuard() { Flag = false; }
    bool& Flag;
};

std::string PathIn(const std::string& AFolder, const std::string& AName) {
    if (AFolder.empty()) return AName;
    return AFolder.back() == '/' ? AFolder + AName : AFolder + "/" + AName;
}

} // namespace

TOutputCommitSteps::TOutputCommitSteps(TConversionRun& ARun) : FRun(ARun) {}

void TOutputCommitSteps::KeepAside(std::shared_ptr<TOutputCommit> ACommit) {
    FKeptAside.push_back(std::move(ACommit));
}

bool TOutputCommitSteps::TakeSaveAgain() {
    return std::exchange(FSaveKeptAgain, false);
}

void TOutputCommitSteps::WaitUnderWay() {
    while (!FUnderWay.empty()) {
        const std::shared_ptr<TOutputCommit> commit = FUnderWay.front().first;
        TFileDoor::TStarted started = FUnderWay.front().second;
        FRun.WaitFor(started);
        std::erase_if(FUnderWay, [&commit](const auto& AWay) { return AWay.first == commit; });
    }
}

void TOutputCommitSteps::RowDone(int ARow) {
    TConversionRun::TRowRun& run = FRun.FRuns[static_cast<std::size_t>(ARow)];
    // An input cut short while it was read ends early: its output is
    // not the whole file, whatever the converter says.
    const bool shortOutput = run.Total > 0 && run.Converted >= 0 &&
                             run.Total - run.Converted > std::max<int64_t>(1000000, run.Total / 50);
    run.Outcome =
        shortOutput ? TConversionRun::TRowOutcome::Incomplete : TConversionRun::TRowOutcome::Finished;
    FRun.FRows.SetText(ARow, fcProgress, shortOutput ? IncompleteProgressText : "100%");
}

void TOutputCommitSteps::CommitOutput(int ARow) {
    TConversionRun::TRowRun& run = FRun.FRuns[static_cast<std::size_t>(ARow)];
    if (run.Partial.empty()) {
        // A row says it is done only with its file under the name it shows,
        // looked at on a door thread while the row waits for it.
        const std::string final = FRun.FNaming.Folder().PathOf(FRun.FRows.Text(ARow, fcOutputFile));
        if (run.Outcome == TConversionRun::TRowOutcome::Pending)
            run.Outcome = TConversionRun::TRowOutcome::Committing;
        ++FRun.FCommits;
        auto stamp = std::make_shared<std::optional<TFileStamp>>();
        TFileDoor::TStarted started = TFileDoor::Instance().Start(
            final, [final, stamp] { *stamp = FileStamp(final); },
            [alive = std::weak_ptr<TConversionRun*>(FRun.FAlive), ARow, final, stamp](bool AAnswered) {
                if (auto self = alive.lock())
                    (*self)->FCommitSteps->StampDone(
                        ARow, final,
                        AAnswered ? std::optional<std::optional<TFileStamp>>(*stamp) : std::nullopt);
            });
        if (FRun.WaitFor(started)) return;
        FRun.FRows.SetText(ARow, fcProgress, HeldProgressText);
        if (!FRun.FDoneInline) FRun.FHost.AnnounceChange();
        return;
    }
    TCommitPlace place;
    place.Partial = std::exchange(run.Partial, std::string());
    // Done again after the folder did not answer: the commit given up may
    // have ended since, or still be held.
    std::shared_ptr<TOutputCommit> kept = std::exchange(run.Kept, nullptr);
    place.Again = kept != nullptr;
    if (kept && kept->Running()) {
        KeepOutput(ARow, kept, false);
        CommitEnded(ARow, true, TCommitEnd::Kept);
        return;
    }
    // In the folder the output was made in, whatever the output folder is now.
    place.Folder = kept ? kept->Folder() : FRun.FFolder;
    place.FolderPath = kept ? kept->FolderPath() : FRun.FFolderPath;
    place.MakeFailure = kept ? kept->MakeFailure() : FRun.FFolderMakeFailure;
    if (kept)
        if (const std::optional<TCommitAnswer> late = kept->TakeLateAnswer(); late && late->Done) {
            FRun.FRows.SetText(ARow, fcOutputFile, FileNameOfPath(kept->Final()));
            CommitAnswered(ARow, kept, place, *late);
            return;
        }
    TryCommit(ARow, place);
}

void TOutputCommitSteps::StampDone(int ARow, const std::string& AFinal,
                                   std::optional<std::optional<TFileStamp>> AStamp) {
    --FRun.FCommits;
    if (static_cast<std::size_t>(ARow) >= FRun.FRuns.size() ||
        FRun.FRuns[static_cast<std::size_t>(ARow)].Outcome != TConversionRun::TRowOutcome::Committing) {
        FRun.EndIfCommitted();
        return;
    }
    TConversionRun::TRowRun& run = FRun.FRuns[static_cast<std::size_t>(ARow)];
    run.Outcome = TConversionRun::TRowOutcome::Pending;
    if (AStamp && *AStamp) {
        run.Output = AFinal;
        run.OutputStamp = **AStamp;
        CommitEnded(ARow, false, TCommitEnd::Saved);
        return;
    }
    CommitEnded(ARow, false, TCommitEnd::Failed, AStamp ? "转换没有写出任何内容" : FolderNotAnsweringText);
}

void TOutputCommitSteps::TryCommit(int ARow, const TCommitPlace& APlace) {
    const std::string final = PathIn(APlace.FolderPath, FRun.FRows.Text(ARow, fcOutputFile));
    // Only the row's own name replaces a file, and never once the folder did not answer.
    const bool replace = !APlace.Again && FRun.FNaming.Folder().MayReplace(
                                              FRun.FRows.OwnName(ARow), FRun.FRows.Text(ARow, fcOutputFile));
    auto commit = std::make_shared<TOutputCommit>(APlace.Folder, APlace.Partial, final, replace,
                                                  APlace.FolderPath, APlace.MakeFailure, APlace.Again);
    commit->SetRecord(FRun.FRecord);
    {
        TConversionRun::TRowRun& run = FRun.FRuns[static_cast<std::size_t>(ARow)];
        run.Committing = commit;
        if (run.Outcome == TConversionRun::TRowOutcome::Pending)
            run.Outcome = TConversionRun::TRowOutcome::Committing;
    }
    ++FRun.FCommits;
    auto answer = std::make_shared<std::optional<TCommitAnswer>>();
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        APlace.FolderPath, [commit, answer] { *answer = commit->Run(); },
        [alive = std::weak_ptr<TConversionRun*>(FRun.FAlive), commit, answer, APlace](bool AAnswered) {
            // A late end replaces nothing, and its answer is kept for the window.
            if (!AAnswered) commit->GiveUp();
            if (auto self = alive.lock())
                (*self)->FCommitSteps->CommitDone(commit, APlace,
                                                  AAnswered ? std::move(*answer) : std::nullopt);
        });
    if (FRun.WaitFor(started)) return;
    FUnderWay.emplace_back(commit, started);
    // The row says what it waits for.
    FRun.FRows.SetText(ARow, fcProgress, HeldProgressText);
    if (!FRun.FDoneInline) FRun.FHost.AnnounceChange();
}

int TOutputCommitSteps::CommittingRow(const std::shared_ptr<TOutputCommit>& ACommit) const {
    for (std::size_t i = 0; i < FRun.FRuns.size() && i < static_cast<std::size_t>(FRun.FRows.Count()); ++i)
        if (FRun.FRuns[i].Committing == ACommit) return static_cast<int>(i);
    return -1;
}

void TOutputCommitSteps::CommitDone(const std::shared_ptr<TOutputCommit>& ACommit, const TCommitPlace& APlace,
                                    std::optional<TCommitAnswer> AAnswer) {
    std::erase_if(FUnderWay, [&ACommit](const auto& AWay) { return AWay.first == ACommit; });
    --FRun.FCommits;
    const int row = CommittingRow(ACommit);
    if (row < 0) {
        // Its row was cleared or changed meanwhile: saved all the same.
        AsideCommitDone(ACommit, std::move(AAnswer));
        FRun.EndIfCommitted();
        return;
    }
    TConversionRun::TRowRun& run = FRun.FRuns[static_cast<std::size_t>(row)];
    run.Committing.reset();
    if (run.Outcome == TConversionRun::TRowOutcome::Committing)
        run.Outcome = TConversionRun::TRowOutcome::Pending;
    if (!AAnswer) {
        KeepOutput(row, ACommit, !APlace.Again);
        CommitEnded(row, APlace.Again, TCommitEnd::Kept);
        return;
    }
    CommitAnswered(row, ACommit, APlace, *AAnswer);
}

void TOutputCommitSteps::CommitAnswered(int ARow, const std::shared_ptr<TOutputCommit>& ACommit,
                                        const TCommitPlace& APlace, const TCommitAnswer& AAnswer) {
    TConversionRun::TRowRun& run = FRun.FRuns[static_cast<std::size_t>(ARow)];
    const std::string& final = ACommit->Final();
    if (AAnswer.Done) {
        if (AAnswer.Stamp) {
            run.Output = final;
            run.OutputStamp = *AAnswer.Stamp;
        }
        CommitEnded(ARow, APlace.Again, TCommitEnd::Saved);
        return;
    }
    if (AAnswer.Error == ENOENT && !AAnswer.PartialThere) {
        CommitEnded(ARow, APlace.Again, TCommitEnd::Failed,
                    AAnswer.FolderProblem.empty() ? "转换没有写出任何内容" : AAnswer.FolderProblem);
        return;
    }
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
    if (run.Outcome == TConversionRun::TRowOutcome::Pending)
        run.Outcome = TConversionRun::TRowOutcome::Committing;
    ++FRun.FCommits;
    auto name = std::make_shared<std::string>();
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        APlace.FolderPath,
        [names = FRun.NamingCopy(), place = FRun.FNaming.Folder(), row = ARow, own = FRun.FRows.OwnName(ARow),
         again = APlace.Again, name] {
            const TOutputNaming naming(*names, place);
            *name = again ? naming.FreeRowName(row, own) : naming.RowName(row, own);
        },
        [alive = std::weak_ptr<TConversionRun*>(FRun.FAlive), ACommit, APlace, name](bool AAnswered) {
            if (auto self = alive.lock())
                (*self)->FCommitSteps->Renamed(ACommit, APlace, AAnswered ? *name : std::string());
        });
    if (FRun.WaitFor(started)) return;
    FUnderWay.emplace_back(ACommit, started);
    FRun.FRows.SetText(ARow, fcProgress, HeldProgressText);
    if (!FRun.FDoneInline) FRun.FHost.AnnounceChange();
}

void TOutputCommitSteps::Renamed(const std::shared_ptr<TOutputCommit>& ACommit, const TCommitPlace& APlace,
                                 const std::string& AName) {
    std::erase_if(FUnderWay, [&ACommit](const auto& AWay) { return AWay.first == ACommit; });
    --FRun.FCommits;
    const int row = CommittingRow(ACommit);
    if (row < 0) {
        // Its row went meanwhile: it takes any free name once a mount answers.
        ACommit->SetAnyFreeName();
        FKeptAside.push_back(ACommit);
        FRun.Later(&TConversionRun::SaveKeptOutputs);
        FRun.EndIfCommitted();
        return;
    }
    TConversionRun::TRowRun& run = FRun.FRuns[static_cast<std::size_t>(row)];
    run.Committing.reset();
    if (run.Outcome == TConversionRun::TRowOutcome::Committing)
        run.Outcome = TConversionRun::TRowOutcome::Pending;
    if (AName.empty() || AName == FRun.FRows.Text(row, fcOutputFile)) {
        KeepUnnamed(row, ACommit, APlace);
        return;
    }
    FRun.FRows.SetText(row, fcOutputFile, AName);
    TryCommit(row, APlace);
}

void TOutputCommitSteps::KeepUnnamed(int ARow, const std::shared_ptr<TOutputCommit>& ACommit,
                                     const TCommitPlace& APlace) {
    TConversionRun::TRowRun& run = FRun.FRuns[static_cast<std::size_t>(ARow)];
    run.Committing = ACommit;
    if (run.Outcome == TConversionRun::TRowOutcome::Pending)
        run.Outcome = TConversionRun::TRowOutcome::Committing;
    ++FRun.FCommits;
    // A whole conversion, kept in its folder all the same: under a visible
    // name where it can take one, else under its own, known to the record.
    const std::string final = ACommit->Final();
    std::optional<TKeptOutput> entry;
    if (FRun.FRecord)
        entry =
            TOutputCommit(APlace.Folder, APlace.Partial, final, false, APlace.FolderPath, APlace.MakeFailure)
                .Entry();
    auto keptAs = std::make_shared<std::string>();
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        APlace.FolderPath,
        [folder = APlace.Folder, partial = APlace.Partial, final, keptAs, record = FRun.FRecord, entry] {
            *keptAs = folder->KeepVisible(partial, final);
            if (!keptAs->empty() || !entry) return;
            TFileDoor::Visit(record->FileName(), [&] {
                std::string error;
                record->Keep(*entry, error);
            });
        },
        [alive = std::weak_ptr<TConversionRun*>(FRun.FAlive), ACommit, APlace, keptAs](bool AAnswered) {
            if (auto self = alive.lock())
                (*self)->FCommitSteps->KeptUnnamed(ACommit, APlace, AAnswered ? *keptAs : std::string());
        });
    if (FRun.WaitFor(started)) return;
    FUnderWay.emplace_back(ACommit, started);
    FRun.FRows.SetText(ARow, fcProgress, HeldProgressText);
    if (!FRun.FDoneInline) FRun.FHost.AnnounceChange();
}

void TOutputCommitSteps::KeptUnnamed(const std::shared_ptr<TOutputCommit>& ACommit,
                                     const TCommitPlace& APlace, const std::string& AKeptAs) {
    std::erase_if(FUnderWay, [&ACommit](const auto& AWay) { return AWay.first == ACommit; });
    --FRun.FCommits;
    const int row = CommittingRow(ACommit);
    if (row < 0) {
        FRun.EndIfCommitted();
        return;
    }
    TConversionRun::TRowRun& run = FRun.FRuns[static_cast<std::size_t>(row)];
    run.Committing.reset();
    if (run.Outcome == TConversionRun::TRowOutcome::Committing)
        run.Outcome = TConversionRun::TRowOutcome::Pending;
    TCommitAnswer unnamed;
    unnamed.KeptAs = AKeptAs;
    unnamed.KeptVisible = !unnamed.KeptAs.empty();
    if (!unnamed.KeptVisible) unnamed.KeptAs = FileNameOfPath(APlace.Partial);
    CommitEnded(row, APlace.Again, TCommitEnd::Failed,
                "没有可用的输出文件名" + KeptOutputText(APlace.FolderPath, unnamed));
}

void TOutputCommitSteps::CommitEnded(int ARow, bool AAgain, TCommitEnd AEnd, const std::string& AProblem) {
    switch (AEnd) {
    case TCommitEnd::Saved:
        RowDone(ARow);
        if (AAgain)
            FRun.FHost.Log().Add(FRun.FRows.Text(ARow, fcOutputFile) +
                                 ": saved once the output folder answered");
        FRun.EndTextChanged();
        break;
    case TCommitEnd::Failed:
        FRun.RowFailed(ARow, FRun.OutputFailureText(ARow, AProblem));
        FRun.EndTextChanged();
        break;
    case TCommitEnd::Kept:
        break;
    }
    // Inside a wait the caller tells the window once for all it did.
    if (!FRun.FDoneInline) FRun.FHost.AnnounceChange();
    FRun.EndIfCommitted();
}

void TOutputCommitSteps::KeepOutput(int ARow, std::shared_ptr<TOutputCommit> ACommit, bool ATell) {
    TConversionRun::TRowRun& run = FRun.FRuns[static_cast<std::size_t>(ARow)];
    const std::string partial = ACommit->Partial();
    run.Kept = std::move(ACommit);
    run.Outcome = TConversionRun::TRowOutcome::Unsaved;
    FRun.FRows.SetText(ARow, fcProgress, UnsavedProgressText);
    {
        // Never removed as the program loses its display: it is a whole conversion.
        std::lock_guard lock(FRun.FLiveLock);
        std::erase(FRun.FLivePartials, partial);
    }
    if (!ATell) return;
    const std::string folder = run.Kept->FolderPath();
    const std::string name = FRun.FRows.Text(ARow, fcOutputFile);
    FRun.FHost.Log().Add(FileNameOfPath(FRun.FRows.Text(ARow, fcInputFile)) +
                         ": the output folder did not answer; " + "the output is kept as " + partial);
    if (!FRun.FRecord) {
        TellKept(name, folder, false);
        return;
    }
    // Known to every later start, which saves it should this program end
    // first; the box says so only once the record took it.
    auto recorded = std::make_shared<bool>(false);
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        FRun.FRecord->FileName(),
        [record = FRun.FRecord, entry = run.Kept->Entry(), recorded] {
            // A copy under way recorded itself already.
            std::string error;
            *recorded = record->Keep(entry, error, false);
        },
        [alive = std::weak_ptr<TConversionRun*>(FRun.FAlive), record = FRun.FRecord, partial, name, folder,
         recorded](bool AAnswered) {
            auto self = alive.lock();
            if (!self) return;
            if (!AAnswered || !*recorded)
                (*self)->FHost.Log().Add("The record of kept outputs " + record->FileName() +
                                         " did not take " + partial);
            (*self)->FCommitSteps->TellKept(name, folder, AAnswered && *recorded);
        });
    FRun.WaitFor(started);
}

void TOutputCommitSteps::TellKept(const std::string& AName, const std::string& AFolder, bool ARecorded) {
    if (FRun.FClosing) return;
    FRun.FFailures.push_back("暂未保存 " + AName + "：输出目录 " + AFolder +
                             " 没有响应。转换好的文件没有丢失，它留在这个目录中，目录恢复响应后即保存为 " +
                             AName + "（若此名已被占用则换一个名称）" +
                             (ARecorded ? "；本程序下次启动时也会保存它。" : "。"));
    FRun.Later(&TConversionRun::ShowFailures);
}

void TOutputCommitSteps::SaveKeptOutputs() {
    if (FRun.FClosing) return;
    if (FRun.FHandlingReports || FSavingKept) {
        FSaveKeptAgain = true;
        return;
    }
    TFlagGuard saving(FSavingKept);
    bool changed = false;
    for (std::size_t i = 0; i < FRun.FRuns.size() && i < static_cast<std::size_t>(FRun.FRows.Count()); ++i) {
        TConversionRun::TRowRun& run = FRun.FRuns[i];
        if (run.Outcome != TConversionRun::TRowOutcome::Unsaved || !run.Kept || run.Kept->Running()) continue;
        run.Partial = run.Kept->Partial();
        CommitOutput(static_cast<int>(i));
        changed = true;
    }
    // Those of rows gone: under their names, or where they are.
    std::vector<std::shared_ptr<TOutputCommit>> waiting;
    for (std::shared_ptr<TOutputCommit>& kept : std::exchange(FKeptAside, {})) {
        if (kept->Running()) {
            waiting.push_back(std::move(kept));
            continue;
        }
        if (const std::optional<TCommitAnswer> late = kept->TakeLateAnswer(); late && late->Done) {
            AsideAnswered(*kept, *late);
            continue;
        }
        auto commit = kept->Again();
        auto answer = std::make_shared<std::optional<TCommitAnswer>>();
        FAsideCommits.push_back(commit);
        TFileDoor::TStarted started = TFileDoor::Instance().Start(
            kept->FolderPath(), [commit, answer] { *answer = commit->Run(); },
            [alive = std::weak_ptr<TConversionRun*>(FRun.FAlive), commit, answer](bool AAnswered) {
                if (!AAnswered) commit->GiveUp();
                if (auto self = alive.lock())
                    (*self)->FCommitSteps->AsideCommitDone(commit,
                                                           AAnswered ? std::move(*answer) : std::nullopt);
            });
        FRun.WaitFor(started);
    }
    FKeptAside.insert(FKeptAside.end(), waiting.begin(), waiting.end());
    if (changed) FRun.FHost.AnnounceChange();
}

void TOutputCommitSteps::AsideCommitDone(const std::shared_ptr<TOutputCommit>& ACommit,
                                         std::optional<TCommitAnswer> AAnswer) {
    std::erase(FAsideCommits, ACommit);
    if (!AAnswer) {
        FKeptAside.push_back(ACommit);
        return;
    }
    AsideAnswered(*ACommit, *AAnswer);
}

void TOutputCommitSteps::AsideAnswered(const TOutputCommit& ACommit, const TCommitAnswer& AAnswer) {
    if (AAnswer.Done) {
        FRun.FHost.Log().Add(AAnswer.Final + ": saved once the output folder answered");
    } else if (!AAnswer.KeptAs.empty()) {
        FRun.FHost.Log().Add("An output kept while the output folder did not answer stays in " +
                             ACommit.FolderPath() + " as " + AAnswer.KeptAs);
        const std::string reason =
            AAnswer.FolderProblem.empty() ? ReadableSystemFailure(AAnswer.Error) : AAnswer.FolderProblem;
        FRun.Tell("无法保存 " + FileNameOfPath(ACommit.Final()) + "（输出目录 " + ACommit.FolderPath() +
                  "）：" + reason + KeptOutputText(ACommit.FolderPath(), AAnswer));
    }
}
