#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/conversion/PartialOutput.h"
#include "app/conversion/TConversionController.h"
#include "app/conversion/WindowWait.h"
#include "platform/sys/TFileDoor.h"
#include "tests/app/conversion/ScriptedConverter.h"
#include "tests/support/TTempFolder.h"

// Menu entries used by the tests: "MP4视频" (list 2, ".mp4" profiles),
// "AVI视频" (list 0, ".avi"), "MP3音频" (list 25, audio only).
constexpr int Mp4Entry = 4;
constexpr int AviEntry = 5;
constexpr int Mp3Entry = 22;

// How long a test of the run's own steps waits for each step in the output
// folder: a healthy disk answers at once, however loaded the machine.
constexpr int StepWaitMs = 60000;

// A road of its own, for a table of cases that each want a fresh one.
struct TFreshRoad {
    TFreshRoad(const std::filesystem::path& AOutputFolder, IDesktopServices& ADesktop)
        : Controller(Converter, Prober, Dialogs, ADesktop) {
        Controller.SetOutputFolder(AOutputFolder.string());
        Controller.Initialize();
    }
    TScriptedConverter Converter;
    TFakeProber Prober;
    TRecordingDialogs Dialogs;
    TConversionController Controller;
};

class ControllerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The steps in the output folder are waited for: a healthy disk answers them at once.
        SetWindowWaitMs(StepWaitMs);
        Dir = Temp.Path();
        std::filesystem::create_directories(Dir / "in");
        std::filesystem::create_directories(Dir / "out");
        Controller.SetOutputFolder((Dir / "out").string());
        Controller.Initialize();
    }
    // Reports queued to the GUI thread are served while the controller lives.
    void TearDown() override {
        CheckSynchronize(0);
        SetWindowWaitMs(TFileDoor::SliceMs);
    }

    std::string Make(const std::string& AName) {
        const auto path = Dir / "in" / AName;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.string();
    }
    void AddFile(const std::string& APath) {
        Dialogs.File = APath;
        Controller.btnAddClick();
    }
    const std::string& Cell(int ARow, TFileRowColumn AColumn) {
        return Controller.Files().Text(ARow, AColumn);
    }
    // APasses rounds of the GUI thread's queue: work queued during a round waits for the next.
    void Serve(int APasses = 5) {
        for (int i = 0; i < APasses; ++i)
            CheckSynchronize(0);
    }
    bool LogHas(const std::string& ALine) {
        for (const auto& line : Controller.Log().Lines())
            if (line == ALine) return true;
        return false;
    }

    TTempFolder Temp;
    std::filesystem::path Dir;
    TScriptedConverter Converter;
    TFakeProber Prober;
    TRecordingDialogs Dialogs;
    TRecordingDesktop Desktop;
    TConversionController Controller{Converter, Prober, Dialogs, Desktop};
};
