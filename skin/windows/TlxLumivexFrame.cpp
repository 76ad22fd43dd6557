// Frame layout and non-client painting of the form-skinning component: the
// geometry of the current size, the layout of the frame objects, the client
// rectangle, the window region from the skin's mask, the skinned and the
// default frame, and the client background.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/TCanvas.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/TApplication.h"
#include "skin/engine/InActiveEffect.h"
#include "skin/engine/SkinBorderImages.h"
#include "skin/engine/SkinRects.h"
#include "skin/engine/SkinRegions.h"
#include "skin/engine/SkinText.h"
#include "skin/engine/TlxLayerManager.h"
#include "skin/windows/SkinObjectSupport.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinAnimateObject.h"
#include "skin/windows/TlxSkinCaptionObject.h"
#include "skin/windows/TlxSkinStdButtonObject.h"

#include <algorithm>

namespace {

// Width of each side of the default frame: the outer three pixel rings drawn by PaintNCDefault,
// and the inset of its caption and client area.
constexpr int DefBorder = 3;
// The platform's small icon size (the system-menu button with ShowIcon).
constexpr int SmallIconSize = 16;

// Zero when the skin has no frame picture, so size differences computed against it equal the full
// form size.
int PictureWidth(const TlxSkinData* SD) {
    return SD->FPicture ? SD->FPicture->Width() : 0;
}
int PictureHeight(const TlxSkinData* SD) {
    return SD->FPicture ? SD->FPicture->Height() : 0;
}

// The command of a standard button or of an animation; false for the others.
bool CommandOf(TlxActiveSkinObject* O, TlxStdCommand& Command) {
    // Standard buttons and animations are the only objects the caption layout positions by
    // command.
    if (auto* s = dynamic_cast<TlxSkinStdButtonObject*>(O)) {
        Command = s->Command;
        return true;
    }
    if (auto* a = dynamic_cast<TlxSkinAnimateObject*>(O)) {
        Command = a->Command;
        return true;
    }
    return false;
}

// A canvas drawing on a device context it does not own.
class TDCCanvas {
public:
    // Attaches the borrowed DC for the lifetime of this object only.
    explicit TDCCanvas(HDC DC) { FCanvas.SetHandle(DC); }
    // Detaches before TCanvas is destroyed, so the canvas holds no handle beyond the scope;
    // releasing the DC stays with the caller.
    ~TDCCanvas() { FCanvas.SetHandle(nullptr); }
    TCanvas* operator->() { return &FCanvas; }
    TCanvas* Get() { return &FCanvas; }

private:
    TCanvas FCanvas;
};

} // namespace

// ---- Geometry

void TlxLumivex::LayOutFrame() {
    // Picks up the form's current size the first time, when no WM_NCCALCSIZE has set it yet.
    if (!FSkinnableForm) return;
    if (FFormWidth == 0 || FFormHeight == 0) {
        FFormWidth = FForm->Width();
        FFormHeight = FForm->Height();
    }
    if (HasSkin()) {
        CalcNewGeometry();
        CalcObjectRects();
        return;
    }
    // The default frame waits for a skin change to end.
    if (FSD && FSD->ChangeSkinDataProcess) return;
    // Default objects are created once, only when the list is empty and no skin support is
    // attached.
    if (ObjectList.empty() && !FSkinSupport) CreateDefaultObjects();
    CalcDefRects();
}

// Stretches the skin's frame geometry to the form. Points on the left or top keep their picture
// coordinates, and right or bottom ones move by the size difference. For example, a 200x100
// picture on a 300x150 form gives DW 100 and DH 50, so an RTPoint of (180, 20) becomes (280, 20).
void TlxLumivex::CalcNewGeometry() {
    if (FFormWidth == 0 || FFormHeight == 0) {
        FFormWidth = FForm->Width();
        FFormHeight = FForm->Height();
    }
    if (!HasSkin()) return;
    const TlxSkinData* sd = FSD;
    const int DW = FFormWidth - PictureWidth(sd), DH = FFormHeight - PictureHeight(sd);
    FFrame.LTPoint = sd->LTPoint;
    FFrame.RTPoint = {sd->RTPoint.X + DW, sd->RTPoint.Y};
    FFrame.LBPoint = {sd->LBPoint.X, sd->LBPoint.Y + DH};
    FFrame.RBPoint = {sd->RBPoint.X + DW, sd->RBPoint.Y + DH};
    FFrame.ClRect = {sd->ClRect.Left, sd->ClRect.Top, sd->ClRect.Right + DW, sd->ClRect.Bottom + DH};
    FFrame.CaptionRect = sd->CaptionRect;
    if (!IsNullRect(FFrame.CaptionRect)) FFrame.CaptionRect.Right += DW;
    FFrame.ButtonsRect = sd->ButtonsRect;
    // The button group follows the right edge only when it starts in the picture's right half.
    // With a 200-wide picture, buttons at Left 150 move to 250, while buttons at Left 10 stay at
    // the left.
    if (!IsNullRect(FFrame.ButtonsRect) && PictureWidth(sd) / 2 < FFrame.ButtonsRect.Left)
        OffsetRect(FFrame.ButtonsRect, DW, 0);
    FFrame.ButtonsInLeft = sd->CapButtonsInLeft;
    FFrame.ButtonsOffset = sd->ButtonsOffset;
    FFrame.HitTestLTPoint = sd->HitTestLTPoint;
    FFrame.HitTestRTPoint = {sd->HitTestRTPoint.X + DW, sd->HitTestRTPoint.Y};
    FFrame.HitTestLBPoint = {sd->HitTestLBPoint.X, sd->HitTestLBPoint.Y + DH};
    FFrame.HitTestRBPoint = {sd->HitTestRBPoint.X + DW, sd->HitTestRBPoint.Y + DH};
    FFrame.MaskRectArea = {sd->MaskRectArea.Left, sd->MaskRectArea.Top, sd->MaskRectArea.Right + DW,
                           sd->MaskRectArea.Bottom + DH};
}

