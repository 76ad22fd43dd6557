// The preview panel's logic over a recording player: opening, the picture
// buttons, the slider, the player's events and the texts they leave.

#include "app/preview/TPreviewPanel.h"
#include "app/conversion/TConversionLog.h"
#include "tests/app/preview/FakePreviewPlayer.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

// Tests the preview panel against a FakePreviewPlayer that records each call as a string in Calls,
// then reads back what the panel leaves in the log, its texts, its slider and its stream boxes.
// The fixture wires the log, file, library folder, screen handle and two callbacks: one counts
// focus hand-backs and one answers from Selected, which tests flip between clicks. Clicks such as
// Button31Click play the user, and the VIDedazu methods are called directly in place of the
// player's events. The Case tables change player flags between rounds, so any state the panel
// keeps carries over from one round to the next.
class TPreviewPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Panel.Log = &Log;
        Panel.T_Movie_PLayer_FileName = "/videos/clip.avi";
        Panel.LibraryFolder = "/opt/duva/LibAV/";
        Panel.ScreenHandle = 77;
        // Both lambdas capture this, so Focused and Selected are read when the panel calls them,
        // not when SetUp runs.
        Panel.OnFocusFileList = [this] { ++Focused; };
        Panel.RowSelected = [this] { return Selected; };
    }
    // The open event of a file of ADuration microseconds.
    void Opened(int64_t ADuration) {
        int w = 0, h = 0;
        // The out sizes start at 0 and are thrown away; no OnScreenSize is set, so they stay
        // unchecked here.
        Panel.VIDedazuFileOpen(ADuration, 320, 240, w, h);
    }
    bool Logged(const std::string& ALine) const {
        // Searches the whole log, not just its last line, for an exact match.
        for (const std::string& line : Log.Lines())
            if (line == ALine) return true;
        return false;
    }

    FakePreviewPlayer Player;
    TConversionLog Log;
    TPreviewPanel Panel{Player};
    int Focused = 0;
    bool Selected = true;
};

TEST_F(TPreviewPanelTest, OpeningLoadsTheLibrariesOnceAndOpensPausedWithTheChosenDrivers) {
    struct Case {
        int VideoIndex, AudioIndex;
        const char* Drivers;
    };
    // vdDefault 0, vdDirectDraw 1, vdGDI 2; adDefault 0, adDirectSound 1, adWaveOut 2.
    for (const Case& c : {Case{0, 0, "SetDrivers(0,0)"}, Case{1, 2, "SetDrivers(1,2)"},
                          Case{2, 1, "SetDrivers(2,1)"}, Case{5, -1, "SetDrivers(0,0)"}}) {
        // Clearing Loaded each round makes every open begin with LoadAVLib; the last row shows
        // indices out of range (5 and -1) falling back to SetDrivers(0,0).
        Player.Calls.clear();
        Player.Loaded = false;
        Panel.VideoDriverIndex = c.VideoIndex;
        Panel.AudioDriverIndex = c.AudioIndex;
        Panel.Button31Click();
        EXPECT_EQ(Player.Calls,
                  (Calls{"LoadAVLib(/opt/duva/LibAV/)", c.Drivers, "Open(/videos/clip.avi,77,paused)"}));
    }
    // Loaded is not reset before this open, so the expected calls have no LoadAVLib, and
    // OpenPaused false turns the Open call's last word into playing.
    Player.Calls.clear();
    Panel.OpenPaused = false;
    Panel.Button31Click();
    EXPECT_EQ(Player.Calls, (Calls{"SetDrivers(0,0)", "Open(/videos/clip.avi,77,playing)"}));
}

TEST_F(TPreviewPanelTest, ALoadOrOpenFailureOnlyLogsTheReason) {
    Player.Loaded = false;
    Player.LoadSucceeds = false;
    Player.ErrMsg = "libavcodec.so.59: cannot open shared object file";
    Panel.Button31Click();
    // A load failure stops there: no SetDrivers and no Open follow, and the error text goes to the
    // log.
    EXPECT_EQ(Player.Calls, (Calls{"LoadAVLib(/opt/duva/LibAV/)"}));
    EXPECT_TRUE(Logged("libavcodec.so.59: cannot open shared object file"));

    Player.LoadSucceeds = true;
    Player.OpenSucceeds = false;
    Player.ErrMsg = "/videos/clip.avi: Invalid data found when processing input";
    Panel.Button31Click();
    EXPECT_TRUE(Logged("/videos/clip.avi: Invalid data found when processing input"));
    // A failed open never reaches the open event, so the duration text stays empty and the slider
    // stays at 0.
    EXPECT_EQ(Panel.DurationText(), "");
    EXPECT_EQ(Panel.SliderValue(), 0);
}

