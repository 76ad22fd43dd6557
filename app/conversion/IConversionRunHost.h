#pragma once

#include <functional>
#include <string>

#include "app/catalogue/OutputFileName.h"
#include "app/conversion/CommandState.h"
#include "app/conversion/IConversionDialogs.h"
#include "app/conversion/IConverter.h"
#include "app/conversion/TConversionLog.h"
#include "app/conversion/TFileList.h"

// What to do when a run has ended by itself ("转换完成后：").
enum class TAfterConversion { OpenOutputFolder, PowerOff, Nothing };

// What the run (TConversionRun) works on: the rows, the output folder and its
// naming rule, the log, the status text, the window's state and the run's
// settings. The controller is the one host; tests give a small fake.
class IConversionRunHost {
public:
    virtual IConverter& Converter() = 0;
    virtual IConversionDialogs& Dialogs() = 0;
    virtual TFileList& Rows() = 0;
    virtual TConversionLog& Log() = 0;
    virtual void SetStatusText(const std::string& AText) = 0;
    virtual TRunState State() const = 0;
    virtual void EnterState(TRunState AState) = 0;
    // Converting, paused or stopping: the rows are the running tasks' places.
    virtual bool RunActive() const = 0;

    virtual const std::string& OutputFolder() const = 0;
    // AName (no folder) in the output folder.
    virtual std::string OutputPath(const std::string& AName) const = 0;
    // Every row's output name decided in order by the one rule (see
    // TConversionController); AStep takes each, empty when none is free.
    virtual void ForEachOutputName(bool AKeepCurrent,
                                   const std::function<void(int ARow, const std::string& AName)>& AStep) = 0;
    // Row ARow's output name for the own name AOwn; empty when none is free.
    virtual std::string RowOutputName(int ARow, const TOwnOutputName& AOwn,
                                      const std::string& ACurrent) const = 0;
    // Whether committing a row named AName may replace a file already there.
    virtual bool MayReplace(const TOwnOutputName& AOwn, const std::string& AName) const = 0;

    // "CPU利用方式：" 0 idle .. 3 normal; simultaneous conversions; the after-run action.
    virtual int PriorityIndex() const = 0;
    virtual int ThreadCount() const = 0;
    virtual TAfterConversion AfterConversion() const = 0;
    virtual void Button20Click() = 0; // open the output folder
    virtual void Button25Click() = 0; // power off
    // A run starts: a rename in progress ends, its row keeping its name.
    virtual void EndRename() = 0;
    // The state shown may have changed outside a call of the window.
    virtual void Changed() = 0;

protected:
    ~IConversionRunHost() = default;
};
