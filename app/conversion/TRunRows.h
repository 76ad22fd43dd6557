#pragma once

#include <string>
#include <vector>

#include "app/conversion/TFileList.h"
#include "media/task/TaskEventInfo.h"

// One row's task records, as the converter is handed them.
struct TRowTaskRecords {
    TInputOptions& Input;
    TOutputOptions& Output;
};

// What the run (TConversionRun) reads and sets of the file list: each row's
// input, profile and own name, and the columns a run shows (the output name,
// progress to current size, the task number). Adding, removing and moving
// rows, the selection and the settings columns stay with the list's owner.
class TRunRows {
public:
    explicit TRunRows(TFileList& AFiles) : FFiles(AFiles) {}

    int Count() const { return FFiles.Count(); }
    const std::string& Text(int ARow, TFileRowColumn AColumn) const { return FFiles.Text(ARow, AColumn); }
    // One of the run's own columns.
    void SetText(int ARow, TFileRowColumn AColumn, std::string AText);
    // The progress columns from a converter's report (ApplyProgress).
    void ShowProgress(int ARow, const TProgressInfo& AInfo);
    const TOwnOutputName& OwnName(int ARow) const { return FFiles.Row(ARow).OwnName; }
    const TCurrentProfile& Profile(int ARow) const { return FFiles.Row(ARow).Profile; }
    // The row's task records made afresh from its own values alone: the
    // input's with its path, the output's from its profile and the input's
    // picture size, without a file name (the run gives the converter the
    // temporary one). What the profile could not keep goes to ANotes.
    TRowTaskRecords FreshTaskRecords(int ARow, std::vector<std::string>& ANotes);

private:
    TFileList& FFiles;
};
