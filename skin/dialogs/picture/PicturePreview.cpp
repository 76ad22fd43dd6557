/*
 * Reads a file for the picture preview and turns what was read into a picture, in two stages meant
 * to run in order. ReadPreviewFile opens the path without blocking and refuses anything but a
 * non-empty regular file. It reads the first bytes and checks them for an image or metafile
 * signature, and only then reads the rest, up to a size limit. MakePreviewPicture decodes or draws
 * the result of that read, but only when the whole file arrived.
 */
#include "skin/dialogs/picture/PicturePreview.h"

#include "platform/base/Exception.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/TPicture.h"

#include <cerrno>
#include <memory>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns one descriptor and closes it when the scope ends, so every early return in ReadPreviewFile
// closes the file; copying is deleted so it is closed once. A failed open (negative value) is held
// but never closed.
class TFd {
public:
    explicit TFd(int Fd) : FFd(Fd) {}
    ~TFd() {
        if (FFd >= 0) close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

// Up to Count bytes from the file's current position; fewer at its end.
bool ReadUpTo(int Fd, std::string& Data, size_t Count) {
    // Appends rather than replaces: the second call in ReadPreviewFile adds the rest of the file
    // after the signature bytes already held. An interrupted read is retried, and a zero read ends
    // the loop at end of file.
    const size_t start = Data.size();
    Data.resize(start + Count);
    size_t got = 0;
    while (got < Count) {
        const ssize_t n = read(Fd, Data.data() + start + got, Count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    Data.resize(start + got);
    return true;
}

} // namespace

TPreviewRead ReadPreviewFile(const std::string& FileName) {
    TPreviewRead read;
    // Opened without waiting for a writer: the check below refuses whatever
    // is no regular file.
    TFd fd(open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return read;
    if (st.st_size <= 0) return read;
    // Enough for every signature: the enhanced metafile's lies 40 bytes in.
    constexpr size_t SignatureBytes = 88;
    // The file position is now past these bytes. So the later call at size st_size gets the
    // remainder: for a 1000-byte file, 88 bytes come here and 912 of the 1000 asked for arrive
    // there.
    if (!ReadUpTo(fd.Get(), read.Data, SignatureBytes)) return read;
    read.Format = DetectImageFormat(read.Data);
    read.Metafile = read.Format == ifUnknown ? DetectMetafile(read.Data) : mkNone;
    if (read.Format == ifUnknown && read.Metafile == mkNone) return read;
    // From here on the signature matched, so any failure reports damaged rather than no picture.
    read.Result = prDamaged;
    if (st.st_size > kMaxPreviewFileBytes) return read;
    try {
        if (!ReadUpTo(fd.Get(), read.Data, static_cast<size_t>(st.st_size))) return read;
    } catch (const std::bad_alloc&) {
        return read;
    }
    read.Result = prShown;
    return read;
}

TPreviewResult MakePreviewPicture(const TPreviewRead& Read, TPicture& Picture, TSize Box) {
    // Only a read that holds the whole file is decoded; prNoPicture and prDamaged pass straight
    // through.
    if (Read.Result != prShown) return Read.Result;
    try {
        std::unique_ptr<TBitmap> graphic = NewGraphicFor(Read.Format);
        if (Read.Metafile != mkNone)
            RenderMetafile(Read.Data, Box, *graphic);
        else
            DecodeImage(Read.Data, *graphic);
        // Picture changes only here, after decoding or drawing succeeded, so a throw above leaves
        // it as it was.
        Picture.SetGraphic(std::move(graphic));
        return prShown;
    } catch (const Exception&) {
        return prDamaged;
    } catch (const std::bad_alloc&) {
        return prDamaged;
    }
}
