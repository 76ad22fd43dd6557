#pragma once

#include <memory>
#include <string>

struct FT_FaceRec_;
struct FT_StreamRec_;

// One face of a font file, opened once for every font and size that uses it
// (each font keeps a size of its own on it), and read through a descriptor a
// piece at a time. FreeType's own way maps the file, and then every page the
// face touches counts in the program's memory, with the pages the kernel maps
// around each one: a CJK collection's glyphs lie scattered over 20 MB, so a
// screen of text kept most of it, once per size. Read, a face costs only the
// tables FreeType keeps of it.
// Every use holds FontMutex, as FreeType's faces are not thread-safe.
class TFontFile {
public:
    // The face numbered AIndex in the file; null when it cannot be opened.
    static std::shared_ptr<TFontFile> Open(const std::string& AFileName, long AIndex);
    ~TFontFile();
    TFontFile(const TFontFile&) = delete;
    TFontFile& operator=(const TFontFile&) = delete;

    FT_FaceRec_* Face() const { return FFace; }

private:
    TFontFile() = default;

    int FFd = -1;
    std::unique_ptr<FT_StreamRec_> FStream;
    FT_FaceRec_* FFace = nullptr;
};
