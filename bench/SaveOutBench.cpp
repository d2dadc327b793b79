// Speed of the save-out's file writers on frames of the simulated grabber:
//   bin-save [FRAMES] [ROUNDS]   a raw ".BIN" save of FRAMES (1000) buffers
//                                of 1280 x 1024, one library call per buffer
//                                with the progress step between them and the
//                                flush to the disk at the end, against dd
//                                writing as many bytes (flushed), best of
//                                ROUNDS (4) runs each, taking turns.
//   sequence-save [FRAMES]       a BMP sequence of FRAMES (1000) rendered
//                                1280 x 1024 frames through the console's
//                                saver, with the pause after every image (50
//                                ms) and without it.
// Files go to the temporary folder (TMPDIR) and are deleted afterwards.
#include <lumopci.h>

#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchCommand.h"
#include "camera/TarvoClass.h"
#include "platform/ImageView.h"
#include "platform/Pause.h"
#include "saveout/RangeSaves.h"
#include "saveout/RawBufferFile.h"
#include "state/Globals.h"
#include "state/Settings.h"
#include "window/MainWindowParts.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr qint64 kRawFrameBytes = qint64(kWidth) * kHeight;  // 8-bit, as the sensor gives

double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double best(double a, double b) {
    if (a < 0 || b < 0)
        return std::min(a, b);
    return a == 0 ? b : std::min(a, b);
}

// Opens the library for one 1280 x 1024 colour board and captures `frames`
// buffers from 1 on.
bool captureFrames(int frames) {
    if (pxd_PIXCIopen(" -IM 4096 -DM 1", "", "") != 0) {
        std::fprintf(stderr, "cannot open the grabber library\n");
        return false;
    }
    if (pxd_setVideoSize(kWidth, kWidth, 0, kHeight, kHeight, 0, 1) != 0 ||
        pxd_imageZdim() < frames) {
        std::fprintf(stderr, "the memory does not hold %d frames\n", frames);
        return false;
    }
    std::printf("capturing %d frames of %d x %d from the simulated grabber...\n", frames, kWidth,
                kHeight);
    for (int b = 1; b <= frames; ++b) {
        if (pxd_goSnap(1, b) != 0) {
            std::fprintf(stderr, "snap %d failed\n", b);
            return false;
        }
    }
    return true;
}

double timeProgram(const QString &program, const QStringList &arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto t0 = Clock::now();
    p.start(program, arguments);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return secondsSince(t0);
}

int benchBinSave(int frames, int rounds) {
    if (!captureFrames(frames))
        return 1;
    QTemporaryDir dir(QDir::tempPath() + "/tarvo-bin-bench-XXXXXX");
    const QString bin = dir.filePath("raw.BIN"), ddFile = dir.filePath("dd.bin");
    QProgressBar progress;  // the console's step: advance the bar, let events run
    progress.setRange(0, frames);
    QString failure;
    auto saveOnce = [&]() -> double {
        ::sync();
        progress.setValue(0);
        const auto t0 = Clock::now();
        const saveout::RawTransferResult r = saveout::SaveRawBufferFile(1, bin, frames, [&](int) {
            progress.setValue(progress.value() + 1);
            platform::ProcessEvents();
            return true;
        });
        double seconds = r.outcome == saveout::RawTransfer::Done ? secondsSince(t0) : -1;
        if (seconds > 0 && QFileInfo(bin).size() != frames * kRawFrameBytes)
            seconds = -1;
        if (seconds < 0)
            failure = r.reason.isEmpty() ? QStringLiteral("wrong file size") : r.reason;
        QFile::remove(bin);
        return seconds;
    };
    auto ddOnce = [&]() -> double {
        ::sync();
        const double seconds =
            timeProgram("dd", {"if=/dev/zero", "of=" + ddFile, QString("bs=%1").arg(kRawFrameBytes),
                               QString("count=%1").arg(frames), "conv=fdatasync", "status=none"});
        if (seconds < 0)
            failure = QStringLiteral("dd failed");
        QFile::remove(ddFile);
        return seconds;
    };
    // On this virtual machine memory left free for about two seconds goes
    // back to the host (free page reporting), and the next use of it costs
    // the host a fault per page; a deleted file's page cache is what the
    // next writer gets. So one untimed write comes first, and the two
    // writers strictly take turns, each right after the other's file was
    // deleted: neither is timed on memory that had time to go back.
    if (ddOnce() < 0) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    double ours = 0, dd = 0;
    std::vector<double> ratios;  // dd / ours of each round
    for (int round = 0; round < rounds; ++round) {
        const double s = saveOnce();
        const double d = s < 0 ? -1 : ddOnce();
        if (s < 0 || d < 0) {
            std::fprintf(stderr, "a save failed: %s\n", qPrintable(failure));
            return 1;
        }
        std::printf("round %d: bin-save %.2f s, dd %.2f s\n", round + 1, s, d);
        ours = best(ours, s);
        dd = best(dd, d);
        ratios.push_back(d / s);
    }
    pxd_PIXCIclose();
    const double mib = double(kRawFrameBytes) * frames / (1024.0 * 1024.0);
    std::printf("%d buffers, %.0f MiB, best of %d rounds\n", frames, mib, rounds);
    std::printf("bin-save  %.2f s  %.0f MiB/s  %.0f frames/s\n", ours, mib / ours, frames / ours);
    std::printf("dd        %.2f s  %.0f MiB/s\n", dd, mib / dd);
    std::printf("bandwidth ratio bin-save / dd: %.2fx\n", dd / ours);
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    std::printf("per round: lowest %.2fx, median %.2fx, highest %.2fx\n", ratios.front(),
                n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2, ratios.back());
    return 0;
}

