#include "app/conversion/OutputWholeness.h"

#include "platform/sys/RegularFile.h"
#include "platform/sys/TFileDoor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>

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

// The most top-level boxes, chunks or objects walked: the muxers write a handful.
constexpr int MaxWalk = 4096;

// ISO base media (MP4, MOV, 3GP, M4A): the movie box comes last, written at
// the end; a cut file has none.
bool IsBoxType(std::string_view AType) {
    return std::all_of(AType.begin(), AType.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == ' '; });
}

TWholeness IsoMedia(uint64_t ASize, const TReadAt& ARead) {
    uint64_t at = 0;
    bool movie = false;
    for (int boxes = 0; at < ASize && boxes < MaxWalk; ++boxes) {
        const std::string head = ARead(at, 16);
        if (head.size() < 8 || !IsBoxType(std::string_view(head).substr(4, 4))) break;
        uint64_t box = Be32(head, 0);
        uint64_t headSize = 8;
        if (box == 1) {
            if (head.size() < 16) break;
            box = Be64(head, 8);
            headSize = 16;
        } else if (box == 0) {
            box = ASize - at; // to the end: what the muxer writes before it knows
        }
        if (box < headSize || box > ASize - at) break;
        if (head.compare(4, 4, "moov") == 0) movie = true;
        at += box;
    }
    if (!movie) return TWholeness::Cut;
    return at == ASize ? TWholeness::Whole : TWholeness::Unknown;
}

// RIFF (AVI and its OpenDML parts, WAV): each chunk's size is filled in at
// the end, 0xFFFFFFFF until then.
TWholeness Riff(uint64_t ASize, const TReadAt& ARead) {
    uint64_t at = 0;
    for (int chunks = 0; at < ASize && chunks < MaxWalk; ++chunks) {
        const std::string head = ARead(at, 8);
        if (head.size() < 8 || head.compare(0, 4, "RIFF") != 0) return TWholeness::Unknown;
        const uint32_t size = Le32(head, 4);
        if (size == 0xFFFFFFFFu) return TWholeness::Cut;
        at += 8 + static_cast<uint64_t>(size) + (size & 1);
    }
    return at == ASize ? TWholeness::Whole : TWholeness::Unknown;
}

