#include "app/conversion/TRecordTakeOver.h"

#include "app/catalogue/OutputFileName.h"
#include "app/conversion/FailureText.h"
#include "app/conversion/MadeFolders.h"
#include "app/conversion/OutputFolderSteps.h"
#include "app/conversion/PartialOutput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

struct TRecordTakeOver::TPlan {
    std::optional<TOutputRecordEntries> Entries;
    std::string Error; // why it could not be read, or what was damaged
    std::set<std::string> OverRuns;
    std::vector<TFolderWork> Folders;
    int Unobeyed = 0; // kept lines that name no partial output
};

namespace {

std::string PathIn(const std::string& AFolder, const std::string& AName) {
    return AFolder.back() == '/' ? AFolder + AName : AFolder + "/" + AName;
}

// Whether the older program's process APid is over: one of this process's id
// is not, whatever it was (this program writes runs, never its id).
bool OldProcessOver(long APid) {
    return APid == static_cast<long>(getpid()) || !ProcessRunning(APid);
}

// Saves the output APartial of AFolder under AFinal or the next free name
// like it, as a kept one is; what it did goes into ADone. Whether the entry
// is done with (saved, kept under a visible name, or gone).
bool Save(const std::string& AFolder, const std::string& APartial, const std::string& AFinal,
          const TKeptOutput* ACopy, const std::shared_ptr<const TOutputRecord>& ARecord,
          TRecordTakeOver::TFolderDone& ADone) {
    TOutputCommit commit(std::make_shared<const TOutputFolderHandle>(), PathIn(AFolder, APartial),
                         PathIn(AFolder, AFinal), false, AFolder, std::string(), true);
    // A copy about to begin is recorded at once; the rest once for every output.
    commit.SetRecord(ARecord, false);
    commit.SetAnyFreeName();
    if (ACopy && ACopy->Copying) commit.SetCopyBegun(ACopy->CopyDevice, ACopy->CopyInode);
    const std::optional<TCommitAnswer> answer = commit.Run();
    if (!answer) return false;
    if (answer->Done) {
        ++ADone.Saved;
        ADone.Said.push_back(answer->Final + ": saved at the start, as an earlier run kept it");
        const std::string name = FileNameOfPath(answer->Final);
        if (name != AFinal)
            ADone.Told.push_back("转换好的 " + AFinal + " 已保存为 " + name + "（输出目录 " + AFolder +
                                 "）：" + AFinal + " 已被其他文件占用。");
        return true;
    }
    if (answer->Error == ENOENT && !answer->PartialThere) return true;
    if (answer->Error == EEXIST || !answer->KeptVisible) return false;
    const std::string reason =
        answer->FolderProblem.empty() ? ReadableSystemFailure(answer->Error) : answer->FolderProblem;
    ADone.Said.push_back("An output an earlier run kept stays in " + AFolder + " as " + answer->KeptAs);
    ADone.Told.push_back("无法保存 " + AFinal + "（输出目录 " + AFolder + "）：" + reason +
                         KeptOutputText(AFolder, *answer));
    return true;
}

// The box of an output an earlier run left that no byte tells whole or cut
// short (a container without an index): where it is, under which name.
std::string UntoldOutputText(const std::string& AFolder, const std::string& AName,
                             const std::string& AFinal) {
    return "早先的转换留下了一个无法判断是否完整的文件" +
           (AFinal.empty() ? std::string() : "（本应保存为 " + AFinal + "）") + "：它留在输出目录 " +
           AFolder + "，名为 " + AName + "，是个隐藏文件。本程序没有改动它，请检查后自行改名或删除。";
}

// One folder's job: its kept outputs saved, the leftovers of runs over judged.
TRecordTakeOver::TFolderDone Clean(const TRecordTakeOver::TFolderWork& AWork,
                                   const std::set<std::string>& AOverRuns,
                                   const std::shared_ptr<const TOutputRecord>& ARecord) {
    TRecordTakeOver::TFolderDone done;
    done.Answered = true;
    const TLeftovers left = RemoveCutLeftovers(AWork.Folder, AOverRuns, AWork.Keeps);
    if (!left.Listed) {
        // Away (a disk not plugged in, a share not mounted yet): its entries
        // stay until the folder is back.
        done.Said.push_back("The output folder " + AWork.Folder +
                            " of the record of kept outputs cannot be read (" + std::strerror(left.Error) +
                            "): its entries stay");
        return done;
    }
    if (FolderMadeHere(AWork.Folder)) {
        // Made by this process where it was missing: perhaps in place of a
        // mount not there yet, whose files its emptiness says nothing of.
        done.Said.push_back("The output folder " + AWork.Folder +
                            " of the record of kept outputs was made anew by this program: its entries stay");
        return done;
    }
    done.Listed = true;
    done.Removed = left.Removed;
    for (const TKeptOutput& kept : AWork.Kept) {
        struct stat st {};
        const bool there = lstat(PathIn(AWork.Folder, kept.Partial).c_str(), &st) == 0;
        if ((!there && errno == ENOENT) ||
            (there && Save(AWork.Folder, kept.Partial, kept.Final, &kept, ARecord, done)))
            done.Done.push_back(kept);
    }
    for (const std::string& name : left.Whole) {
        const std::optional<TPartialName> parts = ParsePartialOutputName(name);
        if (parts && !Save(AWork.Folder, name, parts->Final, nullptr, ARecord, done))
            done.Whole.push_back({0, AWork.Folder, name, parts->Final, false, 0, 0, parts->Run});
    }
    for (const std::string& name : left.Untold) {
        // Neither saved under a name that says whole nor removed: the user
        // hears where it is, at every start that finds it.
        const std::optional<TPartialName> parts = ParsePartialOutputName(name);
        done.Said.push_back("An unfinished output of an earlier run in " + AWork.Folder + ", " + name +
                            ", cannot be told whole or cut short: it stays");
        done.Told.push_back(UntoldOutputText(AWork.Folder, name, parts ? parts->Final : std::string()));
        if (parts) done.Untold.push_back({0, AWork.Folder, parts->Run});
    }
    return done;
}

} // namespace

