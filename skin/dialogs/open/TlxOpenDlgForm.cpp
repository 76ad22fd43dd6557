/*
 * Builds and runs a skinned open or save dialog. It has a tool bar with the look-in label, the
 * shell path box and the Back, Up, New folder and view buttons, a file list with its own scroll
 * bars, and a bottom panel with the name edit, the filter box and the Open and Cancel buttons.
 * Confirming gathers the edit, the selection and the options into a TOkRequest, decides it with
 * DecideOk through FQuestion, and acts on the decision when the look completes. OpenAt lists a
 * starting folder the same way through FOpening. FolderHistory records each folder the list shows,
 * and Back walks it.
 */
#include "skin/dialogs/open/TlxOpenDlgForm.h"

#include "platform/sys/TFileDoor.h"
#include "platform/vcl/TMenu.h"
#include "platform/vcl/VclMessages.h"
#include "platform/win/WinConst.h"
#include "skin/controls/ComboKeyStep.h"
#include "skin/controls/TlxSkinBevel.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/controls/TlxSkinMenuSpeedButton.h"
#include "skin/controls/TlxSkinPanel.h"
#include "skin/controls/TlxSkinPopupMenu.h"
#include "skin/controls/TlxSkinScrollBar.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/controls/TlxSkinToolBar.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/filectrl/TlxSkinFilterComboBox.h"
#include "skin/dialogs/message/MessageTexts.h"
#include "skin/dialogs/message/TlxSkinMessage.h"
#include "skin/dialogs/open/DialogGlyphs.h"
#include "skin/dialogs/open/OpenDialogLogic.h"
#include "skin/dialogs/shell/PathWarning.h"
#include "skin/dialogs/shell/ShellTexts.h"
#include "skin/dialogs/shell/ShellViewContext.h"
#include "skin/dialogs/shell/ShellViewEvents.h"
#include "skin/dialogs/shell/TShellLabelEditor.h"
#include "skin/dialogs/shell/TlxCustomShellComboBox.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/windows/TlxLumivex.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// A right-aligned skinned button of 27 x 25 on Bar, its glyph drawn in the skin's tool-button ink;
// Flat comes from the transparent-buttons option.
TlxSkinSpeedButton* ToolButton(TlxOpenDlgForm* Form, TWinControl* Bar, const char* Glyph,
                               const std::string& Hint, bool Flat, std::function<void(TObject*)> OnClick) {
    const TColor ink = DialogGlyphInk(Form->CtrlSD);
    auto* b = new TlxSkinSpeedButton(Form);
    b->SetParent(Bar);
    b->SetAlign(alRight);
    b->SetDefaultHeight(25);
    b->SetDefaultWidth(27);
    b->SetSkinDataName("toolbutton");
    b->SetNumGlyphs(1);
    TBitmap glyph;
    LoadDialogGlyph(Glyph, glyph, ink);
    b->SetGlyph(glyph);
    b->SetHint(Hint);
    b->SetShowHint(true);
    b->SetFlat(Flat);
    b->OnClick = std::move(OnClick);
    return b;
}

// A 10-pixel gap on Bar, aligned as asked; the tool bar gets one at each end of its buttons.
TlxSkinBevel* Spacer(TlxOpenDlgForm* Form, TWinControl* Bar, TAlign Align) {
    auto* s = new TlxSkinBevel(Form);
    s->SetParent(Bar);
    s->SetAlign(Align);
    s->SetWidth(10);
    s->SetShape(bsSpacer);
    return s;
}

// An auto-sized label at x = 10; the form uses tops 10 and 45 to sit beside the name edit and the
// filter box.
TlxSkinStdLabel* Label(TlxOpenDlgForm* Form, TWinControl* Parent, const std::string& Caption, int Top) {
    auto* l = new TlxSkinStdLabel(Form);
    l->SetParent(Parent);
    l->SetAutoSize(true);
    l->SetCaption(Caption);
    l->SetLeft(10);
    l->SetTop(Top);
    return l;
}

} // namespace

TlxOpenDlgForm* TlxOpenDlgForm::CreateEx(TComponent* AOwner, bool AToolButtonsTransparent,
                                         TlxSkinData* ACtrlSkinData, bool ASaveMode) {
    return new TlxOpenDlgForm(AOwner, AToolButtonsTransparent, ACtrlSkinData, ASaveMode);
}

