/*
 * Scripted conversion engine for tests: it logs calls into a shared TFakeLog, fails opens and
 * options that the log names, and runs a fixed number of steps that fire the preview, hook and
 * progress callbacks. StartConvert runs the steps on the caller or on one worker thread. Pause,
 * Resume and Stop coordinate with that worker through FPauseLock and FPauseCond. Each run ends
 * through End, which records any failure and calls FOnTerminate. The log also counts concurrent
 * runs, workers held at a pause, stops held at a gate and destructions, so tests can check them.
 */
#include "FakeTaskEngine.h"

#include <chrono>
#include <cstdio>

#include "platform/base/Exception.h"
#include "platform/sys/MainThread.h"

FakeTaskEngine::FakeTaskEngine(int AMaxFiles, std::shared_ptr<TFakeLog> ALog)
    : FMaxFiles(AMaxFiles), FLog(std::move(ALog)) {
    // Accepts 1 to 512 files; anything else throws at construction.
    if (AMaxFiles < 1 || AMaxFiles > 512)
        throw Exception("Assertion failed: max files " + std::to_string(AMaxFiles));
    std::lock_guard lock(FLog->Lock);
    FScript = FLog->Script;
}

FakeTaskEngine::~FakeTaskEngine() {
    // Stop(true) first, so a worker held at a pause wakes, breaks off and is waited for.
    Stop(true);
    if (FThread.joinable()) {
        // Freed on its own worker (a task let go): that thread ends alone.
        if (FThread.get_id() == std::this_thread::get_id())
            FThread.detach();
        else
            FThread.join();
    }
    ++FLog->Destroyed;
    // Destructions on the GUI thread are counted separately as well.
    if (IsGuiThread()) ++FLog->DestroyedOnGui;
}

