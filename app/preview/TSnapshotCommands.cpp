#include "app/preview/TSnapshotCommands.h"

#include "app/conversion/FailureText.h"
#include "app/conversion/IConversionDialogs.h"
#include "app/preview/SnapshotFile.h"
#include "app/preview/TPreviewPanel.h"
#include "platform/base/Exception.h"
#include "platform/base/FileStream.h"
#include "platform/base/SysUtils.h"
#include "platform/gdi/TBitmap.h"
#include "platform/sys/TFileDoor.h"

#include <atomic>
#include <memory>
#include <optional>

std::string SnapshotFailureText(const std::string& AReason) {
    // The cause in the user's words where it is known, the system's text in brackets.
    const std::string readable = ReadableFailure(AReason);
    return "快照保存失败：" + (readable != AReason ? readable : "无法写入文件（" + AReason + "）");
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

std::string TSnapshotCommands::lxSkinButton22Click() {
    TBitmap frame;
    FPanel.Player().CurrentFrame(frame);
    // Read on every snapshot, also with no frame: missing values get their defaults.
    const std::string folder = FSettings.ReadSnapshotFolder();
    const std::string folderError = FSettings.LastErrMsg();
    FCheckedType = FSettings.ReadSnapshotType();
    if (frame.Width() <= 0 || frame.Height() <= 0) return {};
    try {
        auto data = std::make_shared<const std::string>(EncodeSnapshot(frame, FCheckedType));
        const std::string base = SnapshotBaseName(FPanel.T_Movie_PLayer_FileName);
        const std::string extension = SnapshotExtension(FCheckedType);
        // The free name, the write and the commit in one call through the
        // door: the folder may lie on a mount that stopped answering. A
        // write given up takes no name should it go on later.
        auto givenUp = std::make_shared<std::atomic<bool>>(false);
        const std::optional<std::string> name =
            TFileDoor::Instance().Run<std::string>(folder, [folder, base, extension, data, givenUp] {
                return WriteNewSnapshotFile(folder, base, extension, *data, [givenUp](const std::string&) {
                    if (*givenUp) throw EWriteError("The snapshot was given up.");
                });
            });
        if (name) return *name;
        *givenUp = true;
        Status(NotSavedText("快照目录 " + folder));
        return {};
    } catch (const Exception& e) {
        // The folder's own trouble explains a failed write best.
        Status(SnapshotFailureText(folderError.empty() ? e.Message() : folderError));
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
        // still leave that file whole. Through the door, as the snapshot.
        auto data = std::make_shared<const std::string>(
            EncodeSnapshot(frame, bitmap ? TSnapshotType::BMP : TSnapshotType::JPG));
        auto givenUp = std::make_shared<std::atomic<bool>>(false);
        const std::string file = *name;
        const bool written = TFileDoor::Instance()
                                 .Run<bool>(file,
                                            [file, data, givenUp] {
                                                WriteFileAtomic(file, *data, [givenUp](const std::string&) {
                                                    if (*givenUp)
                                                        throw EWriteError("The capture was given up.");
                                                });
                                                return true;
                                            })
                                 .has_value();
        if (written) return file;
        *givenUp = true;
        Status(NotSavedText("文件 " + file));
    } catch (const Exception& e) {
        Status(SnapshotFailureText(e.Message()));
    }
    return {};
}

void TSnapshotCommands::lxSkinButton23Click() {
    FCheckedType = FSettings.ReadSnapshotType();
}

void TSnapshotCommands::MenuItem1Click() {
    FDesktop.OpenFolder(FSettings.ReadSnapshotFolder());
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
