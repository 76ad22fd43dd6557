/*
 * Hands the conversion dialogs' desktop requests to the platform shell: opening folders (in the
 * foreground or in the background) and documents, and powering off.
 */
#include "app/conversion/IConversionDialogs.h"
#include "platform/sys/Shell.h"

bool TPlatformDesktopServices::OpenFolder(const std::string& AFolder) {
    return ShellOpen(AFolder);
}

void TPlatformDesktopServices::OpenFolderInBackground(const std::string& AFolder,
                                                      std::function<void()> AFailed) {
    ShellOpenInBackground(AFolder, std::move(AFailed));
}

bool TPlatformDesktopServices::OpenDocument(const std::string& AFileName) {
    return ShellOpen(AFileName);
}

bool TPlatformDesktopServices::PowerOff() {
    // Qualified so that the global PowerOff is called, not this member calling itself.
    return ::PowerOff();
}
