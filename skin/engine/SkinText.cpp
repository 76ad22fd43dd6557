/*
 * Implements the skinned controls' text helpers. Measuring runs DrawWideText with DT_CALCRECT on a
 * zero rectangle. Both cutting routines share CutText and differ only in the width function they
 * pass: a DrawText measure or the canvas's TextWidth. The drawing routines do nothing for a null
 * canvas or an empty caption.
 */
#include "skin/engine/SkinText.h"

#include "platform/gdi/TCanvas.h"
#include "platform/gdi/Text.h"

#include <functional>

namespace {

const char* const kEllipsis = "...";

// DT_CALCRECT grows the zero rectangle to the text's extent. Without a canvas or device context it
// stays zero, so both Calc routines then give 0.
TRect Measure(TCanvas* Canvas, const std::string& Text) {
    TRect r{0, 0, 0, 0};
    DrawWideText(Canvas, Text, r, DT_CALCRECT);
    return r;
}

// Whole code points are removed from the end, and the rest plus "..." is measured each time. If
// the text runs out, the result is "..." alone even when that is wider than Width. For example, an
// over-wide "abc" tries "ab...", then "a...", then ends as "...".
void CutText(std::string& Text, int Width, const std::function<int(const std::string&)>& width) {
    if (width(Text) <= Width) return;
    while (!Text.empty()) {
        // Drop the last code point.
        size_t last = Text.size() - 1;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a multi-byte
        // character is erased whole.
        while (last > 0 && (static_cast<unsigned char>(Text[last]) & 0xC0) == 0x80)
            --last;
        Text.erase(last);
        if (width(Text + kEllipsis) <= Width) break;
    }
    Text += kEllipsis;
}

} // namespace

int DrawWideText(TCanvas* Canvas, const std::string& Text, TRect& R, uint32_t Flags) {
    if (!Canvas) return 0;
    HDC dc = Canvas->Handle();
    if (!dc) return 0;
    return DrawText(dc, Text, R, Flags);
}

int CalcTextWidthW(TCanvas* Canvas, const std::string& Text) {
    return RectWidth(Measure(Canvas, Text));
}

int CalcTextHeightW(TCanvas* Canvas, const std::string& Text) {
    return RectHeight(Measure(Canvas, Text));
}

void CutTextToWidthW(TCanvas* Canvas, std::string& Text, int Width) {
    CutText(Text, Width, [&](const std::string& t) { return CalcTextWidthW(Canvas, t); });
}

void CutTextToWidth(TCanvas* Canvas, std::string& Text, int Width) {
    if (!Canvas) return;
    CutText(Text, Width, [&](const std::string& t) { return Canvas->TextWidth(t); });
}

void DrawTextVCenter(TCanvas* Canvas, const std::string& Caption, const TRect& R) {
    if (Caption.empty()) return;
    TRect r = R;
    DrawWideText(Canvas, Caption, r, DT_SINGLELINE | DT_VCENTER);
}

void TextRectVCenter(TCanvas* Canvas, const std::string& Caption, const TRect& R) {
    TextRectVCenterOffset(Canvas, Caption, R, 0);
}

void TextRectVCenterOffset(TCanvas* Canvas, const std::string& Caption, const TRect& R, int Offset) {
    if (Caption.empty() || !Canvas) return;
    // The top is R's middle less half the text height, in integer division. With R 21 high and
    // text 13 high, the top is R.Top + 10 - 6 = R.Top + 4.
    Canvas->TextRect(R, R.Left + Offset + TextRectLead,
                     R.Top + RectHeight(R) / 2 - Canvas->TextHeight(Caption) / 2, Caption);
}
