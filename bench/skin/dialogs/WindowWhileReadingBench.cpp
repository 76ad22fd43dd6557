// The window while the shell views read and the user types, beside as many
// busy threads as the machine has cores (the load is given as "load1", the
// one-minute load average at the end).
//
// BM_LongestBlockWhileReading300000: a folder of 300,000 files opened in the
// shell list view; a thread posts to the window every millisecond and the
// window notes when it serves each post: "longest_block_ms" is the longest
// gap between two served posts from the folder's opening to its end,
// "baseline_block_ms" the same over an idle window for as long, and
// "list_s" how long the folder took to list whole.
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
#include "skin/dialogs/seldir/TlxSelDirDlgForm.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "tests/platform/backend/x11/TXvfbServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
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

void BM_LongestBlockWhileReading300000(benchmark::State& state) {
    static TFolderOfFiles folder(300000);
    THeadlessSession session(false);
    Application->Initialize();
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 420, 320);
    auto* list = new TlxSkinFileListView(form);
    list->SetParent(form);
    list->SetBounds(0, 0, 400, 300);
    list->SetViewStyle(vsReport);
    form->Show();
    session.Pump();
    const std::string home = list->Path();
    double longest = 0, baseline = 0, seconds = 0, load = 0;
    size_t listed = 0;
    for (auto _ : state) {
        TBusyCores busy;
        list->SetPath(home);
        session.Pump();
        double listSeconds = 0;
        {
            TServeWatch watch;
            const auto t0 = TClock::now();
            list->SetPath(folder.Path());
            session.RunUntil(
                [&] { return list->ReadState() != TlxCustomShellListView::TReadState::rsReading; }, 600000);
            listSeconds = std::chrono::duration<double>(TClock::now() - t0).count();
            watch.Stop();
            session.Pump();
            longest = std::max(longest, watch.LongestMs());
        }
        {
            TServeWatch idle;
            const auto t0 = TClock::now();
            session.RunUntil([&] { return TClock::now() - t0 > std::chrono::duration<double>(listSeconds); },
                             600000);
            idle.Stop();
            session.Pump();
            baseline = std::max(baseline, idle.LongestMs());
        }
        seconds = std::max(seconds, listSeconds);
        listed = list->Folders().size();
        load = TBusyCores::Load();
    }
    if (listed != 300000) state.SkipWithError("the folder did not list whole");
    state.counters["longest_block_ms"] = longest;
    state.counters["baseline_block_ms"] = baseline;
    state.counters["list_s"] = seconds;
    state.counters["load1"] = load;
    form->Free();
    session.Pump();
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

BENCHMARK(BM_LongestBlockWhileReading300000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TypingInThePathBox)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TypingInThePathBoxOnX11)->Unit(benchmark::kMillisecond)->Iterations(3);
