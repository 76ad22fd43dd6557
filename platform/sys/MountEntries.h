#pragma once

#include <string>
#include <string_view>
#include <vector>

// The kernel's mount table ("/proc/self/mounts" format: device, mount point,
// type, options, two numbers; fields escape space, tab, newline and
// backslash as three octal digits). Reading it never touches a mount.

// "\040" and the like back to their bytes; anything else stays as it is.
std::string DecodeMountEscapes(std::string_view field);

// The first three fields of a table line (device, mount point, type), still
// escaped; fewer when the line has fewer.
std::vector<std::string_view> MountLineFields(std::string_view line);

// Every mount of a table, none left out: its mount point (decoded) and type.
struct TMountEntry {
    std::string MountPoint;
    std::string FsType;
};
std::vector<TMountEntry> ParseMountEntries(std::string_view text);

// Whether a mount of this type can stop answering, so that a stat, open or
// read of it waits in the kernel for as long as it hangs: one served from
// outside the kernel (FUSE, network file systems, an automount that may
// mount one). The kernel's own disk, memory and pseudo file systems answer
// or fail.
bool MayStopAnswering(std::string_view fsType);
