// Opening and probing an input file.

#include <cmath>

#include "media/AVBindings.h"
#include "media/DisplayOrientation.h"
#include "media/LibraryHandles.h"
#include "media/MediaIO.h"
#include "media/MediaUtils.h"
#include "media/TFFmpegLoader.h"
#include "media/engine/EngineLog.h"
#include "media/engine/EngineText.h"
#include "media/engine/TCustomFFmpeg.h"

using namespace EngineText;

namespace {

// A null codec leaves the context's id as it is, so the demuxer keeps its own choice for that
// type.
void SetForcedCodecId(AVCodecID& AField, const AVCodec* ACodec) {
    if (ACodec) AField = ACodec->id;
}

} // namespace

// Handed to the demuxer with this engine as the opaque pointer; a nonzero return makes blocking
// library I/O give up once FBroken is set.
int TCustomFFmpeg::InterruptCallback(void* AOpaque) {
    return static_cast<TCustomFFmpeg*>(AOpaque)->FBroken.load() ? 1 : 0;
}

// Same for outputs, reading FAbortOutput instead, so input and output can be stopped apart.
int TCustomFFmpeg::OutputInterruptCallback(void* AOpaque) {
    return static_cast<TCustomFFmpeg*>(AOpaque)->FAbortOutput.load() ? 1 : 0;
}

// Leaves Fnb_input_files unchanged, so later inputs keep their rows; AIndex must name an existing
// row.
void TCustomFFmpeg::CloseInputFile(int AIndex) {
    Finput_files[static_cast<size_t>(AIndex)].reset();
}

