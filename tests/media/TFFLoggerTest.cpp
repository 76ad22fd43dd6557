/*
 * Feeds messages through the library's own logging call and checks what the fixture's handler
 * receives: fragments joined into whole lines per thread, level filtering and mapping, parsing of
 * level options, and delivery from worker threads and under the codec lock. The fixture installs a
 * handler that appends each delivered line under a mutex. Take flushes pending output before
 * swapping the list out, while Count reads without flushing so it can sit inside wait predicates.
 * The logger is one process-wide instance, so a second one cannot be constructed.
 */
#include "media/TFFLogger.h"
#include "media/AVBindings.h"
#include "media/TFFmpegLoader.h"
#include "platform/base/Exception.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/TThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

namespace {

// One delivered line as the handler saw it: the ID of the thread it was logged on, the mapped
// level, and the text without its line feed.
struct TReceived {
    uint32_t ThreadID;
    TLogLevel Level;
    std::string Text;
};

class TFFLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test needs the libraries loaded before the logger is fetched; a failed load stops
        // the test with the loader's message.
        ASSERT_TRUE(FFLoader.Load(ProbeLibraries)) << FFLoader.LastErrMsg();
        Logger = GetFFLogger();
        // The handler can run on worker threads, as the last test shows, so appending is guarded
        // by Lock; the void* argument is ignored here.
        Logger->OnLog = [this](void*, uint32_t tid, TLogLevel level, const std::string& text) {
            std::lock_guard lock(Lock);
            Lines.push_back({tid, level, text});
        };
    }
    std::vector<TReceived> Take() {
        // Flushing first lets complete lines still queued for delivery reach the handler before
        // the list is swapped out and left empty; a fragment without a line feed is not turned
        // into a line by it.
        FlushFFLog();
        std::lock_guard lock(Lock);
        return std::exchange(Lines, {});
    }
    // Reads without flushing, so it can be polled inside a wait predicate while the GUI thread
    // serves deliveries.
    size_t Count() {
        std::lock_guard lock(Lock);
        return Lines.size();
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (auto& l : Take())
            out.push_back(l.Text);
        return out;
    }

    TFFLogger* Logger = nullptr;
    std::mutex Lock;
    std::vector<TReceived> Lines;
};

using TextList = std::vector<std::string>;

} // namespace

TEST_F(TFFLoggerTest, GathersLibraryFragmentsIntoLines) {
    AVCodecContext* ctx = av::avcodec_alloc_context3(av::avcodec_find_decoder(AV_CODEC_ID_PCM_S16LE));
    ASSERT_NE(ctx, nullptr);
    const std::regex prefixed(R"(^\[pcm_s16le @ 0x[0-9a-f]+\]first part$)");

    // A line in two fragments arrives once, after the second, without its line feed.
    av::av_log(nullptr, AV_LOG_INFO, "abc");
    // The flush inside Texts does not emit the pending "abc", so nothing has reached the handler
    // yet.
    EXPECT_TRUE(Texts().empty());
    av::av_log(nullptr, AV_LOG_INFO, "def %d\n", 42);
    EXPECT_EQ(Texts(), (TextList{"abcdef 42"}));

    // Two line feeds in one fragment: two lines, the rest stays pending.
    av::av_log(nullptr, AV_LOG_WARNING, "one\ntwo\nrest");
    EXPECT_EQ(Texts(), (TextList{"one", "two"}));
    av::av_log(nullptr, AV_LOG_WARNING, "\n");
    // A lone line feed closes the pending "rest" rather than producing an empty line.
    EXPECT_EQ(Texts(), (TextList{"rest"}));

    // A context prefix only where a line begins.
    av::av_log(ctx, AV_LOG_INFO, "first ");
    av::av_log(ctx, AV_LOG_INFO, "part\n");
    auto got = Texts();
    ASSERT_EQ(got.size(), 1u);
    // The regex requires the bracketed codec name and address exactly once, before "first", so the
    // second fragment got no prefix of its own.
    EXPECT_TRUE(std::regex_match(got[0], prefixed)) << got[0];

    // Invalid UTF-8 is replaced; an over-long message is cut, not overrun, and
    // keeps its line end.
    av::av_log(nullptr, AV_LOG_INFO, "bad \xff byte\n");
    // The 0xFF byte comes back as the three-byte UTF-8 encoding of U+FFFD, the replacement
    // character.
    EXPECT_EQ(Texts(), (TextList{"bad \xEF\xBF\xBD byte"}));
    std::string big(5000, 'x');
    av::av_log(nullptr, AV_LOG_INFO, "%s\n", big.c_str());
    av::av_log(nullptr, AV_LOG_INFO, "after\n");
    got = Texts();
    ASSERT_EQ(got.size(), 2u);
    // Of the 5000 characters exactly 2046 survive, and the cut line still ends before "after",
    // which arrives as its own line.
    EXPECT_EQ(got[0], std::string(2046, 'x'));
    EXPECT_EQ(got[1], "after");
    av::avcodec_free_context(&ctx);
}