// Maps a rectangle from picture coordinates to form coordinates by the corner zones it lies in. A
// rectangle wholly inside one corner is moved with that corner. A rectangle spanning two corners
// is stretched along the edge between them. Any other rectangle is returned unchanged. DX and DY
// come from the bottom-right corner, so they equal the DW and DH of CalcNewGeometry.
TRect TlxLumivex::MapSkinRect(const TRect& R) const {
    if (!HasSkin()) return R;
    const TlxSkinData* sd = FSD;
    const int PW = PictureWidth(sd), PH = PictureHeight(sd);
    const TRect LT{0, 0, sd->LTPoint.X, sd->LTPoint.Y};
    const TRect RT{sd->RTPoint.X, 0, PW, sd->RTPoint.Y};
    const TRect LB{0, sd->LBPoint.Y, sd->LBPoint.X, PH};
    const TRect RB{sd->RBPoint.X, sd->RBPoint.Y, PW, PH};
    const int DX = FFrame.RBPoint.X - sd->RBPoint.X, DY = FFrame.RBPoint.Y - sd->RBPoint.Y;
    TRect out = R;
    if (RectInRect(R, LT)) return out;
    if (RectInRect(R, RT)) {
        OffsetRect(out, DX, 0);
        return out;
    }
    if (RectInRect(R, LB)) {
        OffsetRect(out, 0, DY);
        return out;
    }
    if (RectInRect(R, RB)) {
        OffsetRect(out, DX, DY);
        return out;
    }
    const TPoint tl{R.Left, R.Top}, br{R.Right, R.Bottom};
    auto in = [](const TRect& Z, TPoint P) { return PtInRect(Z, P); };
    // Spans the top-left and bottom-right corners, so it grows in both directions (the client
    // area, for example).
    if (in(LT, tl) && in(RB, br)) {
        out.Right += DX;
        out.Bottom += DY;
    } else if (in(LT, tl) && in(RT, br)) {
        out.Right += DX;
    } else if (in(LB, tl) && in(RB, br)) {
        out.Right += DX;
        OffsetRect(out, 0, DY);
    } else if (in(LT, tl) && in(LB, br)) {
        out.Bottom += DY;
    } else if (in(RT, tl) && in(RB, br)) {
        OffsetRect(out, DX, 0);
        out.Bottom += DY;
    }
    return out;
}

