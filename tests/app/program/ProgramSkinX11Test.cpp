// The skin command of the started program, as a user gives it: on a private X
// server, the skin button on the tool bar clicked, a skin chosen in the
// dialog with the keyboard, the window redrawn in that skin, and the choice
// still there when the program starts again.
//
// What "in that skin" means is read from the main window's screenshots in
// resources/skins/, drawn headless from the same skins.

#include "platform/gdi/ImageCodecs.h"
#include "platform/gdi/TBitmap.h"
#include "platform/sys/TFileDoor.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HungMount.h"

#include <csignal>
#include <linux/fuse.h>
#include <sys/file.h>

// Last: it brings Xlib, whose macros would clash with the names above.
#include "ProgramX11Fixture.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string& AFileName) {
    std::ifstream in(AFileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The headless screenshot of the main window under the named skin.
TBitmap Screenshot(const std::string& ASkin) {
    const char* source = std::getenv("DUVA_SOURCE_DIR");
    const std::string file = std::string(source ? source : ".") + "/resources/skins/" + ASkin + ".png";
    TBitmap picture;
    DecodePng(ReadText(file), picture);
    return picture;
}

class ProgramSkinX11 : public ProgramX11 {
protected:
    // Starts the program and waits for its main window to show; its client
    // origin in AClient.
    Window StartAndWait(XPoint& AClient) {
        Start();
        const Window window = WaitForMainWindow(AClient);
        EXPECT_NE(window, 0u) << "the main window never mapped";
        return window;
    }
    // Where the client area lies in the window: the skinned frame keeps as
    // much on the left as on the right and bottom, the rest on top.
    XPoint ClientOffset(Window AWindow) {
        XWindowAttributes a;
        XGetWindowAttributes(FConnection, AWindow, &a);
        const int side = (a.width - 870) / 2;
        return {static_cast<short>(side), static_cast<short>(a.height - 515 - side)};
    }
    // The share of the window's pixels, 0 to 1, that equal APicture's at the
    // same place (a window of another size shares none).
    double ShareLike(Window AWindow, const TBitmap& APicture) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(FConnection, AWindow, &a)) return 0;
        if (a.width != APicture.Width() || a.height != APicture.Height()) return 0;
        XImage* image = XGetImage(FConnection, AWindow, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!image) return 0;
        // The player's screen (client 596, 146, 251 x 136) is the player's own
        // window here, black; the headless picture has none there.
        const XPoint client = ClientOffset(AWindow);
        const auto onScreen = [&](int x, int y) {
            return x >= client.x + 596 && x < client.x + 596 + 251 && y >= client.y + 146 &&
                   y < client.y + 146 + 136;
        };
        long same = 0, counted = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                if (onScreen(x, y)) continue;
                ++counted;
                if ((XGetPixel(image, x, y) & 0xFFFFFF) == (APicture.ScanLine(y)[x] & 0xFFFFFF)) ++same;
            }
        XDestroyImage(image);
        return counted ? double(same) / double(counted) : 0;
    }
    // Waits until the window looks like the screenshot of ASkin.
    bool LooksLike(Window AWindow, const std::string& ASkin, double& AShare) {
        const TBitmap picture = Screenshot(ASkin);
        return WaitFor([&] { return (AShare = ShareLike(AWindow, picture)) > 0.99; }, 30000);
    }
    void Close(Window AWindow) {
        RequestClose(AWindow);
        EXPECT_EQ(ExitCode(QuitMs), std::optional<int>(0));
    }
    // Chooses the skin AHops rows below the current one in the skin dialog
    // of the tool bar's skin button (client 256, 26, 80 x 80).
    void ChooseSkin(XPoint AClient, int AHops) {
        Click(AClient.x + 296, AClient.y + 66);
        ASSERT_NE(WaitForActive("选择皮肤"), 0u) << "no skin dialog with the keyboard";
        for (int i = 0; i < AHops; ++i)
            Key(XK_Down);
        Key(XK_Return);
        ASSERT_TRUE(WaitFor([&] { return FindWindow("选择皮肤") == 0; }, 30000)) << "the dialog stayed";
    }
    std::string StoredSkin() {
        const std::string text = ReadText(Folder.Path() + "program/option.ini");
        const std::size_t at = text.find("SetSkin=");
        if (at == std::string::npos) return "(absent)";
        return text.substr(at + 8, text.find_first_of("\r\n", at) - at - 8);
    }
};

} // namespace