TRecordTakeOver::TRecordTakeOver(std::shared_ptr<const TOutputRecord> ARecord, THost AHost)
    : FRecord(std::move(ARecord)), FHost(std::move(AHost)), FAlive(std::make_shared<TRecordTakeOver*>(this)) {
    std::weak_ptr<TRecordTakeOver*> alive = FAlive;
    FListener = TFileDoor::Instance().Listen([alive](const std::string&) {
        if (auto self = alive.lock()) (*self)->MountAnswered();
    });
}

TRecordTakeOver::~TRecordTakeOver() {
    TFileDoor::Instance().Unlisten(FListener);
    FAlive.reset();
}

void TRecordTakeOver::Start() {
    const auto record = FRecord;
    auto plan = std::make_shared<TPlan>();
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        record->FileName(),
        [record, plan] {
            plan->Entries = record->Read(plan->Error);
            if (!plan->Entries) return;
            plan->OverRuns = OverRuns(*plan->Entries, *record);
            std::map<std::string, TFolderWork> folders;
            for (const TKeptOutput& kept : plan->Entries->Kept) {
                if (!IsPartialOutputName(kept.Partial)) {
                    ++plan->Unobeyed;
                    continue;
                }
                if (kept.Run.empty() ? OldProcessOver(kept.Pid) : plan->OverRuns.count(kept.Run) > 0)
                    folders[kept.Folder].Kept.push_back(kept);
            }
            for (const TLiveFolder& live : plan->Entries->Live)
                if (!live.Run.empty() && plan->OverRuns.count(live.Run)) folders[live.Folder];
            // What the record keeps in a folder is never judged, whoever kept it.
            for (const TKeptOutput& kept : plan->Entries->Kept)
                if (const auto work = folders.find(kept.Folder); work != folders.end())
                    work->second.Keeps.insert(kept.Partial);
            for (auto& [folder, work] : folders) {
                work.Folder = folder;
                plan->Folders.push_back(std::move(work));
            }
        },
        [alive = std::weak_ptr<TRecordTakeOver*>(FAlive), record, plan](bool AAnswered) {
            auto self = alive.lock();
            if (!self) return;
            if (!AAnswered) {
                (*self)->FHost.Log("The record of kept outputs " + record->FileName() + " does not answer");
                return;
            }
            (*self)->Planned(plan);
        });
    FHost.Wait(started);
}

void TRecordTakeOver::Planned(std::shared_ptr<TPlan> APlan) {
    if (!APlan->Error.empty()) FHost.Log("The record of kept outputs: " + APlan->Error);
    if (!APlan->Entries) return;
    if (APlan->Unobeyed > 0)
        FHost.Log("The record of kept outputs: " + std::to_string(APlan->Unobeyed) +
                  " line(s) name no unfinished output of this program and are not obeyed");
    FOverRuns = std::move(APlan->OverRuns);
    for (TFolderWork& work : APlan->Folders)
        FQueue.push_back(std::move(work));
    Next();
}

void TRecordTakeOver::Next() {
    if (FQueue.empty() && FRunning == 0) {
        RoundEnded();
        return;
    }
    while (FRunning < FolderJobs && !FQueue.empty()) {
        TFolderWork work = std::move(FQueue.front());
        FQueue.pop_front();
        ++FRunning;
        auto done = std::make_shared<TFolderDone>();
        TFileDoor::Instance().Start(
            work.Folder,
            [work, over = FOverRuns, record = FRecord, done] { *done = Clean(work, over, record); },
            [alive = std::weak_ptr<TRecordTakeOver*>(FAlive), work, done](bool AAnswered) {
                auto self = alive.lock();
                if (!self) return;
                if (!AAnswered) done->Answered = false;
                (*self)->FolderAnswered(work, *done);
            });
    }
}

