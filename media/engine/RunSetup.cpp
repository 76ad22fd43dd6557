// Run set-up: the stream tables, which input stream feeds which output
// stream, copying or encoding set-up, opening the codecs, metadata maps,
// chapters and the output headers.

#include <climits>
#include <cstring>
#include <mutex>

#include "media/AVBindings.h"
#include "media/DisplayOrientation.h"
#include "media/LibraryHandles.h"
#include "media/MediaUtils.h"
#include "media/TFFmpegLoader.h"
#include "media/UnicodeFileName.h"
#include "media/engine/CodecThreads.h"
#include "media/engine/EngineLog.h"
#include "media/engine/EngineText.h"
#include "media/engine/TCustomFFmpeg.h"
#include "media/engine/TranscodeTables.h"

using namespace EngineText;

namespace {

AVMediaType TypeOf(const AVStream* st) {
    return st->codecpar->codec_type;
}

} // namespace

// The order matters. Sources are chosen before codecs are set up, and encoders are opened before
// the filter chains are built from their parameters. The headers go out last, once chapters and
// metadata are on the output contexts.
void TCustomFFmpeg::SetupRun(TTranscodeTables& T) {
    // 1. Input tables.
    T.files.resize(static_cast<size_t>(Fnb_input_files));
    for (int i = 0; i < Fnb_input_files; ++i) {
        AVFormatContext* ic = Finput_files[static_cast<size_t>(i)].get();
        TAVInputFile& f = T.files[static_cast<size_t>(i)];
        f.ist_index = static_cast<int>(T.ist.size());
        f.nb_streams = static_cast<int>(ic->nb_streams);
        f.seeked = Finput_files_seeked[static_cast<size_t>(i)] != 0;
        for (unsigned k = 0; k < ic->nb_streams; ++k) {
            auto ist = std::make_unique<TAVInputStream>();
            ist->file_index = i;
            ist->index = static_cast<int>(k);
            ist->st = ic->streams[k];
            // With rate emulation each stream records its start time as its entry is made.
            if (Frate_emu) ist->start = av::av_gettime_relative();
            T.ist.push_back(std::move(ist));
        }
    }

    // 2. Output tables. In join mode every entry is the same file: its
    // streams are made once and fed by one input after another.
    for (int j = 0; j < OutputOwners(); ++j) {
        AVFormatContext* oc = OutputFile(j);
        // An output with no streams is shown, then rejected.
        if (oc->nb_streams == 0) {
            DumpOutputFormat(j);
            throw FFmpegException(Format("Output file #%d does not contain any stream", j));
        }
        for (unsigned k = 0; k < oc->nb_streams; ++k) {
            auto ost = std::make_unique<TAVOutputStream>();
            ost->file_index = j;
            ost->index = static_cast<int>(k);
            ost->st = oc->streams[k];
            const TOutputStreamSetup& setup = Foutput_streams[static_cast<size_t>(j)][k];
            // The encoder stays owned by the stream setup; the table keeps only the pointer.
            ost->enc = setup.Encoder.get();
            // The stream's parameters are filled later; its type is known now.
            if (setup.Encoder) ost->st->codecpar->codec_type = setup.Encoder->codec_type;
            ost->pkt.reset(av::av_packet_alloc());
            if (!ost->pkt) throw FFmpegException("av_mallocz fail");
            T.ost.push_back(std::move(ost));
        }
    }
    SelectSources(T);

    // 3. Codec parameters.
    for (auto& o : T.ost) {
        TAVOutputStream& ost = *o;
        TAVInputStream& ist = *T.ist[static_cast<size_t>(ost.source_index)];
        // Keys the output stream already has are kept; the source's disposition replaces the
        // output's.
        av::av_dict_copy(&ost.st->metadata, ist.st->metadata, AV_DICT_DONT_OVERWRITE);
        ost.st->disposition = ist.st->disposition;
        const TOutputStreamSetup& setup = Foutput_streams[static_cast<size_t>(ost.file_index)][ost.index];
        // A subtitle stream without an encoder of its own is copied when the
        // muxer takes the source's codec (subtitle encoding is not built yet).
        const bool subtitleCopy =
            !setup.StreamCopy && setup.Encoder && setup.Encoder->codec_type == AVMEDIA_TYPE_SUBTITLE &&
            !setup.Codec && setup.Encoder->codec_id == AV_CODEC_ID_NONE &&
            av::avformat_query_codec(OutputFile(ost.file_index)->oformat, ist.st->codecpar->codec_id,
                                     FF_COMPLIANCE_NORMAL) == 1;
        // avformat_query_codec returns 1 only when the muxer is known to take the codec. A result
        // of 0, or a negative one for unknown, sends the stream to SetupEncoding.
        if (setup.StreamCopy || subtitleCopy)
            SetupCopy(ost, ist);
        else
            SetupEncoding(T, ost, ist);
    }
    if (FJoinMode) SelectJoinSources(T);

    // OpenCodecs writes each encoder's parameters into its stream, and the filter chains start
    // from those, so these two calls cannot swap.
    OpenCodecs(T);
    InitPacketFilters(T);

    // 6. Initial timestamps.
    for (auto& ist : T.ist) {
        ist->pts = 0;
        ist->next_pts = AV_NOPTS_VALUE;
        ist->is_start = true;
    }

    // 7. Metadata maps.
    for (int m = 0; m < Fnb_meta_data_maps; ++m) {
        const TAVMetaDataMap& map = Fmeta_data_maps[static_cast<size_t>(m)];
        const char* bad = nullptr;
        int index = 0;
        // Indices are checked here, not when the option was read, and a bad output index is
        // reported before a bad input one. Example: map (2,0) with one output file fails as output
        // index 2.
        if (map.out_file < 0 || map.out_file >= Fnb_output_files) {
            bad = "Invalid output file index %d map_meta_data(%d,%d)";
            index = map.out_file;
        } else if (map.in_file < 0 || map.in_file >= Fnb_input_files) {
            bad = "Invalid input file index %d map_meta_data(%d,%d)";
            index = map.in_file;
        }
        if (bad) {
            std::string text = Format(bad, index, map.out_file, map.in_file);
            ReportMapping(T);
            Log(llError, text);
            throw FFmpegException(text);
        }
        // Keys already on the output are kept, so when several maps feed one output, the first to
        // set a key wins.
        av::av_dict_copy(&OutputFile(map.out_file)->metadata,
                         Finput_files[static_cast<size_t>(map.in_file)]->metadata, AV_DICT_DONT_OVERWRITE);
    }

    // 8. Chapters. Only the first joined input's: the times of the later
    // ones are known only when their turn comes.
    for (int i = 0; i < (FJoinMode ? std::min(Fnb_input_files, 1) : Fnb_input_files); ++i) {
        AVFormatContext* ic = Finput_files[static_cast<size_t>(i)].get();
        // The chapter count in the condition skips every output when the input has no chapters.
        for (int j = 0; j < OutputOwners() && ic->nb_chapters; ++j) {
            AVFormatContext* oc = OutputFile(j);
            for (unsigned c = 0; c < ic->nb_chapters; ++c) {
                const AVChapter* in = ic->chapters[c];
                // Example in chapter time base 1/1000: a start time of 10 s with offset 0 gives
                // ts_off 10000, and 20 s of recording gives rt 20000. A chapter from 5000 to 15000
                // becomes 0 to 5000, and one ending before 10000 is skipped. One starting after
                // 30000 ends the loop, so later chapters are not examined.
                const int64_t ts_off =
                    av::av_rescale_q(Fstart_time - Finput_files_ts_offset[static_cast<size_t>(i)],
                                     AV_TIME_BASE_Q, in->time_base);
                // INT64_MAX means no limit and is kept as it is, since rescaling it would no
                // longer match the sentinel.
                const int64_t rt = Frecording_time == INT64_MAX
                                       ? INT64_MAX
                                       : av::av_rescale_q(Frecording_time, AV_TIME_BASE_Q, in->time_base);
                if (in->end < ts_off) continue;
                if (rt != INT64_MAX && in->start > rt + ts_off) break;
                // The handle owns the chapter until it is in the output's array, so a failed add
                // frees it.
                TLibraryMemory<AVChapter> out(static_cast<AVChapter*>(av::av_mallocz(sizeof(AVChapter))));
                if (!out) throw FFmpegException("av_mallocz fail");
                out->id = in->id;
                out->time_base = in->time_base;
                out->start = std::max<int64_t>(0, in->start - ts_off);
                out->end = std::min(rt, in->end - ts_off);
                TDictionaryHandle metadata;
                av::av_dict_copy(OutParam(metadata), in->metadata, 0);
                if (av::av_dynarray_add_nofree(&oc->chapters, reinterpret_cast<int*>(&oc->nb_chapters),
                                               out.get()) < 0)
                    throw FFmpegException("av_realloc fail");
                // The metadata handle is released only after the add succeeded; from then on both
                // belong to the output context.
                out.release()->metadata = metadata.release(); // the muxer's now
            }
        }
    }

    // Headers go out after every stream, filter and chapter is in place, and the mapping report
    // comes last.
    CreateOutputFiles();
    WriteHeaders(T);
    ReportMapping(T);
}

