/*
 * Pure functions of calibration and grid input: texts are screened with onlyDigitsAnd and
 * readNumber, then turned into a scale, a grid spacing or a rotation, and scales are turned into
 * display texts.
 */
#include "Calibration.h"

#include <cmath>

#include "NumberText.h"

namespace tools {

namespace {

// An empty text also returns true, so callers must handle empty input themselves.
bool onlyDigitsAnd(const QString &text, QChar extra) {
    for (QChar c : text)
        if (!c.isDigit() && c != extra)
            return false;
    return true;
}

// A finite number, or nothing.
bool readNumber(const QString &text, double &value) {
    bool ok = false;
    value = text.toDouble(&ok);
    // A non-finite result is refused as well as a failed parse, so later divisions never start
    // from infinity or NaN.
    return ok && std::isfinite(value);
}

}  // namespace

float PixelDistance(QPointF a, QPointF b) {
    const float dx = static_cast<float>(b.x()) - static_cast<float>(a.x());
    const float dy = static_cast<float>(b.y()) - static_cast<float>(a.y());
    return std::sqrt(dx * dx + dy * dy);
}

ScaleEntry ScaleFor(const QString &distanceText, float pixelDistance) {
    double value = 0;
    // The negated test also refuses a NaN pixel distance.
    if (!readNumber(distanceText, value) || !(pixelDistance > 0))
        return {ScaleEntry::Invalid};
    if (value == 0)
        return {ScaleEntry::Zero};
    // Example: "50" over 200 pixels gives 0.25. A negative text such as "-5" gives a negative
    // scale, and a huge value overflows the float to infinity; both end as Invalid.
    const float scale = static_cast<float>(value) / pixelDistance;
    if (!std::isfinite(scale) || scale <= 0)
        return {ScaleEntry::Invalid};
    return {ScaleEntry::Scale, scale};
}

CalibrationCheck CheckCalibrationDistance(const QString &distanceText, float pixelDistance) {
    if (distanceText.isEmpty())
        return CalibrationCheck::Empty;
    if (!onlyDigitsAnd(distanceText, u'.'))
        return CalibrationCheck::NotNumber;
    return ScaleFor(distanceText, pixelDistance).kind == ScaleEntry::Scale
               ? CalibrationCheck::Accepted
               : CalibrationCheck::Invalid;
}

QStringList CalibrationUnits() {
    return {QStringLiteral("Pixels"), QStringLiteral("mm"), QStringLiteral("cm"),
            QStringLiteral("m"),      QStringLiteral("in"), QStringLiteral("ft")};
}

QString CalibrationText(float scale, const QString &unit) {
    return QStringLiteral("1 pixel = ") + FixedText(scale, 7, 8) + u' ' + unit;
}

QString MeasureText(float pixelDistance, float scale, const QString &unit) {
    return FixedText(pixelDistance * scale, 7, 4) + u' ' + unit;
}

QString CheckedFrequency(const QString &text) {
    double value = 0;
    // Empty, "-3", "1.2.3" and "0" all become "10"; "2.5" is kept as typed.
    if (!onlyDigitsAnd(text, u'.') || !readNumber(text, value) || value <= 0)
        return QStringLiteral("10");
    return text;
}

int WrappedRotation(int degrees) {
    if (degrees < 0)
        return 89;
    if (degrees >= 90)
        return 0;
    return degrees;
}

int RotationFromText(const QString &text) {
    // Example: "-5" reads as -5 and wraps to 89; "95" gives 0; an empty text passes the character
    // test but fails toInt, so it gives 0.
    if (!onlyDigitsAnd(text, u'-'))
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? WrappedRotation(value) : 0;
}

double GridSpacingPixels(const QString &frequency, double scale) {
    double value = 0;
    if (!readNumber(frequency, value) || value <= 0 || !(scale > 0) || !std::isfinite(scale))
        return 0;
    // Example: frequency "10" at a scale of 0.25 units per pixel gives 40 pixels between lines.
    const double s = value / scale;
    return std::isfinite(s) ? s : 0;
}

}  // namespace tools
