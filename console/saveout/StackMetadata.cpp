/*
 * Builds the metadata written with a TIFF stack: the ImageJ description text, the X/Y resolution
 * derived from the tools' calibration and the output stretch, and the CSV frame table with its
 * path and writer. ImageJUnit and StackResolution share one calibration test. An empty unit,
 * "Pixels" in any case, or a non-positive or non-finite scale therefore leaves the stack
 * uncalibrated in both.
 */
#include "StackMetadata.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

#include "camera/FrameNumbering.h"
#include "platform/FileFailure.h"

namespace saveout {

namespace {

bool calibrated(const StackCalibration &c) {
    return !c.unit.isEmpty() &&
           c.unit.compare(QStringLiteral("Pixels"), Qt::CaseInsensitive) != 0 &&
           std::isfinite(c.unitsPerPixel) && c.unitsPerPixel > 0;
}

// The shortest text that reads back as the same double.
QString number(double value) {
    // FloatingPointShortest as the precision gives the fewest digits that read back to the same
    // double, e.g. 0.02 rather than 0.020000.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

QString ImageJUnit(const StackCalibration &calibration) {
    if (!calibrated(calibration))
        return {};
    // ImageJ names inches "inch", as its own files and the ResolutionUnit do.
    if (calibration.unit == QStringLiteral("in"))
        return QStringLiteral("inch");
    return calibration.unit;
}

QByteArray ImageJDescription(std::int64_t pages, std::int32_t frameRate,
                             const StackCalibration &calibration) {
    QStringList lines{QStringLiteral("ImageJ=1.11a"), QStringLiteral("images=%1").arg(pages),
                      QStringLiteral("frames=%1").arg(pages)};
    // A frame rate of 50 gives finterval=0.02; a zero or negative rate leaves the line out rather
    // than dividing by zero.
    if (frameRate > 0)
        lines << QStringLiteral("finterval=") + number(1.0 / frameRate);
    const QString unit = ImageJUnit(calibration);
    if (!unit.isEmpty())
        lines << QStringLiteral("unit=") + unit;
    lines << QStringLiteral("loop=false");
    // Every line, the last one included, ends with a line feed.
    return (lines.join(u'\n') + u'\n').toUtf8();
}

platform::TiffResolution StackResolution(const StackCalibration &calibration, QSize picture,
                                         QSize output) {
    platform::TiffResolution r;
    if (!calibrated(calibration) || picture.isEmpty() || output.isEmpty())
        return r;
    // Example: a 640-wide picture stretched to 1280 with 0.5 units per pixel gives 1280 / 640 /
    // 0.5 = 4 pixels per unit.
    r.x = double(output.width()) / picture.width() / calibration.unitsPerPixel;
    r.y = double(output.height()) / picture.height() / calibration.unitsPerPixel;
    // Any other unit keeps the default unit of TiffResolution.
    if (calibration.unit == QStringLiteral("cm"))
        r.unit = platform::TiffResolution::Unit::Centimeter;
    else if (calibration.unit == QStringLiteral("in"))
        r.unit = platform::TiffResolution::Unit::Inch;
    return r;
}

QStringList FrameTableLines(const camera::SegmentRecord &segment, std::int32_t first,
                            std::int32_t last, std::int32_t frameRate) {
    QStringList lines{QStringLiteral("frame,time_s,buffer")};
    // The counter is 64-bit, so the loop ends even when last is the largest 32-bit value; when
    // first is greater than last, only the header is returned.
    for (std::int64_t n = first; n <= last; ++n) {
        const auto frame = static_cast<std::int32_t>(n);
        const QString time =
            frameRate > 0 ? QString::number(double(frame) / frameRate, 'f', 6) : QString();
        lines << QStringLiteral("%1,%2,%3")
                     .arg(frame)
                     .arg(time)
                     .arg(camera::BufferForFrame(segment, frame));
    }
    return lines;
}

QString FrameTablePathFor(const QString &stackPath) {
    // A path shorter than four characters gives just ".csv".
    return stackPath.left(std::max<qsizetype>(stackPath.size() - 4, 0)) + QStringLiteral(".csv");
}

bool WriteFrameTable(const QString &path, const QStringList &lines, QString *error) {
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + '\n';
    // WriteNewFile returns a non-zero failure code, which is turned into readable text for the
    // caller.
    if (const int failure = platform::WriteNewFile(path, text)) {
        if (error)
            *error = platform::FileFailureCause(failure);
        return false;
    }
    return true;
}

}  // namespace saveout
