/*
 * Routes log lines from the media libraries and from the program to the single TFFLogger's OnLog
 * handler. The library callback assembles each thread's fragments into whole lines, and Log
 * filters and formats the program's own messages; both hand whole lines to Deliver. Depending on
 * TriggerInMain, Deliver either calls DoLog at once on the calling thread or queues the line in
 * the shared state for Drain to run on the GUI thread. Levels are kept in the logger and in an
 * atomic the callback reads, mapped between TLogLevel and library levels in steps of 8.
 */
#include "media/TFFLogger.h"

#include "media/AVBindings.h"
#include "media/UTF8Text.h"
#include "platform/base/Exception.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/TThread.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdarg>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace {

// One queued line with its sender, thread and level as captured where it was produced.
struct TLine {
    void* Sender;
    uint32_t ThreadID;
    TLogLevel Level;
    std::string Text;
};

// Process-wide and never destroyed: threads may still log while the process ends.
struct TLogState {
    std::mutex Lock; // guards everything below
    TFFLogger* Logger = nullptr;
    // True queues lines for the GUI thread; false calls the handler on the thread that logged.
    bool TriggerInMain = true;
    std::deque<TLine> Lines;
    // Set while a Drain is queued, so a burst of lines posts only one.
    bool DrainPosted = false;
    std::mutex CallbackLock; // serialises the library callback
};

TLogState& State() {
    static TLogState* state = new TLogState;
    return *state;
}

// The libraries' current level, read by the callback.
std::atomic<int> LibraryLevel{AV_LOG_INFO};

// Takes one line at a time under the lock and calls DoLog outside it, so a handler that logs again
// can queue lines without deadlocking. DrainPosted is cleared only when the queue is found empty
// under the same lock, so a line added meanwhile is either taken by this loop or posts a new
// drain.
void Drain() {
    auto& st = State();
    for (;;) {
        TLine line;
        TFFLogger* logger;
        {
            std::lock_guard lock(st.Lock);
            if (st.Lines.empty()) {
                st.DrainPosted = false;
                return;
            }
            line = std::move(st.Lines.front());
            st.Lines.pop_front();
            logger = st.Logger;
        }
        if (logger) logger->DoLog(line.Sender ? line.Sender : logger, line.ThreadID, line.Level, line.Text);
    }
}

// Hands a whole line over. Never waits for another thread.
void Deliver(void* sender, uint32_t threadId, TLogLevel level, std::string text) {
    auto& st = State();
    TFFLogger* direct = nullptr;
    bool post = false;
    {
        std::lock_guard lock(st.Lock);
        // Without a registered logger, lines are dropped rather than queued.
        if (!st.Logger) return;
        if (!st.TriggerInMain) {
            direct = st.Logger;
        } else {
            st.Lines.push_back(TLine{sender, threadId, level, std::move(text)});
            if (!st.DrainPosted) {
                st.DrainPosted = true;
                post = true;
            }
        }
    }
    if (direct) {
        // Runs after the lock is released; text was not moved in this branch and is still whole.
        direct->DoLog(sender ? sender : direct, threadId, level, text);
        return;
    }
    // On the GUI thread, the queue is drained at once so earlier queued lines come first;
    // elsewhere, only the call that set DrainPosted posts a drain.
    if (IsGuiThread())
        Drain();
    else if (post)
        QueueInMainThread(Drain);
}

// The pending, not yet complete line of this thread; flushed when the thread ends.
struct TPendingLine {
    std::string Text;
    TLogLevel Level = llInfo;
    ~TPendingLine() {
        // The initial thread ends with the process: handlers may already be gone.
        if (!Text.empty() && gettid() != getpid()) {
            try {
                Deliver(nullptr, TThread::CurrentThreadID(), Level, ValidUTF8(Text));
            } catch (...) {
            }
        }
    }
};
// Each thread builds its own line, so fragments logged by different threads never mix.
thread_local TPendingLine Pending;

