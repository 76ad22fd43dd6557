#pragma once

#include "app/conversion/IConverter.h"
#include "media/task/TCustomZorvexion.h"

// The conversion road over the conversion component of the media engine.
class TZorvexionConverter : public IConverter {
public:
    // A task opens its files when it starts: a long list costs only its
    // records until its rows run. At its turn, what is at its input's name
    // is checked as adding checked it.
    explicit TZorvexionConverter(TCustomZorvexion& AZorvex);
    ~TZorvexionConverter() override;

    bool AVLibLoaded() override { return FZorvex.AVLibLoaded(); }
    bool LoadAVLib(const std::string& APath) override { return FZorvex.LoadAVLib(APath); }
    int AddTask(const std::string& AFileName, TInputOptions* AOptions) override;
    bool SetOutputFile(int ATaskIndex, const std::string& AFileName, TOutputOptions* AOptions) override;
    void RemoveTask(int ATaskIndex) override { FZorvex.RemoveTask(ATaskIndex); }
    void ClearTasks() override { FZorvex.ClearTasks(); }
    std::string LastErrMsg() override { return FZorvex.LastErrMsg(); }
    void SetThreadPriority(TThreadPriority APriority) override { FZorvex.SetThreadPriority(APriority); }
    void SetPreview(bool APreview) override { FZorvex.SetPreview(APreview); }
    void Start(int AThreadCount) override { FZorvex.Start(AThreadCount); }
    void Pause() override { FZorvex.Pause(); }
    void Resume() override { FZorvex.Resume(); }
    void Stop(bool AWaitFor) override;
    bool InputHeld(const std::string& AFileName) override { return FZorvex.InputHeld(AFileName); }
    void SetOnProgress(TProgressHandler AHandler) override;
    void SetOnTerminate(TTerminateHandler AHandler) override;
    void SetOnLeftEnded(TLeftEndedHandler AHandler) override;

private:
    TCustomZorvexion& FZorvex;
};

// Adding's probe: each file by a prober of its own, its reads through the
// file door.
class TZorvexionProber : public IProber {
public:
    TProbe Probe() override;
};
