// The transcode loop: reads packets in time order, decodes them, hands the
// frames (or, for copied streams, the packets) to the output streams, reports
// progress, and at the end drains decoders and encoders and writes trailers.

#include <cmath>
#include <unistd.h>

#include "media/AVBindings.h"
#include "media/MediaUtils.h"
#include "media/engine/AudioVolume.h"
#include "media/engine/EngineLog.h"
#include "media/engine/EngineText.h"
#include "media/engine/TCustomFFmpeg.h"
#include "media/engine/TranscodeTables.h"

using namespace EngineText;

namespace {

// Input formats with this flag may have jumping timestamps; only they get the discontinuity
// correction in the read loop.
constexpr int kFormatTsDiscont = AVFMT_TS_DISCONT;

// Index into Fmax_frames: video 0, audio 1, data 2, any other type 3.
int MediaIndex(AVMediaType AType) {
    switch (AType) {
    case AVMEDIA_TYPE_VIDEO:
        return 0;
    case AVMEDIA_TYPE_AUDIO:
        return 1;
    case AVMEDIA_TYPE_DATA:
        return 2;
    default:
        return 3;
    }
}

} // namespace

// SetupRun fills the tables; the loop picks an input, reads a packet, shifts and scales its
// timestamps, and passes it to ProcessPacket. After the loop it drains decoders, filters, encoders
// and packet filters, turns recorded failures into exceptions, and writes each output owner's
// trailer. FFinished is set only when the run was not stopped; exceptions leave it unset, and the
// tables are freed with their unique_ptr either way.
void TCustomFFmpeg::Transcode() {
    auto tables = std::make_unique<TTranscodeTables>();
    TTranscodeTables& T = *tables;
    // The tables' constructor allocates the shared read packet; null means that allocation failed.
    if (!T.pkt) throw FFmpegException("av_mallocz fail");
    // Counters are reset so each run reports only its own sizes, duplicates and drops.
    Fvideo_size = Faudio_size = Fextra_size = 0;
    Fnb_frames_dup = Fnb_frames_drop = 0;
    // PrintReport never lets the reported duration go backwards, so the previous run's value must
    // be cleared.
    FLastReportedDuration = 0;
    SetupRun(T);

    Ftimer_start = av::av_gettime_relative();
    int64_t last_report_time = Ftimer_start;
    // Marks inputs that answered EAGAIN; they are skipped in selection until any packet is read or
    // no input is left.
    std::vector<char> no_packet(static_cast<size_t>(Fnb_input_files), 0);
    int no_packet_count = 0;
    int join_index = 0; // join mode: the input whose turn it is
    auto atFrameLimit = [&](const TAVOutputStream& ost) {
        return ost.frame_number >= Fmax_frames[static_cast<size_t>(MediaIndex(ost.st->codecpar->codec_type))];
    };

    while (!FBroken) {
        // A stop can arrive while paused, hence the second FBroken check.
        WaitWhilePaused();
        if (FBroken) break;

        // Choose the input whose output is furthest behind; in join mode the
        // current one, until a frame limit or the recording time is reached.
        int file_index = -1;
        double ipts_min = 1e100, opts_min = 1e100;
        // Join mode reads only the current input; it stops when every output's source is past the
        // recording time or any output reached its frame limit.
        if (FJoinMode) {
            file_index = join_index;
            bool past = true;
            for (auto& o : T.ost) {
                past &= T.ist[static_cast<size_t>(o->source_index)]->is_past_recording_time;
                if (atFrameLimit(*o)) file_index = -1;
            }
            if (past) file_index = -1;
        } else {
            for (auto& o : T.ost) {
                const TAVOutputStream& ost = *o;
                const TAVInputStream& ist = *T.ist[static_cast<size_t>(ost.source_index)];
                if (ist.is_past_recording_time || no_packet[static_cast<size_t>(ist.file_index)]) continue;
                const double opts = OutputTime(ost);
                const double ipts = static_cast<double>(ist.pts);
                // Inputs at end of file are no longer candidates, but their outputs still count
                // for the frame limit.
                if (!T.files[static_cast<size_t>(ist.file_index)].eof_reached) {
                    // With input sync the smallest input pts decides; otherwise the output that is
                    // furthest behind does, e.g. outputs at 2.0 s (file 0) and 1.5 s (file 1) make
                    // file 1 the next read.
                    if (ipts < ipts_min) {
                        ipts_min = ipts;
                        if (Finput_sync) file_index = ist.file_index;
                    }
                    if (opts < opts_min) {
                        opts_min = opts;
                        if (!Finput_sync) file_index = ist.file_index;
                    }
                }
                if (atFrameLimit(ost)) {
                    file_index = -1;
                    break;
                }
            }
        }
        // No candidate: the run ends unless some inputs were only waiting on EAGAIN; then the
        // marks are cleared and selection retries after 10 ms.
        if (file_index < 0) {
            if (FJoinMode || no_packet_count == 0) break;
            std::fill(no_packet.begin(), no_packet.end(), 0);
            no_packet_count = 0;
            usleep(10000);
            continue;
        }

        // The size limit is checked against output 0's current write position before each read.
        if (Flimit_filesize != 0) {
            AVIOContext* pb = OutputFile(0)->pb;
            if (pb && av::avio_seek(pb, 0, SEEK_CUR) >= Flimit_filesize) break;
        }

        AVFormatContext* ic = Finput_files[static_cast<size_t>(file_index)].get();
        AVPacket* pkt = T.pkt.get();
        int ret = av::av_read_frame(ic, pkt);
        if (ret == AVERROR(EAGAIN)) {
            // A joined input is read on its own: wait for it, as the others wait.
            if (FJoinMode) {
                usleep(10000);
                continue;
            }
            no_packet[static_cast<size_t>(file_index)] = 1;
            ++no_packet_count;
            continue;
        }
        // Only the first read error other than end of file or exit is kept; the file counts as
        // ended in every case. Join mode moves on to the next input; with the shortest option the
        // first input to end stops the whole run.
        if (ret < 0) {
            if (ret != AVERROR_EOF && ret != AVERROR_EXIT && T.read_failure.empty()) {
                T.read_failure = AVErrorText(Format("Error while reading input file #%d", file_index), ret);
                T.read_error = ret;
            }
            T.files[static_cast<size_t>(file_index)].eof_reached = true;
            if (FJoinMode) {
                if (!NextJoinInput(T, join_index)) break;
                continue;
            }
            if (Fopt_shortest) break;
            continue;
        }
        ++T.packets_read;
        // Any packet that is read clears every EAGAIN mark.
        std::fill(no_packet.begin(), no_packet.end(), 0);
        no_packet_count = 0;
        if (Fdo_pkt_dump)
            av::av_pkt_dump_log2(nullptr, AV_LOG_DEBUG, pkt, Fdo_hex_dump, ic->streams[pkt->stream_index]);

        bool failed = false;
        const TAVInputFile& file = T.files[static_cast<size_t>(file_index)];
        // Packets of streams that appeared after the run started have no table entry and are
        // dropped.
        if (pkt->stream_index < file.nb_streams) {
            TAVInputStream& ist = *T.ist[static_cast<size_t>(file.ist_index + pkt->stream_index)];
            if (!ist.discard) {
                const AVRational tb = ist.st->time_base;
                // This is a reference because a discontinuity below changes the file's offset for
                // all its later packets.
                int64_t& offset = Finput_files_ts_offset[static_cast<size_t>(file_index)];
                // The offset is in microseconds; with a time base of 1/90000, an offset of
                // 1,000,000 adds 90000.
                const int64_t shift = av::av_rescale_q(offset, AV_TIME_BASE_Q, tb);
                if (pkt->dts != AV_NOPTS_VALUE) pkt->dts += shift;
                if (pkt->pts != AV_NOPTS_VALUE) pkt->pts += shift;
                // A scale of 0 means none, and is also used when the stream or file lies outside
                // the scale table.
                const double scale = pkt->stream_index < MAX_STREAMS &&
                                             static_cast<size_t>(file_index) < Finput_files_ts_scale.size()
                                         ? Finput_files_ts_scale[static_cast<size_t>(file_index)]
                                                                [static_cast<size_t>(pkt->stream_index)]
                                         : 0;
                if (scale != 0) {
                    if (pkt->pts != AV_NOPTS_VALUE)
                        pkt->pts = std::llround(static_cast<double>(pkt->pts) * scale);
                    if (pkt->dts != AV_NOPTS_VALUE)
                        pkt->dts = std::llround(static_cast<double>(pkt->dts) * scale);
                }
                if (pkt->dts != AV_NOPTS_VALUE && ist.next_pts != AV_NOPTS_VALUE &&
                    (ic->iformat->flags & kFormatTsDiscont) && !Fcopy_ts) {
                    const int64_t pkt_dts = av::av_rescale_q(pkt->dts, tb, AV_TIME_BASE_Q);
                    const int64_t delta = pkt_dts - ist.next_pts;
                    // The correction fires on a jump larger than the threshold, or when dts falls
                    // more than 1 µs behind the stream's pts. Example: threshold 10 s, next_pts
                    // 5,000,000 and packet dts 65,000,000 give a delta of 60,000,000; the offset
                    // drops by 60 s and the packet continues at 5 s.
                    if (std::llabs(delta) > static_cast<int64_t>(Fdts_delta_threshold * AV_TIME_BASE) ||
                        pkt_dts + 1 < ist.pts) {
                        offset -= delta;
                        pkt->dts -= av::av_rescale_q(delta, AV_TIME_BASE_Q, tb);
                        if (pkt->pts != AV_NOPTS_VALUE)
                            pkt->pts -= av::av_rescale_q(delta, AV_TIME_BASE_Q, tb);
                        if (Fverbose > 2)
                            Log(llVerbose, Format("timestamp discontinuity %" PRId64 ", new offset= %" PRId64,
                                                  delta, offset));
                    }
                }
                // A packet at or past start plus recording time is not processed, and its stream
                // is marked past the recording time; INT64_MAX means no limit.
                if (Frecording_time != INT64_MAX && pkt->pts != AV_NOPTS_VALUE &&
                    av::av_compare_ts(pkt->pts, tb, Frecording_time + Fstart_time, AV_TIME_BASE_Q) >= 0) {
                    ist.is_past_recording_time = true;
                } else if (!ProcessPacket(T, ist, pkt)) {
                    std::string text = Format("Error while decoding stream #%d.%d (%s)", ist.file_index,
                                              ist.index, MediaTypeName(ist.st->codecpar->codec_type).c_str());
                    // The packet is unreferenced here because throwing skips the unref after this
                    // block.
                    if (Fexit_on_error) {
                        av::av_packet_unref(pkt);
                        throw FFmpegException(text);
                    }
                    if (Fverbose >= 0) Log(llVerbose, text);
                    // Only the first decode failure is kept, with the library's code.
                    if (T.decode_failure.empty()) T.decode_failure = AVErrorText(text, ist.decode_error);
                    failed = true;
                }
            }
        }
        // The one read packet is reused, so it is unreferenced after every pass.
        av::av_packet_unref(pkt);
        if (failed) continue;

        const int64_t now = av::av_gettime_relative();
        // Both clocks are in microseconds; a report is printed at most once per ReportInterval.
        if (now - last_report_time > ReportInterval) {
            last_report_time = now;
            PrintReport(T, false, file_index);
        }
    }

    // Drain: decoders first (into the encoders), then the encoders.
    for (auto& i : T.ist)
        if (i->decoding_needed && !i->decoder_flushed) {
            // A decoder on several threads tells a picture's failure only
            // now: an input of one picture that does not decode fails here.
            if (!ProcessPacket(T, *i, nullptr) && T.decode_failure.empty())
                T.decode_failure =
                    AVErrorText(Format("Error while decoding stream #%d.%d (%s)", i->file_index, i->index,
                                       MediaTypeName(i->st->codecpar->codec_type).c_str()),
                                i->decode_error);
            // Marked so that a stream is drained only once.
            i->decoder_flushed = true;
        }
    // A null frame flushes the filter graph; this is skipped once the run was stopped.
    for (auto& o : T.ost) {
        // Pictures a filter still holds go to the encoder before it drains.
        if (o->graph && o->encoding_needed && !FBroken)
            FilterVideo(T, *o, *T.ist[static_cast<size_t>(o->source_index)], nullptr);
        FlushEncoder(*o);
    }
    // Packet filters are flushed only after every encoder has drained into them.
    for (auto& o : T.ost)
        FlushPacketFilters(*o);
    // Nothing could be decoded or read, so nothing was written: the input's
    // failure, not an empty success.
    // The input could not be read on (a disk's I/O error, not damaged data):
    // what was written lacks the rest, and the reason is the read's.
    if (!FBroken && T.read_error != 0 && T.read_error != AVERROR_INVALIDDATA)
        throw FFmpegException(T.read_failure);
    // A decode failure is reported in preference to a read failure; reading no packets at all is
    // accepted only when a start time was set.
    if (!FBroken && NothingWritten()) {
        if (!T.decode_failure.empty()) throw FFmpegException(T.decode_failure);
        if (!T.read_failure.empty()) throw FFmpegException(T.read_failure);
        // Streams declared, not one packet of them there (chunks that lie
        // past the end of the file): damaged, unless a start time skipped it all.
        if (T.packets_read == 0 && Fstart_time == 0)
            throw FFmpegException(AVErrorText("No packet could be read from the input", AVERROR_EOF));
    }
    // Trailers are written only after all flushing; a failure throws and skips the final report.
    for (int j = 0; j < OutputOwners(); ++j) {
        int r = av::av_write_trailer(OutputFile(j));
        if (r < 0) throw FFmpegException(AVErrorText("av_write_trailer()", r));
    }
    PrintReport(T, true, -1);
    FFinished = !FBroken;
}

