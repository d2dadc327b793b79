/*
 * Turns tracks into table rows and CSV text. Positions are calibrated from pixels. Velocity and
 * acceleration per point, and distance, angle and angle rate per pair of points, are fitted over
 * each stretch of consecutive frames on its own, so a gap in a track never links the samples on
 * either side. TrackCsv writes one row per sample of each point, and WriteTrackCsv saves the text
 * through platform::WriteFileAtomically.
 */
#include "TrackTable.h"

#include <QStringList>
#include <cmath>

#include "Motion.h"
#include "platform/ChartExport.h"

namespace tracking {

namespace {

// Stretches of consecutive frames, as [first, end) indices into frames.
template <typename Frames>
std::vector<std::pair<std::size_t, std::size_t>> stretches(const Frames &frames) {
    // Example: frames 5, 6, 7, 10, 11 give [0, 3) and [3, 5); no frames give no stretches.
    std::vector<std::pair<std::size_t, std::size_t>> out;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= frames.size(); ++i)
        if (i == frames.size() || frames[i] != frames[i - 1] + 1) {
            out.emplace_back(start, i);
            start = i;
        }
    return out;
}

std::optional<double> timeOf(std::int32_t frame, double frameRate) {
    // The negated test also turns away a NaN rate, which leaves the time empty.
    if (!(frameRate > 0))
        return std::nullopt;
    return frame / frameRate;
}

// An absent value becomes an empty CSV field.
QByteArray field(const std::optional<double> &v, char format, int precision) {
    return v ? QByteArray::number(*v, format, precision) : QByteArray();
}

}  // namespace

QPointF Calibrated(QPointF pixels, const Calibration &c) {
    // The y axis is flipped so that calibrated y grows upwards. Example: origin (100, 200), scale
    // 0.5 and pixel (120, 180) give (10, 10).
    return {(pixels.x() - c.Origin.x()) * c.Scale, (c.Origin.y() - pixels.y()) * c.Scale};
}

std::vector<TrackRow> PointRows(const TrackPoint &point, const Calibration &c, double frameRate,
                                int smoothing) {
    std::vector<TrackRow> rows;
    std::vector<std::int32_t> frames;
    for (const auto &[frame, sample] : point.Samples) {
        TrackRow r;
        r.Point = point.Name();
        r.Frame = frame;
        r.Time = timeOf(frame, frameRate);
        r.Pixels = sample.Position;
        r.Position = Calibrated(sample.Position, c);
        r.Score = sample.Score;
        rows.push_back(r);
        frames.push_back(frame);
    }
    // Without a frame rate there is no time step, so the rows keep only positions, pixels and
    // scores.
    if (!(frameRate > 0))
        return rows;
    for (const auto &[first, end] : stretches(frames)) {
        std::vector<double> xs, ys;
        for (std::size_t i = first; i < end; ++i) {
            xs.push_back(rows[i].Position.x());
            ys.push_back(rows[i].Position.y());
        }
        // The time step between samples is one frame period, and each stretch is fitted on its
        // own.
        const auto dx = LocalQuadraticFit(xs, 1.0 / frameRate, smoothing);
        const auto dy = LocalQuadraticFit(ys, 1.0 / frameRate, smoothing);
        for (std::size_t i = first; i < end; ++i) {
            TrackRow &r = rows[i];
            const Derivatives &x = dx[i - first], &y = dy[i - first];
            r.Vx = x.Velocity;
            r.Vy = y.Velocity;
            r.Ax = x.Acceleration;
            r.Ay = y.Acceleration;
            // Speed and total acceleration are set only where both components came out.
            if (r.Vx && r.Vy)
                r.Speed = std::hypot(*r.Vx, *r.Vy);
            if (r.Ax && r.Ay)
                r.Acceleration = std::hypot(*r.Ax, *r.Ay);
        }
    }
    return rows;
}

std::vector<PairRow> PairRows(const TrackPoint &a, const TrackPoint &b, const Calibration &c,
                              double frameRate, int smoothing) {
    std::vector<PairRow> rows;
    std::vector<std::int32_t> frames;
    std::vector<double> raw;
    // Only frames that both points have produce a row.
    for (const auto &[frame, sa] : a.Samples) {
        const TrackSample *sb = b.At(frame);
        if (!sb)
            continue;
        // The vector runs from a to b in calibrated units.
        const QPointF d = Calibrated(sb->Position, c) - Calibrated(sa.Position, c);
        PairRow r;
        r.Frame = frame;
        r.Time = timeOf(frame, frameRate);
        r.Distance = std::hypot(d.x(), d.y());
        rows.push_back(r);
        frames.push_back(frame);
        // Degrees counterclockwise from the +x axis, measured in calibrated axes with y up.
        raw.push_back(std::atan2(d.y(), d.x()) * 180.0 / M_PI);
    }
    for (const auto &[first, end] : stretches(frames)) {
        // Angles are unwrapped within each stretch, never across a gap.
        const std::vector<double> angles =
            Unwrapped(std::vector<double>(raw.begin() + static_cast<std::ptrdiff_t>(first),
                                          raw.begin() + static_cast<std::ptrdiff_t>(end)));
        // Without a frame rate, the angle rate keeps the default of Derivatives.
        const auto rates = frameRate > 0 ? LocalQuadraticFit(angles, 1.0 / frameRate, smoothing)
                                         : std::vector<Derivatives>(angles.size());
        for (std::size_t i = first; i < end; ++i) {
            rows[i].Angle = angles[i - first];
            rows[i].AngleRate = rates[i - first].Velocity;
        }
    }
    return rows;
}

QByteArray TrackCsv(const std::vector<TrackPoint> &points, const Calibration &c, double frameRate,
                    int smoothing) {
    // One header line follows, then every point's rows: points in order, and each point's rows in
    // frame order.
    QByteArray out = QByteArray(kCsvHeader) + '\n';
    // The unit is text of the operator's: a comma or quote in it is quoted.
    const QByteArray unit = platform::CsvField(c.Unit).toUtf8();
    for (const TrackPoint &p : points)
        for (const TrackRow &r : PointRows(p, c, frameRate, smoothing)) {
            // The field order is the column order and has to match kCsvHeader. The unit is
            // repeated on each row.
            const QList<QByteArray> fields = {
                r.Point.toUtf8(),
                QByteArray::number(r.Frame),
                field(r.Time, 'f', 9),
                QByteArray::number(r.Pixels.x(), 'f', 4),
                QByteArray::number(r.Pixels.y(), 'f', 4),
                QByteArray::number(r.Position.x(), 'g', 10),
                QByteArray::number(r.Position.y(), 'g', 10),
                field(r.Vx, 'g', 10),
                field(r.Vy, 'g', 10),
                field(r.Speed, 'g', 10),
                field(r.Ax, 'g', 10),
                field(r.Ay, 'g', 10),
                field(r.Acceleration, 'g', 10),
                QByteArray::number(r.Score, 'f', 4),
                unit,
            };
            out += fields.join(',') + '\n';
        }
    return out;
}

std::optional<QString> WriteTrackCsv(const QString &path, const QByteArray &csv) {
    QString error;
    // On failure, the message that WriteFileAtomically filled in is returned; success returns
    // nothing.
    if (!platform::WriteFileAtomically(path, csv, &error))
        return error;
    return std::nullopt;
}

}  // namespace tracking
