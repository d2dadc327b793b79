// Frame memory kept in a memory file: contents, window and counters survive
// closing the library and a process killed with SIGKILL; files that are not
// ours are refused, ours of another layout start empty.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "LumopciSupport.h"
#include "SimulationAccess.h"
#include "memory_file.h"

namespace {

using lumotest::ConfigFile;
using lumotest::ScratchDir;
using lumotest::statusOf;
using lumotest::waitFor;

// -IM 64 gives 64 MiB of frame memory, which the tests divide by the frame size to get a buffer
// count (640 x 480 gives 218 buffers); -DM 1 selects board 1.
constexpr const char *kOptions = " -IM 64 -DM 1";

// The capture stamp of a buffer of board 1 at the current window.
uint32_t stamp(int buffer) {
    // The stamp stays 0 when the simulation has no pixels for the buffer, so a buffer that was
    // never captured or lies outside the memory reads the same as a blank frame.
    uint32_t v = 0;
    lumopci::withOpenSimulation([&](lumopci::Simulation &sim) {
        // The first entry of the status list gives the frame size; board 1 is the only board these
        // tests use.
        const auto status = sim.status().front();
        if (const auto pixels = sim.framePixels(1, buffer))
            v = lumopci::readStamp(pixels->data(), status.frameWidth, status.frameHeight);
        return 0;
    });
    return v;
}

// The result is empty when the simulation has no pixels for the buffer, and the test compares that
// as it is.
std::vector<uint8_t> pixels(int buffer) {
    std::vector<uint8_t> out;
    lumopci::withOpenSimulation([&](lumopci::Simulation &sim) {
        if (const auto p = sim.framePixels(1, buffer))
            out = *p;
        return 0;
    });
    return out;
}

// Every argument except the first and last buffer is fixed;
// FinishedRingCaptureSurvivesAKilledProcess uses the same call with 15 in place of the 0 that
// comes after 2, 1.
int startRing(int first, int last) {
    return pxd_goLiveSeqTrig(1, first, last, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0,
                             0, 0, 0, 0, 0, 0);
}

// Each test gets its own scratch folder, so a memory file never carries over from one test to the
// next.
class MemoryFile : public ::testing::Test {
  protected:
    std::string configFor(const std::string &memoryFile) const {
        return "[board1]\nmemory_file=" + memoryFile + "\n";
    }
    ScratchDir dir;
    // This initialiser relies on dir being declared above it, because members are built in the
    // order they are declared.
    const std::string memory = dir.file("board1.mem");
};

TEST_F(MemoryFile, FramesWindowAndCountersSurviveReopening) {
    ConfigFile cfg(configFor(memory));
    std::map<int, uint32_t> stamps;
    std::vector<uint8_t> loaded;
    {
        lumotest::OpenLibrary lib(kOptions);
        ASSERT_EQ(lib.result, 0);
        ASSERT_EQ(pxd_setVideoSize(640, 640, 0, 480, 480, 0, 1), 0);
        // Captures are numbered from 1 in the order of the snaps, so buffers 3, 7 and 5 get stamps
        // 1, 2 and 3, which the checks after the block rely on.
        for (int b : {3, 7, 5})
            ASSERT_EQ(pxd_goSnap(1, b), 0);
        for (int b : {3, 7, 5})
            stamps[b] = stamp(b);
        // A raw frame is kept too: the stamp of buffer 7 in buffer 9.
        const std::string raw = dir.file("frame.BIN");
        ASSERT_EQ(pxd_saveRawBuffers(1, raw.c_str(), 7, 7, nullptr, 1, 0, 0), 0);
        ASSERT_EQ(pxd_loadRawBuffers(1, raw.c_str(), 9, 9, nullptr, 1, 0, 0), 0);
        // Buffer 9 is never snapped, so its loaded pixels are kept to check that the memory file
        // also holds frames that came from a file.
        loaded = pixels(9);
        EXPECT_NE(lumotest::runControl("status").find("kept in its memory file"),
                  std::string::npos);
    }
    EXPECT_EQ(stamps[3], 1u);
    EXPECT_EQ(stamps[5], 3u);
    {
        lumotest::OpenLibrary lib(kOptions);
        ASSERT_EQ(lib.result, 0);
        // No window has been set in this second open yet, so the figure 64 MiB / (640 x 480) = 218
        // buffers can only come from the window stored in the file.
        EXPECT_EQ(pxd_imageZdim(), 64 * 1048576 / (640 * 480)) << "the stored window";
        ASSERT_EQ(pxd_setVideoSize(640, 640, 0, 480, 480, 0, 1), 0) << "the same window keeps it";
        EXPECT_EQ(pxd_capturedBuffer(1), 5);
        for (const auto &[buffer, want] : stamps)
            EXPECT_EQ(stamp(buffer), want) << "buffer " << buffer;
        EXPECT_EQ(stamp(4), 0u) << "never captured";
        EXPECT_EQ(pixels(9), loaded);
        // The count goes on from the file, so it is the three snaps of the first open.
        EXPECT_EQ(statusOf(1).captureCount, 3u);
        // Capture numbers go on from the stored ones.
        ASSERT_EQ(pxd_goSnap(1, 4), 0);
        // Buffer 4 becomes capture 4 because the numbering goes on from the three stored captures.
        EXPECT_EQ(stamp(4), 4u);
        // Another window lays the memory out anew, as without a file.
        ASSERT_EQ(pxd_setVideoSize(320, 320, 0, 240, 240, 0, 1), 0);
        // The new window discards the old frames, including buffer 9, which held a loaded frame.
        EXPECT_EQ(stamp(3), 0u);
        EXPECT_EQ(stamp(9), 0u);
    }
    lumotest::OpenLibrary lib(kOptions);
    ASSERT_EQ(lib.result, 0);
    // The third open starts with the 320 x 240 window that the second open left, so 64 MiB / 76800
    // bytes = 873 buffers.
    EXPECT_EQ(pxd_imageZdim(), 64 * 1048576 / (320 * 240));
    EXPECT_EQ(stamp(3), 0u);
    EXPECT_EQ(stamp(4), 0u);
}

TEST_F(MemoryFile, WindowWhoseTableWouldNotFitIsRefused) {
    ConfigFile cfg(configFor(memory));
    lumotest::OpenLibrary lib(kOptions);
    ASSERT_EQ(lib.result, 0);
    testing::internal::CaptureStderr();
    // A 1 x 1 frame would make 67108864 buffers, and the open memory file cannot hold a table for
    // that many.
    EXPECT_EQ(pxd_setVideoSize(1, 1, 0, 1, 1, 0, 1), PXERNOMEM) << "64 Mi buffers";
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("lumopci: board 1: the memory file has no room for frames of 1 x 1"),
              std::string::npos)
        << err;
    // After the refusal no window is set, so there are no buffers and a snap gets PXERBADPARM.
    EXPECT_EQ(pxd_imageZdim(), 0);
    EXPECT_EQ(pxd_goSnap(1, 1), PXERBADPARM);
    ASSERT_EQ(pxd_setVideoSize(64, 64, 0, 64, 64, 0, 1), 0);
    // A 64 x 64 frame is 4096 bytes, so 64 MiB gives 16384 buffers; the highest buffer can then be
    // snapped and holds capture 1.
    EXPECT_EQ(pxd_imageZdim(), 16384);
    ASSERT_EQ(pxd_goSnap(1, 16384), 0);
    EXPECT_EQ(stamp(16384), 1u);
}

