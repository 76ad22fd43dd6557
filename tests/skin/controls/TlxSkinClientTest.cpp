#include "skin/controls/TlxSkinClient.h"

#include "platform/vcl/TCustomControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A skinned control that writes its steps into a log and may change the
// tree in its step.
class TStepControl : public TCustomControl, public TlxSkinClient {
public:
    TStepControl(std::string AName, std::vector<std::string>& ALog)
        : TCustomControl(nullptr), FName(std::move(AName)), FLog(ALog) {}
    ~TStepControl() override { FLog.push_back(FName + " freed"); }

    TlxSkinData* SkinData() const override { return nullptr; }
    void BeforeChangeSkinData() override { FLog.push_back(FName + " before"); }
    void ChangeSkinData() override {
        FLog.push_back(FName + " change");
        if (OnStep) OnStep();
    }

    std::function<void()> OnStep;

private:
    std::string FName;
    std::vector<std::string>& FLog;
};

} // namespace

// The walk reaches the controls it found at its start, less those a step took
// out of the tree or freed; one a step adds waits for the next change.
TEST(SkinClientWalk, PassesOverControlsAnEarlierStepTookOutOrFreed) {
    std::vector<std::string> log;
    auto* root = new TCustomControl(nullptr);
    std::vector<TStepControl*> c;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        c.push_back(new TStepControl(name, log));
        c.back()->SetParent(root);
    }
    auto* added = new TStepControl("added", log);
    auto* inner = new TStepControl("inner", log);
    inner->SetParent(c[3]);
    c[0]->OnStep = [&] {
        c[1]->SetParent(nullptr);
        c[2]->Free();
        added->SetParent(root);
    };
    c[3]->OnStep = [&] { inner->Free(); };
    ChangeSkinClients(root, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a change", "c freed", "d change", "inner freed", "e change"}));

    // Without changes to the tree, every control is reached once.
    log.clear();
    c[0]->OnStep = nullptr;
    c[3]->OnStep = nullptr;
    BeforeChangeSkinClients(root, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a before", "d before", "e before", "added before"}));
    c[1]->Free();
    root->Free();
}
