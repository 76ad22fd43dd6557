// Writing packets through an output stream's bitstream filters. The chains
// are built before the output headers, so that the parameters a filter
// changes reach the muxer, and are drained with an empty packet at the end.

#include "media/AVBindings.h"
#include "media/MediaUtils.h"
#include "media/engine/EngineLog.h"
#include "media/engine/EngineText.h"
#include "media/engine/PacketFilterChain.h"
#include "media/engine/TCustomFFmpeg.h"
#include "media/engine/TranscodeTables.h"

using namespace EngineText;

namespace {

const char* StreamCodecName(const TAVOutputStream& ost) {
    // Streams that are encoded give their encoder's name; copied ones give "copy".
    return ost.encoding_needed && ost.enc && ost.enc->codec ? ost.enc->codec->name : "copy";
}

} // namespace

// Runs after the encoders are opened and before the headers are written, because Init rewrites the
// stream's codec parameters for the muxer. Streams without filters keep a null chain, which
// FlushPacketFilters checks.
void TCustomFFmpeg::InitPacketFilters(TTranscodeTables& T) {
    for (auto& o : T.ost) {
        TAVOutputStream& ost = *o;
        const TBitstreamFilterChain& items =
            Fbitstream_filters[static_cast<size_t>(ost.file_index)][static_cast<size_t>(ost.index)];
        if (items.empty()) continue;
        auto chain = std::make_unique<TPacketFilterChain>();
        std::string failed;
        const int r = chain->Init(items, ost.st->codecpar, ost.st->time_base, failed);
        if (r < 0)
            throw FFmpegException(AVErrorText(
                Format("%s failed for stream %d, codec %s", failed.c_str(), ost.index, StreamCodecName(ost)),
                r));
        ost.bsf = std::move(chain);
    }
}

// Recursive: level n is the n-th filter, and the level equal to the chain size is the muxer. A
// null packet drains: each filter is sent end of stream, emptied, and the null is passed on. With
// two filters a packet goes level 0, 1, then 2, where it is rescaled to the stream's time base and
// written.
void TCustomFFmpeg::FilterPacket(TAVOutputStream& ost, AVPacket* pkt, size_t ALevel) {
    TPacketFilterChain& chain = *ost.bsf;
    if (ALevel == chain.Size()) {
        if (!pkt) return;
        av::av_packet_rescale_ts(pkt, chain.OutTimeBase(), ost.st->time_base);
        MuxPacket(ost, pkt);
        return;
    }
    AVBSFContext* ctx = chain.Filter(ALevel);
    // The header may have changed the stream's time base since the chain was built.
    if (pkt && ALevel == 0) av::av_packet_rescale_ts(pkt, ost.st->time_base, ctx->time_base_in);
    int r = av::av_bsf_send_packet(ctx, pkt);
    if (r < 0) {
        FilterFailed(ost, ALevel, r);
        // A refused packet goes on as it was.
        if (pkt) FilterPacket(ost, pkt, ALevel + 1);
        return;
    }
    AVPacket* out = chain.Output(ALevel);
    for (;;) {
        r = av::av_bsf_receive_packet(ctx, out);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
        if (r < 0) {
            FilterFailed(ost, ALevel, r);
            break;
        }
        FilterPacket(ost, out, ALevel + 1);
        // The level's one output packet is reused, so it is emptied before the next receive.
        av::av_packet_unref(out);
    }
    if (!pkt) FilterPacket(ost, nullptr, ALevel + 1);
}

void TCustomFFmpeg::FilterFailed(const TAVOutputStream& ost, size_t ALevel, int AError) {
    const std::string text =
        AVErrorText(Format("%s failed for stream %d, codec %s", ost.bsf->Name(ALevel).c_str(), ost.index,
                           StreamCodecName(ost)),
                    AError);
    // With exit on error the run stops; otherwise the error is logged and processing goes on.
    if (Fexit_on_error) throw FFmpegException(text);
    Log(llError, text);
}

void TCustomFFmpeg::FlushPacketFilters(TAVOutputStream& ost) {
    if (ost.bsf) FilterPacket(ost, nullptr, 0);
}

void TCustomFFmpeg::MuxPacket(TAVOutputStream& ost, AVPacket* pkt) {
    AVFormatContext* oc = OutputFile(ost.file_index);
    pkt->stream_index = ost.index;
    const int r = av::av_interleaved_write_frame(oc, pkt);
    if (r < 0) throw FFmpegException(AVErrorText("av_interleaved_write_frame()", r));
    // Counts written packets per output file.
    ++Foutput_packets[static_cast<size_t>(ost.file_index)];
}
