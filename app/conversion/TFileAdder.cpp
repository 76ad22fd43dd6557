#include "app/conversion/TFileAdder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/catalogue/OutputOptionsBuilder.h"
#include "app/catalogue/ProgressText.h"
#include "app/conversion/AddableFile.h"
#include "app/conversion/FailureText.h"
#include "app/conversion/PartialOutput.h"

namespace {

const char* const EmptyFolderText = "在该目录没有发现可以用的视频或音频文件！";
const char* const AddingText = "正在添加文件：";

// The files of a folder, not its subfolders, by name.
std::vector<std::string> GetFilenames(const std::string& AFolder) {
    std::vector<std::string> files;
    std::error_code ec;
    std::filesystem::directory_iterator it(AFolder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Another run's unfinished outputs are no files of the user's.
        if (!it->is_directory(typeError) && !IsPartialOutputName(it->path().filename().string()))
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TFileAdder::TFileAdder(IFileAdderHost& AHost) : FHost(AHost) {}

void TFileAdder::ShowAddFailure(const std::string& AFileName, const std::string& AReason) {
    FHost.SetStatusText("无法添加文件 " + FileNameOfPath(AFileName) + "：" + AReason);
}

bool TFileAdder::PrepareAdd() {
    IConverter& converter = FHost.Converter();
    if (converter.AVLibLoaded()) return true;
    if (converter.LoadAVLib(FHost.LibraryFolder())) return true;
    const std::string error = converter.LastErrMsg();
    FHost.Log().Add(error);
    FHost.SetStatusText("无法加载媒体库：" + error);
    return false;
}

TFileAdder::TAddResult TFileAdder::AddOne(const std::string& AFileName, std::string& AReason) {
    IProber& prober = FHost.Prober();
    TConversionLog& log = FHost.Log();
    if (FHost.RowCount() >= TFileList::MaxRows) {
        AReason = "列表已满（最多 " + std::to_string(TFileList::MaxRows) + " 个文件）";
        return TAddResult::Fatal;
    }
    if (const std::string problem = AddableFileProblem(AFileName); !problem.empty()) {
        AReason = problem;
        return TAddResult::Skipped;
    }
    if (!prober.LoadFile(AFileName)) {
        log.AddBetweenEmptyLines("***File load error: " + prober.LastErrMsg());
        AReason = ReadableInputFailure(prober.LastErrMsg());
        return TAddResult::Skipped;
    }
    // A waiting row holds its settings only: the run makes its task, which
    // opens the input then. Opening it here too, with an output and its
    // encoders, cost several probes per file and memory per waiting row.
    TFileRow row;
    row.Input.FileName = AFileName;
    row.SourceWidth = prober.VideoWidth();
    row.SourceHeight = prober.VideoHeight();
    const int64_t duration = prober.Duration();
    const int64_t size = prober.FileSize();
    log.Add("");
    log.Add(prober.FileInfoText());
    prober.CloseFile();

    // Adding a file never touches another row: the profile goes into this
    // file's record only.
    const TAddedFileProfile chosen = FHost.ProfileForFile(AFileName);
    // The profile fails every file alike; the rest is this file's own.
    std::string reason = ProfileUnavailableReason(chosen.Profile);
    const TAddResult failure = reason.empty() ? TAddResult::Skipped : TAddResult::Fatal;
    if (reason.empty() && chosen.OutputName.empty()) reason = "没有可用的输出文件名";
    if (reason.empty()) {
        row.Output = BuildOutputOptions(chosen.Profile, nullptr, row.SourceWidth, row.SourceHeight);
        if (row.Output.FileName.empty()) row.Output.FileName = chosen.OutputName;
    }
    if (!reason.empty()) {
        AReason = ReadableFailure(reason);
        log.AddBetweenEmptyLines("***Cannot do convert, error: " + reason);
        return failure;
    }

    TFileRowTexts& columns = row.Columns;
    columns[fcInputFile] = AFileName;
    columns[fcDuration] = duration > 0 ? SecToDate(duration / 1000000) : "N/A";
    columns[fcFileSize] = MegabyteText(size);
    columns[fcOutputFile] = FileNameOfPath(chosen.OutputName);
    row.OwnName = chosen.OwnName;
    // The task the run will make for this row.
    columns[fcTaskNumber] = std::to_string(FHost.RowCount() + 1);
    columns[fcProfileCode] = std::to_string(chosen.ProfileCode);
    row.Profile = chosen.Profile;
    FHost.AddRow(std::move(row));
    log.AddBetweenEmptyLines("***Can do convert.");
    return TAddResult::Added;
}

void TFileAdder::AddFile() {
    if (!PrepareAdd()) return;
    const auto file = FHost.Dialogs().OpenFile();
    if (!file) return;
    RememberAddFolder(*file);
    std::string reason;
    if (AddOne(*file, reason) != TAddResult::Added) {
        ShowAddFailure(*file, reason);
        return;
    }
    FHost.SetStatusText({});
    FHost.SelectRow(FHost.RowCount() - 1);
}

void TFileAdder::RememberAddFolder(const std::string& AFile) {
    const std::string folder = std::filesystem::path(AFile).parent_path().string();
    if (!folder.empty()) FLastAddFolder = folder;
}

void TFileAdder::AddFiles() {
    if (!PrepareAdd()) return;
    const auto files = FHost.Dialogs().OpenFiles();
    if (!files || files->empty()) return;
    RememberAddFolder(files->front());
    AddMany(*files, false);
}

void TFileAdder::AddFolder() {
    if (!PrepareAdd()) return;
    // Cancel does nothing, whatever folder was chosen before.
    const auto folder = FHost.Dialogs().SelectDirectory(FLastAddFolder);
    if (!folder || folder->empty()) return;
    std::error_code ec;
    if (!std::filesystem::is_directory(*folder, ec)) {
        FHost.SetStatusText("目录不存在：" + *folder);
        return;
    }
    FLastAddFolder = *folder;
    AddMany(GetFilenames(*folder), true);
}

void TFileAdder::AddMany(const std::vector<std::string>& AFiles, bool AFolder) {
    const int before = FHost.RowCount();
    const int total = static_cast<int>(AFiles.size());
    std::vector<std::string> skipped;
    std::string fatal;
    // The last chosen file first, so the first chosen ends as the last row.
    for (auto it = AFiles.rbegin(); it != AFiles.rend(); ++it) {
        if (it != AFiles.rbegin()) {
            const int done = static_cast<int>(it - AFiles.rbegin());
            FHost.SetStatusText(AddingText + std::to_string(done) + "/" + std::to_string(total));
            if (!FHost.AddProgress(done, total)) {
                // The window is closing: nothing more is shown.
                FHost.SetStatusText({});
                return;
            }
        }
        std::string reason;
        const TAddResult result = AddOne(*it, reason);
        if (result == TAddResult::Skipped) skipped.push_back(FileNameOfPath(*it) + "（" + reason + "）");
        if (result == TAddResult::Fatal) {
            fatal = "无法添加文件 " + FileNameOfPath(*it) + "：" + reason;
            break;
        }
    }
    std::string status = fatal;
    if (!skipped.empty()) {
        if (!status.empty()) status += "；";
        status += "未能添加的文件：";
        for (std::size_t i = 0; i < skipped.size(); ++i)
            status += (i ? "、" : "") + skipped[i];
    }
    FHost.SetStatusText(status);
    if (FHost.RowCount() > 0) FHost.SelectRow(FHost.RowCount() - 1);
    if (AFolder && FHost.RowCount() <= before) FHost.Dialogs().ShowInformation(EmptyFolderText);
}
