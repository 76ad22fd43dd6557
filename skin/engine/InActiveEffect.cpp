/*
 * Turns the bitmap into an effect bitmap, applies the skin's chosen filter at a fixed strength,
 * and writes the result back into the same bitmap.
 */
#include "skin/engine/InActiveEffect.h"

#include "platform/gdi/TBitmap.h"
#include "skin/engine/TlxEffectBmp.h"

void ApplyInActiveEffect(TBitmap& B, TlxInActiveEffect Effect) {
    if (B.Empty()) return;
    TlxEffectBmp e = TlxEffectBmp::CreateFromhWnd(B);
    // An effect value not listed here applies no filter, but the bitmap is still converted and
    // written back.
    switch (Effect) {
    case ieBrightness:
        e.ChangeBrightness(0.5);
        break;
    case ieDarkness:
        e.ChangeDarkness(0.3);
        break;
    case ieGrayScale:
        e.GrayScale();
        break;
    case ieNoise:
        e.AddMonoNoise(50);
        break;
    case ieSplitBlur:
        e.SplitBlur(1);
        break;
    case ieInvert:
        e.Invert();
        break;
    }
    e.ToBitmap(B);
}
