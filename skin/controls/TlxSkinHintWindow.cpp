/*
 * Shows a hint in its own popup window, drawn from the active skin's hint-window picture when one
 * exists and in plain info colours otherwise. The three activation methods all end in Show, which
 * calls Prepare to pick the skin hint and skin data and then measures the text, title and image.
 * Show then stretches the skin's corner points in FitSkin, keeps the rectangle on the work area,
 * and sets the region and alpha before the base class shows it. SetHintRegion and Paint later read
 * the New points and client rectangle computed for that size. Fading in runs on a timer, and a
 * message observer hides the window when its skin is about to change.
 */
#include "skin/controls/TlxSkinHintWindow.h"

#include "platform/gdi/TCanvas.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TTimer.h"
#include "platform/win/WinApi.h"
#include "skin/controls/SkinControlDrawing.h"
#include "skin/controls/TlxSkinHint.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinImages.h"
#include "skin/engine/SkinMonitors.h"
#include "skin/engine/SkinRegions.h"

#include <algorithm>

namespace {

constexpr uint32_t FadeMs = 4; // "more than 3 ms" between steps

std::string ReplaceAll(std::string Text, const std::string& From, const std::string& To) {
    if (From.empty()) return Text;
    // The search resumes after the inserted text, so a replacement that contains From is not
    // replaced again: "a|b" with "|" turned into "\r\n" gives one line break.
    for (size_t at = Text.find(From); at != std::string::npos; at = Text.find(From, at + To.size()))
        Text.replace(at, From.size(), To);
    return Text;
}

TSize Measure(TCanvas* C, const std::string& Text) {
    TRect r{0, 0, 0, 0};
    // With DT_CALCRECT the empty rectangle grows to the text's size without drawing; DT_NOPREFIX
    // shows & as written.
    DrawText(C->Handle(), Text, r, DT_CALCRECT | DT_NOPREFIX);
    return {r.Width(), r.Height()};
}

} // namespace

TlxSkinHintWindow::TlxSkinHintWindow(TComponent* AOwner, bool AFromApplication)
    : THintWindow(AOwner), FFromApplication(AFromApplication) {
    FFadeTimer = new TTimer(this);
    // Stays off until Show starts a fade; each tick then advances the fade one step.
    FFadeTimer->SetEnabled(false);
    FFadeTimer->SetInterval(FadeMs);
    FFadeTimer->OnTimer = [this](TObject*) { FadeStep(); };
}

TlxSkinHintWindow::~TlxSkinHintWindow() {
    // Unregisters the skin observer, whose callback captures this.
    WatchSkin(false);
}

void TlxSkinHintWindow::CreateParams(TCreateParams& Params) {
    THintWindow::CreateParams(Params);
    // Drops the system border; Paint draws the frame itself.
    Params.Style &= ~WS_BORDER;
}

TlxDataSkinHintWindow* TlxSkinHintWindow::Description() const {
    return FSD ? FSD->HintWindow.get() : nullptr;
}

bool TlxSkinHintWindow::Prepare() {
    // Picks the active hint component afresh for every show.
    FspHint.Set(FindActiveSkinHint());
    TlxSkinHint* hint = FspHint;
    // Skin data is kept only when the skin is loaded and its hint picture is non-empty; otherwise
    // Description returns nullptr and the window draws plainly. The result only reports whether a
    // hint component exists.
    FSD.Set(nullptr);
    if (!hint) return false;
    TlxSkinData* sd = hint->SkinData();
    if (sd && !sd->Empty && sd->HintWindow && sd->HintWindow->WindowPictureIndex != -1) {
        TBitmap* picture = sd->ActivePicture(sd->HintWindow->WindowPictureIndex);
        if (picture && !picture->Empty()) FSD.Set(sd);
    }
    return true;
}

void TlxSkinHintWindow::ApplyFont(TCanvas* C) const {
    TlxSkinHint* hint = FspHint;
    const TFont& defaultFont = *hint->DefaultFont();
    if (TlxDataSkinHintWindow* d = Description(); d && hint->UseSkinFont()) {
        C->Font()->SetHeight(d->FontHeight);
        C->Font()->SetName(d->FontName);
        C->Font()->SetStyle(d->FontStyle);
    } else {
        C->Font()->Assign(defaultFont);
    }
    // The character set is chosen the same way whether or not the skin font is used.
    C->Font()->SetCharset(SkinCharset(hint->SkinData(), defaultFont));
}

