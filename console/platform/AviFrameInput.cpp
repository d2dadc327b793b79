/*
 * Turns frame bitmaps into what the AVI writer takes: packed bottom-up rows for uncompressed
 * frames, colour tables, and pictures in an encoder's pixel format. EncoderPictureFiller needs
 * prepare before fill: prepare records the size and target and builds a swscale context only for
 * targets other than grey and the two 4:2:0 ranges. fill picks a path from the target and the
 * bitmap's depth: grey levels by table look-up, 8-bit bitmaps expanded to BGR in expanded_, and
 * BGR data passed to fromBgr, which uses BgrToYuv420 or swscale.
 */
#include "AviFrameInput.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace platform {

int DibStride(int width, int bitCount) {
    // Example: width 10 at 24 bits is 240 bits, (240 + 31) / 32 = 8 words, so 32 bytes, of which
    // 30 hold pixels and 2 are padding.
    return ((width * bitCount + 31) / 32) * 4;
}

void PackDibRows(const QImage &bitmap, int bitCount, std::uint8_t *out) {
    const int stride = DibStride(bitmap.width(), bitCount);
    const int used = bitmap.width() * bitCount / 8;
    const int height = bitmap.height();
    for (int y = 0; y < height; ++y) {
        // Source row y lands at row height - 1 - y, so the top row of the bitmap ends up last in
        // out.
        std::uint8_t *row = out + static_cast<std::size_t>(height - 1 - y) * stride;
        std::memcpy(row, bitmap.constScanLine(y), used);
        // The padding bytes are zeroed so every byte of out is defined.
        if (stride > used)
            std::memset(row + used, 0, stride - used);
    }
}

std::array<std::uint32_t, 256> PaletteOf(const QImage &bitmap) {
    std::array<std::uint32_t, 256> palette{};
    // A Grayscale8 image gets an empty table here, so every entry falls back to the grey of its
    // own index.
    const QList<QRgb> table =
        bitmap.format() == QImage::Format_Grayscale8 ? QList<QRgb>() : bitmap.colorTable();
    for (int i = 0; i < 256; ++i)
        palette[i] = i < table.size() ? (table[i] | 0xFF000000u) : qRgb(i, i, i);
    return palette;
}

// An empty table counts as grey.
bool IsGreyTable(const std::vector<QRgb> &table) {
    for (QRgb c : table) {
        if (qRed(c) != qGreen(c) || qBlue(c) != qGreen(c))
            return false;
    }
    return true;
}

EncoderPictureFiller::~EncoderPictureFiller() {
    sws_freeContext(sws_);
    av_frame_free(&source_);
}

int EncoderPictureFiller::prepare(int width, int height, AVPixelFormat target) {
    width_ = width;
    height_ = height;
    target_ = target;
    // For these targets sws_ and source_ stay null; fill never reaches swscale for them.
    if (target == AV_PIX_FMT_GRAY8 || yuvRange())
        return 0;  // filled by table look-up or by BgrToYuv420, no swscale
    sws_ = sws_alloc_context();
    source_ = av_frame_alloc();
    // Whichever of the two was allocated is freed by the destructor.
    if (!sws_ || !source_)
        return AVERROR(ENOMEM);
    av_opt_set_int(sws_, "srcw", width, 0);
    av_opt_set_int(sws_, "srch", height, 0);
    av_opt_set_int(sws_, "src_format", AV_PIX_FMT_BGR24, 0);
    av_opt_set_int(sws_, "dstw", width, 0);
    av_opt_set_int(sws_, "dsth", height, 0);
    av_opt_set_int(sws_, "dst_format", target, 0);
    av_opt_set_int(sws_, "sws_flags", SWS_BICUBIC, 0);
    av_opt_set_int(sws_, "threads", 0, 0);
    // The result is sws_init_context's: 0 or a negative AVERROR.
    return sws_init_context(sws_, nullptr, nullptr);
}

