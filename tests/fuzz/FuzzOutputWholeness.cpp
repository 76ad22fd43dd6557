// Whether an output is whole, by its bytes: whatever a file holds, the
// judgement reads only within it, walks a bounded number of its parts and
// answers.

#include "app/conversion/OutputWholeness.h"
#include "tests/fuzz/FuzzTarget.h"

#include <array>
#include <initializer_list>
#include <string_view>

// Bytes, with zeros in them.
std::string Bytes(std::initializer_list<std::string_view> AParts) {
    // Joining string_views keeps their full lengths, so zero bytes inside the sv literals survive,
    // where a plain char pointer would stop at the first zero.
    std::string bytes;
    for (const std::string_view part : AParts)
        bytes += part;
    return bytes;
}

// RIFF forms, each of empty chunks: walks within a walk.
std::string NestedRiff() {
    // Each form is 200 empty JUNK chunks of 8 bytes. Its size field is 4 + 200 * 8 = 1604,
    // covering "AVI " and the chunks, and is written little-endian after "RIFF".
    constexpr uint32_t Chunks = 200;
    constexpr uint32_t FormSize = 4 + Chunks * 8;
    std::string form = "RIFF";
    for (int i = 0; i < 4; ++i)
        form += static_cast<char>(FormSize >> (8 * i) & 0xFF);
    form += "AVI ";
    for (uint32_t i = 0; i < Chunks; ++i)
        form += std::string("JUNK\0\0\0\0", 8);
    // The leading 2 selects ".avi" (2 % 6), and 64 forms follow back to back.
    std::string file = "\x02";
    for (int i = 0; i < 64; ++i)
        file += form;
    return file;
}

// Seeds without a leading choice byte have their first header byte taken as the extension choice,
// so the judged file starts one byte in. The later seeds with a leading byte keep their header
// whole.
std::vector<std::string> FuzzSeeds() {
    using namespace std::string_view_literals;
    return {
        NestedRiff(),
        Bytes({"\0\0\0\x10"sv, "ftypisom"sv, "\0\0\0\0"sv, "\0\0\0\x08"sv, "moov"sv}),
        Bytes({"\0\0\0\x10"sv, "ftypisom"sv, "\0\0\0\0"sv, "\0\0\0\x08"sv, "free"sv, "\0\0\0\0"sv, "mdat"sv}),
        Bytes({"RIFF\x0c\0\0\0"sv, "AVI LIST\0\0\0\0"sv}),
        Bytes({"RIFF\xff\xff\xff\xff"sv, "WAVEfmt "sv}),
        Bytes({"FORM\0\0\0\x04"sv, "AIFF"sv}),
        Bytes({"\x1a\x45\xdf\xa3\x84\x42\x86\x81\x01\x18\x53\x80\x67\x01\xff\xff\xff\xff\xff\xff\xff"sv}),
        Bytes({"\x30\x26\xb2\x75\x8e\x66\xcf\x11\xa6\xd9\x00\xaa\x00\x62\xce\x6c\x18\0\0\0\0\0\0\0"sv}),
        Bytes({"FLV\x01\x05\0\0\0\x09\0\0\0\0\x12\0\0\x20\0\0\0\0\0\0\0\0\0\x08"sv, "filesize"sv,
               std::string_view("\0\0\0\0\0\0\0\0\0", 9)}),
        Bytes({"FWS\x06\0\0\x40\x06"sv}),
        Bytes({"ID3\x04\0\0\0\0\0\x02\0\0\xff\xfb\x90\0"sv, "Info\0\0\0\x0f"sv,
               std::string_view("\0\0\0\0\0\0\0\0", 8)}),
        Bytes({"OggS\0\x04"sv, std::string_view("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 21)}),
        Bytes({"fLaC\0\0\0\x22"sv, std::string(34, '\0')}),
        Bytes({".RMF\0\0\0\x12"sv, std::string(10, '\0'), "PROP\0\0\0\x32"sv, std::string(42, '\0'),
               "DATA\0\0\0\x12"sv}),
        // Each with the first byte choosing the name's extension.
        Bytes({"\x05FORM\0\0\0\x2e"sv, "AIFFCOMM\0\0\0\x12"sv, std::string(18, '\x01'), "SSND\0\0\0\x08"sv,
               std::string(8, '\0')}),
        Bytes({"\x05fLaC\0\0\0\x22\x12\0\x12\0\0\0\x06\0\0\x20\x0b\xb8\x02\xf0\0\0\0\x10"sv,
               std::string(16, '\x11'), "\xff\xf8\x7a\x88\xc3\x90\x07\xd6\x00\x00\x00"sv}),
        Bytes({"\x04OggS\0\x02"sv, std::string(8, '\0'), "\x01\0\0\0"sv, std::string(8, '\0'), "\x01\x01x"sv,
               "OggS\0\x02"sv, std::string(8, '\0'), "\x02\0\0\0"sv, std::string(8, '\0'), "\x01\x01y"sv,
               "OggS\0\x04"sv, std::string(8, '\0'), "\x02\0\0\0"sv, std::string(8, '\0'), "\x01\x01z"sv}),
        Bytes({"\x05\x30\x26\xb2\x75\x8e\x66\xcf\x11\xa6\xd9\x00\xaa\x00\x62\xce\x6c\x86\0\0\0\0\0\0\0"sv,
               "\x01\0\0\0\x01\x02"sv, "\xa1\xdc\xab\x8c\x47\xa9\xcf\x11\x8e\xe4\x00\xc0\x0c\x20\x53\x65"sv,
               "\x68\0\0\0\0\0\0\0"sv, std::string(80, '\0')}),
        Bytes({"\x05FWS\x06\x21\0\0\0\x08\0\x19\x98\x3a\x0a\x0f\0\0\x98\x3a"sv, std::string(8, '\0'),
               "\0\0"sv}),
        Bytes({"\x05.RMF\0\0\0\x12"sv, std::string(10, '\0'), "PROP\0\0\0\x32"sv, std::string(16, '\0'),
               "\0\0\0\x01"sv, std::string(12, '\0'), "\0\0\0\x44"sv, std::string(4, '\0'),
               "DATA\0\0\0\x1c\0\0\0\0\0\x01\0\0\0\0"sv}),
        "",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string_view input = FuzzText(Data, Size);
    // The first byte chooses the name's extension; the rest is the file.
    static const std::array<const char*, 6> extensions = {".mp4", ".mkv", ".avi", ".mpg", ".ogg", ""};
    // The first byte modulo 6 picks the extension: 2 gives ".avi" and 5 gives none.
    const char* extension = Size > 0 ? extensions[Data[0] % extensions.size()] : "";
    // An empty input is judged as an empty file with no extension.
    const std::string_view file = Size > 0 ? input.substr(1) : input;
    bool inside = true;
    int reads = 0;
    const TWholeness verdict =
        JudgeOutput(extension, file.size(), [&](uint64_t AOffset, std::size_t ALength) {
            ++reads;
            if (AOffset > file.size() || ALength > file.size() + 65536) inside = false;
            return AOffset >= file.size() ? std::string() : std::string(file.substr(AOffset, ALength));
        });
    FuzzCheck(inside, "a read asked for what lies past the file");
    FuzzCheck(reads <= 10000, "the reads were not bounded");
    // Any value outside the three known verdicts fails.
    FuzzCheck(verdict == TWholeness::Whole || verdict == TWholeness::Cut || verdict == TWholeness::Unknown,
              "no verdict");
    // An empty file must always be judged cut.
    FuzzCheck(!file.empty() || verdict == TWholeness::Cut, "an empty file was not told cut");
    return 0;
}
