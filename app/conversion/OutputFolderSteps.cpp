#include "app/conversion/OutputFolderSteps.h"

#include "app/catalogue/OutputFileName.h"
#include "app/conversion/FailureText.h"
#include "app/conversion/PartialOutput.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include <sys/stat.h>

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

TFolderStart StartOutputFolder(const std::string& AFolder, const std::vector<std::string>& APaths) {
    TFolderStart start;
    start.MakeFailure = MakeOutputFolder(AFolder);
    start.Stale = RemoveStalePartialOutputs(AFolder);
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
    // A free name is taken without replacing: a rename the mount holds past
    // the window's bound must not replace what came there meanwhile. Only
    // the row's own name replaces a file, and only a regular one (a link
    // that came meanwhile is a taken name), and never once given up: the
    // window no longer knows what is there.
    answer.Done = folder.Commit(FPartial, FFinal, false, answer.Error);
    if (!answer.Done && answer.Error == EEXIST && FReplace && !FGivenUp &&
        DiskEntry(FFinal) == TDiskEntry::File && !FGivenUp)
        answer.Done = folder.Commit(FPartial, FFinal, true, answer.Error);
    if (answer.Done) {
        answer.Stamp = FileStamp(FFinal);
    } else if (answer.Error != EEXIST) {
        if (answer.Error == ENOENT) answer.PartialThere = folder.HasPartial(FPartial);
        // What cannot be committed is no whole output, but a finished
        // conversion is never lost for a folder that did not answer.
        if (answer.PartialThere && !FGivenUp && !FKeep) folder.RemovePartial(FPartial);
        answer.FolderProblem = OutputFolderProblemAt(FFolderPath, FMakeFailure);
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
