/*
 * Keeps the program's settings in a TSettingsFile (FFile) built with DefaultContent, and turns its
 * sections and keys into typed values. Each read runs a callback through Update that parses the
 * stored keys and writes a key's default back only when that key is missing or unusable; the
 * callback's return value says whether anything changed. Writes go through Store or SetLater, and
 * every outcome lands in FLastErrMsg, which Report fills from the file's state; a cannot-save
 * state is handed to the registered handler once. Folder settings first look at the folder through
 * TFileDoor: on the GUI thread this waits only one slice (WindowWaitMs), and a late answer
 * finishes the write through a callback guarded by FSelf. Changed conversion options reach
 * listeners through SetOptions.
 */
#include "app/settings/TSettings.h"

#include "app/settings/FolderValue.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/SettingsLocation.h"

#include "platform/base/Directories.h"
#include "platform/base/Exception.h"
#include "platform/base/SysUtils.h"
#include "platform/sys/MainThread.h"
#include "platform/sys/TFileDoor.h"

#include <algorithm>
#include <array>
#include <cstring>

using namespace SettingsKeys;

namespace {

// Indexed by TSnapshotType: SnapshotTypeText and SnapshotExtension read these arrays by the enum's
// value, and ReadSnapshotType turns a position back into the enum, so both arrays must follow the
// enum's order.
constexpr std::array<const char*, 4> SnapshotTypeTexts = {"BMP", "JPG", "GIF", "PNG"};
constexpr std::array<const char*, 4> SnapshotExtensions = {".bmp", ".jpg", ".gif", ".png"};

// The stored text, or "" when it counts as missing.
std::string Stored(const TMemIniFile& ini, const char* section, const char* key) {
    // Missing ("Error") serves as the fallback, so an absent key and a key that holds "Error" both
    // come back as Missing and turn into "", just as a value longer than MaxValueLength does.
    std::string value = ini.ReadString(section, key, Missing);
    return value == Missing || value.size() > MaxValueLength ? std::string() : value;
}

// One key through its reader: a value that parse accepts is taken as it is;
// a missing, over-long or unusable one gives way to the key's default, which
// is written back. Only that key changes, so one bad value costs no other
// setting.
template <class Parse>
auto ReadKey(TMemIniFile& ini, const char* section, const char* key, const std::string& defaultText,
             Parse parse, bool& changed) {
    // parse sees "" for a missing value. For example, ReadKey on Thread_Count with a stored "25"
    // gets nullopt from ListedIn, so it writes the default text and returns that text parsed. The
    // default text must be one that parse accepts, because its result is dereferenced.
    if (auto value = parse(Stored(ini, section, key))) return *value;
    ini.WriteString(section, key, defaultText);
    changed = true;
    return *parse(defaultText);
}

// A value given as plain decimal digits in [low, high]; anything else is none.
std::optional<int> DecimalIn(const std::string& text, int low, int high) {
    // At most nine digits keeps std::stoi within int (999999999 is below 2147483647), so it cannot
    // throw. Leading zeros pass at this stage: "007" gives 7.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = std::stoi(text);
    if (value < low || value > high) return std::nullopt;
    return value;
}

// For the keys of "Options": the value must be one of the key's own texts
// ("1" to "19", "0" to "3"), so "03" or "+1" count as missing too.
std::optional<int> ListedIn(const std::string& text, int low, int high) {
    std::optional<int> value = DecimalIn(text, low, high);
    // Round trip: "03" parses to 3, and std::to_string(3) is "3", which is not "03", so the value
    // is treated as none.
    if (value && std::to_string(*value) != text) return std::nullopt;
    return value;
}

// The text TSettingsFile holds as its defaults. Its option values match the ones ReadOptions
// writes for a missing file, and its folders match the defaults that the folder readers pass.
std::string DefaultContent() {
    TMemIniFile ini("");
    ini.WriteString(OutPathSection, OutPath, FolderValueText(DefaultOutputFolder()));
    ini.WriteString(SkinSection, SetSkin, "0");
    TConversionOptions defaults;
    ini.WriteInteger(OptionsSection, ThreadCount, defaults.ThreadCount);
    ini.WriteInteger(OptionsSection, AfterDone, defaults.AfterDone);
    ini.WriteBool(OptionsSection, ShowPreview, defaults.ShowPreview);
    ini.WriteInteger(OptionsSection, ThreadPriority, defaults.ThreadPriority);
    ini.WriteInteger(OptionsSection, OverwriteFile, defaults.OverwriteFile);
    ini.WriteString(SnapShotSection, SnapShotDir, FolderValueText(DefaultSnapshotFolder()));
    ini.WriteString(SnapShotSection, SnapShotPicture, SnapshotTypeText(TSnapshotType::BMP));
    return ini.Text();
}

} // namespace

