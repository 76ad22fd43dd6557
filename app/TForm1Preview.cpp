/*
 * Drives the main window's video preview. TForm1Preview joins a player panel (FPanel), a player, a
 * native child window over Panel6 and the snapshot commands to the form's controls. Attach binds
 * FPanel's callbacks and the controller's OnPreview to this object. After that, each change of the
 * panel runs Show, which copies the panel's state onto the slider, mute pictures, form style and
 * developer controls. RowChanged starts or stops the preview for the selected row's file, and
 * Close undoes the bindings once. The second half holds TForm1's preview handlers, which forward
 * to the panel or the snapshot commands, and registers them with the form description.
 */
#include "app/TForm1Preview.h"

#include "app/TForm1.h"
#include "app/TSkinConversionDialogs.h"
#include "app/conversion/IConversionDialogs.h"
#include "media/TFFmpegLoader.h"
#include "platform/sys/LeftThreads.h"
#include "platform/vcl/TClassRegistry.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TMenu.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/VclMessages.h"
#include "platform/win/TNativeChildWindow.h"
#include "platform/win/WinApi.h"
#include "resources/pictures/EmbeddedPictures.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCheckRadioBox.h"
#include "skin/controls/TlxSkinCustomComboBox.h"
#include "skin/controls/TlxSkinCustomListView.h"
#include "skin/controls/TlxSkinCustomSlider.h"
#include "skin/controls/TlxSkinLinkImage.h"
#include "skin/controls/TlxSkinPanel.h"
#include "skin/controls/TlxSkinPopupMenu.h"
#include "skin/controls/TlxSkinStatusPanel.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/dialogs/open/TlxSkinOpenDialog.h"

// One entry per preview picture: its component name, two texts used as its hint and its status-bar
// text, and the base name of its embedded pictures.
const TPreviewPictureText PreviewPictureTexts[7] = {
    {"lxSkinLinkImage1", "播放", "播放", "play"},
    {"lxSkinLinkImage2", "暂停", "暂停", "pause"},
    {"lxSkinLinkImage3", "停止", "停止", "stop"},
    {"lxSkinLinkImage4", "静音", "静音", "mute"},
    {"lxSkinLinkImage5", "快照", "捕捉视频快照", "snapshot"},
    {"lxSkinLinkImage6", "设置", "视频快照设置", "settings"},
    {"lxSkinLinkImage7", "静音", "取消声音", "unmute"},
};

namespace {

// Finds the entry whose Name equals the control's name. A null control or a control not in the
// table gives null, so ShowPicture and the hover handlers ignore every other control.
const TPreviewPictureText* PictureText(const TControl* APicture) {
    for (const TPreviewPictureText& p : PreviewPictureTexts)
        if (APicture && APicture->Name() == p.Name) return &p;
    return nullptr;
}

// The skinned file dialog asking where the capture button saves the frame.
class TSavePictureDialog : public TlxSkinOpenDialog {
public:
    explicit TSavePictureDialog(TComponent* AOwner) : TlxSkinOpenDialog(AOwner) { FSaveMode = true; }
};

// The selected item's text. A null box, an index of -1 or an index past the items (3 in a box of
// 3) gives an empty string.
std::string SelectedText(const TlxSkinCustomComboBox* ABox) {
    if (!ABox || ABox->ItemIndex() < 0 || ABox->ItemIndex() >= ABox->Items()->Count()) return {};
    return ABox->Items()->Get(ABox->ItemIndex());
}

// Makes a stream box match AState. The list is rebuilt only when the count or some text differs,
// and the index is set only when it changed, so a Show with nothing new leaves the box as it is.
void ShowStreamBox(TlxSkinCustomComboBox* ABox, const TPreviewStreamBox& AState) {
    if (!ABox) return;
    TStrings* items = ABox->Items();
    bool same = items->Count() == int(AState.Items.size());
    for (int i = 0; same && i < items->Count(); ++i)
        same = items->Get(i) == AState.Items[size_t(i)];
    if (!same) {
        items->BeginUpdate();
        items->Clear();
        for (const std::string& item : AState.Items)
            items->Add(item);
        items->EndUpdate();
    }
    if (ABox->ItemIndex() != AState.ItemIndex) ABox->SetItemIndex(AState.ItemIndex);
    ABox->SetEnabled(AState.Enabled);
}

} // namespace

