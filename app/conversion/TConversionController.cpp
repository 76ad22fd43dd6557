#include "app/conversion/TConversionController.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/catalogue/CategoryMenu.h"
#include "app/catalogue/OutputOptionsBuilder.h"
#include "app/catalogue/ProfileCaptionTable.h"
#include "app/catalogue/ProgressText.h"
#include "app/conversion/FailureText.h"
#include "app/conversion/OpenDialogFilter.h"
#include "app/conversion/PartialOutput.h"
#include "app/presets/PresetApplication.h"
#include "app/settings/TSettings.h"
#include "platform/sys/FreeMemory.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/ProgramFolder.h"

namespace {

const char* const EndOfRunText =
    "所有视频转换完成！如需转换其他视频文件，您可以点击“清空”按钮“清空”转换列表，然后进行添加文件。";
const char* const EmptyFolderText = "在该目录没有发现可以用的视频或音频文件！";
const char* const AddingText = "正在添加文件：";
const char* const RemoveWithoutRowText = "请先选择您需要删除的项目！";
const char* const RenameWithoutRowText = "请先选中您需要重命名的项目！";
const char* const NoHelpText = "没有安装帮助文件。";
const char* const OutputFolderGoneText = "输出目录已不存在";
constexpr const char* HelpFileName = "help.html";

// Output names avoid existing files up to this number, as the catalogue does.
constexpr int MaxNameNumber = 9999;

// Why a chosen name cannot be added before anything opens it (a FIFO
// would block the prober); empty for a regular file.
std::string AddableFileProblem(const std::string& APath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(APath, ec);
    if (!fs::exists(status)) return "文件不存在";
    if (fs::is_regular_file(status)) return {};
    if (fs::is_directory(status)) return "是文件夹，不是文件";
    if (fs::is_fifo(status)) return "是管道，不是普通文件";
    if (fs::is_character_file(status) || fs::is_block_file(status)) return "是设备，不是普通文件";
    return "不是普通文件";
}

std::string NormalPath(const std::string& APath) {
    return std::filesystem::path(APath).lexically_normal().string();
}

int ParseInt(const std::string& AText, int AFallback) {
    int value = 0;
    const auto [end, ec] = std::from_chars(AText.data(), AText.data() + AText.size(), value);
    return ec == std::errc() && end == AText.data() + AText.size() ? value : AFallback;
}

std::string Extension(const std::string& AName) {
    return AName.substr(FileStem(AName).size());
}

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

// Sets a counter for the lifetime of a scope.
struct TRestoreGuard {
    explicit TRestoreGuard(int& ACounter) : Counter(ACounter) { ++Counter; }
    ~TRestoreGuard() { --Counter; }
    int& Counter;
};

// Sets a flag for the lifetime of a scope.
struct TFlagGuard {
    explicit TFlagGuard(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TFlagGuard() { Flag = false; }
    bool& Flag;
};

} // namespace

TConversionController::TConversionController(IConverter& AConverter, IProber& AProber,
                                             IConversionDialogs& ADialogs, IDesktopServices& ADesktop)
    : FConverter(AConverter), FProber(AProber), FDialogs(ADialogs), FDesktop(ADesktop),
      FAlive(std::make_shared<TConversionController*>(this)) {
    for (int i = 0; i < ParameterBoxCount; ++i)
        FBoxes[static_cast<std::size_t>(i)].OnChange = [this, i] {
            BoxChanged(static_cast<TParameterBox>(i));
        };
    FConverter.SetOnProgress([this](const TProgressInfo& AInfo) {
        Progress(AInfo);
        Changed();
    });
    FConverter.SetOnTerminate([this](const TTerminateInfo& AInfo) { Terminate(AInfo); });
}

TConversionController::~TConversionController() {
    if (FSettings) FSettings->RemoveOptionsListener(FSettingsListener);
    FConverter.SetOnProgress(nullptr);
    FConverter.SetOnTerminate(nullptr);
    FAlive.reset();
}

void TConversionController::AttachSettings(TSettings& ASettings) {
    if (FSettings) FSettings->RemoveOptionsListener(FSettingsListener);
    FSettings = &ASettings;
    FStoredPreview.reset();
    auto follow = [this](const TConversionOptions& AOptions) {
        FThreadCount = AOptions.ThreadCount;
        // Any option saved would otherwise undo the window's own preview switch.
        if (FStoredPreview != AOptions.ShowPreview) {
            FStoredPreview = AOptions.ShowPreview;
            SetPreview(AOptions.ShowPreview);
        }
    };
    follow(ASettings.Options());
    FSettingsListener = ASettings.AddOptionsListener(follow);
}

void TConversionController::SetLibraryFolder(const std::string& AFolder) {
    FLibraryFolder = AFolder;
}

void TConversionController::lxSkinComboBox5Change(int AIndex) {
    constexpr TAfterConversion actions[] = {TAfterConversion::OpenOutputFolder, TAfterConversion::PowerOff,
                                            TAfterConversion::Nothing};
    if (AIndex >= 0 && AIndex < 3) FAfterConversion = actions[AIndex];
}

void TConversionController::SetAfterConversion(TAfterConversion AAction) {
    FAfterConversion = AAction;
}

void TConversionController::lxSkinComboBox6Change(int AIndex) {
    FRenameExisting = AIndex != 0;
}

void TConversionController::lxSkinComboBox8Change(int AIndex) {
    if (AIndex >= 0) FPriorityIndex = AIndex;
}

void TConversionController::SetThreadCount(int ACount) {
    FThreadCount = ACount;
}

void TConversionController::lxSkinCheckRadioBox8Click(bool AChecked) {
    SetPreview(AChecked);
}

void TConversionController::SetPreview(bool APreview) {
    FPreview = APreview;
    FConverter.SetPreview(APreview);
}

void TConversionController::N15Click() {
    const std::string help = GetExePath() + HelpFileName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(help, error) || !FDesktop.OpenDocument(help))
        FDialogs.ShowInformation(NoHelpText);
}

