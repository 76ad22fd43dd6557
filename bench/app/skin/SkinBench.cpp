// The program's skins under the headless window system: the program made as
// its start makes it (splash, main window, about box, options form, settings
// form), each figure against a baseline measured in the same run.
//
// BM_IdleMemory (first, in a process nothing else has grown yet): the
// resident set once the program is made in its stored skin and idle. "mb" is
// that resident set, "baseline_mb" the process's before the program was made
// (registrations done), "ratio" the one over the other. Goal: under 80 MB.
// BM_SkinCycleMemory: what a round of the eleven skins leaves behind. The
// program starts in the first skin and switches through every other one and
// back, twice. "start_mb" is the resident set before, "cycle_mb" after the
// first round, "growth_mb" the difference, "second_growth_mb" what the second
// round adds, "ratio" cycle_mb over start_mb. Goal: growth under 10 MB (the
// skins no longer shown, and their fonts, are released).
// BM_SkinSwitch: one switch to another of the program's skins, as the skin
// command makes it (load, announcement to every form and control, frames and
// repaint), round the eleven skins. "ms" is one switch, "ratio" its time over
// a full repaint of the main window in the built-in look. Goal: under 100 ms.
// BM_SkinSwitchOnX11: the same switch on a private X server (Xvfb), each
// frame sent to the display and a round trip after it, so "wall_ms" lasts
// until the server has had all of it; "cpu_ms" is the GUI thread's
// processor time. The baselines are a full repaint of the main window in
// the skin it has, measured the same way, alternating with the switches:
// "cpu_ratio" and "wall_ratio" are the medians of the one over the other.
// BM_SkinDialogCloseOnX11: the skin command on a private X server, its
// dialog answered by Down and Return (a switch to the next skin), against
// the same dialog answered by Down and Escape (no switch), in turns. The
// dialog's close is timed from the key's arrival until the server has its
// window unmapped, as another program (a screen) sees it: "close_ms" after
// Return, "base_close_ms" after Escape, "close_ratio" the one over the
// other (goal: near 1: the switch waits until the dialog has gone);
// "command_ms" until the command has switched and the server has all of it.
// BM_StartCpu: the program's start in its stored skin, from the making of
// its forms to the main window's first paint, by the GUI thread's processor
// time (the splash's wait costs none), median of five starts. "cpu_ms" is
// that time, "base_cpu_ms" the same thread's time to make and first paint
// an empty form of the main window's size, "cpu_ratio" the one over the
// other.

#include "bench/app/BenchProgram.h"
#include "bench/app/skin/TUnmapWatch.h"
#include "platform/backend/x11/TX11Backend.h"
#include "platform/vcl/TApplication.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinConst.h"
#include "platform/win/WindowBackend.h"
#include "skin/dialogs/skinselect/TlxSelectSkinDlgForm.h"
#include "skin/engine/SkinData.h"
#include "tests/platform/backend/x11/TXvfbServer.h"
#include "tests/support/ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <time.h>

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point AFrom) {
    return std::chrono::duration<double>(TClock::now() - AFrom).count();
}