// Settings are attached at once, so FSnapshots exists before any snapshot handler can run; the
// control bindings wait for Attach.
TForm1Preview::TForm1Preview(TForm1& AForm, IConversionDialogs& ADialogs, IDesktopServices& ADesktop,
                             TSettings& ASettings)
    : FForm(AForm), FDialogs(ADialogs), FDesktop(ADesktop) {
    AttachSettings(ASettings);
}

// Each call replaces FSnapshots with commands over ASettings. The callbacks capture this, so they
// use the dialogs and the form as they are when called.
void TForm1Preview::AttachSettings(TSettings& ASettings) {
    FSnapshots = std::make_unique<TSnapshotCommands>(FPanel, ASettings, FDesktop);
    // Opens on the user's videos folder (else home), never on the computer.
    FSnapshots->SelectFolder = [this] { return FDialogs.SelectOutputDirectory({}); };
    FSnapshots->OnStatus = [this](const std::string& AText) { FForm.SayStatus(AText); };
    FSnapshots->SaveCaptureAs = [this]() -> std::optional<std::string> {
        // Until Attach has made the save dialog, or when the user cancels, no file name is given.
        if (!FSavePictureDialog1 || !FSavePictureDialog1->Execute()) return std::nullopt;
        return FSavePictureDialog1->FileName();
    };
}

// Close guards itself, so an earlier Close makes this call do nothing.
TForm1Preview::~TForm1Preview() {
    Close();
}

// Reads f.Controller() and the form's control fields, so it needs the controller made and the
// fields bound. Without Panel6 no screen window is made and the player gets no host window. The
// final Show makes the controls match the panel's starting state.
void TForm1Preview::Attach() {
    TForm1& f = FForm;
    FPanel.Log = &f.Controller().Log();
    FPanel.LibraryFolder = FFLoader.LibraryPath();
    if (f.lxSkinSlider1) FPanel.SetSliderWidth(f.lxSkinSlider1->Width());
    if (f.Panel6) {
        FScreen = std::make_unique<TNativeChildWindow>(f.Panel6->Handle());
        FPlayer.SetHostWindow(FScreen.get());
    }
    FAdapter.BindEvents(&FPanel);
    FPanel.OnChange = [this] { Show(); };
    FillScreens();
    CreateSaveDialog();
    FPanel.OnReadControls = [this] { ReadDeveloperControls(); };
    // The client size of the control chosen in cboScreens, or the whole display when no control of
    // that name is found.
    FPanel.OnScreenSize = [this](int& AWidth, int& AHeight) {
        if (TWinControl* screen = ScreenControl()) {
            AWidth = screen->ClientWidth();
            AHeight = screen->ClientHeight();
        } else {
            AWidth = ::Screen->Width();
            AHeight = ::Screen->Height();
        }
    };
    FPanel.OnFocusFileList = [this] {
        if (FForm.lvFiles && FForm.lvFiles->CanFocus()) FForm.lvFiles->SetFocus();
    };
    FPanel.OnRepaintScreen = [this] {
        if (FScreen) FScreen->Clear();
        if (FForm.Panel6) FForm.Panel6->Repaint();
    };
    // FPanel asks this to know whether the file list still has a selected row.
    FPanel.RowSelected = [this] { return FForm.Controller().Files().HasSelection(); };
    FPanel.OnStatus = [this](const std::string& AText) { SayStatus(AText); };
    FPanel.OnStatusDone = [this](const std::string& AText) { TakeBackStatus(AText); };
    // From here on the controller's preview announcements reach RowChanged; Close clears this
    // again.
    FForm.Controller().OnPreview = [this](const std::string& AFileName) { RowChanged(AFileName); };
    AttachPictures();
    Show();
}

// Lists "Panel6" first, then the form's direct windowed children in tab order 0, 1, 2 and so on.
// Where two children share an order, the first one in Controls wins. A gap ends the list: with
// orders 0, 1 and 3, only the controls of orders 0 and 1 are listed. The box starts on Panel6.
void TForm1Preview::FillScreens() {
    TlxSkinComboBox* box = FForm.cboScreens;
    if (!box) return;
    TStrings* items = box->Items();
    items->BeginUpdate();
    items->Clear();
    items->Add("Panel6");
    for (int order = 0;; ++order) {
        TWinControl* found = nullptr;
        for (int i = 0; i < FForm.ControlCount() && !found; ++i) {
            auto* control = dynamic_cast<TWinControl*>(FForm.Controls(i));
            if (control && control->TabOrder() == order) found = control;
        }
        // A gap in the tab orders ends the list.
        if (!found) break;
        items->Add(found->Name());
    }
    items->EndUpdate();
    box->SetItemIndex(0);
}

