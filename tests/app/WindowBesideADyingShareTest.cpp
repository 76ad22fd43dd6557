// The main window beside a share the user reaches by a link in home
// (~/nas -> the share), which stops answering just as a use case reaches
// it: the start, each add dialog, a settings write, a run's commands and the
// preview. In every case the GUI thread comes back to the user within the
// file door's bound, makes no file-system call of its own on the share or
// in home, and the user is told where the window tells such things. Each
// case runs in a process and mount namespace of its own.

#include "app/TForm1Preview.h"
#include "app/conversion/FileRowColumns.h"
#include "media/TFFmpegLoader.h"
#include "platform/sys/TFileDoor.h"
#include "platform/vcl/TMenu.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/controls/TlxSkinCustomListView.h"
#include "skin/controls/TlxSkinCustomSlider.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/dialogs/message/TlxMessageForm.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "skin/dialogs/shell/TlxCustomShellListView.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "skin/engine/SkinData.h"
#include "tests/app/TForm1Fixture.h"
#include "tests/support/HungMount.h"
#include "tests/support/THungMountWatchdog.h"
#include "tests/support/WithoutBreaks.h"
#include "tests/support/guifilecalls/GuiFileCalls.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// How long the GUI thread may be away from the user over one step while
// the share hangs: the door's bound, and as much again for the step's own
// work on a loaded machine. A step that waits on the share takes the
// watchdog's minute.
constexpr auto StepBound = std::chrono::milliseconds(2 * TFileDoor::AnswerMs);

