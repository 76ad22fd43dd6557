// BM_SkinCommandBesideBusyCores: the skin command as the window runs it once
// its dialog has closed (the skin applied, then its index kept in the
// settings file), against the same switch with the settings write left out,
// in turns over the same skins, in the same run, while a busy thread spins
// on every core. Each switch is measured by the GUI thread's own processor
// time and by the wall clock until the window has handled every message;
// the write the switch hands on is let finish before the next switch (as
// between two choices in the dialog), untimed.
//
// "cpu_ms" and "wall_ms" are the medians of the switch with its write,
// "base_cpu_ms" and "base_wall_ms" those without, "cpu_ratio" and
// "wall_ratio" the one over the other. Goal: both near 1 (the write costs
// the window nothing). "waited_cpu_ms", "waited_wall_ms" and
// "waited_wall_ratio" are, for comparison, the switch with the write made
// within the window's wait, read and written through the door as it was
// before. "busy_threads" and "load_1min" (the system's one-minute load
// average at the end) give the load beside.

#include "bench/BusyCores.h"
#include "bench/app/BenchProgram.h"
#include "platform/sys/MainThread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include <time.h>

namespace {

using TClock = std::chrono::steady_clock;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> AValues) {
    if (AValues.empty()) return 0;
    std::sort(AValues.begin(), AValues.end());
    return AValues[AValues.size() / 2];
}

void BM_SkinCommandBesideBusyCores(benchmark::State& state) {
    PrepareBenchProgram("0");
    THeadlessSession session(false);
    TBenchProgram program(session);
    TForm1& main = program.Main();
    TSettings& settings = main.Settings();
    // By variant: the write handed on, none, the write within the window's wait.
    std::vector<double> cpu[3], wall[3];
    int busy = 0;
    double load = 0;
    for (auto _ : state) {
        TBusyCores cores;
        busy = cores.Threads();
        int skin = 0;
        // Six rounds of the eleven skins; each step's variant turns, and the
        // next round starts one further, so every change of skin is measured
        // every way.
        for (int round = 0; round < 6; ++round)
            for (int step = 0; step < 11; ++step) {
                skin = (skin + 1) % 11;
                const int variant = (step + round) % 3;
                const double cpu0 = ThreadCpuMs();
                const TClock::time_point wall0 = TClock::now();
                if (!main.ApplySkin(skin)) state.SkipWithError("a skin did not load");
                if (variant == 0) settings.WriteSkinIndex(skin);
                if (variant == 2) {
                    // As the index was written before: read and written in one
                    // access, each half through the door, waited for.
                    settings.File().Update([&](TMemIniFile& ini, bool) {
                        ini.WriteString("Skin", "SetSkin", std::to_string(skin));
                        return true;
                    });
                }
                session.Pump();
                cpu[variant].push_back(ThreadCpuMs() - cpu0);
                wall[variant].push_back(
                    std::chrono::duration<double, std::milli>(TClock::now() - wall0).count());
                if (!WaitServingFor([&] { return !settings.File().Pending(); }, 30000))
                    state.SkipWithError("the settings write did not end");
            }
        load = TBusyCores::Load();
    }
    const double cpuMs = Median(cpu[0]), baseCpuMs = Median(cpu[1]);
    const double wallMs = Median(wall[0]), baseWallMs = Median(wall[1]);
    state.counters["cpu_ms"] = cpuMs;
    state.counters["wall_ms"] = wallMs;
    state.counters["base_cpu_ms"] = baseCpuMs;
    state.counters["base_wall_ms"] = baseWallMs;
    state.counters["cpu_ratio"] = baseCpuMs > 0 ? cpuMs / baseCpuMs : 0;
    state.counters["wall_ratio"] = baseWallMs > 0 ? wallMs / baseWallMs : 0;
    state.counters["waited_cpu_ms"] = Median(cpu[2]);
    state.counters["waited_wall_ms"] = Median(wall[2]);
    state.counters["waited_wall_ratio"] = baseWallMs > 0 ? Median(wall[2]) / baseWallMs : 0;
    state.counters["busy_threads"] = busy;
    state.counters["load_1min"] = load;
}
BENCHMARK(BM_SkinCommandBesideBusyCores)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
