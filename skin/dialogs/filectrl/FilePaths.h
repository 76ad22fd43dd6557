#pragma once

#include "platform/base/Exception.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

class TCanvas;

// A folder the file controls were told to enter is missing or cannot be
// entered; the message carries the path and the system's text.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

// Path routines of the file controls. Paths are absolute and compared as
// bytes; nothing here reads or changes the process's current directory.
// A look at the file system goes through the door: in a door job it is a
// visit of that job (TFileDoor::Visit); on the window's thread it waits
// until a call is held, which a view never does: the file controls and the
// dialogs ask in door jobs of their own (TDoorQuestion) and wait a slice;
// elsewhere it is made at once.

// Job, a look at path: on the window's thread through the door, waited for
// until a call of it is held (for callers that have no view to say it is
// still looking); inside a door job (a question the window asked,
// TDoorQuestion) as a visit of its own, so a look that holds is counted on
// the mount path leads onto and one onto a mount known not to answer is not
// made; on any other thread here. Nullopt when it did not answer.
template <class T> std::optional<T> LookAt(const std::string& path, std::function<T()> job) {
    if (IsGuiThread()) return TFileDoor::Instance().Run<T>(path, std::move(job));
    std::optional<T> out;
    if (!TFileDoor::Visit(path, [&] { out = job(); })) return std::nullopt;
    return out;
}

// Raises EInOutError unless path is a folder that can be entered.
void CheckEnterableDirectory(const std::string& path);
// The errno value entering path gives (ENOTDIR for what is no folder), 0
// for a folder that can be entered: made here, for a door job or a worker.
int EnterError(const std::string& path);
// The error CheckEnterableDirectory raises for path and errno value error.
EInOutError CannotEnter(const std::string& path, int error);

// Whether path names a directory (a link to one counts): nothing where the
// file system does not answer (a mount known silent, or one that holds the
// look past the door's bound), which says nothing of whether one is there.
std::optional<bool> IsDirectoryIfKnown(const std::string& path);
// True when path names a directory; false also where that is not known.
bool IsExistingDirectory(const std::string& path);
// True only for a regular file (a link to one counts): a FIFO, socket,
// device or broken link is no file to open.
bool IsExistingFile(const std::string& path);
// True when anything is there (links followed): a file, a folder, a FIFO.
bool IsPathPresent(const std::string& path);

// True when the system refuses this process access to path (EACCES or
// EPERM from the call itself): a folder on its way may not be entered, the
// path is a folder that may not be read or entered, or, with forReading, a
// file that may not be read. A missing path is not refused.
bool IsAccessDenied(const std::string& path, bool forReading = true);

// What one look at path finds, in place of a look for each question: on a
// slow share each look costs a walk of the path's links and a stat.
struct TPathLook {
    bool Answered = false; // its file system answered
    int Error = ENOENT;    // the errno value of its stat (links followed); 0 when there
    mode_t Mode = 0;
    bool Denied = false; // IsAccessDenied
    bool Folder() const { return Answered && Error == 0 && (Mode & S_IFMT) == S_IFDIR; }
    bool File() const { return Answered && Error == 0 && (Mode & S_IFMT) == S_IFREG; }
    // Something there that is no file and no folder: a FIFO, a socket, a device.
    bool Other() const { return Answered && Error == 0 && !Folder() && !File(); }
};
// One look at path: what IsExistingDirectory, IsExistingFile, IsPathPresent,
// IsAccessDenied (forReading), PathStatError and IsPathAnswering would say.
TPathLook LookAtPath(const std::string& path, bool forReading = true);

// The errno value a stat of path (links followed) gives: 0 when it is
// there, ETIMEDOUT where the file system does not answer, ELOOP for a loop
// of links or a chain too long to follow.
int PathStatError(const std::string& path);

// An absolute path as the system resolves it: a ".." after a link goes up
// from where the link leads, not from the link's own folder ("~/nas/.." is
// the folder holding nas's target). Asked of the door where the text holds
// a ".."; by text alone otherwise, and where the file system does not
// answer.
std::string ResolvePath(std::string_view path);
// The folder path names, resolved, else the nearest of its ancestors that is
// one; empty when none is. A folder where the file system does not answer
// is taken as one, not known yet. For a door job: it looks at each in turn.
std::string ExistingFolderOrAncestor(std::string_view path);

// False when path lies where the file system does not answer: on a mount a
// call was held on past the door's bound (TFileDoor), known at once, or one
// that holds a look at path now, known at that bound.
bool IsPathAnswering(const std::string& path);

// The user's home folder: HOME when it is an absolute path, else "/", by
// text (a home on a share that does not answer never holds the window: the
// view's own look says so). Where the file controls start, never the
// program's folder.
std::string HomeFolder();

// True when path is folder or lies below it (by text: "/a/bc" is not below "/a/b").
bool IsPathBelowOrSame(std::string_view path, std::string_view folder);

// dir + name, with one "/" between them.
std::string JoinPath(std::string_view dir, std::string_view name);

// An absolute path with "." and ".." worked out, "//" folded and no trailing
// "/" (except the root), by text alone; a relative path is taken below base.
std::string NormalizePath(std::string_view path, std::string_view base = "/");

// Replaces the first folder of a shortened path by ".../": "/a/b/" becomes
// "/.../b/", "/.../b/" becomes "/.../", ".../" becomes empty.
void CutFirstFolder(std::string& path);

// path cut from its first folder on ("/.../b/name", ".../name", "name")
// until it fits maxWidth, as measured by textWidth (or the canvas's font).
std::string ShortenPathToWidth(const std::string& path, const std::function<int(std::string_view)>& textWidth,
                               int maxWidth);
std::string ShortenPathToWidth(const std::string& path, TCanvas& canvas, int maxWidth);

// What a typed path names, relative to baseDir (the control's folder):
// "[name]" is the sub-folder name; otherwise DirPart is the folder and
// FilePart the last part, unless that is an existing folder, or one not known
// yet where the file system does not answer (then it moves to DirPart), or
// the text ends in "/". FilePart may be a mask or name nothing.
struct TEditPath {
    std::string DirPart;
    std::string FilePart;
};
TEditPath SplitEditPath(std::string_view text, const std::string& baseDir);

// The number of "/" in path.
int PathDepth(std::string_view path);
