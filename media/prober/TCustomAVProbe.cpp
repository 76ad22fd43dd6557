/*
 * Opens a media file, or adopts a format context read elsewhere, and takes a snapshot of its
 * streams and metadata. All file, stream-type and per-stream queries are answered from that
 * snapshot. LoadFile and SetFileHandle both close the previous file, count the libraries as in use
 * while a file is held, and rebuild the snapshot through the virtual UpdateFileInfo, which
 * subclasses extend. Stream descriptions are filled lazily, once, through DescribedInfo. Failures
 * go through ReportProblem to the logger and LastErrMsg, and the info getters return -1 defaults.
 */
#include "media/prober/TCustomAVProbe.h"

#include "media/AVBindings.h"
#include "media/BoundedFileIO.h"
#include "media/MediaIO.h"
#include "media/MediaUtils.h"
#include "media/TFFmpegLoader.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace {

// The leading number of a tag such as "2009-05-01" or "7/12"; 0 when none.
int32_t LeadingNumber(const std::string& text) {
    // Parsing uses base 10 with leading spaces skipped. For example, "2009-05-01" gives 2009,
    // "7/12" gives 7, and text with no leading digits gives 0.
    return int32_t(std::strtol(text.c_str(), nullptr, 10));
}

int64_t KnownOr(int64_t value, int64_t unknown) {
    return value == AV_NOPTS_VALUE ? unknown : value;
}

int64_t Scaled(int64_t value, AVRational tb) {
    // Unknown becomes -1. For example, 90000 in 1/90000 becomes 1,000,000 µs.
    return value == AV_NOPTS_VALUE ? -1 : av::av_rescale_q(value, tb, AVRational{1, 1000000});
}

const char* KindName(AVMediaType type) {
    // CheckStream passes only audio, video or subtitle, so the default branch stands for subtitle.
    switch (type) {
    case AVMEDIA_TYPE_AUDIO:
        return "audio";
    case AVMEDIA_TYPE_VIDEO:
        return "video";
    default:
        return "subtitle";
    }
}

} // namespace

TCustomAVProbe::TCustomAVProbe() = default;

TCustomAVProbe::~TCustomAVProbe() {
    TCustomAVProbe::CloseFile();
    // The close has already released any hold, so this call does nothing unless a hold remains.
    HoldLibraries(false);
}

void TCustomAVProbe::HoldLibraries(bool AValue) {
    // Only a prober with a file holds what the libraries gave it; an idle one
    // (the task component keeps one for the application) must not stop them
    // from being unloaded.
    if (AValue == FHoldsLibraries) return;
    FHoldsLibraries = AValue;
    if (AValue)
        FFLoader.AddLiveObject();
    else
        FFLoader.RemoveLiveObject();
}

void TCustomAVProbe::CheckLibraries() {
    const std::string missing = FFLoader.NotLoadedText(
        TLibraries{TLibrary::avCodec, TLibrary::avFormat, TLibrary::avUtil, TLibrary::swScale});
    // The exception text lists the missing libraries; callers turn it into LastErrMsg.
    if (!missing.empty()) throw std::runtime_error(missing);
}

void TCustomAVProbe::ReportProblem(TLogLevel ALevel, const std::string& AText) {
    GetFFLogger()->Log(this, ALevel, AText);
    // Only the most recent problem is kept.
    FLastErrMsg = AText;
}

