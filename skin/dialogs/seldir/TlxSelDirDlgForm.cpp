#include "skin/dialogs/seldir/TlxSelDirDlgForm.h"

#include "platform/base/ScopeGuard.h"
#include "platform/vcl/VclMessages.h"
#include "platform/win/WinConst.h"
#include "skin/controls/TlxSkinBevel.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/controls/TlxSkinPanel.h"
#include "skin/controls/TlxSkinScrollBar.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "skin/dialogs/filectrl/FileCtrlGlyphs.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/message/MessageTexts.h"
#include "skin/dialogs/shell/PathWarning.h"
#include "skin/dialogs/shell/ShellTexts.h"
#include "skin/dialogs/shell/ShellViewContext.h"
#include "skin/dialogs/shell/ShellViewEvents.h"
#include "skin/dialogs/shell/TShellLabelEditor.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "skin/windows/TlxLumivex.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

TlxSelDirDlgForm::TlxSelDirDlgForm(TComponent* AOwner, bool AToolButtonsTransparent, bool AShowToolBar,
                                   TlxSkinData* ACtrlSkinData)
    : TForm(AOwner), CtrlSD(ACtrlSkinData), ShowToolBar(AShowToolBar) {
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    LVX = new TlxLumivex(this);

    if (ShowToolBar) {
        ToolPanel = new TlxSkinPanel(this);
        ToolPanel->SetParent(this);
        ToolPanel->SetAlign(alTop);
        ToolPanel->SetBorderStyle(bvNone);
        ToolPanel->SetDefaultHeight(25);
        ToolPanel->SetSkinDataName("toolpanel");

        NewFolderToolButton = new TlxSkinSpeedButton(this);
        NewFolderToolButton->SetParent(ToolPanel);
        NewFolderToolButton->SetAlign(alRight);
        NewFolderToolButton->SetDefaultHeight(25);
        NewFolderToolButton->SetDefaultWidth(27);
        NewFolderToolButton->SetSkinDataName("toolbutton");
        NewFolderToolButton->SetNumGlyphs(1);
        TBitmap glyph;
        LoadFileCtrlGlyph("LX_NEWFOLDER", glyph);
        NewFolderToolButton->SetGlyph(glyph);
        NewFolderToolButton->SetHint(SkinResourceText(CtrlSD, "MSG_BTN_NEWFOLDER_HINT", "Create New Folder"));
        NewFolderToolButton->SetShowHint(true);
        NewFolderToolButton->OnClick = [this](TObject* Sender) { NewFolderToolButtonClick(Sender); };
        NewFolderToolButton->SetFlat(AToolButtonsTransparent);

        auto* spacer = new TlxSkinBevel(this);
        spacer->SetParent(ToolPanel);
        spacer->SetAlign(alRight);
        spacer->SetWidth(5);
        spacer->SetShape(bsSpacer);

        DirEdit = new TlxSkinEdit(this);
        DirEdit->SetParent(ToolPanel);
        DirEdit->SetAlign(alClient);
        DirEdit->SetDefaultHeight(25);
        DirEdit->SetSkinDataName("edit");
        DirEdit->OnKeyPress = [this](TObject* Sender, char32_t& Key) { DirEditKeyPress(Sender, Key); };
        // Another text typed names another folder than the one OK took.
        DirEdit->OnChange = [this](TObject*) {
            if (!FShowingPath) ForgetConfirm();
        };
        FPathInEdit = TBytesInEdit(DirEdit);
        FDirEditWindowProc = DirEdit->WindowProc;
        DirEdit->WindowProc = [this](TMessage& Message) { DirEditWindowProc(Message); };
    }

    DirTreeViewPanel = new TlxSkinPanel(this);
    DirTreeViewPanel->SetParent(this);
    DirTreeViewPanel->SetAlign(alClient);
    DirTreeViewPanel->SetBorderStyle(bvFrame);
    DirTreeViewPanel->SetHeight(200);

    VScrollBar = new TlxSkinScrollBar(this);
    VScrollBar->SetKind(sbVertical);
    VScrollBar->SetParent(DirTreeViewPanel);
    VScrollBar->SetAlign(alRight);
    VScrollBar->SetDefaultWidth(19);
    VScrollBar->SetEnabled(false);
    VScrollBar->SetSkinDataName("vscrollbar");

    HScrollBar = new TlxSkinScrollBar(this);
    HScrollBar->SetParent(DirTreeViewPanel);
    HScrollBar->SetAlign(alBottom);
    HScrollBar->SetDefaultHeight(19);
    HScrollBar->SetEnabled(false);
    HScrollBar->SetBothMarkerWidth(19);
    HScrollBar->SetSkinDataName("hscrollbar");

    DirTreeView = new TlxSkinDirTreeView(this);
    DirTreeView->SetParent(DirTreeViewPanel);
    DirTreeView->SetAlign(alClient);
    DirTreeView->SetHScrollBar(HScrollBar);
    DirTreeView->SetVScrollBar(VScrollBar);
    DirTreeView->SetHideSelection(false);
    DirTreeView->OnChange = [this](TObject* Sender, TTreeNode* Node) { DirTreeViewChange(Sender, Node); };

    BottomPanel = new TlxSkinPanel(this);
    BottomPanel->SetParent(this);
    BottomPanel->SetAlign(alBottom);
    BottomPanel->SetBorderStyle(bvNone);
    BottomPanel->SetHeight(50);

    OkButton = new TlxSkinButton(this);
    OkButton->SetParent(BottomPanel);
    OkButton->SetDefault(true);
    OkButton->SetCaption(SkinResourceText(CtrlSD, "MSG_BTN_OK", "OK"));
    OkButton->SetCanFocused(true);
    OkButton->SetBounds(20, 15, 70, OkButton->Height());
    OkButton->SetDefaultHeight(25);
    OkButton->SetModalResult(mrOk);
    OkButton->OnClick = [this](TObject* Sender) { OkButtonClick(Sender); };

    CancelButton = new TlxSkinButton(this);
    CancelButton->SetParent(BottomPanel);
    CancelButton->SetCaption(SkinResourceText(CtrlSD, "MSG_BTN_CANCEL", "Cancel"));
    CancelButton->SetCanFocused(true);
    CancelButton->SetBounds(100, 15, 70, CancelButton->Height());
    CancelButton->SetDefaultHeight(25);
    CancelButton->SetModalResult(mrCancel);
    CancelButton->SetCancel(true);
    UpdateOkButton();
}

