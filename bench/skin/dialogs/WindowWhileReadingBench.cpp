// The window while the shell views read and the user types, beside as many
// busy threads as the machine has cores (the load is given as "load1", the
// one-minute load average at the end).
//
// BM_OpenDialogListing/N: the open dialog lists a folder of N files and
// closes, against the same folder listed directly on a thread of its own
// (ListDirectoryHere), in turns, the best of each: "time_vs_direct" the
// dialog's listing time over the direct one's, "cpu_vs_direct" the
// program's processor time for it (the busy threads left out) over the
// direct listing thread's; listed again, a thread posts to the window every
// millisecond and the window notes when it serves each post:
// "longest_block_ms" is the longest gap between two served posts from the
// listing's start until the dialog has closed,
// "baseline_block_ms" the same over an idle window for as long; "kept_mb"
// the resident memory once the dialog closed (and the window was served
// two seconds) over the memory before it opened.
//
// BM_TypingInThePathBox (headless) and BM_TypingInThePathBoxOnX11 (a private
// Xvfb, each frame sent to the display): 60 characters typed one at a time
// into the folder dialog's path box, each followed by serving the window
// until idle, against the same typing into a plain skinned edit on a form of
// the same size in the same run, large blocks mapped apart as the program
// has them: "ms_per_key" and "baseline_ms_per_key" are
// the window thread's processor time a key, "ratio" the one over the other,
// "door_calls" the file-system calls the typing made.

#include "bench/BusyCores.h"
#include "platform/backend/headless/THeadlessSession.h"
#include "platform/backend/x11/TX11Backend.h"
#include "platform/sys/FreeMemory.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowBackend.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/dialogs/open/TlxOpenDlgForm.h"
#include "skin/dialogs/seldir/TlxSelDirDlgForm.h"
#include "skin/dialogs/shell/ShellEnumeration.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "tests/platform/backend/x11/TXvfbServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

