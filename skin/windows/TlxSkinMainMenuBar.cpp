/*
 * The skinned main-menu bar mirrors a TMainMenu as a row of bar objects in ObjectList. While an
 * MDI child is maximized, the first FButtonsCount entries are four child-window buttons; after
 * them comes one item per visible top-level menu item, merged with a child's or merge menu's items
 * when one applies. CalcLayout places the objects and hides items past the right edge, which a
 * marker arrow then offers as a popup. Mouse input, with a 50 ms timer polling the cursor, and the
 * keyboard calls from the form-skinning component all go through the FActiveObject and
 * MouseCaptureObject indices. Skin changes drop and rebuild every object through
 * BeforeChangeSkinData then ChangeSkinData.
 */
#include "skin/windows/TlxSkinMainMenuBar.h"

#include "platform/gdi/TBitmap.h"
#include "platform/gdi/TCanvas.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TTimer.h"
#include "platform/win/WinApi.h"
#include "skin/controls/SkinControlMessages.h"
#include "skin/engine/DataSkinListControls.h"
#include "skin/engine/DataSkinObjects.h"
#include "skin/engine/DrawParentImage.h"
#include "skin/engine/SkinGlyphs.h"
#include "skin/engine/SkinImages.h"
#include "skin/engine/SkinRects.h"
#include "skin/windows/SkinObjectSupport.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinMainMenuBarButton.h"
#include "skin/windows/TlxSkinMainMenuBarItem.h"
#include "skin/windows/TlxSkinMenu.h"

#include <algorithm>
#include <set>

