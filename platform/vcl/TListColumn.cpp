/*
 * Column properties of a list view: each setter ignores an unchanged value and otherwise calls
 * Changed(false), which reaches the view through TListColumns::Update.
 */
#include "platform/vcl/TListColumn.h"

#include "platform/vcl/TListView.h"

TListColumn::TListColumn(TCollection* ACollection) : TCollectionItem(ACollection) {}

void TListColumn::SetCaption(const std::string& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    Changed(false);
}

void TListColumn::SetWidth(int Value) {
    // Negative widths become 0, e.g. -10 stores 0; the header treats zero-wide columns as hidden.
    if (Value < 0) Value = 0;
    if (Value == FWidth) return;
    FWidth = Value;
    Changed(false);
}

void TListColumn::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Changed(false);
}

void TListColumn::SetImageIndex(int Value) {
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    Changed(false);
}

void TListColumn::SetPathEllipsis(bool Value) {
    if (Value == FPathEllipsis) return;
    FPathEllipsis = Value;
    Changed(false);
}

TListColumns::TListColumns(TCustomListView* AOwner)
    : TOwnedCollection(AOwner, TCollection::FactoryOf<TListColumn>()), FView(AOwner) {}

// The item is ignored: any change makes the view refresh its columns; without a view nothing
// happens.
void TListColumns::Update(TCollectionItem*) {
    if (FView) FView->ColumnsChanged();
}
