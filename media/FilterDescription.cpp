#include "media/FilterDescription.h"

#include "media/AVBindings.h"
#include "media/LibraryHandles.h"

int LinkFilterDescription(AVFilterGraph* AGraph, const std::string& ADescription, AVFilterContext* AFrom,
                          AVFilterContext* ATo) {
    if (ADescription.empty()) return av::avfilter_link(AFrom, 0, ATo, 0);
    // The open ends of the parsed chain: what feeds it and what it feeds.
    TFilterInOutHandle outputs(av::avfilter_inout_alloc());
    TFilterInOutHandle inputs(av::avfilter_inout_alloc());
    if (!outputs || !inputs) return AVERROR(ENOMEM);
    outputs->name = av::av_strdup("in");
    outputs->filter_ctx = AFrom;
    outputs->pad_idx = 0;
    inputs->name = av::av_strdup("out");
    inputs->filter_ctx = ATo;
    inputs->pad_idx = 0;
    if (!outputs->name || !inputs->name) return AVERROR(ENOMEM);
    // The parse may answer a success with a positive number.
    const int r = av::avfilter_graph_parse_ptr(AGraph, ADescription.c_str(), OutParam(inputs),
                                               OutParam(outputs), nullptr);
    return r < 0 ? r : 0;
}
