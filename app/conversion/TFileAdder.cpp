/*
 * Adds input files to the list from a single file choice, a set of chosen files, or every file a
 * chosen folder lists. Each path first makes sure the media library is loaded (PrepareAdd), then
 * probes its files through TAddingProbes while FAdding is raised, and hands each probe's result to
 * AddOne. AddOne builds the row's output settings and column texts and gives the row to the host.
 * AddOne's result sets what follows: Added; Skipped, for a file's own problem, listed in the
 * status text; or Fatal, for a full list or an unusable profile, which stops the files still to
 * come.
 */
#include "app/conversion/TFileAdder.h"

#include <filesystem>

#include "app/catalogue/OutputOptionsBuilder.h"
#include "app/catalogue/ProgressText.h"
#include "app/conversion/FailureText.h"

namespace {

const char* const EmptyFolderText = "在该目录没有发现可以用的视频或音频文件！";
const char* const AddingText = "正在添加文件：";
const char* const NotAnsweringText = "无响应";

// Sets a flag for as long as it lives.
struct TRaised {
    // The flag is cleared by the destructor, so it also drops on the early returns inside
    // AddFolder's switch.
    explicit TRaised(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TRaised() { Flag = false; }
    bool& Flag;
};

} // namespace

TFileAdder::TFileAdder(IFileAdderHost& AHost) : FHost(AHost) {}

void TFileAdder::ShowAddFailure(const std::string& AFileName, const std::string& AReason) {
    FHost.SetStatusText("无法添加文件 " + FileNameOfPath(AFileName) + "：" + AReason);
}

bool TFileAdder::PrepareAdd() {
    IConverter& converter = FHost.Converter();
    // Every add path returns at once when this fails; the loader's message goes to the log only,
    // and the status bar gets the generic text.
    if (converter.AVLibLoaded()) return true;
    if (converter.LoadAVLib(FHost.LibraryFolder())) return true;
    const std::string error = converter.LastErrMsg();
    FHost.Log().Add(error);
    // The loader's words (a library's file name, the system's reason) are the log's.
    FHost.SetStatusText("无法加载媒体库");
    return false;
}

TFileAdder::TAddResult TFileAdder::AddOne(const std::string& AFileName, const TCheckedFile& AChecked,
                                          std::string& AReason) {
    TConversionLog& log = FHost.Log();
    // Checked before the file's own problems, so once the list is full even an unreadable file
    // ends the loop as Fatal.
    if (FHost.RowCount() >= TFileList::MaxRows) {
        AReason = "列表已满（最多 " + std::to_string(TFileList::MaxRows) + " 个文件）";
        return TAddResult::Fatal;
    }
    if (!AChecked.Problem.empty()) {
        AReason = AChecked.Problem;
        return TAddResult::Skipped;
    }
    const TProbedFile& probed = AChecked.Probe;
    if (!probed.Opened) {
        log.AddBetweenEmptyLines("***File load error: " + probed.Error);
        // A probe that did not answer shows the fixed text instead of a converted error.
        AReason = probed.NotAnswering ? NotAnsweringText : ReadableInputFailure(probed.Error);
        return TAddResult::Skipped;
    }
    // A waiting row holds its settings only: the run makes its task, which
    // opens the input then. Opening it here too, with an output and its
    // encoders, cost several probes per file and memory per waiting row.
    TFileRow row;
    row.Input.FileName = AFileName;
    row.SourceWidth = probed.VideoWidth;
    row.SourceHeight = probed.VideoHeight;
    const int64_t duration = probed.Duration;
    const int64_t size = probed.Size;
    log.Add("");
    log.Add(probed.InfoText);

    // Adding a file never touches another row: the profile goes into this
    // file's record only.
    const TAddedFileProfile chosen = FHost.ProfileForFile(AFileName);
    // The profile fails every file alike; the rest is this file's own.
    std::string reason = ProfileUnavailableReason(chosen.Profile);
    // The severity is fixed before the name check: a profile reason is Fatal and stops every later
    // file, while a missing output name only skips this one.
    const TAddResult failure = reason.empty() ? TAddResult::Skipped : TAddResult::Fatal;
    if (reason.empty() && chosen.OutputName.empty()) reason = "没有可用的输出文件名";
    if (reason.empty()) {
        row.Output = BuildOutputOptions(chosen.Profile, nullptr, row.SourceWidth, row.SourceHeight);
        // A name the builder set is kept; only an empty one takes the profile's chosen name.
        if (row.Output.FileName.empty()) row.Output.FileName = chosen.OutputName;
    }
    if (!reason.empty()) {
        AReason = ReadableFailure(reason);
        log.AddBetweenEmptyLines("***Cannot do convert, error: " + reason);
        return failure;
    }

    TFileRowTexts& columns = row.Columns;
    columns[fcInputFile] = AFileName;
    // The duration is divided by 1,000,000 before formatting (e.g. 90000000 gives 90); zero or
    // negative shows N/A.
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
    TAddResult result;
    std::string reason;
    {
        // The scope closes before ShowAddFailure, so FAdding is already down while the failure is
        // shown.
        const TRaised adding(FAdding);
        TAddingProbes probes(FHost.Prober().Probe());
        probes.Start({*file});
        result = AddOne(*file, probes.Take(0), reason);
    }
    if (result != TAddResult::Added) {
        ShowAddFailure(*file, reason);
        return;
    }
    FHost.SetStatusText({});
    FHost.SelectRow(FHost.RowCount() - 1);
}

void TFileAdder::RememberAddFolder(const std::string& AFile) {
    const std::string folder = std::filesystem::path(AFile).parent_path().string();
    // A bare file name with no parent part leaves the earlier folder in place.
    if (!folder.empty()) FLastAddFolder = folder;
}

void TFileAdder::AddFiles() {
    if (!PrepareAdd()) return;
    const auto files = FHost.Dialogs().OpenFiles();
    if (!files || files->empty()) return;
    RememberAddFolder(files->front());
    AddMany(*files, {}, {});
}

void TFileAdder::AddFolder() {
    if (!PrepareAdd()) return;
    // Cancel does nothing, whatever folder was chosen before.
    const auto folder = FHost.Dialogs().SelectDirectory(FLastAddFolder);
    if (!folder || folder->empty()) return;
    const std::string chosen = *folder;
    std::vector<std::string> files;
    std::vector<bool> leadsOff;
    {
        const TRaised adding(FAdding);
        switch (TAddingProbes::ListFolder(chosen, files, leadsOff)) {
        case TAddingProbes::TListing::NotAnswering:
            FHost.SetStatusText(NotAnsweringFolderText("目录", chosen));
            return;
        case TAddingProbes::TListing::NotAFolder:
            FHost.SetStatusText("目录不存在：" + chosen);
            return;
        case TAddingProbes::TListing::Listed:
            break;
        }
    }
    FLastAddFolder = chosen;
    AddMany(files, chosen, leadsOff);
}

void TFileAdder::AddMany(const std::vector<std::string>& AFiles, const std::string& AFolder,
                         const std::vector<bool>& ALeadsOff) {
    const int before = FHost.RowCount();
    std::string status;
    // False means the window is closing: no status, no selection and no box.
    if (!AddEach(AFiles, AFolder, ALeadsOff, status)) return;
    FHost.SetStatusText(status);
    if (FHost.RowCount() > 0) FHost.SelectRow(FHost.RowCount() - 1);
    // Only a folder add that left the row count unchanged shows the box, including one whose files
    // were all skipped.
    if (!AFolder.empty() && FHost.RowCount() <= before) FHost.Dialogs().ShowInformation(EmptyFolderText);
}

bool TFileAdder::AddEach(const std::vector<std::string>& AFiles, const std::string& AFolder,
                         const std::vector<bool>& ALeadsOff, std::string& AStatus) {
    const TRaised adding(FAdding);
    const int total = static_cast<int>(AFiles.size());
    // The last chosen file first, so the first chosen ends as the last row.
    TAddingProbes probes(FHost.Prober().Probe());
    // Probed in reverse, so probes.Take(done) matches AFiles[total-1-done]: with A, B, C, done 0
    // takes C at index 2.
    probes.Start(std::vector<std::string>(AFiles.rbegin(), AFiles.rend()), AFolder,
                 std::vector<bool>(ALeadsOff.rbegin(), ALeadsOff.rend()));
    std::vector<std::string> skipped;
    for (int done = 0; done < total; ++done) {
        // Progress is shown only from the second file on; AddProgress returning false means the
        // window is closing.
        if (done > 0) {
            FHost.SetStatusText(AddingText + std::to_string(done) + "/" + std::to_string(total));
            if (!FHost.AddProgress(done, total)) {
                // The window is closing: nothing more is shown.
                FHost.SetStatusText({});
                return false;
            }
        }
        const std::string& file = AFiles[static_cast<std::size_t>(total - 1 - done)];
        std::string reason;
        const TAddResult result = AddOne(file, probes.Take(static_cast<std::size_t>(done)), reason);
        if (result == TAddResult::Skipped) skipped.push_back(FileNameOfPath(file) + "（" + reason + "）");
        // After a Fatal result the remaining files are never probed for a row, and the status
        // keeps this file's reason.
        if (result == TAddResult::Fatal) {
            AStatus = "无法添加文件 " + FileNameOfPath(file) + "：" + reason;
            break;
        }
    }
    // The skipped files follow any fatal text after a separator, each as its name with its reason
    // in brackets.
    if (!skipped.empty()) {
        if (!AStatus.empty()) AStatus += "；";
        AStatus += "未能添加的文件：";
        for (std::size_t i = 0; i < skipped.size(); ++i)
            AStatus += (i ? "、" : "") + skipped[i];
    }
    return true;
}
