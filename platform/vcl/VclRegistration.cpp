/*
 * Builds the class registry that object descriptions are read from and written with: each
 * RegisterClass call names a class and, optionally, the parent class it extends, then chains the
 * properties it exposes. A property is given its getter and setter, and often a default value; the
 * TControl Color getter relies on a value equal to its default not being written. RegisterEnum
 * calls give the text name of each enum value, and EventProperty and ReferenceProperty entries
 * register handler slots and links to other components alongside plain values. Each class here is
 * registered after the parent it names, and the standard and common-control classes are added
 * last.
 */
#include "platform/vcl/VclRegistration.h"

#include "platform/base/Strings.h"
#include "platform/vcl/ComCtrlsRegistration.h"
#include "platform/vcl/StdCtrlsRegistration.h"
#include "platform/vcl/TAction.h"
#include "platform/vcl/TActionList.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TClassRegistry.h"
#include "platform/vcl/TGraphicControl.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TMenu.h"
#include "platform/vcl/TTimer.h"

// Registers every class in this file in a fixed order: TPersistent first, forms near the end, then
// the two control families. Within a class, properties are chained in the order they are
// registered.
void RegisterVclClasses() {
    // The root of the chain: it names no parent, and TComponent and TCollectionItem name it as
    // theirs.
    RegisterClass<TPersistent>("TPersistent");
    // Tag is the only property registered for TComponent.
    RegisterClass<TComponent>("TComponent", "TPersistent")
        .Property("Tag", &TComponent::Tag, &TComponent::SetTag);
    // TCollectionItem adds no properties of its own here.
    RegisterClass<TCollectionItem>("TCollectionItem", "TPersistent");
    // String lists appear in descriptions as "Items.Strings = ( ... )".
    RegisterClass<TStrings>("TStrings")
        .CustomProperty(
            "Strings",
            [](TStrings* s) {
                // The getter copies the list into a plain vector by index, from 0 to Count() - 1,
                // so a list holding "a" and "b" becomes a two-element description list in that
                // order; an empty list gives an empty description list.
                std::vector<std::string> lines;
                for (int i = 0; i < s->Count(); ++i)
                    lines.push_back(s->Get(i));
                return DescConvert::ToDesc(lines);
            },
            [](TStrings* s, const TDescValue& v) {
                // The setter replaces the contents rather than merging them. Clear runs first, so
                // a description with no lines leaves the list empty, and duplicate lines are added
                // once for each time they appear.
                auto lines = DescConvert::FromDesc<std::vector<std::string>>(v);
                // BeginUpdate and EndUpdate bracket the Clear and every Add as one update.
                // EndUpdate must come after the last Add so the bracket closes.
                s->BeginUpdate();
                s->Clear();
                for (const std::string& line : lines)
                    s->Add(line);
                s->EndUpdate();
            },
            TDescValue::OfList({}));

    // An image list's Width and Height default to 16 and BkColor to clNone, so only sizes or a
    // colour that differ from these are written.
    RegisterClass<TCustomImageList>("TCustomImageList", "TComponent")
        .Property("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth, 16)
        .Property("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight, 16)
        .ColorProperty("BkColor", &TCustomImageList::BkColor, &TCustomImageList::SetBkColor, clNone);
    // TImageList adds nothing to TCustomImageList; it is registered so descriptions can name the
    // concrete class.
    RegisterClass<TImageList>("TImageList", "TCustomImageList");

    // A menu item starts enabled and visible, with ImageIndex -1; Caption, Checked, GroupIndex,
    // Hint, RadioItem and ShortCut are given no default.
    RegisterClass<TMenuItem>("TMenuItem", "TComponent")
        .Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
        .Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked)
        .Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true)
        .Property("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex)
        .Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
        .Property("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex, -1)
        .Property("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem)
        .Property("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut)
        .Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true)
        .EventProperty("OnClick", &TMenuItem::OnClick);
    // Images is a ReferenceProperty, the kind also used below for links such as Action, PopupMenu
    // and a form's Menu, rather than an ObjectProperty like Font.
    RegisterClass<TMenu>("TMenu", "TComponent")
        .ReferenceProperty("Images", &TMenu::Images, &TMenu::SetImages);
    RegisterClass<TMainMenu>("TMainMenu", "TMenu");
    RegisterClass<TPopupMenu>("TPopupMenu", "TMenu")
        .Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true)
        .EventProperty("OnPopup", &TPopupMenu::OnPopup);

    // The list has its own OnExecute and OnUpdate slots, separate from the ones each TBasicAction
    // registers next.
    RegisterClass<TActionList>("TActionList", "TComponent")
        .ReferenceProperty("Images", &TActionList::Images, &TActionList::SetImages)
        .EventProperty("OnExecute", &TActionList::OnExecute)
        .EventProperty("OnUpdate", &TActionList::OnUpdate)
        .EventProperty("OnChange", &TActionList::OnChange);
    RegisterClass<TBasicAction>("TBasicAction", "TComponent")
        .EventProperty("OnExecute", &TBasicAction::OnExecute)
        .EventProperty("OnUpdate", &TBasicAction::OnUpdate);
    // The action's defaults match the menu item's: Enabled and Visible true, ImageIndex -1.
    RegisterClass<TCustomAction>("TCustomAction", "TBasicAction")
        .ReferenceProperty("ActionList", &TCustomAction::ActionList, &TCustomAction::SetActionList)
        .Property("Caption", &TCustomAction::Caption, &TCustomAction::SetCaption)
        .Property("Category", &TCustomAction::Category, &TCustomAction::SetCategory)
        .Property("Checked", &TCustomAction::Checked, &TCustomAction::SetChecked)
        .Property("Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled, true)
        .Property("Hint", &TCustomAction::Hint, &TCustomAction::SetHint)
        .Property("ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex, -1)
        .Property("ShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut)
        .Property("Visible", &TCustomAction::Visible, &TCustomAction::SetVisible, true);
    RegisterClass<TAction>("TAction", "TCustomAction");

    // A timer defaults to enabled with an Interval of 1000; the default is written as an unsigned
    // literal.
    RegisterClass<TTimer>("TTimer", "TComponent")
        .Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
        .Property("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000u)
        .EventProperty("OnTimer", &TTimer::OnTimer);

    // These names are the ones the TFont Style property below uses for its members.
    RegisterEnum<TFontStyle>({{fsBold, "fsBold"},
                              {fsItalic, "fsItalic"},
                              {fsUnderline, "fsUnderline"},
                              {fsStrikeOut, "fsStrikeOut"}});
    RegisterEnum<TFontPitch>({{fpDefault, "fpDefault"}, {fpVariable, "fpVariable"}, {fpFixed, "fpFixed"}});
    // A default-constructed font supplies the defaults for Charset, Color, Height, Name and Pitch,
    // so they follow whatever TFont's constructor sets rather than repeating those values here.
    // Style is given no default.
    TFont defaults;
    RegisterClass<TFont>("TFont")
        .Property("Charset", &TFont::Charset, &TFont::SetCharset, defaults.Charset())
        .ColorProperty("Color", &TFont::Color, &TFont::SetColor, defaults.Color())
        .Property("Height", &TFont::Height, &TFont::SetHeight, defaults.Height())
        .Property("Name", &TFont::Name, &TFont::SetName, defaults.Name())
        .Property("Pitch", &TFont::Pitch, &TFont::SetPitch, defaults.Pitch())
        .Property("Style", &TFont::Style, &TFont::SetStyle);
    // No defaults are passed for the four limits.
    RegisterClass<TSizeConstraints>("TSizeConstraints", "TPersistent")
        .Property("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight)
        .Property("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth)
        .Property("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight)
        .Property("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth);

    // Names for TControl's Align values, including alCustom.
    RegisterEnum<TAlign>({{alNone, "alNone"},
                          {alTop, "alTop"},
                          {alBottom, "alBottom"},
                          {alLeft, "alLeft"},
                          {alRight, "alRight"},
                          {alClient, "alClient"},
                          {alCustom, "alCustom"}});
    // Names for the members of Anchors, whose default below is {akLeft, akTop}.
    RegisterEnum<TAnchorKind>(
        {{akLeft, "akLeft"}, {akTop, "akTop"}, {akRight, "akRight"}, {akBottom, "akBottom"}});
    RegisterEnum<TDragMode>({{dmManual, "dmManual"}, {dmAutomatic, "dmAutomatic"}});
    // dkDock is the drag kind that the TWinControl header ties to DockSite.
    RegisterEnum<TDragKind>({{dkDrag, "dkDrag"}, {dkDock, "dkDock"}});
    // Bounds come first so that later properties (alignment, anchors) see them.
    RegisterClass<TControl>("TControl", "TComponent")
        .Property("Left", &TControl::Left, &TControl::SetLeft)
        .AlwaysStored()
        .Property("Top", &TControl::Top, &TControl::SetTop)
        .AlwaysStored()
        .Property("Width", &TControl::Width, &TControl::SetWidth)
        .AlwaysStored()
        .Property("Height", &TControl::Height, &TControl::SetHeight)
        .AlwaysStored()
        .Property("Align", &TControl::Align, &TControl::SetAlign)
        .ReferenceProperty("Action", &TControl::Action, &TControl::SetAction)
        .Property("Anchors", &TControl::Anchors, &TControl::SetAnchors, TAnchors{akLeft, akTop})
        .Property("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize)
        .Property("Caption", &TControl::Caption, &TControl::SetCaption)
        // A colour taken from the parent is not the control's own: it is not written.
        .ColorProperty(
            "Color", [](TControl* c) { return c->ParentColor() ? TColor(clWindow) : c->Color(); },
            &TControl::SetColor, clWindow)
        .ObjectProperty("Constraints", &TControl::Constraints)
        .Property("Cursor", &TControl::Cursor, &TControl::SetCursor)
        .Property("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag)
        .Property("DragKind", &TControl::DragKind, &TControl::SetDragKind, dkDrag)
        .Property("DragMode", &TControl::DragMode, &TControl::SetDragMode, dmManual)
        .Property("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
        .ObjectProperty("Font", &TControl::Font)
        .Property("Hint", &TControl::Hint, &TControl::SetHint)
        .Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true)
        .Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
        .Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
        .ReferenceProperty("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
        .Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
        .Property("Visible", &TControl::Visible, &TControl::SetVisible, true)
        .EventProperty("OnClick", &TControl::OnClick)
        .EventProperty("OnDblClick", &TControl::OnDblClick)
        .EventProperty("OnMouseDown", &TControl::OnMouseDown)
        .EventProperty("OnMouseMove", &TControl::OnMouseMove)
        .EventProperty("OnMouseUp", &TControl::OnMouseUp)
        .EventProperty("OnResize", &TControl::OnResize)
        .EventProperty("OnStartDrag", &TControl::OnStartDrag)
        .EventProperty("OnDragOver", &TControl::OnDragOver)
        .EventProperty("OnDragDrop", &TControl::OnDragDrop)
        .EventProperty("OnEndDrag", &TControl::OnEndDrag)
        .EventProperty("OnStartDock", &TControl::OnStartDock)
        .EventProperty("OnEndDock", &TControl::OnEndDock);
    // TGraphicControl adds no properties here and inherits TControl's.
    RegisterClass<TGraphicControl>("TGraphicControl", "TControl");
    // The tab, dock and key events registered here are the public members declared in TWinControl.
    // DockSite and TabStop get no explicit default; the header starts FDockSite and FTabStop at
    // false.
    RegisterClass<TWinControl>("TWinControl", "TControl")
        .Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, -1)
        .Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
        .Property("DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite)
        .EventProperty("OnDockOver", &TWinControl::OnDockOver)
        .EventProperty("OnDockDrop", &TWinControl::OnDockDrop)
        .EventProperty("OnUnDock", &TWinControl::OnUnDock)
        .EventProperty("OnEnter", &TWinControl::OnEnter)
        .EventProperty("OnExit", &TWinControl::OnExit)
        .EventProperty("OnKeyDown", &TWinControl::OnKeyDown)
        .EventProperty("OnKeyPress", &TWinControl::OnKeyPress)
        .EventProperty("OnKeyUp", &TWinControl::OnKeyUp);
    // TCustomControl sits between TWinControl and TCustomForm in the chain and adds nothing here.
    RegisterClass<TCustomControl>("TCustomControl", "TWinControl");

    // These names belong to TCustomForm's FormStyle property, which has no explicit default.
    RegisterEnum<TFormStyle>({{fsNormal, "fsNormal"},
                              {fsMDIChild, "fsMDIChild"},
                              {fsMDIForm, "fsMDIForm"},
                              {fsStayOnTop, "fsStayOnTop"}});
    // bsSizeable from this table is the default for BorderStyle.
    RegisterEnum<TFormBorderStyle>({{bsNone, "bsNone"},
                                    {bsSingle, "bsSingle"},
                                    {bsSizeable, "bsSizeable"},
                                    {bsDialog, "bsDialog"},
                                    {bsToolWindow, "bsToolWindow"},
                                    {bsSizeToolWin, "bsSizeToolWin"}});
    // The default BorderIcons set holds three of these four names; biHelp is left out.
    RegisterEnum<TBorderIcon>({{biSystemMenu, "biSystemMenu"},
                               {biMinimize, "biMinimize"},
                               {biMaximize, "biMaximize"},
                               {biHelp, "biHelp"}});
    // The names for TCustomForm's Position property, which has no explicit default.
    RegisterEnum<TPosition>({{poDesigned, "poDesigned"},
                             {poDefault, "poDefault"},
                             {poDefaultPosOnly, "poDefaultPosOnly"},
                             {poDefaultSizeOnly, "poDefaultSizeOnly"},
                             {poScreenCenter, "poScreenCenter"},
                             {poDesktopCenter, "poDesktopCenter"},
                             {poMainFormCenter, "poMainFormCenter"},
                             {poOwnerFormCenter, "poOwnerFormCenter"}});
    // Color, ParentColor, ParentFont and Visible are registered again for forms, with defaults
    // that differ from TControl's: clBtnFace instead of clWindow, and false instead of true for
    // the other three. This Color uses the plain getter, not TControl's lambda that reports
    // clWindow whenever ParentColor is set.
    RegisterClass<TCustomForm>("TCustomForm", "TCustomControl")
        .ColorProperty("Color", &TCustomForm::Color, &TCustomForm::SetColor, clBtnFace)
        .Property("ParentColor", &TCustomForm::ParentColor, &TCustomForm::SetParentColor, false)
        .Property("ParentFont", &TCustomForm::ParentFont, &TCustomForm::SetParentFont, false)
        .Property("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible, false)
        .Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
                  TBorderIcons{biSystemMenu, biMinimize, biMaximize})
        .Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, bsSizeable)
        .Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle)
        .Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview)
        .ReferenceProperty("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu)
        .ReferenceProperty("WindowMenu", &TCustomForm::WindowMenu, &TCustomForm::SetWindowMenu)
        .Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition)
        .ReferenceProperty("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
        .EventProperty("OnActivate", &TCustomForm::OnActivate)
        .EventProperty("OnClose", &TCustomForm::OnClose)
        .EventProperty("OnCloseQuery", &TCustomForm::OnCloseQuery)
        .EventProperty("OnCreate", &TCustomForm::OnCreate)
        .EventProperty("OnDeactivate", &TCustomForm::OnDeactivate)
        .EventProperty("OnDestroy", &TCustomForm::OnDestroy)
        .EventProperty("OnHide", &TCustomForm::OnHide)
        .EventProperty("OnPaint", &TCustomForm::OnPaint)
        .EventProperty("OnShow", &TCustomForm::OnShow);
    // TForm is the last class registered directly in this function.
    RegisterClass<TForm>("TForm", "TCustomForm");
    // The standard controls are added after TWinControl, TCustomControl and the form classes,
    // which are then already in the registry.
    RegisterStdControls();
    // The common-control classes are added last, after everything registered above.
    RegisterComCtrlsClasses();
}
