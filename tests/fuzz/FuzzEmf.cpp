// The EMF player (FuzzMetafile.h).

#include "tests/fuzz/FuzzMetafile.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/picturefiles/MetafileFile.h"

// The fuzzer's seed corpus is one sample EMF picture.
std::vector<std::string> FuzzSeeds() {
    return {SampleEmf()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // Only EMF inputs are rendered; the result is always 0.
    FuzzMetafile(FuzzText(Data, Size), mkEmf);
    return 0;
}
