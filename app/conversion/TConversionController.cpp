/*
 * Sits between the window and the conversion machinery: it holds the file rows (FFiles), the six
 * parameter boxes, the current profile FProfile, the output folder and the run FRun, and it hands
 * the converter's progress, termination and left-ended callbacks to the run. Window commands check
 * Commands() first, and most open a TWindowCall so that OnChange fires once, when the outermost
 * call ends. File system looks that may be slow (the output folder, the help file) go through the
 * file door, and their callbacks first lock a weak_ptr to FAlive, so they do nothing once the
 * controller is gone. Showing a row sets the boxes under FRestoring so nothing is written back
 * into it; a user's box edit writes into the selected row and calls FRun.Forget for it.
 */
#include "app/conversion/TConversionController.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/catalogue/CategoryMenu.h"
#include "app/catalogue/ProfileCaptionTable.h"
#include "app/conversion/FailureText.h"
#include "app/conversion/OpenDialogFilter.h"
#include "app/conversion/TOutputFolderHandle.h"
#include "app/conversion/WindowWait.h"
#include "app/presets/PresetApplication.h"
#include "app/settings/TSettings.h"
#include "platform/sys/FreeMemory.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/RegularFileThroughDoor.h"
#include "platform/sys/TFileDoor.h"

namespace {

const char* const RemoveWithoutRowText = "请先选择您需要删除的项目！";
const char* const RenameWithoutRowText = "请先选中您需要重命名的项目！";
const char* const NoHelpText = "没有安装帮助文件。";
// The status text while a chosen output folder is looked at.
std::string LookingAtFolderText(const std::string& AFolder) {
    return "输出目录 " + AFolder + "：正在读取…";
}
// A replacement character typed among a name's bytes that are not UTF-8.
const char* const UnknownCharacterText = "文件名中的“\uFFFD”代表无法显示的字符，不能用作新名称";
constexpr const char* HelpFileName = "help.html";

// Takes the whole text or nothing: "12" gives 12, while "12a", "" or a number out of int's range
// give AFallback, since from_chars must succeed and end exactly at the text's end.
int ParseInt(const std::string& AText, int AFallback) {
    int value = 0;
    const auto [end, ec] = std::from_chars(AText.data(), AText.data() + AText.size(), value);
    return ec == std::errc() && end == AText.data() + AText.size() ? value : AFallback;
}

// Sets a counter for the lifetime of a scope.
struct TRestoreGuard {
    // Counts rather than flags, so guards nest: two nested guards take the counter to 2, then back
    // to 1 and 0, and callers test Counter > 0.
    explicit TRestoreGuard(int& ACounter) : Counter(ACounter) { ++Counter; }
    ~TRestoreGuard() { --Counter; }
    int& Counter;
};

} // namespace

TConversionController::TConversionController(IConverter& AConverter, IProber& AProber,
                                             IConversionDialogs& ADialogs, IDesktopServices& ADesktop)
    : FConverter(AConverter), FProber(AProber), FDialogs(ADialogs), FDesktop(ADesktop), FAdder(*this),
      FRun(*this, TRunRows(FFiles), FNaming) {
    // Each handler captures its own index i, so BoxChanged learns which box raised the change.
    for (int i = 0; i < ParameterBoxCount; ++i)
        FBoxes[static_cast<std::size_t>(i)].OnChange = [this, i] {
            BoxChanged(static_cast<TParameterBox>(i));
        };
    // The run takes the progress first and only then is the window told, so the window reads the
    // run's updated state.
    FConverter.SetOnProgress([this](const TProgressInfo& AInfo) {
        FRun.Progress(AInfo);
        Changed();
    });
    FConverter.SetOnTerminate([this](const TTerminateInfo& AInfo) { FRun.Terminate(AInfo); });
    FConverter.SetOnLeftEnded(FRun.LeftEndedHandler());
}

