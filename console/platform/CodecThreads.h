// How the video layer's encoders and decoders use the machine's cores,
// through FFmpeg's own threading: slice threads where a codec splits a
// picture into independent slices, frame threads where it codes several
// pictures at once. Frame threads delay what comes out (packets of an
// encoder, pictures of a decoder) by up to one frame per thread: the
// writer drains its encoder at the end, and the reader finds each picture
// by its timestamp, never by counting.
#pragma once

namespace platform {

enum class ThreadKind {
    None,    // one thread: the codec has no threading of its own
    Slices,  // FF_THREAD_SLICE
    Frames,  // FF_THREAD_FRAME
    Own,     // the external library's own threads (x264), given a count
};

struct CodecThreading {
    ThreadKind kind = ThreadKind::None;
    int threads = 1;
    int slices = 0;   // slices per picture asked of the encoder, 0 for its own choice
    int level = -99;  // the codec's level (FFV1: its version); -99 for the default
};

// The cores of this machine (at least 1).
int MachineCores();

// For an encoder by libavcodec's name ("ffv1", "mjpeg", "mpeg4", "libx264"):
// - FFV1: version 3 with at least two slices per core (and at least 4),
//   slice threads; every FFV1 decoder since FFmpeg 1.1 reads it, and a
//   sliced file also decodes on several cores.
// - Motion JPEG: frame threads (each picture is coded on its own; the
//   quality is a fixed quantiser, as frame threads need).
// - MPEG-4: slice threads (libavcodec has no frame threads for it).
// - x264: its own frame threads, one per core.
// Others, and a machine of one core: one thread.
CodecThreading EncoderThreading(const char *encoderName, int cores);

// FFV1's slice counts: a grid of h x v slices with v <= h < 2v; the least
// one of at least `wanted` (4, 6, 9, 12, 16, 20, 25, ...).
int Ffv1SliceCount(int wanted);

// For review decoding: frame threads where the decoder has them (H.264,
// MPEG-4), else slice threads (FFV1's slices), one per core.
CodecThreading DecoderThreading(bool hasFrameThreads, bool hasSliceThreads, int cores);

}  // namespace platform
