// Adding a folder of 500 media files to the conversion list (the controller
// over the real converter, as the program's "添加整个目录" does), against
// probing the same 500 files with the prober alone, the least any add must
// do, measured in the same run.
//
// BM_AddFolder: "vs_probe" is the add's time over the probing's (goal: at
// most 3), the median of three rounds, "cpu_vs_probe" the window thread's
// processor time for the add over the probing's (the probes run off that
// thread); "gui_cpu_ms" that processor time itself (the median), "seconds"
// the first add's own time, "peak_mb" the process's largest resident memory
// during it and "growth_mb" how much of it the add took, "rows" the rows
// added. The program's window is not part of it. BM_AddFolder/1 takes the
// same figures beside a busy thread on every core, add and probing alike.
//
// BM_ProgramAddsAFolder: the same folder added by the whole program, made as
// its start makes it under the headless window system, through its command
// and folder dialog, in a child process that nothing else has grown.
// "peak_mb" is that process's largest resident memory from its start to the
// end of the add (goal: at most 150), "idle_mb" its resident memory before
// the add, "ratio" the one over the other; "seconds" and "rows" the add's.
// The program under X11 takes about 8 MB more (the window system's
// libraries and shared pictures). "cleared_mb" is its resident memory once
// the list is cleared again and it idles, "cleared_vs_idle_mb" that less
// "idle_mb" (goal: at most 50, the media libraries it has loaded).
//
// BM_ProgramConvertsAndClears: the same program adds eight clips, converts
// them and clears the list: "finished_mb" its resident memory when the run
// has finished, "cleared_mb" once the list is cleared, "cleared_vs_idle_mb"
// that less "idle_mb" (goal: at most 50).
//
// Run: build/bin/app_add_bench

#include "app/conversion/TConversionController.h"
#include "bench/BusyCores.h"
#include "bench/app/BenchProgram.h"
#include "bench/app/BenchRoadServices.h"
#include "media/TFFmpegLoader.h"
#include "media/prober/TAVProbe.h"
#include "platform/sys/MainThread.h"
#include "tests/support/FixturePath.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/TTempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <time.h>
#include <unistd.h>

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

void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Processor time of the calling thread: the add and the probing run on it,
// and a busy machine stretches their wall time unevenly.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> AValues) {
    std::sort(AValues.begin(), AValues.end());
    return AValues.empty() ? 0 : AValues[AValues.size() / 2];
}

void BM_AddFolder(benchmark::State& state) {
    if (!FFLoader.Load(ComponentLibraries)) {
        state.SkipWithError(FFLoader.LastErrMsg().c_str());
        return;
    }
    const std::string in = Folder().Path() + "in";
    std::optional<TBusyCores> busy;
    if (state.range(0) != 0) busy.emplace();
    constexpr int kRounds = 3;
    std::vector<double> ratios, cpuRatios, guiCpu;
    double add = 0, peak = 0, before = 0;
    int rows = 0;
    for (auto _ : state) {
        // Rounds of the add and the probing, one after the other; the median
        // ratio is reported.
        for (int round = 0; round < kRounds; ++round) {
            double addCpu = 0, addWall = 0;
            {
                TBenchRoad road(Folder().Path() + "in");
                TConversionController& controller = road.Controller;
                controller.SetOutputFolder(Folder().Path() + "out");
                controller.Initialize();
                if (round == 0) {
                    ResetPeak();
                    before = StatusMegabytes("VmRSS:");
                }
                const auto start = TClock::now();
                const double cpu = ThreadSeconds();
                controller.Button12Click();
                addCpu = ThreadSeconds() - cpu;
                addWall = Seconds(start);
                guiCpu.push_back(addCpu * 1000);
                if (round == 0) {
                    add = addWall;
                    peak = StatusMegabytes("VmHWM:");
                }
                rows = controller.Files().Count();
                if (rows != kFiles) throw std::runtime_error(controller.StatusText());
            }
            state.PauseTiming();
            TAVProbe probeOnly;
            const auto start = TClock::now();
            const double cpu = ThreadSeconds();
            for (const auto& entry : fs::directory_iterator(in))
                if (!probeOnly.LoadFile(entry.path().string()))
                    throw std::runtime_error(probeOnly.LastErrMsg());
            const double probeCpu = ThreadSeconds() - cpu;
            const double probeWall = Seconds(start);
            ratios.push_back(probeWall > 0 ? addWall / probeWall : 0);
            cpuRatios.push_back(probeCpu > 0 ? addCpu / probeCpu : 0);
            state.ResumeTiming();
        }
    }
    state.counters["vs_probe"] = Median(ratios);
    state.counters["cpu_vs_probe"] = Median(cpuRatios);
    state.counters["gui_cpu_ms"] = Median(guiCpu);
    state.counters["seconds"] = add;
    state.counters["peak_mb"] = peak;
    state.counters["growth_mb"] = peak - before;
    state.counters["rows"] = rows;
}
// The figures of the program, made in a child: idle, peak, seconds and rows
// of the add, the resident memory once the list is cleared again, and when a
// run was asked for, once it had finished.
using TProgramFigures = std::array<double, 6>;