const char* SnapshotTypeText(TSnapshotType type) {
    return SnapshotTypeTexts[size_t(type)];
}

const char* SnapshotExtension(TSnapshotType type) {
    return SnapshotExtensions[size_t(type)];
}

// LocateSettingsFile picks the file beside the program when that folder is writable, and otherwise
// the one in the config folder.
TSettings::TSettings() : TSettings(LocateSettingsFile()) {}

TSettings::TSettings(TSettingsLocation location)
    : FLocation(std::move(location)), FFile(FLocation.FileName, DefaultContent()) {
    // A write off the caller's path says how it went when it has ended.
    FFile.SetOnLaterWrite([this](const std::string& error) {
        // An empty error means the deferred write went through. Report still runs, because that
        // write may have set a file aside or left changes unsaved.
        if (!error.empty())
            FLastErrMsg = error;
        else
            Report();
    });
}

// FSelf is cleared first: any folder-look callbacks still pending hold a copy of it, so once it is
// null they see it and write nothing into this object.
TSettings::~TSettings() {
    *FSelf = nullptr;
    // Before the members the handler reports into go.
    FFile.Flush();
    FFile.SetOnLaterWrite(nullptr);
}

TSettingsFile::TFlushed TSettings::Flush(const std::function<void()>& writing, int lockWaitMs) {
    return FFile.Flush(writing, lockWaitMs);
}

TSettings::TSettings(std::string fileName) : TSettings(TSettingsLocation{std::move(fileName)}) {}

bool TSettings::Update(const TSettingsFile::TChange& change) {
    return Access([&] { FFile.Update(change); });
}

bool TSettings::Store(std::vector<TSettingsEdit> edits) {
    return Access([&] { FFile.Set(edits); });
}

// Only Exception is caught, and its message becomes the result. On success Report runs anyway, so
// a call that returns true can still leave a message about a set-aside or unsaved file.
bool TSettings::Access(const std::function<void()>& access) {
    try {
        access();
    } catch (const Exception& e) {
        FLastErrMsg = e.Message();
        return false;
    }
    Report();
    return true;
}

// The set-aside message is written first; a kept-unsaved state then replaces it. Among the unsaved
// cases a read errno comes first, then a file that does not answer, then an unreadable file, and
// otherwise the file is one that cannot be written.
void TSettings::Report() {
    if (!FFile.SetAsideName().empty()) {
        FLastErrMsg = "The settings file \"" + FFile.FileName() + "\" could not be read; it was kept as \"" +
                      FFile.SetAsideName() + "\" and the default settings were written.";
    }
    if (FFile.KeptUnsaved()) {
        if (FFile.LeftUnreadable()) FLeftUnreadable = true;
        FLastErrMsg =
            FFile.NotReadError()
                ? "The settings file \"" + FFile.FileName() + "\" could not be read (" +
                      std::strerror(FFile.NotReadError()) + "); it was left as it is, " +
                      (FFile.OnDefaults() ? "the default settings hold" : "the settings last read hold") +
                      ", and changed settings are not saved until the program ends."
            : FFile.NotAnswering() ? "The settings file \"" + FFile.FileName() +
                                         "\" does not answer; it was left as it is, and changed settings are "
                                         "written once it answers."
            : FFile.LeftUnreadable()
                ? "The settings file \"" + FFile.FileName() +
                      "\" could not be read and cannot be kept aside where it lies; it was left as "
                      "it is, and the default settings hold until the program ends."
                : "The settings file \"" + FFile.FileName() +
                      "\" cannot be written; changed settings hold until the program ends.";
        // Nothing here clears FCannotSave, so it stays set, and together with FCannotSaveTold the
        // handler is called at most once.
        FCannotSave = true;
        TellCannotSave();
    }
}

void TSettings::SetOnCannotSave(std::function<void()> handler) {
    FOnCannotSave = std::move(handler);
    // A handler registered after the state has already arisen is still told at once, and still
    // only once.
    TellCannotSave();
}

void TSettings::TellCannotSave() {
    if (!FCannotSave || FCannotSaveTold || !FOnCannotSave) return;
    FCannotSaveTold = true;
    FOnCannotSave();
}

