#pragma once

#include <string>

class TCanvas;
class TFont;

// The line a shell view shows at the bottom of its rows, over them, while it
// reads a folder or asks the file system for a change: Text in Font on the
// hint's colours, across a client area Width by Height.
void DrawShellNoteLine(TCanvas& Canvas, const TFont& Font, int Width, int Height, const std::string& Text);
