#pragma once

#include "skin/engine/ResourceStrKeys.h"

#include <cstdint>
#include <string>
#include <string_view>

// One item of the namespace, as a value. Identity is kind plus path; the
// display name is for showing only: no path is ever rebuilt from it.
enum class TShellItemKind { ikPlaces, ikComputer, ikDirectory, ikFile };
using enum TShellItemKind;

// vkRamDisk: a file system kept in memory (tmpfs, ramfs).
enum class TVolumeKind { vkNone, vkRoot, vkFixed, vkRemovable, vkOptical, vkNetwork, vkRamDisk };
using enum TVolumeKind;

// What stat told when the item was listed. Sorting and details read only this,
// so an item deleted after listing still sorts and shows.
struct TShellStat {
    bool Valid = false;
    uint32_t Mode = 0; // st_mode of the target (of the link itself when broken)
    int64_t Size = 0;
    int64_t ModifiedSec = 0; // seconds since the epoch
    bool IsLink = false;
};

struct stat;
// The parts of a stat result that are kept.
TShellStat ShellStatOf(const struct stat& st, bool isLink);

struct TShellItem {
    TShellItemKind Kind = ikDirectory;
    std::string Path;        // absolute, raw bytes; empty for places and computer
    std::string DisplayName; // UTF-8
    // The string-table key of a name the namespace gives (the places, the
    // computer, home, the root); none for a name from the file system.
    TResKey NameKey;
    TVolumeKind Volume = vkNone;
    TShellStat Stat;
    // For a link listed by a view: the mount point its target lies on; for
    // a folder listed by a view, the mount point it lies on, the links on
    // the way to it followed (itself for a mount point, which is listed
    // unlooked at, without a Stat). As found when listed; empty when not
    // known (a link whose target did not answer then has no valid Stat).
    std::string LeadsTo;

    bool IsFolder() const { return Kind != ikFile; }
    // A place or the computer: nothing of the file system.
    bool IsVirtual() const { return Kind == ikPlaces || Kind == ikComputer; }
    // A link whose target did not answer when it was listed.
    bool LinkUnreached() const { return Stat.IsLink && !Stat.Valid; }
    // The final component of Path (raw bytes).
    std::string Name() const;
    bool operator==(const TShellItem& o) const { return Kind == o.Kind && Path == o.Path; }
};

// A name's bytes as UTF-8 text: malformed bytes show as U+FFFD.
std::string DisplayNameOfBytes(std::string_view bytes);

// The item for an absolute path, with its stat (following links; the link's
// own when broken). Kind directory for folders and links to them, else file.
TShellItem ItemForPath(const std::string& path);
