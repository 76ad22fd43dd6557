#include "app/preview/TSnapshotCommands.h"

#include "app/conversion/FailureText.h"
#include "app/conversion/IConversionDialogs.h"
#include "app/conversion/TConversionLog.h"
#include "app/preview/SnapshotFile.h"
#include "app/preview/TPreviewPanel.h"
#include "platform/base/Directories.h"
#include "platform/base/Exception.h"
#include "platform/base/FileStream.h"
#include "platform/base/SysUtils.h"
#include "platform/gdi/TBitmap.h"
#include "platform/sys/TFileDoor.h"

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

std::string SnapshotFailureText(const std::string& APlace, const std::string& AReason) {
    // The cause in the user's words; the system's text is the log's.
    return "快照保存失败（" + APlace + "）：" + ReadableFailure(AReason, "无法写入文件");
}

namespace {

// A picture whose place did not answer: the place in the table's words, and
// that the picture is not kept.
std::string NotSavedText(const std::string& APlace) {
    return "快照保存失败：" + APlace + "（无响应），快照没有保存";
}

} // namespace

TSnapshotCommands::TSnapshotCommands(TPreviewPanel& APanel, TSettings& ASettings, IDesktopServices& ADesktop)
    : FPanel(APanel), FSettings(ASettings), FDesktop(ADesktop) {}

void TSnapshotCommands::Status(const std::string& AText) {
    if (OnStatus) OnStatus(AText);
}

void TSnapshotCommands::Failed(const std::string& APlace, const std::string& AReason) {
    if (FPanel.Log) FPanel.Log->Add("Cannot save the snapshot: " + AReason);
    Status(SnapshotFailureText(APlace, AReason));
}

TSnapshotCommands::~TSnapshotCommands() {
    *FAlive = nullptr;
}

std::string TSnapshotCommands::Write(const std::string& APath, TPictureWrite AWrite,
                                     const std::string& APlace, const std::string& AFolderError) {
    struct TOutcome {
        std::string Name;
        std::optional<std::string> Error;
        bool InClick = true;
    };
    auto outcome = std::make_shared<TOutcome>();
    // A write given up takes no name should it go on later.
    auto givenUp = std::make_shared<std::atomic<bool>>(false);
    ++FWriting;
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        APath,
        [outcome, givenUp, write = std::move(AWrite)] {
            try {
                outcome->Name = write(*givenUp);
            } catch (const Exception& e) {
                outcome->Error = e.Message();
            } catch (const std::exception& e) {
                outcome->Error = e.what();
            }
        },
        [alive = FAlive, outcome, givenUp, APlace, AFolderError](bool AAnswered) {
            if (!AAnswered) *givenUp = true;
            TSnapshotCommands* self = *alive;
            if (!self) return;
            --self->FWriting;
            if (!AAnswered) {
                self->Status(NotSavedText(APlace));
                outcome->Name.clear();
            } else if (outcome->Error) {
                // The folder's own trouble explains a failed write best.
                self->Failed(APlace, AFolderError.empty() ? *outcome->Error : AFolderError);
                outcome->Name.clear();
            } else if (!outcome->InClick && self->OnWritten) {
                self->OnWritten(outcome->Name);
            }
        });
    const bool ended = started.Wait();
    outcome->InClick = false;
    return ended ? outcome->Name : std::string();
}

