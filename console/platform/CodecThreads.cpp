/*
 * Chooses FFmpeg threading settings for encoders and decoders from a codec name or from capability
 * flags, together with the core count. With one core, or with a codec not listed, the default
 * single-thread setting is returned.
 */
#include "CodecThreads.h"

extern "C" {
#include <libavutil/cpu.h>
}

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

bool is(const char *name, const char *wanted) {
    return name && std::strcmp(name, wanted) == 0;
}

}  // namespace

int MachineCores() {
    return std::max(1, av_cpu_count());
}

int Ffv1SliceCount(int wanted) {
    int best = 0;
    // Tries grids of v rows by h columns, with h running from v to 2v-1, and keeps the smallest
    // product that reaches wanted; once v*v exceeds that best, no larger grid can be smaller. For
    // wanted 10: 4, 6 and 9 fall short, 3x4 gives 12, and v=4 ends the scan. The result is 0 if no
    // grid up to 32 rows reaches wanted.
    for (int v = 2; v <= 32 && (best == 0 || v * v <= best); ++v)
        for (int h = v; h < 2 * v; ++h)
            if (v * h >= wanted && (best == 0 || v * h < best))
                best = v * h;
    return best;
}

CodecThreading EncoderThreading(const char *encoderName, int cores) {
    CodecThreading t;
    if (cores <= 1)
        return t;
    if (is(encoderName, "ffv1")) {
        // Two slices a core keep every core busy when slices differ in cost.
        t = {ThreadKind::Slices, cores, Ffv1SliceCount(std::max(4, 2 * cores)), 3};
    } else if (is(encoderName, "mjpeg")) {
        t = {ThreadKind::Frames, cores, 0, -99};
    } else if (is(encoderName, "mpeg4")) {
        t = {ThreadKind::Slices, cores, 0, -99};
    } else if (is(encoderName, "libx264")) {
        t = {ThreadKind::Own, cores, 0, -99};
    }
    return t;
}

CodecThreading DecoderThreading(bool hasFrameThreads, bool hasSliceThreads, int cores) {
    CodecThreading t;
    if (cores <= 1)
        return t;
    if (hasFrameThreads)
        t = {ThreadKind::Frames, cores, 0, -99};
    else if (hasSliceThreads)
        t = {ThreadKind::Slices, cores, 0, -99};
    return t;
}

}  // namespace platform
