#pragma once

#include <fstream>
#include <string>

// A field of /proc/self/status in KiB (VmRSS, VmHWM), or -1 without it.
inline long StatusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == field + ":") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}
