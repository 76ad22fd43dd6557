/*
 * Checks the engine's x264 presets: the built-in table and its lookup, the translation of old
 * preset lines into current libx264 option names, and the "vpre" and "fpre" options. Presets
 * applied through the engine are checked by opening a real libx264 encoder from the engine's video
 * options with OpenX264. Its leftover list names every dictionary entry the encoder did not take,
 * so an empty list means every preset value was used. TX264 frees that encoder at the end of its
 * scope. The tests also check the error messages for bad syntax, unknown options and missing
 * presets.
 */
#include "tests/media/engine/EngineTestSupport.h"

#include <fstream>

#include "media/engine/BuiltinPresets.h"
#include "media/engine/PresetTranslation.h"

namespace {

// Opens libx264 on a small yuv420p context from the engine's current video
// options, as an output stream would; the caller frees the context.
AVCodecContext* OpenX264(TCustomFFmpeg& e, std::string& leftovers) {
    const AVCodec* codec = av::avcodec_find_encoder_by_name("libx264");
    // Without libx264 in the build this gives nullptr, which the callers report as a failure.
    if (!codec) return nullptr;
    AVCodecContext* ctx = av::avcodec_alloc_context3(codec);
    AVDictionary* opts = nullptr;
    // Options that map onto AVCodecContext fields go into ctx; the rest, such as libx264's private
    // options, land in opts for avcodec_open2.
    ApplyFFCodecOptions(e.FOptions, ctx, AVMEDIA_TYPE_VIDEO, &opts,
                        AV_OPT_FLAG_VIDEO_PARAM | AV_OPT_FLAG_ENCODING_PARAM);
    // Size, pixel format and time base are set after the options, so a preset cannot change them;
    // the encoder needs all of them to open.
    ctx->width = 64;
    ctx->height = 48;
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = AVRational{1, 25};
    // avcodec_open2 removes the entries it uses and leaves the others in opts.
    int ret = av::avcodec_open2(ctx, codec, &opts);
    leftovers.clear();
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, so this walks the whole
    // dictionary; each key gets a trailing space, so two leftovers give "a b ".
    for (const AVDictionaryEntry* d = av::av_dict_get(opts, "", nullptr, AV_DICT_IGNORE_SUFFIX); d;
         d = av::av_dict_get(opts, "", d, AV_DICT_IGNORE_SUFFIX))
        leftovers += std::string(d->key) + " ";
    av::av_dict_free(&opts);
    // On failure the context is freed and ctx becomes null, so the caller gets nullptr; on success
    // the caller owns it.
    if (ret < 0) av::avcodec_free_context(&ctx);
    return ctx;
}

// Owns the encoder context; avcodec_free_context does nothing on a null context, so a failed open
// needs no special case.
struct TX264 {
    AVCodecContext* Ctx = nullptr;
    ~TX264() { av::avcodec_free_context(&Ctx); }
};

} // namespace

TEST(TCustomFFmpegPresetTable, HoldsThe36PresetsInOrder) {
    const auto& table = BuiltinPresets();
    ASSERT_EQ(table.size(), 36u);
    EXPECT_EQ(table.front().Name, "libx264-baseline");
    EXPECT_EQ(table[1].Name, "libx264-default");
    EXPECT_EQ(table[16].Name, "libx264-main");
    EXPECT_EQ(table.back().Name, "libx264-veryslow_firstpass");
    // Lookup ignores case, as the upper-case name below shows, and returns the preset's option
    // lines joined by newlines.
    EXPECT_EQ(TCustomFFmpeg::FindPreset("libx264-baseline"), "coder=0\nbf=0\nflags2=-wpred-dct8x8\nwpredp=0");
    EXPECT_EQ(TCustomFFmpeg::FindPreset("LIBX264-MAIN"), "flags2=-dct8x8");
    EXPECT_EQ(TCustomFFmpeg::FindPreset("libx264-lossless_ultrafast"),
              "coder=0\nflags=+loop\ncmp=+chroma\npartitions=-parti8x8-parti4x4-partp8x8-partp4x4-partb8x8\n"
              "me_method=dia\nsubq=0\nme_range=16\ng=250\nkeyint_min=25\nsc_threshold=40\ni_qfactor=0.71\n"
              "b_strategy=1\nqcomp=0.6\nqmin=10\nqmax=51\nqdiff=4\ndirectpred=1\nflags2=+fastpskip\ncqp=0");
    // An unknown name gives an empty string rather than an error.
    EXPECT_EQ(TCustomFFmpeg::FindPreset("libx264-none"), "");
}

