#pragma once

// The two record formats behind Metafile.h, each played through
// TMetafilePlayer. Every read is checked against the data; damage raises
// EInvalidGraphic.

#include "platform/base/Types.h"

#include <cstdint>
#include <string>
#include <string_view>

class TBitmap;
class TMetafilePlayer;

bool IsWmf(std::string_view data);
TSize WmfSize(std::string_view data);
void PlayWmf(std::string_view data, TMetafilePlayer& player);

bool IsEmf(std::string_view data);
TSize EmfSize(std::string_view data);
void PlayEmf(std::string_view data, TMetafilePlayer& player);

// A bitmap a record carries (its header with palette or masks, and its
// rows), its pixels charged to the player. False, out untouched, for one
// that is fine but not drawn here (run-length or palette-index encoded).
bool DecodeRecordDib(std::string_view info, std::string_view bits, TMetafilePlayer& player, TBitmap& out);
// The header, palette and masks of a bitmap that runs on into its rows, as
// the older format stores it; empty when the header is cut or unknown.
std::string_view DibInfoPart(std::string_view dib);

// The 8-bit text of the older records as UTF-8 (each byte its own
// character), cut at the first zero.
std::string MetafileText8(std::string_view bytes);
// UTF-16 (little-endian) text as UTF-8, cut at the first zero; lone
// surrogates show as U+FFFD.
std::string MetafileText16(std::string_view bytes);

[[noreturn]] void BadMetafile(const char* why);

// Little-endian reads that raise BadMetafile past the end.
struct TMetafileBytes {
    std::string_view Data;
    uint32_t U32(size_t at) const;
    int32_t I32(size_t at) const { return int32_t(U32(at)); }
    uint16_t U16(size_t at) const;
    int16_t I16(size_t at) const { return int16_t(U16(at)); }
    uint8_t U8(size_t at) const;
    float F32(size_t at) const;
    std::string_view Part(size_t at, size_t size) const;
};
