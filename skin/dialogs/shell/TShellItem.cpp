/*
 * Turns a path into a shell item. ItemForPath runs LookAt on the path through TMountAnswers, keeps
 * the result as a TShellStat, and picks directory or file from it. The display name is the last
 * path component, decoded as UTF-8.
 */
#include "skin/dialogs/shell/TShellItem.h"

#include "platform/base/Utf8.h"
#include "skin/dialogs/shell/TMountAnswers.h"

#include <sys/stat.h>

std::string TShellItem::Name() const {
    // The root has nothing after its only slash, so "/" is its own name rather than an empty one.
    if (Path == "/") return Path;
    size_t slash = Path.find_last_of('/');
    // For example, "/home/u/notes.txt" gives "notes.txt", and a path with no slash is its own
    // name.
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

TShellStat ShellStatOf(const struct stat& st, bool isLink) {
    TShellStat s;
    s.Valid = true;
    s.Mode = st.st_mode;
    s.Size = st.st_size;
    s.ModifiedSec = st.st_mtim.tv_sec;
    s.IsLink = isLink;
    return s;
}

std::string DisplayNameOfBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t pos = 0;
    while (pos < bytes.size())
        Utf8Append(out, Utf8Next(bytes, pos));
    return out;
}

namespace {

struct TPathLook {
    bool Ok = false;
    bool IsLink = false;
    struct stat St {};
};

TPathLook LookAt(const std::string& path) {
    TPathLook look;
    struct stat lst {};
    // lstat is called first, so it tells whether the path itself is a link; stat then follows the
    // link.
    look.IsLink = lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
    look.Ok = stat(path.c_str(), &look.St) == 0;
    // A broken link fails stat but was seen by lstat, so the link's own stat is kept. The item is
    // then a file with IsLink set.
    if (!look.Ok && look.IsLink) {
        look.St = lst;
        look.Ok = true;
    }
    return look;
}

} // namespace

TShellItem ItemForPath(const std::string& path) {
    TShellItem item;
    item.Path = path;
    const std::optional<TPathLook> look =
        TMountAnswers::Instance().Run<TPathLook>(path, [path] { return LookAt(path); });
    item.DisplayName = DisplayNameOfBytes(item.Name());
    if (!look) {
        // On a mount that does not answer nothing is known of it; the paths
        // asked for there are the folders on the way to something.
        item.Kind = ikDirectory;
        return item;
    }
    if (look->Ok) item.Stat = ShellStatOf(look->St, look->IsLink);
    // A path that neither stat nor lstat found gives a file item whose Stat stays invalid.
    item.Kind = look->Ok && S_ISDIR(look->St.st_mode) ? ikDirectory : ikFile;
    return item;
}
