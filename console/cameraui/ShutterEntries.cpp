/*
 * Converts between the shutter list's texts and the camera's Shutter number, and between a Shutter
 * and an exposure in microseconds through 1 000 000 / value. Truncation and rounding are kept
 * apart: shutter 6 gives 166666 µs truncated and 166667 µs rounded.
 */
#include "ShutterEntries.h"

#include "camera/Rounding.h"

namespace cameraui {

namespace {

constexpr double kMicrosecondsPerSecond = 1000000.0;

}  // namespace

// "1/250" gives 250. "1/0" and "1/+5" give nothing: the first fails the positive check and the
// second fails the digit check, even though toInt accepts it.
std::optional<int> ShutterOfEntry(const QString &entry) {
    if (!entry.startsWith(QStringLiteral("1/")))
        return std::nullopt;
    const QString digits = entry.mid(2);
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok || n <= 0 || !OnlyDigits(digits))
        return std::nullopt;
    return n;
}

bool IsCustomShutterEntry(const QString &entry) {
    return entry.contains(QStringLiteral("Cust"));
}

QString ShutterEntry(int shutter) {
    return QStringLiteral("1/") + QString::number(shutter);
}

QString CustomShutterEntry(long long microseconds) {
    return QStringLiteral("Custom ") + QString::number(microseconds) + QStringLiteral("us");
}

long long TruncatedMicroseconds(int shutter) {
    return shutter > 0 ? camera::TruncToInt(kMicrosecondsPerSecond / shutter) : 0;
}

long long RoundedMicroseconds(int shutter) {
    return shutter > 0 ? camera::RoundToInt(kMicrosecondsPerSecond / shutter) : 0;
}

// t = 3000 gives trunc(333.33) = 333, and t = 1 gives 1000000.
std::optional<int> ShutterForMicroseconds(long long t) {
    if (t < 1)
        return std::nullopt;
    return static_cast<int>(camera::TruncToInt(kMicrosecondsPerSecond / static_cast<double>(t)));
}

// At 60 frames per second, shutter 30 (1/30 s, longer than a frame) becomes 60, while shutter 250
// stays 250.
int ShutterWithinFrame(int shutter, int frameRate) {
    return shutter < frameRate ? frameRate : shutter;
}

// Compares UTF-16 code units, so digits of other scripts count as non-digits.
bool OnlyDigits(const QString &text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}  // namespace cameraui
