/*
 * Tests SetOption, the engine's single entry point for named options, group by group. The groups
 * are names it only logs, flags, integers, floats, strings, the setters that parse structured
 * values, and names passed on to the generic and private option contexts. The tables in the
 * anonymous namespace pair each option name with the field it writes, through member pointers or
 * reader lambdas, so one loop checks a whole group. The error tests pin the exact message text and
 * which of FFmpegException or EConvertError is thrown, and they check that a refused value leaves
 * its field as it was. All tests but the capacity test run on the fixture's engine E.
 */
#include "tests/media/engine/EngineTestSupport.h"

#include <functional>

#include "platform/base/Exception.h"

namespace {

using F = TCustomFFmpeg;

// Options that only log "Do nothing: option - " followed by their name at info level, whatever the
// value.
const char* const DoNothingNames[] = {"L",         "h",       "version", "formats", "codecs",   "bsfs",
                                      "protocols", "filters", "i",       "y",       "benchmark"};

// Pairs a flag option with a pointer to the bool member it sets, so the loop writes and reads the
// member through (*E).*Field.
struct TBoolOption {
    const char* Name;
    bool F::*Field;
};
const TBoolOption BoolOptions[] = {
    {"dump", &F::Fdo_pkt_dump},      {"hex", &F::Fdo_hex_dump},       {"re", &F::Frate_emu},
    {"loop_input", &F::Floop_input}, {"shortest", &F::Fopt_shortest}, {"intra", &F::Fintra_only},
    {"vn", &F::Fvideo_disable},      {"sameq", &F::Fsame_quality},    {"deinterlace", &F::Fdo_deinterlace},
    {"psnr", &F::Fdo_psnr},          {"qphist", &F::Fqp_hist},        {"force_fps", &F::Fforce_fps},
    {"an", &F::Faudio_disable},      {"sn", &F::Fsubtitle_disable},   {"isync", &F::Finput_sync},
};

// Integer options are read through a lambda instead of a member pointer, because some of the
// fields are array elements, such as the three entries of Fmax_frames, and "fs" needs 64 bits;
// each result widens to int64_t.
struct TIntOption {
    const char* Name;
    std::function<int64_t(const F&)> Read;
};
const TIntOption IntOptions[] = {
    {"dframes", [](const F& e) { return e.Fmax_frames[2]; }},
    {"loop_output", [](const F& e) { return e.Floop_output; }},
    {"vsync", [](const F& e) { return e.Fvideo_sync_method; }},
    {"async", [](const F& e) { return e.Faudio_sync_method; }},
    {"vglobal", [](const F& e) { return e.Fvideo_global_header; }},
    {"programid", [](const F& e) { return e.Fopt_programid; }},
    {"copyinkf", [](const F& e) { return e.Fcopy_initial_nonkeyframes; }},
    {"vframes", [](const F& e) { return e.Fmax_frames[0]; }},
    {"threads", [](const F& e) { return e.Fthread_count; }},
    {"vdt", [](const F& e) { return e.Fvideo_discard; }},
    {"dc", [](const F& e) { return e.Fintra_dc_precision; }},
    {"aframes", [](const F& e) { return e.Fmax_frames[1]; }},
    {"vol", [](const F& e) { return e.Faudio_volume; }},
    {"v", [](const F& e) { return e.Fverbose; }},
    {"me_threshold", [](const F& e) { return e.Fme_threshold; }},
    {"top", [](const F& e) { return e.Ftop_field_first; }},
    {"vc", [](const F& e) { return e.Fvideo_channel; }},
    {"fs", [](const F& e) { return e.Flimit_filesize; }},
};

// Float options paired with the float member each writes; the values are compared with
// EXPECT_FLOAT_EQ.
struct TFloatOption {
    const char* Name;
    float F::*Field;
};
const TFloatOption FloatOptions[] = {
    {"adrift_threshold", &F::Faudio_drift_threshold},
    {"dts_delta_threshold", &F::Fdts_delta_threshold},
    {"aq", &F::Faudio_qscale},
    {"muxdelay", &F::Fmux_max_delay},
    {"muxpreload", &F::Fmux_preload},
    {"qscale", &F::Fvideo_qscale},
};

// String options whose value is stored as given, blanks included.
struct TStringOption {
    const char* Name;
    std::string F::*Field;
};
const TStringOption StringOptions[] = {
    {"vlang", &F::Fvideo_language},
    {"alang", &F::Faudio_language},
    {"slang", &F::Fsubtitle_language},
    {"passlogfile", &F::Fpass_logfilename_prefix},
};

} // namespace