TlxOpenDlgForm::TlxOpenDlgForm(TComponent* AOwner, bool AToolButtonsTransparent, TlxSkinData* ACtrlSkinData,
                               bool ASaveMode)
    : TForm(AOwner), SaveMode(ASaveMode), CtrlSD(ACtrlSkinData) {
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    LVX = new TlxLumivex(this);
    auto text = [this](TResKey Key, const char* Default) { return SkinResourceText(CtrlSD, Key, Default); };

    ToolPanel = new TlxSkinToolBar(this);
    ToolPanel->SetParent(this);
    ToolPanel->SetBorderStyle(bvNone);
    ToolPanel->SetAlign(alTop);
    ToolPanel->SetDefaultHeight(25);
    ToolPanel->SetSkinDataName("toolpanel");
    Spacer(this, ToolPanel, alLeft);
    Drivelabel = new TlxSkinStdLabel(this);
    Drivelabel->SetParent(ToolPanel);
    Drivelabel->SetAutoSize(true);
    Drivelabel->SetAlign(alLeft);
    Drivelabel->SetLayout(tlCenter);
    Drivelabel->SetCaption(text("FLV_LOOKIN", "Look in: "));
    const bool flat = AToolButtonsTransparent;
    // Right-aligned controls line up from the right edge in creation order:
    // View, New folder, Up, Back, then the spacer.
    StylePopupMenu = new TlxSkinPopupMenu(this);
    auto styleItem = [this](const std::string& Caption, std::function<void(TObject*)> OnClick) {
        auto* item = new TMenuItem(this);
        item->SetCaption(Caption);
        item->SetRadioItem(true);
        item->OnClick = std::move(OnClick);
        StylePopupMenu->Items()->Add(item);
        return item;
    };
    IconMenuItem = styleItem(text("MSG_LV_ICON", "Large icons"), [this](TObject* S) { IconItemClick(S); });
    SmallIconMenuItem =
        styleItem(text("MSG_LV_SMALLICON", "Small icons"), [this](TObject* S) { SmallIconItemClick(S); });
    ListMenuItem = styleItem(text("MSG_LV_LIST", "List"), [this](TObject* S) { ListItemClick(S); });
    ReportMenuItem = styleItem(text("MSG_LV_DETAILS", "Details"), [this](TObject* S) { ReportItemClick(S); });

    StyleToolButton = new TlxSkinMenuSpeedButton(this);
    StyleToolButton->SetParent(ToolPanel);
    StyleToolButton->SetAlign(alRight);
    StyleToolButton->SetDefaultWidth(37);
    StyleToolButton->SetSkinDataName("toolmenubutton");
    StyleToolButton->SetNumGlyphs(1);
    TBitmap styleGlyph;
    // Drawn with the same ink as the other tool buttons; this one is a menu button, so it is built
    // here rather than by ToolButton.
    LoadDialogGlyph("LX_LVSTYLE", styleGlyph, DialogGlyphInk(CtrlSD));
    StyleToolButton->SetGlyph(styleGlyph);
    StyleToolButton->SetSkinPopupMenu(StylePopupMenu);
    StyleToolButton->SetHint(text("MSG_BTN_VIEWMENU_HINT", "View Menu"));
    StyleToolButton->SetShowHint(true);
    StyleToolButton->SetFlat(flat);

    NewFolderToolButton =
        ToolButton(this, ToolPanel, "LX_NEWFOLDER", text("MSG_BTN_NEWFOLDER_HINT", "Create New Folder"), flat,
                   [this](TObject* S) { NewFolderToolButtonClick(S); });
    UpToolButton = ToolButton(this, ToolPanel, "LX_UP", text("MSG_BTN_UP_HINT", "Up One Level"), flat,
                              [this](TObject* S) { UpToolButtonClick(S); });
    BackToolButton =
        ToolButton(this, ToolPanel, "LX_BACK", text("MSG_BTN_BACK_HINT", "Go To Last Folder Visited"), flat,
                   [this](TObject* S) { BackToolButtonClick(S); });
    Spacer(this, ToolPanel, alRight);

    // alClient, so the path box takes whatever width the left and right aligned controls leave.
    ShellBox = new TlxSkinShellComboBox(this);
    ShellBox->SetParent(ToolPanel);
    ShellBox->SetLeft(0);
    ShellBox->SetWidth(190);
    ShellBox->SetAlign(alClient);
    ShellBox->SetDropDownCount(10);
    // Tab goes from the path box along the tool buttons as they stand, left
    // to right, then on to the list.
    for (TlxSkinSpeedButton* b : {BackToolButton, UpToolButton, NewFolderToolButton,
                                  static_cast<TlxSkinSpeedButton*>(StyleToolButton)})
        b->SetTabStop(true);

    BottomPanel = new TlxSkinPanel(this);
    BottomPanel->SetParent(this);
    BottomPanel->SetAlign(alBottom);
    BottomPanel->SetBorderStyle(bvNone);
    BottomPanel->SetHeight(80);

    FileListViewPanel = new TlxSkinPanel(this);
    FileListViewPanel->SetParent(this);
    FileListViewPanel->SetAlign(alClient);
    FileListViewPanel->SetBorderStyle(bvFrame);
    FLVHScrollBar = new TlxSkinScrollBar(this);
    FLVHScrollBar->SetParent(FileListViewPanel);
    FLVHScrollBar->SetBothMarkerWidth(19);
    FLVHScrollBar->SetAlign(alBottom);
    FLVHScrollBar->SetDefaultHeight(19);
    FLVHScrollBar->SetEnabled(false);
    FLVHScrollBar->SetSkinDataName("hscrollbar");
    FLVVScrollBar = new TlxSkinScrollBar(this);
    FLVVScrollBar->SetKind(sbVertical);
    FLVVScrollBar->SetParent(FileListViewPanel);
    FLVVScrollBar->SetAlign(alRight);
    FLVVScrollBar->SetDefaultWidth(19);
    FLVVScrollBar->SetEnabled(false);
    FLVVScrollBar->SetSkinDataName("vscrollbar");
    FileListView = new TlxSkinFileListView(this);
    FileListView->SetParent(FileListViewPanel);
    FileListView->SetViewStyle(vsList);
    FileListView->SetShowColumnHeaders(true);
    FileListView->SetAlign(alClient);
    FileListView->SetHScrollBar(FLVHScrollBar);
    FileListView->SetVScrollBar(FLVVScrollBar);
    // Selection changes fill the edit, folder changes feed the history, and double click and Enter
    // confirm.
    FileListView->OnChange = [this](TObject* S, TListItem* I, TItemChange C) { FLVChange(S, I, C); };
    FileListView->OnPathChanged = [this](TObject* S) { FLVPathChange(S); };
    FileListView->OnDblClick = [this](TObject* S) { FLVDBLClick(S); };
    FileListView->OnKeyPress = [this](TObject* S, char32_t& K) { FLVKeyPress(S, K); };
    // The list's own menu changes the view as the view menu does.
    FileListView->OnViewStyleChanged = [this](TObject*) { CheckStyleItem(FileListView->ViewStyle()); };
    FileListView->SetHideSelection(false);
    // The path box and the list are linked both ways.
    FileListView->SetShellComboBox(ShellBox);
    ShellBox->SetShellListView(FileListView);
    // The list comes right after the tool bar in tab order.
    FileListViewPanel->SetTabOrder(ToolPanel->TabOrder() + 1);

    const int w = ClientWidth();
    FileNameEdit = new TlxSkinEdit(this);
    FileNameEdit->SetParent(BottomPanel);
    // Left 70 and width w - 160 end the edit at w - 90, 10 pixels short of the buttons at w - 80;
    // the right anchor keeps that gap on resizing.
    FileNameEdit->SetBounds(70, 10, w - 160, FileNameEdit->Height());
    FileNameEdit->SetDefaultHeight(21);
    FileNameEdit->OnKeyPress = [this](TObject* S, char32_t& K) { EditKeyPress(S, K); };
    FileNameEdit->SetAnchors({akLeft, akTop, akRight});
    // ShowFileName and TypedFileName go through FNameInEdit rather than the edit's own text.
    FNameInEdit = TBytesInEdit(FileNameEdit);
    FilterComboBox = new TlxSkinFilterComboBox(this);
    FilterComboBox->SetParent(BottomPanel);
    FilterComboBox->SetBounds(70, 45, w - 160, FilterComboBox->Height());
    FilterComboBox->SetDefaultHeight(21);
    FilterComboBox->OnChange = [this](TObject* S) { FCBChange(S); };
    FilterComboBox->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState Shift) {
        FilterKeyDown(Key, Shift);
    };
    // FFilterAtDropDown holds the filter chosen when the list dropped, -1 while it is closed;
    // FilterKeyDown puts it back when the open list is cancelled.
    FilterComboBox->OnDropDown = [this](TObject*) { FFilterAtDropDown = FilterComboBox->ItemIndex(); };
    FilterComboBox->OnCloseUp = [this](TObject*) { FFilterAtDropDown = -1; };
    // Leaving the box drops the filter Dispatch would restore on Escape.
    FilterComboBox->OnExit = [this](TObject*) { FFilterBeforeKeys = -1; };
    FilterComboBox->SetAnchors({akLeft, akTop, akRight});
    OpenButton = new TlxSkinButton(this);
    OpenButton->SetParent(BottomPanel);
    OpenButton->SetCaption(SaveMode ? text("MSG_BTN_SAVE", "&Save") : text("MSG_BTN_OPEN", "&Open"));
    OpenButton->SetCanFocused(true);
    OpenButton->SetBounds(w - 80, 10, 70, OpenButton->Height());
    OpenButton->SetDefaultHeight(25);
    OpenButton->OnClick = [this](TObject* S) { OpenButtonClick(S); };
    OpenButton->SetAnchors({akTop, akRight});
    CancelButton = new TlxSkinButton(this);
    CancelButton->SetParent(BottomPanel);
    CancelButton->SetCaption(text("MSG_BTN_CANCEL", "Cancel"));
    CancelButton->SetCanFocused(true);
    CancelButton->SetBounds(w - 80, 45, 70, CancelButton->Height());
    CancelButton->SetDefaultHeight(25);
    // Escape presses Cancel, which closes the dialog with mrCancel.
    CancelButton->SetModalResult(mrCancel);
    CancelButton->SetCancel(true);
    CancelButton->SetAnchors({akTop, akRight});
    OpenFileLabel = Label(this, BottomPanel, text("MSG_FILENAME", "File name:"), 10);
    FileTypeLabel = Label(this, BottomPanel, text("MSG_FILETYPE", "File type:"), 45);
}

