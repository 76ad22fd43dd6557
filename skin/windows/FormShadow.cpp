#include "skin/windows/FormShadow.h"

#include "skin/engine/SkinWindowDescriptions.h"
#include "skin/engine/TlxBitmap.h"

#include <algorithm>
#include <vector>

namespace {

// The blur's reach, the shadow's offset and its darkest alpha.
constexpr int Reach = 8;
constexpr int Offset = 3;
constexpr int Darkest = 110;

} // namespace

std::unique_ptr<TlxBitmap> FormShadowPicture(TlxDataSkinLayerFrame& Frame) {
    // Margins round the form: the blur's reach less the offset on the lit
    // sides, plus it on the others, and a row that is clear of it, so that
    // the shadow fades out before the picture ends.
    const int left = Reach - Offset + 1, top = left, right = Reach + Offset + 1, bottom = right;
    // Corners reach this far along each edge; the middle between them is even.
    const int corner = 2 * Reach + Offset;
    const int middle = 2 * corner + 2;
    const int w = left + middle + right, h = top + middle + bottom;

    // Coverage of the form's rectangle moved by the offset, blurred by a box
    // of 2 * Reach + 1 in each direction (separable, exact).
    std::vector<double> cover(size_t(w) * h, 0.0);
    for (int y = top + Offset; y < top + Offset + middle; ++y)
        for (int x = left + Offset; x < left + Offset + middle; ++x)
            cover[size_t(y) * w + x] = 1.0;
    const auto blur = [&](bool Rows) {
        std::vector<double> out(cover.size(), 0.0);
        const int n = Rows ? w : h, lines = Rows ? h : w;
        for (int line = 0; line < lines; ++line)
            for (int i = 0; i < n; ++i) {
                double sum = 0;
                for (int k = std::max(i - Reach, 0); k <= std::min(i + Reach, n - 1); ++k)
                    sum += cover[Rows ? size_t(line) * w + k : size_t(k) * w + line];
                out[Rows ? size_t(line) * w + i : size_t(i) * w + line] = sum / (2 * Reach + 1);
            }
        cover.swap(out);
    };
    blur(true);
    blur(false);

    auto picture = std::make_unique<TlxBitmap>();
    picture->SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool onForm = x >= left && x < left + middle && y >= top && y < top + middle;
            const int alpha = onForm ? 0 : static_cast<int>(cover[size_t(y) * w + x] * Darkest + 0.5);
            picture->Bits()[size_t(y) * w + x] = static_cast<TlxColor>(alpha) << 24;
        }
    picture->CheckingAlphaBlend();

    Frame.PictureIndex = Frame.MaskPictureIndex = -1;
    Frame.InActivePictureIndex = Frame.InActiveMaskPictureIndex = -1;
    Frame.ClRect = {left, top, left + middle, top + middle};
    Frame.LTPoint = {left + corner, top + corner};
    Frame.RTPoint = {left + middle - corner, top + corner};
    Frame.LBPoint = {left + corner, top + middle - corner};
    Frame.RBPoint = {left + middle - corner, top + middle - corner};
    Frame.AlphaBlendValue = Frame.InActiveAlphaBlendValue = 255;
    Frame.BorderRect = {};
    Frame.HitTestEnable = false;
    return picture;
}
