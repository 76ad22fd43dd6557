/*
 * Checks that ScrollCodePosition turns each scroll code, given the current position and the step
 * sizes, into a new position or into no position.
 */
#include "platform/vcl/ScrollCode.h"
#include "platform/win/WinConst.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrollCode, EachCodeMovesByItsStep) {
    // From the cases, the fields act as line step, page step and maximum: at position 20,
    // SB_LINEUP gives 17, SB_PAGEDOWN gives 30 and SB_BOTTOM gives 50.
    const TScrollSteps steps{3, 10, 50};
    struct Case {
        int Code;
        int Thumb;
        std::optional<int> Expected;
    };
    const Case cases[] = {
        {SB_LINEUP, 0, 17},    {SB_LINEDOWN, 0, 23},     {SB_PAGEUP, 0, 10},
        {SB_PAGEDOWN, 0, 30},  {SB_THUMBPOSITION, 7, 7}, {SB_THUMBTRACK, 42, 42},
        {SB_TOP, 0, 0},        {SB_BOTTOM, 0, 50},       {SB_ENDSCROLL, 0, std::nullopt},
        {99, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollCodePosition(c.Code, c.Thumb, 20, steps), c.Expected) << "code " << c.Code;
    // The horizontal codes are the vertical ones by other names.
    EXPECT_EQ(ScrollCodePosition(SB_LINELEFT, 0, 20, steps), 17);
    EXPECT_EQ(ScrollCodePosition(SB_RIGHT, 0, 20, steps), 50);
}

} // namespace
