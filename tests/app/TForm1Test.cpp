#include "app/TForm1.h"

#include "app/catalogue/CategoryMenu.h"
#include "app/conversion/FileRowColumns.h"
#include "platform/backend/headless/THeadlessSession.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/Shell.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TGraphicTabStop.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TImageList.h"
#include "platform/vcl/TMenu.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinConst.h"
#include "skin/controls/SkinControlsRegistration.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCheckRadioBox.h"
#include "skin/controls/TlxSkinCustomComboBox.h"
#include "skin/controls/TlxSkinCustomEdit.h"
#include "skin/controls/TlxSkinCustomListView.h"
#include "skin/controls/TlxSkinCustomOfficeComboBox.h"
#include "skin/controls/TlxSkinHint.h"
#include "skin/controls/TlxSkinHintWindow.h"
#include "skin/controls/TlxSkinImagesMenu.h"
#include "skin/controls/TlxSkinImagesMenuPopupWindow.h"
#include "skin/controls/TlxSkinLinkLabel.h"
#include "skin/controls/TlxSkinMenuSpeedButton.h"
#include "skin/controls/TlxSkinPageControl.h"
#include "skin/controls/TlxSkinPanel.h"
#include "skin/controls/TlxSkinScrollBar.h"
#include "skin/controls/TlxSkinStatusPanel.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/dialogs/SkinDialogsRegistration.h"
#include "skin/dialogs/message/TlxMessageForm.h"
#include "skin/dialogs/message/TlxSkinMessage.h"
#include "skin/dialogs/open/TlxOpenDlgForm.h"
#include "skin/dialogs/seldir/TlxSelDirDlgForm.h"
#include "skin/dialogs/shell/ShellTexts.h"
#include "skin/dialogs/shell/ShellViewContext.h"
#include "skin/dialogs/shell/TShellLabelEditor.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "skin/engine/CompressedSkinList.h"
#include "skin/engine/CompressedStoredSkin.h"
#include "skin/engine/ResourceStrData.h"
#include "skin/engine/SkinData.h"
#include "skin/engine/SkinListItem.h"
#include "skin/windows/TlxLumivex.h"
#include "skin/windows/TlxSkinMainMenuBar.h"
#include "skin/windows/TlxSkinMainMenuBarItem.h"
#include "skin/windows/TlxSkinMenu.h"
#include "skin/windows/TlxSkinMenuItem.h"
#include "skin/windows/TlxSkinPopupWindow.h"
#include "skin/windows/TlxSkinStdButtonObject.h"
#include "tests/app/TForm1Fixture.h"
#include "tests/support/FixturePath.h"
#include "tests/support/HungMount.h"
#include "tests/support/THungMountWatchdog.h"
#include "tests/support/TTempFolder.h"
#include "tests/support/UnshownNames.h"
#include "tests/support/WithoutBreaks.h"
#include "tests/support/pictures/GoldenPicture.h"
#include "tests/support/pictures/PixelArt.h"
#include "tests/support/skin/SkinnedControls.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

TEST_F(TForm1Fixture, AFirstStartShowsAnEmptyListAndTheFirstIPodProfile) {
    EXPECT_EQ(Form->Caption(), "DuvavudeZaruvove");
    EXPECT_EQ(Form->ClientWidth(), 870);
    EXPECT_EQ(Form->ClientHeight(), 515);
    // The skinned frame shows the buttons: close and minimise only.
    ASSERT_NE(Form->lxLumivex1, nullptr);
    EXPECT_EQ(Form->lxLumivex1->BorderIcons(),
              (TlxBorderIcons{TlxBorderIcon::biSystemMenu, TlxBorderIcon::biMinimize}));
    EXPECT_EQ(Form->BorderStyle(), bsSingle);
    EXPECT_EQ(Form->lxSkinMenuSpeedButton2->Caption(), "iPod视频");
    EXPECT_EQ(Form->lxSkinOfficeComboBox1->ItemIndex(), 0);
    EXPECT_EQ(Form->lxSkinOfficeComboBox1->Items()->Count(),
              static_cast<int>(Form->Controller().ProfileItems().size()));
    // The six boxes hold the choices of key 700 as the controller has them.
    for (auto [box, control] : {std::pair{TParameterBox::Resolution, Form->lxSkinComboBox1},
                                std::pair{TParameterBox::VideoBitrate, Form->lxSkinComboBox2},
                                std::pair{TParameterBox::FrameRate, Form->lxSkinComboBox9},
                                std::pair{TParameterBox::AudioBitrate, Form->lxSkinComboBox3},
                                std::pair{TParameterBox::SampleRate, Form->lxSkinComboBox10},
                                std::pair{TParameterBox::Aspect, Form->lxSkinComboBox4}}) {
        const TParameterBoxModel& model = Form->Controller().Box(box);
        EXPECT_FALSE(model.Items().empty()) << control->Name();
        EXPECT_EQ(control->Items()->Count(), static_cast<int>(model.Items().size())) << control->Name();
        EXPECT_EQ(control->ItemIndex(), model.ItemIndex()) << control->Name();
    }
    for (TlxSkinButton* run :
         {Form->lxSkinButton2, Form->lxSkinButton10, Form->lxSkinButton11, Form->lxSkinButton12})
        EXPECT_FALSE(run->Enabled()) << run->Name();
    for (TMenuItem* item : {Form->N11, Form->N12, Form->N26, Form->N16, Form->N17, Form->N20, Form->N22})
        EXPECT_FALSE(item->Enabled()) << item->Caption();
    EXPECT_FALSE(Form->lxSkinButton12->Visible());
    EXPECT_FALSE(Form->lxSkinButton7->Enabled());
    EXPECT_TRUE(Form->lxSkinPanel5->Visible());
    EXPECT_EQ(Form->lxSkinPanel5->BoundsRect(), (TRect{4, 121, 579, 348}));
    ASSERT_NE(Form->imgPlaceholder->Picture()->Bitmap(), nullptr);
    EXPECT_EQ(Form->imgPlaceholder->Picture()->Width(), 575);
    EXPECT_EQ(Form->lvFiles->Columns()->Count(), 25);
    EXPECT_EQ(Form->Controller().OutputFolder(), Folder.Path() + "out");
}

TEST_F(TForm1Fixture, TheCategoryButtonShowsTheChosenEntryOfTheImagesMenu) {
    TlxSkinImagesMenu* menu = Form->lxSkinImagesMenu1;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Form->lxSkinMenuSpeedButton2->SkinImagesMenu(), menu);
    EXPECT_TRUE(Form->lxSkinMenuSpeedButton2->UseImagesMenuImage());
    EXPECT_TRUE(Form->lxSkinMenuSpeedButton2->UseImagesMenuCaption());
    EXPECT_EQ(menu->ColumnsCount(), 3);
    EXPECT_EQ(menu->SkinHint(), Form->lxSkinHint1);
    EXPECT_EQ(menu->ItemIndex(), 0);
    // The description's entries are the catalogue's, each showing its list's picture.
    ASSERT_EQ(menu->ImagesItems()->Count(), CategoryMenuCount);
    for (int i = 0; i < CategoryMenuCount; ++i) {
        const TlxImagesMenuItem* item = menu->ImagesItems()->Items(i);
        EXPECT_EQ(item->Caption(), CategoryMenu()[i].Caption) << i;
        EXPECT_EQ(item->ImageIndex(), CategoryMenu()[i].CategoryListId) << i;
        EXPECT_FALSE(item->Button() || item->Header()) << i;
    }
    ASSERT_EQ(menu->Images(), Form->lxPngImageList4);
    EXPECT_EQ(menu->Images()->Width(), 48);
    EXPECT_EQ(menu->Images()->Count(), 35);

    // The profile box's rows take pictures 0 and 1 of its 32-pixel list.
    TlxSkinOfficeComboBox* profiles = Form->lxSkinOfficeComboBox1;
    ASSERT_EQ(profiles->Images(), Form->lxPngImageList7);
    EXPECT_EQ(profiles->Images()->Width(), 32);
    EXPECT_GE(profiles->Images()->Count(), 2);
    for (int row = 0; row < profiles->Items()->Count(); ++row)
        EXPECT_EQ(profiles->Items()->Items(row)->ImageIndex(), row % 2) << row;
    // Opened, the rows show their own pictures: row 1's differs from rows 0 and 2.
    ASSERT_GE(profiles->Items()->Count(), 3);
    ClickOn(profiles);
    ASSERT_TRUE(profiles->IsPopupVisible());
    TlxPopupOfficeListBox* rows = profiles->ListBox();
    rows->CalcItemRects();
    const TBitmap shot = Session.WindowShot(rows->Handle());
    const auto tile = [&](int Row) {
        // Inside the picture at the row's left, clear of its pictogram.
        const TRect r = rows->Items()->Items(Row)->ItemRect;
        return PixelAt(shot, r.Left + 2 + 5, r.Top + r.Height() / 2) & 0xFFFFFF;
    };
    EXPECT_EQ(tile(0), tile(2));
    EXPECT_NE(tile(0), tile(1));
    Session.Key(VK_ESCAPE);
    Session.Pump();

    // Choosing the entry already chosen changes nothing; the grid closes.
    ClickOn(Form->lxSkinMenuSpeedButton2);
    ASSERT_NE(menu->PopupWindow(), nullptr);
    ClickCategory(0);
    EXPECT_EQ(menu->PopupWindow(), nullptr);
    EXPECT_EQ(Form->Controller().CategoryIndex(), 0);
    // "MP5视频": its last two rows both start again at picture 0.
    ClickOn(Form->lxSkinMenuSpeedButton2);
    ClickCategory(19);
    EXPECT_EQ(Form->lxSkinMenuSpeedButton2->Caption(), "MP5视频");
    ASSERT_EQ(profiles->Items()->Count(), 9);
    EXPECT_EQ(profiles->Items()->Items(6)->ImageIndex(), 0);
    EXPECT_EQ(profiles->Items()->Items(7)->ImageIndex(), 0);
    EXPECT_EQ(profiles->Items()->Items(8)->ImageIndex(), 1);
}