void TlxOpenDlgForm::DoShow() {
    // Focus is set before the base DoShow and only if the edit can take it, so typing goes
    // straight to the name.
    if (FileNameEdit->CanFocus()) SetActiveControl(FileNameEdit);
    TForm::DoShow();
}

// ---- history and navigation

void TlxOpenDlgForm::AddToHistory() {
    const TShellItem* folder = FileListView->RootFolder();
    if (!folder) return;
    // Only a change of folder is recorded: the same folder read again adds nothing, and no root
    // folder adds nothing.
    if (FolderHistory.empty() || !(FolderHistory.back() == *folder)) FolderHistory.push_back(*folder);
}

void TlxOpenDlgForm::InitHistory() {
    AddToHistory();
}

void TlxOpenDlgForm::FLVPathChange(TObject*) {
    if (!StopAddToHistory) AddToHistory();
    // The first row gets the focus, so keys in the list start at the top.
    if (FileListView->Items()->Count() > 0) FileListView->SetItemFocused(FileListView->Items()->Item(0));
    if (OnFolderChange) OnFolderChange(this);
}

void TlxOpenDlgForm::BackToolButtonClick(TObject*) {
    // The last entry is the folder shown, so going back needs at least two.
    if (FolderHistory.size() < 2) return;
    // While stop lives, the list's path change is not recorded: the target is already the last
    // entry once the current one is popped. Example: history A, B, C goes to B and becomes A, B.
    TShellUpdating stop(StopAddToHistory);
    const TShellItem target = FolderHistory[FolderHistory.size() - 2];
    FolderHistory.pop_back();
    FileListView->SetPathFromID(target);
}

