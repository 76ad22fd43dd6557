#pragma once

#include "platform/base/IniFile.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The text without its lines that hold a NUL character (a line break being
// "\r\n", "\r" or "\n"): such a line costs only itself when a settings file
// is read, as a value of bytes that are not UTF-8 does.
std::string WithoutNulLines(std::string_view text);

// One settings file, read and written as a whole on every access. An access
// takes the lock of the file's folder (for a link, its target's folder: an
// advisory lock, so other objects, threads and programs using this class
// wait for each other), reads the file as it is now, lets the caller look
// and change, and writes a changed content back atomically. Lines of two
// writers never interleave, neither loses the other's keys, and a failed
// write leaves the old file as it was.
//
// A line holding a NUL character is read as if it were not there. A file
// that cannot be parsed at all (unreadable, larger than MaxFileSize, text
// without a single section, or every line holding NUL characters) is not
// overwritten: it is renamed to "<name>.broken-N" (the first free N from 1)
// and the defaults are written in its place. Behind a symbolic link it is
// the link's final target that is renamed, beside itself; the link stays.
//
// A file this user cannot write, or cannot make in a folder it may not
// write, is never replaced, renamed or set aside: its content, changed, is
// kept in this object instead, and every later access works on that copy
// until the object goes (the program ends).
//
// A settings file that is a symbolic link is written through: its final
// target is replaced atomically in the target's own folder, the link stays.
//
// A settings file behind a link into a folder that does not exist (a
// dotfiles folder not yet in place) counts as one that cannot be written:
// nothing is made there, and the changes are kept here as above.
//
// Each access reaches the file through the file door (TFileDoor): on the GUI
// thread it waits a bounded time, whatever mount the file or a link leads
// onto. A file that does not answer in time is left as it is: its content as
// last seen (the defaults when it was never read) is kept here, changed,
// from then on, as for a file that cannot be written. A write given up waits
// on in the kernel and, should the mount answer, replaces the file whole.
//
// The first access removes the temporary files a write cut short left beside
// the file (and beside a link's target): a write names its temporary file
// "<name>.tmp-", a random token and a check of that token
// (TemporaryNameFor), so that only this program's own are known as such,
// never a user's "<name>.tmp-backup"; regular files of this user only.
class TSettingsFile {
public:
    static constexpr long MaxFileSize = 1 << 20;

    // defaults: the whole content written in place of a file that cannot be parsed.
    TSettingsFile(std::string fileName, std::string defaults);

    const std::string& FileName() const { return FFileName; }

    // change(ini, existed) sees the current content (existed is false when
    // there was no file) and returns whether it changed it; a changed content
    // is written. Raises EFCreateError / EWriteError when the write fails.
    using TChange = std::function<bool(TMemIniFile& ini, bool existed)>;
    void Update(const TChange& change);

    // The name a file that could not be parsed was kept under during the last
    // access; empty when there was none.
    const std::string& SetAsideName() const { return FSetAsideName; }

    // Writes text as the file (through a link, as its target) when there is
    // none yet, under the folder's lock; false when there is one. Raises
    // EFCreateError / EWriteError when the write fails.
    bool CreateWith(std::string_view text);

    // Whether the last access found the file unreadable where this user
    // cannot keep it aside: it was left as it is and the defaults hold here.
    bool LeftUnreadable() const { return FLeftUnreadable; }

    // Whether the last access changed the content of a file this user cannot
    // write, so that the change is kept only in this object.
    bool KeptUnsaved() const { return FKeptUnsaved; }
    // Why the content is kept only here: the errno value the file or its
    // folder gave (EACCES, EROFS, ENOENT, ...); 0 while it is saved.
    int UnsavedError() const { return FUnsavedError; }

    // Whether an access did not answer within the door's bound: the content
    // is kept only in this object from then on.
    bool NotAnswering() const { return FNotAnswering; }

    // A new name for the temporary file of a write of fileName, and whether
    // a name is one (of a file named file, without its folder).
    static std::string TemporaryNameFor(const std::string& fileName);
    static bool IsTemporaryName(std::string_view name, std::string_view file);

    // Runs once the new content sits complete in its temporary file, just
    // before it replaces the file; an exception from it abandons the write
    // (tests interrupt a write with it).
    void SetBeforeReplace(std::function<void(const std::string& tempName)> hook) {
        FBeforeReplace = std::move(hook);
    }

private:
    std::string FFileName;
    std::string FDefaults;
    std::string FSetAsideName;
    bool FKeptUnsaved = false;
    bool FLeftUnreadable = false;
    bool FTidied = false; // the leftovers of cut-short writes were removed
    bool FNotAnswering = false;
    int FUnsavedError = 0;
    std::optional<std::string> FSessionText; // the content of a read-only file, as changed here
    std::optional<std::string> FKnownText;   // the content as the last access that answered left it
    std::function<void(const std::string&)> FBeforeReplace;
};
