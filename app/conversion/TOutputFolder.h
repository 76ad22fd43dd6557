#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "app/conversion/TFileList.h"

// The output folder and what may happen to a file already there
// ("输出文件存在时："): where every output goes, and whether a row's own name
// may replace a file of that name. The naming of rows (TOutputNaming) is
// formed against it.
class TOutputFolder {
public:
    const std::string& Path() const { return FPath; }
    void SetPath(std::string APath) {
        FPath = std::move(APath);
        FNameLimit.reset();
    }
    // "自动重命名" (true) or "直接覆盖" (false).
    bool RenameExisting() const { return FRenameExisting; }
    void SetRenameExisting(bool ARename) { FRenameExisting = ARename; }

    // AName (no folder) in the output folder.
    std::string PathOf(const std::string& AName) const;
    // Whether a row's output named AName may replace a file already there:
    // only the row's own name does, with "直接覆盖"; a numbered name replaces nothing.
    bool MayReplace(const TOwnOutputName& AOwn, const std::string& AName) const;
    // The folder's name limit, asked through the door once a folder (every
    // row added asks it); the usual one while the folder does not answer.
    std::size_t NameLimit() const;

private:
    std::string FPath;
    bool FRenameExisting = true;
    mutable std::optional<std::size_t> FNameLimit; // FPath's, once it answered
};
