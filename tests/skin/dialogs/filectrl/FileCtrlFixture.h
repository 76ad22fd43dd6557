#pragma once

#include "skin/dialogs/filectrl/DriveRoots.h"
#include "tests/support/TTempFolder.h"

#include <functional>
#include <string>
#include <vector>

class THeadlessSession;
class TTestSkin;

// A temporary tree the file controls browse:
//   <Root>/a/b/            the folder the tests start in
//   <Root>/a/b/c2/ c10/ Zed/ .hidden/        sub-folders (one hidden)
//   <Root>/a/b/link-to-c2 -> c2, broken -> gone
//   <Root>/a/b/movie.avi clip.MP4 notes.txt .dot.avi "\xff.avi" pipe (a FIFO)
struct TFileCtrlTree {
    TFileCtrlTree();

    std::string Root; // without a trailing "/"
    std::string B;    // Root + "/a/b"
    // The tree's root as a place of its own ("Temp"), then the root directory.
    std::vector<TDriveRoot> Roots;

private:
    TTempFolder FTemp;
};

// A skin for the file controls: the shared list box and combo box skins, the
// combo's list drawn in the list box's.
void AddFileCtrlSkin(TTestSkin& Skin);

// The process's current directory, which the controls must never change.
std::string CurrentDirectory();

// Runs Act, then serves the window until every look it started has
// answered: the messages of the EInOutErrors it raised, or that went to
// Application's exception handler once the answer came past the slice.
std::vector<std::string> Refusals(THeadlessSession& Session, const std::function<void()>& Act);
