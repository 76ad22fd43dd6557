/*
 * Shows a form's soft outer border (glow or shadow) as four layered windows around the form.
 * InitFrame must run first: it reads the skin's layered-frame description into a source picture,
 * or builds a drop-shadow picture when there is none and Shadow is on. While FData stays null,
 * every other operation returns at once. MakeBorderImages cuts the picture into top, bottom, left
 * and right strips sized to the outer rectangle, and UpdateWindows places each non-empty strip in
 * its own window. SetBounds cuts the strips again only when the size changes and MoveTo only
 * shifts the windows. The constant alpha depends on the active state, is scaled by CheckFormAlpha,
 * and rises step by step on a timer in ShowWithFormAnimation.
 */
#include "skin/windows/TlxFormLayerBorder.h"

#include "platform/base/Math.h"
#include "platform/gdi/TCanvas.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TTimer.h"
#include "platform/win/WinApi.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/StackBlur.h"
#include "skin/engine/TlxBitmap.h"
#include "skin/engine/TlxLayerManager.h"
#include "skin/windows/FormShadow.h"
#include "skin/windows/TlxFormLayerWindow.h"
#include "skin/windows/TlxLumivex.h"

#include <algorithm>
#include <vector>

namespace {

// Dst's DstRect := Src's SrcRect, alpha included, sampling the nearest
// source pixel (the platform's stretch rule). Parts outside either bitmap
// are skipped.
void CopyStretch(TlxBitmap& Dst, const TRect& DstRect, const TlxBitmap& Src, const TRect& SrcRect) {
    const int dw = DstRect.Width(), dh = DstRect.Height();
    const int sw = SrcRect.Width(), sh = SrcRect.Height();
    // An empty rectangle on either side returns before the loops, which also keeps the divisions
    // by 2*dh and 2*dw below from dividing by zero.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || Dst.Empty() || Src.Empty()) return;
    for (int v = 0; v < dh; ++v) {
        const int y = DstRect.Top + v;
        // Maps the centre of destination row v to a source row, in 64-bit so the product cannot
        // overflow. With sh = 10 and dh = 4, rows 0..3 read source rows 1, 3, 6 and 8.
        const int sy = SrcRect.Top + static_cast<int>((2LL * v + 1) * sh / (2LL * dh));
        // Rows that fall outside either bitmap are skipped one by one rather than clipping the
        // rectangles first, so partly visible rectangles still copy their inside part.
        if (y < 0 || y >= Dst.Height() || sy < 0 || sy >= Src.Height()) continue;
        TlxColor* d = Dst.Bits() + size_t(y) * Dst.Width();
        const TlxColor* s = Src.Bits() + size_t(sy) * Src.Width();
        for (int u = 0; u < dw; ++u) {
            const int x = DstRect.Left + u;
            const int sx = SrcRect.Left + static_cast<int>((2LL * u + 1) * sw / (2LL * dw));
            if (x < 0 || x >= Dst.Width() || sx < 0 || sx >= Src.Width()) continue;
            d[x] = s[sx];
        }
    }
}

// A copy of picture Index with the alpha of picture MaskIndex; without a
// mask the picture counts as opaque. Null when the picture is missing.
std::unique_ptr<TlxBitmap> SourceFrom(TlxSkinData* SD, int Index, int MaskIndex) {
    // Missing and empty pictures give the same null result, and InitFrame treats that as no
    // layered frame.
    const TBitmap* picture = SD->ActivePicture(Index);
    if (!picture || picture->Empty()) return nullptr;
    auto b = std::make_unique<TlxBitmap>();
    b->Assign(*picture);
    // Alpha is set fully opaque before any mask is applied, so an unmasked picture shows as solid.
    b->SetAlpha(255);
    if (const TBitmap* mask = SD->ActivePicture(MaskIndex); mask && !mask->Empty()) {
        TlxBitmap m;
        m.Assign(*mask);
        SetAlphaFromMask(b.get(), &m);
    }
    b->CheckingAlphaBlend();
    return b;
}

} // namespace

TlxFormLayerBorder::TlxFormLayerBorder(TlxLumivex* AOwner) : TComponent(AOwner), FLVX(AOwner) {
    // The timer is owned by this component, so Notification clears FAnimateTimer if the timer is
    // freed first. It stays disabled until ShowWithFormAnimation starts a fade, and then calls
    // AnimationStep every 6 ms.
    FAnimateTimer = new TTimer(this);
    FAnimateTimer->SetEnabled(false);
    FAnimateTimer->SetInterval(6);
    FAnimateTimer->OnTimer = [this](TObject*) { AnimationStep(); };
}