std::string TSettings::ReadFolderValue(const char* section, const char* key,
                                       const std::string& defaultFolder) {
    FLastErrMsg.clear();
    // folder starts as the default, so if Update fails before the callback runs the default is
    // returned while FLastErrMsg holds the error.
    std::string folder = defaultFolder;
    Update([&](TMemIniFile& ini, bool) {
        bool changed = false;
        // A full path only: a relative one would land wherever the program
        // happened to be started.
        folder = ReadKey(ini, section, key, FolderValueText(defaultFolder), FolderFromValueText, changed);
        // The file is rewritten only when ReadKey had to put the default back.
        return changed;
    });
    return folder;
}

std::string TSettings::ReadFolder(const char* section, const char* key, const std::string& defaultFolder) {
    const std::string folder = ReadFolderValue(section, key, defaultFolder);
    // Through the door: the folder may lie on a mount that answers late or not at all.
    auto error = std::make_shared<std::string>();
    auto make = [folder, error] { ForceDirectories(folder, error.get()); };
    std::string problem;
    if (!IsGuiThread()) {
        // Run waits for the door and returns no value when the folder does not answer, which the
        // negation tests.
        if (!TFileDoor::Instance().Run<bool>(folder, [make] {
                make();
                return true;
            }))
            problem = "The folder \"" + folder + "\" does not answer.";
        else
            problem = *error;
    } else {
        auto answered = std::make_shared<std::optional<bool>>();
        TFileDoor::TStarted started =
            TFileDoor::Instance().Start(folder, make, [answered](bool AAnswered) { *answered = AAnswered; });
        // When the slice runs out or no answer has come yet, the make goes on in the background,
        // so the message says the folder will be made later instead of saying that it failed.
        if (!started.Wait(TSettingsFile::WindowWaitMs()) || !answered->has_value())
            problem = "The folder \"" + folder + "\" has not answered yet; it is made once it answers.";
        else if (!**answered)
            problem = "The folder \"" + folder + "\" does not answer.";
        else
            problem = *error;
    }
    // Appended after any message left by ReadFolderValue, with a space between, so neither one is
    // lost.
    if (!problem.empty()) FLastErrMsg = FLastErrMsg.empty() ? problem : FLastErrMsg + " " + problem;
    return folder;
}

bool TSettings::WriteFolder(const char* section, const char* key, const std::string& folder,
                            const TFolderWritten& later) {
    FLastErrMsg.clear();
    // Each call numbers its write for this key. A late answer to an older call sees a different
    // number at the check below and is dropped, so the newest choice wins.
    const uint64_t write = ++FFolderWrites[key];
    // An empty or relative path is never looked at: it goes on as a folder that does not exist and
    // is refused with that message.
    if (folder.empty() || folder[0] != '/') return WriteLookedAtFolder(section, key, folder, false);
    auto exists = std::make_shared<bool>(false);
    auto look = [folder, exists] { *exists = DirectoryExists(folder); };
    if (!IsGuiThread()) {
        const bool answered = TFileDoor::Instance()
                                  .Run<bool>(folder,
                                             [look] {
                                                 look();
                                                 return true;
                                             })
                                  .has_value();
        return WriteLookedAtFolder(section, key, folder,
                                   answered ? std::optional<bool>(*exists) : std::nullopt);
    }
    // What the look found, for the caller while it waits.
    struct TLook {
        bool Waited = true;
        std::optional<std::optional<bool>> Found;
    };
    auto state = std::make_shared<TLook>();
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        folder, look, [self = FSelf, section, key, folder, write, exists, later, state](bool AAnswered) {
            const std::optional<bool> found = AAnswered ? std::optional<bool>(*exists) : std::nullopt;
            if (state->Waited) {
                state->Found = found;
                return;
            }
            TSettings* settings = *self;
            if (!settings || settings->FFolderWrites[key] != write) return;
            const bool written = settings->WriteLookedAtFolder(section, key, folder, found);
            if (later) later(written ? std::string() : settings->FLastErrMsg);
        });
    started.Wait(TSettingsFile::WindowWaitMs());
    state->Waited = false;
    // Past the slice the folder is slow or dead: its answer decides later.
    if (!state->Found) return true;
    return WriteLookedAtFolder(section, key, folder, *state->Found);
}

// exists has three states: no value means no answer, false means there is no such folder, and true
// lets the length check and the write go ahead.
bool TSettings::WriteLookedAtFolder(const char* section, const char* key, const std::string& folder,
                                    std::optional<bool> exists) {
    FLastErrMsg.clear();
    if (!exists) {
        FLastErrMsg = "The folder \"" + folder + "\" does not answer; the setting was kept.";
        return false;
    }
    if (!*exists) {
        FLastErrMsg = "The folder \"" + folder + "\" does not exist; the setting was kept.";
        return false;
    }
    const std::string text = FolderValueText(folder);
    if (text.size() > MaxValueLength) {
        FLastErrMsg =
            "The folder name \"" + folder + "\" is too long for the settings file; the setting was kept.";
        return false;
    }
    return WriteValue(section, key, text);
}

