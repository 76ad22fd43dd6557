/*
 * Seeks and decodes single video frames from the file the base prober opened, keeps the latest
 * frame in a reusable buffer, and converts it to a bitmap on request. A decode first resolves its
 * stream (CheckDecodeIndex), then opens or reuses the decoder for that stream (OpenDecoder). It
 * then runs the receive, read and send loop until StoreFrame copies a frame into FPicture, with
 * its time rescaled to microseconds from the stream's start. Seek turns microseconds into units of
 * the stream chosen in UpdateFileInfo, flushes the decoder, and clears the held frame and the end
 * flag. The previous-frame methods combine backward seeks with forward decodes, and fall back on
 * FLastPTS and FLastPos when the held frame lacks a time or a position.
 */
#include "media/prober/TAVProbe.h"

#include "media/AVBindings.h"
#include "media/TFFmpegLoader.h"

#include <cinttypes>
#include <cstdio>
#include <mutex>
#include <strings.h>

namespace {

constexpr AVRational kMicroseconds{1, 1000000};
// DecodePreviousKeyFrame doubles its step back per attempt and gives up after
// this many: enough to cross any GOP of a file of days, never an endless loop.
constexpr int kPreviousKeyFrameAttempts = 16;

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into a 512-byte stack buffer; vsnprintf cuts longer text at 511 characters and still
// terminates it.
std::string Printf(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

} // namespace

TAVProbe::TAVProbe() = default;

TAVProbe::~TAVProbe() {
    // The qualified call binds to this class's CloseFile, which resets the decode state and then
    // chains to the base close.
    TAVProbe::CloseFile();
}

void TAVProbe::CloseFile() {
    // The decode state is reset before the base class drops the context, so nothing here is left
    // describing a closed file.
    FSeekIndex = -1;
    FStartTime = -1;
    FDecodeIndex = -1;
    FEOF = false;
    ResetPicture();
    FLastPTS = AV_NOPTS_VALUE;
    FLastPos = -1;
    // CloseDecoder also clears FCodecIndex and FDraining, so the next Decode opens a fresh
    // decoder.
    CloseDecoder();
    ClearRGBContext(FRGBContext);
    // Nothing of the libraries outlives the file, so a closed prober never
    // keeps them loaded.
    FPictureBuffer.reset();
    FPicture.Buffer = nullptr;
    FPicture.Size = 0;
    // OpenDecoder allocates the frame and packet again when they are next needed.
    FFrame.reset();
    FPacket.reset();
    TCustomAVProbe::CloseFile();
}

void TAVProbe::UpdateFileInfo() {
    // The base call rebuilds the snapshot and stream counts; the seek settings below are only set
    // while a file is open.
    TCustomAVProbe::UpdateFileInfo();
    if (!FFileHandle) return;
    // Seeks are measured in the first video stream, else the first audio stream, else none (-1),
    // in which case the file's own start time is used.
    FSeekIndex = FFirstVideoStreamIndex >= 0 ? FFirstVideoStreamIndex : FFirstAudioStreamIndex;
    const int64_t start = FSeekIndex >= 0 ? Info().Streams[size_t(FSeekIndex)].StartTime : Info().StartTime;
    // FStartTime is in that stream's units, and 0 when unknown. Seek adds it to every time target,
    // so a caller's 0 means the stream's first moment.
    FStartTime = start == AV_NOPTS_VALUE ? 0 : start;
}

int64_t TAVProbe::Position() const {
    // Only a context this prober opened is asked. Seeking 0 bytes from SEEK_CUR reports the byte
    // position without moving it.
    if (!FFileHandle || !FOwnHandle || !FFileHandle->pb) return -1;
    return av::avio_seek(FFileHandle->pb, 0, SEEK_CUR);
}

void TAVProbe::ResetPicture() {
    // The buffer is kept for the next frame.
    uint8_t* buffer = FPicture.Buffer;
    const int32_t size = FPicture.Size;
    FPicture = TFrameInfo();
    FPicture.Buffer = buffer;
    FPicture.Size = size;
}

void TAVProbe::CloseDecoder() {
    // Freeing the context drops any frames it held back; FCodecIndex of -1 makes OpenDecoder open
    // again.
    FCodec.reset();
    FCodecIndex = -1;
    FDraining = false;
}

// Stills: the image2 demuxer and the image pipes (png_pipe ...) a single
// picture is probed as.
bool TAVProbe::IsStill() const {
    const std::string name = FormatName();
    // The test is case-insensitive. For example, "png_pipe" (8 characters) ends in "_pipe" and
    // matches, while a name that is exactly "_pipe" does not, because the length must exceed 5.
    return strcasecmp(name.c_str(), "image2") == 0 ||
           (name.size() > 5 && strcasecmp(name.c_str() + name.size() - 5, "_pipe") == 0);
}

// The checks run in order (no file, an adopted context, a still), and each failure leaves its
// reason in LastErrMsg.
bool TAVProbe::CanSeek() {
    if (!FFileHandle) {
        ReportProblem(llWarning, "file not loaded.");
        return false;
    }
    if (!FOwnHandle) {
        ReportProblem(llWarning, "file cannot be seeked, handle is readonly.");
        return false;
    }
    if (IsStill()) {
        ReportProblem(llInfo, "\"image2\" format cannot to be seeked.");
        return false;
    }
    return true;
}

bool TAVProbe::Seek(int64_t APTS, TSeekFlags ASeekFlags) {
    if (!CanSeek()) return false;
    AVFormatContext* fc = FFileHandle;
    // Traces only: they must not replace the reason of a failure in LastErrMsg.
    if (fc->pb) GetFFLogger()->Log(this, llDebug, "currunt position %" PRId64 " bytes", Position());

    // Negative times clamp to 0. Byte targets skip the conversion. For example, 2,000,000 µs in a
    // stream with time base 1/90000 becomes 180000, and a start of 3600 makes the target 183600.
    int64_t target = APTS < 0 ? 0 : APTS;
    if (!ASeekFlags.Contains(TSeekFlag::sfByte)) {
        if (FSeekIndex >= 0)
            target = av::av_rescale_q(target, kMicroseconds, Info().Streams[size_t(FSeekIndex)].TimeBase);
        if (FStartTime > 0) target += FStartTime;
    }
    // The flush comes before the seek, so frames decoded before it are not returned after it. An
    // earlier end or drain no longer applies.
    if (FCodec) av::avcodec_flush_buffers(FCodec.get());
    FDraining = false;
    FEOF = false;
    ResetPicture();

    int err;
    const AVInputFormat* format = fc->iformat;
    if (APTS <= 0 && !ASeekFlags.Contains(TSeekFlag::sfByte) && format &&
        (format->flags & AVFMT_TS_DISCONT) && !(format->flags & AVFMT_NO_BYTE_SEEK)) {
        // MPEG program and transport streams seek by decoding time, which
        // with B-frames lies before the first picture's time: a seek to that
        // time lands on the second group. The start is the first byte.
        err = av::av_seek_frame(fc, -1, 0, AVSEEK_FLAG_BYTE | AVSEEK_FLAG_BACKWARD);
    } else if (APTS > 0) {
        // A positive time seeks with the caller's flags unchanged.
        err = av::av_seek_frame(fc, FSeekIndex, target, SeekFlagsToInt(ASeekFlags));
    } else {
        // At the start, the key frame at or before the target is preferred. If that fails, the
        // seek is retried without sfBackward so it can land on a later key frame.
        err = av::av_seek_frame(fc, FSeekIndex, target, SeekFlagsToInt(ASeekFlags + TSeekFlag::sfBackward));
        if (err < 0)
            err =
                av::av_seek_frame(fc, FSeekIndex, target, SeekFlagsToInt(ASeekFlags - TSeekFlag::sfBackward));
    }
    bool result = true;
    if (err < 0) {
        // Time targets are printed in seconds; for example, APTS 1500000 reads 1.500.
        ReportProblem(llError,
                      ASeekFlags.Contains(TSeekFlag::sfByte)
                          ? Printf("could not seek to position %" PRId64 " bytes", APTS)
                          : Printf("could not seek to position %0.3f seconds", double(APTS) / 1000000));
        result = false;
    }
    // Even a successful seek that lands at the end of the stream returns false and sets FEOF, so
    // Decode then reports the end at once until another seek.
    if (fc->pb) {
        GetFFLogger()->Log(this, llDebug, "seek to position %" PRId64 " bytes", Position());
        if (av::avio_feof(fc->pb)) {
            if (err >= 0) ReportProblem(llInfo, "stream eof reached.");
            FEOF = true;
            return false;
        }
    }
    return result;
}

int TAVProbe::CheckDecodeIndex(int AStreamIndex) {
    if (!FFileHandle) {
        ReportProblem(llWarning, "file not loaded.");
        return -1;
    }
    if (!FOwnHandle) {
        ReportProblem(llWarning, "file cannot be seeked, handle is readonly.");
        return -1;
    }
    // A negative index means the stream decoded last, else the first video stream. A valid index
    // that is not video is refused.
    int index = AStreamIndex;
    if (index < 0) {
        index = FDecodeIndex >= 0 ? FDecodeIndex : FFirstVideoStreamIndex;
        if (index < 0) {
            ReportProblem(llError, "no video stream.");
            return -1;
        }
    } else if (index >= FStreamCount) {
        ReportProblem(llError, Printf("stream index #%d is invalid.", index));
        return -1;
    } else if (Info().Streams[size_t(index)].Type != AVMEDIA_TYPE_VIDEO) {
        ReportProblem(llError, Printf("stream #%d is not video stream.", index));
        return -1;
    }
    // Switching streams drops the held frame, so the previous-frame searches never compare times
    // from different streams.
    if (index != FDecodeIndex) {
        ResetPicture();
        FDecodeIndex = index;
    }
    return index;
}

bool TAVProbe::OpenDecoder(int AIndex) {
    const AVStream* st = FFileHandle->streams[AIndex];
    const AVCodecParameters* par = st->codecpar;
    // The size is checked before the cached decoder is reused, so a stream with no frame size is
    // refused every time.
    if (par->width <= 0 || par->height <= 0) {
        ReportProblem(llError, "frame size of codec is invalid.");
        return false;
    }
    // The decoder is reused only for the same stream index; any other index closes it and opens a
    // new one.
    if (FCodec && FCodecIndex == AIndex) return true;
    CloseDecoder();
    if (!FFrame) FFrame.reset(av::av_frame_alloc());
    if (!FPacket) FPacket.reset(av::av_packet_alloc());
    const AVCodec* codec = av::avcodec_find_decoder(par->codec_id);
    if (!codec) {
        ReportProblem(llError, Printf("Unsupported codec (id=%d) for input file stream #%d",
                                      int(par->codec_id), AIndex));
        return false;
    }
    TCodecContextHandle ctx(av::avcodec_alloc_context3(codec));
    // A failed allocation of the context, frame or packet is reported as ENOMEM under the same
    // open error. The handle frees the context on every failure path.
    int err = ctx && FFrame && FPacket ? av::avcodec_parameters_to_context(ctx.get(), par) : AVERROR(ENOMEM);
    if (err >= 0) {
        // Setting pkt_timebase tells the decoder which units the packet times are in.
        ctx->pkt_timebase = Info().Streams[size_t(AIndex)].TimeBase;
        // One thread: a single frame at a time, and no frame-thread delay.
        ctx->thread_count = 1;
        // CodecLock serialises the open with every other holder of that lock.
        std::lock_guard lock(CodecLock);
        err = av::avcodec_open2(ctx.get(), codec, nullptr);
    }
    if (err < 0) {
        ReportProblem(llError, Printf("Error while opening codec for input file stream #%d", AIndex));
        return false;
    }
    FCodec = std::move(ctx);
    FCodecIndex = AIndex;
    return true;
}

bool TAVProbe::Decode(int AStreamIndex) {
    const int index = CheckDecodeIndex(AStreamIndex);
    if (index < 0) return false;
    // A still has one picture, so once it is ready, further calls keep returning it without
    // reading.
    if (FPicture.Ready && IsStill()) return true; // a still picture is decoded once
    if (FEOF) {
        ReportProblem(llInfo, "stream eof reached.");
        return false;
    }
    if (!OpenDecoder(index)) return false;
    for (;;) {
        // A packet may give several frames, and the decoder may hold some
        // back: take what it has before reading on.
        int err = av::avcodec_receive_frame(FCodec.get(), FFrame.get());
        if (err >= 0) {
            // A frame that StoreFrame rejects (size 0 or a failed allocation) is dropped, and the
            // loop asks for the next one.
            const bool stored = StoreFrame(FFrame.get());
            av::av_frame_unref(FFrame.get());
            if (stored) return true;
            continue;
        }
        // Once draining has begun, any result other than a frame ends the loop, because no more
        // packets will be sent.
        if (err == AVERROR_EOF || FDraining) break;
        // EAGAIN, or a broken frame: go on with the next packet.
        err = av::av_read_frame(FFileHandle, FPacket.get());
        if (err < 0) {
            // End of the file (or a read error): drain the decoder once, so
            // the frames it held back are still reached.
            FDraining = true;
            av::avcodec_send_packet(FCodec.get(), nullptr);
            continue;
        }
        // Packets of other streams are discarded unread.
        if (FPacket->stream_index == index)
            av::avcodec_send_packet(FCodec.get(), FPacket.get()); // a bad packet is skipped
        av::av_packet_unref(FPacket.get());
    }
    ReportProblem(llInfo, "stream eof reached.");
    // FEOF stays set until a Seek clears it, so later Decode calls fail at once.
    FEOF = true;
    return false;
}

bool TAVProbe::StoreFrame(const AVFrame* AFrame) {
    const AVPixelFormat format = AVPixelFormat(AFrame->format);
    // The size uses alignment 1. For example, yuv420p at 1920×1080 needs 1920·1080·1.5 = 3,110,400
    // bytes.
    const int size = av::av_image_get_buffer_size(format, AFrame->width, AFrame->height, 1);
    if (size <= 0) return false;
    // The buffer only grows. A smaller frame reuses it, with Size still the larger allocation.
    if (!FPicture.Buffer || FPicture.Size < size) {
        FPictureBuffer.reset(static_cast<uint8_t*>(av::av_malloc(size_t(size))));
        FPicture.Buffer = FPictureBuffer.get();
        // Size is zeroed before the null check, so a failed allocation never leaves a size beside
        // a null buffer.
        FPicture.Size = 0;
        if (!FPicture.Buffer) return false;
        FPicture.Size = size;
    }
    const TProbeStream& st = Info().Streams[size_t(FDecodeIndex)];
    FPicture.PixFmt = format;
    FPicture.Width = AFrame->width;
    FPicture.Height = AFrame->height;
    FPicture.IsKeyFrame = AFrame->key_frame == 1;
    FPicture.PictureType =
        AFrame->pict_type >= 0 && AFrame->pict_type <= 7 ? TPictureType(AFrame->pict_type) : ptUnknown;
    const int64_t time = AFrame->best_effort_timestamp;
    // The outgoing frame's time is kept first, so a new frame without a time still leaves a
    // reference for DecodePreviousKeyFrame.
    if (FPicture.PTS != AV_NOPTS_VALUE) FLastPTS = FPicture.PTS;
    if (time == AV_NOPTS_VALUE) {
        FPicture.PTS = AV_NOPTS_VALUE;
    } else {
        const int64_t start = st.StartTime == AV_NOPTS_VALUE ? 0 : st.StartTime;
        // Times are measured from the stream's start. For example, 183600 with a start of 3600 in
        // 1/90000 gives 180000 units, which is 2,000,000 µs.
        FPicture.PTS = av::av_rescale_q(time - start, st.TimeBase, kMicroseconds);
        GetFFLogger()->Log(this, llDebug, "decode PTS: %0.3f", double(FPicture.PTS) / 1000000);
    }
    FPicture.OriginalDTS = AFrame->pkt_dts;
    FPicture.OriginalPTS = AFrame->pts;
    FPicture.StreamIndex = FDecodeIndex;
    // The outgoing position is kept in the same way for the backward-seek check.
    if (FPicture.Position >= 0) FLastPos = FPicture.Position;
    FPicture.Position = AFrame->pkt_pos;
    // The planes are laid over the buffer with alignment 1, then copied from the frame's own,
    // possibly padded, line sizes.
    av::av_image_fill_arrays(FPicture.Picture.data, FPicture.Picture.linesize, FPicture.Buffer, format,
                             AFrame->width, AFrame->height, 1);
    av::av_image_copy(FPicture.Picture.data, FPicture.Picture.linesize,
                      const_cast<const uint8_t**>(AFrame->data), AFrame->linesize, format, AFrame->width,
                      AFrame->height);
    // The colour range and space are kept with the picture for CopyToBitmap's conversion.
    FColorRange = AFrame->color_range;
    FColorSpace = AFrame->colorspace;
    FPicture.Ready = true;
    GetFFLogger()->Log(this, llDebug,
                       "pkt.st_idx=%d, dts=%" PRId64 ", pts=%" PRId64 ", flags=%d, pict_type=%d",
                       FDecodeIndex, AFrame->pkt_dts, AFrame->pts, AFrame->flags, int(AFrame->pict_type));
    return true;
}

int64_t TAVProbe::StepDuration() const {
    // This is the held stream's frame duration, which is added to and subtracted from microsecond
    // PTS values as the smallest step.
    return FrameDuration(Info().Streams[size_t(FDecodeIndex)].RealFrameRate);
}

bool TAVProbe::DecodeNextKeyFrame(int AStreamIndex) {
    const int index = CheckDecodeIndex(AStreamIndex);
    if (index < 0) return false;
    int64_t target = StepDuration();
    // The target is one frame past the held picture, so the forward seek lands beyond it. For
    // example, PTS 2,000,000 with a 40,000 step gives 2,040,000; without a positive PTS the target
    // is one step from the start.
    if (FPicture.PTS != AV_NOPTS_VALUE && FPicture.PTS > 0) target += FPicture.PTS;
    return Seek(target, TSeekFlags()) && Decode(index);
}

bool TAVProbe::DecodePreviousKeyFrame(int AStreamIndex) {
    const int index = CheckDecodeIndex(AStreamIndex);
    if (index < 0) return false;
    const int64_t step = StepDuration();
    // The reference falls back from the held frame's time to the previous frame's time, then to
    // the file's duration (searching back from the end), then to 0.
    int64_t reference = FPicture.PTS != AV_NOPTS_VALUE ? FPicture.PTS : FLastPTS;
    if (reference == AV_NOPTS_VALUE) {
        const int64_t duration = Info().Duration;
        reference = duration == AV_NOPTS_VALUE || duration < 0 ? 0 : duration;
    }
    const int64_t position = FPicture.Position >= 0 ? FPicture.Position : FLastPos;
    int64_t back = step;
    for (int attempt = 0; attempt < kPreviousKeyFrameAttempts; ++attempt, back *= 2) {
        // The step back doubles per attempt; for example, 40,000, 80,000, 160,000 and so on. A
        // negative target clamps to 0 in Seek.
        Seek(reference - back, TSeekFlags{TSeekFlag::sfBackward});
        // The seek did not move back: step further before decoding anything.
        if (Position() >= position && position > 0 && reference >= back) continue;
        if (Decode(index)) {
            // A frame counts when it lies before the reference, or at or before the start, where
            // nothing earlier exists.
            if (FPicture.PTS < reference || FPicture.PTS <= 0) return true;
        } else if (reference < back) {
            break;
        }
    }
    // The last specific reason is kept after this prefix.
    FLastErrMsg = "Could not seek to the previous key-frame. " + FLastErrMsg;
    return false;
}

bool TAVProbe::DecodePreviousFrame(int AStreamIndex) {
    const int index = CheckDecodeIndex(AStreamIndex);
    if (index < 0) return false;
    const int64_t step = StepDuration();
    const int64_t current = FPicture.PTS != AV_NOPTS_VALUE ? FPicture.PTS : FLastPTS;
    // For example, a current PTS of 2,000,000 with a 40,000 step gives a limit of 1,920,000. After
    // landing on a key frame at 1,600,000, the loop decodes until 1,960,000, which is the frame
    // just before the current one. Frames without a time are passed over.
    const int64_t limit = (current != AV_NOPTS_VALUE ? current : 0) - 2 * step;
    if (!DecodePreviousKeyFrame(index)) return false;
    while (FPicture.PTS == AV_NOPTS_VALUE || FPicture.PTS <= limit)
        if (!Decode(index)) return false;
    return true;
}

bool TAVProbe::CopyToBitmap(TBitmap& ABitmap) {
    if (!FPicture.Ready) {
        ReportProblem(llError, "picture not ready, please decode first");
        return false;
    }
    if (PictureToBitmap(FRGBContext, FPicture.Picture, AVPixelFormat(FPicture.PixFmt), FPicture.Width,
                        FPicture.Height, FColorRange, FColorSpace) &&
        FRGBContext.Bitmap) {
        ABitmap = *FRGBContext.Bitmap;
        return true;
    }
    // If conversion fails, the caller still gets a bitmap of the frame's size, filled with a
    // single fixed colour, along with false.
    ABitmap.SetSize(FPicture.Width, FPicture.Height);
    ABitmap.Fill(0xff000000);
    av::av_log(nullptr, AV_LOG_ERROR, "convert picture to bitmap failed\n");
    return false;
}
