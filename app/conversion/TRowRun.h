#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/conversion/OutputFolderSteps.h"

// Held: stopped while its conversion, let go, still waits for the file.
// Unsaved: finished, but the output folder did not answer its commit; the
// output waits under its temporary name and takes its final one once the
// folder answers. Committing: finished, its output being given its name.
enum class TRowOutcome { Pending, Finished, Incomplete, Failed, Stopped, Held, Unsaved, Committing };

// What a run of the conversion road knows of one row.
struct TRowRun {
    TRowOutcome Outcome = TRowOutcome::Pending;
    std::string Partial;    // the temporary output while one may exist
    std::string Percent;    // the last percentage, kept while paused
    int64_t Converted = -1; // the last report's converted and total
    int64_t Total = 0;      // durations (microseconds)
    // A finished row's output as it was committed: its path, and the file
    // there by device, inode, size, time of its last write and time of its
    // inode's last change.
    std::string Output;
    TFileStamp OutputStamp{};
    // An Unsaved row's commit, done again once the folder answers.
    std::shared_ptr<TOutputCommit> Kept;
    // The commit under way on a door thread, which finds its row by it.
    std::shared_ptr<TOutputCommit> Committing;
};