// With no cboScreens the name is Panel6; otherwise it is the box's selected text, and an empty
// selection gives null. Only the form's direct children are searched, so a control nested in a
// panel is never found, and OnScreenSize then uses the display's size.
TWinControl* TForm1Preview::ScreenControl() const {
    const std::string name = FForm.cboScreens ? SelectedText(FForm.cboScreens) : "Panel6";
    if (name.empty()) return nullptr;
    for (int i = 0; i < FForm.ControlCount(); ++i) {
        auto* control = dynamic_cast<TWinControl*>(FForm.Controls(i));
        if (control && control->Name() == name) return control;
    }
    return nullptr;
}

// The form owns the dialog; this object keeps only the pointer.
void TForm1Preview::CreateSaveDialog() {
    FSavePictureDialog1 = new TSavePictureDialog(&FForm);
    FSavePictureDialog1->SetName("SavePictureDialog1");
    FSavePictureDialog1->SetTitle("Save As");
    FSavePictureDialog1->SetOverwritePromt(true);
    // The chosen folder must exist; the file itself is new or replaced.
    FSavePictureDialog1->SetCheckFileExists(false);
    FSavePictureDialog1->SetFilter("Bitmaps (*.bmp)|*.bmp|JPEG Image File |*.jpg;*.jpeg");
    FSavePictureDialog1->SetDefaultExt("bmp");
}

// Runs when FPanel asks through OnReadControls. A missing control leaves the panel's value as it
// was.
void TForm1Preview::ReadDeveloperControls() {
    TForm1& f = FForm;
    if (f.cboVideoDriver) FPanel.VideoDriverIndex = f.cboVideoDriver->ItemIndex();
    if (f.cboAudioDriver) FPanel.AudioDriverIndex = f.cboAudioDriver->ItemIndex();
    if (f.chkOpenPaused) FPanel.OpenPaused = f.chkOpenPaused->Checked();
    if (f.chkStayOnTop) FPanel.StayOnTop = f.chkStayOnTop->Checked();
}

// A label is rewritten only when the panel's text differs and is not empty, so an empty duration
// or position keeps the last text shown.
void TForm1Preview::ShowDeveloperControls() {
    TForm1& f = FForm;
    if (f.Label2 && f.Label2->Caption() != FPanel.DurationText() && !FPanel.DurationText().empty())
        f.Label2->SetCaption(FPanel.DurationText());
    if (f.Label3 && f.Label3->Caption() != FPanel.PositionText() && !FPanel.PositionText().empty())
        f.Label3->SetCaption(FPanel.PositionText());
    ShowStreamBox(f.cboVideo, FPanel.VideoBox());
    ShowStreamBox(f.cboAudio, FPanel.AudioBox());
    ShowStreamBox(f.cboSubtitle, FPanel.SubtitleBox());
    // The two buttons mirror the mute pictures: exactly one of each pair is visible.
    if (f.lxSkinButton16) f.lxSkinButton16->SetVisible(FPanel.MuteShown());
    if (f.lxSkinButton20) f.lxSkinButton20->SetVisible(!FPanel.MuteShown());
}

// For every table entry, loads three looks into FPictures, for example "preview-play",
// "preview-play-hot" and "preview-play-down", even when the form has no such component. Each
// picture found on the form then gets its hint, its plain look and a wrapped WindowProc.
void TForm1Preview::AttachPictures() {
    for (const TPreviewPictureText& p : PreviewPictureTexts) {
        for (const char* state : {"", "-hot", "-down"}) {
            const std::string name = std::string("preview-") + p.Picture + state;
            LoadEmbeddedPicture(name, FPictures[name]);
        }
        auto* picture = dynamic_cast<TImage*>(FForm.FindComponent(p.Name));
        if (!picture) continue;
        picture->SetHint(p.Hint);
        ShowPicture(picture, "");
        // The pressed look while the button is held, the plain one when the
        // mouse leaves, with its status text; the hot one comes with the
        // mouse moving over it.
        TWndMethod previous = picture->WindowProc;
        // The previous procedure runs first, so the control handles the message before its look
        // changes.
        picture->WindowProc = [this, picture, previous](TMessage& AMessage) {
            previous(AMessage);
            if (AMessage.Msg == CM_MOUSELEAVE)
                PictureLeft(picture);
            else if (AMessage.Msg == WM_LBUTTONDOWN)
                ShowPicture(picture, "-down");
            else if (AMessage.Msg == WM_LBUTTONUP)
                ShowPicture(picture, "-hot");
        };
    }
}

