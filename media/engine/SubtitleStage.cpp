// Subtitles: decoding a packet into a whole subtitle, and encoding it for the
// output streams it feeds.

#include <cstring>
#include <mutex>

#include "media/AVBindings.h"
#include "media/LibraryHandles.h"
#include "media/TFFmpegLoader.h"
#include "media/engine/EngineLog.h"
#include "media/engine/EngineText.h"
#include "media/engine/TCustomFFmpeg.h"
#include "media/engine/TranscodeTables.h"

using namespace EngineText;

namespace {

// Size of the scratch encode buffer (1 MiB). DoSubtitleOut sizes T.subtitle_out to it on first
// use, and every encoded packet must fit in it.
constexpr size_t kSubtitleOutSize = 1048576;
constexpr AVRational kMilliseconds{1, 1000};

// Keeps only the text and bitmap property bits of the codec's descriptor, or returns 0 when the
// codec has no descriptor. PrepareSubtitleEncoder treats 0 as unknown and lets it pass.
int SubtitleKind(AVCodecID AId) {
    const AVCodecDescriptor* d = av::avcodec_descriptor_get(AId);
    return d ? d->props & (AV_CODEC_PROP_TEXT_SUB | AV_CODEC_PROP_BITMAP_SUB) : 0;
}

} // namespace

// Runs before the encoder is opened. It fills a missing time base, rejects text-to-bitmap or
// bitmap-to-text pairs, and gives text encoders a copy of the decoder's subtitle header.
void TCustomFFmpeg::PrepareSubtitleEncoder(TAVOutputStream& ost, TAVInputStream& ist) {
    AVCodecContext* enc = ost.enc;
    // Subtitle times are counted in milliseconds.
    if (enc->time_base.num <= 0 || enc->time_base.den <= 0) enc->time_base = kMilliseconds;
    const AVCodecID in_id = ist.st->codecpar->codec_id;
    const int in_kind = SubtitleKind(in_id), out_kind = SubtitleKind(enc->codec_id);
    // For example, a text input going to a bitmap encoder shares no bits with it, so the pair is
    // rejected. If either kind is 0, the check is skipped.
    if (in_kind && out_kind && !(in_kind & out_kind))
        throw FFmpegException(Format("Subtitle stream #%d.%d (%s) cannot be encoded as %s: text and picture "
                                     "subtitles do not convert into each other",
                                     ist.file_index, ist.index, av::avcodec_get_name(in_id),
                                     av::avcodec_get_name(enc->codec_id)));
    // A header that is already set is kept. Bitmap outputs and outputs of unknown kind get no
    // header.
    if (enc->subtitle_header || !(out_kind & AV_CODEC_PROP_TEXT_SUB)) return;

    // Text encoders start from the styles the decoder sets up; the decoder is
    // opened later, so a scratch one lends its header.
    const AVCodec* codec = av::avcodec_find_decoder(in_id);
    // With no decoder for the input codec, there is nothing to borrow, and the encoder stays
    // without a header.
    if (!codec) return;
    // The scratch context is owned by the handle and is freed when the method returns, after its
    // header has been copied.
    TCodecContextHandle dec(av::avcodec_alloc_context3(codec));
    if (!dec) throw FFmpegException("av_mallocz fail");
    // A failed parameter copy is kept in r, so the open below is skipped and no header is taken.
    int r = av::avcodec_parameters_to_context(dec.get(), ist.st->codecpar);
    dec->pkt_timebase = ist.st->time_base;
    if (r >= 0) {
        // The decoder is opened while holding CodecLock, the same lock other codec opens use.
        std::lock_guard lock(CodecLock);
        r = av::avcodec_open2(dec.get(), codec, nullptr);
    }
    if (r >= 0 && dec->subtitle_header && dec->subtitle_header_size > 0) {
        // One extra byte is allocated and zeroed by av_mallocz, so the copied header always ends
        // in a NUL.
        enc->subtitle_header =
            static_cast<uint8_t*>(av::av_mallocz(static_cast<size_t>(dec->subtitle_header_size) + 1));
        // If the allocation fails, the encoder simply goes without a header; nothing is thrown.
        if (enc->subtitle_header) {
            memcpy(enc->subtitle_header, dec->subtitle_header,
                   static_cast<size_t>(dec->subtitle_header_size));
            enc->subtitle_header_size = dec->subtitle_header_size;
        }
    }
}