bool TlxSkinHintWindow::HasPicture() const {
    // An index outside the list means no picture.
    return FImageList && FImageIndex >= 0 && FImageIndex < FImageList->Count();
}

int TlxSkinHintWindow::TitleHeight(TCanvas* C) const {
    if (FTitle.empty()) return 0;
    const TFontStyles old = C->Font()->Style();
    TFontStyles bold = old;
    bold.Include(fsBold);
    C->Font()->SetStyle(bold);
    const int h = Measure(C, FTitle).cy;
    C->Font()->SetStyle(old);
    return h;
}

// ---- size

void TlxSkinHintWindow::FitSkin(int& W, int& H) {
    TlxDataSkinHintWindow* d = Description();
    TBitmap* picture = FSD->ActivePicture(d->WindowPictureIndex);
    const int pw = picture->Width(), ph = picture->Height();
    // dx and dy are how far the picture must stretch; they are negative when the window is smaller
    // than the picture.
    int dx = W - pw, dy = H - ph;
    // The stretched corners keep their order: the window grows instead.
    if (d->RTPoint.X + dx < d->LTPoint.X) {
        W += d->LTPoint.X - (d->RTPoint.X + dx);
        dx = W - pw;
    }
    if (d->RBPoint.X + dx < d->LBPoint.X) {
        W += d->LBPoint.X - (d->RBPoint.X + dx);
        dx = W - pw;
    }
    if (d->LBPoint.Y + dy < d->LTPoint.Y) {
        H += d->LTPoint.Y - (d->LBPoint.Y + dy);
        dy = H - ph;
    }
    if (d->RBPoint.Y + dy < d->RTPoint.Y) {
        H += d->RTPoint.Y - (d->RBPoint.Y + dy);
        dy = H - ph;
    }
    // The client rectangle and the right or bottom points move by the stretch; the left and top
    // ones keep their picture positions.
    NewClRect = {d->ClRect.Left, d->ClRect.Top, d->ClRect.Right + dx, d->ClRect.Bottom + dy};
    NewLTPoint = d->LTPoint;
    NewRTPoint = {d->RTPoint.X + dx, d->RTPoint.Y};
    NewLBPoint = {d->LBPoint.X, d->LBPoint.Y + dy};
    NewRBPoint = {d->RBPoint.X + dx, d->RBPoint.Y + dy};
}

void TlxSkinHintWindow::CalcHintSize(int& W, int& H) {
    // The 1x1 bitmap only supplies a canvas carrying the hint's font to measure on.
    TBitmap scratch(1, 1);
    TCanvas* c = scratch.Canvas();
    ApplyFont(c);
    const TSize text = Measure(c, Text());
    W = text.cx;
    H = text.cy;
    TlxDataSkinHintWindow* d = Description();
    // Without skin data, 2 px of margin on each side, matching Paint's plain text area.
    if (!d) {
        W += 4;
        H += 4;
        return;
    }
    TBitmap* picture = FSD->ActivePicture(d->WindowPictureIndex);
    // Adds the picture's margins around its client rectangle, plus 5 px of width.
    W += d->ClRect.Left + picture->Width() - d->ClRect.Right + 5;
    H += d->ClRect.Top + picture->Height() - d->ClRect.Bottom;
    FitSkin(W, H);
}

void TlxSkinHintWindow::CalcExtendedHintSize(int& W, int& H) {
    TBitmap scratch(1, 1);
    TCanvas* c = scratch.Canvas();
    ApplyFont(c);
    const TSize text = Measure(c, Text());
    W = text.cx;
    H = text.cy;
    int titleHeight = 0;
    if (!FTitle.empty()) {
        const TFontStyles old = c->Font()->Style();
        TFontStyles bold = old;
        bold.Include(fsBold);
        c->Font()->SetStyle(bold);
        const TSize title = Measure(c, FTitle);
        c->Font()->SetStyle(old);
        titleHeight = title.cy;
        // The title line plus 10 px below it; the width fits the wider of title and text.
        H += title.cy + 10;
        W = std::max(W, title.cx);
    }
    if (HasPicture()) {
        // The image sits left of the text with 10 px added, and the height must fit the image
        // below the title plus 5 px.
        W += FImageList->Width() + 10;
        H = std::max(H, FImageList->Height() + titleHeight + 5);
    }
    TlxDataSkinHintWindow* d = Description();
    if (!d) {
        W += 4;
        H += 4;
        return;
    }
    TBitmap* picture = FSD->ActivePicture(d->WindowPictureIndex);
    W += 10 + d->ClRect.Left + picture->Width() - d->ClRect.Right;
    H += d->ClRect.Top + picture->Height() - d->ClRect.Bottom;
    FitSkin(W, H);
}

