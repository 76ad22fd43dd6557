// The encoding stages: audio (resampling, synchronisation, whole encoder
// frames), video (frame-rate synchronisation, cropping, scaling, repeated
// pictures), draining the encoders, and writing packets.

#include <cmath>
#include <cstring>

#include "media/AVBindings.h"
#include "media/LibraryHandles.h"
#include "media/MediaUtils.h"
#include "media/engine/EngineLog.h"
#include "media/engine/EngineText.h"
#include "media/engine/TCustomFFmpeg.h"
#include "media/engine/TranscodeTables.h"

using namespace EngineText;

namespace {

// The most sample frames one decoded block of sound may become: ordinary
// blocks last well under a second; one of a file declaring a rate of a few
// hertz would become hours of sound in memory at once.
constexpr int MaxResampledFrames = 1 << 20;

// Any codec type other than audio, subtitles included, reports as a video failure.
const char* EncodeFailText(const AVCodecContext* enc) {
    return enc->codec_type == AVMEDIA_TYPE_AUDIO ? "Audio encoding failed" : "Video encoding failed";
}

// The plane pointers of a picture with the top and left bands cut away.
// False for formats whose planes cannot be cut by pointers.
bool CropPlanes(const AVFrame* AFrame, int ATop, int ALeft, uint8_t* AData[4]) {
    // Bitstream formats pack several pixels into a byte, palette formats keep their palette in the
    // second plane, and hardware frames keep no pixels in these planes, so a byte offset cannot
    // cut any of them.
    const AVPixFmtDescriptor* desc = av::av_pix_fmt_desc_get(static_cast<AVPixelFormat>(AFrame->format));
    if (!desc || (desc->flags & (AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL)))
        return false;
    // Each plane's pointer is moved forward by whole lines and whole pixels. Example: YUV420P
    // cropped by top 8 and left 16 moves plane 0 by 8 lines and 16 bytes, and planes 1 and 2 by 4
    // lines and 8 bytes.
    for (int p = 0; p < 4; ++p) {
        AData[p] = AFrame->data[p];
        if (!AData[p]) continue;
        // The step is the byte distance between neighbouring pixels of a component in this plane.
        // In packed formats all of plane 0's components share one step, so the last one found
        // gives the same value.
        int step = 0;
        for (int c = 0; c < desc->nb_components; ++c)
            if (desc->comp[c].plane == p) step = desc->comp[c].step;
        // Only planes 1 and 2 are subsampled. Plane 0 and an alpha plane in plane 3 take the full
        // offsets.
        const bool chroma = p == 1 || p == 2;
        const int y = chroma ? ATop >> desc->log2_chroma_h : ATop;
        const int x = chroma ? ALeft >> desc->log2_chroma_w : ALeft;
        // The ptrdiff_t casts keep lines times linesize from overflowing int on large pictures.
        AData[p] += static_cast<ptrdiff_t>(y) * AFrame->linesize[p] + static_cast<ptrdiff_t>(x) * step;
    }
    return true;
}

// A format whose every plane holds lines of the picture, so that a field
// is every other line of each.
bool LinePlanes(int AFormat) {
    // Vertical chroma subsampling of more than two lines is rejected, along with the packed,
    // palette and hardware kinds. DoVideoOut splits every plane into halves of alternate lines,
    // and that split needs these conditions on both the input and the encoder format.
    const AVPixFmtDescriptor* desc = av::av_pix_fmt_desc_get(static_cast<AVPixelFormat>(AFormat));
    return desc &&
           !(desc->flags & (AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL)) &&
           desc->log2_chroma_h <= 1;
}

} // namespace

void TCustomFFmpeg::WritePacket(TAVOutputStream& ost, AVPacket* pkt) {
    // The stream index is set before either path, so the bitstream filter and the muxer both see
    // the output stream.
    pkt->stream_index = ost.index;
    if (ost.bsf)
        FilterPacket(ost, pkt, 0);
    else
        MuxPacket(ost, pkt);
}