bool TCustomAVProbe::LoadFile(const std::string& AFileName, const std::string& AFormatName,
                              TInputReads AReads) {
    FNotAnswering = false;
    try {
        CheckLibraries();
    } catch (const std::exception& e) {
        FLastErrMsg = e.what();
        return false;
    }
    // The close releases any earlier hold before the new one is taken. Every later failure
    // releases it, either directly or through CloseFile.
    CloseFile();
    HoldLibraries(true);
    const AVInputFormat* format = nullptr;
    if (!AFormatName.empty()) {
        format = av::av_find_input_format(AFormatName.c_str());
        if (!format) {
            FLastErrMsg = "Unknown input format: " + AFormatName;
            HoldLibraries(false);
            return false;
        }
    }
    TInputFormatHandle context;
    const int err = OpenMediaInput(OutParam(context), AFileName, format, nullptr, nullptr, AReads);
    if (err < 0) {
        // The not-answering flag is set only when bounded reads were asked for and the open failed
        // for that reason.
        FNotAnswering = AReads == TInputReads::Bounded && err == FileDoesNotAnswer;
        ReportProblem(llError, AVErrorText(AFileName, err));
        HoldLibraries(false);
        return false;
    }
    // FFileHandle is the raw pointer that the rest of the class reads; FOwnedFile owns the same
    // context.
    FFileHandle = context.get();
    FOwnedFile = std::move(context);
    FOwnHandle = true;
    // The snapshot is built only when stream info was found, but the answer check below runs
    // either way.
    const bool found = av::avformat_find_stream_info(FFileHandle, nullptr) >= 0;
    if (found) UpdateFileInfo();
    // A read that did not answer may leave the streams half known: the file
    // is not taken for what it showed.
    if (!BoundedFileIOAnswered(FFileHandle->pb)) {
        CloseFile();
        FNotAnswering = true;
        ReportProblem(llError, AVErrorText(AFileName, FileDoesNotAnswer));
        return false;
    }
    if (!found) {
        CloseFile();
        FLastErrMsg = AFileName + ": could not find codec parameters";
        return false;
    }
    // The requested format is remembered only on success; CloseFile clears it.
    FForceFormat = AFormatName;
    return true;
}

void TCustomAVProbe::SetFileHandle(AVFormatContext* AContext) {
    try {
        CheckLibraries();
    } catch (const std::exception& e) {
        FLastErrMsg = e.what();
        return;
    }
    CloseFile();
    // A null context acts as a plain close. The adopted context is never freed here.
    HoldLibraries(AContext != nullptr);
    FFileHandle = AContext;
    FOwnHandle = false;
    UpdateFileInfo();
}

void TCustomAVProbe::CloseFile() {
    FForceFormat.clear();
    if (FFileHandle) {
        FFileHandle = nullptr;
        FOwnedFile.reset();
        FOwnHandle = false;
    }
    // With no file, the virtual UpdateFileInfo resets every count and index to -1 and drops the
    // snapshot.
    UpdateFileInfo();
    HoldLibraries(false);
}

void TCustomAVProbe::UpdateFileInfo() {
    FFileSize = -1;
    // -1 means no file is open; with a file, counts start at 0.
    FStreamCount = FProgramCount = -1;
    FAudioStreamCount = FVideoStreamCount = FSubtitleStreamCount = -1;
    FFirstAudioStreamIndex = FFirstVideoStreamIndex = FFirstSubtitleStreamIndex = -1;
    FInfo.reset();
    if (!FFileHandle) return;
    // An adopted context is read now or never: its owner demuxes it later.
    FInfo = TakeProbeSnapshot(FFileHandle, !FOwnHandle);
    FFileSize = FInfo->FileSize;
    FStreamCount = int(FInfo->Streams.size());
    FProgramCount = int(FInfo->Programs.size());
    FAudioStreamCount = FVideoStreamCount = FSubtitleStreamCount = 0;
    for (int i = 0; i < FStreamCount; ++i) {
        // The first stream of each kind sets its index. For example, streams video, audio, audio
        // give a video count of 1 with first index 0, and an audio count of 2 with first index 1.
        auto count = [i](int& counter, int& first) {
            if (counter++ == 0) first = i;
        };
        switch (FInfo->Streams[size_t(i)].Type) {
        case AVMEDIA_TYPE_VIDEO:
            count(FVideoStreamCount, FFirstVideoStreamIndex);
            break;
        case AVMEDIA_TYPE_AUDIO:
            count(FAudioStreamCount, FFirstAudioStreamIndex);
            break;
        case AVMEDIA_TYPE_SUBTITLE:
            count(FSubtitleStreamCount, FFirstSubtitleStreamIndex);
            break;
        default:
            break;
        }
    }
}

const TProbeSnapshot& TCustomAVProbe::DescribedInfo() {
    // Descriptions are filled once per snapshot. A snapshot must exist, so callers check
    // FFileHandle first.
    if (!FInfo->Described) DescribeStreams(FFileHandle, *FInfo);
    return *FInfo;
}

std::string TCustomAVProbe::FileName() const {
    return FInfo ? FInfo->FileName : std::string();
}
std::string TCustomAVProbe::FormatName() const {
    return FInfo ? FInfo->FormatName : std::string();
}
std::string TCustomAVProbe::FormatLongName() const {
    return FInfo ? FInfo->FormatLongName : std::string();
}

