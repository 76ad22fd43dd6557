/*
 * A mask edit whose frame is drawn in the non-client area, either from a skin description or as a
 * built-in look. GetSkinData copies the description into fields, and CalcEditRect turns those and
 * the window size into FEditRect and FButtonRect. FEditRect becomes the client area through
 * WM_NCCALCSIZE. The frame is painted in WM_NCPAINT and in the skin paint messages. Hit testing
 * maps the optional button to HTHSCROLL, the rest of the frame to HTVSCROLL, and image buttons at
 * the client's edges to their own codes. NcMouse turns those codes into press and click state,
 * while SetBounds, FitHeight and NaturalHeight fit the height to the skin or the font.
 */
#include "skin/controls/TlxSkinCustomEdit.h"

#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/VclMessages.h"
#include "platform/win/WinApi.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/SkinControlMessages.h"
#include "skin/controls/TlxCentringBar.h"
#include "skin/engine/DataSkinListControls.h"

#include <algorithm>

TlxSkinCustomEdit::TlxSkinCustomEdit(TComponent* AOwner) : TlxCustomEdit(AOwner) {
    SetControlStyle(ControlStyle() + csOpaque);
    TFont* f = Font();
    f->SetName("Arial");
    f->SetColor(clBlack);
    f->SetStyle({});
    f->SetHeight(14);
    FDefaultFont.Assign(*f);
    // While unskinned, any change to the default font is copied into the control's font at once.
    FDefaultFont.OnChange = [this](TObject*) {
        if (!Skinned()) Font()->Assign(FDefaultFont);
    };
    SetEditTransparent(true);
    // The initial height of 20 goes through the SetBounds override, which may replace it with the
    // skin's or the font's height.
    SetBounds(Left(), Top(), Width(), 20);
}

// ---- properties

void TlxSkinCustomEdit::SetSkinData(TlxSkinData* Value) {
    FSD.Set(Value);
    // Empty skin data, or design time, stores the data without applying it.
    if (Value && !Value->Empty && !ComponentState().Contains(csDesigning)) ChangeSkinData();
}

void TlxSkinCustomEdit::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    if (!Skinned()) {
        Invalidate();
        RepaintFrame();
    }
}

void TlxSkinCustomEdit::SetDefaultWidth(int Value) {
    FDefaultWidth = Value;
    if (!Skinned() && Value > 0) SetWidth(Value);
}

void TlxSkinCustomEdit::SetDefaultHeight(int Value) {
    FDefaultHeight = Value;
    // An explicit default height is applied only when unskinned with FUseSkinFont set. Every other
    // case fits the height to the font.
    if (!Skinned() && Value > 0 && FUseSkinFont)
        SetHeight(Value);
    else
        FitHeight();
}

void TlxSkinCustomEdit::SetDefaultFont(const TFont& Value) {
    FDefaultFont.Assign(Value);
    if (!Skinned()) Font()->Assign(FDefaultFont);
}

void TlxSkinCustomEdit::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    // The window style carries the alignment (see CreateParams), so the window is recreated to
    // apply it.
    TCustomMaskEdit::SetAlignment(Value);
    if (HandleAllocated()) RecreateWnd();
}

void TlxSkinCustomEdit::SetButtonMode(bool Value) {
    FButtonMode = Value;
    const TComponentState state = ComponentState();
    // Only a design-time change picks the description name. While loading, the stored name is
    // kept.
    if (state.Contains(csDesigning) && !state.Contains(csLoading))
        FSkinDataName = Value ? "buttonedit" : "edit";
    GetSkinData();
    CalcEditRect();
    if (HandleAllocated()) RecreateWnd();
}

void TlxSkinCustomEdit::SetSkinDataName(const std::string& Value) {
    FSkinDataName = Value;
    // Without skin data there is no description to read, so only the name is stored.
    if (!FSD.Get()) return;
    GetSkinData();
    CalcEditRect();
    RepaintFrame();
    Invalidate();
}