// Objects with their own picture keep the rectangle laid out below. All other objects get their
// skin rectangle mapped into the form. CalcNewGeometry must run first, because both steps read
// FFrame.
void TlxLumivex::CalcObjectRects() {
    for (auto& o : ObjectList)
        if (!o->SkinRectInAPicture) o->ObjectRect = MapSkinRect(o->SkinRect);

    TRect layout;
    // The buttons rectangle is the anchor when the skin defines one. Otherwise the buttons are
    // packed into the caption rectangle, and the caption text is shrunk around them.
    if (!IsNullRect(FFrame.ButtonsRect))
        layout = FFrame.ButtonsRect;
    else if (!IsNullRect(FFrame.CaptionRect))
        layout = FFrame.CaptionRect;
    else
        return;
    int Y = layout.Top;

    auto candidate = [this](TlxStdCommand Command) -> TlxActiveSkinObject* {
        for (auto& o : ObjectList) {
            TlxStdCommand c;
            // Only the first visible object with its own picture is taken for each command, so
            // duplicates stay where the mapping put them.
            if (o->Visible && o->SkinRectInAPicture && CommandOf(o.get(), c) && c == Command) return o.get();
        }
        return nullptr;
    };
    auto sizeOf = [this](TlxActiveSkinObject* O, TlxStdCommand Command) {
        // With ShowIcon the system-menu button shows the small form icon, so it takes the icon's
        // size rather than its skin size.
        if (Command == cmSysMenu && FShowIcon && dynamic_cast<TlxSkinStdButtonObject*>(O))
            return TSize{SmallIconSize, SmallIconSize};
        return TSize{RectWidth(O->SkinRect), RectHeight(O->SkinRect)};
    };
    std::vector<TlxActiveSkinObject*> placed;
    // This order fixes the placement sequence: close lies outermost, then maximize, minimize,
    // roll-up and tray. Custom (cmDefault) buttons follow in list order.
    for (TlxStdCommand c : {cmClose, cmMaximize, cmMinimize, cmRollUp, cmMinimizeToTray})
        if (TlxActiveSkinObject* o = candidate(c)) placed.push_back(o);
    for (auto& o : ObjectList) {
        TlxStdCommand c;
        if (o->Visible && o->SkinRectInAPicture && CommandOf(o.get(), c) && c == cmDefault)
            placed.push_back(o.get());
    }
    TlxActiveSkinObject* sysMenu = candidate(cmSysMenu);
    TlxSkinCaptionObject* caption = nullptr;
    for (auto& o : ObjectList)
        if ((caption = dynamic_cast<TlxSkinCaptionObject*>(o.get())) != nullptr) break;

    if (!FFrame.ButtonsInLeft) {
        // Buttons are packed right to left. With layout.Right 280, 20-wide buttons and an offset
        // of 2, close gets 260..280 and maximize gets 238..258, which leaves X at 236.
        int X = layout.Right;
        for (TlxActiveSkinObject* o : placed) {
            TlxStdCommand c;
            CommandOf(o, c);
            TSize s = sizeOf(o, c);
            o->ObjectRect = {X - s.cx, Y, X, Y + s.cy};
            X = X - s.cx - FFrame.ButtonsOffset;
        }
        // The caption then ends at the left edge of the last button (238 in the example).
        if (IsNullRect(FFrame.ButtonsRect) && caption) caption->ObjectRect.Right = X + FFrame.ButtonsOffset;
        if (sysMenu) {
            TSize s = sizeOf(sysMenu, cmSysMenu);
            X = FFrame.CaptionRect.Left;
            // The system-menu button is centred vertically in the caption at its left edge, and
            // the caption text starts after it.
            int top = FFrame.CaptionRect.Top + RectHeight(FFrame.CaptionRect) / 2 - s.cy / 2;
            sysMenu->ObjectRect = {X, top, X + s.cx, top + s.cy};
            X = X + s.cx + FFrame.ButtonsOffset;
            if (caption) caption->ObjectRect.Left = X - FFrame.ButtonsOffset;
        }
    } else {
        int X = layout.Left;
        // With left-aligned buttons and no buttons rectangle, the system-menu button joins the row
        // after all the others.
        if (IsNullRect(FFrame.ButtonsRect) && sysMenu) placed.push_back(sysMenu);
        for (TlxActiveSkinObject* o : placed) {
            TlxStdCommand c;
            CommandOf(o, c);
            TSize s = sizeOf(o, c);
            o->ObjectRect = {X, Y, X + s.cx, Y + s.cy};
            X = X + s.cx + FFrame.ButtonsOffset;
        }
        // The caption starts one offset past the gap after the last button, so it keeps two
        // offsets of space.
        if (IsNullRect(FFrame.ButtonsRect) && caption) caption->ObjectRect.Left = X + FFrame.ButtonsOffset;
    }
}

void TlxLumivex::CalcDefRects() {
    if (ObjectList.empty()) return;
    const int S = IsToolWindow() ? 13 : 17;
    int X = FFormWidth - DefBorder;
    FFrame.DefCaptionRect = {DefBorder, DefBorder, X, GetDefCaptionHeight()};
    auto button = [this](TlxStdCommand Command) -> TlxActiveSkinObject* {
        for (auto& o : ObjectList)
            if (auto* s = dynamic_cast<TlxSkinStdButtonObject*>(o.get());
                s && s->Visible && s->SkinRectInAPicture && s->Command == Command)
                return s;
        return nullptr;
    };
    for (TlxStdCommand c : {cmClose, cmMaximize, cmMinimize, cmRollUp, cmMinimizeToTray})
        if (TlxActiveSkinObject* o = button(c)) {
            o->ObjectRect = {X - S, 4, X, 4 + S};
            X -= S;
        }
    FFrame.DefCaptionRect.Right = X;
    if (TlxActiveSkinObject* o = button(cmSysMenu)) {
        const int L = FFrame.DefCaptionRect.Left;
        const int W = FShowIcon ? SmallIconSize : S, H = FShowIcon ? SmallIconSize : S;
        o->ObjectRect = {L, 4, L + W, 4 + H};
        FFrame.DefCaptionRect.Left = L + W;
    }
}

