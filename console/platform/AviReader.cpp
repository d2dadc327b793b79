#include "AviReader.h"

#include "CodecThreads.h"
#include "VideoLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

namespace platform {

namespace {

void setError(QString *error, const QString &text) {
    if (error)
        *error = text;
}

// Frames further ahead than this are reached by seeking even when no key
// frame lies between, so a jump never decodes a long stretch.
constexpr int kMaxDecodeAhead = 250;

}  // namespace

struct AviReader::Impl {
    AVFormatContext *format = nullptr;
    AVCodecContext *decoder = nullptr;
    AVStream *stream = nullptr;
    AVPacket *packet = nullptr;
    AVFrame *frame = nullptr;
    SwsContext *scaler = nullptr;
    int streamIndex = -1;
    int width = 0, height = 0, count = 0;
    int announced = 0;  // the frame count the header gives, 0 when none
    // Timestamps of the first frame shown and of the first packet stored;
    // they differ by the decoder's delay when frames are reordered.
    std::int64_t ptsBase = 0;
    std::int64_t dtsBase = 0;
    AVRational frameDuration{1, 25};  // in seconds
    // The decoder's position: the index of the frame it gave out last, -1
    // after a seek until it gives one; whether the file is read to its end
    // (the decoder was told so and still gives the frames it holds back);
    // whether the decoder has given out its last frame.
    int decodedIndex = -1;
    bool drained = false;
    bool finished = false;
    // The colour table of 8-bit frames, from the stream format. The demuxer
    // hands it only with the first packet it ever reads, which opening the
    // file uses up; the decoder is given it again after every seek.
    std::array<std::uint8_t, AVPALETTE_SIZE> palette{};
    bool hasPalette = false;
    bool paletteDue = false;
    // The last picture handed out.
    QImage cached;
    int cachedIndex = -1;
    // The picture handed out before it, whose memory the next frame reuses
    // once nobody else holds it: a fresh picture of a few megabytes a frame
    // costs the kernel's page clearing on every frame of a review.
    QImage spare;
    int seeks = 0;

    ~Impl() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }

    // Frame n's decoding timestamp, the demuxer's index counts in these.
    std::int64_t indexToDts(int n) const {
        return dtsBase + av_rescale_q(n, frameDuration, stream->time_base);
    }
    int tsToIndex(std::int64_t ts, std::int64_t base) const {
        const std::int64_t n =
            av_rescale_q_rnd(ts - base, stream->time_base, frameDuration, AV_ROUND_NEAR_INF);
        return n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : static_cast<int>(n);
    }

    // The frame index of the key frame at or before frame n, from the
    // demuxer's index; -1 when unknown. A key frame stored as the k-th
    // packet is shown as frame k: frames before it in the file are all shown
    // before it.
    int keyFrameBefore(int n) const {
        const AVIndexEntry *e =
            avformat_index_get_entry_from_timestamp(stream, indexToDts(n), AVSEEK_FLAG_BACKWARD);
        return e ? tsToIndex(e->timestamp, dtsBase) : -1;
    }

    bool seekTo(int n, QString *error) {
        ++seeks;
        const int rc =
            av_seek_frame(format, streamIndex, indexToDts(std::max(n, 0)), AVSEEK_FLAG_BACKWARD);
        if (rc < 0) {
            // Some files seek only by position; the start always works.
            if (avformat_seek_file(format, streamIndex, INT64_MIN, dtsBase, dtsBase, 0) < 0) {
                setError(error,
                         QStringLiteral("Cannot seek in the video: ") + VideoLibraryErrorText(rc));
                return false;
            }
        }
        avcodec_flush_buffers(decoder);
        decodedIndex = -1;
        drained = false;
        finished = false;
        paletteDue = hasPalette;
        return true;
    }

