#pragma once

// Runs a modal dialog call under the headless window system and acts on each
// form it shows, in turn, as a user would: each step acts on a visible form
// of its class other than the one the step before acted on (a nested message
// box, then the dialog again once the box is gone). When the
// script is done or stuck for two seconds of the window's clock, every
// visible form but the test's own is cancelled, so a broken test fails
// instead of hanging. A dialog waiting for the answer to a question it
// asked of the file system (TDoorQuestion) is not stuck, and neither is one
// whose next form may come once a folder is read (TShellFolderReading),
// however long that takes on a busy machine, for a minute at most.

#include "platform/backend/headless/THeadlessSession.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TScreen.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "skin/dialogs/shell/TShellFolderReading.h"

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

struct TDialogStep {
    std::function<bool(TCustomForm*)> Matches;
    std::function<void(TCustomForm*)> Act;
};

template <class F> TDialogStep OnForm(std::function<void(F*)> Act) {
    return {[](TCustomForm* f) { return dynamic_cast<F*>(f) != nullptr; },
            [Act](TCustomForm* f) { Act(static_cast<F*>(f)); }};
}

// Serves the window until every look the dialogs asked of the file system
// has been answered (TDoorQuestion): what a key or a click asked is then
// done, however busy the machine.
inline void Settle(THeadlessSession& Session) {
    Session.Pump();
    Session.RunUntil([] { return TDoorQuestion::Pending() == 0; }, 60000);
}

template <class R>
R RunDialog(THeadlessSession& Session, const std::function<R()>& Call, std::vector<TDialogStep> Steps,
            TCustomForm* Keep = nullptr) {
    size_t next = 0;
    int idles = 0;
    auto acted = std::chrono::steady_clock::now();
    TCustomForm* previous = nullptr;
    Application->OnIdle = [&](TObject*, bool& Done) {
        Done = false;
        Session.Skip(5);
        for (int i = 0; next < Steps.size() && i < Screen->FormCount(); ++i) {
            TCustomForm* f = Screen->Forms(i);
            if (f->Visible() && f != previous && Steps[next].Matches(f)) {
                previous = f;
                idles = 0;
                acted = std::chrono::steady_clock::now();
                Session.Pump();
                Steps[next++].Act(f);
                return;
            }
        }
        if (TDoorQuestion::Pending() > 0) {
            // Asleep until the answer comes as a queued call.
            idles = 0;
            acted = std::chrono::steady_clock::now();
            Done = true;
            return;
        }
        if (++idles < 400) return;
        if (next < Steps.size() && TShellFolderReading::Unended() > 0) {
            // The next form may come once a folder is read, however long
            // that takes on a busy machine: the reading is given the
            // processor meanwhile, for a minute at most.
            if (std::chrono::steady_clock::now() - acted < std::chrono::minutes(1)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return;
            }
            acted = std::chrono::steady_clock::now();
        }
        idles = 0;
        for (int i = Screen->FormCount() - 1; i >= 0; --i)
            if (TCustomForm* f = Screen->Forms(i); f != Keep && f->Visible()) {
                f->SetModalResult(mrCancel);
                break;
            }
    };
    struct TReset {
        ~TReset() { Application->OnIdle = nullptr; }
    } reset;
    return Call();
}
