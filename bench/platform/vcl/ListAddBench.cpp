// Adding 500 rows to a list view (report and list styles) and 500 nodes to a
// tree view one at a time, as a folder add fills the conversion list, against
// adding the same rows within one update, measured in the same run, each
// followed by a paint. "ratio" is the one-at-a-time add's processor time over
// the update's, "ms" the one-at-a-time add's own. An add that costs the same
// however many rows there are keeps the ratio a small constant (the list
// view's styles: at most 4); one that looks at every row makes it grow with
// the count.

#include "platform/backend/headless/THeadlessSession.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TListView.h"
#include "platform/vcl/TTreeView.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <string>

namespace {

constexpr int kRows = 500;

// Processor time of this thread, so that other work on the machine does not count.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::string RowName(int I) {
    return "clip " + std::to_string(I * 7919 % 1000) + (I % 3 ? ".mkv" : " (copy).mp4");
}

enum TFill { fReport, fList, fTree };

// Seconds to make the control, add the rows (one at a time or within one
// update) and paint it, best of a few runs.
double FillSeconds(THeadlessSession& Session, TForm* Form, TFill Fill, bool OneByOne) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const double t0 = ThreadSeconds();
        TWinControl* control = nullptr;
        if (Fill == fTree) {
            auto* tree = new TTreeView(Form);
            tree->SetParent(Form);
            tree->SetBounds(0, 0, 400, 300);
            if (!OneByOne) tree->Items()->BeginUpdate();
            for (int i = 0; i < kRows; ++i)
                tree->Items()->Add(nullptr, RowName(i));
            if (!OneByOne) tree->Items()->EndUpdate();
            control = tree;
        } else {
            auto* list = new TListView(Form);
            list->SetParent(Form);
            list->SetBounds(0, 0, 400, 300);
            list->SetViewStyle(Fill == fReport ? vsReport : vsList);
            for (int w : {200, 80, 80})
                list->Columns()->Add()->SetWidth(w);
            if (!OneByOne) list->Items()->BeginUpdate();
            for (int i = 0; i < kRows; ++i) {
                TListItem* item = list->Items()->Add();
                item->SetCaption(RowName(i));
                item->SubItems()->Add("00:03");
                item->SubItems()->Add("1.2 MB");
            }
            if (!OneByOne) list->Items()->EndUpdate();
            control = list;
        }
        control->Update();
        Session.Pump();
        best = std::min(best, ThreadSeconds() - t0);
        control->Free();
        Session.Pump();
    }
    return best;
}

void BM_ListAdd(benchmark::State& state) {
    THeadlessSession session(false);
    Application->Initialize();
    auto* form = new TForm(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 420, 320);
    form->Show();
    session.Pump();
    const auto fill = static_cast<TFill>(state.range(0));
    FillSeconds(session, form, fill, true); // glyphs rendered once, outside the measure
    double oneByOne = 1e9, updated = 1e9;
    for (auto _ : state) {
        oneByOne = std::min(oneByOne, FillSeconds(session, form, fill, true));
        updated = std::min(updated, FillSeconds(session, form, fill, false));
    }
    state.counters["ratio"] = oneByOne / updated;
    state.counters["ms"] = 1000 * oneByOne;
    form->Free();
    session.Pump();
}

} // namespace

BENCHMARK(BM_ListAdd)
    ->ArgName("report_list_tree")
    ->DenseRange(0, 2)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
