#include "media/BoundedFileIO.h"

#include "media/LibraryHandles.h"
#include "media/MediaIO.h"
#include "platform/sys/TFileDoor.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fewer, larger reads where each one is a call through the door; as the
// libraries' own file reader where the reads run in place.
constexpr int BufferSize = 256 * 1024;
constexpr int InPlaceBufferSize = 32 * 1024;

// The descriptor, shared by the context and each call that uses it: a call
// left behind keeps it open until it returns.
struct TDescriptor {
    int Fd = -1;
    ~TDescriptor() {
        if (Fd >= 0) close(Fd);
    }
};

// What a read handed to a door thread writes into: the context's own, kept
// while it answers and left to a read left behind, so such a read writes
// into nothing the context still uses. Never cleared: each read fills it.
struct TReadBuffer {
    std::unique_ptr<uint8_t[]> Data;
    size_t Size = 0;
};

struct TBoundedIO {
    std::shared_ptr<TDescriptor> File;
    // The mount the file was found on: each call waits on it.
    std::string Mount;
    std::shared_ptr<TReadBuffer> Buffer = std::make_shared<TReadBuffer>();
    // Opened inside a door job, which the door ran in place: the job owns
    // its thread and is judged as a whole, so each call of the file made on
    // that thread runs here, a read straight into the caller's buffer.
    bool InPlace = false;
    std::thread::id Opener;
    int64_t Position = 0;
    // The file's size as the open found it, asked again only once a read
    // met its end or went past it (a file that shrank or grew meanwhile):
    // on a share each fstat is a request, and the libraries ask the size
    // at each seek of a probe.
    int64_t Size = 0;
    bool SizeKnown = false;
    int Lost = 0; // FileDoesNotAnswer once a call did not answer
    AVIOInterruptCB Interrupt{nullptr, nullptr};
};

bool RunsInPlace(const TBoundedIO& io) {
    return io.InPlace && std::this_thread::get_id() == io.Opener;
}