std::string FixtureBytes(const char* AName) {
    std::ifstream in(FixturePath(AName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TWindowBesideADyingShare;

// One use case: what is made before the window is (none: nothing), what the
// user does, hanging the share at its moment and returning what the user
// was told, and a text that must be in it ("" where the case checks its own).
struct TUseCase {
    const char* Name;
    void (*Setup)(TWindowBesideADyingShare&);
    std::string (*Act)(TWindowBesideADyingShare&);
    const char* Told;
};

class TWindowBesideADyingShare : public TForm1Fixture, public ::testing::WithParamInterface<TUseCase> {
public:
    static std::vector<TUseCase> UseCases();

protected:
    // A step of the user's on a modal form of the dialogs.
    struct TStep {
        std::function<bool(TCustomForm*)> Matches;
        std::function<void(TCustomForm*)> Act;
    };
    template <class F> static TStep On(std::function<void(F*)> AAct) {
        return {[](TCustomForm* f) { return dynamic_cast<F*>(f) != nullptr; },
                [AAct](TCustomForm* f) { AAct(static_cast<F*>(f)); }};
    }
    static TStep CancelAnyModal() {
        return {[](TCustomForm* f) { return f->FormState().Contains(fsModal); },
                [](TCustomForm* f) { f->SetModalResult(mrCancel); }};
    }

    void SetUp() override {
        if (!(Mounting = StartMountCase())) return;
        TFileDoor::Instance().ReopenMountTable();
        Share = std::make_unique<THungMount>(
            Folder.Path() + "share",
            std::vector<TFuseEntry>{{"videos/clip.mkv", FixtureBytes("clip.mkv")},
                                    {"videos/long.mkv", FixtureBytes("long_20s.mkv")},
                                    {"out", "", true},
                                    {"option.ini", "[OutPath]\r\nOutPath=" + Folder.Path() + "out\r\n"}});
        ASSERT_EQ(Share->Error(), "");
        TForm1Fixture::SetUp();
    }
    void BeforeWindow() override {
        Home = Folder.Path() + "home";
        Nas = Home + "/nas";
        ASSERT_EQ(symlink(Share->MountPoint().c_str(), Nas.c_str()), 0);
        Listen();
        if (GetParam().Setup) GetParam().Setup(*this);
    }
    void TearDown() override {
        if (!Mounting) return;
        StopWatchingGuiFileCalls();
        Watchdog.reset();
        // The window goes on a share that answers: what it left held ends.
        Share->Answer();
        TForm1Fixture::TearDown();
    }

    // The share stops answering; from here on each of the GUI thread's
    // stretches away from the user is timed and its own calls noted.
    void Hang() {
        Share->Hang();
        Watchdog = std::make_unique<THungMountWatchdog>(*Share);
        WatchGuiFileCalls(Share->MountPoint());
        WatchGuiFileCalls(Home);
        Hung = true;
        LastBeat = Clock::now();
    }
    // The GUI thread is with the user again.
    void Beat() {
        const Clock::time_point now = Clock::now();
        if (Hung) Longest = std::max(Longest, now - LastBeat);
        LastBeat = now;
    }
    // One action of the user's at the window, timed from its start.
    void Do(const std::function<void()>& AAction) {
        Listen();
        LastBeat = Clock::now();
        AAction();
        Beat();
    }
    // The window served until ADone holds, each pass timed.
    bool ServeUntil(const std::function<bool()>& ADone, int AMs = 30000) {
        Listen();
        LastBeat = Clock::now();
        return Session.RunUntil(
            [&] {
                Beat();
                return ADone();
            },
            AMs);
    }
    // The steps the user takes on the modal forms the next actions show.
    void Script(std::vector<TStep> ASteps) {
        Steps = std::move(ASteps);
        Next = 0;
    }
    // The user watches the screen again (the fixture's own helpers take
    // the idle handler for their dialogs and leave none).
    void Listen() {
        Application->OnIdle = [this](TObject*, bool& Done) { UserIdle(Done); };
    }
    // The user at an idle moment: every message box is read and closed; the
    // next step acts on its form; a modal form no step comes for is
    // cancelled after a while, so a broken case fails instead of hanging.
    void UserIdle(bool& Done) {
        Done = false;
        Session.Skip(5);
        Beat();
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* box = dynamic_cast<TlxMessageForm*>(Screen->Forms(i));
                box && box->Visible() && box->ModalResult() == mrNone) {
                Boxes.push_back(box->Message->Caption());
                box->SetModalResult(mrOk);
                return;
            }
        if (!Acting && Next < Steps.size())
            for (int i = 0; i < Screen->FormCount(); ++i) {
                TCustomForm* f = Screen->Forms(i);
                if (f == Form || !f->Visible() || !f->HandleAllocated() || !Steps[Next].Matches(f)) continue;
                Acting = true;
                Idles = 0;
                Session.Pump();
                Steps[Next++].Act(f);
                Acting = false;
                Beat();
                return;
            }
        if (Acting || ++Idles < 2000) return;
        Idles = 0;
        for (int i = Screen->FormCount() - 1; i >= 0; --i)
            if (TCustomForm* f = Screen->Forms(i);
                f != Form && f->Visible() && f->FormState().Contains(fsModal)) {
                ADD_FAILURE() << "no step for " << f->ClassName() << " " << f->Caption();
                f->SetModalResult(mrCancel);
                return;
            }
    }
    std::string Told() const {
        std::string told;
        for (const std::string& box : Boxes)
            told += (told.empty() ? "" : " | ") + box;
        return told;
    }

    // ---- what the cases do

    // Opens the add menu's row AMenuRow (0: 添加一个文件, 2: 添加整个目录)
    // with the steps to take there.
    void OpenAddDialog(int AMenuRow, std::vector<TStep> ASteps) {
        Script(std::move(ASteps));
        Do([&] {
            ClickOn(Form->lxSkinMenuSpeedButton1);
            ClickMenuRow(AMenuRow);
            Session.Pump();
        });
    }
    void Cancel(TCustomForm* ADialog) {
        TControl* cancel = nullptr;
        if (auto* open = dynamic_cast<TlxOpenDlgForm*>(ADialog)) cancel = open->CancelButton;
        if (auto* folders = dynamic_cast<TlxSelDirDlgForm*>(ADialog)) cancel = folders->CancelButton;
        ASSERT_NE(cancel, nullptr);
        ClickOn(cancel);
    }
    // A step of the user's, timed as one action inside the dialog.
    void Press(const std::function<void()>& AInput) {
        Beat();
        AInput();
        Session.Pump();
        Beat();
    }
    // Types APath into the dialog's path box and presses Enter.
    void TypePath(TCustomForm* ADialog, const std::string& APath) {
        TlxSkinEdit* edit = nullptr;
        if (auto* open = dynamic_cast<TlxOpenDlgForm*>(ADialog)) edit = open->FileNameEdit;
        if (auto* folders = dynamic_cast<TlxSelDirDlgForm*>(ADialog)) edit = folders->DirEdit;
        ASSERT_NE(edit, nullptr);
        edit->SetFocus();
        edit->SetText(APath);
        Press([&] { Session.Key(VK_RETURN); });
        WaitForLooks();
    }
    // A dialog looks at what the user opened past its slice: the user waits
    // for what it says, the window serving meanwhile.
    void WaitForLooks() {
        Session.RunUntil(
            [this] {
                Beat();
                return TDoorQuestion::Pending() == 0;
            },
            60000);
    }
    // Clicks the open dialog's row of AName (double: opens it).
    void ClickRow(TlxCustomShellListView* AList, const std::string& AName, bool ADouble = false) {
        for (size_t i = 0; i < AList->Folders().size(); ++i)
            if (AList->Folders()[i].DisplayName == AName) {
                const TRect r = AList->ItemRect(static_cast<int>(i), drLabel);
                const TPoint at = AList->ClientToScreen({r.Left + 3, (r.Top + r.Bottom) / 2});
                Press([&] {
                    Session.Click(at);
                    if (ADouble) Session.Click(at);
                });
                WaitForLooks();
                return;
            }
        ADD_FAILURE() << AName << " is not listed";
    }
    static std::vector<std::string> Listed(TlxCustomShellListView* AList) {
        std::vector<std::string> names;
        for (const TShellItem& item : AList->Folders())
            names.push_back(item.DisplayName);
        return names;
    }
    // The open dialog shows ~/nas/videos with clip.mkv selected; then the
    // share stops answering and AAct acts on the list.
    std::string OnAShownFolder(const std::function<void(TlxCustomShellListView*)>& AAct) {
        OpenAddDialog(0, {On<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
                              TypePath(f, "~/nas/videos");
                              TlxCustomShellListView* list = f->FileListView;
                              const std::vector<std::string> shown = Listed(list);
                              EXPECT_EQ(shown, (std::vector<std::string>{"clip.mkv", "long.mkv"}));
                              if (shown.empty()) return Cancel(f);
                              ClickRow(list, "clip.mkv");
                              Hang();
                              AAct(list);
                              Session.Pump();
                              // What the command asked is answered at the door's bound.
                              WaitForLooks();
                          }),
                          On<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) { Cancel(f); })});
        return Told();
    }
    void ClickShellMenu(TlxCustomShellListView* AList, const char* AName) {
        TMenuItem* items = AList->ContextMenu()->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Items(i)->Name() == AName) return Press([&] { items->Items(i)->Click(); });
        ADD_FAILURE() << AName;
    }
    // option.ini a link onto the share: the user's settings kept there.
    void LinkSettingsOntoTheShare() {
        std::filesystem::remove(Folder.Path() + "option.ini");
        ASSERT_EQ(symlink((Nas + "/option.ini").c_str(), (Folder.Path() + "option.ini").c_str()), 0);
    }
    // The share stops answering and the user chooses a skin.
    void ChooseASkinOnceHung() {
        Hang();
        Form->lxSkinData1->SetSkinIndex(4); // as the skin dialog's choice leaves it
        Script({CancelAnyModal()});
        Do([&] {
            Form->N23Click(nullptr);
            Session.Pump();
        });
    }
    std::string Progress(int ARow) {
        return Form->lvFiles->Items()->Item(ARow)->SubItems()->Strings(fcProgress - 1);
    }
    // The long clip on the share is converting, its next read held by the
    // share; no preview reads it meanwhile.
    void HoldARow() {
        AddThroughTheMenu(Nas + "/videos/long.mkv");
        ASSERT_EQ(Form->lvFiles->Items()->Count(), 1) << StatusText();
        Form->lvFiles->SetItemIndex(-1);
        ClickOn(Form->lxSkinButton2);
        ASSERT_TRUE(Session.RunUntil([&] { return Progress(0) != "0%"; }, 60000)) << Progress(0);
        Hang();
        ASSERT_TRUE(Session.RunUntil([&] { return Share->HeldRequests() >= 1; }, 60000)) << Progress(0);
    }
    // The long clip on the share stands paused in the preview, a local clip
    // on the row above; the share stops answering and the user drags the
    // slider on to where nothing was read yet: the preview's read is held.
    void PreviewFromTheShare() {
        ASSERT_TRUE(FFLoader.Load(PlayerLibraries)) << FFLoader.LastErrMsg();
        AddThroughTheMenu(FixturePath("clip_1s.mkv"));
        AddThroughTheMenu(Nas + "/videos/long.mkv");
        ASSERT_EQ(Form->lvFiles->Items()->Count(), 2) << StatusText();
        ASSERT_EQ(Form->lvFiles->ItemIndex(), 1) << "the row just added";
        TCustomPlayer& player = Form->Preview().VIDedazu();
        ASSERT_TRUE(Session.RunUntil(
            [&] {
                const auto& log = Form->Controller().Log().Lines();
                return player.FileName() == Nas + "/videos/long.mkv" &&
                       std::find(log.begin(), log.end(), "Pause") != log.end();
            },
            60000))
            << player.FileName();
        Hang();
        TlxSkinSlider* slider = Form->lxSkinSlider1;
        const TRect thumb = slider->ThumbRect();
        const TPoint grip{(thumb.Left + thumb.Right) / 2, (thumb.Top + thumb.Bottom) / 2};
        Do([&] {
            Session.MouseDown(slider->ClientToScreen(grip));
            Session.MouseMove(slider->ClientToScreen(TPoint{grip.X + slider->Width() * 3 / 4, grip.Y}));
            Session.MouseUp(slider->ClientToScreen(TPoint{grip.X + slider->Width() * 3 / 4, grip.Y}));
            Session.Pump();
        });
        ASSERT_TRUE(Session.RunUntil([&] { return Share->HeldRequests() >= 1; }, 30000)) << "no read held";
    }

    bool Mounting = false;
    std::unique_ptr<THungMount> Share;
    std::unique_ptr<THungMountWatchdog> Watchdog;
    std::string Home, Nas;
    std::vector<std::string> Boxes;
    std::vector<TStep> Steps;
    size_t Next = 0;
    bool Acting = false;
    int Idles = 0;
    bool Hung = false;
    Clock::time_point LastBeat;
    Clock::duration Longest{};
};

