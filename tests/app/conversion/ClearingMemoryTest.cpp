// Clearing the list after a run: what the run held goes back to the system.

#include "tests/app/conversion/RealConversionFixture.h"
#include "tests/support/ProcessMemory.h"

#include <malloc.h>

namespace {

TEST_F(RealConversion, ClearingAFinishedListGivesWhatTheRunHeldBack) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps memory its own way";
#endif
    for (const char* name : {"one", "two", "three", "four"})
        Add(name, 5, 0); // "AVI视频"
    ASSERT_TRUE(RunToEnd(4));
    Controller.btnClearClick();
    ASSERT_EQ(Controller.State(), TRunState::Empty);
    // The ended workers' heaps kept the tasks' memory free for later (some
    // 8 MB after this run); the clear has given it back already, so asking
    // the allocator again finds next to nothing.
    const double cleared = ResidentMb();
    malloc_trim(0);
    EXPECT_LT(cleared - ResidentMb(), 1.0);
}

} // namespace
