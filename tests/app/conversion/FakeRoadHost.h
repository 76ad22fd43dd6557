#pragma once

#include <string>
#include <vector>

#include "app/catalogue/CurrentProfile.h"
#include "app/catalogue/OutputFileName.h"
#include "app/catalogue/ProfileCaptionTable.h"
#include "app/catalogue/ProfileKey.h"
#include "app/conversion/IConversionRunHost.h"
#include "app/conversion/IFileAdderHost.h"
#include "app/conversion/TOutputNaming.h"
#include "app/conversion/WindowWait.h"
#include "platform/sys/TFileDoor.h"
#include "tests/app/conversion/ScriptedConverter.h"

// A host for the run and the adder without the controller: the rows, the
// output folder with the real naming rule over the rows, the log and the
// status text, with the one profile "MP4视频" row 0.
class TFakeRoadHost : public IConversionRunHost, public IFileAdderHost {
public:
    static constexpr int Entry = 4; // "MP4视频"

    // The steps in the output folder are waited for: a healthy disk answers them at once.
    TFakeRoadHost() { SetWindowWaitMs(60000); }
    ~TFakeRoadHost() { SetWindowWaitMs(TFileDoor::SliceMs); }
    TFakeRoadHost(const TFakeRoadHost&) = delete;
    TFakeRoadHost& operator=(const TFakeRoadHost&) = delete;

    TScriptedConverter ScriptedConverter;
    TFakeProber FakeProber;
    TRecordingDialogs RecordingDialogs;
    TFileList Files;
    // The output folder, "自动重命名" unless a test says otherwise.
    TOutputFolder Output;
    TOutputNaming Naming{Files, Output};
    TConversionLog RunLog;
    std::string Status;
    TRunState RunState = TRunState::Empty;
    TAfterConversion After = TAfterConversion::Nothing;
    int FolderOpenings = 0;
    int Changes = 0;
    // What AddProgress was told, and the call that answers false (0: none).
    std::vector<int> Progress;
    int StopAtProgress = 0;

    // A listed row for AInput, as the adder makes it.
    void List(const std::string& AInput) {
        TFileRow row;
        row.Input.FileName = AInput;
        const TAddedFileProfile chosen = ProfileForFile(AInput);
        row.Profile = chosen.Profile;
        row.OwnName = chosen.OwnName;
        row.Columns[fcInputFile] = AInput;
        row.Columns[fcOutputFile] = FileNameOfPath(chosen.OutputName);
        AddRow(std::move(row));
    }

    IConverter& Converter() override { return ScriptedConverter; }
    IProber& Prober() override { return FakeProber; }
    IConversionDialogs& Dialogs() override { return RecordingDialogs; }
    TConversionLog& Log() override { return RunLog; }
    void SetStatusText(const std::string& AText) override { Status = AText; }
    const std::string& StatusText() const override { return Status; }
    TRunState State() const override { return RunState; }
    void EnterState(TRunState AState) override { RunState = AState; }
    TRunSettings RunSettings() const override { return {3, 2, After}; }
    void OpenOutputFolder() override { ++FolderOpenings; }
    void PowerOff() override {}
    void AnnounceChange() override { ++Changes; }

    const std::string& LibraryFolder() const override { return Output.Path(); }
    int RowCount() const override { return Files.Count(); }
    TAddedFileProfile ProfileForFile(const std::string& AFileName) override {
        const int key = MenuProfileKey(Entry, 0);
        TAddedFileProfile chosen;
        ResetCurrentProfile(chosen.Profile);
        chosen.Profile.Video_AddFileName = AFileName;
        ApplyProfile(chosen.Profile, key);
        chosen.OwnName = {FileStem(FileNameOfPath(AFileName)), ProfileExtension(key)};
        chosen.OutputName = Naming.NewRowPath(chosen.OwnName, AFileName);
        chosen.ProfileCode = RowProfileCode(Entry, 0);
        return chosen;
    }
    int AddRow(TFileRow ARow) override {
        RunState = TRunState::Listed;
        return Files.Add(std::move(ARow));
    }
    void SelectRow(int ARow) override { Files.SetItemIndex(ARow); }
    bool AddProgress(int ADone, int) override {
        Progress.push_back(ADone);
        return static_cast<int>(Progress.size()) != StopAtProgress;
    }
};