void TCustomFFmpeg::EncodeFrame(TAVOutputStream& ost, AVFrame* frame) {
    AVCodecContext* enc = ost.enc;
    // A null frame asks the encoder to flush. After an earlier flush the encoder answers EOF,
    // which is accepted, so flushing twice is not an error.
    int r = av::avcodec_send_frame(enc, frame);
    if (r < 0 && !(frame == nullptr && r == AVERROR_EOF)) throw FFmpegException(EncodeFailText(enc));
    AVPacket* pkt = ost.pkt.get();
    // Every packet ready now is drained. EAGAIN means the encoder wants more input and EOF means
    // it is fully flushed. The one reused packet is unreferenced before each receive and again at
    // the end, so it holds no data between calls.
    for (;;) {
        av::av_packet_unref(pkt);
        r = av::avcodec_receive_packet(enc, pkt);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
        if (r < 0) throw FFmpegException(EncodeFailText(enc));
        size_t size = 0;
        // The quality side data begins with a 32-bit little-endian signed value. It is assembled
        // byte by byte, so the result does not depend on host byte order.
        const uint8_t* stats = av::av_packet_get_side_data(pkt, AV_PKT_DATA_QUALITY_STATS, &size);
        if (stats && size >= 4)
            ost.quality = static_cast<float>(static_cast<int32_t>(stats[0] | stats[1] << 8 | stats[2] << 16 |
                                                                  static_cast<uint32_t>(stats[3]) << 24));
        if (enc->codec_type == AVMEDIA_TYPE_VIDEO) {
            Fvideo_size += pkt->size;
            NoteVideoPacket(ost, pkt);
        } else {
            Faudio_size += pkt->size;
        }
        // Encoder timestamps are in the encoder's time base, but the muxer and bitstream filter
        // work in the stream's time base.
        av::av_packet_rescale_ts(pkt, enc->time_base, ost.st->time_base);
        WritePacket(ost, pkt);
    }
    av::av_packet_unref(pkt);
}