TEST_F(TCustomFFmpegTest, OptionsGroups) {
    for (const char* name : DoNothingNames) {
        // The log is cleared before each name so the check finds this name's line and not an
        // earlier one.
        Log.Clear();
        EXPECT_NO_THROW(E->SetOption(name, "x")) << name;
        EXPECT_TRUE(Log.Has(llInfo, std::string("Do nothing: option - ") + name)) << name;
    }
    for (const TBoolOption& o : BoolOptions) {
        // Any value other than "0" sets the flag, even an empty value or "yes"; the field is first
        // set to the opposite value so the check proves SetOption wrote it.
        for (auto [value, expected] : {std::pair{"0", false}, {"1", true}, {"", true}, {"yes", true}}) {
            (*E).*o.Field = !expected;
            E->SetOption(o.Name, value);
            EXPECT_EQ((*E).*o.Field, expected) << o.Name << "=" << value;
        }
    }
    // copyts and xerror set their flag whatever the value, so even "0" turns them on.
    for (const char* name : {"copyts", "xerror"}) {
        E->SetOption(name, "0");
    }
    EXPECT_TRUE(E->Fcopy_ts);
    EXPECT_TRUE(E->Fexit_on_error);
    for (const TIntOption& o : IntOptions) {
        E->SetOption(o.Name, "42");
        EXPECT_EQ(o.Read(*E), 42) << o.Name;
        // A number with trailing letters is refused with EConvertError rather than read as 4.
        EXPECT_THROW(E->SetOption(o.Name, "4x"), EConvertError) << o.Name;
    }
    // fs takes 64-bit sizes: 5000000000 lies beyond the 32-bit range.
    E->SetOption("fs", "5000000000");
    EXPECT_EQ(E->Flimit_filesize, 5000000000LL);
    for (const TFloatOption& o : FloatOptions) {
        E->SetOption(o.Name, "2.5");
        EXPECT_FLOAT_EQ((*E).*o.Field, 2.5f) << o.Name;
        // Text that is no number is refused with EConvertError.
        EXPECT_THROW(E->SetOption(o.Name, "fast"), EConvertError) << o.Name;
    }
    for (const TStringOption& o : StringOptions) {
        E->SetOption(o.Name, "ab c");
        EXPECT_EQ((*E).*o.Field, "ab c") << o.Name;
    }
    Log.Clear();
    // timelimit is not applied; it only logs a warning.
    E->SetOption("timelimit", "10");
    EXPECT_TRUE(Log.Has(llWarning, "Warning: -timelimit not implemented on Windows"));
    // loglevel changes the shared FF logger, so the level is set back to verbose for the tests
    // that follow.
    E->SetOption("loglevel", "debug");
    EXPECT_EQ(GetFFLogger()->LogLevel(), llDebug);
    GetFFLogger()->SetLogLevel(llVerbose);
}

