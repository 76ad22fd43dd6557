#include "app/conversion/AddableFile.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::file_status StatusOf(const std::string& APath) {
    std::error_code ec;
    return fs::status(APath, ec);
}

std::string KindProblem(const fs::file_status& AStatus) {
    if (!fs::exists(AStatus) || fs::is_regular_file(AStatus)) return {};
    if (fs::is_directory(AStatus)) return "是文件夹，不是文件";
    if (fs::is_fifo(AStatus)) return "是管道，不是普通文件";
    if (fs::is_character_file(AStatus) || fs::is_block_file(AStatus)) return "是设备，不是普通文件";
    return "不是普通文件";
}

} // namespace

std::string EntryKindProblem(const std::string& APath) {
    return KindProblem(StatusOf(APath));
}

std::string AddableFileProblem(const std::string& APath) {
    const fs::file_status status = StatusOf(APath);
    if (!fs::exists(status)) return "文件不存在";
    return KindProblem(status);
}
