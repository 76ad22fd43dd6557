#pragma once

#include "skin/dialogs/shell/TShellItem.h"

#include <cstddef>
#include <vector>

// A list of more items than this is freed on a door thread.
inline constexpr size_t LargeShellItems = 10000;

// Frees Items, leaving it empty: a short list here; a large one (a folder
// of a few hundred thousand files would hold the window for a quarter of a
// second) on a door thread, where what it held then goes back to the
// system (it sits free in the heaps of the threads that read it, which
// keep it for later otherwise). Any thread.
void ReleaseShellItems(std::vector<TShellItem>& Items);
