#pragma once

#include <functional>
#include <string>

#include <sys/types.h>

// What a thread of this process is asleep in, by the kernel's word. Two
// sources say it, each on its own: the system call it is in
// (/proc/self/task/TID/syscall), with what its descriptor or path is, and
// the kernel function it sleeps in (wchan). A sandbox or a security profile
// may hide either or both. What either source knows to be no file-system
// wait is none; a file-system request is one only where a source says so
// and none says otherwise; where neither tells, it is Unknown, which is no
// verdict on any mount. None of it touches a mount, so it may be asked about
// a thread a mount holds.
enum class TThreadWait {
    Running,    // not asleep
    FileSystem, // a file-system request, or a page of a mapped file read in
    Other,      // a lock, a futex, a sleep, a poll, a pipe or FIFO, a socket, a device, a child
    Unknown     // neither source tells
};
TThreadWait ThreadWaitOf(pid_t Tid);

// The files the kernel tells a thread's wait in.
struct TThreadWaitFiles {
    std::string Syscall;
    std::string Wchan;
};
// The kernel's own, for a thread of this process.
TThreadWaitFiles KernelThreadWaitFiles(pid_t Tid);
// For tests: the files ThreadWaitOf reads for a thread, in place of the
// kernel's (one a sandbox hides: a path that cannot be read); nullptr: the
// kernel's. Any thread.
void SetThreadWaitFiles(std::function<TThreadWaitFiles(pid_t Tid)> Files);
