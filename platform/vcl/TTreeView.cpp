/*
 * A tree view that lays out and paints its nodes itself. The expanded part of TTreeNodes is
 * flattened into a cached row list, FRows, which is rebuilt whenever FRowsValid is cleared and
 * counted by FRowsBuilt. Scrolling, hit-testing, painting and keyboard navigation all index that
 * list, with FTopRow as the first row shown and FScrollX as the horizontal pixel offset. Node
 * changes arrive through NodesChanged, which rebuilds rows and scroll state unless the node list
 * is updating. Handlers for selection, expansion, deletion and images may free the view, so
 * methods that fire them hold a TKeepAlive and test FreePending before touching members again.
 */
#include "platform/vcl/TTreeView.h"

#include "platform/base/ScopeGuard.h"
#include "platform/gdi/Gdi.h"
#include "platform/vcl/ScrollCode.h"

#include <algorithm>
#include <functional>

namespace {

bool SameScroll(const TScrollInfo& A, const TScrollInfo& B) {
    // fMask is not compared; a ScrollChanged fires only when range, page or position differ.
    return A.nMin == B.nMin && A.nMax == B.nMax && A.nPage == B.nPage && A.nPos == B.nPos;
}

bool Within(const TTreeNode* Node, const TTreeNode* Ancestor) {
    // A node counts as within itself. Parent() stops below the hidden root, so the root never
    // matches.
    for (const TTreeNode* n = Node; n; n = n->Parent())
        if (n == Ancestor) return true;
    return false;
}

} // namespace

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TTreeNodes>(this)) {
    FParentColor = false;
    FColor = clWindow;
    FTabStop = true;
    SetBounds(0, 0, 121, 97);
}

TCustomTreeView::~TCustomTreeView() {
    // Nodes go quietly: no events reach a view being destroyed.
    FSelected = nullptr;
    FItems.reset();
}

// ---- events

bool TCustomTreeView::CanChange(TTreeNode* Node) {
    // Starts allowed; an OnChanging handler vetoes by setting it false. CanExpand and CanCollapse
    // follow the same pattern.
    bool allow = true;
    if (OnChanging) OnChanging(this, Node, allow);
    return allow;
}

void TCustomTreeView::Change(TTreeNode* Node) {
    if (OnChange) OnChange(this, Node);
}

bool TCustomTreeView::CanExpand(TTreeNode* Node) {
    bool allow = true;
    if (OnExpanding) OnExpanding(this, Node, allow);
    return allow;
}