TFileStreamInfo TCustomAVProbe::FileStreamInfo() {
    TFileStreamInfo r;
    if (!FFileHandle) {
        ReportProblem(llWarning, "file not loaded.");
        return r;
    }
    const TProbeSnapshot& info = Info();
    const TMetadataList& meta = info.Metadata;
    r.StartTime = KnownOr(info.StartTime, -1);
    r.Duration = KnownOr(info.Duration, -1);
    r.BitRate = info.BitRate;
    r.TimeStamp = CreationTimeSeconds(meta);
    // "date" is preferred and "year" is the fallback. Either is cut to its leading number.
    r.Year = LeadingNumber(MetadataLookup(meta, "date", MetadataLookup(meta, "year")));
    r.Track = LeadingNumber(MetadataLookup(meta, "track"));
    r.Title = MetadataLookup(meta, "title");
    // "author" is the older name of what the library now calls "artist".
    r.Author = MetadataLookup(meta, "author", MetadataLookup(meta, "artist"));
    r.Copyright = MetadataLookup(meta, "copyright");
    r.Comment = MetadataLookup(meta, "comment");
    r.Album = MetadataLookup(meta, "album");
    r.Genre = MetadataLookup(meta, "genre");
    return r;
}

std::string TCustomAVProbe::FileInfoText() {
    if (!FFileHandle) {
        ReportProblem(llWarning, "file not loaded.");
        return std::string();
    }
    return ProbeInfoText(DescribedInfo());
}

const TProbeStream* TCustomAVProbe::CheckStream(int& AStreamIndex, AVMediaType AType, int AFirstIndex) {
    if (!FFileHandle) {
        ReportProblem(llWarning, "file not loaded.");
        return nullptr;
    }
    // -1 selects the first stream of the type. Any other negative index is invalid. The chosen
    // index is written back to the caller.
    if (AStreamIndex == -1) {
        if (AFirstIndex < 0) {
            ReportProblem(llError, std::string("no ") + KindName(AType) + " stream.");
            return nullptr;
        }
        AStreamIndex = AFirstIndex;
    }
    if (AStreamIndex < 0 || AStreamIndex >= FStreamCount) {
        ReportProblem(llError, "stream index #" + std::to_string(AStreamIndex) + " is invalid.");
        return nullptr;
    }
    // Unlike IsStreamOfType, this reads the described snapshot, because the getters need the
    // filled descriptions.
    const TProbeStream& s = DescribedInfo().Streams[size_t(AStreamIndex)];
    if (s.Type != AType) {
        ReportProblem(llError,
                      "stream #" + std::to_string(AStreamIndex) + " is not " + KindName(AType) + " stream.");
        return nullptr;
    }
    return &s;
}

bool TCustomAVProbe::GetAudioStreamInfo(int AStreamIndex, TAudioStreamInfo& AInfo) {
    // The output is reset first, so every failure leaves -1 defaults and empty strings.
    AInfo = TAudioStreamInfo();
    const TProbeStream* s = CheckStream(AStreamIndex, AVMEDIA_TYPE_AUDIO, FFirstAudioStreamIndex);
    if (!s) return false;
    AInfo.Language = s->Language;
    AInfo.CodecName = s->CodecName;
    AInfo.StartTime = KnownOr(s->StartTime, -1);
    AInfo.StartTimeScaled = Scaled(s->StartTime, s->TimeBase);
    AInfo.Duration = KnownOr(s->Duration, -1);
    AInfo.DurationScaled = Scaled(s->Duration, s->TimeBase);
    AInfo.BitRate = s->BitRate;
    AInfo.Channels = s->Channels;
    AInfo.SampleRate = s->SampleRate;
    AInfo.SampleFormat = s->SampleFormat;
    return true;
}