TProgramFigures ProgramAddsTheFolder(const std::string& AFolder, bool AConvert) {
    PrepareBenchProgram("0");
    THeadlessSession session(false);
    TBenchProgram program(session);
    session.Pump();
    TProgramFigures figures{};
    figures[0] = StatusMegabytes("VmRSS:");
    ChooseFolderWhenAsked(AFolder);
    const auto start = TClock::now();
    TConversionController& controller = program.Main().Controller();
    controller.Button12Click();
    session.Pump();
    figures[2] = Seconds(start);
    figures[1] = StatusMegabytes("VmHWM:");
    figures[3] = controller.Files().Count();
    if (AConvert) {
        program.Main().btnStartClick(nullptr);
        const bool finished = WaitServingFor(
            [&] {
                session.Pump();
                return controller.State() == TRunState::Finished;
            },
            600000);
        if (!finished) throw std::runtime_error("the run did not finish");
        session.Pump();
        figures[5] = StatusMegabytes("VmRSS:");
    }
    // The clear command, as the user gives it; the program idles after it.
    program.Main().btnClearClick(nullptr);
    session.Pump();
    figures[4] = StatusMegabytes("VmRSS:");
    return figures;
}

// The program's figures, made in a child that nothing else has grown.
bool ProgramFiguresInChild(const std::string& AFolder, bool AConvert, TProgramFigures& AFigures) {
    return FiguresInChild<std::tuple_size_v<TProgramFigures>>(
        [&] { return ProgramAddsTheFolder(AFolder, AConvert); }, AFigures);
}

void BM_ProgramAddsAFolder(benchmark::State& state) {
    TProgramFigures figures{};
    for (auto _ : state)
        if (!ProgramFiguresInChild(Folder().Path() + "in", false, figures)) {
            state.SkipWithError("the program's add did not finish");
            return;
        }
    if (figures[3] != kFiles) state.SkipWithError("the program did not add every file");
    state.counters["idle_mb"] = figures[0];
    state.counters["peak_mb"] = figures[1];
    state.counters["ratio"] = figures[0] > 0 ? figures[1] / figures[0] : 0;
    state.counters["seconds"] = figures[2];
    state.counters["rows"] = figures[3];
    state.counters["cleared_mb"] = figures[4];
    state.counters["cleared_vs_idle_mb"] = figures[4] - figures[0];
}

// Eight of the clips ("few/"), for a run.
std::string FewFiles() {
    static const std::string folder = [] {
        fs::create_directories(Folder().Path() + "few");
        for (int i = 0; i < 8; ++i)
            Folder().Link(FixturePath("clip_3s.mkv"), "few/file" + std::to_string(i) + ".mkv");
        return Folder().Path() + "few";
    }();
    return folder;
}

void BM_ProgramConvertsAndClears(benchmark::State& state) {
    TProgramFigures figures{};
    for (auto _ : state)
        if (!ProgramFiguresInChild(FewFiles(), true, figures)) {
            state.SkipWithError("the program's run did not finish");
            return;
        }
    state.counters["idle_mb"] = figures[0];
    state.counters["finished_mb"] = figures[5];
    state.counters["cleared_mb"] = figures[4];
    state.counters["cleared_vs_idle_mb"] = figures[4] - figures[0];
    state.counters["rows"] = figures[3];
}
// The program's first: its child is forked from a process no other benchmark has grown yet.
BENCHMARK(BM_ProgramAddsAFolder)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ProgramConvertsAndClears)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AddFolder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
