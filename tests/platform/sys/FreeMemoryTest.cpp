#include "platform/sys/FreeMemory.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProcessMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

// A conversion's pictures and buffers are made and freed by threads of its
// own, among small blocks that live on: freed, the large ones go back to the
// system at once, not when the heap is next walked.
TEST(FreeMemory, LargeBlocksGoBackToTheSystemAsTheyAreFreed) {
    if (SanitizerAllocator) GTEST_SKIP() << "a sanitizer's allocator keeps memory its own way";
    if (RunCaseInFreshProcess()) return;
    MapLargeBlocksApart();
    const double before = ResidentMb();
    double held = 0;
    std::thread([&] {
        // One freed already, as a conversion frees its first packets.
        std::free(std::malloc(2 * LargeBlockBytes));
        std::vector<void*> large;
        std::vector<void*> small;
        for (int i = 0; i < 64; ++i) {
            large.push_back(std::malloc(2 * LargeBlockBytes));
            std::memset(large.back(), 1, 2 * LargeBlockBytes);
            // Keeps what lies below it from going back with the heap's top.
            small.push_back(std::malloc(64));
        }
        for (void* block : large)
            std::free(block);
        held = ResidentMb() - before;
        for (void* block : small)
            std::free(block);
    }).join();
    // 32 MB were touched.
    EXPECT_LT(held, 8) << "MB still held";
}