// The setters, each through its option name.
TEST_F(TCustomFFmpegTest, OptionsSetters) {
    E->SetOption("f", "avi");
    EXPECT_EQ(E->Flast_asked_format, "avi");
    // An empty format name leaves the previous one in place.
    E->SetOption("f", "");
    EXPECT_EQ(E->Flast_asked_format, "avi");
    // pgmyuv is replaced by image2, sets the compatibility flag and logs an info line.
    E->SetOption("f", "pgmyuv");
    EXPECT_EQ(E->Flast_asked_format, "image2");
    EXPECT_EQ(E->Fpgmyuv_compatibility_hack, 1);
    EXPECT_TRUE(Log.Has(llInfo, "pgmyuv format is deprecated, use image2"));

    // Numbers in a map are read as C integer literals, and '.' also separates file from stream. So
    // in "0x1.010:2:3", 0x1 is file 1, 010 is stream 8, and 2:3 is the sync stream. Without a sync
    // part, as in "1:2", the map syncs to itself.
    E->SetOption("map", "1:2");
    E->SetOption("map", "0x1.010:2:3");
    ASSERT_EQ(E->Fnb_stream_maps, 2);
    const TAVStreamMap& m0 = E->Fstream_maps[0];
    EXPECT_EQ((std::vector<int>{m0.file_index, m0.stream_index, m0.sync_file_index, m0.sync_stream_index}),
              (std::vector<int>{1, 2, 1, 2}));
    const TAVStreamMap& m1 = E->Fstream_maps[1];
    EXPECT_EQ((std::vector<int>{m1.file_index, m1.stream_index, m1.sync_file_index, m1.sync_stream_index}),
              (std::vector<int>{1, 8, 2, 3}));
    // "1:0" is stored as out_file 1 and in_file 0.
    E->SetOption("map_meta_data", "1:0");
    ASSERT_EQ(E->Fnb_meta_data_maps, 1);
    EXPECT_EQ(E->Fmeta_data_maps[0].out_file, 1);
    EXPECT_EQ(E->Fmeta_data_maps[0].in_file, 0);

    // Durations are kept in microseconds: 10.5 s is 10500000, and t also sets the total output
    // duration.
    E->SetOption("t", "00:00:10.5");
    EXPECT_EQ(E->Frecording_time, 10500000);
    EXPECT_EQ(E->FTotalOutputDuration, 10500000);
    E->SetOption("ss", "2");
    EXPECT_EQ(E->Fstart_time, 2000000);
    // Negative offsets are accepted: -1.5 s becomes -1500000.
    E->SetOption("itsoffset", "-1.5");
    EXPECT_EQ(E->Finput_ts_offset, -1500000);
    // The field holds seconds since 1970 for the UTC time given: 2010-01-01 is 1262304000, and one
    // day, 3 h, 4 min and 5 s more give 1262401445.
    E->SetOption("timestamp", "2010-01-02 03:04:05Z");
    EXPECT_EQ(E->Frecording_timestamp, 1262401445);
    // The scale for stream 3 lands in row 0, column 3 of the per-file table.
    E->SetOption("itsscale", "3:0.5");
    EXPECT_DOUBLE_EQ(E->Finput_files_ts_scale[0][3], 0.5);
    // Only the first '=' splits the key from the value, so the value keeps "a=b".
    E->SetOption("metadata", "title=a=b");
    ASSERT_EQ(E->Fmetadata.size(), 1u);
    EXPECT_EQ(E->Fmetadata[0], std::make_pair(std::string("title"), std::string("a=b")));

    // A rate may be a fraction or a named rate; ntsc-film gives the numerator 24000.
    E->SetOption("r", "30000/1001");
    EXPECT_EQ(E->Fframe_rate.num, 30000);
    EXPECT_EQ(E->Fframe_rate.den, 1001);
    E->SetOption("r", "ntsc-film");
    EXPECT_EQ(E->Fframe_rate.num, 24000);
    // Size abbreviations are accepted: vga is 640x480.
    E->SetOption("s", "vga");
    EXPECT_EQ(E->Fframe_width, 640);
    EXPECT_EQ(E->Fframe_height, 480);
    // 16:9 becomes the float ratio 1.7777778, and a plain number is taken as it stands.
    E->SetOption("aspect", "16:9");
    EXPECT_FLOAT_EQ(E->Fframe_aspect_ratio, 1.7777778f);
    E->SetOption("aspect", "1.5");
    EXPECT_FLOAT_EQ(E->Fframe_aspect_ratio, 1.5f);
    E->SetOption("pix_fmt", "yuv422p");
    EXPECT_EQ(E->Fframe_pix_fmt, AV_PIX_FMT_YUV422P);
    E->SetOption("sample_fmt", "fltp");
    EXPECT_EQ(E->Faudio_sample_fmt, AV_SAMPLE_FMT_FLTP);
    // An unknown sample format sets -1 without an error, while an unknown pixel format throws, as
    // the error table shows.
    E->SetOption("sample_fmt", "nonsense");
    EXPECT_EQ(E->Faudio_sample_fmt, -1);

    E->SetOption("rc_override", "0,10,3");
    EXPECT_EQ(E->Fvideo_rc_override_string, "0,10,3");
    E->SetOption("pass", "2");
    EXPECT_EQ(E->Fdo_pass, 2);
    // An empty vstats name makes a generated name of 17 characters that begins with "vstats_".
    E->SetOption("vstats", "");
    EXPECT_TRUE(E->Fvstats_filename.rfind("vstats_", 0) == 0 && E->Fvstats_filename.size() == 17)
        << E->Fvstats_filename;
    E->SetOption("vstats_file", "my.log");
    EXPECT_EQ(E->Fvstats_filename, "my.log");
    E->SetOption("vfilters", "hflip");
    // vfilters and vf both write Fvfilters, and an empty vf leaves the chain already set.
    E->SetOption("vf", "");
    EXPECT_EQ(E->Fvfilters, "hflip");
    E->SetOption("vf", "vflip");
    EXPECT_EQ(E->Fvfilters, "vflip");

    // Coefficients 1 to 64, so the first and last entries can be told apart.
    std::string matrix = "1";
    for (int i = 2; i <= 64; ++i)
        matrix += "," + std::to_string(i);
    E->SetOption("intra_matrix", matrix);
    ASSERT_TRUE(E->Fintra_matrix);
    EXPECT_EQ((*E->Fintra_matrix)[0], 1);
    EXPECT_EQ((*E->Fintra_matrix)[63], 64);
    E->SetOption("inter_matrix", matrix);
    ASSERT_TRUE(E->Finter_matrix);

    // Each tag packs its four characters with MKTAG.
    E->SetOption("vtag", "DIVX");
    EXPECT_EQ(E->Fvideo_codec_tag, MKTAG('D', 'I', 'V', 'X'));
    E->SetOption("atag", "abcd");
    EXPECT_EQ(E->Faudio_codec_tag, MKTAG('a', 'b', 'c', 'd'));
    E->SetOption("stag", "mp4s");
    EXPECT_EQ(E->Fsubtitle_codec_tag, MKTAG('m', 'p', '4', 's'));

    // Id 300 goes to slot 19, the highest index below the limit of 20.
    E->SetOption("streamid", "19:300");
    EXPECT_EQ(E->Fstreamid_map[19], 300);
    // ar 0 and ac -1 are ignored, leaving 22050 and 6.
    E->SetOption("ar", "22050");
    E->SetOption("ar", "0");
    EXPECT_EQ(E->Faudio_sample_rate, 22050);
    E->SetOption("ac", "6");
    E->SetOption("ac", "-1");
    EXPECT_EQ(E->Faudio_channels, 6);
    E->SetOption("tvstd", "ntsc");
    EXPECT_EQ(E->Fvideo_standard, "ntsc");

    // Filters are appended per stream kind. Audio ends with two entries, the second stored under
    // the name mp3decomp. A value starting with '=' adds nothing to the video list.
    E->SetOption("vbsf", "h264_mp4toannexb");
    E->SetOption("absf", "aac_adtstoasc");
    E->SetOption("sbsf", "null");
    E->SetOption("absf", "mp3_header_decompress");
    E->SetOption("vbsf", "=ignored");
    ASSERT_EQ(E->Fvideo_bitstream_filters.size(), 1u);
    EXPECT_EQ(E->Fvideo_bitstream_filters[0].Name, "h264_mp4toannexb");
    ASSERT_EQ(E->Faudio_bitstream_filters.size(), 2u);
    EXPECT_EQ(E->Faudio_bitstream_filters[1].Name, "mp3decomp");
    ASSERT_EQ(E->Fsubtitle_bitstream_filters.size(), 1u);

    Log.Clear();
    // croptop comes once before any size is set. With 320x240 the crops then shrink the frame: 240
    // - 10 = 230 high, 320 - 20 - 20 = 280 wide, and 230 - 30 = 200 high.
    E->SetOption("croptop", "0");
    E->SetOption("s", "320x240");
    E->SetOption("croptop", "10");
    EXPECT_EQ(E->Fframe_height, 230);
    EXPECT_EQ(E->Fframe_topBand, 10);
    EXPECT_TRUE(Log.Has(llWarning, "CropXXX is deprecated in favor of the crop avfilter"));
    E->SetOption("cropleft", "20");
    E->SetOption("cropright", "20");
    EXPECT_EQ(E->Fframe_width, 280);
    E->SetOption("cropbottom", "30");
    EXPECT_EQ(E->Fframe_height, 200);
}