void TCustomFFmpeg::SelectSources(TTranscodeTables& T) {
    const int outputs = static_cast<int>(T.ost.size());
    // With stream maps there must be exactly one per output stream, in output order: map n feeds
    // T.ost[n].
    if (Fnb_stream_maps > 0 && Fnb_stream_maps != outputs)
        throw FFmpegException("Number of stream maps must match number of output streams");
    // Returns the flat input index, or -1 when the file or stream is out of range.
    auto findStream = [&](int AFile, int AStream) -> int {
        if (AFile < 0 || AFile >= Fnb_input_files || AStream < 0 ||
            AStream >= T.files[static_cast<size_t>(AFile)].nb_streams)
            return -1;
        return T.files[static_cast<size_t>(AFile)].ist_index + AStream;
    };
    // All maps are checked before any is applied, so an index that passes here is valid below.
    for (int m = 0; m < Fnb_stream_maps; ++m) {
        const TAVStreamMap& map = Fstream_maps[static_cast<size_t>(m)];
        if (findStream(map.file_index, map.stream_index) < 0)
            throw FFmpegException(
                Format("Could not find input stream #%d.%d", map.file_index, map.stream_index));
        if (findStream(map.sync_file_index, map.sync_stream_index) < 0)
            throw FFmpegException(
                Format("Could not find sync stream #%d.%d", map.sync_file_index, map.sync_stream_index));
    }

    for (int n = 0; n < outputs; ++n) {
        TAVOutputStream& ost = *T.ost[static_cast<size_t>(n)];
        const AVMediaType type = TypeOf(ost.st);
        int source = -1;
        int sync = -1;
        if (Fnb_stream_maps > 0) {
            const TAVStreamMap& map = Fstream_maps[static_cast<size_t>(n)];
            source = findStream(map.file_index, map.stream_index);
            sync = findStream(map.sync_file_index, map.sync_stream_index);
            const AVMediaType itype = TypeOf(T.ist[static_cast<size_t>(source)]->st);
            if (itype != type) {
                DumpOutputFormat(ost.file_index);
                throw FFmpegException(Format("Codec type mismatch for mapping #%d.%d (%s) -> #%d.%d (%s)",
                                             map.file_index, map.stream_index, MediaTypeName(itype).c_str(),
                                             ost.file_index, ost.index, MediaTypeName(type).c_str()));
            }
        } else {
            // A join's first group is fed by the first input only.
            auto eligible = [&](const TAVInputStream& ist) {
                // ist.st->discard is the demuxer's flag, and a stream it discards entirely is
                // never chosen.
                return TypeOf(ist.st) == type && ist.st->discard != AVDISCARD_ALL &&
                       (!FJoinMode || ist.file_index == 0);
            };
            // The library's choice of the best stream of the type in each
            // file, when still unused; else the first unused one.
            for (int f = 0; f < (FJoinMode ? 1 : Fnb_input_files) && source < 0; ++f) {
                // The library's best stream is taken only while it is still unused, meaning its
                // discard flag is set, and eligible. Files are tried in order until one gives a
                // source; in join mode only file 0 is tried.
                int best = av::av_find_best_stream(Finput_files[static_cast<size_t>(f)].get(), type, -1, -1,
                                                   nullptr, 0);
                int index = best >= 0 ? findStream(f, best) : -1;
                if (index >= 0 && T.ist[static_cast<size_t>(index)]->discard &&
                    eligible(*T.ist[static_cast<size_t>(index)]))
                    source = index;
            }
            // Otherwise the first unused eligible stream in flat order is taken.
            for (size_t i = 0; i < T.ist.size() && source < 0; ++i)
                if (T.ist[i]->discard && eligible(*T.ist[i])) source = static_cast<int>(i);
            // Every matching stream is taken: the last one feeds this output too.
            if (source < 0 && !FJoinMode)
                for (size_t i = T.ist.size(); i-- > 0;)
                    if (eligible(*T.ist[i])) {
                        // Example: with two audio outputs and one audio input, the first output
                        // takes it as the best stream. The second finds nothing unused and takes
                        // the same stream again. In join mode such an output fails instead.
                        source = static_cast<int>(i);
                        break;
                    }
            if (source < 0) {
                DumpOutputFormat(ost.file_index);
                throw FFmpegException(Format("Could not find input stream matching output stream #%d.%d (%s)",
                                             ost.file_index, ost.index, MediaTypeName(type).c_str()));
            }
            // Without maps, each output syncs on its own source.
            sync = source;
        }
        // Clearing discard marks the input as used, so the searches above skip it for later
        // outputs.
        T.ist[static_cast<size_t>(source)]->discard = false;
        ost.source_index = source;
        ost.sync_ist = sync;
        ost.show_fps = true;
    }
}

