// Preloaded into a test's child process: reads of a file whose name holds
// "eio-after-<n>" fail with EIO from byte n on, as a failing disk's would.
// Every other read goes to the C library untouched.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

ssize_t read(int fd, void* buf, size_t count) {
    static ssize_t (*next)(int, void*, size_t);
    if (!next) next = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length > 0) {
        path[length] = '\0';
        const char* mark = strstr(path, "eio-after-");
        if (mark) {
            const long long limit = atoll(mark + strlen("eio-after-"));
            const off_t at = lseek(fd, 0, SEEK_CUR);
            if (at >= limit) {
                errno = EIO;
                return -1;
            }
            if (at >= 0 && (long long)count > limit - at) count = (size_t)(limit - at);
        }
    }
    return next(fd, buf, count);
}
