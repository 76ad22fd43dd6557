#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/catalogue/OutputFileName.h"
#include "app/conversion/TFileList.h"
#include "app/conversion/TOutputFolder.h"

// The one output-name rule (OutputFileName) over the rows of a file list:
// against the output folder and its policy (TOutputFolder) and what every
// row's input and output hold, at each moment a row's name is formed or checked (adding, a profile
// or folder change, a rename, the start and the commit).
class TOutputNaming {
public:
    // Rows and folder outlive the naming.
    TOutputNaming(const TFileList& ARows, const TOutputFolder& AFolder) : FRows(ARows), FFolder(AFolder) {}

    const TOutputFolder& Folder() const { return FFolder; }

    // The full path of the output of a file about to be added, AInput, with
    // the own name AOwn: against every row and AInput itself. Empty when no
    // name is free.
    std::string NewRowPath(const TOwnOutputName& AOwn, const std::string& AInput) const;
    // The name (no folder) of row ARow's output for the own name AOwn;
    // ACurrent is kept while the rule allows it. Empty when no name is free.
    std::string RowName(int ARow, const TOwnOutputName& AOwn, const std::string& ACurrent = {}) const;
    // RowName as "自动重命名" gives it, whatever is chosen: a name no file holds.
    std::string FreeRowName(int ARow, const TOwnOutputName& AOwn) const;
    // Decides every row's output name in order, each against the inputs, the
    // rows before it as AStep left them and the rows after it as they stand
    // (the paths gathered once, so a long list costs a scan a row).
    // AKeepCurrent keeps a row's shown name while the rule allows it.
    // AStep(row, name) takes or leaves each name, empty when none is free.
    // ALooks, when given, holds what the disk held at the paths looked at
    // before and takes each new look: a naming done on a door thread over a
    // copy of the rows hands the window's naming what it saw, so the window
    // looks again only where their steps part.
    using TDiskLooks = std::map<std::string, TDiskEntry>;
    void ForEachRowName(bool AKeepCurrent,
                        const std::function<void(int ARow, const std::string& AName)>& AStep,
                        TDiskLooks* ALooks = nullptr) const;

private:
    // Every row's input and the output of every row but AExceptRow (-1: of
    // every row): paths no output may take. Row by row, input then output.
    std::vector<std::string> TakenPaths(int AExceptRow) const;
    // Every row's input, in row order.
    std::vector<std::string> InputPaths() const;
    // AOnDisk tells what a path holds, a row's input by any path counting as taken.
    std::string NameAgainst(const TOwnOutputName& AOwn, const std::string& ACurrent,
                            const std::vector<std::string>& ATaken, const TDiskEntryFunc& AOnDisk,
                            bool ARenameExisting) const;

    const TFileList& FRows;
    const TOutputFolder& FFolder;
};
