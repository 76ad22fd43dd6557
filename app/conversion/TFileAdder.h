#pragma once

#include <string>
#include <vector>

#include "app/conversion/IFileAdderHost.h"
#include "app/conversion/TAddingProbes.h"

// Adding files to the list, owned by its host; the controller calls it from
// the handlers the window knows (`btnAddClick`, `Button8Click`, `Button12Click`)
// once adding is allowed and the current-profile fields are reset. Each file
// is checked, probed and given a row with the chosen profile's settings and
// an output name; a file that cannot be added is named in the status text
// with its reason and the others are added all the same. The checks and
// probes run off the window's thread (TAddingProbes): the window is served
// meanwhile, and the rows are filled in as the answers come.
class TFileAdder {
public:
    explicit TFileAdder(IFileAdderHost& AHost);

    // "添加文件": one file from the open dialog.
    void AddFile();
    // "添加多个文件": the files the open dialog hands back.
    void AddFiles();
    // "添加整个目录": the files of a folder, not its subfolders.
    void AddFolder();
    // From the dialog's answer until the last row is made: nothing else
    // may change the rows or the chosen profile meanwhile.
    bool Adding() const { return FAdding; }

private:
    enum class TAddResult { Added, Skipped, Fatal };

    // The media libraries, loaded before the first file.
    bool PrepareAdd();
    // The folder of a file the user chose to add: where "添加整个目录" opens next.
    void RememberAddFolder(const std::string& AFile);
    TAddResult AddOne(const std::string& AFileName, const TCheckedFile& AChecked, std::string& AReason);
    // AFiles in the order the user chose them; from a folder, AFolder
    // (empty otherwise) with whether each may lead off its mount.
    void AddMany(const std::vector<std::string>& AFiles, const std::string& AFolder,
                 const std::vector<bool>& ALeadsOff);
    // Their rows, while Adding; false when the window closed meanwhile.
    // AStatus: what could not be added.
    bool AddEach(const std::vector<std::string>& AFiles, const std::string& AFolder,
                 const std::vector<bool>& ALeadsOff, std::string& AStatus);
    void ShowAddFailure(const std::string& AFileName, const std::string& AReason);

    IFileAdderHost& FHost;
    // The folder files were last added from (empty before the first).
    std::string FLastAddFolder;
    bool FAdding = false;
};