TlxFormLayerBorder::~TlxFormLayerBorder() = default;

void TlxFormLayerBorder::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Only removals matter here. Each window pointer that names the component being freed is
    // cleared, so later calls skip it instead of using a freed window.
    if (Operation != opRemove) return;
    for (TlxFormLayerWindow** w : {&TopBorder, &BottomBorder, &LeftBorder, &RightBorder})
        if (*w == AComponent) *w = nullptr;
    if (AComponent == FAnimateTimer) FAnimateTimer = nullptr;
}

void TlxFormLayerBorder::InitFrame(TlxSkinData* ASkinData, TCustomForm* AForm) {
    FForm = AForm;
    FSD = ASkinData;
    // An absent skin or one marked Empty counts the same as a skin without a layered frame.
    TlxDataSkinLayerFrame* data = FSD && !FSD->Empty ? FSD->LayerFrame.get() : nullptr;
    // A PictureIndex of -1 marks a skin that has no layered frame.
    if (data && data->PictureIndex == -1) data = nullptr;
    // The drop-shadow description is created once and reused on later calls; FormShadowPicture
    // gets it by reference and returns the picture. The shadow has no inactive picture, is fully
    // opaque in both states, and sets all handle sizes to 0, so its windows never resize the form.
    if (!data && FShadow) {
        if (!FShadowData) FShadowData = std::make_unique<TlxDataSkinLayerFrame>();
        FSourceBitmap = FormShadowPicture(*FShadowData);
        FSourceInActiveBitMap.reset();
        FData = FShadowData.get();
        FCurrentAlphaBlendValue = FCurrentInActiveAlphaBlendValue = 255;
        LeftSize = TopSize = RightSize = BottomSize = 0;
        return;
    }
    // Neither a frame nor a shadow: the windows and strips go, and the null FData turns every
    // other operation into a no-op until the next InitFrame.
    if (!data) {
        Hide();
        FData = nullptr;
        FSourceBitmap.reset();
        FSourceInActiveBitMap.reset();
        return;
    }
    FSourceBitmap = SourceFrom(FSD, data->PictureIndex, data->MaskPictureIndex);
    // A picture index that names no picture counts as no layered frame.
    FData = FSourceBitmap ? data : nullptr;
    if (!FData) {
        Hide();
        return;
    }
    // The skin's alpha values are clamped to 0..255. CheckFormAlpha later scales them again from
    // FData, not from these fields.
    FCurrentAlphaBlendValue = std::clamp(FData->AlphaBlendValue, 0, 255);
    FCurrentInActiveAlphaBlendValue = std::clamp(FData->InActiveAlphaBlendValue, 0, 255);
    // The inactive picture is optional. With no inactive picture, SourcePicture falls back to the
    // active one.
    FSourceInActiveBitMap = FData->InActivePictureIndex == -1 ? nullptr
                                                              : SourceFrom(FSD, FData->InActivePictureIndex,
                                                                           FData->InActiveMaskPictureIndex);
    const TRect& cl = FData->ClRect;
    const TRect& br = FData->BorderRect;
    // Handle widths are the margins between ClRect and BorderRect, and 0 when there is no
    // BorderRect. Example: BorderRect (0,0,100,80) and ClRect (10,12,90,70) give Left 10, Top 12,
    // Right 10, Bottom 10. A ClRect that pokes out of BorderRect gives 0 on that side rather than
    // a negative width.
    if (br.Width() <= 0 || br.Height() <= 0) {
        LeftSize = TopSize = RightSize = BottomSize = 0;
    } else {
        LeftSize = std::max(cl.Left - br.Left, 0);
        TopSize = std::max(cl.Top - br.Top, 0);
        RightSize = std::max(br.Right - cl.Right, 0);
        BottomSize = std::max(br.Bottom - cl.Bottom, 0);
    }
}

const TlxBitmap* TlxFormLayerBorder::SourcePicture() const {
    // The inactive picture is used only while the form is inactive and such a picture was loaded;
    // otherwise the active picture is used.
    if (!FActive && FSourceInActiveBitMap) return FSourceInActiveBitMap.get();
    return FSourceBitmap.get();
}