// Each decoded block goes through the resampler and, optionally, synchronisation (dropping leading
// samples, queueing silence, or asking the resampler to stretch). Its converted samples are then
// appended to the FIFO, and EncodeAudioFifo cuts them into encoder-sized frames. Blocks with no
// samples or no rate are ignored.
void TCustomFFmpeg::DoAudioOut(TTranscodeTables& T, TAVOutputStream& ost, TAVInputStream& ist,
                               AVFrame* frame) {
    AVCodecContext* enc = ost.enc;
    const int enc_rate = enc->sample_rate;
    if (frame->nb_samples <= 0 || frame->sample_rate <= 0) return;

    // One resampler converts format, layout and rate; rebuilt when the input changes.
    if (!ost.resample || frame->format != ost.resample_in_fmt || frame->sample_rate != ost.resample_in_rate ||
        av::av_channel_layout_compare(&frame->ch_layout, ost.resample_in_layout.get()) != 0) {
        // The old resampler is released first. If building the new one throws, ost.resample stays
        // empty and the next block tries again.
        ost.resample.reset();
        TResamplerHandle swr;
        // The output side comes from the encoder and the input side from this block. Any failure
        // of allocation or init gives the same error text.
        int r = av::swr_alloc_set_opts2(OutParam(swr), &enc->ch_layout, enc->sample_fmt, enc_rate,
                                        &frame->ch_layout, static_cast<AVSampleFormat>(frame->format),
                                        frame->sample_rate, 0, nullptr);
        if (r >= 0) {
            av::av_opt_set_int(swr.get(), "filter_size", 16, 0);
            av::av_opt_set_int(swr.get(), "phase_shift", 10, 0);
            av::av_opt_set_int(swr.get(), "linear_interp", 0, 0);
            av::av_opt_set_double(swr.get(), "cutoff", 0.8, 0);
            r = av::swr_init(swr.get());
        }
        if (r < 0)
            throw FFmpegException(Format("Can not resample %d channels @ %d Hz to %d channels @ %d Hz",
                                         frame->ch_layout.nb_channels, frame->sample_rate,
                                         enc->ch_layout.nb_channels, enc_rate));
        ost.resample = std::move(swr);
        // These remembered input parameters are what the next block is compared against.
        ost.resample_in_fmt = frame->format;
        ost.resample_in_rate = frame->sample_rate;
        av::av_channel_layout_copy(ost.resample_in_layout.get(), &frame->ch_layout);
    }

    const TAVInputStream& sync = *T.ist[static_cast<size_t>(ost.sync_ist)];
    // Sync stream time in seconds. Example: pts 2,500,000 with start 500,000 gives 2.0 s, which is
    // 96,000 samples at 48,000 Hz.
    const double sync_ipts = static_cast<double>(sync.pts - Fstart_time) / AV_TIME_BASE;
    if (!ost.audio_started) {
        // With sync method 0 the first output sample is stamped at the sync stream's current
        // position, never below 0. The other methods keep sync_opts and rely on the drift
        // correction below.
        if (Faudio_sync_method == 0) ost.sync_opts = std::max<int64_t>(0, std::llrint(sync_ipts * enc_rate));
        ost.audio_started = true;
    }

    const bool planar = av::av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame->format)) != 0;
    const int in_channels = frame->ch_layout.nb_channels;
    const int in_bytes = av::av_get_bytes_per_sample(static_cast<AVSampleFormat>(frame->format));
    // Planar sound has one pointer per channel and packed sound has one. More channels than
    // AV_NUM_DATA_POINTERS need a heap array, just as extended_data holds one pointer per channel.
    const uint8_t* in_data[AV_NUM_DATA_POINTERS] = {};
    std::vector<const uint8_t*> in_planes;
    const uint8_t** in = in_data;
    if (planar && in_channels > AV_NUM_DATA_POINTERS) {
        in_planes.resize(static_cast<size_t>(in_channels));
        in = in_planes.data();
    }
    for (int p = 0; p < (planar ? in_channels : 1); ++p)
        in[p] = frame->extended_data[p];
    int in_count = frame->nb_samples;

    if (Faudio_sync_method != 0) {
        // Samples still waiting in the resampler and the FIFO count as written.
        const int64_t buffered =
            av::av_audio_fifo_size(ost.fifo.get()) + av::swr_get_delay(ost.resample.get(), enc_rate);
        // Delta is measured in output samples. Example: the sync stream is at 96,000 while 95,000
        // are written and 400 are buffered, so delta is 600 and 600 samples of silence are added.
        const double delta = sync_ipts * enc_rate - static_cast<double>(ost.sync_opts + buffered);
        if (std::fabs(delta) > 50) {
            // Cutting or padding happens only at the stream's start or when the drift exceeds
            // Faudio_drift_threshold seconds. Smaller drifts are left to gentle compensation when
            // the method is above 1.
            if (ist.is_start || std::fabs(delta) > Faudio_drift_threshold * enc_rate) {
                if (delta < 0) {
                    // Output samples are converted to input samples by the ratio of the rates,
                    // capped at the block's length. Example: a delta of -960 at 48,000 Hz output
                    // from 44,100 Hz input drops 882 input samples. The log reports the output
                    // count.
                    const int drop = static_cast<int>(std::min<double>(-delta * frame->sample_rate / enc_rate,
                                                                       static_cast<double>(in_count)));
                    if (Fverbose > 2)
                        Log(llVerbose, Format("discarding %d audio samples", static_cast<int>(-delta)));
                    // A planar plane advances by drop times bytes per sample. The single
                    // interleaved plane of packed sound also multiplies by the channel count.
                    // Example: packed s16 stereo dropping 882 samples advances 3,528 bytes.
                    const int skip = drop * in_bytes * (planar ? 1 : in_channels);
                    for (int p = 0; p < (planar ? in_channels : 1); ++p)
                        in[p] += skip;
                    in_count -= drop;
                    ist.is_start = false;
                    // The whole block was dropped, so nothing is left to convert.
                    if (in_count <= 0) return;
                } else {
                    // The fraction of delta is truncated. The silence is already in the encoder's
                    // format and goes straight into the FIFO, ahead of this block's converted
                    // samples.
                    const int silence = static_cast<int>(delta);
                    if (Fverbose > 2) Log(llVerbose, Format("adding %d audio samples of silence", silence));
                    TSamplesHandle buf;
                    if (av::av_samples_alloc_array_and_samples(OutParam(buf), nullptr,
                                                               enc->ch_layout.nb_channels, silence,
                                                               enc->sample_fmt, 0) < 0)
                        throw FFmpegException("Out of memory in do_audio_out");
                    av::av_samples_set_silence(buf.get(), 0, silence, enc->ch_layout.nb_channels,
                                               enc->sample_fmt);
                    const int written =
                        av::av_audio_fifo_write(ost.fifo.get(), reinterpret_cast<void**>(buf.get()), silence);
                    if (written < silence) throw FFmpegException("av_fifo_realloc2() failed");
                    ist.is_start = false;
                }
            } else if (Faudio_sync_method > 1) {
                // The resampler is told to gain or lose at most Faudio_sync_method samples over
                // the next enc_rate output samples, so it spreads the correction across about a
                // second.
                const int comp =
                    static_cast<int>(std::clamp<double>(delta, -Faudio_sync_method, Faudio_sync_method));
                if (Fverbose > 2)
                    Log(llVerbose, Format("compensating audio timestamp drift:%f compensation:%d in:%d",
                                          delta, comp, enc_rate));
                av::swr_set_compensation(ost.resample.get(), comp, enc_rate);
            }
        }
    }

    // Room for the converted block, with slack for drift compensation.
    const int out_cap = av::swr_get_out_samples(ost.resample.get(), in_count);
    // A negative answer or one above MaxResampledFrames rejects the block before any buffer is
    // sized for it.
    if (out_cap < 0 || out_cap > MaxResampledFrames)
        throw FFmpegException(Format("Can not resample %d channels @ %d Hz to %d channels @ %d Hz",
                                     in_channels, frame->sample_rate, enc->ch_layout.nb_channels, enc_rate));
    // Example: out_cap 1,024 needs 1,024 + 102 + 64 = 1,190. The buffer only grows. Its capacity
    // is zeroed before the allocation, so a failed allocation leaves no stale capacity behind.
    const int need = out_cap + out_cap / 10 + 64;
    if (need > ost.conv_cap) {
        ost.conv_data.reset();
        ost.conv_cap = 0;
        if (av::av_samples_alloc_array_and_samples(OutParam(ost.conv_data), nullptr,
                                                   enc->ch_layout.nb_channels, need, enc->sample_fmt, 0) < 0)
            throw FFmpegException("Out of memory in do_audio_out");
        ost.conv_cap = need;
    }
    // The resampler keeps a delay of samples back, so a call may produce fewer samples than the
    // rate ratio implies. FlushEncoder drains what remains.
    const int produced = av::swr_convert(ost.resample.get(), ost.conv_data.get(), ost.conv_cap, in, in_count);
    if (produced < 0)
        throw FFmpegException(Format("Can not resample %d channels @ %d Hz to %d channels @ %d Hz",
                                     in_channels, frame->sample_rate, enc->ch_layout.nb_channels, enc_rate));
    if (produced > 0 && av::av_audio_fifo_write(ost.fifo.get(), reinterpret_cast<void**>(ost.conv_data.get()),
                                                produced) < produced)
        throw FFmpegException("av_fifo_realloc2() failed");
    // This is not final, so only whole encoder frames leave the FIFO here.
    EncodeAudioFifo(ost, false);
}

