/*
 * Deleters for the owning handles. Each one first checks that the loader's slot it calls is set,
 * so a handle freed after the libraries are unloaded does nothing. The library calls that take a
 * pointer to a pointer get the address of the deleter's own parameter, so the nulling they do
 * touches only that copy.
 */
#include "media/LibraryHandles.h"

#include "media/AVBindings.h"
#include "media/MediaIO.h"
#include "media/TFFmpegLoader.h"

#include <mutex>

void TInputFormatFree::operator()(AVFormatContext* p) const {
    // Going through CloseMediaInput means a file backend that MediaIO opened for this input is
    // closed along with the context.
    if (av::avformat_close_input) CloseMediaInput(&p);
}

void TOutputFormatFree::operator()(AVFormatContext* p) const {
    if (av::avformat_free_context) av::avformat_free_context(p);
}

void TCodecContextFree::operator()(AVCodecContext* p) const {
    if (!av::avcodec_free_context) return;
    // The lock is held across both the stats_in free and the context free, so no codec open or
    // close on another thread can run between them.
    std::lock_guard lock(CodecLock);
    // A second pass's statistics text is the user's to free.
    if (p && av::av_freep) av::av_freep(&p->stats_in);
    av::avcodec_free_context(&p);
}

void TFilterGraphFree::operator()(AVFilterGraph* p) const {
    if (av::avfilter_graph_free) av::avfilter_graph_free(&p);
}

void TFilterInOutFree::operator()(AVFilterInOut* p) const {
    if (av::avfilter_inout_free) av::avfilter_inout_free(&p);
}

void TScalerFree::operator()(SwsContext* p) const {
    if (av::sws_freeContext) av::sws_freeContext(p);
}

void TResamplerFree::operator()(SwrContext* p) const {
    if (av::swr_free) av::swr_free(&p);
}

void TFrameFree::operator()(AVFrame* p) const {
    if (av::av_frame_free) av::av_frame_free(&p);
}

void TPacketFree::operator()(AVPacket* p) const {
    if (av::av_packet_free) av::av_packet_free(&p);
}

void TDictionaryFree::operator()(AVDictionary* p) const {
    if (av::av_dict_free) av::av_dict_free(&p);
}

void TAudioFifoFree::operator()(AVAudioFifo* p) const {
    if (av::av_audio_fifo_free) av::av_audio_fifo_free(p);
}

void TBitstreamFilterFree::operator()(AVBSFContext* p) const {
    if (av::av_bsf_free) av::av_bsf_free(&p);
}

void TOptionsObjectFree::operator()(void* p) const {
    // Both slots are needed. av_opt_free releases what the object's options hold and av_free
    // releases the object, so if either slot is missing neither is called.
    if (!av::av_opt_free || !av::av_free) return;
    av::av_opt_free(p);
    av::av_free(p);
}

void TLibraryMemoryFree::operator()(void* p) const {
    if (av::av_free) av::av_free(p);
}

void TIOContextFree::operator()(AVIOContext* p) const {
    // The buffer goes first, through the context's field, because after avio_context_free that
    // field can no longer be read.
    if (!p || !av::avio_context_free || !av::av_freep) return;
    // The library may have replaced the buffer it was given: free the one it holds.
    av::av_freep(&p->buffer);
    av::avio_context_free(&p);
}

void TSamplesFree::operator()(uint8_t** p) const {
    if (!p || !av::av_free) return;
    // p[0] is the one block that holds every plane's samples, so freeing it frees them all; p
    // itself is only the list of plane pointers.
    av::av_free(p[0]);
    av::av_free(p);
}

void TRdftFree::operator()(RDFTContext* p) const {
    if (p && av::av_rdft_end) av::av_rdft_end(p);
}

void TOverlayFree::operator()(SDL_Overlay* p) const {
    if (p && sdl::SDL_FreeYUVOverlay) sdl::SDL_FreeYUVOverlay(p);
}

// Only the memory the fields own is released; the holder then sets the structure back to T{} where
// it needs to.
void TChannelLayoutClear::operator()(AVChannelLayout& l) const {
    if (av::av_channel_layout_uninit) av::av_channel_layout_uninit(&l);
}

void TSubtitleClear::operator()(AVSubtitle& s) const {
    if (av::avsubtitle_free) av::avsubtitle_free(&s);
}
