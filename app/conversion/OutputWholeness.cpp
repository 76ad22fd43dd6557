#include "app/conversion/OutputWholeness.h"

#include "platform/sys/RegularFile.h"
#include "platform/sys/TFileDoor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

uint32_t Be32(std::string_view AB, std::size_t AAt) {
    return static_cast<uint32_t>(static_cast<uint8_t>(AB[AAt])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(AB[AAt + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(AB[AAt + 2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(AB[AAt + 3]));
}

uint64_t Be64(std::string_view AB, std::size_t AAt) {
    return static_cast<uint64_t>(Be32(AB, AAt)) << 32 | Be32(AB, AAt + 4);
}

uint32_t Le32(std::string_view AB, std::size_t AAt) {
    return static_cast<uint32_t>(static_cast<uint8_t>(AB[AAt])) |
           static_cast<uint32_t>(static_cast<uint8_t>(AB[AAt + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(AB[AAt + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(AB[AAt + 3])) << 24;
}

uint64_t Le64(std::string_view AB, std::size_t AAt) {
    return static_cast<uint64_t>(Le32(AB, AAt + 4)) << 32 | Le32(AB, AAt);
}

// The most boxes, chunks, objects or pages walked: the muxers write a handful.
constexpr int MaxWalk = 4096;

// The file being judged: every read is checked, and a short one (a failed
// read) makes the judgement unknown, never a verdict on the bytes.
class TJudged {
public:
    TJudged(uint64_t ASize, const TReadAt& ARead) : Size(ASize), FRead(ARead) {}
    // The bytes from AOffset on, ALength at most: all the file holds there.
    std::string At(uint64_t AOffset, std::size_t ALength) {
        if (AOffset >= Size) return {};
        // Walks within walks stay bounded too: past this, nothing is told.
        if (++FReads > MaxReads) {
            Failed = true;
            return {};
        }
        const auto wanted = static_cast<std::size_t>(std::min<uint64_t>(ALength, Size - AOffset));
        std::string bytes = FRead(AOffset, wanted);
        if (bytes.size() != wanted) {
            Failed = true;
            bytes.resize(std::min(bytes.size(), wanted));
        }
        return bytes;
    }
    const uint64_t Size;
    bool Failed = false;

private:
    static constexpr int MaxReads = 2 * MaxWalk + 256;
    const TReadAt& FRead;
    int FReads = 0;
};

// ISO base media (MP4, MOV, 3GP, M4A): the media box's size and the movie
// box's are 0 until the muxer fills them in, the movie box written last
// (or, for a fast start, moved before the media once written). Whole when
// the boxes reach the file's end exactly, each size filled in, the movie
// box among them.
bool IsBoxType(std::string_view AType) {
    return std::all_of(AType.begin(), AType.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == ' '; });
}

TWholeness IsoMedia(TJudged& AFile) {
    uint64_t at = 0;
    bool movie = false;
    for (int boxes = 0; at < AFile.Size && boxes < MaxWalk; ++boxes) {
        const std::string head = AFile.At(at, 16);
        if (head.size() < 8 || !IsBoxType(std::string_view(head).substr(4, 4))) break;
        uint64_t box = Be32(head, 0);
        uint64_t headSize = 8;
        if (box == 1) {
            if (head.size() < 16) break;
            box = Be64(head, 8);
            headSize = 16;
        }
        // Still the size the muxer writes before it knows it.
        if (box == 0) return TWholeness::Cut;
        if (box < headSize || box > AFile.Size - at) break;
        if (head.compare(4, 4, "moov") == 0) movie = true;
        at += box;
    }
    if (at != AFile.Size) return TWholeness::Unknown;
    // Every byte accounted for, and no movie box: the muxer never wrote it.
    return movie ? TWholeness::Whole : TWholeness::Cut;
}

// RIFF (AVI and its OpenDML parts, WAV): each form's size and each chunk's
// inside it are 0xFFFFFFFF until the muxer fills them in. Whole when the
// forms reach the file's end and the chunks of each reach its end.
constexpr uint32_t RiffOpen = 0xFFFFFFFFu;

TWholeness RiffChunks(TJudged& AFile, uint64_t AFrom, uint64_t AEnd) {
    uint64_t at = AFrom;
    for (int chunks = 0; at < AEnd && chunks < MaxWalk; ++chunks) {
        const std::string head = AFile.At(at, 8);
        if (head.size() < 8) return TWholeness::Unknown;
        const uint32_t size = Le32(head, 4);
        if (size == RiffOpen) return TWholeness::Cut;
        const uint64_t next = at + 8 + size + (size & 1);
        // The last chunk may go without its pad byte.
        if (next > AEnd && !(next == AEnd + 1 && at + 8 + size == AEnd)) return TWholeness::Unknown;
        at = std::min(next, AEnd);
    }
    return at == AEnd ? TWholeness::Whole : TWholeness::Unknown;
}

TWholeness Riff(TJudged& AFile) {
    uint64_t at = 0;
    for (int forms = 0; at < AFile.Size && forms < MaxWalk; ++forms) {
        const std::string head = AFile.At(at, 12);
        if (head.size() < 12 || head.compare(0, 4, "RIFF") != 0) return TWholeness::Unknown;
        const uint32_t size = Le32(head, 4);
        if (size == RiffOpen) return TWholeness::Cut;
        const uint64_t end = at + 8 + static_cast<uint64_t>(size);
        if (size < 4 || end > AFile.Size) return TWholeness::Unknown;
        const TWholeness chunks = RiffChunks(AFile, at + 12, end);
        if (chunks != TWholeness::Whole) return chunks;
        at = end + (size & 1 && end < AFile.Size ? 1 : 0);
    }
    return at == AFile.Size ? TWholeness::Whole : TWholeness::Unknown;
}

// AIFF: the form's size, the sound data's size and the frame count are 0
// until the muxer fills them in. Whole when the form reaches the file's end
// and its chunks reach the form's end, the sound data among them.
TWholeness Aiff(TJudged& AFile) {
    const std::string form = AFile.At(0, 12);
    if (form.size() < 12) return TWholeness::Unknown;
    const uint32_t size = Be32(form, 4);
    if (size == 0) return TWholeness::Cut;
    if (8 + static_cast<uint64_t>(size) != AFile.Size) return TWholeness::Unknown;
    uint64_t at = 12;
    bool sound = false;
    for (int chunks = 0; at < AFile.Size && chunks < MaxWalk; ++chunks) {
        const std::string head = AFile.At(at, 8);
        if (head.size() < 8) return TWholeness::Unknown;
        const uint32_t chunk = Be32(head, 4);
        if (head.compare(0, 4, "SSND") == 0) {
            // Its offset and block size at least: 0 is the muxer's stand-in.
            if (chunk < 8) return TWholeness::Cut;
            sound = true;
        }
        const uint64_t next = at + 8 + chunk + (chunk & 1);
        if (next > AFile.Size && !(next == AFile.Size + 1 && at + 8 + chunk == AFile.Size))
            return TWholeness::Unknown;
        at = std::min(next, AFile.Size);
    }
    return sound && at == AFile.Size ? TWholeness::Whole : TWholeness::Unknown;
}

// An EBML variable-size integer at AAt: its length, and its value with the
// marker bit taken off; nothing when malformed. AUnknown: every value bit set.
std::optional<std::pair<int, uint64_t>> Vint(std::string_view AB, std::size_t AAt, bool* AUnknown = nullptr) {
    if (AAt >= AB.size()) return std::nullopt;
    const auto first = static_cast<uint8_t>(AB[AAt]);
    int length = 1;
    while (length <= 8 && !(first & (0x80 >> (length - 1))))
        ++length;
    if (length > 8 || AAt + static_cast<std::size_t>(length) > AB.size()) return std::nullopt;
    uint64_t value = first & (0xFF >> length);
    bool ones = value == (0xFFu >> length);
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<uint8_t>(AB[AAt + static_cast<std::size_t>(i)]);
        value = value << 8 | byte;
        ones = ones && byte == 0xFF;
    }
    if (AUnknown) *AUnknown = ones;
    return std::make_pair(length, value);
}

// Matroska: the segment's size, unknown until the end.
TWholeness Matroska(TJudged& AFile) {
    const uint64_t ASize = AFile.Size;
    const std::string head = AFile.At(0, 4096);
    const auto header = Vint(head, 4);
    if (!header || header->second > head.size()) return TWholeness::Unknown;
    const std::size_t segment = 4 + static_cast<std::size_t>(header->first + header->second);
    if (segment + 4 > head.size() || head.compare(segment, 4, "\x18\x53\x80\x67") != 0)
        return TWholeness::Unknown;
    bool unknown = false;
    const auto size = Vint(head, segment + 4, &unknown);
    if (!size) return TWholeness::Unknown;
    if (unknown) return TWholeness::Cut;
    const uint64_t start = segment + 4 + static_cast<std::size_t>(size->first);
    return size->second <= ASize && start + size->second == ASize ? TWholeness::Whole : TWholeness::Unknown;
}

// ASF (WMV, WMA): the data object's size counts only its own header until
// the end, when the muxer writes the header again with the file's size and
// the packet count. Whole when the objects reach the file's end, the file
// properties give its size, and the data object's packets fill it.
constexpr char AsfHeader[] = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";
constexpr char AsfData[] = "\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";
constexpr char AsfFileProperties[] = "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65";
constexpr uint64_t AsfDataHeaderSize = 50;

struct TAsfProperties {
    uint64_t FileSize = 0, Packets = 0;
    uint32_t Flags = 0, MinPacket = 0, MaxPacket = 0;
};

// The file properties in the header object of ASize bytes at 0.
std::optional<TAsfProperties> AsfPropertiesIn(TJudged& AFile, uint64_t ASize) {
    const std::string head = AFile.At(0, 30);
    if (head.size() < 30) return std::nullopt;
    const uint32_t count = Le32(head, 24);
    uint64_t at = 30;
    for (uint32_t i = 0; i < count && i < MaxWalk && at + 24 <= ASize; ++i) {
        const std::string object = AFile.At(at, 104);
        if (object.size() < 24) return std::nullopt;
        const uint64_t size = Le64(object, 16);
        if (size < 24 || size > ASize - at) return std::nullopt;
        if (object.compare(0, 16, std::string_view(AsfFileProperties, 16)) == 0) {
            if (object.size() < 104 || size < 104) return std::nullopt;
            return TAsfProperties{Le64(object, 40), Le64(object, 56), Le32(object, 88), Le32(object, 92),
                                  Le32(object, 96)};
        }
        at += size;
    }
    return std::nullopt;
}

TWholeness Asf(TJudged& AFile) {
    uint64_t at = 0;
    std::optional<uint64_t> packets, dataSize;
    for (int objects = 0; at < AFile.Size && objects < MaxWalk; ++objects) {
        const std::string head = AFile.At(at, 48);
        if (head.size() < 24) return TWholeness::Unknown;
        const uint64_t size = Le64(head, 16);
        if (head.compare(0, 16, std::string_view(AsfData, 16)) == 0) {
            if (size == AsfDataHeaderSize && at + size < AFile.Size) return TWholeness::Cut;
            if (head.size() < 48) return TWholeness::Unknown;
            packets = Le64(head, 40);
            dataSize = size;
        }
        if (size < 24 || size > AFile.Size - at) return TWholeness::Unknown;
        at += size;
    }
    if (at != AFile.Size || !packets || *dataSize < AsfDataHeaderSize) return TWholeness::Unknown;
    const std::string first = AFile.At(0, 24);
    const std::optional<TAsfProperties> properties = AsfPropertiesIn(AFile, Le64(first, 16));
    // A broadcast file (flag 1) does not know its size.
    if (!properties || properties->Flags & 1 || properties->FileSize != AFile.Size ||
        properties->Packets != *packets || properties->MinPacket != properties->MaxPacket ||
        *packets * properties->MinPacket != *dataSize - AsfDataHeaderSize)
        return TWholeness::Unknown;
    return TWholeness::Whole;
}

// FLV: the file size in its first script tag, 0 until the end. Whole when
// it is the file's and the last tag's size, the file's last four bytes,
// points back at a tag of that size.
TWholeness Flv(TJudged& AFile) {
    const std::string head = AFile.At(0, 9 + 4 + 11);
    if (head.size() < 24 || head[13] != 0x12) return TWholeness::Unknown;
    const uint32_t length = Be32(head, 13) & 0xFFFFFF;
    const std::string script = AFile.At(24, std::min<uint32_t>(length, 65536));
    const std::string_view key("\x00\x08"
                               "filesize\x00",
                               11);
    const std::size_t at = script.find(key);
    if (at == std::string::npos || at + key.size() + 8 > script.size()) return TWholeness::Unknown;
    double value = 0;
    const uint64_t bits = Be64(script, at + key.size());
    std::memcpy(&value, &bits, sizeof value);
    if (value == 0) return TWholeness::Cut;
    if (value != static_cast<double>(AFile.Size) || AFile.Size < 13 + 15) return TWholeness::Unknown;
    const std::string end = AFile.At(AFile.Size - 4, 4);
    if (end.size() < 4) return TWholeness::Unknown;
    const uint32_t last = Be32(end, 0);
    if (last < 11 || last > AFile.Size - 13 - 4) return TWholeness::Unknown;
    const std::string tag = AFile.At(AFile.Size - 4 - last, 4);
    if (tag.size() < 4 || (Be32(tag, 0) & 0xFFFFFF) + 11 != last) return TWholeness::Unknown;
    return TWholeness::Whole;
}

// SWF, uncompressed: the file's length, a stand-in of 100 MiB until the end,
// and the frame counts (the header's, a video stream's), ones of 600 seconds
// until the end, set after the length. Whole when the length is the file's,
// no count is its stand-in and the last tag is the end tag.
TWholeness Swf(TJudged& AFile) {
    const std::string head = AFile.At(0, 64);
    if (head.size() < 9) return TWholeness::Unknown;
    const uint32_t length = Le32(head, 4);
    if (length == 100u * 1024 * 1024 && length != AFile.Size) return TWholeness::Cut;
    if (length != AFile.Size) return TWholeness::Unknown;
    // The frame's rectangle: five bits of field size, four fields.
    const std::size_t rectangle = (5 + 4 * (static_cast<uint8_t>(head[8]) >> 3) + 7) / 8;
    const std::size_t rate = 8 + rectangle;
    if (rate + 4 > head.size()) return TWholeness::Unknown;
    const double perSecond = static_cast<uint8_t>(head[rate + 1]) + static_cast<uint8_t>(head[rate]) / 256.0;
    const auto standIn = [&](std::size_t AAt) {
        const int frames = static_cast<uint8_t>(head[AAt]) | static_cast<uint8_t>(head[AAt + 1]) << 8;
        return std::abs(frames - 600 * perSecond) <= 2;
    };
    if (standIn(rate + 2)) return TWholeness::Unknown;
    // The first tags, within the bytes read: a video stream's definition
    // (tag 60) holds a count of its own.
    for (std::size_t at = rate + 4; at + 2 <= head.size();) {
        const uint32_t tag = static_cast<uint8_t>(head[at]) | static_cast<uint8_t>(head[at + 1]) << 8;
        std::size_t size = tag & 0x3F, body = at + 2;
        if (size == 0x3F) {
            if (at + 6 > head.size()) break;
            size = Le32(head, at + 2);
            body = at + 6;
        }
        if (tag >> 6 == 60 && body + 4 <= head.size() && standIn(body + 2)) return TWholeness::Unknown;
        if (size > head.size()) break;
        at = body + size;
    }
    return AFile.At(AFile.Size - 2, 2) == std::string("\0\0", 2) ? TWholeness::Whole : TWholeness::Unknown;
}

// MPEG audio: the Xing or Info header's frame count and byte count, 0 until the end.
TWholeness MpegAudio(TJudged& AFile, uint64_t AStart) {
    const uint64_t ASize = AFile.Size;
    const std::string frame = AFile.At(AStart, 192);
    if (frame.size() < 4) return AFile.Failed ? TWholeness::Unknown : TWholeness::Cut;
    std::size_t at = frame.find("Xing");
    if (at == std::string::npos) at = frame.find("Info");
    if (at == std::string::npos || at + 16 > frame.size()) return TWholeness::Unknown;
    const uint32_t flags = Be32(frame, at + 4);
    if ((flags & 3) != 3) return TWholeness::Unknown;
    const uint32_t frames = Be32(frame, at + 8);
    const uint32_t bytes = Be32(frame, at + 12);
    if (frames == 0 && bytes == 0) return TWholeness::Cut;
    const bool tagged = ASize >= AStart + 128 && AFile.At(ASize - 128, 3) == "TAG";
    const uint64_t audio = ASize - AStart - (tagged ? 128 : 0);
    return frames > 0 && bytes == audio ? TWholeness::Whole : TWholeness::Unknown;
}
// FLAC: the stream's sample count and signature, 0 until the end. Whole
// when its last frame, sound by its checksums, ends at the file's end with
// the stream's last sample; a frame has no length, so the last one is
// looked for among the file's last bytes.
uint8_t FlacCrc8(std::string_view AB) {
    uint8_t crc = 0;
    for (const char c : AB) {
        crc ^= static_cast<uint8_t>(c);
        for (int i = 0; i < 8; ++i)
            crc = static_cast<uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

uint16_t FlacCrc16(std::string_view AB) {
    static const std::array<uint16_t, 256> table = [] {
        std::array<uint16_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 8;
            for (int j = 0; j < 8; ++j)
                r = r & 0x8000 ? (r << 1) ^ 0x8005 : r << 1;
            t[i] = static_cast<uint16_t>(r);
        }
        return t;
    }();
    uint16_t crc = 0;
    for (const char c : AB)
        crc = static_cast<uint16_t>((crc << 8) ^ table[((crc >> 8) ^ static_cast<uint8_t>(c)) & 0xFF]);
    return crc;
}

// The samples before the frame whose header is at the start of AFrame, and
// the frame's own; nothing when no sound frame header is there.
std::optional<std::pair<uint64_t, uint64_t>> FlacFrameSamples(std::string_view AFrame, uint32_t ABlock) {
    if (AFrame.size() < 6 || static_cast<uint8_t>(AFrame[0]) != 0xFF ||
        (static_cast<uint8_t>(AFrame[1]) & 0xFE) != 0xF8)
        return std::nullopt;
    const bool variable = AFrame[1] & 1;
    const uint8_t sizeCode = static_cast<uint8_t>(AFrame[2]) >> 4;
    const uint8_t rateCode = static_cast<uint8_t>(AFrame[2]) & 0x0F;
    if (sizeCode == 0 || rateCode == 15) return std::nullopt;
    // The frame's or first sample's number, coded as UTF-8 is, up to 7 bytes.
    std::size_t at = 4;
    const auto lead = static_cast<uint8_t>(AFrame[at]);
    int more = 0;
    while (more < 7 && lead & (0x80 >> more))
        ++more;
    if (more == 1 || more == 7) return std::nullopt;
    uint64_t number = lead & (0x7F >> more);
    more = more ? more - 1 : 0;
    if (at + 1 + static_cast<std::size_t>(more) > AFrame.size()) return std::nullopt;
    for (int i = 0; i < more; ++i) {
        const auto byte = static_cast<uint8_t>(AFrame[++at]);
        if ((byte & 0xC0) != 0x80) return std::nullopt;
        number = number << 6 | (byte & 0x3F);
    }
    ++at;
    uint64_t block = 0;
    if (sizeCode == 1)
        block = 192;
    else if (sizeCode <= 5)
        block = 576u << (sizeCode - 2);
    else if (sizeCode >= 8)
        block = 256u << (sizeCode - 8);
    const std::size_t extra = (sizeCode == 6   ? 1
                               : sizeCode == 7 ? 2
                                               : 0) +
                              (rateCode == 12                     ? 1
                               : rateCode == 13 || rateCode == 14 ? 2
                                                                  : 0);
    if (at + extra + 1 > AFrame.size()) return std::nullopt;
    if (sizeCode == 6) block = static_cast<uint8_t>(AFrame[at]) + 1u;
    if (sizeCode == 7)
        block = (static_cast<uint8_t>(AFrame[at]) << 8 | static_cast<uint8_t>(AFrame[at + 1])) + 1u;
    at += extra;
    if (FlacCrc8(AFrame.substr(0, at)) != static_cast<uint8_t>(AFrame[at])) return std::nullopt;
    return std::make_pair(variable ? number : number * ABlock, block);
}

TWholeness Flac(TJudged& AFile) {
    const std::string head = AFile.At(0, 42);
    if (head.size() < 42 || (static_cast<uint8_t>(head[4]) & 0x7F) != 0) return TWholeness::Unknown;
    const std::string_view info = std::string_view(head).substr(8, 34);
    const uint64_t samples =
        static_cast<uint64_t>(static_cast<uint8_t>(info[13]) & 0x0F) << 32 | Be32(info, 14);
    const bool signed_ = std::any_of(info.begin() + 18, info.end(), [](char c) { return c != 0; });
    if (samples == 0 && !signed_) return TWholeness::Cut;
    if (samples == 0) return TWholeness::Unknown;
    const uint32_t block = static_cast<uint8_t>(info[0]) << 8 | static_cast<uint8_t>(info[1]);
    const uint32_t largestFrame = Be32(info, 7) >> 8;
    // The largest frame, as the stream says; a bounded look where it does not.
    constexpr uint64_t MostTail = 1 << 20;
    const uint64_t tailLength = std::min<uint64_t>(
        {largestFrame ? largestFrame + 16u : 65536u, MostTail, AFile.Size > 42 ? AFile.Size - 42 : 0});
    const std::string tail = AFile.At(AFile.Size - tailLength, static_cast<std::size_t>(tailLength));
    if (tail.size() < 8) return TWholeness::Unknown;
    const uint16_t last = static_cast<uint16_t>(static_cast<uint8_t>(tail[tail.size() - 2]) << 8 |
                                                static_cast<uint8_t>(tail[tail.size() - 1]));
    int tried = 0;
    for (std::size_t at = tail.find('\xFF'); at != std::string::npos && tried < 256;
         at = tail.find('\xFF', at + 1)) {
        const std::string_view frame = std::string_view(tail).substr(at);
        const auto position = FlacFrameSamples(frame, block);
        if (!position) continue;
        ++tried;
        if (frame.size() < 8 || FlacCrc16(frame.substr(0, frame.size() - 2)) != last) continue;
        return position->first + position->second == samples ? TWholeness::Whole : TWholeness::Unknown;
    }
    return TWholeness::Unknown;
}

// RealMedia: the packet count, 0 until the end, and the data chunk's size,
// its header's alone until then, both written again with the header once
// the packets are. Whole when the chunks lead to the data chunk, the last,
// whose size the muxer gives as its packets' and 28 bytes (ten more than
// its header), and its packet count is the file's.
TWholeness RealMedia(TJudged& AFile) {
    uint64_t at = 0;
    std::optional<uint32_t> packets;
    std::optional<uint32_t> dataAt;
    for (int chunks = 0; at + 10 <= AFile.Size && chunks < MaxWalk; ++chunks) {
        const std::string head = AFile.At(at, 46);
        if (head.size() < 10) return TWholeness::Unknown;
        const uint32_t size = Be32(head, 4);
        if (head.compare(0, 4, "PROP") == 0 && head.size() >= 46) {
            packets = Be32(head, 26);
            dataAt = Be32(head, 42);
        }
        if (head.compare(0, 4, "DATA") == 0) {
            if (!packets || head.size() < 18) return TWholeness::Unknown;
            if (*packets == 0 && size == 18) return TWholeness::Cut;
            const bool counted = *packets > 0 && Be32(head, 10) == *packets && dataAt == at;
            return counted && at + size == AFile.Size + 10 ? TWholeness::Whole : TWholeness::Unknown;
        }
        if (size < 8) return TWholeness::Unknown;
        at += size;
    }
    return TWholeness::Unknown;
}

// Ogg's checksum: CRC-32, polynomial 0x04C11DB7, not reflected, from 0.
uint32_t OggCrc(std::string_view AB) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int j = 0; j < 8; ++j)
                r = r & 0x80000000u ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (const char c : AB)
        crc = (crc << 8) ^ table[((crc >> 24) ^ static_cast<uint8_t>(c)) & 0xFF];
    return crc;
}

// The length a page whose header begins AHead says it has, or 0.
std::size_t OggPageLength(std::string_view AHead) {
    if (AHead.size() < 27 || AHead.compare(0, 4, "OggS") != 0 || AHead[4] != 0) return 0;
    const auto segments = static_cast<uint8_t>(AHead[26]);
    if (27u + segments > AHead.size()) return 0;
    std::size_t length = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i)
        length += static_cast<uint8_t>(AHead[27 + i]);
    return length;
}

// The length of a sound Ogg page at AAt of ATail, or 0.
std::size_t OggPage(std::string_view ATail, std::size_t AAt) {
    if (AAt + 27 > ATail.size() || ATail.compare(AAt, 4, "OggS") != 0 || ATail[AAt + 4] != 0) return 0;
    const auto segments = static_cast<uint8_t>(ATail[AAt + 26]);
    if (AAt + 27 + segments > ATail.size()) return 0;
    std::size_t length = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i)
        length += static_cast<uint8_t>(ATail[AAt + 27 + i]);
    if (AAt + length > ATail.size()) return 0;
    std::string page(ATail.substr(AAt, length));
    const uint32_t crc = Le32(page, 22);
    page.replace(22, 4, 4, '\0');
    return OggCrc(page) == crc ? length : 0;
}

// Ogg: the last page of each logical stream is its end. Whole when every
// stream begun at the file's start has its end among the pages that lead,
// one after another, to the file's end; cut when that last page is no
// stream's end, or bytes follow it.
TWholeness Ogg(TJudged& AFile) {
    // The streams, by the pages that begin them, all before any other.
    std::set<uint32_t> begun;
    uint64_t at = 0;
    for (int pages = 0; pages < 64 && at < AFile.Size; ++pages) {
        const std::string head = AFile.At(at, 27 + 255);
        const std::size_t length = OggPageLength(head);
        if (length == 0 || !(static_cast<uint8_t>(head[5]) & 2)) break;
        begun.insert(Le32(head, 14));
        at += length;
    }
    if (begun.empty()) return TWholeness::Unknown;
    // Twice the largest page: the last one begins within it.
    constexpr uint64_t TailBytes = 131072;
    const uint64_t from = AFile.Size > TailBytes ? AFile.Size - TailBytes : 0;
    const std::string tail = AFile.At(from, static_cast<std::size_t>(AFile.Size - from));
    for (std::size_t page = tail.rfind("OggS"); page != std::string::npos;
         page = page ? tail.rfind("OggS", page - 1) : std::string::npos) {
        const std::size_t length = OggPage(tail, page);
        if (length == 0) continue;
        // Bytes after the last whole page: one cut short.
        if (page + length != tail.size()) return TWholeness::Cut;
        if (!(static_cast<uint8_t>(tail[page + 5]) & 4)) return TWholeness::Cut;
        break;
    }
    // From the first sound page of the tail, page after page to the end.
    std::set<uint32_t> ended;
    std::size_t page = tail.find("OggS");
    while (page != std::string::npos && OggPage(tail, page) == 0)
        page = tail.find("OggS", page + 1);
    if (page == std::string::npos) return TWholeness::Unknown;
    while (page < tail.size()) {
        const std::size_t length = OggPage(tail, page);
        if (length == 0) return TWholeness::Unknown;
        if (static_cast<uint8_t>(tail[page + 5]) & 4) ended.insert(Le32(tail, page + 14));
        page += length;
    }
    return ended == begun ? TWholeness::Whole : TWholeness::Unknown;
}

// The extensions of containers the muxer begins with their own signature.
bool SignedExtension(std::string AExtension) {
    std::transform(AExtension.begin(), AExtension.end(), AExtension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const char* const extensions[] = {".mp4", ".m4a",  ".3gp",  ".mov", ".mkv", ".avi",
                                             ".wav", ".aiff", ".wmv",  ".wma", ".asf", ".flv",
                                             ".swf", ".ogg",  ".flac", ".rm",  ".ra",  ".mp3"};
    return std::find(std::begin(extensions), std::end(extensions), AExtension) != std::end(extensions);
}

} // namespace

namespace {

TWholeness JudgeContainer(std::string_view AExtension, TJudged& AFile) {
    const std::string head = AFile.At(0, 64);
    if (AFile.Failed) return TWholeness::Unknown;
    const std::string_view h(head);
    if (h.size() >= 12 && h.starts_with("RIFF")) return Riff(AFile);
    if (h.size() >= 12 && h.starts_with("FORM") && (h.substr(8, 4) == "AIFF" || h.substr(8, 4) == "AIFC"))
        return Aiff(AFile);
    if (h.starts_with("\x1A\x45\xDF\xA3")) return Matroska(AFile);
    if (h.size() >= 16 && h.substr(0, 16) == std::string_view(AsfHeader, 16)) return Asf(AFile);
    if (h.starts_with("FLV\x01")) return Flv(AFile);
    if (h.size() >= 8 && h.starts_with("FWS")) return Swf(AFile);
    if (h.starts_with("OggS")) return Ogg(AFile);
    if (h.starts_with("fLaC")) return Flac(AFile);
    if (h.starts_with(".RMF")) return RealMedia(AFile);
    if (h.size() >= 10 && h.starts_with("ID3")) {
        const uint64_t tag = 10 +
                             ((static_cast<uint64_t>(h[6] & 0x7F) << 21) | ((h[7] & 0x7F) << 14) |
                              ((h[8] & 0x7F) << 7) | (h[9] & 0x7F)) +
                             (h[5] & 0x10 ? 10 : 0);
        return tag >= AFile.Size ? TWholeness::Cut : MpegAudio(AFile, tag);
    }
    // MPEG audio layer III by its frame sync.
    if (h.size() >= 4 && static_cast<uint8_t>(h[0]) == 0xFF && (static_cast<uint8_t>(h[1]) & 0xE6) == 0xE2)
        return MpegAudio(AFile, 0);
    if (h.size() >= 8) {
        const std::string_view first = h.substr(4, 4);
        if (first == "ftyp" || first == "wide" || first == "free" || first == "skip" || first == "mdat" ||
            first == "moov")
            return IsoMedia(AFile);
    }
    // Not the container its name stands for: no muxer began it.
    return SignedExtension(std::string(AExtension)) ? TWholeness::Cut : TWholeness::Unknown;
}

} // namespace

TWholeness JudgeOutput(std::string_view AExtension, uint64_t ASize, const TReadAt& ARead) {
    if (ASize == 0) return TWholeness::Cut;
    TJudged file(ASize, ARead);
    const TWholeness verdict = JudgeContainer(AExtension, file);
    // What a failed read kept from view is no verdict.
    return file.Failed ? TWholeness::Unknown : verdict;
}

namespace {

// Reads of an open file, each said to the door as progress.
TReadAt ReaderOf(int AFd) {
    return [AFd](uint64_t AOffset, std::size_t ALength) {
        std::string bytes(ALength, '\0');
        std::size_t done = 0;
        while (done < ALength) {
            const ssize_t n =
                pread(AFd, bytes.data() + done, ALength - done, static_cast<off_t>(AOffset + done));
            TFileDoor::Progress();
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
        return bytes;
    };
}

struct TOpenFile {
    explicit TOpenFile(const std::string& APath) : Fd(OpenRegularFile(APath, O_RDONLY)) {
        struct stat st {};
        if (Fd >= 0 && fstat(Fd, &st) == 0) Size = static_cast<uint64_t>(st.st_size);
    }
    ~TOpenFile() {
        if (Fd >= 0) close(Fd);
    }
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;
    int Fd;
    uint64_t Size = 0;
};

std::string_view ExtensionOf(std::string_view APath) {
    const std::size_t slash = APath.rfind('/');
    const std::size_t dot = APath.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return APath.substr(dot);
}

} // namespace

TWholeness JudgeOutputFile(const std::string& APath) {
    const TOpenFile file(APath);
    if (file.Fd < 0) return TWholeness::Unknown;
    return JudgeOutput(ExtensionOf(APath), file.Size, ReaderOf(file.Fd));
}

bool IsCutCopyOf(const std::string& ACopy, const std::string& AWhole) {
    const TOpenFile copy(ACopy);
    const TOpenFile whole(AWhole);
    if (copy.Fd < 0 || whole.Fd < 0 || copy.Size == 0 || copy.Size >= whole.Size) return false;
    constexpr std::size_t Block = 65536;
    constexpr uint64_t Blocks = 16;
    const TReadAt readCopy = ReaderOf(copy.Fd);
    const TReadAt readWhole = ReaderOf(whole.Fd);
    for (uint64_t i = 0; i < Blocks; ++i) {
        // Evenly over the copy, the first block at its start and the last at its end.
        const uint64_t span = copy.Size > Block ? copy.Size - Block : 0;
        const uint64_t at = span * i / (Blocks - 1);
        const std::string bytes = readCopy(at, Block);
        if (bytes.empty() || bytes != readWhole(at, bytes.size())) return false;
    }
    return true;
}

namespace {

// ALength bytes of AFd at AOffset into ABuffer, each call said to the door;
// false on a failed or short read, or once the door gave the job up.
bool ReadFully(int AFd, char* ABuffer, std::size_t ALength, uint64_t AOffset) {
    std::size_t done = 0;
    while (done < ALength) {
        const ssize_t n = pread(AFd, ABuffer + done, ALength - done, static_cast<off_t>(AOffset + done));
        if (!TFileDoor::Progress()) return false;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool SameBytes(const std::string& AOne, const std::string& AOther) {
    const TOpenFile one(AOne);
    const TOpenFile other(AOther);
    if (one.Fd < 0 || other.Fd < 0 || one.Size != other.Size) return false;
    // Large sequential reads into buffers of its own, small enough to stay
    // in the processor's cache for the compare.
    constexpr std::size_t Block = 256 << 10;
    posix_fadvise(one.Fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    posix_fadvise(other.Fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    const std::unique_ptr<char[]> a(new char[Block]), b(new char[Block]);
    for (uint64_t at = 0; at < one.Size; at += Block) {
        const auto length = static_cast<std::size_t>(std::min<uint64_t>(Block, one.Size - at));
        if (!ReadFully(one.Fd, a.get(), length, at) || !ReadFully(other.Fd, b.get(), length, at) ||
            std::memcmp(a.get(), b.get(), length) != 0)
            return false;
    }
    return true;
}
