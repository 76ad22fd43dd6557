/*
 * Checks the disc and DV targets ("vcd", "svcd", "dvd", "dv", "dv50"): a target sets frame size,
 * frame rate, codecs, format, rates and muxer values, and a norm (pal, ntsc, film or auto) chooses
 * between the PAL and NTSC values. Groups holds the expected values per target and Norms the norm
 * cases, and TargetsSetTheirGroup checks every pair of the two. The other tests cover the "target"
 * option text with a norm prefix, the aspect ratio, the automatic norm taken from the frame rate
 * or the open inputs, and the values reaching an opened output.
 */
#include "tests/media/engine/EngineTestSupport.h"

#include "tests/support/FixturePath.h"

namespace {

// Pal* sizes apply under the PAL norm and Other* under NTSC and film; a zero Bitrate marks a
// target (dv, dv50) that sets no rates, and those checks are skipped for it.
struct TTargetGroup {
    const char* Target;
    const char* VideoCodec;
    const char* AudioCodec;
    const char* Format;
    int PalW, PalH, OtherW, OtherH;
    int64_t Bitrate, MaxRate, MinRate, BufSize, AudioBitrate;
    unsigned PacketSize;
    const char* MuxRate; // "" when the target sets none
    int SampleRate;
    float Aspect; // 0: the target sets none
    bool ScanOffset;
};

const TTargetGroup Groups[] = {
    {"vcd", "mpeg1video", "mp2", "vcd", 352, 288, 352, 240, 1150000, 1150000, 1150000, 327680, 224000, 2324,
     "1411200", 44100, 4.0f / 3, false},
    {"svcd", "mpeg2video", "mp2", "svcd", 480, 576, 480, 480, 2040000, 2516000, 0, 1835008, 224000, 2324, "",
     44100, 4.0f / 3, true},
    {"dvd", "mpeg2video", "ac3", "dvd", 720, 576, 720, 480, 6000000, 9000000, 0, 1835008, 448000, 2048,
     "10080000", 48000, 16.0f / 9, false},
    {"dv", "", "", "dv", 720, 576, 720, 480, 0, 0, 0, 0, 0, 0, "", 48000, 0, false},
    {"dv50", "", "", "dv", 720, 576, 720, 480, 0, 0, 0, 0, 0, 0, "", 48000, 0, false},
};

// Pal picks the PAL or the other size of a group; Rate is the frame rate the target must end with.
struct TNormCase {
    const char* Norm;
    const char* FrameRate; // set before the target ("" for none)
    bool Pal;
    AVRational Rate;
};

// Under "auto", 25 fps gives PAL and 29.97 gives NTSC; 15 matches neither, and with no input open
// the third argument of SetTarget, "ntsc", decides.
const TNormCase Norms[] = {
    {"pal", "", true, {25, 1}},
    {"ntsc", "", false, {30000, 1001}},
    {"film", "", false, {24000, 1001}},
    {"auto", "25", true, {25, 1}},
    {"auto", "29.97", false, {30000, 1001}},
    {"auto", "15", false, {30000, 1001}}, // nothing matches: the default norm, ntsc
};

} // namespace

TEST_F(TCustomFFmpegTest, TargetsSetTheirGroup) {
    for (const TTargetGroup& g : Groups) {
        for (const TNormCase& n : Norms) {
            SCOPED_TRACE(std::string(g.Target) + " " + n.Norm + " " + n.FrameRate);
            E->Reset();
            // One audio channel is set first, so the check for two channels shows the target
            // overriding it.
            E->SetOption("ac", "1");
            E->SetOption("r", n.FrameRate);
            E->SetTarget(g.Target, n.Norm, "ntsc");
            AVCodecContext* video = E->FOptions.avcodec_opts[AVMEDIA_TYPE_VIDEO].get();
            AVCodecContext* audio = E->FOptions.avcodec_opts[AVMEDIA_TYPE_AUDIO].get();
            EXPECT_EQ(E->Fframe_width, n.Pal ? g.PalW : g.OtherW);
            EXPECT_EQ(E->Fframe_height, n.Pal ? g.PalH : g.OtherH);
            EXPECT_EQ(E->Fframe_rate.num, n.Rate.num);
            EXPECT_EQ(E->Fframe_rate.den, n.Rate.den);
            EXPECT_EQ(E->Fvideo_codec_name, g.VideoCodec);
            EXPECT_EQ(E->Faudio_codec_name, g.AudioCodec);
            EXPECT_EQ(E->Flast_asked_format, g.Format);
            EXPECT_EQ(E->Faudio_sample_rate, g.SampleRate);
            EXPECT_EQ(E->Faudio_channels, 2);
            EXPECT_FLOAT_EQ(E->Fframe_aspect_ratio, g.Aspect);
            if (g.Bitrate) {
                // The GOP length is 15 under PAL and 18 otherwise, for every target that sets
                // rates.
                EXPECT_EQ(video->gop_size, n.Pal ? 15 : 18);
                EXPECT_EQ(video->bit_rate, g.Bitrate);
                EXPECT_EQ(video->rc_max_rate, g.MaxRate);
                EXPECT_EQ(video->rc_min_rate, g.MinRate);
                EXPECT_EQ(video->rc_buffer_size, g.BufSize);
                EXPECT_EQ(audio->bit_rate, g.AudioBitrate);
                EXPECT_EQ(E->FOptions.avformat_opts->packet_size, g.PacketSize);
            }
            // DictValue gives "" for a missing key, so targets without muxrate or scan_offset must
            // leave those keys unset.
            EXPECT_EQ(DictValue(E->FOptions.format_private.get(), "muxrate"), g.MuxRate);
            EXPECT_EQ(DictValue(E->FOptions.codec_private[AVMEDIA_TYPE_VIDEO].get(), "scan_offset"),
                      g.ScanOffset ? "1" : "");
            const std::string target = g.Target;
            if (target == "vcd") {
                // A mux preload of 0.44 seconds, which reaches the output's muxer options as
                // 440000 microseconds.
                EXPECT_FLOAT_EQ(E->Fmux_preload, 0.44f);
            }
            if (target == "dv50") {
                // dv50 takes 4:2:2 under every norm; plain dv takes 4:2:0 under PAL and 4:1:1
                // otherwise.
                EXPECT_EQ(E->Fframe_pix_fmt, AV_PIX_FMT_YUV422P);
            } else if (target == "dv") {
                EXPECT_EQ(E->Fframe_pix_fmt, n.Pal ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUV411P);
            }
        }
    }
}

