#pragma once

#include <string>

#include "app/catalogue/CurrentProfile.h"
#include "app/catalogue/OutputFileName.h"
#include "app/conversion/IConversionDialogs.h"
#include "app/conversion/IConverter.h"
#include "app/conversion/TConversionLog.h"
#include "app/conversion/TFileList.h"

// The chosen profile as it applies to one file being added.
struct TAddedFileProfile {
    TCurrentProfile Profile;
    std::string OutputName; // with the output folder; empty when no name is free
    TOwnOutputName OwnName;
    int ProfileCode = 0; // the row's profile column (RowProfileCode)
};

// What adding files (TFileAdder) works on: the converter's libraries, the
// prober, the dialogs, the log, the status text, the chosen profile and the
// rows. The controller is the one host; tests give a small fake.
class IFileAdderHost {
public:
    virtual IConverter& Converter() = 0;
    virtual IProber& Prober() = 0;
    virtual IConversionDialogs& Dialogs() = 0;
    virtual TConversionLog& Log() = 0;
    virtual void SetStatusText(const std::string& AText) = 0;
    // Where the media libraries are loaded from.
    virtual const std::string& LibraryFolder() const = 0;
    virtual int RowCount() const = 0;
    // The chosen profile and output name for AFileName; it becomes the
    // current profile, as the window's hidden steps make it.
    virtual TAddedFileProfile ProfileForFile(const std::string& AFileName) = 0;
    // Adds a row made by the adder; its index.
    virtual int AddRow(TFileRow ARow) = 0;
    virtual void SelectRow(int ARow) = 0;
    // After each file while several are added; false stops the adding.
    virtual bool AddProgress(int ADone, int ATotal) = 0;

protected:
    ~IFileAdderHost() = default;
};
