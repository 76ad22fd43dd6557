/*
 * Runs one media player at a time on top of SDL 1.2 and the engine's TVideoState. Open sets SDL
 * up, opens the stream and starts two threads: the play thread, which pumps engine events until
 * the state is closed, and the event thread, which hands queued position and state notices to the
 * user handlers. FDataLock guards FVideoState, which the GUI-facing calls read while the play
 * thread may delete it in EngineExit. Closing goes through StopAndWait, which posts a quit and
 * waits for FStopEvent; FinishClose then joins both threads and shuts SDL down. FInWait counts
 * waits on the GUI thread, and Refused turns away calls served during such a wait.
 */
#include "media/player/TCustomPlayer.h"

#include "media/TFFmpegLoader.h"
#include "media/player/EngineEventQueue.h"
#include "media/player/PlayerEngine.h"
#include "media/player/TSDLDriverEnvironment.h"
#include "media/player/TWaitGuard.h"
#include "platform/sys/MainThread.h"
#include "platform/win/TNativeChildWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// SDL 1.2 keeps one surface, one audio device and one event queue per
// process, and SDL_Quit ends all of them: one open player at a time.
std::atomic<TCustomPlayer*> OpenPlayer{nullptr};

// Sets the flag for its scope and clears it on every way out, exceptions included.
struct TOpeningGuard {
    bool& Flag;
    explicit TOpeningGuard(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TOpeningGuard() { Flag = false; }
};

} // namespace

// Runs a function on a named thread. Its destructor waits for it, so resetting the owning pointer
// joins the thread.
class TCustomPlayer::TFunctionThread : public TThread {
public:
    TFunctionThread(std::function<void()> ABody, const char* AName) : FBody(std::move(ABody)) {
        SetName(AName);
    }
    ~TFunctionThread() override { WaitFor(); }

protected:
    void Execute() override { FBody(); }

private:
    std::function<void()> FBody;
};

TCustomPlayer::TCustomPlayer() {
    FFLoader.AddLiveObject();
}

TCustomPlayer::~TCustomPlayer() {
    // Handlers are switched off first so none runs during teardown. FInWait is zeroed so Refused
    // cannot make Stop return early.
    FHandlersOff = true;
    FInWait = 0;
    Stop(true);
    // Also covers the case where Stop found no play thread and returned before FinishClose.
    FinishClose();
    FRGBContext.reset();
    FHookContext.reset();
    FFLoader.RemoveLiveObject();
}

bool TCustomPlayer::AVLibLoaded() {
    return FFLoader.Loaded(PlayerLibraries);
}

bool TCustomPlayer::LoadAVLib(const std::string& APath) {
    // An empty path loads from the default place. On failure the loader's message becomes the last
    // error.
    if (APath.empty() ? FFLoader.Load(PlayerLibraries) : FFLoader.LoadFrom(APath, PlayerLibraries))
        return true;
    SetLastErrMsg(FFLoader.LastErrMsg());
    return false;
}

void TCustomPlayer::UnloadAVLib() {
    FFLoader.Unload(PlayerLibraries);
}

std::string TCustomPlayer::LastErrMsg() const {
    std::lock_guard lock(FErrLock);
    return FLastErrMsg;
}

void TCustomPlayer::SetLastErrMsg(const std::string& AText) {
    std::lock_guard lock(FErrLock);
    FLastErrMsg = AText;
}

void TCustomPlayer::ReportError(const std::string& AText, bool ASetLastErrMsg) {
    GetFFLogger()->Log(this, llError, AText);
    if (ASetLastErrMsg) SetLastErrMsg(AText);
}

void TCustomPlayer::ReportFileNotAnswering(const std::string& AText) {
    FFileNotAnswering = true;
    ReportError(AText, true);
}

void TCustomPlayer::ReportOpenStopped(const std::string& AText) {
    FOpenStopped = true;
    ReportError(AText, true);
}

void TCustomPlayer::OpenIsSlow() {
    const TOpenSlowEvent handler = OnOpenSlow();
    // The handler is copied under FHandlerLock and called without it.
    if (handler && !FHandlersOff) Deliver([&] { handler(this); });
}

void TCustomPlayer::LogMessage(TLogLevel ALevel, const std::string& AText) {
    GetFFLogger()->Log(this, ALevel, AText);
}

