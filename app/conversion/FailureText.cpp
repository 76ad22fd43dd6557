#include "app/conversion/FailureText.h"

#include <string_view>

namespace {

struct TCause {
    std::string_view LibraryText;
    const char* Reason;
};

// The texts of the libraries' error codes and of the engine's own messages,
// the more particular first.
constexpr TCause Causes[] = {
    {"No such file or directory", "文件不存在"},
    {"Permission denied", "没有访问权限"},
    {"Operation not permitted", "没有访问权限"},
    {"Read-only file system", "磁盘为只读，无法写入"},
    {"No space left on device", "磁盘空间不足"},
    {"Disk quota exceeded", "磁盘空间不足"},
    {"File too large", "文件超出磁盘允许的大小"},
    {"is not available on this system", "编码器不可用"},
    {"Unknown encoder", "编码器不可用"},
    {"Encoder (codec", "编码器不可用"},
    {"Invalid data found when processing input", "文件已损坏或格式不受支持"},
    {"could not find codec parameters", "文件已损坏或格式不受支持"},
    {"Decoder (codec", "文件已损坏或格式不受支持"},
    {"Unknown decoder", "文件已损坏或格式不受支持"},
    {"Unsupported codec", "文件已损坏或格式不受支持"},
    {"Error while decoding", "文件已损坏或格式不受支持"},
    {"End of file", "文件已损坏或格式不受支持"},
};

} // namespace

std::string ReadableFailure(const std::string& ALibraryText) {
    for (const TCause& cause : Causes)
        if (ALibraryText.find(cause.LibraryText) != std::string::npos)
            return std::string(cause.Reason) + "（" + ALibraryText + "）";
    return ALibraryText;
}