TEST_F(TCustomFFmpegTest, OptionsCodecNamesAndStreamCopy) {
    // copy sets the stream copy flag, and a later codec name keeps it; copy itself is never stored
    // as a codec name.
    E->SetOption("vcodec", "copy");
    E->SetOption("vcodec", "mpeg4");
    EXPECT_EQ(E->Fvideo_stream_copy, 1) << "copy stays until the next video stream";
    EXPECT_EQ(E->Fvideo_codec_name, "mpeg4");
    E->SetOption("acodec", "mp2");
    // An empty codec name leaves mp2 in place.
    E->SetOption("acodec", "");
    EXPECT_EQ(E->Faudio_codec_name, "mp2");
    E->SetOption("scodec", "copy");
    EXPECT_EQ(E->Fsubtitle_codec_name, "");
    EXPECT_EQ(E->Fsubtitle_stream_copy, 1);
}

// Every error text of the dispatcher and the setters, with its exception type.
TEST_F(TCustomFFmpegTest, OptionsErrors) {
    // Each row holds the option, the value, the expected message, and whether EConvertError rather
    // than FFmpegException is expected.
    struct Row {
        const char* Name;
        const char* Value;
        const char* Message;
        bool ConvertError;
    };
    const Row rows[] = {
        {"threads", "-1", "The value for threads was -1 which is not within 0 - 64", false},
        {"threads", "65", "The value for threads was 65 which is not within 0 - 64", false},
        {"padtop", "4", "Please use vfilters=pad", false},
        {"padbottom", "4", "Please use vfilters=pad", false},
        {"padleft", "4", "Please use vfilters=pad", false},
        {"padright", "4", "Please use vfilters=pad", false},
        {"padcolor", "000000", "Please use vfilters=pad", false},
        {"r", "fast", "Incorrect frame rate", false},
        {"s", "big", "Incorrect frame size", false},
        {"aspect", "0", "Incorrect aspect ratio specification.", false},
        {"aspect", "4:0", "Incorrect aspect ratio specification.", false},
        {"aspect", "x", "Incorrect aspect ratio specification.", false},
        {"pix_fmt", "yuv999", "Unknown pixel format requested: yuv999", false},
        {"croptop", "240",
         "Vertical crop dimensions are outside the range of the original image.\n"
         "Remember to crop first and scale second.",
         false},
        {"cropbottom", "300",
         "Vertical crop dimensions are outside the range of the original image.\n"
         "Remember to crop first and scale second.",
         false},
        {"cropleft", "320",
         "Horizontal crop dimensions are outside the range of the original image.\n"
         "Remember to crop first and scale second.",
         false},
        {"cropright", "321",
         "Horizontal crop dimensions are outside the range of the original image.\n"
         "Remember to crop first and scale second.",
         false},
        {"qscale", "0", "qscale must be > 0.0 and <= 255", false},
        {"qscale", "255.5", "qscale must be > 0.0 and <= 255", false},
        {"pass", "3", "pass number can be only 1 or 2", false},
        {"intra_matrix", "1,2,3", "Syntax error in matrix \"1,2,3\" at coeff 2", false},
        {"inter_matrix", "5", "Syntax error in matrix \"5\" at coeff 0", false},
        {"vtag", "DIV", "video tag parameter must be 4 chars", false},
        {"atag", "abcde", "audio tag parameter must be 4 chars", false},
        {"stag", "x", "subtitle tag parameter must be 4 chars", false},
        {"newvideo", "", "At least one output file must be specified", false},
        {"newaudio", "", "At least one output file must be specified", false},
        {"newsubtitle", "", "At least one output file must be specified", false},
        {"streamid", "3", "Invalid value \"3\" for option \"streamid\", required syntax is \"index:value\"",
         false},
        {"streamid", ":3", "Invalid value \":3\" for option \"streamid\", required syntax is \"index:value\"",
         false},
        {"streamid", "20:1", "stream index over MAX_STREAMS(20)", false},
        {"streamid", "-1:1", "stream index over MAX_STREAMS(20)", false},
        {"itsscale", "25:2", "stream index over MAX_STREAMS(20)", false},
        {"map", "-1:0", "stream index over MAX_STREAMS(20)", false},
        {"map", "0:-2", "stream index over MAX_STREAMS(20)", false},
        {"metadata", "title", "Missing =", false},
        {"absf", "nosuchfilter", "Unknown bitstream filter nosuchfilter", false},
        {"vbsf", "mp3_header_compress", "Unknown bitstream filter mp3_header_compress", false},
        {"t", "soon", "Invalid duration specification for t: soon", false},
        {"ss", "1:x", "Invalid duration specification for ss: 1:x", false},
        {"itsoffset", "?", "Invalid duration specification for itsoffset: ?", false},
        {"timestamp", "yesterday", "Invalid date specification for timestamp: yesterday", false},
        {"target", "pal-cd", "Unknown target type", false},
        {"target", "cd", "frame_rate is invalid.", false},
        {"apre", "nothing-here", "Preset \"nothing-here\" not found", false},
        {"vhook", "/no/such/module.so", "Failed to add video hook function: /no/such/module.so", false},
        {"pass", "one", "'one' is not a valid integer value", true},
        {"croptop", "1.5", "'1.5' is not a valid integer value", true},
        {"v", "", "'' is not a valid integer value", true},
        {"muxdelay", "soon", "'soon' is not a valid floating point value", true},
        {"threads", "many", "'many' is not a valid integer value", true},
    };
    for (const Row& r : rows) {
        // The size is set again before each row, so every crop row is checked against 320x240
        // whatever earlier rows changed; cropping 240 off 240 lines leaves nothing and is refused.
        E->SetOption("s", "320x240");
        try {
            E->SetOption(r.Name, r.Value);
            // A row that throws nothing fails here; an exception of any other type escapes the
            // loop and fails the test.
            ADD_FAILURE() << r.Name << "=" << r.Value << " raised nothing";
        } catch (const FFmpegException& e) {
            EXPECT_FALSE(r.ConvertError) << r.Name;
            EXPECT_EQ(e.Message(), r.Message) << r.Name << "=" << r.Value;
        } catch (const EConvertError& e) {
            EXPECT_TRUE(r.ConvertError) << r.Name;
            EXPECT_EQ(e.Message(), r.Message) << r.Name << "=" << r.Value;
        }
    }
}