int EncoderPictureFiller::fill(const QImage &bitmap, AVFrame *picture) {
    const bool eightBit = bitmap.depth() == 8;
    if (target_ == AV_PIX_FMT_GRAY8) {
        // Grey levels through the colour table (its green, as every entry
        // of a grey table has the same three values).
        const auto palette = PaletteOf(bitmap);
        std::array<std::uint8_t, 256> level{};
        for (int i = 0; i < 256; ++i)
            level[i] = static_cast<std::uint8_t>(qGreen(palette[i]));
        for (int y = 0; y < height_; ++y) {
            const std::uint8_t *in = bitmap.constScanLine(y);
            std::uint8_t *out =
                picture->data[0] + static_cast<std::ptrdiff_t>(y) * picture->linesize[0];
            if (eightBit) {
                for (int x = 0; x < width_; ++x)
                    out[x] = level[in[x]];
            } else {
                // 24-bit rows take the green byte, offset 1 of each BGR triple.
                for (int x = 0; x < width_; ++x)
                    out[x] = in[3 * x + 1];
            }
        }
        return 0;
    }
    // 24-bit bitmaps go to the converter in place, with the image's own bytesPerLine, which may
    // exceed width * 3.
    if (!eightBit)
        return fromBgr(bitmap.constBits(), static_cast<int>(bitmap.bytesPerLine()), height_,
                       picture);
    const auto palette = PaletteOf(bitmap);
    const int stride = width_ * 3;
    // The vector keeps its capacity, so frames of one size reuse the same memory after the first.
    expanded_.resize(static_cast<std::size_t>(stride) * height_);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t *in = bitmap.constScanLine(y);
        std::uint8_t *out = expanded_.data() + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width_; ++x) {
            const QRgb c = palette[in[x]];
            // Example: palette entry 0xFF102030 is written as bytes 0x30, 0x20, 0x10, that is
            // blue, green, red.
            out[3 * x] = static_cast<std::uint8_t>(qBlue(c));
            out[3 * x + 1] = static_cast<std::uint8_t>(qGreen(c));
            out[3 * x + 2] = static_cast<std::uint8_t>(qRed(c));
        }
    }
    return fromBgr(expanded_.data(), stride, height_, picture);
}

std::optional<YuvRange> EncoderPictureFiller::yuvRange() const {
    if (target_ == AV_PIX_FMT_YUVJ420P)
        return YuvRange::Full;
    if (target_ == AV_PIX_FMT_YUV420P)
        return YuvRange::Video;
    return std::nullopt;
}

int EncoderPictureFiller::fromBgr(const std::uint8_t *bgr, int stride, int height,
                                  AVFrame *picture) {
    if (const auto range = yuvRange()) {
        BgrToYuv420(bgr, stride, width_, height, *range,
                    {picture->data[0], picture->data[1], picture->data[2], picture->linesize[0],
                     picture->linesize[1], picture->linesize[2]});
        return 0;
    }
    // The converter takes the bitmap's own memory, referenced rather than
    // copied: the buffer's release does nothing.
    av_frame_unref(source_);
    source_->format = AV_PIX_FMT_BGR24;
    source_->width = width_;
    source_->height = height;
    source_->data[0] = const_cast<std::uint8_t *>(bgr);
    source_->linesize[0] = stride;
    // The empty free callback means the unref below drops the reference without freeing the
    // bitmap's memory.
    source_->buf[0] = av_buffer_create(
        source_->data[0], static_cast<std::size_t>(stride) * height, [](void *, std::uint8_t *) {},
        nullptr, AV_BUFFER_FLAG_READONLY);
    if (!source_->buf[0])
        return AVERROR(ENOMEM);
    const int rc = sws_scale_frame(sws_, picture, source_);
    av_frame_unref(source_);
    // sws_scale_frame may answer a positive count; callers only see 0 or a negative AVERROR.
    return rc < 0 ? rc : 0;
}

}  // namespace platform
