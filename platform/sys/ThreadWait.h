#pragma once

#include <sys/types.h>

// What a thread of this process is asleep in, by the kernel's word: the
// system call it is in (/proc/self/task/TID/syscall), the kernel function it
// sleeps in (wchan) and, for a read or write, what its descriptor is. None
// of it touches a mount, so it may be asked about a thread a mount holds.
enum class TThreadWait {
    Running,    // not asleep
    FileSystem, // a file-system request, or a page of a mapped file read in
    Other,      // a lock, a futex, a sleep, a poll, a pipe or FIFO, a socket, a child
    Unknown     // the kernel does not say
};
TThreadWait ThreadWaitOf(pid_t Tid);