TEST_F(ProgramSkinX11, ASkinChosenFromTheToolBarRedrawsTheWindowAndIsThereAfterARestart) {
    XPoint client{};
    Window window = StartAndWait(client);
    ASSERT_NE(window, 0u);
    // Away from every control: nothing shows its hover look.
    Move(client.x + 1000, client.y + 700);
    double share = 0;
    // A first start: the first skin.
    EXPECT_TRUE(LooksLike(window, "Porcelain", share)) << share;
    EXPECT_EQ(StoredSkin(), "0");

    // The list has the focus on the current skin: three down is the fourth, "森林".
    ChooseSkin(client, 3);
    if (HasFatalFailure()) return;
    Move(client.x + 1000, client.y + 700);
    EXPECT_TRUE(LooksLike(window, "Forest", share)) << share;
    EXPECT_LT(ShareLike(window, Screenshot("Porcelain")), 0.5);
    // Written off the window's path.
    EXPECT_TRUE(WaitFor([&] { return StoredSkin() == "3"; }, 30000)) << StoredSkin();

    Close(window);
    window = StartAndWait(client);
    ASSERT_NE(window, 0u);
    Move(client.x + 1000, client.y + 700);
    EXPECT_TRUE(LooksLike(window, "Forest", share)) << share;
    Close(window);
    EXPECT_EQ(StoredSkin(), "3");
}

// option.ini is a link onto a share whose every call answers late (a NAS
// over a poor wireless link): three skins are chosen one after another, and
// the close box takes the window away at once while the last is still being
// written; the program ends with code 0 once it is, and the file holds it.
// The close ended at once with status 1, the file still holding the first
// skin.
TEST_F(ProgramSkinX11, SkinsChosenWithTheSettingsOnASlowShareAreAllKeptAcrossTheClose) {
    if (RunCaseInFreshProcess()) return;
    ASSERT_TRUE(FuseAvailable()) << "no FUSE here: /dev/fuse and root are needed";
    ASSERT_EQ(EnterPrivateMountNamespace(), "");
    THungMount share(Folder.Path() + "home/nas", {{"option.ini", "[Skin]\r\nSetSkin=0\r\n"}});
    ASSERT_EQ(share.Error(), "");
    std::filesystem::create_symlink(share.MountPoint() + "/option.ini", Folder.Path() + "program/option.ini");
    // Each call answers this late: a write of its many calls takes longer
    // than the file door's bound, each call far less.
    share.SetDelay(250);
    XPoint client{};
    const Window window = StartAndWait(client);
    ASSERT_NE(window, 0u);
    for (int i = 0; i < 3; ++i) {
        ChooseSkin(client, 1);
        if (HasFatalFailure()) return;
    }
    RequestClose(window);
    EXPECT_TRUE(WaitFor([&] { return !Viewable(window); }, 30000)) << "the window stayed";
    EXPECT_EQ(ExitCode(120000), std::optional<int>(0));
    share.SetDelay(0);
    EXPECT_EQ(StoredSkin(), "3");
}

