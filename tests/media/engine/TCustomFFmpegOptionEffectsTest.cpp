// What the options do to a converted output.

#include "tests/media/engine/RunTestSupport.h"

namespace {

// Base output options for each conversion that writes video and audio; With takes its list by
// value, so this base list never grows.
const TOptionList kMpeg4Mp2 = {{"vcodec", "mpeg4"}, {"acodec", "mp2"}};

// Returns AList followed by AMore; a name may appear more than once, as two "map" entries do, and
// SetOption sees the entries in this order.
TOptionList With(TOptionList AList, const TOptionList& AMore) {
    AList.insert(AList.end(), AMore.begin(), AMore.end());
    return AList;
}

} // namespace

// Fixture that runs whole conversions on the shared engine E and reads the written file back.
class TCustomFFmpegEffectsTest : public TCustomFFmpegTest {
protected:
    // Converts one input with the options and returns the output's summary.
    TMediaSummary Convert(const std::string& AInput, const TOptionList& AInputOptions,
                          const std::string& AOutput, const TOptionList& AOutputOptions) {
        // Reset clears the options and files of the previous conversion, so each call in a test
        // starts from defaults even though E is shared.
        E->Reset();
        PrepareConversion(*E, FixturePath(AInput), AInputOptions, Folder.File(AOutput), AOutputOptions);
        // An ASSERT that fails inside PrepareConversion leaves only that helper, so the fatal
        // failure is checked here to skip the conversion and return an empty summary.
        if (HasFatalFailure()) return {};
        E->StartConvert(false);
        EXPECT_FALSE(E->FatalException()) << E->FatalMessage();
        EXPECT_TRUE(E->Finished());
        // The summary comes from reading the output file, not from the engine's counters.
        return InspectMedia(Folder.File(AOutput));
    }
    // Each output name gives one file in this scratch folder.
    TScratchFolder Folder;
};

TEST_F(TCustomFFmpegEffectsTest, RecordingTimeAndStartTime) {
    // clip.mkv holds about 50 frames over 2 s, as the other tests expect, so "t" 1.0 keeps about
    // 25 frames and 1 s of sound.
    TMediaSummary m = Convert("clip.mkv", {}, "t.avi", With(kMpeg4Mp2, {{"t", "1.0"}}));
    ASSERT_NE(m.First(AVMEDIA_TYPE_VIDEO), nullptr);
    EXPECT_NEAR(m.First(AVMEDIA_TYPE_VIDEO)->Frames, 25, 1);
    EXPECT_NEAR(m.First(AVMEDIA_TYPE_AUDIO)->SoundDuration(), 1.0, 0.03);

    // "ss" on the input: the output starts with the picture of 1.2 s, at time 0.
    m = Convert("clip.mkv", {{"ss", "1.2"}}, "ss.mkv", kMpeg4Mp2);
    const TStreamSummary* v = m.First(AVMEDIA_TYPE_VIDEO);
    ASSERT_NE(v, nullptr);
    // Starting 1.2 s into 50 frames leaves about 20 frames and 2.0 - 1.2 = 0.8 s of sound; the
    // first picture time may be off by one frame of 0.04 s.
    EXPECT_NEAR(v->Frames, 20, 1);
    ASSERT_FALSE(v->FrameTimes.empty());
    EXPECT_NEAR(v->FrameTimes.front(), 0.0, 0.041);
    EXPECT_NEAR(m.First(AVMEDIA_TYPE_AUDIO)->SoundDuration(), 0.8, 0.03);
}

