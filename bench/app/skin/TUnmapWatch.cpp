/*
 * Polls the window's attributes every 200 microseconds on its own display connection and thread,
 * noting the steady-clock time the server first reports it unmapped. Wait checks for that each
 * millisecond until its timeout, then stops and joins the thread; the destructor also stops and
 * joins it.
 */
#include "bench/app/skin/TUnmapWatch.h"

#include <X11/Xlib.h>

TUnmapWatch::TUnmapWatch(const std::string& ADisplay, unsigned long AWindow) {
    FThread = std::thread([this, ADisplay, AWindow] {
        Display* display = XOpenDisplay(ADisplay.c_str());
        // With no connection the thread ends without FDone, so Wait returns its timeout's end.
        if (!display) return;
        while (!FStop) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, AWindow, &attributes) && attributes.map_state == IsUnmapped) {
                // FSeen is written before FDone is set, so a reader that sees FDone also sees the
                // time.
                FSeen = std::chrono::steady_clock::now();
                FDone = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        XCloseDisplay(display);
    });
}

TUnmapWatch::~TUnmapWatch() {
    FStop = true;
    if (FThread.joinable()) FThread.join();
}

std::chrono::steady_clock::time_point TUnmapWatch::Wait(int ATimeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
    while (!FDone && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    FStop = true;
    if (FThread.joinable()) FThread.join();
    return FDone ? FSeen : std::chrono::steady_clock::now();
}
