// Laying out an edit's text (the position of every character, as the caret,
// scrolling and clicks need it) for a text of kBase characters and one ten
// times as long, measured in the same run. "ratio" is the long text's time
// over the short one's: 10 when the layout is linear in the text's length,
// and it must stay at most 12 (a 100 KB folder name in the settings must
// not freeze the window).

#include "platform/backend/headless/THeadlessSession.h"
#include "platform/vcl/TCustomEdit.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

namespace {

constexpr int kBase = 10000;

// Processor time of this thread, so that other work on the machine does not count.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::string PathLike(int length) {
    const std::string part = "/Videos/Converted clips 2024/";
    std::string text;
    while (int(text.size()) < length)
        text += part;
    text.resize(size_t(length));
    return text;
}

// Seconds to give the edit the text and lay it out, best of a few runs.
double LayoutSeconds(TEdit& AEdit, const std::string& AText) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        AEdit.SetText("");
        const double t0 = ThreadSeconds();
        AEdit.SetText(AText);
        AEdit.SelectAll(); // the caret at the end: the whole layout is used
        best = std::min(best, ThreadSeconds() - t0);
    }
    return best;
}

void BM_EditLayout(benchmark::State& state) {
    THeadlessSession session(false);
    TEdit edit(nullptr);
    const std::string small = PathLike(kBase), large = PathLike(kBase * 10);
    LayoutSeconds(edit, small); // glyphs rendered once, outside the measure
    double smallBest = 1e9, largeBest = 1e9;
    for (auto _ : state) {
        smallBest = std::min(smallBest, LayoutSeconds(edit, small));
        largeBest = std::min(largeBest, LayoutSeconds(edit, large));
    }
    state.counters["ratio"] = largeBest / smallBest;
    state.counters["ms_100k"] = 1000 * largeBest;
}

} // namespace

BENCHMARK(BM_EditLayout)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