// The converter's callbacks capture this; clearing them keeps a later report from reaching a
// destroyed controller.
TConversionController::~TConversionController() {
    if (FSettings) FSettings->RemoveOptionsListener(FSettingsListener);
    FConverter.SetOnProgress(nullptr);
    FConverter.SetOnTerminate(nullptr);
    FConverter.SetOnLeftEnded(nullptr);
}

// Attaching again removes the earlier listener first; resetting FStoredPreview makes the first
// follow apply the stored preview whatever it is.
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
    // Applied once at once, so the current options hold before any later change is heard.
    follow(ASettings.Options());
    FSettingsListener = ASettings.AddOptionsListener(follow);
}

void TConversionController::AttachOutputRecord(const std::string& AFileName) {
    FRun.AttachRecord(std::make_shared<const TOutputRecord>(AFileName));
}

void TConversionController::SetLibraryFolder(const std::string& AFolder) {
    FLibraryFolder = AFolder;
}

// Index 0, 1 and 2 pick the three actions in order (1 gives PowerOff); any other index leaves
// FAfterConversion as it was.
void TConversionController::lxSkinComboBox5Change(int AIndex) {
    constexpr TAfterConversion actions[] = {TAfterConversion::OpenOutputFolder, TAfterConversion::PowerOff,
                                            TAfterConversion::Nothing};
    if (AIndex >= 0 && AIndex < 3) FAfterConversion = actions[AIndex];
}

void TConversionController::SetAfterConversion(TAfterConversion AAction) {
    FAfterConversion = AAction;
}

void TConversionController::lxSkinComboBox6Change(int AIndex) {
    // Index 0 turns renaming of existing outputs off; any other index turns it on.
    FOutputFolder.SetRenameExisting(AIndex != 0);
}

void TConversionController::lxSkinComboBox8Change(int AIndex) {
    // A negative index keeps the priority chosen before.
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
    // The program's folder may lie on a share: the window waits a slice for
    // the look, and the help opens, or the box says it is missing, when the
    // look answers. A second press meanwhile looks no more.
    if (FHelpLooking) return;
    FHelpLooking = true;
    const std::string help = GetExePath() + HelpFileName;
    // The callback may run after the controller is gone: it touches this only once the weak_ptr
    // still locks.
    RegularFileThroughDoor(help, [alive = std::weak_ptr<bool>(FAlive), this, help](bool AIsFile) {
        if (!alive.lock()) return;
        FHelpLooking = false;
        // The document is opened only for a regular file; a missing file and a failed open show
        // the same notice.
        if (!AIsFile || !FDesktop.OpenDocument(help)) FDialogs.ShowInformation(NoHelpText);
    });
}

// Counts nested window calls, so a command that calls another (such as lvFilesSelectItem) raises
// Changed once, when the outer call ends.
TConversionController::TWindowCall::TWindowCall(TConversionController& AOwner) : Owner(AOwner) {
    ++Owner.FWindowCalls;
}

TConversionController::TWindowCall::~TWindowCall() {
    // Not while an exception leaves the call: the window shows nothing half done.
    if (--Owner.FWindowCalls == 0 && std::uncaught_exceptions() == 0) Owner.Changed();
}

// Reads the output folder, sets the open filter, then fills the first category's profile list,
// which selects its first profile and sets the boxes.
void TConversionController::Initialize() {
    Button17Click();
    Button21Click();
    FCategoryIndex = 0;
    Button30Click();
}

// ---- the output folder and the settings file ----