TEST_F(TPreviewPanelTest, TheOpenEventSetsTheTextsTheSliderAndTheScreenSize) {
    Panel.SetSliderWidth(251);
    Panel.OnScreenSize = [](int& w, int& h) {
        w = 251;
        h = 136;
    };
    int w = 0, h = 0;
    // For 2500000 microseconds the duration text is 2.500000 seconds; the slider's maximum follows
    // its width of 251, with an increment of 5.
    Panel.VIDedazuFileOpen(2500000, 320, 240, w, h);
    EXPECT_EQ(w, 251);
    EXPECT_EQ(h, 136);
    EXPECT_EQ(Panel.Duration(), 2500000);
    EXPECT_EQ(Panel.DurationText(), "2.500000");
    EXPECT_EQ(Panel.PositionText(), "0.0");
    EXPECT_EQ(Panel.SliderMaxValue(), 251);
    EXPECT_EQ(Panel.SliderIncrement(), 5);
    EXPECT_EQ(Panel.SliderValue(), 0);
    EXPECT_TRUE(Logged("Input #0, matroska"));
    EXPECT_TRUE(Logged("duration: 2.500000, frame size: 320x240"));
}

TEST_F(TPreviewPanelTest, TheStreamBoxesListTheStreamsAndOpenOnlyWhereThereIsAChoice) {
    using K = TPreviewStreamKind;
    struct Case {
        std::vector<K> Kinds;
        int Video, Audio, Subtitle;
        TPreviewStreamBox VideoBox, AudioBox, SubtitleBox;
    };
    const Case cases[] = {
        // One video and one audio stream: nothing to choose.
        {{K::Video, K::Audio},
         0,
         1,
         -1,
         {{"Video#0"}, 0, false},
         {{"Audio#1"}, 0, false},
         {{"Subtitle#-1"}, 0, false}},
        // Two of each and a subtitle (an attachment between them is skipped).
        {{K::Video, K::Audio, K::Other, K::Video, K::Audio, K::Subtitle},
         3,
         1,
         5,
         {{"Video#0", "Video#3"}, 1, true},
         {{"Audio#1", "Audio#4"}, 0, true},
         {{"Subtitle#-1", "Subtitle#5"}, 1, true}},
        // No video: subtitles have nothing to be shown on.
        {{K::Audio, K::Subtitle},
         -1,
         0,
         -1,
         {{}, -1, false},
         {{"Audio#0"}, 0, false},
         {{"Subtitle#-1", "Subtitle#1"}, 0, false}},
    };
    // Each box lists Kind#index in stream order and skips Other. The subtitle box always leads
    // with Subtitle#-1, so subtitle -1 selects item 0. ItemIndex is the selected stream's place in
    // the list: video 3 is item 1 of Video#0, Video#3. A box is enabled only when there is a
    // choice, and the subtitle box also needs a video stream.
    for (const Case& c : cases) {
        Player.Kinds = c.Kinds;
        Player.Video = c.Video;
        Player.Audio = c.Audio;
        Player.Subtitle = c.Subtitle;
        Opened(1000000);
        for (auto [got, want] :
             {std::pair{&Panel.VideoBox(), &c.VideoBox}, std::pair{&Panel.AudioBox(), &c.AudioBox},
              std::pair{&Panel.SubtitleBox(), &c.SubtitleBox}}) {
            EXPECT_EQ(got->Items, want->Items);
            EXPECT_EQ(got->ItemIndex, want->ItemIndex) << want->Items.back();
            EXPECT_EQ(got->Enabled, want->Enabled) << want->Items.back();
        }
    }
}