void TCustomTreeView::Expand(TTreeNode* Node) {
    if (OnExpanded) OnExpanded(this, Node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* Node) {
    bool allow = true;
    if (OnCollapsing) OnCollapsing(this, Node, allow);
    return allow;
}

void TCustomTreeView::Collapse(TTreeNode* Node) {
    if (OnCollapsed) OnCollapsed(this, Node);
}

void TCustomTreeView::Delete(TTreeNode* Node) {
    if (OnDeletion) OnDeletion(this, Node);
}

void TCustomTreeView::GetImageIndex(TTreeNode* Node) {
    if (OnGetImageIndex) OnGetImageIndex(this, Node);
}

void TCustomTreeView::GetSelectedIndex(TTreeNode* Node) {
    if (OnGetSelectedIndex) OnGetSelectedIndex(this, Node);
}

void TCustomTreeView::ScrollChanged() {
    if (OnScrollChanged) OnScrollChanged(this);
}

// ---- selection, expansion, deletion

void TCustomTreeView::SetSelected(TTreeNode* Value) {
    // Selecting the node already selected fires nothing.
    if (Value == FSelected) return;
    TKeepAlive alive(this);
    // A veto, or a handler that freed the view, stops the change before any state is touched.
    if (!CanChange(Value) || FreePending()) return;
    FSelected = Value;
    // MakeNodeVisible expands collapsed ancestors and scrolls the node into view.
    if (Value) MakeNodeVisible(Value);
    Invalidate();
    Change(Value);
    if (FreePending()) return;
    // Images are queried again because the selected row now asks for SelectedIndex rather than
    // ImageIndex.
    QueryShownImages();
}

void TCustomTreeView::SelectByUser(TTreeNode* Node) {
    // A null node is ignored.
    if (Node) SetSelected(Node);
}

// Returns true when the node ends in the requested state. For example, a node marked HasChildren
// whose OnExpanding adds no children stays collapsed and returns false.
bool TCustomTreeView::DoExpand(TTreeNode* Node, bool Expanding) {
    if (!Node) return false;
    TKeepAlive alive(this);
    if (Expanding) {
        if (Node->FExpanded) return true;
        if (!Node->HasChildren()) return false;
        if (!CanExpand(Node) || FreePending()) return false;
        // The handler had its chance to fill in children. If none arrived, the node stays
        // collapsed and is only repainted, since its button may have changed.
        if (Node->Count() == 0) {
            Invalidate();
            return false;
        }
        Node->FExpanded = true;
        // Rows are rebuilt before OnExpanded, so the handler sees the new layout.
        NodesChanged();
        Expand(Node);
        return true;
    }
    if (!Node->FExpanded) return true;
    if (!CanCollapse(Node) || FreePending()) return false;
    Node->FExpanded = false;
    NodesChanged();
    // A selection hidden by the collapse moves to the collapsed node.
    if (FSelected && FSelected != Node && Within(FSelected, Node)) SetSelected(Node);
    if (FreePending()) return true;
    Collapse(Node);
    return true;
}

void TCustomTreeView::NodeDeleting(TTreeNode* Node) {
    TKeepAlive alive(this);
    // While the view is being destroyed, no OnDeletion fires and no new selection is made.
    bool destroying = ComponentState().Contains(csDestroying);
    // Deletion events for the node and its subtree, children first.
    std::function<void(TTreeNode*)> notify = [&](TTreeNode* n) {
        for (int i = 0; i < n->Count(); ++i)
            notify(n->Item(i));
        if (!destroying) Delete(n);
    };
    notify(Node);
    // A new selection is chosen before unlinking: the next sibling, else the previous one, else
    // the parent. For a selection inside B among A, B, C it becomes C; with A, B it becomes A; for
    // a lone top-level node it is nullptr.
    TTreeNode* newSelection = FSelected;
    bool selectionGoes = FSelected && Within(FSelected, Node);
    if (selectionGoes) {
        newSelection = Node->GetNextSibling();
        if (!newSelection) newSelection = Node->GetPrevSibling();
        if (!newSelection) newSelection = Node->Parent();
        // Cleared so the rebuild that Changed triggers never compares against or queries a node
        // about to be freed.
        FSelected = nullptr;
    }
    TTreeNode* parent = Node->FParent;
    auto& siblings = parent->FChildren;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [Node](const auto& p) { return p.get() == Node; });
    // The node stays allocated until Changed has rebuilt the rows without it; it is freed with its
    // subtree at the reset below.
    std::unique_ptr<TTreeNode> doomed = std::move(*it);
    siblings.erase(it);
    // A parent left without children is collapsed, except the hidden root.
    if (parent->FChildren.empty() && parent->FParent) parent->FExpanded = false;
    FItems->Changed();
    doomed.reset();
    if (selectionGoes && !destroying) {
        // The replacement is set directly, without OnChanging, and OnChange reports it.
        FSelected = newSelection;
        if (newSelection) MakeNodeVisible(newSelection);
        Change(newSelection);
    }
}

// ---- rows and geometry

void TCustomTreeView::CollectRows(std::vector<TTreeNode*>& Into) const {
    Into.clear();
    // Pre-order walk: top-level nodes always appear, and children only under expanded nodes. A
    // expanded over B and C, then D, gives A, B, C, D; with A collapsed it gives A, D.
    std::function<void(const TTreeNode*)> add = [&](const TTreeNode* parent) {
        for (const auto& child : parent->FChildren) {
            Into.push_back(child.get());
            if (child->FExpanded) add(child.get());
        }
    };
    add(&FItems->FRoot);
}

void TCustomTreeView::BuildRows() {
    CollectRows(FRows);
    FRowsValid = true;
    // The counter lets QueryShownImages notice a rebuild made by one of its handlers.
    ++FRowsBuilt;
}

const std::vector<TTreeNode*>& TCustomTreeView::PaintRows(std::vector<TTreeNode*>& Scratch) const {
    // Being const, this cannot refresh the cache. When it is stale, rows are gathered into the
    // caller's scratch list and FRows is left alone.
    if (FRowsValid) return FRows;
    CollectRows(Scratch);
    return Scratch;
}

