#include "ImageFiles.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>

namespace saveout {

namespace {

constexpr int kJpegQuality = 100;
constexpr int kTiffUncompressed = 0;

const char *formatOf(ImageType type) {
    switch (type) {
        case ImageType::Bmp:
            return "bmp";
        case ImageType::Tif:
            return "tif";
        case ImageType::Jpg:
            return "jpg";
    }
    return "bmp";
}

}  // namespace

QImage GreyImageOf(const QImage &frame) {
    const QImage source = frame.format() == QImage::Format_BGR888
                              ? frame
                              : frame.convertToFormat(QImage::Format_BGR888);
    QImage grey(source.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < source.height(); ++y) {
        const uchar *in = source.constScanLine(y);
        uchar *out = grey.scanLine(y);
        for (int x = 0; x < source.width(); ++x)
            out[x] = in[3 * x + 1];
    }
    return grey;
}

bool WriteImageFile(const QImage &frame, const QString &path, ImageType type, bool eightBitGrey,
                    QString *error) {
    QFile file(path);
    QString why;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        why = file.errorString();
    } else {
        QImageWriter writer(&file, formatOf(type));
        if (type == ImageType::Jpg)
            writer.setQuality(kJpegQuality);
        if (type == ImageType::Tif)
            writer.setCompression(kTiffUncompressed);
        const bool written = writer.write(eightBitGrey ? GreyImageOf(frame) : frame);
        // The writer does not see a device that failed under it; the file
        // does, at the latest when its buffer goes out.
        if (!written)
            why = writer.errorString();
        else if (!file.flush() || file.error() != QFileDevice::NoError)
            why = file.errorString();
        file.close();
        if (why.isEmpty() && file.error() != QFileDevice::NoError)
            why = file.errorString();
    }
    if (why.isEmpty())
        return true;
    if (error)
        *error = why;
    QFile::remove(path);
    return false;
}

}  // namespace saveout
