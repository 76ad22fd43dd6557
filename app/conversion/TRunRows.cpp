/*
 * Sets the run's own columns and progress on the file list, and rebuilds a row's task records from
 * that row's own values.
 */
#include "app/conversion/TRunRows.h"

#include <cassert>
#include <utility>

#include "app/catalogue/OutputOptionsBuilder.h"

void TRunRows::SetText(int ARow, TFileRowColumn AColumn, std::string AText) {
    // Only the run's columns may be set here: the output name, the task number, and the range from
    // progress to current size.
    assert(AColumn == fcOutputFile || AColumn == fcTaskNumber ||
           (AColumn >= fcProgress && AColumn <= fcCurrentSize));
    FFiles.SetText(ARow, AColumn, std::move(AText));
}

void TRunRows::ShowProgress(int ARow, const TProgressInfo& AInfo) {
    ApplyProgress(FFiles.Row(ARow).Columns, AInfo);
}

TRowTaskRecords TRunRows::FreshTaskRecords(int ARow, std::vector<std::string>& ANotes) {
    TFileRow& row = FFiles.Row(ARow);
    // Reset first, so that nothing of an earlier run's input stays; only the path is set again.
    row.Input = TInputOptions();
    row.Input.FileName = row.Columns[fcInputFile];
    row.Output = BuildOutputOptions(row.Profile, &ANotes, row.SourceWidth, row.SourceHeight);
    row.Output.FileName.clear();
    return {row.Input, row.Output};
}
