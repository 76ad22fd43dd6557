/*
 * Checks the engine's construction limits and its option reset. The constructor accepts a file
 * capacity from 1 to 512 and sizes its per-file tables to it. SetDefaults must bring every option
 * field back to a fixed value, however SetOption left it. The second test first moves each field
 * away from its default through its option name, so a field that SetDefaults skipped would still
 * hold the changed value and fail its check. Both tests only set and read fields; no conversion
 * runs here.
 */
#include "tests/media/engine/EngineTestSupport.h"

#include <climits>

// Capacities 0, 513 and -1 each throw FFmpegException, while both ends of the range, 1 and 512,
// are accepted and reported back by MaxFiles.
TEST(TCustomFFmpegCreate, CapacityOutsideOneTo512IsRefused) {
    // This test has no fixture, so it loads the libraries itself before constructing engines and
    // stops with the loader's message if that fails.
    ASSERT_TRUE(FFLoader.Load(ComponentLibraries)) << FFLoader.LastErrMsg();
    EXPECT_THROW(TCustomFFmpeg(0), FFmpegException);
    EXPECT_THROW(TCustomFFmpeg(513), FFmpegException);
    EXPECT_THROW(TCustomFFmpeg(-1), FFmpegException);
    TCustomFFmpeg one(1), most(512);
    EXPECT_EQ(one.MaxFiles(), 1);
    EXPECT_EQ(most.MaxFiles(), 512);
    // The metadata map table has one slot per file of capacity, so 512 here; a one-file engine
    // therefore has room for a single metadata map.
    EXPECT_EQ(most.Fmeta_data_maps.size(), 512u);
}

// Builds an intra matrix of 64 comma-separated coefficients, all 16; shorter lists are refused by
// the matrix options with a syntax error.
static std::string Matrix64() {
    std::string m = "16";
    // Starts at 1 because the first value is already in the string, which gives 64 values in all.
    for (int i = 1; i < 64; ++i)
        m += ",16";
    return m;
}

