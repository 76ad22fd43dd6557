#pragma once

// The skinned dialogs on a real display: a case drives the modal loop it
// starts from the loop's idle handler, at times under a window manager of
// its own.

#include "TWindowManager.h"
#include "X11Fixture.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TScreen.h"
#include "tests/support/ChildProcess.h"

#include <chrono>
#include <functional>
#include <memory>

// The visible form of class F on the screen (the last one listed); null
// while there is none.
template <class F> F* ShownForm() {
    F* shown = nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* f = dynamic_cast<F*>(Screen->Forms(i)); f && f->Visible()) shown = f;
    return shown;
}

class DialogX11Fixture : public X11Fixture {
protected:
    // A window manager of the case's own, in a process of its own: after
    // another case in a process the manager at times never maps the new
    // window. The case goes on only where Fresh stays true and nothing
    // failed or was skipped.
    void StartManagerInFreshProcess() {
        REQUIRE_WINDOW_MANAGER();
        if (RunCaseInFreshProcess()) {
            Fresh = false;
            return;
        }
        Manager = std::make_unique<TWindowManager>(DisplayName());
        ASSERT_TRUE(Manager->WaitUntilTakingWindows());
    }

    // Sets the idle handler for the modal loop the case starts next (clear it
    // after): it pumps the display, and once AFind gives a form whose window
    // is viewable and AReady agrees, AAct runs on it once. A form still up
    // ATimeoutS seconds on is closed with AFallback, so a broken case fails
    // instead of hanging; with AActAtTimeout, AAct runs first if it never
    // did, to read what there is. The flag tells whether AAct has run.
    template <class F>
    std::shared_ptr<bool> ActWhenShown(std::function<F*()> AFind, std::function<void(F*)> AAct,
                                       std::function<bool(unsigned long AWindow)> AReady = {},
                                       int ATimeoutS = 60, int AFallback = mrCancel,
                                       bool AActAtTimeout = false) {
        auto acted = std::make_shared<bool>(false);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(ATimeoutS);
        Application->OnIdle = [=, this](TObject*, bool& Done) {
            Done = false;
            Pump();
            WaitMessage(5);
            F* form = AFind();
            if (!form) return;
            const unsigned long w = Backend().WindowOf(form->Handle());
            if (!*acted && WindowViewable(w) && (!AReady || AReady(w))) {
                *acted = true;
                AAct(form);
            } else if (std::chrono::steady_clock::now() > end) {
                if (!*acted && AActAtTimeout) {
                    *acted = true;
                    AAct(form);
                }
                form->SetModalResult(AFallback);
            }
        };
        return acted;
    }

    bool Fresh = true;
    std::unique_ptr<TWindowManager> Manager;
};
