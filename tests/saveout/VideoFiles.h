// Video files for the reader's tests: frames carrying a capture stamp (the
// simulation's 32 blocks of 8 x 8 at the top-left, white for 1), saved as
// AVI with the console's writer, as image sequences, or made by the ffmpeg
// program; and ways to damage them.
#pragma once

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/AviSaveContext.h"
#include "saveout/AviSave.h"
#include "saveout/AviTools.h"

namespace testsupport {

inline quint32 stampIn(const QImage &img) {
    quint32 n = 0;
    for (int bit = 0; bit < 32; ++bit)
        if (qGray(img.pixel(bit * 8 + 4, 4)) > 128)
            n |= 1u << bit;
    return n;
}

// A frame with the stamp and a moving gradient below it.
inline QImage stampedFrame(quint32 stamp, int width = 320, int height = 240) {
    QImage img(width, height, QImage::Format_BGR888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, qRgb((x + stamp * 7) & 0xff, (y * 2) & 0xff, (x + y) & 0x7f));
    QPainter p(&img);
    for (int bit = 0; bit < 32; ++bit)
        p.fillRect(bit * 8, 0, 8, 8, (stamp >> bit) & 1 ? Qt::white : Qt::black);
    return img;
}

// Saves frames stamped first .. first + count - 1 with the console's writer.
inline bool writeStampedAvi(const QString &path, std::uint32_t handler, int count,
                            quint32 first = 100, int width = 320, int height = 240) {
    saveout::AviSaveRequest request;
    request.path = path;
    request.frameSize = QSize(width, height);
    request.first = 0;
    request.last = count - 1;
    request.handler = handler;
    request.quality = 10000;
    platform::AviSaveContext context;
    saveout::OpenAviSave(context, request);
    if (!context.file)
        return false;
    for (int k = 0; k < count; ++k)
        if (saveout::WriteAviFrame(context.file.get(), stampedFrame(first + k, width, height), k) !=
            0)
            return false;
    return saveout::CloseAviSave(context, saveout::AviSaveEnd::Finish) ==
           saveout::AviSaveOutcome::Saved;
}

inline bool runFfmpeg(const QStringList &args) {
    QProcess p;
    p.start("ffmpeg", QStringList{"-y", "-v", "error"} + args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Frame n of a video as the ffmpeg program decodes it, in BGR.
inline QImage ffmpegFrame(const QString &path, int n, int width, int height) {
    QProcess p;
    p.start("ffmpeg",
            {"-v", "error", "-i", path, "-vf", QString("select=eq(n\\,%1)").arg(n), "-vsync", "0",
             "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "bgr24", "-"});
    p.waitForFinished(60000);
    const QByteArray bytes = p.readAllStandardOutput();
    if (bytes.size() != qsizetype(width) * height * 3)
        return {};
    return QImage(reinterpret_cast<const uchar *>(bytes.constData()), width, height, width * 3,
                  QImage::Format_BGR888)
        .copy();
}

// The mean difference of two pictures' bytes; large for unequal sizes.
inline double meanDifference(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return 1e9;
    const QImage x = a.convertToFormat(QImage::Format_BGR888);
    const QImage y = b.convertToFormat(QImage::Format_BGR888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row);
        const uchar *q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i)
            sum += std::abs(int(p[i]) - int(q[i]));
    }
    return sum / (double(x.width()) * x.height() * 3);
}

inline bool truncateFile(const QString &path, double fraction) {
    QFile f(path);
    return f.resize(qint64(f.size() * fraction));
}

// Overwrites bytes at a fraction of the file with a pattern.
inline bool scribble(const QString &path, double fraction, int bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    f.seek(qint64(f.size() * fraction));
    QByteArray junk(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        junk[i] = char((i * 131 + 17) & 0xff);
    return f.write(junk) == bytes;
}

}  // namespace testsupport
