/*
 * Writes one frame as a BMP, uncompressed TIFF or quality-100 JPEG file through QImageWriter,
 * either in colour or as the 8-bit grey picture GreyImageOf makes. A write that fails removes its
 * partial file and reports the file's or the encoder's reason.
 */
#include "ImageFiles.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>

#include "platform/FileFailure.h"
#include "platform/NewFile.h"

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
    // Reached only for a value outside the three enumerators.
    return "bmp";
}

}  // namespace

QImage GreyImageOf(const QImage &frame) {
    // Converts only when the frame is not already BGR888, where each pixel's bytes run blue,
    // green, red.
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
    platform::NewFile file(path);
    // A nonzero failure code means the file could not be created, and nothing is written.
    if (const int failure = file.Create()) {
        if (error)
            *error = platform::FileFailureCause(failure);
        return false;
    }
    QImageWriter writer(&file, formatOf(type));
    if (type == ImageType::Jpg)
        writer.setQuality(kJpegQuality);
    if (type == ImageType::Tif)
        writer.setCompression(kTiffUncompressed);
    const bool encoded = writer.write(eightBitGrey ? GreyImageOf(frame) : frame);
    // A failure of the file is told by the system's own reason, one of the
    // encoder by the encoder's.
    const int failure = file.Finish();
    if (failure == 0 && encoded)
        return true;
    if (error)
        *error = failure != 0 ? platform::FileFailureCause(failure) : writer.errorString();
    QFile::remove(path);
    return false;
}

}  // namespace saveout
