/*
 * Adapts a referenced TCustomZorvexion engine to the IConverter interface. Task, thread and
 * library calls go straight to the engine. Each user handler is wrapped in a lambda that drops the
 * engine pointer the engine passes back. The constructor sets how tasks open and check their
 * input, and the destructor clears the input check and all three handlers on the engine.
 * TZorvexionProber hands out a probe function that builds a new TAVProbe for every file it is
 * given.
 */
#include "app/conversion/TZorvexionConverter.h"

#include "app/conversion/AddableFile.h"
#include "media/prober/TAVProbe.h"

// Files open only when a task starts. EntryKindProblem is installed as the engine's input check.
TZorvexionConverter::TZorvexionConverter(TCustomZorvexion& AZorvex) : FZorvex(AZorvex) {
    FZorvex.SetOpenFilesOnStart(true);
    FZorvex.SetInputCheck(EntryKindProblem);
}

// The engine is held by reference and not owned. Clearing its callbacks here leaves none of this
// object's wrappers set on it.
TZorvexionConverter::~TZorvexionConverter() {
    FZorvex.SetInputCheck(nullptr);
    FZorvex.SetOnProgress(nullptr);
    FZorvex.SetOnTerminate(nullptr);
    FZorvex.SetOnLeftEnded(nullptr);
}

int TZorvexionConverter::AddTask(const std::string& AFileName, TInputOptions* AOptions) {
    return FZorvex.AddTask(AFileName, AOptions);
}

bool TZorvexionConverter::SetOutputFile(int ATaskIndex, const std::string& AFileName,
                                        TOutputOptions* AOptions) {
    return FZorvex.SetOutputFile(ATaskIndex, AFileName, AOptions);
}

// The engine is always told Stop(false). When AWaitFor is set, the wait is done afterwards by
// WaitNoticesDelivered.
void TZorvexionConverter::Stop(bool AWaitFor) {
    FZorvex.Stop(false);
    if (AWaitFor) FZorvex.WaitNoticesDelivered();
}

// A null handler clears the engine's hook instead of wrapping it. A null progress record is
// skipped, so AHandler always receives a real record.
void TZorvexionConverter::SetOnProgress(TProgressHandler AHandler) {
    if (!AHandler) {
        FZorvex.SetOnProgress(nullptr);
        return;
    }
    FZorvex.SetOnProgress([AHandler](TCustomZorvexion*, PProgressInfo AInfo) {
        if (AInfo) AHandler(*AInfo);
    });
}

void TZorvexionConverter::SetOnTerminate(TTerminateHandler AHandler) {
    if (!AHandler) {
        FZorvex.SetOnTerminate(nullptr);
        return;
    }
    FZorvex.SetOnTerminate([AHandler](TCustomZorvexion*, const TTerminateInfo& AInfo) { AHandler(AInfo); });
}

void TZorvexionConverter::SetOnLeftEnded(TLeftEndedHandler AHandler) {
    if (!AHandler) {
        FZorvex.SetOnLeftEnded(nullptr);
        return;
    }
    FZorvex.SetOnLeftEnded([AHandler](TCustomZorvexion*, const TLeftEndedInfo&) { AHandler(); });
}

// Each call of the returned function uses its own TAVProbe with bounded reads, so probes share no
// state. On failure only Opened, Error and NotAnswering are set. The video size is filled only
// when there is at least one video stream.
IProber::TProbe TZorvexionProber::Probe() {
    return [](const std::string& AFileName) {
        TProbedFile probed;
        TAVProbe probe;
        probed.Opened = probe.LoadFile(AFileName, "", TInputReads::Bounded);
        if (!probed.Opened) {
            probed.Error = probe.LastErrMsg();
            probed.NotAnswering = probe.NotAnswering();
            return probed;
        }
        probed.Duration = probe.FileStreamInfo().Duration;
        probed.Size = probe.FileSize();
        if (probe.VideoStreamCount() > 0) {
            const TVideoStreamInfo video = probe.FirstVideoStreamInfo();
            probed.VideoWidth = video.Width;
            probed.VideoHeight = video.Height;
        }
        probed.InfoText = probe.FileInfoText();
        return probed;
    };
}
