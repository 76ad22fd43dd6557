#include "tests/support/guifilecalls/GuiFileCalls.h"

#include "platform/sys/MainThread.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> gWatching{false};

std::mutex& Lock() {
    static auto* lock = new std::mutex;
    return *lock;
}
// Guarded by Lock.
std::vector<std::string>& Folders() {
    static auto* folders = new std::vector<std::string>;
    return *folders;
}
std::vector<std::string>& Calls() {
    static auto* calls = new std::vector<std::string>;
    return *calls;
}

template <class F> F Real(const char* Name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, Name));
}

bool Below(const std::string& Path, const std::string& Folder) {
    return Path.starts_with(Folder) &&
           (Path.size() == Folder.size() || Path[Folder.size()] == '/' || Folder.back() == '/');
}

// The path a call of the *at family names.
std::string AtPath(int Dir, const char* Path) {
    if (!Path) return {};
    if (Path[0] == '/' || Dir == AT_FDCWD) return Path;
    char folder[4096];
    static auto realReadlink = Real<ssize_t (*)(const char*, char*, size_t)>("readlink");
    const std::string link = "/proc/self/fd/" + std::to_string(Dir);
    const ssize_t n = realReadlink(link.c_str(), folder, sizeof folder);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof folder)) return Path;
    return std::string(folder, static_cast<size_t>(n)) + "/" + Path;
}

// A path argument; the C library's headers declare them never null, which
// a broken caller does not promise.
std::string Text(const char* Path) {
    return Path ? Path : "";
}

void Note(const char* Call, const std::string& Path) {
    if (!gWatching.load(std::memory_order_relaxed) || Path.empty() || !IsGuiThread()) return;
    std::lock_guard<std::mutex> lock(Lock());
    for (const std::string& folder : Folders())
        if (Below(Path, folder)) {
            Calls().push_back(std::string(Call) + " " + Path);
            return;
        }
}

} // namespace

void WatchGuiFileCalls(const std::string& Folder) {
    std::lock_guard<std::mutex> lock(Lock());
    Folders().push_back(Folder);
    gWatching = true;
}

void StopWatchingGuiFileCalls() {
    std::lock_guard<std::mutex> lock(Lock());
    gWatching = false;
    Folders().clear();
}

std::vector<std::string> TakeGuiFileCalls() {
    std::lock_guard<std::mutex> lock(Lock());
    std::vector<std::string> calls;
    calls.swap(Calls());
    return calls;
}

// ---- the interposed entry points: note, then the C library's own

#define DUVA_PATH_CALL(RET, NAME, PARAMS, ARGS, PATH)                                                        \
    extern "C" RET NAME PARAMS {                                                                             \
        static auto real = Real<RET(*) PARAMS>(#NAME);                                                       \
        Note(#NAME, PATH);                                                                                   \
        return real ARGS;                                                                                    \
    }

DUVA_PATH_CALL(int, stat, (const char* p, struct stat* s), (p, s), Text(p))
DUVA_PATH_CALL(int, stat64, (const char* p, struct stat64* s), (p, s), Text(p))
DUVA_PATH_CALL(int, lstat, (const char* p, struct stat* s), (p, s), Text(p))
DUVA_PATH_CALL(int, lstat64, (const char* p, struct stat64* s), (p, s), Text(p))
DUVA_PATH_CALL(int, fstatat, (int d, const char* p, struct stat* s, int f), (d, p, s, f), AtPath(d, p))
DUVA_PATH_CALL(int, fstatat64, (int d, const char* p, struct stat64* s, int f), (d, p, s, f), AtPath(d, p))
DUVA_PATH_CALL(int, statx, (int d, const char* p, int f, unsigned m, struct statx* s), (d, p, f, m, s),
               AtPath(d, p))
DUVA_PATH_CALL(int, access, (const char* p, int m), (p, m), Text(p))
DUVA_PATH_CALL(int, faccessat, (int d, const char* p, int m, int f), (d, p, m, f), AtPath(d, p))
DUVA_PATH_CALL(DIR*, opendir, (const char* p), (p), Text(p))
DUVA_PATH_CALL(int, mkdir, (const char* p, mode_t m), (p, m), Text(p))
DUVA_PATH_CALL(int, mkdirat, (int d, const char* p, mode_t m), (d, p, m), AtPath(d, p))
DUVA_PATH_CALL(int, rmdir, (const char* p), (p), Text(p))
DUVA_PATH_CALL(int, unlink, (const char* p), (p), Text(p))
DUVA_PATH_CALL(int, unlinkat, (int d, const char* p, int f), (d, p, f), AtPath(d, p))
DUVA_PATH_CALL(int, rename, (const char* a, const char* b), (a, b), Text(a))
DUVA_PATH_CALL(int, renameat, (int d, const char* a, int e, const char* b), (d, a, e, b), AtPath(d, a))
DUVA_PATH_CALL(int, renameat2, (int d, const char* a, int e, const char* b, unsigned f), (d, a, e, b, f),
               AtPath(d, a))
DUVA_PATH_CALL(int, link, (const char* a, const char* b), (a, b), Text(b))
DUVA_PATH_CALL(int, symlink, (const char* a, const char* b), (a, b), Text(b))
DUVA_PATH_CALL(ssize_t, readlink, (const char* p, char* b, size_t n), (p, b, n), Text(p))
DUVA_PATH_CALL(ssize_t, readlinkat, (int d, const char* p, char* b, size_t n), (d, p, b, n), AtPath(d, p))
DUVA_PATH_CALL(char*, realpath, (const char* p, char* r), (p, r), Text(p))
DUVA_PATH_CALL(FILE*, fopen, (const char* p, const char* m), (p, m), Text(p))
DUVA_PATH_CALL(FILE*, fopen64, (const char* p, const char* m), (p, m), Text(p))
DUVA_PATH_CALL(int, truncate, (const char* p, off_t n), (p, n), Text(p))
DUVA_PATH_CALL(int, chmod, (const char* p, mode_t m), (p, m), Text(p))
DUVA_PATH_CALL(int, utimensat, (int d, const char* p, const struct timespec t[2], int f), (d, p, t, f),
               AtPath(d, p))

// The open family takes a mode only with O_CREAT or O_TMPFILE.
#define DUVA_OPEN_CALL(NAME, PARAMS, ARGS, PATH)                                                             \
    extern "C" int NAME PARAMS {                                                                             \
        static auto real = Real<int(*) PARAMS_WITH_MODE>(#NAME);                                             \
        mode_t mode = 0;                                                                                     \
        if (f & (O_CREAT | O_TMPFILE)) {                                                                     \
            va_list a;                                                                                       \
            va_start(a, f);                                                                                  \
            mode = va_arg(a, mode_t);                                                                        \
            va_end(a);                                                                                       \
        }                                                                                                    \
        Note(#NAME, PATH);                                                                                   \
        return real ARGS;                                                                                    \
    }
#define PARAMS_WITH_MODE (const char*, int, ...)
DUVA_OPEN_CALL(open, (const char* p, int f, ...), (p, f, mode), Text(p))
DUVA_OPEN_CALL(open64, (const char* p, int f, ...), (p, f, mode), Text(p))
#undef PARAMS_WITH_MODE
#define PARAMS_WITH_MODE (int, const char*, int, ...)
DUVA_OPEN_CALL(openat, (int d, const char* p, int f, ...), (d, p, f, mode), AtPath(d, p))
DUVA_OPEN_CALL(openat64, (int d, const char* p, int f, ...), (d, p, f, mode), AtPath(d, p))
#undef PARAMS_WITH_MODE