namespace {

// Letters and digits only: arrows and other keys never pick an item.
bool IsAccelKey(int Key) {
    // Only plain ASCII ranges are checked, so any other key code is rejected before IsAccel is
    // consulted.
    return (Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z') || (Key >= 'a' && Key <= 'z');
}

// The main form's active MDI child; nullptr when none.
TCustomForm* ActiveMDIChild() {
    // With no Application object or no main form, the answer is nullptr rather than a failed call.
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    return main ? main->ActiveMDIChild() : nullptr;
}

// Returns nullptr when there is no skin, the skin is empty, the name is empty, the index is out of
// range or the object has another type. Callers hand that nullptr straight to the item and button
// constructors.
template <class D> D* SkinObject(TlxSkinData* SD, const std::string& Name) {
    if (!SD || SD->Empty || Name.empty()) return nullptr;
    const int i = SD->GetIndex(Name);
    if (i < 0 || i >= static_cast<int>(SD->ObjectList.size())) return nullptr;
    return dynamic_cast<D*>(SD->ObjectList[i].get());
}

} // namespace

TlxSkinMainMenuBar::TlxSkinMainMenuBar(TComponent* AOwner) : TlxSkinControl(AOwner) {
    SetSkinDataName("mainmenubar");
    SetControlStyle(ControlStyle() + csDoubleClicks);
    FDefItemFont.SetName("Arial");
    FDefItemFont.SetStyle({});
    FDefItemFont.SetHeight(14);
    FDefItemFont.SetColor(clBtnText);
    // All three timers are owned by the bar and start disabled. The hover timer polls every 50 ms;
    // morphing and animation step every 25 ms and switch themselves off when nothing is left to
    // do.
    MouseTimer = new TTimer(this);
    MouseTimer->SetEnabled(false);
    MouseTimer->SetInterval(50);
    MouseTimer->OnTimer = [this](TObject*) { CheckMouse(); };
    MorphTimer = new TTimer(this);
    MorphTimer->SetEnabled(false);
    MorphTimer->SetInterval(25);
    MorphTimer->OnTimer = [this](TObject*) { MorphTimerTick(); };
    AnimateTimer = new TTimer(this);
    AnimateTimer->SetEnabled(false);
    AnimateTimer->SetInterval(25);
    AnimateTimer->OnTimer = [this](TObject*) { AnimateTimerTick(); };
    SetAlign(alTop);
    // Goes through the overridden SetBounds, so a skin with a bar height overrides FDefaultHeight
    // here.
    SetBounds(Left(), Top(), Width(), FDefaultHeight);
}

TlxSkinMainMenuBar::~TlxSkinMainMenuBar() {
    // Drops every bar object and resets the indices that point into ObjectList.
    ClearObjects();
}

// ---- Properties

void TlxSkinMainMenuBar::SetMainMenu(TMainMenu* Value) {
    FMainMenu.Set(Value);
    // Rebuilds the items for the new menu and repaints.
    UpDateItems();
}

void TlxSkinMainMenuBar::SetLumivex(TlxLumivex* Value) {
    FLumivex.Set(Value);
}

void TlxSkinMainMenuBar::SetScrollMenu(bool Value) {
    if (FScrollMenu == Value) return;
    FScrollMenu = Value;
    CalcLayout();
    Invalidate();
}

void TlxSkinMainMenuBar::SetUseSkinFont(bool Value) {
    if (FUseSkinFont == Value) return;
    FUseSkinFont = Value;
    CalcLayout();
    Invalidate();
}

void TlxSkinMainMenuBar::SetDefItemFont(const TFont& Value) {
    FDefItemFont.Assign(Value);
    // While the skin is in use, the font is stored but no relayout or repaint follows.
    if (FSkinSupport) return;
    CalcLayout();
    Invalidate();
}

void TlxSkinMainMenuBar::SetDefaultWidth(int Value) {
    FDefaultWidth = Value;
    // Zero or negative values are stored but not applied; under a skin the width is left alone.
    if (!FSkinSupport && Value > 0) SetWidth(Value);
}

void TlxSkinMainMenuBar::SetDefaultHeight(int Value) {
    FDefaultHeight = Value;
    if (!FSkinSupport && Value > 0) SetHeight(Value);
}

TlxSkinMainMenuBarItem* TlxSkinMainMenuBar::Items(int Index) const {
    // Items are numbered after the child buttons, so Items(0) is ObjectList[FButtonsCount]; at()
    // throws on a bad index.
    return static_cast<TlxSkinMainMenuBarItem*>(ObjectList.at(FButtonsCount + Index).get());
}

TlxSkinMainMenuBarItem* TlxSkinMainMenuBar::FindItem(const TMenuItem* AMenuItem) const {
    for (int i = 0; i < ItemCount(); ++i)
        if (Items(i)->MenuItem == AMenuItem) return Items(i);
    return nullptr;
}

TlxSkinMainMenuBarButton* TlxSkinMainMenuBar::ButtonOf(int Command) const {
    // Only the leading button entries are searched, so this returns nullptr whenever no child is
    // maximized (FButtonsCount is 0).
    for (int i = 0; i < FButtonsCount; ++i) {
        auto* b = static_cast<TlxSkinMainMenuBarButton*>(ObjectList[i].get());
        if (b->Command == Command) return b;
    }
    return nullptr;
}

TRect TlxSkinMainMenuBar::MarkerRect() const {
    // A 5-pixel strip at the right end of the items area; e.g. with FNewItemsRect.Right 300 it
    // spans x 295 to 300. CalcLayout keeps items out of it when FScrollMenu is set.
    return {FNewItemsRect.Right - 5, FNewItemsRect.Top, FNewItemsRect.Right, FNewItemsRect.Bottom};
}

// ---- Skin

void TlxSkinMainMenuBar::GetSkinData() {
    TlxSkinControl::GetSkinData();
    // A description of any other type, or none, leaves FIndex -1 and clears the object names.
    // Later lookups then find no skin object.
    auto* d = dynamic_cast<TlxDataSkinMainMenuBar*>(Description());
    if (!d) {
        FIndex = -1;
        MenuBarItem = CloseButton = MaxButton = MinButton = SysMenuButton = {};
        Picture = nullptr;
        return;
    }
    SkinRect = d->SkinRect;
    ItemsRect = d->ItemsRect;
    MenuBarItem = d->MenuBarItem;
    CloseButton = d->CloseButton;
    MaxButton = d->MaxButton;
    MinButton = d->MinButton;
    SysMenuButton = d->SysMenuButton;
    TrackMarkColor = static_cast<TColor>(d->TrackMarkColor);
    TrackMarkActiveColor = static_cast<TColor>(d->TrackMarkActiveColor);
    Picture = SkinPicture(d->PictureIndex);
    StretchEffect = d->StretchEffect;
    FItemTransparent = d->ItemTransparent;
}

void TlxSkinMainMenuBar::BeforeChangeSkinData() {
    // Skin support is switched off before the objects go, so nothing drawn in between uses the old
    // skin's objects.
    FSkinSupport = false;
    TlxSkinControl::BeforeChangeSkinData();
    ClearObjects();
}

void TlxSkinMainMenuBar::ChangeSkinData() {
    GetSkinData();
    // Set before CreateMenu so that CreateButtons chooses skin names or built-in names to match.
    FSkinSupport = FIndex != -1;
    CreateMenu();
    // The skin's bar height wins when it has one; without a skin, FDefaultHeight applies when
    // positive.
    if (FSkinSupport && RectHeight(SkinRect) > 0)
        SetHeight(RectHeight(SkinRect));
    else if (!FSkinSupport && FDefaultHeight > 0)
        SetHeight(FDefaultHeight);
    CalcLayout();
    Invalidate();
}

void TlxSkinMainMenuBar::SetSkinData(TlxSkinData* Value) {
    TlxSkinControl::SetSkinData(Value);
    // A non-empty skin returns here; only a null or empty skin triggers the rebuild.
    if (Value && !Value->Empty) return;
    // The objects may hold pictures of the skin that was: built anew.
    BeforeChangeSkinData();
    ChangeSkinData();
}

void TlxSkinMainMenuBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // The skin data is reread on every SetBounds, so any requested height is replaced by the
    // skin's: with a SkinRect 24 high, a request for 40 still gives 24.
    GetSkinData();
    if (FIndex != -1 && RectHeight(SkinRect) > 0) AHeight = RectHeight(SkinRect);
    TlxSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TlxSkinMainMenuBar::Notification(TComponent* AComponent, TOperation Operation) {
    // Taken before the base call, comparing against SkinData as it was when the notification
    // arrived.
    const bool wasSkin = Operation == opRemove && AComponent == SkinData();
    TlxSkinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (wasSkin) {
        BeforeChangeSkinData();
        ChangeSkinData();
        return;
    }
    // The item of a menu item that is going goes with it.
    for (auto it = ObjectList.begin(); it != ObjectList.end(); ++it) {
        auto* item = dynamic_cast<TlxSkinMainMenuBarItem*>(it->get());
        if (!item || item->MenuItem != AComponent) continue;
        ObjectList.erase(it);
        FActiveObject = OldActiveObject = MouseCaptureObject = -1;
        CalcLayout();
        Invalidate();
        return;
    }
}

void TlxSkinMainMenuBar::CheckParentBackground() {
    // Only a transparent bar shows its parent, so only then does a background change need a
    // repaint.
    if (FSkinSupport && SkinData() && SkinData()->MainMenuBarTransparent) Invalidate();
}

// ---- Building the objects

void TlxSkinMainMenuBar::ClearObjects() {
    FActiveObject = OldActiveObject = MouseCaptureObject = -1;
    FButtonsCount = 0;
    FMarkerActive = false;
    ObjectList.clear();
}

TMainMenu* TlxSkinMainMenuBar::GetChildMainMenu() {
    // A menu given to Merge takes precedence; otherwise the first TMainMenu among the active MDI
    // child's components is used.
    if (FMergeMenu) return FMergeMenu;
    TlxLumivex* k = FLumivex;
    if (!k || k->Form()->FormStyle() != fsMDIForm) return nullptr;
    TCustomForm* child = ActiveMDIChild();
    if (!child) return nullptr;
    for (int i = 0; i < child->ComponentCount(); ++i)
        if (auto* menu = dynamic_cast<TMainMenu*>(child->Components(i))) return menu;
    return nullptr;
}

// FMainMenu must be set; CreateMenu checks it before calling.
std::vector<TMenuItem*> TlxSkinMainMenuBar::BarMenuItems(TMainMenu* Child) const {
    std::vector<TMenuItem*> out;
    TMenuItem* root = FMainMenu->Items();
    // Without a child menu, the main menu's top-level items are used in their own order.
    if (!Child) {
        for (int i = 0; i < root->Count(); ++i)
            out.push_back(root->Items(i));
        return out;
    }
    TMenuItem* childRoot = Child->Items();
    // A main-menu item is replaced whenever the child has an item in the same GroupIndex. E.g.
    // main groups 0, 1, 9 and child groups 1, 2 give main 0, main 9, child 1, child 2, sorted to
    // 0, 1, 2, 9.
    std::set<int> groups;
    for (int i = 0; i < childRoot->Count(); ++i)
        groups.insert(childRoot->Items(i)->GroupIndex());
    for (int i = 0; i < root->Count(); ++i)
        if (!groups.count(root->Items(i)->GroupIndex())) out.push_back(root->Items(i));
    for (int i = 0; i < childRoot->Count(); ++i)
        out.push_back(childRoot->Items(i));
    // Equal groups keep their menu order.
    std::stable_sort(out.begin(), out.end(), [](const TMenuItem* A, const TMenuItem* B) {
        return A->GroupIndex() < B->GroupIndex();
    });
    return out;
}

void TlxSkinMainMenuBar::CreateMenu() {
    ClearObjects();
    FChildMenuIn = false;
    if (!FMainMenu) return;
    TlxLumivex* k = FLumivex;
    TMainMenu* child =
        (k && k->Form()->FormStyle() == fsMDIForm) || FMergeMenu ? GetChildMainMenu() : nullptr;
    auto* d = SkinObject<TlxDataSkinMainMenuBarItem>(SkinData(), MenuBarItem);
    FChildMenuIn = child != nullptr;
    // A merged child menu turns the scroll marker off for good, since FScrollMenu is overwritten.
    if (child) FScrollMenu = false;
    for (TMenuItem* mi : BarMenuItems(child)) {
        // Invisible menu items get no bar item, so a bar item's position need not match its menu
        // index.
        if (!mi->Visible()) continue;
        // Its item goes with it (Notification).
        mi->FreeNotification(this);
        ObjectList.push_back(std::make_unique<TlxSkinMainMenuBarItem>(this, d, mi));
    }
    // Buttons are created after the items and inserted at the front, so they take indices 0 to 3.
    if (FMDIChildMax) {
        CreateButtons();
        UpdateButtonsEnabled();
    }
    CalcLayout();
}

void TlxSkinMainMenuBar::UpDateItems() {
    CreateMenu();
    Invalidate();
    // Restarting the hover poll re-tests the cursor against the newly built objects.
    if (HandleAllocated()) MouseTimer->SetEnabled(true);
}

void TlxSkinMainMenuBar::UpDateEnabledItems() {
    for (int i = 0; i < ItemCount(); ++i) {
        TlxSkinMainMenuBarItem* item = Items(i);
        // A hidden item keeps the Enabled false that CalcLayout gave it; the menu item's current
        // state goes to OldEnabled instead.
        if (item->ItemVisible)
            item->Enabled = item->MenuItem->Enabled();
        else
            item->OldEnabled = item->MenuItem->Enabled();
    }
    Invalidate();
}

void TlxSkinMainMenuBar::Merge(TMainMenu* Menu) {
    FMergeMenu.Set(Menu);
    UpDateItems();
}

void TlxSkinMainMenuBar::UnMerge() {
    FMergeMenu.Set(nullptr);
    UpDateItems();
}

// ---- Child buttons

TlxLumivex* TlxSkinMainMenuBar::MaximizedChildComponent() const {
    TlxLumivex* k = FLumivex;
    // Uses the Lumivex form, else the bar's parent form. The result is the skinning component of
    // that form's maximized MDI child, or nullptr.
    TCustomForm* main = k ? k->Form() : GetParentForm(const_cast<TlxSkinMainMenuBar*>(this));
    return FindFormSkinComponent(FindMaximizedMDIChild(main));
}

void TlxSkinMainMenuBar::CreateButtons() {
    struct TSpec {
        const char* BuiltInName;
        const std::string* SkinName;
        TlxStdCommand Command;
    };
    const TSpec specs[] = {{"MinButton", &MinButton, cmMinimize},
                           {"MaxButton", &MaxButton, cmMaximize},
                           {"CloseButton", &CloseButton, cmClose},
                           {"SysMenuButton", &SysMenuButton, cmSysMenu}};
    // Each button is inserted at the front, so the final order is reversed: system menu at 0, then
    // close, maximize and minimize. CalcLayout depends on this order.
    for (const TSpec& s : specs) {
        // Built-in names are still looked up in the skin data, and no match gives a null
        // description.
        const std::string name = FSkinSupport ? *s.SkinName : s.BuiltInName;
        auto* d = SkinObject<TlxDataSkinMainMenuBarButton>(SkinData(), name);
        ObjectList.insert(ObjectList.begin(), std::make_unique<TlxSkinMainMenuBarButton>(this, d, s.Command));
    }
    FButtonsCount = 4;
}

void TlxSkinMainMenuBar::UpdateButtonsEnabled() {
    TlxLumivex* child = MaximizedChildComponent();
    for (int i = 0; i < FButtonsCount; ++i)
        ObjectList[i]->Enabled = true;
    if (!child) return;
    const TlxBorderIcons icons = child->BorderIcons();
    if (auto* b = ButtonOf(cmMinimize); b && !icons.Contains(TlxBorderIcon::biMinimize)) b->Enabled = false;
    if (auto* b = ButtonOf(cmSysMenu); b && !icons.Contains(TlxBorderIcon::biSystemMenu)) b->Enabled = false;
}

void TlxSkinMainMenuBar::MDIChildMaximize() {
    if (FMDIChildMax) return;
    FMDIChildMax = true;
    FActiveObject = OldActiveObject = MouseCaptureObject = -1;
    CreateButtons();
    UpdateButtonsEnabled();
    CalcLayout();
    Invalidate();
}

void TlxSkinMainMenuBar::MDIChildRestore() {
    // While any child is still maximized, the buttons stay and only their enabled state is
    // refreshed.
    if (MaximizedChildComponent() ||
        FindMaximizedMDIChild(FLumivex ? FLumivex->Form() : GetParentForm(this))) {
        UpdateButtonsEnabled();
        Invalidate();
        return;
    }
    if (!FMDIChildMax) return;
    FMDIChildMax = false;
    // The buttons are the first FButtonsCount entries, so removing that prefix leaves only items.
    ObjectList.erase(ObjectList.begin(), ObjectList.begin() + FButtonsCount);
    FButtonsCount = 0;
    FActiveObject = OldActiveObject = MouseCaptureObject = -1;
    CalcLayout();
    Invalidate();
}

void TlxSkinMainMenuBar::ReleaseSysMenuButton() {
    TlxSkinMainMenuBarButton* b = ButtonOf(cmSysMenu);
    if (!b || !b->FDown) return;
    b->FDown = false;
    // The button stays highlighted if it is still the object under the mouse.
    if (FActiveObject < 0 || ObjectList[FActiveObject].get() != b) b->Active = b->FMouseIn = false;
    b->ReDraw();
}

// ---- Layout

void TlxSkinMainMenuBar::CalcLayout() {
    const int w = Width(), h = Height();
    // Under a skin, the right margin of ItemsRect inside SkinRect is kept for any bar width. E.g.
    // SkinRect width 200, ItemsRect.Right 180 and bar width 500 give a right edge of 480. The
    // built-in look insets 2 pixels on every side.
    if (FSkinSupport)
        FNewItemsRect = {ItemsRect.Left, ItemsRect.Top, w - (RectWidth(SkinRect) - ItemsRect.Right),
                         ItemsRect.Bottom};
    else
        FNewItemsRect = {2, 2, w - 2, h - 2};
    if (FMDIChildMax && FButtonsCount == 4) {
        // The system-menu button at the left end, then close, restore and
        // minimize from the right end inwards.
        auto place = [this](TlxMenuBarObject* B, int X) {
            const int areaH = RectHeight(FNewItemsRect);
            auto* button = static_cast<TlxSkinMainMenuBarButton*>(B);
            // A button defaults to a square of the area's height, or takes its skin rect's size,
            // and is centred vertically. E.g. area 20 and button 16 put its top 2 below the area's
            // top.
            int bw = areaH, bh = areaH;
            if (button->FSkinSupport && !IsNullRect(button->SkinRect)) {
                bw = RectWidth(button->SkinRect);
                bh = RectHeight(button->SkinRect);
            }
            const int top = FNewItemsRect.Top + areaH / 2 - bh / 2;
            B->ObjectRect = {X, top, X + bw, top + bh};
            return bw;
        };
        // The system-menu button takes the left end, and items start 2 pixels after it.
        FNewItemsRect.Left += place(ObjectList[0].get(), FNewItemsRect.Left) + 2;
        for (int i = 1; i < 4; ++i) {
            TlxMenuBarObject* b = ObjectList[i].get();
            // Each right-hand button is placed at x 0 for its width, then shifted flush to the
            // current right edge, which then moves in by its width plus 2.
            const int bw = place(b, 0);
            OffsetRect(b->ObjectRect, FNewItemsRect.Right - bw, 0);
            FNewItemsRect.Right -= bw + 2;
        }
    }
    FScroll = false;
    // Items must end before the 5-pixel marker strip when the scroll menu is on.
    const int limit = FNewItemsRect.Right - (FScrollMenu ? 5 : 0);
    int left = FNewItemsRect.Left;
    for (int i = 0; i < ItemCount(); ++i) {
        TlxSkinMainMenuBarItem* item = Items(i);
        const int iw = item->CalcWidth();
        // A zero-width item gets an empty rect, and the next item starts again from the area's
        // left edge.
        if (iw <= 0) {
            item->ObjectRect = {};
            left = FNewItemsRect.Left;
            continue;
        }
        // A skinned item is as tall as its skin rect; a built-in one fills the area's height.
        const int bottom =
            item->FSkinSupport ? FNewItemsRect.Top + RectHeight(item->SkinRect) : FNewItemsRect.Bottom;
        item->ObjectRect = {left, FNewItemsRect.Top, left + iw, bottom};
        left = item->ObjectRect.Right;
        // An overflowing item is hidden once: its Enabled is saved to OldEnabled, it is disabled
        // and its highlight is dropped. The active index is cleared if it pointed at it.
        if (item->ObjectRect.Right > limit) {
            FScroll = true;
            if (!item->ItemVisible) continue;
            item->ItemVisible = false;
            item->OldEnabled = item->Enabled;
            item->Enabled = false;
            item->Active = item->FMouseIn = false;
            if (FActiveObject == FButtonsCount + i) FActiveObject = -1;
        } else if (!item->ItemVisible) {
            // Back with the menu item's Enabled as it is now.
            item->ItemVisible = true;
            item->Enabled = item->MenuItem->Enabled();
        }
    }
    // With nothing overflowing, the marker cannot stay highlighted.
    if (!FScroll) FMarkerActive = false;
}

void TlxSkinMainMenuBar::Resize() {
    TlxSkinControl::Resize();
    CalcLayout();
    Invalidate();
}

// ---- Painting

void TlxSkinMainMenuBar::CreateControlDefaultImage(TBitmap& B) {
    // The built-in look is button-face colour under the objects.
    B.Fill(ColorToPixel(clBtnFace));
    PaintBar(B);
}

void TlxSkinMainMenuBar::CreateControlSkinImage(TBitmap& B) {
    TlxSkinData* sd = SkinData();
    // A transparent skin copies the parent's background. Otherwise the picture's strip is built at
    // the bar's width and stretched over the whole bitmap.
    if (sd && sd->MainMenuBarTransparent) {
        DrawParentImage(this, B.Canvas());
    } else if (Picture) {
        TBitmap strip;
        CreateHSkinImage(ItemsRect.Left, RectWidth(SkinRect) - ItemsRect.Right, &strip, Picture, SkinRect,
                         B.Width(), StretchEffect);
        if (!strip.Empty()) B.Canvas()->StretchDraw({0, 0, B.Width(), B.Height()}, &strip);
    }
    PaintBar(B);
}

void TlxSkinMainMenuBar::PaintBar(TBitmap& B) {
    for (auto& o : ObjectList)
        o->Draw(B.Canvas());
    // The marker is drawn only while items overflow and the scroll menu is on.
    if (FScroll && FScrollMenu) DrawMarker(B.Canvas());
}

void TlxSkinMainMenuBar::DrawMarker(TCanvas* C) {
    TColor colour;
    if (FSkinSupport)
        colour = FMarkerActive ? TrackMarkActiveColor : TrackMarkColor;
    else
        colour = FMarkerActive ? clBtnText : clBtnShadow;
    const TRect r = MarkerRect();
    // Only the built-in look clears the marker area first; under a skin the arrow goes over the
    // bar's own background.
    if (!FSkinSupport) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(r);
    }
    DrawArrowImage(C, r, colour, 2);
}

