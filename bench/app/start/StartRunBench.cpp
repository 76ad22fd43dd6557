// Pressing 开始转换 with a long list, one conversion at a time: how long the
// GUI thread goes without serving its queue from the click to the first
// progress, and how much memory the start takes, for 500 rows beside 50 in
// the same run.
//
// BM_StartRun/N: the program, made as its start makes it under the headless
// window system in a child process nothing else has grown, adds N files
// through its folder dialog and starts its run. Meanwhile a thread queues a
// call to the GUI thread every millisecond. "stall_ms" is the longest time
// between two served calls from the click to the first progress (goal for
// 500 rows: at most 100), "first_progress_ms" the time from the click to the
// first progress, "start_mb" the resident memory at the first progress less
// that before the click (goal for 500 rows: at most 60), "listed_mb" the
// resident memory of the program with its N rows listed.
//
// Run: build/bin/app_start_bench

#include "app/conversion/TConversionController.h"
#include "bench/app/BenchProgram.h"
#include "bench/app/TQueueTicker.h"
#include "platform/sys/FreeMemory.h"
#include "platform/sys/MainThread.h"
#include "tests/support/ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double Milliseconds(TClock::time_point AFrom, TClock::time_point ATo) {
    return std::chrono::duration<double, std::milli>(ATo - AFrom).count();
}

// stall_ms, first_progress_ms, start_mb, listed_mb, rows
using TStartFigures = std::array<double, 5>;

TStartFigures ProgramStartsTheRun(const std::string& AFolder) {
    PrepareBenchProgram("0");
    THeadlessSession session(false);
    TBenchProgram program(session);
    session.Pump();
    TConversionController& controller = program.Main().Controller();
    TStartFigures figures{};
    figures[4] = program.ListForOneAtATime(AFolder);
    ReleaseFreeMemory();
    figures[3] = StatusMegabytes("VmRSS:");
    TQueueTicker ticker;
    // The ticker's first calls are served before the click.
    WaitServingFor([&] { return ticker.Served.size() >= 5; }, 10000);
    const auto click = TClock::now();
    const std::size_t servedBefore = ticker.Served.size();
    program.Main().btnStartClick(nullptr);
    const bool progressed = WaitServingFor(
        [&] {
            session.Pump();
            return !controller.Files().Text(0, fcProgress).empty();
        },
        600000, 1);
    const auto first = TClock::now();
    if (!progressed) throw std::runtime_error("no progress came");
    figures[2] = StatusMegabytes("VmRSS:") - figures[3];
    double stall = 0;
    TClock::time_point last = click;
    for (std::size_t i = servedBefore; i < ticker.Served.size() && ticker.Served[i] <= first; ++i) {
        stall = std::max(stall, Milliseconds(last, ticker.Served[i]));
        last = ticker.Served[i];
    }
    figures[0] = std::max(stall, Milliseconds(last, first));
    figures[1] = Milliseconds(click, first);
    program.Main().btnStopClick(nullptr);
    session.Pump();
    return figures;
}

void BM_StartRun(benchmark::State& state) {
    const std::string folder = LinkedInputFolder(static_cast<int>(state.range(0)), "clip_3s.mkv");
    TStartFigures figures{};
    for (auto _ : state)
        if (!FiguresInChild<std::tuple_size_v<TStartFigures>>([&] { return ProgramStartsTheRun(folder); },
                                                              figures)) {
            state.SkipWithError("the program's start did not finish");
            return;
        }
    state.counters["stall_ms"] = figures[0];
    state.counters["first_progress_ms"] = figures[1];
    state.counters["start_mb"] = figures[2];
    state.counters["listed_mb"] = figures[3];
    state.counters["rows"] = figures[4];
}
BENCHMARK(BM_StartRun)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