TConversionController::TWindowCall::TWindowCall(TConversionController& AOwner) : Owner(AOwner) {
    ++Owner.FWindowCalls;
}

TConversionController::TWindowCall::~TWindowCall() {
    // Not while an exception leaves the call: the window shows nothing half done.
    if (--Owner.FWindowCalls == 0 && std::uncaught_exceptions() == 0) Owner.Changed();
}

void TConversionController::Initialize() {
    Button17Click();
    Button21Click();
    FCategoryIndex = 0;
    Button30Click();
}

// ---- the output folder and the settings file ----

void TConversionController::Button17Click() {
    if (!FSettings) return;
    FOutputFolder = FSettings->ReadOutputFolder();
    if (!FSettings->LastErrMsg().empty()) FLog.Add(FSettings->LastErrMsg());
}

void TConversionController::Button16Click() {
    if (FSettings && !FSettings->WriteOutputFolder(FOutputFolder) && !FSettings->LastErrMsg().empty())
        FLog.Add(FSettings->LastErrMsg());
}

void TConversionController::Button21Click() {
    FDialogs.SetOpenFilter(OpenDialogFilter(), 0);
}

void TConversionController::lxSkinButton5Click() {
    TWindowCall call(*this);
    if (!Commands().Settings) return;
    // Cancel, or a folder that is gone, changes nothing.
    const auto folder = FDialogs.SelectOutputDirectory(FOutputFolder);
    std::error_code ec;
    if (!folder || folder->empty() || !std::filesystem::is_directory(*folder, ec)) return;
    SetOutputFolder(*folder);
    Button16Click();
}

void TConversionController::lxSkinButton6Click() {
    Button20Click();
}

void TConversionController::SetOutputFolder(const std::string& AFolder) {
    TWindowCall call(*this);
    FOutputFolder = AFolder;
    RefreshOutputNames();
}

void TConversionController::RefreshOutputNames() {
    // Row by row, so each name is checked against the rows already renamed.
    for (int i = 0; i < FFiles.Count(); ++i) {
        TFileRow& row = FFiles.Row(i);
        const std::string name = UniqueOutputName(row.Columns[fcOutputFile], i);
        if (name.empty()) continue; // the start reports it
        row.Columns[fcOutputFile] = name;
        row.Output.FileName = OutputPath(name);
    }
}

// ---- the current profile and the boxes ----

void TConversionController::Button6Click() {
    ResetCurrentProfile(FProfile);
}

TParameterTexts TConversionController::BoxTexts() const {
    TParameterTexts texts;
    texts.Resolution = Box(TParameterBox::Resolution).Text();
    texts.VideoBitrate = Box(TParameterBox::VideoBitrate).Text();
    texts.FrameRate = Box(TParameterBox::FrameRate).Text();
    texts.AudioBitrate = Box(TParameterBox::AudioBitrate).Text();
    texts.SampleRate = Box(TParameterBox::SampleRate).Text();
    texts.Aspect = Box(TParameterBox::Aspect).Text();
    return texts;
}

TParameterIndexes TConversionController::BoxIndexes() const {
    TParameterIndexes indexes;
    indexes.Resolution = Box(TParameterBox::Resolution).ItemIndex();
    indexes.VideoBitrate = Box(TParameterBox::VideoBitrate).ItemIndex();
    indexes.AudioBitrate = Box(TParameterBox::AudioBitrate).ItemIndex();
    indexes.Aspect = Box(TParameterBox::Aspect).ItemIndex();
    indexes.FrameRate = Box(TParameterBox::FrameRate).ItemIndex();
    indexes.SampleRate = Box(TParameterBox::SampleRate).ItemIndex();
    return indexes;
}

void TConversionController::Button13Click() {
    ApplyParameterTexts(FProfile, BoxTexts());
}

int TConversionController::SelectedKey() const {
    return MenuProfileKey(FCategoryIndex, FProfileIndex);
}

void TConversionController::Button30Click() {
    FProfileItems.clear();
    for (const char* caption : ProfileCaptions(CategoryMenuMap(FCategoryIndex)))
        FProfileItems.emplace_back(caption);
    // Selecting the first row raises the profile box's change.
    ProfileChanged(FProfileItems.empty() ? -1 : 0);
}

void TConversionController::Button32Click() {
    const int key = SelectedKey();
    ApplyProfile(FProfile, key);
    std::vector<std::string> rowNames;
    for (int i = 0; i < FFiles.Count(); ++i)
        rowNames.push_back(OutputPath(FFiles.Text(i, fcOutputFile)));
    FOutputName = OutputFileName({FProfile.Video_AddFileName, FOutputFolder, ProfileExtension(key),
                                  FRenameExisting, FileNameLimit(FOutputFolder)},
                                 DiskEntry, rowNames);
}

void TConversionController::Button33Click() {
    TParameterBoxViews views;
    for (int i = 0; i < ParameterBoxCount; ++i)
        views[static_cast<std::size_t>(i)] = &FBoxes[static_cast<std::size_t>(i)];
    ApplyPresets(views, SelectedKey());
}

void TConversionController::WriteProfileColumns(int ARow) {
    TFileRow& row = FFiles.Row(ARow);
    ::WriteProfileColumns(row.Columns, row.Profile);
    row.Columns[fcParameterIndexes] = EncodeRowParameterIndexes(BoxIndexes());
}