// A number option whose value starts or ends with a blank, or is no number at
// all, is refused with the conversion error and leaves its field as it was.
TEST_F(TCustomFFmpegTest, OptionsMalformedNumbersChangeNothing) {
    // Each float field is first set to 2.5, so every refused value can be seen to leave it at 2.5.
    for (const TFloatOption& o : FloatOptions) {
        E->SetOption(o.Name, "2.5");
        // Leading or trailing blanks, empty or blank text, trailing letters and a bare "0x" are
        // each refused.
        for (const char* value : {" 3.5", "\t3.5", "3.5 ", "", " ", "3.5x", "0x"}) {
            try {
                E->SetOption(o.Name, value);
                ADD_FAILURE() << o.Name << "=\"" << value << "\" accepted";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.Message(), std::string("'") + value + "' is not a valid floating point value")
                    << o.Name << "=\"" << value << "\"";
            }
            EXPECT_FLOAT_EQ((*E).*o.Field, 2.5f) << o.Name << "=\"" << value << "\"";
        }
    }
    for (const TIntOption& o : IntOptions) {
        E->SetOption(o.Name, "7");
        // The last value overflows 64 bits and is refused as well.
        for (const char* value : {" 3", "3 ", "", "99999999999999999999"})
            EXPECT_THROW(E->SetOption(o.Name, value), EConvertError) << o.Name << "=\"" << value << "\"";
        EXPECT_EQ(o.Read(*E), 7) << o.Name;
    }
}