void TlxSkinMainMenuBar::RedrawItem(TlxMenuBarObject* AObject) {
    if (!HandleAllocated() || !Showing()) return;
    // A transparent skinned item is drawn over the bar's background, so the whole control repaints
    // instead of the item alone.
    if (FSkinSupport && FItemTransparent && dynamic_cast<TlxSkinMainMenuBarItem*>(AObject)) {
        Repaint();
        return;
    }
    // Otherwise just the object is drawn straight onto the window.
    PaintNow([AObject](TCanvas* C) { AObject->Draw(C); });
}

void TlxSkinMainMenuBar::PaintNow(const std::function<void(TCanvas*)>& Draw) {
    if (!HandleAllocated() || !Showing()) return;
    // A context of its own each time: the window may have moved or grown
    // since the last one.
    HDC dc = GetDC(Handle());
    if (!dc) return;
    TCanvas canvas;
    canvas.SetHandle(dc);
    Draw(&canvas);
    // The handle is detached from the canvas before the context is released.
    canvas.SetHandle(nullptr);
    ReleaseDC(Handle(), dc);
}

// ---- Mouse

void TlxSkinMainMenuBar::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CLOSESKINMENU:
        // Sent when a skin menu closes, this lifts the pressed system-menu button.
        ReleaseSysMenuButton();
        return;
    case WM_MOVE:
        TlxSkinControl::Dispatch(Message);
        // Only an unaligned bar is checked against its parent's background after moving.
        if (Align() == alNone) CheckParentBackground();
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
        TlxSkinControl::Dispatch(Message);
        // Enter and leave messages raised for other controls are passed on but ignored here.
        if (Message.LParam != reinterpret_cast<LPARAM>(static_cast<TControl*>(this))) return;
        if (Message.Msg == CM_MOUSEENTER) {
            MouseTimer->SetEnabled(true);
        } else {
            MouseTimer->SetEnabled(false);
            TestActiveObject(-1, -1);
        }
        return;
    }
    }
    TlxSkinControl::Dispatch(Message);
}

