/*
 * Holds one conversion task: an engine plus, per file index, a copy of each input and output
 * option record and an optional prober, kept in vectors that Slot grows on demand but never past
 * the engine's MaxFiles. An input record reaches the engine through ApplyInputRecord. An output
 * record goes through ApplyOutputRecord, which builds a list of "def_" defaults and stream option
 * lines, applies the record, and returns that list for ApplyNewStreams to use once the output is
 * open. ReleaseEngine empties the records and hands the engine and probers to the caller, after
 * which Engine() must not be called.
 */
#include "media/task/TFFmpeg.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <cmath>
#include <ctime>

#include "media/task/NoPts.h"

namespace {

// Matches exact lower-case names; both "vfilters" and "vf" are listed so CollectStreamOptions
// accepts either before folding the first into the second.
bool IsStreamOptionName(const std::string& AName) {
    static const char* const names[] = {"acodec", "vcodec", "scodec",   "apre", "vpre",
                                        "spre",   "s",      "vfilters", "vf"};
    for (const char* n : names)
        if (AName == n) return true;
    return false;
}

// Linear, case-sensitive search where the first match wins; the pointer points into AList and is
// invalid after any change to the list.
const std::string* FindOption(const std::vector<TExtOption>& AList, std::string_view AName) {
    for (const TExtOption& o : AList)
        if (o.Name == AName) return &o.Value;
    return nullptr;
}

// A missing name and an empty value both give an empty string, which is all the callers test for.
std::string OptionValue(const std::vector<TExtOption>& AList, std::string_view AName) {
    const std::string* v = FindOption(AList, AName);
    return v ? *v : std::string();
}

// Any value other than ntPAL or ntNTSC is sent as "auto".
const char* NormText(TOptionNormType ANorm) {
    switch (ANorm) {
    case ntPAL:
        return "pal";
    case ntNTSC:
        return "ntsc";
    default:
        return "auto";
    }
}

} // namespace

// The per-file records grow with the files a task really has, up to its
// engine's capacity: a list of hundreds of one-file tasks keeps them small.
TFFmpeg::TFFmpeg(std::unique_ptr<TTaskEngine> AEngine)
    : FEngine(std::move(AEngine)), FMaxFiles(FEngine->MaxFiles()) {}

// Throws std::out_of_range outside [0, ACapacity), otherwise resizes so the index exists,
// default-constructing new elements (null prober, empty optional). Example: capacity 8, size 2,
// index 5 grows the vector to 6. The reference lasts only until the vector next grows.
template <typename T> static T& Slot(std::vector<T>& ASlots, int AIndex, int ACapacity) {
    if (AIndex < 0 || AIndex >= ACapacity) throw std::out_of_range("file index out of range");
    if (static_cast<size_t>(AIndex) >= ASlots.size()) ASlots.resize(static_cast<size_t>(AIndex) + 1);
    return ASlots[static_cast<size_t>(AIndex)];
}

// Drops this task's reference before any member is destroyed; a copy from SharedEngine or
// ReleaseEngine keeps the engine alive past this point.
TFFmpeg::~TFFmpeg() {
    FEngine.reset();
}

// Run state, RunIndex, Left and InputNames are left as they are.
TFFmpeg::TEnded TFFmpeg::ReleaseEngine() {
    TEnded ended;
    ended.Probes = std::move(FAVProbes);
    // A moved-from vector is valid but not guaranteed empty, so it is cleared explicitly.
    FAVProbes.clear();
    FInputOptions.clear();
    FOutputOptions.clear();
    PendingFiles.clear();
    ended.Engine = std::exchange(FEngine, nullptr);
    return ended;
}

int TFFmpeg::PendingCount(bool AOutput) const {
    return static_cast<int>(std::count_if(PendingFiles.begin(), PendingFiles.end(),
                                          [AOutput](const TPendingFile& f) { return f.Output == AOutput; }));
}

// Bounds are the current size, not MaxFiles: an index never adopted, or a slot holding null, gives
// null.
TAVProbe* TFFmpeg::FindAVProbe(int AIndex) const {
    if (AIndex < 0 || AIndex >= static_cast<int>(FAVProbes.size())) return nullptr;
    return FAVProbes[AIndex].get();
}

// Dereferences FEngine, so it needs an engine; the prober is not stored here but handed to the
// caller for AdoptInput.
std::unique_ptr<TAVProbe> TFFmpeg::ProbeInput(int AIndex) const {
    AVFormatContext* context = FEngine->InputContext(AIndex);
    if (!context) return nullptr;
    auto probe = std::make_unique<TAVProbe>();
    probe->SetFileHandle(context);
    return probe;
}