TEST_F(TCustomFFmpegEffectsTest, FrameLimitsAndSizeLimit) {
    TMediaSummary m = Convert("clip.mkv", {}, "vframes.avi", With(kMpeg4Mp2, {{"vframes", "10"}}));
    EXPECT_EQ(m.First(AVMEDIA_TYPE_VIDEO)->Frames, 10);

    // mp2 holds 1152 samples per frame, so five audio frames give exactly 5 * 1152 = 5760 samples.
    m = Convert("tone_s16_stereo_44100.wav", {}, "aframes.mp2", {{"acodec", "mp2"}, {"aframes", "5"}});
    ASSERT_NE(m.First(AVMEDIA_TYPE_AUDIO), nullptr);
    EXPECT_EQ(m.First(AVMEDIA_TYPE_AUDIO)->Samples, 5 * 1152);

    // A full conversion first gives the reference size. The limit is then a quarter of it, and the
    // result must land in a wide band between an eighth and a half rather than on the exact
    // quarter.
    m = Convert("clip.mkv", {}, "full.avi", kMpeg4Mp2);
    const int64_t full = FileSizeOf(Folder.File("full.avi"));
    m = Convert("clip.mkv", {}, "fs.avi", With(kMpeg4Mp2, {{"fs", std::to_string(full / 4)}}));
    const int64_t limited = FileSizeOf(Folder.File("fs.avi"));
    EXPECT_GT(limited, full / 8);
    EXPECT_LT(limited, full / 2);
    // The cut-off file must still open as media.
    EXPECT_TRUE(m.Opened);
}

// The thread count changes how fast, not what: a frame limit ends every
// stream at the same picture whether the decoder works on one thread or
// on several, and a whole file comes out whole.
TEST_F(TCustomFFmpegEffectsTest, ThreadsKeepWhatIsConverted) {
    // -1 marks that no run has set the reference sample count yet; the first thread setting fills
    // it and the later ones must match it.
    int64_t samples = -1;
    // "0" is the default thread count, checked alongside one thread and three threads.
    for (const char* threads : {"1", "3", "0"}) {
        SCOPED_TRACE(threads);
        const std::string name = std::string("threads") + threads;
        TMediaSummary m = Convert("bframes.mkv", {}, name + ".avi",
                                  With(kMpeg4Mp2, {{"threads", threads}, {"vframes", "30"}}));
        ASSERT_NE(m.First(AVMEDIA_TYPE_AUDIO), nullptr);
        EXPECT_EQ(m.First(AVMEDIA_TYPE_VIDEO)->Frames, 30);
        if (samples < 0) samples = m.First(AVMEDIA_TYPE_AUDIO)->Samples;
        EXPECT_EQ(m.First(AVMEDIA_TYPE_AUDIO)->Samples, samples);
        // A second run without a frame limit must give all 50 frames and 2 s of sound for each
        // thread setting.
        m = Convert("bframes.mkv", {}, name + "-whole.avi", With(kMpeg4Mp2, {{"threads", threads}}));
        EXPECT_EQ(m.First(AVMEDIA_TYPE_VIDEO)->Frames, 50);
        EXPECT_NEAR(m.First(AVMEDIA_TYPE_AUDIO)->SoundDuration(), 2.0, 0.05);
    }
}

TEST_F(TCustomFFmpegEffectsTest, MapsAndShortest) {
    // Video of one file and the 1 s tone of another; "shortest" ends with the tone.
    E->Reset();
    // The order of input files sets the indexes that "map" uses: clip.mkv is file 0 and the mono
    // tone is file 1.
    ASSERT_TRUE(E->OpenInputFile(FixturePath("clip.mkv")));
    ASSERT_TRUE(E->OpenInputFile(FixturePath("tone_s16_mono_22050.wav")));
    for (const auto& [name, value] : With(kMpeg4Mp2, {{"map", "0:0"}, {"map", "1:0"}, {"shortest", "1"}}))
        E->SetOption(name, value);
    // The options are set after both inputs are open and before the output is opened; a result
    // above 0 means the output opened.
    ASSERT_GT(E->OpenOutputFile(Folder.File("shortest.avi"), false), 0) << E->LastErrMsg();
    E->StartConvert(false);
    EXPECT_FALSE(E->FatalException()) << E->FatalMessage();
    TMediaSummary m = InspectMedia(Folder.File("shortest.avi"));
    ASSERT_NE(m.First(AVMEDIA_TYPE_AUDIO), nullptr);
    // One channel shows the audio came from the mono tone rather than from clip.mkv, and the 1 s
    // tone cuts the video to about 25 frames.
    EXPECT_EQ(m.First(AVMEDIA_TYPE_AUDIO)->Channels, 1);
    EXPECT_NEAR(m.First(AVMEDIA_TYPE_VIDEO)->Frames, 25, 3);

    // The second audio stream by map: its language comes along.
    m = Convert("languages.mkv", {}, "map.mkv", With(kMpeg4Mp2, {{"map", "0:0"}, {"map", "0:2"}}));
    // Mapping 0:0 and 0:2 keeps two streams, the second carrying "ger"; without maps the second
    // stream is the "eng" one that the engine picks itself.
    ASSERT_EQ(m.Streams.size(), 2u);
    EXPECT_EQ(m.Streams[1].Language, "ger");
    m = Convert("languages.mkv", {}, "nomap.mkv", kMpeg4Mp2);
    ASSERT_EQ(m.Streams.size(), 2u);
    EXPECT_EQ(m.Streams[1].Language, "eng");

    E->Reset();
    // The map to stream 7 is accepted while the options are set; the missing stream is only found
    // when the conversion starts and is reported as a fatal message.
    PrepareConversion(*E, FixturePath("clip.mkv"), {}, Folder.File("badmap.avi"),
                      With(kMpeg4Mp2, {{"map", "0:0"}, {"map", "0:7"}}));
    E->StartConvert(false);
    EXPECT_EQ(E->FatalMessage(), "Could not find input stream #0.7");
}

