/*
 * Draws and drives one top-level entry of a skinned main menu bar. The constructor copies fonts,
 * colours and picture rectangles from the skin description; CalcWidth measures the item from its
 * caption, and each state is rendered into an off-screen bitmap before being copied to the bar.
 * Draw checks, in this order, the pressed rectangle, an animation frame, a morph between the
 * normal and hot images, the hot image and the normal one; an item without skin support uses a
 * flat built-in look. The mouse handlers set Active and FDown, then either start the bar's shared
 * AnimateTimer, which AnimationStep serves one frame per tick, or redraw at once. Pressing an item
 * with children opens its popup through the bar's Lumivex(); pressing a leaf leaves menu mode
 * before its command runs.
 */
#include "skin/windows/TlxSkinMainMenuBarItem.h"

#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/TMenu.h"
#include "platform/vcl/TTimer.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/engine/DataSkinObjects.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinImages.h"
#include "skin/engine/SkinRects.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinMainMenuBar.h"
#include "skin/windows/TlxSkinMenu.h"

#include <algorithm>

namespace {

// Callers add DT_SINGLELINE, which Win32 DrawText needs before DT_VCENTER has any effect.
constexpr uint32_t TextFormat = DT_CENTER | DT_VCENTER;

// Fills R with Fill inside a one-pixel navy frame; the built-in look uses it for the hot and
// pressed states.
void FramedFill(TCanvas* C, const TRect& R, TColor Fill) {
    C->Pen()->SetStyle(TPenStyle::psSolid);
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(clNavy);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Fill);
    C->Rectangle(R);
}

// The caption's extent in the canvas font.
TSize CaptionExtent(TCanvas* C, const std::string& Caption) {
    TRect r{0, 0, 0, 0};
    // With DT_CALCRECT nothing is drawn: the empty rectangle only grows to the caption's
    // single-line width and height.
    DrawText(C->Handle(), Caption, r, DT_CALCRECT | DT_SINGLELINE);
    return {RectWidth(r), RectHeight(r)};
}

} // namespace

// IDName and Enabled come from the menu item even when AData is null; in that case everything
// after them is skipped and FSkinSupport is not set here.
TlxSkinMainMenuBarItem::TlxSkinMainMenuBarItem(TlxSkinMainMenuBar* AParent, TlxDataSkinMainMenuBarItem* AData,
                                               TMenuItem* AMenuItem)
    : TlxMenuBarObject(AParent, AData), MenuItem(AMenuItem) {
    IDName = AMenuItem->Name();
    Enabled = AMenuItem->Enabled();
    OldEnabled = Enabled;
    if (!AData) return;
    FSkinSupport = true;
    FontName = AData->FontName;
    FontHeight = AData->FontHeight;
    FontStyle = AData->FontStyle;
    FontColor = AData->FontColor;
    ActiveFontColor = AData->ActiveFontColor;
    DownFontColor = AData->DownFontColor;
    UnEnabledFontColor = AData->UnEnabledFontColor;
    TextRct = AData->TextRct;
    LO = AData->ItemLO;
    RO = AData->ItemRO;
    StretchEffect = AData->StretchEffect;
    AnimateSkinRect = AData->AnimateSkinRect;
    FrameCount = AData->FrameCount;
    AnimateInterval = AData->AnimateInterval;
    InActiveAnimation = AData->InActiveAnimation;
    DownRect = AData->DownRect;
    // A description with no pressed rectangle reuses the hot one, or the normal one when there is
    // no hot one either.
    if (IsNullRect(DownRect)) DownRect = IsNullRect(ActiveSkinRect) ? SkinRect : ActiveSkinRect;
    // With no hot rectangle there is nothing to blend toward, so morphing is switched off.
    if (IsNullRect(ActiveSkinRect)) Morphing = false;
}

bool TlxSkinMainMenuBarItem::HasChildren() const {
    return MenuItem->Count() > 0;
}

bool TlxSkinMainMenuBarItem::EnableAnimation() const {
    TlxSkinData* sd = Parent->SkinData();
    // Every condition must hold: skin support, at least one frame, a frame-strip rectangle, a
    // picture, and skin data that is present, non-empty and has effects enabled.
    return FSkinSupport && FrameCount > 0 && !IsNullRect(AnimateSkinRect) && Picture && sd && !sd->Empty &&
           sd->EnableSkinEffects();
}

