#include "AviTools.h"

#include "platform/AviFile.h"
#include "platform/AviTypes.h"
#include "platform/MessageBox.h"

#include <algorithm>

namespace saveout {

namespace {

// A failure of the file itself rather than of the compressor.
bool fileFailed(const platform::AviFile &stream) {
    return stream.systemError() != 0 || platform::IsAviFileError(stream.failure());
}

}  // namespace

int WriteAviFrame(platform::AviFile *stream, const QImage &bitmap, int index) {
    platform::AviFrameFormat format;
    QString reason;
    if (!platform::FrameFormatOf(bitmap, format, &reason)) {
        platform::ShowInformation(QString("Windows get Dib  Failed : frame %1\n\rWindows says : %2")
                                      .arg(index)
                                      .arg(reason));
        return -1;
    }
    // No file, or a failure of the file itself (disk full, no permission):
    // the save tells it once, with its cause, as it ends. What is told here
    // is the compressor's refusal.
    if (!stream)
        return -1;
    if (index == 0 && stream->SetFormat(format) != platform::AVIERR_OK) {
        if (!fileFailed(*stream))
            platform::ShowError("Invalid Aspect Ratio for this Codec OR Compression not supported");
        return -1;
    }
    const platform::AviResult code = stream->Write(index, bitmap);
    if (code != platform::AVIERR_OK && fileFailed(*stream))
        return -1;
    if (ShowAviError("Write Frame", code))
        return -1;
    return 0;
}

QString AviErrorText(const QString &caption, platform::AviResult code) {
    const char *name = platform::AviErrorName(code);
    const QString what =
        name ? QString::fromLatin1(name)
             : QStringLiteral("Unknown Error ") + QString::number(code, 16).toUpper();
    return caption + " : " + what;
}

bool ShowAviError(const QString &caption, platform::AviResult code) {
    if (code == platform::AVIERR_OK)
        return false;
    // A plain box in the original; information is the nearest kind here.
    platform::ShowInformation(AviErrorText(caption, code));
    return true;
}

void GreyPalette8(QImage &bitmap) {
    const QImage source = bitmap.format() == QImage::Format_BGR888
                              ? bitmap
                              : bitmap.convertToFormat(QImage::Format_BGR888);
    QImage grey(source.size(), QImage::Format_Indexed8);
    QList<QRgb> table(255);
    for (int i = 0; i < 255; ++i)
        table[i] = qRgb(i, i, i);
    grey.setColorTable(table);
    for (int y = 0; y < source.height(); ++y) {
        const uchar *in = source.constScanLine(y);
        uchar *out = grey.scanLine(y);
        for (int x = 0; x < source.width(); ++x)
            out[x] = std::min<uchar>(in[3 * x + 1], 254);
    }
    bitmap = std::move(grey);
}

}  // namespace saveout
