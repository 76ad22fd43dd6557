#pragma once

#include "app/TForm1.h"
#include "app/settings/TSettings.h"
#include "app/startup/StartupForms.h"
#include "app/startup/TForm2.h"
#include "app/startup/TForm5.h"
#include "app/startup/TForm6.h"
#include "app/startup/TProgramStartup.h"
#include "platform/backend/headless/THeadlessSession.h"
#include "platform/base/IniFile.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TScreen.h"
#include "skin/controls/SkinControlsRegistration.h"
#include "skin/controls/TlxSkinButton.h"
#include "skin/dialogs/SkinDialogsRegistration.h"
#include "skin/dialogs/seldir/TlxSelDirDlgForm.h"
#include "skin/dialogs/shell/TlxCustomShellTreeView.h"
#include "tests/support/FixturePath.h"
#include "tests/support/TTempFolder.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

// A folder of ACount inputs, links to the test clip AClip under names of
// their own ("file000.mkv", ...), made once for each count and clip.
inline std::string LinkedInputFolder(int ACount, const std::string& AClip) {
    static const TTempFolder folder;
    const std::string name = "in" + std::to_string(ACount) + "-" + AClip;
    if (!std::filesystem::exists(folder.Path() + name)) {
        std::filesystem::create_directories(folder.Path() + name);
        for (int i = 0; i < ACount; ++i) {
            char file[48];
            std::snprintf(file, sizeof file, "/file%03d.mkv", i);
            folder.Link(FixturePath(AClip), name + file);
        }
    }
    return folder.Path() + name;
}

// The program's registrations, a home and a settings file of its own
// holding SetSkin=AStoredSkin.
inline void PrepareBenchProgram(const char* AStoredSkin) {
    static const TTempFolder folder;
    static const bool registered = [] {
        setenv("HOME", folder.Path().c_str(), 1);
        std::filesystem::create_directories(folder.Path() + "out");
        TSettings(folder.Path() + "option.ini").WriteOutputFolder(folder.Path() + "out");
        TForm1::SettingsFileName = folder.Path() + "option.ini";
        RegisterSkinControls();
        RegisterSkinDialogClasses();
        RegisterMainFormClass();
        RegisterStartupFormClasses();
        return true;
    }();
    (void)registered;
    TMemIniFile ini(folder.Path() + "option.ini");
    ini.WriteString("Skin", "SetSkin", AStoredSkin);
    ini.UpdateFile();
}

// The program as its start makes it under the headless window system, the
// main window shown, the splash gone.
class TBenchProgram {
public:
    explicit TBenchProgram(THeadlessSession& ASession) : FSession(ASession) {
        if (!FStartup.CreateForms()) std::abort();
        FStartup.WaitForSplash();
        FStartup.Form1->Show();
        // A finished run does nothing afterwards: opening the output folder
        // would start the desktop's opener and put its complaints in the
        // benchmark's output.
        Main().Controller().SetAfterConversion(TAfterConversion::Nothing);
        FSession.Pump();
    }
    ~TBenchProgram() {
        FStartup.Form6->Free();
        FStartup.Form5->Free();
        FStartup.Form2->Free();
        FStartup.Form1->Free();
        FSession.Pump();
    }
    TBenchProgram(const TBenchProgram&) = delete;
    TBenchProgram& operator=(const TBenchProgram&) = delete;
    TForm1& Main() { return *FStartup.Form1; }
    // Adds the files of AFolder through the add-folder command and its
    // dialog, as the user would; the rows listed then.
    int AddFolder(const std::string& AFolder);
    // Lists the files of AFolder for a run of one conversion at a time; the
    // rows listed, never none.
    int ListForOneAtATime(const std::string& AFolder);

private:
    THeadlessSession& FSession;
    TProgramStartup FStartup;
};

// While the program runs its folder dialog, chooses AFolder in it and OK, as
// the user would.
inline void ChooseFolderWhenAsked(const std::string& AFolder) {
    Application->OnIdle = [AFolder](TObject*, bool& Done) {
        Done = false;
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* dialog = dynamic_cast<TlxSelDirDlgForm*>(Screen->Forms(i));
                dialog && dialog->Visible() && dialog->HandleAllocated()) {
                const std::string folder = AFolder; // the handler goes with the next line
                Application->OnIdle = nullptr;
                dialog->DirTreeView->SetPath(folder);
                dialog->OkButton->ButtonClick();
                return;
            }
    };
}

inline int TBenchProgram::AddFolder(const std::string& AFolder) {
    ChooseFolderWhenAsked(AFolder);
    Main().Controller().Button12Click();
    FSession.Pump();
    return Main().Controller().Files().Count();
}

inline int TBenchProgram::ListForOneAtATime(const std::string& AFolder) {
    Main().Controller().SetThreadCount(1);
    const int rows = AddFolder(AFolder);
    if (rows < 1) throw std::runtime_error("nothing was added");
    return rows;
}

// Runs AMeasure in a child process, forked from this one before anything
// else grows it, and hands back the figures it made; false when the child
// failed (its reason on stderr).
template <std::size_t N>
bool FiguresInChild(const std::function<std::array<double, N>()>& AMeasure, std::array<double, N>& AFigures) {
    int channel[2];
    if (pipe(channel) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        try {
            const std::array<double, N> made = AMeasure();
            _exit(write(channel[1], made.data(), sizeof made) == ssize_t(sizeof made) ? 0 : 1);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the measured program: %s\n", e.what());
            _exit(1);
        }
    }
    close(channel[1]);
    const bool read =
        child > 0 && ::read(channel[0], AFigures.data(), sizeof AFigures) == ssize_t(sizeof AFigures);
    close(channel[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
