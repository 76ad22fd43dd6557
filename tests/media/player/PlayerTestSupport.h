#pragma once
// Shared by the player tests: a test base that loads the player's libraries
// and a recorder of the player's events.

#include "media/player/TCustomPlayer.h"
#include "platform/sys/MainThread.h"
#include "tests/media/ProberTestSupport.h"
#include "tests/support/ThreadCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class PlayerLibrariesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FFLoader.Load(PlayerLibraries)) << FFLoader.LastErrMsg(); }
};

inline double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Tells a player to stop from another thread, again and again while it
// lives: Open clears a stop that came before it began to wait for the file.
class TRepeatedStop {
public:
    explicit TRepeatedStop(TCustomPlayer& APlayer)
        : FThread([this, &APlayer] {
              while (!FDone) {
                  APlayer.Stop(false);
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    ~TRepeatedStop() {
        FDone = true;
        FThread.join();
    }
    TRepeatedStop(const TRepeatedStop&) = delete;
    TRepeatedStop& operator=(const TRepeatedStop&) = delete;

private:
    std::atomic<bool> FDone{false};
    std::thread FThread;
};

// Every event of a player, with the wall time it arrived.
struct PlayerRecorder {
    struct Position {
        int64_t PTS;
        double Wall;
    };
    std::mutex Lock;
    std::condition_variable Arrived; // a position came
    std::vector<TPlayState> States;
    std::vector<Position> Positions;
    int64_t OpenDuration = -2;
    int OpenWidth = -2, OpenHeight = -2;
    int FileOpens = 0;
    bool OffGuiThread = false;

    explicit PlayerRecorder(TCustomPlayer& APlayer) {
        APlayer.SetOnFileOpen([this](TCustomPlayer*, int64_t ADuration, int AWidth, int AHeight, int&, int&) {
            std::lock_guard lock(Lock);
            ++FileOpens;
            OpenDuration = ADuration;
            OpenWidth = AWidth;
            OpenHeight = AHeight;
        });
        APlayer.SetOnState([this](TCustomPlayer*, TPlayState AState) {
            std::lock_guard lock(Lock);
            if (!IsGuiThread()) OffGuiThread = true;
            States.push_back(AState);
        });
        APlayer.SetOnPosition([this](TCustomPlayer*, int64_t APTS) {
            std::lock_guard lock(Lock);
            if (!IsGuiThread()) OffGuiThread = true;
            Positions.push_back({APTS, WallSeconds()});
            Arrived.notify_all();
        });
    }

    std::vector<TPlayState> StatesNow() {
        std::lock_guard lock(Lock);
        return States;
    }
    std::vector<Position> PositionsNow() {
        std::lock_guard lock(Lock);
        return Positions;
    }
    // Serves the GUI thread until a position has been reported.
    bool WaitPosition() {
        return WaitServingFor([this] { return !PositionsNow().empty(); }, 30000);
    }
    int CountOf(TPlayState AState) {
        std::lock_guard lock(Lock);
        return int(std::count(States.begin(), States.end(), AState));
    }
    // Waits for a first position without serving the GUI thread.
    bool WaitPositionUnserved(int ATimeoutMs = 30000) {
        std::unique_lock lock(Lock);
        return Arrived.wait_for(lock, std::chrono::milliseconds(ATimeoutMs),
                                [this] { return !Positions.empty(); });
    }
    // Serves the GUI thread while waiting, as the application's loop would.
    bool WaitState(TPlayState AState, int ATimeoutMs = 30000) {
        return WaitServingFor([&] { return CountOf(AState) > 0; }, ATimeoutMs);
    }
};

// Serves the GUI thread for a while: only where nothing is expected to
// happen meanwhile; an awaited event is waited for with WaitServingFor.
inline void Serve(int AMs) {
    WaitServingFor([] { return false; }, AMs);
}
