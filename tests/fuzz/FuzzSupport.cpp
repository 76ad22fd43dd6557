/*
 * Shared support for every fuzz target. FuzzCheck turns a broken promise into an abort, which the
 * fuzzer records as a finding. FuzzFolder hands out one temporary folder per process, made on
 * first call and removed at exit. LLVMFuzzerInitialize runs before any input; when DUVA_FUZZ_SEEDS
 * is set, it writes the target's FuzzSeeds there instead of fuzzing.
 */
#include "tests/fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <stdlib.h>

void FuzzCheck(bool Condition, const char* What) {
    if (Condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", What);
    // abort, not exit, so the run ends as a crash with this message before it.
    std::abort();
}

namespace {

class TFuzzFolder {
public:
    TFuzzFolder() {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable buffer;
        // the filled-in name is what FPath keeps.
        std::string pattern = (std::filesystem::temp_directory_path() / "duva-fuzz-XXXXXX").string();
        FuzzCheck(::mkdtemp(pattern.data()) != nullptr, "no temporary folder");
        FPath = pattern;
    }
    ~TFuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

} // namespace

const std::filesystem::path& FuzzFolder() {
    // A function-local static: it is built on the first call, and its destructor removes the
    // folder tree when the program ends.
    static const TFuzzFolder folder;
    return folder.Path();
}

// With DUVA_FUZZ_SEEDS set to a folder, the program writes its seeds there
// and stops: scripts/fuzz starts each run from them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* folder = std::getenv("DUVA_FUZZ_SEEDS");
    if (!folder) return 0;
    const std::vector<std::string> seeds = FuzzSeeds();
    for (size_t i = 0; i < seeds.size(); ++i) {
        const std::string name = std::string(folder) + "/seed-" + std::to_string(i);
        // Seeds land as seed-0, seed-1, ...; the exit below means no input is ever fuzzed in this
        // mode.
        std::ofstream(name, std::ios::binary).write(seeds[i].data(), std::streamsize(seeds[i].size()));
    }
    std::exit(0);
}
