// Listing a folder of 20,000 entries as the shell views do (read, stat, sort
// folders first in natural order), against a bare readdir of the same folder
// measured in the same run; and folders of 50,000 and 300,000 listed by the
// window, through the door to the file system, against the same listing
// made directly on a thread of its own, with every core kept busy beside
// them. The folders are made in a temporary place and removed afterwards.

#include "bench/BusyCores.h"
#include "platform/sys/TFileDoor.h"
#include "skin/dialogs/shell/ShellEnumeration.h"
#include "skin/dialogs/shell/ShellSort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>

namespace {

constexpr int kEntries = 20000;
constexpr int kDoorEntries = 50000;

class TBigFolder {
public:
    explicit TBigFolder(int Entries = kEntries) {
        std::string pattern = (std::filesystem::temp_directory_path() / "duva-bench-XXXXXX").string();
        FPath = mkdtemp(pattern.data()) ? pattern : std::string();
        for (int i = 0; i < Entries; ++i) {
            std::string name = (i % 20 == 0 ? "Folder " : "clip ") + std::to_string(Entries - i);
            if (i % 20 == 0)
                std::filesystem::create_directory(FPath + "/" + name);
            else
                std::ofstream(FPath + "/" + name + ".avi") << i;
        }
    }
    ~TBigFolder() {
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

TBigFolder& Folder() {
    static TBigFolder folder;
    return folder;
}

// The best of a few bare readdir passes over the folder.
double ReaddirSeconds() {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        DIR* dir = opendir(Folder().Path().c_str());
        size_t n = 0;
        while (dirent* e = readdir(dir))
            n += e->d_name[0] != 0;
        closedir(dir);
        benchmark::DoNotOptimize(n);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void BM_ListAndSort20000(benchmark::State& state) {
    double baseline = ReaddirSeconds();
    double best = 1e9;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        TShellListing listing = ListDirectory(Folder().Path(), {otFolders, otNonFolders});
        SortShellItems(listing.Items);
        benchmark::DoNotOptimize(listing.Items.data());
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (listing.Items.size() != static_cast<size_t>(kEntries)) state.SkipWithError("wrong entry count");
    }
    state.counters["seconds"] = best;
    state.counters["vs_readdir"] = best / baseline;
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_SortBySize20000(benchmark::State& state) {
    TShellListing listing = ListDirectory(Folder().Path(), {otFolders, otNonFolders});
    for (auto _ : state) {
        std::vector<TShellItem> items = listing.Items;
        SortShellItems(items, scSize, true);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

// A thread's own processor time, in seconds.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double Seconds(std::chrono::steady_clock::duration Duration) {
    return std::chrono::duration<double>(Duration).count();
}

// The window's listing (on the GUI thread, through the door) against the
// same listing made directly on a thread of its own, in turns, the best of
// each, with the machine kept busy beside them: by the time the caller
// waits and by the processor time of the thread that lists.
void DoorListing(benchmark::State& state, int Entries) {
    TBigFolder folder(Entries);
    const TShellObjectTypes types{otFolders, otNonFolders};
    TBusyCores busy;
    double direct = 1e9, door = 1e9, directCpu = 1e9, doorCpu = 1e9;
    for (auto _ : state) {
        size_t count = 0;
        double cpu = 0;
        auto t0 = std::chrono::steady_clock::now();
        std::thread([&] {
            const double c0 = ThreadCpuSeconds();
            count = ListDirectoryHere(folder.Path(), types).Items.size();
            cpu = ThreadCpuSeconds() - c0;
        }).join();
        direct = std::min(direct, Seconds(std::chrono::steady_clock::now() - t0));
        directCpu = std::min(directCpu, cpu);
        if (count != static_cast<size_t>(Entries)) state.SkipWithError("wrong entry count, listed directly");

        t0 = std::chrono::steady_clock::now();
        const std::optional<size_t> listed = TFileDoor::Instance().Run<size_t>(folder.Path(), [&] {
            const double c0 = ThreadCpuSeconds();
            const size_t n = ListDirectoryHere(folder.Path(), types).Items.size();
            cpu = ThreadCpuSeconds() - c0;
            return n;
        });
        door = std::min(door, Seconds(std::chrono::steady_clock::now() - t0));
        doorCpu = std::min(doorCpu, cpu);
        if (listed != static_cast<size_t>(Entries)) state.SkipWithError("wrong entry count through the door");
    }
    state.counters["direct_ms"] = direct * 1000;
    state.counters["door_ms"] = door * 1000;
    state.counters["door_vs_direct"] = door / direct;
    state.counters["door_cpu_vs_direct"] = doorCpu / directCpu;
    state.counters["busy_threads"] = static_cast<double>(busy.Threads());
    state.counters["load_average"] = TBusyCores::Load();
}

void BM_DoorListing50000(benchmark::State& state) {
    DoorListing(state, kDoorEntries);
}

void BM_DoorListing300000(benchmark::State& state) {
    DoorListing(state, 300000);
}

} // namespace

BENCHMARK(BM_DoorListing50000)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_DoorListing300000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ListAndSort20000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortBySize20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
