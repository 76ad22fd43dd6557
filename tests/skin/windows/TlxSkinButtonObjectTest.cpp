/*
 * Tests the skin's button object. MakeButton loads a one-button skin with down and disabled images
 * and returns its object, and each test drives it through mouse, enable, morph and menu calls. The
 * painted image is checked by colour through Drawn, and events through component handlers that log
 * to a vector. Menus are tested through LinkMenu, InMenu and SkinMenuClose, and morph tests
 * advance the virtual clock with Ticks and read MorphKf.
 */
#include "skin/windows/TlxSkinButtonObject.h"

#include "platform/vcl/TMenu.h"
#include "platform/vcl/TTimer.h"
#include "platform/win/WinApi.h"
#include "skin/controls/TlxSkinPopupMenu.h"
#include "skin/engine/TlxLayerManager.h"
#include "skin/windows/SkinObjectSupport.h"
#include "skin/windows/TlxSkinMenu.h"
#include "skin/windows/TlxSkinPopupWindow.h"
#include "tests/skin/windows/TFrameObjectTest.h"

#include <functional>
#include <vector>

namespace {

class TlxSkinButtonObjectTest : public TFrameObjectTest {
protected:
    // A button "b" with normal, hovered, pressed and disabled images.
    TlxSkinButtonObject* MakeButton(const std::function<void(TlxDataSkinButton&)>& Change = {}) {
        TTestSkin skin = MakeSkin();
        auto& d = AddButton<TlxDataSkinButton>(skin, "b");
        d.DownRect = Block(2);
        d.DisableSkinRect = Block(3);
        // Change runs after the defaults and before Apply, so a test sets only what it changes.
        if (Change) Change(d);
        Apply(skin);
        return Object<TlxSkinButtonObject>("b");
    }
};

using L = TMouseButton;

TEST_F(TlxSkinButtonObjectTest, ImageFollowsHoverPressAndEnabled) {
    // Each case pairs a sequence of calls with the colour the button must then show.
    struct TCase {
        const char* Name;
        std::function<void(TlxSkinButtonObject*)> Do;
        uint32_t Rgb;
    };
    const std::vector<TCase> cases = {
        {"normal", [](auto*) {}, StateRgb::Normal},
        {"hovered", [](auto* b) { b->MouseEnter(); }, StateRgb::Active},
        {"pressed",
         [](auto* b) {
             b->MouseEnter();
             b->MouseDown(5, 5, L::mbLeft);
         },
         StateRgb::Down},
        {"pressed, mouse moved off",
         [](auto* b) {
             b->MouseEnter();
             b->MouseDown(5, 5, L::mbLeft);
             // Moving off a pressed button shows the normal image; coming back shows the pressed
             // one again.
             b->MouseLeave();
         },
         StateRgb::Normal},
        {"pressed, mouse back",
         [](auto* b) {
             b->MouseEnter();
             b->MouseDown(5, 5, L::mbLeft);
             b->MouseLeave();
             b->MouseEnter();
         },
         StateRgb::Down},
        {"released",
         [](auto* b) {
             b->MouseEnter();
             b->MouseDown(5, 5, L::mbLeft);
             b->MouseUp(5, 5, L::mbLeft);
         },
         StateRgb::Active},
        {"right button does not press",
         [](auto* b) {
             b->MouseEnter();
             // Only the left button presses; a right press keeps the hover image.
             b->MouseDown(5, 5, L::mbRight);
         },
         StateRgb::Active},
        {"disabled", [](auto* b) { b->Enabled = false; }, StateRgb::Disabled},
        {"disabled ignores a press",
         [](auto* b) {
             b->Enabled = false;
             b->MouseEnter();
             b->MouseDown(5, 5, L::mbLeft);
             // The press came while disabled, so after re-enabling the button is only hovered.
             b->Enabled = true;
         },
         StateRgb::Active},
    };
    for (const TCase& c : cases) {
        // A new button for each case, so no state carries over from the previous case.
        TlxSkinButtonObject* b = MakeButton();
        ASSERT_NE(b, nullptr);
        c.Do(b);
        EXPECT_EQ(Drawn(b), c.Rgb) << c.Name;
    }
}

TEST_F(TlxSkinButtonObjectTest, NormalImageInTheFramePictureIsLeftToTheFramePaint) {
    TlxSkinButtonObject* b = MakeButton([](TlxDataSkinButton& d) { d.SkinRectInAPicture = false; });
    // The whole-frame paint already shows it; a lone repaint copies it from the frame picture.
    EXPECT_EQ(Drawn(b, false), PaperRgb);
    // Drawn(b, false) leaves the paper untouched, while Drawn(b, true) shows 0x404040. Once the
    // button is hovered, the active image is painted even without the flag.
    EXPECT_EQ(Drawn(b, true), 0x404040u);
    b->MouseEnter();
    EXPECT_EQ(Drawn(b, false), StateRgb::Active);
}

TEST_F(TlxSkinButtonObjectTest, InactiveFormShowsTheInactiveImage) {
    TlxSkinButtonObject* b = MakeButton([](TlxDataSkinButton& d) { d.InActiveSkinRect = Block(4); });
    TForm* other = new TForm(nullptr);
    other->SetBounds(500, 0, 100, 100);
    other->Show();
    Session.Pump();
    // The other form takes activation, so this component's form is inactive.
    ASSERT_FALSE(Lvx->GetFormActive());
    EXPECT_EQ(Drawn(b), StateRgb::InActive);
    b->Enabled = false;
    // The disabled image wins over the inactive one.
    EXPECT_EQ(Drawn(b), StateRgb::Disabled);
    other->Free();
}

TEST_F(TlxSkinButtonObjectTest, EventsCarryTheNameAndNeedTheMouseOverTheButton) {
    TlxSkinButtonObject* b = MakeButton();
    std::vector<std::string> log;
    Lvx->OnMouseEnterEvent = [&](const std::string& n) { log.push_back("enter " + n); };
    Lvx->OnMouseLeaveEvent = [&](const std::string& n) { log.push_back("leave " + n); };
    Lvx->OnMouseDownEvent = [&](const std::string& n, int X, int Y, const TRect&, TMouseButton) {
        log.push_back("down " + n + " " + std::to_string(X) + "," + std::to_string(Y));
    };
    Lvx->OnMouseUpEvent = [&](const std::string& n, int, int, const TRect&, TMouseButton) {
        log.push_back("up " + n);
    };
    b->MouseEnter();
    b->MouseDown(3, 4, L::mbLeft);
    b->MouseUp(3, 4, L::mbLeft);
    b->MouseDown(3, 4, L::mbLeft);
    b->MouseLeave();
    b->MouseUp(30, 40, L::mbLeft); // released elsewhere: no up event
    b->Enabled = false;
    b->MouseEnter();
    b->MouseDown(3, 4, L::mbLeft); // disabled: no down event
    // The second release comes away from the button after the leave, so no up is logged. The
    // disabled button still logs its enter but not its press.
    EXPECT_EQ(
        log, (std::vector<std::string>{"enter b", "down b 3,4", "up b", "down b 3,4", "leave b", "enter b"}));
}

TEST_F(TlxSkinButtonObjectTest, PushMorphReachesTheActiveImageInFiveTicksAndReturns) {
    TlxSkinButtonObject* b = MakeButton([](TlxDataSkinButton& d) {
        d.Morphing = true;
        d.MorphKind = mkPush;
    });
    ASSERT_TRUE(b->EnableMorphing());
    b->MouseEnter();
    EXPECT_TRUE(Lvx->MorphTimer()->Enabled());
    Ticks(4);
    // After 4 of the 5 ticks the factor is 0.8, so each tick adds 0.2.
    EXPECT_NEAR(b->MorphKf(), 0.8, 1e-9);
    // The push has not yet pushed the normal image out.
    TBitmap part(12, 12);
    // Drawn into a 12 x 12 bitmap; halfway through the push, some of columns 0 to 9 on row 5 must
    // still show the normal colour.
    b->Draw(part.Canvas(), true);
    bool normalLeft = false;
    for (int x = 0; x < 10; ++x)
        normalLeft |= RgbAt(part, x, 5) == StateRgb::Normal;
    EXPECT_TRUE(normalLeft);
    Ticks(1);
    EXPECT_EQ(b->MorphKf(), 1.0);
    EXPECT_EQ(Drawn(b), StateRgb::Active);
    Ticks(1);
    // One tick after the factor reaches 1.0, the morph timer is stopped.
    EXPECT_FALSE(Lvx->MorphTimer()->Enabled());

    b->MouseLeave();
    // The leave runs the same five ticks back down to 0.
    Ticks(5);
    EXPECT_EQ(b->MorphKf(), 0.0);
    EXPECT_EQ(Drawn(b), StateRgb::Normal);
}

TEST_F(TlxSkinButtonObjectTest, NoMorphWithoutSkinEffectsOrActiveImage) {
    TlxSkinButtonObject* b = MakeButton([](TlxDataSkinButton& d) { d.Morphing = true; });
    // With skin effects off, morphing is refused and the hover shows the active image at once.
    SD->SetEnableSkinEffects(false);
    EXPECT_FALSE(b->EnableMorphing());
    b->MouseEnter();
    EXPECT_FALSE(Lvx->MorphTimer()->Enabled());
    EXPECT_EQ(Drawn(b), StateRgb::Active);
    SD->SetEnableSkinEffects(true);

    b = MakeButton([](TlxDataSkinButton& d) {
        d.Morphing = true;
        d.ActiveSkinRect = {};
    });
    // Without an active image, the loaded button has Morphing cleared.
    EXPECT_FALSE(b->Morphing);
}

TEST_F(TlxSkinButtonObjectTest, MenuButtonStaysPressedWithItsGlowUntilTheMenuCloses) {
    TlxSkinButtonObject* b = MakeButton([](TlxDataSkinButton& d) {
        d.GlowLayerPictureIndex = Glow;
        d.GlowLayerMaskPictureIndex = GlowMask;
    });
    auto* menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(Form);
    item->SetCaption("one");
    menu->Items()->Add(item);
    Lvx->LinkMenu("b", menu, false);
    ASSERT_EQ(b->MenuItem, menu->Items());

    b->MouseEnter();
    b->MouseDown(5, 5, L::mbLeft);
    // The press itself opens the linked menu.
    EXPECT_TRUE(Lvx->InMenu());
    b->MouseLeave();
    b->MouseUp(50, 50, L::mbLeft);
    // Released away from the button, it still stays pressed while the menu is open. The menu layer
    // is shown only where layered windows are supported, and no morph may run meanwhile.
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(Lvx->MenuLayerManager()->IsVisible, LayeredWindowsSupported());
    EXPECT_FALSE(b->CanMorphing());

    Lvx->SkinMenuClose();
    EXPECT_FALSE(b->Down());
    EXPECT_FALSE(Lvx->MenuLayerManager()->IsVisible);
}

// The linked menu opens below the button in the component's engine, or a
// skinned popup menu through its own opening; the button comes up when the
// menu closes.
TEST_F(TlxSkinButtonObjectTest, ALinkedMenuOpensBelowTheButtonAndItsCloseReleasesIt) {
    TlxSkinButtonObject* b = MakeButton();
    auto* plain = new TPopupMenu(Form);
    auto* skinned = new TlxSkinPopupMenu(Form);
    int skinnedPopups = 0;
    skinned->OnPopup = [&](TObject*) { ++skinnedPopups; };
    // The same button is linked first to a plain menu and then to a skinned popup menu, each with
    // one item.
    for (TMenu* menu : std::initializer_list<TMenu*>{plain, skinned}) {
        auto* item = new TMenuItem(Form);
        item->SetCaption("one");
        menu->Items()->Add(item);
        Lvx->LinkMenu("b", menu, false);
        b->MouseEnter();
        b->MouseDown(5, 5, L::mbLeft);
        b->MouseUp(5, 5, L::mbLeft);
        Session.Pump();
        ASSERT_EQ(Lvx->SkinMenu()->WindowCount(), 1);
        const TRect r = ObjectScreenRect(Lvx, b->ObjectRect);
        // The menu window's top-left corner sits at the button's bottom-left on screen.
        EXPECT_EQ(Lvx->SkinMenu()->Windows(0)->ClientToScreen({0, 0}), (TPoint{r.Left, r.Bottom}));
        EXPECT_TRUE(b->Down());
        // Escape closes the menu, and that close releases the button.
        Session.Key(VK_ESCAPE);
        Session.Pump();
        EXPECT_FALSE(Lvx->SkinMenu()->Visible());
        EXPECT_FALSE(Lvx->InMenu());
        EXPECT_FALSE(b->Down());
        b->MouseLeave();
    }
    // The skinned menu's OnPopup runs once, on its own pass only.
    EXPECT_EQ(skinnedPopups, 1);
    const TRect r = ObjectScreenRect(Lvx, b->ObjectRect);
    // The skinned menu records the button's top-left, not its bottom-left, as its popup point.
    EXPECT_EQ(skinned->PopupPoint(), (TPoint{r.Left, r.Top}));
}

// A menu that cannot open (no entries, or none visible) leaves no button
// stuck pressed: no menu will close to release it, so its own release does.
TEST_F(TlxSkinButtonObjectTest, MenuThatCannotOpenLeavesTheButtonUp) {
    auto* empty = new TPopupMenu(Form);
    auto* hidden = new TPopupMenu(Form);
    auto* entry = new TMenuItem(Form);
    entry->SetVisible(false);
    hidden->Items()->Add(entry);
    for (TMenu* menu : std::initializer_list<TMenu*>{empty, hidden}) {
        TlxSkinButtonObject* b = MakeButton();
        Lvx->LinkMenu("b", menu, false);
        b->MouseEnter();
        b->MouseDown(5, 5, L::mbLeft);
        // Neither menu can open, so the press leaves the component out of menu mode and the
        // release lifts the button.
        EXPECT_FALSE(Lvx->InMenu());
        b->MouseUp(5, 5, L::mbLeft);
        EXPECT_FALSE(b->Down());
    }
}

} // namespace
