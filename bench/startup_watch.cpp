// Starts one program and tells, from outside, how long it took to its first frame, how much CPU
// time its threads had used by then, and its peak resident size. Prints
// "<wall ms> <CPU ms> <peak kB>". On a busy machine the CPU time is the steadier figure.
//
//   startup_watch offscreen <startup_probe.so> <program> [args...]
//   startup_watch xvfb <Xvfb screen file> <program> [args...]
//
// offscreen: the program runs with the probe preloaded (see startup_probe.cpp), which reports
//   the moment the main thread would first wait with its window painted.
// xvfb: the program runs on the Xvfb display in DISPLAY, started with -fbdir so that its screen
//   is a memory-mapped XWD file. The first frame is the first change of the screen's pixels
//   after the start (checked on a grid of every 4th pixel); the peak resident size is read half
//   a second later, when the program has gone idle, and the program is then killed. The CPU time
//   is the sum over its threads of the time on a CPU (/proc/<pid>/task/*/schedstat) at the frame.

#include "PeakResident.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::int64_t Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "startup_watch: %s: %s\n", what, std::strerror(errno));
    std::exit(2);
}

long long CpuNs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    long long total = 0;
    while (const dirent* task = readdir(dir)) {
        if (task->d_name[0] == '.')
            continue;
        FILE* stat = std::fopen((tasks + "/" + task->d_name + "/schedstat").c_str(), "r");
        long long onCpu = 0;
        if (stat && std::fscanf(stat, "%lld", &onCpu) == 1)
            total += onCpu;
        if (stat)
            std::fclose(stat);
    }
    closedir(dir);
    return total;
}

pid_t Start(char** argv)
{
    const pid_t pid = fork();
    if (pid < 0)
        Fail("fork");
    if (pid == 0) {
        execv(argv[0], argv);
        std::perror("exec");
        _exit(127);
    }
    return pid;
}

int Offscreen(const char* probe, char** program)
{
    int fds[2];
    if (pipe(fds) != 0)
        Fail("pipe");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LD_PRELOAD", probe, 1);
    setenv("STARTUP_PROBE_FD", std::to_string(fds[1]).c_str(), 1);
    const std::int64_t start = Now();
    const pid_t pid = Start(program);
    close(fds[1]);
    char text[128] = {};
    size_t got = 0;
    for (;;) {
        pollfd ready{fds[0], POLLIN, 0};
        if (poll(&ready, 1, 20000) == 0) {
            std::fprintf(stderr, "startup_watch: no report from %s (is the probe loaded?)\n", program[0]);
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(fds[0], text + got, sizeof text - 1 - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail("read");
        if (n == 0 || (got += static_cast<size_t>(n)) == sizeof text - 1)
            break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    long long at = 0;
    long long cpu = 0;
    long kb = 0;
    if (std::sscanf(text, "%lld %lld %ld", &at, &cpu, &kb) != 3) {
        std::fprintf(stderr, "startup_watch: %s ended without reaching its loop\n", program[0]);
        return 1;
    }
    std::printf("%.3f %.3f %ld\n", double(at - start) / 1e6, double(cpu) / 1e6, kb);
    return 0;
}

std::uint32_t Field(const unsigned char* header, int index, bool bigEndian)
{
    const unsigned char* p = header + 4 * index;
    return bigEndian
               ? std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]
               : std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

int Xvfb(const char* screenFile, char** program)
{
    const int fd = open(screenFile, O_RDONLY);
    if (fd < 0)
        Fail(screenFile);
    struct stat info {};
    fstat(fd, &info);
    const auto size = static_cast<size_t>(info.st_size);
    const auto* file = static_cast<const unsigned char*>(mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0));
    if (file == MAP_FAILED)
        Fail("mmap");
    // XWD header: header size, ..., width (4), height (5), ..., bits per pixel (11), bytes per
    // line (12), ..., colour count (19); the colours (12 bytes each) come before the pixels.
    const bool bigEndian = Field(file, 0, true) < 4096;
    const std::uint32_t headerSize = Field(file, 0, bigEndian);
    const std::uint32_t width = Field(file, 4, bigEndian);
    const std::uint32_t height = Field(file, 5, bigEndian);
    const std::uint32_t bitsPerPixel = Field(file, 11, bigEndian);
    const std::uint32_t bytesPerLine = Field(file, 12, bigEndian);
    const std::uint32_t colours = Field(file, 19, bigEndian);
    const size_t pixels = headerSize + size_t{colours} * 12;
    if (bitsPerPixel != 32 || pixels + size_t{bytesPerLine} * height > size) {
        std::fprintf(stderr, "startup_watch: %s is not a 32-bit XWD screen\n", screenFile);
        return 2;
    }
    std::vector<size_t> grid;
    for (std::uint32_t y = 0; y < height; y += 4)
        for (std::uint32_t x = 0; x < width; x += 4)
            grid.push_back(pixels + size_t{y} * bytesPerLine + size_t{x} * 4);
    std::vector<std::uint32_t> before(grid.size());
    auto sample = [&](size_t i) {
        std::uint32_t value;
        std::memcpy(&value, file + grid[i], 4);
        return value;
    };
    for (size_t i = 0; i < grid.size(); ++i)
        before[i] = sample(i);

    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const std::int64_t start = Now();
    const pid_t pid = Start(program);
    std::int64_t painted = -1;
    long long cpu = 0;
    const timespec pause{0, 50000};
    while (painted < 0 && Now() - start < 20000000000LL) {
        for (size_t i = 0; i < grid.size(); ++i)
            if (sample(i) != before[i]) {
                painted = Now();
                cpu = CpuNs(pid);
                break;
            }
        if (painted < 0) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                std::fprintf(stderr, "startup_watch: %s ended before painting\n", program[0]);
                return 1;
            }
            nanosleep(&pause, nullptr);
        }
    }
    const timespec settle{0, 500000000};
    nanosleep(&settle, nullptr);
    const long kb = PeakResidentKb(("/proc/" + std::to_string(pid) + "/status").c_str());
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (painted < 0) {
        std::fprintf(stderr, "startup_watch: no frame from %s\n", program[0]);
        return 1;
    }
    std::printf("%.3f %.3f %ld\n", double(painted - start) / 1e6, double(cpu) / 1e6, kb);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fputs("usage: startup_watch offscreen|xvfb <probe.so|screen file> <program> [args...]\n",
                   stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "offscreen") == 0)
        return Offscreen(argv[2], argv + 3);
    if (std::strcmp(argv[1], "xvfb") == 0)
        return Xvfb(argv[2], argv + 3);
    std::fprintf(stderr, "startup_watch: unknown mode %s\n", argv[1]);
    return 2;
}
