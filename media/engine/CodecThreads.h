#pragma once

// The machine's cores shared among the conversions running at once. A
// conversion alone leaves its codecs' thread counts to the libraries, whose
// own choice keeps every core busy; several at once get an equal share each,
// decided before the first codec opens, so a batch of eight does not start
// with the first tasks holding every core.

// Counts a conversion as running for as long as it lives.
class TRunningConversion {
public:
    TRunningConversion();
    ~TRunningConversion();
    TRunningConversion(const TRunningConversion&) = delete;
    TRunningConversion& operator=(const TRunningConversion&) = delete;

    // How many conversions run now.
    static int Count();
};

// The thread count for each codec of a conversion when AConversions run at
// once on ACores cores: 0 (the library's automatic choice) for one alone,
// else the cores divided by the conversions (no more of them than cores), at
// least 1.
int CodecThreadShare(int ACores, int AConversions);

// The thread count for a codec opened now by a conversion whose run holds
// AAtOnce conversions at once: its share of the cores the calling thread may
// use, among AAtOnce or the conversions running now, whichever is more.
int CodecThreadCount(int AAtOnce = 1);
