// The memory a run holds when it has ended, as the system sees it: a run of
// many short rows one conversion at a time beside a run of one row, and a run
// of eight conversions at once stopped while all eight convert. A run's
// memory should follow the conversions running, not the rows done, and what
// the ended conversions freed should go back to the system.
//
// BM_RunMemory: the program, made as its start makes it under the headless
// window system in a child process nothing else has grown, adds its clips
// through its folder dialog and converts them. "held_mb" is its resident
// memory when a run of 300 one-second clips has ended less that with the
// rows listed before the start (goal: at most 60), "held_1_row_mb" the same
// for a run of one row in a second child, "per_row_kb" what each further row
// added, "stop_8_mb" the same for eight twenty-second clips converted at once
// and stopped while each converts, "listed_mb" the program with its 300 rows
// listed, "rows" the rows that finished. Nothing here gives the heap's free
// pages back: the figures are the program's own.
//
// The run of 300 rows also gives "peak_mb", the largest resident memory
// while it ran less that with the rows listed (goal: at most 60), and
// "end_block_ms", the longest the GUI thread left its queue unserved from
// the last row's start until half a second after the run's end, when the
// output folder was opened (its opener a program that does nothing), beside
// "idle_block_ms", the same of the window idle for as long right after
// (goal: end_block_ms at most 100). Both are taken beside as many busy
// threads as cores (TBusyCores), as on a machine the program's own
// conversions and other work keep loaded; "load" is the load average then.
//
// "held_file_mb" and "held_anon_mb" split held_mb: the pages of files the
// run first touched (the codecs' and muxers' code and tables, mapped from
// their libraries, which stay mapped) and the memory of its own the process
// keeps (the heaps' free pages, the rows' records).
//
// Run: build/bin/app_run_bench --benchmark_filter=RunMemory

#include "app/conversion/TConversionController.h"
#include "bench/BusyCores.h"
#include "bench/app/BenchProgram.h"
#include "bench/app/run/GuiBlockWatch.h"
#include "platform/sys/MainThread.h"
#include "tests/support/ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// held_mb, listed_mb, rows ended as the run meant (finished, or stopped),
// peak_mb, end_block_ms, idle_block_ms, held_file_mb, held_anon_mb, load
using TRunFigures = std::array<double, 9>;

// An opener of folders that does nothing, first in the search path: the
// program starts it as it would the desktop's.
void QuietOpenerFirstInPath() {
    static const TTempFolder folder;
    const std::string opener = folder.Path() + "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    setenv("PATH", (folder.Path() + ":" + std::getenv("PATH")).c_str(), 1);
}

// Converts the clips of AFolder, AThreads at a time; with AStop set, stops
// the run once every row converts.
TRunFigures ProgramRunsTheList(const std::string& AFolder, int AThreads, bool AStop) {
    PrepareBenchProgram("0");
    THeadlessSession session(false);
    TBenchProgram program(session);
    session.Pump();
    TConversionController& controller = program.Main().Controller();
    if (program.AddFolder(AFolder) < 1) throw std::runtime_error("nothing was added");
    controller.SetThreadCount(AThreads);
    if (!AStop) {
        QuietOpenerFirstInPath();
        controller.SetAfterConversion(TAfterConversion::OpenOutputFolder);
    }
    TGuiBlockWatch watch;
    TRunFigures figures{};
    figures[1] = StatusMegabytes("VmRSS:");
    const double listedFile = StatusMegabytes("RssFile:") + StatusMegabytes("RssShmem:");
    const double listedAnon = StatusMegabytes("RssAnon:");
    // The peak from here on.
    std::ofstream("/proc/self/clear_refs") << "5";
    const auto serveUntil = [&](const std::function<bool()>& ADone) {
        const bool done = WaitServingFor(
            [&] {
                session.Pump();
                return ADone();
            },
            1800000);
        if (!done) throw std::runtime_error("the run did not get there");
    };
    program.Main().btnStartClick(nullptr);
    if (AStop) {
        serveUntil([&] {
            for (int i = 0; i < controller.Files().Count(); ++i)
                if (controller.Files().Text(i, fcProgress).empty()) return false;
            return true;
        });
        program.Main().btnStopClick(nullptr);
    }
    const int last = controller.Files().Count() - 1;
    serveUntil([&] { return !controller.Files().Text(last, fcProgress).empty(); });
    // The end and its baseline beside busy cores.
    auto busy = std::make_unique<TBusyCores>();
    watch.Begin();
    serveUntil([&] { return controller.State() == TRunState::Finished; });
    WaitServingFor(
        [&] {
            session.Pump();
            return false;
        },
        500, 1);
    figures[4] = watch.End();
    figures[5] = watch.IdleLikeTheLast([&] { session.Pump(); });
    figures[8] = TBusyCores::Load();
    busy.reset();
    session.Pump();
    figures[3] = StatusMegabytes("VmHWM:") - figures[1];
    const char* const ended = AStop ? StoppedProgressText : "100%";
    for (int i = 0; i < controller.Files().Count(); ++i)
        if (controller.Files().Text(i, fcProgress) == ended) ++figures[2];
    figures[0] = StatusMegabytes("VmRSS:") - figures[1];
    figures[6] = StatusMegabytes("RssFile:") + StatusMegabytes("RssShmem:") - listedFile;
    figures[7] = StatusMegabytes("RssAnon:") - listedAnon;
    return figures;
}

constexpr int kRows = 300;
constexpr int kAtOnce = 8;

void BM_RunMemory(benchmark::State& state) {
    TRunFigures one{}, many{}, stopped{};
    for (auto _ : state) {
        const auto run = [](const std::string& AFolder, int AThreads, bool AStop, int ARows,
                            TRunFigures& AFigures) {
            return FiguresInChild<std::tuple_size_v<TRunFigures>>(
                       [&] { return ProgramRunsTheList(AFolder, AThreads, AStop); }, AFigures) &&
                   AFigures[2] == ARows;
        };
        if (!run(LinkedInputFolder(1, "clip_1s.mkv"), 1, false, 1, one) ||
            !run(LinkedInputFolder(kRows, "clip_1s.mkv"), 1, false, kRows, many) ||
            !run(LinkedInputFolder(kAtOnce, "long_20s.mkv"), kAtOnce, true, kAtOnce, stopped)) {
            state.SkipWithError("a run did not end every row as meant");
            return;
        }
    }
    state.counters["held_mb"] = many[0];
    state.counters["held_1_row_mb"] = one[0];
    state.counters["per_row_kb"] = (many[0] - one[0]) * 1024 / (kRows - 1);
    state.counters["stop_8_mb"] = stopped[0];
    state.counters["listed_mb"] = many[1];
    state.counters["rows"] = many[2];
    state.counters["peak_mb"] = many[3];
    state.counters["end_block_ms"] = many[4];
    state.counters["idle_block_ms"] = many[5];
    state.counters["load"] = many[8];
    state.counters["held_file_mb"] = many[6];
    state.counters["held_anon_mb"] = many[7];
}
BENCHMARK(BM_RunMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
