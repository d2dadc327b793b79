// Speed of reading AVI files back for review:
//   video-read [FRAMES] [RANDOM]
// saves FRAMES (200) colour frames of 1280 x 1024 from the simulated
// grabber as uncompressed, Motion JPEG and FFV1 AVI with the console's own
// writer, then times fetching frames the way the window does (TAVIinfo,
// frame decoded and turned into the 24-bit picture): every frame in order,
// and RANDOM (200) frames at random positions, with the CPU time of the
// sequential fetches (all threads). In the same run the ffmpeg
// program decodes each file to nothing ("ffmpeg -i file -f null -"), once
// single-threaded and once with its own threads, as the console decodes.
#include <lumopci.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchCommand.h"
#include "GrabberFrames.h"
#include "platform/FourCC.h"
#include "platform/VideoLibrary.h"
#include "saveout/AVIClass.h"
#include "saveout/AviSave.h"
#include "saveout/AviTools.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = bench::kFrameWidth;
constexpr int kHeight = bench::kFrameHeight;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Milliseconds of CPU this process (all its threads) has used: what a
// fetch costs whatever else the machine runs.
double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

bool saveAvi(const QString &path, std::uint32_t handler, const std::vector<QImage> &frames) {
    saveout::AviSaveRequest request;
    request.path = path;
    request.frameSize = QSize(kWidth, kHeight);
    request.first = 0;
    request.last = static_cast<int>(frames.size()) - 1;
    request.handler = handler;
    request.quality = 10000;
    platform::AviSaveContext context;
    saveout::OpenAviSave(context, request);
    for (int k = 0; k < static_cast<int>(frames.size()); ++k)
        if (saveout::WriteAviFrame(context.file.get(), frames[k], k) != 0)
            break;
    return saveout::CloseAviSave(context, saveout::AviSaveEnd::Finish) ==
           saveout::AviSaveOutcome::Saved;
}

double timeProgram(const QString &program, const QStringList &arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto t0 = Clock::now();
    p.start(program, arguments);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return msSince(t0);
}

struct Fetches {
    double totalMs = 0, worstMs = 0, cpuMs = 0;
    int missing = 0;
};

// Fetches the frames in the order given, as the window does.
Fetches fetch(saveout::TAVIinfo &video, const std::vector<int> &order) {
    Fetches f;
    const double cpu0 = cpuMs();
    for (int n : order) {
        const auto t0 = Clock::now();
        video.CurrentFrame = n;
        video.GetVideoFrame();
        const double ms = msSince(t0);
        f.totalMs += ms;
        f.worstMs = std::max(f.worstMs, ms);
        f.missing += video.LastFrameMissing() ? 1 : 0;
    }
    f.cpuMs = cpuMs() - cpu0;
    return f;
}

int benchVideoRead(int count, int randomCount) {
    platform::VideoLibraryStart();
    std::vector<QImage> frames;
    frames.reserve(count);
    std::printf("rendering %d frames of %d x %d from the simulated grabber...\n", count, kWidth,
                kHeight);
    if (!bench::RenderGrabberFrames(count, frames))
        return 1;
    QTemporaryDir dir(QDir::tempPath() + "/tarvo-video-read-XXXXXX");
    struct Codec {
        const char *label;
        std::uint32_t handler;
    };
    const std::vector<Codec> codecs = {{"uncompressed", platform::kFourCCDib},
                                       {"Motion JPEG", platform::MakeFourCC("MJPG")},
                                       {"FFV1", platform::MakeFourCC("FFV1")}};
    std::vector<int> sequential(count);
    for (int i = 0; i < count; ++i)
        sequential[i] = i;
    std::mt19937 random(20261212);
    std::vector<int> jumps(randomCount);
    for (int &n : jumps)
        n = std::uniform_int_distribution<int>(0, count - 1)(random);
    std::vector<std::pair<const char *, double>> sequentialFps;

    std::printf("\n%-13s %32s %21s %17s %17s\n", "", "sequential fetch", "random fetch",
                "ffmpeg 1 thread", "ffmpeg threads");
    std::printf("%-13s %10s %10s %10s %10s %10s %8s %8s %8s %8s\n", "codec", "ms/frame", "CPU ms",
                "worst ms", "ms/frame", "worst ms", "ms/frame", "fps", "ms/frame", "fps");
    for (const Codec &codec : codecs) {
        const QString file =
            dir.filePath(QString("%1.avi").arg(platform::FourCCText(codec.handler).trimmed()));
        if (!saveAvi(file, codec.handler, frames)) {
            std::fprintf(stderr, "%s: the save failed\n", codec.label);
            return 1;
        }
        saveout::TAVIinfo video;
        if (video.Open(file) != 0) {
            std::fprintf(stderr, "%s: %s\n", codec.label, qPrintable(video.Error()));
            return 1;
        }
        const Fetches seq = fetch(video, sequential);
        const Fetches jump = fetch(video, jumps);
        const double one =
            timeProgram("ffmpeg", {"-v", "error", "-threads", "1", "-i", file, "-f", "null", "-"});
        const double many = timeProgram("ffmpeg", {"-v", "error", "-i", file, "-f", "null", "-"});
        if (seq.missing + jump.missing > 0 || one < 0 || many < 0) {
            std::fprintf(stderr, "%s: %d frames missing, ffmpeg %s\n", codec.label,
                         seq.missing + jump.missing, one < 0 || many < 0 ? "failed" : "ran");
            return 1;
        }
        std::printf("%-13s %10.2f %10.2f %10.2f %10.2f %10.2f %8.2f %8.1f %8.2f %8.1f\n",
                    codec.label, seq.totalMs / count, seq.cpuMs / count, seq.worstMs,
                    jump.totalMs / randomCount, jump.worstMs, one / count, count * 1000.0 / one,
                    many / count, count * 1000.0 / many);
        sequentialFps.push_back({codec.label, count * 1000.0 / seq.totalMs});
    }
    std::printf("\nsequential review (frames per second):");
    for (const auto &[label, fps] : sequentialFps)
        std::printf(" %s %.1f;", label, fps);
    std::printf("\n");
    std::printf(
        "\nffmpeg times include its start (about 50 ms per run); one play interval at "
        "the opening rate is 200 ms.\n");
    return 0;
}

const bench::Registration videoReadCommand{
    {"video-read", "[FRAMES] [RANDOM]",
     "AVI frame fetch for review (sequential and random) against ffmpeg decoding",
     [](const std::vector<std::string> &args) {
         const int frames = args.size() > 0 ? std::max(2, std::atoi(args[0].c_str())) : 200;
         const int random = args.size() > 1 ? std::max(1, std::atoi(args[1].c_str())) : 200;
         return benchVideoRead(frames, random);
     }}};

}  // namespace