// AIFF: the form's size, 0 until the end.
TWholeness Aiff(uint64_t ASize, std::string_view AHead) {
    const uint32_t size = Be32(AHead, 4);
    if (size == 0) return TWholeness::Cut;
    return 8 + static_cast<uint64_t>(size) + (size & 1) == ASize ? TWholeness::Whole : TWholeness::Unknown;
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
TWholeness Matroska(uint64_t ASize, const TReadAt& ARead) {
    const std::string head = ARead(0, 4096);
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

// ASF (WMV, WMA): the data object's size counts only its own header until the end.
constexpr char AsfHeader[] = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";
constexpr char AsfData[] = "\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";
constexpr uint64_t AsfDataHeaderSize = 50;

TWholeness Asf(uint64_t ASize, const TReadAt& ARead) {
    uint64_t at = 0;
    for (int objects = 0; at < ASize && objects < MaxWalk; ++objects) {
        const std::string head = ARead(at, 24);
        if (head.size() < 24) return TWholeness::Unknown;
        const uint64_t size = Le64(head, 16);
        if (head.compare(0, 16, std::string_view(AsfData, 16)) == 0 && size == AsfDataHeaderSize &&
            at + size < ASize)
            return TWholeness::Cut;
        if (size < 24 || size > ASize - at) return TWholeness::Unknown;
        at += size;
    }
    return at == ASize ? TWholeness::Whole : TWholeness::Unknown;
}

// FLV: the file size in its first script tag, 0 until the end.
TWholeness Flv(uint64_t ASize, const TReadAt& ARead) {
    const std::string head = ARead(0, 9 + 4 + 11);
    if (head.size() < 24 || head[13] != 0x12) return TWholeness::Unknown;
    const uint32_t length = Be32(head, 13) & 0xFFFFFF;
    const std::string script = ARead(24, std::min<uint32_t>(length, 65536));
    const std::string_view key("\x00\x08"
                               "filesize\x00",
                               11);
    const std::size_t at = script.find(key);
    if (at == std::string::npos || at + key.size() + 8 > script.size()) return TWholeness::Unknown;
    double value = 0;
    const uint64_t bits = Be64(script, at + key.size());
    std::memcpy(&value, &bits, sizeof value);
    if (value == 0) return TWholeness::Cut;
    return value == static_cast<double>(ASize) ? TWholeness::Whole : TWholeness::Unknown;
}

// SWF, uncompressed: the file's length, a stand-in of 100 MiB until the end.
TWholeness Swf(uint64_t ASize, std::string_view AHead) {
    const uint32_t length = Le32(AHead, 4);
    if (length == ASize) return TWholeness::Whole;
    return length == 100u * 1024 * 1024 ? TWholeness::Cut : TWholeness::Unknown;
}

// MPEG audio: the Xing or Info header's frame count and byte count, 0 until the end.
TWholeness MpegAudio(uint64_t ASize, const TReadAt& ARead, uint64_t AStart) {
    const std::string frame = ARead(AStart, 192);
    if (frame.size() < 4) return TWholeness::Cut;
    std::size_t at = frame.find("Xing");
    if (at == std::string::npos) at = frame.find("Info");
    if (at == std::string::npos || at + 16 > frame.size()) return TWholeness::Unknown;
    const uint32_t flags = Be32(frame, at + 4);
    if ((flags & 3) != 3) return TWholeness::Unknown;
    const uint32_t frames = Be32(frame, at + 8);
    const uint32_t bytes = Be32(frame, at + 12);
    if (frames == 0 && bytes == 0) return TWholeness::Cut;
    const bool tagged = ASize >= AStart + 128 && ARead(ASize - 128, 3) == "TAG";
    const uint64_t audio = ASize - AStart - (tagged ? 128 : 0);
    return frames > 0 && bytes == audio ? TWholeness::Whole : TWholeness::Unknown;
}

// FLAC: the stream's sample count and signature, 0 until the end.
TWholeness Flac(std::string_view AHead) {
    if (AHead.size() < 42 || (static_cast<uint8_t>(AHead[4]) & 0x7F) != 0) return TWholeness::Unknown;
    const std::string_view info = AHead.substr(8, 34);
    const uint64_t samples =
        static_cast<uint64_t>(static_cast<uint8_t>(info[13]) & 0x0F) << 32 | Be32(info, 14);
    const bool signed_ = std::any_of(info.begin() + 18, info.end(), [](char c) { return c != 0; });
    if (samples == 0 && !signed_) return TWholeness::Cut;
    return samples > 0 ? TWholeness::Whole : TWholeness::Unknown;
}

// RealMedia: the packet count, 0 until the end, and the data chunk's size,
// its header's alone until then.
TWholeness RealMedia(uint64_t ASize, const TReadAt& ARead) {
    uint64_t at = 0;
    std::optional<uint32_t> packets;
    for (int chunks = 0; at + 10 <= ASize && chunks < MaxWalk; ++chunks) {
        const std::string head = ARead(at, 40);
        if (head.size() < 8) return TWholeness::Unknown;
        const uint32_t size = Be32(head, 4);
        if (head.compare(0, 4, "PROP") == 0 && head.size() >= 30) packets = Be32(head, 26);
        if (head.compare(0, 4, "DATA") == 0) {
            if (!packets) return TWholeness::Unknown;
            if (*packets == 0 && size == 18) return TWholeness::Cut;
            return *packets > 0 && size > 18 ? TWholeness::Whole : TWholeness::Unknown;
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

// Ogg: the last page ends the stream, and ends the file.
TWholeness Ogg(uint64_t ASize, const TReadAt& ARead) {
    // Twice the largest page: the last one begins within it.
    constexpr uint64_t TailBytes = 131072;
    const uint64_t from = ASize > TailBytes ? ASize - TailBytes : 0;
    const std::string tail = ARead(from, static_cast<std::size_t>(ASize - from));
    for (std::size_t at = tail.rfind("OggS"); at != std::string::npos;
         at = at ? tail.rfind("OggS", at - 1) : std::string::npos) {
        const std::size_t length = OggPage(tail, at);
        if (length == 0) continue;
        // Bytes after the last whole page: one cut short.
        if (at + length != tail.size()) return TWholeness::Cut;
        return static_cast<uint8_t>(tail[at + 5]) & 4 ? TWholeness::Whole : TWholeness::Cut;
    }
    return TWholeness::Unknown;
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

TWholeness JudgeOutput(std::string_view AExtension, uint64_t ASize, const TReadAt& ARead) {
    if (ASize == 0) return TWholeness::Cut;
    const std::string head = ARead(0, 64);
    if (head.size() < std::min<uint64_t>(ASize, 64)) return TWholeness::Unknown; // a read failed
    const std::string_view h(head);
    if (h.size() >= 12 && h.starts_with("RIFF")) return Riff(ASize, ARead);
    if (h.size() >= 12 && h.starts_with("FORM") && (h.substr(8, 4) == "AIFF" || h.substr(8, 4) == "AIFC"))
        return Aiff(ASize, h);
    if (h.starts_with("\x1A\x45\xDF\xA3")) return Matroska(ASize, ARead);
    if (h.size() >= 16 && h.substr(0, 16) == std::string_view(AsfHeader, 16)) return Asf(ASize, ARead);
    if (h.starts_with("FLV\x01")) return Flv(ASize, ARead);
    if (h.size() >= 8 && h.starts_with("FWS")) return Swf(ASize, h);
    if (h.starts_with("OggS")) return Ogg(ASize, ARead);
    if (h.starts_with("fLaC")) return Flac(h);
    if (h.starts_with(".RMF")) return RealMedia(ASize, ARead);
    if (h.size() >= 10 && h.starts_with("ID3")) {
        const uint64_t tag = 10 +
                             ((static_cast<uint64_t>(h[6] & 0x7F) << 21) | ((h[7] & 0x7F) << 14) |
                              ((h[8] & 0x7F) << 7) | (h[9] & 0x7F)) +
                             (h[5] & 0x10 ? 10 : 0);
        return tag >= ASize ? TWholeness::Cut : MpegAudio(ASize, ARead, tag);
    }
    // MPEG audio layer III by its frame sync.
    if (h.size() >= 4 && static_cast<uint8_t>(h[0]) == 0xFF && (static_cast<uint8_t>(h[1]) & 0xE6) == 0xE2)
        return MpegAudio(ASize, ARead, 0);
    if (h.size() >= 8) {
        const std::string_view first = h.substr(4, 4);
        if (first == "ftyp" || first == "wide" || first == "free" || first == "skip" || first == "mdat" ||
            first == "moov")
            return IsoMedia(ASize, ARead);
    }
    // Not the container its name stands for: no muxer began it.
    return SignedExtension(std::string(AExtension)) ? TWholeness::Cut : TWholeness::Unknown;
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

bool SameBytes(const std::string& AOne, const std::string& AOther) {
    const TOpenFile one(AOne);
    const TOpenFile other(AOther);
    if (one.Fd < 0 || other.Fd < 0 || one.Size != other.Size) return false;
    constexpr std::size_t Block = 1 << 20;
    const TReadAt readOne = ReaderOf(one.Fd);
    const TReadAt readOther = ReaderOf(other.Fd);
    for (uint64_t at = 0; at < one.Size; at += Block) {
        const std::string bytes = readOne(at, Block);
        if (bytes.empty() || bytes != readOther(at, bytes.size())) return false;
    }
    return true;
}