// Returns false with ist.decode_error set when decoding fails; a null pkt drains. Copied streams
// only advance their clock and pass the packet on; decoded streams send the packet and deliver
// every frame the decoder returns, timing each from best_effort_timestamp.
bool TCustomFFmpeg::ProcessPacket(TTranscodeTables& T, TAVInputStream& ist, AVPacket* pkt) {
    const AVRational tb = ist.st->time_base;
    // On the first packet, next_pts starts from pts, which is 0 unless already set.
    if (ist.next_pts == AV_NOPTS_VALUE) ist.next_pts = ist.pts;
    // For copied streams the packet's dts is the clock.
    if (pkt && pkt->dts != AV_NOPTS_VALUE && !ist.decoding_needed)
        ist.next_pts = ist.pts = av::av_rescale_q(pkt->dts, tb, AV_TIME_BASE_Q);

    if (!ist.decoding_needed) {
        if (!pkt) return true;
        ist.pts = ist.next_pts;
        const AVCodecParameters* par = ist.st->codecpar;
        // Without a duration, audio advances by frame_size/sample_rate, e.g. 1152 samples at 44100
        // Hz gives 26122 µs; video advances by one frame at the guessed rate.
        if (pkt->duration > 0)
            ist.next_pts += av::av_rescale_q(pkt->duration, tb, AV_TIME_BASE_Q);
        else if (par->codec_type == AVMEDIA_TYPE_AUDIO && par->sample_rate > 0 && par->frame_size > 0)
            ist.next_pts += static_cast<int64_t>(AV_TIME_BASE) * par->frame_size / par->sample_rate;
        else if (par->codec_type == AVMEDIA_TYPE_VIDEO)
            ist.next_pts += FrameDuration(av::av_guess_frame_rate(
                Finput_files[static_cast<size_t>(ist.file_index)].get(), ist.st, nullptr));
        // Copying begins at the start time and goes to every non-encoding output fed by this
        // stream.
        if (Fstart_time == 0 || ist.pts >= Fstart_time)
            for (auto& o : T.ost)
                if (T.ist[static_cast<size_t>(o->source_index)].get() == &ist && !o->encoding_needed)
                    CopyPacket(*o, ist, pkt);
        return true;
    }

    if (ist.dec->codec_type == AVMEDIA_TYPE_SUBTITLE) return DecodeSubtitle(T, ist, pkt);
    // A null packet puts the decoder into drain mode; EOF from sending means it is already
    // draining and is not an error.
    int ret = av::avcodec_send_packet(ist.dec.get(), pkt);
    if (ret < 0 && ret != AVERROR_EOF) {
        ist.decode_error = ret;
        return false;
    }
    for (;;) {
        ret = av::avcodec_receive_frame(ist.dec.get(), ist.frame.get());
        // EAGAIN means more input is needed; EOF means fully drained.
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF) break;
        if (ret < 0) {
            ist.decode_error = ret;
            return false;
        }
        AVFrame* frame = ist.frame.get();
        const int64_t best = frame->best_effort_timestamp;
        if (ist.dec->codec_type == AVMEDIA_TYPE_AUDIO) {
            // The next audio time follows from the samples, e.g. 1024 samples at 48000 Hz gives
            // 21333 µs.
            ist.pts = best != AV_NOPTS_VALUE ? av::av_rescale_q(best, tb, AV_TIME_BASE_Q) : ist.next_pts;
            if (frame->sample_rate > 0)
                ist.next_pts =
                    ist.pts + static_cast<int64_t>(frame->nb_samples) * AV_TIME_BASE / frame->sample_rate;
        } else {
            ist.pts = best != AV_NOPTS_VALUE ? av::av_rescale_q(best, tb, AV_TIME_BASE_Q) : ist.next_pts;
            // Video takes the packet duration, else one frame at the guessed rate.
            int64_t duration =
                frame->pkt_duration > 0 ? av::av_rescale_q(frame->pkt_duration, tb, AV_TIME_BASE_Q) : 0;
            if (duration <= 0)
                duration = FrameDuration(av::av_guess_frame_rate(
                    Finput_files[static_cast<size_t>(ist.file_index)].get(), ist.st, frame));
            ist.next_pts = ist.pts + duration;
        }
        DeliverFrame(T, ist, frame);
        av::av_frame_unref(frame);
        // A stop ends reception for a normal packet, but draining continues.
        if (FBroken && pkt) break;
    }
    // After draining, the decoder's buffers are reset.
    if (!pkt) av::avcodec_flush_buffers(ist.dec.get());
    return true;
}

