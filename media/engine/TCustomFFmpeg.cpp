// The engine object: creation, defaults, reset and cleanup.

#include "media/engine/TCustomFFmpeg.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include "media/AVBindings.h"
#include "media/LibraryHandles.h"
#include "media/MediaIO.h"
#include "media/TFFmpegLoader.h"
#include "media/engine/EngineHooks.h"
#include "media/engine/EngineLog.h"
#include "media/engine/EngineText.h"
#include "media/engine/FrameHooks.h"

// Rejects a file count outside MIN_MAX_FILES..MAX_MAX_FILES. It then sizes every per-file table to
// that count, creates the hook contexts, registers with the loader and applies the defaults.
TCustomFFmpeg::TCustomFFmpeg(int AMaxFiles) {
    if (AMaxFiles < MIN_MAX_FILES || AMaxFiles > MAX_MAX_FILES)
        throw FFmpegException(EngineText::Format("AMaxFiles must be between %d and %d, got %d", MIN_MAX_FILES,
                                                 MAX_MAX_FILES, AMaxFiles));
    FMaxFiles = AMaxFiles;
    const size_t files = static_cast<size_t>(AMaxFiles);
    Finput_files.clear();
    Finput_files.resize(files);
    // Timestamp offsets and seek flags start at zero for every file slot.
    Finput_files_ts_offset.assign(files, 0);
    Finput_files_seeked.assign(files, 0);
    // The per-stream tables grow with the files and streams a task really
    // has: a list of hundreds of tasks of one file each keeps them small.
    Foutput_files.clear();
    Foutput_files.resize(files);
    Foutput_filenames.assign(files, {});
    Foutput_created.assign(files, 0);
    Foutput_packets.assign(files, 0);
    Foutput_format_opts.clear();
    Foutput_format_opts.resize(files);
    Fmeta_data_maps.assign(files, {});
    FHookContext = std::make_unique<TCustomHookContext>();
    FPostContext = std::make_unique<TPostHookContext>();
    // Registers with the loader; the destructor undoes this with RemoveLiveObject.
    FFLoader.AddLiveObject();
    SetDefaults();
}

// Stops and joins the worker threads before Cleanup, so nothing is still running when the contexts
// are freed.
TCustomFFmpeg::~TCustomFFmpeg() {
    try {
        Stop(true);
        JoinThreads();
        Cleanup();
    } catch (...) {
        // A destructor never throws; Cleanup only frees.
    }
    // Placed outside the try block, so the loader registration is removed even if stopping,
    // joining or cleanup threw.
    FFLoader.RemoveLiveObject();
}

bool TCustomFFmpeg::Loaded() const {
    return FFLoader.Loaded(ComponentLibraries);
}

void TCustomFFmpeg::Log(int ALevel, const std::string& AText) const {
    EngineLog(this, ALevel, AText);
}

