#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/prober/TAVProbe.h"
#include "media/task/ExtOptions.h"
#include "media/task/TInputOptions.h"
#include "media/task/TOutputOptions.h"
#include "media/task/TTaskEngine.h"

// One conversion task: an engine plus a copy of the option record of each of
// its inputs and outputs. Turns records and ExtOptions texts into engine
// settings in the order the engine expects.
class TFFmpeg {
public:
    enum class TRunState { rsIdle, rsStarted, rsEnded };

    explicit TFFmpeg(std::unique_ptr<TTaskEngine> AEngine);
    ~TFFmpeg();
    TFFmpeg(const TFFmpeg&) = delete;
    TFFmpeg& operator=(const TFFmpeg&) = delete;

    // The engine; a task that has ended has none (see ReleaseEngine).
    TTaskEngine& Engine() { return *FEngine; }
    bool HasEngine() const { return FEngine != nullptr; }
    // Shared, so that a stop that reached the engine keeps it while it asks it.
    std::shared_ptr<TTaskEngine> SharedEngine() const { return FEngine; }
    int MaxFiles() const { return FMaxFiles; }
    // What an ended task held: freed by whoever holds it, the probers first
    // (they were made from what the engine opened). Freeing either may wait
    // on the codec lock.
    struct TEnded {
        std::shared_ptr<TTaskEngine> Engine;
        std::vector<std::unique_ptr<TAVProbe>> Probes;
    };
    // The task has ended: what its conversion held goes now, not when the
    // list is cleared. The records go at once; the engine and the probers
    // are handed back, to be freed outside the run lock on a thread that is
    // not the task's own worker.
    TEnded ReleaseEngine();

    // The prober of an input that has one already (null otherwise).
    TAVProbe* FindAVProbe(int AIndex) const;
    // A prober of the context the engine opened for input AIndex, read now
    // (null when the engine has none): it may wait on the file and on the
    // codec lock, so it is made before the task's lock is taken.
    std::unique_ptr<TAVProbe> ProbeInput(int AIndex) const;
    // Makes AProbe the prober of input AIndex; returns the one it replaces,
    // for the caller to free outside the lock.
    std::unique_ptr<TAVProbe> AdoptInput(int AIndex, std::unique_ptr<TAVProbe> AProbe);

    const TInputOptions* InputOptions(int AIndex) const;
    const TOutputOptions* OutputOptions(int AIndex) const;
    void SetInputOptions(int AIndex, const TInputOptions& AOptions);
    void SetOutputOptions(int AIndex, const TOutputOptions& AOptions);
    void ResetInputOptions(int AIndex);
    void ResetOutputOptions(int AIndex);

    // Each line of an ExtOptions text through the dispatcher, name lower-cased.
    // Stream options of outputs are left to the record steps; codec options
    // pass only for inputs (AIncludeCodecs).
    void ApplyExtOptions(std::string_view AText, bool AIncludeCodecs);

    // Everything an input record sets before the input is opened.
    void ApplyInputRecord(int AIndex, TInputOptions& AOptions, const std::string& AFileName);

    // The "def_" defaults of a record, then the stream option lines of its
    // ExtOptions ("vfilters" kept as "vf").
    static std::vector<TExtOption> CollectStreamOptions(const TOutputOptions& AOptions);

    // Everything an output record sets before the output is opened: target,
    // codecs, presets, ExtOptions, the record's fields, frame size and
    // filters. Returns the stream option list for ApplyNewStreams.
    std::vector<TExtOption> ApplyOutputRecord(int AIndex, TOutputOptions& AOptions,
                                              const std::string& AFileName);

    // After the output opened: adds the streams of the "newaudio",
    // "newvideo" and "newsubtitle" lines, each taking its stream options
    // from the list in order, then from the defaults.
    void ApplyNewStreams(std::string_view AExtOptions, std::vector<TExtOption>& AList);

    // Run bookkeeping of the task component (guarded by its run lock).
    TRunState RunState = TRunState::rsIdle;
    int RunIndex = -1;
    // A stop let the task go while its worker still ran: it counts as
    // ended, and nothing its worker raises reaches a handler any more.
    bool Left = false;
    // The inputs' names as given, for asking which files a task let go
    // still reads; set while the list is built.
    std::vector<std::string> InputNames;

    // A file of a task whose files are opened when it starts: its name and
    // a copy of its record, kept in the order they were given.
    struct TPendingFile {
        bool Output = false;
        std::string FileName;
        std::optional<TInputOptions> InputRecord;
        std::optional<TOutputOptions> OutputRecord;
    };
    std::vector<TPendingFile> PendingFiles;
    int PendingCount(bool AOutput) const;

private:
    void ApplyOutputFields(const TOutputOptions& AOptions);
    void TakeStreamOption(std::vector<TExtOption>& AList, const std::string& AName);

    std::vector<std::unique_ptr<TAVProbe>> FAVProbes;
    std::vector<std::optional<TInputOptions>> FInputOptions;
    std::vector<std::optional<TOutputOptions>> FOutputOptions;
    // Last: the engine goes first when the task is freed, so a conversion
    // still running is stopped while the records are intact.
    std::shared_ptr<TTaskEngine> FEngine;
    int FMaxFiles = 0;
};

// Unix seconds of a date-time (days since 1899-12-30, local time), with the
// zone rules of that day, daylight saving included.
int64_t DateTimeToUnixSeconds(double ADateTime);
