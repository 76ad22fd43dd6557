#include <gtest/gtest.h>

#include "app/conversion/FailureText.h"

#include <cerrno>
#include <cstring>
#include <string>

TEST(FailureText, CommonCausesReadInChineseWithTheLibrarysTextKept) {
    const struct {
        const char* Library;
        const char* Shown;
    } cases[] = {
        {"/in/gone.mp4: No such file or directory", "文件不存在（/in/gone.mp4: No such file or directory）"},
        {"/out/a.mp4: Permission denied", "没有访问权限（/out/a.mp4: Permission denied）"},
        {"/out/a.mp4: Read-only file system", "磁盘为只读，无法写入（/out/a.mp4: Read-only file system）"},
        {"av_write_trailer(): No space left on device",
         "磁盘空间不足（av_write_trailer(): No space left on device）"},
        {"/in/x.avi: Invalid data found when processing input",
         "文件已损坏或格式不受支持（/in/x.avi: Invalid data found when processing input）"},
        {"The encoder libopencore_amrnb is not available on this system",
         "编码器不可用（The encoder libopencore_amrnb is not available on this system）"},
        {"Unknown encoder 'libfoo'", "编码器不可用（Unknown encoder 'libfoo'）"},
        {"Output file #0 does not contain any stream",
         "文件中没有此输出格式能转换的音频或视频（Output file #0 does not contain any stream）"},
        // No known cause: the text as it is.
        {"Encoder failed: broken frame", "Encoder failed: broken frame"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadableFailure(c.Library), c.Shown) << c.Library;
}

// An input that cannot be opened as media for no cause known otherwise is
// damaged or unsupported (a header claiming an impossible size gives codes
// such as "Device or resource busy").
TEST(FailureText, AnInputOfNoKnownCauseIsDamagedOrUnsupported) {
    EXPECT_EQ(ReadableInputFailure("/in/a.y4m: Error number -16 occurred (Device or resource busy)"),
              "文件已损坏或格式不受支持（/in/a.y4m: Error number -16 occurred (Device or resource busy)）");
    EXPECT_EQ(ReadableInputFailure("/in/gone.mp4: No such file or directory"),
              "文件不存在（/in/gone.mp4: No such file or directory）");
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
        const std::string library = c.Library;
        EXPECT_EQ(ReadableFailure(library), c.Output + std::string("（") + library + "）");
        EXPECT_EQ(ReadableReadFailure(library), c.Input + std::string("（") + library + "）");
        EXPECT_EQ(ReadableInputFailure(library), c.Input + std::string("（") + library + "）");
    }
}

// Every errno value's text reads with a Chinese cause before it, whatever
// routine reports it; the values a user meets most have their own words, the
// rest a general one, as has a library's code it has no text for.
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
        {EDQUOT, "磁盘空间不足"},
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
            EXPECT_EQ(ReadableFailure(library), c.Cause + std::string("（") + library + "）");
            EXPECT_EQ(ReadableReadFailure(library), c.Cause + std::string("（") + library + "）")
                << "a read failure";
        }
    }
    for (int e = 1; e < 134; ++e) {
        const std::string library = std::string("/out/a.mp4: ") + std::strerror(e);
        const std::string shown = ReadableFailure(library);
        EXPECT_TRUE(shown.ends_with("（" + library + "）") && static_cast<unsigned char>(shown[0]) >= 0x80)
            << shown;
    }
    for (const char* library :
         {"/out/a.mp4: Unknown error 531", "av_write_trailer(): Error number -1094995529 occurred"}) {
        const std::string shown = ReadableFailure(library);
        EXPECT_TRUE(shown.ends_with("（" + std::string(library) + "）") &&
                    static_cast<unsigned char>(shown[0]) >= 0x80)
            << shown;
    }
    // Words that only hold an errno value's text in longer words are no
    // system's reason.
    EXPECT_EQ(ReadableFailure("Encoder failed: Broken pipeline"), "Encoder failed: Broken pipeline");
}

// A failure the system gave as its number alone reads as its cause, with no
// English words after it that only say the cause again; a number of no cause
// of its own keeps the system's words.
TEST(FailureText, ASystemErrorAloneReadsAsItsCause) {
    EXPECT_EQ(ReadableSystemFailure(ENOSPC), "磁盘空间不足");
    EXPECT_EQ(ReadableSystemFailure(ELOOP), "路径中的符号链接形成了循环");
    EXPECT_EQ(ReadableSystemFailure(EBUSY), "文件或设备正在被使用");
    EXPECT_EQ(ReadableSystemFailure(ECHRNG), std::string("系统错误（") + std::strerror(ECHRNG) + "）");
}