// Runs body in a child process that opens the library and reports one
// number through a pipe, then stays alive until the parent kills it with
// SIGKILL. Returns the number, or -1 when the child failed.
long long inKilledChild(const std::function<long long()> &body) {
    // The child gets the parent's environment, including $LUMOPCI_CONFIG, so it opens the same
    // memory file. It never closes the library and waits in pause() until it is killed, so only
    // what the library already keeps in the file can survive.
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        long long report = -1;
        if (pxd_PIXCIopen(kOptions, "", "") == 0)
            report = body();
        [[maybe_unused]] const ssize_t n = write(fds[1], &report, sizeof report);
        for (;;)
            pause();
    }
    close(fds[1]);
    long long report = -1;
    // A short read, as when the child dies before it writes its report, gives -1 just as a failed
    // open does.
    if (read(fds[0], &report, sizeof report) != static_cast<ssize_t>(sizeof report))
        report = -1;
    close(fds[0]);
    // The child is killed and then reaped, and the check confirms that it ended by SIGKILL and did
    // not exit on its own.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    return report;
}

TEST_F(MemoryFile, SnapsSurviveAKilledProcess) {
    ConfigFile cfg(configFor(memory));
    // The snaps go to buffers 12, 4 and 8 in that order, so the captured buffer is 8 and the
    // stamps are 1, 2 and 3.
    const long long captured = inKilledChild([] {
        for (int b : {12, 4, 8})
            if (pxd_goSnap(1, b) != 0)
                return -1LL;
        return static_cast<long long>(pxd_capturedBuffer(1));
    });
    ASSERT_EQ(captured, 8);
    lumotest::OpenLibrary lib(kOptions);
    ASSERT_EQ(lib.result, 0);
    EXPECT_EQ(pxd_capturedBuffer(1), 8);
    EXPECT_EQ(stamp(12), 1u);
    EXPECT_EQ(stamp(4), 2u);
    EXPECT_EQ(stamp(8), 3u);
}