void TlxSkinCustomEdit::SetUseSkinFont(bool Value) {
    FUseSkinFont = Value;
    CalcEditRect();
}

void TlxSkinCustomEdit::SetImages(TCustomImageList* Value) {
    if (FImages.Get() == Value) return;
    FImages.Set(Value);
    AdjustImageButtons(true);
}

void TlxSkinCustomEdit::SetLeftImageIndex(int Value) {
    FLeftImageIndex = Value;
    AdjustImageButtons(true);
    Invalidate();
}

void TlxSkinCustomEdit::SetRightImageIndex(int Value) {
    FRightImageIndex = Value;
    AdjustImageButtons(true);
    Invalidate();
}

// ---- skin

TBitmap* TlxSkinCustomEdit::Picture() const {
    TlxSkinData* sd = FSD.Get();
    // A missing description or empty data gives no picture.
    if (FIndex == -1 || !sd || sd->Empty) return nullptr;
    return sd->ActivePicture(FPictureIndex);
}

void TlxSkinCustomEdit::GetSkinData() {
    TlxSkinData* sd = FSD.Get();
    // GetControlIndex's result is range-checked before use. An unknown name, or no data, leaves
    // FIndex at -1 and the fields unchanged.
    FIndex = !sd || sd->Empty ? -1 : sd->GetControlIndex(FSkinDataName);
    if (FIndex < 0 || FIndex >= static_cast<int>(sd->CtrlList.size())) {
        FIndex = -1;
        return;
    }
    auto* d = dynamic_cast<TlxDataSkinEditControl*>(sd->CtrlList[FIndex].get());
    // When the entry is not an edit description, FIndex stays set but the fields keep their
    // previous values.
    if (!d) return;
    FPictureIndex = d->PictureIndex;
    SkinRect = d->SkinRect;
    // Nothing lies beyond the picture: a larger skin rect would only size the
    // edit without bound.
    if (TBitmap* p = Picture()) {
        SkinRect.Right = std::min(SkinRect.Right, p->Width());
        SkinRect.Bottom = std::min(SkinRect.Bottom, p->Height());
    } else {
        SkinRect = {};
    }
    // The active picture falls back to the unclipped normal skin rectangle.
    ActiveSkinRect = d->ActiveSkinRect.IsEmpty() ? d->SkinRect : d->ActiveSkinRect;
    LOffset = d->LTPoint.X;
    // ROffset is measured from the clipped width, so SkinRect.Width() - ROffset equals RTPoint.X,
    // where the right part of the frame starts.
    ROffset = SkinRect.Width() - d->RTPoint.X;
    ClRect = d->ClRect;
    FontName = d->FontName;
    FontStyle = d->FontStyle;
    FontHeight = d->FontHeight;
    FontColor = d->FontColor;
    DisabledFontColor = d->DisabledFontColor;
    ActiveFontColor = d->ActiveFontColor;
    ButtonRectSkin = d->ButtonRect;
    ActiveButtonRect = d->ActiveButtonRect;
    // The pressed button falls back to the active picture.
    DownButtonRect = d->DownButtonRect.IsEmpty() ? d->ActiveButtonRect : d->DownButtonRect;
    UnEnabledButtonRect = d->UnEnabledButtonRect;
    StretchEffect = d->StretchEffect;
}

