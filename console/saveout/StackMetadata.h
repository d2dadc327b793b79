// What a TIFF stack saved for analysis says about itself: the ImageJ
// description of its first page (page count, frames, frame interval, unit),
// the X and Y resolution from the tools' calibration, and the per-frame
// table written beside it.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/TiffStackFile.h"

namespace camera {
struct SegmentRecord;
}

namespace saveout {

// The tools' calibration: `unitsPerPixel` units of `unit` per image pixel
// of the camera picture ("Pixels" and 1 until calibrated).
struct StackCalibration {
    QString unit;
    double unitsPerPixel = 1.0;
};

// The unit as ImageJ names it; empty while the distance unit is pixels (or
// the calibration holds no usable scale): the stack is then uncalibrated.
QString ImageJUnit(const StackCalibration &calibration);

// "ImageJ=1.11a" (the version marker of ImageJ's stack description, not a
// program version), "images=N", "frames=N", "finterval=" 1 / frame rate in
// seconds (left out without a frame rate), "unit=" (left out while
// uncalibrated) and "loop=false", one per line.
QByteArray ImageJDescription(std::int64_t pages, std::int32_t frameRate,
                             const StackCalibration &calibration);

// Pixels per unit of the saved pages: the camera picture (of size picture)
// was stretched to output, so each axis gets output / picture / scale.
// No resolution (x = y = 0) while uncalibrated. Centimetres and inches
// also go into the ResolutionUnit tag; other units leave it at none and
// are named by the description.
platform::TiffResolution StackResolution(const StackCalibration &calibration, QSize picture,
                                         QSize output);

// The table beside a stack: "frame,time_s,buffer", then one line per frame
// first..last: the frame number, its time from frame 0 in seconds (frame /
// frame rate, with 6 decimals: to the microsecond; empty without a frame
// rate) and the grabber buffer that holds it.
QStringList FrameTableLines(const camera::SegmentRecord &segment, std::int32_t first,
                            std::int32_t last, std::int32_t frameRate);

// The table's file: the stack's path with its last four characters
// replaced by ".csv" ("shot.tif" gives "shot.csv").
QString FrameTablePathFor(const QString &stackPath);

// Writes the lines, each ended by a line feed. False, with the reason in
// the operator's words, when the file could not be written whole; a part
// written is removed.
bool WriteFrameTable(const QString &path, const QStringList &lines, QString *error = nullptr);

}  // namespace saveout