TlxSelDirDlgForm* TlxSelDirDlgForm::CreateEx(TComponent* AOwner, bool AToolButtonsTransparent,
                                             bool AShowToolBar, TlxSkinData* ACtrlSkinData) {
    return new TlxSelDirDlgForm(AOwner, AToolButtonsTransparent, AShowToolBar, ACtrlSkinData);
}

TSize TlxSelDirDlgForm::MinClientSize() const {
    constexpr int MinEditWidth = 100, MinTreeWidth = 150, MinTreeHeight = 100;
    // The buttons keep their places at the panel's left, 10 pixels of
    // margin after the last.
    const int buttons = CancelButton->Left() + CancelButton->Width() + 10;
    int width = std::max(buttons, MinTreeWidth + VScrollBar->Width());
    int height = MinTreeHeight + BottomPanel->Height();
    if (ToolPanel) {
        width = std::max(width, MinEditWidth + 5 + NewFolderToolButton->Width());
        height += ToolPanel->Height();
    }
    return {width, height};
}

void TlxSelDirDlgForm::UpdateOkButton() {
    const TShellItem* folder = DirTreeView->SelectedFolder();
    OkButton->SetEnabled(folder && !folder->IsVirtual());
}

std::string TlxSelDirDlgForm::TypedPath() const {
    return DirEdit ? FPathInEdit.Text() : std::string();
}

std::string TlxSelDirDlgForm::TypedFullPath() const {
    const std::string text = TypedPath();
    if (text.empty()) return {};
    if (text == "~" || text.starts_with("~/")) return ShellNamespace().Environment().Home + text.substr(1);
    if (text.starts_with('/')) return text;
    if (text.starts_with('~')) return {};
    // A name without a leading "/" or "~" lies below the selected folder;
    // a place or the computer has no folder to hold it.
    const TShellItem* selected = DirTreeView->SelectedFolder();
    if (!selected || selected->IsVirtual()) return {};
    return JoinPath(selected->Path, text);
}

std::string TlxSelDirDlgForm::ShownPath() const {
    const TShellItem* folder = DirTreeView->SelectedFolder();
    if (folder && folder->IsVirtual()) return ShellCaption(*folder, DirTreeView->SkinData());
    return DirTreeView->Path();
}

bool TlxSelDirDlgForm::EditOwnsEnter() const {
    // Decided by the text alone: a key never waits for the file system.
    const std::string text = TypedPath();
    if (text.empty() || text == ShownPath() || text == DirTreeView->Path()) return false;
    // The selected folder under another spelling ("~", a trailing "/") is
    // still OK's; anything else is looked at.
    const std::string path = TypedFullPath();
    const TShellItem* selected = DirTreeView->SelectedFolder();
    return !(selected && !selected->IsVirtual() && !path.empty() && NormalizePath(path) == selected->Path);
}