// An index outside capacity hands AProbe straight back instead of throwing, so the caller still
// owns it; otherwise the previous prober, null if none, comes back.
std::unique_ptr<TAVProbe> TFFmpeg::AdoptInput(int AIndex, std::unique_ptr<TAVProbe> AProbe) {
    if (AIndex < 0 || AIndex >= MaxFiles()) return AProbe;
    return std::exchange(Slot(FAVProbes, AIndex, MaxFiles()), std::move(AProbe));
}

const TInputOptions* TFFmpeg::InputOptions(int AIndex) const {
    if (AIndex < 0 || AIndex >= static_cast<int>(FInputOptions.size()) || !FInputOptions[AIndex])
        return nullptr;
    return &*FInputOptions[AIndex];
}

const TOutputOptions* TFFmpeg::OutputOptions(int AIndex) const {
    if (AIndex < 0 || AIndex >= static_cast<int>(FOutputOptions.size()) || !FOutputOptions[AIndex])
        return nullptr;
    return &*FOutputOptions[AIndex];
}

// Overwrites any earlier record; an index outside [0, MaxFiles) throws std::out_of_range through
// Slot.
void TFFmpeg::SetInputOptions(int AIndex, const TInputOptions& AOptions) {
    Slot(FInputOptions, AIndex, MaxFiles()) = AOptions;
}

void TFFmpeg::SetOutputOptions(int AIndex, const TOutputOptions& AOptions) {
    Slot(FOutputOptions, AIndex, MaxFiles()) = AOptions;
}

// Restores defaults in place only for a record already stored; an unset slot stays unset.
void TFFmpeg::ResetInputOptions(int AIndex) {
    if (AIndex >= 0 && AIndex < static_cast<int>(FInputOptions.size()) && FInputOptions[AIndex])
        InitInputOptions(*FInputOptions[AIndex]);
}

void TFFmpeg::ResetOutputOptions(int AIndex) {
    if (AIndex >= 0 && AIndex < static_cast<int>(FOutputOptions.size()) && FOutputOptions[AIndex])
        InitOutputOptions(*FOutputOptions[AIndex]);
}

// Lines go to SetOption in text order with lower-cased names and unchanged values, so a repeated
// name is sent again and its later value arrives last. New-stream lines wait for ApplyNewStreams,
// and presets and filters go through the def_ list. With AIncludeCodecs false, codec and frame
// size lines are skipped too, since ApplyOutputRecord sends them from that list.
void TFFmpeg::ApplyExtOptions(std::string_view AText, bool AIncludeCodecs) {
    for (const TExtOption& line : ParseExtOptions(AText)) {
        const std::string name = LowerAscii(line.Name);
        if (name == "newvideo" || name == "newaudio" || name == "newsubtitle" || name == "apre" ||
            name == "vpre" || name == "spre" || name == "vfilters" || name == "vf")
            continue;
        if (!AIncludeCodecs && (name == "acodec" || name == "vcodec" || name == "scodec" || name == "s"))
            continue;
        FEngine->SetOption(name, line.Value);
    }
}

// The file name fills AOptions only when it has none, and the caller sees that change; the stored
// copy is taken afterwards, so it carries the name.
void TFFmpeg::ApplyInputRecord(int AIndex, TInputOptions& AOptions, const std::string& AFileName) {
    if (AOptions.FileName.empty()) AOptions.FileName = AFileName;
    SetInputOptions(AIndex, AOptions);
    ApplyExtOptions(AOptions.ExtOptions, true);
    // Sent after the ExtOptions lines, so the record's own settings reach the engine last; kNoPts
    // and a negative ProgramID mean unset.
    if (!AOptions.FileFormat.empty()) FEngine->SetFormat(AOptions.FileFormat);
    if (AOptions.TimeStart != kNoPts) FEngine->SetStartTime(AOptions.TimeStart);
    if (AOptions.ProgramID >= 0) FEngine->SetProgramId(AOptions.ProgramID);
}

// Record fields come first as def_ entries and so win the default over any line; among lines the
// first wins it, while every line with a value is also kept under its own name in order. Example:
// no VideoFilters and lines vf scale, vfilters crop give def_vf scale, vf scale, vf crop.
std::vector<TExtOption> TFFmpeg::CollectStreamOptions(const TOutputOptions& AOptions) {
    std::vector<TExtOption> list;
    auto addDefault = [&](const char* AName, const std::string& AValue) {
        if (!AValue.empty()) list.push_back({AName, AValue});
    };
    addDefault("def_acodec", AOptions.AudioCodec);
    addDefault("def_vcodec", AOptions.VideoCodec);
    addDefault("def_scodec", AOptions.SubtitleCodec);
    addDefault("def_apre", AOptions.AudioPreset);
    addDefault("def_vpre", AOptions.VideoPreset);
    addDefault("def_spre", AOptions.SubtitlePreset);
    addDefault("def_s", AOptions.FrameSize);
    addDefault("def_vf", AOptions.VideoFilters);

    for (const TExtOption& line : ParseExtOptions(AOptions.ExtOptions)) {
        std::string name = LowerAscii(line.Name);
        if (!IsStreamOptionName(name) || line.Value.empty()) continue;
        if (name == "vfilters") name = "vf";
        const std::string defName = "def_" + name;
        // Empty values never enter the list, so an empty lookup means no default yet.
        if (OptionValue(list, defName).empty()) list.push_back({defName, line.Value});
        list.push_back({name, line.Value});
    }
    return list;
}

