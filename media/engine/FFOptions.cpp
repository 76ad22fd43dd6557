#include "media/engine/FFOptions.h"

#include <map>
#include <mutex>

#include "media/AVBindings.h"
#include "media/LibraryHandles.h"
#include "media/TFFLogger.h"
#include "media/engine/EngineText.h"

namespace {

// Option flags that mark a codec option as one of a media type's, in the
// library's order of media types.
const int OptionTypeFlags[AVMEDIA_TYPE_NB] = {AV_OPT_FLAG_VIDEO_PARAM, AV_OPT_FLAG_AUDIO_PARAM, 0,
                                              AV_OPT_FLAG_SUBTITLE_PARAM, 0};

void LogInvalid(const std::string& AName, const std::string& AValue) {
    av::av_log(nullptr, AV_LOG_ERROR, "Invalid value \"%s\" for option \"%s\"\n", AValue.c_str(),
               AName.c_str());
}

// The codec whose private class is ACls.
const AVCodec* CodecOfClass(const AVClass* ACls) {
    void* it = nullptr;
    while (const AVCodec* c = av::av_codec_iterate(&it))
        if (c->priv_class == ACls) return c;
    return nullptr;
}

// Checks a private value on a scratch object of its owner: 0 when the value
// is accepted, -1 when refused.
int CheckCodecPrivate(const AVCodec* ACodec, const std::string& AName, const std::string& AValue) {
    TCodecContextHandle ctx(av::avcodec_alloc_context3(ACodec));
    if (!ctx) return 0;
    int ret = ctx->priv_data ? av::av_opt_set(ctx->priv_data, AName.c_str(), AValue.c_str(), 0) : 0;
    return ret < 0 ? -1 : 0;
}

int CheckFormatPrivate(const AVClass* ACls, const std::string& AName, const std::string& AValue) {
    void* it = nullptr;
    while (const AVOutputFormat* f = av::av_muxer_iterate(&it)) {
        if (f->priv_class != ACls) continue;
        TOutputFormatHandle oc;
        const int r = av::avformat_alloc_output_context2(OutParam(oc), f, nullptr, nullptr);
        if (r < 0 || !oc) return 0;
        int ret = oc->priv_data ? av::av_opt_set(oc->priv_data, AName.c_str(), AValue.c_str(), 0) : 0;
        return ret < 0 ? -1 : 0;
    }
    // Demuxer and I/O options are checked when the input opens.
    return 0;
}

// Where a private option goes: the codec dictionary of a media type, the
// format dictionary, or nowhere (Result -1: every owner refused the value;
// 0: no owner knows the name).
struct TPrivateChoice {
    int Result = 0;
    int CodecType = -1; // with Result 1: a codec type, or -1 for the formats
};

// Searches the private options of every codec and format. Several owners may
// share a name with different meanings ("preset" of libx264 and libsvtav1):
// the value is kept when one of them accepts it.
TPrivateChoice FindPrivateOwner(const std::string& AName, const std::string& AValue) {
    bool known = false;
    {
        const AVClass* root = av::avcodec_get_class();
        void* it = nullptr;
        while (const AVClass* child = av::av_opt_child_class_iterate(root, &it)) {
            if (!av::av_opt_find(&child, AName.c_str(), nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ)) continue;
            const AVCodec* owner = CodecOfClass(child);
            if (!owner) continue;
            known = true;
            if (CheckCodecPrivate(owner, AName, AValue) < 0) continue;
            return {1, owner->type >= 0 && owner->type < AVMEDIA_TYPE_NB ? owner->type : AVMEDIA_TYPE_VIDEO};
        }
    }
    {
        const AVClass* root = av::avformat_get_class();
        void* it = nullptr;
        while (const AVClass* child = av::av_opt_child_class_iterate(root, &it)) {
            if (!av::av_opt_find(&child, AName.c_str(), nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ)) continue;
            known = true;
            if (CheckFormatPrivate(child, AName, AValue) < 0) continue;
            return {1, -1};
        }
    }
    return {known ? -1 : 0, -1};
}

// The search walks every codec and format, and a preset sets a score of
// private options for every file added: each name and value is searched
// once per loaded library set (the class of the codec contexts tells the
// sets apart).
TPrivateChoice CachedPrivateOwner(const std::string& AName, const std::string& AValue) {
    static std::mutex& lock = *new std::mutex; // never destroyed: used until the process ends
    static std::map<std::string, TPrivateChoice> found;
    static const AVClass* librarySet = nullptr;
    constexpr size_t MaxEntries = 4096;
    const std::string key = AName + '\0' + AValue;
    {
        std::lock_guard guard(lock);
        if (librarySet != av::avcodec_get_class()) {
            found.clear();
            librarySet = av::avcodec_get_class();
        }
        if (auto it = found.find(key); it != found.end()) return it->second;
    }
    const TPrivateChoice choice = FindPrivateOwner(AName, AValue);
    std::lock_guard guard(lock);
    if (found.size() >= MaxEntries) found.clear();
    found.emplace(key, choice);
    return choice;
}

// Returns 1 when the value was kept, -1 when every owner refused it, 0 when
// no owner knows the name.
int SetPrivateOption(TFFOptions& AOptions, const std::string& AName, const std::string& AValue) {
    const TPrivateChoice choice = CachedPrivateOwner(AName, AValue);
    if (choice.Result == 1)
        av::av_dict_set(choice.CodecType >= 0 ? OutParam(AOptions.codec_private[choice.CodecType])
                                              : OutParam(AOptions.format_private),
                        AName.c_str(), AValue.c_str(), 0);
    return choice.Result;
}

} // namespace

