/*
 * A borderless mask edit for skinned forms: the skin draws the frame, so the window keeps none of
 * its own. With EditTransparent on, Invalidate and Refresh repaint the parent's area under the
 * edit and then the edit itself, whenever its text, selection, focus or position changes. WndProc
 * routes the messages: Enter and Esc go to the form as dialog keys, and pasting keeps only one
 * line. The context menu is either the control's own PopupMenu or a skinned menu built on each
 * request. That skinned menu lives in FSysPopupMenu until WM_AFTERDISPATCH or the next request
 * frees it, and its captions come from the form's skin resource strings when there are any.
 */
#include "skin/controls/TlxCustomEdit.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TClipboard.h"
#include "platform/vcl/TCustomForm.h"
#include "platform/vcl/VclMessages.h"
#include "platform/win/WinApi.h"
#include "skin/controls/TlxSkinMenuHost.h"
#include "skin/engine/ResourceStrData.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinMessages.h"

#include <algorithm>

TlxCustomEdit::TlxCustomEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    SetControlStyle(ControlStyle() + csOpaque);
}

// WS_EX_TRANSPARENT is only applied in CreateParams, so a change takes effect only through a new
// window.
void TlxCustomEdit::SetEditTransparent(bool Value) {
    if (FEditTransparent == Value) return;
    FEditTransparent = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TlxCustomEdit::CreateParams(TCreateParams& Params) {
    TCustomMaskEdit::CreateParams(Params);
    // The skin draws the frame, so neither the window border nor the client edge is kept.
    Params.Style &= ~WS_BORDER;
    Params.ExStyle &= ~WS_EX_CLIENTEDGE;
    if (FEditTransparent) Params.ExStyle |= WS_EX_TRANSPARENT;
    // The multi-line style lets the formatting rectangle be set and keeps
    // Enter and Esc in the edit, which hands them to the form itself.
    if (FPasswordChar)
        Params.Style |= ES_PASSWORD;
    else
        Params.Style |= ES_MULTILINE;
}

void TlxCustomEdit::CreateWnd() {
    TCustomMaskEdit::CreateWnd();
    // Margins belong to the window, so each newly created window gets them again.
    SetMargins();
}

void TlxCustomEdit::SetMargins() {
    // The low word is the left margin and the high word the right one: 2 pixels on the left and
    // none on the right.
    if (HandleAllocated()) Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MakeLParam(2, 0));
}

// Without transparency, a parent or a window this is the ordinary invalidation.
void TlxCustomEdit::Invalidate() {
    if (!FEditTransparent || !Parent() || !HandleAllocated()) {
        TCustomMaskEdit::Invalidate();
        return;
    }
    // The picture behind the text belongs to the parent: it is repainted first.
    if (Parent()->HandleAllocated()) {
        // Left and Top are in the parent's client coordinates: an edit at 10,20 of size 100x21
        // gives the rectangle 10,20,110,41.
        const TRect r{Left(), Top(), Left() + Width(), Top() + Height()};
        InvalidateRect(Parent()->WindowHandle(), &r, true);
    }
    RedrawWindow(WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// An opaque edit does nothing here; a transparent one goes through Invalidate, so the parent's
// picture is redrawn under it.
void TlxCustomEdit::Refresh() {
    if (FEditTransparent) Invalidate();
}

// Every text change repaints a transparent edit.
void TlxCustomEdit::Change() {
    TCustomMaskEdit::Change();
    Refresh();
}

// The keep-alive guard ends the call if OnKeyPress freed the edit; without a parent form the key
// is dropped, and the form's answer becomes the message result.
void TlxCustomEdit::HandToForm(TMessage& Message) {
    // The handler sees the key but cannot change or swallow it.
    char32_t key = static_cast<char32_t>(Message.WParam);
    TKeepAlive alive(this);
    if (OnKeyPress) OnKeyPress(this, key);
    if (FreePending()) return;
    if (TCustomForm* form = GetParentForm(this))
        Message.Result = form->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam);
}

void TlxCustomEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CHAR:
        // Returning here keeps the multi-line window from inserting a line break for Enter.
        if (Message.WParam == VK_ESCAPE || Message.WParam == VK_RETURN) {
            HandToForm(Message);
            return;
        }
        break;
    case WM_PASTE:
        // Pasting goes through Paste, so no line break reaches the window, whatever the clipboard
        // holds.
        Paste();
        Refresh();
        return;
    case WM_KEYDOWN:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case WM_SETTEXT:
    case WM_MOVE:
    case WM_KILLFOCUS:
    case WM_LBUTTONDOWN:
        // The edit model refuses changes to a read-only text itself.
        if (Message.Msg == WM_LBUTTONDOWN) FDown = true;
        TCustomMaskEdit::WndProc(Message);
        Refresh();
        return;
    case WM_SETFOCUS:
        TCustomMaskEdit::WndProc(Message);
        Refresh();
        return;
    case WM_MOUSEMOVE:
        TCustomMaskEdit::WndProc(Message);
        if (FDown) Refresh();
        return;
    case WM_LBUTTONUP:
        TCustomMaskEdit::WndProc(Message);
        FDown = false;
        return;
    case CM_CANCELMODE: {
        TCustomMaskEdit::WndProc(Message);
        // The message's LParam is handed on as the control the event names.
        if (OnEditCancelMode) OnEditCancelMode(reinterpret_cast<TControl*>(Message.LParam));
        return;
    }
    case CM_FONTCHANGED:
        TCustomMaskEdit::WndProc(Message);
        // Reapplied after a font change so the 2-pixel left margin stays.
        SetMargins();
        return;
    case WM_AFTERDISPATCH:
        if (TlxSkinPopupMenu* menu = FSysPopupMenu) {
            // The reference is cleared before Free, so nothing reaches the menu while it is being
            // freed.
            FSysPopupMenu.Set(nullptr);
            menu->Free();
        }
        return;
    case WM_CONTEXTMENU:
        ShowContextMenu(LParamToPoint(Message.LParam));
        // The message is not passed on, so the window's default menu never opens as well.
        Message.Result = 1;
        return;
    }
    TCustomMaskEdit::WndProc(Message);
}

