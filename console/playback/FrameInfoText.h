// The texts of a shown frame: the frame-information line burnt into the
// picture and the buffer-status line.
#pragma once

#include <QString>
#include <QTime>
#include <cstdint>

namespace playback {

// The frame number of the information line: |frame| padded with "0" to 7
// digits, "-" in front when negative; longer numbers are kept whole.
QString FrameNumberText(std::int32_t frame);

// A value fixed-point with `decimals` decimals after rounding it to
// `significant` significant digits; written in scientific form ("1.234568E+10")
// when it has that many digits or more before the point.
QString FixedPointText(double value, int significant, int decimals);

// Time of a frame relative to the trigger in milliseconds,
// (1 / frameRate) x frame x 1000 in single precision, rounded to 7
// significant digits and written with 2 decimals ("-12.50"). Beyond 7 digits
// before the point it is written in scientific form ("1.234568E+10"). Without
// a frame rate the time is unknown: "--".
QString FrameTimeText(std::int32_t frame, int frameRate);

// "FRAME : " number, 8 spaces, "TIME : " time "ms ", 8 spaces,
// "FRAME RATE : " rate, 8 spaces, "SHUTTER : 1/" shutter, 8 spaces, comment.
QString FrameInfoLine(std::int32_t frame, int frameRate, int shutter, const QString &comment);

// "<long time> Buffer: <buffer>", e.g. "14:02:33 Buffer: 17".
QString BufferStatusText(const QTime &time, int buffer);

}  // namespace playback
