#include "app/conversion/OutputFolderSteps.h"

#include "app/catalogue/OutputFileName.h"
#include "app/conversion/FailureText.h"
#include "app/conversion/OutputWholeness.h"
#include "app/conversion/PartialOutput.h"
#include "platform/sys/CommitNewFile.h"
#include "platform/sys/TFileDoor.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const OutputFolderGoneText = "输出目录已不存在";

// One commit at a time in a folder, in this process: a rename waits in the
// kernel for the folder's lock while another rename there holds it, without
// any sign of life, and behind a slow share's round trips that wait would
// read as a dead mount. It is waited for here instead, said as progress.
class TFolderGate {
public:
    explicit TFolderGate(const std::string& AFolder) {
        {
            static std::mutex lock; // guards gates
            static std::map<std::string, std::weak_ptr<std::mutex>> gates;
            std::lock_guard guard(lock);
            std::weak_ptr<std::mutex>& gate = gates[AFolder];
            FGate = gate.lock();
            if (!FGate) gate = FGate = std::make_shared<std::mutex>();
            std::erase_if(gates, [](const auto& AGate) { return AGate.second.expired(); });
        }
        // A job given up goes on without it: nobody waits for it.
        while (!(FHeld = FGate->try_lock()) && TFileDoor::Progress())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~TFolderGate() {
        if (FHeld) FGate->unlock();
    }
    TFolderGate(const TFolderGate&) = delete;
    TFolderGate& operator=(const TFolderGate&) = delete;

private:
    std::shared_ptr<std::mutex> FGate;
    bool FHeld = false;
};

} // namespace

