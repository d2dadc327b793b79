// Programming a head over its serial line:
//   head-programming [TIMES]   the timing and window alone (what arming sent
//                              before), and the settings in full (timing,
//                              window, exposure, DACs with the gain, balance),
//                              which every View/Arm sends now: the time each
//                              takes on the simulated head, and the serial
//                              bytes each sends, which at 115200 baud (10 bits
//                              a byte, a reply byte for every command byte)
//                              give the time on a real line
#include <lumopci.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "BenchCommand.h"
#include "camera/TarvoClass.h"
#include "setup/FirstRun.h"
#include "state/Globals.h"
#include "state/Settings.h"

namespace {

using Clock = std::chrono::steady_clock;

// Serial bytes board 1's head has received, as the simulation's status says.
long long bytesReceived() {
    QProcess ctl;
    ctl.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lumopci-ctl"),
              {QStringLiteral("status")});
    if (!ctl.waitForFinished(10000))
        return -1;
    const auto m = QRegularExpression(QStringLiteral("serial bytes received: (\\d+)"))
                       .match(QString::fromLocal8Bit(ctl.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// A command byte and its reply at 115200 baud, 10 bits each.
constexpr double kExchangeMs = 2 * 10 * 1000.0 / 115200;

// Median milliseconds of `times` runs of step.
template <typename Step>
double medianMs(int times, Step step) {
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        const auto start = Clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

int headProgramming(const std::vector<std::string> &args) {
    const int times = args.empty() ? 20 : std::max(1, std::atoi(args[0].c_str()));
    QTemporaryDir dir;
    const std::string ini = dir.filePath("sim.ini").toStdString();
    // Instant serial timing: the console reads each reply without pausing,
    // which the simulated line's real byte times outpace; the line's time is
    // counted from the bytes sent instead.
    std::ofstream(ini) << "[global]\nboards=1\n";
    ::setenv("LUMOPCI_CONFIG", ini.c_str(), 1);
    ::setenv("LUMOPCI_CONTROL", dir.filePath("ctl.sock").toLocal8Bit().constData(), 1);
    state::SetProgramFolderOverride(dir.path());
    QFile dacs(dir.filePath("DefaultDac1280.bin"));
    if (!dacs.open(QIODevice::WriteOnly) || dacs.write(setup::DefaultDac1280()) < 0) {
        std::fprintf(stderr, "head-programming: cannot write the DAC table\n");
        return 1;
    }
    dacs.close();
    // The library opened here, without a format file: the camera finds it
    // open, and closes it when it goes.
    if (pxd_PIXCIopen(" -IM 64 -DM 1", "", "") != 0) {
        std::fprintf(stderr, "head-programming: cannot open the simulation\n");
        return 1;
    }
    state::State().LibraryOpen = true;
    {
        camera::TSonOfLumoCam cam(1);
        if (!cam.LoadDacFile(dacs.fileName())) {
            std::fprintf(stderr, "head-programming: cannot read the DAC table\n");
            return 1;
        }
        cam.SetModelDefaults();
        cam.FrameRate = 500;
        cam.Shutter = 1000;
        cam.ApplyMaxWindow();
        bool worked = true;
        const long long start = bytesReceived();
        worked &= cam.ProgramTiming() == 0;
        const long long timingBytes = bytesReceived() - start;
        worked &= cam.SendSettings();
        const long long fullBytes = bytesReceived() - start - timingBytes;
        const double timing = medianMs(times, [&] { worked &= cam.ProgramTiming() == 0; });
        const double full = medianMs(times, [&] { worked &= cam.SendSettings(); });
        std::printf("head-programming: 1280 model at 500 fps, median of %d\n", times);
        std::printf("  %-26s %8s %14s %18s\n", "", "measured", "command bytes", "at 115200 baud");
        std::printf("  %-26s %5.1f ms %14lld %15.1f ms\n", "timing and window alone", timing,
                    timingBytes, timing + timingBytes * kExchangeMs);
        std::printf("  %-26s %5.1f ms %14lld %15.1f ms\n", "settings in full", full, fullBytes,
                    full + fullBytes * kExchangeMs);
        std::printf(
            "  added to every View/Arm, per camera: %.1f ms here, %.1f ms on a real line%s\n",
            full - timing, full - timing + (fullBytes - timingBytes) * kExchangeMs,
            worked && start >= 0 ? "" : " (a write FAILED)");
        if (!worked || start < 0)
            return 1;
    }
    return 0;
}

const bench::Registration headProgrammingCommand{
    {"head-programming", "[TIMES]", "time to send a head its timing alone and its settings in full",
     headProgramming}};

}  // namespace
