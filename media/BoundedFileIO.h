#pragma once

#include "media/AVBindings.h"
#include "platform/sys/TFileDoor.h"

#include <string>

// An AVIOContext reading a local file through the file door
// (platform/sys/TFileDoor.h), for a reader that must never wait on a mount
// without a bound (the preview's): the open, each read, the size and the
// close run on a door thread, each waited for while its mount answers.
//
// A call is given up as the door gives up any (BoundedReadMs without an
// answer): a share that answers each request after a few seconds is slow,
// not dead, and is read to its end. A read that does not answer in time (its
// mount stopped answering) fails with FileDoesNotAnswer, and so does every
// later one: the held read is left in the kernel with a buffer of its own.
// The interrupt callback, when given, is asked while a call waits: once it
// fires the wait ends (AVERROR_EXIT) and the call is left to end on its own.
// Reads are positioned (pread), so a read left behind moves nothing. The
// descriptor closes on a door thread, never holding the closing one.
//
// Opened inside a door job (the door runs the open in place, as it does for
// a probe made there), the context's calls made on that thread run in place
// and a read lands straight in the caller's buffer: the job owns its door
// thread and the door judges the job.

inline constexpr int BoundedReadMs = TFileDoor::AnswerMs;
inline constexpr int FileDoesNotAnswer = AVERROR(ETIMEDOUT);

// Opens path (a local name) for reading. A FIFO is read by the plain backend
// (MediaIO.h), which waits on it in slices. 0 or a negative AVERROR
// (FileDoesNotAnswer when the open itself did not answer).
int OpenBoundedFileIO(AVIOContext** pb, const std::string& path, const AVIOInterruptCB* interrupt = nullptr);
// Frees the context; *pb becomes null.
void CloseBoundedFileIO(AVIOContext** pb);
bool IsBoundedFileIO(const AVIOContext* pb);
// False once a call of the context did not answer (a size asked, too, which
// the context's error does not keep).
bool BoundedFileIOAnswered(const AVIOContext* pb);
// Asked by an interrupt callback: a call of a bounded context made on this
// thread waits on the door now, which judges it (a file that answers late
// is slow, not dead), so a time limit of the caller's own waits too.
bool BoundedFileIOWaiting();
