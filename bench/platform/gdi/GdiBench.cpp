// Raster throughput on a full-HD bitmap: operations per second, and the copy
// against memcpy of the same bytes measured in the same run.
//
// BM_AlphaBlend: a per-pixel-alpha blend against a plain copy of the same
// pixels in the same run ("vs_copy", goal at most 4), onto a destination of
// its own varied alpha (/0, the hard case: a division per colour) and onto
// an opaque one (/1, a window's surface), with the kernel the processor
// gets ("kernel": 0 pixel by pixel, 1 SSE2, 2 AVX2, 3 AVX-512).
//
// Run: build/bin/platform_gdi_bench --benchmark_filter='AlphaBlend|BlendKernel'

#include "platform/gdi/Blend.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "platform/gdi/Text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int W = 1920, H = 1080;

TBitmap Pattern(int w, int h, bool alpha) {
    TBitmap b(w, h);
    b.SetPixelFormat(alpha ? pf32bit : pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.ScanLine(y)[x] = uint32_t((x * 7 + y) & 0xFF) << 24 | uint32_t(x * 31 + y * 17);
    return b;
}

// The calling thread's processor time: a run preempted by other work on a
// busy machine is not charged for the wait.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Seconds per memcpy of one full-HD 32-bit frame, the best of a few runs.
double MemcpySeconds(const TBitmap& src, TBitmap& dst) {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        std::memcpy(dst.Bits(), src.Bits(), size_t(W) * H * 4);
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void BM_FillRect(benchmark::State& state) {
    TBitmap b(W, H);
    HDC dc = b.Canvas()->Handle();
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    for (auto _ : state) {
        FillRect(dc, {0, 0, W, H}, brush);
        benchmark::ClobberMemory();
    }
    DeleteObject(brush);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(W) * H * 4);
}

void BM_BitBlt(benchmark::State& state) {
    TBitmap src = Pattern(W, H, false), dst(W, H);
    TDeviceContext s(&src), d(&dst);
    double blit = 1e9;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        BitBlt(&d, 0, 0, W, H, &s, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
        blit = std::min(blit, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(W) * H * 4);
    // Goal: 0.8 or more.
    state.counters["fraction_of_memcpy"] = MemcpySeconds(src, dst) / blit;
}

void BM_StretchBlt(benchmark::State& state) {
    TBitmap src = Pattern(W / 2, H / 2, false), dst(W, H);
    TDeviceContext s(&src), d(&dst);
    for (auto _ : state) {
        StretchBlt(&d, 0, 0, W, H, &s, 0, 0, W / 2, H / 2, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TransparentBlt(benchmark::State& state) {
    TBitmap src = Pattern(W, H, false), dst(W, H);
    TDeviceContext s(&src), d(&dst);
    for (auto _ : state) {
        TransparentBlt(&d, 0, 0, W, H, &s, 0, 0, W, H, UINT(RGB(255, 0, 255)));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_AlphaBlend(benchmark::State& state) {
    TBitmap src = Pattern(W, H, true), dst = Pattern(W, H, true), copy(W, H);
    if (state.range(0) == 1)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                dst.ScanLine(y)[x] |= 0xFF000000u;
    TDeviceContext s(&src), d(&dst), c(&copy);
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    double blend = 1e9;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        AlphaBlend(&d, 0, 0, W, H, &s, 0, 0, W, H, bf);
        benchmark::ClobberMemory();
        blend = std::min(blend, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    double plain = 1e9;
    for (int run = 0; run < 5; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        BitBlt(&c, 0, 0, W, H, &s, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
        plain = std::min(plain, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.SetItemsProcessed(state.iterations());
    // Against a plain copy of the same pixels.
    state.counters["vs_copy"] = blend / plain;
    state.counters["kernel"] = int(BestBlendKernel());
}

// BlendLine over a full-HD frame with each kernel (0 pixel by pixel, 1
// SSE2, 2 AVX2 with FMA, 3 AVX-512; one the processor lacks is skipped), onto the destination's
// own varied alpha (second argument 0) or an opaque one (1), the destination
// put back before each run so every run blends the same pixels. "vs_copy"
// against a copy of the frame, "vs_scalar" against pixel by pixel.
void BM_BlendKernel(benchmark::State& state) {
    const auto kernel = TBlendKernel(state.range(0));
    if (!BlendKernelAvailable(kernel)) {
        state.SkipWithError("the processor lacks this kernel");
        return;
    }
    TBitmap src = Pattern(W, H, true), start = Pattern(W, H, true), dst(W, H);
    if (state.range(1) == 1)
        for (int i = 0; i < W * H; ++i)
            start.Bits()[i] |= 0xFF000000u;
    auto best = [&](TBlendKernel k) {
        double t = 1e9;
        for (int run = 0; run < 5; ++run) {
            std::memcpy(dst.Bits(), start.Bits(), size_t(W) * H * 4);
            const double t0 = ThreadSeconds();
            BlendLineWith(k, dst.Bits(), src.Bits(), W * H);
            benchmark::ClobberMemory();
            t = std::min(t, ThreadSeconds() - t0);
        }
        return t;
    };
    // The copy row by row, as a blit copies: one memcpy of the whole frame
    // takes the C library's path for large blocks, which bypasses the cache
    // and runs slower, flattering the ratio. It runs beside the blend, as
    // often, so both see the same machine: a copy measured a few times after
    // the blend, on a busy machine, swung the ratio by half.
    auto copyOnce = [&] {
        const double t0 = ThreadSeconds();
        for (int y = 0; y < H; ++y)
            std::memcpy(dst.Bits() + size_t(y) * W, start.Bits() + size_t(y) * W, size_t(W) * 4);
        benchmark::ClobberMemory();
        return ThreadSeconds() - t0;
    };
    double blend = 1e9, copy = 1e9;
    for (auto _ : state) {
        blend = std::min(blend, best(kernel));
        for (int run = 0; run < 5; ++run)
            copy = std::min(copy, copyOnce());
    }
    state.counters["vs_copy"] = blend / copy;
    state.counters["vs_scalar"] = blend / best(TBlendKernel::bkScalar);
}

void BM_TextOut(benchmark::State& state) {
    TBitmap b(W, H);
    TCanvas& c = *b.Canvas();
    c.Font()->SetName("Arial");
    c.Font()->SetHeight(-14);
    c.Brush()->SetStyle(bsClear);
    const char* line = "The quick brown fox jumps over the lazy dog 0123456789";
    c.TextOut(0, 0, line); // glyphs cached before timing
    int y = 0;
    for (auto _ : state) {
        c.TextOut(10, y, line);
        y = (y + 17) % (H - 20);
    }
    state.SetItemsProcessed(state.iterations()); // lines of text
}

void BM_DrawTextWrapped(benchmark::State& state) {
    TBitmap b(W, H);
    HDC dc = b.Canvas()->Handle();
    const char* text =
        "A longer paragraph of text that wraps at spaces inside a narrow box, as a label would draw it.";
    for (auto _ : state) {
        TRect r{0, 0, 200, 400};
        DrawText(dc, text, r, DT_WORDBREAK);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_FillRect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BitBlt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchBlt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransparentBlt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlphaBlend)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlendKernel)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextOut)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTextWrapped)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
