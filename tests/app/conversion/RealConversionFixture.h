#pragma once

// The conversion road over the real converter: rows added from the test
// clips through the menu's profiles, run, and their outputs read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/conversion/PartialOutput.h"
#include "app/conversion/TConversionController.h"
#include "app/conversion/WindowWait.h"
#include "media/AVBindings.h"
#include "media/TFFmpegLoader.h"
#include "media/prober/TAVProbe.h"
#include "platform/sys/TFileDoor.h"
#include "tests/app/conversion/ObservedConverter.h"
#include "tests/app/conversion/ScriptedConverter.h"
#include "tests/support/FixturePath.h"
#include "tests/support/TTempFolder.h"

struct TOutputFacts {
    std::string Format;
    std::string VideoCodec; // empty: no video stream
    int Width = 0, Height = 0;
    double FrameRate = 0;
    std::string Tag; // the video stream's four characters, when the container keeps one
    std::string AudioCodec;
    int SampleRate = 0, Channels = 0;
};

inline std::string FourCC(uint32_t ATag) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((ATag >> (8 * i)) & 0xff);
        if (c > ' ' && c < 127) text += c;
    }
    return text;
}

// What a player finds in a file; nothing when it cannot be opened.
inline std::optional<TOutputFacts> ReadFacts(const std::string& AFileName) {
    TAVProbe probe;
    if (!probe.LoadFile(AFileName)) return std::nullopt;
    TOutputFacts facts;
    facts.Format = probe.FormatName();
    auto codecName = [&](int AStream) {
        return std::string(av::avcodec_get_name(probe.FileHandle()->streams[AStream]->codecpar->codec_id));
    };
    if (probe.VideoStreamCount() > 0) {
        const TVideoStreamInfo video = probe.FirstVideoStreamInfo();
        facts.VideoCodec = codecName(probe.FirstVideoStreamIndex());
        facts.Width = video.Width;
        facts.Height = video.Height;
        if (video.FrameRate.den > 0) facts.FrameRate = double(video.FrameRate.num) / video.FrameRate.den;
        facts.Tag = FourCC(probe.FileHandle()->streams[probe.FirstVideoStreamIndex()]->codecpar->codec_tag);
    }
    if (probe.AudioStreamCount() > 0) {
        const TAudioStreamInfo audio = probe.FirstAudioStreamInfo();
        facts.AudioCodec = codecName(probe.FirstAudioStreamIndex());
        facts.SampleRate = audio.SampleRate;
        facts.Channels = audio.Channels;
    }
    return facts;
}

// The picture format of a file's first video stream as the decoder names it
// ("yuv420p") and the codec's profile ("High 4:4:4 Predictive"); empty texts
// when there is none.
struct TPictureFacts {
    std::string PixelFormat;
    std::string Profile;
};
inline TPictureFacts ReadPictureFacts(const std::string& AFileName) {
    TAVProbe probe;
    TPictureFacts facts;
    if (!probe.LoadFile(AFileName) || probe.VideoStreamCount() == 0) return facts;
    const AVCodecParameters* par = probe.FileHandle()->streams[probe.FirstVideoStreamIndex()]->codecpar;
    if (const char* name = av::av_get_pix_fmt_name(static_cast<AVPixelFormat>(par->format)))
        facts.PixelFormat = name;
    if (const char* name = av::avcodec_profile_name(par->codec_id, par->profile)) facts.Profile = name;
    return facts;
}

class RealConversion : public ::testing::Test {
protected:
    void SetUp() override {
        // The steps in the output folder are waited for: a healthy disk answers them at once.
        SetWindowWaitMs(60000);
        Controller.SetLibraryFolder(FFLoader.LibraryPath());
        Controller.SetOutputFolder(Folder.Path() + "out");
        std::filesystem::create_directories(Controller.OutputFolder());
        Controller.Initialize();
    }
    void TearDown() override {
        Zorvex.Stop(true);
        CheckSynchronize(0);
        SetWindowWaitMs(TFileDoor::SliceMs);
    }

    // Adds the test clip under its own name through a profile of the menu.
    void Add(const std::string& AName, int AMenuEntry, int ARow, const std::string& AClip = "clip.mkv") {
        Controller.lvFilesSelectItem(-1); // the choice is for the new file only
        Controller.lxSkinImagesMenu1Change(AMenuEntry);
        Controller.lxSkinOfficeComboBox1Change(ARow);
        Dialogs.File =
            Folder.Link(FixturePath(AClip), AName + std::filesystem::path(AClip).extension().string());
        const int before = Controller.Files().Count();
        Controller.btnAddClick();
        ASSERT_EQ(Controller.Files().Count(), before + 1) << AName << ": " << Controller.StatusText();
    }
    std::string Output(int ARow) {
        return Controller.OutputFolder() + "/" + Controller.Files().Text(ARow, fcOutputFile);
    }
    // Where row ARow's output is written while it converts: the temporary
    // name the converter was given last for its output's name; empty before.
    std::string Partial(int ARow) {
        const std::string final = Controller.Files().Text(ARow, fcOutputFile);
        for (auto name = Converter.OutputFiles.rbegin(); name != Converter.OutputFiles.rend(); ++name) {
            const auto parts = ParsePartialOutputName(std::filesystem::path(*name).filename().string());
            if (parts && parts->Final == final) return *name;
        }
        return {};
    }
    std::vector<std::string> FolderNames() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Controller.OutputFolder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    bool RunToEnd(int AThreads, int ATimeoutMs = 60000) {
        Controller.SetThreadCount(AThreads);
        if (!Controller.btnStartClick()) return false;
        return WaitServingFor([&] { return Controller.State() == TRunState::Finished; }, ATimeoutMs);
    }
    bool WaitFor(const std::function<bool()>& ADone) { return WaitServingFor(ADone, 30000); }
    // Some of the row is converted: its progress is above 0 %.
    bool Converted(int ARow) {
        const std::string& progress = Controller.Files().Text(ARow, fcProgress);
        return !progress.empty() && progress != "0%" && progress != "N/A";
    }

    TTempFolder Folder;
    TZorvexion Zorvex;
    TObservedConverter Converter{Zorvex};
    TZorvexionProber Prober;
    TRecordingDialogs Dialogs;
    TRecordingDesktop Desktop;
    TConversionController Controller{Converter, Prober, Dialogs, Desktop};
};
