/*
 * Builds and shows skinned message boxes. Each public dialog fills a TBoxContent through
 * TypeIconBox, which the image and wide builders then adjust, and hands it to BuildForm. BuildForm
 * creates a TlxMessageForm and lays out the label, icon, optional check box and button row. The
 * text is first fitted to the widest box the work area allows, and moves into a scroll box when it
 * is too tall. Show then runs the form modally and frees it, and the check box's state goes back
 * into FShowAgainFlagValue.
 */
#include "skin/dialogs/message/TlxSkinMessage.h"

#include "platform/gdi/TCanvas.h"
#include "platform/sys/RegularFileThroughDoor.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TImageList.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCheckRadioBox.h"
#include "skin/controls/TlxSkinScrollBar.h"
#include "skin/controls/TlxSkinScrollBox.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/dialogs/message/MessageIcons.h"
#include "skin/dialogs/message/MessageTexts.h"
#include "skin/dialogs/message/MessageWrap.h"
#include "skin/dialogs/message/TlxMessageForm.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/SkinData.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxTrayIcon.h"

#include <algorithm>
#include <memory>

namespace {

// Button row geometry: n buttons take n*70 + (n-1)*10 pixels, so three buttons take 230.
constexpr int ButtonWidth = 70;
constexpr int ButtonGap = 10;
constexpr int LabelLeft = 50;
constexpr int LabelTop = 15;
// Space right of the text and around the button row.
constexpr int SideSpace = 40;
// The bar beside a text that scrolls.
constexpr int ScrollBarWidth = 19;

// The description named Name in SD's control list, cast to D; nil for no skin data, empty skin
// data, an unknown name or a description of another kind.
template <class D> D* DescriptionOf(TlxSkinData* SD, const std::string& Name) {
    if (!SD || SD->Empty) return nullptr;
    int i = SD->GetControlIndex(Name);
    return i < 0 ? nullptr : dynamic_cast<D*>(SD->CtrlList[i].get());
}

} // namespace

TlxSkinMessage::TlxSkinMessage(TComponent* AOwner) : TComponent(AOwner) {
    // Both fonts start as plain Arial of height 14 until the owner assigns others.
    for (TFont* f : {&FDefaultFont, &FDefaultButtonFont}) {
        f->SetName("Arial");
        f->SetHeight(14);
        f->SetStyle({});
    }
}

int TlxSkinMessage::ButtonHeight() const {
    // The skin's button height when CtrlSkinData describes a button under FButtonSkinDataName,
    // else 25.
    if (auto* d = DescriptionOf<TlxDataSkinButtonControl>(FCtrlSkinData.Get(), FButtonSkinDataName))
        return d->SkinRect.Height();
    return 25;
}

TRect TlxSkinMessage::WorkArea(TlxMessageForm* Form) const {
    // The main form's window picks the monitor when it has a handle; otherwise the box's own
    // window, which the form's constructor already created.
    HWND near = Application && Application->MainForm() && Application->MainForm()->HandleAllocated()
                    ? Application->MainForm()->WindowHandle()
                    : Form->WindowHandle();
    TMonitorInfo info;
    if (WindowSystemReady() && GetMonitorInfo(MonitorFromWindow(near, MONITOR_DEFAULTTONEAREST), info) &&
        info.rcWork.Width() > 0 && info.rcWork.Height() > 0)
        return info.rcWork;
    // Without a usable monitor answer the whole screen serves; without a Screen the rect is empty,
    // so MaxBoxWidth is 0 unless the skin sets a limit, and BuildForm then skips fitting.
    return Screen ? TRect{0, 0, Screen->Width(), Screen->Height()} : TRect{};
}

int TlxSkinMessage::MaxBoxWidth(TlxMessageForm* Form) const {
    // A box as wide as the screen reads badly: long texts wrap at about two
    // thirds of it.
    const int limit = Form->LVX->GetMaxWidth();
    const int work = WorkArea(Form).Width() * 2 / 3;
    // The smaller positive value wins: a limit of 600 on a 1920-wide area (work 1280) gives 600,
    // and a limit of 0 leaves 1280.
    if (limit > 0 && (work <= 0 || limit < work)) return limit;
    return work;
}

