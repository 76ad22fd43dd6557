// The open dialog on a real display: a folder of a temporary tree, three
// files chosen with real clicks and Ctrl-clicks, and the Open button.

#include "DialogX11Fixture.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TScreen.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/dialogs/open/TlxOpenDlgForm.h"
#include "skin/dialogs/open/TlxSkinOpenDialog.h"
#include "skin/dialogs/shell/ShellViewContext.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "tests/support/TTempFolder.h"

#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Held down between row clicks so that each click adds its row to the selection instead of
// replacing it.
constexpr unsigned long KeySymControlL = 0xffe3;

class TlxSkinOpenDialogX11 : public DialogX11Fixture {
protected:
    void SetUp() override {
        X11Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Parents come before children in this list, because mkdir makes one level only and does
        // not create missing parent folders.
        for (const char* dir : {"home", "home/clips", "home/clips/older", "config"})
            mkdir((Temp.Path() + dir).c_str(), 0755);
        for (const char* file :
             {"home/clips/a.avi", "home/clips/b.avi", "home/clips/c.avi", "home/clips/d.avi"})
            Temp.Write(file, "x");
        // The dialog's home and config folders point into the temporary tree, so it lists only
        // these files; TearDown passes std::nullopt to undo this.
        TShellEnvironment env;
        env.Home = Temp.Path() + "home";
        env.ConfigHome = Temp.Path() + "config";
        SetShellEnvironment(env);
        // Clicks on different rows come faster than a user's; none of them
        // may pair into a double click, which would open one file at once.
        SavedDoubleClickTime = GetDoubleClickTime();
        SetDoubleClickTime(1);
        Application->Initialize();
        Main = new TForm(nullptr);
        Main->SetBounds(40, 40, 300, 200);
        Main->Show();
        ASSERT_TRUE(PumpUntil([&] { return WindowViewable(Backend().WindowOf(Main->Handle())); }));
        // Main owns the dialog, so freeing Main in TearDown frees the dialog too.
        Dialog = new TlxSkinOpenDialog(Main);
    }
    void TearDown() override {
        Application->OnIdle = nullptr;
        if (Main) Main->Free();
        while (Application->ComponentCount() > 0)
            Application->Components(Application->ComponentCount() - 1)->Free();
        // A zero here means SetUp stopped before saving the old time, so there is nothing to put
        // back.
        if (SavedDoubleClickTime) SetDoubleClickTime(SavedDoubleClickTime);
        SetShellEnvironment(std::nullopt);
        X11Fixture::TearDown();
    }

    // Execute; Act runs once the dialog is on the screen. A dialog still
    // open long after is cancelled, failing the test instead of hanging.
    bool Run(const std::function<void(TlxOpenDlgForm*)>& Act) {
        ActWhenShown<TlxOpenDlgForm>(
            [this]() -> TlxOpenDlgForm* {
                // Form() may be null until Execute builds the form, so a form counts as shown only
                // once it exists and is visible.
                TlxOpenDlgForm* form = Dialog->Form();
                return form && form->Visible() ? form : nullptr;
            },
            Act);
        // Execute blocks in its modal loop, and Act runs from the idle handler inside that loop;
        // the handler is cleared afterwards so later loops are not driven by it.
        const bool ok = Dialog->Execute();
        Application->OnIdle = nullptr;
        return ok;
    }

    // Gives a screen point 4 pixels inside the left edge of the row's label, at its vertical
    // middle: a label of Left 20, Top 40 and Bottom 58 gives client point (24, 49). An unknown
    // name records a failure and returns a default point.
    static TPoint RowPoint(TlxCustomShellListView* L, const std::string& Name) {
        for (size_t i = 0; i < L->Folders().size(); ++i)
            if (L->Folders()[i].DisplayName == Name) {
                const TRect r = L->ItemRect(static_cast<int>(i), drLabel);
                return L->ClientToScreen({r.Left + 4, (r.Top + r.Bottom) / 2});
            }
        ADD_FAILURE() << Name << " is not listed";
        return {};
    }

    TTempFolder Temp;
    TForm* Main = nullptr;
    TlxSkinOpenDialog* Dialog = nullptr;
    uint32_t SavedDoubleClickTime = 0;
};

} // namespace

TEST_F(TlxSkinOpenDialogX11, CtrlClicksChooseThreeFilesAndOpenReturnsThemInRowOrder) {
    const std::string clips = Temp.Path() + "home/clips";
    // The path ends in a slash and so names the folder itself; the test checks below that the list
    // opened there.
    Dialog->SetFileName(clips + "/");
    Dialog->SetMultiSelection(true);
    std::string listed;
    const bool ok = Run([&](TlxOpenDlgForm* f) {
        TlxCustomShellListView* list = f->FileListView;
        listed = list->Path();
        auto selected = [&] { return list->SelCount(); };
        // The clicks go d, then a, then c, and each one waits until the selection count grows
        // before the next click.
        Click(RowPoint(list, "d.avi"));
        ASSERT_TRUE(PumpUntil([&] { return selected() == 1; }));
        KeyDown(KeySymControlL);
        Click(RowPoint(list, "a.avi"));
        ASSERT_TRUE(PumpUntil([&] { return selected() == 2; }));
        Click(RowPoint(list, "c.avi"));
        ASSERT_TRUE(PumpUntil([&] { return selected() == 3; }));
        // Control is released and the display pumped before the Open click, so that click is a
        // plain one.
        KeyUp(KeySymControlL);
        Pump();
        Click(f->OpenButton->ClientToScreen({f->OpenButton->Width() / 2, f->OpenButton->Height() / 2}));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(listed, clips);
    std::vector<std::string> files;
    for (int i = 0; i < Dialog->Files()->Count(); ++i)
        files.push_back(Dialog->Files()->Get(i));
    // The files come back in row order a, c, d, not in the click order d, a, c.
    EXPECT_EQ(files, (std::vector<std::string>{clips + "/a.avi", clips + "/c.avi", clips + "/d.avi"}));
    EXPECT_EQ(Screen->FormCount(), 1) << "the dialog is gone";
}
