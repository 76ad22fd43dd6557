#include "skin/dialogs/shell/TShellFolderReading.h"

#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "skin/dialogs/shell/ReleaseShellItems.h"
#include "skin/dialogs/shell/ShellEnumeration.h"
#include "skin/dialogs/shell/TShellSortedList.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace {

// Notes where each link of Items leads, unless the listing found it: the
// mount of its target, found as a visit of the door, so a link onto a mount
// that does not answer is never followed (it is known not to answer then).
void NoteWhereLinksLead(std::vector<TShellItem>& Items) {
    TFileDoor& door = TFileDoor::Instance();
    for (TShellItem& item : Items) {
        if (!item.Stat.IsLink || !item.Stat.Valid || !item.LeadsTo.empty()) continue;
        TFileDoor::Visit(item.Path, [&] {
            char target[PATH_MAX];
            if (realpath(item.Path.c_str(), target)) item.LeadsTo = door.MountOf(target);
        });
    }
}

// The items of a batch a reading in order keeps, each link's way noted.
void KeepOf(std::vector<TShellItem>& Items, const TShellFolderReading::TOrder& Order) {
    if (Order.Keep) std::erase_if(Items, [&](const TShellItem& I) { return !Order.Keep(I); });
    NoteWhereLinksLead(Items);
}

// GUI thread only.
int UnendedReadings = 0;

} // namespace

struct TShellFolderReading::TShared {
    std::mutex Lock;
    std::condition_variable Came;
    // Guarded by Lock: what the job found and the GUI thread has not taken,
    // whether the job returned (and the error it met), and whether a Take is
    // queued already.
    std::vector<TShellItem> Items;
    // Guarded by Lock, for a reading in order: the latest whole list, not
    // taken yet, the list the window let go of (the job's room for the
    // next, freed on its thread), and how many items the job has found (the
    // list may not hold them all yet).
    std::optional<std::vector<TShellItem>> All;
    std::vector<TShellItem> Spent;
    size_t Found = 0;
    bool Finished = false;
    std::string Error;
    bool Posted = false;
    // Set by the GUI thread, read by the job between batches.
    std::atomic<bool> Cancelled{false};
    // GUI thread only: the reading, until it is freed; whether its end was told.
    TShellFolderReading* Owner = nullptr;
    bool Told = false;

    // The job's side, in order: room for the next whole list, whose items
    // take the copy into their own strings' room: the list the window let
    // go of, or, With Untaken, one it has not taken yet (the next replaces
    // it). None while the window has not taken the last list: one made
    // then would be copied for nothing.
    std::optional<std::vector<TShellItem>> Room(bool Untaken) {
        std::lock_guard<std::mutex> lock(Lock);
        if (!All) return std::exchange(Spent, {});
        if (!Untaken) return std::nullopt;
        std::optional<std::vector<TShellItem>> room;
        room.swap(All);
        return room;
    }

    // The job's side, in order, as it ends unwanted: the lists it holds here
    // are freed on its thread.
    void LetGo() {
        std::vector<TShellItem> spent;
        std::optional<std::vector<TShellItem>> untaken;
        std::lock_guard<std::mutex> lock(Lock);
        spent.swap(Spent);
        untaken.swap(All);
    }

    // The job's side, in order: the whole list so far (none: only the count
    // found goes) replaces any the window has not taken. The last hand frees
    // here what the window let go of.
    void HandAll(std::optional<std::vector<TShellItem>> Sorted, size_t FoundSoFar, bool Last,
                 const std::string& LastError, const std::shared_ptr<TShared>& Self) {
        std::vector<TShellItem> spent;
        std::optional<std::vector<TShellItem>> untaken;
        {
            std::lock_guard<std::mutex> lock(Lock);
            if (Sorted) {
                untaken.swap(All);
                All = std::move(Sorted);
            }
            Found = FoundSoFar;
            if (Last) spent.swap(Spent);
        }
        std::vector<TShellItem> none;
        Hand(none, Last, LastError, Self, true);
    }