void LogCallback(void* avcl, int level, const char* fmt, va_list vl) {
    try {
        // Only the low byte holds the level.
        level &= 0xff;
        // Higher numbers are more verbose; messages above the current level are dropped before any
        // formatting.
        if (level > LibraryLevel.load()) return;
        std::vector<std::string> lines;
        const TLogLevel mapped = AVToLogLevel(level);
        {
            std::lock_guard lock(State().CallbackLock);
            char buf[2048] = {};
            int used = 0;
            // The "[name @ address]" prefix is added only at the start of a line, so continuation
            // fragments do not repeat it. The first field of avcl is read as its AVClass pointer.
            if (avcl && Pending.Text.empty()) {
                const AVClass* cls = *static_cast<AVClass**>(avcl);
                const char* name = cls && cls->item_name ? cls->item_name(avcl) : nullptr;
                used = snprintf(buf, sizeof buf, "[%s @ %p]", name ? name : "NULL", avcl);
                // snprintf returns the length it wanted, so clamping keeps used inside buf: a
                // negative result gives 0 and an overlong one gives 2047.
                used = std::clamp(used, 0, static_cast<int>(sizeof buf) - 1);
            }
            va_list copy;
            va_copy(copy, vl);
            const size_t room = sizeof buf - static_cast<size_t>(used);
            const int wanted = vsnprintf(buf + used, room, fmt ? fmt : "", copy);
            va_end(copy);
            // A cut message keeps its line end, so it does not swallow the next one.
            const size_t fmtLen = fmt ? strlen(fmt) : 0;
            // In a cut message, index 2046 becomes the line end and 2047 stays the terminator.
            if (wanted >= static_cast<int>(room) && fmtLen > 0 && fmt[fmtLen - 1] == '\n')
                buf[sizeof buf - 2] = '\n';
            Pending.Text += buf;
            Pending.Level = mapped;
            size_t eol;
            // Every complete line is split off; text after the last line end stays pending for the
            // next call.
            while ((eol = Pending.Text.find('\n')) != std::string::npos) {
                lines.push_back(ValidUTF8(std::string_view(Pending.Text).substr(0, eol)));
                Pending.Text.erase(0, eol + 1);
            }
        }
        const uint32_t tid = TThread::CurrentThreadID();
        // Delivery happens outside CallbackLock, so a handler's own work does not hold up other
        // threads' callbacks.
        for (auto& line : lines)
            Deliver(nullptr, tid, mapped, std::move(line));
    } catch (...) {
        // Nothing may escape into the library.
    }
}

// Measures with a copy of the list, then writes into a string one byte longer for the terminator,
// which resize drops. A format error or empty output gives an empty string.
std::string FormatV(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n) + 1, '\0');
    vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

} // namespace

int LogLevelToAV(TLogLevel level) {
    // Ordinal 1 gives 0 and ordinal 5 gives 32.
    return (static_cast<int>(level) - 1) * 8;
}

TLogLevel AVToLogLevel(int avLevel) {
    // Integer division rounds in-between library levels toward zero (36 gives 5), and the result
    // is clamped to the llQuiet to llDebug range.
    int l = avLevel / 8 + 1;
    return static_cast<TLogLevel>(std::clamp(l, static_cast<int>(llQuiet), static_cast<int>(llDebug)));
}

// A second instance throws. The logger starts at the library's current level, registers itself,
// and switches queuing for the GUI thread on.
TFFLogger::TFFLogger(void* AOwner) : FOwner(AOwner), FLogLevel(AVToLogLevel(LibraryLevel.load())) {
    auto& st = State();
    std::lock_guard lock(st.Lock);
    if (st.Logger) throw Exception("Allow creating only one instance of TFFLogger.");
    st.Logger = this;
    st.TriggerInMain = true;
}

TFFLogger::~TFFLogger() {
    auto& st = State();
    std::lock_guard lock(st.Lock);
    // The registration is cleared only if this instance holds it.
    if (st.Logger == this) st.Logger = nullptr;
}

TLogLevel TFFLogger::LogLevel() const {
    return FLogLevel;
}

// Updates the atomic the callback filters by as well as the library's own level; the library is
// called only when its function is bound.
void TFFLogger::SetLogLevel(TLogLevel value) {
    if (value == FLogLevel) return;
    FLogLevel = value;
    LibraryLevel = LogLevelToAV(value);
    if (av::av_log_set_level) av::av_log_set_level(LogLevelToAV(value));
}