int TlxFormLayerBorder::CurrentAlpha() const {
    return std::clamp(FActive ? FCurrentAlphaBlendValue : FCurrentInActiveAlphaBlendValue, 0, 255);
}

TRect TlxFormLayerBorder::OuterRect(int FL, int FT, int FW, int FH) const {
    // An empty rectangle here makes ShowWithForm and SetBoundsWithForm3 pass zero sizes on.
    if (!FData || !FSourceBitmap) return {};
    const TRect& cl = FData->ClRect;
    // ClRect is laid on the form, so the outer rectangle starts ClRect's offset up and left of the
    // form and grows by the picture's margins. Example: a 120x100 picture with ClRect
    // (10,20,110,90) around a form at (300,200) sized 400x300 gives (290,180) sized 420x330.
    return Bounds(FL - cl.Left, FT - cl.Top, FW + FSourceBitmap->Width() - cl.Width(),
                  FH + FSourceBitmap->Height() - cl.Height());
}

void TlxFormLayerBorder::CreateBorderImages(int W, int H) {
    // Each call replaces all four strips and frees the previous ones. A strip that
    // MakeBorderImages does not fill stays an empty bitmap rather than null.
    FTopImage = std::make_unique<TlxBitmap>();
    FBottomImage = std::make_unique<TlxBitmap>();
    FLeftImage = std::make_unique<TlxBitmap>();
    FRightImage = std::make_unique<TlxBitmap>();
    MakeBorderImages(W, H, *FTopImage, *FBottomImage, *FLeftImage, *FRightImage);
}

void TlxFormLayerBorder::MakeBorderImages(int W, int H, TlxBitmap& Top, TlxBitmap& Bottom, TlxBitmap& Left,
                                          TlxBitmap& Right) const {
    const TlxBitmap* P = SourcePicture();
    // With nothing to cut from, or a zero or negative size, all four strips are left untouched.
    if (!FData || !P || W <= 0 || H <= 0) return;
    const int PW = P->Width(), PH = P->Height();
    const TlxDataSkinLayerFrame& d = *FData;

    // The top strip is as tall as the lower of the two top corner points. Its corner columns are
    // copied unscaled to both ends and the columns between them are stretched across the rest.
    // Example: PW 120, LTPoint.X 20, RTPoint.X 100 and W 420 copy columns 0..20 to 0..20 and
    // 100..120 to 400..420, and stretch 20..100 over 20..400.
    const int TH = std::clamp(std::max(d.LTPoint.Y, d.RTPoint.Y), 0, PH);
    if (TH > 0) {
        Top.SetSize(W, TH);
        CopyStretch(Top, {0, 0, d.LTPoint.X, TH}, *P, {0, 0, d.LTPoint.X, TH});
        CopyStretch(Top, {W - (PW - d.RTPoint.X), 0, W, TH}, *P, {d.RTPoint.X, 0, PW, TH});
        CopyStretch(Top, {d.LTPoint.X, 0, W - (PW - d.RTPoint.X), TH}, *P, {d.LTPoint.X, 0, d.RTPoint.X, TH});
        Top.CheckingAlphaBlend();
    }
    // The bottom strip takes the picture's last BH rows, starting at SY. BH is measured from the
    // higher of the two bottom corner points to the picture's bottom edge.
    const int BH = std::clamp(PH - std::min(d.LBPoint.Y, d.RBPoint.Y), 0, PH);
    if (BH > 0) {
        Bottom.SetSize(W, BH);
        const int SY = PH - BH;
        CopyStretch(Bottom, {0, 0, d.LBPoint.X, BH}, *P, {0, SY, d.LBPoint.X, PH});
        CopyStretch(Bottom, {W - (PW - d.RBPoint.X), 0, W, BH}, *P, {d.RBPoint.X, SY, PW, PH});
        CopyStretch(Bottom, {d.LBPoint.X, 0, W - (PW - d.RBPoint.X), BH}, *P,
                    {d.LBPoint.X, SY, d.RBPoint.X, PH});
        Bottom.CheckingAlphaBlend();
    }
    // The sides repeat the picture's middle rows downwards, unscaled; a
    // picture without middle rows, or a form too low, leaves them empty.
    const int SideH = H - TH - BH;
    // Example: side height 250 with 40 middle rows gives six full tiles at y = 0..200 and a last
    // tile 10 rows high at y = 240.
    const int tileH = PH - BH - TH;
    if (SideH <= 0 || tileH <= 0) return;
    auto side = [&](TlxBitmap& B, int X0, int X1) {
        if (X1 - X0 <= 0) return;
        B.SetSize(X1 - X0, SideH);
        for (int y = 0; y < SideH; y += tileH) {
            const int h = std::min(tileH, SideH - y);
            CopyStretch(B, {0, y, X1 - X0, y + h}, *P, {X0, TH, X1, TH + h});
        }
        B.CheckingAlphaBlend();
    };
    // The side strips are as wide as the picture's columns left of ClRect and right of it,
    // whatever the form's width is.
    side(Left, 0, std::clamp(d.ClRect.Left, 0, PW));
    side(Right, std::clamp(d.ClRect.Right, 0, PW), PW);
}