// Restores option fields and zeroes the file and stream counts. The per-file tables keep the size
// the constructor gave them.
void TCustomFFmpeg::SetDefaults() {
    Flast_asked_format.clear();
    Fframe_width = Fframe_height = 0;
    Fframe_aspect_ratio = 0;
    Fframe_pix_fmt = -1;
    Faudio_sample_fmt = -1;
    Fframe_topBand = Fframe_bottomBand = Fframe_leftBand = Fframe_rightBand = 0;
    // Every frame-limit slot starts at INT_MAX.
    Fmax_frames.fill(INT_MAX);
    Fframe_rate = AVRational{0, 0};
    Fvideo_qscale = 0;
    Fintra_matrix.reset();
    Finter_matrix.reset();
    Fvideo_rc_override_string.clear();
    Fvideo_disable = false;
    Fvideo_discard = 0;
    Fvideo_codec_name.clear();
    Fvideo_codec_tag = 0;
    Fvideo_language.clear();
    Fsame_quality = false;
    Fdo_deinterlace = false;
    Ftop_field_first = -1;
    Fme_threshold = 0;
    Fintra_dc_precision = 8;
    Floop_input = false;
    Floop_output = -1;
    Fqp_hist = false;
    Fvfilters.clear();
    Fintra_only = false;
    Faudio_sample_rate = 44100;
    Fchannel_layout = 0;
    Faudio_qscale = -99999;
    Faudio_disable = false;
    Faudio_channels = 2;
    Faudio_codec_name.clear();
    Faudio_codec_tag = 0;
    Faudio_language.clear();
    Fsubtitle_disable = false;
    Fsubtitle_codec_name.clear();
    Fsubtitle_language.clear();
    Fsubtitle_codec_tag = 0;
    Fmux_preload = 0.5f;
    Fmux_max_delay = 0.7f;
    Frecording_time = INT64_MAX;
    Fstart_time = 0;
    Frecording_timestamp = 0;
    Finput_ts_offset = 0;
    Fmetadata.clear();
    Fdo_hex_dump = Fdo_pkt_dump = Fdo_psnr = false;
    Fdo_pass = 0;
    Fpass_logfilename_prefix.clear();
    Faudio_stream_copy = Fvideo_stream_copy = Fsubtitle_stream_copy = 0;
    Fvideo_sync_method = -1;
    Faudio_sync_method = 0;
    Faudio_drift_threshold = 0.1f;
    Fcopy_ts = false;
    Fopt_shortest = false;
    Fvideo_global_header = 0;
    Fvstats_filename.clear();
    Fopt_programid = 0;
    Fcopy_initial_nonkeyframes = 0;
    Frate_emu = false;
    Fvideo_channel = 0;
    Fvideo_standard.clear();
    Faudio_volume = 256;
    Fexit_on_error = false;
    Fusing_vhook = false;
    Fverbose = 1;
    Fthread_count = 0;
    Flimit_filesize = 0;
    Fforce_fps = false;
    Fpgmyuv_compatibility_hack = 0;
    Fdts_delta_threshold = 10;
    Fsws_flags = 4;
    Finput_sync = false;
    Fstreamid_map.fill(0);
    Fvideo_bitstream_filters.clear();
    Faudio_bitstream_filters.clear();
    Fsubtitle_bitstream_filters.clear();
    Faudio_sample_rate_given = false;
    Faudio_channels_given = false;

    // Only the counts are reset here; the contexts they count are freed by Cleanup.
    Fnb_input_files = Fnb_output_files = Fnb_stream_maps = Fnb_meta_data_maps = 0;
    Fnb_icodecs = Fnb_ocodecs = 0;
    for (auto& row : Finput_files_ts_scale)
        row.fill(0);
    FEnableFilter = false;
    FDiscTarget = false;
    // Option contexts are allocated by Reset; none may be lost here.
    FreeFFOptions(FOptions);
    Fbit_buffer_size = 262144;
    FTotalOutputDuration = -1;
    FHookFrameNumber = 0;
    {
        // A preview switch from the GUI thread may be changing the set right now.
        std::lock_guard lock(PostHookLock());
        // The set is replaced directly, without the previewer retirement that SetPostHooksUnlocked
        // performs.
        FPostHooks = TPostHooks();
    }
    FFatalException = false;
}

// Does nothing while the libraries are not loaded. SetDefaults frees the option contexts and sets
// Fsws_flags, and only then does AllocFFOptions allocate new contexts using those flags.
void TCustomFFmpeg::Reset() {
    if (!Loaded()) return;
    Cleanup();
    SetDefaults();
    FJoinMode = false;
    FConverting = false;
    FBroken = false;
    FFinished = false;
    FTerminated = false;
    FTotalOutputDuration = -1;
    AllocFFOptions(FOptions, Fsws_flags);
}

