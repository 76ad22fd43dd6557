/*
 * Turns the window's control events into calls on the IPreviewPlayer and turns the player's open,
 * position and state events into shown state: durations and position texts, slider range and
 * value, stream boxes, mute picture, volume and stay-on-top. Every handler that changes this state
 * ends in Changed(), so OnChange lets the window redraw from the getters. ReadControls() runs
 * before the developer panel's fields are read, and VIDedazuFileOpen sets the duration and slider
 * range that later position events and slider releases scale against. Status messages go out
 * through Tell, which remembers the text, and TakeBack later withdraws that text through
 * OnStatusDone.
 */
#include "app/preview/TPreviewPanel.h"

#include "app/catalogue/OutputFileName.h"
#include "app/conversion/TConversionLog.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Output longer than 63 characters is cut short by snprintf, not overflowed.
std::string Format(const char* AFormat, double AValue) {
    char text[64];
    std::snprintf(text, sizeof text, AFormat, AValue);
    return text;
}

std::string Numbered(const char* APrefix, int ANumber) {
    return APrefix + std::to_string(ANumber);
}

// Gives -1 when the text is absent, so a box with no matching entry shows no selection.
int IndexOf(const std::vector<std::string>& AItems, const std::string& AText) {
    auto it = std::find(AItems.begin(), AItems.end(), AText);
    return it == AItems.end() ? -1 : int(it - AItems.begin());
}

} // namespace

const char* PlayStateName(TPlayState AState) {
    static constexpr const char* Names[] = {"Play", "Pause", "Resume", "Step", "Stop", "End"};
    const auto i = size_t(AState);
    // The state's numeric value indexes the names; a value past the sixth gives an empty name.
    return i < std::size(Names) ? Names[i] : "";
}

std::string PreviewNotAnsweringText(const std::string& AFileName) {
    return "预览失败：" + FileNameOfPath(AFileName) + "（无响应），它所在的磁盘或网络位置没有应答";
}

std::string PreviewReadingText(const std::string& AFileName) {
    return "预览 " + FileNameOfPath(AFileName) + "：正在读取…，它所在的磁盘或网络位置响应较慢";
}

std::string PreviewGivenUpText(const std::string& AFileName) {
    return "预览已中止：" + FileNameOfPath(AFileName) + " 读取较慢，点击“播放”可重新打开";
}

TPreviewPanel::TPreviewPanel(IPreviewPlayer& APlayer) : FPlayer(APlayer) {}

// Says nothing unless the player reports that the file did not answer, so an earlier message
// stays.
void TPreviewPanel::TellNotAnswering() {
    if (FPlayer.FileNotAnswering()) Tell(PreviewNotAnsweringText(T_Movie_PLayer_FileName));
}

void TPreviewPanel::Tell(const std::string& AText) {
    FTold = AText;
    if (OnStatus) OnStatus(AText);
}

void TPreviewPanel::TakeBack() {
    if (FTold.empty()) return;
    // FTold is emptied before OnStatusDone runs, so each told message is withdrawn at most once,
    // and a Tell from the handler is not wiped afterwards.
    const std::string told = std::exchange(FTold, {});
    if (OnStatusDone) OnStatusDone(told);
}

void TPreviewPanel::AddLog(const std::string& ALine) {
    if (Log) Log->Add(ALine);
}

void TPreviewPanel::ReadControls() {
    if (OnReadControls) OnReadControls();
}

void TPreviewPanel::Changed() {
    if (OnChange) OnChange();
}

void TPreviewPanel::ResetSlider() {
    FSliderValue = 0;
    Changed();
}

bool TPreviewPanel::OpenInScreen(bool APaused) {
    const bool opened = FPlayer.Open(T_Movie_PLayer_FileName, ScreenHandle, APaused);
    // The player's own error goes to the log; the status only tells a no-answer or a given-up
    // open, and any other outcome withdraws the earlier message.
    if (!opened) AddLog(FPlayer.LastErrMsg());
    // What the open ends in replaces a message told before (that it is
    // reading, that an earlier open failed), or takes it back.
    if (!opened && FPlayer.FileNotAnswering())
        TellNotAnswering();
    else if (!opened && FPlayer.OpenGivenUp())
        Tell(PreviewGivenUpText(T_Movie_PLayer_FileName));
    else
        TakeBack();
    return opened;
}

