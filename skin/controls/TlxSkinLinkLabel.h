#pragma once

#include "platform/vcl/TCustomLabel.h"
#include "skin/controls/TlxGraphicFocus.h"
#include "skin/controls/TlxSkinnedLabel.h"

#include <string>

// A label that opens its URL when clicked (OpenLinkURL). It draws in the
// skin's "stdlabel" font and colours (DefaultFont, Arial 14 underlined, and
// DefaultActiveFontColor without a skin); under the pointer it takes the
// active colour, or with GlowEffect a glow of GlowSize in it (the caption
// then always sits GlowSize pixels lower). Disabled, it is embossed.
//
// With TabStop, Tab reaches it (TlxGraphicFocus): it then shows a focus
// rectangle, and Space or Enter is its click.
//
// The enter and leave handlers set FMouseIn; drawing reads it.
class TlxSkinLinkLabel : public TlxSkinnedLabel<TCustomLabel> {
public:
    explicit TlxSkinLinkLabel(TComponent* AOwner);

    bool GlowEffect() const { return FGlowEffect; }
    void SetGlowEffect(bool Value);
    int GlowSize() const { return FGlowSize; }
    void SetGlowSize(int Value);
    TColor DefaultActiveFontColor() const { return FDefaultActiveFontColor; }
    void SetDefaultActiveFontColor(TColor Value);
    const std::string& URL() const { return FURL; }
    void SetURL(const std::string& Value) { FURL = Value; }
    bool UseUnderLine() const { return FUseUnderLine; }
    void SetUseUnderLine(bool Value);
    bool MouseIn() const { return FMouseIn; }

    // OnClick first, then the address is opened.
    void Click() override;

    bool TabStop() const { return FFocus.TabStop(); }
    void SetTabStop(bool Value) { FFocus.SetTabStop(Value); }
    TGraphicTabStop* TabStopWindow() const { return FFocus.Window(); }
    void SetParent(TWinControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    void Paint() override;
    void DoDrawText(TRect& Rect, uint32_t Flags) override;
    void AdjustBounds() override { TCustomLabel::AdjustBounds(); }
    void Dispatch(TMessage& Message) override;

private:
    void SetLinkFont(TCanvas& C);

    bool FGlowEffect = false;
    int FGlowSize = 7;
    bool FMouseIn = false;
    TColor FDefaultActiveFontColor = 0xFF0000;
    std::string FURL;
    bool FUseUnderLine = true;
    TlxGraphicFocus FFocus{this, [this] { Click(); }};
};