TEST_F(TCustomFFmpegTest, TargetsOptionTextAndAspect) {
    E->SetOption("aspect", "4:3");
    // The text is trimmed and its "pal-" prefix names the norm, while the aspect set before the
    // target is kept.
    E->SetOption("target", " pal-dvd ");
    EXPECT_EQ(E->Fframe_width, 720);
    EXPECT_EQ(E->Fframe_height, 576);
    EXPECT_FLOAT_EQ(E->Fframe_aspect_ratio, 4.0f / 3) << "an aspect given before stays";

    E->Reset();
    Log.Clear();
    E->SetOption("target", "pal-dvd");
    EXPECT_FLOAT_EQ(E->Fframe_aspect_ratio, 16.0f / 9);
    // Without an earlier aspect the target picks its own and logs that choice.
    EXPECT_TRUE(Log.Has(llInfo, "Assuming 16:9 for aspect ratio"));

    E->Reset();
    E->SetOption("r", "25");
    E->SetOption("target", "svcd");
    // "svcd" without a prefix: the 25 fps rate makes the norm PAL, and the log says so.
    EXPECT_TRUE(Log.Has(llVerbose, "Assuming PAL for target."));
    EXPECT_TRUE(Log.Has(llInfo, "Assuming 4:3 for aspect ratio"));

    E->Reset();
    E->SetOption("r", "24000/1001");
    E->SetOption("target", "film-vcd");
    // The film norm uses the NTSC size, 240 lines for vcd, and a 24000/1001 rate without a prefix
    // leads to the same size.
    EXPECT_EQ(E->Fframe_height, 240);
    E->Reset();
    E->SetOption("r", "24000/1001");
    E->SetOption("target", "vcd");
    EXPECT_EQ(E->Fframe_height, 240) << "23.976 frames per second is NTSC";
}

// The automatic norm looks at the open inputs when the frame rate decides nothing.
TEST_F(TCustomFFmpegTest, TargetsAutoNormFromInputs) {
    ASSERT_TRUE(E->OpenInputFile(FixturePath("clip.mkv"))) << E->LastErrMsg();
    // 15 fps matches no norm, so the norm comes from the open clip's frame rate.
    E->SetOption("r", "15");
    E->SetTarget("dvd", "auto", "ntsc");
    EXPECT_EQ(E->Fframe_height, 576) << "the 25 fps input decides PAL";
    EXPECT_EQ(E->Fframe_rate.num, 25);
}

// The muxer-private values of a target reach the output's muxer options.
TEST_F(TCustomFFmpegTest, TargetsMuxerOptionsReachTheOutput) {
    TScratchFolder dir;
    E->SetOption("target", "pal-vcd");
    ASSERT_EQ(E->OpenOutputFile(dir.File("disc.mpg"), false), 1) << E->LastErrMsg();
    // The target's muxrate and preload land in the first output's muxer options, and its packet
    // size and "vcd" format on the output itself.
    EXPECT_EQ(DictValue(E->Foutput_format_opts[0].get(), "muxrate"), "1411200");
    EXPECT_EQ(DictValue(E->Foutput_format_opts[0].get(), "preload"), "440000");
    EXPECT_EQ(E->Foutput_files[0]->packet_size, 2324u);
    EXPECT_STREQ(E->Foutput_files[0]->oformat->name, "vcd");

    E->Reset();
    E->SetOption("target", "ntsc-svcd");
    ASSERT_EQ(E->OpenOutputFile(dir.File("svcd.mpg"), false), 1) << E->LastErrMsg();
    // The first stream of the first output is the video stream; its encoder must carry svcd's
    // scan_offset, buffer size and the NTSC size 480x480.
    const TOutputStreamSetup& video = E->Foutput_streams[0][0];
    ASSERT_NE(video.Encoder, nullptr);
    EXPECT_STREQ(video.Codec->name, "mpeg2video");
    EXPECT_EQ(DictValue(video.Options.get(), "scan_offset"), "1");
    EXPECT_EQ(video.Encoder->rc_buffer_size, 1835008);
    EXPECT_EQ(video.Encoder->width, 480);
    EXPECT_EQ(video.Encoder->height, 480);
}