// ---- showing

void TlxSkinHintWindow::KeepInWorkArea(TRect& R) const {
    // Uses the work area of the active form's monitor, else that of the visible main form, else
    // the screen's.
    TCustomForm* form = Screen ? Screen->ActiveForm() : nullptr;
    if (!form && Application && Application->MainForm() && Application->MainForm()->Visible())
        form = Application->MainForm();
    const TRect wa =
        form && form->HandleAllocated() ? GetMonitorWorkArea(form->Handle(), true) : GetScreenWorkArea(false);
    const int w = R.Width(), h = R.Height();
    // Past the right or bottom edge the hint goes to the other side of the
    // point it was shown at.
    if (R.Right > wa.Right) OffsetRect(R, -(w + 2), 0);
    if (R.Bottom > wa.Bottom) OffsetRect(R, 0, -(h + 2));
    // Then inside on every edge, the left and top ones winning.
    if (R.Right > wa.Right) OffsetRect(R, wa.Right - R.Right, 0);
    if (R.Bottom > wa.Bottom) OffsetRect(R, 0, wa.Bottom - R.Bottom);
    if (R.Left < wa.Left) OffsetRect(R, wa.Left - R.Left, 0);
    if (R.Top < wa.Top) OffsetRect(R, 0, wa.Top - R.Top);
}

void TlxSkinHintWindow::ActivateHint(const TRect& Rect, const std::string& AHint) {
    FTitle.clear();
    FImageIndex = -1;
    FImageList.Set(nullptr);
    // Title and image are cleared first so a plain hint never shows those of the previous one.
    if (!Prepare()) return;
    TlxSkinHint* hint = FspHint;
    // The application's window: the hovered skinned control lends its title
    // and picture.
    if (FFromApplication) hint->ShowHintHandler(Application ? Application->HintControl() : nullptr);
    // A title or an image list from the hint component switches to the extended layout.
    if (!hint->HintTitle().empty() || hint->HintImageList()) {
        ActivateHintEx(Rect, hint->HintTitle(), AHint, hint->HintImageIndex(), hint->HintImageList());
        return;
    }
    Show(Rect, AHint, TPlace::At, false);
}

void TlxSkinHintWindow::ActivateHintEx(const TRect& Rect, const std::string& AHintTitle,
                                       const std::string& AHint, int AImageIndex,
                                       TCustomImageList* AImageList) {
    FTitle = AHintTitle;
    FImageIndex = AImageIndex;
    FImageList.Set(AImageList);
    Show(Rect, AHint, TPlace::At, true);
}

void TlxSkinHintWindow::ActivateHintFromRect(const TRect& ARect, const std::string& AHint, bool ATop) {
    // Keeps the layout style of the previous show.
    Show(ARect, AHint, ATop ? TPlace::Above : TPlace::Below, AExtendedStyle);
}

void TlxSkinHintWindow::Show(const TRect& Rect, const std::string& AHint, TPlace Place, bool Extended) {
    TKeepAlive alive(this);
    if (!Prepare()) return;
    TlxSkinHint* hint = FspHint;
    AExtendedStyle = Extended;
    SetText(ReplaceAll(AHint, hint->LineSeparator(), "\r\n"));
    int w = 0, h = 0;
    if (Extended)
        CalcExtendedHintSize(w, h);
    else
        CalcHintSize(w, h);
    // At least 1 px each way, so the window never has an empty size.
    w = std::max(w, 1);
    h = std::max(h, 1);
    TRect r{Rect.Left, Rect.Top, Rect.Left + w, Rect.Top + h};
    if (Place != TPlace::At) {
        // Centred horizontally on Rect, and placed above or below it.
        const int left = Rect.Left + Rect.Width() / 2 - w / 2;
        const int top = Place == TPlace::Above ? Rect.Top - h : Rect.Bottom;
        r = {left, top, left + w, top + h};
    }
    KeepInWorkArea(r);
    WatchSkin(true);
    EndFade();
    SetBounds(r.Left, r.Top, w, h);
    // The handle must exist before the region and the alpha can be set on it.
    HandleNeeded();
    SetHintRegion();
    // With animation the alpha is already 0 here, so the window appears invisible and the fade
    // brings it in.
    ApplyAlpha();
    THintWindow::ActivateHint(r, Text());
    if (FreePending()) return;
    if (hint->AlphaBlend() && hint->AlphaBlendAnimation() && LayeredWindowsSupported()) {
        // On a timer: the loop serves input while the hint fades in.
        FFadeTarget = hint->AlphaBlendValue();
        FFadeTimer->SetEnabled(true);
        // The first step runs at once instead of after the first interval.
        FadeStep();
    }
}