void TlxSelDirDlgForm::DirEditWindowProc(TMessage& Message) {
    // Enter on a text other than the selected folder's is the edit's own: it
    // goes to the folder named, if any, and the character goes no further,
    // since the skinned edit hands Enter on to the form, whose default
    // button is OK. Otherwise Enter stays OK's.
    const bool enter =
        (Message.Msg == CM_WANTSPECIALKEY || Message.Msg == WM_CHAR) && Message.WParam == VK_RETURN;
    if (enter && EditOwnsEnter()) {
        Message.Result = Message.Msg == CM_WANTSPECIALKEY ? 1 : 0;
        if (Message.Msg == WM_CHAR) {
            char32_t key = 13;
            DirEditKeyPress(DirEdit, key);
        }
        return;
    }
    FDirEditWindowProc(Message);
}

void TlxSelDirDlgForm::DirEditKeyPress(TObject* Sender, char32_t& Key) {
    (void)Sender;
    if (Key != 13) return;
    Key = 0;
    GoToTyped(false);
}

struct TlxSelDirDlgForm::TTypedAnswer {
    std::string Path; // as the system resolves it
    bool Folder = false;
    int Error = 0; // why it is no folder: the errno value of its stat
};

void TlxSelDirDlgForm::GoToTyped(bool Confirm) {
    // Enter or OK again while the text is looked at asks nothing more; OK
    // then closes the dialog on the folder once it is found.
    if (FQuestion.Open()) {
        FConfirm = FConfirm || Confirm;
        return;
    }
    FConfirm = Confirm;
    ForgetConfirm();
    const std::string path = TypedFullPath();
    if (path.empty()) {
        if (Confirm) TellNoFolder(TypedPath(), ENOENT);
        return;
    }
    auto answer = std::make_shared<TTypedAnswer>();
    answer->Path = NormalizePath(path);
    TKeepAlive alive(this);
    const bool answered = FQuestion.Ask(
        {},
        [path, answer] {
            answer->Path = ResolvePath(path);
            // Where the file system does not answer, nothing is known yet.
            const std::optional<bool> folder = IsDirectoryIfKnown(answer->Path);
            answer->Folder = folder.value_or(false);
            answer->Error = !folder ? ETIMEDOUT : *folder ? 0 : PathStatError(answer->Path);
        },
        [this, answer](bool Answered) {
            TKeepAlive alive(this);
            ShowLooking(false);
            if (ModalResult() != mrNone || FreePending()) return;
            if (!Answered) {
                answer->Folder = false;
                answer->Error = ETIMEDOUT;
            }
            TypedAnswered(*answer, std::exchange(FConfirm, false));
        });
    if (!answered && !FreePending()) ShowLooking(true);
}

void TlxSelDirDlgForm::TypedAnswered(const TTypedAnswer& Answer, bool Confirm) {
    if (!Answer.Folder) {
        // A folder that does not answer, or a loop of links, is said so;
        // one that does not exist the user sees not entered, or is told by OK.
        if (Confirm || Answer.Error == ETIMEDOUT || Answer.Error == ELOOP)
            TellNoFolder(Answer.Path, Answer.Error);
        return;
    }
    TKeepAlive alive(this);
    const TShellItem* selected = DirTreeView->SelectedFolder();
    const bool there = selected && selected->Path == Answer.Path;
    if (!there) {
        DirTreeView->SetPath(Answer.Path);
        if (FreePending()) return;
        selected = DirTreeView->SelectedFolder();
    }
    // OK closes on the folder once the tree is there, now or when its way
    // there ends; Enter on the selected folder under another spelling is OK's.
    if ((Confirm || there) && selected && selected->Path == Answer.Path)
        SetModalResult(mrOk);
    else if (Confirm)
        ConfirmWhenThere(Answer.Path);
}

void TlxSelDirDlgForm::ConfirmWhenThere(const std::string& Path) {
    FConfirmRoute = ShellNamespace().Route(ShellNamespace().FolderFor(Path));
    const TShellItem* selected = DirTreeView->SelectedFolder();
    FConfirmReached = selected ? ConfirmStep(*selected) : 0;
}

void TlxSelDirDlgForm::ForgetConfirm() {
    FConfirmRoute.clear();
    FConfirmReached = 0;
}

size_t TlxSelDirDlgForm::ConfirmStep(const TShellItem& Folder) const {
    const auto at = std::find(FConfirmRoute.begin(), FConfirmRoute.end(), Folder);
    return at == FConfirmRoute.end() ? 0 : static_cast<size_t>(at - FConfirmRoute.begin()) + 1;
}

bool TlxSelDirDlgForm::ConfirmedThere(const TShellItem& Folder) {
    if (FConfirmRoute.empty() || ModalResult() != mrNone) return false;
    const size_t step = ConfirmStep(Folder);
    if (step == FConfirmRoute.size()) {
        ForgetConfirm();
        return true;
    }
    if (step > FConfirmReached)
        FConfirmReached = step;
    else
        ForgetConfirm();
    return false;
}

