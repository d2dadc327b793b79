// Speed of writing AVI files:
//   avi-write [FRAMES] [ROUNDS] [--keep]
// renders FRAMES (1000) colour frames of 1280 x 1024 from the simulated
// grabber into memory, then times saving them as uncompressed, Motion JPEG
// and FFV1 AVI the way a save does (open, WriteAviFrame per frame, close
// with the flush to the disk). In the same run the ffmpeg program encodes
// the same frames from a raw file with the same codec and settings, and dd
// writes as many bytes as the uncompressed frames; the ratios compare
// frames per second (wall clock and CPU seconds) and bandwidth with
// those, best of ROUNDS (2) runs each. The ffmpeg program is timed twice:
// with its defaults (which thread the FFV1 and Motion JPEG encoders over
// every core, as the console does) and on one thread (-threads 1, the
// speed the console's encoders had before they used the cores). --keep
// leaves the
// uncompressed AVI (over 2 GiB at 1000 frames) for a check with ffprobe.
#include <lumopci.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchCommand.h"
#include "GrabberFrames.h"
#include "platform/FourCC.h"
#include "platform/VideoLibrary.h"
#include "saveout/AviSave.h"
#include "saveout/AviTools.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = bench::kFrameWidth;
constexpr int kHeight = bench::kFrameHeight;
constexpr qint64 kFrameBytes = qint64(kWidth) * kHeight * 3;

double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// User and system seconds of this process (all its threads) or of its
// finished children: the figure that does not depend on what else the
// machine runs.
double cpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

bool writeRaw(const QString &path, const std::vector<QImage> &frames) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QImage &frame : frames) {
        if (file.write(reinterpret_cast<const char *>(frame.constBits()), kFrameBytes) !=
            kFrameBytes)
            return false;
    }
    // On the disk before anything is timed, so its write-back does not
    // slow the first measurement.
    return file.flush() && ::fsync(file.handle()) == 0;
}

// Starts each measurement with nothing waiting to be written back.
void settle() {
    ::sync();
}

// Runs a program to its end; its wall-clock seconds, or a negative number
// when it failed.
double timeProgram(const QString &program, const QStringList &arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto t0 = Clock::now();
    p.start(program, arguments);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return -1;
    }
    return secondsSince(t0);
}

// The save's way: seconds for every frame written and the file closed, or
// a negative number when the save failed.
double saveAvi(const QString &path, std::uint32_t handler, const std::vector<QImage> &frames) {
    const auto t0 = Clock::now();
    saveout::AviSaveRequest request;
    request.path = path;
    request.frameSize = QSize(kWidth, kHeight);
    request.first = 0;
    request.last = static_cast<int>(frames.size()) - 1;
    request.handler = handler;
    request.quality = 10000;
    platform::AviSaveContext context;
    saveout::OpenAviSave(context, request);
    for (int k = 0; k < static_cast<int>(frames.size()); ++k) {
        if (saveout::WriteAviFrame(context.file.get(), frames[k], k) != 0)
            break;
    }
    if (saveout::CloseAviSave(context, saveout::AviSaveEnd::Finish) !=
        saveout::AviSaveOutcome::Saved)
        return -1;
    return secondsSince(t0);
}

struct Codec {
    const char *label;
    std::uint32_t handler;
    QStringList ffmpegCodec;  // the ffmpeg program's options for the same settings
};

// The best of `rounds` timings (a negative one, a failure, wins).
double best(double a, double b) {
    if (a < 0 || b < 0)
        return std::min(a, b);
    return a == 0 ? b : std::min(a, b);
}

