#pragma once

#include "platform/gdi/TFont.h"
#include "platform/vcl/TComponentRef.h"
#include "platform/vcl/TCustomForm.h"
#include "skin/controls/TlxSkinControl.h"

#include <functional>
#include <memory>
#include <vector>

class TlxLumivex;
class TlxSkinMDITabsBar;
class TlxSkinMenuSpeedButton;
class TlxSkinPopupMenu;

enum TlxSkinMDITabKind { lxtkTab, lxtkButton };

// One tab of the bar, standing for one MDI child (not owned).
class TlxMDITab {
public:
    TlxMDITab(TlxSkinMDITabsBar* AParentBar, TCustomForm* AChild) : TabsBar(AParentBar), Child(AChild) {}

    TlxSkinMDITabsBar* TabsBar;
    TCustomForm* Child;
    // In the bar's client coordinates; empty while the tab does not fit.
    TRect ObjectRect{0, 0, 0, 0};
    bool Visible = false;
    bool Active = false;
    bool MouseIn = false;
    bool ButtonMouseIn = false;
    bool ButtonMouseDown = false;

    // The close button, relative to the tab's top-left, where the tab's look
    // draws it in its present state; empty when the look has none.
    TRect CloseButtonRect() const;
    // The tab at its place on Cnvs: the built-in look, the skin's tab look
    // (three-part or free height), or the button look.
    void Draw(TCanvas* Cnvs);

private:
    void ButtonDraw(TCanvas* Cnvs);
    void ResizeDraw(TCanvas* Cnvs);
    // The close button, at CloseButtonRect on the tab's bitmap.
    void DrawCloseButton(TCanvas* Cnvs) const;
    void DrawText(TCanvas* Cnvs, TRect R) const;
    // The part of the tab's bitmap beside the text that holds the close button.
    TRect CloseArea() const;
};

// What the bar and its tabs draw from, read from the skin's tab description
// when the skin or the bar's description changes.
struct TlxMDITabsSkin {
    int PictureIndex = -1;
    TRect TabRect, ActiveTabRect, MouseInTabRect, TabsBGRect, SkinRect, ClRect;
    TRect CloseButtonRect, CloseButtonActiveRect, CloseButtonDownRect;
    TPoint LTPoint, RTPoint;
    int TabLeftOffset = 0, TabRightOffset = 0;
    std::string FontName;
    TFontStyles FontStyle;
    int FontHeight = 0;
    TColor FontColor = clBtnText, ActiveFontColor = clBtnText, MouseInFontColor = clBtnText;
    bool TabStretchEffect = false, ButtonTransparent = false;
    TColor ButtonTransparentColor = clFuchsia;
    bool TopStretch = false;
    // The frame strip under the tabs, and how much taller the active tab is.
    int BottomOffset = 0, ActiveTabOffset = 0;
};

using TlxMDITabEvent = std::function<void(TlxMDITab* MDITab)>;
using TlxMDITabMouseEvent = std::function<void(TMouseButton Button, TShiftState Shift, TlxMDITab* MDITab)>;
using TlxMDITabDrawParamsEvent = std::function<void(TlxMDITab* MDITab, TCanvas* Cnvs)>;

// The tab bar of an MDI main form: one tab per MDI child, drawn from the
// skin's tab description ("tab") or as buttons ("resizebutton"); a press on
// a tab brings its child forward, tabs can be dragged to a new place, a right
// click opens the child's system menu, a list button at the left lists every
// child and a hide-list button at the right those whose tabs do not fit.
// The main form's skinning component adds and removes the tabs.
class TlxSkinMDITabsBar : public TlxSkinControl {
public:
    explicit TlxSkinMDITabsBar(TComponent* AOwner);
    ~TlxSkinMDITabsBar() override;

    // ---- Published properties
    bool ShowCloseButtons() const { return FShowCloseButtons; }
    void SetShowCloseButtons(bool Value);
    TlxSkinMDITabKind TabKind() const { return FTabKind; }
    void SetTabKind(TlxSkinMDITabKind Value);
    TlxLumivex* Lumivex() const { return FLumivex; }
    void SetLumivex(TlxLumivex* Value);
    bool SupportChildMenus() const { return FSupportChildMenus; }
    void SetSupportChildMenus(bool Value) { FSupportChildMenus = Value; }
    bool UseSkinSize() const { return FUseSkinSize; }
    void SetUseSkinSize(bool Value) { FUseSkinSize = Value; }
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    bool MoveTabs() const { return FMoveTabs; }
    void SetMoveTabs(bool Value) { FMoveTabs = Value; }
    int DefaultHeight() const { return FDefaultHeight; }
    void SetDefaultHeight(int Value);
    TFont* DefaultFont() { return &FDefaultFont; }
    void SetDefaultFont(const TFont& Value) { FDefaultFont.Assign(Value); }
    int DefaultTabWidth() const { return FDefaultTabWidth; }
    void SetDefaultTabWidth(int Value);
    int MinTabWidth() const { return FMinTabWidth; }
    void SetMinTabWidth(int Value);

