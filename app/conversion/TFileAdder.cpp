#include "app/conversion/TFileAdder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/catalogue/OutputOptionsBuilder.h"
#include "app/catalogue/ProgressText.h"
#include "app/conversion/AddableFile.h"
#include "app/conversion/FailureText.h"
#include "app/conversion/PartialOutput.h"
#include "platform/sys/TFileDoor.h"

#include <functional>
#include <memory>
#include <mutex>

namespace {

const char* const EmptyFolderText = "在该目录没有发现可以用的视频或音频文件！";
const char* const AddingText = "正在添加文件：";
const char* const NotAnsweringText = "无响应";

// The rows' checks of one batch, filled on a door thread as they are made:
// shared, so the files checked before a mount stopped answering count.
struct TBatchChecks {
    std::mutex Lock;
    bool Folder = false;               // the folder asked for is one
    std::vector<std::string> Files;    // a folder's files, when it was listed
    std::vector<std::string> Problems; // each file's, "" when it may be added
};

// Whether a folder's entry may lead off its folder's mount: a link, or a
// mount point (looking at it asks the mount mounted there).
bool MayLeadElsewhere(const std::filesystem::directory_entry& AEntry) {
    std::error_code ec;
    return AEntry.is_symlink(ec) || ec || TFileDoor::Instance().IsMountPoint(AEntry.path().string());
}

// Runs ALook on APath: through Visit where it may lie on another mount than
// the job's (a mount that does not answer is then not asked again); false
// when it was not looked at.
bool Look(const std::string& APath, bool AElsewhere, const std::function<void()>& ALook) {
    if (!AElsewhere) {
        ALook();
        return true;
    }
    return TFileDoor::Visit(APath, ALook);
}

// Why each file cannot be added, in order, into AChecks. AInFolder: the
// files are entries of the job's folder, which only a link or a mount point
// leads off (ALeadsOff, by entry); any file elsewhere may lie on any mount.
void CheckEach(const std::vector<std::string>& AFiles, TBatchChecks& AChecks,
               const std::vector<bool>* ALeadsOff = nullptr) {
    for (std::size_t i = 0; i < AFiles.size(); ++i) {
        const std::string& file = AFiles[i];
        std::string problem = NotAnsweringText;
        Look(file, !ALeadsOff || (*ALeadsOff)[i], [&] { problem = AddableFileProblem(file); });
        std::lock_guard<std::mutex> lock(AChecks.Lock);
        AChecks.Problems.push_back(std::move(problem));
    }
}

// The files of a folder, not its subfolders, by name; ALeadsOff tells which
// may lead off the folder's mount.
std::vector<std::string> GetFilenames(const std::string& AFolder, std::vector<bool>& ALeadsOff) {
    std::vector<std::pair<std::string, bool>> files;
    std::error_code ec;
    std::filesystem::directory_iterator it(AFolder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Another run's unfinished outputs are no files of the user's.
        if (IsPartialOutputName(it->path().filename().string())) continue;
        const bool elsewhere = MayLeadElsewhere(*it);
        bool folder = false;
        // One that does not answer is left for the checks to name.
        Look(it->path().string(), elsewhere, [&] {
            std::error_code typeError;
            folder = it->is_directory(typeError);
        });
        if (!folder) files.emplace_back(it->path().string(), elsewhere);
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> names;
    ALeadsOff.clear();
    for (auto& [name, elsewhere] : files) {
        names.push_back(std::move(name));
        ALeadsOff.push_back(elsewhere);
    }
    return names;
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

std::vector<std::string> TFileAdder::CheckFiles(const std::vector<std::string>& AFiles) {
    std::vector<std::string> problems;
    // One call for the batch, however long. A mount that holds it past the
    // bound is silent from then on: the file it held does not answer, and a
    // further call checks the rest, passing that mount's files at once.
    while (problems.size() < AFiles.size()) {
        const std::vector<std::string> rest(AFiles.begin() + static_cast<std::ptrdiff_t>(problems.size()),
                                            AFiles.end());
        // Each call its own: one given up may go on filling it.
        auto checks = std::make_shared<TBatchChecks>();
        TFileDoor::Instance().Run<bool>("", [rest, checks] {
            CheckEach(rest, *checks);
            return true;
        });
        std::lock_guard<std::mutex> lock(checks->Lock);
        problems.insert(problems.end(), checks->Problems.begin(), checks->Problems.end());
        if (problems.size() < AFiles.size() && checks->Problems.size() < rest.size())
            problems.push_back(NotAnsweringText);
    }
    return problems;
}

TFileAdder::TAddResult TFileAdder::AddOne(const std::string& AFileName, const std::string& AProblem,
                                          std::string& AReason) {
    IProber& prober = FHost.Prober();
    TConversionLog& log = FHost.Log();
    if (FHost.RowCount() >= TFileList::MaxRows) {
        AReason = "列表已满（最多 " + std::to_string(TFileList::MaxRows) + " 个文件）";
        return TAddResult::Fatal;
    }
    if (!AProblem.empty()) {
        AReason = AProblem;
        return TAddResult::Skipped;
    }
    if (!prober.LoadFile(AFileName)) {
        log.AddBetweenEmptyLines("***File load error: " + prober.LastErrMsg());
        AReason = prober.NotAnswering() ? NotAnsweringText : ReadableInputFailure(prober.LastErrMsg());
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
    if (AddOne(*file, CheckFiles({*file}).front(), reason) != TAddResult::Added) {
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
    AddMany(*files, CheckFiles(*files), false);
}

void TFileAdder::AddFolder() {
    if (!PrepareAdd()) return;
    // Cancel does nothing, whatever folder was chosen before.
    const auto folder = FHost.Dialogs().SelectDirectory(FLastAddFolder);
    if (!folder || folder->empty()) return;
    // The folder, its listing and its files' checks in one call.
    auto checks = std::make_shared<TBatchChecks>();
    const std::string chosen = *folder;
    const bool answered = TFileDoor::Instance()
                              .Run<bool>(chosen,
                                         [chosen, checks] {
                                             std::error_code ec;
                                             if (!std::filesystem::is_directory(chosen, ec)) return true;
                                             std::vector<bool> leadsOff;
                                             std::vector<std::string> files = GetFilenames(chosen, leadsOff);
                                             {
                                                 std::lock_guard<std::mutex> lock(checks->Lock);
                                                 checks->Folder = true;
                                                 checks->Files = files;
                                             }
                                             CheckEach(files, *checks, &leadsOff);
                                             return true;
                                         })
                              .has_value();
    std::vector<std::string> files;
    {
        std::lock_guard<std::mutex> lock(checks->Lock);
        if (checks->Folder) files = checks->Files;
    }
    if (!answered && files.empty()) {
        FHost.SetStatusText("目录 " + chosen + "（无响应）");
        return;
    }
    if (answered && files.empty() && !checks->Folder) {
        FHost.SetStatusText("目录不存在：" + chosen);
        return;
    }
    FLastAddFolder = chosen;
    std::vector<std::string> problems;
    {
        std::lock_guard<std::mutex> lock(checks->Lock);
        problems = checks->Problems;
    }
    if (!answered) {
        // Those after the one it was held on: each by the path it has.
        problems.push_back(NotAnsweringText);
        problems.resize(std::min(problems.size(), files.size()));
        const std::vector<std::string> rest(files.begin() + static_cast<std::ptrdiff_t>(problems.size()),
                                            files.end());
        for (std::string& problem : CheckFiles(rest))
            problems.push_back(std::move(problem));
    }
    AddMany(files, problems, true);
}

void TFileAdder::AddMany(const std::vector<std::string>& AFiles, const std::vector<std::string>& AProblems,
                         bool AFolder) {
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
        const TAddResult result =
            AddOne(*it, AProblems[static_cast<std::size_t>(AFiles.rend() - it - 1)], reason);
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