void TlxSkinMainMenuBarItem::SetItemFont(TFont& F) const {
    // The skin font is used only when the item is skinned and the bar asks for skin fonts; the
    // character set always comes from SkinCharset.
    if (FSkinSupport && Parent->UseSkinFont()) {
        F.SetName(FontName);
        F.SetStyle(FontStyle);
        F.SetHeight(FontHeight);
    } else {
        F.Assign(*Parent->DefItemFont());
    }
    F.SetCharset(SkinCharset(Parent->SkinData(), *Parent->DefItemFont()));
}

int TlxSkinMainMenuBarItem::CalcWidth() {
    // Measures on the canvas of a 1x1 bitmap, so no window is needed. Skinned width is the picture
    // width less the text area plus the caption plus 2: SkinRect 60 wide, TextRct 40 and a caption
    // 50 wide give 72. The built-in look uses caption width plus 12.
    TBitmap probe(1, 1);
    TCanvas* c = probe.Canvas();
    if (!FSkinSupport) {
        c->Font()->Assign(*Parent->DefItemFont());
        c->Font()->SetCharset(SkinCharset(Parent->SkinData(), *Parent->DefItemFont()));
        return CaptionExtent(c, MenuItem->Caption()).cx + 12;
    }
    // A skinned item with no picture or text rectangle takes no width.
    if (IsNullRect(SkinRect) || IsNullRect(TextRct)) return 0;
    SetItemFont(*c->Font());
    return RectWidth(SkinRect) - RectWidth(TextRct) + CaptionExtent(c, MenuItem->Caption()).cx + 2;
}

// ---- Drawing

void TlxSkinMainMenuBarItem::Draw(TCanvas* Cnvs) {
    if (!ItemVisible || ObjectRect.IsEmpty()) return;
    if (!FSkinSupport) {
        DefaultDraw(Cnvs);
        return;
    }
    // A skinned item with no picture draws nothing, not even the built-in look.
    if (!Picture) return;
    const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    TBitmap b(w, h);
    // Pressed outranks the animation, and the animation outranks the morph.
    if (FDown) {
        CreateBarItemImage(b, Cnvs, DownRect, true);
    } else if (EnableAnimation() && CurrentFrame > 0 && CurrentFrame <= FrameCount) {
        CreateBarItemImage(b, Cnvs, FrameRect(CurrentFrame), true);
    } else if (EnableMorphing() && !(Active && FMorphKf >= 1) && !(!Active && FMorphKf <= 0)) {
        TBitmap normal(w, h), hot(w, h);
        CreateBarItemImage(normal, Cnvs, SkinRect, false);
        CreateBarItemImage(hot, Cnvs, ActiveSkinRect, true);
        // DrawMorph puts the blend on the canvas itself, so the copy of b is skipped.
        DrawMorph(Cnvs, normal, hot);
        return;
    } else if (Active) {
        CreateBarItemImage(b, Cnvs, IsNullRect(ActiveSkinRect) ? SkinRect : ActiveSkinRect, true);
    } else {
        CreateBarItemImage(b, Cnvs, SkinRect, false);
    }
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, &b);
}

void TlxSkinMainMenuBarItem::CreateBarItemImage(TBitmap& B, TCanvas* Target, const TRect& Rect,
                                                bool ActiveColours) {
    const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    B.SetSize(w, h);
    TCanvas* c = B.Canvas();
    // A transparent bar in the normal state copies the bar's own pixels under the item instead of
    // the picture. Otherwise Rect is stretched across width w by CreateHSkinImage and then to
    // height h.
    if (Parent->ItemTransparent() && Rect == SkinRect) {
        c->CopyRect({0, 0, w, h}, *Target, ObjectRect);
    } else {
        TBitmap strip;
        CreateHSkinImage(LO, RO, &strip, Picture, Rect, w, ActiveColours && StretchEffect);
        if (!strip.Empty()) c->StretchDraw({0, 0, w, h}, &strip);
    }
    c->Brush()->SetStyle(bsClear);
    SetItemFont(*c->Font());
    // Pressed beats hot and hot beats disabled, so a disabled hot item gets ActiveFontColor.
    TColor colour = FontColor;
    if (FDown)
        colour = DownFontColor;
    else if (Active)
        colour = ActiveFontColor;
    else if (!Enabled)
        colour = UnEnabledFontColor;
    c->Font()->SetColor(colour);
    // Starts empty at TextRct's top-left, grows to the caption plus 2, then takes TextRct's bottom
    // so DT_VCENTER centres over the full text area. TextRct {10,4,50,20} with a 30x13 caption
    // gives {10,4,42,20}.
    TRect t{TextRct.Left, TextRct.Top, TextRct.Left, TextRct.Top};
    DrawText(c->Handle(), MenuItem->Caption(), t, DT_CALCRECT | DT_SINGLELINE);
    t.Right += 2;
    t.Bottom = TextRct.Bottom;
    // A handler replaces only the caption; the background is already drawn.
    if (MenuItem->OnDrawItem) {
        MenuItem->OnDrawItem(this, c, t, Active);
        return;
    }
    DrawText(c->Handle(), MenuItem->Caption(), t, TextFormat | DT_SINGLELINE);
}

