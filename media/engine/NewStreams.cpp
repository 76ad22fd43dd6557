// Creating the video, audio and subtitle streams of an output file from the
// option values current at that moment.

#include <cstdio>
#include <cstdlib>

#include "media/AVBindings.h"
#include "media/LibraryHandles.h"
#include "media/engine/EngineLog.h"
#include "media/engine/EngineText.h"
#include "media/engine/TCustomFFmpeg.h"

using namespace EngineText;

namespace {

// Aspect ratio of the picture as the ratio of one pixel, terms up to 255.
AVRational SampleAspect(float AAspect, int AWidth, int AHeight) {
    // Zero means no aspect was given and yields 0/1. Otherwise the picture ratio is turned into a
    // pixel ratio. For example, 16/9 at 720x576 gives 1.7778*576/720 = 1.4222, which becomes
    // 64/45. When the width or height is zero, a 4:3 picture is assumed, so 16/9 gives 4/3.
    if (AAspect == 0) return AVRational{0, 1};
    double ratio = AWidth && AHeight ? AAspect * AHeight / AWidth : AAspect * 3.0 / 4.0;
    return av::av_d2q(ratio, 255);
}

// "start,end,value/start,end,value..." into the encoder's overrides.
void ParseRcOverride(AVCodecContext* enc, const std::string& AText) {
    // Each slash-separated entry is "start,end,q". For "0,100,5/101,200,-50", frames 0-100 get
    // qscale 5 and quality factor 1, and frames 101-200 get qscale 0 and quality factor 0.5. Empty
    // text leaves the encoder's overrides untouched.
    std::vector<RcOverride> list;
    size_t pos = 0;
    while (pos < AText.size()) {
        size_t slash = AText.find('/', pos);
        std::string entry = AText.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        int start = 0, end = 0, used = 0;
        // %n is stored only once the comma after the end frame has matched, so "0,100" without
        // that comma leaves used at 0 and throws. An empty entry such as the middle of "a//b" also
        // throws.
        if (sscanf(entry.c_str(), "%d,%d,%n", &start, &end, &used) < 2 || used == 0)
            throw FFmpegException("error parsing rc_override");
        // A missing or non-numeric q reads as 0, which gives qscale 0 and quality factor 0.
        int q = atoi(entry.c_str() + used);
        RcOverride o{};
        o.start_frame = start;
        o.end_frame = end;
        if (q > 0) {
            o.qscale = q;
            o.quality_factor = 1.0f;
        } else {
            o.qscale = 0;
            o.quality_factor = -q / 100.0f;
        }
        list.push_back(o);
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    if (list.empty()) return;
    // The array comes from the library allocator because the codec context frees rc_override
    // itself.
    enc->rc_override = static_cast<RcOverride*>(av::av_malloc(list.size() * sizeof(RcOverride)));
    if (!enc->rc_override) throw FFmpegException("error parsing rc_override");
    std::copy(list.begin(), list.end(), enc->rc_override);
    enc->rc_override_count = static_cast<int>(list.size());
}

// Returns a 64-entry copy in library memory, or null when allocation fails; in that case the
// caller leaves the matrix unset.
uint16_t* CopyMatrix(const std::array<uint16_t, 64>& AMatrix) {
    auto* m = static_cast<uint16_t*>(av::av_malloc(sizeof(uint16_t) * 64));
    if (m) std::copy(AMatrix.begin(), AMatrix.end(), m);
    return m;
}

// The pending language is consumed: it is cleared even when empty, so it labels only the stream
// made now.
void SetLanguage(AVStream* st, std::string& ALanguage) {
    if (!ALanguage.empty()) av::av_dict_set(&st->metadata, "language", ALanguage.c_str(), 0);
    ALanguage.clear();
}

} // namespace

// Registers a new stream of the current output and its setup slot. It throws when oc is not a
// current output, or when the file already has MAX_STREAMS streams, so a 21st stream throws. A
// copied stream gets a context with no codec.
AVCodecContext* TCustomFFmpeg::NewEncoderContext(AVFormatContext* oc, int AType, const AVCodec* ACodec,
                                                 bool ACopy) {
    const int file = CurrentOutputIndex(oc);
    if (file < 0) throw FFmpegException("At least one output file must be specified");
    if (oc->nb_streams >= static_cast<unsigned>(MAX_STREAMS))
        throw FFmpegException(Format("stream index over MAX_STREAMS(%d)", MAX_STREAMS));
    AVStream* st = av::avformat_new_stream(oc, nullptr);
    if (!st) throw FFmpegException("Could not alloc stream");
    const size_t index = static_cast<size_t>(st->index);
    // A zero entry in the stream id map keeps the id the library chose.
    if (Fstreamid_map[index] != 0) st->id = Fstreamid_map[index];
    if (Foutput_streams.size() <= static_cast<size_t>(file)) {
        Foutput_streams.resize(static_cast<size_t>(file) + 1);
        Fbitstream_filters.resize(static_cast<size_t>(file) + 1);
    }

    TOutputStreamSetup& setup = Foutput_streams[static_cast<size_t>(file)][index];
    setup.Encoder.reset(av::avcodec_alloc_context3(ACopy ? nullptr : ACodec));
    if (!setup.Encoder) throw FFmpegException("avcodec_alloc_context failed");
    // The encoder's private settings can be large (AAC's take over half a
    // megabyte) and the encoder makes them anew, with their defaults, when it
    // opens; its private options wait in the setup's dictionary until then.
    // A task waiting in a long list keeps none.
    FreeByHandle<TOptionsObjectHandle>(setup.Encoder->priv_data);
    setup.Codec = ACopy ? nullptr : ACodec;
    setup.StreamCopy = ACopy;
    setup.Encoder->codec_type = static_cast<AVMediaType>(AType);
    if (ACodec && !ACopy) setup.Encoder->codec_id = ACodec->id;
    setup.Encoder->thread_count = Fthread_count;

    TBitstreamFilterChain& pending = AType == AVMEDIA_TYPE_VIDEO   ? Fvideo_bitstream_filters
                                     : AType == AVMEDIA_TYPE_AUDIO ? Faudio_bitstream_filters
                                                                   : Fsubtitle_bitstream_filters;
    // The pending chain of this media type moves to the new stream. It is then cleared so the next
    // stream of the type starts with no filters.
    Fbitstream_filters[static_cast<size_t>(file)][index] = std::move(pending);
    pending.clear();

    // Grows the list so the slot that the New*Stream caller fills through Fnb_ocodecs++ exists.
    if (Fnb_ocodecs >= static_cast<int>(Foutput_codecs.size()))
        Foutput_codecs.resize(static_cast<size_t>(Fnb_ocodecs) + 1, nullptr);
    return setup.Encoder.get();
}

// The encoder named by the option, or the one the format and file name suggest.
static const AVCodec* GuessEncoder(TCustomFFmpeg& e, AVFormatContext* oc, const std::string& AName,
                                   AVMediaType AType, int AStrict, AVCodecID& AId) {
    // A named encoder must be found, or the engine's last error message is thrown. With no name,
    // the format and the output URL pick the codec id; when none is found, the result is a null
    // encoder with id NONE.
    const AVCodec* codec = nullptr;
    AId = AV_CODEC_ID_NONE;
    if (!AName.empty()) {
        if (!e.FindCodecByName(AName, AType, true, AStrict, codec)) throw FFmpegException(e.LastErrMsg());
        AId = codec->id;
        return codec;
    }
    AId = av::av_guess_codec(oc->oformat, nullptr, oc->url, nullptr, AType);
    return AId == AV_CODEC_ID_NONE ? nullptr : av::avcodec_find_encoder(AId);
}

void TCustomFFmpeg::NewVideoStream(AVFormatContext* oc) {
    const bool copy = Fvideo_stream_copy != 0;
    AVCodecID id = AV_CODEC_ID_NONE;
    const AVCodec* codec = copy ? nullptr
                                : GuessEncoder(*this, oc, Fvideo_codec_name, AVMEDIA_TYPE_VIDEO,
                                               CodecStrictness(AVMEDIA_TYPE_VIDEO), id);
    AVCodecContext* enc = NewEncoderContext(oc, AVMEDIA_TYPE_VIDEO, codec, copy);
    // avformat_new_stream appended the stream, so it is the last one.
    AVStream* st = oc->streams[oc->nb_streams - 1];
    TOutputStreamSetup& setup =
        Foutput_streams[static_cast<size_t>(CurrentOutputIndex(oc))][static_cast<size_t>(st->index)];
    if (Fvideo_codec_tag) enc->codec_tag = Fvideo_codec_tag;

    AVCodecContext* generic = FOptionsCodecContext(FOptions, AVMEDIA_TYPE_VIDEO);
    // Bit 1 forces a global header. A value of 0 lets the format's AVFMT_GLOBALHEADER decide, and
    // a value of 2 alone sets only the local-header flag. The generic video context carries the
    // same flags.
    if ((Fvideo_global_header & 1) ||
        (Fvideo_global_header == 0 && (oc->oformat->flags & AVFMT_GLOBALHEADER))) {
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (generic) generic->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (Fvideo_global_header & 2) {
        enc->flags2 |= AV_CODEC_FLAG2_LOCAL_HEADER;
        if (generic) generic->flags2 |= AV_CODEC_FLAG2_LOCAL_HEADER;
    }

    const AVRational sar = SampleAspect(Fframe_aspect_ratio, Fframe_width, Fframe_height);
    // A copied stream takes only the sample aspect from these options; the other fields come from
    // the input when the run copies it.
    if (copy) {
        enc->sample_aspect_ratio = st->sample_aspect_ratio = sar;
    } else {
        enc->codec_id = id;
        // Generic options are applied before the fields below, so the engine's own settings
        // override them; strict_std_compliance, tested for MJPEG, can come from here.
        ApplyFFCodecOptions(FOptions, enc, AVMEDIA_TYPE_VIDEO, OutParam(setup.Options),
                            AV_OPT_FLAG_VIDEO_PARAM | AV_OPT_FLAG_ENCODING_PARAM);
        // An unset or invalid rate becomes 25/1. An encoder with a fixed rate list gets the
        // nearest listed rate unless Fforce_fps is set. The time base is the inverse rate, for
        // example 1/25.
        AVRational rate = Fframe_rate.num > 0 && Fframe_rate.den > 0 ? Fframe_rate : AVRational{25, 1};
        if (codec && codec->supported_framerates && !Fforce_fps)
            rate = codec->supported_framerates[av::av_find_nearest_q_idx(rate, codec->supported_framerates)];
        enc->time_base = av_inv_q(rate);
        enc->framerate = rate;
        st->time_base = enc->time_base;
        enc->width = Fframe_width;
        enc->height = Fframe_height;
        enc->sample_aspect_ratio = st->sample_aspect_ratio = sar;
        enc->pix_fmt = static_cast<AVPixelFormat>(Fframe_pix_fmt);
        // A pixel format the encoder does not list falls back to its first listed one.
        // Fframe_pix_fmt is reset to -1 after each stream, and -1 is never listed, so an unset
        // format takes the encoder's first. MJPEG keeps yuv420p or yuv422p only under non-strict
        // compliance.
        if (codec && codec->pix_fmts) {
            bool listed = false;
            for (const AVPixelFormat* p = codec->pix_fmts; *p != AV_PIX_FMT_NONE; ++p)
                listed |= *p == enc->pix_fmt;
            bool mjpegKeeps = codec->id == AV_CODEC_ID_MJPEG && enc->strict_std_compliance < 0 &&
                              (enc->pix_fmt == AV_PIX_FMT_YUV420P || enc->pix_fmt == AV_PIX_FMT_YUV422P);
            if (!listed && !mjpegKeeps) enc->pix_fmt = codec->pix_fmts[0];
        }
        // A GOP size of 0 makes every frame a key frame.
        if (Fintra_only) enc->gop_size = 0;
        // The quality is the qscale in lambda units: qscale 2 gives 2*FF_QP2LAMBDA. Same-quality
        // mode with qscale 0 sets the flag with a global_quality of 0.
        if (Fvideo_qscale != 0 || Fsame_quality) {
            enc->flags |= AV_CODEC_FLAG_QSCALE;
            enc->global_quality = static_cast<int>(FF_QP2LAMBDA * Fvideo_qscale);
        }
        if (Fintra_matrix) enc->intra_matrix = CopyMatrix(*Fintra_matrix);
        if (Finter_matrix) enc->inter_matrix = CopyMatrix(*Finter_matrix);
        ParseRcOverride(enc, Fvideo_rc_override_string);
        // With no initial occupancy given, the buffer starts three quarters full, so 2000000 gives
        // 1500000; a zero buffer size leaves it at 0.
        if (!enc->rc_initial_buffer_occupancy) enc->rc_initial_buffer_occupancy = enc->rc_buffer_size * 3 / 4;
        // The precision is given in bits and the encoder counts from 8, so 8 gives 0 and 10 gives
        // 2.
        enc->intra_dc_precision = Fintra_dc_precision - 8;
        if (Fdo_psnr) enc->flags |= AV_CODEC_FLAG_PSNR;
        if (Fdo_pass == 1) enc->flags |= AV_CODEC_FLAG_PASS1;
        if (Fdo_pass == 2) enc->flags |= AV_CODEC_FLAG_PASS2;
    }

    // The codec list gets null for a copied stream or for an encoder that was not found. The
    // per-stream options below are reset so the next video stream starts from defaults.
    Foutput_codecs[static_cast<size_t>(Fnb_ocodecs++)] = codec;
    SetLanguage(st, Fvideo_language);
    Fvideo_disable = false;
    Fvideo_codec_name.clear();
    Fvideo_stream_copy = 0;
    Fframe_pix_fmt = -1;
}

// Does nothing when channels were given explicitly or the encoder lists no layouts, and keeps an
// exact match. Otherwise the choice is the first listed layout with the same count, else the
// largest with fewer channels, else the smallest with more. For example, 6 channels against mono
// and stereo gives stereo.
void TCustomFFmpeg::ClampChannelLayout(AVCodecContext* enc, const AVCodec* codec) {
    if (Faudio_channels_given || !codec || !codec->ch_layouts) return;
    const AVChannelLayout* best = nullptr;
    const int count = enc->ch_layout.nb_channels;
    for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l) {
        if (av::av_channel_layout_compare(l, &enc->ch_layout) == 0) return;
        if (l->nb_channels == count && (!best || best->nb_channels != count)) best = l;
    }
    if (!best)
        for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l)
            if (l->nb_channels < count && (!best || l->nb_channels > best->nb_channels)) best = l;
    if (!best)
        for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l)
            if (l->nb_channels > count && (!best || l->nb_channels < best->nb_channels)) best = l;
    if (!best) return;
    av::av_channel_layout_copy(&enc->ch_layout, best); // frees what the context held
    char name[128] = "";
    av::av_channel_layout_describe(&enc->ch_layout, name, sizeof name);
    Log(llWarning, Format("Requested channel layout unsupported using closest supported (%s)", name));
}