void TCustomFFmpeg::SetupCopy(TAVOutputStream& ost, TAVInputStream& ist) {
    const AVCodecParameters* in = ist.st->codecpar;
    // Keeps the extradata size, plus the padding the library adds and 8 more, within int range.
    if (in->extradata_size > INT32_MAX - 8 - AV_INPUT_BUFFER_PADDING_SIZE)
        throw FFmpegException("icodec.extradata_size is invalid (too large)");
    switch (in->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        // Copied video is never decoded, so anything that works on decoded pictures is refused.
        if (FOnCustomHook)
            throw FFmpegException("-vcodec copy and CustomHook are incompatible (frames are not decoded)");
        if (Fusing_vhook)
            throw FFmpegException("-vcodec copy and -vhook are incompatible (frames are not decoded)");
        {
            // The post-hook list is read under its lock.
            std::lock_guard lock(PostHookLock());
            if (!FPostHooks.Empty())
                throw FFmpegException("-vcodec copy and PostHooks are incompatible (frames are not decoded)");
        }
        break;
    case AVMEDIA_TYPE_AUDIO:
        // 256 is the unchanged volume; any other level would need decoding.
        if (Faudio_volume != 256)
            throw FFmpegException("-acodec copy and -vol are incompatible (frames are not decoded)");
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        break;
    // Any type other than video, audio or subtitle throws.
    default:
        throw FFmpegException("invalid codec_type of output stream");
    }
    AVCodecParameters* out = ost.st->codecpar;
    if (av::avcodec_parameters_copy(out, in) < 0) throw FFmpegException("av_mallocz fail");
    // The tag stays only where the muxer maps it to the same codec.
    const AVOutputFormat* fmt = OutputFile(ost.file_index)->oformat;
    // A tag that the muxer's table maps to another codec, or to none, is cleared so the muxer
    // picks its own. Without a table the tag is kept.
    if (out->codec_tag) {
        const bool keep =
            !fmt->codec_tag || av::av_codec_get_id(fmt->codec_tag, out->codec_tag) == out->codec_id;
        if (!keep) out->codec_tag = 0;
    }
    if (in->codec_type == AVMEDIA_TYPE_AUDIO &&
        ((out->codec_id == AV_CODEC_ID_MP3 && out->block_align == 1) || out->codec_id == AV_CODEC_ID_AC3))
        out->block_align = 0;
    ost.st->time_base = ist.st->time_base;
    ost.st->avg_frame_rate = ist.st->avg_frame_rate;
    ost.st->r_frame_rate = ist.st->r_frame_rate;
    ost.st->sample_aspect_ratio = ist.st->sample_aspect_ratio;
    // Copied pictures stay as stored: the display matrix still turns them.
    size_t matrixSize = 0;
    // Only done when the source has a display matrix; the copy has the source's size.
    if (const uint8_t* matrix = av::av_stream_get_side_data(ist.st, AV_PKT_DATA_DISPLAYMATRIX, &matrixSize)) {
        uint8_t* copy = av::av_stream_new_side_data(ost.st, AV_PKT_DATA_DISPLAYMATRIX, matrixSize);
        if (!copy) throw FFmpegException("av_mallocz fail");
        std::memcpy(copy, matrix, matrixSize);
    }
    // Only the output is marked; the input is decoded only if some other output encodes from it.
    ost.encoding_needed = false;
}