// Ordinary failures return false with FLastErrMsg set; an unknown asked format, a failed
// allocation or an out-of-range stream type throw FFmpegException instead. The per-input settings
// are used up so they do not carry over to the next input.
bool TCustomFFmpeg::OpenInputFile(const std::string& AFileName) {
    if (!Loaded()) {
        FLastErrMsg = FFLoader.NotLoadedText(ComponentLibraries);
        return false;
    }
    const AVInputFormat* fmt = nullptr;
    // The asked format applies to this input only: it is cleared once found.
    if (!Flast_asked_format.empty()) {
        fmt = av::av_find_input_format(Flast_asked_format.c_str());
        if (!fmt) throw FFmpegException("Unknown input format: \"" + Flast_asked_format + "\"");
        Flast_asked_format.clear();
    }

    // The context and the options are freed by leaving scope.
    auto fail = [&](const std::string& AText) {
        Fvideo_codec_name.clear();
        Faudio_codec_name.clear();
        Fsubtitle_codec_name.clear();
        Fvideo_channel = 0;
        FLastErrMsg = AText;
        return false;
    };

    // Checked before allocating anything, so at most FMaxFiles inputs are opened.
    if (Fnb_input_files >= FMaxFiles) return fail(Format("Too many input files (at most %d)", FMaxFiles));

    TInputFormatHandle ic(av::avformat_alloc_context());
    if (!ic) throw FFmpegException("avformat_alloc_context failed");

    // Demuxer options: only those this task sets.
    TDictionaryHandle options;
    // OutParam lets av_dict_set create the dictionary on first use; entries the demuxer does not
    // take stay in it for the log below.
    if (Faudio_sample_rate_given)
        av::av_dict_set_int(OutParam(options), "sample_rate", Faudio_sample_rate, 0);
    if (Faudio_channels_given) av::av_dict_set_int(OutParam(options), "channels", Faudio_channels, 0);
    if (Fframe_rate.num > 0 && Fframe_rate.den > 0)
        av::av_dict_set(OutParam(options), "framerate",
                        Format("%d/%d", Fframe_rate.num, Fframe_rate.den).c_str(), 0);
    if (Fframe_width > 0 && Fframe_height > 0)
        av::av_dict_set(OutParam(options), "video_size", Format("%dx%d", Fframe_width, Fframe_height).c_str(),
                        0);
    if (Fframe_pix_fmt >= 0)
        av::av_dict_set(OutParam(options), "pixel_format",
                        av::av_get_pix_fmt_name(static_cast<AVPixelFormat>(Fframe_pix_fmt)), 0);
    if (Fvideo_channel != 0) av::av_dict_set_int(OutParam(options), "channel", Fvideo_channel, 0);
    if (!Fvideo_standard.empty()) av::av_dict_set(OutParam(options), "standard", Fvideo_standard.c_str(), 0);
    if (Floop_input) av::av_dict_set(OutParam(options), "loop", "1", 0);
    ApplyFFFormatOptions(FOptions, ic.get(), OutParam(options), AV_OPT_FLAG_DECODING_PARAM);

    // Slots for video, audio and subtitle; the || chain stops at the first failed lookup, and fail
    // keeps FLastErrMsg as that lookup left it.
    const AVCodec* forced[3] = {nullptr, nullptr, nullptr};
    if (!FindCodecByName(Fvideo_codec_name, AVMEDIA_TYPE_VIDEO, false, CodecStrictness(AVMEDIA_TYPE_VIDEO),
                         forced[0]) ||
        !FindCodecByName(Faudio_codec_name, AVMEDIA_TYPE_AUDIO, false, CodecStrictness(AVMEDIA_TYPE_AUDIO),
                         forced[1]) ||
        !FindCodecByName(Fsubtitle_codec_name, AVMEDIA_TYPE_SUBTITLE, false,
                         CodecStrictness(AVMEDIA_TYPE_SUBTITLE), forced[2]))
        return fail(FLastErrMsg);
    SetForcedCodecId(ic->video_codec_id, forced[0]);
    SetForcedCodecId(ic->audio_codec_id, forced[1]);
    SetForcedCodecId(ic->subtitle_codec_id, forced[2]);

    ic->flags |= AVFMT_FLAG_NONBLOCK;
    // Runs after the forced ids, so it overrides a forced video codec.
    if (Fpgmyuv_compatibility_hack) ic->video_codec_id = AV_CODEC_ID_PGMYUV;
    const AVIOInterruptCB interrupt{&TCustomFFmpeg::InterruptCallback, this};
    // OpenMediaInput may free or replace the context through OutParam; on error the library code
    // becomes the message text.
    int err = OpenMediaInput(OutParam(ic), AFileName, fmt, OutParam(options), &interrupt);
    if (err < 0) return fail(AVErrorText(AFileName, err));
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, so all unused options are
    // logged, never treated as errors.
    for (const AVDictionaryEntry* e = av::av_dict_get(options.get(), "", nullptr, AV_DICT_IGNORE_SUFFIX); e;
         e = av::av_dict_get(options.get(), "", e, AV_DICT_IGNORE_SUFFIX))
        Log(llVerbose, Format("Option %s not used by the demuxer of %s", e->key, AFileName.c_str()));

    // All streams are discarded, then those of programs with the asked id are turned back on:
    // programs 1 (streams 0, 1) and 2 (streams 2, 3) with id 2 leave streams 0 and 1 discarded.
    // The id is reset only on success.
    if (Fopt_programid != 0) {
        bool found = false;
        for (unsigned s = 0; s < ic->nb_streams; ++s)
            ic->streams[s]->discard = AVDISCARD_ALL;
        for (unsigned p = 0; p < ic->nb_programs; ++p) {
            AVProgram* program = ic->programs[p];
            if (program->id != Fopt_programid) {
                program->discard = AVDISCARD_ALL;
                continue;
            }
            found = true;
            for (unsigned k = 0; k < program->nb_stream_indexes; ++k)
                ic->streams[program->stream_index[k]]->discard = AVDISCARD_DEFAULT;
        }
        if (!found) return fail("Specified program id not found");
        Fopt_programid = 0;
    }

    int probe = 0;
    {
        // avformat_find_stream_info never overlaps other code holding CodecLock.
        std::lock_guard lock(CodecLock);
        probe = av::avformat_find_stream_info(ic.get(), nullptr);
    }
    // With a negative Fverbose a failed probe is ignored and opening goes on.
    if (probe < 0 && Fverbose >= 0) {
        std::string text = Format("%s: could not find codec parameters", AFileName.c_str());
        Log(llVerbose, text);
        return fail(text);
    }

    // The asked start is relative to the file: start_time 1.4 s and a start of 10 s seek to 11.4
    // s, landing on the keyframe at or before it. A failed seek is only logged.
    int64_t timestamp = Fstart_time;
    if (ic->start_time != AV_NOPTS_VALUE) timestamp += ic->start_time;
    Finput_files_seeked[static_cast<size_t>(Fnb_input_files)] = Fstart_time != 0;
    if (Fstart_time != 0) {
        if (av::av_seek_frame(ic.get(), -1, timestamp, AVSEEK_FLAG_BACKWARD) < 0 && Fverbose > 0)
            Log(llVerbose, Format("%s: could not seek to position %0.3f", AFileName.c_str(),
                                  static_cast<double>(timestamp) / AV_TIME_BASE));
        Fstart_time = 0;
    }

    AVCodecContext* videoOpts = FOptionsCodecContext(FOptions, AVMEDIA_TYPE_VIDEO);
    for (unsigned s = 0; s < ic->nb_streams; ++s) {
        AVStream* st = ic->streams[s];
        AVCodecParameters* par = st->codecpar;
        if (par->codec_type < AVMEDIA_TYPE_UNKNOWN || par->codec_type > AVMEDIA_TYPE_ATTACHMENT) {
            throw FFmpegException("invalid codec_type");
        }
        const AVCodec* slot = nullptr;
        switch (par->codec_type) {
        case AVMEDIA_TYPE_VIDEO: {
            int w = par->width, h = par->height;
            int64_t lowres = 0;
            // Each lowres step halves both sides: 1920x1080 with lowres 1 gives 960x540.
            if (videoOpts && av::av_opt_get_int(videoOpts, "lowres", 0, &lowres) >= 0 && lowres > 0) {
                w >>= lowres;
                h >>= lowres;
            }
            // The stream's shape wins over the codec's; a ratio of 0 means the shape is unknown.
            AVRational sar = st->sample_aspect_ratio.num ? st->sample_aspect_ratio : par->sample_aspect_ratio;
            double ratio = sar.num && sar.den ? av_q2d(sar) : 0;
            // The size and shape a player shows: a quarter turn swaps the sides.
            if (StreamOrientation(st).SwapsSides()) {
                std::swap(w, h);
                if (ratio != 0) ratio = 1 / ratio;
            }
            // These keep the last video stream's values and, per the checks near the top, become
            // demuxer options for the next input opened.
            Fframe_width = w;
            Fframe_height = h;
            // Display aspect is shape times w/h: 720x576 with 16/15 gives 1.333; with no size, 4:3
            // if the shape is unknown, else the shape itself.
            if (w * h != 0)
                Fframe_aspect_ratio = static_cast<float>((ratio != 0 ? ratio : 1.0) * w / h);
            else if (ratio == 0)
                Fframe_aspect_ratio = 4.0f / 3.0f;
            else
                Fframe_aspect_ratio = static_cast<float>(ratio);
            Fframe_pix_fmt = par->format < 0 ? AV_PIX_FMT_YUV420P : par->format;
            AVRational rate = st->r_frame_rate;
            AVRational avg = st->avg_frame_rate;
            // Only reported; Fframe_rate always takes r_frame_rate.
            if (Fverbose >= 0 && rate.num && rate.den && avg.num && avg.den && av_cmp_q(rate, avg) != 0)
                Log(llInfo, Format("Seems stream %u codec frame rate differs from container frame rate: "
                                   "%2.2f (%d/%d) -> %2.2f (%d/%d)",
                                   s, av_q2d(avg), avg.num, avg.den, av_q2d(rate), rate.num, rate.den));
            Fframe_rate = rate;
            slot = forced[0];
            if (Fvideo_disable)
                st->discard = AVDISCARD_ALL;
            else if (Fvideo_discard)
                st->discard = static_cast<AVDiscard>(Fvideo_discard);
            break;
        }
        case AVMEDIA_TYPE_AUDIO:
            // The mask is kept only for native order; channels and rate change only on positive
            // values, so earlier settings stay otherwise.
            Fchannel_layout = par->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? par->ch_layout.u.mask : 0;
            if (par->ch_layout.nb_channels > 0) Faudio_channels = par->ch_layout.nb_channels;
            if (par->sample_rate > 0) Faudio_sample_rate = par->sample_rate;
            Faudio_sample_fmt = par->format;
            slot = forced[1];
            if (Faudio_disable) st->discard = AVDISCARD_ALL;
            break;
        case AVMEDIA_TYPE_SUBTITLE:
            slot = forced[2];
            if (Fsubtitle_disable) st->discard = AVDISCARD_ALL;
            break;
        default:
            break;
        }
        // Each non-data stream gets one row, numbered by Fnb_icodecs across all inputs, holding
        // its type's forced codec or null.
        if (par->codec_type != AVMEDIA_TYPE_DATA) {
            // Streams beyond the table's rows get room: a file may carry many.
            if (Fnb_icodecs >= static_cast<int>(Finput_codecs.size()))
                Finput_codecs.resize(static_cast<size_t>(Fnb_icodecs) + 1, nullptr);
            Finput_codecs[static_cast<size_t>(Fnb_icodecs++)] = slot;
        }
    }

    // Progress needs the expected length: the longest input, unless a
    // recording time was given, which stays the length.
    if (ic->duration > FTotalOutputDuration && Frecording_time == INT64_MAX)
        FTotalOutputDuration = ic->duration;

    const size_t n = static_cast<size_t>(Fnb_input_files);
    // Without copyts the start is subtracted too: start_time 1.4 s, no asked start and no offset
    // give -1,400,000, so output starts near zero.
    Finput_files_ts_offset[n] = Fcopy_ts ? Finput_ts_offset : Finput_ts_offset - timestamp;
    if (Fverbose >= 0) av::av_dump_format(ic.get(), Fnb_input_files, AFileName.c_str(), 0);
    // The table owns the context now; the moved-from handle frees nothing at return.
    Finput_files[n] = std::move(ic);
    ++Fnb_input_files;
    // An input opened after a joined output is joined too: it adds its length.
    if (FJoinMode) FTotalOutputDuration = JoinedDuration();
    // The per-input choices are used up on success too, as fail does.
    Fvideo_channel = 0;
    Fvideo_codec_name.clear();
    Faudio_codec_name.clear();
    Fsubtitle_codec_name.clear();
    return true;
}
