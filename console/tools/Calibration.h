// The arithmetic of calibration and measuring: the pixel distance between
// two image points, the scale a typed distance gives, and the texts shown
// for the calibration and a measured distance; the checks of the grid's
// spacing and rotation fields.
#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

namespace tools {

// Distance between two image points with fraction, as a 32-bit float.
float PixelDistance(QPointF a, QPointF b);

// The units the calibration dialog offers, in its list's order.
QStringList CalibrationUnits();

// Scale typed in the calibration dialog: units per image pixel.
struct ScaleEntry {
    enum Kind {
        Scale,    // `scale` holds distance / pixel distance
        Invalid,  // not a number, or no pixel distance to divide by
        Zero,     // a distance of 0: no scale (it would make every spacing infinite)
    } kind;
    float scale = 0;
};
ScaleEntry ScaleFor(const QString &distanceText, float pixelDistance);

// The OK check of the calibration dialog.
enum class CalibrationCheck {
    Accepted,
    Empty,      // "Please enter the calibration distance."
    NotNumber,  // a character other than digits and '.': "Please enter a number only."
    Invalid,  // not a usable distance: "Invalid Value for Calibration Distance : Must be a number"
};
CalibrationCheck CheckCalibrationDistance(const QString &distanceText, float pixelDistance);

// "1 pixel = " scale (8 decimals, 7 significant digits) " " unit.
QString CalibrationText(float scale, const QString &unit);

// distance x scale (4 decimals, 7 significant digits) " " unit.
QString MeasureText(float pixelDistance, float scale, const QString &unit);

// The grid spacing field after Enter: a text with a character other than
// digits and '.', that is no number or whose value is not above 0 becomes
// "10"; any other text stays.
QString CheckedFrequency(const QString &text);

// The grid rotation: below 0 becomes 89, 90 or more becomes 0 (the spin
// wraps); a text with a character other than digits and '-' is 0.
int WrappedRotation(int degrees);
int RotationFromText(const QString &text);

// Grid spacing in image pixels: frequency / scale; 0 when either is not a
// usable positive number.
double GridSpacingPixels(const QString &frequency, double scale);

}  // namespace tools
