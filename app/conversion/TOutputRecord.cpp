#include "app/conversion/TOutputRecord.h"

#include "platform/sys/ProgramFolder.h"
#include "platform/sys/TFileDoor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string SystemText(int AError) {
    return std::strerror(AError);
}

// Closes a descriptor as it leaves scope.
struct TFd {
    explicit TFd(int AFd) : Fd(AFd) {}
    ~TFd() {
        if (Fd >= 0) close(Fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Fd;
};

bool WriteAll(int AFd, const std::string& AText) {
    for (std::size_t done = 0; done < AText.size();) {
        const ssize_t n = write(AFd, AText.data() + done, AText.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool TOutputRecord::Locked(const std::function<bool(std::string&)>& AWork, std::string& AError) const {
    AError.clear();
    bool done = false;
    const bool visited = TFileDoor::Visit(FFileName, [&] {
        std::error_code ignored;
        const std::filesystem::path folder = std::filesystem::path(FFileName).parent_path();
        std::filesystem::create_directories(folder, ignored);
        TFd lock(open((FFileName + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
        if (lock.Fd < 0) {
            AError = "cannot open the record's lock " + FFileName + ".lock: " + SystemText(errno);
            return;
        }
        while (flock(lock.Fd, LOCK_EX) != 0)
            if (errno != EINTR) {
                AError = "cannot lock the record " + FFileName + ": " + SystemText(errno);
                return;
            }
        done = AWork(AError);
    });
    if (!visited) AError = "the record " + FFileName + " does not answer";
    return visited && done;
}

std::optional<TOutputRecordEntries> TOutputRecord::ReadLocked(std::string& AError) const {
    TOutputRecordEntries entries;
    TFd file(open(FFileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Fd < 0) {
        if (errno == ENOENT) return entries;
        AError = "cannot read the record " + FFileName + ": " + SystemText(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (fstat(file.Fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        AError = "the record " + FFileName + " is no file";
        return std::nullopt;
    }
    // Read up to one byte past the bound, so a larger record is seen as such.
    std::string text;
    char buffer[65536];
    while (text.size() <= MaxOutputRecordBytes) {
        const ssize_t n = read(file.Fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            AError = "cannot read the record " + FFileName + ": " + SystemText(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    std::string damage;
    if (ParseOutputRecord(text, entries, damage)) return entries;
    // Set aside as it is; the sound lines are written anew.
    AError = FFileName + ": " + damage;
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = FFileName + ".broken-" + std::to_string(n);
        if (renameat2(AT_FDCWD, FFileName.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            AError += "; kept aside as " + aside;
            std::string ignored;
            WriteLocked(entries, ignored);
            return std::nullopt;
        }
        if (errno != EEXIST) break;
    }
    AError += "; it could not be kept aside";
    return std::nullopt;
}

bool TOutputRecord::WriteLocked(const TOutputRecordEntries& AEntries, std::string& AError) const {
    if (!SoundEntries(AEntries)) {
        AError = "an entry cannot be written into the record";
        return false;
    }
    const std::string text = OutputRecordText(AEntries);
    if (text.size() > MaxOutputRecordBytes) {
        AError = "the record would be larger than its bound";
        return false;
    }
    const std::string temporary = FFileName + ".new";
    TFd file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    bool ok = file.Fd >= 0 && WriteAll(file.Fd, text) && fsync(file.Fd) == 0;
    ok = ok && rename(temporary.c_str(), FFileName.c_str()) == 0;
    if (!ok) {
        AError = "cannot write the record " + FFileName + ": " + SystemText(errno);
        unlink(temporary.c_str());
    }
    return ok;
}

std::optional<TOutputRecordEntries> TOutputRecord::Read(std::string& AError) const {
    std::optional<TOutputRecordEntries> entries;
    Locked(
        [&](std::string& AFailure) {
            entries = ReadLocked(AFailure);
            return entries.has_value();
        },
        AError);
    return entries;
}

bool TOutputRecord::Change(const std::function<void(TOutputRecordEntries&)>& AChange,
                           std::string& AError) const {
    return Locked(
        [&](std::string& AFailure) {
            std::string damage;
            std::optional<TOutputRecordEntries> entries = ReadLocked(damage);
            // A damaged record was set aside and its sound lines written: they are changed.
            if (!entries) {
                std::string again;
                entries = ReadLocked(again);
                if (!entries) {
                    AFailure = damage;
                    return false;
                }
            }
            const TOutputRecordEntries before = *entries;
            AChange(*entries);
            // Nothing changed: nothing written (a missing record stays missing).
            if (*entries == before) return true;
            return WriteLocked(*entries, AFailure);
        },
        AError);
}

bool TOutputRecord::Keep(const TKeptOutput& AKept, std::string& AError, bool AReplace) const {
    return Change(
        [&](TOutputRecordEntries& AEntries) {
            const auto same = [&](const TKeptOutput& AOther) {
                return AOther.Folder == AKept.Folder && AOther.Partial == AKept.Partial;
            };
            if (!AReplace && std::any_of(AEntries.Kept.begin(), AEntries.Kept.end(), same)) return;
            std::erase_if(AEntries.Kept, same);
            AEntries.Kept.push_back(AKept);
        },
        AError);
}

bool TOutputRecord::Forget(const std::string& AFolder, const std::string& APartial,
                           std::string& AError) const {
    return Change(
        [&](TOutputRecordEntries& AEntries) {
            std::erase_if(AEntries.Kept, [&](const TKeptOutput& AOther) {
                return AOther.Folder == AFolder && AOther.Partial == APartial;
            });
        },
        AError);
}

bool TOutputRecord::AddLiveFolder(const std::string& AFolder, std::string& AError) const {
    const long pid = static_cast<long>(getpid());
    return Change(
        [&](TOutputRecordEntries& AEntries) {
            const TLiveFolder live{pid, AFolder};
            if (std::find(AEntries.Live.begin(), AEntries.Live.end(), live) == AEntries.Live.end())
                AEntries.Live.push_back(live);
        },
        AError);
}

std::string OutputRecordFileName() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string base =
        state && state[0] == '/' ? std::string(state) : GetHomeFolder() + "/.local/state";
    return base + "/duvavudezaruvove/outputs";
}
