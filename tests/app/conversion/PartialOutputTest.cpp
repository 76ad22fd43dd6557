#include <gtest/gtest.h>

#include <unistd.h>

#include "app/conversion/PartialOutput.h"

TEST(PartialOutput, TheNameIsHiddenNamesTheProcessAndEndsWithTheFinalName) {
    const std::string name = PartialOutputName("long.mp4", 3);
    EXPECT_EQ(name, ".duva-partial-" + std::to_string(getpid()) + "-3-long.mp4");
    long pid = 0;
    ASSERT_TRUE(IsPartialOutputName(name, &pid));
    EXPECT_EQ(pid, static_cast<long>(getpid()));

    // Too long for a file name: shortened in the stem, on a character's
    // boundary, the extension kept.
    std::string stem;
    for (int i = 0; i < 100; ++i)
        stem += "视";
    const std::string shortened = PartialOutputName(stem + ".mp4", 12);
    EXPECT_LE(shortened.size(), 255u);
    EXPECT_TRUE(shortened.ends_with("视.mp4"));
    EXPECT_TRUE(IsPartialOutputName(shortened));

    for (const char* other : {"long.mp4", ".duva-partial-", ".duva-partial-12-3-", ".duva-partial-x-3-a.mp4",
                              ".duva-partial-12-y-a.mp4", ".duva-partial-12-3", "duva-partial-12-3-a.mp4"})
        EXPECT_FALSE(IsPartialOutputName(other)) << other;
}
