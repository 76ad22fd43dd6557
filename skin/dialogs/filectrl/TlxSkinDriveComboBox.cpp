/*
 * Shows the drive roots in a combo box, each drawn with a glyph chosen by its kind and its label
 * in upper or lower case. FRoots is the source of the items: every setter rebuilds them with
 * FillDriveList and then calls SelectDrive to point the selection at FDrive, in that order.
 * SetDrive records the new root and clears it when no item matches. It then passes the root to the
 * linked directory list before firing the base Change. SetDirList keeps the link two-way by
 * dropping any earlier partner on either side.
 */
#include "skin/dialogs/filectrl/TlxSkinDriveComboBox.h"

#include "platform/base/SysUtils.h"
#include "platform/gdi/TCanvas.h"
#include "skin/controls/TlxPopupListBox.h"
#include "skin/dialogs/filectrl/FileCtrlGlyphs.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/dialogs/filectrl/TlxSkinDirectoryListBox.h"

TlxSkinDriveComboBox::TlxSkinDriveComboBox(TComponent* AOwner) : TlxSkinComboBox(AOwner) {
    // One lambda serves both the closed combo and its dropdown list, so both paint the glyph and
    // text the same way.
    const auto draw = [this](TCanvas* C, int Index, int W, int H, const TRect& R, TOwnerDrawState S) {
        DrawDriveItem(C, Index, W, H, R, S);
    };
    OnComboBoxDrawItem = draw;
    ListBox()->OnDrawItem = draw;
    LoadFileCtrlGlyph("LX_FLOPPY", FloppyBMP);
    LoadFileCtrlGlyph("LX_HARD", FixedBMP);
    LoadFileCtrlGlyph("LX_NETWORK", NetworkBMP);
    LoadFileCtrlGlyph("LX_CDROM", CDROMBMP);
    LoadFileCtrlGlyph("LX_RAM", RAMBMP);
    for (TBitmap* b : {&FloppyBMP, &FixedBMP, &NetworkBMP, &CDROMBMP, &RAMBMP})
        b->SetTransparent(true);
    FRoots = SystemDriveRoots();
    // The starting drive is the root that holds the home folder.
    FDrive = RootOfPath(FRoots, HomeFolder());
    FillDriveList();
    SelectDrive();
}

std::string TlxSkinDriveComboBox::RootCaption(const TDriveRoot& R) const {
    // Any case other than tcUpperCase gives lower case.
    return FTextCase == tcUpperCase ? UpperCase(R.Label) : LowerCase(R.Label);
}

void TlxSkinDriveComboBox::FillDriveList() {
    Items()->BeginUpdate();
    Items()->Clear();
    for (const TDriveRoot& r : FRoots)
        Items()->Add(RootCaption(r));
    Items()->EndUpdate();
}

const TBitmap* TlxSkinDriveComboBox::ItemGlyph(int Index) const {
    // An index outside FRoots gives no glyph, so DrawDriveItem draws the text alone.
    if (Index < 0 || Index >= static_cast<int>(FRoots.size())) return nullptr;
    switch (FRoots[Index].Kind) {
    case vkRemovable:
        return &FloppyBMP;
    case vkOptical:
        return &CDROMBMP;
    case vkNetwork:
        return &NetworkBMP;
    case vkRamDisk:
        return &RAMBMP;
    default:
        return &FixedBMP;
    }
}

void TlxSkinDriveComboBox::SelectDrive() {
    int index = -1;
    // Paths are compared exactly and the first match wins; with no match the index stays -1, which
    // clears the selection.
    for (size_t i = 0; i < FRoots.size() && index < 0; ++i)
        if (FRoots[i].Path == FDrive) index = static_cast<int>(i);
    if (index != ItemIndex()) SetItemIndex(index);
}

void TlxSkinDriveComboBox::CreateWnd() {
    TlxSkinComboBox::CreateWnd();
    FillDriveList();
    SelectDrive();
}

void TlxSkinDriveComboBox::SetRoots(std::vector<TDriveRoot> Value) {
    FRoots = std::move(Value);
    FillDriveList();
    SelectDrive();
}

void TlxSkinDriveComboBox::SetTextCase(TTextCase Value) {
    if (Value == FTextCase) return;
    FTextCase = Value;
    FillDriveList();
    SelectDrive();
}

void TlxSkinDriveComboBox::SetDrive(const std::string& Value) {
    // The early return needs an existing selection, so a drive that matched nothing before is
    // looked up again.
    if (ItemIndex() >= 0 && Value == FDrive) return;
    TKeepAlive alive(this);
    FDrive = Value;
    SelectDrive();
    // Selecting an item can run other code; the method stops here if the combo is waiting to be
    // freed.
    if (FreePending()) return;
    // A drive that is not among the roots becomes empty, and that empty string is what the
    // directory list receives.
    if (ItemIndex() < 0) FDrive.clear();
    if (FDirList) FDirList->DriveChanged(FDrive);
    if (FreePending()) return;
    TlxSkinComboBox::Change();
}

void TlxSkinDriveComboBox::Change() {
    const int index = ItemIndex();
    // A user's pick enters through SetDrive with that root's Path; an index out of range changes
    // nothing.
    if (index >= 0 && index < static_cast<int>(FRoots.size())) SetDrive(FRoots[index].Path);
}

void TlxSkinDriveComboBox::SetDirList(TlxSkinDirectoryListBox* Value) {
    if (FDirList.Get() == Value) return;
    if (FDirList) FDirList->FDriveCombo.Set(nullptr);
    FDirList.Set(Value);
    if (!Value) return;
    // A list already linked to another combo is taken from it, so each list keeps one combo.
    if (Value->FDriveCombo && Value->FDriveCombo.Get() != this) Value->FDriveCombo->FDirList.Set(nullptr);
    Value->FDriveCombo.Set(this);
    // The combo takes over the drive the list is showing.
    SetDrive(Value->Drive());
}

void TlxSkinDriveComboBox::DrawDriveItem(TCanvas* Cnvs, int Index, int ItemWidth, int ItemHeight,
                                         const TRect& TxtRect, TOwnerDrawState State) {
    (void)ItemWidth;
    (void)ItemHeight;
    (void)State;
    if (Index < 0 || Index >= Items()->Count()) return;
    const TBitmap* glyph = ItemGlyph(Index);
    int glyphWidth = 0;
    if (glyph && !glyph->Empty()) {
        TBitmap copy(*glyph);
        copy.SetTransparent(true);
        // The glyph is centred vertically: with Top 10, Height 20 and a glyph 16 high, it is drawn
        // at y = 10 + 10 - 8 = 12.
        Cnvs->Draw(TxtRect.Left, TxtRect.Top + TxtRect.Height() / 2 - copy.Height() / 2, &copy);
        glyphWidth = glyph->Width();
    }
    Cnvs->Brush()->SetStyle(bsClear);
    const std::string& text = Items()->Get(Index);
    const int textHeight = Cnvs->TextHeight("Wg");
    // Text starts 6 pixels past the glyph, centred by the height of "Wg".
    Cnvs->TextOut(TxtRect.Left + glyphWidth + 6, TxtRect.Top + TxtRect.Height() / 2 - textHeight / 2, text);
}