// Stream maps and metadata maps beyond the engine's capacity are refused
// instead of written past the tables.
TEST(TCustomFFmpegOptions, MapsBeyondCapacityAreRefused) {
    ASSERT_TRUE(FFLoader.Load(ComponentLibraries)) << FFLoader.LastErrMsg();
    // An engine with a capacity of one file holds 20 stream maps and a single metadata map.
    TCustomFFmpeg e(1);
    e.Reset();
    for (int i = 0; i < 20; ++i)
        e.SetOption("map", "0:" + std::to_string(i));
    EXPECT_EQ(e.Fnb_stream_maps, 20);
    try {
        // A 21st map throws "Too many stream maps".
        e.SetOption("map", "0:0");
        ADD_FAILURE() << "21st map accepted";
    } catch (const FFmpegException& ex) {
        EXPECT_EQ(ex.Message(), "Too many stream maps");
    }
    e.SetOption("map_meta_data", "0:0");
    try {
        // A second metadata map exceeds the capacity of 1, and the count stays at 1.
        e.SetOption("map_meta_data", "0:0");
        ADD_FAILURE() << "second metadata map accepted";
    } catch (const FFmpegException& ex) {
        EXPECT_EQ(ex.Message(), "Too many metadata maps");
    }
    EXPECT_EQ(e.Fnb_meta_data_maps, 1);
}