void TCustomFFmpeg::SetupEncoding(TTranscodeTables& T, TAVOutputStream& ost, TAVInputStream& ist) {
    AVCodecContext* enc = ost.enc;
    if (!enc) throw FFmpegException("invalid codec_type of output stream");
    const AVCodecParameters* in = ist.st->codecpar;
    switch (enc->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
        // Holds samples in the encoder's sample format, with initial room for 1024 per channel. A
        // layout of 0 channels counts as 1.
        ost.fifo.reset(
            av::av_audio_fifo_alloc(enc->sample_fmt, std::max(1, enc->ch_layout.nb_channels), 1024));
        if (!ost.fifo) throw FFmpegException("av_fifo_alloc fail");
        break;
    case AVMEDIA_TYPE_VIDEO: {
        if (enc->pix_fmt == AV_PIX_FMT_NONE)
            throw FFmpegException("Video pixel format is unknown, stream cannot be encoded");
        // The global crop bands apply to every encoded video output.
        ost.video_crop = Fframe_topBand || Fframe_bottomBand || Fframe_leftBand || Fframe_rightBand;
        if (ost.video_crop) {
            ost.topBand = Fframe_topBand;
            ost.bottomBand = Fframe_bottomBand;
            ost.leftBand = Fframe_leftBand;
            ost.rightBand = Fframe_rightBand;
        }
        // A source shown turned goes through the graph, which turns it
        // upright first: bands and sizes are those of the upright picture.
        ost.orientation = StreamOrientation(ist.st);
        const bool swap = ost.orientation.SwapsSides();
        // The scaler is made when the first picture shows its real size.
        ost.resample_width = (swap ? in->height : in->width) - ost.leftBand - ost.rightBand;
        ost.resample_height = (swap ? in->width : in->height) - ost.topBand - ost.bottomBand;
        ost.resample_pix_fmt = in->format;
        // A size or pixel format that differs from the encoder's calls for resampling.
        ost.video_resample = ost.resample_width != enc->width || ost.resample_height != enc->height ||
                             ost.resample_pix_fmt != enc->pix_fmt;
        // An encoder size that was not given takes the cropped source size.
        if (enc->width <= 0 || enc->height <= 0) {
            enc->width = ost.resample_width;
            enc->height = ost.resample_height;
        }
        KeepInterlacing(ost, ist);
        if (FEnableFilter || !ost.orientation.Upright()) {
            BuildFilterGraph(ost, in->width, in->height, in->format, ist.st->sample_aspect_ratio);
            // The graph turns, crops and scales; the encoder takes what it gives.
            enc->width = ost.graph->OutWidth();
            enc->height = ost.graph->OutHeight();
            ost.video_resample = false;
        }
        // Six bytes per pixel plus 200, keeping the largest over all video outputs: 640x480 gives
        // 1,843,400.
        const int size = 6 * enc->width * enc->height + 200;
        if (size > Fbit_buffer_size) Fbit_buffer_size = size;
        ost.encode_frame.reset(av::av_frame_alloc());
        if (!ost.encode_frame) throw FFmpegException("av_mallocz fail");
        break;
    }
    case AVMEDIA_TYPE_SUBTITLE:
        PrepareSubtitleEncoder(ost, ist);
        break;
    default:
        throw FFmpegException("invalid codec_type of output stream");
    }
    // Encoding an output always means decoding its source.
    ost.encoding_needed = true;
    ist.decoding_needed = true;
    SetupTwoPass(T, ost);
}

