/*
 * Turns the views' F2 and New Folder commands into asks of the file system through a
 * TDoorQuestion, and hands each answer back to the view. Each function copies its item before
 * asking, so the answer's handler works on that copy even if the view's own item changes or goes.
 * Side.Asked receives what the ask returned, and Side.Answered runs before an error is reported or
 * the caller's callback runs.
 */
#include "skin/dialogs/shell/ShellViewChanges.h"

#include "platform/vcl/TControl.h"
#include "skin/dialogs/shell/ShellCommands.h"
#include "skin/dialogs/shell/ShellTexts.h"
#include "skin/dialogs/shell/ShellViewEvents.h"
#include "skin/dialogs/shell/TDoorQuestion.h"

#include <optional>
#include <utility>

void AskToEditLabel(const TShellChangeSide& Side, TDoorQuestion& Rename, const TShellItem* Item,
                    std::function<void(const TShellItem& Item)> Edit) {
    // No item means nothing is asked; a rename already open on Rename stands for this one, so no
    // second ask is made.
    if (!Item || Rename.Open()) return;
    const TShellItem asked = *Item;
    // The view is held alive because the handler may run and free it before the ask returns.
    TComponent::TKeepAlive alive(Side.View);
    Side.Asked(AskRenamable(Rename, asked, "MSG_RENAMEFAILED",
                            [Side, asked, Edit = std::move(Edit)](bool May, const EShellFileError* Error) {
                                TComponent::TKeepAlive alive(Side.View);
                                Side.Answered();
                                // On an error the refusal is told in the words Side.Texts() gives
                                // at that moment, and Edit never runs.
                                if (Error)
                                    return ReportShellError(Side.View, Side.Texts(),
                                                            ShellErrorText(*Error, Side.Texts()));
                                if (May) Edit(asked);
                            }));
}

void AskNewFolderIn(const TShellChangeSide& Side, TDoorQuestion& NewFolder, const TShellItem* Folder,
                    const std::string& Name, TlxSkinData* Texts,
                    std::function<void(const TShellItem& Folder, const TShellItem& Made)> Made) {
    // Only a file-system folder can take a new one; virtual items and files ask nothing.
    if (!Folder || Folder->Kind != ikDirectory || NewFolder.Open()) return;
    const TShellItem folder = *Folder;
    TComponent::TKeepAlive alive(Side.View);
    Side.Asked(AskNewFolder(NewFolder, folder.Path, Name,
                            [Side, folder, Texts, Made = std::move(Made)](
                                const std::optional<TShellItem>& Done, const EShellFileError* Error) {
                                TComponent::TKeepAlive alive(Side.View);
                                Side.Answered();
                                // Texts is used here rather than Side.Texts() because it is meant
                                // to outlive the view.
                                if (Error)
                                    return ReportShellError(Side.View, Texts, ShellErrorText(*Error, Texts));
                                // No item and no error means nothing was made, so Made does not
                                // run.
                                if (Done) Made(folder, *Done);
                            }));
}
