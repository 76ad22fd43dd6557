/*
 * Builds a filter graph from decoded pictures to pictures in one pixel format, and runs frames
 * through it. Build chains a buffer source, the Turn filters, optional crop and scale, and the
 * user's description linked to the sink, then configures the graph. Push feeds frames to the
 * source and Pull takes them from the sink. Any failing step records the error text and frees the
 * graph, so Built() reports false and Push and Pull refuse work.
 */
#include "media/VideoFilterGraph.h"

#include <cstdarg>
#include <cstdio>

#include "media/FilterDescription.h"
#include "media/MediaUtils.h"

namespace {

std::string Text(const char* AFormat, ...) __attribute__((format(printf, 1, 2)));
// Output longer than 511 characters is cut.
std::string Text(const char* AFormat, ...) {
    char buf[512];
    va_list args;
    va_start(args, AFormat);
    vsnprintf(buf, sizeof buf, AFormat, args);
    va_end(args);
    return buf;
}

} // namespace

void TVideoFilterGraph::Free() {
    // The graph owns its filter contexts, so the two pointers are only cleared.
    FGraph.reset();
    FSource = FSink = nullptr;
}

bool TVideoFilterGraph::Fail(const std::string& AText, int ACode) {
    // A negative code is described by AVErrorText; 0 keeps the text alone.
    FError = ACode < 0 ? AVErrorText(AText, ACode) : AText;
    Free();
    return false;
}

bool TVideoFilterGraph::Build(const TParams& AParams) {
    Free();
    // Stored before building, so Params() shows the last attempt even when it failed.
    FParams = AParams;
    FError.clear();
    FGraph.reset(av::avfilter_graph_alloc());
    if (!FGraph) return Fail("Cannot allocate the filter graph", 0);

    // An unknown aspect (numerator 0 or less) is taken as square, 1/1.
    const AVRational sar = AParams.SampleAspect.num > 0 ? AParams.SampleAspect : AVRational{1, 1};
    // Arguments by name: positional forms changed meaning over the versions.
    const std::string args =
        Text("video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d", AParams.Width, AParams.Height,
             AParams.PixFmt, AParams.TimeBase.num, AParams.TimeBase.den, sar.num, sar.den);
    int r = av::avfilter_graph_create_filter(&FSource, av::avfilter_get_by_name("buffer"), "src",
                                             args.c_str(), nullptr, FGraph.get());
    if (r < 0) return Fail("buffer", r);

    // The sink is allocated rather than created, so pix_fmts can be set before it is initialised.
    FSink = av::avfilter_graph_alloc_filter(FGraph.get(), av::avfilter_get_by_name("buffersink"), "out");
    if (!FSink) return Fail("buffersink", AVERROR(ENOMEM));
    const AVPixelFormat formats[] = {static_cast<AVPixelFormat>(AParams.OutPixFmt), AV_PIX_FMT_NONE};
    // The size covers only the first element, so the sink accepts exactly OutPixFmt.
    r = av::av_opt_set_bin(FSink, "pix_fmts", reinterpret_cast<const uint8_t*>(formats),
                           static_cast<int>(sizeof(AVPixelFormat)), AV_OPT_SEARCH_CHILDREN);
    if (r < 0) return Fail("buffersink pix_fmts", r);
    r = av::avfilter_init_str(FSink, nullptr);
    if (r < 0) return Fail("buffersink", r);

    AVFilterContext* last = FSource;
    // Links pad 0 of the last filter to pad 0 of the new one, and advances last only on success.
    auto append = [&](const char* AName, const char* AInstance, const std::string& AArgs) {
        AVFilterContext* f = nullptr;
        int e =
            av::avfilter_graph_create_filter(&f, av::avfilter_get_by_name(AName), AInstance,
                                             AArgs.empty() ? nullptr : AArgs.c_str(), nullptr, FGraph.get());
        if (e >= 0) e = av::avfilter_link(last, 0, f, 0);
        if (e >= 0) last = f;
        return e;
    };
    for (const auto& [name, args] : AParams.Turn) {
        r = append(name.c_str(), name.c_str(), args);
        if (r < 0) return Fail(name, r);
    }
    // Crop comes before scale, so the scale sizes apply to the kept rectangle.
    if (AParams.CropWidth > 0) {
        r = append(
            "crop", "crop",
            Text("x=%d:y=%d:w=%d:h=%d", AParams.CropX, AParams.CropY, AParams.CropWidth, AParams.CropHeight));
        if (r < 0) return Fail("crop", r);
    }
    if (AParams.ScaleWidth > 0) {
        r = append(
            "scale", "scale",
            Text("w=%d:h=%d:flags=%s", AParams.ScaleWidth, AParams.ScaleHeight, AParams.ScaleFlags.c_str()));
        if (r < 0) return Fail("scale", r);
    }
    // Flags for the scalers the graph inserts by itself, such as a conversion to the sink's
    // format.
    FGraph->scale_sws_opts = av::av_strdup(("flags=" + AParams.ScaleFlags).c_str());

    r = LinkFilterDescription(FGraph.get(), AParams.Filters, last, FSink);
    // The error names the user's description, or "link" when there is none.
    if (r < 0) return Fail(AParams.Filters.empty() ? "link" : AParams.Filters, r);
    r = av::avfilter_graph_config(FGraph.get(), nullptr);
    if (r < 0) return Fail("Cannot configure the filter graph", r);
    return true;
}

int TVideoFilterGraph::OutWidth() const {
    return FSink ? av::av_buffersink_get_w(FSink) : 0;
}

int TVideoFilterGraph::OutHeight() const {
    return FSink ? av::av_buffersink_get_h(FSink) : 0;
}

AVRational TVideoFilterGraph::OutTimeBase() const {
    // An unbuilt graph answers 1/AV_TIME_BASE.
    return FSink ? av::av_buffersink_get_time_base(FSink) : AVRational{1, AV_TIME_BASE};
}

int TVideoFilterGraph::Push(AVFrame* AFrame) {
    if (!FSource) return AVERROR(EINVAL);
    // With KEEP_REF the graph takes its own reference, leaving the caller's frame intact.
    return av::av_buffersrc_add_frame_flags(FSource, AFrame, AV_BUFFERSRC_FLAG_KEEP_REF);
}

int TVideoFilterGraph::Pull(AVFrame* AFrame) {
    // An unbuilt graph reports the end rather than an error.
    if (!FSink) return AVERROR_EOF;
    return av::av_buffersink_get_frame(FSink, AFrame);
}
