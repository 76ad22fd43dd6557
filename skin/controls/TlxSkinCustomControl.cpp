/*
 * Gives the windowed skinned control its window region, its frame-path painting and its client
 * fill. The region is cut from the mask picture and rebuilt when the window is created, when the
 * bounds change and when a skin is applied. Painting takes the frame path when FForceBackground is
 * set and the control resizes both ways; otherwise it takes the base path. The frame path builds
 * four border strips, lets derived classes draw into the top strip through CreateSkinControlImage,
 * and fills the client through PaintSkinClient.
 */
#include "skin/controls/TlxSkinCustomControl.h"

#include "skin/controls/SkinControlMessages.h"
#include "skin/engine/SkinBorderImages.h"
#include "skin/engine/SkinImageCopy.h"

TlxSkinCustomControl::TlxSkinCustomControl(TComponent* AOwner) : TlxSkinCustomBase<TlxSkinControl>(AOwner) {}

void TlxSkinCustomControl::CheckControlsBackground() {
    // Each direct child gets WM_CHECKPARENTBG in turn.
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->Perform(WM_CHECKPARENTBG, 0, 0);
}

void TlxSkinCustomControl::SetControlRegion() {
    // Without a parent or a window handle nothing is done; CreateWnd calls this again once the
    // handle exists.
    if (!Parent() || !HandleAllocated()) return;
    HRGN region = nullptr;
    if (Skinned() && MaskPicture()) {
        int w = Width(), h = Height();
        // CalcSize is called for the current size before the region is cut from the mask.
        CalcSize(w, h);
        region = CreateSkinControlRgn(Geometry, Sized, MaskPicture());
    }
    // When there is no new region and the window holds none from this control, the call is
    // skipped.
    if (!region && !FRegionSet) return;
    // The window owns the region from here on and frees the one it held.
    SetWindowRgn(WindowHandle(), region, true);
    FRegionSet = region != nullptr;
}

void TlxSkinCustomControl::CreateWnd() {
    TlxSkinCustomBase::CreateWnd();
    // A newly created window holds no region, so the flag is reset before the region is rebuilt.
    FRegionSet = false;
    GetSkinData();
    SetControlRegion();
}

void TlxSkinCustomControl::DrawControl() {
    if (Skinned() && FForceBackground && ResizeMode() == TlxResizeMode::Both)
        PaintFrame();
    else
        TlxSkinCustomBase::DrawControl();
}

void TlxSkinCustomControl::CreateSkinControlImage(TBitmap& B, TBitmap* P, const TRect& R) {
    // On the frame path the background comes from PaintFrame, so it is not built into the image
    // here.
    if (FramePathDrawsBackground()) return;
    TlxSkinCustomBase::CreateSkinControlImage(B, P, R);
}

void TlxSkinCustomControl::BoundsSet(bool Changed) {
    if (Changed) {
        SetControlRegion();
        Invalidate();
    }
    // This runs even when the bounds did not change, so children of a stretched skin are rechecked
    // on every call.
    if (Skinned() && Geometry.StretchEffect) CheckControlsBackground();
}

void TlxSkinCustomControl::SkinApplied() {
    SetControlRegion();
    Invalidate();
}

void TlxSkinCustomControl::PaintFrame() {
    const TlxSkinGeometry& g = Geometry;
    const TlxSkinSize& s = Sized;
    TBitmap* picture = Picture();
    TBitmap top, left, right, bottom;
    CreateSkinBorderImages(g.LTPt, g.RTPt, g.LBPt, g.RBPt, g.ClRect, s.NewLTPoint, s.NewRTPoint, s.NewLBPoint,
                           s.NewRBPoint, s.NewClRect, &left, &top, &right, &bottom, picture, g.SkinRect,
                           Width(), Height(), g.LeftStretch, g.TopStretch, g.RightStretch, g.BottomStretch);
    // Derived controls draw into the top strip (the panel its caption).
    CreateControlSkinImage(top);
    TCanvas* c = Canvas();
    // The client is filled first, and the strips are drawn over it afterwards.
    if (FDrawbackground) PaintSkinClient(*c, Sized.NewClRect);
    c->Draw(0, 0, &top);
    c->Draw(0, top.Height(), &left);
    c->Draw(Width() - right.Width(), top.Height(), &right);
    c->Draw(0, Height() - bottom.Height(), &bottom);
}

void TlxSkinCustomControl::PaintSkinClient(TCanvas& C, const TRect& dest) {
    if (dest.IsEmpty()) return;
    TBitmap* P = Picture();
    const TRect& sr = Geometry.SkinRect;
    const TRect& cl = Geometry.ClRect;
    // The client part lies inside the skin rectangle at ClRect's offset. For example, SkinRect
    // left/top 10,20 and ClRect {3,4,50,30} give a source of {13,24,60,50}.
    TRect source{sr.Left + cl.Left, sr.Top + cl.Top, sr.Left + cl.Right, sr.Top + cl.Bottom};
    // A skin's rectangles are untrusted: read only what lies in the picture.
    if (P && !IntersectRect(source, source, {0, 0, P->Width(), P->Height()})) source = {};
    const int cw = source.Width();
    const int ch = source.Height();
    // With no picture, or a client part that lies wholly outside it, the button face colour fills
    // the destination.
    if (!P || cw <= 0 || ch <= 0) {
        C.Brush()->SetColor(clBtnFace);
        C.FillRect(dest);
        return;
    }
    TBitmap piece(cw, ch);
    piece.Canvas()->CopyRect({0, 0, cw, ch}, *P->Canvas(), source);
    const TRect all{0, 0, cw, ch};
    // Without a stretch effect the piece is tiled across the destination in both directions.
    if (!Geometry.StretchEffect) {
        SkinTileBoth(C, dest, *piece.Canvas(), all);
        return;
    }
    switch (Geometry.StretchType) {
    case lxstFull:
        SkinCopyPart(C, dest, *piece.Canvas(), all);
        break;
    // Horizontal: the piece is stretched to the destination's height, then tiled across its width.
    case lxstHorz: {
        TBitmap strip(cw, dest.Height());
        SkinCopyPart(*strip.Canvas(), {0, 0, cw, dest.Height()}, *piece.Canvas(), all);
        SkinTileHorz(C, dest, *strip.Canvas(), {0, 0, cw, dest.Height()});
        break;
    }
    // Vertical: the piece is stretched to the destination's width, then tiled down its height.
    case lxstVert: {
        TBitmap strip(dest.Width(), ch);
        SkinCopyPart(*strip.Canvas(), {0, 0, dest.Width(), ch}, *piece.Canvas(), all);
        SkinTileVert(C, dest, *strip.Canvas(), {0, 0, dest.Width(), ch});
        break;
    }
    }
}
