// A constant-rate output keeps every source picture's time, the last one's
// too: whatever the source's rate, the output's pictures span the source.

#include "tests/app/conversion/RealConversionFixture.h"

namespace {

struct TVideoTiming {
    int Frames = 0;
    double Seconds = 0; // from the first picture's start to the last one's end
};

// The video packets of a file, counted, and the time they span at the
// stream's rate.
TVideoTiming ReadVideoTiming(const std::string& AFileName) {
    TVideoTiming timing;
    TAVProbe probe;
    // A file that fails to open, or has no video stream, gives zero pictures and zero seconds, so
    // the checks fail instead of reading a missing stream.
    if (!probe.LoadFile(AFileName) || probe.VideoStreamCount() == 0) return timing;
    AVFormatContext* ic = probe.FileHandle();
    const int index = probe.FirstVideoStreamIndex();
    const AVStream* st = ic->streams[index];
    // The extremes let the first timed packet set both ends; min and max are used because packets
    // are read in stored order, which need not be time order.
    int64_t first = INT64_MAX, last = INT64_MIN;
    AVPacket* pkt = av::av_packet_alloc();
    while (av::av_read_frame(ic, pkt) >= 0) {
        if (pkt->stream_index == index && pkt->pts != AV_NOPTS_VALUE) {
            ++timing.Frames;
            first = std::min(first, pkt->pts);
            last = std::max(last, pkt->pts);
        }
        av::av_packet_unref(pkt);
    }
    av::av_packet_free(&pkt);
    // The span is the last start minus the first, plus one picture at the average rate; 50
    // pictures at 25 fps with starts 0 to 1.96 s give 2.0 s. A zero rate would divide by zero, so
    // it leaves Seconds at 0.
    if (timing.Frames > 0 && st->avg_frame_rate.num > 0)
        timing.Seconds =
            static_cast<double>(last - first) * av_q2d(st->time_base) + 1 / av_q2d(st->avg_frame_rate);
    return timing;
}

} // namespace

TEST_F(RealConversion, EverySourcePicturesTimeIsKeptAtAConstantRate) {
    struct Source {
        const char* Clip;
        double Seconds;
    } sources[] = {
        {"rate_10fps.mkv", 2.0}, {"rate_12fps.mkv", 2.0},
        {"rate_15fps.mkv", 2.0}, {"rate_23.976fps.mkv", 48 * 1001 / 24000.0},
        {"rate_50fps.mkv", 2.0}, {"rate_10fps.gif", 2.0},
    };
    const char* rates[] = {"25.00", "30.00"};
    struct Row {
        const Source* From;
        double Rate;
    };
    std::vector<Row> rows;
    for (const char* rate : rates)
        for (const Source& source : sources) {
            const std::string name = std::filesystem::path(source.Clip).stem().string() + "_to_" + rate;
            Add(name, 0, 0, source.Clip); // "iPod - (320X240) ...": H.264 in MP4
            // The added row is the last one, so it is selected before its frame rate is set.
            const int row = Controller.Files().Count() - 1;
            Controller.lvFilesSelectItem(row);
            const auto& items = Controller.Box(TParameterBox::FrameRate).Items();
            const auto item = std::find(items.begin(), items.end(), rate);
            ASSERT_NE(item, items.end()) << rate;
            Controller.SetParameterIndex(TParameterBox::FrameRate, static_cast<int>(item - items.begin()));
            rows.push_back({&source, std::stod(rate)});
        }
    ASSERT_TRUE(RunToEnd(4, 120000));
    EXPECT_TRUE(Dialogs.Failures.empty()) << Dialogs.Failures.front();

    // The rows were added in this order, so entry i is output row i.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        SCOPED_TRACE(Controller.Files().Text(row, fcOutputFile));
        const TVideoTiming timing = ReadVideoTiming(Output(row));
        const double frame = 1 / rows[i].Rate;
        // At most one picture off: 2 s at 30 fps expects 60, accepting 59 to 61.
        EXPECT_NEAR(timing.Frames, rows[i].From->Seconds * rows[i].Rate, 1.0);
        // The allowance is just over one output picture, about 0.04004 s at 25 fps.
        EXPECT_NEAR(timing.Seconds, rows[i].From->Seconds, frame * 1.001);
    }
}