void TlxSkinHintWindow::ApplyAlpha() {
    if (!LayeredWindowsSupported() || !HandleAllocated()) return;
    TlxSkinHint* hint = FspHint;
    HWND wnd = Handle();
    const bool on = hint->AlphaBlend();
    // WS_EX_LAYERED is toggled only when the setting changes; turning it off counts the window as
    // fully opaque.
    if (on != FOldAlphaBlend) {
        const auto style = GetWindowLongPtr(wnd, GWL_EXSTYLE);
        SetWindowLongPtr(wnd, GWL_EXSTYLE, on ? (style | WS_EX_LAYERED) : (style & ~WS_EX_LAYERED));
        FOldAlphaBlend = on;
        if (!on) FWindowAlpha = 255;
    }
    if (!on) return;
    // Starts at 0 for a fade, else directly at the target value.
    FWindowAlpha = hint->AlphaBlendAnimation() ? 0 : hint->AlphaBlendValue();
    FOldAlphaBlendValue = hint->AlphaBlendValue();
    SetLayeredWindowAttributes(wnd, 0, static_cast<Byte>(FWindowAlpha), LWA_ALPHA);
}

void TlxSkinHintWindow::FadeStep() {
    if (FFadeTarget < 0 || !HandleAllocated()) {
        EndFade();
        return;
    }
    // The step size comes from FadeStepOf; the alpha never passes the target.
    FWindowAlpha = std::min(FWindowAlpha + FadeStepOf(FFadeTarget), FFadeTarget);
    SetLayeredWindowAttributes(Handle(), 0, static_cast<Byte>(FWindowAlpha), LWA_ALPHA);
    if (FWindowAlpha >= FFadeTarget) EndFade();
}

void TlxSkinHintWindow::EndFade() {
    FFadeTimer->SetEnabled(false);
    if (FFadeTarget >= 0) {
        // A stopped fade leaves the window at its target alpha; -1 marks that no fade is running.
        FWindowAlpha = FFadeTarget;
        if (HandleAllocated())
            SetLayeredWindowAttributes(Handle(), 0, static_cast<Byte>(FWindowAlpha), LWA_ALPHA);
    }
    FFadeTarget = -1;
}

void TlxSkinHintWindow::SetHintRegion() {
    if (!HandleAllocated()) return;
    TlxDataSkinHintWindow* d = Description();
    TBitmap* mask = d ? FSD->ActivePicture(d->MaskPictureIndex) : nullptr;
    // Without a mask picture the window region is removed, leaving the window rectangular.
    if (!mask || mask->Empty()) {
        SetWindowRgn(Handle(), nullptr, true);
        return;
    }
    HRGN rgn = nullptr;
    // The mask is stretched with the same corner points as Paint uses, so the shape matches the
    // image.
    CreateSkinRgn(rgn, d->LTPoint, d->RTPoint, d->LBPoint, d->RBPoint, d->ClRect, NewLTPoint, NewRTPoint,
                  NewLBPoint, NewRBPoint, NewClRect, mask, Width(), Height());
    SetWindowRgn(Handle(), rgn, true);
}

void TlxSkinHintWindow::HideWindow() {
    EndFade();
    ReleaseHandle();
}

void TlxSkinHintWindow::ReleaseHandle() {
    WatchSkin(false);
    THintWindow::ReleaseHandle();
}