void TConversionController::BoxChanged(TParameterBox) {
    const int selected = FFiles.ItemIndex();
    if (FRestoring > 0 || selected < 0) return;
    // A user edit: the row takes the boxes' values, all six kept equal to what
    // the boxes show.
    TFileRow& row = FFiles.Row(selected);
    ApplyParameterTexts(row.Profile, BoxTexts());
    ApplyParameterTexts(FProfile, BoxTexts());
    WriteProfileColumns(selected);
    ForgetRun(selected);
}

void TConversionController::SetParameterIndex(TParameterBox ABox, int AIndex) {
    TWindowCall call(*this);
    TParameterBoxModel& box = FBoxes[static_cast<std::size_t>(ABox)];
    if (!Commands().Settings || !box.Enabled()) return;
    box.SetItemIndex(AIndex);
}

void TConversionController::lxSkinImagesMenu1Change(int ACategoryIndex) {
    TWindowCall call(*this);
    if (ACategoryIndex < 0 || ACategoryIndex >= CategoryMenuCount) return;
    FCategoryIndex = ACategoryIndex;
    Button30Click();
}

void TConversionController::lxSkinOfficeComboBox1Change(int AProfileIndex) {
    TWindowCall call(*this);
    if (!Commands().Settings || AProfileIndex < 0 || AProfileIndex >= static_cast<int>(FProfileItems.size()))
        return;
    ProfileChanged(AProfileIndex);
}

void TConversionController::ProfileChanged(int AProfileIndex) {
    FProfileIndex = AProfileIndex;
    {
        // The row is written once below, not box by box.
        TRestoreGuard quiet(FRestoring);
        Button33Click();
    }
    const int selected = FFiles.ItemIndex();
    if (selected < 0 || FRestoring > 0) return;

    TFileRow& row = FFiles.Row(selected);
    FProfile.Video_AddFileName = row.Columns[fcInputFile];
    Button32Click();
    Button13Click();
    row.Profile = FProfile;
    WriteProfileColumns(selected);
    // Nothing of the earlier profile survives: the name takes the new
    // profile's extension and stays unique.
    std::string extension = ProfileExtension(SelectedKey());
    if (extension.empty()) extension = Extension(row.Columns[fcOutputFile]);
    row.Columns[fcOutputFile] = UniqueOutputName(FileStem(row.Columns[fcOutputFile]) + extension, selected);
    row.Columns[fcProfileCode] = std::to_string(RowProfileCode(FCategoryIndex, FProfileIndex));
    ForgetRun(selected);
}

void TConversionController::lvFilesSelectItem(int ARow) {
    TWindowCall call(*this);
    FFiles.SetItemIndex(ARow);
    const int selected = FFiles.ItemIndex();
    if (selected < 0) return;
    const TFileRow& row = FFiles.Row(selected);
    const auto profile = DecodeRowProfileCode(ParseInt(row.Columns[fcProfileCode], -1));
    const auto indexes = DecodeRowParameterIndexes(row.Columns[fcParameterIndexes]);
    if (!profile || !indexes) return;

    {
        // Showing a row writes nothing back into it.
        TRestoreGuard restoring(FRestoring);
        FCategoryIndex = profile->MenuEntry;
        Button30Click();
        if (profile->Row < static_cast<int>(FProfileItems.size())) ProfileChanged(profile->Row);
        FBoxes[static_cast<int>(TParameterBox::Resolution)].SetItemIndex(indexes->Resolution);
        FBoxes[static_cast<int>(TParameterBox::VideoBitrate)].SetItemIndex(indexes->VideoBitrate);
        FBoxes[static_cast<int>(TParameterBox::AudioBitrate)].SetItemIndex(indexes->AudioBitrate);
        FBoxes[static_cast<int>(TParameterBox::Aspect)].SetItemIndex(indexes->Aspect);
        FBoxes[static_cast<int>(TParameterBox::FrameRate)].SetItemIndex(indexes->FrameRate);
        FBoxes[static_cast<int>(TParameterBox::SampleRate)].SetItemIndex(indexes->SampleRate);
        FProfile = row.Profile;
    }
    if (OnPreview) OnPreview(row.Columns[fcInputFile]);
}

// ---- output names ----

std::string TConversionController::OutputPath(const std::string& AName) const {
    if (FOutputFolder.empty()) return AName;
    return FOutputFolder.back() == '/' ? FOutputFolder + AName : FOutputFolder + "/" + AName;
}

std::string TConversionController::UniqueOutputName(const std::string& AName, int ARow) const {
    if (AName.empty()) return {};
    auto taken = [&](const std::string& ACandidate) {
        const std::string path = NormalPath(OutputPath(ACandidate));
        for (int i = 0; i < FFiles.Count(); ++i) {
            if (NormalPath(FFiles.Text(i, fcInputFile)) == path) return true; // never an input
            if (i != ARow && NormalPath(OutputPath(FFiles.Text(i, fcOutputFile))) == path) return true;
        }
        // A link or a folder is never replaced; a file only with "直接覆盖".
        const TDiskEntry onDisk = DiskEntry(OutputPath(ACandidate));
        return onDisk == TDiskEntry::Other || (FRenameExisting && onDisk == TDiskEntry::File);
    };
    const std::string stem = FileStem(AName);
    const std::string extension = Extension(AName);
    const std::size_t limit = FileNameLimit(FOutputFolder);
    if (const std::string name = FitFileName(stem, extension, limit); !taken(name)) return name;
    for (int n = 1; n <= MaxNameNumber; ++n) {
        std::string candidate = FitFileName(stem, "_" + std::to_string(n) + extension, limit);
        if (!taken(candidate)) return candidate;
    }
    return {};
}

// ---- adding ----

void TConversionController::LogBetweenEmptyLines(const std::string& AText) {
    FLog.Add("");
    FLog.Add(AText);
    FLog.Add("");
}

