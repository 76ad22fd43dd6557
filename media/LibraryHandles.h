#pragma once

#include <cstdint>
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
struct AVIOContext;
struct AVPacket;
struct AVChannelLayout;
struct AVSubtitle;
struct RDFTContext;
struct SDL_Overlay;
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
struct TIOContextFree {
    void operator()(AVIOContext* p) const; // its buffer, then the context; what opaque holds is the maker's
};
// Planes made by av_samples_alloc_array_and_samples: the samples, then the plane list.
struct TSamplesFree {
    void operator()(uint8_t** p) const;
};
struct TRdftFree {
    void operator()(RDFTContext* p) const;
};
struct TOverlayFree {
    void operator()(SDL_Overlay* p) const; // before SDL_Quit, on the play thread
};
struct TChannelLayoutClear {
    void operator()(AVChannelLayout& l) const; // a custom layout's channel map
};
struct TSubtitleClear {
    void operator()(AVSubtitle& s) const; // the rectangles and their pictures and texts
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
using TIOContextHandle = std::unique_ptr<AVIOContext, TIOContextFree>;
using TSamplesHandle = std::unique_ptr<uint8_t*, TSamplesFree>;
using TRdftHandle = std::unique_ptr<RDFTContext, TRdftFree>;
using TOverlayHandle = std::unique_ptr<SDL_Overlay, TOverlayFree>;

// A library structure held by value whose fields own memory: cleared with
// its holder. Not copyable; a move takes the fields and leaves the source
// empty. Library calls that fill or read it take get().
template <class T, class TClear> class TLibraryValue {
public:
    TLibraryValue() = default;
    TLibraryValue(const TLibraryValue&) = delete;
    TLibraryValue& operator=(const TLibraryValue&) = delete;
    TLibraryValue(TLibraryValue&& AOther) noexcept : FValue(std::exchange(AOther.FValue, T{})) {}
    TLibraryValue& operator=(TLibraryValue&& AOther) noexcept {
        if (this != &AOther) {
            reset();
            FValue = std::exchange(AOther.FValue, T{});
        }
        return *this;
    }
    ~TLibraryValue() { TClear{}(FValue); }

    void reset() {
        TClear{}(FValue);
        FValue = T{};
    }
    T* get() { return &FValue; }
    const T* get() const { return &FValue; }
    T& operator*() { return FValue; }
    const T& operator*() const { return FValue; }
    T* operator->() { return &FValue; }
    const T* operator->() const { return &FValue; }

private:
    T FValue{};
};

// Instantiated where the libraries' headers are in view.
using TChannelLayout = TLibraryValue<AVChannelLayout, TChannelLayoutClear>;
using TSubtitle = TLibraryValue<AVSubtitle, TSubtitleClear>;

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
