#include <gtest/gtest.h>

#include "app/conversion/FailureText.h"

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