void TConversionController::Button17Click() {
    if (!FSettings) return;
    // The path is set even when reading reported an error; the error is only logged.
    FOutputFolder.SetPath(FSettings->ReadOutputFolderValue());
    if (!FSettings->LastErrMsg().empty()) FLog.Add(FSettings->LastErrMsg());
    // Still the output folder (the user may make it or choose another), but
    // the user hears that it cannot be made, or does not answer (a share
    // that went away), once the door knows: the start waits a slice at most.
    const std::string folder = OutputFolder();
    // Shared by the door job, which writes it, and the done callback, which reads it, so the cause
    // survives however long the door takes.
    auto cause = std::make_shared<std::string>();
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        folder, [folder, cause] { *cause = MakeOutputFolder(folder); },
        [this, alive = std::weak_ptr<bool>(FAlive), folder, cause](bool AAnswered) {
            if (!alive.lock()) return;
            if (!AAnswered)
                AddNotice(NotAnsweringFolderText("输出目录", folder) +
                          "。它应答后即可在此保存转换好的文件，也可以选择其他输出目录。");
            else if (!cause->empty()) {
                FLog.Add("Cannot create the output folder " + folder + ": " + *cause);
                AddNotice("无法创建输出目录 " + folder + "：" + ReadableFailure(*cause));
            }
        });
    // Bounds only the window's wait: the done callback still runs whenever the door answers.
    started.Wait(WindowWaitMs());
}

void TConversionController::AddNotice(const std::string& ANotice) {
    // Until ShowNotices runs, notices are held in order; afterwards each goes straight to the run.
    if (FNoticesShown)
        FRun.Tell(ANotice);
    else
        FHeldNotices.push_back(ANotice);
}

void TConversionController::ShowNotices() {
    FNoticesShown = true;
    // The held list is emptied as it is taken, so a second ShowNotices tells nothing again.
    for (const std::string& notice : std::exchange(FHeldNotices, {}))
        FRun.Tell(notice);
}

void TConversionController::Button16Click() {
    if (!FSettings) return;
    // A folder that answers late is written then, and a failure logged then.
    auto logLater = [alive = std::weak_ptr<bool>(FAlive), &log = FLog](const std::string& AError) {
        if (alive.lock() && !AError.empty()) log.Add(AError);
    };
    // A failure known at once is logged here; one known later goes through logLater.
    if (!FSettings->WriteOutputFolder(OutputFolder(), logLater) && !FSettings->LastErrMsg().empty())
        FLog.Add(FSettings->LastErrMsg());
}

void TConversionController::Button21Click() {
    FDialogs.SetOpenFilter(OpenDialogFilter(), 0);
}

void TConversionController::lxSkinButton5Click() {
    TWindowCall call(*this);
    if (!Commands().Settings) return;
    // Cancel, or a folder that is gone, changes nothing.
    const auto folder = FDialogs.SelectOutputDirectory(OutputFolder());
    if (!folder || folder->empty()) return;
    ChooseOutputFolder(*folder);
}

void TConversionController::ChooseOutputFolder(const std::string& AFolder) {
    // The last choice counts: a look at an earlier one that answers later is dropped.
    const uint64_t choice = ++FFolderChoices;
    auto isFolder = std::make_shared<bool>(false);
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        AFolder,
        [AFolder, isFolder] {
            std::error_code ec;
            *isFolder = std::filesystem::is_directory(AFolder, ec);
        },
        [this, alive = std::weak_ptr<bool>(FAlive), AFolder, choice, isFolder](bool AAnswered) {
            if (!alive.lock() || choice != FFolderChoices) return;
            TWindowCall call(*this);
            // Taken before anything changes: the status is cleared only while it still shows this
            // folder's looking text, so another message set meanwhile stays.
            const bool looking = FStatusText == LookingAtFolderText(AFolder);
            if (!AAnswered) {
                // The folder stays as it was; only the status says the chosen one did not answer.
                FStatusText = NotAnsweringFolderText("输出目录", AFolder);
                return;
            }
            if (looking) FStatusText.clear();
            // A chosen path that is not a folder changes nothing.
            if (!*isFolder) return;
            SetOutputFolder(AFolder);
            Button16Click();
        });
    // When the slice ends without an answer the status shows the looking text, which the done
    // callback later clears.
    if (!started.Wait(WindowWaitMs())) FStatusText = LookingAtFolderText(AFolder);
}

