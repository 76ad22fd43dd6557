#pragma once

#include "skin/dialogs/shell/ShellSort.h"
#include "skin/dialogs/shell/ShellTypes.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One folder of the file system listed for a view without the window waiting
// on it: the listing is one job on a door thread (TFileDoor::Start), and its
// items reach the GUI thread in batches as they are found, a queued call
// taking whatever came since the last one. A folder of a few hundred
// thousand files, a busy disk or a slow share list at their own pace while
// the window serves its input; a mount that does not answer ends the reading
// as not answering. Freeing the reading stops the job at its next batch and
// drops whatever it still finds: nothing is told after the destructor.
// GUI thread only.
class TShellFolderReading {
public:
    // How long a view waits for a listing before it shows what came so far
    // and says it is still reading.
    static constexpr int SliceMs = 80;

    struct TEnd {
        bool Answered = true;
        std::string Error; // the system's text; empty when the folder was read whole
    };
    // Items found since the last call (the callee may move them away).
    using TOnItems = std::function<void(std::vector<TShellItem>& Items)>;
    using TOnEnd = std::function<void(const TEnd& End)>;
    // The reading starts over: what it handed on so far is to be forgotten.
    using TOnAgain = std::function<void()>;
    // Kept in order on the reading's own thread: the items Keep lets through
    // (asked there, so it must own what it reads), sorted by Column (never
    // by type, whose names come from the skin), and the window handed the
    // whole list so far, in order, every HandMs at most and only once it
    // has doubled since it was last handed and the window has taken the
    // last (the count found goes each time): it swaps the list in and gives
    // its old one back, whose room the next takes, so a step of a folder of
    // any size costs the window the same, and the reading costs a few times
    // the folder's size, not its square.
    struct TOrder {
        TShellSortColumn Column = scName;
        bool Descending = false;
        std::function<bool(const TShellItem&)> Keep;
        // Told on the GUI thread when the count found (Count) moved and the
        // list did not.
        std::function<void()> Counted;
    };
    static constexpr int HandMs = 150;
    // The whole list so far, in order (the callee swaps it with its own).
    using TOnAll = std::function<void(std::vector<TShellItem>& All)>;

    // Starts listing Path (absolute) as ListDirectory would. Nothing is told
    // before the first Wait or the first trip of the window's loop.
    // BatchSize 1 hands on each item as it is found (a look for any).
    // A listing held on a mount one of the folder's links leads onto (the
    // folder's own answering) is read once more, that mount then known not
    // to answer and the link listed unread: OnAgain is told first.
    TShellFolderReading(const std::string& Path, TShellObjectTypes Types, TOnItems OnItems, TOnEnd OnEnd,
                        size_t BatchSize = 2000, TOnAgain OnAgain = nullptr);
    TShellFolderReading(const std::string& Path, TShellObjectTypes Types, TOrder Order, TOnAll OnAll,
                        TOnEnd OnEnd, TOnAgain OnAgain = nullptr);
    ~TShellFolderReading();
    TShellFolderReading(const TShellFolderReading&) = delete;
    TShellFolderReading& operator=(const TShellFolderReading&) = delete;

    // Waits up to Ms for the listing to end (with Any, for an item or the
    // end), then hands on what came; true when its end has been told.
    bool Wait(int Ms, bool Any = false);
    bool Ended() const;
    // Readings in the whole process whose end has not been told (and that
    // were not freed before it): for tests that wait for the window's work.
    static int Unended();
    // The items handed on so far; in order, the items found so far.
    size_t Count() const { return FCount; }
    const std::string& Path() const { return FPath; }

private:
    struct TShared;
    void StartJob();
    // Hands on what came and, once known, the end.
    void Take();
    void DoorDone(bool Answered);
    void End(const TEnd& End);

    std::string FPath;
    TShellObjectTypes FTypes;
    size_t FBatchSize;
    TOnItems FOnItems;
    std::optional<TOrder> FOrder;
    TOnAll FOnAll;
    TOnEnd FOnEnd;
    TOnAgain FOnAgain;
    size_t FCount = 0;
    bool FAgain = false; // read once more already
    std::shared_ptr<TShared> FShared;
};