// Frame is 1-based. A strip taller than the normal picture holds frames stacked vertically,
// otherwise side by side. Strip {0,0,200,20}, SkinRect height 20 and 4 frames give 50-pixel
// frames, with frame 2 at {50,0,100,20}. Integer division drops leftover pixels, and max(…,1)
// keeps it from dividing by zero.
TRect TlxSkinMainMenuBarItem::FrameRect(int Frame) const {
    const TRect& a = AnimateSkinRect;
    const int frames = std::max(FrameCount, 1);
    if (RectHeight(a) > RectHeight(SkinRect)) {
        const int fh = RectHeight(a) / frames;
        return {a.Left, a.Top + (Frame - 1) * fh, a.Right, a.Top + Frame * fh};
    }
    const int fw = RectWidth(a) / frames;
    return {a.Left + (Frame - 1) * fw, a.Top, a.Left + Frame * fw, a.Bottom};
}

void TlxSkinMainMenuBarItem::DefaultDraw(TCanvas* Cnvs) {
    const int w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    TBitmap b(w, h);
    TCanvas* c = b.Canvas();
    const TRect r{0, 0, w, h};
    if (FDown)
        FramedFill(c, r, RGB(133, 146, 181));
    else if (Active)
        FramedFill(c, r, RGB(182, 189, 210));
    else
        b.Fill(ColorToPixel(clBtnFace));
    c->Font()->Assign(*Parent->DefItemFont());
    c->Font()->SetCharset(SkinCharset(Parent->SkinData(), *Parent->DefItemFont()));
    // Disabled captions are drawn in the button-shadow colour.
    if (!Enabled) c->Font()->SetColor(clBtnShadow);
    c->Brush()->SetStyle(bsClear);
    const TSize extent = CaptionExtent(c, MenuItem->Caption());
    // Full width, centred vertically: h 20 and a caption 14 high give rows 3 to 17.
    TRect t{0, h / 2 - extent.cy / 2, w, h / 2 - extent.cy / 2 + extent.cy};
    // A pressed caption shifts one pixel right and down.
    if (FDown) OffsetRect(t, 1, 1);
    if (MenuItem->OnDrawItem)
        MenuItem->OnDrawItem(this, c, t, Active);
    else
        DrawText(c->Handle(), MenuItem->Caption(), t, TextFormat | DT_SINGLELINE);
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, &b);
}

// ---- State

void TlxSkinMainMenuBarItem::ReDraw() {
    // With animation this only arms the shared timer for at least 1 ms; AnimationStep does the
    // drawing on each tick.
    if (EnableAnimation()) {
        Parent->AnimateTimer->SetInterval(static_cast<uint32_t>(std::max(AnimateInterval, 1)));
        Parent->AnimateTimer->SetEnabled(true);
        return;
    }
    TlxMenuBarObject::ReDraw();
}

bool TlxSkinMainMenuBarItem::AnimationStep() {
    if (!EnableAnimation()) return false;
    // Hot or pressed counts up until CurrentFrame passes FrameCount; otherwise it counts down to
    // 0. With 3 frames it goes 0→1→2→3→4 and then returns false.
    const bool on = Active || FDown;
    if (on && CurrentFrame <= FrameCount) {
        ++CurrentFrame;
        Parent->RedrawItem(this);
        return true;
    }
    if (!on && CurrentFrame > 0) {
        --CurrentFrame;
        Parent->RedrawItem(this);
        return true;
    }
    return false;
}

