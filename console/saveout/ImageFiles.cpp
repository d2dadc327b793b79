#include "ImageFiles.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "platform/FileFailure.h"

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
    // The picture is made in memory first and then written in one go, so a
    // failure of the file is told by the system's own reason.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, formatOf(type));
    if (type == ImageType::Jpg)
        writer.setQuality(kJpegQuality);
    if (type == ImageType::Tif)
        writer.setCompression(kTiffUncompressed);
    if (!writer.write(eightBitGrey ? GreyImageOf(frame) : frame)) {
        if (error)
            *error = writer.errorString();
        return false;
    }
    buffer.close();
    if (const int failure = platform::WriteNewFile(path, bytes)) {
        if (error)
            *error = platform::FileFailureCause(failure);
        return false;
    }
    return true;
}

}  // namespace saveout
