// The memory of conversions 停止 let go, once they have ended: eight
// full-HD rows converting at once from a mount that stops answering while
// they convert. 停止 lets go of their workers, held in the kernel; when the
// mount answers again, each ends on its own and frees its task. What they
// freed should go back to the system as it does after a run that ended
// normally, and their ends should not hold the window.
//
// BM_LetGoMemory: the program, made as its start makes it under the headless
// window system in a child process of its own (in a mount namespace of its
// own, where it serves the mount), adds the eight rows through its folder
// dialog, starts them, hangs the mount once each converts, and clicks 停止.
// "before_mb" is its resident memory with the rows listed, before the start;
// "held_mb" the memory over that while the eight are let go; "after_mb" the
// same once every worker let go has ended and its row reads stopped;
// "stopped_mb" the same in a second child whose mount never stops answering,
// the eight stopped as they convert and ended at once, the baseline (goal: at
// most 60, mostly the media libraries loaded); "kept_mb" after_mb less
// stopped_mb, what the workers let go kept of what they freed (goal: at most
// 10; their heaps' free memory when large blocks are not mapped apart, some
// 40 to 120 MB); "let_go" the workers the stop let go (8).
// "end_block_ms" is the longest the GUI thread left its queue unserved from
// the mount's answer until the last worker had ended and a second more
// (goal: at most 100), beside "idle_block_ms", the same of the window idle
// for as long right after.
//
// It needs FUSE and the right to mount (root), as the tests over a hung
// mount do. Run: build/bin/app_run_bench --benchmark_filter=LetGoMemory

#include "app/conversion/TConversionController.h"
#include "bench/app/BenchProgram.h"
#include "bench/app/run/FullHdClip.h"
#include "bench/app/run/GuiBlockWatch.h"
#include "platform/sys/LeftThreads.h"
#include "platform/sys/MainThread.h"
#include "tests/support/HungMount.h"
#include "tests/support/ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kLetGoRows = 8;

// before_mb, held_mb, after_mb, let_go, end_block_ms, idle_block_ms
using TLetGoFigures = std::array<double, 6>;

// A mount serving kLetGoRows copies of the full-HD clip, made in this
// process's own mount namespace: call first thing in a child, before any
// thread starts.
std::unique_ptr<THungMount> MountFullHdRows(const std::string& AMountPoint) {
    const std::string error = EnterPrivateMountNamespace();
    if (!error.empty()) throw std::runtime_error(error);
    std::ostringstream bytes;
    bytes << std::ifstream(FullHdClip(), std::ios::binary).rdbuf();
    std::vector<TFuseEntry> entries;
    for (int i = 0; i < kLetGoRows; ++i)
        entries.push_back({"file" + std::to_string(100 + i) + ".mkv", bytes.str()});
    auto mount = std::make_unique<THungMount>(AMountPoint, entries);
    if (!mount->Error().empty()) throw std::runtime_error(mount->Error());
    return mount;
}

// Converts the rows on the mount at AMountPoint, all at once, and stops them
// once each converts; with AHang set, the mount stops answering first and
// answers again once the stop has let go of them.
TLetGoFigures ProgramLetsGoOfHeldRows(const std::string& AMountPoint, bool AHang) {
    const std::unique_ptr<THungMount> mount = MountFullHdRows(AMountPoint);
    PrepareBenchProgram("0");
    THeadlessSession session(false);
    TBenchProgram program(session);
    session.Pump();
    TConversionController& controller = program.Main().Controller();
    if (program.AddFolder(AMountPoint) != kLetGoRows) throw std::runtime_error("the rows were not added");
    controller.SetThreadCount(kLetGoRows);
    TGuiBlockWatch watch;
    TLetGoFigures figures{};
    const auto serveUntil = [&](const std::function<bool()>& ADone, const char* AWhat) {
        const bool done = WaitServingFor(
            [&] {
                session.Pump();
                return ADone();
            },
            600000, 1);
        if (!done) throw std::runtime_error(AWhat);
    };
    const auto serveFor = [&](int AMs) {
        WaitServingFor(
            [&] {
                session.Pump();
                return false;
            },
            AMs, 1);
    };
    const auto rowsRead = [&](const char* AText) {
        for (int i = 0; i < controller.Files().Count(); ++i)
            if (controller.Files().Text(i, fcProgress) != AText) return false;
        return true;
    };
    figures[0] = ResidentMb();
    program.Main().btnStartClick(nullptr);
    serveUntil(
        [&] {
            for (int i = 0; i < controller.Files().Count(); ++i)
                if (controller.Files().Text(i, fcProgress).empty()) return false;
            return true;
        },
        "the rows did not all start");
    if (AHang) {
        mount->Hang();
        serveUntil([&] { return mount->HeldRequests() >= kLetGoRows; }, "the rows' reads did not all wait");
    }
    program.Main().btnStopClick(nullptr);
    serveUntil([&] { return controller.State() == TRunState::Finished; }, "the stopped run did not end");
    figures[3] = ThreadsLeftRunning();
    serveFor(500);
    figures[1] = ResidentMb() - figures[0];
    watch.Begin();
    mount->Answer();
    serveUntil([&] { return ThreadsLeftRunning() == 0 && rowsRead(StoppedProgressText); },
               "the workers let go did not end");
    // Each frees its task as it ends, after it is off the list.
    serveFor(1000);
    figures[4] = watch.End();
    figures[5] = watch.IdleLikeTheLast([&] { session.Pump(); });
    figures[2] = ResidentMb() - figures[0];
    return figures;
}

void BM_LetGoMemory(benchmark::State& state) {
    if (!FuseAvailable()) {
        state.SkipWithError("no FUSE here: /dev/fuse and root are needed");
        return;
    }
    static const TTempFolder folder;
    const std::string mountPoint = folder.Path() + "mnt";
    FullHdClip();
    TLetGoFigures held{}, stopped{};
    for (auto _ : state) {
        const auto run = [&](bool AHang, TLetGoFigures& AFigures) {
            return FiguresInChild<std::tuple_size_v<TLetGoFigures>>(
                [&] { return ProgramLetsGoOfHeldRows(mountPoint, AHang); }, AFigures);
        };
        if (!run(false, stopped) || !run(true, held)) {
            state.SkipWithError("a run did not end as meant");
            return;
        }
    }
    state.counters["before_mb"] = held[0];
    state.counters["held_mb"] = held[1];
    state.counters["after_mb"] = held[2];
    state.counters["stopped_mb"] = stopped[2];
    state.counters["kept_mb"] = held[2] - stopped[2];
    state.counters["let_go"] = held[3];
    state.counters["end_block_ms"] = held[4];
    state.counters["idle_block_ms"] = held[5];
}
BENCHMARK(BM_LetGoMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
