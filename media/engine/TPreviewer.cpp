#include "media/engine/TPreviewer.h"

#include "media/MediaUtils.h"
#include "platform/gdi/TBitmap.h"
#include "platform/sys/MainThread.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/TScreen.h"

#include <algorithm>

// The window itself: shows its own copy of the last frame (repaints never
// touch the converter's bitmap) and turns a press anywhere into a caption
// drag, without any application-wide message handler.
class TPreviewForm : public TForm {
public:
    using TForm::TForm;
    TBitmap Frame;

    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_LBUTTONDOWN && HandleAllocated()) {
            ReleaseCapture();
            SendMessage(Handle(), WM_NCLBUTTONDOWN, HTCAPTION, PointToLParam(GetMessagePos()));
            Message.Result = 0;
            return;
        }
        TForm::WndProc(Message);
    }

protected:
    void Paint() override {
        if (!Frame.Empty()) Canvas()->Draw(0, 0, &Frame);
    }
};

namespace {

// The client size that shows a frame of AFrame whole within ARoom: the
// frame's own size when it fits, else scaled down to fit, keeping its aspect.
TSize FitFrame(TSize AFrame, TSize ARoom) {
    if (AFrame.cx <= ARoom.cx && AFrame.cy <= ARoom.cy) return AFrame;
    const double scale = std::min(double(ARoom.cx) / AFrame.cx, double(ARoom.cy) / AFrame.cy);
    return {std::max(1, int(AFrame.cx * scale)), std::max(1, int(AFrame.cy * scale))};
}

} // namespace

TPreviewer::TPreviewer() = default;

TPreviewer::~TPreviewer() {
    if (!FForm) return;
    auto release = [this] {
        FForm->Free();
        FForm = nullptr;
        FFormHandle = nullptr;
    };
    try {
        if (IsGuiThread())
            release();
        else
            CallInMainThread(release);
    } catch (...) {
        // A destructor never throws; the window goes with the window system.
    }
}

bool TPreviewer::PaintFrame(const TBitmap* ABitmap, int AFrameNumber, int64_t APTS) {
    if (FClosed) return false;
    FBitmap = ABitmap;
    FFrameNumber = AFrameNumber;
    FPTS = APTS;
    CallInMainThread([this] { Paint(); });
    FBitmap = nullptr;
    return !FClosed;
}

void TPreviewer::Paint() {
    if (FClosed || !FBitmap) return;
    if (!FForm) {
        // Without a window system there is nowhere to show frames.
        if (!WindowSystemReady()) {
            FClosed = true;
            return;
        }
        FForm = new TPreviewForm(nullptr);
        FForm->SetFormStyle(fsStayOnTop);
        FForm->SetBorderStyle(bsToolWindow);
        FForm->SetBorderIcons(TBorderIcons{biSystemMenu});
        FForm->OnClose = [this](TObject*, TCloseAction& Action) {
            FClosed = true;
            Action = caHide;
        };
        FForm->HandleNeeded();
        PlaceForm();
        FFormHandle = FForm->Handle();
        FForm->Show();
    }
    FForm->SetCaption(DurationToText(FPTS));
    const TSize size{FBitmap->Width(), FBitmap->Height()};
    if (FClientSize == FFirstSize) {
        FForm->Frame = *FBitmap;
    } else {
        // Scaled once here, so that repaints only copy.
        const TSize shown = size == FFirstSize ? FClientSize
                                               : TSize{std::max(1, int(size.cx * FScale)),
                                                       std::max(1, int(size.cy * FScale))};
        TBitmap source = *FBitmap;
        FForm->Frame.SetSize(shown.cx, shown.cy);
        FForm->Frame.Canvas()->StretchDraw({0, 0, shown.cx, shown.cy}, &source);
    }
    FForm->Repaint();
}

void TPreviewer::PlaceForm() {
    // A frame larger than the work area (a 1080p conversion on a small
    // screen) is scaled down, so the whole window, caption and close button
    // with it, stays on the screen.
    const TRect work = Screen ? Screen->WorkAreaRect() : TRect{};
    const TSize frame{FBitmap->Width(), FBitmap->Height()};
    TSize client = frame;
    if (!work.IsEmpty()) {
        const int extraW = FForm->Width() - FForm->ClientWidth(),
                  extraH = FForm->Height() - FForm->ClientHeight();
        client = FitFrame(frame, {std::max(1, work.Width() - extraW), std::max(1, work.Height() - extraH)});
    }
    FFirstSize = frame;
    FClientSize = client;
    FScale = frame.cx > 0 ? double(client.cx) / frame.cx : 1.0;
    FForm->SetClientWidth(client.cx);
    FForm->SetClientHeight(client.cy);
    if (!Screen) return;
    int left = Screen->Width() / 2 - FForm->Width() / 2, top = Screen->Height() / 2 - FForm->Height() / 2;
    if (!work.IsEmpty()) {
        left = std::clamp(left, work.Left, std::max(work.Left, work.Right - FForm->Width()));
        top = std::clamp(top, work.Top, std::max(work.Top, work.Bottom - FForm->Height()));
    }
    FForm->SetBounds(left, top, FForm->Width(), FForm->Height());
}