void TlxSkinMainMenuBar::CheckMouse() {
    TPoint p;
    // Polling catches the cursor leaving the bar. When it has left, the timer stops and every
    // highlight is cleared through the (-1, -1) point.
    if (!HandleAllocated() || !GetCursorPos(p)) return;
    p = ScreenToClient(p);
    if (!PtInRect(ClientRect(), p)) {
        MouseTimer->SetEnabled(false);
        TestActiveObject(-1, -1);
        return;
    }
    TestActiveObject(p.X, p.Y);
}

void TlxSkinMainMenuBar::TestActiveObject(int X, int Y) {
    // Object enter and leave handlers may start freeing the bar, so each step after them checks
    // FreePending.
    TKeepAlive alive(this);
    OldActiveObject = FActiveObject;
    const TPoint p{X, Y};
    int found = -1;
    for (int i = 0; i < ObjectCount(); ++i) {
        // While an object has the mouse captured, no other object can become active.
        if (MouseCaptureObject >= 0 && i != MouseCaptureObject) continue;
        TlxMenuBarObject* o = ObjectList[i].get();
        if (o->Enabled && PtInRect(o->ObjectRect, p)) {
            found = i;
            break;
        }
    }
    // Leaving the bar while a menu is open keeps its item highlighted.
    if (found < 0 && MenuActive && OldActiveObject >= FButtonsCount && OldActiveObject < ObjectCount())
        found = OldActiveObject;
    FActiveObject = found;
    if (found != OldActiveObject) {
        // The old object is left before the new one is entered; disabled objects get neither
        // event.
        if (OldActiveObject >= 0 && OldActiveObject < ObjectCount() && ObjectList[OldActiveObject]->Enabled)
            ObjectList[OldActiveObject]->MouseLeave();
        if (FreePending()) return;
        if (found >= 0 && found < ObjectCount() && ObjectList[found]->Enabled)
            ObjectList[found]->MouseEnter();
        if (FreePending()) return;
    }
    if (FScroll && FScrollMenu) {
        const bool on = PtInRect(MarkerRect(), p);
        // The marker is repainted only when its highlight actually changes.
        if (on != FMarkerActive) {
            FMarkerActive = on;
            PaintNow([this](TCanvas* C) { DrawMarker(C); });
        }
    }
}

