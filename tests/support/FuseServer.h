#pragma once

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// One file or folder of a test's FUSE file system: its path below the mount's
// root ("a/b.avi") and, for a file, its bytes. Folders on the way to a path
// are made as needed.
struct TFuseEntry {
    std::string Path;
    std::string Content;
    bool Folder = false;
};

// One request the file system was sent: its kind (a FUSE opcode:
// FUSE_LOOKUP, FUSE_GETATTR, ...) and the path below the mount's root it is
// about ("" the root, "a/b.avi"): for a lookup, a create, a removal or a
// rename the name asked for in its folder, else the node's own path.
struct TFuseCall {
    uint32_t Opcode = 0;
    std::string Path;
    bool operator==(const TFuseCall&) const = default;
};

// The whole of Size bytes read from, or written to, the server's control
// socket; false once it ended.
bool ReadControl(int Fd, void* Data, size_t Size);
bool WriteControl(int Fd, const void* Data, size_t Size);

// What the file system refuses, as some shares do: a share mounted by a
// desktop's file manager may refuse a rename that must not replace, and hard
// links, with EPERM.
struct TFuseOptions {
    bool RefusesNoReplaceRenameAndLinks = false;
    // Reads of a file's bytes are held from the start, until Answer(); names
    // and attributes are answered: a share whose data stopped coming after a
    // look at its folder.
    bool HoldsReads = false;
    // Every request is answered this many milliseconds after it came, each
    // on its own clock, so calls made side by side all take about this long:
    // a share that is slow, not dead (a NAS over Wi-Fi, a disk spinning up).
    int DelayMs = 0;
    // A rename onto a name that exists is refused with EPERM, as a share
    // that will not overwrite does; one onto a free name is done.
    bool RefusesReplacingRename = false;
    // A held call its caller gave up on (the kernel sent an interrupt: the
    // caller's process ended) is answered EINTR and not done, as the server
    // of a share the client left does.
    bool DropsInterruptedCalls = false;
    // Another client's file: after a visible name is made by an exclusive
    // create, another file with this content takes that name (the one made
    // stays open to its maker, under no name: a look at it says it has no
    // link). Once.
    std::string RivalAfterExclusiveCreate;
    // When that file comes: with the create's answer (0), or just before the
    // first request after it of one kind (a FUSE opcode: FUSE_WRITE, ...) or
    // of any kind (AnyFuseRequest), as another client's file that reaches
    // the server while the maker works on.
    uint32_t RivalBefore = 0;
    // Or the name that file takes (in any folder) once a lookup found it
    // missing, at the request RivalBefore: another client's file put at a
    // name this client looked at and found free.
    std::string RivalAfterMissingLookupOf;
    // How long the kernel may answer a name and its attributes from what the
    // server last told it (FUSE's entry and attribute timeouts), as a share's
    // client does; 0: every look reaches the server.
    int CacheMs = 0;
    // The next FailedOpens opens of the file at this path below the root
    // fail with OpenError, then they succeed: a share reconnecting (EIO).
    std::string FailsOpensOf;
    int FailedOpens = 0;
    int OpenError = EIO;
};

// TFuseOptions::RivalBefore: before the first request of whatever kind.
constexpr uint32_t AnyFuseRequest = UINT32_MAX;

// Serves one FUSE connection (an open /dev/fuse that a mount names) from a
// tree held in memory: lookups, attributes, listing, reading, and writing
// files the client creates. Unless asked (CacheMs), nothing is cached by the
// kernel, so every stat, open, listing and read reaches the server. Requests
// are served side by side, as a real share serves them: one waiting its
// delay or held holds up no other, lookups and listings in one folder
// included.
//
// While held, each request is read from the device and kept unanswered, as
// the server of a dead share does: the caller waits in the kernel, past every
// signal (even SIGKILL cannot end its thread), until the server answers or
// the connection goes.
class TFuseServer {
public:
    TFuseServer(int fuseFd, const std::vector<TFuseEntry>& entries, TFuseOptions options = {});

    // Serves until the control socket closes or the connection ends. The
    // control socket takes one byte a command: 'H' holds from now on, 'A'
    // answers every held request and those to come (reads too), 'C' writes back the number
    // of requests held (a uint32_t), 'D' followed by a uint32_t sets DelayMs for
    // the requests to come, 'K' followed by a uint32_t opcode holds only the
    // requests of that kind from now on (until 'A'), 'S' followed by a
    // uint64_t sets the bytes the files may hold together (0: no bound; a
    // write past it fails with ENOSPC), 'E' followed by a uint32_t delay, a
    // uint32_t opcode (0: any), a byte (1: any path) and a uint32_t length
    // with the path's bytes sets the delay of the requests to come of that
    // kind and path, over DelayMs (the latest such rule that matches wins),
    // 'R' records the requests from now on afresh, 'N' writes back how many
    // of them have been answered (a uint32_t), 'T' writes back those
    // recorded since (a uint32_t count, then each as a uint32_t opcode and a
    // uint32_t length with the path's bytes) and starts afresh, and 'F'
    // followed by a uint32_t length and a path below the root writes back the
    // file there as the server holds it: an int64_t size (-1: no file) and
    // its bytes.
    void Serve(int controlFd);

private:
    struct TNode {
        uint64_t Parent = 0;
        std::string Name;
        bool Folder = false;
        std::string Content;
        bool Gone = false;
    };

    uint64_t Add(uint64_t parent, const std::string& name, bool folder);
    uint64_t Find(uint64_t parent, const std::string& name) const;
    // The file at a path below the root, or 0.
    uint64_t FindPath(const std::string& path) const;
    void Handle(const std::vector<char>& request);
    void Reply(uint64_t unique, int error, const void* data = nullptr, size_t size = 0);
    void ReplyEntry(uint64_t unique, uint64_t node);
    // Puts the rival file at the name (FOptions.RivalAfterExclusiveCreate).
    void PutRival(uint64_t parent, const std::string& name);
    bool Control(int controlFd);
    // The path below the root a request is about (TFuseCall).
    std::string PathOf(const std::vector<char>& request) const;
    std::string NodePath(uint64_t node) const;
    // How long a request of that kind and path waits before it is answered.
    int DelayOf(uint32_t opcode, const std::string& path) const;
    // Handles the delayed requests that are due; the milliseconds until the
    // next one is, or -1 when none waits.
    int HandleDue();

    int FFuseFd;
    TFuseOptions FOptions;
    std::map<uint64_t, TNode> FNodes;
    uint64_t FNextNode = 2;
    bool FHolding = false;
    bool FAnswered = false;          // Answer() was asked: reads are no longer held
    uint32_t FHeldKind = 0;          // with FHolding off, the one kind of request held ('K')
    uint64_t FSpace = 0;             // the bytes the files may hold together; 0 no bound
    std::set<uint64_t> FInterrupted; // requests the kernel gave up on
    // The name the rival file takes at the request TFuseOptions::RivalBefore.
    uint64_t FRivalParent = 0;
    std::string FRivalName;
    std::vector<std::vector<char>> FHeld;
    struct TDelayRule {
        uint32_t Opcode = 0;             // 0: any kind
        std::optional<std::string> Path; // none: any path
        int Ms = 0;
    };
    std::vector<TDelayRule> FDelayRules;
    bool FRecording = false;
    std::vector<TFuseCall> FCalls; // recorded since 'R' or the last 'T'
    uint32_t FAnsweredCalls = 0;   // of the requests since 'R', those answered
    // Delayed requests by the time they are due, in the order they came.
    std::multimap<std::chrono::steady_clock::time_point, std::vector<char>> FDelayed;
};
