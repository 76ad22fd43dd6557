#include "media/FilterDescription.h"
#include "media/AVBindings.h"
#include "media/LibraryHandles.h"
#include "media/TFFmpegLoader.h"

#include <gtest/gtest.h>

namespace {

// A 32 x 16 source and a sink, linked through a user's description.
class FilterDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FFLoader.Load(ComponentLibraries)) << FFLoader.LastErrMsg();
        Graph.reset(av::avfilter_graph_alloc());
        ASSERT_TRUE(Graph);
        ASSERT_GE(av::avfilter_graph_create_filter(
                      &Source, av::avfilter_get_by_name("buffer"), "in",
                      "video_size=32x16:pix_fmt=0:time_base=1/25:pixel_aspect=1/1", nullptr, Graph.get()),
                  0);
        ASSERT_GE(av::avfilter_graph_create_filter(&Sink, av::avfilter_get_by_name("buffersink"), "out",
                                                   nullptr, nullptr, Graph.get()),
                  0);
    }
    TFilterGraphHandle Graph;
    AVFilterContext* Source = nullptr;
    AVFilterContext* Sink = nullptr;
};

TEST_F(FilterDescriptionTest, TheDescribedFiltersStandBetweenSourceAndSink) {
    const struct {
        const char* Description;
        int Width, Height;
    } cases[] = {
        {"", 32, 16}, {"scale=16:8", 16, 8}, {"hflip,scale=8:4", 8, 4}, {"[in]transpose[out]", 16, 32}};
    for (const auto& c : cases) {
        SetUp();
        ASSERT_EQ(LinkFilterDescription(Graph.get(), c.Description, Source, Sink), 0) << c.Description;
        ASSERT_GE(av::avfilter_graph_config(Graph.get(), nullptr), 0) << c.Description;
        EXPECT_EQ(av::av_buffersink_get_w(Sink), c.Width) << c.Description;
        EXPECT_EQ(av::av_buffersink_get_h(Sink), c.Height) << c.Description;
    }
}

// A description the library cannot read fails with its code, one that leaves
// ends open fails to configure; either way the graph is its owner's to free
// (the sanitizers see the parse's leftovers).
TEST_F(FilterDescriptionTest, AnUnreadableOrOpenEndedDescriptionFails) {
    for (const char* description : {"no_such_filter", "scale=16:8,"}) {
        SetUp();
        EXPECT_LT(LinkFilterDescription(Graph.get(), description, Source, Sink), 0) << description;
    }
    SetUp();
    ASSERT_EQ(LinkFilterDescription(Graph.get(), "hflip[x];[y]vflip", Source, Sink), 0);
    EXPECT_LT(av::avfilter_graph_config(Graph.get(), nullptr), 0);
}

} // namespace
