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
        // No known cause: the text as it is.
        {"Encoder failed: broken frame", "Encoder failed: broken frame"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadableFailure(c.Library), c.Shown) << c.Library;
}
