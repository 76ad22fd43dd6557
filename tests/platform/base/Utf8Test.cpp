#include "platform/base/Utf8.h"

#include <gtest/gtest.h>

TEST(Utf8, CountsAndCutsCodePointsNotBytes) {
    const std::string s = "a中文\xF0\x9F\x98\x80z"; // 1 + 3 + 3 + 4 + 1 bytes
    EXPECT_EQ(Utf8Length(s), 5u);
    EXPECT_EQ(Utf8Copy(s, 1, 2), "中文");
    EXPECT_EQ(Utf8Copy(s, 3, 1), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8Copy(s, 4), "z");
    EXPECT_EQ(Utf8Copy(s, 9, 3), "");
    EXPECT_EQ(Utf8ByteOffset(s, 2), 4u);
    std::u32string cps;
    for (char32_t c : Utf8Chars(s))
        cps += c;
    EXPECT_EQ(cps, U"a中文\U0001F600z");
    EXPECT_EQ(Utf8Encode(cps), s);
}

TEST(Utf8, MalformedBytesCountOnceAndNeverReadPastTheEnd) {
    struct {
        std::string in;
        size_t length;
    } cases[] = {
        {"\xE4\xB8", 2},     // cut sequence at the end
        {"\xC0\xAF", 2},     // overlong
        {"\xED\xA0\x80", 3}, // surrogate
        {"\xFF"
         "a",
         2},             // invalid lead byte
        {"\x80\x80", 2}, // stray continuations
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8Length(c.in), c.length);
        EXPECT_EQ(Utf8Decode(c.in)[0], 0xFFFDu);
    }
}

// A name of Latin-1 bytes shows as "x\uFFFDt\uFFFD.avi"; what the user left
// alone keeps its bytes.
TEST(Utf8, AnEditedNameKeepsTheBytesOfWhatWasNotEdited) {
    const std::string latin = "x\xE9t\xE9.avi";
    const struct {
        const char* Name;
        std::string Bytes;
        std::string Edited;
        std::optional<std::string> Result;
    } cases[] = {
        {"unedited", latin, "x\uFFFDt\uFFFD.avi", latin},
        {"first letter typed anew", latin, "y\uFFFDt\uFFFD.avi", "y\xE9t\xE9.avi"},
        {"extension changed", latin, "x\uFFFDt\uFFFD.mp4", "x\xE9t\xE9.mp4"},
        {"typed in the middle", latin, "x\uFFFDtoto\uFFFD.avi", "x\xE9toto\xE9.avi"},
        {"one malformed byte removed", latin, "x\uFFFDt.avi", "x\xE9t.avi"},
        {"all typed anew", latin, "été.avi", "été.avi"},
        {"a letter between two removed", latin, "x\uFFFD\uFFFD.avi", "x\xE9\xE9.avi"},
        {"a typed replacement character", latin, "x\uFFFDt\uFFFD\uFFFD.avi", std::nullopt},
        {"a UTF-8 name takes one as typed", "ab", "a\uFFFDb", "a\uFFFDb"},
        {"emptied", latin, "", ""},
        {"from nothing", "", "new", "new"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8EditedBytes(c.Bytes, c.Edited), c.Result) << c.Name;
}