void BM_IdleMemory(benchmark::State& state) {
    PrepareBenchProgram("0");
    THeadlessSession session(false);
    session.Pump();
    const double before = ResidentMb();
    double after = 0;
    for (auto _ : state) {
        TBenchProgram program(session);
        session.Pump(); // idle: every message handled
        after = ResidentMb();
        if (!program.Main().lxSkinData1 || program.Main().lxSkinData1->Empty)
            state.SkipWithError("the stored skin did not load");
    }
    state.counters["mb"] = after;
    state.counters["baseline_mb"] = before;
    state.counters["ratio"] = before > 0 ? after / before : 0;
}
BENCHMARK(BM_IdleMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_SkinCycleMemory(benchmark::State& state) {
    PrepareBenchProgram("0");
    THeadlessSession session(false);
    TBenchProgram program(session);
    auto round = [&] {
        for (int skin = 1; skin <= 11; ++skin) {
            if (!program.Main().ApplySkin(skin % 11)) state.SkipWithError("a skin did not load");
            session.Pump();
        }
    };
    double start = 0, first = 0, second = 0;
    for (auto _ : state) {
        start = ResidentMb();
        round();
        first = ResidentMb();
        round();
        second = ResidentMb();
    }
    state.counters["start_mb"] = start;
    state.counters["cycle_mb"] = first;
    state.counters["growth_mb"] = first - start;
    state.counters["second_growth_mb"] = second - first;
    state.counters["ratio"] = start > 0 ? first / start : 0;
}
BENCHMARK(BM_SkinCycleMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

double TimeRepaint(THeadlessSession& ASession, TForm* AForm) {
    const auto start = TClock::now();
    RedrawWindow(AForm->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ASession.Pump();
    return Seconds(start);
}

void BM_SkinSwitch(benchmark::State& state) {
    PrepareBenchProgram("99"); // no such skin: the program starts in the built-in look
    THeadlessSession session(false);
    TBenchProgram program(session);
    double repaint = 0;
    for (int i = 0; i < 50; ++i)
        repaint += TimeRepaint(session, &program.Main());
    repaint /= 50;
    double switching = 0;
    int skin = 0;
    for (auto _ : state) {
        const auto start = TClock::now();
        const bool applied = program.Main().ApplySkin(skin);
        session.Pump();
        switching += Seconds(start);
        if (!applied) state.SkipWithError("a skin did not load");
        skin = (skin + 1) % 11;
    }
    const double perSwitch = switching / static_cast<double>(state.iterations());
    state.counters["ms"] = 1000 * perSwitch;
    state.counters["repaint_ms"] = 1000 * repaint;
    state.counters["ratio"] = repaint > 0 ? perSwitch / repaint : 0;
}
BENCHMARK(BM_SkinSwitch)->Unit(benchmark::kMillisecond)->Iterations(55)->UseRealTime();

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> AValues) {
    std::sort(AValues.begin(), AValues.end());
    return AValues.empty() ? 0 : AValues[AValues.size() / 2];
}

void BM_StartCpu(benchmark::State& state) {
    PrepareBenchProgram("0");
    THeadlessSession session(false);
    std::vector<double> start, base;
    for (auto _ : state) {
        double cpu0 = ThreadCpuMs();
        int width = 0, height = 0;
        {
            TBenchProgram program(session); // shown and painted
            start.push_back(ThreadCpuMs() - cpu0);
            width = program.Main().Width();
            height = program.Main().Height();
        }
        cpu0 = ThreadCpuMs();
        auto* empty = new TForm(nullptr);
        empty->SetBounds(0, 0, width, height);
        empty->Show();
        session.Pump();
        base.push_back(ThreadCpuMs() - cpu0);
        empty->Free();
        session.Pump();
    }
    const double cpuMs = Median(start), baseMs = Median(base);
    state.counters["cpu_ms"] = cpuMs;
    state.counters["base_cpu_ms"] = baseMs;
    state.counters["cpu_ratio"] = baseMs > 0 ? cpuMs / baseMs : 0;
}
BENCHMARK(BM_StartCpu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The program's window system on a private X server, its settings prepared.
TX11Backend* StartProgramOn(TXvfbServer& AServer) {
    PrepareBenchProgram("0");
    auto backend = std::make_unique<TX11Backend>(AServer.Display().c_str());
    TX11Backend* x11 = backend.get();
    InitWindowSystem(std::move(backend));
    Application->Initialize();
    return x11;
}

// The program's forms made and its main window shown on the server while
// it lives, freed after.
class TShownProgram {
public:
    explicit TShownProgram(TX11Backend* AX11) {
        if (!Startup.CreateForms()) std::abort();
        Startup.WaitForSplash();
        Startup.Form1->Show();
        Startup.Form1->Controller().SetAfterConversion(TAfterConversion::Nothing);
        PumpPendingMessages();
        AX11->Sync();
    }
    ~TShownProgram() {
        Startup.Form6->Free();
        Startup.Form5->Free();
        Startup.Form2->Free();
        Startup.Form1->Free();
        PumpPendingMessages();
    }
    TShownProgram(const TShownProgram&) = delete;
    TShownProgram& operator=(const TShownProgram&) = delete;
    TForm1& Main() { return *Startup.Form1; }

    TProgramStartup Startup;
};

void BM_SkinSwitchOnX11(benchmark::State& state) {
    if (!TXvfbServer::Installed()) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    TXvfbServer server;
    TX11Backend* x11 = StartProgramOn(server);
    std::vector<double> cpu, wall, baseCpu, baseWall;
    {
        TShownProgram program(x11);
        auto measure = [&](std::vector<double>& ACpu, std::vector<double>& AWall, auto AStep) {
            const double cpu0 = ThreadCpuMs();
            const auto wall0 = TClock::now();
            AStep();
            PumpPendingMessages();
            x11->Sync();
            ACpu.push_back(ThreadCpuMs() - cpu0);
            AWall.push_back(1000 * Seconds(wall0));
        };
        int skin = 0;
        for (auto _ : state)
            for (int i = 0; i < 11; ++i) {
                skin = (skin + 1) % 11;
                measure(cpu, wall, [&] {
                    if (!program.Main().ApplySkin(skin)) state.SkipWithError("a skin did not load");
                });
                measure(baseCpu, baseWall, [&] {
                    RedrawWindow(program.Main().Handle(), nullptr, nullptr,
                                 RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
                });
            }
    }
    DoneWindowSystem();
    const double cpuMs = Median(cpu), wallMs = Median(wall);
    state.counters["cpu_ms"] = cpuMs;
    state.counters["wall_ms"] = wallMs;
    state.counters["base_cpu_ms"] = Median(baseCpu);
    state.counters["base_wall_ms"] = Median(baseWall);
    state.counters["cpu_ratio"] = Median(baseCpu) > 0 ? cpuMs / Median(baseCpu) : 0;
    state.counters["wall_ratio"] = Median(baseWall) > 0 ? wallMs / Median(baseWall) : 0;
}
BENCHMARK(BM_SkinSwitchOnX11)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void QueueKey(int AKey) {
    TRawInput in;
    in.Kind = TRawInputKind::riKeyDown;
    in.VKey = AKey;
    QueueRawInput(in);
    in.Kind = TRawInputKind::riKeyUp;
    QueueRawInput(in);
}

void BM_SkinDialogCloseOnX11(benchmark::State& state) {
    if (!TXvfbServer::Installed()) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    TXvfbServer server;
    TX11Backend* x11 = StartProgramOn(server);
    std::vector<double> close[2], command;
    {
        TShownProgram program(x11);
        TForm1& main = program.Main();
        for (auto _ : state)
            for (int turn = 0; turn < 10; ++turn) {
                const bool accept = turn % 2 == 0;
                std::unique_ptr<TUnmapWatch> watch;
                TClock::time_point keyed;
                bool down = false, answered = false;
                Application->OnIdle = [&](TObject*, bool& Done) {
                    Done = false;
                    if (answered) return;
                    for (int i = 0; i < Screen->FormCount(); ++i) {
                        auto* dialog = dynamic_cast<TlxSelectSkinDlgForm*>(Screen->Forms(i));
                        if (!dialog || !dialog->Visible()) continue;
                        if (!down) {
                            QueueKey(VK_DOWN);
                            down = true;
                            return;
                        }
                        answered = true;
                        x11->Sync(); // the dialog as the screen has it
                        watch =
                            std::make_unique<TUnmapWatch>(server.Display(), x11->WindowOf(dialog->Handle()));
                        keyed = TClock::now();
                        QueueKey(accept ? VK_RETURN : VK_ESCAPE);
                        return;
                    }
                };
                main.N23Click(nullptr);
                Application->OnIdle = nullptr;
                PumpPendingMessages();
                x11->Sync();
                const TClock::time_point settled = TClock::now();
                if (!watch) {
                    state.SkipWithError("the dialog did not show");
                    break;
                }
                close[accept ? 0 : 1].push_back(
                    std::chrono::duration<double, std::milli>(watch->Wait(5000) - keyed).count());
                if (accept)
                    command.push_back(std::chrono::duration<double, std::milli>(settled - keyed).count());
            }
        Application->OnIdle = nullptr;
    }
    DoneWindowSystem();
    const double closeMs = Median(close[0]), baseMs = Median(close[1]);
    state.counters["close_ms"] = closeMs;
    state.counters["base_close_ms"] = baseMs;
    state.counters["close_ratio"] = baseMs > 0 ? closeMs / baseMs : 0;
    state.counters["command_ms"] = Median(command);
}
BENCHMARK(BM_SkinDialogCloseOnX11)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
