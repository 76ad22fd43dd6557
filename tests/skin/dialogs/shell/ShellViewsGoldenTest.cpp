/*
 * Draws the directory tree, the file list and the shell combo box in the built-in look and again
 * with a test skin, and compares each picture, and the combo's open list, with a stored golden
 * picture. The fixture fixes file sizes, file times and the time zone, so the report columns come
 * out the same on every machine. LoadShellSkin fills SD before the views are given it. The combo
 * is linked to the tree and the list before the list's path is set.
 */
#include "platform/gdi/TCanvas.h"
#include "skin/dialogs/shell/TlxCustomShellComboBox.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "skin/engine/DataSkinControls.h"
#include "skin/engine/DataSkinListControls.h"
#include "tests/skin/dialogs/shell/ShellViewFixture.h"
#include "tests/support/pictures/GoldenPicture.h"
#include "tests/support/skin/ComboBoxSkin.h"

#include <cstdlib>
#include <ctime>

#include <sys/time.h>

namespace {

// Views in light text on dark blue, the shared combo box skin.
void LoadShellSkin(TlxSkinData* SD) {
    TTestSkin skin;
    const int standard = skin.AddPicture(TTestSkin::StandardPicture());
    // Tree and list data skins have the same fields, so one generic lambda gives both the same
    // colours and font.
    auto colour = [](auto& view) {
        view.PictureIndex = -1;
        view.FontName = "Arial";
        view.FontHeight = 12;
        view.FontColor = 0xFFFFFF;
        view.BGColor = 0x602000;
    };
    colour(skin.Add<TlxDataSkinTreeView>("treeview"));
    colour(skin.Add<TlxDataSkinListView>("listview"));
    TTestSkin::SetNinePart(skin.Add<TlxDataSkinButtonControl>("resizetoolbutton"), standard);
    AddComboBoxSkin(skin);
    skin.LoadInto(SD);
}

class TShellViewsGoldenTest : public TShellViewTest {
protected:
    void SetUp() override {
        TShellViewTest::SetUp();
        // Dates in the report view are formatted in local time; pinning TZ and calling tzset makes
        // them the same wherever the test runs.
        setenv("TZ", "UTC", 1);
        tzset();
        // 2048 bytes, so the size column shows a fixed, nonzero size.
        WriteFile("a/b/clip.avi", std::string(2048, 'x'));
        WriteFile("a/b/notes.txt", "hello");
        // The folder c gets the same fixed access and modification time as the files, so every
        // row's date column is fixed.
        for (const char* name : {"a/b/clip.avi", "a/b/notes.txt", "a/b/c"}) {
            timeval times[2] = {{1700000000, 0}, {1700000000, 0}};
            utimes((Home + "/" + name).c_str(), times);
        }
    }
    void TearDown() override {
        // TZ is unset and tzset called again before the base teardown, so later cases use the
        // system's zone.
        unsetenv("TZ");
        tzset();
        TShellViewTest::TearDown();
    }
};

} // namespace

TEST_F(TShellViewsGoldenTest, TheThreeViewsInTheBuiltInLookAndTheTestSkin) {
    // The views are made afresh on each pass and freed at its end. SD gets the test skin only on
    // the second pass, and the views use it only through SetSkinData.
    for (bool skinned : {false, true}) {
        SCOPED_TRACE(skinned ? "test skin" : "built-in");
        const std::string look = skinned ? "test-skin" : "built-in";
        if (skinned) LoadShellSkin(SD);
        auto* tree = Make<TlxSkinDirTreeView>(5, 5, 150, 170);
        auto* list = Make<TlxSkinFileListView>(160, 35, 235, 140);
        auto* combo = Make<TlxSkinShellComboBox>(160, 5, 180, 22);
        list->SetViewStyle(vsReport);
        if (skinned) {
            tree->SetSkinData(SD);
            list->SetSkinData(SD);
            combo->SetSkinData(SD);
        }
        tree->SetShellListView(list);
        combo->SetShellTreeView(tree);
        combo->SetShellListView(list);
        list->SetPath(Home + "/a/b");
        // Selects the second row, so the picture includes a highlighted row.
        list->SetItemIndex(1);
        Session.Pump();
        EXPECT_TRUE(MatchesGolden(Shot(tree), "skin/dialogs/shell/tree-" + look, 8));
        EXPECT_TRUE(MatchesGolden(Shot(list), "skin/dialogs/shell/list-" + look, 8));
        EXPECT_TRUE(MatchesGolden(Shot(combo), "skin/dialogs/shell/combo-" + look, 8));
        combo->DropDown();
        Session.Pump();
        // The open list is its own window, so it is shot by handle. The ASSERT stops the case
        // before shooting a popup that never opened.
        ASSERT_TRUE(combo->IsPopupVisible());
        EXPECT_TRUE(MatchesGolden(Session.WindowShot(combo->ListBox()->Handle()),
                                  "skin/dialogs/shell/combo-list-" + look, 8));
        combo->CloseUp(false);
        // The combo goes first because it holds links to both other views.
        combo->Free();
        list->Free();
        tree->Free();
    }
}
