#include "skin/controls/TlxGraphicFocus.h"

#include "RecordingShellOpener.h"
#include "skin/controls/TlxSkinLinkImage.h"
#include "skin/controls/TlxSkinLinkLabel.h"
#include "skin/controls/TlxSkinMenuSpeedButton.h"
#include "skin/controls/TlxSkinSpeedButton.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <functional>

namespace {

class TlxGraphicFocusTest : public TSkinControlTest {
protected:
    std::vector<std::string> Opened;
    TRecordingShellOpener Opener{Opened};
};

// Tabs to the control's window, holds AKey down for ARepeats auto-repeated
// key-downs (no key-up between them, as X delivers a held key), releases it
// and answers how often the control was clicked.
template <class T> int ClicksOfAHeldKey(THeadlessSession& Session, T* C, int AKey) {
    int clicks = 0;
    C->OnClick = [&](TObject*) { ++clicks; };
    C->SetTabStop(true);
    C->TabStopWindow()->SetFocus();
    Session.Pump();
    EXPECT_TRUE(C->TabStopWindow()->Focused());
    for (int i = 0; i < 20; ++i)
        Session.KeyDown(AKey);
    Session.KeyUp(AKey);
    Session.Pump();
    C->OnClick = nullptr;
    return clicks;
}

} // namespace

// Space or Enter held on a windowless command reached by Tab clicks it once:
// the key's auto-repeat does not click again, whichever control the focus
// window stands in for; pressed again, it clicks again.
TEST_F(TlxGraphicFocusTest, AHeldKeyClicksTheCommandOnce) {
    struct TCase {
        const char* Name;
        std::function<int(int)> HoldKey;
    };
    auto* label = Make<TlxSkinLinkLabel>(10, 10, 80, 20);
    auto* image = Make<TlxSkinLinkImage>(10, 40, 40, 30);
    auto* speed = Make<TlxSkinSpeedButton>(10, 80, 60, 24);
    auto* menuSpeed = Make<TlxSkinMenuSpeedButton>(10, 110, 60, 24);
    const TCase cases[] = {
        {"link label", [&](int k) { return ClicksOfAHeldKey(Session, label, k); }},
        {"link image", [&](int k) { return ClicksOfAHeldKey(Session, image, k); }},
        {"speed button", [&](int k) { return ClicksOfAHeldKey(Session, speed, k); }},
        {"menu speed button without a menu", [&](int k) { return ClicksOfAHeldKey(Session, menuSpeed, k); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.HoldKey(VK_SPACE), 1);
        EXPECT_EQ(c.HoldKey(VK_RETURN), 1);
    }
}
