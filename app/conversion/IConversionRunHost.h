#pragma once

#include <string>

#include "app/conversion/CommandState.h"
#include "app/conversion/IConversionDialogs.h"
#include "app/conversion/IConverter.h"
#include "app/conversion/TConversionLog.h"

// What to do when a run has ended by itself ("转换完成后：").
enum class TAfterConversion { OpenOutputFolder, PowerOff, Nothing };

// The run's settings ("转换设置") as the window's boxes give them.
struct TRunSettings {
    int PriorityIndex = 3; // "CPU利用方式：" 0 idle .. 3 normal
    int ThreadCount = 1;   // simultaneous conversions
    TAfterConversion AfterConversion = TAfterConversion::Nothing;
};

// What the run (TConversionRun) asks of its host besides the rows
// (TRunRows) and the naming rule (TOutputNaming) it is given: the converter,
// the failure boxes, the log, its settings, the state it enters and reports,
// and the actions after a run that ended by itself. The controller is the one
// host; tests give a small fake.
class IConversionRunHost {
public:
    virtual IConverter& Converter() = 0;
    virtual IConversionDialogs& Dialogs() = 0;
    virtual TConversionLog& Log() = 0;
    // Read at each start, the after-conversion action at the run's end.
    virtual TRunSettings RunSettings() const = 0;
    virtual TRunState State() const = 0;
    virtual void EnterState(TRunState AState) = 0;
    virtual void SetStatusText(const std::string& AText) = 0;
    virtual const std::string& StatusText() const = 0;
    // What is shown may have changed outside a call of the host: reports
    // handled, a failure box closed.
    virtual void AnnounceChange() = 0;
    virtual void OpenOutputFolder() = 0;
    virtual void PowerOff() = 0;

protected:
    ~IConversionRunHost() = default;
};