void TCustomFFmpeg::NewAudioStream(AVFormatContext* oc) {
    const bool copy = Faudio_stream_copy != 0;
    AVCodecID id = AV_CODEC_ID_NONE;
    const AVCodec* codec = copy ? nullptr
                                : GuessEncoder(*this, oc, Faudio_codec_name, AVMEDIA_TYPE_AUDIO,
                                               CodecStrictness(AVMEDIA_TYPE_AUDIO), id);
    AVCodecContext* enc = NewEncoderContext(oc, AVMEDIA_TYPE_AUDIO, codec, copy);
    AVStream* st = oc->streams[oc->nb_streams - 1];
    TOutputStreamSetup& setup =
        Foutput_streams[static_cast<size_t>(CurrentOutputIndex(oc))][static_cast<size_t>(st->index)];
    if (Faudio_codec_tag) enc->codec_tag = Faudio_codec_tag;
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) {
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (AVCodecContext* generic = FOptionsCodecContext(FOptions, AVMEDIA_TYPE_AUDIO))
            generic->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }

    // Built apart and copied in: the copy frees what the context held.
    TChannelLayout layout;
    // The mask is used only when its set bits equal the channel count. Mask 0x3 with 2 channels is
    // used as given; with 6 channels, the default 6-channel layout is taken instead. This applies
    // to copied streams too.
    if (Fchannel_layout && __builtin_popcountll(Fchannel_layout) == Faudio_channels)
        av::av_channel_layout_from_mask(layout.get(), Fchannel_layout);
    else
        av::av_channel_layout_default(layout.get(), Faudio_channels);
    av::av_channel_layout_copy(&enc->ch_layout, layout.get());
    enc->sample_rate = Faudio_sample_rate;

    if (!copy) {
        enc->codec_id = id;
        ApplyFFCodecOptions(FOptions, enc, AVMEDIA_TYPE_AUDIO, OutParam(setup.Options),
                            AV_OPT_FLAG_AUDIO_PARAM | AV_OPT_FLAG_ENCODING_PARAM);
        // The quality flag is set only for qscale values above -99999.
        if (Faudio_qscale > -99999) {
            enc->flags |= AV_CODEC_FLAG_QSCALE;
            enc->global_quality = static_cast<int>(FF_QP2LAMBDA * Faudio_qscale);
        }
        enc->sample_fmt = static_cast<AVSampleFormat>(Faudio_sample_fmt);
        if (codec && codec->sample_fmts) {
            bool listed = false;
            for (const AVSampleFormat* p = codec->sample_fmts; *p != AV_SAMPLE_FMT_NONE; ++p)
                listed |= *p == enc->sample_fmt;
            if (!listed) enc->sample_fmt = codec->sample_fmts[0];
        }
        // The nearest listed rate wins, and ties keep the earlier entry. For example, 44100
        // against 48000 and 32000 gives 48000, which differs by 3900 against 12100.
        if (codec && codec->supported_samplerates) {
            int best = 0;
            for (const int* r = codec->supported_samplerates; *r; ++r)
                if (!best || std::abs(*r - enc->sample_rate) < std::abs(best - enc->sample_rate)) best = *r;
            if (best != enc->sample_rate) {
                Log(llWarning,
                    Format("Requested sampling rate unsupported using closest supported (%d)", best));
                enc->sample_rate = best;
            }
        }
        // Runs after generic options and the sample format, so it sees the layout they may have
        // changed.
        ClampChannelLayout(enc, codec);
    }
    // One tick per sample, for example 1/44100. A rate of zero or less gives 1/1.
    enc->time_base = AVRational{1, enc->sample_rate > 0 ? enc->sample_rate : 1};
    st->time_base = enc->time_base;

    Foutput_codecs[static_cast<size_t>(Fnb_ocodecs++)] = codec;
    SetLanguage(st, Faudio_language);
    Faudio_disable = false;
    Faudio_codec_name.clear();
    Faudio_stream_copy = 0;
}

// Subtitle encoders are not guessed: with no name, the codec stays null. No generic options, time
// base or language beyond the pending one are set here.
void TCustomFFmpeg::NewSubtitleStream(AVFormatContext* oc) {
    const bool copy = Fsubtitle_stream_copy != 0;
    const AVCodec* codec = nullptr;
    if (!copy && !Fsubtitle_codec_name.empty() &&
        !FindCodecByName(Fsubtitle_codec_name, AVMEDIA_TYPE_SUBTITLE, true,
                         CodecStrictness(AVMEDIA_TYPE_SUBTITLE), codec))
        throw FFmpegException(FLastErrMsg);
    AVCodecContext* enc = NewEncoderContext(oc, AVMEDIA_TYPE_SUBTITLE, codec, copy);
    AVStream* st = oc->streams[oc->nb_streams - 1];
    if (Fsubtitle_codec_tag) enc->codec_tag = Fsubtitle_codec_tag;

    Foutput_codecs[static_cast<size_t>(Fnb_ocodecs++)] = codec;
    SetLanguage(st, Fsubtitle_language);
    Fsubtitle_disable = false;
    Fsubtitle_codec_name.clear();
    Fsubtitle_stream_copy = 0;
}