bool TCustomAVProbe::GetVideoStreamInfo(int AStreamIndex, TVideoStreamInfo& AInfo) {
    AInfo = TVideoStreamInfo();
    const TProbeStream* s = CheckStream(AStreamIndex, AVMEDIA_TYPE_VIDEO, FFirstVideoStreamIndex);
    if (!s) return false;
    AInfo.Language = s->Language;
    AInfo.CodecName = s->CodecName;
    AInfo.StartTime = KnownOr(s->StartTime, -1);
    AInfo.StartTimeScaled = Scaled(s->StartTime, s->TimeBase);
    AInfo.Duration = KnownOr(s->Duration, -1);
    AInfo.DurationScaled = Scaled(s->Duration, s->TimeBase);
    AInfo.BitRate = s->BitRate;
    AInfo.Height = s->Height;
    AInfo.Width = s->Width;
    // The container's ratio when it has one, else the codec's; an unknown
    // ratio (0:1, 0:0, negative) counts as square pixels.
    AVRational sar = s->StreamAspect;
    if (sar.num <= 0 || sar.den <= 0) sar = s->CodecAspect;
    if (sar.num <= 0 || sar.den <= 0) sar = AVRational{1, 1};
    // For example, 720×576 with a 16:15 ratio gives 720·16/15/576 = 1.333.
    if (s->Height > 0) AInfo.AspectRatio = float(double(s->Width) * sar.num / sar.den / s->Height);
    AInfo.Rotation = s->Orientation.Rotation;
    AInfo.Mirrored = s->Orientation.Mirrored;
    // A quarter turn swaps the sides and inverts the aspect. For example, 1920×1080 at 1.778
    // becomes 1080×1920 at 0.5625.
    if (s->Orientation.SwapsSides()) {
        std::swap(AInfo.Width, AInfo.Height);
        if (AInfo.AspectRatio > 0) AInfo.AspectRatio = 1.0f / AInfo.AspectRatio;
    }
    AInfo.PixFmt = s->PixFmt;
    AInfo.FrameRate = s->RealFrameRate;
    return true;
}

bool TCustomAVProbe::GetSubtitleStreamInfo(int AStreamIndex, TSubtitleStreamInfo& AInfo) {
    AInfo = TSubtitleStreamInfo();
    const TProbeStream* s = CheckStream(AStreamIndex, AVMEDIA_TYPE_SUBTITLE, FFirstSubtitleStreamIndex);
    if (!s) return false;
    AInfo.Language = s->Language;
    AInfo.CodecName = s->CodecName;
    return true;
}

TAudioStreamInfo TCustomAVProbe::FirstAudioStreamInfo() {
    TAudioStreamInfo r;
    // A failure leaves the defaults, with the reason in LastErrMsg.
    GetAudioStreamInfo(-1, r);
    return r;
}

TVideoStreamInfo TCustomAVProbe::FirstVideoStreamInfo() {
    TVideoStreamInfo r;
    GetVideoStreamInfo(-1, r);
    return r;
}

TSubtitleStreamInfo TCustomAVProbe::FirstSubtitleStreamInfo() {
    TSubtitleStreamInfo r;
    GetSubtitleStreamInfo(-1, r);
    return r;
}

bool TCustomAVProbe::IsStreamOfType(int AStreamIndex, AVMediaType AType) {
    if (!FFileHandle) {
        ReportProblem(llWarning, "file not loaded.");
        return false;
    }
    if (AStreamIndex < 0 || AStreamIndex >= FStreamCount) {
        ReportProblem(llError, "stream index #" + std::to_string(AStreamIndex) + " is invalid.");
        return false;
    }
    // This reads the snapshot only, without filling descriptions.
    return Info().Streams[size_t(AStreamIndex)].Type == AType;
}

bool TCustomAVProbe::IsAudioStream(int AStreamIndex) {
    return IsStreamOfType(AStreamIndex, AVMEDIA_TYPE_AUDIO);
}
bool TCustomAVProbe::IsVideoStream(int AStreamIndex) {
    return IsStreamOfType(AStreamIndex, AVMEDIA_TYPE_VIDEO);
}
bool TCustomAVProbe::IsSubtitleStream(int AStreamIndex) {
    return IsStreamOfType(AStreamIndex, AVMEDIA_TYPE_SUBTITLE);
}

bool TCustomAVProbe::AVLibLoaded() {
    return FFLoader.Loaded(ProbeLibraries);
}

bool TCustomAVProbe::LoadAVLib(const std::string& APath) {
    const bool loaded = FFLoader.LoadFrom(APath, ProbeLibraries);
    // The loader's own message becomes this prober's error.
    if (!loaded) FLastErrMsg = FFLoader.LastErrMsg();
    return loaded;
}

void TCustomAVProbe::UnloadAVLib() {
    // This unloads the libraries through the loader.
    FFLoader.Unload(ProbeLibraries);
}