void TlxSkinMessage::FitText(TlxMessageForm* Form, const std::string& Msg, int MaxWidth, int MaxHeight) {
    TlxSkinStdLabel* label = Form->Message;
    // Measured by the label itself, in the font it draws with.
    const auto width = [label](std::string_view Line) {
        // Probing overwrites the label's caption; wrap's final SetCaption runs after all the
        // probes, so the wrapped text is what stays.
        label->SetCaption(std::string(Line));
        return label->Width();
    };
    auto wrap = [&](int Width) {
        label->SetCaption(Msg);
        // Only a text wider than Width is wrapped; with auto size on, the label then takes the
        // width of its widest line.
        if (label->Width() > Width) label->SetCaption(WrapMessageText(Msg, Width, width));
    };
    wrap(MaxWidth);
    // When the text fits in height it stays on the form as a plain label, and no scroll box is
    // made.
    if (MaxHeight <= 0 || label->Height() <= MaxHeight) return;
    // Taller than the screen has room for: the text scrolls beside a bar.
    wrap(std::max(MaxWidth - ScrollBarWidth, 1));
    auto* box = new TlxSkinScrollBox(Form);
    box->SetName("MessageScrollBox");
    box->SetParent(Form);
    box->SetBorderStyle(bvNone);
    box->SetColor(Form->Color());
    box->SetSkinData(FCtrlSkinData.Get());
    // The scroll box takes the label's place and width but only MaxHeight of height, and the bar
    // sits flush against its right edge.
    box->SetBounds(label->Left(), label->Top(), label->Width(), MaxHeight);
    auto* bar = new TlxSkinScrollBar(Form);
    bar->SetName("MessageScrollBar");
    bar->SetKind(sbVertical);
    bar->SetParent(Form);
    bar->SetBounds(box->Left() + box->Width(), box->Top(), ScrollBarWidth, MaxHeight);
    bar->SetSkinDataName("vscrollbar");
    bar->SetSkinData(FCtrlSkinData.Get());
    box->SetVScrollBar(bar);
    // The label moves into the box at its origin and keeps its full height before the scroll range
    // is updated.
    label->SetParent(box);
    label->SetBounds(0, 0, label->Width(), label->Height());
    box->UpDateScrollRange();
    // BuildForm reads these to take the text's height and right edge from the box and bar.
    Form->MessageScrollBox = box;
    Form->MessageScrollBar = bar;
}