const std::vector<TTreeNode*>& TCustomTreeView::Rows() {
    if (!FRowsValid) BuildRows();
    return FRows;
}

int TCustomTreeView::RowOf(const TTreeNode* Node) {
    const auto& rows = Rows();
    auto it = std::find(rows.begin(), rows.end(), Node);
    // Linear search; -1 for nodes hidden under a collapsed ancestor.
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

int TCustomTreeView::ItemHeight() const {
    // Measured on a throwaway bitmap on every call: text height plus 4, raised to each image
    // list's height plus 2. Text 13 and images 16 give 18.
    TBitmap measure(1, 1);
    measure.Canvas()->SetFont(FFont);
    int height = measure.Canvas()->TextHeight("Ag") + 4;
    if (FImages) height = std::max(height, FImages->Height() + 2);
    if (FStateImages) height = std::max(height, FStateImages->Height() + 2);
    return height;
}

int TCustomTreeView::NodeLeft(const TTreeNode* Node) const {
    // With an indent of 19, a level-1 node starts at 38 with ShowRoot and at 19 without. The
    // button column is the indent just before that edge.
    return (Node->Level() + (FShowRoot ? 1 : 0)) * FIndent;
}

TRect TCustomTreeView::RowLabelRect(const TTreeNode* Node, int Row) {
    int x = NodeLeft(Node) - FScrollX;
    if (FStateImages) x += FStateImages->Width();
    // Images are followed by a 3-pixel gap before the label; DrawNode and UpdateScrollInfo use the
    // same offsets.
    if (FImages) x += FImages->Width() + 3;
    int top = (Row - FTopRow) * ItemHeight();
    return {x, top, x + LabelWidth(Node), top + ItemHeight()};
}

int TCustomTreeView::LabelWidth(const TTreeNode* Node) const {
    TBitmap measure(1, 1);
    measure.Canvas()->SetFont(FFont);
    return measure.Canvas()->TextWidth(Node->Text()) + 4;
}

int TCustomTreeView::VisibleRowCount() {
    // The number of rows reachable through expansion, unlike VisibleCount, which counts the whole
    // rows that fit the client height.
    return static_cast<int>(Rows().size());
}

int TCustomTreeView::VisibleCount() {
    // ClientHeight 100 with ItemHeight 18 gives 5; a partly shown row is not counted.
    return std::max(0, ClientHeight() / ItemHeight());
}

TTreeNode* TCustomTreeView::TopItem() {
    const auto& rows = Rows();
    // nullptr when the view has no rows.
    return FTopRow < static_cast<int>(rows.size()) ? rows[FTopRow] : nullptr;
}

void TCustomTreeView::SetTopItem(TTreeNode* Value) {
    int row = RowOf(Value);
    // A node hidden under a collapsed ancestor leaves the scroll position unchanged.
    if (row >= 0) SetTopRow(row);
}

void TCustomTreeView::ScrollTo(int Position) {
    SetTopRow(Position);
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) {
    if (Y < 0 || X < 0 || X >= ClientWidth()) return nullptr;
    // Y 40 with ItemHeight 18 and FTopRow 3 gives row 5. Rows past the last one yield nullptr.
    int row = Y / ItemHeight() + FTopRow;
    const auto& rows = Rows();
    return row < static_cast<int>(rows.size()) ? rows[row] : nullptr;
}

TTreeNode* TCustomTreeView::GetButtonAt(int X, int Y) {
    TTreeNode* node = GetNodeAt(X, Y);
    // Buttons exist only with ShowButtons and children, and on top-level nodes only with ShowRoot.
    if (!node || !FShowButtons || !node->HasChildren() || (!FShowRoot && node->Level() == 0)) return nullptr;
    int right = NodeLeft(node) - FScrollX;
    // The button occupies the FIndent pixels left of the node's edge: with indent 19 and edge 38,
    // X from 19 to 37.
    return X >= right - FIndent && X < right ? node : nullptr;
}

void TCustomTreeView::MakeNodeVisible(TTreeNode* Node) {
    // Any ancestor that is hidden or collapsed triggers expansion of the whole chain.
    for (TTreeNode* p = Node->Parent(); p; p = p->Parent())
        if (!p->IsVisible() || !p->FExpanded) {
            // Expand from the top down.
            std::vector<TTreeNode*> chain;
            for (TTreeNode* q = Node->Parent(); q; q = q->Parent())
                chain.insert(chain.begin(), q);
            for (TTreeNode* q : chain)
                DoExpand(q, true);
            break;
        }
    int row = RowOf(Node);
    if (row < 0) return;
    int visible = std::max(1, VisibleCount());
    // A row above the view becomes the top row, and one below becomes the last row shown. With 5
    // visible rows, top 0 and row 8, the top becomes 4.
    if (row < FTopRow)
        SetTopRow(row);
    else if (row >= FTopRow + visible)
        SetTopRow(row - visible + 1);
}

// ---- scrolling

void TCustomTreeView::UpdateScrollInfo() {
    int rows = VisibleRowCount();
    int visible = VisibleCount();
    // The top row is kept so the last page stays full: 12 rows with 5 visible allow tops 0 to 7.
    FTopRow = std::clamp(FTopRow, 0, std::max(0, rows - visible));
    TScrollInfo vert;
    vert.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // Without overflow the scroll info stays as constructed.
    if (rows > visible) {
        vert.nMax = rows - 1;
        vert.nPage = static_cast<unsigned>(visible);
        vert.nPos = FTopRow;
    }
    int content = 0;
    // The content width is the right edge of the widest row in unscrolled coordinates, using the
    // same offsets as RowLabelRect.
    for (TTreeNode* n : Rows()) {
        int right = NodeLeft(n) + LabelWidth(n);
        if (FStateImages) right += FStateImages->Width();
        if (FImages) right += FImages->Width() + 3;
        content = std::max(content, right);
    }
    int width = ClientWidth();
    // FScrollX is clamped here, which also bounds values set by SetScrollX.
    FScrollX = std::clamp(FScrollX, 0, std::max(0, content - width));
    TScrollInfo horz;
    horz.fMask = vert.fMask;
    if (content > width) {
        horz.nMax = content - 1;
        horz.nPage = static_cast<unsigned>(std::max(0, width));
        horz.nPos = FScrollX;
    }
    bool changed = !SameScroll(vert, FVert) || !SameScroll(horz, FHorz);
    FVert = vert;
    FHorz = horz;
    // Without a window the state is only stored; CreateWnd applies it later.
    if (HandleAllocated()) {
        SetScrollInfo(WindowHandle(), SB_VERT, vert, true);
        SetScrollInfo(WindowHandle(), SB_HORZ, horz, true);
    }
    if (changed) ScrollChanged();
}

void TCustomTreeView::SetTopRow(int Row) {
    int rows = VisibleRowCount();
    // Clamped as in UpdateScrollInfo, so out-of-range requests land on the first or last full
    // page.
    Row = std::clamp(Row, 0, std::max(0, rows - VisibleCount()));
    if (Row == FTopRow) return;
    FTopRow = Row;
    UpdateScrollInfo();
    Invalidate();
    // Newly shown rows get their images queried.
    QueryShownImages();
}

void TCustomTreeView::SetScrollX(int X) {
    if (X == FScrollX) return;
    FScrollX = X;
    UpdateScrollInfo();
    Invalidate();
}

void TCustomTreeView::NodesChanged() {
    FRowsValid = false;
    // While updating, rows are only marked stale; EndUpdate's Changed arrives here again to
    // rebuild. FItems is null during destruction.
    if (FItems && !FItems->Updating()) {
        BuildRows();
        UpdateScrollInfo();
    }
    Invalidate();
    QueryShownImages();
}

void TCustomTreeView::QueryShownImages() {
    // Skipped without images, on a nested call from a handler, during updates and during
    // destruction.
    if (!FImages || FQueryingImages || !FItems || FItems->Updating() ||
        ComponentState().Contains(csDestroying))
        return;
    TKeepAlive alive(this);
    FQueryingImages = true;
    TScopeGuard done([this] { FQueryingImages = false; });
    // A copy, because a handler may rebuild FRows while this loop reads it.
    const std::vector<TTreeNode*> rows = Rows();
    const unsigned built = FRowsBuilt;
    // One row more than VisibleCount covers the partly shown bottom row. With top 4, 5 visible and
    // 20 rows, rows 4 to 9 are queried.
    int last = std::min(static_cast<int>(rows.size()), FTopRow + VisibleCount() + 1);
    for (int row = FTopRow; row < last; ++row) {
        if (rows[row] == FSelected)
            GetSelectedIndex(rows[row]);
        else
            GetImageIndex(rows[row]);
        // A handler that freed the view or changed its nodes ends the round.
        if (FreePending() || !FRowsValid || FRowsBuilt != built) return;
    }
}

// ---- properties

void TCustomTreeView::SetImages(TCustomImageList* Value) {
    if (FImages.Set(Value)) NodesChanged();
}

void TCustomTreeView::SetStateImages(TCustomImageList* Value) {
    if (FStateImages.Set(Value)) NodesChanged();
}

void TCustomTreeView::SetShowButtons(bool Value) {
    FShowButtons = Value;
    Invalidate();
}

void TCustomTreeView::SetShowRoot(bool Value) {
    if (Value == FShowRoot) return;
    FShowRoot = Value;
    NodesChanged();
}

void TCustomTreeView::SetShowLines(bool Value) {
    if (Value == FShowLines) return;
    FShowLines = Value;
    Invalidate();
}

void TCustomTreeView::VisualStateChanged(TVisualState Changed) {
    // The selection is drawn one way with the focus and another without it.
    if (Changed.Contains(vsFocused) && FSelected) Invalidate();
}

void TCustomTreeView::SetHideSelection(bool Value) {
    FHideSelection = Value;
    Invalidate();
}

void TCustomTreeView::SetItemColors(const TItemColors& Value) {
    if (Value == FItemColors) return;
    FItemColors = Value;
    Invalidate();
}

void TCustomTreeView::SetIndent(int Value) {
    // Negative indents are ignored.
    if (Value == FIndent || Value < 0) return;
    FIndent = Value;
    NodesChanged();
}

void TCustomTreeView::Resize() {
    UpdateScrollInfo();
    QueryShownImages();
    // A handler run by QueryShownImages may have freed the view, so the inherited Resize is
    // skipped then.
    if (FreePending()) return;
    TCustomControl::Resize();
}

void TCustomTreeView::CreateWnd() {
    TCustomControl::CreateWnd();
    // Scroll state computed before the window existed is applied now.
    SetScrollInfo(WindowHandle(), SB_VERT, FVert, false);
    SetScrollInfo(WindowHandle(), SB_HORZ, FHorz, false);
}

// ---- input

void TCustomTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TKeepAlive alive(this);
    // The right button acts only when FRightClickSelect is set.
    if (Button == TMouseButton::mbLeft || (Button == TMouseButton::mbRight && FRightClickSelect)) {
        if (CanFocus() && !Focused()) SetFocus();
        // A left click on a button toggles expansion without selecting.
        if (TTreeNode* button = Button == TMouseButton::mbLeft ? GetButtonAt(X, Y) : nullptr) {
            DoExpand(button, !button->Expanded());
        } else if (TTreeNode* node = GetNodeAt(X, Y)) {
            // Only the span from the node's edge to the end of its label selects; clicks right of
            // the label or in the lines column do not.
            if (X >= NodeLeft(node) - FScrollX && X < RowLabelRect(node, RowOf(node)).Right) {
                SelectByUser(node);
                if (!FreePending() && Shift.Contains(ssDouble) && node->HasChildren())
                    DoExpand(node, !node->Expanded());
            }
        }
        // A freed view skips the inherited handler.
        if (FreePending()) return;
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomTreeView::DblClick() {
    TCustomControl::DblClick();
}

void TCustomTreeView::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // The inherited handler may consume the key by zeroing it.
    if (Key == 0) return;
    const auto& rows = Rows();
    if (rows.empty()) return;
    TTreeNode* sel = FSelected;
    int row = sel ? RowOf(sel) : -1;
    int last = static_cast<int>(rows.size()) - 1;
    // Targets are clamped to the rows. With no selection, Up and Down both pick row 0, and Up on
    // row 0 stays there.
    auto go = [&](int r) { SelectByUser(rows[std::clamp(r, 0, last)]); };
    switch (Key) {
    case VK_UP:
        go(row < 0 ? 0 : row - 1);
        break;
    case VK_DOWN:
        go(row + 1);
        break;
    case VK_HOME:
        go(0);
        break;
    case VK_END:
        go(last);
        break;
    case VK_PRIOR:
        // Pages step by one less than the visible rows, at least 1: 5 visible rows move 4.
        go(row - std::max(1, VisibleCount() - 1));
        break;
    case VK_NEXT:
        go(row + std::max(1, VisibleCount() - 1));
        break;
    // Left collapses an expanded node, otherwise it moves to the parent.
    case VK_LEFT:
        if (!sel)
            go(0);
        else if (sel->Expanded())
            DoExpand(sel, false);
        else if (sel->Parent())
            SelectByUser(sel->Parent());
        break;
    // Right expands a collapsed node with children, otherwise it moves to the first child of an
    // expanded one.
    case VK_RIGHT:
        if (!sel)
            go(0);
        else if (sel->HasChildren() && !sel->Expanded())
            DoExpand(sel, true);
        else if (sel->Expanded() && sel->GetFirstChild())
            SelectByUser(sel->GetFirstChild());
        break;
    case VK_ADD:
        if (sel) DoExpand(sel, true);
        break;
    case VK_SUBTRACT:
        if (sel) DoExpand(sel, false);
        break;
    case VK_MULTIPLY:
        // Expands the whole subtree through TTreeNode::Expand.
        if (sel) sel->Expand(true);
        break;
    default:
        // Unhandled keys return with Key unchanged.
        return;
    }
    // Zeroed so handled keys go no further.
    Key = 0;
}

void TCustomTreeView::KeyPress(char32_t& Key) {
    TCustomControl::KeyPress(Key);
    // The characters '+' and '-' toggle expansion the same way as the keypad keys.
    if ((Key == U'+' || Key == U'-') && FSelected) {
        DoExpand(FSelected, Key == U'+');
        Key = 0;
    }
}

void TCustomTreeView::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Asks the dialog manager to pass arrow keys and characters to the view.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    case TVM_GETCOUNT:
        Message.Result = FItems->Count();
        return;
    case TVM_GETVISIBLECOUNT:
        Message.Result = VisibleCount();
        return;
    case WM_VSCROLL:
        // Positions are rows here and pixels for WM_HSCROLL; SetTopRow clamps the result.
        if (auto row = ScrollCodePosition(LoPart(Message.WParam), HiPart(Message.WParam), FTopRow,
                                          {1, std::max(1, VisibleCount()), VisibleRowCount()}))
            SetTopRow(*row);
        return;
    case WM_HSCROLL:
        if (auto x = ScrollCodePosition(LoPart(Message.WParam), HiPart(Message.WParam), FScrollX,
                                        {ScrollLinePixels, std::max(1, ClientWidth()), 1 << 30}))
            SetScrollX(std::max(0, *x));
        return;
    case WM_MOUSEWHEEL:
        // Three rows per notch, down for a negative delta.
        SetTopRow(FTopRow - HiPart(Message.WParam) / WHEEL_DELTA * 3);
        Message.Result = 1;
        return;
    case CM_FONTCHANGED:
        // Inherited handling runs first, then the rows are redone because item height and label
        // widths follow the font.
        TCustomControl::Dispatch(Message);
        NodesChanged();
        return;
    }
    TCustomControl::Dispatch(Message);
}

