/*
 * Gives the link picture its behaviour: the hand cursor, a click that runs the inherited click
 * before opening FURL, and a focus helper (FFocus) that follows the parent, bounds, visibility and
 * enabled state and paints its focus rectangle over the picture.
 */
#include "skin/controls/TlxSkinLinkImage.h"

#include "skin/controls/LinkOpener.h"

#include "platform/gdi/TCanvas.h"
#include "platform/vcl/VclMessages.h"

TlxSkinLinkImage::TlxSkinLinkImage(TComponent* AOwner) : TImage(AOwner) {
    SetCursor(crHandPoint);
}

void TlxSkinLinkImage::Click() {
    TKeepAlive alive(this);
    TImage::Click();
    OpenLinkURL(FURL);
}

void TlxSkinLinkImage::SetParent(TWinControl* AParent) {
    TImage::SetParent(AParent);
    FFocus.Follow();
}

void TlxSkinLinkImage::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TImage::SetBounds(ALeft, ATop, AWidth, AHeight);
    FFocus.Follow();
}

void TlxSkinLinkImage::Paint() {
    TImage::Paint();
    FFocus.Paint(*Canvas(), 0);
}

void TlxSkinLinkImage::Dispatch(TMessage& Message) {
    TKeepAlive alive(this);
    TImage::Dispatch(Message);
    // Follow runs only for visibility and enabled changes, and only when the control is not
    // pending destruction after the inherited handler.
    if ((Message.Msg == CM_VISIBLECHANGED || Message.Msg == CM_ENABLEDCHANGED) && !FreePending())
        FFocus.Follow();
}