std::string TSettings::ReadOutputFolder() {
    return ReadFolder(OutPathSection, OutPath, DefaultOutputFolder());
}

std::string TSettings::ReadOutputFolderValue() {
    return ReadFolderValue(OutPathSection, OutPath, DefaultOutputFolder());
}

bool TSettings::WriteOutputFolder(const std::string& folder, TFolderWritten later) {
    return WriteFolder(OutPathSection, OutPath, folder, later);
}

std::string TSettings::ReadSnapshotFolder() {
    return ReadFolder(SnapShotSection, SnapShotDir, DefaultSnapshotFolder());
}

std::string TSettings::ReadSnapshotFolderValue() {
    return ReadFolderValue(SnapShotSection, SnapShotDir, DefaultSnapshotFolder());
}

bool TSettings::WriteSnapshotFolder(const std::string& folder, TFolderWritten later) {
    return WriteFolder(SnapShotSection, SnapShotDir, folder, later);
}

TSettings::TSkinSetting TSettings::ReadSkinSetting() {
    FLastErrMsg.clear();
    TSkinSetting setting;
    Update([&](TMemIniFile& ini, bool existed) {
        // Without a file (existed false) the stored text is not used at all.
        const std::string stored = existed ? Stored(ini, SkinSection, SetSkin) : std::string();
        if (!stored.empty()) {
            const std::optional<int> index = DecimalIn(stored, 0, 999999999);
            // Any run of digits counts as an index, whatever its size. Anything else is Unusable,
            // but its text is kept and the key is not rewritten (false), so the stored value is
            // left as it is.
            setting.Kind = index ? TSkinSetting::TKind::Index : TSkinSetting::TKind::Unusable;
            setting.Index = index.value_or(0);
            setting.Text = stored;
            return false;
        }
        // Without a file the skin stays as the form stores it; else skin 0.
        if (existed) setting.Kind = TSkinSetting::TKind::Index;
        // Reached only when the key is missing or empty, or when there is no file. "0" is written
        // in both cases.
        ini.WriteString(SkinSection, SetSkin, "0");
        return true;
    });
    return setting;
}

std::optional<int> TSettings::ReadSkinIndex(int skinCount) {
    const TSkinSetting setting = ReadSkinSetting();
    // An unusable value and an index past the last skin both give nullopt; for example, with 3
    // skins a stored "3" gives nullopt.
    if (setting.Kind != TSkinSetting::TKind::Index || setting.Index >= skinCount) return std::nullopt;
    return setting.Index;
}

bool TSettings::WriteSkinIndex(int index) {
    FLastErrMsg.clear();
    // SetLater is used instead of Store, so the method always returns true and Report surfaces
    // whatever state the file already holds.
    FFile.SetLater({{SkinSection, SetSkin, std::to_string(index)}});
    Report();
    return true;
}

TConversionOptions TSettings::ReadOptions() {
    FLastErrMsg.clear();
    TConversionOptions options;
    Update([&](TMemIniFile& ini, bool existed) {
        const TConversionOptions defaults;
        // A missing file gets every option key written, with its default, in a single update.
        if (!existed) {
            options = defaults;
            ini.WriteInteger(OptionsSection, ThreadCount, defaults.ThreadCount);
            ini.WriteInteger(OptionsSection, AfterDone, defaults.AfterDone);
            ini.WriteBool(OptionsSection, ShowPreview, defaults.ShowPreview);
            ini.WriteInteger(OptionsSection, ThreadPriority, defaults.ThreadPriority);
            ini.WriteInteger(OptionsSection, OverwriteFile, defaults.OverwriteFile);
            return true;
        }
        bool changed = false;
        auto read = [&](const char* key, int low, int high, int def) {
            return ReadKey(
                ini, OptionsSection, key, std::to_string(def),
                [&](const std::string& text) { return ListedIn(text, low, high); }, changed);
        };
        options.ThreadCount = read(ThreadCount, 1, 19, defaults.ThreadCount);
        options.AfterDone = read(AfterDone, 0, 3, defaults.AfterDone);
        options.ThreadPriority = read(ThreadPriority, 0, 3, defaults.ThreadPriority);
        options.OverwriteFile = read(OverwriteFile, 0, 1, defaults.OverwriteFile);
        // ShowPreview is read as 0 or 1 and turned into a bool. Only the exact texts "0" and "1"
        // are accepted.
        options.ShowPreview = read(ShowPreview, 0, 1, defaults.ShowPreview) != 0;
        return changed;
    });
    SetOptions(options);
    return options;
}

