#include "media/engine/CodecThreads.h"

#include <gtest/gtest.h>

#include <memory>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

// Runs ABody on a thread allowed on the first ACores processors only.
template <typename F> void OnCores(int ACores, F ABody) {
    std::thread t([&] {
        cpu_set_t all;
        CPU_ZERO(&all);
        ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < ACores; ++cpu)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &some);
                ++taken;
            }
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        ABody();
    });
    t.join();
}

// One conversion alone leaves the count to the library; several share the
// cores equally, never below one thread, never counting more conversions
// than cores.
TEST(CodecThreads, TheCoresAreSharedAmongTheConversionsAtOnce) {
    struct Case {
        int Cores, Conversions, Threads;
    };
    const Case cases[] = {{8, 0, 0}, {8, 1, 0}, {8, 2, 4}, {8, 3, 2}, {8, 8, 1},
                          {8, 9, 1}, {6, 4, 1}, {4, 2, 2}, {1, 1, 1}, {1, 4, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CodecThreadShare(c.Cores, c.Conversions), c.Threads)
            << c.Cores << " cores, " << c.Conversions << " conversions";
}

// The first task of a batch opens its codecs before the others run: it
// shares the cores with the conversions its run will hold at once, and with
// those already running when they are more.
TEST(CodecThreads, AConversionSharesWithItsRunOrWithThoseRunningWhicheverAreMore) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 4) GTEST_SKIP() << "needs 4 processors";
    ASSERT_EQ(TRunningConversion::Count(), 0);
    struct Case {
        int Running, AtOnce, Threads;
    };
    for (const Case c : {Case{0, 1, 0}, Case{1, 1, 0}, Case{1, 4, 1}, Case{1, 2, 2}, Case{2, 1, 2},
                         Case{3, 2, 1}, Case{9, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.Running << " running, " << c.AtOnce << " at once");
        std::vector<std::unique_ptr<TRunningConversion>> running;
        for (int k = 0; k < c.Running; ++k)
            running.push_back(std::make_unique<TRunningConversion>());
        EXPECT_EQ(TRunningConversion::Count(), c.Running);
        OnCores(4, [&] { EXPECT_EQ(CodecThreadCount(c.AtOnce), c.Threads); });
    }
    EXPECT_EQ(TRunningConversion::Count(), 0);
}

} // namespace