bool TFFLogger::TriggerEventInMainThread() const {
    auto& st = State();
    std::lock_guard lock(st.Lock);
    return st.TriggerInMain;
}

void TFFLogger::SetTriggerEventInMainThread(bool value) {
    auto& st = State();
    std::lock_guard lock(st.Lock);
    st.TriggerInMain = value;
}

// Throws when the library functions are not bound. It also sets the levels, so the callback's
// filter and the library agree with FLogLevel.
void TFFLogger::InstallAVLogCallback() {
    if (!av::av_log_set_callback || !av::av_log_set_level)
        throw Exception("Install log callback error: avutil is not loaded");
    av::av_log_set_callback(LogCallback);
    LibraryLevel = LogLevelToAV(FLogLevel);
    av::av_log_set_level(LogLevelToAV(FLogLevel));
}

// Accepts a level name in any case, or an integer with an optional leading plus, as a library
// level: "Warning" gives 24 and "+40" gives 40. Anything else, including an empty string, throws
// EConvertError.
void TFFLogger::OptLogLevel(const std::string& arg) {
    static const struct {
        const char* Name;
        int Level;
    } Names[] = {{"quiet", -8},   {"panic", 0}, {"fatal", 8},    {"error", 16},
                 {"warning", 24}, {"info", 32}, {"verbose", 40}, {"debug", 48}};
    std::string lower = arg;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& n : Names)
        if (lower == n.Name) {
            SetLogLevel(AVToLogLevel(n.Level));
            return;
        }
    int value = 0;
    const char* first = arg.data();
    const char* last = arg.data() + arg.size();
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (arg.empty() || ec != std::errc() || ptr != last)
        throw EConvertError("'" + arg + "' is not a valid integer value");
    SetLogLevel(AVToLogLevel(value));
}

void TFFLogger::Log(void* Sender, TLogLevel ALogLevel, const std::string& ALogMsg) {
    // Passes messages at or below FLogLevel, and verbose ones whenever the logger is not quiet.
    if (!(ALogLevel <= FLogLevel || (ALogLevel == llVerbose && FLogLevel != llQuiet))) return;
    Deliver(Sender ? Sender : this, TThread::CurrentThreadID(), ALogLevel, ValidUTF8(ALogMsg));
}

void TFFLogger::Log(void* Sender, TLogLevel ALogLevel, const char* AFormat, ...) {
    if (!(ALogLevel <= FLogLevel || (ALogLevel == llVerbose && FLogLevel != llQuiet))) return;
    va_list args;
    va_start(args, AFormat);
    std::string text = FormatV(AFormat, args);
    va_end(args);
    Log(Sender, ALogLevel, text);
}

// Without a handler, nothing is recorded. Otherwise, the line is stored in FLogInfo under its own
// lock before the handler sees it.
void TFFLogger::DoLog(void* Sender, uint32_t AThreadID, TLogLevel ALogLevel, const std::string& ALogMsg) {
    if (!OnLog) return;
    {
        std::lock_guard lock(FLogInfoLock);
        FLogInfo = TLogInfo{Sender, AThreadID, ALogLevel, ALogMsg};
    }
    try {
        OnLog(Sender, AThreadID, ALogLevel, ALogMsg);
    } catch (...) {
        // A failing handler must not end the delivery of the lines after it.
    }
}

TFFLogger* GetFFLogger() {
    static std::mutex& CreateLock = *new std::mutex; // never destroyed: used until the process ends
    // Serialises creation, so two threads cannot both construct a logger; the second constructor
    // would throw.
    std::lock_guard create(CreateLock);
    auto& st = State();
    {
        std::lock_guard lock(st.Lock);
        if (st.Logger) return st.Logger;
    }
    return new TFFLogger(nullptr); // lives until the process ends
}

void FlushFFLog() {
    // Does nothing off the GUI thread; queued lines wait for the posted drain.
    if (IsGuiThread()) Drain();
}
