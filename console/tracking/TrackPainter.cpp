/*
 * Draws each point's trail, boxes, cross and name through a transform from picture pixels to the
 * surface. DrawnPosition decides where a point appears: at the drag target first, then at its
 * sample on the frame, then (with ShowUntracked) at its nearest tracked sample before the frame,
 * else after it. A position names a pixel's top-left corner, and everything is drawn around that
 * pixel's centre. The painter's state is saved and restored around the drawing.
 */
#include "TrackPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

namespace tracking {

namespace {

// A pixel's centre in picture coordinates.
QPointF pixelCentre(QPointF position) {
    return position + QPointF(0.5, 0.5);
}

QRectF boxAround(QPointF position, int size) {
    return QRectF(pixelCentre(position) - QPointF(size / 2.0, size / 2.0), QSizeF(size, size));
}

}  // namespace

QColor PointColour(int number) {
    static const std::array<QColor, 8> colours = {
        QColor(255, 255, 0), QColor(0, 255, 255),  QColor(255, 0, 255), QColor(0, 255, 0),
        QColor(255, 140, 0), QColor(80, 160, 255), QColor(255, 80, 80), QColor(255, 255, 255)};
    // Numbers below 1 take the first colour, and the colours repeat every eight: point 9 shares
    // point 1's colour.
    return colours[static_cast<std::size_t>(std::max(number - 1, 0) % 8)];
}

std::optional<QPointF> DrawnPosition(const TrackPoint &point, const TrackDrawing &d) {
    // The drag target wins over any tracked sample on the frame.
    if (d.Dragged && *d.Dragged == point.Number)
        return d.DraggedTo;
    if (const TrackSample *s = point.At(d.Frame))
        return s->Position;
    if (!d.ShowUntracked || point.Samples.empty())
        return std::nullopt;
    // The last tracked position before the frame, else the first after it.
    auto after = point.Samples.upper_bound(d.Frame);
    if (after != point.Samples.begin())
        return std::prev(after)->second.Position;
    return after->second.Position;
}

void PaintTracks(QPainter &p, const std::vector<TrackPoint> &points, const TrackDrawing &d,
                 const QTransform &picture) {
    p.save();
    // Crisp lines of whole pixels, as the grid and the reticle are drawn.
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    for (const TrackPoint &point : points) {
        const QColor colour = PointColour(point.Number);
        // The trail: tracked positions of the last frames up to this one,
        // broken where a frame is missing.
        QPainterPath trail;
        bool drawing = false;
        std::int32_t previous = 0;
        // Starts kTrailFrames - 1 frames back, so at most 50 frames end at this one. With samples
        // on frames 1 to 5 and 7, the jump at 7 starts a new subpath; previous is only read once
        // drawing is set.
        for (auto it = point.Samples.lower_bound(d.Frame - (kTrailFrames - 1));
             it != point.Samples.end() && it->first <= d.Frame; ++it) {
            const QPointF at = picture.map(pixelCentre(it->second.Position));
            if (drawing && it->first == previous + 1)
                trail.lineTo(at);
            else
                trail.moveTo(at);
            drawing = true;
            previous = it->first;
        }
        p.setPen(QPen(colour, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(trail);

        const std::optional<QPointF> at = DrawnPosition(point, d);
        if (!at)
            continue;
        // Solid and 2 wide when tracked on the frame or being dragged; dashed and 1 wide at a
        // nearest tracked position.
        const bool here = point.At(d.Frame) || (d.Dragged && *d.Dragged == point.Number);
        // The boxes pass through mapRect, so they grow and shrink with the picture, while the
        // cross below stays 3 surface pixels each way.
        const QRectF box = picture.mapRect(boxAround(*at, point.TemplateSize));
        const QRectF search = picture.mapRect(boxAround(*at, point.SearchSize));
        QPen solid(colour, here ? 2 : 1, here ? Qt::SolidLine : Qt::DashLine);
        p.setPen(solid);
        p.drawRect(box);
        const QPointF centre = picture.map(pixelCentre(*at));
        p.drawLine(centre - QPointF(3, 0), centre + QPointF(3, 0));
        p.drawLine(centre - QPointF(0, 3), centre + QPointF(0, 3));
        p.setPen(QPen(colour, 1, Qt::DashLine));
        p.drawRect(search);
        // The name above the box, on a dark ground so it reads on any picture.
        const QString name = point.Name();
        const QRectF text = p.fontMetrics().boundingRect(name).adjusted(-2, 0, 2, 0);
        // The label sits on the box's top-left corner with a one-pixel gap, as wide as the name
        // plus 2 on each side.
        const QRectF label(box.topLeft() - QPointF(0, text.height() + 1), text.size());
        p.fillRect(label, QColor(0, 0, 0, 160));
        p.setPen(colour);
        p.drawText(label, Qt::AlignCenter, name);
    }
    p.restore();
}

}  // namespace tracking
