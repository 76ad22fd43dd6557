// Painting: update regions, paint messages, device contexts on the top-level
// back buffers, window regions, the built-in frame, and presenting to the
// backend.

#include "platform/win/WinInternal.h"

#include "platform/gdi/TBitmap.h"
#include "platform/gdi/Text.h"

#include <algorithm>

namespace {

// Where a window's corner lies in its top-level window's back buffer.
TPoint OriginInTop(const TWindow* w) {
    // Each step adds a child's corner, which is in its parent's client coordinates, plus that
    // parent's client offset within its own window. For example, a child at (10,5) in a top-level
    // window whose client area starts at (4,24) gives (14,29). The loop stops at the first window
    // that is not a child, whose corner is the buffer's corner.
    TPoint p{0, 0};
    for (; w->IsChild(); w = w->Parent) {
        p.X += w->WindowRect.Left + w->Parent->ClientRect.Left;
        p.Y += w->WindowRect.Top + w->Parent->ClientRect.Top;
    }
    return p;
}

// Region is kept relative to the window's own corner, so it is shifted by the same origin before
// it narrows the window's rectangle.
TRegion ShapeInTop(const TWindow* w) {
    TPoint o = OriginInTop(w);
    TRegion r(Bounds(o.X, o.Y, w->WindowRect.Width(), w->WindowRect.Height()));
    if (w->Region) {
        TRegion shape = *w->Region;
        shape.Offset(o.X, o.Y);
        r = r.Intersect(shape);
    }
    return r;
}

// ClientRect is relative to the window's corner, so shifting it by that corner's buffer position
// puts the client area in buffer coordinates.
TRect ClientInTop(const TWindow* w) {
    TPoint o = OriginInTop(w);
    TRect c = w->ClientRect;
    OffsetRect(c, o.X, o.Y);
    return c;
}

// The pixels of the window (client area only, or the whole window) that
// show, in back-buffer coordinates: inside every parent's client area,
// outside the siblings above it, outside its children when it clips them.
TRegion VisibleRegion(const TWindow* w, bool clientOnly) {
    TRegion vis = ShapeInTop(w);
    if (clientOnly) vis = vis.Intersect(ClientInTop(w));
    // Only a window with WS_CLIPCHILDREN loses its visible children's pixels; a window without it
    // draws under them.
    if (w->Style & WS_CLIPCHILDREN)
        for (TWindow* c : w->Children)
            if (c->Visible()) vis = vis.Subtract(ShapeInTop(c));
    // At each level the area is cut to the parent's client area and shape, and the siblings listed
    // before x are removed. The break at x means Children is read front to back as top to bottom.
    for (const TWindow* x = w; x->IsChild(); x = x->Parent) {
        const TWindow* p = x->Parent;
        vis = vis.Intersect(ClientInTop(p)).Intersect(ShapeInTop(p));
        for (TWindow* s : p->Children) {
            if (s == x) break;
            if (s->Visible()) vis = vis.Subtract(ShapeInTop(s));
        }
    }
    return vis;
}

// The walk covers the window and each ancestor up to its top-level window, and stops after the
// first non-child; a null window reaches the end and counts as showing.
bool ShowsOnScreen(const TWindow* w) {
    for (; w; w = w->IsChild() ? w->Parent : nullptr) {
        if (!w->Visible()) return false;
        if (w->IsTopLevel() && w->ShowState == TShowState::ssMinimized) return false;
    }
    return true;
}

// The caret shows only in what is presented (inverted pixels over a copy),
// so the back buffer never holds it and painting needs no care for it.
bool CaretRectInTop(TWindow* top, TRect& out, TRegion& clip) {
    auto& ws = WS();
    TWindow* cw = W(ws.FCaretWnd);
    // Every condition must hold: the caret window exists, the caret is visible, FCaretPhase is
    // set, the caret lies in this top-level window and its window shows.
    if (!cw || !CaretVisible() || !ws.FCaretPhase || TopLevelOf(cw) != top || !ShowsOnScreen(cw))
        return false;
    TPoint o = OriginInTop(cw);
    out = ws.FCaretRect;
    // FCaretRect is in the caret window's client coordinates. For example, caret (2,0,3,16) in a
    // window at (14,29) with its client at (0,0) becomes (16,29,17,45).
    OffsetRect(out, o.X + cw->ClientRect.Left, o.Y + cw->ClientRect.Top);
    // The clip keeps the inversion off parent and sibling pixels that overlap the caret rect.
    clip = VisibleRegion(cw, true);
    return true;
}

void Present(TWindow* w, const TRect& dirtyInTop) {
    TWindow* top = TopLevelOf(w);
    // The back buffer keeps what was drawn even when nothing is presented, so a later present
    // shows it.
    if (!top || !top->Surface || !top->BackBuffer || !ShowsOnScreen(top)) return;
    TRect caret;
    TRegion clip;
    if (!CaretRectInTop(top, caret, clip)) {
        top->Surface->Present(*top->BackBuffer, dirtyInTop);
        return;
    }
    // The caret's pixels are inverted in the back buffer for the present
    // and inverted back after it: a copy of the whole window for each
    // caret move cost a key in an edit milliseconds.
    TBitmap& shown = *top->BackBuffer;
    // Only pixels that are both inside the caret rect and visible in the caret window are flipped.
    const TRegion area = clip.Intersect(caret);
    auto invert = [&] {
        // Each rect is clamped to the bitmap's bounds, so a caret partly outside the buffer
        // touches only pixels inside it.
        for (const TRect& r : area.Rects())
            for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, shown.Height()); ++y)
                for (int x = std::max(r.Left, 0); x < std::min(r.Right, shown.Width()); ++x)
                    shown.ScanLine(y)[x] ^= 0x00FFFFFFu;
    };
    // XOR is its own inverse, so the second call restores the buffer bit for bit, provided nothing
    // draws in between and both calls use the same area.
    invert();
    TRect dirty;
    // The presented rect grows to cover the caret, so the caret shows even when the dirty area
    // missed it.
    UnionRect(dirty, dirtyInTop, caret);
    top->Surface->Present(shown, dirty);
    invert();
}

