// Adding a folder of 500 media files to the conversion list (the controller
// over the real converter, as the program's "添加整个目录" does), against
// probing the same 500 files with the prober alone, the least any add must
// do, measured in the same run.
//
// BM_AddFolder: "vs_probe" is the add's time over the probing's; "seconds"
// the add's own time (goal: at most 3), "peak_mb" the process's largest
// resident memory during the add (goal: at most 150 for the whole program)
// and "growth_mb" how much of it the add took, "rows" the rows added. The
// program's window is not part of it (the main window's benchmark measures
// its memory at idle).
//
// Run: build/bin/app_add_bench

#include "app/conversion/TConversionController.h"
#include "bench/app/BenchRoadServices.h"
#include "media/TFFmpegLoader.h"
#include "media/prober/TAVProbe.h"
#include "tests/support/FixturePath.h"
#include "tests/support/TTempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 500;

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point AFrom) {
    return std::chrono::duration<double>(TClock::now() - AFrom).count();
}

// The 500 inputs ("in/"), links to one clip under names of their own.
const TTempFolder& Folder() {
    static const TTempFolder folder;
    static const bool linked = [] {
        fs::create_directories(folder.Path() + "in");
        fs::create_directories(folder.Path() + "out");
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "in/file%03d.mkv", i);
            folder.Link(FixturePath("clip_3s.mkv"), name);
        }
        return true;
    }();
    (void)linked;
    return folder;
}

// A figure of /proc/self/status in megabytes: "VmHWM:" the largest resident
// memory since the last reset, "VmRSS:" the resident memory now.
double StatusMegabytes(const std::string& AKey) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(AKey)) return std::stod(line.substr(AKey.size())) / 1024.0;
    return 0;
}

void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_AddFolder(benchmark::State& state) {
    if (!FFLoader.Load(ComponentLibraries)) {
        state.SkipWithError(FFLoader.LastErrMsg().c_str());
        return;
    }
    const std::string in = Folder().Path() + "in";
    double add = 0, probe = 0, peak = 0, before = 0;
    int rows = 0;
    for (auto _ : state) {
        {
            TBenchRoad road(Folder().Path() + "in");
            TConversionController& controller = road.Controller;
            controller.SetOutputFolder(Folder().Path() + "out");
            controller.Initialize();
            ResetPeak();
            before = StatusMegabytes("VmRSS:");
            const auto start = TClock::now();
            controller.Button12Click();
            add = Seconds(start);
            peak = StatusMegabytes("VmHWM:");
            rows = controller.Files().Count();
            if (rows != kFiles) throw std::runtime_error(controller.StatusText());
        }
        state.PauseTiming();
        TAVProbe probeOnly;
        const auto start = TClock::now();
        for (const auto& entry : fs::directory_iterator(in))
            if (!probeOnly.LoadFile(entry.path().string())) throw std::runtime_error(probeOnly.LastErrMsg());
        probe = Seconds(start);
        state.ResumeTiming();
    }
    state.counters["vs_probe"] = probe > 0 ? add / probe : 0;
    state.counters["seconds"] = add;
    state.counters["peak_mb"] = peak;
    state.counters["growth_mb"] = peak - before;
    state.counters["rows"] = rows;
}
BENCHMARK(BM_AddFolder)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