void TConversionController::lxSkinButton6Click() {
    Button20Click();
}

void TConversionController::SetOutputFolder(const std::string& AFolder) {
    TWindowCall call(*this);
    // The run's rows are committed into the folder they were started in.
    if (RunActive()) return;
    FOutputFolder.SetPath(AFolder);
    RefreshOutputNames();
}

void TConversionController::RefreshOutputNames() {
    // Afresh: a number the old folder needed may not be needed here.
    FNaming.ForEachRowName(false, [this](int ARow, const std::string& AName) {
        if (AName.empty()) return; // the start reports it
        TFileRow& row = FFiles.Row(ARow);
        row.Columns[fcOutputFile] = AName;
        // The shown name and the path the row writes to are set together, both in the current
        // folder.
        row.Output.FileName = FOutputFolder.PathOf(AName);
    });
}

// ---- the current profile and the boxes ----

void TConversionController::Button6Click() {
    ResetCurrentProfile(FProfile);
}

// Reads all six boxes' texts, which ApplyParameterTexts writes into a profile.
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

// Combines the category and the profile index into the key that picks the profile and its
// extension.
int TConversionController::SelectedKey() const {
    return MenuProfileKey(FCategoryIndex, FProfileIndex);
}

void TConversionController::Button30Click() {
    // Rebuilds the profile list from the current category; an empty list passes -1 to
    // ProfileChanged.
    FProfileItems.clear();
    for (const char* caption : ProfileCaptions(CategoryMenuMap(FCategoryIndex)))
        FProfileItems.emplace_back(caption);
    // Selecting the first row raises the profile box's change.
    ProfileChanged(FProfileItems.empty() ? -1 : 0);
}

// Needs FProfile.Video_AddFileName set first: the own name is that file's stem with the profile's
// extension, and FOutputName is formed from it by FNaming.
void TConversionController::Button32Click() {
    const int key = SelectedKey();
    ApplyProfile(FProfile, key);
    FOwnName = {FileStem(FileNameOfPath(FProfile.Video_AddFileName)), ProfileExtension(key)};
    FOutputName = FNaming.NewRowPath(FOwnName, FProfile.Video_AddFileName);
}

// ApplyPresets sets the boxes, which raises their OnChange; callers that must not write the
// selected row hold FRestoring meanwhile.
void TConversionController::Button33Click() {
    TParameterBoxViews views;
    for (int i = 0; i < ParameterBoxCount; ++i)
        views[static_cast<std::size_t>(i)] = &FBoxes[static_cast<std::size_t>(i)];
    ApplyPresets(views, SelectedKey());
}

void TConversionController::WriteProfileColumns(int ARow) {
    TFileRow& row = FFiles.Row(ARow);
    ::WriteProfileColumns(row.Columns, row.Profile);
    // The indexes come from the boxes as they stand, not from row.Profile.
    row.Columns[fcParameterIndexes] = EncodeRowParameterIndexes(BoxIndexes());
}

void TConversionController::BoxChanged(TParameterBox) {
    const int selected = FFiles.ItemIndex();
    // FRestoring is above zero while a row is shown or a profile applied, so only a user's edit
    // reaches the row; with no selected row nothing is written.
    if (FRestoring > 0 || selected < 0) return;
    // A user edit: the row takes the boxes' values, all six kept equal to what
    // the boxes show.
    TFileRow& row = FFiles.Row(selected);
    // The row and the current profile both take the boxes' texts, so the next added row starts
    // from what the boxes show.
    ApplyParameterTexts(row.Profile, BoxTexts());
    ApplyParameterTexts(FProfile, BoxTexts());
    WriteProfileColumns(selected);
    FRun.Forget(selected);
}

void TConversionController::SetParameterIndex(TParameterBox ABox, int AIndex) {
    TWindowCall call(*this);
    TParameterBoxModel& box = FBoxes[static_cast<std::size_t>(ABox)];
    // A disabled box, or settings that are off, ignore the call.
    if (!Commands().Settings || !box.Enabled()) return;
    box.SetItemIndex(AIndex);
}

