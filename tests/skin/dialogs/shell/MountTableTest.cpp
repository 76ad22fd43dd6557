/*
 * Checks the parser that turns mount-table text into the volumes a user would browse. Each field's
 * three-digit octal escapes become raw bytes. System, virtual and malformed entries are dropped.
 * Every kept mount gets a kind and a label taken from the last part of its decoded path. The
 * expected list also fixes the order of the results, and shows that a later entry on an
 * already-seen mount point supplies that volume's fields.
 */
#include "skin/dialogs/shell/MountTable.h"

#include <gtest/gtest.h>

TEST(MountTable, DecodesOctalEscapesAndLeavesTheRestAlone) {
    EXPECT_EQ(DecodeMountEscapes("/media/me/My\\040Disk"), "/media/me/My Disk");
    EXPECT_EQ(DecodeMountEscapes("a\\011b\\012c\\134d"), "a\tb\nc\\d");
    EXPECT_EQ(DecodeMountEscapes("\\344\\275\\240"), "\xe4\xbd\xa0");
    // An escape needs exactly three octal digits: "\09" stops at the 9 and the final "\7" has one
    // digit, so both stay as written.
    EXPECT_EQ(DecodeMountEscapes("bad\\09x\\7"), "bad\\09x\\7");
    // 7·64 + 7·8 + 7 = 511, which is over 255, so it cannot be one byte.
    EXPECT_EQ(DecodeMountEscapes("\\777"), "\\777") << "past a byte: kept as written";
}

TEST(MountTable, KeepsUserVolumesWithTheirKinds) {
    // Expected to be dropped here: the pseudo filesystems, the root, /boot/efi, /run, /dev/shm,
    // the squashfs snap, the gvfs FUSE mount under /run/user, the broken line and the blank line.
    const char* table = "sysfs /sys sysfs rw,nosuid 0 0\n"
                        "proc /proc proc rw 0 0\n"
                        "/dev/nvme0n1p2 / ext4 rw,relatime 0 0\n"
                        "tmpfs /run tmpfs rw 0 0\n"
                        "tmpfs /tmp tmpfs rw 0 0\n"
                        "/dev/nvme0n1p1 /boot/efi vfat rw 0 0\n"
                        "/dev/nvme0n1p3 /home ext4 rw 0 0\n"
                        "/dev/loop3 /snap/core22/1380 squashfs ro 0 0\n"
                        "/dev/sdb1 /media/me/USB\\040Stick vfat rw 0 0\n"
                        "/dev/sdc1 /run/media/me/Backup ext4 rw 0 0\n"
                        "/dev/sr0 /media/me/DVD_2026 iso9660 ro 0 0\n"
                        "server:/export /mnt/nas nfs4 rw 0 0\n"
                        "//host/share /mnt/smb cifs rw 0 0\n"
                        "me@box:/ /mnt/ssh fuse.sshfs rw 0 0\n"
                        "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n"
                        "/dev/sdd1 /data xfs rw 0 0\n"
                        "broken line\n"
                        "\n"
                        "/dev/sdd2 /data ext4 rw 0 0\n" // mounted over: the last entry holds
                        "tmpfs /dev/shm tmpfs rw 0 0\n"
                        "none /mnt/scratch ramfs rw 0 0\n";
    std::vector<TVolume> volumes = ParseMountTable(table);
    struct Expected {
        const char* MountPoint;
        TVolumeKind Kind;
        const char* Label;
    };
    // tmpfs and ramfs give vkRamDisk, /media and /run/media give vkRemovable, iso9660 gives
    // vkOptical, and nfs4, cifs and fuse.sshfs give vkNetwork. Labels are the decoded last path
    // component.
    const Expected expected[] = {
        {"/tmp", vkRamDisk, "tmp"},
        {"/home", vkFixed, "home"},
        {"/media/me/USB Stick", vkRemovable, "USB Stick"},
        {"/run/media/me/Backup", vkRemovable, "Backup"},
        {"/media/me/DVD_2026", vkOptical, "DVD_2026"},
        {"/mnt/nas", vkNetwork, "nas"},
        {"/mnt/smb", vkNetwork, "smb"},
        {"/mnt/ssh", vkNetwork, "ssh"},
        {"/data", vkFixed, "data"},
        {"/mnt/scratch", vkRamDisk, "scratch"},
    };
    // Asserted first so the loop below never indexes past either array.
    ASSERT_EQ(volumes.size(), std::size(expected));
    for (size_t i = 0; i < volumes.size(); ++i) {
        EXPECT_EQ(volumes[i].MountPoint, expected[i].MountPoint);
        EXPECT_EQ(volumes[i].Kind, expected[i].Kind) << expected[i].MountPoint;
        EXPECT_EQ(volumes[i].Label, expected[i].Label);
    }
    // The second-to-last volume is /data, and "ext4" shows that the later sdd2 line, not the xfs
    // one, filled its fields.
    EXPECT_EQ(volumes[volumes.size() - 2].FsType, "ext4");
}

TEST(MountTable, NonUtf8MountPointKeepsItsBytesAndShowsAReplacement) {
    // "\377" decodes to the byte 0xFF, which is not valid UTF-8.
    std::vector<TVolume> volumes = ParseMountTable("/dev/sdb1 /media/me/\\377disk vfat rw 0 0\n");
    ASSERT_EQ(volumes.size(), 1u);
    // The literal is split because a 'd' straight after "\xff" would be read as part of the hex
    // escape.
    EXPECT_EQ(volumes[0].MountPoint, "/media/me/\xff"
                                     "disk");
    // The label swaps the bad byte for U+FFFD while MountPoint above keeps it. The split guards
    // the hex escape as above.
    EXPECT_EQ(volumes[0].Label, "\xEF\xBF\xBD"
                                "disk");
}