// The whole ring, oldest first: consecutive stamps ending at the captured
// buffer's.
void expectWholeRing(int first, int last) {
    // The oldest buffer is the one after the newest, counting round the ring. For example, with a
    // ring of 11 to 60 (50 buffers) and newest buffer 30, i = 0 gives buffer 31 with stamp
    // newestStamp - 49, and i = 49 gives buffer 30 with newestStamp itself. The ring must have
    // been filled at least once.
    const int ring = last - first + 1;
    const int newest = pxd_capturedBuffer(1);
    ASSERT_GE(newest, first);
    ASSERT_LE(newest, last);
    const uint32_t newestStamp = stamp(newest);
    for (int i = 0; i < ring; ++i) {
        const int buffer = first + (newest - first + 1 + i) % ring;
        EXPECT_EQ(stamp(buffer), newestStamp - ring + 1 + i) << "buffer " << buffer;
    }
}

TEST_F(MemoryFile, FinishedRingCaptureSurvivesAKilledProcess) {
    ConfigFile cfg(configFor(memory));
    // The 512 x 512 ring of buffers 11 to 60 runs past 120 captures so that it has wrapped. A
    // trigger is then sent, and the child waits until the capture has stopped by itself.
    const long long captured = inKilledChild([] {
        if (pxd_setVideoSize(512, 512, 0, 512, 512, 0, 1) != 0 ||
            pxd_goLiveSeqTrig(1, 11, 60, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 15, 0,
                              0, 0, 0, 0, 0) != 0 ||
            !waitFor([] { return statusOf(1).captureCount > 120; }) ||
            lumotest::runControl("trigger") != "ok\n" ||
            !waitFor([] { return pxd_goneLive(1, 0) == 0; }))
            return -1LL;
        // The captured buffer goes into the high 32 bits and the capture count into the low 32
        // bits; the parent splits them again with >> 32 and & 0xFFFFFFFF, and a result of -1 fails
        // the ASSERT_GT.
        return static_cast<long long>(pxd_capturedBuffer(1)) << 32 | statusOf(1).captureCount;
    });
    ASSERT_GT(captured, 0);
    lumotest::OpenLibrary lib(kOptions);
    ASSERT_EQ(lib.result, 0);
    // 64 MiB / (512 x 512) = 256 buffers, because the window comes back from the file.
    EXPECT_EQ(pxd_imageZdim(), 64 * 1048576 / (512 * 512));
    EXPECT_EQ(pxd_capturedBuffer(1), captured >> 32);
    EXPECT_EQ(stamp(pxd_capturedBuffer(1)), captured & 0xFFFFFFFF);
    // The capture stopped 15 captures after the one taken when the trigger came, which matches the
    // 15 given when the capture was started.
    EXPECT_EQ(statusOf(1).lastTriggerCapture + 15, captured & 0xFFFFFFFF);
    expectWholeRing(11, 60);
    // Buffer 10 lies just below the ring of 11 to 60, so it was never written.
    EXPECT_EQ(stamp(10), 0u) << "outside the ring";
}

TEST_F(MemoryFile, ProcessKilledWhileCapturingLeavesTheFramesUpToThen) {
    ConfigFile cfg(configFor(memory));
    const long long counted = inKilledChild([] {
        if (startRing(1, 40) != 0 || !waitFor([] { return statusOf(1).captureCount > 100; }))
            return -1LL;
        // The count is read while the ring is still running, so more captures can land before the
        // kill.
        return static_cast<long long>(statusOf(1).captureCount);  // still capturing
    });
    ASSERT_GT(counted, 100);
    lumotest::OpenLibrary lib(kOptions);
    ASSERT_EQ(lib.result, 0);
    EXPECT_EQ(pxd_goneLive(1, 0), 0) << "no capture runs after opening";
    // The newest stamp is at least the reported count because captures went on between reading the
    // count and the kill.
    EXPECT_GE(stamp(pxd_capturedBuffer(1)), counted);
    EXPECT_EQ(statusOf(1).captureCount, stamp(pxd_capturedBuffer(1)));
    expectWholeRing(1, 40);
}