// FShownState records the look each control was last given. A call with the same look is skipped
// while the image already has a graphic. The image gets its own copy of the source bitmap.
void TForm1Preview::ShowPicture(TControl* APicture, const std::string& AState) {
    auto* image = dynamic_cast<TImage*>(APicture);
    const TPreviewPictureText* text = PictureText(APicture);
    if (!image || !text) return;
    std::string& shown = FShownState[APicture];
    if (shown == AState && image->Picture()->Graphic()) return;
    // The state is recorded before the picture is looked up, so a look with no embedded picture
    // still counts as shown and the current graphic stays.
    shown = AState;
    const TBitmap& source = FPictures[std::string("preview-") + text->Picture + AState];
    if (source.Empty()) return;
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->Assign(source);
    image->Picture()->SetGraphic(std::move(bitmap));
}

// Runs once, guarded by FClosed. It first cuts the controller's, the panel's and the adapter's
// callbacks, so nothing reaches a closing window. It then waits at most CloseWaitMs for the player
// to stop. If the player has not stopped, the thread is noted and the host window is left set.
void TForm1Preview::Close() {
    if (FClosed) return;
    FClosed = true;
    if (FForm.Controller().OnPreview) FForm.Controller().OnPreview = nullptr;
    FPanel.OnChange = nullptr;
    FAdapter.BindEvents(nullptr);
    // The window closes, and the program ends, whatever the player's threads
    // wait on: one reading a file on a mount that stopped answering is left
    // as it stands.
    if (!FPlayer.StopWithin(CloseWaitMs)) {
        NoteThreadLeft();
        return;
    }
    FPlayer.SetHostWindow(nullptr);
}

// An empty file name means no row: the preview stops. Otherwise the slider is reset and the
// panel's Button31Click runs on the new file.
void TForm1Preview::RowChanged(const std::string& AFileName) {
    if (FClosed) return;
    if (AFileName.empty()) {
        FPanel.StopPreview();
        return;
    }
    FPanel.ResetSlider();
    FPanel.T_Movie_PLayer_FileName = AFileName;
    // The screen's window id when the display has one; the player takes it
    // from its host window.
    FPanel.ScreenHandle = 0;
    FPanel.Button31Click();
}

// Copies the panel's state onto the controls. The form style is set only when it differs from the
// panel's stay-on-top choice.
void TForm1Preview::Show() {
    TForm1& f = FForm;
    if (f.lxSkinSlider1) {
        f.lxSkinSlider1->SetIncrement(FPanel.SliderIncrement());
        f.lxSkinSlider1->SetMaxValue(FPanel.SliderMaxValue());
        // While the user holds it the slider is theirs.
        if (!FPanel.SliderDown()) f.lxSkinSlider1->SetValue(FPanel.SliderValue());
    }
    if (f.lxSkinLinkImage4) f.lxSkinLinkImage4->SetVisible(FPanel.MuteShown());
    if (f.lxSkinLinkImage7) f.lxSkinLinkImage7->SetVisible(!FPanel.MuteShown());
    const TFormStyle style = FPanel.FormStayOnTop() ? fsStayOnTop : fsNormal;
    if (f.FormStyle() != style) f.SetFormStyle(style);
    ShowDeveloperControls();
}

// The hot look is skipped while the picture is held down, so a press keeps its pressed look as the
// mouse moves.
void TForm1Preview::PictureHovered(TControl* APicture) {
    const TPreviewPictureText* text = PictureText(APicture);
    if (!text) return;
    if (FShownState[APicture] != "-down") ShowPicture(APicture, "-hot");
    FForm.ShowStatusHint(text->Status);
}

// Hides only this picture's status text, so a hint shown by another control stays.
void TForm1Preview::PictureLeft(TControl* APicture) {
    ShowPicture(APicture, "");
    if (const TPreviewPictureText* text = PictureText(APicture)) FForm.HideStatusHint(text->Status);
}

