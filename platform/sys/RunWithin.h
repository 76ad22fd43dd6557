#pragma once

#include <functional>

// Runs AWork on a thread of its own and waits up to ATimeoutMs for it; false
// when it had not ended by then. Clean-up that may touch a file runs this
// way: a mount that stops answering holds the thread in the kernel, for good
// perhaps, never the caller. The thread is left to end on its own, so AWork
// must own everything it uses.
bool RunWithin(std::function<void()> AWork, int ATimeoutMs);
