#include "app/conversion/OutputFolderSteps.h"

#include "app/catalogue/OutputFileName.h"
#include "app/conversion/FailureText.h"
#include "app/conversion/PartialOutput.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const OutputFolderGoneText = "输出目录已不存在";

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
    if (!AMakeFailure.empty()) return "无法创建输出目录：" + AMakeFailure;
    if (!error || error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        return OutputFolderGoneText;
    return "输出目录无法使用：" + ReadableFailure(error.message());
}

int RemoveLeftovers(const std::string& AFolder, const TOutputRecord* ARecord, std::string& ARecordError) {
    if (!ARecord) return RemoveStalePartialOutputs(AFolder);
    const std::optional<TOutputRecordEntries> entries = ARecord->Read(ARecordError);
    // Whatever is not known not to be kept stays.
    if (!entries) return 0;
    std::vector<std::string> kept;
    for (const TKeptOutput& output : entries->Kept)
        kept.push_back(output.Partial);
    return RemoveStalePartialOutputs(AFolder, kept);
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

TOutputCommit::TOutputCommit(std::shared_ptr<const TOutputFolderHandle> AFolder, std::string APartial,
                             std::string AFinal, bool AReplace, std::string AFolderPath,
                             std::string AMakeFailure, bool AKeep)
    : FFolder(std::move(AFolder)), FPartial(std::move(APartial)), FFinal(std::move(AFinal)),
      FReplace(AReplace && !AKeep), FKeep(AKeep), FFolderPath(std::move(AFolderPath)),
      FMakeFailure(std::move(AMakeFailure)) {}

TKeptOutput TOutputCommit::Entry() const {
    TKeptOutput entry;
    entry.Pid = static_cast<long>(getpid());
    entry.Folder = FFolderPath;
    entry.Partial = FileNameOfPath(FPartial);
    entry.Final = FileNameOfPath(FFinal);
    return entry;
}

std::shared_ptr<TOutputCommit> TOutputCommit::Again() const {
    auto again =
        std::make_shared<TOutputCommit>(FFolder, FPartial, FFinal, false, FFolderPath, FMakeFailure, true);
    again->FRecord = FRecord;
    again->FIncompleteCopy = FIncompleteCopy;
    again->FAnyFreeName = FAnyFreeName;
    return again;
}

void TOutputCommit::Record(const std::optional<TKeptOutput>& ANew) const {
    if (!FRecord) return;
    std::string ignored;
    if (ANew)
        FRecord->Keep(*ANew, ignored);
    else
        FRecord->Forget(FFolderPath, FileNameOfPath(FPartial), ignored);
}

void TOutputCommit::RemoveIncompleteCopy() const {
    // Only while the whole output is there, and only the copy's own file.
    if (!FFolder->HasPartial(FPartial)) return;
    struct stat st {};
    if (lstat(FFinal.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<uint64_t>(st.st_dev) == FIncompleteCopy->first &&
        static_cast<uint64_t>(st.st_ino) == FIncompleteCopy->second)
        unlink(FFinal.c_str());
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
    if (FIncompleteCopy) RemoveIncompleteCopy();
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
