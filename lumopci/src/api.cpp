// The pxd_ C interface over the simulated boards. Calls share the open
// library; opening and closing take it exclusively.
#include <lumopci.h>

#include <strings.h>
#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <shared_mutex>
#include <string>

#include "config.h"
#include "control_server.h"
#include "control_socket.h"
#include "library.h"
#include "simulation.h"

namespace {

// The one process-wide library state: every call takes lock shared through withSim, while open and
// close take it exclusively, so sim cannot vanish under a running call.
struct Library {
    std::shared_mutex lock;
    std::unique_ptr<lumopci::Simulation> sim;
    std::unique_ptr<lumopci::ControlServer> control;
};

// A function-local static, built on first use.
Library &lib() {
    static Library l;
    return l;
}

// Reads "-XX value" from the driver options; false when absent.
bool driverOption(const std::string &opts, const char *name, long &value) {
    // The name is looked up anywhere in the string, and strtol with base 0 skips blanks and reads
    // hex and octal too: "-DM 0x3" gives 3, "-DM 010" gives 8; with no digits after the name the
    // result is false.
    const auto at = opts.find(name);
    if (at == std::string::npos)
        return false;
    const char *p = opts.c_str() + at + std::strlen(name);
    char *end = nullptr;
    value = std::strtol(p, &end, 0);
    return end != p;
}

// Only a regular file counts, so a directory path is treated as missing.
bool fileExists(const char *path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// Runs f and turns what it throws into an error result: no exception may
// cross the C interface into the caller.
template <typename F>
int guarded(F f) {
    try {
        return f();
    } catch (const std::bad_alloc &) {
        return PXERNOMEM;
    } catch (...) {
        return PXERROR;
    }
}

// Runs f on the open simulation, or reports that the library is not open.
template <typename F>
int withSim(F f) {
    // The shared lock is held until f returns, and anything f throws becomes an error result
    // before the lock is released.
    Library &l = lib();
    std::shared_lock g(l.lock);
    if (!l.sim)
        return PXERNOTOPEN;
    return guarded([&] { return f(*l.sim); });
}

constexpr long kDefaultMemoryMiB = 4096;

// Runs under guarded with the lock held exclusively; a second open while one is in force fails
// with PXERROR and leaves the first untouched.
int openLibrary(const char *driverparms, const char *formatfile) {
    Library &l = lib();
    std::unique_lock g(l.lock);
    if (l.sim)
        return PXERROR;
    std::string error;
    auto cfg = lumopci::loadConfig(error);
    if (!cfg) {
        std::fprintf(stderr, "lumopci: %s\n", error.c_str());
        return PXERROR;
    }
    if (formatfile && *formatfile && !fileExists(formatfile))
        return PXERNOFILE;
    // Bit i marks board i + 1 as present, matching the unit masks callers pass.
    int present = 0;
    for (int i = 0; i < lumopci::kMaxBoards; ++i)
        if (cfg->boards[i].present)
            present |= 1 << i;
    const std::string opts = driverparms ? driverparms : "";
    long mask = 0;
    if (driverOption(opts, "-DM", mask)) {
        // The mask must lie in 1..15 and name only present boards: with boards 1 and 2 present
        // (mask 3), "-DM 4" gives PXERBADUNIT.
        if (mask <= 0 || mask > 15 || (mask & ~present))
            return PXERBADUNIT;
    } else {
        mask = present;
    }
    // Without "-DM" every present board is opened, and none present is refused in the same way.
    if (mask == 0)
        return PXERBADUNIT;
    long memoryMiB = kDefaultMemoryMiB;
    // A missing "-IM" keeps 4096 MiB; a given one must be from 1 to 65536.
    if (driverOption(opts, "-IM", memoryMiB) && (memoryMiB < 1 || memoryMiB > 65536))
        return PXERBADPARM;
    l.sim = lumopci::Simulation::open(*cfg, static_cast<int>(mask), memoryMiB, error);
    if (!l.sim) {
        std::fprintf(stderr, "lumopci: %s\n", error.c_str());
        return PXERROR;
    }
    try {
        l.control = std::make_unique<lumopci::ControlServer>(*l.sim, lumopci::controlSocketPath());
    } catch (...) {
        // The exception is rethrown to guarded, which returns PXERNOMEM or PXERROR.
        l.sim.reset();  // opened entirely or not at all
        throw;
    }
    return 0;
}

}  // namespace

namespace lumopci {

// Lets other library code reach the open simulation under the same shared lock and error mapping
// as the pxd_ calls.
int withOpenSimulation(const std::function<int(Simulation &)> &f) {
    return withSim(f);
}

}  // namespace lumopci

extern "C" {

// The format name is ignored; only the driver options and the format file are used.
int pxd_PIXCIopen(const char *driverparms, const char *, const char *formatfile) {
    return guarded([&] { return openLibrary(driverparms, formatfile); });
}

// The exclusive lock waits for running calls to finish; the result is 0 also when nothing was
// open.
int pxd_PIXCIclose(void) {
    Library &l = lib();
    std::unique_lock g(l.lock);
    l.control.reset();  // before the simulation it talks to
    l.sim.reset();
    return 0;
}

int pxd_serialConfigure(int unitmap, int, double baud, int bits, int parity, int stopbits, int, int,
                        int) {
    return withSim(
        [&](auto &s) { return s.serialConfigure(unitmap, baud, bits, parity, stopbits); });
}

int pxd_serialWrite(int unitmap, int, const char *buf, int cnt) {
    return withSim([&](auto &s) { return s.serialWrite(unitmap, buf, cnt); });
}

int pxd_serialRead(int unitmap, int, char *buf, int cnt) {
    return withSim([&](auto &s) { return s.serialRead(unitmap, buf, cnt); });
}

// Only the first width and height are used; the second ones and the reserved fields are ignored.
int pxd_setVideoSize(int width, int, int, int height, int, int, int) {
    return withSim([&](auto &s) { return s.setVideoSize(width, height); });
}

int pxd_imageZdim(void) {
    return withSim([&](auto &s) { return s.imageZdim(); });
}

int pxd_goSnap(int unitmap, int buffer) {
    return withSim([&](auto &s) { return s.goSnap(unitmap, buffer); });
}

int pxd_goUnLive(int unitmap) {
    return withSim([&](auto &s) { return s.goUnLive(unitmap); });
}

int pxd_capturedBuffer(int unitmap) {
    return withSim([&](auto &s) { return s.capturedBuffer(unitmap); });
}

int pxd_goneLive(int unitmap, int) {
    return withSim([&](auto &s) { return s.goneLive(unitmap); });
}

int pxd_getGPIn(int unitmap, int) {
    return withSim([&](auto &s) { return s.getGPIn(unitmap); });
}

int pxd_goLiveSeqTrig(int unitmap, int startbuf, int endbuf, int incbuf, int numbuf, int period,
                      int, int, int, int, int, int, int, int, int, int, int, int, int endtrigsrc,
                      int, int endtrigdelay, int, int, int, int, int, int) {
    // Only the continuous ring (step 1, every frame) ended by the
    // general-purpose input is wired on these boards.
    if (incbuf != 1 || numbuf != 0 || period != 1 || endtrigsrc != 2)
        return PXERBADPARM;
    // These checks run before the open check, so bad arguments give PXERBADPARM even on a closed
    // library; the end-trigger edge and the reserved fields are ignored.
    return withSim(
        [&](auto &s) { return s.goLiveSeqTrig(unitmap, startbuf, endbuf, endtrigdelay); });
}

int pxd_renderStretchDIBits(int unitmap, int buffer, int ulx, int uly, int lrx, int lry, int,
                            pxd_dib *target, int nX, int nY, int nWidth, int nHeight, int) {
    // All of this is checked before the lock is taken: a target 800 pixels wide needs a stride of
    // at least 2400 bytes.
    if (!target || !target->bits || target->width <= 0 || target->height <= 0 || nWidth <= 0 ||
        nHeight <= 0)
        return PXERBADPARM;
    // A row of the target and the rectangle's far edges must be numbers an
    // int holds; wrapped round, they would send the pixels elsewhere.
    int rowBytes = 0, right = 0, bottom = 0;
    if (__builtin_mul_overflow(target->width, 3, &rowBytes) || target->stride < rowBytes ||
        __builtin_add_overflow(nX, nWidth, &right) || __builtin_add_overflow(nY, nHeight, &bottom))
        return PXERBADPARM;
    const lumopci::TargetImage t{target->bits, target->width, target->height, target->stride};
    return withSim([&](auto &s) {
        return s.render(unitmap, buffer, {ulx, uly, lrx, lry}, t, {nX, nY, nWidth, nHeight});
    });
}

int pxd_readuchar(int unitmap, int framebuf, int ulx, int uly, int lrx, int lry,
                  unsigned char *membuf, size_t cnt, const char *colorspace) {
    // A null or empty colour space is taken as "RAW", and the comparison ignores case, so "raw" is
    // accepted.
    if (!membuf || (colorspace && *colorspace && strcasecmp(colorspace, "RAW") != 0))
        return PXERBADPARM;
    return withSim([&](auto &s) {
        return s.readPixels(unitmap, framebuf, {ulx, uly, lrx, lry}, membuf, cnt);
    });
}

int pxd_setImageDarkBalance(int unitmap, const unsigned int referenceRGB[3],
                            const unsigned int targetRGB[3], double gamma) {
    return withSim(
        [&](auto &s) { return s.setBalance(unitmap, true, referenceRGB, targetRGB, gamma); });
}

int pxd_setImageBrightBalance(int unitmap, const unsigned int referenceRGB[3],
                              const unsigned int targetRGB[3], double gamma) {
    return withSim(
        [&](auto &s) { return s.setBalance(unitmap, false, referenceRGB, targetRGB, gamma); });
}

int pxd_saveRawBuffers(int unitmap, const char *pathname, int startbuf, int endbuf, void *,
                       long long fileoffset, unsigned int, int) {
    // A null or empty path is refused before the open check; the file handle, sector alignment and
    // options are ignored.
    if (!pathname || !*pathname)
        return PXERBADPARM;
    return withSim(
        [&](auto &s) { return s.saveRaw(unitmap, pathname, startbuf, endbuf, fileoffset); });
}

int pxd_loadRawBuffers(int unitmap, const char *pathname, int startbuf, int endbuf, void *,
                       long long fileoffset, unsigned int, int) {
    if (!pathname || !*pathname)
        return PXERBADPARM;
    return withSim(
        [&](auto &s) { return s.loadRaw(unitmap, pathname, startbuf, endbuf, fileoffset); });
}

}  // extern "C"