TlxMessageForm* TlxSkinMessage::BuildForm(const TBoxContent& Box) {
    TlxSkinData* ctrlSD = FCtrlSkinData.Get();
    // The form is owned by Application; the guard frees it if any later step throws, and it is
    // dismissed only after every control is built.
    auto* form = new TlxMessageForm(Application, Box.X, Box.Y);
    TScopeGuard freeOnFailure([&] { form->Free(); });
    form->HelpFile = Box.HelpFile;
    form->DlgType = Box.DlgType;
    form->LVX->SetSkinData(FSkinData.Get());
    form->LVX->SetMenusSkinData(ctrlSD);
    form->LVX->SetAlphaBlend(FAlphaBlend);
    form->LVX->SetAlphaBlendAnimation(FAlphaBlendAnimation);
    form->LVX->SetAlphaBlendValue(FAlphaBlendValue);

    const int buttonHeight = ButtonHeight();
    TMsgDlgButtons buttons = Box.Buttons;
    // Help is offered for a help file that is there; one whose look has not
    // answered within the slice is offered all the same (its button looks
    // again).
    if (buttons.Contains(mbHelp)) {
        const std::string help = HelpFilePath(Box.HelpFile);
        // Shared, because the answer may come after this function returns; an empty path counts as
        // missing and gets no look at all.
        auto missing = std::make_shared<bool>(help.empty());
        if (!help.empty())
            RegularFileThroughDoor(
                help, [missing](bool IsFile) { *missing = !IsFile; }, HelpLookWaitMs());
        if (*missing) buttons.Exclude(mbHelp);
    }
    int n = 0;
    for (int b = 0; b < MsgDlgBtnCount; ++b)
        if (buttons.Contains(TMsgDlgBtn(b))) ++n;
    // n buttons with n-1 gaps between them: two buttons give 2*70 + 10 = 150.
    const int rowWidth = n == 0 ? 0 : n * ButtonWidth + n * ButtonGap - ButtonGap;

    form->SetCaption(Box.Caption);

    auto* label = new TlxSkinStdLabel(form);
    label->SetName("Message");
    label->SetParent(form);
    label->Font()->Assign(FDefaultFont);
    label->SetDefaultFont(FDefaultFont);
    label->SetUseSkinFont(FUseSkinFont);
    label->SetSkinDataName(FMessageLabelSkinDataName);
    label->SetSkinData(ctrlSD);
    label->SetAutoSize(true);
    // Every character of the text shows: an "&" in a file name is no accelerator.
    label->SetShowAccelChar(false);
    label->SetCaption(Box.Msg);
    label->SetLeft(LabelLeft);
    label->SetTop(LabelTop);
    form->Message = label;
    // A text wider than the widest box wraps and the box grows in height, up
    // to the work area's; beyond that the text scrolls.
    const int frameWidth = form->Width() - form->ClientWidth();
    const int frameHeight = form->Height() - form->ClientHeight();
    // The frame sizes turn window-level limits into client ones; the text then gets maxClient less
    // 50 on its left and 40 on its right.
    const int maxClient = MaxBoxWidth(form) - frameWidth;
    // The room under the text: a 25-pixel button with the check box gives 25 + 50 - 15 + 40 = 100.
    const int belowText = buttonHeight + 50 - LabelTop + (Box.CheckBox && FShowAgainFlag ? 40 : 0);
    // The work area less the frame, the top margin and belowText; a negative result is raised to 1
    // in the call below.
    const int maxTextHeight = WorkArea(form).Height() - frameHeight - LabelTop - belowText;
    // A maxClient of 0 or less leaves the text unwrapped and unscrolled.
    if (maxClient > 0)
        FitText(form, Box.Msg, std::max(maxClient - LabelLeft - SideSpace, 1), std::max(maxTextHeight, 1));
    // Once the text scrolls, the scroll box stands in for it: its height is MaxHeight, and the
    // bar's right edge counts as the text's.
    TControl* text = form->MessageScrollBox ? static_cast<TControl*>(form->MessageScrollBox) : label;
    const int textHeight = text->Height();
    const int labelRight = form->MessageScrollBar
                               ? form->MessageScrollBar->Left() + form->MessageScrollBar->Width()
                               : text->Left() + text->Width();

    auto* image = new TImage(form);
    image->SetName("Image");
    image->SetParent(form);
    // Centred on the text's middle, 16 being half of 32: a text 60 high gives 15 + 30 - 16 = 29.
    int iconTop = LabelTop + textHeight / 2 - 16;
    if (Box.Icon == TIconKind::ImageList) {
        // A valid index supplies the picture at the list's own size; otherwise an empty 32-pixel
        // space is kept.
        if (Box.Images && Box.ImageIndex >= 0 && Box.ImageIndex < Box.Images->Count()) {
            TBitmap icon;
            Box.Images->GetBitmap(Box.ImageIndex, &icon);
            icon.SetAlphaFormat(afDefined);
            image->Picture()->SetGraphic(std::make_unique<TBitmap>(icon));
            image->SetBounds(5, iconTop, Box.Images->Width(), Box.Images->Height());
        } else {
            image->SetBounds(5, iconTop, 32, 32);
        }
    } else {
        // Kept at 10 or below: a one-line text 16 high gives 15 + 8 - 16 = 7, which becomes 10.
        iconTop = std::max(iconTop, 10);
        if (Box.Icon == TIconKind::Type) {
            TBitmap icon = MessageDialogIcon(Box.DlgType);
            // An empty bitmap leaves the image without a picture, but it still takes its space.
            if (!icon.Empty()) image->Picture()->SetGraphic(std::make_unique<TBitmap>(icon));
        }
        image->SetBounds(5, iconTop, MessageIconSize, MessageIconSize);
    }

    // The text plus the button height and 50 of margins, for example 60 + 25 + 50 = 135.
    form->SetClientHeight(buttonHeight + textHeight + 50);
    // The wider of the text's right edge and the button row, plus 40.
    form->SetClientWidth(rowWidth < labelRight ? labelRight + SideSpace : rowWidth + SideSpace);

    if (Box.CheckBox && FShowAgainFlag) {
        // The check box's top is 50 plus the button height above the bottom, which is 40 above the
        // buttons' top.
        form->SetClientHeight(form->ClientHeight() + 40);
        auto* check = new TlxSkinCheckRadioBox(form);
        check->SetName("checkbox");
        form->DisplayCheckBox = check;
        check->SetDefaultHeight(30);
        check->SetChecked(!FShowAgainFlagValue);
        check->SetParent(form);
        check->SetDefaultFont(FDefaultFont);
        check->SetUseSkinFont(FUseSkinFont);
        check->SetSkinData(ctrlSD);
        const int top = form->ClientHeight() - buttonHeight - 50;
        std::string caption = ShowFlagCaption;
        // With a string table, the key's text wins; an empty text, as for a missing key, falls
        // back to the built-in caption.
        if (ctrlSD && ctrlSD->ResourceStrData()) {
            caption = SkinResourceText(ctrlSD, ShowFlagKey, "");
            if (caption.empty()) caption = ShowFlagCaption;
        }
        check->SetCaption(caption);
        // Measured in the font the box draws its caption in.
        TBitmap measure(1, 1);
        TFont* font = measure.Canvas()->Font();
        auto* d = check->SkinIndex() != -1
                      ? DescriptionOf<TlxDataSkinCheckRadioControl>(ctrlSD, check->SkinDataName())
                      : nullptr;
        if (d && FUseSkinFont) {
            font->SetName(d->FontName);
            font->SetHeight(d->FontHeight);
        } else {
            font->Assign(FDefaultFont);
        }
        const int tw = measure.Canvas()->TextWidth(caption);
        // The extra 60 leaves room for the tick: a caption 140 wide needs a client 200 wide, in a
        // control 195 wide.
        if (form->ClientWidth() < tw + 60) form->SetClientWidth(tw + 60);
        check->SetBounds(5, top, tw + 55, check->DefaultHeight());
    }

    // The whole window is clamped last, down to MaxBoxWidth or up to the skin's minimum; the
    // button row below is centred in the client width that results.
    const int maxWidth = MaxBoxWidth(form);
    if (maxWidth > 0 && form->Width() > maxWidth)
        form->SetWidth(maxWidth);
    else if (form->Width() < form->LVX->GetMinWidth())
        form->SetWidth(form->LVX->GetMinWidth());

    // Default: OK, else Yes, else Retry. Cancel: Cancel, else No, else OK. A choice outside the
    // set marks no button, and a close then yields mrCancel. With only OK, OK is both, so closing
    // returns OK's result.
    const TMsgDlgBtn defaultButton = buttons.Contains(mbOK)    ? mbOK
                                     : buttons.Contains(mbYes) ? mbYes
                                                               : mbRetry;
    const TMsgDlgBtn cancelButton = buttons.Contains(mbCancel) ? mbCancel
                                    : buttons.Contains(mbNo)   ? mbNo
                                                               : mbOK;
    // Centred in the client width: a client 300 wide and a row 150 wide start at 75. Buttons
    // follow TMsgDlgBtn order.
    int x = (form->ClientWidth() - rowWidth) / 2;
    for (int i = 0; i < MsgDlgBtnCount; ++i) {
        const auto b = TMsgDlgBtn(i);
        if (!buttons.Contains(b)) continue;
        auto* button = new TlxSkinButton(form);
        button->SetParent(form);
        button->SetName(MessageButtonNames[b]);
        button->SetCanFocused(true);
        button->SetCaption(GetMessageButtonCaption(b, ctrlSD));
        button->SetModalResult(MessageButtonResults[b]);
        button->SetDefault(b == defaultButton);
        button->SetCancel(b == cancelButton);
        button->SetDefaultHeight(buttonHeight);
        // Every button sits 10 pixels above the client's bottom edge.
        button->SetBounds(x, form->ClientHeight() - buttonHeight - 10, ButtonWidth, buttonHeight);
        button->SetDefaultFont(FDefaultButtonFont);
        button->SetUseSkinFont(FUseSkinFont);
        button->SetSkinDataName(FButtonSkinDataName);
        button->SetSkinData(ctrlSD);
        if (b == mbHelp) button->OnClick = [form](TObject* Sender) { form->HelpButtonClick(Sender); };
        x += ButtonWidth + ButtonGap;
    }
    freeOnFailure.Dismiss();
    return form;
}