void TlxOpenDlgForm::UpToolButtonClick(TObject*) {
    // Up One Level is the list's own Back.
    FileListView->Back();
}

void TlxOpenDlgForm::NewFolderToolButtonClick(TObject*) {
    TKeepAlive alive(this);
    // The form is kept alive across the focus change and checked before the folder is made.
    FileListView->SetFocus();
    // Made when the folder answers; the list then selects it and edits its name.
    if (!FreePending())
        FileListView->NewFolder(SkinResourceText(CtrlSD, "MSG_NEWFOLDER", "New Folder"), CtrlSD);
}

void TlxOpenDlgForm::SetStyle(int Style) {
    // Style is a TViewStyle value passed as int; the menu's check follows the view set here.
    FileListView->SetViewStyle(static_cast<TViewStyle>(Style));
    CheckStyleItem(Style);
}

void TlxOpenDlgForm::CheckStyleItem(int Style) {
    const std::pair<TMenuItem*, int> items[] = {{IconMenuItem, vsIcon},
                                                {SmallIconMenuItem, vsSmallIcon},
                                                {ListMenuItem, vsList},
                                                {ReportMenuItem, vsReport}};
    // Every item is checked or cleared, so exactly one stays checked for a known style and none
    // for another.
    for (auto [item, style] : items)
        item->SetChecked(style == Style);
}