// Returns false only when the decoder rejects the packet. No complete subtitle, a cue before the
// start time, or a null packet all return true.
bool TCustomFFmpeg::DecodeSubtitle(TTranscodeTables& T, TAVInputStream& ist, AVPacket* pkt) {
    // Subtitle decoders hold nothing back for the end.
    if (!pkt) return true;
    TSubtitle sub;
    int got = 0;
    if (av::avcodec_decode_subtitle2(ist.dec.get(), sub.get(), &got, pkt) < 0) return false;
    // The packet pts is rescaled to AV_TIME_BASE units. For example, pts 90000 in a 1/90000 time
    // base becomes 1000000.
    const int64_t pts = pkt->pts == AV_NOPTS_VALUE
                            ? AV_NOPTS_VALUE
                            : av::av_rescale_q(pkt->pts, ist.st->time_base, AV_TIME_BASE_Q);
    // The stream clock moves forward even when the packet does not yet complete a subtitle.
    if (pts != AV_NOPTS_VALUE) ist.pts = ist.next_pts = pts;
    if (!got) return true;
    // Cues that start before Fstart_time are dropped; both values are in AV_TIME_BASE units here.
    if (Fstart_time != 0 && pts != AV_NOPTS_VALUE && pts < Fstart_time) return true;
    for (auto& o : T.ost) {
        TAVOutputStream& ost = *o;
        // Only outputs fed by this input that also need encoding receive the cue.
        if (T.ist[static_cast<size_t>(ost.source_index)].get() != &ist || !ost.encoding_needed) continue;
        DoSubtitleOut(T, ost, *sub, pts);
    }
    return true;
}

void TCustomFFmpeg::DoSubtitleOut(TTranscodeTables& T, TAVOutputStream& ost, const AVSubtitle& ASub,
                                  int64_t APts) {
    // With no pts, the cue is logged and skipped, or it throws when Fexit_on_error is set.
    if (APts == AV_NOPTS_VALUE) {
        if (Fexit_on_error) throw FFmpegException("Subtitle packets must have a pts");
        Log(llError, "Subtitle packets must have a pts");
        return;
    }
    // Once frame_number reaches slot 3 of Fmax_frames, further cues are dropped.
    if (ost.frame_number >= Fmax_frames[3]) return;
    if (T.subtitle_out.empty()) T.subtitle_out.resize(kSubtitleOutSize);
    AVCodecContext* enc = ost.enc;
    // DVB subtitles take two packets: one draws the subtitle, one clears it.
    const bool dvb = enc->codec_id == AV_CODEC_ID_DVB_SUBTITLE;
    AVSubtitle sub = ASub;
    // The pts is shifted by the start time, and the display window is moved to begin at 0.
    // Example: APts 5000000, Fstart_time 1000000, start 200 ms and end 3000 ms give pts 4200000
    // and an end of 2800 ms.
    sub.pts = APts - Fstart_time + av::av_rescale_q(ASub.start_display_time, kMilliseconds, AV_TIME_BASE_Q);
    sub.end_display_time = ASub.end_display_time - ASub.start_display_time;
    sub.start_display_time = 0;
    AVPacket* pkt = ost.pkt.get();
    for (int i = 0; i < (dvb ? 2 : 1); ++i) {
        // The second DVB pass encodes the same cue with no rects, which produces the clearing
        // packet.
        if (i == 1) sub.num_rects = 0;
        const int size = av::avcodec_encode_subtitle(enc, T.subtitle_out.data(),
                                                     static_cast<int>(T.subtitle_out.size()), &sub);
        if (size < 0) throw FFmpegException("Subtitle encoding failed");
        av::av_packet_unref(pkt);
        if (av::av_new_packet(pkt, size) < 0) throw FFmpegException("av_mallocz fail");
        memcpy(pkt->data, T.subtitle_out.data(), static_cast<size_t>(size));
        pkt->pts = av::av_rescale_q(sub.pts, AV_TIME_BASE_Q, ost.st->time_base);
        // The cue's end lives in the packet's duration.
        if (!dvb && sub.end_display_time > 0 && sub.end_display_time != UINT32_MAX)
            pkt->duration = av::av_rescale_q(sub.end_display_time, kMilliseconds, ost.st->time_base);
        if (dvb)
            pkt->pts += 90 * static_cast<int64_t>(i == 0 ? sub.start_display_time : sub.end_display_time);
        pkt->dts = pkt->pts;
        pkt->flags |= AV_PKT_FLAG_KEY;
        WritePacket(ost, pkt);
        av::av_packet_unref(pkt);
    }
    // The frame number is counted once per cue, even when DVB wrote two packets.
    ost.sync_opts = av::av_rescale_q(sub.pts, AV_TIME_BASE_Q, enc->time_base);
    ++ost.frame_number;
}