std::optional<TFileStamp> FileStamp(const std::string& APath) {
    struct stat st {};
    if (lstat(APath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const auto nanoseconds = [](const timespec& ATime) {
        return static_cast<int64_t>(ATime.tv_sec) * 1000000000 + ATime.tv_nsec;
    };
    return TFileStamp{static_cast<int64_t>(st.st_dev), static_cast<int64_t>(st.st_ino),
                      static_cast<int64_t>(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

std::string OutputFolderProblemAt(const std::string& AFolder, const std::string& AMakeFailure) {
    std::error_code error;
    const auto status = std::filesystem::status(AFolder, error);
    if (std::filesystem::is_directory(status)) return {};
    if (!AMakeFailure.empty()) return "无法创建输出目录：" + ReadableFailure(AMakeFailure);
    if (!error || error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        return OutputFolderGoneText;
    return "输出目录无法使用：" + ReadableSystemFailure(error.value());
}

std::set<std::string> OverRuns(const TOutputRecordEntries& AEntries, const TOutputRecord& ARecord) {
    std::set<std::string> over;
    const std::string runs = ARecord.RunsFileName();
    for (const TRunIdentity& run : AEntries.Runs) {
        if (RunLife(run, runs) == TRunLife::Over) over.insert(run.Run);
        TFileDoor::Progress();
    }
    return over;
}

TLeftovers RemoveCutLeftovers(const std::string& AFolder, const std::set<std::string>& AOverRuns,
                              const std::set<std::string>& AKept) {
    TLeftovers found;
    DIR* dir = opendir(AFolder.c_str());
    if (!dir) {
        found.Error = errno;
        return found;
    }
    found.Listed = true;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        TFileDoor::Progress();
        const std::optional<TPartialName> parts = ParsePartialOutputName(entry->d_name);
        if (parts && !parts->Run.empty() && AOverRuns.count(parts->Run) && !AKept.count(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    const int fd = dirfd(dir);
    for (const std::string& name : names) {
        // Not followed: a link or a folder of that name is not ours to remove.
        struct stat st {};
        if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != getuid())
            continue;
        const std::string path = (AFolder.back() == '/' ? AFolder : AFolder + "/") + name;
        switch (JudgeOutputFile(path)) {
        case TWholeness::Cut:
            if (unlinkat(fd, name.c_str(), 0) == 0) ++found.Removed;
            break;
        case TWholeness::Whole:
            found.Whole.push_back(name);
            break;
        case TWholeness::Unknown:
            found.Untold.push_back(name);
            break;
        }
    }
    closedir(dir);
    return found;
}

int RemoveLeftovers(const std::string& AFolder, const TOutputRecord* ARecord, std::string& ARecordError) {
    if (!ARecord) return 0;
    std::string error;
    const std::optional<TOutputRecordEntries> entries = ARecord->Read(error);
    ARecordError = error;
    // Whatever is not known not to be kept stays.
    if (!entries) return 0;
    const std::set<std::string> over = OverRuns(*entries, *ARecord);
    if (over.empty()) return 0;
    std::set<std::string> kept;
    for (const TKeptOutput& output : entries->Kept)
        kept.insert(output.Partial);
    return RemoveCutLeftovers(AFolder, over, kept).Removed;
}

TFolderStart StartOutputFolder(const std::string& AFolder, const std::vector<std::string>& APaths,
                               const TOutputRecord* ARecord, bool ANoteLive) {
    TFolderStart start;
    start.MakeFailure = MakeOutputFolder(AFolder);
    // Noted before a partial output is written there: a program ended at
    // once leaves them to its next start.
    if (ARecord && ANoteLive && start.MakeFailure.empty()) ARecord->AddLiveFolder(AFolder, start.RecordError);
    std::string readError;
    start.Stale = RemoveLeftovers(AFolder, ARecord, readError);
    if (start.RecordError.empty()) start.RecordError = readError;
    start.Folder = std::make_shared<const TOutputFolderHandle>(AFolder);
    start.Stamps.reserve(APaths.size());
    for (const std::string& path : APaths)
        start.Stamps.push_back(path.empty() ? std::nullopt : FileStamp(path));
    return start;
}

std::string KeptOutputText(const std::string& AFolder, const TCommitAnswer& AAnswer) {
    if (AAnswer.KeptAs.empty()) return {};
    return "（转换好的文件留在 " + (AAnswer.KeptFolder.empty() ? AFolder : AAnswer.KeptFolder) + "，名为 " +
           AAnswer.KeptAs + (AAnswer.KeptVisible ? "" : "，是个隐藏文件") + "）";
}

TOutputCommit::TOutputCommit(std::shared_ptr<const TOutputFolderHandle> AFolder, std::string APartial,
                             std::string AFinal, bool AReplace, std::string AFolderPath,
                             std::string AMakeFailure, bool AKeep)
    : FFolder(std::move(AFolder)), FPartial(std::move(APartial)), FFinal(std::move(AFinal)),
      FReplace(AReplace && !AKeep), FKeep(AKeep), FFolderPath(std::move(AFolderPath)),
      FMakeFailure(std::move(AMakeFailure)) {}

TKeptOutput TOutputCommit::Entry() const {
    TKeptOutput entry;
    entry.Run = ThisRun();
    entry.Folder = FFolderPath;
    entry.Partial = FileNameOfPath(FPartial);
    entry.Final = FileNameOfPath(FFinal);
    return entry;
}

std::shared_ptr<TOutputCommit> TOutputCommit::Again() const {
    auto again =
        std::make_shared<TOutputCommit>(FFolder, FPartial, FFinal, false, FFolderPath, FMakeFailure, true);
    again->FRecord = FRecord;
    again->FRecordEach = FRecordEach;
    again->FCopyBegun = FCopyBegun;
    again->FAnyFreeName = FAnyFreeName;
    return again;
}

void TOutputCommit::Record(const std::optional<TKeptOutput>& ANew) const {
    if (!FRecord || !FRecordEach) return;
    std::string ignored;
    if (ANew)
        FRecord->Keep(*ANew, ignored);
    else
        FRecord->Forget(FFolderPath, FileNameOfPath(FPartial), ignored);
}

bool TOutputCommit::FinishBegunCopy() const {
    // Only while the whole output is there, and only by what the bytes prove:
    // the device and inode the copy had may be met again by a user's file (an
    // inode is given again once freed; a share mounted again has a new device
    // number).
    if (!FFolder->HasPartial(FPartial)) return false;
    struct stat st {};
    if (lstat(FFinal.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const std::string partial = FFolder->PathOf(FPartial);
    // The reservation the copy had made, before its first byte.
    const bool reservation = st.st_size == 0 && static_cast<uint64_t>(st.st_dev) == FCopyBegun->first &&
                             static_cast<uint64_t>(st.st_ino) == FCopyBegun->second;
    if (reservation || IsCutCopyOf(FFinal, partial)) {
        // Only while the server still holds that file there: on a share the
        // look above may be the client's cache, and another client's file
        // may have come since.
        if (NameHoldsFile(AT_FDCWD, FFinal, st, st.st_size) == true) unlink(FFinal.c_str());
        return false;
    }
    // Whole: the program ended between the copy's end and the removal of
    // what it copied, which is done now.
    return SameBytes(FFinal, partial) && FFolder->RemovePartial(FPartial);
}

void TOutputCommit::KeepInFolder(TCommitAnswer& AAnswer) {
    AAnswer.KeptFolder = FFolder->CurrentPath();
    if (AAnswer.KeptFolder.empty()) AAnswer.KeptFolder = FFolderPath;
    const std::string visible = FFolder->KeepVisible(FPartial, FFinal);
    if (!visible.empty()) {
        AAnswer.KeptAs = visible;
        AAnswer.KeptVisible = true;
        Record(std::nullopt);
        return;
    }
    // Hidden still: the record keeps it from the cleaning of leftovers.
    AAnswer.KeptAs = FileNameOfPath(FPartial);
    Record(Entry());
}

std::optional<TCommitAnswer> TOutputCommit::Run() {
    {
        std::lock_guard lock(FLock);
        // Given up before it began: the window commits it again later.
        if (FGivenUp) {
            FEnded = true;
            return std::nullopt;
        }
        FStarted = true;
    }
    TCommitAnswer answer;
    const TOutputFolderHandle& folder = *FFolder;
    const TFolderGate gate(FFolderPath);
    if (FCopyBegun && FinishBegunCopy()) {
        answer.Done = true;
        answer.Final = FFinal;
        answer.Stamp = FileStamp(FFinal);
        Record(std::nullopt);
        std::lock_guard lock(FLock);
        FEnded = true;
        FAnswer = answer;
        return answer;
    }
    // A copy into the final name is recorded before it begins: until it is
    // whole, the output it copies stays, known to the record.
    bool copying = false;
    TBeforeCopy beforeCopy;
    if (FRecord)
        beforeCopy = [this, &copying](const struct stat& AReservation) {
            TKeptOutput entry = Entry();
            entry.Copying = true;
            entry.CopyDevice = static_cast<uint64_t>(AReservation.st_dev);
            entry.CopyInode = static_cast<uint64_t>(AReservation.st_ino);
            std::string error;
            copying = FRecord->Keep(entry, error);
            return copying;
        };
    std::string final = FFinal;
    // A free name is taken without replacing: a rename the mount holds past
    // the window's bound must not replace what came there meanwhile. Only
    // the row's own name replaces a file, and only a regular one (a link
    // that came meanwhile is a taken name), and never once given up: the
    // window no longer knows what is there.
    answer.Done = folder.Commit(FPartial, final, false, answer.Error, beforeCopy);
    if (!answer.Done && answer.Error == EEXIST && FReplace && !FGivenUp &&
        DiskEntry(final) == TDiskEntry::File && !FGivenUp)
        answer.Done = folder.Commit(FPartial, final, true, answer.Error);
    // An output no row names takes the next free name like its own.
    for (int tries = 0; FAnyFreeName && !answer.Done && answer.Error == EEXIST && tries < 100; ++tries) {
        const std::string name = FileNameOfPath(final);
        const std::string stem = FileStem(name);
        final = OutputFileName(
            {stem, name.substr(stem.size()), FFolderPath, true, FileNameLimit(FFolderPath), {}}, DiskEntry,
            {});
        if (final.empty()) break;
        answer.Done = folder.Commit(FPartial, final, false, answer.Error, beforeCopy);
    }
    if (answer.Done) {
        answer.Final = final;
        answer.Stamp = FileStamp(final);
        Record(std::nullopt);
    } else if (answer.Error != EEXIST) {
        if (answer.Error == ENOENT) answer.PartialThere = folder.HasPartial(FPartial);
        // Nothing left to keep: what the record said of it is done with.
        if (!answer.PartialThere && !FGivenUp) Record(std::nullopt);
        // A finished conversion is never thrown away: kept in its folder,
        // under a visible name where one can be given. One given up on is
        // the window's to keep.
        if (answer.PartialThere && !FGivenUp) KeepInFolder(answer);
        answer.FolderProblem = OutputFolderProblemAt(FFolderPath, FMakeFailure);
    } else if (copying) {
        // The copy's reservation was taken meanwhile: the output is whole
        // where it was, and known to the record until it takes a name.
        Record(Entry());
    }
    std::lock_guard lock(FLock);
    FEnded = true;
    FAnswer = answer;
    return answer;
}

bool TOutputCommit::Running() const {
    std::lock_guard lock(FLock);
    return FStarted && !FEnded;
}

std::optional<TCommitAnswer> TOutputCommit::TakeLateAnswer() {
    std::lock_guard lock(FLock);
    return std::exchange(FAnswer, std::nullopt);
}
