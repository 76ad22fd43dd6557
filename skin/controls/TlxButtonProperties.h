#pragma once

#include "platform/gdi/TBitmap.h"
#include "platform/vcl/TComponentRef.h"
#include "platform/vcl/TImageList.h"
#include "skin/controls/TlxButtonState.h"
#include "skin/controls/TlxSkinButtonFaces.h"
#include "skin/engine/ButtonLayout.h"

// What the push button and the speed button show and how they act, as
// properties: the glyph strip, the image list and index, the content's
// margin, spacing and layout, and the shared state's down, group and repeat.
// Changing what is shown repaints the button.
class TlxButtonProperties {
public:
    TlxButtonProperties(const TlxButtonProperties&) = delete;
    TlxButtonProperties& operator=(const TlxButtonProperties&) = delete;

    // Clears the hot and pressed state after the application changed the
    // button from code, and repaints.
    void RefreshButton() { FButton.Reset(); }

    TBitmap* Glyph() { return &FGlyph; }
    void SetGlyph(const TBitmap& Value);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);
    TCustomImageList* ImageList() const { return FImages.Get(); }
    void SetImageList(TCustomImageList* Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    TlxButtonLayout Layout() const { return FLayout; }
    void SetLayout(TlxButtonLayout Value);
    bool UseSkinFontColor() const { return FUseSkinFontColor; }
    void SetUseSkinFontColor(bool Value) { FUseSkinFontColor = Value; }

    bool Down() const { return FButton.Down(); }
    // Releases the other down buttons of the parent's group unless
    // AllowAllUp.
    void SetDown(bool Value) { FButton.SetDown(Value); }
    int GroupIndex() const { return FButton.GroupIndex(); }
    bool AllowAllUp() const { return FButton.AllowAllUp(); }
    void SetAllowAllUp(bool Value) { FButton.SetAllowAllUp(Value); }
    bool RepeatMode() const { return FButton.RepeatMode(); }
    void SetRepeatMode(bool Value) { FButton.SetRepeatMode(Value); }
    int RepeatInterval() const { return FButton.RepeatInterval(); }
    void SetRepeatInterval(int Value) { FButton.SetRepeatInterval(Value); }

    // State the looks are drawn from, open for tests and derived buttons.
    bool MouseIn() const { return FButton.MouseIn(); }
    double MorphKf() const { return FButton.MorphKf(); }

    TlxButtonPaintEvent OnPaint;

protected:
    // AControl is the button; AHost answers its state's questions.
    TlxButtonProperties(TControl* AControl, TlxButtonState::THost& AHost, int AImageIndex);
    ~TlxButtonProperties() = default;

    // The button's action changed (Sender): an empty glyph takes the image
    // at the action's ImageIndex in its list's images, drawn on the key
    // colour magenta, which stays its transparent colour; a glyph of the
    // button's own stays.
    void TakeActionImage(TObject* Sender);

    TlxButtonState FButton;
    TBitmap FGlyph;
    int FNumGlyphs = 1;
    TComponentRef<TCustomImageList> FImages;
    int FImageIndex;
    int FMargin = -1;
    int FSpacing = 1;
    TlxButtonLayout FLayout = blGlyphLeft;
    bool FUseSkinFontColor = true;

private:
    TControl* FControl;
};
