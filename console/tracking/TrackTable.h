// The measured motion of the points as a table: per point and frame the
// time, the position in pixels and in the calibrated unit, the velocity and
// the acceleration (Motion.h) and the match, and its CSV text. The
// calibrated position has its origin at the grid centre and y pointing up;
// the unit is the calibration's (pixels when there is none).
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "TrackPoint.h"

namespace tracking {

struct Calibration {
    double Scale = 1.0;  // units per pixel
    QString Unit = QStringLiteral("Pixels");
    QPointF Origin;  // the grid centre, in pixels
};

// A position in the calibrated unit: (x - origin x) x scale to the right,
// (origin y - y) x scale upwards.
QPointF Calibrated(QPointF pixels, const Calibration &c);

struct TrackRow {
    QString Point;
    std::int32_t Frame = 0;
    std::optional<double> Time;  // frame / frame rate; none without a frame rate
    QPointF Pixels, Position;    // pixels (y down), calibrated (y up)
    std::optional<double> Vx, Vy, Speed, Ax, Ay, Acceleration;
    double Score = 0;
};

// The rows of one point, frame by frame. Velocity and acceleration come
// from each stretch of consecutive frames alone.
std::vector<TrackRow> PointRows(const TrackPoint &point, const Calibration &c, double frameRate,
                                int smoothing);

// The rows of two points on the frames both were tracked on: their
// distance, the angle of the line from the first to the second (degrees,
// counter-clockwise from the x axis, without jumps of a whole turn) and
// its rate (degrees per second).
struct PairRow {
    std::int32_t Frame = 0;
    std::optional<double> Time;
    double Distance = 0, Angle = 0;
    std::optional<double> AngleRate;
};
std::vector<PairRow> PairRows(const TrackPoint &a, const TrackPoint &b, const Calibration &c,
                              double frameRate, int smoothing);

inline constexpr const char *kCsvHeader =
    "point,frame,time_s,x_px,y_px,x,y,vx,vy,speed,ax,ay,acceleration,score,unit";

// The header and one line per point and frame; fields without a value are
// empty.
QByteArray TrackCsv(const std::vector<TrackPoint> &points, const Calibration &c, double frameRate,
                    int smoothing);

// Writes the CSV whole or not at all (a file of that name stays as it was
// when the new one cannot be written); the reason when it failed.
std::optional<QString> WriteTrackCsv(const QString &path, const QByteArray &csv);

}  // namespace tracking