// The file is read as raw bytes, so a check can compare every byte, newline included.
std::string readFile(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST_F(MemoryFile, FilesThatAreNotOursAreRefusedAndLeftAlone) {
    const std::string notes = dir.file("notes.txt");
    std::ofstream(notes) << "my notes, not frames\n";
    const std::string folder = dir.file("folder");
    std::filesystem::create_directory(folder);
    const std::string fifo = dir.file("fifo");
    // The fifo is a file that exists but is not a regular file, which has its own message.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string config;
        std::string says;
    } cases[] = {
        {configFor(notes), "is not a frame memory file; it is left as it is"},
        {configFor(fifo), "is not a regular file"},
        {configFor(folder), "cannot open memory file " + folder},
        {configFor(dir.file("no/such/folder.mem")), "cannot open memory file"},
        {"[global]\nboards=2\n[board1]\nmemory_file=" + memory +
             "\n[board2]\nmemory_file=" + memory + "\n",
         "is in use by another board or simulation"},
    };
    for (const auto &c : cases) {
        ConfigFile cfg(c.config);
        testing::internal::CaptureStderr();
        // The two-board case opens with no options, so the -DM 1 of kOptions does not apply to it.
        EXPECT_EQ(
            pxd_PIXCIopen(c.config.find("boards=2") != std::string::npos ? "" : kOptions, "", ""),
            PXERROR)
            << c.config;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("lumopci: board "), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.config << " gave " << err;
        // The close follows every failed open, so the next case starts from a closed library.
        pxd_PIXCIclose();
    }
    // The file that was refused keeps its text, so the refusal never writes to it.
    EXPECT_EQ(readFile(notes), "my notes, not frames\n");
}

TEST_F(MemoryFile, OurFileOfAnotherSizeOrDamagedStartsEmptyWithANotice) {
    ConfigFile cfg(configFor(memory));
    // snapOne leaves a valid memory file with capture 1 in buffer 2, and the library closes when
    // lib goes out of scope.
    auto snapOne = [] {
        lumotest::OpenLibrary lib(kOptions);
        ASSERT_EQ(lib.result, 0);
        ASSERT_EQ(pxd_goSnap(1, 2), 0);
    };
    const struct {
        const char *what;
        std::function<void()> change;
        const char *options;
        const char *says;
        // Default frames are 1280 x 1024 bytes, so 32 MiB gives 25 full frames and 64 MiB gives
        // 51.
        int buffers;  // full frames
    } cases[] = {
        {"another memory size", [] {}, " -IM 32 -DM 1", "holds 64 MiB of frame memory, not 32", 25},
        {"a damaged window",
         [&] {
             std::fstream f(memory, std::ios::in | std::ios::out | std::ios::binary);
             // The width field of the stored header is overwritten in place, at its offset within
             // MemoryFileHeader.
             f.seekp(offsetof(lumopci::MemoryFileHeader, width));
             const int32_t width = 100000;
             f.write(reinterpret_cast<const char *>(&width), sizeof width);
         },
         kOptions, "has a damaged layout", 51},
        {"a cut file", [&] { std::filesystem::resize_file(memory, 8192); }, kOptions,
         "has a damaged layout", 51},
        {"another version",
         [&] {
             std::fstream f(memory, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(offsetof(lumopci::MemoryFileHeader, version));
             const uint32_t version = 99;
             f.write(reinterpret_cast<const char *>(&version), sizeof version);
         },
         kOptions, "was written by another version", 51},
    };
    for (const auto &c : cases) {
        // Each case rebuilds the file from nothing, so the damage of one case does not carry over
        // to the next.
        std::filesystem::remove(memory);
        snapOne();
        c.change();
        testing::internal::CaptureStderr();
        lumotest::OpenLibrary lib(c.options);
        const std::string err = testing::internal::GetCapturedStderr();
        // The open still succeeds; only the frames in the file are given up.
        ASSERT_EQ(lib.result, 0) << c.what << ": " << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.what << " gave " << err;
        EXPECT_NE(err.find("its frames are given up"), std::string::npos) << err;
        // Each of the three checks shows an empty memory: no captured buffer, no stamp in buffer
        // 2, and the default layout for the given memory size.
        EXPECT_EQ(pxd_capturedBuffer(1), 0) << c.what;
        EXPECT_EQ(stamp(2), 0u) << c.what;
        EXPECT_EQ(pxd_imageZdim(), c.buffers) << c.what;
    }
}

}  // namespace
