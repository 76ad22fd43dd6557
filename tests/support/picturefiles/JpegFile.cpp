/*
 * Encodes a TBitmap as JPEG bytes in memory with libjpeg, following the TJpegCoding choices. The
 * input fields are set before jpeg_set_defaults, which reads in_color_space; quality, sampling and
 * scans are changed after it and before jpeg_start_compress. The buffer libjpeg allocates is
 * copied into the returned string and freed.
 */
#include "tests/support/picturefiles/JpegFile.h"

#include "platform/gdi/TBitmap.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

// The library's own error handling (a message and exit) stands: the pictures
// written here are made by the tests themselves and always valid.
std::string MakeJpeg(const TBitmap& Picture, const TJpegCoding& Coding) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(Picture.Width());
    cinfo.image_height = JDIMENSION(Picture.Height());
    cinfo.input_components = Coding.Gray ? 1 : 3;
    cinfo.in_color_space = Coding.Gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // TRUE limits the quantization tables to baseline-compatible values.
    jpeg_set_quality(&cinfo, Coding.Quality, TRUE);
    cinfo.arith_code = Coding.Arithmetic ? TRUE : FALSE;
    if (Coding.FullChroma)
        for (int c = 0; c < cinfo.num_components; ++c)
            cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    std::vector<jpeg_scan_info> scans;
    if (Coding.ScanPerCoefficient) {
        for (int c = 0; c < cinfo.num_components; ++c)
            for (int k = 0; k < DCTSIZE2; ++k) {
                jpeg_scan_info scan{};
                scan.comps_in_scan = 1;
                scan.component_index[0] = c;
                scan.Ss = scan.Se = k;
                scans.push_back(scan);
            }
        cinfo.scan_info = scans.data();
        cinfo.num_scans = int(scans.size());
    } else if (Coding.Progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(Picture.Width()) * size_t(cinfo.input_components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* p = Picture.ScanLine(int(cinfo.next_scanline));
        for (int x = 0; x < Picture.Width(); ++x) {
            // Red comes from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; the top byte
            // is ignored.
            const uint8_t r = uint8_t(p[x] >> 16), g = uint8_t(p[x] >> 8), b = uint8_t(p[x]);
            if (Coding.Gray) {
                // The weights add up to 256, so the shift gives a weighted mean: white, 255 in
                // each channel, stays 255.
                row[size_t(x)] = uint8_t((r * 77 + g * 150 + b * 29) >> 8);
            } else {
                row[3 * size_t(x)] = r;
                row[3 * size_t(x) + 1] = g;
                row[3 * size_t(x) + 2] = b;
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string file(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return file;
}