// ---- Client rectangle and region

void TlxLumivex::WMNCCalcSize(TMessage& M) {
    // Result 0 with only rgrc[0] changed asks the system to keep the client area in the first
    // rectangle.
    auto* p = LParamToPtr<TNCCalcSizeParams>(M.LParam);
    M.Result = 0;
    if (!p) return;
    TRect& r = p->rgrc[0];
    if (!HasBorder()) return;
    // The proposed window rectangle is the new form size, so the layout is redone before the
    // client area is derived from it.
    FFormWidth = r.Width();
    FFormHeight = r.Height();
    LayOutFrame();
    if (HasSkin()) {
        const TlxSkinData* sd = FSD;
        r.Left += sd->ClRect.Left;
        r.Top += sd->ClRect.Top;
        // The right inset is the picture width minus ClRect.Right. For example, a 200-wide picture
        // with ClRect.Right 192 takes 8 pixels off the right.
        r.Right -= PictureWidth(sd) - sd->ClRect.Right;
        r.Bottom -= PictureHeight(sd) - sd->ClRect.Bottom;
    } else {
        r.Left += DefBorder;
        r.Top += GetDefCaptionHeight() + DefBorder;
        r.Right -= DefBorder;
        r.Bottom -= DefBorder;
    }
    // A form smaller than its frame would otherwise get an inverted client rectangle; it collapses
    // to zero size instead.
    r.Right = std::max(r.Right, r.Left);
    r.Bottom = std::max(r.Bottom, r.Top);
}

// Sets the window region. Without a skinnable bordered form the region is removed. Without a skin
// mask the region is the plain form rectangle. Otherwise it is built from the mask.
void TlxLumivex::SetFormRegion() {
    HWND h = FormHandle();
    if (!h) return;
    if (!FSkinnableForm || !HasBorder()) {
        SetWindowRgn(h, nullptr, true);
        return;
    }
    const bool skin = HasSkin();
    if (!skin || !FSD->FMask || FSD->FMask->Empty()) {
        // SetWindowRgn takes ownership of the region on success, so it is not deleted here.
        SetWindowRgn(h, CreateRectRgn(0, 0, FFormWidth, FFormHeight), true);
        if (!skin)
            for (TBitmap* b : {&RMTop, &RMBottom, &RMLeft, &RMRight})
                b->SetSize(0, 0);
        return;
    }
    const TlxSkinData* sd = FSD;
    CalcNewGeometry();
    // Cuts the mask into four border strips stretched to the form's geometry, the same way the
    // frame picture is stretched.
    CreateMaskBorderImages(sd->LTPoint, sd->RTPoint, sd->LBPoint, sd->RBPoint, sd->MaskRectArea,
                           FFrame.LTPoint, FFrame.RTPoint, FFrame.LBPoint, FFrame.RBPoint,
                           FFrame.MaskRectArea, sd->FMask.get(), &RMTop, &RMLeft, &RMRight, &RMBottom,
                           FFormWidth);
    // The inner mask area is fully opaque. Each non-empty strip adds its opaque pixels, offset to
    // its place around that area. Each strip's temporary region is freed after combining.
    HRGN rgn = CreateRectRgnIndirect(FFrame.MaskRectArea);
    auto add = [&rgn](const TBitmap& Strip, int X, int Y) {
        if (Strip.Empty()) return;
        HRGN part = nullptr;
        CreateRgnFromMask(part, &Strip);
        if (!part) return;
        OffsetRgn(part, X, Y);
        CombineRgn(rgn, rgn, part, RGN_OR);
        DeleteObject(part);
    };
    add(RMTop, 0, 0);
    add(RMBottom, 0, FFrame.MaskRectArea.Bottom);
    add(RMLeft, 0, FFrame.MaskRectArea.Top);
    add(RMRight, FFrame.MaskRectArea.Right, FFrame.MaskRectArea.Top);
    SetWindowRgn(h, rgn, true);
}

void TlxLumivex::UpdateFrame() {
    if (Designing() || !HasSkin()) return;
    LayOutFrame();
    SetFormRegion();
    // WM_NCPAINT is only useful when there is a skinnable border to paint.
    if (FSkinnableForm && HasBorder()) SendNCPaint();
    if (FSD->StretchEffect && FForm->HandleAllocated()) {
        RepaintForm();
        // With a stretched background only the form's direct windowed children with handles get
        // WM_CHECKPARENTBG; nested controls are not reached here.
        for (int i = 0; i < FForm->ControlCount(); ++i)
            if (auto* w = dynamic_cast<TWinControl*>(FForm->Controls(i)); w && w->HandleAllocated())
                SendMessage(w->Handle(), WM_CHECKPARENTBG);
    }
}