void TlxFormLayerBorder::FreeWindows() {
    for (TlxFormLayerWindow** w : {&LeftBorder, &RightBorder, &TopBorder, &BottomBorder}) {
        if (!*w) continue;
        TlxFormLayerWindow* win = *w;
        *w = nullptr;
        win->Free();
    }
}

void TlxFormLayerBorder::UpdateWindows(bool ShowThem, int X, int Y, int W, int H) {
    (void)H;
    // The strips must already exist: Show and SetBounds always call CreateBorderImages before
    // this.
    const int TH = FTopImage->Height(), BH = FBottomImage->Height();
    const Byte alpha = static_cast<Byte>(CurrentAlpha());
    struct Piece {
        TlxFormLayerWindow* Window;
        TlxBitmap* Image;
        TPoint At;
    };
    const Piece pieces[] = {
        {TopBorder, FTopImage.get(), {X, Y}},
        {BottomBorder, FBottomImage.get(), {X, Y + FHeight - BH}},
        {LeftBorder, FLeftImage.get(), {X, Y + TH}},
        {RightBorder, FRightImage.get(), {X + W - FRightImage->Width(), Y + TH}},
    };
    for (const Piece& p : pieces) {
        // Windows whose strip came out empty are skipped. Each window takes its strip's size, then
        // gets the strip pushed with the alpha of the current state.
        if (!p.Window || p.Image->Empty()) continue;
        p.Window->SetBounds(p.At.X, p.At.Y, p.Image->Width(), p.Image->Height());
        UpdateLayeredWindowBmp(p.Image, alpha, p.Window);
    }
    if (ShowThem) {
        // Windows are shown without activation, so the form keeps the focus.
        for (const Piece& p : pieces)
            if (p.Window) p.Window->ShowNoActivate();
    }
    // Restacking runs after every update, because showing or resizing can leave the windows out of
    // place relative to the form.
    StackAboveForm();
}

void TlxFormLayerBorder::Show(int X, int Y, int AWidth, int AHeight) {
    // The border is not shown when there is no frame, no form, or when the platform has no layered
    // windows. In those cases FVisible stays false, which ShowWithFormAnimation checks.
    if (!FData || !FForm || !LayeredWindowsSupported()) return;
    FWidth = AWidth;
    FHeight = AHeight;
    FVisible = true;
    FX = X;
    FY = Y;
    // The strips are cut before the windows are made, because a window is created only for a strip
    // that has content.
    CreateBorderImages(AWidth, AHeight);
    FreeWindows();
    auto make = [this](TlxFormLayerBorderType Type) { return new TlxFormLayerWindow(this, FForm, Type); };
    if (!FLeftImage->Empty()) LeftBorder = make(lxflLeft);
    if (!FRightImage->Empty()) RightBorder = make(lxflRight);
    if (!FTopImage->Empty()) TopBorder = make(lxflTop);
    if (!FBottomImage->Empty()) BottomBorder = make(lxflBottom);
    UpdateWindows(true, X, Y, AWidth, AHeight);
}

void TlxFormLayerBorder::SetBounds(int X, int Y, int AWidth, int AHeight) {
    // Only a border that is showing follows the form; a hidden one ignores bounds until Show.
    if (!FData || !FVisible) return;
    if (AWidth == FWidth && AHeight == FHeight) {
        // Same size: the strips stay, the windows only move.
        MoveTo(X, Y);
        return;
    }
    FWidth = AWidth;
    FHeight = AHeight;
    FX = X;
    FY = Y;
    CreateBorderImages(AWidth, AHeight);
    // A size change can give or take side strips: windows for exactly the
    // strips with content.
    const bool sidesChanged =
        bool(LeftBorder) != !FLeftImage->Empty() || bool(RightBorder) != !FRightImage->Empty();
    // Show frees and creates the windows again and cuts the strips once more before placing them.
    if (sidesChanged) {
        FreeWindows();
        Show(X, Y, AWidth, AHeight);
        return;
    }
    UpdateWindows(false, X, Y, AWidth, AHeight);
}

