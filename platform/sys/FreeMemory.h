#pragma once

// Gives the heap's free pages back to the system. The allocator keeps freed
// memory for later allocations, and memory freed below a live block is never
// returned by itself: after a large release (a long file list cleared) the
// process would go on holding it. Takes a few milliseconds; any thread.
void ReleaseFreeMemory();
