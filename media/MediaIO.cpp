/*
 * Provides a descriptor-based read/write backend for FIFOs and UnicodePrefix names, plus hooks on
 * a format context's io_open and io_close2 that send the files a demuxer or muxer opens itself to
 * this backend or to the bounded one. OpenMediaInput allocates the context, installs the hooks,
 * opens pb itself for names these backends take and then calls avformat_open_input. Because that
 * pb counts as custom I/O, the library leaves it open: CloseMediaInput and CloseMediaOutput close
 * it after the library is done. The library's own open and close routines are saved once and used
 * for every other name.
 */
#include "media/MediaIO.h"

#include "media/BoundedFileIO.h"
#include "media/LibraryHandles.h"
#include "media/UnicodeFileName.h"

#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int BufferSize = 64 * 1024;
// Each wait on an empty FIFO lasts one slice, so the interrupt callback is asked about ten times a
// second.
constexpr int FifoSliceMs = 100;

// One per plain context, kept in its opaque and deleted by CloseFileIO. GotData stays false until
// the first byte arrives; until then a zero-byte read on a FIFO means no writer yet, not end of
// file.
struct TFileIO {
    int Fd = -1;
    bool Fifo = false;
    bool GotData = false;
    // A copy, so the caller's callback structure need not outlive the context.
    AVIOInterruptCB Interrupt{nullptr, nullptr};
};

bool Interrupted(const TFileIO& io) {
    return io.Interrupt.callback && io.Interrupt.callback(io.Interrupt.opaque);
}

// The file-system name behind a URL we handle.
std::string PathOf(std::string_view url) {
    // For example, "file:/a/b" gives "/a/b", and a name with no scheme is returned as it is.
    if (url.substr(0, UnicodePrefix.size()) == UnicodePrefix)
        return std::string(url.substr(UnicodePrefix.size()));
    if (url.substr(0, 5) == "file:") return std::string(url.substr(5));
    return std::string(url);
}

