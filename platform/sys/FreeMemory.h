#pragma once

// Gives the heap's free pages back to the system. The allocator keeps freed
// memory for later allocations, and memory freed below a live block is never
// returned by itself: after a large release (a long file list cleared) the
// process would go on holding it. Takes a few milliseconds; any thread. It
// holds each heap's lock while it walks that heap, so a thread allocating
// meanwhile waits.
void ReleaseFreeMemory();

// Blocks of LargeBlockBytes and more are mapped each on its own, and go back
// to the system as they are freed. By itself the allocator raises that bound
// as such blocks are freed, up to 32 MiB: the pictures and codec buffers of
// a run's conversions then stay in the heaps of the threads that made them,
// freed but held, the more the more threads a run has had (at the last row
// of 300 one at a time, some 75 MB in three heaps of some 25 MB, nearly all
// free). Called once as the program starts, before its threads.
inline constexpr int LargeBlockBytes = 256 * 1024;
void MapLargeBlocksApart();
