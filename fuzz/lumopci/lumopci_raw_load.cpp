// Loading raw buffer files (pxd_loadRawBuffers) from a fuzzed file, with
// fuzzed buffer range, file slot and window. The load succeeds exactly when
// the buffers exist and the file holds every slot whole; then each buffer
// holds its slot's bytes. Otherwise no buffer changes.
//
// Input: window choice, start buffer, buffer count, slot, then the file.
#include <fcntl.h>
#include <unistd.h>

#include <lumopci.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "library.h"
#include "simulation.h"

namespace {

constexpr int kWatched = 400;  // buffers compared before and after

void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

std::string scratch;

void cleanUp() {
    pxd_PIXCIclose();
    std::filesystem::remove_all(scratch);
}

const std::string &rawFile() {
    static const std::string path = [] {
        // In memory where there is a tmpfs: a disk's flush on truncation
        // would make most of the time.
        char dir[] = "/dev/shm/lumopci-fuzz-XXXXXX";
        char fallback[] = "/tmp/lumopci-fuzz-XXXXXX";
        const char *made = mkdtemp(dir);
        if (!made)
            made = mkdtemp(fallback);
        check(made != nullptr, "scratch folder");
        const std::string d = made;
        setenv("LUMOPCI_CONTROL", (d + "/ctl.sock").c_str(), 1);
        unsetenv("LUMOPCI_CONFIG");
        check(pxd_PIXCIopen(" -IM 1 -DM 1", "", "") == 0, "library opens");
        scratch = d;
        std::atexit(cleanUp);
        return d + "/frames.BIN";
    }();
    return path;
}

std::vector<std::vector<uint8_t>> watchedBuffers(int count) {
    std::vector<std::vector<uint8_t>> out;
    lumopci::withOpenSimulation([&](lumopci::Simulation &sim) {
        for (int b = 1; b <= count; ++b)
            out.push_back(*sim.framePixels(1, b));
        return 0;
    });
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 4)
        return 0;
    const std::string &path = rawFile();
    static const int kWindows[][2] = {{16, 16}, {8, 4}, {33, 7}, {64, 2}};
    const int *window = kWindows[data[0] % 4];
    const int8_t startByte = static_cast<int8_t>(data[1]);
    const int start = startByte == INT8_MAX ? INT_MAX : startByte == INT8_MIN ? INT_MIN : startByte;
    const int64_t end64 = static_cast<int64_t>(start) + data[2];
    const int end = static_cast<int>(std::min<int64_t>(end64, INT_MAX));
    size_t at = 4;
    long long slot = static_cast<int8_t>(data[3]);
    if (data[3] >= 0xF0 && size >= at + 8) {
        std::memcpy(&slot, data + at, 8);
        at += 8;
    }
    const uint8_t *file = data + at;
    const size_t fileBytes = size - at;

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(fd >= 0, "raw file written");
    check(::write(fd, file, fileBytes) == static_cast<ssize_t>(fileBytes), "raw file written");
    ::close(fd);

    check(pxd_setVideoSize(window[0], window[0], 0, window[1], window[1], 0, 1) == 0, "window");
    const int buffers = pxd_imageZdim();
    const size_t frame = static_cast<size_t>(window[0]) * window[1];
    const int watched = std::min(kWatched, buffers);
    const auto before = watchedBuffers(watched);

    const int result = pxd_loadRawBuffers(1, path.c_str(), start, end, nullptr, slot, 0, 0);

    // Whole and fitting: buffers in range, every slot inside the file.
    bool fits = start >= 1 && end >= start && end <= buffers && slot >= 1;
    if (fits) {
        const unsigned __int128 need =
            (static_cast<unsigned __int128>(slot - 1) + (end - start + 1)) * frame;
        fits = need <= fileBytes;
    }
    check((result == 0) == fits, "loads exactly what is whole and fits");
    const auto after = watchedBuffers(watched);
    for (int b = 1; b <= watched; ++b) {
        if (result == 0 && b >= start && b <= end) {
            const uint8_t *slotBytes = file + (static_cast<size_t>(slot - 1) + (b - start)) * frame;
            check(after[b - 1] == std::vector<uint8_t>(slotBytes, slotBytes + frame),
                  "a loaded buffer holds its slot");
        } else {
            check(after[b - 1] == before[b - 1], "no other buffer changes");
        }
    }
    return 0;
}
