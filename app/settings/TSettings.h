#pragma once

#include "app/settings/SettingsLocation.h"
#include "app/settings/TSettingsFile.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The options kept in the section "Options". The radio groups hold the index
// of their checked button, -1 when none is checked (such a group is not written).
struct TConversionOptions {
    int ThreadCount = 1; // simultaneous conversions, 1 to 19
    int AfterDone = 0;   // 0 open the output folder, 1 power off, 2 play a sound, 3 nothing
    bool ShowPreview = false;
    int ThreadPriority = 3; // 0 idle, 1 lowest, 2 lower, 3 normal
    int OverwriteFile = 1;  // 0 overwrite, 1 rename automatically

    bool operator==(const TConversionOptions&) const = default;
};

enum class TSnapshotType { BMP, JPG, GIF, PNG };

// The text stored for a type ("BMP") and its file extension (".bmp").
const char* SnapshotTypeText(TSnapshotType type);
const char* SnapshotExtension(TSnapshotType type);

// The program's settings in "option.ini": the reads and writes the main
// window, the options form and the snapshot commands call.
//
// Every reader replaces a missing, empty, "Error" or unusable value by the
// key's default and writes the default back (the skin index: see
// ReadSkinSetting). Nothing here throws or asks the
// user: a read always gives a usable value, a write says whether it worked
// when it ended within the window's slice (a slower one, and the skin
// index's, which is written later: see WriteSkinIndex, tell through
// LastErrMsg and the handler of SetOnCannotSave once they end),
// and LastErrMsg tells what went wrong during the last call (a folder that
// could not be created, a failed write, an unreadable file kept aside), empty
// when nothing did. Meant for the GUI thread; several objects and programs on
// one file are safe (see TSettingsFile).
class TSettings {
public:
    // The file found by LocateSettingsFile().
    TSettings();
    explicit TSettings(TSettingsLocation location);
    // A file the caller names; it counts as the one beside the program.
    explicit TSettings(std::string fileName);
    // Writes what still waits (Flush).
    ~TSettings();
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    // Which file is in use, and whether it lies beside the program.
    const TSettingsLocation& Location() const { return FLocation; }
    const std::string& FileName() const { return FFile.FileName(); }
    const std::string& LastErrMsg() const { return FLastErrMsg; }
    // The name an unreadable file was kept under by the last call, or empty.
    const std::string& SetAsideName() const { return FFile.SetAsideName(); }
    TSettingsFile& File() { return FFile; }

    // A settings file this user cannot write, or cannot make where it
    // belongs, is left as it is: changes hold
    // for this run only (the calls succeed, LastErrMsg says they were not
    // saved). The handler hears it once, the first time a change could not
    // be saved (at once when that happened before it was set).
    void SetOnCannotSave(std::function<void()> handler);
    // Told on the GUI thread when the start's read of the file, which the
    // start stopped waiting for (a slow share), has answered: the readers
    // gave the defaults meanwhile and give what the file holds from now on.
    void SetOnStartRead(std::function<void()> handler) { FFile.SetOnStartRead(std::move(handler)); }
    // Why changes are not saved (the errno value the file or its folder
    // gave, also where no settings folder could be made); 0 while they are.
    int CannotSaveError() const { return FFile.UnsavedError(); }
    // Whether the file could not be read and, this user unable to keep it
    // aside where it lies, was left as it is (the defaults hold for the run).
    bool LeftUnreadable() const { return FLeftUnreadable; }
    // Whether the file could not be opened or read, again when tried anew
    // (TSettingsFile::NotReadError): it is left as it is for the run, never
    // written, and the settings last read (OnDefaults: the defaults) hold.
    bool NotRead() const { return FFile.NotReadError() != 0; }
    bool OnDefaults() const { return FFile.OnDefaults(); }
    // Whether the file did not answer in time (its mount stopped answering):
    // it is left as it is, and changes wait here until it answers.
    bool NotAnswering() const { return FFile.NotAnswering(); }
    // Where changes cannot be saved (TSettingsFile::UnsavedPlace).
    const std::string& CannotSavePlace() const { return FFile.UnsavedPlace(); }

    // Writes every change still waiting: the program's close, each call of
    // a write judged on its own (TSettingsFile::Flush); what it could not
    // write is told to the caller.
    TSettingsFile::TFlushed Flush(const std::function<void()>& writing = {},
                                  int lockWaitMs = TSettingsFile::CloseLockWaitMs);

