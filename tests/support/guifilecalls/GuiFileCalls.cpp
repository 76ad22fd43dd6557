#include "tests/support/guifilecalls/GuiFileCalls.h"

#include "platform/sys/MainThread.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <ftw.h>
#include <glob.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utime.h>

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

// The real call, found once into Slot. No guarded static holds it: a thread
// holding the guard would wait in dlsym for the loader's lock, which another
// thread holds while a library it loads calls in here and waits on the guard.
template <class F> F RealOnce(std::atomic<F>& Slot, const char* Name) {
    F real = Slot.load(std::memory_order_acquire);
    if (!real) {
        real = Real<F>(Name);
        Slot.store(real, std::memory_order_release);
    }
    return real;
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
    static std::atomic<ssize_t (*)(const char*, char*, size_t)> foundReadlink{nullptr};
    const auto realReadlink = RealOnce(foundReadlink, "readlink");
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

// Under Lock.
bool BelowWatched(const std::string& Path) {
    for (const std::string& folder : Folders())
        if (Below(Path, folder)) return true;
    return false;
}

// Path's parts, empty ones and "." left out, put before Parts.
void PushParts(const std::string& Path, std::deque<std::string>& Parts) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= Path.size()) {
        size_t end = Path.find('/', start);
        if (end == std::string::npos) end = Path.size();
        std::string part = Path.substr(start, end - start);
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        start = end + 1;
    }
    Parts.insert(Parts.begin(), parts.begin(), parts.end());
}

// Whether Path (absolute) leads below a watched folder, its links followed
// a folder at a time: a link elsewhere may lead into one. Nothing below a
// watched folder is touched. Under Lock.
bool LeadsBelowWatched(const std::string& Path) {
    if (BelowWatched(Path)) return true;
    static std::atomic<ssize_t (*)(const char*, char*, size_t)> foundReadlink{nullptr};
    const auto realReadlink = RealOnce(foundReadlink, "readlink");
    std::deque<std::string> parts;
    PushParts(Path, parts);
    std::string done;
    for (int links = 0; !parts.empty();) {
        std::string part = std::move(parts.front());
        parts.pop_front();
        if (part == "..") {
            done = done.substr(0, done.empty() ? 0 : done.rfind('/'));
            continue;
        }
        const std::string next = done + "/" + part;
        if (BelowWatched(next)) return true;
        char target[4096];
        const ssize_t n = realReadlink(next.c_str(), target, sizeof target);
        if (n <= 0 || n >= static_cast<ssize_t>(sizeof target) || ++links > 40) {
            done = next;
            continue;
        }
        const std::string link(target, static_cast<size_t>(n));
        if (link.starts_with('/')) done.clear();
        PushParts(link, parts);
    }
    return false;
}

// A relative path lies below the working folder.
std::string Absolute(const std::string& Path) {
    if (Path.empty() || Path[0] == '/') return Path;
    char here[4096];
    if (!getcwd(here, sizeof here)) return Path;
    return std::string(here) + "/" + Path;
}

