#include "platform/gdi/Gather.h"
#include "platform/gdi/Blend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// A row through a table of columns gives the pixels the table names, in
// order: stretched and shrunk through the nearest-sample tables (groups
// within eight source pixels, groups spread wider), at the very end of the
// source row, in any order, and of lengths no multiple of a group.
TEST(GatherLine, GivesThePixelEachColumnNames) {
    std::mt19937 rng(3);
    std::vector<uint32_t> src(300);
    for (uint32_t& p : src)
        p = rng();
    auto check = [&](int srcLen, const std::vector<int>& columns) {
        std::vector<uint32_t> dst(columns.size() + 1, 0xDEADBEEFu);
        GatherLine(dst.data(), src.data(), srcLen, columns.data(), int(columns.size()));
        for (size_t i = 0; i < columns.size(); ++i)
            ASSERT_EQ(dst[i], src[size_t(columns[i])])
                << "from " << srcLen << " to " << columns.size() << ", pixel " << i;
        EXPECT_EQ(dst.back(), 0xDEADBEEFu) << "written past the row";
    };
    for (const int srcLen : {1, 7, 8, 9, 31, 100, 300})
        for (const int dstLen : {1, 5, 8, 13, 64, 250, 301, 640}) {
            std::vector<int> columns(static_cast<size_t>(dstLen));
            for (int u = 0; u < dstLen; ++u)
                columns[size_t(u)] = StretchIndex(u, srcLen, dstLen);
            check(srcLen, columns);
        }
    std::vector<int> shuffled(77);
    for (int& c : shuffled)
        c = int(rng() % 300);
    check(300, shuffled);
}