TEST_F(TCustomFFmpegEffectsTest, Metadata) {
    // Metadata of input 0 reaches output 0 only through "map_meta_data"; without it the title is
    // empty.
    TMediaSummary m = Convert("tags.mp3", {}, "kept.mkv", {{"acodec", "mp2"}, {"map_meta_data", "0:0"}});
    EXPECT_EQ(m.Title, "Fixture Title");
    m = Convert("tags.mp3", {}, "dropped.mkv", {{"acodec", "mp2"}});
    EXPECT_EQ(m.Title, "");
    m = Convert("clip.mkv", {}, "titled.mkv", With(kMpeg4Mp2, {{"metadata", "title=Converted Title"}}));
    EXPECT_EQ(m.Title, "Converted Title");

    E->Reset();
    // With a single input, index 3 is out of range, and again StartConvert reports the error.
    PrepareConversion(*E, FixturePath("clip.mkv"), {}, Folder.File("badmeta.avi"),
                      With(kMpeg4Mp2, {{"map_meta_data", "0:3"}}));
    E->StartConvert(false);
    EXPECT_EQ(E->FatalMessage(), "Invalid input file index 3 map_meta_data(0,3)");
}

TEST_F(TCustomFFmpegEffectsTest, VideoSyncCountsDuplicatesAndDrops) {
    // Forcing 50 frames a second on a 25 frame source duplicates about one frame per source frame,
    // so over 2 s there are about 50 duplicates and 100 frames out.
    TMediaSummary m = Convert("clip.mkv", {}, "dup.avi", With(kMpeg4Mp2, {{"r", "50"}, {"vsync", "1"}}));
    EXPECT_NEAR(E->Fnb_frames_dup, 50, 2);
    EXPECT_EQ(E->Fnb_frames_drop, 0);
    EXPECT_NEAR(m.First(AVMEDIA_TYPE_VIDEO)->Frames, 100, 2);

    // At 12.5 frames a second, half of the 50 source frames are dropped: about 25 dropped and 25
    // kept.
    m = Convert("clip.mkv", {}, "drop.avi", With(kMpeg4Mp2, {{"r", "12.5"}, {"vsync", "1"}}));
    EXPECT_NEAR(E->Fnb_frames_drop, 25, 2);
    EXPECT_EQ(E->Fnb_frames_dup, 0);
    EXPECT_NEAR(m.First(AVMEDIA_TYPE_VIDEO)->Frames, 25, 2);
}

