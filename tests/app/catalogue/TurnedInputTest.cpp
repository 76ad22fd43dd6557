// A video stored with a display matrix (a phone's portrait video) converts to
// pictures that stand as a player shows them: through a device profile, with
// the source's own size kept, and copied as it is, matrix and all.

#include <gtest/gtest.h>

#include <vector>

#include "media/prober/TAVProbe.h"
#include "tests/app/catalogue/ProfileRunner.h"
#include "tests/media/engine/PictureReadBack.h"
#include "tests/support/FixturePath.h"
#include "tests/support/TTempFolder.h"

namespace {

enum class TCorner { TopLeft, TopRight, BottomLeft, BottomRight };
enum class TRoad { DeviceProfile, KeepSize, StreamCopy };

struct TTurnCase {
    const char* Fixture;
    int Rotation; // clockwise, as the prober reports it
    bool Mirrored;
    TCorner Marker; // where a player shows the top-left white square
    bool Swaps;     // a quarter turn: the picture stands the other way
};

constexpr TTurnCase kCases[] = {
    {"turned_0.mp4", 0, false, TCorner::TopLeft, false},
    {"turned_90.mp4", 90, false, TCorner::TopRight, true},
    {"turned_180.mp4", 180, false, TCorner::BottomRight, false},
    {"turned_270.mp4", 270, false, TCorner::BottomLeft, true},
    {"turned_mirror.mp4", 0, true, TCorner::TopRight, false},
    {"turned_90_mirror.mp4", 90, true, TCorner::TopLeft, true},
    {"turned_270_mirror.mp4", 270, true, TCorner::BottomRight, true},
};
constexpr TRoad kRoads[] = {TRoad::DeviceProfile, TRoad::KeepSize, TRoad::StreamCopy};
const char* RoadName(TRoad ARoad) {
    return ARoad == TRoad::DeviceProfile ? "iPod 320x240"
           : ARoad == TRoad::KeepSize    ? "保持原分辨率"
                                         : "copy";
}

constexpr int kIpodProfile = 700; // "iPod - (320X240) 高清晰视频(*.mp4)": H.264, 320*240

// The display matrix of the file's first video stream; empty when it has none.
std::vector<uint8_t> DisplayMatrix(const std::string& AFileName) {
    std::vector<uint8_t> bytes;
    AVFormatContext* ic = nullptr;
    if (av::avformat_open_input(&ic, AFileName.c_str(), nullptr, nullptr) < 0) return {0xFF};
    const int index = av::avformat_find_stream_info(ic, nullptr) < 0
                          ? -1
                          : av::av_find_best_stream(ic, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    size_t size = 0;
    if (const uint8_t* data =
            index >= 0 ? av::av_stream_get_side_data(ic->streams[index], AV_PKT_DATA_DISPLAYMATRIX, &size)
                       : nullptr)
        bytes.assign(data, data + size);
    av::avformat_close_input(&ic);
    return bytes;
}

// The luma 8 pixels in from a corner.
int LumaNear(const TPicture& APicture, TCorner ACorner) {
    const bool right = ACorner == TCorner::TopRight || ACorner == TCorner::BottomRight;
    const bool bottom = ACorner == TCorner::BottomLeft || ACorner == TCorner::BottomRight;
    return APicture.LumaAt(right ? APicture.Width - 9 : 8, bottom ? APicture.Height - 9 : 8);
}

} // namespace

TEST(TurnedInput, PicturesStandAsAPlayerShowsThem) {
    TTempFolder folder;
    TProfileRunner runner;
    ASSERT_TRUE(runner.Loaded()) << runner.LastErrMsg();
    struct TRun {
        const TTurnCase* Case;
        TRoad Road;
        std::string Output;
    };
    std::vector<TRun> runs;
    for (const TTurnCase& c : kCases)
        for (TRoad road : kRoads) {
            // The size the prober reports is the one a player shows.
            TAVProbe probe;
            ASSERT_TRUE(probe.LoadFile(FixturePath(c.Fixture))) << probe.LastErrMsg();
            const TVideoStreamInfo info = probe.FirstVideoStreamInfo();
            EXPECT_EQ(info.Width, c.Swaps ? 240 : 320) << c.Fixture;
            EXPECT_EQ(info.Height, c.Swaps ? 320 : 240) << c.Fixture;
            EXPECT_EQ(info.Rotation, c.Rotation) << c.Fixture;
            EXPECT_EQ(info.Mirrored, c.Mirrored) << c.Fixture;

            TParameterTexts texts = DefaultTexts(kIpodProfile);
            if (road != TRoad::DeviceProfile) texts.Resolution = "保持原分辨率";
            const std::string output = folder.Path() + std::to_string(runs.size()) + ".mp4";
            TOutputOptions options =
                ProfileOptions(kIpodProfile, FixturePath(c.Fixture), output, info.Width, info.Height, &texts);
            if (road == TRoad::StreamCopy) {
                options.VideoCodec = "copy";
                options.ExtOptions.clear();
            }
            ASSERT_TRUE(runner.Add(FixturePath(c.Fixture), options))
                << c.Fixture << ", " << RoadName(road) << ": " << runner.LastErrMsg();
            runs.push_back({&c, road, output});
        }
    EXPECT_EQ(runner.Run(), std::vector<std::string>());

    for (const TRun& run : runs) {
        const TTurnCase& c = *run.Case;
        SCOPED_TRACE(std::string(c.Fixture) + ", " + RoadName(run.Road));
        const std::vector<TPicture> pictures = DecodePictures(run.Output);
        ASSERT_FALSE(pictures.empty());
        const TPicture& p = pictures.front();
        const bool copied = run.Road == TRoad::StreamCopy;
        const bool standing = run.Road == TRoad::KeepSize && c.Swaps;
        EXPECT_EQ(p.Width, standing ? 240 : 320);
        EXPECT_EQ(p.Height, standing ? 320 : 240);
        // Copied pictures stay as stored, the marker top left; the others stand upright.
        const TCorner marker = copied ? TCorner::TopLeft : c.Marker;
        for (TCorner corner :
             {TCorner::TopLeft, TCorner::TopRight, TCorner::BottomLeft, TCorner::BottomRight})
            EXPECT_NEAR(LumaNear(p, corner), corner == marker ? 235 : 126, 12) << "corner " << int(corner);
        // Only a copy keeps the matrix, unchanged; an upright picture needs none.
        const std::vector<uint8_t> source = DisplayMatrix(FixturePath(c.Fixture));
        EXPECT_EQ(DisplayMatrix(run.Output), copied ? source : std::vector<uint8_t>());
    }
}
