// The program's start with a record of kept outputs of 3,000 entries against
// the same start with an empty record, in the same run: how long until the
// main window is shown, and how much the start writes to disk while it takes
// the record over, whose work grows with the record.
//
// BM_StartWithRecord: the program, made as its start makes it under the
// headless window system, each start in a child process of its own. Its
// record holds N entries of a run over (0, 1,000 and 3,000): outputs it kept
// in 30 folders, gone since, and the folders it wrote in; half the folders
// are away, so their entries stay and the record is written anew with them. "window_ms" is the
// time from the start until the main window is shown and served, best of
// three; "ratio" that of 3,000 entries over that of none (goal: at most 1.2);
// "takeover_ms" the time until the take-over has written the record anew;
// "block_ms" the longest the window's thread left its queue unserved from
// the start until then; "written_per_record_byte" the bytes the start wrote
// through write calls beyond those of the empty start, over the record's
// size, for 1,000 and 3,000 entries: linear in the record when the two are
// near each other, about half (the square of it made 778 MB for 3,000).
//
// Run: build/bin/app_record_bench

#include "app/conversion/TConversionController.h"
#include "app/conversion/TOutputRecord.h"
#include "bench/app/BenchProgram.h"
#include "bench/app/TQueueTicker.h"
#include "platform/sys/MainThread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double Milliseconds(TClock::time_point AFrom, TClock::time_point ATo) {
    return std::chrono::duration<double, std::milli>(ATo - AFrom).count();
}

uint64_t WrittenBytes() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return 0;
}

// The record beside the program's settings, of AEntries entries of a run
// over; its size.
uint64_t WriteRecord(int AEntries) {
    const std::string file = TForm1::SettingsFileName + ".outputs";
    const TOutputRecord record(file);
    std::filesystem::remove(file);
    std::ofstream(record.RunsFileName(), std::ios::app).flush();
    if (AEntries == 0) return 0;
    const std::string home = std::filesystem::path(file).parent_path().string();
    std::mt19937_64 random(std::random_device{}());
    char run[17];
    std::snprintf(run, sizeof run, "%016llx", static_cast<unsigned long long>(random()));
    const TRunIdentity self = ThisRunIdentity();
    std::string text = "duva-outputs 2\nrun " + std::string(run) + " " +
                       (self.Boot.empty() ? "-" : self.Boot) + " " +
                       (self.Machine.empty() ? "-" : self.Machine) + "\n";
    for (int i = 0; i < AEntries; ++i) {
        // Half the folders are away (a disk not plugged in): their entries stay.
        const std::string folder = home + "/kept/folder" + std::to_string(i % 30);
        if (i % 30 < 15) std::filesystem::create_directories(folder);
        text += "kept " + std::string(run) + " " + folder + " .duva-partial-" + run + "-" +
                std::to_string(i) + "-clip" + std::to_string(i) + ".mp4 clip" + std::to_string(i) + ".mp4\n";
    }
    for (int i = 0; i < 30; ++i)
        text += "live " + std::string(run) + " " + home + "/kept/folder" + std::to_string(i) + "\n";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return text.size();
}

// window_ms, takeover_ms, block_ms, written bytes, record bytes
using TFigures = std::array<double, 5>;

TFigures ProgramStarts(int AEntries) {
    PrepareBenchProgram("0");
    TFigures figures{};
    figures[4] = static_cast<double>(WriteRecord(AEntries));
    const uint64_t before = WrittenBytes();
    THeadlessSession session(false);
    TQueueTicker ticker;
    const auto begin = TClock::now();
    TBenchProgram program(session);
    session.Pump();
    figures[0] = Milliseconds(begin, TClock::now());
    const TConversionController& controller = program.Main().Controller();
    const bool taken = WaitServingFor(
        [&] {
            session.Pump();
            for (const std::string& line : controller.Log().Lines())
                if (line.rfind("The record of kept outputs: taken over", 0) == 0) return true;
            return false;
        },
        600000, 1);
    const auto end = TClock::now();
    if (!taken) throw std::runtime_error("the record was not taken over");
    figures[1] = Milliseconds(begin, end);
    double block = 0;
    TClock::time_point last = begin;
    for (const TClock::time_point served : ticker.Served) {
        if (served > end) break;
        block = std::max(block, Milliseconds(last, served));
        last = served;
    }
    figures[2] = block;
    figures[3] = static_cast<double>(WrittenBytes() - before);
    return figures;
}

TFigures Best(int AEntries, int ARounds) {
    TFigures best{};
    best[0] = 1e9;
    for (int i = 0; i < ARounds; ++i) {
        TFigures figures{};
        if (!FiguresInChild<std::tuple_size_v<TFigures>>([&] { return ProgramStarts(AEntries); }, figures))
            throw std::runtime_error("the program's start did not finish");
        if (figures[0] < best[0]) best = figures;
    }
    return best;
}

void BM_StartWithRecord(benchmark::State& state) {
    TFigures none{}, thousand{}, most{};
    for (auto _ : state) {
        try {
            none = Best(0, 3);
            thousand = Best(1000, 1);
            most = Best(3000, 3);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    state.counters["window_ms"] = most[0];
    state.counters["window_empty_ms"] = none[0];
    state.counters["ratio"] = none[0] > 0 ? most[0] / none[0] : 0;
    state.counters["takeover_ms"] = most[1];
    state.counters["takeover_empty_ms"] = none[1];
    state.counters["block_ms"] = most[2];
    state.counters["block_empty_ms"] = none[2];
    state.counters["record_kb"] = most[4] / 1024;
    // What the start writes besides the record's take-over is in the empty start's figure.
    state.counters["written_per_record_byte_1000"] =
        thousand[4] > 0 ? (thousand[3] - none[3]) / thousand[4] : 0;
    state.counters["written_per_record_byte_3000"] = most[4] > 0 ? (most[3] - none[3]) / most[4] : 0;
}
BENCHMARK(BM_StartWithRecord)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