void TCustomFFmpeg::FreeOutputSetups(int AIndex) {
    // An index beyond the table is ignored. Otherwise each setup is replaced by a default one and
    // each filter chain is emptied.
    if (static_cast<size_t>(AIndex) >= Foutput_streams.size()) return;
    for (TOutputStreamSetup& setup : Foutput_streams[static_cast<size_t>(AIndex)]) {
        setup = TOutputStreamSetup();
    }
    for (TBitstreamFilterChain& chain : Fbitstream_filters[static_cast<size_t>(AIndex)])
        chain.clear();
}

// Closes the output if it has a context. Whether it had one or not, the slot's created flag,
// packet count, format options, setups and name are cleared.
void TCustomFFmpeg::FreeOutputFile(int AIndex) {
    const size_t i = static_cast<size_t>(AIndex);
    if (AVFormatContext* oc = Foutput_files[i].get()) {
        CloseMediaOutput(oc);
        Foutput_files[i].reset();
        // An output the run created but gave no packet (stopped or failed
        // before the first one) is no playable file: it is removed rather
        // than left behind as an empty or header-only stub. Outputs the run
        // never created are not touched.
        struct stat st {};
        const std::string& name = Foutput_filenames[i];
        // A created output with no packets is deleted. A created output that got packets but is 0
        // bytes on disk is deleted too. An output the run never created is kept.
        if (Foutput_created[i] &&
            (Foutput_packets[i] == 0 || (stat(name.c_str(), &st) == 0 && st.st_size == 0)))
            unlink(name.c_str());
    }
    Foutput_created[i] = 0;
    Foutput_packets[i] = 0;
    Foutput_format_opts[i].reset();
    FreeOutputSetups(AIndex);
    Foutput_filenames[i].clear();
}

void TCustomFFmpeg::Cleanup() {
    if (!Loaded()) return;
    FreeFFOptions(FOptions);
    // In join mode every entry refers to the first one's context.
    const int owners = OutputOwners();
    // Only the first OutputOwners() entries are closed, so a context shared in join mode is freed
    // once.
    for (int i = 0; i < owners; ++i)
        FreeOutputFile(i);
    // The remaining entries share a context, so they only drop their name and setups.
    for (int i = owners; i < Fnb_output_files; ++i) {
        Foutput_filenames[static_cast<size_t>(i)].clear();
        FreeOutputSetups(i);
    }
    Fnb_output_files = 0;
    // Inputs are closed after the outputs, then the count is set to zero.
    for (int i = 0; i < Fnb_input_files; ++i)
        CloseInputFile(i);
    Fnb_input_files = 0;
    // The forced-codec slots belong to the streams just closed.
    std::fill(Finput_codecs.begin(), Finput_codecs.end(), nullptr);
    std::fill(Foutput_codecs.begin(), Foutput_codecs.end(), nullptr);
    Fnb_icodecs = Fnb_ocodecs = 0;
    Fintra_matrix.reset();
    Finter_matrix.reset();
    Fvstats_filename.clear();
    Fvideo_codec_name.clear();
    Faudio_codec_name.clear();
    Fsubtitle_codec_name.clear();
    Fvideo_standard.clear();
    Fvideo_rc_override_string.clear();
    Fvideo_language.clear();
    Faudio_language.clear();
    Fsubtitle_language.clear();
    Fsubtitle_codec_tag = 0;
    // Hooks are released last, after all files are closed.
    ReleaseHooks();
}

// Takes PostHookLock; callers that already hold it use SetPostHooksUnlocked.
void TCustomFFmpeg::SetPostHooks(TPostHooks AValue) {
    std::lock_guard lock(PostHookLock());
    SetPostHooksUnlocked(AValue);
}

void TCustomFFmpeg::SetPostHooksUnlocked(TPostHooks AValue) {
    // An unchanged set does nothing, so the previewer is not retired.
    if (AValue == FPostHooks) return;
    // When preview is turned off, the previewer is retired before the new set is stored.
    if (FPostHooks.Contains(TPostHook::phPreview) && !AValue.Contains(TPostHook::phPreview))
        RetirePreviewer();
    FPostHooks = AValue;
}
