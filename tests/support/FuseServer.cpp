/*
 * Serves a FUSE mount from memory for tests. The constructor builds a tree of nodes from entry
 * paths. Serve reads each kernel request and either handles it at once, holds it, or delays it;
 * Handle answers it from the node map. A control descriptor lets the test hold and release
 * requests, add delays by opcode and path, cap space, read back a file and record the calls made.
 * Options can fail opens, refuse renames and links, drop interrupted calls, or plant a rival file
 * under a name just created. Removal only sets Gone, and a file displaced by a rival keeps its id
 * with parent 0.
 */
#include "tests/support/FuseServer.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

// Large enough for any request the kernel sends with the write size we ask for.
constexpr size_t MaxWrite = 128 * 1024;
// The 4096 extra bytes leave room for the request header and the write arguments in front of a
// full-size write payload.
constexpr size_t RequestBufferSize = MaxWrite + 4096;

// Views the bytes right after the request header as the argument struct of the opcode; the caller
// must pick the struct that matches the opcode.
template <typename T> const T& Payload(const std::vector<char>& request) {
    return *reinterpret_cast<const T*>(request.data() + sizeof(fuse_in_header));
}

// Points at text after the header and skip bytes of fixed arguments; names there end in a zero
// because Serve appends one to each request.
const char* PayloadText(const std::vector<char>& request, size_t skip = 0) {
    return request.data() + sizeof(fuse_in_header) + skip;
}

// Joins with a slash unless folder is empty: ("a", "b") gives "a/b", ("", "b") gives "b", and
// ("b", "") gives "b/".
std::string Joined(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

} // namespace

