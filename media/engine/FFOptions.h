#pragma once

#include <string>
#include <vector>

extern "C" {
#include <libavutil/avutil.h>
}

#include "media/LibraryHandles.h"

// The option contexts of one engine: names without a setter of their own are
// written here. Generic options land on a codec context per media type, a
// format context and a scaler context; codec-private and muxer/demuxer-private
// options (libx264 "crf", mpeg "muxrate") are kept by name in dictionaries
// for the open calls, after their value was checked on their owner.
struct TFFOptions {
    std::vector<std::string> opt_names; // generic names set so far, in order
    TCodecContextHandle avcodec_opts[AVMEDIA_TYPE_NB];
    TOutputFormatHandle avformat_opts;
    TScalerHandle sws_opts; // made on first use (SwsOptions): it is large
    unsigned sws_flags = 0;
    TDictionaryHandle codec_private[AVMEDIA_TYPE_NB];
    TDictionaryHandle format_private;
};

void ClearFFOptions(TFFOptions& AOptions);
void AllocFFOptions(TFFOptions& AOptions, unsigned ASwsFlags);
void FreeFFOptions(TFFOptions& AOptions);
// The scaler options context, made with the flags AllocFFOptions was given
// when first asked for; null before AllocFFOptions or when it cannot be made.
SwsContext* SwsOptions(TFFOptions& AOptions);
bool SetFFOption(TFFOptions& AOptions, const std::string& AName, const std::string& AValue);
// Copies every generic option set so far from ASource to ATarget when the
// target knows it with all of AFlags.
void ApplyFFOptions(TFFOptions& AOptions, void* ATarget, void* ASource, int AFlags);

// The generic codec options context of a media type (null before AllocFFOptions).
inline AVCodecContext* FOptionsCodecContext(TFFOptions& AOptions, int AType) {
    return AType >= 0 && AType < AVMEDIA_TYPE_NB ? AOptions.avcodec_opts[AType].get() : nullptr;
}
// An encoder or decoder context of a media type takes the generic options set
// so far; the private ones of that type are added to APrivate for avcodec_open2.
void ApplyFFCodecOptions(TFFOptions& AOptions, AVCodecContext* ATarget, int AType, AVDictionary** APrivate,
                         int AFlags);
// A format context takes the generic format options; the private ones (muxer,
// demuxer, I/O) are added to APrivate for avformat_write_header or avformat_open_input.
void ApplyFFFormatOptions(TFFOptions& AOptions, AVFormatContext* ATarget, AVDictionary** APrivate,
                          int AFlags);