// A disc player deinterlaces what the stream marks interlaced: an
// interlaced source stays interlaced on a disc, in its own field order, so
// the player shows its fields as they were taken. MPEG-1 (VCD) has no fields.
void TCustomFFmpeg::KeepInterlacing(TAVOutputStream& ost, const TAVInputStream& ist) {
    AVCodecContext* enc = ost.enc;
    const AVFieldOrder order = ist.st->codecpar->field_order;
    // Nothing changes unless the target is a disc, no deinterlacing was asked for, the encoder is
    // MPEG-2 and the source marks an interlaced field order.
    if (!FDiscTarget || Fdo_deinterlace || enc->codec_id != AV_CODEC_ID_MPEG2VIDEO ||
        order == AV_FIELD_UNKNOWN || order == AV_FIELD_PROGRESSIVE)
        return;
    enc->flags |= AV_CODEC_FLAG_INTERLACED_DCT | AV_CODEC_FLAG_INTERLACED_ME;
    enc->field_order = order;
    ost.interlaced = true;
    // TT and BT show the top field first.
    ost.top_field_first = order == AV_FIELD_TT || order == AV_FIELD_BT;
}

// Frame threading hands each picture out a few packets later than slices
// do. The pictures stay in order, but a hook sees each one late, and a frame
// limit or "shortest" ends the reading with pictures still inside the
// decoder, which would let the other streams run on further.
bool TCustomFFmpeg::FrameThreadsAllowed() const {
    if (FOnCustomHook || Fusing_vhook || Fopt_shortest) return false;
    // Any per-stream frame limit other than INT_MAX counts as a limit.
    for (int limit : Fmax_frames)
        if (limit != INT_MAX) return false;
    return true;
}