// Reads exactly size bytes, retrying on EINTR and after short reads; returns false on an error or
// on end of file before all bytes arrive.
bool ReadControl(int fd, void* data, size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, at, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// Writes exactly size bytes, retrying on EINTR and after short writes; a failed or zero-byte write
// returns false.
bool WriteControl(int fd, const void* data, size_t size) {
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = write(fd, at, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        at += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

// Each entry path is split at slashes and walked from the root. A node made by an earlier entry is
// reused and missing ones are added; every part but the last is a folder, and the last is one only
// if the entry says so. Empty parts from leading, doubled or trailing slashes are skipped, so
// "a//b.txt" adds folder a and file b.txt with the entry's content.
TFuseServer::TFuseServer(int fuseFd, const std::vector<TFuseEntry>& entries, TFuseOptions options)
    : FFuseFd(fuseFd), FOptions(options) {
    // The root starts the map with parent 0 and an empty name.
    FNodes[FUSE_ROOT_ID] = TNode{0, "", true, "", false};
    for (const TFuseEntry& entry : entries) {
        uint64_t parent = FUSE_ROOT_ID;
        size_t start = 0;
        while (start < entry.Path.size()) {
            size_t end = entry.Path.find('/', start);
            bool last = end == std::string::npos;
            if (last) end = entry.Path.size();
            std::string name = entry.Path.substr(start, end - start);
            start = end + 1;
            if (name.empty()) continue;
            uint64_t node = Find(parent, name);
            if (node == 0) node = Add(parent, name, !last || entry.Folder);
            // A later entry for the same file path replaces its content.
            if (last && !entry.Folder) FNodes[node].Content = entry.Content;
            parent = node;
        }
    }
}

// Ids come from an increasing counter, so an id is never handed out twice and marked-gone nodes
// keep theirs.
uint64_t TFuseServer::Add(uint64_t parent, const std::string& name, bool folder) {
    uint64_t node = FNextNode++;
    FNodes[node] = TNode{parent, name, folder, "", false};
    return node;
}

// Linear search over every node for a live child of parent with that name; 0 means none. A node
// displaced by a rival has parent 0 and is no longer found under its old folder.
uint64_t TFuseServer::Find(uint64_t parent, const std::string& name) const {
    for (const auto& [id, node] : FNodes)
        if (!node.Gone && node.Parent == parent && node.Name == name) return id;
    return 0;
}

// Resolves a slash-separated path from the root, skipping empty parts. It gives 0 if a part is
// missing or the result is a folder, so only files are found; an empty path ends at the root, a
// folder, and gives 0.
uint64_t TFuseServer::FindPath(const std::string& path) const {
    uint64_t node = FUSE_ROOT_ID;
    size_t start = 0;
    while (node != 0 && start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) node = Find(node, path.substr(start, end - start));
        start = end + 1;
    }
    return node != 0 && !FNodes.at(node).Folder ? node : 0;
}

void TFuseServer::Reply(uint64_t unique, int error, const void* data, size_t size) {
    fuse_out_header header{};
    // On error the reply is the header alone: the length leaves out the payload, and the error is
    // sent negated as the kernel expects.
    header.len = static_cast<uint32_t>(sizeof header + (error == 0 ? size : 0));
    header.error = -error;
    header.unique = unique;
    iovec parts[2] = {{&header, sizeof header}, {const_cast<void*>(data), error == 0 ? size : 0}};
    // A reply to a request the kernel gave up on (an interrupted open) fails
    // with ENOENT; nothing waits for it any more.
    (void)writev(FFuseFd, parts, 2);
}

namespace {

// A file under no name (replaced or removed while open) has no link.
fuse_attr AttrOf(uint64_t id, bool folder, size_t size, bool named = true) {
    // Builds attributes with fixed times and the calling process's ids. Blocks count 512-byte
    // units rounded up, so size 1000 gives 2. A folder reports two links, a named file one, and a
    // file with no name none.
    fuse_attr attr{};
    attr.ino = id;
    attr.size = size;
    attr.blocks = (size + 511) / 512;
    attr.mode = folder ? (S_IFDIR | 0755) : (S_IFREG | 0644);
    attr.nlink = folder ? 2 : named ? 1 : 0;
    attr.uid = getuid();
    attr.gid = getgid();
    attr.blksize = 4096;
    attr.atime = attr.mtime = attr.ctime = 1700000000;
    return attr;
}

// Splits milliseconds into whole seconds and nanoseconds: 1500 ms gives 1 s and 500000000 ns.
template <typename T> void SetValid(T& ATime, uint32_t& ANanoseconds, int AMs) {
    ATime = static_cast<T>(AMs / 1000);
    ANanoseconds = static_cast<uint32_t>(AMs % 1000) * 1000000;
}

} // namespace

// Answers a lookup or mkdir with the node's id and attributes, letting the kernel cache both for
// CacheMs.
void TFuseServer::ReplyEntry(uint64_t unique, uint64_t node) {
    fuse_entry_out out{};
    out.nodeid = node;
    out.attr = AttrOf(node, FNodes[node].Folder, FNodes[node].Content.size());
    SetValid(out.entry_valid, out.entry_valid_nsec, FOptions.CacheMs);
    SetValid(out.attr_valid, out.attr_valid_nsec, FOptions.CacheMs);
    Reply(unique, 0, &out, sizeof out);
}

// Puts a new file holding the rival content under the name in parent, first detaching any live
// node there by setting its parent to 0.
void TFuseServer::PutRival(uint64_t parent, const std::string& name) {
    // What held the name stays open to its maker, under no name.
    if (const uint64_t there = Find(parent, name)) FNodes[there].Parent = 0;
    // The rival content is cleared after use, and the arming checks need it non-empty, so one
    // rival is planted per setting of the option.
    const uint64_t rival = Add(parent, name, false);
    FNodes[rival].Content = FOptions.RivalAfterExclusiveCreate;
    FOptions.RivalAfterExclusiveCreate.clear();
}

// Answers one request. Init, interrupt, forget and destroy are settled first without any node
// check. Then a pending rival is planted if its trigger arrives, an unknown or removed node gets
// ENOENT, and a request marked interrupted gets EINTR before any per-opcode work.
void TFuseServer::Handle(const std::vector<char>& request) {
    const auto& in = *reinterpret_cast<const fuse_in_header*>(request.data());
    // While recording, every request that reaches here is counted except the ones that carry no
    // file call.
    if (FRecording && in.opcode != FUSE_INIT && in.opcode != FUSE_INTERRUPT && in.opcode != FUSE_FORGET &&
        in.opcode != FUSE_BATCH_FORGET && in.opcode != FUSE_DESTROY)
        ++FAnsweredCalls;
    // A node marked Gone counts as unknown, so requests through a handle on a removed file get
    // ENOENT.
    auto found = FNodes.find(in.nodeid);
    bool known = found != FNodes.end() && !found->second.Gone;
    switch (in.opcode) {
    case FUSE_INIT: {
        const auto& init = Payload<fuse_init_in>(request);
        fuse_init_out out{};
        out.major = FUSE_KERNEL_VERSION;
        // Replies with the lower of the kernel's minor version and the one the header defines.
        out.minor = std::min<uint32_t>(init.minor, FUSE_KERNEL_MINOR_VERSION);
        out.max_readahead = init.max_readahead;
        out.max_write = MaxWrite;
        out.max_background = 16;
        out.congestion_threshold = 12;
        out.time_gran = 1;
        // Lookups and listings in one folder go side by side, as on a real
        // share; without it the kernel sends them one at a time.
        out.flags = init.flags & FUSE_PARALLEL_DIROPS;
        Reply(in.unique, 0, &out, sizeof out);
        return;
    }
    case FUSE_INTERRUPT:
        // The interrupted request is remembered by its unique id and answered with EINTR when it
        // is handled later; this only takes effect for a request still held or delayed, since one
        // handled at once is already answered.
        if (FOptions.DropsInterruptedCalls) FInterrupted.insert(Payload<fuse_interrupt_in>(request).unique);
        return;
    case FUSE_FORGET:
    case FUSE_BATCH_FORGET:
        return; // no answer is expected
    case FUSE_DESTROY:
        Reply(in.unique, 0);
        return;
    }
    // A rival armed by an exclusive create or a missing lookup is planted just before the next
    // request of the chosen opcode, or of any opcode with AnyFuseRequest, and before that request
    // is answered.
    if (!FRivalName.empty() &&
        (FOptions.RivalBefore == AnyFuseRequest || in.opcode == FOptions.RivalBefore)) {
        PutRival(FRivalParent, FRivalName);
        FRivalName.clear();
    }
    if (!known) return Reply(in.unique, ENOENT);
    // erase also clears the mark, so each interrupted id gets EINTR once.
    if (FInterrupted.erase(in.unique) > 0) return Reply(in.unique, EINTR);
    TNode& node = found->second;
    switch (in.opcode) {
    case FUSE_LOOKUP: {
        const std::string name = PayloadText(request);
        if (const uint64_t child = Find(in.nodeid, name)) return ReplyEntry(in.unique, child);
        // A failed lookup of the chosen name arms a rival for that folder when rival content is
        // set and none is armed; the check at the top of a later request plants it.
        if (name == FOptions.RivalAfterMissingLookupOf && !FOptions.RivalAfterExclusiveCreate.empty() &&
            FRivalName.empty()) {
            FRivalParent = in.nodeid;
            FRivalName = name;
        }
        return Reply(in.unique, ENOENT);
    }
    case FUSE_GETATTR:
    case FUSE_SETATTR: {
        if (in.opcode == FUSE_SETATTR) {
            const auto& set = Payload<fuse_setattr_in>(request);
            // A size change truncates or zero-extends the content; every other attribute change is
            // accepted and has no effect.
            if (set.valid & FATTR_SIZE) node.Content.resize(set.size);
        }
        fuse_attr_out out{};
        // A file displaced by a rival has parent 0 and reports no links.
        out.attr = AttrOf(in.nodeid, node.Folder, node.Content.size(), node.Parent != 0 || node.Folder);
        SetValid(out.attr_valid, out.attr_valid_nsec, FOptions.CacheMs);
        return Reply(in.unique, 0, &out, sizeof out);
    }
    case FUSE_OPEN:
    case FUSE_OPENDIR: {
        // Fails the next FailedOpens opens of the path FailsOpensOf with OpenError, counting down;
        // opendir is never refused.
        if (in.opcode == FUSE_OPEN && FOptions.FailedOpens > 0 &&
            NodePath(in.nodeid) == FOptions.FailsOpensOf) {
            --FOptions.FailedOpens;
            return Reply(in.unique, FOptions.OpenError);
        }
        fuse_open_out out{};
        // The handle is the node id, so later reads and writes are served through in.nodeid.
        out.fh = in.nodeid;
        // Past the page cache, so a held mount holds every read.
        out.open_flags = FOPEN_DIRECT_IO;
        return Reply(in.unique, 0, &out, sizeof out);
    }
    case FUSE_READ: {
        const auto& read = Payload<fuse_read_in>(request);
        // Clamps offset and length to the content, so a read at or past the end returns zero
        // bytes; a 10-byte file read at 8 for 4096 bytes returns 2.
        size_t offset = std::min<size_t>(read.offset, node.Content.size());
        size_t size = std::min<size_t>(read.size, node.Content.size() - offset);
        return Reply(in.unique, 0, node.Content.data() + offset, size);
    }
    case FUSE_READDIR: {
        const auto& read = Payload<fuse_read_in>(request);
        // Entries are numbered by their place in this list: "." then ".." (the folder itself at
        // the root), then live children in the map's order. Each record's off is the next index,
        // so a listing continued at offset i resumes at entry i.
        std::vector<std::pair<uint64_t, std::string>> names = {{in.nodeid, "."},
                                                               {node.Parent ? node.Parent : in.nodeid, ".."}};
        for (const auto& [id, child] : FNodes)
            if (!child.Gone && child.Parent == in.nodeid && id != FUSE_ROOT_ID)
                names.push_back({id, child.Name});
        std::vector<char> out;
        for (size_t i = read.offset; i < names.size(); ++i) {
            // Each record is the fixed dirent head plus the name, padded to an 8-byte multiple:
            // "." takes 24 + 1 bytes rounded to 32. The listing stops before a record that would
            // overflow the kernel's buffer.
            size_t length = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + names[i].second.size());
            if (out.size() + length > read.size) break;
            size_t at = out.size();
            out.resize(at + length, 0);
            fuse_dirent entry{};
            entry.ino = names[i].first;
            entry.off = i + 1;
            entry.namelen = static_cast<uint32_t>(names[i].second.size());
            entry.type = FNodes[names[i].first].Folder ? DT_DIR : DT_REG;
            // Only the head comes from the struct; the name is copied after it, and the zero fill
            // from resize supplies the padding.
            std::memcpy(out.data() + at, &entry, FUSE_NAME_OFFSET);
            std::memcpy(out.data() + at + FUSE_NAME_OFFSET, names[i].second.data(), names[i].second.size());
        }
        return Reply(in.unique, 0, out.data(), out.size());
    }
    case FUSE_WRITE: {
        const auto& write = Payload<fuse_write_in>(request);
        const char* data = PayloadText(request, sizeof(fuse_write_in));
        // With a space limit set, a write that grows the file is refused with ENOSPC if the
        // content of every node not removed, displaced ones included, plus the growth would exceed
        // FSpace. With FSpace 100 and 90 bytes used, growing a file by 20 fails. Writes within the
        // current size are never refused.
        if (FSpace > 0 && write.offset + write.size > node.Content.size()) {
            uint64_t used = 0;
            for (const auto& [id, other] : FNodes)
                if (!other.Gone) used += other.Content.size();
            if (used + (write.offset + write.size - node.Content.size()) > FSpace)
                return Reply(in.unique, ENOSPC);
        }
        // A write past the end zero-fills any gap before the offset.
        if (node.Content.size() < write.offset + write.size) node.Content.resize(write.offset + write.size);
        std::memcpy(node.Content.data() + write.offset, data, write.size);
        fuse_write_out out{};
        out.size = write.size;
        return Reply(in.unique, 0, &out, sizeof out);
    }
    case FUSE_CREATE:
    case FUSE_MKDIR: {
        bool folder = in.opcode == FUSE_MKDIR;
        // The name follows the fixed arguments, whose size depends on the opcode.
        std::string name = PayloadText(request, folder ? sizeof(fuse_mkdir_in) : sizeof(fuse_create_in));
        uint64_t child = Find(in.nodeid, name);
        // Creating an existing file truncates it and reuses its node; mkdir on an existing name
        // fails with EEXIST.
        if (child == 0)
            child = Add(in.nodeid, name, folder);
        else if (folder)
            return Reply(in.unique, EEXIST);
        else
            FNodes[child].Content.clear();
        if (folder) return ReplyEntry(in.unique, child);
        const auto& create = Payload<fuse_create_in>(request);
        // An exclusive create arms a rival when rival content is set and none is armed; names
        // starting with a dot never arm one.
        const bool rival = !FOptions.RivalAfterExclusiveCreate.empty() && FRivalName.empty() &&
                           (create.flags & O_EXCL) != 0 && name[0] != '.';
        struct {
            fuse_entry_out Entry;
            fuse_open_out Open;
        } out{};
        // Create answers with an entry and an open handle in one reply; the file is reported
        // empty.
        out.Entry.nodeid = child;
        out.Entry.attr = AttrOf(child, false, 0);
        SetValid(out.Entry.entry_valid, out.Entry.entry_valid_nsec, FOptions.CacheMs);
        SetValid(out.Entry.attr_valid, out.Entry.attr_valid_nsec, FOptions.CacheMs);
        out.Open.fh = child;
        out.Open.open_flags = FOPEN_DIRECT_IO;
        Reply(in.unique, 0, &out, sizeof out);
        // The rival is placed only after the reply, so the creator's handle stays on its own node.
        // With RivalBefore 0 it is placed at once; otherwise it waits for the chosen request.
        if (rival && FOptions.RivalBefore == 0) {
            PutRival(in.nodeid, name);
        } else if (rival) {
            FRivalParent = in.nodeid;
            FRivalName = name;
        }
        return;
    }
    case FUSE_UNLINK:
    case FUSE_RMDIR: {
        // Removal only marks the node Gone; later requests on its id get ENOENT through the known
        // check.
        uint64_t child = Find(in.nodeid, PayloadText(request));
        if (child == 0) return Reply(in.unique, ENOENT);
        FNodes[child].Gone = true;
        return Reply(in.unique, 0);
    }
    case FUSE_RENAME:
    case FUSE_RENAME2: {
        // Both rename forms begin with the new folder id, so newdir is read the same way for each.
        // The old and new names follow the fixed part, each ending in a zero.
        size_t skip = in.opcode == FUSE_RENAME ? sizeof(fuse_rename_in) : sizeof(fuse_rename2_in);
        // Nonzero rename flags are refused with EPERM when the option says so.
        if (in.opcode == FUSE_RENAME2 && Payload<fuse_rename2_in>(request).flags != 0 &&
            FOptions.RefusesNoReplaceRenameAndLinks)
            return Reply(in.unique, EPERM);
        uint64_t newParent = Payload<fuse_rename_in>(request).newdir;
        std::string from = PayloadText(request, skip);
        std::string to = PayloadText(request, skip + from.size() + 1);
        uint64_t child = Find(in.nodeid, from);
        if (child == 0) return Reply(in.unique, ENOENT);
        // An existing target is replaced by marking it Gone, unless the option refuses replacing
        // renames.
        if (uint64_t old = Find(newParent, to)) {
            if (FOptions.RefusesReplacingRename) return Reply(in.unique, EPERM);
            FNodes[old].Gone = true;
        }
        FNodes[child].Parent = newParent;
        FNodes[child].Name = to;
        return Reply(in.unique, 0);
    }
    case FUSE_LINK:
        // Hard links are never made: EPERM when the option refuses them, otherwise ENOSYS.
        return Reply(in.unique, FOptions.RefusesNoReplaceRenameAndLinks ? EPERM : ENOSYS);
    case FUSE_STATFS: {
        fuse_statfs_out out{};
        // Fixed figures are reported, whatever FSpace is set to.
        out.st.blocks = out.st.bfree = out.st.bavail = 1 << 20;
        out.st.files = out.st.ffree = 1 << 16;
        out.st.bsize = out.st.frsize = 4096;
        out.st.namelen = 255;
        return Reply(in.unique, 0, &out, sizeof out);
    }
    case FUSE_RELEASE:
    case FUSE_RELEASEDIR:
    case FUSE_FLUSH:
    case FUSE_FSYNC:
    case FUSE_FSYNCDIR:
    case FUSE_ACCESS:
        // No state is kept per handle or per sync, so these simply succeed.
        return Reply(in.unique, 0);
    default:
        return Reply(in.unique, ENOSYS);
    }
}

// Walks up the parents, putting each name in front. The first Joined leaves a trailing slash,
// which is removed at the end: file b in folder a gives "b/", then "a/b/", then "a/b". The root
// gives an empty path, and the depth cap bounds the walk at 4096 steps.
std::string TFuseServer::NodePath(uint64_t node) const {
    std::string path;
    for (int depth = 0; node != FUSE_ROOT_ID && depth < 4096; ++depth) {
        const auto found = FNodes.find(node);
        if (found == FNodes.end()) break;
        path = Joined(found->second.Name, path);
        node = found->second.Parent;
    }
    if (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

// For opcodes that name a child in their payload, appends that name to the folder's path; for
// rename only the old name is used. Other opcodes, and requests too short to hold a name after the
// fixed part, give the node's own path.
std::string TFuseServer::PathOf(const std::vector<char>& request) const {
    const auto& in = *reinterpret_cast<const fuse_in_header*>(request.data());
    size_t skip = 0;
    switch (in.opcode) {
    case FUSE_LOOKUP:
    case FUSE_UNLINK:
    case FUSE_RMDIR:
        break;
    case FUSE_CREATE:
        skip = sizeof(fuse_create_in);
        break;
    case FUSE_MKDIR:
        skip = sizeof(fuse_mkdir_in);
        break;
    case FUSE_RENAME:
        skip = sizeof(fuse_rename_in);
        break;
    case FUSE_RENAME2:
        skip = sizeof(fuse_rename2_in);
        break;
    default:
        return NodePath(in.nodeid);
    }
    if (request.size() < sizeof(fuse_in_header) + skip + 1) return NodePath(in.nodeid);
    return Joined(NodePath(in.nodeid), PayloadText(request, skip));
}

// The last matching rule added wins. Opcode 0 matches any opcode and an absent path matches any
// path; with no match the global DelayMs applies.
int TFuseServer::DelayOf(uint32_t opcode, const std::string& path) const {
    for (auto rule = FDelayRules.rbegin(); rule != FDelayRules.rend(); ++rule)
        if ((rule->Opcode == 0 || rule->Opcode == opcode) && (!rule->Path || *rule->Path == path))
            return rule->Ms;
    return FOptions.DelayMs;
}

// Reads one command byte and its arguments from the control descriptor. Returns false when the
// channel ends or an argument is cut short, which makes Serve stop.
bool TFuseServer::Control(int controlFd) {
    char command = 0;
    if (read(controlFd, &command, 1) != 1) return false;
    if (command == 'H') {
        FHolding = true;
    } else if (command == 'A') {
        FHolding = false;
        FHeldKind = 0;
        // Releasing also clears the held kind and sets FAnswered, so reads stop being held under
        // HoldsReads. The held requests are answered in arrival order, bypassing delay rules.
        FAnswered = true;
        std::vector<std::vector<char>> held;
        held.swap(FHeld);
        for (const auto& request : held)
            Handle(request);
    } else if (command == 'D') {
        uint32_t ms = 0;
        if (read(controlFd, &ms, sizeof ms) != sizeof ms) return false;
        FOptions.DelayMs = static_cast<int>(ms);
    } else if (command == 'K') {
        if (read(controlFd, &FHeldKind, sizeof FHeldKind) != sizeof FHeldKind) return false;
    } else if (command == 'S') {
        if (read(controlFd, &FSpace, sizeof FSpace) != sizeof FSpace) return false;
    } else if (command == 'F') {
        uint32_t length = 0;
        if (read(controlFd, &length, sizeof length) != sizeof length) return false;
        std::string path(length, '\0');
        if (length > 0 && read(controlFd, path.data(), length) != static_cast<ssize_t>(length)) return false;
        // F replies with the file's size as a 64-bit number, then its bytes; a path that names no
        // file gives -1 and no bytes.
        const uint64_t node = FindPath(path);
        const std::string none;
        const std::string& content = node ? FNodes[node].Content : none;
        const int64_t size = node ? static_cast<int64_t>(content.size()) : -1;
        if (write(controlFd, &size, sizeof size) != sizeof size) return false;
        for (size_t done = 0; done < content.size();) {
            const ssize_t n = write(controlFd, content.data() + done, content.size() - done);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
    } else if (command == 'C') {
        // C replies with the number of requests held now, as a 32-bit count.
        uint32_t count = static_cast<uint32_t>(FHeld.size());
        if (write(controlFd, &count, sizeof count) != sizeof count) return false;
    } else if (command == 'E') {
        // E reads a delay, an opcode, an any-path flag and a length-prefixed path. The new rule is
        // appended last, so it takes priority over earlier matching rules.
        uint32_t ms = 0, opcode = 0, length = 0;
        char anyPath = 0;
        if (!ReadControl(controlFd, &ms, sizeof ms) || !ReadControl(controlFd, &opcode, sizeof opcode) ||
            !ReadControl(controlFd, &anyPath, 1) || !ReadControl(controlFd, &length, sizeof length))
            return false;
        std::string path(length, '\0');
        if (!ReadControl(controlFd, path.data(), length)) return false;
        FDelayRules.push_back(
            {opcode, anyPath ? std::nullopt : std::optional<std::string>(path), static_cast<int>(ms)});
    } else if (command == 'R') {
        // R starts recording afresh, dropping earlier calls and the answered count.
        FRecording = true;
        FCalls.clear();
        FAnsweredCalls = 0;
    } else if (command == 'N') {
        if (!WriteControl(controlFd, &FAnsweredCalls, sizeof FAnsweredCalls)) return false;
    } else if (command == 'T') {
        // T sends the call count, then for each call its opcode, path length and path, with the
        // numbers as 32-bit values in host byte order, and then clears the list.
        std::string out;
        auto put = [&out](uint32_t value) {
            out.append(reinterpret_cast<const char*>(&value), sizeof value);
        };
        put(static_cast<uint32_t>(FCalls.size()));
        for (const TFuseCall& call : FCalls) {
            put(call.Opcode);
            put(static_cast<uint32_t>(call.Path.size()));
            out += call.Path;
        }
        FCalls.clear();
        if (!WriteControl(controlFd, out.data(), out.size())) return false;
    }
    return true;
}

// Handles every delayed request whose time has come, earliest first. Returns the milliseconds
// until the next one is due, rounded up so poll never wakes early, or -1 when none waits.
int TFuseServer::HandleDue() {
    while (!FDelayed.empty()) {
        const auto first = FDelayed.begin();
        const auto now = std::chrono::steady_clock::now();
        if (first->first > now) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(first->first - now);
            return static_cast<int>(wait.count());
        }
        // The request is moved out before its entry is erased, since erasing frees it.
        std::vector<char> request = std::move(first->second);
        FDelayed.erase(first);
        Handle(request);
    }
    return -1;
}

// Loops until the control channel ends, the mount goes away or poll fails. Due delayed requests
// run first, control commands go before kernel requests, and each kernel request is recorded, then
// held, delayed or handled.
void TFuseServer::Serve(int controlFd) {
    std::vector<char> buffer(RequestBufferSize);
    for (;;) {
        const int wait = HandleDue();
        pollfd fds[2] = {{FFuseFd, POLLIN, 0}, {controlFd, POLLIN, 0}};
        if (poll(fds, 2, wait) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // A hang-up or error also goes to Control, whose read then fails and ends the loop.
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            if (!Control(controlFd)) return;
            continue;
        }
        if (fds[0].revents & (POLLERR | POLLHUP)) return;
        if (!(fds[0].revents & POLLIN)) continue;
        ssize_t got = read(FFuseFd, buffer.data(), buffer.size());
        if (got < 0) {
            // These errors are retried; any other read error, such as ENODEV, ends serving.
            if (errno == EINTR || errno == EAGAIN || errno == ENOENT) continue;
            return; // ENODEV: unmounted
        }
        // Requests shorter than a header are dropped unanswered.
        if (static_cast<size_t>(got) < sizeof(fuse_in_header)) continue;
        std::vector<char> request(buffer.begin(), buffer.begin() + got);
        // The whole payload is read with a terminating zero after it, so a name
        // at its end is a C string.
        request.push_back(0);
        const auto& header = *reinterpret_cast<const fuse_in_header*>(request.data());
        // Init, interrupt and forget bypass holding and delay, so the mount can start and an
        // interrupt can mark a request that is still held. Destroy is not recorded, but it can be
        // held or delayed.
        bool answerAlways = header.opcode == FUSE_INIT || header.opcode == FUSE_INTERRUPT ||
                            header.opcode == FUSE_FORGET || header.opcode == FUSE_BATCH_FORGET;
        // Under HoldsReads every read is held until the first A command.
        const bool heldRead = FOptions.HoldsReads && !FAnswered && header.opcode == FUSE_READ;
        const bool heldKind = FHeldKind != 0 && header.opcode == FHeldKind;
        const std::string path = answerAlways || header.opcode == FUSE_DESTROY ? "" : PathOf(request);
        if (FRecording && !answerAlways && header.opcode != FUSE_DESTROY)
            FCalls.push_back({header.opcode, path});
        const int delay = answerAlways ? 0 : DelayOf(header.opcode, path);
        // Holding takes priority over delay; a held request is handled without its delay when
        // released.
        if ((FHolding || heldRead || heldKind) && !answerAlways)
            FHeld.push_back(std::move(request));
        else if (delay > 0)
            FDelayed.emplace(std::chrono::steady_clock::now() + std::chrono::milliseconds(delay),
                             std::move(request));
        else
            Handle(request);
    }
}