void TlxOpenDlgForm::IconItemClick(TObject*) {
    SetStyle(vsIcon);
}
void TlxOpenDlgForm::SmallIconItemClick(TObject*) {
    SetStyle(vsSmallIcon);
}
void TlxOpenDlgForm::ListItemClick(TObject*) {
    SetStyle(vsList);
}
void TlxOpenDlgForm::ReportItemClick(TObject*) {
    SetStyle(vsReport);
}

void TlxOpenDlgForm::KeyDown(uint16_t& Key, TShiftState Shift) {
    // The base handler runs first; while a row's name is being edited, every key belongs to the
    // editor.
    TForm::KeyDown(Key, Shift);
    if (FileListView->LabelEditor()->Editing()) return;
    // F5 reads the folder again wherever the focus is (the name box first).
    if (Key == VK_F5 && Shift.Empty()) {
        Key = 0;
        FileListView->Refresh();
        return;
    }
    // Only Alt alone: Alt with Ctrl or Shift is left to the controls.
    if (Shift != TShiftState{ssAlt}) return;
    // Alt+Up and Alt+Left in a dropped list close it: the box's keys.
    if (FilterComboBox->IsPopupVisible() || ShellBox->IsPopupVisible()) return;
    if (Key == VK_UP) {
        Key = 0;
        UpToolButtonClick(this);
    } else if (Key == VK_LEFT) {
        Key = 0;
        BackToolButtonClick(this);
    }
}

void TlxOpenDlgForm::Dispatch(TMessage& Message) {
    // Escape after the keys stepped the closed filter box leaves the filter
    // it had, then cancels as ever.
    if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_ESCAPE && FFilterBeforeKeys >= 0 &&
        ActiveControl() == FilterComboBox) {
        // The remembered filter is taken and cleared at once, so a second Escape cancels without
        // restoring again.
        const int before = std::exchange(FFilterBeforeKeys, -1);
        TKeepAlive alive(this);
        if (FilterComboBox->ItemIndex() != before) FilterComboBox->SetItemIndex(before);
        if (FreePending()) return;
    }
    TForm::Dispatch(Message);
}

void TlxOpenDlgForm::FilterKeyDown(uint16_t Key, TShiftState Shift) {
    const bool open = FilterComboBox->IsPopupVisible();
    // ComboKeyStep says what the key does to the box, with the list open or closed.
    const TComboKeyStep step = ComboKeyStep(Key, Shift.Contains(ssAlt), open);
    if (step == TComboKeyStep::Cancel) {
        // The keys stepped the open list, each step a change of filter:
        // closing it without a choice puts back the filter it opened with,
        // before the box closes the list on that entry.
        const int before = std::exchange(FFilterAtDropDown, -1);
        // Only when a drop-down was recorded and the filter has moved since.
        if (before >= 0 && FilterComboBox->ItemIndex() != before) FilterComboBox->SetItemIndex(before);
        return;
    }
    // A step that moves the selection; accepting, dropping down or no step leaves it.
    const bool moves =
        step != TComboKeyStep::None && step != TComboKeyStep::Accept && step != TComboKeyStep::DropDown;
    // Only the first moving key while closed records the filter, so Escape goes back to where the
    // keys started.
    if (moves && !open && FFilterBeforeKeys < 0) FFilterBeforeKeys = FilterComboBox->ItemIndex();
}