std::string TlxSkinMessage::TypedCaption(TMsgDlgType DlgType, TlxSkinData* SkinData) {
    // mtCustom takes the application's title, or an empty caption with no application; other types
    // take their own caption.
    if (DlgType == mtCustom) return Application ? Application->Title() : std::string();
    return GetMessageDialogCaption(DlgType, SkinData);
}

TlxSkinMessage::TBoxContent TlxSkinMessage::TypeIconBox(const std::string& Msg, const std::string& Caption,
                                                        TMsgDlgType DlgType, TMsgDlgButtons Buttons, int X,
                                                        int Y, const std::string& HelpFile) {
    TBoxContent box;
    box.Msg = Msg;
    box.Caption = Caption;
    box.Icon = TIconKind::Type;
    box.DlgType = DlgType;
    box.Buttons = Buttons;
    box.X = X;
    box.Y = Y;
    // Asked for by default; it shows only when FShowAgainFlag is set too, and the wide builder
    // turns it off.
    box.CheckBox = true;
    box.HelpFile = HelpFile;
    return box;
}

TlxMessageForm* TlxSkinMessage::CreateTypedMessageForm(const std::string& Msg, TMsgDlgType DlgType,
                                                       TMsgDlgButtons Buttons, int X, int Y,
                                                       const std::string& HelpFile) {
    return BuildForm(
        TypeIconBox(Msg, TypedCaption(DlgType, FCtrlSkinData.Get()), DlgType, Buttons, X, Y, HelpFile));
}

