#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct AVStream;

// How a video stream's pictures are turned to be seen as the camera saw
// them: the display matrix a phone writes for a portrait video, read as a
// quarter turn clockwise and a mirror. Pictures are rotated first, then
// mirrored left to right.
struct TDisplayOrientation {
    int Rotation = 0;      // 0, 90, 180 or 270 degrees clockwise
    bool Mirrored = false; // mirrored left to right after the rotation

    bool Upright() const { return Rotation == 0 && !Mirrored; }
    // A quarter turn: the upright picture's width is the stored height.
    bool SwapsSides() const { return Rotation == 90 || Rotation == 270; }
    // The library filters (name, arguments) that turn a stored picture upright.
    std::vector<std::pair<std::string, std::string>> Filters() const;
};

// From a display matrix (nine 16.16 and 2.30 fixed-point numbers, the
// library's layout); an angle between quarter turns goes to the nearest one.
// A singular matrix is upright.
TDisplayOrientation OrientationOfMatrix(const int32_t AMatrix[9]);

// The orientation the stream's display matrix asks for; upright without one.
// Through the loader's slots.
TDisplayOrientation StreamOrientation(const AVStream* AStream);
