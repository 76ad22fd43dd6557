// A disc keeps an interlaced source interlaced, in its field order, so that
// a player deinterlaces it; a progressive source stays progressive.

#include <gtest/gtest.h>

#include <utility>

#include "media/AVBindings.h"
#include "tests/app/catalogue/ProfileRunner.h"
#include "tests/media/engine/PictureReadBack.h"
#include "tests/support/FixturePath.h"
#include "tests/support/TTempFolder.h"

namespace {

struct TFields {
    AVFieldOrder Order = AV_FIELD_UNKNOWN; // of the stream, as probing finds it
    int Interlaced = -1;                   // of the first picture
    int TopFieldFirst = -1;
};

TFields FieldsOf(const std::string& AFileName) {
    const std::vector<TPicture> pictures = DecodePictures(AFileName);
    if (pictures.empty()) return {};
    const TPicture& first = pictures.front();
    return {first.StreamFieldOrder, first.Interlaced, first.TopFieldFirst};
}

// The mean luma of the even and of the odd lines of the first picture's middle.
std::pair<double, double> LineMeans(const std::string& AFileName) {
    const std::vector<TPicture> pictures = DecodePictures(AFileName);
    if (pictures.empty()) return {-1, -1};
    const TPicture& p = pictures.front();
    double sum[2] = {0, 0};
    int count[2] = {0, 0};
    for (int y = p.Height / 4; y < p.Height * 3 / 4; ++y)
        for (int x = p.Width / 4; x < p.Width * 3 / 4; ++x) {
            sum[y % 2] += p.LumaAt(x, y);
            ++count[y % 2];
        }
    return {sum[0] / count[0], sum[1] / count[1]};
}

constexpr int kDvdPal = 1400;  // "DVD - PAL视频格式(*.mpg)"
constexpr int kDvdNtsc = 1401; // "DVD - NTSC视频格式(*.mpg)"

} // namespace

TEST(DiscInterlacing, ADvdKeepsTheSourcesFieldOrder) {
    struct TCase {
        const char* Fixture;
        AVFieldOrder Order;
        int Interlaced, TopFieldFirst;
    } cases[] = {{"interlaced_tff.mpg", AV_FIELD_TT, 1, 1},
                 {"progressive_pal.mpg", AV_FIELD_PROGRESSIVE, 0, 0}};
    TTempFolder folder;
    TProfileRunner runner;
    ASSERT_TRUE(runner.Loaded()) << runner.LastErrMsg();
    for (const TCase& c : cases) {
        const TFields source = FieldsOf(FixturePath(c.Fixture));
        ASSERT_EQ(source.Order, c.Order) << c.Fixture << ": the fixture";
        const std::string output = folder.Path() + c.Fixture;
        ASSERT_TRUE(
            runner.Add(FixturePath(c.Fixture), ProfileOptions(kDvdPal, FixturePath(c.Fixture), output)))
            << runner.LastErrMsg();
    }
    EXPECT_EQ(runner.Run(), std::vector<std::string>());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Fixture);
        const TFields out = FieldsOf(folder.Path() + c.Fixture);
        EXPECT_EQ(out.Order, c.Order);
        EXPECT_EQ(out.Interlaced, c.Interlaced);
        EXPECT_EQ(out.TopFieldFirst, c.TopFieldFirst);
    }
}

// A picture resized for another disc keeps its fields apart: each field is
// scaled on its own, so a field white in every line stays white and one
// black stays black, instead of both turning grey.
TEST(DiscInterlacing, AResizedInterlacedPictureKeepsItsFieldsApart) {
    TTempFolder folder;
    TProfileRunner runner;
    ASSERT_TRUE(runner.Loaded()) << runner.LastErrMsg();
    const std::string source = FixturePath("interlaced_fields.mpg");
    const auto [sourceTop, sourceBottom] = LineMeans(source);
    ASSERT_GT(sourceTop, 200) << "the fixture";
    ASSERT_LT(sourceBottom, 40) << "the fixture";
    for (int profile : {kDvdNtsc, kDvdPal}) {
        const std::string output = folder.Path() + std::to_string(profile) + ".mpg";
        ASSERT_TRUE(runner.Add(source, ProfileOptions(profile, source, output))) << runner.LastErrMsg();
    }
    EXPECT_EQ(runner.Run(), std::vector<std::string>());
    for (int profile : {kDvdNtsc, kDvdPal}) {
        SCOPED_TRACE(profile);
        const std::string output = folder.Path() + std::to_string(profile) + ".mpg";
        const auto [top, bottom] = LineMeans(output);
        EXPECT_GT(top, 200);
        EXPECT_LT(bottom, 40);
        EXPECT_EQ(FieldsOf(output).Order, AV_FIELD_TT);
    }
}