void TlxSkinCustomEdit::ChangeSkinData() {
    // The description is read first so that Skinned() and the size fields reflect the new data.
    GetSkinData();
    TFont* f = Font();
    if (!Skinned()) {
        f->Assign(FDefaultFont);
        if (FDefaultWidth > 0) SetWidth(FDefaultWidth);
        if (FDefaultHeight > 0) SetHeight(FDefaultHeight);
    } else if (FUseSkinFont) {
        f->SetName(FontName);
        f->SetStyle(FontStyle);
        f->SetHeight(FontHeight);
        // With the skin's font, the height is fixed to the skin's height.
        SetHeight(SkinRect.Height());
    } else {
        f->Assign(FDefaultFont);
    }
    f->SetCharset(SkinCharset(FSD.Get(), FDefaultFont));
    // A skinned control starts in the active colour only when it has focus.
    f->SetColor(!Skinned() ? FDefaultFont.Color() : Focused() ? ActiveFontColor : FontColor);
    if (!FUseSkinFont) FitHeight();
    CalcEditRect();
    // The frame's insets follow the new description.
    if (HandleAllocated())
        SetWindowPos(WindowHandle(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    AdjustImageButtons(true);
    RepaintFrame();
    Invalidate();
}

void TlxSkinCustomEdit::Loaded() {
    TlxCustomEdit::Loaded();
    // The charset is set again after loading, when the skin data and default font are known.
    Font()->SetCharset(SkinCharset(FSD.Get(), FDefaultFont));
}

// ---- geometry

void TlxSkinCustomEdit::CalcEditRect() {
    const int w = Width(), h = Height();
    if (!Skinned()) {
        // Unskinned with a button, the button is a square as wide as the control is high at the
        // right edge, and the text area stops 2 px before it.
        if (FButtonMode) {
            FButtonRect = {w - h, 0, w, h};
            FEditRect = {2, 2, FButtonRect.Left - 2, h - 2};
        } else {
            FButtonRect = {};
            FEditRect = {2, 2, w - 2, h - 2};
        }
        return;
    }
    // The client and the right-hand button move by the control's growth over the skin width. For
    // example, skin width 100 and w 150 give a growth of 50, so ClRect.Right 80 becomes 130.
    const int grow = w - SkinRect.Width();
    FEditRect = ClRect;
    FEditRect.Right += grow;
    FButtonRect = ButtonRectSkin;
    // Only a button that lies in the frame's right part (from RTPoint.X onward) moves with the
    // right edge.
    if (ButtonRectSkin.Left >= SkinRect.Width() - ROffset) OffsetRect(FButtonRect, grow, 0);
    // Without the skin's font the height can differ from the skin's, so the text area and the
    // button grow with it.
    if (!FUseSkinFont) {
        FEditRect.Bottom += h - SkinRect.Height();
        FButtonRect.Bottom += h - SkinRect.Height();
    }
    // A description's client rectangle is untrusted: keep it inside the window.
    FEditRect.Left = std::clamp(FEditRect.Left, 0, std::max(w, 0));
    FEditRect.Top = std::clamp(FEditRect.Top, 0, std::max(h, 0));
    FEditRect.Right = std::clamp(FEditRect.Right, FEditRect.Left, std::max(w, FEditRect.Left));
    FEditRect.Bottom = std::clamp(FEditRect.Bottom, FEditRect.Top, std::max(h, FEditRect.Top));
}

int TlxSkinCustomEdit::NaturalHeight() {
    TBitmap scratch(1, 1);
    scratch.Canvas()->SetFont(*Font());
    TEXTMETRIC tm{};
    GetTextMetrics(scratch.Canvas()->Handle(), &tm);
    GetSkinData();
    // The result is the font's height plus the frame. For example, tmHeight 16 with skin height 21
    // and client height 15 gives 22; unskinned it gives 16 + 4 = 20.
    if (!Skinned()) return tm.tmHeight + 4;
    return tm.tmHeight + (SkinRect.Height() - ClRect.Height());
}

void TlxSkinCustomEdit::FitHeight() {
    const int h = NaturalHeight();
    // This calls the base SetBounds directly, so the override's height rules and vertical centring
    // are not applied here.
    if (h != Height()) TCustomMaskEdit::SetBounds(Left(), Top(), Width(), h);
}

void TlxSkinCustomEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    GetSkinData();
    // On a size change the requested height is replaced by the font-fitted height, or by the
    // skin's height when the skin's font is used. The exception is an unskinned control using the
    // skin's font, which keeps the requested height.
    if ((AWidth != Width() || AHeight != Height()) && !(!Skinned() && FUseSkinFont)) {
        if (!FUseSkinFont)
            AHeight = NaturalHeight();
        else if (SkinRect.Height() > 0)
            AHeight = SkinRect.Height();
    }
    // The top is adjusted through CentredTop against the parent for the final height.
    ATop = CentredTop(Parent(), ATop, AHeight);
    TCustomMaskEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
    CalcEditRect();
    Invalidate();
    RepaintFrame();
}

void TlxSkinCustomEdit::AdjustImageButtons(bool SetRect) {
    // Both image buttons are cleared first, so a missing image list or a negative index leaves
    // that side empty.
    LeftButton.R = RightButton.R = {};
    const TRect client = ClientRect();
    FTextRect = client;
    TCustomImageList* images = FImages.Get();
    if (images) {
        const int iw = images->Width();
        if (FLeftImageIndex >= 0) {
            LeftButton.R = {client.Left, client.Top, client.Left + iw, client.Bottom};
            // Each image takes its width at the client's edge, and the text gives up that width
            // plus 2 px. For example, client width 120 with 16 px images on both sides gives text
            // 18..102.
            FTextRect.Left += iw + 2;
        }
        if (FRightImageIndex >= 0) {
            RightButton.R = {client.Right - iw, client.Top, client.Right, client.Bottom};
            FTextRect.Right -= iw + 2;
        }
    }
    if (!SetRect || !HandleAllocated()) return;
    // EM_SETRECTNP with a null rectangle gives the edit back its default formatting rectangle.
    if (images)
        Perform(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&FTextRect));
    else
        Perform(EM_SETRECTNP, 0, 0);
}