void TConversionController::lxSkinImagesMenu1Change(int ACategoryIndex) {
    TWindowCall call(*this);
    // Off with the other settings: a category change rewrites the selected row.
    if (!Commands().Settings || ACategoryIndex < 0 || ACategoryIndex >= CategoryMenuCount) return;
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
    // The boxes take the new profile's presets under the guard, so the row is not written box by
    // box.
    FProfileIndex = AProfileIndex;
    {
        // The row is written once below, not box by box.
        TRestoreGuard quiet(FRestoring);
        Button33Click();
    }
    const int selected = FFiles.ItemIndex();
    // Returns when no row is selected, or when called while a row is shown, which must not rewrite
    // that row.
    if (selected < 0 || FRestoring > 0) return;

    TFileRow& row = FFiles.Row(selected);
    // The selected row's input file gives the stem of its own name in Button32Click.
    FProfile.Video_AddFileName = row.Columns[fcInputFile];
    Button32Click();
    // Runs after Button32Click, so the boxes' texts override the parameters the profile set.
    Button13Click();
    row.Profile = FProfile;
    WriteProfileColumns(selected);
    // Nothing of the earlier profile survives: the own name takes the new
    // profile's extension, and the name shown is formed from it afresh.
    std::string extension = ProfileExtension(SelectedKey());
    // A profile with no extension keeps the row's earlier one: a row named "clip" with ".mkv"
    // stays ".mkv".
    if (extension.empty()) extension = row.OwnName.Extension;
    row.OwnName.Extension = extension;
    row.Columns[fcOutputFile] = FNaming.RowName(selected, row.OwnName);
    row.Columns[fcProfileCode] = std::to_string(RowProfileCode(FCategoryIndex, FProfileIndex));
    FRun.Forget(selected);
}

void TConversionController::lvFilesSelectItem(int ARow) {
    TWindowCall call(*this);
    FFiles.SetItemIndex(ARow);
    // Reads the index back from FFiles rather than trusting ARow, and returns when none is
    // selected.
    const int selected = FFiles.ItemIndex();
    if (selected < 0) return;
    const TFileRow& row = FFiles.Row(selected);
    // While files are added the boxes keep the profile the rows to come take.
    if (FAdder.Adding()) {
        if (OnPreview) OnPreview(row.Columns[fcInputFile]);
        return;
    }
    // A code or index column that does not decode leaves the boxes and the profile as they were.
    const auto profile = DecodeRowProfileCode(ParseInt(row.Columns[fcProfileCode], -1));
    const auto indexes = DecodeRowParameterIndexes(row.Columns[fcParameterIndexes]);
    if (!profile || !indexes) return;

    {
        // Showing a row writes nothing back into it.
        TRestoreGuard restoring(FRestoring);
        FCategoryIndex = profile->MenuEntry;
        Button30Click();
        // A stored profile row beyond the list keeps the profile Button30Click selected.
        if (profile->Row < static_cast<int>(FProfileItems.size())) ProfileChanged(profile->Row);
        FBoxes[static_cast<int>(TParameterBox::Resolution)].SetItemIndex(indexes->Resolution);
        FBoxes[static_cast<int>(TParameterBox::VideoBitrate)].SetItemIndex(indexes->VideoBitrate);
        FBoxes[static_cast<int>(TParameterBox::AudioBitrate)].SetItemIndex(indexes->AudioBitrate);
        FBoxes[static_cast<int>(TParameterBox::Aspect)].SetItemIndex(indexes->Aspect);
        FBoxes[static_cast<int>(TParameterBox::FrameRate)].SetItemIndex(indexes->FrameRate);
        FBoxes[static_cast<int>(TParameterBox::SampleRate)].SetItemIndex(indexes->SampleRate);
        // Set last, after the box calls, so FProfile ends as the row's own profile.
        FProfile = row.Profile;
    }
    if (OnPreview) OnPreview(row.Columns[fcInputFile]);
}