TEST_F(TForm1Fixture, HintsOfTheWindowAreSkinned) {
    // The skinned hint serves the program's main window, as the program makes it.
    Form->Free();
    Application->CreateForm(Form);
    ASSERT_EQ(Application->MainForm(), Form);
    Form->Show();
    Session.Pump();
    ASSERT_NE(Form->lxSkinHint1, nullptr);
    EXPECT_TRUE(Form->lxSkinHint1->Active());
    TControl* play = dynamic_cast<TControl*>(Form->FindComponent("lxSkinLinkImage1"));
    ASSERT_NE(play, nullptr);
    Session.MouseMove(Centre(play));
    Session.Pump();
    Session.Advance(Application->HintPause() + 10);
    auto* window = dynamic_cast<TlxSkinHintWindow*>(Application->HintWindow());
    ASSERT_NE(window, nullptr) << "the application's hint window is the skinned one";
    EXPECT_TRUE(window->Visible());
}

TEST_F(TForm1Fixture, AFileAddedThroughTheMenuIsConvertedByTheStartButton) {
    AddThroughTheMenu(FixturePath("clip.mkv"));
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 1) << StatusText();
    EXPECT_FALSE(Form->lxSkinPanel5->Visible());
    EXPECT_TRUE(Form->lxSkinButton2->Enabled());
    EXPECT_TRUE(Form->N16->Enabled());

    ClickOn(Form->lxSkinButton2);
    // The end message stays until the mouse moves over a control again.
    Session.MouseMove({Form->Left() + Form->Width() + 40, Form->Top()});
    // The window shows the end once the report has reached it on the GUI thread.
    ASSERT_TRUE(Session.RunUntil([&] { return StatusText().rfind("所有视频转换完成！", 0) == 0; }, 120000))
        << StatusText() << " / " << Form->Controller().StatusText();
    EXPECT_EQ(Form->Controller().State(), TRunState::Finished);
    EXPECT_EQ(Form->lvFiles->Items()->Item(0)->SubItems()->Strings(fcProgress - 1), "100%");
    const std::string output = Form->lvFiles->Items()->Item(0)->SubItems()->Strings(fcOutputFile - 1);
    EXPECT_TRUE(std::filesystem::exists(Folder.Path() + "out/" + output)) << output;
    // "打开输出文件夹" is the first choice after a run.
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(std::filesystem::path(Opened[0]).filename(), "out");
}

// Adding a file, removing a row that leaves others and moving a row give
// the list the focus, so its selected row shows; the row of the file just
// added is the selected one.
TEST_F(TForm1Fixture, AddingRemovingAndMovingSelectARowAndFocusTheList) {
    AddThroughTheMenu(FixturePath("clip.mkv"));
    AddThroughTheMenu(FixturePath("clip_1s.mkv"));
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 2) << StatusText();
    EXPECT_EQ(Form->lvFiles->ItemIndex(), 1);
    EXPECT_TRUE(Form->lvFiles->Focused());
    for (TControl* command : {static_cast<TControl*>(Form->lxSkinSpeedButton4),    // 上移
                              static_cast<TControl*>(Form->lxSkinSpeedButton1)}) { // 删除
        Form->lxSkinOfficeComboBox1->SetFocus();
        Session.Pump();
        ClickOn(command);
        EXPECT_TRUE(Form->lvFiles->Focused()) << command->Name();
        EXPECT_EQ(Form->lvFiles->ItemIndex(), 0) << command->Name();
    }
    EXPECT_EQ(Form->lvFiles->Items()->Count(), 1);
}

// Rows whose paths differ only in their file names read differently in the
// narrow "输入文件" column, and the selected row stays marked when the focus
// goes elsewhere.
TEST_F(TForm1Fixture, TheFileListShowsFileNamesAndItsSelectedRowWithoutTheFocus) {
    const std::string folder = "a folder whose name alone is wider than the column/";
    std::filesystem::create_directories(Folder.Path() + folder);
    AddThroughTheMenu(Folder.Link(FixturePath("clip.mkv"), folder + "first.mkv"));
    AddThroughTheMenu(Folder.Link(FixturePath("clip.mkv"), folder + "second.mkv"));
    TlxSkinListView* list = Form->lvFiles;
    ASSERT_EQ(list->Items()->Count(), 2) << StatusText();
    // The pixels of a row's cell on the screen, as a string to compare.
    auto cell = [&](const TBitmap& AScreen, int ARow, int AColumn) {
        const TPoint origin = list->ClientToScreen({0, 0});
        const TRect row = list->ItemRect(ARow);
        int left = 0;
        for (int c = 0; c < AColumn; ++c)
            left += list->Columns()->Items(c)->Width();
        std::string pixels;
        for (int y = row.Top + 1; y < row.Bottom - 1; ++y)
            for (int x = left + 1; x < left + list->Columns()->Items(AColumn)->Width() - 1; ++x)
                pixels += std::to_string(AScreen.ScanLine(origin.Y + y)[origin.X + x] & 0xFFFFFF) + ",";
        return pixels;
    };

    list->SetItemIndex(-1);
    Session.Pump();
    const TBitmap plain = Session.Screenshot();
    EXPECT_TRUE(cell(plain, 0, fcInputFile) != cell(plain, 1, fcInputFile)) << "the rows read the same";
    EXPECT_EQ(list->Items()->Item(1)->Caption(), Folder.Path() + folder + "second.mkv")
        << "the text is whole";

    list->SetItemIndex(0);
    Form->lxSkinOfficeComboBox1->SetFocus();
    Session.Pump();
    ASSERT_FALSE(list->Focused());
    const TBitmap unfocused = Session.Screenshot();
    EXPECT_TRUE(cell(unfocused, 0, fcDuration) != cell(unfocused, 1, fcDuration)) << "no row looks selected";
    const TPoint origin = list->ClientToScreen({0, 0});
    const TRect row = list->ItemRect(0);
    const int x = origin.X + list->Columns()->Items(0)->Width() + 3;
    EXPECT_EQ(unfocused.ScanLine(origin.Y + (row.Top + row.Bottom) / 2)[x] & 0xFFFFFF,
              ColorToPixel(list->ItemColors().InactiveSelection) & 0xFFFFFF);
}

TEST_F(TForm1Fixture, ACategoryAndAProfileChangeTheBoxesAndTheSelectedRowsOutputName) {
    AddThroughTheMenu(FixturePath("clip.mkv"));
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 1) << StatusText();
    const auto outputName = [&] {
        return Form->lvFiles->Items()->Item(0)->SubItems()->Strings(fcOutputFile - 1);
    };
    EXPECT_EQ(std::filesystem::path(outputName()).extension(), ".mp4");

    // "AVI视频" from the category button's menu.
    ClickOn(Form->lxSkinMenuSpeedButton2);
    ClickCategory(5);
    EXPECT_EQ(Form->lxSkinImagesMenu1->PopupWindow(), nullptr);
    EXPECT_EQ(Form->lxSkinMenuSpeedButton2->Caption(), "AVI视频");
    EXPECT_EQ(Form->lxSkinImagesMenu1->SelectedItem()->Caption(), "AVI视频");
    EXPECT_EQ(Form->Controller().CategoryIndex(), 5);
    EXPECT_EQ(Form->lxSkinOfficeComboBox1->Items()->Items(0)->Caption(),
              Form->Controller().ProfileItems()[0]);
    EXPECT_EQ(std::filesystem::path(outputName()).extension(), ".avi");

    // Another profile in the profile box: the boxes follow the controller.
    Form->lxSkinOfficeComboBox1->SetFocus();
    Session.Key(VK_DOWN);
    Session.Pump();
    EXPECT_EQ(Form->Controller().ProfileIndex(), 1);
    EXPECT_EQ(Form->lvFiles->Items()->Item(0)->SubItems()->Strings(fcProfileCode - 1), "601");
    EXPECT_EQ(Form->lxSkinComboBox1->Items()->Count(),
              static_cast<int>(Form->Controller().Box(TParameterBox::Resolution).Items().size()));

    // A parameter box the user changes reaches the row.
    const int count = Form->lxSkinComboBox3->Items()->Count();
    ASSERT_GT(count, 1);
    Form->lxSkinComboBox3->SetItemIndex(count - 1);
    Session.Pump();
    EXPECT_EQ(Form->Controller().Box(TParameterBox::AudioBitrate).ItemIndex(), count - 1);
}

TEST_F(TForm1Fixture, MovingTheMouseOverACommandShowsItsHintAndElsewhereClearsIt) {
    // A disabled command hears no mouse: with a row the list commands are on.
    AddThroughTheMenu(FixturePath("clip.mkv"));
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 1) << StatusText();
    const std::pair<TControl*, const char*> cases[] = {
        {Form->lxSkinMenuSpeedButton1, "添加需要转换的视频和音频"},
        {Form->lxSkinButton7, "删除选中的转换列表"},
        {Form->lxSkinSpeedButton2, "清空转换列表"},
        {Form->lxSkinButton9, "软件皮肤设置"},
        {Form->lxSkinButton24, "访问软件网站"},
        {Form->lxSkinSpeedButton5, "输出的视频重命名"},
        {Form->lxSkinMenuSpeedButton2, "选择输出视频类别"},
        {Form->lxSkinButton2, "开始转换视频和音频"},
    };
    for (auto [control, hint] : cases) {
        Session.MouseMove(Centre(control));
        Session.Pump();
        EXPECT_EQ(StatusText(), hint) << control->Name();
    }
    Session.MouseMove(Centre(Form->lvFiles));
    Session.Pump();
    EXPECT_EQ(StatusText(), "");
}

// A message the window said (a preview that failed, the end of a run)
// stays while the mouse passes over what shows no hint: the list, a bar's
// empty end, the menu bar. Only a hint goes there.
TEST_F(TForm1Fixture, AMessageStaysWhereTheMouseFindsNoHint) {
    const std::string message = "预览失败：clip.mkv（无响应），它所在的磁盘或网络位置没有应答";
    Form->SayStatus(message);
    auto* toolbar = dynamic_cast<TControl*>(Form->FindComponent("lxSkinToolBar2"));
    ASSERT_NE(toolbar, nullptr);
    const TPoint places[] = {
        Centre(Form->lvFiles), toolbar->ClientToScreen({toolbar->Width() - 4, 80}),
        Form->lxSkinMainMenuBar1->ClientToScreen({Form->lxSkinMainMenuBar1->Width() - 4, 10})};
    for (const TPoint& at : places) {
        Session.MouseMove(at);
        Session.Pump();
        EXPECT_EQ(StatusText(), message) << at.X << "," << at.Y;
    }
}

