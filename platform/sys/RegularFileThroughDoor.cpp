#include "platform/sys/RegularFileThroughDoor.h"

#include "platform/sys/TFileDoor.h"

#include <filesystem>
#include <system_error>

bool RegularFileThroughDoor(const std::string& Path) {
    return TFileDoor::Instance()
        .Run<bool>(Path,
                   [Path] {
                       std::error_code error;
                       return std::filesystem::is_regular_file(Path, error);
                   })
        .value_or(false);
}
