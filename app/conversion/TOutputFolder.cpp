/*
 * Answers questions about the output folder, such as its file-name limit and what a path in it
 * holds, by running them as jobs on the file door. Ask is the single gate. Off the GUI thread it
 * lets the door run the job to its end. On the GUI thread it starts the job and waits
 * WindowWaitMs, leaving Waiting set in the shared TAsked until the job's callback clears it.
 * NameLimit caches its answer in that same TAsked. Copies get a fresh TAsked that keeps the learnt
 * limit but not the Waiting flag.
 */
#include "app/conversion/TOutputFolder.h"

#include "app/conversion/WindowWait.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"

TOutputFolder::TOutputFolder(const TOutputFolder& AOther)
    : FPath(AOther.FPath), FRenameExisting(AOther.FRenameExisting),
      FAsked(std::make_shared<TAsked>(TAsked{AOther.FAsked->NameLimit, false})) {}

TOutputFolder& TOutputFolder::operator=(const TOutputFolder& AOther) {
    if (this == &AOther) return *this;
    FPath = AOther.FPath;
    FRenameExisting = AOther.FRenameExisting;
    FAsked = std::make_shared<TAsked>(TAsked{AOther.FAsked->NameLimit, false});
    return *this;
}

bool TOutputFolder::Ask(const std::string& APath, std::function<void()> ACall) const {
    TFileDoor& door = TFileDoor::Instance();
    // Off the GUI thread, success means only that the door ran the job; the job returns true just
    // to give Run a value.
    if (!IsGuiThread())
        return door
            .Run<bool>(APath,
                       [ACall] {
                           ACall();
                           return true;
                       })
            .has_value();
    // The folder did not answer the last call within the slice: it is slow
    // or dead, and the window waits for it no longer.
    if (FAsked->Waiting) return false;
    // Held in a shared_ptr because the completion callback may run after this call has already
    // returned on timeout.
    auto answered = std::make_shared<bool>(false);
    // Set before Start, so every GUI-thread ask made until the callback runs returns false at
    // once.
    FAsked->Waiting = true;
    TFileDoor::TStarted started =
        door.Start(APath, std::move(ACall), [asked = FAsked, answered](bool AAnswered) {
            asked->Waiting = false;
            *answered = AAnswered;
        });
    // True only when the job ended within the slice and the callback reported an answer; after a
    // timeout, the callback clears Waiting later.
    return started.Wait(WindowWaitMs()) && *answered;
}

std::size_t TOutputFolder::NameLimit() const {
    // Only asked while no limit is stored; a failed or late ask stores nothing, so the next call
    // asks again.
    if (!FAsked->NameLimit) {
        auto limit = std::make_shared<std::size_t>(0);
        if (Ask(FPath, [limit, folder = FPath] { *limit = FileNameLimit(folder); }))
            FAsked->NameLimit = *limit;
    }
    // Until an answer is stored, 255 is returned.
    return FAsked->NameLimit.value_or(255);
}

TDiskEntryFunc TOutputFolder::DiskEntries(std::vector<std::string> AInputs) const {
    // The lookup is built once and shared by the returned function and every door job it starts.
    auto look = std::make_shared<const TDiskEntryFunc>(DiskEntryExcept(std::move(AInputs)));
    // The function captures this, so the folder must outlive it.
    return [this, look](const std::string& APath) {
        auto entry = std::make_shared<TDiskEntry>(TDiskEntry::None);
        // What does not answer counts as free; the commit finds out what is there.
        if (!Ask(APath, [look, APath, entry] { *entry = (*look)(APath); })) return TDiskEntry::None;
        return *entry;
    };
}

std::string TOutputFolder::PathOf(const std::string& AName) const {
    if (FPath.empty()) return AName;
    // For example, "/out" or "/out/" with "a.mp4" both give "/out/a.mp4".
    return FPath.back() == '/' ? FPath + AName : FPath + "/" + AName;
}

bool TOutputFolder::MayReplace(const TOwnOutputName& AOwn, const std::string& AName) const {
    // Compares AName with the own stem and extension fitted to the current limit, so any other
    // name, a numbered one included, never matches.
    return !FRenameExisting && AName == FitFileName(AOwn.Stem, AOwn.Extension, NameLimit());
}