void ClearFFOptions(TFFOptions& AOptions) {
    AOptions = TFFOptions();
}

void AllocFFOptions(TFFOptions& AOptions, unsigned ASwsFlags) {
    FreeFFOptions(AOptions);
    for (int t = 0; t < AVMEDIA_TYPE_NB; ++t) {
        AOptions.avcodec_opts[t].reset(av::avcodec_alloc_context3(nullptr));
        if (AOptions.avcodec_opts[t]) AOptions.avcodec_opts[t]->codec_type = static_cast<AVMediaType>(t);
    }
    AOptions.avformat_opts.reset(av::avformat_alloc_context());
    AOptions.sws_flags = ASwsFlags;
}

SwsContext* SwsOptions(TFFOptions& AOptions) {
    if (!AOptions.sws_opts && AOptions.avcodec_opts[AVMEDIA_TYPE_VIDEO]) {
        AOptions.sws_opts.reset(av::sws_alloc_context());
        if (AOptions.sws_opts)
            av::av_opt_set_int(AOptions.sws_opts.get(), "sws_flags", AOptions.sws_flags, 0);
    }
    return AOptions.sws_opts.get();
}

void FreeFFOptions(TFFOptions& AOptions) {
    for (int t = 0; t < AVMEDIA_TYPE_NB; ++t) {
        AOptions.avcodec_opts[t].reset();
        AOptions.codec_private[t].reset();
    }
    AOptions.avformat_opts.reset();
    AOptions.sws_opts.reset();
    AOptions.format_private.reset();
    AOptions.opt_names.clear();
}

