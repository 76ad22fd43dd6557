#include <gtest/gtest.h>

#include "app/conversion/FailureText.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Whether a text shown to the user holds none of a library's or the
// system's English: no Latin letter at all.
bool InTheUsersWords(const std::string& AShown) {
    for (const char c : AShown)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
    return !AShown.empty();
}

} // namespace

// The causes a box names, in the user's words alone: the library's or the
// system's text is the log's.
TEST(FailureText, CommonCausesReadInTheUsersWordsAlone) {
    const struct {
        const char* Library;
        const char* Shown;
    } cases[] = {
        {"/in/gone.mp4: No such file or directory", "文件不存在"},
        {"/out/a.mp4: Permission denied", "没有访问权限"},
        {"/out/a.mp4: Read-only file system", "磁盘为只读，无法写入"},
        {"Could not write header for output file #0 (incorrect codec parameters ?): No space left on device",
         "磁盘空间不足"},
        {"av_write_trailer(): Disk quota exceeded", "磁盘配额已用完"},
        {"av_interleaved_write_frame(): I/O error", "读写文件时出错"},
        {"av_interleaved_write_frame(): Input/output error", "读写文件时出错"},
        {"/out/loop/a.mp4: Too many levels of symbolic links", "路径中的符号链接形成了循环"},
        {"/out/a.mp4: Too many links", "文件或文件夹的链接太多"},
        {"/out/a.mp4: File name too long", "文件名或路径太长"},
        {"av_interleaved_write_frame(): File too large", "文件超出磁盘允许的大小"},
        {"/mnt/share/a.mp4: Transport endpoint is not connected", "磁盘或网络位置已断开"},
        {"/mnt/share/a.mp4: Connection timed out", "磁盘或网络位置没有响应"},
        {"/in/x.avi: Invalid data found when processing input", "文件已损坏或格式不受支持"},
        {"The encoder libopencore_amrnb is not available on this system", "编码器不可用"},
        {"Unknown encoder 'libfoo'", "编码器不可用"},
        {"Output file #0 does not contain any stream", "文件中没有此输出格式能转换的音频或视频"},
        {"/out/a.xyz: Muxer not found", "输出格式不可用"},
        {"Error while opening encoder for output stream #0.0 (Video) - maybe incorrect parameters such as "
         "bit_rate, rate, width or height.",
         "编码器不接受所选的画面大小、帧率或码率"},
        // No known cause: a general one.
        {"Encoder failed: broken frame", "媒体库出错"},
        {"/out/a.mp4: Unknown error 531", "系统错误"},
        {"av_write_trailer(): Error number -1094995529 occurred", "媒体库出错"},
        // The program's own reason stays as it is.
        {"没有可用的输出文件名", "没有可用的输出文件名"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadableFailure(c.Library), c.Shown) << c.Library;
        EXPECT_EQ(ReadableReadFailure(c.Library), c.Shown) << c.Library;
    }
}

// An input that cannot be opened as media for no cause known otherwise is
// damaged or unsupported (a header claiming an impossible size gives codes
// such as "Device or resource busy").
TEST(FailureText, AnInputOfNoKnownCauseIsDamagedOrUnsupported) {
    EXPECT_EQ(ReadableInputFailure("/in/a.y4m: Error number -16 occurred (Device or resource busy)"),
              "文件已损坏或格式不受支持");
    EXPECT_EQ(ReadableInputFailure("/in/a.y4m: something else"), "文件已损坏或格式不受支持");
    EXPECT_EQ(ReadableInputFailure("/in/gone.mp4: No such file or directory"), "文件不存在");
}

TEST(FailureText, WritesAreToldFromReads) {
    EXPECT_TRUE(IsOutputFailure("av_write_trailer(): No space left on device"));
    EXPECT_TRUE(
        IsOutputFailure("Could not write header for output file #0 (incorrect codec parameters ?): x"));
    EXPECT_TRUE(IsOutputFailure("av_interleaved_write_frame(): I/O error"));
    EXPECT_FALSE(IsOutputFailure("Error while decoding stream #0.0 (Video): Invalid data"));
    EXPECT_FALSE(IsOutputFailure("/in/a.mkv: No such file or directory"));
}