void TlxSkinMainMenuBar::MouseMove(TShiftState Shift, int X, int Y) {
    TlxSkinControl::MouseMove(Shift, X, Y);
    // Movement restarts the poll that detects the cursor leaving.
    MouseTimer->SetEnabled(true);
    TestActiveObject(X, Y);
}

void TlxSkinMainMenuBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    TlxSkinControl::MouseDown(Button, Shift, X, Y);
    if (FreePending()) return;
    TestActiveObject(X, Y);
    if (FreePending()) return;
    const int i = FActiveObject;
    if (i >= 0 && i < ObjectCount()) {
        // The pressed object captures the mouse, so MouseUp reaches it and hover testing ignores
        // other objects until release.
        MouseCaptureObject = i;
        ObjectList[i]->MouseDown(X, Y, Button);
        if (FreePending()) return;
        // The index is rechecked because the press may have changed ObjectList.
        if (Shift.Contains(ssDouble) && i < ObjectCount()) ObjectList[i]->DblClick();
        return;
    }
    // The marker is tested only when no object was hit.
    if (FScroll && FScrollMenu && PtInRect(MarkerRect(), {X, Y})) PopupHiddenItems();
}

void TlxSkinMainMenuBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    const int i = MouseCaptureObject;
    // Release goes to the capturing object even when the cursor is outside it.
    if (i >= 0 && i < ObjectCount()) ObjectList[i]->MouseUp(X, Y, Button);
    if (FreePending()) return;
    MouseCaptureObject = -1;
    TlxSkinControl::MouseUp(Button, Shift, X, Y);
}

