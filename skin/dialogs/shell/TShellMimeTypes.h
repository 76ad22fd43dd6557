#pragma once

#include "platform/sys/TFileDoor.h"
#include "skin/dialogs/shell/TListenerSet.h"
#include "skin/dialogs/shell/TMimeDatabase.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The shell views' MIME database, read through the door without holding the
// window on a data folder's mount (a home on a share).
//
// The system's database is read by one door job at first use, waited for a
// slice; until it answers the views have an empty one (icons and type names
// by extension) and are told when it comes. A type's comment is a door job
// of its own, one per type and language at a time: the window waits a slice
// for it unless a question that overran its slice is still out, and the
// views show the extension meanwhile and are told when it comes. A mount
// that does not answer gives no comment and no box; what a folder's silence
// left out is read again once a mount answers again. GUI thread only.
class TShellMimeTypes {
public:
    static TShellMimeTypes& Instance();

    // The database as far as it has answered; the first use starts the load.
    const TMimeDatabase& Database();
    // A given database (a program's, a test's), its comments still asked
    // through the door; nullopt goes back to the system's, read again at the
    // next use. The followers are told.
    void SetDatabase(std::optional<TMimeDatabase> Given);

private:
    friend class TShellMimeFollower;
    enum class TLoad { lNone, lLoading, lLoaded, lGiven };

    TShellMimeTypes();
    void Load(bool WaitSlice);
    void Take(TMimeDatabase Database);
    std::string Ask(const std::vector<std::string>& MimeDirs, const std::string& Type,
                    const std::string& Language);
    void MountChanged(const std::string& MountPoint);

    TMimeDatabase FDatabase;
    TLoad FLoad = TLoad::lNone;
    bool FLoadPartial = false; // a folder's mount did not answer: read again when one does
    bool FRetried = false;     // a load not answered was started again once
    // Bumped by each database taken or given: an answer asked of an earlier
    // one is dropped.
    uint64_t FGeneration = 0;
    std::map<std::string, std::string> FComments; // answered, by "type|language"
    std::set<std::string> FAsking;                // out now
    std::set<std::string> FPartial;               // answered without a silent folder's part
    int FLate = 0;                                // questions out past their slice
    TListenerSet<> FFollowers;
};

// A view's hold on the MIME database: while it lives, Handler runs on the GUI
// thread after the type names or icons may have changed (the database or a
// comment came after the views were drawn without it). Views keep one each.
class TShellMimeFollower {
public:
    explicit TShellMimeFollower(std::function<void()> Handler);
    ~TShellMimeFollower();
    TShellMimeFollower(const TShellMimeFollower&) = delete;
    TShellMimeFollower& operator=(const TShellMimeFollower&) = delete;

private:
    TListenerSet<>::TId FId;
};
