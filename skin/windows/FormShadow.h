#pragma once

#include <memory>

class TlxBitmap;
class TlxDataSkinLayerFrame;

// The form's drop shadow as a layered frame of its own, for forms whose
// skin brings none: a soft dark band round the form, wider to the right and
// below as if the light came from the top left. Fills Frame (corner points,
// ClRect on the form's window, no resize handles, its opacities) and returns
// its picture; the picture is transparent over the form itself, since the
// border's windows lie above the form.
std::unique_ptr<TlxBitmap> FormShadowPicture(TlxDataSkinLayerFrame& Frame);
