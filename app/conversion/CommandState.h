#pragma once

// The states of the main window's commands, following the file list and the
// run: Empty (no row), Listed (rows, no run), Converting, Paused, Stopped
// (stop asked, the run's end follows) and Finished (the run's final report).
enum class TRunState { Empty, Listed, Converting, Paused, Stopped, Finished };

// Whether each command group is enabled. `Start` is the plain start command
// with its menu entry; `StartButton` the skinned start button, which the end
// of a stopped run enables alone. `PauseVisible` false shows the resume button in the pause
// button's place. `Settings` holds every control that changes a row's
// output (category, profile, the six boxes, the output folder) and the run's
// boxes: off from the start of a run until its end. Move, options, skin,
// preview and snapshot commands are never disabled and have no entry.
struct TCommandStates {
    bool Add = false;
    bool Remove = false;
    bool Rename = false;
    bool Clear = false;
    bool Start = false;
    bool StartButton = false;
    bool Stop = false;
    bool Pause = false;
    bool Resume = false;
    bool Settings = false;
    bool PauseVisible = true;
    bool operator==(const TCommandStates&) const = default;
};

// The one table of command states. Finished keeps the start commands as
// they were: off after a run that ended by itself, the skinned button on
// after a stop or once a row left waiting for its file may be converted
// again (AAfterStop).
TCommandStates CommandStates(TRunState AState, bool AAfterStop = false);

const char* RunStateName(TRunState AState);

// Converting, paused or stopping: the rows are the running tasks' places.
constexpr bool RunActive(TRunState AState) {
    return AState == TRunState::Converting || AState == TRunState::Paused || AState == TRunState::Stopped;
}