// ---- window

void TlxSkinCustomEdit::CreateParams(TCreateParams& Params) {
    TlxCustomEdit::CreateParams(Params);
    Params.ExStyle &= ~WS_EX_TRANSPARENT;
    Params.Style &= ~(WS_BORDER | ES_RIGHT | ES_CENTER);
    static const uint32_t styles[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
    // The styles are indexed by the alignment's value: 0 left, 1 right, 2 centre.
    Params.Style |= styles[FAlignment];
}

void TlxSkinCustomEdit::CreateWnd() {
    TlxCustomEdit::CreateWnd();
    // The new window gets its text rectangle set now that a handle exists.
    AdjustImageButtons(true);
}

void TlxSkinCustomEdit::Invalidate() {
    // Without a parent the invalidation is skipped.
    if (!Parent()) return;
    TCustomMaskEdit::Invalidate();
}

void TlxSkinCustomEdit::RepaintFrame() {
    if (HandleAllocated()) RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TlxSkinCustomEdit::FocusChanged(bool Focus) {
    RepaintFrame();
    Invalidate();
    // The hover colour already applies while the mouse is over the control, so focus changes the
    // colour only when the mouse is elsewhere.
    if (Skinned() && !FMouseIn) Font()->SetColor(Focus ? ActiveFontColor : FontColor);
    if (FImages.Get()) AdjustImageButtons(true);
}

void TlxSkinCustomEdit::MouseEnterLeave(bool Enter) {
    FMouseIn = Enter;
    if (Skinned() && !Focused()) Font()->SetColor(Enter ? ActiveFontColor : FontColor);
    // Leaving ends any button press or hover, so nothing stays drawn as pressed.
    if (!Enter) {
        FButtonDown = false;
        FButtonActive = false;
        SetHotImages(false, false);
    }
    AdjustImageButtons(true);
    RepaintFrame();
    Invalidate();
    TKeepAlive alive(this);
    // The event is called with a TKeepAlive held, because it runs user code.
    const TNotifyEvent& event = Enter ? OnMouseEnter : OnMouseLeave;
    if (event) event(this);
}

void TlxSkinCustomEdit::SetHotImages(bool Left, bool Right) {
    // Nothing is repainted when the hover state of both images is unchanged.
    if (LeftButton.MouseIn == Left && RightButton.MouseIn == Right) return;
    LeftButton.MouseIn = Left;
    RightButton.MouseIn = Right;
    Invalidate();
}

void TlxSkinCustomEdit::NcHitTest(TMessage& Message) {
    TPoint p = ScreenToClient(LParamToPoint(Message.LParam));
    if (FImages.Get()) {
        const bool left = FLeftImageIndex >= 0 && PtInRect(LeftButton.R, p);
        // The left image wins where the two overlap.
        const bool right = !left && FRightImageIndex >= 0 && PtInRect(RightButton.R, p);
        SetHotImages(left, right);
        if (left || right) {
            Message.Result = left ? HTLEFTIMAGE : HTRIGHTIMAGE;
            return;
        }
    }
    if (FButtonMode && !ComponentState().Contains(csDesigning)) {
        CalcEditRect();
        // The client area starts at FEditRect's corner in the window, so adding it turns a client
        // point into a window point comparable with FButtonRect.
        const TPoint w{p.X + FEditRect.Left, p.Y + FEditRect.Top};
        if (PtInRect(FButtonRect, w)) {
            Message.Result = HTHSCROLL;
            return;
        }
        // Points in the frame outside the text area report HTVSCROLL, which the edit does not
        // treat as client.
        if (!PtInRect(FEditRect, w)) {
            Message.Result = HTVSCROLL;
            return;
        }
    }
    TlxCustomEdit::WndProc(Message);
}

void TlxSkinCustomEdit::NcMouse(TMessage& Message) {
    const int hit = static_cast<int>(static_cast<intptr_t>(Message.WParam));
    switch (Message.Msg) {
    case WM_NCMOUSEMOVE:
        // The frame is repainted only when the button's hover state changes.
        if ((hit == HTHSCROLL) != FButtonActive) {
            FButtonActive = hit == HTHSCROLL;
            RepaintFrame();
        }
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (hit == HTLEFTIMAGE || hit == HTRIGHTIMAGE) {
            (hit == HTLEFTIMAGE ? LeftButton : RightButton).Down = true;
            // Pressing an image focuses the edit and is consumed; the click comes on release.
            if (CanFocus()) SetFocus();
            Invalidate();
            return;
        }
        if (hit == HTHSCROLL) {
            FButtonDown = true;
            RepaintFrame();
            return;
        }
        break;
    case WM_NCLBUTTONUP: {
        TlxCBButtonX* image = hit == HTLEFTIMAGE ? &LeftButton : hit == HTRIGHTIMAGE ? &RightButton : nullptr;
        // A click fires only when the release lands on the same image that was pressed.
        if (image && image->Down) {
            image->Down = false;
            Invalidate();
            TKeepAlive alive(this);
            const TNotifyEvent& event = hit == HTLEFTIMAGE ? OnLeftButtonClick : OnRightButtonClick;
            if (event) event(this);
            return;
        }
        if (hit == HTHSCROLL && FButtonDown) {
            FButtonDown = false;
            RepaintFrame();
            TKeepAlive alive(this);
            if (CanFocus()) SetFocus();
            // If gaining focus leaves the control being freed, the click is dropped.
            if (FreePending()) return;
            if (OnButtonClick) OnButtonClick(this);
            return;
        }
        // A release elsewhere ends a press without a click.
        if (FButtonDown || LeftButton.Down || RightButton.Down) {
            FButtonDown = LeftButton.Down = RightButton.Down = false;
            RepaintFrame();
            Invalidate();
        }
        break;
    }
    }
    TlxCustomEdit::WndProc(Message);
}

void TlxSkinCustomEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCCALCSIZE: {
        // The window rectangle is shrunk to FEditRect inside it. For example, a window left at 100
        // with FEditRect.Left 5 gives a client left of 105.
        auto* p = LParamToPtr<TNCCalcSizeParams>(Message.LParam);
        GetSkinData();
        CalcEditRect();
        if (p) {
            const TRect r = p->rgrc[0];
            p->rgrc[0] = {r.Left + FEditRect.Left, r.Top + FEditRect.Top, r.Left + FEditRect.Right,
                          r.Top + FEditRect.Bottom};
        }
        Message.Result = 0;
        return;
    }
    case WM_NCPAINT: {
        HDC dc = GetWindowDC(WindowHandle());
        if (!dc) return;
        // The client area is excluded so that the frame image does not paint over the text.
        ExcludeClipRect(dc, FEditRect.Left, FEditRect.Top, FEditRect.Right, FEditRect.Bottom);
        TBitmap b(Width(), Height());
        DrawFrameImage(b);
        TCanvas c(dc);
        c.Draw(0, 0, &b);
        // The DC is detached from the canvas before it is released.
        c.SetHandle(nullptr);
        ReleaseDC(WindowHandle(), dc);
        return;
    }
    case CM_SKINPAINTNC:
    case CM_SKINPAINTNCEX: {
        const bool ex = Message.Msg == CM_SKINPAINTNCEX;
        // The extended message is answered only when it carries the matching key; otherwise it
        // goes to the base handler.
        if (ex && Message.LParam != SkinPaintExKey) break;
        auto dc = reinterpret_cast<HDC>(Message.WParam);
        if (dc) {
            // SaveDC and RestoreDC give the caller back its DC with the clip unchanged. Only the
            // extended form excludes the client area.
            const int saved = SaveDC(dc);
            if (ex) ExcludeClipRect(dc, FEditRect.Left, FEditRect.Top, FEditRect.Right, FEditRect.Bottom);
            TBitmap b(Width(), Height());
            DrawFrameImage(b);
            TCanvas c(dc);
            c.Draw(0, 0, &b);
            c.SetHandle(nullptr);
            RestoreDC(dc, saved);
        }
        // The reply tells the sender which of the two messages this control handled.
        Message.Result = ex ? SkinPaintExKey : SkinPaintNCAnswer;
        return;
    }
    case WM_NCHITTEST:
        NcHitTest(Message);
        return;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCLBUTTONUP:
        NcMouse(Message);
        return;
    case WM_MOUSEMOVE:
        // A client mouse move means the pointer has left the button, so its hover is cleared.
        if (FButtonActive) {
            FButtonActive = false;
            RepaintFrame();
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        TKeepAlive alive(this);
        TlxCustomEdit::WndProc(Message);
        // Focus handling runs only if the base handler did not start freeing the control.
        if (!FreePending()) FocusChanged(Message.Msg == WM_SETFOCUS);
        return;
    }
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        TlxCustomEdit::WndProc(Message);
        // These messages also come on behalf of other controls; only the one naming this control
        // changes the hover state.
        if (Message.LParam == reinterpret_cast<LPARAM>(static_cast<TControl*>(this)))
            MouseEnterLeave(Message.Msg == CM_MOUSEENTER);
        return;
    case CM_ENABLEDCHANGED:
        TlxCustomEdit::WndProc(Message);
        RepaintFrame();
        Invalidate();
        return;
    case CM_FONTCHANGED:
        TlxCustomEdit::WndProc(Message);
        // A new font refits the height, except while loading or when the skin's font sets the
        // height.
        if (!FUseSkinFont && !ComponentState().Contains(csLoading)) FitHeight();
        return;
    case WM_SIZE:
        TlxCustomEdit::WndProc(Message);
        // A resize moves the image buttons to the new client edges and redraws the frame.
        AdjustImageButtons(true);
        RepaintFrame();
        return;
    }
    TlxCustomEdit::WndProc(Message);
}
