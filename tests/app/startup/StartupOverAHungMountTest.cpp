// The start and the settings beside a mount that stops answering (a share
// whose server went away): the window never waits on it longer than the file
// door's bound, and the user is told in a box what does not answer.

#include "app/startup/TProgramStartup.h"

#include "app/TForm1.h"
#include "platform/sys/TFileDoor.h"
#include "platform/vcl/TApplication.h"
#include "skin/controls/TlxSkinStdLabel.h"
#include "skin/dialogs/message/TlxMessageForm.h"
#include "skin/engine/SkinData.h"
#include "tests/app/startup/StartupFixture.h"
#include "tests/support/HungMount.h"
#include "tests/support/THeldFolder.h"
#include "tests/support/THungMountWatchdog.h"
#include "tests/support/WithoutBreaks.h"
#include "tests/support/guifilecalls/GuiFileCalls.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// How long a step beside the hung mount may take: the door's bound, with
// room for a machine loaded by the tests beside (the step's own work takes
// seconds there); one that waits on the mount takes the watchdog's minute.
constexpr auto StepBound = std::chrono::milliseconds(TFileDoor::AnswerMs + 18000);

class StartupOverAHungMount : public StartupFixture {
protected:
    ~StartupOverAHungMount() override {
        Application->OnIdle = nullptr;
        for (TCustomForm* form :
             {static_cast<TCustomForm*>(Startup.Form6), static_cast<TCustomForm*>(Startup.Form5),
              static_cast<TCustomForm*>(Startup.Form2), static_cast<TCustomForm*>(Startup.Form1)})
            if (form) form->Free();
    }
    // The case's own mount at Folder/mnt, answering, holding AEntries.
    bool Mount(const std::vector<TFuseEntry>& AEntries = {}) {
        if (!StartMountCase()) return false;
        Hung = std::make_unique<THungMount>(Folder.Path() + "mnt", AEntries);
        EXPECT_EQ(Hung->Error(), "");
        return Hung->Error().empty();
    }
    // Every box shown is read and closed; any other modal form (the skin
    // dialog) is cancelled.
    void CloseBoxes() {
        Application->OnIdle = [this](TObject*, bool& Done) {
            Done = false;
            for (int i = 0; i < Screen->FormCount(); ++i) {
                TCustomForm* form = Screen->Forms(i);
                if (!form->Visible() || form == Startup.Form1 || form->ModalResult() != mrNone) continue;
                if (auto* box = dynamic_cast<TlxMessageForm*>(form)) {
                    Boxes.push_back(WithoutBreaks(box->Message->Caption()));
                    box->SetModalResult(mrOk);
                } else if (form->ClassName() != "TForm7") {
                    form->SetModalResult(mrCancel);
                }
            }
        };
    }
    // The start as far as the main window shown, its held notices served.
    void StartAndShow() {
        const Clock::time_point begin = Clock::now();
        ASSERT_TRUE(Startup.CreateForms());
        EXPECT_LT(Clock::now() - begin, StepBound) << "the start waited on the mount";
        Session.Advance(TProgramStartup::SplashMs);
        Startup.Form1->Show();
        Session.Pump();
    }
    // Empty while it cannot be read whole: a read on the share may meet the
    // file just as a write renames its new content over it.
    static std::string ReadText(const std::string& AName) {
        try {
            std::ifstream in(AName, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        } catch (const std::exception&) {
            return {};
        }
    }

    TProgramStartup Startup;
    std::unique_ptr<THungMount> Hung;
    std::vector<std::string> Boxes;
};

} // namespace

// The output folder lies on the mount: the window comes up all the same and
// says in a box that the folder does not answer, and what that means.
TEST_F(StartupOverAHungMount, AnOutputFolderThatDoesNotAnswerIsToldAndHoldsNoStart) {
    if (!Mount()) return;
    const std::string out = Hung->MountPoint() + "/out";
    Folder.Write("option.ini", "[OutPath]\nOutPath=" + out + "\n");
    Hung->Hang();
    THungMountWatchdog watchdog(*Hung);
    CloseBoxes();
    StartAndShow();
    // Said once the door has judged the folder, the window serving meanwhile.
    EXPECT_TRUE(Session.RunUntil([&] { return !Boxes.empty(); }, 30000));
    EXPECT_FALSE(watchdog.Stop()) << "the start waited until the mount answered";
    // Which folder, and in the user's words why: slow or not answering.
    EXPECT_EQ(Boxes,
              std::vector<std::string>{WithoutBreaks(
                  "输出目录 " + out +
                  "（无响应）：存放它的磁盘或网络位置响应太慢或没有应答。它应答后即可在此保存转换好的文件，"
                  "也可以选择其他输出目录。")});
    EXPECT_EQ(Startup.Form1->Controller().OutputFolder(), out) << "still the setting";
}

// option.ini is a link onto the mount (the settings kept on a share) that
// does not answer at the start: the window comes up with the default
// settings and the first skin for the run, leaves the file as it is and
// says so once the door has judged the read.
TEST_F(StartupOverAHungMount, ASettingsFileThatDoesNotAnswerAtTheStartIsToldAndTheDefaultsHold) {
    const std::string stored = "[Skin]\r\nSetSkin=2\r\n";
    if (!Mount({{"option.ini", stored}})) return;
    const std::string held = Hung->MountPoint() + "/option.ini";
    fs::remove(IniName);
    fs::create_symlink(held, IniName);
    Hung->Hang();
    THungMountWatchdog watchdog(*Hung);
    CloseBoxes();
    StartAndShow();
    EXPECT_TRUE(Session.RunUntil([&] { return !Boxes.empty(); }, 30000));
    EXPECT_FALSE(watchdog.Stop()) << "the start waited until the mount answered";
    EXPECT_EQ(Boxes, std::vector<std::string>{WithoutBreaks(
                         "设置文件 " + IniName + "（无响应）已原样保留，更改的设置将在它应答后保存")});
    ASSERT_NE(Startup.Form1->lxSkinData1, nullptr);
    EXPECT_FALSE(Startup.Form1->lxSkinData1->Empty) << "the first skin, as a first start has";
    EXPECT_EQ(Startup.Form1->lxSkinData1->SkinIndex(), 0);
    Hung->Answer();
    EXPECT_EQ(ReadText(held), stored);
}

