// Opening an FFmpeg encoder for AVI frames: pixel format, quality, key
// frames and threads for one encoder of the compressor list. Shared by the
// writer and the check of which encoders this machine can open.
#pragma once

#include "VideoEncoders.h"

struct AVCodecContext;

namespace platform {

struct EncoderRequest {
    int width = 0;
    int height = 0;
    bool grey = false;  // 8-bit grey frames rather than 24-bit colour
    int timeBaseNum = 1;
    int timeBaseDen = 25;
    int quality = -1;       // the console's 0-10000, negative for the default
    int keyFrameEvery = 0;  // 0: the encoder's own interval
};

// Opens the encoder of info for the request; 0 and *context set, or a
// negative AVERROR. info must have an ffmpegName.
int OpenVideoEncoder(const VideoEncoderInfo &info, const EncoderRequest &request,
                     AVCodecContext **context);

}  // namespace platform
