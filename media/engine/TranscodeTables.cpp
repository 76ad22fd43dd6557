/*
 * Frees each record's library handles in a fixed order and closes any two-pass statistics or
 * vstats file it holds, while the tables allocate the packet every read shares.
 */
#include "media/engine/TranscodeTables.h"

#include "media/TFFmpegLoader.h"
#include "media/engine/PacketFilterChain.h"

// The handles free; the order is kept explicit, not the members' reverse one.
TAVInputStream::~TAVInputStream() {
    dec.reset();
    frame.reset();
    work.reset();
}

TAVOutputStream::TAVOutputStream() = default;

TAVOutputStream::~TAVOutputStream() {
    img_resample_ctx.reset();
    pict_tmp.reset();
    encode_frame.reset();
    filtered.reset();
    resample.reset();
    resample_in_layout.reset();
    fifo.reset();
    audio_frame.reset();
    conv_data.reset();
    pkt.reset();
    if (logfile) fclose(logfile);
}

TTranscodeTables::TTranscodeTables() : pkt(av::av_packet_alloc()) {}

TTranscodeTables::~TTranscodeTables() {
    pkt.reset();
    if (vstats_file) fclose(vstats_file);
}