// A hint shows over the window's message while the mouse is on its control
// (a command, a picture of the preview) and gives it back as the mouse goes
// on to the list or off the window.
TEST_F(TForm1Fixture, AHintGivesTheMessageBack) {
    auto Picture = [&](const char* AName) { return dynamic_cast<TControl*>(Form->FindComponent(AName)); };
    const struct {
        const char* Message;
        TControl* Control;
        const char* Hint;
        TPoint Away;
    } cases[] = {
        {"预览失败：clip.mkv（无响应），它所在的磁盘或网络位置没有应答", Picture("lxSkinLinkImage1"), "播放",
         Centre(Form->lvFiles)},
        {"所有视频转换完成！", Form->lxSkinButton9, "软件皮肤设置", Centre(Form->lvFiles)},
        {"所有视频转换完成！", Picture("lxSkinLinkImage5"), "捕捉视频快照", TPoint{2, 2}},
    };
    for (const auto& c : cases) {
        Form->SayStatus(c.Message);
        Session.MouseMove(Centre(c.Control));
        Session.Pump();
        EXPECT_EQ(StatusText(), c.Hint);
        Session.MouseMove(c.Away);
        Session.Pump();
        EXPECT_EQ(StatusText(), c.Message) << c.Hint;
    }
}

TEST_F(TForm1Fixture, RemovingOrRenamingWithNothingSelectedIsAnsweredByAMessage) {
    AddThroughTheMenu(FixturePath("clip.mkv"));
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 1) << StatusText();
    Form->Controller().lvFilesSelectItem(-1);
    Form->ShowState();
    for (TControl* command :
         {static_cast<TControl*>(Form->lxSkinButton7), static_cast<TControl*>(Form->lxSkinSpeedButton5)}) {
        std::string caption, text;
        WhenModalShows([&](TCustomForm* box) {
            caption = box->Caption();
            Session.Key(VK_RETURN);
        });
        ClickOn(command);
        EXPECT_EQ(caption, "提示") << command->Name();
        EXPECT_EQ(Form->lvFiles->Items()->Count(), 1);
    }
}

// The program speaks one language: the window's string table, which every
// form, dialog and menu of the program reads through the skin, has a Chinese
// text for every key of the default table, and a key the program reads is
// always one of those (TResKey refuses any other when the program compiles).
TEST_F(TForm1Fixture, TheProgramsStringTableIsChineseForEveryKey) {
    ASSERT_TRUE(Form->ApplySkin(0));
    ASSERT_NE(Form->lxResourceStrData1, nullptr);
    EXPECT_EQ(Form->lxSkinData1->ResourceStrData(), Form->lxResourceStrData1);
    // A CJK ideograph (U+4E00 to U+9FFF) is three bytes led by 0xE4 to 0xE9.
    auto chinese = [](const std::string& Text) {
        for (size_t i = 0; i + 2 < Text.size(); ++i)
            if (uint8_t(Text[i]) >= 0xE4 && uint8_t(Text[i]) <= 0xE9) return true;
        return false;
    };
    for (std::string_view line : kDefaultResLines) {
        const std::string key(TResKey::KeyOf(line));
        const std::string text = Form->lxResourceStrData1->GetResStr(key);
        // (The language of the shell's type names is a code, not words.)
        if (key == "MSG_TYPE_LANG") {
            EXPECT_EQ(text, "zh_CN");
            continue;
        }
        EXPECT_TRUE(chinese(text)) << key << " shows \"" << text << "\"";
        // A placeholder or a trailing space of the default stays, but for the
        // system's English in the reasons of a refused change (the boxes say
        // them in the user's words alone).
        const std::string builtIn(line.substr(line.find('=') + 1));
        const bool systemsWords = key.starts_with("MSG_ERR_") && key != "MSG_ERR_TRASHLINK";
        EXPECT_EQ(builtIn.find("%s") != std::string::npos && !systemsWords,
                  text.find("%s") != std::string::npos)
            << key;
        EXPECT_EQ(builtIn.ends_with(' '), text.ends_with(' ')) << key;
    }
}

// The dialogs' boxes say why the system refused a change (a rename, a new
// folder) in the user's words, none of the system's English.
TEST_F(TForm1Fixture, TheDialogsSayTheSystemsReasonsInTheUsersWords) {
    ASSERT_TRUE(Form->ApplySkin(0));
    const struct {
        int Errno;
        const char* Shown;
    } cases[] = {
        {ENOSPC, "磁盘空间不足"},   {EDQUOT, "磁盘空间不足"},           {EIO, "读写磁盘时出错"},
        {EACCES, "没有访问权限"},   {EROFS, "磁盘为只读，无法写入"},    {ELOOP, "路径中的符号链接形成了循环"},
        {ENAMETOOLONG, "名称太长"}, {ENOTCONN, "磁盘或网络位置已断开"}, {ETIMEDOUT, "磁盘或网络位置没有响应"},
        {ECHRNG, "系统错误"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemReasonText(Form->lxSkinData1, std::strerror(c.Errno)), c.Shown) << c.Errno;
}

// The boxes the window shows take their texts from that table.
TEST_F(TForm1Fixture, TheWindowsMessagesTakeTheirButtonTextsFromTheProgramsTable) {
    ASSERT_TRUE(Form->ApplySkin(0));
    AddThroughTheMenu(FixturePath("clip.mkv"));
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 1) << StatusText();
    Form->Controller().lvFilesSelectItem(-1);
    Form->ShowState();
    std::string ok;
    WhenModalShows([&](TCustomForm* box) {
        if (auto* button = dynamic_cast<TControl*>(box->FindComponent("OK"))) ok = button->Caption();
        Session.Key(VK_RETURN);
    });
    ClickOn(Form->lxSkinButton7);
    EXPECT_EQ(ok, "确定");
}

TEST_F(TForm1Fixture, F1AndTheHelpCommandOpenTheHelpFileBesideTheProgram) {
    const std::string help = GetExePath() + "help.html";
    ASSERT_TRUE(std::filesystem::exists(help)) << "the build ships the help file beside the programs";
    // The help opens once the look at it answers.
    Session.Key(VK_F1);
    Session.RunUntil([&] { return !Opened.empty(); }, 30000);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], help);
    // The current folder elsewhere changes nothing: the file beside the program.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(Folder.Path());
    Form->N15->Click();
    Session.RunUntil([&] { return Opened.size() > 1; }, 30000);
    std::filesystem::current_path(previous);
    ASSERT_EQ(Opened.size(), 2u);
    EXPECT_EQ(Opened[1], help);
    ClickOn(Form->lxSkinButton24);
    ASSERT_EQ(Opened.size(), 3u);
    EXPECT_NE(Opened[2].find(".example.com"), std::string::npos);

    // Nothing can show the help: the user is told so plainly.
    OpenerFails = true;
    std::string caption, text;
    WhenModalShows([&](TCustomForm* box) {
        caption = box->Caption();
        if (auto* message = dynamic_cast<TlxMessageForm*>(box)) text = message->Message->Caption();
        Session.Key(VK_RETURN);
    });
    Session.Key(VK_F1);
    Session.RunUntil([&] { return !caption.empty(); }, 30000);
    EXPECT_EQ(caption, "提示");
    EXPECT_EQ(text, "没有安装帮助文件。");
}

TEST_F(TForm1Fixture, TheFolderDialogsChooseTheOutputFolderAndAFolderToAdd) {
    const std::string other = Folder.Path() + "other";
    std::filesystem::create_directories(other);
    // "浏览" on the page "输出目录": the chosen folder becomes the output folder and is kept.
    const TRect tab = Form->lxSkinPageControl1->TabRect(3);
    Session.Click(
        Form->lxSkinPageControl1->ClientToScreen({(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2}));
    Session.Pump();
    ASSERT_TRUE(Form->lxSkinButton5->Visible() && Form->lxSkinButton5->Parent()->Visible());
    EXPECT_EQ(ChooseFolder([&] { ClickOn(Form->lxSkinButton5); }, other), "选择输出目录");
    // Taken once a look at it answers, which a loaded machine may give past the window's slice.
    EXPECT_TRUE(Session.RunUntil([&] { return Form->Controller().OutputFolder() == other; }));
    EXPECT_EQ(Form->Video_OutPut_Folder_Edit->Text(), other);
    EXPECT_EQ(TSettings(Folder.Path() + "option.ini").ReadOutputFolder(), other);
    // Cancelled, it changes nothing.
    ChooseFolder([&] { ClickOn(Form->lxSkinButton5); }, "");
    EXPECT_EQ(Form->Controller().OutputFolder(), other);

    // "添加整个目录" adds the folder's media files.
    const std::string media = Folder.Path() + "media";
    std::filesystem::create_directories(media);
    std::filesystem::copy_file(FixturePath("clip.mkv"), media + "/clip.mkv");
    ClickOn(Form->lxSkinMenuSpeedButton1);
    EXPECT_EQ(ChooseFolder([&] { ClickMenuRow(2); }, media), "选择目录");
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 1) << StatusText();
    EXPECT_EQ(Form->lvFiles->Items()->Item(0)->Caption(), media + "/clip.mkv");
}

