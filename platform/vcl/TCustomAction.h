#pragma once

#include "platform/vcl/TBasicAction.h"
#include "platform/vcl/VclTypes.h"

#include <string>

class TActionList;

// An action with the properties a control shows: caption, enabled, checked,
// visible, hint, image (an index into its list's Images) and a shortcut.
// Every change reaches the controls that follow the action. An action in a
// list lets the list's OnExecute and OnUpdate handle it first.
class TCustomAction : public TBasicAction {
public:
    explicit TCustomAction(TComponent* AOwner);
    ~TCustomAction() override;

    bool Execute() override;
    bool Update() override;

    TActionList* ActionList() const { return FActionList; }
    void SetActionList(TActionList* Value);
    // A description nests an action in its list: it joins the list.
    void SetParentComponent(TComponent* Value) override;
    const std::string& Category() const { return FCategory; }
    void SetCategory(const std::string& Value) { FCategory = Value; }

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);

private:
    friend class TActionList;
    template <class V> void Assign(V& Field, const V& Value) {
        if (Field == Value) return;
        Field = Value;
        Change();
    }

    TActionList* FActionList = nullptr;
    std::string FCategory;
    std::string FCaption;
    bool FEnabled = true;
    bool FChecked = false;
    bool FVisible = true;
    std::string FHint;
    int FImageIndex = -1;
    TShortCut FShortCut = 0;
};
