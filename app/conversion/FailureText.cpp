#include "app/conversion/FailureText.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace {

struct TCause {
    std::string_view LibraryText;
    const char* Reason;
};

// The engine's and the media libraries' own texts, the more particular first;
// a file system's reason (a disk full, a folder refused) goes before them.
constexpr TCause Causes[] = {
    {"is not available on this system", "编码器不可用"},
    {"Unknown encoder", "编码器不可用"},
    {"Encoder (codec", "编码器不可用"},
    {"Encoder not found", "编码器不可用"},
    {"I/O error", "读写文件时出错"},
    {"Not enough memory", "内存不足"},
    {"Invalid data found when processing input", "文件已损坏或格式不受支持"},
    {"could not find codec parameters", "文件已损坏或格式不受支持"},
    {"Decoder (codec", "文件已损坏或格式不受支持"},
    {"Error while opening decoder", "文件已损坏或格式不受支持"},
    {"Unknown decoder", "文件已损坏或格式不受支持"},
    {"Decoder not found", "文件已损坏或格式不受支持"},
    {"Unsupported codec", "文件已损坏或格式不受支持"},
    {"Error while decoding", "文件已损坏或格式不受支持"},
    {"End of file", "文件已损坏或格式不受支持"},
    {"Unknown format", "文件格式不受支持"},
    // An encoder that refuses the output's settings; H.263 at a size it does
    // not make is found before the run starts.
    {"The H.263 encoder cannot make the frame size",
     "H.263 编码器只能输出 128x96、176x144、352x288、704x576 或 1408x1152 的画面"},
    {"Error while opening encoder", "编码器不接受所选的画面大小、帧率或码率"},
    {"Demuxer not found", "文件格式不受支持"},
    {"Muxer not found", "输出格式不可用"},
    {"Protocol not found", "不支持此网络协议"},
    {"Immediate exit requested", "操作已取消"},
    {"Unsupported network protocol", "不支持此网络协议"},
    {"Number syntax expected in filename", "文件名不合要求"},
    {"Not yet implemented in FFmpeg", "媒体库不支持此功能"},
    // A sound of a rate or layout the resampler cannot turn into the output's.
    {"Can not resample", "文件声音的采样率或声道数无法转换"},
    // An audio format chosen for a file without sound, or the other way round.
    {"does not contain any stream", "文件中没有此输出格式能转换的音频或视频"},
};

struct TSystemCause {
    int Errno;
    const char* Reason;
    // Whether the media libraries also give the code for data they cannot
    // read (EINVAL, EBUSY): for an input opened as media it then says the
    // file is damaged or unsupported.
    bool MediaCode = false;
};

// The system's reasons, found by the C library's text for each errno value,
// which the libraries and the engine pass on as it is.
constexpr TSystemCause SystemCauses[] = {
    {ENOENT, "文件不存在"},
    {EACCES, "没有访问权限"},
    {EPERM, "没有访问权限"},
    {EROFS, "磁盘为只读，无法写入"},
    {ENOSPC, "磁盘空间不足"},
    {EDQUOT, "磁盘配额已用完"},
    {EFBIG, "文件超出磁盘允许的大小"},
    {EOVERFLOW, "文件超出系统允许的大小"},
    {ENOTDIR, "路径中有一项不是文件夹"},
    {EISDIR, "已有同名的文件夹"},
    {EEXIST, "已有同名的文件"},
    {ENOTEMPTY, "文件夹不是空的"},
    {ENAMETOOLONG, "文件名或路径太长"},
    {ELOOP, "路径中的符号链接形成了循环"},
    {EMLINK, "文件或文件夹的链接太多"},
    {EXDEV, "不能在两个磁盘之间直接移动"},
    {ETXTBSY, "文件正在被使用"},
    {EMFILE, "同时打开的文件太多"},
    {ENFILE, "同时打开的文件太多"},
    {EIO, "读写文件时出错"},
    {EUCLEAN, "磁盘上的文件系统已损坏"},
    // A network or removable disk that went away while in use, or never
    // answered.
    {ENOTCONN, "磁盘或网络位置已断开"},
    {ESTALE, "磁盘或网络位置已断开"},
    {ENODEV, "磁盘或网络位置已断开"},
    {ENXIO, "磁盘或网络位置已断开"},
    {ENOMEDIUM, "磁盘或网络位置已断开"},
    {ECONNRESET, "磁盘或网络位置已断开"},
    {ECONNABORTED, "磁盘或网络位置已断开"},
    {EPIPE, "磁盘或网络位置已断开"},
    {ESHUTDOWN, "磁盘或网络位置已断开"},
    {ETIMEDOUT, "磁盘或网络位置没有响应"},
    {EHOSTDOWN, "无法连接网络位置"},
    {EHOSTUNREACH, "无法连接网络位置"},
    {ENETDOWN, "无法连接网络位置"},
    {ENETUNREACH, "无法连接网络位置"},
    {ECONNREFUSED, "无法连接网络位置"},
    {ENOMEM, "内存不足", true},
    {ENOBUFS, "内存不足", true},
    {ENOSYS, "系统不支持此操作", true},
    {EOPNOTSUPP, "系统不支持此操作", true},
    {ENOTTY, "系统不支持此操作", true},
    {EBUSY, "文件或设备正在被使用", true},
    {EAGAIN, "资源暂时不可用", true},
    {EINTR, "操作被中断", true},
    {ECANCELED, "操作已取消", true},
    {EINVAL, "参数无效", true},
    {EILSEQ, "名称中有无效的字符", true},
};