// The target goes first so later codecs, presets, lines and fields can override what it set; frame
// size and filters go last.
std::vector<TExtOption> TFFmpeg::ApplyOutputRecord(int AIndex, TOutputOptions& AOptions,
                                                   const std::string& AFileName) {
    if (AOptions.FileName.empty()) AOptions.FileName = AFileName;
    SetOutputOptions(AIndex, AOptions);
    std::vector<TExtOption> list = CollectStreamOptions(AOptions);

    if (AOptions.TargetType == ttVCD || AOptions.TargetType == ttSVCD || AOptions.TargetType == ttDVD) {
        const char* target = AOptions.TargetType == ttVCD    ? "vcd"
                             : AOptions.TargetType == ttSVCD ? "svcd"
                                                             : "dvd";
        // Only ntPAL picks "pal" as the fallback norm; every other NormDefault gives "ntsc".
        FEngine->SetTarget(target, NormText(AOptions.NormType),
                           AOptions.NormDefault == ntPAL ? "pal" : "ntsc");
    }

    if (const std::string v = OptionValue(list, "def_acodec"); !v.empty()) FEngine->SetAudioCodec(v);
    if (const std::string v = OptionValue(list, "def_vcodec"); !v.empty()) FEngine->SetVideoCodec(v);
    if (const std::string v = OptionValue(list, "def_scodec"); !v.empty()) FEngine->SetSubtitleCodec(v);

    // Presets are sent under the bare option name; the prefix only marks the list entry.
    for (const char* preset : {"apre", "vpre", "spre"}) {
        const std::string v = OptionValue(list, std::string("def_") + preset);
        if (!v.empty()) FEngine->ApplyPreset(preset, v);
    }

    ApplyExtOptions(AOptions.ExtOptions, false);
    ApplyOutputFields(AOptions);

    if (const std::string v = OptionValue(list, "def_s"); !v.empty()) FEngine->SetFrameSize(v);
    if (const std::string v = OptionValue(list, "def_vf"); !v.empty()) FEngine->SetVideoFilters(v);
    return list;
}