std::string FakeTaskEngine::F(float v) {
    char buf[32];
    // %g gives the short form, e.g. 2.5 becomes "2.5" and 0.00001 becomes "1e-05".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

void FakeTaskEngine::SetOption(const std::string& n, const std::string& v) {
    Log("SetOption(" + n + "," + v + ")");
    bool fails;
    {
        std::lock_guard lock(FLog->Lock);
        // Only the option name decides failure; the value appears only in the message.
        fails = FLog->FailingOptions.count(n) != 0;
    }
    if (fails) throw Exception("Invalid value \"" + v + "\" for option \"" + n + "\"");
}

AVFormatContext* FakeTaskEngine::InputContext(int AIndex) const {
    // Any valid index gives the log's one context and is counted; an index out of range gives
    // nullptr and is not counted.
    if (AIndex < 0 || AIndex >= FInputs) return nullptr;
    ++FLog->InputContextsAsked;
    return FLog->InputContext;
}

int FakeTaskEngine::OpenInputFile(const std::string& AFileName) {
    Log("OpenInputFile(" + AFileName + ")");
    bool missing;
    {
        std::lock_guard lock(FLog->Lock);
        missing = FLog->Missing.count(AFileName) != 0;
    }
    // Fails with -1 when FailOpen is set or the name is listed as missing; otherwise inputs are
    // numbered 0, 1, 2 in order.
    if (FLog->FailOpen || missing) {
        FLastErrMsg = AFileName + ": No such file or directory";
        return -1;
    }
    return FInputs++;
}

int FakeTaskEngine::OpenOutputFile(const std::string& AFileName, bool AJoin) {
    Log("OpenOutputFile(" + AFileName + "," + B(AJoin) + ")");
    if (FLog->FailOpen) {
        FLastErrMsg = AFileName + ": Permission denied";
        return -1;
    }
    return FOutputs++;
}

bool FakeTaskEngine::Prepare(const TPrepareEvent& APrepare) {
    std::string why;
    // If the preparation refuses, its reason becomes the failure, unless a Stop already broke the
    // run, which ends with no message.
    if (APrepare && !APrepare(why)) {
        End(FBroken ? std::string() : why);
        return false;
    }
    // Outputs are checked before inputs, so with neither the output message is the one reported.
    if (FOutputs <= 0) {
        End("At least one output file must be specified");
        return false;
    }
    if (FInputs == 0) {
        End("At least one input file must be specified");
        return false;
    }
    return true;
}

void FakeTaskEngine::StartConvert(bool AUseThread, TThreadPriority, TPrepareEvent APrepare) {
    // A second start is ignored.
    if (FStarted) return;
    FStarted = true;
    // As the real engine: without a preparation the checks come at once.
    if (!APrepare && !Prepare({})) return;
    // Clears FBroken after the early checks, so a Stop made before this start does not break the
    // run.
    FBroken = false;
    if (!AUseThread) {
        // Without a thread the whole run, FOnTerminate included, happens before StartConvert
        // returns.
        if (!APrepare || Prepare(APrepare)) Run();
        return;
    }
    FStopped->ResetEvent();
    FThreaded = true;
    FThread = std::thread([this, stopped = FStopped, prepare = std::move(APrepare)] {
        // Recorded so that a Stop(true) called on the worker, e.g. from a callback, does not wait
        // for itself.
        FWorkerId = std::this_thread::get_id();
        if (!prepare || Prepare(prepare)) Run();
        stopped->SetEvent();
    });
}

void FakeTaskEngine::Run() {
    const int now = ++FLog->Running;
    int seen = FLog->MaxRunning;
    // Raises MaxRunning to the peak: with Running now 2 and MaxRunning 1, the exchange stores 2; a
    // failed exchange reloads seen and the loop ends once seen is at least now.
    while (now > seen && !FLog->MaxRunning.compare_exchange_weak(seen, now)) {
    }
    std::string failure;
    try {
        int step = 0;
        for (; step < FScript.Steps; ++step) {
            {
                std::unique_lock lock(FPauseLock);
                // A paused, unbroken run marks itself held and wakes WaitUntilHeld, then sleeps
                // until Resume or Stop.
                FHeld = FPaused && !FBroken;
                if (FHeld) {
                    ++FLog->HeldAtPause;
                    FPauseCond.notify_all();
                }
                FPauseCond.wait(lock, [&] { return !FPaused || FBroken; });
                if (FHeld) --FLog->HeldAtPause;
                FHeld = false;
            }
            // A Stop leaves before the step's callbacks, so step stays below Steps and FFinished
            // ends false.
            if (FBroken) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(FScript.StepMs));
            // Frame number is step + 1 and time is 40000 * step; the third step (step 2) reports
            // frame 3 at 80000.
            if (FOnPreviewBitmap) FOnPreviewBitmap(nullptr, step + 1, 40000LL * step);
            // The hook may set FHookStopped to end its own calls without ending the run.
            if (FOnCustomHook && !FHookStopped) {
                bool update = false;
                FOnCustomHook(nullptr, step + 1, 40000LL * step, update, FHookStopped);
                if (update) ++FLog->HookUpdates;
            }
            if (FOnProgress)
                FOnProgress(0, step + 1, 25, 2.0f, 800.0f, 1000LL * (step + 1), 40000LL * (step + 1),
                            40000LL * FScript.Steps);
        }
        // A stopped run may be held at the log's gate before End, so FOnTerminate comes only after
        // the gate opens.
        if (FBroken && FLog->StopGate) {
            ++FLog->HeldStops;
            FLog->StopGate->WaitFor();
        }
        // The script's failure is reported only for a run that was not stopped.
        if (!FScript.FailMsg.empty() && !FBroken) failure = FScript.FailMsg;
        FFinished = step == FScript.Steps && failure.empty();
    } catch (const std::exception& e) {
        // An exception thrown by a callback becomes the run's failure.
        failure = e.what();
    }
    --FLog->Running;
    End(failure);
}

void FakeTaskEngine::End(const std::string& AFailure) {
    // An empty failure leaves the fatal flags untouched, but FOnTerminate is called either way.
    if (!AFailure.empty()) {
        FFatalException = true;
        FFatalMessage = AFailure;
    }
    if (FOnTerminate) FOnTerminate();
}

void FakeTaskEngine::Stop(bool AWaitFor) {
    {
        std::lock_guard lock(FPauseLock);
        // Setting FBroken and clearing FPaused under the lock, then notifying, wakes a held worker
        // so it breaks off.
        FBroken = true;
        FPaused = false;
    }
    FPauseCond.notify_all();
    if (AWaitFor && FThreaded && std::this_thread::get_id() != FWorkerId.load())
        WaitServing(*FStopped, -1, 20);
}

void FakeTaskEngine::Pause() {
    std::lock_guard lock(FPauseLock);
    // A run without a thread cannot be paused.
    if (FThreaded) FPaused = true;
}

bool FakeTaskEngine::WaitUntilHeld(int ATimeoutMs) {
    std::unique_lock lock(FPauseLock);
    // True once the worker sits at a pause, false if the time runs out first.
    return FPauseCond.wait_for(lock, std::chrono::milliseconds(ATimeoutMs), [&] { return FHeld; });
}

void FakeTaskEngine::Resume() {
    {
        std::lock_guard lock(FPauseLock);
        // FBroken is left as it is, so Resume does not undo a Stop.
        FPaused = false;
    }
    FPauseCond.notify_all();
}
