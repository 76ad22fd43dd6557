#include "skin/dialogs/shell/MountTable.h"

#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/filectrl/SplitText.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace {

constexpr std::array kPseudoTypes = {
    "autofs",      "binfmt_misc", "bpf",           "cgroup",   "cgroup2", "configfs",
    "debugfs",     "devpts",      "devtmpfs",      "efivarfs", "fusectl", "hugetlbfs",
    "mqueue",      "nsfs",        "overlay",       "proc",     "pstore",  "rpc_pipefs",
    "securityfs",  "selinuxfs",   "squashfs",      "sysfs",    "tracefs", "fuse.gvfsd-fuse",
    "fuse.portal", "fuse.lxcfs",  "fuse.snapfuse", "nfsd",     "devfs",
};

constexpr std::array kNetworkTypes = {
    "nfs",   "nfs4",        "cifs",        "smb3",           "smbfs",          "ncpfs",
    "afs",   "9p",          "ceph",        "glusterfs",      "sshfs",          "fuse.sshfs",
    "davfs", "fuse.davfs2", "fuse.rclone", "fuse.glusterfs", "fuse.curlftpfs",
};

// Mount points below these folders belong to the system, not the user
// ("/run/media" is the exception: removable media mount there).
constexpr std::array kSystemFolders = {"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var/lib/snapd"};

template <size_t N> bool OneOf(std::string_view s, const std::array<const char*, N>& list) {
    return std::any_of(list.begin(), list.end(), [&](const char* e) { return s == e; });
}

// The file systems the kernel serves itself, from a disk or from memory.
constexpr std::array kLocalTypes = {
    "ext2",       "ext3",       "ext4",     "xfs",       "btrfs",    "f2fs",        "jfs",      "reiserfs",
    "zfs",        "vfat",       "msdos",    "exfat",     "ntfs",     "ntfs3",       "hfs",      "hfsplus",
    "iso9660",    "udf",        "squashfs", "erofs",     "tmpfs",    "ramfs",       "devtmpfs", "proc",
    "sysfs",      "cgroup",     "cgroup2",  "devpts",    "mqueue",   "hugetlbfs",   "debugfs",  "tracefs",
    "securityfs", "pstore",     "bpf",      "configfs",  "efivarfs", "binfmt_misc", "fusectl",  "overlay",
    "nsfs",       "rpc_pipefs", "nfsd",     "selinuxfs", "devfs",
};

bool IsOctal(char c) {
    return c >= '0' && c <= '7';
}

TVolumeKind KindOf(const TVolume& v) {
    if (v.FsType == "tmpfs" || v.FsType == "ramfs") return vkRamDisk;
    if (OneOf(v.FsType, kNetworkTypes) || v.Device.starts_with("//")) return vkNetwork;
    if (v.FsType == "iso9660" || v.FsType == "udf" || v.Device.starts_with("/dev/sr") ||
        v.Device.starts_with("/dev/cdrom"))
        return vkOptical;
    if (IsPathBelowOrSame(v.MountPoint, "/media") || IsPathBelowOrSame(v.MountPoint, "/run/media"))
        return vkRemovable;
    return vkFixed;
}

} // namespace

std::string DecodeMountEscapes(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2]) &&
            IsOctal(field[i + 3])) {
            int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            if (value <= 255) {
                out.push_back(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

namespace {

// The first three fields of a line: device, mount point and type; fewer
// when the line has fewer.
std::vector<std::string_view> LeadingFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t p = 0;
    while (p < line.size() && fields.size() < 3) {
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t'))
            ++p;
        size_t q = p;
        while (q < line.size() && line[q] != ' ' && line[q] != '\t')
            ++q;
        if (q > p) fields.push_back(line.substr(p, q - p));
        p = q;
    }
    return fields;
}

std::string ReadProcFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::vector<TVolume> ParseMountTable(std::string_view text) {
    std::vector<TVolume> volumes;
    for (std::string_view line : SplitText(text, '\n')) {
        const std::vector<std::string_view> fields = LeadingFields(line);
        if (fields.size() < 3) continue;

        TVolume v;
        v.Device = DecodeMountEscapes(fields[0]);
        v.MountPoint = DecodeMountEscapes(fields[1]);
        v.FsType = std::string(fields[2]);
        if (!v.MountPoint.starts_with('/') || v.MountPoint == "/") continue;
        if (OneOf(v.FsType, kPseudoTypes)) continue;
        bool system = std::any_of(kSystemFolders.begin(), kSystemFolders.end(),
                                  [&](const char* f) { return IsPathBelowOrSame(v.MountPoint, f); });
        if (system && !IsPathBelowOrSame(v.MountPoint, "/run/media")) continue;
        v.Kind = KindOf(v);
        size_t slash = v.MountPoint.find_last_of('/');
        v.Label = DisplayNameOfBytes(std::string_view(v.MountPoint).substr(slash + 1));

        std::erase_if(volumes, [&](const TVolume& o) { return o.MountPoint == v.MountPoint; });
        volumes.push_back(std::move(v));
    }
    return volumes;
}

std::vector<TVolume> ReadMountTable() {
    return ParseMountTable(ReadProcFile("/proc/self/mounts"));
}

std::vector<TMountEntry> ParseMountEntries(std::string_view text) {
    std::vector<TMountEntry> entries;
    for (std::string_view line : SplitText(text, '\n')) {
        const std::vector<std::string_view> fields = LeadingFields(line);
        if (fields.size() < 3 || !fields[1].starts_with('/')) continue;
        entries.push_back({DecodeMountEscapes(fields[1]), std::string(fields[2])});
    }
    return entries;
}

bool MayStopAnswering(std::string_view fsType) {
    return !OneOf(fsType, kLocalTypes);
}
