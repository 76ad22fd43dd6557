/*
 * Checks ComboKeyStep against a table in which each row gives a virtual key, whether Alt is held
 * and whether the drop-down list is open, and the step that must come back.
 */
#include "skin/controls/ComboKeyStep.h"

#include "platform/win/WinConst.h"

#include <gtest/gtest.h>

namespace {

using enum TComboKeyStep;

struct TKeyCase {
    uint16_t Key;
    bool Alt;
    bool Open;
    TComboKeyStep Step;
};

} // namespace

// The one mapping both skinned combo boxes follow.
TEST(ComboKeyStepTest, EachKeyMapsToItsStep) {
    // The open state matters in these rows: Return gives Accept and Escape gives Cancel only with
    // the list open, and None with it closed.
    const TKeyCase cases[] = {
        {VK_RETURN, false, true, Accept}, {VK_RETURN, false, false, None},  {VK_ESCAPE, false, true, Cancel},
        {VK_ESCAPE, false, false, None},  {VK_PRIOR, false, false, PageUp}, {VK_NEXT, true, true, PageDown},
        {VK_HOME, false, true, First},    {VK_END, false, false, Last},     {VK_UP, false, true, Prior},
        {VK_LEFT, false, false, Prior},   {VK_UP, true, true, Cancel},      {VK_LEFT, true, false, None},
        {VK_DOWN, false, false, Next},    {VK_RIGHT, false, true, Next},    {VK_DOWN, true, false, DropDown},
        {VK_RIGHT, true, true, None},     {VK_TAB, false, true, None},      {VK_SPACE, false, false, None},
    };
    for (const TKeyCase& c : cases)
        EXPECT_EQ(ComboKeyStep(c.Key, c.Alt, c.Open), c.Step)
            << "key " << c.Key << (c.Alt ? " with Alt" : "") << (c.Open ? ", list open" : ", list closed");
}
