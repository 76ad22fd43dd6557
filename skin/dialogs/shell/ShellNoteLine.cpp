/*
 * Paints a strip in the hint colours across the bottom of a view and writes Text in it.
 */
#include "skin/dialogs/shell/ShellNoteLine.h"

#include "platform/gdi/TCanvas.h"

#include <algorithm>

void DrawShellNoteLine(TCanvas& Canvas, const TFont& Font, int Width, int Height, const std::string& Text) {
    Canvas.SetFont(Font);
    // "Wg" spans ascent and descent; the extra 6 pixels give 3 above and 3 below the text.
    const int h = Canvas.TextHeight("Wg") + 6;
    const TRect r{0, std::max(0, Height - h), Width, Height};
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Brush()->SetColor(clInfoBk);
    Canvas.FillRect(r);
    Canvas.Brush()->SetStyle(bsClear);
    Canvas.Font()->SetColor(clInfoText);
    Canvas.TextOut(r.Left + 4, r.Top + 3, Text);
}