// Adds area (client coordinates of w) to w's update region and, for windows
// that do not clip their children, to the children under it.
void AddInvalid(TWindow* w, const TRegion& area, uint32_t flags) {
    // The area is clipped to the client rect first, so nothing outside the client reaches this
    // update region or the children.
    TRect client = Rect(0, 0, w->ClientRect.Width(), w->ClientRect.Height());
    TRegion a = area.Intersect(client);
    if (flags & RDW_INVALIDATE) {
        w->UpdateRegion = w->UpdateRegion.Union(a);
        if (flags & RDW_ERASE) w->ErasePending = true;
        if (flags & RDW_FRAME) w->NcPaintPending = true;
        if (flags & RDW_INTERNALPAINT) w->InternalPaint = true;
    }
    if (flags & RDW_VALIDATE) {
        w->UpdateRegion = w->UpdateRegion.Subtract(a);
        if (flags & RDW_NOFRAME) w->NcPaintPending = false;
        if (flags & RDW_NOERASE) w->ErasePending = false;
        if (flags & RDW_NOINTERNALPAINT) w->InternalPaint = false;
        // An empty update region leaves nothing to erase, so a pending erase is dropped.
        // NcPaintPending and InternalPaint are kept, and either one still makes the window need
        // painting.
        if (w->UpdateRegion.IsEmpty()) w->ErasePending = false;
    }
    // Validation recurses under the same rule as invalidation. Without RDW_ALLCHILDREN, a window
    // that clips its children passes nothing to them.
    bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->Style & WS_CLIPCHILDREN));
    if (!children) return;
    for (TWindow* c : w->Children) {
        if (!c->Visible()) continue;
        TRegion ca = a;
        // A child's WindowRect is in the parent's client coordinates. For example, area
        // (20,20,40,40) over a child at (10,10) becomes (10,10,30,30) in the child's window
        // coordinates.
        ca.Offset(-c->WindowRect.Left, -c->WindowRect.Top);
        TRect cr = Rect(0, 0, c->WindowRect.Width(), c->WindowRect.Height());
        if (!ca.Intersects(cr)) continue;
        // The part over the child's frame asks for its frame to be painted.
        uint32_t cf = flags;
        // The part of the area that lies inside the child's window but outside its client rect
        // falls on its frame.
        TRegion frame = ca.Intersect(cr).Subtract(TRegion(c->ClientRect));
        if ((flags & RDW_INVALIDATE) && !frame.IsEmpty()) cf |= RDW_FRAME;
        // The area is shifted once more into the child's client coordinates, which the recursive
        // call expects and clips to.
        ca.Offset(-c->ClientRect.Left, -c->ClientRect.Top);
        AddInvalid(c, ca, cf);
    }
}