int64_t SizeOf(int AFd) {
    struct stat st {};
    return fstat(AFd, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
}

ssize_t ReadAt(int AFd, uint8_t* AInto, int ASize, int64_t AAt) {
    ssize_t r;
    do {
        r = pread(AFd, AInto, size_t(ASize), off_t(AAt));
    } while (r < 0 && errno == EINTR);
    return r < 0 ? AVERROR(errno) : r;
}

// A call made on this thread waits on the door now.
thread_local bool tWaiting = false;

bool Interrupted(const AVIOInterruptCB& AInterrupt) {
    return AInterrupt.callback && AInterrupt.callback(AInterrupt.opaque);
}

// Job through the door on Mount, given up when Interrupt fires. Nullopt,
// with the reason in AError, when it did not run or answer.
template <class T>
std::optional<T> ThroughDoor(const std::string& AMount, std::function<T()> AJob,
                             const AVIOInterruptCB& AInterrupt, int& AError) {
    // The interrupt is asked while the call waits: it sees the door bound it.
    const std::function<bool()> giveUp = [&AInterrupt] {
        tWaiting = true;
        const bool interrupted = Interrupted(AInterrupt);
        tWaiting = false;
        return interrupted;
    };
    std::optional<T> r =
        TFileDoor::Instance().RunBoundedUnless<T>(AMount, std::move(AJob), giveUp, BoundedReadMs);
    if (!r) AError = Interrupted(AInterrupt) ? AVERROR_EXIT : FileDoesNotAnswer;
    return r;
}

// After a call made in place: whether the door gave the job up meanwhile
// (nobody waits for what it reads); else the job goes on, its bound afresh.
bool GivenUp() {
    return !TFileDoor::Progress();
}

int64_t AskSize(TBoundedIO& io) {
    if (RunsInPlace(io)) {
        const int64_t size = SizeOf(io.File->Fd);
        return GivenUp() ? AVERROR_EXIT : size;
    }
    int error = 0;
    const std::shared_ptr<TDescriptor> file = io.File;
    const std::optional<int64_t> size = ThroughDoor<int64_t>(
        io.Mount, [file]() -> int64_t { return SizeOf(file->Fd); }, io.Interrupt, error);
    if (!size && error == FileDoesNotAnswer) io.Lost = error;
    return size ? *size : error;
}

int64_t FileSize(TBoundedIO& io) {
    if (io.SizeKnown) return io.Size;
    const int64_t size = AskSize(io);
    if (size >= 0) {
        io.Size = size;
        io.SizeKnown = true;
    }
    return size;
}

// After a read of n bytes (0: the end) at io.Position: a size the read
// disproves is asked again when next wanted.
void ReadSeen(TBoundedIO& io, int64_t n) {
    if (n == 0 || io.Position + n > io.Size) io.SizeKnown = false;
}

int BoundedRead(void* opaque, uint8_t* buf, int size) {
    auto& io = *static_cast<TBoundedIO*>(opaque);
    if (io.Lost) return io.Lost;
    if (RunsInPlace(io)) {
        const ssize_t n = ReadAt(io.File->Fd, buf, size, io.Position);
        if (GivenUp()) return AVERROR_EXIT;
        if (n < 0) return int(n);
        ReadSeen(io, n);
        if (n == 0) return AVERROR_EOF;
        io.Position += n;
        return int(n);
    }
    TReadBuffer& own = *io.Buffer;
    if (own.Size < size_t(size)) {
        own.Data.reset(new uint8_t[size_t(size)]);
        own.Size = size_t(size);
    }
    const std::shared_ptr<TDescriptor> file = io.File;
    const std::shared_ptr<TReadBuffer> buffer = io.Buffer;
    const int64_t at = io.Position;
    int error = 0;
    const std::optional<ssize_t> n = ThroughDoor<ssize_t>(
        io.Mount, [file, buffer, size, at] { return ReadAt(file->Fd, buffer->Data.get(), size, at); },
        io.Interrupt, error);
    if (!n) {
        // The read goes on in the kernel into the buffer it was given.
        io.Buffer = std::make_shared<TReadBuffer>();
        if (error == FileDoesNotAnswer) io.Lost = error;
        return error;
    }
    if (*n < 0) return int(*n);
    ReadSeen(io, *n);
    if (*n == 0) return AVERROR_EOF;
    std::memcpy(buf, buffer->Data.get(), size_t(*n));
    io.Position += *n;
    return int(*n);
}

int64_t BoundedSeek(void* opaque, int64_t offset, int whence) {
    auto& io = *static_cast<TBoundedIO*>(opaque);
    if (io.Lost) return io.Lost;
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return FileSize(io);
    int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = io.Position;
    } else if (whence == SEEK_END) {
        base = FileSize(io);
        if (base < 0) return base;
    } else if (whence != SEEK_SET) {
        return AVERROR(EINVAL);
    }
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0) return AVERROR(EINVAL);
    io.Position = base + offset;
    return io.Position;
}

// Closing a file of a mount that stopped answering waits there too: the
// context's reference goes on a door thread, waited for a moment at most.
void LetGo(TBoundedIO& io) {
    TFileDoor::Instance().RunBoundedUnless<bool>(
        io.Mount, [file = std::move(io.File)]() mutable { return file.reset(), true; }, [] { return true; });
}

// What the open hands back: the descriptor (closed with the last owner,
// also when the open answers too late for anyone to take it).
struct TOpened {
    std::shared_ptr<TDescriptor> File;
    std::string Mount;
    int Error = 0;
    bool Fifo = false;
    bool InPlace = false; // opened on the opening thread
    int64_t Size = -1;    // not known
};

} // namespace