// Encoders with frame_size 0 or 1, or variable frame sizes, take whatever is there, up to
// frame_size or else 4,096 samples. Fixed sizes wait for a full frame. Example: frame_size 1,024
// with 2,500 queued gives two frames and leaves 452 until more arrive or the final call.
void TCustomFFmpeg::EncodeAudioFifo(TAVOutputStream& ost, bool AFinal) {
    AVCodecContext* enc = ost.enc;
    const int frame_size = enc->frame_size;
    const int caps = enc->codec ? enc->codec->capabilities : 0;
    const bool any_size = frame_size <= 1 || (caps & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    // The frame is allocated once per stream and reused.
    if (!ost.audio_frame) ost.audio_frame.reset(av::av_frame_alloc());
    AVFrame* f = ost.audio_frame.get();
    if (!f) throw FFmpegException("Out of memory in do_audio_out");
    for (;;) {
        // Once the audio frame limit is reached, all queued samples are discarded, at flush too,
        // and nothing more is encoded.
        if (ost.frame_number >= Fmax_frames[1]) {
            av::av_audio_fifo_reset(ost.fifo.get());
            return;
        }
        const int avail = av::av_audio_fifo_size(ost.fifo.get());
        int take, size;
        if (any_size) {
            if (avail <= 0) return;
            take = size = std::min(avail, frame_size > 1 ? frame_size : 4096);
        } else if (avail >= frame_size) {
            take = size = frame_size;
        } else if (AFinal && avail > 0) {
            // The last piece: short when the encoder allows it, else padded.
            take = avail;
            // Example: a final 452 samples with frame_size 1,024 becomes a 452-sample frame, or a
            // 1,024-sample frame with 572 samples of trailing silence.
            size = (caps & AV_CODEC_CAP_SMALL_LAST_FRAME) ? avail : frame_size;
        } else {
            return;
        }
        av::av_frame_unref(f);
        f->nb_samples = size;
        f->format = enc->sample_fmt;
        f->sample_rate = enc->sample_rate;
        av::av_channel_layout_copy(&f->ch_layout, &enc->ch_layout);
        // A new buffer is taken for every frame, so a buffer still referenced by an earlier frame
        // is never overwritten.
        if (av::av_frame_get_buffer(f, 0) < 0) throw FFmpegException("Out of memory in do_audio_out");
        if (av::av_audio_fifo_read(ost.fifo.get(), reinterpret_cast<void**>(f->extended_data), take) < take)
            throw FFmpegException("Audio encoding failed");
        if (size > take)
            av::av_samples_set_silence(f->extended_data, take, size - take, enc->ch_layout.nb_channels,
                                       enc->sample_fmt);
        f->pts = ost.sync_opts;
        EncodeFrame(ost, f);
        av::av_frame_unref(f);
        // Stamps advance by the real samples taken, not by the padding, so the padding does not
        // advance the next frame's stamp.
        ost.sync_opts += take;
        ++ost.frame_number;
    }
}

// Crop bands apply to the picture after any turn. Example: a 1920x1080 picture turned so its sides
// swap gives a width of 1080 minus the left and right bands.
void TCustomFFmpeg::BuildFilterGraph(TAVOutputStream& ost, int AWidth, int AHeight, int APixFmt,
                                     AVRational ASampleAspect) {
    AVCodecContext* enc = ost.enc;
    TVideoFilterGraph::TParams p;
    p.Width = AWidth;
    p.Height = AHeight;
    p.PixFmt = APixFmt;
    p.SampleAspect = ASampleAspect;
    p.Turn = ost.orientation.Filters();
    const bool swap = ost.orientation.SwapsSides();
    const int width = (swap ? AHeight : AWidth) - ost.leftBand - ost.rightBand;
    const int height = (swap ? AWidth : AHeight) - ost.topBand - ost.bottomBand;
    if (ost.video_crop) {
        p.CropX = ost.leftBand;
        p.CropY = ost.topBand;
        p.CropWidth = width;
        p.CropHeight = height;
    }
    // The cropped picture is scaled to the asked size before the user's
    // filters, whose output the encoder then takes. A graph rebuilt for other
    // pictures (a size change, the next joined input) scales them to that
    // same asked size, so the user's filters give the size the encoder was
    // opened with.
    if (!ost.graph) {
        // Only the first build records the encoder's size. Later builds scale to that same target.
        ost.filter_width = enc->width;
        ost.filter_height = enc->height;
    }
    // Scaling is added only when the target differs from the cropped size. Example: a 1920x1080
    // crop with a 1280x720 encoder gets a scale to 1280x720.
    if (ost.filter_width > 0 && ost.filter_height > 0 &&
        (ost.filter_width != width || ost.filter_height != height)) {
        p.ScaleWidth = ost.filter_width;
        p.ScaleHeight = ost.filter_height;
    }
    TLibraryMemory<uint8_t> flags;
    // The sws_flags option is read as text and handed to the graph's scaler. TLibraryMemory owns
    // the returned string.
    if (SwsOptions(FOptions)) av::av_opt_get(FOptions.sws_opts.get(), "sws_flags", 0, OutParam(flags));
    if (flags && *flags) p.ScaleFlags = reinterpret_cast<char*>(flags.get());
    p.Filters = Fvfilters;
    p.OutPixFmt = enc->pix_fmt;
    // The graph object is created once and rebuilt in place for each new input.
    if (!ost.graph) ost.graph = std::make_unique<TVideoFilterGraph>();
    if (!ost.graph->Build(p)) {
        // The graph's own error text is kept in FLastErrMsg and added to the exception when it is
        // not empty.
        FLastErrMsg = ost.graph->ErrorText();
        throw FFmpegException(FLastErrMsg.empty() ? std::string("Error opening filters!")
                                                  : "Error opening filters: " + FLastErrMsg);
    }
    if (!ost.filtered) ost.filtered.reset(av::av_frame_alloc());
    if (!ost.filtered) throw FFmpegException("av_mallocz fail");
}

// A null frame gives the graph its end and drains it. A change of size or format drains the old
// graph before rebuilding. Every pulled picture's stamp is moved to AV_TIME_BASE units, so
// DoVideoOut compares it with the sync stream's time. The picture is then passed as already
// cropped.
void TCustomFFmpeg::FilterVideo(TTranscodeTables& T, TAVOutputStream& ost, TAVInputStream& ist,
                                AVFrame* frame) {
    if (frame) {
        const TVideoFilterGraph::TParams& p = ost.graph->Params();
        const bool changed =
            frame->width != p.Width || frame->height != p.Height || frame->format != p.PixFmt;
        if (changed)
            Log(llQuiet, Format("Input Stream #%d.%d frame size changed to %dx%d, %s", ist.file_index,
                                ist.index, frame->width, frame->height,
                                av::av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame->format))
                                    ? av::av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame->format))
                                    : "none"));
        // A graph that was given its end (the previous joined input) is built anew too.
        if (changed || !ost.graph->Built()) {
            // Pictures the old graph still holds are encoded first.
            if (ost.graph->Built()) FilterVideo(T, ost, ist, nullptr);
            BuildFilterGraph(ost, frame->width, frame->height, frame->format, frame->sample_aspect_ratio);
        }
        // The graph carries the input stream's current time as this picture's stamp.
        frame->pts = ist.pts;
    }
    if (ost.graph->Push(frame) < 0) {
        if (!frame) return; // a graph that cannot take its end has nothing more to give
        throw FFmpegException("Error while filtering video");
    }
    for (;;) {
        av::av_frame_unref(ost.filtered.get());
        // A negative pull (wanting more input, or ended) stops the loop.
        if (ost.graph->Pull(ost.filtered.get()) < 0) break;
        if (ost.filtered->pts != AV_NOPTS_VALUE)
            ost.filtered->pts = av::av_rescale_q(ost.filtered->pts, ost.graph->OutTimeBase(), AV_TIME_BASE_Q);
        DoVideoOut(T, ost, ist, ost.filtered.get(), true);
    }
    av::av_frame_unref(ost.filtered.get());
}

