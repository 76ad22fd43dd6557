#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Whether a file the converter wrote is a whole output or one cut short (the
// program ended while it wrote, or the disk lost its tail): the containers it
// writes are completed at their end, where the muxer writes its index or goes
// back to fill in what it left open at the start (a size, a count, a
// duration). Read as untrusted input: a few headers, and at most the last
// 128 KiB of an Ogg file or the last frame of a FLAC one.
//
// Whole only where the container's own structure accounts for the file to its
// last byte: its sizes filled in and leading exactly to the file's end, its
// index there, its streams' ends where the format has them (MP4, MOV, 3GP,
// M4A; RIFF, AVI, WAV; AIFF; Matroska; ASF; FLV; SWF; Ogg; FLAC; RealMedia;
// MP3 with a Xing header). Cut only on evidence: an empty file; a file that
// does not begin as the container its name's extension stands for; a size, a
// count or a length still at the value the muxer writes before it knows it
// (a box's size 0, Matroska's unknown segment size, RIFF's 0xFFFFFFFF, AIFF's
// 0, ASF's empty data object, FLV's and SWF's file length, MP3's frame count,
// FLAC's sample count, RealMedia's packet count); an ISO media file whose
// boxes reach its end without the movie box; an Ogg file whose last page is
// not a stream's end or is followed by bytes. Unknown otherwise: where the
// structure stops short of the file's end or runs past it, says something
// else, where the container keeps nothing at its end (an MPEG program
// stream, raw AC-3, AAC, AMR or MPEG audio without a Xing header), and
// wherever a read failed.
enum class TWholeness { Whole, Cut, Unknown };

// The bytes of the file from AOffset on, ALength at most: fewer at its end or
// on a failed read.
using TReadAt = std::function<std::string(uint64_t AOffset, std::size_t ALength)>;

// A file of ASize bytes named with AExtension (".mp4"; any case).
TWholeness JudgeOutput(std::string_view AExtension, uint64_t ASize, const TReadAt& ARead);

// The file at APath, opened without blocking (what is no regular file is
// Unknown), each read said to the door as progress.
TWholeness JudgeOutputFile(const std::string& APath);

// Whether the file at ACopy is a copy of the file at AWhole cut short: shorter
// and, as far as it goes, the same bytes (compared in blocks spread over it,
// its first and last ones among them). A user's file that took the copy's
// name, or its inode, is not.
bool IsCutCopyOf(const std::string& ACopy, const std::string& AWhole);
// Whether the two files hold the same bytes (their sizes first, then every
// byte, in large sequential reads, up to the first difference).
bool SameBytes(const std::string& AOne, const std::string& AOther);