void TlxSkinMainMenuBar::PopupHiddenItems() {
    TlxLumivex* k = FLumivex;
    if (!k || !FMainMenu) return;
    int n = 0;
    TlxSkinMainMenuBarItem* firstHidden = nullptr;
    // n counts the items still shown and is passed to Popup2 as its start; firstHidden is the
    // first item that did not fit.
    for (int i = 0; i < ItemCount(); ++i) {
        if (Items(i)->ItemVisible)
            ++n;
        else if (!firstHidden)
            firstHidden = Items(i);
    }
    if (!firstHidden) return;
    // The popup is anchored to the marker strip in screen coordinates.
    const TPoint origin = ClientToScreen({0, 0});
    TRect r = MarkerRect();
    OffsetRect(r, origin.X, origin.Y);
    TlxLumivex* kForm = k;
    TMainMenu* child = (kForm->Form()->FormStyle() == fsMDIForm) || FMergeMenu ? GetChildMainMenu() : nullptr;
    // The form is told a skin menu is opening before the popup runs.
    kForm->SkinMenuOpen();
    if (child) {
        k->SkinMenu()->Popup2(nullptr, SkinData(), n, r, FMainMenu->Items(), child->Items(), false);
        return;
    }
    // From the first hidden item on: the menu also holds items the bar does
    // not show (invisible ones), so the bar's count is no menu index.
    k->SkinMenu()->Popup(nullptr, SkinData(), firstHidden->MenuItem->MenuIndex(), r, FMainMenu->Items(),
                         false);
}

