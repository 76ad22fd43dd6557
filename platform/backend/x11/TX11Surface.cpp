/*
 * Shows a top-level window of the window system as an X window and pushes its pixels there. The
 * constructor picks the window's kind (override-redirect or managed) and its visual: a 32-bit ARGB
 * visual for layered windows when a compositor runs, the default visual otherwise. It also sets up
 * the input context and click-through shape, then writes the window manager properties. Pixels
 * travel from Present into FPixels, from Convert into an XImage, and from Flush or ExposeArea to
 * the window; FUnconverted and FDirty track what each later step still owes. SetVisible maps,
 * iconifies, withdraws or unmaps the window, and SetState changes EWMH state either by message or
 * by property.
 */
#include "platform/win/WinApi.h"

#include "platform/backend/x11/TX11Backend.h"
#include "platform/backend/x11/TX11NativeChild.h"
#include "platform/backend/x11/TX11Surface.h"

#include <X11/extensions/shape.h>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// Divides by 255 rounding to nearest, for products of two bytes: 200*128 = 25600 gives
// (25600+127)/255 = 100.
inline uint32_t Div255(uint32_t v) {
    return (v + 127) / 255;
}

// Motif hints: the functions a window manager may offer, and no decorations.
struct TMotifHints {
    enum : unsigned long { HasFunctions = 1, HasDecorations = 2 };
    enum : unsigned long { Resize = 2, Move = 4, Minimize = 8, Maximize = 16, Close = 32 };
    // Both flags mark the Functions and Decorations fields as valid, so Decorations 0 asks for no
    // frame; the five fields are written as the five 32-bit items of _MOTIF_WM_HINTS.
    unsigned long Flags = HasFunctions | HasDecorations;
    unsigned long Functions = Move | Minimize | Close;
    unsigned long Decorations = 0;
    long InputMode = 0;
    unsigned long StatusField = 0;
};

// A window the user can neither size nor maximise keeps the size it has.
bool FixedSize(uint32_t style) {
    return !(style & (WS_THICKFRAME | WS_MAXIMIZEBOX));
}

bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// The base name of /proc/self/exe, worked out once and cached; a fixed fallback name is used when
// readlink fails. The length readlink returns is used because it writes no terminator, and a path
// with no '/' yields npos+1 = 0, the whole string.
const char* ProgramName() {
    static std::string name = [] {
        char buf[4096];
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0) return std::string("duvavudezaruvove");
        std::string path(buf, static_cast<size_t>(n));
        return path.substr(path.find_last_of('/') + 1);
    }();
    return name.c_str();
}

} // namespace

