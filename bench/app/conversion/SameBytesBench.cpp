// Whether a copied output holds the same bytes as what it was copied from
// (SameBytes, which the next start asks before it removes the partial of a
// copy a closed program finished), against a plain read-and-compare of the
// same two files: both read from start to end in blocks of 128 KiB and
// compared as they come, as cmp does. Two files of 256 MiB that differ in
// their last byte only, read from the page cache, the two ways in turns.
//
// BM_SameBytes: "ratio", SameBytes' time over the plain compare's (goal:
// about 1); "same_bytes_ms" and "plain_ms" beside it.
//
// Run: build/bin/app_conversion_bench --benchmark_filter=SameBytes

#include "app/conversion/OutputWholeness.h"
#include "tests/support/TTempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kFileBytes = std::size_t{256} << 20;

const TTempFolder& CompareFolder() {
    static const TTempFolder folder;
    static const bool written = [] {
        std::string block(1 << 20, '\0');
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 2654435761u >> 13);
        for (const char* name : {"one", "other"}) {
            std::ofstream out(folder.Path() + name, std::ios::binary);
            for (std::size_t at = 0; at < kFileBytes; at += block.size())
                out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        // The last byte differs: the whole of both is read.
        std::fstream other(folder.Path() + "other", std::ios::binary | std::ios::in | std::ios::out);
        other.seekp(static_cast<std::streamoff>(kFileBytes - 1));
        other.put('\x5A' ^ block.back());
        return true;
    }();
    (void)written;
    return folder;
}

// The baseline: both files read in turns and compared as cmp does.
bool PlainCompare(const std::string& AOne, const std::string& AOther) {
    const int one = open(AOne.c_str(), O_RDONLY | O_CLOEXEC);
    const int other = open(AOther.c_str(), O_RDONLY | O_CLOEXEC);
    constexpr std::size_t Block = 128 << 10;
    const std::unique_ptr<char[]> a(new char[Block]), b(new char[Block]);
    bool same = one >= 0 && other >= 0;
    while (same) {
        const ssize_t n = read(one, a.get(), Block);
        const ssize_t m = read(other, b.get(), Block);
        if (n != m || n < 0) same = false;
        if (n <= 0) break;
        same = same && std::memcmp(a.get(), b.get(), static_cast<std::size_t>(n)) == 0;
    }
    if (one >= 0) close(one);
    if (other >= 0) close(other);
    return same;
}

double Milliseconds(const std::function<bool()>& ACompare) {
    const auto start = std::chrono::steady_clock::now();
    if (ACompare()) throw std::runtime_error("files that differ were found the same");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_SameBytes(benchmark::State& state) {
    const std::string one = CompareFolder().Path() + "one";
    const std::string other = CompareFolder().Path() + "other";
    // Both into the page cache first.
    PlainCompare(one, other);
    double sameBytes = 0, plain = 0;
    for (auto _ : state) {
        state.PauseTiming();
        plain += Milliseconds([&] { return PlainCompare(one, other); });
        state.ResumeTiming();
        sameBytes += Milliseconds([&] { return SameBytes(one, other); });
    }
    state.counters["ratio"] = plain > 0 ? sameBytes / plain : 0;
    state.counters["same_bytes_ms"] = sameBytes / static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plain / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SameBytes)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