// ---- painting

TVisualState TCustomTreeView::NodeVisualState(const TTreeNode* Node) const {
    // The control's own state, such as focus, plus vsSelected on the selected node.
    TVisualState state = FVisualState;
    if (Node == FSelected) state.Include(vsSelected);
    return state;
}

void TCustomTreeView::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FColor);
    c->FillRect(ClientRect());
    c->SetFont(FFont);
    int height = ItemHeight();
    std::vector<TTreeNode*> scratch;
    // During an update the rows are gathered locally and FRows is untouched.
    const auto& rows = PaintRows(scratch);
    for (int row = FTopRow; row < static_cast<int>(rows.size()); ++row) {
        int top = (row - FTopRow) * height;
        // Drawing stops at the first row starting below the client area.
        if (top >= ClientHeight()) break;
        DrawNode(c, rows[row], top, NodeVisualState(rows[row]));
    }
}

void TCustomTreeView::DrawLines(TCanvas* C, TTreeNode* Node, int Top) {
    int height = ItemHeight();
    // One pixel in two, in a checkerboard anchored by FScrollX, so the dots keep their place while
    // scrolling sideways.
    auto dotted = [&](int l, int t, int r, int b) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(FItemColors.Lines);
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                if (((x + FScrollX + y) & 1) == 0) C->FillRect({x, y, x + 1, y + 1});
    };
    // A top-level node without ShowRoot has no column to draw in.
    int firstLevel = FShowRoot ? 0 : 1;
    int cy = Top + height / 2;
    if (Node->Level() >= firstLevel) {
        // The connector runs from the middle of the button column to 2 pixels before the node's
        // content.
        int cx = NodeLeft(Node) - FScrollX - FIndent / 2;
        dotted(cx, cy, NodeLeft(Node) - FScrollX - 2, cy + 1);
        // The vertical line reaches the row's top when a previous sibling or a parent lies above,
        // and its bottom only when a next sibling follows.
        bool above = Node->GetPrevSibling() || Node->Level() > firstLevel;
        dotted(cx, above ? Top : cy, cx + 1, Node->GetNextSibling() ? Top + height : cy + 1);
    }
    // Ancestors with siblings still to come carry their line past this row.
    for (TTreeNode* a = Node->Parent(); a && a->Level() >= firstLevel; a = a->Parent())
        if (a->GetNextSibling()) {
            int ax = NodeLeft(a) - FScrollX - FIndent / 2;
            dotted(ax, Top, ax + 1, Top + height);
        }
}

