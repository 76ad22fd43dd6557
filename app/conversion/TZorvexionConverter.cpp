#include "app/conversion/TZorvexionConverter.h"

#include "app/conversion/AddableFile.h"
#include "media/prober/TAVProbe.h"

TZorvexionConverter::TZorvexionConverter(TCustomZorvexion& AZorvex) : FZorvex(AZorvex) {
    FZorvex.SetOpenFilesOnStart(true);
    FZorvex.SetInputCheck(EntryKindProblem);
}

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

void TZorvexionConverter::Stop(bool AWaitFor) {
    FZorvex.Stop(false);
    if (AWaitFor) FZorvex.WaitNoticesDelivered();
}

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

bool TZorvexionProber::LoadFile(const std::string& AFileName) {
    // Through the file door: the file's mount may stop answering.
    return FZorvex.AVProbe().LoadFile(AFileName, "", TInputReads::Bounded);
}

void TZorvexionProber::CloseFile() {
    FZorvex.AVProbe().CloseFile();
}

int64_t TZorvexionProber::Duration() {
    return FZorvex.AVProbe().FileStreamInfo().Duration;
}

int64_t TZorvexionProber::FileSize() {
    return FZorvex.AVProbe().FileSize();
}

std::string TZorvexionProber::FileInfoText() {
    return FZorvex.AVProbe().FileInfoText();
}

int TZorvexionProber::VideoWidth() {
    TAVProbe& probe = FZorvex.AVProbe();
    return probe.VideoStreamCount() > 0 ? probe.FirstVideoStreamInfo().Width : 0;
}

int TZorvexionProber::VideoHeight() {
    TAVProbe& probe = FZorvex.AVProbe();
    return probe.VideoStreamCount() > 0 ? probe.FirstVideoStreamInfo().Height : 0;
}

std::string TZorvexionProber::LastErrMsg() {
    return FZorvex.AVProbe().LastErrMsg();
}

bool TZorvexionProber::NotAnswering() {
    return FZorvex.AVProbe().NotAnswering();
}
