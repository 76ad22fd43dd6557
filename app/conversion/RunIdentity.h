#pragma once

#include <string>

#include <sys/types.h>

// A run of the program as the record of kept outputs knows it: the random
// bits its partial outputs' names carry (ThisRun), and the machine and boot
// it runs on. A later start asks whether it is over before it takes any of
// its files for a leftover: a process id cannot tell, since programs in
// other PID namespaces (a sandbox, a container) and on other machines that
// share a folder or a home have ids of their own.
struct TRunIdentity {
    std::string Run;     // 16 lowercase hex digits
    std::string Boot;    // the kernel's boot id, 32 lowercase hex digits; empty when unknown
    std::string Machine; // the machine id, 32 lowercase hex digits; empty when unknown
    bool operator==(const TRunIdentity&) const = default;
};

// This run.
TRunIdentity ThisRunIdentity();

// A running program holds a mark of its run in ARunsFile (a lock on a byte
// of its own, with no bytes written), which the kernel lets go as the process
// ends however it ends, and which processes of every PID namespace on the
// machine see. Taken once a process and held for its life; false when it
// cannot be held (the file system refuses locks, the file cannot be made):
// this run must then write nothing a later start could take for a leftover.
// Inside a door job: each call is one the door judges.
bool MarkRunLive(const std::string& ARunsFile);

// The byte of the runs file whose lock marks the run ARun (16 hex digits).
off_t RunMarkOffset(const std::string& ARun);

enum class TRunLife { Running, Over, Unknown };
// Whether ARun is over: Running while its mark in ARunsFile is held, whatever
// its ids say (computers made from one disk image share a machine id); Over
// only when the mark is free and it ran on this boot or on this machine's
// earlier boot; Unknown when the mark cannot be asked (where marks cannot be
// used every run counts as alive), on another machine, or without ids.
TRunLife RunLife(const TRunIdentity& ARun, const std::string& ARunsFile);
