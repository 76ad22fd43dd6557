#include "app/settings/SettingsLocation.h"

#include "platform/base/Directories.h"
#include "platform/base/Exception.h"
#include "platform/base/FileStream.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/TFileDoor.h"

#include "app/settings/TSettingsFile.h"

#include <optional>

#include <sys/stat.h>

namespace {
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string ProductFolder() {
    std::string home = GetHomeFolder();
    return (home == "/" ? "" : home) + "/Vantrel视频软件";
}
} // namespace

std::string SettingsConfigFolder() {
    return GetConfigHome() + "/duvavudezaruvove";
}

TSettingsLocation LocateSettingsFile(const std::string& programFolder) {
    std::string beside = WithSlash(programFolder) + SettingsFileName;
    // Through the door, as every look at the disk the start makes: a program
    // folder that does not answer counts as one that cannot be written.
    if (TFileDoor::Instance()
            .Run<bool>(programFolder, [programFolder] { return IsDirectoryWritable(programFolder); })
            .value_or(false))
        return {beside, TSettingsPlace::ProgramFolder};

    std::string folder = SettingsConfigFolder();
    TSettingsLocation location{folder + "/" + SettingsFileName, TSettingsPlace::ConfigFolder};
    // A failure here shows later, when the file is written and cannot be (or
    // does not answer). Nothing is copied over what is there already; a link
    // that names no file yet is written through.
    TFileDoor::Instance().Run<bool>(folder, [folder, beside, fileName = location.FileName] {
        if (!ForceDirectories(folder) || FileExists(fileName)) return false;
        std::optional<std::string> copy;
        // The program's folder may lie on another mount than this one.
        TFileDoor::Visit(beside, [&] {
            struct stat st;
            if (::stat(beside.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
                st.st_size > TSettingsFile::MaxFileSize)
                return;
            try {
                copy = ReadFileToString(beside);
            } catch (const Exception&) {
            }
        });
        try {
            if (copy) TSettingsFile(fileName, "").CreateWith(*copy);
        } catch (const Exception&) {
            // The defaults take over, as for a first start.
        }
        return true;
    });
    return location;
}

TSettingsLocation LocateSettingsFile() {
    return LocateSettingsFile(GetExePath());
}

std::string DefaultOutputFolder() {
    return ProductFolder() + "/输出";
}

std::string DefaultSnapshotFolder() {
    return ProductFolder() + "/快照";
}