void TCustomFFmpeg::OpenCodecs(TTranscodeTables& T) {
    // 4. Encoders.
    for (auto& o : T.ost) {
        TAVOutputStream& ost = *o;
        if (!ost.encoding_needed) continue;
        TOutputStreamSetup& setup = Foutput_streams[static_cast<size_t>(ost.file_index)][ost.index];
        // A codec chosen by name wins; otherwise the encoder registered for the codec id is used.
        const AVCodec* codec = setup.Codec ? setup.Codec : av::avcodec_find_encoder(ost.enc->codec_id);
        const std::string type = MediaTypeName(ost.enc->codec_type);
        if (!codec) {
            std::string text = Format("Encoder (codec id %d) not found for output stream #%d.%d (%s)",
                                      ost.enc->codec_id, ost.file_index, ost.index, type.c_str());
            ReportMapping(T);
            Log(llError, text);
            throw FFmpegException(text);
        }
        // A copy: the open call takes out the options it uses.
        TDictionaryHandle options;
        av::av_dict_copy(OutParam(options), setup.Options.get(), 0);
        // Only a thread count of 0 or less is replaced, by one derived from FConversionsAtOnce.
        if (Fthread_count <= 0) ost.enc->thread_count = CodecThreadCount(FConversionsAtOnce);
        int r;
        {
            // Opening is serialised under CodecLock, which encoders and decoders share.
            std::lock_guard lock(CodecLock);
            r = av::avcodec_open2(ost.enc, codec, OutParam(options));
        }
        if (r < 0) {
            std::string text =
                Format("Error while opening encoder for output stream #%d.%d (%s) - maybe incorrect "
                       "parameters such as bit_rate, rate, width or height. Please check error log "
                       "message to find out more detail information.",
                       ost.file_index, ost.index, type.c_str());
            ReportMapping(T);
            Log(llError, text);
            throw FFmpegException(text);
        }
        // Options left in the copy were not taken by the encoder and are only logged.
        for (const AVDictionaryEntry* e = av::av_dict_get(options.get(), "", nullptr, AV_DICT_IGNORE_SUFFIX);
             e; e = av::av_dict_get(options.get(), "", e, AV_DICT_IGNORE_SUFFIX))
            Log(llVerbose, Format("Option %s not used by encoder %s", e->key, codec->name));
        // The stream takes its parameters and time base from the opened encoder, and the filter
        // chains and header rely on them.
        if (av::avcodec_parameters_from_context(ost.st->codecpar, ost.enc) < 0)
            throw FFmpegException("av_mallocz fail");
        ost.st->time_base = ost.enc->time_base;
        if (ost.enc->codec_type == AVMEDIA_TYPE_VIDEO) ost.st->avg_frame_rate = ost.enc->framerate;
        // Extradata sizes are summed over all encoded streams.
        Fextra_size += ost.enc->extradata_size;
    }

    // 5. Decoders.
    for (auto& i : T.ist) {
        TAVInputStream& ist = *i;
        if (!ist.decoding_needed) continue;
        const std::string type = MediaTypeName(TypeOf(ist.st));
        // The position in the flat input list, taken by pointer difference, indexes the per-input
        // decoder choices. That list may be shorter.
        size_t slot = static_cast<size_t>(&i - &T.ist[0]);
        const AVCodec* codec = slot < Finput_codecs.size() && Finput_codecs[slot]
                                   ? Finput_codecs[slot]
                                   : av::avcodec_find_decoder(ist.st->codecpar->codec_id);
        if (!codec) {
            std::string text = Format("Decoder (codec id %d) not found for input stream #%d.%d (%s)",
                                      ist.st->codecpar->codec_id, ist.file_index, ist.index, type.c_str());
            ReportMapping(T);
            Log(llError, text);
            throw FFmpegException(text);
        }
        ist.dec.reset(av::avcodec_alloc_context3(codec));
        ist.frame.reset(av::av_frame_alloc());
        if (!ist.dec || !ist.frame) throw FFmpegException("av_mallocz fail");
        av::avcodec_parameters_to_context(ist.dec.get(), ist.st->codecpar);
        ist.dec->pkt_timebase = ist.st->time_base;
        // A user count applies to every decoder; otherwise one is derived as for encoders.
        ist.dec->thread_count = Fthread_count > 0 ? Fthread_count : CodecThreadCount(FConversionsAtOnce);
        // Slice threading is always on; frame threading only where FrameThreadsAllowed permits.
        ist.dec->thread_type = FrameThreadsAllowed() ? FF_THREAD_FRAME | FF_THREAD_SLICE : FF_THREAD_SLICE;
        TDictionaryHandle priv;
        ApplyFFCodecOptions(FOptions, ist.dec.get(), ist.dec->codec_type, OutParam(priv),
                            AV_OPT_FLAG_DECODING_PARAM |
                                (ist.dec->codec_type == AVMEDIA_TYPE_VIDEO   ? AV_OPT_FLAG_VIDEO_PARAM
                                 : ist.dec->codec_type == AVMEDIA_TYPE_AUDIO ? AV_OPT_FLAG_AUDIO_PARAM
                                                                             : AV_OPT_FLAG_SUBTITLE_PARAM));
        // Private options not taken are dropped, and the decoder opens without a dictionary.
        priv.reset();
        int r;
        {
            std::lock_guard lock(CodecLock);
            r = av::avcodec_open2(ist.dec.get(), codec, nullptr);
        }
        if (r < 0) {
            // The library's reason follows (a header declaring 65535 channels).
            std::string text = AVErrorText(Format("Error while opening decoder for input stream #%d.%d (%s)",
                                                  ist.file_index, ist.index, type.c_str()),
                                           r);
            ReportMapping(T);
            Log(llError, text);
            throw FFmpegException(text);
        }
    }
}