TSize TlxOpenDlgForm::MinClientSize() const {
    // The path box keeps at least this width, the list this height.
    constexpr int MinBoxWidth = 100, MinListHeight = 100;
    // The tool bar needs the width of each visible control on it plus the path box's minimum.
    int tools = MinBoxWidth;
    for (int i = 0; i < ToolPanel->ControlCount(); ++i)
        if (const TControl* c = ToolPanel->Controls(i); c != ShellBox && c->Visible()) tools += c->Width();
    // The edit and the filter box keep 90 pixels to the panel's right edge.
    const int bottom = FileNameEdit->Left() + MinBoxWidth + 90;
    // The height adds the tool bar, 100 for the list and the bottom panel.
    return {std::max(tools, bottom), ToolPanel->Height() + MinListHeight + BottomPanel->Height()};
}

// ---- list, edit and filter

void TlxOpenDlgForm::FLVChange(TObject*, TListItem*, TItemChange) {
    // Only the user's choice of a row names it in the box: a selection the
    // list puts back (its rows read again) leaves what the user typed.
    const std::string file = FileListView->GetSelectedFile();
    // The name is what follows the last "/", or the whole string when there is none, since npos +
    // 1 wraps to 0.
    if (!file.empty() && !FileListView->Reselecting()) ShowFileName(file.substr(file.find_last_of('/') + 1));
    if (OnFolderChange) OnFolderChange(this);
}

void TlxOpenDlgForm::FLVKeyPress(TObject*, char32_t& Key) {
    // Enter in the list confirms only when a file is selected; otherwise the key goes on
    // unchanged.
    if (Key == 13 && !FileListView->GetSelectedFile().empty()) OpenButtonClick(this);
}

void TlxOpenDlgForm::FLVDBLClick(TObject*) {
    const std::string file = FileListView->GetSelectedFile();
    if (file.empty()) return;
    // The edit is filled first, so DecideOk finds the typed name among the selected files and
    // opens the selection.
    ShowFileName(file.substr(file.find_last_of('/') + 1));
    OpenButtonClick(this);
}

void TlxOpenDlgForm::EditKeyPress(TObject*, char32_t& Key) {
    if (Key != 13) return;
    // Zeroing the key stops the edit's own handling of Enter.
    Key = 0;
    OpenButtonClick(this);
}

std::string TlxOpenDlgForm::GetFilterExt() {
    return FilterExtension(FilterComboBox->Mask());
}

void TlxOpenDlgForm::ShowFileName(const std::string& Name) {
    FNameInEdit.Show(Name);
}

std::string TlxOpenDlgForm::TypedFileName() const {
    return FNameInEdit.Text();
}

void TlxOpenDlgForm::FCBChange(TObject*) {
    // The list takes the new filter in both modes; only save mode rewrites the typed name.
    FileListView->SetMask(FilterComboBox->Mask());
    if (!SaveMode) return;
    const std::string ext = GetFilterExt();
    std::string text = TypedFileName();
    // Nothing changes for a filter that gives no extension (one holding ".*") or for an empty
    // edit.
    if (ext.empty() || text.empty()) return;
    const std::string old = FileExtension(text);
    // The old extension is swapped for the filter's: "report.txt" under "*.bmp" becomes
    // "report.bmp", and "report" becomes "report.bmp" too.
    if (!old.empty()) text.resize(text.size() - old.size());
    ShowFileName(text + ext);
}

// ---- confirming