TEST(TCustomFFmpegPresetTranslation, TurnsOldLinesIntoTodaysOptions) {
    using L = std::vector<TOptionLine>;
    // Each +part adds a libx264 partition name with the "part" prefix cut off and each -part adds
    // nothing; with every partition removed the value is "none".
    EXPECT_EQ(TranslatePresetLine("partitions", "+parti8x8+parti4x4-partp8x8+partb8x8"),
              (L{{"partitions", "i8x8,i4x4,b8x8"}}));
    EXPECT_EQ(TranslatePresetLine("partitions", "-parti8x8-parti4x4"), (L{{"partitions", "none"}}));
    EXPECT_EQ(TranslatePresetLine("me_method", "umh"), (L{{"motion-est", "umh"}}));
    EXPECT_EQ(TranslatePresetLine("directpred", "3"), (L{{"direct-pred", "3"}}));
    EXPECT_EQ(TranslatePresetLine("cqp", "0"), (L{{"qp", "0"}}));
    EXPECT_EQ(TranslatePresetLine("wpredp", "2"), (L{{"weightp", "2"}}));
    // Each known flags2 flag becomes its own libx264 option (+ gives 1, - gives 0, bpyramid gives
    // normal), while a flag with no such option, like +fast, stays behind under flags2.
    EXPECT_EQ(TranslatePresetLine("flags2", "+bpyramid-mixed_refs+wpred-dct8x8+fastpskip-mbtree+fast"),
              (L{{"b-pyramid", "normal"},
                 {"mixed-refs", "0"},
                 {"weightb", "1"},
                 {"8x8dct", "0"},
                 {"fast-pskip", "1"},
                 {"mbtree", "0"},
                 {"flags2", "+fast"}}));
    // scan_offset is split out of flags and the rest stays under flags; a line with nothing to
    // translate, like -loop or bufsize, passes through unchanged.
    EXPECT_EQ(TranslatePresetLine("flags", "+scan_offset"), (L{{"scan_offset", "1"}}));
    EXPECT_EQ(TranslatePresetLine("flags", "+loop+scan_offset"),
              (L{{"flags", "+loop"}, {"scan_offset", "1"}}));
    EXPECT_EQ(TranslatePresetLine("flags", "-loop"), (L{{"flags", "-loop"}}));
    EXPECT_EQ(TranslatePresetLine("bufsize", "1835008"), (L{{"bufsize", "1835008"}}));
}

// Every built-in preset applies and the encoder opens with all of its values used.
TEST_F(TCustomFFmpegTest, PresetsEveryBuiltinOpensLibx264) {
    ASSERT_TRUE(av::avcodec_find_encoder_by_name("libx264")) << "libx264 missing from this build";
    for (const TOptionsPreset& preset : BuiltinPresets()) {
        // Reset between presets keeps one preset's values from carrying into the next.
        E->Reset();
        E->SetOption("vcodec", "libx264");
        ASSERT_NO_THROW(E->SetOption("vpre", preset.Name)) << preset.Name;
        std::string leftovers;
        TX264 x264{OpenX264(*E, leftovers)};
        EXPECT_NE(x264.Ctx, nullptr) << preset.Name;
        EXPECT_EQ(leftovers, "") << preset.Name;
    }
}