TEST_F(TPreviewPanelTest, PositionsMoveTheSliderAndTheLabel) {
    Opened(2000000); // slider 0..256
    struct Case {
        int64_t PTS;
        int Value;
        const char* Label;
    };
    // The value is the PTS scaled to 0..256 and truncated: 1000000*256/2000000 = 128; 7812*256 =
    // 1999872, just under 2000000, gives 0, while 7813 gives 1; 2500000 stays at 256.
    for (const Case& c :
         {Case{1000000, 128, "1.000000"}, Case{7812, 0, "0.007812"}, Case{7813, 1, "0.007813"},
          Case{2000000, 256, "2.000000"}, Case{2500000, 256, "2.500000"}, Case{-40000, 256, "-0.040000"}}) {
        Panel.VIDedazuPosition(c.PTS);
        EXPECT_EQ(Panel.SliderValue(), c.Value) << c.PTS;
        EXPECT_EQ(Panel.PositionText(), c.Label);
    }
    // A file that gives no duration leaves the slider where it is.
    Opened(0);
    Panel.SetSliderValue(40);
    Panel.VIDedazuPosition(1500000);
    EXPECT_EQ(Panel.SliderValue(), 40);
    EXPECT_EQ(Panel.PositionText(), "1.500000");
}

TEST_F(TPreviewPanelTest, TheSliderPausesWhilePressedThenSeeksAndPlaysOnRelease) {
    Opened(3000000);
    Panel.lxSkinSlider1MouseDown();
    EXPECT_TRUE(Panel.SliderDown());
    EXPECT_EQ(Player.Calls, (Calls{"Pause"}));
    // Positions no longer move it while it is held.
    Panel.SetSliderValue(64);
    Panel.VIDedazuPosition(2900000);
    // While the slider is held, position events leave both the value and the label alone.
    EXPECT_EQ(Panel.SliderValue(), 64);
    EXPECT_EQ(Panel.PositionText(), "0.0");
    Panel.lxSkinSlider1MouseUp();
    EXPECT_FALSE(Panel.SliderDown());
    // Release pauses once more, seeks to the slider's place, 64/256 of 3000000 = 750000, and
    // resumes.
    EXPECT_EQ(Player.Calls, (Calls{"Pause", "Pause", "Seek(750000)", "Resume"}));
    Panel.VIDedazuPosition(800000);
    // Positions drive the slider again after release: 800000*256/3000000 = 68.27, truncated to 68.
    EXPECT_EQ(Panel.SliderValue(), 68);
}

TEST_F(TPreviewPanelTest, AtTheEndThePreviewGoesBackToTheStartPaused) {
    Opened(1000000);
    Panel.VIDedazuState(psEnd);
    // The end state pauses and seeks back to 0; the any form is the one the fake records for this
    // seek.
    EXPECT_EQ(Player.Calls, (Calls{"Pause", "Seek(0,any)"}));
}

TEST_F(TPreviewPanelTest, StatesAreLoggedByNameAndKeepTheWindowOnTopOnlyWhilePlaying) {
    Panel.StayOnTop = true;
    struct Case {
        TPlayState State;
        const char* Name;
        bool OnTop;
    };
    for (const Case& c :
         {Case{psPlay, "Play", true}, Case{psPause, "Pause", false}, Case{psResume, "Resume", true},
          Case{psStep, "Step", false}, Case{psResume, "Resume", true}, Case{psStop, "Stop", false}}) {
        // With StayOnTop set, only Play and Resume keep the form on top; Pause, Step and Stop each
        // take it down.
        Panel.VIDedazuState(c.State);
        EXPECT_EQ(Log.Lines().back(), c.Name);
        EXPECT_EQ(Panel.FormStayOnTop(), c.OnTop) << c.Name;
    }
    Panel.StayOnTop = false;
    Panel.VIDedazuState(psPlay);
    EXPECT_FALSE(Panel.FormStayOnTop());
    EXPECT_STREQ(PlayStateName(psEnd), "End");
}

TEST_F(TPreviewPanelTest, StopRepaintsTheScreenOnlyWhenThePlayerHasOne) {
    int repaints = 0;
    Panel.OnRepaintScreen = [&] { ++repaints; };
    Panel.VIDedazuState(psStop);
    EXPECT_EQ(repaints, 0);
    Player.Screen = 4242;
    // The repaint waits on a nonzero Screen from the player; with the default screen, Stop
    // repaints nothing.
    Panel.VIDedazuState(psStop);
    EXPECT_EQ(repaints, 1);
}