// Every option field, changed, then SetDefaults: the values of the option table.
TEST_F(TCustomFFmpegTest, DefaultsAfterSetDefaults) {
    TCustomFFmpeg& e = *E;
    // Each pair moves one option away from its default. The list covers sizes, rates, codec names,
    // tags, maps, times and bitstream filters, and it includes "loop_output" 0 and "top" 1, which
    // differ from their -1 defaults.
    for (auto [n, v] : std::vector<std::pair<std::string, std::string>>{{"f", "avi"},
                                                                        {"s", "640x480"},
                                                                        {"aspect", "16:9"},
                                                                        {"pix_fmt", "rgb24"},
                                                                        {"sample_fmt", "s16"},
                                                                        {"vframes", "5"},
                                                                        {"aframes", "6"},
                                                                        {"dframes", "7"},
                                                                        {"r", "30"},
                                                                        {"qscale", "3"},
                                                                        {"intra_matrix", Matrix64()},
                                                                        {"rc_override", "1,2,3"},
                                                                        {"vn", "1"},
                                                                        {"vdt", "8"},
                                                                        {"vcodec", "mpeg4"},
                                                                        {"vtag", "XVID"},
                                                                        {"vlang", "eng"},
                                                                        {"sameq", "1"},
                                                                        {"deinterlace", "1"},
                                                                        {"top", "1"},
                                                                        {"me_threshold", "3"},
                                                                        {"dc", "9"},
                                                                        {"loop_input", "1"},
                                                                        {"loop_output", "0"},
                                                                        {"qphist", "1"},
                                                                        {"vf", "null"},
                                                                        {"intra", "1"},
                                                                        {"ar", "22050"},
                                                                        {"aq", "4"},
                                                                        {"an", "1"},
                                                                        {"ac", "1"},
                                                                        {"acodec", "mp2"},
                                                                        {"atag", "abcd"},
                                                                        {"alang", "ger"},
                                                                        {"sn", "1"},
                                                                        {"scodec", "srt"},
                                                                        {"slang", "fre"},
                                                                        {"stag", "sbtl"},
                                                                        {"muxpreload", "2"},
                                                                        {"muxdelay", "3"},
                                                                        {"t", "10"},
                                                                        {"ss", "2"},
                                                                        {"timestamp", "2010-01-01 00:00:00"},
                                                                        {"itsoffset", "1"},
                                                                        {"metadata", "a=b"},
                                                                        {"dump", "1"},
                                                                        {"hex", "1"},
                                                                        {"psnr", "1"},
                                                                        {"pass", "1"},
                                                                        {"passlogfile", "x"},
                                                                        {"vsync", "1"},
                                                                        {"async", "2"},
                                                                        {"adrift_threshold", "1"},
                                                                        {"copyts", "1"},
                                                                        {"shortest", "1"},
                                                                        {"vglobal", "1"},
                                                                        {"vstats_file", "v.log"},
                                                                        {"programid", "3"},
                                                                        {"copyinkf", "1"},
                                                                        {"re", "1"},
                                                                        {"vc", "2"},
                                                                        {"tvstd", "pal"},
                                                                        {"vol", "100"},
                                                                        {"xerror", "1"},
                                                                        {"v", "3"},
                                                                        {"fs", "100"},
                                                                        {"force_fps", "1"},
                                                                        {"dts_delta_threshold", "3"},
                                                                        {"isync", "1"},
                                                                        {"streamid", "1:5"},
                                                                        {"vbsf", "h264_mp4toannexb"},
                                                                        {"absf", "aac_adtstoasc"},
                                                                        {"sbsf", "null"},
                                                                        {"map", "0:0"},
                                                                        {"map_meta_data", "0:0"},
                                                                        {"itsscale", "0:2"}})
        e.SetOption(n, v);

    // One call must undo everything above, including the stream maps, metadata maps, bitstream
    // filter lists and per-file time scales that SetOption appended to or wrote into.
    e.SetDefaults();

    EXPECT_EQ(e.Flast_asked_format, "");
    EXPECT_EQ(e.Fframe_width, 0);
    EXPECT_EQ(e.Fframe_height, 0);
    EXPECT_EQ(e.Fframe_aspect_ratio, 0);
    // -1 stands for no pixel or sample format chosen; an unknown sample_fmt also leaves -1, as the
    // setters test shows.
    EXPECT_EQ(e.Fframe_pix_fmt, -1);
    EXPECT_EQ(e.Faudio_sample_fmt, -1);
    // The four crop bands are summed, so any band left non-zero fails the check.
    EXPECT_EQ(e.Fframe_topBand + e.Fframe_bottomBand + e.Fframe_leftBand + e.Fframe_rightBand, 0);
    // Every entry of the frame limits goes back to INT_MAX; vframes, aframes and dframes had
    // written entries 0, 1 and 2.
    for (int m : e.Fmax_frames)
        EXPECT_EQ(m, INT_MAX);
    EXPECT_EQ(e.Fframe_rate.num, 0);
    EXPECT_EQ(e.Fframe_rate.den, 0);
    EXPECT_EQ(e.Fvideo_qscale, 0);
    // Both matrices are pointers that the matrix options fill with 64 coefficients; after the
    // reset neither may point anywhere.
    EXPECT_EQ(e.Fintra_matrix, nullptr);
    EXPECT_EQ(e.Finter_matrix, nullptr);
    EXPECT_EQ(e.Fvideo_rc_override_string, "");
    EXPECT_FALSE(e.Fvideo_disable);
    EXPECT_EQ(e.Fvideo_discard, 0);
    EXPECT_EQ(e.Fvideo_codec_name, "");
    EXPECT_EQ(e.Fvideo_codec_tag, 0u);
    EXPECT_EQ(e.Fvideo_language, "");
    EXPECT_FALSE(e.Fsame_quality);
    EXPECT_FALSE(e.Fdo_deinterlace);
    // The -1 defaults differ from the 1 and 0 that "top" and "loop_output" wrote above, so a
    // missed reset shows.
    EXPECT_EQ(e.Ftop_field_first, -1);
    EXPECT_EQ(e.Fme_threshold, 0);
    EXPECT_EQ(e.Fintra_dc_precision, 8);
    EXPECT_FALSE(e.Floop_input);
    EXPECT_EQ(e.Floop_output, -1);
    EXPECT_FALSE(e.Fqp_hist);
    EXPECT_EQ(e.Fvfilters, "");
    EXPECT_FALSE(e.Fintra_only);
    // Audio defaults to 44100 Hz and two channels; the setters test shows that "ar" 0 and "ac" -1
    // leave such a value unchanged.
    EXPECT_EQ(e.Faudio_sample_rate, 44100);
    EXPECT_EQ(e.Fchannel_layout, 0u);
    EXPECT_EQ(e.Faudio_qscale, -99999);
    EXPECT_FALSE(e.Faudio_disable);
    EXPECT_EQ(e.Faudio_channels, 2);
    EXPECT_EQ(e.Faudio_codec_name, "");
    EXPECT_EQ(e.Faudio_codec_tag, 0u);
    EXPECT_EQ(e.Faudio_language, "");
    EXPECT_FALSE(e.Fsubtitle_disable);
    EXPECT_EQ(e.Fsubtitle_codec_name, "");
    EXPECT_EQ(e.Fsubtitle_language, "");
    EXPECT_EQ(e.Fsubtitle_codec_tag, 0u);
    // Compared with float tolerance, since 0.5 and 0.7 are held in float fields and 0.7 is not
    // exact there.
    EXPECT_FLOAT_EQ(e.Fmux_preload, 0.5f);
    EXPECT_FLOAT_EQ(e.Fmux_max_delay, 0.7f);
    // INT64_MAX as recording time means no length limit; "t" writes it in microseconds, for
    // example 10.5 s as 10500000.
    EXPECT_EQ(e.Frecording_time, INT64_MAX);
    EXPECT_EQ(e.Fstart_time, 0);
    EXPECT_EQ(e.Frecording_timestamp, 0);
    EXPECT_EQ(e.Finput_ts_offset, 0);
    EXPECT_TRUE(e.Fmetadata.empty());
    EXPECT_FALSE(e.Fdo_hex_dump || e.Fdo_pkt_dump || e.Fdo_psnr);
    EXPECT_EQ(e.Fdo_pass, 0);
    EXPECT_EQ(e.Fpass_logfilename_prefix, "");
    // The three stream copy flags are summed; "vcodec" copy and "scodec" copy set them, and a
    // later codec name does not clear them.
    EXPECT_EQ(e.Faudio_stream_copy + e.Fvideo_stream_copy + e.Fsubtitle_stream_copy, 0);
    // -1 is the video sync default; the "vsync" 1 written above must not survive.
    EXPECT_EQ(e.Fvideo_sync_method, -1);
    EXPECT_EQ(e.Faudio_sync_method, 0);
    EXPECT_FLOAT_EQ(e.Faudio_drift_threshold, 0.1f);
    EXPECT_FALSE(e.Fcopy_ts);
    EXPECT_FALSE(e.Fopt_shortest);
    EXPECT_EQ(e.Fvideo_global_header, 0);
    EXPECT_EQ(e.Fvstats_filename, "");
    EXPECT_EQ(e.Fopt_programid, 0);
    EXPECT_EQ(e.Fcopy_initial_nonkeyframes, 0);
    EXPECT_FALSE(e.Frate_emu);
    EXPECT_EQ(e.Fvideo_channel, 0);
    EXPECT_EQ(e.Fvideo_standard, "");
    // 256 is unity volume; the effects test halves the level with 128.
    EXPECT_EQ(e.Faudio_volume, 256);
    EXPECT_FALSE(e.Fexit_on_error);
    EXPECT_FALSE(e.Fusing_vhook);
    EXPECT_EQ(e.Fverbose, 1);
    EXPECT_EQ(e.Fthread_count, 0); // a share of the cores
    EXPECT_EQ(e.Flimit_filesize, 0);
    EXPECT_FALSE(e.Fforce_fps);
    EXPECT_EQ(e.Fpgmyuv_compatibility_hack, 0);
    EXPECT_FLOAT_EQ(e.Fdts_delta_threshold, 10);
    EXPECT_EQ(e.Fsws_flags, 4u);
    EXPECT_FALSE(e.Finput_sync);
    // Ids written by "streamid" as index:value go back to 0 in every slot.
    for (int id : e.Fstreamid_map)
        EXPECT_EQ(id, 0);
    EXPECT_TRUE(e.Fvideo_bitstream_filters.empty() && e.Faudio_bitstream_filters.empty() &&
                e.Fsubtitle_bitstream_filters.empty());
    EXPECT_EQ(e.Fnb_stream_maps, 0);
    EXPECT_EQ(e.Fnb_meta_data_maps, 0);
    // Rows are input files and entries are streams; "itsscale" 0:2 wrote a non-zero entry that
    // must be cleared.
    for (const auto& row : e.Finput_files_ts_scale)
        for (double s : row)
            EXPECT_EQ(s, 0);
    EXPECT_EQ(e.Fbit_buffer_size, 262144);
    // -1 for the total output duration, which "t" sets together with the recording time.
    EXPECT_EQ(e.FTotalOutputDuration, -1);
    // The post hooks, the fatal flag and both intervals are reset as well, not only the option
    // fields.
    EXPECT_TRUE(e.FPostHooks.Empty());
    EXPECT_FALSE(e.FFatalException);
    EXPECT_EQ(e.ReportInterval, 500000);
    EXPECT_EQ(e.PreviewInterval, 100000);
}
