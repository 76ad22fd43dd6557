#include "platform/gdi/TFontFile.h"

#include "platform/gdi/FontMatch.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cerrno>
#include <map>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FT_Library Library() {
    // Made once and kept for the process: faces may still be used while statics are destroyed.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    return lib;
}

// The faces some font uses now, by file and number. Guarded by FontMutex.
using TFaceKey = std::pair<std::string, long>;
std::map<TFaceKey, std::weak_ptr<TFontFile>>& OpenFaces() {
    static auto* faces = new std::map<TFaceKey, std::weak_ptr<TFontFile>>;
    return *faces;
}

// FreeType's read: a count of 0 only moves to the offset, which a positioned
// read does not need.
unsigned long ReadAt(FT_Stream AStream, unsigned long AOffset, unsigned char* ABuffer, unsigned long ACount) {
    if (ACount == 0) return AOffset <= AStream->size ? 0 : 1;
    const int fd = static_cast<int>(AStream->descriptor.value);
    unsigned long done = 0;
    while (done < ACount) {
        const ssize_t got = pread(fd, ABuffer + done, ACount - done, off_t(AOffset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

// The descriptor belongs to the TFontFile, which closes it after the face.
void KeepOpen(FT_Stream) {}

} // namespace

std::shared_ptr<TFontFile> TFontFile::Open(const std::string& AFileName, long AIndex) {
    std::lock_guard lock(FontMutex());
    std::weak_ptr<TFontFile>& slot = OpenFaces()[{AFileName, AIndex}];
    if (auto shared = slot.lock()) return shared;

    std::shared_ptr<TFontFile> file(new TFontFile);
    do {
        file->FFd = open(AFileName.c_str(), O_RDONLY | O_CLOEXEC);
    } while (file->FFd < 0 && errno == EINTR);
    struct stat st {};
    if (file->FFd < 0 || fstat(file->FFd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    file->FStream = std::make_unique<FT_StreamRec>();
    FT_StreamRec& stream = *file->FStream;
    stream.size = static_cast<unsigned long>(st.st_size);
    stream.descriptor.value = file->FFd;
    stream.read = ReadAt;
    stream.close = KeepOpen;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = file->FStream.get();
    if (FT_Open_Face(Library(), &args, AIndex, &file->FFace) != 0) {
        file->FFace = nullptr;
        return nullptr;
    }
    slot = file;
    return file;
}

TFontFile::~TFontFile() {
    std::lock_guard lock(FontMutex());
    if (FFace) FT_Done_Face(FFace);
    if (FFd >= 0) close(FFd);
}
