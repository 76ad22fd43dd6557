#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the record of outputs holds (TOutputRecord): the finished outputs
// kept under their temporary names because their commit could not be done,
// and the output folders processes write partial outputs in. Every start of
// the program reads it, so a kept output is never taken for a crash's
// leftover and the leftovers of a program ended at once go at the next start.
//
// Text, one entry a line, fields split by one space; in a folder or a name
// every byte below 0x21, 0x7f and '%' is written as %XX:
//   duva-outputs 1
//   kept PID FOLDER PARTIAL FINAL
//   copy PID FOLDER PARTIAL FINAL DEVICE INODE
//   live PID FOLDER
// The record is read as untrusted input: a line that is not one of these is
// left out and said, never a crash, and its size is bounded.

struct TKeptOutput {
    long Pid = 0;        // the process that kept it: while it runs, its run saves it
    std::string Folder;  // the output folder, absolute
    std::string Partial; // the output's temporary name there
    std::string Final;   // the name it is to take there
    // A copy of it into Final has begun: the file of this device and inode
    // at Final is not known whole until the entry goes.
    bool Copying = false;
    uint64_t CopyDevice = 0;
    uint64_t CopyInode = 0;
    bool operator==(const TKeptOutput&) const = default;
};

// A folder process Pid writes partial outputs in.
struct TLiveFolder {
    long Pid = 0;
    std::string Folder;
    bool operator==(const TLiveFolder&) const = default;
};

struct TOutputRecordEntries {
    std::vector<TKeptOutput> Kept;
    std::vector<TLiveFolder> Live;
    bool operator==(const TOutputRecordEntries&) const = default;
};

// The largest record read, and the most entries it holds.
inline constexpr std::size_t MaxOutputRecordBytes = 1 << 20;
inline constexpr std::size_t MaxOutputRecordEntries = 10000;

// The entries of AText. False when a line was left out (or the text is too
// large, or it lacks the first line), with the reason in AError; the sound
// lines are in AEntries all the same.
bool ParseOutputRecord(std::string_view AText, TOutputRecordEntries& AEntries, std::string& AError);
// The text of AEntries, which ParseOutputRecord reads back as they are.
std::string OutputRecordText(const TOutputRecordEntries& AEntries);
// Whether AEntries can be written and read back: absolute folders, plain
// file names, process ids above 0.
bool SoundEntries(const TOutputRecordEntries& AEntries);