// Drops frames before the start, applies video preprocessing and volume, paces under rate
// emulation, then hands the frame to every encoding output fed by this stream.
void TCustomFFmpeg::DeliverFrame(TTranscodeTables& T, TAVInputStream& ist, AVFrame* frame) {
    // The pictures between the key frame a seek landed on and the wanted start.
    if (T.files[static_cast<size_t>(ist.file_index)].seeked && ist.pts < 0) return;
    if (Fstart_time != 0 && ist.pts < Fstart_time) return;

    if (ist.dec->codec_type == AVMEDIA_TYPE_VIDEO) frame = PreProcessVideoFrame(ist, frame);

    // A volume of 256 skips the writable copy and ScaleSamples.
    if (ist.dec->codec_type == AVMEDIA_TYPE_AUDIO && Faudio_volume != 256) {
        // Decoded frames may be shared with the decoder: change a copy.
        if (!ist.work) ist.work.reset(av::av_frame_alloc());
        if (!ist.work) throw FFmpegException("av_mallocz fail");
        // av_frame_ref needs an empty destination, so the previous copy is released first.
        av::av_frame_unref(ist.work.get());
        if (av::av_frame_ref(ist.work.get(), frame) < 0 || av::av_frame_make_writable(ist.work.get()) < 0)
            throw FFmpegException("av_mallocz fail");
        ScaleSamples(ist.work.get(), Faudio_volume);
        frame = ist.work.get();
    }

    // Sleeps while the frame's time is more than 1 ms ahead of the wall clock since set-up, e.g. a
    // 40,000 µs lead sleeps 40 ms.
    if (Frate_emu) {
        const int64_t lead = ist.pts - (av::av_gettime_relative() - ist.start);
        if (lead > 1000) usleep(static_cast<useconds_t>(lead));
    }

    for (auto& o : T.ost) {
        TAVOutputStream& ost = *o;
        if (T.ist[static_cast<size_t>(ost.source_index)].get() != &ist || !ost.encoding_needed) continue;
        switch (ost.enc->codec_type) {
        case AVMEDIA_TYPE_AUDIO:
            DoAudioOut(T, ost, ist, frame);
            break;
        case AVMEDIA_TYPE_VIDEO:
            if (ost.graph)
                FilterVideo(T, ost, ist, frame);
            else
                DoVideoOut(T, ost, ist, frame);
            break;
        case AVMEDIA_TYPE_SUBTITLE:
            break;
        default:
            throw FFmpegException("invalid codec_type");
        }
    }
    // The copy's reference is dropped at once so that it does not hold the decoder's buffers.
    if (frame == ist.work.get()) av::av_frame_unref(ist.work.get());
}