TlxMessageForm* TlxSkinMessage::CreateCaptionedMessageForm(const std::string& Msg,
                                                           const std::string& ACaption, TMsgDlgType DlgType,
                                                           TMsgDlgButtons Buttons, int X, int Y,
                                                           const std::string& HelpFile) {
    return BuildForm(TypeIconBox(Msg, ACaption, DlgType, Buttons, X, Y, HelpFile));
}

TlxMessageForm* TlxSkinMessage::CreateImageMessageForm(const std::string& Msg, const std::string& ACaption,
                                                       TCustomImageList* AImages, int AImageIndex,
                                                       TMsgDlgButtons Buttons, int X, int Y,
                                                       const std::string& HelpFile) {
    // Built as mtCustom, so a tray balloon for it uses the info icon.
    TBoxContent box = TypeIconBox(Msg, ACaption, mtCustom, Buttons, X, Y, HelpFile);
    box.Icon = TIconKind::ImageList;
    box.Images = AImages;
    box.ImageIndex = AImageIndex;
    return BuildForm(box);
}

TlxMessageForm* TlxSkinMessage::CreateWideMessageForm(const std::string& Msg, TMsgDlgType DlgType,
                                                      TMsgDlgButtons Buttons, int X, int Y,
                                                      const std::string& HelpFile) {
    TBoxContent box =
        TypeIconBox(Msg, TypedCaption(DlgType, FCtrlSkinData.Get()), DlgType, Buttons, X, Y, HelpFile);
    box.CheckBox = false;
    return BuildForm(box);
}

namespace {

// Raised while the program is not active, a box is told of by the main
// form's notification-area icon too, where it has one.
void AnnounceInTray(TlxMessageForm* Form) {
    // A balloon needs a main form whose skinning component has a visible tray icon; if any link in
    // that chain is missing, nothing is announced.
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    TlxLumivex* lvx = main ? FindFormSkinComponent(main) : nullptr;
    TlxTrayIcon* tray = lvx ? lvx->TrayIcon() : nullptr;
    if (!tray || !tray->IconVisible()) return;
    // Errors and warnings get their own icons; every other type, mtCustom included, gets the info
    // icon.
    const TlxBalloonHintIcon icon = Form->DlgType == mtError     ? lxbitError
                                    : Form->DlgType == mtWarning ? lxbitWarning
                                                                 : lxbitInfo;
    // The label's caption is the text as FitText left it, wrapped or not.
    tray->ShowBalloonHint(Form->Caption(), Form->Message ? Form->Message->Caption() : std::string(), icon);
}

} // namespace

std::string TlxSkinMessage::HelpFileOf(const std::string* HelpFileName) {
    // An explicit name, even an empty one, wins over the application's help file.
    if (HelpFileName) return *HelpFileName;
    return Application ? Application->HelpFile() : std::string();
}

