#pragma once

#include "platform/vcl/TImage.h"
#include "skin/controls/TlxGraphicFocus.h"

#include <string>

// A picture that opens its URL when clicked (OpenLinkURL), with the hand
// cursor. With TabStop, Tab reaches it (TlxGraphicFocus): it then shows a
// focus rectangle, and Space or Enter is its click.
class TlxSkinLinkImage : public TImage {
public:
    explicit TlxSkinLinkImage(TComponent* AOwner);

    const std::string& URL() const { return FURL; }
    void SetURL(const std::string& Value) { FURL = Value; }

    // OnClick first, then the address is opened.
    void Click() override;

    bool TabStop() const { return FFocus.TabStop(); }
    void SetTabStop(bool Value) { FFocus.SetTabStop(Value); }
    TGraphicTabStop* TabStopWindow() const { return FFocus.Window(); }
    void SetParent(TWinControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;

private:
    std::string FURL;
    TlxGraphicFocus FFocus{this, [this] { Click(); }};
};