// Any other errno value's text, and a library's code it has no text for.
constexpr const char* OtherSystemCause = "系统错误";
constexpr const char* OtherLibraryCause = "媒体库出错";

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

// The highest errno value whose text is looked for.
constexpr int LastErrno = 200;

const char* FindCause(std::span<const TCause> ACauses, const std::string& ALibraryText) {
    for (const TCause& cause : ACauses)
        if (ALibraryText.find(cause.LibraryText) != std::string::npos) return cause.Reason;
    return nullptr;
}

// Whether Text holds the words Words on their own, not inside longer words.
bool HoldsWords(std::string_view Text, std::string_view Words) {
    auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (size_t at = Text.find(Words); at != std::string_view::npos; at = Text.find(Words, at + 1)) {
        const size_t end = at + Words.size();
        if ((at == 0 || !letter(Text[at - 1])) && (end == Text.size() || !letter(Text[end]))) return true;
    }
    return false;
}

std::string_view SystemText(int AErrno) {
    const char* text = strerrordesc_np(AErrno);
    return text ? text : "";
}

const char* SystemCause(const std::string& ALibraryText, bool AMediaCodes) {
    for (const TSystemCause& cause : SystemCauses)
        if (cause.MediaCode == AMediaCodes && HoldsWords(ALibraryText, SystemText(cause.Errno)))
            return cause.Reason;
    return nullptr;
}

// A system's text of no cause above: any errno value's, or the C library's
// for a value it does not know ("Unknown error 531").
bool HoldsOtherSystemText(const std::string& ALibraryText) {
    if (ALibraryText.find("Unknown error ") != std::string::npos) return true;
    for (int e = 1; e <= LastErrno; ++e)
        if (const std::string_view text = SystemText(e); !text.empty() && HoldsWords(ALibraryText, text))
            return true;
    return false;
}

const char* KnownCause(const std::string& ALibraryText, bool AInput, bool AMediaCodes) {
    if (const char* reason = AInput ? FindCause(InputCauses, ALibraryText) : nullptr) return reason;
    if (const char* reason = SystemCause(ALibraryText, false)) return reason;
    if (const char* reason = FindCause(Causes, ALibraryText)) return reason;
    return AMediaCodes ? SystemCause(ALibraryText, true) : nullptr;
}

// The cause of a text no table names: a system's text of another errno value,
// a library's code it has no words for; else none.
const char* OtherCause(const std::string& ALibraryText) {
    if (HoldsOtherSystemText(ALibraryText)) return OtherSystemCause;
    if (ALibraryText.find("Error number ") != std::string::npos) return OtherLibraryCause;
    return nullptr;
}

// A text of no cause found that is already in the user's words (the
// program's own reasons begin with them) is shown as it is; a library's or
// the system's text never is: AGeneral stands for it.
std::string OwnTextOr(const char* AGeneral, const std::string& AText) {
    if (AText.empty() || static_cast<unsigned char>(AText[0]) >= 0x80) return AText;
    return AGeneral;
}

} // namespace

std::string ReadableFailure(const std::string& ALibraryText, const char* AGeneral) {
    const char* reason = KnownCause(ALibraryText, false, true);
    if (!reason) reason = OtherCause(ALibraryText);
    return reason ? reason : OwnTextOr(AGeneral ? AGeneral : OtherLibraryCause, ALibraryText);
}

std::string ReadableSystemFailure(int AErrno) {
    for (const TSystemCause& cause : SystemCauses)
        if (cause.Errno == AErrno) return cause.Reason;
    return std::string(OtherSystemCause) + "（错误代码 " + std::to_string(AErrno) + "）";
}

std::string NotAnsweringFolderText(const std::string& AWhat, const std::string& AFolder) {
    return AWhat + " " + AFolder + "（无响应）：存放它的磁盘或网络位置响应太慢或没有应答";
}

std::string ReadableReadFailure(const std::string& ALibraryText) {
    const char* reason = KnownCause(ALibraryText, true, true);
    if (!reason) reason = OtherCause(ALibraryText);
    return reason ? reason : OwnTextOr(OtherLibraryCause, ALibraryText);
}

std::string ReadableInputFailure(const std::string& ALibraryText) {
    const char* reason = KnownCause(ALibraryText, true, false);
    return reason ? reason : OwnTextOr("文件已损坏或格式不受支持", ALibraryText);
}

bool IsOutputFailure(const std::string& AText) {
    for (std::string_view text : OutputTexts)
        if (AText.find(text) != std::string::npos) return true;
    return false;
}