int TlxSkinMessage::Show(TlxMessageForm* Form, int HelpCtx, const std::string* HelpFileName,
                         bool Positioned) {
    // The check box's answer is stored before the form is freed, both on return and when showing
    // throws.
    auto finish = [&] {
        if (Form->DisplayCheckBox) FShowAgainFlagValue = !Form->DisplayCheckBox->Checked();
        Form->Free();
    };
    int result;
    try {
        Form->HelpContext = HelpCtx;
        if (HelpFileName) Form->HelpFile = *HelpFileName;
        // Only the Pos variants let the owner move the box: x and y start at the form's position
        // and are written back.
        if (Positioned && OnSetShowPos) {
            int x = Form->Left(), y = Form->Top();
            OnSetShowPos(x, y, Form->Width(), Form->Height());
            Form->SetLeft(x);
            Form->SetTop(y);
        }
        // With no active window the program is not in front, so the tray icon announces the box as
        // well.
        if (!GetActiveWindow()) AnnounceInTray(Form);
        result = Form->ShowModal();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}

int TlxSkinMessage::MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                               int HelpCtx) {
    // MessagePosCentred centres the box, and the help file is the application's.
    return Show(CreateTypedMessageForm(Msg, DlgType, Buttons, MessagePosCentred, MessagePosCentred,
                                       HelpFileOf(nullptr)),
                HelpCtx, nullptr, false);
}

int TlxSkinMessage::MessageDlgPos(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                  int HelpCtx, int X, int Y) {
    return Show(CreateTypedMessageForm(Msg, DlgType, Buttons, X, Y, HelpFileOf(nullptr)), HelpCtx, nullptr,
                true);
}

int TlxSkinMessage::MessageDlgHelp(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                   int HelpCtx, const std::string& HelpFileName) {
    // The name goes to the builder, where it decides whether Help shows, and to Show, which stores
    // it on the form.
    return Show(
        CreateTypedMessageForm(Msg, DlgType, Buttons, MessagePosCentred, MessagePosCentred, HelpFileName),
        HelpCtx, &HelpFileName, false);
}

int TlxSkinMessage::MessageDlg2(const std::string& Msg, const std::string& ACaption, TMsgDlgType DlgType,
                                TMsgDlgButtons Buttons, int HelpCtx) {
    return Show(CreateCaptionedMessageForm(Msg, ACaption, DlgType, Buttons, MessagePosCentred,
                                           MessagePosCentred, HelpFileOf(nullptr)),
                HelpCtx, nullptr, false);
}

int TlxSkinMessage::MessageDlgHelp2(const std::string& Msg, const std::string& ACaption, TMsgDlgType DlgType,
                                    TMsgDlgButtons Buttons, int HelpCtx, const std::string& HelpFileName) {
    return Show(CreateCaptionedMessageForm(Msg, ACaption, DlgType, Buttons, MessagePosCentred,
                                           MessagePosCentred, HelpFileName),
                HelpCtx, &HelpFileName, false);
}

int TlxSkinMessage::CustomMessageDlg(const std::string& Msg, const std::string& ACaption,
                                     TCustomImageList* AImages, int AImageIndex, TMsgDlgButtons Buttons,
                                     int HelpCtx) {
    return Show(CreateImageMessageForm(Msg, ACaption, AImages, AImageIndex, Buttons, MessagePosCentred,
                                       MessagePosCentred, HelpFileOf(nullptr)),
                HelpCtx, nullptr, false);
}

// Positioned, so OnSetShowPos may move it before it shows.
int TlxSkinMessage::CustomMessageDlgPos(const std::string& Msg, const std::string& ACaption,
                                        TCustomImageList* AImages, int AImageIndex, TMsgDlgButtons Buttons,
                                        int HelpCtx, int X, int Y) {
    return Show(
        CreateImageMessageForm(Msg, ACaption, AImages, AImageIndex, Buttons, X, Y, HelpFileOf(nullptr)),
        HelpCtx, nullptr, true);
}

int TlxSkinMessage::CustomMessageDlgHelp(const std::string& Msg, const std::string& ACaption,
                                         TCustomImageList* AImages, int AImageIndex, TMsgDlgButtons Buttons,
                                         int HelpCtx, const std::string& HelpFileName) {
    return Show(CreateImageMessageForm(Msg, ACaption, AImages, AImageIndex, Buttons, MessagePosCentred,
                                       MessagePosCentred, HelpFileName),
                HelpCtx, &HelpFileName, false);
}

int TlxSkinMessage::WideMessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                   int HelpCtx) {
    return Show(CreateWideMessageForm(Msg, DlgType, Buttons, MessagePosCentred, MessagePosCentred,
                                      HelpFileOf(nullptr)),
                HelpCtx, nullptr, false);
}

int TlxSkinMessage::WideMessageDlgPos(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                      int HelpCtx, int X, int Y) {
    // The wide box offers no repositioning to the owner.
    return Show(CreateWideMessageForm(Msg, DlgType, Buttons, X, Y, HelpFileOf(nullptr)), HelpCtx, nullptr,
                false);
}
