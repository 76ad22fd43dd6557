#include "app/TSkinConversionDialogs.h"

#include "platform/sys/TFileDoor.h"
#include "skin/dialogs/message/TlxSkinMessage.h"
#include "skin/dialogs/open/TlxSkinOpenDialog.h"
#include "skin/dialogs/seldir/TlxSkinSelectDirectoryDialog.h"
#include "skin/dialogs/shell/ShellViewContext.h"

TSkinConversionDialogs::TSkinConversionDialogs(TComponent* AOwner) : FMessage(new TlxSkinMessage(AOwner)) {}

void TSkinConversionDialogs::Attach(TlxSkinOpenDialog* AOpenDialog1, TlxSkinOpenDialog* AOpenDialog2,
                                    TlxSkinSelectDirectoryDialog* ASelectDirectoryDialog1,
                                    TlxSkinSelectDirectoryDialog* ASelectDirectoryDialog2) {
    FOpenDialog1 = AOpenDialog1;
    FOpenDialog2 = AOpenDialog2;
    FSelectDirectoryDialog1 = ASelectDirectoryDialog1;
    FSelectDirectoryDialog2 = ASelectDirectoryDialog2;
}

void TSkinConversionDialogs::Skin(TlxSkinOpenDialog* ADialog) const {
    TlxSkinData* skin = SkinData ? SkinData() : nullptr;
    ADialog->SetSkinData(skin);
    ADialog->SetCtrlSkinData(skin);
}

void TSkinConversionDialogs::Skin(TlxSkinSelectDirectoryDialog* ADialog) const {
    TlxSkinData* skin = SkinData ? SkinData() : nullptr;
    ADialog->SetSkinData(skin);
    ADialog->SetCtrlSkinData(skin);
}

// The boxes follow the program's skin like every other window it shows.
void TSkinConversionDialogs::SkinMessage() const {
    TlxSkinData* skin = SkinData ? SkinData() : nullptr;
    FMessage->SetSkinData(skin);
    FMessage->SetCtrlSkinData(skin);
}

std::optional<std::string> TSkinConversionDialogs::OpenFile() {
    if (!FOpenDialog1) return std::nullopt;
    Skin(FOpenDialog1);
    // The file chosen is one the dialog found there, looked at on a door
    // thread: not asked again here, where the window would wait on its
    // mount; the adder says why when it cannot take it.
    if (!FOpenDialog1->Execute() || FOpenDialog1->FileName().empty()) return std::nullopt;
    return FOpenDialog1->FileName();
}

std::optional<std::vector<std::string>> TSkinConversionDialogs::OpenFiles() {
    if (!FOpenDialog2) return std::nullopt;
    Skin(FOpenDialog2);
    if (!FOpenDialog2->Execute()) return std::nullopt;
    // The controller checks each entry again as it adds it, and names those
    // it skips: the ones the dialog left out too.
    std::vector<std::string> files;
    for (TStringList* chosen : {FOpenDialog2->Files(), FOpenDialog2->Skipped()})
        for (int i = 0; i < chosen->Count(); ++i)
            files.push_back(chosen->Strings(i));
    if (files.empty()) return std::nullopt;
    return files;
}

// A cancelled dialog chooses nothing, even where it still holds the folder
// it opened on.
std::optional<std::string> TSkinConversionDialogs::ChooseFolder(TlxSkinSelectDirectoryDialog* ADialog,
                                                                const std::string& AStartFolder) {
    if (!ADialog) return std::nullopt;
    Skin(ADialog);
    // The dialog looks at the start folder itself without the window
    // waiting on it (it opens on the nearest folder that is there); one
    // known not to answer is not asked at all.
    std::string start = AStartFolder;
    TFileDoor& door = TFileDoor::Instance();
    if (start.empty() || !start.starts_with('/') || !door.Answering(door.MountOf(start))) {
        const TShellNamespace& space = ShellNamespace();
        start = space.UserDir("VIDEOS");
        if (start.empty()) start = space.Environment().Home;
    }
    // Never the computer, where OK is disabled: the folder is selected and can be confirmed at once.
    // The folder chosen is one the dialog found there (a folder of its
    // tree, or a typed one it looked at): not asked again here.
    ADialog->SetDirectory(start);
    if (!ADialog->Execute() || ADialog->Directory().empty()) return std::nullopt;
    return ADialog->Directory();
}

std::optional<std::string> TSkinConversionDialogs::SelectDirectory(const std::string& AStartFolder) {
    return ChooseFolder(FSelectDirectoryDialog1, AStartFolder);
}

std::optional<std::string> TSkinConversionDialogs::SelectOutputDirectory(const std::string& AStartFolder) {
    return ChooseFolder(FSelectDirectoryDialog2, AStartFolder);
}

void TSkinConversionDialogs::SetOpenFilter(const std::string& AFilter, int AFilterIndex) {
    for (TlxSkinOpenDialog* dialog : {FOpenDialog1, FOpenDialog2})
        if (dialog) {
            dialog->SetFilter(AFilter);
            dialog->SetFilterIndex(AFilterIndex + 1);
        }
}

void TSkinConversionDialogs::ShowInformation(const std::string& AText) {
    SkinMessage();
    FMessage->MessageDlg2(AText, "提示", mtInformation, TMsgDlgButtons{mbOK}, 0);
}

void TSkinConversionDialogs::ShowTaskFailure(const std::string& AText) {
    SkinMessage();
    FMessage->MessageDlg2(AText, "DuvavudeZaruvove", mtWarning, TMsgDlgButtons{mbOK}, 0);
}