// The folder dialogs open on a folder, selected, that OK takes at once:
// "浏览" on the output folder (here the one the settings file held at
// start), "添加整个目录" on the user's videos folder, then on the folder
// files were last added from.
TEST_F(TForm1Fixture, TheFolderDialogsOpenOnAFolderThatOkTakesAtOnce) {
    const std::string home = Folder.Path() + "home";
    std::filesystem::create_directories(home + "/Videos");
    std::filesystem::create_directories(Folder.Path() + "config");
    std::ofstream(Folder.Path() + "config/user-dirs.dirs") << "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n";
    TShellEnvironment env;
    env.Home = home;
    env.ConfigHome = Folder.Path() + "config";
    env.UserDirs = ReadUserDirs(env.ConfigHome, env.Home);
    SetShellEnvironment(env);
    struct TShown {
        std::string Path;
        bool OkEnabled = false;
    };
    // Opens a folder dialog with AOpen and notes what it shows; OK (when
    // enabled and AAccept) takes it, else Cancel closes the dialog.
    auto look = [&](const std::function<void()>& AOpen, bool AAccept) {
        TShown shown;
        WhenModalShows([&](TCustomForm* box) {
            auto* dialog = dynamic_cast<TlxSelDirDlgForm*>(box);
            ASSERT_NE(dialog, nullptr);
            shown = {dialog->DirTreeView->Path(), dialog->OkButton->Enabled()};
            ClickOn(shown.OkEnabled && AAccept ? dialog->OkButton : dialog->CancelButton);
        });
        AOpen();
        Session.Pump();
        return shown;
    };
    const TRect tab = Form->lxSkinPageControl1->TabRect(3);
    Session.Click(
        Form->lxSkinPageControl1->ClientToScreen({(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2}));
    Session.Pump();
    TShown browse = look([&] { ClickOn(Form->lxSkinButton5); }, true);
    EXPECT_EQ(browse.Path, Folder.Path() + "out");
    EXPECT_TRUE(browse.OkEnabled);
    EXPECT_EQ(Form->Controller().OutputFolder(), Folder.Path() + "out");

    ClickOn(Form->lxSkinMenuSpeedButton1);
    TShown add = look([&] { ClickMenuRow(2); }, false);
    EXPECT_EQ(add.Path, home + "/Videos");
    EXPECT_TRUE(add.OkEnabled);

    const std::string media = Folder.Path() + "media";
    std::filesystem::create_directories(media);
    std::filesystem::copy_file(FixturePath("clip.mkv"), media + "/clip.mkv");
    ClickOn(Form->lxSkinMenuSpeedButton1);
    ChooseFolder([&] { ClickMenuRow(2); }, media);
    ClickOn(Form->lxSkinMenuSpeedButton1);
    add = look([&] { ClickMenuRow(2); }, false);
    EXPECT_EQ(add.Path, media);
    EXPECT_TRUE(add.OkEnabled);
}

// A folder of many files takes a while: the window keeps painting and its
// status bar says how far the adding has got.
TEST_F(TForm1Fixture, AddingAFolderPaintsTheWindowAndShowsHowFarItHasGot) {
    const std::string media = Folder.Path() + "many";
    std::filesystem::create_directories(media);
    for (const char* name : {"a.mkv", "b.mkv", "c.mkv"})
        std::filesystem::copy_file(FixturePath("clip.mkv"), media + "/" + name);
    int paints = 0;
    const uint64_t observer = AddMessageObserver([&](HWND, const TMessage& AMessage) {
        if (AMessage.Msg == WM_PAINT) ++paints;
    });
    std::vector<std::string> shown;
    const auto windows = Form->Controller().OnAddProgress;
    Form->Controller().OnAddProgress = [&](int ADone, int ATotal) {
        const int before = paints;
        const bool go = windows ? windows(ADone, ATotal) : true;
        shown.push_back(StatusText() + (paints > before ? ", painted" : ""));
        return go;
    };
    ClickOn(Form->lxSkinMenuSpeedButton1);
    ChooseFolder([&] { ClickMenuRow(2); }, media);
    RemoveMessageObserver(observer);
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 3) << StatusText();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], "正在添加文件：1/3, painted");
    EXPECT_EQ(StatusText(), "");
}

namespace {

// The window on a machine with a FUSE mount of its own that stops answering,
// beside the folders the user works in but in no mount table the dialogs
// are given. Each case runs in a process and mount namespace of its own,
// made before the window starts any thread.
class TForm1BesideAHungMountFixture : public TForm1Fixture {
protected:
    void SetUp() override {
        if (!(Mounting = StartMountCase())) return;
        Mount = std::make_unique<THungMount>(Folder.Path() + "mnt",
                                             std::vector<TFuseEntry>{{"inside", "", true}});
        ASSERT_EQ(Mount->Error(), "");
        Mount->Hang();
        TForm1Fixture::SetUp();
    }
    void TearDown() override {
        if (Form) TForm1Fixture::TearDown();
    }

    bool Mounting = false;
    std::unique_ptr<THungMount> Mount;
};

} // namespace

// "添加整个目录" with a folder typed outside home: the dialog lists the folder
// holding the mount on its way and answers, never waiting on the mount.
TEST_F(TForm1BesideAHungMountFixture, AddingAFolderOutsideHomeAnswers) {
    if (!Mounting) return;
    const std::string media = Folder.Path() + "media";
    std::filesystem::create_directories(media);
    std::filesystem::copy_file(FixturePath("clip.mkv"), media + "/clip.mkv");
    THungMountWatchdog watchdog(*Mount);
    ClickOn(Form->lxSkinMenuSpeedButton1);
    EXPECT_EQ(ChooseFolder([&] { ClickMenuRow(2); }, media), "选择目录");
    EXPECT_FALSE(watchdog.Stop()) << "the GUI thread waited on the mount that does not answer";
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 1) << StatusText();
    EXPECT_EQ(Form->lvFiles->Items()->Item(0)->Caption(), media + "/clip.mkv");
}

TEST_F(TForm1Fixture, TheSimultaneousConversionsBoxIsTheOptionsSetting) {
    Form->lxSkinComboBox7->SetItemIndex(3);
    EXPECT_EQ(Form->Settings().Options().ThreadCount, 4);
    EXPECT_EQ(Form->Controller().ThreadCount(), 4);
    // The options form writes the same setting: the box follows.
    Form->Settings().SetThreadCount(7);
    EXPECT_EQ(Form->lxSkinComboBox7->ItemIndex(), 6);
    EXPECT_EQ(TSettings(Folder.Path() + "option.ini").ReadOptions().ThreadCount, 7);
}

// A settings file the user cannot write (its write bits gone; the superuser,
// whom bits do not stop, acts as "nobody" meanwhile) is left as it is: the
// window follows the change for this run and says once, in a box that holds
// the whole text, that it is not saved.
TEST_F(TForm1Fixture, ASettingsFileTheUserCannotWriteIsLeftAloneAndSaidSoOnce) {
    const std::string ini = Folder.Path() + "option.ini";
    const auto ReadFile = [](const std::string& AName) {
        std::ifstream in(AName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = ReadFile(ini);
    ::chmod(Folder.Path().c_str(), 0755);
    ::chmod(ini.c_str(), 0444);
    struct TNobody {
        bool WasRoot = ::geteuid() == 0 && ::seteuid(65534) == 0;
        ~TNobody() {
            if (WasRoot) (void)::seteuid(0);
        }
    } nobody;
    std::vector<std::string> boxes;
    const auto recordBox = [&](TCustomForm* box) {
        if (auto* message = dynamic_cast<TlxMessageForm*>(box)) boxes.push_back(message->Message->Caption());
        Session.Key(VK_RETURN);
    };
    WhenModalShows(recordBox);
    Form->lxSkinComboBox7->SetItemIndex(3);
    Session.Pump();
    EXPECT_EQ(Form->Settings().Options().ThreadCount, 4);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(WithoutBreaks(boxes[0]),
              WithoutBreaks("设置无法保存到 " + ini + "：没有访问权限，更改的设置只在本次运行中有效"));
    EXPECT_EQ(StatusText(), "");
    WhenModalShows(recordBox);
    Form->lxSkinComboBox7->SetItemIndex(5);
    Session.Pump();
    Application->OnIdle = nullptr;
    EXPECT_EQ(Form->Settings().ReadOptions().ThreadCount, 6);
    EXPECT_EQ(boxes.size(), 1u) << "said once";
    EXPECT_EQ(ReadFile(ini), before);
}

// option.ini links into a folder that is not there (a dotfiles folder not
// yet in place): the box names that folder, the one the user must make, not
// the link.
TEST_F(TForm1Fixture, ASettingsFileLinkedIntoAMissingFolderIsSaidByThatFolder) {
    const std::string ini = Folder.Path() + "option.ini";
    const std::string missing = Folder.Path() + "dotfiles/duva";
    std::filesystem::remove(ini);
    std::filesystem::create_symlink(missing + "/option.ini", ini);
    std::vector<std::string> boxes;
    WhenModalShows([&](TCustomForm* box) {
        if (auto* message = dynamic_cast<TlxMessageForm*>(box)) boxes.push_back(message->Message->Caption());
        Session.Key(VK_RETURN);
    });
    Form->lxSkinComboBox7->SetItemIndex(3);
    Session.Pump();
    Application->OnIdle = nullptr;
    EXPECT_EQ(Form->Settings().Options().ThreadCount, 4);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(WithoutBreaks(boxes[0]), WithoutBreaks("设置文件 " + ini + " 指向的文件夹 " + missing +
                                                     " 不存在，更改的设置只在本次运行中有效"));
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() + "dotfiles"));
}

TEST_F(TForm1Fixture, TheWindowAfterStartUpInTheFirstSkin) {
    EXPECT_TRUE(MatchesGolden(Session.WindowShot(Form->Handle()), "app/TForm1/startup"));
}

// The settings pages' drop-down boxes show their whole frame, their arrow
// button and their text centred, in the built-in look and in light, dark and
// classic skins.
TEST_F(TForm1Fixture, TheVideoPageUnderSkinsAndTheBuiltInLook) {
    TlxSkinPageControl* pages = Form->lxSkinPageControl1;
    pages->SetActivePageIndex(1);
    Session.Pump();
    auto pageShot = [&] {
        Session.Pump();
        TBitmap all = Session.WindowShot(Form->Handle());
        const TPoint at = pages->ClientToScreen({0, 0});
        const TPoint origin{at.X - Form->Left(), at.Y - Form->Top()};
        TBitmap out(pages->Width(), pages->Height());
        out.Canvas()->CopyRect({0, 0, out.Width(), out.Height()}, *all.Canvas(),
                               {origin.X, origin.Y, origin.X + out.Width(), origin.Y + out.Height()});
        return out;
    };
    const TlxSkinListItems& skins = *Form->lxCompressedSkinList1->Skins();
    for (int index : {0, 2, 10}) {
        ASSERT_TRUE(Form->ApplySkin(index));
        const std::string name = skins.GetItem(index)->CompressedFileName();
        EXPECT_TRUE(MatchesGolden(pageShot(), "app/TForm1/video-page-" + name.substr(0, name.find('.'))));
    }
    Form->lxSkinData1->ClearSkin();
    EXPECT_TRUE(MatchesGolden(pageShot(), "app/TForm1/video-page-built-in"));
}

TEST_F(TForm1Fixture, ClosingDuringARunStopsItAndNoReportReachesTheWindowAfterwards) {
    AddThroughTheMenu(FixturePath("long_20s.mkv"));
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 1) << StatusText();
    ClickOn(Form->lxSkinButton2);
    ASSERT_EQ(Form->Controller().State(), TRunState::Converting);
    ASSERT_TRUE(Session.RunUntil(
        [&] { return Form->lvFiles->Items()->Item(0)->SubItems()->Strings(fcProgress - 1) != "0%"; }, 60000));

    // "退出" from the file menu.
    ClickMenuBarItem(0);
    TlxSkinPopupWindow* window = Form->lxLumivex1->SkinMenu()->LastWindow();
    ASSERT_NE(window, nullptr);
    ClickMenuRow(window->ItemCount() - 1);
    EXPECT_FALSE(Form->Visible());
    const std::string progress = Form->lvFiles->Items()->Item(0)->SubItems()->Strings(fcProgress - 1);
    EXPECT_NE(progress, "100%");
    // Whatever the converter's threads still had queued finds no handler.
    const std::string status = StatusText();
    Session.Advance(500);
    Session.Pump();
    EXPECT_EQ(Form->lvFiles->Items()->Item(0)->SubItems()->Strings(fcProgress - 1), progress);
    EXPECT_EQ(StatusText(), status);
    EXPECT_TRUE(Opened.empty()) << "no after-run action once the window closed";
}

