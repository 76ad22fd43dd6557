#pragma once

#include <cstdlib>
#include <string>
#include <sys/types.h>

// A real window manager (openbox) on a test's private X server, for faults
// that only show where one reparents, iconifies and focuses windows. It runs
// until destruction.
class TWindowManager {
public:
    static bool Installed();
    // Starts it on ADisplay and waits until it announces itself on the root
    // window; throws std::runtime_error when it does not.
    explicit TWindowManager(const std::string& ADisplay);
    ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;
    // Waits up to 30 s until it frames the windows mapped from now on: one
    // mapped while it still sets itself up, after it announced itself, may
    // never be taken. Its probe window never takes the keyboard, but the
    // manager's focus may move: call it before the test's windows show.
    bool WaitUntilTakingWindows();

private:
    std::string FDisplay;
    pid_t FPid = -1;
};

// At a test's start: skips the test where no window manager is installed,
// except in CI, whose setup installs one, so that there it fails instead.
#define REQUIRE_WINDOW_MANAGER()                                                                             \
    do {                                                                                                     \
        if (!TWindowManager::Installed()) {                                                                  \
            if (getenv("CI")) FAIL() << "openbox is not installed (scripts/setup-deps installs it)";         \
            GTEST_SKIP() << "openbox is not installed";                                                      \
        }                                                                                                    \
    } while (false)