void TCustomFFmpeg::WriteHeaders(TTranscodeTables& T) {
    for (int j = 0; j < OutputOwners(); ++j) {
        AVFormatContext* oc = OutputFile(j);
        TDictionaryHandle options;
        // A copy of the file's muxer options: avformat_write_header removes those it uses, and the
        // rest are logged below.
        av::av_dict_copy(OutParam(options), Foutput_format_opts[static_cast<size_t>(j)].get(), 0);
        if (const int r = av::avformat_write_header(oc, OutParam(options)); r < 0) {
            // The library's reason follows: a full disk is no codec parameter.
            std::string text =
                Format("Could not write header for output file #%d (incorrect codec parameters ?): %s", j,
                       AVErrStr(r).c_str());
            ReportMapping(T);
            Log(llError, text);
            throw FFmpegException(text);
        }
        for (const AVDictionaryEntry* e = av::av_dict_get(options.get(), "", nullptr, AV_DICT_IGNORE_SUFFIX);
             e; e = av::av_dict_get(options.get(), "", e, AV_DICT_IGNORE_SUFFIX))
            Log(llVerbose, Format("Option %s not used by the muxer of output file #%d", e->key, j));
    }
}

void TCustomFFmpeg::DumpOutputFormat(int AIndex) const {
    // The name as the user gave it, not the form handed to the libraries.
    AVFormatContext* oc = OutputFile(AIndex);
    // A null url shows as empty text; the last argument marks the context as an output.
    av::av_dump_format(oc, AIndex, FileNameFromURL(oc->url ? oc->url : "").c_str(), 1);
}