// ---- Timers

void TlxSkinMainMenuBar::MorphTimerTick() {
    bool any = false;
    // The timer stops itself once no object can morph any further.
    for (auto& o : ObjectList) {
        if (o->EnableMorphing() && o->CanMorphing()) {
            o->DoMorphing();
            any = true;
        }
    }
    if (!any) MorphTimer->SetEnabled(false);
}

void TlxSkinMainMenuBar::AnimateTimerTick() {
    bool any = false;
    for (int i = 0; i < ItemCount(); ++i)
        any = Items(i)->AnimationStep() || any;
    if (!any) AnimateTimer->SetEnabled(false);
}

// ---- Keyboard (called by the form-skinning component)

std::vector<int> TlxSkinMainMenuBar::SelectableItems() const {
    // Returns ObjectList indices (offset by FButtonsCount), not item numbers, for items that are
    // enabled, shown and laid out.
    std::vector<int> out;
    for (int i = 0; i < ItemCount(); ++i)
        if (Items(i)->Enabled && Items(i)->ItemVisible && !Items(i)->ObjectRect.IsEmpty())
            out.push_back(FButtonsCount + i);
    return out;
}

int TlxSkinMainMenuBar::DownItemIndex() const {
    for (int i = 0; i < ItemCount(); ++i)
        if (Items(i)->FDown) return FButtonsCount + i;
    return -1;
}

void TlxSkinMainMenuBar::EnterObject(int I) {
    // No bounds check: every caller passes an index into ObjectList.
    OldActiveObject = FActiveObject;
    FActiveObject = I;
    ObjectList[I]->MouseEnter();
}

