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