// A file that does not answer is said in the status text, whether its open
// gave up or a read ended its playback; any other failure or stop only logs.
TEST_F(TPreviewPanelTest, AFileThatDoesNotAnswerIsSaidInTheStatusText) {
    std::vector<std::string> told;
    Panel.OnStatus = [&](const std::string& AText) { told.push_back(AText); };
    const std::string said = "预览失败：clip.avi（无响应），它所在的磁盘或网络位置没有应答";
    struct Case {
        const char* Name;
        bool Opens, NotAnswering;
        std::vector<std::string> Told;
    };
    for (const Case& c : {Case{"an open that does not answer", false, true, {said}},
                          Case{"an open that fails otherwise", false, false, {}},
                          Case{"a read that does not answer ends the playback", true, true, {said}},
                          Case{"a stop", true, false, {}}}) {
        SCOPED_TRACE(c.Name);
        told.clear();
        Player.OpenSucceeds = c.Opens;
        Player.NotAnswering = c.NotAnswering;
        Panel.Button31Click();
        // The stop event is sent only where the open succeeded, standing for a playback that a
        // read ended.
        if (c.Opens) Panel.VIDedazuState(psStop);
        EXPECT_EQ(told, c.Told);
    }
    EXPECT_EQ(PreviewNotAnsweringText("/videos/clip.avi"), said);
}

TEST_F(TPreviewPanelTest, PlayAndPauseHandTheFocusBackToTheList) {
    Panel.lxSkinButton13Click();
    Panel.lxSkinButton14Click();
    EXPECT_EQ(Player.Calls, (Calls{"Resume", "Pause"}));
    // Each of the two clicks hands focus back, so the count reaches 2.
    EXPECT_EQ(Focused, 2);
}

// Play resumes the file open; with none open (an open given up or failed, a
// playback a read ended) it opens the selected row's file, playing.
TEST_F(TPreviewPanelTest, PlayWithNothingOpenOpensTheRowsFilePlaying) {
    struct Case {
        const char* Name;
        bool FileOpen, RowSelected;
        Calls Expected;
    };
    for (const Case& c :
         {Case{"a file open", true, true, {"Resume"}},
          Case{"nothing open", false, true, {"SetDrivers(0,0)", "Open(/videos/clip.avi,77,playing)"}},
          Case{"nothing open and no row", false, false, {}}}) {
        SCOPED_TRACE(c.Name);
        Player.Calls.clear();
        // FileOpen decides between Resume and a fresh open. A fresh open is playing and has no
        // LoadAVLib in the fake's default state, and focus goes back even when no row is selected
        // and nothing is called.
        Player.FileOpen = c.FileOpen;
        Selected = c.RowSelected;
        Focused = 0;
        Panel.lxSkinButton13Click();
        EXPECT_EQ(Player.Calls, c.Expected);
        EXPECT_EQ(Focused, 1);
    }
}

