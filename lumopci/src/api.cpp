// The pxd_ C interface. Open and close work over the simulated boards; the
// remaining calls report that they are not available yet.
#include <lumopci.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>

#include "config.h"

namespace {

struct Library {
    std::mutex lock;
    bool open = false;
    int openMask = 0;
    lumopci::SimConfig config;
};

Library &lib() {
    static Library l;
    return l;
}

// Reads "-XX value" from the driver options; false when absent.
bool driverOption(const std::string &opts, const char *name, long &value) {
    const auto at = opts.find(name);
    if (at == std::string::npos) return false;
    const char *p = opts.c_str() + at + std::strlen(name);
    char *end = nullptr;
    value = std::strtol(p, &end, 0);
    return end != p;
}

bool fileExists(const char *path) {
    struct stat st{};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

extern "C" {

int pxd_PIXCIopen(const char *driverparms, const char *, const char *formatfile) {
    Library &l = lib();
    std::lock_guard g(l.lock);
    if (l.open) return PXERROR;
    std::string error;
    auto cfg = lumopci::loadConfig(error);
    if (!cfg) {
        std::fprintf(stderr, "lumopci: %s\n", error.c_str());
        return PXERROR;
    }
    if (formatfile && *formatfile && !fileExists(formatfile)) return PXERNOFILE;
    int present = 0;
    for (int i = 0; i < lumopci::kMaxBoards; ++i)
        if (cfg->boards[i].present) present |= 1 << i;
    const std::string opts = driverparms ? driverparms : "";
    long mask = 0;
    if (driverOption(opts, "-DM", mask)) {
        if (mask <= 0 || mask > 15 || (mask & ~present)) return PXERBADUNIT;
    } else {
        mask = present;
    }
    if (mask == 0) return PXERBADUNIT;
    l.config = *cfg;
    l.openMask = static_cast<int>(mask);
    l.open = true;
    return 0;
}

int pxd_PIXCIclose(void) {
    Library &l = lib();
    std::lock_guard g(l.lock);
    l.open = false;
    l.openMask = 0;
    return 0;
}

int pxd_serialConfigure(int, int, double, int, int, int, int, int, int) { return PXERNOTIMPL; }
int pxd_serialWrite(int, int, const char *, int) { return PXERNOTIMPL; }
int pxd_serialRead(int, int, char *, int) { return PXERNOTIMPL; }
int pxd_setVideoSize(int, int, int, int, int, int, int) { return PXERNOTIMPL; }
int pxd_imageZdim(void) { return PXERNOTIMPL; }
int pxd_goSnap(int, int) { return PXERNOTIMPL; }
int pxd_goUnLive(int) { return PXERNOTIMPL; }
int pxd_capturedBuffer(int) { return PXERNOTIMPL; }
int pxd_goneLive(int, int) { return PXERNOTIMPL; }
int pxd_getGPIn(int, int) { return PXERNOTIMPL; }
int pxd_goLiveSeqTrig(int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                      int, int, int, int, int, int, int, int, int, int, int, int) {
    return PXERNOTIMPL;
}
int pxd_renderStretchDIBits(int, int, int, int, int, int, int, pxd_dib *, int, int, int, int,
                            int) {
    return PXERNOTIMPL;
}
int pxd_setImageDarkBalance(int, const unsigned int[3], const unsigned int[3], double) {
    return PXERNOTIMPL;
}
int pxd_setImageBrightBalance(int, const unsigned int[3], const unsigned int[3], double) {
    return PXERNOTIMPL;
}
int pxd_saveRawBuffers(int, const char *, int, int, void *, long long, unsigned int, int) {
    return PXERNOTIMPL;
}
int pxd_loadRawBuffers(int, const char *, int, int, void *, long long, unsigned int, int) {
    return PXERNOTIMPL;
}

}  // extern "C"