// ---- adding ----

TAddedFileProfile TConversionController::ProfileForFile(const std::string& AFileName) {
    // Changes FProfile itself: each added file's profile is formed from the boxes as they stand,
    // in the same order ProfileChanged uses.
    FProfile.Video_AddFileName = AFileName;
    Button32Click();
    Button13Click();
    return {FProfile, FOutputName, FOwnName, RowProfileCode(FCategoryIndex, FProfileIndex)};
}

int TConversionController::AddRow(TFileRow ARow) {
    const int index = FFiles.Add(std::move(ARow));
    // The row's index column takes the boxes' indexes at the moment of adding.
    WriteProfileColumns(index);
    EnterState(TRunState::Listed);
    return index;
}

void TConversionController::btnAddClick() {
    TWindowCall call(*this);
    if (!Commands().Add) return;
    // Each add starts from a reset current profile.
    Button6Click();
    FAdder.AddFile();
}

void TConversionController::Button8Click() {
    TWindowCall call(*this);
    if (!Commands().Add) return;
    Button6Click();
    FAdder.AddFiles();
}

void TConversionController::Button12Click() {
    TWindowCall call(*this);
    if (!Commands().Add) return;
    Button6Click();
    FAdder.AddFolder();
}

// ---- the run ----

void TConversionController::EnterState(TRunState AState) {
    FState = AState;
}

bool TConversionController::btnStartClick() {
    TWindowCall call(*this);
    const TCommandStates commands = Commands();
    // Either of the two start commands allows the start; the result says whether the run was asked
    // to start.
    if (!commands.Start && !commands.StartButton) return false;
    // A rename in progress ends, its row keeping its name.
    FRenameText.reset();
    FRun.Start();
    return true;
}

void TConversionController::btnStopClick() {
    TWindowCall call(*this);
    if (!Commands().Stop) return;
    FRun.Stop();
}

void TConversionController::btnPauseClick() {
    TWindowCall call(*this);
    if (!Commands().Pause) return;
    FRun.Pause();
}

void TConversionController::btnResumeClick() {
    TWindowCall call(*this);
    if (!Commands().Resume) return;
    FRun.Resume();
}

void TConversionController::ProcessReports() {
    FRun.ProcessReports();
}

void TConversionController::ShowFailures() {
    FRun.ShowFailures();
}

void TConversionController::FormCloseQuery() {
    FRun.Close();
}

void TConversionController::Changed() {
    // Nothing is told to the window while the run is closing.
    if (OnChange && !FRun.Closing()) OnChange();
}

void TConversionController::Button20Click() {
    // Never waited for: the failure is logged once it is known, if the
    // controller is still there.
    const std::string folder = OutputFolder();
    FDesktop.OpenFolderInBackground(folder, [alive = std::weak_ptr<bool>(FAlive), &log = FLog, folder] {
        if (alive.lock()) log.Add("Cannot open the output folder " + folder);
    });
}

void TConversionController::Button25Click() {
    // Only a refused request is logged.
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
        // Task numbers after the removed one close up: removing task 3 turns 4 into 3 and 5 into
        // 4.
        if (n > number) FFiles.SetText(i, fcTaskNumber, std::to_string(n - 1));
    }
    // With no rows left the state goes back to Empty and the preview is cleared.
    if (FFiles.Empty()) {
        EnterState(TRunState::Empty);
        if (OnPreview) OnPreview("");
        return;
    }
    EnterState(TRunState::Listed);
    // Selects the first row, which also sets the boxes from it.
    lvFilesSelectItem(0);
}