void TlxCustomEdit::Paste() {
    // One line: the clipboard's text up to its first line break.
    if (FReadOnly) return;
    // For "ab\r\ncd", find_first_of gives 2 and the text becomes "ab"; without a break it gives
    // npos, std::min picks the size, and the text stays whole. An empty result leaves the
    // selection untouched.
    std::string text = Clipboard().AsText();
    text.resize(std::min(text.find_first_of("\r\n"), text.size()));
    if (!text.empty()) SetSelText(text);
}

const TlxResourceStrData* TlxCustomEdit::MenuStrings() const {
    // The skin data the form's skinning uses: its menus' (a dialog's form
    // owns none of its own), else the first on the form.
    TCustomForm* form = GetParentForm(this);
    if (!form) return nullptr;
    if (const TlxSkinMenuHost* host = FindSkinMenuHost(form))
        if (const TlxSkinData* sd = host->SkinDataForMenus(); sd && sd->ResourceStrData())
            return sd->ResourceStrData();
    // The first TlxSkinData on the form is taken even when it has no resource strings, and nullptr
    // is then the result.
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* sd = dynamic_cast<TlxSkinData*>(form->Components(i))) return sd->ResourceStrData();
    return nullptr;
}

void TlxCustomEdit::ShowContextMenu(TPoint P) {
    // The menu key gives no point: the menu opens at the edit's centre.
    if (P.X < 0 || P.Y < 0) P = ClientToScreen({Width() / 2, Height() / 2});
    // The control's own PopupMenu wins; the skinned menu is built only without one.
    if (TPopupMenu* own = PopupMenu()) {
        own->SetPopupComponent(this);
        own->Popup(P.X, P.Y);
        return;
    }
    // Any earlier skinned menu is freed first, so at most one exists.
    if (TlxSkinPopupMenu* old = FSysPopupMenu) {
        FSysPopupMenu.Set(nullptr);
        old->Free();
    }
    auto* menu = new TlxSkinPopupMenu(this);
    FSysPopupMenu.Set(menu);
    TCustomForm* form = GetParentForm(this);
    // An MDI child's skinned menu is tied to the application's main form instead.
    if (form && form->FormStyle() == fsMDIChild && Application && Application->MainForm())
        form = Application->MainForm();
    menu->SetComponentForm(form);

    const TlxResourceStrData* strings = MenuStrings();
    const int len = static_cast<int>(FChars.size());
    const bool selection = SelLength() > 0;
    // With 5 characters, SelStart 0 and SelLength 5 make all true and disable Select All; an empty
    // text disables it through len.
    const bool all = SelStart() == 0 && SelLength() == len;
    const bool password = FPasswordChar != 0;
    // A caption is the resource string named by Key when there are strings and it is not empty,
    // else Builtin; an item without Action does nothing on click.
    auto add = [&](TResKey Key, const char* Builtin, bool Enabled, std::function<void()> Action) {
        auto* item = new TMenuItem(menu);
        std::string caption = Builtin;
        if (strings && Key) {
            std::string s = strings->GetResStr(Key.Name());
            if (!s.empty()) caption = s;
        }
        item->SetCaption(caption);
        item->SetEnabled(Enabled);
        if (Action) item->OnClick = [Action](TObject*) { Action(); };
        menu->Items()->Add(item);
    };
    add("EDIT_UNDO", "Undo", CanUndo() && !FReadOnly, [this] { Undo(); });
    // No key and the caption "-" make a separator line.
    add(nullptr, "-", true, {});
    // A password is never handed out.
    add("EDIT_CUT", "Cut", selection && !FReadOnly && !password, [this] { CutToClipboard(); });
    add("EDIT_COPY", "Copy", selection && !password, [this] { CopyToClipboard(); });
    add("EDIT_PASTE", "Paste", Clipboard().HasText() && !FReadOnly, [this] { PasteFromClipboard(); });
    add("EDIT_DELETE", "Delete", selection && !FReadOnly, [this] { ClearSelection(); });
    add(nullptr, "-", true, {});
    add("EDIT_SELECTALL", "Select All", !all && len > 0, [this] { SelectAll(); });
    menu->Popup2(this, P.X, P.Y);
}
