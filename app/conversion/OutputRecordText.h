#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/conversion/RunIdentity.h"

// What the record of outputs holds (TOutputRecord): the finished outputs
// kept under their temporary names because their commit could not be done,
// the output folders runs of the program write partial outputs in, and where
// each run runs. Every start of the program reads it, so a kept output is
// never taken for a crash's leftover and the leftovers of a program ended at
// once go at the next start.
//
// Text, one entry a line, fields split by one space; in a folder or a name
// every byte below 0x21, 0x7f and '%' is written as %XX:
//   duva-outputs 2
//   run RUN BOOT MACHINE
//   kept OWNER FOLDER PARTIAL FINAL
//   copy OWNER FOLDER PARTIAL FINAL DEVICE INODE
//   live OWNER FOLDER
// OWNER is the run that wrote the line (16 lowercase hex digits, of a "run"
// line), or in lines older programs wrote (their records begin
// "duva-outputs 1") their process id. BOOT and MACHINE are 32 lowercase hex
// digits, "-" when unknown. The record is read as untrusted input: a line
// that is not one of these is left out and said, never a crash, and its size
// is bounded.

struct TKeptOutput {
    long Pid = 0;        // an older program's process that kept it; 0 for a run's
    std::string Folder;  // the output folder, absolute
    std::string Partial; // the output's temporary name there
    std::string Final;   // the name it is to take there
    // A copy of it into Final has begun: the file at Final is not known
    // whole until the entry goes; it is one cut short only when its bytes
    // say so (IsCutCopyOf). The device and inode it had are said, no proof.
    bool Copying = false;
    uint64_t CopyDevice = 0;
    uint64_t CopyInode = 0;
    std::string Run; // the run that kept it; while it runs, it saves it itself
    bool operator==(const TKeptOutput&) const = default;
};

// A folder a run (or an older program's process) writes partial outputs in.
struct TLiveFolder {
    long Pid = 0;
    std::string Folder;
    std::string Run;
    bool operator==(const TLiveFolder&) const = default;
};

struct TOutputRecordEntries {
    std::vector<TKeptOutput> Kept;
    std::vector<TLiveFolder> Live;
    std::vector<TRunIdentity> Runs;
    bool operator==(const TOutputRecordEntries&) const = default;
};

// The largest record read, and the most entries it holds.
inline constexpr std::size_t MaxOutputRecordBytes = 8 << 20;
inline constexpr std::size_t MaxOutputRecordEntries = 10000;

// The entries of AText. False when a line was left out (or the text is too
// large, or it lacks the first line), with the reason in AError; the sound
// lines are in AEntries all the same (of a text too large, those of its first
// MaxOutputRecordBytes).
bool ParseOutputRecord(std::string_view AText, TOutputRecordEntries& AEntries, std::string& AError);
// The text of AEntries, which ParseOutputRecord reads back as they are.
std::string OutputRecordText(const TOutputRecordEntries& AEntries);
// Whether AEntries can be written and read back: absolute folders, plain
// file names, owners that are runs or process ids above 0.
bool SoundEntries(const TOutputRecordEntries& AEntries);