TEST_F(TFFLoggerTest, LevelFilterAndMapping) {
    struct Row {
        int AVLevel;
        bool Passes;
        TLogLevel Mapped;
    } rows[] = {
        {AV_LOG_PANIC, true, llPanic},
        {AV_LOG_FATAL, true, llFatal},
        {AV_LOG_ERROR, true, llError},
        {AV_LOG_WARNING, true, llWarning},
        {AV_LOG_INFO, true, llInfo},
        {AV_LOG_VERBOSE, false, llVerbose},
        {AV_LOG_DEBUG, false, llDebug},
        // Colour bits above the level are masked off.
        {AV_LOG_INFO | AV_LOG_C(134), true, llInfo},
    };
    ASSERT_EQ(Logger->LogLevel(), llInfo); // the libraries start at info
    for (const auto& row : rows) {
        av::av_log(nullptr, row.AVLevel, "level %d\n", row.AVLevel);
        auto got = Take();
        SCOPED_TRACE(row.AVLevel);
        // At the info level verbose and debug are dropped; every other row gives exactly one line
        // with the mapped level, the colour-tagged info row included.
        ASSERT_EQ(got.size(), row.Passes ? 1u : 0u);
        if (row.Passes) {
            EXPECT_EQ(got[0].Level, row.Mapped);
        }
    }
    Logger->SetLogLevel(llDebug);
    // Setting the logger's level also sets the library's own level, so the library filters at the
    // same point.
    EXPECT_EQ(av::av_log_get_level(), AV_LOG_DEBUG);
    av::av_log(nullptr, AV_LOG_TRACE, "trace\n");
    av::av_log(nullptr, AV_LOG_DEBUG, "debug\n");
    auto got = Take();
    ASSERT_EQ(got.size(), 1u); // trace stays above debug
    EXPECT_EQ(got[0].Level, llDebug);

    // A value between two library levels maps to the lower one: 47 lies between verbose (40) and
    // debug (48) and gives llVerbose, -7 and 7 both give llPanic, and trace's 56 gives llDebug.
    // The reverse mapping sends llQuiet to -8 and llDebug to 48.
    EXPECT_EQ(AVToLogLevel(-8), llQuiet);
    EXPECT_EQ(AVToLogLevel(-7), llPanic);
    EXPECT_EQ(AVToLogLevel(7), llPanic);
    EXPECT_EQ(AVToLogLevel(47), llVerbose);
    EXPECT_EQ(AVToLogLevel(56), llDebug);
    EXPECT_EQ(LogLevelToAV(llQuiet), -8);
    EXPECT_EQ(LogLevelToAV(llDebug), 48);
}

TEST_F(TFFLoggerTest, OptLogLevelTakesWordsOrNumbers) {
    const std::pair<const char*, TLogLevel> rows[] = {
        {"DeBuG", llDebug}, {"quiet", llQuiet}, {"Warning", llWarning}, {"40", llVerbose},
        {"20", llError},    {"-8", llQuiet},    {"100", llDebug},       {"info", llInfo},
    };
    // Words match regardless of case, and a number is read as a library level and mapped the same
    // way as above; for example, "20" lies between error (16) and warning (24) and gives llError,
    // and "100" gives llDebug.
    for (auto [text, level] : rows) {
        Logger->OptLogLevel(text);
        EXPECT_EQ(Logger->LogLevel(), level) << text;
    }
    // An unknown word, an empty string and a number with trailing letters are each rejected with
    // EConvertError.
    for (const char* bad : {"loud", "", "12abc"})
        EXPECT_THROW(Logger->OptLogLevel(bad), EConvertError) << bad;
}

TEST_F(TFFLoggerTest, OwnMessagesFollowTheLoggersLevel) {
    Logger->SetLogLevel(llError);
    Logger->Log(this, llVerbose, "verbose passes");
    Logger->Log(this, llDebug, "debug does not");
    // Own messages take printf-style arguments, as the expected "error 7" shows.
    Logger->Log(this, llError, "%s %d", "error", 7);
    Logger->Log(this, llWarning, "warning does not");
    EXPECT_EQ(Texts(), (TextList{"verbose passes", "error 7"}));
    Logger->SetLogLevel(llQuiet);
    Logger->Log(this, llVerbose, "quiet silences verbose");
    EXPECT_TRUE(Texts().empty());
    // With the logger from GetFFLogger alive, constructing a second TFFLogger throws; the block
    // below checks the message.
    EXPECT_THROW(TFFLogger second, Exception);
    try {
        TFFLogger second;
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Allow creating only one instance of TFFLogger.");
    }
}

