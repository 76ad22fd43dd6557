/*
 * Answers questions about paths for the file controls. Lookups that touch the file system mostly
 * go through LookAt, whose empty result means no answer in time; each caller turns that into its
 * own default, such as false, ETIMEDOUT or a folder still unknown. The rest work on path text
 * alone: joining, normalizing, resolving the last '..', shortening for display and splitting typed
 * text into folder and file parts.
 */
#include "skin/dialogs/filectrl/FilePaths.h"

#include "platform/gdi/TCanvas.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "skin/dialogs/shell/TShellItem.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// On a mount that does not answer, a path is neither a folder nor a file:
// the GUI thread never waits for it past the door's bound.
std::optional<bool> IsDirectoryIfKnown(const std::string& path) {
    // An empty path is a plain false; an empty optional means the look got no answer.
    if (path.empty()) return false;
    return LookAt<bool>(path, [path] {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    });
}

bool IsExistingDirectory(const std::string& path) {
    // No answer counts as not a folder.
    return IsDirectoryIfKnown(path).value_or(false);
}

bool IsExistingFile(const std::string& path) {
    if (path.empty()) return false;
    return LookAt<bool>(path,
                        [path] {
                            struct stat st {};
                            return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
                        })
        .value_or(false);
}

bool IsPathPresent(const std::string& path) {
    if (path.empty()) return false;
    return LookAt<bool>(path, [path] { return access(path.c_str(), F_OK) == 0; }).value_or(false);
}

// Checks in order exists, is a folder, may be searched, returning 0 or the first errno; it looks
// directly, so callers wrap it in LookAt.
int EnterError(const std::string& path) {
    if (path.empty()) return ENOENT;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return access(path.c_str(), X_OK) != 0 ? errno : 0;
}

EInOutError CannotEnter(const std::string& path, int error) {
    return EInOutError("Cannot enter \"" + DisplayNameOfBytes(path) + "\": " + std::strerror(error));
}

void CheckEnterableDirectory(const std::string& path) {
    int error = ENOENT;
    // No answer becomes ETIMEDOUT, so the thrown message reads as a timeout.
    if (!path.empty()) error = LookAt<int>(path, [path] { return EnterError(path); }).value_or(ETIMEDOUT);
    if (error != 0) throw CannotEnter(path, error);
}

namespace {

// Only permission errors count as denial; a missing path is not denied.
bool Refused(int error) {
    return error == EACCES || error == EPERM;
}

// Whether the system refuses access to path, whose stat gave st.
bool IsAccessDeniedTo(const std::string& path, const struct stat& st, bool forReading) {
    // A folder is denied if it cannot be opened or, with effective IDs, searched; a regular file
    // only when reading is asked and the open is refused; anything else never.
    if (S_ISDIR(st.st_mode)) {
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return Refused(errno);
        close(fd);
        return faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0 && Refused(errno);
    }
    if (!forReading || !S_ISREG(st.st_mode)) return false;
    const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Refused(errno);
    close(fd);
    return false;
}

bool IsAccessDeniedNow(const std::string& path, bool forReading) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return Refused(errno);
    return IsAccessDeniedTo(path, st, forReading);
}

} // namespace

bool IsAccessDenied(const std::string& path, bool forReading) {
    if (path.empty()) return false;
    return LookAt<bool>(path, [path, forReading] { return IsAccessDeniedNow(path, forReading); })
        .value_or(false);
}

TPathLook LookAtPath(const std::string& path, bool forReading) {
    if (path.empty()) return {true};
    std::optional<TPathLook> look = LookAt<TPathLook>(path, [path, forReading] {
        TPathLook here{true};
        struct stat st {};
        // Where the door's walk found it, its look tells the kind and the
        // open starts there: a share that caches nothing is not asked to
        // look the path up again for each.
        const int landed = TFileDoor::Landed(path);
        struct statx found {};
        // AT_EMPTY_PATH makes statx look at the landed descriptor itself and DONT_SYNC takes
        // cached attributes; access is then checked through its /proc/self/fd path.
        if (landed >= 0 && statx(landed, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE, &found) == 0) {
            here.Error = 0;
            here.Mode = found.stx_mode;
            st.st_mode = found.stx_mode;
            here.Denied = IsAccessDeniedTo("/proc/self/fd/" + std::to_string(landed), st, forReading);
            return here;
        }
        // Without a landed descriptor, stat by path; a failed stat counts as denied only when
        // refused.
        if (stat(path.c_str(), &st) != 0) {
            here.Error = errno;
            here.Denied = Refused(here.Error);
            return here;
        }
        here.Error = 0;
        here.Mode = st.st_mode;
        here.Denied = IsAccessDeniedTo(path, st, forReading);
        return here;
    });
    // No answer: the first field false and Error ETIMEDOUT.
    if (!look) return {false, ETIMEDOUT};
    return *look;
}

int PathStatError(const std::string& path) {
    if (path.empty()) return ENOENT;
    return LookAt<int>(path,
                       [path] {
                           struct stat st {};
                           return stat(path.c_str(), &st) == 0 ? 0 : errno;
                       })
        .value_or(ETIMEDOUT);
}

