/*
 * Lists the console's encoders, keeps those that actually open on this machine, and opens an
 * FFmpeg encoder context for a request. OpenVideoEncoder takes the pixel format, threading,
 * key-frame interval and quality from the encoder's entry and the request. The availability check
 * calls it with a 64 x 64 probe, and AvailableVideoEncoders caches the result for the life of the
 * process. FindVideoEncoder searches that cached list.
 */
#include "VideoEncoders.h"

#include "CodecThreads.h"
#include "FourCC.h"
#include "VideoEncoderSetup.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <string>

namespace platform {

namespace {

// Every encoder the console offers, in the order of the compressor list.
std::vector<VideoEncoderInfo> knownEncoders() {
    return {
        {kFourCCDib, "Full Frames (Uncompressed)", "Uncompressed", nullptr, QualityScale::None,
         true, true},
        {MakeFourCC("MJPG"), "Motion JPEG", "Motion JPEG", "mjpeg", QualityScale::QScale, true,
         false},
        {MakeFourCC("FFV1"), "FFV1 (lossless)", "FFV1 lossless", "ffv1", QualityScale::None, true,
         true},
        {MakeFourCC("FMP4"), "MPEG-4 Part 2", "MPEG-4 Part 2", "mpeg4", QualityScale::QScale, false,
         false},
        {MakeFourCC("H264"), "H.264 (x264)", "H.264 x264", "libx264", QualityScale::Crf, false,
         false},
    };
}

// An encoder counts as present only when it opens: a name known to the
// library may still lack its hardware or external library.
bool opens(const VideoEncoderInfo &info) {
    // The uncompressed entry has no FFmpeg encoder and is always listed.
    if (!info.ffmpegName)
        return true;
    EncoderRequest request;
    request.width = 64;
    request.height = 64;
    AVCodecContext *context = nullptr;
    const int rc = OpenVideoEncoder(info, request, &context);
    // Freed whether or not the open worked; OpenVideoEncoder leaves the context null on failure.
    avcodec_free_context(&context);
    return rc >= 0;
}

void applyThreading(AVCodecContext *c, const CodecThreading &t, const EncoderRequest &request) {
    c->thread_count = t.threads;
    switch (t.kind) {
        case ThreadKind::Slices:
            c->thread_type = FF_THREAD_SLICE;
            break;
        case ThreadKind::Frames:
            c->thread_type = FF_THREAD_FRAME;
            break;
        case ThreadKind::None:
        case ThreadKind::Own:
            break;
    }
    // Slices need a few pixels each way; tiny pictures keep the default.
    if (t.slices > 0 && request.width >= 64 && request.height >= 64) {
        c->slices = t.slices;
        c->level = t.level;
    }
}

AVPixelFormat pixelFormatFor(const VideoEncoderInfo &info, bool grey) {
    // info.ffmpegName must be set here, as OpenVideoEncoder requires.
    const std::string name = info.ffmpegName;
    if (name == "mjpeg")
        return AV_PIX_FMT_YUVJ420P;
    if (name == "ffv1")
        return grey ? AV_PIX_FMT_GRAY8 : AV_PIX_FMT_BGR0;
    // MPEG-4 and x264 take planar 4:2:0.
    return AV_PIX_FMT_YUV420P;
}

}  // namespace

// Maps the console's scale onto the encoder's, where lower is better: qscale runs from 2 to 31 and
// CRF from 10 to 40, rounded to the nearest value. Quality 7500 gives worse 2500, so qscale is 2 +
// (72500 + 5000) / 10000 = 9 and CRF is 10 + (75000 + 5000) / 10000 = 18.
EncoderQuality MapQuality(QualityScale scale, int quality) {
    if (quality < 0)
        quality = kDefaultVideoQuality;
    // Values above the maximum are clamped; negative values take the default above.
    quality = std::min(quality, kMaxVideoQuality);
    const int worse = kMaxVideoQuality - quality;  // 0 (best) to 10000
    switch (scale) {
        case QualityScale::QScale:
            return {scale, 2 + (worse * 29 + kMaxVideoQuality / 2) / kMaxVideoQuality};
        case QualityScale::Crf:
            return {scale, 10 + (worse * 30 + kMaxVideoQuality / 2) / kMaxVideoQuality};
        case QualityScale::None:
            break;
    }
    return {QualityScale::None, 0};
}

int OpenVideoEncoder(const VideoEncoderInfo &info, const EncoderRequest &request,
                     AVCodecContext **context) {
    *context = nullptr;
    const AVCodec *codec = avcodec_find_encoder_by_name(info.ffmpegName);
    if (!codec)
        return AVERROR_ENCODER_NOT_FOUND;
    const std::string name = info.ffmpegName;
    // x264 refuses odd sizes for 4:2:0 pictures, and the library loses its
    // settings' memory when it does: refuse them before opening it.
    if (name == "libx264" && ((request.width | request.height) & 1))
        return AVERROR(EINVAL);
    AVCodecContext *c = avcodec_alloc_context3(codec);
    if (!c)
        return AVERROR(ENOMEM);
    c->width = request.width;
    c->height = request.height;
    c->pix_fmt = pixelFormatFor(info, request.grey);
    // Full range is declared to match the J pixel format.
    if (c->pix_fmt == AV_PIX_FMT_YUVJ420P)
        c->color_range = AVCOL_RANGE_JPEG;
    c->time_base = AVRational{request.timeBaseNum, request.timeBaseDen};
    // framerate is the inverse of the time base: a time base of 1/25 gives 25 frames per second.
    c->framerate = AVRational{request.timeBaseDen, request.timeBaseNum};
    c->sample_aspect_ratio = AVRational{1, 1};
    // The entry's FourCC becomes the codec tag.
    c->codec_tag = info.fourcc;
    applyThreading(c, EncoderThreading(info.ffmpegName, MachineCores()), request);
    // AVI has no presentation times, so frames go out in display order.
    c->max_b_frames = 0;
    // Intra-only encoders get a key frame on every frame and ignore keyFrameEvery; otherwise 0
    // leaves the encoder's own interval.
    if (info.intraOnly)
        c->gop_size = 1;
    else if (request.keyFrameEvery > 0)
        c->gop_size = request.keyFrameEvery;
    const EncoderQuality q = MapQuality(info.scale, request.quality);
    if (q.scale == QualityScale::QScale) {
        c->flags |= AV_CODEC_FLAG_QSCALE;
        // FF_QP2LAMBDA converts the qscale into the lambda units that global_quality expects.
        c->global_quality = q.value * FF_QP2LAMBDA;
    } else if (q.scale == QualityScale::Crf) {
        // CRF is the encoder's private option, so it is set on priv_data.
        av_opt_set_int(c->priv_data, "crf", q.value, 0);
    }
    const int rc = avcodec_open2(c, codec, nullptr);
    if (rc < 0) {
        avcodec_free_context(&c);
        return rc;
    }
    *context = c;
    return 0;
}

const std::vector<VideoEncoderInfo> &AvailableVideoEncoders() {
    // Built once on first use; C++ makes this static initialisation thread-safe.
    static const std::vector<VideoEncoderInfo> available = [] {
        std::vector<VideoEncoderInfo> list;
        for (const auto &info : knownEncoders()) {
            if (opens(info))
                list.push_back(info);
        }
        return list;
    }();
    return available;
}

const VideoEncoderInfo *FindVideoEncoder(std::uint32_t fourcc) {
    // A FourCC of 0 means uncompressed frames.
    if (fourcc == 0)
        fourcc = kFourCCDib;
    for (const auto &info : AvailableVideoEncoders()) {
        if (info.fourcc == fourcc)
            return &info;
    }
    return nullptr;
}

}  // namespace platform