// ---- Painting the frame

namespace {

// Draws AObject as if its ObjectRect were moved by DX, DY.
void DrawObjectOffset(TlxActiveSkinObject* AObject, TCanvas* C, int DX, int DY, bool UpDate = false) {
    TPoint old;
    // The origin change shifts all drawing by DX, DY without touching ObjectRect, and the saved
    // origin is restored afterwards.
    OffsetViewportOrgEx(C->Handle(), DX, DY, &old);
    AObject->Draw(C, UpDate);
    SetViewportOrgEx(C->Handle(), old.X, old.Y, nullptr);
}

} // namespace

void TlxLumivex::WMNCPaint(TMessage& M) {
    // The frame is painted entirely here, so the default handler is never called.
    M.Result = 0;
    if (!HasBorder()) return;
    if (HasSkin())
        PaintNCSkin(nullptr, false);
    else if (!FStopPainting)
        PaintNCDefault(nullptr, false);
}

void TlxLumivex::PaintNCSkin(HDC ADC, bool AUseExternalDC) {
    // Skipped below the skin's minimum size, where the border images could not be built.
    if (!HasSkin() || FFormWidth < GetMinWidth() || FFormHeight < GetMinHeight()) return;
    HWND h = FormHandle();
    // With an external DC the caller keeps ownership; otherwise the window DC is taken here and
    // released at the end.
    HDC dc = AUseExternalDC ? ADC : (h ? GetWindowDC(h) : nullptr);
    if (!dc) return;

    const TlxSkinData* sd = FSD;
    const bool active = GetFormActive();
    // The inactive picture is used only when the form is inactive and the skin supplies a
    // non-empty one.
    TBitmap* source = (!active && sd->FInActivePicture && !sd->FInActivePicture->Empty())
                          ? sd->FInActivePicture.get()
                          : sd->FPicture.get();
    TBitmap left, top, right, bottom;
    if (source) {
        // Builds the four border strips off screen, stretched from the picture's geometry to the
        // form's. Objects are drawn into these strips before anything reaches the screen.
        CreateSkinBorderImages(sd->LTPoint, sd->RTPoint, sd->LBPoint, sd->RBPoint, sd->ClRect, FFrame.LTPoint,
                               FFrame.RTPoint, FFrame.LBPoint, FFrame.RBPoint, FFrame.ClRect, &left, &top,
                               &right, &bottom, source, {0, 0, source->Width(), source->Height()}, FFormWidth,
                               FFormHeight, sd->LeftStretch, sd->TopStretch, sd->RightStretch,
                               sd->BottomStretch);
    }
    for (auto& o : ObjectList) {
        if (!o->Visible) continue;
        if (o->ObjectRect.Bottom > FFrame.ClRect.Top && !bottom.Empty()) {
            // The bottom strip starts at the client's bottom edge.
            DrawObjectOffset(o.get(), bottom.Canvas(), 0, -FFrame.ClRect.Bottom);
        } else if (!top.Empty()) {
            o->Draw(top.Canvas(), false);
        }
    }
    // The client area is excluded so the frame never paints over the children. SaveDC/RestoreDC
    // undo that clip, which matters for a caller's external DC.
    const int saved = SaveDC(dc);
    if (!IsNullRect(FFrame.ClRect))
        ExcludeClipRect(dc, FFrame.ClRect.Left, FFrame.ClRect.Top, FFrame.ClRect.Right, FFrame.ClRect.Bottom);
    // Skins without a prepared inactive picture get the inactive look by an effect applied to the
    // strips.
    if (!active && sd->AutoRenderingInActiveImage)
        for (TBitmap* b : {&top, &left, &right, &bottom})
            ApplyInActiveEffect(*b, sd->InActiveEffect);
    {
        TDCCanvas c(dc);
        if (!top.Empty()) c->Draw(0, 0, &top);
        // Left and right strips start below the top strip, and the bottom strip is aligned to the
        // form's bottom edge.
        if (!left.Empty()) c->Draw(0, top.Height(), &left);
        if (!right.Empty()) c->Draw(FFormWidth - right.Width(), top.Height(), &right);
        if (!bottom.Empty()) c->Draw(0, FFormHeight - bottom.Height(), &bottom);
    }
    RestoreDC(dc, saved);
    if (!AUseExternalDC) ReleaseDC(h, dc);
}

