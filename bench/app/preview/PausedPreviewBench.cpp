// The preview standing paused on a row's first picture, as it does once a
// row is selected, against the same preview playing: how often the
// program's threads other than the GUI thread wake, measured in the same run.
//
// BM_PausedPreview: the whole program, made as its start makes it under the
// headless window system, adds a folder holding one 20 s clip through its
// command and folder dialog; the row is selected and the preview opens
// paused. "paused" is the context switches of every thread but the GUI
// thread over 5 s while nothing happens (goal: at most 10), "playing" the
// same over 5 s of playback, "ratio" the one over the other. "paused_cpu_ms"
// is the processor time the process took over the paused 5 s.
//
// Run: build/bin/app_preview_bench

#include "app/TForm1Preview.h"
#include "bench/app/BenchProgram.h"
#include "platform/sys/MainThread.h"
#include "tests/support/FixturePath.h"
#include "tests/support/TTempFolder.h"
#include "tests/support/ThreadSwitches.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace {

constexpr int kSeconds = 5;

// Paused switches, playing switches, paused processor milliseconds.
using TFigures = std::array<double, 3>;

double ProcessMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Switches of every thread but this one over kSeconds; AServe keeps the GUI
// thread serving meanwhile (playback hands positions to it).
long SwitchesOver(bool AServe) {
    const std::set<long> gui = {long(gettid())};
    const auto first = ThreadSwitches();
    if (AServe)
        WaitServingFor([] { return false; }, kSeconds * 1000);
    else
        std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
    return SwitchesBetween(first, ThreadSwitches(), gui);
}

TFigures Measure(const std::string& AFolder) {
    // The player's drivers: no sound card, no display (a value given stays).
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    PrepareBenchProgram("0");
    THeadlessSession session(false);
    TBenchProgram program(session);
    session.Pump();
    ChooseFolderWhenAsked(AFolder);
    program.Main().Controller().Button12Click();
    session.Pump();
    TCustomPlayer& player = program.Main().Preview().VIDedazu();
    const bool shown = WaitServingFor(
        [&] {
            session.Pump();
            return player.Paused() && player.CurrentPTS() == 0;
        },
        10000);
    if (!shown) throw std::runtime_error("the preview did not show the row's first picture");
    WaitServingFor([] { return false; }, 500); // the open's pictures decoded
    TFigures figures{};
    const double cpu = ProcessMs();
    figures[0] = double(SwitchesOver(false));
    figures[2] = ProcessMs() - cpu;
    player.Resume();
    figures[1] = double(SwitchesOver(true));
    player.Stop(true);
    return figures;
}

// A folder holding one 20 s clip.
const TTempFolder& Folder() {
    static const TTempFolder folder;
    static const bool linked = (folder.Link(FixturePath("long_20s.mkv"), "long_20s.mkv"), true);
    (void)linked;
    return folder;
}

void BM_PausedPreview(benchmark::State& state) {
    TFigures figures{};
    for (auto _ : state)
        if (!FiguresInChild<3>([] { return Measure(Folder().Path()); }, figures)) {
            state.SkipWithError("the preview did not play");
            return;
        }
    state.counters["paused"] = figures[0];
    state.counters["playing"] = figures[1];
    state.counters["ratio"] = figures[1] > 0 ? figures[0] / figures[1] : 0;
    state.counters["paused_cpu_ms"] = figures[2];
}
BENCHMARK(BM_PausedPreview)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