// An open that takes a while says in the status text that it is reading;
// what becomes of it replaces that text: given up, not answering, or the
// text taken back once the file opened or failed otherwise. An earlier
// message goes once a file opens.
TEST_F(TPreviewPanelTest, ASlowOpenSaysItIsReadingAndThenWhatBecameOfIt) {
    std::vector<std::string> told, takenBack;
    Panel.OnStatus = [&](const std::string& AText) { told.push_back(AText); };
    Panel.OnStatusDone = [&](const std::string& AText) { takenBack.push_back(AText); };
    const std::string reading = "预览 clip.avi：正在读取…，它所在的磁盘或网络位置响应较慢";
    const std::string givenUp = "预览已中止：clip.avi 读取较慢，点击“播放”可重新打开";
    const std::string notAnswering = "预览失败：clip.avi（无响应），它所在的磁盘或网络位置没有应答";
    struct Case {
        const char* Name;
        bool Slow, Opens, GivenUp, NotAnswering;
        std::vector<std::string> Told, TakenBack;
    };
    for (const Case& c : {
             Case{"opens at once", false, true, false, false, {}, {}},
             Case{"slow, then opens", true, true, false, false, {reading}, {reading}},
             Case{"slow, then given up", true, false, true, false, {reading, givenUp}, {}},
             Case{"slow, then not answering", true, false, false, true, {reading, notAnswering}, {}},
             Case{"slow, then fails otherwise", true, false, false, false, {reading}, {reading}},
             Case{"given up", false, false, true, false, {givenUp}, {}},
             Case{"opens after a failure", false, true, false, false, {}, {givenUp}},
         }) {
        SCOPED_TRACE(c.Name);
        told.clear();
        takenBack.clear();
        Player.OpenSucceeds = c.Opens;
        Player.GivenUp = c.GivenUp;
        Player.NotAnswering = c.NotAnswering;
        // WhileOpening runs inside the fake's Open, so VIDedazuOpenSlow fires mid-open as a slow
        // player would.
        Player.WhileOpening = [&] {
            if (c.Slow) Panel.VIDedazuOpenSlow();
        };
        // The rows depend on their order: the givenUp text left by the row before is what opens
        // after a failure takes back. A given-up or not-answering open replaces the reading text
        // rather than taking it back.
        Panel.Button31Click();
        EXPECT_EQ(told, c.Told);
        EXPECT_EQ(takenBack, c.TakenBack);
    }
}

TEST_F(TPreviewPanelTest, StopReopensTheFilePausedOnlyWithARowSelected) {
    Selected = false;
    // With no row selected, stop neither calls the player nor hands the focus back.
    Panel.lxSkinButton15Click();
    EXPECT_TRUE(Player.Calls.empty());
    EXPECT_EQ(Focused, 0);

    Selected = true;
    Panel.lxSkinButton15Click();
    // Stop reopens paused after a waiting stop, with no SetDrivers call, unlike Button31Click.
    EXPECT_EQ(Player.Calls, (Calls{"Stop(wait)", "Open(/videos/clip.avi,77,paused)"}));
    EXPECT_EQ(Focused, 1);

    Player.Calls.clear();
    Player.OpenSucceeds = false;
    Player.ErrMsg = "gone";
    Panel.lxSkinButton15Click();
    EXPECT_TRUE(Logged("gone"));

    // A failure on the way ends in another stop, without a message.
    Player.Calls.clear();
    Player.StopThrowsOnce = true;
    // The thrown stop is caught inside the click: a second waiting stop follows, no Open, and
    // nothing is logged.
    EXPECT_NO_THROW(Panel.lxSkinButton15Click());
    EXPECT_EQ(Player.Calls, (Calls{"Stop(wait)", "Stop(wait)"}));
}

TEST_F(TPreviewPanelTest, MuteAndUnmuteSwapTheirPictures) {
    // The mute picture shows at the start, and each button swaps it.
    EXPECT_TRUE(Panel.MuteShown());
    Panel.lxSkinButton16Click();
    EXPECT_FALSE(Panel.MuteShown());
    Panel.lxSkinButton20Click();
    EXPECT_TRUE(Panel.MuteShown());
    Panel.TrackBar2Change(64);
    EXPECT_EQ(Panel.Volume(), 64);
    EXPECT_EQ(Player.Calls, (Calls{"Mute", "Unmute", "Volume(64)"}));
}

TEST_F(TPreviewPanelTest, AClearedSelectionStopsThePlayerAndRewindsTheSlider) {
    Opened(2000000);
    Panel.VIDedazuPosition(1000000);
    // From slider 128, StopPreview stops with a wait and puts the slider back to 0.
    Panel.StopPreview();
    EXPECT_EQ(Player.Calls, (Calls{"Stop(wait)"}));
    EXPECT_EQ(Panel.SliderValue(), 0);
}

TEST_F(TPreviewPanelTest, AListClickStopsThePlayerOnlyWhenItLeavesNoRowSelected) {
    // With a row still selected, a list click leaves the player alone.
    Panel.lvFilesClick();
    EXPECT_TRUE(Player.Calls.empty());
    Selected = false;
    Panel.lvFilesClick();
    EXPECT_EQ(Player.Calls, (Calls{"Stop(wait)"}));
}

} // namespace