void TlxFormLayerBorder::MoveTo(int X, int Y) {
    // A call with the same position returns before touching any window.
    if (X == FX && Y == FY) return;
    FX = X;
    FY = Y;
    // The sides hang below the top strip, and the bottom and right strips line up with the outer
    // rectangle's far edges, measured with each window's own size.
    const int TH = FTopImage ? FTopImage->Height() : 0;
    if (TopBorder) TopBorder->MoveTo(X, Y);
    if (BottomBorder) BottomBorder->MoveTo(X, Y + FHeight - BottomBorder->Height());
    if (LeftBorder) LeftBorder->MoveTo(X, Y + TH);
    if (RightBorder) RightBorder->MoveTo(X + FWidth - RightBorder->Width(), Y + TH);
}

void TlxFormLayerBorder::Hide() {
    // The fade stops first, so no timer step runs against the strips freed below.
    if (FAnimateTimer) FAnimateTimer->SetEnabled(false);
    FVisible = false;
    FreeWindows();
    FTopImage.reset();
    FBottomImage.reset();
    FLeftImage.reset();
    FRightImage.reset();
}

void TlxFormLayerBorder::ShowWithForm() {
    if (!FForm) return;
    // The form's current bounds become the outer rectangle, using the same ClRect offsets as
    // OuterRect.
    const TRect r = OuterRect(FForm->Left(), FForm->Top(), FForm->Width(), FForm->Height());
    Show(r.Left, r.Top, r.Width(), r.Height());
}

void TlxFormLayerBorder::SetBoundsWithForm() {
    if (FForm) SetBoundsWithForm3(FForm->Left(), FForm->Top(), FForm->Width(), FForm->Height());
}

void TlxFormLayerBorder::SetBoundsWithForm2(int AW, int AH) {
    if (FForm) SetBoundsWithForm3(FForm->Left(), FForm->Top(), AW, AH);
}

