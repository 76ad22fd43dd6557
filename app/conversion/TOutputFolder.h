#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/catalogue/OutputFileName.h"
#include "app/conversion/TFileList.h"

// The output folder and what may happen to a file already there
// ("输出文件存在时："): where every output goes, and whether a row's own name
// may replace a file of that name. The naming of rows (TOutputNaming) is
// formed against it.
//
// What it holds is asked through the file door. On the window's thread a
// call waits a slice (WindowWaitMs) at most: a folder on a share that is
// slow or dead goes without the disk's word (the commit finds out what is
// there), and while such a call is still under way no other is made.
class TOutputFolder {
public:
    TOutputFolder() = default;
    // A copy knows what this one learnt so far, and learns on its own.
    TOutputFolder(const TOutputFolder& AOther);
    TOutputFolder& operator=(const TOutputFolder& AOther);

    const std::string& Path() const { return FPath; }
    void SetPath(std::string APath) {
        FPath = std::move(APath);
        FAsked = std::make_shared<TAsked>();
    }
    // "自动重命名" (true) or "直接覆盖" (false).
    bool RenameExisting() const { return FRenameExisting; }
    void SetRenameExisting(bool ARename) { FRenameExisting = ARename; }

    // AName (no folder) in the output folder.
    std::string PathOf(const std::string& AName) const;
    // Whether a row's output named AName may replace a file already there:
    // only the row's own name does, with "直接覆盖"; a numbered name replaces nothing.
    bool MayReplace(const TOwnOutputName& AOwn, const std::string& AName) const;
    // The folder's name limit, asked once a folder (every row added asks
    // it); the usual one while the folder has not answered.
    std::size_t NameLimit() const;
    // What the disk holds at a path in the folder, a file of AInputs by any
    // path counting as taken (DiskEntryExcept); None while it does not answer.
    TDiskEntryFunc DiskEntries(std::vector<std::string> AInputs) const;

private:
    // What the folder answered, shared with the door jobs that ask it.
    struct TAsked {
        std::optional<std::size_t> NameLimit;
        // A call on the window's thread that outlasted its slice is under way.
        bool Waiting = false;
    };
    // Call on the door as the window waits for it (a slice at most) or,
    // off the window's thread, until it ends or is held; false when it did
    // not answer in that time.
    bool Ask(const std::string& APath, std::function<void()> ACall) const;

    std::string FPath;
    bool FRenameExisting = true;
    std::shared_ptr<TAsked> FAsked = std::make_shared<TAsked>();
};