TEST_F(TFFLoggerTest, LinesFromManyThreadsArriveWholeAndInOrder) {
    constexpr int Threads = 8, PerThread = 2000;
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([t, &finished] {
            for (int i = 0; i < PerThread; ++i) {
                av::av_log(nullptr, AV_LOG_INFO, "thread %d line %d ", t, i);
                // Each line goes out as two fragments, so every received line can match the regex
                // with equal thread and line numbers only if fragments are joined per thread.
                av::av_log(nullptr, AV_LOG_INFO, "end of %d.%d\n", t, i);
            }
            ++finished;
        });
    // The GUI thread serves the drains while the workers log.
    ASSERT_TRUE(
        WaitServingFor([&] { return finished == Threads && Count() == size_t(Threads * PerThread); }, 60000));
    for (auto& w : workers)
        w.join();
    auto got = Take();
    ASSERT_EQ(got.size(), size_t(Threads * PerThread));
    std::map<uint32_t, int> nextOfThread;
    std::map<int, int> nextOfWriter;
    const std::regex line(R"(^thread (\d+) line (\d+) end of (\d+)\.(\d+)$)");
    for (const auto& l : got) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l.Text, m, line)) << l.Text;
        int t = std::stoi(m[1]), i = std::stoi(m[2]);
        ASSERT_EQ(std::stoi(m[3]), t);
        ASSERT_EQ(std::stoi(m[4]), i);
        // Each writer's lines must come back in the order it logged them: nextOfWriter counts 0,
        // 1, 2 and so on for each writer index.
        ASSERT_EQ(nextOfWriter[t]++, i) << "thread " << t << " out of order";
        ++nextOfThread[l.ThreadID];
    }
    // Eight distinct thread IDs show that each line carries the ID of the thread that logged it.
    EXPECT_EQ(nextOfThread.size(), size_t(Threads));
}

TEST_F(TFFLoggerTest, LoggingUnderCodecLockNeverWaitsForTheGuiThread) {
    std::atomic<bool> logged{false};
    std::thread worker([&] {
        // The worker logs while holding CodecLock and keeps holding it for a moment afterwards.
        std::lock_guard codec(CodecLock);
        av::av_log(nullptr, AV_LOG_ERROR, "opening failed\n");
        logged = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    while (!logged)
        std::this_thread::yield();
    {
        // A plain wait on the GUI thread: the worker must get out by itself.
        std::lock_guard codec(CodecLock);
    }
    worker.join();
    // The line still arrives afterwards, once Texts flushes on the GUI thread.
    EXPECT_EQ(Texts(), (TextList{"opening failed"}));
}

TEST_F(TFFLoggerTest, DeliveryThreadFollowsTriggerEventInMainThread) {
    // On the GUI thread a line is delivered at once.
    av::av_log(nullptr, AV_LOG_INFO, "gui line\n");
    {
        // No flush is done here: the line must already be in Lines, because on the GUI thread
        // delivery happens inside av_log itself.
        std::lock_guard lock(Lock);
        ASSERT_EQ(Lines.size(), 1u);
        EXPECT_EQ(Lines[0].ThreadID, TThread::CurrentThreadID());
        Lines.clear();
    }
    // A worker's pending fragment is flushed as a line when the thread ends.
    uint32_t workerId = 0;
    std::thread([&] {
        workerId = TThread::CurrentThreadID();
        av::av_log(nullptr, AV_LOG_INFO, "no line feed");
    }).join();
    // The worker's pending text becomes a line when the thread exits, and the GUI thread must
    // serve events for it to be delivered.
    ASSERT_TRUE(WaitServingFor([&] { return Count() == 1; }, 30000));
    auto got = Take();
    EXPECT_EQ(got[0].Text, "no line feed");
    // The delivered line keeps the ID of the worker that logged it, not that of the GUI thread.
    EXPECT_EQ(got[0].ThreadID, workerId);

    // Without the GUI hand-over the handler runs on the logging thread, at once.
    Logger->SetTriggerEventInMainThread(false);
    std::thread::id handlerThread, workerThread;
    Logger->OnLog = [&](void*, uint32_t, TLogLevel, const std::string&) {
        handlerThread = std::this_thread::get_id();
    };
    std::thread([&] {
        workerThread = std::this_thread::get_id();
        av::av_log(nullptr, AV_LOG_INFO, "direct\n");
        EXPECT_EQ(handlerThread, workerThread);
    }).join();
    // Restores the GUI hand-over on the shared logger; SetUp installs the fixture's handler again
    // for the next test.
    Logger->SetTriggerEventInMainThread(true);
}