// With the real-time preview on, a failure box comes while the preview
// window of another row is the active window; it stays until the user closes
// it, whatever preview windows come and go meanwhile, and the window takes
// input again afterwards.
TEST_F(TForm1Fixture, AFailureBoxOutlivesThePreviewWindowsOfTheRun) {
    AddThroughTheMenu(FixturePath("long_20s.mkv"));
    AddThroughTheMenu(FixturePath("clip_3s.mkv"));
    AddThroughTheMenu(FixturePath("noise.mkv")); // no picture of it decodes
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 3) << StatusText();
    Form->lxSkinComboBox7->SetItemIndex(1); // two at once
    Form->Controller().lxSkinCheckRadioBox8Click(true);
    std::string text;
    bool acted = false;
    bool stayed = false;
    // The box's own loop idles here; the preview windows are no boxes.
    Application->OnIdle = [&](TObject*, bool& Done) {
        if (acted) return;
        Done = false;
        Session.Skip(5);
        TlxMessageForm* box = nullptr;
        for (int i = 0; i < Screen->FormCount() && !box; ++i)
            if (auto* message = dynamic_cast<TlxMessageForm*>(Screen->Forms(i));
                message && message->Visible())
                box = message;
        if (!box) return;
        acted = true;
        text = box->Message->Caption();
        // The rest of the run ends while the box is up; its preview windows go.
        Session.RunUntil([&] { return Form->Controller().State() == TRunState::Finished; }, 120000);
        Session.Pump();
        stayed = IsWindow(box->Handle()) && IsWindowVisible(box->Handle());
        box->SetModalResult(stayed ? mrOk : mrAbort); // gone, nothing else could end it
    };
    ClickOn(Form->lxSkinButton2);
    ASSERT_TRUE(
        Session.RunUntil([&] { return acted && Form->Controller().State() == TRunState::Finished; }, 120000))
        << StatusText();
    Session.Pump();
    Application->OnIdle = nullptr;
    EXPECT_EQ(text.rfind("无法转换 noise.mkv：文件已损坏或格式不受支持", 0), 0u) << text;
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
}

TEST_F(TForm1Fixture, TheSkinCommandKeepsTheIndexWhetherChosenOrCancelled) {
    Recreate("3");
    // Cancelled: the skin stays and its index is written all the same.
    StoreSkin("5");
    WhenModalShows([&](TCustomForm*) { Session.Key(VK_ESCAPE); });
    ClickOn(Form->lxSkinButton9);
    EXPECT_EQ(Form->lxSkinData1->SkinIndex(), 3);
    EXPECT_EQ(StoredSkin(), "3");

    // Another skin chosen: the frame and the controls follow it, and it is kept.
    WhenModalShows([&](TCustomForm*) {
        Session.Key(VK_DOWN);
        Session.Key(VK_RETURN);
    });
    ClickOn(Form->lxSkinButton9);
    EXPECT_FALSE(Form->lxSkinData1->Empty);
    EXPECT_EQ(Form->lxSkinData1->SkinIndex(), 4);
    EXPECT_EQ(Form->lxSkinButton2->SkinData(), Form->lxSkinData1);
    EXPECT_EQ(Form->lxLumivex1->SkinData(), Form->lxSkinData1);
    EXPECT_EQ(StoredSkin(), "4");
}

// The stored skin is on the window before it first shows; a value naming no
// skin is taken as missing: the first skin, "0" written back, and a word in
// the status bar; nothing else changes.
TEST_F(TForm1Fixture, TheStoredSkinIsTakenAtStartAndOneNamingNoSkinIsRepairedToTheFirst) {
    struct Case {
        const char* stored;
        int skin;
        const char* status;
        const char* storedAfter;
    };
    const Case cases[] = {
        {"7", 7, "", "7"},
        {"10", 10, "", "10"},
        {nullptr, 0, "", "0"}, // no value: the first skin, written back
        {"Error", 0, "", "0"},
        {"99", 0, "没有序号为 99 的皮肤，已改用第一个皮肤", "0"},
        {"11", 0, "没有序号为 11 的皮肤，已改用第一个皮肤", "0"},
        {"abc", 0, "皮肤设置无效，已改用第一个皮肤", "0"},
        {"-1", 0, "皮肤设置无效，已改用第一个皮肤", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        Recreate(c.stored, [&] {
            ASSERT_NE(Form->lxSkinData1, nullptr);
            EXPECT_FALSE(Form->lxSkinData1->Empty);
            EXPECT_EQ(Form->lxSkinData1->SkinIndex(), c.skin);
            EXPECT_EQ(Form->lxLumivex1->SkinData(), Form->lxSkinData1);
            EXPECT_EQ(Form->lxSkinButton2->SkinData(), Form->lxSkinData1);
        });
        EXPECT_EQ(StatusText(), c.status);
        EXPECT_EQ(StoredSkin(), c.storedAfter);
        // The rest of the start-up ran as ever.
        EXPECT_EQ(TSettings(Folder.Path() + "option.ini").ReadOutputFolder(), Folder.Path() + "out");
        EXPECT_EQ(Form->lxSkinImagesMenu1->ItemIndex(), 0);
        EXPECT_GT(Form->lxSkinOfficeComboBox1->Items()->Count(), 0);
        EXPECT_EQ(Form->lxSkinOfficeComboBox1->ItemIndex(), 0);
    }
}

TEST_F(TForm1Fixture, ASkinThatFailsToLoadKeepsTheCurrentSkinAndSaysSo) {
    Recreate("2");
    BreakSkin(4, "not a skin");
    BreakSkin(5, "");
    for (int broken : {4, 5}) {
        SCOPED_TRACE(broken);
        EXPECT_FALSE(Form->ApplySkin(broken));
        EXPECT_FALSE(Form->lxSkinData1->Empty);
        EXPECT_EQ(Form->lxSkinData1->SkinIndex(), 2);
        EXPECT_EQ(Form->lxSkinButton2->SkinData(), Form->lxSkinData1);
        EXPECT_EQ(StatusText(), "皮肤载入失败，仍使用当前皮肤");
    }
    // The skin dialog's Cancel then keeps the skin that is shown.
    WhenModalShows([&](TCustomForm*) { Session.Key(VK_ESCAPE); });
    ClickOn(Form->lxSkinButton9);
    EXPECT_EQ(StoredSkin(), "2");

    // From the built-in look: a broken first skin leaves it, and the next works.
    Form->lxSkinData1->ClearSkin();
    Session.Pump();
    BreakSkin(4, "not a skin");
    EXPECT_FALSE(Form->ApplySkin(4));
    EXPECT_TRUE(Form->lxSkinData1->Empty);
    EXPECT_TRUE(Form->ApplySkin(6));
    EXPECT_EQ(Form->lxSkinData1->SkinIndex(), 6);
    EXPECT_EQ(Form->lxLumivex1->SkinData(), Form->lxSkinData1);
}

TEST_F(TForm1Fixture, TheMenuBarShowsTheVisibleMenusAndOpensThemInTheWindowsSkin) {
    TlxSkinMainMenuBar* bar = Form->lxSkinMainMenuBar1;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Form->Menu(), nullptr) << "the bar holds the main menu, not the form";
    std::vector<std::string> captions;
    for (int i = 0; i < bar->ItemCount(); ++i)
        captions.push_back(bar->Items(i)->MenuItem->Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"文件", "编辑", "动作", "帮助"}));
    // Across the top, as high as the skin's bar.
    ASSERT_FALSE(Form->lxSkinData1->Empty);
    EXPECT_EQ(bar->SkinData(), Form->lxSkinData1);
    ASSERT_TRUE(bar->SkinSupport());
    EXPECT_EQ(bar->BoundsRect().Left, 0);
    EXPECT_EQ(bar->BoundsRect().Top, 0);
    EXPECT_EQ(bar->Width(), 870);
    EXPECT_FALSE(bar->Scroll());
    EXPECT_EQ(Form->ClientWidth(), 870);
    EXPECT_EQ(Form->ClientHeight(), 515);
    // The help menu is drawn from the skin.
    ClickMenuBarItem(3);
    ASSERT_TRUE(Form->lxLumivex1->SkinMenu()->Visible());
    TlxSkinPopupWindow* window = Form->lxLumivex1->SkinMenu()->Windows(0);
    EXPECT_NE(window->PW, nullptr) << "the skin's popup window";
    EXPECT_EQ(window->Items(0)->MenuItem, Form->N15);
    Session.Key(VK_ESCAPE);
    Session.Pump();
    EXPECT_FALSE(Form->lxLumivex1->SkinMenu()->Visible());
}

// The share of pixels in which two shots of the window differ, 0 to 1.
double ShareDiffering(const TBitmap& A, const TBitmap& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height()) return 1;
    long differing = 0;
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x)
            if ((A.ScanLine(y)[x] & 0xFFFFFF) != (B.ScanLine(y)[x] & 0xFFFFFF)) ++differing;
    return double(differing) / (double(A.Width()) * A.Height());
}

TEST_F(TForm1Fixture, TheWindowLooksDifferentUnderEachSkinAndTheBuiltInLook) {
    std::vector<std::pair<std::string, TBitmap>> shots;
    for (int skin : {3, 10, 0}) {
        ASSERT_TRUE(Form->ApplySkin(skin)) << StatusText();
        Session.Pump();
        shots.emplace_back("skin " + std::to_string(skin), Session.WindowShot(Form->Handle()));
    }
    Form->lxSkinData1->ClearSkin();
    Session.Pump();
    shots.emplace_back("built-in", Session.WindowShot(Form->Handle()));
    // Not a few pixels: the frame, the panels and the buttons all change.
    for (std::size_t i = 0; i < shots.size(); ++i)
        for (std::size_t j = i + 1; j < shots.size(); ++j)
            EXPECT_GT(ShareDiffering(shots[i].second, shots[j].second), 0.2)
                << shots[i].first << " / " << shots[j].first;
}

