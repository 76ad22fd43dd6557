/*
 * Applies OutputFileName to the rows of a file list. For each question it builds the paths no
 * output may take and a disk lookup from the folder. TakenPaths lays these out as input then
 * output for each row, and ForEachRowName relies on that layout to blank and refill one row's
 * output slot as it goes. NewRowPath, RowName and FreeRowName build a fresh set and lookup on each
 * call. ForEachRowName builds them once for a whole pass, and can cache disk answers in a map the
 * caller gives.
 */
#include "app/conversion/TOutputNaming.h"

#include <memory>
#include <utility>

namespace {

// ALook, answered from ALooks where it looked before, each new look kept there.
TDiskEntryFunc Remembering(TDiskEntryFunc ALook, TOutputNaming::TDiskLooks* ALooks) {
    // Without a map, each look goes straight to the disk.
    if (!ALooks) return ALook;
    return [ALook = std::move(ALook), ALooks](const std::string& APath) {
        // A path looked at before, in this pass or an earlier one sharing the map, is answered
        // from the map; only new paths reach the disk.
        if (const auto seen = ALooks->find(APath); seen != ALooks->end()) return seen->second;
        const TDiskEntry entry = ALook(APath);
        ALooks->emplace(APath, entry);
        return entry;
    };
}

} // namespace

std::vector<std::string> TOutputNaming::TakenPaths(int AExceptRow) const {
    std::vector<std::string> taken;
    for (int i = 0; i < FRows.Count(); ++i) {
        // Pushed for every row, the excepted one included, so no output may land on any input.
        taken.push_back(FRows.Text(i, fcInputFile)); // never an input
        // The excepted row's output is left out, so the row's current name does not count against
        // itself.
        if (i != AExceptRow) taken.push_back(FFolder.PathOf(FRows.Text(i, fcOutputFile)));
    }
    return taken;
}

std::vector<std::string> TOutputNaming::InputPaths() const {
    std::vector<std::string> inputs;
    inputs.reserve(static_cast<std::size_t>(FRows.Count()));
    for (int i = 0; i < FRows.Count(); ++i)
        inputs.push_back(FRows.Text(i, fcInputFile));
    return inputs;
}

std::string TOutputNaming::NewRowPath(const TOwnOutputName& AOwn, const std::string& AInput) const {
    // AInput is added to both lists: to taken, so the output never lands on it, and to inputs, so
    // the disk lookup counts it as taken by any path.
    std::vector<std::string> taken = TakenPaths(-1);
    taken.push_back(AInput);
    std::vector<std::string> inputs = InputPaths();
    inputs.push_back(AInput);
    return OutputFileName(
        {AOwn.Stem, AOwn.Extension, FFolder.Path(), FFolder.RenameExisting(), FFolder.NameLimit(), {}},
        FFolder.DiskEntries(std::move(inputs)), taken);
}

std::string TOutputNaming::RowName(int ARow, const TOwnOutputName& AOwn, const std::string& ACurrent) const {
    return NameAgainst(AOwn, ACurrent, TakenPaths(ARow), FFolder.DiskEntries(InputPaths()),
                       FFolder.RenameExisting());
}

std::string TOutputNaming::FreeRowName(int ARow, const TOwnOutputName& AOwn) const {
    // Passing true forces renaming whatever the folder's policy, so the result is never a name the
    // disk already holds.
    return NameAgainst(AOwn, {}, TakenPaths(ARow), FFolder.DiskEntries(InputPaths()), true);
}

std::string TOutputNaming::NameAgainst(const TOwnOutputName& AOwn, const std::string& ACurrent,
                                       const std::vector<std::string>& ATaken, const TDiskEntryFunc& AOnDisk,
                                       bool ARenameExisting) const {
    // A row with no own name gets an empty name without the rule being asked.
    if (AOwn.Stem.empty() && AOwn.Extension.empty()) return {};
    const std::string path = OutputFileName(
        {AOwn.Stem, AOwn.Extension, FFolder.Path(), ARenameExisting, FFolder.NameLimit(), ACurrent}, AOnDisk,
        ATaken);
    // The rule gives a full path; only its file name is returned.
    return path.empty() ? std::string() : FileNameOfPath(path);
}

void TOutputNaming::ForEachRowName(bool AKeepCurrent,
                                   const std::function<void(int ARow, const std::string& AName)>& AStep,
                                   TDiskLooks* ALooks) const {
    // Row i's input at 2i, its output at 2i + 1; a row's own output is left
    // out while its name is decided, and counts again as it stands after.
    std::vector<std::string> taken = TakenPaths(-1);
    const TDiskEntryFunc onDisk = Remembering(FFolder.DiskEntries(InputPaths()), ALooks);
    for (int i = 0; i < FRows.Count(); ++i) {
        const auto output = static_cast<std::size_t>(2 * i + 1);
        // Cleared rather than erased, which keeps every later index in place while this row's
        // current output stops counting against it.
        taken[output].clear();
        const TFileRow& row = FRows.Row(i);
        AStep(i, NameAgainst(row.OwnName, AKeepCurrent ? row.Columns[fcOutputFile] : std::string(), taken,
                             onDisk, FFolder.RenameExisting()));
        // Refilled from the list as AStep left it, so every later row is checked against the name
        // this row took or kept.
        taken[output] = FFolder.PathOf(FRows.Text(i, fcOutputFile));
    }
}
