#include "X11Fixture.h"

#include "platform/sys/MainThread.h"
#include "tests/support/ThreadAsleep.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace {

constexpr TColor kRed = RGB(255, 0, 0);

bool AllPixels(const TBitmap& b, uint32_t rgb) {
    if (b.Empty()) return false;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if ((b.ScanLine(y)[x] & 0xFFFFFF) != rgb) return false;
    return true;
}

} // namespace

using TX11BackendLoop = X11Fixture;

TEST_F(TX11BackendLoop, PaintedPixelsShowAndExposeIsServedFromTheBackBuffer) {
    int paints = 0;
    HWND form =
        MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 200, 150), nullptr, [&](HWND w, TMessage& m) {
            if (m.Msg == WM_ERASEBKGND) {
                m.Result = 1;
                return true;
            }
            if (m.Msg != WM_PAINT) return false;
            ++paints;
            TPaintStruct ps;
            HDC dc = BeginPaint(w, ps);
            dc->FillRect(Rect(0, 0, 200, 150), kRed);
            EndPaint(w, ps);
            return true;
        });
    Pump();
    ASSERT_NE(Backend().WindowOf(form), 0u);
    EXPECT_TRUE(AllPixels(Screenshot(Bounds(100, 100, 200, 150)), 0xFF0000));
    int before = paints;

    // Another client's window covers ours for a moment.
    Display* dpy = Other();
    Window cover = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 120, 120, 100, 80, 0, 0, 0x00FF00);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    XChangeWindowAttributes(dpy, cover, CWOverrideRedirect, &a);
    XMapRaised(dpy, cover);
    XSync(dpy, False);
    EXPECT_EQ(Screenshot(Bounds(130, 130, 1, 1)).ScanLine(0)[0] & 0xFFFFFF, 0x00FF00u);
    XDestroyWindow(dpy, cover);
    XSync(dpy, False);
    Pump();
    EXPECT_TRUE(AllPixels(Screenshot(Bounds(100, 100, 200, 150)), 0xFF0000));
    EXPECT_EQ(paints, before); // no repaint was needed
}

// How soon the loop wakes is the GUI call latency's benchmark (media_task_bench).
TEST_F(TX11BackendLoop, PostFromAWorkerWakesTheIdleLoop) {
    HWND form = MakeWindow(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 50, 50));
    Pump();
    const long gui = gettid();
    std::thread worker([&] {
        WaitUntilAsleep(gui); // posted to a loop already waiting, not before it waits
        PostMessage(form, WM_USER + 1);
    });
    // Without a wake the loop would sleep through its whole bound: nothing
    // else comes from the server meanwhile.
    const auto start = std::chrono::steady_clock::now();
    WaitMessage(60000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30))
        << "the post did not wake the loop";
    worker.join();
    TMsg m;
    bool got = false;
    while (!got && PeekMessage(m, PM_REMOVE)) {
        got = m.message == WM_USER + 1;
        DispatchMessage(m);
    }
    EXPECT_TRUE(got);

    // A blocking call from a worker is served by the idle loop too.
    bool ran = false;
    std::thread caller([&] {
        WaitUntilAsleep(gui);
        CallInMainThread([&] {
            ran = IsGuiThread();
            PostQuitMessage(3);
        });
    });
    EXPECT_EQ(RunMessageLoop(), 3);
    caller.join();
    EXPECT_TRUE(ran);
}
