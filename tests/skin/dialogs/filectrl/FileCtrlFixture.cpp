/*
 * Builds the shared setup for the file-control tests: a temporary tree of folders, files, links
 * and a FIFO; a skin that draws the combo's list with the list box skin; the current directory;
 * and a helper that collects the error messages an action raises.
 */
#include "tests/skin/dialogs/filectrl/FileCtrlFixture.h"

#include "platform/vcl/TApplication.h"
#include "skin/dialogs/filectrl/FilePaths.h"
#include "skin/engine/DataSkinListControls.h"
#include "tests/skin/dialogs/open/DialogScript.h"
#include "tests/support/skin/ComboBoxSkin.h"
#include "tests/support/skin/ListBoxSkin.h"

#include <climits>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

TFileCtrlTree::TFileCtrlTree() {
    // Drops the last character of the temporary path, its trailing slash, so Root has none.
    Root = FTemp.Path().substr(0, FTemp.Path().size() - 1);
    B = Root + "/a/b";
    for (const char* d : {"a/b/c2", "a/b/c10", "a/b/Zed", "a/b/.hidden"})
        std::filesystem::create_directories(Root + "/" + d);
    for (const char* f : {"a/b/movie.avi", "a/b/clip.MP4", "a/b/notes.txt", "a/b/.dot.avi", "a/b/\xff.avi"})
        FTemp.Write(f, "x");
    FTemp.Link(B + "/c2", "a/b/link-to-c2");
    FTemp.Link(B + "/gone", "a/b/broken");
    mkfifo((B + "/pipe").c_str(), 0644);
    Roots = {{Root, "Temp", vkFixed}, {"/", "File System", vkRoot}};
}

void AddFileCtrlSkin(TTestSkin& Skin) {
    AddListBoxSkin(Skin);
    AddComboBoxSkin(Skin).ListBoxName = "listbox";
}

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    // An empty string when getcwd fails.
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

std::vector<std::string> Refusals(THeadlessSession& Session, const std::function<void()>& Act) {
    std::vector<std::string> said;
    // The old handler is put back only after Settle, so errors that reach Application's handler
    // while looks finish are collected too.
    const TExceptionEvent previous = Application->OnException;
    Application->OnException = [&](TObject*, const std::exception& E) { said.push_back(E.what()); };
    try {
        Act();
    } catch (const EInOutError& E) {
        said.push_back(E.what());
    }
    Settle(Session);
    Application->OnException = previous;
    return said;
}
