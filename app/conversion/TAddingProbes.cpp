#include "app/conversion/TAddingProbes.h"

#include "app/conversion/AddableFile.h"
#include "app/conversion/PartialOutput.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <system_error>
#include <utility>

namespace {

const char* const NotAnsweringText = "无响应";

// How often the window's input is looked at while it waits for an answer
// (a queued answer ends the wait at once), and at least how often it is
// served while the answers come quicker than it takes them.
constexpr int ServeSliceMs = 10;
constexpr auto ServeEvery = std::chrono::milliseconds(50);
// A job ends after the file that takes it past this, and the next goes on:
// a file whose calls answer is never given up for the files before it.
constexpr auto JobSpan = std::chrono::milliseconds(400);

// Whether a folder's entry may lead off its folder's mount: a link, or a
// mount point (looking at it asks the mount mounted there).
bool MayLeadElsewhere(const std::filesystem::directory_entry& AEntry) {
    std::error_code ec;
    return AEntry.is_symlink(ec) || ec || TFileDoor::Instance().IsMountPoint(AEntry.path().string());
}

// Runs ALook, inside a door job, on APath: through Visit where it may lie
// on another mount than the job's; false when a mount did not answer.
bool Look(const std::string& APath, bool AElsewhere, const std::function<void()>& ALook) {
    if (AElsewhere) return TFileDoor::Visit(APath, ALook);
    ALook();
    return true;
}

// The files of a folder, not its subfolders, by name, with whether each
// may lead off the folder's mount. Inside a door job.
std::vector<std::pair<std::string, bool>> FilesOf(const std::string& AFolder) {
    std::vector<std::pair<std::string, bool>> files;
    std::error_code ec;
    std::filesystem::directory_iterator it(AFolder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Another run's unfinished outputs are no files of the user's.
        if (IsPartialOutputName(it->path().filename().string())) continue;
        bool folder = false;
        const auto look = [&] {
            std::error_code typeError;
            folder = it->is_directory(typeError);
        };
        // One elsewhere that does not answer is left for its check to name.
        const bool elsewhere = MayLeadElsewhere(*it);
        Look(it->path().string(), elsewhere, look);
        if (!folder) files.emplace_back(it->path().string(), elsewhere);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A listing, shared with its door job: one given up may still fill it.
struct TListingJob {
    std::mutex Lock;
    bool Folder = false;                             // guarded by Lock: the folder asked for is one
    std::vector<std::pair<std::string, bool>> Files; // guarded by Lock
    bool Done = false;                               // GUI thread
    bool Answered = false;                           // GUI thread
};

// Serves the window until ADone holds: it paints and runs its queued calls;
// its input waits for the adding's end, so a command given meanwhile (the
// next add, 开始转换) acts on the rows added.
void ServeUntil(const std::function<bool()>& ADone) {
    WaitServingFor(ADone, -1, ServeSliceMs, true);
}

// Serves the window once, as ServeUntil does.
void ServeOnce() {
    bool served = false;
    WaitServingFor([&] { return std::exchange(served, true); }, 1, 1, true);
}

} // namespace

// One job's answers, shared with it: a job given up goes on until it sees
// it was let go.
struct TAddingProbes::TRun {
    std::size_t First = 0; // the file its first answer is for
    std::mutex Lock;
    std::vector<TCheckedFile> Answers; // guarded by Lock
    std::atomic<bool> LetGo{false};    // nobody takes its answers any more
    bool Ended = false;                // GUI thread: its Done has run
    bool Answered = false;             // GUI thread: with every call answered
};

TAddingProbes::TAddingProbes(IProber::TProbe AProbe) : FProbe(std::move(AProbe)) {}

TAddingProbes::~TAddingProbes() {
    if (FRun) FRun->LetGo = true;
}

TAddingProbes::TListing TAddingProbes::ListFolder(const std::string& AFolder,
                                                  std::vector<std::string>& AFiles,
                                                  std::vector<bool>& ALeadsOff) {
    auto job = std::make_shared<TListingJob>();
    TFileDoor::Instance().Start(
        AFolder,
        [AFolder, job] {
            std::error_code ec;
            if (!std::filesystem::is_directory(AFolder, ec)) return;
            std::vector<std::pair<std::string, bool>> files = FilesOf(AFolder);
            std::lock_guard<std::mutex> lock(job->Lock);
            job->Folder = true;
            job->Files = std::move(files);
        },
        [job](bool AAnswered) {
            job->Done = true;
            job->Answered = AAnswered;
        });
    ServeUntil([&] { return job->Done; });
    std::lock_guard<std::mutex> lock(job->Lock);
    if (job->Folder) {
        AFiles.clear();
        ALeadsOff.clear();
        for (const auto& [file, elsewhere] : job->Files) {
            AFiles.push_back(file);
            ALeadsOff.push_back(elsewhere);
        }
        return TListing::Listed;
    }
    return job->Answered ? TListing::NotAFolder : TListing::NotAnswering;
}

void TAddingProbes::Start(std::vector<std::string> AFiles, std::string AFolder, std::vector<bool> ALeadsOff) {
    if (FRun) FRun->LetGo = true;
    FRun.reset();
    FFiles = std::move(AFiles);
    FFolder = std::move(AFolder);
    FLeadsOff = std::move(ALeadsOff);
    FLeadsOff.resize(FFiles.size(), FFolder.empty());
    FChecked.clear();
    StartFrom(0);
}

void TAddingProbes::StartFrom(std::size_t AFirst) {
    if (AFirst >= FFiles.size()) return;
    auto run = std::make_shared<TRun>();
    run->First = AFirst;
    FRun = run;
    const auto first = static_cast<std::ptrdiff_t>(AFirst);
    std::vector<std::string> files(FFiles.begin() + first, FFiles.end());
    std::vector<bool> leadsOff(FLeadsOff.begin() + first, FLeadsOff.end());
    TFileDoor::Instance().Start(
        FFolder,
        [run, files = std::move(files), leadsOff = std::move(leadsOff), probe = FProbe] {
            const auto until = std::chrono::steady_clock::now() + JobSpan;
            for (std::size_t i = 0; i < files.size(); ++i) {
                // Let go, or given up by the door: nobody takes the rest.
                if (run->LetGo || !TFileDoor::Progress()) return;
                const std::string& file = files[i];
                TCheckedFile checked;
                // Each file waits on the mount it lies on: one that does
                // not answer is passed at once.
                if (!Look(file, leadsOff[i], [&] {
                        checked.Problem = AddableFileProblem(file);
                        if (!checked.Problem.empty()) return;
                        try {
                            checked.Probe = probe(file);
                        } catch (const std::exception& e) {
                            checked.Probe.Error = e.what();
                        }
                    }))
                    checked.Problem = NotAnsweringText;
                {
                    std::lock_guard<std::mutex> lock(run->Lock);
                    run->Answers.push_back(std::move(checked));
                }
                // Wakes the window's wait: it takes the answer now.
                QueueInMainThread([] {});
                if (std::chrono::steady_clock::now() >= until) return;
            }
        },
        [run](bool AAnswered) {
            run->Ended = true;
            run->Answered = AAnswered;
        });
}

const TCheckedFile& TAddingProbes::Take(std::size_t AIndex) {
    if (std::chrono::steady_clock::now() - FServed >= ServeEvery) {
        ServeOnce();
        FServed = std::chrono::steady_clock::now();
    }
    while (FChecked.size() <= AIndex && FChecked.size() < FFiles.size()) {
        const std::shared_ptr<TRun> run = FRun;
        const std::size_t at = FChecked.size() - run->First;
        const auto answered = [&] {
            std::lock_guard<std::mutex> lock(run->Lock);
            return run->Answers.size() > at;
        };
        ServeUntil([&] { return run->Ended || answered(); });
        FServed = std::chrono::steady_clock::now();
        if (answered()) {
            std::lock_guard<std::mutex> lock(run->Lock);
            FChecked.push_back(std::move(run->Answers[at]));
            continue;
        }
        // The job ended before it: the next goes on from it. Or it was held
        // on this file (or never ran): it does not answer, the next goes on
        // after it.
        run->LetGo = true;
        if (!run->Answered) FChecked.push_back({NotAnsweringText, {}});
        StartFrom(FChecked.size());
    }
    return FChecked.at(AIndex);
}
