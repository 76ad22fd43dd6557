#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/conversion/IConversionDialogs.h"
#include "app/conversion/IConverter.h"
#include "app/conversion/PartialOutput.h"
#include "platform/sys/MainThread.h"

// The end report of task ATask (-1: of the whole run); a failure's text makes it a failed one.
inline TTerminateInfo TerminateReport(int ATask, bool AFinished, const std::string& AFailure = "") {
    TTerminateInfo info;
    info.TaskIndex = ATask;
    info.Finished = AFinished;
    info.Exception = !AFailure.empty();
    info.ExceptionMsg = AFailure;
    return info;
}

// A converter that records what it is asked and raises the reports a test
// scripts, termination reports from worker threads as the real one does.
class TScriptedConverter : public IConverter {
public:
    struct TOutput {
        int Task;
        std::string FileName;
        TOutputOptions Options;
    };

    bool Loaded = true;
    bool LoadSucceeds = true;
    std::set<std::string> FailAddTask;   // inputs whose task cannot be created
    std::set<std::string> FailSetOutput; // inputs whose output cannot be set
    std::vector<std::string> Tasks;      // inputs, by task index
    std::vector<TOutput> Outputs;
    std::vector<int> Removed;
    int Cleared = 0;
    int StartedWith = 0;
    bool Preview = false;
    std::optional<TThreadPriority> Priority;
    int Pauses = 0;
    int Resumes = 0;
    int Stops = 0;
    // The reports Stop raises while it waits (the ending tasks, then the final one).
    std::vector<TTerminateInfo> StopReports;

    bool AVLibLoaded() override { return Loaded; }
    bool LoadAVLib(const std::string&) override {
        FLastErrMsg = LoadSucceeds ? "" : "cannot load libavcodec";
        Loaded = LoadSucceeds;
        return LoadSucceeds;
    }
    int AddTask(const std::string& AFileName, TInputOptions*) override {
        if (FailAddTask.count(AFileName)) {
            FLastErrMsg = "cannot open " + AFileName;
            return -1;
        }
        Tasks.push_back(AFileName);
        return static_cast<int>(Tasks.size()) - 1;
    }
    bool SetOutputFile(int ATaskIndex, const std::string& AFileName, TOutputOptions* AOptions) override {
        if (FailSetOutput.count(Tasks.at(static_cast<std::size_t>(ATaskIndex)))) {
            FLastErrMsg = "max output files 20 reached";
            return false;
        }
        Outputs.push_back({ATaskIndex, AFileName, *AOptions});
        // A run's output exists from its start, as the engine makes it.
        if (IsPartialOutputName(std::filesystem::path(AFileName).filename().string()))
            std::ofstream(AFileName) << "x";
        return true;
    }
    void RemoveTask(int ATaskIndex) override {
        Removed.push_back(ATaskIndex);
        Tasks.erase(Tasks.begin() + ATaskIndex);
    }
    void ClearTasks() override {
        ++Cleared;
        Tasks.clear();
        Outputs.clear();
    }
    std::string LastErrMsg() override { return FLastErrMsg; }
    void SetThreadPriority(TThreadPriority APriority) override { Priority = APriority; }
    void SetPreview(bool APreview) override { Preview = APreview; }
    void Start(int AThreadCount) override { StartedWith = AThreadCount; }
    void Pause() override { ++Pauses; }
    void Resume() override { ++Resumes; }
    void Stop(bool) override {
        ++Stops;
        for (const auto& report : StopReports)
            RaiseFromWorker(report);
        // The real wait serves the GUI thread's queue meanwhile, pass after pass.
        if (OnStopWait) OnStopWait(true);
        for (int i = 0; i < 5; ++i)
            CheckSynchronize(0);
        if (OnStopWait) OnStopWait(false);
    }
    // Inputs a conversion let go still reads.
    std::set<std::string> Held;
    bool InputHeld(const std::string& AFileName) override { return Held.count(AFileName) > 0; }
    // Told when Stop's wait begins (true) and ends (false).
    std::function<void(bool AInside)> OnStopWait;
    void SetOnProgress(TProgressHandler AHandler) override { FOnProgress = std::move(AHandler); }
    void SetOnTerminate(TTerminateHandler AHandler) override { FOnTerminate = std::move(AHandler); }
    void SetOnLeftEnded(TLeftEndedHandler AHandler) override { FOnLeftEnded = std::move(AHandler); }

