#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/conversion/TOutputRecord.h"
#include "platform/sys/TFileDoor.h"

// The start's take-over of the record of kept outputs, off the window's
// thread. One door job reads the record and decides what it asks for: the
// outputs runs that are over kept, and the folders they wrote partial
// outputs in. Each such folder is then cleaned in a door job of its own, a
// few at a time, so that a record of thousands of entries or a hundred
// folders on a silent share leave the door's threads to the window. In a
// folder the kept outputs take their names (or the next free ones like
// them), and each partial output a run over left there is judged by its
// bytes (RemoveCutLeftovers): one cut short goes, a whole one is saved as a
// kept one is, one that cannot be told stays and is named to the user (its
// folder stays in the record, so every later start names it while it is
// there). A folder this process made because it was missing (MadeFolders)
// is not looked at. The record is untrusted input:
// a kept line is obeyed only where it names a partial output's name, a copy's
// file is removed only where its bytes prove it. Once every folder's job has
// answered the record is written once, without what was done: an entry whose
// folder is missing or does not answer stays, and a folder that did not
// answer is cleaned again when its mount answers.
//
// On the GUI thread; the jobs own what they use.
class TRecordTakeOver {
public:
    struct THost {
        std::function<void(const std::string& ALine)> Log;
        // A notice the user must read (a box).
        std::function<void(const std::string& ANotice)> Tell;
        // Waits for the record's read the window's slice.
        std::function<void(TFileDoor::TStarted& AStarted)> Wait;
    };
    TRecordTakeOver(std::shared_ptr<const TOutputRecord> ARecord, THost AHost);
    ~TRecordTakeOver();
    TRecordTakeOver(const TRecordTakeOver&) = delete;
    TRecordTakeOver& operator=(const TRecordTakeOver&) = delete;

    void Start();
    // Door jobs in folders at once.
    static constexpr int FolderJobs = 4;

    // What one folder's job is asked, and what it did.
    struct TFolderWork {
        std::string Folder;
        std::vector<TKeptOutput> Kept; // to save: their runs are over
        std::set<std::string> Keeps;   // every name the record keeps there, never judged
    };
    struct TFolderDone {
        bool Answered = false;
        bool Listed = false;             // the folder is there and was looked at
        std::vector<TKeptOutput> Done;   // entries saved, or whose file is gone
        std::vector<TKeptOutput> Whole;  // whole outputs of runs over that stay hidden
        std::vector<TLiveFolder> Untold; // where runs over left outputs that cannot be told
        std::vector<std::string> Said;   // log lines
        std::vector<std::string> Told;   // boxes
        int Saved = 0;
        int Removed = 0;
    };

private:
    struct TPlan;
    void Planned(std::shared_ptr<TPlan> APlan);
    // Starts folder jobs while fewer than FolderJobs run.
    void Next();
    void FolderAnswered(const TFolderWork& AWork, const TFolderDone& ADone);
    // Every folder's job of the round has answered: the record is written.
    void RoundEnded();
    void MountAnswered();

    const std::shared_ptr<const TOutputRecord> FRecord;
    const THost FHost;
    std::shared_ptr<TRecordTakeOver*> FAlive;
    TFileDoor::TListenerId FListener = 0;
    // The round under way.
    std::set<std::string> FOverRuns;
    std::deque<TFolderWork> FQueue;
    int FRunning = 0;
    std::vector<TFolderDone> FDone;
    std::vector<std::string> FListed;
    // Folders whose job did not answer: cleaned again when a mount answers.
    std::vector<TFolderWork> FSilent;
    bool FWriting = false;
    int FRounds = 0; // rounds written
    int FSaved = 0;
    int FRemoved = 0;
};
