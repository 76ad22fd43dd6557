/*
 * DecodePictures opens the file, picks the best video stream, and decodes it packet by packet and
 * then through a final flush. It converts each frame with a point-sampling scaler into a TPicture
 * whose planes are stored back to back, with strides equal to their widths. TPicture then offers
 * pixel lookups, whole-picture comparison and the counter read-out over those planes. Any failure
 * before decoding starts gives an empty list.
 */
#pragma once
// Decodes every picture of a file's first video stream through the loaded
// libraries, as planar 4:2:0 without padding, so tests can look at pixels:
// where a marker went, which frame number a picture shows, whether two
// outputs hold the same pictures.

#include <cstdint>
#include <string>
#include <vector>

#include "media/AVBindings.h"
#include "tests/support/FixtureFrames.h"

struct TPicture {
    int Width = 0, Height = 0;
    double Time = 0; // seconds
    // The decoded picture's interlacing, and the field order its stream declares.
    bool Interlaced = false, TopFieldFirst = false;
    AVFieldOrder StreamFieldOrder = AV_FIELD_UNKNOWN;
    std::vector<uint8_t> Y, U, V;
    // Rows are Width bytes apart because the planes carry no padding; callers keep x and y inside
    // the picture.
    uint8_t LumaAt(int x, int y) const { return Y[static_cast<size_t>(y) * Width + x]; }
    // Equal only when sizes and all three planes match byte for byte; timestamps and field flags
    // are not compared.
    bool SamePixels(const TPicture& p) const {
        return Width == p.Width && Height == p.Height && Y == p.Y && U == p.U && V == p.V;
    }
    // The frame number the fixture picture spells in its counter blocks.
    int Counter() const {
        // Bit k is set when the luma at the centre of counter block k on the counter row is above
        // 128; for example, bright blocks 0 and 2 alone give 1 + 4 = 5.
        int n = 0;
        for (int bit = 0; bit < fixture::kCounterBits; ++bit)
            if (LumaAt(fixture::ColumnCentre(bit, Width, fixture::kCounterBits),
                       fixture::CounterRow(Height)) > 128)
                n |= 1 << bit;
        return n;
    }
};

inline std::vector<TPicture> DecodePictures(const std::string& AFileName) {
    std::vector<TPicture> pictures;
    AVFormatContext* ic = nullptr;
    // An unopenable file gives an empty list; nothing needs freeing yet.
    if (av::avformat_open_input(&ic, AFileName.c_str(), nullptr, nullptr) < 0) return pictures;
    // If stream probing fails, index stays -1, so no decoder is looked up and the cleanup branch
    // below runs.
    const int index = av::avformat_find_stream_info(ic, nullptr) < 0
                          ? -1
                          : av::av_find_best_stream(ic, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec =
        index >= 0 ? av::avcodec_find_decoder(ic->streams[index]->codecpar->codec_id) : nullptr;
    AVCodecContext* dec = codec ? av::avcodec_alloc_context3(codec) : nullptr;
    // One branch covers a missing decoder as well as a failed parameter copy or open, freeing what
    // exists and returning the empty list.
    if (!dec || av::avcodec_parameters_to_context(dec, ic->streams[index]->codecpar) < 0 ||
        av::avcodec_open2(dec, codec, nullptr) < 0) {
        av::avcodec_free_context(&dec);
        av::avformat_close_input(&ic);
        return pictures;
    }
    const AVRational tb = ic->streams[index]->time_base;
    AVPacket* pkt = av::av_packet_alloc();
    AVFrame* frame = av::av_frame_alloc();
    SwsContext* sws = nullptr;
    auto drain = [&] {
        // Takes every frame the decoder has ready; the loop ends when the decoder needs more input
        // or is fully drained.
        while (av::avcodec_receive_frame(dec, frame) >= 0) {
            TPicture p;
            p.Width = frame->width;
            p.Height = frame->height;
            p.Interlaced = frame->interlaced_frame;
            p.TopFieldFirst = frame->top_field_first;
            p.StreamFieldOrder = ic->streams[index]->codecpar->field_order;
            // Time is the best-effort timestamp scaled by the stream time base, so 50 in a 1/25
            // base gives 2.0 s; a frame without one gets 0.
            p.Time = frame->best_effort_timestamp == AV_NOPTS_VALUE
                         ? 0
                         : static_cast<double>(frame->best_effort_timestamp) * av_q2d(tb);
            // Chroma planes are half size rounded up, so 321x241 gives 161x121.
            const int cw = (p.Width + 1) / 2, ch = (p.Height + 1) / 2;
            p.Y.resize(static_cast<size_t>(p.Width) * p.Height);
            p.U.resize(static_cast<size_t>(cw) * ch);
            p.V.resize(p.U.size());
            uint8_t* dst[4] = {p.Y.data(), p.U.data(), p.V.data(), nullptr};
            // Strides equal the plane widths, so the scaler writes rows back to back, matching
            // LumaAt.
            int lines[4] = {p.Width, cw, cw, 0};
            // The cached context is reused while size and format stay the same; point sampling
            // copies the nearest sample instead of blending, which keeps marker and counter pixels
            // sharp.
            sws = av::sws_getCachedContext(sws, frame->width, frame->height,
                                           static_cast<AVPixelFormat>(frame->format), p.Width, p.Height,
                                           AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
            // If no scaler could be made, the picture is still added, with its planes left as the
            // zeros that resize filled in.
            if (sws) av::sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, lines);
            pictures.push_back(std::move(p));
            av::av_frame_unref(frame);
        }
    };
    while (av::av_read_frame(ic, pkt) >= 0) {
        // Packets of other streams, and ones the decoder refuses, are only released.
        if (pkt->stream_index == index && av::avcodec_send_packet(dec, pkt) >= 0) drain();
        av::av_packet_unref(pkt);
    }
    // A null packet puts the decoder in draining mode, so frames it still holds come out in the
    // last drain.
    av::avcodec_send_packet(dec, nullptr);
    drain();
    av::sws_freeContext(sws);
    av::av_frame_free(&frame);
    av::av_packet_free(&pkt);
    av::avcodec_free_context(&dec);
    av::avformat_close_input(&ic);
    return pictures;
}