int benchAviWrite(int count, int rounds, bool keep) {
    platform::VideoLibraryStart();  // quiet, as in the console
    std::vector<QImage> frames;
    frames.reserve(count);
    std::printf("rendering %d frames of %d x %d from the simulated grabber...\n", count, kWidth,
                kHeight);
    if (!bench::RenderGrabberFrames(count, frames))
        return 1;
    QTemporaryDir dir(QDir::tempPath() + "/tarvo-avi-bench-XXXXXX");
    dir.setAutoRemove(!keep);
    const QString raw = dir.filePath("frames.bgr");
    if (!writeRaw(raw, frames)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(raw));
        return 1;
    }
    const double mib = double(kFrameBytes) * count / (1024.0 * 1024.0);
    std::printf("%d frames, %.0f MiB of pixels, best of %d rounds; files in %s\n\n", count, mib,
                rounds, qPrintable(dir.path()));

    const std::vector<Codec> codecs = {
        {"uncompressed", platform::kFourCCDib, {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}},
        {"Motion JPEG",
         platform::MakeFourCC("MJPG"),
         {"-c:v", "mjpeg", "-q:v", "2", "-pix_fmt", "yuvj420p"}},
        {"FFV1", platform::MakeFourCC("FFV1"), {"-c:v", "ffv1", "-g", "1", "-pix_fmt", "bgr0"}},
    };
    // Rounds alternate between the writers, so neither always meets memory
    // or a disk the other has just warmed.
    std::vector<double> ours(codecs.size()), theirs(codecs.size()), theirsOneThread(codecs.size());
    std::vector<double> ourCpu(codecs.size()), theirCpu(codecs.size());
    std::vector<qint64> ourBytes(codecs.size()), theirBytes(codecs.size());
    double dd = 0;
    const QString ddFile = dir.filePath("dd.bin");
    const QString ffmpegFile = dir.filePath("ffmpeg.avi");
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t c = 0; c < codecs.size(); ++c) {
            const Codec &codec = codecs[c];
            const bool last = round == rounds - 1;
            const QString ourFile = dir.filePath(
                QString("tarvo-%1.avi").arg(platform::FourCCText(codec.handler).trimmed()));
            if (codec.handler == platform::kFourCCDib) {
                settle();
                dd = best(dd, timeProgram("dd", {"if=/dev/zero", "of=" + ddFile,
                                                 QString("bs=%1").arg(kFrameBytes),
                                                 QString("count=%1").arg(count), "conv=fdatasync",
                                                 "status=none"}));
                QFile::remove(ddFile);
            }
            settle();
            const double cpu0 = cpuSeconds(RUSAGE_SELF);
            ours[c] = best(ours[c], saveAvi(ourFile, codec.handler, frames));
            ourCpu[c] = best(ourCpu[c], cpuSeconds(RUSAGE_SELF) - cpu0);
            ourBytes[c] = QFileInfo(ourFile).size();
            if (!(keep && last && codec.handler == platform::kFourCCDib))
                QFile::remove(ourFile);
            QStringList args = {"-y",    "-v",       "error",
                                "-f",    "rawvideo", "-pix_fmt",
                                "bgr24", "-s",       QString("%1x%2").arg(kWidth).arg(kHeight),
                                "-r",    "25",       "-i",
                                raw};
            args += codec.ffmpegCodec;
            // Seconds of the ffmpeg program writing the file with `extra`
            // options, negative when it failed. It does not flush its file to
            // the disk; sync does, as the console's writer does when it
            // closes the file.
            auto timeFfmpeg = [&](const QStringList &extra) {
                settle();
                const auto t0 = Clock::now();
                const bool ran =
                    timeProgram("ffmpeg", args + extra + QStringList{ffmpegFile}) >= 0 &&
                    timeProgram("sync", {ffmpegFile}) >= 0;
                const double seconds = ran ? secondsSince(t0) : -1;
                theirBytes[c] = QFileInfo(ffmpegFile).size();
                QFile::remove(ffmpegFile);
                return seconds;
            };
            const double childCpu0 = cpuSeconds(RUSAGE_CHILDREN);
            theirs[c] = best(theirs[c], timeFfmpeg({}));
            theirCpu[c] = best(theirCpu[c], cpuSeconds(RUSAGE_CHILDREN) - childCpu0);
            theirsOneThread[c] = best(theirsOneThread[c], timeFfmpeg({"-threads", "1"}));
            if (ours[c] < 0 || theirs[c] < 0 || theirsOneThread[c] < 0 || dd < 0) {
                std::fprintf(stderr, "%s: a save failed\n", codec.label);
                return 1;
            }
        }
    }
    QFile::remove(raw);

    std::printf("%-13s %9s %10s %6s %10s %10s %6s %12s %6s\n", "codec", "tarvo fps", "ffmpeg fps",
                "ratio", "tarvo CPU", "ffmpeg CPU", "ratio", "ffmpeg 1 thr", "ratio");
    for (std::size_t c = 0; c < codecs.size(); ++c)
        std::printf("%-13s %9.1f %10.1f %5.2fx %9.1fs %9.1fs %5.2fx %12.1f %5.2fx\n",
                    codecs[c].label, count / ours[c], count / theirs[c], theirs[c] / ours[c],
                    ourCpu[c], theirCpu[c], theirCpu[c] / ourCpu[c], count / theirsOneThread[c],
                    theirsOneThread[c] / ours[c]);
    std::printf("\nwall seconds and file bytes:\n");
    for (std::size_t c = 0; c < codecs.size(); ++c)
        std::printf("%-13s tarvo %.2f s, %lld bytes; ffmpeg %.2f s, %lld bytes\n", codecs[c].label,
                    ours[c], static_cast<long long>(ourBytes[c]), theirs[c],
                    static_cast<long long>(theirBytes[c]));
    std::printf(
        "\n%-13s %.0f MiB/s tarvo uncompressed, %.0f MiB/s dd (same bytes, flushed): "
        "%.2fx\n",
        "bandwidth", mib / ours[0], mib / dd, dd / ours[0]);
    if (keep)
        std::printf("kept: %s\n", qPrintable(dir.filePath("tarvo-DIB.avi")));
    return 0;
}

const bench::Registration aviWriteCommand{
    {"avi-write", "[FRAMES] [ROUNDS] [--keep]",
     "AVI save speed (uncompressed, MJPEG, FFV1) against ffmpeg and dd",
     [](const std::vector<std::string> &args) {
         std::vector<int> numbers;
         bool keep = false;
         for (const std::string &a : args) {
             if (a == "--keep")
                 keep = true;
             else
                 numbers.push_back(std::max(1, std::atoi(a.c_str())));
         }
         return benchAviWrite(numbers.size() > 0 ? numbers[0] : 1000,
                              numbers.size() > 1 ? numbers[1] : 2, keep);
     }}};

}  // namespace