// option.ini is a link onto a share; a skin is chosen and the program is
// ended while it is written, the share failing it at that moment in one of
// three ways. The window goes at once, the program ends by itself with
// nobody at the screen, and what it says of the setting on its way out is
// true of the file: "没有保存" only when the file kept the old skin, nothing
// at all when it holds the new one. The program stayed for good behind a
// box nobody could see, said "可能没有保存" of a setting that was written
// once the share answered, and took a minute or two to end on SIGTERM while
// a slow share went on.
TEST_F(ProgramSkinX11, TheCloseOfAWriteOnAFailingShareEndsByItselfAndSaysTrulyWhatBecameOfIt) {
    if (RunCaseInFreshProcess()) return;
    ASSERT_TRUE(FuseAvailable()) << "no FUSE here: /dev/fuse and root are needed";
    ASSERT_EQ(EnterPrivateMountNamespace(), "");
    struct TCase {
        const char* Name;
        // What the share does before the skin is chosen, and the end asked for.
        std::function<void(THungMount& AShare, int& ALock)> Fail;
        std::function<void(THungMount& AShare, Window AWindow)> End;
        const char* Said; // in what the program says on its way out; "" for nothing of the setting
        const char* Stored;
        // How long it may take to end, many times its promise: a signal ends
        // it within 2.5 s.
        int EndMs = 2 * QuitMs;
    } cases[] = {
        // Its writes hang until well past the file door's bound, then answer:
        // the close waits for them and the setting lands.
        {"the share stops answering, then answers",
         [](THungMount& share, int&) { share.HangCalls(FUSE_WRITE); },
         [this](THungMount& share, Window window) {
             ASSERT_TRUE(share.WaitUntilHeld(1));
             RequestClose(window);
             EXPECT_TRUE(WaitFor([&] { return !Viewable(window); }, 30000)) << "the window stayed";
             // The share stays silent past the door's verdict on the write.
             std::this_thread::sleep_for(std::chrono::milliseconds(TFileDoor::AnswerMs + 3000));
             share.Answer();
         },
         "", "1"},
        // A share only slow, and the desktop's logout: SIGTERM.
        {"SIGTERM while a slow share writes", [](THungMount& share, int&) { share.SetDelay(2500); },
         [this](THungMount&, Window) { kill(Pid, SIGTERM); }, nullptr, nullptr, 20000},
        // Another program holds the folder's lock past the close's wait: the
        // box that says so goes by itself.
        {"another program holds the folder's lock",
         [](THungMount& share, int& lock) {
             lock = open(share.MountPoint().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
             ASSERT_EQ(flock(lock, LOCK_EX), 0);
         },
         [this](THungMount&, Window window) { RequestClose(window); }, "正被另一个程序使用", "0"},
    };
    int serial = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        THungMount share(Folder.Path() + "home/nas" + std::to_string(serial++),
                         {{"option.ini", "[Skin]\r\nSetSkin=0\r\n"}});
        ASSERT_EQ(share.Error(), "");
        fs::remove(Folder.Path() + "program/option.ini");
        fs::create_symlink(share.MountPoint() + "/option.ini", Folder.Path() + "program/option.ini");
        fs::remove(Folder.Path() + "stderr.txt");
        XPoint client{};
        const Window window = StartAndWait(client);
        ASSERT_NE(window, 0u);
        int lock = -1;
        c.Fail(share, lock);
        if (HasFatalFailure()) return;
        ChooseSkin(client, 1);
        if (HasFatalFailure()) return;
        c.End(share, window);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(ExitCode(c.EndMs).has_value()) << "the program did not end by itself";
        KillProgram();
        if (lock >= 0) close(lock);
        share.Answer();
        share.SetDelay(0);
        const std::string said = ErrorText();
        const std::string stored = StoredSkin();
        if (c.Said) EXPECT_NE(said.find(c.Said), std::string::npos) << said;
        if (c.Said && !*c.Said) EXPECT_EQ(said.find("保存"), std::string::npos) << said;
        if (c.Stored) EXPECT_EQ(stored, c.Stored) << said;
        // Whatever it says is true of the file.
        if (said.find("没有保存") == std::string::npos)
            EXPECT_EQ(stored, "1") << said;
        else if (said.find("可能没有保存") == std::string::npos)
            EXPECT_EQ(stored, "0") << said;
        // In the user's words: the reasons the program ends with are its own.
        EXPECT_EQ(said.find("nothing can cut"), std::string::npos) << said;
    }
}
