/*
 * Formats the text parts of the frame-information line and the buffer status. Times pass through
 * FixedPointText, which first rounds to seven significant digits in printf's exponent form. It
 * then writes fixed form and rounds that decimal text to two places with roundDecimals, so the
 * second rounding works on exact digits.
 */
#include "FrameInfoText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/TimeText.h"

namespace playback {

namespace {

constexpr int kFrameDigits = 7;
constexpr int kSignificantDigits = 7;
constexpr int kDecimals = 2;
const QString kGap(8, u' ');

// Rounds the decimal digits of a fixed-point text half away from zero to
// the given number of decimals (the digits are already exact, so no binary
// tie can tip the result).
std::string roundDecimals(const std::string &fixed, int decimals) {
    const bool negative = !fixed.empty() && fixed[0] == '-';
    std::string digits = negative ? fixed.substr(1) : fixed;
    const size_t point = digits.find('.');
    std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    // Pads with zeros so a digit exists at the rounding position: "12.3" with two decimals becomes
    // "12.300" and rounds on its last 0.
    fraction.resize(std::max<size_t>(fraction.size(), static_cast<size_t>(decimals) + 1), '0');
    const bool up = fraction[static_cast<size_t>(decimals)] >= '5';
    std::string kept = whole + fraction.substr(0, static_cast<size_t>(decimals));
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        // Carry: trailing nines turn to zeros and the first other digit goes up; all nines gain a
        // leading 1, so 9.995 gives kept 999, then 1000, written 10.00.
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9')
            kept[static_cast<size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<size_t>(i)];
    }
    std::string out = kept.substr(0, kept.size() - static_cast<size_t>(decimals)) + '.' +
                      kept.substr(kept.size() - static_cast<size_t>(decimals));
    // A result of zero loses its minus sign, so -0.001 gives 0.00, not -0.00.
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    return negative && !zero ? '-' + out : out;
}

}  // namespace

QString FrameNumberText(std::int32_t frame) {
    const std::int64_t magnitude = std::llabs(std::int64_t{frame});
    // The magnitude is padded to seven digits with the sign in front: -42 gives -0000042; 64 bits
    // hold the magnitude of the lowest int32 value.
    const QString digits = QStringLiteral("%1").arg(magnitude, kFrameDigits, 10, QChar(u'0'));
    return frame < 0 ? QStringLiteral("-") + digits : digits;
}

QString FixedPointText(double value, int significant, int decimals) {
    // The significant digits first, as the value is written from them.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, value);
    const double rounded = std::strtod(buf, nullptr);
    const char *e = std::strchr(buf, 'e');
    // The e-form exponent sets the decimals for seven significant digits: 1234.5678 gives
    // 1.234568e+03, exponent 3, so %.3f writes 1234.568, which rounds to 1234.57.
    const int exponent = e ? std::atoi(e + 1) : 0;
    // From ten million up (exponent 7 or more) the value stays in exponent form, without the
    // two-decimal rounding.
    if (exponent >= significant) {
        std::snprintf(buf, sizeof buf, "%.*E", significant - 1, rounded);
        return QString::fromLatin1(buf);
    }
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, significant - 1 - exponent), rounded);
    return QString::fromStdString(roundDecimals(buf, decimals));
}

QString FrameTimeText(std::int32_t frame, int frameRate) {
    if (frameRate <= 0)
        return QStringLiteral("--");
    const float t = (1.0f / static_cast<float>(frameRate)) * static_cast<float>(frame) * 1000.0f;
    return FixedPointText(static_cast<double>(t), kSignificantDigits, kDecimals);
}

QString FrameInfoLine(std::int32_t frame, int frameRate, int shutter, const QString &comment) {
    return QStringLiteral("FRAME : ") + FrameNumberText(frame) + kGap + QStringLiteral("TIME : ") +
           FrameTimeText(frame, frameRate) + QStringLiteral("ms ") + kGap +
           QStringLiteral("FRAME RATE : ") + QString::number(frameRate) + kGap +
           QStringLiteral("SHUTTER : 1/") + QString::number(shutter) + kGap + comment;
}

QString BufferStatusText(const QTime &time, int buffer) {
    return platform::LongTimeText(time) + QStringLiteral(" Buffer: ") + QString::number(buffer);
}

}  // namespace playback
