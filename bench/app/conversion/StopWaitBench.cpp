// 停止 on the conversion road (the controller over the real converter) while
// eight 20 s files convert at once, against the same stop with one of them
// converting and the other seven waiting.
//
// BM_StopWait: the GUI thread's longest stretch without serving, from the
// click on 停止 until the run's end (the rows settled): the click's own
// handler, then the longest gap between two passes of the GUI thread's loop,
// which runs queued work (the ending tasks' reports) between them.
// "longest_wait_8_ms" with eight running (goal: at most 200 ms), beside
// "longest_wait_1_ms" with one, measured in the same run; "ratio" is one
// over the other.
//
// Run: build/bin/app_conversion_bench --benchmark_filter=StopWait

#include "app/conversion/TConversionController.h"
#include "bench/app/BenchRoadServices.h"
#include "platform/sys/MainThread.h"
#include "tests/support/FixturePath.h"
#include "tests/support/TTempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using StopClock = std::chrono::steady_clock;

constexpr int kStopRows = 8;
constexpr int kStopAviMenuEntry = 5; // "AVI视频"

const TTempFolder& StopFolder() {
    static const TTempFolder folder;
    static const bool linked = [] {
        std::filesystem::create_directories(folder.Path() + "in");
        for (int i = 0; i < kStopRows; ++i)
            folder.Link(FixturePath("long_20s.mkv"), "in/file" + std::to_string(i) + ".mkv");
        return true;
    }();
    (void)linked;
    return folder;
}

bool RowConverting(TConversionController& AController, int ARow) {
    const std::string& progress = AController.Files().Text(ARow, fcProgress);
    return !progress.empty() && progress != "0%" && progress != "N/A";
}

// Starts the eight rows with ARunning at once, stops them once those run,
// and returns the GUI thread's longest wait in milliseconds.
double LongestStopWait(int ARunning) {
    TBenchRoad road(StopFolder().Path() + "in");
    TConversionController& controller = road.Controller;
    const std::filesystem::path out = StopFolder().Path() + "out" + std::to_string(ARunning);
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    controller.SetOutputFolder(out.string());
    controller.Initialize();
    controller.lxSkinImagesMenu1Change(kStopAviMenuEntry);
    controller.Button12Click();
    if (controller.Files().Count() != kStopRows) throw std::runtime_error(controller.StatusText());
    controller.SetThreadCount(ARunning);
    if (!controller.btnStartClick()) throw std::runtime_error(controller.StatusText());
    const bool running = WaitServingFor(
        [&] {
            for (int row = 0; row < ARunning; ++row)
                if (!RowConverting(controller, row)) return false;
            return true;
        },
        60000, 5, false);
    if (!running) throw std::runtime_error("the conversions never ran");

    const StopClock::time_point clicked = StopClock::now();
    controller.btnStopClick();
    StopClock::time_point last = StopClock::now();
    StopClock::duration longest = last - clicked;
    const bool ended = WaitServingFor(
        [&] {
            const StopClock::time_point now = StopClock::now();
            longest = std::max(longest, now - last);
            last = now;
            return controller.State() == TRunState::Finished;
        },
        60000, 5, false);
    if (!ended) throw std::runtime_error("the stopped run never ended");
    return std::chrono::duration<double, std::milli>(longest).count();
}

void BM_StopWait(benchmark::State& state) {
    double one = 0, eight = 0;
    for (auto _ : state) {
        one = LongestStopWait(1);
        eight = LongestStopWait(kStopRows);
    }
    state.counters["longest_wait_8_ms"] = eight;
    state.counters["longest_wait_1_ms"] = one;
    state.counters["ratio"] = one > 0 ? eight / one : 0;
}
BENCHMARK(BM_StopWait)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
