/*
 * Owns the node tree through a hidden root node and funnels every structural change into the
 * owning view. Count and Item walk the tree depth-first with GetNext on each call. Insertions go
 * through InsertAt, and deletions are handed to the view's NodeDeleting. BeginUpdate and EndUpdate
 * batch these so the view rebuilds only once.
 */
#include "platform/vcl/TTreeNodes.h"

#include "platform/base/Exception.h"
#include "platform/vcl/TTreeView.h"

TTreeNodes::TTreeNodes(TCustomTreeView* AOwner) : FOwner(AOwner), FRoot(this, nullptr) {
    // The root starts expanded, and deletion never clears its flag.
    FRoot.FExpanded = true;
}

TTreeNodes::~TTreeNodes() = default;

int TTreeNodes::Count() const {
    int count = 0;
    // Each call walks every node, collapsed subtrees included.
    for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext())
        ++count;
    return count;
}

TTreeNode* TTreeNodes::Item(int Index) const {
    int i = 0;
    // Positions count in depth-first order: in A{B}, C, Item(2) is C. An index that never matches,
    // negative ones included, throws.
    for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext(), ++i)
        if (i == Index) return n;
    throw EListError("Tree node index out of bounds (" + std::to_string(Index) + ")");
}

TTreeNode* TTreeNodes::InsertAt(TTreeNode* Parent, int Index, const std::string& S) {
    // A null Parent means a top-level node, stored as a child of the hidden root.
    TTreeNode* parent = Parent ? Parent : &FRoot;
    auto node = std::make_unique<TTreeNode>(this, parent);
    node->FText = S;
    TTreeNode* result = node.get();
    parent->FChildren.insert(parent->FChildren.begin() + Index, std::move(node));
    // This marks the rows stale, and rebuilds the view only when no update is pending.
    Changed();
    return result;
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const std::string& S) {
    // Parent() is null for a top-level sibling, so the new node also lands at top level.
    TTreeNode* parent = Sibling ? Sibling->Parent() : nullptr;
    return AddChild(parent, S);
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const std::string& S, void* Ptr) {
    TTreeNode* node = Add(Sibling, S);
    node->SetData(Ptr);
    return node;
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const std::string& S) {
    TTreeNode* parent = Parent ? Parent : &FRoot;
    return InsertAt(Parent, parent->Count(), S);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const std::string& S, void* Ptr) {
    TTreeNode* node = AddChild(Parent, S);
    node->SetData(Ptr);
    return node;
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const std::string& S) {
    return InsertAt(Parent, 0, S);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const std::string& S) {
    if (!Sibling) return Add(nullptr, S);
    return InsertAt(Sibling->Parent(), Sibling->Index(), S);
}

void TTreeNodes::Delete(TTreeNode* Node) {
    // Null nodes, nodes of another TTreeNodes and the root itself are ignored. The view fires the
    // deletion events and unlinks the node.
    if (!Node || Node->FOwner != this || Node == &FRoot) return;
    FOwner->NodeDeleting(Node);
}

void TTreeNodes::Clear() {
    BeginUpdate();
    // Top-level nodes are removed from the last, with one view update at EndUpdate.
    while (TTreeNode* last = FRoot.GetLastChild())
        Delete(last);
    EndUpdate();
}

void TTreeNodes::BeginUpdate() {
    ++FUpdateCount;
}

void TTreeNodes::EndUpdate() {
    // An EndUpdate with no matching BeginUpdate does nothing. Only the outermost one triggers
    // Changed.
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TTreeNodes::Changed() {
    // Rows are marked stale even while updating, so anything reading them before EndUpdate gathers
    // them anew.
    FOwner->FRowsValid = false;
    if (FUpdateCount == 0) FOwner->NodesChanged();
}
