#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/conversion/TConversionLog.h"
#include "app/conversion/TOutputFolderHandle.h"
#include "app/conversion/TOutputNaming.h"
#include "app/conversion/TOutputRecord.h"
#include "app/conversion/TRowRun.h"
#include "app/conversion/TRunRows.h"
#include "platform/sys/TFileDoor.h"

// What the steps that commit a finished output (TOutputCommitSteps) ask of
// the run they belong to: its rows and what it knows of each, the folder it
// made its partial outputs in, its record, its waits and its boxes, and the
// count of commits its end waits for. On the GUI thread.
class IOutputCommitHost {
public:
    virtual ~IOutputCommitHost() = default;

    // The rows, and by row what the run knows of each (as many or fewer).
    virtual TRunRows& Rows() = 0;
    virtual std::vector<TRowRun>& Runs() = 0;
    virtual const TOutputNaming& Naming() const = 0;
    // What names the rows, for a naming on a door thread.
    virtual std::shared_ptr<TFileList> NamingCopy() const = 0;
    // The output folder the run started in: held, its path, and why it could
    // not be made at the start.
    struct TRunFolder {
        std::shared_ptr<const TOutputFolderHandle> Folder;
        std::string Path;
        std::string MakeFailure;
    };
    virtual TRunFolder RunFolder() const = 0;
    // The record of kept outputs; none: nothing is recorded.
    virtual const std::shared_ptr<const TOutputRecord>& Record() const = 0;
    virtual TConversionLog& Log() = 0;

    // Waits for a door job the window's slice, or while closing until it
    // ends or is held: true once its Done ran.
    virtual bool WaitFor(TFileDoor::TStarted& AStarted) = 0;
    // The window hears of a change; AfterStep: unless inside such a wait,
    // whose caller tells it once for all.
    virtual void AnnounceChange() = 0;
    virtual void AnnounceAfterStep() = 0;
    virtual bool Closing() const = 0;
    // Whether the run handles its reports now (a commit started from there
    // waits until they are handled).
    virtual bool HandlingReports() const = 0;

    // A commit, or a look for its box, begins or has ended; the run's end
    // waits for those under way (EndIfCommitted).
    virtual void CommitBegun() = 0;
    virtual void CommitOver() = 0;
    virtual void EndIfCommitted() = 0;

    // The row's output could not be saved, for AReason: it fails, with its box.
    virtual void OutputFailed(int ARow, const std::string& AReason) = 0;
    // A row's output was saved or failed after the run's end.
    virtual void EndTextChanged() = 0;
    // A notice in a box of its own.
    virtual void Tell(const std::string& ANotice) = 0;
    // A whole output, never removed as the program loses its display.
    virtual void KeepFinishedPartial(const std::string& APartial) = 0;
    // Commits the kept outputs again, later on the GUI thread.
    virtual void SaveKeptLater() = 0;
};