void TlxSelDirDlgForm::OpenAt(const std::string& Path, const std::string& Fallback) {
    std::string path = Path;
    if (path == "~" || path.starts_with("~/")) path = ShellNamespace().Environment().Home + path.substr(1);
    if (!path.starts_with('/') || FQuestion.Open()) {
        DirTreeView->SetPath(Fallback);
        return;
    }
    auto found = std::make_shared<std::string>();
    auto shownMeanwhile = std::make_shared<std::optional<std::string>>();
    TKeepAlive alive(this);
    const bool answered = FQuestion.Ask(
        {}, [path, found] { *found = ExistingFolderOrAncestor(path); },
        [this, found, shownMeanwhile, Fallback](bool) {
            TKeepAlive alive(this);
            ShowLooking(false);
            if (ModalResult() != mrNone || FreePending()) return;
            // The user chose a folder meanwhile: it stays.
            if (*shownMeanwhile && DirTreeView->Path() != **shownMeanwhile) return;
            DirTreeView->SetPath(found->empty() ? Fallback : *found);
        });
    if (answered || FreePending()) return;
    DirTreeView->SetPath(Fallback);
    *shownMeanwhile = DirTreeView->Path();
    ShowLooking(true);
}

void TlxSelDirDlgForm::ShowLooking(bool Looking) {
    FLookingCaption.Show(*this, CtrlSD, Looking);
}

void TlxSelDirDlgForm::TellNoFolder(const std::string& Path, int Error) {
    ShowPathWarning(LVX->SkinData(), CtrlSD, Path,
                    Error == ETIMEDOUT ? ShellText(CtrlSD, "MSG_FOLDERNOTANSWERING")
                    : Error == ELOOP
                        ? FillShellText(ShellText(CtrlSD, "MSG_ERR_LINKLOOP"), {std::strerror(ELOOP)})
                        : SkinResourceTextOr(CtrlSD, "MSG_FOLDERNOTFOUND",
                                             "Folder not found. Check the path and try again."));
}

void TlxSelDirDlgForm::DirTreeViewChange(TObject* Sender, TTreeNode* Node) {
    (void)Sender;
    (void)Node;
    UpdateOkButton();
    const TShellItem* folder = DirTreeView->SelectedFolder();
    if (folder && ConfirmedThere(*folder)) SetModalResult(mrOk);
    if (folder && !StopAddToHistory && (FolderHistory.empty() || !(FolderHistory.back() == *folder)))
        FolderHistory.push_back(*folder);
    if (DirEdit) {
        TShellUpdating showing(FShowingPath);
        FPathInEdit.Show(ShownPath());
    }
}

void TlxSelDirDlgForm::OkButtonClick(TObject* Sender) {
    (void)Sender;
    // The button has set the modal result: it stands unless the edit names
    // a folder other than the selected one, or no folder at all; then the
    // dialog closes once the folder named is found and selected.
    if (!EditOwnsEnter()) return;
    SetModalResult(mrNone);
    GoToTyped(true);
}

void TlxSelDirDlgForm::Back() {
    if (FolderHistory.size() < 2) return;
    ForgetConfirm();
    TKeepAlive alive(this);
    TShellUpdating stop(StopAddToHistory);
    FolderHistory.pop_back();
    DirTreeView->SetPathFromID(FolderHistory.back());
}

void TlxSelDirDlgForm::NewFolderToolButtonClick(TObject* Sender) {
    (void)Sender;
    TKeepAlive alive(this);
    DirTreeView->SetFocus();
    // Made when the folder answers; the tree then selects it and edits its name.
    if (!FreePending())
        DirTreeView->NewFolder(SkinResourceText(CtrlSD, "MSG_NEWFOLDER", "New Folder"), CtrlSD);
}

void TlxSelDirDlgForm::DoShow() {
    // The history starts with the folder the dialog opens on, not with the
    // nodes the tree passed while it was built.
    FolderHistory.clear();
    if (const TShellItem* folder = DirTreeView->SelectedFolder()) FolderHistory.push_back(*folder);
    if (DirTreeView->CanFocus()) SetActiveControl(DirTreeView);
    TForm::DoShow();
}

void TlxSelDirDlgForm::KeyDown(uint16_t& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    if (Shift != TShiftState{ssAlt} || DirTreeView->LabelEditor()->Editing()) return;
    if (Key == VK_LEFT) {
        Key = 0;
        Back();
        return;
    }
    if (Key != VK_UP) return;
    const TShellItem* selected = DirTreeView->SelectedFolder();
    if (!selected) return;
    ForgetConfirm();
    if (const std::optional<TShellItem> up = ShellNamespace().Up(*selected)) DirTreeView->SetPathFromID(*up);
    Key = 0;
}
