#pragma once

#include <functional>
#include <string>

#include "media/task/TInputOptions.h"
#include "media/task/TOutputOptions.h"
#include "media/task/TaskEventInfo.h"
#include "platform/sys/TThread.h"

// What the conversion road needs of the conversion component. The window
// binds it to its `TZorvexion`; tests bind a scripted one.
class IConverter {
public:
    using TProgressHandler = std::function<void(const TProgressInfo&)>;
    // May be called on any thread (a threaded run raises the termination
    // reports on threads of its own).
    using TTerminateHandler = std::function<void(const TTerminateInfo&)>;
    // A conversion let go (LeftRunning) has ended: its input may be converted
    // again. May be called on any thread.
    using TLeftEndedHandler = std::function<void()>;

    virtual ~IConverter() = default;

    virtual bool AVLibLoaded() = 0;
    virtual bool LoadAVLib(const std::string& APath) = 0;
    // Task index, or -1 with LastErrMsg.
    virtual int AddTask(const std::string& AFileName, TInputOptions* AOptions) = 0;
    virtual bool SetOutputFile(int ATaskIndex, const std::string& AFileName, TOutputOptions* AOptions) = 0;
    virtual void RemoveTask(int ATaskIndex) = 0;
    virtual void ClearTasks() = 0;
    virtual std::string LastErrMsg() = 0;

    virtual void SetThreadPriority(TThreadPriority APriority) = 0;
    // The real-time preview of the pictures being converted.
    virtual void SetPreview(bool APreview) = 0;
    virtual void Start(int AThreadCount) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Ends the run without waiting for a conversion: one whose thread has
    // not ended is let go, its report raised at once (stopped, LeftRunning),
    // and it removes its outputs as it ends, whenever the kernel lets it (a
    // read on a mount that stops answering waits past every signal). With
    // AWaitFor, returns once every report has been raised; the reports are
    // served on the calling (GUI) thread meanwhile.
    virtual void Stop(bool AWaitFor) = 0;
    // Whether a conversion let go still runs on this input: a new one of it
    // would wait for the same file.
    virtual bool InputHeld(const std::string& AFileName) = 0;

    virtual void SetOnProgress(TProgressHandler AHandler) = 0;
    virtual void SetOnTerminate(TTerminateHandler AHandler) = 0;
    // Told once for each conversion let go, after InputHeld stops counting it.
    virtual void SetOnLeftEnded(TLeftEndedHandler AHandler) = 0;
};

// What adding learns of a file by probing it.
struct TProbedFile {
    bool Opened = false;
    // Why it could not be opened as media, when not (the libraries' text).
    std::string Error;
    // Whether it could not because the file did not answer (its disk or
    // network place stopped answering).
    bool NotAnswering = false;
    int64_t Duration = 0; // microseconds; 0 or below when unknown
    int64_t Size = 0;
    // The first video stream's picture size; 0 without video.
    int VideoWidth = 0;
    int VideoHeight = 0;
    // The description of the file, several lines.
    std::string InfoText;
};

// What adding a file needs of the prober.
class IProber {
public:
    // Probes one file, on any thread, several at once.
    using TProbe = std::function<TProbedFile(const std::string& AFileName)>;

    virtual ~IProber() = default;
    // The probe, owning what it uses: adding runs it in a door job, which a
    // file that does not answer leaves in the kernel, maybe past the prober.
    // Each read waits a bounded time at most there.
    virtual TProbe Probe() = 0;
};
