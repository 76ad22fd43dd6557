/*
 * Builds and holds the bitstream filters of one output stream as a chain. Init clears any earlier
 * chain, then gives each filter the codec parameters and time base that the previous one puts out,
 * starting from the caller's. It applies the filter's arguments and initialises it, and at the end
 * copies the last filter's output parameters back into the caller's. Each filter has its own
 * output packet, handed out by index with its context and name to the code that pushes packets
 * through level by level.
 */
#include "media/engine/PacketFilterChain.h"

namespace {

// Options after the filter's name: "key=value:key=value", or a lone value
// for the filter's first option, as the older filters took their argument.
int ApplyArguments(AVBSFContext* ACtx, const std::string& AArgs) {
    // A lone value with no '=' goes to the first option that is not a named constant, so "5"
    // becomes "x=5" when that option is called x.
    if (AArgs.empty()) return 0;
    if (!ACtx->priv_data) return AVERROR(EINVAL);
    std::string text = AArgs;
    if (text.find('=') == std::string::npos) {
        const AVOption* first = nullptr;
        while ((first = av::av_opt_next(ACtx->priv_data, first)) && first->type == AV_OPT_TYPE_CONST) {
        }
        if (!first) return AVERROR(EINVAL);
        text = std::string(first->name) + "=" + text;
    }
    const int r = av::av_set_options_string(ACtx->priv_data, text.c_str(), "=", ":");
    return r < 0 ? r : 0;
}

} // namespace

TPacketFilterChain::~TPacketFilterChain() {
    Free();
}

void TPacketFilterChain::Free() {
    FFilters.clear();
}

int TPacketFilterChain::Init(const TBitstreamFilterChain& AItems, AVCodecParameters* AParams,
                             AVRational ATimeBase, std::string& AFailedName) {
    Free();
    const AVCodecParameters* par = AParams;
    AVRational tb = ATimeBase;
    for (const TBitstreamFilterItem& item : AItems) {
        // Set before each step so that any failure return names this filter; it is cleared once
        // all succeed.
        AFailedName = item.Name;
        TFilter& f = FFilters.emplace_back();
        f.Name = item.Name;
        const AVBitStreamFilter* filter = av::av_bsf_get_by_name(item.Name.c_str());
        if (!filter) {
            FFilters.pop_back();
            return AVERROR_BSF_NOT_FOUND;
        }
        int r = av::av_bsf_alloc(filter, OutParam(f.Context));
        if (r < 0) {
            FFilters.pop_back();
            return r;
        }
        f.Output.reset(av::av_packet_alloc());
        if (!f.Output) return AVERROR(ENOMEM);
        AVBSFContext* ctx = f.Context.get();
        if ((r = av::avcodec_parameters_copy(ctx->par_in, par)) < 0) return r;
        ctx->time_base_in = tb;
        if ((r = ApplyArguments(ctx, item.Args)) < 0) return r;
        if ((r = av::av_bsf_init(ctx)) < 0) return r;
        par = ctx->par_out;
        tb = ctx->time_base_out;
    }
    AFailedName.clear();
    if (par != AParams) return av::avcodec_parameters_copy(AParams, par);
    return 0;
}

AVRational TPacketFilterChain::OutTimeBase() const {
    return FFilters.back().Context->time_base_out;
}
