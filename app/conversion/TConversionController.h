#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue/CurrentProfile.h"
#include "app/catalogue/OutputFileName.h"
#include "app/catalogue/ProfileKey.h"
#include "app/conversion/CommandState.h"
#include "app/conversion/IConversionDialogs.h"
#include "app/conversion/IConversionRunHost.h"
#include "app/conversion/IConverter.h"
#include "app/conversion/IFileAdderHost.h"
#include "app/conversion/TConversionLog.h"
#include "app/conversion/TConversionRun.h"
#include "app/conversion/TFileAdder.h"
#include "app/conversion/TFileList.h"
#include "app/conversion/TOutputNaming.h"
#include "app/conversion/TParameterBoxModel.h"
#include "app/presets/ParameterBox.h"

class TSettings;

// The conversion road without a window: adding files, the run and the
// editing of the file list, over the file-list model, the category and
// profile choice, the six parameter boxes and the command states. The main
// window shows this state and forwards its controls' events to the methods
// named after the window's handlers; the hidden steps the window chains
// (`Button6`, `Button13`, `Button30`, `Button32`, `Button33`, `Button20`,
// `Button25`) are methods called in the same order; the start's rebuild of
// every task from the rows (`Button28`) is a step of the run's own Start
// (TConversionRun::Rebuild).
//
// Adding files (TFileAdder) and the run (TConversionRun) are parts of their
// own that the controller owns and calls from those handlers; each works on
// the controller through its host interface (IFileAdderHost,
// IConversionRunHost) alone; the run's after-conversion actions
// (OpenOutputFolder, PowerOff) are `Button20` and `Button25` here. The run
// sees the rows through a view of what it reads and sets (TRunRows), and
// every output name, the run's included, comes from the one naming rule over
// the rows (TOutputNaming), against the output folder (TOutputFolder). The controller and
// its run alone drive the converter: its progress and termination handlers,
// its preview, priority and thread count. The window learns of every change
// through OnChange.
//
// Everything runs on the GUI thread except the converter's termination and
// let-go-ended handlers, which may be called from any thread.
class TConversionController final : private IConversionRunHost, private IFileAdderHost {
public:
    TConversionController(IConverter& AConverter, IProber& AProber, IConversionDialogs& ADialogs,
                          IDesktopServices& ADesktop);
    ~TConversionController();
    TConversionController(const TConversionController&) = delete;
    TConversionController& operator=(const TConversionController&) = delete;

    // State shown by the window.
    const TFileList& Files() const { return FFiles; }
    TRunState State() const override { return FState; }
    // None while files are being added (the window is served meanwhile).
    TCommandStates Commands() const {
        return FAdder.Adding() ? TCommandStates{} : CommandStates(FState, FRun.StartsAgain());
    }
    const TConversionLog& Log() const { return FLog; }
    TConversionLog& Log() override { return FLog; }
    const std::string& StatusText() const override { return FStatusText; }
    // A notice the user must read whole (the settings that cannot be saved,
    // an output folder that cannot be made), in a box of its own as a failed
    // row's, in the same queue; held until the window shows (ShowNotices),
    // so none comes over the splash.
    void AddNotice(const std::string& ANotice);
    // The window is on screen: the notices held and every later one are shown.
    void ShowNotices();
    const std::string& OutputFolder() const { return FOutputFolder.Path(); }
    int CategoryIndex() const { return FCategoryIndex; }
    const std::vector<std::string>& ProfileItems() const { return FProfileItems; }
    int ProfileIndex() const { return FProfileIndex; }
    const TParameterBoxModel& Box(TParameterBox ABox) const { return FBoxes[static_cast<int>(ABox)]; }
    const TCurrentProfile& CurrentProfile() const { return FProfile; }
    // The edit box of a rename in progress; nothing when none is open.
    const std::optional<std::string>& RenameText() const { return FRenameText; }

    // The settings file: the output folder is read from it and written to it;
    // the number of simultaneous conversions and the converter's real-time
    // preview follow its options. Attach
    // before Initialize; the settings must outlive the controller.
    void AttachSettings(TSettings& ASettings);
    // The record of outputs kept in their folders (TOutputRecord), which
    // every start of the program reads; without one nothing is recorded.
    // Read at once.
    void AttachOutputRecord(const std::string& AFileName);
    // Where the media libraries are loaded from when the first file is added.
    void SetLibraryFolder(const std::string& AFolder);

