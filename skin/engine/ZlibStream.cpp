/*
 * Wraps zlib's deflate and inflate as TStream objects. TCompressionStream pushes written bytes
 * through deflate into a destination in 8192-byte blocks. TDecompressionStream refills its block
 * buffer from a source and inflates straight into the caller's buffer. Both remember where the
 * wrapped stream stood after their last block and move back there before each read or write, so
 * others may move that stream between calls. TInflateReader adds a size cap and a truncation check
 * on top of TDecompressionStream, and the free functions are whole-stream helpers built on these
 * classes.
 */
#include "skin/engine/ZlibStream.h"

#include "platform/base/Exception.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const InvalidOperation = "Invalid stream operation";

// clDefault passes zlib's own default marker instead of a fixed level, and a value outside the
// enum gets 9.
int ZlibLevel(TCompressionLevel Level) {
    switch (Level) {
    case TCompressionLevel::clNone:
        return 0;
    case TCompressionLevel::clFastest:
        return 1;
    case TCompressionLevel::clDefault:
        return Z_DEFAULT_COMPRESSION;
    case TCompressionLevel::clMax:
        return 9;
    }
    return 9;
}

int CCheck(int Code) {
    if (Code < 0) throw ECompressionError("error");
    return Code;
}

int DCheck(int Code) {
    if (Code < 0) throw EDecompressionError("compression error");
    return Code;
}

} // namespace

// The wrapped stream's position at construction is where the zlib data goes to or comes from.
TCustomZlibStream::TCustomZlibStream(TStream& Strm) : FStrm(Strm), FStrmPos(Strm.Position()) {}

void TCustomZlibStream::SetSize(Int64) {
    throw EStreamError(InvalidOperation);
}

TCompressionStream::TCompressionStream(TCompressionLevel CompressionLevel, TStream& Dest)
    : TCustomZlibStream(Dest) {
    FZRec.next_out = FBuffer;
    FZRec.avail_out = BufferSize;
    CCheck(deflateInit(&FZRec, ZlibLevel(CompressionLevel)));
}

TCompressionStream::~TCompressionStream() {
    try {
        Finish();
    } catch (...) {
        // A destructor reports nothing; callers that care call Finish.
    }
    if (!FFinished) deflateEnd(&FZRec);
}

// Drains deflate with Z_FINISH, writing and resetting the buffer each time it fills, until deflate
// leaves room or reports the end; then the filled part is written. The guard runs deflateEnd and
// sets FFinished on both the normal and the raising path, so a second Finish returns at once and a
// later Write raises.
void TCompressionStream::Finish() {
    if (FFinished) return;
    struct EndGuard {
        TCompressionStream* S;
        ~EndGuard() {
            deflateEnd(&S->FZRec);
            S->FFinished = true;
        }
    } guard{this};
    FZRec.next_in = nullptr;
    FZRec.avail_in = 0;
    if (FStrm.Position() != FStrmPos) FStrm.SetPosition(FStrmPos);
    for (;;) {
        int code = CCheck(deflate(&FZRec, Z_FINISH));
        if (FZRec.avail_out != 0 || code == Z_STREAM_END) break;
        FStrm.WriteBuffer(FBuffer, BufferSize);
        FZRec.next_out = FBuffer;
        FZRec.avail_out = BufferSize;
    }
    // Example: with 3000 bytes of final output, avail_out is 5192 and 8192 - 5192 = 3000 bytes are
    // written.
    if (FZRec.avail_out < unsigned(BufferSize)) FStrm.WriteBuffer(FBuffer, BufferSize - FZRec.avail_out);
    FStrmPos = FStrm.Position();
}

Int64 TCompressionStream::Read(void*, Int64) {
    throw ECompressionError(InvalidOperation);
}

// Input goes to deflate in pieces of at most 2^30 bytes, since avail_in is zlib's uInt while Count
// is 64-bit. Output is written only when a full 8192-byte block is ready, so the destination lags
// the input until Finish.
Int64 TCompressionStream::Write(const void* Buffer, Int64 Count) {
    if (FFinished) throw ECompressionError(InvalidOperation);
    if (Count <= 0) return 0;
    const unsigned char* in = static_cast<const unsigned char*>(Buffer);
    Int64 left = Count;
    if (FStrm.Position() != FStrmPos) FStrm.SetPosition(FStrmPos);
    while (left > 0) {
        uInt piece = uInt(std::min<Int64>(left, 1 << 30));
        FZRec.next_in = const_cast<unsigned char*>(in);
        FZRec.avail_in = piece;
        while (FZRec.avail_in > 0) {
            CCheck(deflate(&FZRec, Z_NO_FLUSH));
            if (FZRec.avail_out == 0) {
                FStrm.WriteBuffer(FBuffer, BufferSize);
                FZRec.next_out = FBuffer;
                FZRec.avail_out = BufferSize;
                FStrmPos = FStrm.Position();
                Progress();
            }
        }
        in += piece;
        left -= piece;
    }
    return Count;
}

Int64 TCompressionStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    if (Offset == 0 && Origin == soCurrent) return Int64(FZRec.total_in);
    throw ECompressionError(InvalidOperation);
}

// Example: 1000 bytes in and 250 out give (1 - 0.25) * 100 = 75; data that grows gives a negative
// rate.
float TCompressionStream::CompressionRate() const {
    if (FZRec.total_in == 0) return 0;
    return (1.0f - float(FZRec.total_out) / float(FZRec.total_in)) * 100.0f;
}