void TPreviewPanel::Button31Click() {
    OpenFile(false);
}

void TPreviewPanel::OpenFile(bool APlay) {
    ReadControls();
    // The libraries load only on the first open; if loading fails the error is logged and nothing
    // is opened.
    if (!FPlayer.AVLibLoaded() && !FPlayer.LoadAVLib(LibraryFolder)) {
        AddLog(FPlayer.LastErrMsg());
        Changed();
        return;
    }
    // Box index 1 and 2 choose a specific driver; 0 or any other value keeps the default.
    const TVideoDriver video = VideoDriverIndex == 1   ? vdDirectDraw
                               : VideoDriverIndex == 2 ? vdGDI
                                                       : vdDefault;
    const TAudioDriver audio = AudioDriverIndex == 1   ? adDirectSound
                               : AudioDriverIndex == 2 ? adWaveOut
                                                       : adDefault;
    FPlayer.SetDrivers(video, audio);
    // The play button passes true, so it plays even when the developer panel asks for a paused
    // open.
    OpenInScreen(OpenPaused && !APlay);
    Changed();
}

void TPreviewPanel::StopPreview() {
    FPlayer.Stop(true);
    ResetSlider();
}

void TPreviewPanel::lvFilesClick() {
    // With RowSelected unset nothing is stopped.
    if (RowSelected && !RowSelected()) FPlayer.Stop(true);
}

void TPreviewPanel::lxSkinButton13Click() {
    // A file still open is resumed; otherwise the selected row's file is opened again, playing.
    if (FPlayer.HasOpenFile())
        FPlayer.Resume();
    else if (RowSelected && RowSelected())
        OpenFile(true);
    if (OnFocusFileList) OnFocusFileList();
}

void TPreviewPanel::lxSkinButton14Click() {
    FPlayer.Pause();
    if (OnFocusFileList) OnFocusFileList();
}

void TPreviewPanel::lxSkinButton15Click() {
    if (!RowSelected || !RowSelected()) return;
    ReadControls();
    try {
        // The stop picture stops the playback, waiting, and then reopens the same file paused as
        // the developer panel says, so it stands on the file's start.
        FPlayer.Stop(true);
        OpenInScreen(OpenPaused);
        if (OnFocusFileList) OnFocusFileList();
    } catch (...) {
        // Whatever went wrong, the player ends stopped; the user is not asked.
        try {
            FPlayer.Stop(true);
        } catch (...) {
        }
    }
    Changed();
}

void TPreviewPanel::lxSkinButton16Click() {
    FPlayer.SetMute(true);
    FMuteShown = false;
    Changed();
}

void TPreviewPanel::lxSkinButton20Click() {
    FPlayer.SetMute(false);
    FMuteShown = true;
    Changed();
}

void TPreviewPanel::lxSkinSlider1MouseDown() {
    FSliderDown = true;
    FPlayer.Pause();
    Changed();
}

void TPreviewPanel::lxSkinSlider1MouseUp() {
    FPlayer.Pause();
    // A slider without a range has no position to seek to.
    if (FSliderMaxValue > 0) FPlayer.Seek(FDuration * FSliderValue / FSliderMaxValue, {}, false);
    FPlayer.Resume();
    FSliderDown = false;
    Changed();
}

void TPreviewPanel::SetSliderValue(int AValue) {
    // std::max keeps the upper bound at least 0, since std::clamp needs low <= high.
    FSliderValue = std::clamp(AValue, 0, std::max(FSliderMaxValue, 0));
}

void TPreviewPanel::TrackBar2Change(int APosition) {
    FVolume = std::clamp(APosition, 0, 128);
    FPlayer.SetAudioVolume(FVolume);
}

