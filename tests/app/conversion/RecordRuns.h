#pragma once

// Runs of the program as the record of kept outputs knows them, for tests of
// what a start may remove: one over (it ran on this boot and holds no mark),
// and one still running (a child process that holds its mark).

#include "app/conversion/PartialOutput.h"
#include "app/conversion/RunIdentity.h"
#include "app/conversion/TOutputRecord.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <sys/wait.h>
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

// A run still running: a child process that noted AFolder in the record and
// holds its mark until this object goes.
class TRunningRun {
public:
    TRunningRun(const std::string& ARecord, const std::string& AFolder) {
        int said[2];
        if (pipe(said) != 0 || pipe(FRelease) != 0) return;
        FPid = fork();
        if (FPid == 0) {
            close(said[0]);
            close(FRelease[1]);
            std::string error;
            const std::string run = TOutputRecord(ARecord).AddLiveFolder(AFolder, error) ? ThisRun() : "";
            (void)!write(said[1], run.data(), run.size());
            close(said[1]);
            char c = 0;
            (void)!read(FRelease[0], &c, 1);
            _exit(0);
        }
        close(said[1]);
        close(FRelease[0]);
        char bits[16];
        if (read(said[0], bits, sizeof bits) == static_cast<ssize_t>(sizeof bits))
            Run = std::string(bits, 16);
        close(said[0]);
    }
    ~TRunningRun() {
        if (FPid <= 0) return;
        close(FRelease[1]);
        waitpid(FPid, nullptr, 0);
    }
    TRunningRun(const TRunningRun&) = delete;
    TRunningRun& operator=(const TRunningRun&) = delete;

    std::string Run; // its bits; empty when it could not note itself

private:
    pid_t FPid = -1;
    int FRelease[2] = {-1, -1};
};