bool IsFifo(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a FIFO counts; a missing path is not a FIFO.
    return stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

int FileRead(void* opaque, uint8_t* buf, int size) {
    auto& io = *static_cast<TFileIO*>(opaque);
    for (;;) {
        ssize_t n = read(io.Fd, buf, static_cast<size_t>(size));
        if (n > 0) {
            io.GotData = true;
            return static_cast<int>(n);
        }
        // A FIFO opened non-blocking reads 0 while no writer has opened it; that is waited out
        // below. After data has come, a 0 is the writer's end.
        if (n == 0 && !(io.Fifo && !io.GotData)) return AVERROR_EOF;
        if (n < 0 && errno == EINTR) continue;
        // On a FIFO, EAGAIN means a writer is present but has written nothing yet. Any other
        // error, or EAGAIN on another kind of file, ends the read with that error.
        if (n < 0 && !(io.Fifo && (errno == EAGAIN || errno == EWOULDBLOCK))) return AVERROR(errno);
        // A FIFO without data (or still without a writer): wait in slices, watching the stop flag.
        if (Interrupted(io)) return AVERROR_EXIT;
        pollfd pfd{io.Fd, POLLIN, 0};
        // Data or a timeout both just loop back to read; only the hang-up case needs more.
        int r = poll(&pfd, 1, FifoSliceMs);
        if (r > 0 && (pfd.revents & POLLHUP) && !(pfd.revents & POLLIN))
            usleep(FifoSliceMs * 1000); // no writer yet: poll reports hang-up at once
    }
}

int FileWrite(void* opaque, uint8_t* buf, int size) {
    auto& io = *static_cast<TFileIO*>(opaque);
    int done = 0;
    // Loops over short writes. It returns size on success, or the error, dropping the count
    // already written.
    while (done < size) {
        ssize_t n = write(io.Fd, buf + done, static_cast<size_t>(size - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return AVERROR(errno);
        }
        done += static_cast<int>(n);
    }
    return done;
}

int64_t FileSeek(void* opaque, int64_t offset, int whence) {
    auto& io = *static_cast<TFileIO*>(opaque);
    // AVSEEK_FORCE is a hint only; clearing it leaves a plain SEEK_SET, SEEK_CUR or SEEK_END for
    // lseek.
    whence &= ~AVSEEK_FORCE;
    // The size comes from fstat, so asking for it does not move the file offset.
    if (whence == AVSEEK_SIZE) {
        struct stat st {};
        if (fstat(io.Fd, &st) != 0) return AVERROR(errno);
        return st.st_size;
    }
    off_t r = lseek(io.Fd, offset, whence);
    return r < 0 ? AVERROR(errno) : r;
}

using TIOOpen = int (*)(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**);
using TIOClose = int (*)(AVFormatContext*, AVIOContext*);
// The library's own routines, the same for every context; taken from the first one we hook.
std::atomic<TIOOpen> DefaultIOOpen{nullptr};
// Atomic because hooks may be installed on several threads; two racing first installs both store
// the same routine.
std::atomic<TIOClose> DefaultIOClose{nullptr};

int HookedIOOpen(AVFormatContext* s, AVIOContext** pb, const char* url, int flags, AVDictionary** options) {
    // Only names UsesFileIO takes go to the plain backend, with this context's interrupt; without
    // a saved default any other name fails with ENOSYS.
    if (url && UsesFileIO(url)) return OpenFileIO(pb, url, flags, &s->interrupt_callback);
    TIOOpen fallback = DefaultIOOpen.load();
    return fallback ? fallback(s, pb, url, flags, options) : AVERROR(ENOSYS);
}

// A local name: one our backends read.
bool IsLocalName(std::string_view url) {
    // A name with no colon counts as local; one with a scheme other than file: does not.
    return url.substr(0, UnicodePrefix.size()) == UnicodePrefix || url.substr(0, 5) == "file:" ||
           url.find(':') == std::string_view::npos;
}

// For a bounded input: the local files a demuxer opens itself are read
// through the door too.
int HookedBoundedIOOpen(AVFormatContext* s, AVIOContext** pb, const char* url, int flags,
                        AVDictionary** options) {
    // Writes are not sent through the door; they take the plain hook's path.
    if (url && !(flags & AVIO_FLAG_WRITE) && IsLocalName(url))
        return OpenBoundedFileIO(pb, PathOf(url), &s->interrupt_callback);
    return HookedIOOpen(s, pb, url, flags, options);
}

int HookedIOClose(AVFormatContext* s, AVIOContext* pb) {
    // Both backends are recognised here, so this one close hook serves plain and bounded inputs
    // alike.
    if (IsFileIO(pb)) {
        CloseFileIO(&pb);
        return 0;
    }
    if (IsBoundedFileIO(pb)) {
        CloseBoundedFileIO(&pb);
        return 0;
    }
    TIOClose fallback = DefaultIOClose.load();
    if (fallback) return fallback(s, pb);
    // With no saved library routine the context is closed directly.
    return av::avio_close(pb);
}

} // namespace

bool UsesFileIO(std::string_view url) {
    // UnicodePrefix names are always taken. file: and bare names are taken only when they are
    // FIFOs; regular files are left to the library's own file protocol.
    if (url.substr(0, UnicodePrefix.size()) == UnicodePrefix) return true;
    std::string path = PathOf(url);
    return (url.substr(0, 5) == "file:" || url.find(':') == std::string_view::npos) && IsFifo(path);
}

bool IsFileIO(const AVIOContext* pb) {
    return pb && pb->read_packet == FileRead;
}

int OpenFileIO(AVIOContext** pb, std::string_view url, int flags, const AVIOInterruptCB* interrupt) {
    *pb = nullptr;
    const std::string path = PathOf(url);
    const bool writing = (flags & AVIO_FLAG_WRITE) != 0;
    int oflags = O_CLOEXEC;
    // Writing creates or truncates with mode 0666 (less the umask), read-write only if reading was
    // also asked.
    if (writing)
        oflags |= ((flags & AVIO_FLAG_READ) ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    else
        oflags |= O_RDONLY;
    const bool fifo = !writing && IsFifo(path);
    // Non-blocking so the open of a FIFO returns at once even without a writer; FileRead waits for
    // one instead.
    if (fifo) oflags |= O_NONBLOCK;
    int fd;
    do {
        fd = open(path.c_str(), oflags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return AVERROR(errno);

    auto* io = new TFileIO;
    io->Fd = fd;
    io->Fifo = fifo;
    if (interrupt) io->Interrupt = *interrupt;
    TLibraryMemory<unsigned char> buffer(static_cast<unsigned char*>(av::av_malloc(BufferSize)));
    TIOContextHandle ctx(buffer ? av::avio_alloc_context(buffer.get(), BufferSize, writing ? 1 : 0, io,
                                                         FileRead, FileWrite, fifo ? nullptr : FileSeek)
                                : nullptr);
    // The buffer handle still owns the buffer and frees it on return; the descriptor and io are
    // released here by hand.
    if (!ctx) {
        close(fd);
        delete io;
        return AVERROR(ENOMEM);
    }
    buffer.release(); // the context's now
    // A FIFO has no seek callback and is marked unseekable, so the library never tries to seek it.
    ctx->seekable = fifo ? 0 : AVIO_SEEKABLE_NORMAL;
    *pb = ctx.release();
    return 0;
}

void CloseFileIO(AVIOContext** pb) {
    if (!pb || !*pb) return;
    TIOContextHandle ctx(std::exchange(*pb, nullptr));
    // Buffered output is flushed before the descriptor closes. The handle frees the buffer and the
    // context when it leaves scope.
    if (ctx->write_flag) av::avio_flush(ctx.get());
    auto* io = static_cast<TFileIO*>(ctx->opaque);
    if (io) {
        close(io->Fd);
        delete io;
    }
}

void InstallIOHooks(AVFormatContext* s) {
    // A second install on the same context does nothing, which also stops the hooks themselves
    // from being saved as the defaults.
    if (!s || s->io_open == HookedIOOpen) return;
    if (s->io_open && !DefaultIOOpen.load()) DefaultIOOpen = s->io_open;
    if (s->io_close2 && !DefaultIOClose.load()) DefaultIOClose = s->io_close2;
    s->io_open = HookedIOOpen;
    s->io_close2 = HookedIOClose;
}

int OpenMediaInput(AVFormatContext** ic, std::string_view fileName, const AVInputFormat* fmt,
                   AVDictionary** options, const AVIOInterruptCB* interrupt, TInputReads reads) {
    const std::string url = FileNameToURL(fileName);
    // Not opened yet: closing it only frees it.
    TInputFormatHandle owned(*ic ? *ic : av::avformat_alloc_context());
    *ic = nullptr;
    if (!owned) return AVERROR(ENOMEM);
    if (interrupt) owned->interrupt_callback = *interrupt;
    InstallIOHooks(owned.get());
    const bool bounded = reads == TInputReads::Bounded;
    // Set after InstallIOHooks, so io_close2 stays HookedIOClose, which closes bounded contexts
    // too.
    if (bounded) owned->io_open = HookedBoundedIOOpen;
    AVIOContext* own = nullptr;
    // A pb the caller set is kept. Bounded reading takes every local name; plain reading takes
    // only what UsesFileIO accepts.
    if (!owned->pb && (bounded ? IsLocalName(url) : UsesFileIO(url))) {
        int r = bounded ? OpenBoundedFileIO(&own, PathOf(url), &owned->interrupt_callback)
                        : OpenFileIO(&own, url, AVIO_FLAG_READ, &owned->interrupt_callback);
        if (r < 0) return r;
        owned->pb = own; // avformat_open_input marks it AVFMT_FLAG_CUSTOM_IO
    }
    AVFormatContext* ctx = owned.release(); // freed by a failed open
    int r = av::avformat_open_input(&ctx, url.c_str(), fmt, options);
    // A failed open frees the format context but not a custom pb, so own is closed here. own is
    // null when no backend was opened here, and the close then does nothing.
    if (r < 0) {
        // The context itself was freed by the library.
        if (IsBoundedFileIO(own))
            CloseBoundedFileIO(&own);
        else
            CloseFileIO(&own);
        return r;
    }
    *ic = ctx;
    return 0;
}

void CloseMediaInput(AVFormatContext** ic) {
    if (!ic || !*ic) return;
    // Read before closing, because avformat_close_input frees the context and nulls *ic. Only a
    // custom pb of one of these backends is closed afterwards; any other custom pb stays with
    // whoever set it.
    AVIOContext* pb = (*ic)->pb;
    const bool custom = ((*ic)->flags & AVFMT_FLAG_CUSTOM_IO) != 0;
    const bool own = IsFileIO(pb) && custom;
    const bool bounded = IsBoundedFileIO(pb) && custom;
    av::avformat_close_input(ic);
    if (own) CloseFileIO(&pb);
    if (bounded) CloseBoundedFileIO(&pb);
}

// Checks an output before it is opened. NOFILE formats and non-local names pass. An existing path
// must be a writable non-directory; a new one needs an existing folder with write and search
// rights.
int CheckMediaOutput(AVFormatContext* oc, std::string_view fileName, const AVIOInterruptCB* interrupt) {
    if (interrupt) oc->interrupt_callback = *interrupt;
    InstallIOHooks(oc);
    if (oc->oformat && (oc->oformat->flags & AVFMT_NOFILE)) return 0;
    const std::string url = FileNameToURL(fileName);
    const bool local = url.substr(0, UnicodePrefix.size()) == UnicodePrefix || url.substr(0, 5) == "file:" ||
                       url.find(':') == std::string::npos;
    if (!local) return 0;
    const std::string path = PathOf(url);
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return AVERROR(EISDIR);
        return access(path.c_str(), W_OK) == 0 ? 0 : AVERROR(errno);
    }
    if (errno != ENOENT) return AVERROR(errno);
    // A new file: its folder must exist and take new entries.
    const size_t slash = path.rfind('/');
    // For example, "out.mkv" gives ".", "/out.mkv" gives "/", and "/a/out.mkv" gives "/a".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (stat(folder.c_str(), &st) != 0) return AVERROR(errno);
    if (!S_ISDIR(st.st_mode)) return AVERROR(ENOTDIR);
    return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : AVERROR(errno);
}

int OpenMediaOutput(AVFormatContext* oc, std::string_view fileName, const AVIOInterruptCB* interrupt,
                    AVDictionary** options) {
    if (interrupt) oc->interrupt_callback = *interrupt;
    InstallIOHooks(oc);
    if (oc->oformat && (oc->oformat->flags & AVFMT_NOFILE)) return 0;
    const std::string url = FileNameToURL(fileName);
    // Marked as custom I/O so the library leaves the descriptor to CloseMediaOutput.
    if (UsesFileIO(url)) {
        int r = OpenFileIO(&oc->pb, url, AVIO_FLAG_WRITE, &oc->interrupt_callback);
        if (r >= 0) oc->flags |= AVFMT_FLAG_CUSTOM_IO;
        return r;
    }
    return av::avio_open2(&oc->pb, url.c_str(), AVIO_FLAG_WRITE, &oc->interrupt_callback, options);
}

void CloseMediaOutput(AVFormatContext* oc) {
    if (!oc || !oc->pb) return;
    // A plain context is flushed and closed by CloseFileIO. A NOFILE format's pb is not closed
    // here. Either close path nulls oc->pb.
    if (IsFileIO(oc->pb))
        CloseFileIO(&oc->pb);
    else if (!(oc->oformat && (oc->oformat->flags & AVFMT_NOFILE)))
        av::avio_closep(&oc->pb);
}
