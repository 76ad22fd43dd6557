#pragma once
// A 16-bit PCM WAV file made in code, for inputs no encoder would write: a
// rate of 1 Hz, a header declaring more channels than the data holds.

#include <cmath>
#include <cstdint>
#include <string>

struct TWavSpec {
    int Rate = 44100;
    int Channels = 1;
    int Frames = 0; // sample frames of data
    // What the header declares; 0 takes Channels.
    int DeclaredChannels = 0;
};

// The bytes of the file: a quiet sine of a quarter of the rate (silence
// would tell nothing apart), little-endian as WAV is.
inline std::string WavBytes(const TWavSpec& ASpec) {
    const int declared = ASpec.DeclaredChannels > 0 ? ASpec.DeclaredChannels : ASpec.Channels;
    const uint32_t dataBytes = uint32_t(ASpec.Frames) * uint32_t(ASpec.Channels) * 2;
    std::string out;
    auto put = [&](uint32_t AValue, int ABytes) {
        for (int i = 0; i < ABytes; ++i)
            out.push_back(char(AValue >> (8 * i) & 0xFF));
    };
    out += "RIFF";
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(uint32_t(declared), 2);
    put(uint32_t(ASpec.Rate), 4);
    put(uint32_t(ASpec.Rate) * uint32_t(declared) * 2, 4); // bytes a second
    put(uint32_t(declared) * 2, 2);                        // block align
    put(16, 2);
    out += "data";
    put(dataBytes, 4);
    for (int f = 0; f < ASpec.Frames; ++f) {
        const auto sample = int16_t(std::lround(8000 * std::sin(f * 3.14159265358979 / 2)));
        for (int c = 0; c < ASpec.Channels; ++c)
            put(uint16_t(sample), 2);
    }
    return out;
}
