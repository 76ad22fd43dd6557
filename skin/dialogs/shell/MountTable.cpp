/*
 * Turns the text of the kernel's mount table into the user's volumes. Each line is split into
 * fields, and its device and mount point are decoded. It is kept only when its mount point is
 * absolute, is not the root, has no pseudo type and is not below a system folder other than
 * removable media. A kept volume gets a kind from its type, device and mount point, and a label
 * from its mount point's last component.
 */
#include "skin/dialogs/shell/MountTable.h"

#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/filectrl/SplitText.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace {

// A type matched here drops the line, whatever its mount point.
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

// Order decides: a tmpfs under /media is a RAM disk and an iso9660 under /media is optical; only
// what no earlier test takes is removable by its mount point.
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

namespace {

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
        const std::vector<std::string_view> fields = MountLineFields(line);
        // Lines with fewer than three fields are skipped; the options and the two numbers are
        // never read.
        if (fields.size() < 3) continue;

        TVolume v;
        v.Device = DecodeMountEscapes(fields[0]);
        v.MountPoint = DecodeMountEscapes(fields[1]);
        v.FsType = std::string(fields[2]);
        if (!v.MountPoint.starts_with('/') || v.MountPoint == "/") continue;
        if (OneOf(v.FsType, kPseudoTypes)) continue;
        bool system = std::any_of(kSystemFolders.begin(), kSystemFolders.end(),
                                  [&](const char* f) { return IsPathBelowOrSame(v.MountPoint, f); });
        // Example: /run/media/usb is below /run but is kept; /run/user/1000 is dropped.
        if (system && !IsPathBelowOrSame(v.MountPoint, "/run/media")) continue;
        v.Kind = KindOf(v);
        size_t slash = v.MountPoint.find_last_of('/');
        // The search cannot miss, as the mount point starts with '/'; for /media/usb the label is
        // made from usb.
        v.Label = DisplayNameOfBytes(std::string_view(v.MountPoint).substr(slash + 1));

        // An earlier entry for the same mount point is removed, so the last one wins and takes the
        // later place in the order.
        std::erase_if(volumes, [&](const TVolume& o) { return o.MountPoint == v.MountPoint; });
        volumes.push_back(std::move(v));
    }
    return volumes;
}

std::vector<TVolume> ReadMountTable() {
    return ParseMountTable(ReadProcFile("/proc/self/mounts"));
}
