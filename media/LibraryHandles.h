#pragma once

#include <memory>
#include <utility>

// One owning handle per library object the engine, prober and player hold:
// leaving scope frees it, so an error path needs no clean-up of its own. The
// deleters call through the loader's slots and do nothing once the libraries
// are unloaded (a static context freed at exit). A codec context is freed
// under CodecLock, as every codec open and close is. Declarations only, so
// headers that keep the libraries' headers out can hold handles.

extern "C" {
struct AVAudioFifo;
struct AVBSFContext;
struct AVCodecContext;
struct AVDictionary;
struct AVFilterGraph;
struct AVFilterInOut;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;
}

struct TInputFormatFree {
    void operator()(AVFormatContext* p) const; // CloseMediaInput
};
struct TOutputFormatFree {
    void operator()(AVFormatContext* p) const; // avformat_free_context; the file is closed apart
};
struct TCodecContextFree {
    void operator()(AVCodecContext* p) const;
};
struct TFilterGraphFree {
    void operator()(AVFilterGraph* p) const;
};
struct TFilterInOutFree {
    void operator()(AVFilterInOut* p) const; // the whole list
};
struct TScalerFree {
    void operator()(SwsContext* p) const;
};
struct TResamplerFree {
    void operator()(SwrContext* p) const;
};
struct TFrameFree {
    void operator()(AVFrame* p) const;
};
struct TPacketFree {
    void operator()(AVPacket* p) const;
};
struct TDictionaryFree {
    void operator()(AVDictionary* p) const;
};
struct TAudioFifoFree {
    void operator()(AVAudioFifo* p) const;
};
struct TBitstreamFilterFree {
    void operator()(AVBSFContext* p) const;
};
struct TOptionsObjectFree {
    void operator()(void* p) const; // av_opt_free, then av_free: a codec's private settings
};
struct TLibraryMemoryFree {
    void operator()(void* p) const; // av_free
};

using TInputFormatHandle = std::unique_ptr<AVFormatContext, TInputFormatFree>;
using TOutputFormatHandle = std::unique_ptr<AVFormatContext, TOutputFormatFree>;
using TCodecContextHandle = std::unique_ptr<AVCodecContext, TCodecContextFree>;
using TFilterGraphHandle = std::unique_ptr<AVFilterGraph, TFilterGraphFree>;
using TFilterInOutHandle = std::unique_ptr<AVFilterInOut, TFilterInOutFree>;
using TScalerHandle = std::unique_ptr<SwsContext, TScalerFree>;
using TResamplerHandle = std::unique_ptr<SwrContext, TResamplerFree>;
using TFrameHandle = std::unique_ptr<AVFrame, TFrameFree>;
using TPacketHandle = std::unique_ptr<AVPacket, TPacketFree>;
using TDictionaryHandle = std::unique_ptr<AVDictionary, TDictionaryFree>;
using TAudioFifoHandle = std::unique_ptr<AVAudioFifo, TAudioFifoFree>;
using TBitstreamFilterHandle = std::unique_ptr<AVBSFContext, TBitstreamFilterFree>;
using TOptionsObjectHandle = std::unique_ptr<void, TOptionsObjectFree>;
template <class T> using TLibraryMemory = std::unique_ptr<T, TLibraryMemoryFree>;

// For the library calls that take a T** and may free, replace or set it
// (avformat_open_input, av_dict_set, swr_alloc_set_opts2, av_dict_copy):
// av::av_dict_set(OutParam(dict), "key", "value", 0). The handle gets the
// pointer back at the end of the full expression; do not read the handle
// elsewhere in that expression.
template <class THandle> class TOutParam {
public:
    using pointer = typename THandle::pointer;
    explicit TOutParam(THandle& AOwner) : FOwner(AOwner), FRaw(AOwner.release()) {}
    TOutParam(const TOutParam&) = delete;
    TOutParam& operator=(const TOutParam&) = delete;
    ~TOutParam() { FOwner.reset(FRaw); }
    operator pointer*() { return &FRaw; }

private:
    THandle& FOwner;
    pointer FRaw;
};

template <class THandle> TOutParam<THandle> OutParam(THandle& AOwner) {
    return TOutParam<THandle>(AOwner);
}

// Frees an object a library structure keeps in a field of its own (a codec
// context's private settings) through its handle, and nulls the field.
template <class THandle> void FreeByHandle(typename THandle::pointer& APointer) {
    THandle owner(std::exchange(APointer, nullptr));
}