// Example: the window says "Ready", then the preview says A, so FStatusBefore is "Ready". The
// preview then says B; the message is A, which equals FStatusSaid, so "Ready" is kept.
// TakeBackStatus(B) brings back "Ready".
void TForm1Preview::SayStatus(const std::string& AText) {
    if (FClosed) return;
    // The window's message before the preview's messages comes back when the
    // last of them is taken back.
    if (FForm.StatusMessage() != FStatusSaid) FStatusBefore = FForm.StatusMessage();
    FStatusSaid = AText;
    FForm.SayStatus(AText);
}

// A text no longer shown, such as A after B replaced it, is not taken back.
void TForm1Preview::TakeBackStatus(const std::string& AText) {
    if (FClosed || FForm.StatusMessage() != AText) return;
    FForm.SayStatus(FStatusBefore);
    FStatusSaid.clear();
}

// CheckedType indexes BMP, JPG, GIF, PNG as 0 to 3. Only the checked item is set here; the others
// are not cleared.
void TForm1Preview::ShowCheckedType() {
    TMenuItem* entries[] = {FForm.BMP1, FForm.JPG1, FForm.GIF1, FForm.PNG1};
    TMenuItem* checked = entries[size_t(FSnapshots->CheckedType())];
    if (checked) checked->SetChecked(true);
}

// The snapshot command runs and the menu's mark is updated before the menu pops up at the cursor.
// Without the menu nothing pops up.
void TForm1Preview::PopupSnapshotMenu() {
    FSnapshots->lxSkinButton23Click();
    ShowCheckedType();
    if (!FForm.lxSkinPopupMenu2) return;
    TPoint at{0, 0};
    GetCursorPos(at);
    FForm.lxSkinPopupMenu2->Popup(at.X, at.Y);
}

// ---- TForm1's handlers of the preview panel ----

void TForm1::CreatePreview() {
    // Dereferences FDialogs and FSettings, so both must be set first. Every preview handler below
    // uses FPreview without a check, so this must run before any of their events.
    FPreview = std::make_unique<TForm1Preview>(*this, *FDialogs, FDesktop, *FSettings);
}

void TForm1::lxSkinButton13Click(TObject*) {
    FPreview->Panel().lxSkinButton13Click();
}

void TForm1::lxSkinButton14Click(TObject*) {
    FPreview->Panel().lxSkinButton14Click();
}

void TForm1::lxSkinButton15Click(TObject*) {
    FPreview->Panel().lxSkinButton15Click();
}

void TForm1::lxSkinButton16Click(TObject*) {
    FPreview->Panel().lxSkinButton16Click();
}

void TForm1::lxSkinButton20Click(TObject*) {
    FPreview->Panel().lxSkinButton20Click();
}

void TForm1::lxSkinButton22Click(TObject*) {
    // After the snapshot command, the menu's check mark follows the chosen type.
    FPreview->Snapshots().lxSkinButton22Click();
    FPreview->ShowCheckedType();
}

void TForm1::lxSkinButton23Click(TObject*) {
    FPreview->Snapshots().lxSkinButton23Click();
    FPreview->ShowCheckedType();
}

// Only the left button opens the snapshot menu.
void TForm1::lxSkinLinkImage6MouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button == TMouseButton::mbLeft) FPreview->PopupSnapshotMenu();
}

// Gives the same left-button menu as the settings picture.
void TForm1::lxSkinButton23MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    lxSkinLinkImage6MouseDown(Sender, Button, Shift, X, Y);
}

void TForm1::lvFilesClick(TObject*) {
    FPreview->Panel().lvFilesClick();
}

void TForm1::TrackBar2Change(TObject*) {
    // Passes the volume slider's new value to the panel.
    if (TrackBar2) FPreview->Panel().TrackBar2Change(TrackBar2->Value());
}

void TForm1::btnCaptureClick(TObject*) {
    FPreview->Snapshots().btnCaptureClick();
}

void TForm1::lxSkinSlider1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    FPreview->Panel().lxSkinSlider1MouseDown();
}

void TForm1::lxSkinSlider1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    // The slider's final position reaches the panel before its release handler runs, so the
    // release works with the position the user left.
    if (lxSkinSlider1) FPreview->Panel().SetSliderValue(lxSkinSlider1->Value());
    FPreview->Panel().lxSkinSlider1MouseUp();
}

// A Sender that is not a control gives null, which PictureHovered ignores.
void TForm1::PreviewPictureMouseMove(TObject* Sender, TShiftState, int, int) {
    FPreview->PictureHovered(dynamic_cast<TControl*>(Sender));
}