    void RaiseProgress(const TProgressInfo& AInfo) { FOnProgress(AInfo); }
    // Raised on a short-lived thread of its own, as a threaded run does.
    void RaiseFromWorker(const TTerminateInfo& AInfo) {
        std::thread([this, AInfo] { FOnTerminate(AInfo); }).join();
    }
    // The conversion let go on AFileName ends: no longer held, told from a thread of its own.
    void RaiseLeftEnded(const std::string& AFileName) {
        Held.erase(AFileName);
        if (FOnLeftEnded) std::thread([this] { FOnLeftEnded(); }).join();
    }

private:
    std::string FLastErrMsg;
    TProgressHandler FOnProgress;
    TTerminateHandler FOnTerminate;
    TLeftEndedHandler FOnLeftEnded;
};

// Probes by a table of files; any thread (a door thread runs the probes).
struct TFakeProber : IProber {
    struct TFile {
        int64_t Duration = 600'000'000;
        int64_t Size = 1'572'864;
        std::string Error; // not empty: the file cannot be opened
    };
    std::map<std::string, TFile> Files; // by full path; others open with the defaults
    std::atomic<int> Loads{0};

    TProbe Probe() override {
        return [this](const std::string& AFileName) {
            ++Loads;
            auto it = Files.find(AFileName);
            const TFile file = it == Files.end() ? TFile{} : it->second;
            TProbedFile probed;
            probed.Opened = file.Error.empty();
            probed.Error = file.Error;
            probed.Duration = file.Duration;
            probed.Size = file.Size;
            probed.InfoText =
                "File Name: " + AFileName + "\nDuration: " + std::to_string(file.Duration / 1000000) + " s";
            return probed;
        };
    }
};

struct TRecordingDialogs : IConversionDialogs {
    std::optional<std::string> File;
    std::optional<std::vector<std::string>> Files;
    std::optional<std::string> Directory;
    std::optional<std::string> OutputDirectory;
    std::string Filter;
    int FilterIndex = -1;
    int OpenCalls = 0;
    // The folder each folder dialog was asked to open on.
    std::vector<std::string> StartFolders;
    std::vector<std::string> Informations;
    std::vector<std::string> Failures;
    std::function<void()> WhileFailureShown;

    std::optional<std::string> OpenFile() override { return ++OpenCalls, File; }
    std::optional<std::vector<std::string>> OpenFiles() override { return ++OpenCalls, Files; }
    std::optional<std::string> SelectDirectory(const std::string& AStartFolder) override {
        StartFolders.push_back(AStartFolder);
        return ++OpenCalls, Directory;
    }
    std::optional<std::string> SelectOutputDirectory(const std::string& AStartFolder) override {
        StartFolders.push_back(AStartFolder);
        return ++OpenCalls, OutputDirectory;
    }
    void SetOpenFilter(const std::string& AFilter, int AFilterIndex) override {
        Filter = AFilter;
        FilterIndex = AFilterIndex;
    }
    void ShowInformation(const std::string& AText) override { Informations.push_back(AText); }
    void ShowTaskFailure(const std::string& AText) override {
        Failures.push_back(AText);
        if (WhileFailureShown) WhileFailureShown();
    }
};

struct TRecordingDesktop : IDesktopServices {
    std::vector<std::string> Opened;
    int PowerOffs = 0;
    std::vector<std::string> Documents;
    bool OpenFolder(const std::string& AFolder) override {
        Opened.push_back(AFolder);
        return true;
    }
    bool OpenDocument(const std::string& AFileName) override {
        Documents.push_back(AFileName);
        return true;
    }
    bool PowerOff() override {
        ++PowerOffs;
        return true;
    }
};
