/*
 * Writes one video stream into an AVI file through FFmpeg, either as raw DIB frames or through a
 * compressor. The calls must come in order: Create, CreateStream, MakeCompressedStream (an encoder
 * without an FFmpeg name means raw frames), SetFormat (which also writes the header), Write at
 * consecutive positions, and finally Close or Discard. All state lives in Impl. The first failure
 * sticks there: later Writes return it, Close skips its remaining steps, and release then deletes
 * the half-written file. The FFmpeg context writes through the I/O of the AviOutputFile that Impl
 * owns, and that file reports system errors so they take precedence over FFmpeg's generic codes.
 */
#include "AviFile.h"

#include <QFile>

#include "AviFrameInput.h"
#include "AviOutputFile.h"
#include "FourCC.h"
#include "VideoEncoderSetup.h"
#include "VideoEncoders.h"
#include "VideoLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {

namespace {

// The C library's text for a system error number, decoded from the local 8-bit encoding; it
// becomes the failure text of OS errors.
QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

constexpr int kMaxFrameSide = 65535;  // the AVI header keeps sizes in 16 bits

}  // namespace

struct AviFile::Impl {
    std::unique_ptr<AviOutputFile> out;
    AVFormatContext *format = nullptr;
    AVStream *stream = nullptr;
    AviStreamInfo info;
    // Seconds per frame. It stays at 1/25 unless CreateStream is given a usable dwScale/dwRate.
    AVRational timeBase{1, 25};

    bool compressed = false;
    const VideoEncoderInfo *encoder = nullptr;
    AviCompressOptions options;

    bool formatSet = false;
    AviFrameFormat frameFormat;
    bool headerWritten = false;

    // Compressed frames.
    AVCodecContext *codec = nullptr;
    AVFrame *picture = nullptr;
    EncoderPictureFiller filler;
    // Uncompressed frames.
    std::vector<std::uint8_t> dib;
    std::array<std::uint32_t, 256> palette{};
    bool paletteSent = false;

    AVPacket *packet = nullptr;
    // Frames accepted so far, and so also the only position the next Write takes.
    int written = 0;
    // The first failure recorded; fail() never overwrites it, so failure() and failureText()
    // describe the first fault and not the latest one.
    AviResult failure = AVIERR_OK;
    QString failureText;
    // The errno behind the first failure when that failure came from the operating system;
    // otherwise 0.
    int systemError = 0;
    bool closed = false;

    // Reads encoder, which stays null until MakeCompressedStream succeeds; every caller checks
    // compressed or formatSet before reaching it.
    bool uncompressed() const { return !encoder->ffmpegName; }
};

// The output pointer is cleared first, so a failed call leaves the caller with null. The open
// errno is stored even when it is 0 and is mapped in the OpenFile step: EACCES or ENOSPC both give
// AVIERR_FILEOPEN.
AviResult AviFile::Create(const QString &path, std::unique_ptr<AviFile> &file, int *systemError) {
    file.reset();
    auto impl = std::make_unique<Impl>();
    const int error = AviOutputFile::Create(path, impl->out);
    if (systemError)
        *systemError = error;
    if (error)
        return AviResultFromFfmpeg(AviStep::OpenFile, AVERROR(error));
    file.reset(new AviFile(path, std::move(impl)));
    return AVIERR_OK;
}

AviFile::AviFile(QString path, std::unique_ptr<Impl> impl)
    : path_(std::move(path)), d(std::move(impl)) {}

// A file that is dropped without Close counts as failed and is deleted from disk.
AviFile::~AviFile() {
    if (!d->closed)
        release(true);
}

bool AviFile::hasStream() const {
    return d->stream != nullptr;
}

bool AviFile::hasCompressedStream() const {
    return d->compressed;
}

int AviFile::framesWritten() const {
    return d->written;
}

AviResult AviFile::failure() const {
    return d->failure;
}

QString AviFile::failureText() const {
    return d->failureText;
}

int AviFile::systemError() const {
    return d->systemError;
}

// Returns the code it was given even when an earlier failure is kept, so a caller sees why this
// step failed while failure() reports the first fault.
AviResult AviFile::fail(AviResult code, const QString &text) {
    if (d->failure == AVIERR_OK) {
        d->failure = code;
        d->failureText = text;
    }
    return code;
}