// No control of the window falls back to its built-in look under any skin:
// each finds the description its SkinDataName names.
TEST_F(TForm1Fixture, EverySkinnedControlOfTheWindowFindsItsDescriptionInEverySkin) {
    ASSERT_EQ(Form->lxCompressedSkinList1->Skins()->Count(), 11);
    for (int skin = 0; skin < 11; ++skin) {
        SCOPED_TRACE(skin);
        ASSERT_TRUE(Form->ApplySkin(skin)) << StatusText();
        EXPECT_EQ(Form->lxLumivex1->SkinData(), Form->lxSkinData1);
        // The player's screen is the one exception: the player paints it, on black.
        EXPECT_EQ(ControlsPaintingBuiltIn(Form, Form->lxSkinData1),
                  std::vector<std::string>{"Panel6 (TlxSkinPanel): no description \"\""});
    }
}

// The dark skins reach the file list: the empty list's placeholder on the
// panel's colour, the rows, their grid lines, header and selection in the
// skin's colours, and the disabled commands' glyphs in the skin's disabled
// caption colour.
TEST_F(TForm1Fixture, TheFileListEmptyAndWithRowsInTheDarkSkins) {
    const int skins[] = {2, 9};
    for (int skin : skins) {
        ASSERT_TRUE(Form->ApplySkin(skin)) << StatusText();
        Session.Pump();
        EXPECT_TRUE(MatchesGolden(Session.WindowShot(Form->Handle()),
                                  "app/TForm1/skin" + std::to_string(skin) + "-empty"));
    }
    const char* clips[] = {"clip.mkv", "clip_1s.mkv", "long_20s.mkv"};
    for (const char* clip : clips)
        AddThroughTheMenu(FixturePath(clip));
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 3) << StatusText();
    // The input column shows where the fixtures are; the shots show one place.
    for (int i = 0; i < 3; ++i)
        Form->lvFiles->Items()->Item(i)->SetCaption(std::string("/videos/") + clips[i]);
    for (int skin : skins) {
        ASSERT_TRUE(Form->ApplySkin(skin)) << StatusText();
        Session.Pump();
        EXPECT_TRUE(MatchesGolden(Session.WindowShot(Form->Handle()),
                                  "app/TForm1/skin" + std::to_string(skin) + "-rows"));
    }
}

// A skin change leaves the work alone: rows, selection and boxes stay, and
// the conversion running meanwhile completes.
TEST_F(TForm1Fixture, SwitchingSkinsDuringARunChangesNoRowAndTheRunCompletes) {
    AddThroughTheMenu(FixturePath("long_20s.mkv"));
    AddThroughTheMenu(FixturePath("clip.mkv"));
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 2) << StatusText();
    ClickOn(Form->lxSkinButton2);
    ASSERT_EQ(Form->Controller().State(), TRunState::Converting);
    ASSERT_TRUE(Session.RunUntil(
        [&] { return Form->lvFiles->Items()->Item(0)->SubItems()->Strings(fcProgress - 1) != "0%"; }, 60000));

    // Everything but the progress and time columns, the selection and the boxes.
    const auto work = [&] {
        std::vector<std::string> cells;
        for (int row = 0; row < Form->lvFiles->Items()->Count(); ++row) {
            TListItem* item = Form->lvFiles->Items()->Item(row);
            cells.push_back(item->Caption());
            for (int c = 0; c < item->SubItems()->Count(); ++c)
                if (c + 1 < fcProgress || c + 1 > fcCurrentSize)
                    cells.push_back(item->SubItems()->Strings(c));
        }
        cells.push_back("selected " + std::to_string(Form->lvFiles->ItemIndex()));
        for (TlxSkinComboBox* box : {Form->lxSkinComboBox1, Form->lxSkinComboBox2, Form->lxSkinComboBox3,
                                     Form->lxSkinComboBox4, Form->lxSkinComboBox9, Form->lxSkinComboBox10,
                                     Form->lxSkinComboBox5, Form->lxSkinComboBox6, Form->lxSkinComboBox8})
            cells.push_back(box->Name() + " " + std::to_string(box->ItemIndex()));
        cells.push_back("profile " + std::to_string(Form->lxSkinOfficeComboBox1->ItemIndex()));
        cells.push_back("category " + std::to_string(Form->lxSkinImagesMenu1->ItemIndex()));
        return cells;
    };
    const std::vector<std::string> before = work();
    const std::string progressBefore = Form->lvFiles->Items()->Item(0)->SubItems()->Strings(fcProgress - 1);
    for (int skin : {3, 10, 5, 0}) {
        SCOPED_TRACE(skin);
        ASSERT_TRUE(Form->ApplySkin(skin)) << StatusText();
        Session.Pump();
        EXPECT_EQ(work(), before);
        EXPECT_EQ(Form->Controller().State(), TRunState::Converting);
        EXPECT_TRUE(Form->lxSkinButton10->Enabled()) << "stop";
        EXPECT_FALSE(Form->lxSkinButton2->Enabled()) << "start";
        // Nothing that rewrites a row of the run is offered.
        EXPECT_FALSE(Form->lxSkinMenuSpeedButton2->Enabled()) << "category";
        EXPECT_FALSE(Form->lxSkinOfficeComboBox1->Enabled()) << "profile";
    }
    ASSERT_EQ(Form->Controller().State(), TRunState::Converting) << "the switches took the whole run";

    ASSERT_TRUE(Session.RunUntil([&] { return Form->Controller().State() == TRunState::Finished; }, 180000))
        << StatusText();
    EXPECT_NE(progressBefore, "100%");
    for (int row = 0; row < 2; ++row) {
        TListItem* item = Form->lvFiles->Items()->Item(row);
        EXPECT_EQ(item->SubItems()->Strings(fcProgress - 1), "100%");
        const std::string output = item->SubItems()->Strings(fcOutputFile - 1);
        EXPECT_TRUE(std::filesystem::exists(Folder.Path() + "out/" + output)) << output;
    }
    EXPECT_EQ(Opened.size(), 1u) << "the after-run action, once";
    EXPECT_TRUE(Form->lxSkinMenuSpeedButton2->Enabled()) << "category, after the run";
}

TEST_F(TForm1Fixture, RenamingEditsTheOutputNameInPlace) {
    AddThroughTheMenu(FixturePath("clip.mkv"));
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 1) << StatusText();
    ClickOn(Form->lxSkinSpeedButton5);
    ASSERT_TRUE(Form->edt->Visible());
    EXPECT_EQ(Form->edt->Text(), "clip");
    EXPECT_EQ(Form->edt->Left(), 80 + 70 + 70 + 2);
    // Leaving the box applies it.
    Form->edt->SetText("renamed");
    Form->lvFiles->SetFocus();
    Session.Pump();
    EXPECT_FALSE(Form->edt->Visible());
    EXPECT_EQ(Form->lvFiles->Items()->Item(0)->SubItems()->Strings(fcOutputFile - 1), "renamed.mp4");
}

// Output names the rename box cannot show as they are (line breaks, bytes
// that are not UTF-8), from inputs named so: a rename left as it was, by
// Enter or by a click on the list, keeps the name; "x" typed at the end keeps
// the bytes of the rest.
TEST_F(TForm1Fixture, ARenameKeepsTheBytesOfNamesTheBoxCannotShow) {
    std::filesystem::create_directories(Folder.Path() + "names");
    for (const TUnshownName& n : UnshownNames())
        Folder.Link(FixturePath("clip.mkv"), "names/" + n.Name + ".mkv");
    ClickOn(Form->lxSkinMenuSpeedButton1);
    ChooseFolder([&] { ClickMenuRow(2); }, Folder.Path() + "names");
    ASSERT_EQ(Form->lvFiles->Items()->Count(), static_cast<int>(UnshownNames().size())) << StatusText();
    auto output = [&](int ARow) {
        return Form->lvFiles->Items()->Item(ARow)->SubItems()->Strings(fcOutputFile - 1);
    };
    for (const TUnshownName& n : UnshownNames()) {
        SCOPED_TRACE(::testing::PrintToString(n.Name));
        int row = -1;
        for (int i = 0; i < Form->lvFiles->Items()->Count(); ++i)
            if (output(i) == n.Name + ".mp4") row = i;
        ASSERT_GE(row, 0);
        const TRect r = Form->lvFiles->ItemRect(row);
        const TPoint firstCell = Form->lvFiles->ClientToScreen({20, (r.Top + r.Bottom) / 2});
        const std::pair<const char*, std::function<void()>> leaves[] = {
            {"Enter", [&] { Session.Key(VK_RETURN); }},
            {"a click on the list", [&] { Session.Click(firstCell); }},
        };
        for (const auto& [how, leave] : leaves) {
            SCOPED_TRACE(how);
            Session.Click(firstCell);
            ClickOn(Form->lxSkinSpeedButton5);
            ASSERT_TRUE(Form->edt->Visible());
            EXPECT_EQ(Form->edt->Text(), n.Shown);
            leave();
            Session.Pump();
            EXPECT_FALSE(Form->edt->Visible());
            EXPECT_EQ(output(row), n.Name + ".mp4");
            EXPECT_EQ(Form->Controller().Files().Row(row).Output.FileName,
                      Folder.Path() + "out/" + n.Name + ".mp4");
        }
        Session.Click(firstCell);
        ClickOn(Form->lxSkinSpeedButton5);
        Session.Key(VK_END);
        Session.Type("x");
        Session.Key(VK_RETURN);
        Session.Pump();
        EXPECT_EQ(output(row), n.WithX + ".mp4");
    }
}

// A rename typed in a dialog's list or tree and never confirmed is not
// carried out when the program is told to quit: a signal closes the main
// window as its close box does.
TEST_F(TForm1Fixture, ARenameInTheOpenDialogNeverConfirmedIsNotCarriedOutOnQuitting) {
    QuitWhileRenaming(0, [&](TCustomForm* box) {
        auto* dialog = dynamic_cast<TlxOpenDlgForm*>(box);
        ASSERT_NE(dialog, nullptr);
        TypeInto(dialog->FileNameEdit, QuitFolder());
        TlxCustomShellListView* list = dialog->FileListView;
        int row = -1;
        for (size_t i = 0; i < list->Folders().size(); ++i)
            if (list->Folders()[i].DisplayName == "keep.mkv") row = static_cast<int>(i);
        ASSERT_GE(row, 0);
        list->SetFocus();
        list->SetItemIndex(row);
        Session.Key(VK_F2);
        Session.Pump();
        Session.RunUntil([] { return TDoorQuestion::Pending() == 0; }, 60000);
        ASSERT_TRUE(list->LabelEditor()->Editing());
    });
}

