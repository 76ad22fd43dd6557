#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The one rule for an output file name, at every moment a row's name is
// formed or checked: adding, a profile or output folder change, a rename,
// the start and the commit of a finished output.
struct TOutputNameRequest {
    // The row's own name, unnumbered: the input's stem (or the name the user
    // typed) and the profile's extension with its dot (".mp4").
    std::string Stem;
    std::string Extension;
    std::string OutputFolder;
    bool Rename = true; // "自动重命名"; false is "直接覆盖"
    // The longest file name the output folder's file system takes, in bytes.
    std::size_t MaxNameBytes = 255;
    // The name (no folder) the row shows now, kept while the rule still
    // allows it; empty to form the name afresh.
    std::string Current;
};

// Whether a file of that exact path exists.
using TFileExistsFunc = std::function<bool(const std::string& APath)>;

// What a path names on disk. A link of any kind, a dangling one too, is
// Other: a name that is never followed, never replaced.
enum class TDiskEntry { None, File, Other };
using TDiskEntryFunc = std::function<TDiskEntry(const std::string& APath)>;
// The entry at APath itself (a link is not followed); None also when it
// cannot be looked at.
TDiskEntry DiskEntry(const std::string& APath);

// DiskEntry, but a regular file that is one of AFiles (by device and inode,
// whatever folder path names it: a linked folder, a second mount, a file
// system that ignores case) is Other: no output ever replaces an input.
// It waits on the mounts of the path and of those files: the window calls it
// inside a door job, which it tells where it looks (TFileDoor::Visit); a
// file there that does not answer makes the path Other.
TDiskEntryFunc DiskEntryExcept(std::vector<std::string> AFiles);

// The full path of the row's output: the own name Stem + Extension, or, when
// that is not free, Stem "_N" Extension for the first free N from 1. A name
// longer than MaxNameBytes has its stem shortened (FitFileName), "_N" and
// the extension kept.
//
// Never free: a path in ATaken (every row's input, the other rows' outputs)
// and a link or folder on disk. The own name may replace an existing
// regular file only with "直接覆盖"; a numbered name is a name the program
// made up, so it is free only where nothing at all is on disk.
//
// Empty when no free name is found within a bound, which only a folder with
// that many numbered files can cause.
std::string OutputFileName(const TOutputNameRequest& ARequest, const TDiskEntryFunc& AOnDisk,
                           std::span<const std::string> ATaken);

// The file name of a path without its folder, and that name without its
// extension by the rule above.
std::string FileNameOfPath(std::string_view APath);
std::string FileStem(std::string_view AFileName);

// AStem + ATail in at most AMaxBytes bytes: the stem is shortened at a
// character boundary, the tail ("_N" and the extension) kept whole. When not
// even one character of the stem fits, the name stays as it is.
std::string FitFileName(std::string_view AStem, std::string_view ATail, std::size_t AMaxBytes);
// The longest file name AFolder's file system takes, in bytes (255 when it
// cannot be asked).
std::size_t FileNameLimit(const std::string& AFolder);
