#pragma once

#include <fstream>
#include <string>
#include <string_view>

// A figure of this process's memory from /proc/self/status, in MB:
// "VmRSS:" the resident set now, "VmHWM:" the largest since the start (or
// since a reset through /proc/self/clear_refs).
inline double StatusMegabytes(std::string_view AKey) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(AKey)) return std::stod(line.substr(AKey.size())) / 1024.0;
    return 0;
}

inline double ResidentMb() {
    return StatusMegabytes("VmRSS:");
}

// Whether a sanitizer's allocator stands in for the C library's: it keeps
// freed memory its own way, so what the C library's heap gives back cannot be
// seen. (g++ says so by __SANITIZE_*__, clang by __has_feature.)
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool SanitizerAllocator = true;
#elif defined(__has_feature)
inline constexpr bool SanitizerAllocator =
    __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
inline constexpr bool SanitizerAllocator = false;
#endif