    // [OutPath] OutPath: the stored folder, or the default written back; the
    // folder is created with its parents. A folder that cannot be created, or
    // does not answer, is still the setting (LastErrMsg says why it is missing).
    // On the GUI thread the making waits a slice: one that has not ended
    // then goes on, and LastErrMsg says so.
    std::string ReadOutputFolder();
    // The same folder as stored, not looked at or made.
    std::string ReadOutputFolderValue();
    // Told on the GUI thread how a folder's write went once its folder
    // answered past the caller's slice: empty when written, else why not.
    using TFolderWritten = std::function<void(const std::string& error)>;
    // Writes folder only when it exists and the file can hold its name as it
    // is (no line break, no blanks at either end); false and nothing written
    // otherwise. On the GUI thread the look at the folder waits a slice: a
    // folder that has not answered then (a slow share) is written once it
    // answers and exists, and later hears how that went; the call says true
    // meanwhile. A later write of the same key drops that answer.
    bool WriteOutputFolder(const std::string& folder, TFolderWritten later = {});

    // [Skin] SetSkin as stored. None: there was no settings file ("0" is
    // written and the skin stays as it is). Index: the stored decimal index,
    // or 0 written back for a missing, empty or "Error" value; whether the
    // skin list holds that index is for the skin to tell. Unusable: the
    // stored text (kept in Text) is no decimal number; nothing is written,
    // so the skin stays and the file is left as it is.
    struct TSkinSetting {
        enum class TKind { None, Index, Unusable } Kind = TKind::None;
        int Index = 0;
        std::string Text;
    };
    TSkinSetting ReadSkinSetting();
    // The stored index when a skin list of skinCount skins holds it; no
    // value for no file, an unusable value or one outside the list.
    std::optional<int> ReadSkinIndex(int skinCount);
    // Kept at once for every read here, and written off the caller's path
    // (a skin switch waits for no disk): several quick ones make one write
    // of the latest, in order. How the write went comes later, through
    // LastErrMsg and the handler of SetOnCannotSave.
    bool WriteSkinIndex(int index);

    // [Options]: reads every key (writing the defaults of unusable ones) and
    // makes the result the current options.
    TConversionOptions ReadOptions();
    // The options form's OK: writes the five keys ("Thread_Count" only while
    // multiThread is set, a group at -1 not at all) and makes them current.
    bool WriteOptions(const TConversionOptions& options, bool multiThread);

    // The options while the program runs: one value that the main window's
    // and the options form's boxes and the converter all follow. The setters
    // store the key at once and tell every listener when the value changed.
    const TConversionOptions& Options() const { return FOptions; }
    bool SetThreadCount(int count);
    bool SetShowPreview(bool show);
    using TOptionsListener = std::function<void(const TConversionOptions&)>;
    int AddOptionsListener(TOptionsListener listener);
    void RemoveOptionsListener(int id);

    // [SnapShot] Dir and Picture, as the snapshot commands read them on every use.
    std::string ReadSnapshotFolder();
    // The same folder as stored, not looked at or made (a snapshot makes
    // it where it writes, off the window's thread).
    std::string ReadSnapshotFolderValue();
    // Writes folder only when it exists, as WriteOutputFolder.
    bool WriteSnapshotFolder(const std::string& folder, TFolderWritten later = {});
    TSnapshotType ReadSnapshotType();
    bool WriteSnapshotType(TSnapshotType type);

private:
    std::string ReadFolder(const char* section, const char* key, const std::string& defaultFolder);
    std::string ReadFolderValue(const char* section, const char* key, const std::string& defaultFolder);
    bool WriteFolder(const char* section, const char* key, const std::string& folder,
                     const TFolderWritten& later);
    // The rest of WriteFolder once the folder answered whether it exists
    // (nothing: it did not answer).
    bool WriteLookedAtFolder(const char* section, const char* key, const std::string& folder,
                             std::optional<bool> exists);
    // Runs one access; false (with LastErrMsg) when it could not be written.
    bool Update(const TSettingsFile::TChange& change);
    // Writes edits the user made: kept until written when the file does not answer.
    bool Store(std::vector<TSettingsEdit> edits);
    bool Access(const std::function<void()>& access);
    // LastErrMsg and the handler after an access, from what the file tells.
    void Report();
    bool WriteValue(const char* section, const char* key, const std::string& value);
    bool StoreOption(const char* key, const std::string& value, const TConversionOptions& options);
    void SetOptions(const TConversionOptions& options);
    void TellCannotSave();

    TSettingsLocation FLocation;
    TSettingsFile FFile;
    std::string FLastErrMsg;
    TConversionOptions FOptions;
    std::vector<std::pair<int, TOptionsListener>> FListeners;
    int FNextListener = 1;
    std::function<void()> FOnCannotSave;
    bool FCannotSave = false;
    bool FCannotSaveTold = false;
    bool FLeftUnreadable = false;
    // By key, the folder writes asked so far: only the last one's look counts.
    std::map<std::string, uint64_t> FFolderWrites;
    // Reaches this object from a look that answers later, while it lives.
    std::shared_ptr<TSettings*> FSelf = std::make_shared<TSettings*>(this);
};
