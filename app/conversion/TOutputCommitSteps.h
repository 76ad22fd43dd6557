#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/conversion/IOutputCommitHost.h"
#include "app/conversion/OutputFolderSteps.h"
#include "platform/sys/TFileDoor.h"

// The steps that commit a finished row's output of a run (TConversionRun)
// under its final name: the commit's door jobs, their answers, the name a
// taken one gives way to, the outputs kept while their folder did not answer
// and saved once it does, and the texts of their boxes. It works on its
// run's rows and state through IOutputCommitHost, on the GUI thread, and
// lives as long as the run.
class TOutputCommitSteps {
public:
    explicit TOutputCommitSteps(IOutputCommitHost& ARun);
    ~TOutputCommitSteps();
    TOutputCommitSteps(const TOutputCommitSteps&) = delete;
    TOutputCommitSteps& operator=(const TOutputCommitSteps&) = delete;

    static constexpr const char* FolderNotAnsweringText = "输出目录无响应";

    // Gives the row's output its final name on a door thread, the window
    // waiting a slice (the row reads 等待文件 past it); CommitEnded follows:
    // the output under its name, or the reason it is not, or kept under its
    // temporary name while the folder does not answer (the row says so). A
    // commit done again after the folder did not answer replaces no file:
    // what is there now may be the user's.
    void CommitOutput(int ARow);
    // Commits the outputs kept while the folder did not answer, once a mount answers again.
    void SaveKeptOutputs();
    // An output kept while the folder did not answer whose row was cleared
    // or changed: committed to its name all the same.
    void KeepAside(std::shared_ptr<TOutputCommit> ACommit);
    // Whether a mount answered while the kept outputs could not be saved, once.
    bool TakeSaveAgain();
    // Waits for the door jobs of the commits under way, as the window closes.
    void WaitUnderWay();

private:
    // Where a row's output is committed: the folder it was made in, whatever
    // the output folder is now.
    struct TCommitPlace {
        std::shared_ptr<const TOutputFolderHandle> Folder;
        std::string FolderPath;
        std::string MakeFailure;
        std::string Partial;
        bool Again = false; // after the folder did not answer: replaces no file
    };
    enum class TCommitEnd { Saved, Kept, Failed };

    // One commit of the row's output under the name it shows.
    void TryCommit(int ARow, const TCommitPlace& APlace);
    // A commit's door job ended (AAnswer) or was given up (nothing).
    void CommitDone(const std::shared_ptr<TOutputCommit>& ACommit, const TCommitPlace& APlace,
                    std::optional<TCommitAnswer> AAnswer);
    void CommitAnswered(int ARow, const std::shared_ptr<TOutputCommit>& ACommit, const TCommitPlace& APlace,
                        const TCommitAnswer& AAnswer);
    // The next free name of a row whose commit found its name taken (empty:
    // none, or the folder did not answer).
    void Renamed(const std::shared_ptr<TOutputCommit>& ACommit, const TCommitPlace& APlace,
                 const std::string& AName);
    // A commit's door job: its answer in AAnswer; one that ran to its end
    // says so in AEnded and, given up or not, calls LateEnded on the window.
    std::function<void()> CommitJob(const std::shared_ptr<TOutputCommit>& ACommit,
                                    const std::shared_ptr<std::optional<TCommitAnswer>>& AAnswer,
                                    const std::shared_ptr<std::atomic<bool>>& AEnded);
    // A commit ended: when it was given up and its output kept, the kept
    // outputs are committed again now, the folder having answered.
    void LateEnded(const std::shared_ptr<TOutputCommit>& ACommit);
    // A commit whose row went meanwhile (cleared, or its settings changed).
    void AsideCommitDone(const std::shared_ptr<TOutputCommit>& ACommit, std::optional<TCommitAnswer> AAnswer);
    void AsideAnswered(const TOutputCommit& ACommit, const TCommitAnswer& AAnswer);
    void CommitEnded(int ARow, bool AAgain, TCommitEnd AEnd, const std::string& AProblem = {});
    // A finished row's output written under its final name by a conversion
    // that made no temporary one: looked at (its stamp; nothing when the
    // folder did not answer) while the row waits.
    void StampDone(int ARow, const std::string& AFinal, std::optional<std::optional<TFileStamp>> AStamp);
    // A row's output that finds no free name is kept in its folder all the
    // same, on a door thread, the row waiting; KeptUnnamed follows, with the
    // visible name it took (empty: none, or the folder did not answer).
    void KeepUnnamed(int ARow, const std::shared_ptr<TOutputCommit>& ACommit, const TCommitPlace& APlace);
    void KeptUnnamed(const std::shared_ptr<TOutputCommit>& ACommit, const TCommitPlace& APlace,
                     const std::string& AKeptAs);
    // The row whose commit ACommit is, -1 when it went.
    int CommittingRow(const std::shared_ptr<TOutputCommit>& ACommit) const;
    // A finished row's output is whole under its name: 100%, or 不完整 for
    // an input cut short.
    void RowDone(int ARow);
    // Keeps a finished row's output whose commit the folder did not answer,
    // with a box when ATell.
    void KeepOutput(int ARow, std::shared_ptr<TOutputCommit> ACommit, bool ATell);
    // The box of an output kept while its folder did not answer, once the
    // record answered whether it took the output (ARecorded): it promises the
    // next start only then, and names the hidden file (APartial) otherwise.
    void TellKept(const std::string& AName, const std::string& AFolder, const std::string& APartial,
                  bool ARecorded);

    IOutputCommitHost& FRun;
    // Cleared on destruction: a door job's answer that comes later finds nobody.
    std::shared_ptr<TOutputCommitSteps*> FAlive;
    // The door jobs of the commits under way, waited for as the window closes.
    std::vector<std::pair<std::shared_ptr<TOutputCommit>, TFileDoor::TStarted>> FUnderWay;
    // The commits of outputs kept aside under way.
    std::vector<std::shared_ptr<TOutputCommit>> FAsideCommits;
    // The outputs kept while the folder did not answer whose rows were
    // cleared or changed meanwhile: committed to their names all the same.
    std::vector<std::shared_ptr<TOutputCommit>> FKeptAside;
    bool FSavingKept = false;
    bool FSaveKeptAgain = false; // a mount answered while they could not be saved
};
