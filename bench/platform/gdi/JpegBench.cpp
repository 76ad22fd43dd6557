// BM_JpegDecode: what a JPEG costs is bounded by the picture it declares,
// which its file must hold a byte of for every 1,024 pixels. Each case
// against a valid picture of the same size, decoded in the same run, each
// decode in a child process of its own:
//   /0 a 2560 x 23827 arithmetic-coded frame of a few bytes padded to 120 KB,
//      against a photo-like picture of that size (baseline, Huffman);
//   /1 an 8192 x 8192 progressive frame whose scans cost nothing in the file,
//      padded to the 64 KB such a picture needs and refused after the most
//      scans it may have, against a photo-like picture of that size.
// "vs_valid": processor time against the valid picture's; "peak_vs_pixels":
// the memory the decode added at its peak against the picture's own pixels
// (1 is the decoded bitmap alone).
//
// Run: build/bin/platform_gdi_bench --benchmark_filter=JpegDecode

#include "platform/base/Exception.h"
#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/TBitmap.h"
#include "tests/support/picturefiles/JpegFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void BigEndian16(std::string& s, size_t at, int v) {
    s[at] = char(v >> 8);
    s[at + 1] = char(v);
}

// A real picture's worth of detail, so its decode does real work.
TBitmap Photo(int w, int h) {
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = b.ScanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] = 0xFF000000u | uint32_t((x * 3 + y) & 0xFF) << 16 | uint32_t((x ^ y) & 0xFF) << 8 |
                     uint32_t((x * y >> 4) & 0xFF);
    }
    return b;
}

// A comment segment of n bytes (at most 65533).
std::string Comment(size_t n) {
    std::string segment = "\xFF\xFE";
    segment += char((n + 2) >> 8);
    segment += char(n + 2);
    return segment + std::string(n, 'x');
}

// A small file of the given coding with its frame changed to declare w x h.
std::string Declaring(const TJpegCoding& coding, const char* frameMarker, int w, int h) {
    std::string f = MakeJpeg(Photo(64, 64), coding);
    const size_t sof = f.find(frameMarker);
    BigEndian16(f, sof + 5, h);
    BigEndian16(f, sof + 7, w);
    return f;
}

std::string PaddedArithmeticFrame() {
    std::string f = Declaring({.Arithmetic = true, .Gray = true}, "\xFF\xC9", 2560, 23827);
    const size_t sos = f.find("\xFF\xDA");
    const size_t scan = sos + 2 + (size_t(uint8_t(f[sos + 2])) << 8 | uint8_t(f[sos + 3]));
    return "\xFF\xD8" + Comment(60000) + f.substr(2, scan - 2) +
           std::string("\x12\x34\x56\x78\x00\x00\xFF\xD9", 8) + std::string(60000, '\0');
}

long ResidentKilobytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct TDecodeCost {
    double Seconds = 0; // processor time of the decode
    double PeakKb = 0;  // memory added at the decode's peak
    bool Refused = false;
};

// One decode in a child process, so each starts from the same memory and
// its peak is its own.
TDecodeCost DecodeInChild(const std::string& file) {
    const long before = ResidentKilobytes();
    int result[2];
    if (pipe(result) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        TBitmap b;
        char refused = 0;
        try {
            DecodeJpeg(file, b);
        } catch (const EInvalidGraphic&) {
            refused = 1;
        }
        (void)!write(result[1], &refused, 1);
        _exit(0);
    }
    char refused = 0;
    (void)!read(result[0], &refused, 1);
    close(result[0]);
    close(result[1]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    TDecodeCost cost;
    cost.Seconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    cost.PeakKb = double(usage.ru_maxrss - before);
    cost.Refused = refused != 0;
    return cost;
}

void BM_JpegDecode(benchmark::State& state) {
    const bool scans = state.range(0) == 1;
    const int w = scans ? 8192 : 2560, h = scans ? 8192 : 23827;
    const std::string hostile =
        scans ? "\xFF\xD8" + Comment(40000) + Comment(40000) +
                    Declaring({.Arithmetic = true, .ScanPerCoefficient = true}, "\xFF\xCA", w, h).substr(2)
              : PaddedArithmeticFrame();
    const std::string valid = MakeJpeg(Photo(w, h), {});
    // The cheapest of the runs for each (a busy machine only adds).
    TDecodeCost bad{1e9, 1e18}, good{1e9, 1e18};
    for (auto _ : state) {
        for (auto [file, best] : {std::pair{&hostile, &bad}, {&valid, &good}}) {
            const TDecodeCost cost = DecodeInChild(*file);
            best->Seconds = std::min(best->Seconds, cost.Seconds);
            best->PeakKb = std::min(best->PeakKb, cost.PeakKb);
            best->Refused = cost.Refused;
        }
    }
    if (good.Refused) state.SkipWithError("the valid picture was refused");
    state.counters["vs_valid"] = bad.Seconds / good.Seconds;
    state.counters["peak_vs_pixels"] = bad.PeakKb * 1024 / (double(w) * h * 4);
    state.counters["valid_peak_vs_pixels"] = good.PeakKb * 1024 / (double(w) * h * 4);
    state.counters["refused"] = bad.Refused ? 1 : 0;
    state.counters["file_kb"] = double(hostile.size()) / 1024;
}

} // namespace

BENCHMARK(BM_JpegDecode)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kSecond);