// Until an output's first packet is written, non-key packets are skipped unless
// Fcopy_initial_nonkeyframes. Timestamps are rescaled to the output time base minus the start
// time, e.g. pts 180000 at 1/90000 into 1/1000 with a 1 s start gives 1000.
void TCustomFFmpeg::CopyPacket(TAVOutputStream& ost, TAVInputStream& ist, const AVPacket* in) {
    if (ost.frame_number == 0 && !(in->flags & AV_PKT_FLAG_KEY) && !Fcopy_initial_nonkeyframes) return;
    const AVMediaType type = ost.st->codecpar->codec_type;
    if (type == AVMEDIA_TYPE_AUDIO)
        Faudio_size += in->size;
    else if (type == AVMEDIA_TYPE_VIDEO) {
        Fvideo_size += in->size;
        // For copied video, sync_opts counts packets.
        ++ost.sync_opts;
    }
    AVPacket* pkt = ost.pkt.get();
    av::av_packet_unref(pkt);
    if (av::av_packet_ref(pkt, in) < 0) throw FFmpegException("av_mallocz fail");
    const AVRational itb = ist.st->time_base;
    const AVRational otb = ost.st->time_base;
    const int64_t start = av::av_rescale_q(Fstart_time, AV_TIME_BASE_Q, otb);
    pkt->pts = in->pts != AV_NOPTS_VALUE ? av::av_rescale_q(in->pts, itb, otb) - start : AV_NOPTS_VALUE;
    pkt->dts = in->dts != AV_NOPTS_VALUE ? av::av_rescale_q(in->dts, itb, otb) - start
                                         : av::av_rescale_q(ist.pts, AV_TIME_BASE_Q, otb) - start;
    pkt->duration = av::av_rescale_q(in->duration, itb, otb);
    pkt->stream_index = ost.index;
    // Uses pts, else dts, plus duration; copy_time only grows and feeds OutputTime.
    const int64_t end = av::av_rescale_q((pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts) + pkt->duration,
                                         otb, AV_TIME_BASE_Q);
    if (end > ost.copy_time) ost.copy_time = end;
    WritePacket(ost, pkt);
    ++ost.frame_number;
}

