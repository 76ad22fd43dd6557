/*
 * Holds one tree node's data and its navigation: parent, siblings, depth-first successor, level
 * and on-screen rectangle. Changes that alter rows go through the owning TTreeNodes' Changed,
 * while image and flag setters only repaint the view. Expanding, collapsing and selecting are
 * delegated to the view's DoExpand and SetSelected, so the view's events and vetoes apply.
 * Top-level nodes hang under a hidden root, which Parent() hides and Index() and the sibling
 * methods still use.
 */
#include "platform/vcl/TTreeNode.h"

#include "platform/base/Exception.h"
#include "platform/vcl/TTreeNodes.h"
#include "platform/vcl/TTreeView.h"

#include <algorithm>

TTreeNode::TTreeNode(TTreeNodes* AOwner, TTreeNode* AParent) : FOwner(AOwner), FParent(AParent) {}

TTreeNode::~TTreeNode() = default;

TCustomTreeView* TTreeNode::TreeView() const {
    return FOwner ? FOwner->Owner() : nullptr;
}

TTreeNode* TTreeNode::Parent() const {
    // A node whose FParent has no parent of its own sits directly under the hidden root, so it
    // reports no parent.
    return FParent && FParent->FParent ? FParent : nullptr;
}

void TTreeNode::SetText(const std::string& Value) {
    // Only a real text change calls Changed, which rebuilds the view's rows unless an update is
    // pending.
    if (Value == FText) return;
    FText = Value;
    FOwner->Changed();
}

void TTreeNode::SetImageIndex(int Value) {
    FImageIndex = Value;
    if (TreeView()) TreeView()->Invalidate();
}

void TTreeNode::SetSelectedIndex(int Value) {
    FSelectedIndex = Value;
    if (TreeView()) TreeView()->Invalidate();
}

void TTreeNode::SetStateIndex(int Value) {
    FStateIndex = Value;
    if (TreeView()) TreeView()->Invalidate();
}

void TTreeNode::SetHasChildren(bool Value) {
    if (Value == FHasChildren) return;
    FHasChildren = Value;
    if (TreeView()) TreeView()->Invalidate();
}

void TTreeNode::SetExpanded(bool Value) {
    if (Value)
        Expand(false);
    else
        Collapse(false);
}

void TTreeNode::Expand(bool Recurse) {
    // The node is asked to expand before its children, so each child is expanded after its parent
    // has been handled.
    TreeView()->DoExpand(this, true);
    if (Recurse)
        for (int i = 0; i < Count(); ++i)
            Item(i)->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
    // Children collapse first, deepest first. A selection that a child's collapse moves up to that
    // child can then move again, to this node.
    if (Recurse)
        for (int i = 0; i < Count(); ++i)
            Item(i)->Collapse(true);
    TreeView()->DoExpand(this, false);
}

bool TTreeNode::Selected() const {
    return TreeView() && TreeView()->Selected() == this;
}

void TTreeNode::SetSelected(bool Value) {
    if (Value)
        TreeView()->SetSelected(this);
    else if (Selected())
        TreeView()->SetSelected(nullptr);
}

TTreeNode* TTreeNode::Item(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError("Tree node index out of bounds (" + std::to_string(Index) + ")");
    return FChildren[Index].get();
}

int TTreeNode::Index() const {
    // The hidden root has no parent and reports -1.
    if (!FParent) return -1;
    const auto& siblings = FParent->FChildren;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

int TTreeNode::Level() const {
    int level = 0;
    // Top-level nodes are level 0, their children level 1, and so on.
    for (TTreeNode* p = Parent(); p; p = p->Parent())
        ++level;
    return level;
}

TTreeNode* TTreeNode::GetNextSibling() const {
    int i = Index();
    // The root's -1 ends the test before FParent is read.
    if (i < 0 || i + 1 >= FParent->Count()) return nullptr;
    return FParent->FChildren[i + 1].get();
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    int i = Index();
    return i > 0 ? FParent->FChildren[i - 1].get() : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
    if (TTreeNode* child = GetFirstChild()) return child;
    // Climbing through Parent() finds the nearest ancestor with a next sibling. For A{B}, C, B's
    // successor is C.
    for (const TTreeNode* n = this; n; n = n->Parent())
        if (TTreeNode* sibling = n->GetNextSibling()) return sibling;
    return nullptr;
}

bool TTreeNode::IsVisible() const {
    // The hidden root is never checked, so a top-level node is always visible.
    for (TTreeNode* p = Parent(); p; p = p->Parent())
        if (!p->FExpanded) return false;
    return true;
}

TRect TTreeNode::DisplayRect(bool TextOnly) const {
    TCustomTreeView* tv = TreeView();
    // RowOf is -1 for a node under a collapsed ancestor, which yields the empty rectangle.
    int row = tv->RowOf(this);
    if (row < 0) return {};
    if (TextOnly) return tv->RowLabelRect(this, row);
    int top = (row - tv->FTopRow) * tv->ItemHeight();
    return {0, top, tv->ClientWidth(), top + tv->ItemHeight()};
}

void TTreeNode::MakeVisible() {
    TreeView()->MakeNodeVisible(this);
}

void TTreeNode::Delete() {
    FOwner->Delete(this);
}

void TTreeNode::DeleteChildren() {
    FOwner->BeginUpdate();
    // NodeDeleting removes each deleted child from FChildren, so the loop ends. Under BeginUpdate
    // the view rebuilds only once, at EndUpdate.
    while (Count() > 0)
        FOwner->Delete(GetLastChild());
    FExpanded = false;
    FOwner->EndUpdate();
}
