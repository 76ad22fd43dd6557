// Preloaded into a test's child process: reads of a file whose name holds
// "eio-after-<n>", and writes of one whose name holds "wio-after-<n>", fail
// with EIO from byte n on, as a failing disk's would. Every other read and
// write goes to the C library untouched.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

// The byte count a call at fd may move before the limit that AMark in its
// path sets; count as it is where there is none; -1 at or past the limit.
static ssize_t Allowed(int fd, size_t count, const char* AMark) {
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) return (ssize_t)count;
    path[length] = '\0';
    const char* mark = strstr(path, AMark);
    if (!mark) return (ssize_t)count;
    const long long limit = atoll(mark + strlen(AMark));
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at >= limit) return -1;
    if (at >= 0 && (long long)count > limit - at) return (ssize_t)(limit - at);
    return (ssize_t)count;
}

ssize_t read(int fd, void* buf, size_t count) {
    static ssize_t (*next)(int, void*, size_t);
    if (!next) next = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
    const ssize_t allowed = Allowed(fd, count, "eio-after-");
    if (allowed < 0) {
        errno = EIO;
        return -1;
    }
    return next(fd, buf, (size_t)allowed);
}

ssize_t write(int fd, const void* buf, size_t count) {
    static ssize_t (*next)(int, const void*, size_t);
    if (!next) next = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    const ssize_t allowed = Allowed(fd, count, "wio-after-");
    if (allowed < 0) {
        errno = EIO;
        return -1;
    }
    return next(fd, buf, (size_t)allowed);
}
