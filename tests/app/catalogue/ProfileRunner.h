#pragma once
// Converts files through profiles of the catalogue with the engine of this
// platform, several at once, as the program does.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/catalogue/CurrentProfile.h"
#include "app/catalogue/OutputOptionsBuilder.h"
#include "app/presets/ParameterChoiceTable.h"
#include "media/TFFmpegLoader.h"
#include "media/task/TZorvexion.h"
#include "platform/sys/MainThread.h"

// The texts the six parameter boxes show for a profile at first.
inline TParameterTexts DefaultTexts(int AKey) {
    const TPresetRow& row = *FindPresetRow(AKey);
    auto text = [&](TParameterBox ABox) { return std::string(row.Cell(ABox).DefaultText); };
    return {text(TParameterBox::Resolution), text(TParameterBox::VideoBitrate),
            text(TParameterBox::FrameRate),  text(TParameterBox::AudioBitrate),
            text(TParameterBox::SampleRate), text(TParameterBox::Aspect)};
}

class TProfileRunner {
public:
    TProfileRunner() {
        FLoaded = FConverter.LoadAVLib(FFLoader.LibraryPath());
        FConverter.SetOnTerminate([this](TCustomZorvexion*, const TTerminateInfo& AInfo) {
            std::lock_guard guard(FLock);
            FNotices.push_back(AInfo);
        });
    }
    bool Loaded() const { return FLoaded; }
    std::string LastErrMsg() { return FConverter.LastErrMsg(); }

    // A task converting AInput with the options; false when the engine refuses them.
    bool Add(const std::string& AInput, TOutputOptions AOptions) {
        const int task = FConverter.AddTask(AInput);
        return task >= 0 && FConverter.SetOutputFile(task, AOptions.FileName, &AOptions);
    }

    // Runs every task, four at once; the failures' texts, empty when all finished.
    std::vector<std::string> Run() {
        FConverter.Start(4);
        std::vector<std::string> failures;
        const bool ended = WaitServingFor(
            [&] {
                std::lock_guard guard(FLock);
                return !FNotices.empty() && FNotices.back().TaskIndex == -1;
            },
            120000);
        if (!ended) return {"the run did not end"};
        std::lock_guard guard(FLock);
        for (const TTerminateInfo& n : FNotices)
            if (n.TaskIndex >= 0 && (!n.Finished || n.Exception))
                failures.push_back(std::to_string(n.TaskIndex) + ": " + n.ExceptionMsg);
        return failures;
    }

private:
    TZorvexion FConverter;
    bool FLoaded = false;
    std::mutex FLock;
    std::vector<TTerminateInfo> FNotices;
};

// The options of a profile with its boxes at their first texts.
inline TOutputOptions ProfileOptions(int AKey, const std::string& AInput, const std::string& AOutput,
                                     int ASourceWidth = 0, int ASourceHeight = 0,
                                     const TParameterTexts* ATexts = nullptr) {
    TCurrentProfile profile;
    profile.Video_AddFileName = AInput;
    EXPECT_TRUE(ApplyProfile(profile, AKey)) << AKey;
    ApplyParameterTexts(profile, ATexts ? *ATexts : DefaultTexts(AKey));
    profile.Video_OutPutFileName = AOutput;
    return BuildOutputOptions(profile, nullptr, ASourceWidth, ASourceHeight);
}