// Names without a setter reach the generic and the private option contexts:
// none of them is silently dropped.
TEST_F(TCustomFFmpegTest, OptionsGenericAndPrivate) {
    // g has no setter of its own and reaches the video codec context as gop_size.
    E->SetOption("g", "250");
    EXPECT_EQ(E->FOptions.avcodec_opts[AVMEDIA_TYPE_VIDEO]->gop_size, 250);
    // crf and preset end up as text in the video codec's private dictionary.
    E->SetOption("crf", "23");
    E->SetOption("preset", "veryfast");
    EXPECT_EQ(DictValue(E->FOptions.codec_private[AVMEDIA_TYPE_VIDEO].get(), "crf"), "23");
    EXPECT_EQ(DictValue(E->FOptions.codec_private[AVMEDIA_TYPE_VIDEO].get(), "preset"), "veryfast");
    E->SetOption("scan_offset", "1");
    EXPECT_EQ(DictValue(E->FOptions.codec_private[AVMEDIA_TYPE_VIDEO].get(), "scan_offset"), "1");
    // muxrate goes to the format's private dictionary, and packetsize goes to the format context.
    E->SetOption("muxrate", "1411200");
    EXPECT_EQ(DictValue(E->FOptions.format_private.get(), "muxrate"), "1411200");
    E->SetOption("packetsize", "2324");
    EXPECT_EQ(E->FOptions.avformat_opts->packet_size, 2324u);
    // sws_flags is read back from the scaler options with av_opt_get_int.
    E->SetOption("sws_flags", "bilinear");
    int64_t flags = 0;
    av::av_opt_get_int(E->FOptions.sws_opts.get(), "sws_flags", 0, &flags);
    EXPECT_EQ(flags, SWS_BILINEAR);

    // SetGenericIntOption returns true when the generic option was written.
    EXPECT_TRUE(E->SetGenericIntOption("bf", 2));
    EXPECT_EQ(E->FOptions.avcodec_opts[AVMEDIA_TYPE_VIDEO]->max_b_frames, 2);
    // Unknown names are dropped without an error; bad values are logged.
    EXPECT_NO_THROW(E->SetOption("no_such_option_anywhere", "1"));
    EXPECT_FALSE(E->SetGenericOption("no_such_option_anywhere", "1"));
    // crf is a known name, but "lots" is no valid value for it, so the result is false.
    EXPECT_FALSE(E->SetGenericOption("crf", "lots"));
    EXPECT_FALSE(E->SetGenericOption("g", "many"));
    EXPECT_TRUE(Log.HasText("Invalid value \"many\" for option \"g\""));

    Log.Clear();
    // 800 triggers the low-bitrate warning, because b takes bits per second; 800000 does not.
    E->SetOption("b", "800");
    EXPECT_TRUE(Log.Has(llWarning,
                        "WARNING: The bitrate parameter is set too low. It takes bits/s as argument, "
                        "not kbits/s"));
    Log.Clear();
    E->SetOption("b", "800000");
    // ab writes the bit rate of the audio codec context.
    E->SetOption("ab", "128000");
    EXPECT_FALSE(Log.HasText("bitrate parameter is set too low"));
    EXPECT_EQ(E->FOptions.avcodec_opts[AVMEDIA_TYPE_VIDEO]->bit_rate, 800000);
    EXPECT_EQ(E->FOptions.avcodec_opts[AVMEDIA_TYPE_AUDIO]->bit_rate, 128000);
}
