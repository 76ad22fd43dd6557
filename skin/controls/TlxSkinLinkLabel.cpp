/*
 * Implements the link label: setters that relayout or repaint, a click that runs OnClick and then
 * opens FURL, the font choice for skinned and unskinned drawing, and text drawing with an optional
 * blurred glow under the pointer. FMouseIn is set only from the label's own enter and leave
 * messages in Dispatch, and SetLinkFont and DoDrawText read it. FFocus follows parent, bounds,
 * visibility and enabled changes and paints its focus rectangle after the label itself.
 */
#include "skin/controls/TlxSkinLinkLabel.h"

#include "platform/gdi/Text.h"
#include "skin/controls/LinkOpener.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/engine/GlowText.h"

#include <algorithm>

TlxSkinLinkLabel::TlxSkinLinkLabel(TComponent* AOwner) : TlxSkinnedLabel<TCustomLabel>(AOwner) {
    SetTransparent(true);
    TFont* font = DefaultFont();
    font->SetName("Arial");
    font->SetHeight(14);
    font->SetStyle({fsUnderline});
    // The default font, Arial 14 underlined, also becomes the label's own font.
    SetFont(*font);
    SetCursor(crHandPoint);
}

void TlxSkinLinkLabel::SetGlowEffect(bool Value) {
    if (FGlowEffect == Value) return;
    FGlowEffect = Value;
    AdjustBounds(); // the caption moves down by the glow's size
    Invalidate();
}

void TlxSkinLinkLabel::SetGlowSize(int Value) {
    // A glow is blurred over its size in every direction: kept to a sane radius.
    Value = std::clamp(Value, 0, 100);
    if (FGlowSize == Value) return;
    FGlowSize = Value;
    AdjustBounds();
    Invalidate();
}

// There is no equality check, so every call repaints.
void TlxSkinLinkLabel::SetDefaultActiveFontColor(TColor Value) {
    FDefaultActiveFontColor = Value;
    Invalidate();
}

void TlxSkinLinkLabel::SetUseUnderLine(bool Value) {
    if (FUseUnderLine == Value) return;
    FUseUnderLine = Value;
    Invalidate();
}

void TlxSkinLinkLabel::Click() {
    TKeepAlive alive(this);
    TCustomLabel::Click();
    OpenLinkURL(FURL);
}

// With skin.Index -1 (no skin) the font is DefaultFont when UseSkinFont is on, else FFont, and
// hovering switches to FDefaultActiveFontColor. With a skin, FFont takes the skin's name, height
// and style when UseSkinFont is on. The active colour is used only when GlowEffect is off, because
// the glow carries that colour instead.
void TlxSkinLinkLabel::SetLinkFont(TCanvas& C) {
    const TlxLabelSkin& skin = LabelSkin();
    TFont& f = *C.Font();
    TFontStyles style;
    if (skin.Index == -1) {
        f.Assign(UseSkinFont() ? *DefaultFont() : FFont);
        if (FMouseIn) f.SetColor(FDefaultActiveFontColor);
        style = f.Style() + fsUnderline;
    } else {
        f.Assign(FFont);
        if (UseSkinFont()) {
            f.SetName(skin.FontName);
            f.SetHeight(skin.FontHeight);
            f.SetStyle(skin.FontStyle);
        }
        f.SetColor(FMouseIn && !FGlowEffect ? skin.ActiveFontColor : skin.FontColor);
        style = FUseUnderLine ? f.Style() + fsUnderline : f.Style() - fsUnderline;
    }
    // Enabled, underline follows FUseUnderLine alone. Disabled, the earlier choice stays, so an
    // unskinned disabled label is underlined even with UseUnderLine off.
    if (Enabled()) style = FUseUnderLine ? style + fsUnderline : style - fsUnderline;
    f.SetStyle(style);
    f.SetCharset(SkinCharset(SkinData(), *DefaultFont()));
}

void TlxSkinLinkLabel::DoDrawText(TRect& Rect, uint32_t Flags) {
    std::string text = GetLabelText();
    const bool measuring = Flags & DT_CALCRECT;
    // An empty caption, or one that is just "&" while accelerators are shown, is measured as a
    // trailing space so the label keeps one line's height.
    if (measuring && (text.empty() || (FShowAccelChar && text == "&"))) text += ' ';
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    TRect r = Rect;
    // The shift applies to both measuring and drawing: with GlowSize 7 the caption starts 7 pixels
    // lower and the measured bottom grows by 7.
    if (FGlowEffect) OffsetRect(r, 0, FGlowSize);
    TCanvas& c = *Canvas();
    SetLinkFont(c);
    if (measuring) {
        // The size includes the glow's offset, so an auto-sized label shows it.
        DrawText(c.Handle(), text, r, Flags);
        Rect.Right = r.Right;
        Rect.Bottom = r.Bottom;
        return;
    }
    // The glow replaces the normal drawing only when enabled, hovered and GlowEffect is on; its
    // colour is FDefaultActiveFontColor without a skin, else the skin's active colour.
    if (Enabled() && FMouseIn && FGlowEffect) {
        const TColor glow = LabelSkin().Index == -1 ? FDefaultActiveFontColor : LabelSkin().ActiveFontColor;
        DrawBlurGlowText(&c, r, text, Flags, 0, glow, FGlowSize);
        return;
    }
    DrawLabel(c, text, r, Flags);
}

void TlxSkinLinkLabel::SetParent(TWinControl* AParent) {
    TlxSkinnedLabel::SetParent(AParent);
    FFocus.Follow();
}

void TlxSkinLinkLabel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TlxSkinnedLabel::SetBounds(ALeft, ATop, AWidth, AHeight);
    FFocus.Follow();
}

void TlxSkinLinkLabel::Paint() {
    TlxSkinnedLabel::Paint();
    FFocus.Paint(*Canvas(), 0);
}

void TlxSkinLinkLabel::Dispatch(TMessage& Message) {
    TKeepAlive alive(this);
    TlxSkinnedLabel::Dispatch(Message);
    // Nothing else runs once the inherited handler has left the control pending destruction.
    if (FreePending()) return;
    if (Message.Msg == CM_VISIBLECHANGED || Message.Msg == CM_ENABLEDCHANGED) FFocus.Follow();
    if (Message.Msg != CM_MOUSEENTER && Message.Msg != CM_MOUSELEAVE) return;
    // A parent also hears of its children's enter and leave.
    if (Message.LParam != reinterpret_cast<LPARAM>(static_cast<TControl*>(this)) ||
        ComponentState().Contains(csDesigning))
        return;
    FMouseIn = Message.Msg == CM_MOUSEENTER;
    Invalidate();
}
