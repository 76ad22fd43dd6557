#pragma once

#include <string>
#include <vector>

#include "app/conversion/IFileAdderHost.h"

// Adding files to the list, owned by its host; the controller calls it from
// the handlers the window knows (`btnAddClick`, `Button8Click`, `Button12Click`)
// once adding is allowed and the current-profile fields are reset. Each file
// is checked, probed and given a row with the chosen profile's settings and
// an output name; a file that cannot be added is named in the status text
// with its reason and the others are added all the same.
class TFileAdder {
public:
    explicit TFileAdder(IFileAdderHost& AHost);

    // "添加文件": one file from the open dialog.
    void AddFile();
    // "添加多个文件": the files the open dialog hands back.
    void AddFiles();
    // "添加整个目录": the files of a folder, not its subfolders.
    void AddFolder();

private:
    enum class TAddResult { Added, Skipped, Fatal };

    // The media libraries, loaded before the first file.
    bool PrepareAdd();
    // The folder of a file the user chose to add: where "添加整个目录" opens next.
    void RememberAddFolder(const std::string& AFile);
    // The rows' checks of a batch (AddableFileProblem), through the file door
    // in one call (and one more for each mount that stops answering in it):
    // each file's problem, "无响应" for those that did not answer.
    std::vector<std::string> CheckFiles(const std::vector<std::string>& AFiles);
    // AProblem: the file's check, "" when it may be added.
    TAddResult AddOne(const std::string& AFileName, const std::string& AProblem, std::string& AReason);
    void AddMany(const std::vector<std::string>& AFiles, const std::vector<std::string>& AProblems,
                 bool AFolder);
    void ShowAddFailure(const std::string& AFileName, const std::string& AReason);

    IFileAdderHost& FHost;
    // The folder files were last added from (empty before the first).
    std::string FLastAddFolder;
};