// The errno is kept only with the first failure, so systemError() always belongs to the code that
// failure() returns.
AviResult AviFile::failSystem(AviStep step, int error) {
    if (d->failure == AVIERR_OK)
        d->systemError = error;
    return fail(AviResultFromFfmpeg(step, AVERROR(error)), systemText(error));
}

AviResult AviFile::CreateStream(const AviStreamInfo &info) {
    if (d->closed)
        return AVIERR_BADHANDLE;
    // A second stream is refused without being recorded as a failure, so the first stream stays
    // writable.
    if (d->stream)
        return AVIERR_UNSUPPORTED;  // one video stream per file
    // fccType 0 is taken to mean video.
    if (info.fccType != 0 && info.fccType != kFourCCVids)
        return fail(AVIERR_UNSUPPORTED, "Only video streams can be written.");
    int rc = avformat_alloc_output_context2(&d->format, nullptr, "avi", nullptr);
    if (rc < 0)
        return fail(AviResultFromFfmpeg(AviStep::CreateStream, rc), VideoLibraryErrorText(rc));
    // The format context borrows the output file's I/O; release nulls this pointer before freeing
    // the context so that the I/O is not freed twice.
    d->format->pb = d->out->io();
    d->stream = avformat_new_stream(d->format, nullptr);
    if (!d->stream)
        return fail(AVIERR_MEMORY, VideoLibraryErrorText(AVERROR(ENOMEM)));
    d->info = info;
    // The time base is dwScale/dwRate seconds per frame: dwScale 1 and dwRate 30 give 1/30 and an
    // average rate of 30. Both values must be positive and fit in an int, or else 1/25 stays.
    if (info.dwScale > 0 && info.dwRate > 0 &&
        info.dwScale <= static_cast<std::uint32_t>(std::numeric_limits<int>::max()) &&
        info.dwRate <= static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        d->timeBase = AVRational{static_cast<int>(info.dwScale), static_cast<int>(info.dwRate)};
    d->stream->time_base = d->timeBase;
    d->stream->avg_frame_rate = av_inv_q(d->timeBase);
    d->stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    return AVIERR_OK;
}

AviResult AviFile::MakeCompressedStream(const AviCompressOptions &options) {
    if (d->closed || !d->stream)
        return fail(AVIERR_BADHANDLE, "The video stream was not created.");
    if (d->compressed)
        return AVIERR_UNSUPPORTED;
    const VideoEncoderInfo *encoder = FindVideoEncoder(options.fccHandler);
    if (!encoder)
        return fail(AVIERR_NOCOMPRESSOR, QString("No compressor for \"%1\" on this machine.")
                                             .arg(FourCCText(options.fccHandler)));
    // Try the compressor on the stream's frame size, so a compressor that
    // cannot take it is refused here already.
    const int width = d->info.rcFrame.right - d->info.rcFrame.left;
    // The frame size comes from the stream's rectangle. The trial runs only for a named encoder
    // and a positive size, and its context is freed right away; the encoder that is actually used
    // is opened in SetFormat.
    const int height = d->info.rcFrame.bottom - d->info.rcFrame.top;
    if (encoder->ffmpegName && width > 0 && height > 0) {
        EncoderRequest request;
        request.width = width;
        request.height = height;
        request.timeBaseNum = d->timeBase.num;
        request.timeBaseDen = d->timeBase.den;
        request.quality = options.dwQuality;
        AVCodecContext *trial = nullptr;
        const int rc = OpenVideoEncoder(*encoder, request, &trial);
        avcodec_free_context(&trial);
        if (rc < 0)
            return fail(AviResultFromFfmpeg(AviStep::MakeCompressed, rc),
                        VideoLibraryErrorText(rc));
    }
    d->encoder = encoder;
    d->options = options;
    d->compressed = true;
    return AVIERR_OK;
}

// Calling again with the same format succeeds and with a different one gives AVIERR_UNSUPPORTED;
// neither case is recorded as a failure or touches the encoder.
AviResult AviFile::SetFormat(const AviFrameFormat &format) {
    if (d->closed || !d->compressed)
        return fail(AVIERR_BADHANDLE, "The compressed stream was not created.");
    if (d->formatSet)
        return format == d->frameFormat ? AVIERR_OK : AVIERR_UNSUPPORTED;
    const bool eightBit = format.bitCount == 8;
    if (format.width <= 0 || format.height <= 0 || format.width > kMaxFrameSide ||
        format.height > kMaxFrameSide)
        return fail(AVIERR_BADSIZE, QString("A frame of %1 x %2 pixels cannot be written.")
                                        .arg(format.width)
                                        .arg(format.height));
    // The only formats taken are 24 bits per pixel, or 8 bits with a colour table of 1 to 256
    // entries.
    if (!(format.bitCount == 24 ||
          (eightBit && !format.colorTable.empty() && format.colorTable.size() <= 256)))
        return fail(AVIERR_BADFORMAT, "Frames must have 24 bits per pixel, or 8 with colours.");

    AVCodecParameters *par = d->stream->codecpar;
    if (d->uncompressed()) {
        const std::size_t bytes =
            static_cast<std::size_t>(DibStride(format.width, format.bitCount)) * format.height;
        // The limit keeps the chunk size well inside an int, because Write casts the buffer size
        // to int for the packet.
        if (bytes > static_cast<std::size_t>(std::numeric_limits<int>::max() / 2))
            return fail(AVIERR_BADSIZE, "The frame is too large for one AVI chunk.");
        d->dib.resize(bytes);
        par->codec_id = AV_CODEC_ID_RAWVIDEO;
        par->codec_tag = 0;  // BI_RGB: what readers expect of 'DIB ' frames
        par->format = eightBit ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_BGR24;
        par->bits_per_coded_sample = format.bitCount;
        par->width = format.width;
        par->height = format.height;
    } else {
        EncoderRequest request;
        request.width = format.width;
        request.height = format.height;
        // An 8-bit frame whose table IsGreyTable accepts asks the encoder for grey input.
        request.grey = eightBit && IsGreyTable(format.colorTable);
        request.timeBaseNum = d->timeBase.num;
        request.timeBaseDen = d->timeBase.den;
        request.quality = d->options.dwQuality;
        // A key-frame interval is requested only when the flag is set, and it is capped at 100000
        // so that the cast to int cannot overflow.
        if (d->options.dwFlags & AVICOMPRESSF_KEYFRAMES)
            request.keyFrameEvery =
                static_cast<int>(std::min<std::uint32_t>(d->options.dwKeyFrameEvery, 100000));
        int rc = OpenVideoEncoder(*d->encoder, request, &d->codec);
        if (rc < 0)
            return fail(AviResultFromFfmpeg(AviStep::SetFormat, rc), VideoLibraryErrorText(rc));
        rc = avcodec_parameters_from_context(par, d->codec);
        // Each step runs only if all the earlier ones succeeded, and the first negative rc is
        // reported as a SetFormat failure.
        if (rc >= 0) {
            // Set after the parameters are copied from the context, so the stream is tagged with
            // the encoder's fourcc.
            par->codec_tag = d->encoder->fourcc;
            d->picture = av_frame_alloc();
            rc = d->picture ? 0 : AVERROR(ENOMEM);
        }
        if (rc >= 0) {
            d->picture->format = d->codec->pix_fmt;
            d->picture->width = format.width;
            d->picture->height = format.height;
            rc = av_frame_get_buffer(d->picture, 0);
        }
        if (rc >= 0)
            rc = d->filler.prepare(format.width, format.height, d->codec->pix_fmt);
        if (rc < 0)
            return fail(AviResultFromFfmpeg(AviStep::SetFormat, rc), VideoLibraryErrorText(rc));
    }
    // Marked as set before the header is written, so after a header failure a repeated SetFormat
    // does not try again; it only compares the formats.
    d->formatSet = true;
    d->frameFormat = format;
    return writeHeader();
}

// Raw frames get the flipped_raw_rgb option so the muxer stores their rows bottom-up. On failure
// the output file's errno is checked first, so a full disk is reported as a write fault with its
// system error and not as a format fault.
AviResult AviFile::writeHeader() {
    AVDictionary *options = nullptr;
    // Uncompressed rows are stored bottom-up, as in a bitmap file.
    if (d->uncompressed())
        av_dict_set(&options, "flipped_raw_rgb", "1", 0);
    const int rc = avformat_write_header(d->format, &options);
    av_dict_free(&options);
    // Allocated whatever the header outcome; release frees it in either case.
    d->packet = av_packet_alloc();
    if (rc < 0) {
        if (const int error = d->out->systemError())
            return failSystem(AviStep::Write, error);
        return fail(AviResultFromFfmpeg(AviStep::SetFormat, rc), VideoLibraryErrorText(rc));
    }
    if (!d->packet)
        return fail(AVIERR_MEMORY, VideoLibraryErrorText(AVERROR(ENOMEM)));
    d->headerWritten = true;
    return AVIERR_OK;
}

AviResult AviFile::writePacket(AVPacket *packet) {
    // The packet is unreferenced whether the write succeeds or not, so the single shared packet
    // can be reused for the next frame.
    packet->stream_index = d->stream->index;
    const int rc = av_write_frame(d->format, packet);
    av_packet_unref(packet);
    if (rc < 0) {
        if (const int error = d->out->systemError())
            return failSystem(AviStep::Write, error);
        return fail(AviResultFromFfmpeg(AviStep::Write, rc), VideoLibraryErrorText(rc));
    }
    return AVIERR_OK;
}

// Moves every packet the encoder has ready into the file. EAGAIN (it needs more input) and EOF (it
// has been flushed) both end the loop normally. Timestamps are rescaled from the codec's time base
// to the stream's, and for an intra-only encoder every packet is flagged as a key frame.
AviResult AviFile::drainEncoder() {
    for (;;) {
        const int rc = avcodec_receive_packet(d->codec, d->packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return AVIERR_OK;
        if (rc < 0)
            return fail(AviResultFromFfmpeg(AviStep::Write, rc), VideoLibraryErrorText(rc));
        av_packet_rescale_ts(d->packet, d->codec->time_base, d->stream->time_base);
        if (d->encoder->intraOnly)
            d->packet->flags |= AV_PKT_FLAG_KEY;
        if (const AviResult code = writePacket(d->packet))
            return code;
    }
}

AviResult AviFile::Write(int position, const QImage &frame) {
    // A stored failure is returned first, and nothing is written after it.
    if (d->failure)
        return d->failure;
    if (d->closed || !d->compressed)
        return fail(AVIERR_BADHANDLE, "The compressed stream was not created.");
    if (!d->headerWritten)
        return fail(AVIERR_BADFORMAT, "The frame format was not set.");
    // Refusals that leave the file as it is.
    if (position != d->written)
        return AVIERR_BADPARAM;
    AviFrameFormat format;
    if (!FrameFormatOf(frame, format))
        return AVIERR_BADFORMAT;
    if (format.width != d->frameFormat.width || format.height != d->frameFormat.height)
        return AVIERR_BADSIZE;
    if (format.bitCount != d->frameFormat.bitCount)
        return AVIERR_BADFORMAT;

    if (d->uncompressed()) {
        AVPacket *packet = d->packet;
        PackDibRows(frame, format.bitCount, d->dib.data());
        packet->data = d->dib.data();
        packet->size = static_cast<int>(d->dib.size());
        // The position counts frames in timeBase and is rescaled to the stream's time base; each
        // frame lasts exactly one frame period.
        packet->pts = packet->dts = av_rescale_q(position, d->timeBase, d->stream->time_base);
        packet->duration = av_rescale_q(1, d->timeBase, d->stream->time_base);
        packet->flags = AV_PKT_FLAG_KEY;
        if (format.bitCount == 8) {
            const auto palette = PaletteOf(frame);
            // Palette side data goes out with the first 8-bit frame and again only when the
            // palette differs from the one last sent.
            if (!d->paletteSent || palette != d->palette) {
                // The muxer puts the first palette into the stream format
                // and later changes into palette-change chunks.
                std::uint8_t *side =
                    av_packet_new_side_data(packet, AV_PKT_DATA_PALETTE, AVPALETTE_SIZE);
                if (!side)
                    return fail(AVIERR_MEMORY, VideoLibraryErrorText(AVERROR(ENOMEM)));
                std::memcpy(side, palette.data(), AVPALETTE_SIZE);
                d->palette = palette;
                d->paletteSent = true;
            }
        }
        if (const AviResult code = writePacket(packet))
            return code;
    } else {
        // A frame-threaded encoder still holds the last picture: a fresh
        // one, rather than a copy of what is about to be overwritten.
        int rc = 0;
        if (!av_frame_is_writable(d->picture)) {
            const int width = d->picture->width, height = d->picture->height;
            av_frame_unref(d->picture);
            d->picture->format = d->codec->pix_fmt;
            d->picture->width = width;
            d->picture->height = height;
            rc = av_frame_get_buffer(d->picture, 0);
        }
        if (rc >= 0)
            rc = d->filler.fill(frame, d->picture);
        if (rc >= 0) {
            // In frame units: the encoder was opened with the same time base, so drainEncoder's
            // rescale turns this into stream time.
            d->picture->pts = position;
            rc = avcodec_send_frame(d->codec, d->picture);
        }
        if (rc < 0)
            return fail(AviResultFromFfmpeg(AviStep::Write, rc), VideoLibraryErrorText(rc));
        if (const AviResult code = drainEncoder())
            return code;
    }
    // Counted once the frame has been handed over; a compressor may still hold its packet until
    // Close flushes it.
    ++d->written;
    return AVIERR_OK;
}

// A second Close only returns the stored failure. Each step runs only while no failure is
// recorded: the stream check, the fallback format, the encoder flush, the trailer and the output
// file's finish. Release then deletes the file if any of them failed.
AviResult AviFile::Close() {
    if (d->closed)
        return d->failure;
    if (!d->failure && !d->compressed)
        fail(AVIERR_BADHANDLE, "The compressed stream was not created.");
    if (!d->failure && !d->headerWritten) {
        // No frame came: the file still gets its stream format.
        AviFrameFormat format;
        format.width = d->info.rcFrame.right - d->info.rcFrame.left;
        format.height = d->info.rcFrame.bottom - d->info.rcFrame.top;
        // The return value is not needed, because a failure inside SetFormat is recorded by fail()
        // and stops every later step.
        SetFormat(format);
    }
    if (!d->failure && d->codec) {
        // A null frame asks the encoder to flush; drainEncoder then writes its remaining packets.
        const int rc = avcodec_send_frame(d->codec, nullptr);
        if (rc < 0)
            fail(AviResultFromFfmpeg(AviStep::Close, rc), VideoLibraryErrorText(rc));
        else
            drainEncoder();
    }
    if (!d->failure) {
        const int rc = av_write_trailer(d->format);
        if (rc < 0) {
            if (const int error = d->out->systemError())
                failSystem(AviStep::Close, error);
            else
                fail(AviResultFromFfmpeg(AviStep::Close, rc), VideoLibraryErrorText(rc));
        }
    }
    if (!d->failure) {
        // An error from finishing the output file is mapped in the Close step, so ENOSPC here
        // becomes AVIERR_FILEWRITE.
        if (const int error = d->out->finish())
            failSystem(AviStep::Close, error);
    }
    release(d->failure != AVIERR_OK);
    return d->failure;
}

// Ends the file without a trailer and deletes it; once the file is closed this does nothing.
void AviFile::Discard() {
    if (!d->closed)
        release(true);
}

// Frees the codec, picture and packet, then the format context with its borrowed I/O detached, and
// then drops the output file. After this, closed makes every later call return early.
void AviFile::release(bool remove) {
    avcodec_free_context(&d->codec);
    av_frame_free(&d->picture);
    av_packet_free(&d->packet);
    if (d->format) {
        d->format->pb = nullptr;  // the output file owns it
        avformat_free_context(d->format);
        d->format = nullptr;
        d->stream = nullptr;
    }
    d->out.reset();
    d->closed = true;
    if (remove)
        QFile::remove(path_);
}

}  // namespace platform
