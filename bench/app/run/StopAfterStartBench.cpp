// 停止 moments after 开始转换: sixteen rows of a full-HD clip, eight at once,
// stopped 0, 100, 300 and 600 ms after the start, while the first eight
// open their files and build their encoders.
//
// BM_StopAfterStart/D: the program, made as its start makes it under the
// headless window system in a child process of its own, adds the rows
// through its folder dialog, starts them and clicks 停止 D ms later.
// "stop_block_ms" is the longest the GUI thread left its queue unserved from
// the click on 停止 until the run had ended and 300 ms more (goal: at most
// 200), beside "idle_block_ms", the same of the window idle for as long
// right after. Both are taken beside as many busy threads as cores
// (TBusyCores), from before the start; "load" is the load average then.
//
// Run: build/bin/app_run_bench --benchmark_filter=StopAfterStart

#include "app/conversion/TConversionController.h"
#include "bench/BusyCores.h"
#include "bench/app/BenchProgram.h"
#include "bench/app/run/FullHdClip.h"
#include "bench/app/run/GuiBlockWatch.h"
#include "platform/sys/MainThread.h"

#include <benchmark/benchmark.h>

#include <array>
#include <stdexcept>
#include <string>

namespace {

constexpr int kFullHdRows = 16;
constexpr int kFullHdAtOnce = 8;

// stop_block_ms, idle_block_ms, load
using TStopFigures = std::array<double, 3>;

TStopFigures ProgramStopsAfterStart(const std::string& AFolder, int ADelayMs) {
    PrepareBenchProgram("0");
    THeadlessSession session(false);
    TBenchProgram program(session);
    session.Pump();
    TConversionController& controller = program.Main().Controller();
    if (program.AddFolder(AFolder) != kFullHdRows) throw std::runtime_error("the rows were not added");
    controller.SetThreadCount(kFullHdAtOnce);
    TGuiBlockWatch watch;
    TStopFigures figures{};
    const TBusyCores busy;
    program.Main().btnStartClick(nullptr);
    const auto serveFor = [&](int AMs) {
        WaitServingFor(
            [&] {
                session.Pump();
                return false;
            },
            AMs, 1);
    };
    if (ADelayMs > 0) serveFor(ADelayMs);
    watch.Begin();
    program.Main().btnStopClick(nullptr);
    const bool ended = WaitServingFor(
        [&] {
            session.Pump();
            return controller.State() == TRunState::Finished;
        },
        120000, 1);
    if (!ended) throw std::runtime_error("the stopped run did not end");
    serveFor(300);
    figures[0] = watch.End();
    figures[1] = watch.IdleLikeTheLast([&] { session.Pump(); });
    figures[2] = TBusyCores::Load();
    return figures;
}

void BM_StopAfterStart(benchmark::State& state) {
    static const TTempFolder links;
    static const std::string folder = [] {
        for (int i = 0; i < kFullHdRows; ++i)
            links.Link(FullHdClip(), "file" + std::to_string(100 + i) + ".mkv");
        return links.Path();
    }();
    TStopFigures figures{};
    for (auto _ : state)
        if (!FiguresInChild<std::tuple_size_v<TStopFigures>>(
                [&] { return ProgramStopsAfterStart(folder, static_cast<int>(state.range(0))); }, figures)) {
            state.SkipWithError("the stop did not end the run");
            return;
        }
    state.counters["stop_block_ms"] = figures[0];
    state.counters["idle_block_ms"] = figures[1];
    state.counters["load"] = figures[2];
}
BENCHMARK(BM_StopAfterStart)
    ->Arg(0)
    ->Arg(100)
    ->Arg(300)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