bool NeedsPaint(const TWindow* w) {
    // A pending erase alone does not make a window need WM_PAINT.
    return !w->UpdateRegion.IsEmpty() || w->NcPaintPending || w->InternalPaint;
}

} // namespace

LRESULT SendPaint(HWND wnd) {
    TWindow* w = W(wnd);
    if (!w) return 0;
    // BeginPaint increments PaintSerial, so an unchanged serial after the send means the handler
    // never began painting.
    uint64_t serial = w->PaintSerial;
    LRESULT r = SendMessage(wnd, WM_PAINT);
    // A handler that never began painting would get WM_PAINT for ever.
    if ((w = W(wnd)) != nullptr && w->PaintSerial == serial) DropPaintState(w);
    return r;
}

namespace {

// The search is depth-first, in list order, parents before children. Hidden, destroying and
// minimized top-level windows are skipped together with their subtrees.
TWindow* FindPaintTarget(const std::vector<TWindow*>& list) {
    for (TWindow* w : list) {
        if (!w->Visible() || w->Destroying || (w->IsTopLevel() && w->ShowState == TShowState::ssMinimized))
            continue;
        // A window whose content was given through UpdateLayeredWindow has its paint state
        // dropped, and its children are not searched.
        if (w->ContentGiven) {
            DropPaintState(w);
            continue;
        }
        if (NeedsPaint(w)) return w;
        if (TWindow* c = FindPaintTarget(w->Children)) return c;
    }
    return nullptr;
}

void UpdateTree(HWND wnd, bool children) {
    TWindow* w = W(wnd);
    if (!w || !ShowsOnScreen(w)) return;
    // This window paints before its children, so they draw over it.
    if (NeedsPaint(w)) SendPaint(wnd);
    if (!children || !(w = W(wnd))) return;
    // The handles are copied and each is looked up again in the recursion, because a paint handler
    // may create or destroy children while the walk runs.
    std::vector<HWND> kids;
    for (TWindow* c : w->Children)
        kids.push_back(c->Handle);
    for (HWND k : kids)
        UpdateTree(k, true);
}

HDC MakeDC(TWindow* w, bool clientOnly, const TRegion* limit) {
    TWindow* top = TopLevelOf(w);
    if (!top) return nullptr;
    // A window never shown has no pixels yet: its context draws nowhere, as
    // its clip is empty, and measures as any other.
    if (!top->BackBuffer) top->BackBuffer = std::make_unique<TBitmap>();
    auto* dc = new TDeviceContext(top->BackBuffer.get());
    TPoint o = OriginInTop(w);
    // For a client context the origin moves to the client corner, so drawing at (0,0) lands on the
    // first client pixel.
    if (clientOnly) o = {o.X + w->ClientRect.Left, o.Y + w->ClientRect.Top};
    dc->SetDeviceOrigin(o);
    // A window that does not show gets an empty clip. The optional limit narrows the clip further.
    TRegion clip = ShowsOnScreen(w) ? VisibleRegion(w, clientOnly) : TRegion();
    if (limit) clip = clip.Intersect(*limit);
    dc->SetSystemClip(&clip);
    return dc;
}

// DCs handed out, with the window each belongs to.
struct TDcRecord {
    HDC Dc;
    HWND Wnd;
};
// BeginPaint, GetDC and GetWindowDC record each context here, and FreeDC or ReleaseAllDCs removes
// it. FreeDC ignores a context that is not found.
std::vector<TDcRecord> GDcs;

void FreeDC(HDC dc) {
    auto it = std::find_if(GDcs.begin(), GDcs.end(), [dc](auto& r) { return r.Dc == dc; });
    if (it == GDcs.end()) return;
    HWND wnd = it->Wnd;
    GDcs.erase(it);
    // The clip is read before the delete. The bounds of the clip are presented, not the bounds of
    // what was actually drawn.
    TRegion drawn = dc->EffectiveClip();
    delete dc;
    // The window is looked up by handle because it may be gone by the time the context is
    // released.
    if (TWindow* w = W(wnd)) Present(w, drawn.Bounds());
}

} // namespace