TEST_F(TForm1Fixture, ARenameInTheFolderDialogNeverConfirmedIsNotCarriedOutOnQuitting) {
    QuitWhileRenaming(2, [&](TCustomForm* box) {
        auto* dialog = dynamic_cast<TlxSelDirDlgForm*>(box);
        ASSERT_NE(dialog, nullptr);
        dialog->DirTreeView->SetPath(QuitFolder() + "keep");
        dialog->DirTreeView->SetFocus();
        Session.Key(VK_F2);
        Session.Pump();
        Session.RunUntil([] { return TDoorQuestion::Pending() == 0; }, 60000);
        ASSERT_TRUE(dialog->DirTreeView->LabelEditor()->Editing());
    });
}

// A rename that is refused, emptied or given up ends: the box goes, the row
// keeps its name, and the next rename starts from that name.
TEST_F(TForm1Fixture, ARefusedEmptiedOrCancelledRenameClosesItsBoxAndKeepsTheName) {
    AddThroughTheMenu(FixturePath("clip.mkv"));
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 1) << StatusText();
    const TRect row = Form->lvFiles->ItemRect(0);
    const TPoint firstCell = Form->lvFiles->ClientToScreen({20, (row.Top + row.Bottom) / 2});
    const struct {
        const char* Typed;
        std::function<void()> Leave;
        const char* How;
    } cases[] = {
        {"../x", [&] { Session.Click(firstCell); }, "a click on the list"},
        {"../x", [&] { Session.Key(VK_RETURN); }, "Enter"},
        {"../x", [&] { Session.Key(VK_ESCAPE); }, "Escape"},
        {"movie", [&] { Session.Key(VK_ESCAPE); }, "Escape"},
        {"", [&] { Session.Key(VK_ESCAPE); }, "Escape"},
        {"", [&] { Session.Click(firstCell); }, "a click on the list"},
        {"", [&] { Session.Key(VK_RETURN); }, "Enter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + ", " + c.How);
        ClickOn(Form->lxSkinSpeedButton5);
        ASSERT_TRUE(Form->edt->Visible());
        EXPECT_EQ(Form->edt->Text(), "clip");
        Form->edt->SetText("");
        Session.Type(c.Typed);
        c.Leave();
        Session.Pump();
        EXPECT_FALSE(Form->edt->Visible());
        EXPECT_TRUE(Form->lvFiles->Focused());
        EXPECT_EQ(Form->lvFiles->Items()->Item(0)->SubItems()->Strings(fcOutputFile - 1), "clip.mp4");
    }
}

TEST_F(TForm1Fixture, TheWholeWindowIsCentredOnTheScreen) {
    const TRect r = Form->BoundsRect();
    EXPECT_EQ(r.Width(), 870 + 8) << "the client size inside the frame";
    EXPECT_EQ(r.Left, Screen->Width() / 2 - r.Width() / 2);
    EXPECT_EQ(r.Top, Screen->Height() / 2 - r.Height() / 2);
}

// On a screen smaller than the window its top-left corner stays on the work
// area: the caption's system button and the whole menu bar can be reached.
TEST_F(TForm1Fixture, OnASmallScreenTheCaptionAndMenuBarStayOnTheWorkArea) {
    Session.Backend().SetMonitors({{Rect(0, 0, 800, 600), Rect(0, 0, 800, 570), true}});
    Recreate("0");
    EXPECT_EQ(Form->Left(), 0);
    EXPECT_GE(Form->Top(), 0);
    EXPECT_LE(Form->Top() + Form->Height(), 570);
    TlxSkinMainMenuBar* bar = Form->lxSkinMainMenuBar1;
    const TPoint barLeft = bar->ClientToScreen({0, 0});
    EXPECT_GE(barLeft.X, 0);
    EXPECT_LE(bar->ClientToScreen({bar->Items(bar->ItemCount() - 1)->ObjectRect.Right, 0}).X, 800);
}

TEST_F(TForm1Fixture, ACommandsHintGoesWhenTheMouseLeavesIt) {
    // Off the window and onto its frame, where no control clears it.
    for (const TPoint away : {TPoint{2, 2}, Form->ClientToScreen({Form->ClientWidth() / 2, -10})}) {
        Session.MouseMove(Centre(Form->lxSkinButton9));
        Session.Pump();
        ASSERT_EQ(StatusText(), "软件皮肤设置");
        Session.MouseMove(away);
        Session.Pump();
        EXPECT_EQ(StatusText(), "") << away.X << "," << away.Y;
    }
}

TEST_F(TForm1Fixture, AnIdleWindowSleeps) {
    // The pointer passes over the frame's buttons and the commands, then
    // another program takes the focus.
    const TRect r = Form->BoundsRect();
    for (const TPoint p : {TPoint{r.Right - 10, r.Top + 10}, TPoint{r.Right - 40, r.Top + 10},
                           Centre(Form->lxSkinButton9), Centre(Form->lvFiles)}) {
        Session.MouseMove(p);
        Session.Advance(200);
    }
    TRawInput away;
    away.Kind = TRawInputKind::riAppDeactivate;
    QueueRawInput(away);
    Session.MouseMove({2, 2});
    Session.Advance(1000); // what is under way ends
    EXPECT_EQ(Session.Advance(10000), 0) << "timer wake-ups in 10 s";
}

// A failed row's box closed with Enter leaves the keyboard on the file list:
// a second Enter must not reach a command that empties it.
TEST_F(TForm1Fixture, EnterAfterAFailureBoxLeavesTheListWhole) {
    AddThroughTheMenu(FixturePath("clip.mkv"));
    ASSERT_EQ(Form->lvFiles->Items()->Count(), 1) << StatusText();
    // The AMR profile of "更多音频", which this system cannot encode.
    Form->Controller().lxSkinImagesMenu1Change(25);
    Form->Controller().lxSkinOfficeComboBox1Change(12);
    ASSERT_EQ(Form->lvFiles->Items()->Item(0)->SubItems()->Strings(fcOutputFile - 1), "clip.amr");
    bool boxShown = false;
    WhenModalShows([&](TCustomForm*) {
        boxShown = true;
        Session.Key(VK_RETURN);
        Session.Pump();
    });
    ClickOn(Form->lxSkinButton2);
    ASSERT_TRUE(Session.RunUntil([&] { return Form->Controller().State() == TRunState::Finished; }, 120000))
        << StatusText();
    Session.Pump();
    ASSERT_TRUE(boxShown);
    EXPECT_TRUE(Form->lvFiles->Focused());
    Session.Key(VK_RETURN);
    Session.Pump();
    EXPECT_EQ(Form->lvFiles->Items()->Count(), 1);
}

// More rows than the list shows: a skinned bar beside it, exactly while the
// rows do not fit, that follows the list and scrolls it to the last row.
TEST_F(TForm1Fixture, TheFileListScrollsByItsBarWhileItsRowsDoNotFit) {
    const std::string media = Folder.Path() + "many";
    std::filesystem::create_directories(media);
    for (int i = 0; i < 16; ++i)
        Folder.Link(FixturePath("clip.mkv"), "many/clip" + std::to_string(10 + i) + ".mkv");
    ClickOn(Form->lxSkinMenuSpeedButton1);
    ChooseFolder([&] { ClickMenuRow(2); }, media);
    TlxSkinListView* list = Form->lvFiles;
    ASSERT_EQ(list->Items()->Count(), 16) << StatusText();
    TlxSkinScrollBar* bar = list->VScrollBar();
    ASSERT_NE(bar, nullptr) << "the list has no bar";
    for (int skin : {0, 2, 9}) {
        SCOPED_TRACE(skin);
        ASSERT_TRUE(Form->ApplySkin(skin)) << StatusText();
        list->SetFocus();
        Session.Key(VK_HOME);
        Session.Pump();
        ASSERT_EQ(list->TopIndex(), 0);
        ASSERT_TRUE(bar->Visible());
        EXPECT_EQ(bar->Position(), 0);
        EXPECT_EQ(bar->Parent(), list->Parent());
        EXPECT_EQ(bar->Left(), list->Left() + list->Width()) << "beside the list, not over its rows";
        // The thumb dragged to the bar's end shows the last row whole.
        const TRect thumb = bar->Part(TlxSkinScrollBar::ThumbPart).R;
        const TPoint from =
            bar->ClientToScreen({(thumb.Left + thumb.Right) / 2, (thumb.Top + thumb.Bottom) / 2});
        Session.Drag(from, {from.X, bar->ClientToScreen({0, bar->Height() + 40}).Y});
        Session.Pump();
        EXPECT_GE(list->TopIndex() + list->ItemsPerPage(), 16);
        EXPECT_LE(list->ItemRect(15).Bottom, list->ClientHeight());
        // The list scrolled by keys moves the thumb back.
        list->SetFocus();
        Session.Key(VK_HOME);
        Session.Pump();
        EXPECT_EQ(bar->Position(), 0);
    }
    // Rows that all fit need no bar; one more brings it back.
    const int perPage = list->ItemsPerPage();
    while (list->Items()->Count() > perPage) {
        ClickOn(Form->lxSkinSpeedButton1); // 删除
        EXPECT_EQ(bar->Visible(), list->Items()->Count() > perPage) << list->Items()->Count() << " rows";
    }
    ClickOn(Form->lxSkinSpeedButton2); // 清空
    EXPECT_FALSE(bar->Visible());
}

// A size forced on the window (a window manager that ignores its fixed
// size) is the size its frame is drawn at: its corner where the window now
// ends, no part left unpainted, and its shape the whole window.
TEST_F(TForm1Fixture, ASizeForcedOnTheWindowIsTheSizeItsFrameIsDrawnAt) {
    const TRect before = Form->BoundsRect();
    const auto corner = [&](const TBitmap& AShot) {
        std::vector<uint32_t> pixels;
        for (int y = AShot.Height() - 12; y < AShot.Height(); ++y)
            for (int x = AShot.Width() - 12; x < AShot.Width(); ++x)
                pixels.push_back(AShot.ScanLine(y)[x] & 0xFFFFFF);
        return pixels;
    };
    const auto cornerBefore = corner(Session.WindowShot(Form->Handle()));
    SetWindowPos(Form->Handle(), nullptr, before.Left, before.Top, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    Session.Pump();
    ASSERT_EQ(Form->BoundsRect(), Bounds(before.Left, before.Top, 1000, 700));
    EXPECT_EQ(corner(Session.WindowShot(Form->Handle())), cornerBefore);
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(Form->Handle(), shape), RGN_ERROR);
    TRect box;
    GetRgnBox(shape, &box);
    DeleteObject(shape);
    EXPECT_EQ(box, Rect(0, 0, 1000, 700));
}