void TForm1::MenuItem1Click(TObject*) {
    FPreview->Snapshots().MenuItem1Click();
}

void TForm1::MenuItem2Click(TObject*) {
    FPreview->Snapshots().MenuItem2Click();
}

void TForm1::BMP1Click(TObject*) {
    FPreview->Snapshots().BMP1Click();
    FPreview->ShowCheckedType();
}

void TForm1::JPG1Click(TObject*) {
    FPreview->Snapshots().JPG1Click();
    FPreview->ShowCheckedType();
}

void TForm1::GIF1Click(TObject*) {
    FPreview->Snapshots().GIF1Click();
    FPreview->ShowCheckedType();
}

void TForm1::PNG1Click(TObject*) {
    FPreview->Snapshots().PNG1Click();
    FPreview->ShowCheckedType();
}

// Binds each preview field and handler to its name in the form description; a name that does not
// match the description leaves that field or handler unbound.
void RegisterMainFormPreview(TClassBuilder<TForm1>& AClass) {
    AClass.Field("Panel6", &TForm1::Panel6)
        .Field("lxSkinSlider1", &TForm1::lxSkinSlider1)
        .Field("lxSkinLinkImage4", &TForm1::lxSkinLinkImage4)
        .Field("lxSkinLinkImage7", &TForm1::lxSkinLinkImage7)
        .Field("lxSkinPopupMenu2", &TForm1::lxSkinPopupMenu2)
        .Field("BMP1", &TForm1::BMP1)
        .Field("JPG1", &TForm1::JPG1)
        .Field("GIF1", &TForm1::GIF1)
        .Field("PNG1", &TForm1::PNG1)
        .Field("cboScreens", &TForm1::cboScreens)
        .Field("cboVideoDriver", &TForm1::cboVideoDriver)
        .Field("cboAudioDriver", &TForm1::cboAudioDriver)
        .Field("chkOpenPaused", &TForm1::chkOpenPaused)
        .Field("chkStayOnTop", &TForm1::chkStayOnTop)
        .Field("cboVideo", &TForm1::cboVideo)
        .Field("cboAudio", &TForm1::cboAudio)
        .Field("cboSubtitle", &TForm1::cboSubtitle)
        .Field("Label2", &TForm1::Label2)
        .Field("Label3", &TForm1::Label3)
        .Field("TrackBar2", &TForm1::TrackBar2)
        .Field("lxSkinButton16", &TForm1::lxSkinButton16)
        .Field("lxSkinButton20", &TForm1::lxSkinButton20)
        .Handler("lxSkinButton13Click", &TForm1::lxSkinButton13Click)
        .Handler("lxSkinButton14Click", &TForm1::lxSkinButton14Click)
        .Handler("lxSkinButton15Click", &TForm1::lxSkinButton15Click)
        .Handler("lxSkinButton16Click", &TForm1::lxSkinButton16Click)
        .Handler("lxSkinButton20Click", &TForm1::lxSkinButton20Click)
        .Handler("lxSkinButton22Click", &TForm1::lxSkinButton22Click)
        .Handler("lxSkinButton23Click", &TForm1::lxSkinButton23Click)
        .Handler("lxSkinLinkImage6MouseDown", &TForm1::lxSkinLinkImage6MouseDown)
        .Handler("lxSkinSlider1MouseDown", &TForm1::lxSkinSlider1MouseDown)
        .Handler("lxSkinSlider1MouseUp", &TForm1::lxSkinSlider1MouseUp)
        .Handler("PreviewPictureMouseMove", &TForm1::PreviewPictureMouseMove)
        .Handler("MenuItem1Click", &TForm1::MenuItem1Click)
        .Handler("MenuItem2Click", &TForm1::MenuItem2Click)
        .Handler("BMP1Click", &TForm1::BMP1Click)
        .Handler("JPG1Click", &TForm1::JPG1Click)
        .Handler("GIF1Click", &TForm1::GIF1Click)
        .Handler("PNG1Click", &TForm1::PNG1Click)
        .Handler("lxSkinButton23MouseDown", &TForm1::lxSkinButton23MouseDown)
        .Handler("TrackBar2Change", &TForm1::TrackBar2Change)
        .Handler("lvFilesClick", &TForm1::lvFilesClick)
        .Handler("btnCaptureClick", &TForm1::btnCaptureClick);
}