TDecompressionStream::TDecompressionStream(TStream& Source) : TCustomZlibStream(Source) {
    FZRec.next_in = FBuffer;
    FZRec.avail_in = 0;
    DCheck(inflateInit(&FZRec));
}

TDecompressionStream::~TDecompressionStream() {
    inflateEnd(&FZRec);
}

// Loops until Count bytes are produced, zlib reports the end, or the source gives nothing more;
// the buffer is refilled only when inflate has used all of it. A short count thus means the end
// mark or a dry source, which StreamEnded tells apart.
Int64 TDecompressionStream::Read(void* Buffer, Int64 Count) {
    if (Count <= 0) return 0;
    unsigned char* out = static_cast<unsigned char*>(Buffer);
    Int64 produced = 0;
    if (FStrm.Position() != FStrmPos) FStrm.SetPosition(FStrmPos);
    while (produced < Count && !FEnded) {
        if (FZRec.avail_in == 0) {
            Int64 got = FStrm.Read(FBuffer, BufferSize);
            if (got <= 0) break;
            FZRec.next_in = FBuffer;
            FZRec.avail_in = uInt(got);
            FStrmPos = FStrm.Position();
            Progress();
        }
        uInt want = uInt(std::min<Int64>(Count - produced, 1 << 30));
        FZRec.next_out = out + produced;
        FZRec.avail_out = want;
        int code = inflate(&FZRec, Z_NO_FLUSH);
        // A stream that asks for a preset dictionary is treated as corrupt and raises.
        if (code == Z_NEED_DICT) code = Z_DATA_ERROR;
        DCheck(code);
        produced += want - FZRec.avail_out;
        if (code == Z_STREAM_END) FEnded = true;
    }
    return produced;
}

Int64 TDecompressionStream::Write(const void*, Int64) {
    throw EDecompressionError(InvalidOperation);
}

// Other targets are reached by inflating and discarding: soCurrent counts from here, soBeginning
// from total_out. Example: total_out 100 and Seek(150, soBeginning) skip 50, while Seek(80,
// soBeginning) raises.
Int64 TDecompressionStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    if (Offset == 0 && Origin == soBeginning) {
        DCheck(inflateReset(&FZRec));
        FZRec.next_in = FBuffer;
        FZRec.avail_in = 0;
        FEnded = false;
        FStrm.SetPosition(0);
        FStrmPos = 0;
        return 0;
    }
    Int64 skip = -1;
    if (Origin == soCurrent && Offset >= 0)
        skip = Offset;
    else if (Origin == soBeginning && Offset >= Int64(FZRec.total_out))
        skip = Offset - Int64(FZRec.total_out);
    if (skip < 0) throw EDecompressionError(InvalidOperation);
    unsigned char piece[BufferSize];
    while (skip > 0) {
        Int64 got = Read(piece, std::min<Int64>(skip, BufferSize));
        if (got <= 0) break;
        skip -= got;
    }
    return Int64(FZRec.total_out);
}

void CompressStream(TStream& Source, TStream& Dest) {
    TCompressionStream z(TCompressionLevel::clMax, Dest);
    Source.SetPosition(0);
    char piece[8192];
    for (;;) {
        Int64 got = Source.Read(piece, sizeof piece);
        if (got <= 0) break;
        z.WriteBuffer(piece, got);
    }
    z.Finish();
}

TInflateReader::TInflateReader(TStream& Source, Int64 MaxSize) : FZ(Source), FMaxSize(MaxSize) {}

// Example with MaxSize 100 and FTotal 100: want is 1, so one more byte raises the limit error,
// while 0 bytes with the end mark seen returns 0; a shortfall without the end mark raises.
Int64 TInflateReader::Read(void* Buffer, Int64 Count) {
    if (Count <= 0) return 0;
    // One byte past the bound is asked for when there is room, so that data
    // going on past it is told from data ending there.
    const Int64 want = std::min(Count, FMaxSize - FTotal + 1);
    const Int64 got = FZ.Read(Buffer, want);
    FTotal += got;
    if (FTotal > FMaxSize) throw EDecompressionError(InflateLimitText(FMaxSize));
    if (got < want && !FZ.StreamEnded()) throw EDecompressionError("compression error");
    return got;
}

Int64 TInflateReader::Write(const void*, Int64) {
    throw EDecompressionError(InvalidOperation);
}

Int64 TInflateReader::Seek(Int64 Offset, TSeekOrigin Origin) {
    if (Offset == 0 && Origin == soCurrent) return FTotal;
    throw EDecompressionError(InvalidOperation);
}

void TInflateReader::SetSize(Int64) {
    throw EStreamError(InvalidOperation);
}

void TInflateReader::Drain() {
    char piece[4096];
    while (Read(piece, sizeof piece) > 0) {
    }
}

// Source is rewound before the reader is built because the reader takes Source's position at
// construction as the start of the data.
void DecompressStream(TStream& Dest, TStream& Source, Int64 MaxSize) {
    Source.SetPosition(0);
    TInflateReader z(Source, MaxSize);
    char piece[4096];
    for (;;) {
        const Int64 got = z.Read(piece, sizeof piece);
        if (got <= 0) break;
        Dest.WriteBuffer(piece, got);
    }
}

// Example: 64 * 1024 * 1024 gives "64 MiB", and 1000 gives "1000 bytes".
std::string InflateLimitText(Int64 MaxSize) {
    constexpr Int64 MiB = 1024 * 1024;
    const std::string size =
        MaxSize % MiB == 0 ? std::to_string(MaxSize / MiB) + " MiB" : std::to_string(MaxSize) + " bytes";
    return "the skin data inflates to more than " + size;
}
