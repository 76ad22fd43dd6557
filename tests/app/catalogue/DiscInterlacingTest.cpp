// A disc keeps an interlaced source interlaced, in its field order, so that
// a player deinterlaces it; a progressive source stays progressive.

#include <gtest/gtest.h>

#include "media/AVBindings.h"
#include "tests/app/catalogue/ProfileRunner.h"
#include "tests/support/FixturePath.h"
#include "tests/support/TTempFolder.h"

namespace {

struct TFields {
    AVFieldOrder Order = AV_FIELD_UNKNOWN; // of the stream, as probing finds it
    int Interlaced = -1;                   // of the first picture
    int TopFieldFirst = -1;
};

TFields FieldsOf(const std::string& AFileName) {
    TFields f;
    AVFormatContext* ic = nullptr;
    if (av::avformat_open_input(&ic, AFileName.c_str(), nullptr, nullptr) < 0) return f;
    const int index = av::avformat_find_stream_info(ic, nullptr) < 0
                          ? -1
                          : av::av_find_best_stream(ic, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec =
        index >= 0 ? av::avcodec_find_decoder(ic->streams[index]->codecpar->codec_id) : nullptr;
    AVCodecContext* dec = codec ? av::avcodec_alloc_context3(codec) : nullptr;
    if (dec && av::avcodec_parameters_to_context(dec, ic->streams[index]->codecpar) >= 0 &&
        av::avcodec_open2(dec, codec, nullptr) >= 0) {
        f.Order = ic->streams[index]->codecpar->field_order;
        AVPacket* pkt = av::av_packet_alloc();
        AVFrame* frame = av::av_frame_alloc();
        while (f.Interlaced < 0 && av::av_read_frame(ic, pkt) >= 0) {
            if (pkt->stream_index == index && av::avcodec_send_packet(dec, pkt) >= 0 &&
                av::avcodec_receive_frame(dec, frame) >= 0) {
                f.Interlaced = frame->interlaced_frame;
                f.TopFieldFirst = frame->top_field_first;
            }
            av::av_packet_unref(pkt);
        }
        av::av_frame_free(&frame);
        av::av_packet_free(&pkt);
    }
    av::avcodec_free_context(&dec);
    av::avformat_close_input(&ic);
    return f;
}

constexpr int kDvdPal = 1400; // "DVD - PAL视频格式(*.mpg)"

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