void TlxSkinHintWindow::WatchSkin(bool On) {
    if (On && !FSkinObserver) {
        FSkinObserver = AddMessageObserver([this](HWND, const TMessage& M) {
            // Hides the window before the skin it draws with changes, whether that skin is the one
            // held in FSD or the hint component's.
            if (M.Msg != WM_BEFORECHANGESKINDATA || !Visible()) return;
            auto* skin = reinterpret_cast<TlxSkinData*>(M.WParam);
            TlxSkinHint* hint = FspHint;
            if (skin && (skin == FSD.Get() || (hint && skin == hint->SkinData()))) HideWindow();
        });
    } else if (!On && FSkinObserver) {
        // Removes the observer only while the window system still runs; the id is cleared in
        // either case.
        if (WindowSystemReady()) RemoveMessageObserver(FSkinObserver);
        FSkinObserver = 0;
    }
}

// ---- painting

void TlxSkinHintWindow::Paint() {
    TlxSkinHint* hint = FspHint;
    if (!hint) return;
    const int w = Width(), h = Height();
    // Drawn into a bitmap first and copied in one call, so the window never shows a half-drawn
    // state.
    TBitmap b(w, h);
    TCanvas* c = b.Canvas();
    TlxDataSkinHintWindow* d = Description();
    TBitmap* picture = d ? FSD->ActivePicture(d->WindowPictureIndex) : nullptr;
    // A picture that is missing or empty now makes the paint plain.
    if (!picture || picture->Empty()) d = nullptr;
    if (d) {
        CreateSkinImage(d->LTPoint, d->RTPoint, d->LBPoint, d->RBPoint, d->ClRect, NewLTPoint, NewRTPoint,
                        NewLBPoint, NewRBPoint, NewClRect, &b, picture,
                        {0, 0, picture->Width(), picture->Height()}, w, h, true, d->LeftStretch,
                        d->TopStretch, d->RightStretch, d->BottomStretch, d->StretchEffect, d->StretchType);
    } else {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clInfoBk);
        c->FillRect({0, 0, w, h});
        c->Brush()->SetColor(clBtnShadow);
        c->FrameRect({0, 0, w, h});
    }
    ApplyFont(c);
    c->Font()->SetColor(d ? d->FontColor : clInfoText);
    c->Brush()->SetStyle(bsClear);
    const std::string text = Text();
    const TSize size = Measure(c, text);
    const TRect area = d ? NewClRect : TRect{2, 2, w - 2, h - 2};
    if (!AExtendedStyle) {
        TRect r = area;
        if (d) {
            // Centred both ways in the client part.
            r.Top += (area.Height() - size.cy) / 2;
            DrawText(c->Handle(), text, r, DT_CENTER | DT_NOPREFIX);
        } else {
            DrawText(c->Handle(), text, r, DT_NOPREFIX);
        }
    } else {
        const int titleHeight = TitleHeight(c);
        // The skin layout insets the title, image and text by 5 px.
        const int inset = d ? 5 : 0;
        // Text and image start 5 px below the title.
        const int a = FTitle.empty() ? 0 : titleHeight + 5;
        if (!FTitle.empty()) {
            const TFontStyles old = c->Font()->Style();
            TFontStyles bold = old;
            bold.Include(fsBold);
            c->Font()->SetStyle(bold);
            TRect tr{area.Left + inset, area.Top, area.Right, area.Bottom};
            DrawText(c->Handle(), FTitle, tr, DT_NOPREFIX | DT_SINGLELINE);
            c->Font()->SetStyle(old);
        }
        int textLeft = area.Left + inset;
        if (HasPicture()) {
            const int y =
                FTitle.empty() ? area.Top + (area.Height() - FImageList->Height()) / 2 : area.Top + a;
            FImageList->Draw(c, area.Left + inset, y, FImageIndex, true);
            textLeft = area.Left + inset + FImageList->Width() + (d ? 5 : 7);
        }
        const int textTop = FTitle.empty() ? area.Top + (area.Height() - size.cy) / 2 : area.Top + a;
        TRect tr{textLeft, textTop, area.Right, area.Bottom};
        DrawText(c->Handle(), text, tr, DT_NOPREFIX);
    }
    Canvas()->Draw(0, 0, &b);
}

void TlxSkinHintWindow::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCPAINT:
        // There is no non-client frame to draw; CreateParams removed the border style.
        return;
    case WM_ERASEBKGND:
        // Paint draws the whole window.
        Message.Result = 1;
        return;
    }
    THintWindow::Dispatch(Message);
}
