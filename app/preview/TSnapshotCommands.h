#pragma once

#include "app/settings/TSettings.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class IDesktopServices;
class TPreviewPanel;

// The snapshot picture and the snapshot menu of the preview panel, without
// the window. The snapshot folder and the picture type are read from the
// settings on every use (a missing folder is created); a snapshot asks
// nothing and writes the current frame under the previewed file's base
// name with the first free number. The pictures are written through the
// file door: a folder that does not answer is said so within its bound.
// GUI thread only.
class TSnapshotCommands {
public:
    TSnapshotCommands(TPreviewPanel& APanel, TSettings& ASettings, IDesktopServices& ADesktop);
    ~TSnapshotCommands();
    TSnapshotCommands(const TSnapshotCommands&) = delete;
    TSnapshotCommands& operator=(const TSnapshotCommands&) = delete;

    // The folder dialog of "设置快照目录" ("选择输出目录"); nothing when the
    // user cancels.
    std::function<std::optional<std::string>()> SelectFolder;
    // Tells the status panel why a snapshot could not be written.
    std::function<void(const std::string& AText)> OnStatus;
    // The save-picture dialog of the capture button: the chosen name, or
    // nothing when the user cancels. It asks before an existing file is chosen.
    std::function<std::optional<std::string>()> SaveCaptureAs;
    // Told the name of a picture written after its click returned.
    std::function<void(const std::string& AName)> OnWritten;

    // `lxSkinButton22Click`: the snapshot. The written file's name, or empty
    // when nothing was written (nothing with video open, or a failure) or
    // the write goes on past the window's slice (OnWritten tells its end).
    std::string lxSkinButton22Click();
    // `lxSkinButton23Click`: marks the stored picture type in the menu.
    void lxSkinButton23Click();
    // "打开快照目录": opens the snapshot folder in the file manager, made
    // first where it is missing, once it answers; a second click meanwhile
    // does nothing.
    void MenuItem1Click();
    // "设置快照目录": stores the chosen folder when it exists.
    void MenuItem2Click();
    // `btnCaptureClick`, the developer panel's "Capture": the current frame
    // under a name the user picks, a bitmap when it ends in ".bmp" (any
    // letter case) and a JPEG picture otherwise. The written file's name, or
    // empty when nothing was written or the write goes on, as the snapshot.
    std::string btnCaptureClick();
    // The type entries "BMP文件", "JPG文件", "GIF文件", "PNG文件".
    void BMP1Click() { SetType(TSnapshotType::BMP); }
    void JPG1Click() { SetType(TSnapshotType::JPG); }
    void GIF1Click() { SetType(TSnapshotType::GIF); }
    void PNG1Click() { SetType(TSnapshotType::PNG); }

    // The type entry the menu shows checked.
    TSnapshotType CheckedType() const { return FCheckedType; }
    // Pictures still being written.
    int Writing() const { return FWriting; }

private:
    void SetType(TSnapshotType AType);
    void Status(const std::string& AText);
    // The reason in the log, the status text in the user's words.
    void Failed(const std::string& APlace, const std::string& AReason);
    // Runs AWrite (which throws for a failure, and checks AGivenUp before it
    // commits) on the door for APath; the name it wrote when it ended within
    // the slice. APlace names what did not answer; AFolderError explains a
    // failure better than its own.
    using TPictureWrite = std::function<std::string(const std::atomic<bool>& AGivenUp)>;
    std::string Write(const std::string& APath, TPictureWrite AWrite, const std::string& APlace,
                      const std::string& AFolderError);

    TPreviewPanel& FPanel;
    TSettings& FSettings;
    IDesktopServices& FDesktop;
    TSnapshotType FCheckedType = TSnapshotType::BMP;
    int FWriting = 0;
    // "打开快照目录" waits for its folder, and the status says so.
    bool FOpening = false;
    bool FLookingStatus = false;
    // Cleared at destruction: a write that ends later tells nobody.
    std::shared_ptr<TSnapshotCommands*> FAlive = std::make_shared<TSnapshotCommands*>(this);
};

// The status text of a snapshot that could not be written to APlace ("快照目录
// ..." or "文件 ...") for the library's or the system's AReason.
std::string SnapshotFailureText(const std::string& APlace, const std::string& AReason);
