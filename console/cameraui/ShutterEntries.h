// The shutter list's entries and the arithmetic between them and the
// camera's Shutter (the exposure as 1/Shutter seconds). An entry "1/N" is an
// exposure of 1/N s; the last entry is the custom one: "Custom", or
// "Custom <t>us" while an exposure of t microseconds is in force.
#pragma once

#include <QString>
#include <optional>

namespace cameraui {

inline constexpr const char *kCustomShutterEntry = "Custom";

// N of an entry "1/N"; nothing for the custom entry or any other text.
std::optional<int> ShutterOfEntry(const QString &entry);
// Whether an entry is the custom one (it contains "Cust").
bool IsCustomShutterEntry(const QString &entry);
// "1/N".
QString ShutterEntry(int shutter);
// "Custom <microseconds>us".
QString CustomShutterEntry(long long microseconds);

// The custom entry's microseconds for a shutter: trunc(1 000 000 / shutter);
// 0 for a shutter that is not positive.
long long TruncatedMicroseconds(int shutter);
// The custom shutter dialog's start value: round(1 000 000 / shutter); 0 for a
// shutter that is not positive.
long long RoundedMicroseconds(int shutter);
// The shutter of an exposure of t microseconds, trunc(1 000 000 / t); nothing
// for t below 1 microsecond.
std::optional<int> ShutterForMicroseconds(long long t);

// The exposure never exceeds one frame period: a shutter below the frame rate
// becomes the frame rate.
int ShutterWithinFrame(int shutter, int frameRate);

// Whether a text holds nothing but the digits 0..9 (an empty text does).
bool OnlyDigits(const QString &text);

}  // namespace cameraui