    // The index of the frame the decoder gave out.
    int indexOfFrame() const {
        std::int64_t ts = frame->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE)
            ts = frame->pts;
        if (ts == AV_NOPTS_VALUE)
            ts = frame->pkt_dts;
        if (ts == AV_NOPTS_VALUE)
            return decodedIndex + 1;
        return tsToIndex(ts, ptsBase);
    }

    // Feeds the decoder the next packet of the stream (or the end of the
    // file); false when there is nothing more to feed.
    bool feed() {
        if (drained)
            return false;
        for (;;) {
            const int rc = av_read_frame(format, packet);
            if (rc < 0) {
                drained = true;
                avcodec_send_packet(decoder, nullptr);
                return true;
            }
            const bool ours = packet->stream_index == streamIndex;
            if (ours) {
                givePalette();
                // A damaged packet is passed over; the frame it held is then
                // missing and its successor shows that.
                avcodec_send_packet(decoder, packet);
            }
            av_packet_unref(packet);
            if (ours)
                return true;
        }
    }

    // The first packet after a seek carries the colour table, unless it
    // brings one of its own (a palette change in the file).
    void givePalette() {
        if (!paletteDue)
            return;
        paletteDue = false;
        if (av_packet_get_side_data(packet, AV_PKT_DATA_PALETTE, nullptr))
            return;
        if (std::uint8_t *side =
                av_packet_new_side_data(packet, AV_PKT_DATA_PALETTE, AVPALETTE_SIZE))
            std::memcpy(side, palette.data(), AVPALETTE_SIZE);
    }

    // The colour table at the end of the stream format of an 8-bit video,
    // as the AVI demuxer finds it (before a "BottomUp" tag some writers add).
    void takePalette(const AVCodecParameters &par) {
        if (par.bits_per_coded_sample <= 0 || par.bits_per_coded_sample > 8 ||
            par.extradata_size <= 0 || !par.extradata)
            return;
        static constexpr char kBottomUp[] = "BottomUp";
        int end = par.extradata_size;
        if (end >= 9 && std::memcmp(par.extradata + end - 9, kBottomUp, 9) == 0)
            end -= 9;
        const int bytes = std::min(end, (1 << par.bits_per_coded_sample) * 4);
        if (bytes <= 0)
            return;
        const std::uint8_t *from = par.extradata + end - bytes;
        for (int i = 0; i < bytes / 4; ++i) {
            // Stored blue, green, red, unused; the decoder takes opaque ARGB.
            const std::uint32_t bgr = std::uint32_t(from[4 * i]) |
                                      std::uint32_t(from[4 * i + 1]) << 8 |
                                      std::uint32_t(from[4 * i + 2]) << 16;
            const std::uint32_t argb = 0xFF000000u | bgr;
            std::memcpy(palette.data() + 4 * i, &argb, 4);
        }
        hasPalette = true;
    }

    // Reads every packet of the stream from the start: the whole ones are
    // the frames that can be shown. For a file whose index is missing or
    // damaged (a file cut short loses it with its end). -1 when the start
    // cannot be reached.
    int countWholePackets() {
        if (avformat_seek_file(format, streamIndex, INT64_MIN, dtsBase, dtsBase, 0) < 0 &&
            av_seek_frame(format, streamIndex, dtsBase, AVSEEK_FLAG_BACKWARD) < 0)
            return -1;
        int whole = 0;
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == streamIndex) {
                // The last packet of a cut file is read short and marked so.
                if (packet->flags & AV_PKT_FLAG_CORRUPT) {
                    av_packet_unref(packet);
                    break;
                }
                ++whole;
            }
            av_packet_unref(packet);
        }
        return whole;
    }

    // The timestamp of the first frame the decoder gives; false when none
    // comes out of the first packets.
    bool firstFrameTimestamp(std::int64_t &ts) {
        for (int fed = 0; fed < 64;) {
            const int rc = avcodec_receive_frame(decoder, frame);
            if (rc == 0) {
                std::int64_t t = frame->best_effort_timestamp;
                if (t == AV_NOPTS_VALUE)
                    t = frame->pts;
                av_frame_unref(frame);
                if (t == AV_NOPTS_VALUE)
                    return false;
                ts = t;
                return true;
            }
            if (rc == AVERROR_EOF || !feed())
                return false;
            ++fed;  // wanting input, or a fault on one frame: feed on
        }
        return false;
    }

    bool convert(int n, QImage &picture, QString *error) {
        if (frame->width != width || frame->height != height) {
            setError(error,
                     QStringLiteral("Frame %1 has a size of %2 x %3, not the video's %4 x %5.")
                         .arg(n)
                         .arg(frame->width)
                         .arg(frame->height)
                         .arg(width)
                         .arg(height));
            return false;
        }
        if ((frame->flags & AV_FRAME_FLAG_CORRUPT) || frame->decode_error_flags) {
            setError(error, QStringLiteral("Frame %1 of the video is damaged.").arg(n));
            return false;
        }
        scaler =
            sws_getCachedContext(scaler, width, height, AVPixelFormat(frame->format), width, height,
                                 AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) {
            setError(error,
                     QStringLiteral("Frame %1 has a picture format that cannot be shown.").arg(n));
            return false;
        }
        QImage out;
        if (spare.isDetached() && spare.size() == QSize(width, height) &&
            spare.format() == QImage::Format_BGR888)
            out = std::exchange(spare, QImage());
        else
            out = QImage(width, height, QImage::Format_BGR888);
        if (out.isNull()) {
            setError(error, QStringLiteral("Not enough memory for frame %1.").arg(n));
            return false;
        }
        uint8_t *dst[4] = {out.bits(), nullptr, nullptr, nullptr};
        int dstStride[4] = {static_cast<int>(out.bytesPerLine()), 0, 0, 0};
        if (sws_scale(scaler, frame->data, frame->linesize, 0, height, dst, dstStride) != height) {
            setError(error, QStringLiteral("Frame %1 could not be converted.").arg(n));
            return false;
        }
        spare = std::exchange(cached, out);
        picture = out;
        cachedIndex = n;
        return true;
    }

    // Decodes forward from the decoder's position until frame n comes out;
    // `reached` says whether it came out (and then could not be shown).
    bool reached = false;
    bool decodeUntil(int n, QImage &picture, QString *error) {
        reached = false;
        for (;;) {
            const int rc = avcodec_receive_frame(decoder, frame);
            if (rc == 0) {
                const int index = indexOfFrame();
                decodedIndex = index;
                if (index == n) {
                    reached = true;
                    const bool ok = convert(n, picture, error);
                    av_frame_unref(frame);
                    return ok;
                }
                av_frame_unref(frame);
                if (index > n) {
                    setError(error,
                             QStringLiteral("Frame %1 is missing or damaged in the video.").arg(n));
                    return false;
                }
                continue;
            }
            if (rc == AVERROR_EOF) {
                finished = true;
                break;
            }
            // Wanting input, or a decoding fault on one frame: feed on.
            if (!feed())
                break;
        }
        setError(error, QStringLiteral("The video ends before frame %1: the file is cut short or "
                                       "damaged.")
                            .arg(n));
        return false;
    }
};