void TlxFormLayerBorder::SetBoundsWithForm3(int ALeft, int ATop, int AW, int AH) {
    // Only a border that is showing is moved; a hidden one waits for ShowWithForm.
    if (!FVisible) return;
    const TRect r = OuterRect(ALeft, ATop, AW, AH);
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TlxFormLayerBorder::MoveWithForm() {
    if (FForm) MoveWithForm2(FForm->Left(), FForm->Top());
}

void TlxFormLayerBorder::MoveWithForm2(int ALeft, int ATop) {
    if (!FVisible || !FData) return;
    // This is the same offset as OuterRect's top-left, so a move alone keeps the windows on the
    // form without recomputing the size.
    MoveTo(ALeft - FData->ClRect.Left, ATop - FData->ClRect.Top);
}

void TlxFormLayerBorder::SetAlphaBlend() {
    if (!FVisible || !FData) return;
    // Only the alpha is pushed again. Bounds and strips stay as they were cut.
    const Byte alpha = static_cast<Byte>(CurrentAlpha());
    const std::pair<TlxFormLayerWindow*, TlxBitmap*> pieces[] = {{TopBorder, FTopImage.get()},
                                                                 {BottomBorder, FBottomImage.get()},
                                                                 {LeftBorder, FLeftImage.get()},
                                                                 {RightBorder, FRightImage.get()}};
    for (auto [w, image] : pieces)
        if (w && image && !image->Empty()) UpdateLayeredWindowBmp(image, alpha, w);
}

void TlxFormLayerBorder::SetAlphaBlend2() {
    if (!FVisible || !FData) return;
    // After the alpha, the windows are moved to the form's position and restacked just above it.
    SetAlphaBlend();
    MoveWithForm();
    StackAboveForm();
}

void TlxFormLayerBorder::CheckFormAlpha(int AFormAlpha, bool AUpdate) {
    if (!FData) return;
    const int a = std::clamp(AFormAlpha, 0, 255);
    // Both values are scaled from the skin's values, not from the current ones, so repeated calls
    // do not compound. Example: skin alpha 200 with form alpha 128 gives 200 * 128 / 255 = 100.4,
    // rounded to 100.
    FCurrentAlphaBlendValue = static_cast<int>(Round(std::clamp(FData->AlphaBlendValue, 0, 255) * a / 255.0));
    FCurrentInActiveAlphaBlendValue =
        static_cast<int>(Round(std::clamp(FData->InActiveAlphaBlendValue, 0, 255) * a / 255.0));
    if (AUpdate) SetAlphaBlend();
}

void TlxFormLayerBorder::SetActive(bool AValue, bool AUpdate) {
    FActive = AValue;
    // The strips are not cut again here: SetAlphaBlend2 pushes the alpha of the new state with the
    // strips already cut.
    if (FVisible && AUpdate) SetAlphaBlend2();
}

// Fades in on a timer rather than in a loop, so the GUI thread keeps serving
// its messages and a virtual clock cannot stall it.
void TlxFormLayerBorder::ShowWithFormAnimation() {
    if (!FData) return;
    // The fade aims at the current active alpha and starts from 0, so ShowWithForm first pushes
    // fully transparent strips.
    FAnimationTarget = std::clamp(FCurrentAlphaBlendValue, 0, 255);
    FCurrentAlphaBlendValue = 0;
    ShowWithForm();
    // When nothing was shown, the target alpha is restored right away and no timer runs.
    if (!FVisible) {
        FCurrentAlphaBlendValue = FAnimationTarget;
        return;
    }
    if (FAnimateTimer) FAnimateTimer->SetEnabled(true);
}

void TlxFormLayerBorder::AnimationStep() {
    // Each tick adds one fifteenth of the target, at least 1, and stops at the target. Example: a
    // target of 255 rises by 17 a tick and arrives after 15 ticks; a target of 10 rises by 1 and
    // takes 10.
    FCurrentAlphaBlendValue =
        std::min(FCurrentAlphaBlendValue + std::max(1, FAnimationTarget / 15), FAnimationTarget);
    SetAlphaBlend();
    // The timer stops on reaching the target. Hide stops it earlier if the border goes away during
    // the fade.
    if (FCurrentAlphaBlendValue >= FAnimationTarget && FAnimateTimer) FAnimateTimer->SetEnabled(false);
}

void TlxFormLayerBorder::StackAboveForm() {
    if (!FVisible || !FForm || !FForm->HandleAllocated()) return;
    HWND form = FForm->Handle();
    std::vector<HWND> want;
    // Only windows with a handle take part; the others can be neither checked nor moved.
    for (TlxFormLayerWindow* w : {TopBorder, BottomBorder, LeftBorder, RightBorder})
        if (w && w->HandleAllocated()) want.push_back(w->Handle());
    // Already in place: nothing to restack.
    HWND at = form;
    bool inPlace = true;
    for (auto it = want.rbegin(); it != want.rend() && inPlace; ++it)
        inPlace = (at = GetWindow(at, GW_HWNDPREV)) == *it;
    if (inPlace) return;
    // Each in turn goes directly above the form, under the ones before it:
    // top, bottom, left, right from the top down, the form right below.
    for (TlxFormLayerWindow* w : {TopBorder, BottomBorder, LeftBorder, RightBorder}) {
        if (!w || !w->HandleAllocated()) continue;
        HWND h = w->Handle();
        // Inserting after the window now just above the form puts h directly over the form, under
        // the windows placed before it. HWND_TOP is used when nothing is above the form.
        HWND above = GetWindow(form, GW_HWNDPREV);
        // A window already directly above the form is left alone.
        if (above == h) continue;
        SetWindowPos(h, above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void TlxFormLayerBorder::Draw(TCanvas* Canvas, int X, int Y, int AWidth, int AHeight) const {
    // Draw builds its own strips with the same layout as the windows. It uses no windows and
    // leaves the stored strips untouched.
    if (!FData || !Canvas) return;
    TlxBitmap top, bottom, left, right;
    MakeBorderImages(AWidth, AHeight, top, bottom, left, right);
    auto draw = [&](TlxBitmap& B, int DX, int DY) {
        if (B.Empty()) return;
        // Per-pixel alpha is switched on for each strip before drawing, and strips that came out
        // empty are not drawn.
        B.SetAlphaBlend(true);
        B.Draw(Canvas, DX, DY);
    };
    draw(top, X, Y);
    draw(bottom, X, Y + AHeight - bottom.Height());
    draw(left, X, Y + top.Height());
    draw(right, X + AWidth - right.Width(), Y + top.Height());
}