// The category button's and the gear's status texts go when the pointer
// leaves the window from them, also after their popup was dropped and
// closed with the keyboard while the pointer rested on them.
TEST_F(TForm1Fixture, AHintGoesWhenThePointerLeavesTheWindowAfterItsPopupClosed) {
    auto* gear = dynamic_cast<TControl*>(Form->FindComponent("lxSkinLinkImage6"));
    ASSERT_NE(gear, nullptr);
    for (TControl* button : {static_cast<TControl*>(Form->lxSkinMenuSpeedButton2), gear}) {
        for (bool popup : {false, true}) {
            SCOPED_TRACE(button->Name() + (popup ? ", after its popup" : ""));
            Session.MouseMove(Centre(button));
            Session.Pump();
            ASSERT_NE(StatusText(), "");
            if (popup) {
                const size_t windows = Session.Backend().Stack().size();
                Session.Click(Centre(button));
                Session.Pump();
                ASSERT_GT(Session.Backend().Stack().size(), windows) << "no popup";
                Session.Key(VK_ESCAPE);
                Session.Pump();
            }
            Session.MouseMove({2, 2});
            Session.Pump();
            EXPECT_EQ(StatusText(), "");
        }
    }
}

// Tab goes round every command of the window in the order of the work (add,
// the list and its commands, the output format, start, the preview), from
// 添加文件, which has the focus when the window opens and again after the
// open dialog was cancelled; every stop shows that it has the focus, the
// empty list through the picture over it, in the light, the amber and a dark
// skin.
TEST_F(TForm1Fixture, TabReachesEveryCommandInTheOrderOfTheWorkAndEachShowsTheFocus) {
    EXPECT_EQ(FocusedControl(), Form->lxSkinMenuSpeedButton1);
    ClickOn(Form->lxSkinMenuSpeedButton1);
    WhenModalShows([&](TCustomForm* box) {
        auto* dialog = dynamic_cast<TlxOpenDlgForm*>(box);
        ASSERT_NE(dialog, nullptr);
        ClickOn(dialog->CancelButton);
    });
    ClickMenuRow(0);
    EXPECT_EQ(FocusedControl(), Form->lxSkinMenuSpeedButton1) << "not the skin button";
    EXPECT_FALSE(Form->lxSkinButton9->Focused());

    const std::vector<std::string> preview = {"lxSkinSlider1",    "lxSkinLinkImage1", "lxSkinLinkImage2",
                                              "lxSkinLinkImage3", "lxSkinLinkImage4", "lxSkinLinkImage5",
                                              "lxSkinLinkImage6"};
    std::vector<std::string> empty = {
        "lxSkinMenuSpeedButton1", "lxSkinButton9",          "lxSkinButton24",        "lvFiles",
        "lxSkinPageControl1",     "lxSkinMenuSpeedButton2", "lxSkinOfficeComboBox1", "lxSkinLinkLabel1"};
    empty.insert(empty.end(), preview.begin(), preview.end());
    for (int skin : {0, 4, 2}) {
        SCOPED_TRACE(skin);
        ASSERT_TRUE(Form->ApplySkin(skin));
        Session.Pump();
        EXPECT_EQ(TabRound(), empty);
    }
    AddFolderOf(3);
    Form->lxSkinMenuSpeedButton1->TabStopWindow()->SetFocus();
    std::vector<std::string> listed = {
        "lxSkinMenuSpeedButton1", "lxSkinButton7",         "lxSkinButton8",
        "lxSkinButton9",          "lxSkinButton24",        "lvFiles",
        "lxSkinSpeedButton1",     "lxSkinSpeedButton2",    "lxSkinSpeedButton3",
        "lxSkinSpeedButton4",     "lxSkinSpeedButton5",    "lxSkinPageControl1",
        "lxSkinMenuSpeedButton2", "lxSkinOfficeComboBox1", "lxSkinLinkLabel1",
        "lxSkinButton2"};
    listed.insert(listed.end(), preview.begin(), preview.end());
    EXPECT_EQ(TabRound(), listed);
}

// On the 其他设置 page Tab goes from the page tabs to the real-time preview's
// check box, which shows the focus and is ticked by Space.
TEST_F(TForm1Fixture, TabReachesTheOtherSettingsCheckBoxWhichSpaceTicks) {
    TlxSkinCheckRadioBox* box = Form->lxSkinCheckRadioBox8;
    Form->lxSkinPageControl1->SetActivePageIndex(5);
    Form->lxSkinPageControl1->SetFocus();
    Session.Pump();
    const std::vector<uint32_t> unfocused = ShownPixels(box);
    Session.Key(VK_TAB);
    Session.Pump();
    ASSERT_EQ(FocusedControl(), box);
    EXPECT_TRUE(ShownPixels(box) != unfocused) << "the box shows the focus";
    ASSERT_FALSE(box->Checked());
    Session.Key(VK_SPACE);
    Session.Pump();
    EXPECT_TRUE(box->Checked());
}

// Space or Enter on a windowless command reached by Tab is its click: the
// category button opens its menu, 下移 moves the row, the link opens.
TEST_F(TForm1Fixture, SpaceOrEnterOnACommandReachedByTabActs) {
    Form->lxSkinMenuSpeedButton2->TabStopWindow()->SetFocus();
    Session.Key(VK_SPACE);
    Session.Pump();
    EXPECT_NE(Form->lxSkinImagesMenu1->PopupWindow(), nullptr) << "the category menu opens";
    Session.Key(VK_ESCAPE);
    Session.Pump();
    AddFolderOf(2);
    Form->lvFiles->SetItemIndex(0);
    Form->Controller().lvFilesSelectItem(0);
    Form->lxSkinSpeedButton3->TabStopWindow()->SetFocus();
    Session.Key(VK_RETURN);
    Session.Pump();
    EXPECT_EQ(Form->lvFiles->ItemIndex(), 1) << "下移 moved the row";
    Opened.clear();
    auto* link = dynamic_cast<TlxSkinLinkLabel*>(Form->FindComponent("lxSkinLinkLabel1"));
    ASSERT_NE(link, nullptr);
    link->TabStopWindow()->SetFocus();
    Session.Key(VK_SPACE);
    Session.Pump();
    EXPECT_EQ(Opened, (std::vector<std::string>{"https://duvavudezaruvove.example.com/"}))
        << "the link opens";
}

// A row moved by 上移 or 下移 past the rows in view takes the list with it.
TEST_F(TForm1Fixture, ARowMovedOutOfViewTakesTheListWithIt) {
    AddFolderOf(16);
    TlxSkinListView* list = Form->lvFiles;
    list->SetFocus();
    Session.Key(VK_HOME);
    Session.Pump();
    ASSERT_EQ(list->ItemIndex(), 0);
    ASSERT_LT(list->ItemsPerPage(), 16);
    auto inView = [&](int ARow) {
        const TRect r = list->ItemRect(ARow);
        return r.Top >= 0 && r.Bottom <= list->ClientHeight();
    };
    for (int i = 0; i < 15; ++i) {
        ClickOn(Form->lxSkinSpeedButton3); // 下移
        ASSERT_EQ(list->ItemIndex(), i + 1);
        EXPECT_TRUE(inView(i + 1)) << "row " << i + 1 << " left the view";
    }
    for (int i = 15; i > 0; --i) {
        ClickOn(Form->lxSkinSpeedButton4); // 上移
        EXPECT_TRUE(inView(i - 1)) << "row " << i - 1 << " left the view";
    }
    EXPECT_EQ(list->TopIndex(), 0);
}

// A row fails as the user clicks the close button: its failure box comes
// between the press and the release, which reaches the box's loop, not the
// button. Once the box is closed the window closes (the program's main
// window: the program ends). The window stayed, the button drawn pressed,
// and nothing said the close had not happened.
TEST_F(TForm1Fixture, AClickOnTheCloseButtonThatAFailureBoxCutsShortClosesTheWindowAfterTheBox) {
    Form->Free();
    Application->CreateForm(Form);
    ASSERT_EQ(Application->MainForm(), Form);
    Form->Show();
    Session.Pump();
    TlxSkinStdButtonObject* close = nullptr;
    for (int i = 0; i < Form->lxLumivex1->ObjectCount(); ++i)
        if (auto* b = dynamic_cast<TlxSkinStdButtonObject*>(Form->lxLumivex1->Objects(i));
            b && b->Command == cmClose)
            close = b;
    ASSERT_NE(close, nullptr);
    TRect window;
    GetWindowRect(Form->Handle(), window);
    const TRect r = close->ObjectRect;
    const TPoint at{window.Left + (r.Left + r.Right) / 2, window.Top + (r.Top + r.Bottom) / 2};
    Session.MouseMove(at);
    Session.MouseDown(at);
    Session.Pump();
    ASSERT_TRUE(close->Down());
    bool closedDuringTheBox = false;
    bool shown = false;
    // Left in place until the case ends: a handler that took itself away
    // would free what it still reads.
    Application->OnIdle = [&](TObject*, bool& Done) {
        Done = shown;
        if (shown) return;
        Session.Skip(5);
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* box = dynamic_cast<TlxMessageForm*>(Screen->Forms(i));
                box && box->Visible() && box->ModalResult() == mrNone) {
                shown = true;
                Session.MouseUp(at);
                Session.Pump();
                closedDuringTheBox = Application->Terminated();
                box->SetModalResult(mrOk);
                return;
            }
    };
    // The failure's box, raised by the run's queued report.
    QueueInMainThread([] {
        auto* box = new TlxSkinMessage(Application);
        box->MessageDlg2("无法转换 noise.mkv：文件已损坏或格式不受支持", "DuvavudeZaruvove", mtWarning,
                         TMsgDlgButtons{mbOK}, 0);
        box->Free();
    });
    Session.Pump();
    Application->OnIdle = nullptr;
    EXPECT_TRUE(shown);
    EXPECT_FALSE(closedDuringTheBox) << "the box was cut short";
    EXPECT_TRUE(Application->Terminated()) << "the window stayed";
    EXPECT_FALSE(close->Down());
}
