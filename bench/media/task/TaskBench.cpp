// The task component converting eight 20 s 640x360 clips to mpeg4 + mp2
// (long enough that conversion, not the fixed cost of a run, is measured).
//
// BM_EightTasks: the wall time with one task at a time against eight at
// once, measured in the same run; "speedup" is one over the other (goal: at
// least 6.5 on 8 cores), "cores" the processors it may use. One task at a time
// runs on one processor, where its codecs get one thread each, as each of
// eight at once does on eight cores. "cpu_ratio" is the processor time the
// eight at once burn over what one at a time burns (goal: near 1), and
// "peak_threads" the most threads the process had during the eight at once
// (about one per task when the cores are shared before the codecs open).
// Every output is decoded whole and checked.
//
// BM_GuiCallLatency: while the eight tasks report every 100 ms, another
// thread keeps calling into the GUI thread; "p99_ms" is the 99th percentile
// of those calls' round trips (goal: under 50 ms).
//
// Run: build/bin/media_task_bench (on a quiet machine for the figures).

#include "bench/media/OneProcessor.h"
#include "bench/media/OutputCheck.h"
#include "media/TFFmpegLoader.h"
#include "media/task/TZorvexion.h"
#include "platform/sys/MainThread.h"
#include "tests/support/FixturePath.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTasks = 8;

struct BenchFolder {
    fs::path Path = fs::temp_directory_path() / ("duva-task-bench-" + std::to_string(getpid()));
    BenchFolder() { fs::create_directories(Path); }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(Path, ignored);
    }
};

const BenchFolder& Folder() {
    static const BenchFolder folder;
    return folder;
}

// The threads the process has now.
int ThreadsNow() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Threads:")) return std::stoi(line.substr(8));
    return 0;
}

// Processor time of the whole process so far, in seconds.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

struct RunFigures {
    double Wall = 0, Cpu = 0;
    int PeakThreads = 0;
};

std::string OutputFile(int AIndex) {
    return (Folder().Path / ("out" + std::to_string(AIndex) + ".avi")).string();
}

// Runs the eight conversions with AThreads at once, serving the GUI thread
// as the application's loop would, and checks every output.
RunFigures Convert(int AThreads, int AProgressInterval = 100) {
    TZorvexion c;
    if (!c.LoadAVLib(FFLoader.LibraryPath())) throw std::runtime_error(c.LastErrMsg());
    c.SetProgressInterval(AProgressInterval);
    c.SetOnProgress([](TCustomZorvexion*, PProgressInfo) {});
    std::atomic<bool> done{false};
    c.SetOnTerminate([&](TCustomZorvexion*, const TTerminateInfo& AInfo) {
        if (AInfo.TaskIndex == -1) done = true;
    });
    for (int i = 0; i < kTasks; ++i) {
        const int index = c.AddTask(FixturePath("long_20s.mkv"));
        if (index < 0) throw std::runtime_error(c.LastErrMsg());
        TOutputOptions o;
        o.VideoCodec = "mpeg4";
        o.AudioCodec = "mp2";
        if (!c.SetOutputFile(index, OutputFile(i), &o)) throw std::runtime_error(c.LastErrMsg());
    }
    RunFigures figures;
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    c.Start(AThreads);
    WaitServingFor(
        [&] {
            figures.PeakThreads = std::max(figures.PeakThreads, ThreadsNow());
            return done.load();
        },
        -1, 5, false);
    figures.Wall = std::chrono::duration<double>(Clock::now() - start).count();
    figures.Cpu = CpuSeconds() - cpu;
    for (int i = 0; i < kTasks; ++i)
        CheckWholeOutput(OutputFile(i), 500, 20.0);
    return figures;
}

void BM_EightTasks(benchmark::State& state) {
    RunFigures one, eight;
    for (auto _ : state) {
        state.PauseTiming();
        {
            const OneProcessor pinned;
            one = Convert(1);
        }
        state.ResumeTiming();
        eight = Convert(kTasks);
    }
    state.counters["speedup"] = eight.Wall > 0 ? one.Wall / eight.Wall : 0;
    state.counters["cpu_ratio"] = one.Cpu > 0 ? eight.Cpu / one.Cpu : 0;
    state.counters["peak_threads"] = eight.PeakThreads;
    state.counters["cores"] = UsableProcessors();
}
BENCHMARK(BM_EightTasks)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_GuiCallLatency(benchmark::State& state) {
    std::vector<double> latencies;
    for (auto _ : state) {
        std::atomic<bool> running{true}, stopped{false};
        std::thread caller([&] {
            while (running) {
                const auto start = Clock::now();
                CallInMainThread([] {});
                latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            stopped = true;
        });
        Convert(kTasks, 100);
        running = false;
        // The caller's last call may still need the GUI thread.
        WaitServingFor([&] { return stopped.load(); });
        caller.join();
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["p99_ms"] = latencies.empty() ? 0 : latencies[latencies.size() * 99 / 100];
    state.counters["calls"] = double(latencies.size());
    state.counters["cores"] = UsableProcessors();
}
BENCHMARK(BM_GuiCallLatency)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