    // The run's settings ("转换设置"), as the window's boxes give them.
    // "转换完成后：" (`lxSkinComboBox5`): 0 open the output folder, 1 power
    // off, 2 nothing; another index changes nothing.
    void lxSkinComboBox5Change(int AIndex);
    void SetAfterConversion(TAfterConversion AAction);
    // "输出文件存在时：" (`lxSkinComboBox6`): 0 "直接覆盖", any other "自动重命名".
    void lxSkinComboBox6Change(int AIndex);
    // "CPU利用方式：" (`lxSkinComboBox8`): 0 idle .. 3 normal, set at the next
    // start; below 0 (no entry) changes nothing.
    void lxSkinComboBox8Change(int AIndex);
    // Simultaneous conversions; follows the settings' options once attached.
    void SetThreadCount(int ACount);
    int ThreadCount() const { return FThreadCount; }
    // "转换时进行实时视频预览" (`lxSkinCheckRadioBox8`): the converter shows the
    // pictures being converted. The options' stored preview sets it too, when
    // that value changes; the last of the two holds.
    void lxSkinCheckRadioBox8Click(bool AChecked);
    bool Preview() const { return FPreview; }
    // "帮助系统" (`N15Click`): the help file beside the program, or a box
    // saying it is not installed, once a look at it answers.
    void N15Click();

    // Start-up: the output folder from the settings (`Button17`), the open
    // dialogs' filters (`Button21`), category entry 0 with its first profile
    // and the boxes filled.
    void Initialize();

    // The output folder ("输出目录"): "浏览" (`lxSkinButton5Click`) chooses it
    // and stores it (`Button16Click`); "打开" (`lxSkinButton6Click`) opens it.
    // Setting it gives every row a name that is free in the new folder.
    void lxSkinButton5Click();
    void lxSkinButton6Click();
    void SetOutputFolder(const std::string& AFolder);
    void Button16Click();
    void Button17Click();
    void Button21Click();

    // Adding (`btnAddClick`, `Button8Click`, `Button12Click`).
    void btnAddClick();
    void Button8Click();
    void Button12Click();

    // The run (`btnStartClick`, `btnStopClick`, `btnPauseClick`, `btnResumeClick`).
    // Start is false, doing nothing, while the start commands are disabled.
    bool btnStartClick();
    void btnStopClick();
    void btnPauseClick();
    void btnResumeClick();
    // The queued termination reports and the failure boxes (TConversionRun).
    void ProcessReports();
    void ShowFailures();
    // `FormCloseQuery`: ends the run for good as the window closes. Running
    // conversions are stopped; an output that was finished meanwhile keeps
    // its name, every other partial output is removed; no box is shown, no
    // after-conversion action runs, nothing is told to OnChange.
    void FormCloseQuery();

    // Editing.
    void btnRemoveClick();
    void btnClearClick();
    void MoveUp();
    void MoveDown();
    // Opens the rename box; false (after telling the user) with no row selected.
    bool BeginRename(bool AFromDoubleClick = false);
    // `edtExit`: applies the edit box's text, in the bytes of the name it
    // was given (RenameText) where the user left it alone, as the box's
    // EditedText gives it. False for an empty text or the name as given, and
    // with the reason in the status panel for none (a typed U+FFFD among
    // bytes shown as one), a name that would leave the output folder or one
    // that finds no free name: each ends the rename with the row's name kept.
    bool edtExit(const std::optional<std::string>& AText);
    // Escape in the box: the rename ends and the row keeps its name.
    void CancelRename();
    // User choices in the window's controls.
    void SetParameterIndex(TParameterBox ABox, int AIndex);
    void lxSkinImagesMenu1Change(int ACategoryIndex);
    void lxSkinOfficeComboBox1Change(int AProfileIndex);
    // `lvFilesSelectItem`: shows the row's category, profile and parameters
    // without writing anything back into it. -1 clears the selection.
    void lvFilesSelectItem(int ARow);

    // The hidden steps.
    void Button6Click();  // reset the current-profile fields
    void Button13Click(); // the six boxes into the current-profile fields
    void Button30Click(); // the profile box for the category, its first row selected
    void Button32Click(); // the chosen profile into the fields and the output name
    void Button33Click(); // the six boxes for the chosen profile
    void Button20Click(); // open the output folder
    void Button25Click(); // power off