bool TCustomPlayer::LockData(int ATimeout) {
    return FDataLock.Lock(ATimeout);
}

void TCustomPlayer::UnlockData() {
    FDataLock.Unlock();
}

bool TCustomPlayer::Refused() {
    // FInWait belongs to the GUI thread: other threads never read it.
    return IsGuiThread() && FInWait > 0;
}

bool TCustomPlayer::Paused() {
    std::lock_guard lock(FDataLock);
    // With no open state the player counts as paused.
    return !FVideoState || FVideoState->paused;
}

void TCustomPlayer::SetScreenSize(int AWidth, int AHeight) {
    FScreenWidth = AWidth;
    FScreenHeight = AHeight;
}

void TCustomPlayer::QuitSDL() {
    if (!FSDLInit) return;
    sdl::SDL_Quit();
    FSDLInit = false;
    TCustomPlayer* self = this;
    // Releases the one-player slot only if this player holds it.
    OpenPlayer.compare_exchange_strong(self, nullptr);
}

void TCustomPlayer::ResetState() {
    {
        std::lock_guard lock(FPositionLock);
        // No last position means the next one is always reported.
        FLastPTS = AV_NOPTS_VALUE;
    }
    FCurrentPTS = -1;
    // Both events are set so a waiting Seek is never left blocked by an old seek.
    FSeekEvent.SetEvent();
    FPictEvent.SetEvent();
    FSeeking = false;
}