// option.ini is a link onto a share that answers every call, however late
// (its calls held at the door's gate, saying progress): the window comes up
// without waiting for the file, in the first skin and the default output
// folder, and takes the stored ones once the share answers. The start
// waited for the file for as long as it took.
TEST_F(StartupOverAHungMount, ASettingsFileThatAnswersLateGivesItsSkinOnceItAnswers) {
    const std::string share = Folder.Path() + "share";
    const std::string out = Folder.Path() + "stored";
    fs::create_directories(share);
    fs::create_directories(out);
    std::ofstream(share + "/option.ini", std::ios::binary)
        << "[OutPath]\r\nOutPath=" + out + "\r\n\r\n[Skin]\r\nSetSkin=2\r\n";
    fs::remove(IniName);
    fs::create_symlink(share + "/option.ini", IniName);
    CloseBoxes();
    THeldFolder held(share, true);
    // A start that waits for the share is let go after a minute, to fail.
    std::mutex lock;
    std::condition_variable changed;
    bool shown = false;
    bool letGo = false;
    std::thread guard([&] {
        std::unique_lock<std::mutex> hold(lock);
        if (changed.wait_for(hold, std::chrono::seconds(60), [&] { return shown; })) return;
        letGo = true;
        held.Answer();
    });
    StartAndShow();
    {
        std::lock_guard<std::mutex> hold(lock);
        shown = true;
    }
    changed.notify_all();
    guard.join();
    EXPECT_FALSE(letGo) << "the start waited for the settings file";
    ASSERT_NE(Startup.Form1->lxSkinData1, nullptr);
    EXPECT_EQ(Startup.Form1->lxSkinData1->SkinIndex(), 0) << "the first skin meanwhile";
    EXPECT_NE(Startup.Form1->Controller().OutputFolder(), out);
    held.Answer();
    EXPECT_TRUE(Session.RunUntil([&] { return Startup.Form1->lxSkinData1->SkinIndex() == 2; }, 30000));
    EXPECT_EQ(Startup.Form1->Controller().OutputFolder(), out);
    EXPECT_EQ(Boxes, std::vector<std::string>{});
    EXPECT_NE(ReadText(share + "/option.ini").find("SetSkin=2"), std::string::npos);
}

// The share holding option.ini stops answering while the program runs: a
// skin change gives the window back at once, says the file does not answer,
// and the choice holds meanwhile; once the share answers it is written.
TEST_F(StartupOverAHungMount, ASkinChangeWrittenToASettingsFileThatStoppedAnsweringGivesTheWindowBack) {
    if (!Mount({{"option.ini", "[Skin]\r\nSetSkin=2\r\n"}})) return;
    const std::string held = Hung->MountPoint() + "/option.ini";
    fs::remove(IniName);
    fs::create_symlink(held, IniName);
    CloseBoxes();
    StartAndShow();
    EXPECT_EQ(Startup.Form1->lxSkinData1->SkinIndex(), 2) << "read from the share";
    EXPECT_EQ(Boxes, std::vector<std::string>{});

    Hung->Hang();
    THungMountWatchdog watchdog(*Hung);
    Startup.Form1->lxSkinData1->SetSkinIndex(4); // as the skin dialog's choice leaves it
    const Clock::time_point begin = Clock::now();
    Startup.Form1->N23Click(nullptr);
    EXPECT_LT(Clock::now() - begin, StepBound) << "the skin change waited on the mount";
    // The write, off the window's path, is told when the door gives it up.
    EXPECT_TRUE(Session.RunUntil([&] { return !Boxes.empty(); }, 30000));
    EXPECT_FALSE(watchdog.Stop()) << "the window waited until the mount answered";
    EXPECT_EQ(Boxes, std::vector<std::string>{WithoutBreaks(
                         "设置文件 " + IniName + "（无响应）已原样保留，更改的设置将在它应答后保存")});
    EXPECT_EQ(Startup.Form1->Settings().ReadSkinIndex(11), 4) << "the choice holds meanwhile";
    Hung->Answer();
    EXPECT_TRUE(Session.RunUntil(
        [&] { return ReadText(held).find("[Skin]\r\nSetSkin=4\r\n") != std::string::npos; }, 30000))
        << ReadText(held);
}

// On a healthy disk too, the start reaches the settings file, the output
// folder and the snapshot folder only through the door.
TEST_F(StartupOverAHungMount, TheStartReachesItsFilesOnlyThroughTheDoor) {
    Folder.Write("option.ini", "[OutPath]\nOutPath=" + Folder.Path() + "out\n");
    CloseBoxes();
    WatchGuiFileCalls(Folder.Path());
    StartAndShow();
    std::vector<std::string> calls = TakeGuiFileCalls();
    StopWatchingGuiFileCalls();
    // The font library reads its own configuration below HOME as the first
    // font is made: not a call of this program's.
    std::erase_if(calls, [](const std::string& call) { return call.find("font") != std::string::npos; });
    EXPECT_EQ(calls, std::vector<std::string>{});
    EXPECT_EQ(Boxes, std::vector<std::string>{});
}
