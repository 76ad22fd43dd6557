#include "media/DisplayOrientation.h"

#include <cmath>
#include <cstring>

#include "media/AVBindings.h"

std::vector<std::pair<std::string, std::string>> TDisplayOrientation::Filters() const {
    // A turn followed by a mirror is one transpose for quarter turns, and a
    // single flip for a half turn.
    switch (Rotation) {
    case 90:
        return {{"transpose", Mirrored ? "dir=cclock_flip" : "dir=clock"}};
    case 180:
        if (Mirrored) return {{"vflip", ""}};
        return {{"hflip", ""}, {"vflip", ""}};
    case 270:
        return {{"transpose", Mirrored ? "dir=clock_flip" : "dir=cclock"}};
    default:
        if (Mirrored) return {{"hflip", ""}};
        return {};
    }
}

TDisplayOrientation OrientationOfMatrix(const int32_t AMatrix[9]) {
    TDisplayOrientation o;
    // The matrix maps a row vector (x, y, 1); a negative determinant of its
    // 2x2 part is a mirror, here taken as applied after the turn: negating the
    // first column leaves the turn alone.
    const double a = AMatrix[0], b = AMatrix[1], c = AMatrix[3], d = AMatrix[4];
    const double det = a * d - b * c;
    if (det == 0) return o;
    int32_t turn[9];
    for (int i = 0; i < 9; ++i)
        turn[i] = AMatrix[i];
    if (det < 0) {
        o.Mirrored = true;
        turn[0] = -turn[0];
        turn[3] = -turn[3];
    }
    // The library gives the angle counter-clockwise.
    const double angle = -av::av_display_rotation_get(turn);
    if (std::isnan(angle)) return TDisplayOrientation();
    const long quarters = std::lround(angle / 90.0);
    o.Rotation = static_cast<int>(((quarters % 4) + 4) % 4) * 90;
    return o;
}

TDisplayOrientation StreamOrientation(const AVStream* AStream) {
    if (!AStream) return {};
    size_t size = 0;
    const uint8_t* data = av::av_stream_get_side_data(AStream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!data || size < 9 * sizeof(int32_t)) return {};
    int32_t matrix[9];
    std::memcpy(matrix, data, sizeof matrix);
    return OrientationOfMatrix(matrix);
}