void TPreviewPanel::VIDedazuFileOpen(int64_t ADuration, int AFrameWidth, int AFrameHeight, int& AScreenWidth,
                                     int& AScreenHeight) {
    AddLog(FPlayer.FileInfoText());
    char line[128];
    std::snprintf(line, sizeof line, "duration: %f, frame size: %dx%d", double(ADuration) / 1000000.0,
                  AFrameWidth, AFrameHeight);
    AddLog(line);
    if (OnScreenSize) OnScreenSize(AScreenWidth, AScreenHeight);

    // The slider's range becomes its pixel width, one step per pixel.
    FDuration = ADuration;
    FDurationText = Format("%f", double(ADuration) / 1000000.0);
    FPositionText = "0.0";
    FSliderIncrement = 5;
    FSliderMaxValue = FSliderWidth;
    FSliderValue = 0;

    FVideoBox = {};
    FAudioBox = {};
    FSubtitleBox = {};
    const std::vector<TPreviewStreamKind> streams = FPlayer.Streams();
    // Labels carry the stream's index among all streams, so a file with video at 0 and audio at 1
    // lists "Audio#1".
    for (int i = 0; i < int(streams.size()); ++i) {
        switch (streams[size_t(i)]) {
        case TPreviewStreamKind::Video:
            FVideoBox.Items.push_back(Numbered("Video#", i));
            break;
        case TPreviewStreamKind::Audio:
            FAudioBox.Items.push_back(Numbered("Audio#", i));
            break;
        case TPreviewStreamKind::Subtitle:
            FSubtitleBox.Items.push_back(Numbered("Subtitle#", i));
            break;
        case TPreviewStreamKind::Other:
            break;
        }
    }
    const int video = FPlayer.VideoStreamIndex();
    const int audio = FPlayer.AudioStreamIndex();
    // A box is enabled only when it offers a choice of two or more and the player has chosen a
    // stream.
    FVideoBox.Enabled = FVideoBox.Items.size() >= 2 && video >= 0;
    FVideoBox.ItemIndex = IndexOf(FVideoBox.Items, Numbered("Video#", video));
    FAudioBox.Enabled = FAudioBox.Items.size() >= 2 && audio >= 0;
    FAudioBox.ItemIndex = IndexOf(FAudioBox.Items, Numbered("Audio#", audio));
    // Subtitles need a picture to be shown on.
    FSubtitleBox.Enabled = !FSubtitleBox.Items.empty() && video >= 0;
    // Added after the enabled test so it is not counted; a subtitle index of -1 selects this first
    // entry.
    FSubtitleBox.Items.insert(FSubtitleBox.Items.begin(), "Subtitle#-1");
    FSubtitleBox.ItemIndex =
        IndexOf(FSubtitleBox.Items, Numbered("Subtitle#", FPlayer.SubtitleStreamIndex()));
    Changed();
}

void TPreviewPanel::VIDedazuOpenSlow() {
    Tell(PreviewReadingText(T_Movie_PLayer_FileName));
}

void TPreviewPanel::VIDedazuPosition(int64_t APTS) {
    // While the user holds the slider, position events move neither the slider nor the text.
    if (FSliderDown) return;
    FPositionText = Format("%f", double(APTS) / 1000000.0);
    // Multiplied in 64 bits before dividing: with a range of 256, a position of 2,500,000 in a
    // 10,000,000 duration gives 64.
    if (APTS >= 0 && FDuration > 0) SetSliderValue(int(int64_t(FSliderMaxValue) * APTS / FDuration));
    Changed();
}

void TPreviewPanel::VIDedazuState(TPlayState AState) {
    AddLog(PlayStateName(AState));
    ReadControls();
    switch (AState) {
    case psPlay:
    case psResume:
        // Staying on top follows chkStayOnTop only while playing; pause, step and stop drop it.
        if (StayOnTop) FFormStayOnTop = true;
        break;
    case psPause:
    case psStep:
        FFormStayOnTop = false;
        break;
    case psStop:
        FFormStayOnTop = false;
        // Only a panel with a screen window is asked to repaint.
        if (FPlayer.ScreenHandle() != 0 && OnRepaintScreen) OnRepaintScreen();
        // A read that did not answer ended the playback.
        TellNotAnswering();
        break;
    case psEnd:
        // The preview stands paused on the file's start. Paused first: a
        // seek made while paused shows the first picture after it, where a
        // pause following the seek would keep the file's last picture.
        FPlayer.Pause();
        FPlayer.Seek(0, TSeekFlags{TSeekFlag::sfAny}, false);
        break;
    }
    Changed();
}
