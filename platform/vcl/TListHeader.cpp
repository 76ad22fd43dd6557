/*
 * Draws and handles a list view's column header, reading the columns and the display order FOrder
 * straight from the view. Sections are laid out left to right in FOrder, shifted by the view's
 * horizontal scroll; the divider and section hit tests are built on SectionRect. A press picks a
 * divider or a section; moves resize the column or mark a section drag; the release reorders the
 * columns, clicks one or ends the resize. Dispatch answers the header messages from the same
 * geometry.
 */
#include "platform/vcl/TListHeader.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/TListView.h"

#include <algorithm>
#include <cstdlib>

TListHeader::TListHeader(TComponent* AOwner, TCustomListView* AView) : TCustomControl(AOwner), FView(AView) {
    // Only Paint draws: with a paint hook every pixel is the hook's.
    FControlStyle.Include(csOpaque);
    FParentColor = false;
    FColor = clBtnFace;
}

TListHeader::~TListHeader() {
    // Leave the view while still a whole header: the view's removal notice
    // must reach whoever took this header's window procedure or paint hook
    // over while both can still be given back.
    SetParent(nullptr);
}

int TListHeader::SectionCount() const {
    return FView->Columns()->Count();
}

std::vector<int> TListHeader::OrderArray() const {
    return FView->FOrder;
}

void TListHeader::SetOrderArray(const std::vector<int>& Value) {
    // Accepts only a permutation of 0..n-1 with n the section count: {2,0,1} passes; {0,0,2} fails
    // at sorted[1].
    std::vector<int> sorted = Value;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < static_cast<int>(sorted.size()); ++i)
        if (sorted[i] != i) return; // not a permutation of the columns
    if (static_cast<int>(Value.size()) != SectionCount()) return;
    FView->FOrder = Value;
    FView->ContentChanged();
}

TRect TListHeader::SectionRect(int Index) const {
    // Sections start at minus the scroll: widths 100 and 80, order {1,0}, scroll 30 put column 1
    // at -30..50 and column 0 at 50..150.
    int x = -FView->ScrollX();
    for (int column : FView->FOrder) {
        int w = FView->Column(column)->Width();
        if (column == Index) return {x, 0, x + w, FHeight};
        x += w;
    }
    // A column not in the order gets an empty rectangle.
    return {};
}

int TListHeader::DividerAt(int X) const {
    // A visible column wins over hidden (zero-wide) ones sharing its edge.
    int fallback = -1;
    for (int column : FView->FOrder) {
        TRect r = SectionRect(column);
        if (std::abs(X - r.Right) > 3) continue;
        if (r.Width() > 0) return column;
        // The first zero-wide column is kept in case no visible one is near.
        if (fallback < 0) fallback = column;
    }
    return fallback;
}

int TListHeader::SectionAt(int X, int Y) const {
    // Outside the header's height no section is hit.
    if (Y < 0 || Y >= FHeight) return -1;
    for (int column : FView->FOrder)
        if (SectionRect(column).Contains({X, Y})) return column;
    return -1;
}

