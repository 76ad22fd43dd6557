/*
 * Finds what kind of entry a path names and turns anything but a regular file into a reason in the
 * user's words, without opening it. StatusOf gives the kind, from the descriptor TFileDoor::Landed
 * returns or else from fs::status, which follows links. KindProblem words it. The two public calls
 * differ only in whether a missing entry is refused.
 */
#include "app/conversion/AddableFile.h"

#include "platform/sys/TFileDoor.h"

#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Only the S_IFMT bits count; any other type becomes unknown, which KindProblem reports as no
// regular file.
fs::file_type TypeOf(mode_t AMode) {
    switch (AMode & S_IFMT) {
    case S_IFREG:
        return fs::file_type::regular;
    case S_IFDIR:
        return fs::file_type::directory;
    case S_IFIFO:
        return fs::file_type::fifo;
    case S_IFCHR:
        return fs::file_type::character;
    case S_IFBLK:
        return fs::file_type::block;
    case S_IFSOCK:
        return fs::file_type::socket;
    default:
        return fs::file_type::unknown;
    }
}

fs::file_status StatusOf(const std::string& APath) {
    // Inside a door job that has just walked the path, that walk's look
    // tells the kind: a share that caches nothing is not asked again.
    if (const int landed = TFileDoor::Landed(APath); landed >= 0) {
        struct statx st {};
        // An empty name with AT_EMPTY_PATH asks about the descriptor itself, and only for its
        // type, without syncing.
        if (statx(landed, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE, &st) == 0)
            return fs::file_status(TypeOf(st.stx_mode));
    }
    std::error_code ec;
    // Any error gives a status that fs::exists reports as absent, so a path that cannot be looked
    // at counts as missing.
    return fs::status(APath, ec);
}

std::string KindProblem(const fs::file_status& AStatus) {
    // A missing entry passes here, so EntryKindProblem accepts it.
    if (!fs::exists(AStatus) || fs::is_regular_file(AStatus)) return {};
    if (fs::is_directory(AStatus)) return "是文件夹，不是文件";
    if (fs::is_fifo(AStatus)) return "是管道，不是普通文件";
    if (fs::is_character_file(AStatus) || fs::is_block_file(AStatus)) return "是设备，不是普通文件";
    return "不是普通文件";
}

} // namespace

std::string EntryKindProblem(const std::string& APath) {
    return KindProblem(StatusOf(APath));
}

std::string AddableFileProblem(const std::string& APath) {
    const fs::file_status status = StatusOf(APath);
    if (!fs::exists(status)) return "文件不存在";
    return KindProblem(status);
}
