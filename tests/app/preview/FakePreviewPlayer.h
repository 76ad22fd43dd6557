/*
 * Records each call the preview panel makes on its player as one text in Calls, in call order, so
 * a test can compare the whole sequence. Queries return public fields that the test sets
 * beforehand. LoadAVLib and Open take their outcome from LoadSucceeds and OpenSucceeds and store
 * it in Loaded and FileOpen, so later AVLibLoaded and HasOpenFile answers follow the last attempt.
 * Stop can be made to throw once.
 */
#pragma once
// A player that records what the preview panel asks of it, one text per call.

#include "app/preview/IPreviewPlayer.h"
#include "platform/base/Exception.h"
#include "platform/gdi/TBitmap.h"

#include <functional>
#include <string>
#include <vector>

class FakePreviewPlayer : public IPreviewPlayer {
public:
    // Each entry is the method name with its arguments as text, e.g. "Open(/a.mkv,7,paused)" or
    // "Volume(50)".
    std::vector<std::string> Calls;
    bool Loaded = true;
    bool LoadSucceeds = true;
    bool OpenSucceeds = true;
    bool StopThrowsOnce = false;
    std::string ErrMsg = "cannot open";
    bool NotAnswering = false;
    bool GivenUp = false;
    bool FileOpen = true;
    // Runs inside Open, as the player's wait serves the window.
    std::function<void()> WhileOpening;
    // The defaults describe a file with video at stream 0, audio at stream 1 and no subtitle (-1),
    // matching the two kinds listed in Kinds.
    int Video = 0, Audio = 1, Subtitle = -1;
    std::vector<TPreviewStreamKind> Kinds{TPreviewStreamKind::Video, TPreviewStreamKind::Audio};
    uintptr_t Screen = 0;
    TBitmap Frame; // 0 x 0: nothing with video open

    bool AVLibLoaded() override { return Loaded; }
    bool LoadAVLib(const std::string& APath) override {
        Calls.push_back("LoadAVLib(" + APath + ")");
        // A failed load leaves Loaded false, so AVLibLoaded reports the library as missing
        // afterward.
        Loaded = LoadSucceeds;
        return LoadSucceeds;
    }
    void SetDrivers(TVideoDriver AVideo, TAudioDriver AAudio) override {
        Calls.push_back("SetDrivers(" + std::to_string(int(AVideo)) + "," + std::to_string(int(AAudio)) +
                        ")");
    }
    bool Open(const std::string& AFileName, uintptr_t AScreenHandle, bool APaused) override {
        Calls.push_back("Open(" + AFileName + "," + std::to_string(AScreenHandle) + "," +
                        (APaused ? "paused" : "playing") + ")");
        // This runs after the call is recorded and before FileOpen changes, so code it runs sees
        // Open in Calls and HasOpenFile still at its previous value.
        if (WhileOpening) WhileOpening();
        FileOpen = OpenSucceeds;
        return OpenSucceeds;
    }
    void Stop(bool AWaitForStop) override {
        Calls.push_back(AWaitForStop ? "Stop(wait)" : "Stop");
        if (StopThrowsOnce) {
            // The flag is cleared before the throw, so only the first Stop fails; that Stop is
            // still recorded in Calls.
            StopThrowsOnce = false;
            throw Exception("stop failed");
        }
    }
    void Pause() override { Calls.push_back("Pause"); }
    void Resume() override { Calls.push_back("Resume"); }
    void Seek(int64_t APTS, TSeekFlags AFlags, bool AWaitForSeekEnd) override {
        // For example, a 5000 seek with sfAny that waits is recorded as "Seek(5000,any,wait)";
        // without flags or waiting it is "Seek(5000)".
        Calls.push_back("Seek(" + std::to_string(APTS) + (AFlags.Contains(TSeekFlag::sfAny) ? ",any" : "") +
                        (AWaitForSeekEnd ? ",wait" : "") + ")");
    }
    void SetAudioVolume(int AVolume) override { Calls.push_back("Volume(" + std::to_string(AVolume) + ")"); }
    void SetMute(bool AValue) override { Calls.push_back(AValue ? "Mute" : "Unmute"); }
    int VideoStreamIndex() override { return Video; }
    int AudioStreamIndex() override { return Audio; }
    int SubtitleStreamIndex() override { return Subtitle; }
    std::vector<TPreviewStreamKind> Streams() override { return Kinds; }
    std::string FileInfoText() override { return "Input #0, matroska"; }
    std::string LastErrMsg() override { return ErrMsg; }
    bool FileNotAnswering() override { return NotAnswering; }
    bool OpenGivenUp() override { return GivenUp; }
    bool HasOpenFile() override { return FileOpen; }
    uintptr_t ScreenHandle() override { return Screen; }
    void CurrentFrame(TBitmap& AFrame) override { AFrame.Assign(Frame); }
};