// Causes of a system's failure that reach a run: a mount gone mid-run, too
// many open files, a link loop; a folder at an input's name reads as such
// where the input is read, and as a folder in the way of an output elsewhere.
TEST(FailureText, SystemCausesReadInChineseForInputsAndOutputs) {
    const struct {
        const char* Library;
        const char* Output;
        const char* Input;
    } cases[] = {
        {"/mnt/a.mp4: Transport endpoint is not connected", "磁盘或网络位置已断开", "磁盘或网络位置已断开"},
        {"/mnt/a.mp4: Stale file handle", "磁盘或网络位置已断开", "磁盘或网络位置已断开"},
        {"/in/a.mp4: Too many open files", "同时打开的文件太多", "同时打开的文件太多"},
        {"Too many open files in system", "同时打开的文件太多", "同时打开的文件太多"},
        {"/out/loop: Too many levels of symbolic links", "路径中的符号链接形成了循环",
         "路径中的符号链接形成了循环"},
        {"/in/a.mp4: Is a directory", "已有同名的文件夹", "是文件夹，不是文件"},
        {"File exists", "已有同名的文件", "已有同名的文件"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadableFailure(c.Library), c.Output);
        EXPECT_EQ(ReadableReadFailure(c.Library), c.Input);
        EXPECT_EQ(ReadableInputFailure(c.Library), c.Input);
    }
}

// Every errno value's text reads as a Chinese cause, whatever routine
// reports it; the values a user meets most have their own words, the rest a
// general one, as has a library's code it has no text for.
TEST(FailureText, EverySystemErrorReadsWithAChineseCause) {
    const struct {
        int Errno;
        const char* Cause;
    } own[] = {
        {ENOSYS, "系统不支持此操作"},
        {EOPNOTSUPP, "系统不支持此操作"},
        {EXDEV, "不能在两个磁盘之间直接移动"},
        {EROFS, "磁盘为只读，无法写入"},
        {ENOSPC, "磁盘空间不足"},
        {EDQUOT, "磁盘配额已用完"},
        {EMLINK, "文件或文件夹的链接太多"},
        {EIO, "读写文件时出错"},
        {ENAMETOOLONG, "文件名或路径太长"},
        {ELOOP, "路径中的符号链接形成了循环"},
        {ENOTDIR, "路径中有一项不是文件夹"},
        {EBUSY, "文件或设备正在被使用"},
        {ETXTBSY, "文件正在被使用"},
        {EMFILE, "同时打开的文件太多"},
        {ENFILE, "同时打开的文件太多"},
        {ENOMEM, "内存不足"},
        {EFBIG, "文件超出磁盘允许的大小"},
        {EEXIST, "已有同名的文件"},
        {ENOTEMPTY, "文件夹不是空的"},
        {ETIMEDOUT, "磁盘或网络位置没有响应"},
        {EHOSTDOWN, "无法连接网络位置"},
        {ECONNREFUSED, "无法连接网络位置"},
        {ENOTCONN, "磁盘或网络位置已断开"},
        {ESTALE, "磁盘或网络位置已断开"},
        {EINVAL, "参数无效"},
        {ECHRNG, "系统错误"},
        {EKEYREVOKED, "系统错误"},
    };
    for (const auto& c : own) {
        for (const std::string& library :
             {std::string("/out/a.mp4: ") + std::strerror(c.Errno),
              "Error number -" + std::to_string(c.Errno) + " occurred (" + std::strerror(c.Errno) + ")"}) {
            EXPECT_EQ(ReadableFailure(library), c.Cause);
            EXPECT_EQ(ReadableReadFailure(library), c.Cause) << "a read failure";
        }
    }
    for (int e = 1; e < 134; ++e) {
        const std::string library = std::string("/out/a.mp4: ") + std::strerror(e);
        EXPECT_TRUE(InTheUsersWords(ReadableFailure(library))) << ReadableFailure(library);
        EXPECT_TRUE(InTheUsersWords(ReadableSystemFailure(e))) << ReadableSystemFailure(e);
    }
    // Words that only hold an errno value's text in longer words are no
    // system's reason.
    EXPECT_EQ(ReadableFailure("Encoder failed: Broken pipeline"), "媒体库出错");
}

// A failure the system gave as its number alone reads as its cause; a
// number of no cause of its own as a general one and the number.
TEST(FailureText, ASystemErrorAloneReadsAsItsCause) {
    EXPECT_EQ(ReadableSystemFailure(ENOSPC), "磁盘空间不足");
    EXPECT_EQ(ReadableSystemFailure(ELOOP), "路径中的符号链接形成了循环");
    EXPECT_EQ(ReadableSystemFailure(EBUSY), "文件或设备正在被使用");
    EXPECT_EQ(ReadableSystemFailure(ECHRNG), "系统错误（错误代码 " + std::to_string(ECHRNG) + "）");
}
