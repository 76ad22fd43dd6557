// The conversion road (the controller over the real converter) converting
// eight 20 s 640x360 files through one profile ("AVI - 标准音频视频交错格式").
//
// BM_EightFiles: the wall time of the run with one file at a time against
// eight at once, both measured in the same run; "speedup" is one over the
// other (goal: at least 6.5 on 8 cores), "cores" the processors it may use. One
// file at a time runs on one processor, where its codecs get one thread
// each, as each of eight at once does on eight cores. Every output is
// decoded whole and checked.
//
// Run: build/bin/app_conversion_bench (on a quiet machine for the figures).

#include "app/conversion/TConversionController.h"
#include "bench/app/BenchRoadServices.h"
#include "bench/media/OneProcessor.h"
#include "bench/media/OutputCheck.h"
#include "media/TFFmpegLoader.h"
#include "platform/sys/MainThread.h"
#include "tests/support/FixturePath.h"
#include "tests/support/TTempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 8;
constexpr int kAviMenuEntry = 5; // "AVI视频"

// The eight inputs ("in/"), links to one clip under names of their own.
const TTempFolder& Folder() {
    static const TTempFolder folder;
    static const bool linked = [] {
        fs::create_directories(folder.Path() + "in");
        for (int i = 0; i < kFiles; ++i)
            folder.Link(FixturePath("long_20s.mkv"), "in/file" + std::to_string(i) + ".mkv");
        return true;
    }();
    (void)linked;
    return folder;
}

// Adds the eight files and converts them with AThreads at once, serving the
// GUI thread as the program's loop does; returns the run's wall time in seconds.
double Convert(int AThreads) {
    TBenchRoad road(Folder().Path() + "in");
    TConversionController& controller = road.Controller;
    const fs::path out = Folder().Path() + "out" + std::to_string(AThreads);
    fs::remove_all(out);
    fs::create_directories(out);
    controller.SetOutputFolder(out.string());
    controller.Initialize();
    controller.lxSkinImagesMenu1Change(kAviMenuEntry);
    controller.Button12Click();
    if (controller.Files().Count() != kFiles) throw std::runtime_error(controller.StatusText());

    controller.SetThreadCount(AThreads);
    const auto start = std::chrono::steady_clock::now();
    if (!controller.btnStartClick()) throw std::runtime_error(controller.StatusText());
    WaitServingFor([&] { return controller.State() == TRunState::Finished; }, -1, 5, false);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int outputs = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        CheckWholeOutput(entry.path().string(), 500, 20.0);
        ++outputs;
    }
    if (outputs != kFiles) throw std::runtime_error(std::to_string(outputs) + " outputs");
    return seconds;
}

void BM_EightFiles(benchmark::State& state) {
    double one = 0, eight = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            const OneProcessor pinned;
            one += Convert(1);
        }
        state.ResumeTiming();
        eight += Convert(kFiles);
    }
    state.counters["speedup"] = eight > 0 ? one / eight : 0;
    state.counters["one_s"] = one;
    state.counters["cores"] = UsableProcessors();
}
BENCHMARK(BM_EightFiles)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