    // The job's side: what it found goes in, and the GUI thread is asked to
    // take it unless it has been asked already.
    void Hand(std::vector<TShellItem>& Found, bool Last, const std::string& LastError,
              const std::shared_ptr<TShared>& Self, bool Any = false) {
        if (Found.empty() && !Last && !Any) return;
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(Lock);
            if (Items.empty())
                Items.swap(Found);
            else
                Items.insert(Items.end(), std::make_move_iterator(Found.begin()),
                             std::make_move_iterator(Found.end()));
            if (Last) {
                Finished = true;
                Error = LastError;
            }
            post = !Posted;
            Posted = true;
        }
        Found.clear();
        Came.notify_all();
        if (post)
            QueueInMainThread([Self] {
                if (Self->Owner)
                    Self->Owner->Take();
                else {
                    std::lock_guard<std::mutex> lock(Self->Lock);
                    Self->Posted = false;
                }
            });
    }
};

TShellFolderReading::TShellFolderReading(const std::string& Path, TShellObjectTypes Types, TOnItems OnItems,
                                         TOnEnd OnEnd, size_t BatchSize, std::function<void()> OnAgain)
    : FPath(Path), FTypes(Types), FBatchSize(BatchSize), FOnItems(std::move(OnItems)),
      FOnEnd(std::move(OnEnd)), FOnAgain(std::move(OnAgain)) {
    ++UnendedReadings;
    StartJob();
}

TShellFolderReading::TShellFolderReading(const std::string& Path, TShellObjectTypes Types, TOrder Order,
                                         TOnAll OnAll, TOnEnd OnEnd, TOnAgain OnAgain)
    : FPath(Path), FTypes(Types), FBatchSize(ShellBatchSize), FOrder(std::move(Order)),
      FOnAll(std::move(OnAll)), FOnEnd(std::move(OnEnd)), FOnAgain(std::move(OnAgain)) {
    ++UnendedReadings;
    StartJob();
}

void TShellFolderReading::StartJob() {
    FShared = std::make_shared<TShared>();
    FShared->Owner = this;
    std::shared_ptr<TShared> shared = FShared;
    std::function<void()> job;
    if (FOrder) {
        job = [shared, Path = FPath, Types = FTypes, Order = *FOrder] {
            using TClock = std::chrono::steady_clock;
            TShellSortedList list(Order.Column, Order.Descending);
            auto handed = TClock::now() - std::chrono::milliseconds(HandMs);
            // The folder's own items have all come: the rows of its links
            // onto other mounts, few and slow, go as they come.
            bool own = false;
            TShellListing rest = ListDirectoryInBatches(Path, Types, [&](std::vector<TShellItem>& Items) {
                if (shared->Cancelled) return false;
                // None: what waits goes now, however little, and so does
                // each batch after it (no later batch may come to take it
                // until another link's look answers).
                own = own || Items.empty();
                KeepOf(Items, Order);
                list.Add(Items);
                if (own || TClock::now() - handed >= std::chrono::milliseconds(HandMs)) {
                    // The whole list goes once what waits is as much as it
                    // holds, or once the own have come.
                    std::optional<std::vector<TShellItem>> room;
                    if (list.Waiting() > 0 && (own || list.Waiting() >= list.Ordered()))
                        room = shared->Room(own);
                    if (room) {
                        list.Merge();
                        list.CopyTo(*room);
                    }
                    shared->HandAll(std::move(room), list.Count(), false, {}, shared);
                    handed = TClock::now();
                }
                return !shared->Cancelled;
            });
            if (shared->Cancelled) return shared->LetGo();
            KeepOf(rest.Items, Order);
            list.Add(rest.Items);
            const size_t found = list.Count();
            std::vector<TShellItem> all = shared->Room(true).value_or(std::vector<TShellItem>());
            list.MoveTo(all);
            shared->HandAll(std::move(all), found, true, rest.Error, shared);
        };
    } else {
        job = [shared, Path = FPath, Types = FTypes, BatchSize = FBatchSize] {
            TShellListing rest = ListDirectoryInBatches(
                Path, Types,
                [&shared](std::vector<TShellItem>& Items) {
                    if (shared->Cancelled) return false;
                    NoteWhereLinksLead(Items);
                    shared->Hand(Items, false, {}, shared);
                    return !shared->Cancelled;
                },
                BatchSize);
            if (shared->Cancelled) return;
            NoteWhereLinksLead(rest.Items);
            shared->Hand(rest.Items, true, rest.Error, shared);
        };
    }
    TFileDoor::Instance().Start(FPath, std::move(job), [shared](bool Answered) {
        if (shared->Owner) shared->Owner->DoorDone(Answered);
    });
}