bool PointInWindowShape(const TWindow* w, TPoint screenPt) {
    TRect r = ScreenWindowRect(w);
    if (!r.Contains(screenPt)) return false;
    // Region is in window coordinates, so the point is made relative to the window's screen
    // corner.
    return !w->Region || w->Region->Contains(screenPt.X - r.Left, screenPt.Y - r.Top);
}

namespace {

// Sizes the back buffer to the window, a fresh raster repainted whole.
void SizeBackBuffer(TWindow* w) {
    const TRect screen = ScreenWindowRect(w);
    if (!w->BackBuffer) w->BackBuffer = std::make_unique<TBitmap>();
    // When the size is unchanged the function returns without invalidating, so repeated syncs
    // cause no repaint.
    if (w->BackBuffer->Width() == screen.Width() && w->BackBuffer->Height() == screen.Height()) return;
    w->BackBuffer->SetPixelFormat(pf32bit);
    w->BackBuffer->SetSize(screen.Width(), screen.Height());
    // Only real resizes are counted; GetWindowBackBufferSizings reports the count.
    ++w->BackBufferSizings;
    // Content is kept where it fits; the window repaints anyway.
    InvalidateWhole(w, true, true);
}

} // namespace

void SyncSurface(TWindow* w) {
    // Only top-level windows get surfaces; child windows draw into their top-level window's
    // buffer.
    if (!w->IsTopLevel() || w->Destroying) return;
    auto& ws = WS();
    TRect screen = ScreenWindowRect(w);
    if (!w->Surface) {
        TSurfaceParams p;
        // WS_EX_TOOLWINDOW takes precedence over WS_POPUP; a window with neither gets skNormal.
        p.Kind = (w->ExStyle & WS_EX_TOOLWINDOW) ? TSurfaceKind::skTool
                 : (w->Style & WS_POPUP)         ? TSurfaceKind::skPopup
                                                 : TSurfaceKind::skNormal;
        p.Bounds = screen;
        p.Topmost = (w->ExStyle & WS_EX_TOPMOST) != 0;
        p.Title = w->Text;
        w->Surface = ws.Backend().CreateSurface(w->Handle, p);
        // When the backend gives no surface, nothing else is synced.
        if (!w->Surface) return;
        // A region set before the surface existed is applied now.
        if (w->Region) w->Surface->SetShape(&*w->Region);
    }
    // A hidden window keeps the buffer it had: a form laid out, skinned and
    // moved before it is shown fills no buffer of each passing size.
    if (w->Visible() && w->ShowState != TShowState::ssMinimized) SizeBackBuffer(w);
    w->Surface->SetBounds(screen);
    // A window is layered only when it has the style, has been given its attributes and the
    // backend supports layering. Otherwise alpha is 255 and per-pixel alpha is off.
    bool layered = (w->ExStyle & WS_EX_LAYERED) && w->LayeredAlphaSet && ws.Backend().LayeredSupported();
    w->Surface->SetLayered(layered, layered ? w->LayeredAlpha : 255, layered && w->PerPixelAlpha);
    bool shown = w->Visible() && w->ShowState != TShowState::ssMinimized;
    // A layered window shows nothing until it was given its attributes.
    if ((w->ExStyle & WS_EX_LAYERED) && ws.Backend().LayeredSupported() && !w->LayeredAlphaSet) shown = false;
    w->Surface->SetVisible(shown);
    if (shown) Present(w, Rect(0, 0, screen.Width(), screen.Height()));
}

void RestackSurfaces() {
    auto* ws = WSOrNull();
    if (!ws) return;
    std::vector<TBackendSurface*> order;
    // Surfaces keep the order of TopLevels(); hidden and minimized windows are left out.
    for (TWindow* t : ws->TopLevels())
        if (t->Surface && t->Visible() && t->ShowState != TShowState::ssMinimized)
            order.push_back(t->Surface.get());
    ws->Backend().Restack(order);
}

void InvalidateWhole(TWindow* w, bool frame, bool erase) {
    TRegion all(Rect(0, 0, w->ClientRect.Width(), w->ClientRect.Height()));
    uint32_t flags = RDW_INVALIDATE | RDW_ALLCHILDREN | (frame ? RDW_FRAME : 0) | (erase ? RDW_ERASE : 0);
    AddInvalid(w, all, flags);
    if (frame) w->NcPaintPending = true;
    // The wake lets a waiting message loop find the new paint target.
    WS().WakeLoop();
}