void TListHeader::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == TMouseButton::mbLeft) {
        FDownX = X;
        FMoved = false;
        FDivider = DividerAt(X);
        // A divider takes the press, so no section is pressed then.
        FPressed = FDivider < 0 ? SectionAt(X, Y) : -1;
        Invalidate();
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TListHeader::MouseMove(TShiftState Shift, int X, int Y) {
    if (FDivider >= 0) {
        TRect r = SectionRect(FDivider);
        // The width runs from the section's left edge to the pointer, never below 0: left 50 and X
        // 120 give 70.
        FView->Column(FDivider)->SetWidth(std::max(0, X - r.Left));
    } else if (FPressed >= 0 && std::abs(X - FDownX) > 4) {
        FMoved = true;
    }
    // The sizing cursor while a divider is dragged, or while one is under the pointer and no
    // section is pressed.
    SetCursor(FDivider >= 0 || (FPressed < 0 && DividerAt(X) >= 0) ? crSizeWE : crDefault);
    TCustomControl::MouseMove(Shift, X, Y);
}

void TListHeader::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == TMouseButton::mbLeft) {
        // The press state is cleared before any handler runs, so they see nothing pressed.
        int pressed = FPressed;
        bool wasDivider = FDivider >= 0;
        FDivider = -1;
        FPressed = -1;
        Invalidate();
        if (!wasDivider && pressed >= 0) {
            // A column click handler may free the header.
            TKeepAlive alive(this);
            if (FMoved && FView->FullDrag()) {
                // Taken at mid-height, so a release above or below the header still finds the
                // column under it.
                int target = SectionAt(X, FHeight / 2);
                auto& order = FView->FOrder;
                auto from = std::find(order.begin(), order.end(), pressed);
                auto to = std::find(order.begin(), order.end(), target);
                if (target >= 0 && target != pressed && from != order.end() && to != order.end()) {
                    // The pressed column takes the target's place: order {0,1,2}, 0 dropped on 2
                    // gives {1,2,0}; 2 dropped on 0 gives {2,0,1}.
                    int toPos = static_cast<int>(to - order.begin());
                    order.erase(from);
                    order.insert(order.begin() + toPos, pressed);
                    FView->ContentChanged();
                }
            } else if (!FMoved && SectionAt(X, Y) == pressed && FView->ColumnClick()) {
                FView->ColClick(FView->Column(pressed));
            }
            // A freed header skips the inherited handling.
            if (FreePending()) return;
        }
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TListHeader::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case HDM_GETITEMCOUNT:
        Message.Result = SectionCount();
        return;
    case HDM_GETITEMRECT: {
        // WParam is the column index; one out of range gives an empty rectangle and result 0.
        int index = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        bool valid = index >= 0 && index < SectionCount();
        if (auto* r = reinterpret_cast<TRect*>(Message.LParam)) *r = valid ? SectionRect(index) : TRect{};
        Message.Result = valid;
        return;
    }
    case HDM_HITTEST: {
        auto* info = reinterpret_cast<THDHitTestInfo*>(Message.LParam);
        if (!info) return;
        // A divider wins when the point lies within the header's height; otherwise the section,
        // then nowhere. The result is the column or -1.
        info->iItem = DividerAt(info->pt.X);
        if (info->iItem >= 0 && info->pt.Y >= 0 && info->pt.Y < FHeight) {
            info->flags = HHT_ONDIVIDER;
        } else {
            info->iItem = SectionAt(info->pt.X, info->pt.Y);
            info->flags = info->iItem >= 0 ? HHT_ONHEADER : HHT_NOWHERE;
        }
        Message.Result = info->iItem;
        return;
    }
    case HDM_GETORDERARRAY: {
        auto* out = reinterpret_cast<int*>(Message.LParam);
        int count = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        const auto& order = FView->FOrder;
        // The buffer must be exactly as long as the order; otherwise nothing is written and the
        // result is left as it was.
        if (!out || count != static_cast<int>(order.size())) return;
        std::copy(order.begin(), order.end(), out);
        Message.Result = 1;
        return;
    }
    }
    TCustomControl::Dispatch(Message);
}

void TListHeader::Paint() {
    TCanvas* c = Canvas();
    // With a hook set, the built-in drawing does not run at all.
    if (PaintHook) {
        PaintHook(this, c);
        return;
    }
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FColor);
    c->FillRect(ClientRect());
    c->SetFont(*FView->Font());
    TCustomImageList* images = FView->SmallImages();
    for (int column : FView->FOrder) {
        TRect r = SectionRect(column);
        // Hidden (zero-wide) columns are not drawn.
        if (r.Width() <= 0) continue;
        TListColumn* col = FView->Column(column);
        c->Brush()->SetStyle(bsSolid);
        if (column == FPressed) {
            c->Brush()->SetColor(cl3DLight);
            c->FillRect(r);
        }
        // Each section gets a shadow line on its right edge and one along its bottom.
        c->Brush()->SetColor(clBtnShadow);
        c->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
        c->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
        // The text keeps 5 pixels from either side and stays above the bottom line.
        TRect text{r.Left + 5, r.Top, r.Right - 5, r.Bottom - 1};
        // The image is drawn only for an index the list holds; the text then starts 4 pixels after
        // it.
        if (images && col->ImageIndex() >= 0 && col->ImageIndex() < images->Count()) {
            images->Draw(c, text.Left, r.Top + (r.Height() - images->Height()) / 2, col->ImageIndex());
            text.Left += images->Width() + 4;
        }
        uint32_t align = col->Alignment() == taRightJustify ? DT_RIGHT
                         : col->Alignment() == taCenter     ? DT_CENTER
                                                            : DT_LEFT;
        // A clear brush keeps the text from painting over the pressed section's fill.
        c->Brush()->SetStyle(bsClear);
        DrawText(c->Handle(), col->Caption(), text,
                 align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    // Below the last section's edge the strip stays plain.
    c->Brush()->SetColor(clBtnShadow);
    c->Brush()->SetStyle(bsSolid);
    c->FillRect({0, FHeight - 1, FWidth, FHeight});
}
