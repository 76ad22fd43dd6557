/*
 * Reads kernel mount-table text line by line and splits off the first three whitespace-separated
 * fields of each. It keeps only lines whose mount point starts with '/', decoding octal escapes in
 * the mount point but keeping the type as written. MayStopAnswering judges by type alone: any type
 * missing from the fixed list counts as one that may stop answering.
 */
#include "platform/sys/MountEntries.h"

#include <algorithm>
#include <array>

namespace {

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

} // namespace

std::string DecodeMountEscapes(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // An escape is a backslash followed by three octal digits; a backslash near the end, or
        // one with fewer digits, is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2]) &&
            IsOctal(field[i + 3])) {
            int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            // Three octal digits reach 511, which fits no byte: the backslash is kept and the
            // digits are copied after it. For example "\101" is 1*64+0*8+1 = 65.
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

std::vector<std::string_view> MountLineFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t p = 0;
    // Scanning stops after three fields, and trailing whitespace adds no empty field.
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

std::vector<TMountEntry> ParseMountEntries(std::string_view text) {
    std::vector<TMountEntry> entries;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::vector<std::string_view> fields = MountLineFields(text.substr(start, end - start));
        // A blank line, a short line or a relative mount point is skipped; after a final newline,
        // start passes the end, so no empty entry is added.
        if (fields.size() >= 3 && fields[1].starts_with('/'))
            entries.push_back({DecodeMountEscapes(fields[1]), std::string(fields[2])});
        start = end + 1;
    }
    return entries;
}

bool MayStopAnswering(std::string_view fsType) {
    // The match is exact and case-sensitive, so an empty type or any type outside the list answers
    // true.
    return std::none_of(kLocalTypes.begin(), kLocalTypes.end(), [&](const char* t) { return fsType == t; });
}
