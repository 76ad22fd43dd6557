// Preloaded into a test's child process: every write to a file whose name
// holds "write-logged" is appended to the file named by DUVA_WRITE_LOG as
// the file's inode, where the bytes landed and their length (three 64-bit
// little-endian numbers), then the bytes, so a test can rebuild the file as a kill after
// any write would have left it. Every other write goes to the C library
// untouched.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static pthread_mutex_t Lock = PTHREAD_MUTEX_INITIALIZER;

static ssize_t (*NextWrite(void))(int, const void*, size_t) {
    static ssize_t (*next)(int, const void*, size_t);
    if (!next) next = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    return next;
}

static int Logged(int fd) {
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) return 0;
    path[length] = '\0';
    return strstr(path, "write-logged") != NULL;
}

static void Append(int fd, uint64_t at, const void* bytes, uint64_t length) {
    static int log = -1;
    if (log < 0) {
        const char* name = getenv("DUVA_WRITE_LOG");
        if (!name) return;
        log = open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (log < 0) return;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) return;
    const uint64_t inode = (uint64_t)st.st_ino;
    unsigned char head[24];
    for (int i = 0; i < 8; ++i) {
        head[i] = (unsigned char)(inode >> (8 * i));
        head[8 + i] = (unsigned char)(at >> (8 * i));
        head[16 + i] = (unsigned char)(length >> (8 * i));
    }
    struct iovec parts[2] = {{head, sizeof head}, {(void*)bytes, (size_t)length}};
    writev(log, parts, 2);
}

ssize_t write(int fd, const void* buf, size_t count) {
    if (!Logged(fd)) return NextWrite()(fd, buf, count);
    pthread_mutex_lock(&Lock);
    const off_t at = lseek(fd, 0, SEEK_CUR);
    const ssize_t n = NextWrite()(fd, buf, count);
    if (n > 0 && at >= 0) Append(fd, (uint64_t)at, buf, (uint64_t)n);
    pthread_mutex_unlock(&Lock);
    return n;
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    static ssize_t (*next)(int, const void*, size_t, off_t);
    if (!next) next = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    if (!Logged(fd)) return next(fd, buf, count, offset);
    pthread_mutex_lock(&Lock);
    const ssize_t n = next(fd, buf, count, offset);
    if (n > 0) Append(fd, (uint64_t)offset, buf, (uint64_t)n);
    pthread_mutex_unlock(&Lock);
    return n;
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
    return pwrite(fd, buf, count, offset);
}