bool TCustomPlayer::Open(const std::string& AFileName, uintptr_t AScreenHandle, bool APaused) {
    if (Refused()) {
        SetLastErrMsg("Open refused: the player is waiting for a previous call to finish.");
        return false;
    }
    if (!AVLibLoaded()) {
        ReportError("libav or libsdl not loaded.", true);
        return false;
    }
    {
        // The play window set for this file outlives closing the previous one.
        TOpeningGuard opening(FOpening);
        Stop(true);
    }
    FFileNotAnswering = false;
    FOpenStopped = false;
    TCustomPlayer* none = nullptr;
    // Every later failure must give the slot back. The SDL_Init failure does it directly, because
    // QuitSDL does nothing before FSDLInit is set.
    if (!OpenPlayer.compare_exchange_strong(none, this)) {
        ReportError("Another player is already open.", true);
        return false;
    }
    // Before SDL_Init and before any engine thread of ours exists.
    TSDLDriverEnvironment::Audio().Apply(SDLAudioDriverName(FAudioDriver));
    TSDLDriverEnvironment::Video().Apply(SDLVideoDriverName(FVideoDriver));
    TNativeChildWindow* host = FHost.Window();
    // With no handle given, the host's window is used if there is one.
    if (!AScreenHandle && host) AScreenHandle = host->WindowId();
    // SDL reads it at video init only; every Open initialises SDL again.
    TPlayerHost::SetWindowIdVariable(AScreenHandle);
    // No timer subsystem: its thread wakes every millisecond, and the
    // engine keeps its own time.
    if (sdl::SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
        char text[512];
        // snprintf cuts the message at 511 characters.
        std::snprintf(text, sizeof text, "Could not initialize SDL with ScreenHandle(%u): %s",
                      unsigned(AScreenHandle), sdl::SDL_GetError());
        ReportError(text, true);
        OpenPlayer = nullptr;
        return false;
    }
    FSDLInit = true;
    // Without a sound card video still plays: an audio failure shows when
    // the audio stream is opened.
    if (sdl::SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
        LogMessage(llWarning, std::string("SDL audio: ") + sdl::SDL_GetError());
    // A copy, so forcing video_disable for display_disable leaves FSettings unchanged.
    TPlayerSettings settings = FSettings;
    if (settings.display_disable) {
        settings.video_disable = true;
    } else if (!sdl::SDL_GetVideoInfo()) {
        ReportError("SDL_GetVideoInfo() failed", true);
        QuitSDL();
        return false;
    }
    // Only before any engine thread exists: it drops queued events.
    sdl::SDL_EventState(SDL_ACTIVEEVENT, SDL_IGNORE);
    sdl::SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    sdl::SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
    sdl::SDL_EventState(SDL_USEREVENT, SDL_IGNORE);
    ResetState();
    FScreenHandle = AScreenHandle;
    {
        // Only a window of SDL's own has input for SDL to read.
        char driver[32] = "";
        // The driver name is only compared with "dummy"; an empty buffer counts as not dummy.
        const bool dummy =
            sdl::SDL_VideoDriverName(driver, sizeof driver) && std::strcmp(driver, "dummy") == 0;
        // Input is polled only when SDL has a window of its own.
        FPollSDLInput = !AScreenHandle && !dummy && !settings.display_disable;
    }
    // Embedded only when the handle in use is the host's own window.
    const bool embedded = AScreenHandle && host && host->WindowId() == AScreenHandle;
    if (embedded) {
        // SDL draws at the borrowed window's origin and never sizes it: the
        // screen is the panel's client area.
        FScreenWidth = host->ClientWidth();
        FScreenHeight = host->ClientHeight();
    }

    std::unique_ptr<TVideoState> state;
    bool opened;
    {
        // While StreamOpen runs, FInWait makes re-entrant calls refused, and FWaitingForFile lets
        // Stop from another thread only cancel the open.
        TWaitGuard guard(FInWait);
        FCancelOpen = false;
        FWaitingForFile = true;
        opened = StreamOpen(this, settings, AFileName, nullptr, APaused, state);
        FWaitingForFile = false;
    }
    if (!opened) {
        // Also gives back the one-player slot.
        QuitSDL();
        FScreenHandle = 0;
        return false;
    }
    FFileName = AFileName;
    {
        std::lock_guard lock(FDataLock);
        // From here FVideoState owns the state; EngineExit closes and deletes it.
        FVideoState = state.release();
    }
    if (embedded) FHost.StartForwarding();
    DoFileOpen();
    // Events left from a previous file are dropped, and the stop event is reset before any play
    // thread could set it.
    FPlayEvent.Clear();
    FStopEvent.ResetEvent();
    try {
        // The event thread starts first so it already consumes when the play thread posts psPlay.
        FEventThread = std::make_unique<TFunctionThread>([this] { EventThreadBody(); }, "player events");
        FEventThread->Start();
        FPlayThread = std::make_unique<TFunctionThread>([this] { PlayThreadBody(); }, "player");
        FPlayThread->Start();
    } catch (const std::exception&) {
        ReportError("SDL_CreateThread() failed.", true);
        // Close the engine here: no play thread will.
        EngineExit();
        // Ends the event thread if it was started. The stop event is set so no waiter blocks, and
        // FinishClose joins.
        FPlayEvent.Put(TPlayEvent::ekEnd, 0);
        FStopEvent.SetEvent();
        FinishClose();
        return false;
    }
    return true;
}

void TCustomPlayer::FileOpened(AVFormatContext* AContext) {
    // Called before demuxing starts: the prober takes its copy now.
    FAVProbe.SetFileHandle(AContext);
}

void TCustomPlayer::DoFileOpen() {
    // Drops the converter kept by CurrentFrame; CurrentFrame makes a new one when it finds none.
    FRGBContext.reset();
    const TFileOpenEvent handler = OnFileOpen();
    if (!handler) return;
    int64_t duration;
    // Width and height stay -1 when there is no video size, and an image2 source reports duration
    // 0.
    int width = -1, height = -1;
    {
        std::lock_guard lock(FDataLock);
        TVideoState* is = FVideoState;
        if (!is) return;
        if (is->video_ctx && is->video_ctx->width > 0) {
            width = is->video_ctx->width;
            height = is->video_ctx->height;
        }
        duration = is->IsImage2 ? 0 : is->Duration;
    }
    // Values are read under the lock and the handler is called without it. The handler may change
    // the screen size through w and h, which are written back.
    Deliver([&] {
        int w = FScreenWidth, h = FScreenHeight;
        handler(this, duration, width, height, w, h);
        FScreenWidth = w;
        FScreenHeight = h;
    });
}

// Each getter returns a copy under FHandlerLock, so the handler is called without the lock held.
TCustomPlayer::TFileOpenEvent TCustomPlayer::OnFileOpen() const {
    std::lock_guard lock(FHandlerLock);
    return FOnFileOpen;
}

void TCustomPlayer::SetOnFileOpen(TFileOpenEvent AEvent) {
    std::lock_guard lock(FHandlerLock);
    FOnFileOpen = std::move(AEvent);
}

TCustomPlayer::TPositionEvent TCustomPlayer::OnPosition() const {
    std::lock_guard lock(FHandlerLock);
    return FOnPosition;
}

void TCustomPlayer::SetOnPosition(TPositionEvent AEvent) {
    std::lock_guard lock(FHandlerLock);
    FOnPosition = std::move(AEvent);
}

TCustomPlayer::TPlayStateEvent TCustomPlayer::OnState() const {
    std::lock_guard lock(FHandlerLock);
    return FOnState;
}

void TCustomPlayer::SetOnState(TPlayStateEvent AEvent) {
    std::lock_guard lock(FHandlerLock);
    FOnState = std::move(AEvent);
}

TCustomPlayer::TOpenSlowEvent TCustomPlayer::OnOpenSlow() const {
    std::lock_guard lock(FHandlerLock);
    return FOnOpenSlow;
}

void TCustomPlayer::SetOnOpenSlow(TOpenSlowEvent AEvent) {
    std::lock_guard lock(FHandlerLock);
    FOnOpenSlow = std::move(AEvent);
}

bool TCustomPlayer::HasOpenFile() {
    // The play thread lets go of the state as the playback ends.
    std::lock_guard lock(FDataLock);
    return FVideoState != nullptr;
}

TCustomPlayer::THookEvent TCustomPlayer::OnHook() const {
    std::lock_guard lock(FHandlerLock);
    return FOnHook;
}

void TCustomPlayer::SetOnHook(THookEvent AEvent) {
    std::lock_guard lock(FHandlerLock);
    FOnHook = std::move(AEvent);
}

// Exceptions from a handler are logged and never reach the calling thread.
void TCustomPlayer::Deliver(const std::function<void()>& AHandler) {
    try {
        if (FTriggerEventInMainThread)
            CallInMainThread(AHandler);
        else
            AHandler();
    } catch (const std::exception& e) {
        LogMessage(llError, std::string("event handler: ") + e.what());
    } catch (...) {
        LogMessage(llError, "event handler: unknown error");
    }
}

// Without a state handler, or with handlers off, only psStop still posts something: ekEnd, so the
// event thread ends either way.
void TCustomPlayer::SetState(TPlayState AState) {
    FState = AState;
    if (OnState() && !FHandlersOff)
        FPlayEvent.Put(TPlayEvent::ekState, int64_t(AState));
    else if (AState == psStop)
        FPlayEvent.Put(TPlayEvent::ekEnd, 0); // the event thread ends on it
}

void TCustomPlayer::EventThreadBody() {
    for (;;) {
        // ekNone means the queue is empty; the thread sleeps on the queue's event until something
        // is put.
        const TPlayEvent::TItem item = FPlayEvent.Get();
        switch (item.Kind) {
        case TPlayEvent::ekNone:
            FPlayEvent.Event().WaitFor(-1);
            break;
        case TPlayEvent::ekPosition:
            Deliver([&] {
                const TPositionEvent handler = OnPosition();
                if (handler && !FHandlersOff) handler(this, item.Value);
            });
            break;
        case TPlayEvent::ekState:
            Deliver([&] {
                const TPlayStateEvent handler = OnState();
                if (handler && !FHandlersOff) handler(this, TPlayState(item.Value));
            });
            // psStop is the last notice: the thread ends after delivering it.
            if (TPlayState(item.Value) == psStop) return;
            break;
        case TPlayEvent::ekEnd:
            return;
        }
    }
}

void TCustomPlayer::PlayThreadBody() {
    TVideoState* is;
    {
        std::lock_guard lock(FDataLock);
        is = FVideoState;
    }
    if (is) {
        // Under open_pause_lock, psPlay and a pending psPause are reported in order and cannot
        // cross Resume clearing pause_due.
        std::lock_guard lock(is->open_pause_lock);
        SetState(psPlay);
        is->play_started = true;
        if (is->pause_due) SetState(psPause);
    }
    try {
        SDL_Event event;
        for (;;) {
            // Waits without FDataLock so GUI calls are not blocked; each event is then handled
            // under the lock.
            const int got = WaitEngineEvent(event, FPollSDLInput);
            std::lock_guard lock(FDataLock);
            // The state was closed elsewhere, for example by an Open failure path, so there is
            // nothing to handle.
            if (!FVideoState) break;
            if (!got || !HandleEngineEvent(FVideoState, event)) {
                // EngineExit locks FDataLock again on this same thread.
                EngineExit();
                break;
            }
        }
    } catch (const std::exception& e) {
        LogMessage(llFatal, std::string("PlayThread Exception: ") + e.what());
        std::lock_guard lock(FDataLock);
        EngineExit();
    }
    // psStop is always posted, and FStopEvent is set after it, so StopAndWait sees the stop only
    // once psStop is queued.
    SetState(psStop);
    FStopEvent.SetEvent();
}

void TCustomPlayer::EngineExit() {
    std::lock_guard lock(FDataLock);
    if (!FVideoState) return;
    // The stream is closed before the state is freed; readers then see no open file.
    StreamClose(FVideoState);
    delete FVideoState;
    FVideoState = nullptr;
}

void TCustomPlayer::Stop(bool AWaitForStop) {
    // -1 waits without limit; 0 posts the quit and returns at once.
    StopAndWait(AWaitForStop ? -1 : 0);
}

bool TCustomPlayer::StopWithin(int ATimeoutMs) {
    // Clamped to at least 1 ms, so 0 or a negative value still waits instead of meaning "don't
    // wait".
    return StopAndWait(std::max(ATimeoutMs, 1));
}

// Returns false only when the timeout passes; otherwise it returns true.
bool TCustomPlayer::StopAndWait(int ATimeoutMs) {
    // A file still being opened is given up (from any thread, also from a
    // call the GUI thread serves while Open waits); Open clears the flag.
    FCancelOpen = true;
    // From another thread while Open waits, giving the open up is all.
    if (FWaitingForFile && !IsGuiThread()) return true;
    // A re-entrant call during a GUI wait only sets the cancel flag.
    if (Refused()) return true;
    // No play thread means no file is playing, so there is nothing to stop.
    if (!FPlayThread) return true;
    // The prober holds a copy; the context is about to close.
    FAVProbe.SetFileHandle(nullptr);
    PostQuitEvent();
    if (ATimeoutMs == 0) return true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
    {
        TWaitGuard guard(FInWait);
        // A full SDL queue drops events: the quit is posted again each slice.
        while (WaitServing(FStopEvent, 100, 10) != TWaitResult::wrSignaled) {
            // On timeout the threads are left running and FinishClose has not run yet.
            if (ATimeoutMs > 0 && std::chrono::steady_clock::now() >= end) return false;
            PostQuitEvent();
        }
    }
    FinishClose();
    return true;
}

void TCustomPlayer::FinishClose() {
    // Held so calls served while joining are refused.
    TWaitGuard guard(FInWait);
    if (FPlayThread) {
        FPlayThread->WaitFor();
        FPlayThread.reset();
    }
    FHost.StopForwarding(); // nothing is pushed to SDL once it is shut down
    QuitSDL();              // only once no engine thread is left
    // Joined after SDL is shut down; it ends on the psStop or ekEnd that the play thread posted.
    if (FEventThread) {
        FEventThread->WaitFor();
        FEventThread.reset();
    }
    FPlayEvent.Clear();
    FFileName.clear();
    FScreenHandle = 0;
    FHookContext.reset(); // the video thread has ended
    FVerticalFlip = false;
    ResetState();
    // While Open closes the previous file, the repeat mode and play window set for the new one are
    // kept.
    if (!FOpening) {
        FRepeatType = rtStop;
        FPlayTime = AV_NOPTS_VALUE;
    }
}

void TCustomPlayer::Pause() {
    {
        std::lock_guard lock(FDataLock);
        TVideoState* is = FVideoState;
        // Nothing happens when no file is open or it is already paused. The state is reported
        // after the lock is released.
        if (!is || is->paused) return;
        is->step = false;
        StreamTogglePause(is);
    }
    SetState(psPause);
}

void TCustomPlayer::Resume() {
    {
        std::lock_guard lock(FDataLock);
        TVideoState* is = FVideoState;
        if (!is || !is->paused) return;
        is->step = false;
        {
            // A paused open still counting its pictures reports no late psPause.
            std::lock_guard pause(is->open_pause_lock);
            is->open_paused = 0;
            is->pause_due = false;
        }
        StreamTogglePause(is);
    }
    SetState(psResume);
}

void TCustomPlayer::TogglePause() {
    // Paused and Pause or Resume lock separately, so the state can change in between; Pause and
    // Resume check it again.
    if (Paused())
        Resume();
    else
        Pause();
}

void TCustomPlayer::Seek(int64_t APTS, TSeekFlags ASeekFlags, bool AWaitForSeekEnd) {
    if (Refused()) return;
    bool video;
    {
        std::lock_guard lock(FDataLock);
        TVideoState* is = FVideoState;
        if (!is) return;
        // In byte mode APTS is passed on as a byte position, unchanged.
        if (ASeekFlags.Contains(TSeekFlag::sfByte)) {
            StreamSeek(is, APTS, 0, SeekFlagsToInt(ASeekFlags));
        } else {
            // Microseconds from the file start, clamped to the duration and shifted by StartTime.
            // APTS 5,000,000, Duration 3,000,000 and StartTime 1,000,000 give 4,000,000.
            int64_t target = APTS;
            if (is->Duration > 0) target = std::min(target, is->Duration);
            if (is->StartTime != AV_NOPTS_VALUE) target += is->StartTime;
            StreamSeek(is, target, APTS <= 0 ? 1 : 0, SeekFlagsToInt(ASeekFlags));
        }
        // A position from before the seek would move a slider back after it.
        FPlayEvent.DropPositions();
        video = is->video_stream >= 0;
    }
    if (!AWaitForSeekEnd) return;
    // Waits until the seek is done (and, with video, a picture is shown) or playback has stopped.
    TWaitGuard guard(FInWait);
    WaitServingFor(
        [&] { return (FSeekEvent.IsSet() && (!video || FPictEvent.IsSet())) || FStopEvent.IsSet(); }, -1, 10);
}

void TCustomPlayer::Seek(double ADelta, TSeekFlags ASeekFlags, bool AWaitForSeekEnd) {
    int64_t target;
    {
        std::lock_guard lock(FDataLock);
        TVideoState* is = FVideoState;
        if (!is) return;
        if (ASeekFlags.Contains(TSeekFlag::sfByte)) {
            // Byte step is delta × bit_rate / 8, or 180000 bytes per second without a bit rate.
            // Delta 10 at 800000 bit/s moves 1,000,000 bytes.
            const int64_t rate = is->ic && is->ic->bit_rate > 0 ? is->ic->bit_rate : 0;
            const double step = rate ? ADelta * double(rate) / 8 : ADelta * 180000;
            int64_t pos = is->video_current_pos;
            // If no picture position is known, the demuxer's current byte position is used; a
            // negative position counts as 0.
            if (pos < 0 && is->ic && is->ic->pb) pos = av::avio_seek(is->ic->pb, 0, SEEK_CUR);
            target = std::llround(double(std::max<int64_t>(pos, 0)) + step);
        } else {
            const int64_t start = is->StartTime != AV_NOPTS_VALUE ? is->StartTime : 0;
            // Master clock plus delta, in microseconds from the file start: clock 12.5 and delta
            // -2 give 10,500,000. The absolute Seek adds StartTime back.
            target = std::llround((GetMasterClock(is) + ADelta) * 1000000.0) - start;
        }
    }
    // Called after the lock is released, since Seek takes it itself.
    Seek(target, ASeekFlags, AWaitForSeekEnd);
}

void TCustomPlayer::CheckPosition(TVideoState& is) {
    // Nothing is reported for image2 sources or while FSeeking is set.
    if (is.IsImage2 || FSeeking) return;
    const int64_t start = is.StartTime != AV_NOPTS_VALUE ? is.StartTime : 0;
    int64_t pos;
    if (is.video_stream >= 0) {
        double clock = GetVideoClock(&is);
        {
            // While the source stalls the clock runs on with the wall clock:
            // the position stays at the last picture shown. At the end of the
            // file it runs on to the duration.
            std::lock_guard shown(is.displayed_lock);
            if (!is.ReachEOF && is.displayed && is.displayed_serial == is.videoq.Serial())
                clock = std::min(clock, is.displayed_pts);
        }
        pos = std::llround(clock * 1000000.0) - start;
    } else if (is.audio_stream >= 0) {
        pos = std::llround(GetAudioClock(&is) * 1000000.0) - start;
        // Audio only: once past the audio duration, the position is at least the file's duration.
        if (is.AudioDuration > 0 && pos >= is.AudioDuration) pos = std::max(pos, is.Duration);
    } else {
        return;
    }
    FCurrentPTS = pos;
    {
        std::lock_guard lock(FPositionLock);
        if (is.Duration > 0 && pos >= is.Duration) {
            pos = is.Duration;
            // At the end the position is clamped, and a report is forced unless that exact value
            // was last sent.
            if (FLastPTS != pos) FLastPTS = AV_NOPTS_VALUE;
        }
        // Reports only moves of more than 10,000 µs (10 ms), or the first position.
        if (FLastPTS == AV_NOPTS_VALUE || std::llabs(pos - FLastPTS) > 10000) {
            FLastPTS = pos;
            if (OnPosition() && !FHandlersOff) FPlayEvent.Put(TPlayEvent::ekPosition, pos);
        }
    }
    // psEnd is reported once per end of file, and never for devices.
    if (!is.IsDevice && !is.EventEOF && is.ReachEOF) {
        is.EventEOF = true;
        SetState(psEnd);
    }
    CheckPlayWindow(is, pos);
}

void TCustomPlayer::CheckPlayWindow(TVideoState& is, int64_t APos) {
    // The window runs from the start setting (0 if unset) for play_time µs. With from 2,000,000
    // and play_time 5,000,000, it arms below 7,000,000 and acts at 7,000,000.
    const int64_t play_time = FPlayTime;
    if (play_time == AV_NOPTS_VALUE) return;
    const int64_t from = is.Settings.start_time != AV_NOPTS_VALUE ? is.Settings.start_time : 0;
    if (APos < from + play_time) {
        is.play_end_armed = true;
        return;
    }
    // Once per pass: the clock may stand past the end until the seek back
    // has shown its first picture.
    if (!is.play_end_armed) return;
    // rtStop closes the file, rtLoop seeks back to the window start, and rtNone lets playback run
    // on.
    switch (FRepeatType.load()) {
    case rtStop:
        is.play_end_armed = false;
        PostQuitEvent();
        break;
    case rtLoop: {
        is.play_end_armed = false;
        const int64_t start = is.StartTime != AV_NOPTS_VALUE ? is.StartTime : 0;
        // With no start setting, the loop seeks to the file start with AVSEEK_FLAG_ANY.
        if (is.Settings.start_time == AV_NOPTS_VALUE)
            StreamSeek(&is, start, 1, AVSEEK_FLAG_ANY);
        else
            StreamSeek(&is, start + is.Settings.start_time, is.Settings.start_time <= 0 ? 1 : 0, 0);
        break;
    }
    case rtNone:
        break;
    }
}

TBitmap* TCustomPlayer::CurrentFrame() {
    int64_t pts;
    return CurrentFrame(pts);
}

TBitmap* TCustomPlayer::CurrentFrame(int64_t& APTS) {
    // The bitmap belongs to the player and is reused, so the same pointer comes back on every
    // call.
    if (!FRGBContext) FRGBContext = std::make_unique<TRGBConvertContext>();
    if (!FRGBContext->Bitmap) FRGBContext->Bitmap = CreateFrameBitmap(0, 0, pf24bit);
    APTS = -1;
    const TFrameHandle owned(av::av_frame_alloc());
    AVFrame* const frame = owned.get();
    int width = 0, height = 0;
    bool shown = false;
    {
        std::lock_guard lock(FDataLock);
        TVideoState* is = FVideoState;
        if (is && is->video_ctx) {
            width = is->video_ctx->width;
            height = is->video_ctx->height;
            std::lock_guard displayed(is->displayed_lock);
            // The shown frame is only referenced under the locks; the RGB conversion then runs
            // with no lock held.
            if (frame && is->displayed && is->displayed->buf[0] &&
                av::av_frame_ref(frame, is->displayed.get()) >= 0) {
                shown = true;
                const int64_t start = is->StartTime != AV_NOPTS_VALUE ? is->StartTime : 0;
                APTS = std::llround(is->displayed_pts * 1000000.0) - start;
            }
        }
    }
    TBitmap& bitmap = *FRGBContext->Bitmap;
    if (shown) {
        // A failed conversion leaves an empty bitmap.
        if (!PictureToBitmap(*FRGBContext, frame)) FRGBContext->Bitmap->SetSize(0, 0);
    } else {
        // With nothing shown, the bitmap is the video size (0 × 0 without video), filled with
        // opaque black, and APTS stays -1.
        bitmap.SetSize(width, height);
        bitmap.Fill(0xFF000000);
    }
    return FRGBContext->Bitmap.get();
}

void TCustomPlayer::SetAspectRatio(float AValue) {
    // Nothing is posted if the value is unchanged. Otherwise a screen event is posted when a file
    // is open.
    if (FAspectRatio == AValue) return;
    FAspectRatio = AValue;
    std::lock_guard lock(FDataLock);
    if (FVideoState) PostScreenEvent();
}

void TCustomPlayer::SetShowAudio(TShowAudio AValue) {
    FShowAudio = AValue;
    std::lock_guard lock(FDataLock);
    TVideoState* is = FVideoState;
    // Posted only for an audio stream with a display.
    if (is && is->audio_st && !is->Settings.display_disable) PostAudioDisplayEvent(int(AValue));
}

void TCustomPlayer::ToggleAudioDisplay() {
    std::lock_guard lock(FDataLock);
    if (FVideoState) PostAudioDisplayEvent(-1);
}

void TCustomPlayer::HookPicture(AVFrame* AFrame, int64_t APTS) {
    // FHookContext is reset in FinishClose once the video thread has ended.
    if (!FHookContext) FHookContext = std::make_unique<TRGBConvertContext>();
    TRGBConvertContext& c = *FHookContext;
    if (!PictureToBitmap(c, AFrame)) {
        ReportError("Cannot initialize the toRGB conversion context", false);
        return;
    }
    TBitmap* bitmap = c.Bitmap.get();
    const THookEvent handler = OnHook();
    // Without a handler the frame is converted but nothing is written back.
    if (!handler) return;
    try {
        handler(this, bitmap, APTS);
    } catch (const std::exception& e) {
        ReportError(std::string("Error occurs OnHook: ") + e.what(), false);
        return;
    } catch (...) {
        ReportError("Error occurs OnHook: unknown error", false);
        return;
    }
    const int w = AFrame->width, h = AFrame->height;
    if (bitmap->Width() != w || bitmap->Height() != h || !bitmap->Bits()) return; // resized by the handler
    // The context is reused while its parameters stay the same; release and reset pass its
    // ownership through the call.
    c.fromRGB_convert_ctx.reset(av::sws_getCachedContext(
        c.fromRGB_convert_ctx.release(), w, h, AV_PIX_FMT_BGRA, w, h, AVPixelFormat(AFrame->format),
        SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    if (!c.fromRGB_convert_ctx) {
        ReportError("Cannot initialize the fromRGB conversion context", false);
        return;
    }
    // Back into the range and colour space the picture came in.
    int* invTable = nullptr;
    int* table = nullptr;
    int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
    if (av::sws_getColorspaceDetails(c.fromRGB_convert_ctx.get(), &invTable, &srcRange, &table, &dstRange,
                                     &brightness, &contrast, &saturation) >= 0) {
        // An unspecified colour space uses the default coefficients, and JPEG range means full
        // range.
        const int space = AFrame->colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : AFrame->colorspace;
        av::sws_setColorspaceDetails(c.fromRGB_convert_ctx.get(), invTable, 1, av::sws_getCoefficients(space),
                                     AFrame->color_range == AVCOL_RANGE_JPEG ? 1 : 0, brightness, contrast,
                                     saturation);
    }
    // The bitmap is read as one BGRA plane, 4 bytes per pixel, with stride w × 4.
    const uint8_t* src[4] = {reinterpret_cast<const uint8_t*>(bitmap->Bits()), nullptr, nullptr, nullptr};
    const int stride[4] = {w * 4, 0, 0, 0};
    // Writes into the frame's own planes, in its own pixel format.
    av::sws_scale(c.fromRGB_convert_ctx.get(), src, stride, 0, h, AFrame->data, AFrame->linesize);
}
