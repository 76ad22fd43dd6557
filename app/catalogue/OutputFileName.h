#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

// Forming the output file name of an added file.
struct TOutputNameRequest {
    std::string InputFileName; // full path of the input
    std::string OutputFolder;
    std::string Extension; // with the dot: ".mp4"
    bool Rename = true;    // "自动重命名"; false is "直接覆盖"
    // The longest file name the output folder's file system takes, in bytes.
    std::size_t MaxNameBytes = 255;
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

// The input's stem (its file name up to the last dot; a dot-file such as
// ".clip" and a name without a dot keep the whole name) plus the extension,
// in the output folder. When that name is taken, "_N" goes before the
// extension for the first free N from 1. A name longer than MaxNameBytes has
// its stem shortened (FitFileName).
//
// Taken are: the input itself (never overwritten, whatever the choice), the
// names other rows already hold, anything on disk that is no regular file,
// and, when renaming is chosen, any existing file. With "直接覆盖" an
// existing regular file is overwritten unless it is one of the first two; a
// name changed for their sake still avoids existing files.
//
// Empty when no free name is found within a bound, which only a folder with
// that many numbered files can cause.
std::string OutputFileName(const TOutputNameRequest& ARequest, const TDiskEntryFunc& AOnDisk,
                           std::span<const std::string> ARowNames);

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
