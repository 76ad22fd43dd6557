#pragma once

// Runs of the program as the record of kept outputs knows them, for tests of
// what a start may remove: one over (it ran on this boot and holds no mark),
// and one still running (its mark held here).

#include "app/conversion/PartialOutput.h"
#include "app/conversion/RunIdentity.h"
#include "app/conversion/TOutputRecord.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <fcntl.h>
#include <unistd.h>

// A run over: this machine and boot, random bits of its own, no mark held
// in the runs file beside the record ARecord, made where it is missing (the
// run made it as it marked itself).
inline TRunIdentity GoneRun(const TOutputRecord& ARecord) {
    std::filesystem::create_directories(std::filesystem::path(ARecord.RunsFileName()).parent_path());
    std::ofstream(ARecord.RunsFileName(), std::ios::app).flush();
    std::random_device device;
    std::mt19937_64 random(device());
    char bits[17];
    std::snprintf(bits, sizeof bits, "%016llx", static_cast<unsigned long long>(random()));
    TRunIdentity run = ThisRunIdentity();
    run.Run = bits;
    return run;
}

// A temporary output's name of the run ARun.
inline std::string PartialName(const TRunIdentity& ARun, const std::string& AFinal, int ASerial = 0) {
    return ".duva-partial-" + ARun.Run + "-" + std::to_string(ASerial) + "-" + AFinal;
}

// A run still running: its mark held in the runs file beside the record by
// an open file description of this process's own (another run's, as the
// lock sees it), with AFolder noted in the record as one it writes in. No
// process is forked for it: a child of a process with threads may wait
// forever on a lock one of them held.
class TRunningRun {
public:
    TRunningRun(const std::string& ARecord, const std::string& AFolder) {
        const TOutputRecord record(ARecord);
        const TRunIdentity run = GoneRun(record);
        FMark = open(record.RunsFileName().c_str(), O_RDWR | O_CLOEXEC);
        if (FMark < 0) return;
        struct flock mark {};
        mark.l_type = F_RDLCK;
        mark.l_whence = SEEK_SET;
        mark.l_start = RunMarkOffset(run.Run);
        mark.l_len = 1;
        if (fcntl(FMark, F_OFD_SETLK, &mark) != 0) return;
        std::string error;
        const bool noted = record.Change(
            [&](TOutputRecordEntries& AEntries) {
                AEntries.Runs.push_back(run);
                AEntries.Live.push_back({0, AFolder, run.Run});
            },
            error);
        if (noted) Run = run.Run;
    }
    ~TRunningRun() {
        if (FMark >= 0) close(FMark);
    }
    TRunningRun(const TRunningRun&) = delete;
    TRunningRun& operator=(const TRunningRun&) = delete;

    std::string Run; // its bits; empty when it could not be marked

private:
    int FMark = -1;
};