TX11Surface::TX11Surface(TX11Backend* owner, HWND wnd, const TSurfaceParams& params)
    : FOwner(owner), FDisplay(owner->Display()), FWnd(wnd), FBounds(params.Bounds), FTitle(params.Title) {
    const auto style = static_cast<uint32_t>(GetWindowLongPtr(wnd, GWL_STYLE));
    const auto ex = static_cast<uint32_t>(GetWindowLongPtr(wnd, GWL_EXSTYLE));
    // Windows that must never take the focus or be placed by a window
    // manager: popups that refuse activation, tool popups (menus, hints,
    // glow layers) and click-through layers.
    FOverride = (ex & WS_EX_NOACTIVATE) || ((style & WS_POPUP) && (ex & WS_EX_TOOLWINDOW)) ||
                ((ex & WS_EX_LAYERED) && (ex & WS_EX_TRANSPARENT));
    FTopmost = params.Topmost;

    int screen = owner->Screen();
    FVisual = DefaultVisual(FDisplay, screen);
    FDepth = DefaultDepth(FDisplay, screen);
    XVisualInfo vi;
    // The ARGB visual needs a layered window, a running compositor (LayeredSupported) and a 32-bit
    // TrueColor visual on the server; without all three SetLayered falls back to the opacity
    // property.
    if ((ex & WS_EX_LAYERED) && owner->LayeredSupported() &&
        XMatchVisualInfo(FDisplay, screen, 32, TrueColor, &vi)) {
        FArgb = true;
        FVisual = vi.visual;
        FDepth = 32;
    }
    // No background pixmap means the server never clears exposed areas before we put pixels, and
    // NorthWest bit gravity keeps the content in place on a resize.
    XSetWindowAttributes a{};
    unsigned long mask = CWOverrideRedirect | CWEventMask | CWBackPixmap | CWBorderPixel | CWBitGravity;
    a.override_redirect = FOverride ? True : False;
    a.background_pixmap = None;
    a.border_pixel = 0;
    a.bit_gravity = NorthWestGravity;
    a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                   LeaveWindowMask | KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask;
    // A window whose visual differs from the root's needs its own colormap and border pixel, or
    // XCreateWindow fails with BadMatch.
    if (FArgb) {
        FColormap = XCreateColormap(FDisplay, owner->Root(), FVisual, AllocNone);
        a.colormap = FColormap;
        mask |= CWColormap;
    }
    // X rejects a zero size, so an empty bounds rectangle still creates a 1x1 window.
    FWindow = XCreateWindow(FDisplay, owner->Root(), FBounds.Left, FBounds.Top,
                            static_cast<unsigned>(std::max(FBounds.Width(), 1)),
                            static_cast<unsigned>(std::max(FBounds.Height(), 1)), 0, FDepth, InputOutput,
                            FVisual, mask, &a);
    FGc = XCreateGC(FDisplay, FWindow, 0, nullptr);
    // Only windows that can take the focus get an input context. XGetICValues returns null on
    // success, and the extra events the input method filters are then added to the window's event
    // mask.
    if (owner->FInputMethod && !FOverride) {
        XIC ic = XCreateIC(static_cast<XIM>(owner->FInputMethod), XNInputStyle,
                           XIMPreeditNothing | XIMStatusNothing, XNClientWindow, FWindow, XNFocusWindow,
                           FWindow, nullptr);
        FInputContext = ic;
        long extra = 0;
        if (ic && !XGetICValues(ic, XNFilterEvents, &extra, nullptr) && extra)
            XSelectInput(FDisplay, FWindow, a.event_mask | extra);
    }
    if ((ex & WS_EX_TRANSPARENT) && (ex & WS_EX_LAYERED) && owner->FShape)
        // Click-through: an empty input shape lets the pointer reach what is below.
        XShapeCombineRectangles(FDisplay, FWindow, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    WriteProperties();
    SetTitle(FTitle);
    // A cursor other than 0 already chosen on the backend is applied to the new window as well.
    if (owner->FCursorId) ApplyCursor(owner->CursorFor(owner->FCursorId));
    // The image is made when the window first shows its pixels.
}

// Native children are told first so they stop using this window. The input context goes before the
// window it names, and DropImage detaches shared memory while the server still knows the image.
TX11Surface::~TX11Surface() {
    for (auto* c : FChildren)
        c->ParentGone();
    if (FInputContext) XDestroyIC(static_cast<XIC>(FInputContext));
    DropImage();
    if (FGc) XFreeGC(FDisplay, FGc);
    if (FWindow) XDestroyWindow(FDisplay, FWindow);
    if (FColormap) XFreeColormap(FDisplay, FColormap);
    if (FOwner) FOwner->Forget(this);
}

void TX11Surface::RemoveNativeChild(TX11NativeChild* c) {
    std::erase(FChildren, c);
}

// Rewrites every property a window manager reads: class, WM hints, transient owner, window type
// and pid. Managed windows also get Motif hints, protocols, size hints and EWMH state;
// override-redirect windows stop after the pid.
void TX11Surface::WriteProperties() {
    const TX11Atoms& at = FOwner->Atoms();
    const auto style = static_cast<uint32_t>(GetWindowLongPtr(FWnd, GWL_STYLE));
    const auto ex = static_cast<uint32_t>(GetWindowLongPtr(FWnd, GWL_EXSTYLE));
    HWND ownerWnd = GetWindow(FWnd, GW_OWNER);
    // An owner without a surface gives 0 here, so the window is written as unowned and any old
    // WM_TRANSIENT_FOR is deleted.
    Window owner = ownerWnd ? FOwner->WindowOf(ownerWnd) : 0;

    XClassHint ch;
    std::string resName = ProgramName();
    std::string resClass = "Duvavudezaruvove";
    ch.res_name = resName.data();
    ch.res_class = resClass.data();
    XSetClassHint(FDisplay, FWindow, &ch);

    WriteHints();

    if (owner)
        XSetTransientForHint(FDisplay, FWindow, owner);
    else
        XDeleteProperty(FDisplay, FWindow, at.WM_TRANSIENT_FOR);

    Atom type;
    // Override windows whose class name contains "Hint" are tooltips and other override windows
    // are popup menus. Tool windows are utilities, owned windows dialogs, and the rest normal.
    if (FOverride)
        type = Contains(GetClassName(FWnd), "Hint") ? at._NET_WM_WINDOW_TYPE_TOOLTIP
                                                    : at._NET_WM_WINDOW_TYPE_POPUP_MENU;
    else if (ex & WS_EX_TOOLWINDOW)
        type = at._NET_WM_WINDOW_TYPE_UTILITY;
    else
        type = owner ? at._NET_WM_WINDOW_TYPE_DIALOG : at._NET_WM_WINDOW_TYPE_NORMAL;
    XChangeProperty(FDisplay, FWindow, at._NET_WM_WINDOW_TYPE, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    // Xlib takes format-32 property data as an array of long, hence long rather than pid_t.
    long pid = getpid();
    XChangeProperty(FDisplay, FWindow, at._NET_WM_PID, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    if (FOverride) return;

    // Our frame is drawn by us: the window manager adds none, and offers to
    // size or maximise only a window that can be. (A skinned frame draws its
    // own buttons, so the style does not tell whether it can be minimised.)
    TMotifHints motif;
    if (style & WS_THICKFRAME) motif.Functions |= TMotifHints::Resize | TMotifHints::Maximize;
    if (style & WS_MAXIMIZEBOX) motif.Functions |= TMotifHints::Maximize;
    XChangeProperty(FDisplay, FWindow, at._MOTIF_WM_HINTS, at._MOTIF_WM_HINTS, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&motif), 5);
    // With WM_DELETE_WINDOW the close button arrives as a client message instead of the window
    // manager killing the connection.
    Atom protocols[] = {at.WM_DELETE_WINDOW};
    XSetWMProtocols(FDisplay, FWindow, protocols, 1);
    WriteSizeHints(FBounds);

    WriteNetState();
}

void TX11Surface::WriteHints() {
    // Only managed windows accept the input focus, and the urgency flag follows FAttention.
    XWMHints hints{};
    hints.flags = InputHint | StateHint | (FAttention ? XUrgencyHint : 0);
    hints.input = FOverride ? False : True;
    hints.initial_state = NormalState;
    XSetWMHints(FDisplay, FWindow, &hints);
}

// Replaces the whole _NET_WM_STATE list: above when topmost, modal while the owner is disabled,
// demands-attention when flagged. With none of these it writes an empty list.
void TX11Surface::WriteNetState() {
    const TX11Atoms& at = FOwner->Atoms();
    HWND ownerWnd = GetWindow(FWnd, GW_OWNER);
    std::vector<Atom> states;
    if (FTopmost) states.push_back(at._NET_WM_STATE_ABOVE);
    if (ownerWnd && !IsWindowEnabled(ownerWnd)) states.push_back(at._NET_WM_STATE_MODAL);
    if (FAttention) states.push_back(at._NET_WM_STATE_DEMANDS_ATTENTION);
    XChangeProperty(FDisplay, FWindow, at._NET_WM_STATE, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
}

// Ignored for override windows and for repeats. It sets both the ICCCM urgency hint and the EWMH
// state, and flushes so the request leaves at once.
void TX11Surface::SetAttention(bool on) {
    if (FOverride || on == FAttention) return;
    FAttention = on;
    WriteHints();
    SetState(FOwner->Atoms()._NET_WM_STATE_DEMANDS_ATTENTION, on);
    XFlush(FDisplay);
}

// USPosition asks the window manager to keep the given position. A fixed-size window of 400x300
// gets min = max = 400x300. A resizable one gets the least size the window reports through
// WM_GETMINMAXINFO (only with a thick frame, else 1x1), and its maximum is not written.
void TX11Surface::WriteSizeHints(const TRect& r) {
    const auto style = static_cast<uint32_t>(GetWindowLongPtr(FWnd, GWL_STYLE));
    XSizeHints size{};
    size.flags = PPosition | USPosition | PMinSize;
    size.x = r.Left;
    size.y = r.Top;
    if (FixedSize(style)) {
        // The size it has is its least and its most.
        size.flags |= PMaxSize;
        size.min_width = size.max_width = std::max(r.Width(), 1);
        size.min_height = size.max_height = std::max(r.Height(), 1);
    } else {
        TMinMaxInfo mm;
        mm.ptMinTrackSize = {1, 1};
        mm.ptMaxTrackSize = {INT32_MAX / 4, INT32_MAX / 4};
        if (style & WS_THICKFRAME) SendMessage(FWnd, WM_GETMINMAXINFO, 0, PtrToLParam(&mm));
        size.min_width = std::max(mm.ptMinTrackSize.X, 1);
        size.min_height = std::max(mm.ptMinTrackSize.Y, 1);
    }
    XSetWMNormalHints(FDisplay, FWindow, &size);
}

// An unmapped window is read by the window manager only when mapped, so rewriting all properties
// is enough there.
void TX11Surface::SetState(Atom state, bool on) {
    // A mapped window asks the window manager (EWMH); an unmapped one only
    // carries the property.
    const TX11Atoms& at = FOwner->Atoms();
    if (!FMapped) {
        WriteProperties();
        return;
    }
    // Without a window manager nobody else keeps the property.
    if (!FOwner->WindowManagerRunning()) {
        WriteNetState();
        return;
    }
    // EWMH message: l[0] is 1 to add or 0 to remove, l[1] the state atom, and l[3] = 1 marks a
    // normal application as the source. It goes to the root with the substructure masks the window
    // manager listens on.
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = FWindow;
    ev.xclient.message_type = at._NET_WM_STATE;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = on ? 1 : 0;
    ev.xclient.data.l[1] = static_cast<long>(state);
    ev.xclient.data.l[3] = 1;
    XSendEvent(FDisplay, FOwner->Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

void TX11Surface::SetBounds(const TRect& r) {
    // Equal bounds send nothing. A changed size rewrites a fixed window's size hints first, so the
    // window manager does not hold it to the old size.
    if (r == FBounds) return;
    bool sized = r.Width() != FBounds.Width() || r.Height() != FBounds.Height();
    FBounds = r;
    // A fixed size the manager holds the window to goes with the new one,
    // before the window manager hears of it.
    if (sized && !FOverride && FixedSize(static_cast<uint32_t>(GetWindowLongPtr(FWnd, GWL_STYLE))))
        WriteSizeHints(r);
    // Remembers the serial of the move request that follows.
    FMoveSerial = NextRequest(FDisplay);
    XMoveResizeWindow(FDisplay, FWindow, r.Left, r.Top, static_cast<unsigned>(std::max(r.Width(), 1)),
                      static_cast<unsigned>(std::max(r.Height(), 1)));
    // The image follows when pixels of the new size are shown: a window
    // laid out or skinned hidden makes none at each size, each a shared
    // segment and two round trips the server may be slow to answer.
    SetVisible(FVisible); // an empty window is unmapped, a non-empty one mapped again
}

// Takes bounds the server reported, sending no request back.
void TX11Surface::Configured(const TRect& r) {
    FBounds = r;
}

bool TX11Surface::ImageFits() const {
    // Uses the same clamp to 1 as MakeImage, so a 0x0 bounds fits a 1x1 image.
    return FImage && FImage->width == std::max(FBounds.Width(), 1) &&
           FImage->height == std::max(FBounds.Height(), 1);
}

void TX11Surface::SetVisible(bool visible) {
    FVisible = visible;
    // Empty bounds keep the window unmapped while FVisible remembers the request, so a later
    // non-empty SetBounds maps it again.
    bool want = visible && !IsRectEmpty(FBounds);
    bool topmost = (GetWindowLongPtr(FWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (want && !FMapped) {
        FTopmost = topmost;
        // Properties are rewritten before mapping, except for a window coming back from being
        // iconified.
        if (!FIconified) WriteProperties();
        // A user time of 0 asks a window manager not to give it the
        // keyboard on mapping (and to place it under the window that has
        // it): while the user works in another program, or when it is shown
        // without becoming active.
        if (!FOverride && (FOwner->KeyboardElsewhere() || FShowsInactive)) {
            long never = 0;
            XChangeProperty(FDisplay, FWindow, FOwner->Atoms()._NET_WM_USER_TIME, XA_CARDINAL, 32,
                            PropModeReplace, reinterpret_cast<unsigned char*>(&never), 1);
        } else {
            XDeleteProperty(FDisplay, FWindow, FOwner->Atoms()._NET_WM_USER_TIME);
        }
        XMapWindow(FDisplay, FWindow);
        FMapped = true;
        FIconified = false;
        // A freshly mapped window shows nothing yet, so the whole of it is marked for the next
        // Flush.
        FDirty = Rect(0, 0, FBounds.Width(), FBounds.Height());
        FOwner->SurfaceMapped(this);
    } else if (!want && FMapped) {
        FMapped = false;
        // A minimised window under a window manager is iconified so the manager keeps it; any
        // other managed window is withdrawn, and an override window is only unmapped.
        if (!FOverride && IsIconic(FWnd) && FOwner->WindowManagerRunning()) {
            XIconifyWindow(FDisplay, FWindow, FOwner->Screen());
            FIconified = true;
        } else if (!FOverride) {
            XWithdrawWindow(FDisplay, FWindow, FOwner->Screen());
        } else {
            XUnmapWindow(FDisplay, FWindow);
        }
        // Gone from the screen now, not once the thread next waits: a box
        // closed before a long piece of work (a skin switch) leaves at once.
        XFlush(FDisplay);
    } else if (want && topmost != FTopmost && !FOverride) {
        // A mapped window whose topmost style changed asks for the new above state.
        FTopmost = topmost;
        SetState(FOwner->Atoms()._NET_WM_STATE_ABOVE, topmost);
    }
}

void TX11Surface::SetTitle(const std::string& title) {
    FTitle = title;
    const TX11Atoms& at = FOwner->Atoms();
    auto* data = reinterpret_cast<const unsigned char*>(title.data());
    int n = static_cast<int>(title.size());
    // Both the EWMH and the ICCCM name carry the UTF-8 title.
    XChangeProperty(FDisplay, FWindow, at._NET_WM_NAME, at.UTF8_STRING, 8, PropModeReplace, data, n);
    XChangeProperty(FDisplay, FWindow, XA_WM_NAME, at.UTF8_STRING, 8, PropModeReplace, data, n);
}

// Counts every image made, the count ImagesMadeFor reports. With MIT-SHM a shared segment of
// bytes_per_line*h bytes is made and attached; on any failure it falls back to a plain image in
// calloc'd memory.
void TX11Surface::MakeImage() {
    DropImage();
    ++FImagesMade;
    int w = std::max(FBounds.Width(), 1), h = std::max(FBounds.Height(), 1);
    if (FOwner->ShmAvailable()) {
        FImage = XShmCreateImage(FDisplay, FVisual, static_cast<unsigned>(FDepth), ZPixmap, nullptr,
                                 &FShmInfo, static_cast<unsigned>(w), static_cast<unsigned>(h));
        if (FImage) {
            FShmInfo.shmid = shmget(IPC_PRIVATE, size_t(FImage->bytes_per_line) * h, IPC_CREAT | 0600);
            // shmat reports failure as (void*)-1, not null.
            void* mem = FShmInfo.shmid >= 0 ? shmat(FShmInfo.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
            if (mem != reinterpret_cast<void*>(-1)) {
                FShmInfo.shmaddr = FImage->data = static_cast<char*>(mem);
                FShmInfo.readOnly = False;
                // Attach errors come back asynchronously, so XSync makes any error arrive before
                // the error count is compared.
                unsigned long before = X11ErrorCount();
                bool ok = XShmAttach(FDisplay, &FShmInfo);
                XSync(FDisplay, False);
                // Removed now, it goes when both sides have detached.
                shmctl(FShmInfo.shmid, IPC_RMID, nullptr);
                if (ok && X11ErrorCount() == before) {
                    FShmImage = true;
                } else {
                    shmdt(FShmInfo.shmaddr);
                    FImage->data = nullptr;
                    XDestroyImage(FImage);
                    FImage = nullptr;
                }
            } else {
                if (FShmInfo.shmid >= 0) shmctl(FShmInfo.shmid, IPC_RMID, nullptr);
                XDestroyImage(FImage);
                FImage = nullptr;
            }
        }
    }
    if (!FImage) {
        FImage = XCreateImage(FDisplay, FVisual, static_cast<unsigned>(FDepth), ZPixmap, 0, nullptr,
                              static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
        // calloc zeroes the buffer, so pixels not converted yet are black or fully transparent.
        FImage->data = static_cast<char*>(calloc(size_t(FImage->bytes_per_line), size_t(h)));
    }
    // The image now fits the bounds, so Convert writes into it straight away and the whole picture
    // counts as converted and dirty.
    if (!FPixels.Empty()) Convert(Rect(0, 0, w, h));
    FUnconverted = TRect{};
    FDirty = Rect(0, 0, w, h);
}

void TX11Surface::DropImage() {
    if (!FImage) return;
    // The server must detach before shmdt; the data pointer is cleared so XDestroyImage does not
    // free shared memory.
    if (FShmImage) {
        XShmDetach(FDisplay, &FShmInfo);
        XSync(FDisplay, False);
        shmdt(FShmInfo.shmaddr);
        FImage->data = nullptr;
        FShmImage = false;
    }
    XDestroyImage(FImage); // frees calloc'd data
    FImage = nullptr;
}

void TX11Surface::Present(const TBitmap& pixels, const TRect& dirty) {
    // A new picture size resets the copy to the whole picture, and an empty dirty rectangle means
    // the whole picture too. Example: a 100x50 picture with dirty (90,40,120,60) is clipped to
    // (90,40,100,50), ten rows of ten pixels each.
    if (pixels.Empty()) return;
    TRect area = dirty;
    if (FPixels.Width() != pixels.Width() || FPixels.Height() != pixels.Height()) {
        FPixels.SetPixelFormat(pf32bit);
        FPixels.SetSize(pixels.Width(), pixels.Height());
        area = TRect{};
    }
    TRect whole = Rect(0, 0, pixels.Width(), pixels.Height());
    if (IsRectEmpty(area)) area = whole;
    IntersectRect(area, area, whole);
    if (IsRectEmpty(area)) return;
    for (int y = area.Top; y < area.Bottom; ++y)
        std::memcpy(FPixels.ScanLine(y) + area.Left, pixels.ScanLine(y) + area.Left,
                    size_t(area.Width()) * 4);
    // Both rectangles grow by union, so several presents before a flush still get converted and
    // put.
    UnionRect(FUnconverted, FUnconverted, area);
    UnionRect(FDirty, FDirty, area);
}

void TX11Surface::ConvertPresented() {
    if (IsRectEmpty(FUnconverted)) return;
    const TRect area = FUnconverted;
    FUnconverted = TRect{};
    Convert(area);
}

void TX11Surface::Convert(const TRect& area) {
    if (FPixels.Empty()) return;
    // An image that does not fit is remade, and MakeImage converts the whole picture itself.
    if (!ImageFits()) {
        MakeImage(); // converts the whole picture
        return;
    }
    // The server may still be reading the shared image from an earlier put, so writing waits for
    // it.
    FOwner->WaitForShm();
    TRect r;
    IntersectRect(
        r, area,
        Rect(0, 0, std::min(FImage->width, FPixels.Width()), std::min(FImage->height, FPixels.Height())));
    if (IsRectEmpty(r)) return;
    // The fast path writes whole words when the image stores 32-bit little-endian xRGB, the layout
    // of the source pixels; any other layout goes through XPutPixel.
    const bool fast = FImage->bits_per_pixel == 32 && FImage->byte_order == LSBFirst &&
                      FImage->red_mask == 0xFF0000 && FImage->green_mask == 0xFF00 &&
                      FImage->blue_mask == 0xFF;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const uint32_t* src = FPixels.ScanLine(y);
        auto* dst = reinterpret_cast<uint32_t*>(FImage->data + size_t(FImage->bytes_per_line) * y);
        for (int x = r.Left; x < r.Right; ++x) {
            uint32_t p = src[x];
            uint32_t out;
            // Opaque visuals just force alpha 255. Under ARGB: constant alpha 128 with pixel alpha
            // 255 and red 200 gives a = Div255(128*255) = 128 and red Div255(200*128) = 100.
            if (!FArgb) {
                out = p | 0xFF000000u;
            } else {
                // The compositor takes premultiplied pixels.
                uint32_t a = FLayered ? FAlpha : 255;
                if (FLayered && FPerPixel) a = Div255(a * (p >> 24));
                out = (a << 24) | (Div255(((p >> 16) & 0xFF) * a) << 16) |
                      (Div255(((p >> 8) & 0xFF) * a) << 8) | Div255((p & 0xFF) * a);
            }
            if (fast)
                dst[x] = out;
            else
                XPutPixel(FImage, x, y, out & (FArgb ? 0xFFFFFFFFu : 0x00FFFFFFu));
        }
    }
}

// Nothing is put while unmapped, and the image is remade first when the bounds changed. After a
// shared put FShmBusy makes the next Convert wait through WaitForShm.
void TX11Surface::PutArea(const TRect& area) {
    if (!FMapped) return;
    if (!ImageFits()) MakeImage();
    if (!FImage) return;
    TRect r;
    IntersectRect(r, area, Rect(0, 0, FImage->width, FImage->height));
    if (IsRectEmpty(r)) return;
    if (FShmImage) {
        XShmPutImage(FDisplay, FWindow, FGc, FImage, r.Left, r.Top, r.Left, r.Top,
                     static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()), False);
        FOwner->FShmBusy = true;
    } else {
        XPutImage(FDisplay, FWindow, FGc, FImage, r.Left, r.Top, r.Left, r.Top,
                  static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()));
    }
}

void TX11Surface::Flush() {
    // Converts before putting, so the pixels sent are the latest presented; then the dirty area is
    // cleared.
    if (!FMapped || IsRectEmpty(FDirty)) return;
    ConvertPresented();
    PutArea(FDirty);
    FDirty = TRect{};
}

void TX11Surface::ExposeArea(const TRect& area) {
    // Answers an expose by putting the area again, leaving FDirty alone.
    ConvertPresented();
    PutArea(area);
}

void TX11Surface::SetLayered(bool layered, Byte constantAlpha, bool perPixel) {
    if (layered == FLayered && constantAlpha == FAlpha && perPixel == FPerPixel) return;
    FLayered = layered;
    FAlpha = constantAlpha;
    FPerPixel = perPixel;
    // Under ARGB the alpha is baked into the converted pixels, so the whole picture is reconverted
    // and put again.
    if (FArgb) {
        FUnconverted = Rect(0, 0, FPixels.Width(), FPixels.Height());
        FDirty = Rect(0, 0, FBounds.Width(), FBounds.Height());
        return;
    }
    // Without an alpha visual only the constant alpha can show, through the
    // compositor's window opacity.
    Atom opacity = FOwner->Atoms()._NET_WM_WINDOW_OPACITY;
    if (layered && constantAlpha < 255) {
        // Multiplying by 0x01010101 repeats the byte over 32 bits: 128 gives 0x80808080. Full
        // alpha, or leaving layered mode, deletes the property.
        unsigned long v = static_cast<unsigned long>(constantAlpha) * 0x01010101ul;
        XChangeProperty(FDisplay, FWindow, opacity, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&v), 1);
    } else {
        XDeleteProperty(FDisplay, FWindow, opacity);
    }
}

void TX11Surface::SetShape(const TRegion* shape) {
    // Without the SHAPE extension nothing is done. A null shape resets the bounding shape to the
    // whole window, and otherwise the region's rectangles replace it.
    if (!FOwner->FShape) return;
    if (!shape) {
        XShapeCombineMask(FDisplay, FWindow, ShapeBounding, 0, 0, None, ShapeSet);
        return;
    }
    std::vector<XRectangle> rects;
    for (const TRect& r : shape->Rects())
        rects.push_back({static_cast<short>(r.Left), static_cast<short>(r.Top),
                         static_cast<unsigned short>(r.Width()), static_cast<unsigned short>(r.Height())});
    XShapeCombineRectangles(FDisplay, FWindow, ShapeBounding, 0, 0, rects.data(),
                            static_cast<int>(rects.size()), ShapeSet, Unsorted);
}

void TX11Surface::ApplyCursor(Cursor cursor) {
    XDefineCursor(FDisplay, FWindow, cursor);
}