int benchSequenceSave(int frames) {
    if (!captureFrames(frames))
        return 1;
    state::State().LibraryOpen = true;  // the camera object closes it
    state::TLumoregistry &reg = state::Lumoreg();
    reg.Finfo = 1;  // as the first run sets it
    reg.FSIZE = 12;
    reg.dbon = false;
    auto owned = std::make_unique<camera::TSonOfLumoCam>(1);
    camera::TSonOfLumoCam &cam = *owned;
    cam.ModelType = 0;
    cam.SetModelDefaults();
    cam.FrameRate = 500;
    cam.Shutter = 1000;
    cam.ApplyMaxWindow();
    cam.SegmentsByCount(1);
    cam.Connected = true;
    camera::SegmentRecord &seg = cam.Segments()[0];
    seg.TriggerBuffer = 1;
    seg.FirstFrame = 0;
    seg.LastFrame = frames - 1;
    seg.Recorded = 1;
    camera::Cameras()[0] = std::move(owned);

    window::MainWindowParts form;
    form.Image1 = new platform::ImageView;
    form.setCentralWidget(form.Image1);
    form.resize(760, 560);
    form.show();
    QProgressBar progress;
    QTemporaryDir dir(QDir::tempPath() + "/tarvo-seq-bench-XXXXXX");

    std::printf("%d frames of %d x %d as BMP files (%.0f MiB each run)\n", frames, kWidth, kHeight,
                double(kWidth) * kHeight * 3 * frames / (1024.0 * 1024.0));
    const int defaultPause = saveout::SequenceFramePause();
    for (int pause : {defaultPause, 0}) {
        saveout::SetSequenceFramePause(pause);
        saveout::SaveRequest request;
        request.camera = &cam;
        request.first = 0;
        request.last = frames - 1;
        request.quiet = true;
        request.output = QSize(kWidth, kHeight);
        request.preview = form.Image1;
        request.progress = &progress;
        request.name = dir.filePath(QString("shot%1ms-").arg(pause));
        ::sync();
        const auto t0 = Clock::now();
        const saveout::SaveOutcome outcome =
            saveout::SaveFrameRange(form, request, saveout::ImageType::Bmp);
        ::sync();  // what the save wrote is on the disk
        const double seconds = secondsSince(t0);
        const int written =
            QDir(dir.path()).entryList({QString("shot%1ms-*.bmp").arg(pause)}, QDir::Files).size();
        for (const QString &f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
        if (outcome != saveout::SaveOutcome::Saved || written != frames) {
            std::fprintf(stderr, "the save failed (%d files)\n", written);
            return 1;
        }
        std::printf("pause %2d ms: %6.1f s  %6.1f frames/s  (%.1f s of it pausing)\n", pause,
                    seconds, frames / seconds, pause * frames / 1000.0);
    }
    saveout::SetSequenceFramePause(defaultPause);
    camera::Cameras()[0].reset();
    return 0;
}

int number(const std::vector<std::string> &args, std::size_t i, int fallback) {
    return args.size() > i ? std::max(1, std::atoi(args[i].c_str())) : fallback;
}

const bench::Registration binSaveCommand{
    {"bin-save", "[FRAMES] [ROUNDS]", "raw .BIN save speed against dd writing the same bytes",
     [](const std::vector<std::string> &args) {
         return benchBinSave(number(args, 0, 1000), number(args, 1, 4));
     }}};

const bench::Registration sequenceSaveCommand{{"sequence-save", "[FRAMES]",
                                               "BMP sequence save with and without the 50 ms pause",
                                               [](const std::vector<std::string> &args) {
                                                   return benchSequenceSave(number(args, 0, 1000));
                                               }}};

}  // namespace
