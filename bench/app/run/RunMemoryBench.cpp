// The memory a run of many short rows holds when it ends, one conversion at a
// time, beside the same figure for a run of one row in the same benchmark:
// a run's memory should follow the conversions running, not the rows done.
//
// BM_RunMemory: the program, made as its start makes it under the headless
// window system in a child process nothing else has grown, adds 300
// one-second clips through its folder dialog and converts them. "held_mb" is
// its resident memory when the run has ended less that with the rows listed
// before the start (goal: at most 60), "held_1_row_mb" the same for a run of
// one row in a second child, "per_row_kb" what each further row added,
// "listed_mb" the program with its 300 rows listed, "rows" the rows that
// finished.
//
// Run: build/bin/app_run_bench

#include "app/conversion/TConversionController.h"
#include "bench/app/BenchProgram.h"
#include "platform/sys/FreeMemory.h"
#include "platform/sys/MainThread.h"
#include "tests/support/ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <array>
#include <stdexcept>
#include <string>

namespace {

// held_mb, listed_mb, rows finished
using TRunFigures = std::array<double, 3>;

TRunFigures ProgramRunsTheList(const std::string& AFolder) {
    PrepareBenchProgram("0");
    THeadlessSession session(false);
    TBenchProgram program(session);
    session.Pump();
    TConversionController& controller = program.Main().Controller();
    program.ListForOneAtATime(AFolder);
    TRunFigures figures{};
    // Both sides measured alike: the heap's free pages given back first.
    ReleaseFreeMemory();
    figures[1] = StatusMegabytes("VmRSS:");
    program.Main().btnStartClick(nullptr);
    const bool finished = WaitServingFor(
        [&] {
            session.Pump();
            return controller.State() == TRunState::Finished;
        },
        1800000);
    if (!finished) throw std::runtime_error("the run did not finish");
    session.Pump();
    for (int i = 0; i < controller.Files().Count(); ++i)
        if (controller.Files().Text(i, fcProgress) == "100%") ++figures[2];
    ReleaseFreeMemory();
    figures[0] = StatusMegabytes("VmRSS:") - figures[1];
    return figures;
}

constexpr int kRows = 300;

void BM_RunMemory(benchmark::State& state) {
    TRunFigures one{}, many{};
    for (auto _ : state) {
        const auto run = [](int ARows, TRunFigures& AFigures) {
            const std::string folder = LinkedInputFolder(ARows, "clip_1s.mkv");
            return FiguresInChild<std::tuple_size_v<TRunFigures>>([&] { return ProgramRunsTheList(folder); },
                                                                  AFigures) &&
                   AFigures[2] == ARows;
        };
        if (!run(1, one) || !run(kRows, many)) {
            state.SkipWithError("a run did not finish every row");
            return;
        }
    }
    state.counters["held_mb"] = many[0];
    state.counters["held_1_row_mb"] = one[0];
    state.counters["per_row_kb"] = (many[0] - one[0]) * 1024 / (kRows - 1);
    state.counters["listed_mb"] = many[1];
    state.counters["rows"] = many[2];
}
BENCHMARK(BM_RunMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
