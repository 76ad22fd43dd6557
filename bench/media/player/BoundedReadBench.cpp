// The preview's reader: a local file read through the file door, each read
// waited for a bounded time (media/BoundedFileIO.h), against the same file
// read directly by the libraries, measured in the same run. "ratio" is the
// bounded time over the direct one: decoding (what the preview does) should
// stay within 1.10; demuxing alone shows what the reads themselves cost.

#include "media/LibraryHandles.h"
#include "media/MediaIO.h"
#include "media/TFFmpegLoader.h"
#include "tests/support/FixturePath.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

const char* const kFile = "long_20s.mkv";

bool LoadLibraries(benchmark::State& state) {
    if (FFLoader.Load(ComponentLibraries)) return true;
    state.SkipWithError(FFLoader.LastErrMsg().c_str());
    return false;
}

// Reads the whole file, decoding every stream when asked; the packets read.
int64_t ReadAll(TInputReads AReads, bool ADecode) {
    TInputFormatHandle ic;
    if (OpenMediaInput(OutParam(ic), FixturePath(kFile), nullptr, nullptr, nullptr, AReads) < 0) return -1;
    if (av::avformat_find_stream_info(ic.get(), nullptr) < 0) return -1;
    std::vector<TCodecContextHandle> decoders(ic->nb_streams);
    if (ADecode) {
        for (unsigned i = 0; i < ic->nb_streams; ++i) {
            const AVCodecParameters* par = ic->streams[i]->codecpar;
            const AVCodec* codec = av::avcodec_find_decoder(par->codec_id);
            TCodecContextHandle ctx(av::avcodec_alloc_context3(codec));
            if (!codec || !ctx || av::avcodec_parameters_to_context(ctx.get(), par) < 0) continue;
            ctx->thread_count = 1;
            if (av::avcodec_open2(ctx.get(), codec, nullptr) == 0) decoders[i] = std::move(ctx);
        }
    }
    const TPacketHandle pkt(av::av_packet_alloc());
    const TFrameHandle frame(av::av_frame_alloc());
    int64_t packets = 0;
    while (av::av_read_frame(ic.get(), pkt.get()) >= 0) {
        ++packets;
        AVCodecContext* ctx = decoders[size_t(pkt->stream_index)].get();
        if (ctx && av::avcodec_send_packet(ctx, pkt.get()) >= 0)
            while (av::avcodec_receive_frame(ctx, frame.get()) >= 0)
                av::av_frame_unref(frame.get());
        av::av_packet_unref(pkt.get());
    }
    return packets;
}

double Seconds(auto&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both ways in turn in each iteration, so a busy machine slows both alike.
void ReadBothWays(benchmark::State& state, bool ADecode) {
    if (!LoadLibraries(state)) return;
    if (ReadAll(TInputReads::Bounded, ADecode) <= 0 || ReadAll(TInputReads::Direct, ADecode) <= 0) {
        state.SkipWithError("the fixture cannot be read");
        return;
    }
    double bounded = 0, direct = 0;
    for (auto _ : state) {
        bounded += Seconds([&] { ReadAll(TInputReads::Bounded, ADecode); });
        state.PauseTiming();
        direct += Seconds([&] { ReadAll(TInputReads::Direct, ADecode); });
        state.ResumeTiming();
    }
    state.counters["ratio"] = direct > 0 ? bounded / direct : 0;
    state.counters["direct_ms"] = 1000 * direct / double(state.iterations());
}

void BM_DecodeLocalFile(benchmark::State& state) {
    ReadBothWays(state, true);
}
BENCHMARK(BM_DecodeLocalFile)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_DemuxLocalFile(benchmark::State& state) {
    ReadBothWays(state, false);
}
BENCHMARK(BM_DemuxLocalFile)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