int OpenBoundedFileIO(AVIOContext** pb, const std::string& path, const AVIOInterruptCB* interrupt) {
    *pb = nullptr;
    std::string absolute = path;
    if (!absolute.starts_with('/')) {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return AVERROR(errno);
        absolute = std::string(cwd) + "/" + absolute;
    }
    const AVIOInterruptCB noInterrupt{nullptr, nullptr};
    const AVIOInterruptCB& watched = interrupt ? *interrupt : noInterrupt;
    int error = 0;
    const std::thread::id opener = std::this_thread::get_id();
    const std::optional<TOpened> opened = ThroughDoor<TOpened>(
        absolute,
        [absolute, opener]() {
            TOpened o;
            o.InPlace = std::this_thread::get_id() == opener;
            // One look at the name (each is a request to a share, which may
            // answer late), through a descriptor that opens nothing: a FIFO
            // opened for reading and let go again would leave its writer
            // writing to no reader. Where the door just walked the path to
            // it, that walk's look is the one.
            int at;
            if (const int landed = TFileDoor::Landed(absolute); landed >= 0)
                at = fcntl(landed, F_DUPFD_CLOEXEC, 0);
            else
                do {
                    at = open(absolute.c_str(), O_PATH | O_CLOEXEC);
                } while (at < 0 && errno == EINTR);
            if (at < 0) {
                o.Error = AVERROR(errno);
                return o;
            }
            // The kind and size the look just brought: asked again, a share
            // that caches nothing would be asked once more.
            struct statx st {};
            if (statx(at, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_SIZE, &st) == 0) {
                if (S_ISFIFO(st.stx_mode)) {
                    close(at);
                    o.Fifo = true;
                    return o;
                }
                if (st.stx_mask & STATX_SIZE) o.Size = int64_t(st.stx_size);
            }
            const std::string reopen = "/proc/self/fd/" + std::to_string(at);
            int fd;
            do {
                fd = open(reopen.c_str(), O_RDONLY | O_CLOEXEC);
            } while (fd < 0 && errno == EINTR);
            const int opening = errno;
            close(at);
            if (fd < 0) {
                o.Error = AVERROR(opening);
                return o;
            }
            o.File = std::make_shared<TDescriptor>();
            o.File->Fd = fd;
            const std::string here = TFileDoor::Here();
            o.Mount = TFileDoor::Instance().MountOf(here.empty() ? absolute : here);
            return o;
        },
        watched, error);
    if (!opened) return error;
    if (opened->Fifo) return OpenFileIO(pb, path, AVIO_FLAG_READ, interrupt);
    if (opened->Error < 0) return opened->Error;

    auto io = std::make_unique<TBoundedIO>();
    io->File = opened->File;
    io->Mount = opened->Mount;
    io->Interrupt = watched;
    io->InPlace = opened->InPlace;
    io->Opener = opener;
    io->Size = opened->Size;
    io->SizeKnown = opened->Size >= 0;
    const int size = io->InPlace ? InPlaceBufferSize : BufferSize;
    TLibraryMemory<unsigned char> buffer(static_cast<unsigned char*>(av::av_malloc(size_t(size))));
    TIOContextHandle ctx(
        buffer ? av::avio_alloc_context(buffer.get(), size, 0, io.get(), BoundedRead, nullptr, BoundedSeek)
               : nullptr);
    if (!ctx) {
        LetGo(*io);
        return AVERROR(ENOMEM);
    }
    buffer.release(); // the context's now
    io.release();     // the context's now
    ctx->seekable = AVIO_SEEKABLE_NORMAL;
    *pb = ctx.release();
    return 0;
}

void CloseBoundedFileIO(AVIOContext** pb) {
    if (!pb || !*pb) return;
    TIOContextHandle ctx(std::exchange(*pb, nullptr));
    std::unique_ptr<TBoundedIO> io(static_cast<TBoundedIO*>(ctx->opaque));
    if (io) LetGo(*io);
}

bool IsBoundedFileIO(const AVIOContext* pb) {
    return pb && pb->read_packet == BoundedRead;
}

bool BoundedFileIOWaiting() {
    return tWaiting;
}

bool BoundedFileIOAnswered(const AVIOContext* pb) {
    return !IsBoundedFileIO(pb) || static_cast<const TBoundedIO*>(pb->opaque)->Lost == 0;
}
