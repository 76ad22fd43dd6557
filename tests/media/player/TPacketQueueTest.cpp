#include "media/player/TPacketQueue.h"
#include "media/player/TWakeup.h"

#include <gtest/gtest.h>

// Every change a sleeping player thread may wait for moves the wake-up
// counter: a paused display sleeps until one comes, and a seek's flush is
// what makes the pictures queued before it stale.
TEST(TPacketQueue, EveryChangeOfTheQueueWakesItsSleepers) {
    TWakeup wake;
    TPacketQueue queue;
    queue.SetWakeup(&wake);
    queue.Start();

    uint64_t seen = wake.Generation();
    queue.PutFlush();
    EXPECT_NE(wake.Generation(), seen) << "a flush (a seek's new serial)";

    seen = wake.Generation();
    TQueuedPacket packet;
    ASSERT_EQ(queue.Get(packet, false), 1);
    EXPECT_NE(wake.Generation(), seen) << "a packet taken";

    seen = wake.Generation();
    queue.Abort();
    EXPECT_NE(wake.Generation(), seen) << "an abort";
}