// The picture is emitted zero, one or several times, chosen by comparing its time with the count
// of output frames in encoder ticks. Unfiltered pictures are cropped by pointers, scaled when size
// or format differ from the encoder, and every copy gets the next consecutive stamp.
void TCustomFFmpeg::DoVideoOut(TTranscodeTables& T, TAVOutputStream& ost, TAVInputStream& ist, AVFrame* in,
                               bool AFiltered) {
    AVCodecContext* enc = ost.enc;
    AVFormatContext* oc = OutputFile(ost.file_index);
    ost.stage_size = 0;
    int nb_frames = 1;
    const TAVInputStream& sync = *T.ist[static_cast<size_t>(ost.sync_ist)];
    // The filtered picture's own stamp is used when it has one, else the sync stream's time.
    // Example: 2,000,000 with start 0 and an encoder time base of 1/25 gives 50.0 ticks.
    const int64_t time = AFiltered && in->pts != AV_NOPTS_VALUE ? in->pts : sync.pts;
    const double sync_ipts = static_cast<double>(time - Fstart_time) / AV_TIME_BASE / av_q2d(enc->time_base);
    // The graph has already cropped filtered pictures.
    const int topBand = AFiltered ? 0 : ost.topBand, leftBand = AFiltered ? 0 : ost.leftBand;
    const int bottomBand = AFiltered ? 0 : ost.bottomBand, rightBand = AFiltered ? 0 : ost.rightBand;

    if (Fvideo_sync_method != 0) {
        // Vdelta is how far the input is ahead of the frames written, in encoder ticks.
        const double vdelta = sync_ipts - static_cast<double>(ost.sync_opts);
        const bool variable =
            Fvideo_sync_method == 2 || (Fvideo_sync_method < 0 && (oc->oformat->flags & AVFMT_VARIABLE_FPS));
        // A constant rate repeats a picture until its own time ends (where
        // the next one begins): the last picture keeps its whole time too.
        const int64_t duration = sync.next_pts != AV_NOPTS_VALUE ? sync.next_pts - sync.pts : 0;
        const double delta =
            duration > 0 ? vdelta + static_cast<double>(duration) / AV_TIME_BASE / av_q2d(enc->time_base)
                         : vdelta;
        // Example for a constant rate: vdelta 1.0 plus a one-tick duration gives delta 2, so the
        // picture is encoded twice. In any mode, being more than 1.1 ticks behind drops it. A
        // variable rate never duplicates: it drops at 0.6 behind and jumps the stamp when 0.6
        // ahead.
        if (vdelta < -1.1)
            nb_frames = 0;
        else if (variable) {
            if (vdelta <= -0.6)
                nb_frames = 0;
            else if (vdelta > 0.6)
                ost.sync_opts = std::llrint(sync_ipts);
        } else if (delta > 1.1)
            nb_frames = static_cast<int>(std::llrint(delta));
        if (nb_frames == 0) {
            ++Fnb_frames_drop;
            FShowDupOrDrop = true;
            if (Fverbose > 2) Log(llVerbose, "*** drop!");
        } else if (nb_frames > 1) {
            Fnb_frames_dup += nb_frames - 1;
            FShowDupOrDrop = true;
            if (Fverbose > 2) Log(llVerbose, Format("*** %d dup!", nb_frames - 1));
        }
    } else {
        // Method 0 stamps each picture from its input time, with no drops or duplicates.
        ost.sync_opts = std::llrint(sync_ipts);
    }
    // The copies are capped by the frames left under Fmax_frames[0]. At the limit the picture is
    // skipped after any drop or duplicate was counted.
    nb_frames = std::min(nb_frames, Fmax_frames[0] - ost.frame_number);
    if (nb_frames <= 0) return;

    uint8_t* planes[4] = {in->data[0], in->data[1], in->data[2], in->data[3]};
    // A crop that cannot be done throws under exit-on-error. Otherwise it is logged and this
    // picture alone is skipped.
    if (!AFiltered && ost.video_crop && !CropPlanes(in, topBand, leftBand, planes)) {
        if (Fexit_on_error) throw FFmpegException("error cropping picture");
        Log(llError, "error cropping picture");
        return;
    }

    // A picture of another size or format than the last one: rebuild the scaler.
    const int width = in->width - leftBand - rightBand;
    const int height = in->height - topBand - bottomBand;
    if (width != ost.resample_width || height != ost.resample_height || in->format != ost.resample_pix_fmt) {
        // The change is logged only after something was already produced or scaled, so the very
        // first picture stays silent.
        if (ost.frame_number > 0 || ost.img_resample_ctx)
            Log(llQuiet, Format("Input Stream #%d.%d frame size changed to %dx%d, %s", ist.file_index,
                                ist.index, width, height,
                                av::av_get_pix_fmt_name(static_cast<AVPixelFormat>(in->format))
                                    ? av::av_get_pix_fmt_name(static_cast<AVPixelFormat>(in->format))
                                    : "none"));
        ost.resample_width = width;
        ost.resample_height = height;
        ost.resample_pix_fmt = in->format;
        ost.img_resample_ctx.reset();
        // Scaling is needed when the cropped size or the format differs from the encoder's.
        ost.video_resample = width != enc->width || height != enc->height || in->format != enc->pix_fmt;
    }

    AVFrame* picture = nullptr;
    if (ost.video_resample) {
        // An interlaced picture resized in height is scaled a field at a
        // time: scaled whole, its two fields (two moments) would be mixed.
        const bool byFields = ost.interlaced && height != enc->height && height % 4 == 0 &&
                              enc->height % 4 == 0 && LinePlanes(in->format) && LinePlanes(enc->pix_fmt);
        const int fields = byFields ? 2 : 1;
        if (!ost.img_resample_ctx) {
            // Fsws_flags is the default, overridden by the options' sws_flags. The scaler is built
            // for one field's height.
            int64_t flags = Fsws_flags;
            if (SwsOptions(FOptions)) av::av_opt_get_int(FOptions.sws_opts.get(), "sws_flags", 0, &flags);
            ost.img_resample_ctx.reset(av::sws_getContext(
                width, height / fields, static_cast<AVPixelFormat>(in->format), enc->width,
                enc->height / fields, enc->pix_fmt, static_cast<int>(flags), nullptr, nullptr, nullptr));
            if (!ost.img_resample_ctx) throw FFmpegException("Cannot get resampling context");
        }
        // The scaled picture is allocated once, at the encoder's size and format.
        if (!ost.pict_tmp) {
            ost.pict_tmp.reset(av::av_frame_alloc());
            if (!ost.pict_tmp) throw FFmpegException("Cannot allocate temp picture, check pix fmt");
            ost.pict_tmp->format = enc->pix_fmt;
            ost.pict_tmp->width = enc->width;
            ost.pict_tmp->height = enc->height;
            if (av::av_frame_get_buffer(ost.pict_tmp.get(), 0) < 0)
                throw FFmpegException("Cannot allocate temp picture, check pix fmt");
        }
        // The encoder may still hold the last picture: never scale into it.
        if (av::av_frame_make_writable(ost.pict_tmp.get()) < 0)
            throw FFmpegException("Cannot allocate temp picture, check pix fmt");
        // Each field starts one line into every plane and steps two lines at a time. Example: 1080
        // lines to 576 scales each field from 540 lines to 288, and field 1 writes the odd
        // destination lines.
        for (int field = 0; field < fields; ++field) {
            // A field is every other line, from the first or the second.
            const uint8_t* source[4] = {};
            uint8_t* dest[4] = {};
            int sourceStride[4] = {}, destStride[4] = {};
            for (int p = 0; p < 4; ++p) {
                if (planes[p]) source[p] = planes[p] + field * in->linesize[p];
                if (ost.pict_tmp->data[p])
                    dest[p] = ost.pict_tmp->data[p] + field * ost.pict_tmp->linesize[p];
                sourceStride[p] = in->linesize[p] * fields;
                destStride[p] = ost.pict_tmp->linesize[p] * fields;
            }
            av::sws_scale(ost.img_resample_ctx.get(), source, sourceStride, 0, height / fields, dest,
                          destStride);
        }
        // The input's properties are copied onto the scaled picture. The stamp and field flags are
        // set per copy below.
        av::av_frame_copy_props(ost.pict_tmp.get(), in);
        picture = ost.pict_tmp.get();
    }

    AVFrame* f = ost.encode_frame.get();
    // Each copy takes its own reference to the source, so the encoder can keep it. Unscaled
    // pictures keep the source's buffers alive while their data pointers and size are replaced by
    // the cropped ones.
    for (int i = 0; i < nb_frames; ++i) {
        // Pausing is honoured between repeated copies, and a Stop ends the repeats early.
        if (i > 0) WaitWhilePaused();
        if (FBroken) break;
        av::av_frame_unref(f);
        if (av::av_frame_ref(f, picture ? picture : in) < 0) throw FFmpegException("Video encoding failed");
        if (!picture) {
            for (int p = 0; p < 4; ++p)
                f->data[p] = planes[p];
            f->width = width;
            f->height = height;
        }
        f->pts = ost.sync_opts;
        // Clearing the decoded picture type leaves the choice of picture type to the encoder.
        f->pict_type = AV_PICTURE_TYPE_NONE;
        if (ost.interlaced) {
            f->interlaced_frame = 1;
            f->top_field_first = ost.top_field_first;
        }
        // A top_field_first setting other than -1 overrides the stream's value.
        if (Ftop_field_first != -1) f->top_field_first = Ftop_field_first;
        EncodeFrame(ost, f);
        RunPostHooks(f, enc);
        av::av_frame_unref(f);
        ++ost.sync_opts;
        ++ost.frame_number;
    }
    // stage_size was zeroed at the start of this call. Stats are written only when it grew during
    // these encodes and a stats file is named.
    if (ost.stage_size > 0 && !Fvstats_filename.empty()) WriteVideoStats(T, ost);
}