// Values out of range are neither written nor applied, and the current value stays. ThreadCount is
// dropped unless multiThread. ShowPreview is always written.
bool TSettings::WriteOptions(const TConversionOptions& options, bool multiThread) {
    FLastErrMsg.clear();
    auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    const bool threads = multiThread && within(options.ThreadCount, 1, 19);
    const bool afterDone = within(options.AfterDone, 0, 3);
    const bool priority = within(options.ThreadPriority, 0, 3);
    const bool overwrite = within(options.OverwriteFile, 0, 1);
    std::vector<TSettingsEdit> edits;
    if (threads) edits.push_back({OptionsSection, ThreadCount, std::to_string(options.ThreadCount)});
    if (afterDone) edits.push_back({OptionsSection, AfterDone, std::to_string(options.AfterDone)});
    edits.push_back({OptionsSection, ShowPreview, options.ShowPreview ? "1" : "0"});
    if (priority) edits.push_back({OptionsSection, ThreadPriority, std::to_string(options.ThreadPriority)});
    if (overwrite) edits.push_back({OptionsSection, OverwriteFile, std::to_string(options.OverwriteFile)});
    const bool written = Store(std::move(edits));
    TConversionOptions current = FOptions;
    if (threads) current.ThreadCount = options.ThreadCount;
    if (afterDone) current.AfterDone = options.AfterDone;
    current.ShowPreview = options.ShowPreview;
    if (priority) current.ThreadPriority = options.ThreadPriority;
    if (overwrite) current.OverwriteFile = options.OverwriteFile;
    // The running options follow even when the store failed; the return value reports only the
    // file.
    SetOptions(current);
    return written;
}

bool TSettings::SetThreadCount(int count) {
    FLastErrMsg.clear();
    if (count < 1 || count > 19) {
        FLastErrMsg = "A thread count of " + std::to_string(count) + " is outside 1 to 19.";
        return false;
    }
    // The out-of-range check above keeps the stored value one that ReadOptions accepts.
    TConversionOptions options = FOptions;
    options.ThreadCount = count;
    return StoreOption(ThreadCount, std::to_string(count), options);
}

bool TSettings::SetShowPreview(bool show) {
    FLastErrMsg.clear();
    TConversionOptions options = FOptions;
    options.ShowPreview = show;
    return StoreOption(ShowPreview, show ? "1" : "0", options);
}

bool TSettings::StoreOption(const char* key, const std::string& value, const TConversionOptions& options) {
    // The running program follows the choice even when the file cannot take it.
    bool written = WriteValue(OptionsSection, key, value);
    SetOptions(options);
    return written;
}

bool TSettings::WriteValue(const char* section, const char* key, const std::string& value) {
    return Store({{section, key, value}});
}

int TSettings::AddOptionsListener(TOptionsListener listener) {
    FListeners.emplace_back(FNextListener, std::move(listener));
    // Ids count up from FNextListener and are not reused here, so removing one id never removes a
    // later listener.
    return FNextListener++;
}

void TSettings::RemoveOptionsListener(int id) {
    std::erase_if(FListeners, [id](const auto& entry) { return entry.first == id; });
}

void TSettings::SetOptions(const TConversionOptions& options) {
    // Equal options tell no listener.
    if (options == FOptions) return;
    FOptions = options;
    // A listener may remove itself or others while being told.
    auto listeners = FListeners;
    for (const auto& [id, listener] : listeners)
        if (listener) listener(FOptions);
}

TSnapshotType TSettings::ReadSnapshotType() {
    FLastErrMsg.clear();
    TSnapshotType type = TSnapshotType::BMP;
    Update([&](TMemIniFile& ini, bool) {
        bool changed = false;
        type = ReadKey(
            ini, SnapShotSection, SnapShotPicture, SnapshotTypeText(TSnapshotType::BMP),
            [](const std::string& text) -> std::optional<TSnapshotType> {
                // The match is exact: "jpg" or "Jpg" fails, so the key is rewritten as "BMP".
                for (size_t i = 0; i < SnapshotTypeTexts.size(); ++i)
                    if (text == SnapshotTypeTexts[i]) return TSnapshotType(i);
                return std::nullopt;
            },
            changed);
        return changed;
    });
    return type;
}

bool TSettings::WriteSnapshotType(TSnapshotType type) {
    FLastErrMsg.clear();
    // Unlike the folder writers, this runs no look at the disk before writing.
    return WriteValue(SnapShotSection, SnapShotPicture, SnapshotTypeText(type));
}