std::string ResolvePath(std::string_view path) {
    // The text up to its last "..", resolved where it leads; the rest by text.
    size_t last = std::string_view::npos;
    // last ends just past the final '..': for /a/b/../c it is 7, head is /a/b/.., and if head
    // leads to /x the result is /x/c.
    for (size_t at = 0; at < path.size();) {
        size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(at, end - at) == "..") last = end;
        at = end + 1;
    }
    // Relative paths and paths without '..' are normalized as text only.
    if (last == std::string_view::npos || !path.starts_with('/')) return NormalizePath(path);
    const std::string head(path.substr(0, last));
    // Where the head leads: the door's own walk on the window's thread; in
    // a door job or on a worker the system's, which needs the whole head.
    const std::optional<std::string> here =
        IsGuiThread() ? TFileDoor::Instance().Run<std::string>(head, [] { return TFileDoor::Here(); })
                      : LookAt<std::string>(head, [head] {
                            char target[PATH_MAX];
                            return realpath(head.c_str(), target) ? std::string(target) : std::string();
                        });
    // No answer or a failed realpath: text only, so '..' just drops the previous name.
    if (!here || here->empty()) return NormalizePath(path);
    return NormalizePath(JoinPath(*here, path.substr(last)));
}

std::string ExistingFolderOrAncestor(std::string_view path) {
    // Climbs one name at a time, /a/b/c, /a/b, /a, /; the max keeps the last cut at '/'. Empty
    // when even the root is not a folder.
    for (std::string p = ResolvePath(path);; p = p.substr(0, std::max<size_t>(1, p.find_last_of('/')))) {
        // One where the file system does not answer is not known yet, and
        // kept: its view says so and fills in once it answers.
        if (IsDirectoryIfKnown(p).value_or(true)) return p;
        if (p == "/") return {};
    }
}

// The stat's result is ignored: only whether the look answered counts.
bool IsPathAnswering(const std::string& path) {
    if (path.empty()) return true;
    return LookAt<bool>(path,
                        [path] {
                            struct stat st {};
                            stat(path.c_str(), &st);
                            return true;
                        })
        .has_value();
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // An unset or relative HOME falls back to the root.
    return home && home[0] == '/' ? NormalizePath(home) : "/";
}

bool IsPathBelowOrSame(std::string_view path, std::string_view folder) {
    if (folder == "/") return path.starts_with('/');
    return path == folder ||
           (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

std::string JoinPath(std::string_view dir, std::string_view name) {
    std::string out(dir);
    // An empty dir still gives a leading slash: '' and 'x' give /x.
    if (out.empty() || out.back() != '/') out.push_back('/');
    out.append(name);
    return out;
}

// '.' and empty names drop, '..' removes the previous name and is dropped at the root:
// 'a//./b/../c' against /h gives /h/a/c, /../a gives /a, nothing left gives /.
std::string NormalizePath(std::string_view path, std::string_view base) {
    std::string full = path.starts_with('/') ? std::string(path) : JoinPath(base, path);
    std::vector<std::string_view> parts;
    std::string_view rest(full);
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (std::string_view part : parts) {
        out.push_back('/');
        out.append(part);
    }
    return out.empty() ? "/" : out;
}

// Swaps the first folder for '.../' after stripping an earlier marker: /a/b/c/ becomes /.../b/c/,
// then /.../c/, then /.../; the root alone becomes empty.
void CutFirstFolder(std::string& path) {
    if (path == "/") {
        path.clear();
        return;
    }
    bool rooted = path.starts_with('/');
    if (rooted) path.erase(0, 1);
    if (path.starts_with('.')) path.erase(0, std::min<size_t>(4, path.size()));
    size_t slash = path.find('/');
    if (slash == std::string::npos)
        path.clear();
    else
        path.replace(0, slash + 1, ".../");
    if (rooted) path.insert(0, "/");
}

std::string ShortenPathToWidth(const std::string& path, const std::function<int(std::string_view)>& textWidth,
                               int maxWidth) {
    std::string result = path;
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Drops leading folders until the text fits; once the folder is empty the bare name is
    // returned even if still too wide.
    while (!folder.empty() && textWidth(result) > maxWidth) {
        if (folder == "/.../")
            folder = ".../";
        else
            CutFirstFolder(folder);
        result = folder + name;
    }
    return result;
}

std::string ShortenPathToWidth(const std::string& path, TCanvas& canvas, int maxWidth) {
    return ShortenPathToWidth(
        path, [&](std::string_view s) { return canvas.TextWidth(s); }, maxWidth);
}

TEditPath SplitEditPath(std::string_view text, const std::string& baseDir) {
    TEditPath out;
    // Bracketed text names a folder only: [docs] against /h gives DirPart /h/docs and no file
    // part.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        out.DirPart = NormalizePath(text.substr(1, text.size() - 2), baseDir);
        return out;
    }
    std::string full = NormalizePath(text, baseDir);
    // Empty text, a trailing slash or the root also name only a folder.
    if (text.empty() || text.ends_with('/') || full == "/") {
        out.DirPart = full;
        return out;
    }
    size_t slash = full.find_last_of('/');
    out.DirPart = slash == 0 ? "/" : full.substr(0, slash);
    out.FilePart = full.substr(slash + 1);
    bool wild = out.FilePart.find_first_of("*?") != std::string::npos;
    // A path where the file system does not answer is offered as the
    // folder, not known yet.
    if (!wild && IsDirectoryIfKnown(full).value_or(true)) {
        out.DirPart = full;
        out.FilePart.clear();
    }
    return out;
}

int PathDepth(std::string_view path) {
    // Counts slashes, so / is 1, /a/b is 2 and a trailing slash adds one.
    return static_cast<int>(std::count(path.begin(), path.end(), '/'));
}