void TConversionController::btnClearClick() {
    TWindowCall call(*this);
    if (!Commands().Clear) return;
    // Reports already queued are handled before the converter's tasks and the rows are cleared.
    FRun.ProcessReports();
    FConverter.ClearTasks();
    FFiles.Clear();
    FRun.Clear();
    // What the tasks of a run held sits free in the heaps of its ended
    // workers, which keep it for later: it goes back to the system.
    ReleaseFreeMemory();
    FRenameText.reset();
    EnterState(TRunState::Empty);
    if (OnPreview) OnPreview("");
}

void TConversionController::MoveUp() {
    TWindowCall call(*this);
    const int selected = FFiles.ItemIndex();
    // Rows are the running tasks' places while a run is active.
    if (RunActive() || selected <= 0) return;
    // The rows and the run's records are exchanged together, so each row keeps its own state; the
    // selection follows the moved row.
    FFiles.Exchange(selected, selected - 1);
    FRun.ExchangeRows(selected, selected - 1);
    lvFilesSelectItem(selected - 1);
}

void TConversionController::MoveDown() {
    TWindowCall call(*this);
    const int selected = FFiles.ItemIndex();
    // Refused while a run is active, or when the selected row is the last or none.
    if (RunActive() || selected < 0 || selected + 1 >= FFiles.Count()) return;
    FFiles.Exchange(selected, selected + 1);
    FRun.ExchangeRows(selected, selected + 1);
    lvFilesSelectItem(selected + 1);
}

bool TConversionController::BeginRename(bool AFromDoubleClick) {
    TWindowCall call(*this);
    if (!Commands().Rename) return false;
    const int selected = FFiles.ItemIndex();
    if (selected < 0) {
        // A double click on no row fails silently; only a command shows the notice.
        if (!AFromDoubleClick) FDialogs.ShowInformation(RenameWithoutRowText);
        return false;
    }
    // The edit starts from the shown name's stem; the extension is not typed.
    FRenameText = FileStem(FFiles.Text(selected, fcOutputFile));
    return true;
}

bool TConversionController::edtExit(const std::optional<std::string>& AText) {
    TWindowCall call(*this);
    const int selected = FFiles.ItemIndex();
    // No rename under way, no row, empty text or unchanged text end the rename with no change.
    if (!FRenameText || selected < 0 || (AText && AText->empty()) || AText == FRenameText) {
        FRenameText.reset();
        return false;
    }
    // No text means the typed name could not be taken as text: the status explains the replacement
    // character.
    if (!AText) {
        FStatusText = UnknownCharacterText;
        FRenameText.reset();
        return false;
    }
    const std::string& text = *AText;
    // Names that would leave the folder, or hold a NUL, are refused.
    if (text == "." || text == ".." || text.find_first_of("/\\") != std::string::npos ||
        text.find('\0') != std::string::npos) {
        FStatusText = "文件名不能包含“/”或“\\”，也不能是“.”或“..”";
        FRenameText.reset();
        return false;
    }
    TFileRow& row = FFiles.Row(selected);
    std::string extension;
    // The extension comes from the row's profile code; without one the row's own name keeps its
    // extension.
    if (const auto profile = DecodeRowProfileCode(ParseInt(row.Columns[fcProfileCode], -1)))
        extension = ProfileExtension(MenuProfileKey(profile->MenuEntry, profile->Row));
    if (extension.empty()) extension = row.OwnName.Extension;
    // The typed name is the row's own name from now on.
    const TOwnOutputName own{text, extension};
    // FNaming may find no name for the row; then nothing of the row changes.
    const std::string name = FNaming.RowName(selected, own);
    if (name.empty()) {
        FStatusText = "没有可用的输出文件名";
        FRenameText.reset();
        return false;
    }
    // The own name, the shown name and the output path change together, only after a name was
    // found.
    row.OwnName = own;
    row.Columns[fcOutputFile] = name;
    row.Output.FileName = FOutputFolder.PathOf(name);
    FRenameText.reset();
    return true;
}

void TConversionController::CancelRename() {
    TWindowCall call(*this);
    // The row keeps the name it had.
    FRenameText.reset();
}