// Audio that starts 0.5 s late: with "async" the output gets that much
// silence in front; without, the samples follow one another from 0.
TEST_F(TCustomFFmpegEffectsTest, AudioSyncFillsALateStart) {
    // Runs a two-input conversion with the given audio sync method and returns the output's
    // summary.
    auto convert = [&](const std::string& AName, int AAsync) {
        E->Reset();
        EXPECT_TRUE(E->OpenInputFile(FixturePath("clip.mkv")));
        // itsoffset is set between the two OpenInputFile calls so that it shifts the tone by 0.5 s
        // and leaves the clip alone.
        E->SetOption("itsoffset", "0.5");
        EXPECT_TRUE(E->OpenInputFile(FixturePath("tone_s16_stereo_44100.wav")));
        for (const auto& [name, value] : With(kMpeg4Mp2, {{"map", "0:0"}, {"map", "1:0"}}))
            E->SetOption(name, value);
        E->SetAudioSyncMethod(AAsync);
        EXPECT_GT(E->OpenOutputFile(Folder.File(AName), false), 0) << E->LastErrMsg();
        E->StartConvert(false);
        EXPECT_FALSE(E->FatalException()) << E->FatalMessage();
        return InspectMedia(Folder.File(AName));
    };
    TMediaSummary m = convert("async.avi", 1);
    ASSERT_NE(m.First(AVMEDIA_TYPE_AUDIO), nullptr);
    // With sync on, silence fills the first 0.5 s and the whole 1 s tone follows.
    EXPECT_NEAR(m.First(AVMEDIA_TYPE_AUDIO)->SoundStart, 0.5, 0.03);
    EXPECT_NEAR(m.First(AVMEDIA_TYPE_AUDIO)->SoundDuration(), 1.0, 0.03);
    m = convert("noasync.avi", 0);
    EXPECT_NEAR(m.First(AVMEDIA_TYPE_AUDIO)->SoundStart, 0.0, 0.03);
}

// "vol" 128 halves the level of s16 and of float sources.
TEST_F(TCustomFFmpegEffectsTest, VolumeHalvesThePeak) {
    // Runs once for an s16 source and once for a float source, because the volume must act on both
    // sample kinds.
    for (const char* input : {"tone_s16_stereo_44100.wav", "tone_flt_stereo_48000.wav"}) {
        SCOPED_TRACE(input);
        // The default volume gives the reference peak, which must exceed 0.1 for the ratio below
        // to mean something.
        const double unity = Convert(input, {}, "unity.wav", {}).First(AVMEDIA_TYPE_AUDIO)->Peak;
        const double half = Convert(input, {}, "half.wav", {{"vol", "128"}}).First(AVMEDIA_TYPE_AUDIO)->Peak;
        ASSERT_GT(unity, 0.1);
        EXPECT_NEAR(half / unity, 0.5, 0.01);
        // Loud enough to clip: integer samples saturate, never wrap.
        const double loud = Convert(input, {}, "loud.wav", {{"vol", "2560"}}).First(AVMEDIA_TYPE_AUDIO)->Peak;
        // 2560 is ten times unity; a peak near full scale shows the samples were held at the
        // limit.
        EXPECT_GT(loud, 0.99);
    }
}

TEST_F(TCustomFFmpegEffectsTest, VideoFilters) {
    TMediaSummary m =
        Convert("clip.mkv", {}, "crop.avi", With(kMpeg4Mp2, {{"vfilters", "crop=160:120:0:0"}}));
    const TStreamSummary* v = m.First(AVMEDIA_TYPE_VIDEO);
    ASSERT_NE(v, nullptr);
    // The crop filter sets 160x120 and keeps all 50 frames.
    EXPECT_EQ(v->Width, 160);
    EXPECT_EQ(v->Height, 120);
    EXPECT_NEAR(v->Frames, 50, 1);

    m = Convert("clip.mkv", {}, "scaled.avi", With(kMpeg4Mp2, {{"s", "176x144"}, {"vfilters", "hflip"}}));
    v = m.First(AVMEDIA_TYPE_VIDEO);
    // With both "s" and a filter set, the output has the size given by "s".
    EXPECT_EQ(v->Width, 176);
    EXPECT_EQ(v->Height, 144);

    E->Reset();
    PrepareConversion(*E, FixturePath("clip.mkv"), {}, Folder.File("badfilter.avi"),
                      With(kMpeg4Mp2, {{"vfilters", "nosuchfilter"}}));
    E->StartConvert(false);
    // rfind at position 0 checks that the message begins with the prefix; FileSizeOf returning -1
    // shows that no output file was left behind.
    EXPECT_EQ(E->FatalMessage().rfind("Error opening filters: ", 0), 0u) << E->FatalMessage();
    EXPECT_EQ(FileSizeOf(Folder.File("badfilter.avi")), -1);
}
