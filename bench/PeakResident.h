#pragma once
// The peak resident size of a process as its status file gives it (VmHWM), for the start-up
// benchmark's probe (its own process) and watcher (the program it started).

#include <cstdio>
#include <cstdlib>
#include <cstring>

// kB, or -1 when the file cannot be read or has no such line.
inline long PeakResidentKb(const char* statusPath)
{
    FILE* status = std::fopen(statusPath, "r");
    if (!status)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kb;
}
