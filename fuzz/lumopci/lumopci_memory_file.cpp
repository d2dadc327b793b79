// Opening a fuzzed memory file: a file that is refused stays byte for byte
// as it was; one that is opened gives a frame memory whose every buffer can
// be read (and its frame made) safely, that stores and reads back a frame,
// and that a new window empties.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame_memory.h"
#include "memory_file.h"

namespace {

// 16 buffers of 16 x 16: a laid-out file is 12 KiB.
constexpr uint64_t kMemoryBytes = 4096;

void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

std::string scratch;

void cleanUp() {
    std::filesystem::remove_all(scratch);
}

const std::string &memoryPath() {
    static const std::string path = [] {
        // In memory where there is a tmpfs: a disk's flush on truncation
        // would make most of the time.
        char dir[] = "/dev/shm/lumopci-fuzz-XXXXXX";
        char fallback[] = "/tmp/lumopci-fuzz-XXXXXX";
        const char *made = mkdtemp(dir);
        if (!made)
            made = mkdtemp(fallback);
        check(made != nullptr, "scratch folder");
        scratch = made;
        std::atexit(cleanUp);
        return scratch + "/board.mem";
    }();
    return path;
}

std::string contents(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void readEveryBuffer(const lumopci::FrameMemory &memory) {
    for (int b = 1; b <= memory.bufferCount(); ++b) {
        const lumopci::BufferContent c = memory.content(b);
        if (c.raw)
            check(c.raw->size() == memory.frameBytes(), "loaded bytes are one frame");
        if (c.shot) {
            check(c.shot->width == memory.width() && c.shot->height == memory.height(),
                  "a shot has the memory's frame size");
            std::vector<uint8_t> pixels(memory.frameBytes());
            lumopci::generateFrame(*c.shot, pixels.data());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string &path = memoryPath();
    const std::string input(reinterpret_cast<const char *>(data), size);
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(input.data(), static_cast<std::streamsize>(input.size()));
        check(f.good(), "memory file written");
    }
    std::string error, notice;
    auto store = lumopci::MemoryFile::open(path, kMemoryBytes, error, notice);
    if (!store) {
        check(!error.empty(), "a refusal says why");
        check(contents(path) == input, "a refused file is left as it was");
        return 0;
    }
    lumopci::FrameMemory memory(kMemoryBytes, std::move(store));
    check(memory.counters().capturedBuffer >= 0, "captured buffer is a buffer number or 0");
    if (!memory.laidOut())
        check(memory.setFrameSize(16, 16), "a new memory takes a window");
    check(memory.bufferCount() ==
              lumopci::FrameMemory::buffersFor(kMemoryBytes, memory.width(), memory.height()),
          "buffer count fits the window");
    readEveryBuffer(memory);
    if (memory.bufferCount() > 0) {
        lumopci::FrameRecord r;
        r.capture = 77;
        r.sceneTime = 1.5;
        memory.store(1, r);
        const auto c = memory.content(1);
        check(c.shot && c.shot->captureNumber == 77, "a stored frame reads back");
    }
    const int width = memory.width() == 8 ? 4 : 8;
    check(memory.setFrameSize(width, 8), "another window");
    for (int b = 1; b <= memory.bufferCount(); ++b) {
        const auto c = memory.content(b);
        check(!c.raw && !c.shot, "another window empties the memory");
    }
    return 0;
}