void TlxSkinMainMenuBar::EnterMenuMode() {
    TKeepAlive alive(this);
    MenuActive = true;
    int target = -1;
    // Prefers the highlighted item, then the first selectable one, then the first item even if it
    // is disabled.
    for (int i = 0; i < ItemCount() && target < 0; ++i)
        if (Items(i)->Active) target = FButtonsCount + i;
    if (target < 0) {
        const std::vector<int> selectable = SelectableItems();
        if (!selectable.empty())
            target = selectable.front();
        else if (ItemCount() > 0)
            target = FButtonsCount;
    }
    if (target >= 0) EnterObject(target);
    if (FreePending()) return;
    if (TlxLumivex* k = FLumivex) {
        // The skinning component is told after the highlight is set.
        k->EnterMenuMode(this);
    }
}

void TlxSkinMainMenuBar::NextItem() {
    const std::vector<int> s = SelectableItems();
    if (s.empty()) return;
    TKeepAlive alive(this);
    // Moves right from the highlighted or pressed item and wraps. E.g. s = {4, 5, 7} with 7 active
    // gives (2 + 1) % 3 = 0, so 4. With none active, the first is entered.
    for (size_t k = 0; k < s.size(); ++k) {
        TlxMenuBarObject* o = ObjectList[s[k]].get();
        if (!o->Active && !o->FDown) continue;
        o->MouseLeave();
        if (FreePending()) return;
        EnterObject(s[(k + 1) % s.size()]);
        return;
    }
    EnterObject(s.front());
}

void TlxSkinMainMenuBar::PrevItem() {
    const std::vector<int> s = SelectableItems();
    if (s.empty()) return;
    TKeepAlive alive(this);
    for (size_t k = s.size(); k-- > 0;) {
        TlxMenuBarObject* o = ObjectList[s[k]].get();
        if (!o->Active && !o->FDown) continue;
        o->MouseLeave();
        if (FreePending()) return;
        // Moves left and wraps: from k 0 with three entries, (0 + 3 - 1) % 3 = 2, the last one.
        EnterObject(s[(k + s.size() - 1) % s.size()]);
        return;
    }
    EnterObject(s.back());
}

bool TlxSkinMainMenuBar::ProcessAccel(int Key) {
    TlxLumivex* k = FLumivex;
    // Needs a Lumivex component, some objects and a letter or digit key.
    if (!k || ObjectList.empty() || !IsAccelKey(Key)) return false;
    TCustomForm* form = GetParentForm(this);
    if (!form || !form->Visible()) return false;
    TKeepAlive alive(this);
    for (int i : SelectableItems()) {
        auto* item = static_cast<TlxSkinMainMenuBarItem*>(ObjectList[i].get());
        if (!IsAccel(static_cast<char32_t>(Key), item->MenuItem->Caption())) continue;
        // Any other highlighted item is left first, so only one item stays active.
        for (int j = FButtonsCount; j < ObjectCount(); ++j)
            if (j != i && ObjectList[j]->Active) ObjectList[j]->MouseLeave();
        if (FreePending()) return true;
        EnterObject(i);
        if (FreePending()) return true;
        // The item is entered but not pressed when a menu is already open and it has a submenu.
        // The identity check skips the press if ObjectList changed meanwhile.
        if (!(k->InMenu() && item->HasChildren()) && i < ObjectCount() && ObjectList[i].get() == item)
            item->MouseDown(0, 0, TMouseButton::mbLeft);
        return true;
    }
    return false;
}

bool TlxSkinMainMenuBar::ExecuteActiveItem() {
    TlxLumivex* k = FLumivex;
    if (!k) return false;
    for (int i = 0; i < ItemCount(); ++i) {
        TlxSkinMainMenuBarItem* item = Items(i);
        // Picks a pressed item with no submenu, or a highlighted item while no menu is open. It
        // clears the highlight and presses the first match.
        if ((item->FDown && !item->HasChildren()) || (item->Active && !k->InMenu())) {
            item->Active = false;
            item->MouseDown(0, 0, TMouseButton::mbLeft);
            return true;
        }
    }
    return false;
}

void TlxSkinMainMenuBar::ReleaseDownItem() {
    for (int i = 0; i < ItemCount(); ++i) {
        TlxSkinMainMenuBarItem* item = Items(i);
        if (!item->FDown) continue;
        // A pressed item goes back to highlighted; only the first pressed item is handled.
        item->Active = true;
        item->FDown = false;
        RedrawItem(item);
        return;
    }
}

void TlxSkinMainMenuBar::LeaveMenuMode() {
    MenuActive = false;
    for (int i = 0; i < ItemCount(); ++i) {
        TlxSkinMainMenuBarItem* item = Items(i);
        if (!item->FDown && !item->Active) continue;
        item->Active = item->FMouseIn = item->FDown = false;
        // An animated item restarts from frame 0 unless its leaving animation is already running;
        // only the first highlighted or pressed item is reset.
        if (item->EnableAnimation() && !item->InActiveAnimation) {
            item->CurrentFrame = 0;
            RedrawItem(item);
        } else {
            item->ReDraw();
        }
        break;
    }
    // The hover indices are cleared, but MouseCaptureObject is left as it is.
    FActiveObject = OldActiveObject = -1;
}
