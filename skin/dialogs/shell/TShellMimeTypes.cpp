/*
 * Holds one MIME database for the shell views and reads it, and each type's comment, in TFileDoor
 * jobs. Each job's answer is first waited for one slice, and a later answer tells the followers.
 * Take installs a database and bumps FGeneration, so answers started against an earlier one are
 * dropped. FComments caches answers by type and language, FAsking stops a second job for a
 * question already out, and FPartial marks answers a silent mount left short. MountChanged clears
 * those and reloads a partial database once a mount answers.
 */
#include "skin/dialogs/shell/TShellMimeTypes.h"

#include "platform/sys/MainThread.h"

#include <memory>
#include <utility>

TShellMimeTypes& TShellMimeTypes::Instance() {
    // The instance is created on first call and is never destroyed, so the this pointer captured
    // by the listener and the jobs stays usable.
    static TShellMimeTypes* types = new TShellMimeTypes;
    return *types;
}

TShellMimeTypes::TShellMimeTypes() {
    // Starting from an empty database installs the comment asker before any load, so comments can
    // be asked of the empty one too.
    Take(TMimeDatabase());
    TFileDoor::Instance().Listen([this](const std::string& MountPoint) { MountChanged(MountPoint); });
}

const TMimeDatabase& TShellMimeTypes::Database() {
    // Only the first call, or the first after SetDatabase(nullopt), starts a load; it waits one
    // slice for it.
    if (FLoad == TLoad::lNone) Load(true);
    return FDatabase;
}

void TShellMimeTypes::SetDatabase(std::optional<TMimeDatabase> Given) {
    FLoad = Given ? TLoad::lGiven : TLoad::lNone;
    FLoadPartial = FRetried = false;
    Take(Given ? std::move(*Given) : TMimeDatabase());
    FFollowers.Tell();
}

void TShellMimeTypes::Take(TMimeDatabase Database) {
    ++FGeneration;
    FDatabase = std::move(Database);
    // Every database taken gets an asker bound to this object, so its comment lookups come back
    // through Ask.
    FDatabase.SetCommentAsker([this](const std::vector<std::string>& MimeDirs, const std::string& Type,
                                     const std::string& Language) { return Ask(MimeDirs, Type, Language); });
    FComments.clear();
    FAsking.clear();
    FPartial.clear();
}

void TShellMimeTypes::Load(bool WaitSlice) {
    FLoad = TLoad::lLoading;
    const uint64_t generation = FGeneration;
    struct TAnswer {
        TMimeDatabase Database;
        bool Whole = false;
        bool Late = false;
    };
    auto answer = std::make_shared<TAnswer>();
    // No path of its own: each folder's read is judged on its own mount.
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        {},
        [answer, dirs = TMimeDatabase::SystemDataDirs()] {
            answer->Database = TMimeDatabase::Load(dirs, &answer->Whole);
        },
        [this, answer, generation](bool Answered) {
            // A newer database was taken or given since this load began, or the load was already
            // settled: the answer is stale and dropped.
            if (generation != FGeneration || FLoad != TLoad::lLoading) return;
            if (!Answered) {
                // Held past the bound: its mount is silent now, and a new
                // load reads the other folders without it.
                if (std::exchange(FRetried, true)) {
                    FLoad = TLoad::lLoaded;
                    FLoadPartial = true;
                } else {
                    Load(false);
                }
                return;
            }
            FLoad = TLoad::lLoaded;
            FRetried = false;
            FLoadPartial = !answer->Whole;
            Take(std::move(answer->Database));
            // The followers are told only when the caller stopped waiting; an answer inside the
            // slice is already seen by Database.
            if (answer->Late) FFollowers.Tell();
        });
    // Late is set before the slice's answer can be judged stale, so a later answer knows it must
    // notify.
    if (!WaitSlice || !started.Wait()) answer->Late = true;
}

std::string TShellMimeTypes::Ask(const std::vector<std::string>& MimeDirs, const std::string& Type,
                                 const std::string& Language) {
    // The key is, for example, "text/plain|de" for type text/plain in language de.
    const std::string key = Type + "|" + Language;
    if (auto it = FComments.find(key); it != FComments.end()) return it->second;
    // The same question already out returns an empty comment at once instead of starting a second
    // job.
    if (!FAsking.insert(key).second) return {};
    struct TAnswer {
        std::string Comment;
        bool Whole = false;
        bool Late = false;
    };
    auto answer = std::make_shared<TAnswer>();
    const uint64_t generation = FGeneration;
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        {},
        [answer, MimeDirs, Type, Language] {
            answer->Comment = TMimeDatabase::ReadComment(MimeDirs, Type, Language, &answer->Whole);
        },
        [this, answer, generation, key](bool Answered) {
            // FLate is decremented before the generation check, so the count stays balanced even
            // for a dropped answer.
            if (answer->Late) --FLate;
            if (generation != FGeneration) return;
            FAsking.erase(key);
            // A mount that did not answer gives no comment, never a box.
            const std::string& comment = FComments[key] = Answered ? answer->Comment : std::string();
            if (!Answered || !answer->Whole) FPartial.insert(key);
            if (answer->Late && !comment.empty()) FFollowers.Tell();
        });
    // One slice while the mounts answer quickly; none while a slower answer
    // is still out, so a listing of many types waits one slice in all.
    if (FLate == 0 && started.Wait()) {
        // The answer came within the slice, so its completion handler has already filled FComments
        // for the key.
        auto it = FComments.find(key);
        return it != FComments.end() ? it->second : std::string();
    }
    answer->Late = true;
    ++FLate;
    return {};
}

void TShellMimeTypes::MountChanged(const std::string& MountPoint) {
    // Only a mount that answers now can complete what was left out; a change on a silent mount
    // does nothing.
    if (!TFileDoor::Instance().Answering(MountPoint)) return;
    bool changed = false;
    for (const std::string& key : FPartial)
        changed = FComments.erase(key) > 0 || changed;
    FPartial.clear();
    if (FLoadPartial && FLoad == TLoad::lLoaded) {
        FLoadPartial = false;
        Load(false);
    }
    if (changed) FFollowers.Tell();
}

TShellMimeFollower::TShellMimeFollower(std::function<void()> Handler)
    : FId(TShellMimeTypes::Instance().FFollowers.Add(std::move(Handler))) {}

TShellMimeFollower::~TShellMimeFollower() {
    TShellMimeTypes::Instance().FFollowers.Remove(FId);
}
