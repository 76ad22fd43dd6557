#pragma once

// The main window made over a settings file and a home of the test's own,
// shown on a headless session, and what a user does to it: clicks, menus,
// the dialogs' answers.

#include "app/TForm1.h"
#include "app/settings/TSettingsFile.h"
#include "platform/backend/headless/THeadlessSession.h"
#include "platform/sys/Shell.h"
#include "platform/sys/TFileDoor.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TGraphicTabStop.h"
#include "platform/win/WinConst.h"
#include "skin/controls/SkinControlsRegistration.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/controls/TlxSkinImagesMenu.h"
#include "skin/controls/TlxSkinImagesMenuPopupWindow.h"
#include "skin/controls/TlxSkinMenuSpeedButton.h"
#include "skin/controls/TlxSkinStatusPanel.h"
#include "skin/dialogs/SkinDialogsRegistration.h"
#include "skin/dialogs/open/TlxOpenDlgForm.h"
#include "skin/dialogs/seldir/TlxSelDirDlgForm.h"
#include "skin/dialogs/shell/ShellViewContext.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "skin/engine/CompressedSkinList.h"
#include "skin/engine/CompressedStoredSkin.h"
#include "skin/engine/SkinListItem.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinMainMenuBar.h"
#include "skin/windows/TlxSkinMainMenuBarItem.h"
#include "skin/windows/TlxSkinMenu.h"
#include "skin/windows/TlxSkinMenuItem.h"
#include "skin/windows/TlxSkinPopupWindow.h"
#include "tests/support/FixturePath.h"
#include "tests/support/TTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class TForm1Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The cases look at the settings file right after the window
        // changes it: on this disk the window waits for each write to end.
        TSettingsFile::SetWindowWaitMs(TFileDoor::AnswerMs);
        RegisterSkinControls();
        RegisterSkinDialogClasses();
        RegisterMainFormClass();
        PreviousOpener = SetShellOpener([this](const std::string& ATarget) {
            Opened.push_back(ATarget);
            return !OpenerFails;
        });
        std::filesystem::create_directories(Folder.Path() + "out");
        {
            TSettings settings(Folder.Path() + "option.ini");
            settings.WriteOutputFolder(Folder.Path() + "out");
        }
        TForm1::SettingsFileName = Folder.Path() + "option.ini";
        // The dialogs browse a home of the test's own and no volumes: no
        // case depends on what the machine has mounted.
        std::filesystem::create_directories(Folder.Path() + "home");
        TShellEnvironment env;
        env.Home = Folder.Path() + "home";
        env.ConfigHome = Folder.Path() + "home/.config";
        SetShellEnvironment(env);
        BeforeWindow();
        if (HasFatalFailure()) return;
        Application->Initialize();
        Form = TCustomForm::Create<TForm1>(nullptr);
        Form->Show();
        Session.Pump();
    }
    // Once the settings file and home are made, before the window is: a
    // case's own settings, links and mounts.
    virtual void BeforeWindow() {}
    void TearDown() override {
        if (Form) Form->Free();
        TForm1::SettingsFileName.clear();
        SetShellOpener(PreviousOpener);
        Application->OnIdle = nullptr;
        SetShellEnvironment(std::nullopt);
        TSettingsFile::SetWindowWaitMs(TFileDoor::SliceMs);
    }

    TPoint Centre(TControl* AControl) {
        return AControl->ClientToScreen({AControl->Width() / 2, AControl->Height() / 2});
    }
    void ClickOn(TControl* AControl) {
        Session.Click(Centre(AControl));
        Session.Pump();
    }
    // Clicks the main menu bar's item AIndex (of those shown).
    void ClickMenuBarItem(int AIndex) {
        TlxSkinMainMenuBar* bar = Form->lxSkinMainMenuBar1;
        ASSERT_LT(AIndex, bar->ItemCount());
        const TRect r = bar->Items(AIndex)->ObjectRect;
        Session.Click(bar->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
        Session.Pump();
    }
    // Clicks row ARow of the open skinned menu.
    void ClickMenuRow(int ARow) {
        TlxSkinPopupWindow* window = Form->lxLumivex1->SkinMenu()->LastWindow();
        ASSERT_NE(window, nullptr) << "no menu open";
        ASSERT_LT(ARow, window->ItemCount());
        const TRect r = window->Items(ARow)->ObjectRect;
        Session.Click(window->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
        Session.Pump();
    }
    // While a modal form other than the main window is up, runs AAct on it
    // once, as the user would; the call that shows it runs meanwhile.
    void WhenModalShows(std::function<void(TCustomForm*)> AAct) {
        ModalAct = std::move(AAct);
        Application->OnIdle = [this](TObject*, bool& Done) { ModalIdle(Done); };
    }
    void ModalIdle(bool& Done) {
        Done = false;
        Session.Skip(5);
        for (int i = 0; i < Screen->FormCount(); ++i) {
            TCustomForm* f = Screen->Forms(i);
            if (f != Form && f->Visible() && f->HandleAllocated()) {
                // Nothing of the idle handler is used after it goes.
                const auto act = std::move(ModalAct);
                Application->OnIdle = nullptr;
                Session.Pump();
                act(f);
                return;
            }
        }
    }
    // Clicks cell AIndex of the open category menu.
    void ClickCategory(int AIndex) {
        TlxSkinImagesMenuPopupWindow* grid = Form->lxSkinImagesMenu1->PopupWindow();
        ASSERT_NE(grid, nullptr) << "no category menu open";
        const TRect r = Form->lxSkinImagesMenu1->ImagesItems()->Items(AIndex)->ItemRect;
        Session.Click(grid->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
        Session.Pump();
    }
    // Types AText into AEdit of the dialog up and presses Enter, and serves
    // the window until the dialog's look at the path has answered.
    void TypeInto(TlxSkinEdit* AEdit, const std::string& AText) {
        ClickOn(AEdit);
        AEdit->SetText(""); // what the dialog proposes goes
        Session.Type(AText);
        Session.Key(VK_RETURN);
        Session.Pump();
        Session.RunUntil([] { return TDoorQuestion::Pending() == 0; }, 60000);
    }
    // Adds AFile through the add button's menu and the open dialog's name box.
    void AddThroughTheMenu(const std::string& AFile) {
        ClickOn(Form->lxSkinMenuSpeedButton1);
        std::string caption;
        WhenModalShows([&](TCustomForm* box) {
            caption = box->Caption();
            auto* dialog = dynamic_cast<TlxOpenDlgForm*>(box);
            ASSERT_NE(dialog, nullptr);
            TypeInto(dialog->FileNameEdit, AFile);
        });
        ClickMenuRow(0); // "添加一个文件"
        EXPECT_EQ(caption, "打开文件");
    }
    // Chooses AFolder in the folder dialog that AOpen brings up; an empty
    // folder cancels it. Returns the dialog's caption.
    std::string ChooseFolder(const std::function<void()>& AOpen, const std::string& AFolder) {
        std::string caption;
        WhenModalShows([&](TCustomForm* box) {
            caption = box->Caption();
            auto* dialog = dynamic_cast<TlxSelDirDlgForm*>(box);
            ASSERT_NE(dialog, nullptr);
            if (AFolder.empty()) {
                ClickOn(dialog->CancelButton);
                return;
            }
            ASSERT_NE(dialog->DirEdit, nullptr);
            TypeInto(dialog->DirEdit, AFolder);
            ClickOn(dialog->OkButton);
        });
        AOpen();
        Session.Pump();
        return caption;
    }
    std::string StatusText() { return Form->lxSkinStatusPanel1->Caption(); }
    // The control that has the keyboard focus: a windowless one through its
    // tab stop.
    TControl* FocusedControl() {
        TWinControl* active = Form->ActiveControl();
        if (auto* stop = dynamic_cast<TGraphicTabStop*>(active)) return stop->Target();
        return active;
    }
    // What the screen shows of AControl; of the empty list, the picture over it.
    std::vector<uint32_t> ShownPixels(TControl* AControl) {
        if (AControl == Form->lvFiles && Form->lxSkinPanel5->Visible()) AControl = Form->lxSkinPanel5;
        Session.Pump();
        const TBitmap screen = Session.Screenshot();
        const TPoint at = AControl->ClientToScreen({0, 0});
        std::vector<uint32_t> pixels;
        for (int y = 0; y < AControl->Height(); ++y)
            for (int x = 0; x < AControl->Width(); ++x)
                pixels.push_back(screen.ScanLine(at.Y + y)[at.X + x]);
        return pixels;
    }
    // Tabs once round the window from the control that has the focus: the
    // stops in order, each seen to look otherwise while it has the focus
    // than once Tab has left it.
    std::vector<std::string> TabRound() {
        std::vector<std::string> names;
        TControl* const first = FocusedControl();
        for (TControl* current = first; current && names.size() < 40;) {
            names.push_back(current->Name());
            const std::vector<uint32_t> focused = ShownPixels(current);
            Session.Key(VK_TAB);
            Session.Pump();
            EXPECT_TRUE(ShownPixels(current) != focused) << current->Name() << " shows no focus";
            current = FocusedControl();
            if (current == first) break;
        }
        return names;
    }
    // Opens the dialog of the add menu's row AMenuRow, starts a rename in
    // it by AStartRename, types "x" and closes the main window, as a quit
    // signal does: the file and the folder of QuitFolder keep their names.
    std::string QuitFolder() { return Folder.Path() + "quit/"; }
    void QuitWhileRenaming(int AMenuRow, const std::function<void(TCustomForm*)>& AStartRename) {
        std::filesystem::create_directories(QuitFolder() + "keep");
        Folder.Link(FixturePath("clip.mkv"), "quit/keep.mkv");
        // The program's main window: closing it ends the program.
        Form->Free();
        Application->CreateForm(Form);
        ASSERT_EQ(Application->MainForm(), Form);
        Form->Show();
        Session.Pump();
        ClickOn(Form->lxSkinMenuSpeedButton1);
        bool typed = false;
        WhenModalShows([&](TCustomForm* box) {
            AStartRename(box);
            Session.Type("x");
            Session.Pump();
            typed = true;
            Form->Close();
        });
        ClickMenuRow(AMenuRow);
        Session.Pump();
        EXPECT_TRUE(typed);
        EXPECT_TRUE(Application->Terminated());
        EXPECT_TRUE(std::filesystem::exists(QuitFolder() + "keep.mkv"));
        EXPECT_TRUE(std::filesystem::is_directory(QuitFolder() + "keep"));
        EXPECT_FALSE(std::filesystem::exists(QuitFolder() + "keep.mkvx"));
        EXPECT_FALSE(std::filesystem::exists(QuitFolder() + "keepx"));
    }
    // Adds ACount copies of a clip through the folder command.
    void AddFolderOf(int ACount) {
        const std::string media = Folder.Path() + "many";
        std::filesystem::create_directories(media);
        for (int i = 0; i < ACount; ++i)
            Folder.Link(FixturePath("clip.mkv"), "many/clip" + std::to_string(10 + i) + ".mkv");
        ClickOn(Form->lxSkinMenuSpeedButton1);
        ChooseFolder([&] { ClickMenuRow(2); }, media);
        ASSERT_EQ(Form->lvFiles->Items()->Count(), ACount) << StatusText();
    }
    // The settings file's [Skin] SetSkin; AValue nullptr removes it.
    void StoreSkin(const char* AValue) {
        TMemIniFile ini(Folder.Path() + "option.ini");
        if (AValue)
            ini.WriteString("Skin", "SetSkin", AValue);
        else
            ini.DeleteKey("Skin", "SetSkin");
        ini.UpdateFile();
    }
    // The skin index as the file holds it once the window's writes are done.
    std::string StoredSkin() {
        if (Form) Form->Settings().Flush();
        return TMemIniFile(Folder.Path() + "option.ini").ReadString("Skin", "SetSkin", "(absent)");
    }
    // The window made anew over a settings file holding AStoredSkin;
    // ABeforeShow runs once it is made, before it first shows.
    void Recreate(const char* AStoredSkin, const std::function<void()>& ABeforeShow = {}) {
        Form->Free();
        StoreSkin(AStoredSkin);
        Form = TCustomForm::Create<TForm1>(nullptr);
        if (ABeforeShow) ABeforeShow();
        Form->Show();
        Session.Pump();
    }
    // Replaces the compressed bytes of the window's skin AIndex.
    void BreakSkin(int AIndex, const std::string& ABytes) {
        TMemoryStream& stream =
            Form->lxCompressedSkinList1->Skins()->GetItem(AIndex)->Skin()->CompressedStream();
        stream.Clear();
        stream.Write(ABytes.data(), static_cast<Int64>(ABytes.size()));
    }

    TTempFolder Folder;
    THeadlessSession Session;
    TShellOpener PreviousOpener;
    std::vector<std::string> Opened;
    bool OpenerFails = false;
    std::function<void(TCustomForm*)> ModalAct;
    TForm1* Form = nullptr;
};
