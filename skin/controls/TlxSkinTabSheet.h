#pragma once

#include "platform/gdi/TBitmap.h"
#include "platform/vcl/TTabSheet.h"

class TlxSkinPageControl;

// A page of the skinned page control: its background is the page control's
// skin (or WallPaper, tiled, when set), and it keeps the hover and press
// state of its tab's close button (the page control finds the button).
class TlxSkinCustomTabSheet : public TTabSheet {
public:
    explicit TlxSkinCustomTabSheet(TComponent* AOwner);
    ~TlxSkinCustomTabSheet() override;

    TBitmap* WallPaper() { return &FWallPaper; }
    void SetWallPaper(const TBitmap& Value);
    // Paints the page's background on C.
    void PaintBG(TCanvas* C);

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;

private:
    friend class TlxSkinPageControl;
    TlxSkinPageControl* SkinPageControl() const;
    // Set by the page control's mouse handling only.
    bool ButtonMouseIn = false;
    bool ButtonMouseDown = false;
    TBitmap FWallPaper{0, 0};
};

class TlxSkinTabSheet : public TlxSkinCustomTabSheet {
public:
    using TlxSkinCustomTabSheet::TlxSkinCustomTabSheet;
};