void ExposeScreenArea(TWindow* parent, const TRect& screenRect) {
    if (!parent || !ShowsOnScreen(parent)) return;
    // The screen rect is moved into the parent's client coordinates. For example, parent client
    // origin (100,50) and rect (120,60,140,80) give (20,10,40,30).
    TPoint o = ClientOriginOnScreen(parent);
    TRect r = screenRect;
    OffsetRect(r, -o.X, -o.Y);
    AddInvalid(parent, TRegion(r), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // The parent's frame may lie under the area too.
    TRect wr = ScreenWindowRect(parent);
    TRect inner = Bounds(o.X, o.Y, parent->ClientRect.Width(), parent->ClientRect.Height());
    // Any part of the area inside the parent's window rect but outside its client rect lies on the
    // frame.
    if (!TRegion(screenRect).Intersect(wr).Subtract(TRegion(inner)).IsEmpty()) parent->NcPaintPending = true;
}

bool NextPaintMessage(TMsg& out) {
    // Paint messages are never queued. One is built on demand for the first window that needs
    // painting, and it comes back each time until that window's state is cleared.
    TWindow* w = FindPaintTarget(WS().TopLevels());
    if (!w) return false;
    out = TMsg{};
    out.hwnd = w->Handle;
    out.message = WM_PAINT;
    out.time = GetTickCount();
    return true;
}

bool RedrawWindow(HWND wnd, const TRect* rect, HRGN region, uint32_t flags) {
    TWindow* w = W(wnd);
    if (!w) return false;
    TRegion area;
    // A region takes precedence over a rect; with neither, the whole client area is used. Both are
    // in client coordinates.
    if (region)
        area = region->Region;
    else if (rect)
        area = TRegion(*rect);
    else
        area = TRegion(Rect(0, 0, w->ClientRect.Width(), w->ClientRect.Height()));
    if ((flags & RDW_FRAME) && (flags & RDW_INVALIDATE)) w->NcPaintPending = true;
    if ((flags & RDW_NOFRAME) && (flags & RDW_VALIDATE)) w->NcPaintPending = false;
    if ((flags & RDW_FRAME) && (flags & RDW_INVALIDATE) && (flags & RDW_ALLCHILDREN)) {
        // With RDW_ALLCHILDREN every descendant gets a pending frame, including hidden ones and
        // those outside the area, which AddInvalid would skip.
        std::function<void(TWindow*)> frames = [&](TWindow* x) {
            for (TWindow* c : x->Children) {
                c->NcPaintPending = true;
                frames(c);
            }
        };
        frames(w);
    }
    AddInvalid(w, area, flags);
    // Validation alone does not wake the loop, since it cannot create work.
    if (flags & (RDW_INVALIDATE | RDW_INTERNALPAINT)) WS().WakeLoop();
    // These flags paint synchronously before returning; with RDW_NOCHILDREN only this window is
    // painted.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateTree(wnd, !(flags & RDW_NOCHILDREN));
    return true;
}

bool InvalidateRect(HWND wnd, const TRect* rect, bool erase) {
    if (!wnd) {
        // All windows, as a display change would.
        for (HWND t : GetChildWindows(nullptr))
            RedrawWindow(t, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE);
        return true;
    }
    return RedrawWindow(wnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

bool InvalidateRgn(HWND wnd, HRGN region, bool erase) {
    return RedrawWindow(wnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

bool ValidateRect(HWND wnd, const TRect* rect) {
    // RDW_NOCHILDREN keeps validation from clearing the children's update regions.
    return RedrawWindow(wnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

int GetUpdateRgn(HWND wnd, HRGN region, bool erase) {
    TWindow* w = W(wnd);
    if (!w || !region) return 0;
    // The update region is copied and left pending; erase has no effect.
    region->Region = w->UpdateRegion;
    (void)erase;
    // The result is 1 for an empty region, 2 for a single rectangle and 3 otherwise.
    return w->UpdateRegion.IsEmpty() ? 1 : (w->UpdateRegion.IsRect() ? 2 : 3);
}

bool UpdateWindow(HWND wnd) {
    if (!W(wnd)) return false;
    UpdateTree(wnd, true);
    return true;
}

HDC BeginPaint(HWND wnd, TPaintStruct& ps) {
    ps = TPaintStruct{};
    TWindow* w = W(wnd);
    if (!w) return nullptr;
    // SendPaint compares this serial to learn whether painting began.
    ++w->PaintSerial;
    // The frame is painted before the update region is taken. The WM_NCPAINT handler may destroy
    // the window, hence the second lookup.
    if (w->NcPaintPending) {
        w->NcPaintPending = false;
        SendMessage(wnd, WM_NCPAINT, 1);
        if (!(w = W(wnd))) return nullptr;
    }
    TRegion update = w->UpdateRegion;
    bool erase = w->ErasePending;
    // State is cleared before WM_ERASEBKGND and client drawing, so any invalidation made during
    // the paint survives and brings another WM_PAINT.
    w->UpdateRegion = TRegion();
    w->ErasePending = false;
    w->InternalPaint = false;
    HDC dc = MakeDC(w, true, nullptr);
    if (!dc) return nullptr;
    TPoint o = dc->DeviceOrigin();
    // The update region is in client coordinates. For example, update (0,0,10,10) with device
    // origin (14,53) becomes (14,53,24,63) in the buffer.
    TRegion limit = update;
    limit.Offset(o.X, o.Y);
    TRegion clip = dc->EffectiveClip().Intersect(limit);
    dc->SetSystemClip(&clip);
    GDcs.push_back({dc, wnd});
    ps.hdc = dc;
    // rcPaint bounds the update region before it is clipped to what is visible.
    ps.rcPaint = update.Bounds();
    // fErase is true when the WM_ERASEBKGND handler returned zero.
    if (erase) ps.fErase = SendMessage(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)) == 0;
    return dc;
}

bool EndPaint(HWND wnd, const TPaintStruct& ps) {
    (void)wnd;
    // A zeroed struct from a failed BeginPaint frees nothing.
    if (ps.hdc) FreeDC(ps.hdc);
    return true;
}

HDC GetDC(HWND wnd) {
    TWindow* w = W(wnd);
    if (!w) return nullptr;
    HDC dc = MakeDC(w, true, nullptr);
    if (dc) GDcs.push_back({dc, wnd});
    return dc;
}

HDC GetWindowDC(HWND wnd) {
    TWindow* w = W(wnd);
    if (!w) return nullptr;
    HDC dc = MakeDC(w, false, nullptr);
    if (dc) GDcs.push_back({dc, wnd});
    return dc;
}

int ReleaseDC(HWND wnd, HDC dc) {
    (void)wnd;
    // Whether the context is known is read before FreeDC removes its record. An unknown context is
    // neither deleted nor presented, and the result is 0.
    bool known = std::any_of(GDcs.begin(), GDcs.end(), [dc](auto& r) { return r.Dc == dc; });
    FreeDC(dc);
    return known ? 1 : 0;
}

void ReleaseAllDCs() {
    // Contexts nobody released would point into freed back buffers.
    for (auto& r : GDcs)
        delete r.Dc;
    GDcs.clear();
}

void PresentCaretWindow() {
    auto* ws = WSOrNull();
    if (!ws) return;
    // The window that showed the caret last is presented first, then the current caret window.
    // Present adds the caret rect only to the top-level window where the caret now shows.
    if (TWindow* cw = W(ws->FCaretShownIn)) Present(cw, TRect{});
    if (TWindow* cw = W(ws->FCaretWnd)) Present(cw, TRect{});
    // The window is recorded only while the caret is visible, so the next call knows where it was
    // drawn.
    ws->FCaretShownIn = CaretVisible() ? ws->FCaretWnd : nullptr;
}

const TBitmap* GetWindowBackBuffer(HWND wnd) {
    TWindow* w = W(wnd);
    // Only top-level windows own a buffer; a child gives null.
    return w && w->IsTopLevel() ? w->BackBuffer.get() : nullptr;
}

int GetWindowBackBufferSizings(HWND wnd) {
    TWindow* w = W(wnd);
    return w ? w->BackBufferSizings : 0;
}

void DropPaintState(TWindow* w) {
    w->UpdateRegion = TRegion();
    // Clearing all four flags ends any need for WM_PAINT.
    w->NcPaintPending = w->ErasePending = w->InternalPaint = false;
}

void DefaultNcPaint(HWND wnd) {
    TWindow* w = W(wnd);
    if (!w) return;
    TRect in = DefaultFrameInsets(w);
    // Zero insets mean there is no frame to draw.
    if (in.Left == 0 && in.Top == 0 && in.Right == 0 && in.Bottom == 0) return;
    HDC dc = GetWindowDC(wnd);
    if (!dc) return;
    int width = w->WindowRect.Width(), height = w->WindowRect.Height();
    // This is a window context, so ClientRect is already in its coordinates; excluding it limits
    // drawing to the frame.
    dc->ExcludeClipRect(w->ClientRect);
    TRect all = Rect(0, 0, width, height);
    dc->FillRect(all, ColorToRGB(clBtnFace));
    dc->FrameRect(all, ColorToRGB(cl3DDkShadow));
    // Both bits of WS_CAPTION must be set, not just either one.
    if ((w->Style & WS_CAPTION) == WS_CAPTION) {
        int b = in.Left;
        // The caption sits inside the border and ends at the top inset. For example, in.Left 4,
        // in.Top 30 and width 300 give (4,4,296,30).
        TRect caption = Rect(b, b, width - b, in.Top);
        bool active = TopLevelOf(w)->Handle == GetActiveWindow();
        dc->FillRect(caption, ColorToRGB(active ? clActiveCaption : clInactiveCaption));
        const TRect close = DefaultCloseButtonRect(w);
        if (!IsRectEmpty(close)) {
            // A raised button with a cross.
            dc->FillRect(close, ColorToRGB(clBtnFace));
            dc->FrameRect(close, ColorToRGB(clBtnShadow));
            // Each diagonal of the cross is drawn two pixels thick through t. For example, a
            // 16-pixel button has inset 4 and 8 steps per diagonal.
            const int inset = close.Width() / 4;
            const TColor ink = ColorToRGB(clBtnText);
            for (int i = 0; i < close.Width() - 2 * inset; ++i)
                for (int t = 0; t < 2; ++t) {
                    dc->SetPixel(close.Left + inset + i + t, close.Top + inset + i, ink);
                    dc->SetPixel(close.Right - 1 - inset - i - t, close.Top + inset + i, ink);
                }
        }
        if (!w->Text.empty()) {
            TRect textRect = caption;
            InflateRect(textRect, -4, 0);
            // The caption text stops 2 pixels short of the close button.
            if (!IsRectEmpty(close)) textRect.Right = close.Left - 2;
            SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, ColorToRGB(active ? clCaptionText : clInactiveCaptionText));
            try {
                DrawText(dc, w->Text, textRect,
                         DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
            } catch (...) {
                // Without a usable font the caption stays plain.
            }
        }
    }
    // The release presents the frame.
    ReleaseDC(wnd, dc);
}

bool SetWindowRgn(HWND wnd, HRGN region, bool redraw) {
    TWindow* w = W(wnd);
    if (!w) {
        // The region handle is deleted on failure too, so the caller must not use it after the
        // call.
        if (region) DeleteObject(region);
        return false;
    }
    // The old screen rect is exposed in the parent, covering any parent pixels that the old or new
    // shape uncovers.
    TRect oldScreen = ScreenWindowRect(w);
    if (region) {
        w->Region = region->Region;
        DeleteObject(region);
    } else {
        w->Region.reset();
    }
    if (w->Surface) w->Surface->SetShape(w->Region ? &*w->Region : nullptr);
    if (redraw && w->Visible()) {
        if (w->IsChild()) ExposeScreenArea(w->Parent, oldScreen);
        InvalidateWhole(w, true, true);
        // A top-level window is presented at once; a child waits for the paint pass.
        if (w->IsTopLevel()) Present(w, Rect(0, 0, w->WindowRect.Width(), w->WindowRect.Height()));
    }
    return true;
}

int GetWindowRgn(HWND wnd, HRGN region) {
    TWindow* w = W(wnd);
    // With no region the result is 0 and the caller's region is left as it was.
    if (!w || !w->Region || !region) return 0;
    region->Region = *w->Region;
    return w->Region->IsRect() ? 2 : 3;
}

bool LayeredWindowsSupported() {
    auto* ws = WSOrNull();
    return ws && ws->Backend().LayeredSupported();
}

void LayeredCapabilityChanged() {
    auto* ws = WSOrNull();
    if (!ws) return;
    std::vector<HWND> wnds;
    for (TWindow* t : ws->TopLevels())
        wnds.push_back(t->Handle);
    for (HWND h : wnds) {
        // Each handle is looked up again. The posted message goes to every top-level window, with
        // or without a surface.
        if (TWindow* w = W(h); w && w->Surface) SyncSurface(w);
        PostMessage(h, WM_DWMCOMPOSITIONCHANGED);
    }
}

bool SetLayeredWindowAttributes(HWND wnd, TColor colorKey, Byte alpha, uint32_t flags) {
    (void)colorKey;
    TWindow* w = W(wnd);
    if (!w || !w->IsTopLevel() || !(w->ExStyle & WS_EX_LAYERED) || !LayeredWindowsSupported()) return false;
    w->LayeredAlphaSet = true;
    // Without LWA_ALPHA the window is fully opaque, but it still counts as given its attributes
    // and so can show.
    w->LayeredAlpha = (flags & LWA_ALPHA) ? alpha : 255;
    // Per-pixel alpha comes only from UpdateLayeredWindow.
    w->PerPixelAlpha = false;
    SyncSurface(w);
    return true;
}

bool GetLayeredWindowAttributes(HWND wnd, TColor* colorKey, Byte* alpha, uint32_t* flags) {
    TWindow* w = W(wnd);
    if (!w || !w->LayeredAlphaSet) return false;
    // A colour key of 0 and LWA_ALPHA are reported whatever was passed in.
    if (colorKey) *colorKey = 0;
    if (alpha) *alpha = w->LayeredAlpha;
    if (flags) *flags = LWA_ALPHA;
    return true;
}

bool UpdateLayeredWindow(HWND wnd, const TPoint* pos, const TSize* size, const TBitmap* pixels,
                         const TPoint* srcPos, Byte constantAlpha, uint32_t flags) {
    TWindow* w = W(wnd);
    if (!w || !w->IsTopLevel() || !(w->ExStyle & WS_EX_LAYERED) || !LayeredWindowsSupported()) return false;
    if (pos || size) {
        TRect r = w->WindowRect;
        int x = pos ? pos->X : r.Left, y = pos ? pos->Y : r.Top;
        int cx = size ? size->cx : r.Width(), cy = size ? size->cy : r.Height();
        // SWP_NOREDRAW is used because the content comes next from pixels.
        SetWindowPos(wnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (!(w = W(wnd))) return false;
    }
    w->LayeredAlphaSet = true;
    w->LayeredAlpha = constantAlpha;
    w->PerPixelAlpha = (flags & ULW_ALPHA) != 0;
    w->ContentGiven = true;
    // The pixels are the window's content; nothing paints over them. They
    // are kept for when it shows, so its buffer takes its size now.
    if (pixels && w->IsTopLevel()) SizeBackBuffer(w);
    if (pixels && w->BackBuffer) {
        TBitmap& bb = *w->BackBuffer;
        // srcPos selects the source pixel that lands on the buffer's corner, and pixels outside
        // the source become 0. For example, srcPos (5,0) with a 50-wide source fills buffer
        // columns 45 and up with 0.
        int sx = srcPos ? srcPos->X : 0, sy = srcPos ? srcPos->Y : 0;
        for (int y = 0; y < bb.Height(); ++y) {
            uint32_t* dst = bb.ScanLine(y);
            int yy = y + sy;
            for (int x = 0; x < bb.Width(); ++x) {
                int xx = x + sx;
                bool inside = yy >= 0 && yy < pixels->Height() && xx >= 0 && xx < pixels->Width();
                dst[x] = inside ? pixels->ScanLine(yy)[xx] : 0;
            }
        }
    }
    // This drops the invalidation SizeBackBuffer made, and the descendants' paint state, so no
    // WM_PAINT draws over the given pixels.
    DropPaintState(w);
    std::function<void(TWindow*)> drop = [&](TWindow* x) {
        for (TWindow* c : x->Children) {
            DropPaintState(c);
            drop(c);
        }
    };
    drop(w);
    // The sync presents the new pixels when the window shows.
    SyncSurface(w);
    return true;
}