TShellFolderReading::~TShellFolderReading() {
    if (!FShared->Told) --UnendedReadings;
    FShared->Owner = nullptr;
    FShared->Cancelled = true;
}

int TShellFolderReading::Unended() {
    return UnendedReadings;
}

bool TShellFolderReading::Ended() const {
    return FShared->Told;
}

bool TShellFolderReading::Wait(int Ms, bool Any) {
    if (FShared->Told) return true;
    // A folder on a mount known not to answer is not waited for: it never
    // starts, and the door says so on the window's next trip.
    TFileDoor& door = TFileDoor::Instance();
    if (door.Answering(door.MountOf(FPath))) {
        std::unique_lock<std::mutex> lock(FShared->Lock);
        FShared->Came.wait_for(lock, std::chrono::milliseconds(Ms),
                               [&] { return FShared->Finished || (Any && !FShared->Items.empty()); });
    }
    Take();
    return FShared->Told;
}

void TShellFolderReading::Take() {
    std::shared_ptr<TShared> shared = FShared;
    std::vector<TShellItem> items;
    std::optional<std::vector<TShellItem>> all;
    bool finished = false;
    std::string error;
    size_t found = 0;
    {
        std::lock_guard<std::mutex> lock(shared->Lock);
        items.swap(shared->Items);
        all.swap(shared->All);
        finished = shared->Finished;
        error = shared->Error;
        found = shared->Found;
        shared->Posted = false;
    }
    if (shared->Told) return;
    if (FOrder && (all || found != FCount)) {
        FCount = found;
        // Copied: the handler may free the reading.
        if (TOnAll onAll = FOnAll; all && onAll)
            onAll(*all);
        else if (std::function<void()> counted = FOrder->Counted; !all && counted)
            counted();
    }
    if (all) {
        // The window's old list is freed on the reading's thread while it
        // runs (it may hold a few hundred thousand names), else aside.
        std::unique_lock<std::mutex> lock(shared->Lock);
        if (!shared->Finished && shared->Spent.empty()) {
            shared->Spent = std::move(*all);
        } else {
            lock.unlock();
            ReleaseShellItems(*all);
        }
    }
    if (shared->Owner != this) return; // freed by the handler
    FCount += items.size();
    // Copied: the handler may free the reading.
    if (TOnItems onItems = FOnItems; !items.empty() && onItems) onItems(items);
    // The view may have let go of the reading in its handler.
    if (finished && shared->Owner == this) End({true, error});
}

void TShellFolderReading::DoorDone(bool Answered) {
    if (Answered) {
        Take();
        return;
    }
    // Never run (its mount is known not to answer), or held past the
    // door's bound: what it may still find is not wanted.
    FShared->Cancelled = true;
    if (FShared->Told) return;
    // Held on a mount one of its links led onto, the folder's own still
    // answering: read once more, the link now listed unread.
    TFileDoor& door = TFileDoor::Instance();
    if (!FAgain && door.Answering(door.MountOf(FPath))) {
        FAgain = true;
        FCount = 0;
        const std::shared_ptr<TShared> old = FShared;
        if (TOnAgain onAgain = FOnAgain) onAgain();
        if (old->Owner != this) return; // freed by the handler
        old->Owner = nullptr;
        StartJob();
        return;
    }
    End({false, {}});
}

void TShellFolderReading::End(const TEnd& End) {
    FShared->Told = true;
    --UnendedReadings;
    // Copied: the handler may free the reading.
    if (TOnEnd onEnd = FOnEnd) onEnd(End);
}