void Note(const char* Call, const std::string& Path) {
    if (!gWatching.load(std::memory_order_relaxed) || Path.empty() || !IsGuiThread()) return;
    const std::string path = Absolute(Path);
    std::lock_guard<std::mutex> lock(Lock());
    if (LeadsBelowWatched(path)) Calls().push_back(std::string(Call) + " " + path);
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
        static std::atomic<RET(*) PARAMS> found{nullptr};                                                    \
        const auto real = RealOnce(found, #NAME);                                                            \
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
DUVA_PATH_CALL(int, statvfs, (const char* p, struct statvfs* s), (p, s), Text(p))
DUVA_PATH_CALL(int, statvfs64, (const char* p, struct statvfs64* s), (p, s), Text(p))
DUVA_PATH_CALL(int, statfs, (const char* p, struct statfs* s), (p, s), Text(p))
DUVA_PATH_CALL(int, statfs64, (const char* p, struct statfs64* s), (p, s), Text(p))
DUVA_PATH_CALL(int, creat, (const char* p, mode_t m), (p, m), Text(p))
DUVA_PATH_CALL(int, creat64, (const char* p, mode_t m), (p, m), Text(p))
DUVA_PATH_CALL(int, chdir, (const char* p), (p), Text(p))
DUVA_PATH_CALL(int, remove, (const char* p), (p), Text(p))
DUVA_PATH_CALL(int, euidaccess, (const char* p, int m), (p, m), Text(p))
DUVA_PATH_CALL(int, eaccess, (const char* p, int m), (p, m), Text(p))
DUVA_PATH_CALL(ssize_t, getxattr, (const char* p, const char* n, void* v, size_t s), (p, n, v, s), Text(p))
DUVA_PATH_CALL(ssize_t, lgetxattr, (const char* p, const char* n, void* v, size_t s), (p, n, v, s), Text(p))
DUVA_PATH_CALL(int, setxattr, (const char* p, const char* n, const void* v, size_t s, int f), (p, n, v, s, f),
               Text(p))
DUVA_PATH_CALL(int, lsetxattr, (const char* p, const char* n, const void* v, size_t s, int f),
               (p, n, v, s, f), Text(p))
DUVA_PATH_CALL(ssize_t, listxattr, (const char* p, char* l, size_t s), (p, l, s), Text(p))
DUVA_PATH_CALL(ssize_t, llistxattr, (const char* p, char* l, size_t s), (p, l, s), Text(p))
DUVA_PATH_CALL(int, inotify_add_watch, (int d, const char* p, uint32_t m), (d, p, m), Text(p))
DUVA_PATH_CALL(int, scandir,
               (const char* p, struct dirent*** l, int (*f)(const struct dirent*),
                int (*c)(const struct dirent**, const struct dirent**)),
               (p, l, f, c), Text(p))
DUVA_PATH_CALL(int, scandir64,
               (const char* p, struct dirent64*** l, int (*f)(const struct dirent64*),
                int (*c)(const struct dirent64**, const struct dirent64**)),
               (p, l, f, c), Text(p))
DUVA_PATH_CALL(int, scandirat,
               (int d, const char* p, struct dirent*** l, int (*f)(const struct dirent*),
                int (*c)(const struct dirent**, const struct dirent**)),
               (d, p, l, f, c), AtPath(d, p))
// The temporary-name family creates inside the C library, out of reach of
// the open above; the template names the folder.
DUVA_PATH_CALL(int, mkstemp, (char* p), (p), Text(p))
DUVA_PATH_CALL(int, mkstemp64, (char* p), (p), Text(p))
DUVA_PATH_CALL(int, mkostemp, (char* p, int f), (p, f), Text(p))
DUVA_PATH_CALL(int, mkostemp64, (char* p, int f), (p, f), Text(p))
DUVA_PATH_CALL(int, mkstemps, (char* p, int n), (p, n), Text(p))
DUVA_PATH_CALL(int, mkostemps, (char* p, int n, int f), (p, n, f), Text(p))
DUVA_PATH_CALL(char*, mkdtemp, (char* p), (p), Text(p))
DUVA_PATH_CALL(int, utimensat, (int d, const char* p, const struct timespec t[2], int f), (d, p, t, f),
               AtPath(d, p))
DUVA_PATH_CALL(int, utime, (const char* p, const struct utimbuf* t), (p, t), Text(p))
DUVA_PATH_CALL(int, utimes, (const char* p, const struct timeval t[2]), (p, t), Text(p))
DUVA_PATH_CALL(int, lutimes, (const char* p, const struct timeval t[2]), (p, t), Text(p))
DUVA_PATH_CALL(int, linkat, (int d, const char* a, int e, const char* b, int f), (d, a, e, b, f),
               AtPath(e, b))
DUVA_PATH_CALL(int, symlinkat, (const char* a, int e, const char* b), (a, e, b), AtPath(e, b))
DUVA_PATH_CALL(int, chown, (const char* p, uid_t u, gid_t g), (p, u, g), Text(p))
DUVA_PATH_CALL(int, lchown, (const char* p, uid_t u, gid_t g), (p, u, g), Text(p))
DUVA_PATH_CALL(int, fchownat, (int d, const char* p, uid_t u, gid_t g, int f), (d, p, u, g, f), AtPath(d, p))
DUVA_PATH_CALL(int, fchmodat, (int d, const char* p, mode_t m, int f), (d, p, m, f), AtPath(d, p))
DUVA_PATH_CALL(int, removexattr, (const char* p, const char* n), (p, n), Text(p))
DUVA_PATH_CALL(int, lremovexattr, (const char* p, const char* n), (p, n), Text(p))
DUVA_PATH_CALL(int, mkfifo, (const char* p, mode_t m), (p, m), Text(p))
DUVA_PATH_CALL(int, mkfifoat, (int d, const char* p, mode_t m), (d, p, m), AtPath(d, p))
DUVA_PATH_CALL(int, mknod, (const char* p, mode_t m, dev_t v), (p, m, v), Text(p))
DUVA_PATH_CALL(int, mknodat, (int d, const char* p, mode_t m, dev_t v), (d, p, m, v), AtPath(d, p))
DUVA_PATH_CALL(int, truncate64, (const char* p, off64_t n), (p, n), Text(p))
DUVA_PATH_CALL(long, pathconf, (const char* p, int n), (p, n), Text(p))
DUVA_PATH_CALL(int, name_to_handle_at, (int d, const char* p, struct file_handle* h, int* m, int f),
               (d, p, h, m, f), AtPath(d, p))
DUVA_PATH_CALL(FILE*, freopen, (const char* p, const char* m, FILE* s), (p, m, s), Text(p))
DUVA_PATH_CALL(FILE*, freopen64, (const char* p, const char* m, FILE* s), (p, m, s), Text(p))
// The folder walks and the pattern expansion read folders inside the C
// library; the path or the pattern names where.
DUVA_PATH_CALL(int, nftw, (const char* p, __nftw_func_t f, int n, int g), (p, f, n, g), Text(p))
DUVA_PATH_CALL(int, nftw64, (const char* p, __nftw64_func_t f, int n, int g), (p, f, n, g), Text(p))
DUVA_PATH_CALL(int, ftw, (const char* p, __ftw_func_t f, int n), (p, f, n), Text(p))
DUVA_PATH_CALL(int, ftw64, (const char* p, __ftw64_func_t f, int n), (p, f, n), Text(p))
DUVA_PATH_CALL(int, glob, (const char* p, int f, int (*e)(const char*, int), glob_t* g), (p, f, e, g),
               Text(p))
DUVA_PATH_CALL(int, glob64, (const char* p, int f, int (*e)(const char*, int), glob64_t* g), (p, f, e, g),
               Text(p))

// A library or a program named by a path is read from where the path leads;
// a bare name is looked for in the loader's or PATH's folders, which no
// watched folder is. The loader takes the calling object from dlopen's return
// address, which is now here: a path needs no search from it.
std::string NamedByPath(const char* Name) {
    return Name && std::strchr(Name, '/') ? std::string(Name) : std::string();
}

DUVA_PATH_CALL(void*, dlopen, (const char* p, int f), (p, f), NamedByPath(p))
DUVA_PATH_CALL(void*, dlmopen, (Lmid_t l, const char* p, int f), (l, p, f), NamedByPath(p))
DUVA_PATH_CALL(int, posix_spawn,
               (pid_t * i, const char* p, const posix_spawn_file_actions_t* a, const posix_spawnattr_t* t,
                char* const v[], char* const e[]),
               (i, p, a, t, v, e), Text(p))
DUVA_PATH_CALL(int, posix_spawnp,
               (pid_t * i, const char* p, const posix_spawn_file_actions_t* a, const posix_spawnattr_t* t,
                char* const v[], char* const e[]),
               (i, p, a, t, v, e), NamedByPath(p))

namespace {

// The path a raw system call names, for the calls that name one in their
// first two arguments (a folder's descriptor and a path, or a path);
// empty for the others.
std::string RawCallPath(long Number, const long* Args) {
    const auto text = [](long Arg) { return reinterpret_cast<const char*>(Arg); };
    switch (Number) {
    case SYS_openat:
    case SYS_openat2:
    case SYS_newfstatat:
    case SYS_statx:
    case SYS_faccessat:
#ifdef SYS_faccessat2
    case SYS_faccessat2:
#endif
    case SYS_mkdirat:
    case SYS_unlinkat:
    case SYS_readlinkat:
    case SYS_renameat2:
        return AtPath(static_cast<int>(Args[0]), text(Args[1]));
#ifdef SYS_open
    case SYS_open:
    case SYS_stat:
    case SYS_lstat:
    case SYS_access:
        return Text(text(Args[0]));
#endif
    default:
        return {};
    }
}

} // namespace

// A raw system call reaches the kernel past every wrapper above. All six
// argument slots are handed on, as the C library's own syscall takes them,
// whatever number the caller passed: the slots past those are read from the
// caller's frame, which AddressSanitizer would take for an overflow. The
// real call is found without a guarded static: the C++ library waits on a
// contended guard through syscall itself, which would come back here.
extern "C" __attribute__((no_sanitize("address"))) long syscall(long number, ...) {
    using TSyscall = long (*)(long, ...);
    static std::atomic<TSyscall> found{nullptr};
    const TSyscall real = RealOnce(found, "syscall");
    long args[6];
    va_list a;
    va_start(a, number);
    for (long& arg : args)
        arg = va_arg(a, long);
    va_end(a);
    Note("syscall", RawCallPath(number, args));
    return real(number, args[0], args[1], args[2], args[3], args[4], args[5]);
}

// The open family takes a mode only with O_CREAT or O_TMPFILE.
#define DUVA_OPEN_CALL(NAME, PARAMS, ARGS, PATH)                                                             \
    extern "C" int NAME PARAMS {                                                                             \
        static std::atomic<int(*) PARAMS_WITH_MODE> found{nullptr};                                          \
        const auto real = RealOnce(found, #NAME);                                                            \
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
