// Writing a head's information memory through the serial register protocol:
//   info-memory-write   a full write of the 91 bytes, each read back, on a
//                       simulated head with a 5 ms write cycle; then how long a
//                       write takes to fail on a head that never answers
#include <lumopci.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "BenchCommand.h"
#include "camera/HeadProtocol.h"
#include "cameraui/InfoMemoryWrite.h"

namespace {

using Clock = std::chrono::steady_clock;

// Opens the simulation with the given set-up, times one write of the whole
// memory and returns whether it worked.
bool timeWrite(const QTemporaryDir &dir, const char *name, const std::string &ini, double &ms) {
    const std::string path = dir.filePath(name).toStdString();
    std::ofstream(path) << ini;
    ::setenv("LUMOPCI_CONFIG", path.c_str(), 1);
    if (pxd_PIXCIopen("", "", "") < 0) {
        std::fprintf(stderr, "cannot open the simulation\n");
        return false;
    }
    camera::HeadProtocol head(1);
    head.ConfigureSerial();
    std::vector<int> bytes(camera::kInfoMemorySize);
    for (int a = 0; a < camera::kInfoMemorySize; ++a)
        bytes[static_cast<std::size_t>(a)] = 'A' + a % 26;
    const auto start = Clock::now();
    const cameraui::InfoWriteOutcome outcome = cameraui::WriteAndVerifyInfoMemory(head, bytes);
    ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    pxd_PIXCIclose();
    return outcome.ok();
}

int infoMemoryWrite(const std::vector<std::string> &) {
    QTemporaryDir dir;
    double written = 0, failed = 0;
    const bool ok = timeWrite(dir, "answers.ini", "[global]\neeprom_write_ms=5\n", written);
    const bool mute = timeWrite(dir, "mute.ini", "[board1]\nanswers=0\n", failed);
    std::printf("info-memory-write: 91 bytes written and verified in %.1f ms (%s)\n", written,
                ok ? "all taken" : "FAILED");
    std::printf("info-memory-write: head that never answers fails after %.1f ms (%s)\n", failed,
                mute ? "UNEXPECTEDLY WORKED" : "failed as it must");
    return ok && !mute ? 0 : 1;
}

const bench::Registration infoMemoryWriteCommand{
    {"info-memory-write", "", "time to write and verify a head's information memory",
     infoMemoryWrite}};

}  // namespace