    TlxMDITabEvent OnTabMouseEnter, OnTabMouseLeave;
    TlxMDITabMouseEvent OnTabMouseDown, OnTabMouseUp;
    TlxMDITabDrawParamsEvent OnTabGetDrawParamsEvent;

    // ---- Tabs
    void AddTab(TCustomForm* Child);
    void DeleteTab(TCustomForm* Child);
    // Each tab's Active: its child is the main form's active MDI child.
    void UpdateActiveTab();
    int TabCount() const { return static_cast<int>(FTabs.size()); }
    TlxMDITab* Tabs(int Index) const { return FTabs.at(Index).get(); }
    // The first visible tab containing the point (edges inclusive), or -1 / nullptr.
    int GetTabIndex(int X, int Y) const;
    TlxMDITab* GetTab(int X, int Y) const;
    // The close buttons' size: the skin's close button, else 14.
    int CloseSize() const { return FCloseSize; }
    // Where the dragged tab would go, or -1.
    int GetDropIndex() const;
    // Redraws one tab on the bar.
    void RefreshTab(TCustomForm* Child);
    TlxSkinMenuSpeedButton* ListButton() const { return FListButton; }
    TlxSkinMenuSpeedButton* HideListButton() const { return FHideListButton; }
    TlxSkinPopupMenu* ListMenu() const { return FListMenu; }
    TlxSkinPopupMenu* HideListMenu() const { return FHideListMenu; }
    int InVisibleCount() const { return FInVisibleCount; }

    // The bar draws from the skin: its description is a tab description.
    bool Skinned() const;
    int TabHeight() const;
    const TlxMDITabsSkin& TabSkin() const { return FTabSkin; }
    // The tab description's picture, nullptr when none.
    TBitmap* TabPicture() const;

protected:
    void GetSkinData() override;
    void ChangeSkinData() override;
    void CreateControlDefaultImage(TBitmap& B) override;
    void CreateControlSkinImage(TBitmap& B) override;
    void Resize() override;
    void AdjustClientRect(TRect& Rect) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // Lays the tabs out for the bar's size, its tabs and the tab being dragged,
    // and shows the hide-list button while some tabs do not fit. Run whenever
    // one of these changes: painting and hit-testing only read the layout.
    void UpdateLayout();
    void CalcTabRects();
    void SetButtons();
    int GetCloseSize() const;
    void TestTabs(int X, int Y);
    void DrawTabs(TCanvas* C);
    void DrawDropMark(TCanvas* C) const;
    void RebuildMenu(TlxSkinPopupMenu* Menu, bool HiddenOnly);
    void MenuItemClick(TObject* Sender);
    void OpenChildMenu(TlxMDITab* Tab, int X, int Y);
    void ApplyHeight();

    bool FShowCloseButtons = false;
    TlxSkinMDITabKind FTabKind = lxtkTab;
    TComponentRef<TlxLumivex> FLumivex{this};
    bool FSupportChildMenus = true;
    bool FUseSkinSize = true;
    bool FUseSkinFont = true;
    bool FMoveTabs = true;
    int FDefaultHeight = 21;
    TFont FDefaultFont;
    int FDefaultTabWidth = 100;
    int FMinTabWidth = 0;
    int FInVisibleCount = 0;
    int FDragLimit = 0;
    int FCloseSize = 14;
    TlxMDITabsSkin FTabSkin;
    std::vector<std::unique_ptr<TlxMDITab>> FTabs;
    // The tab under the mouse, and the one the hover events last told of.
    int FActiveTabIndex = -1, FOldTabIndex = -1;
    // A left press on a tab, the tab it may drag, whether it moved, the press's
    // x and how far the tab has moved since.
    bool FDown = false;
    int FDragIndex = -1;
    bool FIsDrag = false;
    int FDX = 0, FTabDX = 0;
    TlxSkinMenuSpeedButton* FListButton = nullptr;
    TlxSkinMenuSpeedButton* FHideListButton = nullptr;
    TlxSkinPopupMenu* FListMenu = nullptr;
    TlxSkinPopupMenu* FHideListMenu = nullptr;
};