std::string TSnapshotCommands::lxSkinButton22Click() {
    TBitmap frame;
    FPanel.Player().CurrentFrame(frame);
    // Read on every snapshot, also with no frame: missing values get their defaults.
    const std::string folder = FSettings.ReadSnapshotFolderValue();
    const std::string settingsError = FSettings.LastErrMsg();
    FCheckedType = FSettings.ReadSnapshotType();
    if (frame.Width() <= 0 || frame.Height() <= 0) {
        // Nothing to write, but the folder is made all the same, quietly.
        ++FWriting;
        TFileDoor::Instance().Start(
            folder, [folder] { ForceDirectories(folder); },
            [alive = FAlive](bool) {
                if (*alive) --(*alive)->FWriting;
            });
        return {};
    }
    try {
        auto data = std::make_shared<const std::string>(EncodeSnapshot(frame, FCheckedType));
        const std::string base = SnapshotBaseName(FPanel.T_Movie_PLayer_FileName);
        const std::string extension = SnapshotExtension(FCheckedType);
        // The free name, the write and the commit in one job: the folder may
        // lie on a mount that answers late or not at all.
        return Write(
            folder,
            [folder, base, extension, data](const std::atomic<bool>& AGivenUp) {
                // A missing folder is made; its own trouble explains a failed write best.
                std::string error;
                if (!ForceDirectories(folder, &error)) throw EWriteError(error);
                return WriteNewSnapshotFile(folder, base, extension, *data, [&AGivenUp](const std::string&) {
                    if (AGivenUp) throw EWriteError("The snapshot was given up.");
                });
            },
            "快照目录 " + folder, settingsError);
    } catch (const Exception& e) {
        Failed("快照目录 " + folder, settingsError.empty() ? e.Message() : settingsError);
    }
    return {};
}

std::string TSnapshotCommands::btnCaptureClick() {
    TBitmap frame;
    FPanel.Player().CurrentFrame(frame);
    if (frame.Width() <= 0 || frame.Height() <= 0 || !SaveCaptureAs) return {};
    const std::optional<std::string> name = SaveCaptureAs();
    if (!name || name->empty()) return {};
    const bool bitmap = name->size() >= 4 && LowerCase(name->substr(name->size() - 4)) == ".bmp";
    try {
        // The user agreed to replace an existing file; a failed write must
        // still leave that file whole. On the door, as the snapshot.
        auto data = std::make_shared<const std::string>(
            EncodeSnapshot(frame, bitmap ? TSnapshotType::BMP : TSnapshotType::JPG));
        const std::string file = *name;
        return Write(file,
                     [file, data](const std::atomic<bool>& AGivenUp) {
                         WriteFileAtomic(file, *data, [&AGivenUp](const std::string&) {
                             if (AGivenUp) throw EWriteError("The capture was given up.");
                         });
                         return file;
                     },
                     "文件 " + file, {});
    } catch (const Exception& e) {
        Failed("文件 " + *name, e.Message());
    }
    return {};
}

void TSnapshotCommands::lxSkinButton23Click() {
    FCheckedType = FSettings.ReadSnapshotType();
}

void TSnapshotCommands::MenuItem1Click() {
    // The folder is made (a missing one) on a door thread, and opened once it
    // answers: the window waits a slice and says meanwhile that it reads.
    if (FOpening) return;
    const std::string folder = FSettings.ReadSnapshotFolderValue();
    FOpening = true;
    TFileDoor::TStarted started = TFileDoor::Instance().Start(
        folder, [folder] { ForceDirectories(folder); },
        [alive = FAlive, folder](bool AAnswered) {
            TSnapshotCommands* self = *alive;
            if (!self) return;
            self->FOpening = false;
            const bool looking = std::exchange(self->FLookingStatus, false);
            if (!AAnswered) {
                self->Status(NotAnsweringFolderText("快照目录", folder));
                return;
            }
            if (looking) self->Status("");
            self->FDesktop.OpenFolder(folder);
        });
    if (started.Wait()) return;
    FLookingStatus = true;
    Status("快照目录 " + folder + "：正在读取…");
}

void TSnapshotCommands::MenuItem2Click() {
    if (!SelectFolder) return;
    const std::optional<std::string> folder = SelectFolder();
    // Cancelling changes nothing, not even the settings file; a folder that
    // does not exist, or does not answer, is not stored (the settings look
    // through the door).
    if (folder) FSettings.WriteSnapshotFolder(*folder);
}

void TSnapshotCommands::SetType(TSnapshotType AType) {
    FSettings.WriteSnapshotType(AType);
    FCheckedType = AType;
}