void TlxOpenDlgForm::OpenButtonClick(TObject*) {
    // Enter again while the first is looked at asks nothing more.
    if (FQuestion.Open()) return;
    TOkRequest r;
    r.SaveMode = SaveMode;
    r.CheckFileExists = CheckFileExists;
    r.OverwritePrompt = OverwritePromt;
    r.DefaultExt = DefaultExt;
    r.Mask = FilterComboBox->Mask();
    // Only a directory is passed as Folder; any other kind leaves it empty, and DecideOk then
    // refuses relative names.
    if (const TShellItem* folder = FileListView->RootFolder(); folder && folder->Kind == ikDirectory)
        r.Folder = folder->Path;
    r.Home = ShellNamespace().Environment().Home;
    r.Text = TypedFileName();
    TStringList selected;
    FileListView->GetSelectedFiles(&selected);
    for (int i = 0; i < selected.Count(); ++i)
        r.Selected.push_back(selected.Get(i));
    FileListView->GetSelectedFolders(&selected);
    for (int i = 0; i < selected.Count(); ++i)
        r.SelectedFolders.push_back(selected.Get(i));
    // The subject is worked out before the look, by the text alone, so there is a name to report
    // when the look does not answer.
    const std::string subject = OkSubject(r);
    // The work and the completion share the decision through this pointer; the work gets its own
    // copy of the request.
    auto decision = std::make_shared<TOkDecision>();
    TKeepAlive alive(this);
    // The first callable makes the decision, and the second runs afterwards with whether the look
    // answered.
    const bool answered = FQuestion.Ask(
        {}, [r, decision] { *decision = DecideOk(r); },
        [this, decision, subject](bool Answered) {
            TKeepAlive alive(this);
            ShowLooking();
            // A dialog already closing, or a form being freed, ignores the result.
            if (ModalResult() != mrNone || FreePending()) return;
            if (Answered)
                Act(*decision);
            else
                Tell(okSilent, subject);
        });
    // When Ask returns false and the form lives on, the looking caption is brought up to date.
    if (!answered && !FreePending()) ShowLooking();
}

void TlxOpenDlgForm::ShowLooking() {
    // The caption shows while either a confirming or an opening look is open.
    FLookingCaption.Show(*this, CtrlSD, FQuestion.Open() || FOpening.Open());
}

void TlxOpenDlgForm::OpenAt(const std::string& Folder, const std::string& Fallback) {
    std::string path = Folder;
    // "~" and "~/..." expand to the home folder; any other path not starting with "/" is not
    // looked at, and Fallback is listed instead.
    if (path == "~" || path.starts_with("~/")) path = ShellNamespace().Environment().Home + path.substr(1);
    TKeepAlive alive(this);
    auto listed = [this](const std::string& Path) {
        // A folder gone between the look and the listing throws EInvalidPath, which is swallowed
        // so the list keeps what it showed.
        try {
            FileListView->SetPath(Path);
        } catch (const EInvalidPath&) {
            // Gone since it was looked at: the folder listed stays.
        }
    };
    if (!path.starts_with('/')) {
        listed(Fallback);
        return;
    }
    // found carries the look's answer to the completion; late tells it that Fallback was listed
    // meanwhile.
    auto found = std::make_shared<std::string>();
    auto late = std::make_shared<bool>(false);
    // The folder to list is looked up from path; an empty answer lists Fallback.
    const bool answered = FOpening.Ask(
        {}, [path, found] { *found = ExistingFolderOrAncestor(path); },
        [this, found, late, Fallback, listed](bool) {
            TKeepAlive alive(this);
            ShowLooking();
            if (ModalResult() != mrNone || FreePending()) return;
            // The user went to another folder meanwhile: it stays. The
            // stand-in listed meanwhile is no folder to go back to.
            const std::string shown = FileListView->Path();
            // The found folder is listed unless the look was late and the user has since gone from
            // Fallback to another folder.
            if (!*late || shown.empty() || shown == Fallback) {
                // After a late look the history holds Fallback, which is cleared so Back cannot
                // return to it.
                if (*late) FolderHistory.clear();
                listed(found->empty() ? Fallback : *found);
                if (FreePending()) return;
                // After a late look the folder is recorded here, unless the list is still looking.
                if (*late && !FileListView->Looking()) AddToHistory();
            }
            // A callback left by WhenOpened runs once, taken out first; it runs even when the
            // found folder was not listed.
            if (std::function<void()> then = std::exchange(FWhenOpened, nullptr)) then();
        });
    // Nothing more is done here when Ask answered, or when the form is being freed.
    if (answered || FreePending()) return;
    *late = true;
    // Fallback is listed so the dialog shows a folder while the look goes on.
    listed(Fallback);
    if (!FreePending()) ShowLooking();
}

