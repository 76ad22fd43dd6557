#pragma once

#include "tests/support/FuseServer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Mounts for tests that need a file system which stops answering, as a share
// whose server went away or a hung FUSE mount does: every stat, open, listing
// and read of it waits in the kernel, past every signal.

// Whether this process may serve a FUSE mount (/dev/fuse and the right to
// mount); a test that needs one skips with the reason otherwise.
bool FuseAvailable();

// Moves this process into a mount namespace of its own whose mounts no other
// process sees, and which ends with the last process in it: a test's mounts
// never reach the machine or the tests beside it, and a test that dies leaves
// none behind. Only the calling thread moves, and the threads and processes it
// starts afterwards, so call it first thing in a case run in a fresh process
// (`if (RunCaseInFreshProcess()) return;`), before any thread starts. Returns
// what went wrong, or "".
std::string EnterPrivateMountNamespace();

// The start of a case that mounts: true where the case goes on, in a fresh
// process of its own (RunCaseInFreshProcess) moved into a private mount
// namespace. False where the caller returns at once: the case has run in a
// child and been reported, or it cannot mount here (a failure is recorded).
//     if (!StartMountCase()) return;
bool StartMountCase();

// Calls counted by kind and path, a line each ("LOOKUP videos/a.avi: 3"):
// what a test that bounds them says when it fails.
std::string DescribeCalls(const std::vector<TFuseCall>& Calls);

// A FUSE file system served by a child process over the given entries,
// answering until Hang() and from Answer() on. Held requests stay unanswered
// until Answer() or the end of this object, which ends the server (failing
// what is still held with ENOTCONN) and unmounts. Mount it in a namespace of
// the test's own (EnterPrivateMountNamespace).
class THungMount {
public:
    explicit THungMount(std::string mountPoint, const std::vector<TFuseEntry>& entries = {},
                        TFuseOptions serving = {});
    ~THungMount();
    THungMount(const THungMount&) = delete;
    THungMount& operator=(const THungMount&) = delete;

    // "" once mounted, else why it is not.
    const std::string& Error() const { return FError; }
    const std::string& MountPoint() const { return FMountPoint; }

    // From now on each request is taken and held unanswered.
    void Hang();
    // Answers every held request, and those to come.
    void Answer();
    // Answers each request to come Ms milliseconds after it came (0: at once),
    // as a share that is slow but alive does.
    void SetDelay(int Ms);
    // Answers each request to come of one kind (a FUSE opcode; 0: any) on
    // one path below the mount ("clips/a.avi", "" its root; none: any path)
    // Ms milliseconds after it came, over SetDelay; the latest such delay
    // that matches a request wins. The others are answered meanwhile: a
    // share slow on one file, or on its lookups alone.
    void SetCallDelay(int Ms, uint32_t Opcode, std::optional<std::string> Path = std::nullopt);
    // Records the requests from now on, afresh, for TakeCalls.
    void RecordCalls();
    // The requests that came since RecordCalls or the last TakeCalls, in the
    // order they came (the mount's own start and ends left out), and
    // records afresh: what a piece of work cost the share, counted by kind
    // and path.
    std::vector<TFuseCall> TakeCalls();
    // How many requests since RecordCalls have been answered: a piece of
    // work done before it is 0 waited for no answer of the share's.
    int AnsweredCalls() const;
    // From now on only the requests of one kind (a FUSE opcode: FUSE_RENAME2,
    // FUSE_WRITE, ...) are held, until Answer().
    void HangCalls(uint32_t Opcode);
    // The bytes the mount's files may hold together from now on (0: no
    // bound); a write past it fails with ENOSPC, as on a full disk.
    void SetSpace(uint64_t Bytes);
    // The file at a path below the mount's root as the server holds it, as
    // another client reads it, whatever this machine's kernel cached; nothing
    // when no file is there.
    std::optional<std::string> ServedFile(const std::string& Path) const;
    // The requests held unanswered now: a thread counted here waits in the kernel.
    int HeldRequests() const;
    // Waits (up to a minute) until at least count requests are held; false if
    // they never came.
    bool WaitUntilHeld(int count = 1) const;

private:
    std::string FMountPoint;
    std::string FError;
    pid_t FServer = -1;
    int FControl = -1;
};