class TFolderOfFiles {
public:
    explicit TFolderOfFiles(int Count) {
        std::string pattern = (std::filesystem::temp_directory_path() / "duva-bench-XXXXXX").string();
        FPath = mkdtemp(pattern.data()) ? pattern : std::string();
        char name[32];
        for (int i = 0; i < Count; ++i) {
            std::snprintf(name, sizeof name, "/clip%06d.avi", i);
            const int fd = open((FPath + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0) close(fd);
        }
    }
    ~TFolderOfFiles() {
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

// Posts a call to the window every millisecond while it lives and keeps the
// longest gap between two that the window served.
class TServeWatch {
public:
    TServeWatch() {
        FLast = TClock::now();
        FPoster = std::thread([this] {
            while (!FStop) {
                QueueInMainThread([this] {
                    const auto now = TClock::now();
                    FLongest = std::max(FLongest, now - FLast);
                    FLast = now;
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~TServeWatch() { Stop(); }
    void Stop() {
        if (FStop.exchange(true)) return;
        FPoster.join();
    }
    double LongestMs() const { return std::chrono::duration<double, std::milli>(FLongest).count(); }

private:
    std::atomic<bool> FStop{false};
    std::thread FPoster;
    TClock::time_point FLast;    // the GUI thread's
    TClock::duration FLongest{}; // the GUI thread's
};

// The resident memory of the process, in MiB.
double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The open dialog opened, listing Folder whole, closed. Timed: the
// listing's time and the program's processor time for it (the busy
// threads' left out), and the memory kept once it closed and the window was
// served a while. Watched (a thread posting to the window meanwhile, whose
// serving would count as the listing's): the window's longest block from
// the listing's start until the dialog has gone.
struct TDialogListing {
    double Seconds = 0, Cpu = 0, LongestMs = 0, KeptMb = 0;
    size_t Listed = 0;
};

TDialogListing ListInTheOpenDialog(THeadlessSession& Session, TBusyCores& Busy, const std::string& Folder,
                                   bool Watched) {
    TDialogListing out;
    const double before = ResidentMb();
    TlxOpenDlgForm* dialog = TlxOpenDlgForm::CreateEx(nullptr, false, nullptr, false);
    dialog->SetBounds(0, 0, 640, 480);
    dialog->Show();
    auto read = [&] {
        return dialog->FileListView->ReadState() != TlxCustomShellListView::TReadState::rsReading;
    };
    Session.RunUntil(read, 600000);
    std::optional<TServeWatch> watch;
    if (Watched) watch.emplace();
    const double cpu0 = ProcessSeconds() - Busy.CpuSeconds();
    const auto t0 = TClock::now();
    dialog->FileListView->SetPath(Folder);
    Session.RunUntil(read, 600000);
    out.Seconds = std::chrono::duration<double>(TClock::now() - t0).count();
    out.Cpu = ProcessSeconds() - Busy.CpuSeconds() - cpu0;
    out.Listed = dialog->FileListView->Folders().size();
    dialog->Free();
    Session.Pump();
    if (watch) {
        watch->Stop();
        Session.Pump();
        out.LongestMs = watch->LongestMs();
    }
    // The door's threads end once idle, and what the view freed goes back.
    const auto t1 = TClock::now();
    Session.RunUntil([&] { return TClock::now() - t1 > std::chrono::seconds(2); }, 600000);
    out.KeptMb = ResidentMb() - before;
    return out;
}

// The open dialog listing a folder of state.range(0) files beside as many
// busy threads as cores, against the same folder listed directly (as the
// listing itself reads it, on a thread of its own), in turns, the best of
// each.
void BM_OpenDialogListing(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    TFolderOfFiles folder(entries);
    TFolderOfFiles small(10);
    THeadlessSession session(false);
    MapLargeBlocksApart();
    Application->Initialize();
    TBusyCores busy;
    // What the first dialog loads for good (fonts, types) is no listing's.
    ListInTheOpenDialog(session, busy, small.Path(), false);
    double direct = 1e9, directCpu = 1e9, seconds = 1e9, cpu = 1e9, longest = 0, kept = 0, baseline = 0;
    double load = 0;
    for (auto _ : state) {
        size_t count = 0;
        double threadCpu = 0;
        const auto t0 = TClock::now();
        std::thread([&] {
            const double c0 = ThreadSeconds();
            count = ListDirectoryHere(folder.Path(), {otFolders, otNonFolders}).Items.size();
            threadCpu = ThreadSeconds() - c0;
        }).join();
        direct = std::min(direct, std::chrono::duration<double>(TClock::now() - t0).count());
        directCpu = std::min(directCpu, threadCpu);
        if (count != static_cast<size_t>(entries)) state.SkipWithError("the direct listing was not whole");

        const TDialogListing timed = ListInTheOpenDialog(session, busy, folder.Path(), false);
        const TDialogListing watched = ListInTheOpenDialog(session, busy, folder.Path(), true);
        if (timed.Listed != static_cast<size_t>(entries) || watched.Listed != static_cast<size_t>(entries))
            state.SkipWithError("the dialog did not list whole");
        seconds = std::min(seconds, timed.Seconds);
        cpu = std::min(cpu, timed.Cpu);
        kept = std::max({kept, timed.KeptMb, watched.KeptMb});
        longest = std::max(longest, watched.LongestMs);
        {
            TServeWatch idle;
            const auto i0 = TClock::now();
            session.RunUntil(
                [&] { return TClock::now() - i0 > std::chrono::duration<double>(watched.Seconds); }, 600000);
            idle.Stop();
            session.Pump();
            baseline = std::max(baseline, idle.LongestMs());
        }
        load = TBusyCores::Load();
    }
    state.counters["direct_ms"] = direct * 1000;
    state.counters["dialog_ms"] = seconds * 1000;
    state.counters["time_vs_direct"] = seconds / direct;
    state.counters["direct_cpu_ms"] = directCpu * 1000;
    state.counters["dialog_cpu_ms"] = cpu * 1000;
    state.counters["cpu_vs_direct"] = cpu / directCpu;
    state.counters["longest_block_ms"] = longest;
    state.counters["baseline_block_ms"] = baseline;
    state.counters["kept_mb"] = kept;
    state.counters["load1"] = load;
}

// One key as the display gives it: down, its character, up.
void TypeKey(char C) {
    const int vk = C == '/' ? VK_DIVIDE : std::toupper(static_cast<unsigned char>(C));
    TRawInput in;
    in.Kind = TRawInputKind::riKeyDown;
    in.VKey = vk;
    QueueRawInput(in);
    in.Kind = TRawInputKind::riChar;
    in.Char = static_cast<unsigned char>(C);
    QueueRawInput(in);
    in.Kind = TRawInputKind::riKeyUp;
    QueueRawInput(in);
}

// The window thread's processor time a key for Count characters typed into
// Edit, each served until idle.
double MsPerKey(TWinControl* Edit, int Count) {
    Edit->SetFocus();
    PumpPendingMessages();
    const double t0 = ThreadSeconds();
    for (int i = 0; i < Count; ++i) {
        TypeKey(i % 10 == 9 ? '/' : static_cast<char>('a' + i % 26));
        PumpPendingMessages();
    }
    return 1000 * (ThreadSeconds() - t0) / Count;
}

// Typing into the folder dialog's path box and into a plain skinned edit on
// a form of the same size, on the window system as it stands.
void TypeIntoThePathBox(benchmark::State& state) {
    // As the program does at its start: a window's picture is such a block.
    MapLargeBlocksApart();
    Application->Initialize();
    TlxSelDirDlgForm* dialog = TlxSelDirDlgForm::CreateEx(nullptr, false, true, nullptr);
    dialog->SetBounds(0, 0, 640, 480);
    auto* plainForm = new TForm(nullptr);
    plainForm->SetBounds(0, 0, 640, 480);
    auto* plain = new TlxSkinEdit(plainForm);
    plain->SetParent(plainForm);
    plain->SetBounds(0, 0, 400, 25);
    constexpr int kKeys = 60;
    double path = 1e9, base = 1e9, load = 0;
    // The door calls the typing made, counted at the door's gate.
    static std::atomic<int> doorCalls{0};
    TFileDoor::SetJobGate([](const std::string&) { ++doorCalls; });
    for (auto _ : state) {
        TBusyCores busy;
        dialog->Show();
        PumpPendingMessages();
        dialog->DirEdit->SetText("/");
        doorCalls = 0;
        path = std::min(path, MsPerKey(dialog->DirEdit, kKeys));
        state.counters["door_calls"] = doorCalls.load();
        dialog->Hide();
        plainForm->Show();
        PumpPendingMessages();
        plain->SetText("/");
        base = std::min(base, MsPerKey(plain, kKeys));
        plainForm->Hide();
        load = TBusyCores::Load();
    }
    state.counters["ms_per_key"] = path;
    state.counters["baseline_ms_per_key"] = base;
    state.counters["ratio"] = base > 0 ? path / base : 0;
    state.counters["load1"] = load;
    TFileDoor::SetJobGate(nullptr);
    plainForm->Free();
    dialog->Free();
    PumpPendingMessages();
}

void BM_TypingInThePathBox(benchmark::State& state) {
    THeadlessSession session(false);
    TypeIntoThePathBox(state);
}

// The same on a private X server, where each frame goes to the display.
void BM_TypingInThePathBoxOnX11(benchmark::State& state) {
    if (!TXvfbServer::Installed()) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    TXvfbServer server;
    InitWindowSystem(std::make_unique<TX11Backend>(server.Display().c_str()));
    TypeIntoThePathBox(state);
    DoneWindowSystem();
}

} // namespace

BENCHMARK(BM_OpenDialogListing)->Arg(50000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TypingInThePathBox)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TypingInThePathBoxOnX11)->Unit(benchmark::kMillisecond)->Iterations(3);