void TlxOpenDlgForm::WhenOpened(std::function<void()> Then) {
    // While an opening look is open, Then waits for its completion, and a second call replaces the
    // first. Otherwise it runs at once, and an empty Then is skipped.
    if (FOpening.Open())
        FWhenOpened = std::move(Then);
    else if (Then)
        Then();
}

void TlxOpenDlgForm::Act(const TOkDecision& Decision) {
    TKeepAlive alive(this);
    switch (Decision.Action) {
    case okStay:
        return;
    case okMissing:
    case okNotAFile:
    case okDenied:
    case okSilent:
    case okLinkLoop:
        // Each refusal tells the user and leaves the dialog open.
        Tell(Decision.Action, Decision.Path);
        return;
    case okNavigate:
        FileListView->SetPath(Decision.Path);
        // The name edit is cleared after entering a folder, unless the form is being freed.
        if (!FreePending()) ShowFileName("");
        return;
    case okMask:
        FileListView->SetMask(Decision.Path);
        return;
    case okAsk:
        // An overwrite refused leaves the dialog open; confirmed, it falls through to accept.
        if (!AskOverwrite(Decision.Path) || FreePending()) return;
        [[fallthrough]];
    case okAccept:
        // FileName, Files and Skipped are set before the modal result closes the dialog.
        FileName = Decision.Path;
        Files = Decision.Files;
        Skipped = Decision.Skipped;
        SetModalResult(mrOk);
        return;
    }
}

bool TlxOpenDlgForm::IsFolderPath(const std::string& Path) const {
    // What does not answer cannot be asked: a folder is known by the list
    // showing it as one, a mount point, a typed "/" at the end, or a name
    // without an extension.
    for (const TShellItem& item : FileListView->Folders())
        if (item.Path == Path) return item.IsFolder();
    // Example: "/mnt/share/data" counts as a folder and "/mnt/share/report.txt" as a file, unless
    // the list already shows the path.
    if (TFileDoor::Instance().IsMountPoint(Path) || TypedFileName().ends_with('/')) return true;
    return FileExtension(Path).empty();
}

void TlxOpenDlgForm::Tell(TOkAction Why, const std::string& Name) {
    std::string text;
    switch (Why) {
    case okMissing:
        text =
            SkinResourceTextOr(CtrlSD, "MSG_FILENOTFOUND", "File not found. Check the name and try again.");
        break;
    case okDenied:
        text = SkinResourceTextOr(CtrlSD, "MSG_ACCESSDENIED", "Access denied.");
        break;
    case okSilent:
        // Only okSilent asks for the path's kind, to choose between the folder and file messages.
        text = ShellText(CtrlSD, IsFolderPath(Name) ? TResKey("MSG_FOLDERNOTANSWERING")
                                                    : TResKey("MSG_FILENOTANSWERING"));
        break;
    case okLinkLoop:
        text = FillShellText(ShellText(CtrlSD, "MSG_ERR_LINKLOOP"), {std::strerror(ELOOP)});
        break;
    // okNotAFile and any other action get the not-a-file message.
    default:
        text = SkinResourceTextOr(CtrlSD, "MSG_NOTAFILE",
                                  "This is a pipe, socket or device, not a file that can be opened.");
        break;
    }
    // The warning names the path and uses the form's skin and the control skin.
    ShowPathWarning(LVX->SkinData(), CtrlSD, Name, text);
}

bool TlxOpenDlgForm::AskOverwrite(const std::string& Name) {
    (void)Name;
    // The box is owned here and freed on return; only OK counts as yes.
    std::unique_ptr<TlxSkinMessage> box(new TlxSkinMessage(nullptr));
    box->SetSkinData(LVX->SkinData());
    box->SetCtrlSkinData(CtrlSD);
    return box->MessageDlg(SkinResourceText(CtrlSD, "MSG_OVERWRITE", "Do you want to overwrite old file?"),
                           mtWarning, TMsgDlgButtons{mbOK, mbCancel}, 0) == mrOk;
}