AviReader::AviReader(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
AviReader::~AviReader() = default;

std::unique_ptr<AviReader> AviReader::Open(const QString &path, QString *error) {
    auto d = std::make_unique<Impl>();
    // Only the AVI demuxer, and only plain files: a file never makes the
    // library open other files or network addresses.
    const AVInputFormat *avi = av_find_input_format("avi");
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int rc = avformat_open_input(&d->format, path.toUtf8().constData(), avi, &options);
    av_dict_free(&options);
    if (rc < 0) {
        setError(error, QStringLiteral("Cannot open the video: ") + VideoLibraryErrorText(rc));
        return nullptr;
    }
    rc = avformat_find_stream_info(d->format, nullptr);
    if (rc < 0) {
        setError(error, QStringLiteral("Cannot read the video: ") + VideoLibraryErrorText(rc));
        return nullptr;
    }
    const AVCodec *codec = nullptr;
    rc = av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (rc < 0 || !codec) {
        setError(error, rc == AVERROR_DECODER_NOT_FOUND
                            ? QStringLiteral("The video's compression cannot be decoded here.")
                            : QStringLiteral("The file holds no video stream."));
        return nullptr;
    }
    d->streamIndex = rc;
    d->stream = d->format->streams[rc];
    for (unsigned i = 0; i < d->format->nb_streams; ++i)
        if (int(i) != d->streamIndex)
            d->format->streams[i]->discard = AVDISCARD_ALL;

    const AVCodecParameters *par = d->stream->codecpar;
    d->width = par->width;
    d->height = par->height;
    if (d->width <= 0 || d->height <= 0 ||
        av_image_check_size(unsigned(d->width), unsigned(d->height), 0, nullptr) < 0) {
        setError(error, QStringLiteral("The video has no valid frame size."));
        return nullptr;
    }
    d->decoder = avcodec_alloc_context3(codec);
    if (!d->decoder || avcodec_parameters_to_context(d->decoder, par) < 0) {
        setError(error, QStringLiteral("Cannot set up the video's decoder."));
        return nullptr;
    }
    // FFmpeg's threads on every core: lossless codecs like FFV1 decode a
    // large frame far slower than one play interval on one core. Frame
    // threads give pictures out later than their packets go in; each is
    // found by its timestamp.
    const CodecThreading threading =
        DecoderThreading(codec->capabilities & AV_CODEC_CAP_FRAME_THREADS,
                         codec->capabilities & AV_CODEC_CAP_SLICE_THREADS, MachineCores());
    d->decoder->thread_count = threading.threads;
    d->decoder->thread_type =
        threading.kind == ThreadKind::Frames ? FF_THREAD_FRAME : FF_THREAD_SLICE;
    rc = avcodec_open2(d->decoder, codec, nullptr);
    if (rc < 0) {
        setError(error,
                 QStringLiteral("Cannot open the video's decoder: ") + VideoLibraryErrorText(rc));
        return nullptr;
    }
    d->packet = av_packet_alloc();
    d->frame = av_frame_alloc();
    if (!d->packet || !d->frame) {
        setError(error, QStringLiteral("Not enough memory to read the video."));
        return nullptr;
    }

    AVRational rate = d->stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = d->stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = av_inv_q(d->stream->time_base);
    if (rate.num <= 0 || rate.den <= 0)
        rate = AVRational{25, 1};
    d->frameDuration = av_inv_q(rate);
    if (d->stream->time_base.num <= 0 || d->stream->time_base.den <= 0) {
        setError(error, QStringLiteral("The video has no valid time base."));
        return nullptr;
    }
    if (const AVIndexEntry *first = avformat_index_get_entry(d->stream, 0))
        d->dtsBase = first->timestamp;
    else if (d->stream->start_time != AV_NOPTS_VALUE)
        d->dtsBase = d->stream->start_time;

    d->takePalette(*par);
    d->paletteDue = d->hasPalette;

    // The demuxer's index lists the frames really in the file. An index
    // shorter than the header's count is missing or damaged (a file cut
    // short loses it with its end): the frames are then counted by reading
    // the file through.
    d->announced = d->stream->nb_frames > 0 && d->stream->nb_frames <= INT_MAX
                       ? static_cast<int>(d->stream->nb_frames)
                       : 0;
    std::int64_t count = avformat_index_get_entries_count(d->stream);
    if (count < d->announced || count <= 0)
        count = d->countWholePackets();
    if (count <= 0 || count > INT_MAX) {
        setError(error, QStringLiteral("The video holds no frames."));
        return nullptr;
    }
    d->count = static_cast<int>(count);
    // find_stream_info read ahead: start decoding from the beginning. The
    // first frame shown gives the timestamp of frame 0.
    if (!d->seekTo(0, error))
        return nullptr;
    d->ptsBase = d->dtsBase;
    if (d->firstFrameTimestamp(d->ptsBase)) {
        if (!d->seekTo(0, error))
            return nullptr;
    }
    d->seeks = 0;
    return std::unique_ptr<AviReader>(new AviReader(std::move(d)));
}

int AviReader::width() const {
    return d->width;
}
int AviReader::height() const {
    return d->height;
}
int AviReader::frameCount() const {
    return d->count;
}
int AviReader::framesAnnounced() const {
    return d->announced;
}
bool AviReader::endsEarly() const {
    return d->count < d->announced;
}
double AviReader::frameRate() const {
    return d->frameDuration.num > 0 ? av_q2d(av_inv_q(d->frameDuration)) : 0.0;
}
QString AviReader::codecName() const {
    return QString::fromLatin1(avcodec_get_name(d->stream->codecpar->codec_id));
}
int AviReader::seeks() const {
    return d->seeks;
}

bool AviReader::ReadFrame(int n, QImage &picture, QString *error) {
    if (n < 0 || n >= d->count) {
        setError(
            error,
            QStringLiteral("Frame %1 is not in the video (0 to %2).").arg(n).arg(d->count - 1));
        return false;
    }
    if (n == d->cachedIndex) {
        picture = d->cached;
        return true;
    }
    // Decoding on from where the decoder stands is cheaper than a seek when
    // the frame lies ahead and no key frame lies between. At the end of the
    // file the decoder, once told so, still gives the frames it held back
    // (reordered B-frames): those are taken from it, not sought again.
    const int at = d->decodedIndex;
    const bool ahead = at >= 0 && n > at && n - at <= kMaxDecodeAhead && !d->finished;
    const bool forward = ahead && (n == at + 1 || d->keyFrameBefore(n) <= at);
    if (forward)
        return d->decodeUntil(n, picture, error);
    // A seek that lands after the frame, or from whose key frame the frame
    // cannot be decoded (B-frames shown before their key frame refer back
    // to frames before it), is retried from an earlier key frame.
    int target = n;
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!d->seekTo(target, error))
            return false;
        if (d->decodeUntil(n, picture, error))
            return true;
        if (d->reached || target == 0)
            return false;
        const int key = d->keyFrameBefore(target);
        target = std::max(0, (key >= 0 && key < target ? key : target) - 1);
    }
    return false;
}

}  // namespace platform