void TConversionController::ShowAddFailure(const std::string& AFileName, const std::string& AReason) {
    FStatusText = "无法添加文件 " + FileNameOfPath(AFileName) + "：" + AReason;
}

bool TConversionController::PrepareAdd() {
    if (FConverter.AVLibLoaded()) return true;
    if (FConverter.LoadAVLib(FLibraryFolder)) return true;
    const std::string error = FConverter.LastErrMsg();
    FLog.Add(error);
    FStatusText = "无法加载媒体库：" + error;
    return false;
}

TConversionController::TAddResult TConversionController::AddOne(const std::string& AFileName,
                                                                std::string& AReason) {
    if (FFiles.Count() >= TFileList::MaxRows) {
        AReason = "列表已满（最多 " + std::to_string(TFileList::MaxRows) + " 个文件）";
        return TAddResult::Fatal;
    }
    if (const std::string problem = AddableFileProblem(AFileName); !problem.empty()) {
        AReason = problem;
        return TAddResult::Skipped;
    }
    if (!FProber.LoadFile(AFileName)) {
        LogBetweenEmptyLines("***File load error: " + FProber.LastErrMsg());
        AReason = ReadableInputFailure(FProber.LastErrMsg());
        return TAddResult::Skipped;
    }
    FProfile.Video_AddFileName = AFileName;

    // A waiting row holds its settings only: the run makes its task, which
    // opens the input then. Opening it here too, with an output and its
    // encoders, cost several probes per file and memory per waiting row.
    TFileRow row;
    row.Input.FileName = AFileName;
    row.SourceWidth = FProber.VideoWidth();
    row.SourceHeight = FProber.VideoHeight();
    const int64_t duration = FProber.Duration();
    const int64_t size = FProber.FileSize();
    FLog.Add("");
    FLog.Add(FProber.FileInfoText());
    FProber.CloseFile();

    // Adding a file never touches another row: the profile goes into this
    // file's record only.
    Button32Click();
    Button13Click();
    // The profile fails every file alike; the rest is this file's own.
    std::string reason = ProfileUnavailableReason(FProfile);
    const TAddResult failure = reason.empty() ? TAddResult::Skipped : TAddResult::Fatal;
    if (reason.empty() && FOutputName.empty()) reason = "没有可用的输出文件名";
    if (reason.empty()) {
        row.Output = BuildOutputOptions(FProfile, nullptr, row.SourceWidth, row.SourceHeight);
        if (row.Output.FileName.empty()) row.Output.FileName = FOutputName;
    }
    if (!reason.empty()) {
        AReason = ReadableFailure(reason);
        LogBetweenEmptyLines("***Cannot do convert, error: " + reason);
        return failure;
    }

    TFileRowTexts& c = row.Columns;
    c[fcInputFile] = AFileName;
    c[fcDuration] = duration > 0 ? SecToDate(duration / 1000000) : "N/A";
    c[fcFileSize] = MegabyteText(size);
    c[fcOutputFile] = FileNameOfPath(FOutputName);
    // The task the run will make for this row.
    c[fcTaskNumber] = std::to_string(FFiles.Count() + 1);
    c[fcProfileCode] = std::to_string(RowProfileCode(FCategoryIndex, FProfileIndex));
    row.Profile = FProfile;
    const int index = FFiles.Add(std::move(row));
    WriteProfileColumns(index);
    EnterState(TRunState::Listed);
    LogBetweenEmptyLines("***Can do convert.");
    return TAddResult::Added;
}

void TConversionController::btnAddClick() {
    TWindowCall call(*this);
    if (!Commands().Add) return;
    Button6Click();
    if (!PrepareAdd()) return;
    const auto file = FDialogs.OpenFile();
    if (!file) return;
    RememberAddFolder(*file);
    std::string reason;
    if (AddOne(*file, reason) != TAddResult::Added) {
        ShowAddFailure(*file, reason);
        return;
    }
    FStatusText.clear();
    lvFilesSelectItem(FFiles.Count() - 1);
}

void TConversionController::RememberAddFolder(const std::string& AFile) {
    const std::string folder = std::filesystem::path(AFile).parent_path().string();
    if (!folder.empty()) FLastAddFolder = folder;
}

void TConversionController::Button8Click() {
    TWindowCall call(*this);
    if (!Commands().Add) return;
    Button6Click();
    if (!PrepareAdd()) return;
    const auto files = FDialogs.OpenFiles();
    if (!files || files->empty()) return;
    RememberAddFolder(files->front());
    AddMany(*files, false);
}

void TConversionController::Button12Click() {
    TWindowCall call(*this);
    if (!Commands().Add) return;
    Button6Click();
    if (!PrepareAdd()) return;
    // Cancel does nothing, whatever folder was chosen before.
    const auto folder = FDialogs.SelectDirectory(FLastAddFolder);
    if (!folder || folder->empty()) return;
    std::error_code ec;
    if (!std::filesystem::is_directory(*folder, ec)) {
        FStatusText = "目录不存在：" + *folder;
        return;
    }
    FLastAddFolder = *folder;
    AddMany(GetFilenames(*folder), true);
}

