#pragma once

#include <string>

class TBitmap;

// How a JPEG is coded, beyond what the program's own writer does.
struct TJpegCoding {
    bool Arithmetic = false;
    // libjpeg's own progression (about ten scans).
    bool Progressive = false;
    // Progressive with a scan of its own for every component and every
    // coefficient (64 scans a component): valid, and the most scans a
    // picture can have without successive approximation.
    bool ScanPerCoefficient = false;
    bool Gray = false;
    // 1 x 1 sampling for every component.
    bool FullChroma = false;
    int Quality = 75;
};

// The picture as libjpeg writes it with these choices.
std::string MakeJpeg(const TBitmap& Picture, const TJpegCoding& Coding);