void TlxLumivex::PaintNCDefault(HDC ADC, bool AUseExternalDC) {
    // Nothing is painted while a skin change is in progress, matching LayOutFrame.
    if (FSD && FSD->ChangeSkinDataProcess) return;
    HWND h = FormHandle();
    HDC dc = AUseExternalDC ? ADC : (h ? GetWindowDC(h) : nullptr);
    if (!dc) return;

    const int CH = GetDefCaptionHeight();
    // The caption bitmap covers the caption inside the border, so caption rectangles are shifted
    // left by DefBorder. L and R are the margins taken by the system-menu button and the
    // right-hand buttons.
    TBitmap cap(std::max(0, FFormWidth - 2 * DefBorder), CH);
    TCanvas* cc = cap.Canvas();
    cc->Brush()->SetColor(clBtnFace);
    cc->FillRect({0, 0, cap.Width(), cap.Height()});
    const int L = FFrame.DefCaptionRect.Left - DefBorder;
    const int R = cap.Width() - FFrame.DefCaptionRect.Right;
    // Alternating highlight and shadow lines form a band across the caption between the buttons:
    // CH - 5 lines from y 2, or 15 lines for a caption height of 20.
    if (CH - 4 > 1) {
        for (int i = 0; i < CH - 5; ++i) {
            cc->Pen()->SetColor(i % 2 == 0 ? clBtnHighlight : clBtnShadow);
            cc->MoveTo(L + 2, 2 + i);
            cc->LineTo(cap.Width() - R - 6, 2 + i);
        }
    }
    const bool active = GetFormActive();
    cc->SetFont(active ? FDefCaptionFont : FDefInActiveCaptionFont);
    std::string text = CaptionText(this);
    // A handler takes over caption drawing entirely and receives the text area between the
    // buttons.
    if (OnCaptionPaint) {
        OnCaptionPaint(cc, {L, 0, cap.Width() - R - 3, CH}, active);
    } else if (!text.empty()) {
        const int avail = cap.Width() - L - R;
        // The text is cut to the space between the buttons, then measured with DT_CALCRECT so it
        // can be centred.
        CutTextToWidthW(cc, text, avail);
        TRect tr{0, 0, 0, 0};
        DrawWideText(cc, text, tr, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        const int tw = RectWidth(tr), th = RectHeight(tr);
        const int x = L + avail / 2 - (tw + 5) / 2;
        const int y = CH / 2 - th / 2;
        TRect r{x, y, x + tw, y + th};
        // A face-coloured box two pixels larger than the text clears the band behind the text,
        // then the text is drawn transparently over it.
        cc->FillRect({r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2});
        cc->Brush()->SetStyle(bsClear);
        DrawWideText(cc, text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        cc->Brush()->SetStyle(bsSolid);
    }
    // The caption bitmap starts inside the border.
    for (auto& o : ObjectList)
        if (o->Visible) DrawObjectOffset(o.get(), cc, -DefBorder, -DefBorder, true);

    const int saved = SaveDC(dc);
    // Everything except the border and caption is clipped out, so the client area keeps its own
    // painting.
    ExcludeClipRect(dc, DefBorder, CH + DefBorder, FFormWidth - DefBorder, FFormHeight - DefBorder);
    {
        TDCCanvas c(dc);
        if (!cap.Empty()) c->Draw(DefBorder, DefBorder, &cap);
        // Three rings, outside in.
        const TColor rings[3][2] = {
            {cl3DLight, cl3DDkShadow}, {clBtnHighlight, clBtnShadow}, {clBtnFace, clBtnFace}};
        for (int i = 0; i < 3; ++i) {
            // Ring i runs i pixels in: light colour on the left and top, dark colour on the right
            // and bottom. The final LineTo goes to l - 1 because LineTo omits its end point, which
            // leaves the bottom-left pixel drawn.
            const int l = i, t = i, r = FFormWidth - 1 - i, b = FFormHeight - 1 - i;
            c->Pen()->SetColor(rings[i][0]);
            c->MoveTo(l, b);
            c->LineTo(l, t);
            c->LineTo(r, t);
            c->Pen()->SetColor(rings[i][1]);
            c->LineTo(r, b);
            c->LineTo(l - 1, b);
        }
    }
    RestoreDC(dc, saved);
    if (!AUseExternalDC) ReleaseDC(h, dc);
}

// Redraws a single object straight onto the window DC, for example after its state changes,
// without repainting the whole frame.
void TlxLumivex::DrawSkinObject(TlxActiveSkinObject* AObject) {
    HWND h = FormHandle();
    if (!AObject || !h || !HasBorder() || !FSkinnableForm) return;
    HDC dc = GetWindowDC(h);
    if (!dc) return;
    {
        TDCCanvas c(dc);
        if (!FSkinSupport) {
            // The default frame's buttons lie on its caption bitmap, drawn at (3, 3).
            AObject->Draw(c.Get(), true);
        } else {
            AObject->Draw(c.Get(), true);
        }
    }
    ReleaseDC(h, dc);
}

void TlxLumivex::WMNCActivate(TMessage& M) {
    // Layer popups are hidden on any activation change.
    if (FLayerManager->IsVisible) FLayerManager->Hide();
    if (FMenuLayerManager->IsVisible) FMenuLayerManager->Hide();
    FFormActive = M.WParam != 0;
    if (!FFormActive) TestActive(-1, -1, false);
    // MDI children pass the message to the previous handler. Other forms answer 1 themselves and
    // paint their own frame.
    if (IsMDIChild())
        CallOld(M);
    else
        M.Result = 1;
    if (HasBorder()) {
        SendNCPaint();
        UpdateCaptionActive(true);
    } else {
        UpdateCaptionActive(false);
    }
    // While an MDI child is maximized, the main form's frame is repainted too.
    if (IsMaximizedMDIChild())
        if (TCustomForm* main = Application ? Application->MainForm() : nullptr;
            main && main->HandleAllocated())
            SendMessage(main->WindowHandle(), WM_NCPAINT, 1);
    // The client's inactive effect is applied only to visible forms that have it enabled: hidden
    // when the form activates, shown when it deactivates.
    if (FForm->Visible() && FClientInActiveEffect) {
        if (FFormActive)
            HideClientInActiveEffect();
        else
            ShowClientInActiveEffect();
    }
    if (IsMDIChild()) MDIChildActivated();
}

// ---- Client background

void TlxLumivex::WMEraseBkgnd(TMessage& M) {
    // Result 1 reports the background as erased, even when nothing is painted, so the system does
    // not erase it again.
    M.Result = 1;
    auto dc = reinterpret_cast<HDC>(M.WParam);
    // An MDI parent's client area is its client window's, except while the
    // inactive snapshot is taken.
    if (!dc || (IsMDIForm() && !FClientInActiveDraw)) return;
    // Chooses the background source. Without a skin it is plain face colour. Otherwise it is the
    // ribbon MDI background picture when one is set, else the frame picture's client part when no
    // background picture index is set, else the background picture.
    if (!HasSkin())
        PaintBGDefault(dc);
    else if (FUseRibbon && FSD->MDIBGPictureIndex != -1)
        PaintBG3(dc);
    else if (FSD->BGPictureIndex == -1)
        PaintBG(dc);
    else
        PaintBG2(dc);
}

void TlxLumivex::PaintBGDefault(HDC DC) {
    TDCCanvas c(DC);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(FForm->ClientRect());
    PaintLogo(c.Get(), FForm->ClientRect());
}

namespace {

// Picture B over the client of W x H: stretched, stretched in strips, or tiled.
void DrawBackground(TCanvas* C, TBitmap* B, int W, int H, bool Stretch, TlxStretchType Type) {
    // An empty picture or a zero-sized client draws nothing. The checks also keep the tile
    // divisions below away from zero.
    if (!B || B->Empty() || W <= 0 || H <= 0) return;
    if (Stretch) {
        switch (Type) {
        case lxstFull:
            C->StretchDraw({0, 0, W, H}, B);
            return;
        case lxstHorz: {
            TBitmap strip(B->Width(), H);
            strip.Canvas()->StretchDraw({0, 0, B->Width(), H}, B);
            // W / width + 1 tiles always reach the right edge; the last tile is clipped by the
            // canvas.
            for (int i = 0; i <= W / strip.Width(); ++i)
                C->Draw(i * strip.Width(), 0, &strip);
            return;
        }
        case lxstVert: {
            TBitmap strip(W, B->Height());
            strip.Canvas()->StretchDraw({0, 0, W, B->Height()}, B);
            for (int i = 0; i <= H / strip.Height(); ++i)
                C->Draw(0, i * strip.Height(), &strip);
            return;
        }
        }
    }
    // Without stretching, the picture is tiled in both directions, with one extra row and column
    // to cover any remainder.
    for (int y = 0; y <= H / B->Height(); ++y)
        for (int x = 0; x <= W / B->Width(); ++x)
            C->Draw(x * B->Width(), y * B->Height(), B);
}

} // namespace

// Uses the part of the frame picture under the skin's client rectangle as the background. Face
// colour is used when there is no client rectangle or no picture.
void TlxLumivex::PaintBG(HDC DC) {
    TDCCanvas c(DC);
    const TRect client = FForm->ClientRect();
    const TlxSkinData* sd = FSD;
    TBitmap* picture = sd->FPicture.get();
    if (IsNullRect(sd->ClRect) || !picture) {
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(client);
        return;
    }
    // The client part of the frame picture, clipped to the picture.
    TRect src = sd->ClRect;
    // Keeps the copy within the picture when the skin's client rectangle reaches past it.
    IntersectRect(src, src, {0, 0, picture->Width(), picture->Height()});
    if (!IsNullRect(src) && !IsNullRect(client)) {
        TBitmap B(RectWidth(src), RectHeight(src));
        B.Canvas()->CopyRect({0, 0, B.Width(), B.Height()}, *picture->Canvas(), src);
        DrawBackground(c.Get(), &B, client.Width(), client.Height(), sd->StretchEffect, sd->StretchType);
    }
    PaintLogo(c.Get(), client);
}

void TlxLumivex::PaintBG2(HDC DC) {
    TDCCanvas c(DC);
    const TRect client = FForm->ClientRect();
    DrawBackground(c.Get(), FSD->ActivePicture(FSD->BGPictureIndex), client.Width(), client.Height(),
                   FSD->StretchEffect, FSD->StretchType);
    PaintLogo(c.Get(), client);
}

void TlxLumivex::PaintBG3(HDC DC) {
    TDCCanvas c(DC);
    const TRect client = FForm->ClientRect();
    DrawBackground(c.Get(), FSD->ActivePicture(FSD->MDIBGPictureIndex), client.Width(), client.Height(),
                   FSD->MDIBGStretchEffect, FSD->MDIBGStretchType);
    PaintLogo(c.Get(), client);
}

void TlxLumivex::PaintLogo(TCanvas* Canvas, const TRect& Client) {
    if (FLogoBitMap.Empty()) return;
    // Transparency is set on a copy, so the stored logo is left unchanged.
    TBitmap logo(FLogoBitMap);
    logo.SetTransparent(FLogoBitMapTransparent);
    // Centred in the client area. A logo larger than the client is pinned to the top-left corner
    // instead of going negative.
    const int x = std::max(0, Client.Width() / 2 - logo.Width() / 2);
    const int y = std::max(0, Client.Height() / 2 - logo.Height() / 2);
    Canvas->Draw(x, y, &logo);
}

namespace {

// The system's default application icon: a small window in the system colours.
TBitmap DefaultApplicationIcon() {
    TBitmap icon(SmallIconSize, SmallIconSize);
    icon.SetPixelFormat(pf32bit);
    icon.Fill(0);
    auto fill = [&icon](const TRect& R, TColor C) {
        const uint32_t rgb = static_cast<uint32_t>(ColorToRGB(C));
        // ColorToRGB yields red in the low byte. The bytes are reordered to the bitmap's pixel
        // layout with full alpha, and pixels outside the filled rectangles stay fully transparent
        // from Fill(0).
        const uint32_t pixel = 0xFF000000 | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                icon.ScanLine(y)[x] = pixel;
    };
    // A shadow outline, a window-coloured body, and a caption-coloured band along the top three
    // rows of the body.
    fill({1, 2, SmallIconSize - 1, SmallIconSize - 2}, clBtnShadow);
    fill({2, 3, SmallIconSize - 2, SmallIconSize - 3}, clWindow);
    fill({2, 3, SmallIconSize - 2, 6}, clActiveCaption);
    return icon;
}

} // namespace

TBitmap TlxLumivex::SmallFormIcon() const {
    // Falls back from the form's icon to the application's icon, then to a drawn default icon.
    const TBitmap* source = FForm->Icon();
    if (source->Empty() && Application) source = Application->Icon();
    TBitmap fallback;
    if (source->Empty()) {
        fallback = DefaultApplicationIcon();
        source = &fallback;
    }
    TBitmap icon(SmallIconSize, SmallIconSize);
    icon.SetPixelFormat(pf32bit);
    icon.SetAlphaFormat(afDefined);
    // Nearest source pixel; a picture without alpha is opaque.
    const int sw = source->Width(), sh = source->Height();
    // A source without alpha has alpha 0 in every pixel, so it is forced opaque.
    const uint32_t opaque = source->HasAlpha() ? 0 : 0xFF000000;
    for (int v = 0; v < SmallIconSize; ++v) {
        // Samples the centre of each 1/16 cell. A 32-pixel source maps rows 0 and 15 to rows 1 and
        // 31. A 16-pixel source maps each row to itself, since (2v+1)·16/32 rounds down to v.
        const uint32_t* from = source->ScanLine((2 * v + 1) * sh / (2 * SmallIconSize));
        uint32_t* to = icon.ScanLine(v);
        for (int u = 0; u < SmallIconSize; ++u)
            to[u] = from[(2 * u + 1) * sw / (2 * SmallIconSize)] | opaque;
    }
    return icon;
}

void TlxLumivex::DrawFormIcon(TCanvas* Cnvs, int X, int Y) const {
    TBitmap icon = SmallFormIcon();
    Cnvs->Draw(X, Y, &icon);
}
