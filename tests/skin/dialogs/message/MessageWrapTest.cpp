/*
 * Checks WrapMessageText using a width that counts UTF-8 characters, so a limit of 10 allows ten
 * characters a line. Lines break first at a space, which is dropped, then after a "/", then at any
 * character; newlines already in the text, including blank lines, are kept.
 */
#include "skin/dialogs/message/MessageWrap.h"

#include "platform/base/Utf8.h"

#include <gtest/gtest.h>

TEST(MessageWrap, LinesBreakAtSpacesThenAfterASlashThenAnywhere) {
    // Ten units wide, one unit a character.
    const auto width = [](std::string_view s) { return static_cast<int>(Utf8Length(s)); };
    // For example, "one two three" is 13 wide, so the break falls after "two" and that space goes.
    const std::pair<const char*, const char*> cases[] = {
        {"short", "short"},
        {"two words fit", "two words\nfit"},
        {"one two three four", "one two\nthree four"},
        {"/home/user/videos/clip.avi", "/home/\nuser/\nvideos/\nclip.avi"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghij\nklmnopqrst\nuvwxyz"},
        {"/abcdefghijklmnop", "/abcdefghi\njklmnop"},
        {"a /dir/averyverylongname.avi b", "a\n/dir/\naveryveryl\nongname.av\ni b"},
        {"line one\n\nline two is long", "line one\n\nline two\nis long"},
        {"中文没有空格也能换行的句子", "中文没有空格也能换行\n的句子"},
        {"", ""},
    };
    for (const auto& [text, wrapped] : cases)
        EXPECT_EQ(WrapMessageText(text, 10, width), wrapped) << text;
}

TEST(MessageWrap, ALineNarrowerThanOneCharacterStillTakesOne) {
    const auto width = [](std::string_view s) { return static_cast<int>(Utf8Length(s)) * 10; };
    // Each character is 10 wide against a limit of 5, so nothing fits, yet every line still takes
    // one character and the wrap moves forward.
    EXPECT_EQ(WrapMessageText("abc", 5, width), "a\nb\nc");
}
