#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The dialogs and message boxes the conversion road shows. Every chooser
// returns nothing when the user cancels.
class IConversionDialogs {
public:
    virtual ~IConversionDialogs() = default;
    // "打开文件", one existing file.
    virtual std::optional<std::string> OpenFile() = 0;
    // "打开文件", several files, in the dialog's order; then what was chosen
    // with them that is no regular file (a pipe, a device, a folder, a name
    // gone), for the caller to skip and name.
    virtual std::optional<std::vector<std::string>> OpenFiles() = 0;
    // "选择目录", opened on AStartFolder (the user's videos folder, else
    // home, when that is empty) with that folder selected.
    virtual std::optional<std::string> SelectDirectory(const std::string& AStartFolder) = 0;
    // "选择输出目录", opened likewise.
    virtual std::optional<std::string> SelectOutputDirectory(const std::string& AStartFolder) = 0;
    // The filter of both open-file dialogs ("caption|masks|" entries) and
    // the entry selected at first, counted from 0.
    virtual void SetOpenFilter(const std::string& AFilter, int AFilterIndex) = 0;
    // The skinned message box: caption "提示", information icon, one OK button.
    virtual void ShowInformation(const std::string& AText) = 0;
    // The plain message box of a failed task, or of a notice the user must
    // read whole: the program's title, the exclamation icon, one OK button.
    // Modal: the message loop runs inside.
    virtual void ShowTaskFailure(const std::string& AText) = 0;
};

// The desktop services run after a conversion, and the help file's opener.
class IDesktopServices {
public:
    virtual ~IDesktopServices() = default;
    virtual bool OpenFolder(const std::string& AFolder) = 0;
    // Opens the folder without waiting for the program that shows it (the
    // run's end holds no window for it); AFailed runs on the GUI thread,
    // later perhaps, when none could be started.
    virtual void OpenFolderInBackground(const std::string& AFolder, std::function<void()> AFailed) {
        if (!OpenFolder(AFolder) && AFailed) AFailed();
    }
    // A file with the desktop's program for it (the help file).
    virtual bool OpenDocument(const std::string& AFileName) = 0;
    // Never forced; the platform's power-off only logs when DUVA_NO_POWEROFF is set.
    virtual bool PowerOff() = 0;
};

// The platform's shell opener and power-off.
class TPlatformDesktopServices : public IDesktopServices {
public:
    bool OpenFolder(const std::string& AFolder) override;
    void OpenFolderInBackground(const std::string& AFolder, std::function<void()> AFailed) override;
    bool OpenDocument(const std::string& AFileName) override;
    bool PowerOff() override;
};