void TCustomFFmpeg::PrintReport(TTranscodeTables& T, bool AFinal, int AFileIndex) {
    AVFormatContext* oc = OutputFile(0);
    int64_t total_size = 0;
    if (oc->pb) {
        // Size is the file size, else the write position, else 0.
        total_size = av::avio_size(oc->pb);
        if (total_size < 0) total_size = av::avio_seek(oc->pb, 0, SEEK_CUR);
        if (total_size < 0) total_size = 0;
    }
    std::string line;
    double ti1 = 1e10;
    int frame_number = -1, fps = -1;
    float quality = -1;
    bool reported_video = false;
    for (auto& o : T.ost) {
        const TAVOutputStream& ost = *o;
        const float q = ost.encoding_needed ? ost.quality / FF_QP2LAMBDA : -1.0f;
        if (ost.st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            // Second and later video outputs only add their q.
            if (reported_video) line += Format("q=%2.1f ", q);
            if (!reported_video && ost.show_fps) {
                const double t = static_cast<double>(av::av_gettime_relative() - Ftimer_start) / 1000000.0;
                frame_number = ost.frame_number;
                // Outputs with video report nothing before their first picture.
                if (frame_number < 1) return;
                // Rounded average fps since the start, e.g. 250 frames in 10 s gives 25; 0 during
                // the first second.
                fps = t > 1 ? static_cast<int>(frame_number / t + 0.5) : 0;
                quality = q;
                line += Format("frame=%5d fps=%3d q=%3.1f ", frame_number, fps, q);
                if (AFinal) line += "L";
                reported_video = true;
            }
        }
        const double t = OutputTime(ost);
        // ti1 becomes the smallest positive output time.
        if (t > 0 && t < ti1) ti1 = t;
    }
    // No output has a time yet: the duration is 0, not the start value.
    int64_t current = ti1 < 1e10 ? static_cast<int64_t>(ti1 * 1000000) : 0;
    // A floor of 0.01 s keeps the bitrate division finite.
    if (ti1 >= 1e10 || ti1 < 0.01) ti1 = 0.01;
    // The duration is capped at the total plus one second.
    if (FTotalOutputDuration > 0 && current > FTotalOutputDuration + AV_TIME_BASE)
        current = FTotalOutputDuration + AV_TIME_BASE;
    // The reported duration never decreases between reports.
    if (current < FLastReportedDuration) current = FLastReportedDuration;
    FLastReportedDuration = current;

    TProgressEvent handler = FOnProgress;
    if (handler || Fverbose > 0 || AFinal) {
        // Kilobits per second, e.g. 1,250,000 bytes over 10 s gives 1000.
        const double bitrate = static_cast<double>(total_size) * 8 / ti1 / 1000.0;
        line +=
            Format("size=%8.0fkB time=%0.2f bitrate=%6.1fkbits/s", static_cast<double>(total_size) / 1024.0,
                   static_cast<double>(current) / 1000000.0, bitrate);
        if (Fnb_frames_dup || Fnb_frames_drop) {
            line += Format(" dup=%d drop=%d", Fnb_frames_dup, Fnb_frames_drop);
            // With a progress handler, the dup/drop line is logged only once.
            if (FShowDupOrDrop && Fverbose >= 0 && handler) {
                FShowDupOrDrop = false;
                Log(llVerbose, line);
            }
        }
        if (handler)
            handler(this, AFileIndex, frame_number, fps, quality, static_cast<float>(bitrate), total_size,
                    current, FTotalOutputDuration);
        else if (Fverbose >= 0)
            Log(llVerbose, line);
    }
    if (AFinal && Fverbose >= 0) {
        // Overhead is the file size beyond the stream bytes, as a percentage of those bytes.
        const double sum = static_cast<double>(Fvideo_size + Faudio_size + Fextra_size);
        Log(llVerbose,
            Format("video:%1.0fkB audio:%1.0fkB global headers:%1.0fkB muxing overhead %f%%\r\n",
                   static_cast<double>(Fvideo_size) / 1024.0, static_cast<double>(Faudio_size) / 1024.0,
                   static_cast<double>(Fextra_size) / 1024.0,
                   sum > 0 ? (static_cast<double>(total_size) - sum) * 100.0 / sum : 0.0));
    }
}
