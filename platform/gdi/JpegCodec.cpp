#include "platform/base/Exception.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/TBitmap.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports fatal errors through error_exit, which must not return: it
// jumps back to the setjmp of the function that called into the library.
// Those functions hold only plain data, so the jump skips no destructor.

namespace {

struct ErrorMgr {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorMgr*>(cinfo->err);
    // Past the memory limit the library would go to a backing store, which
    // it has none of.
    if (cinfo->err->msg_code == JERR_NO_BACKING_STORE || cinfo->err->msg_code == JERR_OUT_OF_MEMORY)
        std::strcpy(err->message, "too large to decode");
    else
        (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
    // Scan data cut short (by the end of the file or by the next marker) is
    // an error here, not a picture padded with gray.
    if (level < 0 && (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER))
        OnError(cinfo);
}

// A progressive picture, or one whose components come in scans of their own,
// is read whole into the library's coefficient buffer before its first row
// comes out, and every scan passes over the blocks it covers. Scans cost
// nothing in the file (a run of empty blocks codes in a few bits), so their
// number is held here; encoders write about ten.
constexpr int kMaxJpegScans = 100;

// Arithmetic coding packs a flat picture of millions of pixels into a few
// hundred bytes, and fills a scan cut short with zeros as the standard says,
// so a file of a hundred bytes could ask for the whole pixel limit: seconds
// of decoding and hundreds of megabytes for nothing. A picture may hold at
// most this many pixels for each byte of its file, which no picture coded in
// Huffman's way can reach (every block costs it a bit or more) and deflate,
// a PNG's coding, cannot pack beyond either: what decoding costs stays in
// proportion to what was read.
constexpr long long kMaxJpegPixelsPerByte = 1024;

void OnProgress(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxJpegScans) return;
    auto* err = reinterpret_cast<ErrorMgr*>(cinfo->err);
    std::strcpy(err->message, "too many scans");
    std::longjmp(err->jump, 1);
}

// CMYK rows to BGRA in place. Adobe writes CMYK inverted; the plain product
// gives the colour.
void CmykToBgra(uint8_t* p, size_t pixels, bool inverted) {
    for (size_t i = 0; i < pixels * 4; i += 4) {
        unsigned c = p[i], m = p[i + 1], y = p[i + 2], k = p[i + 3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        p[i] = uint8_t(y * k / 255);
        p[i + 1] = uint8_t(m * k / 255);
        p[i + 2] = uint8_t(c * k / 255);
        p[i + 3] = 255;
    }
}

struct Decoded {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // BGRA, opaque
};

// Fills d; returns false with the library's message in err.message.
//
// What a picture may cost is bounded by what it asks for, never by the size
// of its file (arithmetic coding packs a flat picture of millions of pixels
// into a few hundred bytes, and fills a scan cut short with zeros as the
// standard says): at most kMaxImagePixels of pixels and kMaxJpegPixelsPerByte
// for each byte of the file, at most as much again of the library's own
// memory, and at most kMaxJpegScans passes. Rows are
// taken as they are decoded, so a picture whose data ends early costs only
// the rows it reached.
bool DecodeRaw(const unsigned char* data, unsigned long size, Decoded& d, ErrorMgr& err) {
    jpeg_decompress_struct cinfo;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = OnProgress;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    // The library's working memory (a multi-scan picture's coefficients);
    // asking for more than this is an error, as there is no backing store.
    cinfo.mem->max_memory_to_use = long(kMaxImagePixels) * 4;
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
        (long long)cinfo.image_width * cinfo.image_height > kMaxImagePixels) {
        std::strcpy(err.message, "bad size");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if ((long long)cinfo.image_width * cinfo.image_height > kMaxJpegPixelsPerByte * (long long)size) {
        std::strcpy(err.message, "more pixels than its data can hold");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    d.width = int(cinfo.output_width);
    d.height = int(cinfo.output_height);
    const size_t width = size_t(d.width);
    d.pixels.reserve(width * size_t(d.height)); // address space only, until rows come
    while (cinfo.output_scanline < cinfo.output_height) {
        d.pixels.resize(d.pixels.size() + width);
        auto* row = reinterpret_cast<uint8_t*>(d.pixels.data() + d.pixels.size() - width);
        JSAMPROW rows[] = {row};
        jpeg_read_scanlines(&cinfo, rows, 1);
        if (cmyk) CmykToBgra(row, width, cinfo.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool EncodeRaw(const uint8_t* rgb, int width, int height, int quality, unsigned char** out,
               unsigned long* outSize, ErrorMgr& err) {
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + size_t(cinfo.next_scanline) * size_t(width) * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

void DecodeJpeg(std::string_view data, TBitmap& out) {
    if (data.size() < 3) throw EInvalidGraphic("Invalid JPEG image: too short");
    Decoded d;
    ErrorMgr err;
    if (!DecodeRaw(reinterpret_cast<const unsigned char*>(data.data()),
                   static_cast<unsigned long>(data.size()), d, err))
        throw EInvalidGraphic(std::string("Invalid JPEG image: ") + err.message);
    // The decoded pixels become the bitmap's own: one picture's memory, not two.
    out.SetRaster(d.width, d.height, std::move(d.pixels));
    out.SetPixelFormat(pf24bit);
    out.SetAlphaFormat(afIgnored);
}

std::string EncodeJpeg(const TBitmap& b, int quality) {
    if (b.Empty()) throw EInvalidGraphic("Cannot save an empty image");
    quality = std::max(1, std::min(100, quality));
    std::vector<uint8_t> rgb(size_t(b.Width()) * size_t(b.Height()) * 3);
    const uint32_t* p = b.Bits();
    for (size_t i = 0, n = size_t(b.Width()) * size_t(b.Height()); i < n; ++i) {
        rgb[3 * i] = uint8_t(p[i] >> 16);
        rgb[3 * i + 1] = uint8_t(p[i] >> 8);
        rgb[3 * i + 2] = uint8_t(p[i]);
    }
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    ErrorMgr err;
    bool ok = EncodeRaw(rgb.data(), b.Width(), b.Height(), quality, &buf, &size, err);
    std::string s = ok ? std::string(reinterpret_cast<char*>(buf), size) : std::string();
    std::free(buf);
    if (!ok) throw ECompressionError(std::string("JPEG compression failed: ") + err.message);
    return s;
}