bool SetFFOption(TFFOptions& AOptions, const std::string& AName, const std::string& AValue) {
    if (EngineText::Trim(AName).empty() || EngineText::Trim(AValue).empty()) return false;
    if (!AOptions.avcodec_opts[AVMEDIA_TYPE_VIDEO]) return false;
    const char* name = AName.c_str();
    const char* value = AValue.c_str();
    const AVOption* found = nullptr;
    int ret = 0;

    for (int t = 0; t < AVMEDIA_TYPE_NB && ret >= 0; ++t) {
        // "b" is the video bit rate, as it always was ("ab" is the audio's),
        // though the libraries now let it reach audio encoders too.
        if (AName == "b" && t != AVMEDIA_TYPE_VIDEO) continue;
        const AVOption* o = av::av_opt_find(AOptions.avcodec_opts[AVMEDIA_TYPE_VIDEO].get(), name, nullptr,
                                            OptionTypeFlags[t], 0);
        if (o) {
            found = o;
            ret = av::av_opt_set(AOptions.avcodec_opts[t].get(), name, value, 0);
        }
    }
    if (!found && AOptions.avformat_opts) {
        found = av::av_opt_find(AOptions.avformat_opts.get(), name, nullptr, 0, 0);
        if (found) ret = av::av_opt_set(AOptions.avformat_opts.get(), name, value, 0);
    }
    if (!found) {
        const AVClass* scaler = av::sws_get_class();
        found = av::av_opt_find(&scaler, name, nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ);
        if (found) ret = SwsOptions(AOptions) ? av::av_opt_set(AOptions.sws_opts.get(), name, value, 0) : -1;
    }
    if (!found) {
        int priv = SetPrivateOption(AOptions, AName, AValue);
        if (priv < 0) {
            LogInvalid(AName, AValue);
            return false;
        }
        if (priv > 0) return true;
    }
    if (!found && AName.size() > 1) {
        int type = AName[0] == 'a'   ? AVMEDIA_TYPE_AUDIO
                   : AName[0] == 'v' ? AVMEDIA_TYPE_VIDEO
                   : AName[0] == 's' ? AVMEDIA_TYPE_SUBTITLE
                                     : -1;
        if (type >= 0) {
            found = av::av_opt_find(AOptions.avcodec_opts[type].get(), name + 1, nullptr,
                                    OptionTypeFlags[type], 0);
            if (found) ret = av::av_opt_set(AOptions.avcodec_opts[type].get(), name + 1, value, 0);
        }
    }
    if (found && ret < 0) {
        LogInvalid(AName, AValue);
        return false;
    }
    if (!found) return false;
    AOptions.opt_names.emplace_back(found->name);
    if (AOptions.avcodec_opts[AVMEDIA_TYPE_VIDEO]->debug ||
        (AOptions.avformat_opts && AOptions.avformat_opts->debug))
        GetFFLogger()->SetLogLevel(llDebug);
    return true;
}

void ApplyFFOptions(TFFOptions& AOptions, void* ATarget, void* ASource, int AFlags) {
    if (!ATarget || !ASource) return;
    for (const std::string& name : AOptions.opt_names) {
        TLibraryMemory<uint8_t> text;
        const int r = av::av_opt_get(ASource, name.c_str(), 0, OutParam(text));
        if (r < 0 || !text) continue;
        const AVOption* o = av::av_opt_find(ATarget, name.c_str(), nullptr, 0, 0);
        if (o && (o->flags & AFlags) == AFlags)
            av::av_opt_set(ATarget, name.c_str(), reinterpret_cast<char*>(text.get()), 0);
    }
}

void ApplyFFCodecOptions(TFFOptions& AOptions, AVCodecContext* ATarget, int AType, AVDictionary** APrivate,
                         int AFlags) {
    AVCodecContext* source = FOptionsCodecContext(AOptions, AType);
    if (!source) return;
    ApplyFFOptions(AOptions, ATarget, source, AFlags);
    if (APrivate) av::av_dict_copy(APrivate, AOptions.codec_private[AType].get(), 0);
}

void ApplyFFFormatOptions(TFFOptions& AOptions, AVFormatContext* ATarget, AVDictionary** APrivate,
                          int AFlags) {
    if (!AOptions.avformat_opts) return;
    ApplyFFOptions(AOptions, ATarget, AOptions.avformat_opts.get(), AFlags);
    if (APrivate) av::av_dict_copy(APrivate, AOptions.format_private.get(), 0);
}
