/*
 * An EFOpenError is caught as EStreamError and keeps its text in both Message() and what().
 */
#include "platform/base/Exception.h"

#include <gtest/gtest.h>

TEST(Exception, KindsAreCaughtByTheirBaseAndKeepTheirMessage) {
    try {
        throw EFOpenError("Cannot open file \"x\"");
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"x\"");
        EXPECT_STREQ(e.what(), "Cannot open file \"x\"");
    }
}
