// Reads AVI files back with tools independent of the writer: ffprobe for
// the stream facts and the ffmpeg program for the decoded pixels. Also
// makes test frames and limits the size of files this process may write.
#pragma once

#include <sys/resource.h>
#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <vector>

namespace videocheck {

struct StreamFacts {
    QString codecName;  // "rawvideo", "mjpeg", ...
    QString codecTag;   // "MJPG", or "[0][0][0][0]" for BI_RGB
    QString pixFmt;
    QString frameRate;  // "25/1"
    int width = 0;
    int height = 0;
    long long headerFrames = -1;   // the frame count the file states
    long long decodedFrames = -1;  // the frames ffprobe could decode
};

// ffprobe's facts of the first video stream; false (and ffprobe's words)
// when it cannot read the file.
inline bool Probe(const QString &path, StreamFacts &facts, QString *error = nullptr) {
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                        "stream=codec_name,codec_tag_string,pix_fmt,width,height,r_frame_rate,"
                        "nb_frames,nb_read_frames",
                        "-of", "default=noprint_wrappers=1", path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    QMap<QString, QString> v;
    for (const QString &line : QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            v[line.left(eq)] = line.mid(eq + 1).trimmed();
    }
    facts.codecName = v.value("codec_name");
    facts.codecTag = v.value("codec_tag_string");
    facts.pixFmt = v.value("pix_fmt");
    facts.frameRate = v.value("r_frame_rate");
    facts.width = v.value("width").toInt();
    facts.height = v.value("height").toInt();
    bool ok = false;
    facts.headerFrames = v.value("nb_frames").toLongLong(&ok);
    if (!ok)
        facts.headerFrames = -1;
    facts.decodedFrames = v.value("nb_read_frames").toLongLong(&ok);
    if (!ok)
        facts.decodedFrames = -1;
    if (error)
        *error = QString::fromLocal8Bit(p.readAllStandardError());
    return true;
}

// The frames ffmpeg decodes from the file, top row first, in pixFmt
// ("bgr24" or "gray"), each width x height x bytesPerPixel bytes.
inline std::vector<QByteArray> Decode(const QString &path, const char *pixFmt, int width,
                                      int height, int bytesPerPixel) {
    QProcess p;
    p.start("ffmpeg", {"-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", pixFmt, "-"});
    p.waitForFinished(120000);
    const QByteArray all = p.readAllStandardOutput();
    const int frameBytes = width * height * bytesPerPixel;
    std::vector<QByteArray> frames;
    for (int at = 0; frameBytes > 0 && at + frameBytes <= all.size(); at += frameBytes)
        frames.push_back(all.mid(at, frameBytes));
    return frames;
}

// A colour frame with smooth gradients that move with index.
inline QImage ColourFrame(int width, int height, int index) {
    QImage image(width, height, QImage::Format_BGR888);
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<uchar>(20 + x * 200 / width);       // blue
            row[3 * x + 1] = static_cast<uchar>(30 + y * 190 / height);  // green
            row[3 * x + 2] =
                static_cast<uchar>(40 + ((x + y) * 100) / (width + height) + 10 * index);
        }
    }
    return image;
}

// An 8-bit frame with a table of grey levels, as GreyPalette8 makes them.
inline QImage GreyFrame(int width, int height, int index) {
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table(255);
    for (int i = 0; i < 255; ++i)
        table[i] = qRgb(i, i, i);
    image.setColorTable(table);
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<uchar>(
                std::min(254, 10 + (x * 150 / width) + (y * 60 / height) + 5 * index));
    }
    return image;
}

// The pixels of an image as tight rows: BGR for 24-bit images, the index
// (grey level) for 8-bit ones.
inline QByteArray PixelBytes(const QImage &image) {
    const int bpp = image.depth() / 8;
    QByteArray bytes;
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * bpp);
    return bytes;
}

// Largest difference and mean difference of two byte strings.
struct Difference {
    int largest = 0;
    double mean = 0;
};
inline Difference Compare(const QByteArray &a, const QByteArray &b) {
    Difference d;
    const int n = std::min(a.size(), b.size());
    long long sum = 0;
    for (int i = 0; i < n; ++i) {
        const int diff = std::abs(static_cast<uchar>(a[i]) - static_cast<uchar>(b[i]));
        d.largest = std::max(d.largest, diff);
        sum += diff;
    }
    d.mean = n ? static_cast<double>(sum) / n : 0;
    return d;
}

// While alive, files this process writes cannot grow past `bytes`: a write
// beyond fails with EFBIG, as a write to a full disk fails with ENOSPC.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace videocheck