void TRecordTakeOver::FolderAnswered(const TFolderWork& AWork, const TFolderDone& ADone) {
    --FRunning;
    if (!ADone.Answered) {
        FHost.Log("The output folder " + AWork.Folder +
                  " of the record of kept outputs does not answer: it is cleaned once it answers");
        FSilent.push_back(AWork);
    } else {
        for (const std::string& line : ADone.Said)
            FHost.Log(line);
        for (const std::string& notice : ADone.Told)
            FHost.Tell(notice);
        if (ADone.Listed) FListed.push_back(AWork.Folder);
        FSaved += ADone.Saved;
        FRemoved += ADone.Removed;
        FDone.push_back(ADone);
    }
    Next();
}

void TRecordTakeOver::RoundEnded() {
    // A later round that cleaned nothing (its folders still silent) has nothing to write or say.
    if (FWriting || (FRounds > 0 && FDone.empty())) return;
    ++FRounds;
    FWriting = true;
    auto done = std::make_shared<std::vector<TFolderDone>>(std::exchange(FDone, {}));
    auto listed = std::make_shared<std::vector<std::string>>(std::exchange(FListed, {}));
    auto error = std::make_shared<std::string>();
    const std::string said = "The record of kept outputs: taken over: " + std::to_string(FSaved) +
                             " output(s) saved, " + std::to_string(FRemoved) +
                             " unfinished output(s) removed";
    FSaved = FRemoved = 0;
    TFileDoor::Instance().Start(
        FRecord->FileName(),
        [record = FRecord, over = FOverRuns, done, listed, error] {
            record->Change(
                [&](TOutputRecordEntries& AEntries) {
                    // By folder and name, in one pass: a record of thousands
                    // of entries costs its size, not its square.
                    using TKey = std::pair<std::string_view, std::string_view>;
                    std::set<TKey> gone;
                    for (const TFolderDone& folder : *done)
                        for (const TKeptOutput& kept : folder.Done)
                            gone.emplace(kept.Folder, kept.Partial);
                    std::erase_if(AEntries.Kept, [&](const TKeptOutput& AOther) {
                        return gone.count(TKey(AOther.Folder, AOther.Partial)) > 0;
                    });
                    std::size_t wholes = 0;
                    for (const TFolderDone& folder : *done)
                        wholes += folder.Whole.size();
                    // No push below moves what the keys look at.
                    AEntries.Kept.reserve(AEntries.Kept.size() + wholes);
                    std::set<TKey> there;
                    for (const TKeptOutput& kept : AEntries.Kept)
                        there.emplace(kept.Folder, kept.Partial);
                    for (const TFolderDone& folder : *done)
                        for (const TKeptOutput& whole : folder.Whole)
                            if (there.emplace(whole.Folder, whole.Partial).second)
                                AEntries.Kept.push_back(whole);
                    // A folder looked at holds nothing more of a run over,
                    // but for what could not be told: every later start
                    // looks there again and names it. An older program's
                    // lines say nothing a start acts on.
                    const auto untold = [&](const TLiveFolder& ALive) {
                        return std::any_of(done->begin(), done->end(), [&](const TFolderDone& AFolder) {
                            return std::find(AFolder.Untold.begin(), AFolder.Untold.end(), ALive) !=
                                   AFolder.Untold.end();
                        });
                    };
                    std::erase_if(AEntries.Live, [&](const TLiveFolder& ALive) {
                        if (ALive.Run.empty()) return OldProcessOver(ALive.Pid);
                        return over.count(ALive.Run) && !untold(ALive) &&
                               std::find(listed->begin(), listed->end(), ALive.Folder) != listed->end();
                    });
                    for (const TFolderDone& folder : *done)
                        for (const TLiveFolder& live : folder.Untold)
                            if (std::find(AEntries.Live.begin(), AEntries.Live.end(), live) ==
                                AEntries.Live.end())
                                AEntries.Live.push_back(live);
                    std::erase_if(AEntries.Runs, [&](const TRunIdentity& ARun) {
                        return over.count(ARun.Run) &&
                               std::none_of(
                                   AEntries.Kept.begin(), AEntries.Kept.end(),
                                   [&](const TKeptOutput& AKept) { return AKept.Run == ARun.Run; }) &&
                               std::none_of(AEntries.Live.begin(), AEntries.Live.end(),
                                            [&](const TLiveFolder& ALive) { return ALive.Run == ARun.Run; });
                    });
                },
                *error);
        },
        [alive = std::weak_ptr<TRecordTakeOver*>(FAlive), error, said](bool AAnswered) {
            auto self = alive.lock();
            if (!self) return;
            (*self)->FWriting = false;
            if (!AAnswered) *error = "the record " + (*self)->FRecord->FileName() + " does not answer";
            (*self)->FHost.Log(error->empty() ? said : said + "; " + *error);
            // Folders that answered meanwhile make a round of their own.
            if ((*self)->FRunning == 0 && (!(*self)->FQueue.empty() || !(*self)->FDone.empty()))
                (*self)->Next();
        });
}

void TRecordTakeOver::MountAnswered() {
    if (FSilent.empty()) return;
    for (TFolderWork& work : std::exchange(FSilent, {}))
        FQueue.push_back(std::move(work));
    Next();
}
