/*
 * Copies an open format context's format, file size, timing, metadata, streams and programs into a
 * TProbeSnapshot, so reports can be made from the copy. TakeProbeSnapshot walks the context once.
 * Codec names and descriptions need a temporary codec context per stream, so they are filled
 * either at once or later by DescribeStreams, which also sets Described. MetadataLookup and
 * CreationTimeSeconds read the copied metadata lists.
 */
#include "media/prober/TProbeSnapshot.h"

#include "media/AVBindings.h"
#include "media/BoundedFileIO.h"
#include "media/DisplayOrientation.h"
#include "media/LibraryHandles.h"
#include "media/MediaUtils.h"
#include "media/UnicodeFileName.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <memory>

#include <strings.h>

namespace {

TMetadataList CopyMetadata(const AVDictionary* dict) {
    TMetadataList list;
    const AVDictionaryEntry* e = nullptr;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, so passing the previous entry
    // walks the whole dictionary in order; a null value is stored as an empty string.
    while ((e = av::av_dict_get(dict, "", e, AV_DICT_IGNORE_SUFFIX)))
        list.emplace_back(e->key, e->value ? e->value : "");
    return list;
}

// A denominator of 0 takes the numerator, or 1 when that is 0 too.
AVRational RepairedTimeBase(AVRational tb) {
    // Example: {1000, 0} becomes {1000, 1000}, which is 1, and {0, 0} becomes {0, 1}, so later
    // divisions by den never divide by zero.
    if (tb.den == 0) tb.den = tb.num != 0 ? tb.num : 1;
    return tb;
}

// The codec's name and the library's description: both want a codec
// context, so a temporary one over the parameters.
void DescribeCodec(const AVCodecParameters* par, TProbeStream& s) {
    TCodecContextHandle ctx(av::avcodec_alloc_context3(nullptr));
    // If allocation or the copy fails, the stream's CodecName and Description stay empty.
    if (!ctx || av::avcodec_parameters_to_context(ctx.get(), par) < 0) return;
    s.CodecName = CodecNameText(ctx.get(), false);
    char text[256] = {};
    // The buffer starts zeroed, and avcodec_string truncates its text to the buffer's 256 bytes.
    av::avcodec_string(text, sizeof text, ctx.get(), 0);
    s.Description = text;
}

} // namespace

// The lengths are compared first, so a key that is only a prefix of AKey never matches; the first
// matching entry wins.
std::string MetadataLookup(const TMetadataList& AList, const std::string& AKey, const std::string& ADefault) {
    // Keys compare without case, as the libraries' own lookup does: Matroska
    // stores its tags in capitals ("COPYRIGHT", "ARTIST").
    for (const auto& [key, value] : AList)
        if (key.size() == AKey.size() && strncasecmp(key.c_str(), AKey.c_str(), key.size()) == 0)
            return value;
    return ADefault;
}

int64_t CreationTimeSeconds(const TMetadataList& AList) {
    const std::string text = MetadataLookup(AList, "creation_time");
    std::tm t{};
    // Reads a date, then 'T' or a space, then a time; anything after the seconds (fractions, a
    // zone) is ignored. A date alone gives midnight, because t starts zeroed; fewer than three
    // fields gives 0.
    if (std::sscanf(text.c_str(), "%d-%d-%d%*[T ]%d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                    &t.tm_min, &t.tm_sec) < 3)
        return 0;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // timegm reads the fields as UTC.
    return int64_t(timegm(&t));
}

TProbeSnapshot TakeProbeSnapshot(const AVFormatContext* AContext, bool ADescribe) {
    TProbeSnapshot info;
    const AVFormatContext* fc = AContext;
    info.FileName = FileNameFromURL(fc->url ? fc->url : "");
    if (fc->iformat) {
        info.FormatName = fc->iformat->name ? fc->iformat->name : "";
        info.FormatLongName = fc->iformat->long_name ? fc->iformat->long_name : "";
        info.ShowIds = (fc->iformat->flags & AVFMT_SHOW_IDS) != 0;
    }
    // avio_size is negative when there is no I/O context or its size is unknown. A positive size,
    // or any bounded reader, is kept as is; otherwise the size by name is used when known, else
    // the negative value.
    const int64_t ioSize = fc->pb ? av::avio_size(fc->pb) : -1;
    // A file read through the door is not looked at by name here: that would
    // wait on its mount without a bound.
    if (ioSize > 0 || IsBoundedFileIO(fc->pb))
        info.FileSize = ioSize;
    else if (!info.FileName.empty() && GetFileSizeByName(info.FileName) >= 0)
        info.FileSize = GetFileSizeByName(info.FileName);
    else
        info.FileSize = ioSize;
    info.StartTime = fc->start_time;
    info.Duration = fc->duration;
    info.BitRate = fc->bit_rate;
    info.Metadata = CopyMetadata(fc->metadata);

    // One record per stream, in context order, so snapshot index i is context stream i;
    // DescribeStreams relies on this.
    for (unsigned i = 0; i < fc->nb_streams; ++i) {
        const AVStream* st = fc->streams[i];
        const AVCodecParameters* par = st->codecpar;
        TProbeStream s;
        s.Type = par->codec_type;
        s.Id = st->id;
        s.Metadata = CopyMetadata(st->metadata);
        s.Language = MetadataLookup(s.Metadata, "language");
        s.TimeBase = RepairedTimeBase(st->time_base);
        s.StartTime = st->start_time;
        s.Duration = st->duration;
        s.BitRate = par->bit_rate;
        s.Channels = par->ch_layout.nb_channels;
        s.SampleRate = par->sample_rate;
        s.Width = par->width;
        s.Height = par->height;
        // SampleFormat and PixFmt stay -1 for the other stream types.
        if (par->codec_type == AVMEDIA_TYPE_AUDIO)
            s.SampleFormat = par->format;
        else if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
            s.PixFmt = par->format;
            s.Orientation = StreamOrientation(st);
        }
        s.StreamAspect = st->sample_aspect_ratio;
        s.CodecAspect = par->sample_aspect_ratio;
        s.AvgFrameRate = st->avg_frame_rate;
        s.RealFrameRate = st->r_frame_rate;
        s.CodecTimeBase = av::av_stream_get_codec_timebase(st);
        info.Streams.push_back(std::move(s));
    }
    for (unsigned i = 0; i < fc->nb_programs; ++i) {
        const AVProgram* p = fc->programs[i];
        TProbeProgram program;
        program.Id = p->id;
        program.Metadata = CopyMetadata(p->metadata);
        // Indexes at or past nb_streams are dropped, so each program lists only streams that
        // exist.
        for (unsigned k = 0; k < p->nb_stream_indexes; ++k)
            if (p->stream_index[k] < fc->nb_streams) program.Streams.push_back(int(p->stream_index[k]));
        info.Programs.push_back(std::move(program));
    }
    if (ADescribe) DescribeStreams(fc, info);
    return info;
}

void DescribeStreams(const AVFormatContext* AContext, TProbeSnapshot& AInfo) {
    // Stops at the shorter of the two lists, so neither is indexed past its end when their counts
    // differ.
    for (size_t i = 0; i < AInfo.Streams.size() && i < AContext->nb_streams; ++i)
        DescribeCodec(AContext->streams[i]->codecpar, AInfo.Streams[i]);
    AInfo.Described = true;
}