void TCustomFFmpeg::ReportMapping(TTranscodeTables& T) {
    // Every output's format is dumped even when verbosity is below 0; only the mapping lines
    // depend on it.
    for (int j = 0; j < OutputOwners(); ++j)
        DumpOutputFormat(j);
    if (Fverbose < 0) return;
    Log(llVerbose, "Stream mapping:");
    for (auto& o : T.ost) {
        const TAVInputStream& ist = *T.ist[static_cast<size_t>(o->source_index)];
        std::string line = Format("  Stream #%d.%d -> #%d.%d (%s)", ist.file_index, ist.index, o->file_index,
                                  o->index, MediaTypeName(TypeOf(o->st)).c_str());
        // The sync stream is shown only when it differs from the source.
        if (o->sync_ist != o->source_index) {
            const TAVInputStream& sync = *T.ist[static_cast<size_t>(o->sync_ist)];
            line += Format(" [sync #%d.%d (%s)]", sync.file_index, sync.index,
                           MediaTypeName(TypeOf(sync.st)).c_str());
        }
        Log(llVerbose, line);
    }
    // The later inputs of a join feed the same output streams.
    for (size_t k = 1; k < T.join_sources.size(); ++k)
        for (size_t n = 0; n < T.ost.size(); ++n) {
            // join_sources[k][n] is the flat input index feeding output n from the k-th joined
            // input. Row 0, the first input, is already in the list above, and the output file is
            // shown as #0.
            const TAVInputStream& ist = *T.ist[static_cast<size_t>(T.join_sources[k][n])];
            Log(llVerbose, Format("  Stream #%d.%d -> #%d.%d (%s)", ist.file_index, ist.index, 0,
                                  T.ost[n]->index, MediaTypeName(TypeOf(T.ost[n]->st)).c_str()));
        }
}