// Each stream is flushed only once, and only when it encodes through an open encoder. Audio first
// drains the resampler into the FIFO and encodes the final padded or short piece. Audio and video
// then flush the encoder with a null frame, while other types are left untouched.
void TCustomFFmpeg::FlushEncoder(TAVOutputStream& ost) {
    if (!ost.encoding_needed || ost.encoder_flushed || !ost.enc || !av::avcodec_is_open(ost.enc)) return;
    ost.encoder_flushed = true;
    switch (ost.enc->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
        // The conversion buffer exists only after at least one block was converted, so a stream
        // that converted nothing has nothing in the resampler to drain.
        if (ost.resample && ost.conv_data) {
            for (;;) {
                const int n =
                    av::swr_convert(ost.resample.get(), ost.conv_data.get(), ost.conv_cap, nullptr, 0);
                if (n <= 0) break;
                if (av::av_audio_fifo_write(ost.fifo.get(), reinterpret_cast<void**>(ost.conv_data.get()),
                                            n) < n)
                    throw FFmpegException("av_fifo_realloc2() failed");
            }
        }
        if (ost.fifo) EncodeAudioFifo(ost, true);
        break;
    case AVMEDIA_TYPE_VIDEO:
        break;
    default:
        return;
    }
    EncodeFrame(ost, nullptr);
}