TEST_F(TCustomFFmpegTest, PresetsDefaultReadsBack) {
    E->SetOption("vcodec", "libx264");
    E->SetOption("vpre", "LIBX264-DEFAULT");
    std::string leftovers;
    TX264 x264{OpenX264(*E, leftovers)};
    ASSERT_NE(x264.Ctx, nullptr);
    // OptText reads the value back from the opened encoder; the stream message names what the
    // number stands for.
    EXPECT_EQ(OptText(x264.Ctx, "coder"), "1") << "cabac";
    EXPECT_EQ(OptText(x264.Ctx, "refs"), "3");
    EXPECT_EQ(OptText(x264.Ctx, "bf"), "3");
    EXPECT_EQ(OptText(x264.Ctx, "weightp"), "2");
    EXPECT_EQ(OptText(x264.Ctx, "motion-est"), "1") << "hex";
    EXPECT_EQ(OptText(x264.Ctx, "partitions"), "i8x8,i4x4,p8x8,b8x8");
    EXPECT_EQ(x264.Ctx->gop_size, 250);
    EXPECT_EQ(x264.Ctx->keyint_min, 25);
}

// "vpre" with a short name looks up "<video codec>-<name>".
TEST_F(TCustomFFmpegTest, PresetsByCodecName) {
    E->SetOption("vcodec", "libx264");
    // Because vcodec is set, "medium" is looked up as "libx264-medium".
    E->SetOption("vpre", "medium");
    AVCodecContext* video = E->FOptions.avcodec_opts[AVMEDIA_TYPE_VIDEO].get();
    EXPECT_EQ(video->me_subpel_quality, 7);
    EXPECT_EQ(video->refs, 3);
    EXPECT_EQ(DictValue(E->FOptions.codec_private[AVMEDIA_TYPE_VIDEO].get(), "b-pyramid"), "normal");

    TCustomFFmpeg other(1);
    other.Reset();
    // Without a video codec the short name is taken as a file name; no such file exists, so
    // SetOption throws.
    EXPECT_THROW(other.SetOption("vpre", "medium"), FFmpegException) << "no codec: a file named medium";
}

TEST_F(TCustomFFmpegTest, PresetsFromFiles) {
    TScratchFolder dir;
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir.File(name), std::ios::binary) << text;
        return dir.File(name);
    };
    // "fpre" reads the file even when its name is a built-in preset's.
    std::string builtinNamed = write("libx264-default", "g=77\r\n\r\n  acodec=mp2  \r\nqmin=3");
    E->SetOption("fpre", builtinNamed);
    EXPECT_EQ(E->FOptions.avcodec_opts[AVMEDIA_TYPE_VIDEO]->gop_size, 77);
    EXPECT_EQ(E->FOptions.avcodec_opts[AVMEDIA_TYPE_VIDEO]->qmin, 3);
    EXPECT_EQ(E->Faudio_codec_name, "mp2");

    std::string noEquals = write("bad.ffpreset", "g=10\nbf\n");
    try {
        E->SetOption("fpre", noEquals);
        ADD_FAILURE() << "line without = accepted";
    } catch (const FFmpegException& e) {
        // The message is the file path, then the error and the offending line in quotes.
        EXPECT_EQ(e.Message(), noEquals + ": Invalid syntax: \"bf\"");
    }
    std::string emptyValue = write("empty.ffpreset", "g=");
    // A key with an empty value is rejected as well.
    EXPECT_THROW(E->SetOption("fpre", emptyValue), FFmpegException);
    std::string unknown = write("unknown.ffpreset", "nosuchoption=1");
    try {
        E->SetOption("fpre", unknown);
        ADD_FAILURE() << "unknown option accepted";
    } catch (const FFmpegException& e) {
        EXPECT_EQ(e.Message(),
                  unknown +
                      ": Invalid option or argument: \"nosuchoption=1\", parsed as \"nosuchoption\" = \"1\"");
    }
    // A built-in preset name in messages is the name looked up last.
    E->SetOption("vcodec", "libx264");
    std::string missing = dir.File("absent");
    try {
        E->SetOption("vpre", missing);
        ADD_FAILURE() << "missing preset accepted";
    } catch (const FFmpegException& e) {
        EXPECT_EQ(e.Message(), "Preset \"" + missing + "\" not found");
    }
    // Either argument empty: nothing happens.
    EXPECT_NO_THROW(E->ApplyPreset("vpre", ""));
    EXPECT_NO_THROW(E->ApplyPreset("", "x"));
}