std::vector<TUseCase> TWindowBesideADyingShare::UseCases() {
    using W = TWindowBesideADyingShare;
    return {
        {"StartUpWithTheOutputFolderOnTheShare",
         [](W& w) {
             w.Folder.Write("option.ini", "[OutPath]\nOutPath=" + w.Nas + "/out\n");
             w.Hang();
         },
         [](W& w) {
             // Said once the door has judged the folder, the window serving meanwhile.
             EXPECT_TRUE(w.ServeUntil([&] { return !w.Boxes.empty(); }));
             return w.Told();
         },
         "/home/nas/out（无响应）"},
        {"StartUpWithTheSettingsFileLinkedOntoTheShare",
         [](W& w) {
             w.LinkSettingsOntoTheShare();
             w.Hang();
         },
         [](W& w) {
             // Said once the door has judged the start's read, the window serving meanwhile.
             EXPECT_TRUE(w.ServeUntil([&] { return !w.Boxes.empty(); }));
             return w.Told();
         },
         "option.ini（无响应）已原样保留"},

        // 添加一个文件
        {"AddAFileOpensOnTheShareFolder", nullptr,
         [](W& w) {
             w.AddThroughTheMenu(w.Nas + "/videos/clip.mkv");
             w.Form->lvFiles->SetItemIndex(-1);
             w.Hang();
             std::string shown;
             w.OpenAddDialog(0, {On<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
                                 if (const TShellItem* folder = f->FileListView->RootFolder())
                                     shown = folder->Path;
                                 w.Cancel(f);
                             })});
             EXPECT_EQ(shown, w.Home) << "opens home";
             return w.Told();
         },
         ""},
        {"AddAFileBrowsesIntoTheShare", nullptr,
         [](W& w) {
             w.OpenAddDialog(0, {On<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
                                     w.Hang();
                                     w.ClickRow(f->FileListView, "nas", true);
                                 }),
                                 On<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) { w.Cancel(f); })});
             return w.Told();
         },
         "无响应"},
        {"AddAFileTypesAPathThroughTheLink", nullptr,
         [](W& w) {
             w.Hang();
             w.OpenAddDialog(0,
                             {On<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) { w.TypePath(f, "~/nas/videos"); }),
                              On<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) { w.Cancel(f); })});
             return w.Told();
         },
         "无响应"},
        {"AddAFileTypesAPathWithDoubledSlashes", nullptr,
         [](W& w) {
             w.Hang();
             w.OpenAddDialog(0, {On<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) {
                                     w.TypePath(f, w.Folder.Path() + "/home//nas//videos/clip.mkv");
                                 }),
                                 On<TlxOpenDlgForm>([&](TlxOpenDlgForm* f) { w.Cancel(f); })});
             return w.Told();
         },
         "无响应"},
        {"RenameByF2ThenEnterOnAShownFolder", nullptr,
         [](W& w) {
             return w.OnAShownFolder([&](TlxCustomShellListView*) {
                 w.Press([&] {
                     w.Session.Key(VK_F2);
                     w.Session.Pump();
                     w.Session.Key(VK_END);
                     w.Session.Type("x");
                     w.Session.Key(VK_RETURN);
                 });
             });
         },
         "没有响应"},
        {"RightClickOnAShownFolder", nullptr,
         [](W& w) {
             std::string menu;
             const std::string told = w.OnAShownFolder([&](TlxCustomShellListView* list) {
                 const TRect r = list->ItemRect(0, drLabel);
                 w.Press([&] {
                     w.Session.Click(list->ClientToScreen({r.Left + 3, (r.Top + r.Bottom) / 2}),
                                     TMouseButton::mbRight);
                 });
                 menu = list->ContextMenu()->Items()->Items(0)->Caption();
                 w.Press([&] { w.Session.Key(VK_ESCAPE); });
             });
             return menu + told;
         },
         "打开"},
        {"MoveToTrashOnAShownFolder", nullptr,
         [](W& w) {
             return w.OnAShownFolder(
                 [&](TlxCustomShellListView* list) { w.ClickShellMenu(list, "ShellTrash"); });
         },
         "没有响应"},
        {"NewFolderOnAShownFolder", nullptr,
         [](W& w) {
             return w.OnAShownFolder(
                 [&](TlxCustomShellListView* list) { w.ClickShellMenu(list, "ShellNewFolder"); });
         },
         "没有响应"},

        // 添加整个目录
        {"AddAFolderOpensOnTheShareFolder", nullptr,
         [](W& w) {
             w.ChooseFolder([&] { w.ClickOn(w.Form->lxSkinMenuSpeedButton1), w.ClickMenuRow(2); },
                            w.Nas + "/videos");
             EXPECT_EQ(w.Form->lvFiles->Items()->Count(), 2) << w.StatusText();
             w.Form->lvFiles->SetItemIndex(-1);
             w.Hang();
             std::string shown;
             w.OpenAddDialog(2, {On<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
                                 shown = f->DirEdit->Text();
                                 w.Cancel(f);
                             })});
             EXPECT_EQ(shown, w.Home) << "opens home";
             return w.Told();
         },
         ""},
        {"AddAFolderBrowsesIntoTheShare", nullptr,
         [](W& w) {
             std::string row;
             w.OpenAddDialog(2, {On<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
                                     TShellItem nas;
                                     nas.Path = w.Nas;
                                     const auto node = [&] {
                                         return f->DirTreeView->FindNodeByID(
                                             nas, f->DirTreeView->Items()->GetFirstNode());
                                     };
                                     // The link's row comes once its look does,
                                     // after home's own rows.
                                     w.ServeUntil([&] { return node() != nullptr; });
                                     if (!node()) return ADD_FAILURE() << "no row of nas";
                                     w.Hang();
                                     w.Press([&] { node()->SetSelected(true); });
                                     if (node()) w.Press([&] { node()->Expand(false); });
                                     // The looks answer once the door judges the share.
                                     w.ServeUntil([&] { return !w.Told().empty(); });
                                     if (node()) row = node()->Text();
                                 }),
                                 On<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) { w.Cancel(f); })});
             return row + " " + w.Told();
         },
         "无响应"},
        {"AddAFolderTypesAPathThroughTheLink", nullptr,
         [](W& w) {
             w.Hang();
             w.OpenAddDialog(
                 2, {On<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) { w.TypePath(f, "~/nas/videos"); }),
                     On<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) { w.Cancel(f); })});
             return w.Told();
         },
         "无响应"},
        {"AddAFolderTypesAPathWithDoubledSlashes", nullptr,
         [](W& w) {
             w.Hang();
             w.OpenAddDialog(2, {On<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) {
                                     w.TypePath(f, w.Folder.Path() + "/home//nas//videos");
                                 }),
                                 On<TlxSelDirDlgForm>([&](TlxSelDirDlgForm* f) { w.Cancel(f); })});
             return w.Told();
         },
         "无响应"},

        // The settings, the run, the preview
        {"ASkinChangeWrittenToTheSettingsFileOnTheShare", [](W& w) { w.LinkSettingsOntoTheShare(); },
         [](W& w) {
             w.ChooseASkinOnceHung();
             // Written off the window's path: told when the door gives it up.
             w.ServeUntil([&] { return !w.Told().empty(); });
             return w.Told();
         },
         "option.ini（无响应）已原样保留"},
        // The window closes while the skin chosen is still being written:
        // it goes at once; the close, the program's end held off, waits for
        // the share past the door's verdict on the write, and once the share
        // answers the skin lands and nothing is said against it. The close
        // said in a box that the setting might not be saved, and waited for
        // the user there, the window gone.
        {"ASkinChangeStillWrittenAsTheWindowCloses", [](W& w) { w.LinkSettingsOntoTheShare(); },
         [](W& w) {
             w.ChooseASkinOnceHung();
             EXPECT_TRUE(w.Boxes.empty()) << "the door had judged the write before the close";
             int working = 0;
             bool shown = false;
             w.Form->OnClosingWork = [&] {
                 ++working;
                 shown = shown || w.Form->Visible();
                 w.Beat();
                 if (w.Form->Settings().NotAnswering()) w.Share->Answer();
             };
             w.Do([&] { w.Form->Close(); });
             EXPECT_FALSE(w.Form->Visible());
             EXPECT_GT(working, 0) << "the program's end was not held off while the close worked";
             EXPECT_FALSE(shown) << "the window stayed while the write went on";
             w.Form->OnClosingWork = nullptr;
             EXPECT_NE(w.Share->ServedFile("option.ini").value_or("").find("SetSkin=4"), std::string::npos);
             EXPECT_TRUE(w.Boxes.empty()) << w.Told();
             return w.Told();
         },
         ""},
        {"StartWithTheOutputFolderOnTheShare",
         [](W& w) { w.Folder.Write("option.ini", "[OutPath]\nOutPath=" + w.Nas + "/out\n"); },
         [](W& w) {
             w.AddThroughTheMenu(FixturePath("clip.mkv"));
             w.Form->lvFiles->SetItemIndex(-1);
             w.Hang();
             w.Do([&] { w.ClickOn(w.Form->lxSkinButton2); });
             EXPECT_TRUE(w.ServeUntil([&] { return !w.Boxes.empty(); }));
             // Nothing ran: the commands are back, to start again once the share answers.
             EXPECT_TRUE(w.Form->lxSkinButton2->Enabled()) << "开始转换 is back";
             return w.Progress(0) + " " + w.StatusText() + " " + w.Told();
         },
         "无响应"},
        {"StopWhileARowsInputIsHeld", nullptr,
         [](W& w) {
             w.HoldARow();
             if (HasFatalFailure()) return std::string();
             w.Do([&] { w.ClickOn(w.Form->lxSkinButton10); });
             EXPECT_TRUE(w.ServeUntil([&] { return w.Form->Controller().State() == TRunState::Finished; }));
             EXPECT_TRUE(w.Form->lxSkinButton2->Enabled()) << "开始转换 is back";
             return w.Progress(0) + " " + w.Told();
         },
         HeldProgressText},
        {"CloseWhileARowsInputIsHeld", nullptr,
         [](W& w) {
             w.HoldARow();
             if (HasFatalFailure()) return std::string();
             w.Do([&] { w.Form->Close(); });
             EXPECT_FALSE(w.Form->Visible());
             return w.Told();
         },
         ""},
        {"ThePreviewOfAFileOnTheShareSwitchesToAnotherRow", nullptr,
         [](W& w) {
             w.PreviewFromTheShare();
             if (HasFatalFailure()) return std::string();
             w.Do([&] {
                 w.Form->lvFiles->SetItemIndex(0);
                 w.Session.Pump();
             });
             EXPECT_EQ(w.Form->Preview().VIDedazu().FileName(), FixturePath("clip_1s.mkv"));
             return w.Told();
         },
         ""},
        {"ThePreviewOfAFileOnTheShareCloses", nullptr,
         [](W& w) {
             w.PreviewFromTheShare();
             if (HasFatalFailure()) return std::string();
             w.Do([&] { w.Form->Close(); });
             EXPECT_FALSE(w.Form->Visible());
             return w.Told();
         },
         ""},
    };
}

void PrintTo(const TUseCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

std::string UseCaseName(const ::testing::TestParamInfo<TUseCase>& Info) {
    return Info.param.Name;
}

} // namespace

TEST_P(TWindowBesideADyingShare, TheWindowAnswersAndSaysWhatDoesNotAnswer) {
    if (!Mounting) return;
    Beat();
    const std::string told = GetParam().Act(*this);
    ASSERT_TRUE(Hung) << "the case never reached the share";
    EXPECT_FALSE(Watchdog->Stop()) << "the GUI thread waited until the share answered";
    EXPECT_LT(Longest, StepBound) << "the GUI thread was away "
                                  << std::chrono::duration_cast<std::chrono::milliseconds>(Longest).count()
                                  << " ms";
    EXPECT_EQ(TakeGuiFileCalls(), std::vector<std::string>{}) << "made by the GUI thread itself";
    EXPECT_NE(WithoutBreaks(told).find(WithoutBreaks(GetParam().Told)), std::string::npos) << told;
}

INSTANTIATE_TEST_SUITE_P(UseCases, TWindowBesideADyingShare,
                         ::testing::ValuesIn(TWindowBesideADyingShare::UseCases()), UseCaseName);