void TlxSkinMainMenuBarItem::MouseEnter() {
    const int down = Parent->DownItemIndex();
    TlxSkinMainMenuBarItem* other =
        down >= 0 ? static_cast<TlxSkinMainMenuBarItem*>(Parent->Objects(down)) : nullptr;
    // Another item's popup is open, so it moves here: SetDown(true) opens this item's popup, and
    // FMorphKf 1 shows it fully hot at once. The enter event and the hint are skipped.
    if (other && other != this) {
        // Its menu is open: the menu moves to this item.
        other->SetDown(false);
        FMouseIn = true;
        Active = true;
        if (EnableMorphing()) FMorphKf = 1;
        SetDown(true);
        return;
    }
    // Indices below ButtonsCount() are skipped; any other lit item gets MouseLeave so only one
    // stays lit.
    for (int i = Parent->ButtonsCount(); i < Parent->ObjectCount(); ++i) {
        TlxMenuBarObject* o = Parent->Objects(i);
        if (o != this && o->Active) o->MouseLeave();
    }
    FMouseIn = true;
    Active = true;
    ReDraw();
    if (Parent->OnItemMouseEnter) Parent->OnItemMouseEnter(MenuItem);
    if (Parent->Hint() != MenuItem->Hint()) Parent->SetHint(MenuItem->Hint());
}

void TlxSkinMainMenuBarItem::MouseLeave() {
    Active = false;
    FMouseIn = false;
    // Without InActiveAnimation the item jumps straight to rest. With it, ReDraw below arms the
    // timer, and AnimationStep counts back down.
    if (EnableAnimation() && !InActiveAnimation) {
        CurrentFrame = 0;
        Parent->RedrawItem(this);
    }
    // Draw shows DownRect while FDown holds, whatever the morph factor.
    if (FDown && EnableMorphing()) FMorphKf = 0;
    ReDraw();
    if (Parent->OnItemMouseLeave) Parent->OnItemMouseLeave(MenuItem);
}

void TlxSkinMainMenuBarItem::MouseDown(int, int, TMouseButton Button) {
    TlxLumivex* k = Parent->Lumivex();
    // Only the left button, on an enabled item, with a Lumivex() present.
    if (!Enabled || !k || Button != TMouseButton::mbLeft) return;
    if (HasChildren()) {
        Parent->MenuActive = true;
        SetDown(true);
        return;
    }
    // A command: the bar leaves menu mode before it runs.
    TComponent::TKeepAlive alive(Parent);
    TComponentRef<TMenuItem> item{Parent};
    item.Set(MenuItem);
    k->ExitMenuMode();
    if (Parent->FreePending() || !item) return;
    Active = false;
    Parent->RedrawItem(this);
    // The command goes through the owning menu when there is one; otherwise the item is clicked
    // directly.
    if (TMenu* menu = MenuItem->GetParentMenu())
        menu->DispatchCommand(MenuItem->Command());
    else
        MenuItem->Click();
}

void TlxSkinMainMenuBarItem::SetDown(bool Value) {
    if (!Value) {
        FDown = false;
        Active = false;
        if (EnableAnimation()) {
            // With InActiveAnimation the frame is set past the strip and the timer counts it back
            // to 0; otherwise it snaps to rest.
            if (InActiveAnimation) {
                CurrentFrame = FrameCount + 1;
                Parent->AnimateTimer->SetEnabled(true);
            } else {
                CurrentFrame = 0;
                Parent->RedrawItem(this);
            }
        } else if (EnableMorphing()) {
            // Active is already false, so the morph runs from full hot back to normal.
            FMorphKf = 1;
            Parent->MorphTimer->SetEnabled(true);
        } else {
            Parent->RedrawItem(this);
        }
        return;
    }
    FDown = true;
    // A later release then morphs from full hot.
    FMorphKf = 1;
    Parent->RedrawItem(this);
    TlxLumivex* k = Parent->Lumivex();
    if (!k) return;
    // OnMainMenuEnter fires only on entry into main-menu mode, not when the open menu moves
    // between items.
    if (!k->InMainMenu() && k->OnMainMenuEnter) k->OnMainMenuEnter(Parent);
    PopupItemMenu();
}

void TlxSkinMainMenuBarItem::PopupItemMenu() {
    TlxLumivex* k = Parent->Lumivex();
    // ObjectRect is in bar client coordinates; adding the bar's screen origin gives the screen
    // rectangle the popup is placed beside. The callers in this file reach this only after
    // checking that Lumivex() is non-null.
    const TPoint origin = Parent->ClientToScreen({0, 0});
    TRect r = ObjectRect;
    OffsetRect(r, origin.X, origin.Y);
    k->PopupMainMenuItem(MenuItem, r, Parent->SkinData(), Parent->PopupToUp());
}