    // Optional: told when a row should be opened in the preview.
    std::function<void(const std::string& AFileName)> OnPreview;
    // Optional: told whenever the state shown may have changed: once at the
    // end of each call of the window that changes it (start-up's Initialize
    // aside: the window shows the state once it is made), and on its own for
    // a progress report, a report handled or a failure box closed.
    std::function<void()> OnChange;
    // Optional: told after each file while several files or a folder are
    // added, with the files handled so far and their number; the status text
    // says how far the adding has got. False stops the adding there (the
    // window is closing); the rows added so far stay.
    std::function<bool(int ADone, int ATotal)> OnAddProgress;

private:
    // The hosts of the two parts (IConversionRunHost, IFileAdderHost).
    IConverter& Converter() override { return FConverter; }
    IProber& Prober() override { return FProber; }
    IConversionDialogs& Dialogs() override { return FDialogs; }
    void SetStatusText(const std::string& AText) override { FStatusText = AText; }
    TRunSettings RunSettings() const override { return {FPriorityIndex, FThreadCount, FAfterConversion}; }
    void OpenOutputFolder() override { Button20Click(); }
    void PowerOff() override { Button25Click(); }
    const std::string& LibraryFolder() const override { return FLibraryFolder; }
    int RowCount() const override { return FFiles.Count(); }
    TAddedFileProfile ProfileForFile(const std::string& AFileName) override;
    int AddRow(TFileRow ARow) override;
    void SelectRow(int ARow) override { lvFilesSelectItem(ARow); }
    bool AddProgress(int ADone, int ATotal) override {
        return !OnAddProgress || OnAddProgress(ADone, ATotal);
    }

    // Holds the count of calls of the window; the outermost announces the change.
    struct TWindowCall {
        explicit TWindowCall(TConversionController& AOwner);
        ~TWindowCall();
        TConversionController& Owner;
    };

    void SetPreview(bool APreview);
    // Looks whether AFolder is a folder on a door thread, the window waiting
    // a slice (the status says it is reading past it); once it answers as
    // one, it is the output folder and is stored.
    void ChooseOutputFolder(const std::string& AFolder);
    void BoxChanged(TParameterBox ABox);
    TParameterTexts BoxTexts() const;
    TParameterIndexes BoxIndexes() const;
    int SelectedKey() const;
    void WriteProfileColumns(int ARow);
    void RefreshOutputNames();
    void EnterState(TRunState AState) override;
    void ProfileChanged(int AProfileIndex);
    bool RunActive() const { return ::RunActive(FState); }
    // Tells the window (OnChange), but not while the window closes.
    void Changed();
    void AnnounceChange() override { Changed(); }

    IConverter& FConverter;
    IProber& FProber;
    IConversionDialogs& FDialogs;
    IDesktopServices& FDesktop;

    int FThreadCount = 1;
    int FPriorityIndex = 3; // "CPU利用方式：" 0 idle .. 3 normal
    TAfterConversion FAfterConversion = TAfterConversion::Nothing;
    std::string FLibraryFolder;
    bool FPreview = false;
    // The options' stored preview last followed; only a change of it is followed.
    std::optional<bool> FStoredPreview;

    TFileList FFiles;
    // "输出目录" and "输出文件存在时：", and the rule rows' outputs are named by.
    TOutputFolder FOutputFolder;
    TOutputNaming FNaming{FFiles, FOutputFolder};
    TRunState FState = TRunState::Empty;
    TConversionLog FLog;
    // Expires with the controller, for what is told to it later.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    bool FHelpLooking = false; // a look at the help file is under way
    std::string FStatusText;
    std::vector<std::string> FHeldNotices;
    bool FNoticesShown = false;
    TCurrentProfile FProfile;
    std::string FOutputName; // `Video_OutPutFileName` after `Button32`
    TOwnOutputName FOwnName; // the own name that name was made from
    int FCategoryIndex = 0;
    std::vector<std::string> FProfileItems;
    int FProfileIndex = -1;
    std::array<TParameterBoxModel, ParameterBoxCount> FBoxes;
    // While set, the controls follow a row or a preset: nothing is written back.
    int FRestoring = 0;
    std::optional<std::string> FRenameText;

    int FWindowCalls = 0;

    // The folders chosen by "浏览" so far: a look at one answers only while it is the last.
    uint64_t FFolderChoices = 0;

    TSettings* FSettings = nullptr;
    int FSettingsListener = 0;

    TFileAdder FAdder;
    TConversionRun FRun;
};