void TConversionController::AddMany(const std::vector<std::string>& AFiles, bool AFolder) {
    const int before = FFiles.Count();
    const int total = static_cast<int>(AFiles.size());
    std::vector<std::string> skipped;
    std::string fatal;
    // The last chosen file first, so the first chosen ends as the last row.
    for (auto it = AFiles.rbegin(); it != AFiles.rend(); ++it) {
        if (it != AFiles.rbegin() && OnAddProgress) {
            const int done = static_cast<int>(it - AFiles.rbegin());
            FStatusText = AddingText + std::to_string(done) + "/" + std::to_string(total);
            if (!OnAddProgress(done, total)) {
                // The window is closing: nothing more is shown.
                FStatusText.clear();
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
    FStatusText = fatal;
    if (!skipped.empty()) {
        if (!FStatusText.empty()) FStatusText += "；";
        FStatusText += "未能添加的文件：";
        for (std::size_t i = 0; i < skipped.size(); ++i)
            FStatusText += (i ? "、" : "") + skipped[i];
    }
    if (!FFiles.Empty()) lvFilesSelectItem(FFiles.Count() - 1);
    if (AFolder && FFiles.Count() <= before) FDialogs.ShowInformation(EmptyFolderText);
}

// ---- the run ----

void TConversionController::EnterState(TRunState AState) {
    FState = AState;
}

void TConversionController::Button28Click() {
    FConverter.ClearTasks();
    FStartFailures.clear();
    FRuns.assign(static_cast<std::size_t>(FFiles.Count()), TRowRun{});
    std::vector<int> taskRows;
    for (int i = 0; i < FFiles.Count(); ++i) {
        TFileRow& row = FFiles.Row(i);
        const std::string input = row.Columns[fcInputFile];
        std::string failure;
        std::string reason;
        // Checked again: another row or a file may have taken the name since.
        const std::string name = UniqueOutputName(row.Columns[fcOutputFile], i);
        if (name.empty()) reason = "没有可用的输出文件名";
        // A profile changed after adding may need an encoder this system lacks.
        if (reason.empty()) reason = ProfileUnavailableReason(row.Profile);
        if (!reason.empty()) failure = "***Cannot do convert, error: " + reason;
        int task = -1;
        if (failure.empty()) {
            row.Columns[fcOutputFile] = name;
            // Only this row's own values, on fresh records.
            row.Input = TInputOptions();
            row.Input.FileName = input;
            std::vector<std::string> notes;
            row.Output = BuildOutputOptions(row.Profile, &notes, row.SourceWidth, row.SourceHeight);
            row.Output.FileName.clear();
            for (const std::string& note : notes)
                FLog.Add(FileNameOfPath(input) + ": " + note);
            task = FConverter.AddTask(input, &row.Input);
            if (task < 0) {
                reason = FConverter.LastErrMsg();
                failure = "***File open error: " + reason;
            }
        }
        // Written under a temporary name; the final one comes with a good end.
        const std::string partial = OutputPath(PartialOutputName(name, i));
        if (failure.empty() && !FConverter.SetOutputFile(task, partial, &row.Output)) {
            reason = FConverter.LastErrMsg();
            failure = "***Cannot do convert, error: " + reason;
            // Its failure names the output by its own name, not this one.
            FRuns[static_cast<std::size_t>(i)].Partial = partial;
            // The last task added: the tasks before it keep their indexes.
            FConverter.RemoveTask(task);
        }
        if (!failure.empty()) {
            // The row fails on its own; the others are converted all the same.
            LogBetweenEmptyLines(failure);
            row.Columns[fcTaskNumber].clear();
            TTerminateInfo report;
            report.TaskIndex = i;
            report.Exception = true;
            report.ExceptionMsg = reason;
            FStartFailures.push_back(std::move(report));
            continue;
        }
        FRuns[static_cast<std::size_t>(i)].Partial = partial;
        row.Columns[fcTaskNumber] = std::to_string(task + 1);
        taskRows.push_back(i);
    }
    {
        std::lock_guard lock(FReportsLock);
        FTaskRows = std::move(taskRows);
    }
}

int TConversionController::TaskRow(int ATaskIndex) const {
    if (ATaskIndex == -1) return -1;
    return ATaskIndex >= 0 && ATaskIndex < static_cast<int>(FTaskRows.size())
               ? FTaskRows[static_cast<std::size_t>(ATaskIndex)]
               : -2;
}

TConversionController::TConverterCall::TConverterCall(TConversionController& AOwner) : Owner(AOwner) {
    ++Owner.FConverterCalls;
}

TConversionController::TConverterCall::~TConverterCall() {
    // Boxes asked for meanwhile are shown once the converter has returned.
    if (--Owner.FConverterCalls == 0 && !Owner.FFailures.empty()) Owner.ScheduleFailures();
}

bool TConversionController::btnStartClick() {
    TWindowCall call(*this);
    const TCommandStates commands = Commands();
    if (!commands.Start && !commands.StartButton) return false;
    // The reports of the run before belong to it, not to the new one.
    ProcessReports();
    static constexpr TThreadPriority priorities[] = {TThreadPriority::tpIdle, TThreadPriority::tpLowest,
                                                     TThreadPriority::tpLower, TThreadPriority::tpNormal};
    FConverter.SetThreadPriority(FPriorityIndex >= 0 && FPriorityIndex < 4 ? priorities[FPriorityIndex]
                                                                           : TThreadPriority::tpNormal);
    // The folder may have gone since start-up: it is made again, as then;
    // a row that still cannot write there says so.
    if (std::error_code made;
        !FOutputFolder.empty() && !std::filesystem::create_directories(FOutputFolder, made) && made)
        FLog.Add("Cannot create the output folder " + FOutputFolder + ": " + made.message());
    // What a crash left in the folder goes before this run writes there.
    if (const int stale = RemoveStalePartialOutputs(FOutputFolder); stale > 0)
        FLog.Add("Removed " + std::to_string(stale) + " unfinished output(s) of an earlier run from " +
                 FOutputFolder);
    Button28Click();
    for (int i = 0; i < FFiles.Count(); ++i)
        for (int c = fcProgress; c <= fcCurrentSize; ++c)
            FFiles.SetText(i, static_cast<TFileRowColumn>(c), "");
    FStopRequested = false;
    FRenameText.reset();
    FStatusText.clear();
    EnterState(TRunState::Converting);
    // The rows that could not be set up fail at once; the others run.
    for (const TTerminateInfo& failure : FStartFailures)
        HandleReport(failure);
    bool anyTask = false;
    {
        std::lock_guard lock(FReportsLock);
        anyTask = !FTaskRows.empty();
        // A run without a task ends at once.
        if (!anyTask) FReports.push_back(TTerminateInfo{-1, false, false, {}});
    }
    if (anyTask) {
        TConverterCall call(*this);
        FConverter.Start(std::max(1, FThreadCount));
    } else {
        ScheduleReports();
    }
    return true;
}

void TConversionController::btnStopClick() {
    TWindowCall call(*this);
    if (!Commands().Stop) return;
    FStopRequested = true;
    EnterState(TRunState::Stopped);
    {
        TConverterCall call(*this);
        FConverter.Stop(true);
    }
    ProcessReports();
}

void TConversionController::btnPauseClick() {
    TWindowCall call(*this);
    if (!Commands().Pause) return;
    EnterState(TRunState::Paused);
    FConverter.Pause();
    // The rows that were converting say so; their percentage comes back with Resume.
    for (std::size_t i = 0; i < FRuns.size() && i < static_cast<std::size_t>(FFiles.Count()); ++i) {
        const int row = static_cast<int>(i);
        if (FRuns[i].Outcome == TRowOutcome::Pending && !FFiles.Text(row, fcProgress).empty())
            FFiles.SetText(row, fcProgress, PausedProgressText);
    }
}

void TConversionController::btnResumeClick() {
    TWindowCall call(*this);
    if (!Commands().Resume) return;
    EnterState(TRunState::Converting);
    FConverter.Resume();
    for (std::size_t i = 0; i < FRuns.size() && i < static_cast<std::size_t>(FFiles.Count()); ++i) {
        const int row = static_cast<int>(i);
        if (FRuns[i].Outcome == TRowOutcome::Pending && FFiles.Text(row, fcProgress) == PausedProgressText)
            FFiles.SetText(row, fcProgress, FRuns[i].Percent);
    }
}

void TConversionController::Progress(const TProgressInfo& AInfo) {
    int row = -2;
    {
        std::lock_guard lock(FReportsLock);
        row = TaskRow(AInfo.TaskIndex);
    }
    if (row < 0 || row >= FFiles.Count()) return;
    const auto i = static_cast<std::size_t>(row);
    if (i >= FRuns.size() || FRuns[i].Outcome != TRowOutcome::Pending) return;
    TFileRowTexts& columns = FFiles.Row(row).Columns;
    ApplyProgress(columns, AInfo);
    FRuns[i].Percent = columns[fcProgress];
    FRuns[i].Converted = AInfo.CurrentDuration;
    FRuns[i].Total = AInfo.TotalDuration;
    if (FState == TRunState::Paused) columns[fcProgress] = PausedProgressText;
}

void TConversionController::Terminate(const TTerminateInfo& AInfo) {
    {
        std::lock_guard lock(FReportsLock);
        // Queued by row: a row failed at the start has no task.
        TTerminateInfo report = AInfo;
        report.TaskIndex = TaskRow(AInfo.TaskIndex);
        FReports.push_back(std::move(report));
    }
    ScheduleReports();
}

void TConversionController::ScheduleReports() {
    std::weak_ptr<TConversionController*> alive = FAlive;
    QueueInMainThread([alive] {
        if (auto self = alive.lock()) (*self)->ProcessReports();
    });
}

void TConversionController::ProcessReports() {
    if (FHandlingReports) return;
    TFlagGuard handling(FHandlingReports);
    bool handled = false;
    while (true) {
        TTerminateInfo info;
        {
            std::lock_guard lock(FReportsLock);
            if (FReports.empty()) break;
            info = std::move(FReports.front());
            FReports.pop_front();
        }
        HandleReport(info);
        handled = true;
    }
    if (handled) Changed();
}

void TConversionController::Changed() {
    if (OnChange && !FClosing) OnChange();
}

void TConversionController::HandleReport(const TTerminateInfo& AInfo) {
    // AInfo.TaskIndex is the row here (-1 the run's end).
    if (AInfo.TaskIndex == -1) {
        FinishRun();
        return;
    }
    if (AInfo.TaskIndex < 0 || AInfo.TaskIndex >= FFiles.Count()) return;
    const int row = AInfo.TaskIndex;
    const auto i = static_cast<std::size_t>(row);
    if (i >= FRuns.size()) FRuns.resize(i + 1);
    TRowRun& run = FRuns[i];
    if (run.Outcome != TRowOutcome::Pending) return; // one report a row
    const std::string input = FileNameOfPath(FFiles.Text(row, fcInputFile));
    if (AInfo.Exception) {
        const std::string text = FailureText(row, AInfo.ExceptionMsg);
        RemovePartial(row);
        RowFailed(row, text);
    } else if (AInfo.Finished) {
        if (const std::string problem = CommitOutput(row); !problem.empty()) {
            RowFailed(row, OutputFailureText(row, problem));
            return;
        }
        // An input cut short while it was read ends early: its output is
        // not the whole file, whatever the converter says.
        const bool shortOutput = run.Total > 0 && run.Converted >= 0 &&
                                 run.Total - run.Converted > std::max<int64_t>(1000000, run.Total / 50);
        run.Outcome = shortOutput ? TRowOutcome::Incomplete : TRowOutcome::Finished;
        FFiles.SetText(row, fcProgress, shortOutput ? IncompleteProgressText : "100%");
    } else {
        RemovePartial(row);
        run.Outcome = TRowOutcome::Stopped;
        FFiles.SetText(row, fcProgress, StoppedProgressText);
    }
}

std::string TConversionController::CommitOutput(int ARow) {
    TRowRun& run = FRuns[static_cast<std::size_t>(ARow)];
    if (run.Partial.empty()) return {};
    const std::string partial = std::exchange(run.Partial, std::string());
    TFileRow& row = FFiles.Row(ARow);
    for (;;) {
        int error = 0;
        const std::string final = OutputPath(row.Columns[fcOutputFile]);
        // Only a regular file is ever replaced; a link that came meanwhile is a taken name.
        if (!FRenameExisting && DiskEntry(final) == TDiskEntry::Other)
            error = EEXIST;
        else if (CommitPartialOutput(partial, final, !FRenameExisting, error))
            return {};
        if (error == ENOENT && !std::filesystem::exists(partial))
            return OutputFolderGone() ? OutputFolderGoneText : "转换没有写出任何内容";
        if (error != EEXIST) {
            std::remove(partial.c_str());
            return ReadableFailure(std::strerror(error));
        }
        // A file took the name during the run: the next free one.
        const std::string name = UniqueOutputName(row.Columns[fcOutputFile], ARow);
        if (name.empty() || name == row.Columns[fcOutputFile]) {
            std::remove(partial.c_str());
            return "没有可用的输出文件名";
        }
        row.Columns[fcOutputFile] = name;
    }
}

std::string TConversionController::FailureText(int ARow, const std::string& AMessage) const {
    // The temporary name means nothing to the user: the output's own takes its place.
    std::string message = AMessage;
    bool output = IsOutputFailure(message);
    const std::string& partial = FRuns[static_cast<std::size_t>(ARow)].Partial;
    const std::string final = OutputPath(FFiles.Text(ARow, fcOutputFile));
    if (!partial.empty())
        for (auto at = message.find(partial); at != std::string::npos; at = message.find(partial, at)) {
            message.replace(at, partial.size(), final);
            at += final.size();
            output = true;
        }
    if (!output)
        return "无法转换 " + FileNameOfPath(FFiles.Text(ARow, fcInputFile)) + "：" + ReadableFailure(message);
    if (OutputFolderGone())
        return OutputFailureText(ARow, OutputFolderGoneText + std::string("（") + message + "）");
    return OutputFailureText(ARow, ReadableFailure(message));
}

std::string TConversionController::OutputFailureText(int ARow, const std::string& AReason) const {
    return "无法保存 " + FFiles.Text(ARow, fcOutputFile) + "（输出目录 " + FOutputFolder + "）：" + AReason;
}

bool TConversionController::OutputFolderGone() const {
    std::error_code error;
    return !std::filesystem::is_directory(FOutputFolder, error);
}

void TConversionController::RemovePartial(int ARow) {
    TRowRun& run = FRuns[static_cast<std::size_t>(ARow)];
    if (!run.Partial.empty()) std::remove(run.Partial.c_str());
    run.Partial.clear();
}

void TConversionController::RowFailed(int ARow, const std::string& AMessage) {
    FRuns[static_cast<std::size_t>(ARow)].Outcome = TRowOutcome::Failed;
    FFiles.SetText(ARow, fcProgress, FailedProgressText);
    if (FClosing) return;
    FFailures.push_back(AMessage);
    ScheduleFailures();
}

void TConversionController::ScheduleFailures() {
    std::weak_ptr<TConversionController*> alive = FAlive;
    QueueInMainThread([alive] {
        if (auto self = alive.lock()) (*self)->ShowFailures();
    });
}

void TConversionController::ShowFailures() {
    // Asked again once the converter's call or the box in the way is over.
    if (FShowingFailure || FConverterCalls > 0) return;
    while (!FFailures.empty() && !FClosing) {
        const std::string text = std::move(FFailures.front());
        FFailures.pop_front();
        TFlagGuard showing(FShowingFailure);
        try {
            // Modal: reports, progress and further failures are served meanwhile.
            FDialogs.ShowTaskFailure(text);
        } catch (const std::exception& e) {
            // A box that cannot be shown holds up none of the others; its text stays in the log.
            FLog.Add(std::string("Cannot show the failure box (") + e.what() + "): " + text);
        }
    }
    Changed();
}

void TConversionController::ForgetRun(int ARow) {
    for (int c = fcProgress; c <= fcCurrentSize; ++c)
        FFiles.SetText(ARow, static_cast<TFileRowColumn>(c), "");
    if (static_cast<std::size_t>(ARow) < FRuns.size()) FRuns[static_cast<std::size_t>(ARow)] = TRowRun{};
}

void TConversionController::FormCloseQuery() {
    if (FClosing) return;
    FClosing = true;
    FFailures.clear();
    FConverter.SetOnProgress(nullptr);
    {
        TConverterCall call(*this);
        FConverter.Stop(true);
    }
    // The reports raised while stopping: finished outputs take their names,
    // the others are removed.
    ProcessReports();
    FConverter.SetOnTerminate(nullptr);
    for (std::size_t i = 0; i < FRuns.size(); ++i)
        if (!FRuns[i].Partial.empty()) RemovePartial(static_cast<int>(i));
}

void TConversionController::FinishRun() {
    if (FState != TRunState::Converting && FState != TRunState::Paused && FState != TRunState::Stopped)
        return; // no run of ours is active
    EnterState(TRunState::Finished);
    int stopped = 0;
    int failed = 0;
    int incomplete = 0;
    for (int i = 0; i < FFiles.Count(); ++i) {
        const TRowOutcome outcome = static_cast<std::size_t>(i) < FRuns.size()
                                        ? FRuns[static_cast<std::size_t>(i)].Outcome
                                        : TRowOutcome::Pending;
        if (outcome == TRowOutcome::Failed)
            ++failed;
        else if (outcome == TRowOutcome::Incomplete)
            ++incomplete;
        else if (outcome != TRowOutcome::Finished)
            ++stopped;
    }
    if (stopped == 0 && failed == 0 && incomplete == 0) {
        FStatusText = EndOfRunText;
    } else {
        FStatusText = "转换结束：" + std::to_string(stopped) + " 个文件已停止，" + std::to_string(failed) +
                      " 个文件转换失败" +
                      (incomplete > 0 ? "，" + std::to_string(incomplete) + " 个文件不完整" : std::string()) +
                      "。";
    }
    // Only a run that ended by itself goes on to the chosen action.
    if (FStopRequested || FClosing) return;
    switch (FAfterConversion) {
    case TAfterConversion::OpenOutputFolder:
        Button20Click();
        break;
    case TAfterConversion::PowerOff:
        Button25Click();
        break;
    case TAfterConversion::Nothing:
        break;
    }
}

void TConversionController::Button20Click() {
    if (!FDesktop.OpenFolder(FOutputFolder)) FLog.Add("Cannot open the output folder " + FOutputFolder);
}

void TConversionController::Button25Click() {
    if (!FDesktop.PowerOff()) FLog.Add("The power-off request failed.");
}

// ---- editing ----

void TConversionController::btnRemoveClick() {
    TWindowCall call(*this);
    if (!Commands().Remove) return;
    const int selected = FFiles.ItemIndex();
    if (selected < 0) {
        FDialogs.ShowInformation(RemoveWithoutRowText);
        return;
    }
    // A listed row has no task yet: the run makes them.
    const int number = ParseInt(FFiles.Text(selected, fcTaskNumber), 0);
    FFiles.Delete(selected);
    FRenameText.reset();
    for (int i = 0; i < FFiles.Count(); ++i) {
        const int n = ParseInt(FFiles.Text(i, fcTaskNumber), 0);
        if (n > number) FFiles.SetText(i, fcTaskNumber, std::to_string(n - 1));
    }
    if (FFiles.Empty()) {
        EnterState(TRunState::Empty);
        if (OnPreview) OnPreview("");
        return;
    }
    EnterState(TRunState::Listed);
    lvFilesSelectItem(0);
}

void TConversionController::btnClearClick() {
    TWindowCall call(*this);
    if (!Commands().Clear) return;
    ProcessReports();
    FConverter.ClearTasks();
    FFiles.Clear();
    {
        std::lock_guard lock(FReportsLock);
        FTaskRows.clear();
    }
    FRuns.clear();
    // What the tasks of a run held sits free in the heaps of its ended
    // workers, which keep it for later: it goes back to the system.
    ReleaseFreeMemory();
    FStopRequested = false;
    FRenameText.reset();
    EnterState(TRunState::Empty);
    if (OnPreview) OnPreview("");
}

bool TConversionController::RunActive() const {
    return FState == TRunState::Converting || FState == TRunState::Paused || FState == TRunState::Stopped;
}

void TConversionController::MoveUp() {
    TWindowCall call(*this);
    const int selected = FFiles.ItemIndex();
    // Rows are the running tasks' places while a run is active.
    if (RunActive() || selected <= 0) return;
    FFiles.Exchange(selected, selected - 1);
    if (static_cast<std::size_t>(selected) < FRuns.size())
        std::swap(FRuns[static_cast<std::size_t>(selected)], FRuns[static_cast<std::size_t>(selected - 1)]);
    lvFilesSelectItem(selected - 1);
}

void TConversionController::MoveDown() {
    TWindowCall call(*this);
    const int selected = FFiles.ItemIndex();
    if (RunActive() || selected < 0 || selected + 1 >= FFiles.Count()) return;
    FFiles.Exchange(selected, selected + 1);
    if (static_cast<std::size_t>(selected + 1) < FRuns.size())
        std::swap(FRuns[static_cast<std::size_t>(selected)], FRuns[static_cast<std::size_t>(selected + 1)]);
    lvFilesSelectItem(selected + 1);
}

bool TConversionController::BeginRename(bool AFromDoubleClick) {
    TWindowCall call(*this);
    if (!Commands().Rename) return false;
    const int selected = FFiles.ItemIndex();
    if (selected < 0) {
        if (!AFromDoubleClick) FDialogs.ShowInformation(RenameWithoutRowText);
        return false;
    }
    FRenameText = FileStem(FFiles.Text(selected, fcOutputFile));
    return true;
}

bool TConversionController::edtExit(const std::string& AText) {
    TWindowCall call(*this);
    const int selected = FFiles.ItemIndex();
    if (!FRenameText || selected < 0) {
        FRenameText.reset();
        return false;
    }
    if (AText.empty()) return false;
    if (AText == "." || AText == ".." || AText.find_first_of("/\\") != std::string::npos ||
        AText.find('\0') != std::string::npos) {
        FStatusText = "文件名不能包含“/”或“\\”，也不能是“.”或“..”";
        FRenameText.reset();
        return false;
    }
    TFileRow& row = FFiles.Row(selected);
    std::string extension;
    if (const auto profile = DecodeRowProfileCode(ParseInt(row.Columns[fcProfileCode], -1)))
        extension = ProfileExtension(MenuProfileKey(profile->MenuEntry, profile->Row));
    if (extension.empty()) extension = Extension(row.Columns[fcOutputFile]);
    const std::string name = UniqueOutputName(AText + extension, selected);
    if (name.empty()) {
        FStatusText = "没有可用的输出文件名";
        FRenameText.reset();
        return false;
    }
    row.Columns[fcOutputFile] = name;
    row.Output.FileName = OutputPath(name);
    FRenameText.reset();
    return true;
}

void TConversionController::CancelRename() {
    TWindowCall call(*this);
    FRenameText.reset();
}
