#include "app/conversion/FailureText.h"

#include <span>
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
    {"Not a directory", "路径中有一项不是文件夹"},
    {"Is a directory", "已有同名的文件夹"},
    {"File exists", "已有同名的文件"},
    // A network or removable disk that went away while in use.
    {"Transport endpoint is not connected", "磁盘或网络位置已断开"},
    {"Stale file handle", "磁盘或网络位置已断开"},
    {"Too many open files", "同时打开的文件太多"},
    {"Too many levels of symbolic links", "路径中的符号链接形成了循环"},
    {"is not available on this system", "编码器不可用"},
    {"Unknown encoder", "编码器不可用"},
    {"Encoder (codec", "编码器不可用"},
    {"I/O error", "读写文件时出错"},
    {"Invalid data found when processing input", "文件已损坏或格式不受支持"},
    {"could not find codec parameters", "文件已损坏或格式不受支持"},
    {"Decoder (codec", "文件已损坏或格式不受支持"},
    {"Error while opening decoder", "文件已损坏或格式不受支持"},
    {"Unknown decoder", "文件已损坏或格式不受支持"},
    {"Unsupported codec", "文件已损坏或格式不受支持"},
    {"Error while decoding", "文件已损坏或格式不受支持"},
    {"End of file", "文件已损坏或格式不受支持"},
    // A sound of a rate or layout the resampler cannot turn into the output's.
    {"Can not resample", "文件声音的采样率或声道数无法转换"},
    // An audio format chosen for a file without sound, or the other way round.
    {"does not contain any stream", "文件中没有此输出格式能转换的音频或视频"},
};

// Where an input is read, a text of the table above says something else:
// a folder at its name is not one in the way of an output.
constexpr TCause InputCauses[] = {
    {"Is a directory", "是文件夹，不是文件"},
};

// The engine's texts of a failed write; the reason follows each.
constexpr std::string_view OutputTexts[] = {
    "Could not write header for output file",
    "av_interleaved_write_frame()",
    "av_write_trailer()",
};

const char* FindCause(std::span<const TCause> ACauses, const std::string& ALibraryText) {
    for (const TCause& cause : ACauses)
        if (ALibraryText.find(cause.LibraryText) != std::string::npos) return cause.Reason;
    return nullptr;
}

const char* KnownCause(const std::string& ALibraryText, bool AInput) {
    const char* reason = AInput ? FindCause(InputCauses, ALibraryText) : nullptr;
    return reason ? reason : FindCause(Causes, ALibraryText);
}

std::string WithCause(const char* AReason, const std::string& ALibraryText) {
    return AReason ? std::string(AReason) + "（" + ALibraryText + "）" : ALibraryText;
}

} // namespace

std::string ReadableFailure(const std::string& ALibraryText) {
    return WithCause(KnownCause(ALibraryText, false), ALibraryText);
}

std::string ReadableReadFailure(const std::string& ALibraryText) {
    return WithCause(KnownCause(ALibraryText, true), ALibraryText);
}

std::string ReadableInputFailure(const std::string& ALibraryText) {
    const char* reason = KnownCause(ALibraryText, true);
    return WithCause(reason ? reason : "文件已损坏或格式不受支持", ALibraryText);
}

bool IsOutputFailure(const std::string& AText) {
    for (std::string_view text : OutputTexts)
        if (AText.find(text) != std::string::npos) return true;
    return false;
}
