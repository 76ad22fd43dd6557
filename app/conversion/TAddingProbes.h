#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/conversion/IConverter.h"

// What adding learns of one file before its row is made.
struct TCheckedFile {
    // Why it cannot be added (AddableFileProblem), "无响应" when its disk or
    // network place did not answer; empty when it may be.
    std::string Problem;
    // The probe, made when Problem is empty.
    TProbedFile Probe;
};

// The listing of a folder being added and the checks and probes of the
// files being added, made through the file door off the window's thread:
// the window is served meanwhile (it paints and runs its queued calls; its
// input waits for the adding's end), and waits for nothing but the answer
// it needs next. One door job lists the folder; jobs of a few
// hundred milliseconds each check and probe the files one after another in
// the order they are added, each answer handed to the window as it comes.
// A file that does not answer holds its job: it is named as not answering
// and a further job goes on with the rest, passing the files of a mount
// known silent at once, so each mount that stops answering costs one wait.
// GUI thread.
class TAddingProbes {
public:
    explicit TAddingProbes(IProber::TProbe AProbe);
    // Lets go of the job under way: it stops at its next file.
    ~TAddingProbes();
    TAddingProbes(const TAddingProbes&) = delete;
    TAddingProbes& operator=(const TAddingProbes&) = delete;

    enum class TListing { Listed, NotAFolder, NotAnswering };
    // The files of AFolder, not its subfolders nor another run's unfinished
    // outputs, sorted by name, into AFiles; ALeadsOff says by file whether
    // it may lead off the folder's mount (a link, a mount point).
    static TListing ListFolder(const std::string& AFolder, std::vector<std::string>& AFiles,
                               std::vector<bool>& ALeadsOff);

    // Starts on AFiles, in the order they are to be added: each may lie on
    // any mount, or, with AFolder, they are entries of that folder, which
    // those ALeadsOff names may lead off.
    void Start(std::vector<std::string> AFiles, std::string AFolder = {}, std::vector<bool> ALeadsOff = {});
    // The answer for file AIndex of those started on, once it has come.
    const TCheckedFile& Take(std::size_t AIndex);

private:
    struct TRun;
    // A job for the files from AFirst on.
    void StartFrom(std::size_t AFirst);

    IProber::TProbe FProbe;
    std::vector<std::string> FFiles;
    std::string FFolder;
    std::vector<bool> FLeadsOff;
    std::vector<TCheckedFile> FChecked;            // the answers taken so far, in order
    std::shared_ptr<TRun> FRun;                    // the job under way
    std::chrono::steady_clock::time_point FServed; // the window was served last
};