// For most numbers zero or less means unset, though AudioVolume passes at 0; empty strings are
// skipped. Flags are only ever set true, so a false field leaves the engine as it was, while
// languages, sync methods and InputSync are always sent, even empty or zero.
void TFFmpeg::ApplyOutputFields(const TOutputOptions& o) {
    TTaskEngine& e = *FEngine;
    auto generic = [&](const char* AName, int AValue) {
        if (AValue > 0) e.SetGenericIntOption(AName, AValue);
    };
    if (!o.FileFormat.empty()) e.SetFormat(o.FileFormat);
    generic("packetsize", o.PacketSize);
    generic("muxrate", o.MuxRate);
    if (o.MuxDelay > 0) e.SetMuxMaxDelay(o.MuxDelay);
    if (o.MuxPreload > 0) e.SetMuxPreload(o.MuxPreload);
    if (o.DisableAudio) e.SetAudioDisabled(true);
    if (o.AudioVolume >= 0) e.SetAudioVolume(o.AudioVolume);
    if (o.AudioChannels > 0) e.SetChannels(o.AudioChannels);
    if (o.AudioSampleRate > 0) e.SetSampleRate(o.AudioSampleRate);
    generic("ab", o.AudioBitrate);
    generic("abt", o.AudioBitRateTolerance);
    e.SetAudioLanguage(o.AudioLanguage);
    e.SetAudioSyncMethod(o.AudioSyncMethod);
    if (!o.AudioTag.empty()) e.SetAudioTag(o.AudioTag);
    if (o.DisableVideo) e.SetVideoDisabled(true);
    if (!o.FrameRate.empty()) e.SetFrameRate(o.FrameRate);
    if (!o.FrameAspectRatio.empty()) e.SetAspect(o.FrameAspectRatio);
    if (o.CropTop > 0) e.SetCropTop(o.CropTop);
    if (o.CropBottom > 0) e.SetCropBottom(o.CropBottom);
    if (o.CropLeft > 0) e.SetCropLeft(o.CropLeft);
    if (o.CropRight > 0) e.SetCropRight(o.CropRight);
    generic("g", o.GroupPictureSize);
    generic("vb", o.VideoBitrate);
    generic("maxrate", o.VideoMaxRate);
    generic("minrate", o.VideoMinRate);
    generic("bt", o.VideoBitRateTolerance);
    generic("bufsize", o.VideoBufSize);
    e.SetVideoSyncMethod(o.VideoSyncMethod);
    if (!o.VideoTag.empty()) e.SetVideoTag(o.VideoTag);
    e.SetVideoLanguage(o.VideoLanguage);
    if (o.DisableSubtitle) e.SetSubtitleDisabled(true);
    e.SetSubtitleLanguage(o.SubtitleLanguage);
    e.SetInputSync(o.InputSync);
    if (o.CopyTimestamp) e.SetCopyTimestamp(true);
    if (o.TimeStart != kNoPts) e.SetStartTime(o.TimeStart);
    if (o.TimeLength != kNoPts) e.SetRecordingTime(o.TimeLength);

    const TStreamInfo& info = o.Info;
    // 0 stamps the current time, a positive value is converted from the date-time, and a negative
    // one sets no stamp.
    if (info.TimeStamp == 0)
        e.SetRecordingTimestamp(static_cast<int64_t>(std::time(nullptr)));
    else if (info.TimeStamp > 0)
        e.SetRecordingTimestamp(DateTimeToUnixSeconds(info.TimeStamp));
    // The libraries' common keys: every muxer that can hold a year or an
    // author maps "date" and "artist" to its own field (MP4 and AVI keep no
    // "year" or "author"), and the prober reads them back.
    if (info.Year > 0) e.AddMetadataPair("date", std::to_string(info.Year));
    if (info.Track > 0) e.AddMetadataPair("track", std::to_string(info.Track));
    // Pointers into info avoid copying the strings; empty texts are skipped.
    const std::pair<const char*, const std::string*> texts[] = {
        {"title", &info.Title},     {"artist", &info.Author}, {"copyright", &info.Copyright},
        {"comment", &info.Comment}, {"album", &info.Album},   {"genre", &info.Genre}};
    for (const auto& [key, value] : texts)
        if (!value->empty()) e.AddMetadataPair(key, *value);
}

// Takes and erases the first entry of exactly that name, so the next new stream of the same kind
// gets the next one; def_ entries never match and stay as the fallback, and with neither SetOption
// still gets an empty value. Example: vcodec a, vcodec b, def_vcodec a and three newvideo lines
// send a, b, then a.
void TFFmpeg::TakeStreamOption(std::vector<TExtOption>& AList, const std::string& AName) {
    for (auto it = AList.begin(); it != AList.end(); ++it)
        if (it->Name == AName) {
            const std::string value = it->Value;
            AList.erase(it);
            FEngine->SetOption(AName, value);
            // Returns at once, since erase invalidated the iterator.
            return;
        }
    FEngine->SetOption(AName, OptionValue(AList, "def_" + AName));
}

// Each stream's options are sent before its own new-stream line, in line order; lines of other
// names are skipped.
void TFFmpeg::ApplyNewStreams(std::string_view AExtOptions, std::vector<TExtOption>& AList) {
    for (const TExtOption& line : ParseExtOptions(AExtOptions)) {
        const std::string name = LowerAscii(line.Name);
        if (name == "newaudio") {
            for (const char* opt : {"acodec", "apre"})
                TakeStreamOption(AList, opt);
        } else if (name == "newvideo") {
            for (const char* opt : {"vcodec", "vpre", "s", "vf"})
                TakeStreamOption(AList, opt);
        } else if (name == "newsubtitle") {
            for (const char* opt : {"scodec", "spre"})
                TakeStreamOption(AList, opt);
        } else {
            continue;
        }
        FEngine->SetOption(name, line.Value);
    }
}

// Example: 25570.5 gives 1.5 days, so 129600 seconds, whose UTC fields mktime then reads as local
// time.
int64_t DateTimeToUnixSeconds(double ADateTime) {
    // The date-time is a local wall-clock reading: break it down as if it
    // were UTC, then let mktime apply the zone rules of that day.
    const double naive = std::nearbyint((ADateTime - 25569.0) * 86400.0); // halves to even
    const time_t wall = static_cast<time_t>(naive);
    std::tm fields{};
    gmtime_r(&wall, &fields);
    // -1 lets mktime decide whether daylight saving applies instead of using gmtime_r's flag;
    // mktime returns -1 when the time cannot be represented.
    fields.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&fields));
}
