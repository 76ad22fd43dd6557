#pragma once

#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"
#include "platform/win/WinConst.h"
#include "skin/dialogs/shell/ShellViewContext.h"
#include "skin/dialogs/shell/ShellViewEvents.h"
#include "skin/dialogs/shell/TDoorQuestion.h"
#include "tests/skin/dialogs/open/DialogScript.h"
#include "tests/support/TTempFolder.h"
#include "tests/support/skin/TSkinControlTest.h"

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

// A shell view test on a namespace of its own: a home with a desktop and a
// few folders in a temporary folder, a dead network volume in the computer,
// and errors recorded instead of shown.
class TShellViewTest : public TSkinControlTest {
protected:
    void SetUp() override {
        TSkinControlTest::SetUp();
        for (const char* dir :
             {"/home", "/home/Desktop", "/home/a", "/home/a/b", "/home/a/b/c", "/home/z", "/config", "/data"})
            mkdir((Root + dir).c_str(), 0755);
        Temp.Write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
        TShellEnvironment env;
        env.Home = Home;
        env.ConfigHome = Root + "/config";
        env.UserDirs = ReadUserDirs(env.ConfigHome, env.Home);
        env.Volumes = ParseMountTable("nas:/x /net/unreachable nfs4 rw 0 0\n");
        SetShellEnvironment(env);
        SetShellErrorReporter(
            [this](TControl*, TlxSkinData*, const std::string& Text) { Errors.push_back(Text); });
    }
    void TearDown() override {
        TSkinControlTest::TearDown();
        SetShellErrorReporter(nullptr);
        SetShellEnvironment(std::nullopt);
    }
    void MakeDir(const std::string& relative) const { mkdir((Home + "/" + relative).c_str(), 0755); }
    std::string WriteFile(const std::string& relative, const std::string& content = "x") const {
        return Temp.Write("home/" + relative, content);
    }

    // Starts a rename by AStart and leaves it as it was, by Enter and by a
    // click at AElsewhere: the ways after which APath is still there. Then
    // types "x" at the end of the name and presses Enter.
    std::vector<std::string> LeaveARenameThenTypeX(const std::function<void()>& AStart, TPoint AElsewhere,
                                                   const std::string& APath) {
        std::vector<std::string> kept;
        const std::pair<const char*, std::function<void()>> leaves[] = {
            {"Enter", [&] { Session.Key(VK_RETURN); }},
            {"a click elsewhere", [&] { Session.Click(AElsewhere); }},
        };
        struct stat st {};
        for (const auto& [how, leave] : leaves) {
            AStart();
            leave();
            Settle(Session);
            if (lstat(APath.c_str(), &st) == 0) kept.push_back(how);
        }
        AStart();
        Session.Key(VK_END);
        Session.Type("x");
        Session.Key(VK_RETURN);
        Settle(Session);
        return kept;
    }

    TTempFolder Temp;
    std::string Root = Temp.Path().substr(0, Temp.Path().size() - 1);
    std::string Home = Root + "/home";
    std::vector<std::string> Errors;
};

// A shell view test whose home holds "held", listed among the volumes as a
// mount of its own, for cases that hold its door jobs at the door's gate
// (THeldMountGate). Whatever a case left held answers before the next one.
class TShellHeldMountTest : public TShellViewTest {
protected:
    void SetUp() override {
        TShellViewTest::SetUp();
        MakeDir("held");
        TShellEnvironment env = ShellNamespace().Environment();
        env.Volumes = ParseMountTable("held " + Mount + " fuse.held rw 0 0\n");
        SetShellEnvironment(env);
    }
    void TearDown() override {
        WaitServingFor([&] { return TDoorQuestion::Pending() == 0 && Answering(); }, 30000);
        TShellViewTest::TearDown();
    }
    // Whether the door still takes the mount as answering.
    bool Answering() const { return TFileDoor::Instance().Answering(Mount); }

    std::string Mount = Home + "/held";
};
