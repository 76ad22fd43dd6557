/*
 * Turns the XDG user-dirs file into key and path pairs. ParseUserDirs works on text alone.
 * ReadUserDirs fetches that text through the file door with a size cap, so a mount that does not
 * answer cannot hold the caller. It falls back to home/Desktop when no regular file is there, then
 * drops every entry whose path is not a directory, clearing *whole whenever a look got no answer.
 */
#include "skin/dialogs/shell/UserDirs.h"

#include "platform/sys/RegularFile.h"
#include "platform/sys/TFileDoor.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/filectrl/SplitText.h"

#include <optional>

#include <sys/stat.h>

namespace {

// Strips spaces and tabs at both ends, and a trailing carriage return too, so lines ending in CRLF
// parse like LF lines.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Keeps a lone "/" because of the size check: "/home/a//" becomes "/home/a", while "/" stays "/".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::vector<TUserDir> ParseUserDirs(std::string_view text, const std::string& home) {
    std::vector<TUserDir> dirs;
    for (std::string_view piece : SplitText(text, '\n')) {
        std::string_view line = TrimBlanks(piece);
        if (line.empty() || line.front() == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view name = TrimBlanks(line.substr(0, eq));
        std::string_view value = TrimBlanks(line.substr(eq + 1));
        // "XDG_" and "_DIR" are 8 characters together, so the size check needs a key between them;
        // "XDG_DIR" passes both affix tests because they overlap, but is refused here.
        if (!name.starts_with("XDG_") || !name.ends_with("_DIR") || name.size() <= 8) continue;
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        std::string unescaped;
        for (size_t i = 0; i < value.size(); ++i) {
            // A backslash is dropped and the next character is taken as it is; a lone backslash at
            // the very end is kept.
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            unescaped.push_back(value[i]);
        }
        std::string path;
        // substr(5) keeps the slash: with home "/home/a", "$HOME/Music" gives "/home/a/Music", and
        // "$HOME" gives "/home/a", which the home check below then drops. Relative values are
        // skipped.
        if (unescaped.starts_with("$HOME/") || unescaped == "$HOME")
            path = home + unescaped.substr(5);
        else if (unescaped.starts_with('/'))
            path = unescaped;
        else
            continue;
        path = WithoutTrailingSlash(path);
        // Both sides lose trailing slashes, so "$HOME/" still counts as home when home is
        // "/home/a/".
        if (path == WithoutTrailingSlash(home)) continue;
        // The key is the name without its affixes: "XDG_DOWNLOAD_DIR" (16 characters) gives
        // substr(4, 8), which is "DOWNLOAD".
        dirs.push_back({std::string(name.substr(4, name.size() - 8)), path});
    }
    return dirs;
}

namespace {

// The file is a dozen lines; more is no user-dirs file.
constexpr size_t kMaxUserDirsBytes = 64 << 10;

} // namespace

std::string UserDirsFile(const std::string& configHome) {
    return JoinPath(configHome, "user-dirs.dirs");
}

std::vector<TUserDir> ReadUserDirs(const std::string& configHome, const std::string& home, bool* whole) {
    if (whole) *whole = true;
    // The settings folder may lie on a mount that does not answer: read
    // through the door (in place inside the door job whose path it is), and
    // nothing is known then.
    const std::string file = UserDirsFile(configHome);
    // The outer optional is empty when the door got no answer. The inner one is empty when
    // ReadRegularFile gave nothing, which leads to the desktop fallback below.
    const std::optional<std::optional<std::string>> text =
        TFileDoor::Instance().Run<std::optional<std::string>>(file, [file] {
            int error = 0;
            return ReadRegularFile(file, kMaxUserDirsBytes, error);
        });
    if (!text) {
        if (whole) *whole = false;
        return {};
    }
    std::vector<TUserDir> dirs;
    if (*text) {
        dirs = ParseUserDirs(**text, home);
    } else {
        // The fallback is kept only if the existence check below finds a directory there.
        dirs.push_back({"DESKTOP", JoinPath(home, "Desktop")});
    }
    // An entry whose look got no answer is dropped and clears *whole. One that answered but is not
    // a directory is dropped silently.
    std::erase_if(dirs, [whole](const TUserDir& d) {
        const std::optional<bool> folder = LookAt<bool>(d.Path, [path = d.Path] {
            struct stat st {};
            return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        });
        if (!folder && whole) *whole = false;
        return !folder.value_or(false);
    });
    return dirs;
}