void TCustomTreeView::DrawNode(TCanvas* C, TTreeNode* Node, int Top, TVisualState State) {
    int height = ItemHeight();
    auto line = [&](int l, int t, int r, int b, TColor color) {
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(color);
        C->FillRect({l, t, r, b});
    };
    if (FShowLines) DrawLines(C, Node, Top);
    int x = NodeLeft(Node) - FScrollX;
    if (FShowButtons && Node->HasChildren() && (FShowRoot || Node->Level() > 0)) {
        int cx = x - FIndent / 2;
        int cy = Top + height / 2;
        // The button is a 9-pixel square outline filled with the background, holding a minus sign
        // that a vertical stroke turns into a plus while collapsed.
        line(cx - 4, cy - 4, cx + 5, cy + 5, FItemColors.Lines);
        line(cx - 3, cy - 3, cx + 4, cy + 4, FColor);
        line(cx - 2, cy, cx + 3, cy + 1, FFont.Color());
        if (!Node->Expanded()) line(cx, cy - 2, cx + 1, cy + 3, FFont.Color());
    }
    if (FStateImages) {
        if (Node->StateIndex() >= 0)
            FStateImages->Draw(C, x, Top + height / 2 - FStateImages->Height() / 2, Node->StateIndex());
        // The state image column is reserved even when StateIndex is -1, so labels line up.
        x += FStateImages->Width();
    }
    bool selected = State.Contains(vsSelected);
    bool focused = State.Contains(vsFocused);
    if (FImages) {
        // The selected node draws SelectedIndex; QueryShownImages asks for that one on the
        // selected row.
        int index = selected ? Node->SelectedIndex() : Node->ImageIndex();
        FImages->Draw(C, x, Top + height / 2 - FImages->Height() / 2, index);
        x += FImages->Width() + 3;
    }
    TRect label{x, Top, x + LabelWidth(Node), Top + height};
    TColor text = FFont.Color();
    // Highlighted when focused, or when unfocused unless HideSelection is set.
    if (selected && (focused || !FHideSelection)) {
        line(label.Left, label.Top, label.Right, label.Bottom,
             focused ? FItemColors.Selection : FItemColors.InactiveSelection);
        text = focused ? FItemColors.SelectionText : FItemColors.InactiveSelectionText;
    }
    // A clear brush lets the text sit over the highlight.
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(text);
    // Centered vertically, and inset 2 pixels inside the label width, which LabelWidth pads by 4.
    C->TextOut(x + 2, Top + (height - C->TextHeight(Node->Text())) / 2, Node->Text());
}
